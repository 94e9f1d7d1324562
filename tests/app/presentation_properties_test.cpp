// The presentation properties window: filling it from a project and writing it back, the
// materials tree, the picture previews and pictures that cannot be read.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/FormAssociatedInformation.h"
#include "app/FormPresentationProperties.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/project_fixture.h"
#include "chart/UnitSailChart.h"
#include "viewer_app.h"

namespace presentation_properties_test {

// The tests drive the properties window directly, without showing it: projet is a sample project
// in memory, FillInterfaceFromTrmProjet copies it into the widgets and FillTrmProjetFromInterface
// writes them back.
class Presentation : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::SampleProjectOptions options;
    options.shadows = true;
    testsupport::FillSampleProject(projet, options);
    fenetre = std::make_unique<TFormPresentationProperties>();
    fenetre->FormCreate();
    fenetre->SetInputMode(true);
    fenetre->InitMaterials(voiles());
  }
  void TearDown() override {
    fenetre.reset();
    ViewerFixture::TearDown();
  }
  t_bateau* bateau() { return projet.f_bateaux->get_bateau(0); }
  // The pointers are not owned here. Their order matches the top nodes of the materials tree: the
  // mainsail first, then the genoa.
  std::vector<t_VoileSk*> voiles() {
    std::vector<t_VoileSk*> v;
    for (int32_t i = 0; i < bateau()->liste_voiles().Count(); ++i) v.push_back(bateau()->liste_voiles().get_voileSk(i));
    return v;
  }
  // The format argument decides the contents and the name only the path, so a test can write PNG
  // data under a .bmp name.
  std::string image(const std::string& p_nom, int p_largeur, int p_hauteur, const char* p_format) {
    QImage i(p_largeur, p_hauteur, QImage::Format_RGB32);
    i.fill(QColor(10, 120, 200));
    const std::string chemin = folder / p_nom;
    EXPECT_TRUE(i.save(QString::fromStdString(chemin), p_format));
    return chemin;
  }
  // Both halves use the same project, so a field that comes out unchanged has either survived the
  // widgets or been left alone by the write.
  void aller() {
    fenetre->FillInterfaceFromTrmProjet(projet, bateau());
    fenetre->FillTrmProjetFromInterface(projet, bateau());
  }

  t_TrimoraViewerProject projet;
  std::unique_ptr<TFormPresentationProperties> fenetre;
};

TEST_F(Presentation, JpegQualityIsShownAndWrittenWithinOneToHundred) {
  struct Cas {
    uint8_t stockee;
    int montree;
  };
  // 120 comes down to 100, but 0 and 200 both show as 1; 80 and 5 lie inside the range and stay as
  // they are.
  for (const Cas& c : {Cas{120, 100}, Cas{0, 1}, Cas{200, 1}, Cas{80, 80}, Cas{5, 5}}) {
    projet.f_qualiteJPEG = c.stockee;
    fenetre->FillInterfaceFromTrmProjet(projet, bateau());
    EXPECT_EQ(fenetre->SpinEditJPEGQuality->value(), c.montree) << int(c.stockee);
  }
  // A spin box limits setValue to its own maximum. Raising that to 120 lets 120 reach
  // FillTrmProjetFromInterface, whose own limit then gives 100.
  fenetre->SpinEditJPEGQuality->setMaximum(120);
  fenetre->SpinEditJPEGQuality->setValue(120);
  fenetre->FillTrmProjetFromInterface(projet, bateau());
  EXPECT_EQ(projet.f_qualiteJPEG, 100);
}

TEST_F(Presentation, VizadWithoutAStoredListKeepEveryMaterialAndOkWritesOneListPerSail) {
  ASSERT_EQ(fenetre->TreeViewMaterials->topLevelItemCount(), 2);
  QTreeWidgetItem* gv = fenetre->TreeViewMaterials->topLevelItem(0);
  QTreeWidgetItem* genois = fenetre->TreeViewMaterials->topLevelItem(1);
  EXPECT_EQ(gv->text(0).toStdString(), "MAIN");
  ASSERT_GE(gv->childCount(), 1);
  ASSERT_GE(genois->childCount(), 1);
  // One stored list, for the mainsail, naming its first group only.
  projet.ViderListesMateriaux();
  // Lists are matched to sails by position: this one, at index 0 because the old lists were
  // emptied first, is the mainsail's. The genoa, at index 1, has none and so gets all its groups
  // checked.
  projet.f_listesMateriaux.push_back(std::make_unique<TStringList>());
  projet.f_listesMateriaux.back()->Add(gv->child(0)->text(0).toStdString());
  fenetre->FillInterfaceFromTrmProjet(projet, bateau());
  EXPECT_EQ(gv->child(0)->checkState(0), Qt::Checked);
  for (int j = 1; j < gv->childCount(); ++j) EXPECT_EQ(gv->child(j)->checkState(0), Qt::Unchecked);
  for (int j = 0; j < genois->childCount(); ++j) EXPECT_EQ(genois->child(j)->checkState(0), Qt::Checked);
  // The space key's toggle, then the write.
  fenetre->ToggleTreeNodeState(genois->child(0));
  fenetre->ToggleTreeNodeState(gv);  // a sail node has no state
  fenetre->FillTrmProjetFromInterface(projet, bateau());
  ASSERT_EQ(projet.f_listesMateriaux.size(), 2u);
  EXPECT_EQ(projet.f_listesMateriaux[0]->Count(), 1);
  EXPECT_EQ(projet.f_listesMateriaux[1]->Count(), genois->childCount() - 1);
  EXPECT_EQ(projet.f_listesMateriaux[1]->IndexOf(genois->child(0)->text(0).toStdString()), -1);
}

