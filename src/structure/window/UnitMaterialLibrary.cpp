/*
 * Presents the material library held by t_materialLibraryLogic: a table of records, fields for
 * editing one, and commands. Clicks and typed text go to the logic, which calls back f_OnChange to
 * have the whole view rebuilt from its state; f_miseAJour keeps that rebuilding from being taken
 * for user input. Table rows carry the address of their record, which turns a selection into
 * records. The logic reaches dialogs and the matrix calculator through callbacks set in brancher.
 * After construction FormCreate must run once to restore the placement and load the library; the
 * destructor saves the layout only if it did.
 */
#include "structure/window/UnitMaterialLibrary.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "foundation/ke_TOOLS.h"
#include "foundation/ke_toolsGen.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/exceptions.h"
#include "platform/window_placement.h"
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"

namespace {

// The destructor saves the placement under this name, and FormCreate reads it back from the
// confWindows member confFormMaterialLibrary.
constexpr const char* kNomFenetreBibliotheque = "confFormMaterialLibrary";
constexpr int kTailleEchantillon = 12;
// Least width ajusterColonne0 leaves to the first column when the others fill the table.
constexpr int kMinColonne0 = 60;

using M = t_material;

// Turns a record's colour code into a Qt colour, white when the code can't be read, so that a bad
// record never stops the table from being drawn.
QColor couleurDeCode(const std::string& p_code) {
  TColor c = 0xFFFFFF;
  try {
    c = StrHexToCouleur(p_code);
  } catch (const EConvertError&) {
    c = 0xFFFFFF;
  }
  // A TColor keeps red in its lowest byte and blue in the third, the reverse of the usual RGB
  // number: 0x336699 gives red 0x99 = 153, green 0x66 = 102, blue 0x33 = 51.
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// White, the record's colour from (2, 1) to the edges, a black outline.
QIcon echantillon(const std::string& p_code) {
  QPixmap p(kTailleEchantillon, kTailleEchantillon);
  p.fill(Qt::white);
  QPainter g(&p);
  // From (2, 1) the fill is 10 wide and 11 high, so it ends on pixel (11, 11), the last of the 12
  // x 12 image.
  g.fillRect(QRect(2, 1, kTailleEchantillon - 2, kTailleEchantillon - 1), couleurDeCode(p_code));
  g.setPen(Qt::black);
  // With a one-pixel pen drawRect covers one pixel more than the size given, so 9 x 10 outlines
  // exactly the 10 x 11 area just filled. The fill's own size would put the right and bottom lines
  // outside the image.
  g.drawRect(QRect(2, 1, kTailleEchantillon - 3, kTailleEchantillon - 2));
  return QIcon(p);
}

// A push button drawn as a hyperlink: it keeps the clicked signal, the enabled state and the
// keyboard access of a button.
QPushButton* lien(const QString& p_texte, const char* p_nom) {
  auto* b = new QPushButton(p_texte);
  b->setObjectName(p_nom);
  b->setFlat(true);
  b->setCursor(Qt::PointingHandCursor);
  b->setStyleSheet("QPushButton { color: #0645ad; text-decoration: underline; border: none; text-align: left; }");
  return b;
}

// "text|pattern" filters as Qt writes them: "text (pattern)" already holds the pattern.
QString filtreQt(const std::string& p_filtre) {
  QStringList morceaux = QString::fromStdString(p_filtre).split('|');
  QStringList sortie;
  // Pieces alternate between text and pattern, so only the even ones are kept: "A (*.a)|*.a|B
  // (*.b)|*.b" becomes "A (*.a);;B (*.b)". The bound i + 1 drops a last text that has no pattern.
  for (int i = 0; i + 1 < morceaux.size(); i += 2) sortie << morceaux[i];
  return sortie.join(";;");
}

// Built on first use and shared by reference, so that the registration and the lambda given to the
// logic see the same function.
std::function<QWidget*()>& getterFenetre() {
  static std::function<QWidget*()> g;
  return g;
}

}  // namespace

// Registers the window and, through it, the logic that other code obtains from
// SetMaterialLibraryGetter. An empty function withdraws both.
void BrancherGetterFormMaterialLibrary(std::function<QWidget*()> p_getter) {
  getterFenetre() = std::move(p_getter);
  if (!getterFenetre()) {
    SetMaterialLibraryGetter(nullptr);
    return;
  }
  // The lambda captures no window: it asks the getter at each call, so registering does not create
  // the window. The answer is null when the getter gives nothing or a widget of another class.
  SetMaterialLibraryGetter([]() -> t_materialLibraryLogic* {
    auto* f = dynamic_cast<TFormMaterialLibrary*>(getterFenetre() ? getterFenetre()() : nullptr);
    return f ? &f->Logique() : nullptr;
  });
}

// Qt::Window makes this a window of its own even when it has a parent. The controls must exist
// before brancher connects them. Nothing is loaded yet: FormCreate does that.
TFormMaterialLibrary::TFormMaterialLibrary(QWidget* p_parent) : QWidget(p_parent, Qt::Window) {
  setObjectName("FormMaterialLibrary");
  setWindowTitle("Material library");
  resize(kLargeurDefaut, kHauteurDefaut);
  construireControles();
  brancher();
}

TFormMaterialLibrary::~TFormMaterialLibrary() {
  // A window that never went through FormCreate still has its default size and columns; saving
  // these would overwrite the user's settings.
  if (!f_cree || !TrimoraSoftware) return;
  const QRect g = geometry();
  // geometry() leaves out the window frame, which matches the setGeometry call that restores it.
  // The top is passed before the left.
  TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetreBibliotheque, g.width(), g.height(), g.y(), g.x(),
                                               isVisible());
  t_configRecord_FormMaterialLibrary& c = TrimoraSoftware->Config().FormMaterialLibrary;
  // One address per column, in column order, the same order as the list in FormCreate. A new
  // column must be added to both, since the loops run to kMaterialLibraryColumnCount and would
  // otherwise read past the end.
  int32_t* tailles[] = {&c.ColSize_Fullname, &c.ColSize_Company,       &c.ColSize_Material, &c.ColSize_Category,
                        &c.ColSize_Width,    &c.ColSize_Color,         &c.ColSize_Desc,     &c.ColSize_SurfaceWeight,
                        &c.ColSize_Thickness, &c.ColSize_Stiffness,    &c.ColSize_Archive};
  for (int col = 0; col < kMaterialLibraryColumnCount; ++col) *tailles[col] = ListViewMaterials->columnWidth(col);
}

