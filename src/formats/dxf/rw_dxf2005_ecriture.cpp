// Writing the drawing as a DXF text file.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "formats/dxf/rw_dxf2005.h"
#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "platform/atomic_write.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

// A polyface mesh counts its vertices and faces in 16-bit integers: larger meshes go
// out as separate 3D faces.
constexpr int32_t kMaxPolyface = 32765;
// Block contents and placements have their own fixed precisions.
constexpr int32_t kDecimalesBlocs = 6;
constexpr int32_t kDecimalesPlacements = 10;

// Fixed notation with "."; unless forced, the decimals drop as the magnitude grows.
std::string reel(float p_valeur, int32_t p_decimales, bool p_forcer) {
  // The digit count follows the absolute value, so a coordinate and its opposite get the same
  // number of decimals. Forcing bypasses that choice and uses p_decimales as it stands.
  const int32_t d = p_forcer ? p_decimales : DecimalsForMagnitude(std::fabs(double(p_valeur)), p_decimales, false);
  return FormatFixedFile(p_valeur, d);
}

// The group codes arrive as padded text because they go into the file exactly as given, each
// followed by its value, in the order x, y, z.
void point(DxfGroupWriter& p_dxf, const char* p_codeX, const char* p_codeY, const char* p_codeZ, const t_vect3& p,
           int32_t p_decimales, bool p_forcer) {
  p_dxf.lines({p_codeX, reel(p[0], p_decimales, p_forcer), p_codeY, reel(p[1], p_decimales, p_forcer), p_codeZ,
               reel(p[2], p_decimales, p_forcer)});
}

}  // namespace

// Appends this element as group code and value lines. Lines, points and texts are finished inside
// the switch. A polyline leaves it and takes one of three shapes: separate 3DFACE entities, a
// polyface mesh or a plain 3D polyline. The caller must already have opened the section or block
// that receives the lines.
void t_elementDxf2005::SaveToDXFStringList(TStringList& p_stringList, int32_t p_precision,
                                           bool p_forceDefaultDigits) const {
  DxfGroupWriter dxf(p_stringList);
  const std::string c = std::to_string(IndiceCouleurDXFProche(false, f_color));
  auto pt = [&](const char* x, const char* y, const char* z, const t_vect3& p) {
    point(dxf, x, y, z, p, p_precision, p_forceDefaultDigits);
  };
  // Facet corners index the polyline's own points.
  auto sommet = [this](int32_t p_indice) {
    // A facet that names a corner while the element has no point list stops the whole write with
    // EListError instead of dereferencing null.
    if (!f_listePoint) throw EListError(ListIndexErrorText(p_indice));
    return f_listePoint->get_element(p_indice);
  };

  switch (f_fonction) {
    case F_LINE2005:
      dxf.lines({"  0", "LINE", "  8", f_layer, " 62", c});
      pt(" 10", " 20", " 30", f_pt1);
      pt(" 11", " 21", " 31", f_pt2);
      return;
    case F_POINT2005:
      dxf.lines({"  0", "POINT", "  8", f_layer, " 62", c});
      pt(" 10", " 20", " 30", f_pt1);
      return;
    case F_TEXT2005:
      dxf.lines({"  0", "TEXT", "  8", f_layer, " 62", c});
      pt(" 10", " 20", " 30", f_pt1);
      dxf.lines({" 40", reel(f_textHeight, p_precision, p_forceDefaultDigits), " 50",
                 reel(f_textRot, p_precision, p_forceDefaultDigits), "  1", f_text});
      return;
    case F_POLYLINE2005:
      break;
    default:
      return;
  }

  const int32_t nbPoints = NbPoints(), nbFacettes = NbFacettes();
  // Either count can trigger the split: 40000 points with 10 facets go out as 10 faces, while
  // exactly 32765 of each still makes one polyface mesh. A polyline without facets is not limited.
  if (nbFacettes > 0 && (nbFacettes > kMaxPolyface || nbPoints > kMaxPolyface)) {
    for (const t_facette& f : f_listeFacette->Items()) {
      dxf.lines({"  0", "3DFACE", "  8", f_layer, "100", "AcDbFace", " 62", c});
      // An index of -1 marks an absent corner, whose three groups are left out.
      if (f.id1 != -1) pt(" 10", " 20", " 30", sommet(f.id1));
      if (f.id2 != -1) pt(" 11", " 21", " 31", sommet(f.id2));
      if (f.id3 != -1) pt(" 12", " 22", " 32", sommet(f.id3));
      // A triangle closes on its first corner.
      const int32_t quatrieme = f.id4 != -1 ? f.id4 : f.id1;
      // Corners 4, 7, 9, -1 repeat point 4 in the fourth groups. When id1 is -1 as well there is
      // nothing to repeat, and the groups are omitted.
      if (quatrieme != -1) pt(" 13", " 23", " 33", sommet(quatrieme));
    }
    return;
  }

  const bool maillage = nbFacettes > 0;
  // The polyline's own 10, 20, 30 groups are a fixed origin; the real coordinates come in the
  // VERTEX records that follow, up to SEQEND.
  dxf.lines({"  0", "POLYLINE", "  8", f_layer, "100", maillage ? "AcDbPolyFaceMesh" : "AcDb3dPolyline", " 62", c,
             " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0"});
  if (maillage)
    dxf.lines({" 70", " 64", " 71", std::to_string(nbPoints), " 72", std::to_string(nbFacettes)});
  else
    dxf.lines({" 70", "  8"});
  for (int32_t i = 0; i < nbPoints; ++i) {
    // The list ends on code 100 without its value. One of the two branches below must supply it,
    // or every later code and value would be off by one line.
    dxf.lines({"  0", "VERTEX", "  8", f_layer, "100"});
    if (maillage) dxf.lines({"AcDbPolyFaceMeshVertex", " 70", "192"});
    else dxf.lines({"AcDb3dPolylineVertex"});
    pt(" 10", " 20", " 30", f_listePoint->get_element(i));
  }
  if (f_listeFacette) {
    for (const t_facette& f : f_listeFacette->Items()) {
      // Flag 128 is what lirePolyligne tests to tell a face record from a point. It is written
      // before the corner groups because the reader accepts corners only once it has seen the
      // flag.
      dxf.lines({"  0", "VERTEX", "  8", f_layer, "100", "AcDbFaceRecord", " 70", "128", " 62", c});
      const std::pair<const char*, int32_t> coins[4] = {{" 71", f.id1}, {" 72", f.id2}, {" 73", f.id3}, {" 74", f.id4}};
      // Corners are numbered from 1 in the file, so index 0 is written as 1 and lireCoin takes the
      // 1 off again. The sum is done in 64 bits so that the largest index cannot overflow.
      for (const auto& [code, indice] : coins)
        if (indice != -1) dxf.lines({code, std::to_string(int64_t(indice) + 1)});
      dxf.lines({" 10", "0", " 20", "0", " 30", "0"});
    }
  }
  dxf.lines({"  0", "SEQEND"});
}

