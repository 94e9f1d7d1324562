// Drawing and picking traversal of groups.
#include <GL/gl.h>

#include "scene/elt3d_complexe.h"

namespace {

// Carries drawing and picking down a tree of groups. A group emits no geometry here: it sets a GL
// pick name while drawing, then makes the same call on its children. The single-kind passes share
// parcourir, the ray and cone searches share PourEnfantsAChercher, and glDessiner3d_Tout runs its
// own loops, since it also narrows the set of kinds and can draw a group in two passes. At each
// level the children's frame is derived from the one received, and the lock state travels down as
// a flag telling whether all groups above are unlocked.
bool contient(t_ensemble_a_dessiner p_ensemble, DrawKind p_genre) {
  return (p_ensemble & DrawSet(p_genre)) != 0;
}

// The searches by ray or cone go down to every child of a drawn, pickable group that is
// not locked against them, in the children's frame; a locked group locks its children.
template <class Chercher>
void PourEnfantsAChercher(t_elt3d_complexe& p_groupe, const t_mat44& p_repere,
                          bool p_selectionLockedElements, bool p_parentUnlocked,
                          Chercher p_chercher) {
  // Only the group's overall draw switch counts here; f_ensemble_a_dessiner is not consulted, so
  // the kinds searched depend on the p_Dessin flags the callers hand on.
  if (!p_groupe.f_aDessiner) return;
  const t_mat44 repere = p_groupe.RepereEnfants(p_repere);
  // A lock is inherited: under a locked parent this is true even if f_locked is false, and the
  // children then receive false as their own p_parentUnlocked.
  const bool verrouille = !p_parentUnlocked || p_groupe.f_locked;
  // Unlike the drawing passes, which apply this filter only while selecting, a search applies it
  // on each call. p_selectionLockedElements lifts the lock but not f_estSelectionnable.
  if (!p_groupe.f_estSelectionnable || (verrouille && !p_selectionLockedElements)) return;
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i)
    if (t_element3D* e = p_groupe.Enfant(i)) p_chercher(*e, repere, !verrouille);
}

}  // namespace

// The steps every drawing pass shares: whether the group takes part, its children's
// frame, its pick name and its lock state; then each child in order gets the frame and
// whether its parents are all unlocked.
template <class Dessin>
static void parcourir(t_elt3d_complexe& g, const t_mat44& p_repere, int p_genre, bool p_nom,
                      bool p_filtre, bool p_selection, bool p_selectionLockedElements,
                      bool p_parentUnlocked, Dessin p_dessin) {
  if (!g.f_aDessiner) return;
  // A negative kind skips the set test, for passes that belong to no single kind.
  if (p_genre >= 0 && !contient(g.f_ensemble_a_dessiner, DrawKind(p_genre))) return;
  const t_mat44 repere = g.RepereEnfants(p_repere);
  // The name must be loaded before the children draw, so that hits on geometry that loads no name
  // of its own are reported under this group's number. GL ignores the call outside selection mode.
  if (p_nom) glLoadName(GLuint(g.f_numero));
  const bool verrouille = !p_parentUnlocked || g.f_locked;
  // Outside selection, locked and unselectable groups are still drawn. While selecting, a locked
  // group with p_selectionLockedElements false stops here and its whole subtree stays out of the
  // hits.
  if (p_filtre && p_selection &&
      (!g.f_estSelectionnable || (verrouille && !p_selectionLockedElements))) {
    return;
  }
  // Empty slots are skipped. The flag handed on already includes this group's lock, so a child
  // group only has to add its own.
  for (int32_t i = 0; i < g.NbEnfants(); ++i) {
    if (t_element3D* e = g.Enfant(i)) p_dessin(*e, repere, !verrouille);
  }
}

// The vector array received is ignored and the children get nullptr in its place; the facet and
// wireframe passes do the same.
void t_elt3d_complexe::glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                                            bool p_selectionLockedElements, bool p_parentUnlocked,
                                            const t_arrayOfVect3*, bool p_AMD_mode) {
  parcourir(*this, p_repere, DMAILLAGE, true, true, p_selection, p_selectionLockedElements,
            p_parentUnlocked, [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_Mailles(F, p_selection, p_selectionLockedElements, deverrouille,
                                     nullptr, p_AMD_mode);
            });
}

