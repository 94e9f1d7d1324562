// The sail's display: the switches the 3D view sets, the composite refilled from the
// meshes of the sail's parts at every read (trimmed at a displayed reef), the axis and
// flat-clew lines, the texture projection and the copy of the panel mesh.

#include <cmath>
#include <memory>
#include <utility>

#include "foundation/ke_math_double.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_ris_decoupe.h"
#include "scene/element3d.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/projection_texture.h"

using namespace dbl;

namespace {

const t_coul4 kVoileAffMatiere{0.9f, 0.2f, 0.8f, 0.9f};
const t_coul4 kVoileAffSpeculaire{0.9f, 0.8f, 0.2f, 0.9f};
const t_coul4 kVoileAffZero{0, 0, 0, 0};
const t_coul4 kVoileAffLigne{0.5f, 0, 0, 0.5f};
constexpr float kVoileAffAlphaSurface = 0.3f;
constexpr float kVoileAffAlphaVerticales = 0.5f;
// Display offsets of the patch meshes over the panels.
constexpr float kVoileAffOffsetPatchesInternes = 0.0001f;
// A hundred times smaller than the offset of the inner patches; the patch plan's meshes and the
// battens take it.
constexpr float kVoileAffOffsetPatches = 0.000001f;

// Mesh-type flags of the parts.
constexpr uint32_t kVoileAffTypeComposite = 1, kVoileAffTypePanneaux = 2, kVoileAffTypeLattes = 4,
                   kVoileAffTypePatches = 8, kVoileAffTypeCouturesPatches = 16;

// A two-node line in its own group, with the lines' material.
std::unique_ptr<t_elt3d_complexe> voileAffLigne(const t_vect3& p_A, const t_vect3& p_B) {
  auto e = std::make_unique<t_elt3d_complexe>();
  auto m = std::make_unique<t_3dFilaire>();
  m->Allouer_maille({m->Allouer_Noeud(p_A), m->Allouer_Noeud(p_B)});
  m->f_maillage_Ok = true;
  e->ajouter_element(std::move(m));
  e->SetMatiere(kVoileAffLigne, kVoileAffLigne, kVoileAffLigne, kVoileAffZero);
  return e;
}

// The skeleton's colour with the given opacity, no specular colour but the opacity.
void voileAffMatiereSquelette(t_element3D& p_e, const t_skeleton* p_sk, float p_alpha) {
  // Without a skeleton the mesh turns black at the same opacity. Each channel goes from 0..255 to
  // 0..1, so 51 becomes 0.2 and 255 becomes 1.
  const t_coulRGB c = p_sk ? p_sk->couleur_Squelette() : t_coulRGB{0, 0, 0};
  const t_coul4 couleur{float(c.R) / 255.0f, float(c.G) / 255.0f, float(c.B) / 255.0f, p_alpha};
  p_e.SetMatiere(couleur, couleur, {0, 0, 0, p_alpha}, kVoileAffZero);
}

// The reef line of the displayed reef, when there is one.
struct t_voileAffRis {
  // A null ligne means that no reef trims the display: decoupe then passes the elements through
  // uncopied.
  std::unique_ptr<t_polygone_3d> ligne, prolongee;
  bool surGuindant = false;
  t_vect3 axe{1, 0, 0}, mini{0, 0, 0}, maxi{0, 0, 0};
};

}  // namespace

// ---- Switches

void t_VoileSk::Setvisu_maillage_panneaux_with_outline(bool p_valeur) {
  // The switches leave early on an unchanged value, so that setting one again doesn't invalidate
  // the 3D representation.
  if (visu_maillage_panneaux_with_outline == p_valeur) return;
  visu_maillage_panneaux_with_outline = p_valeur;
  invaliderRepresentation3dVSk(false);
}

void t_VoileSk::Setvisu_maillage_yarnsAllBlack(bool p_valeur) {
  if (visu_maillage_yarnsAllBlack == p_valeur) return;
  visu_maillage_yarnsAllBlack = p_valeur;
  invaliderRepresentation3dVSk(false);
}

void t_VoileSk::SetprojeteMaillagePanneauxSurMoule(bool p_valeur) {
  if (projeteMaillagePanneauxSurMoule == p_valeur) return;
  projeteMaillagePanneauxSurMoule = p_valeur;
  invaliderRepresentation3dVSk(false);
}