// Writes a complete TABLES section of fixed text: nothing in it depends on the drawing being
// saved.
void AjouterTablesDXF2005(TStringList& p_stringList) {
  DxfGroupWriter dxf(p_stringList);
  dxf.lines({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "VPORT", " 70", "     2", "  0", "ENDTAB",
             "  0", "TABLE", "  2", "LTYPE", " 70", "     1", "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "     0",
             "  3", "Solid line", " 72", "    65", " 73", "     0", " 40", "0.0", "  0", "ENDTAB", "  0", "TABLE",
             "  2", "LAYER", " 70", "     5"});
  // Five records, matching the count of 5 written in the LAYER table header above; a layer added
  // here needs that count changed too.
  const std::pair<const char*, const char*> calques[] = {
      {"0", "    12"}, {"1", "    10"}, {"19", "    70"}, {"8", "    50"}, {"11", "    20"}};
  for (const auto& [nom, couleur] : calques)
    dxf.lines({"  0", "LAYER", "  2", nom, " 70", "     0", " 62", couleur, "  6", "CONTINUOUS"});
  dxf.lines({"  0", "ENDTAB"});
  const std::pair<const char*, const char*> tables[] = {
      {"STYLE", "     1"}, {"VIEW", "     0"}, {"UCS", "     0"}, {"APPID", "     1"}, {"DIMSTYLE", "     1"}};
  // These tables are opened and closed with no record between.
  for (const auto& [nom, nombre] : tables) dxf.lines({"  0", "TABLE", "  2", nom, " 70", nombre, "  0", "ENDTAB"});
  dxf.lines({"  0", "ENDSEC"});
}

