#pragma once
// The hint window of the rig configuration menu: a configuration's description shown
// beside its item while the pointer rests on it.

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAction;
class QMenu;

// A window rectangle in screen pixels, edges included as the platform gives them.
struct t_rectBulle {
  int32_t gauche = 0, haut = 0, droite = 0, bas = 0;
  bool operator==(const t_rectBulle&) const = default;
};

// The hint window for a text of the measured size whose right edge is at p_droite and top
// at p_haut: 9 pixels wider on the left, 3 narrower on the right, 2 taller.
t_rectBulle RectangleBulleConfiguration(int32_t p_droite, int32_t p_haut, int32_t p_largeurTexte,
                                        int32_t p_hauteurTexte);

// Shows the hovered item's hint of one menu, placed against the menu's left edge and
// lowered by the toolbar panel's height; hovering another item, leaving the menu or
// closing it releases the window.
class t_bulleMenuConfiguration : public QObject {
  Q_OBJECT
public:
  t_bulleMenuConfiguration(QMenu& p_menu, std::function<int32_t()> p_hauteurPanneau);
  ~t_bulleMenuConfiguration() override;

  // The window shown, or null.
  QLabel* fenetre() const { return f_fenetre.data(); }
  void afficher(QAction* p_action);
  void liberer();

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override;

private:
  QMenu& f_menu;
  std::function<int32_t()> f_hauteurPanneau;
  QPointer<QLabel> f_fenetre;
};
