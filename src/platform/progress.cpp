/*
 * Gives callers a progress window from a replaceable service, with a silent one as the default,
 * and offers a recorder that logs window calls instead of showing them. OpenProgressWindow goes
 * through progress(), which picks the installed service at each call, so a change of service
 * affects only windows opened later. The recorder's windows all append to one shared list, in call
 * order, each entry marked with its window's number.
 */
#include "platform/progress.h"

#include <utility>

namespace {

class SilentWindow : public ProgressWindow {
public:
  void initialize(int32_t, int32_t, int32_t, const std::string&) override {}
  void setPosition(int32_t) override {}
  void setTextInfo(const std::string&) override {}
  void close() override {}
};

class SilentProgress : public ProgressService {
public:
  std::unique_ptr<ProgressWindow> open() override { return std::make_unique<SilentWindow>(); }
};

SilentProgress& builtInProgress() {
  static SilentProgress service;
  return service;
}

ProgressService* currentProgress = nullptr;

}  // namespace

ProgressService& progress() { return currentProgress ? *currentProgress : builtInProgress(); }

// The service is not owned: the caller keeps it alive while it is installed. Passing nullptr
// brings the silent one back, and passing the returned pointer restores the previous state.
ProgressService* setProgressService(ProgressService* service) {
  return std::exchange(currentProgress, service);
}

std::unique_ptr<ProgressWindow> OpenProgressWindow() { return progress().open(); }

void ProgressWindowGuard::close() {
  // Releasing the window after closing it makes a second call do nothing, so an explicit close may
  // be followed by another.
  if (!window_) return;
  window_->close();
  window_.reset();
}

// ---- Recorder

namespace {

RecordingProgress::Entry progressEntry(RecordingProgress::Kind p_kind) {
  RecordingProgress::Entry e;
  e.kind = p_kind;
  return e;
}

}  // namespace

class RecordingProgress::Window : public ProgressWindow {
public:
  Window(RecordingProgress& p_owner, int32_t p_numero) : owner_(p_owner), numero_(p_numero) {}
  // Destruction is logged apart from close(), so the list shows whether a window was closed before
  // it was freed. As this writes to the owner, the recorder must outlive its windows.
  ~Window() override { add(progressEntry(Kind::Free)); }
  void initialize(int32_t p_min, int32_t p_max, int32_t p_step, const std::string& p_title) override {
    Entry e = progressEntry(Kind::Initialize);
    e.min = p_min;
    e.max = p_max;
    e.step = p_step;
    e.text = p_title;
    add(std::move(e));
  }
  void setPosition(int32_t p_value) override {
    Entry e = progressEntry(Kind::Position);
    e.position = p_value;
    add(std::move(e));
  }
  void setTextInfo(const std::string& p_text) override {
    Entry e = progressEntry(Kind::Text);
    e.text = p_text;
    add(std::move(e));
  }
  void close() override { add(progressEntry(Kind::Close)); }

private:
  void add(Entry e) {
    e.window = numero_;
    owner_.entries_.push_back(std::move(e));
  }
  RecordingProgress& owner_;
  int32_t numero_;
};

std::unique_ptr<ProgressWindow> RecordingProgress::open() {
  // The number is taken before the window exists, so the Open entry precedes whatever the window
  // logs itself.
  const int32_t numero = nbWindows_++;
  Entry e = progressEntry(Kind::Open);
  e.window = numero;
  entries_.push_back(std::move(e));
  return std::make_unique<Window>(*this, numero);
}

std::vector<std::string> RecordingProgress::titles() const {
  std::vector<std::string> res;
  for (const Entry& e : entries_)
    if (e.kind == Kind::Initialize) res.push_back(e.text);
  return res;
}

std::vector<std::string> RecordingProgress::texts() const {
  std::vector<std::string> res;
  for (const Entry& e : entries_)
    if (e.kind == Kind::Text) res.push_back(e.text);
  return res;
}

std::vector<int32_t> RecordingProgress::positions() const {
  std::vector<int32_t> res;
  for (const Entry& e : entries_)
    if (e.kind == Kind::Position) res.push_back(e.position);
  return res;
}

int32_t RecordingProgress::count(Kind p_kind) const {
  int32_t n = 0;
  for (const Entry& e : entries_) n += e.kind == p_kind;
  return n;
}

// Numbering starts again at 0, so clear with no window open: one still alive keeps its old number,
// which a new window could then share.
void RecordingProgress::clear() {
  entries_.clear();
  nbWindows_ = 0;
}
