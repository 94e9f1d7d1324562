// The flat position of an internal point: found in the strip's triangles seen along a
// local normal, and unfolded from the triangle's edge with the flat images that laid it.

#include <cmath>

#include "foundation/ke_math.h"
#include "sail/flat/mizaplat.h"

namespace {

// A triangle found nowhere keeps this metric, far above any real distance.
constexpr float kMetriqueHorsPlan = 1e10f;
constexpr float kMetriqueInitiale = 1e16f;
// Sides this short (squared) make a projected triangle useless.
constexpr float kCoteCarreMin = 1e-20f;
// Heights above this share of the longest side make a well-shaped triangle.
constexpr float kRapportHauteurBienForme = 0.001f;
// The walk stops on a rung turned more than this from the candidate's edge.
constexpr float kToleranceAngleBarreau = 0.5235988f;
constexpr float kPiLocalisation = 3.14159265358979f;

// One triangle of the strip: V1 on row r (column a), V2 on row r + 1 (column b), V3 on
// one of them (column c).
struct TriangleBande {
  int32_t a = 0, b = 0, c = 0;
  bool v3SurB = false;
};

TriangleBande triangleDeBande(int32_t i, bool p_autreDiagonale) {
  TriangleBande t;
  const int32_t paire = (i + 1) / 2;  // increments made so far by the odd steps
  const int32_t impaire = i / 2;      // by the even steps after the first
  if (p_autreDiagonale) {
    // (A0, B0, B1), (A0, B1, A1), (A1, B1, B2), …
    t.b = paire;
    t.a = impaire;
    t.v3SurB = (i % 2) == 0;
    t.c = t.v3SurB ? t.b + 1 : t.a + 1;
  } else {
    // (A0, B0, A1), (A1, B0, B1), (A1, B1, A2), …
    t.a = paire;
    t.b = impaire;
    t.v3SurB = (i % 2) == 1;
    t.c = t.v3SurB ? t.b + 1 : t.a + 1;
  }
  return t;
}

t_vect3 moins3(const t_vect3& p, const t_vect3& q) { return {p[0] - q[0], p[1] - q[1], p[2] - q[2]}; }

}  // namespace

t_repereLocal RepereDeNormale(const t_vect3& p_normale) {
  t_repereLocal r;
  r.N = p_normale;
  normer_3d(r.N);
  produit_vectoriel_3d(r.N, t_vect3{1, 0, 0}, r.V);
  normer_3d(r.V);
  produit_vectoriel_3d(r.V, r.N, r.U);
  return r;
}

t_vect2 ProjectionDansRepere(const t_vect3& p_point, const t_vect3& p_orig, const t_vect3& p_refNorm,
                             const t_vect3& p_refU, const t_vect3& p_refV) {
  t_vect3 Q;
  projeter_point_sur_plan(p_orig, p_refNorm, p_point, Q);
  const t_vect3 d = moins3(Q, p_orig);
  return {produit_scalaire_3d(d, p_refU), produit_scalaire_3d(d, p_refV)};
}

