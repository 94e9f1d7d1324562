/*
 * Draws the layers of a sail picture for a report: panels, patches, battens, bands, seam widths,
 * zone names, broadseams and outline modifications. DessinerCalque picks the plan and the drawing
 * for a layer; for panels and patches it sets options and runs DessinerArbreZones, first for the
 * fills if asked, then for lines and texts. That walk recurses through the zone tree and leaves
 * label groups in f_groupes, which DessinerGroupesEtiquettes writes afterwards. Names share
 * f_placeur, reset at the start of a layer, so the order of drawing can change where they land.
 */
#include "report/zone_tree_drawing.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <vector>

#include "editor2d/profils_pinces.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_spline.h"
#include "platform/text_basics.h"
#include "report/affichage_info.h"
#include "report/drawing_labels.h"
#include "report/report_data.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "sail/zones/zone_modifs_contour.h"

namespace {

// Overlaps within this are the same.
constexpr double kToleranceRecouvrementArbre = 1e-6;
// The zone-seam value starts this far along the seam from its start.
constexpr double kPositionLargeurFille = 0.05;

// Keeps the seam's stored order: front() is its first point and back() its last. The callers rely
// on this when they compare how far apart neighbouring seams start and end.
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
  // Measures the whole line, then walks it until the remaining length falls within a segment. For
  // points at x = 0, 1 and 4 and a fraction of 0.5 the total is 4 and 2 remain; the first segment
  // takes 1, so the answer lies a third of the way along the second, at x = 2.
  double total = 0;
  for (size_t i = 1; i < p_points.size(); ++i) total += distance3d(p_points[i - 1], p_points[i]);
  double reste = p_fraction * total;
  for (size_t i = 1; i < p_points.size(); ++i) {
    const double pas = distance3d(p_points[i - 1], p_points[i]);
    // Segments of zero length are passed over, which keeps reste / pas from dividing by zero. With
    // a repeated first point and a fraction of 0, the first segment that has a length answers.
    if (pas >= reste && pas > 0) {
      const double u = reste / pas;
      const t_point3dVue& a = p_points[i - 1];
      const t_point3dVue& b = p_points[i];
      return {a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z)};
    }
    reste -= pas;
  }
  // Reached when the line has no length, or when rounding leaves a tiny rest after the last
  // segment: the last point answers, and an empty line gives a default point.
  return p_points.empty() ? t_point3dVue{} : p_points.back();
}

void ecrireCentre(const t_contexteVueVoile& p_contexte, const std::string& p_texte, const t_point2dVue& p_pixel) {
  const QFontMetrics mesure(p_contexte.canvas->font());
  const QString texte = QString::fromStdString(p_texte);
  // A placer made for this call alone: centred texts are set without regard to those already
  // written, and the shared f_placeur is left untouched.
  t_placeurNoms placeur;
  const t_boiteTexte boite = placeur.Placer(int32_t(std::nearbyint(p_pixel.x)), int32_t(std::nearbyint(p_pixel.y)),
                                            mesure.horizontalAdvance(texte), mesure.height(), false);
  EcrireTexte(*p_contexte.canvas, p_texte, boite.gauche, boite.haut, p_contexte.fondTexte);
}

// A TColor ($00BBGGRR) as a colour.
QColor couleurEtiquetteArbre(uint32_t p_couleur) {
  // The low byte is red, the reverse of Qt's own packed colours: 0x0000FF gives pure red and
  // 0xFF0000 pure blue. Handing the number to QColor directly would swap the two.
  return QColor(int(p_couleur & 0xff), int((p_couleur >> 8) & 0xff), int((p_couleur >> 16) & 0xff));
}

t_point3dVue pointVueArbre(const t_vect3& p_v) { return {p_v[0], p_v[1], p_v[2]}; }

std::vector<t_point3dVue> pointsPolygoneArbre(const t_polygone_3d& p_poly) {
  std::vector<t_point3dVue> points;
  for (int32_t i = 0; i < p_poly.Count(); ++i) points.push_back(pointVueArbre(p_poly.get_element(i)));
  return points;
}

QPolygon pixelsArbre(const t_contexteVueVoile& p_contexte, const std::vector<t_point3dVue>& p_points) {
  QPolygon pixels;
  for (const t_point3dVue& p : p_points) {
    const t_point2dVue px = PixelVue(p_contexte, p);
    // Rounding, unlike a plain cast, treats both sides of zero alike, which matters for points
    // that fall left of the canvas or above it.
    pixels << QPoint(int(std::nearbyint(px.x)), int(std::nearbyint(px.y)));
  }
  return pixels;
}

void polyligneArbre(const t_contexteVueVoile& p_contexte, const std::vector<t_point3dVue>& p_points) {
  if (p_points.size() >= 2) p_contexte.canvas->drawPolyline(pixelsArbre(p_contexte, p_points));
}

// Filled with the brush colour, outlined with the current pen; the brush is put back.
void polygoneArbre(const t_contexteVueVoile& p_contexte, const std::vector<t_point3dVue>& p_points,
                   const QColor& p_couleur) {
  if (p_points.size() < 3) return;
  const QBrush avant = p_contexte.canvas->brush();
  p_contexte.canvas->setBrush(p_couleur);
  p_contexte.canvas->drawPolygon(pixelsArbre(p_contexte, p_points));
  p_contexte.canvas->setBrush(avant);
}

QColor couleurGroupeArbre(const t_contexteVueVoile& p_contexte, const std::string& p_groupe) {
  // Without a material table the fill is white. With one, the group name picks a TColor, whose
  // bytes are unpacked from red upward.
  const uint32_t c = p_contexte.tableMatieres ? p_contexte.tableMatieres->CouleurMatiere(p_groupe) : 0xFFFFFFu;
  return QColor(int(c & 0xff), int((c >> 8) & 0xff), int((c >> 16) & 0xff));
}

std::string groupeInfo(const t_listeInfoPanneau* p_liste, int32_t p_indice) {
  // A missing list, an index out of range and a null entry give an empty name instead of an error,
  // so callers may ask for a panel's group without first checking that the zone holds data for it.
  if (!p_liste || p_indice < 0 || p_indice >= p_liste->Count()) return {};
  const t_infoPanneau* info = p_liste->get_InfoPanneau(p_indice);
  return info ? info->f_GroupeTissu : std::string();
}

std::vector<int32_t> entiersArbre(const t_liste_entiers& p_liste) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < p_liste.Count(); ++i) v.push_back(p_liste.get_valeur(i));
  return v;
}

// The middle of the two contour points of the label point at that fraction.
bool pointEtiquetteArbre(const std::vector<t_point3dVue>& p_contour, const t_coinsContour& p_coins, double p_fraction,
                         t_point3dVue& pv_point) {
  // The corners and the fraction choose two points of the contour. If either index falls outside
  // it, pv_point is left as it was and the result is false; callers then leave out the labels of
  // that panel or patch.
  const auto [i, j] = IndicesPointEtiquette(p_coins, p_fraction);
  const int32_t n = int32_t(p_contour.size());
  if (i < 0 || j < 0 || i >= n || j >= n) return false;
  const t_point3dVue& a = p_contour[size_t(i)];
  const t_point3dVue& b = p_contour[size_t(j)];
  pv_point = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
  return true;
}

t_point3dVue milieuArbre(const t_point3dVue& a, const t_point3dVue& b, double t) {
  return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The diagonal of the pixel box of the points.
double diagonalePixels(const t_contexteVueVoile& p_contexte, const std::vector<t_point3dVue>& p_points) {
  if (p_points.empty()) return 0;
  // The bounds start crossed over so that the first point sets them all. An empty list has to
  // return earlier, or the diagonal would be computed from these start values.
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  for (const t_point3dVue& p : p_points) {
    const t_point2dVue px = PixelVue(p_contexte, p);
    xmin = std::min(xmin, px.x), xmax = std::max(xmax, px.x);
    ymin = std::min(ymin, px.y), ymax = std::max(ymax, px.y);
  }
  return std::hypot(xmax - xmin, ymax - ymin);
}

QColor couleurTColorArbre(uint32_t p_couleur) {
  return QColor(int(p_couleur & 0xff), int((p_couleur >> 8) & 0xff), int((p_couleur >> 16) & 0xff));
}

// The reverse of couleurTColorArbre: R = 255, G = 128, B = 0 gives 255 + 128 * 256 = 33023, which
// is 0x0080FF.
uint32_t tcolorRGB(const t_coulRGB& p_c) { return uint32_t(p_c.R) | (uint32_t(p_c.G) << 8) | (uint32_t(p_c.B) << 16); }

// A batten drawn as a band from this radius up.
constexpr double kRayonLatteBande = 0.001;
// The slide circle's size: this length on the sail, along the view's right vector.
constexpr double kTailleCercleSlide = 0.02;

// The closed band between the two offset polylines of a line at that full width.
std::vector<t_point3dVue> bandeArbre(const t_polygone_3d& p_poly, const t_polygone_3d& p_normales,
                                     t_contour_zone* p_contour, double p_largeur) {
  t_polygone_3d vide, a, b;
  // The empty polygon takes the place of a missing zone outline, since a reference has to be bound
  // to something in either case.
  const t_polygone_3d& ajustement = p_contour && p_contour->polygone() ? *p_contour->polygone() : vide;
  CalculerPolyDecales(p_poly, p_normales, ajustement, a, b, float(p_largeur));
  // One side is walked forward and the other backward, so the line goes round the band and does
  // not cross over between its ends. Sides a0 a1 and b0 b1 give a0 a1 b1 b0, and then a0 again to
  // close it.
  std::vector<t_point3dVue> bande = pointsPolygoneArbre(a);
  const std::vector<t_point3dVue> retour = pointsPolygoneArbre(b);
  bande.insert(bande.end(), retour.rbegin(), retour.rend());
  if (!bande.empty()) bande.push_back(bande.front());
  return bande;
}

}  // namespace

