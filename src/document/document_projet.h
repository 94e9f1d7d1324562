#pragma once
// The project document: the projects loaded into the scene and their side content, the
// current boat and sail, the measurement rules and the sail-specification library, and
// what a user's command does to them (open, make current, apply a material, save,
// validate a sheet). It answers the program host's questions from its state. What a flow
// must ask the user or tell the views goes through the hooks below, which the main window
// sets; while one is unset the document asks nothing (no password, replace, no wait) and
// tells nobody.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "document/mesure_3d.h"
#include "foundation/ke_decla.h"
#include "platform/string_list.h"

class TMemoryStream;
class TStream;
class t_TQVFileDescriptor;
namespace brevixws {
class t_commande;
}
class t_AppProject;
class t_BoatGenOD;
struct t_Bitmap32;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_SailChart;
class t_TrimoraViewerProject;
class t_bateau;
class t_gaugeParameters;
class t_infoPanneau;
class t_polygone_3d;
struct t_hoteValidationPriseCotes;
struct t_optionsImportDessin;
struct t_reponsesImportDessin;
struct t_resultatImportDessin;

class t_documentProjet : public t_hoteLogiciel {
public:
  // Result codes of a project read.
  static constexpr int32_t kOuvertureOk = 0, kOuvertureMotDePasse = 2, kOuvertureTropRecent = -1,
                           kOuvertureInvalide = 1;
  // The user kept the open project (cancelled the save question): nothing was opened.
  static constexpr int32_t kOuvertureAbandonnee = 3;
  // The lock interval before the first wrong password and its cap: a doubled interval
  // never locks opening for longer than a minute.
  static constexpr int64_t kVerrouInitialMs = 1000, kVerrouMaxMs = 60000;
  // The program's stamp of saved and published projects, and of the sails inside them.
  static constexpr const char* kVersionPublication = "25112025";
  static constexpr const char* kVersionTrdPublication = "28082025";

  // No project, an empty library, rules without a sail.
  t_documentProjet();
  ~t_documentProjet() override;

  // ---- The host's questions, answered from the state
  t_VoileSk* GetCurrentVoileSk() override { return f_voileCourante; }
  int32_t GetCurrentSailIndex() override;
  std::string GetCurrentProjectFileName() override { return f_projet ? f_nomFichierProjet : std::string(); }
  t_bateau* GetCurrentListeVoiles() override { return GetBateauCourant(); }
  t_interfaceGaugeParameters* GetCurrentGaugeParameters() override;
  std::string SaveProposal(const std::string& p_extension) override {
    return f_projet ? CheminEnregistrementPropose(p_extension) : std::string();
  }

  t_VoileSk* GetVoileCourante() const { return f_voileCourante; }
  // The open project's first boat; nil without one.
  t_bateau* GetBateauCourant() const;
  t_gaugeParameters* GetGaugeParameters() const { return f_gaugeParameters.get(); }
  // The current boat has a rig with something in it.
  bool ProjetAvecRig() const;

