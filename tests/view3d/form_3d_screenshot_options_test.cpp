/*
 * Drives the screenshot options window between a configuration record and a 3D view window. The
 * fixture fills the record with known values, attaches the view and loads the settings into the
 * controls; the tests then edit the controls, press OK or Cancel, and compare the record with what
 * they expect. Other tests cover the layout, the resizing of the view, the colour choice and the
 * grid of view points, which takes its eye positions from the view. The record belongs to a global
 * object and the window comes from a shared accessor, so both are made and released around each
 * test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QToolBar>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace form_3d_screenshot_options_test {

// A view window with no OpenGL host and an empty scene assembly. It still supplies the view size
// and the eye position that the options window works with.
class FenetreVisu : public TFormVisuSkeleton {
public:
  FenetreVisu() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}

protected:
  void AssemblerScene() override {}
};

// Records the value an input box proposes before answering from the script.
class DialoguesPropositions : public testsupport::ScriptedDialogs {
public:
  // The value is stored before the base class runs, because the same string is a reference through
  // which the answer comes back.
  bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
    propositions.push_back(value);
    return ScriptedDialogs::inputQuery(caption, prompt, value);
  }
  // Proposals in the order the boxes were opened, including those of boxes that were then
  // cancelled.
  std::vector<std::string> propositions;
};

// Holds the view and the options window. Tests reach the live settings through params() and the
// grid's text through cellule().
class OptionsCaptures : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    // params() dereferences the global software object, so this has to follow
    // CreateTrimoraSoftware.
    t_configRecord_Param3DScreenShotOptions& p = params();
    p.ScreenShotMode = 1;
    p.AnimationDuration = 3000;
    p.RotationStepDegree = 7.5f;
    p.NbFramesPerViewPointSwitch = 6;
    p.ExportJPG = true;
    p.ExportGIF = false;
    p.ExportAnimatedGIF = true;
    // Three different values, so that swapped channels would show up in the swatch.
    p.BackgroundColorR = 1;
    p.BackgroundColorG = 2;
    p.BackgroundColorB = 3;
    p.SetScreenshotSize = true;
    p.ImageWidth = 320;
    p.ImageHeight = 240;
    p.JpegQuality = 60;
    p.ExportWeb = true;
    p.ScreenshotsPath = "/shots";
    p.WebProjectName = "Project";
    p.WebNotes = "notes";
    // Set before the settings are loaded, because it decides how the rotation step is written: 7.5
    // with 2 decimals appears as 7.50.
    TrimoraSoftware->Config().Units.DigitsAngle = 2;
    visu = std::make_unique<FenetreVisu>();
    fenetre = GetForm3DScreenshotOptions();
    // The window gets a raw pointer and does not own the view, so the view has to outlive it. It
    // is attached before the settings are loaded.
    fenetre->FormVisu = visu.get();
    fenetre->InitFromTrmSettings();
  }
  // The options window goes first because it points at the view. The view goes next, while the
  // configuration still exists, and the registry fixture last.
  void TearDown() override {
    LibererForm3DScreenshotOptions();
    visu.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  // Returns a reference to the live record. A test that wants a snapshot must copy it into a
  // value, as avant and attendu do.
  static t_configRecord_Param3DScreenShotOptions& params() {
    return TrimoraSoftware->Config().Param3DScreenShotOptions;
  }
  // Row first, then column. A cell without an item reads as an empty string, so the result does
  // not tell a missing item from a blank one.
  std::string cellule(int r, int c) {
    QTableWidgetItem* i = fenetre->BKStringGridViewPoints->item(r, c);
    return i ? i->text().toStdString() : std::string();
  }

  std::unique_ptr<FenetreVisu> visu;
  // Not owned by the fixture: LibererForm3DScreenshotOptions releases it, and the pointer must be
  // fetched again after such a call.
  TForm3DScreenshotOptions* fenetre = nullptr;
};

TEST_F(OptionsCaptures, TheAccessorKeepsOneWindowWithItsCaptionAndSize) {
  EXPECT_EQ(GetForm3DScreenshotOptions(), fenetre);
  EXPECT_EQ(fenetre->windowTitle().toStdString(), "3D View screenshot options");
  // The designed size, wider when this desktop's font needs it for whole captions.
  EXPECT_EQ(fenetre->height(), 574);
  // The width may grow by half at the most, from 268 to 402, while the height is fixed.
  EXPECT_GE(fenetre->width(), 268);
  EXPECT_LE(fenetre->width(), 268 * 3 / 2);
  EXPECT_EQ(fenetre->TBXItemOK->text().toStdString(), "Ok");
  EXPECT_EQ(fenetre->TBXItemCancel->text().toStdString(), "Cancel");
  EXPECT_EQ(fenetre->TBXItemAddViewPoint->toolTip().toStdString(), "Add a view point");
  EXPECT_EQ(fenetre->TBXItemDeleteViewPoint->toolTip().toStdString(), "Delete selected view point");
  // Titles and boxes are paired by index, so the two lists must keep the same order.
  const std::vector<std::string> groupes = {"Screenshot mode:", "Animation parameters:", "Background color:",
                                            "Screenshot size:", "File format:", "Jpeg options:"};
  const std::vector<QGroupBox*> boites = {fenetre->GroupBoxMode,       fenetre->GroupBoxAnimation,
                                          fenetre->GroupBoxBackground, fenetre->GroupBoxSize,
                                          fenetre->GroupBoxFileFormat, fenetre->GroupBoxJpeg};
  for (size_t i = 0; i < groupes.size(); ++i) EXPECT_EQ(boites[i]->title().toStdString(), groupes[i]);
}

TEST_F(OptionsCaptures, LoadsTheSettingsAndStacksTheGroupsAboveTheToolBar) {
  EXPECT_TRUE(fenetre->TBXRadioButtonMultipleScreenshots->isChecked());
  EXPECT_FALSE(fenetre->TBXRadioButtonSingleScreenshot->isChecked());
  EXPECT_EQ(fenetre->EditAnimationDuration->text().toStdString(), "3000");
  EXPECT_EQ(fenetre->EditRotationStep->text().toStdString(), "7.50");
  EXPECT_EQ(fenetre->EditNbFramesPerViewPointSwitch->text().toStdString(), "6");
  EXPECT_TRUE(fenetre->TBXCheckBoxExportJPG->isChecked());
  EXPECT_FALSE(fenetre->TBXCheckBoxExportGIF->isChecked());
  EXPECT_TRUE(fenetre->TBXCheckBoxExportAnimatedGIF->isChecked());
  // Red is the low byte: R 1, G 2 and B 3 make 0x030201.
  EXPECT_EQ(fenetre->CouleurSwatch(), TColor(0x030201));
  EXPECT_EQ(fenetre->EditWidth->text().toStdString(), "320");
  EXPECT_EQ(fenetre->EditHeight->text().toStdString(), "240");
  EXPECT_EQ(fenetre->TrackBarJpegQuality->value(), 60);
  EXPECT_EQ(fenetre->LabelImageQuality->text().toStdString(), "60");
  // Walks upwards from the tool bar. Each group must end 10 pixels above the top of the one below
  // it, and its own top then becomes the next limit; a group at y 400 with height 90 fits a limit
  // of 500.
  int bas = fenetre->TBXToolbarBottom->y();
  for (QGroupBox* g : {fenetre->GroupBoxJpeg, fenetre->GroupBoxFileFormat, fenetre->GroupBoxSize,
                       fenetre->GroupBoxBackground, fenetre->GroupBoxAnimation}) {
    SCOPED_TRACE(g->title().toStdString());
    EXPECT_EQ(g->y() + g->height() + 10, bas);
    bas = g->y();
  }
  EXPECT_GE(fenetre->GroupBoxAnimation->y(), fenetre->PanelCustomViewPointsOptions->geometry().bottom());
}

// However it is shown, the window never piles its groups at the top: a new window has them
// in place before it reads the settings.
TEST_F(OptionsCaptures, ANewWindowHasItsGroupsInPlaceBeforeReadingTheSettings) {
  // Releases the fixture's window to get a new one, and deliberately calls no InitFromTrmSettings,
  // so the positions seen are those the window has from its creation.
  LibererForm3DScreenshotOptions();
  fenetre = GetForm3DScreenshotOptions();
  const std::vector<QWidget*> groupes = {fenetre->GroupBoxMode,       fenetre->PanelRotatingOptions,
                                         fenetre->PanelCustomViewPointsOptions, fenetre->GroupBoxAnimation,
                                         fenetre->GroupBoxBackground, fenetre->GroupBoxSize,
                                         fenetre->GroupBoxFileFormat, fenetre->GroupBoxJpeg,
                                         fenetre->TBXToolbarBottom};
  // Starting j after i checks each pair once and never a widget against itself: 36 pairs for nine
  // widgets. geometry() is relative to the parent, so the comparison has meaning between siblings.
  for (size_t i = 0; i < groupes.size(); ++i)
    for (size_t j = i + 1; j < groupes.size(); ++j)
      EXPECT_FALSE(groupes[i]->geometry().intersects(groupes[j]->geometry()))
          << groupes[i]->objectName().toStdString() << " " << i << " / " << j;
}

TEST_F(OptionsCaptures, TheRotationStepGoesOutWithTheAngleDecimalsAndComesBackInDegrees) {
  struct Cas {
    int32_t decimales;
    float pas;
    const char* texte;
    float relu;
  };
  // OK saves the text shown, not the original number, so rounding sticks: 10.4 with no decimals
  // becomes 10. The value 7.125 is exact in binary and thus a true tie, which is expected to round
  // up to 7.13.
  const Cas cas[] = {{2, 7.125f, "7.13", 7.13f}, {0, 10.4f, "10", 10.0f}, {3, 0.25f, "0.250", 0.25f}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    TrimoraSoftware->Config().Units.DigitsAngle = c.decimales;
    params().RotationStepDegree = c.pas;
    // Loads again after both changes, since the number of decimals and the step are read together
    // to form the text.
    fenetre->InitFromTrmSettings();
    EXPECT_EQ(fenetre->EditRotationStep->text().toStdString(), c.texte);
    fenetre->TBXItemOKClick();
    EXPECT_FLOAT_EQ(params().RotationStepDegree, c.relu);
  }
}

TEST_F(OptionsCaptures, OkCopiesTheRecordBackAndFiresTheEvent) {
  int evenements = 0;
  // The handler captures a local by reference, so it must not fire once the test body has
  // returned.
  fenetre->OnSave3DViewScreenshots = [&](void*) { ++evenements; };
  fenetre->TBXRadioButtonCustomViewPointsScreenshots->setChecked(true);
  // Text that does not parse leaves the stored duration at 3000, which is why attendu gets no new
  // duration below.
  fenetre->EditAnimationDuration->setText("abc");
  fenetre->EditRotationStep->setText("12.25");
  fenetre->EditNbFramesPerViewPointSwitch->setText("9");
  fenetre->EditWidth->setText("800");
  fenetre->EditHeight->setText("600");
  fenetre->TBXCheckBoxExportGIF->setChecked(true);
  // Read from the low byte up, this is red AA, green BB and blue CC, the three values expected in
  // the record.
  fenetre->SetCouleurSwatch(0x00CCBBAA);
  // The slider and its label accept 0, but the saved quality is expected to be raised to 1.
  fenetre->TrackBarJpegQuality->setValue(0);
  EXPECT_EQ(fenetre->LabelImageQuality->text().toStdString(), "0");
  // Copied before OK and then changed field by field. Comparing whole records also catches a write
  // to a field that should have stayed as it was.
  t_configRecord_Param3DScreenShotOptions attendu = params();
  fenetre->TBXItemOKClick();
  EXPECT_TRUE(fenetre->SortieOk());
  EXPECT_EQ(evenements, 1);
  attendu.ScreenShotMode = 2;
  attendu.RotationStepDegree = 12.25f;
  attendu.NbFramesPerViewPointSwitch = 9;
  attendu.ImageWidth = 800;
  attendu.ImageHeight = 600;
  attendu.ExportGIF = true;
  attendu.BackgroundColorR = 0xAA;
  attendu.BackgroundColorG = 0xBB;
  attendu.BackgroundColorB = 0xCC;
  attendu.JpegQuality = 1;
  EXPECT_EQ(params(), attendu);  // the duration and the web fields as they were
  // Showing the window again must clear the accepted state left by the previous OK.
  fenetre->show();
  EXPECT_FALSE(fenetre->SortieOk());
  fenetre->hide();
}

TEST_F(OptionsCaptures, OkRefusesStepsSizesAndFrameCountsThatCannotWork) {
  struct Cas {
    const char *pas, *frames, *largeur, *hauteur;
  };
  // Each row gives four unusable texts at once: zero, negative, too large, not a number, or empty.
  // The text 1e3 is refused as a width although it would read as 1000 in floating-point notation.
  const Cas cas[] = {{"0", "0", "0", "10001"}, {"-5", "-1", "-3", "0"}, {"0.05", "abc", "abc", ""},
                     {"abc", "", "1e3", "20000"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.pas);
    fenetre->EditRotationStep->setText(c.pas);
    fenetre->EditNbFramesPerViewPointSwitch->setText(c.frames);
    fenetre->EditWidth->setText(c.largeur);
    fenetre->EditHeight->setText(c.hauteur);
    fenetre->TBXItemOKClick();
    // The values from SetUp must survive each row, so one row cannot affect the next.
    EXPECT_EQ(params().RotationStepDegree, 7.5f);
    EXPECT_EQ(params().NbFramesPerViewPointSwitch, 6);
    EXPECT_EQ(params().ImageWidth, 320);
    EXPECT_EQ(params().ImageHeight, 240);
  }
  // The limits themselves are accepted: 10000 and 1 for the sizes, and 0.1 for the step, where
  // 10001, 0 and 0.05 were refused above.
  fenetre->EditWidth->setText("10000");
  fenetre->EditHeight->setText("1");
  fenetre->EditRotationStep->setText("0.1");
  fenetre->TBXItemOKClick();
  EXPECT_EQ(params().ImageWidth, 10000);
  EXPECT_EQ(params().ImageHeight, 1);
  EXPECT_FLOAT_EQ(params().RotationStepDegree, 0.1f);
}

TEST_F(OptionsCaptures, CancelWritesNothing) {
  // A copy, not a reference; compared with the live record it would otherwise always be equal.
  const t_configRecord_Param3DScreenShotOptions avant = params();
  fenetre->show();
  fenetre->EditAnimationDuration->setText("10");
  fenetre->TBXRadioButtonSingleScreenshot->setChecked(true);
  // Goes through the action, so its connection to the cancel handler is tested along with the
  // handler's effect.
  fenetre->TBXItemCancel->trigger();
  EXPECT_FALSE(fenetre->SortieOk());
  EXPECT_FALSE(fenetre->isVisible());
  EXPECT_EQ(params(), avant);
}

TEST_F(OptionsCaptures, SetResizesTheViewAreaKeepingWhatDoesNotParse) {
  // A known starting size, so that a dimension left alone can be recognised: the width stays 300
  // while the height goes from 200 to 150.
  visu->SetTailleVue(300, 200);
  fenetre->EditWidth->setText("abc");
  fenetre->EditHeight->setText("150");
  fenetre->ButtonSet3DViewFormSize->click();
  int32_t l = 0, h = 0;
  visu->GetTailleVue(l, h);
  EXPECT_EQ(l, 300);
  EXPECT_EQ(h, 150);
  fenetre->EditWidth->setText("250");
  // Zero parses but is no usable size, so the height keeps the 150 set by the first click while
  // the width becomes 250.
  fenetre->EditHeight->setText("0");
  fenetre->ButtonSet3DViewFormSizeClick();
  visu->GetTailleVue(l, h);
  EXPECT_EQ(l, 250);
  EXPECT_EQ(h, 150);
}

TEST_F(OptionsCaptures, TheSizeSwitchEnablesTheSizeControls) {
  const std::vector<QWidget*> controles = {fenetre->PanelScreenshotSize, fenetre->EditWidth, fenetre->EditHeight,
                                           fenetre->LabelWidth, fenetre->LabelHeight,
                                           fenetre->ButtonSet3DViewFormSize};
  // SetUp loaded the switch as checked, so this is a real change of state; Qt emits toggled only
  // when the state changes.
  fenetre->TBXCheckBoxSetScreenshotSize->setChecked(false);
  for (QWidget* w : controles) EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  // The switch must stay enabled itself, or the size controls could not be turned on again.
  EXPECT_TRUE(fenetre->TBXCheckBoxSetScreenshotSize->isEnabled());
  fenetre->TBXCheckBoxSetScreenshotSize->setChecked(true);
  for (QWidget* w : controles) EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(OptionsCaptures, TheSwatchTakesTheChosenColourOnlyWhenAccepted) {
  // Writes a colour and then refuses it. The swatch must therefore not be changed through the
  // reference before the answer is known.
  fenetre->f_choisirCouleur = [](TColor& c) {
    c = 0x00445566;
    return false;
  };
  fenetre->ShapeBackGroundColorClick();
  EXPECT_EQ(fenetre->CouleurSwatch(), TColor(0x030201));
  fenetre->f_choisirCouleur = [](TColor& c) {
    c = 0x00445566;
    return true;
  };
  fenetre->ShapeBackGroundColorClick();
  EXPECT_EQ(fenetre->CouleurSwatch(), TColor(0x00445566));
}

TEST_F(OptionsCaptures, TheViewPointGridAddsDeletesAndRenames) {
  fenetre->RemplirGrilleViewPoints();
  // With an empty list the grid still has two rows, the header and one blank row.
  EXPECT_EQ(fenetre->BKStringGridViewPoints->rowCount(), 2);
  EXPECT_EQ(cellule(0, 0), "#");
  EXPECT_EQ(cellule(0, 1), "Name");
  EXPECT_EQ(cellule(1, 0), "");
  EXPECT_EQ(cellule(1, 1), "");

  DialoguesPropositions dialogues;
  TVisionneuse3D& v = visu->Visionneuse3DSkeleton();
  // The eye is moved between the two additions. The first entry must still hold (1, 2, 3)
  // afterwards, which shows that the position was copied when the view point was added.
  v.PositionOeil().set_xyz({1, 2, 3});
  dialogues.scriptInput("Bow");
  fenetre->TBXItemAddViewPoint->trigger();
  v.PositionOeil().set_xyz({4, 5, 6});
  dialogues.scriptInput("Stern");
  fenetre->TBXItemAddViewPointClick();
  // No answer is scripted for this third box, so nothing is added, yet its proposal is recorded:
  // the number follows the list's count, 2 at this point.
  fenetre->TBXItemAddViewPointClick();  // cancelled
  EXPECT_EQ(dialogues.propositions, (std::vector<std::string>{"View 0", "View 1", "View 2"}));
  ASSERT_EQ(dialogues.entries().size(), 3u);
  EXPECT_EQ(dialogues.entries()[0].caption, "Viewpoint name");
  EXPECT_EQ(dialogues.entries()[0].text, "Enter a name for this viewpoint: ");
  // A reference to the window's own list, so the renames and deletions below show through it
  // without fetching it again.
  t_listeVisuViewPoint& liste = fenetre->ListeViewPoints();
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0).nom, "Bow");
  EXPECT_EQ(liste.get_element(0).viewPoint.posOeil, (t_vect3{1, 2, 3}));
  EXPECT_EQ(liste.get_element(1).viewPoint.posOeil, (t_vect3{4, 5, 6}));
  EXPECT_EQ(fenetre->BKStringGridViewPoints->rowCount(), 3);
  // Grid row r shows list element r - 1, because row 0 is the header; row 2 is therefore Stern,
  // element 1.
  EXPECT_EQ(cellule(2, 0), "2");
  EXPECT_EQ(cellule(2, 1), "Stern");

  // Editing the name column renames; the number column and a row past the list do not.
  fenetre->BKStringGridViewPoints->item(2, 1)->setText("Aft");
  EXPECT_EQ(liste.get_element(1).nom, "Aft");
  // The handler takes the column first and then the row, the reverse of cellule and item. These
  // calls mean the number column of row 1, and the name column of row 3, which would be element 2
  // of a list of two.
  fenetre->BKStringGridViewPointsSetEditText(0, 1, "x");
  fenetre->BKStringGridViewPointsSetEditText(1, 3, "x");
  EXPECT_EQ(liste.get_element(0).nom, "Bow");
  // While the flag is false the handler ignores edits. It is set back afterwards because the check
  // after the deletion expects it to be true.
  fenetre->f_interfaceConnected = false;
  fenetre->BKStringGridViewPointsSetEditText(1, 1, "ignored");
  EXPECT_EQ(liste.get_element(0).nom, "Bow");
  fenetre->f_interfaceConnected = true;

  // Row 1 is element 0, so Bow is deleted and Aft moves up to index 0.
  fenetre->BKStringGridViewPoints->setCurrentCell(1, 1);
  fenetre->TBXItemDeleteViewPoint->trigger();
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.get_element(0).nom, "Aft");
  EXPECT_TRUE(fenetre->f_interfaceConnected);
  // With the header as the current row there is no matching element, and the deletion must leave
  // the list alone.
  fenetre->BKStringGridViewPoints->setCurrentCell(0, 1);
  fenetre->TBXItemDeleteViewPointClick();
  EXPECT_EQ(liste.Count(), 1);
}

}  // namespace form_3d_screenshot_options_test
