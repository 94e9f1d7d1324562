// The sail's typed sections over the raw container.

#include "sail/element/voile_sections.h"

#include <stdexcept>

#include "config/hote_logiciel.h"
#include "platform/streams.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones_groupTissu.h"

// Turns the sections of a sail's container into typed objects and back, one section per call. A
// reader passes its tag, a loading lambda and a fallback lambda to one shared helper, which opens
// the block, loads it, and uses the fallback when the block is missing or raises. A writer
// serialises its object into memory and then hands the finished block to the container. Loading
// and writing a section take the file version and real type from the container, which the
// constructor guarantees to be non-null.
const char* const kMessageProprietesCorrompues =
    "Corrupted file: Error reading file properties section! Some design information may be missing.";

std::string MessageSectionCorrompue(const std::string& p_nomSection) {
  return "Corrupted file: Error reading file section (" + p_nomSection + ")! Some design information may be missing.";
}

// The sail is kept as a raw pointer and handed to the loaders later, so it must outlive this
// object.
t_sectionsVoile::t_sectionsVoile(const t_ouvertureConteneur& p_ouverture) : f_voile(p_ouverture.voile) {
  const t_fabriqueConteneur fabrique = FabriqueConteneurSections();
  if (!fabrique) throw std::logic_error("No design container registered");
  f_conteneur = fabrique(p_ouverture);
  // A registered factory may still return null; stopping here lets the other methods dereference
  // f_conteneur without a test.
  if (!f_conteneur) throw std::logic_error("No design container registered");
}

t_sectionsVoile::~t_sectionsVoile() = default;

// Panels have plan type 0, so k_PlanDeCoupe takes the default branch together with tags that are
// no plan's; a result of 0 does not tell the two apart.
int32_t t_sectionsVoile::TypePlanDeBalise(t_balise p_balise) {
  switch (p_balise) {
    case k_PlanDeLattes: return 1;
    case k_PlanDePatches: return 2;
    case k_PlanFibres: return 3;
    case k_PlanHabillage: return 7;
    default: return 0;
  }
}

// Inverse of TypePlanDeBalise for the five plan tags: k_PlanHabillage gives 7 and 7 gives
// k_PlanHabillage. Other numbers, 0 or 4 alike, map to the panels tag.
t_balise t_sectionsVoile::BaliseDeTypePlan(int32_t p_typePlan) {
  switch (p_typePlan) {
    case 1: return k_PlanDeLattes;
    case 2: return k_PlanDePatches;
    case 3: return k_PlanFibres;
    case 7: return k_PlanHabillage;
    default: return k_PlanDeCoupe;
  }
}

// The name ends up in the damaged-section message, where an unlisted tag appears as its number.
std::string t_sectionsVoile::NomPlanDeBalise(t_balise p_balise) {
  switch (p_balise) {
    case k_PlanDeCoupe: return "Panels";
    case k_PlanDeLattes: return "Battens";
    case k_PlanDePatches: return "Patches";
    case k_PlanFibres: return "Fibers";
    case k_PlanHabillage: return "Details";
    default: return std::to_string(int(p_balise));
  }
}