namespace {

// A sail point projected and mirrored: view coordinates, y upward.
t_point2dVue vueArbre(const t_contexteVueVoile& p_contexte, const t_point3dVue& p_point) {
  // The view frame is read without a test, so callers must check p_contexte.repere first. The
  // mirror comes after the projection and changes the sign of x only.
  const t_repereVue& r = *p_contexte.repere;
  t_point2dVue p = ProjeterPoint(p_point, r.oeil, r.droite, p_contexte.modeProjection, r.origine, r.arriere, r.haut);
  if (p_contexte.miroir) p.x = -p.x;
  return p;
}

// A fibre-plan zone whose fibre scripts are plotted on patches shows as a patch.
bool scriptsSurPatchs(const t_arbre_zones& p_zone) {
  const t_liste_ScriptStringSail* scripts = p_zone.ListeScriptStringSail();
  if (!scripts) return false;
  for (int32_t i = 0; i < scripts->Count(); ++i)
    if (const t_ScriptStringSail* s = scripts->get_ScriptStringSail(i); s && s->f_PlotOnPatches) return true;
  return false;
}

// A zone holding webbings (their seams) shows as a patch like one plotting its fibres on patches.
bool porteSangles(t_arbre_zones& p_zone) {
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i)
    if (const t_couture* c = p_zone.get_couture(i); c && c->TypeCouture() == H_Sangle) return true;
  return false;
}

// The seams of the zone and its branches with their broadseam splines, split zones left
// out; a zone seam only when its spline is not the approximate one.
void collecterPincesRapport(t_arbre_zones& p_zone, std::vector<t_couture*>& pv_coutures,
                            std::vector<t_Spline*>& pv_splines) {
  // A split zone ends the walk at once, so neither its own seams nor those of its branches are
  // collected.
  if (p_zone.ZoneRefendue()) return;
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    // The two lists grow in step: entry i of one belongs to entry i of the other. Null seams and
    // null splines are kept, and DessinerPinces passes over them.
    pv_coutures.push_back(p_zone.get_couture(i));
    pv_splines.push_back(zone_panneaux::get_SplinePince(p_zone, i));
  }
  // A leaf stops here with its own seams already collected; going further takes the zone seam and
  // both branches.
  if (!p_zone.couture_fille() || !p_zone.branche_a() || !p_zone.branche_b()) return;
  // The zone seam's spline is computed on the call, which tells whether it is approximate.
  t_Spline* fille = zone_panneaux::Get_SplinePinceCoutureFille(p_zone);
  if (!p_zone.Get_SplinePinceCoutureFilleIsApprox()) {
    pv_coutures.push_back(p_zone.couture_fille());
    pv_splines.push_back(fille);
  }
  collecterPincesRapport(*p_zone.branche_a(), pv_coutures, pv_splines);
  collecterPincesRapport(*p_zone.branche_b(), pv_coutures, pv_splines);
}

}  // namespace

// Gives a TColor, whose low byte is red: with fixed colours a visual band is blue (0xFF0000),
// while battens and slides are red (0x0000FF). A mode other than the two tested gives 0, black.
uint32_t CouleurElementRapport(int32_t p_modeCouleur, uint32_t p_couleurDesign, bool p_bande) {
  if (p_modeCouleur == MCR_CouleursDesign) return p_couleurDesign;
  if (p_modeCouleur == MCR_CouleursFixes) return p_bande ? 0xFF0000u : 0x0000FFu;
  return 0;
}

// Writes a material label with its top left corner at p_x, p_y and, outside black and white, a
// frame in the material's colour. With a number of 1 or more the table is asked for both text and
// colour; with 0 the given name stays and only its colour is looked up; without a table the frame
// is white. The frame is drawn first so that the text stays on top, and pen and brush are put back
// for the caller.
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
    // The margin grows with the line width to leave room for the thick frame. For a width of 2 the
    // box stands 4 pixels off the text and its pen is 6 wide; 3 of these fall inward, which leaves
    // 1 pixel clear.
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

// Null without a sail or without a cutting plan, so callers have to test the result.
t_arbre_zones* t_dessinArbreZonesRapport::racineCoupe() const {
  return f_voile && f_voile->PlanDeCoupe() ? f_voile->PlanDeCoupe()->arbre_zones() : nullptr;
}

// Panels, patches, battens and details are drawn inside the switch and return from there. The
// layers made of texts alone drop out of it to the tests at the end, which need the root of the
// cutting plan and are skipped when sansNumeros is set. Without a canvas or a sail nothing is
// drawn.
void t_dessinArbreZonesRapport::DessinerCalque(const t_contexteVueVoile& p_contexte, const t_affichage_info& p_calque) {
  if (!p_contexte.canvas || !f_voile) return;
  t_arbre_zones* racine = racineCoupe();
  const bool textes = !p_contexte.sansNumeros;
  f_placeur.Oublier();
  auto racinePlan = [](t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; };
  switch (p_calque.genre) {
    case GA_Panels: {
      if (!racine) return;
      t_arbre_zones& zone = p_contexte.zone ? *p_contexte.zone : *racine;
      t_optionsArbreZones o;
      o.numerotation = f_numerotationPanneaux;
      o.branches = true;
      o.contour = true;
      // The sleeve belongs to the whole sail, so a page that shows a single zone goes without it.
      o.fourreau = p_contexte.zone ? nullptr : f_voile->fourreau();
      // Fills take a walk of their own through the tree. In a single walk the fill of a later zone
      // would cover lines and names already drawn along the shared edge. The flag must be cleared
      // afterwards, because the same options serve the second walk and a set flag would stop it
      // before its lines and texts.
      if (p_contexte.remplir) {
        o.remplir = true;
        DessinerArbreZones(p_contexte, zone, o);
        o.remplir = false;
      }
      o.coutures = true;
      o.etiquettesMatieres = textes && p_calque.afficherMatieres;
      o.nomsPanneaux = textes && p_calque.afficherNumeros;
      DessinerArbreZones(p_contexte, zone, o);
      return;
    }
    case GA_Patches: {
      t_optionsArbreZones base;
      base.numerotation = f_numerotationPatchs;
      base.calquePatches = true;
      const bool noms = textes && p_calque.afficherNumeros, matieres = textes && p_calque.afficherMatieres;
      if (p_contexte.zone) {
        // One zone of a patch page: a zone of the patch plans, or the internal patches of a zone.
        t_arbre_zones& zone = *p_contexte.zone;
        t_optionsArbreZones o = base;
        // The letter Z in the global id decides. Without it the zone is itself a patch, drawn with
        // outline, seams and panel names; with it only the internal patches of the zone are shown,
        // under patch names.
        if (zone_identification::identificateurZoneGlobal(zone).find('Z') == std::string::npos) {
          o.contour = true;
          if (p_contexte.remplir) {
            o.remplir = true;
            DessinerArbreZones(p_contexte, zone, o);
            o.remplir = false;
          }
          o.coutures = true;
          o.nomsPanneaux = noms;
          o.etiquettesMatieres = matieres;
        } else {
          o.patchesInternes = true;
          if (p_contexte.remplir) {
            o.remplir = true;
            DessinerArbreZones(p_contexte, zone, o);
            o.remplir = false;
          }
          o.contoursPatches = true;
          o.nomsPatches = noms;
          o.etiquettesMatieres = matieres;
        }
        DessinerArbreZones(p_contexte, zone, o);
        return;
      }
      // The whole sail: the patch plan, the internal patches of the cutting plan, the fibre plan.
      auto passes = [&](t_arbre_zones* p_zone, bool p_fibres) {
        // A sail without this plan simply skips the step, and the other plans are still drawn.
        if (!p_zone) return;
        t_optionsArbreZones o = base;
        o.branches = true;
        o.contour = true;
        o.modeFibres = p_fibres;
        if (p_contexte.remplir) {
          o.remplir = true;
          DessinerArbreZones(p_contexte, *p_zone, o);
          o.remplir = false;
        }
        o.coutures = true;
        o.nomsPanneaux = noms;
        o.etiquettesMatieres = matieres;
        DessinerArbreZones(p_contexte, *p_zone, o);
      };
      // The order settles what lies on top: the patch plan first, the internal patches of the
      // cutting plan over it, the fibre plan last. Each step does its fills before its lines, so a
      // later step's fill can cover an earlier step's lines.
      passes(racinePlan(f_voile->PlanDePatches()), false);
      if (racine) {
        t_optionsArbreZones o = base;
        o.branches = true;
        o.patchesInternes = true;
        if (p_contexte.remplir) {
          o.remplir = true;
          DessinerArbreZones(p_contexte, *racine, o);
          o.remplir = false;
        }
        o.contoursPatches = true;
        o.nomsPatches = noms;
        DessinerArbreZones(p_contexte, *racine, o);
      }
      passes(racinePlan(f_voile->PlanFibres()), true);
      // Reached only for the whole sail, as the branch for a single zone has already returned.
      if (t_arbre_zones* patchs = racinePlan(f_voile->PlanDePatches())) AjouterGroupesPanneauxAdditionnels(*patchs);
      return;
    }
    case GA_BattensSlides:
      if (t_arbre_zones* lattes = racinePlan(f_voile->PlanDeLattes()))
        DessinerLattes(p_contexte, *lattes, textes && p_calque.afficherNumeros);
      return;
    case GA_Details:
      if (t_arbre_zones* habillage = racinePlan(f_voile->PlanHabillage())) DessinerBandesVisu(p_contexte, *habillage);
      return;
    default: break;
  }
  if (!racine || !textes) return;
  if (p_calque.genre == GA_SeamWidth) DessinerLargeursCoutures(p_contexte, p_contexte.zone ? *p_contexte.zone : *racine);
  if (p_calque.genre == GA_ZoneSeamWidth) DessinerLargeursCouturesFilles(p_contexte, *racine);
  if (p_calque.genre == GA_ZoneId) DessinerIdentZones(p_contexte, *racine, p_calque.afficherNumeros);
  if (p_calque.genre == GA_Broadseams) DessinerPinces(p_contexte, *racine);
  if (p_calque.genre == GA_OutlineModifications)
    if (t_arbre_zones* lattes = racinePlan(f_voile->PlanDeLattes())) DessinerModifsContour(p_contexte, *lattes);
}

