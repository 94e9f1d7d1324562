// Every command of the report window, as the program builds it (the viewer form), on the
// sample project's mainsail: each toolbar item, menu item and button reached the way a user
// reaches it (a click on its button, or its menu opened and the entry clicked in the menu
// the user sees), with the effect of one table row; the preview window's commands in a table
// of their own while the preview shows. A command the tables do not name fails the test.

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/preset_lists.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/image_decode.h"
#include "production_details/production_details.h"
#include "report/custom_views.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"
#include "report/window/UnitFormRBReportPreview.h"
#include "report/window/UnitKEditReportStyle.h"
#include "report/window/UnitKEditStyle.h"
#include "report/window/report_viewer.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/zones/ke_zones.h"
#include "support/libelles_coupes.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace every_command_test {

namespace fs = std::filesystem;

t_TrimoraViewerProject& ProjetExemple() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

// How a user reaches a command: the widget clicked first (a toolbar button, a tool button, a
// push button, a combo) and, for a menu entry, the entries clicked in the menus it opens.
struct t_acces {
  QWidget* widget = nullptr;
  std::vector<QAction*> menus;
};

QString NomCommande(const QObject& p_objet, const QString& p_texte) {
  return p_objet.objectName().isEmpty() ? p_texte : p_objet.objectName();
}

void AjouterMenu(std::map<std::string, t_acces>& pv_commandes, const std::string& p_prefixe, QMenu& p_menu,
                 const t_acces& p_ouvrir) {
  for (QAction* a : p_menu.actions()) {
    if (a->isSeparator()) continue;
    t_acces acces = p_ouvrir;
    acces.menus.push_back(a);
    const std::string cle = p_prefixe + " > " + NomCommande(*a, a->text()).toStdString();
    pv_commandes[cle] = acces;
    if (a->menu()) AjouterMenu(pv_commandes, cle, *a->menu(), acces);
  }
}

// The commands of a window by name ("opener > entry" for menu entries); under p_horsDe (the
// generated production-details entry form) one command per kind of control, not per item.
std::map<std::string, t_acces> CommandesDe(QWidget& p_fenetre, const QWidget* p_horsDe = nullptr) {
  std::map<std::string, t_acces> commandes;
  auto dedans = [p_horsDe](const QWidget* w) { return p_horsDe && p_horsDe->isAncestorOf(w); };
  for (QToolBar* barre : p_fenetre.findChildren<QToolBar*>()) {
    for (QAction* a : barre->actions()) {
      if (a->isSeparator()) continue;
      QWidget* w = barre->widgetForAction(a);
      if (auto* bouton = qobject_cast<QToolButton*>(w); bouton && bouton->defaultAction() != a) {
        // A tool button placed on the toolbar, with its own menu.
        const std::string cle = NomCommande(*bouton, bouton->text()).toStdString();
        commandes[cle] = {bouton, {}};
        if (bouton->menu()) AjouterMenu(commandes, cle, *bouton->menu(), {bouton, {}});
      } else if (qobject_cast<QComboBox*>(w)) {
        commandes[w->objectName().toStdString()] = {w, {}};
      } else if (qobject_cast<QToolButton*>(w)) {
        const std::string cle = NomCommande(*a, a->text()).toStdString();
        commandes[cle] = {w, {}};
        if (a->menu()) AjouterMenu(commandes, cle, *a->menu(), {w, {}});
      }
    }
  }
  for (QToolButton* bouton : p_fenetre.findChildren<QToolButton*>()) {
    if (qobject_cast<QToolBar*>(bouton->parentWidget()) || qobject_cast<QTabBar*>(bouton->parentWidget()) ||
        bouton->objectName().isEmpty() || bouton->objectName().startsWith("qt_") || dedans(bouton))
      continue;
    const std::string cle = bouton->objectName().toStdString();
    commandes[cle] = {bouton, {}};
    if (bouton->menu()) AjouterMenu(commandes, cle, *bouton->menu(), {bouton, {}});
  }
  for (QPushButton* bouton : p_fenetre.findChildren<QPushButton*>())
    if (!dedans(bouton) && !bouton->objectName().startsWith("qt_"))
      commandes[bouton->objectName().toStdString()] = {bouton, {}};
  // The entry form holds one control per item: each kind is one command, reached on its first
  // control.
  if (p_horsDe)
    for (QWidget* w : p_horsDe->findChildren<QWidget*>()) {
      const char* genre = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) ? "value edit"
                          : qobject_cast<QComboBox*>(w)                                            ? "value list"
                          : qobject_cast<QCheckBox*>(w)                                            ? "Visible"
                          : qobject_cast<QToolButton*>(w)                                          ? "lock"
                          : qobject_cast<QPushButton*>(w)                                          ? "button"
                                                                                                   : nullptr;
      if (genre && w->isVisibleTo(p_horsDe)) commandes.try_emplace(std::string("entry form > ") + genre, t_acces{w, {}});
    }
  return commandes;
}

bool Atteignable(const t_acces& p_acces, const QWidget& p_fenetre) {
  if (!p_acces.widget->isVisibleTo(&p_fenetre)) return false;
  return std::all_of(p_acces.menus.begin(), p_acces.menus.end(), [](QAction* a) { return a->isVisible(); });
}

// Closes every menu still open.
void FermerMenus() {
  while (QWidget* m = QApplication::activePopupWidget()) m->close();
}

