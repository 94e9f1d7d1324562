// The structural export of a mast: admission, stations, geometry at every station in the
// model frame, the kept polylines and the order of the object-building steps.

#include "rig/mat_cst.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/mat_sections.h"
#include "rig/outils_cst_rig.h"
#include "rig/repere_mat.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

using namespace vecteurs_cst_rig;

// This is the floor of the merge tolerance. FusionnerStationsMat raises it to 1 % of the tube's
// height range when that is larger, so a range of 30 merges below 0.3 and a range of 0.5 below
// 0.01.
constexpr float kToleranceFusionMin = 0.01f;      // stations closer than this merge
constexpr float kEcartStationsConfondues = 1e-6f;  // two forced stations at one place
// With constant-section beams, interval bounds are lowered by this much, so a station exactly on a
// section height falls into the interval above it rather than the one below.
constexpr float kDecalageSectionConstante = 1e-6f;
constexpr float kDeltaTangenteCST = 0.001f;        // curve parameter step of the tangents
constexpr float kBarycentreAbsentCST = 100000;     // a record's centre beyond this is unset
constexpr int32_t kPointsContourDefautCST = 37;
constexpr float kHauteurInitialeMin = 1e10f;

// The bend frame to the mast frame: about z by θ after removing the start point.
t_vect3 versRepereMatCST(const t_vect3& p, const t_vect3& p_depart, float p_theta) {
  // The start point is removed before the turn so that it becomes the origin and the pivot. The
  // height is then written back from d, so only x and y depend on θ.
  const t_vect3 d = moinsRigCST(p, p_depart);
  t_vect3 r = d;
  rotation_axe_z(d, r, p_theta);
  r[2] = d[2];
  return r;
}

// Directions take only the turn: subtracting the start point, as versRepereMatCST does, would
// change their orientation.
t_vect3 tournerZCST(const t_vect3& v, float p_theta) {
  t_vect3 r = v;
  rotation_axe_z(v, r, p_theta);
  r[2] = v[2];
  return r;
}

void ajouterStationCST(std::vector<t_StationMat>& pv_stations, float p_h, bool p_forcee) {
  pv_stations.push_back({p_h, p_forcee});
}

// Index of p_nom among the named points, case ignored; -1 when absent.
int32_t indicePointNommeCST(const TStringList& p_noms, const std::string& p_nom) {
  for (int32_t i = 0; i < p_noms.Count(); ++i)
    if (SameText(p_noms[i], p_nom)) return i;
  return -1;
}

int32_t nombrePointsContourCST(const t_pMat& p_bloc) {
  // The two halves share a point, hence the minus one: 19 points per half give 37, the same as the
  // default. A positive setting wins over the drawn sections.
  if (p_bloc.f_StructureNbPtsToDescribeHalfSection > 0)
    return 2 * p_bloc.f_StructureNbPtsToDescribeHalfSection - 1;
  if (p_bloc.f_sectionsTube.Count() > 0 && p_bloc.f_listePolySections.Count() > 0) {
    // Without a setting, the first section's outline decides the count for the whole tube; the
    // other sections are then discretised to that same number.
    const t_polygone_2d* premier = p_bloc.f_listePolySections.get_element(0);
    if (premier != nullptr && premier->Count() >= 1) return premier->Count();
  }
  return kPointsContourDefautCST;
}

// Sec_Height is not set here because the station loop writes it before each use of the record.
t_sectionProperties recordZeroCST() {
  t_sectionProperties r;
  r.Sec_kCisy = 0;
  r.Sec_kCisz = 0;
  r.Sec_BarySection = {0, 0};
  r.Sec_Thickness = 0;
  return r;
}

void journaliserMatCST(const std::string& p_message) {
  LogToAttachedAppenders(ERROR_LEVEL, "t_Mat", p_message);
}

}  // namespace

// ---- Stations

bool NomPointForceStationMat(const std::string& p_nom) {
  // Spaces and case don't matter: " S3" forces a station, as does "top+". "s0" and "s10" don't,
  // and neither does "a+b+", because only the first "+" is looked at.
  const std::string nom = Trim(LowerCase(p_nom));
  if (nom.size() == 2 && nom[0] == 's' && nom[1] >= '1' && nom[1] <= '9') return true;
  // An empty name counts: no "+" is then at its (null) last position.
  const size_t plus = nom.find('+');
  if (nom.empty()) return true;
  return plus != std::string::npos && plus + 1 == nom.size();
}

