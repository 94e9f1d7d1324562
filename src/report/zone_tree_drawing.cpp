#include "report/zone_tree_drawing.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "report/affichage_info.h"
#include "report/drawing_labels.h"
#include "report/report_data.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace {

// Overlaps within this are the same.
constexpr double kToleranceRecouvrementArbre = 1e-6;
// The zone-seam value starts this far along the seam from its start.
constexpr double kPositionLargeurFille = 0.05;

std::vector<t_point3dVue> pointsCouture(t_couture& p_couture) {
  std::vector<t_point3dVue> points;
  t_polygone_3d& p = p_couture.polygone3d();
  for (int32_t i = 0; i < p.Count(); ++i) {
    const t_vect3 v = p.get_element(i);
    points.push_back({v[0], v[1], v[2]});
  }
  return points;
}

double distance3d(const t_point3dVue& a, const t_point3dVue& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The point at relative length f along the polyline.
t_point3dVue pointARelatif(const std::vector<t_point3dVue>& p_points, double p_fraction) {
  double total = 0;
  for (size_t i = 1; i < p_points.size(); ++i) total += distance3d(p_points[i - 1], p_points[i]);
  double reste = p_fraction * total;
  for (size_t i = 1; i < p_points.size(); ++i) {
    const double pas = distance3d(p_points[i - 1], p_points[i]);
    if (pas >= reste && pas > 0) {
      const double u = reste / pas;
      const t_point3dVue& a = p_points[i - 1];
      const t_point3dVue& b = p_points[i];
      return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)};
    }
    reste -= pas;
  }
  return p_points.empty() ? t_point3dVue{} : p_points.back();
}

void ecrireCentre(const t_contexteVueVoile& p_contexte, const std::string& p_texte, const t_point2dVue& p_pixel) {
  const QFontMetrics mesure(p_contexte.canvas->font());
  const QString texte = QString::fromStdString(p_texte);
  t_placeurNoms placeur;
  const t_boiteTexte boite = placeur.Placer(int32_t(std::nearbyint(p_pixel.x)), int32_t(std::nearbyint(p_pixel.y)),
                                            mesure.horizontalAdvance(texte), mesure.height(), false);
  EcrireTexte(*p_contexte.canvas, p_texte, boite.gauche, boite.haut, p_contexte.fondTexte);
}

// A TColor ($00BBGGRR) as a colour.
QColor couleurEtiquetteArbre(uint32_t p_couleur) {
  return QColor(int(p_couleur & 0xff), int((p_couleur >> 8) & 0xff), int((p_couleur >> 16) & 0xff));
}

}  // namespace

void EcrireEtiquetteMatiere(QPainter& p_canvas, const t_tableMatieres* p_table, int32_t p_numero,
                            const std::string& p_nomMatiere, int32_t p_x, int32_t p_y, int32_t p_modeCouleur,
                            int32_t p_epaisseurTrait, bool p_fondTexte) {
  std::string texte = p_nomMatiere;
  uint32_t couleur = 0xFFFFFF;
  if (p_table) {
    if (p_numero >= 1)
      p_table->EtiquetteMatierePanneau(p_numero, texte, couleur);
    else
      couleur = p_table->CouleurMatiere(p_nomMatiere);
  }
  if (p_modeCouleur != MCR_NoirEtBlanc) {
    const QFontMetrics mesure(p_canvas.font());
    const int32_t marge = 2 * p_epaisseurTrait;
    const QRect boite(p_x - marge, p_y - marge, mesure.horizontalAdvance(QString::fromStdString(texte)) + 2 * marge,
                      mesure.height() + 2 * marge);
    const QPen avant = p_canvas.pen();
    const QBrush brosse = p_canvas.brush();
    p_canvas.setPen(QPen(couleurEtiquetteArbre(couleur), 3 * p_epaisseurTrait));
    p_canvas.setBrush(Qt::NoBrush);
    p_canvas.drawRect(boite);
    p_canvas.setPen(avant);
    p_canvas.setBrush(brosse);
  }
  EcrireTexte(p_canvas, texte, p_x, p_y, p_fondTexte);
}

t_dessinArbreZonesRapport::t_dessinArbreZonesRapport(t_VoileSk* p_voile,
                                                     std::function<std::string(double)> p_longueurPetite)
    : f_voile(p_voile), f_longueurPetite(std::move(p_longueurPetite)) {}

t_arbre_zones* t_dessinArbreZonesRapport::racineCoupe() const {
  return f_voile && f_voile->PlanDeCoupe() ? f_voile->PlanDeCoupe()->arbre_zones() : nullptr;
}

void t_dessinArbreZonesRapport::DessinerCalque(const t_contexteVueVoile& p_contexte, const t_affichage_info& p_calque) {
  if (!p_contexte.canvas || p_contexte.sansNumeros) return;
  t_arbre_zones* racine = racineCoupe();
  if (!racine) return;
  // Stand-in: the panels, patches, battens and slides, outline-modification and
  // broadseam layers, the additional panel and the patch-label groups are drawn by the rest
  // of "Zone-tree drawing, drawing labels and drawing pages"; until then they draw nothing.
  if (p_calque.genre == GA_SeamWidth) DessinerLargeursCoutures(p_contexte, p_contexte.zone ? *p_contexte.zone : *racine);
  if (p_calque.genre == GA_ZoneSeamWidth) DessinerLargeursCouturesFilles(p_contexte, *racine);
  if (p_calque.genre == GA_ZoneId) DessinerIdentZones(p_contexte, *racine, p_calque.afficherNumeros);
}

