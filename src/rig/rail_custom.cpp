// The custom rail: its parameter block (DES description line, element record), the
// polyline along the masts, copies, references and DES text.

#include "rig/rail_custom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/text_basics.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/element_rig_outils.h"

namespace {

// The reference line's tangent is taken between points this far apart.
constexpr float kSeuilTangenteRail = 0.001f;
// Offsets below this are no offset.
constexpr float kDecalageNulRail = 1e-6f;

t_vect3 unitaireRail(t_vect3 p_v) {
  normer_3d(p_v);
  return p_v;
}

t_vect3 placerRail(const t_mat44& p_m, const t_vect3& p_p) {
  t_vect3 r;
  TransformerPoint44(p_m, p_p, r);
  return r;
}

t_vect3 differenceRail(const t_vect3& p_a, const t_vect3& p_b) {
  return {p_a[0] - p_b[0], p_a[1] - p_b[1], p_a[2] - p_b[2]};
}

// One sample of the rail: its point in scene coordinates, the mast's chord and normal.
struct EchantillonRail {
  t_vect3 point;
  // Unit vector pointing from the rear face to the front face; f_SectionOffsetY moves the point
  // along it.
  t_vect3 corde;
  // Unit vector perpendicular to both the reference line's tangent and the chord; f_SectionOffsetZ
  // moves the point along it.
  t_vect3 normale;
};

// The sample of a mast's point V whose reference-line index is k.
EchantillonRail echantillonRail(t_Mat& p_mat, const t_mat44& p_M, const t_vect3& p_V, int32_t p_k) {
  t_polygone_3d& ligne = p_mat.Getpoly3dRefLine();
  const t_vect3 t = ligne.TrouveTgteAtIndice(p_k, kSeuilTangenteRail);
  const t_vect3 V = placerRail(p_M, p_V);
  // The tangent is placed as the end of a step from V, then recovered as T minus V: the
  // translation in p_M cancels and only its effect on directions remains. Placing the bare tangent
  // as a point would add the mast's position to it.
  const t_vect3 T = placerRail(p_M, {p_V[0] + t[0], p_V[1] + t[1], p_V[2] + t[2]});
  // Both faces are read at the reference line's index, so the three lines must correspond point
  // for point.
  const t_vect3 F = placerRail(p_M, p_mat.Getpoly3dFaceAvant().get_element(p_k));
  const t_vect3 A = placerRail(p_M, p_mat.Getpoly3dFaceArriere().get_element(p_k));
  const t_vect3 c = unitaireRail(differenceRail(F, A));
  const t_vect3 u = unitaireRail(differenceRail(T, V));
  t_vect3 n;
  produit_vectoriel_3d(u, c, n);
  // The tangent and the chord need not be at right angles, so their product can be shorter than 1
  // and is normalised again; otherwise the Z offset would shrink.
  return {V, c, unitaireRail(n)};
}

// The mast's samples for outline point p_s (-2: the reference line), in mast order.
std::vector<EchantillonRail> echantillonsMatRail(t_Mat& p_mat, const t_mat44& p_M, int32_t p_s) {
  std::vector<EchantillonRail> resultat;
  // The mesh first: building it replaces the mast's lines.
  const t_liste_vect3& noeuds = p_mat.Noeuds();
  t_polygone_3d& ligne = p_mat.Getpoly3dRefLine();
  // Here the sample is the reference-line point itself, so its index is already known and no
  // nearest-point search is needed.
  if (p_s == -2) {
    for (int32_t k = 0; k < ligne.Count(); ++k)
      resultat.push_back(echantillonRail(p_mat, p_M, ligne.get_element(k), k));
    return resultat;
  }
  // With 20 points per section, p_s is accepted from 0 to 18; from 19 upwards the mast gives no
  // sample.
  if (p_s >= p_mat.f_NptsPerSec - 1) return resultat;
  for (int32_t f = 0; f < p_mat.f_NbSecGlob; ++f) {
    // Nodes are laid out section after section: with 20 points per section and p_s = 4, the
    // samples are nodes 4, 24, 44 and so on.
    const int32_t i = f * p_mat.f_NptsPerSec + p_s;
    // The index only grows with f, so once it passes the last node no later section can succeed.
    if (i >= noeuds.Count()) break;
    const t_vect3 V = noeuds.get_element(i);
    // A mesh node carries no line index, so the nearest reference-line point supplies the tangent
    // and the two face points.
    const int32_t k = ligne.trouveIndicePointPlusProche(V, 0);
    if (k < 0) continue;
    resultat.push_back(echantillonRail(p_mat, p_M, V, k));
  }
  return resultat;
}

}  // namespace

