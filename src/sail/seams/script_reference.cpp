// Where the next seam of a cutting-script block is measured from, whether the block
// needs another seam, and the panel settings a block gives.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"

namespace sr = script_recherche;

namespace {

// What a cut kind asks of its start corner. haut and droite name the side of the centre searched
// by coinVersOrientation, eventail makes choisirCoinDepart pivot about the earlier start, and
// inverse swaps the neighbour secondPointAuLarge takes on a first search.
struct OrientationTypeScript {
  bool haut = true, droite = false, eventail = false, inverse = false;
};

// False for kinds outside the enumeration.
bool OrientationDuTypeScript(int32_t t, OrientationTypeScript& o) {
  auto set = [&](bool h, bool d, bool f, bool i) { o = {h, d, f, i}; };
  switch (t) {
    case 0: case 8: case 12: case 16: case 24: case 41: set(false, false, true, false); return true;
    case 1: case 9: case 13: case 17: case 25: case 42: set(false, true, true, true); return true;
    case 2: case 10: case 14: case 18: case 26: case 43: case 40: set(true, false, true, true); return true;
    case 3: case 11: case 15: case 19: case 27: case 44: set(true, true, true, false); return true;
    case 4: case 32: set(true, false, false, true); return true;
    case 5: case 33: case 22: case 38: set(true, false, false, false); return true;
    case 6: case 34: case 21: case 37: set(true, true, false, false); return true;
    case 7: case 35: case 31: set(false, false, false, true); return true;
    case 20: case 36: set(false, false, false, false); return true;
    case 23: case 39: set(false, true, false, false); return true;
    // These kinds leave o as the caller passed it, so with a fresh struct they keep the member
    // defaults: top side, left, no fan, not inverted.
    case 28: case 29: case 30: return true;
    default: return false;
  }
}

bool EstEtoileOuDoigtsRef(int32_t t) { return (t >= 12 && t <= 15) || (t >= 24 && t <= 27); }

// Corners of a closed polygon (the closing point repeats the first).
int32_t NbCoinsRef(const t_polygone_2d& C) { return std::max(C.Count() - 1, 0); }

// The index is clamped rather than wrapped. With four corners the polygon has five points, so
// index 4 gives the closing point, which equals the first, and -1 gives index 0. An empty polygon
// gives the plane origin.
t_vect2 CoinRef(const t_polygone_2d& C, int32_t i) {
  if (C.Count() == 0) return {0, 0};
  return C.get_element(std::clamp(i, 0, C.Count() - 1));
}

// A negative index from the search becomes 0, so callers can use the result directly with CoinRef.
int32_t PlusProcheRef(const t_polygone_2d& C, const t_vect2& X) {
  return std::max(C.Rechercher_indice_point_le_plus_proche(X, false), 0);
}

// Unsigned angle in [0, pi]. The clamp keeps rounding from handing acos a value such as 1.0000001,
// which would give NaN. A zero vector gives a dot product of 0, hence pi/2.
float AngleEntreRef(const t_vect2& a, const t_vect2& b) {
  const float c = std::clamp(sr::Dot(sr::Unit(a), sr::Unit(b)), -1.0f, 1.0f);
  return std::acos(c);
}

// The finger target width: the block width, or the first panel's width shared out.
float LargeurDoigtsRef(t_arbre_zones& z, T_BlocScriptDecoupe& b, const t_vect2& depart, const t_vect2& precedent) {
  // With separation type 1 the width is set by the block and nothing is measured. Otherwise panel
  // 0 is measured from a temporary reference along the edge from depart to precedent, and that
  // width is shared among the block's panels.
  if (b.f_typeSeparationZone == 1) return b.f_largeurPanneau;
  t_reference_decoupe r;
  r.f_point = depart;
  r.f_polygone->Ajouter(depart);
  r.f_polygone->Ajouter(precedent);
  // The normal of the edge is flipped, if needed, to the side of the plane origin. The measuring
  // direction therefore doesn't depend on the order in which the two points came.
  t_vect2 nrm = sr::Unit(sr::Rot(sr::Sub(precedent, depart), sr::kPi / 2));
  if (sr::Dot(nrm, sr::Sub({0, 0}, depart)) < 0) nrm = sr::Mul(nrm, -1);
  r.f_direction = nrm;
  r.f_initialisee = true;
  r.f_blocScriptCorresp = &b;
  float w = 0;
  try {
    w = Script_LargeurPanneau(z, 0, &r);
  } catch (const std::exception&) {
    w = 0;
  }
  // A measured width of 6 with 4 panels gives 1.5. A panel count of 0 returns the undivided width
  // instead of dividing by zero, and a failed measure gives 0.
  return b.f_nombrePanneauDansZone != 0 ? w / float(b.f_nombrePanneauDansZone) : w;
}

// d must lie in 0..15, the rows of the table. chercherReferenceCrossCut handles direction 16 by
// itself or turns it into 12 before it comes here.
void TriangleCrossCutRef(const t_triangle& T, int32_t d, t_vect3& A, t_vect3& B) {
  static const int kPaires[16][2] = {{2, 1}, {2, 0}, {2, 3}, {1, 2}, {1, 0}, {1, 3}, {0, 2}, {0, 1},
                                     {0, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 3}, {0, 1}, {2, 0}, {3, 1}};
  // In each pair 0 is amure, 1 drisse, 2 ecoute and 3 corne, so d = 0 makes A the ecoute and B the
  // drisse.
  auto coin = [&](int k) { return k == 0 ? T.amure : k == 1 ? T.drisse : k == 2 ? T.ecoute : T.corne; };
  A = coin(kPaires[d][0]);
  B = coin(kPaires[d][1]);
}

}  // namespace

// With a curve, p_t is evaluated as given and the third coordinate is dropped. Without one only
// the two ends can be had: p_t below 0.5 gives the first projected point, anything else the last,
// and an empty projection gives the plane origin.
t_vect2 Script_ExtremiteCouture(t_couture& p_couture, float p_t) {
  if (p_couture.f_courbe) {
    const t_vect3 p = p_couture.f_courbe->Point_a(p_t);
    return {p[0], p[1]};
  }
  const t_polygone_2d& p = p_couture.polygone2d_projection();
  if (p.Count() == 0) return {0, 0};
  return p_t < 0.5f ? p.premier() : p.dernier();
}

// Both output flags stay local, so the caller gets no sign that the point missed the surface.
// Callers here use the result for distances and for the block's centre of reference.
t_vect3 Script_PointSurSurface(t_arbre_zones& p_zone, const t_vect2& p_point) {
  bool out = false, inter = false;
  return p_zone.Point_PlanRef_To_Surface(p_point, out, inter, true, false, false, false);
}

