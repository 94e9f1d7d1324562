// The report window's page box and "Custom view" tab offscreen: the page commands, the
// view-point combo, the gallery commands and the clipboard copy.

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <pugixml.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_view.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/affichage_info.h"
#include "report/custom_views.h"
#include "report/report_data.h"
#include "sail/element/ke_voileSk.h"

namespace form_custom_view_test {

// Qt widgets can't be constructed without a running QApplication, so SetUp calls this before it
// builds the window.
void Application() {
  report_test_app::Ensure();
}

// Only the name and the projection vary between test views. The eye (0, 0, 10) and the up vector
// +Y are fixed, and other fields keep what the default constructor gives them.
t_visuViewPoint vueEnregistree(const char* p_nom, t_modeProjection p_mode) {
  t_visuViewPoint v;
  v.nom = p_nom;
  v.viewPoint.modeProjection = p_mode;
  v.viewPoint.posOeil = {0, 0, 10};
  v.viewPoint.posHaut = {0, 1, 0};
  return v;
}

// Each test gets a new window wired to two callbacks that replace the saved and the predefined
// views. Tests edit vues or voile, drive the real widgets with clicks and index changes, then read
// back labels, counts and pictures.
class FenetreVueCustom : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // TrimoraSoftware is global, so the old instance goes first and no setting changed by an
    // earlier test survives. The configuration is then filled in before the window exists, so its
    // constructor and FormCreate already find these values.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
    // The lambda reads vues at each call, so a test can change the vector after SetUp and the next
    // refill of the combo sees it.
    fenetre->f_vuesEnregistrees = [this] { return vues; };
    // Every predefined view gets the same orthographic answer whatever the sail. The kind asked
    // for is recorded, so a test can check which combo entry led to the request.
    fenetre->f_vuePredefinie = [this](int32_t p_genre, t_VoileSk*, t_viewPoint& pv_vue) {
      genresDemandes.push_back(p_genre);
      pv_vue = vueEnregistree("front", MPOrtho).viewPoint;
      return true;
    };
  }
  void TearDown() override {
    // The window goes before the global configuration, in reverse of SetUp. Left to the
    // destructor, it would also outlive voile and vues, which are declared after it and so
    // destroyed first, while it may still hold the sail's address.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  std::string textePage(int i) const { return fenetre->CheckListBoxPages->item(i)->text().toStdString(); }
  // Expects a filled combo and a displayed sail, hence the RafraichirFenetre and AfficherVoile
  // calls in the tests that use it. Without a sail the click adds nothing.
  void ajouterVue() {
    fenetre->ComboBoxViewPoint->setCurrentIndex(0);
    fenetre->BitBtnAddView->click();
  }

  std::unique_ptr<TFormFabricSheet> fenetre;
  t_VoileSk voile;
  std::vector<t_visuViewPoint> vues;
  std::vector<int32_t> genresDemandes;
};

TEST_F(FenetreVueCustom, PageBoxCommands) {
  TFormFabricSheet& f = *fenetre;
  ASSERT_EQ(f.CheckListBoxPages->count(), 6);
  f.CheckListBoxPages->setCurrentRow(0);
  // Up on the first row must change neither the order nor the selection. Down on the last row is
  // checked the same way below.
  f.BitBtnPageUp->click();
  EXPECT_EQ(textePage(0), "Page 1: Panel Layout");
  EXPECT_EQ(f.CheckListBoxPages->currentRow(), 0);
  f.CheckListBoxPages->setCurrentRow(5);
  f.BitBtnPageDown->click();
  EXPECT_EQ(textePage(5), "------- Production details");
  EXPECT_EQ(f.CheckListBoxPages->currentRow(), 5);

  f.CheckListBoxPages->item(0)->setCheckState(Qt::Unchecked);  // the tick renumbers at once
  // Numbers count ticked pages only: once the first page loses its tick, the second one becomes
  // Page 1.
  EXPECT_EQ(textePage(0), "------- Panel Layout");
  EXPECT_EQ(textePage(1), "Page 1: Patch Layout");

  f.CheckListBoxPages->setCurrentRow(1);
  // The selection follows the moved page, from row 1 to row 0.
  f.BitBtnPageUp->click();
  EXPECT_EQ(textePage(0), "Page 1: Patch Layout");
  EXPECT_EQ(f.CheckListBoxPages->currentRow(), 0);
  EXPECT_EQ(f.Pages().f_numerosPages[0], 1);

  f.BitBtnSelectAllPages->click();
  // rfind with position 0 can only match at the start, so this is a prefix test. For i = 2 the
  // text must begin with "Page 3: ".
  for (int i = 0; i < 6; ++i) EXPECT_EQ(textePage(i).rfind("Page " + std::to_string(i + 1) + ": ", 0), 0u) << i;
  f.BitBtnUnselectAllPages->click();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(textePage(i).rfind("------- ", 0), 0u) << i;
}