// ---- Parameter block

t_pRailCustom::t_pRailCustom() { teinte = {50, 50, 50}; }

t_pRailCustom::t_pRailCustom(const t_pRailCustom& p_source) = default;

// The base constructor consumes the common block first, then the fields follow in the order
// WriteToStream emits them. A field inserted on one side only shifts everything read after it.
t_pRailCustom::t_pRailCustom(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_LinkingCoeff = ReadReelFromStream(p_stream, p_reelType);
  LireNomsDepuisStream(p_stream, listeNomsTubes);
  listeOrientationsTubes.Lire_Stream(p_stream);
  idSection = ReadIntegerFromStream(p_stream);
  f_CustomStartOffset = ReadReelFromStream(p_stream, p_reelType);
  f_CustomLength = ReadReelFromStream(p_stream, p_reelType);
  f_SectionOffsetY = ReadReelFromStream(p_stream, p_reelType);
  f_SectionOffsetZ = ReadReelFromStream(p_stream, p_reelType);
}

void t_pRailCustom::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteReelToStream(p_stream, p_reelType, f_LinkingCoeff);
  EcrireNomsDansStream(p_stream, listeNomsTubes);
  listeOrientationsTubes.Ecrire_sur_stream(p_stream);
  WriteIntegerToStream(p_stream, idSection);
  WriteReelToStream(p_stream, p_reelType, f_CustomStartOffset);
  WriteReelToStream(p_stream, p_reelType, f_CustomLength);
  WriteReelToStream(p_stream, p_reelType, f_SectionOffsetY);
  WriteReelToStream(p_stream, p_reelType, f_SectionOffsetZ);
}

void t_pRailCustom::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Parsing consumes a copy, so the caller's line stays unchanged.
  std::string reste = p_ligne;
  LireEntierApresEgalOption(reste, true, 0, true);  // a value no longer used
  idSection = LireEntierApresEgalOption(reste, true, 0, false);
  listeNomsTubes.Clear();
  listeOrientationsTubes.vider();
  const int32_t nLu = LireEntierApresEgalOption(reste, true, 0, false);
  // A mast takes two values: the count cannot exceed the pairs left on the line.
  const int32_t valeursRestantes = int32_t(std::count(reste.begin(), reste.end(), ','));
  // A negative count becomes 0, and a count of 1000 with 9 commas left is cut to 4, so a bad count
  // cannot drive a huge loop.
  const int32_t n = std::clamp(nLu, 0, valeursRestantes / 2);
  for (int32_t i = 0; i < n; ++i) {
    listeNomsTubes.Add(UpperCase(Trim(LireJetonParentheses(reste))));
    // Only the value 1 means mast order; any other number reverses the mast.
    listeOrientationsTubes.ajouter(LireEntierApresEgalOption(reste, true, 0, false) == 1);
  }
  f_ExcludedFromTrimmingPreProcess = LireEntierApresEgalOption(reste, true, 0, false) == 1;
  f_LinkingCoeff = LireReelApresEgalPoint(reste, false, true, 1000000.0f);
  // With -1 for both the start offset and the length, the window in ConstruireMaillage keeps every
  // point.
  f_CustomStartOffset = LireReelApresEgalPoint(reste, false, true, -1.0f);
  f_CustomLength = LireReelApresEgalPoint(reste, false, true, -1.0f);
  f_SectionOffsetY = LireReelApresEgalPoint(reste, false, true, 0);
  f_SectionOffsetZ = LireReelApresEgalPoint(reste, false, true, 0);
}

