// The spreader's geometry: placement on the reference anchorage, the arm transform,
// the section outline, the connection axes and the display mesh with its anchorages.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/vecteurs_cst_rig.h"
#include "scene/resolution_ancrage.h"
#include "structural_model/cst_ancrages.h"

namespace {

using namespace vecteurs_cst_rig;

// A section whose four semi-axes are all below this is drawn as a line.
constexpr float kSectionNulleBdf = 1e-8f;
// The unit circle is sampled with at least this many points before resampling.
constexpr int32_t kPointsCercleMinBdf = 500;
// The bend exists only for a depth above this, strictly inside these positions.
constexpr float kCintreMinBdf = 1e-5f;
constexpr float kPosCintreMinBdf = 0.001f;
constexpr float kPosCintreMaxBdf = 0.999f;
// AjouterTubeAxe places one point every 360 / 8 = 45 degrees around the axis.
constexpr int32_t kCotesTubeAxeBdf = 8;

const t_vect3 kOrigineBdf{0, 0, 0};
const t_vect3 kAxeXBdf{1, 0, 0};
const t_vect3 kAxeYBdf{0, 1, 0};
const t_vect3 kAxeZBdf{0, 0, 1};

// Takes the point first and the angle last, unlike rotation_autour_axe_3d, which wants centre and
// axis before the point. The angle is in radians.
t_vect3 tournerBdf(const t_vect3& p_point, const t_vect3& p_centre, const t_vect3& p_axe, float p_angle) {
  t_vect3 r;
  rotation_autour_axe_3d(p_centre, p_axe, p_point, p_angle, r);
  return r;
}

// An axis value, or its default when it is not given.
float valeurAxeBdf(float p_valeur, float p_defaut) {
  return BdfValeurDonnee(p_valeur) ? p_valeur : p_defaut;
}

// Node numbers in arithmetic progression. A negative step walks backwards, which the end caps use,
// and a count of 0 or less gives an empty list. Example: start 19, count 3, step -1 gives 19, 18,
// 17.
std::vector<int32_t> plageNoeudsBdf(int32_t p_debut, int32_t p_nombre, int32_t p_pas) {
  std::vector<int32_t> r;
  for (int32_t k = 0; k < p_nombre; ++k) r.push_back(p_debut + k * p_pas);
  return r;
}

}  // namespace

// ---- Placement

bool t_Bdf::PositionnerSurReference() {
  // A spreader reached again while it places itself (a reference cycle) keeps its placement.
  ConstructionEnCours garde(f_placementEnCours);
  if (garde.DejaEnCours()) return false;
  // Each early return below leaves the block's stored placement as it was, so a spreader without a
  // usable reference stays where its parameters put it.
  t_pBdf& bloc = *f_pBdf;
  if (bloc.f_RefPt1.empty()) return false;
  t_element3D* reference = GetPremierElementDependant();
  if (reference == nullptr || reference == this || f_scene == nullptr) return false;
  if (auto* bdf = dynamic_cast<t_Bdf*>(reference); bdf != nullptr && bdf->f_enConstruction)
    return false;

  // The reference is brought up to date before its frame and anchorage are used; in the other
  // order the placement would follow its previous state.
  reference->Recalculer3DSiNecessaire();
  t_mat44 M;
  if (!f_scene->trouve_chgt_repere_elem(reference, f_scene->f_position, M)) return false;
  // This changes the block only. The element itself moves when the caller turns angles and posi
  // into a matrix and passes it to SetPosition, as ReInitFromParams and ConstruireMaillage do.
  PoserBlocSurAncrage(bloc, reference, bloc.f_RefInternePt1, M, bloc.f_pt1, bloc.f_UseRefOrientation);
  return true;
}

// The result of the placement is ignored on purpose of order: whether or not a reference was
// found, the position is then rebuilt from the angles and posi the block holds at that moment.
void t_Bdf::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  if (f_scene != nullptr) PositionnerSurReference();
  t_mat44 position;
  MatriceTransformation44(f_pBdf->angles, f_pBdf->posi, 1, position);
  SetPosition(position);
}

// ---- Arm transform, section outline, connection axes

