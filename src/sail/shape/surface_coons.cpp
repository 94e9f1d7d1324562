// The Coons mould: patch evaluation, patch building, meshing with margins and stitching,
// the outline and the luff queries.

#include "sail/shape/surface_coons.h"

#include <algorithm>
#include <cmath>

#include "foundation/checked_integers.h"
#include "foundation/ke_math_double.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_definition.h"
#include "sail/shape/voile_forme.h"
#include "scene/elt3d_complexe.h"

using namespace dbl;

namespace {

// Side ranges shorter than this keep the default weighting.
constexpr double kCoefSMin = 1e-12;
// Has to be even: partiel is taken at k = kCordesPonderation / 2, here 50, the exact middle of the
// range.
constexpr int32_t kCordesPonderation = 100;
// Around B = 1 the map is the identity.
constexpr double kBHaut = 1.00000001;
// In both quadratic weightings A equals 1 - B, so a B close to 1 would mean dividing by an A close
// to zero. Inside this band CalcSModif leaves s as it is.
constexpr double kBBas = 0.99999999;
constexpr double kPasNormale = 0.01;
constexpr int32_t kPointsPatch = 15;
// Luff and leech margins shrink to this share of their value at the foot and the head.
constexpr double kPartMargeExtremite = 0.25;
constexpr float kRatioActif = 1e-6f;
constexpr float kMargeTetiereMax = 0.05f;
constexpr float kMargeTetiereMin = 0.0001f;
constexpr float kPartMargeBordure = 0.05f;
constexpr float kCordeTetiereCourte = 0.01f;
constexpr float kPennantActif = 0.001f;
// A first-column patch holds a luff parameter up to this much above its range.
constexpr float kToleranceGuindant = 0.0001f;
constexpr double kPasTangenteGuindant = 0.001;
constexpr int32_t kEvaluationsBissection = 21;
constexpr double kPrecisionBissection = 0.001;
const t_vect3 kVerticale{0, 0, 1};

V3 pointCourbe(t_courbe* c, double u) { return c ? of(c->Point_a(float(u))) : V3{0, 0, 0}; }

double distance(const t_vect3& a, const t_vect3& b) { return norm(of(a) - of(b)); }

t_vect3 milieu(const t_vect3& a, const t_vect3& b) { return single(0.5 * (of(a) + of(b))); }

}  // namespace

int32_t NbPointsBordContour(int32_t p_n, float p_facteur) {
  // The product is taken in double and clamped as a real, so it cannot overflow an integer. A
  // negative factor with a positive p_n gives 0, and ajouterPointsCourbe then adds no points.
  return ClampedRealToInt(double(p_n) * double(p_facteur), 0, kNbPointsBordContourMax, /*p_siNaN=*/0);
}

// ---- Patch

t_patch_coons::t_patch_coons(int32_t p_id, int32_t p_modePonderation) : t_patch(p_id, p_modePonderation) {}

// The patch keeps plain pointers, so the curves have to outlive it. setCourbes and setBorne each
// recompute the parameters; they may come in either order, but the patch is complete after both.
void t_patch_coons::setCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                               t_courbe* p_courbe_haut) {
  f_courbe_gauche = p_courbe_gauche;
  f_courbe_droite = p_courbe_droite;
  f_courbe_bas = p_courbe_bas;
  f_courbe_haut = p_courbe_haut;
  calculerParametres();
}

void t_patch_coons::setBorne(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut,
                             float p_sDebutGauche, float p_sFinGauche, float p_sDebutDroite, float p_sFinDroite) {
  f_tDebutBas = p_tDebutBas;
  f_tFinBas = p_tFinBas;
  f_tDebutHaut = p_tDebutHaut;
  f_tFinHaut = p_tFinHaut;
  f_sDebutGauche = p_sDebutGauche;
  f_sFinGauche = p_sFinGauche;
  f_sDebutDroite = p_sDebutDroite;
  f_sFinDroite = p_sFinDroite;
  calculerParametres();
}

// Measures how unevenly the curve's parameter follows its length and turns that into the pair A, B
// used by CalcSModif. The defaults, 0 and 1 in the quadratic modes and 1 and 0 in the others,
// leave s unchanged. They stay for a missing curve, a range shorter than kCoefSMin, a NaN range,
// or a curve of zero length, whose share is 0 / 0.
void t_patch_coons::coefficientsCote(t_courbe* p_courbe, float p_debut, float p_coef, double& pv_A,
                                     double& pv_B) const {
  const bool quadratique = f_modePonderation == 1 || f_modePonderation == 2;
  pv_A = quadratique ? 0 : 1;
  pv_B = quadratique ? 1 : 0;
  if (!p_courbe || !(std::fabs(double(p_coef)) > kCoefSMin)) return;
  // Share of the arc length reached at the parametric middle of the range.
  double total = 0, partiel = 0;
  V3 precedent = pointCourbe(p_courbe, p_debut);
  for (int32_t k = 1; k <= kCordesPonderation; ++k) {
    const V3 courant = pointCourbe(p_courbe, double(p_debut) + double(k) * double(p_coef) / kCordesPonderation);
    total += norm(courant - precedent);
    if (k == kCordesPonderation / 2) partiel = total;
    precedent = courant;
  }
  const double r = partiel / total;
  if (!std::isfinite(r)) return;
  if (f_modePonderation == 1) {
    // Chosen so that m = 0.5 gives s = r and m = 1 gives s = 1. For r = 0.4, A = 0.4 and B = 0.6,
    // and 0.4 · 0.25 + 0.6 · 0.5 = 0.4.
    pv_A = 2 - 4 * r;
    pv_B = 4 * r - 1;
  } else if (f_modePonderation == 2) {
    // rp reduces to 2r + 1, so A = 1 - 2r and B = 2r, half the correction of mode 1. For r = 0.4,
    // A = 0.2 and B = 0.8, and m = 0.5 gives s = 0.45, midway between r and 0.5.
    const double rp = (r + 0.5) * 4 / 2;
    pv_A = 2 - rp;
    pv_B = rp - 1;
  } else {
    // Solves r^A = 0.5: r = 0.25 gives A = 0.5. With r = 1 the logarithm is zero, and the infinite
    // quotient is refused.
    const double A = std::log(0.5) / std::log(r);
    if (std::isfinite(A)) pv_A = A;
  }
}

