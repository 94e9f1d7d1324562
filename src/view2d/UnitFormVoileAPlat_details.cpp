// The details view of the broadseaming window: every broadseam of the sail as a horizontal
// curve stacked by its seam's height, with its intermediate values, maximum, sums and the
// verticals that follow one chord position from seam to seam.

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "editor2d/profils_pinces.h"
#include "editor2d/window/graphic_editor32.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "view2d/UnitFormVoileAPlat.h"

namespace voile_a_plat_details {

// Colours hold red in the low byte, then green, then blue, the same order that couleurDetails
// builds. 0x0000FF is therefore pure red and 0xFF0000 pure blue, the reverse of the usual web
// notation.
constexpr TColor kRougeD = 0x0000FF, kBleuD = 0xFF0000, kGrisD = 0x808080, kNoirD = 0x000000, kRougeSombreD = 187,
                 kMarronD = 128;
// Used for two tests: a chord this short prints "0%" instead of a percentage, and a largest value
// this small leaves the view's scale at 1 instead of dividing by almost nothing.
constexpr double kCordeNulleD = 1e-8;
// Points of a drawn broadseam curve.
constexpr int32_t kNbPointsCourbeDetails = 17;
// Opacity weights of the seven verticals.
constexpr double kPoidsVerticales[7] = {0.7, 0.5, 0.9, 0.6, 0.9, 0.5, 0.7};
// Above this many pixels per column the unit symbol follows the lengths.
constexpr int32_t kLargeurColonneLarge = 65;

// Returns null when the sail has no plan for the requested layout. Callers then count zero seams
// in the virtual layout, while the real layout still takes its count from the cached seam lists.
t_arbre_zones* zoneDetails(t_VoileSk& p_voile, bool p_virtuel) {
  t_plan_de_coupe* plan =
      p_virtuel ? p_voile.planDePinceHorizBeforeBroadseaming() : p_voile.planDePinceBeforeBroadseamingReel();
  return plan ? plan->arbre_zones() : nullptr;
}

// Packs the skeleton's colour with red in the low byte: R 255, G 128, B 0 gives 0x0080FF. A sail
// without a skeleton falls back to black.
TColor couleurDetails(const t_VoileSk& p_voile) {
  if (!p_voile.skeleton()) return kNoirD;
  const t_coulRGB& c = p_voile.skeleton()->couleur_Squelette();
  return TColor(c.R) | (TColor(c.G) << 8) | (TColor(c.B) << 16);
}

// Depth of the broadseam curve at relative position p_t, from 0 to 1. With p_inverse the position
// is mirrored, so 0.25 reads the spline at 0.75. A missing spline or a non-finite result counts as
// 0, which keeps NaN out of the points and the sums.
float creuxDetails(t_Spline* p_spline, double p_t, bool p_inverse) {
  if (!p_spline) return 0;
  const float v = p_spline->SplineCreux_a_t(float(p_inverse ? 1 - p_t : p_t));
  return std::isfinite(v) ? v : 0.0f;
}

// An empty text counts as blank too, because find_first_not_of then finds nothing. The sums use
// this to tell whether any column really shows a value.
bool blanc(const std::string& p_texte) {
  return p_texte.find_first_not_of(" \r\n") == std::string::npos;
}

// The separator is added only when something is already in the result, so {"a", "b"} gives two
// lines with no trailing break and an empty list gives an empty text. An empty first entry would
// lose its line; callers pass a single space where a line must stay.
std::string empiler(const std::vector<std::string>& p_lignes) {
  std::string s;
  for (const std::string& l : p_lignes) s += (s.empty() ? "" : "\r\n") + l;
  return s;
}

// Common base of the texts: an element without points, left out of the framing so that a long text
// does not alter the computed extent. Callers add the alignment, the tag and the text colour,
// which does not follow the curve's since TitreCouleurCourbe is false.
t_GraphicElement titreDetails(const t_vect2& p_pos, const std::string& p_texte) {
  t_GraphicElement e = GraphicElementParDefaut;
  e.PosTitre = p_pos;
  e.Titre = p_texte;
  e.UtilisePourCadrage = false;
  e.TailleTitre = 8;
  e.TitreCouleurCourbe = false;
  e.DessinerTitre = true;
  e.DessinerPointControle = false;
  return e;
}

}  // namespace voile_a_plat_details

using namespace voile_a_plat_details;

