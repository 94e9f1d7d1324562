#include "measure/agent/sheet_validation.h"

#include <algorithm>
#include <vector>

#include "config/hote_logiciel.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "measure/agent/library_data.h"
#include "measure/agent/rig_scene.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/commandes/sail_spec_conditions.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail_placement/tri_cordes.h"
#include "scene/elt3d_complexe.h"

namespace {

int32_t indicePriseCotes(const t_TrimoraViewerProject& p_projet, const t_PriseCotesOD* p_PC) {
  const t_ListePriseCotesOD& liste = *p_projet.f_listePriseCotes;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (liste.get_PriseCotesOD(i) == p_PC) return i;
  return -1;
}

bool aUneRegleMoule(const t_SailSpec* p_sailSpec) {
  return p_sailSpec && FindSailSpecItemByKey(p_sailSpec->f_ListeLoadingRules, kSailElemKindMould);
}

// The rig's "boat" group: an element of that name of another class is dropped, a missing
// group is made.
t_repere_cplx& repereBateau(t_bateau& p_bateau) {
  t_elt3d_complexe* rig = p_bateau.Rig();
  for (int32_t i = rig->NbEnfants() - 1; i >= 0; --i) {
    t_element3D* e = rig->Enfant(i);
    if (!e || e->f_identificateur != "boat") continue;
    if (auto* repere = dynamic_cast<t_repere_cplx*>(e)) return *repere;
    rig->retirer_element_at_indice(i);
  }
  auto repere = std::make_unique<t_repere_cplx>();
  repere->f_identificateur = "boat";
  t_repere_cplx& r = *repere;
  rig->ajouter_element(std::move(repere));
  return r;
}

// The rig of the project's first boat (made when it has none) rebuilt from the boat sheet
// and the project's sail sheets (p_PC counts as the project's sheet of its kind while the
// project has none), with the mast's front and aft faces.
t_bateau& reconstruireRig(t_TrimoraViewerProject& p_projet, t_PriseCotesOD* p_PCBateau, t_PriseCotesOD* p_PC,
                          std::unique_ptr<t_polygone_3d>& pv_avant, std::unique_ptr<t_polygone_3d>& pv_arriere,
                          const t_hoteValidationPriseCotes& p_hote) {
  if (p_projet.f_bateaux->Count() == 0) p_projet.f_bateaux->ajouter(std::make_unique<t_bateau>());
  t_bateau& bateau = *p_projet.f_bateaux->get_bateau(0);
  t_repere_cplx& repere = repereBateau(bateau);
  t_PriseCotesOD* ge = p_projet.GetPriseCotesGenois();
  if (!ge && dynamic_cast<t_GeKwoOD*>(p_PC)) ge = p_PC;
  t_PriseCotesOD* gv = p_projet.GetPriseCotesGv();
  if (!gv && dynamic_cast<t_GvKwoOD*>(p_PC)) gv = p_PC;
  t_PriseCotesOD* gaff = p_projet.GetPriseCotesGaff();
  if (!gaff && dynamic_cast<t_GaffGenOD*>(p_PC)) gaff = p_PC;
  ConstruireScenePriseCotesBateau(bateau, repere, p_PCBateau, ge, dynamic_cast<t_GvKwoOD*>(gv),
                                  dynamic_cast<t_GaffGenOD*>(gaff), pv_avant, pv_arriere);
  bateau.Rig()->reassigne_scene(bateau.Rig());
  bateau.Rig()->Recalculer3D();
  bateau.SetrecalculerAvantDessin(true);
  if (p_hote.rigReconstruit) p_hote.rigReconstruit();
  return bateau;
}

// The sail fitted to its sheet by the adjustment's engine; nil when the sail is gone.
t_VoileSk* ajusterVoileSurCotes(t_bateau& p_bateau, t_PriseCotesOD& p_PC, t_VoileSk* p_existante,
                                const t_hoteValidationPriseCotes& p_hote) {
  if (!p_existante) return nullptr;
  const int32_t indice = p_bateau.liste_voiles().getIndiceVoile(p_existante);
  t_elt_listeVoiles* element = indice >= 0 ? p_bateau.liste_voiles().get_element(indice) : nullptr;
  if (!element) return nullptr;
  AjusterCotesVoileBateau(p_bateau, *element, p_PC, p_hote.moteurAjustement ? p_hote.moteurAjustement() : nullptr,
                          /*p_reloadLayouts=*/true);
  const int32_t apres = p_bateau.liste_voiles().getIndiceVoile(p_existante);
  return apres >= 0 ? p_existante : nullptr;
}

// The sail of the sheet's sail definition made from the library mould and bound into the
// boat (replacing p_existante's sail, or appended on a new native geometry); nil when
// the sail definition has no mould or the mould does not read.
t_VoileSk* voileDepuisBibliotheque(t_bateau& p_bateau, t_PriseCotesOD& p_PC, t_VoileSk* p_existante,
                                   const t_validationPriseCotes& p_entrees, const t_hoteValidationPriseCotes& p_hote) {
  const t_SailSpec* sailSpec = p_PC.f_SailSpec;
  const t_SailElemLoadingRule* moule =
      sailSpec ? FindSailSpecItemByKey(sailSpec->f_ListeLoadingRules, kSailElemKindMould) : nullptr;
  if (!moule) return nullptr;
  // The sail from the library's mould, with the sheet's values.
  std::unique_ptr<t_VoileSk> nouvelle;
  ChargerDonneesBibliotheque(p_entrees.bibliotheque,
                             ResolveSailSpecRuleText(*moule, sailSpec->f_ListeParams, &p_PC.f_SailSpecValues),
                             Trim(p_PC.f_identificateur), nouvelle, kCleBibliothequeMoule, p_entrees.fichierLattes);
  if (!nouvelle || !nouvelle->skeleton()) return nullptr;
  t_VoileSk* voile = nouvelle.get();
  // In place of the former sail (no sail is current since the validation began), keeping
  // its native triangle, or added with a native one.
  const t_triangle triangle = voile->skeleton()->GetTriangle();
  const int32_t existant = p_existante ? p_bateau.liste_voiles().getIndiceVoile(p_existante) : -1;
  int32_t indice = existant;
  if (t_elt_listeVoiles* element = existant >= 0 ? p_bateau.liste_voiles().get_element(existant) : nullptr) {
    element->VoileSk = std::move(nouvelle);
    voile->f_PointerBateau = &p_bateau;
    if (element->TriNative) {
      element->TriNative->Adapte(triangle);
      element->TriNative->initPosition();
    }
    element->NomModele = voile->f_filename;
  } else {
    auto native = std::make_unique<t_tri_Cordes>();
    native->pTriCordes().nom = "Native";
    native->f_identificateur = "Native";
    native->pTriCordes().f_Symmetrique = voile->skeleton()->Symetrique();
    native->reassigne_scene(p_bateau.Rig());
    native->Adapte(triangle);
    native->initPosition();
    indice = p_bateau.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(nouvelle), std::move(native), -1,
                                                                       voile->f_filename, 0, 0, 1));
  }
  if (p_hote.preparerVoiles) p_hote.preparerVoiles(p_bateau);
  p_bateau.AjusterVoileSurTriangu(indice, /*p_ForceReloadLayouts=*/false, /*p_ForceReloadBattenLayout=*/false,
                                  /*p_forceInvalidationVoile=*/true, /*p_ForceReloadLayoutsIfGeometryModified=*/false);
  return voile;
}

