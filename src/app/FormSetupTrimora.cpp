/*
 * Runs the settings dialog on a private copy of the configuration record, f_config. The
 * constructor builds the pages and buttons, FormCreate then sets up tabs and initial states, and
 * Initialise copies the caller's record and fills the controls; that order matters, because
 * FormCreate resets state that Initialise sets. Values travel through the bindings in f_liaisons,
 * each a pair of functions, one loading controls from a record and one storing them back.
 * EcrireControles runs the storing side step by step, and Apply adds the notification and a
 * refill. Tabs and stacked pages are separate widgets kept in step by index, with at most one
 * temporary tab after the permanent ones.
 */
#include "app/FormSetupTrimora.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/FormSetupTrimora_liaisons.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/preset_lists.h"
#include "foundation/number_format.h"
#include "platform/dialogs.h"
#include "platform/qt/enabled_states.h"
#include "platform/qt/window_helpers.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

using namespace setup_liaisons;

namespace {

// A colour swatch: a release of a mouse button over it asks for a colour.
class t_pastilleSetup : public QFrame {
public:
  explicit t_pastilleSetup(QWidget* p_parent) : QFrame(p_parent) {
    setFrameShape(QFrame::Box);
    setMinimumSize(40, 18);
    // The colour is painted through the palette's Window role, which a plain child widget fills
    // only with this flag on.
    setAutoFillBackground(true);
  }
  TColor couleur() const { return f_couleur; }
  // Red sits in the low byte, then green, then blue: 0x336699 gives red 0x99, green 0x66, blue
  // 0x33. The value is kept whole, so couleur() returns exactly what was set, even if bits above
  // the third byte are used.
  void setCouleur(TColor p_couleur) {
    f_couleur = p_couleur;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(p_couleur & 0xFF, (p_couleur >> 8) & 0xFF, (p_couleur >> 16) & 0xFF));
    setPalette(p);
  }
  // May be left empty; a release then does nothing beyond the base class's handling.
  std::function<void()> f_clic;

protected:
  void mouseReleaseEvent(QMouseEvent* p_event) override {
    QFrame::mouseReleaseEvent(p_event);
    if (f_clic) f_clic();
  }

private:
  TColor f_couleur = 0;
};

// The cast is unchecked: the frame must come from creerPastille. Another QFrame here would be
// undefined behaviour.
t_pastilleSetup* pastilleSetup(QFrame* p_frame) { return static_cast<t_pastilleSetup*>(p_frame); }

}  // namespace

// ---- Builders and readers shared by the page files

