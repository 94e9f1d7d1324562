// The mast element's geometry: straight-mast coordinates to the bent mast and back, the
// frames, and the mesh builder (stations, rings, skin, neutral axis, anchorages).

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/text_basics.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "rig/mat_sections.h"
#include "rig/vecteurs_cst_rig.h"
#include "scene/resolution_ancrage.h"

namespace {

using namespace vecteurs_cst_rig;

constexpr int32_t kPasHauteurCintre = 200;     // steps of the height walk along the curve
constexpr float kDeltaTangente = 0.001f;       // parameter step of the tangents
constexpr double kDiviseurPrecisionInverse = 50000;  // the inverse stops at L / 50000
constexpr int32_t kMaxIterationsInverse = 100;
constexpr int32_t kSousElementsMin = 1;
constexpr int32_t kSousElementsMax = 500;
constexpr int32_t kPointsAnneauDefaut = 37;
constexpr float kBarycentreAbsent = 100000;    // a record's centre beyond this is unset
constexpr float kAngleLissageMat = 0.4363323f;  // 25°
constexpr int32_t kSeuilAxeNeutreClair = 384;   // darker element colours get a white axis

// Point r of outline k; a missing outline or point counts as the origin.
t_vect2 pointContourMat(const t_liste_polygone_2d& p_contours, int32_t p_k, int32_t p_r) {
  if (p_k < 0 || p_k >= p_contours.Count()) return {0, 0};
  const t_polygone_2d* c = p_contours.get_element(p_k);
  if (c == nullptr || p_r >= c->Count()) return {0, 0};
  return c->get_element(p_r);
}

// Index of p_nom among the names, case ignored; -1 when absent.
int32_t indiceNomMat(const TStringList& p_noms, const std::string& p_nom) {
  for (int32_t i = 0; i < p_noms.Count(); ++i)
    if (SameText(p_noms[i], p_nom)) return i;
  return -1;
}

// Points per ring: twice the half-section count less one, else the first polygon
// section's, else the default.
int32_t NbPointsAnneauMat(const t_pMat& bloc) {
  const int32_t nbSections = bloc.f_sectionsTube.Count();
  int32_t P = kPointsAnneauDefaut;
  if (bloc.f_StructureNbPtsToDescribeHalfSection > 0) {
    P = 2 * bloc.f_StructureNbPtsToDescribeHalfSection - 1;
  } else if (nbSections > 0 && bloc.f_listePolySections.Count() > 0 &&
             bloc.f_listePolySections.get_element(0) != nullptr &&
             bloc.f_listePolySections.get_element(0)->Count() >= 1) {
    P = bloc.f_listePolySections.get_element(0)->Count();
  }
  return P;
}

// The centre of each section: the record's barycentre with the section offset, or the
// outline's barycentre when the record has none.
std::vector<t_vect2> CentresSectionsMat(const t_pMat& bloc, const t_liste_polygone_2d& contours) {
  const int32_t nbSections = bloc.f_sectionsTube.Count();
  std::vector<t_vect2> centres(size_t(nbSections), t_vect2{0, 0});
  for (int32_t k = 0; k < nbSections; ++k) {
    const auto& records = bloc.f_sectionsProperties.Items();
    const bool avecRecord = k < int32_t(records.size()) && records[size_t(k)] != nullptr;
    const t_vect2 b = avecRecord ? records[size_t(k)]->Sec_BarySection
                                 : t_vect2{2 * kBarycentreAbsent, 2 * kBarycentreAbsent};
    if (std::fabs(b[0]) > kBarycentreAbsent && std::fabs(b[1]) > kBarycentreAbsent) {
      if (k < contours.Count() && contours.get_element(k) != nullptr && contours.get_element(k)->Count() > 0)
        centres[size_t(k)] = contours.get_element(k)->GetBaryCentre();
    } else {
      const t_vect2 o = k < bloc.f_OffsetSectionsTube.Count() ? bloc.f_OffsetSectionsTube.get_element(k)
                                                              : t_vect2{0, 0};
      centres[size_t(k)] = {(std::fabs(b[0]) > kBarycentreAbsent ? 0.0f : b[0]) + o[0],
                            (std::fabs(b[1]) > kBarycentreAbsent ? 0.0f : b[1]) + o[1]};
    }
  }
  return centres;
}

}  // namespace

