// Principal-curvature glyphs of the surface: at points spread over the sail, the bend of
// the surface along 36 directions, drawn as an ellipse-like or a diamond glyph.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/progress.h"
#include "sail/shape/surface_trimora.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

constexpr int32_t kPrincipalesDirections = 36;
constexpr int32_t kPrincipalesSections = 29;
constexpr int32_t kPrincipalesPointsSection = 51;
// Sample spacing: this fraction of the sail's height, along each section.
constexpr double kPrincipalesDivisionsHauteur = 30;
// Walk length: this fraction of the luff chord.
constexpr double kPrincipalesDivisionsGuindant = 50;
constexpr int32_t kPrincipalesPasProgression = 10;
// A walk ending this close to its start went nowhere.
constexpr double kPrincipalesMarcheNulle = 1e-9;
const char* const kPrincipalesTitre = "Principal curvature computation is in progress. Please wait...";

const t_coul4 kPrincipalesAmbiante{0.2f, 0.2f, 0.8f, 0.5f};
const t_coul4 kPrincipalesDiffuse{0.2f, 0.2f, 0.8f, 0.5f};
const t_coul4 kPrincipalesSpeculaire{0.8f, 0.8f, 0.2f, 0.8f};
const t_coul4 kPrincipalesEmission{0, 0, 0, 0};

// v turned by p_angle about the unit axis n.
V3 principalesTourner(const V3& v, const V3& n, double p_angle) {
  const double c = std::cos(p_angle), s = std::sin(p_angle);
  return c * v + s * cross(n, v) + (dot(n, v) * (1 - c)) * n;
}

// Points spread along the sections: on each section, one every p_pas of developed
// length from p_pas on, at most one per segment.
std::vector<t_vect3> principalesPointsEchantillon(const t_liste_polygone_3d& p_sections, double p_pas) {
  std::vector<t_vect3> res;
  if (!(p_pas > 0)) return res;
  for (int32_t i = 0; i < p_sections.Count(); ++i) {
    const t_polygone_3d* section = p_sections.get_element(i);
    if (!section) continue;
    double cible = p_pas, cumul = 0;
    for (int32_t k = 0; k + 1 < section->Count(); ++k) {
      const V3 a = of(section->get_element(k)), b = of(section->get_element(k + 1));
      const double l = norm(b - a), fin = cumul + l;
      if (fin > cible) {
        res.push_back(single(a + ((cible - cumul) / l) * (b - a)));
        cible += p_pas;
      }
      cumul = fin;
    }
  }
  return res;
}

struct PrincipalesDirection {
  V3 unitaire{};  // unit(E- - E+)
  V3 complet{};   // E- - E+
  double courbure = 0;
};

// The end of a walk of p_h from P along D, or the straight end in the triangle's plane
// when the walk fails or goes nowhere, so that a missing walk reads as no bend.
V3 principalesMarcher(ptr_triangleSurface T, const V3& P, const V3& N, const V3& D, double p_h) {
  t_vect3 fin;
  ptr_triangleSurface dernier = nullptr;
  if (t_surface_trimora::MarcherSurSurface(T, single(P), single(N), single(D), float(p_h), fin, dernier) &&
      norm(of(fin) - P) > kPrincipalesMarcheNulle)
    return of(fin);
  return P + p_h * unit(D);
}

// The bend along the 36 directions at P, on T; pv_inverse tells whether a bend turned
// toward the triangle's normal.
std::array<PrincipalesDirection, kPrincipalesDirections> principalesFlexions(ptr_triangleSurface T, const V3& P,
                                                                              double r, bool& pv_inverse) {
  std::array<PrincipalesDirection, kPrincipalesDirections> res{};
  const V3 N = unit(of(T->normal));
  // From the centre toward vertex 0, or the next vertex on a collapsed triangle.
  V3 base{};
  for (size_t k = 0; k < 3 && norm2(base) == 0; ++k) base = of(*T->vertex[k]) - of(T->centreGravite);
  pv_inverse = false;
  for (int32_t i = 0; i < kPrincipalesDirections; ++i) {
    const V3 d = principalesTourner(base, N, i * pi / kPrincipalesDirections);
    const V3 Eplus = principalesMarcher(T, P, N, d, r), Emoins = principalesMarcher(T, P, N, -d, r);
    const V3 a = Eplus - P, b = Emoins - P;
    double flexion = std::fabs(pi - std::fabs(std::atan2(norm(cross(a, b)), dot(a, b))));
    if (dot(a + b, N) > 0) {
      flexion = -flexion;
      pv_inverse = true;
    }
    res[size_t(i)] = {unit(Emoins - Eplus), Emoins - Eplus, flexion};
  }
  return res;
}

