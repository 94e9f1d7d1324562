// Additional panels: the records, their copies, outline generation, streams, variables and
// the list's numbering and material groups.

#include "sail/seams/UnitAdditionalPanels.h"

#include <cmath>
#include <limits>

#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/flat/ecriture.h"
#include "sail/seams/couture.h"
#include "sail/zones/parametric_service.h"

namespace {

// Version thresholds for the stream record. VersionPosterieureA compares one with the version
// passed in for the stream, and a field is present only when that version is later. The writer and
// the reader must test the same constant for the same field, since the record holds no tags or
// lengths by which a reader could find its place again.
constexpr const char* kVersionAdditionalPanels = "28102019";
constexpr const char* kVersionAPCommentaire = "03112019";
constexpr const char* kVersionAPTraces = "29102019";
constexpr const char* kVersionAPContourSurPanneaux = "11122023";
constexpr const char* kVersionAPExportFlipped = "21072024";
constexpr const char* kVersionAPAttache = "26052022";
constexpr const char* kVersionAPAttacheOffset = "29052022";
constexpr const char* kVersionAPAttacheSousIndice = "30052022";
constexpr const char* kVersionAPAttacheCurveID = "14062022";
constexpr const char* kVersionAPAttacheVariables = "19032024";
constexpr const char* kVersionAPAttachesMultiples = "18012023";
constexpr const char* kVersionAPTextesLongs = "13022025";

// Lower bounds in bytes for the stored fields. They feed CheckStreamCount, which is given a count
// just read and the least size one item can have.
constexpr int64_t kTailleShortStringAP = 256;
constexpr int64_t kTailleEntierAP = 4;
constexpr int64_t kTailleLongStringMinAP = 8;
// A frame extent at or below this keeps its scale factor at 1.
constexpr float kEtendueCadreMinimaleAP = 1e-8f;

// A long text after "13022025", a 256-byte short string before.
void EcrireTexteVariableAP(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  if (VersionPosterieureA(kVersionAPTextesLongs, p_version)) WriteStringToStream(p_stream, p_texte);
  else WriteShortStringToStream(p_stream, p_texte);
}
// Must branch on the same threshold as EcrireTexteVariableAP. Reading a text in the other form
// would leave the stream at the wrong position for the fields that follow.
std::string LireTexteVariableAP(TStream& p_stream, const t_chaine8& p_version) {
  if (VersionPosterieureA(kVersionAPTextesLongs, p_version)) return ReadStringFromStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}
// Gives the size checks the least space one text can take in the form this version uses: 8 bytes
// for a long text, 256 for a short string.
int64_t TailleMinTexteVariableAP(const t_chaine8& p_version) {
  return VersionPosterieureA(kVersionAPTextesLongs, p_version) ? kTailleLongStringMinAP : kTailleShortStringAP;
}

// Layout is the point count, then the points in order. The count comes first because
// LirePolygoneAP uses it both to check the stream and to size its loop.
void EcrirePolygoneAP(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_liste_vect2& p_poly) {
  WriteIntegerToStream(p_stream, p_poly.Count());
  for (const t_vect2& p : p_poly.Items()) WriteVect2ToStream(p_stream, p_reelType, p);
}
void LirePolygoneAP(TStream& p_stream, t_ReelTypeEnum p_reelType, t_polygone_2d& pv_poly) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  pv_poly.vider();
  // The target is already emptied at this point, so a zero or negative count yields an empty
  // polygon and not the previous points.
  if (n <= 0) return;
  // The count comes from the stream, so it is checked against two reals per point before
  // SetCapacity reserves memory for it.
  CheckStreamCount(p_stream, n, 2 * int64_t(ReelSize(p_reelType)));
  pv_poly.SetCapacity(n);
  for (int32_t i = 0; i < n; ++i) {
    t_vect2 p{};
    ReadVect2FromStream(p_stream, p_reelType, p);
    pv_poly.ajouter(p);
  }
}
void EcrireListePolygonesAP(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_liste_polygone_2d& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const t_polygone_2d* poly = p_liste.get_element(i);
    // A null slot is written as a polygon of zero points. The record count therefore still matches
    // the count written above, and the slot reads back as an empty polygon, not as null.
    if (poly) EcrirePolygoneAP(p_stream, p_reelType, *poly);
    else WriteIntegerToStream(p_stream, 0);
  }
}
void LireListePolygonesAP(TStream& p_stream, t_ReelTypeEnum p_reelType, t_liste_polygone_2d& pv_liste) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  pv_liste.vider();
  if (n <= 0) return;
  // Four bytes is the least a polygon can take: an empty one is just its own point count.
  // LirePolygoneAP then checks each point count separately.
  CheckStreamCount(p_stream, n, kTailleEntierAP);
  for (int32_t i = 0; i < n; ++i) {
    // Each polygon is filled before it is handed over, so an exception during the read destroys
    // the partial polygon and leaves it out of the list.
    auto poly = std::make_unique<t_polygone_2d>();
    LirePolygoneAP(p_stream, p_reelType, *poly);
    pv_liste.Ajouter(std::move(poly));
  }
}

