// The structural export of the rail and of the car: the rail's line as a chain of points
// and beams hung on its start points, its track and the slide of the travellers that
// other elements use; the car's slide of named points on a track found by name.

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "config/hote_logiciel.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/glissement.h"
#include "rig/outils_cst_rig.h"
#include "rig/rail.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_repere_mat.h"
#include "structural_model/suivi_model.h"

namespace {

using namespace vecteurs_cst_rig;

// A traveller closer to the start than this is exported at this developed distance.
constexpr float kDistanceMinTravelerRail = 0.001f;
// A rotation coefficient of at most this magnitude leaves the travellers free to turn.
constexpr float kCoefRotationNulRail = 1e-6f;
// The beam section of a rail: narrow, light, and stiff only enough to carry the chain.
constexpr float kDemiLargeurMinSectionRail = 0.0001f;
constexpr double kRaideurSectionRail = 10000;
// Automatic rotation penalty: boat length in feet × this / 30.
constexpr double kPenalisationRotationRail = 10000000000.0;
// A chord closer than this to the z axis takes its up vectors from y.
constexpr float kAngleAxeZRail = 0.001f;
constexpr int32_t kBlocageRotationTraveler = 3;

const char* const kMessageRefPtRail = "Please contact support [Track-RefPt-Check]";

// The traveller names of the first definition: its own anchorage names.
struct t_TravelerRailCST {
  std::string nom;
  t_vect3 position{0, 0, 0};  // model frame
  bool utilise = false;
  t_CST_PTS* point = nullptr;
};

// Up vector of every point of the line: about z, or about y when the chord runs along z.
std::vector<t_vect3> vecteursHautRail(const t_polygone_3d& p_L) {
  t_vect3 O{0, 0, 1};
  const t_vect3 corde = moinsRigCST(p_L.get_element(p_L.Count() - 1), p_L.get_element(0));
  float a = angle_vecteurs_3d(O, corde);
  if (a > std::numbers::pi_v<float> / 2) a -= std::numbers::pi_v<float>;
  if (std::fabs(a) < kAngleAxeZRail) O = {0, 1, 0};
  std::vector<t_vect3> U;
  for (int32_t i = 0; i < p_L.Count(); ++i) {
    const t_vect3 e1 = i == 0 ? unitaireRigCST(moinsRigCST(p_L.get_element(1), p_L.get_element(0)))
                              : unitaireRigCST(moinsRigCST(p_L.get_element(i), p_L.get_element(i - 1)));
    const t_vect3 e3 = unitaireRigCST(vectorielRigCST(e1, O));
    U.push_back(unitaireRigCST(vectorielRigCST(e3, e1)));
  }
  return U;
}

// Whether some element of the scene refers to (p_ident, p_nom), case ignored.
bool travelerUtiliseRail(const TStringList& p_refs, const TStringList& p_refsInternes,
                         const std::string& p_ident, const std::string& p_nom) {
  const int32_t n = std::min(p_refs.Count(), p_refsInternes.Count());
  for (int32_t i = 0; i < n; ++i)
    if (SameText(p_refs[i], p_ident) && SameText(p_refsInternes[i], p_nom)) return true;
  return false;
}

template <class T>
T* ajouterObjetRail(t_CST_listeObject& p_liste, std::unique_ptr<T> p_objet) {
  return static_cast<T*>(p_liste.AjouterCST(std::move(p_objet)));
}

// Working data of one export of a rail; the objects belong to the model.
struct t_ExportCSTRail {
  t_Rail* rail = nullptr;
  t_SuiviModelFile* model = nullptr;
  t_CST_listeObject* K = nullptr;
  t_modelType t = MT_SINVEL;
  std::string ident;
  int32_t s = -1;
  t_polygone_3d L;  // model frame
  std::vector<t_TravelerRailCST> travelers;
  TStringList nomsLigne;
  t_CST_PTS* Rr = nullptr;
  t_element3D* Pr = nullptr;
  t_CST_PT* Pf = nullptr;
  bool F = false;
  ElementRefs C;  // line point i at 2i, its rotation point at 2i + 1
  t_CST_SCM* section = nullptr;
  std::vector<t_CST_PRL*> poutres;
  t_CST_PhysicalBeam* poutrePhysique = nullptr;
  t_CST_RLS* track = nullptr;

  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST(ident, p_suffixe, t); }
};