// The list must already be sorted by height: the range is read from its two ends and only
// neighbours are compared. Each turn either removes a station or advances i, so the loop ends.
// After a removal i stays put, and the new pair at that place is tested in its turn.
void FusionnerStationsMat(std::vector<t_StationMat>& pv_stations) {
  float tau = kToleranceFusionMin;
  if (pv_stations.size() >= 2) {
    const float etendue = (pv_stations.back().hauteur - pv_stations.front().hauteur) / 100;
    if (etendue >= kToleranceFusionMin) tau = etendue;
  }
  auto retirer = [&](size_t k) { pv_stations.erase(pv_stations.begin() + std::ptrdiff_t(k)); };
  size_t i = 0;
  while (pv_stations.size() >= 2 && i < pv_stations.size() - 1) {
    const size_t dernierePaire = pv_stations.size() - 2;
    // These references are stale once retirer has run, since erasing shifts the elements; they are
    // taken afresh at each turn.
    const t_StationMat& s0 = pv_stations[i];
    const t_StationMat& s1 = pv_stations[i + 1];
    const float d = std::fabs(s0.hauteur - s1.hauteur);
    if (d >= tau) {
      ++i;
    } else if (s0.forcee && s1.forcee) {
      // Two forced stations both stay even when closer than tau, unless they practically coincide.
      // For the last pair the lower one goes, which keeps the end of the tube.
      if (d < kEcartStationsConfondues)
        retirer(i == dernierePaire ? i : i + 1);
      else
        ++i;
    } else if (s0.forcee) {
      retirer(i + 1);
    } else if (s1.forcee) {
      retirer(i);
    } else if (i == 0) {
      // The first station has no neighbour below to compare with, so the second goes. When only
      // two remain, both are kept, so that the tube still has a length.
      if (pv_stations.size() > 2)
        retirer(1);
      else
        ++i;
    } else if (i == dernierePaire) {
      retirer(i);
    } else {
      // The station with the nearer outer neighbour goes, which evens out the gaps. With 0, 5,
      // 5.05 and 10, tau is 0.1; at i = 1 the gap after is 4.95 and the gap before is 5, so 5.05
      // is removed and 5 stays.
      const float apres = std::fabs(pv_stations[i + 1].hauteur - pv_stations[i + 2].hauteur);
      const float avant = std::fabs(pv_stations[i - 1].hauteur - pv_stations[i].hauteur);
      retirer(apres > avant ? i : i + 1);
    }
  }
}

void SubdiviserStationsMat(std::vector<t_StationMat>& pv_stations, int32_t p_sousElements) {
  if (pv_stations.size() < 2) return;
  const int32_t divisions = std::max(1, p_sousElements);
  const float pas = std::fabs(pv_stations.back().hauteur - pv_stations.front().hauteur) / float(divisions);
  // A zero range would make the division below meaningless; the negated test also stops a step
  // that is not a number.
  if (!(pas > 0)) return;
  for (size_t i = 0; i + 1 < pv_stations.size(); ++i) {
    const float h0 = pv_stations[i].hauteur;
    const float h1 = pv_stations[i + 1].hauteur;
    const float longueur = h1 - h0;
    if (!(std::fabs(longueur) > pas)) continue;
    // Rounding up keeps each piece no longer than the step. With stations 0, 3, 10 and 5
    // sub-elements the step is 2: the first interval gets n = 2 and a station at 1.5, the second n
    // = 4 and stations at 4.75, 6.5 and 8.25.
    const int32_t n = std::max(1, int32_t(std::ceil(std::fabs(longueur) / pas)));
    const float ecart = longueur / float(n);
    // Heights h0 and h1 were copied beforehand because inserting can move the vector's storage.
    // Inserting at i + k with k rising keeps the list sorted. The new stations are not forced.
    for (int32_t k = 1; k < n; ++k)
      pv_stations.insert(pv_stations.begin() + std::ptrdiff_t(i) + k, {h0 + float(k) * ecart, false});
    // Skips the stations just inserted; the loop's own increment then lands on the old upper end
    // of the interval.
    i += size_t(n - 1);
  }
}

