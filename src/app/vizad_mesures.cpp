/*
 * Lists a boat's sails and geometries as text, fills a sail's attachment modes and applies rig
 * configurators to the boat. The project and description texts are built from const arguments;
 * only applying a configurator is meant to alter the boat. The active check and the apply step
 * share one test, so a configuration reported active is one that applying skips.
 */
#include "app/vizad_mesures.h"

#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rig/configuration_bateau.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/triangulation.h"
#include "rig/rig_configurateur.h"
#include "sail/element/ke_voileSk.h"

std::string TexteDetailsProjet(const t_bateau* p_bateau) {
  if (!p_bateau) return "";
  const t_liste_triangu& triangus = p_bateau->liste_triangu();
  const std::string nbTri = std::to_string(triangus.Count());
  auto identTri = [&](int32_t i) {
    const t_triangulation* t = triangus.get_element(i);
    return t ? t->f_identificateur : std::string();
  };
  std::string r = "Project details:\r\n\r\nVizad:\r\n";
  const t_liste_voiles& voiles = p_bateau->liste_voiles();
  for (int32_t i = 0; i < voiles.Count(); ++i) {
    const t_VoileSk* v = voiles.get_voileSk(i);
    r += " - " + (v ? v->f_identificateur : std::string());
    const int32_t t = voiles.get_indiceTriBateau(i);
    // An index out of range, or one without an object, lists the sail with no association. Numbers
    // print from 1, so index 0 of 3 reads 1/3.
    if (t >= 0 && t < triangus.Count() && triangus.get_element(t))
      r += "  (Associated to geometry " + std::to_string(t + 1) + "/" + nbTri + " : " + identTri(t) + ")";
    r += "\r\n";
  }
  r += "\r\nGeometries:\r\n";
  for (int32_t i = 0; i < triangus.Count(); ++i)
    r += " - " + std::to_string(i + 1) + "/" + nbTri + " " + identTri(i) + "\r\n";
  return r;
}

void RemplirModesAttache(t_VoileSk* p_voile, TStringList& pv_liste) {
  pv_liste.Clear();
  pv_liste.Add("Scale and set position of the sail geometry to fit all the attachment points");
  pv_liste.Add("Set position of the sail without changing the sail measurements");
  if (!p_voile) return;
  // The mode count includes the two fixed texts: 5 modes add reefs 1 to 3, 2 modes add none.
  for (int32_t n = 1; n <= NbModesAttachementVoile(*p_voile) - 2; ++n) pv_liste.Add("Set position of the sail to reef " + std::to_string(n));
}

std::string DescriptionConfigurationRig(const t_RigConfigurator& p_config) {
  std::vector<std::string> lignes = p_config.pRigConfigurator().f_texte.Lines();
  // Drops one empty last line; further ones leave only trailing CR LF, which the loop below
  // strips.
  if (!lignes.empty() && lignes.back().empty()) lignes.pop_back();
  std::string r;
  for (size_t i = 0; i < lignes.size(); ++i) r += (i ? "\r\n" : "") + lignes[i];
  while (!r.empty() && (r.back() == '\r' || r.back() == '\n')) r.pop_back();
  return r;
}

bool EstConfigurationRigActive(t_bateau& p_bateau, const t_RigConfigurator& p_config) {
  return ConfigurationEnVigueur(p_bateau, p_config);
}

bool AppliquerConfigurationRig(t_bateau& p_bateau, const t_RigConfigurator& p_config, std::string& pv_texteHint) {
  // Set before the test, so the caller gets the text even when false is returned.
  pv_texteHint = DescriptionConfigurationRig(p_config);
  if (ConfigurationEnVigueur(p_bateau, p_config)) return false;
  AppliquerConfigurationBateau(p_bateau, p_config);
  return true;
}
