/*
 * Turns a measurement sheet into a scene inside the boat's rig and binds a sail to the geometry
 * found there. The sheet's text is compiled in a detached frame, cleared of duplicate names, then
 * handed to the rig, which owns it from then on. Anchors meant for the mast or boom are converted
 * into named points of those spars, prefixed with the scene identifier, and the same prefix later
 * serves to remove them. Changed spars can be collected in a list so that a caller invalidating
 * more work at once rebuilds them a single time. Identifiers come from a random source that
 * callers may replace.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "foundation/ke_rotations.h"
#include "measure/agent/cotes_voiles_ajusteur.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/liste_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "scene/ancrage.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

namespace {

// Multiplying radians by this gives degrees: 0.5 becomes about 28.65.
constexpr float kRadEnDeg = float(180.0 / 3.14159265358979323846);

// The comparison is case-sensitive, so callers lower both sides first when case must not count.
bool CommencePar(const std::string& p_texte, const std::string& p_debut) {
  return p_texte.size() >= p_debut.size() && p_texte.compare(0, p_debut.size(), p_debut) == 0;
}

// The spar an anchor name asks for ("Mast" or "Boom") and the rest of its name.
bool EsparDeAncrage(const std::string& p_nom, std::string& pv_espar, std::string& pv_reste) {
  // The lowered copy serves only the comparison; the rest is cut from the original name and keeps
  // its case. "MAST_Head" gives "Mast" and "Head".
  const std::string bas = LowerCase(p_nom);
  for (const auto& [prefixe, espar] : {std::pair<const char*, const char*>{"mast_", "Mast"}, {"boom_", "Boom"}}) {
    if (CommencePar(bas, prefixe)) {
      pv_espar = espar;
      pv_reste = p_nom.substr(std::string(prefixe).size());
      return true;
    }
  }
  return false;
}

// The spar listed once, or invalidated now when there is no list.
void EsparModifie(t_Mat* p_espar, t_esparsModifies* pv_modifies) {
  if (!pv_modifies) {
    p_espar->invalider3D();
    return;
  }
  // The list holds each spar once however many anchors land on it, in order of first change.
  if (std::find(pv_modifies->begin(), pv_modifies->end(), p_espar) == pv_modifies->end())
    pv_modifies->push_back(p_espar);
}

// Moves one spar anchor; false when the rig has no such spar.
bool TransfererAncrage(t_Ancrage& p_ancrage, t_elt3d_complexe& p_rig, const std::string& p_ident,
                       t_esparsModifies* pv_modifies) {
  std::string nomEspar, reste;
  // A name without a spar prefix, or a change of frame that cannot be found, also gives false.
  // Every such exit precedes the first modification, so false means nothing was moved.
  if (!EsparDeAncrage(p_ancrage.f_identificateur, nomEspar, reste)) return false;
  auto* espar = dynamic_cast<t_Mat*>(p_rig.trouve_element(nomEspar, true));
  if (!espar) return false;

  t_mat44 repereAncrage, repereEspar, inverseEspar;
  // Both frames are expressed relative to the rig. The anchor's origin goes from its own frame to
  // the rig's, then through the inverse of the spar's frame into the spar's.
  if (!p_rig.trouve_chgt_repere_elem(&p_ancrage, p_rig.f_position, repereAncrage)) return false;
  if (!p_rig.trouve_chgt_repere_elem(espar, p_rig.f_position, repereEspar)) return false;
  InverserMatrice44(repereEspar, inverseEspar);
  t_vect3 dansRig{}, dansEspar{};
  TransformerPoint44(repereAncrage, t_vect3{0, 0, 0}, dansRig);
  TransformerPoint44(inverseEspar, dansRig, dansEspar);
  // The spar applies its bend to stored points, so the unbent position is stored; storing
  // dansEspar itself would bend the point twice.
  const t_vect3 pointDroit = espar->GetInverseImagePoint(dansEspar);

  const std::string nouveauNom = p_ident + "_" + reste;
  t_pMat& bloc = espar->pMat();
  // Points and names are parallel lists: one index serves both, so the two additions belong
  // together.
  bloc.listePoints.ajouter(pointDroit);
  bloc.listeNoms.Add(nouveauNom);
  // References are redirected while the anchor still exists, because the caller frees it on true.
  // With identifier "Geo_X_0123", "MAST_Head" becomes point "Geo_X_0123_Head" of the mast.
  p_rig.RemplacerRefElementDependant(p_ancrage.f_identificateur, "", espar->f_identificateur, nouveauNom);
  EsparModifie(espar, pv_modifies);
  return true;
}

}  // namespace

t_tirageAleatoire TirageAleatoireSysteme() {
  return [](int32_t p_borne) {
    // The generator and its lock are shared by every function returned from here, so separate
    // callers draw from one sequence without racing.
    static std::mutex verrou;
    static std::mt19937 moteur{std::random_device{}()};
    if (p_borne <= 1) return 0;
    std::lock_guard<std::mutex> garde(verrou);
    return int32_t(std::uniform_int_distribution<int32_t>(0, p_borne - 1)(moteur));
  };
}

std::string NouvelIdentGeo(const std::string& p_typeVoile, t_elt3d_complexe* p_rig, const t_tirageAleatoire& p_tirage) {
  const t_tirageAleatoire tirage = p_tirage ? p_tirage : TirageAleatoireSysteme();
  for (;;) {
    std::string partie = p_typeVoile + "_";
    for (int32_t k = 0; k < 4; ++k) {
      int32_t chiffre = tirage(10);
      // A replaceable source may step outside 0 to 9, so its result is folded back: 27 gives 7,
      // and -3 gives -3 + 10 = 7.
      if (chiffre < 0 || chiffre > 9) chiffre = ((chiffre % 10) + 10) % 10;
      partie += char('0' + chiffre);
    }
    ElementRefs trouves;
    // The search is for a contained string, so elements that merely embed the part, such as a
    // "Scene_" frame, also block it. Without a rig the first draw is accepted.
    if (p_rig)
      p_rig->trouve_elements_identContientString(partie, trouves, /*p_onlyVisible=*/false,
                                                 /*p_recherchePlusieursElements=*/false,
                                                 /*p_rechercheRecursivePourElementsLocked=*/true);
    if (trouves.empty()) return "Geo_" + partie;
  }
}

