// The broadseam views of the broadseaming window: the darts on the zone's reference plane
// with their sums, the selected dart on a unit chord, each dart against its seam height,
// and the flat result polygons.

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <numeric>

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
#include "sail/seams/couture_geo.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_contourzones.h"
#include "view2d/UnitFormVoileAPlat.h"

namespace voile_a_plat_pinces {

// Colours hold red in the lowest byte, then green, then blue, the same packing couleurVoile builds
// from a skeleton's colour.
constexpr TColor kRougeP = 0x0000FF, kBleuP = 0xFF0000, kVertP = 0x008000, kGrisP = 0x808080, kNoirP = 0x000000,
                 kArgentP = 0xC0C0C0;
// Below this a chord length counts as zero.
constexpr double kCordeNulle = 1e-8;
// Points of a broadseam curve between its ends.
constexpr int32_t kDivisionsCourbePince = 20;
// A zero camber in the position modes, so that the shares of the maximum stay finite.
constexpr double kCambrureMin = 0.00001;
// Pick distance of the broadseams view in pixels.
constexpr int32_t kSeuilClic = 3;
// Below this the values of the vertical curve are not rescaled for the fit.
constexpr double kAmplitudeMinLissage = 1e-6;
// Values the vertical curve is fitted through at most: the points it is drawn with.
constexpr int32_t kNbMaxValeursLissage = 41;
// The vertical curve is fitted with its values within this magnitude.
constexpr double kAmplitudeLissage = 0.25;

// Everything the texts need: the small unit, its digits and symbol.
struct t_unites {
  // These defaults stand when DisplayUnits() returns null: millimetres with one digit.
  t_Unite unite = TU_MM;
  int32_t chiffres = 1;
  std::string symbole;
  t_unites() {
    if (const t_configRecord_Units* unites = DisplayUnits()) {
      unite = unites->Small;
      chiffres = unites->DigitsSmall;
    }
    // Read after the unit is settled, since the symbol depends on it.
    symbole = SymboleUnite(unite, TM_LONGUEUR, true, false);
  }
  // Takes metres and returns the number without its symbol; callers append symbole themselves.
  std::string longueur(double p_metres) const {
    return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, p_metres, chiffres, /*p_echelleLongue=*/false);
  }
};

// p_relatif is a fraction of the chord, so 0.0123 gives "1.23%". A chord that counts as zero gives
// "0%" whatever the fraction.
std::string pourcent2(double p_relatif, double p_Lc) {
  if (std::fabs(p_Lc) <= kCordeNulle) return "0%";
  return FormatFixed(p_relatif * 100, 2) + "%";
}

// Takes a fraction as well, so 0.345 gives "34.5%".
std::string pourcent1(double p_relatif) { return FormatFixed(p_relatif * 100, 1) + "%"; }

// Returns null when the sail has no such plan or the plan has no zone tree, so each caller tests
// the result before using it.
t_arbre_zones* zonePince(t_VoileSk& p_voile, bool p_virtuel) {
  t_plan_de_coupe* plan =
      p_virtuel ? p_voile.planDePinceHorizBeforeBroadseaming() : p_voile.planDePinceBeforeBroadseamingReel();
  return plan ? plan->arbre_zones() : nullptr;
}

// Packs the skeleton's colour with red in the low byte; a sail without a skeleton is drawn black.
TColor couleurVoile(const t_VoileSk& p_voile) {
  if (!p_voile.skeleton()) return kNoirP;
  const t_coulRGB& c = p_voile.skeleton()->couleur_Squelette();
  return TColor(c.R) | (TColor(c.G) << 8) | (TColor(c.B) << 16);
}

// The seam's ends projected onto the zone's reference plane; false without points.
bool extremitesProjetees(t_arbre_zones& p_zone, t_couture& p_couture, t_vect2& pv_debut, t_vect2& pv_fin) {
  // On false the two outputs are left untouched, so callers initialise them and test the result
  // first. A seam with a single point succeeds, and its two ends then coincide.
  const t_polygone_3d& poly = p_couture.polygone3d();
  if (poly.Count() < 1 || !zone_requetes::contour(p_zone)) return false;
  pv_debut = zone_requetes::contour(p_zone)->Projeter_Point3d_Sur_PlanRef(poly.premier());
  pv_fin = zone_requetes::contour(p_zone)->Projeter_Point3d_Sur_PlanRef(poly.dernier());
  return true;
}

// As the drawing code uses them, d is the position of the maximum along the chord and c its
// height, both as fractions of the chord. front and back are fractions of c, halfway between the
// maximum and either end.
struct t_profil {
  float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
};

t_profil profilPrecis(t_Spline& p_spline) {
  t_profil p;
  t_profilsPinces::SortirValeurPrecise(p_spline, p.front, p.d, p.c, p.back, p.entree, p.sortie, p.c50);
  // A non-finite value would spread into point coordinates and sums, so these four fall back to 0
  // and the dart is then handled as flat. The other three fields are passed on as they come.
  for (float* v : {&p.front, &p.d, &p.c, &p.back})
    if (!std::isfinite(*v)) *v = 0;
  return p;
}

// Returns the camber at p_t, from 0 to 1 along the seam, as a fraction of the chord. A non-finite
// result becomes 0, which puts the point on the chord.
float creux(t_Spline& p_spline, double p_t) {
  const float v = p_spline.SplineCreux_a_t(float(p_t));
  return std::isfinite(v) ? v : 0.0f;
}