// The texts of the panel's own record: no layer.
void EcrireTextesAP(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_liste_ecriture& p_liste) {
  WriteIntegerToStream(p_stream, p_liste.Count());
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const t_ecriture e = p_liste.get_ecriture(i);
    WriteShortStringToStream(p_stream, e.E_texte);
    WriteVect2ToStream(p_stream, p_reelType, e.E_position);
    WriteReelToStream(p_stream, p_reelType, e.E_angleRad);
    WriteReelToStream(p_stream, p_reelType, e.E_hauteur);
    WriteReelToStream(p_stream, p_reelType, e.E_facteur_largeur);
    WriteBooleanToStream(p_stream, e.E_centreSurPosition);
  }
}
void LireTextesAP(TStream& p_stream, t_ReelTypeEnum p_reelType, t_liste_ecriture& pv_liste) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  pv_liste.vider();
  if (n <= 0) return;
  // One text takes a 256-byte short string, five reals (two for the position, then angle, height
  // and width factor) and one byte for the flag. With 4-byte reals that is 256 + 20 + 1 = 277
  // bytes.
  CheckStreamCount(p_stream, n, kTailleShortStringAP + 5 * int64_t(ReelSize(p_reelType)) + 1);
  for (int32_t i = 0; i < n; ++i) {
    t_ecriture e;
    e.E_texte = ReadShortStringAsStringFromStream(p_stream);
    ReadVect2FromStream(p_stream, p_reelType, e.E_position);
    e.E_angleRad = ReadReelFromStream(p_stream, p_reelType);
    e.E_hauteur = ReadReelFromStream(p_stream, p_reelType);
    e.E_facteur_largeur = ReadReelFromStream(p_stream, p_reelType);
    e.E_centreSurPosition = ReadBooleanFromStream(p_stream);
    pv_liste.Ajouter(e);
  }
}

// The order is position, angle, offset X, offset Y. LireVariablesAttacheAP walks the same four
// members in the same order, and the two lists must change together.
void EcrireVariablesAttacheAP(TStream& p_stream, const t_chaine8& p_version,
                              const t_additionalPanelAttachmentInfo& a) {
  for (const std::string* t : {&a.f_VariableRelativePos, &a.f_VariableRelativeAngle, &a.f_VariableOffsetX,
                               &a.f_VariableOffsetY})
    EcrireTexteVariableAP(p_stream, p_version, *t);
}
void LireVariablesAttacheAP(TStream& p_stream, const t_chaine8& p_version, t_additionalPanelAttachmentInfo& a) {
  for (std::string* t : {&a.f_VariableRelativePos, &a.f_VariableRelativeAngle, &a.f_VariableOffsetX,
                         &a.f_VariableOffsetY})
    *t = LireTexteVariableAP(p_stream, p_version);
}

// Round half to even; false for a value no count holds.
bool ArrondiQtyAP(double p_valeur, int32_t& pv_qty) {
  // NaN has to be refused here: both range comparisons below are false for it, so it would
  // otherwise reach the integer conversion, which is undefined for such a value.
  if (!std::isfinite(p_valeur)) return false;
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(p_valeur);
  // The test runs on the rounded value and in double, where both int32 limits are exact.
  // 2147483647.4 is thus accepted as 2147483647, while 2147483648 is refused. On refusal pv_qty is
  // left untouched.
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return false;
  pv_qty = int32_t(r);
  return true;
}

void PublierParametreAP(const std::string& p_texte, const t_VariableTableCollect& p_table, const std::string& p_nom,
                        t_TypeMesure p_type, t_Unite p_unite, float p_valeur, bool p_largeUnite) {
  // An empty text means the field holds a plain number with no parameter behind it, so nothing is
  // published for it.
  if (p_texte.empty()) return;
  ParametricService().AddParamToVariableList(p_texte, std::string(), p_type, p_valeur, p_unite, p_largeUnite,
                                             /*p_visible=*/true, p_table, p_nom);
}

// The return value tells the caller whether to take pv_valeur; callers here leave their field
// alone on false. The text is passed by non-const reference, so the resolver is able to rewrite
// it.
bool LireParametreAP(std::string& pv_texte, const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                     float& pv_valeur) {
  return ResoudreTexteParametrique(pv_texte, p_table, pv_needRecalc, pv_valeur);
}