// Single access point to one broadseam for both layouts. The virtual layout asks the zone for its
// spline, while the real one takes it from the cached list and uses the matching seam to find its
// direction. A null pv_spline with zero values means there is nothing at this index, and callers
// go on with those zeros.
void TFormVoileAPlat::LireValeursPince(t_arbre_zones* p_zone, int32_t p_i, const std::vector<t_couture*>& p_coutures,
                                       const std::vector<t_Spline*>& p_splines, bool p_virtuel, t_Spline*& pv_spline,
                                       bool& pv_inverse, double& pv_Lc, double& pv_c, double& pv_d) {
  ++s_compteurLireValeursPince;
  // All the outputs are reset first, so the early return below leaves a consistent empty result
  // rather than values from the previous seam.
  pv_spline = nullptr;
  pv_inverse = false;
  pv_Lc = pv_c = pv_d = 0;
  if (p_virtuel) {
    if (p_zone && p_i >= 0 && p_i < zone_requetes::NbCoutures(*p_zone))
      pv_spline = zone_panneaux::get_SplinePince(*p_zone, p_i);
  } else if (p_i >= 0 && size_t(p_i) < p_splines.size()) {
    pv_spline = p_splines[size_t(p_i)];
    t_couture* c = size_t(p_i) < p_coutures.size() ? p_coutures[size_t(p_i)] : nullptr;
    if (c && p_zone && zone_requetes::contour(*p_zone) && c->polygone3d().Count() > 0) {
      const t_polygone_3d& poly = c->polygone3d();
      // Both ends of the seam are projected onto the reference plane to see which way it runs. If
      // the last point has the larger x, the seam is marked as reversed: ends at x = 1 and x = 4
      // give pv_inverse = true.
      const t_vect2 a = zone_requetes::contour(*p_zone)->Projeter_Point3d_Sur_PlanRef(poly.premier());
      const t_vect2 b = zone_requetes::contour(*p_zone)->Projeter_Point3d_Sur_PlanRef(poly.dernier());
      pv_inverse = b[0] > a[0];
    }
  }
  if (!pv_spline) return;
  float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
  // Several values come back, but only the maximum c and its position d are kept. Multiplying c by
  // Lc gives the depth as a length, so c is a fraction of the chord.
  t_profilsPinces::SortirValeurPrecise(*pv_spline, front, d, c, back, entree, sortie, c50);
  pv_Lc = std::isfinite(pv_spline->Lc()) ? pv_spline->Lc() : 0;
  pv_c = std::isfinite(c) ? c : 0;
  pv_d = std::isfinite(d) ? d : 0;
  // The position has to be mirrored along with the curve, since creuxDetails also reads reversed
  // seams from the other end. A maximum at 0.3 becomes 0.7; without this the maximum line would
  // miss the drawn peak.
  if (pv_inverse) pv_d = 1 - pv_d;
}

// Gives each seam a relative height. The result always holds max(p_m, 0) entries, first filled
// from the rank: three seams give 0.25, 0.5 and 0.75. With a usable skeleton, seams that have
// points then get their measured height; every early return leaves the rank values in place. A
// null p_voile is a valid way to ask for ranks only.
std::vector<double> TFormVoileAPlat::CalculerHauteursCoutures(t_VoileSk* p_voile,
                                                              const std::vector<t_couture*>& p_coutures, int32_t p_m) {
  const int32_t m = std::max(p_m, 0);
  std::vector<double> h(static_cast<size_t>(m), 0.0);
  for (int32_t i = 0; i < m; ++i) h[size_t(i)] = double(i + 1) / double(m + 1);
  t_skeleton* sq = p_voile ? p_voile->skeleton() : nullptr;
  if (!sq) return h;
  t_polygone_3d& guindant = sq->contour().guindant().Polygone3d();
  t_polygone_3d& chute = sq->contour().chute().Polygone3d();
  if (guindant.Count() < 2 || chute.Count() < 2) return h;
  const double lg = guindant.longueur_dev(), lc = chute.longueur_dev();
  // Both lengths are divisors below, so edges without length keep the rank heights.
  if (lg <= 0 || lc <= 0) return h;
  const t_vect3 mg = guindant.PointaRel(0.5f, float(lg), false), mc = chute.PointaRel(0.5f, float(lc), false);
  // Vector from the middle of the luff to the middle of the leech, used only as a direction of
  // reference for the seams.
  const t_vect3 d{mc[0] - mg[0], mc[1] - mg[1], mc[2] - mg[2]};
  for (int32_t i = 0; i < m && size_t(i) < p_coutures.size(); ++i) {
    t_couture* c = p_coutures[size_t(i)];
    // A seam without points keeps its rank.
    if (!c || c->polygone3d().Count() < 1) continue;
    t_vect3 a = c->polygone3d().premier(), b = c->polygone3d().dernier();
    double produit = 0;
    for (int k = 0; k < 3; ++k) produit += double(b[k] - a[k]) * d[k];
    // A negative dot product means the seam was drawn from leech to luff. The swap guarantees that
    // a is the luff end and b the leech end before each is measured along its own edge. With d =
    // (2, 0, 0), a.x = 3 and b.x = 1 the product is -4, so they are exchanged.
    if (produit < 0) std::swap(a, b);
    // Mean of the relative positions at the two ends: 0.4 along the luff and 0.5 along the leech
    // give 0.45. Unlike ranks, these heights can be unevenly spaced.
    h[size_t(i)] = (guindant.PositionLongueurDevPoint(a) / lg + chute.PositionLongueurDevPoint(b) / lc) / 2;
  }
  return h;
}

