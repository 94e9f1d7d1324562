/*
 * Builds and drives the boat and rig window: four pages of boat inputs, followed by the tabs of a
 * sail window hosted in a fifth page. Inputs are registered by name in f_controles and captions in
 * f_legendes, and reading, writing, hints and unit captions go through those names. Values travel
 * from the controls to a t_boatFormTexts, then to a t_BoatGenOD sheet, and back the same way.
 * Estimates run on a draft sheet, while the bound sheet is filled by FillGeometryWithInterface,
 * among others when the sail page becomes visible. FormShow must run before the sail tabs can be
 * selected, since it is what adds them to the top tab bar.
 */
#include "measure/window/UnitFormGeometryBoatKwo.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/ke_TOOLS.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/window/UnitBaseBateau.h"
#include "measure/forms/boat_library_file.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"

namespace {

// These sizes are for a scale of 1; the code that uses them multiplies by f_scale.
constexpr int kLargeurBoatKwo = 560;
constexpr int kHauteurImages = 260;
constexpr int kLargeurNiveau = 90;
// The rake evaluation divides by P, so it refuses a P below this limit.
constexpr float kPMinRake = 0.001f;

// The OK button carries one of these two captions, switched by TabControlTopChange. The & makes
// the next letter the keyboard shortcut of the button.
const char* const kTexteNext = "   Next   ";
const char* const kTexteOk = "   &OK   ";

// The address is expected already percent-encoded; fromEncoded keeps it from being encoded a
// second time.
bool ouvrirUrlBureau(const std::string& p_url) {
  return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(p_url)));
}

// Holds the opener in a function-local static, made on first use and shared by the windows of the
// program; SetOuvreurUrl replaces it through the returned reference.
t_ouvreurUrl& ouvreurUrl() {
  static t_ouvreurUrl o = ouvrirUrlBureau;
  return o;
}

// The text boxes separate lines with a bare LF, the sheet texts with CR LF. A lone LF in the input
// passes unchanged.
QString depuisCrLfBateau(const std::string& p_texte) {
  QString t = QString::fromStdString(p_texte);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t;
}

// Line ends are first reduced to LF, then widened, so that an existing CR LF does not become CR CR
// LF: "a\r\nb\nc" becomes "a\nb\nc", then "a\r\nb\r\nc".
std::string versCrLfBateau(const QString& p_texte) {
  QString t = p_texte;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return t.toStdString();
}

// Day zero of the delivery dates, which the texts hold as a number of days: 1 January 1900 is day
// 2. It is also the earliest date of the picker, so the count read from it is not negative.
const QDate kOrigineDates(1899, 12, 30);

// Line sketches of our own for the pages: a sailing boat, a rig and a hull.
QPixmap esquisse(int p_largeur, int p_hauteur, int p_genre) {
  // Coordinates are fractions of the width and height, so a sketch fits whatever size is asked.
  // Kind 0 draws mast and sails, kind 1 mast, stays and spreaders, and other values the hull alone
  // with numbered marks.
  QPixmap image(p_largeur, p_hauteur);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::darkBlue, 2));
  const double w = p_largeur, h = p_hauteur;
  QPainterPath coque;
  coque.moveTo(0.1 * w, 0.8 * h);
  coque.lineTo(0.9 * w, 0.8 * h);
  coque.quadTo(0.75 * w, 0.95 * h, 0.25 * w, 0.93 * h);
  coque.closeSubpath();
  p.drawPath(coque);
  p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  p.drawLine(QPointF(0.05 * w, 0.88 * h), QPointF(0.95 * w, 0.88 * h));  // waterline
  p.setPen(QPen(Qt::black, 2));
  const QPointF pied(0.45 * w, 0.8 * h), tete(0.45 * w, 0.08 * h);
  if (p_genre != 2) p.drawLine(pied, tete);
  if (p_genre == 0) {
    p.setPen(QPen(Qt::darkRed, 1));
    p.drawPolygon(QPolygonF({tete, QPointF(0.45 * w, 0.74 * h), QPointF(0.8 * w, 0.74 * h)}));
    p.drawPolygon(QPolygonF({QPointF(0.43 * w, 0.15 * h), QPointF(0.1 * w, 0.78 * h), QPointF(0.42 * w, 0.76 * h)}));
  } else if (p_genre == 1) {
    p.setPen(QPen(Qt::darkGreen, 1));
    p.drawLine(tete, QPointF(0.1 * w, 0.8 * h));   // forestay
    p.drawLine(tete, QPointF(0.88 * w, 0.8 * h));  // backstay
    for (double k : {0.35, 0.58}) p.drawLine(QPointF(0.38 * w, k * h), QPointF(0.52 * w, k * h));
  } else {
    p.setPen(QPen(Qt::darkGreen, 1));
    // The marks (1) to (6) stand at 0.23 to 0.88 of the width, in steps of 0.13.
    for (int k = 1; k <= 6; ++k) p.drawText(QPointF((0.1 + 0.13 * k) * w, 0.7 * h), QString("(%1)").arg(k));
  }
  return image;
}

// Keeps only the last component of a path, with either kind of slash: "a/b\\c" gives "c". A
// trailing slash, "." and ".." give an empty name, which TBXLinkOpenBoatDialogClick treats as not
// found.
std::string nomDeBaseBrevix(const std::string& p_nom) {
  std::string nom = Trim(p_nom);
  const size_t fin = nom.find_last_of("/\\");
  if (fin != std::string::npos) nom = nom.substr(fin + 1);
  return (nom == "." || nom == "..") ? std::string() : nom;
}

}  // namespace

// Returns the opener in force until now, so that the caller can put it back later; a null argument
// restores the desktop opener.
t_ouvreurUrl SetOuvreurUrl(t_ouvreurUrl p_ouvreur) {
  const t_ouvreurUrl ancien = ouvreurUrl();
  ouvreurUrl() = p_ouvreur ? p_ouvreur : ouvrirUrlBureau;
  return ancien;
}

TFormGeometryBoatKwo::TFormGeometryBoatKwo(QWidget* p_parent, double p_dpiLogique)
    : TFormGeometry(p_parent, p_dpiLogique) {
  setWindowFlags(Qt::Window);
  setObjectName(QStringLiteral("FormGeometryBoatKwo"));
  setWindowTitle(QStringLiteral("Information and measurements"));
  // The width set here is the one that stays: lireEmplacement restores only the height, and
  // FormShow then fixes both width limits to it. This line must therefore come before
  // lireEmplacement.
  resize(int(std::lrint(kLargeurBoatKwo * f_scale)), int(std::lrint(700 * f_scale)));
  construirePages();
  lireEmplacement();
  f_identificateurGeo = "Boat";
  // Gives the initial sheet a value from the start; SaveGeometryInitiale replaces it with a copy
  // of the controls.
  f_geometryIni = std::make_unique<t_BoatGenOD>();
  // TBXLinkOpenBoatDialogClick reads the user's choice as soon as this function returns, so a
  // replacement must also return only once the choice is made.
  f_montrerBibliotheque = [](TFormBaseBateau& p_fenetre) { p_fenetre.exec(); };
}

// The sail window belongs to f_formGeometryVoile although its Qt parent is TabSheetSail.
// Destroying it here takes it out of that parent before Qt deletes the children, so it is deleted
// only once.
TFormGeometryBoatKwo::~TFormGeometryBoatKwo() {
  ecrireEmplacement();
  f_formGeometryVoile.reset();
}

// ---- Construction