// The sheet's rig values from the boat sheet, then the sail fitted to the sheet and given
// the definition's other library entries and its parameters.
void placerVoileSurCotes(t_bateau& p_bateau, t_VoileSk& p_voile, t_PriseCotesOD& p_PC, t_PriseCotesOD& p_PCBateau,
                         const t_polygone_3d* p_faceAvant, const t_polygone_3d* p_faceArriere,
                         const t_validationPriseCotes& p_entrees, const t_hoteValidationPriseCotes& p_hote) {
  if (const auto* b = dynamic_cast<const t_BoatGenOD*>(&p_PCBateau))
    p_PC.MAJInfoPositionnementGeometry(InfoPositionnementBateau(*b, p_faceAvant, p_faceArriere));
  if (!ajusterVoileSurCotes(p_bateau, p_PC, &p_voile, p_hote)) return;
  const t_SailSpec* sailSpec = p_PC.f_SailSpec;
  if (!sailSpec) return;
  const int32_t indice = p_bateau.liste_voiles().getIndiceVoile(&p_voile);
  t_elt_listeVoiles* element = indice >= 0 ? p_bateau.liste_voiles().get_element(indice) : nullptr;
  if (!element || element->VoileSk.get() != &p_voile) return;
  bool appliquee = false;
  for (const t_SailElemLoadingRule* regle : sailSpec->f_ListeLoadingRules.Items()) {
    if (!regle || regle->f_ElemKind == kSailElemKindMould) continue;
    const std::string entree = ResolveSailSpecRuleText(*regle, sailSpec->f_ListeParams, &p_PC.f_SailSpecValues);
    if (entree.empty()) continue;
    // The cutting layout keeps the mould's materials here.
    const int32_t cle = regle->f_ElemKind == kCleBibliothequeCoupe ? kCleBibliothequeCoupeSansPurge : regle->f_ElemKind;
    if (ChargerDonneesBibliotheque(p_entrees.bibliotheque, entree, p_voile.f_identificateur, element->VoileSk, cle,
                                   p_entrees.fichierLattes))
      appliquee = true;
  }
  if (appliquee) p_voile.invaliderVSk(/*p_reconstruire=*/false, /*p_ForcerReconstructionPlanLattes=*/true);
  ApplySailSpecToSailVariables(*sailSpec, p_voile, &p_PC.f_SailSpecValues);
}

}  // namespace

