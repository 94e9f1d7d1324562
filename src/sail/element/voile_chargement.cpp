// Loading a sail from its design stream, whole or in parts, writing it, and copying it.

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "config/UnitTrimoraDatabase.h"
#include "foundation/stream_primitives.h"
#include "platform/atomic_write.h"
#include "platform/paths.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/UnitPreNestingData.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/element/voile_sections.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones_groupTissu.h"

namespace {

// Reads a sail from its stream, whole or in parts, writes it back, copies it and keeps its list of
// material groups. Each loader picks the stream to read, opens the sections on it, replaces or
// merges the parts concerned, then renumbers the sail if layouts changed. Writing goes through one
// method that puts out all sections, and copying is a write to memory followed by a load. Layouts
// refer to materials by group name, so incoming groups are merged by name, and a renamed group
// must also be renamed in the tree that came with it.
constexpr int64_t kTailleBlocCopieVoile = 1048576;

// The whole stream, from its start, copied in blocks into memory.
std::unique_ptr<TMemoryStream> copieTemporaireVoile(TStream& p_stream) {
  auto copie = std::make_unique<TMemoryStream>();
  // The copy covers the whole stream wherever the caller had left it, and leaves p_stream at its
  // end.
  p_stream.SetPosition(0);
  const int64_t taille = p_stream.Size();
  copie->SetSize(taille);
  copie->SetPosition(0);
  // The buffer is never larger than the stream. A stream of 2500000 bytes is copied in blocks of
  // 1048576, 1048576 and 402848.
  std::vector<uint8_t> bloc(size_t(std::min(taille, kTailleBlocCopieVoile)));
  for (int64_t reste = taille; reste > 0;) {
    const int64_t n = std::min(reste, kTailleBlocCopieVoile);
    p_stream.ReadBuffer(bloc.data(), n);
    copie->WriteBuffer(bloc.data(), n);
    reste -= n;
  }
  // Back to the start, ready for the reader.
  copie->SetPosition(0);
  return copie;
}

// The stream a loader reads: p_stream itself, or a copy it owns.
struct FluxLectureVoile {
  // Must be declared before flux: members are initialised in declaration order, and flux is chosen
  // by looking at copie.
  std::unique_ptr<TMemoryStream> copie;
  TStream* flux;
  FluxLectureVoile(TStream& p_stream, bool p_UseTempStream)
      : copie(p_UseTempStream ? copieTemporaireVoile(p_stream) : nullptr), flux(copie ? copie.get() : &p_stream) {}
};

// The opening holds a bare pointer to the stream, so each loader declares its FluxLectureVoile
// before the sections, which are then destroyed first.
t_ouvertureConteneur ouvertureLectureVoile(TStream* p_flux, t_VoileSk* p_voile, t_ReelTypeEnum p_typeReel) {
  t_ouvertureConteneur o;
  o.flux = p_flux;
  o.voile = p_voile;
  o.typeReel = p_typeReel;
  o.garderTypeReel = true;
  return o;
}

// Compares names without regard to case. The four-iterator form also compares lengths, so "Tissu"
// and "Tissu2" differ. The casts matter because tolower is undefined for negative char values.
bool memeNomGroupe(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower((unsigned char)x) == std::tolower((unsigned char)y); });
}

}  // namespace

// Replaces the fourreau and the five plans; assigning frees the previous one. A plan that could
// not be read is left null, which Charger_Voile checks afterwards.
void t_VoileSk::lirePlansDe(t_sectionsVoile& p_sections) {
  f_fourreau = p_sections.lire_fourreau();
  f_PlanDeLattes = p_sections.lire_plan_de_coupe(k_PlanDeLattes);
  f_PlanHabillage = p_sections.lire_plan_de_coupe(k_PlanHabillage);
  f_PlanFibres = p_sections.lire_plan_de_coupe(k_PlanFibres);
  f_PlanDeCoupe = p_sections.lire_plan_de_coupe(k_PlanDeCoupe);
  f_PlanDePatches = p_sections.lire_plan_de_coupe(k_PlanDePatches);
}

