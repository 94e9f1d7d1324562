/*
 * Lets the user build a list of adjustments, each pairing a target measurement with the sail
 * parameter to vary, and runs the search that f_moteur performs on it. The working list lives in
 * f_moteur; the list box only mirrors it and is refilled after changes, while named configurations
 * are copies kept in f_configAjustementList and stored in a file. The window's rules, sail and
 * boat pointers go to the engine through VersMoteur before it is used, and come back through
 * DepuisMoteur when the engine was started from elsewhere. During a run the engine calls back to
 * process events, so the handlers here can execute in the middle of a search; stopping is only a
 * request made through f_sortieBoucle.
 */
#include "rules/window/UnitTrianguCorrectionFromMRU.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/Unit_Logger.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "rules/UnitGaugeParameters.h"
#include "rig/bateau.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_voileSk.h"

namespace {

// Label of the first combo entry, which stands for the sail's own adjustments and has no
// counterpart in f_configAjustementList. Combo indices are therefore one higher than list indices.
constexpr const char* kConfigDefaut = "Default";
constexpr const char* kNomFichierConfigs = "MRulesAdjustments.mra";
// Where the window opens when no placement is stored.
constexpr int32_t kGaucheDefaut = 170, kHautDefaut = 53;
// Half a period of the warning's blinking.
constexpr int32_t kDemiPeriodeClignotementMs = 500;
// Decimals of a current value put into the target edit.
constexpr int32_t kDecimalesCible = 3;

QString qs(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Goes through QString to strip white space at both ends; inner spaces stay.
std::string trimmed(const std::string& s) { return ss(qs(s).trimmed()); }

// The corner names of an edge, first then second.
std::pair<std::string, std::string> coinsArete(const std::string& p_arete) {
  // The match is exact, brackets included. An unknown edge falls through to two empty names, which
  // ComboBoxOutlineCurveNameChange reads as nothing to offer.
  if (p_arete == "[Luff]") return {"Tack", "HeadFwd"};
  if (p_arete == "[Leech]") return {"Clew", "HeadAft"};
  if (p_arete == "[Foot]") return {"Tack", "Clew"};
  if (p_arete == "[Head]") return {"HeadFwd", "HeadAft"};
  return {};
}

// The curves a coefficient adjustment offers.
const char* const kCourbesCoef[] = {"[Luff] Roach", "[Luff] Twist", "[Leech] Roach", "[Leech] Twist", "[Foot] Roach",
                                    "[Foot] Twist", "[Head] Roach", "[Head] Twist", "Profiles"};

std::vector<std::string> coefsDeCourbe(const std::string& p_courbe) {
  // Searched as a part of the text because the curve names carry a suffix, as in "[Luff] Twist".
  // Foot, head, "Profiles" and an empty name all get the second set.
  if (p_courbe.find("[Luff]") != std::string::npos || p_courbe.find("[Leech]") != std::string::npos)
    return {"Camber", "Position", "Bottom camber", "Upper camber", "Bottom tgt", "Upper tgt"};
  return {"Camber", "Position", "Front", "Back", "Fwd tgt", "Aft tgt"};
}

// The display unit and decimals of a kind of measurement.
t_Unite uniteAffichage(t_TypeMesure p_type) {
  // Without display units configured, the standard unit of the measurement is used for showing and
  // reading values.
  const t_configRecord_Units* unites = DisplayUnits();
  return unites ? UnitOfTypeMesure(*unites, p_type, false) : UniteStandardTypeMesure(p_type, false, false);
}

}  // namespace

// Builds the controls, then the signals, then the engine's callbacks, and only then loads the
// stored placement and configurations. Filling and selecting at the end relies on everything
// before it being in place.
TFormTrianguCorrectionFromMRU::TFormTrianguCorrectionFromMRU(QWidget* p_parent) : QWidget(p_parent) {
  setObjectName("FormTrianguCorrectionFromMRU");
  setWindowTitle("Sail geometry and outline adjustment");
  auto* colonne = new QVBoxLayout(this);

  auto* configs = new QHBoxLayout;
  TBXComboBoxItemConfig = new QComboBox(this);
  TBXItemSave = new QPushButton("Save", this);
  TBXItemAdd = new QPushButton("Add", this);
  TBXItemDelete = new QPushButton("Delete", this);
  // The type is spelled out because the controls are of different classes and the compiler could
  // not deduce a common one.
  for (QWidget* w : std::initializer_list<QWidget*>{TBXComboBoxItemConfig, TBXItemSave, TBXItemAdd, TBXItemDelete})
    configs->addWidget(w);
  colonne->addLayout(configs);

  JvBehaviorLabelWarning = new QLabel("Warning", this);
  JvBehaviorLabelWarning->setToolTip(
      "Warning! The sail is associated to a geometry.\r\nYou may not be able to obtain the correct measurements as "
      "the sail is constrained by the geometry measurements.\r\nTo remove this constraint, just un-associate the "
      "sail and the geometry. (the sail has to use its default geometry)");
  JvBehaviorLabelWarning->hide();
  colonne->addWidget(JvBehaviorLabelWarning);

  ListBoxMRulesAjustement = new QListWidget(this);
  colonne->addWidget(ListBoxMRulesAjustement);
  auto* boucles = new QHBoxLayout;
  boucles->addWidget(new QLabel("Max loops number:", this));
  JvSpinEditLoops = new QSpinBox(this);
  // Qt clamps values set from code to this range as well, so a loop count of 0 from a
  // configuration would show as 1.
  JvSpinEditLoops->setRange(1, 1000);
  boucles->addWidget(JvSpinEditLoops);
  colonne->addLayout(boucles);

  auto* cible = new QHBoxLayout;
  ComboBoxMRUCurve = new QComboBox(this);
  BitBtnAssignCurrentMRUValue = new QPushButton("=", this);
  BitBtnAssignCurrentMRUValue->setToolTip("Current value");
  EditNewMRUValue = new QLineEdit(this);
  LabelUnite = new QLabel(this);
  cible->addWidget(ComboBoxMRUCurve);
  cible->addWidget(BitBtnAssignCurrentMRUValue);
  cible->addWidget(EditNewMRUValue);
  cible->addWidget(LabelUnite);
  colonne->addLayout(cible);

  auto* params = new QGridLayout;
  RadioButtonAdjustCurveCoef = new QRadioButton("Adjust curve coefficient", this);
  ComboBoxSkeletonCurveName = new QComboBox(this);
  ComboBoxSkeletonCurveCoef = new QComboBox(this);
  RadioButtonResizeOutlineCurve = new QRadioButton("Change sail outline", this);
  ComboBoxOutlineCurveName = new QComboBox(this);
  ComboBoxMovingPoint = new QComboBox(this);
  RadioButtonChangeSupportParam = new QRadioButton("Change support", this);
  ComboBoxSupportParam = new QComboBox(this);
  // Editable so that a name can be typed, and so that MontrerAjustement can show a stored name
  // that is not in the list: setCurrentText only picks existing entries on a combo that is not
  // editable.
  ComboBoxSupportParam->setEditable(true);
  CheckBoxSymetricalModification = new QCheckBox("\"Symmetrical\" modification", this);
  params->addWidget(RadioButtonAdjustCurveCoef, 0, 0);
  params->addWidget(ComboBoxSkeletonCurveName, 0, 1);
  params->addWidget(ComboBoxSkeletonCurveCoef, 0, 2);
  params->addWidget(RadioButtonResizeOutlineCurve, 1, 0);
  params->addWidget(ComboBoxOutlineCurveName, 1, 1);
  params->addWidget(ComboBoxMovingPoint, 1, 2);
  params->addWidget(RadioButtonChangeSupportParam, 2, 0);
  params->addWidget(ComboBoxSupportParam, 2, 1);
  params->addWidget(CheckBoxSymetricalModification, 3, 0);
  auto* boutonsParams = new QHBoxLayout;
  SpeedButtonMaximize = new QToolButton(this);
  SpeedButtonMaximize->setText("+");
  SpeedButtonReduce = new QToolButton(this);
  SpeedButtonReduce->setText("-");
  boutonsParams->addStretch();
  boutonsParams->addWidget(SpeedButtonMaximize);
  boutonsParams->addWidget(SpeedButtonReduce);
  colonne->addLayout(boutonsParams);
  GroupBoxParams = new QGroupBox("Parameters", this);
  GroupBoxParams->setLayout(params);
  GroupBoxParams->installEventFilter(this);
  colonne->addWidget(GroupBoxParams);
  // Filled before the signals are connected, so these additions trigger no handler; the dependent
  // combos are filled by explicit calls at the end of the constructor.
  for (const char* c : {"[Luff]", "[Leech]", "[Foot]", "[Head]"}) ComboBoxOutlineCurveName->addItem(c);
  for (const char* c : kCourbesCoef) ComboBoxSkeletonCurveName->addItem(c);

  PopupMenuAjustements = new QMenu(this);
  TBXItemAddMRulesAjustement = PopupMenuAjustements->addAction("Add");
  TBXItemModifyMRulesAjustement = PopupMenuAjustements->addAction("Modify");
  TBXSubmenuItemDeleteMRulesAjustement = PopupMenuAjustements->addAction("Delete");
  TBXItemClearMRulesAjustementList = PopupMenuAjustements->addAction("Clear");
  TBXItemDeleteAllMRulesAjustement2 = PopupMenuAjustements->addAction("Delete all");
  PopupMenuAjustements->addSeparator();
  TBXItemMoveUp = PopupMenuAjustements->addAction("Move up");
  TBXItemMoveDown = PopupMenuAjustements->addAction("Move down");
  PopupMenuAjustements->addSeparator();
  TBXItemSetTargetValuesWithCurrentValues = PopupMenuAjustements->addAction("Set target values to current values");
  // This policy makes Qt emit customContextMenuRequested instead of handling the right click
  // itself.
  ListBoxMRulesAjustement->setContextMenuPolicy(Qt::CustomContextMenu);

  auto* actions = new QHBoxLayout;
  BitBtnSaveAsNewAdjustement = new QPushButton("Add new adjustement", this);
  BitBtnSaveMRulesAjustement = new QPushButton("Update selected adjustement", this);
  BitBtnGo = new QPushButton("Adjust", this);
  BitBtnCancel = new QPushButton("Cancel", this);
  BitBtnCancel->setEnabled(false);
  BitBtnRestore = new QPushButton("Restore previous parameters", this);
  BitBtnRestore->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{BitBtnSaveAsNewAdjustement, BitBtnSaveMRulesAjustement, BitBtnGo,
                                                    BitBtnCancel, BitBtnRestore})
    actions->addWidget(w);
  colonne->addLayout(actions);
  StatusBar = new QLabel(this);
  colonne->addWidget(StatusBar);

