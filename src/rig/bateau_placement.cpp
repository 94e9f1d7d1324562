// Placement of the sails of a boat on their geometries.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "foundation/ke_math.h"
#include "config/hote_logiciel.h"
#include "foundation/ke_rotations.h"
#include "foundation/text_case.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig/vecteurs_cst_rig.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/afficher_scripts.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

namespace {

using namespace vecteurs_cst_rig;

// Below this the luff is not moved.
inline constexpr float kDecalageGuindantMin = 1e-6f;
// A foot or head edge this close to the luff's direction cannot carry the move.
inline constexpr float kSinusAngleGuindantMin = 1e-9f;
// Two corner triangles closer than this, corner by corner, are the same.
inline constexpr float kToleranceTriangleInchange = 1e-5f;

// The third corner of a fit, by fixed corner (row) and orientation corner (column).
constexpr int32_t kTroisiemeCoin[4][4] = {{1, 2, 1, 2}, {2, 2, 0, 2}, {1, 0, 1, 0}, {2, 2, 0, 2}};

// Corners are numbered 0 tack, 1 head, 2 clew and 3, or any other value, peak. Callers also write
// corners through the returned reference.
t_vect3& coinTriangleVoile(t_triangle& p_tri, int32_t p_coin) {
  switch (p_coin) {
    case 0: return p_tri.amure;
    case 1: return p_tri.drisse;
    case 2: return p_tri.ecoute;
    default: return p_tri.corne;
  }
}

const t_vect3& coinTriangleVoile(const t_triangle& p_tri, int32_t p_coin) {
  return coinTriangleVoile(const_cast<t_triangle&>(p_tri), p_coin);
}

// Corner indices outside 0..3 are read as the peak.
int32_t coinValideVoile(int32_t p_coin) { return (p_coin >= 0 && p_coin <= 3) ? p_coin : 3; }

t_vect3 plusPlacement(const t_vect3& a, const t_vect3& b, float k) {
  return {a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k};
}
t_vect3 transformerPlacement(const t_mat44& m, const t_vect3& p) {
  t_vect3 r;
  TransformerPoint44(m, p, r);
  return r;
}
t_mat44 produitPlacement(const t_mat44& a, const t_mat44& b) {
  t_mat44 r;
  ProduitMatrices44(a, b, r);
  return r;
}
t_mat44 translationPlacement(const t_vect3& t) {
  t_mat44 r;
  MatriceTranslation44(t, r);
  return r;
}

// sin of the angle between two vectors, 0 when one is null.
float sinusAngleGuindant(const t_vect3& a, const t_vect3& b) {
  // The angle to a null vector has no meaning; 0 falls below the caller's threshold, so the corner
  // stays put.
  if (norme_3d(a) == 0 || norme_3d(b) == 0) return 0;
  return std::sin(angle_vecteurs_3d(a, b));
}

// The fixed, orientation and third corners of R fitted onto the geometry corners B,
// written into B.
void ajusterTroisCoins(t_triangle& B, const t_triangle& R, int32_t f, int32_t o, int32_t t) {
  const t_vect3 A = coinTriangleVoile(B, f);
  // The geometry gives the fixed corner and the directions of vb and wb; the lengths come from the
  // sail triangle R, so the sail keeps its size.
  const t_vect3 vb = moinsRigCST(coinTriangleVoile(B, o), A);
  const t_vect3 wb = moinsRigCST(coinTriangleVoile(B, t), A);
  const t_vect3 vs = moinsRigCST(coinTriangleVoile(R, o), coinTriangleVoile(R, f));
  const t_vect3 ws = moinsRigCST(coinTriangleVoile(R, t), coinTriangleVoile(R, f));
  const t_vect3 us = unitaireRigCST(vs);
  const t_vect3 ub = unitaireRigCST(vb);

  // The orientation corner goes on the geometry's edge line at the sail's own edge length: a 9.8
  // sail edge on a 10 geometry edge ends 9.8 from A.
  const t_vect3 Po = plusPlacement(A, ub, norme_3d(vs));
  // x is the signed position of the sail's third corner along the edge, h its height off it. With
  // fixed (0,0,0), orientation (5,0,0) and third (3,4,0), x is 3 and h is 4.
  const float x = produit_scalaire_3d(ws, us);
  const float h = distance_3d(plusPlacement(coinTriangleVoile(R, f), us, x), coinTriangleVoile(R, t));
  // (vb × wb) × vb is the part of wb square to vb, so w points to the geometry's third corner
  // within its plane. For vb = (1,0,0) and wb = (0.5,2,0) it is (0,2,0), hence w = (0,1,0). The
  // three corners must not be aligned.
  const t_vect3 w = unitaireRigCST(vectorielRigCST(vectorielRigCST(vb, wb), vb));
  const t_vect3 Pt = plusPlacement(plusPlacement(A, ub, x), w, h);

  coinTriangleVoile(B, f) = A;
  coinTriangleVoile(B, o) = Po;
  coinTriangleVoile(B, t) = Pt;
}

// The frame built on a fitted triangle: X from clew to tack, Y towards the head.
t_mat44 repereSurTriangle(const t_triangle& B) {
  const t_vect3 e1 = unitaireRigCST(moinsRigCST(B.amure, B.ecoute));
  t_vect3 e2 = unitaireRigCST(moinsRigCST(B.drisse, B.ecoute));
  const t_vect3 e3 = unitaireRigCST(vectorielRigCST(e1, e2));
  // e3 and e1 are perpendicular unit vectors, so this one needs no normalising. With a zero origin
  // the frame is a pure rotation; callers add the translations.
  e2 = vectorielRigCST(e3, e1);
  t_mat44 r;
  MatriceRepere44(origine_3d, e1, e2, e3, r);
  return r;
}

// The skeleton's luff tape offset; 0 without skeleton.
float decalageGuindantVoile(const t_VoileSk& p_voile) {
  return p_voile.skeleton() ? p_voile.skeleton()->f_luffTapeOffset : 0.0f;
}

t_quatre_points3d quatrePointsTriangle(const t_triangle& T) { return {T.amure, T.drisse, T.ecoute, T.corne}; }

bool memeTriangle(const t_triangle& A, const t_triangle& B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// The triangle on the sail's skeleton. The same triangle, bit for bit, leaves the skeleton
// alone: rebuilding it would give the same shape and drop the mould built on it.
void placerTriangleSquelette(t_skeleton& p_squelette, const t_triangle& p_triangle) {
  if (!memeTriangle(p_squelette.GetTriangle(), p_triangle)) p_squelette.SetTriangle(p_triangle);
}

}  // namespace

// ---- Corner triangle geometry

t_triangle DecalerGuindantTriangle(const t_triangle& p_triangle, float p_decalage) {
  if (p_decalage < kDecalageGuindantMin) return p_triangle;
  t_triangle r = p_triangle;
  const t_vect3 guindant = moinsRigCST(p_triangle.drisse, p_triangle.amure);
  const t_vect3 bordure = unitaireRigCST(moinsRigCST(p_triangle.ecoute, p_triangle.amure));
  const t_vect3 corne = unitaireRigCST(moinsRigCST(p_triangle.corne, p_triangle.drisse));
  // A null foot or head edge, or one along the luff, leaves its corner where it is.
  const float sinAlpha = sinusAngleGuindant(guindant, bordure);
  // Sliding along the foot by offset / sin moves the tack by the offset measured square to the
  // luff: 0.05 at 30° needs a slide of 0.05 / 0.5 = 0.1.
  if (sinAlpha >= kSinusAngleGuindantMin) r.amure = plusPlacement(p_triangle.amure, bordure, p_decalage / sinAlpha);
  const float sinBeta = sinusAngleGuindant(guindant, corne);
  // The luff direction is still the original one, not that of the tack just moved, so on a flat
  // outline the new luff is parallel to the old when both corners move.
  if (sinBeta >= kSinusAngleGuindantMin) r.drisse = plusPlacement(p_triangle.drisse, corne, p_decalage / sinBeta);
  return r;
}

t_vect3 ReporterPointEntreTriangles(const t_vect3& O, const t_vect3& U, const t_vect3& V, const t_vect3& Q,
                                    const t_vect3& O2, const t_vect3& U2, const t_vect3& V2) {
  // Q is measured along OU (u), along the normal of OUV (n) and in the plane towards V (v), then
  // rebuilt with the same three distances on O2, U2, V2. Nothing is scaled. Neither triangle may
  // be flat, since n comes from a cross product.
  const t_vect3 ou = moinsRigCST(U, O);
  const t_vect3 u = unitaireRigCST(ou);
  const t_vect3 n = unitaireRigCST(vectorielRigCST(ou, moinsRigCST(V, O)));
  const t_vect3 v = unitaireRigCST(vectorielRigCST(n, ou));
  const t_vect3 ou2 = moinsRigCST(U2, O2);
  const t_vect3 u2 = unitaireRigCST(ou2);
  const t_vect3 n2 = unitaireRigCST(vectorielRigCST(ou2, moinsRigCST(V2, O2)));
  const t_vect3 v2 = unitaireRigCST(vectorielRigCST(n2, ou2));
  const t_vect3 q = moinsRigCST(Q, O);
  t_vect3 r = plusPlacement(O2, u2, produit_scalaire_3d(q, u));
  r = plusPlacement(r, n2, produit_scalaire_3d(q, n));
  return plusPlacement(r, v2, produit_scalaire_3d(q, v));
}

// Fits three corners, recovers a missing one, then builds the rigid move from tack, head and clew.
// p_triSail must have its foot along X, clew to tack, and its head towards +Y, for the rotation to
// carry it onto the fitted corners.
t_mat44 CalculerMatriceAjustementTriangle(const t_mat44& p_repere, const t_triangle& p_triGeo,
                                          const t_triangle& p_triSail, int32_t p_fixe, int32_t p_orientation) {
  const int32_t f = coinValideVoile(p_fixe);
  const int32_t o = coinValideVoile(p_orientation);
  const int32_t t = kTroisiemeCoin[f][o];
  t_triangle B;
  for (int32_t k = 0; k < 4; ++k) coinTriangleVoile(B, k) = transformerPlacement(p_repere, coinTriangleVoile(p_triGeo, k));
  ajusterTroisCoins(B, p_triSail, f, o, t);

  // The final frame needs tack, head and clew. If the peak was fitted, one of them was not, and it
  // is rebuilt here from the sail's shape: fixed 1 and orientation 3 give third corner 2, so the
  // tack comes from head, peak and clew.
  const std::set<int32_t> places{f, o, t};
  const t_triangle& R = p_triSail;
  if (!places.count(0)) B.amure = ReporterPointEntreTriangles(R.drisse, R.corne, R.ecoute, R.amure, B.drisse, B.corne, B.ecoute);
  if (!places.count(2)) B.ecoute = ReporterPointEntreTriangles(R.drisse, R.corne, R.amure, R.ecoute, B.drisse, B.corne, B.amure);
  if (!places.count(1)) B.drisse = ReporterPointEntreTriangles(R.amure, R.corne, R.ecoute, R.drisse, B.amure, B.corne, B.ecoute);

  const t_mat44 versClew = translationPlacement(B.ecoute);
  const t_mat44 depuisClew = translationPlacement({-R.ecoute[0], -R.ecoute[1], -R.ecoute[2]});
  // Products act right to left: the sail's clew goes to the origin, the foot is turned, then the
  // clew lands on the fitted clew.
  return produitPlacement(produitPlacement(versClew, repereSurTriangle(B)), depuisClew);
}

t_mat44 CalculerMatriceRepereRis(const t_triangle& p_ris, const t_triangle& p_native) {
  // The native triangle fitted onto the reef: clew fixed, tack along the reef foot.
  t_triangle B = p_ris;
  ajusterTroisCoins(B, p_native, /*f=*/2, /*o=*/0, /*t=*/kTroisiemeCoin[2][0]);
  t_mat44 Q;
  // The inverse rotation lays the reef's foot along X, as CalculerMatriceAjustementTriangle needs.
  // The tack is then measured in the turned frame, so the last translation brings it to the
  // origin.
  InverserMatrice44(repereSurTriangle(B), Q);
  const t_vect3 amure = transformerPlacement(Q, p_ris.amure);
  return produitPlacement(translationPlacement({-amure[0], -amure[1], -amure[2]}), Q);
}

// ---- Placing the sails

t_mat44 t_bateau::repereTriangu(t_triangulation* p_triangu) {
  t_mat44 M = p_triangu->f_position;
  t_mat44 chgt;
  // A geometry placed globally keeps its own position, and so does one the rig search does not
  // find: chgt is read on success only.
  if (!p_triangu->f_positionnementGlobal && f_rig->trouve_chgt_repere_elem(p_triangu, f_rig->f_position, chgt))
    M = chgt;
  return M;
}

// Mode 0 gives the sail the geometry's own triangle and frame, 1 fits the native triangle onto the
// geometry, 2 and above fit reef number mode − 2. Without p_updateVoileSk the matrix is computed
// and the skeleton is not replaced.
t_mat44 t_bateau::CalculerPositionMaillage3DVoileAssocieATrianguValide(
    t_VoileSk* p_voileSk, int32_t p_indiceVoile, int32_t p_indiceTriBateau, int32_t p_AttachmentsMode,
    bool p_updateVoileSk, bool p_ForceUseTackForFixedPointForReefedAttachmentsMode) {
  t_triangulation* G = trianguA(p_indiceTriBateau);
  if (!p_voileSk || !G || p_indiceVoile < 0 || p_indiceVoile >= f_liste_voiles->Count()) return mat44_identite;
  t_elt_listeVoiles* E = f_liste_voiles->get_element(p_indiceVoile);
  const t_triangle T = DecalerGuindantTriangle(G->GetTriangle(), decalageGuindantVoile(*p_voileSk));
  const t_mat44 M = repereTriangu(G);

  if (p_AttachmentsMode == 0) {
    if (p_updateVoileSk && p_voileSk->skeleton()) placerTriangleSquelette(*p_voileSk->skeleton(), T);
    return M;
  }
  if (!E || !E->TriNative) return M;
  const t_triangle N = E->TriNative->GetTriangle();
  if (p_updateVoileSk && p_voileSk->skeleton()) placerTriangleSquelette(*p_voileSk->skeleton(), N);

  t_mat44 X = mat44_identite;
  t_triangle R = N;
  if (p_AttachmentsMode >= 2) {
    // Order matters: the skeleton has its native triangle and the sail is invalidated before the
    // reef triangle is asked for.
    if (p_updateVoileSk) p_voileSk->invaliderVSk(true, false);
    const t_triangle Rf = p_voileSk->GetTriangleRis(p_AttachmentsMode - 2);
    X = CalculerMatriceRepereRis(Rf, N);
    // R holds the reef's corners after X, foot along X and tack at the origin. The fit is computed
    // for these, so the returned product must apply X first.
    for (int32_t k = 0; k < 4; ++k) coinTriangleVoile(R, k) = transformerPlacement(X, coinTriangleVoile(Rf, k));
  }
  int32_t f = E->AttachmentsFixedPoint;
  int32_t o = E->AttachmentsOrientationPoint;
  if (p_ForceUseTackForFixedPointForReefedAttachmentsMode && p_AttachmentsMode >= 2) {
    f = 0;
    o = 1;
  }
  return produitPlacement(CalculerMatriceAjustementTriangle(M, T, R, f, o), X);
}

// Puts one sail back on its support: the native triangle when its geometry index is negative, else
// that geometry if valid. The sail is written to a stream before its triangle changes, then the
// placement is set, the sail invalidated, and its layouts read back from the stream on request.
void t_bateau::AjusterVoileSurTriangu(int32_t p_indice, bool p_ForceReloadLayouts, bool p_ForceReloadBattenLayout,
                                      bool p_forceInvalidationVoile, bool p_ForceReloadLayoutsIfGeometryModified) {
  bool modifie = false;
  // Only the native branch can clear this. On a geometry it stays true, so the sail is invalidated
  // each time and formeInchangee tells whether its shape was kept.
  bool geometrieChangee = true;
  bool formeInchangee = false;
  if (p_indice < 0 || p_indice >= f_liste_voiles->Count()) return;
  t_elt_listeVoiles* E = f_liste_voiles->get_element(p_indice);
  if (!E || !E->VoileSk || !E->TriNative) return;
  t_VoileSk& S = *E->VoileSk;
  if (!S.skeleton()) return;
  TMemoryStream memoire;
  const int32_t g = E->indiceTriBateau;

  if (g < 0) {
    modifie = true;
    S.Ecrire_StreamVoile(memoire, false, "", rtSingle);
    const t_triangle N = E->TriNative->GetTriangle();
    geometrieChangee = !QuatrePointsProches3d(quatrePointsTriangle(S.skeleton()->GetTriangle()),
                                              quatrePointsTriangle(N), kToleranceTriangleInchange);
    if (geometrieChangee) S.skeleton()->SetTriangle(N);
    S.SetPositionMaillage_3D_sansLeCalculer(E->TriNative->f_position);
    S.SetInfoMatEtPataras(nullptr, origine_3d, mat44_identite);
  } else if (t_triangulation* G = trianguA(g); G && G->TrianguValide()) {
    modifie = true;
    S.Ecrire_StreamVoile(memoire, false, "", rtSingle);
    // Taken before the next call, which may put another triangle on the skeleton.
    const t_triangle avant = S.skeleton()->GetTriangle();
    S.SetPositionMaillage_3D_sansLeCalculer(
        CalculerPositionMaillage3DVoileAssocieATrianguValide(&S, p_indice, g, E->AttachmentsMode, true, false));
    // Reefed attachments rebuild the sail on their own.
    formeInchangee = E->AttachmentsMode < 2 && memeTriangle(avant, S.skeleton()->GetTriangle());
    t_mat44 repere = G->f_repInfosMatPataras;
    t_mat44 chgt;
    if (f_rig->trouve_chgt_repere_elem(G, f_rig->f_position, chgt)) repere = produitPlacement(chgt, repere);
    S.SetInfoMatEtPataras(G->f_polyCintreMat.get(), G->f_basePataras, repere);
  } else {
    // A missing geometry (an index past the list, an emptied slot) counts as invalid.
    S.SetInfoMatEtPataras(nullptr, origine_3d, mat44_identite);
    // modifie stays false here, so the function returns below without changing placement, skeleton
    // or layouts.
    HoteLogiciel().Informer("Warning: Sail associated to an invalid geometry!");
  }

  if (!modifie) return;
  // A sail put back on the triangle it has (every sail of a project just read) keeps its
  // skeleton and mould; the rest of it follows the new placement.
  if (geometrieChangee || p_forceInvalidationVoile)
    S.invaliderVSk(false, false, /*p_formeInchangee=*/formeInchangee && !p_forceInvalidationVoile);
  if (p_ForceReloadLayouts || (p_ForceReloadLayoutsIfGeometryModified && geometrieChangee)) {
    // The scripts' 3D visibility is not in the stream: the reloaded scripts take it back
    // in order.
    std::vector<bool> visibles;
    // A null script is recorded as visible, which keeps one entry per script and the indices
    // aligned.
    for (const t_ScriptStringSail* s : t_ShowHideStringScripts::Scripts(&S)) visibles.push_back(!s || s->f_scriptVisible3D);
    memoire.Seek(0, soBeginning);
    S.Charger_plans(memoire, false);
    // The list is fetched again after the reload. If the count differs, scripts cannot be paired
    // by index and their flags stay as loaded.
    const std::vector<t_ScriptStringSail*> recharges = t_ShowHideStringScripts::Scripts(&S);
    if (recharges.size() == visibles.size())
      for (size_t k = 0; k < recharges.size(); ++k)
        if (recharges[k]) recharges[k]->f_scriptVisible3D = visibles[k];
  } else if (p_ForceReloadBattenLayout) {
    memoire.Seek(0, soBeginning);
    S.Charger_SLplans(memoire, 1, true, false, true, false, false, nullptr, nullptr);
  }
}

void t_bateau::AjusterToutesVoilesSurPropreTriangu() {
  // Forcing the layouts makes the batten flag moot, and forcing invalidation overrides the
  // kept-shape shortcut. Dependants wait until the loop has gone through the sails, since one may
  // depend on several.
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) AjusterVoileSurTriangu(i, true, true, true, false);
  AjusterElementsDependantVoiles();
}

