// Saving the open project under a chosen name and publishing it as an order of the online
// project service: what goes into the project and what is sent.

#include "document/document_projet.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "online/BrevixWS.h"
#include "platform/streams.h"

namespace {

// The options of the view a published project carries, and the flag saying it carries them.
constexpr int32_t kNbOptionsAffichagePublication = 40, kOptionConfigPublication = 100;

// Gives the extension with its dot, in lower case: "Plan.TRJA" gives ".trja", and a name without
// an extension gives "". The characters pass as unsigned char because tolower is undefined for
// negative values, which accented letters can produce.
std::string extensionEnregistrement(const std::string& p_fichier) {
  std::string e = std::filesystem::path(p_fichier).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return e;
}

// The project's boat sheet: the last one of its sheets.
const t_BoatGenOD* feuilleBateauPublication(const t_TrimoraViewerProject& p_projet) {
  if (!p_projet.f_listePriseCotes) return nullptr;
  // Walking down from the last sheet makes the first match the last boat sheet; sheets of other
  // types fail the cast and are passed over.
  for (int32_t i = p_projet.f_listePriseCotes->Count() - 1; i >= 0; --i)
    if (const auto* f = dynamic_cast<const t_BoatGenOD*>(p_projet.f_listePriseCotes->get_PriseCotesOD(i))) return f;
  return nullptr;
}

}  // namespace

// p_extension must come in lower case with its dot, since just the chosen name is folded before
// the comparison. Another extension is kept and the wanted one added after it: "plan.v2" with
// ".trja" gives "plan.v2.trja", while "plan.TRJA" is returned as typed.
std::string t_documentProjet::FichierAvecExtension(const std::string& p_fichierChoisi, const std::string& p_extension) {
  return extensionEnregistrement(p_fichierChoisi) == p_extension ? p_fichierChoisi : p_fichierChoisi + p_extension;
}

// Turns an exception from the save into a false result with its text. When EnregistrerProjet
// itself returns false, pv_erreur is left as the caller passed it, so a false result does not
// promise a message.
bool t_documentProjet::EnregistrerProjetLocal(const std::string& p_fichier, std::string& pv_erreur) {
  try {
    return EnregistrerProjet(p_fichier);
  } catch (const std::exception& e) {
    pv_erreur = e.what();
    return false;
  }
}

brevixws::t_commande t_documentProjet::CommandePublication() const {
  brevixws::t_commande commande;
  // Without a project or a boat sheet the order goes back with its default fields, so the caller
  // need not test for either.
  if (const t_BoatGenOD* feuille = f_projet ? feuilleBateauPublication(*f_projet) : nullptr) {
    commande.dateLivraison = DateToStrJMA(feuille->f_RequiredDeliveryDate);
    // The confirmed date starts out equal to the required one.
    commande.dateLivraisonComfirme = commande.dateLivraison;
    commande.EtatCommande = feuille->f_OrderState;
    commande.CommandeRef = feuille->f_OrderRef;
    commande.Comment = feuille->f_OrderComment;
  }
  return commande;
}

void t_documentProjet::EnregistrerPresentationProjet(t_TrimoraViewerProject& pv_projet,
                                                     const std::vector<bool>* p_optionsVue,
                                                     const t_viewPoint* p_pointDeVue) const {
  pv_projet.f_afficherReglesMesure = true;
  pv_projet.f_afficherOutilsMesure = true;
  pv_projet.f_afficherRapport = false;
  pv_projet.f_autoriserEditionGreement = false;
  // Without settings the project keeps the background colours it already has.
  if (const t_configRecord* c = SoftwareSettings()) {
    pv_projet.f_couleurFond = int32_t(c->View3D.BackGroundColor);
    pv_projet.f_fondSansDegrade = c->View3D.BackGroundShadingOff;
    pv_projet.f_couleurFondSansDegrade = int32_t(c->View3D.BackGroundColorShadingOff);
  }
  // The view is stored whole or not at all: options without a viewpoint, or the reverse, leave the
  // project's own view untouched.
  if (!p_optionsVue || !p_pointDeVue) return;
  // A shorter vector is accepted; options past its end keep the value the project had.
  for (int32_t i = 0; i < kNbOptionsAffichagePublication && size_t(i) < p_optionsVue->size(); ++i)
    pv_projet.SetOption(i, (*p_optionsVue)[size_t(i)] ? 1 : 0);
  pv_projet.SetOption(kOptionConfigPublication, 1);
  pv_projet.f_pointDeVue = *p_pointDeVue;
  pv_projet.f_pointDeVueEnregistre = true;
}

bool t_documentProjet::PublierProjet(const brevixws::t_commande& p_commande, const t_publication& p_publication,
                                     std::string& pv_erreur) {
  // No project: false, with pv_erreur left untouched.
  if (!f_projet) return false;
  bool publie = false;
  try {
    // These three steps change the project itself and must come before EcrireProjet, or the stream
    // sent would lack the sail values and the presentation.
    AppliquerSailSpecsAuProjet(*f_projet);
    if (p_publication.f_remplirPresentation) p_publication.f_remplirPresentation(*f_projet);
    // Without a view both pointers are null, so EnregistrerPresentationProjet sets the display
    // flags and colours and stops there.
    EnregistrerPresentationProjet(*f_projet, p_publication.f_avecVue ? &p_publication.f_optionsVue : nullptr,
                                  p_publication.f_avecVue ? &p_publication.f_pointDeVue : nullptr);
    // The presentation is the project's now, published or not.
    MarquerModifie();
    TMemoryStream flux;
    // The folder of the project's file goes along with the stream; it is empty when the file name
    // has no folder part.
    EcrireProjet(flux, std::filesystem::path(f_nomFichierProjet).parent_path().string());
    // Without a sending function publie stays false, and the project therefore stays marked as
    // modified.
    if (p_publication.f_envoyer) publie = p_publication.f_envoyer(flux, p_commande.CommandeRef + ".trja");
  } catch (const std::exception& e) {
    pv_erreur = e.what();
    publie = false;
  }
  // A project the service did not store stays modified.
  if (publie) MarquerEnregistre();
  return publie;
}