// Creates the widgets and menus and lays them out. Except for the menu actions, which brancher and
// OuvrirMenuFiltre add, no behaviour is attached here.
void TFormMaterialLibrary::construireControles() {
  auto* principal = new QVBoxLayout(this);
  auto edit = [](const char* p_nom) {
    auto* e = new QLineEdit;
    e->setObjectName(p_nom);
    return e;
  };

  // Source
  auto* source = new QWidget;
  source->setObjectName("TBXAlignmentPanelLibrarySource");
  auto* ls = new QHBoxLayout(source);
  ls->addWidget(new QLabel("Source"));
  ComboBoxLibrarySource = new QComboBox;
  ComboBoxLibrarySource->setObjectName("ComboBoxLibrarySource");
  // The position in this list is what SourceChange receives and what f_indexSource selects, so the
  // order must follow the logic's numbering.
  ComboBoxLibrarySource->addItems({"Trimora main material library", "Project material library", "Kwo online library"});
  ls->addWidget(ComboBoxLibrarySource);
  LabelFilenameProjectMaterialLibrary = new QLabel("--");
  LabelFilenameProjectMaterialLibrary->setObjectName("LabelFilenameProjectMaterialLibrary");
  ls->addWidget(LabelFilenameProjectMaterialLibrary, 1);
  ls->addWidget(new QLabel("(Admin)"));
  principal->addWidget(source);

  // Block 1: the text fields, the colour, "Modify", "Add" and "Archive".
  auto* bloc1 = new QWidget;
  bloc1->setObjectName("TBXAlignmentPanelMatProp1");
  auto* g1 = new QGridLayout(bloc1);
  JvEditName = edit("JvEditName");
  JvEditCompany = edit("JvEditCompany");
  JvEditMaterial = edit("JvEditMaterial");
  JvEditCategory = edit("JvEditCategory");
  JvEditWidth = edit("JvEditWidth");
  JvEditColor = edit("JvEditColor");
  JvEditDescription = edit("JvEditDescription");
  const std::pair<const char*, QLineEdit*> champs1[] = {
      {"Name", JvEditName},   {"Company", JvEditCompany}, {"Material", JvEditMaterial},
      {"Category", JvEditCategory}, {"Width", JvEditWidth}, {"Description", JvEditDescription}};
  // Runs across the whole block: a title goes on row 0 and its field on row 1 of the same column,
  // which is why it advances only with the field. The six text fields take columns 0 to 5 and the
  // colour column 6.
  int col = 0;
  for (const auto& [titre, e] : champs1) {
    g1->addWidget(new QLabel(titre), 0, col);
    g1->addWidget(e, 1, col++);
  }
  g1->addWidget(new QLabel("Color"), 0, col);
  auto* couleur = new QWidget;
  auto* lc = new QHBoxLayout(couleur);
  lc->setContentsMargins(0, 0, 0, 0);
  lc->addWidget(JvEditColor);
  ShapeColor = new QPushButton;
  ShapeColor->setObjectName("ShapeColor");
  ShapeColor->setFixedSize(20, 20);
  // With this policy Qt emits customContextMenuRequested on a right-click, which brancher uses to
  // open the colour menu.
  ShapeColor->setContextMenuPolicy(Qt::CustomContextMenu);
  lc->addWidget(ShapeColor);
  ShapeNoColor = new QLabel("∅");
  ShapeNoColor->setObjectName("ShapeNoColor");
  ShapeNoColor->setContextMenuPolicy(Qt::CustomContextMenu);
  // A label has no clicked signal; eventFilter turns a left press on it into the colour command.
  ShapeNoColor->installEventFilter(this);
  lc->addWidget(ShapeNoColor);
  g1->addWidget(couleur, 1, col++);
  ButtonModify = new QPushButton("Modify");
  ButtonModify->setObjectName("ButtonModify");
  ButtonModify->setToolTip("Modify the selected material reference (only one material ref. has to be selected)");
  ButtonAdd = new QPushButton("Add");
  ButtonAdd->setObjectName("ButtonAdd");
  CheckBoxArchive = new QCheckBox("Archive");
  CheckBoxArchive->setObjectName("CheckBoxArchive");
  g1->addWidget(ButtonModify, 1, col++);
  g1->addWidget(ButtonAdd, 1, col++);
  g1->addWidget(CheckBoxArchive, 1, col++);
  principal->addWidget(bloc1);

  // Block 2: surface weight, thickness and the stiffness matrix.
  auto* bloc2 = new QWidget;
  bloc2->setObjectName("TBXAlignmentPanelMatProp2");
  auto* g2 = new QGridLayout(bloc2);
  JvEditSurfaceWeight = edit("JvEditSurfaceWeight");
  JvEditThickness = edit("JvEditThickness");
  JvEditThickness->setToolTip("Note: 1 mil = 0.0254 mm");
  // Every field under its own label: the matrix title above the nine terms, each term
  // named over its field.
  g2->addWidget(new QLabel("Surface weight (g/m²)"), 1, 0);
  g2->addWidget(JvEditSurfaceWeight, 2, 0);
  auto* lEp = new QLabel("Thickness (mm)");
  lEp->setToolTip("Note: 1 mil = 0.0254 mm");
  g2->addWidget(lEp, 1, 1);
  g2->addWidget(JvEditThickness, 2, 1);
  auto* titreMatrice = new QLabel("Stiffness matrix (N/m)");
  titreMatrice->setObjectName("LabelStiffnessMatrix");
  g2->addWidget(titreMatrice, 0, 2, 1, 9);
  // The terms run down the columns of the matrix: index 1 is SM21 and index 3 is SM12. The lists
  // in brancher and afficherEdits use the same indices and must change with this one.
  const char* nomsSM[9] = {"JvEditSM11", "JvEditSM21", "JvEditSM31", "JvEditSM12", "JvEditSM22",
                           "JvEditSM32", "JvEditSM13", "JvEditSM23", "JvEditSM33"};
  for (int k = 0; k < 9; ++k) {
    JvEditSM[size_t(k)] = edit(nomsSM[k]);
    // The labels are cut from the object names: "JvEditSM11" from position 7 gives the caption
    // "M11", and from position 6 gives "SM11", hence the name "LabelSM11".
    auto* terme = new QLabel(QString::fromLatin1(nomsSM[k] + 7));
    terme->setObjectName(QStringLiteral("Label%1").arg(QString::fromLatin1(nomsSM[k] + 6)));
    terme->setBuddy(JvEditSM[size_t(k)]);
    // Terms fill columns 2 to 10, the nine columns spanned by the title; the calculator link
    // follows in column 11.
    g2->addWidget(terme, 1, 2 + k);
    g2->addWidget(JvEditSM[size_t(k)], 2, 2 + k);
  }
  LinkMatrixCalculator = lien("Matrix calculator...", "LinkMatrixCalculator");
  g2->addWidget(LinkMatrixCalculator, 2, 11);
  principal->addWidget(bloc2);

  // Block 3: the main properties.
  TBXAlignmentPanelMatProp3ForQel = new QWidget;
  TBXAlignmentPanelMatProp3ForQel->setObjectName("TBXAlignmentPanelMatProp3ForQel");
  auto* g3 = new QGridLayout(TBXAlignmentPanelMatProp3ForQel);
  g3->addWidget(new QLabel("Main properties"), 0, 0);
  JvEditYoungGpa = edit("JvEditYoungGpa");
  JvEditPoisson = edit("JvEditPoisson");
  JvEditShearStiffness = edit("JvEditShearStiffness");
  JvEditStiffnessYarn1 = edit("JvEditStiffnessYarn1");
  JvEditDirYarn1 = edit("JvEditDirYarn1");
  JvEditDensityYarn1 = edit("JvEditDensityYarn1");
  JvEditStiffnessYarn2 = edit("JvEditStiffnessYarn2");
  JvEditDirYarn2 = edit("JvEditDirYarn2");
  JvEditDensityYarn2 = edit("JvEditDensityYarn2");
  const std::pair<const char*, QLineEdit*> champs3[] = {
      {"Young (Gpa)", JvEditYoungGpa}, {"Poisson", JvEditPoisson}, {"Shear stiffness", JvEditShearStiffness}};
  // Column 0 holds the block title, so the fields start at 1. The three properties take 1 to 3,
  // yarn 1 its caption in 4 and its fields in 5 to 7, yarn 2 its caption in 8 and its fields in 9
  // to 11.
  col = 1;
  for (const auto& [titre, e] : champs3) {
    g3->addWidget(new QLabel(titre), 0, col);
    g3->addWidget(e, 1, col++);
  }
  const std::pair<const char*, std::array<QLineEdit*, 3>> fils[] = {
      {"Yarn 1", {JvEditStiffnessYarn1, JvEditDirYarn1, JvEditDensityYarn1}},
      {"Yarn 2", {JvEditStiffnessYarn2, JvEditDirYarn2, JvEditDensityYarn2}}};
  const char* titresFil[3] = {"Stiffness (N)", "Dir. vs warp (°)", "Density (Nb/m)"};
  for (const auto& [fil, edits] : fils) {
    g3->addWidget(new QLabel(fil), 0, col++);
    for (int k = 0; k < 3; ++k) {
      g3->addWidget(new QLabel(titresFil[k]), 0, col);
      g3->addWidget(edits[size_t(k)], 1, col++);
    }
  }
  principal->addWidget(TBXAlignmentPanelMatProp3ForQel);

  // Table intro, table and footer.
  auto* intro = new QHBoxLayout;
  intro->addWidget(new QLabel("Select a material:"));
  intro->addWidget(new QLabel("Right-click on the column headers to filter the list"));
  LinkResetFilters = lien("Reset filters", "LinkResetFilters");
  intro->addWidget(LinkResetFilters);
  intro->addStretch(1);
  principal->addLayout(intro);

  ListViewMaterials = new QTreeWidget;
  ListViewMaterials->setObjectName("ListViewMaterials");
  ListViewMaterials->setColumnCount(kMaterialLibraryColumnCount);
  ListViewMaterials->setRootIsDecorated(false);
  // Several rows can be selected at once, since the context menu commands act on the whole
  // selection.
  ListViewMaterials->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListViewMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lets Qt measure one row instead of all of them, which matters with a long library.
  ListViewMaterials->setUniformRowHeights(true);
  // An item rule of a style sheet replaces the style's own drawing of the item, selection
  // included: without its own selected colours a selected row (a row just added, a row
  // clicked) is drawn in the selected text colour on no background, that is blank.
  ListViewMaterials->setStyleSheet(
      "QTreeView::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
      "QTreeView::item:selected { background-color: palette(highlight); color: palette(highlighted-text); }");
  ListViewMaterials->setContextMenuPolicy(Qt::CustomContextMenu);
  QHeaderView* h = ListViewMaterials->header();
  // The spare width goes to the first column, through ajusterColonne0, instead of the last one.
  h->setStretchLastSection(false);
  // sectionClicked, which brancher connects to the logic's ColumnClick, is emitted only by
  // clickable sections.
  h->setSectionsClickable(true);
  h->setContextMenuPolicy(Qt::CustomContextMenu);
  h->setMinimumSectionSize(20);
  for (int c = 0; c < kMaterialLibraryColumnCount; ++c) ListViewMaterials->setColumnWidth(c, kLargeursColonnes[size_t(c)]);
  principal->addWidget(ListViewMaterials, 1);

  auto* pied = new QHBoxLayout;
  LinkReloadLibrary = lien("Reload library file", "LinkReloadLibrary");
  LinkImportLibrary = lien("Import library file", "LinkImportLibrary");
  LinkFindLastSelected = lien(QString::fromStdString(f_logique.TexteLienDernierMateriau()), "LinkFindLastSelected");
  // Stays disabled until afficher learns from the logic that a last material is known.
  LinkFindLastSelected->setEnabled(false);
  ButtonOk = new QPushButton("Ok");
  ButtonOk->setObjectName("ButtonOk");
  pied->addWidget(LinkReloadLibrary);
  pied->addWidget(LinkImportLibrary);
  pied->addWidget(LinkFindLastSelected);
  pied->addStretch(1);
  pied->addWidget(ButtonOk);
  principal->addLayout(pied);

  TBXPopupMenuMaterialActions = new QMenu(this);
  TBXPopupMenuMaterialActions->setObjectName("TBXPopupMenuMaterialActions");
  PopupMenuColor = new QMenu(this);
  PopupMenuColor->setObjectName("PopupMenuColor");
  TBXPopupMenuFilter = new QMenu(this);
  TBXPopupMenuFilter->setObjectName("TBXPopupMenuFilter");
  // Lets the window itself hold the focus, so that Escape reaches keyPressEvent even when no field
  // is active.
  setFocusPolicy(Qt::StrongFocus);
}

