/*
 * Builds the modal calculator window in code, copies what the user types into the logic object and
 * shows the units, equivalences and matrices the logic gives back. Widgets are created and set
 * first and connected afterwards, so their starting values trigger no handler. From then on
 * signals carry data from widget to logic, and afficher carries it back with f_miseAJour raised so
 * that the edit handlers ignore the echo. Execute prepares the logic, refreshes the window, runs
 * it modally and returns the logic's own success flag. A getter registered at start-up lets other
 * windows reach a shared instance.
 */
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "platform/dialogs.h"

namespace {

// The function-local static is built on first use, so registration works whatever the order in
// which static objects are initialised. It is returned by reference because registering and
// looking up must act on the same object.
std::function<QWidget*()>& getterCalculateur() {
  static std::function<QWidget*()> g;
  return g;
}

// The widget has no parent yet: the layout it is added to hands it to the page, which then owns
// and deletes it. The object name lets the field be found with findChild.
QLineEdit* edition(const QString& p_nom, const std::string& p_texte) {
  auto* e = new QLineEdit(QString::fromStdString(p_texte));
  e->setObjectName(p_nom);
  return e;
}

QRadioButton* radio(const char* p_nom, const char* p_texte) {
  auto* r = new QRadioButton(p_texte);
  r->setObjectName(p_nom);
  return r;
}

QPlainTextEdit* memo(const char* p_nom) {
  auto* m = new QPlainTextEdit;
  m->setObjectName(p_nom);
  m->setReadOnly(true);
  // A fixed-pitch font keeps columns padded with spaces aligned from one matrix row to the next.
  m->setFont(QFont("Monospace"));
  return m;
}

}  // namespace

// Replaces the getter registered before. Passing an empty function unregisters it, since
// CalculateurRaideurEnregistre tests the function before calling it.
void BrancherGetterFormClothStiffnessMatrixCalculator(std::function<QWidget*()> p_getter) {
  getterCalculateur() = std::move(p_getter);
}

// Gives null when no getter is registered, when the getter returns null, or when the widget is of
// another class, which the dynamic_cast detects. The getter runs at each call and its answer is
// not kept here.
TFormClothStiffnessMatrixCalculator* CalculateurRaideurEnregistre() {
  return getterCalculateur() ? dynamic_cast<TFormClothStiffnessMatrixCalculator*>(getterCalculateur()()) : nullptr;
}

TFormClothStiffnessMatrixCalculator::TFormClothStiffnessMatrixCalculator(QWidget* p_parent) : QDialog(p_parent) {
  setObjectName("FormClothStiffnessMatrixCalculator");
  setWindowTitle("Cloth stiffness matrix calculator");
  setModal(true);
  // This order matters: brancher connects widgets that construire creates, and the choices set in
  // construire must not reach the handlers. The final afficher fills the labels and hides the
  // surplus rows, which construire leaves undone.
  construire();
  brancher();
  f_logique.f_SortieOk = false;
  f_logique.f_resultsOk = false;
  afficher();
}