std::unique_ptr<t_polygone_3d> principalesGlyphe(const std::array<PrincipalesDirection, kPrincipalesDirections>& p_dirs,
                                                 const V3& P, t_type_visu_courbures p_type) {
  auto glyphe = std::make_unique<t_polygone_3d>();
  if (p_type == LOSANGE) {
    int32_t j = 0;
    for (int32_t i = 1; i < kPrincipalesDirections; ++i)
      if (std::fabs(p_dirs[size_t(i)].courbure) > std::fabs(p_dirs[size_t(j)].courbure)) j = i;
    const int32_t moitie = kPrincipalesDirections / 2;
    const int32_t k = j < moitie ? j + moitie : j - moitie;
    const PrincipalesDirection& dj = p_dirs[size_t(j)];
    const V3 axeJ = std::fabs(dj.courbure) * dj.unitaire, axeK = p_dirs[size_t(k)].complet;
    glyphe->ajouter(single(P + axeJ));
    glyphe->ajouter(single(P + axeK));
    glyphe->ajouter(single(P - axeJ));
    glyphe->ajouter(single(P - axeK));
    return glyphe;
  }
  for (const PrincipalesDirection& d : p_dirs) glyphe->ajouter(single(P + std::fabs(d.courbure) * d.unitaire));
  for (const PrincipalesDirection& d : p_dirs) glyphe->ajouter(single(P - std::fabs(d.courbure) * d.unitaire));
  return glyphe;
}

std::string principalesTexteAvancement(int32_t p_indice, int32_t p_nombre) {
  const long pourcent = std::lrint(100.0 * p_indice / p_nombre);
  return std::to_string(pourcent) + "% done";
}

}  // namespace

void t_surface_trimora::CalculerCourburesPrincipales() {
  reconstruireSiInvalide();
  if (!f_courburePrincipales) f_courburePrincipales = std::make_unique<t_liste_polygone_3d>();
  if (!f_courburePrincipalesInverses) f_courburePrincipalesInverses = std::make_unique<t_liste_Boolean>();
  f_courburePrincipales->vider();
  f_courburePrincipalesInverses->vider();
  f_courburePrincipalesCentres.clear();
  f_courbures_principales_is_Ok = true;

  // The sail's normal and the walk length.
  const V3 amure = of(f_AmMoule), ecoute = of(f_EcMoule), drisse = of(f_DrMoule);
  const V3 Ns = unit(cross(amure - ecoute, drisse - ecoute));
  const double r = norm(amure - drisse) / kPrincipalesDivisionsGuindant;

  // Sample points along horizontal sections from the lowest to the highest outline point.
  const t_polygone_3d* contour = GetContour3D();
  if (!contour || contour->Count() == 0) return;
  t_vect3 bas = contour->get_element(0), haut = bas;
  for (int32_t i = 1; i < contour->Count(); ++i) {
    const t_vect3 Q = contour->get_element(i);
    if (Q[1] < bas[1]) bas = Q;
    if (Q[1] > haut[1]) haut = Q;
  }
  const double pas = (double(haut[1]) - double(bas[1])) / kPrincipalesDivisionsHauteur;
  if (!(pas > 0)) return;
  t_liste_reels repartition;
  for (int32_t i = 0; i < kPrincipalesPointsSection; ++i)
    repartition.Ajouter(float(i) / (kPrincipalesPointsSection - 1));
  const auto sections = getSlices(bas, haut, {0, 1, 0}, repartition, kPrincipalesSections);
  const std::vector<t_vect3> points = principalesPointsEchantillon(*sections, pas);
  const int32_t nombre = int32_t(points.size());
  if (nombre == 0) return;

  // The walks take a while: the progress window follows the points.
  ProgressWindowGuard fenetre(OpenProgressWindow());
  fenetre->initialize(0, nombre - 1, kPrincipalesPasProgression, kPrincipalesTitre);
  for (int32_t i = 0; i < nombre; ++i) {
    fenetre->setPosition(i);
    fenetre->setTextInfo(principalesTexteAvancement(i, nombre));
    // The point on the surface along the sail's normal; none, no glyph.
    t_vect3 X;
    ptr_triangleSurface T = nullptr;
    if (!intersectionSurfaceDroite(points[size_t(i)], single(Ns), X, T, 0, false) || !T) continue;
    bool inverse = false;
    const auto directions = principalesFlexions(T, of(X), r, inverse);
    // The glyph of the principal directions, its side and its centre.
    f_courburePrincipales->ajouter(principalesGlyphe(directions, of(X), f_type_visu_courbures));
    f_courburePrincipalesInverses->ajouter(inverse);
    f_courburePrincipalesCentres.push_back(X);
  }
  fenetre.close();
}

