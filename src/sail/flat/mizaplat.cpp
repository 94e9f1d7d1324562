/*
 * Unfolds the strip between two neighbouring node rows of a 3D mesh into a flat panel outline,
 * triangle by triangle, then completes that outline and places it in the sail's frame. Developpe
 * walks the zones and hands one context object per panel through a fixed sequence of steps, each
 * building on what earlier ones left there: the flat rows, then the outline, then its additions.
 * Flat positions wanted by records are caught while nodes are laid, through a sorted table of
 * pointers into that context. The context's record vectors must therefore not grow or move once
 * the table is built.
 */
#include "sail/flat/mizaplat.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

namespace {

// Coincident first nodes are pulled this far apart so the first triangle has a height.
constexpr float kDistanceMinPremiereArete = 0.000001f;
// Ten times the threshold above, so a forced first edge is clearly longer than what counts as
// none.
constexpr float kDistancePremiereAreteForcee = 0.00001f;
constexpr float kDecalageNoeudConfondu = 0.00001f;
// Consecutive outline points closer than this on both coordinates are one point.
constexpr float kSeuilDoublons = 0.0001f;
// A kept position follows a moved point within this squared distance.
constexpr float kDistanceCarreeSuivi = 1e-10f;
// Both outlines are resampled in this many even steps before their means are compared in
// OrienterEtPlacer.
constexpr int32_t kSectionsBarycentre = 100;
constexpr float kPi = 3.14159265358979f;

// Packs type and index into one sortable key, the type in the high half. The index goes through
// uint32_t so that a negative one does not spread its sign over the type. Type 1 with index 5
// gives 0x100000005.
int64_t cleNoeud(int32_t p_indice, int32_t p_type) {
  return (int64_t(p_type) << 32) | int64_t(uint32_t(p_indice));
}

// The bit of a key in the 1024-bit target filter.
uint32_t bitFiltreCible(int64_t p_cle) { return uint32_t(p_cle ^ (p_cle >> 29)) & 1023u; }

// Flat image of R, given that the edge P Q already lies on P2 Q2; p_gauche chooses the side of the
// edge. The distance that the library call also returns is not needed here.
t_vect2 deplier(const t_vect3& P, const t_vect3& Q, const t_vect3& R, const t_vect2& P2,
                const t_vect2& Q2, bool p_gauche) {
  t_vect2 image;
  float distance;
  developper_point_sur_arete(P, Q, R, P2, Q2, image, distance, p_gauche);
  return image;
}

// A coordinate below -900 means that the node was not laid. Records start at
// kPositionNonDeveloppee, so this test tells the untouched ones apart, and real flat coordinates
// have to stay above that bound.
bool estPose(const t_vect2& p) { return p[0] >= -900 && p[1] >= -900; }

// The mesh's information lists run in parallel but may be shorter than the number of zones or
// panels; an index outside gives the default instead of an access past the end.
template <typename T>
T element_ou(const t_valueList<T>& p_liste, int32_t p_indice, T p_defaut) {
  return p_indice >= 0 && p_indice < p_liste.Count() ? p_liste.Items()[size_t(p_indice)] : p_defaut;
}

std::string texte_ou_vide(const TStringList& p_liste, int32_t p_indice) {
  return p_indice >= 0 && p_indice < p_liste.Count() ? p_liste.Strings(p_indice) : std::string();
}

// Turns by minus the angle whose cosine and sine are c and s, which brings the direction (c, s)
// onto the x axis: with c = 0 and s = 1, the point (0, 1) goes to (1, 0). Null is accepted because
// the development polygon exists only when f_creePolyDev asks for it.
void tournerPoly(t_polygone_2d* p_poly, float c, float s) {
  if (!p_poly) return;
  p_poly->EditValues([&](std::vector<t_vect2>& valeurs) {
    for (t_vect2& q : valeurs) q = {q[0] * c + q[1] * s, -q[0] * s + q[1] * c};
  });
}


// The running mean of the points of a resampling, the last point kept apart because the
// resampling may still replace it; summed in the order of the points, like GetBaryPoints.
template <typename V>
struct t_moyennePoints {
  V somme{};
  size_t nb = 0;
  template <typename P>
  void ajouter(const P& p) {
    // The former last point enters the sum only once a newer one arrives, so remplacerDernier can
    // still change the newest without subtracting anything.
    if (nb > 0) somme = somme + dbl::of(dernier_);
    dernier_ = p;
    ++nb;
  }
  template <typename P>
  void remplacerDernier(const P& p) { dernier_ = p; }
  template <typename P>
  P moyenne(const P& p_origine) const {
    // The last point is added here because somme does not hold it yet; with no point at all the
    // caller's origin comes back.
    if (nb == 0) return p_origine;
    return dbl::single((1.0 / double(nb)) * (somme + dbl::of(dernier_)));
  }
  decltype(dbl::single(V{})) dernier_{};
};

// The mean of the outline resampled in p_nbSecs even steps, the same as resampling it
// with discretiserSansTenirCompteDesCoins and taking GetBaryPoints, without building the
// resampled polygon and with each segment's length worked out once.
t_vect2 baryContourRediscretise2d(const std::vector<t_vect2>& p, int32_t p_nbSecs,
                                  std::vector<float>& p_longueurs) {
  using namespace dbl;
  t_moyennePoints<V2> m;
  // Plain mean of the given points, for outlines that have no usable step.
  auto moyenneDesPoints = [&] {
    t_moyennePoints<V2> tous;
    for (const t_vect2& q : p) tous.ajouter(q);
    return tous.moyenne(origine_2d);
  };
  if (p.size() < 2) return moyenneDesPoints();
  // The buffer belongs to the caller and holds one length per segment, so n points give n - 1
  // entries.
  p_longueurs.resize(p.size() - 1);
  float L = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    p_longueurs[i] = float(norm(of(p[i + 1]) - of(p[i])));  // distance_2d, in place
    L += p_longueurs[i];
  }
  // Written as a negation so that a length that is not a number is caught along with a null one.
  // All points then lie practically together, and the samples are spread between the first and the
  // last.
  if (!(std::fabs(L) >= 1e-10)) {
    const t_vect2 first = p.front(), last = p.back();
    m.ajouter(first);
    for (int32_t k = 1; k < p_nbSecs; ++k)
      m.ajouter(single(of(first) + (double(k) / p_nbSecs) * (of(last) - of(first))));
    m.ajouter(last);
    return m.moyenne(origine_2d);
  }
  const float pas = L / float(p_nbSecs);
  if (!(pas > 0) || !std::isfinite(pas)) return moyenneDesPoints();
  m.ajouter(p.front());
  double target = pas, running = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double len = p_longueurs[i];
    // One segment can hold several samples, or none. For (0, 0), (4, 0), (4, 5) in 3 sections the
    // step is 3: target 3 falls at (3, 0), target 6 is 2 into the second segment at (4, 2), and
    // target 9 is its end.
    while (running + len >= target) {
      const double t = target - running;
      m.ajouter(len <= 0 ? p[i] : single(of(p[i]) + (t / len) * (of(p[i + 1]) - of(p[i]))));
      target += pas;
    }
    running += len;
  }
  if (m.nb == 1) m.ajouter(p.back());
  // Rounding can make the loop miss the last target or stop just short of the end. A last sample
  // more than half a step away means that the end is missing and is added; a nearer one is moved
  // exactly onto the end, so the end is not counted twice.
  if (distance_carre_2d(p.back(), m.dernier_) > double(pas) * pas / 4)
    m.ajouter(p.back());
  else if (m.nb > 1)
    m.remplacerDernier(p.back());
  return m.moyenne(origine_2d);
}

