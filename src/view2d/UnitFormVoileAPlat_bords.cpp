// The edge-curve views of the broadseaming window: the foot, head, leech, miter and luff
// before or after broadseaming, with their hollows, maximum, mid-chord depth and chord.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QWidget>

#include <cmath>
#include <exception>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "editor2d/Bitmap32.h"
#include "editor2d/profils_pinces.h"
#include "editor2d/window/graphic_editor32.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/couture_proprietes.h"
#include "view2d/UnitFormVoileAPlat.h"

namespace {

// TColor holds red in the lowest byte and blue in the highest, so 0x0000FF is red and 0xFF0000 is
// blue, the same packing couleurSquelette builds by hand.
constexpr TColor kRouge = 0x0000FF, kBleu = 0xFF0000, kGris = 0x808080, kNoir = 0x000000;
// Below this a chord or a reference counts as zero.
constexpr double kSeuilNul = 1e-8;
// A take-up above this shows the warning.
constexpr float kSeuilReprise = 1e-6f;
// The chord line and its markers run this share of the chord past the ends.
constexpr float kProlongementCorde = 0.025f;

// Types 0, 2 and 4 are the luff, leech and miter, whose chords stand upright. They are given a
// quarter turn before being measured, so that one profile routine serves them as well as the head
// and foot.
bool typeTourne(int32_t p_type) { return p_type == 0 || p_type == 2 || p_type == 4; }

// The chord is the straight distance from the first point to the last, whatever the curve does
// between. A polygon with fewer than two points gives 0, which callers must tell apart from a
// known chord.
double cordeBord(const t_liste_vect2& p_poly) {
  if (p_poly.Count() < 2) return 0;
  const t_vect2 a = p_poly.premier(), b = p_poly.dernier();
  return std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]);
}

// Falls back to black when the sail has no skeleton, so the pointer is tested before its colour is
// read.
TColor couleurSquelette(const t_VoileSk& p_voile) {
  if (!p_voile.skeleton()) return kNoir;
  const t_coulRGB& c = p_voile.skeleton()->couleur_Squelette();
  return TColor(c.R) | (TColor(c.G) << 8) | (TColor(c.B) << 16);
}

bool profilSurCorne(const t_VoileSk& p_voile) {
  return p_voile.skeleton() && p_voile.skeleton()->Mode_Profil_Sur_Corne();
}

bool symetrique(const t_VoileSk* p_voile) { return p_voile && p_voile->skeleton() && p_voile->skeleton()->Symetrique(); }

// The edge polygon and hollow list of a sail for a kind and a state; false when the
// table of the views shows nothing for it.
bool sourceBord(t_VoileSk& p_voile, int32_t p_type, bool p_avant, bool p_virtuel, t_polygone_2d*& pv_poly,
                t_liste_polygone_2d*& pv_creux) {
  // Both outputs are reset first, so a false return, or the miter after broadseaming, leaves null
  // pointers rather than those of an earlier call.
  pv_poly = nullptr;
  pv_creux = nullptr;
  switch (p_type) {
    case TFormVoileAPlat::BordGuindant:
      if (!p_avant) {
        pv_creux = p_voile.listePolyCreuxGuindantAfter();
        pv_poly = p_voile.GuindantAfterBroadseaming();
      } else if (p_virtuel) {
        // Before broadseaming, the virtual layout and the real one keep separate polygons and
        // hollow lists. The pair must come from the same layout, since the hollows are drawn and
        // measured against that edge.
        pv_creux = p_voile.listePolyCreuxGuindantBefore();
        pv_poly = p_voile.guindantBeforeBroadSeaming();
      } else {
        pv_creux = p_voile.listePolyCreuxGuindantBeforeReel();
        pv_poly = p_voile.guindantBeforeBroadSeamingReel();
      }
      return true;
    case TFormVoileAPlat::BordChute:
      if (!p_avant) {
        pv_creux = p_voile.listePolyCreuxChuteAfter();
        pv_poly = p_voile.ChuteAfterBroadseaming();
      } else if (p_virtuel) {
        pv_creux = p_voile.listePolyCreuxChuteBefore();
        pv_poly = p_voile.chuteBeforeBroadseaming();
      } else {
        pv_creux = p_voile.listePolyCreuxChuteBeforeReel();
        pv_poly = p_voile.chuteBeforeBroadseamingReel();
      }
      return true;
    case TFormVoileAPlat::BordTetiere:
      if (!p_avant) {
        pv_creux = p_voile.listePolyCreuxTetiereAfter();
        pv_poly = p_voile.TetiereAfterBroadseaming();
        return true;
      }
      // The head has a shape before broadseaming only in the virtual layout and with the
      // profile-on-gaff mode on. The foot follows the same condition, and dessinerBord repeats it
      // to leave early.
      if (p_virtuel && profilSurCorne(p_voile)) {
        pv_creux = p_voile.listePolyCreuxTetiereBefore();
        pv_poly = p_voile.TetiereBeforeBroadSeaming();
        return true;
      }
      return false;
    case TFormVoileAPlat::BordBordure:
      if (!p_avant) {
        pv_creux = p_voile.listePolyCreuxBordureAfter();
        pv_poly = p_voile.BordureAfterBroadseaming();
        return true;
      }
      if (p_virtuel && profilSurCorne(p_voile)) {
        pv_creux = p_voile.listePolyCreuxBordureBefore();
        pv_poly = p_voile.BordureBeforeBroadSeaming();
        return true;
      }
      return false;
    case TFormVoileAPlat::BordMiter:
      if (p_avant && p_virtuel) {
        pv_creux = p_voile.listePolyCreuxMiterBefore();
        pv_poly = p_voile.miterBeforeBroadseaming();
        return true;
      }
      return !p_avant;  // after broadseaming the miter is an empty polygon
    default:
      return false;
  }
}