// ---- Frames

t_vect3 t_Mat::VersRepereLocalMat(const t_vect3& p_point) const {
  return VersRepereEspar(p_point, f_PLowerCon, f_Orientation);
}

t_vect3 t_Mat::DepuisRepereLocalMat(const t_vect3& p_point) const {
  t_vect3 r = p_point;
  rotation_axe_z(p_point, r, -f_Orientation);
  r[2] = p_point[2];
  return plusRigCST(r, f_PLowerCon);
}

t_mat44 t_Mat::TournerRotationMat(const t_mat44& p_rotation) const {
  return TournerRotationEspar(p_rotation, f_Orientation);
}

// ---- Along the bend curve

t_vect3 t_Mat::PointCintre(float p_u) { return f_cintre->Point_a(p_u); }

float t_Mat::LongueurCintre() { return f_cintre ? f_cintre->Polygone3d().longueur_dev() : 0.0f; }

float t_Mat::HauteurVersParametreCintre(float p_hauteur) {
  if (!f_cintre || !(p_hauteur > 0)) return 0;
  const float pas = 1.0f / kPasHauteurCintre;
  double somme = 0;
  t_vect3 precedent = PointCintre(0);
  for (int32_t k = 0; k < kPasHauteurCintre; ++k) {
    const float u = float(k) / kPasHauteurCintre;
    const t_vect3 suivant = PointCintre(float(k + 1) / kPasHauteurCintre);
    const double d = distance_3d(precedent, suivant);
    if (somme + d > p_hauteur) return std::min(1.0f, u + float((p_hauteur - somme) / d) * pas);
    somme += d;
    precedent = suivant;
  }
  return 1;
}

t_vect3 t_Mat::GetImagePoint(const t_vect3& p_point, bool p_peutDepasserLimites,
                             float p_LdevCintre, float p_delta, t_mat44& p_rotationLocale,
                             t_vect3& p_dir) {
  p_rotationLocale = mat44_identite;
  p_dir = {0, 0, 0};
  if (!f_cintre) return {0, 0, 0};
  const float h = p_point[2];
  const float L = p_LdevCintre;
  const float delta = p_delta;
  t_vect3 base, T;
  if (h < 0) {
    const t_vect3 C0 = PointCintre(0);
    T = unitaireRigCST(moinsRigCST(PointCintre(delta), C0));
    base = p_peutDepasserLimites ? plusRigCST(C0, foisRigCST(h, T)) : C0;
  } else if (h > L) {
    const t_vect3 C1 = PointCintre(1);
    T = unitaireRigCST(moinsRigCST(C1, PointCintre(1 - delta)));
    base = p_peutDepasserLimites ? plusRigCST(C1, foisRigCST(h - L, T)) : C1;
  } else {
    const float u = HauteurVersParametreCintre(h);
    base = PointCintre(u);
    T = u - delta < 0 ? moinsRigCST(PointCintre(u + delta), base) : moinsRigCST(base, PointCintre(u - delta));
  }
  const t_vect3 ey = unitaireRigCST(vectorielRigCST(f_cintre->vectdir(), T));
  const t_vect3 ex = unitaireRigCST(vectorielRigCST(T, ey));
  const t_vect3 ez = unitaireRigCST(vectorielRigCST(ey, ex));
  p_dir = T;
  MatriceRepere44({0, 0, 0}, ex, ez, ey, p_rotationLocale);
  return plusRigCST(base, plusRigCST(foisRigCST(p_point[0], ex), foisRigCST(p_point[1], ey)));
}