int32_t IntervalleSectionsMat(const t_liste_vect3& p_sections, float p_h, bool p_sectionConstante) {
  const int32_t n = p_sections.Count();
  if (n < 2) return -1;
  const float decalage = p_sectionConstante ? kDecalageSectionConstante : 0.0f;
  // Remembers the last interval of non-zero length, used when none holds the height. With sections
  // at 0, 5 and 10 and constant sections, h = 5 gives interval 1, and h = 10 is in no lowered
  // interval, so it also falls back to 1.
  int32_t dernier = -1;
  for (int32_t i = 0; i + 1 < n; ++i) {
    const float z0 = p_sections.get_element(i)[2];
    const float z1 = p_sections.get_element(i + 1)[2];
    if (z1 == z0) continue;  // two sections at one height bound nothing
    dernier = i;
    if (z0 - decalage <= p_h && p_h <= z1 - decalage) return i;
  }
  // If all sections share one height, n - 2 is returned, so that i + 1 is still a valid section
  // index for the caller.
  return dernier >= 0 ? dernier : n - 2;
}

void IndicesFacesMat(int32_t p_methode, int32_t p_C, int32_t& pv_F, int32_t& pv_A) {
  // For 37 points the middle is index 18, opposite index 0. An even count gives a half, which the
  // default rounding mode takes to the even integer: 36 points give 17.5, hence 18.
  const int32_t milieu = int32_t(std::nearbyint(float(p_C - 1) / 2));
  if (p_methode == 4 || p_methode == 5) {
    pv_F = milieu;
    pv_A = 0;
  } else {
    pv_F = 0;
    pv_A = milieu;
  }
}

// With p_trigo the walk goes down the indices, otherwise up. For 37 points from 0 to 18, going up
// gives 0, 1, … 18, and going down gives 0, 35, 34, … 18: 19 points either way.
std::vector<int32_t> IndicesDemiSectionMat(int32_t p_F, int32_t p_T, int32_t p_C, bool p_trigo) {
  std::vector<int32_t> r;
  if (p_C < 2) {
    r.push_back(p_T);
    return r;
  }
  int32_t cible = p_T;
  int32_t k = p_F;
  // The outline ends on its first point: the walk skips the duplicate.
  if (p_trigo) {
    // Index p_C - 1 is the same point as 0, and the downward walk wraps from 0 to p_C - 2, so it
    // would not meet p_C - 1 as a target. The upward walk makes the opposite replacement, as it
    // wraps to 1.
    if (cible == p_C - 1) cible = 0;
    // The size test bounds the walk when the target is an index that the walk never reaches.
    while (k != cible && int32_t(r.size()) <= p_C) {
      r.push_back(k);
      --k;
      if (k < 0) k = p_C - 2;
    }
  } else {
    if (cible == 0) cible = p_C - 1;
    while (k != cible && int32_t(r.size()) <= p_C) {
      r.push_back(k);
      ++k;
      if (k > p_C - 1) k = 1;
    }
  }
  r.push_back(cible);
  return r;
}

// ---- Frames

t_vect3 t_ExportCSTMat::VersModelePoint(const t_vect3& p) const {
  // Relies on model, M and positionnementGlobal, which PreparerExportCSTMat must have filled
  // first. A globally positioned mast uses the model's placement alone, without the element's own
  // frame.
  t_vect3 r;
  TransformerPoint44(positionnementGlobal ? model->f_MatMiseEnPlaceCST : M, p, r);
  return r;
}

t_vect3 t_ExportCSTMat::VersModeleDirection(const t_vect3& p) const {
  // Subtracting the image of the origin cancels the translation of M and leaves only its linear
  // part.
  t_vect3 a, o;
  TransformerPoint44(M, p, a);
  TransformerPoint44(M, {0, 0, 0}, o);
  return moinsRigCST(a, o);
}

// ---- The mast-frame lookup of the structural model

void EnregistrerRechercheRepereMatCST() {
  SetMastFrameLookup([](t_element3D* p_element) -> std::optional<t_RepereMatCST> {
    t_repere_mat* repere = TrouverRepereMat(p_element);
    // An element without a mast frame, or whose frame has no parameter block, gives an empty
    // result rather than a record of defaults.
    if (repere == nullptr || !repere->f_pRepere_Mat) return std::nullopt;
    const t_pRepere_Mat& bloc = repere->pRepere_Mat();
    return t_RepereMatCST{repere->GetIdentificateur(), bloc.f_RefPt1, bloc.f_RefInternePt1,
                          bloc.f_StructureRotationMode};
  });
}