// The mark and its title share one point; callers then set the vertical placement, and the end
// labels switch the mark off.
t_GraphicElement elementTitre(const t_vect2& p_pos, const std::string& p_texte) {
  t_GraphicElement e = GraphicElementParDefaut;
  e.CouleurCourbe = kNoirP;
  e.Centre = p_pos;
  e.PosTitre = p_pos;
  e.DessinerCentre = true;
  e.CentrageTitreHoriz = CTH_Center;
  e.TailleTitre = 8;
  e.DessinerTitre = true;
  e.Titre = p_texte;
  return e;
}

}  // namespace voile_a_plat_pinces

using namespace voile_a_plat_pinces;

// ---- Broadseams view ------------------------------------------------------------------------

void TFormVoileAPlat::DessinerVueProjection() {
  // Runs before the per-sail seam and dart lists are read below.
  PreparerCouturesReelles();
  TGraphicEditor32& ed = *GraphicEditorProjection;
  // Elements hold raw pointers to the polygons of the temporary list. The editor is therefore
  // emptied first and the polygons released after it; the other order would leave elements
  // pointing at freed points.
  ViderEditeur(ed, false);
  f_liste_polyTempProjection->vider();
  const t_unites u;
  // total is in metres and totalRelatif is a sum of fractions. L starts at 1 so that the division
  // in the label is defined even without a skeleton.
  double total = 0, totalRelatif = 0, L = 1;
  const int32_t iv = IndiceVoileCourante();
  if (f_voileSk && iv >= 0 && size_t(iv) < f_listeCouturesReellesPourToutesVoiles.size()) {
    try {
      t_VoileSk& voile = *f_voileSk;
      t_arbre_zones* Z = zonePince(voile, LayoutVirtuel());
      t_liste_GraphicElement& elements = ed.ListeElements();
      // Hands the polygon over to the temporary list, which keeps it alive until the next redraw,
      // and returns the raw pointer the element needs.
      auto garder = [this](std::unique_ptr<t_polygone_2d> p) {
        t_polygone_2d* brut = p.get();
        f_liste_polyTempProjection->Ajouter(std::move(p));
        return brut;
      };
      if (Z && zone_requetes::contour(*Z)) {
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = zone_requetes::contour(*Z)->Get_polygone_projete();
        e.DessinerPointControle = false;
        e.CouleurCourbe = kNoirP;
        e.Editer = false;
        elements.ajouter(e);
      }
      t_skeleton* sq = voile.skeleton();
      if (sq) {
        // The luff length is the distance between the drisse and amure corners of the skeleton's
        // triangle, and the sum of broadseams is later set against it.
        const t_triangle tr = sq->GetTriangle();
        double l2 = 0;
        for (int k = 0; k < 3; ++k) l2 += double(tr.drisse[k] - tr.amure[k]) * double(tr.drisse[k] - tr.amure[k]);
        // A degenerate luff keeps the ratio defined.
        if (std::sqrt(l2) > kCordeNulle) L = std::sqrt(l2);
      }
      if (sq && Z && zone_requetes::contour(*Z)) {
        // Each control section adds two elements: a titled mark at its first projected point and
        // the projected line itself. Neither counts for the framing.
        for (int32_t j = 0; j < sq->NbSectionsDeControle(); ++j) {
          t_Profil* s = sq->get_sectionDeControle(j);
          if (!s) continue;
          t_polygone_2d* poly =
              garder(zone_requetes::contour(*Z)->Projeter_Poly3d_Sur_PlanRef(s->Polygone3d()));
          // premier() below needs a point, so a section with an empty projection is skipped.
          if (poly->Count() < 1) continue;
          t_GraphicElement t = GraphicElementParDefaut;
          t.DessinerPointControle = false;
          t.UtilisePourCadrage = false;
          t.CouleurCourbe = t.CouleurPoints = kGrisP;
          t.Editer = true;
          t.EditerSeulementLimites = true;
          t.SelectionnerEnPriorite = false;
          // Tag1 holds the section's index, and Tag2 at 1 tells the mouse handler that this is a
          // section and not a broadseam. The line below carries the same pair.
          t.Tag1 = j;
          t.Tag2 = 1;
          t.DessinerCentre = true;
          t.TaillePoint = 3;
          t.Centre = t.PosTitre = poly->premier();
          t.TitreCouleurCourbe = true;
          t.Titre = ReelToStrChiffres(1, false, 4, double(s->f_hauteurGu) * 100, -1, -1, false, false) + "%";
          t.CentrageTitreHoriz = CTH_Left;
          t.CentrageTitreVerti = CTV_Center;
          t.DecTitreHoriz = 5;
          t.DessinerTitre = true;
          elements.ajouter(t);
          t_GraphicElement p = GraphicElementParDefaut;
          p.ListePoints = poly;
          p.DessinerPointControle = false;
          p.UtilisePourCadrage = false;
          p.CouleurCourbe = kArgentP;
          p.Editer = false;
          p.SelectionnerEnPriorite = false;
          p.Tag1 = j;
          p.Tag2 = 1;
          elements.ajouter(p);
        }
      }
      const auto& coutures = f_listeCouturesReellesPourToutesVoiles[size_t(iv)];
      const auto& splines = f_listePincesReellesPourToutesVoiles[size_t(iv)];
      const bool toutesUnites = CheckBoxDisplayValuesInAllUnits->isChecked();
      const bool enPourcent = TBXRadioButtonPercentage->isChecked();
      // The slider magnifies the drawn curve alone; titles and sums use the real camber.
      const float F = float(TrackBarScalePince->value());
      // Without a reference zone nothing can be projected, so the loop is skipped and the sums
      // stay at 0.
      for (size_t k = 0; k < coutures.size() && Z; ++k) {
        t_vect2 S{}, E{};
        const bool extremites = coutures[k] && extremitesProjetees(*Z, *coutures[k], S, E);
        // The chord element is added even when the seam has no projected ends; its polygon is then
        // empty.
        auto corde = std::make_unique<t_polygone_2d>();
        if (extremites) {
          corde->ajouter(S);
          corde->ajouter(E);
        }
        t_GraphicElement ec = GraphicElementParDefaut;
        ec.ListePoints = garder(std::move(corde));
        ec.CourbeAdim = false;
        ec.DessinerPointControle = false;
        ec.CouleurCourbe = kNoirP;
        ec.EditerSeulementLimites = true;
        // The position in the seam list is the dart's identity: the click handler stores it and
        // the single-broadseam view uses it as an index.
        ec.Tag1 = int32_t(k);
        ec.SelectionnerEnPriorite = true;
        elements.ajouter(ec);

        t_Spline* sp = k < splines.size() ? splines[k] : nullptr;
        // A seam without a dart or without ends stops here, with its chord element added but no
        // part in the sums.
        if (!sp || !extremites) continue;
        const t_profil pr = profilPrecis(*sp);
        const double Lc = sp->Lc();
        const t_vect2 v{E[0] - S[0], E[1] - S[1]};
        const float nv = std::hypot(v[0], v[1]);
        t_vect2 n{0, 0};
        // The normal is the chord turned a quarter turn, and it is reversed below when the seam
        // runs towards greater x. Both directions thus bulge to the same side: v = (3, 4) gives
        // (0.8, -0.6), reversed to (-0.8, 0.6), and v = (-3, -4) gives (-0.8, 0.6) directly. A
        // chord of no length keeps a zero normal, which avoids dividing by 0.
        if (nv > 0) n = {v[1] / nv, -v[0] / nv};
        if (E[0] > S[0]) n = {-n[0], -n[1]};
        auto pts = std::make_unique<t_polygone_2d>();
        pts->ajouter(S);
        // Only the inner points are sampled, at 0.05 to 0.95; the exact ends are added separately.
        // The final return to the start closes the shape along the chord.
        for (int32_t i = 1; i < kDivisionsCourbePince; ++i) {
          const float t = float(i) / kDivisionsCourbePince;
          // The camber is a fraction, so the dart's own chord Lc turns it into a length before the
          // slider's factor applies.
          const float h = float(creux(*sp, t) * Lc) * F;
          pts->ajouter({S[0] + v[0] * t + n[0] * h, S[1] + v[1] * t + n[1] * h});
        }
        pts->ajouter(E);
        pts->ajouter(S);
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = garder(std::move(pts));
        e.CouleurCourbe = pr.c > 0 ? kRougeP : kBleuP;
        e.DessinerPointControle = false;
        e.EditerSeulementLimites = false;
        e.UtilisePourCadrage = false;
        const std::string p = pourcent2(pr.c, Lc);
        const std::string l = u.longueur(double(pr.c) * Lc) + " " + u.symbole;
        e.Titre = toutesUnites ? p + "\r\n" + l : (enPourcent ? p : l);
        // The title sits on the chord beneath the maximum, not on the magnified curve, so it does
        // not move with the slider.
        e.PosTitre = {S[0] + v[0] * pr.d, S[1] + v[1] * pr.d};
        e.CentrageTitreHoriz = CTH_Center;
        e.CentrageTitreVerti = CTV_Top;
        e.DecTitreVerti = 2;
        e.TailleTitre = 8;
        e.DessinerTitre = true;
        // Same tag as the chord, so a click on either selects the same dart.
        e.Tag1 = int32_t(k);
        elements.ajouter(e);
        // Both sums are signed, so darts of opposite sign offset each other: cambers 0.02 on 3 m
        // and -0.01 on 2 m give 0.06 - 0.02 = 0.04 m.
        total += double(pr.c) * Lc;
        totalRelatif += pr.c;
      }
      // The seams after broadseaming are overlaid in green. These elements point straight at the
      // seams' own polygon or curve and not at a copy, so the plan must outlive them in the
      // editor.
      t_plan_de_coupe* apres = voile.planDePinceAfterBroadseaming();
      if (apres && apres->arbre_zones()) {
        t_arbre_zones* za = apres->arbre_zones();
        for (int32_t i = 0; i < zone_requetes::NbCoutures(*za); ++i) {
          t_couture* c = zone_requetes::get_couture(*za, i);
          if (!c) continue;
          t_GraphicElement e = GraphicElementParDefaut;
          // A t_couture_Geo is drawn from its projected polygon, any other seam from its curve
          // object; an element gets one or the other.
          if (dynamic_cast<t_couture_Geo*>(c))
            e.ListePoints = &c->polygone2d_projection();
          else
            e.Courbe = c->f_courbe.get();
          e.CourbeAdim = false;
          e.CouleurCourbe = kVertP;
          e.UtilisePourCadrage = false;
          e.DessinerPointControle = false;
          elements.ajouter(e);
        }
      }
    } catch (const std::exception& e) {
      // A sail whose plans do not build shows what was drawn before the failure.
      LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
    }
  }
  // Written on every path, including after a failure, when it shows the sums reached so far. For
  // the last figure, 0.05 m of broadseam on a 10 m luff gives 0.500%.
  LabelTotalBroadseam->setText(QString::fromStdString("Sum: " + u.longueur(total) + u.symbole + " | Sum %: " +
                                                      FormatFixed(totalRelatif * 100, 1) + " | Sum/Luff: " +
                                                      FormatFixed(total / L * 100, 3) + "%"));
  ed.Retracer(true);
}

