/*
 * Streams a 2D drawing to disk as it is described, keeping none of it in memory. The constructor
 * writes the header and leaves the ENTITIES section open, the drawing methods append to it in call
 * order, and Destroy closes it with the end marker. Holding the writer is also the open state:
 * once it is gone, drawing raises and Destroy does nothing.
 */
#include "formats/dxf/ke_Dxfout.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <string_view>

#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"

namespace {

// Reals: 6 decimals, right-aligned in at least 10 characters.
std::string nombre(double p_valeur) { return FormatFixedFile(p_valeur, 6, 10); }

void lignes(TTextFileWriter& p_fichier, std::initializer_list<std::string_view> p_lignes) {
  DxfGroupWriter dxf;
  dxf.lines(p_lignes);
  p_fichier.Write(dxf.text());
}

}  // namespace

TDXFwriter::TDXFwriter(const std::string& p_FileName, double p_XLimMin, double p_YLimMin, double p_XLimMax,
                       double p_YLimMax)
    : DXFFile(std::make_unique<TTextFileWriter>(p_FileName)) {
  const std::string xMin = nombre(p_XLimMin), yMin = nombre(p_YLimMin);
  const std::string xMax = nombre(p_XLimMax), yMax = nombre(p_YLimMax);
  lignes(*DXFFile, {"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN", " 10", xMin, " 20", yMin, "  9", "$EXTMAX",
                    " 10", xMax, " 20", yMax, "  9", "$LIMMIN", " 10", xMin, " 20", yMin, "  9", "$LIMMAX", " 10",
                    xMax, " 20", yMax, "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
}

TDXFwriter::~TDXFwriter() {
  // An exception leaving a destructor would end the program, so a caller who must know of a
  // failure calls Destroy first.
  try {
    Destroy();
  } catch (...) {
  }
}

void TDXFwriter::Point(double p_x0, double p_y0) {
  if (!DXFFile) throw EInOutError(InOutErrorText(EBADF));
  lignes(*DXFFile, {"  0", "POINT", "  8", "0", " 10", nombre(p_x0), " 20", nombre(p_y0)});
}

void TDXFwriter::Polygon(const t_liste_vect2& listePoints) {
  if (!DXFFile) throw EInOutError(InOutErrorText(EBADF));
  // Flag 70 = 1 closes the polyline, so the first point is not repeated; 66 = 1 announces the
  // vertices that SEQEND ends.
  lignes(*DXFFile, {"  0", "POLYLINE", "  8", "0", " 66", "   1", " 10", "0.0", " 20", "0.0", " 70", "   1"});
  for (const t_vect2& p : listePoints.Items())
    lignes(*DXFFile, {"  0", "VERTEX", "  8", "0", " 10", nombre(p[0]), " 20", nombre(p[1])});
  lignes(*DXFFile, {"  0", "SEQEND", "  8", "0"});
}

void TDXFwriter::Destroy() {
  if (!DXFFile) return;
  // Emptying the member first means that a failure below leaves the object closed, and the
  // destructor does not write a second end.
  std::unique_ptr<TTextFileWriter> fichier = std::move(DXFFile);
  lignes(*fichier, {"  0", "ENDSEC", "  0", "EOF"});
  fichier->Close();
}
