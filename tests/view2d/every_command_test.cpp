// Every command of the sail chart window and the broadseaming window, reached as a user
// reaches it (a click on its toolbar button, its menu opened and the entry clicked in it,
// a click or keys on its control), each with the effect it must have. A command the
// windows offer without a row in its table fails the test.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "sail_chart_window_fixture.h"
#include "support/libelles_coupes.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "voile_a_plat_fixture.h"

namespace every_command_test {

// ---- Reaching a command as a user does ------------------------------------------------

// The command's name: the object name, else its caption.
std::string NomCommande(const QObject& p_objet, const QString& p_caption) {
  // Toolbar items, menu entries and buttons are all named by this rule, so a table row must carry
  // the object name as soon as the command has one. A caption works as a row name only while the
  // object name is empty.
  return (p_objet.objectName().isEmpty() ? p_caption : p_objet.objectName()).toStdString();
}

// The toolbar button of an item, clicked; it must be on the toolbar, not behind its "»".
void CliquerBouton(QToolBar& p_barre, QAction* p_item) {
  // Null when the item is not on this toolbar. The fatal checks below leave only this helper: the
  // caller carries on with its next statement.
  QWidget* bouton = p_barre.widgetForAction(p_item);
  ASSERT_NE(bouton, nullptr) << p_item->text().toStdString();
  ASSERT_TRUE(bouton->isVisible()) << "\"" << p_item->text().toStdString() << "\" is not on its toolbar";
  QTest::mouseClick(bouton, Qt::LeftButton);
}

// A click on a submenu's button opens its menu; p_dansMenu runs on the shown menu, which is
// closed after it unless an entry clicked in it closed it.
void OuvrirMenu(QToolBar& p_barre, QAction* p_item, const std::function<void(QMenu&)>& p_dansMenu) {
  // Set from inside the timer's callback and read after the click has returned; it stays false
  // when the click brings up nothing, or a popup that is not a menu.
  bool ouvert = false;
  // Queued before the click because an open menu runs its own event loop inside that click. The
  // timer fires in that loop, and CliquerBouton comes back only when the menu has closed.
  QTimer::singleShot(0, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      ouvert = true;
      p_dansMenu(*menu);
    }
    // Looked up again, since an entry clicked in p_dansMenu has normally closed the menu already.
    // A menu left open here would keep the click below from returning.
    if (QWidget* reste = QApplication::activePopupWidget()) reste->close();
  });
  CliquerBouton(p_barre, p_item);
  EXPECT_TRUE(ouvert) << "a click on \"" << p_item->text().toStdString() << "\" opens no menu";
}

// The captions of a menu's entries, separators left out.
std::vector<std::string> Entrees(QMenu& p_menu) {
  // Kept in the menu's own order, so the comparisons in the tables check the order of the entries
  // as well as their captions.
  std::vector<std::string> e;
  for (QAction* a : p_menu.actions())
    if (!a->isSeparator()) e.push_back(a->text().toStdString());
  return e;
}

// The entry of the shown menu clicked where the user sees it.
void CliquerEntree(QMenu& p_menu, const std::string& p_caption) {
  // The caption must match in full, and the first match wins if two entries share it. With no
  // match the failure is recorded without clicking, and OuvrirMenu then closes the menu.
  for (QAction* a : p_menu.actions())
    if (a->text().toStdString() == p_caption) {
      // actionGeometry is in the menu's own coordinates, which is what mouseClick expects with the
      // menu as its target.
      QTest::mouseClick(&p_menu, Qt::LeftButton, {}, p_menu.actionGeometry(a).center());
      return;
    }
  ADD_FAILURE() << "no entry \"" << p_caption << "\"";
}

// A click on the tab that is already current changes nothing, so a test of tab 0 has to go to
// another tab first.
void CliquerOnglet(QTabBar& p_onglets, int p_indice) {
  QTest::mouseClick(&p_onglets, Qt::LeftButton, {}, p_onglets.tabRect(p_indice).center());
}

// Every command a window offers (those it shows, or all of them, hidden ones included): its
// toolbars' items and their menus' entries, its tabs and the controls a user clicks, types
// in or drags.
std::set<std::string> CommandesOffertes(QWidget& p_fenetre, bool p_montreesSeulement) {
  // Being a set, it merges commands of the same name: two controls that share a caption and have
  // no object name are covered by one row.
  std::set<std::string> noms;
  // isVisibleTo asks whether the widget would show if the window did, so a control inside a hidden
  // panel does not count, while the window's own state plays no part.
  auto montre = [&](QWidget* w) { return !p_montreesSeulement || w->isVisibleTo(&p_fenetre); };
  for (QToolBar* barre : p_fenetre.findChildren<QToolBar*>()) {
    if (!montre(barre)) continue;
    for (QAction* a : barre->actions()) {
      if (a->isSeparator()) continue;
      // An item with neither object name nor caption goes in as an empty name and so fails for
      // want of a row; a menu entry without a caption is skipped below.
      noms.insert(NomCommande(*a, a->text()));
      // The entries are read from the menu without opening it, one level deep. An entry that a
      // menu adds only as it opens is therefore not in the result.
      if (a->menu())
        for (QAction* e : a->menu()->actions())
          if (!e->isSeparator() && !e->text().isEmpty()) noms.insert("Menu: " + NomCommande(*e, e->text()));
    }
  }
  // findChildren goes through all descendants, so the controls of a child window such as the
  // advanced settings are found too.
  for (QWidget* w : p_fenetre.findChildren<QWidget*>()) {
    QWidget* parent = w->parentWidget();
    // Left out are Qt's own inner widgets, whose names start with "qt_", and the direct children
    // of toolbars, tab bars and combo boxes. Those are parts of a command already counted: a
    // toolbar's button through its action, a combo's line edit through the combo.
    if (!montre(w) || w->objectName().startsWith("qt_") || qobject_cast<QToolBar*>(parent) ||
        qobject_cast<QTabBar*>(parent) || qobject_cast<QComboBox*>(parent))
      continue;
    // Edits, combos, sliders, editors and frames count only when they have a name; tabs and
    // buttons count in any case.
    const bool nomme = !w->objectName().isEmpty();
    if (auto* onglets = qobject_cast<QTabBar*>(w)) {
      for (int i = 0; i < onglets->count(); ++i) noms.insert("Tab: " + onglets->tabText(i).toStdString());
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      // Check boxes and radio buttons come through here as well, since both are QAbstractButton.
      noms.insert(NomCommande(*b, b->text()));
    } else if (nomme && (qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QSlider*>(w) ||
                         dynamic_cast<TGraphicEditor32*>(w))) {
      // This branch comes before the one for frames, so an editor is taken here whatever its base
      // class is.
      noms.insert(w->objectName().toStdString());
    } else if (nomme && qobject_cast<QFrame*>(w) &&
               (!qobject_cast<QLabel*>(w) || w->objectName().startsWith("Image"))) {
      // The strips, swatches and pictures a user presses.
      noms.insert(w->objectName().toStdString());
    }
  }
  return noms;
}

// Works for both windows' tables, as it needs only a "nom" in the row. The check goes one way: a
// command without a row fails, while a row whose command is not offered goes unnoticed here. Each
// missing row gives its own failure.
template <typename Ligne>
void ChaqueCommandeASaLigne(QWidget& p_fenetre, const std::vector<Ligne>& p_table, bool p_montreesSeulement = false) {
  std::set<std::string> lignes;
  for (const Ligne& l : p_table) lignes.insert(l.nom);
  for (const std::string& c : CommandesOffertes(p_fenetre, p_montreesSeulement))
    EXPECT_TRUE(lignes.count(c)) << "the command \"" << c << "\" has no row in the table";
}

// ---- The sail chart --------------------------------------------------------------------

// The sample project's chart: one closed zone per sail, "MAIN" and "GENOA", no group.
const t_SailChart& ChartExemple() {
  // Read on the first call and kept until the program ends. The tests share this one chart, so a
  // window must take its values from it and never edit it.
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet->f_sailChart;
}