// The same for the contour's 3D points, as t_polygone_3d resamples them. Each segment's
// length is worked out once: distance_3d is the same norm, rounded to float.
t_vect3 baryContourRediscretise3d(const std::vector<t_PtContour>& p, int32_t p_nbSecs, std::vector<double>& p_normes) {
  using namespace dbl;
  t_moyennePoints<V3> m;
  const size_t n = p.size();
  // Without a segment or a section there is nothing to resample, so the points themselves are
  // averaged; an empty contour gives the origin.
  if (n < 2 || p_nbSecs < 1) {
    for (const t_PtContour& q : p) m.ajouter(q.coord3d);
    return m.moyenne(origine_3d);
  }
  double longueur = 0;
  p_normes.resize(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) {
    p_normes[i] = norm(of(p[i + 1].coord3d) - of(p[i].coord3d));
    longueur += float(p_normes[i]);
  }
  // The sum is kept in double but made of lengths rounded to float, and is itself rounded to float
  // before the step is taken. Changing either rounding would shift the samples slightly.
  const double L = float(longueur);
  const t_vect3 dernierPoint = p.back().coord3d;
  if (!(std::fabs(L) >= 1e-10)) {
    for (int32_t k = 0; k < p_nbSecs; ++k) m.ajouter(p.front().coord3d);
    m.ajouter(dernierPoint);
    return m.moyenne(origine_3d);
  }
  const double pas = L / p_nbSecs;
  m.ajouter(p.front().coord3d);
  double parcouru = 0, cible = pas;
  for (size_t i = 0; i + 1 < n; ++i) {
    const double l = p_normes[i];
    if (cible <= parcouru + l) {
      const V3 a = of(p[i].coord3d);
      const V3 d = of(p[i + 1].coord3d) - a;
      // A segment of no length keeps its null vector, which avoids dividing by zero; samples
      // falling on it land on its start.
      const V3 u = l > 0 ? (1.0 / l) * d : d;
      while (cible <= parcouru + l) {
        m.ajouter(single(a + (cible - parcouru) * u));
        cible += pas;
      }
    }
    parcouru += l;
  }
  // The end is added only when the last sample is more than half a step away. Unlike the 2D
  // version, a nearer last sample is kept as it is.
  if (norm2(of(m.dernier_) - of(dernierPoint)) > pas * pas / 4) m.ajouter(dernierPoint);
  return m.moyenne(origine_3d);
}
}  // namespace

// ---- Creation ------------------------------------------------------------------------

t_mizaplat::t_mizaplat(std::unique_ptr<t_3dAdevelopper> p_maillage) : f_maillage(std::move(p_maillage)) {}

t_mizaplat::~t_mizaplat() = default;

std::unique_ptr<t_mizaplat> t_mizaplat::create(std::unique_ptr<t_3dAdevelopper> p_maillage) {
  return std::make_unique<t_mizaplat>(std::move(p_maillage));
}

// Leaves an object that can still be called: without a mesh, Developpe empties its development
// lists and returns.
void t_mizaplat::Destroy() {
  f_ListPolyDeveloppement.vider();
  f_ListPolyDeveloppement3D.vider();
  f_maillage.reset();
  f_Laizes.vider();
}

// Every t_mizaplat gets a mesh object of its own because Developpe writes flat positions into the
// mesh's records. Entries of the source list are dereferenced, so none may be null.
std::unique_ptr<t_liste_mizaplat> t_liste_mizaplat::create(const t_liste_3dAdevelopper& p_liste_3dAdevelopper) {
  auto liste = std::make_unique<t_liste_mizaplat>();
  for (int32_t i = 0; i < p_liste_3dAdevelopper.Count(); ++i) {
    auto copie = std::make_unique<t_3dAdevelopper>();
    copie->copie(*p_liste_3dAdevelopper.get_valeur(i));
    liste->ajouter(t_mizaplat::create(std::move(copie)));
  }
  return liste;
}

// Null entries are passed over; the others are flattened one after the other with the same
// settings.
void t_liste_mizaplat::developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                                 bool p_forceDoubleMarquage) {
  for (auto& mizaplat : f_items)
    if (mizaplat)
      mizaplat->Developpe(p_useRepereLocalProjection, p_seuilAngleRechercheExtCoutures, p_forceDoubleMarquage);
}

// ---- Driver ----------------------------------------------------------------------------

namespace {
// One observer for the whole program, created at first use and shared by all t_mizaplat objects.
t_observateurDeveloppement& ObservateurDeveloppementMizaplat() {
  static t_observateurDeveloppement observateur;
  return observateur;
}
}  // namespace

// Hands back the observer that was in place, so a caller can restore it afterwards. An empty
// function switches observation off.
t_observateurDeveloppement SetFlatteningObserver(t_observateurDeveloppement p_observateur) {
  t_observateurDeveloppement precedent = std::move(ObservateurDeveloppementMizaplat());
  ObservateurDeveloppementMizaplat() = std::move(p_observateur);
  return precedent;
}

