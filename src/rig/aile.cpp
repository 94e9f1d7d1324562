// The wing element: construction, copies, the element record, DES text, references,
// placement on the reference anchorage, the axis curve and its heights, scaling.

#include "rig/aile.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/aile_params.h"
#include "rig/vecteurs_cst_rig.h"
#include "scene/resolution_ancrage.h"

namespace {

using namespace vecteurs_cst_rig;

// The start tangent is read between the start and this parameter.
constexpr float kParametreTangenteWing = 0.001f;
// Heights are walked along the axis in these parameter steps.
constexpr int32_t kPasParametreWing = 200;
constexpr float kPasWing = 1.0f / kPasParametreWing;

void multiplierVect3Wing(t_vect3& p_v, float p_f) {
  for (float& c : p_v) c *= p_f;
}

// Both the unit arc and the final axis come from here, so for the same p_va and p_po they differ
// only by p_longueur. ReconstruireCintreWing relies on that to scale by a ratio.
std::unique_ptr<t_courbe_parabolik> arcWing(float p_longueur, float p_va, float p_po) {
  auto arc = std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, 0}, t_vect3{0, p_longueur, 0},
                                                  t_vect3{p_longueur, 0, 0});
  arc->set_vapo(p_va, p_po);
  return arc;
}

}  // namespace

// ---- Construction and copy

t_Wing::t_Wing() : t_Wing(std::make_unique<t_pWing>()) {}

// A null block is replaced by a default one, so f_pWing can be dereferenced without a test
// everywhere else.
t_Wing::t_Wing(std::unique_ptr<t_pWing> p_pWing)
    : f_pWing(p_pWing ? std::move(p_pWing) : std::make_unique<t_pWing>()) {
  InitialiserWing();
}

t_Wing::~t_Wing() = default;

void t_Wing::InitialiserWing() {
  DemarrerRigDeforme(WING, "WING");
  f_TextureMemoryStream = std::make_unique<TMemoryStream>();
  f_listePolySectionProjete = std::make_unique<t_liste_polygone_2d>();
  f_NbSecGlob = 0;
}

// The base part is copied first; a source that is not a wing stops there and leaves the wing's own
// fields as they were.
void t_Wing::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_Wing*>(&p_elt);
  if (source == nullptr) return;
  f_cintre.reset();
  if (source->f_cintre) {
    // The arguments are placeholders: copie overwrites them on the next line.
    f_cintre = arcWing(1, 0, 0.5f);
    f_cintre->copie(*source->f_cintre);
  }
  // The copied mesh is in the source's frame: keep that frame with it.
  f_PLowerCon = source->f_PLowerCon;
  f_PUpperCon = source->f_PUpperCon;
  f_Orientation = source->f_Orientation;
  f_TextureMemoryStream = std::make_unique<TMemoryStream>();
  if (source->f_TextureMemoryStream) {
    std::vector<uint8_t> octets = source->f_TextureMemoryStream->Bytes();
    f_TextureMemoryStream->SetBytes(std::move(octets));
  }
  f_listePolySectionProjete = source->f_listePolySectionProjete
                                  ? t_liste_polygone_2d::copie(*source->f_listePolySectionProjete)
                                  : std::make_unique<t_liste_polygone_2d>();
  f_NbSecGlob = source->f_NbSecGlob;
}

void t_Wing::LignesDES(TStringList& p_liste) const { f_pWing->EcrireLignesDES(p_liste); }

bool t_Wing::HasTexture() { return !f_pWing->PictureFilename.empty(); }

TStream* t_Wing::GetStreamTexture() { return f_TextureMemoryStream.get(); }

// ---- References and anchorages

t_EsparSurPied::t_refsPied t_Wing::RefsPied() {
  return {f_pWing->f_RefPt1, f_pWing->f_RefInternePt1, f_pWing->nom};
}

// ---- Placement and axis

void t_Wing::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  if (f_scene != nullptr) ResoudrePlacementWing();
  // Must follow ResoudrePlacementWing, which writes the posi read here.
  MatriceTransformation44(f_pWing->angles, f_pWing->posi, 1, f_position);
  ReconstruireCintreWing();
}

// The curve takes a chord-like size, not a developed length, so a unit arc of the same shape is
// measured first and the size is H divided by that length. With L1 = 1.25 and a last level at 10,
// b is 8 and the axis develops to 10.
void t_Wing::ReconstruireCintreWing() {
  f_cintre.reset();
  const t_liste_reels& niveaux = f_pWing->f_sections.f_LevelHeights;
  // Without levels there is no height to give the axis.
  if (niveaux.Count() == 0) return;
  const float va = f_pWing->f_vaCintre;
  const float po = f_pWing->f_poCintre;
  const float L1 = arcWing(1, va, po)->Polygone3d().longueur_dev();
  // The last level is taken as the highest, so the level list has to be in ascending order.
  const float H = niveaux.GET_valeur(niveaux.Count() - 1);
  const float b = L1 > 0 ? H * (1.0f / L1) : H;
  f_cintre = arcWing(b, va, po);
}