// ---- The export

namespace {

// The stations, the anchorage height, the start point and the turn θ.
void choisirStationsCST(t_Mat& p_mat, t_ExportCSTMat& p_e, t_vect3& pv_depart, float& pv_theta) {
  t_pMat& bloc = *p_e.bloc;
  const float Ldev = p_mat.LongueurCintre();
  float zMin = kHauteurInitialeMin, zMax = -kHauteurInitialeMin;
  const int32_t nbSections = bloc.f_sectionsTube.Count();
  for (int32_t i = 0; i < nbSections; ++i) {
    const float z = bloc.f_sectionsTube.get_element(i)[2];
    // The two end sections are forced so that merging cannot shorten the tube. Sections in between
    // are forced only on request.
    const bool forcee = i == 0 || i == nbSections - 1 || bloc.f_StructureForceBeamDivisionAtUserDefinedSections;
    ajouterStationCST(p_e.stations, z, forcee);
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
  }
  for (int32_t i = 0; i < bloc.listePoints.Count(); ++i) {
    // Named points are measured from the lowest section, whereas stations use the section heights:
    // with zMin = 2, a point at 5 gives a station at 7. Points at or beyond the ends add nothing.
    const float h = bloc.listePoints.get_element(i)[2] + zMin;
    if (!(zMin < h && h < zMax)) continue;
    // A point without an entry in the name list gets an empty name and therefore forces its
    // station.
    const std::string nom = i < bloc.listeNoms.Count() ? bloc.listeNoms[i] : std::string();
    ajouterStationCST(p_e.stations, h, NomPointForceStationMat(nom));
  }

  bool avecAncrage = false;
  t_mat44 rot;
  t_vect3 dir;
  // By default the chord runs between the ends of the bend curve, both in the plan and on the
  // image. With no specific connection the two chords are equal and θ is zero.
  t_vect3 C0 = p_mat.f_cintre->Point_a(0), C1 = p_mat.f_cintre->Point_a(1);
  t_vect2 L{C0[0], C0[1]}, U{C1[0], C1[1]};
  t_vect3 imageFin = C1;
  pv_depart = C0;
  auto connexion = [&](bool p_specifique, const std::string& p_ref, t_vect3& p_point, bool p_basse,
                       t_vect2& pv_plan, t_vect3& pv_image) {
    if (!p_specifique) return;
    if (!p_ref.empty()) {
      const int32_t k = indicePointNommeCST(bloc.listeNoms, p_ref);
      // p_point refers to the parameter block itself, so finding the name also overwrites the
      // stored connection point. An unknown name leaves the stored coordinates in use.
      if (k >= 0 && k < bloc.listePoints.Count()) p_point = bloc.listePoints.get_element(k);
    }
    const float h = p_point[2] + zMin;
    if (zMin < h && h < zMax) {
      ajouterStationCST(p_e.stations, h, true);
      // Only a lower connection strictly inside the tube sets the anchorage height; otherwise it
      // falls back to zMin further down.
      if (p_basse) {
        p_e.hauteurAncrage = h;
        avecAncrage = true;
      }
    }
    pv_plan = {p_point[0], p_point[2]};
    // The connection's place on the bent tube replaces the curve's end. For the lower connection
    // this becomes the start point, the origin of the mast frame.
    pv_image = p_mat.GetImagePoint(p_point, false, Ldev, kDeltaTangenteCST, rot, dir);
  };
  connexion(bloc.f_SpecificLowerConnection, bloc.f_SpecificLowerConnectionRef, bloc.f_LowerConnection, true, L,
            pv_depart);
  connexion(bloc.f_SpecificUpperConnection, bloc.f_SpecificUpperConnectionRef, bloc.f_UpperConnection, false, U,
            imageFin);
  if (!avecAncrage) p_e.hauteurAncrage = zMin;
  // This station lies 1 % above the base, right at the merge tolerance, so it has to be forced to
  // be sure to survive.
  if (bloc.f_StructureIntegratedMastJackSystem == 1)
    ajouterStationCST(p_e.stations, zMin + (zMax - zMin) / 100, true);
  // Merging and subdivision both need rising heights. A stable sort keeps stations of equal height
  // in the order they were added.
  std::stable_sort(p_e.stations.begin(), p_e.stations.end(),
                   [](const t_StationMat& a, const t_StationMat& b) { return a.hauteur < b.hauteur; });

  const t_vect2 cordeImage{imageFin[0] - pv_depart[0], imageFin[1] - pv_depart[1]};
  // θ is the signed angle between the chord of the bent tube and the chord of the unbent
  // connection points.
  pv_theta = angle_signe_vecteurs_2d(cordeImage, {U[0] - L[0], U[1] - L[1]});
}

// The neutral point of every tube section.
std::vector<t_vect2> pointsNeutresSectionsCST(const t_pMat& p_bloc, const t_liste_polygone_2d& p_contours) {
  std::vector<t_vect2> r;
  const int32_t n = p_bloc.f_sectionsTube.Count();
  for (int32_t k = 0; k < n; ++k) {
    // A section without a record gets a centre beyond the threshold on both axes, and so takes the
    // same path as an unset one.
    const t_vect2 b = k < p_bloc.f_sectionsProperties.Count() ? p_bloc.f_sectionsProperties.get_element(k).Sec_BarySection
                                                             : t_vect2{1e10f, 1e10f};
    const bool xAbsent = std::fabs(b[0]) > kBarycentreAbsentCST;
    const bool yAbsent = std::fabs(b[1]) > kBarycentreAbsentCST;
    if (xAbsent && yAbsent) {
      t_polygone_2d* contour = k < p_contours.Count() ? p_contours.get_element(k) : nullptr;
      r.push_back(contour != nullptr && contour->Count() > 0 ? contour->GetBaryCentre() : t_vect2{0, 0});
    } else {
      const t_vect2 o = k < p_bloc.f_OffsetSectionsTube.Count() ? p_bloc.f_OffsetSectionsTube.get_element(k)
                                                               : t_vect2{0, 0};
      // A single unset axis counts as zero before the offset is added: a centre of (1e10, 0.02)
      // with an offset of (0.01, 0) gives (0.01, 0.02). The offset is not added to a centre taken
      // from the outline.
      r.push_back({(xAbsent ? 0.0f : b[0]) + o[0], (yAbsent ? 0.0f : b[1]) + o[1]});
    }
  }
  return r;
}

t_vect2 pointContourCST(const t_liste_polygone_2d& p_contours, int32_t p_k, int32_t p_r) {
  if (p_k < 0 || p_k >= p_contours.Count()) return {0, 0};
  const t_polygone_2d* c = p_contours.get_element(p_k);
  if (c == nullptr || p_r < 0 || p_r >= c->Count()) return {0, 0};
  return c->get_element(p_r);
}

// The geometry at every station, in the mast frame.
void calculerGeometrieStationsCST(t_Mat& p_mat, t_ExportCSTMat& p_e, const t_vect3& p_depart, float p_theta) {
  t_pMat& bloc = *p_e.bloc;
  const int32_t C = p_e.C;
  t_liste_polygone_2d contoursSections;
  DiscretiserSectionsMat(bloc, contoursSections, C);
  const std::vector<t_vect2> neutres = pointsNeutresSectionsCST(bloc, contoursSections);
  IndicesFacesMat(bloc.f_SectionDiscretizationMethod, C, p_e.F, p_e.A);
  // The identifier counts from 1 and the index from 0, so an identifier of 0 gives -1, meaning no
  // custom generatrix.
  p_e.G = bloc.f_StructureTrackCustomGenID - 1;
  const bool constante = bloc.f_StructureUseConstantSectionBeamElements;
  const float z0 = bloc.f_sectionsTube.get_element(0)[2];

  t_courbe& cintre = *p_mat.f_cintre;
  auto pointCintre = [&](float t) { return versRepereMatCST(cintre.Point_a(t), p_depart, p_theta); };
  const t_vect3 c = tournerZCST(cintre.GetVectCordeAdim(), p_theta);
  const t_vect3 v = tournerZCST(cintre.vectdir(), p_theta);

  t_liste_polygone_3d& generatrices = *p_mat.f_FSI_listePolysGeneratrices3DPourQel;
  // There is one polyline more than outline points: the last, at index C, receives the neutral
  // fibre.
  for (int32_t k = 0; k <= C; ++k) generatrices.ajouter(std::make_unique<t_polygone_3d>());

  // The records live outside the loop: where an interval has none, the previous station's values
  // stay, or zeros at the start, and only the heights are updated.
  t_sectionProperties rec0 = recordZeroCST(), rec1 = recordZeroCST();
  float meilleurEcart = -1;
  for (int32_t s = 0; s < p_e.n(); ++s) {
    const float h = p_e.stations[size_t(s)].hauteur;
    // The tube section around the station; the anchorage's station is the nearest one.
    const int32_t i = IntervalleSectionsMat(bloc.f_sectionsTube, h, constante);
    const float ecartAncrage = std::fabs(h - p_e.hauteurAncrage);
    // The strict comparison gives a tie to the lower station. The index is settled only once all
    // stations have been visited.
    if (meilleurEcart < 0 || ecartAncrage < meilleurEcart) {
      meilleurEcart = ecartAncrage;
      p_e.a = s;
    }
    const t_vect3 secI = bloc.f_sectionsTube.get_element(i);
    const t_vect3 secJ = bloc.f_sectionsTube.get_element(i + 1);
    const float zi = secI[2], zj = secJ[2];
    if (i + 1 < bloc.f_sectionsProperties.Count()) {
      rec0 = bloc.f_sectionsProperties.get_element(i);
      rec1 = bloc.f_sectionsProperties.get_element(i + 1);
    }
    rec0.Sec_Height = zi;
    rec1.Sec_Height = zj;
    // The bend's frame at the station.
    const float ti = p_mat.HauteurVersParametreCintre(zi - z0);
    const float tj = p_mat.HauteurVersParametreCintre(zj - z0);
    const float t = p_mat.HauteurVersParametreCintre(h - z0);
    const t_vect3 Pref = pointCintre(t);
    // The tangent is a backward difference, and a forward one near the foot, where the parameter
    // would turn negative. Both run towards rising t, so X keeps the same sense along the tube.
    const t_vect3 X = unitaireRigCST(t - kDeltaTangenteCST < 0 ? moinsRigCST(pointCintre(t + kDeltaTangenteCST), Pref)
                                                            : moinsRigCST(Pref, pointCintre(t - kDeltaTangenteCST)));
    // Z depends only on the curve's chord and direction, so it is the same at all stations; Y
    // completes the frame and varies with the tangent.
    const t_vect3 Z = unitaireRigCST(vectorielRigCST(c, v));
    const t_vect3 Y = unitaireRigCST(vectorielRigCST(Z, X));
    // The outline and neutral point, interpolated between the two sections around the station.
    const float f = tj != ti ? (t - ti) / (tj - ti) : 0.0f;
    auto interpoler = [f](const t_vect2& a, const t_vect2& b) {
      return t_vect2{a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f};
    };
    auto contour = std::make_unique<t_polygone_2d>();
    for (int32_t k = 0; k < C; ++k)
      contour->ajouter(interpoler(pointContourCST(contoursSections, i, k), pointContourCST(contoursSections, i + 1, k)));
    const t_vect2 N = interpoler(neutres[size_t(i)], neutres[size_t(i + 1)]);
    // The beam properties there, about the interpolated neutral point.
    t_vect2 demiTaille{secI[0], secI[1]};
    if (zj != zi) InterpolerPoint2DParametre({secI[0], secI[1]}, {secJ[0], secJ[1]}, demiTaille, h, zi, zj);
    t_sectionProperties proprietes = CalculerProprietesSectionPoutre(
        constante, rec0, rec1, h, zi, zj, demiTaille, {secI[0], secI[1]}, {secJ[0], secJ[1]});
    // Written after the calculation so that the stored centre is the very point from which the
    // neutral fibre is placed.
    proprietes.Sec_BarySection = N;
    // The outline around the neutral fibre, into space.
    const t_vect3 Pnf = plusRigCST(Pref, plusRigCST(foisRigCST(N[0], Y), foisRigCST(N[1], Z)));
    // This must precede any call of versEspace, which starts from Pnf: with N = (0.1, 0), the
    // point (0.3, 0.05) becomes (0.2, 0.05). Without it, N would be counted twice.
    contour->EditValues([&](std::vector<t_vect2>& valeurs) {
      for (t_vect2& p : valeurs) p = {p[0] - N[0], p[1] - N[1]};
    });
    auto versEspace = [&](int32_t k) {
      const t_vect2 p = contour->get_element(k);
      return plusRigCST(Pnf, plusRigCST(foisRigCST(p[0], Y), foisRigCST(p[1], Z)));
    };
    // The front, back and custom points, and a point on every generatrix.
    const t_vect3 avant = versEspace(p_e.F);
    const t_vect3 arriere = versEspace(p_e.A);
    // Without a valid custom index, the custom line follows the back face, so it still has one
    // point per station.
    const t_vect3 custom = (p_e.G >= 0 && p_e.G < C) ? versEspace(p_e.G) : arriere;
    for (int32_t k = 0; k < C; ++k) generatrices.get_element(k)->ajouter(versEspace(k));
    generatrices.get_element(C)->ajouter(Pnf);
    // The half section from the front point to the back (or the custom track point).
    const int32_t cible = (bloc.f_StructureTrackMode == 4 && p_e.G >= 0 && p_e.G < C) ? p_e.G : p_e.A;
    auto demi = std::make_unique<t_polygone_3d>();
    for (int32_t k : IndicesDemiSectionMat(p_e.F, cible, C, contour->SensRotationIsTrigo()))
      demi->ajouter(versEspace(k));
    p_e.ligneReference.ajouter(Pref);
    p_e.fibreNeutre.ajouter(Pnf);
    p_e.X.ajouter(X);
    p_e.Y.ajouter(Y);
    p_e.Z.ajouter(Z);
    p_e.faceAvant.ajouter(avant);
    p_e.faceArriere.ajouter(arriere);
    p_e.generatriceCustom.ajouter(custom);
    // From here versEspace can no longer be called, because it reads the outline that is moved
    // away. The lists must all grow by one per station, since they share the station index.
    p_e.contours.Ajouter(std::move(contour));
    p_e.proprietes.ajouter(proprietes);
    p_e.demiTailles.ajouter(demiTaille);
    p_e.demiSections.ajouter(std::move(demi));
  }
}

// Everything into the model frame.
void versRepereModeleCST(t_Mat& p_mat, t_ExportCSTMat& p_e) {
  // Points are replaced in place, so a second call would apply the placement twice. Outlines and
  // properties are left out because they stay in section coordinates.
  auto points = [&](t_liste_vect3& l) {
    l.EditValues([&](std::vector<t_vect3>& valeurs) {
      for (t_vect3& p : valeurs) p = p_e.VersModelePoint(p);
    });
  };
  auto directions = [&](t_liste_vect3& l) {
    l.EditValues([&](std::vector<t_vect3>& valeurs) {
      for (t_vect3& p : valeurs) p = p_e.VersModeleDirection(p);
    });
  };
  points(p_e.ligneReference);
  points(p_e.fibreNeutre);
  points(p_e.faceAvant);
  points(p_e.faceArriere);
  points(p_e.generatriceCustom);
  t_liste_polygone_3d& generatrices = *p_mat.f_FSI_listePolysGeneratrices3DPourQel;
  for (int32_t k = 0; k < generatrices.Count(); ++k) points(*generatrices.get_element(k));
  for (int32_t k = 0; k < p_e.demiSections.Count(); ++k) points(*p_e.demiSections.get_element(k));
  directions(p_e.X);
  directions(p_e.Y);
  directions(p_e.Z);
}

}  // namespace

