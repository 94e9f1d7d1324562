/*
 * Routes questions and events from the libraries to whichever host object is current. HoteLogiciel
 * returns the installed host, or a plain one built on first use when none is installed. The base
 * methods forward to a hook if it is set and otherwise fall back to a neutral answer, to doing
 * nothing, or to the platform dialogs for messages and questions. A derived host overrides the
 * virtual methods, so the hooks matter only where the base versions still run. The installed
 * pointer does not own its object.
 */
#include "config/hote_logiciel.h"

// Runs after the derived part is destroyed, so it is only the last resort against a dangling
// installed pointer; a derived host should be uninstalled earlier.
t_hoteLogiciel::~t_hoteLogiciel() { DesinstallerHoteLogiciel(this); }

t_VoileSk* t_hoteLogiciel::GetCurrentVoileSk() { return f_OnGetCurrentVoileSk ? f_OnGetCurrentVoileSk() : nullptr; }

bool t_hoteLogiciel::AnswersCurrentSail() const { return bool(f_OnGetCurrentVoileSk); }

std::string t_hoteLogiciel::SaveProposal(const std::string&) { return ""; }

t_bateau* t_hoteLogiciel::GetCurrentListeVoiles() { return f_OnGetCurrentBoat ? f_OnGetCurrentBoat() : nullptr; }

t_interfaceGaugeParameters* t_hoteLogiciel::GetCurrentGaugeParameters() {
  return f_OnGetCurrentGaugeParameters ? f_OnGetCurrentGaugeParameters() : nullptr;
}

int32_t t_hoteLogiciel::GetCurrentSailIndex() { return -1; }

std::string t_hoteLogiciel::GetCurrentProjectFileName() { return {}; }

void t_hoteLogiciel::DoStatusText(const std::string& p_texte) {
  if (f_OnStatusText) f_OnStatusText(p_texte);
}

void t_hoteLogiciel::DoElementPopup(const std::string& p_identifiant, const std::string& p_genre,
                                    t_element3D* p_element, int32_t p_x, int32_t p_y, bool p_rafraichir,
                                    const std::string& p_caption) {
  if (f_OnElementPopup) f_OnElementPopup(p_identifiant, p_genre, p_element, p_x, p_y, p_rafraichir, p_caption);
}

void t_hoteLogiciel::DoViewMouseUp(t_emetteur p_sender) {
  if (f_OnViewMouseUp) f_OnViewMouseUp(p_sender);
}

void t_hoteLogiciel::DoAmbiguityPopup(TStringList* p_identifiants, TStringList* p_genres,
                                      t_liste_elements_3d* p_elements, int32_t p_x, int32_t p_y, bool p_rafraichir) {
  if (f_OnAmbiguityPopup) f_OnAmbiguityPopup(p_identifiants, p_genres, p_elements, p_x, p_y, p_rafraichir);
}

void t_hoteLogiciel::DoMainMessage(TMessage& p_message) {
  if (f_OnMainMessage) f_OnMainMessage(p_message);
}

// The key is passed by reference, so the handler can change it for the caller.
void t_hoteLogiciel::DoKeyPress(t_emetteur p_sender, char32_t& p_key) {
  if (f_OnViewKeyPress) f_OnViewKeyPress(p_sender, p_key);
}

void t_hoteLogiciel::DoSettingsApplied() {
  if (f_OnSettingsApplied) f_OnSettingsApplied();
}

bool t_hoteLogiciel::DoConfirmation(const std::string& p_identifiant) {
  return f_OnConfirmation ? f_OnConfirmation(p_identifiant) : true;
}

void t_hoteLogiciel::DoSailModified(int32_t p_flag) {
  if (f_OnSailModified) f_OnSailModified(p_flag);
}

void t_hoteLogiciel::DoViewActivate(t_emetteur p_sender) {
  if (f_OnViewActivate) f_OnViewActivate(p_sender);
}

void t_hoteLogiciel::Informer(const std::string& p_message) {
  if (f_OnInformation)
    f_OnInformation(p_message);
  else
    dialogs().showMessage(p_message);
}

TModalResult t_hoteLogiciel::Demander(const t_DemandeDialogue& p_question) {
  return f_OnQuestion ? f_OnQuestion(p_question) : dialogs().messageDlg(p_question);
}

TModalResult t_hoteLogiciel::Demander(const std::string& p_question, TMsgDlgType p_type, TMsgDlgButtons p_boutons) {
  t_DemandeDialogue question;
  question.message = p_question;
  question.type = p_type;
  question.buttons = p_boutons;
  // Goes through the virtual overload, so a host that overrides that one also answers these short
  // questions.
  return Demander(question);
}

namespace {
// Null means that the plain host answers.
t_hoteLogiciel* g_hoteInstalle = nullptr;

t_hoteLogiciel& hoteSimple() {
  // Built at the first call, so it can be used during the initialisation of other static objects.
  static t_hoteLogiciel s_hoteSimple;
  return s_hoteSimple;
}
}  // namespace

t_hoteLogiciel& HoteLogiciel() { return g_hoteInstalle ? *g_hoteInstalle : hoteSimple(); }

void InstallerHoteLogiciel(t_hoteLogiciel* p_hote) { g_hoteInstalle = p_hote; }

void DesinstallerHoteLogiciel(const t_hoteLogiciel* p_hote) {
  // The comparison keeps the end of one host from removing another that was installed after it.
  if (g_hoteInstalle == p_hote) g_hoteInstalle = nullptr;
}

// Works on the plain host directly, not through HoteLogiciel, so an installed host keeps its
// hooks. A hook added to the class must be added here too, or it outlives the reset.
void ResetPlainHostHooks() {
  t_hoteLogiciel& h = hoteSimple();
  h.f_OnStatusText = nullptr;
  h.f_OnElementPopup = nullptr;
  h.f_OnViewMouseUp = nullptr;
  h.f_OnAmbiguityPopup = nullptr;
  h.f_OnMainMessage = nullptr;
  h.f_OnGetCurrentVoileSk = nullptr;
  h.f_OnGetCurrentBoat = nullptr;
  h.f_OnGetCurrentGaugeParameters = nullptr;
  h.f_OnViewKeyPress = nullptr;
  h.f_OnSettingsApplied = nullptr;
  h.f_OnConfirmation = nullptr;
  h.f_OnSailModified = nullptr;
  h.f_OnViewActivate = nullptr;
  h.f_OnInformation = nullptr;
  h.f_OnQuestion = nullptr;
}