// Writes the value of each active outline modification next to the outline. The nodes are stored
// on the flat outline, so they are first brought onto the sail surface and projected; the label is
// then placed from the two nodes and the outline's centre in view coordinates. Without a flat
// outline, a node list or a view frame nothing is drawn.
void t_dessinArbreZonesRapport::DessinerModifsContour(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone) {
  t_contour_zone* contour = p_zone.contour();
  t_polygone_2d* plat = contour ? contour->polygone_projete() : nullptr;
  t_liste_NoeudModifContour* noeuds = zone_modifs_contour::ListeNoeudPourModifContour(p_zone);
  if (!plat || plat->Count() == 0 || !noeuds || !p_contexte.repere) return;
  // A point of the flat outline on the sail, in view coordinates (y upward).
  auto vue = [&](const t_vect2& p_point) {
    bool dehors = false, surMoule = false;
    const t_vect3 v = p_zone.Point_PlanRef_To_Surface(p_point, dehors, surMoule, /*nearest*/ true, false, false, false);
    return vueArbre(p_contexte, pointVueArbre(v));
  };
  t_vect2 centrePlat{0, 0};
  // The centre is the mean of the outline's points, not its centre of area, so a side with many
  // points draws it closer. It serves only as a reference for placing the labels.
  for (int32_t i = 0; i < plat->Count(); ++i) {
    const t_vect2 p = plat->get_element(i);
    centrePlat[0] += p[0] / plat->Count();
    centrePlat[1] += p[1] / plat->Count();
  }
  const t_point2dVue centre = vue(centrePlat);
  QPainter& canvas = *p_contexte.canvas;
  const QFontMetrics mesure(canvas.font());
  const int32_t blancs = mesure.horizontalAdvance(QStringLiteral("  "));
  t_formatsModifContour formats;
  formats.longueurPetite = f_longueurPetiteSymbole ? f_longueurPetiteSymbole : f_longueurPetite;
  formats.nombre = [](double v) { return FormatGeneral(v); };
  for (int32_t i = 0; i < zone_modifs_contour::Get_NbModifsContour(p_zone); ++i) {
    t_modifContour* modif = zone_modifs_contour::get_modifContour(p_zone, i);
    if (!modif || !modif->Active()) continue;
    // Modification i runs between nodes i and i + 1, so the last one needs a node more than there
    // are modifications. A node past the end of the list counts as the flat origin.
    auto noeud = [&](int32_t k) { return k < noeuds->Count() ? noeuds->get_NoeudMC(k).Point2dMC : t_vect2{0, 0}; };
    const t_point2dVue a = vue(noeud(i)), b = vue(noeud(i + 1));
    const double valeur = zone_modifs_contour::GetValueModifContour(p_zone, i);
    // Stays 0 for a modification without a curve. A bezier curve gives the first value of
    // Creux_max, any other the first coordinate of its control point 1.
    double position = 0;
    if (t_courbe* courbe = modif->courbe())
      position = courbe->Type_courbe() == bezier ? courbe->Creux_max(1000)[0] : courbe->get_point_controle_adim(1)[0];
    const std::string texte =
        TexteModifContour(modif->ModeModifContour() == MODIF_CONTOUR_ENTRE_LATTES, valeur, position, formats);
    const t_placementModifContour place = PlacementModifContour(centre.x, centre.y, a.x, a.y, b.x, b.y, -valeur);
    const t_point2dVue ancre = VersPixels({place.x, place.y}, *p_contexte.cadrage, p_contexte.hauteur);
    const int32_t largeur = mesure.horizontalAdvance(QString::fromStdString(texte)), hauteur = mesure.height();
    // Starts centred on the anchor, then moves aside by the width of two blanks. With the anchor
    // at x = 300, a text 80 wide and a gap of 8, the text starts at 260 when centred, at 212 for a
    // negative horizontal alignment and at 308 for a positive one. A positive vertical alignment
    // puts the text above the anchor, hence the subtraction: pixel y grows downward.
    double x = ancre.x - largeur / 2.0, y = ancre.y - hauteur / 2.0;
    if (place.alignementH < 0) x = ancre.x - blancs - largeur;
    if (place.alignementH > 0) x = ancre.x + blancs;
    if (place.alignementV > 0) y = ancre.y - blancs - hauteur;
    if (place.alignementV < 0) y = ancre.y + blancs;
    EcrireTexte(canvas, texte, int32_t(std::nearbyint(x)), int32_t(std::nearbyint(y)), p_contexte.fondTexte);
  }
}

// Asks the placer for a box at the projected anchor, writes the name in it and returns the box.
// The placer is shared by the names of a layer, so with p_eviter set the place can depend on the
// names that went before.
t_boiteTexte t_dessinArbreZonesRapport::PlacerNom(const t_contexteVueVoile& p_contexte, const std::string& p_texte,
                                                  bool p_eviter, const t_point3dVue& p_ancre) {
  const QFontMetrics mesure(p_contexte.canvas->font());
  const t_point2dVue px = PixelVue(p_contexte, p_ancre);
  const t_boiteTexte boite =
      f_placeur.Placer(int32_t(std::nearbyint(px.x)), int32_t(std::nearbyint(px.y)),
                       mesure.horizontalAdvance(QString::fromStdString(p_texte)), mesure.height(), p_eviter);
  EcrireTexte(*p_contexte.canvas, p_texte, boite.gauche, boite.haut, p_contexte.fondTexte);
  return boite;
}

// The name goes first, because the material label is shifted by the offsets f_placeur holds after
// that placement. An empty name is not placed at all, and the label then uses the offsets as they
// stand. The number 0 makes EcrireEtiquetteMatiere keep the group name as text.
void t_dessinArbreZonesRapport::ecrireNomEtMatiere(const t_contexteVueVoile& p_contexte, const std::string& p_nom,
                                                   bool p_eviter, const t_point3dVue& p_ancreNom, bool p_matiere,
                                                   const std::string& p_groupe, const t_point3dVue& p_ancreMatiere) {
  if (!p_nom.empty()) PlacerNom(p_contexte, p_nom, p_eviter, p_ancreNom);
  if (!p_matiere) return;
  const t_point2dVue px = PixelVue(p_contexte, p_ancreMatiere);
  EcrireEtiquetteMatiere(*p_contexte.canvas, p_contexte.tableMatieres, 0, p_groupe,
                         int32_t(std::nearbyint(px.x)) + f_placeur.DecalageX(),
                         int32_t(std::nearbyint(px.y)) + f_placeur.DecalageY(), p_contexte.modeCouleur,
                         p_contexte.epaisseurTrait, p_contexte.fondTexte);
}

