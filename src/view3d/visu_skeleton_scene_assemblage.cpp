// The 3D view window's scene: rebuilt from scratch at every switch from copies of the
// boat's rig, of each sail's display mesh, the reference plane and reference-scale model,
// the measurement-rule points and the measurement geometry. The boat's own rig tree and
// sails never enter the scene.

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "des_compiler/ke_compiDes.h"
#include "des_compiler/ke_desStream.h"
#include "foundation/ke_rotations.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/fibres/zone_fibres.h"
#include "sail_placement/triangulation.h"
#include "scene/camera.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/solides.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

// Copies in the scene are drawn in every pass; the horizon circles in the first only.
constexpr t_ensemble_a_dessiner kToutesPasses = 31, kPremierePasse = 1;

// The reference plane: its side without grid and the grid it is divided by (metres).
constexpr double kCotePlanReference = 60;
// A grid setting below 1 metre, zero included, is raised to 1. This avoids a division by zero and
// limits the main grid to 60 cells a side.
constexpr double kGrilleMinimale = 1;
// The radius factor grows by one half per circle, so 41 circles run from 1 to 21 times the first
// radius.
constexpr int32_t kNbCerclesHorizon = 41;
constexpr float kLongueurCercle = 0.001f;
constexpr int32_t kPointsCercle = 180;
constexpr float kAlphaPlan = 0.1f, kAlphaGrille = 0.2f, kAlphaSousGrille = 0.1f;
constexpr int32_t kFacteurSousGrille = 5;

// The measurement-rule points: the cube's edge is the eye's distance to the target over this.
constexpr double kDiviseurAreteCube = 500;
constexpr const char* kGenrePointRegle = "Mes Rule Pt";
constexpr int32_t kRougeOctets = 0x0000FF;

t_mat44 produitMatricesScene(const t_mat44& A, const t_mat44& B) {
  t_mat44 r{};
  ProduitMatrices44(A, B, r);
  return r;
}

t_coul4 composantes(const t_coulRGB& p_c, float p_alpha) {
  return {float(p_c.R) / 255.0f, float(p_c.G) / 255.0f, float(p_c.B) / 255.0f, p_alpha};
}

t_coulRGB coulDepuisOctets(TColor p_couleur) {
  return {uint8_t(p_couleur & 0xFF), uint8_t((p_couleur >> 8) & 0xFF), uint8_t((p_couleur >> 16) & 0xFF)};
}

// The divisor must be at least 1 for the result to fit into a byte. Halves go to the even
// neighbour in the default rounding mode: 255 / 2 = 127.5 gives 128, but 5 / 2 gives 2.
uint8_t diviserOctet(uint8_t p_octet, double p_diviseur) {
  return uint8_t(std::nearbyint(double(p_octet) / p_diviseur));
}

// A copy of a scene element as its own kind.
template <class T>
std::unique_ptr<T> copieElement(const T& p_source) {
  // get_copy returns the base type, so the cast checks what was really copied. If it is another
  // kind, the copy is destroyed on return and the caller gets null, which the callers in this file
  // test for.
  std::unique_ptr<t_element3D> copie = p_source.get_copy();
  if (auto* t = dynamic_cast<T*>(copie.get())) {
    // Ownership is given up only once the cast has succeeded. Otherwise two pointers would own the
    // copy, or a failed cast would leak it.
    copie.release();
    return std::unique_ptr<T>(t);
  }
  return nullptr;
}

// The texture of a stream loaded once; its number, ratio, offset and size go to p_projection.
void chargerTextureUneFois(TVisionneuse3D& p_vue, TStream& p_stream, t_projectionTexture& p_projection) {
  p_stream.SetPosition(0);
  // The number starts at -1, and callers take a negative idTexture as not yet loaded. If the
  // loader leaves it unchanged, the load is tried again at the next assembly.
  int32_t id = -1;
  t_vect2 offset{0, 0};
  TPoint taille{0, 0};
  p_vue.LoadTextureFromBitmap("", &p_stream, /*p_fond=*/false, /*p_crop=*/true, /*p_FlipVertAxis=*/false, id, offset,
                              taille);
  p_projection.idTexture = id;
  // Width over height, so 512 by 256 gives 2. A height of zero falls back to 1 instead of dividing
  // by zero.
  p_projection.ratioTexture = taille.Y == 0 ? 1.0f : float(taille.X) / float(taille.Y);
  p_projection.offsetTexture = offset;
  p_projection.sizeBitmap = {float(taille.X), float(taille.Y)};
}