void t_VoileSk::Setvisu_maillage_yarnsMode(t_DisplayYarnMode p_valeur) {
  if (visu_maillage_yarnsMode == p_valeur) return;
  visu_maillage_yarnsMode = p_valeur;
  invaliderRepresentation3dVSk(false);
}

void t_VoileSk::Setdirection_eclatement(const t_vect3& p_valeur) { direction_eclatement = single(unit(of(p_valeur))); }

// ---- Small meshes of the sail

t_elt3d_complexe* t_VoileSk::Maillage_axe() {
  // Built on demand and kept until f_maillage_axe_ok is lowered. A tack at x = 0.2 and a clew at x
  // = 5 give a line from (0.2, 0, 0) to (5, 0, 0). With no valid line and no skeleton it returns
  // null, which ajouter ignores.
  if (!f_maillage_axe_ok || !f_maillage_axe) {
    if (!f_skeleton) return nullptr;
    const t_triangle T = f_skeleton->GetTriangle();
    f_maillage_axe = voileAffLigne({T.amure[0], 0, 0}, {T.ecoute[0], 0, 0});
    f_maillage_axe_ok = true;
  }
  return f_maillage_axe.get();
}

t_elt3d_complexe* t_VoileSk::Maillage_clew2d() {
  if (!f_maillage_clew2d_ok || !f_maillage_clew2d) {
    if (!f_skeleton) return nullptr;
    t_vect3 tack, clew, headFwd, headAft;
    GetCornerPointsFctRis(tack, clew, headFwd, headAft);
    f_maillage_clew2d = voileAffLigne(CalculerClew2D(tack, headFwd, clew), clew);
    f_maillage_clew2d_ok = true;
  }
  return f_maillage_clew2d.get();
}

void t_VoileSk::FillProjectionTexture3DInfos(t_projectionTexture& pv_projTexture, int32_t p_projTextureRef) {
  // Without an outline nothing is written, not even the reference, and the caller's previous
  // projection stays.
  t_arbre_zones* racine = f_PlanDeCoupe ? f_PlanDeCoupe->arbre_zones() : nullptr;
  t_contour_zone* contour = racine ? racine->contour() : nullptr;
  if (!contour) return;
  pv_projTexture.textureRef = p_projTextureRef;
  pv_projTexture.projection3DVector = contour->PlanRef_Normale();
  pv_projTexture.projection3DRefU = contour->PlanRef_U();
  pv_projTexture.projection3DRefV = contour->PlanRef_V();
  // Reference 0 centres the projection on the barycentre of the corners, 1 on the tack. With
  // another value, or 1 without a skeleton, the centre already in the structure is kept.
  if (p_projTextureRef == 0)
    pv_projTexture.projection3DCenter = contour->Barycentre_coins();
  else if (p_projTextureRef == 1 && f_skeleton)
    pv_projTexture.projection3DCenter = f_skeleton->GetTriangle().amure;
}

t_elt3d_complexe* t_VoileSk::GetCopieMaillagePanneauPourModeProjectionSurMaillagePanneau(bool p_reset) {
  // The copy is made once and then returned as it is, even if the panel mesh has changed since;
  // p_reset takes a fresh one and ends the life of the pointer returned before. Null when there is
  // neither a kept copy nor a panel mesh.
  if (p_reset) f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.reset();
  if (!f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau && f_PlanDeCoupe)
    if (t_elt3d_complexe* panneaux = f_PlanDeCoupe->maillage_panneaux()) {
      auto copie = std::make_unique<t_elt3d_complexe>();
      copie->copie(*panneaux);
      f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau = std::move(copie);
    }
  return f_CopieMaillagePanneauPourModeProjectionSurMaillagePanneau.get();
}

void t_VoileSk::SetPositionMaillage_3D_sansLeCalculer(const t_mat44& p_position) {
  // With the flag down, Maillage_3D creates the composite if needed and returns before remplir, so
  // the position can be set without building the parts' meshes. It has already emptied the
  // composite by then: the children come back at the next read with the flag up.
  f_maillage_3D_actif = false;
  Maillage_3D();
  f_maillage_3D->SetPosition(p_position);
  f_maillage_3D_actif = true;
}

// ---- The composite

namespace {

// Fills the composite's children in their display order.
class t_voileAffRemplissage {
public:
  t_voileAffRemplissage(t_VoileSk& p_voile, t_elt3d_complexe& p_composite, const t_voileAffRis& p_ris)
      : v(p_voile), m(p_composite), ris(p_ris) {}

