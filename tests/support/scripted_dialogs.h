#pragma once
// Installs a recording dialogs service for the life of a test and restores the previous one.

#include "platform/dialogs.h"

namespace testsupport {

class ScriptedDialogs : public RecordingDialogs {
public:
  ScriptedDialogs() : previous_(setDialogService(this)) {}
  ~ScriptedDialogs() override { setDialogService(previous_); }
  ScriptedDialogs(const ScriptedDialogs&) = delete;
  ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

private:
  DialogService* previous_;
};

}  // namespace testsupport
