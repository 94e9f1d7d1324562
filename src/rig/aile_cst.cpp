// The wing in the structural model: the reference pair that carries it, the optional
// tube link about its axis, a membrane grid of chords per part with its panel and wing
// record, and one point per induced anchorage. Also the wing's solved-rig anchorages.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rig/aile.h"
#include "rig/aile_anneaux.h"
#include "rig/aile_params.h"
#include "rig/outils_cst_rig.h"
#include "rig/repere_mat.h"
#include "rig/vecteurs_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

using vecteurs_cst_rig::moinsRigCST;

constexpr float kDeltaAnneauxWingCST = 0.001f;     // the same rings as the skin
constexpr int32_t kIntervallesCordeWing = 20;      // 21 aero points per chord
constexpr float kDiviseurIsolementWing = 25;       // fraction of the first chord
constexpr float kDistanceInitialeIsolementWing = 1e10f;
constexpr float kPenalisationTubeWingParPied = 1000000.0f / 30;

// The aero point code by the ring's place among the part's rings and the chord index.
int32_t codeAeroWing(int32_t p_anneau, int32_t p_nbAnneaux, int32_t p_i) {
  const bool debut = p_i == 0, fin = p_i == kIntervallesCordeWing;
  if (p_anneau == 0) return debut ? -5 : fin ? -4 : 3;
  if (p_anneau == p_nbAnneaux - 1) return debut ? -2 : fin ? -3 : 1;
  return debut ? 2 : fin ? 0 : -1;
}

// Working data of one wing export; the objects belong to the model's current list.
struct ExportCSTWing {
  t_Wing& aile;
  t_SuiviModelFile& model;
  t_CST_listeObject& liste;
  t_modelType type;
  std::string ident;
  t_mat44 placement{};  // element frame to model frame
  t_element3D* porteur = nullptr;
  t_CST_PTS* porteurRot = nullptr;

  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST(ident, p_suffixe, type); }

  template <class T>
  T* ajouter(std::unique_ptr<T> p_objet) {
    return static_cast<T*>(liste.AjouterCST(std::move(p_objet)));
  }

  t_vect3 placer(const t_vect3& p_point) const {
    t_vect3 r;
    TransformerPoint44(placement, p_point, r);
    return r;
  }

  // A point of the wing's mesh frame in the model frame.
  t_vect3 placerLocal(const t_vect3& p_point) const { return placer(aile.VersRepereLocalWing(p_point)); }

  // A dependent point on the carrying pair at the model position p_position.
  t_CST_PTD* pointPorte(const std::string& p_suffixe, const t_vect3& p_position) {
    auto ptd = NouveauPTDRig(ident, nom(p_suffixe), -1, porteur, porteurRot);
    ptd->SetPos(moinsRigCST(p_position, GetPositionAbsoluePtCST(porteur)), true);
    ptd->CheckLiensPTDRecurse(type);
    return ajouter(std::move(ptd));
  }
};

// The rotation point named after the wing carries no CST name of its own.
t_CST_PTS* ajouterPointRotationWing(ExportCSTWing& e, const std::string& p_suffixe, int32_t p_liberte) {
  auto rot = std::make_unique<t_CST_PTS>();
  rot->source = e.nom(p_suffixe);
  rot->Nature = NPTS_Rot;
  rot->Liberte = p_liberte;
  rot->Pos = {0, 0, 0};
  return e.ajouter(std::move(rot));
}

// The model name of the point the wing hangs on: its own reference, else its mast
// frame's reference (or the frame's moving point when the frame turns); "" for none.
std::string nomReferenceWing(ExportCSTWing& e) {
  const t_pWing& bloc = e.aile.pWing();
  if (!bloc.f_RefPt1.empty()) return ConstruireNomCST(bloc.f_RefPt1, bloc.f_RefInternePt1, e.type);
  const t_repere_mat* repere = TrouverRepereMat(&e.aile);
  if (repere == nullptr) return "";
  const t_pRepere_Mat& r = repere->pRepere_Mat();
  if (r.f_StructureRotationMode < 1) return ConstruireNomCST(r.f_RefPt1, r.f_RefInternePt1, e.type);
  return ConstruireNomCST(repere->GetIdentificateur(), "MovePt", e.type);
}

void trouverReferenceWing(ExportCSTWing& e, t_CST_PT*& pv_ref, t_CST_PTS*& pv_rot) {
  pv_ref = nullptr;
  pv_rot = nullptr;
  const std::string nom = nomReferenceWing(e);
  if (!nom.empty() && e.model.f_listeObjRoot)
    pv_ref = e.model.f_listeObjRoot->RecherchePTDPTSByIdent(nom, true, true, true);
  if (pv_ref != nullptr) {
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(pv_ref))
      pv_rot = ptd->lienPr;
    else if (auto* pts = dynamic_cast<t_CST_PTS*>(pv_ref))
      pv_rot = pts->lienPAssoc;
    if (pv_rot == nullptr) pv_rot = ajouterPointRotationWing(e, "WingAnchorageRefRot", 0);
    return;
  }
  t_CST_PTS* ref = e.ajouter(NouveauPTSRig(e.ident, e.nom("WingAnchorageRef"), -1, NPTS_Pos, 0, {0, 0, 0}));
  pv_rot = ajouterPointRotationWing(e, "WingAnchorageRefRot", 0);
  ref->lienPAssoc = pv_rot;
  pv_ref = ref;
}