// Runs a command of the logic and shows the message of a standard exception, which must not escape
// into Qt's event loop. The command has finished when this returns, so callers may capture their
// arguments by reference.
void TFormMaterialLibrary::executer(const std::function<void()>& p_commande) {
  try {
    p_commande();
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}

// Supplies the logic's callbacks, then connects the widgets. The callbacks capture this window,
// which is sound because the logic is a member of it and cannot outlive it.
void TFormMaterialLibrary::brancher() {
  t_materialLibraryLogic& L = f_logique;
  L.f_OnChange = [this] { afficher(); };
  L.f_OnFermer = [this] { close(); };
  L.f_choisirCouleur = [this](std::string& pv_hex) {
    // The dialog opens on the current colour. A cancelled choice comes back invalid, and the text
    // is then left unchanged; otherwise it becomes an upper-case code such as "#FF0000" for red.
    const QColor c = QColorDialog::getColor(couleurDeCode(pv_hex), this);
    if (!c.isValid()) return false;
    pv_hex = c.name().toUpper().toStdString();
    return true;
  };
  L.f_saisirTexte = [](const std::string& p_titre, const std::string& p_invite, std::string& pv_texte) {
    return SaisirTexte(p_titre, p_invite, pv_texte);
  };
  L.f_choisirFichierOuverture = [this](const std::string& p_titre, const std::string& p_filtre,
                                       const std::string& p_dossier, std::string& pv_fichier) {
    const QString f = QFileDialog::getOpenFileName(this, QString::fromStdString(p_titre),
                                                   QString::fromStdString(p_dossier), filtreQt(p_filtre));
    // An empty name means the user cancelled; the caller's file name is then not touched.
    if (f.isEmpty()) return false;
    pv_fichier = f.toStdString();
    return true;
  };

  L.f_OnMatrixCalculator = [this](const std::array<float, 9>& p_initiale, t_resultatMatriceRaideur& pv_resultat) {
    // The registered calculator comes first. Without one, the window creates its own at the first
    // request and keeps it for later ones; as a child dialog it is deleted with the window.
    TFormClothStiffnessMatrixCalculator* c = CalculateurRaideurEnregistre();
    if (!c) {
      if (!f_calculateurPropre) f_calculateurPropre = new TFormClothStiffnessMatrixCalculator(this);
      c = f_calculateurPropre;
    }
    // Must be set before Execute, which displays it as the initial matrix. The results are copied
    // only after a confirmed run, so cancelling leaves pv_resultat as it was.
    c->Logique().f_IniMatrix = p_initiale;
    if (!c->Execute()) return false;
    pv_resultat.matrice = c->Logique().f_Matrix;
    pv_resultat.youngGpa = c->Logique().f_YoungGpa;
    pv_resultat.poisson = c->Logique().f_Poisson;
    return true;
  };

  // Edits write straight into the logic's edit record.
  const std::pair<QLineEdit*, std::string M::*> liens[] = {
      {JvEditName, &M::f_FullName},           {JvEditCompany, &M::f_Company},
      {JvEditMaterial, &M::f_material},       {JvEditCategory, &M::f_category},
      {JvEditWidth, &M::f_width},             {JvEditColor, &M::f_color},
      {JvEditDescription, &M::f_description}, {JvEditSurfaceWeight, &M::f_surfaceWeightGrM2},
      {JvEditThickness, &M::f_thickness},     {JvEditSM[0], &M::f_SM11},
      {JvEditSM[1], &M::f_SM21},              {JvEditSM[2], &M::f_SM31},
      {JvEditSM[3], &M::f_SM12},              {JvEditSM[4], &M::f_SM22},
      {JvEditSM[5], &M::f_SM32},              {JvEditSM[6], &M::f_SM13},
      {JvEditSM[7], &M::f_SM23},              {JvEditSM[8], &M::f_SM33},
      {JvEditYoungGpa, &M::f_YoungGpa},       {JvEditPoisson, &M::f_Poisson},
      {JvEditShearStiffness, &M::f_ShearStiffness}, {JvEditStiffnessYarn1, &M::f_StiffnessYarn1},
      {JvEditDirYarn1, &M::f_DirYarn1},       {JvEditDensityYarn1, &M::f_DensityYarn1},
      {JvEditStiffnessYarn2, &M::f_StiffnessYarn2}, {JvEditDirYarn2, &M::f_DirYarn2},
      {JvEditDensityYarn2, &M::f_DensityYarn2}};
  // Each field is tied to one string of the edit record. afficherEdits holds the opposite list,
  // and the two must pair the same fields, or a box would show one property and write another.
  for (const auto& [e, champ] : liens) {
    // A plain copy is needed because, before C++20, a lambda cannot capture a structured binding.
    auto c = champ;
    connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
      // The member pointer is applied to f_edits at each signal, so it keeps working when the
      // logic replaces the whole record.
      if (!f_miseAJour) f_logique.f_edits.*c = t.toStdString();
    });
  }
  connect(CheckBoxArchive, &QCheckBox::toggled, this, [this](bool b) {
    // "1" or "": filled, not copied from a literal, where GCC 12 sees an overlapping copy.
    if (!f_miseAJour) f_logique.f_edits.f_Archive.assign(b ? 1 : 0, '1');
  });

  // activated is emitted only when the user picks an item, so the setCurrentIndex call in afficher
  // does not start another source change.
  connect(ComboBoxLibrarySource, &QComboBox::activated, this, [this](int i) { executer([&] { f_logique.SourceChange(i); }); });
  connect(ButtonModify, &QPushButton::clicked, this, [this] { executer([&] { f_logique.ModifyClick(); }); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { executer([&] { f_logique.AddClick(); }); });
  connect(ShapeColor, &QPushButton::clicked, this, [this] { executer([&] { f_logique.ColorClick(); }); });
  // The position of the request is relative to the widget clicked, so the handler is made for a
  // given widget and converts the point to screen coordinates with it.
  auto menuCouleur = [this](QWidget* w) {
    return [this, w](const QPoint& p) { PopupMenuColor->exec(w->mapToGlobal(p)); };
  };
  connect(ShapeColor, &QWidget::customContextMenuRequested, this, menuCouleur(ShapeColor));
  connect(ShapeNoColor, &QWidget::customContextMenuRequested, this, menuCouleur(ShapeNoColor));
  QAction* effacer = PopupMenuColor->addAction("Clear color");
  connect(effacer, &QAction::triggered, this, [this] { executer([&] { f_logique.ClearColorClick(); }); });
  connect(LinkMatrixCalculator, &QPushButton::clicked, this, [this] { executer([&] { f_logique.MatrixCalculatorClick(); }); });
  connect(LinkResetFilters, &QPushButton::clicked, this, [this] { executer([&] { f_logique.ResetFiltersClick(); }); });
  connect(LinkReloadLibrary, &QPushButton::clicked, this, [this] { executer([&] { f_logique.ReloadClick(); }); });
  connect(LinkImportLibrary, &QPushButton::clicked, this, [this] { executer([&] { f_logique.ImportClick(); }); });
  connect(LinkFindLastSelected, &QPushButton::clicked, this, [this] { executer([&] { f_logique.FindLastSelectedClick(); }); });
  connect(ButtonOk, &QPushButton::clicked, this, [this] { executer([&] { f_logique.OkClick(); }); });

  connect(ListViewMaterials, &QTreeWidget::itemSelectionChanged, this, [this] {
    // afficher clears the table and selects rows again one by one; without this test those steps
    // would overwrite the logic's selection with partial ones.
    if (f_miseAJour) return;
    // The records are recovered from the addresses afficher stored in the rows. These are not
    // checked, so after removing records the logic must have the table rebuilt before a row is
    // used again.
    std::vector<t_material*> records;
    for (QTreeWidgetItem* it : ListViewMaterials->selectedItems())
      records.push_back(reinterpret_cast<t_material*>(it->data(0, Qt::UserRole).value<quintptr>()));
    f_logique.SetSelection(records);
    // Only the fields are refreshed: rebuilding the table from its own selection signal would
    // delete the items being selected.
    afficherEdits();
  });
  connect(ListViewMaterials, &QTreeWidget::itemDoubleClicked, this,
          [this] { executer([&] { f_logique.DoubleClick(); }); });
  connect(ListViewMaterials->header(), &QHeaderView::sectionClicked, this,
          [this](int c) { executer([&] { f_logique.ColumnClick(c); }); });
  connect(ListViewMaterials->header(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    const int c = ListViewMaterials->header()->logicalIndexAt(p);
    // logicalIndexAt gives -1 beyond the last column, where there is nothing to filter.
    if (c >= 0) OuvrirMenuFiltre(c, ListViewMaterials->header()->mapToGlobal(p));
  });
  connect(ListViewMaterials, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // A tree view reports the position relative to its viewport, not to the widget with its
    // header; converting with the widget would shift the menu up by the header's height. No menu
    // opens on an empty selection, as its commands work on selected records.
    if (!f_logique.Selection().empty()) TBXPopupMenuMaterialActions->exec(ListViewMaterials->viewport()->mapToGlobal(p));
  });

  QAction* tout = TBXPopupMenuMaterialActions->addAction("Select all");
  connect(tout, &QAction::triggered, this, [this] { f_logique.SelectAll(); });
  QAction* retirer = TBXPopupMenuMaterialActions->addAction("Remove material(s) from library");
  connect(retirer, &QAction::triggered, this, [this] { executer([&] { f_logique.RemoveClick(); }); });
  // Archiving and restoring are the same command, told apart by the flag.
  QAction* archiver = TBXPopupMenuMaterialActions->addAction("Archive material(s)");
  connect(archiver, &QAction::triggered, this, [this] { executer([&] { f_logique.SetArchiveOfSelected(true); }); });
  QAction* restaurer = TBXPopupMenuMaterialActions->addAction("Restore material(s)");
  restaurer->setToolTip("Remove material(s) from archive");
  connect(restaurer, &QAction::triggered, this, [this] { executer([&] { f_logique.SetArchiveOfSelected(false); }); });
  QAction* societe = TBXPopupMenuMaterialActions->addAction("Change Company for selected material(s)");
  connect(societe, &QAction::triggered, this, [this] { executer([&] { f_logique.ChangeCompanyOfSelected(); }); });
}