namespace {

// Reads one section with p_lire; nullptr from p_absent when the block is not there, from
// p_erreur (after the message) when opening or reading it raises.
template <class T, class Lire, class Absent>
std::unique_ptr<T> lireSectionVoile(t_conteneurSections& p_conteneur, t_balise p_balise, Lire p_lire,
                                    Absent p_absent, const std::string& p_message) {
  try {
    // The stream belongs to the try block, so it is freed before the handler shows its message.
    std::unique_ptr<TStream> section = p_conteneur.OuvrirSection(p_balise);
    // A missing block is a normal case: the fallback is returned without a message.
    if (!section) return p_absent();
    return p_lire(*section);
  } catch (const std::exception&) {
    // Exceptions derived from std::exception end here, so one damaged section does not stop the
    // others from being read; other exceptions go through to the caller.
    HoteLogiciel().Informer(p_message);
    return p_absent();
  }
}

// A plan the stream does not give, as its section would read back: the default zones'
// mesher seams laid on the mould move on their first trip through a stream, so a plan
// taken straight from creation would not write what a loaded copy of the sail writes.
// Without a mould to lay them on, the bare default plan.
std::unique_ptr<t_plan_de_coupe> planParDefautRelu(t_VoileSk* p_voile, int32_t p_type, t_ReelTypeEnum p_reelType) {
  // Created outside the try block and only written from below, so it is still there to return when
  // the trip through the stream raises.
  auto plan = std::make_unique<t_plan_de_coupe>(p_voile, p_type);
  try {
    // One constant version serves both the write and the read, so the two agree whatever version
    // the container has.
    const t_chaine8 version(kVersionFichierVoile);
    TMemoryStream flux;
    plan->EcrirePlanToStream(flux, version, p_reelType, false);
    // Writing leaves the position at the end, and loading has to start at the first byte.
    flux.SetPosition(0);
    // The last argument is the one lire_plan_de_coupe fills from
    // f_optimisation_NoYarnScriptCalculation; for a default plan it is fixed to true.
    return t_plan_de_coupe::LoadPlanFromStream(p_voile, p_type, flux, version, p_reelType, true);
  } catch (const std::exception&) {
    return plan;
  }
}

}  // namespace

// The fallback is null because no default shape is built here, so callers must test the result.
std::unique_ptr<t_skeleton> t_sectionsVoile::lire_skeleton() {
  t_conteneurSections& c = *f_conteneur;
  return lireSectionVoile<t_skeleton>(
      c, k_Forme,
      [&](TStream& s) { return t_skeleton::loadfromStream(f_voile, s, c.VersionFichier(), c.TypeReel()); },
      [] { return std::unique_ptr<t_skeleton>(); }, MessageSectionCorrompue("S"));
}

// The fallback is a new object bound to the same sail, not null.
std::unique_ptr<t_fourreau> t_sectionsVoile::lire_fourreau() {
  t_conteneurSections& c = *f_conteneur;
  return lireSectionVoile<t_fourreau>(
      c, k_Fourreau, [&](TStream& s) { return t_fourreau::LoadFromStream(f_voile, s, c.VersionFichier(), c.TypeReel()); },
      [&] { return std::make_unique<t_fourreau>(f_voile); }, MessageSectionCorrompue("F"));
}

std::unique_ptr<t_plan_de_coupe> t_sectionsVoile::lire_plan_de_coupe(t_balise p_balise) {
  t_conteneurSections& c = *f_conteneur;
  // Fixed before the read so that a loaded plan and a default one get the same type; k_PlanFibres
  // gives 3 either way.
  const int32_t type = TypePlanDeBalise(p_balise);
  return lireSectionVoile<t_plan_de_coupe>(
      c, p_balise,
      [&](TStream& s) {
        return t_plan_de_coupe::LoadPlanFromStream(f_voile, type, s, c.VersionFichier(), c.TypeReel(),
                                                   c.f_optimisation_NoYarnScriptCalculation);
      },
      [&] { return planParDefautRelu(f_voile, type, c.TypeReel()); },
      MessageSectionCorrompue("P-" + NomPlanDeBalise(p_balise)));
}

std::unique_ptr<t_liste_GroupeLaize> t_sectionsVoile::lire_groupesLaizes() {
  t_conteneurSections& c = *f_conteneur;
  return lireSectionVoile<t_liste_GroupeLaize>(
      c, k_ListeGroupLaize, [&](TStream& s) { return t_liste_GroupeLaize::LoadFromStream(s, c.VersionFichier(), c.TypeReel()); },
      [] { return std::make_unique<t_liste_GroupeLaize>(); }, MessageSectionCorrompue("GL"));
}