TEST_F(Presentation, UncheckingDisplayLogoKeepsTheProjectLogoAndClearsItsFlag) {
  projet.f_afficherLogo = true;
  // 2 x 1 pixels of four bytes each make the 8 bytes. Unchecking the box must change only the flag
  // and the button, so this width is still there after the write.
  projet.f_logo = t_Bitmap32{2, 1, std::vector<uint8_t>(8, 0x7f)};
  fenetre->FillInterfaceFromTrmProjet(projet, bateau());
  EXPECT_TRUE(fenetre->ButtonSelectLogo->isEnabled());
  fenetre->CheckBoxDisplayLogo->setChecked(false);
  EXPECT_FALSE(fenetre->ButtonSelectLogo->isEnabled());
  fenetre->FillTrmProjetFromInterface(projet, bateau());
  EXPECT_FALSE(projet.f_afficherLogo);
  EXPECT_EQ(projet.f_logo.Width, 2);
}

TEST_F(Presentation, SmallLogosShowAtNaturalSizeLargerOnesStretchedInto105) {
  struct Cas {
    int largeur, hauteur, previewLargeur, previewHauteur;
    const char* format;
    const char* nom;
  };
  // A logo under the limit both ways keeps its size; the others get a preview of 105 on both sides
  // whatever their proportions, so 300 x 120 becomes square. 104 x 120 is narrow enough but too
  // high, which shows that the height counts as well.
  for (const Cas& c : {Cas{80, 60, 80, 60, "BMP", "petit.bmp"}, Cas{300, 120, 105, 105, "BMP", "large.bmp"},
                       Cas{80, 60, 80, 60, "JPEG", "petit.JPG"}, Cas{104, 120, 105, 105, "JPEG", "haut.jpeg"}}) {
    fenetre->LoadLogoImage(image(c.nom, c.largeur, c.hauteur, c.format));
    EXPECT_EQ(fenetre->f_BitmapLogo.Width, c.largeur) << c.nom;
    EXPECT_EQ(fenetre->ImageLogo->width(), c.previewLargeur) << c.nom;
    EXPECT_EQ(fenetre->ImageLogo->height(), c.previewHauteur) << c.nom;
  }
}