void TFormGeometryBoatKwo::construirePages() {
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  TabControlTop = new QTabBar(this);
  TabControlTop->setObjectName(QStringLiteral("TabControlTop"));
  TabControlTop->setExpanding(false);
  PageControlBoatAndSail = new QStackedWidget(this);
  PageControlBoatAndSail->setObjectName(QStringLiteral("PageControlBoatAndSail"));
  principal->addWidget(TabControlTop);
  principal->addWidget(PageControlBoatAndSail, 1);

  TabSheetCustomerInformation = construirePageAdmin();
  TabSheetBoat = construirePageBateau();
  TabSheetBoatMeasurements = construirePageGreement();
  TabSheetHullMeasurements = construirePageCoque();
  // This page stays empty until associateFormGeometryVoile puts a sail window in its layout.
  TabSheetSail = new QWidget;
  TabSheetSail->setObjectName(QStringLiteral("TabSheetSail"));
  TabSheetSail->setWindowTitle(QStringLiteral("Sail measurement"));
  auto* dispositionVoile = new QVBoxLayout(TabSheetSail);
  dispositionVoile->setContentsMargins(0, 0, 0, 0);
  const std::pair<QWidget*, const char*> pages[] = {
      {TabSheetCustomerInformation, "Administrative information"},
      {TabSheetBoat, "Boat information"},
      {TabSheetBoatMeasurements, "Rig measurements"},
      {TabSheetHullMeasurements, "Hull measurements"},
      {TabSheetSail, "Sail measurement"}};
  // The order of the boat pages must match the array in TabControlTopChange, which finds a page by
  // its tab index. The sail page gets no tab here because FormShow adds one for each page of the
  // sail window.
  for (const auto& [page, legende] : pages) {
    PageControlBoatAndSail->addWidget(page);
    if (page != TabSheetSail) TabControlTop->addTab(QString::fromUtf8(legende));
  }
  // Connected after the tabs are added: the first addTab changes the current index, and the
  // handler would then use the OK and Apply buttons before construireBarreBas has made them.
  connect(TabControlTop, &QTabBar::currentChanged, this, [this](int) { TabControlTopChange(); });
  // A change of these heights checks the sign of the tack reference again.
  for (const char* nom :
       {"LabeledEditBASRoof", "LabeledEditMaxLuffToTopMast", "LabeledEditTackToBackstay", "LabeledEditCraneLength",
        "LabeledEditMesPtPosOnMast", "LabeledEditWaterlineToDeckAtMastPos", "LabeledEditWaterlineToDeckAtForestayPos",
        "LabeledEditWaterlineToDeckAtInnerstayPos", "LabeledEditWaterlineToDeckAtBowspritPos",
        "LabeledEditWaterlineToDeckAtStern", "LabeledEditHullCataFrontCrossBeamHeight", "LabeledEditRoofHeight",
        "LabeledEditRoofFrontPos", "LabeledEditRoofBackPos", "LabeledEditRoofMaxWidth", "LabeledEditHullMaxBeam",
        "LabeledEditHullLOA", "LabeledEditHullCataSeagullStrikerHeight", "LabeledEditHullForestayToBow"})
    connect(Edit(nom), &QLineEdit::textChanged, this, [this] { LabeledEditBASRoofChange(); });
  construireBarreBas();
  principal->addWidget(TBXAlignmentPanelValid);
  // With no page noted as visible, the first call of pageDevenueVisible takes effect whichever
  // page it is given.
  f_pageVisible = nullptr;
}

namespace {

// Builds the rows of one page: captions on the left, inputs on the right.
class t_constructeurPage {
public:
  // Lays the rows out directly in a given widget; page() stays null in this case. Both
  // constructors write to the maps of the window, so a control name must be unique over all its
  // pages: a second use replaces the first entry.
  t_constructeurPage(std::map<std::string, QWidget*>& p_controles, std::map<std::string, QLabel*>& p_legendes,
                     QWidget* p_contenu)
      : f_controles(p_controles), f_legendes(p_legendes), f_grille(new QGridLayout(p_contenu)) {
    f_grille->setColumnStretch(1, 1);
  }
  // A page of its own, named, whose rows scroll in the given box.
  t_constructeurPage(std::map<std::string, QWidget*>& p_controles, std::map<std::string, QLabel*>& p_legendes,
                     const char* p_nomPage, const char* p_nomBoite, QScrollArea*& pv_boite)
      : f_controles(p_controles), f_legendes(p_legendes), f_page(new QWidget) {
    f_page->setObjectName(QString::fromUtf8(p_nomPage));
    pv_boite = BoiteDefilante(f_page, p_nomBoite);
    auto* contenu = new QWidget;
    pv_boite->setWidget(contenu);
    f_grille = new QGridLayout(contenu);
    f_grille->setColumnStretch(1, 1);
  }

  // The page has no parent yet; the caller hands it to the stacked widget, which takes it over.
  QWidget* page() const { return f_page; }

  QLabel* titre(const char* p_texte) {
    auto* l = new QLabel(QString::fromUtf8(p_texte));
    QFont police = l->font();
    police.setBold(true);
    l->setFont(police);
    f_grille->addWidget(l, f_ligne++, 0, 1, 2);
    return l;
  }
  QLabel* note(const char* p_texte) {
    auto* l = new QLabel(QString::fromUtf8(p_texte));
    l->setWordWrap(true);
    f_grille->addWidget(l, f_ligne++, 0, 1, 2);
    return l;
  }
  // Names and registers a widget, then places it on the next row. With a caption the two share the
  // row, and the row number advances only after the second one; without a caption the widget spans
  // both columns. The widget comes back with its own type, so callers can go on configuring it.
  template <class W>
  W* ajouter(const char* p_nom, const char* p_legende, W* p_widget) {
    p_widget->setObjectName(QString::fromUtf8(p_nom));
    f_controles[p_nom] = p_widget;
    if (p_legende) {
      auto* l = new QLabel(QString::fromUtf8(p_legende));
      l->setWordWrap(true);
      // The caption is kept under the name of its input, which lets UpdateUnitCaptions rewrite it
      // and a page hide both together.
      f_legendes[p_nom] = l;
      f_grille->addWidget(l, f_ligne, 0);
      f_grille->addWidget(p_widget, f_ligne++, 1);
    } else {
      f_grille->addWidget(p_widget, f_ligne++, 0, 1, 2);
    }
    return p_widget;
  }
  QLineEdit* edit(const char* p_nom, const char* p_legende) { return ajouter(p_nom, p_legende, new QLineEdit); }
  QComboBox* combo(const char* p_nom, const char* p_legende, const std::vector<std::string>& p_items,
                   bool p_editable = true) {
    auto* c = new QComboBox;
    // This choice also decides what is exchanged with the sheet: an editable box gives its text, a
    // fixed one the index of its item.
    c->setEditable(p_editable);
    for (const std::string& item : p_items) c->addItem(QString::fromStdString(item));
    return ajouter(p_nom, p_legende, c);
  }
  QPlainTextEdit* memo(const char* p_nom, const char* p_legende) {
    auto* m = new QPlainTextEdit;
    m->setMaximumHeight(90);
    return ajouter(p_nom, p_legende, m);
  }
  void widget(QWidget* p_widget) { f_grille->addWidget(p_widget, f_ligne++, 0, 1, 2); }
  // A row of a caption and a combo box of the given items, as one widget.
  QComboBox* comboEnLigne(const char* p_nom, const char* p_legende, const std::vector<std::string>& p_items,
                          QWidget*& pv_ligne) {
    // The row is returned instead of being placed in the grid, since the caller puts it in a panel
    // of its own. The box is registered by hand for that reason, and its caption is not in
    // f_legendes.
    pv_ligne = new QWidget;
    auto* h = new QHBoxLayout(pv_ligne);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QString::fromUtf8(p_legende)));
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setObjectName(QString::fromUtf8(p_nom));
    for (const std::string& item : p_items) c->addItem(QString::fromStdString(item));
    f_controles[p_nom] = c;
    h->addWidget(c);
    return c;
  }
  // A sketch picture of the page, named.
  QLabel* esquisse(const char* p_nom, int p_largeur, int p_hauteur, int p_genre) {
    auto* image = new QLabel;
    image->setObjectName(QString::fromUtf8(p_nom));
    // The leading :: is needed because this method hides the drawing function of the same name.
    image->setPixmap(::esquisse(p_largeur, p_hauteur, p_genre));
    widget(image);
    return image;
  }
  // Gives the spare height to the empty row after the last one, so that the rows stay together at
  // the top. It must be called once the page has its last row.
  void fin() { f_grille->setRowStretch(f_ligne, 1); }

private:
  std::map<std::string, QWidget*>& f_controles;
  std::map<std::string, QLabel*>& f_legendes;
  // Set only by the constructor that makes a page of its own.
  QWidget* f_page = nullptr;
  QGridLayout* f_grille = nullptr;
  // The next free row; each method that adds a row moves it on.
  int f_ligne = 0;
};

}  // namespace