// Writes the values in the order DES_InitFromLigneDescription reads them, starting with a 0 for
// the discarded one. Section 5 with one mast M1 in its own order begins "description=(0,5,1,M1,1".
std::string t_pRailCustom::GetLigneDescription() const {
  std::string ligne = "description=(0," + std::to_string(idSection) + "," +
                      std::to_string(listeNomsTubes.Count());
  for (int32_t i = 0; i < listeNomsTubes.Count(); ++i) {
    // A mast without a stored orientation counts as being in its own order, the same rule as in
    // ConstruireMaillage.
    const bool sens = i >= listeOrientationsTubes.Count() || listeOrientationsTubes.GET_valeur(i);
    ligne += "," + listeNomsTubes[i] + "," + BoolToStr01(sens);
  }
  ligne += "," + BoolToStr01(f_ExcludedFromTrimmingPreProcess);
  for (float v : {f_LinkingCoeff, f_CustomStartOffset, f_CustomLength, f_SectionOffsetY,
                  f_SectionOffsetZ})
    ligne += "," + ReelToStrPoint(v);
  return ligne + ")";
}

// ---- Element: construction and copy

t_RailCustom::t_RailCustom() : t_RailCustom(std::make_unique<t_pRailCustom>()) {}

// A null block is replaced by a default one, because the other methods dereference f_pRailCustom
// without testing it.
t_RailCustom::t_RailCustom(std::unique_ptr<t_pRailCustom> p_pRailCustom)
    : f_pRailCustom(p_pRailCustom ? std::move(p_pRailCustom) : std::make_unique<t_pRailCustom>()) {
  InitialiserRailCustom();
}

t_RailCustom::~t_RailCustom() = default;

void t_RailCustom::InitialiserRailCustom() {
  f_pListePointsRail = std::make_unique<t_polygone_3d>();
  f_glLineWidth = 3.0f;
  DemarrerElementRig(*this, RAILCUSTOM, "RAILCUSTOM", /*p_global=*/true);
}

void t_RailCustom::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_RailCustom*>(&p_elt);
  if (source == nullptr) return;
  // The polyline is duplicated, so each element owns its points and rebuilding one leaves the
  // other intact.
  f_pListePointsRail = std::make_unique<t_polygone_3d>(*source->f_pListePointsRail);
}

// ---- Element record and DES text

void t_RailCustom::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*f_pRailCustom, [&](const std::string& l) { p_liste.Add(l); });
  p_liste.Add(f_pRailCustom->GetLigneDescription());
}

// ---- References

t_referencesRig t_RailCustom::ReferencesRig() {
  t_referencesRig table{{}, {}, f_pRailCustom->nom};
  // The table points at the block's own strings: writing through it renames the mast in the block,
  // and adding or removing names while it is in use can leave the pointers dangling.
  for (std::string& nom : f_pRailCustom->listeNomsTubes.Lines()) table.refs.push_back({&nom});
  // Keeps one inner entry per reference, so both lists can be walked with the same index.
  table.internes.resize(table.refs.size());
  return table;
}

// ---- Placement, invalidation

void t_RailCustom::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  MatriceTransformation44(f_pRailCustom->angles, f_pRailCustom->posi, 1, f_position);
}

void t_RailCustom::invalider3D() {
  t_ElementRig::invalider3D();
  ReInitFromParams(true);
}

void t_RailCustom::Recalculer3D() {
  t_ElementRig::Recalculer3D();
  ReInitFromParams(true);
}

// ---- The rail polyline