t_vect3 t_Mat::GetInverseImagePoint(const t_vect3& p_point3d) {
  if (!f_cintre) return {0, 0, 0};
  const t_vect3 Q = DepuisRepereLocalMat(p_point3d);
  const float L = LongueurCintre();
  t_mat44 rot;
  t_vect3 T;
  double bas = -double(L), haut = 2.0 * L;
  // The iteration cap stops a curve without length from bisecting for ever.
  for (int32_t n = 0; std::fabs(haut - bas) >= L / kDiviseurPrecisionInverse && n < kMaxIterationsInverse; ++n) {
    const double h = (bas + haut) / 2;
    const t_vect3 I = GetImagePoint({0, 0, float(h)}, true, L, kDeltaTangente, rot, T);
    const float e = produit_scalaire_3d(T, moinsRigCST(Q, I));
    if (e < 0)
      haut = h;
    else if (e > 0)
      bas = h;
    else
      bas = haut = h;
  }
  const float h = float((bas + haut) / 2);
  const t_vect3 I = GetImagePoint({0, 0, h}, true, L, kDeltaTangente, rot, T);
  const t_vect3 ey = unitaireRigCST(vectorielRigCST(f_cintre->vectdir(), T));
  const t_vect3 ex = unitaireRigCST(vectorielRigCST(T, ey));
  const t_vect3 d = moinsRigCST(Q, I);
  return {produit_scalaire_3d(ex, d), produit_scalaire_3d(ey, d), h};
}

t_polygone_3d& t_Mat::Getpoly3dFaceAvant() {
  if (!f_poly3dFaceAvant) ConstruireMaillage();
  if (!f_poly3dFaceAvant) f_poly3dFaceAvant = std::make_unique<t_polygone_3d>();
  return *f_poly3dFaceAvant;
}

t_polygone_3d& t_Mat::Getpoly3dFaceArriere() {
  if (!f_poly3dFaceArriere) ConstruireMaillage();
  if (!f_poly3dFaceArriere) f_poly3dFaceArriere = std::make_unique<t_polygone_3d>();
  return *f_poly3dFaceArriere;
}

t_polygone_3d& t_Mat::Getpoly3dRefLine() {
  if (!f_poly3dRefLine) ConstruireMaillage();
  if (!f_poly3dRefLine) f_poly3dRefLine = std::make_unique<t_polygone_3d>();
  return *f_poly3dRefLine;
}

// ---- Mesh builder

// What the steps of one build of the wire figure share.
struct t_Mat::t_etatMaillage {
  struct t_pointAffichage {
    t_vect3 point;
    t_coul4Byte couleur;
    bool defaut;
  };
  t_pMat& bloc;
  float L;      // length of the bend curve
  float delta;  // tangent step
  t_coul4Byte couleurElement;
  t_mat44 rot{};  // frame of the last point placed
  t_vect3 dir{};
  std::vector<t_pointAffichage> affichage{};  // the anchorage crosses to draw
  t_polygone_3d axeNeutre{};
  std::vector<t_vect3> anneaux{};  // P points per kept station
  int32_t stations = 0;
  int32_t P = 0;
  bool rigDeforme = false;
};

