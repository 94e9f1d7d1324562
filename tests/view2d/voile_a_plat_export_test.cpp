// The broadseaming window's outputs: the CSV file (byte for byte on a sail of known edges,
// and its broadseam block on the sample mainsail), the screenshot names and messages, the
// printed page and the fitting of a picture to it.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDockWidget>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor2d/window/graphic_editor32.h"
#include "foundation/date_time.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/text_file.h"
#include "sail_placement/tri_cordes.h"
#include "voile_a_plat_fixture.h"
#include "support/locale_free_numbers.h"

namespace voile_a_plat_export_test {

using voile_a_plat_fixture::FenetreVoileAPlat;

// From (0, 0) to (0, p_corde), p_creux deep towards p_cote (-1: -x), on 41 points, so the
// eighths of the chord fall on points.
std::unique_ptr<t_polygone_2d> Arc(float p_corde, float p_creux, float p_cote) {
  auto p = std::make_unique<t_polygone_2d>();
  for (int i = 0; i <= 40; ++i) {
    const float t = float(i) / 40;
    // The sine puts the full depth at mid-chord and nearly zero at both ends. Eighth k falls on
    // point 5k: point 5 gives sin(22.5°) = 0.383, so an arc 100 mm deep is 38.3 mm there.
    p->ajouter({p_cote * p_creux * std::sin(float(M_PI) * t), t * p_corde});
  }
  return p;
}

std::string Lire(const std::string& p_fichier) {
  // Binary mode keeps the \r\n pairs, which the byte-for-byte comparison needs. A file that cannot
  // be opened reads as an empty string.
  std::ifstream f(p_fichier, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A sail whose flat edges are given: every edge a 1 m arc 100 mm deep, alone in its list.
class VoileConnue : public FenetreVoileAPlat {
protected:
  // Builds a sail with no shape and puts its flat edges in by hand, so the expected figures can be
  // worked out on paper. The window's fields are set directly, without going through Ouvrir or the
  // setters.
  void SetUp() override {
    FenetreVoileAPlat::SetUp();
    auto v = std::make_unique<t_VoileSk>();
    v->f_identificateur = "KNOWN";
    // The address is taken before the sail is moved into the list, which owns it from then on.
    connue = v.get();
    liste.ajouter(std::make_unique<t_elt_listeVoiles>(std::move(v), std::make_unique<t_tri_Cordes>(), 0, "", 0, 0, 1));
    fenetre = std::make_unique<TFormVoileAPlat>();
    fenetre->f_voileSk = connue;
    fenetre->f_listeVoileSk = &liste;
    // Both layouts are marked as already computed, because this sail has no shape to compute them
    // from.
    connue->f_plans_a_plat_ok = connue->f_plans_a_plat_reel_ok = true;
    // The depths differ between before and after, between edges and miter, and between virtual and
    // real layouts, so a value read from the wrong place shows up in the figures.
    connue->f_chuteBeforeBroadseaming = Arc(1, 0.1f, -1);
    connue->f_ChuteAfterBroadseaming = Arc(1, 0.08f, -1);
    connue->f_guindantBeforeBroadSeaming = Arc(1, 0.1f, -1);
    connue->f_GuindantAfterBroadseaming = Arc(1, 0.1f, -1);
    connue->f_miterBeforeBroadseaming = Arc(1, 0.05f, -1);
    connue->f_chuteBeforeBroadseamingReel = Arc(1, 0.2f, -1);
    connue->f_guindantBeforeBroadSeamingReel = Arc(1, 0.2f, -1);
  }
  std::string Exporter(const std::string& p_nom) {
    // Takes the place of the save dialog and checks what it is asked. The name is captured by
    // value because the function stays in the window after Exporter returns.
    fenetre->f_choisirFichierEnregistrement = [this, p_nom](const std::string& p_titre, const std::string& p_filtre,
                                                            const std::string& p_ext, const std::string&,
                                                            std::string& pv_fichier) {
      EXPECT_EQ(p_titre, "Export broadseam values");
      EXPECT_EQ(p_filtre, "CSV file (*.csv)|*.csv");
      EXPECT_EQ(p_ext, "csv");
      pv_fichier = path(p_nom);
      return true;
    };
    fenetre->TBXItemExportBroadseamValuesClick();
    // Returns the path the window should have written, which may differ from the one chosen: x.txt
    // becomes x.csv, while a name already ending in .csv is unchanged.
    return path(std::filesystem::path(p_nom).replace_extension(".csv").string());
  }
  t_liste_voiles liste;
  // Not owned: it points at the sail held by the list.
  t_VoileSk* connue = nullptr;
};

TEST_F(VoileConnue, TheEdgeBlockIsWrittenByteForByte) {
  // A name with another extension is chosen on purpose, to see it replaced and not merely
  // completed.
  const std::string fichier = Exporter("x.txt");
  // All the arcs bulge towards -x, yet the leech reads positive and the luff and miter negative:
  // the sign depends on the edge. The 80 mm leech follows the same sine: 80 × 0.383 = 30.6 and 80
  // × 0.707 = 56.6.
  EXPECT_EQ(Lire(fichier),
            "Curves (virtual layout),chord_length(mm),max_val(mm),max_pos(%),camber_0/8(mm),camber_1/8(mm),"
            "camber_2/8(mm),camber_3/8(mm),camber_4/8(mm),camber_5/8(mm),camber_6/8(mm),camber_7/8(mm),"
            "camber_8/8(mm)\r\n"
            "Leech_before_broadseaming,1000.0,100.0,50.00,0.0,38.3,70.7,92.4,100.0,92.4,70.7,38.3,0.0\r\n"
            "Leech_after_broadseaming,1000.0,80.0,50.00,0.0,30.6,56.6,73.9,80.0,73.9,56.6,30.6,0.0\r\n"
            "Luff_before_broadseaming,1000.0,-100.0,50.00,0.0,-38.3,-70.7,-92.4,-100.0,-92.4,-70.7,-38.3,0.0\r\n"
            "Luff_after_broadseaming,1000.0,-100.0,50.00,0.0,-38.3,-70.7,-92.4,-100.0,-92.4,-70.7,-38.3,0.0\r\n"
            "Miter (virtual layout),1000.0,-50.0,50.00,0.0,-19.1,-35.4,-46.2,-50.0,-46.2,-35.4,-19.1,0.0\r\n");
  EXPECT_FALSE(std::filesystem::exists(path("x.txt")));
}

TEST_F(VoileConnue, TheRealLayoutKeepsTheVirtualMiter) {
  fenetre->RadioLayoutReal->setChecked(true);
  // LignesExport gives the lines that make up the file, so the content can be checked without a
  // dialog or a disk. Here there is one header and five edges.
  const std::vector<std::string> l = fenetre->LignesExport();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].substr(0, l[0].find(',')), "Curves (real layout)");
  EXPECT_EQ(l[1].substr(0, 32), "Leech_before_broadseaming,1000.0");
  // 200.0 is the depth of the real leech; 100.0 would mean that the virtual one had been read.
  EXPECT_EQ(l[1].substr(32, 7), ",200.0,");
  // The header now says real, but the miter's line keeps its virtual label and its 50 mm depth.
  EXPECT_EQ(l[5].substr(0, 30), "Miter (virtual layout),1000.0,");
  EXPECT_EQ(l[5].substr(30, 6), "-50.0,");
}

TEST_F(VoileConnue, ImperialLengthsAreWrittenAsTheyAre) {
  // Inches and sixteenths: 1000 mm is 39 inches and 6 sixteenths, 100 mm 3 and 15.
  TrimoraSoftware->Config().Units.Small = TU_INCH_IMPERIAL;
  const std::vector<std::string> l = fenetre->LignesExport();
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0].substr(0, 53), "Curves (virtual layout),chord_length(in),max_val(in),");
  // The two digits after the point count sixteenths, not hundredths: 92.4 mm is 3.64 inches,
  // written 3.10 for 3 inches and 10 sixteenths. The position of the maximum stays a decimal
  // percentage.
  EXPECT_EQ(l[1],
            "Leech_before_broadseaming,39.06\",3.15\",50.00,0.00\",1.08\",2.13\",3.10\",3.15\",3.10\",2.13\",1.08\","
            "0.00\"");
}

