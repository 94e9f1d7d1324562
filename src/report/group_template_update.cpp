/*
 * Keeps the user group's production-details templates up to date: it asks a registered repository
 * for a newer version, offers it on a toolbar, and on a click downloads it and puts it in the
 * target's place. A favourable reply to the check fills the hint and activates the bar; the
 * download needs that active bar, so the check comes first. The current file is backed up, the new
 * one goes to a temporary file, and only a good reply replaces the target. Replies arrive later,
 * so callbacks reach the object through a weak reference and delete the temporary file themselves
 * when it is gone.
 */
#include "report/group_template_update.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/hote_logiciel.h"
#include "foundation/Unit_Logger.h"
#include "foundation/text_case.h"
#include "platform/atomic_write.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "production_details/production_details.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExtensionSauvegardeGroupe = ".kvtbak";
constexpr const char* kEmetteurLogGroupe = "TFormFabricSheet";

// A local static is built on first use, so a registration during program start finds it ready. It
// is returned by reference because SetDepotTemplatesGroupe writes through it.
std::shared_ptr<t_depotTemplatesGroupe>& depotGroupe() {
  static std::shared_ptr<t_depotTemplatesGroupe> d;
  return d;
}

// Only the first "%s" is replaced and the inserted text is not scanned again, so a group name
// holding percent signs comes out unchanged. A model without "%s" is returned as it is.
std::string remplacerPourcentGroupe(const std::string& p_modele, const std::string& p_valeur) {
  std::string texte = p_modele;
  const size_t p = texte.find("%s");
  if (p != std::string::npos) texte.replace(p, 2, p_valeur);
  return texte;
}

std::string deuxChiffresGroupe(int p_valeur) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", p_valeur);
  return b;
}

// With "-", "_" and "-", month 3, day 5, 9 h 7 min 2 s gives "-03-05_09-07-02" after the
// four-digit year. The zero padding makes backup names sort by date.
std::string dateTexteGroupe(const t_dateTimeParts& d, const std::string& p_sepDate, const std::string& p_entre,
                            const std::string& p_sepHeure) {
  char annee[8];
  std::snprintf(annee, sizeof annee, "%04d", d.year);
  return std::string(annee) + p_sepDate + deuxChiffresGroupe(d.month) + p_sepDate + deuxChiffresGroupe(d.day) +
         p_entre + deuxChiffresGroupe(d.hour) + p_sepHeure + deuxChiffresGroupe(d.minute) + p_sepHeure +
         deuxChiffresGroupe(d.second);
}

// -1 stands for no known date. It goes into the request as such and makes the backup name undated.
TDateTime dateTemplatesGroupeGroupe() {
  const t_ListeListeElemSailProductionDetails* groupe =
      TrimoraSoftware ? TrimoraSoftware->GroupProdDetailsTemplates() : nullptr;
  return groupe ? groupe->f_lastUpdate : -1;
}

// Uses TrimoraSoftware without a test: callers check it first. The values fill the structure by
// position, so their order must follow its declaration; two swapped strings or timeouts would
// still compile.
t_connexionServiceContenu connexionGroupe() {
  const t_configRecord_KwoOnlineServices& s = TrimoraSoftware->Config().KwoOnlineServices;
  return {s.Host, s.Username, s.Password, s.ConnectionTimeout, s.ResponseTimeout};
}

t_demandeTemplatesGroupe demandeGroupe() {
  t_demandeTemplatesGroupe d;
  d.f_groupeId = TrimoraSoftware->f_userGroup;
  d.f_lastUpdated = dateTemplatesGroupeGroupe();
  return d;
}

