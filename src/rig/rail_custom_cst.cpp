// The structural export of the custom rail: one track over the beams and the generatrix
// points that its masts kept from their own export, cut to the rail's length window.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/outils_cst_rig.h"
#include "rig/rail_custom.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/suivi_model.h"

namespace {

using namespace vecteurs_cst_rig;

// Step of the tangent along a mast's kept reference line.
constexpr float kSeuilTangenteRailCustom = 0.00001f;

bool sensMatRailCustom(const t_pRailCustom& p_bloc, int32_t p_j) {
  return p_j >= p_bloc.listeOrientationsTubes.Count() || p_bloc.listeOrientationsTubes.GET_valeur(p_j);
}

// The end of the length window along the rail; -1 for none.
float longueurMaxRailCustom(const t_pRailCustom& p_bloc) {
  if (!(p_bloc.f_CustomLength > 0)) return -1.0f;
  return p_bloc.f_CustomLength + (p_bloc.f_CustomStartOffset > 0 ? p_bloc.f_CustomStartOffset : 0.0f);
}

bool dansFenetreRailCustom(const t_pRailCustom& p_bloc, float p_lmax, float p_debut, float p_fin) {
  return p_debut > p_bloc.f_CustomStartOffset && (p_lmax < 0 || p_fin < p_lmax);
}

// The beams name + "_" + i of every mast in order, a reversed mast's in reverse order.
void ajouterPoutresRailCustom(const t_pRailCustom& p_bloc, t_CST_listeObject& p_racine, t_CST_RLS& p_rls) {
  for (int32_t j = 0; j < p_bloc.listeNomsTubes.Count(); ++j) {
    const std::string& nom = p_bloc.listeNomsTubes[j];
    const bool sens = sensMatRailCustom(p_bloc, j);
    const size_t debut = p_rls.listePRL.size();
    for (int32_t i = 0;; ++i) {
      std::vector<t_CST_PRL*> trouvees;
      p_racine.RecherchePRLByIdent(nom + "_" + std::to_string(i), /*p_recurse=*/true, /*p_depuisTop=*/true,
                                   trouvees);
      if (trouvees.empty()) break;
      if (sens || i == 0)
        p_rls.listePRL.push_back(trouvees.front());
      else
        p_rls.listePRL.insert(p_rls.listePRL.begin() + std::ptrdiff_t(debut), trouvees.front());
    }
  }
}

void fenetrePoutresRailCustom(const t_pRailCustom& p_bloc, float p_lmax, t_CST_RLS& p_rls) {
  std::vector<t_CST_PRL*> gardees;
  float d = 0;
  for (t_CST_PRL* poutre : p_rls.listePRL) {
    const float l = poutre->longueurNaturelle;
    if (dansFenetreRailCustom(p_bloc, p_lmax, d, d + l)) gardees.push_back(poutre);
    d += l;
  }
  p_rls.listePRL = gardees;
}

// The generatrix idSection − 1 of every mast (its neutral fibre below 0), moved along
// the chord and the normal by the offsets; each joint is taken once.
void ajouterPointsRailCustom(t_RailCustom& p_rail, const t_pRailCustom& p_bloc, t_CST_RLS& p_rls) {
  if (p_rail.f_scene == nullptr) return;
  const int32_t g = p_bloc.idSection - 1;
  for (int32_t j = 0; j < p_bloc.listeNomsTubes.Count(); ++j) {
    const std::string& nom = p_bloc.listeNomsTubes[j];
    auto* mat = dynamic_cast<t_Mat*>(p_rail.f_scene->trouve_element(nom, false));
    if (mat == nullptr || !mat->f_FSI_listePolysGeneratrices3DPourQel || !mat->f_FSI_poly3dFaceAvantPourQel ||
        !mat->f_FSI_poly3dFaceArrierePourQel || !mat->f_FSI_poly3dRefLinePourQel)
      continue;
    const t_liste_polygone_3d& generatrices = *mat->f_FSI_listePolysGeneratrices3DPourQel;
    if (g >= generatrices.Count() || generatrices.Count() == 0) continue;
    const t_polygone_3d* poly = generatrices.get_element(g < 0 ? generatrices.Count() - 1 : g);
    if (poly == nullptr) continue;
    const t_polygone_3d& avant = *mat->f_FSI_poly3dFaceAvantPourQel;
    const t_polygone_3d& arriere = *mat->f_FSI_poly3dFaceArrierePourQel;
    const t_polygone_3d& reference = *mat->f_FSI_poly3dRefLinePourQel;
    const int32_t n = poly->Count();
    const bool sens = sensMatRailCustom(p_bloc, j);
    for (int32_t r = 0; r < n; ++r) {
      const int32_t k = sens ? r : n - 1 - r;
      if (k >= avant.Count() || k >= arriere.Count() || k >= reference.Count()) continue;
      if (p_rls.listePtsRLS.Count() > 0 && r == 0) continue;
      const t_vect3 c = unitaireRigCST(moinsRigCST(avant.get_element(k), arriere.get_element(k)));
      const t_vect3 t = unitaireRigCST(reference.TrouveTgteAtIndice(k, kSeuilTangenteRailCustom));
      const t_vect3 nrm = unitaireRigCST(vectorielRigCST(c, t));
      p_rls.listePtsRLS.ajouter(plusRigCST(poly->get_element(k), plusRigCST(foisRigCST(p_rls.z, nrm), foisRigCST(p_rls.y, c))));
      p_rls.listePtsRLSMatSource.Add(nom);
    }
  }
}

void fenetrePointsRailCustom(const t_pRailCustom& p_bloc, float p_lmax, t_CST_RLS& p_rls) {
  t_polygone_3d gardes;
  TStringList sources;
  float d = 0;
  for (int32_t i = 0; i < p_rls.listePtsRLS.Count(); ++i) {
    if (i > 0) d += distance_3d(p_rls.listePtsRLS.get_element(i - 1), p_rls.listePtsRLS.get_element(i));
    if (!dansFenetreRailCustom(p_bloc, p_lmax, d, d)) continue;
    gardes.ajouter(p_rls.listePtsRLS.get_element(i));
    sources.Add(i < p_rls.listePtsRLSMatSource.Count() ? p_rls.listePtsRLSMatSource[i] : std::string());
  }
  p_rls.listePtsRLS.vider();
  for (const t_vect3& p : gardes.Items()) p_rls.listePtsRLS.ajouter(p);
  p_rls.listePtsRLSMatSource = sources;
}

}  // namespace