void PreparerExportCSTMat(t_Mat& p_mat, t_SuiviModelFile& p_SuiviModel, const t_mat44& p_repere,
                          t_ExportCSTMat& pv_e) {
  t_ExportCSTMat& e = pv_e;
  t_pMat& bloc = *p_mat.f_pMat;
  e.mat = &p_mat;
  e.bloc = &bloc;
  e.model = &p_SuiviModel;
  e.type = p_SuiviModel.f_modelType;
  e.ident = p_mat.GetIdentificateur();
  // The outline's size and the placement of the mast into the model.
  e.C = nombrePointsContourCST(bloc);
  t_mat44 R;
  // M combines the model's placement, the caller's frame and the mast's position. It must be
  // complete before versRepereModeleCST runs.
  ProduitMatrices44(p_repere, p_mat.f_position, R);
  ProduitMatrices44(p_SuiviModel.f_MatMiseEnPlaceCST, R, e.M);
  e.positionnementGlobal = p_mat.f_positionnementGlobal;
  TStringList prefixes;
  FillPrefixesVoilesCST(prefixes, p_SuiviModel.f_DoubleSkinMainForQel);
  e.iSailSystem = prefixes.IndexOf(bloc.f_Qel_System);
  // The former Qel outlines go.
  p_mat.f_FSI_poly3dFaceAvantPourQel.reset();
  p_mat.f_FSI_poly3dFaceArrierePourQel.reset();
  p_mat.f_FSI_poly3dRefLinePourQel.reset();
  // A fresh list is needed, since the station loop dereferences it and appends its polylines by
  // index from 0.
  p_mat.f_FSI_listePolysGeneratrices3DPourQel = std::make_unique<t_liste_polygone_3d>();
  t_vect3 depart{0, 0, 0};
  float theta = 0;
  choisirStationsCST(p_mat, e, depart, theta);
  // Merging comes before subdividing because the inserted stations are not forced and could be
  // merged away. Geometry follows once the station list is final.
  FusionnerStationsMat(e.stations);
  SubdiviserStationsMat(e.stations, bloc.f_StructureSubElemsNumber);
  calculerGeometrieStationsCST(p_mat, e, depart, theta);
  versRepereModeleCST(p_mat, e);
  // The faces and reference line that the Qel model draws.
  p_mat.f_FSI_poly3dFaceAvantPourQel = std::make_unique<t_polygone_3d>(e.faceAvant);
  p_mat.f_FSI_poly3dFaceArrierePourQel = std::make_unique<t_polygone_3d>(e.faceArriere);
  p_mat.f_FSI_poly3dRefLinePourQel = std::make_unique<t_polygone_3d>(e.ligneReference);
}

