// The report window on the sample project read back from its file: reached from the main
// window's "Report", its custom views of the mainsail, their clipboard copies and the
// panel-layout picture, all drawn by the one sail renderer.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/settings_view.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/custom_views.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "viewer_app.h"

namespace report_sample_project_test {

t_visuViewPoint vueEnregistree(const char* p_nom, t_modeProjection p_mode) {
  t_visuViewPoint v;
  v.nom = p_nom;
  v.viewPoint.modeProjection = p_mode;
  v.viewPoint.posOeil = {-2, 5, 30};
  v.viewPoint.posVisee = {-2, 5, 0};
  v.viewPoint.posHaut = {0, 1, 0};
  return v;
}

// Pixels that are not white.
int encre(const QImage& p_image) {
  int n = 0;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x)
      if ((p_image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
  return n;
}

// Pixels darker than mid-grey.
int sombres(const QImage& p_image) {
  int n = 0;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x)
      if (qGray(p_image.pixel(x, y)) < 128) ++n;
  return n;
}

// The box of the pixels that are not white.
QRect cadreEncre(const QImage& p_image) {
  QRect cadre;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x)
      if ((p_image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) cadre |= QRect(x, y, 1, 1);
  return cadre;
}

QImage rendre(const QPicture& p_image) {
  QImage image(p_image.boundingRect().size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  peintre.drawPicture(0, 0, p_image);
  peintre.end();
  return image;
}

class RapportProjetExemple : public viewer_app::ViewerFixture {
 protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    // Other window tests of this program may have replaced the entry.
    EnregistrerFabriqueFenetre("TFormFabricSheet", FabriqueFormFabricSheet());
    // The view points saved in the 3D view window.
    config().View3D.viewPointsArray = {vueEnregistree("Deck", MPOrtho), vueEnregistree("Chase boat", MPPerspective)};
    demarrer();
    FormTrimoraProjectViewer()->TimerFileLoading->stop();
    testsupport::SampleProjectOptions options;
    options.showReport = true;
    const std::string chemin = folder / "exemples/rapport.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin, options));
    ASSERT_EQ(FormTrimoraProjectViewer()->OuvrirProjet(chemin, nullptr, false, /*p_memoriserFichier=*/true), 0);
    FormTrimoraProjectViewer()->TBXSubmenuItemFabricSheet->menuAction()->trigger();
    fiche = dynamic_cast<TFormFabricSheet*>(FenetreExistante("TFormFabricSheet"));
    ASSERT_NE(fiche, nullptr);
  }
  void cocherElements(const std::vector<std::string>& p_noms) {
    for (int i = 0; i < fiche->CheckListBoxElements->count(); ++i) {
      QListWidgetItem* item = fiche->CheckListBoxElements->item(i);
      const bool coche = std::find(p_noms.begin(), p_noms.end(), item->text().toStdString()) != p_noms.end();
      item->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
    }
  }

  TFormFabricSheet* fiche = nullptr;
};

TEST_F(RapportProjetExemple, CustomViewOfTheMainsailAndItsClipboardCopies) {
  ASSERT_NE(FormTrimoraProjectViewer()->f_document.GetVoileCourante(), nullptr);
  EXPECT_EQ(fiche->windowTitle().toStdString(), "Design and production report - MAIN");

  // The five predefined view points, then the saved ones.
  QComboBox& vues = *fiche->ComboBoxViewPoint;
  ASSERT_EQ(vues.count(), 7);
  const std::vector<std::string> attendus = {"Front view", "Luff view", "Leech view", "Head view", "Bottom view",
                                             "Deck [Ortho]", "Chase boat [persp]"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(vues.itemText(i).toStdString(), attendus[size_t(i)]) << i;

  cocherElements({"Sail outline", "Seams", "Panels"});
  vues.setCurrentIndex(0);
  fiche->BitBtnAddView->click();
  ASSERT_EQ(fiche->Galerie().Count(), 1);
  EXPECT_EQ(fiche->LabelViewPosition->text().toStdString(), "1/1");
  const QPicture& vue = *fiche->Galerie().VueCourante();
  EXPECT_EQ(vue.boundingRect().width(), fiche->GetPrintPageWidth());
  // The tall sail fills the height of the wide picture but for the 5 % margins, centred.
  const QImage image = rendre(vue);
  const QRect cadre = cadreEncre(image);
  ASSERT_FALSE(cadre.isNull());
  EXPECT_LT(cadre.top(), image.height() * 0.06);
  EXPECT_GT(cadre.bottom(), image.height() * 0.94);
  EXPECT_NEAR(cadre.center().x(), image.width() / 2, image.width() * 0.05);

  // The "Render" box shows it stretched over the box.
  EXPECT_GT(sombres(fiche->PaintBoxRender->grab().toImage()), 50);

  // A saved view point draws too; with nothing to print the picture stays blank.
  vues.setCurrentIndex(5);
  fiche->BitBtnAddView->click();
  EXPECT_EQ(fiche->LabelViewPosition->text().toStdString(), "2/2");
  EXPECT_GT(encre(fiche->ImageVueCourante()), 200);
  cocherElements({});
  fiche->BitBtnUpdateView->click();
  EXPECT_EQ(encre(fiche->ImageVueCourante()), 0);
  fiche->BitBtnDeleteView->click();
  EXPECT_EQ(fiche->LabelViewPosition->text().toStdString(), "1/1");

  fiche->BitBtnCopyToClipboard->click();
  const QMimeData* donnees = QApplication::clipboard()->mimeData();
  ASSERT_NE(donnees, nullptr);
  ASSERT_TRUE(donnees->hasFormat("image/png"));
  QByteArray png = donnees->data("image/png");
  QBuffer tampon(&png);
  QImageReader lecteur(&tampon, "png");
  const QImage copie = lecteur.read();
  ASSERT_FALSE(copie.isNull());
  EXPECT_EQ(copie.size(), vue.boundingRect().size());
  EXPECT_EQ(copie.convertToFormat(QImage::Format_RGB32), image);

  ASSERT_TRUE(donnees->hasFormat("image/svg+xml"));
  const QByteArray svg = donnees->data("image/svg+xml");
  pugi::xml_document document;
  ASSERT_TRUE(document.load_buffer(svg.constData(), size_t(svg.size())));
  const pugi::xml_node racine = document.document_element();
  EXPECT_STREQ(racine.name(), "svg");
  EXPECT_EQ(std::string(racine.attribute("viewBox").value()),
            "0 0 " + std::to_string(copie.width()) + " " + std::to_string(copie.height()));
  QSvgRenderer rendu(svg);
  ASSERT_TRUE(rendu.isValid());
  QImage trace(copie.size(), QImage::Format_RGB32);
  trace.fill(Qt::white);
  {
    QPainter peintre(&trace);
    rendu.render(&peintre);
  }
  double ecart = 0;
  for (int y = 0; y < trace.height(); ++y)
    for (int x = 0; x < trace.width(); ++x) {
      const QRgb a = trace.pixel(x, y), b = image.pixel(x, y);
      ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  EXPECT_LT(ecart / (3.0 * trace.width() * trace.height()), 8.0);

  // Deleting the last picture leaves a blank box and no position.
  fiche->BitBtnDeleteView->click();
  EXPECT_EQ(fiche->Galerie().Count(), 0);
  EXPECT_EQ(fiche->LabelViewPosition->text().toStdString(), "");
  EXPECT_EQ(sombres(fiche->PaintBoxRender->grab().toImage()), 0);
}

TEST_F(RapportProjetExemple, PanelLayoutPictureOfTheMainsail) {
  fiche->ComboBoxProjection->setCurrentIndex(1);  // "Orthographic"
  const std::unique_ptr<QPicture> globale = fiche->DessinerVueGlobale();
  ASSERT_NE(globale, nullptr);
  EXPECT_EQ(globale->boundingRect().height(), fiche->GetPrintPageHeight());
  // The scale ruler's line runs along the bottom of the orthographic view only, below the
  // sail's 5 % margin.
  auto regle = [](const QImage& p_image) {
    const int w = p_image.width(), h = p_image.height(), g = int(std::lrint(h / 400.0));
    return encre(p_image.copy(w / 2, h - g - 2, w / 2 - w / 50, 5));
  };
  fiche->ComboBoxProjection->setCurrentIndex(0);
  const QImage perspective = rendre(*fiche->DessinerVueGlobale());
  EXPECT_GT(encre(perspective), 1000);
  EXPECT_EQ(regle(perspective), 0);
  fiche->ComboBoxProjection->setCurrentIndex(1);
  const QImage ortho = rendre(*globale);
  EXPECT_GT(encre(ortho), 1000);
  EXPECT_GT(regle(ortho), 100);
}

}  // namespace report_sample_project_test