void RenommerAP(std::string& pv_texte, const std::string& p_oldName, const std::string& p_newName) {
  // The renamed text is collected in a separate string so that the service does not read and write
  // the same one. It then replaces the original whole.
  std::string resultat;
  ParametricService().RenameVariableInParam(pv_texte, p_oldName, p_newName, resultat);
  pv_texte = resultat;
}

}  // namespace

// ---- Attachment list

void t_listeAdditionalPanelAttachmentInfo::set_element(int32_t p_indice,
                                                       std::unique_ptr<t_additionalPanelAttachmentInfo> p_info) {
  // Only a negative index is an error. An index at or beyond the count is accepted by the next
  // line.
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // The index is not honoured as a position beyond the end: the entry goes to add and no gap is
  // filled with empty slots. Within range, the assignment destroys the entry previously held
  // there.
  if (p_indice >= Count()) add(std::move(p_info));
  else f_items[size_t(p_indice)] = std::move(p_info);
}

// ---- Panel

t_additionalPanel::t_additionalPanel()
    : f_polyContour(std::make_unique<t_polygone_2d>()),
      f_listeTracesInternes(std::make_unique<t_liste_polygone_2d>()),
      f_listeDecoupesInternes(std::make_unique<t_liste_polygone_2d>()),
      f_liste_ecriture(std::make_unique<t_liste_ecriture>()),
      f_listeAttachmentInfo(std::make_unique<t_listeAdditionalPanelAttachmentInfo>()),
      f_delaunay_listeCoordNoeuds(std::make_unique<t_liste_vect2>()),
      f_delaunay_listeTriangles(std::make_unique<t_liste_triplet_entiers>()) {
  // A new panel starts with one default attachment. LireAPFromStream depends on RAZ restoring the
  // same state, because it dereferences entry 0 without a null test.
  f_listeAttachmentInfo->ajouter(std::make_unique<t_additionalPanelAttachmentInfo>());
}

// Delegating to the default constructor first creates all the owned objects, which transfererFrom
// needs because it copies into them and does not allocate them.
t_additionalPanel::t_additionalPanel(const t_additionalPanel& p_source) : t_additionalPanel() {
  transfererFrom(p_source);
}

t_additionalPanel::~t_additionalPanel() = default;

// Puts back the defaults and keeps the owned objects, emptying them in place. LireAPFromStream
// calls it first, so a field that an older stream lacks ends up with the value set here.
void t_additionalPanel::RAZ() {
  f_ident.clear();
  f_comment.clear();
  f_polyContour->vider();
  f_listeTracesInternes->vider();
  f_listeDecoupesInternes->vider();
  f_liste_ecriture->vider();
  f_shapeType = 0;
  f_sizeX = f_sizeY = 0;
  // One copy goes with the single default attachment added further down, as
  // AdjustListeAttachmentInfoWithQtyParameter would arrange it.
  f_Qty = 1;
  f_materialID.clear();
  f_PlotPanelNumber = true;
  f_PlotOutlineOnPanels = true;
  f_ExportFlipped = false;
  f_listeAttachmentInfo->vider();
  f_listeAttachmentInfo->ajouter(std::make_unique<t_additionalPanelAttachmentInfo>());
  f_delaunay_ok = false;
  f_delaunay_listeCoordNoeuds->vider();
  f_delaunay_listeTriangles->vider();
  f_VariableSizeX.clear();
  f_VariableSizeY.clear();
  f_VariableQty.clear();
}

// Copies only the drawn content: outline, inner traces, inner cut-outs and texts. Shape type,
// sizes and the rest of the panel stay as they were. The triangulation is invalidated because it
// belonged to the replaced outline.
void t_additionalPanel::transfererCustomPolys(const t_additionalPanel& p_source) {
  if (&p_source == this) return;
  f_polyContour->transfererFrom(*p_source.f_polyContour);
  f_listeTracesInternes->transfererFrom(*p_source.f_listeTracesInternes);
  f_listeDecoupesInternes->transfererFrom(*p_source.f_listeDecoupesInternes);
  f_liste_ecriture->transferer(*p_source.f_liste_ecriture);
  invalider_delaunay();
}

// Copies every persistent field by value, so the two panels share no owned object afterwards.
void t_additionalPanel::transfererFrom(const t_additionalPanel& p_source) {
  if (&p_source == this) return;
  f_ident = p_source.f_ident;
  f_comment = p_source.f_comment;
  transfererCustomPolys(p_source);
  f_shapeType = p_source.f_shapeType;
  f_sizeX = p_source.f_sizeX;
  f_sizeY = p_source.f_sizeY;
  f_Qty = p_source.f_Qty;
  f_materialID = p_source.f_materialID;
  f_PlotPanelNumber = p_source.f_PlotPanelNumber;
  f_PlotOutlineOnPanels = p_source.f_PlotOutlineOnPanels;
  f_ExportFlipped = p_source.f_ExportFlipped;
  f_listeAttachmentInfo->CopierValeursFrom(*p_source.f_listeAttachmentInfo);
  f_VariableSizeX = p_source.f_VariableSizeX;
  f_VariableSizeY = p_source.f_VariableSizeY;
  f_VariableQty = p_source.f_VariableQty;
  // The triangulation is not copied but emptied, so the destination has to compute its own before
  // using it.
  f_delaunay_ok = false;
  f_delaunay_listeCoordNoeuds->vider();
  f_delaunay_listeTriangles->vider();
}