// Four counters advance together: n numbers the panels from 1, p indexes the per-panel lists, r is
// the panel's first row and k its rank in the zone. Zones of 3 and 2 rows give panels starting at
// rows 0 and 1, then at row 3. The order of the steps matters: each uses the results that the
// earlier ones left in ctx.
void t_mizaplat::Developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                           bool p_forceDoubleMarquage) {
  if (const t_observateurDeveloppement& observateur = ObservateurDeveloppementMizaplat()) observateur();
  f_ListPolyDeveloppement.vider();
  f_ListPolyDeveloppement3D.vider();
  if (!f_maillage) return;
  const t_3dAdevelopper& m = *f_maillage;
  int32_t n = 1, p = 0, r = 0;
  for (int32_t z = 0; z < m.f_info_zones.Count(); ++z) {
    const int32_t nbRangees = m.f_info_zones.get_valeur(z);
    int32_t k = 0;
    do {
      // A panel without usable rows is skipped, but the counters still advance, so the panels
      // after it keep their own entries in the per-panel lists.
      if (rangeesDisponibles(r)) {
        t_contexteDeveloppement ctx;
        ctx.useRepereLocalProjection = p_useRepereLocalProjection;
        ctx.seuilAngleRechercheExtCoutures = p_seuilAngleRechercheExtCoutures;
        ctx.forceDoubleMarquage = p_forceDoubleMarquage;
        ctx.z = z;
        ctx.k = k;
        ctx.r = r;
        ctx.p = p;
        ctx.n = n;
        if (f_creePolyDev) {
          // The lists own the new polygons; the context only borrows them so that later steps can
          // fill and turn them.
          ctx.polyDev = f_ListPolyDeveloppement.get_element(
              f_ListPolyDeveloppement.Ajouter(std::make_unique<t_polygone_2d>()));
          ctx.polyDev3D = f_ListPolyDeveloppement3D.get_element(
              f_ListPolyDeveloppement3D.ajouter(std::make_unique<t_polygone_3d>()));
        }
        PreparerPanneau(ctx);
        DevelopperBande(ctx);
        AssemblerContour(ctx);
        SupprimerDoublons(ctx);
        AjusterSeamToSeam(ctx);
        // Placed after the seam-to-seam shift, so the mesh receives the shifted positions, and
        // before OrienterEtPlacer, so they stay in the strip's own frame, where the first node of
        // row B was laid at (0, 0).
        ecrireEnregistrementsDansMaillage(ctx);
        // Taken once the seam-to-seam shift has settled the outline, and released before the
        // internal lines are laid.
        ctx.contourAPlat = ctx.laize->GetPolyContourType1Mode1(nullptr);
        CorrectionBroadseams(ctx);
        ctx.laize->f_PanneauZoneRefendue = m.f_ZoneRefendue;
        ctx.laize->f_RefZoneRefendue = m.f_RefZoneRefendue;
        if (m.f_poseRecouvrement || m.f_poseRecouvrementZone) PoserRecouvrements(ctx);
        PoserPointsDroitFil(ctx);
        CalculerExtremitesCoutures(ctx);
        CalculerSensCoutures(ctx);
        ctx.contourAPlat.reset();
        if (m.f_noeuds_internes.Count() > 0) {
          PreparerContourAugmente(ctx);
          PoserLignesInternes(ctx);
        }
        PoserPostModifications(ctx);
        if (m.f_noeuds_internes.Count() > 0) PoserMarquesNoeudsInternes(ctx);
        TransfererTakeUp(ctx);
        OrienterEtPlacer(ctx);
        ctx.laize->f_identificateur = ctx.nomZone;
        ctx.laize->f_numero = n;
        ctx.laize->f_alias = ctx.nomComplementaire;
        // Ownership leaves the context here, so nothing after this line may use ctx.laize. The
        // progress event comes next and finds the finished panel already in the list.
        f_Laizes.ajouter(std::move(ctx.laize));
        if (m.f_ProgressEvent) m.f_ProgressEvent(this);
      }
      ++n;
      ++p;
      ++r;
      ++k;
    } while (k <= nbRangees - 2);
    // Neighbouring panels of one zone share a row, but two zones do not: this steps over the
    // zone's last row to the first of the next.
    ++r;
  }
  // The targets point into contexts that no longer exist once the loop is done.
  f_cibles.clear();
}

void t_mizaplat::PreparerPanneau(t_contexteDeveloppement& ctx) {
  lireDonneesZone(ctx);
  lireDonneesPanneau(ctx);
  preparerEnregistrement(ctx);
}

// Checks that both rows exist, are not empty and refer to existing seam nodes. DevelopperBande and
// AssemblerContour rely on this and index rows and nodes without further tests.
bool t_mizaplat::rangeesDisponibles(int32_t p_r) const {
  // A zone may name rows past the mesh's: those give no panel.
  const t_mat_infoPoint& rangees = f_maillage->f_Mailles_coutures;
  if (p_r < 0 || p_r + 1 >= rangees.Count()) return false;
  const int32_t nbNoeuds = f_maillage->f_Noeuds_coutures.Count();
  for (int32_t rr : {p_r, p_r + 1}) {
    const t_liste_Infopoint* rangee = rangees.GetMaille(rr);
    if (!rangee || rangee->Count() == 0) return false;
    for (const auto& info : rangee->Items())
      if (!info || info->numero < 0 || info->numero >= nbNoeuds) return false;
  }
  return true;
}

// Missing entries take neutral values: empty texts, -1 for the plan type, 0 for the delimitation.
// The two record lists stay null when the zone has none, and later steps test for that.
void t_mizaplat::lireDonneesZone(t_contexteDeveloppement& ctx) const {
  const t_3dAdevelopper& m = *f_maillage;
  const int32_t z = ctx.z;
  ctx.nomZone = texte_ou_vide(m.f_info_Panneaux, z);
  ctx.typePlan = element_ou<int32_t>(m.f_info_Panneaux_Type_Plan, z, -1);
  ctx.typeDelimitation = element_ou<int32_t>(m.f_info_Panneaux_TypeDelimitationPanneau, z, 0);
  ctx.identZone = texte_ou_vide(m.f_info_Panneaux_IdentZone, z);
  ctx.nomComplementaire = texte_ou_vide(m.f_info_PanneauxComp, z);
  ctx.yarnPatch = texte_ou_vide(m.f_info_yarnPatches, z);
  ctx.recouvrements = z < m.f_liste_liste_recouvrement.Count() ? m.f_liste_liste_recouvrement.get_liste(z) : nullptr;
  ctx.postModifs =
      z < m.f_liste_liste_PostModifPanneau.Count() ? m.f_liste_liste_PostModifPanneau.get_element(z) : nullptr;
}

// A type that is neither seam nor end is looked up among the internal nodes. An index outside its
// list gives the origin, so callers get a point in every case but cannot tell it from a real node
// there.
t_vect3 t_mizaplat::noeud(int32_t p_indice, int32_t p_type) const {
  const t_liste_vect3& noeuds =
      p_type == kTypeNoeudCouture ? f_maillage->f_Noeuds_coutures
      : p_type == kTypeNoeudExtremite ? f_maillage->f_noeuds_extremites
                                      : f_maillage->f_noeuds_internes;
  return p_indice >= 0 && p_indice < noeuds.Count() ? noeuds.get_element(p_indice) : origine_3d;
}

