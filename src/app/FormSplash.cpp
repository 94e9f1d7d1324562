/*
 * Draws a gradient picture with the program's name and shows it in a borderless window that stays
 * on top until its timer fires. Both variants of the picture are drawn once, as labels stacked at
 * the same place, and switching mode only changes which one is visible. The timer and direct
 * callers meet in CloseSplash, which runs the callback before the deferred deletion.
 */
#include "app/FormSplash.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>

QPixmap ImageProgrammeViewer(bool p_agent, int p_largeur, int p_hauteur) {
  QPixmap image(p_largeur, p_hauteur);
  QPainter peintre(&image);
  QLinearGradient degrade(0, 0, p_largeur, p_hauteur);
  degrade.setColorAt(0, p_agent ? QColor(30, 70, 40) : QColor(20, 50, 100));
  degrade.setColorAt(1, p_agent ? QColor(120, 180, 130) : QColor(110, 160, 220));
  peintre.fillRect(image.rect(), degrade);
  peintre.setPen(Qt::white);
  QFont police = peintre.font();
  // A fifth of the height with a floor of 10 pixels: a height of 134 gives 26, and 54 or less
  // gives 10.
  police.setPixelSize(std::max(10, p_hauteur / 5));
  police.setBold(true);
  peintre.setFont(police);
  const QString titre = p_agent ? QStringLiteral("Trimora-Viewer\nAgent") : QStringLiteral("Trimora-Viewer");
  peintre.drawText(image.rect(), Qt::AlignCenter, titre);
  return image;
}

TFormSplashTrmViewer::TFormSplashTrmViewer(QWidget* p_fenetrePrincipale)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      f_fenetrePrincipale(p_fenetrePrincipale) {
  setFixedSize(kLargeur, kHauteur);
  for (bool agent : {false, true}) {
    auto* image = new QLabel(this);
    image->setGeometry(0, 0, kLargeur, kHauteur);
    image->setPixmap(ImageProgrammeViewer(agent, kLargeur, kHauteur));
    image->installEventFilter(this);
    (agent ? ImageSplashBrevix : ImageSplash) = image;
  }
  // Needs both labels, so it must follow the loop.
  SetModeAgent(false);
  TimerClose = new QTimer(this);
  TimerClose->setInterval(kDelaiFermetureMs);
  connect(TimerClose, &QTimer::timeout, this, [this] { TimerCloseTimer(); });
  TimerClose->start();
}

void TFormSplashTrmViewer::SetModeAgent(bool p_agent) {
  ImageSplashBrevix->setVisible(p_agent);
  ImageSplash->setVisible(!p_agent);
}

void TFormSplashTrmViewer::Centrer() {
  QRect cadre;
  if (f_fenetrePrincipale) cadre = f_fenetrePrincipale->frameGeometry();
  else if (QScreen* ecran = QGuiApplication::primaryScreen()) cadre = ecran->availableGeometry();
  // With neither a main window nor a screen the rectangle stays invalid and the window is not
  // moved. A 1920 by 1080 area at the origin puts the corner at 760, 473.
  if (cadre.isValid())
    move(cadre.left() + (cadre.width() - kLargeur) / 2, cadre.top() + (cadre.height() - kHauteur) / 2);
}

void TFormSplashTrmViewer::TimerCloseTimer() {
  // A timeout handled after CloseSplash has stopped the timer must not close a second time.
  if (TimerClose->isActive()) CloseSplash();
}

void TFormSplashTrmViewer::CloseSplash() {
  TimerClose->stop();
  close();
  // The members are still valid here, because deleteLater waits for the event loop.
  if (OnFermeture) OnFermeture();
  deleteLater();
}

bool TFormSplashTrmViewer::eventFilter(QObject* p_objet, QEvent* p_evenement) {
  // A press on the picture drags the borderless window, as a title bar would.
  if (p_evenement->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(p_evenement)->button() == Qt::LeftButton &&
      (p_objet == ImageSplash || p_objet == ImageSplashBrevix)) {
    if (QWindow* fenetre = windowHandle()) fenetre->startSystemMove();
    return true;
  }
  return QWidget::eventFilter(p_objet, p_evenement);
}
