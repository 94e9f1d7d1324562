#include "online/window/attente_reseau.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <exception>
#include <thread>

namespace {

// The events by which a user gives a command.
bool EstCommandeUtilisateur(QEvent::Type p_type) {
  switch (p_type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

// Refuses the commands and holds back the closings while installed on the application.
class t_filtreAttente : public QObject {
public:
  explicit t_filtreAttente(const t_attenteReseau& p_attente) : f_attente(p_attente) {}

  void annuler() {
    if (f_annule) return;
    f_annule = true;
    if (f_attente.annuler) f_attente.annuler();
  }

  // The windows whose closing was held back, closed now that the wait is over.
  void fermerLesFenetresRetenues() {
    for (const QPointer<QWidget>& w : f_aFermer)
      if (w) QMetaObject::invokeMethod(w.data(), "close", Qt::QueuedConnection);
  }

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    auto* w = qobject_cast<QWidget*>(p_objet);
    if (!w) return false;
    if (EstCommandeUtilisateur(p_event->type())) {
      for (QWidget* permis : f_attente.permis)
        if (permis && (permis == w || permis->isAncestorOf(w))) return false;
      return true;
    }
    if (p_event->type() == QEvent::Close && w->isWindow() &&
        (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
      // Closing now would free what the waiting code still uses.
      p_event->ignore();
      if (!f_aFermer.contains(w)) f_aFermer.push_back(w);
      annuler();
      return true;
    }
    return false;
  }

private:
  const t_attenteReseau& f_attente;
  QList<QPointer<QWidget>> f_aFermer;
  bool f_annule = false;
};

}  // namespace

void AttendreTravailReseau(const std::function<void()>& p_travail, const t_attenteReseau& p_attente) {
  auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!application) {
    p_travail();
    return;
  }
  std::exception_ptr erreur;
  std::atomic<bool> fini{false};
  QEventLoop boucle;
  t_filtreAttente filtre(p_attente);
  application->installEventFilter(&filtre);
  const QMetaObject::Connection surQuitter =
      QObject::connect(application, &QCoreApplication::aboutToQuit, &filtre, [&filtre] { filtre.annuler(); });
  std::thread fil([&] {
    try {
      p_travail();
    } catch (...) {
      erreur = std::current_exception();
    }
    fini = true;
    QMetaObject::invokeMethod(&boucle, [&boucle] { boucle.quit(); }, Qt::QueuedConnection);
  });
  boucle.exec();
  // The program quitting ends every loop at once: the work is asked to stop, then waited for.
  if (!fini) filtre.annuler();
  fil.join();
  QObject::disconnect(surQuitter);
  application->removeEventFilter(&filtre);
  filtre.fermerLesFenetresRetenues();
  if (erreur) std::rethrow_exception(erreur);
}
