// Material maps: the fabric group of each panel of the current boat's sails, written to a
// file a designer receives and read back onto the sails.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitMaterialsMapping.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/os_files.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

// The boat's map: per sail, each panel description's (panel, group) pair.
void remplirCarte(t_bateau& p_bateau, t_MaterialsMappingList& pv_carte) {
  for (int32_t i = 0; i < p_bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* voile = p_bateau.liste_voiles().get_voileSk(i);
    if (!voile) continue;
    auto m = std::make_unique<t_MaterialMapping>();
    m->f_nomVoile = voile->f_identificateur;
    if (const t_ListeDescriptionsPanneaux* d = voile->ListeDescriptionsPanneaux())
      for (int32_t k = 0; k < d->Count(); ++k)
        m->ajouterMapping(d->get_descriptionPanneau(k)->nomPanneau, d->get_descriptionPanneau(k)->groupTissu);
    pv_carte.ajouter(std::move(m));
  }
}

// What follows the first "/", trimmed; the whole name when it has none.
std::string apresBarre(const std::string& p_nom) {
  const size_t barre = p_nom.find('/');
  return barre == std::string::npos ? p_nom : Trim(p_nom.substr(barre + 1));
}

// The sail a map's mapping names: the same identifier, else the same name after the "/".
t_VoileSk* voileDeLaCarte(t_bateau& p_bateau, const std::string& p_nom) {
  t_liste_voiles& voiles = p_bateau.liste_voiles();
  if (t_VoileSk* v = voiles.RetourneVoileSuivantIdent(p_nom)) return v;
  if (p_nom.find('/') == std::string::npos) return nullptr;
  const std::string suffixe = apresBarre(p_nom);
  for (int32_t i = 0; i < voiles.Count(); ++i)
    if (t_VoileSk* v = voiles.get_voileSk(i); v && apresBarre(v->f_identificateur) == suffixe) return v;
  return nullptr;
}

// A new file of our own in the folder (the system's temporary folder when none is set),
// named "mmfXXXXXX.trx": created exclusively, so no planted link or other user's file is
// written through. The file is open; not ok() when it could not be made.
t_fichierOs creerFichierTemporaireCarte(const std::string& p_dossier, std::string& pv_chemin) {
  std::error_code e;
  std::filesystem::path dossier = p_dossier;
  if (dossier.empty() || !std::filesystem::is_directory(dossier, e)) dossier = std::filesystem::temp_directory_path(e);
  std::string modele = (dossier / "mmfXXXXXX.trx").string();
  t_fichierOs fichier = CreerFichierTemporaire(modele, 4);
  if (fichier.ok()) pv_chemin = modele;
  return fichier;
}

}  // namespace

bool t_documentProjet::EnregistrerCarteMateriaux(const std::string& p_fichier, std::string& pv_erreur) const {
  pv_erreur.clear();
  t_bateau* bateau = GetBateauCourant();
  if (!f_projet || !bateau) return false;
  try {
    t_MaterialsMappingList carte;
    remplirCarte(*bateau, carte);
    TFileStream flux(p_fichier, fmCreate | fmShareExclusive);
    carte.SaveToStream(flux);
  } catch (const std::exception& e) {
    pv_erreur = e.what();
    return false;
  }
  return true;
}

t_documentProjet::t_carteTemporaire t_documentProjet::EcrireCarteMateriauxTemporaire(const std::string& p_dossier,
                                                                                      std::string& pv_chemin) const {
  pv_chemin.clear();
  if (!f_projet) return t_carteTemporaire::SansProjet;
  t_bateau* bateau = GetBateauCourant();
  std::string chemin;
  bool ecrit = false;
  if (t_fichierOs fichier = creerFichierTemporaireCarte(p_dossier, chemin); fichier.ok()) {
    try {
      t_MaterialsMappingList carte;
      if (bateau) remplirCarte(*bateau, carte);
      TMemoryStream flux;
      carte.SaveToStream(flux);
      const auto& octets = flux.Bytes();
      ecrit = fichier.EcrireTout(octets.data(), octets.size());
    } catch (const std::exception&) {
      ecrit = false;
    }
    fichier.Fermer();
  }
  // Nothing half-written is left behind.
  if (!ecrit) {
    if (!chemin.empty()) std::remove(chemin.c_str());
    return t_carteTemporaire::NonEcrite;
  }
  pv_chemin = chemin;
  return t_carteTemporaire::Ecrite;
}

bool t_documentProjet::ChargerCarteMateriaux(const std::string& p_fichier, std::string& pv_erreur) {
  pv_erreur.clear();
  t_bateau* bateau = GetBateauCourant();
  if (!f_projet || !bateau) return false;
  // The whole file is read before any sail changes: a damaged one changes nothing.
  t_MaterialsMappingList carte;
  try {
    TFileStream flux(p_fichier, fmOpenRead | fmShareDenyWrite);
    carte.LoadFromStream(flux);
  } catch (const std::exception& erreur) {
    pv_erreur = erreur.what();
    return false;
  }
  // Each mapping onto the panel of its sail, when the sail is there; a group that changed
  // modifies the project.
  for (int32_t i = 0; i < carte.Count(); ++i) {
    const t_MaterialMapping& m = *carte.get_MaterialMapping(i);
    t_VoileSk* voile = voileDeLaCarte(*bateau, m.f_nomVoile);
    if (!voile) continue;
    for (int32_t k = 0; k < m.GetNbMapping(); ++k) {
      std::string panneau, tissu;
      m.getMappingInfo(k, panneau, tissu);
      if (t_infoPanneau* info = ChercherPanneauVoile(*voile, panneau); info && info->f_GroupeTissu != tissu) {
        info->f_GroupeTissu = tissu;
        MarquerModifie();
      }
    }
    voile->invaliderRepresentation3dVSk(/*p_voileModified=*/false);
  }
  return true;
}

std::string t_documentProjet::EmailConcepteur() const { return f_projet ? f_projet->f_emailConcepteur : std::string(); }

std::vector<int32_t> t_documentProjet::GroupesMateriauxProposes() const {
  std::vector<int32_t> indices;
  if (!f_voileCourante) return indices;
  const t_bateau* bateau = GetBateauCourant();
  const int32_t indiceVoile = bateau ? bateau->liste_voiles().getIndiceVoile(f_voileCourante) : -1;
  // The sail spec may keep the choice of materials from the user.
  bool lister = true;
  const TStringList* offerts = nullptr;
  if (f_projet) {
    const int32_t prise = f_projet->GetIndicePriseCotesDeVoile(indiceVoile);
    if (prise >= 0)
      if (const t_PriseCotesOD* pc = f_projet->f_listePriseCotes->get_PriseCotesOD(prise); pc && pc->f_SailSpec)
        lister = pc->f_SailSpec->f_MaterialChoice;
    if (indiceVoile >= 0 && size_t(indiceVoile) < f_projet->f_listesMateriaux.size())
      offerts = f_projet->f_listesMateriaux[size_t(indiceVoile)].get();
  }
  if (!lister) return indices;
  const t_listeGroupTissu& groupes = *f_voileCourante->ListeGroupeTissu();
  for (int32_t i = 0; i < groupes.Count(); ++i)
    if (!offerts || offerts->IndexOf(groupes.get_GroupTissu(i).nom) >= 0) indices.push_back(i);
  return indices;
}