// Clicks the entries of the menus that open one after the other, then lets the last one act;
// a submenu is waited for (it opens after a short delay), every 20 ms for 2 s at most.
void CliquerDansMenus(std::vector<QAction*> p_chemin, QMenu* p_attendu = nullptr, int p_essais = 100) {
  if (p_chemin.empty()) return;
  QTimer::singleShot(20, [p_chemin, p_attendu, p_essais] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || (p_attendu && menu != p_attendu)) {
      if (p_essais > 0) return CliquerDansMenus(p_chemin, p_attendu, p_essais - 1);
      ADD_FAILURE() << "no menu opened for " << p_chemin.front()->text().toStdString();
      return FermerMenus();
    }
    QAction* entree = p_chemin.front();
    if (entree->menu()) CliquerDansMenus({p_chemin.begin() + 1, p_chemin.end()}, entree->menu());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entree).center());
  });
}

void Atteindre(const t_acces& p_acces) {
  CliquerDansMenus(p_acces.menus);
  // A list drops down from its arrow, also when its text can be typed.
  const QRect r = p_acces.widget->rect();
  const QPoint point = qobject_cast<QComboBox*>(p_acces.widget) ? QPoint(r.right() - 6, r.center().y()) : r.center();
  QTest::mouseClick(p_acces.widget, Qt::LeftButton, Qt::NoModifier, point);
  QApplication::processEvents();
}

bool Commence(const fs::path& p_fichier, const std::string& p_debut) {
  std::ifstream in(p_fichier, std::ios::binary);
  std::string debut(p_debut.size(), '\0');
  in.read(debut.data(), std::streamsize(debut.size()));
  return in && debut == p_debut;
}

bool Encre(const QImage& p_image) {
  const QImage gris = p_image.convertToFormat(QImage::Format_Grayscale8);
  for (int y = 0; y < gris.height(); ++y) {
    const uchar* ligne = gris.constScanLine(y);
    for (int x = 0; x < gris.width(); ++x)
      if (ligne[x] < 128) return true;
  }
  return false;
}

// The tab of that page, clicked on the window's tab bar.
void CliquerOnglet(QTabWidget& p_onglets, QWidget* p_page) {
  QTabBar* barre = p_onglets.tabBar();
  QTest::mouseClick(barre, Qt::LeftButton, Qt::NoModifier, barre->tabRect(p_onglets.indexOf(p_page)).center());
  ASSERT_EQ(p_onglets.currentWidget(), p_page);
}

// Captions a layout squeezed below the width their text needs; the absolutely placed ones
// are the shared check's.
std::vector<std::string> LibellesSerres(QWidget& p_fenetre) {
  std::vector<std::string> serres = testsupport::LibellesCoupes(p_fenetre);
  for (QWidget* w : p_fenetre.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&p_fenetre) || !w->parentWidget() || !w->parentWidget()->layout()) continue;
    QString texte;
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull()) texte = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texte = b->text();
    if (texte.isEmpty()) continue;
    const int voulue = qobject_cast<QAbstractButton*>(w) ? w->minimumSizeHint().width() : w->sizeHint().width();
    if (w->width() < voulue)
      serres.push_back(p_fenetre.objectName().toStdString() + ": \"" + texte.toStdString() + "\" needs " +
                       std::to_string(voulue) + " px, has " + std::to_string(w->width()));
  }
  return serres;
}

// A picture file holds its size as text ("w1200h800"): the logo's size rules without codecs.
class DecodeurTailleTexte : public ImageDecoderService {
 public:
  bool decode(const uint8_t* p_octets, size_t p_taille, t_Bitmap32& pv_bitmap) override {
    const std::string texte(reinterpret_cast<const char*>(p_octets), p_taille);
    int l = 0, h = 0;
    if (std::sscanf(texte.c_str(), "w%dh%d", &l, &h) != 2) return false;
    pv_bitmap.Width = l;
    pv_bitmap.Height = h;
    pv_bitmap.Pixels.assign(size_t(l) * size_t(h) * 4u, 0xFF);
    return true;
  }
};

// Runs p_action on the next modal window once it shows (after the menus that lead to it),
// checking every 20 ms for 10 s at most.
void QuandModal(std::function<void(QWidget&)> p_action, int p_essais = 500) {
  QTimer::singleShot(20, [p_action, p_essais] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !QApplication::activePopupWidget()) return p_action(*modal);
    if (p_essais > 0) return QuandModal(p_action, p_essais - 1);
    ADD_FAILURE() << "no modal window showed";
  });
}

// The sail's production-details item of that title.
const t_ElemSailProductionDetails* Element(t_VoileSk& p_voile, const std::string& p_titre) {
  const t_ListeElemSailProductionDetails* liste = p_voile.ProprietesVoile()->f_SailProductionDetails.get();
  for (int32_t i = 0; liste && i < liste->Count(); ++i)
    if (const t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(i); e && e->f_title == p_titre)
      return e;
  return nullptr;
}

class CommandesRapport;

// One command: its name, what is set up before it is reached (nothing for most), and what
// its effect must be. A hidden command's row says so and is not reached.
struct t_ligne {
  std::string cle;
  bool masquee = false;
  std::function<void(CommandesRapport&)> avant = {};
  std::function<void(CommandesRapport&)> verifier = {};
  // Its effect is another table's: here the command only has to be there.
  bool ailleurs = false;
};

