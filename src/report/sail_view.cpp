/*
 * Draws a sail view as a recorded picture. DessinerVueVoile derives a camera frame from the view
 * point, projects the outlines onto its image plane and fits them to the requested pixel size, so
 * the fit exists before anything is drawn. Frame and fit then travel in one context, through which
 * PixelVue takes 3D points to pixels. Mesh lines are drawn here, while labels, values and panels
 * go to the optional zone-tree drawing with the same context. Warning, ruler and frame come last,
 * over the layers.
 */
#include "report/sail_view.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cmath>

#include "foundation/ke_rotations.h"
#include "report/affichage_info.h"
#include "sail/shape/triangle_voile.h"

namespace {

t_point3dVue moins(const t_point3dVue& a, const t_point3dVue& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
t_point3dVue plus(const t_point3dVue& a, const t_point3dVue& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
t_point3dVue fois(const t_point3dVue& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double scalaire(const t_point3dVue& a, const t_point3dVue& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
t_point3dVue vectoriel(const t_point3dVue& a, const t_point3dVue& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A null vector is returned as it is, avoiding a division by zero, so callers can get a result
// that is not of unit length.
t_point3dVue normer(const t_point3dVue& a) {
  const double n = std::sqrt(scalaire(a, a));
  return n > 0 ? fois(a, 1 / n) : a;
}
t_point3dVue depuisVect3(const t_vect3& v) { return {v[0], v[1], v[2]}; }
t_point3dVue transformer(const t_mat44* p_matrice, const t_point3dVue& p) {
  if (!p_matrice) return p;
  t_vect3 sortie{};
  TransformerPoint44(*p_matrice, t_vect3{float(p.x), float(p.y), float(p.z)}, sortie);
  return depuisVect3(sortie);
}

// Rounds half to even under the default rounding mode. The clamp keeps the value inside int32_t,
// and infinity or NaN becomes 0 because neither has an integer value.
int32_t arrondi(double v) {
  if (!std::isfinite(v)) return 0;
  return int32_t(std::lrint(std::clamp(v, -1e9, 1e9)));
}

// Red sits in the low byte and blue in the third: 0x00FF8000 gives red 0, green 128, blue 255.
QColor couleurTColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Texts stay readable on any background: black on white, or black alone.
constexpr const char* kNomBandeForme = "ShapeStripe";
constexpr const char* kNomCoutureCosmetique = "KosmetikSeam";

// Only the two named kinds of line can take a colour; other lines are black in every mode.
// MCR_CouleursDesign gives those two the line's own colour, and the remaining modes a fixed blue
// or green.
QColor couleurLigne(const t_ligneMaillage& p_ligne, int32_t p_modeCouleur) {
  if (p_modeCouleur == MCR_NoirEtBlanc) return Qt::black;
  const bool bande = p_ligne.nom == kNomBandeForme, cosmetique = p_ligne.nom == kNomCoutureCosmetique;
  if (!bande && !cosmetique) return Qt::black;
  if (p_modeCouleur == MCR_CouleursDesign) return couleurTColor(p_ligne.couleur);
  return bande ? QColor(Qt::blue) : QColor(Qt::green);
}

void dessinerLignes(QPainter& p_canvas, const t_contexteVueVoile& p_contexte, const std::vector<t_ligneMaillage>& p_lignes,
                    int32_t p_modeCouleur, int32_t p_epaisseur) {
  QPolygon polyligne;
  for (const t_ligneMaillage& ligne : p_lignes) {
    if (ligne.points.size() < 2) continue;
    polyligne.clear();
    polyligne.reserve(int(ligne.points.size()));
    for (const t_point3dVue& p : ligne.points) {
      const t_point2dVue px = PixelVue(p_contexte, p);
      polyligne.append(QPoint(arrondi(px.x), arrondi(px.y)));
    }
    p_canvas.setPen(QPen(couleurLigne(ligne, p_modeCouleur), p_epaisseur));
    p_canvas.drawPolyline(polyligne);
  }
}

// Draws a ruler at the lower right, its zero at the left end. The scale comes from one known
// segment, amure to ecoute: r is its length in space and p its length in pixels, so a ruler of
// length L covers p x L / r pixels. With r = 4, p = 600 and metric units, L is 2 and the ruler is
// 300 pixels long. Without a triangle nothing is drawn.
void dessinerRegle(QPainter& p_canvas, const t_parametresVueVoile& p_parametres, const t_contexteVueVoile& p_contexte,
                   t_sourceVueVoile& p_source) {
  t_triangle triangle;
  if (!p_source.Triangle(triangle)) return;
  const t_point3dVue amure = depuisVect3(triangle.amure), ecoute = depuisVect3(triangle.ecoute);
  const double r = std::sqrt(scalaire(moins(ecoute, amure), moins(ecoute, amure)));
  // Written as a negation so that NaN is refused as well as zero; r is a divisor below.
  if (!(r > 0)) return;
  const t_point2dVue a = PixelVue(p_contexte, amure), e = PixelVue(p_contexte, ecoute);
  const double p = std::hypot(e.x - a.x, e.y - a.y);
  const bool imperial = EstUniteImperiale(p_parametres.uniteGrande);
  const double L = LongueurRegle(r, imperial);
  const int32_t w = p_parametres.largeur, h = p_parametres.hauteur;
  const int32_t g = arrondi(h / 400.0);
  const int32_t x0 = w - arrondi(w / 50.0), y0 = h - g;
  const int32_t x1 = x0 - arrondi(p * L / r);
  p_canvas.setPen(QPen(Qt::black, p_parametres.epaisseurTrait));
  const QFontMetrics metriques(p_canvas.font());
  auto etiquette = [&](const std::string& p_texte, int32_t p_x) {
    const QString texte = QString::fromStdString(p_texte);
    EcrireTexte(p_canvas, p_texte, p_x - metriques.horizontalAdvance(texte) / 2, y0 - 3 * g - metriques.height(),
                p_parametres.fondTexte);
  };
  p_canvas.drawLine(x0, y0 - 2 * g, x0, y0);
  etiquette(TexteRegle(L, imperial), x0);
  p_canvas.drawLine(x0, y0, x1, y0);
  p_canvas.drawLine(x1, y0, x1, y0 - 2 * g);
  etiquette("0", x1);
}

// A picture that reports the reference device's resolution, so that its size in
// millimetres is the printer's when it is made against the printer. Its pixels, and the
// pixel-sized texts, are the same whatever the device.
class t_imageVueVoile : public QPicture {
 public:
  explicit t_imageVueVoile(int32_t p_resolution) : f_resolution(p_resolution) {}

 protected:
  // The millimetre sizes follow from the bounding rectangle and the reported resolution: 600
  // pixels at 300 per inch give 50.8, reported as 51. A resolution of 0 or less leaves the answer
  // to QPicture.
  int metric(PaintDeviceMetric p_mesure) const override {
    if (f_resolution <= 0) return QPicture::metric(p_mesure);
    switch (p_mesure) {
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return f_resolution;
      case PdmWidthMM: return arrondi(boundingRect().width() * 25.4 / f_resolution);
      case PdmHeightMM: return arrondi(boundingRect().height() * 25.4 / f_resolution);
      default: return QPicture::metric(p_mesure);
    }
  }

 private:
  int32_t f_resolution;
};

}  // namespace

// Builds the camera's axes: arriere points from the target back to the eye, droite is up x
// arriere, and haut is recomputed from these two, so posHaut need not be perpendicular to the
// view. Eye (0,0,10), target (0,0,0) and up (0,1,0) give arriere (0,0,1), droite (1,0,0), haut
// (0,1,0) and origine (0,0,9.95). If eye and target coincide, all three axes are null.
t_repereVue CalculerRepereVue(const t_viewPoint& p_vue, const t_mat44* p_placementInverse) {
  t_point3dVue E = depuisVect3(p_vue.posOeil), T = depuisVect3(p_vue.posVisee), up = depuisVect3(p_vue.posHaut);
  if (p_placementInverse) {
    // up is a direction, but the matrix transforms points. Moving the tip E + up and subtracting
    // the moved eye cancels the translation; the tip must be computed before E is overwritten.
    const t_point3dVue eHaut = transformer(p_placementInverse, plus(E, up));
    E = transformer(p_placementInverse, E);
    T = transformer(p_placementInverse, T);
    up = moins(eHaut, E);
  }
  t_repereVue r;
  r.oeil = E;
  r.arriere = normer(moins(E, T));
  r.droite = normer(vectoriel(up, r.arriere));
  r.haut = normer(vectoriel(r.arriere, r.droite));
  r.origine = moins(E, fois(r.arriere, 0.05));
  return r;
}

// Orthographic mode drops the depth and returns offsets from the eye along droite and haut.
// Perspective mode returns offsets from p_origine in the image plane: with the eye at (0,0,10),
// the plane at z = 9.95 and the point (2,0,0), t is 0.05 / 10 = 0.005 and x is 0.01.
t_point2dVue ProjeterPoint(const t_point3dVue& p_point, const t_point3dVue& p_oeil, const t_point3dVue& p_droite,
                           int32_t p_modeProjection, const t_point3dVue& p_origine, const t_point3dVue& p_arriere,
                           const t_point3dVue& p_haut) {
  if (p_modeProjection == MPOrtho) {
    const t_point3dVue v = moins(p_point, p_oeil);
    return {scalaire(v, p_droite), scalaire(v, p_haut)};
  }
  // The line from the eye through the point, cut with the image plane.
  const t_point3dVue direction = moins(p_point, p_oeil);
  const double denominateur = scalaire(direction, p_arriere);
  // The line runs parallel to the image plane and never meets it. The infinite result fails the
  // limit test in CalculerCadrage, so such a point does not affect the fit.
  if (denominateur == 0) return {HUGE_VAL, HUGE_VAL};
  const double t = scalaire(moins(p_origine, p_oeil), p_arriere) / denominateur;
  const t_point3dVue d = moins(plus(p_oeil, fois(direction, t)), p_origine);
  return {scalaire(d, p_droite), scalaire(d, p_haut)};
}

std::vector<t_point2dVue> ProjeterPolygone(const std::vector<t_point3dVue>& p_polygone, const t_repereVue& p_repere,
                                           int32_t p_modeProjection) {
  std::vector<t_point2dVue> resultat;
  resultat.reserve(p_polygone.size());
  for (const t_point3dVue& p : p_polygone)
    resultat.push_back(ProjeterPoint(p, p_repere.oeil, p_repere.droite, p_modeProjection, p_repere.origine,
                                     p_repere.arriere, p_repere.haut));
  return resultat;
}

// Finds the rectangle of the image plane to show: the bounds of the points, grown, given a minimum
// extent, then widened on one axis to the picture's shape. Points filling 0 to 10 on both axes in
// a 400 x 200 picture grow to -0.5 to 10.5; x then widens to -6 to 16, and both scales are 200 /
// 11, about 18.2 pixels per unit.
t_cadrageVue CalculerCadrage(const std::vector<std::vector<t_point2dVue>>& p_polygones, int32_t p_largeur,
                             int32_t p_hauteur) {
  constexpr double kCroissance = 0.05;      // each side
  constexpr double kDemiBoiteVide = 0.01;   // an empty or flat axis
  constexpr double kEtendueMinimale = 1e-8;
  t_cadrageVue c;
  bool trouve = false;
  for (const auto& polygone : p_polygones) {
    for (const t_point2dVue& p : polygone) {
      // Stated as what must hold, so that NaN fails too. A single very distant point would
      // otherwise shrink the rest of the drawing.
      if (!(p.x > -kLimiteCadrage && p.x < kLimiteCadrage && p.y > -kLimiteCadrage && p.y < kLimiteCadrage)) continue;
      if (!trouve) {
        c.minX = c.maxX = p.x;
        c.minY = c.maxY = p.y;
        trouve = true;
      } else {
        c.minX = std::min(c.minX, p.x);
        c.maxX = std::max(c.maxX, p.x);
        c.minY = std::min(c.minY, p.y);
        c.maxY = std::max(c.maxY, p.y);
      }
    }
  }
  if (!trouve) {
    c.minX = c.minY = -kDemiBoiteVide;
    c.maxX = c.maxY = kDemiBoiteVide;
  } else {
    const double dx = (c.maxX - c.minX) * kCroissance, dy = (c.maxY - c.minY) * kCroissance;
    c.minX -= dx;
    c.maxX += dx;
    c.minY -= dy;
    c.maxY += dy;
    // A vertical line or a single point has no width for the growth to enlarge; a box 0.02 wide
    // around it keeps the divisions below finite.
    if (c.maxX - c.minX < kEtendueMinimale) {
      const double centre = (c.minX + c.maxX) / 2;
      c.minX = centre - kDemiBoiteVide;
      c.maxX = centre + kDemiBoiteVide;
    }
    if (c.maxY - c.minY < kEtendueMinimale) {
      const double centre = (c.minY + c.maxY) / 2;
      c.minY = centre - kDemiBoiteVide;
      c.maxY = centre + kDemiBoiteVide;
    }
  }
  const double largeur = std::max(1, p_largeur), hauteur = std::max(1, p_hauteur);
  const double J = hauteur / largeur;
  const double ex = c.maxX - c.minX, ey = c.maxY - c.minY;
  // The axis too short for the picture's proportions is extended around its centre and the other
  // is left uncut, so the points counted above stay in view and both axes get the same scale.
  if (ey / ex > J) {
    const double centre = (c.minX + c.maxX) / 2, demi = ey / J / 2;
    c.minX = centre - demi;
    c.maxX = centre + demi;
  } else {
    const double centre = (c.minY + c.maxY) / 2, demi = ex * J / 2;
    c.minY = centre - demi;
    c.maxY = centre + demi;
  }
  c.echelleX = largeur / (c.maxX - c.minX);
  c.echelleY = hauteur / (c.maxY - c.minY);
  return c;
}

// Pixel y runs downwards: minY maps to p_hauteur and, with the height the fit was made for, maxY
// to 0.
t_point2dVue VersPixels(const t_point2dVue& p_point, const t_cadrageVue& p_cadrage, int32_t p_hauteur) {
  return {(p_point.x - p_cadrage.minX) * p_cadrage.echelleX, p_hauteur - (p_point.y - p_cadrage.minY) * p_cadrage.echelleY};
}

// Mirroring comes between projection and scaling because the fit is computed from outlines already
// mirrored. The context's repere and cadrage must be set.
t_point2dVue PixelVue(const t_contexteVueVoile& p_contexte, const t_point3dVue& p_point) {
  const t_repereVue& r = *p_contexte.repere;
  t_point2dVue p = ProjeterPoint(p_point, r.oeil, r.droite, p_contexte.modeProjection, r.origine, r.arriere, r.haut);
  if (p_contexte.miroir) p.x = -p.x;
  return VersPixels(p, *p_contexte.cadrage, p_contexte.hauteur);
}

// p_y is the top of the text, whereas drawText expects the baseline, hence the added ascent. The
// pen and brush found on entry are put back; without the white background the text takes the
// current pen.
void EcrireTexte(QPainter& p_canvas, const std::string& p_texte, int32_t p_x, int32_t p_y, bool p_fondBlanc) {
  const QBrush brosse = p_canvas.brush();
  const QPen stylo = p_canvas.pen();
  const QString texte = QString::fromStdString(p_texte);
  const QFontMetrics metriques(p_canvas.font());
  if (p_fondBlanc) {
    p_canvas.setPen(Qt::black);
    p_canvas.fillRect(QRect(p_x, p_y, metriques.horizontalAdvance(texte), metriques.height()), Qt::white);
  }
  p_canvas.drawText(QPoint(p_x, p_y + metriques.ascent()), texte);
  p_canvas.setBrush(brosse);
  p_canvas.setPen(stylo);
}

bool EstUniteImperiale(t_Unite p_unite) {
  return p_unite == t_Unite(2) || p_unite == t_Unite(3) || p_unite == t_Unite(4) || p_unite == t_Unite(8) ||
         p_unite == t_Unite(9);
}

// Returns metres in both cases. The candidates must stay in ascending order, since the last one
// below the reference wins: 8 m gives 5 m, or 25 ft (7.62 m) in imperial units. The comparison is
// strict, and a short reference still gets the least length, 1 m or 5 ft.
double LongueurRegle(double p_reference, bool p_imperial) {
  constexpr double kPied = 0.3048;
  if (p_imperial) {
    double L = 5 * kPied;
    for (double pieds : {10.0, 20.0, 25.0, 50.0, 100.0, 150.0})
      if (p_reference > pieds * kPied) L = pieds * kPied;
    return L;
  }
  double L = 1;
  for (double metres : {2.0, 5.0, 10.0, 20.0, 25.0, 50.0, 100.0})
    if (p_reference > metres) L = metres;
  return L;
}

std::string TexteRegle(double p_longueur, bool p_imperial) {
  return p_imperial ? std::to_string(arrondi(p_longueur / 0.3048)) + "ft" : std::to_string(arrondi(p_longueur)) + "m";
}

std::unique_ptr<QPicture> DessinerVueVoile(const t_parametresVueVoile& p_parametres, t_sourceVueVoile& p_source,
                                           t_dessinArbreZonesVue* p_dessinArbre) {
  const int32_t resolution =
      p_parametres.referenceImprimante && p_parametres.imprimante ? p_parametres.imprimante->logicalDpiX() : 0;
  auto image = std::make_unique<t_imageVueVoile>(resolution);
  const int32_t largeur = std::max(1, p_parametres.largeur), hauteur = std::max(1, p_parametres.hauteur);
  image->setBoundingRect(QRect(0, 0, largeur, hauteur));
  QPainter canvas(image.get());
  QFont police = canvas.font();
  police.setPixelSize(std::max(1, p_parametres.taillePolicePixels));
  canvas.setFont(police);
  canvas.setPen(QPen(Qt::black, p_parametres.epaisseurTrait));

  t_mat44 inverse{};
  const bool avecPlacement = !p_parametres.vueDansRepereVoile && p_source.PlacementInverse(inverse);
  // The inverse placement moves the camera instead of the sail, so the outlines from p_source are
  // projected without a transform of their own.
  const t_repereVue repere = CalculerRepereVue(p_parametres.vue, avecPlacement ? &inverse : nullptr);
  const int32_t mode = p_parametres.vue.modeProjection == MPOrtho ? MPOrtho : MPPerspective;

  // The fit: an additional panel's flat outline as it stands, else the projected outlines
  // of the internal patch, the zone or the whole sail.
  std::vector<std::vector<t_point2dVue>> contours;
  const bool panneauAdditionnel = p_parametres.panneauAdditionnel >= 0;
  if (panneauAdditionnel) {
    contours.push_back(p_source.ContourPanneauAdditionnel(p_parametres.zone, p_parametres.panneauAdditionnel));
  } else {
    const std::vector<std::vector<t_point3dVue>> contours3d =
        p_parametres.patch >= 0 ? p_source.ContoursPatchInterne(p_parametres.zone, p_parametres.patch)
                                : p_source.ContoursCadrage(p_parametres.zone);
    for (const auto& contour : contours3d) contours.push_back(ProjeterPolygone(contour, repere, mode));
  }
  // Must precede CalculerCadrage: PixelVue negates x in the same way, and a fit made on unmirrored
  // outlines could leave the drawing outside the picture.
  if (p_parametres.miroir)
    for (auto& contour : contours)
      for (t_point2dVue& p : contour) p.x = -p.x;
  const t_cadrageVue cadrage = CalculerCadrage(contours, largeur, hauteur);

  // The context points at locals of this call, so the zone-tree drawing may use it only while it
  // is being called.
  t_contexteVueVoile contexte;
  contexte.canvas = &canvas;
  contexte.repere = &repere;
  contexte.cadrage = &cadrage;
  contexte.modeProjection = mode;
  contexte.largeur = largeur;
  contexte.hauteur = hauteur;
  contexte.miroir = p_parametres.miroir;
  contexte.fondTexte = p_parametres.fondTexte;
  contexte.remplir = p_parametres.remplir;
  contexte.sansNumeros = p_parametres.sansNumeros;
  contexte.zone = p_parametres.zone;
  contexte.patch = p_parametres.patch;
  const bool voileEntiere = !panneauAdditionnel && p_parametres.patch < 0 && !p_parametres.zone;
  if (voileEntiere && !contours.empty()) contexte.contourVoile = &contours.front();
  contexte.tableMatieres = p_parametres.tableMatieres;
  contexte.epaisseurTrait = p_parametres.epaisseurTrait;
  contexte.modeCouleur = p_parametres.modeCouleur;

  std::vector<t_point2dVue> pixelsPanneau;
  if (panneauAdditionnel) {
    // The outline at once; its name and material label are the zone-tree drawing's.
    QPolygon polyligne;
    for (const t_point2dVue& p : contours.front()) {
      // VersPixels is used directly, since these points are already flat and mirrored; PixelVue
      // expects a 3D point and would apply the mirroring itself.
      pixelsPanneau.push_back(VersPixels(p, cadrage, hauteur));
      polyligne.append(QPoint(arrondi(pixelsPanneau.back().x), arrondi(pixelsPanneau.back().y)));
    }
    if (polyligne.size() >= 2) canvas.drawPolyline(polyligne);
    contexte.pixelsPanneauAdditionnel = &pixelsPanneau;
    if (p_dessinArbre) p_dessinArbre->DessinerPanneauAdditionnel(contexte, p_parametres.panneauAdditionnel);
  } else if (p_parametres.affichages) {
    // Label groups are emptied before the first layer and drawn after the last, so that the labels
    // lie over the layers.
    if (p_parametres.etiquettesPatchs && p_dessinArbre) p_dessinArbre->ViderGroupesEtiquettes();
    for (int32_t i = 0; i < p_parametres.affichages->Count(); ++i) {
      const t_affichage_info& calque = (*p_parametres.affichages)[i];
      // -1 stands for the view's own line thickness.
      const int32_t epaisseur = calque.epaisseurTrait == -1 ? p_parametres.epaisseurTrait : calque.epaisseurTrait;
      if (!calque.visible) continue;
      canvas.setPen(QPen(Qt::black, epaisseur));
      if (EstCalqueMaillage(calque.genre)) {
        if (const std::vector<t_ligneMaillage>* lignes = p_source.LignesCalque(calque.genre))
          dessinerLignes(canvas, contexte, *lignes, p_parametres.modeCouleur, epaisseur);
      }
      const bool valeurs = calque.genre == GA_ZoneSeamWidth || calque.genre == GA_SeamWidth ||
                           calque.genre == GA_OutlineModifications || calque.genre == GA_Broadseams;
      const bool arbre = valeurs || calque.genre == GA_BattensSlides || calque.genre == GA_Panels ||
                         calque.genre == GA_Patches || calque.genre == GA_ZoneId || calque.genre == GA_Details;
      if (!arbre || !p_dessinArbre) continue;
      if (valeurs && !calque.afficherNumeros) continue;
      if (calque.genre == GA_ZoneId && p_parametres.sansNumeros) continue;
      // dessinerLignes leaves the pen of its last line behind, so the black pen is set again for
      // the zone-tree drawing.
      canvas.setPen(QPen(Qt::black, epaisseur));
      p_dessinArbre->DessinerCalque(contexte, calque);
    }
  }

  canvas.setPen(QPen(Qt::black, p_parametres.epaisseurTrait));
  if (p_parametres.etiquettesPatchs && !p_parametres.sansNumeros && p_dessinArbre)
    p_dessinArbre->DessinerGroupesEtiquettes(contexte);
  if (p_parametres.avertissementZonesPlates && p_source.ContientZonesPlates()) {
    // The ruler measures and writes with the canvas font, so the normal one is restored after the
    // warning.
    const QFont normale = canvas.font();
    QFont grasse = normale;
    grasse.setBold(true);
    grasse.setPixelSize(normale.pixelSize() * 2);
    canvas.setFont(grasse);
    EcrireTexte(canvas, kTexteZonesPlates, 2, 2, false);
    canvas.setFont(normale);
  }
  // Without perspective the pixel scale does not depend on depth, so a ruler measured on one
  // segment can serve the picture.
  if (p_parametres.regle && mode == MPOrtho) dessinerRegle(canvas, p_parametres, contexte, p_source);
  if (p_parametres.cadre) {
    canvas.setPen(QPen(Qt::black, arrondi(p_parametres.epaisseurTrait * 3.0 / 4.0)));
    // drawPolygon fills with the current brush; without this, a brush left by a layer would paint
    // over the finished drawing.
    canvas.setBrush(Qt::NoBrush);
    canvas.drawPolygon(QPolygon({QPoint(5, 5), QPoint(largeur - 5, 5), QPoint(largeur - 5, hauteur - 5),
                                 QPoint(5, hauteur - 5)}));
  }
  canvas.end();
  return image;
}