  // ---- The state as callers read it; what they change goes through the operations below
  t_TrimoraViewerProject* Projet() { return f_projet.get(); }
  const t_TrimoraViewerProject* Projet() const { return f_projet.get(); }
  // The open project's file; "" until it is saved.
  const std::string& NomFichierProjet() const { return f_nomFichierProjet; }
  // The project's own changes flag, without its sails' (ProjetModifie asks both).
  bool ProjetMarqueModifie() const { return f_projetModifie; }
  bool VerrouMotDePasse() const { return f_verrouMotDePasse; }
  int64_t IntervalleVerrouMs() const { return f_intervalleVerrouMs; }
  bool Fermeture() const { return f_fermeture; }
  t_ListeSailSpec* ListeSailSpec() { return f_listeSailSpec.get(); }
  const t_ListeSailSpec* ListeSailSpec() const { return f_listeSailSpec.get(); }
  bool SailSpecUtiliseLogoProjet() const { return f_sailSpecUtiliseLogoProjet; }
  bool SailSpecUtiliseFondProjet() const { return f_sailSpecUtiliseFondProjet; }
  TMemoryStream* StreamBibliotheque() { return f_streamBibliotheque.get(); }
  const TMemoryStream* StreamBibliotheque() const { return f_streamBibliotheque.get(); }
  const TStringList& NomsProjetsCharges() const { return f_nomsProjetsCharges; }
  const std::vector<std::unique_ptr<t_SailChart>>& ChartsProjetsCharges() const { return f_chartsProjetsCharges; }
  const std::vector<std::unique_ptr<t_Bitmap32>>& ImagesProjetsCharges() const { return f_imagesProjetsCharges; }
  const std::vector<std::unique_ptr<TStringList>>& TextesProjetsCharges() const { return f_textesProjetsCharges; }
  const std::vector<bool>& EditionRigProjetsCharges() const { return f_editionRigProjetsCharges; }
  // The loaded project the side windows show; -1 without one.
  int32_t IndiceProjetCharge() const { return f_indiceProjetCharge; }
  bool MemeMateriauPatchesInternes() const { return f_memeMateriauPatchesInternes; }
  const std::vector<bool>& VoilesADessinerHorsMode() const { return f_voilesADessinerHorsMode; }
  t_AppProject* AppProjet() { return f_appProjet.get(); }
  const t_AppProject* AppProjet() const { return f_appProjet.get(); }

  // The project in place of the open one (nil: none); the open one is returned. The file
  // name, the current sail and the changes flag stay: the caller that makes a new project
  // marks it (MarquerModifie) or names it.
  std::unique_ptr<t_TrimoraViewerProject> RemplacerProjet(std::unique_ptr<t_TrimoraViewerProject> p_projet);
  // A project built here, not read from a file: it gets a file name when it is saved.
  void OublierNomFichierProjet() { f_nomFichierProjet.clear(); }
  // No project, no current sail, nothing unsaved; fresh rules and mobile app project.
  void ReinitialiserProjet();
  // An empty library, which lets the project's logo and background show.
  void ViderBibliotheque();
  // The program closes: the project, the loaded projects, the rules, the library and the
  // mobile app project go (nil afterwards); a lock wait ends.
  void Liberer();
  // The program is closing: a lock wait ends at once.
  void DefinirFermeture() { f_fermeture = true; }
  // Opening locked as after a wrong password, without the timer (LeverVerrouMotDePasse
  // lifts it); the next lock's interval back to its first.
  void VerrouillerOuverture() { f_verrouMotDePasse = true; }
  void ReinitialiserIntervalleVerrou() { f_intervalleVerrouMs = kVerrouInitialMs; }
  // The library's display flags: the project's logo, the project's background.
  void DefinirUtilisationLogoFond(bool p_logoProjet, bool p_fondProjet);
  // The loaded project the side windows show (kept even beyond the list, as chosen).
  void SelectionnerProjetCharge(int32_t p_indice) { f_indiceProjetCharge = p_indice; }
  // Whether the internal patches take the material of their panel (a setting of the
  // materials mode, not saved in the project).
  void DefinirMemeMateriauPatchesInternes(bool p_meme) { f_memeMateriauPatchesInternes = p_meme; }
  // The mobile app project last opened (nil: none).
  void RemplacerAppProjet(std::unique_ptr<t_AppProject> p_appProjet);

  // ---- Opening (document_ouverture.cpp)
  // Opens p_fichier, or p_flux named p_fichier, and returns the read's result code. The
  // file is read and checked whole, its password included, before anything changes: a
  // file that does not open leaves the document as it was (the lock set on entry gives
  // kOuvertureMotDePasse without reading). An opened project joins the open one when
  // f_demanderAjout says so (the project is then modified), else replaces it once the user
  // let the open one go (PeutAbandonnerProjet; kOuvertureAbandonnee when not); its first
  // drawn sail becomes current. A wrong password locks opening (f_verrouArme): the caller
  // then runs AttendreFinVerrou, once its views show the result.
  int32_t OuvrirProjet(const std::string& p_fichier, TMemoryStream* p_flux);
  // Lets the program run (f_attendre) until the lock lifts or the program closes; returns
  // at once without a lock or without f_attendre.
  void AttendreFinVerrou();
  // The lock's time is up: opening is allowed again.
  void LeverVerrouMotDePasse() { f_verrouMotDePasse = false; }

