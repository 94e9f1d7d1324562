#include "app/widgets/combo_item_hint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace {

// Offset of the hint from the cursor, and the margins the hint adds around its text.
constexpr int kDecalageCurseur = 16;
constexpr int kMargeLargeur = 8;
constexpr int kMargeHauteur = 2;

// The list view whose viewport (or itself) is the window, when that view is a combo's
// drop-down list; nullptr otherwise.
QAbstractItemView* listeDeroulante(QWidget* p_fenetre) {
  if (!p_fenetre) return nullptr;
  auto* vue = qobject_cast<QAbstractItemView*>(p_fenetre);
  if (!vue) vue = qobject_cast<QAbstractItemView*>(p_fenetre->parentWidget());
  if (!vue || (p_fenetre != vue && p_fenetre != vue->viewport())) return nullptr;
  QWidget* conteneur = vue->window();
  if (!conteneur || conteneur == vue || !(conteneur->windowFlags() & Qt::Popup)) return nullptr;
  return qobject_cast<QComboBox*>(conteneur->parentWidget()) ? vue : nullptr;
}

// Hides the hint when the drop-down list closes.
class t_fermetureListeHint : public QObject {
public:
  t_fermetureListeHint(QObject* p_parent, TComboItemHint& p_hint) : QObject(p_parent), f_hint(&p_hint) {}
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    if (p_event->type() == QEvent::Hide && f_hint) {
      f_hint->hide();
      // Opened again over the same entry, the list shows its hint again.
      f_hint->FControlName.clear();
    }
    return QObject::eventFilter(p_objet, p_event);
  }

private:
  QPointer<TComboItemHint> f_hint;
};

}  // namespace

TComboItemHint::TComboItemHint(QWidget* p_parent)
    : QWidget(p_parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
}

TComboItemHint::~TComboItemHint() {
  for (QPointer<QObject>& f : f_filtresFermeture) delete f.data();
}

QSize TComboItemHint::MesurerTexte(const QString& p_texte) const {
  const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
  const int largeurMax = ecran ? ecran->availableGeometry().width() : 1024;
  return QFontMetrics(font()).boundingRect(QRect(0, 0, largeurMax, 0), Qt::AlignLeft | Qt::TextWordWrap, p_texte).size();
}

void TComboItemHint::ActivateHint(const QRect& p_rectangle, const QString& p_texte) {
  f_texte = p_texte;
  setGeometry(p_rectangle);
  show();
  update();
}

void TComboItemHint::Paint(QPainter& p_peintre) {
  const QSize texte = MesurerTexte(f_texte);
  p_peintre.setPen(palette().color(QPalette::ToolTipText));
  p_peintre.drawText(QRect(kMargeLargeur / 2, 0, width(), texte.height()), Qt::AlignLeft | Qt::TextWordWrap, f_texte);
  if (!f_image.isNull()) p_peintre.drawPixmap(0, texte.height() + kMargeHauteur, f_image);
}

void TComboItemHint::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  Paint(peintre);
}

QRect RectangleComboItemHint(const QPoint& p_curseur, const QSize& p_texte, const QSize& p_image) {
  const int gauche = p_curseur.x() + kDecalageCurseur, haut = p_curseur.y() + kDecalageCurseur;
  int largeur = p_texte.width(), hauteur = p_texte.height();
  if (!p_image.isEmpty()) {
    largeur = std::max(largeur, p_image.width());
    hauteur += p_image.height();
  }
  return QRect(gauche, haut, largeur + kMargeLargeur, hauteur + kMargeHauteur);
}

void ResetHintKey(TComboItemHint& p_hint, const std::string& p_cle) {
  if (p_cle == p_hint.FControlName) return;
  p_hint.hide();
  p_hint.DoHint = true;
  p_hint.FControlName = p_cle;
}

void ShowHintAtCursor(TComboItemHint& p_hint, const std::string& p_cle, const QString& p_texte,
                      const QPoint& p_curseur) {
  ResetHintKey(p_hint, p_cle);
  // Same entry as last time: not drawn again.
  if (!p_hint.DoHint) return;
  // Beside the cursor, sized to the text and the picture.
  const QRect r = RectangleComboItemHint(p_curseur, p_hint.MesurerTexte(p_texte),
                                         p_hint.f_image.isNull() ? QSize() : p_hint.f_image.size());
  p_hint.ActivateHint(r, p_texte);
  p_hint.DoHint = false;
}

void ShowComboItemHint(QWidget* p_fenetreSousCurseur, const QPoint& p_curseur, TComboItemHint& p_hint,
                       const std::vector<QPixmap>* p_images, const std::vector<std::string>* p_commentaires,
                       const QComboBox* p_combo) {
  // Only over the open list of a combo.
  QAbstractItemView* vue = listeDeroulante(p_fenetreSousCurseur);
  if (!vue) return;
  // The entry under the cursor.
  const QModelIndex index = vue->indexAt(vue->viewport()->mapFromGlobal(p_curseur));
  if (!index.isValid()) return;
  const QString texteEntree = index.data(Qt::DisplayRole).toString();
  const size_t n = size_t(index.row());
  // Its comment, when it has one, else its text.
  QString texte = texteEntree;
  if (p_commentaires && n < p_commentaires->size() && !(*p_commentaires)[n].empty())
    texte = QString::fromStdString((*p_commentaires)[n]);
  p_hint.f_image = p_images && n < p_images->size() ? (*p_images)[n] : QPixmap();
  // The entry's key, per combo: the same entry is not hinted twice in a row.
  const std::string cle =
      p_combo ? p_combo->objectName().toStdString() + texteEntree.toStdString() : texteEntree.toStdString();
  ShowHintAtCursor(p_hint, cle, texte, p_curseur);
}

void InstallerComboItemHint(QComboBox& p_combo, TComboItemHint& p_hint,
                            std::shared_ptr<const t_listesComboItemHint> p_listes) {
  QAbstractItemView* vue = p_combo.view();
  vue->setMouseTracking(true);
  QPointer<TComboItemHint> hint(&p_hint);
  QObject::connect(vue, &QAbstractItemView::entered, &p_combo, [vue, hint, p_listes, combo = &p_combo] {
    if (!hint) return;
    ShowComboItemHint(vue->viewport(), QCursor::pos(), *hint, p_listes ? &p_listes->images : nullptr,
                      p_listes ? &p_listes->commentaires : nullptr, combo);
  });
  auto* filtre = new t_fermetureListeHint(vue, p_hint);
  vue->window()->installEventFilter(filtre);
  p_hint.f_filtresFermeture.emplace_back(filtre);
}