// In the Qel model, whether the start is a fixed structural point.
void evaluerDepartFixeRail(t_ExportCSTRail& p_e) {
  p_e.F = false;
  if (p_e.t != MT_QEL) return;
  const auto* pts = dynamic_cast<const t_CST_PTS*>(p_e.Pr);
  if (pts == nullptr) {
    HoteLogiciel().Informer(kMessageRefPtRail);
    return;
  }
  p_e.F = pts->Liberte == 0 && (p_e.Rr == nullptr || p_e.Rr->Liberte == 0);
}

std::unique_ptr<t_CST_PTD> pointDependantRail(const t_ExportCSTRail& p_e, const std::string& p_nom,
                                              t_element3D* p_lien, const t_vect3& p_position) {
  auto ptd = NouveauPTDRig(p_e.ident, p_nom, p_e.s, p_lien, p_e.Rr);
  ptd->SetPos(moinsRigCST(p_position, GetPositionAbsoluePtCST(p_lien)), true);
  ptd->CheckLiensPTDRecurse(p_e.t);
  return ptd;
}

std::unique_ptr<t_CST_PTS> pointStructurelRail(const t_ExportCSTRail& p_e, const std::string& p_nom,
                                               t_NaturePTS p_nature, int32_t p_liberte,
                                               const t_vect3& p_pos) {
  return NouveauPTSRig(p_e.ident, p_nom, p_e.s, p_nature, p_liberte, p_pos);
}

// The end point, outside the Qel model.
void ajouterFinRail(t_ExportCSTRail& p_e, const t_vect3& p_E) {
  if (p_e.t == MT_QEL) return;
  ajouterObjetRail(*p_e.K, pointDependantRail(p_e, p_e.nom("TrackEnd"), p_e.Pr, p_E));
}

// A structural point per point of the line, fixed or depending on the start.
void ajouterPointsLigneRail(t_ExportCSTRail& p_e) {
  for (int32_t i = 0; i < p_e.L.Count(); ++i) {
    const std::string nom = p_e.nom(p_e.nomsLigne[i]);
    t_element3D* point = nullptr;
    if (p_e.F) {
      point = ajouterObjetRail(*p_e.K, pointStructurelRail(p_e, nom, NPTS_Pos, 0, p_e.L.get_element(i)));
    } else {
      t_element3D* lien = p_e.t == MT_QEL ? static_cast<t_element3D*>(p_e.Pf) : p_e.Pr;
      point = ajouterObjetRail(*p_e.K, pointDependantRail(p_e, nom, lien, p_e.L.get_element(i)));
    }
    p_e.C.push_back(point);
    p_e.C.push_back(p_e.Rr);
  }
}

// The travellers another element of the scene refers to.
void ajouterTravelersRail(t_ExportCSTRail& p_e, float p_coefRotation, float p_boatLengthFeet) {
  t_element3D* scene = p_e.rail->f_scene;
  if (scene == nullptr) return;
  TStringList refs, refsInternes;
  scene->GetRefElementDependants(refs, /*p_recurse=*/true, /*p_onlyIfVisible=*/true, nullptr);
  scene->GetRefInterneElementDependants(refsInternes, /*p_recurse=*/true, /*p_onlyIfVisible=*/true);
  const bool rotationLibre = std::fabs(p_coefRotation) <= kCoefRotationNulRail;
  for (t_TravelerRailCST& tr : p_e.travelers) {
    tr.utilise = travelerUtiliseRail(refs, refsInternes, p_e.ident, tr.nom);
    if (!tr.utilise) continue;
    t_CST_PTS* Q = p_e.Rr;
    if (p_e.t == MT_EF || rotationLibre)
      Q = ajouterObjetRail(*p_e.K, pointStructurelRail(p_e, p_e.nom(tr.nom + "_rot"), NPTS_Rot, 1, {0, 0, 0}));
    auto P = pointStructurelRail(p_e, p_e.nom(tr.nom), NPTS_Pos, 1, tr.position);
    P->lienPAssoc = Q;
    tr.point = ajouterObjetRail(*p_e.K, std::move(P));
    if (p_e.t == MT_EF && !rotationLibre) {
      const float K = p_coefRotation > 0
                          ? p_coefRotation
                          : float(double(p_boatLengthFeet) * kPenalisationRotationRail / 30);
      ajouterObjetRail(*p_e.K, NouveauLSQRig(p_e.ident, p_e.nom(tr.nom + "_rot"), p_e.Pf, tr.point,
                                             kBlocageRotationTraveler, K, {0, 0, 0}));
    }
  }
}