void t_patch_coons::calculerParametres() {
  f_coefSGauche = f_sFinGauche - f_sDebutGauche;
  coefficientsCote(f_courbe_gauche, f_sDebutGauche, f_coefSGauche, f_puissanceSGauche, f_puissanceSGauche2);
  f_coefSDroite = f_sFinDroite - f_sDebutDroite;
  coefficientsCote(f_courbe_droite, f_sDebutDroite, f_coefSDroite, f_puissanceSDroite, f_puissanceSDroite2);
  f_coefTBas = f_tFinBas - f_tDebutBas;
  f_coefTHaut = f_tFinHaut - f_tDebutHaut;
  if (f_courbe_gauche) {
    // The first digit is the side, the second the height: x01 is the top left corner, x10 the
    // bottom right. They come from the side curves alone, not from the bottom and top ones.
    x00 = f_courbe_gauche->Point_a(f_sDebutGauche);
    x01 = f_courbe_gauche->Point_a(f_sFinGauche);
  }
  if (f_courbe_droite) {
    x10 = f_courbe_droite->Point_a(f_sDebutDroite);
    x11 = f_courbe_droite->Point_a(f_sFinDroite);
  }
  f_CoinsContour_is_ok = false;
  f_Contour_is_ok = false;
}

// Turns s into the side curve's parameter, so that s follows the share of length at mid-range. In
// mode 1 with A = 0.4 and B = 0.6, s = 0.4 gives 1.25 - 0.75 = 0.5. With A = -0.4 and B = 1.4, s =
// 0.6 gives -1.25 + 1.75 = 0.5, which is why the sign of the root depends on B.
float t_patch_coons::CalcSModif(double p_s, float p_debut, float p_coef, double p_coefPondA, double p_coefPondB,
                                double) const {
  const double A = p_coefPondA, B = p_coefPondB;
  double m = p_s;
  if (f_modePonderation == -1) {
    m = p_s;
  } else if (f_modePonderation == 1 || f_modePonderation == 2) {
    // The root of A·m² + B·m = s that runs from 0 to 1.
    if (B > kBHaut)
      m = -std::sqrt(B * B / (4 * A * A) + p_s / A) - B / (2 * A);
    else if (B < kBBas)
      m = std::sqrt(B * B / (4 * A * A) + p_s / A) - B / (2 * A);
  } else {
    m = std::pow(p_s, A);
  }
  return float(m * double(p_coef) + double(p_debut));
}

float t_patch_coons::CalcTModif(double p_t, float p_debut, float p_coef) {
  return float(p_t * double(p_coef) + double(p_debut));
}

// Coons formula: the blend of the two sides plus the blend of bottom and top, minus the bilinear
// blend of the corners, which both contain. tBas and tHaut are parameters of the curves, while
// tPoids runs from 0 to 1 across the patch. The curves need to meet at the corners: at s = 0, t =
// 0 the left side and x00 cancel, and the bottom curve's point is returned.
t_vect3 t_patch_coons::evaluer(double s, double tBas, double tHaut, double tPoids) {
  const float sG = CalcSModif(s, f_sDebutGauche, f_coefSGauche, f_puissanceSGauche, f_puissanceSGauche2, 0);
  const float sD = CalcSModif(s, f_sDebutDroite, f_coefSDroite, f_puissanceSDroite, f_puissanceSDroite2, 0);
  const V3 G = pointCourbe(f_courbe_gauche, sG), D = pointCourbe(f_courbe_droite, sD);
  const V3 B = pointCourbe(f_courbe_bas, tBas), H = pointCourbe(f_courbe_haut, tHaut);
  const double t = tPoids;
  const V3 coins = (1 - t) * ((1 - s) * of(x00) + s * of(x01)) + t * ((1 - s) * of(x10) + s * of(x11));
  return single((1 - t) * G + t * D + (1 - s) * B + s * H - coins);
}

t_vect3 t_patch_coons::Surface(double s, double t) {
  return evaluer(s, CalcTModif(t, f_tDebutBas, f_coefTBas), CalcTModif(t, f_tDebutHaut, f_coefTHaut), t);
}

// Takes t in the bottom curve's own parameter and uses it on the top curve as well; tau brings it
// back to 0..1 for the blend. Over a range of 0.25 to 0.5, t = 0.3 gives 0.2.
t_vect3 t_patch_coons::surfaceSansChangement_t_de_Repere(double s, double t) {
  const double tau = f_coefTBas != 0 ? (t - double(f_tDebutBas)) / double(f_coefTBas) : 0;
  return evaluer(s, t, t, tau);
}