void TFormVoileAPlat::SignalerProfilSelectionne(int32_t p_tag) {
  // The callback is optional; without one the click on a section has no effect here.
  if (OnSelectedProfileChanged) OnSelectedProfileChanged(p_tag);
}

void TFormVoileAPlat::GraphicEditorProjectionMouseUp(int32_t p_x, int32_t p_y) {
  // Set before the pick, so a click that hits nothing still records this editor.
  f_idediteurSelect = 1;
  const t_selectionGraphicEditor s = GraphicEditorProjection->PointEn(
      p_x, p_y, kSeuilClic, /*p_TestCourbeEntiere=*/true, /*p_pointEstPrioritaireSurSegment=*/false, -1);
  // A click on empty ground keeps the current selection.
  if (s.idElement < 0) return;
  // The pick may return a pointer to the element or just a copy in the result; the pointer is
  // preferred when present.
  const t_GraphicElement& e = s.ptrGraphicElement ? *s.ptrGraphicElement : s.GraphicElement;
  // A section is reported to the listener and leaves the selected broadseam unchanged.
  if (e.Tag2 == 1) {
    SignalerProfilSelectionne(e.Tag1);
    return;
  }
  f_idPinceSelected = e.Tag1;
  if (f_idPinceSelected >= 0) DessinerPinceSelectionnee();
}

