#pragma once
// Progress windows of long computations. A computation opens a window, sets its range,
// step and title, moves it and shows a line of text, then closes it; the window has no
// effect on the work it reports. Which service makes the windows (the program's own
// window, or a recorder for tests) is chosen once at start-up; with none installed the
// windows show nothing, as a headless run wants.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One modeless progress window, shown from its creation; freed by its owner.
class ProgressWindow {
public:
  virtual ~ProgressWindow() = default;
  // The range p_min .. p_max, the bar's step and the window title.
  virtual void initialize(int32_t p_min, int32_t p_max, int32_t p_step, const std::string& p_title) = 0;
  virtual void setPosition(int32_t p_value) = 0;
  virtual void setTextInfo(const std::string& p_text) = 0;
  // Hides the window; later calls are ignored by the caller's contract, not checked.
  virtual void close() = 0;
};

class ProgressService {
public:
  virtual ~ProgressService() = default;
  // A new window, already shown.
  virtual std::unique_ptr<ProgressWindow> open() = 0;
};

// The service in use (one whose windows show nothing until start-up installs another).
ProgressService& progress();
// Installs a service, returns the previous one; nullptr restores the silent one.
ProgressService* setProgressService(ProgressService* service);
// A new window of the service in use.
std::unique_ptr<ProgressWindow> OpenProgressWindow();

// Closes the window it holds when it goes out of scope, unless already closed, so that a
// computation that throws does not leave a window on screen.
class ProgressWindowGuard {
public:
  explicit ProgressWindowGuard(std::unique_ptr<ProgressWindow> p_window) : window_(std::move(p_window)) {}
  ~ProgressWindowGuard() { close(); }
  ProgressWindowGuard(const ProgressWindowGuard&) = delete;
  ProgressWindowGuard& operator=(const ProgressWindowGuard&) = delete;
  ProgressWindow* operator->() const { return window_.get(); }
  // Closes and frees the window.
  void close();

private:
  std::unique_ptr<ProgressWindow> window_;
};

// Headless service: records what every window was told, in order, windows numbered
// from 0 in their opening order.
class RecordingProgress : public ProgressService {
public:
  enum class Kind { Open, Initialize, Position, Text, Close, Free };
  struct Entry {
    Kind kind = Kind::Open;
    int32_t window = 0;
    int32_t min = 0, max = 0, step = 0;  // Initialize
    int32_t position = 0;                // Position
    std::string text;                    // the title of Initialize, or the line of Text
  };

  std::unique_ptr<ProgressWindow> open() override;

  const std::vector<Entry>& entries() const { return entries_; }
  // The titles of the initialisations, the lines of text and the positions, in order.
  std::vector<std::string> titles() const;
  std::vector<std::string> texts() const;
  std::vector<int32_t> positions() const;
  // How many entries of that kind were recorded.
  int32_t count(Kind p_kind) const;
  void clear();

private:
  class Window;
  std::vector<Entry> entries_;
  int32_t nbWindows_ = 0;
};

// Installs a service for the lifetime of the object, then puts the previous one back.
class ScopedProgressService {
public:
  explicit ScopedProgressService(ProgressService& p_service) : previous_(setProgressService(&p_service)) {}
  ~ScopedProgressService() { setProgressService(previous_); }
  ScopedProgressService(const ScopedProgressService&) = delete;
  ScopedProgressService& operator=(const ScopedProgressService&) = delete;

private:
  ProgressService* previous_;
};