  // ---- The current sail and its rules (document_projet.cpp)
  // The sail becomes current (nil: none) and its measurement rules are loaded; the views
  // follow through f_surVoileCourante.
  void SetVoileCourante(t_VoileSk* p_voile, bool p_garderPointDeVue);
  // The rules' text: from the project's copy, else the library (kept in the project), else
  // the file itself.
  void ChargerMRules(const std::string& p_fichier);
  // Each sail's temporary folder and reef-selection callback.
  void PreparerVoiles(t_bateau& p_bateau);

  // ---- Changes and saving
  // The project holds edits not saved: its own flag, or a sail of it edited since it was
  // opened or saved (production details and report fields are kept in the sails).
  bool ProjetModifie() const;
  // The one place a change marks the project: every operation that changes what is saved
  // calls it (nothing that only looks at the project does). Without a project, nothing.
  void MarquerModifie();
  // After saving or publishing: nothing unsaved, in the project or its sails.
  void MarquerEnregistre();
  // After opening or saving: the sails hold nothing unsaved.
  void MarquerVoilesEnregistrees();
  // Whether the open project may be let go (closed, replaced, reset): true when it holds
  // nothing unsaved, or the user saved it (f_enregistrer) or chose to close it without
  // saving; false on Cancel or when the save did not leave it saved. Asks through
  // f_demanderEnregistrement; unset, or while a t_abandonAccepte lives: true.
  bool PeutAbandonnerProjet();
  // While it lives, the user already let the open project go: PeutAbandonnerProjet does
  // not ask again (a flow that asks first, then opens).
  class t_abandonAccepte {
  public:
    explicit t_abandonAccepte(t_documentProjet& p_document) : f_document(p_document), f_avant(p_document.f_abandonAccepte) {
      p_document.f_abandonAccepte = true;
    }
    ~t_abandonAccepte() { f_document.f_abandonAccepte = f_avant; }
    t_abandonAccepte(const t_abandonAccepte&) = delete;
    t_abandonAccepte& operator=(const t_abandonAccepte&) = delete;

  private:
    t_documentProjet& f_document;
    bool f_avant;
  };
  // Writes the open project at the program's stamp into p_flux, its pictures relative to
  // p_dossier, with each sail's own visibility (not a display mode's hiding). Throws the
  // writer's error; nothing without a project.
  void EcrireProjet(TMemoryStream& p_flux, const std::string& p_dossier);
  // Writes the open project to p_fichier at the program's stamp, replacing the file at
  // once; the project then lives there, unmodified. Throws (the writer's or the file's
  // error) with nothing changed; false without a project.
  bool EnregistrerProjet(const std::string& p_fichier);
  // The project now lives in p_fichier: its name, not modified.
  void ProjetEnregistreSous(const std::string& p_fichier);
  // Where a save or an export of the project starts: the open project's folder when it
  // exists, else the settings' projects folder, followed by the project's name with
  // p_extension (".trj"); the folder alone without a name, "" without either.
  std::string CheminEnregistrementPropose(const std::string& p_extension) const;

  // ---- Production details, publishing and order data (document_details_production.cpp,
  // document_publication.cpp, document_commande.cpp)
  // What a production-details load did; f_message is the text for the user ("" when
  // nothing is told: no project showing the report, a file that does not read).
  enum class t_etatChargementTQV { Charge, SansRapport, FichierAbsent, Illisible, NombreDifferent, NomsDifferents,
                                   FormatDifferent };
  struct t_resultatChargementTQV {
    t_etatChargementTQV f_etat = t_etatChargementTQV::SansRapport;
    std::string f_message;
  };
  // Loads the production-details values of p_fichier into the sails of p_bateau (nil: the
  // current boat), only when the open project shows the report. The file holds one set
  // per sail, in the boat's order, with the same names and details format; a file that
  // does not match or does not read changes nothing. A load modifies the project and keeps
  // the file's header for the next write.
  t_resultatChargementTQV ChargerFichierTQV(const std::string& p_fichier, t_bateau* p_bateau = nullptr);
  // The production-details stream of p_bateau's sails (nil: the current boat) at
  // p_version, under the last loaded file's header (its date kept), else a new one.
  void EcrireFluxTQV(TStream& p_flux, const t_chaine8& p_version, const t_bateau* p_bateau = nullptr) const;
  // That stream written to p_fichier, replacing it at once; false with the error's text
  // and the file as it was.
  bool EnregistrerFichierTQV(const std::string& p_fichier, const t_chaine8& p_version, std::string& pv_erreur,
                             const t_bateau* p_bateau = nullptr) const;
  // The header of the last production-details file loaded; nil before.
  const t_TQVFileDescriptor* EnteteTQV() const { return f_enteteTQV.get(); }