t_vect3 t_Bdf::TransformerPointBdf(const t_vect3& p_point, int32_t p_cote) const {
  // Carries a point from the arm's own frame, where the arm runs along +Z (side 0) or -Z (side 1),
  // to the element frame. The order matters: scaling, turn about the arm's axis, the two tilts,
  // then the offset along Z.
  const t_pBdf& bloc = *f_pBdf;
  const t_vect3& D = bloc.DecalageAngulaire;
  t_vect3 Q{p_point[0] * bloc.distorsion[0], p_point[1] * bloc.distorsion[1],
            p_point[2] * bloc.distorsion[2]};
  Q = tournerBdf(Q, kOrigineBdf, kAxeZBdf, D[2]);

  const bool methode3 = bloc.ModeCalculDecalageAngulaire == 2;
  // Side 1 is the mirror image of side 0 across the plane Z = 0. Such a mirror reverses turns
  // about X and Y but keeps turns about Z, so the Y angle changes sign, and the second angle does
  // too except in mode 2, where it turns about Z.
  float a = p_cote == 0 ? D[1] : -D[1];
  const float b = (p_cote == 0 || methode3) ? D[0] : -D[0];
  // Brings an angle above half a turn back by a full one: 3.5 rad becomes about -2.78, the same
  // direction. Mode 1 compares this value with an arcsine further down.
  if (a > std::numbers::pi_v<float>) a -= 2 * std::numbers::pi_v<float>;

  switch (bloc.ModeCalculDecalageAngulaire) {
    case 1: {
      // In this mode both angles are those seen in projection on the XZ and YZ planes, not
      // successive turns. Since the X turn by b comes second, the Y turn c must satisfy tan c =
      // tan a * cos b, which is sin c = ta / k. With a = b = 45 degrees, k = 1.732 and c = 35.26
      // degrees; after the X turn the arm's X and Z components are equal, as a 45 degree
      // projection requires.
      const double ta = std::tan(double(a)), tb = std::tan(double(b));
      const double k = std::sqrt(1 + ta * ta + tb * tb);
      double c = std::asin(ta / k);
      // The arcsine stays within a quarter turn of zero, so an arm tilted further would come out
      // pointing the opposite way. Half a turn is then added. With a = 135 degrees and b = 0, c is
      // first -45, the gap of 180 exceeds 90, and c becomes 180 - 45 = 135.
      if (std::fabs(c - a) > std::numbers::pi / 2) c = std::numbers::pi - std::asin(-ta / k);
      Q = tournerBdf(Q, kOrigineBdf, kAxeYBdf, float(c));
      Q = tournerBdf(Q, kOrigineBdf, kAxeXBdf, b);
      break;
    }
    case 2:
      Q = tournerBdf(Q, kOrigineBdf, kAxeYBdf, a);
      Q = tournerBdf(Q, kOrigineBdf, kAxeZBdf, b);
      break;
    default:
      Q = tournerBdf(Q, kOrigineBdf, kAxeYBdf, a);
      Q = tournerBdf(Q, kOrigineBdf, kAxeXBdf, b);
      break;
  }
  // Added after the turns, so the offset stays along the element's Z whatever the arm's angles.
  // The two arm roots end up 2 * Ecartement apart.
  Q[2] += p_cote == 0 ? bloc.Ecartement : -bloc.Ecartement;
  return Q;
}

// Returns outline point p_j of an ellipse by scaling a unit circle kept in the block. The circle
// is resampled only when its flag is down or its point count no longer fits p_n, so successive
// sections of an arm share it. An index outside the polygon gives the origin.
t_vect3 t_Bdf::PointSectionBdf(int32_t p_j, int32_t p_n, float p_corde, float p_epaisseur) {
  if (p_n < 1) return {0, 0, 0};
  t_pBdf& bloc = *f_pBdf;
  t_polygone_2d& unite = bloc.f_polySection2D;
  // Resampling into n sections gives n points and the closing copy of the first.
  if (!bloc.f_polySection2D_ok || unite.Count() != p_n + 1) {
    unite.vider();
    // The loop includes k = m, which repeats the first point and closes the circle before
    // resampling. For p_n = 20 that makes 501 points, reduced to 21.
    const int32_t m = std::max(p_n, kPointsCercleMinBdf);
    for (int32_t k = 0; k <= m; ++k) {
      t_vect2 p;
      point_ellipse_angle(p, 1, 1, float(2 * std::numbers::pi * k / m));
      unite.ajouter(p);
    }
    unite.discretiserSansTenirCompteDesCoins(p_n);
    bloc.f_polySection2D_ok = true;
  }
  if (p_j < 0 || p_j >= unite.Count()) return {0, 0, 0};
  const t_vect2 p = unite.get_element(p_j);
  // The two sizes act as semi-axes: a p_corde of 40 gives an outline 80 wide along X.
  return {p[0] * p_corde, p[1] * p_epaisseur, 0};
}