// Seam-to-seam and grain entries come in pairs per panel, at 2p and 2p + 1: panel 3 reads 6 and 7.
// A pair is taken only when its second entry exists too, so half a pair counts as none.
void t_mizaplat::lireDonneesPanneau(t_contexteDeveloppement& ctx) const {
  const t_3dAdevelopper& m = *f_maillage;
  const int32_t p = ctx.p;
  ctx.avecInfoCoutures = p < m.f_info_coutures.Count();
  ctx.infoCoutures = ctx.avecInfoCoutures ? m.f_info_coutures.get_element(p) : t_info_coutures{};
  if (2 * p + 1 < m.f_info_SeamToSeamPlus.Count()) {
    ctx.seamToSeam[0] = m.f_info_SeamToSeamPlus.get_element(2 * p);
    ctx.seamToSeam[1] = m.f_info_SeamToSeamPlus.get_element(2 * p + 1);
  }
  ctx.symetrique = element_ou<bool>(m.f_info_SymmetricalPanel, p, false);

  ctx.avecDroitFil =
      2 * p + 1 < m.f_info_indiceNoeudDroitFil.Count() && 2 * p + 1 < m.f_info_typeNoeudDroitFil.Count();
  // Fallback ends for references that are absent or negative; they differ from each other, so the
  // direction between them is not null.
  ctx.droitFil3d = {origine_3d, t_vect3{1, 1, 1}, origine_3d, t_vect3{1, 1, 1}};
  if (!ctx.avecDroitFil) return;
  for (int32_t j = 0; j < 2; ++j)
    ctx.refDroitFil[j] = {m.f_info_indiceNoeudDroitFil.get_valeur(2 * p + j),
                          m.f_info_typeNoeudDroitFil.get_valeur(2 * p + j)};
  if (m.f_info_indiceNoeudDroitFilComplementaire.Count() > 0 &&
      m.f_info_typeNoeudDroitFilComplementaire.Count() > 0)
    for (int32_t j = 0; j < 2; ++j)
      ctx.refDroitFil[2 + j] = {element_ou<int32_t>(m.f_info_indiceNoeudDroitFilComplementaire, 2 * p + j, -1),
                                element_ou<int32_t>(m.f_info_typeNoeudDroitFilComplementaire, 2 * p + j, -1)};
  ctx.categorieDroitFil = element_ou<int32_t>(m.f_info_categorieDroitFil, p, 0);
  ctx.offsetAngleDroitFil = element_ou<float>(m.f_info_OffsetAngleDroitFil, p, 0.0f);
  for (int32_t j = 0; j < 4; ++j) {
    const t_refNoeud& ref = ctx.refDroitFil[j];
    if (ref.indice < 0) continue;
    // Seam references are read as seam nodes and any other type as end nodes.
    ctx.droitFil3d[j] = noeud(ref.indice, ref.type == kTypeNoeudCouture ? kTypeNoeudCouture : kTypeNoeudExtremite);
  }
}

// ---- Recording of flat positions -------------------------------------------------------

void t_mizaplat::preparerEnregistrement(t_contexteDeveloppement& ctx) {
  // Prepares the capture of flat positions for one panel. The records of the zone are copied with
  // their positions marked as not laid, then each wanted node is tied to the place that is to
  // receive its position. Must run before DevelopperBande lays the first node.
  f_cibles.clear();
  ctx.posCoutures.fill(kPositionNonDeveloppee);
  for (auto& pos : ctx.posSeamToSeam) pos.fill(kPositionNonDeveloppee);
  ctx.recouvrementsAPlat.clear();
  ctx.postModifsAPlat.clear();
  if (ctx.recouvrements) ctx.recouvrementsAPlat.reserve(size_t(ctx.recouvrements->Count()));
  if (ctx.postModifs) ctx.postModifsAPlat.reserve(size_t(ctx.postModifs->Count()));
  // The fixed targets are at most 18: 4 for the grain, 6 for the seams and 8 for seam-to-seam.
  // Each overlap or post-modification record adds three.
  f_cibles.reserve(size_t(20 + 3 * ctx.recouvrementsAPlat.capacity() + 3 * ctx.postModifsAPlat.capacity()));
  if (ctx.recouvrements)
    for (const auto& rec : ctx.recouvrements->Items()) {
      // A null record still gets an entry, so that index i means the same record here and in the
      // zone's list when positions are written back.
      t_recouvrement copie = rec ? *rec : t_recouvrement{};
      copie.Vect2Debut = copie.Vect2Milieu = copie.Vect2Fin = kPositionNonDeveloppee;
      ctx.recouvrementsAPlat.push_back(copie);
    }
  if (ctx.postModifs)
    for (const auto& rec : ctx.postModifs->Items()) {
      t_postModifPanneau copie = rec ? *rec : t_postModifPanneau{};
      copie.vect2Debut = copie.vect2Mid = copie.vect2Fin = kPositionNonDeveloppee;
      ctx.postModifsAPlat.push_back(copie);
    }

  // The target keeps the address of the field, not its value. It is used only after both record
  // vectors are complete, since a later push_back could move their elements.
  auto cible = [&](int32_t indice, int32_t type, t_vect2& pos) { f_cibles.push_back({cleNoeud(indice, type), &pos}); };
  // The records first: they usually come in node order, the few other targets after them.
  for (t_recouvrement& rec : ctx.recouvrementsAPlat) {
    cible(rec.indiceDebut, rec.TypeNoeudDebut, rec.Vect2Debut);
    cible(rec.indiceMilieu, rec.TypeNoeudMilieu, rec.Vect2Milieu);
    cible(rec.indiceFin, rec.TypeNoeudFin, rec.Vect2Fin);
  }
  for (t_postModifPanneau& rec : ctx.postModifsAPlat) {
    cible(rec.indiceNoeudDebut, rec.TypeNoeudDebut, rec.vect2Debut);
    cible(rec.indiceNoeudMid, rec.TypeNoeudMid, rec.vect2Mid);
    cible(rec.indiceNoeudFin, rec.TypeNoeudFin, rec.vect2Fin);
  }
  if (ctx.avecDroitFil)
    for (int32_t j = 0; j < 4; ++j) cible(ctx.refDroitFil[j].indice, ctx.refDroitFil[j].type, ctx.droitFilAPlat[j]);
  if (ctx.avecInfoCoutures) {
    const t_info_coutures& ic = ctx.infoCoutures;
    cible(ic.indiceNoeudDebutCouture1, ic.TypeNoeudDebutCouture1, ctx.posCoutures[0]);
    cible(ic.indiceNoeudMidCouture1, ic.TypeNoeudMidCouture1, ctx.posCoutures[1]);
    cible(ic.indiceNoeudFinCouture1, ic.TypeNoeudFinCouture1, ctx.posCoutures[2]);
    cible(ic.indiceNoeudDebutCouture2, ic.TypeNoeudDebutCouture2, ctx.posCoutures[3]);
    cible(ic.indiceNoeudMidCouture2, ic.TypeNoeudMidCouture2, ctx.posCoutures[4]);
    cible(ic.indiceNoeudFinCouture2, ic.TypeNoeudFinCouture2, ctx.posCoutures[5]);
  }
  // Both sides are needed, the same condition under which AjusterSeamToSeam works.
  if (ctx.seamToSeam[0] && ctx.seamToSeam[1])
    for (int32_t q = 0; q < 2; ++q) {
      const t_info_seamToSeamPlus& info = *ctx.seamToSeam[q];
      cible(info.IndiceMaille0Ext, info.TypeNoeudMaille0Ext, ctx.posSeamToSeam[q][0]);
      cible(info.IndiceMaille1Ext, info.TypeNoeudMaille1Ext, ctx.posSeamToSeam[q][1]);
      cible(info.IndiceMaille0Ref, info.TypeNoeudMaille0Ref, ctx.posSeamToSeam[q][2]);
      cible(info.IndiceMaille1Ref, info.TypeNoeudMaille1Ref, ctx.posSeamToSeam[q][3]);
    }
  // Sorted once, so laying a node costs a search, not a pass over every record: the
  // ordered lead kept, the rest sorted and merged into it. Targets of one key may come in
  // any order: they all get the same point.
  auto avant = [](const t_cible& a, const t_cible& b) { return a.cle < b.cle; };
  const auto finTries = std::is_sorted_until(f_cibles.begin(), f_cibles.end(), avant);
  if (finTries != f_cibles.end()) {
    std::sort(finTries, f_cibles.end(), avant);
    std::inplace_merge(f_cibles.begin(), finTries, f_cibles.end(), avant);
  }
  f_filtreCibles.fill(0);
  for (const t_cible& c : f_cibles) {
    // The filter is 1024 bits in words of 64, so bit 130 is bit 2 of word 2. The key of type 1 and
    // index 5 gives 5 xor 8, bit 13. Several keys may share a bit: a clear bit proves that no
    // target has the key, a set one proves nothing.
    const uint32_t bit = bitFiltreCible(c.cle);
    f_filtreCibles[bit >> 6] |= uint64_t(1) << (bit & 63u);
  }
}