// Appends the model space and paper space blocks, both without entities. The caller opens the
// BLOCKS section before the call and closes it after its own blocks. p_avecZ adds the z of each
// base point.
void AjouterBlocsDXF2005(TStringList& p_stringList, bool p_avecZ) {
  DxfGroupWriter dxf(p_stringList);
  dxf.lines({"  0", "BLOCK", "  8", "0", "  2", "$MODEL_SPACE", " 70", "     0", " 10", "0.0", " 20", "0.0"});
  if (p_avecZ) dxf.lines({" 30", "0.0"});
  dxf.lines({"  3", "$MODEL_SPACE", "  1", "", "  0", "ENDBLK", "  5", "20", "  8", "0"});
  dxf.lines({"  0", "BLOCK", " 67", "     1", "  8", "0", "  2", "$PAPER_SPACE", " 70", "     0", " 10", "0.0", " 20",
             "0.0"});
  if (p_avecZ) dxf.lines({" 30", "0.0"});
  dxf.lines({"  3", "$PAPER_SPACE", "  1", "", "  0", "ENDBLK", "  5", "1C", " 67", "     1", "  8", "0"});
}

// Builds the whole file as lines in memory: a header with the drawing's extents, the fixed tables,
// then the entities, either directly or through blocks and inserts.
void t_fichierDxf2005::SaveToDXFFile(const std::string& p_filename, bool p_useInstancesBlocs, int32_t p_precision,
                                     bool p_forceDefaultDigits) const {
  TStringList L;
  DxfGroupWriter dxf(L);
  const bool forcer = p_forceDefaultDigits;
  t_vect3 mn, mx;
  GetRange(mn, mx);
  dxf.lines({"  0", "SECTION", "  2", "HEADER", "  9", "$EXTMIN"});
  point(dxf, " 10", " 20", " 30", mn, p_precision, forcer);
  dxf.lines({"  9", "$EXTMAX"});
  point(dxf, " 10", " 20", " 30", mx, p_precision, forcer);
  dxf.lines({"  0", "ENDSEC"});
  AjouterTablesDXF2005(L);

  // Without blocks, the elements go out with the coordinates they have in f_listeBloc, and
  // f_listeInstanceBloc is not consulted.
  if (!p_useInstancesBlocs) {
    dxf.lines({"  0", "SECTION", "  2", "ENTITIES"});
    for (const auto& instance : f_listeBloc.Items()) {
      if (!instance || !instance->f_bloc) continue;
      for (const auto& e : instance->f_bloc->Items())
        if (e) e->SaveToDXFStringList(L, p_precision, forcer);
    }
  } else {
    // On this path p_precision affects only the extents in the header: block contents use
    // kDecimalesBlocs and placements kDecimalesPlacements.
    dxf.lines({"  0", "SECTION", "  2", "BLOCKS"});
    AjouterBlocsDXF2005(L, true);
    const std::string zero = reel(0, kDecimalesPlacements, forcer);
    for (const auto& instance : f_listeBloc.Items()) {
      if (!instance || !instance->f_bloc) continue;
      const t_blocDxf2005& bloc = *instance->f_bloc;
      const std::string calque = NomValideDXF2005(bloc.f_layer, true);
      // An INSERT refers to its block by name alone, so this expression and the one that names the
      // insert below must stay identical.
      const std::string nom = NomValideDXF2005(Trim(bloc.f_identificateur), true);
      // The base point is always written as the origin.
      dxf.lines({"  0", "BLOCK", "  8", calque, "  2", nom, " 70", "0", " 10", zero, " 20", zero, " 30", zero, "  3",
                 nom});
      for (const auto& e : bloc.Items())
        if (e) e->SaveToDXFStringList(L, kDecimalesBlocs, forcer);
      dxf.lines({"  0", "ENDBLK", "  8", calque});
    }
    dxf.lines({"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
    for (const auto& instance : f_listeInstanceBloc.Items()) {
      // An insert whose block was never found has nothing to name.
      if (!instance || !instance->f_bloc) continue;
      dxf.lines({"  0", "INSERT", "  2", NomValideDXF2005(Trim(instance->f_bloc->f_identificateur), true), "  8",
                 NomValideDXF2005(instance->f_bloc->f_layer, true)});
      point(dxf, " 10", " 20", " 30", instance->f_translation, kDecimalesPlacements, forcer);
      dxf.lines({" 50", reel(instance->f_rotation, kDecimalesPlacements, forcer)});
    }
  }
  // Closes the ENTITIES section that both branches leave open.
  dxf.lines({"  0", "ENDSEC", "  0", "EOF"});
  // The file is touched only here, once all the text exists, so an exception raised while an
  // element is being written leaves an earlier file as it was.
  SaveBytesAtomically(p_filename, Utf8ToCp1252(L.Text()));
}