  // The file a save writes: the chosen one, with p_extension (".trj", ".tqv") added when
  // it has another extension or none (compared without case).
  static std::string FichierAvecExtension(const std::string& p_fichierChoisi, const std::string& p_extension);
  // Writes the open project to p_fichier (EnregistrerProjet): true when written, else
  // false with the error's text and the project still modified.
  bool EnregistrerProjetLocal(const std::string& p_fichier, std::string& pv_erreur);
  // The order the project's boat sheet (its last one) holds: reference, delivery date,
  // state and comment; empty without a sheet.
  brevixws::t_commande CommandePublication() const;
  // The display options a published project always carries, the settings' background
  // and, when p_optionsVue is given, the view's first options and its point of view.
  void EnregistrerPresentationProjet(t_TrimoraViewerProject& pv_projet, const std::vector<bool>* p_optionsVue,
                                     const t_viewPoint* p_pointDeVue) const;
  struct t_publication {
    // The presentation window's fields into the project.
    std::function<void(t_TrimoraViewerProject& pv_projet)> f_remplirPresentation;
    // The view's options and point of view; unset without a view.
    std::vector<bool> f_optionsVue;
    t_viewPoint f_pointDeVue{};
    bool f_avecVue = false;
    // Sends the written project as p_nomFichier; true when the service stored it.
    std::function<bool(TStream& p_flux, const std::string& p_nomFichier)> f_envoyer;
  };
  // Publishes the open project as the order p_commande ("<ref>.trja"): the library's sail
  // specifications and the presentation go into the project (which is then modified), the
  // project is written and sent. A project the service stored is no longer modified. False
  // without a project or when it was not stored; pv_erreur holds a writer's error.
  bool PublierProjet(const brevixws::t_commande& p_commande, const t_publication& p_publication,
                     std::string& pv_erreur);

  // p_nom when it is a plain file name that stays in the folder it is put in; "" for a
  // path, a parent step or an empty name.
  static std::string NomFichierSurDansDossier(const std::string& p_nom);
  // What an order import did; f_message is the error for the user.
  enum class t_etatImportCommande { Importe, FichierAbsent, ErreurTableur, Abandonne };
  struct t_resultatImportCommande {
    t_etatImportCommande f_etat = t_etatImportCommande::FichierAbsent;
    std::string f_message;
  };
  // Imports the order p_fichier: the library's spreadsheet for automatic processing is
  // tried in p_dossierTemp, then the open project is let go (PeutAbandonnerProjet) and
  // reset, or a project is made; it takes the library's sail specifications and a new
  // boat sheet with p_nomAgent, and is modified. p_lacherVues runs before the project is
  // reset (the views let go of its boats). Nothing changes on an error or a kept project.
  t_resultatImportCommande ImporterDonneesCommande(const std::string& p_fichier, const std::string& p_dossierTemp,
                                                   const std::string& p_nomAgent,
                                                   const std::function<void()>& p_lacherVues = {});

private:
  // The header of the last production-details file loaded, written again by the next save.
  std::unique_ptr<t_TQVFileDescriptor> f_enteteTQV;

public:
  // ---- Sails
  // The sail is drawn or not, as the project's own visibility (kept under a display mode's
  // hiding); a visibility that changed modifies the project.
  void SetVoileVisible(t_VoileSk& p_voile, bool p_visible);
  // Closes the sail of the current boat (with the measurement sheet bound to it): none is
  // current afterwards, the project is modified. False when the boat has no such sail.
  bool FermerVoile(t_VoileSk* p_voile);