// ---- Selected broadseam ---------------------------------------------------------------------

void TFormVoileAPlat::PlacerTitrePince(double p_y, double p_max, bool p_second, bool p_maximum,
                                       t_GraphicElement& pv_e) {
  // True when the point lies in the upper half of the range between the chord and the maximum.
  // With p_max = 0.02, y = 0.015 is above 0.01 and counts as upper; with p_max = -0.02, y = -0.005
  // does too, since it is above -0.01.
  const bool dessus = (p_max > 0 && p_y > p_max / 2) || (p_max <= 0 && p_y >= p_max / 2);
  if (dessus) {
    pv_e.CentrageTitreVerti = CTV_Top;
    // Two titles can share one point, a value and its share of the maximum, so their offsets
    // differ by 10. The first has the smaller offset in both branches, 2 against 12 here and -12
    // against -2 below, which keeps their order. The title of the maximum stands alone and stays
    // close.
    pv_e.DecTitreVerti = p_second && !p_maximum ? 12 : 2;
  } else {
    pv_e.CentrageTitreVerti = CTV_Bottom;
    pv_e.DecTitreVerti = p_second || p_maximum ? -2 : -12;
  }
}

// Works on a chord of length 1 with the luff at x = 1 and the leech at x = 0. It does not prepare
// the seam lists itself but reads them as the last preparation left them, so the selected index is
// checked again here.
void TFormVoileAPlat::DessinerPinceSelectionnee() {
  std::string label = "Chord length: ";
  const int32_t iv = IndiceVoileCourante();
  const bool trouvee = f_voileSk && iv >= 0 && size_t(iv) < f_listeCouturesReellesPourToutesVoiles.size();
  // Emptied whatever the sail, so that a sail left out of the list shows no stale broadseam.
  TGraphicEditor32& ed = *GraphicEditorOneBroadseam;
  ViderEditeur(ed, true);
  f_liste_polyTempPince->vider();
  if (!trouvee) {
    // The label keeps its caption without a length when the sail is not in the list.
    LabelSeamLength->setText(QString::fromStdString(label));
    ed.Retracer(true);
    return;
  }
  // trouvee was checked against the seam list alone; the dart lists are read with the same index
  // and must hold an entry for each sail too.
  const auto& coutures = f_listeCouturesReellesPourToutesVoiles[size_t(iv)];
  const auto& splines = f_listePincesReellesPourToutesVoiles[size_t(iv)];
  const bool virtuel = LayoutVirtuel();
  const t_unites u;
  try {
    t_arbre_zones* Z = zonePince(*f_voileSk, virtuel);
    const size_t k = size_t(f_idPinceSelected);
    // The selection can outlive the sail it was made on, so the index is tested against both
    // lists. The sign test is needed because a negative index becomes a huge size_t.
    if (Z && f_idPinceSelected >= 0 && k < coutures.size() && k < splines.size() && splines[k] && coutures[k]) {
      t_Spline& sp = *splines[k];
      t_profil pr = profilPrecis(sp);
      const double Lc = sp.Lc();
      t_vect2 S{}, E{};
      // A seam whose projected start lies at smaller x than its end runs the other way from the
      // view. Its profile is mirrored: a maximum at 0.3 becomes 0.7, and front and back change
      // places. If the ends cannot be projected, the seam counts as not reversed.
      const bool inverse = extremitesProjetees(*Z, *coutures[k], S, E) && E[0] > S[0];
      if (inverse) {
        pr.d = 1 - pr.d;
        std::swap(pr.front, pr.back);
        std::swap(pr.entree, pr.sortie);
      }
      t_liste_GraphicElement& elements = ed.ListeElements();
      auto pts = std::make_unique<t_polygone_2d>();
      pts->ajouter({1, 0});
      for (int32_t i = 1; i < kDivisionsCourbePince; ++i) {
        const double a = double(i) / kDivisionsCourbePince;
        // x runs from 1 down to 0. A reversed seam is sampled at 1 - a, so a maximum at 0.3 of the
        // spline lands at x = 0.3, which agrees with the mirrored d of 0.7 drawn at 1 - d.
        pts->ajouter({float(1 - a), creux(sp, inverse ? 1 - a : a)});
      }
      pts->ajouter({0, 0});
      pts->ajouter({1, 0});
      t_GraphicElement ec = GraphicElementParDefaut;
      // The raw pointer is taken before the polygon is moved into the list that owns it.
      ec.ListePoints = pts.get();
      f_liste_polyTempPince->Ajouter(std::move(pts));
      ec.CouleurCourbe = pr.c > 0 ? kRougeP : kBleuP;
      ec.DessinerPointControle = false;
      ec.EditerSeulementLimites = false;
      ec.UtilisePourCadrage = true;
      ec.DessinerCentre = false;
      ec.CourbeAntialiase = false;
      ec.DessinerTitre = false;
      elements.ajouter(ec);

      const bool enPourcent = TBXRadioButtonPercentage->isChecked();
      auto longueur = [&u](double v) { return u.longueur(v) + u.symbole; };
      // x and y are in chord units. m is the reference maximum that decides whether the title goes
      // above or below the point.
      auto marque = [&](double x, double y, const std::string& texte, double m, bool second, bool maximum) {
        t_GraphicElement e = elementTitre({float(x), float(y)}, texte);
        PlacerTitrePince(y, m, second, maximum, e);
        elements.ajouter(e);
      };
      const double c = pr.c, d = pr.d;
      if (RadioOneBroadseamMax->isChecked()) {
        marque(1 - d, c, enPourcent ? pourcent2(c, Lc) : longueur(c * Lc), c, false, true);
        // The side marks sit halfway between the maximum and each end. With d = 0.4 they fall at x
        // = 0.8 and 0.3. With c = 0.02 and front = 0.75 the first is drawn at y = 0.015 and reads
        // 1.50% and 75.0%.
        const double cotes[2][2] = {{1 - d / 2, pr.front}, {1 - (1 + d) / 2, pr.back}};
        for (const auto& cote : cotes) {
          const double y = c * cote[1];
          marque(cote[0], y, enPourcent ? pourcent2(cote[1] * c, Lc) : longueur(cote[1] * c * Lc), c, false, false);
          marque(cote[0], y, pourcent1(cote[1]), c, true, false);
        }
      } else {
        // The replacement serves the shares and title placement alone; the maximum is still
        // printed from c.
        const double cc = c == 0 ? kCambrureMin : c;
        const std::string aPos = pourcent1(d);
        std::string texteMax;
        if (enPourcent)
          texteMax = std::fabs(Lc) <= kCordeNulle ? "" : "Max " + FormatFixed(c * 100, 2) + "% at " + aPos;
        else
          texteMax = "Max " + longueur(c * Lc) + " at " + aPos;
        // Placed on the chord at y = 0, which puts the text on the side away from the curve: below
        // for a positive camber, above for a negative one.
        marque(1 - d, 0, texteMax, cc, false, true);
        static const std::vector<double> kQuarts = {0.25, 0.5, 0.75}, kDeciles = {0.1, 0.2, 0.4, 0.6, 0.8, 0.9};
        // Any mode other than the maximum and the quarters uses the tenths.
        for (double p : RadioOneBroadseamMidQuarter->isChecked() ? kQuarts : kDeciles) {
          // With a chord that counts as zero the mark stays at its nominal position with no
          // height, which avoids the division below.
          double x = p, y = 0;
          if (std::fabs(Lc) > kCordeNulle) {
            // The spline returns a point in lengths, so dividing by Lc brings it to the unit
            // chord.
            const t_vect2 q = sp.SplinePoint_a(float(p));
            x = q[0] / Lc;
            y = q[1] / Lc;
          }
          // The view runs from right to left, so the abscissa is mirrored, and a reversed seam is
          // mirrored back. A point at 0.25 is drawn at 0.75, or at 0.25 when reversed.
          x = 1 - x;
          if (inverse) x = 1 - x;
          marque(x, y, enPourcent ? pourcent2(y, Lc) : longueur(y * Lc), cc, false, false);
          marque(x, y, pourcent1(y / cc), cc, true, false);
        }
      }
      for (const auto& [x, texte] : {std::pair<float, const char*>{0.0f, "Leech"}, {1.0f, "Luff"}}) {
        t_GraphicElement e = elementTitre({x, 0}, texte);
        e.CouleurCourbe = kGrisP;
        e.DessinerCentre = false;
        // Given the camber, the end labels go to the side away from the curve, as the position
        // text does.
        PlacerTitrePince(0, c, false, true, e);
        elements.ajouter(e);
      }
      label += longueur(Lc);
      // Edge lengths of the neighbouring panels are shown for the real layout alone. A missing
      // spline on either side is shown as length 0.
      if (!virtuel) {
        const auto& avant = f_listePincesAvantReellesPourToutesVoiles[size_t(iv)];
        const auto& apres = f_listePincesApresReellesPourToutesVoiles[size_t(iv)];
        const t_Spline* a = k < avant.size() ? avant[k] : nullptr;
        const t_Spline* b = k < apres.size() ? apres[k] : nullptr;
        label += "\r\n Adjacent panels edge lengths [Lower, Upper]: " + longueur(a ? a->Lc() : 0) + ", " +
                 longueur(b ? b->Lc() : 0);
      }
    }
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
  }
  // Reached after a failure as well, so the label shows whatever was built before it.
  LabelSeamLength->setText(QString::fromStdString(label));
  ed.Retracer(true);
}

