/*
 * Builds the progress form and adapts it to the ProgressWindow interface. The form holds the
 * range, position and text; the adapter forwards each change to it and adds a clock that limits
 * repaints. The service path paints directly and never runs pending events, whereas the form's own
 * setPositionTextAndUpdate does run them and can therefore re-enter its caller.
 */
#include "platform/qt/form_work_progress_status.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <memory>

namespace {

// The client width of 501 less the two side margins of 14.
constexpr int32_t kLargeurBarre = 473;
constexpr int32_t kPoliceInfoPixels = 13;
// A computation may move the bar thousands of times: the service repaints at most this
// often, and always at the ends of the range.
constexpr qint64 kIntervalleRepeintMs = 40;

}  // namespace

// Customizing the hints with the title alone leaves out the default title-bar buttons, so the
// window offers no close button during the work.
TFormWorkProgressStatus::TFormWorkProgressStatus(QWidget* p_parent)
    : QWidget(p_parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("FormWorkProgressStatus"));
  setFixedSize(kLargeurClient, kHauteurClient);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(14, 8, 14, 0);
  // This label, the bar and the status bar have the form as parent, which deletes them; the member
  // pointers own nothing.
  StaticTextInfo = new QLabel(QStringLiteral("--"), this);
  QFont police = StaticTextInfo->font();
  police.setPixelSize(kPoliceInfoPixels);
  StaticTextInfo->setFont(police);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setFixedWidth(kLargeurBarre);
  ProgressBar->setTextVisible(false);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  disposition->addWidget(StaticTextInfo);
  disposition->addWidget(ProgressBar);
  disposition->addStretch(1);
  disposition->addWidget(StatusBar1);
  f_debutMs = QDateTime::currentMSecsSinceEpoch();
  // Centres the form on the area left free by panels; without a primary screen its position is
  // left to the window system.
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
    const QRect zone = ecran->availableGeometry();
    move(zone.center() - QPoint(kLargeurClient / 2, kHauteurClient / 2));
  }
}

void TFormWorkProgressStatus::initialize(int32_t p_min, int32_t p_max, int32_t p_step, const std::string& p_title) {
  f_step = p_step;
  // Qt raises the maximum when the new minimum passes it. Going from 0..100 to 200..300 gives
  // 200..200 for a moment, then the right range; the value is set only after both bounds.
  setMin(p_min);
  setMax(p_max);
  ProgressBar->setValue(p_min);
  setWindowTitle(QString::fromStdString(p_title));
}

void TFormWorkProgressStatus::setMin(int32_t p_value) { ProgressBar->setMinimum(p_value); }
void TFormWorkProgressStatus::setMax(int32_t p_value) { ProgressBar->setMaximum(p_value); }

void TFormWorkProgressStatus::setPosition(int32_t p_value) {
  if (p_value < ProgressBar->minimum() || p_value > ProgressBar->maximum()) return;
  ProgressBar->setValue(p_value);
}

void TFormWorkProgressStatus::setTextInfo(const std::string& p_text) {
  StaticTextInfo->setText(QString::fromStdString(p_text));
}

void TFormWorkProgressStatus::setPositionTextAndUpdate(int32_t p_value, const std::string& p_text) {
  setPosition(p_value);
  // repaint draws at once, while update would queue a paint event that has to wait for the event
  // loop.
  ProgressBar->repaint();
  setTextInfo(p_text);
  repaint();
  QCoreApplication::processEvents();
}

int32_t TFormWorkProgressStatus::min() const { return ProgressBar->minimum(); }
int32_t TFormWorkProgressStatus::max() const { return ProgressBar->maximum(); }
int32_t TFormWorkProgressStatus::position() const { return ProgressBar->value(); }
std::string TFormWorkProgressStatus::textInfo() const { return StaticTextInfo->text().toStdString(); }

namespace {

// Owns its form, so freeing the window removes it from the screen even without a close. Closing
// only hides the form, which leaves an object for later calls to act on.
class QtProgressWindow : public ProgressWindow {
public:
  QtProgressWindow() : form_(std::make_unique<TFormWorkProgressStatus>()) {
    form_->show();
    horloge_.start();
  }
  void initialize(int32_t p_min, int32_t p_max, int32_t p_step, const std::string& p_title) override {
    form_->initialize(p_min, p_max, p_step, p_title);
    repeindre(true);
  }
  void setPosition(int32_t p_value) override {
    form_->setPosition(p_value);
    // With a range of 0 to 1000, positions 0 and 1000 are painted at once, 500 only if 40 ms have
    // passed since the last repaint.
    repeindre(p_value == form_->min() || p_value == form_->max());
  }
  void setTextInfo(const std::string& p_text) override {
    form_->setTextInfo(p_text);
    repeindre(false);
  }
  void close() override { form_->hide(); }

private:
  // The whole window, so that the text and the bar show the same moment.
  void repeindre(bool p_toujours) {
    if (!p_toujours && horloge_.elapsed() < kIntervalleRepeintMs) return;
    form_->repaint();
    // Restarted only after a real repaint, so a stream of skipped calls cannot keep postponing the
    // next one.
    horloge_.restart();
  }

  std::unique_ptr<TFormWorkProgressStatus> form_;
  QElapsedTimer horloge_;
};

}  // namespace

std::unique_ptr<ProgressWindow> QtProgress::open() { return std::make_unique<QtProgressWindow>(); }
