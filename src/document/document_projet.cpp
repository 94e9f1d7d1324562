// The document's state: the current boat and sail, the rules, the projects loaded into the
// scene, its changes and saving, the sails' visibility and the materials of the current
// sail.

#include "document/document_projet.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app_records/UnitAppProjects.h"
#include "chart/UnitSailChart.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitKTqvStream.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/commandes/sail_spec_container.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/atomic_write.h"
#include "platform/image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_identification.h"
#include "scene/elt3d_complexe.h"

namespace {

// The settings pointer is fetched anew at each use and may be null, so the callers here test it
// before they read a path or an option.
const t_configRecord* reglages() { return SoftwareSettings(); }

// A side text shows when it holds more than one line or a line that is not blank.
bool texteLateralNonVide(const TStringList& p_lignes) {
  // The count alone decides here: two blank lines count as text, while a single line needs a
  // character other than a space, tab or line end.
  if (p_lignes.Count() > 1) return true;
  if (p_lignes.Count() == 0) return false;
  return p_lignes[0].find_first_not_of(" \t\r\n") != std::string::npos;
}

// The zone's induced internal patches take the group of the panel carrying them; then its
// branch a, then its branch b. True when a patch changed group.
bool copierMateriauxPatchesInternes(t_arbre_zones& p_zone) {
  bool change = false;
  t_listeInfoPanneau* patchs = p_zone.liste_infosPatchesInternes();
  t_listeInfoPanneau* panneaux = p_zone.liste_infosPanneaux();
  // The smaller of the two counts bounds the loop: with 5 induced patches and 3 records, only
  // records 0 to 2 are visited. A missing patch list gives 0, so the loop body does not touch the
  // null pointer.
  const int32_t nb = patchs ? std::min(p_zone.NbPatchesInternesInduits(), patchs->Count()) : 0;
  for (int32_t k = 0; k < nb; ++k) {
    int32_t courbe = -1, sousPatch = -1;
    p_zone.IndicesCorrespondantPatchInterneInduit(k, courbe, sousPatch);
    if (courbe < 0) continue;
    const int32_t support = zone_panneaux::get_indicesPanneauxSupport(p_zone, courbe, sousPatch);
    // A patch without a supporting panel, or whose panel index lies beyond the panel list, keeps
    // the group it has.
    if (support < 0 || !panneaux || support >= panneaux->Count()) continue;
    // A reference into the patch record: the assignment below changes the sail's own data, not a
    // copy.
    std::string& groupe = patchs->get_InfoPanneau(k)->f_GroupeTissu;
    const std::string& groupePanneau = panneaux->get_InfoPanneau(support)->f_GroupeTissu;
    if (groupe == groupePanneau) continue;
    groupe = groupePanneau;
    change = true;
  }
  if (!p_zone.couture_fille()) return change;
  // The recursive call stands on the left of the || on purpose: with change first, a patch already
  // changed in this zone would short-circuit the test and the branch would not be visited at all.
  if (p_zone.branche_a()) change = copierMateriauxPatchesInternes(*p_zone.branche_a()) || change;
  if (p_zone.branche_b()) change = copierMateriauxPatchesInternes(*p_zone.branche_b()) || change;
  return change;
}

}  // namespace

t_infoPanneau* ChercherPanneauVoile(t_VoileSk& p_voile, const std::string& p_nom) {
  // The cut plan comes first, so a name present in both plans gives the cut plan's entry. Callers
  // write the fabric group straight through the returned pointer.
  for (t_plan_de_coupe* plan : {p_voile.PlanDeCoupe(), p_voile.PlanDePatches()}) {
    if (!plan || !plan->arbre_zones()) continue;
    int32_t indice = -1;
    if (t_infoPanneau* info =
            zone_identification::RechercheInfoPanneauOuPatchInterne(*plan->arbre_zones(), p_nom, indice))
      return info;
  }
  return nullptr;
}

t_documentProjet::t_documentProjet()
    : f_gaugeParameters(std::make_unique<t_gaugeParameters>(/*p_voile=*/nullptr)),
      f_listeSailSpec(std::make_unique<t_ListeSailSpec>()),
      f_streamBibliotheque(std::make_unique<TMemoryStream>()),
      f_appProjet(std::make_unique<t_AppProject>()) {}

