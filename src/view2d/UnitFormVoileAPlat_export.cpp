// The broadseaming window's outputs: the broadseam and edge values as CSV, the printed
// before/after page and the screenshots.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "platform/text_file.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "view2d/UnitFormVoileAPlat.h"
#include "view2d/dialogues_fichier.h"
#include "editor2d/Bitmap32.h"

namespace {

constexpr const char* kFiltreCsv = "CSV file (*.csv)|*.csv";
constexpr const char* kTitreExport = "Export broadseam values";
constexpr int32_t kTaillePoliceImpression = 12;
// The title line's height over the text height of "8".
constexpr double kInterligneTitre = 1.2;
constexpr int32_t kQualiteJpegCapture = 100;

// Takes metres and returns them in the display unit for small lengths. With no unit settings it
// falls back to millimetres and a digit setting of 1, so 0.0125 m is shown as 12.5 mm.
std::string texteLongueurExport(double p_valeur) {
  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite unite = unites ? unites->Small : TU_MM;
  const int32_t chiffres = unites ? unites->DigitsSmall : 1;
  return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, p_valeur, chiffres, /*p_echelleLongue=*/false);
}

// Expects a value already scaled to percent: the callers hold fractions and multiply by 100 first,
// so a position of 0.45 arrives here as 45.
std::string textePourcentExport(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

// Fields joined by "," as they are: an imperial length keeps its own quote mark
// (39.06"), as the readers of these files expect.
std::string joindre(const std::vector<std::string>& p_champs) {
  std::string ligne;
  for (size_t i = 0; i < p_champs.size(); ++i) {
    // The separator goes before each field except the first, so there is no trailing comma and an
    // empty list gives an empty line.
    if (i) ligne += ',';
    ligne += p_champs[i];
  }
  return ligne;
}

// Straight distance between the first and last points, whatever the curve does in between: ends at
// (0, 0) and (3, 4) give 5. Fewer than two points give 0.
double corde2d(const t_liste_vect2& p_poly) {
  if (p_poly.Count() < 2) return 0;
  const t_vect2 a = p_poly.premier(), b = p_poly.dernier();
  return std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]);
}

// Hides the controls that a capture leaves out and brings them, the panel captions and
// the tab back on every path.
class t_gardeCapture {
public:
  explicit t_gardeCapture(TFormVoileAPlat& p_fenetre) : f(p_fenetre) {
    // isHidden() reads the button's own hidden flag. isVisible() would also be false whenever the
    // window itself is not on screen, and the button would then stay hidden after an off-screen
    // capture.
    f_assemVisible = !f.BitBtnShowAssem->isHidden();
    f_tab = f.TabControlAfterBefore->currentIndex();
    f_captionLeechLuff = f.DockLeechLuff->windowTitle();
    f_captionBroadseams = f.DockBroadseams->windowTitle();
    f.TBXToolbarMoreDetails->hide();
    f.TBXToolbarApply->hide();
    f.TBXCheckBoxDisplayAllVizad->hide();
    f.BitBtnShowAssem->hide();
  }
  // Runs on every exit from the capture methods, early returns and exceptions included. It puts
  // back what the constructor saved before hiding anything.
  ~t_gardeCapture() {
    f.DockLeechLuff->setWindowTitle(f_captionLeechLuff);
    f.DockBroadseams->setWindowTitle(f_captionBroadseams);
    // A matching index is not enough after printing: the print path redraws the curves for both
    // tabs and ends on tab 0, so it sets f_redessinerTab to force a redraw even when the user was
    // on tab 0.
    if (f.TabControlAfterBefore->currentIndex() != f_tab || f_redessinerTab) {
      f.ChoisirOnglet(f_tab);
      // An exception that leaves a destructor ends the program, so a drawing failure is swallowed
      // here. The controls below are then still shown again.
      try {
        f.DessinerBords();
      } catch (...) {
      }
    }
    f.TBXToolbarMoreDetails->show();
    f.TBXToolbarApply->show();
    f.TBXCheckBoxDisplayAllVizad->show();
    f.BitBtnShowAssem->setVisible(f_assemVisible);
  }
  // A copy would restore the window a second time, so the guard cannot be copied.
  t_gardeCapture(const t_gardeCapture&) = delete;
  t_gardeCapture& operator=(const t_gardeCapture&) = delete;
  // Set by a caller that switches tabs and redraws the curves itself.
  bool f_redessinerTab = false;

private:
  // Held by reference, so the guard must not outlive the window; the capture methods keep it as a
  // local variable.
  TFormVoileAPlat& f;
  bool f_assemVisible;
  int f_tab;
  QString f_captionLeechLuff, f_captionBroadseams;
};

}  // namespace

