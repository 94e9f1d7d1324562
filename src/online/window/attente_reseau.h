#pragma once
// Waiting for a network request that runs on a worker thread, the windows kept painted
// but closed to the user's commands, so that nothing re-enters the waiting window or frees
// what it works on meanwhile.

#include <functional>
#include <vector>

class QWidget;

struct t_attenteReseau {
  // Widgets that still take the user's input during the wait (a Cancel button).
  std::vector<QWidget*> permis;
  // Asks the work to give up soon; called when a window is asked to close or the program
  // to quit during the wait. Without it the wait runs to the end of the work.
  std::function<void()> annuler;
};

// Runs p_travail on a worker thread and returns once it has ended; what it raises is
// raised here. A local event loop keeps the windows painted; the user's clicks, keys and
// shortcuts go nowhere but to p_attente.permis. A window asked to close meanwhile stays
// open, the work is cancelled, and the window is closed again once the wait is over.
// Without an application object the work runs in place.
void AttendreTravailReseau(const std::function<void()>& p_travail, const t_attenteReseau& p_attente = {});