t_documentProjet::~t_documentProjet() {
  // Nobody asks for the current sail while the project goes.
  DesinstallerHoteLogiciel(this);
  // The raw sail pointer and the rules let go before the project is freed. The explicit reset
  // matters too: f_projet is declared before the rules and the library, so left to the implicit
  // destruction it would go after them. The rules may already be null after Liberer.
  f_voileCourante = nullptr;
  if (f_gaugeParameters) f_gaugeParameters->updateWithVoileSk(nullptr);
  f_projet.reset();
}

std::unique_ptr<t_TrimoraViewerProject> t_documentProjet::RemplacerProjet(
    std::unique_ptr<t_TrimoraViewerProject> p_projet) {
  // After the swap the parameter holds the former project, which goes back to the caller.
  // f_voileCourante may still point to one of its sails, so it has to be cleared or set again
  // before the returned project is destroyed.
  std::swap(f_projet, p_projet);
  return p_projet;
}

void t_documentProjet::ReinitialiserProjet() {
  // Assigned directly rather than through SetVoileCourante, so f_surVoileCourante does not run and
  // the views are not told. The library and the lists of loaded projects are left as they are.
  f_voileCourante = nullptr;
  f_projet.reset();
  f_nomFichierProjet.clear();
  f_projetModifie = false;
  f_gaugeParameters = std::make_unique<t_gaugeParameters>(/*p_voile=*/nullptr);
  f_appProjet = std::make_unique<t_AppProject>();
}

void t_documentProjet::ViderBibliotheque() {
  // The list and the stream are new objects: pointers taken earlier from ListeSailSpec() or
  // StreamBibliotheque() are no longer valid.
  f_listeSailSpec = std::make_unique<t_ListeSailSpec>();
  f_streamBibliotheque = std::make_unique<TMemoryStream>();
  DefinirUtilisationLogoFond(/*p_logoProjet=*/true, /*p_fondProjet=*/true);
}

void t_documentProjet::Liberer() {
  // Set first, so that the loop in AttendreFinVerrou stops at its next test. A second call finds
  // null pointers and empty lists and does nothing more.
  f_fermeture = true;
  f_voileCourante = nullptr;
  f_projet.reset();
  ViderProjetsCharges();
  f_gaugeParameters.reset();
  f_listeSailSpec.reset();
  f_streamBibliotheque.reset();
  f_appProjet.reset();
}

void t_documentProjet::DefinirUtilisationLogoFond(bool p_logoProjet, bool p_fondProjet) {
  f_sailSpecUtiliseLogoProjet = p_logoProjet;
  f_sailSpecUtiliseFondProjet = p_fondProjet;
}

void t_documentProjet::RemplacerAppProjet(std::unique_ptr<t_AppProject> p_appProjet) {
  f_appProjet = std::move(p_appProjet);
}

t_interfaceGaugeParameters* t_documentProjet::GetCurrentGaugeParameters() { return f_gaugeParameters.get(); }

t_bateau* t_documentProjet::GetBateauCourant() const {
  if (!f_projet || !f_projet->f_bateaux || f_projet->f_bateaux->Count() == 0) return nullptr;
  return f_projet->f_bateaux->get_bateau(0);
}

int32_t t_documentProjet::GetCurrentSailIndex() {
  t_bateau* bateau = GetBateauCourant();
  // -1 covers both the absence of a boat and the absence of a current sail.
  return bateau && f_voileCourante ? bateau->liste_voiles().getIndiceVoile(f_voileCourante) : -1;
}

bool t_documentProjet::ProjetAvecRig() const {
  const t_bateau* b = GetBateauCourant();
  // A rig without children does not count. ajouterAuProjetOuvert relies on this: with an empty rig
  // the add question is skipped and the new project replaces the open one.
  return b && b->Rig() && b->Rig()->NbEnfants() > 0;
}

void t_documentProjet::rafraichir() {
  if (f_rafraichir) f_rafraichir();
}

// ---------------------------------------------------------------------------------------
// The current sail and its rules

void t_documentProjet::SetVoileCourante(t_VoileSk* p_voile, bool p_garderPointDeVue) {
  // Set before the rules load and the hook runs, so that code asking for the current sail from
  // there gets the new one. When the sail is nil or names no rules file, the rules already loaded
  // stay.
  f_voileCourante = p_voile;
  if (p_voile && p_voile->skeleton() && !p_voile->skeleton()->MRulesFilename().empty())
    ChargerMRules(p_voile->skeleton()->MRulesFilename());
  if (f_surVoileCourante) f_surVoileCourante(p_voile, p_garderPointDeVue);
}