QWidget* TFormGeometryBoatKwo::construirePageAdmin() {
  t_constructeurPage c(f_controles, f_legendes, "TabSheetCustomerInformation", "JvScrollBoxAdmin", JvScrollBoxAdmin);
  c.titre("Customer");
  c.edit("LabeledEditCustomerName", "Customer name");
  c.edit("EditCustomerAddress1", "Address");
  c.edit("EditCustomerAddress2", nullptr);
  c.edit("EditCustomerAddress3", nullptr);
  c.edit("LabeledEditCustomerCity", "City");
  c.edit("LabeledEditCustomerZipCode", "Zip/Postal code");
  c.edit("LabeledEditCustomerState", "State/Province");
  c.edit("LabeledEditCustomerCountry", "Country");
  c.edit("LabeledEditCutomerEmail", "Email");
  c.edit("LabeledEditCustomerPhone", "Phone");
  c.titre("Order");
  c.edit("LabeledEditAgentName", "Agent name");
  c.edit("LabeledEditOrderRef", "Order ref");
  LabelIssetOrderRef = c.note("* (for online publish only)");
  LabelIssetOrderRef->setObjectName(QStringLiteral("LabelIssetOrderRef"));
  DateTimePickerDeliveryDate = new QDateEdit;
  DateTimePickerDeliveryDate->setCalendarPopup(true);
  DateTimePickerDeliveryDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  DateTimePickerDeliveryDate->setMinimumDate(kOrigineDates);
  c.ajouter("DateTimePickerDeliveryDate", "Delivery date", DateTimePickerDeliveryDate);
  // Taken out again because the date travels as a day count, not as a text: LireControles and
  // FillInterfaceWithGeometryObj handle it apart. As a result Controle returns null for this name,
  // while its caption stays registered.
  f_controles.erase("DateTimePickerDeliveryDate");  // mapped on its own
  ComboBoxOrderState = c.combo("ComboBoxOrderState", "Order state", kItemsOrderState);
  ComboBoxOrderState->setCurrentText(QStringLiteral("Draft"));
  ComboBoxOrderState->setToolTip(QStringLiteral("- Draft: accessible for you only\r\n- New order: accessible for your designer"));
  MemoOrderComment = c.memo("MemoOrderComment", "Order comment");
  c.fin();
  return c.page();
}

QWidget* TFormGeometryBoatKwo::construirePageBateau() {
  t_constructeurPage c(f_controles, f_legendes, "TabSheetBoat", "JvScrollBoxBoatInformation",
                       JvScrollBoxBoatInformation);
  ImageBoat = c.esquisse("ImageBoat", int(kHauteurImages * f_scale), int(kHauteurImages * f_scale), 0);
  // A click on the sketch gives the focus to the scroll box, through eventFilter.
  ImageBoat->installEventFilter(this);
  c.titre("General boat information:");
  c.edit("LabeledEditBoatName", "Boat name");
  auto* type = c.edit("LabeledEditBoatType", "Boat type");
  // Enter in the boat type opens the library, just as the button below does; the dialog starts
  // with the type typed here.
  connect(type, &QLineEdit::returnPressed, this, [this] { TBXLinkOpenBoatDialogClick(); });
  auto* liens = new QWidget;
  auto* dispositionLiens = new QHBoxLayout(liens);
  dispositionLiens->setContentsMargins(0, 0, 0, 0);
  TBXLinkOpenBoatDialog = new QPushButton(QStringLiteral("Boat library..."));
  TBXLinkOpenBoatDialog->setToolTip(QStringLiteral("Load boat measurements from the boat catalog"));
  TBXLinkAddCurrentBoatMeasurementsToLibrary = new QPushButton(QStringLiteral("Add to library"));
  TBXLinkAddCurrentBoatMeasurementsToLibrary->setToolTip(
      QStringLiteral("Add the current boat measurement to the boat library"));
  TBXLinkWebSearch = new QPushButton(QStringLiteral("Web search"));
  TBXLinkWebSearch->setToolTip(QStringLiteral("Search boat data on Internet"));
  for (QPushButton* b : {TBXLinkOpenBoatDialog, TBXLinkAddCurrentBoatMeasurementsToLibrary, TBXLinkWebSearch}) {
    b->setFlat(true);
    dispositionLiens->addWidget(b);
  }
  connect(TBXLinkOpenBoatDialog, &QPushButton::clicked, this, [this] { TBXLinkOpenBoatDialogClick(); });
  connect(TBXLinkAddCurrentBoatMeasurementsToLibrary, &QPushButton::clicked, this,
          [this] { TBXLinkAddCurrentBoatMeasurementsToLibraryClick(); });
  connect(TBXLinkWebSearch, &QPushButton::clicked, this, [this] { TBXLinkWebSearchClick(); });
  c.widget(liens);
  ComboBoxRigType = c.combo("ComboBoxRigType", "Rig type", kItemsRigType);
  ComboBoxJauge = c.combo("ComboBoxJauge", "Rules", kItemsJauge);
  c.edit("LabeledEditBoatNumber", "Boat number");
  c.titre("General boat measurements: (theoretical)");
  c.note("Mainsail");
  c.edit("LabeledEditP", "P (")->installEventFilter(this);
  c.edit("LabeledEditE", "E (");
  c.note("Genoa");
  c.edit("LabeledEditI", "I (")->installEventFilter(this);
  c.edit("LabeledEditJ", "J (");
  c.edit("LabeledEditLP", "LP (");
  c.note("2nd stay (staysail)");
  c.edit("LabeledEditI1", "I1 (");
  c.edit("LabeledEditJ1", "J1 (");
  c.edit("LabeledEditLP1", "LP1 (");
  // The input is hidden but stays registered, so LireControles still reads it and a value loaded
  // from a sheet is not dropped from the texts.
  Controle("LabeledEditLP1")->hide();
  Legende("LabeledEditLP1")->hide();
  c.note("Asy");
  c.edit("LabeledEditI2", "I2 (");
  c.edit("LabeledEditJ2", "J2 (");
  MemoComment = c.memo("MemoComment", "Special feature, sailing program, notes...:");
  c.fin();
  return c.page();
}