// Returns one entry per seam, in seam order, including zeros for a seam without a spline. Skipping
// such seams would shift the indexes that DessinerLigneMaxPinces uses to match values with
// heights.
std::vector<TFormVoileAPlat::t_valeurPince> TFormVoileAPlat::CollecterValeursPinces(t_VoileSk& p_voile,
                                                                                    int32_t p_indiceVoile) {
  std::vector<t_valeurPince> valeurs;
  const bool virtuel = LayoutVirtuel();
  t_arbre_zones* Z = zoneDetails(p_voile, virtuel);
  // Static empty lists give the references below something lasting to bind to when the sail has no
  // cached entry, and they avoid copying the cached lists when it has one.
  static const std::vector<t_couture*> kAucuneCouture;
  static const std::vector<t_Spline*> kAucunePince;
  // One bound test covers two lists: the seams and the splines must therefore always hold the same
  // number of sails.
  const bool cache = p_indiceVoile >= 0 && size_t(p_indiceVoile) < f_listeCouturesReellesPourToutesVoiles.size();
  const auto& coutures = cache ? f_listeCouturesReellesPourToutesVoiles[size_t(p_indiceVoile)] : kAucuneCouture;
  const auto& splines = cache ? f_listePincesReellesPourToutesVoiles[size_t(p_indiceVoile)] : kAucunePince;
  const int32_t n = virtuel ? (Z ? zone_requetes::NbCoutures(*Z) : 0) : int32_t(coutures.size());
  for (int32_t i = 0; i < n; ++i) {
    t_Spline* sp = nullptr;
    bool inverse = false;
    t_valeurPince v;
    LireValeursPince(Z, i, coutures, splines, virtuel, sp, inverse, v.Lc, v.c, v.d);
    valeurs.push_back(v);
  }
  return valeurs;
}

