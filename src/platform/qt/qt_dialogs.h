#pragma once
// Dialog service on Qt message boxes and input dialogs, for the windowed program.

#include "platform/dialogs.h"

class QtDialogs : public DialogService {
public:
  void showMessage(const std::string& text) override;
  TModalResult messageDlg(const t_DemandeDialogue& request) override;
  bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
};
