// The material library window offscreen: placement, column widths, the table it shows,
// the colour mark, closing keys and the look-ups through the registered getter.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/material_library.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace material_library_window_test {

// Runs the material library window against a small file of cloths written afresh for each test.
// SetUp writes the file and resets the stored window settings, Creer builds the window from them,
// and the tests then act through widgets, signals or sent events. Results are read back from the
// table, the edits, the logic object behind the window, the scripted dialogs, the saved file or
// the painted pixels. The configuration and the registered getter are global, so TearDown has to
// undo both.
void Application() {
  static int argc = 1;
  static char nom[] = "test_structure";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Company and colour are the same for each cloth, so tests tell rows apart by name and weight, and
// a look-up by name and colour can count on "White".
t_material Tissu(const std::string& p_nom, const std::string& p_grammage, const std::string& p_archive = "") {
  t_material m;
  m.f_FullName = p_nom;
  m.f_Company = "Kwo";
  m.f_color = "White";
  m.f_surfaceWeightGrM2 = p_grammage;
  m.f_Archive = p_archive;
  return m;
}

// A left click as the mouse gives it: press, then release.
void Cliquer(QWidget* p_widget, QPoint p_point) {
  const QPointF local(p_point), global(p_widget->mapToGlobal(local));
  QMouseEvent appui(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers synchronously: the widget has handled the press before the release is
  // built.
  QApplication::sendEvent(p_widget, &appui);
  // The buttons argument is the state after the event, hence the left button on the press and none
  // on the release.
  QMouseEvent relache(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(p_widget, &relache);
}

// The pixels of a painted cell that stand out from its background (its commonest colour):
// the text drawn in it.
int PixelsDeTexte(const QImage& p_image, const QRect& p_cellule) {
  // Counts each colour of the cell. QRect's bottom() and right() are the last pixels inside it, so
  // the loops include them.
  std::map<QRgb, int> nombres;
  for (int y = p_cellule.top(); y <= p_cellule.bottom(); ++y)
    for (int x = p_cellule.left(); x <= p_cellule.right(); ++x) ++nombres[p_image.pixel(x, y)];
  // The commonest colour is taken as background, which needs a cell where text covers less than
  // the ground. On a tie the lowest colour value wins, as the map is walked in order.
  QRgb fond = 0;
  int plus = 0;
  for (const auto& [couleur, n] : nombres)
    if (n > plus) plus = n, fond = couleur;
  // Only a grey difference above 80 counts, which drops faint edge smoothing: on a white ground
  // (255) a pixel of grey 180 is 75 away and ignored, one of grey 100 is 155 away and counted.
  int texte = 0;
  for (int y = p_cellule.top(); y <= p_cellule.bottom(); ++y)
    for (int x = p_cellule.left(); x <= p_cellule.right(); ++x)
      if (std::abs(qGray(p_image.pixel(x, y)) - qGray(fond)) > 80) ++texte;
  return texte;
}

// Leaves the window unbuilt after SetUp, so that a test can still change the configuration or the
// file before calling Creer.
class FenetreBibliotheque : public ::testing::Test {
protected:
  void SetUp() override {
    Application();
    CreateTrimoraSoftware();
    t_materialList l(false);
    for (const t_material& m : {Tissu("Dacron 170", "170"), Tissu("Dacron 220", "220"), Tissu("Laminate X", "100"),
                                Tissu("Nylon 40", "90"), Tissu("Old cloth", "80", "1")})
      l.ajouter(m);
    fichier = dossier / "materials.csv";
    l.SaveMaterialListToFile(fichier, ";");
    t_configRecord& c = TrimoraSoftware->Config();
    c.Paths.MaterialsFile = fichier;
    // With a width of -1 the stored placement is not used and the window opens at its designed
    // place, left 390 and top 53.
    c.confWindows.confFormMaterialLibrary.width = -1;
    t_configRecord_FormMaterialLibrary& t = c.FormMaterialLibrary;
    // Negative widths likewise stand for nothing stored, so the columns open at kLargeursColonnes.
    for (int32_t* v : {&t.ColSize_Fullname, &t.ColSize_Company, &t.ColSize_Material, &t.ColSize_Category,
                       &t.ColSize_Width, &t.ColSize_Color, &t.ColSize_Desc, &t.ColSize_SurfaceWeight,
                       &t.ColSize_Thickness, &t.ColSize_Stiffness, &t.ColSize_Archive})
      *v = -10;
  }
  void TearDown() override {
    // Freeing the window writes its placement and column widths to the configuration, so it must
    // happen while TrimoraSoftware still exists.
    fenetre.reset();
    // A getter registered by a test captures that test's locals and the fixture by reference, so
    // it must not outlive them.
    BrancherGetterFormMaterialLibrary(nullptr);
    DiscardTrimoraSoftware();
  }
  // Builds the window without showing it; tests that need painting, closing or visibility call
  // show() themselves. A window already held is freed by the assignment, before FormCreate runs on
  // the new one.
  TFormMaterialLibrary& Creer() {
    fenetre = std::make_unique<TFormMaterialLibrary>();
    fenetre->FormCreate();
    return *fenetre;
  }
  // Reads the first column in display order, so sorting, filtering and insertion all show in the
  // result.
  std::vector<std::string> Noms() const {
    std::vector<std::string> v;
    for (int i = 0; i < fenetre->ListViewMaterials->topLevelItemCount(); ++i)
      v.push_back(fenetre->ListViewMaterials->topLevelItem(i)->text(0).toStdString());
    return v;
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::string fichier;
  std::unique_ptr<TFormMaterialLibrary> fenetre;
};

TEST_F(FenetreBibliotheque, OpensAtTheDesignedPlaceAndWidthsAndStoresThemWhenFreed) {
  TFormMaterialLibrary& f = Creer();
  EXPECT_EQ(f.windowTitle().toStdString(), "Material library");
  EXPECT_EQ(f.geometry().top(), 53);
  EXPECT_EQ(f.geometry().left(), 390);
  for (int c = 1; c < kMaterialLibraryColumnCount; ++c)
    EXPECT_EQ(f.ListViewMaterials->columnWidth(c), TFormMaterialLibrary::kLargeursColonnes[size_t(c)]) << c;
  f.ListViewMaterials->setColumnWidth(1, 150);
  f.setGeometry(100, 120, 900, 700);
  // The configuration is filled in by the destructor, so the window has to be freed before the
  // values are checked.
  fenetre.reset();
  const t_configRecord& c = TrimoraSoftware->Config();
  EXPECT_EQ(c.FormMaterialLibrary.ColSize_Company, 150);
  EXPECT_EQ(c.confWindows.confFormMaterialLibrary.left, 100);
  EXPECT_EQ(c.confWindows.confFormMaterialLibrary.top, 120);
  EXPECT_EQ(c.confWindows.confFormMaterialLibrary.width, 900);

  // A stored placement and width are applied at the next creation.
  TFormMaterialLibrary& g = Creer();
  EXPECT_EQ(g.geometry().left(), 100);
  EXPECT_EQ(g.geometry().top(), 120);
  EXPECT_EQ(g.ListViewMaterials->columnWidth(1), 150);
}

TEST_F(FenetreBibliotheque, TableShowsTheNonArchivedClothsWithCaptions) {
  TFormMaterialLibrary& f = Creer();
  // "Old cloth" is in the file but carries the archive mark "1", so four of the five cloths are
  // listed.
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Dacron 170", "Dacron 220", "Laminate X", "Nylon 40"}));
  // The minus tells that archived cloths are hidden; it turns to "A+" once the filter lets them
  // in.
  EXPECT_EQ(f.ListViewMaterials->headerItem()->text(10).toStdString(), "A-");
  EXPECT_EQ(f.ListViewMaterials->headerItem()->text(7).toStdString(), "Surface weight (g/m²)");
  EXPECT_TRUE(f.LinkResetFilters->isHidden());
  EXPECT_FALSE(f.LinkMatrixCalculator->isHidden());

  // A row click fills the edits; "Modify" on it and closing with Yes saves the file.
  f.ListViewMaterials->topLevelItem(2)->setSelected(true);
  EXPECT_EQ(f.JvEditName->text().toStdString(), "Laminate X");
  f.JvEditSurfaceWeight->setText("105");
  f.ButtonModify->click();
  EXPECT_EQ(f.ListViewMaterials->topLevelItem(2)->text(7).toStdString(), "105");
  EXPECT_TRUE(f.ListViewMaterials->topLevelItem(2)->isSelected());
  // The answer is queued before close(), which asks the question while it runs.
  dialogues.scriptAnswer(mrYes);
  f.show();
  f.close();
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"Your main material library has changed. Do you want to save it?",
                                                         "Trimora main material library saved."}));
  t_materialList relue(false);
  std::string sep;
  relue.LoadMaterialListFromFile(fichier, sep);
  // All five cloths are written back, the hidden archived one included, so saving does not depend
  // on the filter. Nothing was sorted, so the changed cloth is still at index 2.
  ASSERT_EQ(relue.Count(), 5);
  EXPECT_EQ(relue.get_element(2)->f_surfaceWeightGrM2, "105");
}

TEST_F(FenetreBibliotheque, ClearColorShowsTheNoColourMark) {
  TFormMaterialLibrary& f = Creer();
  f.show();
  // Replaces the colour choice with a fixed answer, so no dialog opens; returning true means a
  // colour was chosen.
  f.Logique().f_choisirCouleur = [](std::string& pv) {
    pv = "#102030";
    return true;
  };
  f.ListViewMaterials->topLevelItem(0)->setSelected(true);
  EXPECT_FALSE(f.ShapeNoColor->isHidden());
  f.ShapeColor->click();
  EXPECT_TRUE(f.ShapeNoColor->isHidden());
  // Choosing or clearing a colour changes only the edited values; the row and its icon follow when
  // "Modify" is clicked.
  f.ButtonModify->click();
  EXPECT_EQ(f.Logique().Lignes()[0]->f_colorCode, "#102030");
  EXPECT_FALSE(f.ListViewMaterials->topLevelItem(0)->icon(5).isNull());
  f.PopupMenuColor->actions()[0]->trigger();
  EXPECT_FALSE(f.ShapeNoColor->isHidden());
  f.ButtonModify->click();
  EXPECT_EQ(f.Logique().Lignes()[0]->f_colorCode, "");
  EXPECT_TRUE(f.ListViewMaterials->topLevelItem(0)->icon(5).isNull());
}

TEST_F(FenetreBibliotheque, DoubleClickActsAsOkAndEscapeClosesWithoutIt) {
  TFormMaterialLibrary& f = Creer();
  f.show();
  QTreeWidgetItem* ligne = f.ListViewMaterials->topLevelItem(3);
  ligne->setSelected(true);
  // The signal is emitted directly, so this checks the window's reaction and not Qt's detection of
  // a double click.
  emit f.ListViewMaterials->itemDoubleClicked(ligne, 0);
  EXPECT_TRUE(f.Logique().SortieOk());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.Logique().f_LastMaterialSelected_Name, "Nylon 40");

  f.show();
  // Showing the window again clears the earlier Ok, so the false read after Escape is not a
  // leftover from the double click.
  EXPECT_FALSE(f.Logique().SortieOk());
  QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&f, &echap);
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.Logique().SortieOk());
}

