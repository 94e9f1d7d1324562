// Every command of the main window on the sample, reached as a user reaches it: its toolbar
// button clicked, or its menu opened from its button and the entry clicked in the menu
// shown (through the submenus with the keyboard's right arrow). One row per command says
// what the user sees after it, or that the command is hidden in this state and why; a
// command without a row fails, so a new command comes with its row.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/FormAssociatedInformation.h"
#include "app/UnitThreadSleepingMode.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "editor2d/window/graphic_editor32.h"
#include "rig/bateau.h"
#include "scene/elt3d_complexe.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "view2d/UnitFormSailChart.h"
#include "config/settings_view.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"
#include "view3d/form_web_presentation.h"
#include "viewer_app.h"

namespace main_window_every_command_test {

// Drives the main window with simulated mouse and keyboard input and compares the outcome with
// tables of expectations. collecter turns the toolbars and their menus into t_commande records,
// whose keys are matched with the table rows' keys. For a visible command, executer clears the
// earlier observations, lets atteindre click its way to the entry, gathers what showed into a
// t_constat, hands that to the row's check and then undoes toggles and hides windows. Rows run in
// table order on one opened project, so a row meets whatever state the rows before it left.
void tourner(int p_ms) {
  QEventLoop boucle;
  // The nested loop keeps delivering timers, paints and queued signals while it waits; a plain
  // sleep would leave the work that a click put off undone.
  QTimer::singleShot(p_ms, &boucle, &QEventLoop::quit);
  boucle.exec();
}

// A command: its name in the table, and the captions (or object names) from its toolbar
// item down to its menu entry.
struct t_commande {
  std::string cle;
  // The first element must be the object name of a toolbar action, as bouton searches by it; the
  // others are matched against the entries of the menus shown, for example
  // TBXSubmenuItemSailSelected, GENOA, Visible. Captions stay whole here, while the key drops a
  // value in brackets.
  std::vector<std::string> chemin;
  // These three flags are a snapshot taken by collecter; they do not follow the window while rows
  // run.
  bool visible = true;
  bool actif = true;
  bool coche = false;
};

// What the user met once a command ran.
struct t_constat {
  std::vector<std::string> messages;  // texts of the message boxes and questions
  std::vector<std::string> modales;   // class and title of the modal windows
  std::vector<std::string> fichiers;  // captions of the file dialogs
  // Only windows that were not visible before the command; executer hides them again after the
  // check.
  std::vector<QWidget*> fenetres;     // windows shown
  // Filled only for rows of the Menu kind; for a command it stays empty.
  std::vector<std::string> entrees;   // a menu's entries, as it showed them
  int pressePapiers = 0;              // changes of the clipboard
  // Both stay false when no action of the window has the command's key as its object name, as for
  // entries known by their captions.
  bool cocheAvant = false, cocheApres = false;
};

enum class t_genre {
  Commande,  // reached and clicked; the row's check runs
  Menu,      // a menu: its button shows it with its entries
  Cache,     // hidden in this state
};

// Declared ahead because the rows' checks take the fixture by reference, while the fixture's own
// methods take rows.
class TousLesOrdres;

struct t_ligne {
  // Must equal a key made by collecter: the object name, or the captions joined with slashes for
  // an entry without one.
  const char* cle;
  t_genre genre;
  // What the user sees (Commande), or why it is hidden (Cache).
  const char* attendu;
  // May stay empty: executer skips a missing check, and hidden rows never get that far.
  std::function<void(TousLesOrdres&, const t_constat&)> verifier = {};
};

// Closes the menus shown, the innermost first.
void fermerMenus() {
  // Hiding the innermost popup makes the one below it active, so each turn closes one level. The
  // limit of 8 keeps the loop from running for ever should a popup stay active.
  for (int i = 0; i < 8 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->hide();
  // Catches menus still visible without being the active popup, which the loop above cannot reach.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMenu*>(w) && w->isVisible()) w->hide();
}

// The segment of a menu entry in a command's name.
std::string segment(const QAction* p_action) {
  // The object name wins over the caption. collecter builds paths with this function and atteindre
  // finds entries with it through estSegment, so both must keep to the same rule.
  return p_action->objectName().isEmpty() ? p_action->text().toStdString() : p_action->objectName().toStdString();
}

bool estSegment(const QAction* p_action, const std::string& p_segment) {
  return !p_action->isSeparator() && segment(p_action) == p_segment;
}

// Walks the main window's toolbars and their menus, built as they open.
void collecter(const QList<QAction*>& p_actions, const std::vector<std::string>& p_chemin,
               std::vector<t_commande>& pv_commandes, QMenu* p_configurations) {
  // Calls itself for submenus, with p_chemin as the path down to the menu being read.
  // p_configurations may be null when the toolbars read have no configuration menu.
  for (QAction* a : p_actions) {
    // A widget placed in a toolbar (the spring, the comment, the logo) is no command.
    if (a->isSeparator() || qobject_cast<QWidgetAction*>(a)) continue;
    // A copy for each action, so that one entry's segment does not end up in its neighbours'
    // paths.
    std::vector<std::string> chemin = p_chemin;
    chemin.push_back(segment(a));
    // The 3D view's configurations are the user's own: one name stands for them all.
    // A caption's value in brackets ("Set position (Z=...)") is no part of the name.
    std::string cle;
    // "Set position (Z=1.5)" gives the key part "Set position". Without a bracket, find returns
    // npos and substr keeps the whole caption.
    for (size_t i = 0; i < chemin.size(); ++i) cle += (i ? "/" : "") + chemin[i].substr(0, chemin[i].find(" ("));
    // Only entries without an object name are taken for configurations; a named entry of the same
    // menu keeps its own key.
    if (p_configurations && p_configurations->actions().contains(a) && a->objectName().isEmpty())
      cle = "TBXSubmenuItem3DViewSettings/<configuration>";
    else if (!a->objectName().isEmpty())
      cle = a->objectName().toStdString();
    // A name met again: a choice not yet made stands for it, so that choosing shows.
    t_commande* deja = nullptr;
    // Searched again for each action, since push_back may move the elements and leave an older
    // pointer dangling.
    for (t_commande& c : pv_commandes)
      if (c.cle == cle) deja = &c;
    // With configuration A checked and B not, A is stored first and B then takes its place,
    // because clicking A again would show no change. A third unchecked one does not replace B, as
    // the stored record is no longer checked.
    if (!deja)
      pv_commandes.push_back({cle, chemin, a->isVisible(), a->isEnabled(), a->isChecked()});
    else if (deja->coche && !a->isChecked() && a->isVisible())
      *deja = {cle, chemin, a->isVisible(), a->isEnabled(), false};
    // A hidden menu is never opened: it holds only the entries it is made with.
    if (QMenu* m = a->menu()) {
      // Sent by hand because a menu that fills itself on opening has no up-to-date entries until
      // then; reading its actions first would miss commands.
      if (a->isVisible()) emit m->aboutToShow();
      collecter(m->actions(), chemin, pv_commandes, p_configurations);
    }
  }
}

// Fixture and driver in one. The public members are what the rows' checks may call or read; the
// protected ones start the viewer on the sample, replace the services that would block, and
// perform the clicks.
class TousLesOrdres : public viewer_app::ViewerFixture {
public:
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  TFormVisuSkeleton& visu() { return *fenetre().FormVisu(); }
  // Null when there is no current boat or no sail of that name; the rows that close a sail rely on
  // this to see it gone.
  t_VoileSk* voile(const char* p_ident) {
    t_bateau* b = fenetre().f_document.GetBateauCourant();
    for (int32_t i = 0; b && i < b->liste_voiles().Count(); ++i)
      if (b->liste_voiles().get_voileSk(i)->f_identificateur == p_ident) return b->liste_voiles().get_voileSk(i);
    return nullptr;
  }
  bool montre(QWidget* p_w) { return p_w && p_w->isVisible(); }
  // The command showed this window.
  static bool parmi(const std::vector<QWidget*>& p_fenetres, QWidget* p_fenetre) {
    // A null window counts as not shown, so a form that was never created cannot pass a check.
    return p_fenetre && std::find(p_fenetres.begin(), p_fenetres.end(), p_fenetre) != p_fenetres.end();
  }

  std::string dossierEnregistrement;
  // The caption of the configuration entry the row clicks.
  std::string configurationChoisie;

protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    TFormTrimoraProjectViewer& f = fenetre();
    // Stopped so that this timer cannot fire in the middle of a row.
    f.TimerFileLoading->stop();
    // Wide enough for every toolbar item in one row.
    f.show();
    tourner(100);
    exemple_ = folder / "exemples/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(exemple_));
    ASSERT_EQ(f.OuvrirProjet(exemple_, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true),
              t_documentProjet::kOuvertureOk);
    tourner(50);
    // Leaves a maximised or full-screen state first, so that the size set next takes effect.
    f.showNormal();
    f.setGeometry(0, 30, 1600, 900);
    tourner(100);
    // Checked here because a toolbar that is too narrow hides buttons in its extension, and
    // atteindre would then fail on each of them with a less clear message.
    ASSERT_EQ(f.width(), 1600);
    // What would block on the desktop answers here: file dialogs are cancelled (a save
    // dialog names a file of the test's folder), modal dialogs are noted, no connection.
    dossierEnregistrement = folder / "enregistres";
    std::filesystem::create_directories(dossierEnregistrement);
    // The title is noted for the rows to compare, and the empty string returned stands for a
    // cancelled dialog, so the open commands load nothing.
    f.f_services.f_choisirFichier = [this](const std::string& p_titre, const std::string&, const std::string&,
                                           const std::string&) {
      fichiers_.push_back(p_titre);
      return std::string();
    };
    f.f_services.f_choisirFichierEnregistrement = [this](const std::string& p_titre, const std::string&,
                                                         const std::string&, const std::string& p_extension) {
      fichiers_.push_back(p_titre);
      // The extension comes from the caller, so saving a project gives copie.trj and saving
      // production details gives copie.tqv.
      return dossierEnregistrement + "/copie." + p_extension;
    };
    // A dialog sent through this service is noted and never run. One that is shown in another way
    // is closed by the timer in executer, which notes its title in the same list.
    f.f_services.f_afficherModal = [this](QDialog& p_dialogue) { noterModale(p_dialogue); };
    // A fixed answer makes the news and update rows give the same message on a machine with or
    // without a network.
    f.f_services.f_internetConnecte = [] { return false; };
    f.f_services.f_lancerProgramme = [](const std::string&, const std::vector<std::string>&) { return false; };
    // False stands for a cancelled choice; the colour passed in is left as it was.
    f.f_services.f_choisirCouleur = [](TColor&) { return false; };
  }
  void TearDown() override {
    // Covers a screen saver still running when the test ends, for instance after a row that
    // stopped early. It may also be null or suspended, and then there is nothing to stop.
    if (fenetre().f_threadSleepMode && !fenetre().f_threadSleepMode->Suspended()) fenetre().ArreterSleepMode();
    QApplication::closeAllWindows();
    ViewerFixture::TearDown();
  }

  // A modal window by its title.
  void noterModale(QWidget& p_w) { modales_.push_back(p_w.windowTitle().toStdString()); }

  // The toolbar button that shows the action.
  QToolButton* bouton(const std::string& p_nom) {
    // Gives null when no toolbar has the action, and also when the widget that shows it is not a
    // tool button; atteindre asserts on the result before using it.
    for (QToolBar* b : fenetre().findChildren<QToolBar*>())
      for (QAction* a : b->actions())
        if (a->objectName().toStdString() == p_nom)
          return qobject_cast<QToolButton*>(b->widgetForAction(a));
    return nullptr;
  }

  // Clicks the command's toolbar button, then its menu entries in the menus it shows. For a
  // menu, the entries it shows are noted and it closes.
  void atteindre(const t_commande& p_commande, bool p_menu, t_constat& pv_constat) {
    QToolButton* b = bouton(p_commande.chemin[0]);
    ASSERT_NE(b, nullptr) << p_commande.chemin[0];
    ASSERT_TRUE(b->isVisible()) << p_commande.chemin[0] << " is not on the toolbar row";
    ASSERT_TRUE(b->isEnabled()) << p_commande.chemin[0];
    QPoint point = b->rect().center();
    // True for an entry inside a menu and for a row about the menu itself; false for a plain
    // button whose click runs the command.
    const bool dansMenu = p_commande.chemin.size() > 1 || p_menu;
    // Such a button has two zones: its face runs a command and its arrow opens the menu. The style
    // is asked where the arrow lies; if it gives no valid rectangle, a point 4 pixels from the
    // right edge is used.
    if (dansMenu && b->popupMode() == QToolButton::MenuButtonPopup) {
      // The arrow beside the button opens its menu.
      QStyleOptionToolButton option;
      option.initFrom(b);
      option.features = QStyleOptionToolButton::MenuButtonPopup;
      option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
      const QRect fleche = b->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, b);
      point = fleche.isValid() ? fleche.center() : QPoint(b->width() - 4, b->height() / 2);
    }
    // Index of the next path segment to find. It starts at 1 since segment 0 is the toolbar
    // button: for SailSelected, GENOA, Visible, step 1 opens the submenu of GENOA and step 2
    // clicks Visible.
    size_t etape = 1;
    // Without a menu there is nothing to walk, so the timer below only watches for one that should
    // not have opened.
    bool fini = !dansMenu, echec = false;
    std::string erreur;
    QElapsedTimer montre;
    montre.start();
    QTimer pas;
    pas.setInterval(10);
    // The walk runs from a timer because a click that opens a menu can enter the menu's own event
    // loop and not return until it closes. Each tick does at most one step on the menu active at
    // that moment. The lambda uses this method's locals by reference, so the timer must not
    // outlive them.
    QObject::connect(&pas, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!dansMenu && menu && !echec) {
        // A menu where the command was to run: noted and closed, never waited on.
        erreur = "the click showed a menu instead of running the command";
        echec = true;
        fermerMenus();
        return;
      }
      // Shorter than the 4000 ms wait below, so a stuck walk is reported here with the entry it
      // was looking for.
      if (montre.elapsed() > 3000) {
        // Past the deadline nothing stays open.
        if (!fini && !echec)
          erreur = "the menu did not show the entry " +
                   (etape < p_commande.chemin.size() ? p_commande.chemin[etape] : std::string("list"));
        // Passing the deadline is a failure only if the walk was unfinished; a command already
        // clicked that takes longer is not blamed.
        echec = echec || !fini;
        fini = true;
        fermerMenus();
        return;
      }
      if (fini || !menu || !menu->isVisible()) return;
      // The whole path has been followed. For a top-level menu the path has one segment, so this
      // holds at the first menu seen.
      if (etape == p_commande.chemin.size()) {
        // The menu itself: what it shows.
        for (QAction* a : menu->actions())
          if (a->isVisible() && !a->isSeparator()) pv_constat.entrees.push_back(a->text().toStdString());
        fini = true;
        menu->close();
        return;
      }
      QAction* entree = nullptr;
      for (QAction* a : menu->actions())
        if (a->isVisible() && estSegment(a, p_commande.chemin[etape])) entree = a;
      if (!entree) return;  // another menu of the path is still the active one
      const bool derniere = etape + 1 == p_commande.chemin.size();
      // The last segment is opened only when the row is about a menu. GENOA has a submenu, but its
      // own row is a command, so there the entry itself is clicked and the genoa becomes current.
      if (!derniere || (p_menu && entree->menu())) {
        // Into the submenu, as with the keyboard.
        menu->setActiveAction(entree);
        QTest::keyClick(menu, Qt::Key_Right);
        ++etape;
        return;
      }
      // Set before the click: the click may open a modal window with its own event loop, where
      // this timer keeps ticking and would otherwise click again.
      fini = true;
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entree).center());
    });
    // Started before the click, since the click may not return while a menu is open.
    pas.start();
    // A button whose click runs its command shows its menu when held.
    if (dansMenu && b->popupMode() == QToolButton::DelayedPopup)
      b->showMenu();
    else
      QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, point);
    // A menu button that did not open on the click: its menu never showed.
    if (dansMenu) dialogs_qt_app::attendreQue([&] { return fini; }, 4000);
    pas.stop();
    if (!fini) {
      echec = true;
      erreur = "no menu opened";
      fermerMenus();
    }
    if (echec) ADD_FAILURE() << erreur;
  }

  std::vector<std::string> fichiers_, modales_;
  // The project's picture is read as the program reads it.
  viewer_app::t_imagesProgramme images_;
  t_viewPoint derniereVue_;