namespace setup_liaisons {

// The page has no parent yet; construirePages hands it to a scroll area, which then owns it. The
// form layout installed here is what disposition() relies on.
QWidget* nouvellePage(const char* p_nom) {
  auto* page = new QWidget;
  page->setObjectName(p_nom);
  new QFormLayout(page);
  return page;
}

// Unchecked cast: the container must carry a QFormLayout, as those from nouvellePage and
// nouveauPanneau do. The control builders below all add their row through it, so controls appear
// in the order of the calls.
QFormLayout* disposition(QWidget* p_conteneur) { return static_cast<QFormLayout*>(p_conteneur->layout()); }

// The panel takes a full row of its parent and has a form layout of its own, so it can in turn be
// the parent given to these builders.
QGroupBox* nouveauPanneau(QWidget* p_parent, const char* p_nom, const char* p_caption) {
  auto* panneau = new QGroupBox(p_caption, p_parent);
  panneau->setObjectName(p_nom);
  new QFormLayout(panneau);
  disposition(p_parent)->addRow(panneau);
  return panneau;
}

QCheckBox* nouvelleCase(QWidget* p_parent, const char* p_nom, const char* p_caption) {
  auto* c = new QCheckBox(p_caption, p_parent);
  c->setObjectName(p_nom);
  disposition(p_parent)->addRow(c);
  return c;
}

QLineEdit* nouvelEdit(QWidget* p_parent, const char* p_nom, const char* p_libelle) {
  auto* e = new QLineEdit(p_parent);
  e->setObjectName(p_nom);
  disposition(p_parent)->addRow(p_libelle, e);
  return e;
}

// Once the range is set, Qt brings a value outside it to the nearest bound: with 0 to 100,
// setValue(150) shows 100.
QSpinBox* nouveauSpin(QWidget* p_parent, const char* p_nom, const char* p_libelle, int p_min, int p_max) {
  auto* s = new QSpinBox(p_parent);
  s->setObjectName(p_nom);
  s->setRange(p_min, p_max);
  disposition(p_parent)->addRow(p_libelle, s);
  return s;
}

QComboBox* nouvelleListe(QWidget* p_parent, const char* p_nom, const char* p_libelle,
                         const std::vector<const char*>& p_entrees, bool p_editable) {
  auto* l = new QComboBox(p_parent);
  l->setObjectName(p_nom);
  l->setEditable(p_editable);
  for (const char* e : p_entrees) l->addItem(QString::fromUtf8(e));
  disposition(p_parent)->addRow(p_libelle, l);
  return l;
}

// Qt makes radio buttons with the same parent exclusive, so p_parent also decides the group: two
// independent choices need two panels.
QRadioButton* nouveauRadio(QWidget* p_parent, const char* p_nom, const char* p_caption) {
  auto* r = new QRadioButton(p_caption, p_parent);
  r->setObjectName(p_nom);
  disposition(p_parent)->addRow(r);
  return r;
}

// Trim removes the blanks at the ends, so that padding up to p_largeur does not reach an edit
// field.
std::string texteFixe(double p_valeur, int p_decimales, int p_largeur) {
  return Trim(FormatFixed(p_valeur, p_decimales, p_largeur));
}

std::string texteGeneral(double p_valeur) { return FormatGeneral(p_valeur); }

// The test is made after narrowing to float: "1e39" is a valid double but infinite as a float, so
// it gives p_defaut, as does text that does not parse.
float lireReel(const std::string& p_texte, float p_defaut) {
  double v = 0;
  if (!TryStrToFloat(p_texte, v) || !std::isfinite(float(v))) return p_defaut;
  return float(v);
}

std::string texte(const QLineEdit* p_edit) { return p_edit->text().toStdString(); }
void setTexte(QLineEdit* p_edit, const std::string& p_texte) { p_edit->setText(QString::fromStdString(p_texte)); }

// Clamping comes before the conversion because a double beyond the range of int cannot be
// converted: with 0 to 100, 1e12 gives 100. NaN would pass through the clamp, hence its own test.
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4. p_min
// must not exceed p_max.
int arrondiBorne(double p_valeur, int p_min, int p_max) {
  if (std::isnan(p_valeur)) return p_min;
  const double r = std::nearbyint(std::clamp(p_valeur, double(p_min), double(p_max)));
  return int(r);
}

TColor couleurPastille(const QFrame* p_pastille) { return static_cast<const t_pastilleSetup*>(p_pastille)->couleur(); }
void setCouleurPastille(QFrame* p_pastille, TColor p_couleur) { pastilleSetup(p_pastille)->setCouleur(p_couleur); }

// An empty text stays empty, since adding the delimiter would turn "no folder" into the root "/".
// "data" becomes "data/", and "data/" is unchanged.
std::string dossierAvecDelimiteur(const std::string& p_texte) {
  if (p_texte.empty() || p_texte.back() == '/') return p_texte;
  return p_texte + "/";
}

}  // namespace setup_liaisons

// ---- The window