  // ---- Drawing import (document_import_dessin.cpp)
  // Reads a drawing file into a boat of its own, so that a file that does not read leaves
  // the project as it was (its error in the result), with p_options' modes and questions
  // and pv_reponses' shared answers, written back; p_lire, when set, reads instead of
  // ImporterDxfDansBateau and gives its error text. A drawing that gave elements joins the
  // current boat's rig when f_demanderAjout says so, else replaces the open project by a
  // new one holding its boat, once the open one may be let go (PeutAbandonnerProjet;
  // nothing placed when not). It is then a loaded project, and the project is modified.
  using t_lectureDessin =
      std::function<std::string(t_bateau& p_bateau, const std::string& p_fichier, t_reponsesImportDessin& pv_reponses)>;
  t_resultatImportDessin ImporterDessin(const std::string& p_fichier, const t_optionsImportDessin& p_options,
                                        t_reponsesImportDessin& pv_reponses, const t_lectureDessin& p_lire = {});

private:
  void placerDessin(std::unique_ptr<t_bateau> p_dessin, bool p_ajouter);

public:
  // ---- A display mode's hiding (the materials mode draws the current sail only)
  // Records each sail's own drawing flag before a mode hides sails; a second start keeps
  // the first record.
  void DebutMasquageMode();
  // Gives every sail of the current boat its recorded flag back (drawn when beyond the
  // record) and ends the record.
  void FinMasquageMode();
  bool MasquageModeActif() const { return f_masquageModeActif; }

  // ---- Materials
  // The current sail's panel or induced patch named p_identifiant takes the fabric group;
  // the internal patches follow their panel when the project asks it; a group that changed
  // modifies the project. False when the current sail has no such panel.
  bool AppliquerMateriauPanneau(const std::string& p_identifiant, const std::string& p_groupe);
  // The same for several panels; true when one of them was found.
  bool AppliquerMateriauPanneaux(const TStringList& p_identifiants, const std::string& p_groupe);
  void AppliquerMateriauPatchesInternes();

  // ---- Material maps (document_carte_materiaux.cpp)
  // Writes the current boat's material map (per sail, each panel's fabric group) to
  // p_fichier. False without a project or boat, or with the writer's or the file's
  // message in pv_erreur.
  bool EnregistrerCarteMateriaux(const std::string& p_fichier, std::string& pv_erreur) const;
  // The same map into a new file of our own ("mmfXXXXXX.trx") in p_dossier, the system's
  // temporary folder when that is not a folder: pv_chemin names it. A file that could not
  // be made or written is not left behind.
  enum class t_carteTemporaire { SansProjet, Ecrite, NonEcrite };
  t_carteTemporaire EcrireCarteMateriauxTemporaire(const std::string& p_dossier, std::string& pv_chemin) const;
  // Reads the map in p_fichier whole, then gives each panel it names in a sail of the
  // current boat (the same identifier, else the same name after a "/") its group; a group
  // that changed modifies the project. False without a project or boat, or with the
  // reader's message in pv_erreur when the file does not read (nothing changed).
  bool ChargerCarteMateriaux(const std::string& p_fichier, std::string& pv_erreur);
  // The address the designer receives material maps at; "" without one.
  std::string EmailConcepteur() const;
  // The current sail's fabric groups the materials list offers (their indices): those the
  // project offers for the sail, none when its sail spec keeps the choice from the user.
  std::vector<int32_t> GroupesMateriauxProposes() const;

  // ---- 3D measure between named points of the current boat (document_mesure.cpp)
  // A measure point: an element or sail name and one of its inner points ("" for none).
  struct t_pointMesure {
    std::string nom, interne;
  };
  // Each point's position (the origin when unnamed or not found); the distance from the
  // first point to the second once both are named, the angles once all four are.
  struct t_mesure3D {
    std::array<t_vect3, 4> positions{};
    bool avecDistance = false, avecAngles = false;
    double distance = 0;
    std::array<double, 3> ecarts{};
    t_anglesMesure angles;
  };
  // The names a measure point may take: the current boat's rig elements and sails; empty
  // without a boat.
  TStringList NomsPointsMesure() const;
  // The inner points the named element or sail offers.
  TStringList PointsInternesMesure(const std::string& p_nom) const;
  t_vect3 PositionPointMesure(const std::string& p_nom, const std::string& p_interne) const;
  t_mesure3D CalculerMesure3D(const std::array<t_pointMesure, 4>& p_points) const;