public:
  std::string exemple_;

  // The camera moved since the last call.
  bool cameraChangee() {
    // Also stores the present view, so each call compares with the call before it and a second
    // call in a row gives false.
    const t_viewPoint vp = visu().Visionneuse3DSkeleton().GetViewPoint();
    const bool change = !(vp == derniereVue_);
    derniereVue_ = vp;
    return change;
  }

  // Shows the panel through its toolbar item, clicks the button (or its tab, or its
  // link), checks, and turns the item off again.
  void executerBouton(const char* p_affichePar, QWidget* p_bouton, const std::string& p_cle,
                      const std::function<void()>& p_preparer, const std::function<void(const t_constat&)>& p_verifier) {
    // p_affichePar may be null for a button whose panel needs no toolbar item. p_cle matters only
    // for a tab bar, where the part after the slash names the tab.
    TFormTrimoraProjectViewer& f = fenetre();
    QAction* item = nullptr;
    if (p_affichePar)
      for (QAction* a : f.findChildren<QAction*>())
        if (a->objectName() == p_affichePar) item = a;
    // A checked item is left alone, as another click would hide the panel. An item that cannot be
    // checked is clicked each time.
    if (item && !(item->isCheckable() && item->isChecked())) {
      QToolButton* b = bouton(p_affichePar);
      ASSERT_NE(b, nullptr);
      QTest::mouseClick(b, Qt::LeftButton);
      tourner(40);
    }
    ASSERT_TRUE(p_bouton->isVisible()) << p_cle << " does not show";
    // Runs once the panel shows and before the records are cleared, so nothing that the
    // preparation causes is counted as an effect of the click.
    p_preparer();
    // Called for its side effect: the present view becomes the reference, and the row's check then
    // sees only a movement made by the click.
    cameraChangee();
    dialogs.clear();
    fichiers_.clear();
    QPoint point = p_bouton->rect().center();
    if (auto* onglets = qobject_cast<QTabBar*>(p_bouton)) {
      // All tabs of a bar share one widget, so the key tells which to click: "TabBarPages/Picture"
      // gives "Picture".
      const std::string onglet = p_cle.substr(p_cle.find('/') + 1);
      for (int i = 0; i < onglets->count(); ++i)
        if (onglets->tabText(i).toStdString() == onglet) point = onglets->tabRect(i).center();
    } else if (auto* l = qobject_cast<QLabel*>(p_bouton); l && l->text().contains("<a ")) {
      // The link's first letters.
      point = QPoint(l->contentsRect().left() + l->margin() + 4, l->height() / 2);
    }
    QTest::mouseClick(p_bouton, Qt::LeftButton, Qt::NoModifier, point);
    tourner(40);
    // Only the messages and the file dialogs are noted for panel buttons; the other fields stay at
    // their defaults, and a check here cannot rely on them.
    t_constat c;
    c.messages = dialogs.texts();
    c.fichiers = fichiers_;
    p_verifier(c);
    if (item && item->isCheckable() && item->isChecked()) item->trigger();
    // An item that cannot be checked has no off state to go back to, so the docked windows it may
    // have shown are hidden directly.
    for (QWidget* w : {FormTrmViewerAssociatedInformationPanel(), FormSailChart()})
      if (w && item && !item->isCheckable()) w->hide();
    tourner(20);
  }

  // Runs one row: reaches the command, notes what it showed, checks it, then puts the
  // window back as it was.
  void executer(const t_ligne& p_ligne, const t_commande& p_commande) {
    SCOPED_TRACE(p_commande.cle + " (" + p_ligne.attendu + ")");
    TFormTrimoraProjectViewer& f = fenetre();
    // Taken in two passes because a docked window is a child of the main window and does not
    // appear among the top-level widgets.
    std::set<QWidget*> avant;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) avant.insert(w);
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible()) avant.insert(w);
    dialogs.clear();
    fichiers_.clear();
    modales_.clear();
    t_constat constat;
    // Bounds the clipboard connection: when it is destroyed on leaving, the lambda is
    // disconnected. It is declared after constat, so it goes first and the reference stays valid.
    QObject contexte;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &contexte,
                     [&constat] { ++constat.pressePapiers; });
    // An entry known by its captions normally matches no object name. The action is then null,
    // nothing is toggled back, and a row that changes such an entry must restore the state itself.
    QAction* action = nullptr;
    for (QAction* a : f.findChildren<QAction*>())
      if (a->objectName().toStdString() == p_commande.cle) action = a;
    constat.cocheAvant = action && action->isChecked();
    // Modal windows close as they show, noted.
    QTimer fermeur;
    // A modal window runs its own event loop and would hold the click until someone closed it, so
    // this timer must run before atteindre. Rejecting the dialog closes it without accepting its
    // settings.
    fermeur.setInterval(20);
    QObject::connect(&fermeur, &QTimer::timeout, [this] {
      if (QWidget* m = QApplication::activeModalWidget()) {
        noterModale(*m);
        if (auto* d = qobject_cast<QDialog*>(m))
          d->reject();
        else
          m->close();
      }
    });
    fermeur.start();
    atteindre(p_commande, p_ligne.genre == t_genre::Menu, constat);
    tourner(40);
    fermeur.stop();
    constat.cocheApres = action && action->isChecked();
    constat.messages = dialogs.texts();
    constat.modales = modales_;
    constat.fichiers = fichiers_;
    // Menus are left out: they belong to the way to the command, not to its effect.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !avant.count(w) && !qobject_cast<QMenu*>(w)) constat.fenetres.push_back(w);
    for (QWidget* w : f.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (w->isVisible() && !avant.count(w)) constat.fenetres.push_back(w);
    // Checked before the clean-up, so a panel or a window that the command showed is still there
    // to be examined.
    if (p_ligne.verifier) p_ligne.verifier(*this, constat);
    // Back as it was: a toggle toggled back, the windows it showed hidden.
    if (action && action->isCheckable() && constat.cocheApres != constat.cocheAvant) action->trigger();
    for (QWidget* w : constat.fenetres) w->hide();
    tourner(20);
  }
};