TFormSetupTrimora::TFormSetupTrimora(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormSetupTrimora");
  setWindowTitle("Setup");
  auto* principal = new QVBoxLayout(this);
  TabBarPages = new QTabBar(this);
  TabBarPages->setObjectName("TabBarPages");
  PilePages = new QStackedWidget(this);
  PilePages->setObjectName("PageControl");
  principal->addWidget(TabBarPages);
  principal->addWidget(PilePages, 1);

  // Needs PilePages to exist, as the scroll areas are created as its children.
  construirePages();

  auto* barre = new QHBoxLayout;
  TBXItemCancel = new QPushButton("Cancel", this);
  TBXItemApply = new QPushButton("Apply", this);
  TBXItemOK = new QPushButton("Ok", this);
  TBXItemCancel->setObjectName("TBXItemCancel");
  TBXItemApply->setObjectName("TBXItemApply");
  TBXItemOK->setObjectName("TBXItemOK");
  TBXItemOK->setDefault(true);
  barre->addStretch(1);
  // Push buttons in a dialog are auto-default, so a focused Cancel or Apply would take the Enter
  // key. With that off, Enter goes to Ok.
  for (QPushButton* b : {TBXItemCancel, TBXItemApply, TBXItemOK}) {
    b->setAutoDefault(false);
    barre->addWidget(b);
  }
  TBXItemOK->setAutoDefault(true);
  principal->addLayout(barre);
  connect(TBXItemCancel, &QPushButton::clicked, this, [this] { TBXItemCancelClick(); });
  connect(TBXItemApply, &QPushButton::clicked, this, [this] { TBXItemApplyClick(); });
  connect(TBXItemOK, &QPushButton::clicked, this, [this] { TBXItemOKClick(); });

  // A tab chosen shows its page, even one chosen again after a page without a tab.
  auto montrer = [this](int p_index) {
    // The temporary tab stands after the permanent ones, so its index falls outside this list:
    // with four pages, 0 to 3 select a page and 4 is ignored. Qt's -1, for no tab, is ignored too.
    if (p_index >= 0 && p_index < int(f_pagesAvecOnglet.size()))
      PilePages->setCurrentWidget(defilementDe(f_pagesAvecOnglet[size_t(p_index)]));
  };
  connect(TabBarPages, &QTabBar::currentChanged, this, montrer);
  // currentChanged stays silent when the tab pressed is already the current one; this signal does
  // not.
  connect(TabBarPages, &QTabBar::tabBarClicked, this, montrer);
  // A page the main window opened keeps a tab of its own until another tab is chosen.
  connect(TabBarPages, &QTabBar::currentChanged, this, [this](int p_index) {
    // The temporary tab is the last one, so removing it does not shift the index of the tab just
    // chosen.
    if (f_ongletTemporaire >= 0 && p_index != f_ongletTemporaire) retirerOngletTemporaire();
  });
}

TFormSetupTrimora::~TFormSetupTrimora() = default;

// Only records the pair; the functions run later, loading in the order of registration and storing
// by step. A step outside 0 to ES_COUNT - 1 would be loaded but never stored.
void TFormSetupTrimora::ajouterLiaison(t_etapeSetup p_etape, std::function<void(const t_configRecord&)> p_charger,
                                       std::function<void(t_configRecord&)> p_stocker) {
  f_liaisons.push_back({p_etape, std::move(p_charger), std::move(p_stocker)});
}

// Returns the swatch with its name and click action set but in no layout: the caller places it.
// The f_choisirCouleur hook, when set, replaces Qt's colour dialog; it receives the current
// colour, can change it, and returns whether to keep the result.
QFrame* TFormSetupTrimora::creerPastille(QWidget* p_parent, const char* p_nom) {
  auto* p = new t_pastilleSetup(p_parent);
  p->setObjectName(p_nom);
  p->f_clic = [this, p] {
    TColor c = p->couleur();
    bool ok = false;
    if (f_choisirCouleur) {
      ok = f_choisirCouleur(c);
    } else {
      const QColor q = QColorDialog::getColor(QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF), this);
      ok = q.isValid();
      // The reverse of the unpacking above: pure red gives 0x0000FF and pure blue 0xFF0000. A
      // cancelled dialog returns an invalid colour and leaves the swatch alone.
      if (ok) c = TColor(q.red()) | (TColor(q.green()) << 8) | (TColor(q.blue()) << 16);
    }
    // The setting itself changes only on Apply.
    if (ok) p->setCouleur(c);
  };
  return p;
}