// Draws one zone, then its two branches and, for the whole sail, its layers. A zone without a zone
// seam is a leaf; outside the patch layer only leaves draw their outline, seams and panels, while
// in that layer the inner zones do so too. A parent is drawn before its branches, so their shapes
// come out on top of its own.
void t_dessinArbreZonesRapport::DessinerArbreZones(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                                   const t_optionsArbreZones& p_options) {
  // The internal patches.
  if (p_options.patchesInternes || p_options.contoursPatches || p_options.nomsPatches)
    dessinerPatchesInternes(p_contexte, p_zone, p_options);
  // The outline, seams and panels of a leaf (of every zone in the "Patches" layer).
  if (!p_zone.couture_fille() || p_options.calquePatches) dessinerPanneauxZone(p_contexte, p_zone, p_options);
  // The patch-label groups of a whole-sail drawing.
  if (!p_options.remplir && !p_contexte.zone) {
    // Groups are gathered in the line pass only; otherwise a filled drawing would add its labels
    // twice. A zone with P in its id and seams of its own makes one label, and so does one with S
    // in its id that holds webbings or scripts plotted on patches; -1 stands for the zone itself.
    // Failing both, and outside the patch layer, each internal patch gets a label, provided names
    // or outlines are asked for.
    const std::string id = zone_identification::identificateurZoneGlobal(p_zone);
    const bool feuille = !p_zone.couture_fille() || p_options.calquePatches;
    if (feuille && id.find('P') != std::string::npos && p_zone.NbCoutures() > 0)
      AjouterGroupeEtiquettes(p_contexte, p_zone, -1);
    else if (feuille && id.find('S') != std::string::npos && (porteSangles(p_zone) || scriptsSurPatchs(p_zone)))
      AjouterGroupeEtiquettes(p_contexte, p_zone, -1);
    else if (!p_options.calquePatches && (p_options.nomsPanneaux || p_options.contour))
      for (int32_t i = 0; i < p_zone.NbPatchesInternes(); ++i) AjouterGroupeEtiquettes(p_contexte, p_zone, i);
  }
  // The luff sleeve; 10. the additional panels of the "Patches" layer.
  if (p_options.fourreau && !p_options.remplir) dessinerFourreau(p_contexte, *p_options.fourreau, p_options);
  if (p_options.calquePatches) dessinerPanneauxAdditionnels(p_contexte, p_zone, p_options);
  // The branches (without the sleeve), then the layers of a whole-sail drawing.
  t_optionsArbreZones sansFourreau = p_options;
  // Without this the sleeve would be drawn again for each branch and layer.
  sansFourreau.fourreau = nullptr;
  if (p_options.branches && p_zone.couture_fille()) {
    if (p_zone.branche_a()) DessinerArbreZones(p_contexte, *p_zone.branche_a(), sansFourreau);
    if (p_zone.branche_b()) DessinerArbreZones(p_contexte, *p_zone.branche_b(), sansFourreau);
  }
  if (!p_contexte.zone && p_zone.Layers()) {
    // Layers are drawn with their branches even if the options asked for this zone alone.
    t_optionsArbreZones o = sansFourreau;
    o.branches = true;
    for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
      if (t_arbre_zones* couche = p_zone.Layers()->get_element(i)) DessinerArbreZones(p_contexte, *couche, o);
  }
}

// Fills or outlines the contours of the internal patches, then draws the patch lines and the
// labels. In the fill pass a patch is done once its contours are filled, so lines and labels come
// from a second call. On a page for one patch the others are passed over, though the loop keeps
// their indices.
void t_dessinArbreZonesRapport::dessinerPatchesInternes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                                        const t_optionsArbreZones& p_options) {
  const int32_t n = p_zone.NbPatchesInternes();
  // A patch page shows its own patch only.
  const int32_t seul = p_contexte.zone == &p_zone ? p_contexte.patch : -1;
  for (int32_t i = 0; i < n; ++i) {
    t_couture* patch = p_zone.get_PatchInterne(i);
    if (!patch || (seul >= 0 && i != seul)) continue;
    const int32_t contours = zone_panneaux::get_NbContourPatchInterne(p_zone, i);
    if (p_options.patchesInternes)
      for (int32_t j = 0; j < contours; ++j) {
        // One patch can consist of several contours. This turns patch i and contour j into the
        // single index under which the patch data is kept; the colour, the material and the number
        // in the sail are looked up with it, not with i.
        const int32_t k = p_zone.Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(i, j);
        const std::vector<t_point3dVue> points =
            pointsPolygoneArbre(zone_panneaux::get_contour_patchInterne3D(p_zone, i, j));
        if (p_options.remplir)
          polygoneArbre(p_contexte, points, couleurGroupeArbre(p_contexte, groupeInfo(p_zone.liste_infosPatchesInternes(), k)));
        else
          polyligneArbre(p_contexte, points);
      }
    if (p_options.remplir) continue;
    if (p_options.contoursPatches) polyligneArbre(p_contexte, pointsPolygoneArbre(patch->polygone3d()));
    if (!(p_options.nomsPatches || p_options.contoursPatches)) continue;
    // On the page of one patch that patch is labelled whatever its number of contours. Elsewhere a
    // label needs the patch lines to be drawn and a patch of a single contour.
    if (i != seul && !(p_options.contoursPatches && contours == 1)) continue;
    for (int32_t j = 0; j < contours; ++j) {
      const int32_t k = p_zone.Get_IndicePatchInterneInduit_With_IndiceCoutPatch_IndiceSousPatch(i, j);
      const std::vector<t_point3dVue> contour =
          pointsPolygoneArbre(zone_panneaux::get_contour_patchInterne3D(p_zone, i, j));
      const t_coinsContour coins =
          CoinsContour(entiersArbre(zone_panneaux::get_indicesPositionCoutureSurPatchInterne(p_zone, i, j)),
                       entiersArbre(zone_panneaux::get_indicesPositionCoutureVirtuelleSurPatchInterne(p_zone, i, j)));
      // A corner index outside the contour counts as a distance of 0, so a side with a missing
      // corner can never be the longer one.
      auto distance = [&contour](int32_t a, int32_t b) {
        if (a < 0 || b < 0 || size_t(a) >= contour.size() || size_t(b) >= contour.size()) return 0.0;
        return distance3d(contour[size_t(a)], contour[size_t(b)]);
      };
      // Moves the labels toward the longer of two facing sides. If c1 to c2 measures 0.8 and c3 to
      // c0 0.3, the name stands at fraction 0.95 and the material at 0.7; the other way round they
      // stand at 0.05 and 0.3. Equal sides take the second pair.
      const bool loin = distance(coins.c1, coins.c2) > distance(coins.c3, coins.c0);
      t_point3dVue ancreNom, ancreMatiere;
      if (!pointEtiquetteArbre(contour, coins, loin ? 0.95 : 0.05, ancreNom) ||
          !pointEtiquetteArbre(contour, coins, loin ? 0.7 : 0.3, ancreMatiere))
        continue;
      // The contour number goes into the name only for a patch whose type is not 0; for the others
      // -1 is passed, and the name is asked for without it.
      const bool sousPatchs = patch->Type_Couture_Patch_Interne() != 0;
      std::string nom;
      if (p_options.nomsPatches)
        nom = p_options.numerotation == NA_GlobalID
                  ? std::to_string(zone_identification::GetNumeroPatchInterneDansVoile(p_zone, k))
                  : zone_identification::GetNomPanneau(p_zone, i, sousPatchs ? j : -1, true,
                                                       p_options.numerotation == NA_AliasID);
      // Only the names after the first may be moved aside, so the first contour's name keeps its
      // place and the others give way to the names already set.
      ecrireNomEtMatiere(p_contexte, nom, j > 0, ancreNom, p_options.etiquettesMatieres,
                         groupeInfo(p_zone.liste_infosPatchesInternes(), k), ancreMatiere);
    }
  }
}