// The messages' texts, for a failure's report.
std::string liste(const std::vector<std::string>& p_textes) {
  std::string r;
  for (const std::string& t : p_textes) r += "[" + t + "] ";
  return r;
}

// For messages whose tail varies, such as a path; an empty list gives false.
bool commencePar(const std::vector<std::string>& p_textes, const std::string& p_debut) {
  for (const std::string& t : p_textes)
    if (t.rfind(p_debut, 0) == 0) return true;
  return false;
}

// ---- The table

using C = const t_constat&;
using F = TousLesOrdres&;

// A row checking that the menu showed these entries, in order.
t_ligne menu(const char* p_cle, std::vector<std::string> p_entrees) {
  // The lambda keeps its own copy of the entries, as the row outlives this call. The lists are
  // compared whole, so an extra entry in the menu fails as much as a missing one.
  return {p_cle, t_genre::Menu, "shows its entries", [p_entrees](F, C c) {
            EXPECT_EQ(c.entrees, p_entrees);
          }};
}

// The order of the rows is part of the test. GENOA is selected before MAIN, so the mainsail is
// current for the rows on materials and reports; a configuration is saved and renamed before one
// is deleted; and closing the sails comes last, because nothing brings them back.
std::vector<t_ligne> tableau() {
  return {
      // ---- Files
      {"TBXSubmenuItemOpenProject", t_genre::Commande, "a plain button: the open dialog",
       [](F, C c) { EXPECT_EQ(c.fichiers, std::vector<std::string>{"Load project..."}); }},
      {"TBXItemOpenProject", t_genre::Commande, "held, the button's menu: the open dialog",
       [](F, C c) { EXPECT_EQ(c.fichiers, std::vector<std::string>{"Load project..."}); }},
      {"TBXItemOpenProjectOnline", t_genre::Cache, "the online service is the agent's"},
      {"TBXItemOpenBrevixAppProject", t_genre::Cache, "mobile projects are the agent's"},
      {"TBXSubmenuItemAppPictures", t_genre::Cache, "mobile projects are the agent's"},
      menu("TBXSubmenuItemSave", {"Save...", "Publish...", "Export web presentation"}),
      {"TBXItemSave", t_genre::Commande, "the project written where the save dialog says",
       [](F t, C c) {
         // The title shows that the dialog was asked, and the file shows that its answer was used.
         EXPECT_EQ(c.fichiers, std::vector<std::string>{"Save project"});
         EXPECT_TRUE(std::filesystem::is_regular_file(t.dossierEnregistrement + "/copie.trj"));
         EXPECT_TRUE(c.messages.empty()) << liste(c.messages);
       }},
      {"TBXItemSaveOnline", t_genre::Commande, "without a server address, the offer to define it",
       [](F, C c) {
         EXPECT_TRUE(commencePar(c.messages, "Your server URL is not defined in the setup or is not valid."))
             << liste(c.messages);
       }},
      {"TBXItemSaveWebPresentation", t_genre::Commande, "the web presentation window",
       [](F, C c) { EXPECT_TRUE(TousLesOrdres::parmi(c.fenetres, GetFormWebPresentation())); }},
      {"TBXItemHalvoExport", t_genre::Cache, "hidden as designed"},
      {"TBXSubmenuItemNewSail", t_genre::Cache, "new sails are the agent's"},
      // ---- Vizad
      {"TBXSubmenuItemProjectSelected", t_genre::Cache, "one project loaded"},
      menu("TBXSubmenuItemSailSelected", {"MAIN", "GENOA"}),
      {"TBXSubmenuItemSailSelected/GENOA", t_genre::Commande, "the genoa becomes the current sail",
       [](F t, C) {
         EXPECT_EQ(t.fenetre().f_document.GetVoileCourante(), t.voile("GENOA"));
         EXPECT_EQ(t.fenetre().TBXSubmenuItemSailSelected->title().toStdString(), "GENOA");
       }},
      {"TBXSubmenuItemSailSelected/MAIN", t_genre::Commande, "the mainsail becomes the current sail",
       [](F t, C) { EXPECT_EQ(t.fenetre().f_document.GetVoileCourante(), t.voile("MAIN")); }},
      {"TBXSubmenuItemSailSelected/MAIN/Save", t_genre::Cache, "hidden as designed"},
      {"TBXSubmenuItemSailSelected/GENOA/Save", t_genre::Cache, "hidden as designed"},
      {"TBXSubmenuItemSailSelected/GENOA/Visible", t_genre::Commande, "the genoa hidden, no current sail",
       [](F t, C) {
         // This entry has no object name for executer to toggle back, so the row shows the sail
         // again and makes the mainsail current for the rows that follow.
         EXPECT_FALSE(t.voile("GENOA")->f_aDessiner);
         EXPECT_EQ(t.fenetre().f_document.GetVoileCourante(), nullptr);
         t.fenetre().f_document.SetVoileVisible(*t.voile("GENOA"), true);
         t.fenetre().SetVoileCourante(t.voile("MAIN"), /*p_garderPointDeVue=*/true);
       }},
      {"TBXSubmenuItemSailSelected/MAIN/Visible", t_genre::Commande, "the mainsail hidden, no current sail",
       [](F t, C) {
         EXPECT_FALSE(t.voile("MAIN")->f_aDessiner);
         EXPECT_EQ(t.fenetre().f_document.GetVoileCourante(), nullptr);
         t.fenetre().f_document.SetVoileVisible(*t.voile("MAIN"), true);
         t.fenetre().SetVoileCourante(t.voile("MAIN"), /*p_garderPointDeVue=*/true);
       }},
      {"TBXItemEditCurrentSail", t_genre::Cache, "sheets are the agent's"},
      {"TBXSubmenuItemRigConfig", t_genre::Cache, "the sample's rig has no configurations"},
      // ---- Misc
      {"TBXItemMaterials", t_genre::Commande, "checked, the materials panel with the sail's cloths",
       [](F t, C c) {
         // The item is still checked and its panel open here; executer turns it off after this
         // check.
         EXPECT_TRUE(c.cocheApres);
         EXPECT_TRUE(t.montre(t.fenetre().TBXAlignmentPanelMaterials));
         EXPECT_GT(t.fenetre().ListBoxMaterial->count(), 0);
       }},
      {"TBXItemExcelExport", t_genre::Cache, "sheets are the agent's"},
      {"TBXItemSunPosParams", t_genre::Cache, "the sample has no sun shadows"},
      {"TBXItemCopyToClipboard", t_genre::Commande, "the 3D view's picture on the clipboard",
       [](F, C c) {
         // The count proves that the clipboard changed during this row, while a picture alone
         // could have been left by an earlier copy.
         EXPECT_GT(c.pressePapiers, 0);
         EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
       }},
      {"TBXItemMesure3D", t_genre::Commande, "checked, the measure panel",
       [](F t, C c) {
         EXPECT_TRUE(c.cocheApres);
         EXPECT_TRUE(t.montre(t.fenetre().TBXAlignmentPanelMesure));
       }},
      {"TBXItemMesure2D", t_genre::Commande, "checked, the 2D views' buttons",
       [](F t, C c) {
         EXPECT_TRUE(c.cocheApres);
         EXPECT_TRUE(t.montre(t.fenetre().TBXAlignmentPanelViews));
       }},
      {"TBXItemRigStructure", t_genre::Cache, "the sample does not allow its rig's edition"},
      {"TBXItemSailChart", t_genre::Commande, "the sail chart docked at the right",
       [](F t, C) {
         QWidget* chart = FormSailChart();
         ASSERT_TRUE(t.montre(chart));
         EXPECT_EQ(chart->parentWidget(), &t.fenetre());
         // QRect::right() is left plus width minus 1, so in a window 1600 wide a chart flush with
         // the edge ends at 1599.
         EXPECT_EQ(chart->geometry().right(), t.fenetre().width() - 1);
       }},
      {"TBXItemShowAssociatedPicture", t_genre::Commande, "the project's picture docked at the right",
       [](F t, C) {
         auto* p = dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(FormTrmViewerAssociatedInformationPanel());
         ASSERT_TRUE(t.montre(p));
         EXPECT_EQ(p->GetBitmap().Width, 48);
       }},
      {"TBXItemShowAssociatedText", t_genre::Commande, "the project's text docked at the right",
       [](F t, C) {
         auto* p = dynamic_cast<TFormTrmViewerAssociatedInformationPanel*>(FormTrmViewerAssociatedInformationPanel());
         ASSERT_TRUE(t.montre(p));
         EXPECT_GT(p->GetHTMLStringList().Count(), 0);
       }},
      {"TBXSubmenuItemFabricSheet", t_genre::Commande, "the report window on the current sail",
       [](F, C c) { EXPECT_TRUE(TousLesOrdres::parmi(c.fenetres, GetFormFabricSheet())); }},
      {"TBXItemOpenTqv", t_genre::Commande, "the production details open dialog",
       [](F, C c) { EXPECT_EQ(c.fichiers, std::vector<std::string>{"Load production details..."}); }},
      {"TBXItemSaveTqv", t_genre::Commande, "the production details written where the save dialog says",
       [](F t, C c) {
         EXPECT_EQ(c.fichiers.size(), 1u);
         EXPECT_TRUE(std::filesystem::is_regular_file(t.dossierEnregistrement + "/copie.tqv"));
         EXPECT_TRUE(c.messages.empty()) << liste(c.messages);
       }},
      // ---- Right
      {"TBXItemNewVersionAvailable", t_genre::Cache, "no newer version announced"},
      {"TBXSubmenuItem3DViewSettings", t_genre::Menu, "the 3D view's configurations",
       [](F t, C c) {
         // Two empty lists would compare equal, so emptiness is ruled out first. The expected
         // captions are read from the menu itself, which lets the row hold for whatever
         // configurations exist.
         EXPECT_FALSE(c.entrees.empty());
         std::vector<std::string> attendues;
         for (QAction* a : t.visu().TBXSubmenuConfigurations->actions())
           if (a->isVisible() && !a->isSeparator()) attendues.push_back(a->text().toStdString());
         EXPECT_EQ(c.entrees, attendues);
       }},
      {"TBXSubmenuItem3DViewSettings/<configuration>", t_genre::Commande, "the configuration applied and checked",
       [](F t, C) {
         // The one clicked is the view's configuration now.
         QAction* choisie = nullptr;
         // The name to compare with was put in configurationChoisie by the test loop, from the
         // path it was about to click.
         for (QAction* a : t.visu().TBXSubmenuConfigurations->actions())
           if (a->isVisible() && a->isCheckable() && a->isChecked()) choisie = a;
         ASSERT_NE(choisie, nullptr);
         EXPECT_EQ(choisie->text().toStdString(), t.configurationChoisie);
       }},
      {"TBXItemSaveConfigEntry", t_genre::Commande, "the configuration takes the view's display",
       [](F t, C) {
         const t_configVisu vue = t.visu().GetConfigVisu();
         // Without this flag, a configuration missing from the list would let the loop end with
         // nothing compared and the row pass.
         bool trouvee = false;
         for (int32_t i = 0; i < t.visu().f_listeConfigsVisu->Count(); ++i)
           if (t.visu().f_listeConfigsVisu->get_element(i).nom == t.configurationChoisie) {
             trouvee = true;
             EXPECT_EQ(t.visu().f_listeConfigsVisu->get_element(i).configFlags, vue.configFlags);
           }
         EXPECT_TRUE(trouvee);
       }},
      {"TBXItemRenameConfig", t_genre::Commande, "asks the new name",
       [](F, C c) { EXPECT_EQ(c.messages, std::vector<std::string>{"New name"}); }},
      {"TBXItemDeleteConfig", t_genre::Commande, "the configuration leaves the menu",
       [](F t, C) {
         for (int32_t i = 0; i < t.visu().f_listeConfigsVisu->Count(); ++i)
           EXPECT_NE(t.visu().f_listeConfigsVisu->get_element(i).nom, t.configurationChoisie);
       }},
      menu("TBXSubmenuItemTools", {"Setup", "Project details", "Sleep mode/screen saver", "Tablet mode",
                                   "Reset software settings", "Material library..."}),
      {"TBXItemSetup", t_genre::Commande, "the setup window, modal",
       [](F, C c) { EXPECT_EQ(c.modales, std::vector<std::string>{"Setup"}); }},
      {"TBXItemShowProjectDetails", t_genre::Commande, "a message listing the vizad and geometries",
       [](F, C c) {
         ASSERT_EQ(c.messages.size(), 1u);
         EXPECT_EQ(c.messages[0].rfind("Project details:\r\n\r\nVizad:\r\n - MAIN", 0), 0u) << c.messages[0];
       }},
      {"TBXItemPrintOut", t_genre::Cache, "hidden as designed"},
      {"TBXItemSleepMode", t_genre::Commande, "the screen saver runs",
       [](F t, C c) {
         EXPECT_TRUE(c.cocheApres);
         EXPECT_FALSE(t.fenetre().f_threadSleepMode->Suspended());
       }},
      {"TBXItemTabletMode", t_genre::Commande, "the 3D view in tablet mode",
       [](F t, C c) {
         EXPECT_TRUE(c.cocheApres);
         EXPECT_TRUE(t.visu().GetTabletMode());
       }},
      {"TBXItemdebug", t_genre::Cache, "hidden as designed"},
      {"TBXItemResetSettings", t_genre::Commande, "asked first",
       [](F, C c) { EXPECT_EQ(c.messages, std::vector<std::string>{"Reset all software settings?"}); }},
      {"TBXItemMaterialLibrary", t_genre::Commande, "the material library window",
       [](F, C c) { EXPECT_TRUE(TousLesOrdres::parmi(c.fenetres, GetFormMaterialLibrary())); }},
      menu("TBXSubmenuItemHelp", {"About...", "News...", "Update..."}),
      {"TBXItemAbout", t_genre::Commande, "the about box, modal",
       [](F, C c) { EXPECT_EQ(c.modales, std::vector<std::string>{"About..."}); }},
      {"TBXItemNews", t_genre::Commande, "without a connection, says so",
       [](F, C c) {
         // Rests on the answer that SetUp gives for the connection, not on the machine's network.
         EXPECT_EQ(c.messages, std::vector<std::string>{
                                   "The news page cannot be shown: this computer is not connected to the internet."});
       }},
      {"TBXItemUpdate", t_genre::Commande, "no updater installed: the news page, here its message",
       [](F, C c) {
         EXPECT_EQ(c.messages, std::vector<std::string>{
                                   "The news page cannot be shown: this computer is not connected to the internet."});
       }},
      {"TBXSubmenuItemAdvanced", t_genre::Cache, "none of its items shows"},
      {"TBXItemShowAdjustmentProgress", t_genre::Cache, "hidden at start-up"},
      {"TBXItemRunVNC", t_genre::Cache, "remote support is not offered"},
      {"TBXItemRunVNCSecondary", t_genre::Cache, "remote support is not offered"},
      {"TBXItemCloseVNC", t_genre::Cache, "remote support is not offered"},
      // ---- Last, as they change the project
      {"TBXSubmenuItemSailSelected/GENOA/Close", t_genre::Commande, "the genoa leaves the boat",
       [](F t, C) {
         EXPECT_EQ(t.voile("GENOA"), nullptr);
         EXPECT_NE(t.voile("MAIN"), nullptr);
       }},
      {"TBXSubmenuItemSailSelected/MAIN/Close", t_genre::Commande, "the mainsail leaves the boat",
       [](F t, C) {
         EXPECT_EQ(t.voile("MAIN"), nullptr);
         // Needs the genoa's row to have run before: the title says there is no sail only once
         // both are gone.
         EXPECT_EQ(t.fenetre().TBXSubmenuItemSailSelected->title().toStdString(), "No sail");
       }},
  };
}