class CommandesRapport : public ::testing::Test {
 public:
  void SetUp() override {
    report_test_app::Ensure();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.confWindows.confFormFabricSheetPreview.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    t_TrimoraViewerProject& projet = ProjetExemple();
    voile = projet.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile, nullptr);
    voile->f_filename = Chemin("MAIN.trd");
    Ouvrir(/*p_formeComplete=*/false);
  }
  // The window of that form on the mainsail, its dialogs answered by the test.
  void Ouvrir(bool p_formeComplete) {
    fenetre.reset();
    fenetre = std::make_unique<TFormFabricSheet>(p_formeComplete);
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // Two text pages: enough to move between pages, quick to write as pictures.
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    pages.SetSelectionDeTitre(kPageMeasurementCheckList, true);
    pages.SetSelectionDeTitre(kPageProdDetails, true);
    fenetre->RemplirListePages();
    fenetre->f_dialogueEnregistrer = [this](const TFormFabricSheet::t_demandeEnregistrement& p_demande) {
      demandes.push_back(p_demande);
      return Chemin("export/" + p_demande.nom);
    };
    fenetre->f_ouvrirFichier = [this](const std::string& p_fichier) {
      ouverts.push_back(p_fichier);
      return true;
    };
    fenetre->f_dialogueImpression = [this](QPrinter& p_imprimante, bool) {
      ++impressions;
      p_imprimante.setOutputFileName(QString::fromStdString(Chemin("printed.pdf")));
      return true;
    };
    fs::create_directories(Chemin("export"));
    fenetre->show();
    QApplication::processEvents();
    voile->SetVoileModified(false);
    dialogues.clear();
  }
  void TearDown() override {
    fenetre.reset();
    if (voile) voile->f_filename.clear();
    DiscardTrimoraSoftware();
  }

  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }
  // The files written in the export folder with that extension.
  std::vector<fs::path> Exportes(const std::string& p_extension) const {
    std::vector<fs::path> fichiers;
    for (const auto& e : fs::directory_iterator(Chemin("export")))
      if (e.path().extension() == p_extension) fichiers.push_back(e.path());
    return fichiers;
  }
  std::string TextePage(int i) const { return fenetre->CheckListBoxPages->item(i)->text().toStdString(); }
  std::vector<bool> Selection() const { return fenetre->Pages().f_selection; }
  std::string Position() const { return fenetre->LabelViewPosition->text().toStdString(); }
  void AjouterVues(int p_nombre) {
    for (int i = 0; i < p_nombre; ++i) fenetre->BitBtnAddView->click();
  }

  // Runs the rows on the window's commands: every command has a row, every row a command.
  void Executer(QWidget& p_fenetre, const std::vector<t_ligne>& p_lignes, const QWidget* p_horsDe) {
    const std::map<std::string, t_acces> commandes = CommandesDe(p_fenetre, p_horsDe);
    std::set<std::string> avecLigne;
    for (const t_ligne& l : p_lignes) avecLigne.insert(l.cle);
    for (const auto& [cle, acces] : commandes)
      EXPECT_TRUE(avecLigne.count(cle)) << p_fenetre.objectName().toStdString() << ": no row for the command \"" << cle
                                        << "\"";
    for (const t_ligne& l : p_lignes) {
      SCOPED_TRACE(l.cle);
      const auto trouvee = commandes.find(l.cle);
      if (trouvee == commandes.end()) {
        ADD_FAILURE() << "the row's command is not in the window";
        continue;
      }
      if (l.ailleurs) continue;
      if (l.masquee) {
        EXPECT_FALSE(Atteignable(trouvee->second, p_fenetre));
        continue;
      }
      if (l.avant) l.avant(*this);
      ASSERT_TRUE(Atteignable(trouvee->second, p_fenetre));
      ASSERT_TRUE(trouvee->second.widget->isEnabled());
      atteint = trouvee->second.widget;
      Atteindre(trouvee->second);
      if (l.verifier) l.verifier(*this);
    }
  }

  // The preview's own commands, run while it shows; its "Close" ends it.
  void CommandesApercu(TFormRBReportPreview& p_apercu);

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
  std::vector<TFormFabricSheet::t_demandeEnregistrement> demandes;
  std::vector<std::string> ouverts;
  int impressions = 0;
  // The widget clicked for the row being run.
  QWidget* atteint = nullptr;
  // What the preview showed and did, for the row of its command.
  std::string titreApercu, classeApercu;
  bool apercuFerme = false;
};

// A button that only opens a menu: the menu shows its entries (the rows of the entries
// check what they do) and is closed again.
t_ligne LigneOuvreMenu(const char* p_cle, std::vector<std::string> p_entrees) {
  auto vues = std::make_shared<std::vector<std::string>>();
  return {p_cle, false,
          [vues](CommandesRapport&) {
            QTimer::singleShot(20, [vues] {
              auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
              if (!menu) return;
              for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator()) vues->push_back(a->text().toStdString());
              menu->close();
            });
          },
          [vues, p_entrees](CommandesRapport&) { EXPECT_EQ(*vues, p_entrees); }};
}

// A menu entry that opens a submenu: the submenu shows its entries, then every menu closes.
t_ligne LigneSousMenu(const char* p_cle, std::vector<std::string> p_entrees) {
  auto vues = std::make_shared<std::vector<std::string>>();
  return {p_cle, false,
          [vues](CommandesRapport&) {
            QTimer::singleShot(300, [vues] {
              if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                for (QAction* a : menu->actions())
                  if (a->isVisible() && !a->isSeparator()) vues->push_back(a->text().toStdString());
              FermerMenus();
            });
          },
          [vues, p_entrees](CommandesRapport&) { EXPECT_EQ(*vues, p_entrees); }};
}

