#pragma once
// The typed sections of a sail's design container: each reader builds its section object
// (or the object for an absent or damaged section, with the "Corrupted file" message),
// each writer stores one section. The raw container is the one registered with
// FabriqueConteneurSections.

#include <cstdint>
#include <memory>
#include <string>

#include "formats/container/container_sections.h"

class t_skeleton;
class t_fourreau;
class t_plan_de_coupe;
class t_liste_GroupeLaize;
class t_listeGroupTissu;
class t_proprietesVoile;

class t_sectionsVoile {
public:
  // Opens the container on p_ouverture.flux; logic_error without a registered container.
  explicit t_sectionsVoile(const t_ouvertureConteneur& p_ouverture);
  ~t_sectionsVoile();
  t_sectionsVoile(const t_sectionsVoile&) = delete;
  t_sectionsVoile& operator=(const t_sectionsVoile&) = delete;

  t_conteneurSections& conteneur() { return *f_conteneur; }
  std::string GetVersion() { return f_conteneur->GetVersion(); }

  // nil when absent or damaged.
  std::unique_ptr<t_skeleton> lire_skeleton();
  std::unique_ptr<t_fourreau> lire_fourreau();
  // A plan tag (1, 2, 4, 5 or 12); an empty plan of its type when absent or damaged.
  std::unique_ptr<t_plan_de_coupe> lire_plan_de_coupe(t_balise p_balise);
  std::unique_ptr<t_liste_GroupeLaize> lire_groupesLaizes();
  std::unique_ptr<t_listeGroupTissu> lire_groupesTissus();
  std::unique_ptr<t_proprietesVoile> lire_proprietesVoile();

  // Each writes nothing for nil.
  void ecrire_skeleton(const t_skeleton* p_skeleton);
  void ecrire_fourreau(const t_fourreau* p_fourreau);
  void ecrire_plan(const t_plan_de_coupe* p_plan);
  void ecrire_groupesLaizes(const t_liste_GroupeLaize* p_liste);
  void ecrire_groupesTissus(const t_listeGroupTissu* p_liste);
  void ecrire_proprietesVoile(const t_proprietesVoile* p_proprietes);

  // The plan type stored under a plan tag (0 for a tag that is not a plan's), the tag of a
  // plan type, and the name messages give the section.
  static int32_t TypePlanDeBalise(t_balise p_balise);
  static t_balise BaliseDeTypePlan(int32_t p_typePlan);
  static std::string NomPlanDeBalise(t_balise p_balise);

private:
  t_VoileSk* f_voile;
  std::unique_ptr<t_conteneurSections> f_conteneur;
};

// Message of a damaged section, by its short name ("S", "F", "P-Panels", "GL", "TG").
std::string MessageSectionCorrompue(const std::string& p_nomSection);
extern const char* const kMessageProprietesCorrompues;