// The geometry the sail of the boat hangs on, or none.
t_triangulation* trianguDeVoile(const t_bateau& p_bateau, const t_VoileSk* p_voile) {
  // Two steps lead from the sail to its geometry: its index in the boat's sail list, then the
  // index of the geometry stored for it. Both are checked, and a sail that is not in the list or
  // not attached gives null.
  const int32_t iVoile = p_bateau.liste_voiles().getIndiceVoile(p_voile);
  if (iVoile < 0) return nullptr;
  const int32_t iTri = p_bateau.liste_voiles().get_indiceTriBateau(iVoile);
  if (iTri < 0 || iTri >= p_bateau.liste_triangu().Count()) return nullptr;
  return p_bateau.liste_triangu().get_element(iTri);
}

// Every element of the tree, groups included, loses its identifier.
void viderIdentificateurs(t_elt3d_complexe& p_groupe) {
  ElementRefs tous;
  p_groupe.FillListeElementsEclates(tous, /*p_visibleStatus=*/2);
  // RattacherVoileAuRig searches the scene by identifier. With theirs emptied, the elements of the
  // scale model cannot be found in place of a rig geometry that bears the same name.
  for (t_element3D* e : tous) e->f_identificateur.clear();
}

std::unique_ptr<t_elt3d_complexe> lireModeleEchelle(const std::string& p_fichier) {
  auto memoire = std::make_unique<TMemoryStream>();
  memoire->LoadFromFile(p_fichier);
  auto modele = std::make_unique<t_elt3d_complexe>();
  memoire->SetPosition(0);
  // The content decides the format, not the file extension: a valid stream goes to the binary
  // reader and anything else is compiled as text lines. The position is set back to 0 before each
  // reader, as the bytes before it would otherwise be skipped.
  if (t_desFileDescriptor::IsStreamValid(*memoire)) {
    t_desStreamReader lecteur(memoire.get());
    if (!lecteur.lire_groupeElems3D()) return nullptr;
    // The group read, with its own placement, becomes the model's one child.
    modele->ajouter_element(std::move(lecteur.f_groupeElems3D));
    // The group was moved out above and left a null pointer in the reader. A fresh empty group
    // takes its place before the reader is destroyed.
    lecteur.f_groupeElems3D = std::make_unique<t_elt3d_complexe>();
  } else {
    TStringList lignes;
    memoire->SetPosition(0);
    lignes.LoadFromStream(*memoire);
    compiler_lignes_DES(lignes, p_fichier, modele.get(), nullptr);
  }
  return modele;
}

}  // namespace

void TFormVisuSkeleton::AssemblerScene() { ConstruireScene(); }

// ---------------------------------------------------------------------------------------
// The whole scene