// The rail's beam section, never narrower than the minimum.
void ajouterSectionRail(t_ExportCSTRail& p_e, float p_diago) {
  const float h = p_diago < kDemiLargeurMinSectionRail ? kDemiLargeurMinSectionRail : p_diago;
  auto s = std::make_unique<t_CST_SCM>();
  s->source = p_e.ident;
  s->nomCST = p_e.ident;
  s->EIy = kRaideurSectionRail;
  s->EIz = kRaideurSectionRail;
  s->GJ = kRaideurSectionRail;
  s->Ml = 0;
  s->NbFaces = 2;
  s->listeCoordsPtsSection.ajouter({-h, 0});
  s->listeCoordsPtsSection.ajouter({h, 0});
  s->alreadyInitialised = true;
  p_e.section = ajouterObjetRail(*p_e.K, std::move(s));
}

// The beams along the line.
void ajouterPoutresRail(t_ExportCSTRail& p_e) {
  const std::vector<t_vect3> U = vecteursHautRail(p_e.L);
  if (p_e.t == MT_EF) {
    auto pb = std::make_unique<t_CST_PhysicalBeam>();
    pb->source = p_e.ident;
    pb->nomCST = p_e.ident;
    p_e.poutrePhysique = ajouterObjetRail(*p_e.K, std::move(pb));
  }
  for (int32_t i = 0; i + 1 < p_e.L.Count(); ++i) {
    const t_vect3 d = moinsRigCST(p_e.L.get_element(i + 1), p_e.L.get_element(i));
    const float lambda = norme_3d(d);
    t_vect4 q = QuaternionSegmentCST(unitaireRigCST(d), U[size_t(i)]);
    const size_t i2 = size_t(2 * i);
    if (p_e.t == MT_EF) {
      t_vect4 qNoeud;
      if (GetQuaternionPtCST(p_e.C[i2], qNoeud)) q = QuaternionRelatifNoeudCST(q, qNoeud);
      t_CST_PhysicalBeam& pb = *p_e.poutrePhysique;
      if (i == 0) pb.listeNodes.push_back(p_e.C[0]);
      pb.listeNodes.push_back(p_e.C[i2 + 2]);
      pb.listeSections.push_back(p_e.section);
      pb.listeQuaternions.ajouter(q);
      pb.listeLongueursNaturelles.Ajouter(lambda);
      continue;
    }
    auto prl = std::make_unique<t_CST_PRL>();
    prl->source = p_e.ident;
    prl->nomCST = p_e.ident + "_" + std::to_string(i);
    prl->exporter = p_e.t != MT_QEL;
    prl->quaternion = q;
    prl->lienP1 = p_e.C[i2];
    prl->lienPR1 = p_e.C[i2 + 1];
    prl->lienP2 = p_e.C[i2 + 2];
    prl->lienPR2 = p_e.C[i2 + 3];
    prl->lienSec1 = p_e.section;
    prl->lienSec2 = p_e.section;
    prl->longueurNaturelle = lambda;
    p_e.poutres.push_back(ajouterObjetRail(*p_e.K, std::move(prl)));
  }
}