// An export row of the preview's "Save" menu: the proposed name, the file written.
t_ligne LigneExport(const char* p_cle, const char* p_extension, const char* p_debut) {
  auto demandesAvant = std::make_shared<size_t>(0);
  return {p_cle, false, [demandesAvant](CommandesRapport& t) { *demandesAvant = t.demandes.size(); },
          [p_extension, p_debut, demandesAvant](CommandesRapport& t) {
            ASSERT_EQ(t.demandes.size(), *demandesAvant + 1);
            EXPECT_EQ(t.demandes.back().nom, std::string("MAIN") + p_extension);
            EXPECT_EQ(t.demandes.back().titre, "Save As");
            // The pictures write a file per page.
            const std::vector<fs::path> fichiers = t.Exportes(p_extension);
            EXPECT_FALSE(fichiers.empty());
            for (const fs::path& f : fichiers) EXPECT_TRUE(Commence(f, p_debut)) << f;
          }};
}

void CommandesRapport::CommandesApercu(TFormRBReportPreview& p_apercu) {
  t_reportViewer& viewer = p_apercu.Viewer();
  auto page = [&viewer] { return viewer.AbsolutePageNo(); };
  const std::vector<t_ligne> lignes = {
      LigneExport("TBXSubmenuItemSave > TBXItemExportPDF", ".pdf", "%PDF"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportRTF", ".rtf", "{\\rtf1"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportXLS", ".xlsx", "PK"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportGIF", ".gif", "GIF8"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportJPEG", ".jpg", "\xFF\xD8"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportBMP", ".bmp", "BM"),
      LigneExport("TBXSubmenuItemSave > TBXItemExportWMF", ".svg", "<?xml"),
      LigneOuvreMenu("TBXSubmenuItemSave", {"PDF", "RTF", "XLS", "GIF", "JPEG", "BMP", "WMF"}),
      {"TBXItemSave", /*masquee=*/true},
      {"TBXItemPrint", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.impressions, 1);
         EXPECT_TRUE(Commence(t.Chemin("printed.pdf"), "%PDF"));
       }},
      {"TBXItemNextPage", false, {}, [page](CommandesRapport&) { EXPECT_EQ(page(), 2); }},
      {"TBXItemPreviousPage", false, {}, [page](CommandesRapport&) { EXPECT_EQ(page(), 1); }},
      {"TBXItemLastPage", false, {}, [&viewer, page](CommandesRapport&) { EXPECT_EQ(page(), viewer.AbsolutePageCount()); }},
      {"TBXItemFirstPage", false, {}, [page](CommandesRapport&) { EXPECT_EQ(page(), 1); }},
      {"TBXComboBoxItemZoom", false, {}, [&p_apercu, &viewer](CommandesRapport&) {
         // Typed as a user types it: nothing changes until Enter.
         QLineEdit* texte = p_apercu.TBXComboBoxItemZoom->lineEdit();
         const int32_t avant = viewer.CalculatedZoom();
         // The keys go to the combo, which has the focus, as on the screen.
         texte->selectAll();
         QTest::keyClicks(p_apercu.TBXComboBoxItemZoom, "75");
         EXPECT_EQ(viewer.CalculatedZoom(), avant);
         EXPECT_EQ(texte->text(), "75");
         QTest::keyClick(p_apercu.TBXComboBoxItemZoom, Qt::Key_Return);
         EXPECT_EQ(viewer.CalculatedZoom(), 75);
         EXPECT_EQ(texte->text(), "75%");
       }},
      {"TBXItemZoomPlus", false, {}, [&viewer](CommandesRapport&) { EXPECT_EQ(viewer.CalculatedZoom(), 112); }},
      {"TBXItemZoomMinus", false, {}, [&viewer](CommandesRapport&) { EXPECT_EQ(viewer.CalculatedZoom(), 75); }},
      {"TBXItemZoomPageWidth", false, {}, [&viewer](CommandesRapport&) {
         EXPECT_EQ(viewer.ZoomSetting(), t_reportViewer::t_zoomSetting::PageWidth);
       }},
      {"TBXItemZoomPageHeight", false, {}, [&viewer, &p_apercu](CommandesRapport&) {
         EXPECT_EQ(viewer.ZoomSetting(), t_reportViewer::t_zoomSetting::WholePage);
         EXPECT_EQ(p_apercu.TBXComboBoxItemZoom->currentText(), QString::number(viewer.CalculatedZoom()) + "%");
       }},
      {"TBXItemClose", false, {}, [&p_apercu](CommandesRapport& t) {
         t.apercuFerme = !p_apercu.isVisible();
       }},
  };
  Executer(p_apercu, lignes, nullptr);
}