class Chart;
// One command and its proof: "nom" must be spelled as CommandesOffertes gives it, and "essai"
// receives the fixture at run time. A row thus holds no window, and the table outlives the windows
// that are rebuilt between rows.
struct LigneChart {
  std::string nom;
  std::function<void(Chart&)> essai;
};

// Holds one chart window at a time. Within a table test the fixture object stays the same while
// SetUp replaces the window before each row, so the folder, the scripted dialogs and the clipboard
// pass from row to row unless they are cleared.
class Chart : public ::testing::Test {
protected:
  // Reached in the window that presentations edit (toolbar and tool row shown).
  static std::vector<LigneChart> TableChart();
  // Reached in the chart docked read-only beside the 3D view (no toolbar, no tool row).
  static std::vector<LigneChart> TableChartLectureSeule();

  // The application must exist before the clipboard or a widget is touched. When called again
  // between rows, the assignment builds the new window before it destroys the old one.
  void SetUp() override {
    sail_chart_window_fixture::Application();
    // The clipboard belongs to the whole process: without this, a picture left by an earlier row
    // could pass for the result of the copy command.
    QApplication::clipboard()->clear();
    fenetre = std::make_unique<TFormSailChart>();
    // Rows delete, rename and move zones, so the window fills a chart of its own from the shared
    // sample.
    fenetre->SailChart().CopierValeursFrom(&ChartExemple());
    fenetre->resize(760, 560);
    fenetre->show();
    // Delivers the pending show and layout events before the drawing, so that later conversions
    // from chart points to pixels use the size the editor really has.
    QApplication::processEvents();
    fenetre->Dessiner();
  }