// ---- Vertical representation ----------------------------------------------------------------

void TFormVoileAPlat::LisserValeursVerticales(const t_liste_vect2& p_valeurs, t_liste_vect2& pv_resultat) {
  // Each value is a pair: broadseam in x, height in y. The result is emptied before the values are
  // read, so the two arguments must be different lists.
  pv_resultat.vider();
  t_polygone_2d copie;
  copie.transfererFrom(p_valeurs);
  if (copie.Count() > kNbMaxValeursLissage) {
    // The fit solves a dense system (cubic in its points): beyond the drawn resolution it
    // runs through values taken evenly along the seams, the lowest and highest kept.
    const int32_t n = copie.Count();
    copie.vider();
    // Spreads the picks evenly and hits both ends: with 81 values the step is 80 / 40, which takes
    // 0, 2, 4 up to 80. The product is formed in 64 bits so that a long list cannot overflow it.
    for (int32_t k = 0; k < kNbMaxValeursLissage; ++k)
      copie.ajouter(p_valeurs.get_element(int32_t(int64_t(k) * (n - 1) / (kNbMaxValeursLissage - 1))));
  }
  double a = 0;
  for (int32_t i = 0; i < copie.Count(); ++i) a = std::max(a, double(std::fabs(copie.get_element(i)[0])));
  // Scales down but never up: a largest value of 0.5 gives f = 0.5, while 0.02 keeps f = 1.
  // Heights are left alone.
  const double f = a > kAmplitudeMinLissage ? std::min(kAmplitudeLissage / a, 1.0) : 1.0;
  copie.EditValues([f](std::vector<t_vect2>& pts) {
    for (t_vect2& p : pts) p[0] = float(p[0] * f);
  });
  T_Spolaire spline;
  if (copie.Count() >= 2) spline.RemplirAvec(copie);
  // The count is tested first, so the spline is asked for its state only after it has been filled.
  if (copie.Count() < 2 || !spline.EstOk()) {
    // Too few values for a curve: they are shown as they are.
    pv_resultat.transfererFrom(p_valeurs);
    return;
  }
  // The parameter covers 0 to 1 with both ends included, and dividing by f restores the real
  // values.
  for (int32_t k = 0; k < kNbPointsVerticale; ++k) {
    const t_vect2 p = spline.SplinePoint_a(float(k) / (kNbPointsVerticale - 1));
    pv_resultat.ajouter({float(p[0] / f), p[1]});
  }
}

