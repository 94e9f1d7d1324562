// Library entries applied to a sail, and the project brought in line with the library.

#include "measure/agent/library_data.h"

#include <exception>
#include <string>

#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/commandes/sail_spec_container.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/element/ke_voileSk.h"

namespace {

// The layout a key loads: its plan type and whether the sail's initial materials go.
struct t_dispositionBibliotheque {
  // Handed to Charger_SLplans as it stands, to choose which layout of the sail is replaced.
  int32_t typePlan;
  bool purger;
};

// Translates a key into the single layout it loads. Key 4 gives plan type 7 and keeps the
// materials; keys 1 and 11 both give plan type 0 and differ only in the purge. The mould,
// all-plans and material keys return false with pv_disposition untouched, because
// ChargerEntreeBibliotheque handles those itself.
bool dispositionDeCle(int32_t p_cle, t_dispositionBibliotheque& pv_disposition) {
  switch (p_cle) {
    case kCleBibliothequeLattes: pv_disposition = {1, false}; return true;
    case kCleBibliothequeCoupe: pv_disposition = {0, true}; return true;
    case kCleBibliothequePatches: pv_disposition = {2, false}; return true;
    case kCleBibliothequeFibres: pv_disposition = {3, false}; return true;
    case kCleBibliothequeFinition: pv_disposition = {7, false}; return true;
    case kCleBibliothequeCoupeSansPurge: pv_disposition = {0, false}; return true;
    default: return false;
  }
}

// Builds a sail from the whole entry and gives nullptr when the load is refused. Exceptions pass
// through to the caller, which turns them into the same empty result.
std::unique_ptr<t_VoileSk> lireMoule(TMemoryStream& p_entree, const std::string& p_nomEntree,
                                     const std::string& p_identificateur, const std::string& p_fichierLattes) {
  auto voile = std::make_unique<t_VoileSk>();
  voile->f_identificateur = p_identificateur;
  voile->f_filename = p_nomEntree;
  if (!p_fichierLattes.empty()) voile->InitialiseLongueurLattesCalibrees(p_fichierLattes);
  // Reading starts at the first byte, wherever the extraction left the stream.
  p_entree.SetPosition(0);
  // A load that reports success but leaves no skeleton counts as a failure too.
  if (!voile->Charger_Voile(p_entree, OCV_Surface | OCV_SailProperties, /*p_UseTempStream=*/true,
                            /*p_resetIdTexture=*/true, /*p_optimisation_NoYarnScriptCalculation=*/false,
                            /*p_debugReelType=*/false) ||
      !voile->skeleton())
    return nullptr;
  voile->InitPlans();
  return voile;
}

}  // namespace