// ---- Values ---------------------------------------------------------------------------------

std::vector<double> TFormVoileAPlat::ValeursExportCourbeBord(t_VoileSk& p_voile, int32_t p_type, bool p_avant,
                                                             bool p_virtuel, bool p_negatif) const {
  // Each branch calls a listePolyCreux method, drops its result, then takes the matching polygon;
  // keep the two calls paired and in that order. An "after" curve ignores p_virtuel, and the miter
  // ignores both p_avant and p_virtuel. An unknown type leaves poly null and yields an empty
  // result.
  t_polygone_2d* poly = nullptr;
  if (p_type == BordChute) {
    if (!p_avant) {
      p_voile.listePolyCreuxChuteAfter();
      poly = p_voile.ChuteAfterBroadseaming();
    } else if (p_virtuel) {
      p_voile.listePolyCreuxChuteBefore();
      poly = p_voile.chuteBeforeBroadseaming();
    } else {
      p_voile.listePolyCreuxChuteBeforeReel();
      poly = p_voile.chuteBeforeBroadseamingReel();
    }
  } else if (p_type == BordGuindant) {
    if (!p_avant) {
      p_voile.listePolyCreuxGuindantAfter();
      poly = p_voile.GuindantAfterBroadseaming();
    } else if (p_virtuel) {
      p_voile.listePolyCreuxGuindantBefore();
      poly = p_voile.guindantBeforeBroadSeaming();
    } else {
      p_voile.listePolyCreuxGuindantBeforeReel();
      poly = p_voile.guindantBeforeBroadSeamingReel();
    }
  } else if (p_type == BordMiter) {
    p_voile.listePolyCreuxMiterBefore();
    poly = p_voile.miterBeforeBroadseaming();
  }
  // An empty vector means "no such curve"; LignesExport removes those rows.
  if (!poly || poly->Count() < 2) return {};
  // The quarter turn is applied to tourne, while the chord is still measured on poly: a rotation
  // does not change the distance between the ends.
  auto tourne = t_liste_vect2::copie<t_polygone_2d>(*poly);
  tourne->Rotate90(/*p_sensTrigo=*/true);
  float front = 0, position = 0, creux = 0, back = 0, entree = 0, sortie = 0, creux50 = 0;
  // Fills all seven values by reference, but only creux and position are used afterwards.
  tourne->SortirValeurPrecise(front, position, creux, back, entree, sortie, creux50, 0);
  const double corde = corde2d(*poly);
  // The sign flips the depths only; chord and position keep theirs. LignesExport asks for the flip
  // on the luff and miter curves.
  const double signe = p_negatif ? -1.0 : 1.0;
  // LignesExport reads this layout by index: 0 chord, 1 greatest depth, 2 its position, 3 number
  // of inner samples, then from 4 the depths from one end to the other. creux is a share of the
  // chord, so 0.02 on a 10 m chord gives 0.2 m.
  std::vector<double> v = {corde, signe * creux * corde, position, double(kNbValeursIntermediaires), 0.0};
  // Inner samples sit at i/(N+1), so N = 9 would give 0.1 to 0.9. The two ends lie on the chord,
  // hence the literal 0.0 before and after them. Unlike creux, these depths are not multiplied by
  // the chord.
  for (int32_t i = 1; i <= kNbValeursIntermediaires; ++i)
    v.push_back(signe * tourne->Creux_a(float(i) / (kNbValeursIntermediaires + 1)));
  v.push_back(0.0);
  return v;
}