// Prepares the line that joins the maxima from seam to seam and returns it in pv_ligne without
// adding it, because the caller puts it after the curves. It also returns the heights in
// pv_hauteurs, so that the curves are placed at exactly the same levels.
void TFormVoileAPlat::DessinerLigneMaxPinces(t_VoileSk& p_voile, int32_t p_indiceVoile, bool p_courante,
                                             const std::vector<t_valeurPince>& p_valeurs,
                                             std::vector<double>& pv_hauteurs, t_GraphicElement& pv_ligne) {
  constexpr double H = kLongueurCordeDetails, W = kPasVerticalDetails;
  const bool virtuel = LayoutVirtuel();
  const bool cache = p_indiceVoile >= 0 && size_t(p_indiceVoile) < f_listeCouturesReellesPourToutesVoiles.size();
  static const std::vector<t_couture*> kAucuneCoutureLigne;
  const auto& coutures = cache ? f_listeCouturesReellesPourToutesVoiles[size_t(p_indiceVoile)] : kAucuneCoutureLigne;
  t_arbre_zones* Z = virtuel ? zoneDetails(p_voile, true) : nullptr;
  const int32_t m = virtuel ? (Z ? zone_requetes::NbCoutures(*Z) : 0) : int32_t(coutures.size());
  // The virtual layout passes no sail, which yields evenly spaced rank heights. Only the real
  // layout measures its seams.
  pv_hauteurs = virtuel ? CalculerHauteursCoutures(nullptr, {}, m) : CalculerHauteursCoutures(&p_voile, coutures, m);
  const bool enPourcent = TBXRadioButtonPercentage->isChecked();
  auto pts = std::make_unique<t_polygone_2d>();
  for (int32_t i = 0; i < m; ++i) {
    const t_valeurPince v = size_t(i) < p_valeurs.size() ? p_valeurs[size_t(i)] : t_valeurPince{};
    const double valeur = enPourcent ? v.c : v.c * v.Lc;
    // x runs from the leech at 0 to the luff at H, and d is counted from the luff, so d = 0.4
    // lands at 0.6 H. Vertically, a height of 0.5 with three seams gives 0.5 * 4 * W = 2 W, to
    // which the scaled depth is added so that the point sits on the curve's peak.
    pts->ajouter({float(H - H * v.d), float(pv_hauteurs[size_t(i)] * (m + 1) * W + valeur * f_echelleDetails)});
  }
  const bool plusieurs = TBXCheckBoxDisplayAllVizad->isChecked() && f_listeVoileSk && f_listeVoileSk->Count() > 1;
  pv_ligne = GraphicElementParDefaut;
  // The element keeps a bare pointer, taken before the move. The polygon belongs to
  // f_liste_polyTempDetails from the next statement on and must stay there as long as the editor
  // may draw the element.
  pv_ligne.ListePoints = pts.get();
  f_liste_polyTempDetails->Ajouter(std::move(pts));
  pv_ligne.DessinerPointControle = false;
  pv_ligne.EditerSeulementLimites = false;
  pv_ligne.UtilisePourCadrage = true;
  pv_ligne.Tag1 = kTagLignesDetails;
  pv_ligne.CouleurCourbe = plusieurs && CheckBoxUseSkeletonColor->isChecked() ? couleurDetails(p_voile) : kGrisD;
  if (plusieurs) pv_ligne.TailleCourbe = p_courante ? 1.3f : 1.0f;

  t_liste_GraphicElement& elements = GraphicEditorDetails->ListeElements();
  for (const auto& [x, texte, centrage] : {std::tuple<double, const char*, t_centrageTitreHoriz>{0, "Leech", CTH_Left},
                                          {H, "Luff", CTH_Right}}) {
    t_GraphicElement e = titreDetails({float(x), 0}, texte);
    e.CouleurTitre = kGrisD;
    e.CentrageTitreHoriz = centrage;
    e.CentrageTitreVerti = CTV_Bottom;
    e.DecTitreVerti = 0;
    elements.ajouter(e);
  }
}