// Zero counts as positive, so the result can be used as a factor without ever wiping out a length.
double signe(double p_valeur) { return p_valeur < 0 ? -1.0 : 1.0; }

}  // namespace

void TFormVoileAPlat::ViderEditeur(TGraphicEditor32& p_editeur, bool) {
  // Every point list the window makes is kept in its temporary polygon lists, so the
  // editor's records are only forgotten, whatever their tag.
  p_editeur.ListeElements().vider();
}

// Chooses the three column titles from the state, the layout and the symmetry of the sail. The
// half or entire mention appears only for a symmetric sail in the virtual layout before
// broadseaming; there, a sail using the half spinnaker for its leech gets "Leech (half/folded
// sail)".
void TFormVoileAPlat::TextesColonnes(std::string& pv_chute, std::string& pv_miter, std::string& pv_guindant) const {
  const bool sym = symetrique(f_voileSk);
  const bool demi = f_voileSk && f_voileSk->utiliseDemiSpiPourCalculChute();
  if (!EtatAvant()) {
    pv_chute = "Leech";
    pv_miter = "Miter curve";
    pv_guindant = sym ? "Miter curve" : "Luff";
  } else if (LayoutVirtuel()) {
    const std::string moitie = demi ? " (half/folded sail)" : " (entire sail)";
    pv_chute = sym ? "Leech" + moitie : "Leech";
    pv_miter = sym ? "2D miter curve" : "2D miter curve (Average)";
    pv_guindant = sym ? "Luff" + moitie : "Luff";
  } else {
    pv_chute = "Leech (real)";
    pv_miter = "Miter curve (Not available)";
    pv_guindant = "Luff (real)";
  }
}

// Rebuilds all five views: the editors are emptied, each edge fills its own editor through
// dessinerBord, then the editors are redrawn. With no sail the views are still emptied and
// redrawn, so nothing of a former sail stays on screen.
void TFormVoileAPlat::DessinerBords() {
  PreparerCouturesReelles();
  PanelLeechLuff2Resize();
  TGraphicEditor32* editeurs[] = {GraphicEditorLuff, GraphicEditorMiter, GraphicEditorLeech, GraphicEditorFoot,
                                  GraphicEditorHead};
  // The editors must forget their elements before f_liste_polyTempContour is emptied below,
  // because those elements hold bare pointers to polygons kept in that list.
  for (TGraphicEditor32* e : editeurs) ViderEditeur(*e, false);
  LabelLeech->clear();
  LabelMiter->clear();
  LabelLuff->clear();
  if (f_voileSk) {
    f_liste_polyTempContour->vider();
    std::string chute, miter, guindant;
    TextesColonnes(chute, miter, guindant);
    // The try block sits inside the loop, so an edge that throws is logged and the remaining edges
    // are still drawn.
    for (int32_t type : {BordBordure, BordTetiere, BordChute, BordMiter, BordGuindant}) {
      try {
        dessinerBord(type);
      } catch (const std::exception& e) {
        // A sail whose flat plans fail leaves its view empty.
        LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
      }
    }
    LabelLeech->setText(QString::fromStdString(chute));
    LabelMiter->setText(QString::fromStdString(miter));
    LabelLuff->setText(QString::fromStdString(guindant));
  }
  for (TGraphicEditor32* e : editeurs) {
    e->SetCadrageHistorique(false);
    e->Retracer(true);
  }

  // The seams' take-ups are left out of the after-broadseaming edges.
  bool avertir = false;
  if (!EtatAvant() && !LayoutVirtuel() && f_voileSk) {
    try {
      t_plan_de_coupe* plan = f_voileSk->planDePinceBeforeBroadseamingReel();
      if (plan && plan->arbre_zones()) {
        std::vector<t_couture*> coutures;
        // Both calls fill the same vector. A seam found twice does no harm, as the loop below only
        // raises a flag.
        zone_requetes::RemplirListFinalSeams(*plan->arbre_zones(), coutures);
        zone_requetes::RemplirListZoneSeams(*plan->arbre_zones(), coutures);
        for (const t_couture* c : coutures) {
          const t_PanelTakeUpParams* p = c ? c->f_PanelTakeUpParams.get() : nullptr;
          // One end above the threshold is enough. The test is on the signed value, so a negative
          // take-up does not raise the warning.
          if (p && (p->f_takeUpValueStartPt > kSeuilReprise || p->f_takeUpValueEndPt > kSeuilReprise)) avertir = true;
        }
      }
    } catch (const std::exception& e) {
      LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
    }
  }
  // Set on each pass, whatever the state, so a warning shown for the real layout disappears when
  // the user moves to another one.
  ImageWarningAfterBroadseaming->setVisible(avertir);
}