TEST_F(CommandesRapport, EveryCommandOfTheReportWindowDoesWhatItSaysOrIsHiddenInTheViewerForm) {
  const std::vector<t_ligne> lignes = {
      // The print-out shortcuts: the preview with its own commands, and the print dialog.
      {"TBXItemPreviewShortcut", false,
       [](CommandesRapport& t) {
         QTimer::singleShot(0, [&t] {
           auto* apercu = dynamic_cast<TFormRBReportPreview*>(QApplication::activeModalWidget());
           ASSERT_NE(apercu, nullptr);
           t.titreApercu = apercu->windowTitle().toStdString();
           t.classeApercu = apercu->objectName().toStdString();
           // The window as wide as its toolbar wants, whatever the test screen.
           apercu->resize(std::max(apercu->width(), apercu->TBXToolbarPreview->sizeHint().width()), apercu->height());
           QApplication::processEvents();
           for (const std::string& c : LibellesSerres(*apercu)) ADD_FAILURE() << c;
           t.CommandesApercu(*apercu);
           if (apercu->isVisible()) apercu->close();
         });
       },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.titreApercu, "Preview");
         EXPECT_EQ(t.classeApercu, "FormRBReportPreview");
         EXPECT_TRUE(t.apercuFerme);
         EXPECT_EQ(t.fenetre->Preview(), nullptr);
         EXPECT_EQ(t.ouverts, std::vector<std::string>{t.Chemin("export/MAIN.pdf")});
         EXPECT_EQ(t.fenetre->DocumentRapport().Document().output.deviceType, t_reportDeviceType::Screen);
       }},
      {"TBXItemPrintShortcut", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.impressions, 2);
         EXPECT_TRUE(Commence(t.Chemin("printed.pdf"), "%PDF"));
       }},
      // The named settings: add, save under the same name, choose, delete.
      {"Add", false, [](CommandesRapport& t) { t.dialogues.scriptInput("Print A"); },
       [](CommandesRapport& t) {
         ASSERT_EQ(t.fenetre->ListeConfigs().Count(), 1);
         EXPECT_EQ(t.fenetre->ComboBoxConfig->currentText(), "Print A");
         ASSERT_FALSE(t.dialogues.entries().empty());
         EXPECT_EQ(t.dialogues.entries().back().caption, "New config");
       }},
      {"Save", false,
       [](CommandesRapport& t) {
         t.fenetre->SpinEditPenWidth->setValue(7);
         t.dialogues.scriptInput("Print A");
       },
       [](CommandesRapport& t) {
         ASSERT_EQ(t.fenetre->ListeConfigs().Count(), 1);
         EXPECT_EQ(t.fenetre->ListeConfigs().get_ConfigFabrikSheet(0).PenWidth, 7);
         EXPECT_EQ(t.dialogues.entries().back().caption, "Save config");
       }},
      {"ComboBoxConfig", false, [](CommandesRapport& t) { t.fenetre->SpinEditPenWidth->setValue(2); },
       [](CommandesRapport& t) {
         // The list drops down; the setting is chosen with the keyboard in it.
         QApplication::processEvents();
         ASSERT_NE(QApplication::activePopupWidget(), nullptr);
         QTest::keyClick(t.fenetre->ComboBoxConfig->view(), Qt::Key_Return);
         EXPECT_EQ(t.fenetre->SpinEditPenWidth->value(), 7);
         EXPECT_EQ(t.fenetre->ConfigCourante(), 0);
       }},
      {"Delete", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->ListeConfigs().Count(), 0);
         EXPECT_EQ(t.fenetre->ComboBoxConfig->currentIndex(), -1);
       }},
      // The "Production details" tab, shown first: the sail's items as an entry form.
      {"entry form > value edit", false,
       [](CommandesRapport& t) { t.voile->SetVoileModified(false); },
       [](CommandesRapport& t) {
         // The first edit is the body cloth's: typed, then Enter.
         auto* edit = qobject_cast<QLineEdit*>(t.atteint);
         ASSERT_NE(edit, nullptr);
         edit->selectAll();
         QTest::keyClicks(edit, "Dacron 300");
         QTest::keyClick(edit, Qt::Key_Return);
         ASSERT_NE(Element(*t.voile, "Body cloth"), nullptr);
         EXPECT_EQ(Element(*t.voile, "Body cloth")->f_value, "Dacron 300");
         EXPECT_TRUE(t.voile->VoileModified());
       }},
      {"entry form > value list", false, {}, [](CommandesRapport& t) {
         // The list of the luff attachment drops down; another entry is chosen.
         auto* liste = qobject_cast<QComboBox*>(t.atteint);
         ASSERT_NE(liste, nullptr);
         ASSERT_NE(QApplication::activePopupWidget(), nullptr);
         QAbstractItemView* vue = liste->view();
         ASSERT_NE(Element(*t.voile, "Luff attachment"), nullptr);
         const std::string avant = Element(*t.voile, "Luff attachment")->f_value;
         QModelIndex autre;
         for (int i = 0; i < vue->model()->rowCount() && !autre.isValid(); ++i)
           if (vue->model()->index(i, 0).data().toString().toStdString() != avant) autre = vue->model()->index(i, 0);
         ASSERT_TRUE(autre.isValid());
         vue->setCurrentIndex(autre);
         QTest::keyClick(vue, Qt::Key_Return);
         EXPECT_EQ(Element(*t.voile, "Luff attachment")->f_value, autre.data().toString().toStdString());
       }},
      {"entry form > Visible", false, {}, [](CommandesRapport& t) {
         // The first box is the first category's: its items are left out of the report.
         ASSERT_NE(Element(*t.voile, "Cloth"), nullptr);
         EXPECT_TRUE(Element(*t.voile, "Cloth")->Option_Hidden());
       }},
      // Shown only when the content service has newer group templates.
      {"TBXItemNewGroupTemplate", /*masquee=*/true},
      // The full form's "Actions" toolbar and template bar: hidden in the viewer form.
      {"&Actions", true},
      {"&Actions > TBXItemPreview", true},
      {"&Actions > TBXItemPrint", true},
      {"&Actions > Export", true},
      {"&Actions > Export > TBXItemExportPDF", true},
      {"&Actions > Export > TBXItemExportRTF", true},
      {"&Actions > Export > TBXItemExportXLS", true},
      {"&Actions > Export > TBXItemExportGIF", true},
      {"&Actions > Export > TBXItemExportJPEG", true},
      {"&Actions > Export > TBXItemExportBMP", true},
      {"&Actions > Export > TBXItemExportWMF", true},
      {"&Actions > Copy patch metafile", true},
      {"&Actions > Clean sail's information, notes and production details", true},
      {"&Actions > TBXItemClose", true},
      {"ComboBoxTemplates", true},
      {"Refresh", true},
      {"Load production details from library", true},
      {"TBXItemOpenTemplateEditor", true},
      // "Report" tab.
      {"LinkToday",
       false,
       [](CommandesRapport& t) {
         CliquerOnglet(*t.fenetre->PageControl, t.fenetre->TabSheetReport);
         t.fenetre->DateTimePicker1->setDate(QDate(2001, 2, 3));
         t.voile->SetVoileModified(false);
       },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->DateTimePicker1->date(), QDate::currentDate());
         EXPECT_TRUE(t.voile->VoileModified());
       }},
      // With the "Report" tab shown: the logo is the project's, no logo buttons in the viewer form.
      {"BitBtnLoadIcon", true},
      {"BitBtnClearBitmap", true},
      {"ImagePictureSizeTooLarge", true},
      LigneOuvreMenu("TBXSubmenuItemRoachUnit", {"%", "mm"}),
      {"TBXSubmenuItemRoachUnit > %", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->RoachUnit(), 1);
         EXPECT_EQ(t.fenetre->TBXSubmenuItemRoachUnit->text(), "%");
       }},
      {"TBXSubmenuItemRoachUnit > mm", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->RoachUnit(), 2);
         EXPECT_EQ(t.fenetre->TBXSubmenuItemRoachUnit->text(), "mm");
       }},
      {"BitBtnPageDown", false, [](CommandesRapport& t) { t.fenetre->CheckListBoxPages->setCurrentRow(0); },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.TextePage(0), "------- Patch Layout");
         EXPECT_EQ(t.TextePage(1), "------- Panel Layout");
         EXPECT_EQ(t.fenetre->CheckListBoxPages->currentRow(), 1);
       }},
      {"BitBtnPageUp", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.TextePage(0), "------- Panel Layout");
         EXPECT_EQ(t.fenetre->CheckListBoxPages->currentRow(), 0);
       }},
      {"BitBtnSelectAllPages", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.Selection(), std::vector<bool>(size_t(t.fenetre->Pages().Count()), true));
         EXPECT_EQ(t.TextePage(0), "Page 1: Panel Layout");
       }},
      {"BitBtnUnselectAllPages", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.Selection(), std::vector<bool>(size_t(t.fenetre->Pages().Count()), false));
         EXPECT_EQ(t.TextePage(0), "------- Panel Layout");
       }},
      // "Custom view" tab: the gallery and the clipboard.
      {"BitBtnAddView", false,
       [](CommandesRapport& t) {
         CliquerOnglet(*t.fenetre->PageControl, t.fenetre->TabSheetCustomView);
         t.fenetre->ComboBoxViewPoint->setCurrentIndex(0);
         for (int i = 0; i < t.fenetre->CheckListBoxElements->count(); ++i)
           t.fenetre->CheckListBoxElements->item(i)->setCheckState(Qt::Checked);
       },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.Position(), "1/1");
         EXPECT_TRUE(Encre(t.fenetre->ImageVueCourante()));
       }},
      {"BitBtnUpdateView", false,
       [](CommandesRapport& t) {
         for (int i = 0; i < t.fenetre->CheckListBoxElements->count(); ++i)
           t.fenetre->CheckListBoxElements->item(i)->setCheckState(Qt::Unchecked);
       },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.Position(), "1/1");
         // Nothing chosen to draw: the replaced picture is blank.
         EXPECT_FALSE(Encre(t.fenetre->ImageVueCourante()));
       }},
      {"BitBtnFirstView", false, [](CommandesRapport& t) { t.AjouterVues(2); },
       [](CommandesRapport& t) { EXPECT_EQ(t.Position(), "1/3"); }},
      {"BitBtnNextView", false, {}, [](CommandesRapport& t) { EXPECT_EQ(t.Position(), "2/3"); }},
      {"BitBtnLastView", false, {}, [](CommandesRapport& t) { EXPECT_EQ(t.Position(), "3/3"); }},
      {"BitBtnPreviousView", false, {}, [](CommandesRapport& t) { EXPECT_EQ(t.Position(), "2/3"); }},
      {"BitBtnCopyToClipboard", false, [](CommandesRapport&) { QApplication::clipboard()->setText("before"); },
       [](CommandesRapport& t) {
         const QMimeData* donnees = QApplication::clipboard()->mimeData();
         ASSERT_NE(donnees, nullptr);
         EXPECT_TRUE(donnees->hasFormat("image/png"));
         EXPECT_TRUE(donnees->hasFormat("image/svg+xml"));
         QImage png;
         ASSERT_TRUE(png.loadFromData(donnees->data("image/png"), "PNG"));
         EXPECT_EQ(png.size(), t.fenetre->ImageVueCourante().size());
       }},
      {"BitBtnDeleteView", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.Position(), "2/2");
         EXPECT_EQ(t.fenetre->Galerie().Count(), 2);
       }},
  };
  Executer(*fenetre, lignes, fenetre->ScrollBoxItems);
  // The window kept its sail and showed no message along the way.
  EXPECT_EQ(fenetre->GetVoile(), voile);
  for (const auto& e : dialogues.entries())
    if (e.kind != testsupport::ScriptedDialogs::Kind::Input) ADD_FAILURE() << "message: " << e.text;
}