void t_VoileSk::reconstruireStringSailSiBesoin() {
  // The fibre-pass rebuild of tape and strap scripts comes with the fibre layout; the
  // plans read here carry no such script yet.
}

// Loads the parts chosen by p_optionCV. It returns false for a stream of a later version, and also
// when the skeleton or one of the plans is missing. In the second case the load still runs to its
// end, so the sail has been changed.
bool t_VoileSk::Charger_Voile(TStream& p_stream, t_OptionChargementVoile p_optionCV, bool p_UseTempStream,
                              bool p_resetIdTexture, bool p_optimisation_NoYarnScriptCalculation,
                              bool p_debugReelType) {
  bool resultat = true;
  FluxLectureVoile lecture(p_stream, p_UseTempStream);
  t_sectionsVoile sections(ouvertureLectureVoile(lecture.flux, this, p_debugReelType ? rtDouble : rtSingle));
  sections.conteneur().f_optimisation_NoYarnScriptCalculation = p_optimisation_NoYarnScriptCalculation;
  const std::string version = sections.GetVersion();
  bool tropRecente = false;
  try {
    tropRecente = VersionPosterieureA(kVersionFichierVoile, t_chaine8(version));
  } catch (const std::exception&) {
    // A stamp that is no date is not a later one: its sections fail on their own.
  }
  // Leaves before anything is replaced: apart from the cleared modified flag, the sail is as it
  // was.
  if (tropRecente) {
    f_voileModified = false;
    return false;
  }

  f_ProprietesVoile.reset();
  // When the properties are not requested, a default object takes their place, so the version and
  // texture can be written below.
  f_ProprietesVoile = (p_optionCV & OCV_SailProperties) ? sections.lire_proprietesVoile()
                                                        : std::make_unique<t_proprietesVoile>();
  f_ProprietesVoile->f_fileVersion = version;
  if (p_resetIdTexture) f_ProprietesVoile->f_projectionTexture.idTexture = -1;

  // The surfaces are rebuilt from the skeleton, so asking for the surfaces alone reads the
  // skeleton too.
  if (p_optionCV & (OCV_Skeleton | OCV_Surface)) {
    f_skeleton.reset();
    f_skeleton = sections.lire_skeleton();
    if (!f_skeleton) resultat = false;
  }
  if ((p_optionCV & OCV_Surface) && f_skeleton) ReconstruireSurfaces();

  if (p_optionCV & OCV_Plans) {
    ++f_incrReloadLayout;
    // The old plans go even when no skeleton is there to carry new ones. In that case all five
    // stay null and the result is false.
    libererFourreauEtPlans();
    if (f_skeleton) lirePlansDe(sections);
    // All five plans are required; a missing fourreau is not an error.
    if (!f_PlanDeLattes || !f_PlanHabillage || !f_PlanFibres || !f_PlanDeCoupe || !f_PlanDePatches) resultat = false;
    if (resultat) reconstruireStringSailSiBesoin();
  }

  // The two group lists are replaced whatever the options ask for.
  f_ListeGroupeLaize.reset();
  f_ListeGroupeLaize = sections.lire_groupesLaizes();
  f_listeGroupeTissu.reset();
  f_listeGroupeTissu = sections.lire_groupesTissus();

  // Set even when resultat is false, so the return value, not this flag, tells whether the load
  // was complete.
  f_initOk = true;
  if (p_optionCV & (OCV_Surface | OCV_Plans)) AppelRaffraichirIdentificationGlobale(*this);
  f_voileModified = false;
  markChanged();
  return resultat;
}