void TFormSetupTrimora::construirePages() {
  TabSheetPath = nouvellePage("TabSheetPath");
  TabSheetMisc = nouvellePage("TabSheetMisc");
  TabSheetView3D = nouvellePage("TabSheetView3D");
  TabSheetUnits = nouvellePage("TabSheetUnits");
  TabSheetWindows = nouvellePage("TabSheetWindows");
  TabSheetPanelMouldAndLayout = nouvellePage("TabSheetPanelMouldAndLayout");
  TabSheetExcelSettings = nouvellePage("TabSheetExcelSettings");
  TabSheetPersonalinformation = nouvellePage("TabSheetPersonalinformation");
  TabSheetEmail = nouvellePage("TabSheetEmail");
  TabSheetKwoOnlineServices = nouvellePage("TabSheetKwoOnlineServices");
  TabSheetThirdPartyTools = nouvellePage("TabSheetThirdPartyTools");
  TabSheetFSI = nouvellePage("TabSheetFSI");
  TabSheetVeloscan = nouvellePage("TabSheetVeloscan");
  TabSheetBrevixDefaultValues = nouvellePage("TabSheetBrevixDefaultValues");
  TabSheetConnection = nouvellePage("TabSheetConnection");
  TabSheetTrmDB = nouvellePage("TabSheetTrmDB");
  f_pages = {TabSheetPath,          TabSheetMisc,
             TabSheetView3D,        TabSheetUnits,
             TabSheetWindows,       TabSheetPanelMouldAndLayout,
             TabSheetExcelSettings, TabSheetPersonalinformation,
             TabSheetEmail,         TabSheetKwoOnlineServices,
             TabSheetThirdPartyTools, TabSheetFSI,
             TabSheetVeloscan,      TabSheetBrevixDefaultValues,
             TabSheetConnection,    TabSheetTrmDB};
  // Each page scrolls: the "3D View" page alone is taller than many screens.
  for (QWidget* p : f_pages) {
    auto* defilement = new QScrollArea(PilePages);
    defilement->setObjectName(p->objectName() + "Scroll");
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership and moves the page under its viewport, so the page is no
    // direct child of the stack; defilementDe finds the way back.
    defilement->setWidget(p);
    PilePages->addWidget(defilement);
  }
  // Called once the page members are set and every page is in the stack.
  construirePagesMontrees();
  construirePagesCachees();
}

// To be called after construction and before Initialise: it clears the export list pointer that
// Initialise sets, and creates the tabs that SetActivePage works on.
void TFormSetupTrimora::FormCreate() {
  f_interfaceConnected = true;
  f_listeConfigPanelExport = nullptr;
  f_PathAppli = QCoreApplication::applicationDirPath().toStdString() + "/";
  f_TempExcelVars = std::make_unique<TStringList>();
  f_TempExcelValues = std::make_unique<TStringList>();
  for (QComboBox* c : {ComboBoxDefaultMeshingMethodSeamLayout, ComboBoxDefaultMeshingMethodPatchLayout}) {
    // Emptied first so that a repeated call does not double the entries.
    c->clear();
    for (const char* e : {"Orthogonal", "Parallel", "Automatic", "Seam to seam", "Seam to seam +"}) c->addItem(e);
  }
  // Indexes into the list just filled: 3 is "Seam to seam" and, below, 2 is "Automatic".
  ComboBoxDefaultMeshingMethodSeamLayout->setCurrentIndex(3);
  ComboBoxDefaultMeshingMethodPatchLayout->setCurrentIndex(2);
  // The viewer shows four pages as tabs; two more are opened by the main window only.
  f_pagesAvecOnglet = {TabSheetMisc, TabSheetView3D, TabSheetUnits, TabSheetEmail};
  while (TabBarPages->count() > 0) TabBarPages->removeTab(0);
  // The first tab added becomes current, and its signal would switch the page while the bar is
  // half built.
  TabBarPages->blockSignals(true);
  f_ongletTemporaire = -1;
  // Tabs must follow the order of f_pagesAvecOnglet, because the tab handler and SetActivePage use
  // one index for both.
  for (QWidget* p : f_pagesAvecOnglet)
    TabBarPages->addTab(p == TabSheetMisc     ? "Misc."
                        : p == TabSheetView3D ? "3D View"
                        : p == TabSheetUnits  ? "Units"
                                              : "Email");
  TabBarPages->blockSignals(false);
  PanelClipPlan->setVisible(true);
  PanelReferenceScale->setVisible(false);
  PanelMiscAutres->setVisible(false);
  PanelAdvancedSettings->setVisible(true);
  PanelMouseWheelZoom->setVisible(true);
  CheckBoxReportMemoryLeaks->setVisible(false);
  // The e-mail fields as the mail mode says.
  RadioButtonUseMAPIClick();
  // Comes last, as it needs both the page list and its tabs.
  SetActivePage(TabSheetView3D);
}

// Climbs from the page through the viewport to the scroll area, the ancestor that is a direct
// child of the stack. Gives nullptr for a null page or one outside the stack.
QWidget* TFormSetupTrimora::defilementDe(QWidget* p_page) const {
  for (QWidget* w = p_page; w; w = w->parentWidget())
    if (w->parentWidget() == PilePages) return w;
  return nullptr;
}