// Adds the bounds, then one curve per seam, then the verticals. The current sail also gets the
// texts and the sums; the other sails leave the loop body and the method earlier. p_hauteurs
// should come from DessinerLigneMaxPinces for the same sail, or the curves and the maximum line
// would not meet.
void TFormVoileAPlat::DessinerCourbesPinces(t_VoileSk& p_voile, int32_t p_indiceVoile, bool p_courante,
                                            const std::vector<double>& p_hauteurs) {
  constexpr double H = kLongueurCordeDetails, W = kPasVerticalDetails;
  constexpr int32_t n = kNbPositionsDetails;
  const double k = f_echelleDetails;
  const bool virtuel = LayoutVirtuel();
  t_arbre_zones* Z = zoneDetails(p_voile, virtuel);
  const bool cache = p_indiceVoile >= 0 && size_t(p_indiceVoile) < f_listeCouturesReellesPourToutesVoiles.size();
  static const std::vector<t_couture*> kAucuneCoutureCourbes;
  static const std::vector<t_Spline*> kAucunePinceCourbes;
  const auto& coutures = cache ? f_listeCouturesReellesPourToutesVoiles[size_t(p_indiceVoile)] : kAucuneCoutureCourbes;
  const auto& splines = cache ? f_listePincesReellesPourToutesVoiles[size_t(p_indiceVoile)] : kAucunePinceCourbes;
  const int32_t count = virtuel ? (Z ? zone_requetes::NbCoutures(*Z) : 0) : int32_t(coutures.size());

  const bool enPourcent = TBXRadioButtonPercentage->isChecked();
  const bool plusieurs = TBXCheckBoxDisplayAllVizad->isChecked() && f_listeVoileSk && f_listeVoileSk->Count() > 1;
  const bool couleurSq = plusieurs && CheckBoxUseSkeletonColor->isChecked();
  const TColor couleur = couleurDetails(p_voile);
  const bool verticales = CheckBoxDetailsShowVerticals->isChecked();
  const bool toutesUnites = CheckBoxDisplayValuesInAllUnits->isChecked();
  const bool valeurA50 = ComboBoxDetailsIntermediateValuesPercentCalculationMethod->currentIndex() == 1;
  // Estimates the width of one column, counting two more for the margins. With seven positions a
  // 600 pixel editor gives 600 / 9 = 66, just enough for the unit symbol.
  const bool large = GraphicEditorDetails->width() / (n + 2) > kLargeurColonneLarge;
  // Without a unit configuration, lengths are shown in millimetres with one digit.
  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite unite = unites ? unites->Small : TU_MM;
  const int32_t chiffres = unites ? unites->DigitsSmall : 1;
  const std::string symbole = SymboleUnite(unite, TM_LONGUEUR, true, false);
  auto longueur = [&](double v) { return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, v, chiffres, false); };
  // Hands the polygon to the form's list and returns a plain pointer for the element. The points
  // thereby outlive this method, until DessinerVueDetails clears the list at its next run.
  auto garder = [this](std::unique_ptr<t_polygone_2d> p) {
    t_polygone_2d* brut = p.get();
    f_liste_polyTempDetails->Ajouter(std::move(p));
    return brut;
  };
  t_liste_GraphicElement& elements = GraphicEditorDetails->ListeElements();
  // Position 0 is nearest the luff: with n = 7 it lies at 7/8 of H, position 3 at the middle and
  // position 6 at 1/8. This mirrors t = (p + 1) / (n + 1) used to sample the splines, so each text
  // stands where its value was read.
  auto xPosition = [](int32_t p) { return float((n - p) / double(n + 1) * H); };

  // Bounds.
  for (double y : {0.0, (count + 1) * W}) {
    auto b = std::make_unique<t_polygone_2d>();
    b->ajouter({0, float(y)});
    b->ajouter({float(H), float(y)});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = garder(std::move(b));
    e.CouleurCourbe = kGrisD;
    e.DessinerPointControle = false;
    e.EditerSeulementLimites = false;
    e.UtilisePourCadrage = true;
    e.Tag1 = kTagLignesDetails;
    elements.ajouter(e);
  }

  // One polyline per chord position, each gaining a point from every seam. They can be added to
  // the editor only after the loop, once complete.
  std::vector<std::unique_ptr<t_polygone_2d>> lignesVerticales;
  for (int32_t p = 0; p < n; ++p) lignesVerticales.push_back(std::make_unique<t_polygone_2d>());
  std::vector<double> sommes(size_t(n), 0.0);
  double total = 0;
  for (int32_t i = 0; i < count; ++i) {
    t_Spline* sp = nullptr;
    bool inverse = false;
    double Lc = 0, c = 0, d = 0;
    LireValeursPince(Z, i, coutures, splines, virtuel, sp, inverse, Lc, c, d);
    // A missing height falls back to the rank. Multiplying by count + 1 turns a relative height
    // into steps: for three seams, rank heights give exactly W, 2 W and 3 W.
    const double yi = (size_t(i) < p_hauteurs.size() ? p_hauteurs[size_t(i)] : double(i + 1) / (count + 1)) *
                      (count + 1) * W;
    // Percentages draw the raw fraction and lengths multiply it by the chord. DessinerVueDetails
    // makes the same choice when it looks for the largest value, so the two must change together.
    const double facteur = enPourcent ? 1.0 : Lc;
    // The curve.
    auto courbe = std::make_unique<t_polygone_2d>();
    for (int32_t j = 0; j < kNbPointsCourbeDetails; ++j) {
      // Both ends are included: with 17 points t moves in steps of 1/16 from 0 to 1, while x goes
      // from the luff down to the leech.
      const double t = double(j) / (kNbPointsCourbeDetails - 1);
      courbe->ajouter({float((1 - t) * H), float(yi + k * creuxDetails(sp, t, inverse) * facteur)});
    }
    // Verticals.
    if (verticales)
      for (int32_t p = 0; p < n; ++p) {
        const double t = double(p + 1) / (n + 1);
        // The depth shifts the point sideways here, with the same scale as the curves. A vertical
        // bends according to how the depth at its chord position changes from seam to seam.
        lignesVerticales[size_t(p)]->ajouter(
            {float(xPosition(p) + k * creuxDetails(sp, t, inverse) * facteur), float(yi)});
      }
    // The curve element.
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = garder(std::move(courbe));
    // Colour follows the sign of the maximum: red above zero, blue for zero or less. The skeleton
    // colour replaces it only when several sails are displayed.
    e.CouleurCourbe = couleurSq ? couleur : (c > 0 ? kRougeD : kBleuD);
    if (plusieurs) e.TransparenceContour = p_courante ? 255 : 125;
    e.DessinerPointControle = false;
    e.EditerSeulementLimites = false;
    e.UtilisePourCadrage = true;
    // The curve and its texts carry the seam's index as their tag. Sums use -1 and the bounds,
    // maximum line and verticals use kTagLignesDetails, so the tag tells them apart.
    e.Tag1 = i;
    elements.ajouter(e);
    // Other sails stop at their curve. Their texts would overlap those of the current sail, and
    // the sums below concern the current sail only.
    if (!p_courante) continue;

    // Titles of the current sail.
    total += c * Lc;
    // Reference of the relative percentages: the depth at mid chord or the maximum, as chosen in
    // the settings. For a reference of 0.02, a depth of 0.015 reads 75.0%.
    const double r = valeurA50 ? creuxDetails(sp, 0.5, inverse) : c;
    const bool corde0 = std::fabs(Lc) <= kCordeNulleD;
    for (int32_t p = 0; p < n; ++p) {
      const double vp = creuxDetails(sp, double(p + 1) / (n + 1), inverse);
      const std::string P = corde0 ? "0%" : FormatFixed(vp * 100, 2) + "%";
      std::string R;
      // When the mid value is the reference, the middle column would be compared with itself. A
      // space is used rather than an empty string, so that the line still takes its place in the
      // stack and the other lines stay level.
      if (p == 3 && valeurA50)
        R = " ";
      else
        R = r != 0 ? FormatFixed(vp / r * 100, 1) + "%" : "0%";
      const std::string L = longueur(vp * Lc);
      std::string texte;
      if (toutesUnites) {
        std::vector<std::string> lignes;
        if (CheckBoxDetailsInPercentage->isChecked()) lignes.push_back(P);
        if (CheckBoxDetailsInPercentageOfMid->isChecked()) lignes.push_back(R);
        if (CheckBoxDetailsInMM->isChecked()) lignes.push_back(large ? L + " " + symbole : L);
        texte = empiler(lignes);
      } else {
        texte = enPourcent ? P : L;
      }
      t_GraphicElement t = titreDetails({xPosition(p), float(yi)}, texte);
      t.CentrageTitreHoriz = CTH_Center;
      t.CentrageTitreVerti = CTV_Top;
      t.DecTitreVerti = 2;
      t.Tag1 = i;
      t.CouleurTitre = p % 2 == 0 ? kNoirD : kMarronD;
      elements.ajouter(t);
      // Sums are kept as lengths even when percentages are displayed, since fractions of different
      // chords cannot be added meaningfully.
      sommes[size_t(p)] += vp * Lc;
    }
    const std::string Pmax = corde0 ? "0%" : FormatFixed(c * 100, 2) + "%";
    const std::string Lmax = longueur(c * Lc);
    // The maximum and its position share one anchor at the leech end. Their opposite vertical
    // alignments keep them from covering each other.
    t_GraphicElement m1 = titreDetails({0, float(yi)},
                                       toutesUnites ? "Max: " + Pmax + "\r\n" + Lmax + " " + symbole
                                                    : "Max: " + (enPourcent ? Pmax : Lmax));
    m1.CentrageTitreHoriz = CTH_Right;
    m1.DecTitreHoriz = -2;
    m1.CentrageTitreVerti = CTV_Bottom;
    m1.DecTitreVerti = 0;
    m1.Tag1 = i;
    m1.CouleurTitre = c > 0 ? kRougeD : kBleuD;
    elements.ajouter(m1);
    t_GraphicElement m2 = titreDetails({0, float(yi)}, corde0 ? "(at 0%)" : "(at " + FormatFixed(d * 100, 1) + "%)");
    m2.CentrageTitreHoriz = CTH_Right;
    m2.DecTitreHoriz = -2;
    m2.CentrageTitreVerti = CTV_Top;
    m2.DecTitreVerti = 0;
    m2.Tag1 = i;
    m2.CouleurTitre = kNoirD;
    elements.ajouter(m2);
  }

  // Verticals.
  if (verticales && count > 0)
    for (int32_t p = 0; p < n; ++p) {
      t_GraphicElement e = GraphicElementParDefaut;
      // Ownership moves to the form's list here, so the entry in lignesVerticales is null
      // afterwards and must not be used again.
      e.ListePoints = garder(std::move(lignesVerticales[size_t(p)]));
      e.PenStyleCourbe = p % 2 == 0 ? psDash : psSolid;
      e.CouleurCourbe = couleurSq ? couleur : (p % 2 == 0 ? kGrisD : kRougeSombreD);
      const double w = kPoidsVerticales[p];
      // The weight scales the opacity used for the sail: 0.6 gives 153 for a full opacity of 255,
      // and 75 for another sail at 125.
      e.TransparenceContour = int32_t(std::lrint(w * (plusieurs && !p_courante ? 125 : 255)));
      if (plusieurs && p_courante)
        e.TailleCourbe = p == 3 ? 1.0f : 0.75f;
      else
        e.TailleCourbe = p == 3 ? 0.75f : 0.5f;
      e.DessinerPointControle = false;
      e.EditerSeulementLimites = false;
      // Excluded from the framing because a vertical can swing sideways past the ends of the
      // chord.
      e.UtilisePourCadrage = false;
      e.Tag1 = kTagLignesDetails;
      elements.ajouter(e);
    }

  // Sums.
  if (!p_courante || !CheckBoxDetailsSums->isChecked() || count < 1) return;
  const float y = float((count + 1) * W);
  // Remembers whether at least one column has visible text. In "all units" mode with neither box
  // ticked the columns stay empty, and the "Sums >" caption would then point at nothing.
  bool unNonBlanc = false;
  for (int32_t p = 0; p < n; ++p) {
    const double s3 = sommes[3];
    // Each column is compared with the middle one: 0.03 against 0.04 gives 75.0%. The middle
    // column itself gets a space, and a zero middle sum gives "0%" instead of a division by zero.
    const std::string Rs = p == 3 ? " " : (s3 != 0 ? FormatFixed(sommes[size_t(p)] / s3 * 100, 1) + "%" : "0%");
    const std::string Ls = large ? longueur(sommes[size_t(p)]) + " " + symbole : longueur(sommes[size_t(p)]);
    std::string texte;
    if (toutesUnites) {
      std::vector<std::string> lignes;
      if (CheckBoxDetailsInPercentageOfMid->isChecked()) lignes.push_back(Rs);
      if (CheckBoxDetailsInMM->isChecked()) lignes.push_back(Ls);
      texte = empiler(lignes);
    } else {
      texte = Ls;
    }
    unNonBlanc = unNonBlanc || !blanc(texte);
    t_GraphicElement t = titreDetails({xPosition(p), y}, texte);
    t.CentrageTitreHoriz = CTH_Center;
    t.CentrageTitreVerti = CTV_Bottom;
    t.DecTitreVerti = 0;
    t.Tag1 = -1;
    t.CouleurTitre = p % 2 == 0 ? kNoirD : kMarronD;
    elements.ajouter(t);
  }
  std::string texteTotal;
  if (toutesUnites)
    texteTotal = CheckBoxDetailsInMM->isChecked() ? "Sum(Max):\r\n" + longueur(total) + " " + symbole : "";
  else
    texteTotal = longueur(total) + " " + symbole;
  t_GraphicElement t = titreDetails({0, y}, texteTotal);
  t.CentrageTitreHoriz = CTH_Right;
  t.DecTitreHoriz = -2;
  t.CentrageTitreVerti = CTV_Top;
  t.DecTitreVerti = 2;
  t.Tag1 = -1;
  // The total adds signed maxima, so positive and negative broadseams offset each other; the
  // colour shows the sign of what remains.
  t.CouleurTitre = total > 0 ? kRougeD : kBleuD;
  elements.ajouter(t);
  if (unNonBlanc) {
    t_GraphicElement s = titreDetails({0, y}, "Sums >");
    s.CentrageTitreHoriz = CTH_Right;
    s.DecTitreHoriz = -2;
    s.CentrageTitreVerti = CTV_Bottom;
    s.DecTitreVerti = -6;
    s.Tag1 = -1;
    s.CouleurTitre = kNoirD;
    elements.ajouter(s);
  }
}