TEST_F(FenetreVueCustom, ViewPointComboListsPredefinedAndSavedViews) {
  TFormFabricSheet& f = *fenetre;
  vues = {vueEnregistree("Deck", MPOrtho), vueEnregistree("Chase boat", MPPerspective)};
  f.RafraichirFenetre();
  // Five predefined views take indexes 0 to 4, and the two saved ones follow at 5 and 6 with their
  // projection as a suffix.
  ASSERT_EQ(f.ComboBoxViewPoint->count(), 7);
  EXPECT_EQ(f.ComboBoxViewPoint->itemText(0).toStdString(), "Front view");
  EXPECT_EQ(f.ComboBoxViewPoint->itemText(4).toStdString(), "Bottom view");
  EXPECT_EQ(f.ComboBoxViewPoint->itemText(5).toStdString(), "Deck [Ortho]");
  EXPECT_EQ(f.ComboBoxViewPoint->itemText(6).toStdString(), "Chase boat [persp]");
  f.ComboBoxViewPoint->setCurrentIndex(6);
  vues.pop_back();  // removed from the 3D view window
  f.RemplirVuesVoile();
  // The selected entry no longer exists, so the selection is cleared rather than moved to a
  // neighbour.
  EXPECT_EQ(f.ComboBoxViewPoint->currentIndex(), -1);
  f.ComboBoxViewPoint->setCurrentIndex(5);
  f.RemplirVuesVoile();
  EXPECT_EQ(f.ComboBoxViewPoint->currentIndex(), 5);
  // Dropping the list down refreshes it.
  vues.push_back(vueEnregistree("Top", MPPerspective));
  // The press is sent straight to the combo, because a refill on dropping down has to be provoked
  // by the mouse event and not by a direct call to RemplirVuesVoile.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.ComboBoxViewPoint, &clic);
  f.ComboBoxViewPoint->hidePopup();
  // Five predefined views plus "Deck" and "Top" make 7 again, and the selection on "Deck" survives
  // the refill.
  ASSERT_EQ(f.ComboBoxViewPoint->count(), 7);
  EXPECT_EQ(f.ComboBoxViewPoint->itemText(6).toStdString(), "Top [persp]");
  EXPECT_EQ(f.ComboBoxViewPoint->currentIndex(), 5);
}

TEST_F(FenetreVueCustom, AddViewNeedsAViewPointAndASail) {
  TFormFabricSheet& f = *fenetre;
  f.RafraichirFenetre();
  // The two conditions are tested apart: first a sail without a view point, then a view point
  // without a sail.
  f.ComboBoxViewPoint->setCurrentIndex(-1);
  f.AfficherVoile(&voile);
  f.BitBtnAddView->click();
  EXPECT_EQ(f.Galerie().Count(), 0);
  f.AfficherVoile(nullptr);
  f.ComboBoxViewPoint->setCurrentIndex(0);
  f.BitBtnAddView->click();
  EXPECT_EQ(f.Galerie().Count(), 0);
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "");
}

TEST_F(FenetreVueCustom, GalleryCommandsAndTheLabel) {
  TFormFabricSheet& f = *fenetre;
  f.RafraichirFenetre();
  f.AfficherVoile(&voile);
  // The sail belongs to the caller, so drawing with all yarns ticked must leave its own display
  // mode as it was. The mode is set beforehand to make a lasting change visible.
  voile.visu_maillage_yarnsMode = t_VoileSk::DisplayPasses;
  f.CheckBoxCVDisplayAllYarns->setChecked(true);
  f.ComboBoxViewPoint->setCurrentIndex(2);  // "Leech view"
  f.BitBtnAddView->click();
  // Comparing the whole vector proves that there was exactly one request, and that combo index 2
  // was passed on as kind 2.
  EXPECT_EQ(genresDemandes, (std::vector<int32_t>{2}));
  EXPECT_EQ(voile.visu_maillage_yarnsMode, t_VoileSk::DisplayPasses);  // restored
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "1/1");
  f.BitBtnDeleteView->click();
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "");
  ajouterVue();
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "1/1");
  ajouterVue();
  ajouterVue();
  // A new view becomes the current one, so after three additions the position is 3/3 and one step
  // back gives 2/3.
  f.BitBtnPreviousView->click();
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "2/3");
  f.BitBtnFirstView->click();
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "1/3");
  f.BitBtnLastView->click();
  // Next on the last view stays there, without wrapping to the first.
  f.BitBtnNextView->click();
  EXPECT_EQ(f.LabelViewPosition->text().toStdString(), "3/3");
  // Updating redraws the current view in place, so the count stays at 3.
  f.BitBtnUpdateView->click();
  EXPECT_EQ(f.Galerie().Count(), 3);
  ASSERT_NE(f.Galerie().VueCourante(), nullptr);
  // The picture is as wide as the report page in pixels, as high as the box says.
  const QRect cadre = f.Galerie().VueCourante()->boundingRect();
  EXPECT_EQ(cadre.width(), f.GetPrintPageWidth());
  EXPECT_GT(cadre.height(), 0);
}