std::unique_ptr<t_listeGroupTissu> t_sectionsVoile::lire_groupesTissus() {
  t_conteneurSections& c = *f_conteneur;
  return lireSectionVoile<t_listeGroupTissu>(
      c, k_ListeGroupTissu, [&](TStream& s) { return t_listeGroupTissu::LoadFromStream(s, c.VersionFichier(), c.TypeReel()); },
      [] { return std::make_unique<t_listeGroupTissu>(); }, MessageSectionCorrompue("TG"));
}

// Uses its own message text, without a section name, and falls back to default-constructed
// properties.
std::unique_ptr<t_proprietesVoile> t_sectionsVoile::lire_proprietesVoile() {
  t_conteneurSections& c = *f_conteneur;
  return lireSectionVoile<t_proprietesVoile>(
      c, k_proprietesVoile,
      [&](TStream& s) { return t_proprietesVoile::LoadPropFromStream(s, c.VersionFichier(), c.TypeReel()); },
      [] { return std::make_unique<t_proprietesVoile>(); }, kMessageProprietesCorrompues);
}

namespace {

template <class Ecrire>
void ecrireSectionVoile(t_conteneurSections& p_conteneur, t_balise p_balise, Ecrire p_ecrire) {
  // The whole section is built in memory first: if p_ecrire raises, EcrireSection is not reached
  // and the container gets no partial block.
  TMemoryStream donnees;
  p_ecrire(donnees);
  donnees.SetPosition(0);
  p_conteneur.EcrireSection(p_balise, donnees);
}

}  // namespace

void t_sectionsVoile::ecrire_skeleton(const t_skeleton* p_skeleton) {
  if (!p_skeleton) return;
  t_conteneurSections& c = *f_conteneur;
  ecrireSectionVoile(c, k_skeleton, [&](TStream& s) { p_skeleton->ecrire_sur_stream(s, c.VersionFichier(), c.TypeReel()); });
}

void t_sectionsVoile::ecrire_fourreau(const t_fourreau* p_fourreau) {
  if (!p_fourreau) return;
  t_conteneurSections& c = *f_conteneur;
  ecrireSectionVoile(c, k_Fourreau, [&](TStream& s) { p_fourreau->ecrire_sur_stream(s, c.VersionFichier(), c.TypeReel()); });
}

void t_sectionsVoile::ecrire_plan(const t_plan_de_coupe* p_plan) {
  if (!p_plan) return;
  t_conteneurSections& c = *f_conteneur;
  // The tag comes from the plan itself: a plan of type 2 goes to k_PlanDePatches without the
  // caller naming a tag.
  ecrireSectionVoile(c, BaliseDeTypePlan(p_plan->Type_Plan()),
                     [&](TStream& s) { p_plan->EcrirePlanToStream(s, c.VersionFichier(), c.TypeReel(), false); });
}

void t_sectionsVoile::ecrire_groupesLaizes(const t_liste_GroupeLaize* p_liste) {
  if (!p_liste) return;
  t_conteneurSections& c = *f_conteneur;
  ecrireSectionVoile(c, k_ListeGroupLaize, [&](TStream& s) { p_liste->ecrire_sur_stream(s, c.VersionFichier(), c.TypeReel()); });
}

void t_sectionsVoile::ecrire_groupesTissus(const t_listeGroupTissu* p_liste) {
  if (!p_liste) return;
  t_conteneurSections& c = *f_conteneur;
  ecrireSectionVoile(c, k_ListeGroupTissu, [&](TStream& s) { p_liste->ecrire_sur_stream(s, c.VersionFichier(), c.TypeReel()); });
}

void t_sectionsVoile::ecrire_proprietesVoile(const t_proprietesVoile* p_proprietes) {
  if (!p_proprietes) return;
  t_conteneurSections& c = *f_conteneur;
  ecrireSectionVoile(c, k_proprietesVoile, [&](TStream& s) { p_proprietes->ecrire_sur_stream(s, c.VersionFichier(), c.TypeReel()); });
}