t_vect2 t_mizaplat::trouve_coord_point_interne(const t_vect3& p_point, const t_vect2& p_Pproj, int32_t p_iMaille,
                                               const std::vector<t_vect2>& p_pinceHaut,
                                               const std::vector<t_vect2>& p_pinceBas, const t_vect3& p_orig,
                                               const t_vect3& p_refNorm, const t_vect3& p_refU,
                                               const t_vect3& p_refV, float p_tailleMoyennePanneau,
                                               bool p_CheckSensDevTriangle, bool p_sensDevTriangle,
                                               bool p_seamToSeamPlus,
                                               bool p_utiliseAutreDiagonalePourMiseAPlat) const {
  const t_3dAdevelopper& m = *f_maillage;
  const t_mat_infoPoint& rangees = m.f_Mailles_coutures;
  const t_liste_Infopoint* rangeeA =
      p_iMaille >= 0 && p_iMaille < rangees.Count() ? rangees.GetMaille(p_iMaille) : nullptr;
  const t_liste_Infopoint* rangeeB =
      p_iMaille + 1 >= 0 && p_iMaille + 1 < rangees.Count() ? rangees.GetMaille(p_iMaille + 1) : nullptr;
  const int32_t nA = rangeeA ? rangeeA->Count() : 0;
  const int32_t nB = rangeeB ? rangeeB->Count() : 0;
  const int32_t nbNoeuds = m.f_Noeuds_coutures.Count();
  // A column serves only when its record names a node and its flat image exists.
  auto infoA = [&](int32_t j) { return rangeeA->get_element(j); };
  auto infoB = [&](int32_t j) { return rangeeB->get_element(j); };
  auto colonneA = [&](int32_t j) {
    if (j < 0 || j >= nA || j >= int32_t(p_pinceHaut.size())) return false;
    const int32_t n = infoA(j).numero;
    return n >= 0 && n < nbNoeuds;
  };
  auto colonneB = [&](int32_t j) {
    if (j < 0 || j >= nB || j >= int32_t(p_pinceBas.size())) return false;
    const int32_t n = infoB(j).numero;
    return n >= 0 && n < nbNoeuds;
  };
  auto A = [&](int32_t j) { return m.f_Noeuds_coutures.get_element(infoA(j).numero); };
  auto B = [&](int32_t j) { return m.f_Noeuds_coutures.get_element(infoB(j).numero); };

  const float eps = p_tailleMoyennePanneau * 0.000001f;
  const float eps2 = eps * eps;
  const float D = p_tailleMoyennePanneau / 4;
  t_vect3 PplusN;
  point_plus_vecteur_3d(p_point, p_refNorm, PplusN, 1);

  bool trouve = false, auSommet = false;
  TriangleBande resultat, meilleur, plat;
  bool avecMeilleur = false, avecPlat = false;
  float meilleureMetrique = kMetriqueInitiale, meilleureHauteurPlate = -1;
  const int32_t nbTriangles = nA >= 2 ? 2 * (nA - 1) : 0;
  for (int32_t i = 0; i < nbTriangles && !trouve; ++i) {
    const TriangleBande t = triangleDeBande(i, p_utiliseAutreDiagonalePourMiseAPlat);
    if (!colonneA(t.a) || !colonneB(t.b) || !(t.v3SurB ? colonneB(t.c) : colonneA(t.c))) continue;
    if (p_seamToSeamPlus && (infoA(t.a).isPtMailleCouture == 0 || infoB(t.b).isPtMailleCouture == 0 ||
                             (t.v3SurB ? infoB(t.c) : infoA(t.c)).isPtMailleCouture == 0))
      continue;
    const t_vect3 V1 = A(t.a), V2 = B(t.b), V3 = t.v3SurB ? B(t.c) : A(t.c);
    // V3 too: the strip's last node of row r + 1 is never a V1 or V2.
    if (distance_carre_3d(V1, p_point) < eps2 || distance_carre_3d(V2, p_point) < eps2 ||
        distance_carre_3d(V3, p_point) < eps2) {
      trouve = auSommet = true;
      resultat = t;
      break;
    }
    const t_vect2 p1 = ProjectionDansRepere(V1, p_orig, p_refNorm, p_refU, p_refV);
    const t_vect2 p2 = ProjectionDansRepere(V2, p_orig, p_refNorm, p_refU, p_refV);
    const t_vect2 p3 = ProjectionDansRepere(V3, p_orig, p_refNorm, p_refU, p_refV);
    bool echec = true;
    t_vect3 I{};
    intersection_droite_plan_2_vecteurs(p_point, PplusN, V1, moins3(V2, V1), moins3(V3, V1), echec, I);
    float metrique = kMetriqueHorsPlan;
    bool dedans = false;
    // The squared distance is held against D itself: a loose test, kept as it is.
    if (echec || distance_carre_3d(p_point, I) <= D)
      dedans = point_dans_triangle_2d(p_Pproj, p1, p2, p3, metrique, /*sauter=*/false, /*calculer=*/true);
    if (dedans) {
      trouve = true;
      resultat = t;
      auSommet = distance_carre_3d(V3, p_point) < eps2;
      break;
    }
    if (!(metrique < meilleureMetrique)) continue;
    const float c12 = distance_carre_2d(p1, p2), c23 = distance_carre_2d(p2, p3), c31 = distance_carre_2d(p3, p1);
    if (!(c12 > kCoteCarreMin && c23 > kCoteCarreMin && c31 > kCoteCarreMin)) continue;
    const float L = std::sqrt(std::max(c12, std::max(c23, c31)));
    const float h1 = std::fabs(distance_signee_point_droite_2d(p1, p2, p3));
    const float h2 = std::fabs(distance_signee_point_droite_2d(p2, p3, p1));
    const float h3 = std::fabs(distance_signee_point_droite_2d(p3, p1, p2));
    if (h1 / L > kRapportHauteurBienForme && h2 / L > kRapportHauteurBienForme && h3 / L > kRapportHauteurBienForme) {
      meilleur = t;
      avecMeilleur = true;
      meilleureMetrique = metrique;
    } else if (std::min(h1, std::min(h2, h3)) > meilleureHauteurPlate) {
      plat = t;
      avecPlat = true;
      meilleureHauteurPlate = std::min(h1, std::min(h2, h3));
    }
  }

  auto imageV3 = [&](const TriangleBande& t) { return t.v3SurB ? p_pinceBas[size_t(t.c)] : p_pinceHaut[size_t(t.c)]; };

  if (trouve && auSommet) {
    const TriangleBande& t = resultat;
    const t_vect3 V3 = t.v3SurB ? B(t.c) : A(t.c);
    if (distance_carre_3d(V3, p_point) < eps2) return imageV3(t);
    if (distance_carre_3d(A(t.a), p_point) < eps2) return p_pinceHaut[size_t(t.a)];
    return p_pinceBas[size_t(t.b)];
  }

  if (!trouve && !avecMeilleur && !avecPlat) {
    // No triangle can serve: the flat image of the nearest seam node, row r first.
    t_vect2 image = kPositionNonDeveloppee;
    float dMin = 0;
    bool avecNoeud = false;
    for (int32_t rang = 0; rang < 2; ++rang) {
      const int32_t n = rang == 0 ? nA : nB;
      for (int32_t j = 0; j < n; ++j) {
        if (!(rang == 0 ? colonneA(j) : colonneB(j))) continue;
        const float d = distance_carre_3d(rang == 0 ? A(j) : B(j), p_point);
        if (!avecNoeud || d < dMin) {
          avecNoeud = true;
          dMin = d;
          image = rang == 0 ? p_pinceHaut[size_t(j)] : p_pinceBas[size_t(j)];
        }
      }
    }
    return image;
  }

  const TriangleBande t = trouve ? resultat : avecMeilleur ? meilleur : plat;
  const t_vect3 V1 = A(t.a), V2 = B(t.b), V3 = t.v3SurB ? B(t.c) : A(t.c);
  bool sens = p_sensDevTriangle;
  if (!trouve) {
    const bool secondeMoitie = 2 * t.a > nA - 1;
    sens = secondeMoitie ? p_sensDevTriangle : !p_sensDevTriangle;
    if (nA > 4) {
      // Walk towards the middle of the strip while the rungs stay like the candidate's
      // edge; the point lies beyond the strip's end unless it is on the walk's side.
      const int32_t mCols = std::min(nA, nB);
      const int32_t maxPas = int32_t(std::lrint(double(mCols) / 4));
      const int32_t minPas = int32_t(std::lrint(double(mCols) / 8));
      const float tolDistance =
          0.1f * (distance_3d(A(nA - 1), A(0)) + distance_3d(B(nB - 1), B(0))) / 2;
      const t_vect3 arete = moins3(V2, V1);
      int32_t j = t.a, pas = 0;
      while (pas < maxPas) {
        const int32_t suivant = secondeMoitie ? j - 1 : j + 1;
        if (suivant < 0) {
          j = 0;
          break;
        }
        if (suivant >= nA || suivant >= nB || !colonneA(suivant) || !colonneB(suivant)) break;
        j = suivant;
        ++pas;
        if (pas >= maxPas) break;
        if (pas > minPas) {
          float angle = angle_vecteurs_3d(moins3(B(j), A(j)), arete);
          if (angle > kPiLocalisation / 2) angle = std::fabs(angle - kPiLocalisation);
          if (angle > kToleranceAngleBarreau) break;
          t_vect3 milieu;
          milieu_3d(A(j), B(j), milieu);
          if (distance_point_droite_3d(milieu, V1, V2) > tolDistance) break;
        }
      }
      t_vect3 M;
      milieu_3d(A(j), B(j), M);
      t_vect3 e1xe2, w;
      produit_vectoriel_3d(arete, moins3(M, V1), e1xe2);
      produit_vectoriel_3d(e1xe2, arete, w);
      if (produit_scalaire_3d(w, moins3(p_point, V1)) > 0) sens = !sens;
    }
  }

  bool echec = true;
  t_vect3 P3{};
  intersection_droite_plan_2_vecteurs(p_point, PplusN, V1, moins3(V2, V1), moins3(V3, V1), echec, P3);
  if (echec) P3 = p_point;
  t_vect2 image;
  if (p_CheckSensDevTriangle) {
    developper_triangle(V2, V1, V3, P3, p_pinceBas[size_t(t.b)], p_pinceHaut[size_t(t.a)], imageV3(t), image);
  } else {
    float distance = 0;
    developper_point_sur_arete(V2, V1, P3, p_pinceBas[size_t(t.b)], p_pinceHaut[size_t(t.a)], image, distance,
                               sens);
  }
  return image;
}
