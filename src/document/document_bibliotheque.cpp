// The sail-specification library and the measurement sheets: the flows of
// measure/agent/ run with the document's project, library and current sail.

#include <exception>
#include <filesystem>
#include <system_error>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "document/document_projet.h"
#include "document/sail_spec_library_file.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/Unit_Logger.h"
#include "measure/agent/library_data.h"
#include "measure/agent/sheet_validation.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "sail/element/ke_voileSk.h"

namespace {

constexpr const char* kEmetteurDocument = "FormTrimoraProjectViewer";

// Empty when there are no software settings; both users below pass the result on as it is, so the
// flows cannot tell missing settings from an unset path.
std::string fichierLattes() {
  const t_configRecord* c = SoftwareSettings();
  return c ? c->Paths.BattenLengthsFile : std::string();
}

}  // namespace

// Fills the existing list and stream in place, so both must have been created beforehand;
// otherwise it returns without a message. The caller gets no result: a missing file is logged as a
// warning, an unreadable one as an error.
void t_documentProjet::ChargerBibliothequeSailSpec(const std::string& p_fichier) {
  if (!f_listeSailSpec || !f_streamBibliotheque) return;
  std::error_code e;
  if (!std::filesystem::is_regular_file(p_fichier, e)) {
    LogToAttachedAppenders(WARN_LEVEL, kEmetteurDocument, "No sail specification library: " + p_fichier);
    return;
  }
  std::string erreur;
  if (!LireFichierBibliothequeSailSpec(p_fichier, *f_listeSailSpec, *f_streamBibliotheque, erreur))
    LogToAttachedAppenders(ERROR_LEVEL, kEmetteurDocument,
                           "The sail specification library " + p_fichier + " could not be read: " + erreur);
}

bool t_documentProjet::ChargerDonneesBibliotheque(const std::string& p_nomEntree, const std::string& p_identificateur,
                                                  std::unique_ptr<t_VoileSk>& pv_voile, int32_t p_cle) {
  // The leading :: picks the free function; inside the class the bare name would find this method
  // instead.
  return ::ChargerDonneesBibliotheque(f_streamBibliotheque.get(), p_nomEntree, p_identificateur, pv_voile, p_cle,
                                      fichierLattes());
}

void t_documentProjet::AppliquerSailSpecsAuProjet(t_TrimoraViewerProject& pv_projet) {
  ::AppliquerSailSpecsAuProjet(pv_projet, f_listeSailSpec.get());
}

namespace {

// The windows' answers, with the document's own current sail and sail preparation where
// they give none.
t_hoteValidationPriseCotes completerHote(t_documentProjet& p_document, const t_hoteValidationPriseCotes& p_hote) {
  // Working on a copy leaves the caller's host as it was and keeps the answers it did give. The
  // two lambdas hold the document by reference, so the completed host must not outlive it.
  t_hoteValidationPriseCotes h = p_hote;
  if (!h.setVoileCourante) h.setVoileCourante = [&p_document](t_VoileSk* v) { p_document.SetVoileCourante(v, false); };
  if (!h.preparerVoiles) h.preparerVoiles = [&p_document](t_bateau& b) { p_document.PreparerVoiles(b); };
  return h;
}

}  // namespace

bool t_documentProjet::ValiderPriseCotes(t_PriseCotesOD* p_PCBateau, t_PriseCotesOD* p_PC, bool p_newPCBateau,
                                         bool p_newPCVoile, const t_hoteValidationPriseCotes& p_hote) {
  if (!p_PCBateau || !p_PC) return false;
  t_validationPriseCotes e;
  e.PCBateau = p_PCBateau;
  e.PC = p_PC;
  e.newPCBateau = p_newPCBateau;
  e.newPCVoile = p_newPCVoile;
  // The list and the stream are lent as raw pointers, null when the document has none; ownership
  // stays with the document.
  e.listeSailSpec = f_listeSailSpec.get();
  e.bibliotheque = f_streamBibliotheque.get();
  e.fichierLattes = fichierLattes();
  e.ajusterCotesVoileBateau = f_ajusterCotesVoileBateau;
  const t_hoteValidationPriseCotes hote = completerHote(*this, p_hote);
  t_VoileSk* voile = nullptr;
  // f_projet goes in as the smart pointer itself, without a null test, whereas the two methods
  // below return early when no project is open. A refusal returns before the modified mark and the
  // refresh.
  if (!::ValiderPriseCotes(f_projet, e, hote, voile)) return false;
  // The completed host is called rather than p_hote, whose setVoileCourante may be empty.
  if (voile)
    hote.setVoileCourante(voile);
  else
    rafraichir();
  MarquerModifie();
  return true;
}

void t_documentProjet::RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, const t_polygone_3d* p_faceAvant,
                                              const t_polygone_3d* p_faceArriere, t_VoileSk* p_voileExclue,
                                              const t_hoteValidationPriseCotes& p_hote) {
  // This method calls neither MarquerModifie nor rafraichir itself.
  if (!f_projet) return;
  ::RecalculerAutresVoiles(*f_projet, p_PCBateau, p_faceAvant, p_faceArriere, p_voileExclue, f_ajusterCotesVoileBateau,
                           completerHote(*this, p_hote));
}

bool t_documentProjet::AppliquerBateauBibliotheque(const t_BoatGenOD& p_bateau, const t_hoteValidationPriseCotes& p_hote) {
  // The result only tells whether a project was open: once the flow has run, the answer is true.
  if (!f_projet) return false;
  const t_configRecord* c = SoftwareSettings();
  ::AppliquerBateauBibliotheque(*f_projet, p_bateau, c ? c->PersonalInformation.AgentName : std::string(),
                                f_listeSailSpec.get(), f_ajusterCotesVoileBateau, completerHote(*this, p_hote));
  MarquerModifie();
  rafraichir();
  return true;
}