// Builds the outline from the shape type, then stretches it to f_sizeX by f_sizeY. Types 1 to 3
// restart from a unit figure on each call; another type keeps its current outline and only
// rescales it.
void t_additionalPanel::GeneratePoly() {
  switch (f_shapeType) {
    case 1: {
      // The circle is centred on the origin and passes through (1, 0), so its radius is 1 before
      // scaling.
      std::unique_ptr<t_polygone_2d> cercle = Cercle2dCentrePoint({0, 0}, {1, 0});
      f_polyContour->transfererFrom(*cercle);
      break;
    }
    case 2:
      f_polyContour->vider();
      // A closed triangle, with the first point repeated at the end, 2 wide and 1 high. For sizes
      // 3 by 2 the factors below become 3 / 2 = 1.5 and 2 / 1 = 2.
      for (const t_vect2& p : {t_vect2{1, 0}, t_vect2{0, 1}, t_vect2{-1, 0}, t_vect2{1, 0}}) f_polyContour->ajouter(p);
      break;
    case 3:
      f_polyContour->vider();
      // A closed 2 by 2 square standing on y = 0 and centred on x = 0, with its first point
      // repeated.
      for (const t_vect2& p : {t_vect2{1, 0}, t_vect2{1, 2}, t_vect2{-1, 2}, t_vect2{-1, 0}, t_vect2{1, 0}})
        f_polyContour->ajouter(p);
      break;
    default:
      break;
  }
  // The generated shapes carry no inner drawing, so anything left from a previous custom outline
  // is dropped. For other types these lists are kept and scaled along with the outline.
  if (f_shapeType >= 1 && f_shapeType <= 3) {
    f_listeTracesInternes->vider();
    f_listeDecoupesInternes->vider();
    f_liste_ecriture->vider();
  }
  // At least two points are needed for a frame worth scaling. An empty outline skips this block,
  // which also leaves the traces, cut-outs and texts unscaled.
  if (f_polyContour->Count() > 1) {
    const t_cadre cadre = f_polyContour->Cadre(true);
    // Each factor is the wanted size divided by the present extent, so calling again with
    // unchanged sizes gives about 1 and does not enlarge the shape further. An axis with almost no
    // extent keeps 1, which avoids dividing by zero.
    t_vect2 facteur{1, 1};
    if (cadre.largeur > kEtendueCadreMinimaleAP) facteur[0] = f_sizeX / cadre.largeur;
    if (cadre.hauteur > kEtendueCadreMinimaleAP) facteur[1] = f_sizeY / cadre.hauteur;
    f_polyContour->Scale(facteur);
    for (t_liste_polygone_2d* liste : {f_listeTracesInternes.get(), f_listeDecoupesInternes.get()})
      for (int32_t i = 0; i < liste->Count(); ++i)
        if (t_polygone_2d* poly = liste->get_element(i)) poly->Scale(facteur);
    f_liste_ecriture->ScalePos(facteur);
  }
  // Done for every shape type and even when nothing was scaled, since the outline may have been
  // rebuilt above.
  invalider_delaunay();
}

// Makes the attachment list as long as the quantity. Going from 1 to 3 appends two defaults; going
// from 3 to 1 drops the last two, so the earliest attachments keep their settings. Removed
// settings are not restored if the quantity grows again.
void t_additionalPanel::AdjustListeAttachmentInfoWithQtyParameter() {
  t_listeAdditionalPanelAttachmentInfo& liste = *f_listeAttachmentInfo;
  // A zero or negative quantity still leaves one entry, a fresh default one, so the list does not
  // become empty here.
  if (f_Qty <= 0) {
    liste.vider();
    liste.ajouter(std::make_unique<t_additionalPanelAttachmentInfo>());
    return;
  }
  while (liste.Count() > f_Qty) liste.supprimer(liste.Count() - 1);
  while (liste.Count() < f_Qty) liste.ajouter(std::make_unique<t_additionalPanelAttachmentInfo>());
}

// ---- Stream record