// Fetches one edge and hands it to DessinerCourbeBord with its editor and reference direction. It
// dereferences f_voileSk without a test, so the caller must have checked it.
void TFormVoileAPlat::dessinerBord(int32_t p_type) {
  const bool avant = EtatAvant(), virtuel = LayoutVirtuel();
  t_polygone_2d* poly = nullptr;
  t_liste_polygone_2d* creux = nullptr;
  if ((p_type == BordBordure || p_type == BordTetiere) && avant && !(virtuel && profilSurCorne(*f_voileSk))) return;
  // The return value can be ignored here: when there is nothing to show both pointers are null,
  // and DessinerCourbeBord accepts either of them as null.
  sourceBord(*f_voileSk, p_type, avant, virtuel, poly, creux);
  // An edge of fewer than two points has no chord, so it is treated as missing. The longest hollow
  // then takes over as the reference.
  if (poly && poly->Count() < 2) poly = nullptr;
  struct t_vue {
    TGraphicEditor32* editeur;
    t_vect2 ref;
  };
  // Indexed by p_type, so the rows must stay in the order of the edge constants. The vector gives
  // the direction counted as positive: a hollow pointing towards +x is positive on the luff and
  // negative on the leech.
  const t_vue vues[] = {{GraphicEditorLuff, {1, 0}},
                        {GraphicEditorHead, {0, 1}},
                        {GraphicEditorLeech, {-1, 0}},
                        {GraphicEditorFoot, {0, -1}},
                        {GraphicEditorMiter, {1, 0}}};
  const t_vue& v = vues[p_type];
  DessinerCourbeBord(*v.editeur, creux, poly, v.ref, p_type);
}

// Works on a copy, so the edge is left untouched. For the upright types the result stays in the
// turned frame, and the caller must turn it back before drawing. After broadseaming the points are
// returned as they are and p_nbPoints plays no part; before it, a curve is computed through them.
void TFormVoileAPlat::CalculerCourbeBordLissee(const t_polygone_2d& p_poly, const t_liste_polygone_2d* p_listeCreux,
                                               int32_t p_type, int32_t p_nbPoints, bool p_virtuel, bool p_avant,
                                               t_polygone_2d& p_resultat) {
  const bool tourne = typeTourne(p_type);
  auto copie = t_liste_vect2::copie<t_polygone_2d>(p_poly);
  if (tourne) copie->Rotate90(/*p_sensTrigo=*/true);
  if (p_avant && !p_virtuel && copie->Count() >= 2) {
    // The real layout: the ends and the hollow points at each seam.
    const t_vect2 debut = copie->premier(), fin = copie->dernier();
    copie->vider();
    copie->ajouter(debut);
    copie->ajouter(fin);
    // The hollow points are in the edge's own frame, so the two ends are turned back before the
    // points are inserted, and the whole is turned again afterwards. Mixing the frames would put
    // the seam points far off the curve.
    if (tourne) copie->Rotate90(false);
    if (p_listeCreux)
      for (int32_t i = 0; i < p_listeCreux->Count(); ++i) {
        const t_polygone_2d* s = p_listeCreux->get_element(i);
        // Inserting just ahead of the last point keeps the end of the edge last: with two hollows
        // the order is start, first, second, end. The hollows must therefore be listed from the
        // start of the edge to its end. Their last point is the one lying on the curve.
        if (s && s->Count() > 0) copie->inserer(s->dernier(), copie->Count() - 1);
      }
    if (tourne) copie->Rotate90(true);
  }
  p_resultat.vider();
  if (!p_avant) {
    p_resultat.transfererFrom(*copie);
    return;
  }
  t_profilsPinces::FillPolyCourbeSpolaire(*copie, p_nbPoints, p_resultat);
}

