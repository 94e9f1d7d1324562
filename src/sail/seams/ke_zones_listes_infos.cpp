// Summary records of the battens, reefs, stripes, tell-tales and slides of a zone, in the
// order they meet the outline, for the production report and the element tables.

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"

namespace {

// Sort key of an element with no end on the leech, head or foot. It must stay above every real
// outline length, since the selection takes only smaller keys as positions.
constexpr float kCleAbsente = 100000000.0f;
constexpr size_t kLongueurMaxTexteInfo = 255;
constexpr int32_t kPlanLattes = 1, kPlanHabillage = 7;

// The list numbers 0 to 4 are the same as the indices of the two arrays in CalculerListeInfosLatte
// and must change together with them. An unknown number accepts no kind.
bool infosKindDansListe(int32_t p_liste, t_TypeCouture p_type) {
  switch (p_liste) {
    case 0:
      return p_type == H_Batten || p_type == H_FullBatten;
    case 1:
      return p_type == H_Ris;
    case 2:
      return p_type == H_BandeVisu;
    case 3:
      return p_type == H_Penon;
    case 4:
      return p_type == H_Slide;
    default:
      return false;
  }
}

// Only the battens plan (battens, slides, reefs) and the finishing plan (reefs, stripes,
// tell-tales) fill lists.
bool infosPlanRemplitListe(int32_t p_typePlan, int32_t p_liste) {
  if (p_typePlan == kPlanLattes) return p_liste == 0 || p_liste == 4 || p_liste == 1;
  if (p_typePlan == kPlanHabillage) return p_liste == 1 || p_liste == 2 || p_liste == 3;
  return false;
}

// Where the two ends of a seam lie on the outline (corners 0 clew, 1 aft head point,
// 2 forward head point, 3 tack, 4 clew again).
struct t_extremitesInfo {
  // Index 0 is the seam's first end and 1 its last. av and ap are the corners before and after
  // that end, and the -1 defaults match no edge, so an unplaced end lies nowhere.
  float ldevav[2] = {0, 0}, ldev[2] = {0, 0};
  int32_t av[2] = {-1, -1}, ap[2] = {-1, -1};

  // The clew is numbered both 0 and 4 because the outline closes on it, so the leech and foot
  // tests accept either number.
  bool surChute(int j) const { return (av[j] == 0 || av[j] == 4) && ap[j] == 1; }
  bool surCorne(int j) const { return av[j] == 1 && ap[j] == 2; }
  bool surGuindant(int j) const { return av[j] == 2 && ap[j] == 3; }
  bool surBordure(int j) const { return av[j] == 3 && (ap[j] == 0 || ap[j] == 4); }
};

float infosAngleDegres(const t_vect3& p_a, const t_vect3& p_b) {
  return float(angle_vecteurs_3d(p_a, p_b) * 180.0 / std::numbers::pi);
}

t_vect3 infosMoins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

std::string infosTexteCoupe(const std::string& p_texte) {
  return p_texte.size() > kLongueurMaxTexteInfo ? p_texte.substr(0, kLongueurMaxTexteInfo) : p_texte;
}

}  // namespace

// The list is built on the first request and then served as long as its flag is set, so code that
// changes the seams must lower the flag to get fresh records. The zone owns the list, and a
// rebuild replaces it, which invalidates pointers obtained earlier. The four accessors below
// follow the same scheme with their own flag and list number.
t_liste_infosLatte* zone_coutures::ListeInfosLatte(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_ListeInfosLatte_ok) zone_coutures::CalculerListeInfosLatte(p_zone, 0);
  return p_zone.f_donneesCoutures.f_ListeInfosLatte.get();
}
t_liste_infosLatte* zone_coutures::ListeInfosRis(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_ListeInfosRis_ok) zone_coutures::CalculerListeInfosLatte(p_zone, 1);
  return p_zone.f_donneesCoutures.f_ListeInfosRis.get();
}
t_liste_infosLatte* zone_coutures::ListeInfosBandeVisu(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_ListeInfosBandeVisu_ok) zone_coutures::CalculerListeInfosLatte(p_zone, 2);
  return p_zone.f_donneesCoutures.f_ListeInfosBandeVisu.get();
}
t_liste_infosLatte* zone_coutures::ListeInfosPenons(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_ListeInfosPenons_ok) zone_coutures::CalculerListeInfosLatte(p_zone, 3);
  return p_zone.f_donneesCoutures.f_ListeInfosPenons.get();
}
t_liste_infosLatte* zone_coutures::ListeInfosSlides(t_arbre_zones& p_zone) {
  if (!p_zone.f_donneesCoutures.f_ListeInfosSlides_ok) zone_coutures::CalculerListeInfosLatte(p_zone, 4);
  return p_zone.f_donneesCoutures.f_ListeInfosSlides.get();
}