// Creates the widgets and gives them their starting text and state from the logic's inputs.
// afficher later rewrites only the sample sizes and the auxiliary forces and elongations, so the
// other inputs are loaded from the logic here alone.
void TFormClothStiffnessMatrixCalculator::construire() {
  const t_saisiesRaideur& s = f_logique.f_saisies;
  auto* principal = new QVBoxLayout(this);
  PageControlCalculationType = new QTabWidget;
  PageControlCalculationType->setObjectName("PageControlCalculationType");

  // Tensile tests.
  auto* pageEssais = new QWidget;
  pageEssais->setObjectName("TabSheetCalculationModeFromTest");
  auto* le = new QVBoxLayout(pageEssais);
  auto* unites = new QHBoxLayout;
  // The doubled ampersand shows as a single one; alone it would mark a keyboard shortcut.
  TBXRadioButtonUnitM = radio("TBXRadioButtonUnitM", "m && N");
  TBXRadioButtonUnitInch = radio("TBXRadioButtonUnitInch", "inch && Lbs");
  // Within the group, checking one button unchecks the other. This is why brancher listens to a
  // single button of a pair: its toggled signal reports both choices.
  auto* gUnites = new QButtonGroup(this);
  gUnites->addButton(TBXRadioButtonUnitM);
  gUnites->addButton(TBXRadioButtonUnitInch);
  unites->addWidget(TBXRadioButtonUnitM);
  unites->addWidget(TBXRadioButtonUnitInch);
  CheckBoxUseQuelvoSolver = new QCheckBox("Quelvo solver");
  CheckBoxUseQuelvoSolver->setObjectName("CheckBoxUseQuelvoSolver");
  unites->addWidget(CheckBoxUseQuelvoSolver);
  unites->addStretch(1);
  le->addLayout(unites);
  auto* echantillon = new QGridLayout;
  EditSampleWidth = edition("EditSampleWidth", s.largeur);
  EditSampleLength = edition("EditSampleLength", s.longueur);
  // These labels stay empty until afficherLibelles writes the unit and the equivalence in them.
  LabelUnitWidth = new QLabel;
  LabelUnitLength = new QLabel;
  LabelEqWidth = new QLabel;
  LabelEqLength = new QLabel;
  echantillon->addWidget(new QLabel("Sample width"), 0, 0);
  echantillon->addWidget(EditSampleWidth, 0, 1);
  echantillon->addWidget(LabelUnitWidth, 0, 2);
  echantillon->addWidget(LabelEqWidth, 0, 3);
  echantillon->addWidget(new QLabel("Sample length"), 1, 0);
  echantillon->addWidget(EditSampleLength, 1, 1);
  echantillon->addWidget(LabelUnitLength, 1, 2);
  echantillon->addWidget(LabelEqLength, 1, 3);
  le->addLayout(echantillon);

  PageControlCalculationSubMethod = new QTabWidget;
  PageControlCalculationSubMethod->setObjectName("PageControlCalculationSubMethod");
  auto* principale = new QWidget;
  principale->setObjectName("TabSheetCalculationMethod2");
  auto* g2 = new QGridLayout(principale);
  // The tests on the left, one row each under the headings of their three columns; the
  // yarns on the right, alike.
  g2->addWidget(new QLabel("Use this method for more accurate results or for complex or asymetrical cloth... "), 0, 0, 1, 7);
  ComboBoxM2TensileTestsNumber = new QComboBox;
  ComboBoxM2TensileTestsNumber->setObjectName("ComboBoxM2TensileTestsNumber");
  // The largest choice must not exceed the five rows created below. setCurrentText picks the
  // matching item and leaves the selection as it is when the text is not in the list.
  ComboBoxM2TensileTestsNumber->addItems({"3", "4", "5"});
  ComboBoxM2TensileTestsNumber->setCurrentText(QString::fromStdString(s.nbEssais));
  auto* nbEssais = new QHBoxLayout;
  nbEssais->addWidget(new QLabel("Number of tensile tests"));
  nbEssais->addWidget(ComboBoxM2TensileTestsNumber);
  nbEssais->addStretch(1);
  g2->addLayout(nbEssais, 1, 0, 1, 3);
  LabelM2ForceHeading = new QLabel;
  LabelM2ForceHeading->setObjectName("LabelM2ForceHeading");
  LabelM2ElongHeading = new QLabel;
  LabelM2ElongHeading->setObjectName("LabelM2ElongHeading");
  auto* titreDirection = new QLabel("Test direction (°)");
  titreDirection->setObjectName("LabelM2DirectionHeading");
  g2->addWidget(LabelM2ForceHeading, 2, 0);
  g2->addWidget(LabelM2ElongHeading, 2, 1);
  g2->addWidget(titreDirection, 2, 2);
  // All five rows are created whatever the number of tests; appliquerLignesVisibles hides those
  // beyond it. Test i sits on grid row 3 + i, so the last one is on row 7.
  for (int i = 0; i < 5; ++i) {
    EditM2AppliedForce[size_t(i)] = edition(QString("EditM2AppliedForce%1").arg(i), s.m2Forces[size_t(i)]);
    EditM2Elongation[size_t(i)] = edition(QString("EditM2Elongation%1").arg(i), s.m2Allongements[size_t(i)]);
    EditM2TestDirection[size_t(i)] = edition(QString("EditM2TestDirection%1").arg(i), s.m2Directions[size_t(i)]);
    g2->addWidget(EditM2AppliedForce[size_t(i)], 3 + i, 0);
    g2->addWidget(EditM2Elongation[size_t(i)], 3 + i, 1);
    g2->addWidget(EditM2TestDirection[size_t(i)], 3 + i, 2);
  }
  EditM2PoissonRatio = edition("EditM2PoissonRatio", s.m2Poisson);
  g2->addWidget(new QLabel("Poisson's ratio (isotropic part)"), 9, 0, 1, 2);
  g2->addWidget(EditM2PoissonRatio, 9, 2);
  // Column 3 holds no widget: its minimum width separates the tests from the yarns.
  g2->setColumnMinimumWidth(3, 24);
  ComboBoxM2YarnDirectionsNumber = new QComboBox;
  ComboBoxM2YarnDirectionsNumber->setObjectName("ComboBoxM2YarnDirectionsNumber");
  ComboBoxM2YarnDirectionsNumber->addItems({"1", "2", "3", "4", "5", "6", "7", "8"});
  ComboBoxM2YarnDirectionsNumber->setCurrentText(QString::fromStdString(s.nbFils));
  auto* nbFils = new QHBoxLayout;
  nbFils->addWidget(new QLabel("Number of yarn directions"));
  nbFils->addWidget(ComboBoxM2YarnDirectionsNumber);
  nbFils->addStretch(1);
  g2->addLayout(nbFils, 1, 4, 1, 2);
  auto* titreFil = new QLabel("Yarn direction (°)");
  titreFil->setObjectName("LabelM2YarnDirHeading");
  auto* titreRaideur = new QLabel("Stiffness (relative)");
  titreRaideur->setObjectName("LabelM2YarnDensityHeading");
  g2->addWidget(titreFil, 2, 4);
  g2->addWidget(titreRaideur, 2, 5);
  // Eight rows again, whatever the number chosen, on the same grid rows as the tests. The combo
  // box above must offer no more than eight.
  for (int j = 0; j < 8; ++j) {
    EditM2YarnDir[size_t(j)] = edition(QString("EditM2YarnDir%1").arg(j), s.filsDirections[size_t(j)]);
    EditM2YarnDensity[size_t(j)] = edition(QString("EditM2YarnDensity%1").arg(j), s.filsDensites[size_t(j)]);
    g2->addWidget(EditM2YarnDir[size_t(j)], 3 + j, 4);
    g2->addWidget(EditM2YarnDensity[size_t(j)], 3 + j, 5);
  }
  // The last yarn is on row 3 + 7 = 10, so the empty row 11 takes the spare height and keeps the
  // fields together at the top.
  g2->setRowStretch(11, 1);

  auto* auxiliaire = new QWidget;
  auxiliaire->setObjectName("TabSheetCalculationMethod1");
  auto* g1 = new QGridLayout(auxiliaire);
  // One column per test direction: its heading, its angle, then the force and the
  // elongation, each with its unit beside it and its equivalence below it.
  g1->addWidget(new QLabel("Use this method for simple symmetrical cloth"), 0, 0, 1, 7);
  auto* titreChaine = new QLabel("Warp / Chaîne");
  titreChaine->setObjectName("LabelWarp");
  auto* titreTrame = new QLabel("Fill / Trame");
  titreTrame->setObjectName("LabelFill");
  g1->addWidget(titreChaine, 1, 1, 1, 2);
  g1->addWidget(titreTrame, 1, 5, 1, 2);
  g1->addWidget(new QLabel("Applied force"), 3, 0);
  g1->addWidget(new QLabel("Elongation"), 5, 0);
  // These texts serve both as column headings and as endings of the object names, for example
  // EditM1AppliedForce45. Their order must stay that of m1Forces and m1Allongements, which share
  // the index k.
  const char* angles[3] = {"0", "45", "90"};
  for (int k = 0; k < 3; ++k) {
    EditM1AppliedForce[size_t(k)] = edition(QString("EditM1AppliedForce%1").arg(angles[k]), s.m1Forces[size_t(k)]);
    EditM1Elongation[size_t(k)] = edition(QString("EditM1Elongation%1").arg(angles[k]), s.m1Allongements[size_t(k)]);
    LabelUnitM1Force[size_t(k)] = new QLabel;
    LabelUnitM1Elong[size_t(k)] = new QLabel;
    LabelEqM1Force[size_t(k)] = new QLabel;
    LabelEqM1Elong[size_t(k)] = new QLabel;
    // A direction takes two columns, the field and its unit: k = 0, 1, 2 gives columns 1, 3, 5.
    // The warp heading above therefore starts in column 1 and the fill heading in column 5.
    const int c = 1 + 2 * k;
    g1->addWidget(new QLabel(QString("%1°").arg(angles[k])), 2, c, 1, 2);
    g1->addWidget(EditM1AppliedForce[size_t(k)], 3, c);
    g1->addWidget(LabelUnitM1Force[size_t(k)], 3, c + 1);
    g1->addWidget(LabelEqM1Force[size_t(k)], 4, c, 1, 2);
    g1->addWidget(EditM1Elongation[size_t(k)], 5, c);
    g1->addWidget(LabelUnitM1Elong[size_t(k)], 5, c + 1);
    g1->addWidget(LabelEqM1Elong[size_t(k)], 6, c, 1, 2);
  }
  g1->addWidget(new QLabel("(Note: 1% of 16 inches = 4.064 mm)"), 7, 0, 1, 7);
  RadioButtonWarpFill = radio("RadioButtonWarpFill", "Fibers only in warp (0°) and fill (90°) directions");
  RadioButtonWarpFillBias = radio("RadioButtonWarpFillBias", "Fibers in warp (0°), fill (90°) and bias (+/-45°) directions");
  auto* gFibres = new QButtonGroup(this);
  gFibres->addButton(RadioButtonWarpFill);
  gFibres->addButton(RadioButtonWarpFillBias);
  g1->addWidget(RadioButtonWarpFill, 8, 0, 1, 7);
  g1->addWidget(RadioButtonWarpFillBias, 9, 0, 1, 7);
  g1->setRowStretch(10, 1);
  // The order of the tabs carries meaning: index 0 is the main method, both where the starting tab
  // is chosen below and in the currentChanged handler of brancher.
  PageControlCalculationSubMethod->addTab(principale, "Main calculation method");
  PageControlCalculationSubMethod->addTab(auxiliaire, "Auxiliary calculation method");
  le->addWidget(PageControlCalculationSubMethod);

  // Isotropic material.
  auto* pageIso = new QWidget;
  pageIso->setObjectName("TabSheetCalculationModeIsotropic");
  auto* gi = new QGridLayout(pageIso);
  EditMode2Thickness = edition("EditMode2Thickness", s.epaisseur);
  RadioButtonThicknessUnitmm = radio("RadioButtonThicknessUnitmm", "mm");
  RadioButtonThicknessUnitmil = radio("RadioButtonThicknessUnitmil", "mil");
  auto* gEp = new QButtonGroup(this);
  gEp->addButton(RadioButtonThicknessUnitmm);
  gEp->addButton(RadioButtonThicknessUnitmil);
  LabelThicknessConversion = new QLabel("( = 0.00 mil )");
  LabelThicknessConversion->setObjectName("LabelThicknessConversion");
  EditMode2YoungModulus = edition("EditMode2YoungModulus", s.young);
  EditMode2PoissonRatio = edition("EditMode2PoissonRatio", s.poissonIsotrope);
  gi->addWidget(new QLabel("Thickness"), 0, 0);
  gi->addWidget(EditMode2Thickness, 0, 1);
  gi->addWidget(RadioButtonThicknessUnitmm, 0, 2);
  gi->addWidget(RadioButtonThicknessUnitmil, 0, 3);
  gi->addWidget(LabelThicknessConversion, 0, 4);
  gi->addWidget(new QLabel("Young modulus"), 1, 0);
  gi->addWidget(EditMode2YoungModulus, 1, 1);
  gi->addWidget(new QLabel("MPa, N/mm²"), 1, 2);
  gi->addWidget(new QLabel("Poisson's ratio"), 2, 0);
  gi->addWidget(EditMode2PoissonRatio, 2, 1);
  gi->setRowStretch(3, 1);

  // Here index 1 stands for the isotropic material; the starting tab and the handler in brancher
  // both rely on it.
  PageControlCalculationType->addTab(pageEssais, "Tensile test calculation");
  PageControlCalculationType->addTab(pageIso, "Isotropic material");
  principal->addWidget(PageControlCalculationType);

  // Plies, combination and matrices.
  auto* plis = new QHBoxLayout;
  EditNumberOfPlies = edition("EditNumberOfPlies", s.nbPlis);
  plis->addWidget(new QLabel("Number of plies (NB)"));
  plis->addWidget(EditNumberOfPlies);
  RadioButtonFinalIsCalculated = radio("RadioButtonFinalIsCalculated", "Final stiffness matrix = Calculated matrix x NB");
  RadioButtonFinalIsSum =
      radio("RadioButtonFinalIsSum", "Final stiffness matrix = Calculated matrix x NB + Initial matrix");
  auto* gFinal = new QButtonGroup(this);
  gFinal->addButton(RadioButtonFinalIsCalculated);
  gFinal->addButton(RadioButtonFinalIsSum);
  plis->addWidget(RadioButtonFinalIsCalculated);
  plis->addWidget(RadioButtonFinalIsSum);
  principal->addLayout(plis);
  ButtonCalculate = new QPushButton("Calculate stiffness matrix");
  ButtonCalculate->setObjectName("ButtonCalculate");
  principal->addWidget(ButtonCalculate);
  auto* memos = new QGridLayout;
  MemoStiffnessMatrixIni = memo("MemoStiffnessMatrixIni");
  MemoStiffnessMatrixCalc = memo("MemoStiffnessMatrixCalc");
  MemoStiffnessMatrixFinal = memo("MemoStiffnessMatrixFinal");
  memos->addWidget(new QLabel("Initial stiffness matrix (N/m)"), 0, 0);
  memos->addWidget(new QLabel("Calculated stiffness matrix (N/m)"), 0, 1);
  memos->addWidget(new QLabel("Final stiffness matrix (N/m)"), 0, 2);
  memos->addWidget(MemoStiffnessMatrixIni, 1, 0);
  memos->addWidget(MemoStiffnessMatrixCalc, 1, 1);
  memos->addWidget(MemoStiffnessMatrixFinal, 1, 2);
  principal->addLayout(memos);
  auto* barre = new QHBoxLayout;
  TBXItemCancel = new QPushButton("Cancel");
  TBXItemCancel->setObjectName("TBXItemCancel");
  TBXItemOk = new QPushButton("Ok");
  TBXItemOk->setObjectName("TBXItemOk");
  barre->addStretch(1);
  barre->addWidget(TBXItemCancel);
  barre->addWidget(TBXItemOk);
  principal->addLayout(barre);

  // Choices at start.
  TBXRadioButtonUnitInch->setChecked(s.unitesPouces);
  TBXRadioButtonUnitM->setChecked(!s.unitesPouces);
  RadioButtonWarpFill->setChecked(!s.chaineTrameBiais);
  RadioButtonWarpFillBias->setChecked(s.chaineTrameBiais);
  RadioButtonFinalIsCalculated->setChecked(!s.finalSomme);
  RadioButtonFinalIsSum->setChecked(s.finalSomme);
  RadioButtonThicknessUnitmm->setChecked(!s.epaisseurMil);
  RadioButtonThicknessUnitmil->setChecked(s.epaisseurMil);
  CheckBoxUseQuelvoSolver->setChecked(s.quelvo);
  PageControlCalculationType->setCurrentIndex(s.isotrope ? 1 : 0);
  PageControlCalculationSubMethod->setCurrentIndex(s.methodePrincipale ? 0 : 1);
  // Only these two fields send their events through eventFilter, which loads example values on a
  // special click.
  EditSampleWidth->installEventFilter(this);
  EditM1AppliedForce[0]->installEventFilter(this);
}