std::vector<double> TFormVoileAPlat::ValeursExportPince(t_Spline& p_pince, t_couture& p_couture, t_VoileSk& p_voile,
                                                        int32_t p_indice, int32_t p_nb) const {
  std::unique_ptr<t_polygone_2d> poly = p_pince.PolyCourbe(kNbPointsCourbeLissee);
  if (!poly || poly->Count() < 2) return {};
  const double corde = corde2d(*poly);
  float front = 0, position = 0, creux = 0, back = 0, entree = 0, sortie = 0, creux50 = 0;
  poly->SortirValeurPrecise(front, position, creux, back, entree, sortie, creux50, 0);
  // Both positions stay 0 when the skeleton is missing or when the seam, luff or leech has fewer
  // than two points; the seam's row is still exported.
  double posGuindant = 0, posChute = 0;
  t_skeleton* squelette = p_voile.skeleton();
  const t_polygone_3d& couture = p_couture.polygone3d();
  if (squelette && couture.Count() >= 2) {
    t_polygone_3d& guindant = squelette->contour().guindant().Polygone3d();
    t_polygone_3d& chute = squelette->contour().chute().Polygone3d();
    if (guindant.Count() >= 2 && chute.Count() >= 2) {
      t_vect3 pGuindant = couture.premier(), pChute = couture.dernier();
      const t_vect3 g0 = guindant.premier(), c0 = chute.premier();
      double produit = 0;
      // Dot product of the seam's direction with the luff-to-leech direction. A negative result
      // means that the seam runs from leech to luff, so its ends are swapped. With the luff at x =
      // 0, the leech at x = 4 and a seam from x = 3.5 to 0.2, it is (0.2 - 3.5) * 4 = -13.2, and
      // pGuindant becomes the end at 0.2.
      for (int k = 0; k < 3; ++k) produit += double(pChute[k] - pGuindant[k]) * double(c0[k] - g0[k]);
      if (produit < 0) std::swap(pGuindant, pChute);
      // Positions are fractions of each edge's developed length: 2.5 m along a 10 m luff gives
      // 0.25, exported as 25 %. An edge of zero length gives 0 instead of a division by zero.
      const double lg = guindant.longueur_dev(), lc = chute.longueur_dev();
      posGuindant = lg > 0 ? guindant.PositionLongueurDevPoint(pGuindant) / lg : 0;
      posChute = lc > 0 ? chute.PositionLongueurDevPoint(pChute) / lc : 0;
    }
  }
  // Same idea as the edge layout, shifted by three: 0 index, 1 luff position, 2 leech position, 3
  // chord, 4 greatest depth, 5 its position, 6 number of inner samples, depths from 7. Any change
  // here must be matched in LignesExport.
  std::vector<double> v = {double(p_indice), posGuindant, posChute, corde, creux * corde, position, double(p_nb), 0.0};
  for (int32_t i = 1; i <= p_nb; ++i) v.push_back(poly->Creux_a(float(i) / float(p_nb + 1)));
  v.push_back(0.0);
  return v;
}

// ---- CSV ------------------------------------------------------------------------------------

