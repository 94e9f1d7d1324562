#pragma once
// The web order a project can start from: quote, order, customer, boat and sail counts.
// Plain data: order files are not read by this program (an order import would define
// them), so the main window holds an empty order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An item an order owns; orders free their items with themselves.
class t_elementCommande {
public:
  virtual ~t_elementCommande() = default;
};

class t_commandeItems {
public:
  t_commandeItems() = default;
  t_commandeItems(const t_commandeItems&) = delete;
  t_commandeItems& operator=(const t_commandeItems&) = delete;
  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t Add(std::unique_ptr<t_elementCommande> p_item);
  // Nil outside the list.
  t_elementCommande* Get(int32_t p_index) const;

private:
  std::vector<std::unique_ptr<t_elementCommande>> f_items;
};

class t_CommandeNorvik : public t_commandeItems {
public:
  // Quote.
  std::string f_PrixDevis, f_CommentaireDevis, f_RemiseDevis, f_PrixSansRemiseDevis, f_EstCommandeDevis, f_TvaDevis,
      f_FraisPort, f_FraisDouaneDevis, f_MontantTvaDevis, f_PrixTTCDevis, f_DateDevis, f_DateLivraisonDemandeDevis,
      f_DateValideOffreDevis;
  // Order.
  std::string f_CodeCommande, f_RefCommande, f_ArchiveCommande, f_CommentaireCommande, f_DateCommande,
      f_DateTraitementPlanifieeCommande, f_DateTraitementEffectiveCommande, f_DateLivraisonPlanifieeCommande,
      f_DateLivraisonEffectiveCommande, f_DateReceptionCommande, f_DateEcheanceCommande, f_SousDossier;
  // Customer.
  std::string f_CategorieClient, f_nomClient, f_prenomClient, f_EmailUser, f_adresse1, f_adresse2, f_Ville, f_CP,
      f_Etat, f_Pays, f_TelFixe, f_TelPortable, f_TelFax;
  // Boat.
  std::string f_NomBateau, f_VersionBateau, f_EstConfigCatalogueBateau, f_EstConfigCommandeBateau,
      f_NomProprietaireBateau, f_AdresseBateau, f_PortBateau, f_PontonBateau, f_AnneauBateau, f_SerieConfigBateau,
      f_InfosSimplesBateau, f_InfosDetaillesBateau, f_IBateau, f_JBateau, f_I1Bateau, f_J1Bateau, f_I2Bateau,
      f_J2Bateau, f_PBateau, f_EBateau, f_LPBateau, f_TypeBateau, f_AnneeConstructionBateau,
      f_ExisteRegleClasseBateau, f_LongueurBateau, f_TypeGreementBateau, f_TypeBarreFlecheBateau,
      f_NbBarreFlecheBateau, f_deplacementBateau, f_DateBateau;
  // Sail counts.
  int32_t f_nbVoile = 0, f_nbGvstd = 0, f_nbGvmat = 0, f_nbGestd = 0, f_nbAsyGen = 0, f_nbSpi = 0;
};