// The caller owns the seam returned. Its mesh colour and overlap flags are not set here but by
// Script_AppliquerReglagesCouture, when Script_AjouterCoutureEssai puts it into the zone.
std::unique_ptr<t_couture> Script_CreerCoutureScript(t_arbre_zones& p_zone, const t_res_idpoly& p_res,
                                                     const T_BlocScriptDecoupe& p_BlocScript, float p_recouvrement) {
  auto c = std::make_unique<t_couture_Geo>(&p_zone, p_res, p_recouvrement, DispoContraintesParDefaut(), true,
                                           p_zone.CouturesHautePrecision(), false, 0);
  c->f_DroitFilAvant = p_BlocScript.f_DroitFilAvantCouture;
  c->f_DroitFilApres = p_BlocScript.f_DroitFilApresCouture;
  c->f_VariableRecouvrement = p_BlocScript.f_VariableRecouvrement;
  c->SetLinearMass(p_BlocScript.f_SeamsLinearMassKGpM);
  return c;
}

namespace {

// What one search of a block's reference shares between its steps.
struct t_rechercheReference {
  // Script_RechercherReference fills the members by position, from z to contourZone, so a member
  // added or moved in that range must be changed there too. The references tie the struct to the
  // length of that one call.
  t_arbre_zones& z;
  t_reference_decoupe& ref;
  T_BlocScriptDecoupe& b;
  int32_t type;
  // At most one of the three is true, as their ranges of kinds don't overlap. Any of them makes
  // the search work on the whole zone contour instead of the panel left after the last seam.
  bool etoile, bloc, doigts;
  int32_t n;  // seams laid so far
  t_contour_zone& contourZone;
  // Owned copies, because C may be replaced by the outline. Both stay null until
  // preparerPolygonesTravail has run, and m() and coin() dereference C, so that step must come
  // before any corner is read.
  std::unique_ptr<t_polygone_2d> C{};  // the corners searched
  std::unique_ptr<t_polygone_2d> E{};  // the outline
  // Stays at the plane origin unless there are fewer than four points or the ten-point rule holds.
  t_vect2 centre{0, 0};
  bool regleDixPoints = false;
  bool modeContour = false;  // too few corners: the outline's points serve as corners
  OrientationTypeScript o{};
  t_vect2 depart{0, 0}, second{0, 0};
  // Stays -1 until a corner has been chosen. poserReferenceDroitFil then falls back on the start
  // point itself.
  int32_t iCoinDepart = -1;

  // Number of distinct corners, without the closing point. Valid corner indices run from 0 to m()
  // - 1, and neighbours wrap at both ends.
  int32_t m() const { return NbCoinsRef(*C); }
  t_vect2 coin(int32_t i) const { return CoinRef(*C, i); }
  // True when the reference has never been set or a new block begins. Custom and cross-cut blocks
  // then start from the block's own data, even if the zone already has a last seam.
  bool premiereRecherche() const { return !ref.f_initialisee || ref.f_nouveauBloc; }
};

// How the panels are delimited while laying.
void delimiterPanneauxPourPose(t_rechercheReference& r) {
  // Reset first, so that an option of 1 left by an earlier block with a negative overlap doesn't
  // carry over to this one.
  r.z.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 0;
  if (r.etoile || r.doigts) {
    r.z.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 1;
    // The tolerance keeps a zero overlap with rounding noise, such as -1e-7, from counting as
    // negative.
    if (r.b.f_recouvrement < -1e-6f) r.z.f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 1;
  } else {
    r.z.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = r.bloc ? 2 : 0;
  }
}

// The working polygons, the centre and the outline mode.
void preparerPolygonesTravail(t_rechercheReference& r) {
  // Stars, patches and fingers keep referring to the full zone whatever has been laid. The other
  // kinds take panel n, the one following the last of the n seams, so their corners change after
  // each seam.
  const bool surZone = r.etoile || r.bloc || r.doigts;
  r.C = t_liste_vect2::copie<t_polygone_2d>(surZone ? *r.contourZone.Get_coins_projete()
                                                    : zone_contours_panneaux::get_coins_interne(r.z, r.n));
  r.E = t_liste_vect2::copie<t_polygone_2d>(surZone ? *r.contourZone.Get_polygone_projete()
                                                    : zone_contours_panneaux::get_contour_interne(r.z, r.n));
  // Count includes the closing point. The rule also needs a first dimension above 1e-6 and a
  // second below 20 times it, so a degenerate polygon leaves it off. It later makes
  // coinVersOrientation test against the outline E instead of C.
  if (r.C->Count() < 10) {
    float l = 0, larg = 0;
    r.C->GetDimensionsMax(l, larg);
    r.regleDixPoints = l > 1e-6f && larg < 20 * l;
  }
  // A closed triangle already has four points, so fewer means there is no real polygon of corners.
  // The barycentre of the outline then replaces the plane origin as centre.
  if (r.C->Count() < 4 || r.regleDixPoints) r.centre = r.E->GetBaryCentre();
  // Patch blocks keep their few corners, since their polyline is built from the last corner to the
  // first. The others take every outline point as a corner, and modeContour records it so that
  // placerDepartDoigts doesn't move the start to mid-edge.
  if (r.C->Count() < 4 && !r.bloc) {
    r.C = t_liste_vect2::copie<t_polygone_2d>(*r.E);
    r.modeContour = true;
  }
}

// S and T are written only on success. With no seam, or a null one, the result is false and the
// caller must not rely on them unless it set them itself.
bool derniereCoutureRef(const t_rechercheReference& r, t_vect2& S, t_vect2& T) {
  t_couture* s = r.n > 0 ? r.z.get_couture(r.n - 1) : nullptr;
  if (!s) return false;
  S = Script_ExtremiteCouture(*s, 0);
  T = Script_ExtremiteCouture(*s, 1);
  return true;
}

// The start and second points at the corners nearest the last seam's ends.
bool suivreDerniereCouture(t_rechercheReference& r) {
  t_vect2 S, T;
  if (!derniereCoutureRef(r, S, T)) return false;
  // The seam's ends are snapped to corners of C, so the next reference starts from points of the
  // polygon searched rather than from the seam's own end points.
  r.depart = r.coin(PlusProcheRef(*r.C, S));
  r.second = r.coin(PlusProcheRef(*r.C, T));
  return true;
}

// For custom and cross-cut blocks, once depart and second are known. Emptying first leaves exactly
// two points, whatever an earlier search had stored.
void poserPolyligneRef(t_rechercheReference& r) {
  r.ref.f_point = r.depart;
  r.ref.f_polygone->vider();
  r.ref.f_polygone->Ajouter(r.depart);
  r.ref.f_polygone->Ajouter(r.second);
}

// The outline index a corner of C stands on. The zone contour's corner index list may start
// at another corner than C (a sail whose outline starts at the clew and its corners at the
// tack), so the corner is found by its position among the listed corners, the lowest index
// on a tie; without a list, the nearest outline point.
int32_t indiceContourDuCoin(const t_rechercheReference& r, const t_vect2& p_coin) {
  const t_polygone_2d& R = *r.contourZone.Get_polygone_projete();
  const t_liste_indice* ic = r.contourZone.indices_coins();
  int32_t meilleur = -1;
  float dMin = std::numeric_limits<float>::infinity();
  for (int32_t j = 0; ic && j < ic->Count(); ++j) {
    const int32_t v = ic->get_valeur(j);
    // Listed indices outside the outline are skipped. If none is usable, the nearest outline point
    // below takes over, and an empty outline leaves -1.
    if (v < 0 || v >= R.Count()) continue;
    const float d = sr::Dist2(R.get_element(v), p_coin);
    // On a closed outline the first and last points coincide, so a corner listed under both has
    // equal distances. Keeping the lowest index settles on 0.
    if (d < dMin || (d == dMin && v < meilleur)) dMin = d, meilleur = v;
  }
  if (meilleur < 0 && R.Count() > 0) meilleur = std::max(R.Rechercher_indice_point_le_plus_proche(p_coin, true), 0);
  return meilleur;
}

// The outline points after corner p_de of C, forward up to corner p_a, appended to p_poly;
// the walk wraps over the closing point, which stands for the first.
void ajouterContourEntreCoins(const t_rechercheReference& r, const t_vect2& p_de, const t_vect2& p_a,
                              t_polygone_2d& p_poly) {
  const t_polygone_2d& R = *r.contourZone.Get_polygone_projete();
  const int32_t L = R.Count() - 1;  // outline points without the closing one
  if (L < 2) return;
  // The modulo folds the closing index L onto 0, so both corners are counted on the same cycle of
  // L points.
  const int32_t i0 = indiceContourDuCoin(r, p_de) % L, i1 = indiceContourDuCoin(r, p_a) % L;
  // With L = 40, a walk from 35 to 5 takes (5 - 35 + 40) % 40 = 10 steps: 36 to 40, then 1 to 5.
  // Index 40 is the closing point and stands for 0.
  int32_t pas = (i1 - i0 + L) % L;
  // The same corner at both ends means a full turn, not an empty walk.
  if (pas == 0) pas = L;
  // Starting at 1 leaves out corner p_de itself, which the caller has already put in the polyline.
  for (int32_t j = 1; j <= pas; ++j) {
    int32_t i = i0 + j;
    if (i > L) i -= L;
    p_poly.Ajouter(R.get_element(i));
  }
}

// The grain reference of patch blocks, at the start corner or near the offset centre.
void poserReferenceDroitFil(t_rechercheReference& r) {
  t_arbre_zones& z = r.z;
  // Other kinds reset both values, so that the grain reference of an earlier patch block doesn't
  // stay in the zone.
  if (!r.bloc) {
    z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = 0;
    z.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = {0, 0};
  } else {
    const T_BlocScriptDecoupe& b = r.b;
    const t_polygone_2d& R = *r.contourZone.Get_polygone_projete();
    // Without a valid start corner the index is -1 and the point is the start point.
    int32_t idx = r.iCoinDepart >= 0 && r.iCoinDepart < r.m() ? indiceContourDuCoin(r, r.coin(r.iCoinDepart)) : -1;
    t_vect2 pt = idx >= 0 && idx < R.Count() ? R.get_element(idx) : r.depart;
    // An offset on either axis overrides the start corner: the reference becomes the outline point
    // nearest the reference point plus the offset. ref.f_point must therefore already be set.
    if (std::fabs(b.f_CenterVerticalOffset) > 1e-6f || std::fabs(b.f_CenterHorizontalOffset) > 1e-6f) {
      idx = std::max(R.Rechercher_indice_point_le_plus_proche(
                         sr::Add(r.ref.f_point, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset}), true),
                     0);
      pt = R.Count() > 0 ? R.get_element(idx) : r.depart;
    }
    z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = idx;
    z.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = pt;
  }
  // The second pair of fields mirrors the first for every kind, so both are overwritten at each
  // search.
  z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2 =
      z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose;
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 =
      z.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose;
}