std::vector<std::string> TFormVoileAPlat::LignesExport() {
  std::vector<std::string> lignes;
  const int32_t indice = IndiceVoileCourante();
  if (!f_voileSk || indice < 0) return lignes;
  // Must stay ahead of the reads of the seam and dart lists below.
  PreparerCouturesReelles();
  t_VoileSk& voile = *f_voileSk;
  const bool virtuel = LayoutVirtuel();

  std::vector<std::vector<double>> pinces;
  // The seam and dart lists are parallel: both are indexed by the same sail and the same k, and
  // only the seam list's size is tested.
  if (size_t(indice) < f_listeCouturesReellesPourToutesVoiles.size()) {
    const auto& coutures = f_listeCouturesReellesPourToutesVoiles[size_t(indice)];
    const auto& splines = f_listePincesReellesPourToutesVoiles[size_t(indice)];
    for (size_t k = 0; k < coutures.size(); ++k) {
      if (!coutures[k] || !splines[k]) continue;
      std::vector<double> v = ValeursExportPince(*splines[k], *coutures[k], voile, int32_t(k), kNbValeursIntermediaires);
      if (!v.empty()) pinces.push_back(std::move(v));
    }
  }
  struct t_ligneBord {
    const char* libelle;
    std::vector<double> valeurs;
  };
  std::vector<t_ligneBord> bords = {
      {"Leech_before_broadseaming", ValeursExportCourbeBord(voile, BordChute, true, virtuel, false)},
      {"Leech_after_broadseaming", ValeursExportCourbeBord(voile, BordChute, false, virtuel, false)},
      {"Luff_before_broadseaming", ValeursExportCourbeBord(voile, BordGuindant, true, virtuel, true)},
      {"Luff_after_broadseaming", ValeursExportCourbeBord(voile, BordGuindant, false, virtuel, true)},
      {"Miter (virtual layout)", ValeursExportCourbeBord(voile, BordMiter, true, virtuel, true)}};
  // Has to come before the header is built, which reads the sample count from the first remaining
  // row.
  std::erase_if(bords, [](const t_ligneBord& l) { return l.valeurs.empty(); });

  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite uniteSmall = unites ? unites->Small : TU_MM;
  const std::string unite = SymboleUnite(uniteSmall, TM_LONGUEUR, true, false);
  if (!bords.empty()) {
    const int32_t n = int32_t(bords.front().valeurs[3]);
    std::vector<std::string> entete = {std::string("Curves") + (virtuel ? " (virtual layout)" : " (real layout)"),
                                       "chord_length(" + unite + ")", "max_val(" + unite + ")", "max_pos(%)"};
    // n inner samples plus the two ends make n + 2 columns. With n = 9 they run from camber_0/10
    // to camber_10/10, one for each value from index 4 on.
    for (int32_t i = 0; i <= n + 1; ++i)
      entete.push_back("camber_" + std::to_string(i) + "/" + std::to_string(n + 1) + "(" + unite + ")");
    lignes.push_back(joindre(entete));
    for (const t_ligneBord& l : bords) {
      const std::vector<double>& v = l.valeurs;
      std::vector<std::string> champs = {l.libelle, texteLongueurExport(v[0]), texteLongueurExport(v[1]),
                                         textePourcentExport(v[2] * 100, 2)};
      // Starts at 4 to skip the sample count at index 3, which only serves the header.
      for (size_t i = 4; i < v.size(); ++i) champs.push_back(texteLongueurExport(v[i]));
      lignes.push_back(joindre(champs));
    }
  }
  if (!pinces.empty()) {
    // A blank line separates the two tables, only when the edge table was written.
    if (!lignes.empty()) lignes.emplace_back();
    const int32_t n = int32_t(pinces.front()[6]);
    std::vector<std::string> entete = {"SeamId (Bottom=1)(Top=N)", "Luff position (%)", "Leech position (%)",
                                       "bs_chord_length(" + unite + ")", "bs_max_val(" + unite + ")", "bs_max_pos(%)"};
    for (int32_t i = 0; i <= n + 1; ++i)
      entete.push_back("bs_" + std::to_string(i) + "/" + std::to_string(n + 1) + "(" + unite + ")");
    lignes.push_back(joindre(entete));
    // Numbers the rows written, not the index stored in v[0]. If the second of three seams was
    // skipped, the remaining two are numbered 1 and 2.
    int32_t numero = 1;
    for (const std::vector<double>& v : pinces) {
      std::vector<std::string> champs = {std::to_string(numero++),           textePourcentExport(v[1] * 100, 3),
                                         textePourcentExport(v[2] * 100, 3), texteLongueurExport(v[3]),
                                         texteLongueurExport(v[4]),          textePourcentExport(v[5] * 100, 2)};
      // Starts at 7 because index 6 holds the sample count.
      for (size_t i = 7; i < v.size(); ++i) champs.push_back(texteLongueurExport(v[i]));
      lignes.push_back(joindre(champs));
    }
  }
  return lignes;
}