TEST_F(FenetreBibliotheque, TheReportReachesTheWindowThroughTheRegisteredGetter) {
  EXPECT_EQ(MaterialLibrary(), nullptr);
  int creations = 0;
  // Creates the window on the first call and returns the same one afterwards, so the several calls
  // to MaterialLibrary() below give one creation.
  BrancherGetterFormMaterialLibrary([&]() -> QWidget* {
    if (!fenetre) {
      ++creations;
      Creer();
    }
    return fenetre.get();
  });
  ASSERT_NE(MaterialLibrary(), nullptr);
  EXPECT_EQ(MaterialLibrary(), &fenetre->Logique());
  EXPECT_EQ(MaterialLibrary()->GetMaterialSurfaceWeightGrM2("Nylon 40", "White"), "90");
  EXPECT_EQ(creations, 1);
}

TEST_F(FenetreBibliotheque, HeaderClickSortsAndFilterMenuFilters) {
  TFormMaterialLibrary& f = Creer();
  emit f.ListViewMaterials->header()->sectionClicked(7);
  // The weights sort as text, not as numbers: "100", "170", "220", "90", since '9' comes after
  // '2'. By value Nylon 40 would come first.
  EXPECT_EQ(Noms(), (std::vector<std::string>{"Laminate X", "Dacron 170", "Dacron 220", "Nylon 40"}));
  EXPECT_EQ(f.ListViewMaterials->headerItem()->text(7).toStdString(), "Surface weight (g/m²) ▲");
  f.OuvrirMenuFiltre(10, QPoint(0, 0));
  const QList<QAction*> items = f.TBXPopupMenuFilter->actions();
  // The archive column offers three entries: 0 shows all cloths, 1 the non-archived and 2 the
  // archived.
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[1]->text().toStdString(), "Not archive");
  items[0]->trigger();
  // trigger() runs the action without closing the menu, so it is hidden by hand.
  f.TBXPopupMenuFilter->hide();
  EXPECT_EQ(Noms().size(), 5u);
  EXPECT_FALSE(f.LinkResetFilters->isHidden());
  EXPECT_EQ(f.ListViewMaterials->headerItem()->text(10).toStdString(), "A+");
}

