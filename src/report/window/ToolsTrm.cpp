/*
 * Builds menus that browse folders, and provides two small helpers for combo boxes and formula
 * lists. Each folder item carries its path as hint and its depth as tag; when its submenu opens,
 * RefillFolderSubmenu empties it and passes both back to FillMenuWithFoldersAndFiles, so only
 * opened folders are read from disk. The click handler and file extension are not stored on the
 * items but in one shared setting, written by a fill at level 0, which must therefore come first.
 */
#include "report/window/ToolsTrm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kMargeListeDeroulante = 10;
constexpr const char* kProprieteTag = "trmTag";

// The settings of the folder-and-file menus: one menu is served at a time.
struct t_reglagesMenuDossiers {
  t_clicMenuFichier clic;
  std::string extension;
};

// The static outlives the menus, whose later openings read it. A level 0 fill with another handler
// or extension also changes what submenus built earlier will show when reopened.
t_reglagesMenuDossiers& reglagesMenuDossiers() {
  static t_reglagesMenuDossiers reglages;
  return reglages;
}

void trierSansCasse(QStringList& pv_liste) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::sort(pv_liste.begin(), pv_liste.end(),
            [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

// The hint is stored twice: as data, which HintMenuItem reads back, and as the status tip for
// display. Folder navigation depends on the data, so it must stay the full path.
void preparerItem(QAction* pv_item, const std::string& p_hint, int32_t p_tag, bool p_surligne) {
  pv_item->setData(QString::fromStdString(p_hint));
  pv_item->setStatusTip(QString::fromStdString(p_hint));
  pv_item->setProperty(kProprieteTag, p_tag);
  pv_item->setCheckable(false);
  if (p_surligne) pv_item->setProperty("highlighted", true);
}

// A folder submenu fills itself each time it opens.
QMenu* sousMenuDossier(const QString& p_caption, const QString& p_dossier, int32_t p_niveau, QMenu* p_parent) {
  QMenu* sous = AddSubmenuItem(p_caption.toStdString(), p_dossier.toStdString(), p_niveau, false, {}, p_parent);
  QObject::connect(sous, &QMenu::aboutToShow, sous, [sous] { RefillFolderSubmenu(sous); });
  return sous;
}

}  // namespace

void FillMenuWithFoldersAndFiles(const std::string& p_dossier, QMenu* p_parent, const std::string& p_extension,
                                 int32_t p_niveau, const t_clicMenuFichier& p_clic) {
  if (!p_parent) return;
  if (p_niveau == 0) reglagesMenuDossiers() = {p_clic, p_extension};
  const QDir dossier(QString::fromStdString(p_dossier));
  QStringList dossiers, fichiers;
  // The extension is expected without its dot, and the comparison ignores case: pdf matches
  // Plan.PDF.
  const QString extension = "." + QString::fromStdString(p_extension).toLower();
  for (const QFileInfo& e : dossier.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    // The suffix test looks only at the part after the last dot, so a compound extension such as
    // tar.gz matches no file.
    if (e.isDir()) dossiers << e.absoluteFilePath();
    else if (e.isFile() && e.fileName().toLower().endsWith(extension) &&
             ("." + e.suffix().toLower()) == extension)
      fichiers << e.absoluteFilePath();
  }
  // The sort runs on full paths, but all entries share the same folder, so the order is that of
  // their names.
  trierSansCasse(dossiers);
  trierSansCasse(fichiers);
  QDir parent = dossier;
  // Only the starting folder and those above it offer a way up; a folder at level 1 was reached
  // from its parent's menu. The parent of level 0 gets -1, and the folders listed in it get 0
  // again. At the root cdUp fails and no entry is added.
  if (p_niveau <= 0 && parent.cdUp() && parent.absolutePath() != dossier.absolutePath())
    sousMenuDossier(kParentFolderItem, QDir::cleanPath(parent.absolutePath()), p_niveau - 1, p_parent);
  for (const QString& d : dossiers) sousMenuDossier(QFileInfo(d).fileName(), d, p_niveau + 1, p_parent);
  // A file's tag is its index in the sorted list, not a level. The caption drops only the last
  // suffix: a.b.pdf shows as a.b.
  for (int i = 0; i < fichiers.size(); ++i)
    AddMenuItem(QFileInfo(fichiers[i]).completeBaseName().toStdString(), fichiers[i].toStdString(), i, false,
                reglagesMenuDossiers().clic, p_parent);
}

void RefillFolderSubmenu(QMenu* p_sousMenu) {
  if (!p_sousMenu) return;
  QAction* item = p_sousMenu->menuAction();
  // Without this, every opening would append the folder's content once more.
  DeleteSubmenuItemsFrom(p_sousMenu, 0);
  // A copy, because the fill takes references and rewrites the shared settings when the level is
  // 0, as happens after going up and down again.
  const t_reglagesMenuDossiers reglages = reglagesMenuDossiers();
  FillMenuWithFoldersAndFiles(HintMenuItem(item), p_sousMenu, reglages.extension, TagMenuItem(item), reglages.clic);
}

// Works on a snapshot of the actions, so removals do not shift the indices. Items before p_indice
// stay, and a negative index counts as 0.
void DeleteSubmenuItemsFrom(QMenu* p_menu, int32_t p_indice) {
  if (!p_menu) return;
  const QList<QAction*> items = p_menu->actions();
  for (int i = std::max(0, p_indice); i < items.size(); ++i) {
    QAction* a = items[i];
    p_menu->removeAction(a);
    // A submenu takes its own action with it, so only one of the two is deleted. Objects with
    // another parent are merely removed. Deletion is deferred to the event loop because one of
    // these items may still be delivering a signal.
    if (QMenu* sous = a->menu(); sous && sous->parent() == p_menu) sous->deleteLater();
    else if (a->parent() == p_menu) a->deleteLater();
  }
}

QMenu* AddSubmenuItem(const std::string& p_caption, const std::string& p_hint, int32_t p_tag, bool p_surligne,
                      const t_clicMenuFichier& p_clic, QMenu* p_parent) {
  QString caption = QString::fromStdString(p_caption);
  // Qt reads a single & as a shortcut mark; doubled, a folder named R&D shows as written.
  caption.replace("&", "&&");
  auto* sous = new QMenu(caption, p_parent);
  preparerItem(sous->menuAction(), p_hint, p_tag, p_surligne);
  if (p_surligne) sous->setStyleSheet("QMenu::title { color: blue; }");
  if (p_clic) {
    QAction* item = sous->menuAction();
    // The handler is captured by value, since the caller's reference may be gone by the time of
    // the click.
    QObject::connect(item, &QAction::triggered, item, [p_clic, item] { p_clic(item); });
  }
  if (p_parent) p_parent->addMenu(sous);
  return sous;
}

QAction* AddMenuItem(const std::string& p_caption, const std::string& p_hint, int32_t p_tag, bool p_surligne,
                     const t_clicMenuFichier& p_clic, QMenu* p_parent) {
  // The parent owns the item, which lets DeleteSubmenuItemsFrom delete it; with a null parent the
  // caller owns it.
  auto* item = new QAction(QString::fromStdString(p_caption), p_parent);
  preparerItem(item, p_hint, p_tag, p_surligne);
  if (p_clic) QObject::connect(item, &QAction::triggered, item, [p_clic, item] { p_clic(item); });
  if (p_parent) p_parent->addAction(item);
  return item;
}

std::string HintMenuItem(const QAction* p_item) { return p_item ? p_item->data().toString().toStdString() : std::string(); }

// A null item or one without the property gives 0, which is also the starting folder's level.
int32_t TagMenuItem(const QAction* p_item) { return p_item ? p_item->property(kProprieteTag).toInt() : 0; }

// Widens only the popup, never the box. If the widest text takes 120 pixels, the margin makes it
// 130; with a box of 100 and a frame of 1 it becomes 131, and a scroll bar of 16 gives 147. A box
// of 200 keeps the popup at 200.
void AdjustComboDropDownWidth(QComboBox& p_combo) {
  const QFontMetrics fm(p_combo.font());
  int largeur = 0;
  for (int i = 0; i < p_combo.count(); ++i) largeur = std::max(largeur, fm.horizontalAdvance(p_combo.itemText(i)));
  largeur += kMargeListeDeroulante;
  const QStyle* style = p_combo.style() ? p_combo.style() : QApplication::style();
  const int cadre = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &p_combo);
  if (p_combo.width() < largeur + cadre) largeur += cadre;
  // The list scrolls only when it has more items than it can show at once, and the bar would
  // otherwise cover the ends of the texts.
  if (p_combo.count() > p_combo.maxVisibleItems())
    largeur += style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &p_combo);
  p_combo.view()->setMinimumWidth(std::max(largeur, p_combo.width()));
}