TEST_F(TousLesOrdres, EveryCommandOfTheMainWindowDoesWhatItsRowSaysOrIsHidden) {
  TFormTrimoraProjectViewer& f = fenetre();
  std::vector<t_commande> commandes;
  // The commands are gathered once, before any row runs. Paths, visibility and enabled state are
  // those of the freshly opened sample, even for the last rows.
  for (QToolBar* b : {f.TBXToolbarFiles, f.TBXToolbarVizad, f.TBXToolbarMisc, f.TBXToolbarRight})
    collecter(b->actions(), {}, commandes, visu().TBXSubmenuConfigurations);
  const std::vector<t_ligne> lignes = tableau();
  // Holds pointers into commandes, so it is filled only after collecting has ended; adding a
  // command later could move them.
  std::map<std::string, const t_commande*> parCle;
  for (const t_commande& c : commandes) parCle[c.cle] = &c;
  std::set<std::string> decrites;
  for (const t_ligne& l : lignes) decrites.insert(l.cle);
  // With the check inside the loop below, the table and the window must name the same commands.
  // Failures are added without stopping, so one run lists all the gaps.
  for (const t_commande& c : commandes)
    if (!decrites.count(c.cle)) ADD_FAILURE() << "No row for the command " << c.cle;
  for (const t_ligne& l : lignes) {
    auto it = parCle.find(l.cle);
    if (it == parCle.end()) {
      ADD_FAILURE() << "The row " << l.cle << " names no command of the window";
      continue;
    }
    const t_commande& c = *it->second;
    // The 3D view configuration a row's path goes through.
    configurationChoisie.clear();
    // Index 1 is the caption of the configuration, for its own row as for the entries in its
    // submenu. The row of the menu itself has a path of one segment and leaves the name empty.
    if (c.chemin.size() > 1 && c.chemin[0] == "TBXSubmenuItem3DViewSettings") configurationChoisie = c.chemin[1];
    // A hidden row is judged by the collected flag alone; nothing is clicked.
    if (l.genre == t_genre::Cache) {
      EXPECT_FALSE(c.visible) << l.cle << " shows; its row says hidden: " << l.attendu;
      continue;
    }
    EXPECT_TRUE(c.visible && c.actif) << l.cle << " is hidden or disabled";
    // Skipped after the failure above, since trying to click it would only add more failures.
    if (!c.visible || !c.actif) continue;
    executer(l, c);
  }
}

