// The mast element: construction, copies, the element record, DES text, references,
// placement on the reference anchorage, the bend curve and scaling.

#include "rig/mat.h"

#include <cmath>
#include <numbers>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_basics.h"
#include "rig/mat_params.h"
#include "scene/resolution_ancrage.h"

namespace {

// Shared by the unit parabola and the final one, so the length measured on the first is sampled
// like the curve built from it.
constexpr int32_t kPrecisionCintre = 200;

void multiplierVect3Mat(t_vect3& p_v, float p_f) {
  for (float& c : p_v) c *= p_f;
}

// Accepts null, so callers can pass list entries without testing them.
void multiplierPolygone2dMat(t_polygone_2d* p_poly, float p_f) {
  if (p_poly == nullptr) return;
  p_poly->EditValues([&](std::vector<t_vect2>& points) {
    for (t_vect2& p : points)
      for (float& c : p) c *= p_f;
  });
}

}  // namespace

// ---- Construction and copy

t_Mat::t_Mat() : f_pMat(std::make_unique<t_pMat>()) { InitialiserMat(); }

// The block must exist before InitialiserMat, which dereferences it. The last call computes the
// position matrix and the bend curve; the default constructor leaves that out, so its mast has no
// curve until ReInitFromParams runs.
t_Mat::t_Mat(std::unique_ptr<t_pMat> p_pMat) : f_pMat(std::move(p_pMat)) {
  if (!f_pMat) f_pMat = std::make_unique<t_pMat>();
  InitialiserMat();
  ReInitFromParams(true);
}

t_Mat::~t_Mat() = default;

void t_Mat::InitialiserMat() {
  f_genreElt = MAT;
  f_genre = "MAT";
  f_pMat->SynchroniserProprietesSections();
  f_cintre.reset();
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  OublierRigDeforme();
  OublierLignesFaces();
  // An empty list rather than null, as copie also ensures.
  f_FSI_listePolysGeneratrices3DPourQel = std::make_unique<t_liste_polygone_3d>();
  f_NbSecGlob = 0;
  f_NptsPerSec = 0;
}

void t_Mat::OublierLignesFaces() {
  f_poly3dFaceAvant.reset();
  f_poly3dFaceArriere.reset();
  f_poly3dRefLine.reset();
  f_FSI_poly3dFaceAvantPourQel.reset();
  f_FSI_poly3dFaceArrierePourQel.reset();
  f_FSI_poly3dRefLinePourQel.reset();
}

void t_Mat::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  // A source that is not a mast gives only what the base copy took; the fields below keep their
  // values.
  const auto* source = dynamic_cast<const t_Mat*>(&p_elt);
  if (source == nullptr) return;
  // The curve is duplicated because each mast owns its own; a source without a curve leaves this
  // one without.
  f_cintre = source->f_cintre ? source->f_cintre->get_copy() : nullptr;
  // The copied mesh is in the source's element frame: the mapping needs its frame too.
  f_PLowerCon = source->f_PLowerCon;
  f_PUpperCon = source->f_PUpperCon;
  f_Orientation = source->f_Orientation;
  f_NbSecGlob = source->f_NbSecGlob;
  f_NptsPerSec = source->f_NptsPerSec;
  f_FSI_listePolysGeneratrices3DPourQel =
      source->f_FSI_listePolysGeneratrices3DPourQel
          ? t_liste_polygone_3d::copie(*source->f_FSI_listePolysGeneratrices3DPourQel)
          : std::make_unique<t_liste_polygone_3d>();
  // The lines are not copied: any this mast held belong to its former geometry, and the getters
  // build them when absent.
  OublierLignesFaces();
}

void t_Mat::LignesDES(TStringList& p_liste) const { f_pMat->EcrireLignesDES(p_liste); }

// ---- Searches and references