void FillFormulaFunctionList(std::vector<std::string>& pv_liste) {
  static const char* const kModeles[] = {
      "Cos(X)", "Sin(X)", "Tan(X)", "ArcCos(X)", "ArcSin(X)", "ArcTan(X)", "ArcTan2(X)", "Ln(X)", "Sqrt(X)",
      "CoTan(X)", "Hypot(X,Y)", "Log10(X)", "Log2(X)", "LogN(Base, X)", "Power(Base, Exponent)", "Min(A, B)",
      "Max(A, B)", "Floor(X)", "Ceil(X)", "IfCond('condition', valIfTrue, valIfFalse)",
      "IfC('condition', valIfTrue, valIfFalse)", "Pi", "Abs(X)",
      "IfCondString('condition', 'stringValIfTrue', 'stringValIfFalse')",
      "IfCS('condition', 'stringValIfTrue', 'stringValIfFalse')",
      "IfCompareText('text1', 'text2', 'valIfSame', 'valIfDifferent')",
      "IfCT('text1', 'text2', 'valIfSame', 'valIfDifferent')",
      "ValueForText('textToCompare', ['compareToText1','compareToText2','compareToText3'...], [value1, value2, "
      "value3...], defaultValue)"};
  // Appends after what the list already holds, so a second call on the same list doubles the
  // templates.
  pv_liste.insert(pv_liste.end(), std::begin(kModeles), std::end(kModeles));
}