// Replaces the layouts, the fourreau and both group lists, and keeps the skeleton and the
// properties except for the nesting preview. The result is always true.
bool t_VoileSk::Charger_plans(TStream& p_stream, bool p_UseTempStream) {
  FluxLectureVoile lecture(p_stream, p_UseTempStream);
  t_sectionsVoile sections(ouvertureLectureVoile(lecture.flux, this, rtSingle));
  // Read into a separate object, because only its nesting preview list is wanted.
  std::unique_ptr<t_proprietesVoile> proprietesAutres = sections.lire_proprietesVoile();

  ++f_incrReloadLayout;
  ViderEnfantsMaillage3D();
  // Each existing plan is invalidated while it is still alive, then freed.
  for (auto* plan : {&f_PlanDeCoupe, &f_PlanDeLattes, &f_PlanDePatches, &f_PlanFibres, &f_PlanHabillage}) {
    if (!*plan) continue;
    (*plan)->invalider();
    plan->reset();
  }
  if (f_fourreau) f_fourreau->invalider();
  f_fourreau.reset();
  f_ListeGroupeLaize.reset();
  f_listeGroupeTissu.reset();

  lirePlansDe(sections);
  reconstruireStringSailSiBesoin();
  f_ListeGroupeLaize = sections.lire_groupesLaizes();
  f_listeGroupeTissu = sections.lire_groupesTissus();
  AppelRaffraichirIdentificationGlobale(*this);

  // The old list goes even if the stream brings none. The new one is copied because
  // proprietesAutres is destroyed on return.
  f_ProprietesVoile->f_NestingPreviewList.reset();
  if (proprietesAutres->f_NestingPreviewList)
    f_ProprietesVoile->f_NestingPreviewList = t_NestingPreviewList::copie(proprietesAutres->f_NestingPreviewList.get());
  return true;
}

bool t_VoileSk::Charger_SLplans(TStream& p_stream, int32_t p_type_plan, bool p_remplaceLayoutExistant,
                                bool p_UseTempStream, bool p_purgerTissuInitiaux, bool p_reconstruireApresInvalidation,
                                bool p_optimisation_NoYarnScriptCalculation, TStringList* p_listeVariablesBefore,
                                TStringList* p_listeVariablesAjoutees) {
  FluxLectureVoile lecture(p_stream, p_UseTempStream);
  t_sectionsVoile sections(ouvertureLectureVoile(lecture.flux, this, rtSingle));
  sections.conteneur().f_optimisation_NoYarnScriptCalculation = p_optimisation_NoYarnScriptCalculation;

  // All five plans are invalidated although at most one is loaded.
  ++f_incrReloadLayout;
  ViderEnfantsMaillage3D();
  for (t_plan_de_coupe* plan : {f_PlanDeCoupe.get(), f_PlanDeLattes.get(), f_PlanDePatches.get(), f_PlanFibres.get(),
                                f_PlanHabillage.get()})
    if (plan) plan->invalider();
  f_ListeGroupeLaize.reset();

  // An index of -1 removes the unused groups, and only when the caller asked for a purge.
  auto purger = [&] {
    if (p_purgerTissuInitiaux) PurgerListeGroupTissu(-1);
  };
  // The incoming groups joined to the sail's; clashing names renamed in p_arbre, or only in
  // its incoming part (layers and additional panels) when p_fusion is given.
  auto fusionnerGroupes = [&](t_arbre_zones* p_arbre, const t_fusionDisposition* p_fusion = nullptr) {
    std::unique_ptr<t_listeGroupTissu> entrants = sections.lire_groupesTissus();
    TStringList anciens, nouveaux;
    // The last argument forbids overwriting: a clashing group comes in under a new name, so the
    // plans already using the old name keep their material.
    MergeListeGroupTissu(*entrants, anciens, nouveaux, false);
    // Without a clash the names in the tree are already right.
    if (anciens.Count() == 0) return;
    if (p_fusion) AppelRemplacerGroupesTissuFusion(p_arbre, *p_fusion, anciens, nouveaux);
    else AppelRemplacerGroupesTissuArbre(p_arbre, anciens, nouveaux);
  };
  // Merging into an existing layout goes through the zone tree.
  auto fusionnerEnPlace = [&](std::unique_ptr<t_plan_de_coupe>& pv_plan, t_balise p_balise) {
    std::unique_ptr<t_plan_de_coupe> entrant = sections.lire_plan_de_coupe(p_balise);
    if (!entrant) return t_fusionDisposition{};
    return AppelFusionnerDisposition(pv_plan.get(), *entrant, p_listeVariablesBefore, p_listeVariablesAjoutees);
  };

  switch (p_type_plan) {
    case 0:
      // Plan type 0 is replaced whatever p_remplaceLayoutExistant says. The old plan is dropped
      // before the purge, so groups used by it alone no longer count as used and their names are
      // free for the incoming ones.
      f_PlanDeCoupe.reset();
      purger();
      f_PlanDeCoupe = sections.lire_plan_de_coupe(k_PlanDeCoupe);
      if (f_PlanDeCoupe && f_PlanFibres) reconstruireStringSailSiBesoin();
      fusionnerGroupes(f_PlanDeCoupe->arbre_zones());
      purger();
      break;
    case 1:
      // Replacement is also the path taken when there is no plan yet to merge into.
      if (p_remplaceLayoutExistant || !f_PlanDeLattes) {
        f_PlanDeLattes.reset();
        f_PlanDeLattes = sections.lire_plan_de_coupe(k_PlanDeLattes);
      } else {
        fusionnerEnPlace(f_PlanDeLattes, k_PlanDeLattes);
      }
      break;
    case 2: {
      t_fusionDisposition fusion;  // replacing: the whole tree is incoming
      if (p_remplaceLayoutExistant || !f_PlanDePatches) {
        f_PlanDePatches.reset();
        purger();
        f_PlanDePatches = sections.lire_plan_de_coupe(k_PlanDePatches);
      } else {
        // When merging, the existing patches are kept, so their groups still count as used in this
        // purge.
        purger();
        fusion = fusionnerEnPlace(f_PlanDePatches, k_PlanDePatches);
      }
      fusionnerGroupes(f_PlanDePatches->arbre_zones(), &fusion);
      purger();
      break;
    }
    case 3:
      // The fibre layout, like types 1 and 7, comes in without its material groups: only types 0
      // and 2 merge them.
      if (p_remplaceLayoutExistant || !f_PlanFibres) {
        f_PlanFibres.reset();
        f_PlanFibres = sections.lire_plan_de_coupe(k_PlanFibres);
      } else {
        fusionnerEnPlace(f_PlanFibres, k_PlanFibres);
      }
      break;
    case 7:
      if (!p_remplaceLayoutExistant && f_PlanHabillage) {
        fusionnerEnPlace(f_PlanHabillage, k_PlanHabillage);
      } else {
        f_PlanHabillage.reset();
        f_PlanHabillage = sections.lire_plan_de_coupe(k_PlanHabillage);
      }
      break;
    default:
      break;
  }

  // Done for every plan type, including a number the switch does not know.
  f_ListeGroupeLaize = sections.lire_groupesLaizes();
  AppelRaffraichirIdentificationGlobale(*this);
  invaliderVSk(p_reconstruireApresInvalidation, false);
  return true;
}

