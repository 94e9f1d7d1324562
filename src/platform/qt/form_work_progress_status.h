#pragma once
// The small modeless window of long computations: one line of information text above a
// progress bar. QtProgress makes these windows behind the platform progress service.

#include <QWidget>

#include <cstdint>
#include <string>

#include "platform/progress.h"

class QLabel;
class QProgressBar;
class QStatusBar;

class TFormWorkProgressStatus : public QWidget {
public:
  static constexpr int32_t kLargeurClient = 501, kHauteurClient = 91;

  explicit TFormWorkProgressStatus(QWidget* p_parent = nullptr);

  // Step, range and caption; the bar goes back to p_min.
  void initialize(int32_t p_min, int32_t p_max, int32_t p_step, const std::string& p_title);
  void setMin(int32_t p_value);
  void setMax(int32_t p_value);
  // A value outside min .. max (bounds included) is ignored.
  void setPosition(int32_t p_value);
  void setTextInfo(const std::string& p_text);
  // Moves the bar and the text, repaints both at once, then lets pending events run:
  // callers guard their own work against re-entry.
  void setPositionTextAndUpdate(int32_t p_value, const std::string& p_text);

  int32_t min() const;
  int32_t max() const;
  int32_t position() const;
  int32_t step() const { return f_step; }
  bool ShowRemainingTime() const { return f_show_remaining_time; }
  void SetShowRemainingTime(bool v) { f_show_remaining_time = v; }
  std::string textInfo() const;

  QLabel* StaticTextInfo;
  QProgressBar* ProgressBar;
  QStatusBar* StatusBar1;

private:
  bool f_show_remaining_time = false;
  int32_t f_step = 1;
  int64_t f_debutMs = 0;  // start time, for a remaining-time display nothing switches on
};

// The progress service of the windowed program: each window is a TFormWorkProgressStatus,
// shown at once and repainted as it moves (without running pending events, so that the
// computations behind the service need no re-entry guard).
class QtProgress : public ProgressService {
public:
  std::unique_ptr<ProgressWindow> open() override;
};