// The downloaded file takes the target's place; the old file stays until the new one is
// whole. False when neither a rename nor a copy could do it.
bool remplacerCibleGroupe(const std::string& p_temporaire, const std::string& p_cible) {
  std::error_code ec;
  // The error_code form reports failure without throwing. A rename can fail when the two paths are
  // on different volumes, hence the copy of the bytes below.
  fs::rename(p_temporaire, p_cible, ec);
  if (!ec) return true;
  std::ifstream in(p_temporaire, std::ios::binary);
  if (!in) return false;
  const std::string octets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    SaveBytesAtomically(p_cible, octets);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::shared_ptr<t_depotTemplatesGroupe> SetDepotTemplatesGroupe(std::shared_ptr<t_depotTemplatesGroupe> p_depot) {
  // Handing back the previous repository lets a caller put it back later.
  return std::exchange(depotGroupe(), std::move(p_depot));
}

std::shared_ptr<t_depotTemplatesGroupe> DepotTemplatesGroupe() { return depotGroupe(); }

std::string NomSauvegardeTemplatesGroupe(const std::string& p_cible, TDateTime p_derniereMiseAJour) {
  const std::string base = RemoveExtension(p_cible);
  // A date of 0 still gives a dated name here, whereas the hint needs a date above 0.
  if (p_derniereMiseAJour > -1)
    return base + "_" + dateTexteGroupe(DecodeDateTime(p_derniereMiseAJour), "-", "_", "-") +
           kExtensionSauvegardeGroupe;
  return base + kExtensionSauvegardeGroupe;
}

std::string HintNouveauxTemplatesGroupe(TDateTime p_derniereMiseAJour, const std::string& p_nomGroupe) {
  if (p_derniereMiseAJour > 0)
    return "A new version \"" + dateTexteGroupe(DecodeDateTime(p_derniereMiseAJour), "-", " ", ":") +
           "\" of \"Production details templates\" for " + p_nomGroupe + " is available";
  return "A new version of \"Production details templates\" for " + p_nomGroupe + " is available";
}

// f_vivant owns a cell holding this address, not the object itself. The class cannot be copied, so
// the address stays right until the destructor releases the cell and the weak references expire.
t_miseAJourTemplatesGroupe::t_miseAJourTemplatesGroupe(std::function<std::string()> p_creerFichierTemporaire)
    : f_creerFichierTemporaire(std::move(p_creerFichierTemporaire)),
      f_vivant(std::make_shared<t_miseAJourTemplatesGroupe*>(this)) {}

t_miseAJourTemplatesGroupe::~t_miseAJourTemplatesGroupe() = default;

void t_miseAJourTemplatesGroupe::changerBarre(bool p_visible, bool p_active) {
  // The state is written before the notification, so a listener reading BarreVisible or
  // BarreActive sees the new values.
  f_barreVisible = p_visible;
  f_barreActive = p_active;
  if (f_surChangementBarre) f_surChangementBarre();
}

void t_miseAJourTemplatesGroupe::CheckOnlineForNewGroupeTemplate() {
  if (!TrimoraSoftware || TrimoraSoftware->f_userGroup <= 0) return;
  // The local copy keeps the repository alive during the call even if another one is registered
  // meanwhile.
  const std::shared_ptr<t_depotTemplatesGroupe> d = depotGroupe();
  if (!d) return;
  std::weak_ptr<t_miseAJourTemplatesGroupe*> vivant = f_vivant;
  // The last callback ignores errors: a failed check leaves the bar and the hint as they were.
  d->IsNewerFile(
      demandeGroupe(), connexionGroupe(),
      [vivant](const t_reponseTemplatesPlusRecents& r) {
        if (auto moi = vivant.lock()) (*moi)->surReponseVerification(r);
      },
      [](const std::string&) {});
}

void t_miseAJourTemplatesGroupe::surReponseVerification(const t_reponseTemplatesPlusRecents& p_reponse) {
  // The software object is tested again because the reply comes later than the request.
  if (p_reponse.Error || !p_reponse.IsNewerFile || !TrimoraSoftware) return;
  // The hint is set first, since changerBarre notifies a listener that may read it.
  f_hint = HintNouveauxTemplatesGroupe(p_reponse.LastUpdated, TrimoraSoftware->GetGroupName());
  changerBarre(true, true);
}

void t_miseAJourTemplatesGroupe::DownloadNewGroupeTemplate() {
  if (!f_barreActive) return;
  // Disabled at once, so a second click during the download returns at the test above. Only a
  // check that finds a newer version activates the bar again.
  changerBarre(f_barreVisible, false);
  if (!TrimoraSoftware || TrimoraSoftware->f_userGroup <= 0) return;
  // The target comes from the settings, never from a reply.
  const std::string cible = TrimoraSoftware->GetGroupProdDetailsTemplateFile();
  if (cible.empty()) return;
  const std::string sauvegarde = NomSauvegardeTemplatesGroupe(cible, dateTemplatesGroupeGroupe());
  // A target already named with the backup extension gives the same name when there is no date;
  // copying a file onto itself is skipped.
  if (!AnsiSameText(sauvegarde, cible)) {
    std::error_code ec;
    // A failed copy, for example when no target exists yet, does not stop the download.
    fs::copy_file(cible, sauvegarde, fs::copy_options::overwrite_existing, ec);
  }
  const std::shared_ptr<t_depotTemplatesGroupe> d = depotGroupe();
  const std::string temporaire = f_creerFichierTemporaire ? f_creerFichierTemporaire() : std::string();
  if (!d || temporaire.empty()) return;
  std::weak_ptr<t_miseAJourTemplatesGroupe*> vivant = f_vivant;
  // The callbacks outlive this call, so they hold the paths by value.
  d->GetFile(
      demandeGroupe(), temporaire, connexionGroupe(),
      [vivant, temporaire, cible](const t_reponseFichierTemplates& r) {
        if (auto moi = vivant.lock())
          (*moi)->surReponseTelechargement(r, temporaire, cible);
        else
          std::remove(temporaire.c_str());
      },
      [vivant, temporaire](const std::string&) {
        if (auto moi = vivant.lock())
          (*moi)->surErreurTelechargement(temporaire);
        else
          std::remove(temporaire.c_str());
      });
}

void t_miseAJourTemplatesGroupe::surReponseTelechargement(const t_reponseFichierTemplates& p_reponse,
                                                          const std::string& p_temporaire, const std::string& p_cible) {
  const std::string groupe = TrimoraSoftware ? TrimoraSoftware->GetGroupName() : std::string();
  if (!p_reponse.Error && p_reponse.IsFile) {
    if (remplacerCibleGroupe(p_temporaire, p_cible))
      HoteLogiciel().Demander(
          remplacerPourcentGroupe("The new production details templates (%s) have been downloaded successfully! "
                                  "Please restart Trimora.",
                                  groupe),
          mtInformation, boutons(mbOK));
    else
      LogToAttachedAppenders(ERROR_LEVEL, kEmetteurLogGroupe,
                             "The downloaded production details templates could not replace " + p_cible);
  }
  // After a rename there is nothing left under this name and the call simply fails; after a copy
  // or a refused reply it deletes the leftover.
  std::remove(p_temporaire.c_str());
  changerBarre(false, f_barreActive);
}

void t_miseAJourTemplatesGroupe::surErreurTelechargement(const std::string& p_temporaire) {
  std::remove(p_temporaire.c_str());
  const std::string groupe = TrimoraSoftware ? TrimoraSoftware->GetGroupName() : std::string();
  HoteLogiciel().Demander(remplacerPourcentGroupe("Error during the download of the new production details "
                                                  "templates (%s)! Please try later.",
                                                  groupe),
                          mtError, boutons(mbOK));
}
