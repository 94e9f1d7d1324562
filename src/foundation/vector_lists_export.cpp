// The plain-text and DXF exports of the point lists.

#include <algorithm>
#include <initializer_list>

#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "platform/text_file.h"

namespace {

// DXF coordinates: fixed notation, at least 10 characters wide.
constexpr int kDxfWidth = 10;
constexpr int kDxfDecimals = 6;
constexpr int kDxfDecimalsHigh = 12;

std::string dxfReal(float value, bool highAccuracy) {
  return FormatFixedFile(value, highAccuracy ? kDxfDecimalsHigh : kDxfDecimals, kDxfWidth);
}

// The group writer lives for one call and its text goes straight to the file, so the order of the
// calls is the order of the DXF. Lines come in pairs, a group code and then its value.
void writeLines(TTextFileWriter& file, std::initializer_list<std::string_view> lines) {
  DxfGroupWriter dxf;
  dxf.lines(lines);
  file.Write(dxf.text());
}

// Leaves the ENTITIES section and the POLYLINE entity open: the caller adds the polyline's flag
// and vertices, and writeFooter closes both.
void writeHeader(TTextFileWriter& file) {
  writeLines(file, {"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES",
                    "  0", "POLYLINE", "  8", "test"});
}

void writeFooter(TTextFileWriter& file) {
  writeLines(file, {"  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"});
}

// The polyline's own position and flag: the vertices follow.
void writePolylineStart(TTextFileWriter& file, std::string_view flag) {
  writeLines(file, {" 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0", " 70", flag});
}

}  // namespace

void t_liste_vect2::EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_highAccuracy) const {
  TTextFileWriter file(p_nomFichier);
  writeHeader(file);
  writePolylineStart(file, "     0");
  const std::string zero = FormatExtendedDefault(0);
  for (const t_vect2& p : f_items) {
    // The strings from dxfReal are temporaries that the list merely views; they last until the
    // whole statement ends, by which time writeLines has returned.
    writeLines(file, {"  0", "VERTEX", "  8", "test", " 10", dxfReal(p[0], p_highAccuracy), " 20",
                      dxfReal(p[1], p_highAccuracy), " 30", zero});
  }
  writeFooter(file);
  file.Close();
}

void t_liste_vect3::EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_mode,
                                         bool p_highAccuracy) const {
  // The 2D export opens the file itself, so this branch returns before a writer is created here on
  // the same path.
  if (p_mode >= 0) {
    CreerListe2d(p_mode)->EcrireDansFichierDXF(p_nomFichier, p_highAccuracy);
    return;
  }
  TTextFileWriter file(p_nomFichier);
  writeHeader(file);
  writeLines(file, {"100", "AcDb3dPolyline"});
  // In DXF, flag 8 marks a 3D polyline. Bit 1, the closed flag, is clear in both exports, so a
  // loop looks closed only where the list repeats its first point.
  writePolylineStart(file, "     8");
  for (const t_vect3& p : f_items) {
    writeLines(file, {"  0", "VERTEX", "  8", "test", "100", "AcDb3dPolylineVertex", " 10",
                      dxfReal(p[0], p_highAccuracy), " 20", dxfReal(p[1], p_highAccuracy), " 30",
                      dxfReal(p[2], p_highAccuracy)});
  }
  writeFooter(file);
  file.Close();
}

void t_liste_vect3::AddToXYZStringList(TStringList& p_strings) const {
  for (const t_vect3& p : f_items)
    p_strings.Add(FormatFixedFile(p[0], 8) + "\t" + FormatFixedFile(p[1], 8) + "\t" + FormatFixedFile(p[2], 8));
  // The empty entry ends the block, so lists added one after another to the same strings stay
  // apart; an empty list adds just this entry.
  p_strings.Add("");
}

void t_liste_vect3::SaveToXYZFile(const std::string& p_filename) const {
  TStringList lines;
  AddToXYZStringList(lines);
  TTextFileWriter file(p_filename);
  for (const std::string& line : lines.Lines()) file.WriteLn(line);
  file.Close();
}