bool t_RailCustom::ExporterCST(const t_ArgsExportCST& p_args) {
  // The masts it runs along are exported first, as elements it depends on.
  if (!AdmettreExportCSTRig(*this, p_args)) return false;
  // Without a model there is nothing to add to.
  if (p_args.p_SuiviModel == nullptr || p_args.p_CurrentListeObj == nullptr || !p_args.p_SuiviModel->f_listeObjRoot) return false;
  // The Nastran model has no custom track.
  if (p_args.p_SuiviModel->f_modelType == MT_NASTRAN) return true;
  const t_pRailCustom& bloc = *f_pRailCustom;
  auto rls = std::make_unique<t_CST_RLS>();
  rls->source = GetIdentificateur();
  rls->nomCST = GetIdentificateur();
  rls->nSection = bloc.idSection;
  rls->y = bloc.f_SectionOffsetY;
  rls->z = bloc.f_SectionOffsetZ;
  auto* track = static_cast<t_CST_RLS*>(p_args.p_CurrentListeObj->AjouterCST(std::move(rls)));
  t_CST_listeObject& racine = *p_args.p_SuiviModel->f_listeObjRoot;
  // The FE model's track runs on the physical beam of the first tube named.
  if (p_args.p_SuiviModel->f_modelType == MT_EF) {
    // An empty name would take the first physical beam of any element.
    if (bloc.listeNomsTubes.Count() > 0 && !bloc.listeNomsTubes[0].empty())
      track->PhysicalBeam = racine.RecherchePhysicalBeamByIdent(bloc.listeNomsTubes[0], /*p_recurse=*/true,
                                                                /*p_depuisTop=*/true);
    return true;
  }
  const float lmax = longueurMaxRailCustom(bloc);
  ajouterPoutresRailCustom(bloc, racine, *track);
  fenetrePoutresRailCustom(bloc, lmax, *track);
  ajouterPointsRailCustom(*this, bloc, *track);
  fenetrePointsRailCustom(bloc, lmax, *track);
  return true;
}