  // ---- Projects loaded into the scene, with copies of their side content
  // A project that replaces the others (not p_ajoute) forgets theirs.
  void AjouterProjetCharge(bool p_ajoute, const std::string& p_fichier);
  bool AucunDiagramme() const;
  bool AucuneImage() const;
  bool AucunTexte() const;
  bool AucuneStructure() const;
  void ViderDiagrammesProjets();
  void ViderImagesProjets();
  void ViderTextesProjets();
  void ViderStructuresProjets();
  // Every loaded project forgotten.
  void ViderProjetsCharges();

  // ---- Library and measurement sheets (document_bibliotheque.cpp)
  // Reads the library file into the library (logged when missing or damaged: the library
  // stays empty).
  void ChargerBibliothequeSailSpec(const std::string& p_fichier);
  // Applies the library entry to the sail by key (measure/agent/library_data.h); the mould
  // key makes the sail, or leaves none. True when applied.
  bool ChargerDonneesBibliotheque(const std::string& p_nomEntree, const std::string& p_identificateur,
                                  std::unique_ptr<t_VoileSk>& pv_voile, int32_t p_cle);
  void AppliquerSailSpecsAuProjet(t_TrimoraViewerProject& pv_projet);
  // Validates the sheet pair into the project (made when there is none) with the library:
  // the sail of the sheet becomes current and the project is modified. False, with
  // nothing changed, when the sheets do not validate. p_hote carries what the
  // measurement windows answer; the current sail and the sails' preparation default to
  // the document's own.
  bool ValiderPriseCotes(t_PriseCotesOD* p_PCBateau, t_PriseCotesOD* p_PC, bool p_newPCBateau, bool p_newPCVoile,
                         const t_hoteValidationPriseCotes& p_hote);
  void RecalculerAutresVoiles(t_PriseCotesOD* p_PCBateau, const t_polygone_3d* p_faceAvant,
                              const t_polygone_3d* p_faceArriere, t_VoileSk* p_voileExclue,
                              const t_hoteValidationPriseCotes& p_hote);
  // The boat chosen in the boat library into the open project's boat sheet, made when it
  // has none; the rig is built from it and shown, and the project is modified. False
  // without a project.
  bool AppliquerBateauBibliotheque(const t_BoatGenOD& p_bateau, const t_hoteValidationPriseCotes& p_hote);

  // ---- Batch requests (document_batch.cpp)
  // What serving a batch folder gave.
  enum class t_issueBatch {
    AucuneRequete,      // no request in the folder, or it went before it was read
    Servie,             // the project opened and its picture written
    ProjetIntrouvable,  // a request refused, empty, or naming no project file: no picture
    EchecOuverture,     // the project did not open: no picture
    DossierImpossible,  // the picture's folder could not be made (f_erreur)
    SansImage,          // the project opened, its picture not written (f_erreur)
  };
  struct t_resultatBatch {
    t_issueBatch f_issue = t_issueBatch::AucuneRequete;
    // The request's path and the project it names.
    std::string f_requete, f_projet;
    // The text the user is told.
    std::string f_erreur;
  };
  struct t_servicesBatch {
    // Opens the project as the program does (its views follow) and returns the read's
    // result code. Unset: the document's own opening.
    std::function<int32_t(const std::string& p_projet)> f_ouvrir;
    // The opened project's picture, the bytes of its GIF file; raises when it cannot be
    // drawn. Unset: no picture is written.
    std::function<std::vector<uint8_t>()> f_capturer;
  };
  // Serves the first request of the folder (made when missing): its first line names a
  // project, which opens in place of the open one; its picture is written beside the
  // request with the request's name and ".gif". A request is served once: it is deleted
  // whatever happened.
  t_resultatBatch ServirRequeteBatch(const std::string& p_dossier, const t_servicesBatch& p_services);
  // Writes p_octets as the batch picture of p_nom in p_dossier (made when missing): false
  // with pv_erreur when the folder cannot be made; raises the file's error.
  static bool EcrireImageBatch(const std::string& p_dossier, const std::string& p_nom,
                               const std::vector<uint8_t>& p_octets, std::string& pv_erreur);