void TFormVisuSkeleton::ConstruireScene() {
  TVisionneuse3D& v = Visionneuse3DSkeleton();
  t_elt3d_complexe& scene = v.Scene();

  // Preparation.
  PanelCheckPanels->setVisible(TBXItemPanelCheck->isChecked());
  PlacerPanneauCheck();
  if (f_voileSk) {
    // The threshold is kept in millimetres and passed on in metres: 5 becomes 0.005.
    if (t_plan_de_coupe* coupe = f_voileSk->PlanDeCoupe()) coupe->SetdistMouldPanelMax(f_seuilDistanceMm / 1000.0f);
    if (t_plan_de_coupe* fibres = f_voileSk->PlanFibres()) {
      fibres->f_FactEclatementTapes = f_facteurEclatementTapes;
      fibres->f_EclatementTapes = f_eclatementTapes;
    }
  }
  majAvertissementScriptsFibres();
  PlacerAvertissements();
  // The boat's own rig is brought up to date before AjouterRigAScene copies it. The work is
  // skipped when the mast item is off, as no copy is made then, and the pending recalculation
  // stays flagged.
  const bool avecRig = f_bateau && f_bateau->Rig() && TBXItemBoatMast->isChecked();
  if (avecRig) {
    t_elt3d_complexe& rig = *f_bateau->Rig();
    // For the recalculation the rig acts as its own scene, since it is not part of the view's. The
    // copy is pointed to the view's scene later, in AjouterRigAScene.
    rig.reassigne_scene(&rig);
    rig.reassigne_elementsAnnexes(f_bateau->f_chercheurVoileSk.get());
    if (f_bateau->recalculerAvantDessin()) {
      rig.invalider3D();
      rig.Recalculer3D();
      // Cleared after the work, so the next assemblies copy the rig without computing it again.
      f_bateau->SetrecalculerAvantDessin(false);
    }
  }

  // Elements.
  const bool testProfondeur = TBXItemDepthTest->isChecked();
  const bool ordreRig = TBXItemRigOrder->isChecked();
  const bool toutesVoiles = TBXItemAllVizad->isChecked();
  // Adds the other sails first and the current one last. The current sail is left out of the loop
  // because it has its own call with p_voileCourante set; otherwise it would be added twice.
  auto ajouterVoilesALaRacine = [&] {
    if (!f_bateau) return;
    if (toutesVoiles) {
      const t_liste_voiles& voiles = f_bateau->liste_voiles();
      for (int32_t i = 0; i < voiles.Count(); ++i) {
        t_VoileSk* voile = voiles.get_voileSk(i);
        if (voile && voile != f_voileSk) AjouterVoileAScene(voile, /*p_voileCourante=*/false, scene);
      }
    }
    if (f_voileSk) AjouterVoileAScene(f_voileSk, /*p_voileCourante=*/true, scene);
  };
  // The rig has to be in the scene before the sails here, because RattacherVoileAuRig looks for
  // each sail's geometry among the copied elements. With the rig missing, the sails end up at the
  // root.
  if (testProfondeur && ordreRig) {
    AjouterMesureAScene();
    AjouterRigAScene();
    AjouterReferencesAScene();
    if (f_bateau) {
      auto rattacher = [&](t_VoileSk* p_voile, bool p_courante) {
        // A temporary group collects the mesh copy and any rule points of one sail, so that they
        // are hung on the rig together.
        auto conteneur = std::make_unique<t_elt3d_complexe>();
        AjouterVoileAScene(p_voile, p_courante, *conteneur);
        RattacherVoileAuRig(p_voile, scene, std::move(conteneur));
      };
      if (f_voileSk) rattacher(f_voileSk, true);
      if (toutesVoiles) {
        const t_liste_voiles& voiles = f_bateau->liste_voiles();
        for (int32_t i = 0; i < voiles.Count(); ++i) {
          t_VoileSk* voile = voiles.get_voileSk(i);
          if (voile && voile != f_voileSk) rattacher(voile, false);
        }
      }
    }
  } else if (testProfondeur) {
    AjouterMesureAScene();
    ajouterVoilesALaRacine();
    AjouterRigAScene();
    AjouterReferencesAScene();
  } else {
    // With the depth test off, the elements are added from background to foreground: references,
    // rig, other sails and finally the current sail.
    AjouterReferencesAScene();
    AjouterRigAScene();
    ajouterVoilesALaRacine();
  }
  AjouterMesureAScene();

  // View switches, after the elements so that the scene's own switches reach them all.
  v.SetDessinFilaire(TBXItemNet->isChecked());
  v.SetDessinVolume(TBXItemVolume->isChecked());
  v.SetDoubleDessin(TBXItemDrawTwice->isChecked());
  v.SetDessinIndiceNoeuds(TBXItemNodesIDs->isChecked());
  v.SetDessinIndiceFacettes(TBXItemFacesIDs->isChecked());
  v.SetDessinMailles(TBXItemMailles->isChecked());
  v.SetDepthTest(testProfondeur);
  v.SetDepthTestMode(TBXItemAdaptativeDT->isChecked() ? 1 : 0);
  scene.SetUseTransparency(TBXItemTransparency->isChecked());
  scene.SetDraw3dOutline(TBXItem3DOutline->isChecked());
  v.SetTriedreVisible(TBXItemTrihedron->isChecked());
  v.SetColorMaterial(TBXItemColorMaterial->isChecked());
  v.SetModeProjection(TBXItemPerspective->isChecked() ? MPPerspective : MPOrtho);
}