void TFormSetupTrimora::retirerOngletTemporaire() {
  if (f_ongletTemporaire < 0) return;
  const int indice = f_ongletTemporaire;
  // Cleared before the bar is touched, so a nested call returns at once.
  f_ongletTemporaire = -1;
  TabBarPages->blockSignals(true);
  const int courant = TabBarPages->currentIndex();
  TabBarPages->removeTab(indice);
  // The index was read before the removal, because the bar then picks a neighbour by itself. With
  // four permanent tabs and the temporary one at 4: if tab 1 is current it stays 1; if 4 is
  // current, the result is min(4, 3) = 3.
  TabBarPages->setCurrentIndex(courant > indice ? courant - 1 : std::min(courant, TabBarPages->count() - 1));
  TabBarPages->blockSignals(false);
}

// Shows the page first, then makes the bar match with its signals blocked. The previous temporary
// tab goes before a new one is added, so two never coexist. A null page changes nothing.
void TFormSetupTrimora::SetActivePage(QWidget* p_page) {
  if (!p_page) return;
  if (QWidget* d = defilementDe(p_page)) PilePages->setCurrentWidget(d);
  retirerOngletTemporaire();
  const auto it = std::find(f_pagesAvecOnglet.begin(), f_pagesAvecOnglet.end(), p_page);
  TabBarPages->blockSignals(true);
  if (it != f_pagesAvecOnglet.end()) {
    TabBarPages->setCurrentIndex(int(it - f_pagesAvecOnglet.begin()));
  } else {
    // A page without a tab of its own (opened by the main window) shows under its own
    // caption, not under the caption of the last tab.
    const QString caption = p_page == TabSheetPersonalinformation ? "Personal information"
                            : p_page == TabSheetConnection       ? "Connection"
                                                                 : p_page->objectName();
    f_ongletTemporaire = TabBarPages->addTab(caption);
    TabBarPages->setCurrentIndex(f_ongletTemporaire);
  }
  TabBarPages->blockSignals(false);
}

// Returns the page inside the scroll area rather than the area itself, so the result can be
// compared with the TabSheet members.
QWidget* TFormSetupTrimora::ActivePage() const {
  auto* d = qobject_cast<QScrollArea*>(PilePages->currentWidget());
  return d ? d->widget() : PilePages->currentWidget();
}

std::vector<std::string> TFormSetupTrimora::CaptionsOnglets() const {
  std::vector<std::string> v;
  for (int i = 0; i < TabBarPages->count(); ++i)
    if (TabBarPages->isTabVisible(i)) v.push_back(TabBarPages->tabText(i).toStdString());
  return v;
}

// The record is copied, so edits reach only f_config, where the caller finds the result. The
// export list is kept as a pointer, not copied, and may be null.
void TFormSetupTrimora::Initialise(const t_configRecord& p_config,
                                   t_listeConfigPanelExport* p_listeConfigPanelExport) {
  f_config = p_config;
  FillInterfaceFromConfig(f_config);
  f_listeConfigPanelExport = p_listeConfigPanelExport;
}

void TFormSetupTrimora::FillInterfaceFromConfig(const t_configRecord& p_config) {
  // Apply passes f_config itself, for which the copy would be pointless.
  if (&p_config != &f_config) f_config = p_config;
  chargerLibelles(f_config);
  for (const t_liaisonSetup& l : f_liaisons) l.charger(f_config);
  // Taken after the bindings have set the buttons: ecrirePositionsFenetres compares against this
  // to tell a user's change from a loaded state. The refill after Apply renews it, so a second
  // Apply does not announce the same change again.
  f_positionsChargees = {RadioButtonResetWindowsPositions->isChecked(), RadioButtonSaveWindowsPositions->isChecked(),
                         RadioButtonLoadWindowsPositions->isChecked()};
  // Loading may have changed the mail mode, so the SMTP fields are enabled or disabled again.
  RadioButtonUseMAPIClick();
}

// Rescans the bindings for each step, so the order is by step first and by registration within a
// step; where two write the same field, the later step wins. The window and spreadsheet parts run
// after the bindings of their own step. Unlike Apply, it neither sets f_valide nor notifies.
void TFormSetupTrimora::EcrireControles() {
  for (int e = 0; e < ES_COUNT; ++e) {
    for (const t_liaisonSetup& l : f_liaisons)
      if (l.etape == e) l.stocker(f_config);
    if (e == ES_WINDOWS) ecrirePositionsFenetres(f_config);
    if (e == ES_EXCEL) ecrireReglagesExcel();
  }
}