void t_documentProjet::ChargerMRules(const std::string& p_fichier) {
  if (!f_gaugeParameters) f_gaugeParameters = std::make_unique<t_gaugeParameters>(nullptr);
  // Emptied before any source is tried: when no source gives the text, the rules stay empty under
  // the new path instead of keeping the previous sail's text.
  f_gaugeParameters->viderGauge();
  f_gaugeParameters->f_filePathGauge = p_fichier;
  const TStringList* copie = nullptr;
  if (f_projet) {
    const int32_t i = f_projet->f_nomsReglesMesure.IndexOf(p_fichier);
    // Names and texts are parallel lists sharing one index. A name with no text at its index
    // counts as no copy, and the search goes on to the library.
    if (i >= 0 && size_t(i) < f_projet->f_textesReglesMesure.size() && f_projet->f_textesReglesMesure[size_t(i)])
      copie = f_projet->f_textesReglesMesure[size_t(i)].get();
  }
  TStringList lignes;
  if (copie) {
    f_gaugeParameters->LoadGaugeFromStringList(*copie);
  } else if (f_streamBibliotheque && f_streamBibliotheque->Size() > 0 &&
             ReadSailSpecNamedListFromStream(p_fichier, *f_streamBibliotheque, lignes)) {
    if (f_projet) {
      // The name and its text are added together to keep the two lists parallel.
      f_projet->f_nomsReglesMesure.Add(p_fichier);
      f_projet->f_textesReglesMesure.push_back(std::make_unique<TStringList>(lignes));
    }
    f_gaugeParameters->LoadGaugeFromStringList(lignes);
  } else {
    std::error_code e;
    // The overload with an error code returns false for a path that cannot be examined, instead of
    // throwing.
    if (!p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e)) {
      // A file that fails to read is passed over: the exception stops here, so making the sail
      // current still reaches the views' hook.
      try {
        lignes.LoadFromFile(p_fichier);
        f_gaugeParameters->LoadGaugeFromStringList(lignes);
      } catch (const std::exception&) {
      }
    }
  }
}

void t_documentProjet::PreparerVoiles(t_bateau& p_bateau) {
  const t_configRecord* c = reglages();
  const std::string dossierTemp = c ? c->Paths.TempFolder : std::string();
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* v = p_bateau.liste_voiles().get_voileSk(i);
    if (!v) continue;
    v->f_TempFolder = dossierTemp;
    // The callback captures this document, so it must not run once the document is gone. It looks
    // up the settings and the boat at each call, so a changed option takes effect without
    // preparing the sails again; -1 stays in pv_ris when the option is off or there is no boat.
    v->f_OnGetIdReefSelected = [this](void*, t_element3D* p_element, int32_t& pv_ris) {
      pv_ris = -1;
      const t_configRecord* config = reglages();
      t_bateau* b = GetBateauCourant();
      if (config && config->View3D.ReefedVizadOnlyShowRemainingArea && b) b->GetIdReefSelected(p_element, pv_ris);
    };
  }
}

// ---------------------------------------------------------------------------------------
// Saving

bool t_documentProjet::ProjetModifie() const {
  // The project's own flag answers first; the sails are asked only when it is clear, and only
  // those of the first boat.
  if (f_projetModifie) return true;
  const t_bateau* bateau = GetBateauCourant();
  if (!bateau) return false;
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
    if (const t_VoileSk* v = bateau->liste_voiles().get_voileSk(i); v && v->VoileModified()) return true;
  return false;
}

// Touches the sails' flags alone: f_projetModifie keeps its value, which is why MarquerEnregistre
// clears it separately.
void t_documentProjet::MarquerVoilesEnregistrees() {
  t_bateau* bateau = GetBateauCourant();
  if (!bateau) return;
  for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
    if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i)) v->SetVoileModified(false);
}

void t_documentProjet::MarquerModifie() {
  if (f_projet) f_projetModifie = true;
}

void t_documentProjet::MarquerEnregistre() {
  f_projetModifie = false;
  MarquerVoilesEnregistrees();
}

