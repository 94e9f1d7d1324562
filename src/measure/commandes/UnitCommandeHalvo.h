#pragma once
// The order of the outside order system: quote, agent, customer and rig. Plain data, as
// the web order.

#include "measure/commandes/UnitCommandeNorvik.h"

class t_CommandeHalvo : public t_commandeItems {
public:
  std::string f_CodeDevis, f_FirstItemId, f_Agent, f_NomAgent, f_PrenomAgent, f_nomClient, f_prenomClient,
      f_NomBateau, f_TypeBateau, f_IBateau, f_JBateau, f_I1Bateau, f_J1Bateau, f_I2Bateau, f_J2Bateau, f_PBateau,
      f_EBateau, f_LPBateau, f_LOABateau;
};