TEST_F(FenetreVueCustom, WithoutTheDefaultPrinterSettingTheScreenIsTheReference) {
  TFormFabricSheet& f = *fenetre;
  // The setting changes after the window was built, so it has to be read at the time of use.
  TrimoraSoftware->Config().Misc.PrintoutUseDefaultPrinterDefinition = false;
  EXPECT_EQ(f.GetPrinterHandle(), nullptr);
  f.RafraichirFenetre();
  f.AfficherVoile(&voile);
  ajouterVue();
  ASSERT_NE(f.Galerie().VueCourante(), nullptr);
  // A new QPicture carries Qt's default resolution, so equality shows that no printer resolution
  // was applied.
  EXPECT_EQ(f.Galerie().VueCourante()->logicalDpiX(), QPicture().logicalDpiX());
}

TEST_F(FenetreVueCustom, CopyToClipboardPutsAPngOfThePicture) {
  TFormFabricSheet& f = *fenetre;
  f.RafraichirFenetre();
  f.AfficherVoile(&voile);
  f.BitBtnCopyToClipboard->click();  // empty gallery: nothing
  ajouterVue();
  f.BitBtnCopyToClipboard->click();
  const QMimeData* donnees = QApplication::clipboard()->mimeData();
  ASSERT_NE(donnees, nullptr);
  ASSERT_TRUE(donnees->hasFormat("image/png"));
  // QBuffer works on this array without copying it, so the array must outlive the reader.
  QByteArray png = donnees->data("image/png");
  QBuffer tampon(&png);
  QImageReader lecteur(&tampon, "png");
  const QImage image = lecteur.read();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), f.Galerie().VueCourante()->boundingRect().size());
  EXPECT_EQ(image.size(), f.ImageVueCourante().size());

  // The SVG copy is well-formed, as large as the picture, and draws the same view.
  ASSERT_TRUE(donnees->hasFormat("image/svg+xml"));
  const QByteArray svg = donnees->data("image/svg+xml");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(svg.constData(), static_cast<size_t>(svg.size())));
  const pugi::xml_node racine = document.document_element();
  EXPECT_STREQ(racine.name(), "svg");
  EXPECT_NE(std::string(racine.attribute("viewBox").value()).find(std::to_string(image.width())), std::string::npos);
  QSvgRenderer rendu(svg);
  ASSERT_TRUE(rendu.isValid());
  QImage trace(image.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, and the SVG may leave areas unpainted. White gives both a
  // known background.
  trace.fill(Qt::white);
  {
    // The inner scope ends the painter before the pixels are read.
    QPainter peintre(&trace);
    rendu.render(&peintre);
  }
  const QImage reference = image.convertToFormat(QImage::Format_RGB32);
  double ecart = 0;
  for (int y = 0; y < trace.height(); ++y)
    for (int x = 0; x < trace.width(); ++x) {
      const QRgb a = trace.pixel(x, y), b = reference.pixel(x, y);
      ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  // This is the mean difference per colour channel on a 0 to 255 scale. A 100 x 50 image has 15000
  // channel values, so its total must stay below 120000. The margin allows for edges and text
  // rasterised differently. The earlier isNull check rules out a zero divisor.
  EXPECT_LT(ecart / (3.0 * trace.width() * trace.height()), 8.0);
}

TEST_F(FenetreVueCustom, LayerListsAreBuiltWithTheWindow) {
  TFormFabricSheet& f = *fenetre;
  // No refresh or sail is needed here: the lists are complete once FormCreate has run.
  EXPECT_EQ(f.AffichagesVueCustom().Count(), 19);
  EXPECT_EQ(f.AffichagesPanelLayout().Count(), 10);
  EXPECT_EQ(f.AffichagesStringSail().Count(), 2);
  ASSERT_EQ(f.CheckListBoxElements->count(), 19);
  EXPECT_EQ(f.CheckListBoxElements->item(0)->text().toStdString(), "Mould outline");
  // Positions are pinned as well as names, so inserting a layer earlier in the list breaks this
  // check.
  EXPECT_EQ(f.CheckListBoxElements->item(13)->text().toStdString(), "Battens & Slides");
}

TEST_F(FenetreVueCustom, MeasurementsWithoutRulesListTheDefaultLines) {
  TFormFabricSheet& f = *fenetre;
  f.AfficherVoile(&voile);
  bool reevalue = false;
  // The callback only notes that it was called and supplies no rules, which leads
  // CalculerMesuresVoile to the default lines.
  f.f_reevaluerRegles = [&] { reevalue = true; };
  f.f_lignesMesuresDefaut = [](t_VoileSk*) { return std::vector<std::string>{"Luff = 10.000 m", "Foot = 4.000 m"}; };
  f.CalculerMesuresVoile();
  EXPECT_TRUE(reevalue);
  // Both default lines land on one row under the heading, separated by spaces.
  EXPECT_EQ(f.MesuresVoile().texteRegles,
            "No measurement rules defined. Here are the default measurements:\r\nLuff = 10.000 m      Foot = 4.000 m");
  EXPECT_EQ(f.MesuresVoile().texteReference, "Ref.: none.");
  EXPECT_EQ(f.MesuresVoile().luff, 0);  // no skeleton
}

}  // namespace form_custom_view_test