// The mould key has to come first for a new sail, since every other key works on the sail already
// held in pv_voile. Each call extracts the entry afresh, so the keys can be applied one after
// another from the same container.
bool ChargerEntreeBibliotheque(TStream& p_bibliotheque, const std::string& p_nomEntree,
                               const std::string& p_identificateur, std::unique_ptr<t_VoileSk>& pv_voile,
                               int32_t p_cle, const std::string& p_fichierLattes) {
  std::unique_ptr<TMemoryStream> entree = ExtractSailSpecEntryStream(p_nomEntree, p_bibliotheque);
  if (p_cle == kCleBibliothequeMoule) {
    // The previous sail goes before the entry is even checked, so a failed mould cannot leave an
    // old sail that looks like the new one.
    pv_voile.reset();
    if (!entree) return false;
    try {
      pv_voile = lireMoule(*entree, p_nomEntree, p_identificateur, p_fichierLattes);
    } catch (const std::exception&) {
      pv_voile.reset();
    }
    return pv_voile != nullptr;
  }
  t_dispositionBibliotheque disposition{};
  // The two keys tested first have no single layout; for them disposition stays zeroed and is not
  // read below.
  const bool cleConnue = p_cle == kCleBibliothequeTousPlans || p_cle == kCleBibliothequeMateriaux ||
                         dispositionDeCle(p_cle, disposition);
  // Refusals are settled here, before anything in the sail has been touched.
  if (!entree || !pv_voile || !cleConnue) return false;
  t_VoileSk& voile = *pv_voile;
  // A layout is dropped before its replacement is read: an entry that fails half-way gives
  // the sail its plans and groups back from this copy.
  TMemoryStream avant;
  bool copie = true;
  try {
    voile.Ecrire_StreamVoile(avant, /*p_compressedAndCrypted=*/false, "", rtSingle);
  } catch (const std::exception&) {
    // A failed copy does not stop the load; it only rules out the restoration further down.
    copie = false;
  }
  bool applique = false;
  try {
    entree->SetPosition(0);
    if (p_cle == kCleBibliothequeTousPlans) {
      applique = voile.Charger_plans(*entree, /*p_UseTempStream=*/true);
    } else if (p_cle == kCleBibliothequeMateriaux) {
      // The purge comes before the load, so groups brought by the entry are not exposed to it.
      voile.PurgerListeGroupTissu(-1);
      applique = voile.Charger_materials(*entree, /*p_UseTempStream=*/true, /*p_overWriteExistingMaterials=*/true);
    } else {
      // Only the key with purger set, key 1, asks for the initial materials to be removed along
      // with the old layout.
      applique = voile.Charger_SLplans(*entree, disposition.typePlan, /*p_remplaceLayoutExistant=*/true,
                                       /*p_UseTempStream=*/true, disposition.purger,
                                       /*p_reconstruireApresInvalidation=*/false,
                                       /*p_optimisation_NoYarnScriptCalculation=*/false, nullptr, nullptr);
    }
  } catch (const std::exception&) {
    // An exception is treated like a refused load, so both reach the same restoration.
    applique = false;
  }
  // An incomplete copy is never read back. The result stays false even when the restoration
  // succeeds, because the entry itself was not applied.
  if (!applique && copie) {
    try {
      avant.SetPosition(0);
      voile.Charger_plans(avant, /*p_UseTempStream=*/true);
    } catch (const std::exception&) {
    }
  }
  return applique;
}

bool ChargerDonneesBibliotheque(TStream* p_bibliotheque, const std::string& p_nomEntree,
                                const std::string& p_identificateur, std::unique_ptr<t_VoileSk>& pv_voile,
                                int32_t p_cle, const std::string& p_fichierLattes) {
  // A missing or empty container ends like a missing entry: the mould key clears the sail, the
  // other keys keep it.
  if (!p_bibliotheque || p_bibliotheque->Size() == 0) {
    if (p_cle == kCleBibliothequeMoule) pv_voile.reset();
    return false;
  }
  return ChargerEntreeBibliotheque(*p_bibliotheque, p_nomEntree, p_identificateur, pv_voile, p_cle, p_fichierLattes);
}

// The two faces are handed on as pointers, so the caller keeps them alive for as long as the
// result is used.
RigPlacementInfo InfoPositionnementBateau(const t_BoatGenOD& p_bateau, const t_polygone_3d* p_faceAvant,
                                          const t_polygone_3d* p_faceArriere) {
  RigPlacementInfo info;
  info.poly3dFaceAvantMat = p_faceAvant;
  info.poly3dFaceArriereMat = p_faceArriere;
  info.ChainPlatesDistance = p_bateau.f_ChainPlatesDistance;
  // The two bend values come from evaluating methods, whereas the other measurements are copied
  // straight from the sheet's fields.
  info.MastBendPos = p_bateau.EvaluatedMastBendPos();
  info.MastBend = p_bateau.EvaluatedMastBend();
  info.WaterlineToDeckAtStern = p_bateau.f_WaterlineToDeckAtStern;
  info.WaterlineToDeckAtBowspritPos = p_bateau.f_WaterlineToDeckAtBowspritPos;
  info.WaterlineToDeckAtInnerstayPos = p_bateau.f_WaterlineToDeckAtInnerstayPos;
  info.WaterlineToDeckAtForestayPos = p_bateau.f_WaterlineToDeckAtForestayPos;
  info.WaterlineToDeckAtMastPos = p_bateau.f_WaterlineToDeckAtMastPos;
  info.J1 = p_bateau.f_J1;
  info.I1 = p_bateau.f_I1;
  info.J2 = p_bateau.f_J2;
  info.I2 = p_bateau.f_I2;
  info.MastWidth = p_bateau.f_MastWidth;
  info.J = p_bateau.f_J;
  info.I = p_bateau.f_I;
  info.MastRakeDegre = p_bateau.f_MastRakeDegre;
  info.RoofHeight = p_bateau.f_RoofToDeckAtMastPos;
  info.BASRoof = p_bateau.f_BASRoof;
  return info;
}