// Brings in the material groups alone. No layout comes with them, so the lists of renamed groups
// are not needed after the merge.
bool t_VoileSk::Charger_materials(TStream& p_stream, bool p_UseTempStream, bool p_overWriteExistingMaterials) {
  FluxLectureVoile lecture(p_stream, p_UseTempStream);
  t_sectionsVoile sections(ouvertureLectureVoile(lecture.flux, this, rtSingle));
  std::unique_ptr<t_listeGroupTissu> entrants = sections.lire_groupesTissus();
  TStringList anciens, nouveaux;
  MergeListeGroupTissu(*entrants, anciens, nouveaux, p_overWriteExistingMaterials);
  return true;
}

// Merges by name. An unknown name is added, an identical group is skipped, and a differing one is
// either overwritten or added under a free name. In the last case the old and new names are
// appended at the same index of the two lists, ready for the renaming in a tree.
void t_VoileSk::MergeListeGroupTissu(const t_listeGroupTissu& p_listeGroupeTissu, TStringList& p_oldNames,
                                     TStringList& p_newNames, bool p_overWriteExistingMaterials) {
  t_listeGroupTissu& groupes = *f_listeGroupeTissu;
  for (int32_t i = 0; i < p_listeGroupeTissu.Count(); ++i) {
    // A copy, so renaming it leaves the incoming list intact. The search below also sees groups
    // added earlier in this loop.
    t_groupTissu entrant = p_listeGroupeTissu.get_GroupTissu(i);
    const int32_t index = groupes.indexGroupe(entrant.nom);
    if (index < 0) {
      groupes.Ajouter(entrant);
    } else if (groupes.IsEqual(index, entrant)) {
      continue;
    } else if (p_overWriteExistingMaterials) {
      groupes.set_GroupTissu(index, entrant);
    } else {
      const std::string nouveau = groupes.TrouveNomGroupUnique(entrant.nom);
      p_oldNames.Add(entrant.nom);
      p_newNames.Add(nouveau);
      entrant.nom = nouveau;
      groupes.Ajouter(entrant);
    }
  }
}