void TFormVisuSkeleton::majAvertissementScriptsFibres() {
  bool masque = false;
  // Each link may be missing: no sail, no fibre plan, no script window or no zone tree means no
  // warning.
  if (f_voileSk && f_voileSk->PlanFibres() && FormShowHideStringScripts && f_voileSk->PlanFibres()->arbre_zones()) {
    // The zone, its branches and its layers.
    std::vector<t_ScriptStringSail*> scripts;
    zone_fibres::FillList_ScriptStringSailRecurse(*f_voileSk->PlanFibres()->arbre_zones(), scripts, nullptr);
    // One script switched off in 3D is enough to show the warning. Null entries are skipped, and
    // an empty list shows nothing.
    masque = std::any_of(scripts.begin(), scripts.end(), [](const t_ScriptStringSail* s) {
      return s && !s->f_scriptVisible3D;
    });
  }
  PanelWarningYarnScriptHidden->setVisible(masque);
}

// A followed camera gives the view point again, now that its copy is in the new scene.
void TFormVisuSkeleton::suivreCamera() { MajVueCamera(); }

// ---------------------------------------------------------------------------------------
// Sails

void TFormVisuSkeleton::AjouterVoileAScene(t_VoileSk* p_voile, bool p_voileCourante, t_elt3d_complexe& p_conteneur) {
  if (!p_voile) return;
  t_VoileSk& s = *p_voile;
  const t_configRecord_View3D& reglages = ConfigVisu3D().View3D;
  TVisionneuse3D& v = Visionneuse3DSkeleton();

  // The display switches.
  const bool squelette = TBXItemSkeleton->isChecked();
  // The switches are written to the sail itself, not to the copy. They must be set before
  // Maillage_3D() is asked for its mesh further down, or the copy would show the former choices.
  s.visu_maillage_axe = false;
  s.visu_maillage_Chords = TBXItemChords->isChecked();
  s.visu_maillage_Squelette = squelette;
  // The four extras of the skeleton need both the menu item and their own setting, so switching
  // the skeleton off removes them all without changing the settings.
  s.visu_maillage_SqueletteCMax = squelette && reglages.DisplayCamberMaxPosOnProfiles;
  s.visu_maillage_SqueletteCMaxCurve = squelette && reglages.DisplayCamberMaxPosCurve;
  s.visu_maillage_SqueletteFrontBackCurve = squelette && reglages.DisplayFrontBackPosCurve;
  s.visu_maillage_SqueletteProfilsInduits = squelette && reglages.DisplayProfilsInduits;
  s.visu_maillage_ContourVoile = TBXItemOutline->isChecked();
  s.visu_maillage_moule = TBXItemMould->isChecked();
  s.visu_maillage_moulePanneaux = TBXItemMouldPanels->isChecked();
  s.visu_maillage_sailControls = TBXItemMiscControls->isChecked();
  s.visu_maillage_mat = TBXItemMast->isChecked();
  s.visu_maillage_fourreau = TBXItemSocket->isChecked();
  s.visu_maillage_ligneCams = TBXItemCamLine->isChecked();
  s.visu_maillage_lattes = TBXItemBattens->isChecked();
  s.visu_maillage_coutures = TBXItemSeams->isChecked();
  s.visu_maillage_panneaux = TBXSubmenuPanels->menuAction()->isChecked();
  s.Setvisu_maillage_panneaux_with_outline(TBXItemWithOutlines->isChecked());
  s.visu_maillage_patches = TBXItemPatches->isChecked();
  const bool fils = TBXSubmenuYarns->menuAction()->isChecked();
  s.visu_maillage_Fibres = fils;
  // The yarn mode is changed only while yarns are shown; otherwise the sail keeps the mode it had.
  if (fils)
    s.Setvisu_maillage_yarnsMode(TBXItemDisplayYarns->isChecked() ? t_VoileSk::DisplayAllYarns
                                                                   : t_VoileSk::DisplayPasses);
  s.Setvisu_maillage_yarnsAllBlack(TBXItemDrawAllBlack->isChecked());
  s.SetprojeteMaillagePanneauxSurMoule(TBXItemProjectOnMould->isChecked());
  s.visu_maillage_habillage = TBXItemDetails->isChecked();
  s.visu_maillage_verticales = TBXSubmenuVerticals->menuAction()->isChecked();
  s.visu_maillage_coupes = TBXSubmenuSections->menuAction()->isChecked();
  s.visu_maillage_courbure_principales = TBXSubmenuCurvaturesPolars->menuAction()->isChecked();
  s.visu_maillage_panel_check = TBXItemPanelCheck->isChecked();
  s.visu_maillage_courbure_gauss = TBXSubmenuCurvaturesColours->menuAction()->isChecked();

  // The logo, loaded into a texture once.
  if (t_proprietesVoile* proprietes = s.ProprietesVoile()) {
    TMemoryStream* logo = proprietes->f_LogoBitmapMemoryStream.get();
    // Loaded before the mesh is asked for and copied. The texture number is stored in the sail's
    // properties, so later assemblies find it at 0 or more and skip the load.
    if (logo && logo->Size() > 0 && proprietes->f_projectionTexture.idTexture < 0)
      chargerTextureUneFois(v, *logo, proprietes->f_projectionTexture);
  }

  // The copy of the display mesh.
  t_elt3d_complexe* maillage = s.Maillage_3D();
  // A sail without a display mesh adds nothing to the scene, not even its rule points.
  if (!maillage) return;
  std::unique_ptr<t_elt3d_complexe> copie = copieElement(*maillage);
  if (!copie) return;
  copie->f_ensemble_a_dessiner = kToutesPasses;
  // Taken now because the copy is moved into the container below, while the rule points still need
  // its matrix.
  const t_mat44 placement = copie->f_position;

  // A sail whose geometry is hidden is hidden with it.
  bool masquee = false;
  if (reglages.HideVizadAssociatedToHiddenGeometries && f_bateau)
    if (t_triangulation* tri = trianguDeVoile(*f_bateau, p_voile); tri && !tri->IsVisibleRecurse()) {
      // The copy still goes into the scene but is marked as not drawn. The flag belongs to the
      // copy, so the sail itself stays unchanged.
      copie->f_aDessiner = false;
      masquee = true;
    }

  p_conteneur.ajouter_element(std::move(copie));
  // Raised when the current sail can really be seen. This method does not lower it, so it must be
  // cleared before a new assembly.
  if (p_voileCourante && !masquee && s.f_aDessiner) f_voileCouranteDessinee = true;

  // The measurement-rule points of the current sail.
  if (!p_voileCourante || masquee || f_MRulesMasquees) return;
  t_interfaceGaugeParameters* regles = HoteLogiciel().GetCurrentGaugeParameters();
  if (!regles) return;
  const t_vect3 oeil = v.PositionOeil().xyz(), vise = v.PositionVisee().xyz();
  // The edge follows the viewing distance, so the cube looks about the same size from near or far:
  // 10 metres give 0.02. It is computed during the assembly, and this code does not adapt it to
  // later zooms.
  const float arete = float(std::hypot(double(oeil[0]) - vise[0], double(oeil[1]) - vise[1], double(oeil[2]) - vise[2]) /
                            kDiviseurAreteCube);
  // The loop runs over its own copy of the names, so it does not depend on what RetournePoint does
  // inside the rules object.
  const TStringList noms = regles->f_nomsPointsUsedForGauge;
  for (const std::string& nom : noms.Lines()) {
    bool erreur = false;
    const t_vect3 point = regles->RetournePoint(nom, erreur);
    // A name the rules cannot resolve is left out, and the other points are still drawn.
    if (erreur) continue;
    auto placer = [&](std::unique_ptr<t_element3D> p_element) {
      // The points come in the sail's own coordinates. The placement of the mesh is multiplied on
      // the left of the element's own matrix, so it is applied last and carries the point along
      // with the sail.
      p_element->f_position = produitMatricesScene(placement, p_element->f_position);
      p_conteneur.ajouter_element(std::move(p_element));
    };
    if (reglages.DrawMrulesPointsTwice)
      placer(CreerCubeCentre(point, kGenrePointRegle, /*p_dessinerCentre=*/false, arete, kRougeOctets));
    // Two points are laid on the same spot: green at full size, then white at half size. With a
    // size of 8, a white core of 4 sits inside a green border.
    for (const bool blanc : {false, true}) {
      auto pt = std::make_unique<t_3dFilaire>();
      pt->Allouer_PointInt(point);
      pt->SetPointSize(blanc ? reglages.PointSize / 2 : reglages.PointSize);
      pt->f_useTransparency = false;
      pt->f_genre = kGenrePointRegle;
      pt->f_identificateur = "Mes. Rule Pt: " + nom;
      const t_coul4 c = blanc ? t_coul4{1, 1, 1, 1} : t_coul4{0, 0.5f, 0, 1};
      pt->SetCouleur(blanc ? t_coulRGB{255, 255, 255} : t_coulRGB{0, 128, 0});
      pt->SetMatiere(c, c, c, {0, 0, 0, 0});
      placer(std::move(pt));
    }
  }
}

