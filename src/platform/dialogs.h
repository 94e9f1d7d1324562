#pragma once
// Message boxes and simple input prompts. The program calls the free functions;
// which service answers them (Qt boxes, or a recorder for headless runs and tests)
// is chosen once at start-up.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,
  mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose
};

// A set of buttons: bit n stands for the button of ordinal n.
using TMsgDlgButtons = uint32_t;
constexpr TMsgDlgButtons boutons(TMsgDlgBtn b) { return TMsgDlgButtons(1) << b; }
constexpr TMsgDlgButtons mbYesNo = boutons(mbYes) | boutons(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | boutons(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = boutons(mbOK) | boutons(mbCancel);
constexpr TMsgDlgButtons mbAbortRetryIgnore = boutons(mbAbort) | boutons(mbRetry) | boutons(mbIgnore);

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
                       mrIgnore = 5, mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9,
                       mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13,
                       mrYesToAll = 14;

// The modal result a button gives when pressed.
TModalResult ResultatBouton(TMsgDlgBtn b);

// One message dialog as the program asks for it.
struct t_DemandeDialogue {
  std::string message;
  TMsgDlgType type = mtInformation;
  TMsgDlgButtons buttons = boutons(mbOK);
  std::string caption;                       // empty: the platform's title for the type
  TModalResult defaultResult = mrNone;       // mrNone: the platform's default button
  std::vector<std::string> buttonCaptions;   // replace the captions in button order
  std::vector<int> buttonWidths;
};

// A text a window shows and the program may change: the edit box or the value list of a
// text query.
class t_champTexte {
public:
  virtual ~t_champTexte() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// A text query with an optional list of proposed values.
struct t_DemandeSaisie {
  std::string caption;
  std::string prompt;
  int32_t largeur = 180;  // client width in dialog units
  bool avecListe = false;
  std::vector<std::string> valeurs;
  // Runs when a value is chosen in the list, with the edit box and the list.
  std::function<void(t_champTexte& edit, t_champTexte& liste)> surChoix;
};

// A message window left on screen; destroying the object closes it.
class t_fenetreTemporaire {
public:
  virtual ~t_fenetreTemporaire() = default;
};

class DialogService {
public:
  virtual ~DialogService() = default;
  virtual void showMessage(const std::string& text) = 0;
  virtual TModalResult messageDlg(const t_DemandeDialogue& request) = 0;
  // True when the user confirmed; value holds the current text on entry and the typed text on exit.
  virtual bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;
  // The same with a value list; without one of its own, a service asks a plain input query.
  virtual bool saisirTexte(const t_DemandeSaisie& request, std::string& value);
  // Shows a stay-on-top message window, lets it paint and hands it over; the default
  // shows nothing.
  virtual std::unique_ptr<t_fenetreTemporaire> messageTemporaire(const std::string& caption,
                                                                 const std::string& text);
  // A message that must not stop the caller (a fault met inside a computation that goes
  // on, or a batch run); the default writes it to the standard error.
  virtual void notice(const std::string& text);
};

// The service in use (a recorder until start-up installs another).
DialogService& dialogs();
// Installs a service, returns the previous one; nullptr restores the built-in recorder.
DialogService* setDialogService(DialogService* service);

void ShowMessage(const std::string& text);
TModalResult MessageDlg(const std::string& message, TMsgDlgType type, TMsgDlgButtons buttons,
                        int32_t helpContext = 0);
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// A non-blocking message through the service in use.
void Notice(const std::string& text);

// Headless service: records every dialog and answers from a script. Without a scripted
// answer a dialog returns its default (the given default, else the first button's result)
// and an input prompt is cancelled. A scripted choice answers the next text query that
// has a value list: the value is chosen in the list, then the query confirmed.
class RecordingDialogs : public DialogService {
public:
  enum class Kind { Message, Dialog, Input, Temporary, Notice };
  struct Entry {
    Kind kind;
    std::string text;      // message, or the prompt of an input
    std::string caption;
    TMsgDlgType type = mtInformation;
    TMsgDlgButtons buttons = 0;
    std::vector<std::string> items = {};  // custom button captions, or the proposed values
  };

  explicit RecordingDialogs(bool echoToStderr = false) : echo_(echoToStderr) {}

  void showMessage(const std::string& text) override;
  TModalResult messageDlg(const t_DemandeDialogue& request) override;
  bool inputQuery(const std::string& caption, const std::string& prompt, std::string& value) override;
  bool saisirTexte(const t_DemandeSaisie& request, std::string& value) override;
  std::unique_ptr<t_fenetreTemporaire> messageTemporaire(const std::string& caption,
                                                         const std::string& text) override;
  void notice(const std::string& text) override;

  void scriptAnswer(TModalResult r) { answers_.push_back(r); }
  void scriptInput(const std::string& text) { inputs_.push_back(text); }
  void scriptChoice(const std::string& value) { choices_.push_back(value); }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> texts() const;
  void clear();

private:
  bool echo_;
  std::vector<Entry> entries_;
  std::deque<TModalResult> answers_;
  std::deque<std::string> inputs_;
  std::deque<std::string> choices_;
};