void InvaliderEspars(const t_esparsModifies& p_espars) {
  for (t_Mat* espar : p_espars) espar->invalider3D();
}

void TransfererAncragesVersMats(t_element3D* p_element, t_element3D* p_elementASauter, t_elt3d_complexe* p_rig,
                                const std::string& p_ident, t_esparsModifies* pv_modifies) {
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(p_element);
  if (!groupe || !p_rig) return;
  int32_t i = 0;
  // The child count is read again on each turn, since a transferred anchor shortens the list.
  while (i < groupe->NbEnfants()) {
    t_element3D* enfant = groupe->Enfant(i);
    if (auto* ancrage = dynamic_cast<t_Ancrage*>(enfant);
        ancrage && TransfererAncrage(*ancrage, *p_rig, p_ident, pv_modifies)) {
      groupe->retirer_element_at_indice(i);  // freed here; the next child takes index i
      continue;
    }
    // The skipped element is compared with children only, not with the starting element.
    // PlacerPriseCotesDansRig can therefore pass the same element for both and still have its
    // contents walked.
    if (enfant && enfant != p_elementASauter)
      TransfererAncragesVersMats(enfant, p_elementASauter, p_rig, p_ident, pv_modifies);
    ++i;
  }
}

void RetirerPointsGeometrieDesMats(const std::string& p_ident, t_elt3d_complexe* p_rig,
                                   t_esparsModifies* pv_modifies) {
  // An empty identifier would take every point named "_…", the user's included.
  if (!p_rig || p_ident.empty()) return;
  // The closing underscore keeps identifiers apart: "geo_a_1_" does not match a point of
  // "Geo_A_12".
  const std::string prefixe = LowerCase(p_ident) + "_";
  ElementRefs espars;
  // Hidden and locked spars are included, as they may carry points of this geometry too.
  p_rig->trouve_elements_genre("MAT", espars, /*p_onlyVisible=*/false, /*p_onlyUnlocked=*/false);
  for (t_element3D* e : espars) {
    auto* mat = dynamic_cast<t_Mat*>(e);
    if (!mat) continue;
    t_pMat& bloc = mat->pMat();
    bool retire = false;
    // Going backwards, a deletion shifts only entries already examined.
    for (int32_t i = bloc.listeNoms.Count() - 1; i >= 0; --i) {
      if (!CommencePar(LowerCase(bloc.listeNoms[i]), prefixe)) continue;
      bloc.listeNoms.Delete(i);
      // The name list may be longer than the point list, so the point is removed only if it
      // exists.
      if (i < bloc.listePoints.Count()) bloc.listePoints.supprimer_element(i);
      retire = true;
    }
    if (retire) EsparModifie(mat, pv_modifies);
  }
}