void TFormVisuSkeleton::RattacherVoileAuRig(t_VoileSk* p_voile, t_elt3d_complexe& p_scene,
                                            std::unique_ptr<t_elt3d_complexe> p_conteneur) {
  t_element3D* parent = nullptr;
  if (f_bateau)
    if (t_triangulation* tri = trianguDeVoile(*f_bateau, p_voile))
      if (t_element3D* copieTri = p_scene.trouve_element(tri->f_identificateur, /*p_onlyInChildElems=*/false))
        parent = p_scene.parent_element(copieTri);
  // Null when no geometry was found, when it has no parent or when the parent is not a group. All
  // these cases take the fallback below.
  auto* groupeParent = dynamic_cast<t_elt3d_complexe*>(parent);
  // The elements leave the container without being destroyed, as they now belong to this vector.
  // The container is then deleted empty at the end of the call.
  std::vector<std::unique_ptr<t_element3D>> elements = p_conteneur->f_elements.vider_sans_detruire();
  if (groupeParent) {
    auto groupe = std::make_unique<t_elt3d_complexe>();
    groupe->f_positionnementGlobal = true;
    for (auto& e : elements) groupe->ajouter_element(std::move(e));
    groupeParent->ajouter_element(std::move(groupe));
  } else {
    // Without a rig group to hang on, the elements go straight to the root of the scene, so the
    // sail is still shown.
    for (auto& e : elements) p_scene.ajouter_element(std::move(e));
  }
}