bool ValiderPriseCotes(std::unique_ptr<t_TrimoraViewerProject>& pv_projet, const t_validationPriseCotes& p_entrees,
                       const t_hoteValidationPriseCotes& p_hote, t_VoileSk*& pv_voile) {
  pv_voile = nullptr;
  t_PriseCotesOD* const PC = p_entrees.PC;
  t_PriseCotesOD* const PCBateau = p_entrees.PCBateau;
  if (!PC || !PCBateau || PC == PCBateau || !dynamic_cast<t_BoatGenOD*>(PCBateau)) return false;
  // The form's values into the sheet, no sail current meanwhile.
  if (p_hote.setVoileCourante) p_hote.setVoileCourante(nullptr);
  if (p_hote.ecrireFeuilleVoile) p_hote.ecrireFeuilleVoile();
  // The other sails are recalculated for a new boat sheet, or when the boat measurements changed.
  bool recalculer = p_entrees.newPCBateau;
  if (!p_entrees.newPCBateau) {
    const int32_t nbFiches = pv_projet ? pv_projet->f_listePriseCotes->Count() : 0;
    if ((p_entrees.newPCVoile || nbFiches >= 3) && p_hote.bateauModifie && p_hote.bateauModifie()) {
      HoteLogiciel().Informer(
          "You have modified the general boat measurements.\r\nAll the vizad will be recalculated.");
      recalculer = true;
    }
  }
  if (p_hote.ecrireFeuilleBateau) p_hote.ecrireFeuilleBateau();
  if (!pv_projet) {
    pv_projet = std::make_unique<t_TrimoraViewerProject>();
    AppliquerSailSpecsAuProjet(*pv_projet, p_entrees.listeSailSpec);
  }
  t_TrimoraViewerProject& projet = *pv_projet;
  projet.SetPriseCotesRefs(PCBateau, PC);
  // The boat and its rig from the sheets, the new one included, with the mast's faces.
  std::unique_ptr<t_polygone_3d> avant, arriere;
  t_bateau& bateau = reconstruireRig(projet, PCBateau, PC, avant, arriere, p_hote);
  // The sail of the sheet, made or adjusted from the library's mould.
  const int32_t indicePC = indicePriseCotes(projet, PC);
  const int32_t indiceVoile = indicePC >= 0 ? projet.GetIndiceVoileDePriseCotes(indicePC) : -1;
  t_VoileSk* existante = indiceVoile >= 0 && indiceVoile < bateau.liste_voiles().Count()
                             ? bateau.liste_voiles().get_voileSk(indiceVoile)
                             : nullptr;
  t_VoileSk* voile = nullptr;
  if (!aUneRegleMoule(PC->f_SailSpec)) {
    HoteLogiciel().Informer("Invalid library. Missing mould data. Please contact support.");
  } else if (p_entrees.ajusterCotesVoileBateau) {
    voile = p_entrees.ajusterCotesVoileBateau(bateau, *PC, *PCBateau, existante);
  } else if ((voile = voileDepuisBibliotheque(bateau, *PC, existante, p_entrees, p_hote))) {
    placerVoileSurCotes(bateau, *voile, *PC, *PCBateau, avant.get(), arriere.get(), p_entrees, p_hote);
  }
  if (voile && !Trim(PC->f_identificateur).empty()) voile->f_identificateur = Trim(PC->f_identificateur);
  if (voile && p_hote.afficherBateau) p_hote.afficherBateau(bateau);
  if (recalculer)
    RecalculerAutresVoiles(projet, PCBateau, avant.get(), arriere.get(), voile, p_entrees.ajusterCotesVoileBateau,
                           p_hote);
  // The new sheets join the project, tied to their sail.
  const int32_t nouvelIndice = voile ? bateau.liste_voiles().getIndiceVoile(voile) : -1;
  if (voile) {
    if (p_entrees.newPCVoile) {
      if (std::unique_ptr<t_PriseCotesOD> neuve = p_hote.prendreFeuilleVoile ? p_hote.prendreFeuilleVoile() : nullptr)
        projet.AjouterPriseCotes(std::move(neuve), nouvelIndice);
    } else {
      projet.SetIndiceVoileDePriseCotes(indicePC, nouvelIndice);
    }
    if (p_entrees.newPCBateau)
      if (std::unique_ptr<t_PriseCotesOD> neuve = p_hote.prendreFeuilleBateau ? p_hote.prendreFeuilleBateau() : nullptr)
        projet.AjouterPriseCotes(std::move(neuve), -1);
  } else if (p_entrees.newPCVoile) {
    if (p_hote.libererFeuilleVoile) p_hote.libererFeuilleVoile();
  }
  pv_voile = voile;
  return true;
}