bool TFormVoileAPlat::ValeursVerticalesVirtuelles(t_VoileSk& p_voile, t_liste_vect2& pv_pourcent,
                                                  t_liste_vect2& pv_longueur) {
  // Returns false only without a zone; a zone without usable darts gives true and empty lists.
  // Both lists receive one point per kept seam, so equal indices mean the same seam, which the
  // drawing of the bars relies on.
  t_arbre_zones* Z = zonePince(p_voile, /*p_virtuel=*/true);
  if (!Z) return false;
  const int32_t n = zone_requetes::NbCoutures(*Z);
  for (int32_t i = 0; i < n; ++i) {
    t_Spline* sp = zone_panneaux::get_SplinePince(*Z, i);
    if (!sp) continue;
    float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
    t_profilsPinces::SortirValeur(*sp, front, d, c, back, entree, sortie, c50, 0);
    if (!std::isfinite(c)) continue;
    // Heights are nominal and evenly spaced, not measured: three seams get 0.25, 0.5 and 0.75.
    // Skipped seams still count in n, so the others keep their place.
    const float h = float(i + 1) / float(n + 1);
    pv_pourcent.ajouter({c, h});
    pv_longueur.ajouter({c * sp->Lc(), h});
  }
  return true;
}

bool TFormVoileAPlat::ValeursVerticalesReelles(t_VoileSk& p_voile, int32_t p_indiceVoile, t_liste_vect2& pv_pourcent,
                                               t_liste_vect2& pv_longueur) {
  if (p_indiceVoile < 0 || size_t(p_indiceVoile) >= f_listeCouturesReellesPourToutesVoiles.size()) return false;
  const auto& coutures = f_listeCouturesReellesPourToutesVoiles[size_t(p_indiceVoile)];
  const auto& splines = f_listePincesReellesPourToutesVoiles[size_t(p_indiceVoile)];
  // In the real layout the heights are computed from the seams. The result is indexed by seam
  // position, so it must cover the whole list.
  const std::vector<double> h = CalculerHauteursCoutures(&p_voile, coutures, int32_t(coutures.size()));
  std::vector<size_t> ordre(coutures.size());
  std::iota(ordre.begin(), ordre.end(), size_t(0));
  // The curve is fitted through the points in the order given, so they must climb the sail.
  // Indices are sorted instead of the seams, which keeps each height paired with its dart; seams
  // at equal height keep their list order.
  std::stable_sort(ordre.begin(), ordre.end(), [&h](size_t a, size_t b) { return h[a] < h[b]; });
  for (size_t k : ordre) {
    t_Spline* sp = k < splines.size() ? splines[k] : nullptr;
    if (!sp) continue;
    float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
    t_profilsPinces::SortirValeur(*sp, front, d, c, back, entree, sortie, c50, 0);
    if (!std::isfinite(c)) continue;
    // Same pairing as in the virtual case: both lists grow together, one with fractions and one
    // with metres.
    pv_pourcent.ajouter({c, float(h[k])});
    pv_longueur.ajouter({c * sp->Lc(), float(h[k])});
  }
  return true;
}