void t_Mat::trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                      bool p_onlyVisible, bool p_onlyUnlocked) {
  t_ElementRig::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  // The mast adds itself after whatever the base search found, and only when it is drawn if
  // p_onlyVisible is set.
  if (SameText(f_pMat->f_Qel_System, p_Qel_System) && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

t_EsparSurPied::t_refsPied t_Mat::RefsPied() {
  return {f_pMat->f_RefPt1, f_pMat->f_RefInternePt1, f_pMat->nom};
}

// ---- Placement and bend curve

void t_Mat::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  // Placement is resolved before the matrix is made from the block's angles and position, so the
  // matrix uses the resolved values. Without a scene, the values already in the block are used.
  if (f_scene != nullptr) ResoudrePlacementMat();
  MatriceTransformation44(f_pMat->angles, f_pMat->posi, 1, f_position);
  ReconstruireCintre();
}

void t_Mat::ReconstruireCintre() {
  // Dropped first, so that the early return below leaves no curve from earlier sections.
  f_cintre.reset();
  const t_pMat& bloc = *f_pMat;
  const int32_t nbSections = bloc.f_sectionsTube.Count();
  // Without tube sections the mast has no curve, hence no geometry.
  if (nbSections == 0) return;
  const float z0 = bloc.f_sectionsTube.get_element(0)[2];
  // The height of the last section serves as the developed length the curve must have.
  const float zN = bloc.f_sectionsTube.get_element(nbSections - 1)[2];
  const t_vect3 point1{0, z0, 0};

  const t_polygone_3d& Q0 = bloc.f_polylineCintre3d;
  // A polyline with fewer than two points counts as length 0 and so falls through to the parabola.
  const float devPolyligne = Q0.Count() >= 2 ? Q0.longueur_dev() : 0.0f;
  if (bloc.f_typeCourbeCintre == 1 && devPolyligne > 0) {
    t_polygone_3d Q(Q0);
    const float corde = distance_3d(Q.premier(), Q.dernier());
    // Keeps the developed length at zN by shortening the chord. With a polyline 10 long, a chord
    // of 9 and zN = 20, the end lies at y = 20 * 9 / 10 = 18, and the points are scaled by 20 / 10
    // = 2.
    const t_vect3 point2{0, zN * corde / devPolyligne, 0};
    auto courbe = std::make_unique<t_courbe_polyline3dNonPlane>(
        point1, point2, t_vect3{distance_3d(point1, point2), 0, 0});
    courbe->SetprecisionCourbe(kPrecisionCintre);
    courbe->SetCourbeParametree(true);
    courbe->SetIsPolyline(true);
    const float echelle = zN / devPolyligne;
    Q.EditValues([&](std::vector<t_vect3>& points) {
      for (t_vect3& p : points) {
        multiplierVect3Mat(p, echelle);
        // The rotation writes to a separate vector, so the components of p are still intact while
        // they are read.
        t_vect3 tourne = p;
        rotation_axe_z(p, tourne, float(std::numbers::pi / 2));
        p = tourne;
      }
    });
    courbe->InitListePts3d(Q);
    f_cintre = std::move(courbe);
    return;
  }
  // The parabola, also for a polyline law whose polyline has no length.
  t_courbe_parabolik unite({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
  // A trial parabola on a chord of length 1 gives the ratio of developed length to chord for this
  // bend.
  unite.SetprecisionCourbe(kPrecisionCintre);
  unite.set_vapo(bloc.f_vaCintre, bloc.f_poCintre);
  const float dev = unite.Polygone3d().longueur_dev();
  // If the unit curve measures 1.25 and zN = 20, the chord is 20 / 1.25 = 16, which bends to a
  // length of 16 * 1.25 = 20. A length that is not positive uses zN itself as the chord.
  const t_vect3 point2{0, dev > 0 ? zN / dev : zN, 0};
  auto courbe = std::make_unique<t_courbe_parabolik>(
      point1, point2, t_vect3{distance_3d(point1, point2), 0, 0});
  courbe->SetprecisionCourbe(kPrecisionCintre);
  courbe->set_vapo(bloc.f_vaCintre, bloc.f_poCintre);
  f_cintre = std::move(courbe);
}

bool t_Mat::ResoudrePlacementMat() {
  // A mast that hangs on itself, directly or through others, keeps its placement.
  ConstructionEnCours garde(f_placementEnCours);
  // The guard lives until the function returns, so it also covers the recalculation of the
  // reference below, through which a cycle would come back here.
  if (garde.DejaEnCours()) return false;
  t_pMat& bloc = *f_pMat;
  if (bloc.f_RefPt1.empty()) return false;
  t_element3D* reference = GetPremierElementDependant();
  if (reference == nullptr || reference == this) return false;
  // A mast inside its own build hides its anchorages, so this one keeps its present placement.
  if (auto* mat = dynamic_cast<t_Mat*>(reference); mat != nullptr && mat->f_enConstruction)
    return false;

  // The reference must be up to date before its anchorage is used for the placement.
  reference->Recalculer3DSiNecessaire();
  t_mat44 M = mat44_identite;
  // Identity is set again on failure, so nothing the failed search may have written to M is used.
  if (f_scene == nullptr || !f_scene->trouve_chgt_repere_elem(reference, f_scene->f_position, M))
    M = mat44_identite;

  PoserBlocSurAncrage(bloc, reference, bloc.f_RefInternePt1, M, bloc.f_pt1, bloc.f_UseRefOrientation);
  return true;
}

// ---- Invalidation, scaling

void t_Mat::invalider3D() {
  t_ElementRig::invalider3D();
  // Only the lines of the mesh are dropped here; those kept for the Qel export stay, unlike in
  // OublierLignesFaces.
  f_poly3dFaceAvant.reset();
  f_poly3dFaceArriere.reset();
  f_poly3dRefLine.reset();
  ReInitFromParams(true);
}

void t_Mat::Recalculer3D() {
  t_ElementRig::Recalculer3D();
  ReInitFromParams(true);
}

void t_Mat::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  EchelleParametresMat(p_facteur, p_elemPosFixe);
}

// Scales the lengths in the block, then rebuilds from them. f_vaCintre and f_poCintre stay as they
// are: ReconstruireCintre applies them to a unit chord and stretches the result to the scaled
// height.
void t_Mat::EchelleParametresMat(float p_facteur, t_element3D* p_elemPosFixe) {
  t_pMat& bloc = *f_pMat;
  const float f = p_facteur;
  // The third component is the section's height, so this also changes the length of the mast.
  bloc.f_sectionsTube.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& s : valeurs) multiplierVect3Mat(s, f);
  });
  bloc.f_OffsetSectionsTube.EditValues([&](std::vector<t_vect2>& valeurs) {
    for (t_vect2& o : valeurs)
      for (float& c : o) c *= f;
  });

  bloc.listePoints.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& p : valeurs) multiplierVect3Mat(p, f);
  });
  multiplierVect3Mat(bloc.f_LowerConnection, f);
  multiplierVect3Mat(bloc.f_UpperConnection, f);
  multiplierVect3Mat(bloc.f_pt1, f);
  for (auto& poly : bloc.f_listePolySections.Items()) multiplierPolygone2dMat(poly.get(), f);
  // An entry without a list of inner outlines is skipped.
  for (auto& liste : bloc.f_listePolySectionsInternes.Items())
    if (liste)
      for (auto& poly : liste->Items()) multiplierPolygone2dMat(poly.get(), f);
  bloc.f_polylineCintre3d.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& p : valeurs) multiplierVect3Mat(p, f);
  });
  bloc.diago *= f;
  for (auto& record : bloc.f_sectionsProperties.Items()) {
    if (!record) continue;
    record->Sec_Height *= f;
    for (float& c : record->Sec_BarySection) c *= f;
    // A negative thickness is left unscaled: with a factor of 2, 0.004 becomes 0.008 but -1 stays
    // -1.
    if (record->Sec_Thickness >= 0) record->Sec_Thickness *= f;
  }
  // The position is scaled about the origin, (1, 0, 3) becoming (2, 0, 6) for a factor of 2,
  // unless this mast is the element that must stay in place.
  if (p_elemPosFixe != this) multiplierVect3Mat(bloc.posi, f);
  // Comes last because the placement, matrix and curve are computed from the values scaled above.
  ReInitFromParams(true);
}