QWidget* TFormGeometryBoatKwo::construirePageGreement() {
  t_constructeurPage c(f_controles, f_legendes, "TabSheetBoatMeasurements", "JvScrollBoxBoat", JvScrollBoxBoat);
  ImageRig = c.esquisse("ImageRig", int(kHauteurImages * f_scale), int(kHauteurImages * f_scale), 1);
  // FormShow adds the height of this picture to the first height of the window, so it must be
  // known before the page is laid out.
  ImageRig->setFixedHeight(int(kHauteurImages * f_scale));
  SpeedButtonEstimateMeasurement = new QPushButton(QStringLiteral("Estimate measurements"));
  SpeedButtonEstimateMeasurement->setObjectName(QStringLiteral("SpeedButtonEstimateMeasurement"));
  SpeedButtonEstimateMeasurement->setToolTip(QStringLiteral("Estimate values from I, J, P, E..."));
  connect(SpeedButtonEstimateMeasurement, &QPushButton::clicked, this, [this] { SpeedButtonEstimateMeasurementClick(); });
  c.widget(SpeedButtonEstimateMeasurement);

  c.titre("Mast:");
  ComboBoxMastStiffness = c.combo("ComboBoxMastStiffness", "Mast stiffness", kItemsMastStiffness);
  ComboBoxMastMounting = c.combo("ComboBoxMastMounting", "Mast mounting", kItemsMastMounting);
  ComboBoxMastStep = c.combo("ComboBoxMastStep", "Mast step", kItemsMastStep);
  // Hidden but still registered, like LP1, so its text keeps being read and written with the
  // others.
  ComboBoxMastStep->hide();
  Legende("ComboBoxMastStep")->hide();
  ComboBoxMastBend = c.combo("ComboBoxMastBend", "Mast bend", kItemsMastBend);
  // Connected after the items are added: the first item changes the current text, and the handler
  // would then use the bend panel, which is created just below.
  connect(ComboBoxMastBend, &QComboBox::currentTextChanged, this, [this] { ComboBoxMastBendChange(); });

  TBXAlignmentPanelMastBendMeasurement = new QWidget;
  TBXAlignmentPanelMastBendMeasurement->setObjectName(QStringLiteral("TBXAlignmentPanelMastBendMeasurement"));
  auto* grilleCintre = new QGridLayout(TBXAlignmentPanelMastBendMeasurement);
  grilleCintre->addWidget(new QLabel(QStringLiteral("Unloaded mast / Loaded mast")), 0, 1, 1, 2);
  auto* legendeCintre = new QLabel(QStringLiteral("Bend value ("));
  // Registered by hand, as this grid is not filled by the page builder; UpdateUnitCaptions finds
  // its captions by name only.
  f_legendes["LabelBendValue"] = legendeCintre;
  grilleCintre->addWidget(legendeCintre, 1, 0);
  grilleCintre->addWidget(new QLabel(QStringLiteral("Bend position (%)")), 2, 0);
  // Rows of the array are bend value and bend position, columns are unloaded and loaded mast. The
  // grid keeps row 0 and column 0 for the captions, hence the + 1 on both indices.
  const char* editsCintre[2][2] = {{"EditMastMaxBendUnloadedMast", "EditMastMaxBendLoadedMast"},
                                   {"EditMastMaxBendPositionUnloadedMast", "EditMastMaxBendPositionLoadedMast"}};
  for (int ligne = 0; ligne < 2; ++ligne)
    for (int col = 0; col < 2; ++col) {
      auto* e = new QLineEdit;
      e->setObjectName(QString::fromUtf8(editsCintre[ligne][col]));
      f_controles[editsCintre[ligne][col]] = e;
      grilleCintre->addWidget(e, ligne + 1, col + 1);
    }
  c.widget(TBXAlignmentPanelMastBendMeasurement);

  auto* rake = c.edit("LabeledEditMastRake", "Mast rake (");
  rake->setToolTip(QStringLiteral("Distance between the mast and the vertical of the mast-head at gooseneck level"));
  TBXItemEvalMastRake = new QToolButton;
  TBXItemEvalMastRake->setObjectName(QStringLiteral("TBXItemEvalMastRake"));
  TBXItemEvalMastRake->setText(QStringLiteral("..."));
  connect(TBXItemEvalMastRake, &QToolButton::clicked, this, [this] { TBXItemEvalMastRakeClick(); });
  c.widget(TBXItemEvalMastRake);
  c.edit("LabeledEditMastWidth", "Mast section (");
  c.edit("LabeledEditMastThickness", "Mast section (");
  c.edit("LabeledEditBASRoof", "Mainsail tack ref. to roof (");
  c.note("(distance from gooseneck to mast-step)");
  LabelWarningBAS = c.note("If BAS<0, check your rig type parameter.");
  LabelWarningBAS->setObjectName(QStringLiteral("LabelWarningBAS"));
  LabelWarningBAS->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
  // Hidden until LabeledEditBASRoofChange has read the sign of the tack reference.
  LabelWarningBAS->hide();

  c.titre("Chain-plates:");
  c.note("(CP1)");
  c.edit("LabeledEditChainPlatesDistance", "Chain-plates distance (")->setToolTip(
      QStringLiteral("Distance between chain-plates"));
  c.edit("LabeledEditChainPlatesPosition", "Chain-plates position * (")->setToolTip(QStringLiteral(
      "Longitudinal distance between the chain-plates and th back of the mast. (0 for straight spreaders)"));
  c.note("(CP2)");
  c.edit("LabeledEditChainPlatesDistanceD1", "D1 chain-plates distance (")->setToolTip(
      QStringLiteral("Distance between D1 chain-plates"));
  c.edit("LabeledEditChainPlatesPositionD1", "D1 chain-plates position * (")->setToolTip(QStringLiteral(
      "Longitudinal distance between the D1 chain-plates and th back of the mast. (0 for straight spreaders)"));
  c.note("(* ref is back of the mast)");

  c.titre("Rig options:");
  // No caption is passed because a check box carries its own text.
  CheckBoxJumperStay = c.ajouter("CheckBoxJumperStay", nullptr, new QCheckBox(QStringLiteral("Jumper stay")));
  CheckBoxRunner = c.ajouter("CheckBoxRunner", nullptr, new QCheckBox(QStringLiteral("Runner")));

  PanelSpreaders = new QWidget;
  auto* dispositionBarres = new QVBoxLayout(PanelSpreaders);
  dispositionBarres->setContentsMargins(0, 0, 0, 0);
  auto* titreBarres = new QLabel(QStringLiteral("Spreaders:"));
  QFont gras = titreBarres->font();
  gras.setBold(true);
  titreBarres->setFont(gras);
  dispositionBarres->addWidget(titreBarres);
  dispositionBarres->addWidget(
      new QLabel(QStringLiteral("The height reference is the top of the roof at mast position (mast-step) ")));
  QWidget* ligneNombre = nullptr;
  ComboBoxSpreaderNb2 = c.comboEnLigne("ComboBoxSpreaderNb2", "Spreader nb", kItemsSpreaderNb, ligneNombre);
  // The handler uses PanelSpreaderLevels and the level panels, which are made further down, so it
  // must not be connected before the items are added.
  connect(ComboBoxSpreaderNb2, &QComboBox::currentTextChanged, this, [this] { ComboBoxSpreaderNb2Change(); });
  dispositionBarres->addWidget(ligneNombre);
  ComboBoxSpreaderType = c.comboEnLigne("ComboBoxSpreaderType", "Spreader type", kItemsSpreaderType, PanelSpreaderType);
  dispositionBarres->addWidget(PanelSpreaderType);
  // This panel has no layout: its children are placed by coordinates, which lets
  // ComboBoxSpreaderNb2Change line up just the levels in use.
  PanelSpreaderLevels = new QWidget;
  PanelSpreaderLevels->setObjectName(QStringLiteral("PanelSpreaderLevels"));
  // The height of one line. At a scale of 1 it is 24, so the level title stands at 0, the height
  // input at 24 and the length input at 48, level with the two captions on the left.
  const int hauteurLigne = int(std::lrint(24 * f_scale));
  auto* legendeHauteur = new QLabel(QStringLiteral("Height ("), PanelSpreaderLevels);
  auto* legendeLongueur = new QLabel(QStringLiteral("Length ("), PanelSpreaderLevels);
  legendeHauteur->move(0, hauteurLigne);
  legendeLongueur->move(0, 2 * hauteurLigne);
  f_legendes["LabelLevelHeight"] = legendeHauteur;
  f_legendes["LabelLevelLength"] = legendeLongueur;
  const int largeurNiveau = int(std::lrint(kLargeurNiveau * f_scale));
  for (int k = 0; k < 6; ++k) {
    PanelLevel[k] = new QWidget(PanelSpreaderLevels);
    PanelLevel[k]->setObjectName(QString("PanelLevel%1").arg(k + 1));
    PanelLevel[k]->setGeometry(0, 0, largeurNiveau, 3 * hauteurLigne + 4);
    auto* titre = new QLabel(QString("Level %1").arg(k + 1), PanelLevel[k]);
    titre->move(2, 0);
    for (int j = 0; j < 2; ++j) {
      // Builds the names used as keys in f_controles: k = 2 and j = 1 give
      // "LabeledEditLevel3Length". The same names must be used by the code that maps texts to the
      // sheet.
      const std::string nom = "LabeledEditLevel" + std::to_string(k + 1) + (j == 0 ? "Height" : "Length");
      auto* e = new QLineEdit(PanelLevel[k]);
      e->setObjectName(QString::fromStdString(nom));
      e->setToolTip(QStringLiteral("Reference: deck level"));
      e->setGeometry(2, (j + 1) * hauteurLigne, largeurNiveau - 4, hauteurLigne - 2);
      f_controles[nom] = e;
    }
  }
  // Without a layout the panel has no size of its own to ask for, so the outer layout could
  // squeeze it to nothing.
  PanelSpreaderLevels->setMinimumHeight(3 * hauteurLigne + 4);
  dispositionBarres->addWidget(PanelSpreaderLevels);
  c.widget(PanelSpreaders);

  c.titre("Crane and backstay:");
  c.edit("LabeledEditMaxLuffToTopMast", "Max luff to top mast (");
  c.edit("LabeledEditTackToBackstay", "Tack to backstay (");
  c.edit("LabeledEditCraneLength", "Crane length (");
  c.edit("LabeledEditMesPtPosOnMast", "Backstay-leech contact measurement point position on mast (");

  auto* etai = new QWidget;
  etai->setObjectName(QStringLiteral("GroupBoxForestayDescription"));
  // A second builder with its own row count but the same maps: the inputs of this hidden group are
  // read and written like the others.
  t_constructeurPage ce(f_controles, f_legendes, etai);
  ce.titre("Forestay description");
  ce.edit("LabeledEditForstayMaxCamber", "Forestay max camber");
  ce.edit("LabeledEditForstayMaxCamberPos", "Forestay max camber position");
  MemoForestayDescription = ce.memo("MemoForestayDescription", "Or :");
  etai->hide();
  c.widget(etai);
  c.fin();
  return c.page();
}

QWidget* TFormGeometryBoatKwo::construirePageCoque() {
  t_constructeurPage c(f_controles, f_legendes, "TabSheetHullMeasurements", "JvScrollBoxHull", JvScrollBoxHull);
  ImageHull = c.esquisse("ImageHull", int(kHauteurImages * f_scale), int(kHauteurImages * 0.6 * f_scale), 2);
  c.titre("Distances from waterline:");
  c.note("Measure the distance from the waterline...");
  c.edit("LabeledEditWaterlineToDeckAtMastPos", "...to sheerline at mast position (");
  c.edit("LabeledEditWaterlineToDeckAtForestayPos", "...to forestay-deck attachment (");
  c.edit("LabeledEditWaterlineToDeckAtInnerstayPos", "...to innerstay-deck attachment (");
  c.edit("LabeledEditWaterlineToDeckAtBowspritPos", "...to bowsprit extremity (");
  c.edit("LabeledEditWaterlineToDeckAtStern", "...to sheerline at stern (");
  c.edit("LabeledEditHullCataFrontCrossBeamHeight", "Front X-beam level from waterline (");
  c.note("(for catamaran)");
  c.titre("Roof");
  c.note("Measure the distance from the top of the roof at mast position...");
  c.edit("LabeledEditRoofHeight", "...to sheerline at mast position (");
  c.note("(Roof height at mast position)");
  c.edit("LabeledEditRoofFrontPos", "Measure the distance from the front side of the mast to the front side of the roof (");
  c.edit("LabeledEditRoofBackPos", "Measure the distance from the back side of the mast to the back side of the roof (");
  c.edit("LabeledEditRoofMaxWidth", "Maximum roof width (");
  c.titre("General:");
  // The one box of these pages that is not editable, so its value travels as an item index.
  // Reordering the items would change the meaning of stored values.
  ComboBoxHullType = c.combo("ComboBoxHullType", "Hull type", kItemsHullType, /*p_editable=*/false);
  c.edit("LabeledEditHullMaxBeam", "Max beam (");
  c.edit("LabeledEditHullLOA", "Length over all (");
  c.titre("Extra");
  c.edit("LabeledEditHullCataSeagullStrikerHeight", "Seagull striker height (");
  c.note("(for catamaran)");
  c.edit("LabeledEditHullForestayToBow", "Forestay-deck att. to bow (");
  c.fin();
  return c.page();
}