// Connects the widgets to the logic. The handlers keep pointers to strings inside f_logique, which
// stay valid because f_logique is a member of the dialog and f_saisies is part of it.
void TFormClothStiffnessMatrixCalculator::brancher() {
  t_saisiesRaideur& s = f_logique.f_saisies;
  // An edit writes its text into the logic; the watched ones clear the result.
  auto lier = [this](QLineEdit* e, std::string* champ, bool surveille, std::function<void()> apres = {}) {
    connect(e, &QLineEdit::textChanged, this, [this, champ, surveille, apres](const QString& t) {
      // Without this test the setText calls of afficher would come back as user edits and clear
      // the result.
      if (f_miseAJour) return;
      *champ = t.toStdString();
      // The new text is stored first, because Invalider and the follow-up must work from the
      // current inputs.
      if (surveille) f_logique.Invalider();
      if (apres) apres();
    });
  };
  auto libelles = [this] { afficherLibelles(); };
  // The ply count and the choice of the sum refresh the final matrix at once, without a new press
  // on the calculate button.
  auto final = [this] {
    f_logique.CalculerMatriceFinale();
    afficherMemos();
  };
  lier(EditSampleWidth, &s.largeur, true, libelles);
  lier(EditSampleLength, &s.longueur, true, libelles);
  for (size_t k = 0; k < 3; ++k) {
    lier(EditM1AppliedForce[k], &s.m1Forces[k], true, libelles);
    lier(EditM1Elongation[k], &s.m1Allongements[k], true, libelles);
  }
  for (size_t i = 0; i < 5; ++i) {
    // The main method's fields are stored only: editing one leaves the present result in place
    // until the next calculation.
    lier(EditM2AppliedForce[i], &s.m2Forces[i], false);
    lier(EditM2Elongation[i], &s.m2Allongements[i], false);
    lier(EditM2TestDirection[i], &s.m2Directions[i], false);
  }
  lier(EditM2PoissonRatio, &s.m2Poisson, false);
  for (size_t j = 0; j < 8; ++j) {
    lier(EditM2YarnDir[j], &s.filsDirections[j], false);
    lier(EditM2YarnDensity[j], &s.filsDensites[j], false);
  }
  lier(EditMode2Thickness, &s.epaisseur, true, libelles);
  lier(EditMode2YoungModulus, &s.young, true);
  lier(EditMode2PoissonRatio, &s.poissonIsotrope, true);
  // Not a watched field: the calculated matrix is kept, and only the final one is worked out again
  // at each change of the text.
  lier(EditNumberOfPlies, &s.nbPlis, false, final);

  // Choosing metres arrives here too, as toggled with false. The numbers typed are not converted:
  // the same text is now read in the other unit, so the result is cleared and the labels are
  // rewritten.
  connect(TBXRadioButtonUnitInch, &QRadioButton::toggled, this, [this](bool b) {
    if (f_miseAJour) return;
    f_logique.f_saisies.unitesPouces = b;
    f_logique.Invalider();
    afficherLibelles();
  });
  // As for the sample units, the thickness keeps its text and only its unit changes.
  connect(RadioButtonThicknessUnitmil, &QRadioButton::toggled, this, [this](bool b) {
    if (f_miseAJour) return;
    f_logique.f_saisies.epaisseurMil = b;
    f_logique.Invalider();
    afficherLibelles();
  });
  // afficher leaves this button and the controls connected below it alone, so their handlers need
  // no f_miseAJour test.
  connect(RadioButtonWarpFillBias, &QRadioButton::toggled, this,
          [this](bool b) { f_logique.f_saisies.chaineTrameBiais = b; });
  connect(RadioButtonFinalIsSum, &QRadioButton::toggled, this, [this, final](bool b) {
    f_logique.f_saisies.finalSomme = b;
    final();
  });
  connect(CheckBoxUseQuelvoSolver, &QCheckBox::toggled, this, [this](bool b) { f_logique.f_saisies.quelvo = b; });
  connect(PageControlCalculationType, &QTabWidget::currentChanged, this,
          [this](int i) { f_logique.f_saisies.isotrope = i == 1; });
  connect(PageControlCalculationSubMethod, &QTabWidget::currentChanged, this,
          [this](int i) { f_logique.f_saisies.methodePrincipale = i == 0; });
  // The text is stored before the rows are adjusted, because appliquerLignesVisibles asks the
  // logic for the count.
  connect(ComboBoxM2TensileTestsNumber, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    f_logique.f_saisies.nbEssais = t.toStdString();
    appliquerLignesVisibles();
  });
  connect(ComboBoxM2YarnDirectionsNumber, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    f_logique.f_saisies.nbFils = t.toStdString();
    appliquerLignesVisibles();
  });
  connect(ButtonCalculate, &QPushButton::clicked, this, [this] {
    // An exception must not escape from a slot into Qt's event loop, so its message is shown
    // instead. The memos are refreshed after a failure as well, so they always reflect what the
    // logic holds.
    try {
      f_logique.ButtonCalculateClick();
    } catch (const std::exception& e) {
      ShowMessage(e.what());
    }
    afficherMemos();
  });
  connect(TBXItemOk, &QPushButton::clicked, this, [this] {
    // When OkClick returns false the window stays open.
    if (f_logique.OkClick()) accept();
  });
  connect(TBXItemCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The caller sets f_IniMatrix beforehand and reads the results afterwards through Logique().
// Preparation comes before afficher so that the memos open on the reset state. The code returned
// by exec is ignored: f_SortieOk alone tells whether the run counts.
bool TFormClothStiffnessMatrixCalculator::Execute() {
  f_logique.PreparerExecution();
  afficher();
  exec();
  return f_logique.f_SortieOk;
}

// Brings the window up to date after the logic's inputs were changed by code, as for the examples
// or at the start of a run.
void TFormClothStiffnessMatrixCalculator::afficher() {
  const t_saisiesRaideur& s = f_logique.f_saisies;
  f_miseAJour = true;
  auto texte = [](QLineEdit* e, const std::string& t) {
    // setText moves the cursor to the end and drops the undo history, so a field that already
    // shows the right text is left alone.
    if (e->text().toStdString() != t) e->setText(QString::fromStdString(t));
  };
  texte(EditSampleWidth, s.largeur);
  texte(EditSampleLength, s.longueur);
  for (size_t k = 0; k < 3; ++k) {
    texte(EditM1AppliedForce[k], s.m1Forces[k]);
    texte(EditM1Elongation[k], s.m1Allongements[k]);
  }
  // Can be lowered here, since the labels, memos and row visibility updated next feed no handler
  // that writes to the logic.
  f_miseAJour = false;
  afficherLibelles();
  appliquerLignesVisibles();
  afficherMemos();
}

// Rewrites the units and the equivalences together, since a change of unit alters both while the
// typed texts stay the same.
void TFormClothStiffnessMatrixCalculator::afficherLibelles() {
  const t_clothStiffnessLogic& L = f_logique;
  const QString lg = QString::fromStdString(L.UniteLongueur());
  const QString fo = QString::fromStdString(L.UniteForce());
  LabelUnitWidth->setText(lg);
  LabelUnitLength->setText(lg);
  LabelEqWidth->setText(QString::fromStdString(L.EquivalenceLongueurEchantillon(L.f_saisies.largeur)));
  LabelEqLength->setText(QString::fromStdString(L.EquivalenceLongueurEchantillon(L.f_saisies.longueur)));
  for (size_t k = 0; k < 3; ++k) {
    LabelUnitM1Force[k]->setText(fo);
    LabelUnitM1Elong[k]->setText(lg);
    LabelEqM1Force[k]->setText(QString::fromStdString(L.EquivalenceForce(L.f_saisies.m1Forces[k])));
    LabelEqM1Elong[k]->setText(QString::fromStdString(L.EquivalenceAllongement(L.f_saisies.m1Allongements[k])));
  }
  LabelM2ForceHeading->setText("Applied force " + fo);
  LabelM2ElongHeading->setText("Elongation " + lg);
  LabelThicknessConversion->setText(QString::fromStdString(L.EquivalenceEpaisseur()));
}

// Shows the three matrices as the logic holds them, without calculating; a handler that changes
// one must call this afterwards.
void TFormClothStiffnessMatrixCalculator::afficherMemos() {
  MemoStiffnessMatrixIni->setPlainText(QString::fromStdString(f_logique.TexteMemo(f_logique.f_IniMatrix)));
  MemoStiffnessMatrixCalc->setPlainText(QString::fromStdString(f_logique.TexteMemo(f_logique.f_CalcMatrix)));
  MemoStiffnessMatrixFinal->setPlainText(QString::fromStdString(f_logique.TexteMemo(f_logique.f_Matrix)));
}

// Rows are hidden, not emptied, so their text and the logic's fields survive a smaller count and
// reappear with a larger one. With 3 tests, rows 0 to 2 show and rows 3 and 4 are hidden.
void TFormClothStiffnessMatrixCalculator::appliquerLignesVisibles() {
  const int n = f_logique.NbEssais();
  for (int i = 0; i < 5; ++i) {
    EditM2AppliedForce[size_t(i)]->setVisible(i < n);
    EditM2Elongation[size_t(i)]->setVisible(i < n);
    EditM2TestDirection[size_t(i)]->setVisible(i < n);
  }
  const int m = f_logique.NbFils();
  for (int j = 0; j < 8; ++j) {
    EditM2YarnDir[size_t(j)]->setVisible(j < m);
    EditM2YarnDensity[size_t(j)]->setVisible(j < m);
  }
}

// Ctrl+Shift+click on the sample width or on the 0° force loads example values. The press then
// goes on to the base class, so it is not swallowed here.
bool TFormClothStiffnessMatrixCalculator::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress) {
    // The cast is valid only because the event type was tested just before.
    const auto* m = static_cast<QMouseEvent*>(e);
    if ((m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
      if (o == EditSampleWidth) f_logique.ExempleEchantillon();
      else if (o == EditM1AppliedForce[0]) f_logique.ExempleForces();
      else return QDialog::eventFilter(o, e);
      // Needed explicitly: afficher writes the example texts with f_miseAJour raised, so the edit
      // handlers that normally clear the result do nothing.
      f_logique.Invalider();
      afficher();
    }
  }
  return QDialog::eventFilter(o, e);
}