  // The element itself, or with a reef line a trimmed copy kept by the sail.
  t_element3D* decoupe(t_element3D* p_e) {
    // The trim changes the element it is given, so it works on a copy and the part's own mesh
    // stays whole for reads without a reef.
    if (!p_e || !ris.ligne) return p_e;
    std::unique_ptr<t_element3D> copie = p_e->get_copy();
    TraiterElementsSelonPolyligne(copie.get(), mat44_identite, *ris.ligne, ris.axe, ris.surGuindant, ris.maxi,
                                  ris.mini);
    // The sail keeps the copy, since the composite only borrows it. Moving the unique_ptr doesn't
    // move the element, so the pointer returned stays valid until Maillage_3D clears the list.
    v.f_copiesDecoupeesRis.push_back(std::move(copie));
    return v.f_copiesDecoupeesRis.back().get();
  }

  // The composite shows the element without owning it: ViderEnfantsMaillage3D takes it back.
  void ajouter(t_element3D* p_e) {
    // This unique_ptr doesn't really own the element: if the composite destroyed it, its real
    // owner would delete it a second time. The children therefore have to be released through
    // ViderEnfantsMaillage3D before they are replaced. Null is skipped, which lets remplir pass a
    // part's result untested.
    if (p_e) m.ajouter_element(std::unique_ptr<t_element3D>(p_e));
  }

  void ajouterDecoupe(t_element3D* p_e) { ajouter(decoupe(p_e)); }

  // A patch or panel part: trimmed, its type added and its display offset set.
  void ajouterType(t_element3D* p_e, uint32_t p_type, float p_offset, const t_projectionTexture* p_texture) {
    // The settings below go to what decoupe returns: to the trimmed copy under a reef, otherwise
    // to the part's own mesh, where they remain after this read.
    t_element3D* e = decoupe(p_e);
    if (!e) return;
    if (p_texture)
      if (auto* c = dynamic_cast<t_elt3d_complexe*>(e)) c->SetProjectionTexture(*p_texture);
    e->add_meshType(p_type);
    if (p_offset > 0) e->set_layoutOffset(p_offset);
    ajouter(e);
  }

  void ajouterSurface(t_surface_trimora* p_surface) {
    if (!p_surface) return;
    t_elt3d_complexe* s = p_surface->GetMaillage3D();
    if (!s) return;
    voileAffMatiereSquelette(*s, v.skeleton(), kVoileAffAlphaSurface);
    ajouterDecoupe(s);
  }