void t_mizaplat::EnregistrerPosition(t_contexteDeveloppement& /*ctx*/, int32_t p_indice, int32_t p_type,
                                     const t_vect2& p_position) {
  // Most of the work is avoided by the filter: a node whose bit is clear is left at once.
  // Otherwise every target with this key gets the position, since one node may serve several
  // records. If a node is laid twice, the later position stays.
  const int64_t cle = cleNoeud(p_indice, p_type);
  const uint32_t bit = bitFiltreCible(cle);
  if (!(f_filtreCibles[bit >> 6] & (uint64_t(1) << (bit & 63u)))) return;
  auto it = std::lower_bound(f_cibles.begin(), f_cibles.end(), cle,
                             [](const t_cible& c, int64_t v) { return c.cle < v; });
  for (; it != f_cibles.end() && it->cle == cle; ++it) *it->position = p_position;
}

// Both lists are walked by the same index, so the zone's records must not be added to or removed
// between preparerEnregistrement and this call.
void t_mizaplat::ecrireEnregistrementsDansMaillage(t_contexteDeveloppement& ctx) const {
  // Only the positions laid by this panel reach the mesh: the others belong to other panels.
  auto ecrire = [](t_vect2& dest, const t_vect2& src) {
    if (estPose(src)) dest = src;
  };
  if (ctx.recouvrements)
    for (size_t i = 0; i < ctx.recouvrementsAPlat.size(); ++i) {
      t_recouvrement* rec = ctx.recouvrements->Items()[i].get();
      if (!rec) continue;
      ecrire(rec->Vect2Debut, ctx.recouvrementsAPlat[i].Vect2Debut);
      ecrire(rec->Vect2Milieu, ctx.recouvrementsAPlat[i].Vect2Milieu);
      ecrire(rec->Vect2Fin, ctx.recouvrementsAPlat[i].Vect2Fin);
    }
  if (ctx.postModifs)
    for (size_t i = 0; i < ctx.postModifsAPlat.size(); ++i) {
      t_postModifPanneau* rec = ctx.postModifs->Items()[i].get();
      if (!rec) continue;
      ecrire(rec->vect2Debut, ctx.postModifsAPlat[i].vect2Debut);
      ecrire(rec->vect2Mid, ctx.postModifsAPlat[i].vect2Mid);
      ecrire(rec->vect2Fin, ctx.postModifsAPlat[i].vect2Fin);
    }
}

// ---- Strip unfolding and outline -----------------------------------------------------