// Works in three steps: outline or fill, seam lines, then a name and a material label for the
// panels. Layout type 3 has no zone outline: it draws the contours of its panels and sets its
// labels along the seams, not between contour corners. A fill pass ends after the first step. In
// fibre mode a zone draws nothing unless it is of type 3 or has scripts plotted on patches.
void t_dessinArbreZonesRapport::dessinerPanneauxZone(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                                     const t_optionsArbreZones& p_options) {
  const int32_t type = zone_delimitation::TypeDelimitationPanneau(p_zone);
  const int32_t nbCoutures = p_zone.NbCoutures();
  const int32_t nbPanneaux = zone_delimitation::NbPanneaux(p_zone);
  const bool surPatchs = p_options.modeFibres && scriptsSurPatchs(p_zone);
  t_contour_zone* contour = p_zone.contour();
  const std::vector<t_point3dVue> outline =
      contour && contour->polygone() ? pointsPolygoneArbre(*contour->polygone()) : std::vector<t_point3dVue>{};
  // Outline and fill.
  if (p_options.contour && type != 3 && (!p_options.modeFibres || surPatchs) &&
      (!p_options.calquePatches || nbCoutures > 0)) {
    // With seams each panel is filled in the colour of its own group. A zone without seams is a
    // single piece: its whole outline is filled, with the group of entry 0.
    if (p_options.remplir && nbCoutures > 0) {
      for (int32_t i = 0; i < nbPanneaux; ++i)
        polygoneArbre(p_contexte, pointsPolygoneArbre(zone_contours_panneaux::contourInterne3D(p_zone, i)),
                      couleurGroupeArbre(p_contexte, groupeInfo(p_zone.liste_infosPanneaux(), i)));
    } else if (p_options.remplir) {
      polygoneArbre(p_contexte, outline, couleurGroupeArbre(p_contexte, groupeInfo(p_zone.liste_infosPanneaux(), 0)));
    } else {
      polyligneArbre(p_contexte, outline);
    }
  }
  if (p_options.remplir) return;
  // 5 to 7 in fibre-plan mode: only a type-3 layout or fibre scripts plotted on patches.
  if (p_options.modeFibres && type != 3 && !surPatchs) return;
  // Seams.
  std::vector<std::vector<t_point3dVue>> coutures;
  for (int32_t i = 0; i < nbCoutures; ++i)
    if (t_couture* c = p_zone.get_couture(i)) coutures.push_back(pointsPolygoneArbre(c->polygone3d()));
  if (p_options.coutures) {
    if (type == 3)
      for (int32_t i = 0; i < nbPanneaux; ++i)
        polyligneArbre(p_contexte, pointsPolygoneArbre(zone_contours_panneaux::contourInterne3D(p_zone, i)));
    else
      for (const auto& c : coutures) polyligneArbre(p_contexte, c);
  }
  // The label fractions from the spread of the seams' first and last points.
  std::vector<t_point3dVue> premiers, derniers;
  // Empty seams are left out, since front() and back() may not be called on an empty list. The
  // first points and the last points are then compared by their spread in pixels, so the choice of
  // label position follows what the picture shows, not the size on the sail.
  for (const auto& c : coutures)
    if (!c.empty()) {
      premiers.push_back(c.front());
      derniers.push_back(c.back());
    }
  const auto [fractionNom, fractionMatiere] =
      FractionsEtiquettes(type, diagonalePixels(p_contexte, premiers) < diagonalePixels(p_contexte, derniers));
  // Names and material labels.
  if (!(p_options.nomsPanneaux || p_options.etiquettesMatieres) || p_options.contoursPatches) return;
  // A zone whose global id is "-" keeps its lines but gets neither names nor material labels.
  if (zone_identification::identificateurZoneGlobal(p_zone) == "-") return;
  auto nomPanneau = [&](int32_t i) -> std::string {
    if (!p_options.nomsPanneaux) return {};
    return p_options.numerotation == NA_GlobalID
               ? std::to_string(zone_identification::GetNumeroPanneauDansVoile(p_zone, i))
               : zone_identification::GetNomPanneau(p_zone, i, -1, false, p_options.numerotation == NA_AliasID);
  };
  if (type == 3) {
    if (coutures.empty()) return;
    const size_t dernier = size_t(std::clamp(nbPanneaux - 1, 0, int32_t(coutures.size()) - 1));
    // Tells whether the seams start closer together than they end. With starts 0.2 apart and ends
    // 1.5 apart the start is the near end: a name stands three quarters of the way toward the far
    // end, and the material label at the far end itself, where there is more room. With a single
    // seam both distances are 0, the test fails and the seam's last point counts as near.
    bool debut = true;
    if (!coutures[0].empty() && !coutures[dernier].empty())
      debut = distance3d(coutures[0].front(), coutures[dernier].front()) <
              distance3d(coutures[0].back(), coutures[dernier].back());
    for (int32_t i = 0; i < nbPanneaux && size_t(i) < coutures.size(); ++i) {
      const auto& c = coutures[size_t(i)];
      if (c.empty()) continue;
      const t_point3dVue& proche = debut ? c.front() : c.back();
      const t_point3dVue& loin = debut ? c.back() : c.front();
      ecrireNomEtMatiere(p_contexte, nomPanneau(i), i > 0, milieuArbre(proche, loin, 0.75),
                         p_options.etiquettesMatieres, groupeInfo(p_zone.liste_infosPanneaux(), i), loin);
    }
    return;
  }
  for (int32_t i = 0; i < nbPanneaux; ++i) {
    const std::vector<t_point3dVue> interne =
        pointsPolygoneArbre(zone_contours_panneaux::contourInterne3D(p_zone, i));
    const t_coinsContour coins = CoinsContour(
        entiersArbre(zone_contours_panneaux::indicesPositionsCoutureSurContourInterne(p_zone, i)),
        entiersArbre(zone_contours_panneaux::indicesPositionCoutureVirtuelleSurContourInterne(p_zone, i)));
    t_point3dVue ancreNom, ancreMatiere;
    if (!pointEtiquetteArbre(interne, coins, fractionNom, ancreNom) ||
        !pointEtiquetteArbre(interne, coins, fractionMatiere, ancreMatiere))
      continue;
    ecrireNomEtMatiere(p_contexte, nomPanneau(i), i > 0, ancreNom, p_options.etiquettesMatieres,
                       groupeInfo(p_zone.liste_infosPanneaux(), i), ancreMatiere);
  }
}

// The contours are read only once GeneratePanneauxFourreau has succeeded; if it fails nothing is
// drawn. Material labels hang on the names: with names off, or a global id of "-", the loop moves
// on before it reaches them. Names are placed without avoiding others, at the mean of the
// contour's points.
void t_dessinArbreZonesRapport::dessinerFourreau(const t_contexteVueVoile& p_contexte, t_fourreau& p_fourreau,
                                                 const t_optionsArbreZones& p_options) {
  if (!p_fourreau.GeneratePanneauxFourreau()) return;
  const bool noms = p_options.nomsPanneaux && p_fourreau.identificateurZoneGlobal() != "-";
  for (int32_t p = 0; p < p_fourreau.NbPanneauxFourreau(); ++p) {
    const t_polygone_3d* contour = p_fourreau.Get_Contour3D(p);
    if (!contour || contour->Count() == 0) continue;
    const std::vector<t_point3dVue> points = pointsPolygoneArbre(*contour);
    if (p_options.contour) polyligneArbre(p_contexte, points);
    if (!noms) continue;
    t_point3dVue centre;
    for (const t_point3dVue& q : points) {
      centre.x += q.x / double(points.size());
      centre.y += q.y / double(points.size());
      centre.z += q.z / double(points.size());
    }
    const std::string nom = p_options.numerotation == NA_GlobalID ? std::to_string(p_fourreau.GetNumeroPanneauDansVoile(p))
                                                                   : p_fourreau.GetNomPanneau(p);
    PlacerNom(p_contexte, nom, false, centre);
    if (!p_options.etiquettesMatieres) continue;
    const t_point2dVue px = PixelVue(p_contexte, centre);
    EcrireEtiquetteMatiere(*p_contexte.canvas, p_contexte.tableMatieres, 0,
                           groupeInfo(&p_fourreau.liste_infosPanneaux(), p),
                           int32_t(std::nearbyint(px.x)) + f_placeur.DecalageX(),
                           int32_t(std::nearbyint(px.y)) + 4 * f_placeur.DecalageY(), p_contexte.modeCouleur,
                           p_contexte.epaisseurTrait, p_contexte.fondTexte);
  }
}

// One panel may be attached in several places, so a contour is computed, drawn and labelled for
// each attachment. The colour and the label come straight from the panel's f_materialID, not from
// the zone's panel list. In the fill pass only the fills are made.
void t_dessinArbreZonesRapport::dessinerPanneauxAdditionnels(const t_contexteVueVoile& p_contexte,
                                                             t_arbre_zones& p_zone,
                                                             const t_optionsArbreZones& p_options) {
  t_additionalPanelList* liste = p_zone.AdditionalPanelList();
  if (!liste) return;
  for (int32_t k = 0; k < liste->Count(); ++k) {
    t_additionalPanel* panneau = liste->get_element(k);
    if (!panneau) continue;
    t_listeAdditionalPanelAttachmentInfo& attaches = panneau->listeAttachmentInfo();
    for (int32_t a = 0; a < attaches.Count(); ++a) {
      const t_additionalPanelAttachmentInfo* attache = attaches.get_element(a);
      if (!attache) continue;
      t_polygone_3d contour;
      panneau->FillPolyContour3d(p_zone, *attache, contour);
      const std::vector<t_point3dVue> points = pointsPolygoneArbre(contour);
      if (points.size() < 2) continue;
      if (p_options.contour) {
        if (p_options.remplir)
          polygoneArbre(p_contexte, points, couleurGroupeArbre(p_contexte, panneau->f_materialID));
        else
          polyligneArbre(p_contexte, points);
      }
      if (p_options.remplir) continue;
      t_point3dVue moyenne;
      for (const t_point3dVue& q : points) {
        moyenne.x += q.x / double(points.size());
        moyenne.y += q.y / double(points.size());
        moyenne.z += q.z / double(points.size());
      }
      // The area centroid of the fan from the first point; the mean when it has no area.
      t_point3dVue centroide = moyenne;
      double aire = 0;
      t_point3dVue somme;
      // Splits the contour into triangles from its first point and weights their centres by area.
      // The rectangle (0,0), (4,0), (4,1), (0,1) gives two triangles of area 2 with centres (8/3,
      // 1/3) and (4/3, 2/3), so the centroid is (2, 0.5). A last point that repeats the first adds
      // a triangle of area 0 and changes nothing here, whereas it pulls the plain mean toward that
      // corner.
      for (size_t i = 1; i + 1 < points.size(); ++i) {
        const t_point3dVue &o = points[0], &b = points[i], &c = points[i + 1];
        const double ux = b.x - o.x, uy = b.y - o.y, uz = b.z - o.z, vx = c.x - o.x, vy = c.y - o.y, vz = c.z - o.z;
        const double s = std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx) / 2;
        aire += s;
        somme.x += s * (o.x + b.x + c.x) / 3;
        somme.y += s * (o.y + b.y + c.y) / 3;
        somme.z += s * (o.z + b.z + c.z) / 3;
      }
      if (aire > 0) centroide = {somme.x / aire, somme.y / aire, somme.z / aire};
      // Names move below the previous one they overlap, like the panels' names.
      if (p_options.nomsPanneaux) PlacerNom(p_contexte, panneau->f_ident, true, moyenne);
      if (p_options.etiquettesMatieres) {
        const t_point2dVue px = PixelVue(p_contexte, centroide);
        EcrireEtiquetteMatiere(*p_contexte.canvas, p_contexte.tableMatieres, 0, panneau->f_materialID,
                               int32_t(std::nearbyint(px.x)) + f_placeur.DecalageX(),
                               int32_t(std::nearbyint(px.y)) + f_placeur.DecalageY(), p_contexte.modeCouleur,
                               p_contexte.epaisseurTrait, p_contexte.fondTexte);
      }
    }
  }
}