void t_elt3d_complexe::glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                                             bool p_selectionLockedElements, bool p_parentUnlocked,
                                             bool p_UseTexture, int32_t p_TextureMode,
                                             const t_arrayOfVect3*, bool p_AMD_mode) {
  parcourir(*this, p_repere, DFACETTE, true, true, p_selection, p_selectionLockedElements,
            p_parentUnlocked, [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_Facettes(F, p_selection, p_selectionLockedElements, deverrouille,
                                      p_UseTexture, p_TextureMode, nullptr, p_AMD_mode);
            });
}

// Tested against its own kind, DFACETTESFILAIRES, so a group can show wireframe facets while its
// filled facets are switched off, or the reverse.
void t_elt3d_complexe::glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                                    bool p_selectionLockedElements,
                                                    bool p_parentUnlocked, const t_arrayOfVect3*,
                                                    bool p_AMD_mode) {
  parcourir(*this, p_repere, DFACETTESFILAIRES, true, true, p_selection,
            p_selectionLockedElements, p_parentUnlocked,
            [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_FacettesFilaire(F, p_selection, p_selectionLockedElements,
                                             deverrouille, nullptr, p_AMD_mode);
            });
}

void t_elt3d_complexe::glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                                           bool p_selectionLockedElements, bool p_parentUnlocked) {
  parcourir(*this, p_repere, DPOINTS, true, true, p_selection, p_selectionLockedElements,
            p_parentUnlocked, [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_Points(F, p_selection, p_selectionLockedElements, deverrouille);
            });
}

void t_elt3d_complexe::glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                                             bool p_selectionLockedElements, bool p_parentUnlocked) {
  parcourir(*this, p_repere, DNORMALE, true, true, p_selection, p_selectionLockedElements,
            p_parentUnlocked, [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_Normales(F, p_selection, p_selectionLockedElements, deverrouille);
            });
}

// Shadows follow the facet kind: a group without DFACETTE in its set passes no shadow call to its
// children. No pick name is loaded and no selection filter applies, so the lock flag is a constant
// true that the lambda drops.
void t_elt3d_complexe::glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                           const t_vect3& p_dirShadowDec) {
  parcourir(*this, p_repere, DFACETTE, false, false, false, false, true,
            [&](t_element3D& e, const t_mat44& F, bool) {
              e.glDessiner3d_Shadow(F, p_dirShadow, p_dirShadowDec);
            });
}

// The kind -1 means the group's set of kinds cannot hide the indices; f_aDessiner still can.
void t_elt3d_complexe::glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds,
                                                 bool p_facettes, bool p_selection,
                                                 bool p_selectionLockedElements,
                                                 bool p_parentUnlocked, int32_t p_indiceFont) {
  parcourir(*this, p_repere, -1, true, true, p_selection, p_selectionLockedElements,
            p_parentUnlocked, [&](t_element3D& e, const t_mat44& F, bool deverrouille) {
              e.glDessiner3d_IndicesElems(F, p_noeuds, p_facettes, p_selection,
                                          p_selectionLockedElements, deverrouille, p_indiceFont);
            });
}