// "Add" puts the edited cloth after the selected row and selects it: the new row (and any
// selected row) is painted with its texts at once, on the selection colour.
TEST_F(FenetreBibliotheque, AddedRowShowsItsTextsAtOnce) {
  TFormMaterialLibrary& f = Creer();
  f.show();
  QApplication::processEvents();
  QTreeWidget* t = f.ListViewMaterials;
  // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to the
  // tree widget.
  Cliquer(t->viewport(), t->visualItemRect(t->topLevelItem(1)).center());
  ASSERT_EQ(f.JvEditName->text().toStdString(), "Dacron 220");
  f.JvEditName->setText("Added cloth");
  Cliquer(f.ButtonAdd, f.ButtonAdd->rect().center());
  ASSERT_EQ(Noms(), (std::vector<std::string>{"Dacron 170", "Dacron 220", "Added cloth", "Laminate X", "Nylon 40"}));
  ASSERT_TRUE(t->topLevelItem(2)->isSelected());

  // Grabbed with no event processing since the click on "Add", so a row that gets its texts only
  // later would fail. Widget coordinates match image pixels as long as the device pixel ratio is
  // 1.
  const QImage image = t->viewport()->grab().toImage();
  for (int ligne : {1, 2}) {
    const QRect r = t->visualItemRect(t->topLevelItem(ligne));
    // Name, company, colour and surface weight, the columns for which Tissu supplies a text.
    for (int colonne : {0, 1, 5, 7}) {
      // Shrunk by 2 pixels on each side, so that grid lines, the focus frame or a neighbouring
      // cell are not counted as text.
      const QRect cellule(t->header()->sectionViewportPosition(colonne) + 2, r.top() + 2, t->columnWidth(colonne) - 4,
                          r.height() - 4);
      EXPECT_GT(PixelsDeTexte(image, cellule), 20) << "row " << ligne << ", column " << colonne;
    }
  }
  // The selection shows as such.
  const QRect r = t->visualItemRect(t->topLevelItem(2));
  // Tissu sets nothing for column 2, so the sampled point is bare background and shows the
  // highlight colour.
  EXPECT_EQ(image.pixelColor(t->header()->sectionViewportPosition(2) + 10, r.center().y()),
            t->palette().color(QPalette::Highlight));
}