void RecalculerAutresVoiles(t_TrimoraViewerProject& pv_projet, t_PriseCotesOD* p_PCBateau,
                            const t_polygone_3d* p_faceAvant, const t_polygone_3d* p_faceArriere,
                            t_VoileSk* p_voileExclue, const t_ajusteurCotesVoile& p_ajusteur,
                            const t_hoteValidationPriseCotes& p_hote) {
  if (!p_PCBateau || pv_projet.f_bateaux->Count() == 0) return;
  t_bateau& bateau = *pv_projet.f_bateaux->get_bateau(0);
  const auto* feuilleBateau = dynamic_cast<const t_BoatGenOD*>(p_PCBateau);
  int32_t ajustees = 0;
  for (int32_t i = 0; i < bateau.liste_voiles().Count(); ++i) {
    t_VoileSk* voile = bateau.liste_voiles().get_voileSk(i);
    if (!voile || voile == p_voileExclue) continue;
    t_PriseCotesOD* pc = pv_projet.f_listePriseCotes->get_PriseCotesOD(pv_projet.GetIndicePriseCotesDeVoile(i));
    if (!pc) continue;
    if (feuilleBateau)
      pc->MAJInfoPositionnementGeometry(InfoPositionnementBateau(*feuilleBateau, p_faceAvant, p_faceArriere));
    if (p_ajusteur) p_ajusteur(bateau, *pc, *p_PCBateau, voile);
    else ajusterVoileSurCotes(bateau, *pc, voile, p_hote);
    ++ajustees;
  }
  if (ajustees > 0 && p_hote.setVoileCourante) p_hote.setVoileCourante(p_voileExclue);
}

