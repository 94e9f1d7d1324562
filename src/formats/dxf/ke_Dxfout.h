#pragma once
// A small 2D DXF file streamed straight to disk: a header with the drawing limits, then
// points and closed polylines on layer "0". Every write raises EInOutError on failure,
// leaving what was written before in the file.

#include <memory>
#include <string>

class TTextFileWriter;
class t_liste_vect2;

class TDXFwriter {
public:
  // Creates or empties the file and writes the header and the start of the entities.
  TDXFwriter(const std::string& p_FileName, double p_XLimMin, double p_YLimMin, double p_XLimMax, double p_YLimMax);
  // Ends the file when Destroy was not called, without raising.
  ~TDXFwriter();
  TDXFwriter(const TDXFwriter&) = delete;
  TDXFwriter& operator=(const TDXFwriter&) = delete;

  void Point(double p_x0, double p_y0);
  // A closed polyline through the points in order, closed even with fewer than three.
  void Polygon(const t_liste_vect2& listePoints);
  // Ends the entities and the file, and closes it; raises on failure. Nothing more can
  // be written afterwards.
  void Destroy();

private:
  std::unique_ptr<TTextFileWriter> DXFFile;
};