namespace {

// Walks the element tree depth first; groups are descended into but not listed themselves.
void collecterDependantsVoile(t_element3D* p_element, const t_VoileSk& p_voile, ElementRefs& pv_liste) {
  if (!p_element) return;
  if (p_element->IsComposite()) {
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(p_element))
      for (const auto& enfant : groupe->f_elements.Items()) collecterDependantsVoile(enfant.get(), p_voile, pv_liste);
    return;
  }
  ElementRefs dependants;
  TStringList refs, refsInternes;
  p_element->GetElementDependants(dependants, refs, refsInternes);
  bool depend = false;
  for (t_element3D* d : dependants) depend = depend || d == &p_voile;
  for (const std::string& nom : refs.Lines()) depend = depend || AnsiSameText(nom, p_voile.f_identificateur);
  // An element that depends on two sails is listed once, hence reinitialised once.
  if (depend && std::find(pv_liste.begin(), pv_liste.end(), p_element) == pv_liste.end()) pv_liste.push_back(p_element);
}

}  // namespace

void t_bateau::AjusterElementsDependantVoiles() {
  ElementRefs dependants;
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i)
    if (t_VoileSk* voile = f_liste_voiles->get_voileSk(i)) collecterDependantsVoile(f_rig.get(), *voile, dependants);
  // Runs after the collection is complete, so the tree is not walked while its elements rebuild.
  for (t_element3D* e : dependants) e->ReInitFromParams(false);
  if (!dependants.empty()) {
    f_rig->invalider3D();
    f_recalculerAvantDessin = true;
  }
}