bool t_Mat::ExporterCST(const t_ArgsExportCST& p_args) {
  t_pMat& bloc = *f_pMat;
  // Exported once, and only when the base element lets it.
  if (!AdmettreExportCSTRig(*this, p_args, &bloc.f_Qel_System)) return false;
  if (p_args.p_SuiviModel == nullptr || p_args.p_CurrentListeObj == nullptr) {
    journaliserMatCST(GetIdentificateur() + ": no structural model, the tube is not exported");
    return false;
  }
  Recalculer3DSiNecessaire();
  // PreparerExportCSTMat depends on this check: with fewer than two sections there is no interval
  // to index, and it dereferences the bend curve.
  if (bloc.f_sectionsTube.Count() < 2 || !f_cintre) {
    journaliserMatCST(GetIdentificateur() + ": fewer than two tube sections, the tube is not exported");
    return false;
  }

  t_ExportCSTMat e;
  e.liste = p_args.p_CurrentListeObj;
  PreparerExportCSTMat(*this, *p_args.p_SuiviModel, p_args.p_repere, e);

  // The mast's objects: anchorage, induced anchorages, beams or rigid body, track, fluid mesh, bend points.
  const bool qel = e.type == MT_QEL;
  const bool rigide = bloc.f_StructureDeformationMode == 0;
  auto nul = std::make_unique<t_CST_NUL>();
  nul->source = e.ident;
  p_args.p_CurrentListeObj->AjouterCST(std::move(nul));
  // The reference point and the largest stiffness are stored in e before the steps that receive
  // it.
  e.ptReference = RechercherPtCSTAncrage(p_args.p_SuiviModel, this, bloc.f_RefPt1, bloc.f_RefInternePt1);
  e.ESmax = e.proprietes.GetESMax();
  AjouterAncrageTubeCST(e);
  // Outside Qel, induced anchorages come before the beams and may use a solved model. For Qel they
  // come after, and their points are collected in e.
  if (!qel) AjouterAncragesInduitsTubeCST(e, p_args.p_ListeObjResultDockTune, nullptr);
  // Only a rigid Qel mast has no beams: its mass is computed instead, and the rigid body is added
  // as the last step.
  if (!(qel && rigide)) AjouterPoutresTubeCST(e);
  if (qel && rigide) CalculerMasseTubeCST(e);
  if (qel && !rigide) AjouterRelachementsPoutresQel(e);
  if (qel) AjouterAncragesInduitsTubeCST(e, nullptr, &e.ancragesInduitsQel);
  AjouterRailTubeCST(e);
  AjouterMaillageFluideTubeCST(e);
  AjouterPointsMesureCintreCST(e);
  if (qel && rigide) AjouterRigidBodyTubeQel(e);

  // The structural objects belong to the model.
  e.pointsTube.clear();
  e.ancragesInduitsQel.clear();
  e.sections.clear();
  e.poutres.clear();
  e.pointsAero.clear();
  return true;
}