TEST_F(Presentation, UnreadablePicturesLeaveAnEmptyOneWithoutAMessage) {
  const std::string bon = image("bon.bmp", 40, 30, "BMP");
  std::vector<std::string> fichiers;
  // Cut short.
  {
    std::ifstream f(bon, std::ios::binary);
    std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The BMP header takes 54 bytes, so 80 bytes leave only 26 for the pixels of a 40 x 30
    // picture.
    std::ofstream(folder / "court.bmp", std::ios::binary) << octets.substr(0, 80);
    fichiers.push_back(folder / "court.bmp");
  }
  // Another format under the name.
  fichiers.push_back(image("png.bmp", 20, 20, "PNG"));
  fichiers.push_back(image("bmp.jpg", 20, 20, "BMP"));
  // 20 000 x 20 000 pixels announced by the header, no pixels behind it.
  {
    std::string entete(54, '\0');
    // BMP numbers are stored low byte first, and the shifts give that on any machine: 20000 is
    // 0x4E20 and is written as 20 4E 00 00.
    auto ecrire = [&entete](size_t p_pos, uint32_t p_valeur) {
      for (int i = 0; i < 4; ++i) entete[p_pos + size_t(i)] = char((p_valeur >> (8 * i)) & 0xff);
    };
    entete[0] = 'B';
    entete[1] = 'M';
    // The announced size, 54 + 20000 * 20000 * 4 = 1 600 000 054 bytes, fits in 32 bits, so the
    // header agrees with itself and only the pixels are absent.
    ecrire(2, 54u + 20000u * 20000u * 4u);
    ecrire(10, 54);
    ecrire(14, 40);
    ecrire(18, 20000);
    ecrire(22, 20000);
    entete[26] = 1;
    entete[28] = 32;
    std::ofstream(folder / "enorme.bmp", std::ios::binary) << entete;
    fichiers.push_back(folder / "enorme.bmp");
  }
  fichiers.push_back(folder / "absent.bmp");
  for (const std::string& f : fichiers) {
    // A good logo is loaded before each bad file, so a width of 0 afterwards proves that the old
    // picture was dropped, not merely that none was there.
    fenetre->LoadLogoImage(bon);
    ASSERT_EQ(fenetre->f_BitmapLogo.Width, 40);
    fenetre->LoadLogoImage(f);
    EXPECT_EQ(fenetre->f_BitmapLogo.Width, 0) << f;
    EXPECT_TRUE(fenetre->f_BitmapLogo.Pixels.empty()) << f;
    fenetre->LoadBackgroundImage(f);
    EXPECT_EQ(fenetre->f_BitmapBackground.Width, 0) << f;
  }
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(Presentation, TextsAreCutTo255CharactersAndThePasswordNeedsItsBox) {
  const std::string long300(300, 'a');
  std::string accents;
  // The limit counts characters, not bytes: these 300 take 600 bytes in UTF-8, and the cut leaves
  // 255 of them, 510 bytes. A cut at 255 bytes would split one in two.
  for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";  // é, two bytes each
  fenetre->FillInterfaceFromTrmProjet(projet, bateau());
  fenetre->EditAuthor->setText(QString::fromStdString(long300));
  fenetre->EditComment->setText(QString::fromStdString(accents));
  // The typed password stays in the edit while the box is off and the project gets an empty one;
  // checking the box later writes it without typing it again.
  fenetre->EditPassword->setText("secret");
  fenetre->CheckBoxPasswordProtected->setChecked(false);
  EXPECT_FALSE(fenetre->EditPassword->isEnabled());
  fenetre->FillTrmProjetFromInterface(projet, bateau());
  EXPECT_EQ(projet.f_auteur, std::string(255, 'a'));
  EXPECT_EQ(projet.f_commentaire.size(), 510u);
  EXPECT_FALSE(projet.f_protegeParMotDePasse);
  EXPECT_EQ(projet.f_motDePasse, "");
  fenetre->CheckBoxPasswordProtected->setChecked(true);
  EXPECT_TRUE(fenetre->EditPassword->isEnabled());
  fenetre->FillTrmProjetFromInterface(projet, bateau());
  EXPECT_EQ(projet.f_motDePasse, "secret");
}

TEST_F(Presentation, OkKeepsTheProjectChartWhileTheChartBoxIsHidden) {
  ASSERT_NE(projet.f_sailChart, nullptr);
  aller();
  ASSERT_NE(projet.f_sailChart, nullptr);
  EXPECT_EQ(projet.f_sailChart->Count(), 2);
  // isHidden() and not isVisible(): the window is not shown here, so isVisible() would be false
  // for its child widgets whether they were hidden or not.
  EXPECT_TRUE(fenetre->CheckBoxShowSailChart->isHidden());
}

TEST_F(Presentation, ProjectFieldsGoThroughTheWindowUnchanged) {
  projet.f_afficherImage = true;
  projet.f_afficherHTML = true;
  projet.f_selectionMateriauxActive = true;
  projet.f_memeMateriauPanneauxPatchs = false;
  projet.f_protegeParMotDePasse = true;
  projet.f_motDePasse = "pw";
  // Copied before aller(), which writes into the same project; a reference would compare the
  // result with itself.
  const t_Bitmap32 image = projet.f_image;
  const std::string html = projet.f_texteHTML.Text();
  aller();
  EXPECT_EQ(projet.f_auteur, "Sample designer");
  EXPECT_EQ(projet.f_emailConcepteur, "designer@example.org");
  EXPECT_TRUE(projet.f_selectionMateriauxActive);
  EXPECT_FALSE(projet.f_memeMateriauPanneauxPatchs);
  EXPECT_TRUE(fenetre->TreeViewMaterials->isEnabled());
  EXPECT_EQ(projet.f_motDePasse, "pw");
  EXPECT_TRUE(projet.f_ombresActives);
  EXPECT_TRUE(projet.f_afficherImage);
  EXPECT_EQ(projet.f_image, image);
  EXPECT_EQ(projet.f_texteHTML.Text(), html);
  EXPECT_EQ(projet.f_flagReserve1, 1);
}

TEST_F(Presentation, OkStoresTheSixBoxesInTheSettingsAndInputModeShowsIt) {
  fenetre->SetInputMode(false);
  EXPECT_EQ(fenetre->TBXItemCancel->text(), "Close");
  EXPECT_FALSE(fenetre->TBXItemOk->isVisible());
  fenetre->SetInputMode(true);
  EXPECT_EQ(fenetre->TBXItemCancel->text(), "Cancel");
  fenetre->CheckBoxShowReport->setChecked(true);
  fenetre->CheckBoxDisplayBackground->setChecked(true);
  fenetre->CheckBoxAllowRigEdition->setChecked(false);
  fenetre->TBXItemOkClick();
  EXPECT_TRUE(fenetre->f_sortieOk);
  EXPECT_TRUE(config().PresentationProperties.ShowFabricSheet);
  EXPECT_TRUE(config().PresentationProperties.DisplayBackground);
  EXPECT_FALSE(config().PresentationProperties.AllowRigEdition);
}

TEST_F(Presentation, EditButtonsTakeWhatTheImportWindowsReport) {
  // These callbacks take the place of the modal import windows, so click() returns at once. This
  // one reports true, and its 3 x 2 bitmap of 24 bytes is taken over.
  fenetre->f_editerImage = [](t_Bitmap32& pv_image) {
    pv_image = t_Bitmap32{3, 2, std::vector<uint8_t>(24, 9)};
    return true;
  };
  // Adds a line yet returns false, as a cancelled window would: the line must not reach
  // f_StringListHTML.
  fenetre->f_editerHTML = [](TStringList& pv_lignes) {
    pv_lignes.Add("<p>new</p>");
    return false;
  };
  fenetre->ButtonEditPicture->click();
  EXPECT_EQ(fenetre->f_BitmapPicture.Width, 3);
  fenetre->ButtonEditHTML->click();
  EXPECT_EQ(fenetre->f_StringListHTML.Count(), 0);
  // The select button: the chosen logo is loaded, checked and remembered.
  const std::string logo = image("logo.bmp", 30, 20, "BMP");
  // The select button is enabled only with this box checked, and click() on a disabled button does
  // nothing.
  fenetre->CheckBoxDisplayLogo->setChecked(true);
  std::string titre;
  fenetre->f_choisirImage = [&](const std::string& p_titre, const std::string&, const std::string&) {
    titre = p_titre;
    return logo;
  };
  fenetre->ButtonSelectLogo->click();
  EXPECT_EQ(titre, "Select image file");
  EXPECT_EQ(fenetre->f_BitmapLogo.Width, 30);
  EXPECT_EQ(config().PresentationProperties.LogoFilename, logo);
  EXPECT_TRUE(config().PresentationProperties.DisplayLogo);
}

TEST_F(Presentation, BothWindowsTakeTheirStoredPlacementOrTheirDefaultAndStoreItBack) {
  struct Cas {
    t_configWindow stockee;
    int gauche, haut;
  };
  // In the stored values the fourth number is the top and the fifth the left, so 70, 80 puts the
  // window at x 80, y 70. With -1 in both, the default place 390, 53 is used.
  for (const Cas& c : {Cas{{false, -1, -1, -1, -1, 0}, 390, 53}, Cas{{false, 500, 400, 70, 80, 0}, 80, 70}}) {
    config().confWindows.confFormPresentation = c.stockee;
    TFormPresentationProperties p;
    p.FormCreate();
    EXPECT_EQ(p.x(), c.gauche);
    EXPECT_EQ(p.y(), c.haut);
  }
  for (const Cas& c : {Cas{{false, -1, -1, -1, -1, 0}, 300, 100}, Cas{{true, 250, 300, 40, 60, 0}, 60, 40}}) {
    config().confWindows.confFormTrmViewerAssociatedInformationPanel = c.stockee;
    {
      // Leaving the block destroys the panel, and its moved position must be in the settings by
      // then, so the checks come after it.
      TFormTrmViewerAssociatedInformationPanel i;
      i.FormCreate();
      EXPECT_EQ(i.x(), c.gauche);
      EXPECT_EQ(i.y(), c.haut);
      i.move(11, 22);
    }
    EXPECT_EQ(config().confWindows.confFormTrmViewerAssociatedInformationPanel.left, 11);
    EXPECT_EQ(config().confWindows.confFormTrmViewerAssociatedInformationPanel.top, 22);
  }
}

}  // namespace presentation_properties_test
