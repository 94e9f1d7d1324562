/*
 * Routes message and input calls to the installed DialogService, or to a built-in recorder when
 * there is none, and implements that recorder. The free functions that show or ask something go
 * through dialogs(), so one call to setDialogService redirects them together. The recorder logs a
 * request before it looks for an answer, then takes replies from the front of its queues, so a
 * script must be filled in the order the program will ask.
 */
#include "platform/dialogs.h"

#include <cstdio>
#include <utility>

namespace {

// Built on first use, so a dialog raised early still finds a service; it lives until the program
// ends.
RecordingDialogs& builtInRecorder() {
  static RecordingDialogs recorder;
  return recorder;
}

// Not owned: whoever installs a service must keep it alive until another replaces it. Null selects
// the built-in recorder.
DialogService* current = nullptr;

const char* typeWord(TMsgDlgType t) {
  switch (t) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirmation";
    case mtCustom: break;
  }
  return "Message";
}

}  // namespace

// With no default label, a compiler can warn when a button is added to the enum but not here.
TModalResult ResultatBouton(TMsgDlgBtn b) {
  switch (b) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrHelp;
    case mbClose: return mrClose;
  }
  return mrNone;
}

DialogService& dialogs() { return current ? *current : builtInRecorder(); }

DialogService* setDialogService(DialogService* service) {
  // The result is null when the recorder was in use, and passing that null back later restores it.
  return std::exchange(current, service);
}

void ShowMessage(const std::string& text) { dialogs().showMessage(text); }

TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
                        int32_t /*helpContext*/) {
  // Caption, default result and button captions keep their empty defaults, which leaves those
  // choices to the service.
  t_DemandeDialogue request;
  request.message = message;
  request.type = type;
  request.buttons = buttons;
  return dialogs().messageDlg(request);
}

// Only the caption and prompt survive this fallback; the list, the width and surChoix are dropped.
bool DialogService::saisirTexte(const t_DemandeSaisie& request, std::string& value) {
  return inputQuery(request.caption, request.prompt, value);
}

std::unique_ptr<t_fenetreTemporaire> DialogService::messageTemporaire(const std::string&, const std::string&) {
  // An inert object rather than null, so callers can hold and destroy it like a real window.
  return std::make_unique<t_fenetreTemporaire>();
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
  return dialogs().inputQuery(caption, prompt, value);
}

void DialogService::notice(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }

void Notice(const std::string& text) { dialogs().notice(text); }

void RecordingDialogs::showMessage(const std::string& text) {
  entries_.push_back({Kind::Message, text, {}, mtInformation, boutons(mbOK)});
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

TModalResult RecordingDialogs::messageDlg(const t_DemandeDialogue& request) {
  entries_.push_back({Kind::Dialog, request.message, request.caption, request.type, request.buttons,
                      request.buttonCaptions});
  if (echo_) std::fprintf(stderr, "%s: %s\n", typeWord(request.type), request.message.c_str());
  // A scripted answer wins over the request's default and is not checked against the buttons
  // offered.
  if (!answers_.empty()) {
    TModalResult r = answers_.front();
    answers_.pop_front();
    return r;
  }
  if (request.defaultResult != mrNone) return request.defaultResult;
  // Walks the buttons in enum order, so mbOKCancel yields mrOk and mbYesNo yields mrYes.
  for (int b = mbYes; b <= mbClose; ++b)
    if (request.buttons & boutons(TMsgDlgBtn(b))) return ResultatBouton(TMsgDlgBtn(b));
  return mrNone;
}

bool RecordingDialogs::inputQuery(const std::string& caption, const std::string& prompt,
                                  std::string& value) {
  entries_.push_back({Kind::Input, prompt, caption, mtCustom, mbOKCancel});
  // Cancelled: value keeps the text it had on entry.
  if (inputs_.empty()) return false;
  value = inputs_.front();
  inputs_.pop_front();
  return true;
}

namespace {

// A field of a text query the recorder keeps in memory.
class ChampMemoire : public t_champTexte {
public:
  explicit ChampMemoire(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override { text_ = text; }

private:
  std::string text_;
};

}  // namespace

bool RecordingDialogs::saisirTexte(const t_DemandeSaisie& request, std::string& value) {
  entries_.push_back({Kind::Input, request.prompt, request.caption, mtCustom, mbOKCancel, request.valeurs});
  if (request.avecListe && !choices_.empty()) {
    ChampMemoire edit(value), liste(choices_.front());
    choices_.pop_front();
    // The callback alone decides what the choice does to the edit box; without one, the query is
    // confirmed with value unchanged.
    if (request.surChoix) request.surChoix(edit, liste);
    value = edit.Text();
    return true;
  }
  // Reached by queries without a list, and by list queries once no scripted choice is left.
  if (inputs_.empty()) return false;
  value = inputs_.front();
  inputs_.pop_front();
  return true;
}

std::unique_ptr<t_fenetreTemporaire> RecordingDialogs::messageTemporaire(const std::string& caption,
                                                                         const std::string& text) {
  entries_.push_back({Kind::Temporary, text, caption, mtInformation, 0});
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  return std::make_unique<t_fenetreTemporaire>();
}

void RecordingDialogs::notice(const std::string& text) {
  entries_.push_back({Kind::Notice, text, {}, mtInformation, 0});
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
}

std::vector<std::string> RecordingDialogs::texts() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const Entry& e : entries_) out.push_back(e.text);
  return out;
}

// Drops the unused scripted replies along with the record; the echo setting stays.
void RecordingDialogs::clear() {
  entries_.clear();
  answers_.clear();
  inputs_.clear();
  choices_.clear();
}
