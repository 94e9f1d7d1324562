#pragma once
// One application object (offscreen platform) for the widget tests of a program, owned by a
// test environment: it goes when the tests end, after the windows that free themselves and
// the pending deletes, not among the exit handlers after Qt's own globals. An application
// object already made by another test of the program is used as it is.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace qt_test_app {

class TestApplication : public ::testing::Environment {
public:
  TestApplication(const char* p_programme, std::function<void()> p_avantFin)
      : nom_(p_programme), avantFin_(std::move(p_avantFin)) {}

  QApplication& app() {
    if (auto* existante = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existante;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    argv_[0] = nom_.data();
    app_ = std::make_unique<QApplication>(argc_, argv_);
    return *app_;
  }

  void TearDown() override {
    if (!app_) return;
    if (avantFin_) avantFin_();
    app_.reset();
  }

private:
  std::string nom_;
  std::function<void()> avantFin_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app_;
};

// Registers the program's application environment; p_avantFin runs before the application goes.
inline TestApplication* Enregistrer(const char* p_programme, std::function<void()> p_avantFin = {}) {
  return static_cast<TestApplication*>(
      ::testing::AddGlobalTestEnvironment(new TestApplication(p_programme, std::move(p_avantFin))));
}

}  // namespace qt_test_app