// ---------------------------------------------------------------------------------------
// Rig and references

void TFormVisuSkeleton::AjouterRigAScene() {
  // Cleared before any return, so that it cannot go on pointing to the copy of an earlier scene
  // when no rig is added.
  f_rigAffiche = nullptr;
  if (!f_bateau || !f_bateau->Rig() || !TBXItemBoatMast->isChecked()) return;
  TVisionneuse3D& v = Visionneuse3DSkeleton();
  t_elt3d_complexe& rig = *f_bateau->Rig();
  ElementRefs texturés;
  // Textures are loaded on the boat's own rig before the copy is made. The copy takes the numbers
  // with it, and the next assembly finds them set and loads nothing.
  rig.FillListeElemsWithTexture(texturés);
  for (t_element3D* e : texturés) {
    auto* maillage = dynamic_cast<t_3dFilaire*>(e);
    if (!maillage || maillage->f_projectionTexture.idTexture >= 0) continue;
    TStream* flux = maillage->GetStreamTexture();
    if (flux && flux->Size() > 0) chargerTextureUneFois(v, *flux, maillage->f_projectionTexture);
  }
  std::unique_ptr<t_elt3d_complexe> copie = copieElement(rig);
  if (!copie) return;
  copie->f_ensemble_a_dessiner = kToutesPasses;
  // The copy still refers to the scene and annex elements set on the boat's rig, so both are
  // replaced by the view's before it is added.
  copie->reassigne_scene(&v.Scene());
  copie->reassigne_elementsAnnexes(v.Scene().f_elementsAnnexes);
  // An unowned pointer, taken before the copy is moved away. It is valid only as long as the scene
  // keeps this element.
  f_rigAffiche = copie.get();
  v.Scene().ajouter_element(std::move(copie));
}