void t_additionalPanel::EcrireAPToStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  // Shared test for the whole record: true when the stream's version is later than the given
  // threshold. The order of the blocks below is the file format, and LireAPFromStream repeats it
  // step by step.
  const auto plusTardQue = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };
  if (plusTardQue(kVersionAdditionalPanels)) WriteShortStringToStream(p_stream, f_ident);
  // The comment has its own threshold but sits between the name and the outline, so it cannot be
  // grouped with the plot flag further down that shares its threshold.
  if (plusTardQue(kVersionAPCommentaire)) EcrireTexteVariableAP(p_stream, p_version, f_comment);
  if (plusTardQue(kVersionAdditionalPanels)) {
    EcrirePolygoneAP(p_stream, p_reelType, *f_polyContour);
    WriteIntegerToStream(p_stream, f_shapeType);
    WriteReelToStream(p_stream, p_reelType, f_sizeX);
    WriteReelToStream(p_stream, p_reelType, f_sizeY);
    WriteIntegerToStream(p_stream, f_Qty);
    WriteShortStringToStream(p_stream, f_materialID);
    for (const std::string* t : {&f_VariableSizeX, &f_VariableSizeY, &f_VariableQty})
      EcrireTexteVariableAP(p_stream, p_version, *t);
  }
  if (plusTardQue(kVersionAPCommentaire)) WriteBooleanToStream(p_stream, f_PlotPanelNumber);
  if (plusTardQue(kVersionAPContourSurPanneaux)) WriteBooleanToStream(p_stream, f_PlotOutlineOnPanels);
  if (plusTardQue(kVersionAPExportFlipped)) WriteBooleanToStream(p_stream, f_ExportFlipped);
  if (plusTardQue(kVersionAPTraces)) {
    EcrireListePolygonesAP(p_stream, p_reelType, *f_listeTracesInternes);
    EcrireListePolygonesAP(p_stream, p_reelType, *f_listeDecoupesInternes);
    EcrireTextesAP(p_stream, p_reelType, *f_liste_ecriture);
  }
  // A panel without attachment is written with a default one.
  const t_additionalPanelAttachmentInfo defaut;
  // The first attachment is stored field by field, each group behind its own threshold, while
  // further attachments go in the counted block at the end.
  const t_additionalPanelAttachmentInfo* premier = f_listeAttachmentInfo->get_element(0);
  const t_additionalPanelAttachmentInfo& a0 = premier ? *premier : defaut;
  if (plusTardQue(kVersionAPAttache)) {
    WriteIntegerToStream(p_stream, a0.f_AttachToType);
    WriteIntegerToStream(p_stream, a0.f_AttachToIndex);
    WriteReelToStream(p_stream, p_reelType, a0.f_AttachToRelativePos);
    WriteReelToStream(p_stream, p_reelType, a0.f_AttachToRelativeAngle);
  }
  if (plusTardQue(kVersionAPAttacheOffset)) {
    WriteReelToStream(p_stream, p_reelType, a0.f_AttachToOffsetX);
    WriteReelToStream(p_stream, p_reelType, a0.f_AttachToOffsetY);
  }
  if (plusTardQue(kVersionAPAttacheSousIndice)) WriteIntegerToStream(p_stream, a0.f_AttachToSubIndex);
  if (plusTardQue(kVersionAPAttacheCurveID)) WriteShortStringToStream(p_stream, a0.f_AttachToCurveID);
  if (plusTardQue(kVersionAPAttacheVariables)) EcrireVariablesAttacheAP(p_stream, p_version, a0);
  if (plusTardQue(kVersionAPAttachesMultiples)) {
    // The count includes the first attachment, already written above, so it is at least 1. Three
    // attachments give the number 3 followed by two entries.
    const int32_t n = std::max<int32_t>(1, f_listeAttachmentInfo->Count());
    WriteIntegerToStream(p_stream, n);
    for (int32_t i = 1; i < n; ++i) {
      const t_additionalPanelAttachmentInfo* lu = f_listeAttachmentInfo->get_element(i);
      // A null entry is replaced by the default one so that the number of entries written agrees
      // with the count.
      const t_additionalPanelAttachmentInfo& a = lu ? *lu : defaut;
      WriteIntegerToStream(p_stream, a.f_AttachToType);
      WriteIntegerToStream(p_stream, a.f_AttachToIndex);
      WriteReelToStream(p_stream, p_reelType, a.f_AttachToRelativePos);
      WriteReelToStream(p_stream, p_reelType, a.f_AttachToRelativeAngle);
      WriteReelToStream(p_stream, p_reelType, a.f_AttachToOffsetX);
      WriteReelToStream(p_stream, p_reelType, a.f_AttachToOffsetY);
      WriteIntegerToStream(p_stream, a.f_AttachToSubIndex);
      WriteShortStringToStream(p_stream, a.f_AttachToCurveID);
      // The variable texts are the only part of an additional entry with a threshold of their own;
      // its other fields are written unconditionally.
      if (plusTardQue(kVersionAPAttacheVariables)) EcrireVariablesAttacheAP(p_stream, p_version, a);
    }
  }
}