void t_mizaplat::DevelopperBande(t_contexteDeveloppement& ctx) {
  // Cuts the strip into quads between columns i - 1 and i, each split into two triangles. Each new
  // node is laid from an edge whose two ends are already flat, so an error in one column carries
  // on to the following ones, and the order of the calls cannot be changed.
  const t_3dAdevelopper& m = *f_maillage;
  const t_liste_Infopoint& rangeeA = *m.f_Mailles_coutures.GetMaille(ctx.r);
  const t_liste_Infopoint& rangeeB = *m.f_Mailles_coutures.GetMaille(ctx.r + 1);
  const int32_t nA = rangeeA.Count(), nB = rangeeB.Count();
  auto numA = [&](int32_t i) { return rangeeA.Items()[size_t(i)]->numero; };
  auto numB = [&](int32_t i) { return rangeeB.Items()[size_t(i)]->numero; };
  auto A = [&](int32_t i) { return m.f_Noeuds_coutures.get_element(numA(i)); };
  auto B = [&](int32_t i) { return m.f_Noeuds_coutures.get_element(numB(i)); };

  // The strip stops at the end of the shorter row; nodes of the longer one past that column are
  // not laid.
  const int32_t nCols = std::min(nA, nB);
  ctx.Aprime.assign(1, t_vect2{});
  ctx.Bprime.assign(1, t_vect2{});
  ctx.Aprime.reserve(size_t(nCols));
  ctx.Bprime.reserve(size_t(nCols));
  // The first edge fixes the flat frame: B at the origin and A straight above it, at their 3D
  // distance. Where the two nodes coincide, as at a pointed end, a tiny height is forced so that
  // the next triangle has a base.
  float d = distance_3d(A(0), B(0));
  if (d < kDistanceMinPremiereArete) d = kDistancePremiereAreteForcee;
  ctx.Bprime[0] = {0, 0};
  ctx.Aprime[0] = {0, d};
  // Grain ends default to the first edge. This must precede the first EnregistrerPosition, which
  // may write the real positions into the same places.
  ctx.droitFilAPlat = {ctx.Aprime[0], ctx.Bprime[0], ctx.Aprime[0], ctx.Bprime[0]};
  EnregistrerPosition(ctx, numB(0), kTypeNoeudCouture, ctx.Bprime[0]);
  EnregistrerPosition(ctx, numA(0), kTypeNoeudCouture, ctx.Aprime[0]);
  // Points are added in the order in which the strip is unfolded, in zigzag between the rows,
  // alike in the 2D and the 3D polygon, so one index names the same node in both.
  auto poserDev = [&](const t_vect2& p2, const t_vect3& p3) {
    if (ctx.polyDev) ctx.polyDev->Ajouter(p2);
    if (ctx.polyDev3D) ctx.polyDev3D->Ajouter(p3);
  };
  poserDev(ctx.Aprime[0], A(0));
  poserDev(ctx.Bprime[0], B(0));

  for (int32_t i = 1; i < nCols; ++i) {
    const t_vect3 Ai = A(i), Bi = B(i), Aav = A(i - 1);
    t_vect3 Bav = B(i - 1);
    // Only the local copy of the node moves, 1e-5 towards the next node of its row, so that the
    // base edge has a direction in 3D; the mesh keeps its node. Later columns use their nodes as
    // they are.
    if (i == 1 && distance_3d(Bav, Aav) < kDecalageNoeudConfondu) {
      t_vect3 u;
      vecteur_2pts_3d(Bav, Bi, u);
      normer_3d(u);
      point_plus_vecteur_3d(Bav, u, Bav, kDecalageNoeudConfondu);
    }
    t_vect2 Ai2, Bi2;
    // A symmetrical panel is split along the diagonal from A(i - 1) to B(i), so B is laid first
    // and A is laid from it. The usual split runs from B(i - 1) to A(i), with A first. The second
    // triangle needs the point just laid.
    if (ctx.symetrique) {
      Bi2 = deplier(Bav, Aav, Bi, ctx.Bprime[i - 1], ctx.Aprime[i - 1], true);
      Ai2 = deplier(Bi, Aav, Ai, Bi2, ctx.Aprime[i - 1], true);
      ctx.Bprime.push_back(Bi2);
      ctx.Aprime.push_back(Ai2);
      EnregistrerPosition(ctx, numB(i), kTypeNoeudCouture, Bi2);
      EnregistrerPosition(ctx, numA(i), kTypeNoeudCouture, Ai2);
      poserDev(Bi2, Bi);
      poserDev(Ai2, Ai);
    } else {
      Ai2 = deplier(Bav, Aav, Ai, ctx.Bprime[i - 1], ctx.Aprime[i - 1], true);
      Bi2 = deplier(Bav, Ai, Bi, ctx.Bprime[i - 1], Ai2, true);
      ctx.Aprime.push_back(Ai2);
      ctx.Bprime.push_back(Bi2);
      EnregistrerPosition(ctx, numA(i), kTypeNoeudCouture, Ai2);
      EnregistrerPosition(ctx, numB(i), kTypeNoeudCouture, Bi2);
      poserDev(Ai2, Ai);
      poserDev(Bi2, Bi);
    }
  }
}

// Runs round the strip: first node of row B, row A forwards, row B backwards to that first node
// again, so 3 columns give 1 + 2·3 = 7 points. The end caps are then inserted. The laize and
// ctx.contour receive the same points at the same indices, which the shared insertion positions
// depend on.
void t_mizaplat::AssemblerContour(t_contexteDeveloppement& ctx) {
  const t_3dAdevelopper& m = *f_maillage;
  const t_liste_Infopoint& rangeeA = *m.f_Mailles_coutures.GetMaille(ctx.r);
  const t_liste_Infopoint& rangeeB = *m.f_Mailles_coutures.GetMaille(ctx.r + 1);
  const int32_t nCols = int32_t(ctx.Aprime.size());
  const t_vect2 origineProjete{0, 0};

  ctx.laize = t_ImageBase::create();
  t_ImageBase& laize = *ctx.laize;
  // Room for the seam-allowance lines too, each at most about as long as the outline:
  // making it later would move every point.
  const int32_t nbPoints =
      1 + 2 * nCols + m.f_mailles_extremites.GET_count(2 * ctx.p) + m.f_mailles_extremites.GET_count(2 * ctx.p + 1);
  const int32_t nbLignes = m.f_poseRecouvrement || m.f_poseRecouvrementZone ? NbLignesRecouvrement(ctx) : 0;
  laize.Reserver(nbPoints * (1 + nbLignes));
  const t_infoPoint B0 = *rangeeB.Items()[0];
  // Built directly: the identifiers are empty, so nothing needs cutting. One record is
  // filled in and appended for every point, rather than a new one made and moved twice.
  t_pointSordi point;
  point.Couleur = t_ImageBase::kCouleurDefaut;
  auto ajouter = [&](int32_t p_tipe, int32_t p_mode, const t_vect2& p) {
    point.X = p[0];
    point.Y = p[1];
    point.Tipe = p_tipe;
    point.Mode = p_mode;
    laize.set_element(laize.Count(), point);
  };
  // The opening copy of the first B node has type 1 and mode 1 whatever the mesh says; the closing
  // copy carries the node's own values.
  ajouter(1, 1, ctx.Bprime[0]);
  ctx.contour.vider();
  ctx.contour.SetCapacity(1 + 2 * nCols);

  ctx.contour.Ajoute(B0.numero, kTypeNoeudCouture, m.f_Noeuds_coutures.get_element(B0.numero), origineProjete,
                     ctx.Bprime[0]);
  for (int32_t i = 0; i < nCols; ++i) {
    const t_infoPoint& info = *rangeeA.Items()[size_t(i)];
    ajouter(info.tipePt, info.modePt, ctx.Aprime[i]);
    ctx.contour.Ajoute(info.numero, kTypeNoeudCouture, m.f_Noeuds_coutures.get_element(info.numero),
                       origineProjete, ctx.Aprime[i]);
  }
  for (int32_t i = nCols - 1; i >= 0; --i) {
    const t_infoPoint& info = *rangeeB.Items()[size_t(i)];
    ajouter(info.tipePt, info.modePt, ctx.Bprime[i]);
    ctx.contour.Ajoute(info.numero, kTypeNoeudCouture, m.f_Noeuds_coutures.get_element(info.numero),
                       origineProjete, ctx.Bprime[i]);
  }

  // The caps hang on the last developed column: with rows of unequal length the nodes
  // past it have no flat image.
  const t_vect3 A0 = m.f_Noeuds_coutures.get_element(rangeeA.Items()[0]->numero);
  const t_vect3 Bz = m.f_Noeuds_coutures.get_element(B0.numero);
  const t_vect3 Adern = m.f_Noeuds_coutures.get_element(rangeeA.Items()[size_t(nCols - 1)]->numero);
  const t_vect3 Bdern = m.f_Noeuds_coutures.get_element(rangeeB.Items()[size_t(nCols - 1)]->numero);
  // Lays the nodes of one end row, all from the same end edge of the strip, and inserts them in
  // order into both outlines from p_position on. Returns how many were added, which shifts the
  // positions after them; an empty row adds nothing.
  auto poserBout = [&](int32_t p_rangee, int32_t p_position, const t_vect3& P, const t_vect3& Q, const t_vect2& P2,
                       const t_vect2& Q2, bool p_gauche) -> int32_t {
    const int32_t nb = m.f_mailles_extremites.GET_count(p_rangee);
    if (nb == 0) return 0;
    const t_liste_Infopoint& rangee = *m.f_mailles_extremites.GetMaille(p_rangee);
    for (int32_t j = 0; j < nb; ++j) {
      const t_infoPoint info = rangee.get_element(j);
      const t_vect3 E = noeud(info.numero, kTypeNoeudExtremite);
      const t_vect2 E2 = deplier(P, Q, E, P2, Q2, p_gauche);
      t_pointSordi point;
      point.X = E2[0];
      point.Y = E2[1];
      point.Tipe = info.tipePt;
      point.Mode = info.modePt;
      point.Couleur = t_ImageBase::kCouleurDefaut;
      laize.Insere(p_position + j, point);
      EnregistrerPosition(ctx, info.numero, kTypeNoeudExtremite, E2);
      ctx.contour.Insere(p_position + j, info.numero, kTypeNoeudExtremite, E, origineProjete, E2);
    }
    return nb;
  };
  // The start cap goes between the first B and the first A, on the other side of the edge from the
  // strip. The end cap follows the last A: with 2 start nodes and 3 columns, the A points are at 3
  // to 5 and the end cap begins at 2 + 3 + 1 = 6.
  const int32_t nbDebut = poserBout(2 * ctx.p, 1, Bz, A0, ctx.Bprime[0], ctx.Aprime[0], false);
  const int32_t nbFin = poserBout(2 * ctx.p + 1, nbDebut + nCols + 1, Bdern, Adern, ctx.Bprime[size_t(nCols - 1)],
                                  ctx.Aprime[size_t(nCols - 1)], true);

  ctx.indicesSuivis.vider();
  ctx.indicesSuivis.ajouter(0);
  // Index of the last developed B node, just past the end cap: with 2 start nodes, 3 columns and 1
  // end node it is 7.
  ctx.indicesSuivis.ajouter(nbDebut + nCols + nbFin + 1);
}