// Replaces the calculator callback installed by brancher. The link is then shown or hidden again,
// as its visibility depends on the logic's answer.
void TFormMaterialLibrary::SetMatrixCalculator(decltype(t_materialLibraryLogic::f_OnMatrixCalculator) p_calculateur) {
  f_logique.f_OnMatrixCalculator = std::move(p_calculateur);
  LinkMatrixCalculator->setVisible(f_logique.MatrixCalculatorVisible());
}

void TFormMaterialLibrary::OuvrirMenuFiltre(int p_colonne, const QPoint& p_global) {
  // Deletes the actions of the previous opening together with their connections, so that old
  // filters don't pile up in the menu.
  TBXPopupMenuFilter->clear();
  for (const t_itemMenuFiltre& item : f_logique.ConstruireMenuFiltre(p_colonne)) {
    QAction* a = TBXPopupMenuFilter->addAction(QString::fromStdString(item.caption));
    // popup returns at once and the action fires later, when the list of items no longer exists.
    // The handler therefore captures copies of the tag and caption.
    const int32_t tag = item.tag;
    const std::string caption = item.caption;
    connect(a, &QAction::triggered, this,
            [this, tag, caption] { executer([&] { f_logique.ApplyFilterMenuItem(tag, caption); }); });
  }
  TBXPopupMenuFilter->popup(p_global);
}