// Draws one additional panel of the patch plan from its own flat outline, not from its place on
// the sail. The framing is computed here from that outline, so the one in p_contexte plays no
// part. An index out of range or an outline of fewer than two points leaves the canvas as it is.
void t_dessinArbreZonesRapport::DessinerPanneauAdditionnel(const t_contexteVueVoile& p_contexte, int32_t p_panneau) {
  if (!p_contexte.canvas || !f_voile || !f_voile->PlanDePatches()) return;
  t_arbre_zones* racine = f_voile->PlanDePatches()->arbre_zones();
  t_additionalPanelList* liste = racine ? racine->AdditionalPanelList() : nullptr;
  if (!liste || p_panneau < 0 || p_panneau >= liste->Count() || !liste->get_element(p_panneau)) return;
  t_additionalPanel& panneau = *liste->get_element(p_panneau);
  std::vector<t_point2dVue> points;
  for (int32_t i = 0; i < panneau.PolyContour().Count(); ++i) {
    const t_vect2 v = panneau.PolyContour().get_element(i);
    // Mirrored before the framing is computed, so that the frame fits the outline as it will be
    // drawn.
    points.push_back({p_contexte.miroir ? -double(v[0]) : double(v[0]), double(v[1])});
  }
  if (points.size() < 2) return;
  // The panel alone: its own outline fills the picture.
  const t_cadrageVue cadrage = CalculerCadrage({points}, p_contexte.largeur, p_contexte.hauteur);
  QPolygon pixels;
  double bx = 0, by = 0;
  for (const t_point2dVue& p : points) {
    const t_point2dVue px = VersPixels(p, cadrage, p_contexte.hauteur);
    pixels << QPoint(int(std::nearbyint(px.x)), int(std::nearbyint(px.y)));
    bx += px.x / double(points.size());
    by += px.y / double(points.size());
  }
  p_contexte.canvas->drawPolyline(pixels);
  if (p_contexte.sansNumeros) return;
  const std::string nom = f_numerotationPatchs == NA_GlobalID ? std::to_string(liste->GetNumeroPanneauDansVoile(p_panneau))
                                                              : panneau.f_ident;
  const QFontMetrics mesure(p_contexte.canvas->font());
  // This drawing does not pass through DessinerCalque, so it has to reset the placer itself before
  // it places a name and reads the offsets back.
  f_placeur.Oublier();
  const t_boiteTexte boite = f_placeur.Placer(int32_t(std::nearbyint(bx)), int32_t(std::nearbyint(by)),
                                              mesure.horizontalAdvance(QString::fromStdString(nom)), mesure.height(), false);
  EcrireTexte(*p_contexte.canvas, nom, boite.gauche, boite.haut, p_contexte.fondTexte);
  if (f_matieresPanneauxAdditionnels)
    EcrireEtiquetteMatiere(*p_contexte.canvas, p_contexte.tableMatieres, 0, panneau.f_materialID,
                           int32_t(std::nearbyint(bx)) + f_placeur.DecalageX(),
                           int32_t(std::nearbyint(by)) + 4 * f_placeur.DecalageY(), p_contexte.modeCouleur,
                           p_contexte.epaisseurTrait, p_contexte.fondTexte);
}

// Draws the battens and slides among the zone's own seams, then writes their numbers and names.
// The texts come from separate lists that refer to a seam by its index, hence two passes: the
// first notes in debuts where each drawn seam starts and which way it runs, and the second looks
// this up.
void t_dessinArbreZonesRapport::DessinerLattes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                               bool p_numeros) {
  QPainter& canvas = *p_contexte.canvas;
  const QPen stylo = canvas.pen();
  const int32_t pen = std::max(1, p_contexte.epaisseurTrait);
  t_contour_zone* contour = p_zone.contour();
  // The first point of each seam's drawn polyline and whether it runs to the right.
  std::vector<std::pair<t_point2dVue, bool>> debuts(size_t(std::max(0, p_zone.NbCoutures())));
  // Stays false for a seam that is null, of another kind or without points. The lookup below then
  // fails for it, and its text is left out.
  std::vector<bool> dessinee(debuts.size(), false);
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* c = p_zone.get_couture(i);
    if (!c) continue;
    const t_TypeCouture genre = c->TypeCouture();
    if (genre != H_FullBatten && genre != H_Batten && genre != H_Slide) continue;
    t_polygone_3d poly, normales;
    couture_ops::FillPolyLatteOrElemLongueurReelle(*c, poly, &normales, 0, 0);
    const std::vector<t_point3dVue> points = pointsPolygoneArbre(poly);
    if (points.empty()) continue;
    const QColor couleur = couleurTColorArbre(CouleurElementRapport(p_contexte.modeCouleur, tcolorRGB(c->f_couleurMaillage), false));
    // From a radius of 0.001 up the batten is drawn to scale, as a band twice the radius wide with
    // a black edge. A thinner one, or one without a radius, becomes a line of five pen widths,
    // which stays visible whatever the scale.
    if (c->f_rayonLatte >= kRayonLatteBande) {
      canvas.setPen(QPen(Qt::black, pen));
      polygoneArbre(p_contexte, bandeArbre(poly, normales, contour, 2.0 * c->f_rayonLatte), couleur);
    } else {
      canvas.setPen(QPen(couleur, 5 * pen));
      polyligneArbre(p_contexte, points);
    }
    const t_point2dVue premier = PixelVue(p_contexte, points.front()), dernier = PixelVue(p_contexte, points.back());
    debuts[size_t(i)] = {premier, dernier.x > premier.x};
    dessinee[size_t(i)] = true;
    if (genre == H_Slide && p_contexte.repere) {
      const t_point3dVue& fin = points.back();
      const t_point3dVue& d = p_contexte.repere->droite;
      const t_point3dVue decale{fin.x + kTailleCercleSlide * d.x, fin.y + kTailleCercleSlide * d.y,
                                fin.z + kTailleCercleSlide * d.z};
      const t_point2dVue b = PixelVue(p_contexte, decale);
      // The shifted point shows how many pixels 0.02 on the sail makes in this view, which keeps
      // the circle in proportion to the sail. If that is 10 pixels, demi is 14.1 and the circle
      // measures 28 across, centred on the seam's last point.
      const double demi = std::sqrt(2.0) * std::hypot(b.x - dernier.x, b.y - dernier.y);
      canvas.setPen(QPen(couleur, 3 * pen));
      canvas.setBrush(Qt::NoBrush);
      canvas.drawEllipse(QRect(int(std::nearbyint(dernier.x - demi)), int(std::nearbyint(dernier.y - demi)),
                               int(std::nearbyint(2 * demi)), int(std::nearbyint(2 * demi))));
    }
  }
  canvas.setPen(stylo);
  if (!p_numeros) return;
  const QFontMetrics mesure(canvas.font());
  auto debut = [&](int32_t p_elem, std::pair<t_point2dVue, bool>& pv_debut) {
    if (p_elem < 0 || size_t(p_elem) >= debuts.size() || !dessinee[size_t(p_elem)]) return false;
    pv_debut = debuts[size_t(p_elem)];
    return true;
  };
  // Battens numbered from the list's last entry.
  if (t_liste_infosLatte* lattes = zone_coutures::ListeInfosLatte(p_zone)) {
    const int32_t n = lattes->Count();
    for (int32_t k = 0; k < n; ++k) {
      std::pair<t_point2dVue, bool> d;
      if (!debut(lattes->get_InfoLatte(k).indiceElem, d)) continue;
      // Counts against the order of the list: of five battens entry 0 is written 5 and entry 4 is
      // written 1. An entry left out for want of a drawn seam still uses up its number.
      std::string texte = std::to_string(n - k);
      int32_t x = int32_t(std::nearbyint(d.first.x));
      // Keeps the number off the batten. If the batten runs to the right, the text ends left of
      // its start with a gap as wide as a 0; otherwise it begins at the start point with a blank
      // in front.
      if (d.second)
        x -= mesure.horizontalAdvance(QString::fromStdString(texte)) + mesure.horizontalAdvance(QStringLiteral("0"));
      else
        texte = " " + texte;
      EcrireTexte(canvas, texte, x, int32_t(std::nearbyint(d.first.y)) - mesure.height() / 2, p_contexte.fondTexte);
    }
  }
  if (t_liste_infosLatte* slides = zone_coutures::ListeInfosSlides(p_zone)) {
    for (int32_t k = 0; k < slides->Count(); ++k) {
      const t_infoLatte info = slides->get_InfoLatte(k);
      std::pair<t_point2dVue, bool> d;
      if (!debut(info.indiceElem, d)) continue;
      std::string nom = Trim(info.infosAdditionnelles);
      // A slide without a text, or with blanks only, is written as S.
      if (nom.empty()) nom = "S";
      EcrireTexte(canvas, nom, int32_t(std::nearbyint(d.first.x)) + mesure.horizontalAdvance(QStringLiteral("X")),
                  int32_t(std::nearbyint(d.first.y)) - mesure.height() / 2, p_contexte.fondTexte);
    }
  }
}