// The steps go inwards, so the evaluation stays within the patch at s = 1 or t = 1. Reversing one
// step turns the cross product round, as with s = 0.2 and t = 0.8; the final test makes z
// non-negative whatever the steps were.
t_vect3 t_patch_coons::calculNormale(float p_s, float p_t) {
  const double s = p_s, t = p_t;
  const V3 P = of(Surface(s, t));
  const V3 Ps = of(Surface(s < 0.5 ? s + kPasNormale : s - kPasNormale, t));
  const V3 Pt = of(Surface(s, t < 0.5 ? t + kPasNormale : t - kPasNormale));
  V3 n = unit(cross(Ps - P, Pt - P));
  if (n.z < 0) n = -n;
  return single(n);
}

std::unique_ptr<t_patch> t_patch_coons::copie() const {
  return std::unique_ptr<t_patch>(new t_patch_coons(*this));
}

// Nine points: the four corners, each followed by the middle of the side to the next one, then the
// first corner again to close the line.
void t_patch_coons::CalculerCoinsContour() {
  f_CoinsContour = std::make_unique<t_polygone_3d>();
  const t_vect3 coins[5] = {x00, x01, x11, x10, x00};
  for (int k = 0; k < 4; ++k) {
    f_CoinsContour->ajouter(coins[k]);
    f_CoinsContour->ajouter(milieu(coins[k], coins[k + 1]));
  }
  f_CoinsContour->ajouter(coins[4]);
}

// Walks row 0, the last column, the last row backwards and the first column back down, so the line
// starts and ends at point(0, 0). A 3 by 3 mesh gives 3 + 2 + 2 + 2 = 9 points. A patch whose mesh
// is not filled gets an empty outline.
void t_patch_coons::CalculerContour() {
  f_Contour = std::make_unique<t_polygone_3d>();
  const int32_t TS = f_tailleMaillageForS, TT = f_tailleMaillageForT;
  if (TS < 1 || TT < 1 || f_vertex.size() < size_t(TS) * size_t(TT)) return;
  for (int32_t c = 0; c < TT; ++c) f_Contour->ajouter(point(0, c));
  for (int32_t r = 1; r < TS; ++r) f_Contour->ajouter(point(r, TT - 1));
  for (int32_t c = TT - 2; c >= 0; --c) f_Contour->ajouter(point(TS - 1, c));
  for (int32_t r = TS - 2; r >= 0; --r) f_Contour->ajouter(point(r, 0));
}

// ---- Surface: life cycle and access

t_surface_coons::t_surface_coons() { f_currentIdPatch = -1; }

t_surface_coons::~t_surface_coons() { viderPatches(); }

t_definition_surface_coons* t_surface_coons::GetDefinitionCoons() const {
  return dynamic_cast<t_definition_surface_coons*>(f_definition_surface);
}

t_patch_coons* t_surface_coons::GetPatchCoons(int32_t p_index) const {
  return static_cast<t_patch_coons*>(GetPatch(p_index));
}

t_skeleton* t_surface_coons::squelette() const {
  if (!f_definition_surface || !f_definition_surface->f_parent) return nullptr;
  return f_definition_surface->f_parent->skeleton();
}

void t_surface_coons::viderPatches() {
  while (!f_patch_liste.empty()) f_patch_liste.pop_back();
}

void t_surface_coons::CalculerSurface() {
  t_surface_trimora::CalculerSurface();
  // The outline's projected points follow the patches.
  f_contour3D_is_Ok = false;
  construirePatches();
  mailerPatches();
  f_surface_basic_for_display_is_OK = true;
  f_surface_is_OK = true;
}

// ---- Building the patches

float t_surface_coons::ParametreLePlusProche(t_courbe& p_courbe, const t_vect3& p_point) {
  // Coarse-to-fine search with steps of 0.1, 0.01, 0.001 and 0.0001; after a pass the window
  // shrinks to one step on either side of the best value. For a straight curve with its nearest
  // point at 0.537, the passes give 0.5, 0.54, then 0.537.
  float lo = 0, hi = 1, meilleur = 0, pas = 0.1f;
  for (int32_t passe = 0; passe < 4; ++passe) {
    double reference = norm2(of(p_courbe.Point_a(lo)) - of(p_point));
    for (float u = lo + pas; u <= hi; u += pas) {
      const double d = norm2(of(p_courbe.Point_a(u)) - of(p_point));
      if (d < reference) {
        reference = d;
        meilleur = u;
      }
    }
    lo = std::max(lo, meilleur - pas);
    hi = std::min(hi, meilleur + pas);
    pas = passe == 0 ? 0.01f : pas / 10;
  }
  return std::clamp(meilleur, 0.0f, 1.0f);
}