// Finds the inner (Fi, Ai) and outer (Fe, Ae) ends of the front and aft axes. Inner ends lie on
// the +p_Zs side of the section and outer ends on the -p_Zs side; p_Xa carries the fore and aft
// positions, and the axes tilt about p_Ya.
t_AxesConnexionBdf t_Bdf::CalculerPointsAxesConnexion(const t_vect3& p_O, const t_vect3& p_Zs,
                                                      const t_vect3& p_Xa, const t_vect3& p_Ya,
                                                      int32_t p_cote, bool p_inverser,
                                                      int32_t p_mode) const {
  const t_pBdf& bloc = *f_pBdf;
  const float corde = bloc.SectionBase[0];
  // Values not given are derived from the root section. With corde = 40 the front axis sits at +20
  // and the aft one at -20, each with lengths of 10 inwards and outwards. As corde is a semi-axis
  // of the outline, these positions are halfway from the centre to the edge.
  const float posAvant = valeurAxeBdf(bloc.f_FrontAxisPos, corde / 2);
  const float intAvant = valeurAxeBdf(bloc.f_FrontAxisIntLength, corde / 4);
  const float extAvant = valeurAxeBdf(bloc.f_FrontAxisExtLength, corde / 4);
  float angleAvant = valeurAxeBdf(bloc.f_FrontAxisAngle, 0);
  const float posArriere = valeurAxeBdf(bloc.f_AftAxisPos, -corde / 2);
  const float intArriere = valeurAxeBdf(bloc.f_AftAxisIntLength, corde / 4);
  const float extArriere = valeurAxeBdf(bloc.f_AftAxisExtLength, corde / 4);
  float angleArriere = valeurAxeBdf(bloc.f_AftAxisAngle, 0);
  // p_Zs points the other way on side 1, so the same angle about p_Ya would tilt the axes to the
  // wrong side of the mirror plane. Reversing the sign keeps both arms symmetrical.
  if (p_inverser && p_cote == 1) {
    angleAvant = -angleAvant;
    angleArriere = -angleArriere;
  }

  const t_vect3 Pf = plusRigCST(p_O, foisRigCST(posAvant, p_Xa));
  const t_vect3 Pa = plusRigCST(p_O, foisRigCST(posArriere, p_Xa));
  t_AxesConnexionBdf r;
  r.Fi = plusRigCST(Pf, foisRigCST(intAvant, p_Zs));
  r.Ai = plusRigCST(Pa, foisRigCST(intArriere, p_Zs));
  // In mode 1 the inner end stays untilted and the outer length is measured from it: with both
  // lengths at 10 and no angle, Fe falls back on Pf. In the other modes both ends turn about Pf
  // and the outer length starts there, so Fi, Pf and Fe stay in line and the axis is 20 long.
  if (p_mode == 1) {
    r.Fe = tournerBdf(moinsRigCST(r.Fi, foisRigCST(extAvant, p_Zs)), r.Fi, p_Ya, angleAvant);
    r.Ae = tournerBdf(moinsRigCST(r.Ai, foisRigCST(extArriere, p_Zs)), r.Ai, p_Ya, angleArriere);
  } else {
    r.Fi = tournerBdf(r.Fi, Pf, p_Ya, angleAvant);
    r.Ai = tournerBdf(r.Ai, Pa, p_Ya, angleArriere);
    r.Fe = tournerBdf(moinsRigCST(Pf, foisRigCST(extAvant, p_Zs)), Pf, p_Ya, angleAvant);
    r.Ae = tournerBdf(moinsRigCST(Pa, foisRigCST(extArriere, p_Zs)), Pa, p_Ya, angleArriere);
  }
  return r;
}