void TFormVisuSkeleton::AjouterReferencesAScene() {
  t_elt3d_complexe& scene = Visionneuse3DSkeleton().Scene();
  if (TBXItemRefScale->isChecked() && f_modeleEchelle) {
    f_modeleEchelle->f_ensemble_a_dessiner = kToutesPasses;
    // The scene receives a copy, so the loaded model survives when the scene is rebuilt and the
    // file need not be read again.
    if (std::unique_ptr<t_elt3d_complexe> copie = copieElement(*f_modeleEchelle)) scene.ajouter_element(std::move(copie));
  }
  if (!TBXItemRefPlan->isChecked()) return;

  const t_configRecord_View3D& reglages = ConfigVisu3D().View3D;
  const t_coulRGB C = coulDepuisOctets(reglages.ReferencePlanColor);
  const float h = reglages.ReferencePlanHeight;
  const double g = reglages.ReferencePlanGridSize < kGrilleMinimale ? kGrilleMinimale : reglages.ReferencePlanGridSize;
  const bool grille = reglages.ReferencePlanShowGrid;
  // The number of cells is rounded and the side then adjusted to whole cells. A grid of 7 gives 60
  // / 7 = 8.57, so 9 cells and a side of 63 metres. Without a grid the side stays at 60.
  const int32_t n = grille ? int32_t(std::nearbyint(kCotePlanReference / g)) : 1;
  const float cote = float(grille ? n * g : kCotePlanReference);

  auto parametresPlan = std::make_unique<t_pCarre>();
  parametresPlan->nom = "RefPlan";
  parametresPlan->teinte = C;
  parametresPlan->posi = {0, h, 0};
  parametresPlan->angles = {0, 0, 0};
  parametresPlan->largeur = cote;
  parametresPlan->nbCases = 1;
  // Makes one square from its own copy of the shared parameters, as the element takes ownership of
  // them. The squares have no identifier and cannot be selected, so they don't get in the way of
  // picking the boat.
  auto carre = [&](int32_t p_cases, bool p_grilleSeule, float p_alpha) {
    auto p = std::make_unique<t_pCarre>(*parametresPlan);
    p->nbCases = p_cases;
    p->GrilleSeule = p_grilleSeule;
    auto plan = std::make_unique<t_Carre>(std::move(p));
    plan->f_identificateur.clear();
    plan->f_estSelectionnable = false;
    plan->SetCouleur(C);
    plan->SetMatiere(composantes(C, p_alpha), composantes(C, p_alpha), {0, 0, 0, p_alpha}, {0, 0, 0, 0});
    plan->f_ensemble_a_dessiner = kToutesPasses;
    return plan;
  };
  scene.ajouter_element(carre(1, /*p_grilleSeule=*/false, kAlphaPlan));

  if (reglages.ReferencePlanShowHorizonCircles) {
    // Half the diagonal of the plane, so the first circle passes through its corners: a side of 60
    // gives 42.43 metres.
    const float rayonBase = float(std::numbers::sqrt2 * cote / 2);
    for (int32_t k = 0; k < kNbCerclesHorizon; ++k) {
      // The same factor widens the radius and darkens the colour. It runs 1, 1.5, 2 and so on up
      // to 21: a component of 255 falls to 128 on the third circle and to 12 on the last, whose
      // radius is about 891 metres.
      const double t = k / 2.0 + 1;
      auto p = std::make_unique<t_pCone>();
      const t_coulRGB teinte{diviserOctet(C.R, t), diviserOctet(C.G, t), diviserOctet(C.B, t)};
      p->teinte = teinte;
      p->Longueur = kLongueurCercle;
      p->Npoints = kPointsCercle;
      const float rayon = float(rayonBase * t);
      // Equal sections at both ends turn the cone into a cylinder, and its length of a millimetre
      // makes it look like a line.
      p->SectionBase = {rayon, rayon};
      p->SectionSommet = {rayon, rayon};
      p->posi = {0, h, 0};
      p->angles = {float(std::numbers::pi / 2), 0, 0};
      auto cercle = std::make_unique<t_Cone>(std::move(p));
      cercle->f_identificateur.clear();
      cercle->f_estSelectionnable = false;
      cercle->SetCouleur(teinte);
      cercle->SetMatiere(composantes(teinte, kAlphaPlan), composantes(teinte, kAlphaPlan), {0, 0, 0, kAlphaPlan},
                         {0, 0, 0, 0});
      cercle->f_ensemble_a_dessiner = kPremierePasse;
      scene.ajouter_element(std::move(cercle));
    }
  }
  if (grille) {
    scene.ajouter_element(carre(n, /*p_grilleSeule=*/true, kAlphaGrille));
    // Each cell is divided by 5 along both sides: a grid of 10 metres has 6 cells a side, and the
    // finer one has 30 cells of 2 metres at half the opacity.
    if (reglages.ReferencePlanShowSubGrid)
      scene.ajouter_element(carre(kFacteurSousGrille * n, /*p_grilleSeule=*/true, kAlphaSousGrille));
  }
}