// Fills one editor: other sails, the edge, the Max curve, the hollows, the Mid marker, the titles
// and the chord line. Without an edge the profile values are skipped and the longest hollow serves
// as reference; without hollows only curves, chord length and chord line remain. The editor keeps
// p_poly and the hollows by pointer, so they must outlive the drawing.
void TFormVoileAPlat::DessinerCourbeBord(TGraphicEditor32& p_editeur, t_liste_polygone_2d* p_listeCreux,
                                         t_polygone_2d* p_poly, const t_vect2& p_ref, int32_t p_type) {
  const bool avant = EtatAvant(), virtuel = LayoutVirtuel();
  const bool reelAvant = avant && !virtuel;
  const bool tourne = typeTourne(p_type);
  const bool couleurSq = CheckBoxUseSkeletonColor->isChecked();
  const bool toutesUnites = CheckBoxDisplayValuesInAllUnits->isChecked();
  const bool enPourcent = TBXRadioButtonPercentage->isChecked();
  // With the second entry chosen, hollow percentages refer to the depth at mid-chord instead of
  // the maximum, and the Mid element is shown.
  const bool valeurA50 = ComboBoxIntermediateValuesPercentCalculationMethod->currentIndex() == 1;
  const bool plusieurs = TBXCheckBoxDisplayAllVizad->isChecked() && f_listeVoileSk && f_listeVoileSk->Count() > 1;
  // Without display units, small lengths fall back to millimetres with one digit. The lengths
  // themselves are in metres.
  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite unite = unites ? unites->Small : TU_MM;
  const int32_t chiffres = unites ? unites->DigitsSmall : 1;
  const std::string symbole = SymboleUnite(unite, TM_LONGUEUR, true, false);
  auto longueur = [&](double p_valeur) {
    return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, p_valeur, chiffres, /*p_echelleLongue=*/false);
  };
  // Elements store bare pointers, so ownership goes to f_liste_polyTempContour, which keeps the
  // polygon alive until DessinerBords next empties it.
  auto garder = [this](std::unique_ptr<t_polygone_2d> p) {
    t_polygone_2d* brut = p.get();
    f_liste_polyTempContour->Ajouter(std::move(p));
    return brut;
  };
  t_liste_GraphicElement& elements = p_editeur.ListeElements();

  // wConnu is kept apart from w because an edge may truly have a zero chord. When the edge is
  // missing, the first other sail with two points or more supplies w.
  double w = p_poly ? cordeBord(*p_poly) : 0;
  bool wConnu = p_poly != nullptr;

  // The other vizad at the same chord length.
  if (plusieurs) {
    for (int32_t i = 0; i < f_listeVoileSk->Count(); ++i) {
      t_VoileSk* autre = f_listeVoileSk->get_voileSk(i);
      if (!autre || autre == f_voileSk || !autre->f_aDessiner) continue;
      t_polygone_2d* source = nullptr;
      t_liste_polygone_2d* creuxAutre = nullptr;
      try {
        if (!sourceBord(*autre, p_type, avant, virtuel, source, creuxAutre)) continue;
      } catch (const std::exception& e) {
        LogToAttachedAppenders(WARN_LEVEL, "FormVoileAPlat", e.what());
        continue;
      }
      auto copie = source ? t_liste_vect2::copie<t_polygone_2d>(*source) : std::make_unique<t_polygone_2d>();
      const double corde = cordeBord(*copie);
      if (!wConnu && copie->Count() >= 2) {
        w = corde;
        wConnu = true;
      }
      if (corde > kSeuilNul) {
        // Both coordinates are scaled about the origin, which keeps the depth in proportion to the
        // chord. With w = 6 and a chord of 4 the factor is 1.5, and a point (0.2, 4) becomes (0.3,
        // 6).
        const float f = float(w / corde);
        copie->EditValues([f](std::vector<t_vect2>& pts) {
          for (t_vect2& p : pts) p = {p[0] * f, p[1] * f};
        });
      }
      t_GraphicElement e = GraphicElementParDefaut;
      e.ListePoints = garder(std::move(copie));
      e.DessinerPointControle = false;
      if (couleurSq) {
        e.CouleurCourbe = couleurSquelette(*autre);
      } else {
        e.CouleurCourbe = reelAvant ? kGris : kNoir;
        e.TailleCourbe = 0.5f;
        e.TransparenceContour = 125;
      }
      elements.ajouter(e);
    }
  }

  // The edge itself.
  if (p_poly) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = p_poly;
    e.DessinerPointControle = false;
    // The thicker skeleton-coloured line singles out the current sail when several are drawn in
    // colour.
    if (plusieurs && couleurSq) {
      e.CouleurCourbe = couleurSquelette(*f_voileSk);
      e.TailleCourbe = 1.3f;
    } else {
      e.CouleurCourbe = reelAvant ? kGris : kNoir;
    }
    // Comes after the colour choice on purpose: in the real layout before broadseaming it replaces
    // even the 1.3 width, and the Max curve takes the thick line instead.
    if (reelAvant) e.TailleCourbe = 0.5f;
    elements.ajouter(e);
  }

  // Profile values, the Max and Mid elements.
  t_GraphicElement eMax = GraphicElementParDefaut, eMid = GraphicElementParDefaut;
  eMax.Titre.clear();
  eMid.Titre.clear();
  bool ajouterMax = false, ajouterMid = false;
  int32_t indiceMilieu = -1;
  double reference = 0, maxVal = 0, M0 = 0;
  std::string texteMax, texteMax2, textePosition, texteMid;
  const bool avecCreux = p_listeCreux != nullptr;
  if (avecCreux && p_poly) {
    const t_vect2 corde = {p_poly->dernier()[0] - p_poly->premier()[0], p_poly->dernier()[1] - p_poly->premier()[1]};
    // K takes the sign of the reference direction against the chord turned a quarter turn. For an
    // upright chord (0, 5) the luff gives -5, so K = -1, while the leech gives +5, so K = 1. K
    // applies to the displayed values; positions on the drawing use M0 and Mid0 without it.
    const double K = signe(double(p_ref[0]) * -corde[1] + double(p_ref[1]) * corde[0]);
    auto C = t_liste_vect2::copie<t_polygone_2d>(*p_poly);
    if (tourne) C->Rotate90(true);
    auto S = std::make_unique<t_polygone_2d>();
    CalculerCourbeBordLissee(*p_poly, p_listeCreux, p_type, kNbPointsCourbeLissee, virtuel, avant, *S);
    const bool montrerLisse = virtuel ? CheckBoxShowSmoothVirtual->isChecked() : CheckBoxShowSmoothReal->isChecked();
    const bool calculLisse = virtuel ? CheckBoxSmoothCalcVirtual->isChecked() : CheckBoxSmoothCalcReal->isChecked();
    // The curve shown and the curve measured follow separate check boxes. The Max marker can thus
    // lie slightly off the drawn line when one is smoothed and the other is not.
    auto D = t_liste_vect2::copie<t_polygone_2d>(montrerLisse ? *S : *C);
    float front = 0, d = 0, c = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
    (calculLisse ? *S : *C).SortirValeurPrecise(front, d, c, back, entree, sortie, c50, 0);
    // The profile routine returns fractions of the chord, so each is multiplied by w. With w = 6,
    // c = 0.05 and d = 0.4, the depth is 0.3 m and its position 2.4 m along the chord, shown as
    // 40.0%.
    M0 = double(c) * w;
    const double Mid0 = double(c50) * w;
    maxVal = M0 * K;
    const double mid = Mid0 * K;
    const double Dpos = double(d) * w;
    // Tested before each division by w, so an edge whose ends meet shows 0% rather than an
    // infinite or undefined number.
    const bool cordeNulle = std::fabs(w) <= kSeuilNul;
    auto pourcent = [&](double p_v) {
      return cordeNulle ? std::string("0%")
                        : ReelToStrChiffres(2, false, 4, p_v * 100 / w, -1, -1, false, false) + "%";
    };
    const std::string pMax = pourcent(maxVal), lMax = longueur(maxVal) + symbole;
    texteMax = toutesUnites ? pMax + " / " + lMax : (enPourcent ? pMax : lMax);
    texteMax2 = toutesUnites ? pMax + "\r\n" + lMax : texteMax;
    textePosition = (cordeNulle ? std::string("0") : FormatFixed(Dpos * 100 / w, 1)) + "%";
    const std::string pMid = pourcent(mid), lMid = longueur(mid) + symbole;
    texteMid = toutesUnites ? pMid + "\r\n" + lMid : (enPourcent ? pMid : lMid);

    // Max element: the displayed curve back in the edge's frame.
    if (tourne) D->Rotate90(false);
    eMax.ListePoints = garder(std::move(D));
    eMax.UtilisePourCadrage = false;
    eMax.TailleCourbe = reelAvant && plusieurs ? 1.3f : 0.5f;
    if (plusieurs)
      eMax.CouleurCourbe = couleurSq ? couleurSquelette(*f_voileSk) : (reelAvant ? kGris : kNoir);
    else
      eMax.CouleurCourbe = reelAvant ? kNoir : kGris;
    eMax.DessinerDebut = eMax.DessinerFin = eMax.DessinerPointControleIntermediaire = false;
    eMax.DessinerCentre = true;
    eMax.TaillePoint = 2;
    eMax.CourbeAntialiase = false;
    eMax.TitreCouleurCourbe = false;
    eMax.CouleurTitre = kNoir;
    eMax.TailleTitre = 8;
    eMax.FillFondTitre = true;
    if (tourne) {
      // This is the turned point (-Dpos, -M0) brought back to the upright frame. With M0 = -0.3
      // and Dpos = 2.4 the marker lies at (0.3, 2.4), to the right of the chord, and the title
      // alignment follows that side.
      eMax.Centre = eMax.PosTitre = {float(-M0), float(Dpos)};
      if (-M0 > 0) {
        eMax.CentrageTitreHoriz = CTH_Right;
        eMax.DecTitreHoriz = -2;
      } else {
        eMax.CentrageTitreHoriz = CTH_Left;
        eMax.DecTitreHoriz = 4;
      }
      eMax.CentrageTitreVerti = CTV_Center;
      eMax.DecTitreVerti = 1;
      eMax.Titre = "Max";
      eMax.DessinerTitre = true;
    } else {
      eMax.Centre = eMax.PosTitre = {float(-Dpos), float(-M0)};
      eMax.CentrageTitreHoriz = CTH_Center;
      if (-M0 > 0) {
        eMax.CentrageTitreVerti = CTV_Top;
        eMax.DecTitreVerti = 5;
      } else {
        eMax.CentrageTitreVerti = CTV_Bottom;
        eMax.DecTitreVerti = -4;
      }
      eMax.Titre = "Max " + texteMax;
      // The title is hidden on the head and foot, where the "Max at" title gives the value. Its
      // text must still not be empty, because the element is added below only when it has one.
      eMax.DessinerTitre = false;
    }
    ajouterMax = true;

    // Mid element.
    eMid.UtilisePourCadrage = false;
    eMid.Titre = "Mid " + texteMid;
    eMid.DessinerDebut = eMid.DessinerFin = eMid.DessinerPointControleIntermediaire = false;
    eMid.DessinerTitre = eMid.DessinerCentre = true;
    eMid.TaillePoint = 2;
    eMid.CourbeAntialiase = false;
    eMid.TitreCouleurCourbe = false;
    eMid.CouleurTitre = kNoir;
    eMid.TailleTitre = 8;
    eMid.FillFondTitre = true;
    eMid.ListePoints = nullptr;
    if (tourne) {
      eMid.Centre = eMid.PosTitre = {float(-Mid0), float(w / 2)};
      eMid.CentrageTitreHoriz = -Mid0 > 0 ? CTH_Right : CTH_Left;
      eMid.DecTitreHoriz = -Mid0 > 0 ? -2 : 4;
      eMid.CentrageTitreVerti = CTV_Center;
      eMid.DecTitreVerti = 1;
    } else {
      eMid.Centre = eMid.PosTitre = {float(-w / 2), float(-Mid0)};
      eMid.CentrageTitreHoriz = CTH_Center;
      eMid.CentrageTitreVerti = -Mid0 > 0 ? CTV_Top : CTV_Bottom;
      eMid.DecTitreVerti = -Mid0 > 0 ? 5 : -4;
    }
    const int32_t n = p_listeCreux->Count();
    // An odd number of hollows has one in the middle: five give index 2. That hollow carries the
    // mid value, so the separate marker and title are turned off. In the real layout before
    // broadseaming the points sit at the seams, so the middle one need not fall at mid-chord.
    if (n % 2 == 1 && (!avant || virtuel)) {
      indiceMilieu = int32_t(std::lrint((n - 1) / 2.0));
      eMid.DessinerTitre = eMid.DessinerCentre = false;
    } else if (tourne) {
      // With no middle hollow, an upright edge gets a short line from the chord to the curve at
      // half its length.
      auto segment = std::make_unique<t_polygone_2d>();
      segment->ajouter({0, float(w / 2)});
      segment->ajouter({float(-Mid0), float(w / 2)});
      eMid.ListePoints = garder(std::move(segment));
      eMid.CouleurCourbe = kNoir;
    }
    ajouterMid = true;
    // The reference keeps its sign. Since the hollows are signed along the same direction, one
    // lying on the same side as the reference comes out as a positive percentage.
    reference = valeurA50 ? mid : maxVal;
  }

  // The longest hollow stands for the reference when the edge itself is missing.
  int32_t indicePlusLong = -1;
  // Gives the length of a hollow from its first to its last point, negative when it runs against
  // p_ref. On the luff, (0, 3) to (0.3, 3) gives 0.3 and (0, 3) to (-0.3, 3) gives -0.3.
  auto longueurSignee = [&](const t_polygone_2d& s) {
    if (s.Count() < 2) return 0.0;
    const t_vect2 a = s.premier(), b = s.dernier();
    const double sg = signe(double(p_ref[0]) * (b[0] - a[0]) + double(p_ref[1]) * (b[1] - a[1]));
    return std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]) * sg;
  };
  if (avecCreux && !p_poly) {
    // Starting below zero lets even a hollow of no length be chosen. Among equal lengths the first
    // one wins.
    double plusLong = -1;
    for (int32_t i = 0; i < p_listeCreux->Count(); ++i) {
      const t_polygone_2d* s = p_listeCreux->get_element(i);
      if (!s) continue;
      const double l = std::fabs(longueurSignee(*s));
      if (l > plusLong) {
        plusLong = l;
        indicePlusLong = i;
      }
    }
    if (indicePlusLong >= 0) reference = longueurSignee(*p_listeCreux->get_element(indicePlusLong));
  }

  // Max.
  if (ajouterMax && !eMax.Titre.empty()) elements.ajouter(eMax);

  // The hollows.
  if (avecCreux) {
    for (int32_t i = 0; i < p_listeCreux->Count(); ++i) {
      t_polygone_2d* s = p_listeCreux->get_element(i);
      // Short hollows are skipped without renumbering, so i still matches indicePlusLong and
      // indiceMilieu.
      if (!s || s->Count() < 2) continue;
      const double l = longueurSignee(*s);
      t_GraphicElement e = GraphicElementParDefaut;
      // The longest hollow is itself the reference, so its percentage is taken against the chord
      // and put in angle brackets to set it apart from the others.
      if (i == indicePlusLong) {
        const bool nulle = std::fabs(w) <= kSeuilNul;
        const std::string p = nulle ? "<0%>" : "<" + FormatFixed(reference * 100 / w, 2) + "%>";
        const std::string lg = "<" + longueur(reference) + " " + symbole + ">";
        e.Titre = toutesUnites ? p + "\r\n" + lg : (enPourcent ? p : lg);
        e.TitreCouleurCourbe = false;
        e.CouleurTitre = kNoir;
      } else if (i == indiceMilieu && valeurA50) {
        e.Titre = std::string("Mid:") + (tourne ? " " : "\r\n") + texteMid;
        e.TitreCouleurCourbe = false;
        e.CouleurTitre = kNoir;
      } else {
        // Other hollows are given as a share of the reference: 0.15 against 0.3 shows 50.0%. A
        // reference near zero shows 0% instead of dividing by it.
        const std::string p =
            std::fabs(reference) <= kSeuilNul ? std::string("0%") : FormatFixed(l * 100 / reference, 1) + "%";
        const std::string lg = longueur(l) + " " + symbole;
        e.Titre = toutesUnites ? p + "\r\n" + lg : (enPourcent ? p : lg);
      }
      e.ListePoints = s;
      e.UtilisePourCadrage = false;
      // Red marks a hollow along the reference direction; blue marks one against it or of no
      // length.
      e.CouleurCourbe = e.CouleurDebut = e.CouleurFin = l > 0 ? kRouge : kBleu;
      const t_vect2 a = s->premier(), b = s->dernier();
      e.PosTitre = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
      e.CentrageTitreHoriz = CTH_Center;
      e.CentrageTitreVerti = tourne ? CTV_Top : CTV_Center;
      e.DecTitreVerti = 2;
      e.TailleTitre = 8;
      e.CourbeAntialiase = false;
      e.DessinerTitre = true;
      e.FillFondTitre = true;
      elements.ajouter(e);
    }
  }

  // Mid.
  if (ajouterMid && valeurA50) elements.ajouter(eMid);

  // The "Max at" title: where the greatest depth lies, and its value.
  if (avecCreux && p_poly) {
    t_GraphicElement e = GraphicElementParDefaut;
    e.TitreCouleurCourbe = true;
    e.CouleurCourbe = kNoir;
    e.DessinerTitre = true;
    e.UtilisePourCadrage = false;
    e.TailleTitre = 8;
    e.AntiAliasingLevel = 0;
    e.ListePoints = nullptr;
    if (tourne) {
      e.Titre = "Max at " + textePosition + "\r\n" + texteMax;
      // Placed at the far end of the chord and half the depth across, while the chord length goes
      // at the near end, so the two titles stay apart.
      e.PosTitre = {float(-M0 / 2), float(w)};
      e.CentrageTitreHoriz = CTH_Center;
      e.CentrageTitreVerti = CTV_Center;
    } else if ((p_type == BordTetiere && signe(maxVal) > 0) || (p_type == BordBordure && signe(maxVal) < 0)) {
      // Both cases mean that the curve lies above its chord: the head counts upwards as positive
      // and the foot counts it as negative. The title is then aligned for that side, and the other
      // branch handles a curve below.
      e.Titre = "Max at " + textePosition + "\r\n" + texteMax2;
      e.PosTitre = {float(-w), float(-M0)};
      e.CentrageTitreHoriz = CTH_Left;
      e.DecTitreHoriz = -16;
      e.CentrageTitreVerti = CTV_Top;
      e.DecTitreVerti = -5;
    } else {
      e.Titre = "Max\r\nat " + textePosition + "\r\n" + texteMax;
      e.PosTitre = {float(-w), float(-M0)};
      e.CentrageTitreHoriz = CTH_Left;
      e.DecTitreHoriz = -16;
      e.CentrageTitreVerti = CTV_Bottom;
      e.DecTitreVerti = 5;
    }
    elements.ajouter(e);
  }

  // Chord length.
  if (wConnu) {
    const t_configRecord_Units* unites = DisplayUnits();
    const t_Unite uniteL = unites ? unites->Large : TU_M;
    const int32_t chiffresL = unites ? unites->DigitsLarge : 3;
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = nullptr;
    e.TitreCouleurCourbe = true;
    e.CouleurCourbe = kGris;
    e.DessinerTitre = true;
    e.UtilisePourCadrage = false;
    e.Titre = "Chord length:\r\n" + ValeurToStrUnite(TU_M, uniteL, TM_LONGUEUR, w, chiffresL, false) + " " +
              SymboleUnite(uniteL, TM_LONGUEUR, true, false);
    if (p_type == BordMiter && !symetrique(f_voileSk)) e.Titre += " (Avg.)";
    if (tourne) {
      e.PosTitre = {float(-M0 / 2), 0};
      e.CentrageTitreHoriz = CTH_Center;
      e.CentrageTitreVerti = CTV_Center;
    } else {
      e.PosTitre = {0, float(-M0 * 2 / 3)};
      e.CentrageTitreHoriz = CTH_Right;
      e.CentrageTitreVerti = CTV_Center;
    }
    elements.ajouter(e);
  }

  // The chord line and its end markers.
  if (p_poly) {
    const t_vect2 a = p_poly->premier(), b = p_poly->dernier();
    // The extension is a vector, so it follows the chord whatever its direction. A chord from (0,
    // 0) to (0, 6) gives (0, 0.15), and the line runs from -0.15 to 6.15.
    const t_vect2 ext = {(b[0] - a[0]) * kProlongementCorde, (b[1] - a[1]) * kProlongementCorde};
    auto ligne = std::make_unique<t_polygone_2d>();
    ligne->ajouter({a[0] - ext[0], a[1] - ext[1]});
    ligne->ajouter({b[0] + ext[0], b[1] + ext[1]});
    t_GraphicElement e = GraphicElementParDefaut;
    e.ListePoints = garder(std::move(ligne));
    e.DessinerPointControle = e.DessinerDebut = e.DessinerFin = false;
    e.DessinerCourbe = true;
    e.TailleCourbe = 1;
    e.CouleurCourbe = kGris;
    e.Tag1 = 1;
    e.UtilisePourCadrage = false;
    elements.ajouter(e);
    t_GraphicElement debut = GraphicElementParDefaut;
    debut.ListePoints = nullptr;
    // The element only borrows the bitmap, which the window owns. The cross sits on the first
    // point itself, not at the end of the extended line.
    debut.Bitmap32 = f_Bitmap32Croix.get();
    debut.Bitmap32Puce = true;
    debut.BitmapPosX = a[0];
    debut.BitmapPosY = a[1];
    debut.UtilisePourCadrage = false;
    elements.ajouter(debut);
    // Copying the first marker keeps its bitmap settings, so only the picture and the position
    // change.
    t_GraphicElement fin = debut;
    // The angle between the chord and the vertical (0, 1). An upward chord gives 0 and takes the
    // up arrow; a chord towards -x gives -90 degrees and takes the left arrow. A chord of no
    // length also gives 0.
    const double angle = std::atan2(double(ext[0]) * 1 - double(ext[1]) * 0, double(ext[0]) * 0 + double(ext[1]) * 1);
    fin.Bitmap32 = std::fabs(angle) <= M_PI / 4 ? f_Bitmap32FlecheHaut.get() : f_Bitmap32FlecheGauche.get();
    fin.BitmapPosX = b[0] + ext[0];
    fin.BitmapPosY = b[1] + ext[1];
    elements.ajouter(fin);
  }
}