bool t_Wing::ResoudrePlacementWing() {
  // A wing that hangs on itself, directly or through others, keeps its placement.
  ConstructionEnCours garde(f_placementEnCours);
  if (garde.DejaEnCours()) return false;
  t_pWing& bloc = *f_pWing;
  if (bloc.f_RefPt1.empty()) return false;
  t_element3D* reference = GetPremierElementDependant();
  if (reference == nullptr || reference == this || f_scene == nullptr) return false;
  if (auto* aile = dynamic_cast<t_Wing*>(reference); aile != nullptr && aile->PlacementEnCours())
    return false;

  // The reference must be up to date before its frame and anchorages are read. This may lead back
  // to this wing, which the guard above then stops.
  reference->Recalculer3DSiNecessaire();
  t_mat44 M;
  if (!f_scene->trouve_chgt_repere_elem(reference, f_scene->f_position, M)) return false;
  // Stays at the origin when the named anchorage is not found: the wing then sits at the
  // reference's own origin.
  t_vect3 q{0, 0, 0};
  const int32_t k = IndiceAncrageInduit(reference, bloc.f_RefInternePt1);
  if (k >= 0) {
    // The cast relies on a non-negative index being given only for a t_ElementRig.
    const t_liste_vect3& ancrages = static_cast<t_ElementRig*>(reference)->GetAncragesInduits();
    if (k < ancrages.Count()) q = ancrages.get_element(k);
  }

  t_vect3 pt1;
  TransformerPoint44(M, q, pt1);
  // M and N are both asked against the scene's position, so the inverse of N brings the point into
  // the parent's frame. A globally positioned wing, or one whose parent gives no N, keeps the
  // point as M gave it.
  if (!f_positionnementGlobal) {
    t_element3D* parent = f_scene->parent_element(this);
    t_mat44 N;
    if (parent != nullptr && f_scene->trouve_chgt_repere_elem(parent, f_scene->f_position, N)) {
      t_mat44 Ninv;
      InverserMatrice44(N, Ninv);
      TransformerPoint44(Ninv, pt1, pt1);
    }
  }
  bloc.f_pt1 = pt1;
  bloc.posi = pt1;
  return true;
}

t_vect3 t_Wing::PointCintreWing(float p_t) {
  if (!f_cintre) return {0, 0, 0};
  if (p_t >= 0) return f_cintre->Point_a(p_t);
  const t_vect3 debut = f_cintre->Point_a(0);
  // Points backwards, out of the start and away from the curve, because the later point is
  // subtracted.
  const t_vect3 d = moinsRigCST(debut, f_cintre->Point_a(kParametreTangenteWing));
  const t_vect3 c = moinsRigCST(f_cintre->Point_a(1), debut);
  const t_vect3 Q = plusRigCST(debut, foisRigCST(p_t, c));
  // The line through the start along d crosses the plane through Q across the chord.
  const float dc = produit_scalaire_3d(d, c);
  // The start tangent is square to the chord, or one of them has no length: there is no crossing
  // to divide for.
  if (dc == 0) return debut;
  const float s = produit_scalaire_3d(moinsRigCST(Q, debut), c) / dc;
  return plusRigCST(debut, foisRigCST(s, d));
}

// Above the start, chords are summed until the height falls in one, then t is interpolated inside
// it. With chords of 0.05, a height of 0.12 stops in the third: t = 0.01 + 0.005 * 0.4 = 0.012.
// Below the start it is the inverse of PointCintreWing.
float t_Wing::HauteurVersParametreCintreWing(float p_hauteur) {
  if (!f_cintre || p_hauteur == 0) return 0;
  if (p_hauteur < 0) {
    const t_vect3 debut = f_cintre->Point_a(0);
    const t_vect3 d = moinsRigCST(debut, f_cintre->Point_a(kParametreTangenteWing));
    const float nd = norme_3d(d);
    const t_vect3 c = moinsRigCST(f_cintre->Point_a(1), debut);
    const float nc = norme_3d(c);
    if (nd == 0 || nc == 0) return 0;
    // The distance along the tangent is projected on the chord and divided by its length: height
    // -2, tangent at 60 degrees to a chord of 8, gives -1 / 8 = -0.125.
    return produit_scalaire_3d(foisRigCST(-p_hauteur / nd, d), foisRigCST(1 / nc, c)) / nc;
  }
  double somme = 0;
  t_vect3 precedent = f_cintre->Point_a(0);
  for (int32_t k = 0; k < kPasParametreWing; ++k) {
    const float t = float(k) * kPasWing;
    const t_vect3 suivant = f_cintre->Point_a(float(k + 1) * kPasWing);
    const double corde = distance_3d(precedent, suivant);
    if (!(double(p_hauteur) > somme + corde)) {
      const double reste = corde > 0 ? (double(p_hauteur) - somme) / corde : 0.0;
      return std::min(1.0f, t + kPasWing * float(reste));
    }
    somme += corde;
    precedent = suivant;
  }
  // The height exceeds the summed chords, so it ends at the top of the axis.
  return 1;
}

t_vect3 t_Wing::VersRepereLocalWing(const t_vect3& p_point) const {
  return VersRepereEspar(p_point, f_PLowerCon, f_Orientation);
}

t_mat44 t_Wing::TournerRotationWing(const t_mat44& p_rotation) const {
  return TournerRotationEspar(p_rotation, f_Orientation);
}

// ---- Scaling

void t_Wing::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pWing& bloc = *f_pWing;
  bloc.f_sections.Scale(p_facteur);
  bloc.diago *= p_facteur;
  bloc.listePoints.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& p : valeurs) multiplierVect3Wing(p, p_facteur);
  });
  // The element named as fixed keeps its position; another wing's moves with the scale.
  if (p_elemPosFixe != this) multiplierVect3Wing(bloc.posi, p_facteur);
  multiplierVect3Wing(bloc.f_LowerConnection, p_facteur);
  multiplierVect3Wing(bloc.f_UpperConnection, p_facteur);
  // Comes last so that the placement, matrix and axis are rebuilt from the scaled block. A wing
  // placed on a reference gets its posi from there again, replacing the scaled one.
  ReInitFromParams(true);
}