void t_bateau::UpdateNativeSupportOfSail(const t_VoileSk* p_voile) {
  UpdateNativeSupportOfSail(f_liste_voiles->getIndiceVoile(p_voile));
}

void t_bateau::UpdateNativeSupportOfSail(int32_t p_idVoile) {
  if (p_idVoile < 0 || p_idVoile >= f_liste_voiles->Count()) return;
  t_elt_listeVoiles* E = f_liste_voiles->get_element(p_idVoile);
  if (!E || !E->VoileSk || !E->TriNative || !E->VoileSk->skeleton()) return;
  // The reverse of the native branch of AjusterVoileSurTriangu: here the skeleton's triangle goes
  // to the native support, whose position is left alone.
  E->TriNative->Adapte(E->VoileSk->skeleton()->GetTriangle());
}

void t_bateau::SetCurrentTrianguAsDefaultTriangu(const t_VoileSk* p_voile) {
  SetCurrentTrianguAsDefaultTriangu(f_liste_voiles->getIndiceVoile(p_voile));
}

void t_bateau::SetCurrentTrianguAsDefaultTriangu(int32_t p_indexVoile) {
  if (p_indexVoile < 0 || p_indexVoile >= f_liste_voiles->Count()) return;
  t_elt_listeVoiles* E = f_liste_voiles->get_element(p_indexVoile);
  if (!E || !E->VoileSk || !E->TriNative) return;
  t_triangulation* G = trianguA(E->indiceTriBateau);
  if (!G) return;
  // The luff offset is taken off now because the native branch of AjusterVoileSurTriangu later
  // copies this triangle to the skeleton as it is, without applying the offset.
  E->TriNative->Adapte(DecalerGuindantTriangle(G->GetTriangle(), decalageGuindantVoile(*E->VoileSk)));
  E->TriNative->f_position = G->f_position;
  // The parameter block holds the same placement as a translation and angles; it must agree with
  // f_position.
  t_pElt& bloc = E->TriNative->pTriCordes();
  TranslationDeMatrice44(G->f_position, bloc.posi);
  AnglesDepuisMatrice44(G->f_position, true, bloc.angles);
}
