// The spoke family: the egg shape, its radius at an angle, the angular step and the
// angle lists of the jellyfish passes and the tape rosette.

#include "sail/fibres/famille_rayons.h"

#include <cmath>
#include <numbers>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"

namespace famillerayons {

namespace {

constexpr double kPiRayons = std::numbers::pi;
// A ray this long crosses any shape of the model.
constexpr double kLongueurRayonForme = 100;
// A ray through a polygon vertex may slip between its two segments: tried again this
// much further round.
constexpr double kDecalageRayonForme = 1e-6;
constexpr double kSeuilFacteurLatte = 0.001;
// The excentric star: steps scaled by this much per try, at most this many tries.
constexpr double kReductionPasExcentrique = 0.99;
constexpr int32_t kEssaisPasExcentrique = 101;
// The density search.
constexpr double kPasDensiteInitial = 0.1;
constexpr int32_t kIterationsDensiteMax = 1000;
constexpr int32_t kSautIterationsDensite = 100;
constexpr double kEcartImmobileDensite = 1e-10;

// A step that does not move the angle forward would never end a list.
bool PasUtilisableRayons(double p_pas) { return std::isfinite(p_pas) && p_pas > 0; }

}  // namespace

double RayonSelonLongueurLatte(double p_facteur, double p_longueurRef, double p_rayon) {
  if (p_facteur <= kSeuilFacteurLatte) return p_rayon;
  const double r = p_facteur * p_longueurRef;
  return (r < kSeuilFacteurLatte || r > p_rayon) ? p_rayon : r;
}

void PolygoneForme(const t_formeRayons& p_forme, t_polygone_2d& pv_poly) {
  pv_poly.vider();
  const double R1 = p_forme.R1, R2 = p_forme.R2, h = p_forme.excentricite;
  for (int32_t i = 0; i < kNbPointsForme; ++i) {
    const double phi = 2 * kPiRayons * i / (kNbPointsForme - 1);
    const double x = R2 * std::sin(phi);
    const double y0 = R1 * std::cos(phi);
    // The upper half stretched to R1 (1 + h), the lower one pulled in to R1 (1 - h).
    double y = 0;
    if (R1 != 0) y = y0 >= 0 ? y0 / R1 * (R1 + R1 * h) : R1 * h + ((R1 + y0) / R1 * (R1 - R1 * h) - R1);
    pv_poly.ajouter({float(x), float(y)});
  }
  // The closing point is the first one exactly.
  pv_poly.set_element(kNbPointsForme - 1, pv_poly.get_element(0));
}

double ArrondirPas(double p_plage, double p_pas, bool p_ajustement) {
  if (!p_ajustement || !PasUtilisableRayons(p_pas)) return p_pas;
  const double n = std::ceil(p_plage / p_pas);
  return n >= 1 ? p_plage / n : p_pas;
}

bool EstEtoileComplete(double p_plage) { return std::fabs(p_plage - 2 * kPiRayons) <= kToleranceEtoile; }

t_familleRayons::t_familleRayons(const t_formeRayons& p_forme, const t_pasRayons& p_pas, double p_angleIni,
                                 double p_angleFin)
    : f_forme(p_forme), f_pas(p_pas), f_angleIni(p_angleIni), f_angleFin(p_angleFin),
      f_etoile(EstEtoileComplete(p_angleFin - p_angleIni)) {}

t_familleRayons::~t_familleRayons() = default;

const t_polygone_2d& t_familleRayons::Forme() {
  if (!f_polyForme) {
    f_polyForme = std::make_unique<t_polygone_2d>();
    PolygoneForme(f_forme, *f_polyForme);
  }
  return *f_polyForme;
}

double t_familleRayons::Rayon(double p_angle) {
  if (!Excentrique()) {
    const double R1 = f_forme.R1, R2 = f_forme.R2;
    const double a = R2 * std::cos(p_angle), b = R1 * std::sin(p_angle);
    const double d = std::sqrt(a * a + b * b);
    return d > 0 ? R1 * R2 / d : 0;
  }
  const t_polygone_2d& forme = Forme();
  for (const double angle : {p_angle, p_angle + kDecalageRayonForme}) {
    const t_vect2 B{float(kLongueurRayonForme * std::sin(angle)), float(kLongueurRayonForme * std::cos(angle))};
    int32_t indice = -1;
    t_vect2 X{};
    bool trouve = false;
    IntersectionSegmentPolySimple(forme, {0, 0}, B, indice, X, trouve, false);
    if (trouve) return std::hypot(double(X[0]), double(X[1]));
  }
  return 0;
}

double t_familleRayons::Plage() const { return f_etoile ? kPiRayons : f_angleFin - f_angleIni; }

double t_familleRayons::FinListe() const { return f_etoile ? f_angleIni + kPiRayons : f_angleFin; }

double t_familleRayons::Pas(double p_angle, double p_facteur) {
  double pas = 0;
  if (f_pas.pasCorde) {
    pas = 2 * std::asin(f_pas.espacement / (2 * Rayon(p_angle))) / (f_pas.densite * p_facteur);
  } else {
    pas = Plage() / f_pas.nbPas;
  }
  return ArrondirPas(Plage(), pas, f_pas.ajustementAuto);
}

std::vector<double> t_familleRayons::AnglesEventailOuEtoile(double p_facteur) {
  std::vector<double> angles;
  // A fan runs to its end angle (included within 1 degree) short of a full turn; a
  // star's diameters run over half a turn, short of the first one's other half.
  const double butee = f_etoile ? f_angleIni + kPiRayons : f_angleIni + 2 * kPiRayons;
  const double limite = f_etoile ? butee : f_angleFin + kUnDegre;
  double a = f_angleIni;
  while (a < limite && std::fabs(a - butee) >= kUnDegre) {
    angles.push_back(a);
    const double pas = Pas(a, p_facteur);
    if (!PasUtilisableRayons(pas)) break;
    a += pas;
  }
  return angles;
}

std::vector<double> t_familleRayons::AnglesNombreFixe(int32_t p_nombre, double p_facteur) {
  std::vector<double> angles;
  double a = f_angleIni;
  for (int32_t i = 0; i < p_nombre; ++i) {
    angles.push_back(a);
    const double pas = Pas(a, p_facteur);
    if (!PasUtilisableRayons(pas)) break;
    a += pas;
  }
  return angles;
}

std::vector<double> t_familleRayons::AnglesEtoileExcentrique() {
  const double milieu = f_angleIni + kPiRayons / 2;
  // Steps from the start until one angle passes the quarter turn, that one kept.
  std::vector<double> angles{f_angleIni};
  while (angles.back() <= milieu) {
    const double pas = Pas(angles.back());
    if (!PasUtilisableRayons(pas)) break;
    angles.push_back(angles.back() + pas);
  }
  // The same count with shorter steps until the last stays within a degree of it.
  const size_t nombre = angles.size();
  double echelle = 1;
  for (int32_t essai = 0; essai < kEssaisPasExcentrique && angles.back() >= milieu + kUnDegre; ++essai) {
    echelle *= kReductionPasExcentrique;
    angles.assign(1, f_angleIni);
    while (angles.size() < nombre) {
      const double pas = Pas(angles.back()) * echelle;
      if (!PasUtilisableRayons(pas)) break;
      angles.push_back(angles.back() + pas);
    }
  }
  // The other quarter, mirrored about the quarter turn.
  for (size_t i = angles.size() >= 2 ? angles.size() - 2 : 0; i >= 1; --i) angles.push_back(2 * milieu - angles[i]);
  return angles;
}

std::vector<double> t_familleRayons::AjusterDensite(std::vector<double> p_premiere) {
  f_facteur = 1;
  f_iterationsDensite = 0;
  if (p_premiere.empty()) return p_premiere;
  const double fin = FinListe();
  double ecart = fin - p_premiere.back();
  // The count is fixed: one more angle when the first list stops short of the end.
  int32_t nombre = int32_t(p_premiere.size());
  if (ecart > 0) {
    ++nombre;
    ecart = -ecart;
  }
  std::vector<double> angles = std::move(p_premiere);
  double c = kPasDensiteInitial;
  int32_t iterations = 0;
  while (std::fabs(ecart) >= kDixiemeDeDegre && iterations < kIterationsDensiteMax) {
    f_facteur += c;
    angles = AnglesNombreFixe(nombre, f_facteur);
    const double nouvelEcart = fin - angles.back();
    if (std::signbit(nouvelEcart) != std::signbit(ecart)) c = -c / 2;
    // A single angle never moves: the search is cut short.
    if (angles.size() == 1 && std::fabs(nouvelEcart - ecart) < kEcartImmobileDensite)
      iterations += kSautIterationsDensite;
    ecart = nouvelEcart;
    ++iterations;
  }
  f_ecartFinal = ecart;
  f_iterationsDensite = iterations;
  // A star's last diameter that comes within half a step of the first one's other half
  // would lay it twice.
  if (f_etoile && angles.size() > 1) {
    double A = std::fabs(angles.front() - angles.back());
    if (A > kPiRayons / 2) A -= kPiRayons;
    if (Pas(0, f_facteur) / 2 > A) angles.pop_back();
  }
  return angles;
}

std::vector<double> t_familleRayons::Angles() {
  f_ecartFinal = 0;
  f_iterationsDensite = 0;
  f_facteur = 1;
  if (f_etoile && Excentrique()) return AnglesEtoileExcentrique();
  std::vector<double> angles = AnglesEventailOuEtoile(1);
  if (f_pas.ajustementAuto && f_pas.pasCorde && !Excentrique()) return AjusterDensite(std::move(angles));
  if (!angles.empty()) f_ecartFinal = FinListe() - angles.back();
  return angles;
}

}  // namespace famillerayons