void t_mizaplat::SupprimerDoublons(t_contexteDeveloppement& ctx) {
  t_ImageBase& laize = *ctx.laize;
  if (ctx.avecDroitFil)
    for (int32_t id : {laize.f_idDroitFil1, laize.f_idDroitFil2, laize.f_idDroitFil3, laize.f_idDroitFil4})
      ctx.indicesSuivis.ajouter(id);
  laize.SuppDoublons(&ctx.indicesSuivis, kSeuilDoublons);
}

// ---- Seam-to-seam adjustment -------------------------------------------------------------

void t_mizaplat::AjusterSeamToSeam(t_contexteDeveloppement& ctx) {
  // Moves outline points according to the flat polygons of the two seam-to-seam records, then
  // moves the copies of those points kept in the context. Without both records nothing happens.
  if (!ctx.seamToSeam[0] || !ctx.seamToSeam[1]) return;
  t_liste_vect2 avant, apres;
  for (int32_t q = 0; q < 2; ++q) {
    const t_info_seamToSeamPlus& info = *ctx.seamToSeam[q];
    if (!info.PolyAPlat) continue;
    const auto& pos = ctx.posSeamToSeam[q];
    // avant and apres collect the old and new places of the moved points, entry for entry, over
    // both passes.
    ctx.laize->AjustementContourSeamToSeamPlus(pos[0], pos[1], pos[2], pos[3], *info.PolyAPlat, avant, apres);
  }
  ctx.ajustementSeamToSeam = avant.Count() > 0;
  if (!ctx.ajustementSeamToSeam) return;
  const std::vector<t_vect2>& av = avant.Items();
  const std::vector<t_vect2>& ap = apres.Items();
  // Kept positions carry no outline index, so they are matched by place, within 1e-5. The search
  // stops at the first match, so a position just moved is not moved again by a later entry.
  auto suivre = [&](t_vect2& pos) {
    for (size_t j = 0; j < av.size(); ++j)
      if (distance_carre_2d(pos, av[j]) < kDistanceCarreeSuivi) {
        pos = ap[j];
        return;
      }
  };
  for (t_vect2& pos : ctx.Aprime) suivre(pos);
  for (t_vect2& pos : ctx.Bprime) suivre(pos);
  for (t_vect2& pos : ctx.droitFilAPlat) suivre(pos);
  for (t_recouvrement& rec : ctx.recouvrementsAPlat) {
    suivre(rec.Vect2Debut);
    suivre(rec.Vect2Milieu);
    suivre(rec.Vect2Fin);
  }
  for (t_vect2& pos : ctx.posCoutures) suivre(pos);
  for (t_postModifPanneau& rec : ctx.postModifsAPlat) {
    suivre(rec.vect2Debut);
    suivre(rec.vect2Mid);
    suivre(rec.vect2Fin);
  }
}

// ---- Take-up, orientation and sail frame -----------------------------------------------

void t_mizaplat::TransfererTakeUp(t_contexteDeveloppement& ctx) {
  // Below this magnitude a take-up is none.
  constexpr float kTakeUpMin = 0.000001f;
  // Seam 1 feeds the Bas fields and seam 2 the Haut fields.
  const t_info_coutures& ic = ctx.infoCoutures;
  t_ImageBase& laize = *ctx.laize;
  laize.f_TakeUpRecouIni_Bas = ic.RecouCouture1;
  laize.f_TakeUpRecouIni_Haut = ic.RecouCouture2;
  // A positive take-up is kept when the overlap's side agrees with the seam's sense, a negative
  // one when they disagree; otherwise value and distance are both zeroed. With f and s both true,
  // 2 stays and -2 becomes 0.
  auto transferer = [&](float v, float d, bool f, bool s, float& valeur, float& distance) {
    const bool garde = (v >= kTakeUpMin && f == s) || (v <= -kTakeUpMin && f != s);
    valeur = garde ? v : 0.0f;
    distance = garde ? d : 0.0f;
  };
  transferer(ic.TakeUpValueCouture1StartPt, ic.TakeUpDistanceCouture1StartPt, ic.RecouADroiteCouture1, ctx.sensBas,
             laize.f_TakeUpValue_Bas_StartPt, laize.f_TakeUpDistance_Bas_StartPt);
  transferer(ic.TakeUpValueCouture2StartPt, ic.TakeUpDistanceCouture2StartPt, ic.RecouADroiteCouture2, ctx.sensHaut,
             laize.f_TakeUpValue_Haut_StartPt, laize.f_TakeUpDistance_Haut_StartPt);
  transferer(ic.TakeUpValueCouture1EndPt, ic.TakeUpDistanceCouture1EndPt, ic.RecouADroiteCouture1, ctx.sensBas,
             laize.f_TakeUpValue_Bas_EndPt, laize.f_TakeUpDistance_Bas_EndPt);
  transferer(ic.TakeUpValueCouture2EndPt, ic.TakeUpDistanceCouture2EndPt, ic.RecouADroiteCouture2, ctx.sensHaut,
             laize.f_TakeUpValue_Haut_EndPt, laize.f_TakeUpDistance_Haut_EndPt);
  // Double overlap sizes left in the record are passed on only if their flag is set, so a zero
  // means that there is none.
  laize.f_DoubleRecouLongueur = ic.DoubleRecouCouture2 ? ic.DoubleRecouCouture2Longueur : 0.0f;
  laize.f_DoubleRecouLargeur = ic.DoubleRecouCouture2 ? ic.DoubleRecouCouture2Largeur : 0.0f;
  laize.f_DoubleRecou2Longueur = ic.DoubleRecou2Couture2 ? ic.DoubleRecou2Couture2Longueur : 0.0f;
  laize.f_DoubleRecou2Largeur = ic.DoubleRecou2Couture2 ? ic.DoubleRecou2Couture2Largeur : 0.0f;
}