void TFormGeometryBoatKwo::construireBarreBas() {
  TBXAlignmentPanelValid = new QWidget(this);
  TBXAlignmentPanelValid->setObjectName(QStringLiteral("TBXAlignmentPanelValid"));
  auto* h = new QHBoxLayout(TBXAlignmentPanelValid);
  LabelHint = new QLabel;
  LabelHint->setObjectName(QStringLiteral("LabelHint"));
  h->addWidget(LabelHint, 1);
  TBXAlignmentPanelBtns = new QWidget;
  auto* boutons = new QHBoxLayout(TBXAlignmentPanelBtns);
  boutons->setContentsMargins(0, 0, 0, 0);
  TBXItemCancel = new QPushButton(QStringLiteral("   &Cancel   "));
  TBXItemApply = new QPushButton(QStringLiteral("   &Apply   "));
  TBXItemOk = new QPushButton(QString::fromUtf8(kTexteOk));
  TBXItemClose = new QPushButton(QStringLiteral("Close"));
  // SetEditMode swaps this button with the other three.
  TBXItemClose->hide();
  for (QPushButton* b : {TBXItemCancel, TBXItemApply, TBXItemOk, TBXItemClose}) {
    // In a dialog, an auto-default button takes the Enter key; here Enter in the boat type must
    // open the library instead.
    b->setAutoDefault(false);
    boutons->addWidget(b);
  }
  h->addWidget(TBXAlignmentPanelBtns);
  connect(TBXItemCancel, &QPushButton::clicked, this, [this] { TBXItemCancelClick(); });
  connect(TBXItemApply, &QPushButton::clicked, this, [this] { TBXItemApplyClick(); });
  connect(TBXItemOk, &QPushButton::clicked, this, [this] { TBXItemOkClick(); });
  connect(TBXItemClose, &QPushButton::clicked, this, [this] { TBXItemCloseClick(); });
}

// ---- Placement

void TFormGeometryBoatKwo::lireEmplacement() {
  t_configWindow w;
  // A negative width means that no placement is stored, which also covers the case of no settings.
  // FormShow then computes a first height.
  w.width = -1;
  if (const t_configRecord* reglages = SoftwareSettings()) w = reglages->confWindows.confFormBrevixForm;
  if (w.width < 0) {
    move(50, 50);
    f_firstShow = true;
  } else {
    // Only height and position are restored; the width stays the scaled one set by the
    // constructor.
    resize(width(), w.height);
    move(w.left, w.top);
    f_firstShow = false;
  }
}

void TFormGeometryBoatKwo::ecrireEmplacement() {
  // The window may outlive the settings or be used without them; then nothing is stored.
  if (!TrimoraSoftware || !TrimoraSoftware->f_settings) return;
  const QRect g = geometry();
  // The call takes the top position before the left one, unlike the usual x, y order.
  TrimoraSoftware->f_settings->SetConfigWindow(kCleFenetreBoatKwo, g.width(), g.height(), g.y(), g.x(), isVisible());
}

// ---- Controls and sheet

QWidget* TFormGeometryBoatKwo::Controle(const std::string& p_nom) const {
  const auto it = f_controles.find(p_nom);
  return it == f_controles.end() ? nullptr : it->second;
}

QLineEdit* TFormGeometryBoatKwo::Edit(const std::string& p_nom) const {
  // Gives null both for an unknown name and for a control of another kind. Callers that use the
  // result directly rely on the name being that of a line edit.
  return qobject_cast<QLineEdit*>(Controle(p_nom));
}

QLabel* TFormGeometryBoatKwo::Legende(const std::string& p_nom) const {
  const auto it = f_legendes.find(p_nom);
  return it == f_legendes.end() ? nullptr : it->second;
}

// Takes a snapshot of the registered controls as texts, without touching a sheet. Check boxes
// become "1" or "0", editable boxes their text and fixed boxes their index, which is -1 when
// nothing is selected.
t_boatFormTexts TFormGeometryBoatKwo::LireControles() const {
  t_boatFormTexts t;
  for (const auto& [nom, w] : f_controles) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) t.SetTexte(nom, e->text().toStdString());
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) t.SetTexte(nom, versCrLfBateau(m->toPlainText()));
    else if (auto* k = qobject_cast<QCheckBox*>(w)) t.SetTexte(nom, k->isChecked() ? "1" : "0");
    else if (auto* c = qobject_cast<QComboBox*>(w))
      t.SetTexte(nom, c->isEditable() ? c->currentText().toStdString() : std::to_string(c->currentIndex()));
  }
  // The date is not in f_controles, so it is added here as whole days since day zero.
  t.dateLivraison = double(kOrigineDates.daysTo(DateTimePickerDeliveryDate->date()));
  return t;
}

// Goes through the given texts, not the controls: a control without a text keeps its content.
// Writing back only the spreader data depends on this. Texts without a control are skipped.
void TFormGeometryBoatKwo::EcrireControles(const t_boatFormTexts& p_textes) {
  for (const auto& [nom, texte] : p_textes.textes) {
    QWidget* w = Controle(nom);
    if (!w) continue;
    // Keeps the change handlers from running on half-written values, and ComboBoxSpreaderNb2Change
    // from calling itself through its own write-back. The price is that callers must run the
    // handlers they need once the texts are written.
    const QSignalBlocker bloque(w);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(QString::fromStdString(texte));
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(depuisCrLfBateau(texte));
    else if (auto* k = qobject_cast<QCheckBox*>(w)) k->setChecked(Trim(texte) == "1");
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
      if (c->isEditable()) c->setCurrentText(QString::fromStdString(texte));
      else c->setCurrentIndex(StrToIntDefaut(texte, -1));
    }
  }
}

namespace {

// A sheet to copy the controls into, with the bound sheet's mainsail reference so that
// the rake reads against the same height.
std::unique_ptr<t_BoatGenOD> feuilleBrouillonBateau(const t_BoatGenOD* p_liee) {
  auto s = std::make_unique<t_BoatGenOD>();
  if (p_liee) {
    s->SetPriseCoteGvRef(p_liee->PriseCoteGvRef());
    s->SetPriseCoteGeRef(p_liee->PriseCoteGeRef());
  }
  return s;
}

}  // namespace

void TFormGeometryBoatKwo::FillGeometryObjWithInterface(t_BoatGenOD* p_geometry) {
  // A null sheet is accepted because GetBoatKwoGeometry gives null when no boat sheet is bound.
  if (!p_geometry) return;
  BoatTextesVersFeuille(LireControles(), *p_geometry, UnitesGeometrie());
}

void TFormGeometryBoatKwo::FillInterfaceWithGeometryObj(const t_BoatGenOD* p_geometry, std::string& /*p_errors*/,
                                                        bool p_onlySpreaderData) {
  if (!p_geometry) return;
  t_boatFormTexts t;
  BoatFeuilleVersTextes(*p_geometry, t, UnitesGeometrie(), p_onlySpreaderData);
  EcrireControles(t);
  // The spreader update stops here, so that the delivery date and the mast bend panel keep their
  // state.
  if (p_onlySpreaderData) return;
  // The fraction of a day is dropped: 45000.75 becomes day 45000. A value that is not finite falls
  // back to day zero, since it cannot be converted to an integer.
  const double jours = std::floor(t.dateLivraison);
  DateTimePickerDeliveryDate->setDate(kOrigineDates.addDays(std::isfinite(jours) ? qint64(jours) : 0));
  // EcrireControles has blocked the signal of the box, so the panel is brought in line here.
  ComboBoxMastBendChange();
}

void TFormGeometryBoatKwo::FillInterfaceWithGeometry(std::string& p_errors) {
  FillInterfaceWithGeometryObj(GetBoatKwoGeometry(), p_errors, false);
}

void TFormGeometryBoatKwo::FillGeometryWithInterface() { FillGeometryObjWithInterface(GetBoatKwoGeometry()); }