void TFormVoileAPlat::DessinerValeursVerticalesAutreVoile(t_VoileSk& p_voile, const t_liste_vect2& p_pourcent,
                                                          const t_liste_vect2& p_longueur) {
  auto courbe = std::make_unique<t_polygone_2d>();
  // Another sail contributes just its smoothed curve, without bars or titles, in the unit
  // currently chosen.
  LisserValeursVerticales(TBXRadioButtonPercentage->isChecked() ? p_pourcent : p_longueur, *courbe);
  t_GraphicElement e = GraphicElementParDefaut;
  e.ListePoints = courbe.get();
  f_liste_polyTempVerticale->Ajouter(std::move(courbe));
  if (CheckBoxUseSkeletonColor->isChecked()) {
    e.CouleurCourbe = couleurVoile(p_voile);
    e.TransparenceContour = 255;
  } else {
    e.CouleurCourbe = kNoirP;
    // Without skeleton colours the sails would all be black, so the others are made partly
    // transparent next to the current one.
    e.TransparenceContour = 125;
  }
  e.DessinerPointControle = false;
  e.EditerSeulementLimites = false;
  e.UtilisePourCadrage = true;
  GraphicEditorVerticalValues->ListeElements().ajouter(e);
}

void TFormVoileAPlat::DessinerValeursVerticales(const t_liste_vect2& p_pourcent, const t_liste_vect2& p_longueur) {
  t_liste_GraphicElement& elements = GraphicEditorVerticalValues->ListeElements();
  const bool enPourcent = TBXRadioButtonPercentage->isChecked();
  // The chosen unit sets the geometry of curve and bars; the titles can still show both units.
  const t_liste_vect2& V = enPourcent ? p_pourcent : p_longueur;
  auto garder = [this](std::unique_ptr<t_polygone_2d> p) {
    t_polygone_2d* brut = p.get();
    f_liste_polyTempVerticale->Ajouter(std::move(p));
    return brut;
  };
  auto axe = std::make_unique<t_polygone_2d>();
  // The axis spans the full height from 0 to 1 and counts for the framing, so the view keeps its
  // height even with few seams.
  axe->ajouter({0, 0});
  axe->ajouter({0, 1});
  t_GraphicElement a = GraphicElementParDefaut;
  a.ListePoints = garder(std::move(axe));
  a.CouleurCourbe = a.CouleurDebut = a.CouleurFin = kNoirP;
  a.TailleCourbe = 0.5f;
  a.TaillePoint = 0.8f;
  a.DessinerPointControle = true;
  a.UtilisePourCadrage = true;
  elements.ajouter(a);

  auto lisse = std::make_unique<t_polygone_2d>();
  LisserValeursVerticales(V, *lisse);
  t_GraphicElement l = GraphicElementParDefaut;
  l.ListePoints = garder(std::move(lisse));
  l.CouleurCourbe = kNoirP;
  // The skeleton's colour is used when several sails can be shown together; a single sail stays
  // black.
  const bool plusieurs = TBXCheckBoxDisplayAllVizad->isChecked() && f_listeVoileSk && f_listeVoileSk->Count() > 1;
  if (plusieurs && CheckBoxUseSkeletonColor->isChecked() && f_voileSk) {
    l.CouleurCourbe = couleurVoile(*f_voileSk);
    l.TailleCourbe = 1.5f;
  }
  l.DessinerPointControle = false;
  l.EditerSeulementLimites = false;
  l.UtilisePourCadrage = true;
  elements.ajouter(l);

  // Starting from 0 keeps the axis inside the range. For values 0.01, 0.02 and 0.03, m is 0.015,
  // so the first title is left-aligned beside its bar and the other two are right-aligned above
  // theirs.
  double vmin = 0, vmax = 0;
  for (int32_t i = 0; i < V.Count(); ++i) {
    vmin = std::min(vmin, double(V.get_element(i)[0]));
    vmax = std::max(vmax, double(V.get_element(i)[0]));
  }
  const double m = (vmin + vmax) / 2;
  const bool toutesUnites = CheckBoxDisplayValuesInAllUnits->isChecked();
  const t_unites u;
  // The lists are read in step, so the shorter one sets the limit.
  const int32_t n = std::min(p_pourcent.Count(), p_longueur.Count());
  for (int32_t i = 0; i < n; ++i) {
    const t_vect2 pc = p_pourcent.get_element(i), lg = p_longueur.get_element(i);
    const t_vect2 v = enPourcent ? pc : lg;
    auto barre = std::make_unique<t_polygone_2d>();
    barre->ajouter({0, v[1]});
    barre->ajouter(v);
    t_GraphicElement b = GraphicElementParDefaut;
    b.ListePoints = garder(std::move(barre));
    // Negative broadseams lie left of the axis in blue, the others in red.
    b.CouleurCourbe = v[0] < 0 ? kBleuP : kRougeP;
    b.DessinerPointControle = false;
    b.EditerSeulementLimites = false;
    b.UtilisePourCadrage = true;
    const std::string tp = FormatFixed(double(pc[0]) * 100, 2) + "%";
    const std::string tl = u.longueur(lg[0]) + u.symbole;
    b.Titre = toutesUnites ? tp + "\r\n" + tl : (enPourcent ? tp : tl);
    b.PosTitre = v;
    b.DessinerCentre = false;
    if (v[0] > m) {
      b.CentrageTitreHoriz = CTH_Right;
      b.DecTitreHoriz = -4;
      b.CentrageTitreVerti = CTV_Top;
      b.DecTitreVerti = 2;
    } else {
      b.CentrageTitreHoriz = CTH_Left;
      b.DecTitreHoriz = 6;
      b.CentrageTitreVerti = CTV_Center;
      b.DecTitreVerti = 0;
    }
    b.TailleTitre = 8;
    b.CourbeAntialiase = false;
    b.DessinerTitre = true;
    elements.ajouter(b);
  }
}

