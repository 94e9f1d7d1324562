/*
 * Exercises menu filling from folders, combo width, the formula list, the sail variables and the
 * bitmap copy through their public functions. The folder tests build a small tree on disk, fill a
 * menu from it and then emit aboutToShow by hand, because a submenu gets its items at that signal
 * and no menu is opened on screen. Captions and SousMenu read the result back from the actions.
 * Tests that use widgets or images call Application first; the two on plain lists do not. Each
 * test builds its own data, so their order does not matter.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "report/window/ToolsTrm.h"
#include "report/sail_variables.h"
#include "support/temp_folder.h"

namespace tools_trm_test {

void Application() {
  report_test_app::Ensure();
}

// The parent folders are made first because an ofstream does not create them and would fail
// without a message. The stream is a temporary, closed at the end of its statement, so the file is
// complete when a menu is filled.
void Toucher(const std::filesystem::path& p_chemin) {
  std::filesystem::create_directories(p_chemin.parent_path());
  std::ofstream(p_chemin) << "x";
}

std::vector<std::string> Captions(const QMenu& p_menu) {
  std::vector<std::string> c;
  for (const QAction* a : p_menu.actions()) c.push_back(a->text().toStdString());
  return c;
}

// Null means either that no item has this caption or that the item has no submenu. The climbing
// test relies on the first meaning to end its loop.
QMenu* SousMenu(const QMenu& p_menu, const std::string& p_caption) {
  for (const QAction* a : p_menu.actions())
    if (a->text().toStdString() == p_caption) return a->menu();
  return nullptr;
}

TEST(FolderMenus, FoldersThenMatchingFilesSortedWithoutCase) {
  Application();
  testsupport::TempFolder dossier;
  // The tree sits one level below the temporary folder, so the parent item has a known path to
  // lead to.
  const std::filesystem::path racine = dossier.path() / "lib";
  // X.TRD must be kept despite its capitals, while x.trdx, which only begins with the extension,
  // and notes.txt must be left out. In byte order "Zeta" would come before "alpha", so the
  // expected captions also prove that case is ignored.
  Toucher(racine / "b.trd");
  Toucher(racine / "X.TRD");
  Toucher(racine / "a.trd");
  Toucher(racine / "x.trdx");
  Toucher(racine / "notes.txt");
  Toucher(racine / "Zeta" / "z.trd");
  Toucher(racine / "alpha" / "empty.txt");
  std::vector<std::string> choisis;
  QMenu menu;
  FillMenuWithFoldersAndFiles(racine.string(), &menu, "trd", 0,
                              [&choisis](QAction* p_item) { choisis.push_back(HintMenuItem(p_item)); });
  EXPECT_EQ(Captions(menu), (std::vector<std::string>{kParentFolderItem, "alpha", "Zeta", "a", "b", "X"}));
  const QList<QAction*> items = menu.actions();
  EXPECT_EQ(TagMenuItem(items[0]), -1);
  EXPECT_EQ(HintMenuItem(items[0]), dossier.path().string());
  EXPECT_EQ(TagMenuItem(items[1]), 1);
  EXPECT_EQ(TagMenuItem(items[5]), 2);  // the file's place among the files
  items[5]->trigger();
  EXPECT_EQ(choisis, (std::vector<std::string>{(racine / "X.TRD").string()}));

  // A folder without matching files opens empty; deeper levels have no parent item.
  QMenu* alpha = SousMenu(menu, "alpha");
  ASSERT_NE(alpha, nullptr);
  emit alpha->aboutToShow();
  EXPECT_TRUE(Captions(*alpha).empty());
  QMenu* zeta = SousMenu(menu, "Zeta");
  emit zeta->aboutToShow();
  emit zeta->aboutToShow();  // refilled, not doubled
  EXPECT_EQ(Captions(*zeta), (std::vector<std::string>{"z"}));
  // An item of a nested menu reaches the callback given to the first fill, and its hint is the
  // full path.
  zeta->actions()[0]->trigger();
  EXPECT_EQ(choisis.back(), (racine / "Zeta" / "z.trd").string());
}

TEST(FolderMenus, ParentFolderClimbsAndStopsAtTheRoot) {
  Application();
  testsupport::TempFolder dossier;
  QMenu menu;
  FillMenuWithFoldersAndFiles(dossier.path().string(), &menu, "trd", 0, {});
  QMenu* courant = SousMenu(menu, kParentFolderItem);
  int montees = 0;
  // Each menu offers its own parent until the root, which has none. The tags go down by one per
  // level: -1, -2, -3. The limit of 64 ends the loop if a menu kept offering a parent.
  while (courant && montees < 64) {
    emit courant->aboutToShow();
    EXPECT_EQ(TagMenuItem(courant->menuAction()), -1 - montees);
    courant = SousMenu(*courant, kParentFolderItem);
    ++montees;
  }
  EXPECT_LT(montees, 64);
  // Without one climb at least, a missing parent item would pass unnoticed.
  EXPECT_GT(montees, 0);
}

TEST(MenuItems, SubmenuCaptionsShowAmpersandsLiterally) {
  Application();
  QMenu menu;
  QMenu* sous = AddSubmenuItem("A&B", "hint", 4, true, {}, &menu);
  QAction* item = AddMenuItem("C&D", "h2", 5, false, {}, &menu);
  // Qt reads a single ampersand in a title as the mark of a shortcut letter, so the submenu's is
  // doubled. The plain item keeps its text as given.
  EXPECT_EQ(sous->title().toStdString(), "A&&B");
  EXPECT_EQ(item->text().toStdString(), "C&D");
  EXPECT_EQ(HintMenuItem(sous->menuAction()), "hint");
  EXPECT_EQ(TagMenuItem(item), 5);
  EXPECT_FALSE(item->isChecked());
  // Removal runs from the index to the end: from 1 the submenu entry stays, from 0 nothing does.
  DeleteSubmenuItemsFrom(&menu, 1);
  EXPECT_EQ(menu.actions().size(), 1);
  DeleteSubmenuItemsFrom(&menu, 0);
  EXPECT_TRUE(menu.actions().empty());
}

TEST(ComboDropDown, TheListFitsTheWidestItemAndTheCombo) {
  Application();
  QComboBox combo;
  combo.resize(40, 20);
  combo.addItem("short");
  combo.addItem("a much longer item text than the combo");
  AdjustComboDropDownWidth(combo);
  const int texte = QFontMetrics(combo.font()).horizontalAdvance("a much longer item text than the combo");
  EXPECT_GE(combo.view()->minimumWidth(), texte + 10);
  // Now the combo, at 300 pixels, is wider than its only item, so its own width decides.
  combo.clear();
  combo.addItem("x");
  combo.resize(300, 20);
  AdjustComboDropDownWidth(combo);
  EXPECT_EQ(combo.view()->minimumWidth(), 300);
}

TEST(FormulaFunctions, TwentyEightTemplatesInOrder) {
  // The entry already there shows that the call appends. It also shifts the templates by one, so
  // template n is at index n and the size is 1 + 28 = 29.
  std::vector<std::string> liste{"kept"};
  FillFormulaFunctionList(liste);
  ASSERT_EQ(liste.size(), 29u);
  EXPECT_EQ(liste[1], "Cos(X)");
  EXPECT_EQ(liste[11], "Hypot(X,Y)");
  EXPECT_EQ(liste[20], "IfCond('condition', valIfTrue, valIfFalse)");
  EXPECT_EQ(liste[22], "Pi");
  EXPECT_EQ(liste[28].rfind("ValueForText('textToCompare', [", 0), 0u);
}

TEST(SailVariables, WithoutASailEveryListIsEmptied) {
  // Every list starts with one entry, so a call that returned early on a null sail without
  // clearing them would be caught by the sum of the counts.
  TStringList noms, textes;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes;
  noms.Add("old");
  textes.Add("1");
  valeurs.Ajouter(1);
  types.ajouter(TM_LONGUEUR);
  unites.ajouter(TU_M);
  grandes.ajouter(true);
  CollectSailVariables(nullptr, noms, valeurs, textes, types, unites, grandes);
  EXPECT_EQ(noms.Count() + textes.Count() + valeurs.Count() + types.Count() + unites.Count() + grandes.Count(), 0);
}

TEST(PictureCopy, ABitmapRoundTripsIntoAPlatformPicture) {
  Application();
  t_Bitmap32 b;
  b.Width = 2;
  b.Height = 2;
  // The bytes 255, 0, 0 come out as blue and 0, 0, 255 as red at the start of the second row,
  // which catches swapped channels or rows. The last pixel has three different values: 10, 20, 30
  // must read as red 30, green 20, blue 10.
  b.Pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 255};  // B, G, R, A; top row first
  QImage image;
  ASSERT_TRUE(CopyBitmap32ToGraphic(b, image));
  ASSERT_EQ(image.size(), QSize(2, 2));
  EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(image.pixel(1, 0)), QColor(0, 255, 0));
  EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(30, 20, 10));
}

}  // namespace tools_trm_test