  // ---- The agent's new projects from the boat library (document_agent.cpp)
  enum class t_issueProjetBibliotheque {
    Cree,                // the library's project is the open one, new and modified
    SansFichierBrevix,   // no boat, or a boat without a project file (f_erreur)
    FichierIntrouvable,  // the boat's project file is not in the library folder (f_erreur)
    Refuse,              // the user kept the open project
    EchecOuverture,      // the project file did not open
  };
  struct t_resultatProjetBibliotheque {
    t_issueProjetBibliotheque f_issue = t_issueProjetBibliotheque::Refuse;
    std::string f_fichier;
    // The text the user is told.
    std::string f_erreur;
  };
  struct t_servicesProjetBibliotheque {
    // Whether the library's data may reset the project, asked once the boat names a
    // project file. Unset: yes.
    std::function<bool()> f_confirmer;
    // Opens the project as the program does (its views follow) and returns the read's
    // result code. Unset: the document's own opening.
    std::function<int32_t(const std::string& p_fichier)> f_ouvrir;
  };
  // A new project from the boat chosen in the library folder p_dossier: its project file
  // (a base name inside the folder) opens in place of the open project, which the user
  // lets go first (PeutAbandonnerProjet), without a file name, and takes the boat into its
  // boat sheet (AppliquerBateauBibliotheque).
  t_resultatProjetBibliotheque NouveauProjetDepuisBibliotheque(const std::string& p_dossier,
                                                               const t_BoatGenOD* p_bateau,
                                                               const t_servicesProjetBibliotheque& p_services,
                                                               const t_hoteValidationPriseCotes& p_hote);
  // The library's project p_fichier opened as above, the boat applied when given.
  t_issueProjetBibliotheque OuvrirProjetBibliotheque(const std::string& p_fichier, const t_BoatGenOD* p_bateau,
                                                     const t_servicesProjetBibliotheque& p_services,
                                                     const t_hoteValidationPriseCotes& p_hote);
  // The measurement sheet of the current boat's sail p_indiceVoile; nil when none.
  t_PriseCotesOD* PriseCotesDeVoile(int32_t p_indiceVoile) const;
  // The sheet takes the source's values and keeps its identifier; the project is modified.
  void CopierPriseCotes(t_PriseCotesOD& pv_copie, const t_PriseCotesOD& p_source);
  // The project's sheets into a new workbook through their "Default" export (the boat
  // sheet first, each sail sheet with the boat's linked export), in the spreadsheet type of
  // the last export template, then opened on the desktop. A template that cannot be put in
  // the temporary folder is told (the host) and its sheet skipped. False with the
  // workbook's error; nothing to do without sheets.
  bool ExporterPriseCotesTableur(std::string& pv_erreur);