// Null when no sheet is bound or when the bound sheet is not a boat sheet; the two fill methods do
// nothing in that case.
t_BoatGenOD* TFormGeometryBoatKwo::GetBoatKwoGeometry() const { return dynamic_cast<t_BoatGenOD*>(f_geometry); }

// Records what the controls show now, not what the bound sheet holds, so edits not yet copied to
// the sheet are part of the initial state.
void TFormGeometryBoatKwo::SaveGeometryInitiale() {
  f_geometryIni = feuilleBrouillonBateau(GetBoatKwoGeometry());
  FillGeometryObjWithInterface(f_geometryIni.get());
}

void TFormGeometryBoatKwo::ApplyHints() {
  for (const auto& [nom, cle] : ClesHintsBateau()) SetHintFromKey(Controle(nom), cle);
}

void TFormGeometryBoatKwo::UpdateUnitCaptions() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  for (const t_legendeBateau& l : LegendesUnitesBateau()) {
    // The table may name a caption that this window does not have; it is passed over.
    QLabel* label = Legende(l.controle);
    if (!label) continue;
    std::string texte = LegendeAvecUnite(l.prefixe, SymboleLongueur(u, l.petite));
    // Both mast section inputs start with the same caption, so the direction is added to tell them
    // apart.
    if (std::string(l.controle) == "LabeledEditMastWidth") texte += " (front to back)";
    else if (std::string(l.controle) == "LabeledEditMastThickness") texte += " (transversal)";
    label->setText(QString::fromStdString(texte));
  }
}

// ---- Sail window

void TFormGeometryBoatKwo::associateFormGeometryVoile(std::unique_ptr<TFormGeometry> p_form) {
  // The previous sail window goes first, so that the page never holds two. A null argument thus
  // only removes the current one. The top tabs follow at the next FormShow.
  f_formGeometryVoile.reset();
  if (!p_form) return;
  f_formGeometryVoile = std::move(p_form);
  TFormGeometry* voile = f_formGeometryVoile.get();
  TabSheetSail->setWindowTitle(voile->windowTitle());
  // The Qt::Widget flag turns a top-level window into a plain child of the page. Changing the
  // parent hides a widget, which is why show() follows.
  voile->setParent(TabSheetSail, Qt::Widget);
  TabSheetSail->layout()->addWidget(voile);
  voile->show();
  voile->initSize(TabSheetSail->height());
}

// Looks only among the direct children of the sail window and takes the first tab widget. Null
// means no sail window or no such child, so callers must test the result.
QTabWidget* TFormGeometryBoatKwo::FindPageControlFormGeometry() const {
  if (!f_formGeometryVoile) return nullptr;
  for (QObject* enfant : f_formGeometryVoile->children())
    if (auto* pc = qobject_cast<QTabWidget*>(enfant)) return pc;
  return nullptr;
}

void TFormGeometryBoatKwo::GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface() {
  // The controls must reach the sheet first, since the sail window takes its values from that
  // sheet. Its default values are then asked for before its initial ones.
  FillGeometryWithInterface();
  if (!f_formGeometryVoile) return;
  f_formGeometryVoile->GetDefaultValuesFromBoatPC(GetBoatKwoGeometry());
  f_formGeometryVoile->InitValuesFromBoatPC(GetBoatKwoGeometry());
}

bool TFormGeometryBoatKwo::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
  // The check is the sail window's affair. Without one it succeeds with an empty ident, which
  // OkOuApply goes on to refuse.
  if (!f_formGeometryVoile) {
    p_PCIdent.clear();
    return true;
  }
  return f_formGeometryVoile->CheckInputValues(p_errors, p_PCIdent);
}

void TFormGeometryBoatKwo::LaunchActionsModeAuto(int32_t p_param) {
  // FormShow reads this flag to keep a single sail tab, so it takes effect when set before the
  // window is shown.
  f_modeAuto = true;
  if (f_formGeometryVoile) f_formGeometryVoile->LaunchActionsModeAuto(p_param);
}

void TFormGeometryBoatKwo::initSize(int32_t p_height) {
  TFormGeometry::initSize(p_height);
  if (f_formGeometryVoile) f_formGeometryVoile->initSize(p_height);
}

void TFormGeometryBoatKwo::SetEditMode(bool p_value) {
  TBXItemCancel->setVisible(p_value);
  TBXItemOk->setVisible(p_value);
  TBXItemApply->setVisible(p_value);
  TBXItemClose->setVisible(!p_value);
  // Hidden buttons do not count in the size hint, so the width is worked out again after the
  // switch, with a margin of 20.
  TBXAlignmentPanelBtns->setFixedWidth(TBXAlignmentPanelBtns->sizeHint().width() + 20);
}

// The first sail tab comes right after the boat pages. Until FormShow has added it, the index is
// out of range and the tab bar ignores the call.
void TFormGeometryBoatKwo::SelectPageCotesVoile() { TabControlTop->setCurrentIndex(kNbPagesBateau); }

// ---- Show, tabs, OK

void TFormGeometryBoatKwo::showEvent(QShowEvent* p_event) {
  TFormGeometry::showEvent(p_event);
  // A spontaneous event comes from the window system, for instance when a minimised window is
  // restored. Running FormShow then would rebuild the tabs and forget the chosen file.
  if (!p_event->spontaneous()) FormShow();
}

void TFormGeometryBoatKwo::FormShow() {
  if (f_FormPriseCotesOpenProc) f_FormPriseCotesOpenProc(this);
  // Only a library file chosen during this showing may count.
  f_TRJAFileToLoad.clear();
  // Equal limits fix the width; the user can change only the height.
  setMinimumWidth(width());
  setMaximumWidth(width());
  if (f_firstShow) {
    const QScreen* ecran = QGuiApplication::primaryScreen();
    // The first height is the rig picture, the button bar, the tab bar and a margin of 10 at 96
    // dpi, which becomes 15 at 144 dpi.
    const double dpi = ecran ? ecran->logicalDotsPerInch() : 96.0;
    const int hauteur = int(std::lrint(dpi / 96.0 * 10)) + ImageRig->height() + TBXAlignmentPanelValid->sizeHint().height() +
                        TabControlTop->sizeHint().height();
    resize(width(), hauteur);
    f_firstShow = false;
  }
  // Noted before the tabs are rebuilt, because removing tabs can move the current index.
  const int memorise = TabControlTop->currentIndex();
  {
    // Sail tabs of an earlier showing are removed and those of the present sail window added. The
    // signals are blocked so that the passing index changes do not switch pages or refill the sail
    // window.
    const QSignalBlocker bloque(TabControlTop);
    while (TabControlTop->count() > kNbPagesBateau) TabControlTop->removeTab(TabControlTop->count() - 1);
    if (QTabWidget* pc = FindPageControlFormGeometry()) {
      pc->setDocumentMode(true);
      // The top tabs stand in for the sail window's own tab bar, so only one row of tabs is seen.
      pc->tabBar()->hide();
      for (int k = 0; k < pc->count(); ++k) TabControlTop->addTab(pc->tabText(k));
    }
  }
  int index = memorise;
  // A new boat sheet starts at the first page, a new sail on an existing boat at the first sail
  // tab; otherwise the tab in use before is kept.
  if (f_NewPC) index = 0;
  else if (f_formGeometryVoile && f_formGeometryVoile->NewPC()) index = kNbPagesBateau;
  if (index >= 0 && index < TabControlTop->count()) {
    const QSignalBlocker bloque(TabControlTop);
    TabControlTop->setCurrentIndex(index);
  }
  // Called by hand because the signal was blocked, and because none is sent when the index is
  // already the current one.
  if (index >= 0 && index < TabControlTop->count()) TabControlTopChange();
  UpdateUnitCaptions();
  if (f_modeAuto) {
    const QSignalBlocker bloque(TabControlTop);
    while (TabControlTop->count() > kNbPagesBateau + 1) TabControlTop->removeTab(TabControlTop->count() - 1);
  }
  initSize(TabSheetSail->height());
}

void TFormGeometryBoatKwo::pageDevenueVisible(QWidget* p_page) {
  // The sail tabs share one page, so moving between them ends here and does not reset the sail
  // inputs from the boat again. Only coming from a boat page does.
  if (p_page == f_pageVisible) return;
  f_pageVisible = p_page;
  if (p_page == TabSheetCustomerInformation) {
    const t_BoatGenOD* b = GetBoatKwoGeometry();
    // The note is hidden once the bound sheet has an order reference.
    LabelIssetOrderRef->setVisible(!b || b->f_OrderRef.empty());
  } else if (p_page == TabSheetBoatMeasurements) {
    // I, P and other values may have been changed on another page, so the spreader levels are
    // evaluated again.
    ComboBoxSpreaderNb2Change();
  } else if (p_page == TabSheetSail) {
    GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
  }
}