void TFormVisuSkeleton::ChargerModeleEchelle() {
  // The former model is dropped first, so every early return below leaves no model instead of an
  // outdated one.
  f_modeleEchelle.reset();
  const t_configRecord_View3D& reglages = ConfigVisu3D().View3D;
  const std::string fichier = Trim(reglages.RefScaleModelFilename);
  std::error_code erreur;
  // The overload with an error code does not throw, so a path that cannot be examined counts as no
  // file.
  if (fichier.empty() || !std::filesystem::is_regular_file(fichier, erreur)) return;
  std::unique_ptr<t_elt3d_complexe> modele;
  try {
    modele = lireModeleEchelle(fichier);
  } catch (const std::exception&) {
    return;  // an unreadable model is no model, without a message
  }
  if (!modele) return;
  bool mis = false;
  // Scaling comes before the placement is set, so the position from the settings is not multiplied
  // by the scale factors. Positions inside the model are scaled with the points, which keeps its
  // parts together.
  modele->ScaleElemVect3({reglages.RefScaleMultX, reglages.RefScaleMultY, reglages.RefScaleMultZ},
                         /*p_scaleIntPts=*/true, /*p_scalePosition=*/true, mis);
  // The settings hold degrees and the matrix function takes radians: 90 becomes about 1.571.
  const float degres = float(std::numbers::pi / 180);
  t_mat44 placement = mat44_identite;
  MatriceTransformation44({reglages.RefScaleRotX * degres, reglages.RefScaleRotY * degres, reglages.RefScaleRotZ * degres},
                          {reglages.RefScalePosX, reglages.RefScalePosY, reglages.RefScalePosZ}, /*p_flagY=*/1,
                          placement);
  // Replaces the matrix of the outer group. A group read from a binary stream is a child of it and
  // keeps its own placement underneath.
  modele->f_position = placement;
  viderIdentificateurs(*modele);
  // Stored only when scaled, placed and stripped of identifiers, so AjouterReferencesAScene never
  // copies a half-prepared model.
  f_modeleEchelle = std::move(modele);
}