  // A reference into the current window. It is not valid after the next SetUp, so fetch it again
  // rather than keep it across rows.
  t_SailChart& chart() { return fenetre->SailChart(); }
  TGraphicEditor32& editeur() { return *fenetre->GraphicEditor32Chart; }
  void Bouton(QAction* p_item) { CliquerBouton(*fenetre->TBXToolbar1, p_item); }
  // A click of the editor at a chart point (cartesian).
  void CliquerChart(const t_vect2& p_point, Qt::KeyboardModifiers p_touches = {}) {
    // The conversion gives fractional pixels and the cast drops the fraction, so the click can
    // land just under a pixel away from the exact point. Pick points well inside a zone.
    const t_vect2 c = editeur().ReelToCanvas(p_point);
    QTest::mouseClick(&editeur(), Qt::LeftButton, p_touches, QPoint(int(c[0]), int(c[1])));
  }
  // "MAIN" made the current zone through the "Select" menu.
  void ChoisirMain() {
    // The tool row's controls act on the current zone, so the rows that test them start with this
    // call.
    OuvrirMenu(*fenetre->TBXToolbar1, fenetre->TBXSubmenuItemSelectZone,
               [](QMenu& m) { CliquerEntree(m, "MAIN"); });
    ASSERT_EQ(fenetre->ZoneCourante(), 0);
  }
  // Found by position, not by name: it still gives the right zone after "EditSailID" has renamed
  // it, but would give "GENOA" once "MAIN" has been deleted.
  t_ZoneSailChart& main() { return *chart().get_element(0); }
  // Every shown zone's control points drawn (unlocked) or none (locked).
  bool PointsDessines() {
    // One element with Tag1 equal to 1 that draws its control points is enough for true. False
    // means that none does, which is also the answer for an empty list.
    for (int32_t i = 0; i < editeur().ListeElements().Count(); ++i)
      if (editeur().ListeElements().element(i)->Tag1 == 1 && editeur().ListeElements().element(i)->DessinerPointControle)
        return true;
    return false;
  }
  void ChoisirFichier(const std::string& p_fichier) {
    // Stands in for the open dialog. The lambda is stored in the window and runs later, so it
    // captures the name by value; returning true is the user's acceptance. A new window starts
    // without it, so each row sets its own.
    fenetre->f_choisirFichierOuverture = [p_fichier](const std::string&, const std::string&, const std::string&,
                                                     std::string& pv_fichier) {
      pv_fichier = p_fichier;
      return true;
    };
  }
  // A chart file of three zones.
  std::string FichierTroisZones() {
    t_SailChart c;
    // For i = 0, 1 and 2 the varying arguments are 0 and 8, 10 and 18, 20 and 28. Three zones,
    // against two in the sample, let the tests tell opening from importing by the count.
    for (int32_t i = 0; i < 3; ++i) c.ajouter(sail_chart_window_fixture::Carre(float(10 * i), 5, float(10 * i + 8), 15, "F"));
    const std::string f = dossier / "trois.sc";
    // Local to this function, so the stream is already destroyed when the caller has the window
    // read the file.
    TFileStream flux(f, fmCreate);
    c.EcrireChartSurStream(flux, t_chaine8(TFormSailChart::kVersionFichierChart), rtSingle);
    return f;
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  // Declared last and so destroyed first: the window goes while the temporary folder and the
  // scripted dialogs still exist.
  std::unique_ptr<TFormSailChart> fenetre;
};

// A static member, so the lambdas written inside it may use the fixture's protected helpers. Each
// lambda gets its fixture through the parameter and captures nothing from here.
std::vector<LigneChart> Chart::TableChart() {
  return {
      {"TBXItemOpenChart",
       [](Chart& t) {
         t.ChoisirFichier(t.FichierTroisZones());
         t.Bouton(t.fenetre->TBXItemOpenChart);
         // Opening replaces the chart: the two sample zones give way to the file's three.
         EXPECT_EQ(t.chart().Count(), 3);
       }},
      {"TBXItemSaveChart",
       [](Chart& t) {
         // The name handed back ends in ".txt" while the chart is read again from "sous/chart.sc"
         // below, so the row also checks that the window puts its own extension in place of a
         // foreign one.
         const std::string nom = t.dossier / "sous/chart.txt";
         t.fenetre->f_choisirFichierEnregistrement = [nom](const std::string& p_titre, const std::string&,
                                                           const std::string&, const std::string&,
                                                           std::string& pv_fichier) {
           EXPECT_EQ(p_titre, "Save sail chart");
           pv_fichier = nom;
           return true;
         };
         t.Bouton(t.fenetre->TBXItemSaveChart);
         // Read into a separate chart, so the count of 2 comes from the file and not from the
         // window.
         t_SailChart relu;
         TFileStream flux(t.dossier / "sous/chart.sc", fmOpenRead);
         t_chaine8 version;
         t_ReelTypeEnum reel = rtSingle;
         relu.LoadChartFromStream(flux, version, reel);
         EXPECT_EQ(relu.Count(), 2);
       }},
      {"TBXItemImportChart",
       [](Chart& t) {
         t.ChoisirFichier(t.FichierTroisZones());
         t.Bouton(t.fenetre->TBXItemImportChart);
         // Importing adds to the chart: 2 sample zones + 3 from the file = 5, and "MAIN" keeps its
         // place at index 0.
         EXPECT_EQ(t.chart().Count(), 5);
         EXPECT_EQ(t.chart().get_element(0)->f_nomZone, "MAIN");
       }},
      {"TBXItemNewSailZone",
       [](Chart& t) {
         t.Bouton(t.fenetre->TBXItemNewSailZone);
         // The sample fills indices 0 and 1, so the new zone is appended at index 2. Its type 0 is
         // what tells a sail zone from the curve of the next row, which has type 1.
         ASSERT_EQ(t.chart().Count(), 3);
         EXPECT_EQ(t.chart().get_element(2)->f_nomZone, "Sail_");
         EXPECT_EQ(t.chart().get_element(2)->f_typeZone, 0);
       }},
      {"TBXItemNewCurve",
       [](Chart& t) {
         t.Bouton(t.fenetre->TBXItemNewCurve);
         ASSERT_EQ(t.chart().Count(), 3);
         EXPECT_EQ(t.chart().get_element(2)->f_nomZone, "Reef_");
         EXPECT_EQ(t.chart().get_element(2)->f_typeZone, 1);
       }},
      {"TBXItemDeleteSailZone",
       [](Chart& t) {
         // Checked before any selection: the fresh window has no current zone.
         EXPECT_FALSE(t.fenetre->TBXItemDeleteSailZone->isEnabled()) << "nothing to delete";
         t.ChoisirMain();
         // The answer has to be ready before the click, because the question is asked while the
         // click is being handled.
         t.dialogues.scriptAnswer(mrYes);
         t.Bouton(t.fenetre->TBXItemDeleteSailZone);
         EXPECT_EQ(t.dialogues.texts(), std::vector<std::string>{"Delete \"MAIN\"?"});
         // With "MAIN" gone, "GENOA" moves from index 1 to 0. The current zone must become -1, or
         // the next edit would fall on a zone the user never chose.
         ASSERT_EQ(t.chart().Count(), 1);
         EXPECT_EQ(t.chart().get_element(0)->f_nomZone, "GENOA");
         EXPECT_EQ(t.fenetre->ZoneCourante(), -1);
       }},
      {"TBXItemLock",
       [](Chart& t) {
         // The starting state is checked too, otherwise the absence of points after the lock would
         // prove nothing. The same button then has to undo what it did.
         EXPECT_TRUE(t.PointsDessines());
         t.Bouton(t.fenetre->TBXItemLock);
         EXPECT_TRUE(t.fenetre->f_locked);
         EXPECT_TRUE(t.fenetre->TBXItemLock->isChecked());
         EXPECT_FALSE(t.PointsDessines());
         t.Bouton(t.fenetre->TBXItemLock);
         EXPECT_FALSE(t.fenetre->TBXItemLock->isChecked());
         EXPECT_TRUE(t.PointsDessines());
       }},
      {"TBXItemCopyToClipboard",
       [](Chart& t) {
         t.Bouton(t.fenetre->TBXItemCopyToClipboard);
         // The picture has the size of the editor alone, not of the whole window with its toolbar.
         EXPECT_EQ(QApplication::clipboard()->image().size(), t.editeur().size());
         EXPECT_EQ(t.dialogues.texts(), std::vector<std::string>{"Saved in clipboard!"});
       }},
      {"TBXItemGetClipboardInfoForAdmin",
       [](Chart& t) {
         // Puts a known format on the clipboard, so that the list shown by the dialog has to begin
         // with text/plain.
         QApplication::clipboard()->setText("x");
         t.dialogues.scriptAnswer(mrYes);
         t.Bouton(t.fenetre->TBXItemGetClipboardInfoForAdmin);
         ASSERT_EQ(t.dialogues.texts().size(), 1u);
         // rfind with a start of 0 can match only at position 0, so this means "begins with"; what
         // follows the prefix is free. The other rows that compare long texts use the same form.
         EXPECT_EQ(t.dialogues.texts()[0].rfind("Formats:\r\ntext/plain", 0), 0u) << t.dialogues.texts()[0];
         // The scripted Yes makes the command empty the clipboard.
         EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
       }},
      {"TBXSubmenuItemSelectZone",
       [](Chart& t) {
         OuvrirMenu(*t.fenetre->TBXToolbar1, t.fenetre->TBXSubmenuItemSelectZone, [](QMenu& m) {
           EXPECT_EQ(Entrees(m), (std::vector<std::string>{"MAIN", "GENOA"}));
           CliquerEntree(m, "GENOA");
         });
         EXPECT_EQ(t.fenetre->ZoneCourante(), 1);
         EXPECT_EQ(t.fenetre->EditSailID->text().toStdString(), "GENOA");
         // No empty menu: without zones there is nothing to select.
         t.chart().vider();
         // The zones were removed directly in the chart, so the window is made to deselect and
         // redraw before the state of its item is read.
         t.fenetre->DeselectionnerZones(/*p_redessiner=*/true);
         EXPECT_FALSE(t.fenetre->TBXSubmenuItemSelectZone->isEnabled());
       }},
      {"TBXSubmenuItemGroupFilter",
       [](Chart& t) {
         // Written straight into the chart with no redraw after it, so the entry can appear only
         // if the menu takes the groups from the chart as it opens. "Jib" is listed as "JIB",
         // after the three fixed entries.
         t.chart().get_element(1)->f_groupZone = "Jib";
         OuvrirMenu(*t.fenetre->TBXToolbar1, t.fenetre->TBXSubmenuItemGroupFilter, [](QMenu& m) {
           EXPECT_EQ(Entrees(m), (std::vector<std::string>{"All", "None", "No group", "JIB"}));
           CliquerEntree(m, "JIB");
         });
         // "MAIN" belongs to no group and is filtered out; "GENOA" at index 1 stays although its
         // stored group is spelled "Jib", so the filter ignores case.
         EXPECT_FALSE(t.fenetre->ZoneAffichee(0));
         EXPECT_TRUE(t.fenetre->ZoneAffichee(1));
       }},
      {"Menu: All",
       [](Chart& t) {
         OuvrirMenu(*t.fenetre->TBXToolbar1, t.fenetre->TBXSubmenuItemGroupFilter,
                    [](QMenu& m) { CliquerEntree(m, "All"); });
         EXPECT_EQ(t.fenetre->listeZoneGroupFilter(), std::vector<std::string>{""});
         EXPECT_TRUE(t.fenetre->ZoneAffichee(0) && t.fenetre->ZoneAffichee(1));
       }},
      {"Menu: None",
       [](Chart& t) {
         t.chart().get_element(1)->f_groupZone = "JIB";
         // Sets a real filter first, so that "None" has something to remove; the check below makes
         // sure it took effect.
         t.fenetre->GroupFilterItemClick("JIB");
         ASSERT_FALSE(t.fenetre->ZoneAffichee(0));
         OuvrirMenu(*t.fenetre->TBXToolbar1, t.fenetre->TBXSubmenuItemGroupFilter,
                    [](QMenu& m) { CliquerEntree(m, "None"); });
         // "None" means no filter, not no zones: it empties the list of groups, and with an empty
         // list zone 0 shows again.
         EXPECT_TRUE(t.fenetre->listeZoneGroupFilter().empty());
         EXPECT_TRUE(t.fenetre->ZoneAffichee(0));
       }},
      {"TBXItemHelp",
       [](Chart& t) {
         t.Bouton(t.fenetre->TBXItemHelp);
         ASSERT_EQ(t.dialogues.texts().size(), 1u);
         EXPECT_EQ(t.dialogues.texts()[0].rfind("Hints:\r\n[Shift]+[Click on curve] to add a control point.", 0), 0u);
       }},
      {"TBXLabelItemCloseWindow",
       [](Chart& t) {
         // The toolbar may have no widget for the label yet, so null is accepted here. The pointer
         // is fetched again after the message is switched on, when a widget is required.
         QWidget* libelle = t.fenetre->TBXToolbarCloseMessage->widgetForAction(t.fenetre->TBXLabelItemCloseWindow);
         EXPECT_FALSE(libelle && libelle->isVisible());
         t.fenetre->ShowCloseMessage(true);
         QApplication::processEvents();
         libelle = t.fenetre->TBXToolbarCloseMessage->widgetForAction(t.fenetre->TBXLabelItemCloseWindow);
         ASSERT_NE(libelle, nullptr);
         EXPECT_TRUE(libelle->isVisible()) << "the close message is behind the toolbar's \"»\"";
         // The item is only a text to read, so it must not be clickable.
         EXPECT_FALSE(t.fenetre->TBXLabelItemCloseWindow->isEnabled());
       }},
      {"EditSailID",
       [](Chart& t) {
         t.ChoisirMain();
         // The field already holds the zone's name; with it selected, the typed text replaces it
         // instead of being added to it.
         t.fenetre->EditSailID->selectAll();
         QTest::keyClicks(t.fenetre->EditSailID, "Main 2");
         QTest::keyClick(t.fenetre->EditSailID, Qt::Key_Return);
         EXPECT_EQ(t.main().f_nomZone, "Main 2");
       }},
      {"ComboBoxExOutlineCurveStyle",
       [](Chart& t) {
         t.ChoisirMain();
         t.fenetre->ComboBoxExOutlineCurveStyle->setFocus();
         // One step down the list takes the curve style from 0 to 1.
         QTest::keyClick(t.fenetre->ComboBoxExOutlineCurveStyle, Qt::Key_Down);
         EXPECT_EQ(t.main().f_styleCourbe, 1);
       }},
      {"ShapeZoneColor",
       [](Chart& t) {
         t.ChoisirMain();
         t.fenetre->f_choisirCouleur = [](TColor& c) {
           // The low byte of a TColor is red and the third byte is blue: 0x0000FF gives R = 255
           // and B = 0 here, and 0xFF0000 in the next row gives B = 255.
           c = 0x0000FF;
           return true;
         };
         QTest::mouseClick(t.fenetre->ShapeZoneColor, Qt::LeftButton);
         EXPECT_EQ(t.main().f_couleurZone.R, 255);
         EXPECT_EQ(t.main().f_couleurZone.B, 0);
       }},
      {"ShapeTextColor",
       [](Chart& t) {
         t.ChoisirMain();
         t.fenetre->f_choisirCouleur = [](TColor& c) {
           c = 0xFF0000;
           return true;
         };
         // The click goes to the label LabelT1, and its effect is the text colour rather than the
         // zone colour.
         QTest::mouseClick(t.fenetre->LabelT1, Qt::LeftButton);
         EXPECT_EQ(t.main().f_couleurTexteZone.B, 255);
       }},
      {"JvSpeedButtonMoveTextLeft",
       [](Chart& t) {
         t.ChoisirMain();
         QTest::mouseClick(t.fenetre->JvSpeedButtonMoveTextLeft, Qt::LeftButton);
         // One click moves the text by exactly one unit from 0, and -1 and 1 are exact in a float,
         // so plain equality is enough.
         EXPECT_EQ(t.main().f_OffsetText[0], -1.0f);
         EXPECT_EQ(t.fenetre->JvSpeedButtonMoveTextLeft->toolTip().toStdString(), "Move text left [-1]");
       }},
      {"JvSpeedButtonMoveTextRight",
       [](Chart& t) {
         t.ChoisirMain();
         QTest::mouseClick(t.fenetre->JvSpeedButtonMoveTextRight, Qt::LeftButton);
         EXPECT_EQ(t.main().f_OffsetText[0], 1.0f);
       }},
      {"JvSpeedButtonMoveTextUp",
       [](Chart& t) {
         t.ChoisirMain();
         QTest::mouseClick(t.fenetre->JvSpeedButtonMoveTextUp, Qt::LeftButton);
         // Up is the negative direction of the second offset, as with pixel rows, which grow
         // downwards.
         EXPECT_EQ(t.main().f_OffsetText[1], -1.0f);
       }},
      {"JvSpeedButtonMoveTextDown",
       [](Chart& t) {
         t.ChoisirMain();
         QTest::mouseClick(t.fenetre->JvSpeedButtonMoveTextDown, Qt::LeftButton);
         EXPECT_EQ(t.main().f_OffsetText[1], 1.0f);
       }},
      {"ComboBoxGroup",
       [](Chart& t) {
         t.ChoisirMain();
         // No Enter here, unlike the name field: the group is taken over as the text is typed.
         QTest::keyClicks(t.fenetre->ComboBoxGroup->lineEdit(), "Kite");
         EXPECT_EQ(t.main().f_groupZone, "Kite");
       }},
      {"CheckBoxVisible",
       [](Chart& t) {
         t.ChoisirMain();
         QTest::mouseClick(t.fenetre->CheckBoxVisible, Qt::LeftButton);
         // Both sides are checked: the flag stored in the zone and what the window then shows.
         EXPECT_FALSE(t.main().f_visible);
         EXPECT_FALSE(t.fenetre->ZoneAffichee(0));
       }},
      // Shown only docked read-only.
      {"ButtonClose", [](Chart& t) { EXPECT_TRUE(t.fenetre->ButtonClose->isHidden()); }},
      {"PanelLeft", [](Chart& t) { EXPECT_TRUE(t.fenetre->PanelLeft->isHidden()); }},
      {"Tab: Polar",
       [](Chart& t) {
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 1);
         EXPECT_TRUE(t.editeur().Polaire());
         // The mode is written into the chart as well as applied to the editor, 1 for polar and 0
         // for cartesian, so it belongs to the chart's own data.
         EXPECT_EQ(t.chart().f_defaultCoordinatesMode, 1);
       }},
      {"Tab: Cartesian",
       [](Chart& t) {
         // Goes to Polar first, because a fresh window may already be cartesian and the second
         // click would then prove nothing.
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 1);
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 0);
         EXPECT_FALSE(t.editeur().Polaire());
         EXPECT_EQ(t.chart().f_defaultCoordinatesMode, 0);
       }},
      {"GraphicEditor32Chart",
       [](Chart& t) {
         // A click in the genoa's own part selects it; a drag of the selection moves it.
         t.CliquerChart({100, 10});
         // Index 0 is the zone that ChoisirMain selects, and the drag below is measured on the
         // same zone through main().
         EXPECT_EQ(t.fenetre->ZoneCourante(), 0);
         const float avant = t.main().PtsControleContour().get_element(0)[1];
         // A drag from 10 to 12 in the second coordinate, converted to pixels before it starts.
         // The zone should move by about 2; the check asks only for more than 1, because
         // whole-pixel positions lose a little.
         const t_vect2 de = t.editeur().ReelToCanvas({100, 10}), a = t.editeur().ReelToCanvas({100, 12});
         QTest::mousePress(&t.editeur(), Qt::LeftButton, {}, QPoint(int(de[0]), int(de[1])));
         // A drag as Qt reports it: no button caused the event, but the left one is held. Without
         // the held button the move would be a plain hover.
         QMouseEvent deplacement(QEvent::MouseMove, QPointF(a[0], a[1]), t.editeur().mapToGlobal(QPointF(a[0], a[1])),
                                 Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(&t.editeur(), &deplacement);
         QTest::mouseRelease(&t.editeur(), Qt::LeftButton, {}, QPoint(int(a[0]), int(a[1])));
         EXPECT_GT(t.main().PtsControleContour().get_element(0)[1], avant + 1.0f);
         // The wheel zooms about the mouse.
         const t_cadrage cadre = t.editeur().Cadrage();
         // -120 is one notch of a standard wheel. The frame's width is compared with a copy taken
         // before the event, and a narrower frame means the view has zoomed in.
         QWheelEvent molette(QPointF(200, 200), t.editeur().mapToGlobal(QPointF(200, 200)), {}, QPoint(0, -120),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(&t.editeur(), &molette);
         EXPECT_LT(t.editeur().Cadrage().CadreMaxX - t.editeur().Cadrage().CadreMinX, cadre.CadreMaxX - cadre.CadreMinX);
       }},
  };
}