// Three passes whose order matters: values are reordered against the old definitions, the
// definitions are then overwritten, and the sheets are bound last. Nothing changes when the
// project lacks either list.
void AlignerProjetSurBibliotheque(t_TrimoraViewerProject& pv_projet, const t_ListeSailSpec& p_bibliotheque) {
  if (!pv_projet.f_listePriseCotes || !pv_projet.f_sailSpecs) return;
  const t_ListePriseCotesOD& fiches = *pv_projet.f_listePriseCotes;
  // The values, while each sheet still names its own sail definition.
  for (int32_t i = 0; i < fiches.Count(); ++i) {
    t_PriseCotesOD* pc = fiches.get_PriseCotesOD(i);
    // A null sheet and a sail type unknown to the library both end up without a reference and keep
    // their values as they are.
    const t_SailSpec* reference = pc ? p_bibliotheque.FindSailSpec(pc->typeVoile()) : nullptr;
    if (!reference) continue;
    const t_SailSpec* propre = pc->f_SailSpec;
    // Filled apart from the sheet's own lists, which are still being read by their old indices.
    TStringList valeurs;
    t_liste_Boolean visibles;
    for (int32_t j = 0; j < reference->f_ListeParams.Count(); ++j) {
      const t_SailSpecParam* param = reference->f_ListeParams.GetParam(j);
      // With library parameters A, B, C and a sheet definition C, A holding 7 and 9, the indices
      // are 1, -1, 0 and the new values 9, empty, 7. A sheet without a definition gets -1
      // throughout.
      const int32_t k = propre && param ? propre->f_ListeParams.IndexOfParamName(param->f_Name) : -1;
      // The sheet may hold fewer values than its definition has parameters; those beyond the end
      // are read as empty.
      const bool lu = k >= 0 && k < pc->f_SailSpecValues.Count();
      valeurs.Add(lu ? pc->f_SailSpecValues[k] : std::string());
      // The visibility list can be shorter than the values, so its own count is tested before the
      // read; a missing flag means hidden.
      visibles.ajouter(lu && k < pc->f_SailSpecParamsVisible.Count() && pc->f_SailSpecParamsVisible.GET_valeur(k));
    }
    pc->f_SailSpecValues = valeurs;
    pc->f_SailSpecParamsVisible.transfererFrom(visibles);
  }
  t_ListeSailSpec& specs = *pv_projet.f_sailSpecs;
  // Definitions are overwritten in place. Doing this before the first pass could put the library's
  // order into the very definitions used to interpret the old values. Those the library does not
  // know stay unchanged.
  for (int32_t i = 0; i < specs.Count(); ++i)
    if (t_SailSpec* s = specs.GetSailSpec(i))
      if (const t_SailSpec* reference = p_bibliotheque.FindSailSpec(s->f_Name)) s->CopieFrom(*reference);
  // Sheets skipped by the first pass are bound here as well, now against the updated definitions.
  for (int32_t i = 0; i < fiches.Count(); ++i)
    if (t_PriseCotesOD* pc = fiches.get_PriseCotesOD(i)) pc->InitWithListeSailSpec(&specs, false);
}