// Draws the zone's own seams of kind H_BandeVisu, without going into its branches. Such a seam
// yields two polylines, and each one with at least two points becomes a filled band whose full
// width is the seam's overlap. The black pen for the edges is set once before the loop, and the
// caller's pen is put back after it.
void t_dessinArbreZonesRapport::DessinerBandesVisu(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone) {
  QPainter& canvas = *p_contexte.canvas;
  const QPen stylo = canvas.pen();
  canvas.setPen(QPen(Qt::black, 2 * std::max(1, p_contexte.epaisseurTrait)));
  for (int32_t i = 0; i < p_zone.NbCoutures(); ++i) {
    t_couture* c = p_zone.get_couture(i);
    if (!c || c->TypeCouture() != H_BandeVisu || c->polygone3d().Count() < 2) continue;
    const QColor couleur = couleurTColorArbre(CouleurElementRapport(p_contexte.modeCouleur, tcolorRGB(c->f_couleurMaillage), true));
    t_polygone_3d p1, n1, p2, n2;
    couture_ops::FillPolysBandeDeVisuLongueursReelles(*c, &p1, &n1, &p2, &n2);
    for (const auto& [poly, normales] : {std::pair{&p1, &n1}, std::pair{&p2, &n2}})
      if (poly->Count() >= 2) polygoneArbre(p_contexte, bandeArbre(*poly, *normales, p_zone.contour(), c->f_recouvrement), couleur);
  }
  canvas.setPen(stylo);
}

// Writes the depth and position of each broadseam on the middle of its seam, turned to run along
// it. The seams come from collecterPincesRapport with their splines in step. A pair is passed over
// if either is missing, if the spline is not valid or yields no values, or if the seam has fewer
// than two points.
void t_dessinArbreZonesRapport::DessinerPinces(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone) {
  std::vector<t_couture*> coutures;
  std::vector<t_Spline*> splines;
  collecterPincesRapport(p_zone, coutures, splines);
  QPainter& canvas = *p_contexte.canvas;
  const QFontMetrics mesure(canvas.font());
  for (size_t i = 0; i < coutures.size() && i < splines.size(); ++i) {
    t_Spline* spline = splines[i];
    if (!coutures[i] || !spline || !spline->EstOk()) continue;
    float avant = 0, position = 0, creux = 0, arriere = 0, entree = 0, sortie = 0, creux50 = 0;
    if (!t_profilsPinces::SortirValeurPrecise(*spline, avant, position, creux, arriere, entree, sortie, creux50))
      continue;
    // The spline's values are relative to its chord and become lengths only when multiplied by it:
    // with a chord of 4, a creux of 0.005 and a position of 0.4 give 0.02 and 1.6.
    const double corde = spline->Lc();
    const std::string petite = f_longueurPetiteSymbole ? f_longueurPetiteSymbole(creux * corde) : f_longueurPetite(creux * corde);
    const std::string grande =
        f_longueurGrandeSymbole ? f_longueurGrandeSymbole(position * corde) : FormatFixed(position * corde, 6);
    const std::string texte = " " + petite + " @" + grande + " ";
    const std::vector<t_point3dVue> points = pointsCouture(*coutures[i]);
    if (points.size() < 2) continue;
    // A second point a little further along the seam gives the direction. Taken in pixels, where y
    // runs downward, the angle suits QPainter::rotate, which turns clockwise for positive values.
    // The origin is moved to the middle point first, so the text turns about that point and can be
    // centred with negative offsets.
    const t_point2dVue p = PixelVue(p_contexte, pointARelatif(points, 0.5));
    const t_point2dVue q = PixelVue(p_contexte, pointARelatif(points, 0.55));
    const double angle = std::atan2(q.y - p.y, q.x - p.x);
    const QString qtexte = QString::fromStdString(texte);
    canvas.save();
    canvas.translate(p.x, p.y);
    canvas.rotate(angle * 180.0 / M_PI);
    EcrireTexte(canvas, texte, -int32_t(std::nearbyint(mesure.horizontalAdvance(qtexte) / 2.0)),
                -int32_t(std::nearbyint(mesure.height() / 2.0)), p_contexte.fondTexte);
    canvas.restore();
  }
}

// Goes down to the leaves and writes the identifier of each in bold at the mean of its outline
// points. With p_numeros false the text is empty and nothing is written.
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
  // Must be set before ecrireCentre, which measures the text with the canvas's current font; set
  // later, the text would be off centre.
  p_contexte.canvas->setFont(gras);
  ecrireCentre(p_contexte, texte, PixelVue(p_contexte, centre));
  p_contexte.canvas->setFont(avant);
}

// Writes the overlap widths of a zone's seams after those of its branches. There is no return
// after the branches, because a zone with branches can hold seams of its own as well.
void t_dessinArbreZonesRapport::DessinerLargeursCoutures(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) DessinerLargeursCoutures(p_contexte, *p_zone.branche_a());
    if (p_zone.branche_b()) DessinerLargeursCoutures(p_contexte, *p_zone.branche_b());
  }
  t_liste_coutures* coutures = p_zone.f_donneesCoutures.f_coutures.get();
  if (!coutures || coutures->Count() == 0) return;
  std::vector<std::vector<t_point3dVue>> polylignes;
  std::vector<double> recouvrements;
  for (int32_t i = 0; i < coutures->Count(); ++i) {
    t_couture* c = coutures->get_element(i);
    // A null seam keeps its slot, with an empty line and an overlap of 0, so that both lists stay
    // in step with the seam index. It gets no text, but its 0 still counts when the widths are
    // compared.
    polylignes.push_back(c ? pointsCouture(*c) : std::vector<t_point3dVue>{});
    recouvrements.push_back(c ? c->f_recouvrement : 0.0);
  }
  // s1 adds up the gaps between neighbouring seams at their first points, s2 those at their last
  // points. From these two sums comes the fraction along the seams at which the texts are written.
  double s1 = 0, s2 = 0;
  for (size_t i = 1; i < polylignes.size(); ++i)
    if (!polylignes[i].empty() && !polylignes[i - 1].empty()) {
      s1 += distance3d(polylignes[i].front(), polylignes[i - 1].front());
      s2 += distance3d(polylignes[i].back(), polylignes[i - 1].back());
    }
  const double fraction = FractionLargeursCoutures(s1, s2);
  // If the widths agree within the tolerance, a single text stands for the whole zone. Widths of
  // 0.01, 0.01 and 0.012 differ by 0.002, so there each seam gets its own.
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

// Writes the overlap of the zone seams, those of the branches before the zone's own. A zone
// without such a seam is a leaf and ends the recursion.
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
  // Picks the end to start from: the right one for a seam that runs mostly across the picture, the
  // upper one otherwise. A seam from (100, 200) to (500, 220) is turned round, and its text stands
  // 5 percent back from the right end, at (480, 219).
  const bool finDabord = std::fabs(dy) < std::fabs(dx) ? fin.x > debut.x : fin.y < debut.y;
  if (finDabord) std::swap(debut, fin);
  const int32_t x = int32_t(std::nearbyint(debut.x + kPositionLargeurFille * (fin.x - debut.x)));
  const int32_t y = int32_t(std::nearbyint(debut.y + kPositionLargeurFille * (fin.y - debut.y)));
  EcrireTexte(*p_contexte.canvas, f_longueurPetite(fille->f_recouvrement), x, y, p_contexte.fondTexte);
}

namespace {

// Corners closer than this are the same corner.
constexpr double kToleranceCoinGroupe = 1e-6;

void ajouterPointsGroupe(const t_polygone_3d* p_poly, std::vector<t_point3dVue>& pv_points) {
  // A null polygon adds nothing. A zone whose outline has no corners thus leaves the list empty,
  // and no label is filed for it.
  if (!p_poly) return;
  for (int32_t i = 0; i < p_poly->Count(); ++i) pv_points.push_back(pointVueArbre(p_poly->get_element(i)));
}

// The text after the second "_" of an additional panel's id text.
std::string texteApresSecondSouligne(const std::string& p_texte) {
  // "AdditionalPanel_3_K12" gives "K12". Later underscores belong to the name and stay:
  // "AdditionalPanel_3_A_1" gives "A_1". A text with fewer than two underscores comes back whole.
  const size_t premier = p_texte.find('_');
  const size_t second = premier == std::string::npos ? std::string::npos : p_texte.find('_', premier + 1);
  return second == std::string::npos ? p_texte : p_texte.substr(second + 1);
}

}  // namespace

