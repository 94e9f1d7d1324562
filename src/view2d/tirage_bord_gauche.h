#pragma once
// The side windows docked on the right of the main window (the sail chart, the associated
// picture and text) widen by their left edge.

class QEvent;
class QWidget;

// A side window's left edge dragged with the left button through a grip of its own: a
// window of its own asks the system to size it; docked in another window, which gives it
// no system frame, the drag moves the left edge itself down to a least width.
class t_tirageBordGauche {
public:
  // True when the event was the grip's press, drag or release and is handled.
  bool Traiter(QWidget& p_fenetre, QEvent& p_event, int p_largeurMin);

private:
  int f_xPression = -1, f_gaucheDepart = 0, f_largeurDepart = 0;
};