// The archive mark of a cloth decides whether the table shows it at opening: "1" once
// trimmed is archived, any other mark is not.
TEST_F(FenetreBibliotheque, OnlyTheMarkOneHidesAClothAtOpening) {
  // The mark is also put in the cloth's name, in quotes, so that "1" and " 1 " give distinct rows.
  struct Cas {
    const char* marque;
    bool archive;
  } cas[] = {{"", false}, {"0", false}, {"1", true}, {" 1 ", true}, {"x", false}};
  t_materialList l(false);
  for (const Cas& c : cas) l.ajouter(Tissu(std::string("Mark '") + c.marque + "'", "100", c.marque));
  // Replaces the file written by SetUp, and so must come before Creer reads it.
  l.SaveMaterialListToFile(fichier, ";");
  TFormMaterialLibrary& f = Creer();
  std::vector<std::string> montres, archives;
  // Splits the names in file order: marks "", "0" and "x" are expected at opening, "1" and " 1 "
  // under the "Archive" filter.
  for (const Cas& c : cas) (c.archive ? archives : montres).push_back(std::string("Mark '") + c.marque + "'");
  EXPECT_EQ(Noms(), montres);
  f.OuvrirMenuFiltre(10, QPoint(0, 0));
  f.TBXPopupMenuFilter->actions()[2]->trigger();  // "Archive"
  f.TBXPopupMenuFilter->hide();
  EXPECT_EQ(Noms(), archives);
  for (int i = 0; i < f.ListViewMaterials->topLevelItemCount(); ++i)
    EXPECT_EQ(f.ListViewMaterials->topLevelItem(i)->text(10).toStdString(), "X");
}