  void remplir();

private:
  t_VoileSk& v;
  t_elt3d_complexe& m;
  const t_voileAffRis& ris;
};

// The order of the tests is the order of the children in the composite, so moving a line changes
// the display order. Plans, skeleton and fourreau can be null and are tested before use. ajouter
// shows an element as it is, ajouterDecoupe trims it at the reef, and ajouterType also sets its
// type, offset and texture.
void t_voileAffRemplissage::remplir() {
  t_skeleton* sk = v.skeleton();
  t_plan_de_coupe* coupe = v.PlanDeCoupe();
  t_plan_de_coupe* lattes = v.PlanDeLattes();
  t_plan_de_coupe* patches = v.PlanDePatches();
  t_plan_de_coupe* fibres = v.PlanFibres();
  t_plan_de_coupe* habillage = v.PlanHabillage();
  t_fourreau* fourreau = v.fourreau();
  // Points at the sail's own projection, which Maillage_3D refreshes before calling remplir; null
  // without properties, and ajouterType then leaves the meshes' projection alone.
  const t_projectionTexture* texture = v.ProprietesVoile() ? &v.ProprietesVoile()->f_projectionTexture : nullptr;

  if (v.visu_maillage_Squelette && sk) {
    ajouter(&sk->Maillage_Squelette());
    ajouter(v.Maillage_clew2d());
  }
  if (sk) {
    if (v.visu_maillage_SqueletteCMax) ajouter(&sk->Maillage_SqueletteCMax());
    if (v.visu_maillage_SqueletteCMaxCurve) ajouter(&sk->Maillage_SqueletteCMaxCurve());
    if (v.visu_maillage_SqueletteFrontBackCurve) ajouter(&sk->Maillage_SqueletteFrontBackCurve());
    if (v.visu_maillage_SqueletteProfilsInduits) ajouter(&sk->maillage_SqueletteProfilsInduits());
  }
  if (lattes) {
    if (v.visu_maillage_sailControls) ajouter(lattes->Maillage_lattesAPlat());
    if (v.visu_maillage_ContourVoile) ajouter(lattes->maillage_outline());
  }
  if (v.visu_maillage_panel_check && coupe) ajouter(coupe->maillage_check_panel());
  if (v.visu_maillage_mat && fourreau) ajouter(fourreau->Maillage_mast());
  // Fibres have two possible places: before the panels, or after the panels and their seams when
  // DisplayOnTop is set. The two tests exclude each other, so they are added once at most.
  // fibresDessus also implies that the plan exists.
  const bool fibresDessus = fibres && fibres->DisplayOnTop();
  if (v.visu_maillage_Fibres && fibres && !fibresDessus) {
    ajouterDecoupe(fibres->maillage_coutures());
    ajouterDecoupe(fibres->maillage_tapes());
  }
  if (v.visu_maillage_panneaux && coupe) ajouterType(coupe->maillage_panneaux(), kVoileAffTypePanneaux, 0, texture);
  if (v.visu_maillage_coutures && coupe) ajouterDecoupe(coupe->maillage_coutures());
  if (v.visu_maillage_Fibres && fibresDessus) {
    for (t_elt3d_complexe* e : {fibres->maillage_coutures(), fibres->maillage_tapes()}) {
      e->f_aRendreSurTexture = true;
      ajouterDecoupe(e);
    }
  }
  if (v.visu_maillage_ligneCams && fourreau && fourreau->UseCamLine()) ajouter(fourreau->Maillage_ligneCams());
  if (v.visu_maillage_fourreau && fourreau) ajouter(fourreau->Maillage_fourreau());
  // Same choice for this plan, with the patches as the dividing point: before them, or after them
  // when DisplayOnTop is set.
  const bool habillageDessus = habillage && habillage->DisplayOnTop();
  if (v.visu_maillage_habillage && habillage && !habillageDessus) ajouterDecoupe(habillage->maillage_coutures());
  if (v.visu_maillage_patches) {
    if (coupe)
      ajouterType(coupe->maillage_patchesInternes(), kVoileAffTypePatches, kVoileAffOffsetPatchesInternes, texture);
    if (patches) {
      ajouterType(patches->maillage_panneaux(), kVoileAffTypePatches, kVoileAffOffsetPatches, texture);
      ajouterType(patches->maillage_coutures(), kVoileAffTypeCouturesPatches, kVoileAffOffsetPatches, nullptr);
      if (v.visu_maillage_habillage) ajouterDecoupe(patches->maillage_courbesStringSail());
      ajouterType(patches->Maillage_AdditionalPanels(), kVoileAffTypePatches, kVoileAffOffsetPatches, nullptr);
    }
  }
  if (v.visu_maillage_habillage && habillageDessus) ajouterDecoupe(habillage->maillage_coutures());
  if (v.visu_maillage_Chords && sk) ajouter(&sk->Maillage_triangle());
  if (v.visu_maillage_moule) ajouterSurface(v.surfaceMoule());
  if (v.visu_maillage_moulePanneaux) ajouterSurface(v.surfacePanneaux());
  if (v.visu_maillage_coupes && sk) ajouter(&sk->Maillage_Coupes());
  if (v.visu_maillage_verticales && v.surfaceMoule())
    if (t_elt3d_complexe* verticales = v.surfaceMoule()->get_maillageVerticales()) {
      voileAffMatiereSquelette(*verticales, sk, kVoileAffAlphaVerticales);
      ajouter(verticales);
    }
  if (v.visu_maillage_contour_aPlat && sk && sk->f_Contour) ajouter(&sk->contour().Maillage_contour_DansLePlan());
  if (v.visu_maillage_coutures && coupe && coupe->arbre_zones()) {
    t_arbre_zones& racine = *coupe->arbre_zones();
    ajouterDecoupe(zone_panneaux::TestContoursInternes(racine, racine, /*p_recursivite=*/true, /*p_numPanneau=*/-1,
                                                       /*p_dessinerContoursInternes=*/true,
                                                       /*p_dessinerCoinsInternes=*/false));
  }
  if (v.visu_maillage_lattes && lattes)
    ajouterType(lattes->maillage_coutures(), kVoileAffTypeLattes, kVoileAffOffsetPatches, nullptr);
  if (v.visu_maillage_axe) ajouter(v.Maillage_axe());
  // The curvature maps are built on the first read with their switch on.
  if (v.visu_maillage_courbure_principales && v.surfaceMoule())
    if (t_elt3d_complexe* principales = v.surfaceMoule()->GetMaillageCourburesPrincipales()) {
      voileAffMatiereSquelette(*principales, sk, kVoileAffAlphaVerticales);
      ajouter(principales);
    }
  if (v.visu_maillage_courbure_gauss && v.surfaceMoule())
    if (t_elt3d_complexe* gauss = v.surfaceMoule()->GetmaillageCourburesGauss()) ajouter(gauss);
}

}  // namespace

