#pragma once
// SIGTERM and SIGINT end the program through the event loop, so that it closes its
// windows, saves its settings and closes its log as on a normal exit: the handler only
// writes to a socket the loop watches. Installed for the object's life, the former handlers restored after; one at a
// time.

#include <memory>

class t_arretSurSignal {
public:
  t_arretSurSignal();
  ~t_arretSurSignal();
  t_arretSurSignal(const t_arretSurSignal&) = delete;
  t_arretSurSignal& operator=(const t_arretSurSignal&) = delete;

private:
  struct t_etat;
  std::unique_ptr<t_etat> f_etat;
};