// Makes one patch per cell between neighbouring profiles, stored row by row from the first
// horizontal profile, so patch k lies in row k / (nV - 1) and column k % (nV - 1). The meshing,
// the seams and the luff queries rely on that layout. With fewer than two profiles in either
// direction the list stays empty, though the mould's corner points may still be set.
void t_surface_coons::construirePatches() {
  viderPatches();
  t_definition_surface_coons* def = GetDefinitionCoons();
  const int32_t nH = def ? def->nbProfile_horizontaux() : 0;
  const int32_t nV = def ? def->nbProfile_verticaux() : 0;
  if (nH >= 1) {
    t_courbe* pied = def->get_valeurHoriz(0);
    t_courbe* tete = def->get_valeurHoriz(nH - 1);
    if (pied) {
      f_AmMoule = pied->Point_a(0);
      f_EcMoule = pied->Point_a(1);
    }
    if (tete) {
      f_DrMoule = tete->Point_a(0);
      f_CoMoule = tete->Point_a(1);
    }
  }
  f_nbPatchHorizontaux = nV - 1;
  f_nbPatchVerticaux = nH - 1;
  if (nH < 2 || nV < 2) {
    f_surface_basic_for_display_is_OK = true;
    return;
  }
  for (int32_t i = 0; i <= nH - 2; ++i) {
    t_courbe* bas = def->get_valeurHoriz(i);
    t_courbe* haut = def->get_valeurHoriz(i + 1);
    for (int32_t j = 0; j <= nV - 2; ++j) {
      t_courbe* gauche = def->get_valeurVert(j);
      t_courbe* droite = def->get_valeurVert(j + 1);
      // The vertical profiles are taken as evenly spread over the parameter of the horizontal
      // ones: with nV = 5, column 1 runs from 0.25 to 0.5.
      const float t0 = float(j) / float(nV - 1), t1 = float(j + 1) / float(nV - 1);
      const t_vect3 A = bas->Point_a(t0), B = haut->Point_a(t0), C = bas->Point_a(t1), D = haut->Point_a(t1);
      // A vertical profile has its own parameter, so the place where each horizontal one meets it
      // is searched for. The results carry the search's last step, 0.0001, as their precision.
      const float sDebutGauche = ParametreLePlusProche(*gauche, A), sFinGauche = ParametreLePlusProche(*gauche, B);
      const float sDebutDroite = ParametreLePlusProche(*droite, C), sFinDroite = ParametreLePlusProche(*droite, D);
      auto patch = std::make_unique<t_patch_coons>(NbPatchs(), f_modePonderation);
      patch->setCourbes(gauche, droite, bas, haut);
      patch->setBorne(t0, t1, t0, t1, sDebutGauche, sFinGauche, sDebutDroite, sFinDroite);
      f_patch_liste.push_back(std::move(patch));
    }
  }
  f_surface_basic_for_display_is_OK = true;
}

// ---- Meshing

namespace {

struct MargesMoule {
  float fixeGuindant = 0, variableGuindant = 0, chute = 0, tetiere = 0, bordure = 0;
  t_vect3 vecteurCorde{};  // head chord
  t_vect3 direction{};     // luff tangent at the top
  bool memeTangente = false, memeDirection = false;
};

// Margins of the whole sail from the profile chords, the definition and the ratios.
MargesMoule calculerMargesMoule(const t_definition_surface_coons& def, const t_surface_trimora& S) {
  MargesMoule m;
  t_courbe* guindant = def.get_valeurVert(0);
  t_courbe* pied = def.get_valeurHoriz(0);
  t_courbe* tete = def.get_valeurHoriz(def.nbProfile_horizontaux() - 1);
  const float cordeGuindant = float(norm(of(guindant->Point_a(1)) - of(guindant->Point_a(0))));
  const float cordeBordure = float(norm(of(pied->Point_a(1)) - of(pied->Point_a(0))));
  m.vecteurCorde = single(of(tete->Point_a(1)) - of(tete->Point_a(0)));
  const float cordeTetiere = float(norm(of(m.vecteurCorde)));

  // The ratio applies to the luff chord and can widen the margin but not reduce it: a fixed value
  // of 0.02 with a ratio of 0.01 on a chord of 10 becomes 0.1.
  m.fixeGuindant = def.f_ValeurRecouvrementGuindantFixe;
  if (S.f_recouvrementMaillageGuindant > kRatioActif &&
      S.f_recouvrementMaillageGuindant * cordeGuindant > m.fixeGuindant)
    m.fixeGuindant = S.f_recouvrementMaillageGuindant * cordeGuindant;
  m.variableGuindant = def.f_ValeurRecouvrementGuindantVariable;
  m.chute = def.f_ValeurRecouvrementChute;

  // A head chord of 0.3 is held to 0.05, and a pennant of 0.02 makes 0.07, which beats a defined
  // 0.04. A ratio of 0.5 would then raise the margin to 0.15.
  float h = std::min(cordeTetiere, kMargeTetiereMax);
  h = std::max(h, kMargeTetiereMin) + S.f_headPennantLength;
  m.tetiere = std::max(h, def.f_ValeurRecouvrementTetiere);
  if (S.f_recouvrementMaillageTetiere > kRatioActif && S.f_recouvrementMaillageTetiere * cordeTetiere > m.tetiere)
    m.tetiere = S.f_recouvrementMaillageTetiere * cordeTetiere;

  m.bordure = cordeBordure > 0 ? kPartMargeBordure * cordeBordure : cordeBordure;
  if (S.f_recouvrementMaillageBordure > kRatioActif && S.f_recouvrementMaillageBordure * cordeBordure > m.bordure)
    m.bordure = S.f_recouvrementMaillageBordure * cordeBordure;

  const t_polygone_3d& poly = guindant->Polygone3d();
  m.direction = poly.Count() >= 2 ? poly.GetTangenteLocale(poly.Count() - 1, false, false, 0) : kVerticale;
  m.memeTangente = cordeTetiere < kCordeTetiereCourte || S.f_headPennantLength > kPennantActif;
  m.memeDirection = S.f_headPennantLength > kPennantActif;
  return m;
}

// Widest at mid-height of the side, a quarter of the value at its ends.
float margeCoteHauteur(float p_sDebut, float p_sFin, float p_valeur) {
  // v is how far the middle of the range lies from mid-height, 0 there and 1 at the ends. A range
  // of 0 to 0.2 gives v = 0.8 and 0.75 · 0.2 + 0.25 = 0.4 of the value; 0.4 to 0.6 gives the full
  // value.
  const double v = std::fabs((0.5 - (double(p_sDebut) + double(p_sFin)) / 2) / 0.5);
  return float(((1 - kPartMargeExtremite) * (1 - v) + kPartMargeExtremite) * double(p_valeur));
}

t_vect3& sommet(t_patch& P, int32_t i) { return P.f_vertex[size_t(i)]; }

// Rows share their seam points; the margin corners between rows get their midpoint.
void coudreRangees(t_surface_trimora& S, int32_t nbColonnes) {
  const int32_t nbRangees = S.NbPatchs() / nbColonnes;
  for (int32_t i = 1; i < nbRangees; ++i) {
    t_patch& bas = *S.GetPatch((i - 1) * nbColonnes);
    t_patch& haut = *S.GetPatch(i * nbColonnes);
    const int32_t Sb = bas.f_tailleMaillageForS, Tb = bas.f_tailleMaillageForT;
    // Vertices are numbered row by row, so (Sb - 1) * Tb opens the lower patch's last row and 0
    // opens the upper patch's first one.
    const t_vect3 m = milieu(sommet(bas, (Sb - 1) * Tb), sommet(haut, 0));
    sommet(bas, (Sb - 1) * Tb) = m;
    sommet(haut, 0) = m;

    t_patch& bas2 = *S.GetPatch((i - 1) * nbColonnes + nbColonnes - 1);
    t_patch& haut2 = *S.GetPatch(i * nbColonnes + nbColonnes - 1);
    const int32_t Sb2 = bas2.f_tailleMaillageForS, Tb2 = bas2.f_tailleMaillageForT;
    const int32_t Th2 = haut2.f_tailleMaillageForT;
    // On this side the midpoint is taken between the last vertex one row below the seam and the
    // last vertex one row above it, then stored in both patches at the seam itself.
    const t_vect3 m2 = milieu(sommet(bas2, (Sb2 - 1) * Tb2 - 1), sommet(haut2, 2 * Th2 - 1));
    sommet(bas2, Sb2 * Tb2 - 1) = m2;
    sommet(haut2, Th2 - 1) = m2;
  }
}

// In the head row each patch's top margin starts where its left neighbour's ends.
void raccorderRangeeTete(t_surface_trimora& S, int32_t nbColonnes) {
  const int32_t rangee = S.NbPatchs() / nbColonnes - 1;
  for (int32_t j = 1; j < nbColonnes; ++j) {
    t_patch& P = *S.GetPatch(rangee * nbColonnes + j);
    t_patch& N = *S.GetPatch(rangee * nbColonnes + j - 1);
    if (!P.f_infoRecouvrementHaut.appliquer_recouvrement || !N.f_infoRecouvrementHaut.appliquer_recouvrement)
      continue;
    // g and d step over a margin column. With the margins set by mailerPatches the inner sides
    // have none, so both are 0 here and the neighbour's last column is copied into column 0.
    const int32_t g = P.f_infoRecouvrementGauche.appliquer_recouvrement ? 1 : 0;
    const int32_t d = N.f_infoRecouvrementDroite.appliquer_recouvrement ? 1 : 0;
    const int32_t SP = P.f_tailleMaillageForS, TP = P.f_tailleMaillageForT;
    const int32_t SN = N.f_tailleMaillageForS, TN = N.f_tailleMaillageForT;
    sommet(P, (SP - 1) * TP + g) = sommet(N, (SN - 1) * TN + (TN - 1 - d));
  }
}

}  // namespace