// Rebuilds the view from scratch in two passes. The first collects the values of every sail to
// show and derives one common scale, and the second draws the other sails and then the current
// one. The drawing methods read f_echelleDetails, so it must be final before the second pass
// starts.
void TFormVoileAPlat::DessinerVueDetails() {
  constexpr double H = kLongueurCordeDetails, W = kPasVerticalDetails;
  const double s = TrackBarScaleHoriz->value() / 50.0;
  f_echelleDetails = 1;
  PreparerCouturesReelles();
  TGraphicEditor32& ed = *GraphicEditorDetails;
  // The editor is emptied before the polygon list because its elements hold bare pointers into
  // that list. In the opposite order they would briefly point at destroyed points.
  ViderEditeur(ed, false);
  f_liste_polyTempDetails->vider();
  // With the panel hidden the work stops after the clean-up, leaving the view empty. It has to be
  // drawn again once the panel is shown.
  if (DockDetails->isHidden()) return;
  const int32_t iv = IndiceVoileCourante();
  const bool tous = TBXCheckBoxDisplayAllVizad->isChecked() && f_listeVoileSk;
  const bool enPourcent = TBXRadioButtonPercentage->isChecked();
  int32_t N = 0;
  try {
    // Values of every sail shown, so that one scale fits them all.
    std::vector<std::vector<t_valeurPince>> valeurs(f_listeVoileSk ? size_t(f_listeVoileSk->Count()) : 0);
    double plusGrand = 0;
    for (size_t i = 0; i < valeurs.size(); ++i) {
      t_VoileSk* v = f_listeVoileSk->get_voileSk(int32_t(i));
      // The current sail is kept even if its f_aDessiner flag is off; any other sail needs both
      // the flag and the "display all" option.
      if (!v || !(v == f_voileSk || (tous && v->f_aDessiner))) continue;
      valeurs[i] = CollecterValeursPinces(*v, int32_t(i));
      for (const t_valeurPince& e : valeurs[i]) plusGrand = std::max(plusGrand, std::fabs(enPourcent ? e.c : e.c * e.Lc));
    }
    // The largest absolute value is brought to s units of the view: with 0.06 and the slider at 50
    // the scale is 1 / 0.06, about 16.7, and that curve rises by 1. At slider position 100 it
    // would rise by 2.
    if (plusGrand > kCordeNulleD) f_echelleDetails = s / plusGrand;
    t_liste_GraphicElement& elements = ed.ListeElements();
    // Other sails go in first, so that the current sail's elements come last in the editor's list.
    if (tous)
      for (size_t i = 0; i < valeurs.size(); ++i) {
        t_VoileSk* v = f_listeVoileSk->get_voileSk(int32_t(i));
        if (!v || v == f_voileSk || !v->f_aDessiner) continue;
        std::vector<double> hauteurs;
        t_GraphicElement ligne = GraphicElementParDefaut;
        DessinerLigneMaxPinces(*v, int32_t(i), false, valeurs[i], hauteurs, ligne);
        DessinerCourbesPinces(*v, int32_t(i), false, hauteurs);
        if (ligne.ListePoints && ligne.ListePoints->Count() > 0) elements.ajouter(ligne);
      }
    if (f_voileSk && iv >= 0) {
      std::vector<double> hauteurs;
      t_GraphicElement ligne = GraphicElementParDefaut;
      // iv indexes the vector sized from f_listeVoileSk, so IndiceVoileCourante must return a
      // position in that same list, or a negative number when there is none.
      DessinerLigneMaxPinces(*f_voileSk, iv, true, valeurs[size_t(iv)], hauteurs, ligne);
      N = int32_t(hauteurs.size());
      DessinerCourbesPinces(*f_voileSk, iv, true, hauteurs);
      if (ligne.ListePoints && ligne.ListePoints->Count() > 0) elements.ajouter(ligne);
    }
  } catch (const std::exception& e) {
    // A failure is logged and does not leave this method. Elements added so far remain, and the
    // ranges below are still set; N is 0 if the error came before the current sail's heights were
    // known.
    LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
  }
  // The margin grows with the number of steps, at 5% of a step each: three seams give 0.2 W, so
  // the view runs from -0.2 W to 4.2 W.
  const double marge = W * 0.05 * (N + 1);
  ed.SetFixedRanges(true);
  // The room to the left of x = 0 is for the maximum and total texts anchored at the leech end.
  // They do not take part in the framing, so the fixed range has to provide for them.
  ed.SetminXminY({-1.5f, float(-marge)});
  // Without any seam the view still covers one full step, which keeps the vertical range from
  // collapsing.
  ed.SetmaxXmaxY({float(H + 0.5), float(N < 1 ? W + marge : (N + 1) * W + marge)});
  ed.Retracer(true);
}