// Refills one composite that is created on the first call and then reused. The outline's plane,
// the attributes and the texture projection are refreshed even when the display is inactive; the
// reef and the parts' meshes follow only when it is active. The children are borrowed, from the
// parts or from the trimmed copies kept by the sail.
t_elt3d_complexe* t_VoileSk::Maillage_3D() {
  if (!f_maillage_3D) f_maillage_3D = std::make_unique<t_elt3d_complexe>();
  t_elt3d_complexe& m = *f_maillage_3D;
  m.f_aDessiner = f_aDessiner;
  t_arbre_zones* racine = f_PlanDeCoupe ? f_PlanDeCoupe->arbre_zones() : nullptr;
  if (t_contour_zone* contour = racine ? racine->contour() : nullptr) {
    t_RenduSurTexture& r = m.InfosPourRenduSurTexture;
    r.Origine = contour->Barycentre_coins();
    r.U = contour->PlanRef_U();
    r.V = contour->PlanRef_V();
    r.Normale = contour->PlanRef_Normale();
    // The 2D frame: the map of the unit square onto the outline's bounding box in its plane.
    if (t_polygone_2d* projete = contour->polygone_projete()) {
      const t_cadre cadre = projete->Cadre(/*p_recalc=*/true);
      r.Repere = mat44_identite;
      // Terms 0 and 5 scale, 3 and 7 shift. For a box 4 wide and 10 high whose lowest corner is
      // (1, 2), the centre (0.5, 0.5) of the unit square lands at (3, 7) and (1, 1) at the
      // opposite corner (5, 12).
      r.Repere[0] = cadre.largeur;
      r.Repere[5] = cadre.hauteur;
      r.Repere[3] = cadre.minX;
      r.Repere[7] = cadre.minY;
    }
  }

  // Release the children first, then the copies: in the reverse order the composite would for a
  // moment hold pointers to destroyed elements. Both come before remplir, which appends to
  // whatever the composite still holds.
  ViderEnfantsMaillage3D();
  f_copiesDecoupeesRis.clear();
  m.SetCouleur({120, 120, 120});
  m.SetMatiere(kVoileAffMatiere, kVoileAffMatiere, kVoileAffSpeculaire, kVoileAffZero);
  m.SetIdentificateur("Voile");
  m.f_identificateurDeVoile = f_identificateur;
  m.f_meshType = kVoileAffTypeComposite;
  m.f_genre = "VOILE";

  // Has to precede remplir, which hands this projection to the panels and patches. The reference
  // is passed back unchanged.
  if (f_ProprietesVoile) {
    t_projectionTexture& texture = f_ProprietesVoile->f_projectionTexture;
    FillProjectionTexture3DInfos(texture, texture.textureRef);
  }
  // Inactive display: the caller gets the composite with its attributes up to date and no
  // children.
  if (!f_maillage_3D_actif) return &m;

  t_voileAffRis ris;
  int32_t idRis = -1;
  // The reef line is asked for with the same identity matrix that decoupe trims with, so line and
  // meshes are compared in one frame. When ris.ligne stays null, the parts go into the composite
  // uncut.
  GetInfosPriseRis(mat44_identite, /*p_useRep=*/true, idRis, ris.ligne, ris.prolongee, ris.surGuindant, ris.axe,
                   ris.mini, ris.maxi);
  m.f_dessinGroupe = visu_maillage_panneaux || visu_maillage_moule || visu_maillage_moulePanneaux;
  t_voileAffRemplissage(*this, m, ris).remplir();
  return &m;
}