void t_VoileSk::Ecrire_StreamVoile(TStream& p_stream, bool p_compressedAndCrypted, const std::string& p_version,
                                   t_ReelTypeEnum p_reelType) const {
  t_ouvertureConteneur o;
  o.flux = &p_stream;
  o.voile = const_cast<t_VoileSk*>(this);
  // At most the first eight characters are kept; a shorter text, even an empty one, passes
  // unchanged.
  o.versionTexte = p_version.substr(0, 8);
  o.typeReel = p_reelType;
  o.ecrireCompresse = p_compressedAndCrypted;
  t_sectionsVoile sections(o);
  sections.ecrire_skeleton(f_skeleton.get());
  sections.ecrire_fourreau(f_fourreau.get());
  sections.ecrire_plan(f_PlanDeLattes.get());
  sections.ecrire_plan(f_PlanDeCoupe.get());
  sections.ecrire_plan(f_PlanDePatches.get());
  sections.ecrire_plan(f_PlanFibres.get());
  sections.ecrire_plan(f_PlanHabillage.get());
  sections.ecrire_groupesLaizes(f_ListeGroupeLaize.get());
  sections.ecrire_groupesTissus(f_listeGroupeTissu.get());
  sections.ecrire_proprietesVoile(f_ProprietesVoile.get());
}

namespace {

// A stored name may come from another system ("C:\Designs\main.trm"): its folder is
// looked up ignoring case; a folder missing here leaves a path the write then refuses.
std::string cheminEcritureVoile(const std::string& p_nomStocke) {
  const std::filesystem::path natif(NativePath(p_nomStocke));
  const std::string dossier = natif.parent_path().string();
  // A bare file name has no folder to look up and is returned as it is.
  if (dossier.empty()) return natif.string();
  const std::string dossierTrouve = ResolvePathIgnoringCase(dossier);
  if (dossierTrouve.empty()) return natif.string();
  // Only the folder takes the spelling found on disk: "designs/main.trm" becomes
  // "Designs/main.trm" if that is the folder there, and the file name keeps its stored case.
  return (std::filesystem::path(dossierTrouve) / natif.filename()).string();
}

}  // namespace

void t_VoileSk::Ecrire_Voile(const std::string& p_filename, bool p_compressedAndCrypted) const {
  // An empty argument means saving under the sail's own name. Only that stored name goes through
  // the folder lookup; a name given by the caller is used as it is.
  const std::string nom = p_filename.empty() ? f_filename : p_filename;
  // A sail without a skeleton, or with no name at all, is not written, and the caller gets no
  // signal.
  if (!f_skeleton || nom.empty()) return;
  const std::string cible = p_filename.empty() ? cheminEcritureVoile(nom) : nom;
  // Written whole in memory first: a failed write leaves the previous file as it was.
  TMemoryStream memoire;
  Ecrire_StreamVoile(memoire, p_compressedAndCrypted, "", rtSingle);
  SaveBytesAtomically(cible, std::string_view(reinterpret_cast<const char*>(memoire.Memory()), size_t(memoire.Size())));
}

