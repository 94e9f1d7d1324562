#pragma once
// The splash window shown while the viewer starts. It closes and frees itself when its
// timer fires; hold it through a QPointer.

#include <QWidget>

#include <functional>

class QLabel;
class QPixmap;
class QTimer;

// The program's picture (splash and about box); the agent one in agent mode.
QPixmap ImageProgrammeViewer(bool p_agent, int p_largeur, int p_hauteur);

class TFormSplashTrmViewer : public QWidget {
public:
  static constexpr int kLargeur = 400, kHauteur = 134;
  static constexpr int kDelaiFermetureMs = 2000;

  // The timer runs from creation.
  explicit TFormSplashTrmViewer(QWidget* p_fenetrePrincipale = nullptr);

  void SetModeAgent(bool p_agent);
  // Stops the timer, closes, runs OnFermeture and frees the window (deferred).
  void CloseSplash();
  // Centres the window on the main window given at creation, else on its screen.
  void Centrer();

  // Set by the main window: repaints the 3D view when it exists.
  std::function<void()> OnFermeture;

  QLabel* ImageSplash = nullptr;
  QLabel* ImageSplashBrevix = nullptr;
  QTimer* TimerClose = nullptr;

protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override;

private:
  void TimerCloseTimer();
  QWidget* f_fenetrePrincipale = nullptr;
};