// Replaces one list in three stages: locate both ends of every seam, derive a sort key from them,
// then pick the seams by rising key and write a record for those of the wanted kind.
void zone_coutures::CalculerListeInfosLatte(t_arbre_zones& p_zone, int32_t p_type) {
  // Both arrays are indexed by p_type, so their entries must stay in the same order as each other.
  std::unique_ptr<t_liste_infosLatte>* emplacements[5] = {
      &p_zone.f_donneesCoutures.f_ListeInfosLatte, &p_zone.f_donneesCoutures.f_ListeInfosRis,
      &p_zone.f_donneesCoutures.f_ListeInfosBandeVisu, &p_zone.f_donneesCoutures.f_ListeInfosPenons,
      &p_zone.f_donneesCoutures.f_ListeInfosSlides};
  bool* drapeaux[5] = {&p_zone.f_donneesCoutures.f_ListeInfosLatte_ok, &p_zone.f_donneesCoutures.f_ListeInfosRis_ok,
                       &p_zone.f_donneesCoutures.f_ListeInfosBandeVisu_ok,
                       &p_zone.f_donneesCoutures.f_ListeInfosPenons_ok,
                       &p_zone.f_donneesCoutures.f_ListeInfosSlides_ok};
  // Must come before the arrays are indexed, as an outside number would read past their ends.
  if (p_type < 0 || p_type > 4) return;
  *emplacements[p_type] = std::make_unique<t_liste_infosLatte>();
  t_liste_infosLatte& liste = **emplacements[p_type];
  *drapeaux[p_type] = true;
  // The new list and its flag are already in place here, so a plan that fills no such list yields
  // an empty list, not null, and is not computed again on the next request.
  if (!p_zone.f_parent || !infosPlanRemplitListe(p_zone.f_parent->Type_Plan(), p_type)) return;

  t_surface_trimora* surface = p_zone.SurfaceDeLaZone();
  t_skeleton* skeleton = p_zone.SkeletonDeLaZone();
  const t_triangle T = skeleton ? skeleton->GetTriangle() : t_triangle{};

  const int32_t n = p_zone.NbCoutures();
  // Indexed like get_couture, with seams of every kind included, so that one index serves the
  // positions, the keys and the selection.
  std::vector<t_extremitesInfo> extremites(size_t(n > 0 ? n : 0));
  for (int32_t i = 0; i < n; ++i) {
    t_extremitesInfo& E = extremites[size_t(i)];
    couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(
        *p_zone.get_couture(i), E.ldevav[0], E.ldev[0], E.ldevav[1], E.ldev[1], E.av[0], E.av[1], E.ap[0], E.ap[1]);
  }

  // The developed length of the leech edge of the zone outline, to put head ends after it.
  float longueurCoin0Coin1 = 0;
  // With no outline or fewer than two corners the length stays 0, and head ends then sort from 0
  // like leech ends.
  if (t_contour_zone* ct = p_zone.contour();
      ct && ct->polygone() && ct->indices_coins() && ct->indices_coins()->Count() > 1)
    longueurCoin0Coin1 =
        ct->polygone()->longueur_dev_entre(ct->indices_coins()->get_valeur(0), ct->indices_coins()->get_valeur(1));

  // Keys follow the outline from foot to leech to head. With a leech of 10, a leech end at 9 gets
  // 9 and a head end at 3 gets 13. A foot end with ldevav 1 and ldev 5 gets -4 and comes before
  // both.
  std::vector<float> cles(size_t(n > 0 ? n : 0), kCleAbsente);
  for (int32_t i = 0; i < n; ++i) {
    const t_TypeCouture type = p_zone.get_couture(i)->TypeCouture();
    // Slides and tell-tales keep the absent key, so they come last, in index order.
    if (type == H_Slide || type == H_Penon) continue;
    const t_extremitesInfo& E = extremites[size_t(i)];
    float& cle = cles[size_t(i)];
    // The order of the tests matters when the two ends lie on different edges: leech beats head
    // and head beats foot. On the leech the last end is preferred, on the head and foot the first.
    // A seam that touches only the luff keeps the absent key.
    if (E.surChute(1))
      cle = E.ldevav[1];
    else if (E.surChute(0))
      cle = E.ldevav[0];
    else if (E.surCorne(0))
      cle = longueurCoin0Coin1 + E.ldevav[0];
    else if (E.surCorne(1))
      cle = longueurCoin0Coin1 + E.ldevav[1];
    else if (E.surBordure(0))
      cle = E.ldevav[0] - E.ldev[0];
    else if (E.surBordure(1))
      cle = E.ldevav[1] - E.ldev[1];
  }

  // A selection sort over all n seams. The comparison is strict, so of two equal keys the lower
  // index goes first.
  std::vector<bool> pris(size_t(n > 0 ? n : 0), false);
  for (int32_t etape = 0; etape < n; ++etape) {
    int32_t choisi = -1;
    for (int32_t i = 0; i < n; ++i)
      if (!pris[size_t(i)] && cles[size_t(i)] < kCleAbsente && (choisi < 0 || cles[size_t(i)] < cles[size_t(choisi)]))
        choisi = i;
    // Once no placed seam is left, the others follow by index. One is bound to be free, since
    // fewer than n have been taken, so choisi is valid after this loop.
    if (choisi < 0)
      for (int32_t i = 0; i < n && choisi < 0; ++i)
        if (!pris[size_t(i)]) choisi = i;
    pris[size_t(choisi)] = true;

    t_couture& c = *p_zone.get_couture(choisi);
    const t_TypeCouture type = c.TypeCouture();
    // The seam was marked as taken before this filter; otherwise an unwanted kind with the
    // smallest key would be chosen again at every step.
    if (!infosKindDansListe(p_type, type)) continue;
    const t_extremitesInfo& E = extremites[size_t(choisi)];

    t_infoLatte info;
    // -1 stands for an edge the element does not touch, and stays unless one of the two ends
    // overwrites it below.
    info.PosGuindant = info.PosChuteGlob = info.PosChuteDeb = info.PosChuteFin = -1;
    info.PosCorne = info.PosBordureOld = info.PosBordureDeb = info.PosBordureFin = -1;
    info.longueur = p_type == 4 ? 0.0f : couture_ops::LongueurLatteOrElemMesuree(c);
    info.longueur2 = p_type == 2 ? couture_ops::LongueurLatteOrElemMesuree2(c) : 0.0f;
    // Fields shared between kinds change meaning with p_type. The width is twice the radius for a
    // batten and the overlap for a stripe, else -1. f_NbPenons goes to NbOeillet for tell-tales
    // but to typeBV for stripes.
    info.largeur = p_type == 0 ? 2 * c.f_rayonLatte : p_type == 2 ? c.f_recouvrement : -1.0f;
    info.NbOeillet = p_type == 1 ? c.f_NbOeilletsRis : p_type == 3 ? c.f_NbPenons : 0;
    info.Offset = p_type == 1 ? c.f_OffsetOeilletRisVert : p_type == 3 ? c.f_espacementPenons : 0.0f;
    info.typeBV = p_type == 2 ? c.f_NbPenons : 0;
    info.isShortBatten = type == H_Batten;
    // No mechanical property is attached to a batten: its description stays empty.
    if (p_type == 4) info.infosAdditionnelles = infosTexteCoupe(c.f_CurveID);
    info.Couleur = c.f_couleurMaillage;
    // This is the seam's index in the zone, not its rank in the list: the first record may well
    // carry 7. It goes stale when seams are added or removed.
    info.indiceElem = choisi;

    // The last end is handled second, so when both ends lie on one edge the single-valued fields
    // keep the position of the last end, while the Deb and Fin fields keep both.
    for (int j = 0; j < 2; ++j) {
      if (E.surChute(j)) {
        (j == 0 ? info.PosChuteDeb : info.PosChuteFin) = E.ldevav[j];
        info.PosChuteGlob = E.ldevav[j];
      }
      // The luff position is counted back from the far corner: ldev 12 and ldevav 9 give 3.
      if (E.surGuindant(j)) info.PosGuindant = E.ldev[j] - E.ldevav[j];
      if (E.surCorne(j)) info.PosCorne = E.ldevav[j];
      if (E.surBordure(j)) {
        (j == 0 ? info.PosBordureDeb : info.PosBordureFin) = E.ldevav[j];
        info.PosBordureOld = E.ldevav[j];
      }
    }

    const t_polygone_3d& P = c.polygone3d();
    // The angles use the straight chord from first to last point, so any curvature between them is
    // ignored. With fewer than two points the chord is a null vector.
    const t_vect3 d = P.Count() > 1 ? infosMoins(P.dernier(), P.premier()) : t_vect3{0, 0, 0};
    info.AngleGuindant = infosAngleDegres(d, infosMoins(T.drisse, T.amure));
    info.AngleBordure = infosAngleDegres(d, infosMoins(T.ecoute, T.amure));
    info.AngleChute = infosAngleDegres(d, infosMoins(T.corne, T.ecoute));
    info.AngleCorne = infosAngleDegres(d, infosMoins(T.corne, T.drisse));

    if (p_type == 1 && surface && P.Count() > 0) {
      // Each end of the reef gets its own geodesic to the head point T.drisse, measured along the
      // surface and not as a straight line.
      for (const t_vect3& extremite : {P.premier(), P.dernier()}) {
        std::vector<ptr_triangleSurface> triangles;
        int32_t methode = 0;
        std::string debug;
        auto geo = surface->geodesic_M1(extremite, T.drisse, p_zone, triangles, 0.0002f, 100, methode, debug, false, 0,
                                        false, false, false);
        // Without a path of at least two points there is no length to record, so that distance is
        // left untouched.
        if (!geo || geo->Count() < 2) continue;
        // The nearer corner chooses the field, not the order of the ends, so a reef drawn from
        // either side gives the same record. At equal distances the end counts as the tack's.
        const bool versEcoute = norme_3d(infosMoins(extremite, T.ecoute)) < norme_3d(infosMoins(extremite, T.amure));
        (versEcoute ? info.DistGeoReefClewHeadFwd : info.DistGeoReefTackHeadFwd) = geo->longueur_dev();
      }
    }
    liste.set_InfoLatte(liste.Count(), info);
  }
}