// Holds rows only for what the read-only window still shows; the test compares it with the visible
// commands alone.
std::vector<LigneChart> Chart::TableChartLectureSeule() {
  return {
      {"ButtonClose",
       [](Chart& t) {
         ASSERT_TRUE(t.fenetre->ButtonClose->isVisible());
         QTest::mouseClick(t.fenetre->ButtonClose, Qt::LeftButton);
         EXPECT_FALSE(t.fenetre->isVisible());
       }},
      {"PanelLeft",
       [](Chart& t) {
         ASSERT_TRUE(t.fenetre->PanelLeft->isVisible());
         // The panel is a handle on the window's left side, so widening must move the left edge
         // and leave the right one where it was.
         const int droite = t.fenetre->geometry().right(), largeur = t.fenetre->width();
         auto envoyer = [&](QEvent::Type p_type, double p_x, Qt::MouseButton p_bouton, Qt::MouseButtons p_boutons) {
           // The position inside the panel stays at (1, 10) while the global x changes, so the new
           // width has to come from the global position. The panel itself moves along with the
           // edge it drags.
           QMouseEvent e(p_type, QPointF(1, 10), QPointF(p_x, 300), p_bouton, p_boutons, Qt::NoModifier);
           QApplication::sendEvent(t.fenetre->PanelLeft, &e);
         };
         envoyer(QEvent::MouseButtonPress, 500, Qt::LeftButton, Qt::LeftButton);
         envoyer(QEvent::MouseMove, 450, Qt::NoButton, Qt::LeftButton);
         envoyer(QEvent::MouseButtonRelease, 450, Qt::LeftButton, Qt::NoButton);
         // From 500 to 450 is 50 pixels to the left. Docked at x = 680 with a width of 520, the
         // window becomes 570 wide from x = 630, and its right edge stays at 1199.
         EXPECT_EQ(t.fenetre->width(), largeur + 50);
         EXPECT_EQ(t.fenetre->geometry().right(), droite);
       }},
      {"Tab: Polar",
       [](Chart& t) {
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 1);
         EXPECT_TRUE(t.editeur().Polaire());
       }},
      {"Tab: Cartesian",
       [](Chart& t) {
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 1);
         CliquerOnglet(*t.fenetre->TabControlGraphMode, 0);
         EXPECT_FALSE(t.editeur().Polaire());
       }},
      {"GraphicEditor32Chart",
       [](Chart& t) {
         // Clicks neither select nor edit; the readout follows the mouse.
         t.CliquerChart({100, 10});
         // The same click selects zone 0 in the edited window; here the current zone has to stay
         // -1.
         EXPECT_EQ(t.fenetre->ZoneCourante(), -1);
         const t_vect2 p = t.editeur().ReelToCanvas({100, 10});
         QTest::mouseMove(&t.editeur(), QPoint(int(p[0]), int(p[1])));
         // Sent by hand at the exact fractional position, whereas mouseMove takes whole pixels. No
         // button is held, so this is a hover.
         QMouseEvent deplacement(QEvent::MouseMove, QPointF(p[0], p[1]), t.editeur().mapToGlobal(QPointF(p[0], p[1])),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(&t.editeur(), &deplacement);
         const t_liste_GraphicElement& e = t.editeur().ListeElements();
         // The readout is the last element of the list. It shows the second coordinate of the
         // point (100, 10) after "TWS:", and only the beginning of the text is compared.
         EXPECT_EQ(e.element(e.Count() - 1)->Titre.rfind("TWS: 10", 0), 0u) << e.element(e.Count() - 1)->Titre;
       }},
  };
}

