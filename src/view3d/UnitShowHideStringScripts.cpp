/*
 * Mirrors the script items of f_logique in a one-column tree of check boxes and hands the user's
 * ticks back. MAJ carries captions, ticks and swatches from the logic to the tree; the two click
 * handlers copy the ticks the other way before they call the logic. Row i of the tree stands for
 * item i of the logic. f_interfaceConnected keeps the two directions apart: while it is false,
 * changes made to the tree by code are not taken for clicks.
 */
#include "view3d/UnitShowHideStringScripts.h"

#include <QHeaderView>
#include <QPainter>
#include <QShowEvent>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "view3d/UnitFormVisuSkeleton.h"

TFormShowHideStringScripts* FormShowHideStringScripts = nullptr;

namespace {

constexpr const char* kNomPlacementScripts = "confFormShowHideStringScripts";
constexpr int kLargeurClientScripts = 153, kHauteurClientScripts = 256;
constexpr int kGaucheScriptsDefaut = 500, kHautScriptsDefaut = 100;
constexpr int kCoteImageScripts = t_ShowHideStringScripts::kCoteVignette;
constexpr int kImagesEnteteScripts = 2;

// The swatch is stored row by row, so pixel (x, y) lies at y * side + x. The OR fills the top byte
// with 0xFF, the value Qt expects there in an RGB32 image.
QImage ImageDeVignette(const t_ShowHideStringScripts::t_vignette& p_vignette) {
  QImage image(kCoteImageScripts, kCoteImageScripts, QImage::Format_RGB32);
  for (int y = 0; y < kCoteImageScripts; ++y)
    for (int x = 0; x < kCoteImageScripts; ++x)
      image.setPixel(x, y, 0xFF000000u | p_vignette[size_t(y * kCoteImageScripts + x)]);
  return image;
}

// The header images: an empty box (some scripts hidden) and a ticked one (all shown).
QImage ImageEnteteScripts(bool p_coche) {
  QImage image(kCoteImageScripts, kCoteImageScripts, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::black);
  // A one-pixel pen draws a rectangle one pixel larger than the size given, so side - 3 leaves a
  // margin of one pixel on each side.
  p.drawRect(1, 1, kCoteImageScripts - 3, kCoteImageScripts - 3);
  if (p_coche) {
    p.drawLine(3, 7, 6, 10);
    p.drawLine(6, 10, 10, 3);
  }
  return image;
}

}  // namespace

// The destructor resets the global pointer, so a call after the window's destruction builds a new
// one.
TFormShowHideStringScripts* GetFormShowHideStringScripts() {
  if (!FormShowHideStringScripts) FormShowHideStringScripts = new TFormShowHideStringScripts();
  return FormShowHideStringScripts;
}

TFormShowHideStringScripts::TFormShowHideStringScripts(QWidget* p_parent) : QWidget(p_parent, Qt::Tool) {
  setObjectName("FormShowHideStringScripts");
  setWindowTitle("Display / Hide scripts");
  ListViewScripts = new QTreeWidget(this);
  ListViewScripts->setObjectName("ListViewScripts");
  ListViewScripts->setColumnCount(1);
  ListViewScripts->setRootIsDecorated(false);
  ListViewScripts->setIconSize(QSize(kCoteImageScripts, kCoteImageScripts));
  ListViewScripts->header()->setSectionsClickable(true);
  ListViewScripts->header()->setStretchLastSection(true);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(ListViewScripts);
  // Filled before majEntete runs below, because it indexes this list for the header icon.
  ImageList = {ImageEnteteScripts(false), ImageEnteteScripts(true)};
  // Qt also emits itemChanged when code sets a text, an icon or a check state, hence the test of
  // the flag.
  QObject::connect(ListViewScripts, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int) {
    if (f_logique.f_interfaceConnected) ListViewScriptsClick();
  });
  QObject::connect(ListViewScripts->header(), &QHeaderView::sectionClicked, this,
                   [this](int) { ListViewScriptsColumnClick(); });
  FormCreate();
  majEntete();
}

TFormShowHideStringScripts::~TFormShowHideStringScripts() {
  FormDestroy();
  // Other instances can be built through the public constructor; their end must not clear the
  // shared pointer.
  if (FormShowHideStringScripts == this) FormShowHideStringScripts = nullptr;
}