// ---- Display mesh

// With a solved rig attached, the anchorage takes its solved position and rotation when
// the solved model holds it.
t_vect3 t_Bdf::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                    const t_mat44& p_rotAncrage) {
  // The same test, inverted, decides in ConstruireBrasBdf whether the arm gets a mesh; the two
  // must stay in step.
  if (f_ListeObjRigDeforme != nullptr && !f_pBdf->f_ExcludedFromTrimmingPreProcess)
    return AjouterAncrageInduitRigDeforme(p_nom, p_ancrage, p_rotAncrage, "t_Bdf");
  return t_ElementRig::AjouterAncrageInduit(p_nom, p_ancrage, p_rotAncrage);
}

// Adds an eight-sided tube around the segment from p_A to p_B. The ends must differ, and p_ref
// must not be parallel to the segment, or there is no direction to normalise.
void t_Bdf::AjouterTubeAxe(const t_vect3& p_A, const t_vect3& p_B, const t_vect3& p_ref,
                           float p_diametre) {
  t_vect3 U = moinsRigCST(p_B, p_A);
  normer_3d(U);
  // The double cross product leaves the part of p_ref perpendicular to the axis. Scaled to the
  // radius, it is the spoke that is turned about U to place the points.
  t_vect3 V = vectorielRigCST(vectorielRigCST(U, p_ref), U);
  normer_3d(V);
  V = foisRigCST(p_diametre / 2, V);
  std::vector<int32_t> anneauA, anneauB;
  for (int32_t k = 0; k < kCotesTubeAxeBdf; ++k) {
    const t_vect3 decalage =
        tournerBdf(V, kOrigineBdf, U, float(2 * std::numbers::pi * k / kCotesTubeAxeBdf));
    const int32_t a = Allouer_Noeud(plusRigCST(p_A, decalage));
    const int32_t b = Allouer_Noeud(plusRigCST(p_B, decalage));
    Allouer_maille({a, b});
    anneauA.push_back(a);
    anneauB.push_back(b);
  }
  // Closes each ring by repeating its first node number, without creating another node.
  anneauA.push_back(anneauA.front());
  anneauB.push_back(anneauB.front());
  const int32_t ligneA = Allouer_maille(anneauA);
  const int32_t ligneB = Allouer_maille(anneauB);
  faireFacettes_entreMailles(ligneA, ligneB, /*p_sensInverse=*/false, /*p_symetrieFacettes=*/false,
                             /*p_maillesFermees=*/true,
                             /*p_nePasGenererFacettesAvecPtsConfondus=*/false, -1);
}

void t_Bdf::ConstruireMaillage() {
  // A build reached again from inside itself (a spreader hanging on itself) stops here.
  ConstructionEnCours garde(f_enConstruction);
  if (garde.DejaEnCours()) return;
  t_pBdf& bloc = *f_pBdf;

  // Placement, empty anchorages.
  invalider3D();
  if (PositionnerSurReference()) {
    t_mat44 position;
    MatriceTransformation44(bloc.angles, bloc.posi, 1, position);
    SetPosition(position);
  }
  // Emptied before the arms are built, because each arm and the final step add their own
  // anchorage; otherwise a rebuild would pile up on the previous set.
  ViderAncragesInduits();

  std::unique_ptr<t_courbe_parabolik> cintre = CintreBdf();

  // Both arms.
  f_NbSecGlob = kNbSectionsBdf;
  for (int32_t cote = 0; cote < 2; ++cote) ConstruireBrasBdf(cote, cintre.get());

  // The induced anchorage at the origin.
  AjouterAncrageInduit("Anc_C", kOrigineBdf, mat44_identite);
  f_maillage_Ok = true;
}

// A null result means a straight arm. The bend may be negative, since its absolute value is
// tested. The curve runs along +Z only, and StationCintreBdf mirrors it for side 1.
std::unique_ptr<t_courbe_parabolik> t_Bdf::CintreBdf() const {
  const t_pBdf& bloc = *f_pBdf;
  if (!(std::fabs(bloc.f_cintreMax) > kCintreMinBdf && bloc.f_posCintreMax > kPosCintreMinBdf &&
        bloc.f_posCintreMax < kPosCintreMaxBdf))
    return nullptr;
  auto cintre = std::make_unique<t_courbe_parabolik>(kOrigineBdf, t_vect3{0, 0, bloc.Longueur},
                                                     t_vect3{bloc.Longueur, 0, 0});
  cintre->set_vapo(bloc.f_cintreMax, bloc.f_posCintreMax);
  return cintre;
}