// Files a label in the first group that shares a corner with the zone or patch, or opens a new
// group at the mean of its corners. Nothing is drawn yet. p_patch is the index of an internal
// patch, or negative for the zone itself. The groups keep pointers to the zones, so the tree has
// to live as long as they are used.
void t_dessinArbreZonesRapport::AjouterGroupeEtiquettes(const t_contexteVueVoile& p_contexte, t_arbre_zones& p_zone,
                                                        int32_t p_patch) {
  std::vector<t_point3dVue> coins;
  if (p_patch < 0) {
    if (t_contour_zone* contour = p_zone.contour()) ajouterPointsGroupe(contour->coins(), coins);
  } else {
    for (int32_t j = 0; j < zone_panneaux::get_NbContourPatchInterne(p_zone, p_patch); ++j)
      ajouterPointsGroupe(&zone_panneaux::get_coins_patchInterne3D(p_zone, p_patch, j), coins);
  }
  if (coins.empty()) return;
  t_point3dVue A;
  for (const t_point3dVue& c : coins) {
    A.x += c.x / double(coins.size());
    A.y += c.y / double(coins.size());
    A.z += c.z / double(coins.size());
  }
  const std::string zone = zone_identification::identificateurZoneGlobal(p_zone);
  std::string identifiant;
  // Patch 2 of a zone Z1 becomes "PZ1_2". A zone with seams goes by its global id alone, and one
  // without seams adds its panel number, as in "S3 - (12)".
  if (p_patch >= 0)
    identifiant = "P" + zone + "_" + std::to_string(p_patch);
  else if (p_zone.NbCoutures() > 0)
    identifiant = zone;
  else
    identifiant = zone + " - (" + std::to_string(zone_identification::GetNumeroPanneauDansVoile(p_zone, 0)) + ")";
  const std::string alias = Trim(p_zone.f_alias_utilisateur);
  // The tolerance: a sixteenth of the foot (tack to clew); the sail outline in view coordinates.
  double tolerance = 0;
  // A foot of 4 gives a tolerance of 0.25. Without a skeleton it stays 0.
  if (t_skeleton* squelette = p_zone.SkeletonDeLaZone()) {
    const t_triangle T = squelette->GetTriangle();
    tolerance = distance3d(pointVueArbre(T.amure), pointVueArbre(T.ecoute)) / 16;
  }
  std::vector<t_point2dVue> voile;
  if (t_arbre_zones* racine = racineCoupe())
    if (t_contour_zone* c = racine->contour(); c && c->polygone() && p_contexte.repere)
      for (const t_point3dVue& p : pointsPolygoneArbre(*c->polygone())) voile.push_back(vueArbre(p_contexte, p));
  const bool contourConnu = voile.size() >= 3;
  for (t_groupeEtiquettes& g : f_groupes) {
    // Entries marked -2 come from the additional panels and have neither corners nor a position,
    // so nothing can join them.
    if (g.alignement == -2) continue;
    for (const t_point3dVue& c : coins) {
      const bool commun = std::any_of(g.coins.begin(), g.coins.end(), [&c](const t_point3dVue& d) {
        return distance3d(c, d) <= kToleranceCoinGroupe;
      });
      if (!commun) continue;
      // Only patches gathered around one corner share a group.
      if (contourConnu && (distance3d(c, g.ancre) > tolerance || distance3d(c, A) > tolerance)) continue;
      // The new corners are added to the group's, so that a later zone can join through any of
      // them. When the sail outline is known, the distance test against the anchor keeps a group
      // from creeping along a row of touching patches. The group's position on the picture stays
      // the one computed when it was opened.
      g.zones.push_back(&p_zone);
      g.identifiants.push_back(identifiant);
      g.alias.push_back(alias);
      g.coins.insert(g.coins.end(), coins.begin(), coins.end());
      // A group opens with the mean of its first corners as anchor. The first shared corner
      // replaces it and then stays, so later zones are measured from that corner.
      if (!g.aAncre) {
        g.aAncre = true;
        g.ancre = c;
      }
      return;
    }
  }
  t_groupeEtiquettes g;
  g.zones.push_back(&p_zone);
  g.identifiants.push_back(identifiant);
  g.alias.push_back(alias);
  g.coins = coins;
  g.ancre = A;
  t_point2dVue position = p_contexte.repere ? vueArbre(p_contexte, A) : t_point2dVue{};
  if (contourConnu) {
    // The horizontal line through the point cut with the sail outline: near an edge the
    // label moves halfway to it and runs toward it.
    double gauche = -1e300, droite = 1e300;
    for (size_t i = 1; i < voile.size(); ++i) {
      const t_point2dVue &a = voile[i - 1], &b = voile[i];
      // No crossing if both ends lie on the same side of the line. Level segments are skipped too,
      // because the next line divides by b.y - a.y.
      if ((a.y - position.y) * (b.y - position.y) > 0 || a.y == b.y) continue;
      const double x = a.x + (position.y - a.y) / (b.y - a.y) * (b.x - a.x);
      if (x >= position.x) droite = std::min(droite, x);
      if (x <= position.x) gauche = std::max(gauche, x);
    }
    // With the label at x = 3.9, edges at 0 and 4 and a tolerance of 0.25, the right edge is 0.1
    // away: the label moves to 3.95 and its alignment becomes 1, so the text starts there and runs
    // out over the edge. If the line meets no edge, both distances stay huge and the label remains
    // centred.
    const double dDroite = droite - position.x, dGauche = position.x - gauche;
    const bool versDroite = dDroite <= dGauche;
    const double proche = versDroite ? dDroite : dGauche;
    if (proche <= tolerance) {
      position.x = versDroite ? position.x + proche / 2 : position.x - proche / 2;
      g.alignement = versDroite ? 1 : -1;
    }
  }
  // Without a framing the view coordinates are rounded as they are.
  const t_point2dVue px = p_contexte.cadrage ? VersPixels(position, *p_contexte.cadrage, p_contexte.hauteur) : position;
  g.x = int32_t(std::nearbyint(px.x));
  g.y = int32_t(std::nearbyint(px.y));
  g.place = true;
  f_groupes.push_back(std::move(g));
}

// Adds one entry for each additional panel, named from its index and its identifier, as in
// "AdditionalPanel_3_K12". The alignment of -2 keeps these entries out of the search for shared
// corners and out of the drawing of the groups.
void t_dessinArbreZonesRapport::AjouterGroupesPanneauxAdditionnels(t_arbre_zones& p_zone) {
  t_additionalPanelList* liste = p_zone.AdditionalPanelList();
  if (!liste) return;
  for (int32_t i = 0; i < liste->Count(); ++i) {
    const t_additionalPanel* panneau = liste->get_element(i);
    if (!panneau) continue;
    t_groupeEtiquettes g;
    g.zones.push_back(&p_zone);
    g.identifiants.push_back("AdditionalPanel_" + std::to_string(i) + "_" + panneau->f_ident);
    g.alias.push_back("");
    g.alignement = -2;
    f_groupes.push_back(std::move(g));
  }
}

// Writes the groups gathered so far, so it has to run after the layers that fill f_groupes. The
// texts are measured with the same bold font they are written in; otherwise the alignment would be
// off.
void t_dessinArbreZonesRapport::DessinerGroupesEtiquettes(const t_contexteVueVoile& p_contexte) {
  if (!p_contexte.canvas) return;
  QPainter& canvas = *p_contexte.canvas;
  const QFont avant = canvas.font();
  QFont gras = avant;
  gras.setBold(true);
  canvas.setFont(gras);
  const QFontMetrics mesure(gras);
  for (const t_groupeEtiquettes& g : f_groupes) {
    if (g.alignement == -2) continue;
    int32_t decalage = 0;
    // Goes from the last identifier to the first, each one a line higher, so the block reads
    // downward in the order of entry and its last line stands at g.y. Three identifiers at a line
    // height of 12 get the offsets 0, -12 and -24. The counter is tested before it is lowered, so
    // an empty list makes no pass.
    for (size_t k = g.identifiants.size(); k-- > 0;) {
      std::string texte = Trim(g.identifiants[k]);
      if (texte.rfind("AdditionalPanel_", 0) == 0) texte = texteApresSecondSouligne(texte);
      if (f_aliasGroupes && k < g.alias.size() && !g.alias[k].empty()) texte = g.alias[k] + " " + texte;
      const int32_t largeur = mesure.horizontalAdvance(QString::fromStdString(texte));
      // A negative alignment makes the text end at g.x and a positive one makes it start there, so
      // labels near an edge run outward; 0 centres it. For g.x = 200 and a width of 60 the text
      // starts at 140, 200 or 170.
      const int32_t x = g.alignement < 0 ? g.x - largeur : g.alignement > 0 ? g.x : g.x - int32_t(std::nearbyint(largeur / 2.0));
      EcrireTexte(canvas, texte, x, g.y + decalage, p_contexte.fondTexte);
      decalage -= mesure.height();
    }
  }
  canvas.setFont(avant);
}