TEST_F(VoileConnue, ASailOutsideTheListWritesAnEmptyFile) {
  // This sail is never added to the list, which still holds the known one. The export must not
  // fall back on that other sail.
  t_VoileSk seule;
  fenetre->f_voileSk = &seule;
  EXPECT_EQ(Lire(Exporter("vide.csv")), "");
}

TEST_F(VoileConnue, AFolderThatCannotBeWrittenShowsTheError) {
  // A plain file stands where the folder should be: no rights let anyone write below it.
  std::ofstream(path("pas_un_dossier")) << "x";
  std::string attendu;
  // The expected message is taken from the same writer on the same path, so the comparison does
  // not depend on how the system words its error.
  try {
    TTextFileWriter essai(path("pas_un_dossier/y.csv"));
  } catch (const std::exception& e) {
    attendu = e.what();
  }
  // If the writer had not failed, the expected text would be empty and the scene badly set.
  ASSERT_FALSE(attendu.empty());
  Exporter("pas_un_dossier/y.csv");
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, attendu);
}

TEST_F(VoileConnue, CancellingTheDialogWritesNothing) {
  // Returning false is how the dialog reports a cancel. It must end the export quietly, with no
  // message.
  fenetre->f_choisirFichierEnregistrement = [](const std::string&, const std::string&, const std::string&,
                                               const std::string&, std::string&) { return false; };
  fenetre->TBXItemExportBroadseamValuesClick();
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(FenetreVoileAPlat, TheSampleMainsailExportsItsBroadseamsAfterTheEdges) {
  TFormVoileAPlat& f = Ouvrir();
  const std::vector<std::string> l = f.LignesExport();
  // Six lines for the edges, a blank one, the header of the seams and at least one seam make nine.
  ASSERT_GE(l.size(), 9u);
  EXPECT_EQ(l[6], "");
  EXPECT_EQ(l[7],
            "SeamId (Bottom=1)(Top=N),Luff position (%),Leech position (%),bs_chord_length(mm),bs_max_val(mm),"
            "bs_max_pos(%),bs_0/8(mm),bs_1/8(mm),bs_2/8(mm),bs_3/8(mm),bs_4/8(mm),bs_5/8(mm),bs_6/8(mm),bs_7/8(mm),"
            "bs_8/8(mm)");
  const size_t nb = f.f_listeCouturesReellesPourToutesVoiles[0].size();
  ASSERT_EQ(l.size(), 8 + nb);
  // Starting below zero lets a first seam at 0% pass the strict comparison.
  double precedente = -1;
  for (size_t i = 0; i < nb; ++i) {
    const std::string& ligne = l[8 + i];
    EXPECT_EQ(ligne.substr(0, ligne.find(',')), std::to_string(i + 1));
    // Fourteen commas make fifteen fields: the number, two positions, the chord, the maximum and
    // its place, then nine depths. The last depth is at the chord's end, hence zero.
    EXPECT_EQ(std::count(ligne.begin(), ligne.end(), ','), 14);
    EXPECT_EQ(ligne.substr(ligne.size() - 4), ",0.0");
    // Lowest seam first: the luff positions climb.
    const double luff = testsupport::ReelC(ligne.substr(ligne.find(',') + 1));
    EXPECT_GT(luff, precedente);
    precedente = luff;
  }
}

TEST(NomCapture, StampsTheDesignFileName) {
  // Date and time add up to one number, whole days plus a fraction of a day.
  const double t = EncodeDate(2025, 12, 11) + EncodeTime(14, 30, 5, 0);
  EXPECT_EQ(TFormVoileAPlat::NomFichierCapture("v/main.trd", t), "v/main_20251211_14-30-05.jpg");
  // The dot in the folder's name must not be taken for the start of an extension, or the name
  // would be cut at "v".
  EXPECT_EQ(TFormVoileAPlat::NomFichierCapture("v.1/main", t), "v.1/main_20251211_14-30-05.jpg");
}

TEST_F(FenetreVoileAPlat, TheScreenshotGoesNextToTheDesignFile) {
  QtImageDecoder qt;
  // The decoder is set for the whole program and this one is a local, so the previous one must be
  // put back before the function ends.
  ImageDecoderService* precedent = setImageDecoder(&qt);
  TFormVoileAPlat& f = Ouvrir();
  f.resize(700, 500);
  const std::string ancien = voile->f_filename;
  std::filesystem::create_directories(path("v"));
  voile->f_filename = path("v/main.trd");
  // A fixed clock makes the stamped name predictable.
  f.f_maintenant = [] { return EncodeDate(2025, 12, 11) + EncodeTime(14, 30, 5, 0); };
  // Without the design file on disk.
  f.TBXItemScreenshotFileClick();
  // The first click came while the design file was only a name, and must ask for it to be saved.
  // Once it exists on disk, the same click takes the picture.
  std::ofstream(path("v/main.trd")) << "x";
  f.TBXItemScreenshotFileClick();
  // The file name and the decoder are put back before the checks, because a failing ASSERT leaves
  // the function at once.
  voile->f_filename = ancien;
  setImageDecoder(precedent);
  const std::string attendu = path("v/main_20251211_14-30-05.jpg");
  ASSERT_EQ(dialogues.entries().size(), 2u);
  EXPECT_EQ(dialogues.entries()[0].text, "Please save the design file first (.trd)");
  EXPECT_EQ(dialogues.entries()[1].text, "Screenshot saved in \"" + attendu + "\".");
  // Reading the picture back shows that a complete image was written, at the window's own size.
  const QImage image(QString::fromStdString(attendu));
  EXPECT_EQ(image.size(), f.size());
  // The hidden controls and the captions are back.
  EXPECT_FALSE(f.TBXToolbarApply->isHidden());
  EXPECT_FALSE(f.TBXToolbarMoreDetails->isHidden());
  EXPECT_FALSE(f.TBXCheckBoxDisplayAllVizad->isHidden());
  EXPECT_FALSE(f.BitBtnShowAssem->isHidden());
  EXPECT_EQ(f.DockLeechLuff->windowTitle().toStdString(), "Leech - Luff");
  EXPECT_EQ(f.DockBroadseams->windowTitle().toStdString(), "Virtual broadseams");
}

TEST_F(FenetreVoileAPlat, TheClipboardScreenshotIsTheWholeWindowAndTheCaptionsComeBack) {
  TFormVoileAPlat& f = Ouvrir();
  f.resize(700, 500);
  // Emptied first, so that a picture left from earlier cannot pass for the new one.
  QApplication::clipboard()->clear();
  f.TBXItemScreenshotClipboardClick();
  const QImage image = QApplication::clipboard()->image();
  EXPECT_EQ(image.size(), f.size());
  EXPECT_EQ(f.DockLeechLuff->windowTitle().toStdString(), "Leech - Luff");
  EXPECT_FALSE(f.TBXCheckBoxDisplayAllVizad->isHidden());
}

// Notes the panel captions and the hidden controls at each capture.
class FenetreEspion : public TFormVoileAPlat {
public:
  std::vector<std::string> captions;
  std::vector<bool> applyCache;
  // Notes the state at the very moment of the capture, then lets the real one run. Looking after
  // the click would come too late, as the captions and controls are back by then.
  QImage CaptureFenetre() override {
    captions.push_back(DockLeechLuff->windowTitle().toStdString() + "|" + DockBroadseams->windowTitle().toStdString());
    // isHidden tells whether the toolbar itself was hidden. isVisible would also be false merely
    // because its window was never shown.
    applyCache.push_back(TBXToolbarApply->isHidden());
    return TFormVoileAPlat::CaptureFenetre();
  }
};

TEST_F(FenetreVoileAPlat, ScreenshotsPrefixThePanelCaptionsWithTheSail) {
  FenetreEspion espion;
  // This window is made here and not by Ouvrir, so its setup has to be called by hand.
  espion.InitAfterCreate();
  espion.TBXItemScreenshotClipboardClick();
  const std::string id = voile->f_identificateur;
  ASSERT_EQ(espion.captions.size(), 1u);
  EXPECT_EQ(espion.captions[0], id + "  / Leech - Luff|" + id + "  / Virtual broadseams");
  EXPECT_TRUE(espion.applyCache[0]);
  // Printing captures the after state, then the before state, with the captions as they are.
  espion.f_confirmerImpression = [](QPrinter&) { return false; };
  // The print is refused, yet both captures are taken: one from the clipboard and two from here
  // make three.
  espion.TBXItemPrintClick();
  ASSERT_EQ(espion.captions.size(), 3u);
  EXPECT_EQ(espion.captions[1], "Leech - Luff|Virtual broadseams");
  EXPECT_TRUE(espion.applyCache[2]);
  EXPECT_FALSE(espion.TBXToolbarApply->isHidden());
}

TEST_F(FenetreVoileAPlat, AScreenshotThatCannotBeWrittenShowsTheErrorAndRestoresTheWindow) {
  QtImageDecoder qt;
  ImageDecoderService* precedent = setImageDecoder(&qt);
  TFormVoileAPlat& f = Ouvrir();
  const std::string ancien = voile->f_filename;
  std::filesystem::create_directories(path("w"));
  std::ofstream(path("w/main.trd")) << "x";
  // A folder stands where the picture goes.
  std::filesystem::create_directories(path("w/main_20251211_14-30-05.jpg"));
  // The design file exists, so the save gets past the first check and fails only on the picture
  // itself, whose name is taken by the folder.
  voile->f_filename = path("w/main.trd");
  f.f_maintenant = [] { return EncodeDate(2025, 12, 11) + EncodeTime(14, 30, 5, 0); };
  f.TBXItemScreenshotFileClick();
  // Put back before the checks, which may leave early.
  voile->f_filename = ancien;
  setImageDecoder(precedent);
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_EQ(dialogues.entries()[0].text, "Cannot create file " + path("w/main_20251211_14-30-05.jpg"));
  // The failure must not skip the restoring step: controls and captions come back as after a
  // successful save.
  EXPECT_FALSE(f.TBXToolbarApply->isHidden());
  EXPECT_FALSE(f.BitBtnShowAssem->isHidden());
  EXPECT_EQ(f.DockLeechLuff->windowTitle().toStdString(), "Leech - Luff");
}

TEST_F(FenetreVoileAPlat, ASailWithoutShapeShowsEmptyViews) {
  t_liste_voiles liste;
  auto v = std::make_unique<t_VoileSk>();
  t_VoileSk* sansForme = v.get();
  liste.ajouter(std::make_unique<t_elt_listeVoiles>(std::move(v), std::make_unique<t_tri_Cordes>(), 0, "", 0, 0, 1));
  // The fixture's sail and boat are replaced before Ouvrir, so the window never sees the sample
  // ones.
  voile = sansForme;
  bateau = nullptr;
  TFormVoileAPlat& f = Ouvrir();
  f.SetlisteVoileSk(&liste);
  // Both states are drawn, as each has its own flat edges to look for and must cope with finding
  // none.
  for (int tab : {0, 1}) {
    f.TabControlAfterBefore->setCurrentIndex(tab);
    EXPECT_NO_THROW(f.MAJ());
    EXPECT_EQ(f.GraphicEditorLeech->ListeElements().Count(), 0);
  }
  EXPECT_TRUE(f.f_listeCouturesReellesPourToutesVoiles[0].empty());
  EXPECT_TRUE(f.LignesExport().empty());
  // The list is a local while the window belongs to the fixture and outlives it, so the window has
  // to let go of it first.
  f.SetlisteVoileSk(nullptr);
}

// One case: the inputs in the order in which the function takes them, then the width and height
// expected back.
struct CasAjuste {
  int bl, bh, pl, ph, marge;
  double pourcent;
  int l, h;
};

TEST(AjusteImpression, FitsThePictureUnderTheTitle) {
  // Height left is the page less the margin, 800 - 100 = 700. At full width 2000 × 1000 needs only
  // 500 and fits; 1000 × 1000 would need 1000, so the height decides. The percentage applies last,
  // 700 to 350. 3 × 800 / 7 is 342.86, cut to 342. A picture without width gives 0 × 0.
  const CasAjuste cas[] = {
      {2000, 1000, 1000, 800, 100, 100, 1000, 500},   // wider than the page: full width
      {1000, 1000, 1000, 800, 100, 100, 700, 700},    // taller: the height left under the title
      {1000, 1000, 1000, 800, 100, 50, 350, 350},     // half size
      {3, 7, 1000, 800, 0, 100, 342, 800},            // integer multiply-divide: 3 × 800 / 7
      {0, 10, 1000, 800, 0, 100, 0, 0},               // empty picture
  };
  for (const CasAjuste& c : cas) {
    // Starting at -1, an output left unwritten cannot be mistaken for the 0 × 0 result.
    int l = -1, h = -1;
    TFormVoileAPlat::TailleImpressionAjustee(c.bl, c.bh, c.pl, c.ph, c.marge, c.pourcent, l, h);
    EXPECT_EQ(l, c.l) << c.bl << "x" << c.bh;
    EXPECT_EQ(h, c.h) << c.bl << "x" << c.bh;
  }
}

TEST_F(FenetreVoileAPlat, PrintingWritesOneLandscapePageAndRestoresTheWindow) {
  TFormVoileAPlat& f = Ouvrir();
  f.resize(700, 500);
  // Printing captures both states. Starting from the second tab shows that the user's choice is
  // put back, and not simply the first tab.
  f.TabControlAfterBefore->setCurrentIndex(1);
  const std::string pdf = path("page.pdf");
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  // Stands in for the print dialog. It reads the orientation already set by the window, then sends
  // the page to a PDF file so that the result can be examined.
  f.f_confirmerImpression = [&](QPrinter& p_imprimante) {
    orientation = p_imprimante.pageLayout().orientation();
    p_imprimante.setOutputFormat(QPrinter::PdfFormat);
    p_imprimante.setOutputFileName(QString::fromStdString(pdf));
    return true;
  };
  f.TBXItemPrintClick();
  EXPECT_EQ(orientation, QPageLayout::Landscape);
  const std::string octets = Lire(pdf);
  ASSERT_EQ(octets.substr(0, 5), "%PDF-");
  size_t pages = 0;
  // The line feed in the pattern matters: without it, the page tree's "/Type /Pages" would be
  // counted as a page too.
  for (size_t p = octets.find("/Type /Page\n"); p != std::string::npos; p = octets.find("/Type /Page\n", p + 1))
    ++pages;
  EXPECT_EQ(pages, 1u);
  // A4 across.
  EXPECT_NE(octets.find("/MediaBox [0 0 842.000000 595.000000]"), std::string::npos);
  // The job title, as the document's title in UTF-16.
  std::string titre = "\xfe\xff";
  // PDF allows text in big-endian UTF-16 after the mark FE FF, so each plain letter is preceded by
  // a zero byte: T becomes 00 54. The braces build a string of those two characters.
  for (char c : std::string("Trimora - Broadseaming")) titre += std::string{'\0', c};
  EXPECT_NE(octets.find("/Title (" + titre + ")"), std::string::npos);
  EXPECT_EQ(f.TabControlAfterBefore->currentIndex(), 1);
  EXPECT_FALSE(f.TBXToolbarApply->isHidden());
  EXPECT_FALSE(f.BitBtnShowAssem->isHidden());
}

TEST_F(FenetreVoileAPlat, CancellingThePrintRestoresTheWindow) {
  TFormVoileAPlat& f = Ouvrir();
  // Hidden beforehand, the button must stay hidden afterwards: restoring means returning each
  // control to its earlier state, not showing them all.
  f.BitBtnShowAssem->hide();
  f.f_confirmerImpression = [](QPrinter&) { return false; };
  f.TBXItemPrintClick();
  EXPECT_EQ(f.TabControlAfterBefore->currentIndex(), 0);
  EXPECT_TRUE(f.BitBtnShowAssem->isHidden());
  EXPECT_FALSE(f.TBXCheckBoxDisplayAllVizad->isHidden());
}

}  // namespace voile_a_plat_export_test