// Second stage of construction: placement, column widths, then the logic's own start. It works
// without settings, in which case the default placement and the designed widths stay.
void TFormMaterialLibrary::FormCreate() {
  // Placement.
  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* w = reglages ? &reglages->confWindows.confFormMaterialLibrary : nullptr;
  // A negative width marks a placement that was never saved.
  if (!w || w->width < 0)
    setGeometry(kGaucheDefaut, kHautDefaut, kLargeurDefaut, kHauteurDefaut);
  else
    setGeometry(w->left, w->top, w->width, w->height);
  // Column widths (-10: the designed width; 0 would hide the column).
  if (reglages) {
    const t_configRecord_FormMaterialLibrary& c = reglages->FormMaterialLibrary;
    const int32_t tailles[] = {c.ColSize_Fullname, c.ColSize_Company,   c.ColSize_Material, c.ColSize_Category,
                               c.ColSize_Width,    c.ColSize_Color,     c.ColSize_Desc,     c.ColSize_SurfaceWeight,
                               c.ColSize_Thickness, c.ColSize_Stiffness, c.ColSize_Archive};
    // A saved 120 is used as it is, while 0 or -10 falls back to the designed width of that
    // column.
    for (int col = 0; col < kMaterialLibraryColumnCount; ++col)
      ListViewMaterials->setColumnWidth(col, tailles[col] > 0 ? tailles[col] : kLargeursColonnes[size_t(col)]);
  }
  // Filters reset and the main library loaded.
  f_cree = true;
  executer([&] { f_logique.Creer(); });
  LinkMatrixCalculator->setVisible(f_logique.MatrixCalculatorVisible());
}