void TFormSetupTrimora::ecrirePositionsFenetres(t_configRecord& p_config) {
  const bool reset = RadioButtonResetWindowsPositions->isChecked();
  const bool sauver = RadioButtonSaveWindowsPositions->isChecked();
  const bool charger = RadioButtonLoadWindowsPositions->isChecked();
  p_config.confWindows.reset = reset;
  // Only a change made in this opening is announced, not every Apply of settings that
  // already hold a reset or a layout name.
  const std::array<bool, 3> etats{reset, sauver, charger};
  // Going from no choice to reset is announced; going back to no choice is silent, as no button is
  // then checked.
  if (etats != f_positionsChargees && (reset || sauver || charger))
    ShowMessage("Windows positions modification will take effect after restarting the software...");
  const std::string nom = ComboBoxWindowsConfigurations->currentText().toStdString();
  // The name goes only to the field whose button is checked; the other is emptied, so a name from
  // an earlier choice does not linger.
  p_config.confWindows.saveConfigInto = sauver ? nom : std::string();
  p_config.confWindows.loadConfigFrom = charger ? nom : std::string();
}

void TFormSetupTrimora::ecrireReglagesExcel() {
  // The viewer has no editor for the spreadsheet-export settings: no setting is chosen and
  // no value is pending, so this step stores nothing and asks nothing.
}

// The order counts: the controls are stored and f_valide is set before the notification, and the
// refill comes after it. The global object may be null, in which case nobody is notified.
void TFormSetupTrimora::TBXItemApplyClick() {
  EcrireControles();
  f_valide = true;
  if (TrimoraSoftware) TrimoraSoftware->DoSettingsApplied();
  // The fields again, as the settings now are.
  FillInterfaceFromConfig(f_config);
}

// Closing does not touch f_valide, so it is still true for the caller after Ok.
void TFormSetupTrimora::TBXItemOKClick() {
  TBXItemApplyClick();
  close();
}

// Clears the flag only: values stored by an earlier Apply stay in f_config.
void TFormSetupTrimora::TBXItemCancelClick() {
  f_valide = false;
  close();
}

// Runs from showEvent, so the flag starts false even when the same dialog object is shown again.
void TFormSetupTrimora::FormShow() { f_valide = false; }

void TFormSetupTrimora::FormClose() {
  // The floating "Save export configurations in file" window belongs to the panel-export
  // tools, which the viewer does not have: nothing is open.
}

void TFormSetupTrimora::ShowModal() { exec(); }

void TFormSetupTrimora::showEvent(QShowEvent* p_event) {
  FormShow();
  // The pages scroll only up and down: each is as wide as its widest page needs.
  std::vector<QWidget*> montrees = f_pagesAvecOnglet;
  // These two have no permanent tab but can be opened through SetActivePage, so their widths must
  // count as well.
  montrees.push_back(TabSheetPersonalinformation);
  montrees.push_back(TabSheetConnection);
  for (QWidget* p : montrees)
    if (auto* d = qobject_cast<QScrollArea*>(defilementDe(p)))
      d->setMinimumWidth(p->minimumSizeHint().width() + d->verticalScrollBar()->sizeHint().width());
  QDialog::showEvent(p_event);
  LimiterFormeAEcran(*this);
  // Once the window manager has framed the window, the frame counts too.
  QTimer::singleShot(0, this, [this] { LimiterFormeAEcran(*this); });
}

void TFormSetupTrimora::closeEvent(QCloseEvent* p_event) {
  FormClose();
  QDialog::closeEvent(p_event);
}

// Reads the state of the SMTP button rather than relying on a click, so FormCreate and
// FillInterfaceFromConfig can call it directly.
void TFormSetupTrimora::RadioButtonUseMAPIClick() {
  ActiverControleEtEnfants(PanelSMTPSettings, RadioButtonUseSMTP->isChecked(), /*recursif=*/true,
                           /*nommesSeulement=*/false);
}

// Passes a record through the controls without showing the dialog or notifying; the result differs
// from the input wherever a control or binding does not keep a value exactly. The window buttons
// do not change between loading and storing, so the restart message does not appear. As it builds
// widgets, it needs a running QApplication.
t_configRecord AllerRetourReglagesSetup(const t_configRecord& p_config) {
  TFormSetupTrimora f;
  f.FormCreate();
  f.Initialise(p_config, nullptr);
  f.EcrireControles();
  return f.f_config;
}