// The ends (the bend curve's, or the specific connections) and the turn of the bend frame.
void t_Mat::ConnecterExtremites(t_etatMaillage& e) {
  t_pMat& bloc = e.bloc;
  const float L = e.L, delta = e.delta;
  t_mat44& rot = e.rot;
  t_vect3& dir = e.dir;
  f_PLowerCon = GetImagePoint({0, 0, 0}, false, L, delta, rot, dir);
  e.affichage.push_back({AjouterAncrageInduit("Anc_0", f_PLowerCon, rot), e.couleurElement, true});
  f_PUpperCon = GetImagePoint({0, 0, L}, false, L, delta, rot, dir);
  e.affichage.push_back({AjouterAncrageInduit("Anc_1", f_PUpperCon, rot), e.couleurElement, true});

  // Ends of the curve in the bend plane.
  const t_vect3 C0 = PointCintre(0);
  const t_vect3 C1 = PointCintre(1);
  t_vect2 H{C0[0], C0[1]};
  t_vect2 U{C1[0], C1[1]};

  // Specific connections: a named point, or a new one made from the connection.
  auto connexion = [&](bool p_specifique, std::string& p_ref, t_vect3& p_point, const char* p_nomDefaut,
                       t_vect2& pv_plan, t_vect3& pv_image) {
    if (!p_specifique) return;
    if (!p_ref.empty()) {
      const int32_t i = indiceNomMat(bloc.listeNoms, p_ref);
      if (i >= 0 && i < bloc.listePoints.Count()) p_point = bloc.listePoints.get_element(i);
    } else {
      std::string nom = p_nomDefaut;
      while (indiceNomMat(bloc.listeNoms, nom) >= 0) nom += "_";
      p_ref = nom;
      // The parallel lists stay in step before the new point is appended.
      while (bloc.listePoints.Count() < bloc.listeNoms.Count()) bloc.listePoints.ajouter({0, 0, 0});
      while (bloc.listeNoms.Count() < bloc.listePoints.Count()) bloc.listeNoms.Add("");
      bloc.listeNoms.Add(nom);
      bloc.listePoints.ajouter(p_point);
    }
    pv_plan = {p_point[0], p_point[2]};
    pv_image = GetImagePoint(p_point, false, L, delta, rot, dir);
  };
  connexion(bloc.f_SpecificLowerConnection, bloc.f_SpecificLowerConnectionRef, bloc.f_LowerConnection,
            "LOWERCON", H, f_PLowerCon);
  connexion(bloc.f_SpecificUpperConnection, bloc.f_SpecificUpperConnectionRef, bloc.f_UpperConnection,
            "UPPERCON", U, f_PUpperCon);

  // The turn that carries the bend frame into the element frame.
  const t_vect2 corde{f_PUpperCon[0] - f_PLowerCon[0], f_PUpperCon[1] - f_PLowerCon[1]};
  f_Orientation = angle_signe_vecteurs_2d(corde, {U[0] - H[0], U[1] - H[1]});
}

// Every named point as an anchorage, with its cross colour.
void t_Mat::PublierPointsNommes(t_etatMaillage& e) {
  t_pMat& bloc = e.bloc;
  for (int32_t i = 0; i < bloc.listePoints.Count(); ++i) {
    const t_vect3 image = GetImagePoint(bloc.listePoints.get_element(i), true, e.L, e.delta, e.rot, e.dir);
    const std::string nom = i < bloc.listeNoms.Count() ? bloc.listeNoms[i] : std::string();
    const t_vect3 stocke = AjouterAncrageInduit(nom, image, e.rot);
    const bool defaut = i >= bloc.listeCouleursDefault.Count() || bloc.listeCouleursDefault.GET_valeur(i);
    const bool couleurPropre = !defaut && i < bloc.listeCouleurs.Count();
    e.affichage.push_back({stocke, couleurPropre ? bloc.listeCouleurs.get_element(i) : e.couleurElement, defaut});
  }
}