// Margins go on the outer sides of the mould alone, so neighbouring patches meet without
// overlapping. The steps after the meshing keep their order: the seams move vertices, the triangle
// lists are then refreshed from them, and linking the patches needs those triangles.
void t_surface_coons::mailerPatches() {
  t_definition_surface_coons* def = GetDefinitionCoons();
  if (!def || NbPatchs() == 0 || f_nbPatchHorizontaux < 1) {
    f_surface_basic_for_display_is_OK = true;
    f_surface_is_OK = true;
    return;
  }
  const int32_t nH = def->nbProfile_horizontaux(), nV = def->nbProfile_verticaux();
  const MargesMoule m = calculerMargesMoule(*def, *this);
  for (int32_t k = 0; k < NbPatchs(); ++k) {
    t_patch_coons& P = *GetPatchCoons(k);
    const int32_t i = k / (nV - 1), j = k % (nV - 1);
    const t_info_recouvrement_patch bas{i == 0, i == 0 ? m.bordure : 0};
    const t_info_recouvrement_patch haut{i == nH - 2, i == nH - 2 ? m.tetiere : 0};
    const t_info_recouvrement_patch gauche{
        j == 0, j == 0 ? margeCoteHauteur(P.f_sDebutGauche, P.f_sFinGauche, m.variableGuindant) + m.fixeGuindant : 0};
    const t_info_recouvrement_patch droite{
        j == nV - 2, j == nV - 2 ? margeCoteHauteur(P.f_sDebutDroite, P.f_sFinDroite, m.chute) : 0};
    P.genererMaillagePatchSurface(kPointsPatch, kPointsPatch, bas, haut, gauche, droite, m.memeTangente,
                                  m.vecteurCorde, m.memeDirection, m.direction);
  }
  coudreRangees(*this, nV - 1);
  raccorderRangeeTete(*this, nV - 1);
  for (auto& P : f_patch_liste) P->updateTrianglesList();
  LierTrianglesEntrePatchs();
  f_surface_basic_for_display_is_OK = true;
  f_surface_is_OK = true;
}