  // "activated" fires only for a choice made by the user, so RemplirComboConfigs can rebuild and
  // reselect without reloading the working list.
  connect(TBXComboBoxItemConfig, &QComboBox::activated, this, [this] { TBXComboBoxItemConfigChange(); });
  connect(TBXItemSave, &QPushButton::clicked, this, [this] { TBXItemSaveClick(); });
  connect(TBXItemAdd, &QPushButton::clicked, this, [this] { TBXItemAddClick(); });
  connect(TBXItemDelete, &QPushButton::clicked, this, [this] { TBXItemDeleteClick(); });
  connect(BitBtnSaveAsNewAdjustement, &QPushButton::clicked, this, [this] { BitBtnSaveAsNewAdjustementClick(); });
  connect(BitBtnSaveMRulesAjustement, &QPushButton::clicked, this, [this] { BitBtnSaveMRulesAjustementClick(); });
  connect(EditNewMRUValue, &QLineEdit::returnPressed, this, [this] { BitBtnSaveMRulesAjustementClick(); });
  connect(BitBtnGo, &QPushButton::clicked, this, [this] { BitBtnGoClick(); });
  connect(SpeedButtonMaximize, &QToolButton::clicked, this, [this] { ReduireGroupBoxParams(false); });
  connect(SpeedButtonReduce, &QToolButton::clicked, this, [this] { ReduireGroupBoxParams(true); });
  connect(BitBtnCancel, &QPushButton::clicked, this, [this] { BitBtnCancelClick(); });
  connect(BitBtnRestore, &QPushButton::clicked, this, [this] { BitBtnRestoreClick(); });
  // "clicked" is not emitted by setChecked, so code that checks a button itself must call
  // RadioButtonClick afterwards.
  for (QRadioButton* r : {RadioButtonAdjustCurveCoef, RadioButtonResizeOutlineCurve, RadioButtonChangeSupportParam})
    connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClick(); });
  // Unlike "activated", this signal also fires when code changes the index, which keeps the list
  // of moving points in step.
  connect(ComboBoxOutlineCurveName, &QComboBox::currentIndexChanged, this,
          [this] { ComboBoxOutlineCurveNameChange(); });
  connect(ComboBoxSkeletonCurveName, &QComboBox::currentIndexChanged, this,
          [this] { ComboBoxSkeletonCurveNameChange(); });
  connect(ComboBoxMRUCurve, &QComboBox::activated, this, [this] { ComboBoxMRUCurveChange(); });
  // The button repeats what choosing a measurement does: it puts the current value back into the
  // target edit.
  connect(BitBtnAssignCurrentMRUValue, &QPushButton::clicked, this, [this] { ComboBoxMRUCurveChange(); });
  connect(ListBoxMRulesAjustement, &QListWidget::itemClicked, this, [this] { ListBoxMRulesAjustementClick(); });
  connect(ListBoxMRulesAjustement, &QListWidget::customContextMenuRequested, this, [this](const QPoint& p_pos) {
    // A right click first selects the adjustment under the pointer and loads it into the controls,
    // so the menu acts on what was clicked. On empty space the current row stays.
    if (QListWidgetItem* item = ListBoxMRulesAjustement->itemAt(p_pos)) {
      ListBoxMRulesAjustement->setCurrentItem(item);
      ListBoxMRulesAjustementClick();
    }
    // The position arrives in the viewport's coordinates, not the list widget's, hence the mapping
    // through the viewport.
    PopupMenuAjustements->popup(ListBoxMRulesAjustement->viewport()->mapToGlobal(p_pos));
  });
  connect(TBXItemAddMRulesAjustement, &QAction::triggered, this, [this] { BitBtnSaveAsNewAdjustementClick(); });
  connect(TBXItemModifyMRulesAjustement, &QAction::triggered, this, [this] { BitBtnSaveMRulesAjustementClick(); });
  connect(TBXSubmenuItemDeleteMRulesAjustement, &QAction::triggered, this,
          [this] { TBXItemDeleteMRulesAjustementClick(); });
  connect(TBXItemClearMRulesAjustementList, &QAction::triggered, this,
          [this] { TBXItemClearMRulesAjustementListClick(); });
  connect(TBXItemDeleteAllMRulesAjustement2, &QAction::triggered, this,
          [this] { TBXItemDeleteAllMRulesAjustementClick(); });
  connect(TBXItemMoveUp, &QAction::triggered, this, [this] { TBXItemMoveUpClick(); });
  connect(TBXItemMoveDown, &QAction::triggered, this, [this] { TBXItemMoveDownClick(); });
  connect(TBXItemSetTargetValuesWithCurrentValues, &QAction::triggered, this,
          [this] { TBXItemSetTargetValuesWithCurrentValuesClick(); });
  // Keeps the engine's limit in step with the spin box, including when the value is set by code.
  connect(JvSpinEditLoops, &QSpinBox::valueChanged, this, [this](int p_valeur) { f_moteur.f_nbBouclesMax = p_valeur; });

  f_timerClignotement = new QTimer(this);
  f_timerClignotement->setInterval(kDemiPeriodeClignotementMs);
  // Each timeout flips the label, so a full blink takes two intervals: 500 ms shown and 500 ms
  // hidden.
  connect(f_timerClignotement, &QTimer::timeout, this,
          [this] { JvBehaviorLabelWarning->setVisible(!JvBehaviorLabelWarning->isVisible()); });

  f_moteur.f_OnShowStatus = [this](const std::string& t) { ShowStatus(t); };
  // Messages run after each measurement, so that "Cancel" and Escape reach the search.
  f_moteur.f_OnProcessMessages = [this] {
    // Any handler of this window may run inside this call while a search is under way, which is
    // why GoUpdateSail returns at once when f_enCours is set. A hidden window does not process
    // events.
    if (isVisible()) QCoreApplication::processEvents();
  };
  f_moteur.f_OnAdapteInterfaceSailSelected = [this] {
    // The window's own callback is looked up at call time, so it may be assigned, replaced or left
    // empty after construction.
    if (f_OnAdapteInterfaceSailSelected) f_OnAdapteInterfaceSailSelected();
  };
  f_moteur.f_OnRefreshInterface = [this] {
    if (f_OnRefreshInterface) f_OnRefreshInterface();
  };
  // The automatic entry points refresh the window from the sail they were given.
  f_moteur.f_OnMAJFormMRulesAjustement = [this] {
    // The order matters: the pointers must come from the engine first, and without the flag
    // MAJFormMRulesAjustement would return immediately.
    DepuisMoteur();
    f_invalide = true;
    MAJFormMRulesAjustement();
  };
  f_moteur.f_OnListeModifiee = [this] {
    // The engine may have changed both the limit and the list, so both are shown again.
    JvSpinEditLoops->setValue(f_moteur.f_nbBouclesMax);
    RemplirListeAjustements();
  };

  // Placement: left and top only.
  int32_t gauche = kGaucheDefaut, haut = kHautDefaut;
  // Without settings the default position is used and no configuration file name is built, so
  // nothing is loaded below.
  if (const t_configRecord* reglages = SoftwareSettings()) {
    const t_configWindow& c = reglages->confWindows.confFormTrianguCorrectionFromMRU;
    // Both coordinates must be usable: a stored left of 400 with a top of -5 opens the window at
    // 170, 53.
    if (c.left >= 0 && c.top >= 0) {
      gauche = c.left;
      haut = c.top;
    }
    std::string dossier = reglages->Paths.MRulesPath;
    // "data/rules" becomes "data/rules/" before the file name is appended. An empty folder gets no
    // slash, which would point to the root; the name then stays relative.
    if (!dossier.empty() && dossier.back() != '/') dossier += '/';
    f_configFilename = dossier + kNomFichierConfigs;
  }
  move(gauche, haut);

  // A damaged file must not cost the user the configurations it holds: what was read
  // stays offered and the file is not written over at exit.
  if (!f_configFilename.empty()) {
    try {
      f_configAjustementList.LoadFromFile(f_configFilename);
    } catch (const std::exception& e) {
      f_configFileIllisible = true;
      LogToAttachedAppenders(WARN_LEVEL, "TFormTrianguCorrectionFromMRU",
                             "Adjustment configurations file \"" + f_configFilename + "\" not read whole: " + e.what());
    }
  }
  // Sorted before the combo is filled, because a combo entry is linked to its configuration by
  // position alone.
  f_configAjustementList.Trier();
  RemplirComboConfigs(-1);
  RadioButtonResizeOutlineCurve->setChecked(true);
  RadioButtonClick();
  // The combos were filled before their signals existed, so the dependent lists are built by hand
  // here.
  ComboBoxOutlineCurveNameChange();
  ComboBoxSkeletonCurveNameChange();
  JvSpinEditLoops->setValue(f_moteur.f_nbBouclesMax);
  // Taken once, with all controls in the group and before its height is fixed; it is the height
  // restored on enlarging.
  f_defaultGroupBoxParamsHeight = GroupBoxParams->sizeHint().height();
  // Starting from "not reduced" makes the next call count as a change, so the window shrinks along
  // with the group.
  f_reduced = false;
  ReduireGroupBoxParams(true);
}