void AppliquerSailSpecsAuProjet(t_TrimoraViewerProject& pv_projet, t_ListeSailSpec* p_listeSailSpec) {
  // Without a library (none loaded, as in the viewer) the project keeps its own
  // definitions: an empty copy would unbind every sheet of a published project.
  if (!p_listeSailSpec || p_listeSailSpec->Count() == 0 || !pv_projet.f_sailSpecs) return;
  t_ListeSailSpec& copie = *pv_projet.f_sailSpecs;
  copie.CopieFrom(*p_listeSailSpec);
  std::vector<const t_SailSpec*> notees;
  const t_ListePriseCotesOD& liste = *pv_projet.f_listePriseCotes;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    t_PriseCotesOD* pc = liste.get_PriseCotesOD(i);
    if (!pc) continue;
    pc->InitWithListeSailSpec(&copie, false);
    notees.push_back(pc->f_SailSpec);
    pc->InitWithListeSailSpec(p_listeSailSpec, false);
  }
  for (int32_t i = 0; i < copie.Count(); ++i)
    if (t_SailSpec* s = copie.GetSailSpec(i); s && std::find(notees.begin(), notees.end(), s) == notees.end())
      s->Reset();
}

t_BoatGenOD& AppliquerBateauBibliotheque(t_TrimoraViewerProject& pv_projet, const t_BoatGenOD& p_bateauBibliotheque,
                                         const std::string& p_agent, t_ListeSailSpec* p_listeSailSpec,
                                         const t_ajusteurCotesVoile& p_ajusteur,
                                         const t_hoteValidationPriseCotes& p_hote) {
  t_BoatGenOD* feuille = nullptr;
  const t_ListePriseCotesOD& liste = *pv_projet.f_listePriseCotes;
  for (int32_t i = liste.Count() - 1; i >= 0 && !feuille; --i)
    feuille = dynamic_cast<t_BoatGenOD*>(liste.get_PriseCotesOD(i));
  const bool nouvelle = feuille == nullptr;
  if (nouvelle) {
    auto neuve = std::make_unique<t_BoatGenOD>();
    neuve->f_AgentName = p_agent;
    neuve->InitWithListeSailSpec(p_listeSailSpec, true);
    feuille = neuve.get();
    pv_projet.AjouterPriseCotes(std::move(neuve), -1);
  }
  const t_BoatGenOD& b = p_bateauBibliotheque;
  feuille->f_I = b.f_I;
  feuille->f_J = b.f_J;
  feuille->f_P = b.f_P;
  feuille->f_E = b.f_E;
  feuille->f_LP = b.f_LP;
  feuille->f_I1 = b.f_I1;
  feuille->f_J1 = b.f_J1;
  feuille->f_I2 = b.f_I2;
  feuille->f_J2 = b.f_J2;
  // The library marks a tack height it does not give below -999.
  if (b.f_BASRoof >= -999) feuille->f_BASRoof = b.f_BASRoof;
  feuille->f_type = b.f_type;
  feuille->f_greement = b.f_greement;
  feuille->f_jauge = b.f_jauge;
  // Nothing of this boat was measured yet: the rig's other values are estimated.
  if (nouvelle) {
    const float tetiere = feuille->f_BASRoof;
    feuille->InitValuesFromIJPE();
    if (b.f_BASRoof >= -999) feuille->f_BASRoof = tetiere;
  }
  pv_projet.SetPriseCotesRefs(feuille, feuille);
  std::unique_ptr<t_polygone_3d> avant, arriere;
  t_bateau& bateau = reconstruireRig(pv_projet, feuille, nullptr, avant, arriere, p_hote);
  // The current sail stays the current one while the sails follow the rig.
  t_hoteValidationPriseCotes hote = p_hote;
  hote.setVoileCourante = nullptr;
  RecalculerAutresVoiles(pv_projet, feuille, avant.get(), arriere.get(), nullptr, p_ajusteur, hote);
  if (p_hote.afficherBateau) p_hote.afficherBateau(bateau);
  return *feuille;
}
