/*
 * Builds and updates the common parts of the sail input windows: scrolling tabs, titled panels and
 * one-line inputs. A window makes its scroll box, adds panels, then fills each panel with rows of
 * caption, edit and mark. The rows are not recorded anywhere; captions and marks are found again
 * by their position in the row's layout, so that order is a contract.
 */
#include "measure/window/sail_window_helpers.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// Other modifiers do not matter: Ctrl+Shift+Alt passes, Ctrl alone does not.
bool DemandeValeursExemple(int p_modifiers) {
  const int requis = int(Qt::ControlModifier) | int(Qt::ShiftModifier);
  return (p_modifiers & requis) == requis;
}

void RemplirValeursExemple(std::initializer_list<std::pair<QLineEdit*, const char*>> p_valeurs) {
  for (const auto& [edit, texte] : p_valeurs)
    if (edit) edit->setText(QString::fromUtf8(texte));
}

void AppliquerLegendesUnite(std::initializer_list<std::pair<QLabel*, const char*>> p_legendes,
                            const std::string& p_symbole) {
  for (const auto& [label, prefixe] : p_legendes)
    if (label) label->setText(QString::fromStdString(LegendeAvecUnite(prefixe, p_symbole)));
}

void AppliquerLegendesUniteBoutons(std::initializer_list<std::pair<QAbstractButton*, const char*>> p_legendes,
                                   const std::string& p_symbole) {
  for (const auto& [bouton, prefixe] : p_legendes)
    if (bouton) bouton->setText(QString::fromStdString(LegendeAvecUnite(prefixe, p_symbole)));
}

QWidget* PanneauGeometrie(const char* p_nom, const char* p_titre) {
  auto* panneau = new QWidget;
  panneau->setObjectName(QString::fromUtf8(p_nom));
  auto* pile = new QVBoxLayout(panneau);
  pile->setContentsMargins(4, 2, 4, 2);
  pile->setSpacing(2);
  if (p_titre) {
    auto* titre = new QLabel(QString::fromUtf8(p_titre));
    // Plain text keeps Qt from reading a title with markup characters as rich text.
    titre->setTextFormat(Qt::PlainText);
    QFont police = titre->font();
    police.setBold(true);
    titre->setFont(police);
    pile->addWidget(titre);
  }
  return panneau;
}

void AjouterAuPanneau(QWidget* p_panneau, QWidget* p_widget) {
  // A panel with no vertical box layout is left unchanged, and the widget is then not attached to
  // it.
  if (auto* pile = qobject_cast<QVBoxLayout*>(p_panneau->layout())) pile->addWidget(p_widget);
}

QLineEdit* LigneEditGeometrie(QWidget* p_panneau, const char* p_nom, const char* p_legende, const char* p_marque,
                              QLabel** pv_legende) {
  auto* ligne = new QWidget;
  auto* h = new QHBoxLayout(ligne);
  h->setContentsMargins(0, 0, 0, 0);
  auto* legende = new QLabel(QString::fromUtf8(p_legende));
  legende->setMinimumWidth(170);
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf8(p_nom));
  edit->setFixedWidth(100);
  h->addWidget(legende);
  h->addWidget(edit);
  // The label is made even without a mark, so that MarqueLigne finds one at rank 2 in each row and
  // text can be set later.
  auto* marque = new QLabel(p_marque ? QString::fromUtf8(p_marque) : QString());
  h->addWidget(marque);
  h->addStretch(1);
  AjouterAuPanneau(p_panneau, ligne);
  if (pv_legende) *pv_legende = legende;
  return edit;
}

void DecocherGroupe(QButtonGroup* p_groupe) {
  const bool exclusif = p_groupe->exclusive();
  // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for the
  // loop and then restored to what it was.
  p_groupe->setExclusive(false);
  for (QAbstractButton* b : p_groupe->buttons()) b->setChecked(false);
  p_groupe->setExclusive(exclusif);
}

// Moves the listed widgets to the top in the given order; the others follow in their old order. A
// column A, B, C ordered with C, A becomes C, A, B. Null entries use up no rank.
void OrdonnerColonne(QWidget* p_colonne, std::initializer_list<QWidget*> p_ordre) {
  auto* pile = qobject_cast<QVBoxLayout*>(p_colonne->layout());
  if (!pile) return;
  int rang = 0;
  for (QWidget* w : p_ordre) {
    if (!w) continue;
    pile->removeWidget(w);
    pile->insertWidget(rang++, w);
  }
}

namespace {
// Gives null as soon as one link is missing: the edit, its parent, the layout or the rank. A
// stretch item also gives null, as it has no widget.
QLabel* elementLigneGeometrie(QLineEdit* p_edit, int p_rang) {
  QWidget* ligne = p_edit ? p_edit->parentWidget() : nullptr;
  QLayout* h = ligne ? ligne->layout() : nullptr;
  QLayoutItem* item = h && p_rang < h->count() ? h->itemAt(p_rang) : nullptr;
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}
}  // namespace

QLabel* LegendeLigne(QLineEdit* p_edit) { return elementLigneGeometrie(p_edit, 0); }
QLabel* MarqueLigne(QLineEdit* p_edit) { return elementLigneGeometrie(p_edit, 2); }

// The window must not have a layout yet, since one is installed on it here. The tab widget and its
// page come back through the two reference parameters.
QScrollArea* OngletMesuresDefilant(QWidget* p_fenetre, QTabWidget*& pv_pages, QWidget*& pv_onglet,
                                   const char* p_nomDefilement, const char* p_titre) {
  auto* principal = new QVBoxLayout(p_fenetre);
  principal->setContentsMargins(0, 0, 0, 0);
  pv_pages = new QTabWidget(p_fenetre);
  pv_pages->setObjectName(QStringLiteral("PageControl"));
  principal->addWidget(pv_pages);
  pv_onglet = new QWidget;
  QScrollArea* defilement = BoiteDefilante(pv_onglet, p_nomDefilement);
  // Mouse and wheel events of a scroll area arrive at its viewport, so the window's filter is
  // installed there and not on the area.
  defilement->viewport()->installEventFilter(p_fenetre);
  pv_pages->addTab(pv_onglet, QString::fromUtf8(p_titre));
  return defilement;
}

QScrollArea* BoiteDefilante(QWidget* p_page, const char* p_nom) {
  auto* disposition = new QVBoxLayout(p_page);
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* boite = new QScrollArea(p_page);
  boite->setObjectName(QString::fromUtf8(p_nom));
  boite->setFrameShape(QFrame::NoFrame);
  // Lets the content widget follow the width of the box instead of keeping its own size.
  boite->setWidgetResizable(true);
  boite->setFocusPolicy(Qt::StrongFocus);
  disposition->addWidget(boite);
  return boite;
}