// Rebuilds the whole view from the logic: rows, selection, headers, links and lastly the fields.
// It runs at each f_OnChange, and the rows made before are deleted, so no item pointer may be kept
// between calls.
void TFormMaterialLibrary::afficher() {
  const t_materialLibraryLogic& L = f_logique;
  f_miseAJour = true;
  ListViewMaterials->clear();
  QTreeWidgetItem* visible = nullptr;
  QList<QTreeWidgetItem*> items;
  for (t_material* m : L.Lignes()) {
    auto* it = new QTreeWidgetItem;
    for (int c = 0; c < kMaterialLibraryColumnCount; ++c)
      it->setText(c, QString::fromStdString(t_materialLibraryLogic::TexteColonne(*m, c)));
    // The row keeps the record's address as an integer; the selection handler and the loop below
    // read it back with the same cast.
    it->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(m)));
    // Column 5 is the colour column; a record without a code gets no swatch, which tells it from a
    // white one.
    if (!m->f_colorCode.empty()) it->setIcon(5, echantillon(m->f_colorCode));
    items.push_back(it);
    if (m == L.f_ligneVisible) visible = it;
  }
  ListViewMaterials->addTopLevelItems(items);
  const std::vector<t_material*>& sel = L.Selection();
  // Done only once the rows are in the table: an item that belongs to no tree cannot be selected.
  for (QTreeWidgetItem* it : items) {
    auto* m = reinterpret_cast<t_material*>(it->data(0, Qt::UserRole).value<quintptr>());
    if (std::find(sel.begin(), sel.end(), m) != sel.end()) it->setSelected(true);
  }
  if (visible) {
    // NoUpdate makes the row current without touching the selection just restored; the plain call
    // would reduce it to this single row.
    ListViewMaterials->setCurrentItem(visible, 0, QItemSelectionModel::NoUpdate);
    ListViewMaterials->scrollToItem(visible);
  }
  QStringList titres;
  for (const std::string& t : L.f_titresColonnes) titres << QString::fromStdString(t);
  ListViewMaterials->setHeaderLabels(titres);
  LinkResetFilters->setVisible(L.f_resetFiltersVisible);
  LabelFilenameProjectMaterialLibrary->setText(QString::fromStdString(L.f_labelFichier));
  ComboBoxLibrarySource->setCurrentIndex(L.f_indexSource);
  LinkReloadLibrary->setToolTip(QString::fromStdString(L.f_hintReload));
  LinkFindLastSelected->setText(QString::fromStdString(L.TexteLienDernierMateriau()));
  LinkFindLastSelected->setEnabled(L.DernierMateriauConnu());
  LinkMatrixCalculator->setVisible(L.MatrixCalculatorVisible());
  // afficherEdits raises and lowers the same flag. As it is a plain bool and not a counter,
  // calling it any earlier would end the protection of the table too soon.
  f_miseAJour = false;
  afficherEdits();
}