// ---- The side panels' own buttons

// A button of a panel the main window shows over the 3D view: the panel, the toolbar item
// that shows it (none when it shows with the project), and what a click does.
struct t_bouton {
  const char* cle;
  const char* affichePar;  // toolbar action shown checked first, or nullptr
  t_genre genre;
  const char* attendu;
  // Required for a Commande row: the test calls it without looking whether it is set. The
  // preparation below may stay empty.
  std::function<void(TousLesOrdres&, const t_constat&)> verifier = {};
  // What the user did before (chose points in the lists).
  std::function<void(TousLesOrdres&)> preparer = {};
};

// The buttons and link labels of the side panels, by name; a tab bar's tabs by caption.
std::map<std::string, QWidget*> boutonsPanneaux(TFormTrimoraProjectViewer& p_f) {
  // Keyed by object name, so a name met twice keeps only the last widget; names must differ across
  // the panels.
  std::map<std::string, QWidget*> r;
  std::vector<QWidget*> panneaux = {p_f.TBXAlignmentPanelMesure, p_f.TBXAlignmentPanelViews,
                                    p_f.TBXAlignmentPanelMaterials, p_f.TBXAlignmentPanelStructure,
                                    FormTrmViewerAssociatedInformationPanel()};
  for (QWidget* p : panneaux)
    for (QWidget* w : p->findChildren<QWidget*>()) {
      // A tab bar's scroll arrows are the tab bar's own.
      if (qobject_cast<QTabBar*>(w->parentWidget())) continue;
      auto* l = qobject_cast<QLabel*>(w);
      // A label counts as a link when it shows the hand cursor or its text has an anchor, so plain
      // captions need no row.
      const bool lien = l && (l->cursor().shape() == Qt::PointingHandCursor || l->text().contains("<a "));
      if (qobject_cast<QAbstractButton*>(w) || lien) r[w->objectName().toStdString()] = w;
      // Each tab gets its own key but points to the same bar; executerBouton finds the tab again
      // from the caption in the key.
      if (auto* onglets = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < onglets->count(); ++i)
          r[w->objectName().toStdString() + "/" + onglets->tabText(i).toStdString()] = w;
    }
  return r;
}