// Each kept station's ring, its face points, reference and neutral-axis points.
void t_Mat::ConstruireStations(t_etatMaillage& e) {
  t_pMat& bloc = e.bloc;
  const int32_t nbSections = bloc.f_sectionsTube.Count();
  const int32_t P = NbPointsAnneauMat(bloc);
  t_liste_polygone_2d contours;
  DiscretiserSectionsMat(bloc, contours, P);
  const std::vector<t_vect2> centres = CentresSectionsMat(bloc, contours);
  const float delta = e.delta;
  std::vector<t_vect3>& anneaux = e.anneaux;
  int32_t stations = 0;
  const int32_t E = std::clamp(bloc.f_StructureSubElemsNumber, kSousElementsMin, kSousElementsMax);
  const float z0 = bloc.f_sectionsTube.get_element(0)[2];
  const float zN = bloc.f_sectionsTube.get_element(nbSections - 1)[2];
  const float s = std::fabs(zN - z0) / float(E);
  const t_vect3 q = unitaireRigCST(vectorielRigCST(f_cintre->vectdir(), foisRigCST(-1, f_cintre->GetVectCordeAdim())));
  for (int32_t k = 0; k + 1 < nbSections; ++k) {
    const float zk = bloc.f_sectionsTube.get_element(k)[2];
    const float zk1 = bloc.f_sectionsTube.get_element(k + 1)[2];
    const float tk = HauteurVersParametreCintre(zk - z0);
    const float tk1 = HauteurVersParametreCintre(zk1 - z0);
    const float rapport = s > 0 ? (zk1 - zk) / s : 0.0f;
    const int32_t m = std::max(2, std::isfinite(rapport) ? int32_t(std::nearbyint(rapport)) : 2);
    for (int32_t j = 0; j < m; ++j) {
      if (k > 0 && j == 0) continue;  // the last station of the previous pair
      const float u = tk + float(j) * (tk1 - tk) / float(m - 1);
      const t_vect3 W = PointCintre(u);
      const t_vect3 B = u - delta < 0 ? moinsRigCST(W, PointCintre(u + delta)) : moinsRigCST(PointCintre(u - delta), W);
      const t_vect3 a = unitaireRigCST(vectorielRigCST(B, q));
      const float fractionCentre = tk1 != tk ? (u - tk) / (tk1 - tk) : float(j) / float(m - 1);
      const t_vect2 ck = centres[size_t(k)], ck1 = centres[size_t(k + 1)];
      const t_vect2 c{ck[0] + (ck1[0] - ck[0]) * fractionCentre, ck[1] + (ck1[1] - ck[1]) * fractionCentre};
      const float fraction = float(j) / float(m - 1);
      int32_t rAvant = 0, rArriere = 0;
      float xAvant = 0, xArriere = 0;
      for (int32_t r = 0; r < P; ++r) {
        const t_vect2 A = pointContourMat(contours, k, r);
        const t_vect2 Bk = pointContourMat(contours, k + 1, r);
        const t_vect2 p{A[0] + (Bk[0] - A[0]) * fraction, A[1] + (Bk[1] - A[1]) * fraction};
        if (r == 0 || p[0] > xAvant) {
          xAvant = p[0];
          rAvant = r;
        }
        if (r == 0 || p[0] < xArriere) {
          xArriere = p[0];
          rArriere = r;
        }
        anneaux.push_back(plusRigCST(W, plusRigCST(foisRigCST(p[0], a), foisRigCST(p[1], q))));
      }
      const size_t debut = size_t(stations) * size_t(P);
      f_poly3dFaceAvant->ajouter(anneaux[debut + size_t(rAvant)]);
      f_poly3dFaceArriere->ajouter(anneaux[debut + size_t(rArriere)]);
      f_poly3dRefLine->ajouter(W);
      e.axeNeutre.ajouter(plusRigCST(W, plusRigCST(foisRigCST(c[0], a), foisRigCST(c[1], q))));
      ++stations;
    }
  }

  e.stations = stations;
  e.P = P;
  f_NbSecGlob = stations;
  f_NptsPerSec = P;
}

void t_Mat::DessinerPeauEtAxeNeutre(t_etatMaillage& e) {
  const t_pMat& bloc = e.bloc;
  const int32_t P = e.P, stations = e.stations;
  const std::vector<t_vect3>& anneaux = e.anneaux;
  const t_polygone_3d& axeNeutre = e.axeNeutre;
  const t_coul4Byte couleurElement = e.couleurElement;
  const bool geometrieInitiale = !e.rigDeforme || bloc.f_StructureShowInitialMesh;
  if (geometrieInitiale && bloc.f_ShowSkin && stations > 0) {
    const int32_t premierNoeud = f_Noeuds.Count();
    for (const t_vect3& p : anneaux) Allouer_Noeud(p);
    std::vector<int32_t> ligne;
    for (int32_t st = 0; st < stations; ++st) {
      ligne.clear();
      for (int32_t r = 0; r < P; ++r) ligne.push_back(premierNoeud + st * P + r);
      Allouer_maille(ligne);
    }
    int32_t premiereLongitudinale = -1;
    for (int32_t r = 0; r < P; ++r) {
      ligne.clear();
      for (int32_t st = 0; st < stations; ++st) ligne.push_back(premierNoeud + r + st * P);
      const int32_t indice = Allouer_maille(ligne);
      if (r == 0) premiereLongitudinale = indice;
      if (r == 0) continue;
      // The outlines end on their first point: the last strip closes onto the first line.
      const int32_t autre = r == P - 1 ? premiereLongitudinale : indice;
      faireFacettes_entreMailles(indice - 1, autre, /*p_sensInverse=*/true, /*p_symetrieFacettes=*/false,
                                 /*p_maillesFermees=*/false, /*p_nePasGenererFacettesAvecPtsConfondus=*/false, 0);
    }
  }
  if (geometrieInitiale && bloc.f_ShowNeutralAxis && axeNeutre.Count() > 0) {
    std::vector<int32_t> ligne;
    for (int32_t i = 0; i < axeNeutre.Count(); ++i) ligne.push_back(Allouer_Noeud(axeNeutre.get_element(i)));
    t_liste_coul4Byte& couleurs = ListeCoulAmbiantesMailles();
    while (couleurs.Count() < f_Mailles.Count()) couleurs.ajouter(couleurElement);
    Allouer_maille(ligne);
    const bool clair = int32_t(couleurElement[0]) + couleurElement[1] + couleurElement[2] <= kSeuilAxeNeutreClair;
    couleurs.ajouter(clair ? t_coul4Byte{255, 255, 255, 255} : t_coul4Byte{0, 0, 0, 255});
  }
  if (geometrieInitiale) LisserNormalesFacettes(kAngleLissageMat);

}