// What the window shows with no row selected, and the messages of its commands: no empty
// brackets or quotes where a name was meant to be, and no item without a caption.
TEST_F(FenetreBibliotheque, NothingSelectedLeavesNoPlaceholderInAnyText) {
  TrimoraSoftware->Config().Paths.MaterialsFile.clear();
  TFormMaterialLibrary& f = Creer();
  f.show();
  QApplication::processEvents();
  std::vector<std::string> textes;
  auto garder = [&textes](const QString& t) { textes.push_back(t.toStdString()); };
  // Gathers the texts a user could read at this moment; it is called again after each change of
  // state, and the checks run once over everything at the end.
  auto lireTout = [&] {
    garder(f.windowTitle());
    // isVisibleTo asks whether the label would show if the window did, which leaves out those
    // hidden on purpose.
    for (QLabel* l : f.findChildren<QLabel*>())
      if (l->isVisibleTo(&f)) garder(l->text()), garder(l->toolTip());
    for (QAbstractButton* b : f.findChildren<QAbstractButton*>())
      if (b->isVisibleTo(&f)) garder(b->text()), garder(b->toolTip());
    for (int c = 0; c < kMaterialLibraryColumnCount; ++c) garder(f.ListViewMaterials->headerItem()->text(c));
    std::vector<QMenu*> menus = {f.TBXPopupMenuMaterialActions, f.PopupMenuColor};
    for (QMenu* m : menus)
      for (QAction* a : m->actions()) {
        EXPECT_FALSE(a->text().isEmpty()) << m->objectName().toStdString();
        garder(a->text()), garder(a->toolTip());
      }
    for (int c = 0; c < kMaterialLibraryColumnCount; ++c) {
      // One menu object serves all columns, so each column's entries are read before the next
      // opening.
      f.OuvrirMenuFiltre(c, QPoint(0, 0));
      for (QAction* a : f.TBXPopupMenuFilter->actions()) {
        EXPECT_FALSE(a->text().trimmed().isEmpty()) << "filter menu of column " << c;
        garder(a->text());
      }
      f.TBXPopupMenuFilter->hide();
    }
  };
  lireTout();
  EXPECT_FALSE(f.LinkFindLastSelected->isEnabled());
  // The commands a user may try with nothing selected, on the main and on the project
  // source, neither of which has a file here.
  Cliquer(f.LinkFindLastSelected, f.LinkFindLastSelected->rect().center());
  f.ButtonModify->click();
  f.LinkReloadLibrary->click();
  f.ComboBoxLibrarySource->setCurrentIndex(1);
  // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so the signal is
  // sent by hand.
  emit f.ComboBoxLibrarySource->activated(1);
  lireTout();
  f.LinkReloadLibrary->click();
  f.ButtonOk->click();
  // "Ok" closes the window, so it is shown again to read its texts after an Ok without a
  // selection.
  f.show();
  lireTout();
  for (const std::string& t : dialogues.texts()) textes.push_back(t);
  // One message for each of the two reloads, main source first; the link, "Modify" and "Ok" add
  // none when nothing is selected.
  EXPECT_EQ(dialogues.texts(), (std::vector<std::string>{"No main material library file is set.",
                                                         "No project material library file is open."}));
  for (const std::string& t : textes) {
    for (const char* vide : {"()", "[]", "\"\"", "( )"}) EXPECT_EQ(t.find(vide), std::string::npos) << t;
    // A label followed by nothing, such as "Filename: " without a file.
    EXPECT_FALSE(t.size() >= 2 && t.compare(t.size() - 2, 2, ": ") == 0) << t;
  }
  EXPECT_EQ(f.LinkFindLastSelected->text().toStdString(), "Find last selected material");
}

// Once a cloth was chosen with "Ok" the link names it and finds it again.
TEST_F(FenetreBibliotheque, FindLastSelectedNamesTheClothChosenWithOk) {
  TFormMaterialLibrary& f = Creer();
  f.show();
  f.ListViewMaterials->topLevelItem(3)->setSelected(true);
  f.ButtonOk->click();
  f.show();
  EXPECT_EQ(f.LinkFindLastSelected->text().toStdString(), "Find last selected material (Nylon 40, White)");
  ASSERT_TRUE(f.LinkFindLastSelected->isEnabled());
  // Empties the selection first, so that the name read below can only come from the link finding
  // the row again.
  f.ListViewMaterials->clearSelection();
  f.LinkFindLastSelected->click();
  EXPECT_EQ(f.JvEditName->text().toStdString(), "Nylon 40");
}

}  // namespace material_library_window_test
