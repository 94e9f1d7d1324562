/*
 * Resizes a window by a grip on its left edge: a press passes the work to the system or notes the
 * starting geometry, and the moves that follow are measured from that start.
 */
#include "view2d/tirage_bord_gauche.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

bool t_tirageBordGauche::Traiter(QWidget& p_fenetre, QEvent& p_event, int p_largeurMin) {
  switch (p_event.type()) {
    case QEvent::MouseButtonPress: {
      const auto& m = static_cast<QMouseEvent&>(p_event);
      if (m.button() != Qt::LeftButton) return false;
      if (p_fenetre.isWindow() && p_fenetre.windowHandle() && p_fenetre.windowHandle()->startSystemResize(Qt::LeftEdge))
        return true;
      f_xPression = int(m.globalPosition().x());
      f_gaucheDepart = p_fenetre.x();
      f_largeurDepart = p_fenetre.width();
      return true;
    }
    case QEvent::MouseMove: {
      if (f_xPression < 0) return false;
      const int dx = int(static_cast<QMouseEvent&>(p_event).globalPosition().x()) - f_xPression;
      const int largeur = std::max(p_largeurMin, f_largeurDepart - dx);
      // Keeps the right edge in place: from x 500 and width 300, a drag 50 pixels to the left
      // gives width 350 and x 450.
      p_fenetre.setGeometry(f_gaucheDepart + f_largeurDepart - largeur, p_fenetre.y(), largeur, p_fenetre.height());
      return true;
    }
    case QEvent::MouseButtonRelease:
      f_xPression = -1;
      return true;
    default:
      return false;
  }
}