// The track over the beams, and the slide of the travellers in use.
void ajouterTrackEtSlideRail(t_ExportCSTRail& p_e, float p_coefPosition) {
  p_e.K->AjouterCST(std::make_unique<t_CST_NUL>());
  if (p_e.t != MT_NASTRAN) {
    auto rls = std::make_unique<t_CST_RLS>();
    rls->source = p_e.ident;
    rls->nomCST = p_e.ident;
    rls->nSection = -1;
    rls->iSailSystem = p_e.s;
    if (p_e.t == MT_EF)
      rls->PhysicalBeam = p_e.poutrePhysique;
    else
      rls->listePRL = p_e.poutres;
    p_e.track = ajouterObjetRail(*p_e.K, std::move(rls));
  }
  const bool unUtilise = std::any_of(p_e.travelers.begin(), p_e.travelers.end(),
                                     [](const t_TravelerRailCST& tr) { return tr.utilise; });
  if (!unUtilise) return;
  auto gld = std::make_unique<t_CST_GLD>();
  gld->source = p_e.ident;
  gld->nomCST = p_e.ident;
  gld->kgli = p_coefPosition;
  gld->alreadyInitialised = true;
  gld->RailRef = p_e.track;
  for (const t_TravelerRailCST& tr : p_e.travelers)
    if (tr.utilise) gld->listePtsGlissants.push_back(tr.point);
  ajouterObjetRail(*p_e.K, std::move(gld));
}

}  // namespace

// ---- Start points

void CreerPointsCSTRail(t_Rail& p_rail, t_SuiviModelFile& p_SuiviModel, t_CST_listeObject& p_liste,
                        int32_t p_iSailSystem, const std::string& p_suffixe, const t_vect3& p_position,
                        t_CST_PTS*& pv_ptRotation, t_CST_PTS*& pv_ptPosition) {
  const std::string ident = p_rail.GetIdentificateur();
  const t_modelType t = p_SuiviModel.f_modelType;
  auto nouveau = [&](const std::string& p_nom, t_NaturePTS p_nature, const t_vect3& p_pos) {
    return ajouterObjetRail(p_liste, NouveauPTSRig(ident, ConstruireNomCST(ident, p_nom, t), p_iSailSystem,
                                                   p_nature, 0, p_pos));
  };
  pv_ptPosition = nouveau(p_suffixe, NPTS_Pos, p_position);
  pv_ptRotation = nouveau("quat", NPTS_Rot, {0, 0, 0});
  pv_ptPosition->lienPAssoc = pv_ptRotation;
}

void PointsCSTRail(t_Rail& p_rail, t_SuiviModelFile& p_SuiviModel, t_CST_listeObject& p_liste,
                   int32_t p_iSailSystem, const std::string& p_suffixe, const t_vect3& p_position,
                   t_CST_PTS*& pv_ptRotation, t_element3D*& pv_ptReference, t_CST_PT*& pv_ptTrouve) {
  RechercherPointsCSTRepereMat(&p_rail, &p_SuiviModel, &p_liste, pv_ptRotation, pv_ptReference,
                               pv_ptTrouve);
  if (pv_ptTrouve != nullptr) return;
  t_CST_PTS* position = nullptr;
  CreerPointsCSTRail(p_rail, p_SuiviModel, p_liste, p_iSailSystem, p_suffixe, p_position,
                     pv_ptRotation, position);
  pv_ptReference = position;
  pv_ptTrouve = position;
}

// ---- The rail

