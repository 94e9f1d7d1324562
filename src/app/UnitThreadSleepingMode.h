#pragma once
// The sleep mode's driver. Its steps always ran on the main thread; here they run from a
// zero-interval timer of the main thread while the mode is on, so no thread is needed and
// nothing can be left suspended or running after the window goes.

#include <functional>
#include <memory>

class QTimer;

using t_ProcGoNextStep = std::function<void()>;

class t_SMThread {
public:
  // Created stopped, with the sleep mode off and no step.
  t_SMThread();
  ~t_SMThread();
  t_SMThread(const t_SMThread&) = delete;
  t_SMThread& operator=(const t_SMThread&) = delete;

  // Sleep mode on; the steps start.
  void Demarre();
  // Sleep mode off; the steps stop (a step in progress finishes).
  void Arrete();
  // One pass: the step when the mode is on and a step is set. An error from the step is
  // swallowed and the steps go on.
  void Execute();
  // No step is running or scheduled.
  bool Suspended() const;
  // The end: no step runs any more.
  void Terminate();

  double f_time = 0.0;  // when the steps first ran (days since 1899-12-30)
  bool f_Arret = false;
  bool f_SMOn = false;
  t_ProcGoNextStep f_OnGoNextStep;

private:
  std::unique_ptr<QTimer> f_minuterie;
  bool f_termine = false;
  bool f_demarre = false;
};