// The full form, which only tests build: its "Actions" menu, template bar and logo buttons.
TEST_F(CommandesRapport, EveryCommandOfTheFullFormDoesWhatItSays) {
  DecodeurTailleTexte decodeur;
  ImageDecoderService* decodeurAvant = setImageDecoder(&decodeur);
  struct t_restaurer {
    ImageDecoderService* d;
    ~t_restaurer() { setImageDecoder(d); }
  } restaurer{decodeurAvant};
  fs::create_directories(Chemin("layouts/Club"));
  std::ofstream(Chemin("layouts/Main 2024.trd")) << "x";
  TrimoraSoftware->Config().Paths.ProductionDetailsLayoutPath = Chemin("layouts");
  std::ofstream(Chemin("logo.png")) << "w1200h800";
  // A patch on a patch plan of the mainsail's own for the time of the test.
  struct t_planPatchs {
    t_VoileSk& voile;
    std::unique_ptr<t_plan_de_coupe> avant;
    ~t_planPatchs() { voile.f_PlanDePatches = std::move(avant); }
  } garde{*voile, std::move(voile->f_PlanDePatches)};
  voile->f_PlanDePatches = std::make_unique<t_plan_de_coupe>(voile, 2);
  t_arbre_zones& racine = *voile->PlanDePatches()->arbre_zones();
  if (!racine.AdditionalPanelList())
    zone_panneaux::SetAdditionalPanelList(racine, std::make_unique<t_additionalPanelList>());
  auto patch = std::make_unique<t_additionalPanel>();
  patch->f_ident = "Patch P1";
  patch->PolyContour().vider();
  for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.3f, 0.3f}, t_vect2{0, 0.2f}, t_vect2{0, 0}})
    patch->PolyContour().ajouter(p);
  racine.AdditionalPanelList()->ajouter(std::move(patch));
  Ouvrir(/*p_formeComplete=*/true);
  fenetre->f_choisirImage = [this] { return Chemin("logo.png"); };
  const std::string commande = "Clean sail's information, notes and production details";

  auto lignePreview = t_ligne{"&Actions > TBXItemPreview", false,
                              [](CommandesRapport& t) {
                                QuandModal([&t](QWidget& p_modal) {
                                  t.titreApercu = p_modal.windowTitle().toStdString();
                                  p_modal.close();
                                });
                              },
                              [](CommandesRapport& t) {
                                EXPECT_EQ(t.titreApercu, "Preview");
                                EXPECT_EQ(t.fenetre->Preview(), nullptr);
                              }};
  std::vector<t_ligne> lignes = {
      LigneOuvreMenu("&Actions", {"Preview", "Print", "Export", "Copy patch metafile", commande, "Close"}),
      lignePreview,
      {"&Actions > TBXItemPrint", false, {}, [](CommandesRapport& t) { EXPECT_EQ(t.impressions, 1); }},
      LigneSousMenu("&Actions > Export", {"PDF", "RTF", "XLS", "GIF", "JPEG", "BMP", "WMF"}),
      LigneExport("&Actions > Export > TBXItemExportPDF", ".pdf", "%PDF"),
      LigneExport("&Actions > Export > TBXItemExportRTF", ".rtf", "{\\rtf1"),
      LigneExport("&Actions > Export > TBXItemExportXLS", ".xlsx", "PK"),
      LigneExport("&Actions > Export > TBXItemExportGIF", ".gif", "GIF8"),
      LigneExport("&Actions > Export > TBXItemExportJPEG", ".jpg", "\xFF\xD8"),
      LigneExport("&Actions > Export > TBXItemExportBMP", ".bmp", "BM"),
      LigneExport("&Actions > Export > TBXItemExportWMF", ".svg", "<?xml"),
      // Built when it opens, before any output: one entry per patch; the first one is copied.
      {"&Actions > Copy patch metafile", false,
       [](CommandesRapport&) {
         QApplication::clipboard()->setText("before");
         QTimer::singleShot(300, [] {
           auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
           if (!menu || menu->actions().isEmpty()) return FermerMenus();
           QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(menu->actions().front()).center());
         });
       },
       [](CommandesRapport&) {
         const QMimeData* donnees = QApplication::clipboard()->mimeData();
         ASSERT_NE(donnees, nullptr);
         EXPECT_TRUE(donnees->hasImage());
         EXPECT_TRUE(donnees->hasFormat("image/svg+xml"));
       }},
      {"&Actions > " + commande, false, [](CommandesRapport& t) { t.dialogues.scriptAnswer(mrNo); },
       [commande](CommandesRapport& t) {
         ASSERT_FALSE(t.dialogues.texts().empty());
         EXPECT_EQ(t.dialogues.texts().back(), commande + "?");
         EXPECT_EQ(t.fenetre->EditSailName->text(), "MAIN");
       }},
      // The template bar.
      {"ComboBoxTemplates", false,
       [](CommandesRapport& t) { CliquerOnglet(*t.fenetre->PageControl, t.fenetre->TabSheetProductionDetails); },
       [](CommandesRapport& t) {
         // The program's template set is empty here: the list has nothing to offer.
         EXPECT_EQ(t.fenetre->ComboBoxTemplates->count(), 0);
         FermerMenus();
         EXPECT_NE(Element(*t.voile, "Body cloth"), nullptr);
       }},
      {"Refresh", false, [](CommandesRapport& t) { t.dialogues.clear(); },
       [](CommandesRapport& t) {
         // No template of the sail's name: the sail keeps its items.
         EXPECT_TRUE(t.dialogues.texts().empty());
         EXPECT_NE(Element(*t.voile, "Body cloth"), nullptr);
       }},
      LigneSousMenu("Load production details from library", {"<Parent folder>", "Club", "Main 2024"}),
      {"TBXItemOpenTemplateEditor", false,
       [](CommandesRapport& t) {
         QuandModal([&t](QWidget& p_modal) {
           t.titreApercu = p_modal.objectName().toStdString();
           p_modal.close();
         });
       },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.titreApercu, "FormProductionDetailsTemplateEditor");
         // The editor opened on the sail's template, which the empty set lacks.
         EXPECT_EQ(t.dialogues.texts().back(),
                   "The template \"MAIN\" of the active sail does not exist in your templates list!");
       }},
      // The logo: a picture too large is loaded with its warning, which tells again; "Clear".
      {"BitBtnLoadIcon", false,
       [](CommandesRapport& t) { CliquerOnglet(*t.fenetre->PageControl, t.fenetre->TabSheetReport); },
       [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->Logo().Width, 1200);
         EXPECT_TRUE(t.fenetre->ImagePictureSizeTooLarge->isVisible());
         EXPECT_EQ(t.dialogues.texts().back().rfind("The logo that you want to include in the report is too large.", 0), 0u);
       }},
      {"ImagePictureSizeTooLarge", false, [](CommandesRapport& t) { t.dialogues.clear(); },
       [](CommandesRapport& t) {
         ASSERT_EQ(t.dialogues.texts().size(), 1u);
         EXPECT_EQ(t.dialogues.texts()[0].rfind("The logo that you want to include in the report is too large.", 0), 0u);
       }},
      {"BitBtnClearBitmap", false, {}, [](CommandesRapport& t) {
         EXPECT_EQ(t.fenetre->Logo().Width, 0);
         EXPECT_EQ(t.fenetre->ImageLogo->text(), "No bitmap loaded");
         EXPECT_FALSE(t.fenetre->ImagePictureSizeTooLarge->isVisible());
       }},
      {"&Actions > TBXItemClose", false, {}, [](CommandesRapport& t) { EXPECT_FALSE(t.fenetre->isVisible()); }},
  };
  // The viewer form's table holds the commands both forms share.
  for (const char* cle : {"TBXItemPreviewShortcut", "TBXItemPrintShortcut", "Add", "Save", "ComboBoxConfig", "Delete",
                          "TBXItemNewGroupTemplate", "LinkToday", "TBXSubmenuItemRoachUnit",
                          "TBXSubmenuItemRoachUnit > %", "TBXSubmenuItemRoachUnit > mm", "BitBtnPageDown",
                          "BitBtnPageUp", "BitBtnSelectAllPages", "BitBtnUnselectAllPages", "BitBtnAddView",
                          "BitBtnUpdateView", "BitBtnFirstView", "BitBtnNextView", "BitBtnLastView", "BitBtnPreviousView",
                          "BitBtnCopyToClipboard", "BitBtnDeleteView", "entry form > value edit",
                          "entry form > value list", "entry form > Visible"})
    lignes.insert(lignes.end() - 1, t_ligne{cle, false, {}, {}, /*ailleurs=*/true});
  Executer(*fenetre, lignes, fenetre->ScrollBoxItems);
}

// The report window's tabs and dialogs show their captions whole: the window at its first
// size on each tab, the preview, and the template editor and its style windows that the
// full form opens.
TEST_F(CommandesRapport, EveryTabAndDialogOfTheReportShowsItsCaptionsWhole) {
  for (QWidget* onglet : {fenetre->TabSheetReport, fenetre->TabSheetCustomView, fenetre->TabSheetProductionDetails}) {
    fenetre->PageControl->setCurrentWidget(onglet);
    QApplication::processEvents();
    for (const std::string& c : LibellesSerres(*fenetre)) ADD_FAILURE() << c;
  }
  std::vector<std::unique_ptr<QWidget>> dialogues;
  dialogues.push_back(std::make_unique<TFormRBReportPreview>());
  dialogues.push_back(std::make_unique<TFormProductionDetailsTemplateEditor>());
  dialogues.push_back(std::make_unique<TFormEditStyle>());
  dialogues.push_back(std::make_unique<TFormEditReportStyle>());
  for (const std::unique_ptr<QWidget>& d : dialogues) {
    d->show();
    QApplication::processEvents();
    for (const std::string& c : LibellesSerres(*d)) ADD_FAILURE() << c;
    d->hide();
  }
}

}  // namespace every_command_test