std::vector<t_bouton> tableauBoutons() {
  // Makes the rows that only need the camera to move. Each asks for another view than the row
  // before, as asking for the same one again would move nothing.
  auto vue = [](const char* p_cle) {
    return t_bouton{p_cle, "TBXItemMesure2D", t_genre::Commande, "the camera takes that view",
                    [](F t, C) { EXPECT_TRUE(t.cameraChangee()); }};
  };
  return {
      {"TBXLinkAngle", "TBXItemMesure3D", t_genre::Commande, "angle mode: the rows of P3 and P4",
       [](F t, C) {
         EXPECT_EQ(t.fenetre().f_modeMesure, 1);
         EXPECT_TRUE(t.fenetre().CbPoint[3]->isVisible());
       }},
      {"TBXLinkDistance", "TBXItemMesure3D", t_genre::Commande, "distance mode: two rows",
       [](F t, C) {
         // The row before left the panel in angle mode, so this click has something to change.
         EXPECT_EQ(t.fenetre().f_modeMesure, 0);
         EXPECT_FALSE(t.fenetre().CbPoint[3]->isVisible());
       }},
      {"ImageCheckMesure", "TBXItemMesure3D", t_genre::Commande, "the two points chosen drawn for a while",
       [](F t, C) {
         EXPECT_TRUE(t.fenetre().TimerDisplayMesure->isActive());
         // Stopped at once, so that it cannot fire during a later row.
         t.fenetre().TimerDisplayMesure->stop();
       },
       [](F t) {
         // Two points in the lists, the timer not running yet.
         for (size_t n : {size_t(0), size_t(1)}) {
           // Entries 1 and 2 are chosen, one for each point, which takes a list of at least three.
           ASSERT_GT(t.fenetre().CbPoint[n]->count(), 2);
           t.fenetre().CbPoint[n]->setCurrentIndex(int(n) + 1);
         }
         // Choosing a point may have started the timer; stopped here, it can be active in the
         // check only because of the click.
         t.fenetre().TimerDisplayMesure->stop();
       }},
      vue("ImageViewSide"),
      vue("ImageViewTop"),
      vue("ImageViewBottom"),
      vue("ImageViewLuff"),
      vue("ImageViewLeech"),
      {"TBXLinkLoadMaterialSelection", "TBXItemMaterials", t_genre::Commande, "the material file open dialog",
       [](F, C c) { EXPECT_EQ(c.fichiers, std::vector<std::string>{"Load material file..."}); }},
      {"TBXLinkSaveMaterialSelection", "TBXItemMaterials", t_genre::Commande, "the map written, the user told where",
       [](F t, C c) {
         EXPECT_EQ(c.fichiers, std::vector<std::string>{"Save material map"});
         EXPECT_TRUE(std::filesystem::is_regular_file(t.dossierEnregistrement + "/copie.trx"));
         EXPECT_TRUE(commencePar(c.messages, "Please send this file to your designer")) << liste(c.messages);
       }},
      {"SpeedButtonClosePanelStructure", nullptr, t_genre::Cache, "the sample does not allow its rig's edition"},
      {"TBXItemUpdateElem", nullptr, t_genre::Cache, "the sample does not allow its rig's edition"},
      {"TabBarPages/Picture", nullptr, t_genre::Cache, "read-only, the panel shows its command's page"},
      {"TabBarPages/Text", nullptr, t_genre::Cache, "read-only, the panel shows its command's page"},
      {"ButtonClose", "TBXItemShowAssociatedPicture", t_genre::Commande, "the panel closes",
       [](F t, C) { EXPECT_FALSE(t.montre(FormTrmViewerAssociatedInformationPanel())); }},
  };
}