// The boat must have a rig, which is used without a test. An index outside the sail list simply
// binds no sail, and the scene is placed all the same.
t_element3D* PlacerPriseCotesDansRig(t_bateau& p_bateau, t_PriseCotesOD& p_priseCotes, const std::string& p_ident,
                                     int32_t p_indexVoile, bool p_reloadLayouts, bool p_reloadBattenLayout,
                                     bool p_opaque) {
  t_elt3d_complexe* rig = p_bateau.Rig();
  t_elt_listeVoiles* entree = nullptr;
  if (p_indexVoile >= 0 && p_indexVoile < p_bateau.liste_voiles().Count())
    entree = p_bateau.liste_voiles().get_element(p_indexVoile);
  // The head angles of the sail's native geometry, in degrees for the sheet.
  if (entree && entree->TriNative) {
    // Set before SaveToDES so that the sheet already holds them when it writes its text. Without a
    // native geometry the sheet keeps the angles it had.
    const t_ptri_cordes& native = entree->TriNative->pTriCordes();
    p_priseCotes.SetAnglesTetiere(native.f_angle_corne * kRadEnDeg, native.f_twist_corne * kRadEnDeg);
  }
  // The sheet's DES text compiled into its scene frame.
  TStringList lignes;
  p_priseCotes.SaveToDES(p_ident, &lignes);
  auto repere = std::make_unique<t_repere_cplx>();
  repere->f_identificateur = "Scene_" + p_ident;
  // Until it joins the rig the frame is its own scene, which keeps compilation apart from the
  // boat's.
  repere->reassigne_scene(repere.get());
  if (lignes.Count() > 0)
    compiler_fichier_DES(/*p_nomFichier=*/"", &lignes, repere.get(), /*p_nomSource=*/"", nullptr, nullptr, nullptr);
  // Names free in both the frame and the rig; a lone element stands for its frame.
  repere->reassigne_scene(repere.get());
  repere->CheckNomsEnDouble(repere.get(), rig);
  repere->reassigne_scene(rig->f_scene);
  std::unique_ptr<t_element3D> element;
  // With exactly one child the frame is discarded and the child is placed directly. An empty text
  // yields no child, so the empty frame itself is placed.
  if (repere->NbEnfants() == 1) {
    element = repere->retirer_element_at_indice(0);
    repere.reset();
  } else {
    element = std::move(repere);
  }
  // Into the rig, the spar anchors onto the spars; the whole rig is invalidated after them,
  // so the spars are rebuilt once, there.
  t_element3D* place = element.get();
  // The element must be in the rig before the transfer, which looks for each anchor's frame
  // through the rig.
  rig->ajouter_element(std::move(element));
  rig->reassigne_scene(rig);
  t_esparsModifies espars;
  try {
    TransfererAncragesVersMats(place, place, rig, p_ident, &espars);
  } catch (...) {
    // The rig-wide invalidation is not reached on this path, so spars that already received points
    // are invalidated here before the exception continues.
    InvaliderEspars(espars);
    throw;
  }
  rig->invalider3D();
  // The boat's geometry list is brought up to date from the rebuilt rig before the name is looked
  // up in it.
  p_bateau.RetrouverTrianguFromRig();
  // The sail on the geometry named after the identifier.
  const int32_t t = p_bateau.liste_triangu().IndexNomTriangu(p_ident);
  // A negative result is stored as well, so the entry does not keep the index of an earlier
  // geometry.
  if (entree) entree->indiceTriBateau = t;
  if (t >= 0) {
    if (entree)
      p_bateau.AjusterVoileSurTriangu(p_indexVoile, p_reloadLayouts, p_reloadBattenLayout,
                                      /*p_forceInvalidationVoile=*/true,
                                      /*p_ForceReloadLayoutsIfGeometryModified=*/false);
    if (t_triangulation* tri = p_bateau.liste_triangu().get_element(t)) {
      // Without p_opaque the geometry stays flagged visible and drawn, but with alpha 0. The
      // element block and the triangulation receive the same value.
      const uint8_t alpha = p_opaque ? 255 : 0;
      if (t_pElt* bloc = tri->pTri()) {
        bloc->visible = true;
        bloc->alpha = alpha;
      }
      tri->f_aDessiner = true;
      tri->SetCouleurAlpha(alpha);
      tri->UpdateMatiere(true);
    }
  }
  return place;
}