// Solved positions are in the element frame; then everything goes into it, the normals
// turning with the nodes.
void t_Mat::PasserDansRepereElement(t_etatMaillage& e) {
  // Solved positions are in the element frame: the last step must give them back unchanged.
  if (e.rigDeforme) {
    f_ancragesInduits.EditValues([&](std::vector<t_vect3>& valeurs) {
      for (t_vect3& p : valeurs) p = DepuisRepereLocalMat(p);
    });
    for (t_etatMaillage::t_pointAffichage& a : e.affichage) a.point = DepuisRepereLocalMat(a.point);
  }

  // Anchorage crosses.
  for (const t_etatMaillage::t_pointAffichage& a : e.affichage)
    AjouterMaillageAncrage(a.point, e.bloc.diago, a.couleur, !a.defaut);

  // Everything into the element frame. The normals turn with the nodes.
  PasserDansRepereEspar(f_PLowerCon, f_Orientation);
  f_Normales.EditValues([&](std::vector<t_vect3>& valeurs) {
    for (t_vect3& n : valeurs) n = VersRepereLocalMat(plusRigCST(n, f_PLowerCon));
  });
  for (t_polygone_3d* ligneFace : {f_poly3dFaceAvant.get(), f_poly3dFaceArriere.get(), f_poly3dRefLine.get()}) {
    ligneFace->EditValues([&](std::vector<t_vect3>& valeurs) {
      for (t_vect3& p : valeurs) p = VersRepereLocalMat(p);
    });
  }
}

void t_Mat::ConstruireMaillage() {
  // A build reached again from inside itself (a mast hanging on itself) stops here.
  ConstructionEnCours garde(f_enConstruction);
  if (garde.DejaEnCours()) return;
  t_pMat& bloc = *f_pMat;

  // Placement, empty anchorages and lines.
  invalider3D();
  if (ResoudrePlacementMat()) MatriceTransformation44(bloc.angles, bloc.posi, 1, f_position);
  ViderAncragesInduits();
  f_poly3dFaceAvant = std::make_unique<t_polygone_3d>();
  f_poly3dFaceArriere = std::make_unique<t_polygone_3d>();
  f_poly3dRefLine = std::make_unique<t_polygone_3d>();
  f_NbSecGlob = 0;
  f_NptsPerSec = 0;
  if (!f_cintre) {
    f_maillage_Ok = true;
    return;
  }

  t_etatMaillage e{bloc, LongueurCintre(), kDeltaTangente, {f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha}};
  ConnecterExtremites(e);
  PublierPointsNommes(e);
  ConstruireStations(e);
  // The skin and the neutral axis, unless a solved rig is shown in their place.
  e.rigDeforme = MontreRigDeforme();
  DessinerPeauEtAxeNeutre(e);
  PasserDansRepereElement(e);
  f_maillage_Ok = true;
}