// The tube pair on the reference, its link and, in mode 2, the blocking of its turn.
void ajouterTubeWing(ExportCSTWing& e, t_CST_PT* p_ref, t_CST_PTS* p_refRot, const t_vect3& p_axeDebut,
                     const t_vect3& p_axeFin) {
  t_CST_PTS* tube =
      e.ajouter(NouveauPTSRig(e.ident, e.nom("TubeAnchorage"), -1, NPTS_Pos, 1, GetPositionAbsoluePtCST(p_ref)));
  t_CST_PTS* tubeRot = ajouterPointRotationWing(e, "TubeAnchorageRot", 1);
  tube->lienPAssoc = tubeRot;

  e.ajouter(NouveauLSNRig(e.ident, e.nom("LiaisonTube"), p_ref, tube, GetMaxLSNStiffnessSuiviModel(e.model)));

  if (e.aile.pWing().f_StructureRotationMode == 2) {
    t_vect3 axe = moinsRigCST(p_axeFin, p_axeDebut);
    normer_3d(axe);
    e.ajouter(NouveauLSQRig(e.ident, e.nom("BlocageRotationTube"), p_refRot, tubeRot, 1,
                            e.model.f_BoatLengthFeet * kPenalisationTubeWingParPied, axe));
  }
  e.porteur = tube;
  e.porteurRot = tubeRot;
}

// One part's chords: aero points ring by ring, triangles between consecutive rings,
// then its panel and wing record.
t_SuiviModelWing* ajouterGrillePartieWing(ExportCSTWing& e, int32_t p_part, const t_polygone_3d& J,
                                          const t_polygone_3d& K, t_CST_TIS* p_tissu) {
  const int32_t R = J.Count();
  const int32_t n = kIntervallesCordeWing + 1;
  std::vector<t_CST_PTD*> points;
  points.reserve(size_t(R) * size_t(n));
  for (int32_t k = 0; k < R; ++k) {
    const t_vect3 a = J.get_element(k);
    const t_vect3 c = moinsRigCST(K.get_element(k), a);
    for (int32_t i = 0; i < n; ++i) {
      const float f = float(i) / kIntervallesCordeWing;
      const t_vect3 position{a[0] + c[0] * f, a[1] + c[1] * f, a[2] + c[2] * f};
      const int32_t code = codeAeroWing(k, R, i);
      t_CST_PTD* ptd = e.pointPorte(
          "AeroPt_" + std::to_string(k + 1) + "_" + std::to_string(i + 1) + "_type" + std::to_string(code), position);
      ptd->typePointSP = code;
      ptd->typePointSPAero = code;
      points.push_back(ptd);
    }
  }

  auto triangle = [&](t_CST_PTD* P1, t_CST_PTD* P2, t_CST_PTD* P3) {
    auto t = std::make_unique<t_CST_T3L>();
    t->source = e.ident;
    t->indiceRenfortParent = -1;
    t->lienP1 = P1;
    t->lienP2 = P2;
    t->lienP3 = P3;
    t->AngleTissu = 0;
    const t_vect3 A1 = GetPositionAbsoluePtCST(P1), A2 = GetPositionAbsoluePtCST(P2),
                  A3 = GetPositionAbsoluePtCST(P3);
    t->L1 = distance_3d(A2, A3);
    t->L2 = distance_3d(A3, A1);
    t->L3 = distance_3d(A1, A2);
    t->Tissu = p_tissu;
    e.ajouter(std::move(t));
  };
  auto a = [&](int32_t N, int32_t i) { return points[size_t(N) * size_t(n) + size_t(i)]; };
  for (int32_t N = 0; N + 1 < R; ++N)
    for (int32_t i = 0; i < kIntervallesCordeWing; ++i) {
      triangle(a(N, i), a(N, i + 1), a(N + 1, i + 1));
      triangle(a(N, i), a(N + 1, i + 1), a(N + 1, i));
    }

  auto voi = std::make_unique<t_CST_VOI>();
  voi->dataElemSource = &e.aile;
  voi->source = e.ident;
  voi->nomCST = e.ident + "_Part" + std::to_string(p_part + 1);
  InitDivisionsMaillageVOI(e.model.f_FLowModelAccuracyMode, voi.get());
  voi->listePTSPTD.assign(points.begin(), points.end());
  voi->listeNomPanneaux.Add(e.ident);
  t_CST_VOI* panneau = e.ajouter(std::move(voi));

  auto suivi = std::make_unique<t_SuiviModelWing>();
  suivi->f_nomSuivi = panneau->nomCST;
  suivi->f_WingElementIsolated = 0;
  t_SuiviModelWing* record = suivi.get();
  e.model.f_WingsInfos.ajouter(std::move(suivi));
  return record;
}