// Sets the group's height and shows whichever of "+" and "-" can still act. If the state really
// changes, the window's height follows: with heights of 150 and 20, reducing takes 130 off and
// enlarging adds 130. Repeating the same state leaves the window's size alone.
void TFormTrianguCorrectionFromMRU::ReduireGroupBoxParams(bool p_reduire) {
  const bool changement = p_reduire != f_reduced;
  f_reduced = p_reduire;
  GroupBoxParams->setFixedHeight(p_reduire ? f_reducedGroupBoxParamsHeight : f_defaultGroupBoxParamsHeight);
  SpeedButtonMaximize->setVisible(p_reduire);
  SpeedButtonReduce->setVisible(!p_reduire);
  if (changement) {
    const int32_t ecart = f_defaultGroupBoxParamsHeight - f_reducedGroupBoxParamsHeight;
    resize(width(), std::max(0, height() + (p_reduire ? -ecart : ecart)));
  }
}

bool TFormTrianguCorrectionFromMRU::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_objet == GroupBoxParams && p_event->type() == QEvent::MouseButtonDblClick) {
    // A double click on the group toggles its state; returning true ends the event's handling.
    ReduireGroupBoxParams(!f_reduced);
    return true;
  }
  return QWidget::eventFilter(p_objet, p_event);
}

