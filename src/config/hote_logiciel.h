#pragma once
// What the libraries ask of the running program: the current sail, boat and measurement
// rules, and the events the windows hand to the main window. The project document
// implements it; without an installed host every question answers nothing and every
// event goes to the hooks below (tests set them), which do nothing while unset.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dialogs.h"

class TStringList;
class t_element3D;
class t_liste_elements_3d;
class t_VoileSk;
class t_bateau;
class t_interfaceGaugeParameters;
struct TMessage;

// The control that fired an event; the handlers compare it, never use it.
using t_emetteur = void*;

using t_OnStatusText = std::function<void(const std::string& p_texte)>;
using t_OnElementPopup =
    std::function<void(const std::string& p_identifiant, const std::string& p_genre, t_element3D* p_element,
                       int32_t p_x, int32_t p_y, bool p_rafraichir, const std::string& p_caption)>;
using t_OnViewEvent = std::function<void(t_emetteur p_sender)>;
using t_OnAmbiguityPopup =
    std::function<void(TStringList* p_identifiants, TStringList* p_genres, t_liste_elements_3d* p_elements,
                       int32_t p_x, int32_t p_y, bool p_rafraichir)>;
using t_OnMainMessage = std::function<void(TMessage& p_message)>;
using t_OnGetCurrentVoileSk = std::function<t_VoileSk*()>;
using t_OnGetCurrentBoat = std::function<t_bateau*()>;
using t_OnGetCurrentGaugeParameters = std::function<t_interfaceGaugeParameters*()>;
using t_OnViewKeyPress = std::function<void(t_emetteur p_sender, char32_t& p_key)>;
using t_OnSettingsApplied = std::function<void()>;
using t_OnConfirmation = std::function<bool(const std::string& p_identifiant)>;
using t_OnSailModified = std::function<void(int32_t p_flag)>;
using t_OnInformation = std::function<void(const std::string& p_message)>;
using t_OnQuestion = std::function<TModalResult(const t_DemandeDialogue& p_question)>;

class t_hoteLogiciel {
public:
  t_hoteLogiciel() = default;
  t_hoteLogiciel(const t_hoteLogiciel&) = delete;
  t_hoteLogiciel& operator=(const t_hoteLogiciel&) = delete;
  virtual ~t_hoteLogiciel();

  // ---- Questions: nil when nothing is current (or the hook is unset)
  virtual t_VoileSk* GetCurrentVoileSk();
  virtual t_bateau* GetCurrentListeVoiles();
  virtual t_interfaceGaugeParameters* GetCurrentGaugeParameters();
  // The current sail's index in the current boat's sail list; -1 for none.
  virtual int32_t GetCurrentSailIndex();
  // The file of the open project; empty for none (or a project never saved).
  virtual std::string GetCurrentProjectFileName();
  // Whether GetCurrentVoileSk speaks for the program: a window that keeps a sail checks it is
  // still the current one only then. The plain host answers when its hook is set.
  virtual bool AnswersCurrentSail() const;
  // Where a save or an export of the open project starts: its folder and name with
  // p_extension ("" when the program has no project; the plain host has none).
  virtual std::string SaveProposal(const std::string& p_extension);

  // ---- Events handed to the main window
  virtual void DoStatusText(const std::string& p_texte);
  virtual void DoElementPopup(const std::string& p_identifiant, const std::string& p_genre, t_element3D* p_element,
                              int32_t p_x, int32_t p_y, bool p_rafraichir, const std::string& p_caption);
  virtual void DoViewMouseUp(t_emetteur p_sender);
  virtual void DoAmbiguityPopup(TStringList* p_identifiants, TStringList* p_genres, t_liste_elements_3d* p_elements,
                                int32_t p_x, int32_t p_y, bool p_rafraichir);
  virtual void DoMainMessage(TMessage& p_message);
  virtual void DoKeyPress(t_emetteur p_sender, char32_t& p_key);
  virtual void DoSettingsApplied();
  // True when no handler is registered.
  virtual bool DoConfirmation(const std::string& p_identifiant);
  virtual void DoSailModified(int32_t p_flag);
  virtual void DoViewActivate(t_emetteur p_sender);

  // ---- What a library below the windows tells or asks the user. The library never shows
  // a dialog itself: the program decides how (a box, the log of a batch run, a test's
  // record). Unset hooks: the platform's dialog service in use.
  // A message: an error a flow met and could not hand back, or a notice.
  virtual void Informer(const std::string& p_message);
  // A question; the button's modal result (the default one when nobody answers).
  virtual TModalResult Demander(const t_DemandeDialogue& p_question);
  TModalResult Demander(const std::string& p_question, TMsgDlgType p_type, TMsgDlgButtons p_boutons);

  // ---- Hooks (unset at creation)
  t_OnStatusText f_OnStatusText;
  t_OnElementPopup f_OnElementPopup;
  t_OnViewEvent f_OnViewMouseUp;
  t_OnAmbiguityPopup f_OnAmbiguityPopup;
  t_OnMainMessage f_OnMainMessage;
  t_OnGetCurrentVoileSk f_OnGetCurrentVoileSk;
  t_OnGetCurrentBoat f_OnGetCurrentBoat;
  t_OnGetCurrentGaugeParameters f_OnGetCurrentGaugeParameters;
  t_OnViewKeyPress f_OnViewKeyPress;
  t_OnSettingsApplied f_OnSettingsApplied;
  t_OnConfirmation f_OnConfirmation;
  t_OnSailModified f_OnSailModified;
  t_OnViewEvent f_OnViewActivate;
  t_OnInformation f_OnInformation;
  t_OnQuestion f_OnQuestion;
};

// The installed host, else the program's plain one (hooks only). Never nil.
t_hoteLogiciel& HoteLogiciel();
// Makes p_hote the host (nil: back to the plain one). The host stays owned by the caller,
// which uninstalls it before it goes.
void InstallerHoteLogiciel(t_hoteLogiciel* p_hote);
// Uninstalls p_hote when it is the installed host (a destructor's call).
void DesinstallerHoteLogiciel(const t_hoteLogiciel* p_hote);
// Unsets every hook of the plain host, installed or not.
void ResetPlainHostHooks();
