/*
 * Turns the scene's anchorages and cables into nodes, links and cable objects of a structural
 * model. Both exporters first refuse unsuitable elements, then ask AdmettreExportCSTElement, and
 * only then add objects of their own to the current list. An anchorage becomes a free or fixed
 * pair of points, or a dependent point tied to the mast frame found for it. A cable becomes a link
 * between two nodes, or a cable type plus a cable object running through its nodes. A cable split
 * for Qel is walked twice with the same counting function: once to check the number of points,
 * then to build them.
 */
#include "structural_model/cst_cables_ancrages.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/cst_export_hook.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_repere_mat.h"
#include "structural_model/suivi_model.h"

namespace {

// Ownership passes to the list, and the raw pointer that comes back is what callers use to link
// objects together. The cast relies on AjouterCST returning the very object it was given.
template <class T>
T* ajouterObjetCableAncrageCST(t_CST_listeObject* p_liste, std::unique_ptr<T> p_objet) {
  return static_cast<T*>(p_liste->AjouterCST(std::move(p_objet)));
}

t_vect3 pointPlaceCableAncrageCST(const t_mat44& p_m, const t_vect3& p_p) {
  t_vect3 r;
  TransformerPoint44(p_m, p_p, r);
  return r;
}

// The index of the element's Qel system among the model's sail prefixes; -1.
int32_t systemeVoileCableAncrageCST(const t_SuiviModelFile& p_model, const std::string& p_systeme) {
  TStringList prefixes;
  // The prefixes depend on the model's double-skin setting, so an index only means something next
  // to others obtained with that same setting.
  FillPrefixesVoilesCST(prefixes, p_model.f_DoubleSkinMainForQel);
  return prefixes.IndexOf(p_systeme);
}

// An element already exported, or left out of a Qel model, is not taken.
bool refuseAvantAdmissionCST(const t_element3D& p_element, const std::string& p_systeme,
                             const t_ArgsExportCST& p_args) {
  // A null model or list is refused here, which is why both exporters can dereference these two
  // pointers without testing them again.
  if (p_args.p_SuiviModel == nullptr || p_args.p_CurrentListeObj == nullptr) return true;
  // The list of exported elements is optional; without it, no element counts as already exported.
  if (p_args.p_listeElemsAlreadyExported != nullptr &&
      p_args.p_listeElemsAlreadyExported->IndexOf(p_element.GetIdentificateur()) >= 0)
    return true;
  // Only the Qel model turns away an element whose system reads exactly "Undefined"; the other
  // models take it.
  return p_args.p_SuiviModel->f_modelType == MT_QEL && p_systeme == "Undefined";
}

// The caller still owns the new point, so it can set the sail system, index or rotation blocking
// before handing it to a list. A p_liberte of 0 makes a fixed point and 1 a free one. An empty
// name skips SetNomCST altogether.
std::unique_ptr<t_CST_PTS> nouveauPointCableAncrageCST(const std::string& p_source,
                                                       const std::string& p_nom,
                                                       t_NaturePTS p_nature, int32_t p_liberte,
                                                       const t_vect3& p_pos) {
  auto point = std::make_unique<t_CST_PTS>();
  point->source = p_source;
  if (!p_nom.empty()) point->SetNomCST(p_nom);
  point->Nature = p_nature;
  point->Liberte = p_liberte;
  point->Pos = p_pos;
  return point;
}

// The position point and its rotation point "quat" of an anchorage.
void ajouterNoeudAncrageCST(t_CST_listeObject* p_T, const std::string& p_ident,
                            t_modelType p_type, const t_vect3& p_P, int32_t p_liberte,
                            int32_t p_S, int32_t p_I, bool p_bloquerRotationQel) {
  auto position = nouveauPointCableAncrageCST(p_ident, ConstruireNomCST(p_ident, "", p_type),
                                              NPTS_Pos, p_liberte, p_P);
  position->iSailSystem = p_S;
  // An index of -1 means none was found, and the point then keeps its default one.
  if (p_I >= 0) position->indice = p_I;
  if (p_bloquerRotationQel)
    SetBlocageRotPointQel(position.get(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, true, true, true);
  // The position goes into the list first, because the raw pointer returned is needed to attach
  // the rotation point once that has been added too.
  t_CST_PTS* pos = ajouterObjetCableAncrageCST(p_T, std::move(position));
  // The rotation point shares the freedom and sail system of the position, so the anchorage is
  // fixed or free in both at once. Its own coordinates stay at zero.
  auto rotation = nouveauPointCableAncrageCST(p_ident, ConstruireNomCST(p_ident, "quat", p_type),
                                              NPTS_Rot, p_liberte, {0, 0, 0});
  rotation->iSailSystem = p_S;
  pos->lienPAssoc = ajouterObjetCableAncrageCST(p_T, std::move(rotation));
}

// Only warns: the caller carries on with a null point. It is called from the counting pass alone,
// so building the segments afterwards does not repeat the warning.
void signalerPointManquantCableCST(const std::string& p_ident, const std::string& p_nomPoint) {
  LogToAttachedAppenders(WARN_LEVEL, "t_Cable",
                         p_ident + ": point \"" + p_nomPoint +
                             "\" is missing from the structural model; taken at the origin and "
                             "left out of the cable");
}

// The reference lists may be shorter than the polyline, and a line past the end reads as empty
// text. Only the upper bound is tested, so the index must not be negative.
std::string ligneCableCST(const TStringList& p_liste, int32_t p_indice) {
  return p_indice < p_liste.Count() ? p_liste[p_indice] : std::string();
}

}  // namespace

void RegisterCSTCablesAncrages() {
  SetCSTExportAncrageCable(ExporterAncrageCST, ExporterCableCST);
}

int32_t IndicePointDepuisIdentificateur(const std::string& p_identificateur,
                                        t_modelType p_modelType, int32_t p_iSailSystem) {
  if (p_modelType != MT_QEL || p_iSailSystem >= 0) return -1;
  const size_t deuxPoints = p_identificateur.find(':');
  if (deuxPoints == std::string::npos) return -1;
  int32_t indice = -1;
  // For example "mast:12" gives 12, while "mast" has no colon and gives -1. A negative number has
  // no effect either, since the exporter only uses an index of 0 or more.
  if (!TryStrToInt(std::string_view(p_identificateur).substr(deuxPoints + 1), indice)) return -1;
  return indice;
}

// ---- Anchorage

bool ExporterAncrageCST(t_Ancrage& p_ancrage, const t_ArgsExportCST& p_args) {
  const t_pAncrage& bloc = p_ancrage.pAncrage();
  if (refuseAvantAdmissionCST(p_ancrage, bloc.f_Qel_System, p_args)) return false;
  // Admission comes before any node is made, so a refusal leaves no point of this anchorage in the
  // list.
  if (!AdmettreExportCSTElement(p_ancrage, p_args)) return false;

  t_SuiviModelFile& M = *p_args.p_SuiviModel;
  t_CST_listeObject* T = p_args.p_CurrentListeObj;
  const t_modelType type = M.f_modelType;
  const std::string ident = p_ancrage.GetIdentificateur();
  // The anchorage's own origin, carried through its placement, gives its position in the model.
  const t_vect3 P =
      pointPlaceCableAncrageCST(PlacementElementCST(p_ancrage, M, p_args.p_repere), {0, 0, 0});
  const int32_t S = systemeVoileCableAncrageCST(M, bloc.f_Qel_System);
  const int32_t I = IndicePointDepuisIdentificateur(ident, type, S);

  // Attachment mode 1 gives a free node straight away, without searching for a mast frame.
  if (bloc.f_StructureAttachmentMode == 1) {
    ajouterNoeudAncrageCST(T, ident, type, P, 1, S, I, false);
    return true;
  }

  t_CST_PTS* R = nullptr;
  t_element3D* K = nullptr;
  t_CST_PT* F = nullptr;
  // The search fills R, K and F. R and K become the links of the dependent point below, while F
  // only serves the blocking test.
  RechercherPointsCSTRepereMat(&p_ancrage, &M, T, R, K, F);
  // When the frame is blocked there is nothing to follow, so the anchorage gets a fixed node of
  // its own. In Qel its rotation is blocked about all three axes as well.
  if (EstPointCSTBloque(F, K, R)) {
    ajouterNoeudAncrageCST(T, ident, type, P, 0, S, I, type == MT_QEL);
    return true;
  }

  auto dependant = std::make_unique<t_CST_PTD>();
  dependant->source = ident;
  const std::string nom = ConstruireNomCST(ident, "", type);
  if (!nom.empty()) dependant->SetNomCST(nom);
  dependant->lienP = K;
  dependant->lienPr = R;
  const t_vect3 A = GetPositionAbsoluePtCST(K);
  // The dependent point stores its offset from K, not its model position: with K at (1, 0, 5) and
  // P at (1, 2, 9) the offset is (0, 2, 4).
  dependant->SetPos({P[0] - A[0], P[1] - A[1], P[2] - A[2]}, true);
  dependant->iSailSystem = S;
  dependant->CheckLiensPTDRecurse(type);
  if (I >= 0) dependant->indice = I;
  ajouterObjetCableAncrageCST(T, std::move(dependant));
  return true;
}

// ---- Cable

t_CST_PT* PointCSTExtremiteCable(const t_CableCST& p_c, t_CST_listeObject* p_liste,
                                 const std::string& p_refElement, const std::string& p_nomInterne,
                                 const t_vect3& p_point) {
  const t_modelType type = p_c.model->f_modelType;
  // The name serves both as search key and as name of the point made when nothing is found. A
  // point that is found is returned as it stands, wherever p_point lies. With an empty name no
  // search is made and each call adds its own point.
  const std::string nom = ConstruireNomCST(p_refElement, p_nomInterne, type);
  // Element nodes may carry their name behind the Qel prefix.
  if (!nom.empty())
    if (t_CST_PT* existant = p_liste->RecherchePTDPTSByIdent(nom, true, true, true))
      return existant;

  const std::string ident = p_c.cable->GetIdentificateur();
  // The polyline point is in scene coordinates and goes through the cable's placement first. The
  // position is fixed (0) and its rotation free (1), so the cable end is held in place but may
  // turn.
  t_CST_PTS* position = ajouterObjetCableAncrageCST(
      p_liste, nouveauPointCableAncrageCST(ident, nom, NPTS_Pos, 0,
                                           pointPlaceCableAncrageCST(p_c.placement, p_point)));
  position->lienPAssoc = ajouterObjetCableAncrageCST(
      p_liste, nouveauPointCableAncrageCST(ident, "", NPTS_Rot, 1, {0, 0, 0}));
  return position;
}

// Shares the requested count over the segments in proportion to their kept length. With 8
// sub-elements, a straight cable of length 10 and margins of 1, the segment from 0 to 4 keeps 3
// and gets 8 × 3 / 8 = 3, and the segment from 4 to 10 keeps 5 and gets 5.
int64_t NombreSousElementsSegmentQel(int32_t p_nbSousElements, float p_margeDebut,
                                     float p_margeFin, float p_L, float p_e, float p_b,
                                     t_vect3& pv_A, t_vect3& pv_B) {
  // A segment wholly inside a margin returns before A and B are touched.
  if (p_margeDebut > p_e || p_b > p_L - p_margeFin) return 0;
  t_vect3 u{pv_B[0] - pv_A[0], pv_B[1] - pv_A[1], pv_B[2] - pv_A[2]};
  // The direction is taken before either end moves, so both shifts follow the same line. When the
  // ends coincide, u stays zero, the shifts do nothing and the count comes out as 0.
  const float longueurAB = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  if (longueurAB > 0)
    for (float& c : u) c /= longueurAB;
  if (p_b < p_margeDebut)
    for (size_t i = 0; i < 3; ++i) pv_A[i] += u[i] * (p_margeDebut - p_b);
  // The shift is negative and pulls B back towards A: with p_L 10, an end margin of 1 and p_e 10
  // it is 9 - 10 = -1.
  if (p_e > p_L - p_margeFin)
    for (size_t i = 0; i < 3; ++i) pv_B[i] += u[i] * ((p_L - p_margeFin) - p_e);
  const double dx = double(pv_B[0]) - pv_A[0], dy = double(pv_B[1]) - pv_A[1],
               dz = double(pv_B[2]) - pv_A[2];
  const double l = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Each segment is rounded on its own, so the counts need not add up to the number asked for: 4
  // sub-elements over three equal segments give 1.33 each, hence 1 + 1 + 1 = 3.
  const double k =
      std::nearbyint(double(p_nbSousElements) * l / (double(p_L) - p_margeDebut - p_margeFin));
  // A kept range of no length gives no count; a huge one is left to the caller's limit.
  if (!std::isfinite(k) || k < 0) return 0;
  // The cap comes before the cast because a double too large for int64_t has no defined
  // conversion. One above the limit is enough for the counting pass to refuse the cable.
  return k > double(kMaxPointsCableCST) ? int64_t(kMaxPointsCableCST) + 1 : int64_t(k);
}

// Must be called for segments 1 to nbPoints - 1 in order, since nodes are appended as they come.
// Each call contributes p_X and its inner nodes; p_Y is left to the next call, where it is p_X,
// and only the last segment adds it. Three points thus give p0, inner nodes, p1, inner nodes, p2
// without repeating p1.
void AjouterSousElementsCableQel(const t_CableCST& p_c, t_CST_listeObject* p_liste,
                                 t_CST_PT* p_X, t_CST_PT* p_Y, t_CST_SFT*& pv_cable, int32_t p_j,
                                 ElementRefs& pv_points, t_CST_TFL* p_type, float p_L, float p_e,
                                 float p_b) {
  const t_pCable& bloc = p_c.cable->pCable();
  const std::string ident = p_c.cable->GetIdentificateur();
  const bool qel = p_c.model->f_modelType == MT_QEL;

  ElementRefs E;
  // A and B are copies that the count moves into the kept range; the end nodes themselves do not
  // move.
  t_vect3 A = GetPositionAbsoluePtCST(p_X);
  t_vect3 B = GetPositionAbsoluePtCST(p_Y);
  const int64_t k =
      NombreSousElementsSegmentQel(bloc.f_SubElementNumber, bloc.f_Qel_StartMarginForSubElems,
                                   bloc.f_Qel_EndMarginForSubElems, p_L, p_e, p_b, A, B);
  // A count of k needs k - 1 inner nodes: 4 gives nodes at 0.25, 0.5 and 0.75, while 0 or 1 gives
  // none. No node is made at a shifted A or B, so a margin lengthens the piece next to it. With A
  // moved from 0 to 1, B at 4 and k = 3, nodes fall at 2 and 3 and the first piece runs from 0 to
  // 2.
  for (int64_t m = 1; m < k && m <= kMaxPointsCableCST; ++m) {
    const float t = float(m) / float(k);
    const t_vect3 pos{A[0] + (B[0] - A[0]) * t, A[1] + (B[1] - A[1]) * t,
                      A[2] + (B[2] - A[2]) * t};
    auto point = nouveauPointCableAncrageCST(ident, ident + " - PtInter" + std::to_string(m),
                                             NPTS_Pos, 1, pos);
    // In Qel the inner nodes of a cable all carry this second name, so it stands for the group and
    // not for one node.
    if (qel) point->AddNomCST("qel_" + ident + "mid");
    point->iSailSystem = p_c.iSailSystem;
    t_CST_PTS* position = ajouterObjetCableAncrageCST(p_liste, std::move(point));
    auto rotation = nouveauPointCableAncrageCST(ident, "", NPTS_Rot, 1, {0, 0, 0});
    rotation->iSailSystem = p_c.iSailSystem;
    position->lienPAssoc = ajouterObjetCableAncrageCST(p_liste, std::move(rotation));
    // Only positions are collected; each rotation point is reached through lienPAssoc.
    E.push_back(position);
  }

  const bool dernier = p_j == p_c.nbPoints - 1;
  t_CST_SFT* cable = pv_cable;
  // A cable made here goes back through pv_cable so that the next segments extend it. Its lienP2
  // holds p_Y for now and is overwritten by the last segment.
  if (cable == nullptr) {
    cable = ajouterObjetCableAncrageCST(p_liste, std::make_unique<t_CST_SFT>());
    cable->lienP1 = p_X;
    cable->PtsIntermediaires = E;
    cable->lienP2 = p_Y;
    pv_cable = cable;
  } else {
    // The first segment sets the start of the cable; later ones append their p_X as an
    // intermediate point, even when it is null, so that its place in the sequence is kept.
    if (p_j == 1)
      cable->lienP1 = p_X;
    else
      cable->PtsIntermediaires.push_back(p_X);
    cable->PtsIntermediaires.insert(cable->PtsIntermediaires.end(), E.begin(), E.end());
    if (dernier) cable->lienP2 = p_Y;
  }
  cable->source = ident;
  cable->nomCST = ident;
  cable->iSailSystem = p_c.iSailSystem;
  cable->lienTFL = p_type;
  cable->subElementNumber = 1;
  // Measured again on each call as the chain grows; only the value from the last segment covers
  // every node and the final lienP2.
  cable->longueurNaturelleInitiale = LongueurCableSFT(cable, true);
  cable->longueurNaturelleInitialeCableCompletForQel = bloc.f_listePts.longueur_dev();
  cable->longueurTargetCableCompletForQel = bloc.f_Qel_TargetLength;

  // A missing point has no object to hold in the lists of points.
  if (p_X != nullptr) pv_points.push_back(p_X);
  pv_points.insert(pv_points.end(), E.begin(), E.end());
  if (dernier && p_Y != nullptr) pv_points.push_back(p_Y);
}

bool ExporterCableCST(t_Cable& p_cable, const t_ArgsExportCST& p_args) {
  const t_pCable& bloc = p_cable.pCable();
  if (refuseAvantAdmissionCST(p_cable, bloc.f_Qel_System, p_args)) return false;
  t_SuiviModelFile& M = *p_args.p_SuiviModel;
  t_CST_listeObject* T = p_args.p_CurrentListeObj;
  const t_modelType type = M.f_modelType;
  const bool lien = bloc.CableIsLink();
  const bool soude = bloc.CableIsWeld();
  // Links are never split, and a sub-element number of 1 or less takes the ordinary path.
  const bool decoupeQel = !lien && type == MT_QEL && bloc.f_SubElementNumber > 1;
  if (decoupeQel && bloc.f_SubElementNumber > kMaxPointsCableCST) return false;
  // The polyline is brought up to date before its points are counted or read.
  p_cable.Recalculer3DSiNecessaire();
  const int32_t n = bloc.f_listePts.Count();
  // Two points are the least that make a segment, and the link branch below reads points 0 and 1
  // without further checks.
  if (n < 2) return false;
  const std::string ident = p_cable.GetIdentificateur();

  // The nodes of the split come from the elements the cable names, which the admission
  // exports first; the count is checked before anything of the cable is added.
  std::vector<t_CST_PT*> K;
  std::vector<float> s;
  if (decoupeQel && type != MT_NASTRAN) {
    if (!AdmettreExportCSTElement(p_cable, p_args)) return false;
    // Starts from the polyline points and adds k - 1 for each segment: 3 points with counts of 3
    // and 5 give 3 + 2 + 4 = 9.
    int64_t total = n;
    for (int32_t i = 0; i < n; ++i) {
      const std::string nom = ConstruireNomCST(ligneCableCST(bloc.f_listeRefPt, i),
                                               ligneCableCST(bloc.f_listeRefInternePt, i), type);
      t_CST_PT* point = T->RecherchePTDPTSByIdent(nom, true, true, true);
      if (point == nullptr) signalerPointManquantCableCST(ident, nom);
      // A missing point is stored as null so that K keeps the same indices as the polyline. Unlike
      // the unsplit path, no replacement point is created.
      K.push_back(point);
      const t_vect3 A = GetPositionAbsoluePtCST(point);
      // Distances add up between the model nodes, not the scene polyline: nodes at 0, 4 and 10 on
      // a line give 0, 4, 10, and the last value is the cable length.
      s.push_back(i == 0 ? 0.0f
                         : s.back() + distance_3d(GetPositionAbsoluePtCST(K[size_t(i - 1)]), A));
    }
    const float L = s.back();
    for (int32_t j = 1; j < n; ++j) {
      // Fresh copies are needed because the count moves its ends. The build pass starts again from
      // the same unmoved nodes and so reaches the same counts.
      t_vect3 A = GetPositionAbsoluePtCST(K[size_t(j - 1)]);
      t_vect3 B = GetPositionAbsoluePtCST(K[size_t(j)]);
      const int64_t k = NombreSousElementsSegmentQel(
          bloc.f_SubElementNumber, bloc.f_Qel_StartMarginForSubElems,
          bloc.f_Qel_EndMarginForSubElems, L, s[size_t(j)], s[size_t(j - 1)], A, B);
      // A count of 0 or 1 adds no node; without the test, 0 would lower the total.
      if (k > 1) total += k - 1;
      if (total > kMaxPointsCableCST) {
        LogToAttachedAppenders(WARN_LEVEL, "t_Cable",
                               ident + ": too many sub-element points, the cable is not exported");
        return false;
      }
    }
  } else if (!AdmettreExportCSTElement(p_cable, p_args)) {
    return false;
  }

  t_CableCST c;
  c.cable = &p_cable;
  c.model = &M;
  c.placement = PlacementElementCST(p_cable, M, p_args.p_repere);
  c.iSailSystem = systemeVoileCableAncrageCST(M, bloc.f_Qel_System);
  c.nbPoints = n;
  // Finds or makes the node of polyline point i. It may add points to the list, so it is called
  // once per point, and it reads c by reference, which must be filled by then. The split path uses
  // the nodes in K instead.
  auto extremite = [&](int32_t i) {
    return PointCSTExtremiteCable(c, T, ligneCableCST(bloc.f_listeRefPt, i),
                                  ligneCableCST(bloc.f_listeRefInternePt, i),
                                  bloc.f_listePts.get_element(i));
  };

  // Collects the nodes from first to last for the headstay list and the track line below. It stays
  // empty for NASTRAN.
  ElementRefs C;
  if (type == MT_NASTRAN) {
    // The NASTRAN model takes no cable objects.
  } else if (lien) {
    // A link joins the first two polyline points; any further ones are ignored.
    t_CST_PT* E0 = extremite(0);
    t_CST_PT* E1 = extremite(1);
    C = {E0, E1};
    auto noeuds = std::make_unique<t_CST_LSN>();
    noeuds->source = ident;
    noeuds->nomCST = ident;
    noeuds->lienP1 = E0;
    noeuds->lienP2 = E1;
    noeuds->raideurLiaison = bloc.f_StructureCableStiffnessN;
    ajouterObjetCableAncrageCST(T, std::move(noeuds));
    // The weld adds a rotation blocking to the link just made, and is only looked at for cables
    // that are links.
    if (soude) {
      auto blocage = std::make_unique<t_CST_LSQ>();
      blocage->source = ident;
      blocage->nomCST = ident;
      blocage->typeBlocage = 3;
      blocage->Kpenalisation = bloc.f_StructureCableRotationStiffnessNm;
      blocage->VecteurLiaison = {1, 0, 0};
      blocage->PRL = nullptr;
      blocage->VecteurLiaisonAxis = 0;
      // In the Qel and EF models the blocking attaches to the node itself, in the others to an
      // object the node refers to. A node of neither class gives null.
      auto bout = [type](t_CST_PT* p_E) -> t_element3D* {
        if (type == MT_QEL || type == MT_EF) return p_E;
        if (auto* pts = dynamic_cast<t_CST_PTS*>(p_E)) return pts->lienPTSPosAssoc;
        if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_E)) return ptd->lienPr;
        return nullptr;
      };
      blocage->lienPR1 = bout(E0);
      blocage->lienPR2 = bout(E1);
      // If either end has nothing to attach to, the blocking is destroyed with its unique_ptr and
      // the plain link remains.
      if (blocage->lienPR1 != nullptr && blocage->lienPR2 != nullptr)
        ajouterObjetCableAncrageCST(T, std::move(blocage));
    }
  } else {
    auto typeCable = std::make_unique<t_CST_TFL>();
    typeCable->source = ident;
    typeCable->nomCST = ident;
    // Scaled in double and rounded to float once: an area of 50 is stored as 0.00005.
    typeCable->SectionArea = float(double(bloc.f_StructureSectionArea) * 1e-6);
    typeCable->TorsionalConstant = float(double(bloc.f_StructureTorsionalConstant) * 1e-10);
    typeCable->YoungModulusGPa = bloc.f_StructureYoungModulusGpa;
    typeCable->ShearModulusGpa = bloc.f_StructureShearModulusGpa;
    typeCable->PoissonRatio = bloc.f_StructurePoissonRatio;
    typeCable->MassDensity = bloc.f_StructureMassDensity;
    typeCable->RayonExt = bloc.f_diametreSection / 2;
    typeCable->RigiditeEA_N = bloc.f_StructureCableStiffnessN;
    typeCable->MinBreakingLoad_N = bloc.f_StructureCableMinBreakingLoadN;
    typeCable->masseL = bloc.f_StructureMasseLineaire;
    typeCable->alreadyInitialised = true;
    // The cable type is added before the cable, which only keeps this raw pointer to it.
    t_CST_TFL* tfl = ajouterObjetCableAncrageCST(T, std::move(typeCable));

    if (decoupeQel) {
      // Added empty so that the calls below have a cable to fill segment by segment. They reuse
      // the K and s of the counting pass, so the limit checked there also holds here.
      t_CST_SFT* cable = ajouterObjetCableAncrageCST(T, std::make_unique<t_CST_SFT>());
      for (int32_t j = 1; j < n; ++j)
        AjouterSousElementsCableQel(c, T, K[size_t(j - 1)], K[size_t(j)], cable, j, C, tfl,
                                    s.back(), s[size_t(j)], s[size_t(j - 1)]);
    } else {
      auto cable = std::make_unique<t_CST_SFT>();
      cable->source = ident;
      cable->nomCST = ident;
      cable->lienTFL = tfl;
      cable->subElementNumber = 1;
      cable->iSailSystem = c.iSailSystem;
      cable->solverMode = bloc.f_StructureSolverMode;
      // With at least two points, the first and last always become lienP1 and lienP2, and those
      // between keep the polyline order.
      for (int32_t i = 0; i < n; ++i) {
        t_CST_PT* E = extremite(i);
        C.push_back(E);
        if (i == 0)
          cable->lienP1 = E;
        else if (i == n - 1)
          cable->lienP2 = E;
        else
          cable->PtsIntermediaires.push_back(E);
      }
      // The length can only be measured here, once the loop has set both ends and the intermediate
      // points.
      cable->longueurNaturelleInitiale = LongueurCableSFT(cable.get(), true);
      cable->longueurTargetCableCompletForQel = bloc.f_Qel_TargetLength;
      // The unique_ptr is empty after the move, so the windage below links to the returned
      // pointer.
      t_CST_SFT* sft = ajouterObjetCableAncrageCST(T, std::move(cable));
      // A drag coefficient of magnitude 1e-6 or less counts as zero and adds no windage object.
      if (std::fabs(bloc.f_StructureCalculateDragCd0) > 1e-6f) {
        auto fardage = std::make_unique<t_CST_Windage>();
        fardage->source = ident;
        fardage->NomCST = ident;
        fardage->listeLiensCables = {sft};
        fardage->listeLiensPhysicalBeams.clear();
        fardage->nGauss = bloc.f_StructureCalculateDragNGauss;
        fardage->computeFSI = true;
        fardage->wind = 0;
        fardage->cd0 = bloc.f_StructureCalculateDragCd0;
        ajouterObjetCableAncrageCST(T, std::move(fardage));
      }
    }
  }

  if (SameText(ident, "headstay") && !C.empty()) {
    if (!M.f_Qel_listePTSPTD_LuffSpline2Points)
      M.f_Qel_listePTSPTD_LuffSpline2Points = std::make_unique<t_CST_listeObject>();
    t_CST_listeObject& guindant = *M.f_Qel_listePTSPTD_LuffSpline2Points;
    // This list only refers to nodes owned elsewhere, so it is emptied without destroying them; it
    // may still hold entries from an earlier export.
    guindant.viderSansDetruire();
    // Filled from the last node to the first: P0, P1, P2 become P2, P1, P0.
    for (auto it = C.rbegin(); it != C.rend(); ++it) guindant.AjouterReference(*it);
    // Reversed as well so that the track line below runs the same way as the luff list. The cable
    // object keeps its own order.
    std::reverse(C.begin(), C.end());
  }

  // The test reads the raw sub-element number, so a Qel link asking for more than one also gets a
  // track line, through its two nodes. A cable that is not split gets one only when the track is
  // requested.
  if (type == MT_QEL && (bloc.f_SubElementNumber > 1 || bloc.f_GenerateTrackOnCable)) {
    auto rail = std::make_unique<t_CST_RLS>();
    rail->source = ident;
    rail->nomCST = ident;
    rail->iSailSystem = c.iSailSystem;
    // The track line holds references only; the nodes stay owned by the list they were added to.
    for (t_element3D* point : C) rail->listePTDPTSRLS->AjouterReference(point);
    ajouterObjetCableAncrageCST(T, std::move(rail));
  }
  // Also reached for NASTRAN, where the cable is admitted but adds no object of its own.
  return true;
}