// The callbacks capture this window, so they are cut before its members go. Then the
// configurations and the placement are stored, both only if f_saveConfigOnExit is set.
TFormTrianguCorrectionFromMRU::~TFormTrianguCorrectionFromMRU() {
  f_moteur.f_sortieBoucle = 1;
  f_moteur.f_OnShowStatus = nullptr;
  f_moteur.f_OnProcessMessages = nullptr;
  f_moteur.f_OnAdapteInterfaceSailSelected = nullptr;
  f_moteur.f_OnRefreshInterface = nullptr;
  f_moteur.f_OnMAJFormMRulesAjustement = nullptr;
  f_moteur.f_OnListeModifiee = nullptr;
  if (f_saveConfigOnExit && !f_configFileIllisible && !f_configFilename.empty()) {
    // An exception leaving a destructor would end the program, so a failed write is dropped and
    // the placement below is still stored.
    try {
      f_configAjustementList.SaveToFile(f_configFilename);
    } catch (...) {
    }
  }
  if (f_saveConfigOnExit && TrimoraSoftware) {
    t_configWindow& c = TrimoraSoftware->Config().confWindows.confFormTrianguCorrectionFromMRU;
    c.width = width();
    c.visible = isVisible();
    // A window left of or above the main screen stores a negative coordinate, which the
    // constructor answers with the default position.
    c.left = x();
    c.top = y();
    c.height = height();
  }
}

void TFormTrianguCorrectionFromMRU::ShowStatus(const std::string& p_texte) { StatusBar->setText(qs(p_texte)); }

// Returns whether there was a run to stop. True means only that the stop was requested: the run is
// still on the stack and ends when the engine next looks at the flag.
bool TFormTrianguCorrectionFromMRU::DemanderArret() {
  if (!f_moteur.f_enCours) return false;
  f_moteur.f_sortieBoucle = 1;
  return true;
}

void TFormTrianguCorrectionFromMRU::closeEvent(QCloseEvent* p_event) {
  // A run going on ends at its next measurement; the window only hides meanwhile.
  if (f_moteur.f_enCours) f_moteur.f_sortieBoucle = 1;
  QWidget::closeEvent(p_event);
}

// Showing the window switches to the custom adjustments before the update, because the update
// passes this flag on when it loads the list from the sail.
void TFormTrianguCorrectionFromMRU::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  f_useCustomMRulesAdjustements = true;
  MAJFormMRulesAjustement();
}

// Copies the pointers as they are, null included, so the engine never works on a sail the window
// has already left. Call it before engine work that depends on them.
void TFormTrianguCorrectionFromMRU::VersMoteur() {
  f_moteur.f_GaugeParameters = f_GaugeParameters;
  f_moteur.f_voileSk = f_voileSk;
  f_moteur.f_Bateau = f_Bateau;
}

// The reverse of VersMoteur, but a null in the engine does not erase what the window already has.
void TFormTrianguCorrectionFromMRU::DepuisMoteur() {
  if (f_moteur.f_GaugeParameters) f_GaugeParameters = f_moteur.f_GaugeParameters;
  if (f_moteur.f_voileSk) f_voileSk = f_moteur.f_voileSk;
  if (f_moteur.f_Bateau) f_Bateau = f_moteur.f_Bateau;
}