bool t_documentProjet::PeutAbandonnerProjet() {
  // Three cases agree without a question: nothing unsaved, consent already held by a
  // t_abandonAccepte, or no hook to ask with.
  if (!ProjetModifie() || f_abandonAccepte || !f_demanderEnregistrement) return true;
  switch (f_demanderEnregistrement()) {
    case t_reponseEnregistrement::SansEnregistrer:
      // The changes flags stay set here: the caller that goes on to replace or reset the project
      // clears them.
      return true;
    case t_reponseEnregistrement::Enregistrer:
      // A save cancelled or failed leaves the project marked: it stays.
      return f_enregistrer && f_enregistrer() && !ProjetModifie();
    case t_reponseEnregistrement::Annuler:
      break;
  }
  return false;
}

void t_documentProjet::EcrireProjet(TMemoryStream& p_flux, const std::string& p_dossier) {
  if (!f_projet) return;
  // The sails are written with their own visibility, whatever a display mode hides; the
  // mode's drawing comes back afterwards, also when the writer throws.
  std::vector<std::pair<t_VoileSk*, bool>> dessinsMode;
  if (t_bateau* bateau = GetBateauCourant(); bateau && f_masquageModeActif)
    for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
      if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i)) {
        dessinsMode.emplace_back(v, v->f_aDessiner);
        // A sail beyond the record is written as drawn: with 2 recorded flags and 3 sails, the
        // third one gets true.
        v->f_aDessiner = size_t(i) < f_voilesADessinerHorsMode.size() ? bool(f_voilesADessinerHorsMode[size_t(i)]) : true;
      }
  // Declared after dessinsMode, hence destroyed before it: the destructor still finds the list
  // when it gives the flags back.
  struct t_rendreDessinsMode {
    std::vector<std::pair<t_VoileSk*, bool>>& dessins;
    ~t_rendreDessinsMode() {
      for (auto& [voile, dessine] : dessins) voile->f_aDessiner = dessine;
    }
  } rendre{dessinsMode};
  const t_ReelTypeEnum reel = TrimoraSoftware ? TrimoraSoftware->GetReelTypeFile(kVersionPublication) : rtSingle;
  f_projet->SaveToStream(p_flux, kVersionPublication, /*p_includeHiddenMeshes=*/true, kVersionTrdPublication, p_dossier,
                         reel);
}