void TFormGeometryBoatKwo::TabControlTopChange() {
  const int i = TabControlTop->currentIndex();
  // The index is -1 when the bar has no tabs.
  if (i < 0) return;
  QWidget* pages[kNbPagesBateau] = {TabSheetCustomerInformation, TabSheetBoat, TabSheetBoatMeasurements,
                                    TabSheetHullMeasurements};
  // An index past the boat pages belongs to the sail window. With four boat pages, tab 5 shows the
  // sail page and selects 5 - 4 = 1, its second inner page.
  QWidget* page = i < kNbPagesBateau ? pages[i] : TabSheetSail;
  PageControlBoatAndSail->setCurrentWidget(page);
  if (i >= kNbPagesBateau)
    if (QTabWidget* pc = FindPageControlFormGeometry(); pc && i - kNbPagesBateau < pc->count())
      pc->setCurrentIndex(i - kNbPagesBateau);
  pageDevenueVisible(page);
  // While a new sheet is being entered, OK acts as Next up to the last tab, and Apply waits until
  // then. OkOuApply tests the same condition, so the two must change together.
  const bool suivant = i < TabControlTop->count() - 1 && f_NewPriseCotesMode;
  TBXItemOk->setText(QString::fromUtf8(suivant ? kTexteNext : kTexteOk));
  TBXItemApply->setEnabled(!suivant);
}

// Shared by OK and Apply, which differ only in p_fermer. The steps are: move to the next tab if
// there is one to visit, check the values, check the ident, hand the result over, clear the
// new-sheet flags, and close if asked. A refusal leaves the window open and the flags unchanged.
void TFormGeometryBoatKwo::OkOuApply(bool p_fermer) {
  const int i = TabControlTop->currentIndex();
  if (f_NewPriseCotesMode && i < TabControlTop->count() - 1) {
    TabControlTop->setCurrentIndex(i + 1);  // runs the tab change
    return;
  }
  std::string erreurs, ident;
  const bool valide = CheckInputValues(erreurs, ident);
  // Adds the detail left by CheckInputValues to the message, on a line of its own, when there is
  // any.
  auto refuser = [&erreurs](std::string p_message) {
    if (!erreurs.empty()) p_message += "\r\n  --> " + erreurs;
    ShowMessage(p_message);
  };
  if (!valide) {
    refuser("Some values are missing or invalid.");
    return;
  }
  // An ident already in use would make two measurements impossible to tell apart, so the reserved
  // list is searched before anything is handed over.
  for (int32_t k = 0; k < f_stringListIdentReserves.Count(); ++k)
    if (SameText(f_stringListIdentReserves[k], ident)) {
      refuser("The measurement ID is already used. Please choose another one.");
      return;
    }
  if (ident.empty()) {
    refuser("The measurement ID is invalid. Please choose another one.");
    return;
  }
  TFormGeometry* voile = f_formGeometryVoile.get();
  // Must run before the flags below are cleared, because it is told through them whether the boat
  // and the sail are new.
  if (f_ValidPriseCotesProc)
    f_ValidPriseCotesProc(this, voile, f_NewPC, voile && voile->NewPC(), voile ? voile->Geometry() : nullptr,
                          f_identificateurGeo);
  // Once accepted, the sheet is no longer new: after Apply, the button reads OK again at the next
  // tab change and the tabs may be visited in any order.
  f_NewPriseCotesMode = false;
  f_NewPC = false;
  if (voile) voile->SetNewPC(false);
  if (!p_fermer) return;
  // In a modal run the result ends the loop of ShowModal, which hides the window; otherwise the
  // window is closed directly.
  if (EnModal()) SetModalResult(mrOk);
  else close();
}

void TFormGeometryBoatKwo::TBXItemCancelClick() {
  if (EnModal()) SetModalResult(mrCancel);
}

void TFormGeometryBoatKwo::Close() {
  // The modal result is mrCancel even when a library file was chosen just before; f_TRJAFileToLoad
  // is what tells the two cases apart.
  if (EnModal()) SetModalResult(mrCancel);
  else close();
}

// Shows the window and waits in an event loop of its own until SetModalResult ends it. The result
// is reset first, so that one from an earlier run is not returned.
int32_t TFormGeometryBoatKwo::ShowModal() {
  QEventLoop boucle;
  f_modalResult = mrNone;
  f_boucleModale = &boucle;
  // Must be set while the window is hidden, as Qt applies a change of modality only when the
  // window is next shown.
  setWindowModality(Qt::ApplicationModal);
  show();
  boucle.exec();
  // The loop is a local object, so the pointer must be cleared before this method returns.
  f_boucleModale = nullptr;
  hide();
  setWindowModality(Qt::NonModal);
  return f_modalResult;
}

void TFormGeometryBoatKwo::SetModalResult(int32_t p_resultat) {
  f_modalResult = p_resultat;
  // Outside a modal run the result is only stored.
  if (f_boucleModale) f_boucleModale->quit();
}

void TFormGeometryBoatKwo::closeEvent(QCloseEvent* p_event) {
  if (f_FormPriseCotesCloseProc) f_FormPriseCotesCloseProc(this);
  // Closing by the title bar ends the modal loop as a cancel. A result already set is kept.
  if (EnModal() && f_modalResult == mrNone) SetModalResult(mrCancel);
  TFormGeometry::closeEvent(p_event);
}

void TFormGeometryBoatKwo::resizeEvent(QResizeEvent* p_event) {
  TFormGeometry::resizeEvent(p_event);
  initSize(TabSheetSail->height());
}

bool TFormGeometryBoatKwo::eventFilter(QObject* p_objet, QEvent* p_event) {
  if (p_event->type() == QEvent::MouseButtonPress) {
    auto* souris = static_cast<QMouseEvent*>(p_event);
    // The press is only observed and still goes on to the input, so the cursor is placed as usual.
    if (p_objet == Controle("LabeledEditI") || p_objet == Controle("LabeledEditP"))
      LabeledEditIMouseDown(int(souris->modifiers()));
    else if (p_objet == ImageBoat)
      JvScrollBoxBoatInformation->setFocus();
  } else if (p_event->type() == QEvent::Wheel) {
    // The first scroll box that takes the wheel stops the event, which keeps an input under the
    // pointer from using it as well.
    for (QScrollArea* boite : {JvScrollBoxAdmin, JvScrollBoxBoatInformation, JvScrollBoxBoat, JvScrollBoxHull})
      if (RoulerBoite(boite, p_objet, p_event)) return true;
  }
  return TFormGeometry::eventFilter(p_objet, p_event);
}

// ---- Page helpers

void TFormGeometryBoatKwo::ComboBoxSpreaderNb2Change() {
  // Shows as many level panels as the number read from the box, then evaluates heights and lengths
  // on a draft. Only the spreader texts are written back, so other inputs and the bound sheet are
  // left as they are.
  const int32_t n = NbBarresDeTexte(ComboBoxSpreaderNb2->currentText().toStdString());
  for (QWidget* niveau : PanelLevel) niveau->hide();
  PanelSpreaderLevels->hide();
  PanelSpreaderType->hide();
  if (n > 0) {
    PanelSpreaderLevels->show();
    PanelSpreaderType->show();
    int x = int(std::lrint(50 * f_scale));
    // At most six levels exist, so a larger number shows six. With n = 3 at a scale of 1, the
    // panels stand at 50, 141 and 232, and the row is 323 wide.
    for (int k = 0; k < 6 && n >= k + 1; ++k) {
      PanelLevel[k]->move(x, 0);
      PanelLevel[k]->show();
      x += PanelLevel[k]->width() + 1;
    }
    PanelSpreaderLevels->setMinimumWidth(x);
  }
  std::unique_ptr<t_BoatGenOD> s = feuilleBrouillonBateau(GetBoatKwoGeometry());
  FillGeometryObjWithInterface(s.get());
  s->EvaluateSpreaderHeightAndLength(/*p_forced=*/false);
  std::string ignorees;
  FillInterfaceWithGeometryObj(s.get(), ignorees, /*p_onlySpreaderData=*/true);
}

void TFormGeometryBoatKwo::ComboBoxMastBendChange() {
  // The measurements are asked only for the first item of the list. Texts are compared, not
  // indices, because the box is editable and the user may type the item.
  TBXAlignmentPanelMastBendMeasurement->setVisible(ComboBoxMastBend->currentText() == ComboBoxMastBend->itemText(0));
}

void TFormGeometryBoatKwo::LabeledEditBASRoofChange() {
  const int32_t signe = SigneBAS(Edit("LabeledEditBASRoof")->text().toStdString());
  // A negative answer leaves the warning as it stands; 1 shows it and 0 hides it.
  if (signe >= 0) LabelWarningBAS->setVisible(signe == 1);
}