// Starting does not show the label by itself: it appears at the first timeout. Stopping also hides
// it, as the timer may have stopped in its visible phase.
void TFormTrianguCorrectionFromMRU::SetClignotementAvertissement(bool p_actif) {
  f_clignotement = p_actif;
  if (p_actif) {
    f_timerClignotement->start();
  } else {
    f_timerClignotement->stop();
    JvBehaviorLabelWarning->hide();
  }
}

// Does nothing unless f_invalide is set, and clears it only at the very end. The early returns for
// a missing sail or missing rules leave it set, so a later call tries again.
void TFormTrianguCorrectionFromMRU::MAJFormMRulesAjustement() {
  if (!f_invalide) return;
  JvBehaviorLabelWarning->hide();
  // The current sail on a boat geometry: its corners may be held by it.
  bool associee = true;
  // The warning stays on without a boat or without a valid current sail. With a valid one it goes
  // off only if get_indiceTriBateau gives -1.
  if (f_Bateau) {
    const t_liste_voiles& voiles = f_Bateau->liste_voiles();
    const int32_t courante = HoteLogiciel().GetCurrentSailIndex();
    associee = courante < 0 || courante >= voiles.Count() || voiles.get_indiceTriBateau(courante) != -1;
  }
  SetClignotementAvertissement(associee);
  if (!f_voileSk) return;
  // The viewer keeps the rules texts in the project: rules that publish measurements count
  // as loaded even when no file of that name exists.
  const bool reglesChargees =
      f_GaugeParameters &&
      (f_GaugeParameters->f_nomsPolygoneUsedForGauge.Count() > 0 ||
       (!f_GaugeParameters->f_filePathGauge.empty() &&
        std::filesystem::exists(std::filesystem::u8path(f_GaugeParameters->f_filePathGauge))));
  // In automatic mode the update goes on even without loaded rules.
  if (!f_moteur.f_modeAuto && !reglesChargees) return;
  LabelUnite->clear();
  RemplirCombosParametres();
  if (f_GaugeParameters) f_GaugeParameters->updateWithVoileSk(f_voileSk);
  // Only "Default" (index 0) or no choice (-1) reloads the sail's own adjustments. A named
  // configuration keeps the working list as it is.
  if (TBXComboBoxItemConfig->currentIndex() <= 0) {
    VersMoteur();
    f_moteur.LoadAdjustmentsFromSail(f_useCustomMRulesAdjustements);
    RemplirListeAjustements();
  }
  f_invalide = false;
}

// Rebuilds the choices while keeping the selected measurement by its text. If the new rules lack
// it, findText gives -1 and nothing is selected.
void TFormTrianguCorrectionFromMRU::RemplirCombosParametres() {
  const QString choisi = ComboBoxMRUCurve->currentText();
  ComboBoxMRUCurve->clear();
  if (f_GaugeParameters)
    for (const std::string& n : f_GaugeParameters->f_nomsPolygoneUsedForGauge.Lines()) ComboBoxMRUCurve->addItem(qs(n));
  ComboBoxMRUCurve->setCurrentIndex(ComboBoxMRUCurve->findText(choisi));
  ComboBoxSkeletonCurveNameChange();
  ComboBoxOutlineCurveNameChange();
}

// Keeps the chosen coefficient when the new curve has it too. Going from "[Luff] Roach" to "[Foot]
// Roach", "Position" stays, while "Bottom camber" is not found and falls back to the first entry,
// "Camber".
void TFormTrianguCorrectionFromMRU::ComboBoxSkeletonCurveNameChange() {
  const QString choisi = ComboBoxSkeletonCurveCoef->currentText();
  ComboBoxSkeletonCurveCoef->clear();
  for (const std::string& c : coefsDeCourbe(ss(ComboBoxSkeletonCurveName->currentText())))
    ComboBoxSkeletonCurveCoef->addItem(qs(c));
  const int32_t i = ComboBoxSkeletonCurveCoef->findText(choisi);
  ComboBoxSkeletonCurveCoef->setCurrentIndex(i < 0 ? 0 : i);
}

// Puts the measurement's present value into the target edit. If the rules cannot give one, the
// edit and the unit keep their contents.
void TFormTrianguCorrectionFromMRU::ComboBoxMRUCurveChange() {
  const std::string nom = ss(ComboBoxMRUCurve->currentText());
  if (nom.empty() || !f_GaugeParameters) return;
  float valeur = 0;
  t_TypeMesure type = TM_LONGUEUR;
  std::string unite;
  if (!f_GaugeParameters->RetourneValeurGauge(nullptr, nom, valeur, type, unite)) return;
  const t_Unite affichage = uniteAffichage(type);
  // The rules' value is in the standard unit and is converted for display. The text has three
  // decimals, so reading it back gives the rounded value.
  EditNewMRUValue->setText(qs(ValeurToStrUnite(UniteStandardTypeMesure(type, false, false), affichage, type, valeur,
                                               kDecimalesCible, false)));
  LabelUnite->setText(qs(SymboleUnite(affichage, type, true, false)));
}