// Gives the centre of section p_k on the bent arm and the angle about Y that squares the section
// to the curve. p_n must be at least 2, as u divides by p_n - 1.
void t_Bdf::StationCintreBdf(t_courbe_parabolik& p_cintre, int32_t p_k, int32_t p_n,
                             int32_t p_cote, t_vect3& pv_point, float& pv_beta) {
  // Parameter step of the tangent, as a fraction of a station step.
  constexpr float kPasTangenteBdf = 0.1f;
  const float u = float(p_k) / float(p_n - 1);
  pv_point = p_cintre.Point_a(u);
  if (p_cote != 0) pv_point[2] = -pv_point[2];
  // The tangent is a difference over a tenth of a station step or so: with 11 stations, u advances
  // by 0.1 and du is about 0.009. It looks forward at the root and backward elsewhere, so the
  // curve is not asked for a point before 0 or past 1.
  const float du = kPasTangenteBdf / float(p_n);
  const t_vect3 T = p_k == 0 ? moinsRigCST(p_cintre.Point_a(u + du), p_cintre.Point_a(u))
                             : moinsRigCST(p_cintre.Point_a(u), p_cintre.Point_a(u - du));
  pv_beta = -angle_signe_vecteurs_3d(T, kAxeZBdf, kAxeYBdf);
  // T comes from the unmirrored curve, so the angle is reversed here to match the Z flip applied
  // to the point.
  if (p_cote == 1) pv_beta = -pv_beta;
}

