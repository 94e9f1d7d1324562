#pragma once
// The sail chart: which sail is used in which wind. Each zone is a closed area or an open
// curve in the plane of true wind angle (x, degrees) and true wind speed (y, knots). This
// unit holds the model and its binary stream; the chart window draws and edits it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"

class TStream;
namespace pugi {
class xml_node;
}

// One zone or curve of a chart.
class t_ZoneSailChart {
public:
  t_ZoneSailChart();
  static std::unique_ptr<t_ZoneSailChart> copie(const t_ZoneSailChart& p_source);
  t_ZoneSailChart(const t_ZoneSailChart&) = delete;
  t_ZoneSailChart& operator=(const t_ZoneSailChart&) = delete;

  // A closed zone stores its control points closed (last = copy of the first).
  std::unique_ptr<t_polygone_2d> f_PtsControleContour;
  // Per control point: 0 smooth, 1 corner.
  std::unique_ptr<t_liste_indice> f_TypePtsControleContour;
  // The outline computed from the control points, and whether it is up to date.
  std::unique_ptr<t_polygone_2d> f_PolyContourOrtho;
  bool f_PolyContourOk = false;
  std::string f_nomZone;
  std::string f_groupZone;
  int32_t f_typeZone = 0;  // 0 closed sail zone, 1 open curve
  t_vect2 f_OffsetText{};  // label offset in pixels, y downwards
  t_coulRGB f_couleurZone;
  t_coulRGB f_couleurTexteZone;
  int32_t f_styleCourbe = 0;  // 0 solid, 1 dashed
  std::string f_createdBy;
  std::string f_dateCreated;  // yyyy-MM-dd
  bool f_visible = true;

  t_polygone_2d& PtsControleContour() const { return *f_PtsControleContour; }
  t_liste_indice& TypePtsControleContour() const { return *f_TypePtsControleContour; }

  void RAZ();
  void CopierValeursFrom(const t_ZoneSailChart& p_source);
  void invalider() { f_PolyContourOk = false; }

  // Points sampled on each smooth run of the outline.
  static constexpr int32_t kNbPointsContour = 200;
  // The closed spline solves a dense system (cubic in the point count): beyond this many
  // control points a smooth closed zone is outlined by its control points.
  static constexpr int32_t kNbPointsSplineFermeeMax = 300;
  // The outline, rebuilt from the control points when the cache is stale.
  t_polygone_2d& GetPolyContourOrtho();
  t_polygone_2d& PolyContourOrtho() { return GetPolyContourOrtho(); }
  // Splines between corners (or one spline without corners), TWS kept at 0 or above.
  void CalculerPolyContour();

  // One "element" node of the chart XML file.
  void SaveToXMLNode(pugi::xml_node& p_Node) const;
  // Resets, then reads; texts longer than a stream can hold are cut to 255 characters.
  void LoadFromNodeXML(const pugi::xml_node& p_Node);

  // The zone's record inside the chart stream, gated by p_version.
  void EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
};

// The chart: owns its zones.
class t_SailChart {
public:
  t_SailChart() = default;
  static std::unique_ptr<t_SailChart> copie(const t_SailChart& p_source);
  t_SailChart(const t_SailChart&) = delete;
  t_SailChart& operator=(const t_SailChart&) = delete;
  ~t_SailChart() = default;

  int32_t f_selectedZone = -1;           // -1: none
  int32_t f_defaultCoordinatesMode = 0;  // 0 cartesian, 1 polar

  int32_t Count() const { return int32_t(f_zones.size()); }
  // None outside the list.
  const t_ZoneSailChart* get_element(int32_t p_indice) const;
  t_ZoneSailChart* get_element(int32_t p_indice);
  int32_t ajouter(std::unique_ptr<t_ZoneSailChart> p_zone);
  // Nothing outside the list.
  void supprimer(int32_t p_indice);
  void vider();
  // Forgets the zones without freeing them: their owner took them over before.
  void viderSansDetruire();
  // Nothing but emptied when there is no source.
  void CopierValeursFrom(const t_SailChart* p_source);

  // The chart stream: its own stamp, the real-width byte (stamps after "22092024"), the
  // zones and the chart's fields. Without the real-width byte the reals are singles.
  void EcrireChartSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // Empties the chart, then reads; the stamp and real width found go back to the caller.
  // A stream cut short raises EReadError with the zones complete so far kept.
  void LoadChartFromStream(TStream& p_stream, t_chaine8& pv_version, t_ReelTypeEnum& pv_reelType);

  // The chart XML file (root "crossoverchart"), written in UTF-8 with a declaration;
  // false when the file cannot be written.
  bool SaveToXMLFile(const std::string& p_filename) const;
  // Empties the chart, then reads what the parser gives of the file (UTF-8, UTF-16 with a
  // byte order mark, or declared ISO-8859-1 / Windows-1252); the selected zone stays -1
  // and the coordinate mode is left as it was.
  void LoadFromXMLFile(const std::string& p_filename);

private:
  std::vector<std::unique_ptr<t_ZoneSailChart>> f_zones;
};