// A part is isolated when no other part's start line comes within the threshold of its
// middle line.
bool partieIsoleeWing(const std::vector<t_polygone_3d>& J, const std::vector<t_polygone_3d>& K, size_t p_part,
                      float p_seuil) {
  float dmin = kDistanceInitialeIsolementWing;
  for (size_t q = 0; q < J.size(); ++q) {
    if (q == p_part || J[q].Count() == 0 || K[p_part].Count() == 0) continue;
    int32_t i1 = -1, i2 = -1;
    t_vect3 P1, P2;
    dmin = std::min(dmin, K[p_part].calculerDistanceMinPolyPoly(J[q], i1, i2, P1, P2));
  }
  return dmin > p_seuil;
}

}  // namespace

bool t_Wing::ExporterCST(const t_ArgsExportCST& p_args) {
  // Exported once, and only when the base element lets it.
  if (!DemarrerExportCSTRig(*this, p_args)) return false;
  // The mesh places the wing and leaves its induced anchorages.
  Recalculer3DSiNecessaire();

  ExportCSTWing e{*this, *p_args.p_SuiviModel, *p_args.p_CurrentListeObj, p_args.p_SuiviModel->f_modelType, GetIdentificateur()};
  // The rings of the wing's sections and its axis ends.
  const t_vect3 axeDebut = PointCintreWing(0), axeFin = PointCintreWing(1);
  t_sectionPointsArrays anneaux;
  int32_t R = 0;
  std::vector<int32_t> parPartie;
  CalculerPointsSections(anneaux, R, kDeltaAnneauxWingCST, nullptr, &parPartie);
  e.ajouter(std::make_unique<t_CST_NUL>());
  // Placed globally or through the wing's frame.
  e.placement = PlacementElementCST(*this, *p_args.p_SuiviModel, p_args.p_repere);
  // The point and rotation point the wing hangs on.
  t_CST_PT* ref = nullptr;
  t_CST_PTS* refRot = nullptr;
  trouverReferenceWing(e, ref, refRot);
  // A wing that turns carries a tube along its axis.
  e.porteur = ref;
  e.porteurRot = refRot;
  if (f_pWing->f_StructureRotationMode != 0) ajouterTubeWing(e, ref, refRot, e.placerLocal(axeDebut), e.placerLocal(axeFin));
  // The membrane over the sections.
  auto tissu = std::make_unique<t_CST_TIS>();
  tissu->NomCST = "Membrane_" + e.ident;
  tissu->NonLinearFabric = p_args.p_SuiviModel->f_NonLinearFabric;
  t_CST_TIS* membrane = e.ajouter(std::move(tissu));

  // Chords from ring point 0 to the ring's middle point.
  const int32_t N = NPtsParSectionWing(*f_pWing);
  const size_t milieu = size_t(std::lrint(N / 2.0));
  std::vector<t_polygone_3d> J(parPartie.size()), K(parPartie.size());
  std::vector<t_SuiviModelWing*> records(parPartie.size(), nullptr);
  for (size_t p = 0; p < parPartie.size(); ++p) {
    for (int32_t k = 0; k < parPartie[p]; ++k) {
      const std::vector<t_vect3>& anneau = anneaux.Anneau(k, int32_t(p));
      if (anneau.size() <= milieu) break;
      J[p].ajouter(e.placerLocal(anneau[0]));
      K[p].ajouter(e.placerLocal(anneau[milieu]));
    }
    // A part without rings has no grid.
    if (J[p].Count() > 0) records[p] = ajouterGrillePartieWing(e, int32_t(p), J[p], K[p], membrane);
  }
  // A part far from the first is marked isolated.
  if (!J.empty() && J[0].Count() > 0) {
    const float seuil = distance_3d(K[0].get_element(0), J[0].get_element(0)) / kDiviseurIsolementWing;
    for (size_t p = 0; p < records.size(); ++p)
      if (records[p] != nullptr && partieIsoleeWing(J, K, p, seuil)) records[p]->f_WingElementIsolated = 1;
  }

  // The anchorages are already in the wing's mesh frame.
  const t_liste_vect3& ancrages = GetAncragesInduits();
  const TStringList& noms = GetNomAncragesInduits();
  const int32_t nbAncrages = std::min(ancrages.Count(), noms.Count());
  for (int32_t j = 0; j < nbAncrages; ++j) {
    const std::string nom = noms[j];
    t_CST_PTD* point = e.pointPorte(nom, e.placer(ancrages.get_element(j)));
    if (nom.rfind("BLSEG", 0) == 0) {
      auto segments = std::make_unique<t_CST_BLSEG>();
      segments->source = e.ident;
      segments->nomCST = e.ident + "_Anc_" + nom;
      segments->liste.push_back(point);
      e.ajouter(std::move(segments));
    }
  }
  return true;
}

t_vect3 t_Wing::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                     const t_mat44& p_rotAncrage) {
  return AjouterAncrageInduitRigDeforme(p_nom, p_ancrage, p_rotAncrage, "t_Wing");
}