void TFormGeometryBoatKwo::SpeedButtonEstimateMeasurementClick() {
  // The estimate works on a copy of the controls, so the bound sheet is unchanged and the user can
  // still cancel.
  std::unique_ptr<t_BoatGenOD> s = feuilleBrouillonBateau(GetBoatKwoGeometry());
  FillGeometryObjWithInterface(s.get());
  s->InitValuesFromIJPE();
  std::string ignorees;
  FillInterfaceWithGeometryObj(s.get(), ignorees, false);
  s.reset();
  // Writing the controls blocked their signals, so the spreader levels and the tack reference
  // warning are brought up to date here.
  ComboBoxSpreaderNb2Change();
  LabeledEditBASRoofChange();
}

// Converts the rake distance to an angle, lets the user edit it, and converts it back. Both ways
// treat the distance as an arc of radius P, so the two formulas must stay inverse to each other.
void TFormGeometryBoatKwo::TBXItemEvalMastRakeClick() {
  const t_unitesGeometrie& u = UnitesGeometrie();
  const std::string texteP = Edit("LabeledEditP")->text().toStdString();
  const float p = LireLongueur(texteP, u, 0);
  if (p < kPMinRake) {
    ShowMessage("Error: invalid P value: " + texteP);
    return;
  }
  QLineEdit* rake = Edit("LabeledEditMastRake");
  const float distance = LireLongueur(rake->text().toStdString(), u, 0, /*p_petite=*/true);
  // For P = 12 and a rake of 0.3 in the same unit, 0.3 / 12 = 0.025 radian, about 1.432 degrees.
  // On the way back, 12 * 1.432 / 180 * pi gives about 0.3 again.
  const double angle = double(distance) / p / std::numbers::pi * 180;
  std::string texte = ValeurToStrUnite(TU_DEGRE, u.angle, TM_ANGLE, angle, 3, false);
  if (!SaisirTexte("Mast rake evaluation", "Enter the mast rake angle (\xC2\xB0):", texte, 180)) return;
  float degres = 0;
  // If the text cannot be read as an angle, the rake keeps its former value.
  if (!TexteVersAngle(texte, u, degres)) return;
  rake->setText(QString::fromStdString(LongueurVersTexte(double(p) * degres / 180 * std::numbers::pi, u, true)));
}

void TFormGeometryBoatKwo::LabeledEditIMouseDown(int p_modifiers) {
  if (!DemandeValeursExemple(p_modifiers)) return;
  for (const auto& [nom, texte] : ValeursExempleBateau()) {
    QWidget* w = Controle(nom);
    // Signals are not blocked in this method, so the other handlers run as the values arrive. The
    // spreader handler is also called directly, as no signal is sent when the text was already the
    // same.
    if (w == ComboBoxSpreaderNb2) {
      ComboBoxSpreaderNb2->setCurrentText(QString::fromUtf8(texte));
      ComboBoxSpreaderNb2Change();
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
      // An example text missing from the list gives -1 and so clears the selection.
      if (c->isEditable()) c->setCurrentIndex(c->findText(QString::fromUtf8(texte)));
      else c->setCurrentIndex(StrToIntDefaut(texte, -1));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setText(QString::fromUtf8(texte));
    }
  }
}

// ---- Library and web links

void TFormGeometryBoatKwo::TBXLinkAddCurrentBoatMeasurementsToLibraryClick() {
  // A library file set for this window comes before the default one.
  const std::string fichier = f_fichierBibliotheque.empty() ? GetBoatLibraryFileName() : f_fichierBibliotheque;
  std::error_code ec;
  // The form with an error code reports an unreadable path as not a file instead of throwing.
  if (!std::filesystem::is_regular_file(fichier, ec)) {
    ShowMessage("Boat library file not found in the program folder.");
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TStringList lignes;
  t_encodageFichierBateaux encodage = t_encodageFichierBateaux::cp1252;
  // The encoding found on reading is used again for writing, so the existing lines keep theirs.
  bool ecrit = LireLignesFichierBateaux(fichier, lignes, encodage);
  if (ecrit) {
    // The separator is taken from the existing lines, so that the new line can be read along with
    // them. The new line comes from the controls, not from the bound sheet.
    const std::string sep = SeparateurFichierBateaux(lignes);
    lignes.Add(LigneBibliothequeBateau(LireControles(), UnitesGeometrie(), sep));
    try {
      EcrireLignesFichierBateaux(fichier, lignes, encodage);
    } catch (const std::exception& e) {
      // Each override cursor must be undone once, so this early return restores it itself, before
      // the message appears.
      QApplication::restoreOverrideCursor();
      ShowMessage(e.what());
      return;
    }
    // A library window already created is reloaded, so that the new boat appears in it.
    if (f_formBaseBateau) {
      std::string sep2;
      f_formBaseBateau->LoadBoatFile(fichier, sep2);
    }
  }
  QApplication::restoreOverrideCursor();
  if (!ecrit) {
    ShowMessage("Boat library file not found in the program folder.");
    return;
  }
  ShowMessage("The current boat measurements have been added to the library!");
}

void TFormGeometryBoatKwo::TBXLinkOpenBoatDialogClick() {
  // The library window is created at the first use and kept, so the file is not loaded again at
  // each opening.
  if (!f_formBaseBateau) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    f_formBaseBateau = new TFormBaseBateau(nullptr, f_fichierBibliotheque);
    QApplication::restoreOverrideCursor();
  }
  TFormBaseBateau& bibliotheque = *f_formBaseBateau;
  bibliotheque.JvComboBoxNomBateau->setCurrentText(Edit("LabeledEditBoatType")->text());
  bibliotheque.SetTRJALibraryFolder(f_TRJALibraryFolder);
  if (f_montrerBibliotheque) f_montrerBibliotheque(bibliotheque);
  // Leaving without OK, or without a boat selected, changes nothing in this window.
  if (!bibliotheque.f_sortieOK || !bibliotheque.f_boatSelected) return;
  const t_BoatGenOD& b = *bibliotheque.f_boatSelected;
  const t_unitesGeometrie& u = UnitesGeometrie();
  const std::pair<const char*, float> dimensions[] = {
      {"LabeledEditI", b.f_I},   {"LabeledEditJ", b.f_J},   {"LabeledEditP", b.f_P},
      {"LabeledEditE", b.f_E},   {"LabeledEditLP", b.f_LP}, {"LabeledEditI1", b.f_I1},
      {"LabeledEditJ1", b.f_J1}, {"LabeledEditI2", b.f_I2}, {"LabeledEditJ2", b.f_J2}};
  // The dimensions go to the controls only; the bound sheet follows at the next
  // FillGeometryWithInterface.
  for (const auto& [nom, valeur] : dimensions) Edit(nom)->setText(QString::fromStdString(LongueurVersTexte(valeur, u)));
  // A value below -999 is not a measurement; the input then keeps its content.
  if (b.f_BASRoof >= -999) Edit("LabeledEditBASRoof")->setText(QString::fromStdString(LongueurVersTexte(b.f_BASRoof, u)));
  Edit("LabeledEditBoatType")->setText(QString::fromStdString(b.f_type));
  ComboBoxRigType->setCurrentText(QString::fromStdString(b.f_greement));
  ComboBoxJauge->setCurrentText(QString::fromStdString(b.f_jauge));
  // The associated data need both a file name in the library line and a known folder. This test
  // also ensures that the folder is not empty when its last character is read below.
  if (b.f_BrevixModelFilename.empty() || f_TRJALibraryFolder.empty()) return;
  if (MessageDlg("Load the associated data from the library?\r\n(Warning, this will reset all the data of this project!)",
                 mtConfirmation, mbYesNo) != mrYes)
    return;
  // Only a file of the library folder may be loaded, whatever the library line names.
  std::string dossier = f_TRJALibraryFolder;
  if (dossier.back() != '/') dossier += '/';
  const std::string chemin = dossier + nomDeBaseBrevix(b.f_BrevixModelFilename);
  std::error_code ec;
  // The path equals the folder when the name was reduced to nothing, as for "..", so there is no
  // file to load.
  if (chemin != dossier && std::filesystem::is_regular_file(chemin, ec)) {
    // The file is only noted here. The window then closes and leaves the loading to its caller.
    f_TRJAFileToLoad = chemin;
    Close();
  } else {
    ShowMessage("Error! file not found: " + chemin);
  }
}

void TFormGeometryBoatKwo::TBXLinkWebSearchClick() {
  // Only a secure search page is opened.
  if (f_pageRecherche.rfind("https://", 0) != 0) return;
  // Goes through the replaceable opener, so SetOuvreurUrl also governs this search.
  ouvreurUrl()(UrlRechercheBateau(f_pageRecherche, Edit("LabeledEditBoatType")->text().toStdString()));
}