void t_RailCustom::ConstruireMaillage() {
  t_ElementRig::ConstruireMaillage();
  // The qualified call bypasses this class's override and its ReInitFromParams. It comes before
  // f_maillage_Ok is set, at either exit.
  t_ElementRig::invalider3D();
  const t_pRailCustom& bloc = *f_pRailCustom;
  f_pListePointsRail->vider();
  // idSection counts from 1: 5 selects outline point 4, -1 gives -2 and so the reference line, and
  // 0 gives -1, which leaves the rail empty.
  const int32_t s = bloc.idSection - 1;
  if (f_scene == nullptr || !(s >= 0 || s == -2)) {
    f_maillage_Ok = true;
    return;
  }

  std::vector<EchantillonRail> echantillons;
  for (int32_t j = 0; j < bloc.listeNomsTubes.Count(); ++j) {
    auto* mat = dynamic_cast<t_Mat*>(f_scene->trouve_element(bloc.listeNomsTubes[j], false));
    // An unknown name, or an element that is not a mast, is skipped; j still advances, so the
    // remaining names keep their own orientations.
    if (mat == nullptr) continue;
    mat->Recalculer3DSiNecessaire();
    // A mast showing a deformed rig is not where the rail is drawn.
    if (mat->f_ListeObjRigDeforme != nullptr && !mat->GetExcludedFromTrimmingPreProcess() &&
        !mat->pMat().f_StructureShowInitialMesh)
      continue;
    t_mat44 M = mat44_identite;
    // The matrix is reset on failure, so the mast is then taken as already being in scene
    // coordinates.
    if (!f_scene->trouve_chgt_repere_elem(mat, f_scene->f_position, M)) M = mat44_identite;
    const bool sens = j >= bloc.listeOrientationsTubes.Count() || bloc.listeOrientationsTubes.GET_valeur(j);
    for (const EchantillonRail& e : echantillonsMatRail(*mat, M, s)) {
      if (echantillons.empty() || sens)
        echantillons.push_back(e);
      else
        echantillons.insert(echantillons.begin(), e);
    }
  }

  if (std::fabs(bloc.f_SectionOffsetY) > kDecalageNulRail ||
      std::fabs(bloc.f_SectionOffsetZ) > kDecalageNulRail)
    for (EchantillonRail& e : echantillons)
      for (size_t c = 0; c < 3; ++c)
        e.point[c] += e.corde[c] * bloc.f_SectionOffsetY + e.normale[c] * bloc.f_SectionOffsetZ;
  // The polyline receives the whole offset line; the length window below trims only the mesh.
  for (const EchantillonRail& e : echantillons) f_pListePointsRail->ajouter(e.point);

  // The length window along the rail, from its first point.
  const float lmax = bloc.f_CustomLength > 0
                         ? bloc.f_CustomLength + (bloc.f_CustomStartOffset > 0 ? bloc.f_CustomStartOffset : 0.0f)
                         : -1.0f;
  std::vector<t_vect3> gardes;
  float d = 0;
  for (size_t i = 0; i < echantillons.size(); ++i) {
    // Distance accumulates over all samples, kept or not, and after the offsets, so the window is
    // measured along the line as drawn.
    if (i > 0) d += distance_3d(echantillons[i - 1].point, echantillons[i].point);
    // Both limits are strict and no point is interpolated. With an offset of 2 and a length of 5,
    // lmax is 7, and points spaced 1 apart are kept at 3, 4, 5 and 6.
    if (d > bloc.f_CustomStartOffset && (lmax < 0 || d < lmax)) gardes.push_back(echantillons[i].point);
  }
  // A single point makes no segment, so it is not allocated as a node either.
  if (gardes.size() > 1) {
    for (const t_vect3& p : gardes) Allouer_Noeud(p);
    // Segment indices start at 0, which relies on the nodes just allocated being the first in the
    // mesh.
    for (int32_t i = 0; i + 1 < int32_t(gardes.size()); ++i) Allouer_maille({i, i + 1});
  }
  f_maillage_Ok = true;
}