// Shows the logic's edit record in the fields. It is also called alone after a selection change,
// when the table must stay as it is.
void TFormMaterialLibrary::afficherEdits() {
  const t_material& e = f_logique.f_edits;
  f_miseAJour = true;
  const std::pair<QLineEdit*, const std::string*> liens[] = {
      {JvEditName, &e.f_FullName},           {JvEditCompany, &e.f_Company},
      {JvEditMaterial, &e.f_material},       {JvEditCategory, &e.f_category},
      {JvEditWidth, &e.f_width},             {JvEditColor, &e.f_color},
      {JvEditDescription, &e.f_description}, {JvEditSurfaceWeight, &e.f_surfaceWeightGrM2},
      {JvEditThickness, &e.f_thickness},     {JvEditSM[0], &e.f_SM11},
      {JvEditSM[1], &e.f_SM21},              {JvEditSM[2], &e.f_SM31},
      {JvEditSM[3], &e.f_SM12},              {JvEditSM[4], &e.f_SM22},
      {JvEditSM[5], &e.f_SM32},              {JvEditSM[6], &e.f_SM13},
      {JvEditSM[7], &e.f_SM23},              {JvEditSM[8], &e.f_SM33},
      {JvEditYoungGpa, &e.f_YoungGpa},       {JvEditPoisson, &e.f_Poisson},
      {JvEditShearStiffness, &e.f_ShearStiffness}, {JvEditStiffnessYarn1, &e.f_StiffnessYarn1},
      {JvEditDirYarn1, &e.f_DirYarn1},       {JvEditDensityYarn1, &e.f_DensityYarn1},
      {JvEditStiffnessYarn2, &e.f_StiffnessYarn2}, {JvEditDirYarn2, &e.f_DirYarn2},
      {JvEditDensityYarn2, &e.f_DensityYarn2}};
  // The flag raised above keeps each setText from being written back into the record being read.
  for (const auto& [edit, texte] : liens) edit->setText(QString::fromStdString(*texte));
  // A record without a colour shows a white button as well; the mark beside it, visible only for
  // an empty code, makes the difference from a true white.
  const QColor c = e.f_colorCode.empty() ? QColor(Qt::white) : couleurDeCode(e.f_colorCode);
  ShapeColor->setStyleSheet(QString("background-color: %1; border: 1px solid black;").arg(c.name()));
  ShapeNoColor->setVisible(e.f_colorCode.empty());
  // Only the exact text "1" counts as archived; the handler in brancher writes "1" or an empty
  // string.
  CheckBoxArchive->setChecked(e.f_Archive == "1");
  f_miseAJour = false;
}