bool t_documentProjet::EnregistrerProjet(const std::string& p_fichier) {
  if (!f_projet) return false;
  TMemoryStream flux;
  // The whole project is written to memory first, so an error of the writer comes before the
  // target file is touched.
  EcrireProjet(flux, std::filesystem::path(p_fichier).parent_path().string());
  const std::vector<uint8_t>& octets = flux.Bytes();
  // The view only points into flux, which must live until the write returns. When this throws, the
  // two calls below do not run, and the document keeps its former name and its changes flags.
  SaveBytesAtomically(p_fichier, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
  ProjetEnregistreSous(p_fichier);
  MarquerVoilesEnregistrees();
  return true;
}

void t_documentProjet::ProjetEnregistreSous(const std::string& p_fichier) {
  // Only the name and the project's own flag change here. Sails marked as edited would still make
  // ProjetModifie true, so EnregistrerProjet also calls MarquerVoilesEnregistrees.
  f_nomFichierProjet = p_fichier;
  f_projetModifie = false;
}

std::string t_documentProjet::CheminEnregistrementPropose(const std::string& p_extension) const {
  std::error_code e;
  const std::filesystem::path projet = f_nomFichierProjet;
  std::filesystem::path dossier = projet.parent_path();
  // A bare file name has an empty parent and so takes the settings' folder, like a path whose
  // folder no longer exists.
  if (dossier.empty() || !std::filesystem::is_directory(dossier, e)) {
    const t_configRecord* c = reglages();
    dossier = c ? std::filesystem::path(c->Paths.ProjectsPath) : std::filesystem::path();
    if (!dossier.empty() && !std::filesystem::is_directory(dossier, e)) dossier.clear();
  }
  // A project opened from a stream or a drawing has a name but maybe no folder; a new one
  // has neither.
  std::string nom = projet.stem().string();
  // The index is checked against the list because SelectionnerProjetCharge accepts one beyond it.
  if (nom.empty() && f_indiceProjetCharge >= 0 && f_indiceProjetCharge < f_nomsProjetsCharges.Count())
    nom = std::filesystem::path(f_nomsProjetsCharges[f_indiceProjetCharge]).stem().string();
  if (dossier.empty()) return nom.empty() ? std::string() : nom + p_extension;
  if (nom.empty()) return dossier.string();
  // For "/a/boat.trj" and the extension ".tqv" this gives "/a/boat.tqv" when /a exists.
  return (dossier / (nom + p_extension)).string();
}

// ---------------------------------------------------------------------------------------
// Sails and a display mode's hiding

void t_documentProjet::SetVoileVisible(t_VoileSk& p_voile, bool p_visible) {
  // Under a mode's hiding the sail's own flag is the recorded one.
  bool propre = p_voile.f_aDessiner;
  if (t_bateau* bateau = GetBateauCourant(); bateau && f_masquageModeActif) {
    const int32_t i = bateau->liste_voiles().getIndiceVoile(&p_voile);
    if (i >= 0) {
      // Flags added by the resize are true, meaning drawn: with 2 recorded flags and sail index 4
      // the record grows to 5, and entries 2 and 3 become true.
      if (size_t(i) >= f_voilesADessinerHorsMode.size()) f_voilesADessinerHorsMode.resize(size_t(i) + 1, true);
      propre = f_voilesADessinerHorsMode[size_t(i)];
      f_voilesADessinerHorsMode[size_t(i)] = p_visible;
    }
  }
  p_voile.f_aDessiner = p_visible;
  // The comparison is with the sail's own flag, not the one on screen: showing a sail that only
  // the mode had hidden leaves the project unmodified.
  if (propre != p_visible) MarquerModifie();
}

bool t_documentProjet::FermerVoile(t_VoileSk* p_voile) {
  t_bateau* bateau = GetBateauCourant();
  // The index is taken while the sail is still in the list; the removal and the visibility record
  // below both depend on it.
  const int32_t k = bateau && p_voile ? bateau->liste_voiles().getIndiceVoile(p_voile) : -1;
  // Done before the removal so that neither the document nor the views hold a sail about to go. It
  // also runs when the sail is not found: a false result still leaves no current sail.
  SetVoileCourante(nullptr, /*p_garderPointDeVue=*/false);
  if (k < 0 || !f_projet) return false;
  const int32_t fiche = f_projet->GetIndicePriseCotesDeVoile(k);
  // A sail bound to a measurement sheet is removed through that sheet's index, another one through
  // its own index.
  if (fiche >= 0)
    f_projet->RetirerParPriseCotes(fiche);
  else
    f_projet->RetirerParVoile(k);
  // The record follows the sails' order, so the closed sail's entry goes too: closing sail 0 with
  // flags true, false, true leaves false, true for the two remaining sails.
  if (f_masquageModeActif && size_t(k) < f_voilesADessinerHorsMode.size())
    f_voilesADessinerHorsMode.erase(f_voilesADessinerHorsMode.begin() + k);
  MarquerModifie();
  rafraichir();
  return true;
}

void t_documentProjet::DebutMasquageMode() {
  // A second record would take the flags the mode has already changed for the sails' own.
  if (f_masquageModeActif) return;
  f_voilesADessinerHorsMode.clear();
  if (const t_bateau* bateau = GetBateauCourant())
    for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i) {
      const t_VoileSk* v = bateau->liste_voiles().get_voileSk(i);
      // A nil sail still gets an entry, so that the indices keep matching the boat's list.
      f_voilesADessinerHorsMode.push_back(v && v->f_aDessiner);
    }
  f_masquageModeActif = true;
}

void t_documentProjet::FinMasquageMode() {
  // The flags are written back directly, not through SetVoileVisible, so ending a mode does not
  // mark the project as modified.
  if (t_bateau* bateau = GetBateauCourant(); bateau && f_masquageModeActif)
    for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
      if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i))
        v->f_aDessiner = size_t(i) < f_voilesADessinerHorsMode.size() ? bool(f_voilesADessinerHorsMode[size_t(i)]) : true;
  f_masquageModeActif = false;
}

// ---------------------------------------------------------------------------------------
// Materials

bool t_documentProjet::AppliquerMateriauPanneau(const std::string& p_identifiant, const std::string& p_groupe) {
  if (!f_voileCourante) return false;
  t_infoPanneau* info = ChercherPanneauVoile(*f_voileCourante, p_identifiant);
  // Giving a panel the group it already has does not mark the project.
  if (info && info->f_GroupeTissu != p_groupe) {
    info->f_GroupeTissu = p_groupe;
    MarquerModifie();
  }
  // Must follow the assignment above, since the patches copy their panel's group. With the option
  // on, a group just given to an induced internal patch is therefore replaced by that of its
  // supporting panel.
  AppliquerMateriauPatchesInternes();
  return info != nullptr;
}