void t_additionalPanel::LireAPFromStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) {
  const auto plusTardQue = [&](const char* p_date) { return VersionPosterieureA(p_date, p_version); };
  // Must come before any read: it clears the old contents, supplies defaults for absent fields and
  // guarantees the entry that a0 refers to.
  RAZ();
  if (plusTardQue(kVersionAdditionalPanels)) f_ident = ReadShortStringAsStringFromStream(p_stream);
  if (plusTardQue(kVersionAPCommentaire)) f_comment = LireTexteVariableAP(p_stream, p_version);
  if (plusTardQue(kVersionAdditionalPanels)) {
    LirePolygoneAP(p_stream, p_reelType, *f_polyContour);
    f_shapeType = ReadIntegerFromStream(p_stream);
    f_sizeX = ReadReelFromStream(p_stream, p_reelType);
    f_sizeY = ReadReelFromStream(p_stream, p_reelType);
    f_Qty = ReadIntegerFromStream(p_stream);
    f_materialID = ReadShortStringAsStringFromStream(p_stream);
    for (std::string* t : {&f_VariableSizeX, &f_VariableSizeY, &f_VariableQty})
      *t = LireTexteVariableAP(p_stream, p_version);
  }
  if (plusTardQue(kVersionAPCommentaire)) f_PlotPanelNumber = ReadBooleanFromStream(p_stream);
  if (plusTardQue(kVersionAPContourSurPanneaux)) f_PlotOutlineOnPanels = ReadBooleanFromStream(p_stream);
  if (plusTardQue(kVersionAPExportFlipped)) f_ExportFlipped = ReadBooleanFromStream(p_stream);
  if (plusTardQue(kVersionAPTraces)) {
    LireListePolygonesAP(p_stream, p_reelType, *f_listeTracesInternes);
    LireListePolygonesAP(p_stream, p_reelType, *f_listeDecoupesInternes);
    LireTextesAP(p_stream, p_reelType, *f_liste_ecriture);
  }
  // Bound to the entry RAZ has just created. The entries read later are appended behind it, so the
  // stored order is kept.
  t_additionalPanelAttachmentInfo& a0 = *f_listeAttachmentInfo->get_element(0);
  if (plusTardQue(kVersionAPAttache)) {
    a0.f_AttachToType = ReadIntegerFromStream(p_stream);
    a0.f_AttachToIndex = ReadIntegerFromStream(p_stream);
    a0.f_AttachToRelativePos = ReadReelFromStream(p_stream, p_reelType);
    a0.f_AttachToRelativeAngle = ReadReelFromStream(p_stream, p_reelType);
  }
  if (plusTardQue(kVersionAPAttacheOffset)) {
    a0.f_AttachToOffsetX = ReadReelFromStream(p_stream, p_reelType);
    a0.f_AttachToOffsetY = ReadReelFromStream(p_stream, p_reelType);
  }
  if (plusTardQue(kVersionAPAttacheSousIndice)) a0.f_AttachToSubIndex = ReadIntegerFromStream(p_stream);
  if (plusTardQue(kVersionAPAttacheCurveID)) a0.f_AttachToCurveID = ReadShortStringAsStringFromStream(p_stream);
  if (plusTardQue(kVersionAPAttacheVariables)) LireVariablesAttacheAP(p_stream, p_version, a0);
  if (plusTardQue(kVersionAPAttachesMultiples)) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    // A count of 1 means that no entry follows, since the first attachment has already been read
    // into a0.
    if (n > 1) {
      const int64_t reel = int64_t(ReelSize(p_reelType));
      // Least size of one additional entry: three integers (type, index, sub-index), four reals
      // (position, angle, two offsets) and the curve ID. With 4-byte reals this is 12 + 16 + 256 =
      // 284 bytes, and four long variable texts raise it to 284 + 32 = 316.
      int64_t taille = 3 * kTailleEntierAP + 4 * reel + kTailleShortStringAP;
      if (plusTardQue(kVersionAPAttacheVariables)) taille += 4 * TailleMinTexteVariableAP(p_version);
      // Only n - 1 entries remain in the stream, so that is the number checked.
      CheckStreamCount(p_stream, int64_t(n) - 1, taille);
      for (int32_t i = 1; i < n; ++i) {
        auto a = std::make_unique<t_additionalPanelAttachmentInfo>();
        a->f_AttachToType = ReadIntegerFromStream(p_stream);
        a->f_AttachToIndex = ReadIntegerFromStream(p_stream);
        a->f_AttachToRelativePos = ReadReelFromStream(p_stream, p_reelType);
        a->f_AttachToRelativeAngle = ReadReelFromStream(p_stream, p_reelType);
        a->f_AttachToOffsetX = ReadReelFromStream(p_stream, p_reelType);
        a->f_AttachToOffsetY = ReadReelFromStream(p_stream, p_reelType);
        a->f_AttachToSubIndex = ReadIntegerFromStream(p_stream);
        a->f_AttachToCurveID = ReadShortStringAsStringFromStream(p_stream);
        if (plusTardQue(kVersionAPAttacheVariables)) LireVariablesAttacheAP(p_stream, p_version, *a);
        f_listeAttachmentInfo->ajouter(std::move(a));
      }
    }
  }
}