// Gives the first column what the others leave. In a viewport 1000 wide, others totalling 850
// leave it 150; with 980 only 20 would remain, so it gets the minimum of 60 and the table scrolls.
void TFormMaterialLibrary::ajusterColonne0() {
  int autres = 0;
  for (int c = 1; c < kMaterialLibraryColumnCount; ++c) autres += ListViewMaterials->columnWidth(c);
  ListViewMaterials->setColumnWidth(0, std::max(kMinColonne0, ListViewMaterials->viewport()->width() - autres));
}

// Each time the window appears, brings it back into the work area of its screen, for instance when
// its saved place lay on a larger display, then tells the logic.
void TFormMaterialLibrary::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  LinkMatrixCalculator->setVisible(f_logique.MatrixCalculatorVisible());
  TBXAlignmentPanelMatProp3ForQel->setVisible(true);
  if (QScreen* s = screen()) {
    const QRect zone = s->availableGeometry();
    // The frame is measured, not just the content, so that the title bar stays within reach.
    const QRect g = frameGeometry();
    const TRect r = KeepInWorkArea(Bounds(g.x(), g.y(), g.width(), g.height()),
                                   Bounds(zone.x(), zone.y(), zone.width(), zone.height()));
    // Moves by the correction alone: a frame at -30 brought back to 0 is shifted by +30. A window
    // already inside is not moved.
    if (r.Left != g.x() || r.Top != g.y()) move(pos() + QPoint(r.Left - g.x(), r.Top - g.y()));
  }
  f_logique.FormShow();
}

void TFormMaterialLibrary::closeEvent(QCloseEvent* e) {
  // An error while closing is shown, but the event is accepted all the same, so the user is never
  // held in the window.
  executer([&] { f_logique.FormClose(); });
  e->accept();
}

void TFormMaterialLibrary::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // close() passes through closeEvent, so leaving with Escape also runs FormClose.
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFormMaterialLibrary::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Resizing before the window is visible, as FormCreate does, must not replace the column width
  // just restored from the settings.
  if (isVisible()) ajusterColonne0();
}

// Makes the no-colour mark answer like the colour button. Only the left button is taken, so a
// right-click still opens the colour menu; returning true stops the press from going further.
bool TFormMaterialLibrary::eventFilter(QObject* o, QEvent* e) {
  if (o == ShapeNoColor && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    executer([&] { f_logique.ColorClick(); });
    return true;
  }
  return QWidget::eventFilter(o, e);
}