// The direction, toward the centre on a first search, and the closing.
void fermerReference(t_rechercheReference& r) {
  t_reference_decoupe& ref = r.ref;
  T_BlocScriptDecoupe& b = r.b;
  // Despite its name, f_oldReferenceDirection receives the start point. It is stored once per
  // block, at the first run, and garderCoinPremierPassage compares later runs with it.
  if (!ref.f_initialisee && !b.f_oldReferenceDefined) {
    b.f_oldReferenceDirection = r.depart;
    b.f_oldReferenceDefined = true;
  }
  // For fingers the line is taken from the start moved by the centre offset, which tilts the
  // direction without moving ref.f_point.
  t_vect2 s = r.depart;
  if (r.doigts) s = sr::Add(s, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
  const t_vect2 ds = sr::Sub(r.second, s);
  // A quarter turn of the line from start to second point. For a line (2, 0) v is (0, 2); if the
  // wanted side is (1, -3) the dot product is -6, so v is flipped and the direction becomes (0,
  // -1).
  t_vect2 v{-ds[1], ds[0]};
  // Once a reference exists its earlier direction decides the side, so successive seams keep
  // advancing the same way. The centre counts only on the first search.
  const t_vect2 vers = ref.f_initialisee ? ref.f_direction : sr::Sub(r.centre, r.depart);
  if (sr::Dot(v, vers) < 0) v = sr::Mul(v, -1);
  ref.f_direction = sr::Unit(v);
  // Set after the tests above, which still need to know whether this was a first search. The block
  // is kept by pointer, so it must outlive the reference; the next search reads its cut kind to
  // see whether the kind has changed.
  ref.f_initialisee = true;
  ref.f_nouveauBloc = false;
  ref.f_blocScriptCorresp = &b;
  poserReferenceDroitFil(r);
}

// Custom blocks start at the block's two corners.
void chercherReferencePersonnalisee(t_rechercheReference& r) {
  // The order matters: the last seam is not consulted on a first search, and a later search
  // without any seam also falls back on the block's corners.
  if (r.premiereRecherche() || !suivreDerniereCouture(r)) {
    T_BlocScriptDecoupe& b = r.b;
    const t_polygone_2d& K = *r.contourZone.Get_coins_projete();
    const int32_t k = K.Count();
    // k counts the closing point, so the last corner is k - 2. With k = 5 and a first index of 7,
    // the result is 0 when the second index is not 0, else 3, which keeps the two corners apart.
    // The corrected indices are written back into the block.
    if (b.f_indiceCoinDepart1 >= k - 1) b.f_indiceCoinDepart1 = b.f_indiceCoinDepart2 != 0 ? 0 : k - 2;
    if (b.f_indiceCoinDepart2 >= k - 1) b.f_indiceCoinDepart2 = b.f_indiceCoinDepart1 == 0 ? k - 2 : 0;
    r.depart = CoinRef(K, b.f_indiceCoinDepart1);
    r.second = CoinRef(K, b.f_indiceCoinDepart2);
  }
}

// The edge cross-cut seams fan along (direction 12 and up), lengthened so that the fan
// covers the zone.
std::unique_ptr<t_polygone_2d> bordEventailCrossCut(t_rechercheReference& r, int32_t d,
                                                    const t_polygone_3d* fibre3d, const t_vect2& A,
                                                    const t_vect2& B) {
  auto fan = std::make_unique<t_polygone_2d>();
  const t_polygone_3d* bord = fibre3d;
  // The string-sail curve comes first, then the skeleton edge that d names, and the plain line
  // from A to B when neither has two points. bord only points at data owned elsewhere.
  if (!bord) {
    if (t_skeleton* sk = r.z.SkeletonDeLaZone()) {
      t_Contour& c = sk->contour();
      bord = d == 12 ? &c.Polygone_chute() : d == 13 ? &c.Polygone_guindant()
           : d == 14 ? &c.Polygone_bordure() : &c.Polygone_corne();
    }
  }
  if (bord && bord->Count() > 1) {
    for (const t_vect3& p : bord->Items()) fan->Ajouter(r.contourZone.Projeter_Point3d_Sur_PlanRef(p));
  } else {
    fan->Ajouter(A);
    fan->Ajouter(B);
  }
  if (fan->Count() > 1) {
    const int32_t k = fan->Count();
    // Each end moves 5 units outward along its own end segment: (0,0)-(10,0) becomes
    // (-5,0)-(15,0). With only two points the second move reads the shifted start, but the
    // direction is unchanged. Coinciding points give a zero unit vector and no lengthening.
    fan->set_element(0, sr::Add(fan->get_element(0), sr::Mul(sr::Unit(sr::Sub(fan->get_element(0), fan->get_element(1))), 5)));
    fan->set_element(k - 1, sr::Add(fan->get_element(k - 1),
                                sr::Mul(sr::Unit(sr::Sub(fan->get_element(k - 1), fan->get_element(k - 2))), 5)));
  }
  return fan;
}

// Cross-cut blocks start on the block's direction line, at the corner nearest its
// start. False when the block has no direction: no reference, so nothing is laid.
bool chercherReferenceCrossCut(t_rechercheReference& r) {
  if (!r.premiereRecherche() && suivreDerniereCouture(r)) return true;
  int32_t d = r.b.f_indiceDirectionCrossCut;
  if (d < 0 || d > 16) {
    // The old polyline is emptied so that it can't pass for a reference of this block. The caller
    // returns before fermerReference, so the reference's flags stay as they were.
    r.ref.f_polygone->vider();
    return false;
  }
  t_couture* fibre = d == 16 && r.z.NbCourbeStringSail() > 0 ? r.z.get_courbeStringSail(0) : nullptr;
  const t_polygone_3d* fibre3d = fibre && fibre->polygone3d().Count() > 1 ? &fibre->polygone3d() : nullptr;
  // Direction 16 needs a string-sail curve with at least two points, else it falls back to 12.
  // From here on, d == 16 guarantees that fibre3d is not null.
  if (d == 16 && !fibre3d) d = 12;
  t_vect3 A3{}, B3{};
  if (d == 16) {
    A3 = fibre3d->premier();
    B3 = fibre3d->dernier();
  } else if (t_skeleton* sk = r.z.SkeletonDeLaZone()) {
    TriangleCrossCutRef(sk->GetTriangle(), d, A3, B3);
  }
  const t_vect2 A = r.contourZone.Projeter_Point3d_Sur_PlanRef(A3), B = r.contourZone.Projeter_Point3d_Sur_PlanRef(B3);
  const t_vect2 u = sr::Sub(B, A);
  const float uu = sr::Dot(u, u);
  float meilleur = 1e8f;
  r.depart = A;
  // When A and B coincide, for instance with no skeleton to give them, uu is 0: the loop is
  // skipped to avoid dividing by zero and the start stays at A.
  for (int32_t i = 0; i < r.C->Count() && uu > 0; ++i) {
    // Each corner is projected at right angles onto the line AB. With A (0,0), B (10,0) and a
    // corner (3,4), the factor is 30 / 100 = 0.3 and X is (3,0).
    const t_vect2 X = sr::Add(A, sr::Mul(u, sr::Dot(sr::Sub(r.C->get_element(i), A), u) / uu));
    // This is the distance from A to X multiplied by the length of u, a constant factor, so the
    // smallest value marks the projection nearest A, on either side of it.
    const float mesure = std::fabs(sr::Dot(u, sr::Sub(X, A)));
    if (mesure < meilleur) meilleur = mesure, r.depart = X;
  }
  // The second point lies at right angles to the block's line, because fermerReference turns the
  // segment by a quarter again. For u = (10,0) the segment is (0,-10), and its normal is (10,0),
  // along u once more.
  r.second = sr::Add(r.depart, {u[1], -u[0]});
  if (d >= 12) r.ref.f_PolygoneFanProjete = bordEventailCrossCut(r, d, fibre3d, A, B);
  return true;
}

// The start corner on a first search: the one nearest the orientation's target bisector, among the
// corners on the orientation's side of the centre.
int32_t coinVersOrientation(const t_rechercheReference& r) {
  const OrientationTypeScript& o = r.o;
  const int32_t m = r.m();
  const t_vect2 c = r.centre;
  // The four diagonals: 45 degrees for top right, 135 for top left, 225 for bottom left and 315
  // for bottom right.
  const float cible = o.haut ? (o.droite ? sr::kPi / 4 : 3 * sr::kPi / 4) : (o.droite ? 7 * sr::kPi / 4 : 5 * sr::kPi / 4);
  std::vector<int32_t> candidats;
  for (int32_t i = 0; i < m; ++i) {
    const t_vect2 K = r.coin(i);
    if ((K[1] > c[1]) == o.haut && (K[0] > c[0]) == o.droite) candidats.push_back(i);
  }
  // If no corner satisfies both sides, one side is enough. If there is still no candidate, the
  // function returns corner 0.
  if (candidats.empty())
    for (int32_t i = 0; i < m; ++i) {
      const t_vect2 K = r.coin(i);
      if ((K[1] > c[1]) == o.haut || (K[0] > c[0]) == o.droite) candidats.push_back(i);
    }
  int32_t iDepart = 0;
  float meilleur = 0;
  bool trouve = false;
  for (int32_t i : candidats) {
    const t_vect2 K = r.coin(i), P = r.coin(i == 0 ? m - 1 : i - 1), Q = r.coin(i + 1 >= m ? 0 : i + 1);
    float score;
    if (r.C->Count() > 3) {
      const float aP = sr::Angle0_2Pi(sr::Sub(P, K)), aQ = sr::Angle0_2Pi(sr::Sub(Q, K));
      // The mean of the two edge angles points either into the corner or straight out of it,
      // depending on where the angles fall around 0. The probe below settles which.
      const float bis = (aP + aQ) / 2;
      float oppose = bis - sr::kPi;
      if (oppose < 0) oppose += 2 * sr::kPi;
      const float L = std::max(sr::Norm(sr::Sub(P, K)), sr::Norm(sr::Sub(Q, K)));
      // The probe steps from the corner against bis by a thousandth of the longer edge. If it
      // lands inside, bis points outward and is compared with the target; otherwise its opposite
      // is. At a square's top right corner the edges lie at 180 and 270 degrees, bis is 225, the
      // probe falls outside, and the opposite, 45, scores 0.
      const t_vect2 sonde = sr::Sub(K, sr::Mul({std::cos(bis), std::sin(bis)}, 0.001f * L));
      const bool dedans = (r.regleDixPoints ? *r.E : *r.C).est_interieur(sonde);
      score = dedans ? std::fabs(bis - cible) : std::fabs(oppose - cible);
      float ouverture = aQ - aP;
      if (ouverture < 0) ouverture += 2 * sr::kPi;
      // A corner within 0.0349 radian, about 2 degrees, of a straight line is hardly a corner. Its
      // huge score lets it win only when all candidates are that flat.
      if (std::fabs(ouverture - sr::kPi) < 0.0349f) score = 1e10f;
    } else {
      // With fewer than three corners there is no bisector, so the direction from the previous
      // corner to this one is compared instead.
      score = std::fabs(sr::Angle0_2Pi(sr::Sub(K, P)) - cible);
    }
    if (!trouve || score < meilleur) meilleur = score, iDepart = i, trouve = true;
  }
  return iDepart;
}

// The start corner, and the second corner where the last seam gives it (else -1).
int32_t choisirCoinDepart(const t_rechercheReference& r, bool aDerniere, const t_vect2& S, const t_vect2& T,
                          int32_t& pv_iSecond) {
  const t_reference_decoupe& ref = r.ref;
  int32_t iDepart = 0;
  pv_iSecond = -1;
  // Fans already under way keep turning about the same place. Kinds 0 to 3 and 8 to 11 take the
  // last seam's end nearer the old start as start and the other end as second point; the other
  // fans look for the corner nearest the old start and leave the second open.
  if (r.o.eventail && ref.f_initialisee && !ref.f_nouveauBloc && aDerniere) {
    if (r.type <= 3 || (r.type >= 8 && r.type <= 11)) {
      const bool sPlusProche = sr::Dist2(S, ref.f_point) <= sr::Dist2(T, ref.f_point);
      iDepart = PlusProcheRef(*r.C, sPlusProche ? S : T);
      pv_iSecond = PlusProcheRef(*r.C, sPlusProche ? T : S);
    } else {
      iDepart = PlusProcheRef(*r.C, ref.f_point);
    }
  } else {
    // A new block counts as a continuation when the previous block had the same cut kind. It then
    // follows the last seam instead of searching by orientation.
    const bool compatible = !ref.f_nouveauBloc ||
                            (ref.f_initialisee && ref.f_blocScriptCorresp &&
                             ref.f_blocScriptCorresp->f_typeDecoupe == r.b.f_typeDecoupe);
    if (r.n == 0 || !aDerniere || (ref.f_nouveauBloc && !compatible)) {
      iDepart = coinVersOrientation(r);
    } else if (r.doigts) {
      iDepart = PlusProcheRef(*r.C, ref.f_point);
    } else {
      const t_vect2 sens = ref.f_polygone->Count() > 1
                               ? sr::Sub(ref.f_polygone->dernier(), ref.f_polygone->premier())
                               : t_vect2{0, 0};
      // If the last seam was drawn against the old polyline its ends are swapped, so the start
      // stays on the same side. For a polyline along (1,0), S = (5,0) and T = (0,0), the product
      // is -1 and the start is taken near T. A missing polyline gives 0 and no swap.
      const bool contre = sr::Dot(sr::Unit(sr::Sub(T, S)), sens) < 0;
      iDepart = PlusProcheRef(*r.C, contre ? T : S);
      pv_iSecond = PlusProcheRef(*r.C, contre ? S : T);
    }
  }
  const int32_t m = r.m();
  // The nearest-point search may return the closing point, index m, which stands for corner 0.
  if (m > 0 && iDepart >= m) iDepart = 0;
  return iDepart;
}

// A new run keeps the first run's start corner, or the neighbour nearest its direction.
int32_t garderCoinPremierPassage(const t_rechercheReference& r, int32_t iDepart) {
  const int32_t m = r.m();
  if (r.ref.f_initialisee || !r.b.f_oldReferenceDefined || m <= 0) return iDepart;
  // The stored value is a start point, so the angles here are those between two positions seen
  // from the plane origin.
  const t_vect2 ancien = r.b.f_oldReferenceDirection;
  float angle = AngleEntreRef(r.coin(iDepart), ancien);
  if (angle > sr::kPi / 2) {
    const int32_t base = iDepart;
    // Beyond 90 degrees both neighbours are tried, wrapping at the ends, and the smallest angle
    // wins. From an old start (0,5), corner (0,-5) is at 180 degrees, so a neighbour at (5,0), at
    // 90, replaces it. If neither is closer the corner stays.
    for (int32_t j : {base + 1 >= m ? 0 : base + 1, base == 0 ? m - 1 : base - 1}) {
      const float a = AngleEntreRef(r.coin(j), ancien);
      if (a < angle) angle = a, iDepart = j;
    }
  }
  return iDepart;
}

// Fingers start mid-edge when the finger is wider than the edge at the start corner.
void placerDepartDoigts(t_rechercheReference& r, const t_vect2& coinDepart, int32_t iPrec, int32_t iSuiv) {
  if (!r.doigts || r.modeContour || r.m() <= 0) return;
  const float W = LargeurDoigtsRef(r.z, r.b, coinDepart, r.coin(iPrec));
  // Lengths are taken between points on the sail surface, since the finger width is a measure on
  // the sail and the flat plane would distort the comparison.
  const t_vect3 d3 = Script_PointSurSurface(r.z, coinDepart);
  // The edge toward the previous corner has priority. With a width of 2 and an edge of 1.5 the
  // start moves to the middle of that edge; the next edge is tested only if the first is wide
  // enough.
  if (W > sr::Dist3(d3, Script_PointSurSurface(r.z, r.coin(iPrec))))
    r.depart = sr::Mul(sr::Add(coinDepart, r.coin(iPrec)), 0.5f);
  else if (W > sr::Dist3(d3, Script_PointSurSurface(r.z, r.coin(iSuiv))))
    r.depart = sr::Mul(sr::Add(coinDepart, r.coin(iSuiv)), 0.5f);
}

// No corner given: the point one panel width along either edge from the start
// corner, on the side the direction or the orientation asks.
t_vect2 secondPointAuLarge(const t_rechercheReference& r, int32_t iDepart, const t_vect2& coinDepart,
                           int32_t iPrec, int32_t iSuiv) {
  const t_reference_decoupe& ref = r.ref;
  const T_BlocScriptDecoupe& b = r.b;
  t_vect2 P = r.coin(iPrec), Q = r.coin(iSuiv);
  // A negative width means no distance applies, and the neighbouring corners themselves remain the
  // two choices.
  float W = -1;
  if (r.doigts) {
    // Reads ref.f_point, which poserPolyligneEtSecondPoint sets beforehand and which may already
    // be a mid-edge point.
    W = LargeurDoigtsRef(r.z, r.b, ref.f_point, r.coin(iPrec));
  } else if (r.type <= 3) {
    if (b.f_typeSeparationZone == 1) {
      W = b.f_largeurPanneau;
    } else {
      float dmax = 0;
      for (int32_t i = 0; i < r.C->Count(); ++i) dmax = std::max(dmax, sr::Norm(sr::Sub(r.C->get_element(i), r.depart)));
      // Without a block width, a fifth of the distance to the farthest corner is used: 10 gives 2.
      W = dmax / 5;
    }
  }
  if (W >= 0 && r.m() > 0) {
    const t_vect3 d3 = Script_PointSurSurface(r.z, coinDepart);
    P = zone_contours_panneaux::PointADistanceSurSurface(r.z, *r.C, iDepart, false, d3, W, r.modeContour);
    Q = zone_contours_panneaux::PointADistanceSurSurface(r.z, *r.C, iDepart, true, d3, W, r.modeContour);
  }
  const t_vect2 eP = sr::Sub(P, r.depart), eQ = sr::Sub(Q, r.depart);
  // Both normals are first turned to the side of the earlier direction, so only the tilt of each
  // line counts. The point whose line is closest to parallel with the previous one wins.
  if (ref.f_initialisee) {
    auto normale = [&](const t_vect2& e) {
      t_vect2 v = sr::Unit({-e[1], e[0]});
      return sr::Dot(v, ref.f_direction) < 0 ? sr::Mul(v, -1) : v;
    };
    return sr::Dot(normale(eP), ref.f_direction) > sr::Dot(normale(eQ), ref.f_direction) ? P : Q;
  }
  // For eP = (1,0) and eQ = (0,1) the angle is +90 degrees: an inverted kind takes P, the others
  // Q. A zero angle gives Q in both cases.
  const float a = sr::AngleSigne(eP, eQ);
  return (r.o.inverse && a > 0) || (!r.o.inverse && a < 0) ? P : Q;
}

// Kinds 8 to 11 with a centre offset, on a first search: slide the second point along the
// straight run of the outline it stands on, by that offset.
void glisserSecondPoint(t_rechercheReference& r) {
  const T_BlocScriptDecoupe& b = r.b;
  const int32_t m = r.m();
  t_vect2 p = sr::Unit(sr::Sub(r.second, r.ref.f_point));
  // The offset is chosen by the line's dominant axis, vertical when the line rises more than it
  // runs. Its sign sets which way to slide, and a zero offset makes p null, so the loop stops at
  // once.
  p = sr::Mul(p, std::fabs(p[0]) < std::fabs(p[1]) ? b.f_CenterVerticalOffset : b.f_CenterHorizontalOffset);
  int32_t j = PlusProcheRef(*r.C, r.second);
  if (j >= m) j = 0;
  // Sliding goes on only while the point is almost straight, below 0.0872665 radian or about 5
  // degrees, and so ends at the first real corner. The counter allows at most one turn of the
  // corners.
  for (int32_t garde = 0; garde < m && std::fabs(r.C->AngleAuPoint(j, true, true)) < 0.0872665f; ++garde) {
    const int32_t jn = j + 1 >= m ? 0 : j + 1, jp = j == 0 ? m - 1 : j - 1;
    const float an = sr::Dot(sr::Sub(r.coin(jn), r.coin(j)), p), ap = sr::Dot(sr::Sub(r.coin(jp), r.coin(j)), p);
    // Neither neighbour lies further along the offset, so the point is already at the end of the
    // run.
    if (an <= 0 && ap <= 0) break;
    j = an >= ap ? jn : jp;
    r.second = r.coin(j);
  }
  // Element 1 is the second point appended just before this call; it must follow any move of
  // r.second.
  if (r.ref.f_polygone->Count() > 1) r.ref.f_polygone->set_element(1, r.second);
}

// The reference polyline from the start point and its second point.
void poserPolyligneEtSecondPoint(t_rechercheReference& r, int32_t iDepart, int32_t iSecond, const t_vect2& coinDepart,
                                 int32_t iPrec, int32_t iSuiv, bool aDerniere, const t_vect2& S, const t_vect2& T) {
  t_reference_decoupe& ref = r.ref;
  const T_BlocScriptDecoupe& b = r.b;
  const int32_t m = r.m();
  // Must come first, as secondPointAuLarge and glisserSecondPoint both read the point from the
  // reference.
  ref.f_point = r.depart;
  // Patch blocks restart their polyline at the last corner for a new block, then get the outline
  // up to the first corner at the end of this function. One already under way keeps the polyline
  // it has.
  if (!r.bloc) {
    ref.f_polygone->vider();
    ref.f_polygone->Ajouter(r.depart);
  } else if (ref.f_nouveauBloc) {
    ref.f_polygone->vider();
    ref.f_polygone->Ajouter(r.coin(m - 1));
  }
  const bool autreBloc = ref.f_nouveauBloc && ref.f_blocScriptCorresp &&
                         ref.f_blocScriptCorresp->f_typeDecoupe != b.f_typeDecoupe;
  if (EstEtoileOuDoigtsRef(r.type) && r.n > 0 && aDerniere && !autreBloc) {
    const t_vect2 g = sr::Add(r.depart, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
    // The farther end of the last seam gives the line its length and direction. With the offset
    // start at (0,0), S = (0.1,0) and T = (6,2), T is taken.
    r.second = sr::Dist2(S, g) > sr::Dist2(T, g) ? S : T;
  } else if (iSecond >= 0) {
    r.second = r.coin(iSecond);
  } else {
    r.second = secondPointAuLarge(r, iDepart, coinDepart, iPrec, iSuiv);
  }
  if (!r.bloc) ref.f_polygone->Ajouter(r.second);
  if (r.type >= 8 && r.type <= 11 && !ref.f_initialisee &&
      (std::fabs(b.f_CenterVerticalOffset) > 1e-6f || std::fabs(b.f_CenterHorizontalOffset) > 1e-6f) && m > 0)
    glisserSecondPoint(r);
  // Patch blocks follow the outline along the last side of the corners, from the last
  // corner to the first.
  if (r.bloc && ref.f_nouveauBloc && m >= 2) ajouterContourEntreCoins(r, r.coin(m - 1), r.coin(0), *ref.f_polygone);
}

}  // namespace

// Sets up the shared state, then branches: custom and cross-cut blocks find their own two points,
// while the others choose a start corner, place the start and then the second point. Each
// successful path ends in fermerReference, which fixes the direction and marks the reference as
// initialised.
void zone_coutures::Script_RechercherReference(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                               T_BlocScriptDecoupe& p_BlocScript) {
  const int32_t type = int32_t(p_BlocScript.f_typeDecoupe);
  t_rechercheReference r{p_zone,
                         p_reference,
                         p_BlocScript,
                         type,
                         /*etoile=*/type >= 12 && type <= 15,
                         /*bloc=*/type >= 16 && type <= 19,
                         /*doigts=*/type >= 24 && type <= 27,
                         p_zone.NbCoutures(),
                         *p_zone.contour()};
  delimiterPanneauxPourPose(r);
  preparerPolygonesTravail(r);
  // An unknown kind is reported and leaves the reference as it was, although the zone's panel
  // delimitation settings have already been written.
  if (!OrientationDuTypeScript(type, r.o)) {
    HoteLogiciel().Informer("Cas non géré");
    return;
  }

  if (type == TD_Custom) {
    chercherReferencePersonnalisee(r);
    poserPolyligneRef(r);
    fermerReference(r);
    return;
  }
  if (type == TD_CrossCut || type == TD_AdvancedCrossCut) {
    if (!chercherReferenceCrossCut(r)) return;
    poserPolyligneRef(r);
    fermerReference(r);
    return;
  }

  t_vect2 S{}, T{};
  const bool aDerniere = derniereCoutureRef(r, S, T);
  int32_t iSecond = -1;
  const int32_t iDepart = garderCoinPremierPassage(r, choisirCoinDepart(r, aDerniere, S, T, iSecond));
  // Kept apart from r.depart, which placerDepartDoigts may move to mid-edge, because the distances
  // along the two edges are still measured from the corner.
  const t_vect2 coinDepart = r.coin(iDepart);
  r.iCoinDepart = iDepart;
  r.depart = coinDepart;

  // The centre of reference.
  p_BlocScript.f_CentreReference = Script_PointSurSurface(p_zone, r.depart);

  const int32_t m = r.m();
  const int32_t iPrec = iDepart == 0 ? std::max(m - 1, 0) : iDepart - 1;
  const int32_t iSuiv = iDepart + 1 >= m ? 0 : iDepart + 1;
  placerDepartDoigts(r, coinDepart, iPrec, iSuiv);
  poserPolyligneEtSecondPoint(r, iDepart, iSecond, coinDepart, iPrec, iSuiv, aDerniere, S, T);
  r.depart = p_reference.f_point;
  fermerReference(r);
}

// Only separation type 1, by width, needs a measure; the other types answer yes at once and leave
// pv_tailleDernierPanneau_calculee alone. Here the panel after the last seam is measured and
// compared with the block's target width for that rank.
bool zone_coutures::Script_RechercheCoutureNecessaire(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                                      T_BlocScriptDecoupe& p_BlocScript,
                                                      int32_t p_NbCouturesPoseesDansBloc,
                                                      bool& pv_tailleDernierPanneau_calculee) {
  if (p_BlocScript.f_typeSeparationZone != 1) return true;
  const int32_t n = p_zone.NbCoutures();
  if (!p_zone.f_donneesPanneaux.f_liste_infosPanneaux)
    p_zone.f_donneesPanneaux.f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  // n seams make n + 1 panels, so the list must reach index n before that panel's settings can be
  // filled.
  while (p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count() <= n)
    p_zone.f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
  InitialiserInfoPanneauSelonBlocScript(*p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(n),
                                        p_BlocScript, n - 1, p_zone);
  const float t = p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
  float w = t;
  try {
    w = Script_LargeurPanneau(p_zone, n, &p_reference);
  } catch (const std::exception&) {
    w = 0;
  }
  // A flattening that failed measures nothing: compare with the target itself.
  if (!(w > 0)) {
    w = t;
    HoteLogiciel().Informer("Panel calc. error. (-11.SPCSRS) - " + p_zone.f_identificateurZone + " / " +
                            zone_identification::identificateurZoneGlobal(p_zone));
  }
  pv_tailleDernierPanneau_calculee = true;
  // Strictly wider: with a target of 1.2, a panel of 1.5 needs another seam and one of exactly 1.2
  // doesn't.
  return w > t;
}

void zone_coutures::Script_InitialiserCorrection(const T_BlocScriptDecoupe&, t_correction_decoupe&,
                                                 t_correction_decoupe&, t_correction_decoupe&, int32_t) {}

void Script_ReglagesBlocTelsQuels(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript) {
  p_info.f_positionDroitFil = p_BlocScript.f_positionDroitFil;
  p_info.f_directionDroitFil = p_BlocScript.f_directionDroitFil;
  p_info.f_offsetAngleDroitFil = p_BlocScript.f_offsetAngleDroitFil;
  p_info.f_GroupeTissu = p_BlocScript.f_groupeTissuScript;
  p_info.f_GroupeTissuFromScript = true;
  p_info.Set_NotInTovrelScript();
  // The panel keeps a pointer, not a copy, so the block must live as long as the panel's settings
  // are in use.
  p_info.f_scriptSource = &p_BlocScript;
}

// The flip is built in steps that must stay in order: cleared, set by the one-in-two rule, then
// inverted by the block's general flip. The grain position comes last, as it may need the seam's
// geometry.
void InitialiserInfoPanneauSelonBlocScript(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript,
                                           int32_t p_indiceCouture, t_arbre_zones& p_zone) {
  const T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t type = int32_t(b.f_typeDecoupe);
  p_info.f_FlipPanel = false;
  p_info.f_positionDroitFil = b.f_positionDroitFil;
  p_info.f_directionDroitFil = b.f_directionDroitFil;
  p_info.f_offsetAngleDroitFil = b.f_offsetAngleDroitFil;
  p_info.f_GroupeTissu = b.f_groupeTissuScript;
  // Seam 0 opens panel 1, so the one-in-two rule flips panels 1, 3, 5 and so on. Panel 0 comes
  // with index -1 and is not flipped by it.
  const bool pair = p_indiceCouture >= 0 && p_indiceCouture % 2 == 0;
  if (type >= 16 && type <= 19) {
    if (p_indiceCouture < 0) {
      // In patch blocks panel 0 may have its own cloth group; an empty secondary group leaves the
      // main one.
      if (!b.f_groupeTissuScriptSecondaire.empty()) p_info.f_GroupeTissu = b.f_groupeTissuScriptSecondaire;
    } else if (b.f_flip1Sur2 && pair) {
      p_info.f_FlipPanel = true;
    }
  } else if (type >= 8 && type <= 11 && b.f_flip1Sur2 && pair) {
    p_info.f_FlipPanel = true;
  }
  p_info.f_GroupeTissuFromScript = true;
  if (b.f_typeDecoupe == TD_TovrelDkCrossCut) {
    p_info.f_InTovrelXCutScript = true;
    p_info.f_FilmWidth = b.f_FilmWidth;
    p_info.f_FilmOverlapWidth = b.f_FilmOverlapWidth;
    p_info.f_NumberOfFilmPanelsPerSection = b.f_NumberOfFilmPanelsPerSection;
    p_info.f_SectionOutlineMargin = b.f_SectionOutlineMargin;
  } else {
    p_info.Set_NotInTovrelScript();
  }
  p_info.f_scriptSource = &p_BlocScript;
  p_info.f_QtyPanel = b.f_QtyDecoupe;
  p_info.f_ThreadPatch = b.f_ThreadPatches;
  // Inverts the result instead of forcing it: a panel already flipped by the one-in-two rule ends
  // up not flipped.
  if (b.f_flipPanels) p_info.f_FlipPanel = !p_info.f_FlipPanel;
  p_info.f_RotatePanel = b.f_RotatePanels;
  if (b.f_positionDroitFil != PDF_DEBUT_PUIS_FIN) return;

  // The grain goes to the start or the end depending on how much of the zone lies on the
  // seam's side.
  p_info.f_positionDroitFil = PDF_DEBUT;
  if (p_indiceCouture < 0 || p_indiceCouture >= p_zone.NbCoutures()) return;
  t_couture* s = p_zone.get_couture(p_indiceCouture);
  t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  if (!s || R.Count() < 4) return;
  // Worked on as a copy, since trimming and reversing would otherwise alter the seam's own
  // projection.
  auto seam = t_liste_vect2::copie<t_polygone_2d>(s->polygone2d_projection());
  int32_t ip1 = 0, ip2 = 0;
  seam->LimiterAuContour(R, ip1, ip2, true, false, false, true);
  if (seam->Count() < 2) return;
  const int32_t nR = R.Count() - 1;  // closed
  auto partie = [&](int32_t de, int32_t a) {
    auto p = std::make_unique<t_polygone_2d>();
    auto ajouter = [&](const t_vect2& v) {
      // Points closer than 1e-5 to the previous one are dropped, which avoids zero-length sides
      // where the seam meets an outline vertex.
      if (p->Count() == 0 || sr::Dist2(p->dernier(), v) > 1e-10f) p->Ajouter(v);
    };
    ajouter(seam->dernier());
    // Walks the outline forward from de to a; the count k bounds it to one turn. The part starts
    // and ends with the seam's last point, so it is closed.
    for (int32_t k = 0, i = de; k <= nR && i != a; ++k, i = (i + 1) % nR) ajouter(R.get_element(i));
    ajouter(R.get_element(a));
    for (int32_t i = 0; i < seam->Count(); ++i) ajouter(seam->get_element(i));
    return p;
  };
  // The seam starts on segment ip1 and ends on segment ip2.
  auto p1 = partie((ip2 + 1) % nR, ip1);
  // partie reads the seam by reference, so reversing it makes the second part leave from the
  // seam's other end.
  seam->inverser();
  auto p2 = partie((ip1 + 1) % nR, ip2);
  seam->inverser();
  const bool droitePanneau0 = s->polygone2d_projection().est_a_droite(
      zone_contours_panneaux::get_contour_interne(p_zone, 0).GetCentreInterieur());
  // The part on the same side of the seam as panel 0 is kept, so its share of the area tells how
  // far the cutting has gone from the first panel.
  t_polygone_2d* choisie = s->polygone2d_projection().est_a_droite(p1->GetCentreInterieur()) == droitePanneau0 ? p1.get()
                                                                                                              : p2.get();
  const float aire = R.GetSurface();
  const float r = aire > 1e-5f ? choisie->GetSurface() / aire : 0.0f;
  // With a switch of 0.5, a share of 0.3 puts the grain at the start and 0.7 at the end; equality
  // gives the end. A zone of almost no area counts as a share of 0.
  p_info.f_positionDroitFil = b.f_switchDroitFil > r ? PDF_DEBUT : PDF_FIN;
}

void Script_InfoPanneauSelonBloc(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript, int32_t p_panneau,
                                 int32_t p_indiceCouture) {
  if (p_panneau < 0) return;
  if (!p_zone.f_donneesPanneaux.f_liste_infosPanneaux)
    p_zone.f_donneesPanneaux.f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  // Missing entries are added with default settings. With 2 entries and panel 4 asked, three are
  // added and only the last is filled here.
  while (p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count() <= p_panneau)
    p_zone.f_donneesPanneaux.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
  InitialiserInfoPanneauSelonBlocScript(*p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p_panneau),
                                        p_BlocScript, p_indiceCouture, p_zone);
}