// Loads an adjustment into the controls, the inverse of AjustementDepuisControles. Both must agree
// on the modes: 0 for a curve coefficient, 1 for the outline, any other for the support.
void TFormTrianguCorrectionFromMRU::MontrerAjustement(const t_MRulesAjustement& p_ajustement) {
  ComboBoxMRUCurve->setCurrentIndex(ComboBoxMRUCurve->findText(qs(p_ajustement.f_targetParam)));
  if (ComboBoxMRUCurve->currentIndex() < 0) ComboBoxMRUCurve->setCurrentText(qs(p_ajustement.f_targetParam));
  t_TypeMesure type = TM_LONGUEUR;
  if (f_GaugeParameters) {
    float v = 0;
    std::string unite;
    // Called for the kind of measurement alone, which decides the unit; the value is not used.
    // Without rules the target is treated as a length.
    f_GaugeParameters->RetourneValeurGauge(nullptr, p_ajustement.f_targetParam, v, type, unite);
  }
  const t_Unite affichage = uniteAffichage(type);
  EditNewMRUValue->setText(qs(ValeurToStrUnite(UniteStandardTypeMesure(type, false, false), affichage, type,
                                               p_ajustement.f_targetValue, kDecimalesCible, false)));
  LabelUnite->setText(qs(SymboleUnite(affichage, type, true, false)));
  if (p_ajustement.f_mode == 0) {
    RadioButtonAdjustCurveCoef->setChecked(true);
    ComboBoxSkeletonCurveName->setCurrentText(qs(p_ajustement.f_param1));
    // The coefficient list depends on the curve, so it must be rebuilt before the stored
    // coefficient can be selected. The explicit call covers a curve that was already selected, for
    // which Qt sends no signal.
    ComboBoxSkeletonCurveNameChange();
    ComboBoxSkeletonCurveCoef->setCurrentText(qs(p_ajustement.f_param2));
  } else if (p_ajustement.f_mode == 1) {
    RadioButtonResizeOutlineCurve->setChecked(true);
    ComboBoxOutlineCurveName->setCurrentText(qs(p_ajustement.f_param1));
    ComboBoxOutlineCurveNameChange();
    ComboBoxMovingPoint->setCurrentText(qs(p_ajustement.f_param2));
  } else {
    RadioButtonChangeSupportParam->setChecked(true);
    ComboBoxSupportParam->setCurrentText(qs(p_ajustement.f_param1));
  }
  CheckBoxSymetricalModification->setChecked(p_ajustement.f_symetricalModification);
  RadioButtonClick();
}

void TFormTrianguCorrectionFromMRU::ListBoxMRulesAjustementClick() {
  // The row is -1 when nothing is selected, so this relies on get_element giving null for an index
  // outside the list.
  if (const t_MRulesAjustement* a = f_moteur.f_MRulesAjustementList.get_element(ListBoxMRulesAjustement->currentRow()))
    MontrerAjustement(*a);
}

// Refilling the list box clears its selection, so a second deletion needs a new choice.
void TFormTrianguCorrectionFromMRU::TBXItemDeleteMRulesAjustementClick() {
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  const int32_t i = ListBoxMRulesAjustement->currentRow();
  if (i < 0 || i >= liste.Count()) return;
  liste.supprimer(i);
  RemplirListeAjustements();
}

void TFormTrianguCorrectionFromMRU::TBXItemClearMRulesAjustementListClick() {
  f_moteur.f_MRulesAjustementList.vider();
  RemplirListeAjustements();
}

void TFormTrianguCorrectionFromMRU::TBXItemDeleteAllMRulesAjustementClick() {
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  while (liste.Count() > 0) liste.supprimer(0);
  RemplirListeAjustements();
}

void TFormTrianguCorrectionFromMRU::TBXItemMoveUpClick() {
  const int32_t i = ListBoxMRulesAjustement->currentRow();
  if (i <= 0 || i >= f_moteur.f_MRulesAjustementList.Count()) return;
  f_moteur.f_MRulesAjustementList.MoveUp(i);
  // The refill loses the selection, so the moved entry is selected again at its new place: row 2
  // becomes row 1.
  RemplirListeAjustements();
  ListBoxMRulesAjustement->setCurrentRow(i - 1);
}

void TFormTrianguCorrectionFromMRU::TBXItemMoveDownClick() {
  const int32_t i = ListBoxMRulesAjustement->currentRow();
  // The last row cannot go down; with three entries, row 2 gives 3 >= 3 and is refused.
  if (i < 0 || i + 1 >= f_moteur.f_MRulesAjustementList.Count()) return;
  f_moteur.f_MRulesAjustementList.MoveDown(i);
  RemplirListeAjustements();
  ListBoxMRulesAjustement->setCurrentRow(i + 1);
}

// Turns the sail's present measurements into the targets, so the list then describes the sail as
// it is. The engine needs the window's rules and sail before it can measure.
void TFormTrianguCorrectionFromMRU::TBXItemSetTargetValuesWithCurrentValuesClick() {
  VersMoteur();
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    t_MRulesAjustement* a = liste.get_element(i);
    float valeur = 0;
    t_TypeMesure type = TM_LONGUEUR;
    // A target that cannot be measured keeps its old value while the others are updated.
    if (f_moteur.MesurerCible(a->f_targetParam, valeur, type)) a->f_targetValue = valeur;
  }
  // Read before the refill, which would reset it to -1.
  const int32_t choisi = ListBoxMRulesAjustement->currentRow();
  RemplirListeAjustements();
  ListBoxMRulesAjustement->setCurrentRow(choisi);
}

void TFormTrianguCorrectionFromMRU::keyPressEvent(QKeyEvent* p_event) {
  // Reaches a running search through the events processed between measurements. The key is still
  // passed on to Qt.
  if (p_event->key() == Qt::Key_Escape) f_moteur.f_sortieBoucle = 1;
  QWidget::keyPressEvent(p_event);
}

// ---- Configurations

void TFormTrianguCorrectionFromMRU::RemplirComboConfigs(int32_t p_selection) {
  // The parameter is an index in f_configAjustementList, with -1 for "Default"; the entry at 2 is
  // thus selected at combo index 3.
  TBXComboBoxItemConfig->clear();
  TBXComboBoxItemConfig->addItem(kConfigDefaut);
  for (int32_t i = 0; i < f_configAjustementList.Count(); ++i)
    TBXComboBoxItemConfig->addItem(qs(f_configAjustementList.get_element(i)->f_nom));
  TBXComboBoxItemConfig->setCurrentIndex(p_selection + 1);
}