void TFormShowHideStringScripts::FormCreate() {
  f_logique.SetVoileSk(nullptr);
  f_logique.f_interfaceConnected = true;
  const t_configRecord& config = ConfigVisu3D();
  const t_configWindow& w = config.confWindows.confFormShowHideStringScripts;
  // A negative width selects the default place and size instead of those in the record.
  if (w.width < 0) {
    resize(kLargeurClientScripts, kHauteurClientScripts);
    move(kGaucheScriptsDefaut, kHautScriptsDefaut);
  } else {
    move(w.left, w.top);
    resize(w.width, w.height);
  }
  // Set before the first showing, since changing a window flag hides a visible widget in Qt.
  if (config.Misc.FibreScriptsToolbarAlwaysOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// Writes the placement once: through the settings object when the application object exists, else
// straight into the record. Both calls take width and height, then top before left.
void TFormShowHideStringScripts::FormDestroy() {
  if (f_detruite) return;
  f_detruite = true;
  // pos() and size() are the counterparts of the move() and resize() in FormCreate, so a saved
  // placement comes back unshifted.
  const QRect g(pos(), size());
  if (TrimoraSoftware)
    TrimoraSoftware->f_settings->SetConfigWindow(kNomPlacementScripts, g.width(), g.height(), g.y(), g.x(),
                                                 isVisible());
  else
    FillWindowRecord(ConfigVisu3D().confWindows.confFormShowHideStringScripts, g.width(), g.height(), g.y(), g.x(),
                     isVisible());
}

void TFormShowHideStringScripts::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  MAJ();
}

// Rows are reused: with 5 rows and 3 items, rows 0 to 2 are rewritten and the last two deleted.
// The flag goes back to its former value, not simply to true.
void TFormShowHideStringScripts::MAJ() {
  const bool connecte = f_logique.f_interfaceConnected;
  f_logique.f_interfaceConnected = false;
  // Drops the old swatches and keeps the two header images, so the swatch of item i is at index 2
  // + i.
  ImageList.resize(kImagesEnteteScripts);
  ListViewScripts->setUpdatesEnabled(false);
  f_logique.MAJ();
  const std::vector<t_ShowHideStringScripts::t_item>& items = f_logique.f_items;
  for (size_t i = 0; i < items.size(); ++i) {
    QTreeWidgetItem* item = ListViewScripts->topLevelItem(int(i));
    if (!item) {
      // Building the item with the tree as parent appends it, which puts it at row i.
      item = new QTreeWidgetItem(ListViewScripts);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    item->setText(0, QString::fromStdString(items[i].caption));
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(items[i].script)));
    item->setCheckState(0, items[i].coche ? Qt::Checked : Qt::Unchecked);
    ImageList.push_back(ImageDeVignette(items[i].vignette));
    item->setIcon(0, QIcon(QPixmap::fromImage(ImageList.back())));
  }
  // takeTopLevelItem only detaches a row, so the row must also be deleted.
  while (ListViewScripts->topLevelItemCount() > int(items.size()))
    delete ListViewScripts->takeTopLevelItem(ListViewScripts->topLevelItemCount() - 1);
  ListViewScripts->setUpdatesEnabled(true);
  majEntete();
  f_logique.f_interfaceConnected = connecte;
}

void TFormShowHideStringScripts::majEntete() {
  QTreeWidgetItem* entete = ListViewScripts->headerItem();
  entete->setText(0, QString::fromStdString(f_logique.CaptionEntete()));
  entete->setIcon(0, QIcon(QPixmap::fromImage(ImageList[size_t(f_logique.ImageEntete())])));
}

// Copies the ticks of all the rows, not just the changed one, then lets the logic apply them.
void TFormShowHideStringScripts::ListViewScriptsClick() {
  if (!f_logique.f_interfaceConnected) return;
  std::vector<t_ShowHideStringScripts::t_item>& items = f_logique.f_items;
  const int n = ListViewScripts->topLevelItemCount();
  items.resize(size_t(n));
  for (int i = 0; i < n; ++i) items[size_t(i)].coche = ListViewScripts->topLevelItem(i)->checkState(0) == Qt::Checked;
  f_logique.ItemClick();
}

void TFormShowHideStringScripts::ListViewScriptsColumnClick() {
  // Keep the items as the list shows them, then all shown or all hidden.
  const bool connecte = f_logique.f_interfaceConnected;
  f_logique.f_interfaceConnected = false;
  std::vector<t_ShowHideStringScripts::t_item>& items = f_logique.f_items;
  const int n = ListViewScripts->topLevelItemCount();
  items.resize(size_t(n));
  for (int i = 0; i < n; ++i) items[size_t(i)].coche = ListViewScripts->topLevelItem(i)->checkState(0) == Qt::Checked;
  f_logique.f_interfaceConnected = connecte;
  // ColumnClick changes the state of the items as a whole; MAJ must follow it to bring the check
  // boxes and the header into line.
  f_logique.ColumnClick();
  MAJ();
}