std::unique_ptr<t_VoileSk> t_VoileSk::copie(const t_VoileSk& p_source) {
  auto voile = std::make_unique<t_VoileSk>();
  voile->t_ElementRig::copie(p_source);
  TMemoryStream memoire;
  // Written in single precision because the load below, with its debug flag off, reads single
  // precision.
  p_source.Ecrire_StreamVoile(memoire, false, "", rtSingle);
  voile->InitDefautsVoile();
  // The write left the position at the end, and the load reads this stream directly, without a
  // copy of its own.
  memoire.SetPosition(0);
  (void)voile->Charger_Voile(memoire, OCV_Tout, false, true, false, false);
  // The load set the texture number to -1, so the source's texture settings are applied after it.
  voile->SetTextureProp(p_source.f_ProprietesVoile->f_projectionTexture);
  voile->f_identificateur = p_source.f_identificateur;
  voile->f_filename = p_source.f_filename;
  // Must follow the load, which clears this flag.
  voile->f_voileModified = p_source.f_voileModified;
  voile->f_OnGetIdReefSelected = p_source.f_OnGetIdReefSelected;
  voile->CopyTrmFileSetFrom(p_source.f_TrmFileSet.get());
  voile->f_LastSailEdgesMeasurements = p_source.f_LastSailEdgesMeasurements;
  voile->f_listeVariableNamesUnChecked = p_source.f_listeVariableNamesUnChecked;
  voile->f_listePtsRefPanneau3d2d = p_source.f_listePtsRefPanneau3d2d;
  voile->f_listeNomPtsRefPanneau3d2d = p_source.f_listeNomPtsRefPanneau3d2d;
  return voile;
}

// ---- Material groups

void t_VoileSk::RemplirGroupesTissuUtilises(TStringList& pv_noms) const {
  // The additional panels add their groups once they carry panels.
  AppelRemplirGroupesTissuArbre(f_PlanDeCoupe.get(), pv_noms);
  AppelRemplirGroupesTissuArbre(f_PlanDePatches.get(), pv_noms);
  // The fourreau's groups count only when it generates panels.
  if (f_fourreau && f_fourreau->GeneratePanneauxFourreau()) f_fourreau->RemplirListeMaterialGroups(&pv_noms);
  AppelRemplirGroupesTissuArbre(f_PlanFibres.get(), pv_noms);
}

// Not a plain getter: each group name used by the layouts but absent from the list is first added
// with default material and colour. The list returned still belongs to the sail.
t_listeGroupTissu* t_VoileSk::ListeGroupeTissu() {
  TStringList utilises;
  RemplirGroupesTissuUtilises(utilises);
  for (int32_t i = 0; i < utilises.Count(); ++i) {
    const std::string& nom = utilises[i];
    if (f_listeGroupeTissu->indexGroupe(nom) >= 0) continue;
    t_groupTissu g;
    g.nom = nom;
    g.tissu = "Default";
    // Three bytes packed in one number, lowest first: 89 + 89 * 256 + 127 * 65536 = 8345945. The
    // mask keeps these 24 bits.
    g.couleur = (89 | (89 << 8) | (127 << 16)) & 0xFFFFFF;
    g.couleurAlpha = 255;
    g.couleurSpec = 242;
    f_listeGroupeTissu->Ajouter(g);
  }
  return f_listeGroupeTissu.get();
}

// A negative index removes the groups no layout uses; otherwise only the group at that index is
// considered. False means that this group is in use; an index past the end changes nothing and
// gives true.
bool t_VoileSk::PurgerListeGroupTissu(int32_t p_idTissuToDelete) {
  TStringList utilises;
  RemplirGroupesTissuUtilises(utilises);
  auto estUtilise = [&](const std::string& nom) {
    for (int32_t i = 0; i < utilises.Count(); ++i)
      if (memeNomGroupe(utilises[i], nom)) return true;
    return false;
  };
  t_listeGroupTissu& groupes = *f_listeGroupeTissu;
  if (p_idTissuToDelete < 0) {
    // Group 0 is left for last so that the list is not emptied. With A, B and C all unused, B and
    // C go and A stays; if only C is used, B goes, then A. After a removal the next group moves
    // into place i, so i does not advance.
    for (int32_t i = 1; i < groupes.Count();) {
      if (!estUtilise(groupes.get_GroupTissu(i).nom))
        groupes.supprimer(i);
      else
        ++i;
    }
    if (groupes.Count() > 1 && !estUtilise(groupes.get_GroupTissu(0).nom)) groupes.supprimer(0);
    return true;
  }
  if (p_idTissuToDelete < groupes.Count()) {
    if (estUtilise(groupes.get_GroupTissu(p_idTissuToDelete).nom)) return false;
    groupes.supprimer(p_idTissuToDelete);
  }
  return true;
}
