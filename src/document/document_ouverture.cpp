// Opening a project: the read with its password and lock, then the project put in place
// (added to the open one or replacing it), its boat prepared and its first sail current.

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app_records/UnitAppProjects.h"
#include "document/document_projet.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/ke_TOOLS.h"
#include "measure/agent/library_data.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rules/UnitGaugeParameters.h"
#include "sail/element/ke_voileSk.h"
#include "scene/elt3d_complexe.h"

namespace {

bool fichierExiste(const std::string& p_fichier) {
  std::error_code e;
  return !p_fichier.empty() && std::filesystem::is_regular_file(p_fichier, e);
}

// Equal texts in a time that does not depend on where they differ.
bool textesEgauxTempsConstant(const std::string& p_a, const std::string& p_b) {
  const size_t n = std::max(p_a.size(), p_b.size());
  unsigned difference = unsigned(p_a.size() != p_b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char a = i < p_a.size() ? static_cast<unsigned char>(p_a[i]) : 0;
    const unsigned char b = i < p_b.size() ? static_cast<unsigned char>(p_b[i]) : 0;
    difference |= unsigned(a ^ b);
  }
  return difference == 0;
}

constexpr int32_t kPasAttenteVerrouMs = 50;

// The given stream from its start, or the file's bytes; nothing when the file cannot be
// read (the reader then refuses it).
std::vector<uint8_t> octetsAOuvrir(const std::string& p_fichier, TMemoryStream* p_flux) {
  TMemoryStream copie;
  try {
    if (p_flux) return p_flux->Bytes();
    copie.LoadFromFile(p_fichier);
  } catch (const std::exception&) {
    return {};
  }
  return copie.Bytes();
}

int32_t lireDans(t_TrimoraViewerProject& p_projet, const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                 bool p_ajout, std::string& pv_version) {
  TMemoryStream flux;
  std::vector<uint8_t> o = p_octets;
  flux.SetBytes(std::move(o));
  flux.SetPosition(0);
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  int32_t r = t_documentProjet::kOuvertureInvalide;
  try {
    r = p_projet.LoadFromStream(flux, "", /*p_AjouterDansNouveauRepere=*/p_ajout,
                                /*p_AjouterAuBateauExistant=*/p_ajout, p_fichier, version, reel);
    pv_version = version.Text();
  } catch (const std::exception&) {
    r = t_documentProjet::kOuvertureInvalide;
  }
  if (r != t_documentProjet::kOuvertureOk && r != t_documentProjet::kOuvertureTropRecent)
    r = t_documentProjet::kOuvertureInvalide;
  return r;
}

}  // namespace

int32_t t_documentProjet::OuvrirProjet(const std::string& p_fichier, TMemoryStream* p_flux) {
  if (f_verrouMotDePasse) return kOuvertureMotDePasse;
  int32_t resultat = kOuvertureInvalide;
  if (fichierExiste(p_fichier) || p_flux) {
    // No question is asked about a file that cannot be opened.
    const std::vector<uint8_t> octets = octetsAOuvrir(p_fichier, p_flux);
    std::unique_ptr<t_TrimoraViewerProject> candidat;
    std::string version;
    resultat = lireProjet(octets, p_fichier, candidat, version);
    if (resultat != kOuvertureOk)
      signalerEchecLecture(resultat, version, p_fichier);
    else
      resultat = mettreEnPlaceProjet(std::move(candidat), octets, p_fichier);
  }
  return resultat;
}

// Reads the bytes into a project of their own and asks for its password: the result
// code, and on success the project, not yet in place.
int32_t t_documentProjet::lireProjet(const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                                     std::unique_ptr<t_TrimoraViewerProject>& pv_candidat, std::string& pv_version) {
  auto candidat = std::make_unique<t_TrimoraViewerProject>();
  int32_t r = lireDans(*candidat, p_octets, p_fichier, /*p_ajout=*/false, pv_version);
  if (r == kOuvertureOk && candidat->f_protegeParMotDePasse && !verifierMotDePasse(*candidat))
    r = kOuvertureMotDePasse;
  if (r == kOuvertureOk) pv_candidat = std::move(candidat);
  return r;
}