// Turns the panel twice, first onto its two reference points and then onto the grain, and works
// out the angle and origin that lead from the turned panel to the sail's frame. polyDev gets the
// same turns as the laize so that both stay superposed.
void t_mizaplat::OrienterEtPlacer(t_contexteDeveloppement& ctx) {
  t_ImageBase& laize = *ctx.laize;
  const int32_t nb = laize.Count();
  // Indices may be unset or out of range; these give the origin. nb stays valid because the steps
  // below turn points without adding any.
  auto point = [&](int32_t i) { return i >= 0 && i < nb ? laize.get_pointXY(i) : origine_2d; };

  const int32_t iRot1 = ctx.iRot1(), iRot2 = ctx.iRot2();
  if (iRot1 >= 0 && iRot2 >= 0 && iRot1 < nb && iRot2 < nb) {
    t_vect2 u;
    // Taken before the rotation, which moves the two points and would lose the direction needed
    // for polyDev.
    vecteur_unitaire_2pts_2d(point(iRot1), point(iRot2), u);
    laize.Rotation2pts(iRot1, iRot2);
    // A null direction would give c = s = 0 and collapse the whole polygon onto the origin.
    if (u[0] != 0 || u[1] != 0) tournerPoly(ctx.polyDev, u[0], u[1]);
  }

  t_vect2 g;
  // With two grain lines, the direction runs from the middle of their starts to the middle of
  // their ends; otherwise the first line alone gives it.
  if (ctx.categorieDroitFil == 1 && laize.f_idDroitFil3 >= 0 && laize.f_idDroitFil4 >= 0) {
    t_vect2 m1, m2;
    milieu_2d(point(laize.f_idDroitFil1), point(laize.f_idDroitFil3), m1);
    milieu_2d(point(laize.f_idDroitFil2), point(laize.f_idDroitFil4), m2);
    vecteur_2pts_2d(m1, m2, g);
  } else {
    vecteur_2pts_2d(point(laize.f_idDroitFil1), point(laize.f_idDroitFil2), g);
  }

  const t_vect3 &G1 = ctx.droitFil3d[0], &G2 = ctx.droitFil3d[1], &GC1 = ctx.droitFil3d[2],
                &GC2 = ctx.droitFil3d[3];
  // The same grain as seen in the sail, with z dropped. It must be built from the same lines as g,
  // since angA is the angle between the two. When a grain end has no type, h is g itself and no
  // turn is added.
  t_vect2 h;
  if (ctx.refDroitFil[0].type < 0 || ctx.refDroitFil[1].type < 0) {
    h = g;
  } else if (ctx.refDroitFil[2].type < 0 || ctx.refDroitFil[3].type < 0 || ctx.categorieDroitFil != 1) {
    h = {G2[0] - G1[0], G2[1] - G1[1]};
  } else {
    t_vect3 m1, m2;
    milieu_3d(G1, GC1, m1);
    milieu_3d(G2, GC2, m2);
    h = {m2[0] - m1[0], m2[1] - m1[1]};
  }
  const float angA = angle_signe_vecteurs_2d(g, h);

  t_vect2 gTourne;
  rotation_2d(g, gTourne, ctx.offsetAngleDroitFil);
  float angB = angle_signe_vecteurs_2d(t_vect2{1, 0}, gTourne);
  // When the grain runs towards negative x in the sail, the panel is turned a further half turn,
  // so it keeps that sense when flat.
  if (G2[0] - G1[0] < 0) angB += kPi;
  laize.RotationAngle(angB);
  tournerPoly(ctx.polyDev, std::cos(angB), std::sin(angB));

  t_vect2 origine{0, 0};
  if (!f_maillage->f_ZoneRefendue) {
    // The origin is null for now, so RepereLaizeToRepereVoile applies the angle without a shift.
    // The shift is then the difference of the means: a 3D mean at x = 5, y = 7 and a turned flat
    // mean at (2, 3) give the origin (3, 4).
    laize.f_origine_RepVoile = {0, 0};
    laize.f_angle_RepVoile = angB + angA;
    // The outline as GetPolyContourType1Mode1 gives it: its leading run and the closing copy.
    std::vector<t_vect2> contour2d;
    std::vector<float> longueurs;
    const std::vector<t_pointSordi>& points = laize.Points();
    contour2d.reserve(points.size() + 1);
    // Stops at the first point of another type or mode: what follows the leading run is not part
    // of the outline.
    for (size_t i = 0; i < points.size() && estType1Mode1(points[i]); ++i)
      contour2d.push_back({points[i].X, points[i].Y});
    if (!contour2d.empty()) contour2d.push_back(contour2d.front());
    const t_vect2 b =
        laize.RepereLaizeToRepereVoile(baryContourRediscretise2d(contour2d, kSectionsBarycentre, longueurs));
    std::vector<double> normes;
    // Both means use evenly spaced samples, so a stretch crowded with nodes does not pull the
    // centre towards itself.
    const t_vect3 b3 = baryContourRediscretise3d(ctx.contour.Items(), kSectionsBarycentre, normes);
    origine = {b3[0] - b[0], b3[1] - b[1]};
  } else {
    // A panel of a split zone is placed by the x and y of its first B node, not by matching the
    // means.
    const t_liste_Infopoint& rangeeB = *f_maillage->f_Mailles_coutures.GetMaille(ctx.r + 1);
    const t_vect3 B0 = f_maillage->f_Noeuds_coutures.get_element(rangeeB.Items()[0]->numero);
    origine = {B0[0], B0[1]};
  }
  // Set for both branches; the split zone gets its angle only here.
  laize.f_angle_RepVoile = angB + angA;
  laize.f_origine_RepVoile = origine;
}