// ---- Point queries

t_vect3 t_surface_coons::Coord3D(int32_t p_idPatch, float p_s, float p_t) {
  reconstruireSiInvalide();
  if (p_idPatch < 0 || p_idPatch >= NbPatchs()) return kNonTrouve;
  return GetPatchCoons(p_idPatch)->Surface(p_s, p_t);
}

t_vect3 t_surface_coons::calculNormale(int32_t p_idPatch, float p_s, float p_t) {
  reconstruireSiInvalide();
  if (p_idPatch < 0 || p_idPatch >= NbPatchs()) return kNonTrouve;
  return GetPatchCoons(p_idPatch)->calculNormale(p_s, p_t);
}

std::unique_ptr<t_polygone_3d> t_surface_coons::intersectionContourPlan(const t_vect3&, const t_vect3&,
                                                                        const t_vect3&) {
  return nullptr;
}

// The luff is the left side of the first column, so the search visits patches 0, n, 2n and so on,
// n being the patches per row. s_found is a parameter of the whole luff curve, not of the patch.
// Both outputs stay at -1 on a miss, and a NaN p_t is a miss.
t_vect3 t_surface_coons::Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound) {
  s_found = -1;
  idPatchFound = -1;
  if (!(p_t >= 0 && p_t <= 1)) return kNonTrouve;
  reconstruireSiInvalide();
  const int32_t pasColonne = f_nbPatchHorizontaux;
  if (pasColonne < 1 || NbPatchs() == 0) return kNonTrouve;
  for (int32_t k = 0; k < NbPatchs(); k += pasColonne) {
    const t_patch_coons& P = *GetPatchCoons(k);
    // The bounds were found in steps of 0.0001, so the top one can fall just short of 1; the
    // tolerance keeps p_t = 1 inside. On a bound shared by two rows the lower row wins.
    if (P.f_sDebutGauche <= p_t && p_t <= P.f_sFinGauche + kToleranceGuindant) {
      idPatchFound = k;
      s_found = p_t;
      return GetDefinitionCoons()->get_valeurVert(0)->Point_a(p_t);
    }
  }
  return kNonTrouve;
}

t_bicubicSurfPoint t_surface_coons::Surf_Pt_Guindant_a(float p_t) {
  float s = -1;
  int32_t id = -1;
  t_bicubicSurfPoint res;
  res.coord = Surf_Pt_Guindant_a(p_t, s, id);
  res.s = s;
  res.t = 0;
  res.indice = id;
  return res;
}

// p_long is measured at right angles to the luff, while the search below measures along the
// horizontal. Dividing by the sine of the angle between them converts one into the other: at 30
// degrees, 2 becomes 2 / 0.5 = 4.
t_vect3 t_surface_coons::point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart, float p_long) {
  reconstruireSiInvalide();
  t_definition_surface_coons* def = GetDefinitionCoons();
  if (NbPatchs() == 0 || !def) return kNonTrouve;
  t_courbe* guindant = def->get_valeurVert(0);
  t_courbe* chute = def->get_valeurVert(def->nbProfile_verticaux() - 1);
  const double s = p_ptDepart.s;
  // The difference is taken backwards except close to s = 0, which keeps both parameters within
  // the curve.
  const V3 u = s > kPasTangenteGuindant ? pointCourbe(guindant, s) - pointCourbe(guindant, s - kPasTangenteGuindant)
                                        : pointCourbe(guindant, s + kPasTangenteGuindant) - pointCourbe(guindant, s);
  const V3 w = pointCourbe(chute, s) - of(p_ptDepart.coord);
  const double nuw = norm(u) * norm(w);
  const double sinus = nuw > 0 ? norm(cross(u, w)) / nuw : 0;
  // Without an angle (the start on the leech) the distance is taken as it is.
  const double d = sinus > 1e-9 ? double(p_long) / sinus : double(p_long);
  return pointADistanceSurHorizontale(p_ptDepart, float(d));
}

// Walks right along the row while a patch's right side is still too near, then bisects t in the
// patch reached. The distance is the straight line from the start, and the bisection expects it to
// grow with t. If the row is too short, the answer comes out next to its right end. An index of
// -1, as left by a missed luff query, gives kNonTrouve.
t_vect3 t_surface_coons::pointADistanceSurHorizontale(const t_bicubicSurfPoint& p_depart, float p_distance) {
  reconstruireSiInvalide();
  int32_t id = p_depart.indice;
  const int32_t parRangee = f_nbPatchHorizontaux;
  if (id < 0 || id >= NbPatchs() || parRangee < 1) return kNonTrouve;
  const t_patch_coons& depart = *GetPatchCoons(id);
  const double sLocal =
      depart.f_coefSGauche != 0 ? (double(p_depart.s) - depart.f_sDebutGauche) / depart.f_coefSGauche : 0;
  // Last patch of the same row: with 4 per row, id 5 gives 7, so the walk cannot slip into the row
  // above.
  const int32_t dernier = std::min(NbPatchs() - 1, (id / parRangee) * parRangee + parRangee - 1);
  while (id < dernier && distance(GetPatchCoons(id)->Surface(sLocal, 1), p_depart.coord) < p_distance) ++id;
  t_patch_coons& P = *GetPatchCoons(id);
  double lo = 0, hi = 1;
  t_vect3 X = kNonTrouve;
  for (int32_t k = 0; k < kEvaluationsBissection; ++k) {
    const double mid = (lo + hi) / 2;
    X = P.Surface(sLocal, mid);
    const double d = distance(X, p_depart.coord);
    if (d > p_distance)
      hi = mid;
    else
      lo = mid;
    if (std::fabs(d - p_distance) < kPrecisionBissection) break;
  }
  return X;
}

