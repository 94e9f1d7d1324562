// The contact line element in the structural model: the contact line object with its
// polyline (a sail batten's points, a track, or a cable's points) and, for a straight
// two-point cable, the contact segment it stands for.

#include <memory>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "platform/string_list.h"
#include "rig/ligne_contact.h"
#include "rig/outils_cst_rig.h"
#include "scene/elt3d_complexe.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/suivi_model.h"

namespace {

// The points of a list object, in order; the references handed out let the points change.
void ajouterPointsListeContact(t_element3D* p_liste, ElementRefs& pv_points) {
  auto* liste = dynamic_cast<t_elt3d_complexe*>(p_liste);

  if (liste == nullptr) return;
  for (int32_t i = 0; i < liste->NbEnfants(); ++i) pv_points.push_back(liste->Enfant(i));
}

// The line object of that name when exactly one has it; an empty name names none.
t_CST_RLS* rechercherRLSUniqueContact(t_CST_listeObject& p_liste, const std::string& p_nom) {
  if (p_nom.empty()) return nullptr;
  std::vector<t_CST_RLS*> trouves;
  p_liste.RechercheRLSByIdent(p_nom, /*p_recurse=*/true, /*p_depuisTop=*/true, trouves);
  return trouves.size() == 1 ? trouves.front() : nullptr;
}

t_CST_SFT* rechercherCableContact(t_CST_listeObject& p_liste, const std::string& p_nom) {
  if (p_nom.empty()) return nullptr;
  return p_liste.RechercheSFTByIdent(p_nom, /*p_recurse=*/true, /*p_depuisTop=*/true);
}

// The batten number; a text that is no decimal integer selects no batten, as "-1" does.
int32_t numeroLatteContact(const std::string& p_texte) {
  int32_t n = -1;
  if (!TryStrToInt(p_texte, n)) return -1;
  return n;
}

}  // namespace

bool t_ElemQelContactLineToPolyline::ExporterCST(const t_ArgsExportCST& p_args) {
  const std::string ident = GetIdentificateur();
  // Without a model there is nowhere to put the objects.
  if (!DemarrerExportCSTRig(*this, p_args)) return false;
  const t_pElemQelContactLineToPolyline& bloc = *f_pElemQelContactLineToPolyline;
  t_CST_listeObject& liste = *p_args.p_CurrentListeObj;

  t_CST_SFT* C = rechercherCableContact(liste, bloc.f_RefRig2PtsCable);
  t_CST_RLS* T = rechercherRLSUniqueContact(liste, bloc.f_RefRigTrackOrCableInContact);
  t_CST_SFT* K = T == nullptr ? rechercherCableContact(liste, bloc.f_RefRigTrackOrCableInContact) : nullptr;

  auto L = std::make_unique<t_CST_QelContactLineToPolyline>();
  L->source = ident;
  L->nomCST = ident;
  L->idContactLine = bloc.f_ContactLineID;

  const int32_t n = numeroLatteContact(bloc.f_Polyline_ElemID);
  const int32_t s = p_args.p_SuiviModel->f_VizadInfos.GetIndiceVoileFromStringIdent(bloc.f_Polyline_ParentID);
  if (s < 0) {
    L->SailRef.clear();
    if (T != nullptr) {
      if (T->listePTDPTSRLS == nullptr || T->listePTDPTSRLS->NbEnfants() == 0)
        L->RLSPolyline = T;
      else
        ajouterPointsListeContact(T->listePTDPTSRLS.get(), L->listePTSPTDPolyline);
    } else if (K != nullptr) {
      L->listePTSPTDPolyline.push_back(K->lienP1);
      for (t_element3D* p : K->PtsIntermediaires) L->listePTSPTDPolyline.push_back(p);
      L->listePTSPTDPolyline.push_back(K->lienP2);
    }
  } else {
    const auto* lattes = size_t(s) < p_args.p_SuiviModel->f_listePTSPTD_Battens_ParVoile.size()
                             ? &p_args.p_SuiviModel->f_listePTSPTD_Battens_ParVoile[size_t(s)]
                             : nullptr;
    if (lattes != nullptr && n >= 0 && size_t(n) < lattes->size()) {
      L->SailRef = bloc.f_Polyline_ParentID;
      ajouterPointsListeContact((*lattes)[size_t(n)].get(), L->listePTSPTDPolyline);
    }
  }

  if (C != nullptr && C->PtsIntermediaires.empty()) {
    auto segment = std::make_unique<t_CST_QelContactSegment>();
    segment->source = ident;
    segment->nomCST = ident;
    segment->listePTSPTDSegment = {C->lienP1, C->lienP2};
    segment->CSRadius = bloc.f_CSRadius;
    segment->CSBulkModulus = bloc.f_CSBulkModulus;
    L->idContactLine = -1;
    L->ContactSegment = static_cast<t_CST_QelContactSegment*>(liste.AjouterCST(std::move(segment)));
  }
  liste.AjouterCST(std::move(L));
  return true;
}