void TFormVoileAPlat::DessinerVueVerticale() {
  PreparerCouturesReelles();
  TGraphicEditor32& ed = *GraphicEditorVerticalValues;
  ViderEditeur(ed, true);
  f_liste_polyTempVerticale->vider();
  const bool virtuel = LayoutVirtuel();
  // Catches failures per sail: one whose plans do not build returns false, its partial values are
  // dropped and the remaining sails are still drawn.
  auto valeurs = [&](t_VoileSk& v, int32_t indice, t_liste_vect2& pc, t_liste_vect2& lg) {
    try {
      return virtuel ? ValeursVerticalesVirtuelles(v, pc, lg) : ValeursVerticalesReelles(v, indice, pc, lg);
    } catch (const std::exception& e) {
      LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
      return false;
    }
  };
  if (f_listeVoileSk && TBXCheckBoxDisplayAllVizad->isChecked()) {
    for (int32_t i = 0; i < f_listeVoileSk->Count(); ++i) {
      t_VoileSk* autre = f_listeVoileSk->get_voileSk(i);
      // The current sail is left for last, with its bars and titles, and sails not marked for
      // drawing are skipped.
      if (!autre || autre == f_voileSk || !autre->f_aDessiner) continue;
      t_polygone_2d pc, lg;
      // The sail's position in the list doubles as its index in the per-sail seam lists.
      if (valeurs(*autre, i, pc, lg)) DessinerValeursVerticalesAutreVoile(*autre, pc, lg);
    }
  }
  const int32_t iv = IndiceVoileCourante();
  // The virtual layout reads the sail's own plan and needs no index; the real layout does.
  if (f_voileSk && (virtuel || iv >= 0)) {
    t_polygone_2d pc, lg;
    if (valeurs(*f_voileSk, iv, pc, lg)) DessinerValeursVerticales(pc, lg);
  }
  // Axes are switched off when no sail gave any element.
  ed.SetDessinerLesAxes(ed.ListeElements().Count() > 0);
  ed.Recadrer();
  ed.Retracer(true);
}

// ---- Flat view ------------------------------------------------------------------------------

void TFormVoileAPlat::DessinerVueAuSol() {
  // No temporary polygon list is needed in this view: the elements point at polygons owned by the
  // sail, which must stay alive while they are shown.
  PreparerCouturesReelles();
  TGraphicEditor32& ed = *GraphicEditorAPlat;
  ViderEditeur(ed, false);
  if (f_voileSk) {
    t_liste_GraphicElement& elements = ed.ListeElements();
    auto tous = [&elements](t_liste_polygone_2d* p_liste, TColor p_couleur) {
      // The null test sits in the loop condition, so a missing list draws nothing.
      for (int32_t i = 0; p_liste && i < p_liste->Count(); ++i) {
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = p_liste->get_element(i);
        e.CouleurCourbe = p_couleur;
        e.DessinerPointControle = false;
        elements.ajouter(e);
      }
    };
    // The last polygons again, thick, the last in the first colour.
    auto derniers = [&elements](t_liste_polygone_2d* p_liste, std::initializer_list<TColor> p_couleurs) {
      if (!p_liste) return;
      // Walks back from the end of the list: with five polygons and three colours, index 4 takes
      // the first colour, 3 the second and 2 the third. A shorter list stops early.
      int32_t i = p_liste->Count() - 1;
      for (TColor c : p_couleurs) {
        if (i < 0) break;
        t_GraphicElement e = GraphicElementParDefaut;
        e.ListePoints = p_liste->get_element(i--);
        e.CouleurCourbe = c;
        e.TailleCourbe = 2;
        e.DessinerPointControle = false;
        elements.ajouter(e);
      }
    };
    try {
      t_VoileSk& v = *f_voileSk;
      if (LayoutVirtuel()) {
        t_liste_polygone_2d* res = v.liste_polyResultBeforeHoriz();
        tous(res, kNoirP);
        tous(v.liste_couturesDevBeforeHoriz(), kVertP);
        // Added after the thin outlines so that the highlighted polygons come later in the element
        // list.
        derniers(res, {kRougeP, kVertP, kBleuP});
        // The second set of polygons is drawn on top of the first only when the skeleton is in
        // this profile mode, with two highlighted instead of three.
        if (v.skeleton() && v.skeleton()->Mode_Profil_Sur_Corne()) {
          t_liste_polygone_2d* vert = v.liste_polyResultBeforeVert();
          tous(vert, kNoirP);
          tous(v.liste_couturesDevBeforeVert(), kVertP);
          derniers(vert, {kRougeP, kBleuP});
        }
      } else {
        // The real layout shows its result polygons without separate seam lines.
        t_liste_polygone_2d* res = v.liste_polyResultBeforeHorizReel();
        tous(res, kNoirP);
        derniers(res, {kRougeP, kBleuP});
      }
    } catch (const std::exception& e) {
      LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
    }
  }
  ed.Retracer(true);
}