// ---- Outline

void t_surface_coons::ajouterPointsCourbe(t_polygone_3d& p_poly, t_courbe& p_courbe, bool p_ascendant,
                                          int32_t p_count, bool p_projeter, bool p_inclureDebut,
                                          bool p_inclureFin) {
  if (p_count < 1) return;
  t_vect3 direction = kVerticale;
  float seuil = 0;
  if (p_projeter) {
    if (auto* bicourbe = dynamic_cast<t_bicourbe*>(&p_courbe)) direction = single(unit(of(bicourbe->devers().vectdir())));
    const float quart = p_courbe.Lc() / 4;
    seuil = quart * quart;
  }
  // p_count is a number of intervals. The two flags name the first and last points visited, so
  // when descending the start is u = 1. With 4 intervals, ascending, without the start, the points
  // are 0.25, 0.5, 0.75 and 1. A projected point that misses the surface is left out.
  auto ajouter = [&](int32_t k) {
    const t_vect3 P = p_courbe.Point_a(float(double(k) / p_count));
    if (!p_projeter) {
      p_poly.ajouter(P);
      return;
    }
    bool out = true, surMoule = false;
    ptr_triangleSurface triangle = nullptr, dernier = nullptr;
    const t_vect3 X = Point_SurfaceLePlusProche(P, direction, out, triangle, surMoule, seuil,
                                                /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                /*p_ExcludeSurfaceMargin=*/false, /*p_modeMultiThread=*/false, dernier);
    if (!out) p_poly.ajouter(X);
  };
  if (p_ascendant) {
    for (int32_t k = p_inclureDebut ? 0 : 1; k <= (p_inclureFin ? p_count : p_count - 1); ++k) ajouter(k);
  } else {
    for (int32_t k = p_inclureDebut ? p_count : p_count - 1; k >= (p_inclureFin ? 0 : 1); --k) ajouter(k);
  }
  p_poly.invalider();
}

namespace {

struct ModesContour {
  bool pied = false, tete = false, dessous = false, dessus = false;
  t_Contour* contour = nullptr;
};

ModesContour modesContour(t_skeleton* sk) {
  ModesContour m;
  if (!sk || !sk->f_Contour) return m;
  m.pied = sk->Mode_Profil_Sur_Bordure();
  m.tete = sk->Mode_Profil_Sur_Corne();
  m.dessous = sk->ProfileBasEnDessousBordure();
  m.dessus = sk->ProfileHautAuDessusCorne();
  m.contour = &sk->contour();
  return m;
}

}  // namespace

// Goes up the leech, along the head from aft to forward, down the luff and along the foot, noting
// where corners fall. With 4 intervals per edge and no special mode, the leech gives points 0 to
// 4, the head 5 to 8, the luff 9 to 11 and the foot 12 to 16, so the corners are 0, 4, 8, 12 and
// 16. In foot mode the walk starts at the tack and takes the foot before the leech.
void t_surface_coons::calculerContour3D() {
  f_contour_3D = std::make_unique<t_polygone_3d>();
  f_indices_coins = std::make_unique<t_liste_indice>();
  reconstruireSiInvalide();
  t_definition_surface_coons* def = GetDefinitionCoons();
  if (!def || NbPatchs() == 0) {
    f_contour3D_is_Ok = true;
    return;
  }
  t_polygone_3d& poly = *f_contour_3D;
  t_liste_indice& coins = *f_indices_coins;
  const int32_t n = def->f_precisionContour3d - 1;
  const int32_t nChute = NbPointsBordContour(n, def->f_FacteurPrecisionPolyChute);
  const int32_t nGuindant = NbPointsBordContour(n, def->f_FacteurPrecisionPolyGuindant);
  const int32_t nBordure = NbPointsBordContour(n, def->f_FacteurPrecisionPolyBordure);
  const int32_t nCorne = NbPointsBordContour(n, def->f_FacteurPrecisionPolyCorne);
  const ModesContour m = modesContour(squelette());
  t_courbe& H0 = *def->get_valeurHoriz(0);
  t_courbe& Hn = *def->get_valeurHoriz(def->nbProfile_horizontaux() - 1);
  t_courbe& V0 = *def->get_valeurVert(0);
  t_courbe& Vn = *def->get_valeurVert(def->nbProfile_verticaux() - 1);
  // Edges replace the profiles where the sections run past them; modes need a skeleton.
  t_Contour* C = m.contour;
  const bool bordsChute = C && (m.dessous || m.dessus);
  auto dernierIndice = [&] { return poly.Count() - 1; };

  coins.ajouter(0);
  if (m.pied && C) {
    poly.ajouter(C->guindant().Point_a(0));
    ajouterPointsCourbe(poly, C->bordure(), true, nChute, false, false, true);
    coins.ajouter(dernierIndice());
    ajouterPointsCourbe(poly, C->chute(), true, nChute, false, false, true);
  } else {
    ajouterPointsCourbe(poly, bordsChute ? static_cast<t_courbe&>(C->chute()) : Vn, true, nChute, false, true, true);
  }
  if (!(m.tete && C)) {
    coins.ajouter(dernierIndice());
    if (C && m.dessus)
      ajouterPointsCourbe(poly, C->corne(), false, nCorne, true, false, true);
    else
      ajouterPointsCourbe(poly, Hn, false, nCorne, false, false, true);
  }
  coins.ajouter(dernierIndice());
  if (m.tete && C) {
    ajouterPointsCourbe(poly, C->corne(), false, nGuindant, false, false, true);
    coins.ajouter(dernierIndice());
    ajouterPointsCourbe(poly, C->guindant(), false, nGuindant, false, false, false);
  } else {
    ajouterPointsCourbe(poly, bordsChute ? static_cast<t_courbe&>(C->guindant()) : V0, false, nGuindant, false,
                        false, false);
  }
  if (!(C && m.dessous)) {
    if (m.pied && C) {
      poly.ajouter(C->guindant().Point_a(0));
      coins.ajouter(dernierIndice());
    } else {
      // Count() before the addition is the index of the point added next, here the start of the
      // foot; dernierIndice serves where the corner is already in the list.
      coins.ajouter(poly.Count());
      ajouterPointsCourbe(poly, H0, true, nBordure, false, true, false);
      poly.ajouter(Vn.Point_a(0));
      coins.ajouter(dernierIndice());
    }
  } else {
    coins.ajouter(poly.Count());
    ajouterPointsCourbe(poly, C->bordure(), true, nBordure, true, true, false);
    poly.ajouter(C->chute().Point_a(0));
    coins.ajouter(dernierIndice());
  }
  poly.invalider();
  f_contour3D_is_Ok = true;
}