void t_elt3d_complexe::glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                                         bool p_selectionLockedElements,
                                         t_ensemble_a_dessiner p_ensembleADessiner,
                                         bool p_dessinFilaire, bool p_DessinNormales,
                                         bool p_DessinVolume, bool p_DessinMailles,
                                         bool p_DessinPoints, bool p_parentUnlocked,
                                         bool p_UseTexture, int32_t p_TextureMode,
                                         bool p_AMD_mode) {
  if (!f_aDessiner) return;
  // The set can only shrink on the way down. If the caller allows facets and points and this group
  // allows meshes and facets, the children receive facets alone.
  const t_ensemble_a_dessiner ensemble = p_ensembleADessiner & f_ensemble_a_dessiner;
  const t_mat44 repere = RepereEnfants(p_repere);
  glLoadName(GLuint(f_numero));
  const bool verrouille = !p_parentUnlocked || f_locked;
  // Same rule as in parcourir, written out here because this pass has no single kind to test and
  // goes on with the narrowed set.
  if (p_selection && (!f_estSelectionnable || (verrouille && !p_selectionLockedElements))) return;

  // The children receive this group's lock state, not their own; a child group combines it with
  // its f_locked when called.
  auto dessiner = [&](t_element3D& e) {
    e.glDessiner3d_Tout(repere, p_selection, p_selectionLockedElements, ensemble, p_dessinFilaire,
                        p_DessinNormales, p_DessinVolume, p_DessinMailles, p_DessinPoints,
                        !verrouille, p_UseTexture, p_TextureMode, p_AMD_mode);
  };
  if (f_dessinGroupe) {
    // First pass: colour is written and depth is tested but not stored, so the group's children do
    // not hide one another and later ones paint over earlier ones.
    glDepthMask(GL_FALSE);
    for (int32_t i = 0; i < NbEnfants(); ++i) {
      if (t_element3D* e = Enfant(i)) dessiner(*e);
    }
    glDepthMask(GL_TRUE);
    // Second pass: the same geometry now fills only the depth buffer, so that what is drawn
    // afterwards is hidden behind the group correctly.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (int32_t i = 0; i < NbEnfants(); ++i) {
      t_element3D* e = Enfant(i);
      // Only children marked -1 leave their depth; the others were coloured in the first pass but
      // do not occlude later drawing.
      if (e != nullptr && e->f_dessinGroupeIsElemSecondaire == -1) dessiner(*e);
    }
    // The colour mask is GL state that outlives this call; left off, later drawing would be
    // invisible.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return;
  }
  for (int32_t i = 0; i < NbEnfants(); ++i) {
    t_element3D* e = Enfant(i);
    if (e == nullptr) continue;
    bool enfantVerrouille = verrouille;
    // Only a child group's own lock is looked up here; any other element goes by this group's
    // state.
    if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(e)) {
      enfantVerrouille = verrouille || groupe->f_locked;
    }
    // When this group is locked, getting this far while selecting means p_selectionLockedElements
    // is true, so the lock part refuses only a child group that is itself locked. A refused child
    // is not called at all, so a refused group never reaches its glLoadName.
    if (p_selection &&
        (!e->f_estSelectionnable || (enfantVerrouille && !p_selectionLockedElements))) {
      continue;
    }
    dessiner(*e);
  }
}

// The ray is handed on unchanged and only the frame varies by level. The group adds no hit itself:
// the three lists are passed by reference through the whole descent, without being cleared or
// sorted here.
void t_elt3d_complexe::FillIntersectionAvecDroite(
    const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
    bool p_selectionLockedElements, bool p_parentUnlocked,
    ElementRefs& p_listeElemsAvecIntersection, t_liste_vect3& p_listeIntersections,
    t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon, bool p_modeOrtho,
    float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
    bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
    bool p_DessinNormales) {
  PourEnfantsAChercher(*this, p_repere, p_selectionLockedElements, p_parentUnlocked,
                       [&](t_element3D& e, const t_mat44& repere, bool enfantsLibres) {
                         e.FillIntersectionAvecDroite(
                             repere, p_PtDroite, p_VecDroite, p_selectionLockedElements,
                             enfantsLibres, p_listeElemsAvecIntersection, p_listeIntersections,
                             p_listeDistIntersectionsPtDroite, p_epsilon, p_modeOrtho, p_marge,
                             p_useClipPlans, p_NearClipPlan, p_FarClipPlan, p_DessinFilaire,
                             p_DessinVolume, p_DessinPoints, p_DessinMailles, p_DessinNormales);
                       });
}

// The four points and four normals also go down unchanged. The element list and pv_DebugCount are
// shared by reference, so they run on across all the branches visited.
void t_elt3d_complexe::FillIntersectionAvecConeBaseRect(
    const t_mat44& p_repere, const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
    const t_vect3& p_P4, const t_vect3& p_N1, const t_vect3& p_N2, const t_vect3& p_N3,
    const t_vect3& p_N4, bool p_selectionLockedElements, bool p_parentUnlocked,
    ElementRefs& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
    float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
    bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
    float p_averageDiscretisationDistance, int32_t& pv_DebugCount) {
  PourEnfantsAChercher(*this, p_repere, p_selectionLockedElements, p_parentUnlocked,
                       [&](t_element3D& e, const t_mat44& repere, bool enfantsLibres) {
                         e.FillIntersectionAvecConeBaseRect(
                             repere, p_P1, p_P2, p_P3, p_P4, p_N1, p_N2, p_N3, p_N4,
                             p_selectionLockedElements, enfantsLibres, p_listeElemsAvecIntersection,
                             p_modeOrtho, p_useClipPlans, p_NearClipPlan, p_FarClipPlan,
                             p_DessinFilaire, p_DessinVolume, p_DessinPoints, p_DessinMailles,
                             p_DessinNormales, p_averageDiscretisationDistance, pv_DebugCount);
                       });
}
