#pragma once
// The check for a newer version of the user group's production-details templates on the
// content service, and its download. The content-service client lives above this library:
// the program registers it behind t_depotTemplatesGroupe (SetDepotTemplatesGroupe); without
// one nothing is asked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/date_time.h"

// The repository request as the report fills it.
struct t_demandeTemplatesGroupe {
  // The repository's file kind of the group templates.
  static constexpr int32_t kTypeTemplatesGroupe = 6;
  int32_t f_fileType = kTypeTemplatesGroupe;
  bool f_isGroupeId = true;
  int32_t f_groupeId = 0;
  TDateTime f_lastUpdated = -1;
};

struct t_reponseTemplatesPlusRecents {
  bool IsNewerFile = false;
  TDateTime LastUpdated = -1;
  bool Error = false;
  int32_t Status = 0;
  std::string Msg;
};

struct t_reponseFichierTemplates {
  bool IsFile = false;
  std::string FileName;  // the server's; never used as a path
  bool Error = false;
  int32_t Status = 0;
  std::string Msg;
};

struct t_connexionServiceContenu {
  std::string host;
  std::string username;
  std::string password;
  int32_t connectionTimeout = 0;
  int32_t responseTimeout = 0;
};

using t_surErreurDepot = std::function<void(const std::string& p_message)>;

// The two repository calls; each returns at once and runs exactly one callback later on
// the main thread.
class t_depotTemplatesGroupe {
 public:
  virtual ~t_depotTemplatesGroupe() = default;
  virtual void IsNewerFile(const t_demandeTemplatesGroupe& p_demande, const t_connexionServiceContenu& p_connexion,
                           std::function<void(const t_reponseTemplatesPlusRecents&)> p_surReponse,
                           t_surErreurDepot p_surErreur) = 0;
  // Writes the answered file to p_fichierCible before the reply.
  virtual void GetFile(const t_demandeTemplatesGroupe& p_demande, const std::string& p_fichierCible,
                       const t_connexionServiceContenu& p_connexion,
                       std::function<void(const t_reponseFichierTemplates&)> p_surReponse,
                       t_surErreurDepot p_surErreur) = 0;
};

// Returns the previous repository; nullptr: none.
std::shared_ptr<t_depotTemplatesGroupe> SetDepotTemplatesGroupe(std::shared_ptr<t_depotTemplatesGroupe> p_depot);
std::shared_ptr<t_depotTemplatesGroupe> DepotTemplatesGroupe();

// "<target less extension>_yyyy-mm-dd_hh-nn-ss.kvtbak" for a date above -1, else the
// target with the extension ".kvtbak".
std::string NomSauvegardeTemplatesGroupe(const std::string& p_cible, TDateTime p_derniereMiseAJour);
// The hint of the toolbar item once a newer version is known.
std::string HintNouveauxTemplatesGroupe(TDateTime p_derniereMiseAJour, const std::string& p_nomGroupe);

// The "New version available" toolbar of the report window and the two calls behind it.
// The software object gives the group, the settings and the group templates' date.
class t_miseAJourTemplatesGroupe {
 public:
  // p_creerFichierTemporaire makes a new empty file only the user can read and write and
  // returns its name ("" on failure).
  explicit t_miseAJourTemplatesGroupe(std::function<std::string()> p_creerFichierTemporaire);
  ~t_miseAJourTemplatesGroupe();
  t_miseAJourTemplatesGroupe(const t_miseAJourTemplatesGroupe&) = delete;
  t_miseAJourTemplatesGroupe& operator=(const t_miseAJourTemplatesGroupe&) = delete;

  void CheckOnlineForNewGroupeTemplate();
  // The click on "New version of production details templates available".
  void DownloadNewGroupeTemplate();

  bool BarreVisible() const { return f_barreVisible; }
  bool BarreActive() const { return f_barreActive; }
  const std::string& Hint() const { return f_hint; }
  // Runs after each change of the toolbar's state.
  std::function<void()> f_surChangementBarre;

 private:
  void changerBarre(bool p_visible, bool p_active);
  void surReponseVerification(const t_reponseTemplatesPlusRecents& p_reponse);
  void surReponseTelechargement(const t_reponseFichierTemplates& p_reponse, const std::string& p_temporaire,
                                const std::string& p_cible);
  void surErreurTelechargement(const std::string& p_temporaire);

  std::function<std::string()> f_creerFichierTemporaire;
  bool f_barreVisible = false;
  bool f_barreActive = false;
  std::string f_hint;
  // The callbacks hold it weakly: a reply after the window is gone changes nothing here.
  std::shared_ptr<t_miseAJourTemplatesGroupe*> f_vivant;
};