float Script_LargeurPanneauOuSecours(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference,
                                     float p_secours, const char* p_code) {
  float largeur = 0;
  try {
    largeur = Script_LargeurPanneau(p_zone, p_panneau, p_reference);
  } catch (const std::exception&) {
    largeur = 0;
  }
  // A throw and a measure of zero are handled alike, and the comparison also rejects NaN.
  if (largeur > 0) return largeur;
  if (p_code)
    HoteLogiciel().Informer(std::string("Panel calc. error. (") + p_code + ") - " + p_zone.f_identificateurZone +
                            " / " + zone_identification::identificateurZoneGlobal(p_zone));
  return p_secours;
}

void Script_LargeurParNombreRestant(t_arbre_zones& p_zone, t_reference_decoupe& p_reference,
                                    const T_BlocScriptDecoupe& p_BlocScript, int32_t n, const char* p_code,
                                    float& pv_w, int32_t& pv_r, int32_t& pv_passes) {
  pv_w = 1000;
  pv_r = p_BlocScript.f_nombrePanneauDansZone - n;
  if (pv_r <= 1) return;
  const float W =
      Script_LargeurPanneauOuSecours(p_zone, p_zone.NbCoutures(), &p_reference, p_BlocScript.f_largeurPanneau, p_code);
  // The widths form a geometric series that adds up to W. With W = 7, a factor of 2 and 3 panels
  // left, the first is 7 * (1 - 2) / (1 - 8) = 1, followed by 2 and 4.
  pv_w = script_recherche::PremierePart(W, p_BlocScript.f_panelWidthEvolution, pv_r);
  pv_passes = 2;
}