// A checked project joins or replaces the open one: the views let go, the project is put
// in place, its boat prepared, and its first drawn sail made current.
int32_t t_documentProjet::mettreEnPlaceProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat,
                                              const std::vector<uint8_t>& p_octets, const std::string& p_fichier) {
  const bool ajouter = ajouterAuProjetOuvert("Add project to current one or replace the current one?", "Add project");
  // Edits of a project being replaced are saved or dropped by the user's choice; Cancel
  // keeps everything as it was.
  if (!ajouter && f_projet && !PeutAbandonnerProjet()) return kOuvertureAbandonnee;
  SetVoileCourante(nullptr, false);
  // The rules keep their text but let go of the sail, which the read may free.
  if (f_gaugeParameters) f_gaugeParameters->updateWithVoileSk(nullptr);
  if (f_avantMiseEnPlace) f_avantMiseEnPlace();
  f_nomFichierProjet = p_fichier;
  if (f_appProjet) f_appProjet->Reset();
  // Sails just read hold nothing unsaved: closing right away asks nothing about them.
  if (p_candidat && p_candidat->f_bateaux)
    for (int32_t b = 0; b < p_candidat->f_bateaux->Count(); ++b)
      if (t_bateau* bateau = p_candidat->f_bateaux->get_bateau(b))
        for (int32_t i = 0; i < bateau->liste_voiles().Count(); ++i)
          if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i)) v->SetVoileModified(false);
  const int32_t resultat = installerProjet(std::move(p_candidat), p_octets, p_fichier, ajouter);
  if (resultat != kOuvertureOk) {
    signalerEchecLecture(resultat, "", p_fichier);
    rafraichir();
    return resultat;
  }
  t_bateau* bateau = GetBateauCourant();
  if (bateau) preparerBateau(*bateau);
  AjouterProjetCharge(ajouter, p_fichier);
  // Two projects in one are a change of the open one; a replacing project holds nothing
  // unsaved.
  if (ajouter)
    MarquerModifie();
  else
    MarquerEnregistre();
  if (f_listeSailSpec) AlignerProjetSurBibliotheque(*f_projet, *f_listeSailSpec);
  if (f_projetMisEnPlace) f_projetMisEnPlace(ajouter);
  t_VoileSk* premiere = nullptr;
  for (int32_t i = 0; bateau && i < bateau->liste_voiles().Count() && !premiere; ++i)
    if (t_VoileSk* v = bateau->liste_voiles().get_voileSk(i); v && v->f_aDessiner) premiere = v;
  if (premiere)
    SetVoileCourante(premiere, /*p_garderPointDeVue=*/f_projet->f_pointDeVueEnregistre &&
                                   f_projet->f_appliquerPointDeVue);
  else
    rafraichir();
  return resultat;
}

bool t_documentProjet::ajouterAuProjetOuvert(const std::string& p_question, const std::string& p_boutonAjout) {
  if (!ProjetAvecRig() || !f_demanderAjout) return false;
  return f_demanderAjout(p_question, p_boutonAjout);
}

// Replaces the open project by the checked one, or reads the same bytes again into the
// open project to add them.
int32_t t_documentProjet::installerProjet(std::unique_ptr<t_TrimoraViewerProject> p_candidat,
                                          const std::vector<uint8_t>& p_octets, const std::string& p_fichier,
                                          bool p_ajouter) {
  if (!p_ajouter || !f_projet) {
    f_projet = std::move(p_candidat);
    return kOuvertureOk;
  }
  std::string version;
  const int32_t r = lireDans(*f_projet, p_octets, p_fichier, /*p_ajout=*/true, version);
  // Bytes that read once fail a second time only on a fault of the reader itself.
  if (r != kOuvertureOk) f_projet.reset();
  return r;
}

bool t_documentProjet::verifierMotDePasse(const t_TrimoraViewerProject& p_projet) {
  std::string saisi;
  if (!f_demanderMotDePasse || !f_demanderMotDePasse(saisi)) return false;
  if (textesEgauxTempsConstant(saisi, p_projet.f_motDePasse)) {
    f_intervalleVerrouMs = kVerrouInitialMs;
    return true;
  }
  f_verrouMotDePasse = true;
  f_intervalleVerrouMs = std::min(f_intervalleVerrouMs * 2, kVerrouMaxMs);
  if (f_verrouArme) f_verrouArme(f_intervalleVerrouMs);
  return false;
}

void t_documentProjet::signalerEchecLecture(int32_t p_resultat, const std::string& p_version,
                                            const std::string& p_fichier) {
  // Only a fault of the reader on an addition gets here with the project gone.
  if (!f_projet) ViderProjetsCharges();
  if (f_signalerEchecOuverture) f_signalerEchecOuverture(p_resultat, p_version, p_fichier);
}

void t_documentProjet::preparerBateau(t_bateau& p_bateau) {
  PreparerVoiles(p_bateau);
  t_elt3d_complexe* rig = p_bateau.Rig();
  std::string ident = rig->f_identificateur;
  for (std::string sans = RetirerEllipse(ident); sans != ident; sans = RetirerEllipse(ident)) ident = sans;
  rig->f_identificateur = AjouterEllipse(ident);
  rig->f_listeRessourcesNames = &f_projet->f_nomsRessources;
  rig->f_listeRessourcesStreams = &f_projet->f_fluxRessources;
  rig->invalider3D();
  rig->Recalculer3DSiNecessaire();
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i)
    p_bateau.AjusterVoileSurTriangu(i, false, false, false, false);
}

void t_documentProjet::AttendreFinVerrou() {
  while (f_verrouMotDePasse && !f_fermeture && f_attendre) f_attendre(kPasAttenteVerrouMs);
}