// First checks that the table is complete, hidden controls included, then runs each row on a new
// window.
TEST_F(Chart, EveryCommandOfTheEditedChartDoesWhatItSays) {
  const std::vector<LigneChart> table = TableChart();
  ChaqueCommandeASaLigne(*fenetre, table);
  for (const LigneChart& l : table) {
    SCOPED_TRACE(l.nom);
    dialogues.clear();
    // Chart does not override TearDown, so the renewal comes from SetUp, which replaces the
    // window. Texts of earlier dialogs are cleared above because several rows compare the whole
    // list.
    TearDown();
    SetUp();
    // A fatal check inside a row ends only that row's lambda, so the checks after it and the
    // remaining rows still run, with the row's name in the trace.
    l.essai(*this);
    // Each command leaves no popup and no modal dialog behind.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

// The docked window has two owners, the fixture's unique_ptr and its Qt parent, which is why the
// test releases it explicitly at the end.
TEST_F(Chart, EveryCommandOfTheDockedChartDoesWhatItSays) {
  QWidget principale;
  principale.resize(1200, 800);
  // In the main window's order: made a child, sized, then read-only.
  auto docker = [&] {
    // setParent hides the widget, hence the show() further down although SetUp had already shown
    // it.
    fenetre->setParent(&principale, Qt::Widget);
    fenetre->setGeometry(680, 40, 520, 700);
    fenetre->SetModeLectureSeule();
    principale.show();
    fenetre->show();
    fenetre->Dessiner();
    QApplication::processEvents();
  };
  docker();
  // Docked, the chart takes the width it is given (a third of the window), however wide its
  // toolbar.
  EXPECT_EQ(fenetre->width(), 520);
  const std::vector<LigneChart> table = TableChartLectureSeule();
  // Only visible commands are compared: read-only mode hides the toolbar and the tool row, but
  // their controls still exist as children.
  ChaqueCommandeASaLigne(*fenetre, table, /*p_montreesSeulement=*/true);
  for (const LigneChart& l : table) {
    SCOPED_TRACE(l.nom);
    dialogues.clear();
    // Removes the old window from "principale" before SetUp builds the next one, so the main
    // window holds one docked chart at a time.
    fenetre.reset();
    SetUp();
    // SetUp gives a free-standing, editable window, so it has to be docked again for each row.
    docker();
    l.essai(*this);
  }
  // "principale" is destroyed at the end of this function and deletes its children. Releasing the
  // window first takes it out of that list, so it is not deleted a second time by the fixture.
  fenetre.reset();
}

TEST_F(Chart, TheToolbarShowsEveryItemAndNoCaptionIsCut) {
  // Run without and then with the close message, since the message takes room that the items could
  // lose.
  for (bool message : {false, true}) {
    fenetre->ShowCloseMessage(message);
    QApplication::processEvents();
    for (QToolBar* barre : {fenetre->TBXToolbar1, fenetre->TBXToolbarCloseMessage})
      for (QAction* a : barre->actions()) {
        // An item hidden on purpose is not expected to have a visible button; one that is visible
        // but lacks room on the bar is what the check looks for.
        if (a->isSeparator() || !a->isVisible()) continue;
        QWidget* w = barre->widgetForAction(a);
        EXPECT_TRUE(w && w->isVisible()) << "\"" << a->text().toStdString() << "\" is behind the toolbar's \"»\"";
      }
    // The tool row keeps its height under the message.
    EXPECT_GE(fenetre->ComboBoxGroup->geometry().bottom(), fenetre->ComboBoxGroup->height() - 1);
    // The point just below the combo box, expressed in the panel's coordinates, must not lie
    // beyond the panel's height. The check before it amounts to top >= 0, as bottom is top +
    // height - 1, so together they say that the combo is not cut off.
    EXPECT_LE(fenetre->ComboBoxGroup->mapTo(fenetre->TBXAlignmentPanelTools, QPoint(0, fenetre->ComboBoxGroup->height())).y(),
              fenetre->TBXAlignmentPanelTools->height());
    // Still within a 1280-pixel screen.
    EXPECT_LE(fenetre->frameGeometry().width(), 1280) << fenetre->width();
  }
  // Compared with an empty list rather than tested for emptiness, so that a failure prints the
  // captions. The window is still in the last state of the loop, with its message shown.
  EXPECT_EQ(testsupport::LibellesCoupes(*fenetre), std::vector<std::string>{});
}

// ---- The broadseaming window -------------------------------------------------------------

class VoileAPlat;
struct LigneVoileAPlat {
  std::string nom;
  std::function<void(VoileAPlat&)> essai;
};

// Adds the user's gestures to the shared fixture, which supplies the window, the sail, the
// scripted dialogs and the settings read through Reglages().
class VoileAPlat : public voile_a_plat_fixture::FenetreVoileAPlat {
protected:
  static std::vector<LigneVoileAPlat> TableVoileAPlat();

  // The base must run first, as Montrer opens the window from what it has prepared.
  void SetUp() override {
    FenetreVoileAPlat::SetUp();
    Montrer();
  }
  void Montrer() {
    Ouvrir();
    // The width matters to CliquerBouton, which fails on a button that the toolbar has no room to
    // show.
    fenetre->resize(1100, 700);
    fenetre->show();
    QApplication::processEvents();
  }
  void Bouton(QToolBar* p_barre, QAction* p_item) { CliquerBouton(*p_barre, p_item); }
  void Plus(QAction* p_item) { Bouton(fenetre->TBXToolbarMoreDetails, p_item); }
  // The views were refreshed: the caption is written again by the refresh.
  void MarquerTitre() { fenetre->setWindowTitle("x"); }
  // Meaningful only after MarquerTitre: the title reads like this before the action too, and only
  // the "x" put in its place shows that it was written again.
  bool Rafraichie() { return fenetre->windowTitle().toStdString() == "Before / After broadseaming - MAIN"; }
  // Clicks at the left end, on the box or circle itself. The centre of a wide check box can lie
  // beyond its caption, where a click has no effect.
  void Cocher(QAbstractButton* p_bouton) { QTest::mouseClick(p_bouton, Qt::LeftButton, {}, QPoint(6, p_bouton->height() / 2)); }
  // Steps down one entry at a time as a user would. p_indice must exist in the list, since the
  // loop ends only on reaching it; when the current index is already there or further on, no key
  // is sent.
  void Choisir(QComboBox* p_combo, int p_indice) {
    p_combo->setFocus();
    while (p_combo->currentIndex() < p_indice) QTest::keyClick(p_combo, Qt::Key_Down);
  }
  void Entree(QLineEdit* p_edit, const char* p_texte) {
    p_edit->selectAll();
    QTest::keyClicks(p_edit, p_texte);
    // Enter is what makes the window take the value over; the "Apply" row covers the other way.
    QTest::keyClick(p_edit, Qt::Key_Return);
  }
  void Vue(QAction* p_item, QDockWidget* p_panneau) {
    // Works from either state: the panel and the entry's check mark must agree before the click
    // and must both be reversed after it.
    const bool avant = p_panneau->isVisible();
    OuvrirMenu(*fenetre->TBXToolbarMoreDetails, fenetre->TBXSubmenuItemViews, [&](QMenu& m) {
      EXPECT_EQ(p_item->isChecked(), avant);
      CliquerEntree(m, p_item->text().toStdString());
    });
    EXPECT_EQ(p_panneau->isVisible(), !avant);
    EXPECT_EQ(p_item->isChecked(), !avant);
  }
  // The button toggles, so this expects the settings to be hidden; a second click closes them, as
  // the "Advanced settings" row shows.
  void AvecOutilsAvances() {
    Plus(fenetre->TBXItemAdvancedSettings);
    QApplication::processEvents();
    ASSERT_TRUE(fenetre->FormAdvancedSettings->isVisible());
  }
  // An option of the advanced settings: a click refreshes the views.
  void OptionRafraichit(QCheckBox* p_option) {
    AvecOutilsAvances();
    const bool avant = p_option->isChecked();
    // Marked only once the settings are open, so that a refresh caused by opening them cannot be
    // credited to the option.
    MarquerTitre();
    Cocher(p_option);
    EXPECT_NE(p_option->isChecked(), avant);
    EXPECT_TRUE(Rafraichie());
  }
  std::string chemin(const char* p_nom) { return dossier / p_nom; }

  // One folder for the whole test, shared by the rows, which therefore use different file names.
  testsupport::TempFolder dossier;
};

std::vector<LigneVoileAPlat> VoileAPlat::TableVoileAPlat() {
  using T = VoileAPlat;
  return {
      {"Adv.",
       [](T& t) {
         t.MarquerTitre();
         t.Plus(t.fenetre->TBXItemAdv);
         EXPECT_TRUE(t.Rafraichie());
       }},
      {"Export",
       [](T& t) {
         const std::string nom = t.chemin("valeurs");
         t.fenetre->f_choisirFichierEnregistrement = [nom](const std::string&, const std::string&, const std::string&,
                                                           const std::string&, std::string& pv_fichier) {
           pv_fichier = nom;
           return true;
         };
         t.Plus(t.fenetre->TBXItemExport);
         // The dialog returned "valeurs" without an extension, so the window has to add ".csv".
         // file_size throws if the file is missing, which fails the test as well.
         EXPECT_GT(std::filesystem::file_size(nom + ".csv"), 100u);
       }},
      {"Save window screenshot to clipboard",
       [](T& t) {
         QApplication::clipboard()->clear();
         t.Plus(t.fenetre->TBXItemScreenshotClipboard);
         // The size of the whole window, where the chart's copy command takes only its editor.
         EXPECT_EQ(QApplication::clipboard()->image().size(), t.fenetre->size());
       }},
      {"Save window screenshot to file",
       [](T& t) {
         // The sail's file name is borrowed to direct the screenshot into the temporary folder. It
         // is put back before the checks, so a failing one cannot leave the sail changed.
         const std::string ancien = t.voile->f_filename;
         t.voile->f_filename = t.chemin("main.trd");
         std::ofstream(t.voile->f_filename) << "x";
         // Replaces the clock with a fixed value, so the outcome does not depend on when the test
         // runs.
         t.fenetre->f_maintenant = [] { return 46000.5; };
         QtImageDecoder qt;
         // The decoder lives on this lambda's stack, so the previous one must be set again before
         // it goes out of scope, and before a fatal check can leave early.
         ImageDecoderService* precedent = setImageDecoder(&qt);
         t.Plus(t.fenetre->TBXItemScreenshotFile);
         setImageDecoder(precedent);
         t.voile->f_filename = ancien;
         ASSERT_EQ(t.dialogues.texts().size(), 1u);
         EXPECT_EQ(t.dialogues.texts()[0].rfind("Screenshot saved in \"", 0), 0u) << t.dialogues.texts()[0];
       }},
      {"Print",
       [](T& t) {
         const std::string pdf = t.chemin("page.pdf");
         // Takes the place of the print dialog: output is sent to a PDF file, so no printer is
         // needed, and true confirms the printing.
         t.fenetre->f_confirmerImpression = [pdf](QPrinter& p_imprimante) {
           p_imprimante.setOutputFormat(QPrinter::PdfFormat);
           p_imprimante.setOutputFileName(QString::fromStdString(pdf));
           return true;
         };
         t.Plus(t.fenetre->TBXItemPrint);
         EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
       }},
      {"Views", [](T& t) { t.Vue(t.fenetre->TBXItemViewDetails, t.fenetre->DockDetails); }},
      {"Menu: Details", [](T& t) { t.Vue(t.fenetre->TBXItemViewDetails, t.fenetre->DockDetails); }},
      {"Menu: Vertical representation", [](T& t) { t.Vue(t.fenetre->TBXItemViewVertical, t.fenetre->DockVertical); }},
      {"Menu: Broadseams", [](T& t) { t.Vue(t.fenetre->TBXItemViewBroadseams, t.fenetre->DockBroadseams); }},
      {"Menu: Leech/Luff...", [](T& t) { t.Vue(t.fenetre->TBXItemViewLeechLuff, t.fenetre->DockLeechLuff); }},
      {"Advanced settings",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Plus(t.fenetre->TBXItemAdvancedSettings);
         EXPECT_FALSE(t.fenetre->FormAdvancedSettings->isVisible());
       }},
      {"Apply",
       [](T& t) {
         // Set without Enter, so that the click on "Apply" is what carries the value over; it must
         // reach both the settings and the sail.
         t.fenetre->EditBeforeBroadseamingPanelsNumber->setText("6");
         t.Bouton(t.fenetre->TBXToolbarApply, t.fenetre->TBXItemModifyParams);
         EXPECT_EQ(t.Reglages().BeforeBroadseamingPanelsNumber, 6);
         EXPECT_EQ(t.voile->BeforeBroadseamingPanelsNumber(), 6);
       }},
      {"EditBeforeBroadseamingPanelsNumber",
       [](T& t) {
         t.Entree(t.fenetre->EditBeforeBroadseamingPanelsNumber, "2");
         // The 2 is not kept: the field and the settings both give 8. This is not simply a lower
         // limit, since the "Apply" row has 6 accepted.
         EXPECT_EQ(t.fenetre->EditBeforeBroadseamingPanelsNumber->text().toStdString(), "8");
         EXPECT_EQ(t.Reglages().BeforeBroadseamingPanelsNumber, 8);
       }},
      {"EditEdgesDivisionCount",
       [](T& t) {
         t.Entree(t.fenetre->EditEdgesDivisionCount, "5");
         EXPECT_EQ(t.Reglages().EdgesDivisionCount, 5);
       }},
      {"EditLeechPanelSize",
       [](T& t) {
         t.Entree(t.fenetre->EditLeechPanelSize, "12");
         EXPECT_FLOAT_EQ(t.Reglages().LeechPanelSize, 12.0f);
       }},
      {"EditLuffPanelSize",
       [](T& t) {
         t.Entree(t.fenetre->EditLuffPanelSize, "abc");
         // Text that is no number is dropped, and the field shows a valid value again, with its
         // decimal.
         EXPECT_EQ(t.fenetre->EditLuffPanelSize->text().toStdString(), "10.0");
       }},
      {"EditFootPanelSize",
       [](T& t) {
         t.Entree(t.fenetre->EditFootPanelSize, "7");
         EXPECT_FLOAT_EQ(t.Reglages().FootPanelSize, 7.0f);
       }},
      {"EditHeadPanelSize",
       [](T& t) {
         t.Entree(t.fenetre->EditHeadPanelSize, "9");
         EXPECT_FLOAT_EQ(t.Reglages().HeadPanelSize, 9.0f);
       }},
      {"TBXCheckBoxDisplayAllVizad",
       [](T& t) {
         t.Cocher(t.fenetre->TBXCheckBoxDisplayAllVizad);
         EXPECT_TRUE(t.Reglages().DisplayAllVizad);
       }},
      {"TBXRadioButtonPercentage",
       [](T& t) {
         t.Cocher(t.fenetre->TBXRadioButtonPercentage);
         EXPECT_TRUE(t.Reglages().UnitIsPercentage);
       }},
      {"TBXRadioButtonMillimeter",
       [](T& t) {
         // Percentage is chosen first so that Millimeter has something to undo; otherwise the
         // final check could pass without the click working.
         t.Cocher(t.fenetre->TBXRadioButtonPercentage);
         t.Cocher(t.fenetre->TBXRadioButtonMillimeter);
         EXPECT_FALSE(t.Reglages().UnitIsPercentage);
       }},
      {"Real (designed), only if XCut",
       [](T& t) {
         t.Cocher(t.fenetre->RadioLayoutReal);
         // The miter curve is not available in this layout for the sail under test, and the label
         // says so. The next row goes through the same state and checks that the note disappears
         // again.
         EXPECT_EQ(t.fenetre->LabelMiter->text().toStdString(), "Miter curve (Not available)");
       }},
      {"Virtual",
       [](T& t) {
         t.Cocher(t.fenetre->RadioLayoutReal);
         t.Cocher(t.fenetre->RadioLayoutVirtual);
         EXPECT_NE(t.fenetre->LabelMiter->text().toStdString(), "Miter curve (Not available)");
       }},
      {"Tab: After brdsm",
       [](T& t) {
         CliquerOnglet(*t.fenetre->TabControlAfterBefore, 1);
         EXPECT_EQ(t.fenetre->LabelLeech->text().toStdString(), "Leech");
         EXPECT_FALSE(t.fenetre->TBXAlignmentPanelMiter->isVisible());
       }},
      {"Tab: Before brdsm",
       [](T& t) {
         // Starts from the other tab, where the miter panel is hidden, so that its return is due
         // to the second click.
         CliquerOnglet(*t.fenetre->TabControlAfterBefore, 1);
         CliquerOnglet(*t.fenetre->TabControlAfterBefore, 0);
         EXPECT_TRUE(t.fenetre->TBXAlignmentPanelMiter->isVisible());
       }},
      {"BitBtnShowAssem",
       [](T& t) {
         ASSERT_FALSE(t.fenetre->DockAPlat->isVisible());
         QTest::mouseClick(t.fenetre->BitBtnShowAssem, Qt::LeftButton);
         EXPECT_TRUE(t.fenetre->DockAPlat->isVisible());
       }},
      {"ImageWarningAfterBroadseaming",
       [](T& t) {
         // Shown only after broadseaming with the real layout and seams taking up.
         EXPECT_TRUE(t.fenetre->ImageWarningAfterBroadseaming->isHidden());
         // Shown by hand to make the click possible without bringing about the conditions above.
         t.fenetre->ImageWarningAfterBroadseaming->show();
         QTest::mouseClick(t.fenetre->ImageWarningAfterBroadseaming, Qt::LeftButton);
         EXPECT_EQ(t.dialogues.texts(),
                   std::vector<std::string>{"Warning! \r\nSeams take-ups are not taken into account in the calculation "
                                            "of the luff and leech after broadseaming!"});
       }},
      {"CheckBoxParallelBand", [](T& t) { EXPECT_TRUE(t.fenetre->CheckBoxParallelBand->isHidden()); }},
      {"CheckBoxUseSkeletonColor", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxUseSkeletonColor); }},
      {"CheckBoxDisplayValuesInAllUnits",
       [](T& t) {
         t.OptionRafraichit(t.fenetre->CheckBoxDisplayValuesInAllUnits);
         EXPECT_EQ(t.fenetre->LabelUnit->text().toStdString(), "Curves unit");
       }},
      {"CheckBoxDetailsInPercentage", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxDetailsInPercentage); }},
      {"CheckBoxDetailsInPercentageOfMid",
       [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxDetailsInPercentageOfMid); }},
      {"CheckBoxDetailsInMM", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxDetailsInMM); }},
      {"CheckBoxDetailsSums", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxDetailsSums); }},
      {"CheckBoxDetailsShowVerticals", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxDetailsShowVerticals); }},
      {"CheckBoxShowSmoothVirtual", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxShowSmoothVirtual); }},
      {"CheckBoxShowSmoothReal", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxShowSmoothReal); }},
      {"CheckBoxSmoothCalcVirtual", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxSmoothCalcVirtual); }},
      {"CheckBoxSmoothCalcReal", [](T& t) { t.OptionRafraichit(t.fenetre->CheckBoxSmoothCalcReal); }},
      {"CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam",
       [](T& t) {
         t.AvecOutilsAvances();
         const bool avant = t.fenetre->CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam->isChecked();
         t.Cocher(t.fenetre->CheckBoxBeforeBroadseamingReelEdgeDivisionAtEachSeam);
         EXPECT_EQ(t.Reglages().BeforeBroadseamingReelEdgeDivisionAtEachSeam, !avant);
         // An edge division count of -1 in the sail stands for a division at each seam. If the box
         // was clear before, it is now set and the count must be -1; if it was set, the count must
         // be something else.
         EXPECT_EQ(t.voile->edgesDivisionCountForBeforeBroadseamingReel() == -1, !avant);
       }},
      {"CheckBoxDisplaySelectedBroadseamLengths",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Cocher(t.fenetre->CheckBoxDisplaySelectedBroadseamLengths);
         EXPECT_TRUE(t.fenetre->TBXAlignmentPanelSelectedBroadseamChordLengths->isVisible());
       }},
      {"Max",
       [](T& t) {
         t.AvecOutilsAvances();
         // Leaves "Max" first, so that choosing it is a real change.
         t.Cocher(t.fenetre->RadioOneBroadseamMidQuarter);
         t.Cocher(t.fenetre->RadioOneBroadseamMax);
         // Applies the settings by triggering the action directly. The three radio buttons give
         // modes 0, 1 and 2 in the order of these rows.
         t.fenetre->TBXItemModifyParams->trigger();
         EXPECT_EQ(t.Reglages().OneBroadseamDisplayMode, 0);
       }},
      {"Mid, quarter",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Cocher(t.fenetre->RadioOneBroadseamMidQuarter);
         t.fenetre->TBXItemModifyParams->trigger();
         EXPECT_EQ(t.Reglages().OneBroadseamDisplayMode, 1);
       }},
      {"10/20/40/60/80/90",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Cocher(t.fenetre->RadioOneBroadseamDeciles);
         t.fenetre->TBXItemModifyParams->trigger();
         EXPECT_EQ(t.Reglages().OneBroadseamDisplayMode, 2);
       }},
      {"ComboBoxDetailsIntermediateValuesPercentCalculationMethod",
       [](T& t) {
         t.AvecOutilsAvances();
         // The mode equals the position in the list and is read at once, without going through
         // "Apply".
         t.Choisir(t.fenetre->ComboBoxDetailsIntermediateValuesPercentCalculationMethod, 1);
         EXPECT_EQ(t.Reglages().DetailsPercentageMode, 1);
       }},
      {"ComboBoxIntermediateValuesPercentCalculationMethod",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Choisir(t.fenetre->ComboBoxIntermediateValuesPercentCalculationMethod, 1);
         EXPECT_EQ(t.Reglages().PercentageMode, 1);
       }},
      {"ComboBoxMiterCalculationFootRoach",
       [](T& t) {
         t.AvecOutilsAvances();
         t.Choisir(t.fenetre->ComboBoxMiterCalculationFootRoach, 1);
         EXPECT_EQ(t.Reglages().MiterCalculationMode, 1);
       }},
      {"ComboBoxMiterCalculationMethod",
       [](T& t) {
         t.AvecOutilsAvances();
         t.fenetre->ComboBoxMiterCalculationMethod->setFocus();
         // Up instead of Choisir, which only moves down: one step has to bring the value to 0, the
         // top of the list.
         QTest::keyClick(t.fenetre->ComboBoxMiterCalculationMethod, Qt::Key_Up);
         EXPECT_EQ(t.Reglages().MiterCalculationWithAverage, 0);
       }},
      {"TrackBarScaleHoriz",
       [](T& t) {
         // The slider is in the details panel, which is shown first so that it can take the focus
         // and the key.
         t.fenetre->DockDetails->show();
         t.fenetre->TrackBarScaleHoriz->setFocus();
         QTest::keyClick(t.fenetre->TrackBarScaleHoriz, Qt::Key_Right);
         t.fenetre->TBXItemModifyParams->trigger();
         // The slider counts in tenths: one step from its rest value of 50 gives 51, hence 5.1.
         // That number is not exact in a float, so the comparison allows for rounding.
         EXPECT_FLOAT_EQ(t.Reglages().ScaleVisuBroadseamsDetails, 5.1f);
       }},
      {"ShapeResetScaleHoriz",
       [](T& t) {
         t.fenetre->DockDetails->show();
         t.fenetre->TrackBarScaleHoriz->setValue(80);
         QApplication::processEvents();
         // The reset shape must be showing once the slider has left 50. Its click brings the
         // slider from 80 back to 50.
         ASSERT_TRUE(t.fenetre->ShapeResetScaleHoriz->isVisible());
         QTest::mouseClick(t.fenetre->ShapeResetScaleHoriz, Qt::LeftButton);
         EXPECT_EQ(t.fenetre->TrackBarScaleHoriz->value(), 50);
       }},
      {"TrackBarScalePince",
       [](T& t) {
         t.fenetre->TrackBarScalePince->setFocus();
         QTest::keyClick(t.fenetre->TrackBarScalePince, Qt::Key_Right);
         EXPECT_EQ(t.fenetre->TrackBarScalePince->toolTip().toStdString(), "x2");
       }},
      {"TrackBarScaleVerticalBroadseam", [](T& t) { EXPECT_TRUE(t.fenetre->TrackBarScaleVerticalBroadseam->isHidden()); }},
      {"GraphicEditorProjection",
       [](T& t) {
         QTest::mouseClick(t.fenetre->GraphicEditorProjection, Qt::LeftButton);
         // The window remembers which editor was pressed last: 1 for the projection, 0 for the
         // flat view in the next row.
         EXPECT_EQ(t.fenetre->f_idediteurSelect, 1);
       }},
      {"GraphicEditorAPlat",
       [](T& t) {
         // The flat view's panel is closed in a new window, as the BitBtnShowAssem row checks, so
         // it is opened before the click.
         t.fenetre->DockAPlat->show();
         QApplication::processEvents();
         QTest::mouseClick(t.fenetre->GraphicEditorAPlat, Qt::LeftButton);
         EXPECT_EQ(t.fenetre->f_idediteurSelect, 0);
       }},
      // Views only: nothing to do on them but look.
      {"GraphicEditorOneBroadseam", [](T& t) { EXPECT_TRUE(t.fenetre->GraphicEditorOneBroadseam->isVisible()); }},
      {"GraphicEditorDetails", [](T&) {}},
      {"GraphicEditorVerticalValues", [](T& t) { EXPECT_TRUE(t.fenetre->GraphicEditorVerticalValues->isVisible()); }},
      {"GraphicEditorLuff", [](T& t) { EXPECT_GT(t.fenetre->GraphicEditorLuff->ListeElements().Count(), 0); }},
      {"GraphicEditorLeech", [](T& t) { EXPECT_GT(t.fenetre->GraphicEditorLeech->ListeElements().Count(), 0); }},
      {"GraphicEditorMiter", [](T& t) { EXPECT_TRUE(t.fenetre->GraphicEditorMiter->isVisible()); }},
      {"GraphicEditorFoot", [](T& t) { EXPECT_TRUE(t.fenetre->GraphicEditorFoot->isVisible()); }},
      {"GraphicEditorHead", [](T& t) { EXPECT_TRUE(t.fenetre->GraphicEditorHead->isVisible()); }},
  };
}