// The surface is brought up to date first, since a rebuild marks the outline stale. The pointer
// belongs to the surface, and the next calculation of the outline replaces the object behind it.
t_polygone_3d* t_surface_coons::GetContour3D() {
  if (!f_surface_is_OK) reconstruireSiInvalide();
  if (!f_contour3D_is_Ok || !f_contour_3D) calculerContour3D();
  return f_contour_3D.get();
}

t_liste_indice* t_surface_coons::GetIndices_coins() {
  if (!f_surface_is_OK) reconstruireSiInvalide();
  if (!f_contour3D_is_Ok || !f_indices_coins) calculerContour3D();
  return f_indices_coins.get();
}

// Appends foot, leech and head to the caller's polygon, with the same number of intervals for
// each. An edge gives its start but not its end, so a shared corner comes in once; the forward end
// of the head is left out as well. Without patches the polygon is unchanged.
void t_surface_coons::remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d) {
  reconstruireSiInvalide();
  t_definition_surface_coons* def = GetDefinitionCoons();
  if (!def || NbPatchs() == 0) return;
  const int32_t n = def->f_precisionContour3d - 1;
  const ModesContour m = modesContour(squelette());
  t_Contour* C = m.contour;
  t_courbe& H0 = *def->get_valeurHoriz(0);
  t_courbe& Hn = *def->get_valeurHoriz(def->nbProfile_horizontaux() - 1);
  t_courbe& Vn = *def->get_valeurVert(def->nbProfile_verticaux() - 1);
  if (C && m.dessous)
    ajouterPointsCourbe(p_poly3d, C->bordure(), true, n, true, true, false);
  else
    ajouterPointsCourbe(p_poly3d, H0, true, n, false, true, false);
  ajouterPointsCourbe(p_poly3d, C && (m.dessous || m.dessus) ? static_cast<t_courbe&>(C->chute()) : Vn, true, n,
                      false, true, false);
  if (C && m.dessus)
    ajouterPointsCourbe(p_poly3d, C->corne(), false, n, true, true, false);
  else
    ajouterPointsCourbe(p_poly3d, Hn, false, n, false, true, false);
}

// ---- Copies and projection

void t_surface_coons::transfererFrom(const t_surface_trimora& p_source) {
  // The patches are copied when the source is a Coons surface too, and linked again among
  // themselves so that the links join the copies. The source must be another object, since this
  // one's patches are dropped first. The outline is not copied: GetContour3D calculates it on
  // demand.
  t_surface_trimora::transfererFrom(p_source);
  if (const auto* source = dynamic_cast<const t_surface_coons*>(&p_source)) {
    viderPatches();
    for (const auto& P : source->f_patch_liste) f_patch_liste.push_back(P->copie());
    f_indices_coins = source->f_indices_coins ? t_liste_indice::copie(*source->f_indices_coins) : nullptr;
    auto copieListe = [](const std::unique_ptr<t_liste_reels>& l) {
      return l ? t_liste_reels::copie(*l) : std::unique_ptr<t_liste_reels>();
    };
    f_repartitionHorizontale = copieListe(source->f_repartitionHorizontale);
    f_repartitionHorizontaleReg = copieListe(source->f_repartitionHorizontaleReg);
    f_repartitionVerticale = copieListe(source->f_repartitionVerticale);
    f_repartitionIsOk = source->f_repartitionIsOk;
    f_n = source->f_n;
    f_nt = source->f_nt;
    f_ns = source->f_ns;
    LierTrianglesEntrePatchs();
  }
  f_contour_3D.reset();
  f_contour3D_is_Ok = false;
  f_skelette.reset();
  f_skelette_is_Ok = false;
}

// The patches are projected before the first triangle list is refreshed, and the links come last
// because they need the new triangles. The outline is marked stale, as its projected points lay on
// the mesh before the move.
void t_surface_coons::projeterMesh(t_elt3d_complexe& p_maillagePourProjection) {
  t_surface_trimora::projeterMesh(p_maillagePourProjection);
  for (auto& P : f_patch_liste) P->projeterMesh(p_maillagePourProjection);
  for (auto& P : f_patch_liste) P->updateTrianglesList();
  LierTrianglesEntrePatchs();
  f_contour3D_is_Ok = false;
}