// Builds one arm in its own frame, then moves its nodes to the element frame in a single pass.
// Outline point j of section i is node B + i * n + j, a numbering the lengthwise lines and end
// caps rely on.
void t_Bdf::ConstruireBrasBdf(int32_t p_cote, t_courbe_parabolik* p_cintre) {
  const t_pBdf& bloc = *f_pBdf;
  const int32_t N = kNbSectionsBdf;
  const float s = p_cote == 0 ? 1.0f : -1.0f;
  // A line spreader: one point per section. A block without outline points but with a
  // section is drawn so too, on the arm's axis.
  const bool sansSection = std::fabs(bloc.SectionBase[0]) < kSectionNulleBdf &&
                           std::fabs(bloc.SectionBase[1]) < kSectionNulleBdf &&
                           std::fabs(bloc.SectionSommet[0]) < kSectionNulleBdf &&
                           std::fabs(bloc.SectionSommet[1]) < kSectionNulleBdf;
  const bool sansPoints = bloc.Npoints < 1;
  const int32_t n = (sansSection || sansPoints) ? 1 : bloc.Npoints;
  f_NptsPerSec = n;
  // Side 1 is appended after side 0, so numbering starts from the current node count. The final
  // transform also starts at B, which keeps it from moving the first arm a second time.
  const int32_t B = f_Noeuds.Count();

  const bool avecGeometrie = f_ListeObjRigDeforme == nullptr || bloc.f_ExcludedFromTrimmingPreProcess;
  if (avecGeometrie) {
    // Sections: their rings, and the facets between consecutive rings.
    float angleRacine = 0;
    int32_t lignePrecedente = -1;
    for (int32_t i = 0; i < N; ++i) {
      const float u = float(i) / float(N - 1);
      float corde = bloc.SectionBase[0] + (bloc.SectionSommet[0] - bloc.SectionBase[0]) * u;
      float epaisseur = bloc.SectionBase[1] + (bloc.SectionSommet[1] - bloc.SectionBase[1]) * u;
      // Zero sizes put the lone point of each section on the arm's axis.
      if (sansPoints) corde = epaisseur = 0;
      t_vect3 C{0, 0, s * bloc.Longueur * u};
      float beta = 0;
      if (p_cintre != nullptr) StationCintreBdf(*p_cintre, i, N, p_cote, C, beta);
      // The connection axes below are tilted by this same root angle.
      if (i == 0) angleRacine = beta;
      std::vector<int32_t> anneau;
      for (int32_t j = 0; j < n; ++j) {
        const t_vect3 q = tournerBdf(PointSectionBdf(j, n, corde, epaisseur), kOrigineBdf, kAxeYBdf, beta);
        anneau.push_back(Allouer_Noeud(plusRigCST(C, q)));
      }
      // The ring repeats a node number and not a node, so each section still takes exactly n
      // nodes.
      anneau.push_back(anneau.front());
      const int32_t ligne = Allouer_maille(anneau);
      if (i > 0 && n > 1)
        faireFacettes_entreMailles(lignePrecedente, ligne, /*p_sensInverse=*/p_cote == 1,
                                   /*p_symetrieFacettes=*/false, /*p_maillesFermees=*/false,
                                   /*p_nePasGenererFacettesAvecPtsConfondus=*/false, -1);
      lignePrecedente = ligne;
    }

    // One line along the arm per outline point.
    for (int32_t j = 0; j < n; ++j) Allouer_maille(plageNoeudsBdf(B + j, N, n));

    // End caps: the two halves of the root and tip outlines facing each other.
    if (n > 1) {
      // Pairs the outline's first half with its second half read backwards. With n = 20, nodes 0
      // to 9 face nodes 19 to 10, and the strips between them fill the cap.
      const int32_t moitie = n / 2;
      for (int32_t extremite = 0; extremite < 2; ++extremite) {
        const int32_t debut = B + (extremite == 0 ? 0 : (N - 1) * n);
        const int32_t l1 = Allouer_maille(plageNoeudsBdf(debut, moitie, 1));
        const int32_t l2 = Allouer_maille(plageNoeudsBdf(debut + n - 1, moitie, -1));
        // Root and tip face opposite ways, and side 1 mirrors side 0, so the winding is reversed
        // for the root of side 0 and the tip of side 1.
        const bool inverse = extremite == 0 ? p_cote == 0 : p_cote == 1;
        faireFacettes_entreMailles(l1, l2, inverse, false, false, false, -1);
      }
    }

    // The connection axes, turned with the root section.
    if (bloc.f_BDFStructureRotationMode == 3) {
      const t_vect3 Zs = tournerBdf({0, 0, s}, kOrigineBdf, kAxeYBdf, angleRacine);
      const t_vect3 Xa = tournerBdf(kAxeXBdf, kOrigineBdf, kAxeYBdf, angleRacine);
      const t_vect3 Ya = tournerBdf(kAxeYBdf, kOrigineBdf, kAxeYBdf, angleRacine);
      const t_AxesConnexionBdf axes =
          CalculerPointsAxesConnexion(kOrigineBdf, Zs, Xa, Ya, p_cote, true, bloc.f_AxisCalculationMode);
      // These nodes come after all the section rings, which leaves the ring numbering intact, and
      // before the pass into the element frame, which carries them along with the arm.
      const int32_t fi = Allouer_Noeud(axes.Fi);
      const int32_t fe = Allouer_Noeud(axes.Fe);
      Allouer_maille({fi, fe});
      const int32_t ai = Allouer_Noeud(axes.Ai);
      const int32_t ae = Allouer_Noeud(axes.Ae);
      Allouer_maille({ai, ae});
      // A quarter of the root section's smaller full width: semi-axes of 40 and 10 give a diameter
      // of 5.
      const float diametre = std::min(bloc.SectionBase[0], bloc.SectionBase[1]) / 2;
      AjouterTubeAxe(axes.Fi, axes.Fe, Ya, diametre);
      AjouterTubeAxe(axes.Ai, axes.Ae, Ya, diametre);
    }

    // Into the element frame.
    for (int32_t k = B; k < f_Noeuds.Count(); ++k)
      f_Noeuds.set_element(k, TransformerPointBdf(f_Noeuds.get_element(k), p_cote));
  }

  // j. The tip anchorage.
  const t_vect3 pointe = TransformerPointBdf({0, 0, s * bloc.Longueur}, p_cote);
  // The tip goes through the transform on its own because it is not a mesh node; the anchorage is
  // therefore added even when the mesh is skipped. Sides 0 and 1 give Anc_0 and Anc_1.
  AjouterAncrageInduit("Anc_" + std::to_string(p_cote), pointe, mat44_identite);
}