TEST_F(TousLesOrdres, EveryButtonOfTheSidePanelsDoesWhatItsRowSaysOrIsHidden) {
  TFormTrimoraProjectViewer& f = fenetre();
  const std::map<std::string, QWidget*> boutons = boutonsPanneaux(f);
  const std::vector<t_bouton> lignes = tableauBoutons();
  std::set<std::string> decrits;
  for (const t_bouton& l : lignes) decrits.insert(l.cle);
  for (const auto& [cle, w] : boutons)
    if (!decrits.count(cle)) ADD_FAILURE() << "No row for the button " << cle;
  for (const t_bouton& l : lignes) {
    SCOPED_TRACE(std::string(l.cle) + " (" + l.attendu + ")");
    auto it = boutons.find(l.cle);
    if (it == boutons.end()) {
      ADD_FAILURE() << "The row " << l.cle << " names no button of the panels";
      continue;
    }
    QWidget* w = it->second;
    if (l.genre == t_genre::Cache) {
      // The button counts as shown only if it, its window and its parent are all visible. A tab's
      // key stands for the whole bar, so for those rows the bar itself must be out of sight.
      EXPECT_FALSE(w->isVisibleTo(&f) && w->window()->isVisible() && w->parentWidget()->isVisible())
          << l.cle << " shows";
      continue;
    }
    // An empty preparation is wrapped here, so executerBouton can call it without a test of its
    // own.
    executerBouton(l.affichePar, w, l.cle, [&] { if (l.preparer) l.preparer(*this); },
                   [&](const t_constat& c) { l.verifier(*this, c); });
  }
}