void Script_AppliquerReglagesCouture(t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript) {
  p_couture.f_couleurMaillage = p_BlocScript.f_CouleurMaillageCouture;
  p_couture.f_recouADroite = p_BlocScript.f_recouADroite;
  p_couture.f_recou2Cotes = p_BlocScript.f_recou2Cotes;
  p_couture.f_traceRecous = p_BlocScript.f_traceRecous;
  p_couture.SetLinearMass(p_BlocScript.f_SeamsLinearMassKGpM);
}

t_couture* Script_AjouterCoutureEssai(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                      std::unique_ptr<t_couture> p_couture) {
  // The raw pointer is taken before the move empties p_couture. It must not be null, as the
  // settings are applied through it at once.
  t_couture* essai = p_couture.get();
  Script_AppliquerReglagesCouture(*essai, p_BlocScript);
  p_zone.ajouter_couture(std::move(p_couture));
  const int32_t N = p_zone.NbCoutures();
  // N already counts the trial seam, which has index N - 1 and separates panels N - 1 and N. Each
  // panel is given the seam that opens it; for the first seam, panel 0 gets index -1.
  Script_InfoPanneauSelonBloc(p_zone, p_BlocScript, N - 1, N - 2);
  Script_InfoPanneauSelonBloc(p_zone, p_BlocScript, N, N - 1);
  // Comes after the seam is in the zone and both panels have their settings, so what is recomputed
  // later uses the new state.
  Script_InvaliderEssai(p_zone, *essai);
  return essai;
}