void TFormTrianguCorrectionFromMRU::TBXComboBoxItemConfigChange() {
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  const int32_t i = TBXComboBoxItemConfig->currentIndex() - 1;
  // "Default" gives index -1 and so no configuration, which leads to the sail's own adjustments
  // below.
  if (t_MRulesAjustementList* c = f_configAjustementList.get_element(i)) {
    // The working list is a copy, so editing it changes the stored configuration only when the
    // user saves.
    liste.copyfrom(*c);
    liste.f_nom = c->f_nom;
    liste.f_NbLoops = c->f_NbLoops;
  } else {
    VersMoteur();
    f_moteur.LoadAdjustmentsFromSail(f_useCustomMRulesAdjustements);
  }
  // Through valueChanged this also hands the loop count to the engine.
  JvSpinEditLoops->setValue(liste.f_NbLoops);
  RemplirListeAjustements();
  if (ListBoxMRulesAjustement->count() > 0) ListBoxMRulesAjustement->setCurrentRow(0);
}

// Stores a copy of the working list under the name entered; cancelling the question changes
// nothing. The index returned by the insertion selects the new entry in the rebuilt combo, and the
// adjustments are then stored in the sail too.
void TFormTrianguCorrectionFromMRU::TBXItemAddClick() {
  std::string nom = "NewConfig";
  if (!InputQuery("New MRules adjustment config", "Enter a name for this new adjustment configuration", nom)) return;
  auto c = std::make_unique<t_MRulesAjustementList>();
  c->copyfrom(f_moteur.f_MRulesAjustementList);
  c->f_NbLoops = JvSpinEditLoops->value();
  c->f_nom = nom;
  const int32_t i = f_configAjustementList.ajouter(std::move(c));
  RemplirComboConfigs(i);
  VersMoteur();
  f_moteur.StoreAdjustmentsInSail(f_useCustomMRulesAdjustements);
}

void TFormTrianguCorrectionFromMRU::TBXItemSaveClick() {
  const int32_t i = TBXComboBoxItemConfig->currentIndex() - 1;
  t_MRulesAjustementList* courante = f_configAjustementList.get_element(i);
  // "Default" cannot be overwritten, so saving it becomes adding a new configuration.
  if (!courante) {
    TBXItemAddClick();
    return;
  }
  std::string nom = courante->f_nom;
  if (!InputQuery("Save adjustment config",
                  "Configuration name (if you want to leave it like it is, just press ok)", nom))
    return;
  t_MRulesAjustementList* cible = courante;
  int32_t indice = i;
  // Keeping the name updates the configuration in place, and spaces at the ends do not count as a
  // change. Entering "Race 2" for "Race" creates a second configuration and leaves the first as it
  // was.
  if (trimmed(nom) != trimmed(courante->f_nom)) {
    indice = f_configAjustementList.ajouter(std::make_unique<t_MRulesAjustementList>());
    cible = f_configAjustementList.get_element(indice);
  }
  cible->copyfrom(f_moteur.f_MRulesAjustementList);
  cible->f_NbLoops = JvSpinEditLoops->value();
  cible->f_nom = nom;
  RemplirComboConfigs(indice);
  VersMoteur();
  f_moteur.StoreAdjustmentsInSail(f_useCustomMRulesAdjustements);
}

void TFormTrianguCorrectionFromMRU::TBXItemDeleteClick() {
  const int32_t i = TBXComboBoxItemConfig->currentIndex() - 1;
  // "Default" has no stored configuration and cannot be deleted. After a deletion the combo
  // returns to "Default", but the working list keeps its content.
  if (!f_configAjustementList.get_element(i)) return;
  f_configAjustementList.supprimer(i);
  RemplirComboConfigs(-1);
}

// ---- The working list and the controls

void TFormTrianguCorrectionFromMRU::RemplirListeAjustements() {
  // Clearing also drops the current row, so callers that want to keep a selection set it again
  // afterwards. Rows follow the engine's list in order, which lets a row number serve as its
  // index.
  ListBoxMRulesAjustement->clear();
  const t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  for (int32_t i = 0; i < liste.Count(); ++i)
    ListBoxMRulesAjustement->addItem(qs(liste.get_element(i)->toString(f_GaugeParameters)));
}

// Only the controls of the checked mode stay enabled; the others keep their contents.
void TFormTrianguCorrectionFromMRU::RadioButtonClick() {
  const bool coef = RadioButtonAdjustCurveCoef->isChecked(), contour = RadioButtonResizeOutlineCurve->isChecked(),
             support = RadioButtonChangeSupportParam->isChecked();
  ComboBoxSkeletonCurveName->setEnabled(coef);
  ComboBoxSkeletonCurveCoef->setEnabled(coef);
  ComboBoxOutlineCurveName->setEnabled(contour);
  ComboBoxMovingPoint->setEnabled(contour);
  ComboBoxSupportParam->setEnabled(support);
}

void TFormTrianguCorrectionFromMRU::ComboBoxOutlineCurveNameChange() {
  ComboBoxMovingPoint->clear();
  const auto [debut, fin] = coinsArete(ss(ComboBoxOutlineCurveName->currentText()));
  if (debut.empty()) return;
  // "[Foot]" offers "Tack", "Clew" and "Tack&Clew", the last one naming both ends.
  for (const std::string& p : {debut, fin, debut + "&" + fin}) ComboBoxMovingPoint->addItem(qs(p));
}