void t_dessinArbreZonesRapport::DessinerIdentZones(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                                   bool p_numeros) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) DessinerIdentZones(p_contexte, *p_zone.branche_a(), p_numeros);
    if (p_zone.branche_b()) DessinerIdentZones(p_contexte, *p_zone.branche_b(), p_numeros);
    return;
  }
  if (!(p_zone.ZoneRefendue() || p_zone.f_ParentZoneRefendue || p_numeros)) return;
  const std::string texte = p_numeros ? p_zone.f_identificateurZone : std::string();
  t_contour_zone* contour = p_zone.contour();
  if (texte.empty() || !contour || !contour->f_polygone) return;
  const t_polygone_3d& points = *contour->f_polygone;
  // The outline is closed: its repeated last point does not count twice.
  const int32_t n = points.Count() > 1 ? points.Count() - 1 : points.Count();
  if (n <= 0) return;
  t_point3dVue centre;
  for (int32_t i = 0; i < n; ++i) {
    const t_vect3 v = points.get_element(i);
    centre.x += v[0] / n;
    centre.y += v[1] / n;
    centre.z += v[2] / n;
  }
  const QFont avant = p_contexte.canvas->font();
  QFont gras = avant;
  gras.setBold(true);
  p_contexte.canvas->setFont(gras);
  ecrireCentre(p_contexte, texte, PixelVue(p_contexte, centre));
  p_contexte.canvas->setFont(avant);
}

void t_dessinArbreZonesRapport::DessinerLargeursCoutures(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) DessinerLargeursCoutures(p_contexte, *p_zone.branche_a());
    if (p_zone.branche_b()) DessinerLargeursCoutures(p_contexte, *p_zone.branche_b());
  }
  t_liste_coutures* coutures = p_zone.f_coutures.get();
  if (!coutures || coutures->Count() == 0) return;
  std::vector<std::vector<t_point3dVue>> polylignes;
  std::vector<double> recouvrements;
  for (int32_t i = 0; i < coutures->Count(); ++i) {
    t_couture* c = coutures->get_element(i);
    polylignes.push_back(c ? pointsCouture(*c) : std::vector<t_point3dVue>{});
    recouvrements.push_back(c ? c->f_recouvrement : 0.0);
  }
  double s1 = 0, s2 = 0;
  for (size_t i = 1; i < polylignes.size(); ++i)
    if (!polylignes[i].empty() && !polylignes[i - 1].empty()) {
      s1 += distance3d(polylignes[i].front(), polylignes[i - 1].front());
      s2 += distance3d(polylignes[i].back(), polylignes[i - 1].back());
    }
  const double fraction = FractionLargeursCoutures(s1, s2);
  bool unique = true;
  for (double r : recouvrements) unique = unique && std::fabs(r - recouvrements.front()) <= kToleranceRecouvrementArbre;
  const int32_t n = int32_t(polylignes.size());
  for (int32_t i = 0; i < n; ++i) {
    if (unique && i != IndiceCoutureLargeurUnique(n)) continue;
    if (polylignes[size_t(i)].empty()) continue;
    ecrireCentre(p_contexte, f_longueurPetite(recouvrements[size_t(i)]),
                 PixelVue(p_contexte, pointARelatif(polylignes[size_t(i)], fraction)));
  }
}

void t_dessinArbreZonesRapport::DessinerLargeursCouturesFilles(const t_contexteVueVoile& p_contexte,
                                                               t_arbre_zones& p_zone) {
  t_couture* fille = p_zone.couture_fille();
  if (!fille) return;
  if (p_zone.branche_a()) DessinerLargeursCouturesFilles(p_contexte, *p_zone.branche_a());
  if (p_zone.branche_b()) DessinerLargeursCouturesFilles(p_contexte, *p_zone.branche_b());
  const std::vector<t_point3dVue> points = pointsCouture(*fille);
  if (points.size() < 2) return;
  // In pixels y runs downward: the larger view y is the smaller pixel y.
  t_point2dVue debut = PixelVue(p_contexte, points.front()), fin = PixelVue(p_contexte, points.back());
  const double dx = fin.x - debut.x, dy = fin.y - debut.y;
  const bool finDabord = std::fabs(dy) < std::fabs(dx) ? fin.x > debut.x : fin.y < debut.y;
  if (finDabord) std::swap(debut, fin);
  const int32_t x = int32_t(std::nearbyint(debut.x + kPositionLargeurFille * (fin.x - debut.x)));
  const int32_t y = int32_t(std::nearbyint(debut.y + kPositionLargeurFille * (fin.y - debut.y)));
  EcrireTexte(*p_contexte.canvas, f_longueurPetite(fille->f_recouvrement), x, y, p_contexte.fondTexte);
}