void TFormVoileAPlat::TBXItemExportBroadseamValuesClick() {
  if (!f_voileSk) return;
  std::string fichier;
  // A chooser set on the window replaces the Qt file dialog.
  auto choisir = f_choisirFichierEnregistrement;
  if (!choisir) choisir = std::bind_front(ChoisirFichierEnregistrementQt, static_cast<QWidget*>(this));
  const std::string dossier =
      TrimoraSoftware && TrimoraSoftware->f_settings ? TrimoraSoftware->f_settings->ExtractOpenedOrSavedFilePath() : "";
  if (TrimoraSoftware) TrimoraSoftware->PrepareFileDialogs();
  bool choisi = false;
  // PrepareFileDialogs must be paired with UnprepareFileDialogs even when the chooser throws; the
  // exception then goes on to the caller.
  try {
    choisi = choisir(kTitreExport, kFiltreCsv, "csv", dossier, fichier);
  } catch (...) {
    if (TrimoraSoftware) TrimoraSoftware->UnprepareFileDialogs();
    throw;
  }
  if (TrimoraSoftware) TrimoraSoftware->UnprepareFileDialogs();
  if (!choisi) return;
  // Forces the extension whatever was typed: "genoa.txt" becomes "genoa.csv".
  fichier = std::filesystem::path(fichier).replace_extension(".csv").string();
  try {
    // The lines are gathered before the writer is created, so a failure while computing them
    // leaves the chosen file untouched.
    const std::vector<std::string> lignes = LignesExport();
    TTextFileWriter ecrivain(fichier);
    for (const std::string& l : lignes) ecrivain.WriteLn(l);
    ecrivain.Close();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

// ---- Printing -------------------------------------------------------------------------------

void TFormVoileAPlat::TailleImpressionAjustee(int32_t p_largeurBitmap, int32_t p_hauteurBitmap, int32_t p_largeurPage,
                                              int32_t p_hauteurPage, int32_t p_marge, double p_pourcentage,
                                              int32_t& pv_largeur, int32_t& pv_hauteur) {
  pv_largeur = pv_hauteur = 0;
  // The margin is the strip kept for the title, so it reduces the height only.
  const int64_t hauteurUtile = int64_t(p_hauteurPage) - p_marge;
  // A size of 0 x 0 tells ImprimerBitmapAjuste to draw nothing.
  if (p_largeurBitmap <= 0 || p_hauteurBitmap <= 0 || hauteurUtile <= 0) return;
  int64_t l = 0, h = 0;
  // A picture wider in proportion than the usable area is limited by the page width, any other by
  // the height. On a 3000 x 2100 page with a margin of 100, a 2000 x 1000 picture (2 > 1.5)
  // becomes 3000 x 1500, and a square one 2000 x 2000. The 64-bit products avoid overflow at
  // printer resolutions.
  if (double(p_largeurBitmap) / p_hauteurBitmap > double(p_largeurPage) / double(hauteurUtile)) {
    l = p_largeurPage;
    h = int64_t(p_hauteurBitmap) * p_largeurPage / p_largeurBitmap;
  } else {
    h = hauteurUtile;
    l = int64_t(p_largeurBitmap) * hauteurUtile / p_hauteurBitmap;
  }
  // The percentage scales the fitted size, so 50 turns 3000 x 1500 into 1500 x 750.
  pv_largeur = int32_t(std::lrint(double(l) * p_pourcentage / 100));
  pv_hauteur = int32_t(std::lrint(double(h) * p_pourcentage / 100));
}

void TFormVoileAPlat::DessinerBitmapImprimante(QPainter& p_peintre, const QRect& p_cible, const QImage& p_image) {
  // A device-independent copy of the pixels, stretched onto the printer.
  const QImage copie = p_image.convertToFormat(QImage::Format_RGB32);
  p_peintre.drawImage(p_cible, copie);
}

void TFormVoileAPlat::ImprimerBitmapAjuste(QPainter& p_peintre, int32_t p_largeurPage, int32_t p_hauteurPage,
                                           const QImage& p_image, double p_pourcentage, int32_t p_marge) {
  int32_t l = 0, h = 0;
  TailleImpressionAjustee(p_image.width(), p_image.height(), p_largeurPage, p_hauteurPage, p_marge, p_pourcentage, l,
                          h);
  // Placed against the left edge, just below the title strip.
  if (l > 0 && h > 0) DessinerBitmapImprimante(p_peintre, QRect(0, p_marge, l, h), p_image);
}

QImage TFormVoileAPlat::CaptureFenetre() {
  // Renders without the window being on screen.
  return grab().toImage();
}

void TFormVoileAPlat::TBXItemPrintClick() {
  t_gardeCapture garde(*this);
  garde.f_redessinerTab = true;
  // Tab 1 is captured first as the whole window, then tab 0 for its edge panel alone.
  // DessinerBords has to follow each tab change so that the capture shows that tab's curves.
  ChoisirOnglet(1);
  DessinerBords();
  const QImage A = CaptureFenetre();
  ChoisirOnglet(0);
  DessinerBords();
  const QSize taillePanneau = DockLeechLuff->size();
  const QImage B = CaptureFenetre().copy(0, 0, taillePanneau.width(), taillePanneau.height());
  // Places the two captures side by side: a 400 x 760 panel and a 1200 x 800 window give a 1600 x
  // 800 page image, with the window starting at x = 400. The white fill covers the area that the
  // shorter panel leaves free.
  QImage C(A.width() + B.width(), A.height(), QImage::Format_RGB32);
  C.fill(Qt::white);
  {
    // The inner block ends this painter before C is read for printing.
    QPainter p(&C);
    p.drawImage(0, 0, B);
    p.drawImage(taillePanneau.width(), 0, A);
  }
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setPageOrientation(QPageLayout::Landscape);
  bool confirme = false;
  // A confirmation callback set on the window takes the place of the print dialog.
  if (f_confirmerImpression) {
    confirme = f_confirmerImpression(imprimante);
  } else {
    QPrintDialog dialogue(&imprimante, this);
    confirme = dialogue.exec() == QDialog::Accepted;
  }
  if (!confirme) return;
  // Created only once the print is confirmed, so the busy cursor does not cover the dialog.
  BusyCursor sablier;
  imprimante.setDocName(kTitreImpression);
  QPainter peintre;
  if (!peintre.begin(&imprimante)) return;
  QFont police = peintre.font();
  police.setPointSize(kTaillePoliceImpression);
  peintre.setFont(police);
  std::string titre = kCaption;
  if (f_voileSk) titre += " - " + f_voileSk->f_identificateur;
  // Measured against the printer, so that the title's height is in the same pixels as the page
  // size below.
  const QFontMetrics mesures(police, &imprimante);
  // drawText takes the baseline, so the ascent puts the top of the text at the top of the
  // printable area.
  peintre.drawText(0, mesures.ascent(), QString::fromStdString(titre));
  const int32_t marge = int32_t(std::lrint(mesures.height() * kInterligneTitre));
  // Only the size is used: the painter's origin is already the corner of the printable area.
  const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
  ImprimerBitmapAjuste(peintre, page.width(), page.height(), C, 100, marge);
  peintre.end();
}

// ---- Screenshots ----------------------------------------------------------------------------

std::string TFormVoileAPlat::NomFichierCapture(const std::string& p_fichierDesign, double p_dateHeure) {
  int32_t code = 0;
  std::string tampon = DateHeureToStrISO(code, /*p_millisecondes=*/false, /*p_dateSeule=*/false, p_dateHeure);
  std::string resultat;
  for (char c : tampon) {
    // Date dashes are dropped and the time's colons, which Windows forbids in file names, become
    // dashes: 14:07:09 gives 14-07-09.
    if (c == '-') continue;
    resultat += c == ' ' ? '_' : (c == ':' ? '-' : c);
  }
  std::filesystem::path p(p_fichierDesign);
  // Called without an argument, this removes the extension but keeps the folder, so the picture
  // lands beside the design: "boat.trd" gives "boat_" plus the time stamp and ".jpg".
  p.replace_extension();
  return p.string() + "_" + resultat + ".jpg";
}

void TFormVoileAPlat::TBXItemScreenshotClipboardClick() {
  t_gardeCapture garde(*this);
  // Without a sail the window is still copied, only without the identifier in the panel captions.
  // The guard takes the prefix off again.
  if (f_voileSk) {
    const QString prefixe = QString::fromStdString(f_voileSk->f_identificateur) + "  / ";
    DockLeechLuff->setWindowTitle(prefixe + DockLeechLuff->windowTitle());
    DockBroadseams->setWindowTitle(prefixe + DockBroadseams->windowTitle());
  }
  QApplication::clipboard()->setImage(CaptureFenetre());
}

void TFormVoileAPlat::TBXItemScreenshotFileClick() {
  t_gardeCapture garde(*this);
  if (!f_voileSk) return;
  const QString prefixe = QString::fromStdString(f_voileSk->f_identificateur) + "  / ";
  DockLeechLuff->setWindowTitle(prefixe + DockLeechLuff->windowTitle());
  DockBroadseams->setWindowTitle(prefixe + DockBroadseams->windowTitle());
  const std::string& design = f_voileSk->filename();
  std::error_code ec;
  // The error_code overload reports a file system failure as false instead of throwing, so it
  // leads to the same message as an unsaved design.
  if (design.empty() || !std::filesystem::is_regular_file(design, ec)) {
    ShowMessage("Please save the design file first (.trd)");
    return;
  }
  // A clock function set on the window replaces the current time.
  const std::string nom = NomFichierCapture(design, f_maintenant ? f_maintenant() : Now());
  try {
    TBitmap32 image;
    image.Image() = CaptureFenetre().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    t_Bitmap32 pixels;
    image.ToBitmap32(pixels);
    std::vector<uint8_t> octets;
    // Encoding is finished in memory before the file is created, so a failure here leaves no empty
    // picture behind. The exception is caught just below and shown as a message.
    if (!EncodePictureJpeg(pixels, kQualiteJpegCapture, octets)) throw std::runtime_error("The screenshot could not be encoded");
    TFileStream flux(nom, fmCreate);
    flux.Write(octets.data(), int64_t(octets.size()));
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return;
  }
  // Reached only after the write went through without an exception; the stream has already been
  // destroyed at the end of the try block.
  ShowMessage("Screenshot saved in \"" + nom + "\".");
}