TEST_F(VoileAPlat, EveryCommandOfTheBroadseamingWindowDoesWhatItSays) {
  // Built once for the whole run; its rows reach the current window through the fixture passed to
  // them, so replacing the window does not affect them.
  const std::vector<LigneVoileAPlat> table = TableVoileAPlat();
  // The advanced settings' controls count with the window's.
  ChaqueCommandeASaLigne(*fenetre, table);
  for (const LigneVoileAPlat& l : table) {
    SCOPED_TRACE(l.nom);
    // Each row on a window of its own over fresh settings.
    dialogues.clear();
    // Here the renewal goes through the base fixture, then Montrer opens and shows the window
    // again at the same size.
    TearDown();
    SetUp();
    l.essai(*this);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  }
}

TEST_F(VoileAPlat, NoCaptionIsCutInTheWindowOrItsAdvancedSettings) {
  // The settings are opened first so that they are laid out at their real size when their captions
  // are measured.
  Plus(fenetre->TBXItemAdvancedSettings);
  QApplication::processEvents();
  for (QToolBar* barre : fenetre->findChildren<QToolBar*>())
    for (QAction* a : barre->actions())
      if (!a->isSeparator()) {
        // Unlike the chart's test, hidden items are not passed over: each item that is not a
        // separator must have a visible widget on its toolbar.
        QWidget* w = barre->widgetForAction(a);
        EXPECT_TRUE(w && w->isVisible()) << "\"" << a->text().toStdString() << "\" is behind the toolbar's \"»\"";
      }
  EXPECT_EQ(testsupport::LibellesCoupes(*fenetre), std::vector<std::string>{});
  EXPECT_EQ(testsupport::LibellesCoupes(*fenetre->FormAdvancedSettings), std::vector<std::string>{});
}

}  // namespace every_command_test