  // ---- What the flows ask of the user and tell the views (the main window sets them)
  // The save question about the open project, which holds unsaved edits.
  enum class t_reponseEnregistrement { Enregistrer, SansEnregistrer, Annuler };
  std::function<t_reponseEnregistrement()> f_demanderEnregistrement;
  // The save the user asked for there (choosing the file); true when written. Unset: the
  // project stays unsaved.
  std::function<bool()> f_enregistrer;
  // The password question; true when confirmed. Unset: refused.
  std::function<bool(std::string& pv_motDePasse)> f_demanderMotDePasse;
  // One step of the lock wait: lets the program run p_ms. Unset: AttendreFinVerrou does
  // not wait, the lock stays until LeverVerrouMotDePasse.
  std::function<void(int32_t p_ms)> f_attendre;
  // A wrong password locked opening for p_ms: the caller's timer lifts it.
  std::function<void(int64_t p_ms)> f_verrouArme;
  // Whether the new project joins the open one (asked only when that one has a rig).
  // Unset: it replaces.
  std::function<bool(const std::string& p_question, const std::string& p_boutonAjout)> f_demanderAjout;
  // A file did not open: the result code, the file's version when too new, the file.
  std::function<void(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier)>
      f_signalerEchecOuverture;
  // A checked project is about to be put in place: the views let go of the boat.
  std::function<void()> f_avantMiseEnPlace;
  // The opened project is in place, before its first sail is made current.
  std::function<void(bool p_ajoute)> f_projetMisEnPlace;
  // The current sail changed (or was set again): the views follow it.
  std::function<void(t_VoileSk* p_voile, bool p_garderPointDeVue)> f_surVoileCourante;
  // The scene changed without a new current sail: the views redraw.
  std::function<void()> f_rafraichir;
  // The sail of a validated sheet, made from the library mould and fitted to it
  // (measure/agent/sheet_validation.h); unset: the library's own.
  std::function<t_VoileSk*(t_bateau& p_bateau, t_PriseCotesOD& p_PC, t_PriseCotesOD& p_PCBateau,
                           t_VoileSk* p_voileExistante)>
      f_ajusterCotesVoileBateau;

private:
  // ---- State: read through the accessors, changed through the operations
  std::unique_ptr<t_TrimoraViewerProject> f_projet;
  std::string f_nomFichierProjet;
  t_VoileSk* f_voileCourante = nullptr;
  // The project's own changes flag (ProjetModifie also asks the sails): set through
  // MarquerModifie, cleared by opening and saving.
  bool f_projetModifie = false;
  bool f_verrouMotDePasse = false;
  // The next lock's interval.
  int64_t f_intervalleVerrouMs = kVerrouInitialMs;
  // Set when the program closes: a lock wait ends at once.
  bool f_fermeture = false;
  std::unique_ptr<t_gaugeParameters> f_gaugeParameters;
  std::unique_ptr<t_ListeSailSpec> f_listeSailSpec;
  // The library's display flags: use the project's logo, the project's background.
  bool f_sailSpecUtiliseLogoProjet = true, f_sailSpecUtiliseFondProjet = true;
  // The sail-definition library's entry container: named entries (moulds, layouts,
  // materials) and named text lists (measurement rules). Empty until a library fills it.
  std::unique_ptr<TMemoryStream> f_streamBibliotheque;
  // One entry per project loaded into the scene, with copies of its side-window content.
  TStringList f_nomsProjetsCharges;
  std::vector<std::unique_ptr<t_SailChart>> f_chartsProjetsCharges;
  std::vector<std::unique_ptr<t_Bitmap32>> f_imagesProjetsCharges;
  std::vector<std::unique_ptr<TStringList>> f_textesProjetsCharges;
  std::vector<bool> f_editionRigProjetsCharges;
  int32_t f_indiceProjetCharge = -1;
  // The internal patches take the material of the panel carrying them.
  bool f_memeMateriauPatchesInternes = true;
  // While a display mode hides sails: each sail's own drawing flag, in the current boat's
  // order.
  std::vector<bool> f_voilesADessinerHorsMode;
  // The mobile app project last opened.
  std::unique_ptr<t_AppProject> f_appProjet;

  bool f_masquageModeActif = false;
  bool f_abandonAccepte = false;

  int32_t lireProjet(const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                     std::unique_ptr<t_TrimoraViewerProject>& pv_candidat, std::string& pv_version);
  int32_t mettreEnPlaceProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat, const std::vector<uint8_t>& p_octets,
                              const std::string& p_fichier);
  int32_t installerProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat, const std::vector<uint8_t>& p_octets,
                          const std::string& p_fichier, bool p_ajouter);
  bool ajouterAuProjetOuvert(const std::string& p_question, const std::string& p_boutonAjout);
  bool verifierMotDePasse(const t_TrimoraViewerProject& p_projet);
  void signalerEchecLecture(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier);
  void preparerBateau(t_bateau& p_bateau);
  void rafraichir();
};

// The panel or induced patch of that name in the sail's cut or patch plan; nil when none.
t_infoPanneau* ChercherPanneauVoile(t_VoileSk& p_voile, const std::string& p_nom);