// Reads the controls into a local adjustment and checks all of it, gathering one line per problem.
// The output is written only if there is none, so on false the caller's adjustment is unchanged.
bool TFormTrianguCorrectionFromMRU::AjustementDepuisControles(t_MRulesAjustement& pv_ajustement,
                                                              std::string& pv_erreurs) const {
  pv_erreurs.clear();
  auto erreur = [&pv_erreurs](const char* p_ligne) {
    if (!pv_erreurs.empty()) pv_erreurs += "\r\n";
    pv_erreurs += p_ligne;
  };
  t_MRulesAjustement a;
  a.f_targetParam = ss(ComboBoxMRUCurve->currentText());
  if (a.f_targetParam.empty()) erreur("Invalid measurement rule parameter");
  t_TypeMesure type = TM_LONGUEUR;
  if (f_GaugeParameters && !a.f_targetParam.empty()) {
    float v = 0;
    std::string unite;
    // Asked only for the kind of measurement, so that the typed text is read in the same unit as
    // it was shown.
    f_GaugeParameters->RetourneValeurGauge(nullptr, a.f_targetParam, v, type, unite);
  }
  const t_Unite affichage = uniteAffichage(type);
  int32_t code = 0;
  a.f_targetValue = StrToValeurUniteCode(ss(EditNewMRUValue->text()), UniteStandardTypeMesure(type, false, false),
                                         affichage, type, 0, code);
  // Blank text is refused separately, whatever code the conversion returns for it.
  if (code != 0 || trimmed(ss(EditNewMRUValue->text())).empty()) erreur("Invalid target value");
  if (RadioButtonAdjustCurveCoef->isChecked()) {
    a.f_mode = 0;
    a.f_param1 = ss(ComboBoxSkeletonCurveName->currentText());
    a.f_param2 = ss(ComboBoxSkeletonCurveCoef->currentText());
  } else if (RadioButtonResizeOutlineCurve->isChecked()) {
    a.f_mode = 1;
    a.f_param1 = ss(ComboBoxOutlineCurveName->currentText());
    a.f_param2 = ss(ComboBoxMovingPoint->currentText());
  } else {
    a.f_mode = 2;
    a.f_param1 = ss(ComboBoxSupportParam->currentText());
  }
  if (a.f_param1.empty()) erreur("Invalid curve");
  // The support mode uses only the first parameter, so an empty second one is an error just for
  // modes 0 and 1.
  if (a.f_mode != 2 && a.f_param2.empty()) erreur("Invalid parameter");
  a.f_symetricalModification = CheckBoxSymetricalModification->isChecked();
  if (!pv_erreurs.empty()) return false;
  pv_ajustement = a;
  return true;
}

void TFormTrianguCorrectionFromMRU::BitBtnSaveAsNewAdjustementClick() {
  t_MRulesAjustement a;
  std::string erreurs;
  if (!AjustementDepuisControles(a, erreurs)) {
    // Dropping the selection leaves the list itself untouched when the controls do not hold a
    // complete adjustment.
    ListBoxMRulesAjustement->setCurrentRow(-1);
    return;
  }
  auto nouveau = std::make_unique<t_MRulesAjustement>();
  nouveau->copyfrom(a);
  const int32_t i = f_moteur.f_MRulesAjustementList.ajouter(std::move(nouveau));
  RemplirListeAjustements();
  ListBoxMRulesAjustement->setCurrentRow(i);
}

void TFormTrianguCorrectionFromMRU::BitBtnSaveMRulesAjustementClick() {
  const int32_t i = ListBoxMRulesAjustement->currentRow();
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  // With no valid row there is nothing to update, so the entry is added instead. Enter in the
  // target edit comes here too and behaves the same way.
  if (i < 0 || i >= liste.Count()) {
    BitBtnSaveAsNewAdjustementClick();
    return;
  }
  t_MRulesAjustement a;
  std::string erreurs;
  if (!AjustementDepuisControles(a, erreurs)) return;
  liste.get_element(i)->copyfrom(a);
  RemplirListeAjustements();
  ListBoxMRulesAjustement->setCurrentRow(i);
}

// ---- Runs

void TFormTrianguCorrectionFromMRU::GoUpdateSail(bool p_refreshInterface, bool p_customMRulesAdjustements) {
  // Events are processed during a search, so a second start could arrive here from inside the
  // first; it is ignored.
  if (f_moteur.f_enCours) return;
  f_useCustomMRulesAdjustements = p_customMRulesAdjustements;
  // The pending edit of the controls.
  t_MRulesAjustementList& liste = f_moteur.f_MRulesAjustementList;
  const int32_t i = ListBoxMRulesAjustement->currentRow();
  t_MRulesAjustement a;
  std::string erreurs;
  if (liste.Count() == 0) {
    // With an empty list the controls alone can supply the one adjustment to run. If they are
    // incomplete the list stays empty and the engine is still called.
    if (AjustementDepuisControles(a, erreurs)) {
      auto nouveau = std::make_unique<t_MRulesAjustement>();
      nouveau->copyfrom(a);
      liste.ajouter(std::move(nouveau));
    }
  } else if (i >= 0 && i < liste.Count() && AjustementDepuisControles(a, erreurs)) {
    // Changes made in the controls but not yet saved are applied to the selected entry, so the run
    // uses what the user sees.
    liste.get_element(i)->copyfrom(a);
  }
  // Handed over after the pending edit and just before the run, so that the engine starts from the
  // window's current state.
  VersMoteur();
  f_moteur.f_nbBouclesMax = JvSpinEditLoops->value();
  f_moteur.GoUpdateSail(p_refreshInterface, p_customMRulesAdjustements);
  // A run without a positive result does not disable the button, so an earlier restore remains
  // available.
  if (f_moteur.f_resAjustement > 0) BitBtnRestore->setEnabled(true);
  RemplirListeAjustements();
}

void TFormTrianguCorrectionFromMRU::BitBtnGoClick() {
  BitBtnGo->setEnabled(false);
  // Enabled before the call, because GoUpdateSail returns only when the run is over and "Cancel"
  // has to work meanwhile.
  BitBtnCancel->setEnabled(true);
  BitBtnGo->setCursor(Qt::WaitCursor);
  GoUpdateSail(/*p_refreshInterface=*/true, /*p_customMRulesAdjustements=*/true);
  BitBtnGo->unsetCursor();
  BitBtnGo->setEnabled(true);
  BitBtnCancel->setEnabled(false);
}

void TFormTrianguCorrectionFromMRU::BitBtnCancelClick() {
  f_moteur.f_sortieBoucle = 1;
  // One request is enough; BitBtnGoClick enables the button again at the next run.
  BitBtnCancel->setEnabled(false);
}

void TFormTrianguCorrectionFromMRU::BitBtnRestoreClick() {
  BitBtnGo->setCursor(Qt::WaitCursor);
  // The restore works on the engine's pointers, so they are brought up to date first.
  VersMoteur();
  f_moteur.RestorePreviousParameters();
  BitBtnGo->unsetCursor();
  // Disabled until a later run gives a positive result again.
  BitBtnRestore->setEnabled(false);
  ShowStatus("");
}