// ---- Variables

void t_additionalPanel::FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const {
  // Each published name is the reference plus a fixed suffix. Called from the list with reference
  // "AP" for a panel named "P1", the width appears as "AP_P1_sizeX".
  PublierParametreAP(f_VariableSizeX, p_table, p_reference + "_sizeX", TM_LONGUEUR, TU_M, f_sizeX, true);
  PublierParametreAP(f_VariableSizeY, p_table, p_reference + "_sizeY", TM_LONGUEUR, TU_M, f_sizeY, true);
  PublierParametreAP(f_VariableQty, p_table, p_reference + "_qty", TM_SANSUNITE, TU_NOUNIT, float(f_Qty), false);
  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i) {
    const t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i);
    if (!a) continue;
    PublierParametreAP(a->f_VariableRelativePos, p_table, p_reference + "_AttachToRelativePos", TM_SANSUNITE,
                       TU_PERCENT, a->f_AttachToRelativePos, false);
    PublierParametreAP(a->f_VariableRelativeAngle, p_table, p_reference + "_AttachToRelativeAngle", TM_ANGLE,
                       TU_RADIAN, a->f_AttachToRelativeAngle, false);
    PublierParametreAP(a->f_VariableOffsetX, p_table, p_reference + "_AttachToOffsetX", TM_LONGUEUR, TU_MM,
                       a->f_AttachToOffsetX, false);
    PublierParametreAP(a->f_VariableOffsetY, p_table, p_reference + "_AttachToOffsetY", TM_LONGUEUR, TU_MM,
                       a->f_AttachToOffsetY, false);
  }
}

// Resolves the parameter texts into numbers, in an order that matters: seam variables of the first
// attachment, sizes, quantity, then each attachment. The outline is rebuilt at the end if a value
// was taken.
void t_additionalPanel::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                                        t_arbre_zones* p_pointeurZone) {
  const auto recalculerVariablesCouture = [&](const t_additionalPanelAttachmentInfo& a) {
    // Without a zone tree, or with a negative attachment type, no seam is looked up and the table
    // is used as it stands.
    if (!p_pointeurZone || a.f_AttachToType < 0) return;
    t_couture* couture = nullptr;
    // The pointer is tested as well as the result, so an element found without a seam is skipped.
    if (FindAttachToElem(*p_pointeurZone, a, couture) && couture)
      couture_ops::CalculateSeamPropVariables(*couture, p_table.p_variableList, p_table.p_variableValues,
                                              p_table.p_variableValuesText);
  };
  // Runs before the sizes and the quantity are resolved, because those texts are read against the
  // same table that the seam calculation receives.
  if (const t_additionalPanelAttachmentInfo* a0 = f_listeAttachmentInfo->get_element(0))
    recalculerVariablesCouture(*a0);
  bool modifie = false;
  float v = 0;
  if (LireParametreAP(f_VariableSizeX, p_table, pv_needRecalc, v)) {
    f_sizeX = v;
    modifie = true;
  }
  if (LireParametreAP(f_VariableSizeY, p_table, pv_needRecalc, v)) {
    f_sizeY = v;
    modifie = true;
  }
  if (LireParametreAP(f_VariableQty, p_table, pv_needRecalc, v)) {
    int32_t qty = 0;
    // A value that cannot become a count leaves both the quantity and the attachment list as they
    // were.
    if (ArrondiQtyAP(v, qty)) {
      f_Qty = qty;
      AdjustListeAttachmentInfoWithQtyParameter();
    }
    modifie = true;
  }
  // Follows the quantity step on purpose: attachments that it added are visited here, and those it
  // removed are not.
  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i) {
    t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i);
    if (!a) continue;
    // Repeated for each attachment just before its own texts, so they are resolved after the
    // calculation for the seam that this attachment refers to.
    recalculerVariablesCouture(*a);
    const std::pair<std::string*, float*> parametres[] = {{&a->f_VariableRelativePos, &a->f_AttachToRelativePos},
                                                          {&a->f_VariableRelativeAngle, &a->f_AttachToRelativeAngle},
                                                          {&a->f_VariableOffsetX, &a->f_AttachToOffsetX},
                                                          {&a->f_VariableOffsetY, &a->f_AttachToOffsetY}};
    for (const auto& [texte, valeur] : parametres)
      if (LireParametreAP(*texte, p_table, pv_needRecalc, v)) {
        *valeur = v;
        modifie = true;
      }
  }
  // Called once after all the texts, so new width and height are applied in a single scaling.
  if (modifie) GeneratePoly();
}

