/*
 * Drives a repeated step from the event loop of the thread that owns the object: starting arms a
 * zero-interval timer, each timeout makes one pass, and stopping disarms it.
 */
#include "app/UnitThreadSleepingMode.h"

#include <QDateTime>
#include <QTimer>

#include <exception>

namespace {

double maintenantJours() {
  // The day count of the program's dates: days since 1899-12-30, time as a fraction.
  const QDateTime origine(QDate(1899, 12, 30), QTime(0, 0));
  // 86400000 ms make one day, so noon on 1899-12-31 gives 1.5.
  return double(origine.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

}  // namespace

t_SMThread::t_SMThread() : f_minuterie(std::make_unique<QTimer>()) {
  f_minuterie->setInterval(0);
  QObject::connect(f_minuterie.get(), &QTimer::timeout, [this] { Execute(); });
}

t_SMThread::~t_SMThread() { Terminate(); }

void t_SMThread::Demarre() {
  f_SMOn = true;
  if (f_termine || f_Arret) return;
  // A restart after Arrete keeps the first start time.
  if (!f_demarre) {
    f_demarre = true;
    f_time = maintenantJours();
  }
  f_minuterie->start();
}

void t_SMThread::Arrete() {
  f_SMOn = false;
  f_minuterie->stop();
}

void t_SMThread::Execute() {
  // f_Arret is public: once set from outside, the next pass stops the timer.
  if (f_termine || f_Arret) {
    f_minuterie->stop();
    return;
  }
  if (!f_SMOn || !f_OnGoNextStep) return;
  try {
    f_OnGoNextStep();
  } catch (const std::exception&) {
    // A failed step does not end the screen saver.
  }
}

bool t_SMThread::Suspended() const { return !f_minuterie->isActive(); }

void t_SMThread::Terminate() {
  // Never reset, so a later Demarre cannot restart the timer.
  f_termine = true;
  f_SMOn = false;
  if (f_minuterie) f_minuterie->stop();
}