bool t_Rail::ExporterCST(const t_ArgsExportCST& p_args) {
  const t_pRail& bloc = *f_pRail;
  // Exported once, and only when the base element lets it.
  // Without a model nothing can be named or added.
  if (!DemarrerExportCSTRig(*this, p_args, &bloc.f_Qel_System)) return false;
  // Without an induced anchorage the rail exports nothing more.
  if (bloc.listeParamsAncragesInduits->Count() == 0) return true;
  const t_param_ancrage_induit* D = bloc.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  if (D == nullptr) return true;

  t_ExportCSTRail e;
  e.rail = this;
  e.model = p_args.p_SuiviModel;
  e.K = p_args.p_CurrentListeObj;
  e.t = p_args.p_SuiviModel->f_modelType;
  e.ident = GetIdentificateur();
  // The placement into the model, global or through the rail's frame.
  const t_mat44 placement = PlacementElementCST(*this, *p_args.p_SuiviModel, p_args.p_repere);
  auto versModele = [&placement](const t_vect3& p) {
    t_vect3 r;
    TransformerPoint44(placement, p, r);
    return r;
  };
  TStringList prefixes;
  FillPrefixesVoilesCST(prefixes, p_args.p_SuiviModel->f_DoubleSkinMainForQel);
  e.s = prefixes.IndexOf(bloc.f_Qel_System);
  // The ends and the line points of the first definition, in the model frame.
  const t_vect3 A = versModele(D->PtRail1);
  const t_vect3 E = versModele(D->PtRail2);
  const t_polygone_3d L0 = CalculerPolyligneAncrageInduit(*D);
  const bool ligne = D->modeAncrageInduit != 0 && D->nb >= 2;
  if (ligne) {
    const t_polygone_3d points = ReechantillonnerPolyligneRail(L0, D->nb);
    for (int32_t i = 0; i < points.Count(); ++i) e.L.ajouter(versModele(points.get_element(i)));
  }
  // The first definition's anchorage names: its line points, then its named travellers.
  TStringList noms;
  FillNomsAncragesInduitsDependantNomElem(e.ident, noms);
  const int32_t m = std::min(D->f_listeTravelerPosition.Count(), D->f_listeTravelerNames.Count());
  for (int32_t i = 0; ligne && i < e.L.Count() && i < noms.Count(); ++i) e.nomsLigne.Add(noms[i]);
  for (int32_t k = 0; ligne && k < m && D->nb + k < noms.Count(); ++k) {
    t_TravelerRailCST tr;
    tr.nom = noms[D->nb + k];
    const float d = std::max(D->f_listeTravelerPosition.GET_valeur(k), kDistanceMinTravelerRail);
    tr.position = versModele(L0.PointaDev(d, /*p_limitMin=*/false, /*p_limitMax=*/true));
    e.travelers.push_back(tr);
  }
  PointsCSTRail(*this, *p_args.p_SuiviModel, *e.K, e.s, "TrackStart", A, e.Rr, e.Pr, e.Pf);
  evaluerDepartFixeRail(e);
  // A line of a single point carries no chain, beam or track.
  if (!ligne || e.nomsLigne.Count() < e.L.Count()) return true;
  ajouterFinRail(e, E);
  ajouterPointsLigneRail(e);
  ajouterTravelersRail(e, bloc.f_RotationLinkingCoeff, p_args.p_SuiviModel->f_BoatLengthFeet);
  ajouterSectionRail(e, bloc.diago);
  ajouterPoutresRail(e);
  ajouterTrackEtSlideRail(e, bloc.f_PositionLinkingCoeff);
  // The working lists only refer to the model's objects.
  e.C.clear();
  e.poutres.clear();
  return true;
}

// ---- The car

bool t_Glissement::ExporterCST(const t_ArgsExportCST& p_args) {
  const t_pGlissement& bloc = *f_pGlissement;
  if (!AdmettreExportCSTRig(*this, p_args)) return false;
  // Without a model the points cannot be named.
  if (p_args.p_SuiviModel == nullptr) return false;
  // Nothing to link without the track it slides on.
  if (p_args.p_CurrentListeObj == nullptr || bloc.f_RefTrack.empty()) return true;
  t_element3D* track = p_args.p_CurrentListeObj->RechercheRLSorBLSEGByIdent(bloc.f_RefTrack, /*p_recurse=*/true,
                                                                     /*p_depuisTop=*/true);
  if (track == nullptr) return true;
  auto gld = std::make_unique<t_CST_GLD>();
  gld->source = GetIdentificateur();
  gld->nomCST = GetIdentificateur();
  gld->kgli = bloc.f_LinkingCoeff;
  gld->alreadyInitialised = true;
  t_CST_GLD* slide = ajouterObjetRail(*p_args.p_CurrentListeObj, std::move(gld));
  const int32_t n = std::min(bloc.f_listeRefPt.Count(), bloc.f_listeRefInternePt.Count());
  for (int32_t i = 0; i < n; ++i) {
    const std::string nom = ConstruireNomCST(bloc.f_listeRefPt[i], bloc.f_listeRefInternePt[i],
                                             p_args.p_SuiviModel->f_modelType);
    if (t_CST_PT* point = p_args.p_CurrentListeObj->RecherchePTDPTSByIdent(nom, /*p_recurse=*/true,
                                                                   /*p_depuisTop=*/true,
                                                                   /*p_RechercheAussiAvecPrefixeQel=*/true))
      slide->listePtsGlissants.push_back(point);
  }
  slide->RailRef = track;
  return true;
}