void t_surface_trimora::CalculerCourburesPrincipalesAffichees() {
  if (!f_courbures_principales_is_Ok) CalculerCourburesPrincipales();
  if (!f_courburePrincipalesAffichees) f_courburePrincipalesAffichees = std::make_unique<t_liste_polygone_3d>();
  f_courburePrincipalesAffichees->vider();
  const double amplitude = f_amplituteAffichageCourburesPrincipales;
  for (int32_t i = 0; i < f_courburePrincipales->Count(); ++i) {
    const t_polygone_3d* glyphe = f_courburePrincipales->get_element(i);
    if (!glyphe || glyphe->Count() <= 1) continue;
    // Scaled about the glyph's sample point.
    const V3 c = size_t(i) < f_courburePrincipalesCentres.size() ? of(f_courburePrincipalesCentres[size_t(i)])
                                                                  : of(glyphe->get_element(0));
    auto affiche = std::make_unique<t_polygone_3d>();
    for (int32_t k = 0; k < glyphe->Count(); ++k)
      affiche->ajouter(single(c + amplitude * (of(glyphe->get_element(k)) - c)));
    f_courburePrincipalesAffichees->ajouter(std::move(affiche));
  }
  f_courbures_principales_affichees_is_Ok = true;
}

void t_surface_trimora::ConstruireMaillageCourburesPrincipales() {
  if (!f_courbures_principales_affichees_is_Ok) CalculerCourburesPrincipalesAffichees();
  auto maillage = std::make_unique<t_3dFilaire>();
  for (int32_t i = 0; i < f_courburePrincipalesAffichees->Count(); ++i) {
    const t_polygone_3d& glyphe = *f_courburePrincipalesAffichees->get_element(i);
    std::vector<int32_t> indices;
    for (int32_t k = 0; k < glyphe.Count(); ++k) indices.push_back(maillage->Allouer_Noeud(glyphe.get_element(k)));
    if (indices.empty()) continue;
    indices.push_back(indices.front());
    maillage->Allouer_maille(indices);
  }
  maillage->f_maillage_Ok = true;
  auto composite = std::make_unique<t_elt3d_complexe>();
  composite->SetIdentificateur("Surf");
  composite->f_genre = "COONS_SURFACE";
  composite->SetCouleur({255, 255, 255});
  composite->SetMatiere(kPrincipalesAmbiante, kPrincipalesDiffuse, kPrincipalesSpeculaire, kPrincipalesEmission);
  composite->SetPosition(mat44_identite);
  composite->ajouter_element(std::move(maillage));
  f_maillage_courbures_principales = std::move(composite);
  f_maillage_courbures_principales_is_Ok = true;
}

t_elt3d_complexe* t_surface_trimora::GetMaillageCourburesPrincipales() {
  if (!f_maillage_courbures_principales_is_Ok || !f_maillage_courbures_principales)
    ConstruireMaillageCourburesPrincipales();
  return f_maillage_courbures_principales.get();
}