// ---- Two projects loaded

// "Open..." with the answer "Add project": the "Projects" menu lists both by their file's
// name, and the added one's entry holds its colour, position and visibility commands.
TEST_F(TousLesOrdres, WithASecondProjectAddedTheProjectsMenuListsBothAndItsCommandsWork) {
  TFormTrimoraProjectViewer& f = fenetre();
  // The file name matters: the projects menu shows it as the entry's caption, and the row keys
  // below repeat it.
  const std::string second = folder / "exemples/second.trj";
  ASSERT_TRUE(testsupport::WriteSampleProject(second));
  f.f_services.f_choisirFichier = [second](const std::string&, const std::string&, const std::string&,
                                           const std::string&) { return second; };
  // Given before the click, because the question of adding or replacing comes up while the click
  // is being handled.
  dialogs.scriptAnswer(mrYes);
  QTest::mouseClick(bouton("TBXSubmenuItemOpenProject"), Qt::LeftButton);
  tourner(50);
  ASSERT_EQ(f.f_document.NomsProjetsCharges().Count(), 2);
  f.f_services.f_choisirFichier = {};
  int couleurs = 0;
  // Counts the calls and cancels each. The count runs on over the rows, so the first colour row
  // expects 1 and the second 2, and they must stay in that order.
  f.f_services.f_choisirCouleur = [&couleurs](TColor&) {
    ++couleurs;
    return false;
  };
  // The added project is the last child of the rig. It is looked up at each call, so no pointer is
  // kept across rows, and the rig must have at least one child.
  auto groupe = [&f]() -> t_element3D* {
    t_elt3d_complexe* rig = f.f_document.GetBateauCourant()->Rig();
    return rig->Enfant(rig->NbEnfants() - 1);
  };
  const std::vector<t_ligne> lignes = {
      menu("TBXSubmenuItemProjectSelected", {"sample.trj", "second.trj"}),
      {"TBXSubmenuItemProjectSelected/sample.trj", t_genre::Commande, "the first project selected",
       [](F t, C) {
         EXPECT_EQ(t.fenetre().f_document.IndiceProjetCharge(), 0);
         EXPECT_EQ(t.fenetre().TBXSubmenuItemProjectSelected->title().toStdString(), "sample.trj");
       }},
      {"TBXSubmenuItemProjectSelected/second.trj", t_genre::Commande, "the added project selected",
       [](F t, C) {
         EXPECT_EQ(t.fenetre().f_document.IndiceProjetCharge(), 1);
         EXPECT_EQ(t.fenetre().TBXSubmenuItemProjectSelected->title().toStdString(), "second.trj");
       }},
      {"TBXSubmenuItemProjectSelected/second.trj/Rig color", t_genre::Commande, "the colour dialog",
       [&couleurs](F, C) { EXPECT_EQ(couleurs, 1); }},
      {"TBXSubmenuItemProjectSelected/second.trj/Vizad color", t_genre::Commande, "the colour dialog",
       [&couleurs](F, C) { EXPECT_EQ(couleurs, 2); }},
      {"TBXSubmenuItemProjectSelected/second.trj/Set position", t_genre::Commande, "asks the translation",
       [](F, C c) { EXPECT_EQ(c.messages, std::vector<std::string>{"Enter the translation (m)"}); }},
      {"TBXSubmenuItemProjectSelected/second.trj/Visible", t_genre::Commande, "the added project hidden",
       [groupe](F, C) {
         EXPECT_FALSE(groupe()->f_aDessiner);
         // Set back by hand, as this entry is known by its caption and executer has no action to
         // toggle.
         groupe()->f_aDessiner = true;
       }},
  };
  std::vector<t_commande> commandes;
  // Gathered only after the second project is loaded, since the menu's entries depend on it. Null
  // is passed because the configurations menu is not on this toolbar.
  collecter(f.TBXToolbarVizad->actions(), {}, commandes, nullptr);
  std::set<std::string> decrites;
  for (const t_ligne& l : lignes) decrites.insert(l.cle);
  // Only the projects menu is held to the table here; the other commands of the toolbar have their
  // rows in the first test.
  for (const t_commande& c : commandes)
    if (c.cle.rfind("TBXSubmenuItemProjectSelected", 0) == 0 && !decrites.count(c.cle))
      ADD_FAILURE() << "No row for the command " << c.cle;
  for (const t_ligne& l : lignes) {
    const t_commande* c = nullptr;
    for (const t_commande& k : commandes)
      if (k.cle == l.cle) c = &k;
    // Stops the test at the first missing entry, since the rows that follow count on the effects
    // of this one.
    ASSERT_NE(c, nullptr) << l.cle;
    ASSERT_TRUE(c->visible && c->actif) << l.cle;
    executer(l, *c);
  }
}

}  // namespace main_window_every_command_test