// Covers the same seven kinds of text that UpdateVariables resolves: three on the panel and four
// on each attachment. A text added to one must be added to the other, or it would keep the old
// variable name.
void t_additionalPanel::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  for (std::string* t : {&f_VariableSizeX, &f_VariableSizeY, &f_VariableQty}) RenommerAP(*t, p_oldName, p_newName);
  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i)
    if (t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i))
      for (std::string* t : {&a->f_VariableRelativePos, &a->f_VariableRelativeAngle, &a->f_VariableOffsetX,
                             &a->f_VariableOffsetY})
        RenommerAP(*t, p_oldName, p_newName);
}

// ---- List

void t_additionalPanelList::calculer_maillage(t_elt3d_complexe& p_elt3d_cplx, t_arbre_zones& p_pointeurZone) {
  for (auto& panel : f_items)
    if (panel) panel->calculer_maillage(p_elt3d_cplx, p_pointeurZone);
}

void t_additionalPanelList::EcrireAPLToStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) const {
  // For an older version nothing is written, not even a zero count. LireAPLFromStream makes the
  // same test and reads nothing.
  if (!VersionPosterieureA(kVersionAdditionalPanels, p_version)) return;
  // Null slots are left out of the count and of the records alike. Panels after such a slot
  // therefore get a lower index when the list is read back.
  int32_t n = 0;
  for (const auto& panel : f_items)
    if (panel) ++n;
  WriteIntegerToStream(p_stream, n);
  for (const auto& panel : f_items)
    if (panel) panel->EcrireAPToStream(p_stream, p_version, p_reelType);
}

void t_additionalPanelList::LireAPLFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType) {
  // Emptying comes before the version test, so reading an older stream leaves an empty list and
  // not the former panels.
  vider();
  if (!VersionPosterieureA(kVersionAdditionalPanels, p_version)) return;
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return;
  // The smallest record: a short-string name, an empty outline and the sizes and kind.
  CheckStreamCount(p_stream, n, 2 * kTailleShortStringAP + 3 * kTailleEntierAP);
  for (int32_t i = 0; i < n; ++i) {
    auto panel = std::make_unique<t_additionalPanel>();
    panel->LireAPFromStream(p_stream, p_version, p_reelType);
    ajouter(std::move(panel));
  }
}

void t_additionalPanelList::FillVariableList(const t_VariableTableCollect& p_table,
                                             const std::string& p_reference) const {
  // The panel's name becomes part of the reference, which keeps the variables of differently named
  // panels apart.
  for (const auto& panel : f_items)
    if (panel) panel->FillVariableList(p_table, p_reference + "_" + panel->f_ident);
}

void t_additionalPanelList::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  for (auto& panel : f_items)
    if (panel) panel->RenameVariable(p_oldName, p_newName);
}

void t_additionalPanelList::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc,
                                            t_arbre_zones* p_pointeurZone) {
  for (auto& panel : f_items)
    if (panel) panel->UpdateVariables(p_table, pv_needRecalc, p_pointeurZone);
}

// Stores the number of this list's first panel and moves the caller's counter past the list.
// Entering with 12 and five slots stores 12 and leaves 17. Null slots are counted too, so a
// panel's number is the stored value plus its index.
void t_additionalPanelList::Raffraichir_identification_globale(int32_t& pv_indicePanneau) {
  f_indicePanneau0DansVoile = pv_indicePanneau;
  pv_indicePanneau += Count();
}

// The panel's material is trimmed and put in upper case before the comparison, but p_old is used
// as given, so the caller must pass it in that form: " mat1 " matches "MAT1", not "mat1". With
// p_all set, p_old is ignored. The new name is stored unchanged.
void t_additionalPanelList::RemplacerMaterialGroups(const std::string& p_old, const std::string& p_new, bool p_all,
                                                    bool p_Panels, bool /*p_InternalPatches*/) {
  if (!p_Panels) return;
  for (auto& panel : f_items)
    if (panel && (p_all || AnsiUpperCase(Trim(panel->f_materialID)) == p_old)) panel->f_materialID = p_new;
}

// Adds to whatever the caller's list already holds. Names are compared in upper case, so "mat1"
// and "MAT1" give one entry.
void t_additionalPanelList::RemplirListeMaterialGroups(TStringList* p_stringList) const {
  if (!p_stringList) return;
  for (const auto& panel : f_items) {
    if (!panel) continue;
    const std::string majuscule = AnsiUpperCase(panel->f_materialID);
    if (p_stringList->IndexOf(majuscule) < 0) p_stringList->Add(majuscule);
  }
}