bool t_documentProjet::AppliquerMateriauPanneaux(const TStringList& p_identifiants, const std::string& p_groupe) {
  if (!f_voileCourante) return false;
  bool trouve = false;
  for (int32_t i = 0; i < p_identifiants.Count(); ++i)
    if (t_infoPanneau* info = ChercherPanneauVoile(*f_voileCourante, p_identifiants[i])) {
      if (info->f_GroupeTissu != p_groupe) {
        info->f_GroupeTissu = p_groupe;
        MarquerModifie();
      }
      trouve = true;
    }
  // Called once after the loop, so the zones are walked a single time with every panel already at
  // its new group.
  AppliquerMateriauPatchesInternes();
  return trouve;
}

void t_documentProjet::AppliquerMateriauPatchesInternes() {
  // With the option off, the patches keep their own groups.
  if (!f_voileCourante || !f_memeMateriauPatchesInternes) return;
  if (t_plan_de_coupe* coupe = f_voileCourante->PlanDeCoupe(); coupe && coupe->arbre_zones())
    if (copierMateriauxPatchesInternes(*coupe->arbre_zones())) MarquerModifie();
}

// ---------------------------------------------------------------------------------------
// Projects loaded into the scene

void t_documentProjet::AjouterProjetCharge(bool p_ajoute, const std::string& p_fichier) {
  // Emptied before the new entry is added, so a replacing project gets index 0.
  if (!p_ajoute) ViderProjetsCharges();
  f_nomsProjetsCharges.Add(p_fichier);
  const t_TrimoraViewerProject* p = f_projet.get();
  // Each list receives one entry per project, null when the project has no such content: this
  // keeps one index valid across the names, charts, images, texts and rig flags.
  f_chartsProjetsCharges.push_back(p && p->f_sailChart ? t_SailChart::copie(*p->f_sailChart) : nullptr);
  f_imagesProjetsCharges.push_back(p && p->f_image.Width > 0 && p->f_image.Height > 0
                                       ? std::make_unique<t_Bitmap32>(p->f_image)
                                       : nullptr);
  f_textesProjetsCharges.push_back(p && p->f_texteHTML.Count() > 0 ? std::make_unique<TStringList>(p->f_texteHTML)
                                                                     : nullptr);
  f_editionRigProjetsCharges.push_back(p && p->f_autoriserEditionGreement);
  f_indiceProjetCharge = f_nomsProjetsCharges.Count() - 1;
}

bool t_documentProjet::AucunDiagramme() const {
  // Null and empty entries are passed over; with no loaded project the answer is true.
  for (const auto& chart : f_chartsProjetsCharges)
    if (chart && chart->Count() > 0) return false;
  return true;
}

bool t_documentProjet::AucuneImage() const {
  for (const auto& image : f_imagesProjetsCharges)
    if (image && image->Width > 0 && image->Height > 0) return false;
  return true;
}

bool t_documentProjet::AucunTexte() const {
  for (const auto& texte : f_textesProjetsCharges)
    if (texte && texteLateralNonVide(*texte)) return false;
  return true;
}

bool t_documentProjet::AucuneStructure() const {
  for (bool edition : f_editionRigProjetsCharges)
    if (edition) return false;
  return true;
}

// Entries are destroyed from the last to the first. Called alone, it leaves the names in place, so
// the chart list is then shorter than the name list.
void t_documentProjet::ViderDiagrammesProjets() {
  while (!f_chartsProjetsCharges.empty()) f_chartsProjetsCharges.pop_back();
}

void t_documentProjet::ViderImagesProjets() {
  while (!f_imagesProjetsCharges.empty()) f_imagesProjetsCharges.pop_back();
}

void t_documentProjet::ViderTextesProjets() {
  while (!f_textesProjetsCharges.empty()) f_textesProjetsCharges.pop_back();
}

void t_documentProjet::ViderStructuresProjets() { f_editionRigProjetsCharges.clear(); }

void t_documentProjet::ViderProjetsCharges() {
  f_nomsProjetsCharges.Clear();
  ViderDiagrammesProjets();
  ViderImagesProjets();
  ViderTextesProjets();
  ViderStructuresProjets();
  // Without this reset the index would still designate a project that is gone from the lists.
  f_indiceProjetCharge = -1;
}
