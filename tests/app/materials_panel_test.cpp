// The materials panel in the real main window: the list of groups offered for the current
// sail, the picks of the 3D view that give panels a group, the toggle, and the material
// map files.

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitMaterialsMapping.h"
#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_disposition.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/zone_identification.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/sail_fixtures.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace materials_panel_test {

using namespace testsupport;
using viewer_app::ViewerFixture;

// The material groups of the test sail, in the sail's order.
const std::vector<std::string> kGroupes = {"DACRON", "MYLAR", "KEVLAR"};

// A straight internal-patch curve across the zone at ratio p_ratio of its height, running
// along x by p_dx: its sub-patches are those of the crossed panel and of the whole panels
// on its right.
void ajouterPatchInterne(t_arbre_zones& z, float p_ratio, float p_dx = 1) {
  // The contour polygon is reduced to its bounding box, so the curve's place depends on the zone's
  // extent alone and not on the number or order of its points.
  const t_polygone_2d& r = *z.contour()->Get_polygone_projete();
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  // The start values lie far outside the expected coordinates, so the first point replaces all
  // four; an empty polygon would leave the box inverted.
  for (const t_vect2& p : r.Items())
    xmin = std::min(xmin, p[0]), xmax = std::max(xmax, p[0]), ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]);
  t_res_idpoly res;
  // The cutting line passes through the middle of the box at the wanted height: for ymin 0, ymax
  // 10 and a ratio of 0.6 it runs at y = 6. The sign of p_dx sets its direction, and with it the
  // side the sub-patches are taken from.
  IntersectionDroitePolyOrientee(r, {0.5f * (xmin + xmax), ymin + p_ratio * (ymax - ymin)}, {p_dx, 0}, res);
  auto c = std::make_unique<t_couture>(&z, res, 0.0f, cubik, DispoContraintesParDefaut(), false, false, false, 0);
  // The type is set while c still owns the curve; after the move on the next line c is empty and
  // must not be used.
  c->SetType_Couture_Patch_Interne(1);
  z.ajouter_couture_patchInterne(std::move(c));
}

// The cambered test sail: a cutting plan of four panels "Z1_0" (foot) to "Z1_3" whose one
// internal patch has its sub-patches "PZ1_0_0" on panel 2 and "PZ1_0_1" on panel 3, a
// patches plan "P2" of two panels, three material groups.
std::unique_ptr<t_VoileSk> voileMateriaux(const std::string& p_ident) {
  // The steps build on each other: skeleton, surfaces, plans, seams, then the global naming, and
  // last the groups given to the named pieces. Panels and patches exist only once the seams are
  // in, so the groups cannot be handed out earlier.
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(CamberedSailDesign()), kFarFutureStamp, rtSingle, v.get()));
  v->f_identificateur = p_ident;
  v->ReconstruireSurfaces();
  v->InitPlans();
  // This reference is taken before the plan is rebuilt and used after it, so it relies on the plan
  // keeping the same tree object.
  t_arbre_zones& coupe = *v->PlanDeCoupe()->arbre_zones();
  v->PlanDeCoupe()->reconstruire();
  // Three seams cut the zone into four panels, Z1_0 to Z1_3. The patches plan below gets one seam,
  // hence the two panels P2_0 and P2_1.
  zone_disposition::CreateSeamsForPlanBeforeBroadseaming(coupe, true, 3);
  // A direction of -1 with a height ratio of 0.6 makes the patch cross panel 2 and cover panel 3
  // above it, which gives PZ1_0_0 and PZ1_0_1. The patch tests rely on this pairing.
  ajouterPatchInterne(coupe, 0.6f, -1);
  v->PlanDePatches()->reconstruire();
  zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*v->PlanDePatches()->arbre_zones(), true, 1);
  // Names are refreshed after the last seam is added, since the tests look every piece up by its
  // name.
  v->Raffraichir_identification_globale();
  t_listeGroupTissu& groupes = *v->ListeGroupeTissu();
  // The list is emptied first so that indices 0, 1 and 2 are exactly the entries of kGroupes; the
  // tests use these numbers as row numbers.
  groupes.vider();
  // Red sits in the low byte: 0xFF0000, given to KEVLAR, is drawn as pure blue, which the row
  // drawing test checks.
  const int32_t couleurs[] = {0x0000FF, 0x00FF00, 0xFF0000};
  for (size_t i = 0; i < kGroupes.size(); ++i) {
    t_groupTissu g;
    g.nom = kGroupes[i];
    g.couleur = couleurs[i];
    groupes.Ajouter(g);
  }
  // Every piece starts in a group of the list: the cutting plan in the first, the patches
  // plan in the last.
  for (t_plan_de_coupe* plan : {v->PlanDeCoupe(), v->PlanDePatches()}) {
    // After this loop Z1_* and PZ1_* are in DACRON and P2_* in KEVLAR. MYLAR is given to no piece,
    // so finding it later proves that a change took place.
    const std::string& nom = plan == v->PlanDeCoupe() ? kGroupes.front() : kGroupes.back();
    t_arbre_zones& z = *plan->arbre_zones();
    // Panels and internal patches are kept in two separate lists of the same tree, and both need a
    // group.
    for (t_listeInfoPanneau* infos : {z.liste_infosPanneaux(), z.liste_infosPatchesInternes()})
      for (int32_t i = 0; i < infos->Count(); ++i) infos->get_InfoPanneau(i)->f_GroupeTissu = nom;
  }
  return v;
}

// What the test project holds besides its sails.
struct t_projetMateriaux {
  // The second name holds a slash on purpose: material maps may match a sail by the part after it.
  std::vector<std::string> voiles = {"MAIN", "B/Genoa"};
  bool memeMateriau = true;
  std::string email = "d@x.org";
  // Per sail, the groups offered (none: no per-sail lists).
  std::vector<std::vector<std::string>> listes;
  // The designer's display, stored: panels shown in the 3D view.
  bool affichagePanneaux = false;

  // The cache of project bytes compares with this operator. Being defaulted it takes in every
  // field, so a new field automatically separates projects that differ in it.
  bool operator==(const t_projetMateriaux&) const = default;
};

// The project file's bytes, by the program's own writer: a support and the chord geometry
// GEO1 on it, the test sails on that geometry.
std::vector<uint8_t> construireOctetsProjet(const t_projetMateriaux& p_projet) {
  // The project is assembled in memory from the outside in: support, chord geometry, sails, then
  // options, and is written once everything is in place.
  t_TrimoraViewerProject source;
  auto bateau = std::make_unique<t_bateau>();
  t_elt3d_complexe& rig = *bateau->Rig();
  auto support = std::make_unique<t_SupportTriangu>();
  support->f_identificateur = "SUPPORT";
  rig.ajouter_element(std::move(support));
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->nom = "GEO1";
  // The geometry refers to its support by identifier, not by pointer, so this text must equal the
  // f_identificateur given to the support above.
  bloc->f_RefSupport = "SUPPORT";
  bloc->f_RefTypeVoile = "MAINSAIL";
  auto geo = std::make_unique<t_tri_Cordes>(std::move(bloc));
  geo->f_identificateur = "GEO1";
  rig.ajouter_element(std::move(geo));
  rig.reassigne_scene(&rig);
  bateau->RetrouverTrianguFromRig();
  for (const std::string& ident : p_projet.voiles) {
    // Each sail is built afresh, so a change to one sail's groups cannot reach another through
    // shared objects.
    std::unique_ptr<t_VoileSk> voile = voileMateriaux(ident);
    auto native = std::make_unique<t_tri_Cordes>();
    // The sail's triangle is read here, before the next line moves the sail into the list element
    // and leaves voile empty.
    native->Adapte(voile->skeleton()->GetTriangle());
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), 0, "", 0, 0, 1));
  }
  // Ownership of the boat passes to the project here; bateau is null from now on, so the rig and
  // the sails must already be complete.
  source.f_bateaux->ajouter(std::move(bateau));
  // Opening the written project enables the "Materials" item, which almost every test below
  // depends on.
  source.f_selectionMateriauxActive = true;
  source.f_memeMateriauPanneauxPatchs = p_projet.memeMateriau;
  source.f_emailConcepteur = p_projet.email;
  // An empty entry still adds an empty list. The position in this vector is the sail's index, so
  // skipping it would shift the lists of the sails that follow.
  for (const std::vector<std::string>& l : p_projet.listes) {
    auto liste = std::make_unique<TStringList>();
    for (const std::string& g : l) liste->Add(g);
    source.f_listesMateriaux.push_back(std::move(liste));
  }
  if (p_projet.affichagePanneaux) {
    // Depth test, lines, volume, seams, panels, every sail.
    for (int32_t k : {1, 2, 4, 14, 15, 23}) source.SetOption(k, 1);
    source.SetOption(100, 1);
  }
  TMemoryStream flux;
  source.SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  return flux.Bytes();
}

// The bytes of equal projects are built once per process; each case gets its own copy.
std::vector<uint8_t> octetsProjet(const t_projetMateriaux& p_projet) {
  // A plain search is enough for the few distinct projects of a run. Returning by value keeps a
  // caller that alters its bytes from changing the stored ones.
  static std::vector<std::pair<t_projetMateriaux, std::vector<uint8_t>>> construits;
  for (const auto& [projet, octets] : construits)
    if (projet == p_projet) return octets;
  construits.emplace_back(p_projet, construireOctetsProjet(p_projet));
  return construits.back().second;
}

// Parent folders are created on the way, so p_chemin must have a folder part; an existing file is
// replaced whole.
void ecrireOctets(const std::string& p_chemin, const std::vector<uint8_t>& p_octets) {
  std::filesystem::create_directories(std::filesystem::path(p_chemin).parent_path());
  std::ofstream f(p_chemin, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(p_octets.data()), std::streamsize(p_octets.size()));
}

// A file that cannot be opened gives an empty vector, the same result as an empty file. Callers
// that care must check existence themselves.
std::vector<uint8_t> lireOctets(const std::string& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Each test starts with the main window running and no project; ouvrir() loads one, activer()
// switches the material mode on, and groupe() reads back what a panel holds. References from
// voile() last until the next ouvrir().
class PanneauMateriaux : public ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    // The boat's element kinds are registered before the window starts, so they are known when a
    // test reads its first project file.
    testboat::EnregistrerGenresBateau();
    demarrer();
    // The timer is stopped so that it cannot fire in the middle of a test that lets events run.
    fenetre().TimerFileLoading->stop();
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  std::string ecrireProjet(const std::string& p_nom, const t_projetMateriaux& p_projet = {}) {
    const std::string chemin = folder / ("projets/" + p_nom);
    ecrireOctets(chemin, octetsProjet(p_projet));
    return chemin;
  }
  // Opens the project in place of the open one; its first sail is current.
  void ouvrir(const t_projetMateriaux& p_projet = {}) {
    TFormTrimoraProjectViewer& f = fenetre();
    // The view and the current sail let go of the old project before it is destroyed two lines
    // below; in the other order they would hold pointers to freed objects. The view is tested
    // because it may not exist yet.
    if (f.FormVisu()) f.FormVisu()->SetBateau(nullptr);
    f.SetVoileCourante(nullptr, false);
    f.f_document.RemplacerProjet(nullptr);
    const std::string chemin = ecrireProjet("materiaux.trj", p_projet);
    // The project goes through a real file, so what the tests see has passed the program's writer
    // and its reader. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, false, true), t_documentProjet::kOuvertureOk);
    ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
    // Messages shown while opening are dropped, so a test counts only those its own steps cause.
    dialogs.clear();
  }
  t_VoileSk& voile(int32_t i) { return *fenetre().f_document.GetBateauCourant()->liste_voiles().get_voileSk(i); }
  // The group of a panel or internal patch of the sail; "?" when there is none.
  static std::string groupe(t_VoileSk& p_voile, const std::string& p_panneau) {
    // The cutting plan is searched first, then the patches plan. The first match wins, and i only
    // receives the position, which is not needed here.
    for (t_plan_de_coupe* plan : {p_voile.PlanDeCoupe(), p_voile.PlanDePatches()}) {
      int32_t i = -1;
      if (t_infoPanneau* info =
              zone_identification::RechercheInfoPanneauOuPatchInterne(*plan->arbre_zones(), p_panneau, i))
        return info->f_GroupeTissu;
    }
    return "?";
  }
  // Writes the group straight into the panel's record, past the window and its same-material rule.
  // Tests use it to set up states that a pick would not leave.
  static void donnerGroupe(t_VoileSk& p_voile, const std::string& p_panneau, const std::string& p_groupe) {
    for (t_plan_de_coupe* plan : {p_voile.PlanDeCoupe(), p_voile.PlanDePatches()}) {
      int32_t i = -1;
      if (t_infoPanneau* info =
              zone_identification::RechercheInfoPanneauOuPatchInterne(*plan->arbre_zones(), p_panneau, i)) {
        info->f_GroupeTissu = p_groupe;
        return;
      }
    }
    // An unknown name fails the test here instead of passing as a change that did nothing.
    FAIL() << p_panneau;
  }
  std::vector<std::string> lignes() {
    std::vector<std::string> r;
    for (int i = 0; i < fenetre().ListBoxMaterial->count(); ++i)
      r.push_back(fenetre().ListBoxMaterial->item(i)->text().toStdString());
    return r;
  }
  // "Materials" checked through its item, row p_ligne selected.
  void activer(int32_t p_ligne) {
    // trigger() toggles, so the item must be unchecked beforehand; a second call without switching
    // it off in between fails the check on the next line.
    fenetre().TBXItemMaterials->trigger();
    ASSERT_TRUE(fenetre().TBXItemMaterials->isChecked());
    fenetre().ListBoxMaterial->setCurrentRow(p_ligne);
  }
};

// The first six names belong to the cutting plan, internal patches included, and the last two to
// the patches plan. Tests that index this list depend on the order.
const std::vector<std::string> kPanneaux = {"Z1_0", "Z1_1", "Z1_2", "Z1_3", "PZ1_0_0", "PZ1_0_1", "P2_0", "P2_1"};

TEST_F(PanneauMateriaux, TheOpenedSailKeepsItsPanelsPatchesAndGroups) {
  TFormTrimoraProjectViewer& f = fenetre();
  EXPECT_EQ(f.LabelMaterialsActions->text().toStdString(),
            "Select a material in the list and click on a panel to change its material.\r\n\r\nKeep the \"Shift\" "
            "or \"Alt\" key pressed and draw a selection window to change the material of more than one panel.");
  EXPECT_EQ(f.TBXLabelMaterials->text().toStdString(), "Materials:");
  EXPECT_TRUE(f.TBXLinkLoadMaterialSelection->text().contains("Load your material selection"));
  EXPECT_TRUE(f.TBXLinkSaveMaterialSelection->text().contains("Save your material selection"));
  EXPECT_FALSE(f.TBXItemSaveMaterial->isVisible());
  EXPECT_EQ(f.TBXItemSaveMaterial->toolTip().toStdString(), "Save the material selection");
  EXPECT_FALSE(f.TBXItemMaterials->isEnabled());
  ouvrir();
  // Each name must be found in one of the two plans. The other tests use these names without
  // checking, and "?" would make their failures hard to read.
  for (const std::string& p : kPanneaux) EXPECT_NE(groupe(voile(0), p), "?") << p;
  EXPECT_TRUE(fenetre().TBXItemMaterials->isEnabled());
  EXPECT_FALSE(fenetre().TBXItemMaterials->isChecked());
  EXPECT_EQ(lignes(), kGroupes);
}

// ---- The list

TEST_F(PanneauMateriaux, PerSailListsPickGroupsInTheSailsOrder) {
  struct Cas {
    std::vector<std::vector<std::string>> listes;
    std::vector<std::string> attendu;
  };
  // The second case lists KEVLAR before DACRON and expects the reverse: the list only selects
  // groups, and the sail sets their order.
  const std::vector<Cas> cas = {
      {{}, kGroupes},
      {{{"KEVLAR", "DACRON"}, {"MYLAR"}}, {"DACRON", "KEVLAR"}},
      // A list for the second sail only: the first sail has its own list, empty.
      {{{}, {"MYLAR"}}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.listes.size());
    t_projetMateriaux p;
    p.listes = c.listes;
    ouvrir(p);
    EXPECT_EQ(lignes(), c.attendu);
    // f_indicesMateriaux leads from a row to the group's index in the sail. With DACRON and KEVLAR
    // offered, rows 0 and 1 stand for groups 0 and 2, so a row number must not be used as a group
    // index. The size is asserted first to keep the loop in bounds.
    ASSERT_EQ(fenetre().f_indicesMateriaux.size(), c.attendu.size());
    for (size_t i = 0; i < c.attendu.size(); ++i)
      EXPECT_EQ(voile(0).ListeGroupeTissu()->get_GroupTissu(fenetre().f_indicesMateriaux[i]).nom, c.attendu[i]);
  }
}

TEST_F(PanneauMateriaux, TheSheetsSpecificationGatesTheList) {
  ouvrir();
  t_TrimoraViewerProject& projet = *fenetre().f_document.Projet();
  // The sheets point at this local object without owning it. The loop at the end of the test
  // clears those pointers, because the project outlives the variable.
  t_SailSpec spec;
  struct Cas {
    bool avecSpec;
    bool choix;
    std::vector<std::string> attendu;
  };
  // The sheets of earlier passes stay in the project and still point to spec. In the last pass
  // spec refuses the choice, yet the full list is expected, so it is the newest sheet, which has
  // no specification, that decides.
  for (const Cas& c : {Cas{true, false, {}}, Cas{true, true, kGroupes}, Cas{false, false, kGroupes}}) {
    SCOPED_TRACE(testing::Message() << c.avecSpec << c.choix);
    const int32_t prise = projet.AjouterPriseCotes(std::make_unique<t_PriseCotesODOpaque>("x"), 0);
    spec.f_MaterialChoice = c.choix;
    projet.f_listePriseCotes->get_PriseCotesOD(prise)->f_SailSpec = c.avecSpec ? &spec : nullptr;
    fenetre().RemplirListeMateriaux();
    EXPECT_EQ(lignes(), c.attendu);
  }
  // A sheet of another sail does not count.
  projet.SetIndiceVoileDePriseCotes(0, 1);
  // All three sheets move to the second sail and the newest one refuses the choice again. The
  // first sail, which is current, now has no sheet of its own and offers everything.
  projet.SetIndiceVoileDePriseCotes(1, 1);
  projet.SetIndiceVoileDePriseCotes(2, 1);
  projet.f_listePriseCotes->get_PriseCotesOD(2)->f_SailSpec = &spec;
  spec.f_MaterialChoice = false;
  fenetre().RemplirListeMateriaux();
  EXPECT_EQ(lignes(), kGroupes);
  for (int32_t i = 0; i < projet.f_listePriseCotes->Count(); ++i)
    projet.f_listePriseCotes->get_PriseCotesOD(i)->f_SailSpec = nullptr;
}

TEST_F(PanneauMateriaux, TheSelectedRowSurvivesARefillThatStillHoldsItAndTheHeightFollowsTheRows) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  f.ListBoxMaterial->setCurrentRow(2);
  // Another group now at row 2: the row is kept, not the group.
  voile(0).ListeGroupeTissu()->Ajouter(t_groupTissu{"AAA", "", ""});
  t_listeGroupTissu& g = *voile(0).ListeGroupeTissu();
  // KEVLAR is copied out before index 2 is overwritten. Exchanging it with the added group gives
  // DACRON, MYLAR, AAA, KEVLAR, so row 2 holds another group than the one selected.
  const t_groupTissu kevlar = g.get_GroupTissu(2);
  g.set_GroupTissu(2, g.get_GroupTissu(3));
  g.set_GroupTissu(3, kevlar);
  f.RemplirListeMateriaux();
  EXPECT_EQ(lignes(), (std::vector<std::string>{"DACRON", "MYLAR", "AAA", "KEVLAR"}));
  EXPECT_EQ(f.ListBoxMaterial->currentRow(), 2);
  // Four rows give four line heights plus a fixed 5 pixels; two rows, further down, give two line
  // heights plus the same 5.
  EXPECT_EQ(f.ListBoxMaterial->height(), 4 * TFormTrimoraProjectViewer::kHauteurLigneMateriau + 5);
  EXPECT_EQ(f.TBXAlignmentPanelMaterials->height(),
            f.ListBoxMaterial->height() + f.TBXLabelMaterials->height() +
                f.TBXAlignmentPanelMaterialsActions->height());
  // The first list belongs to the first sail. It leaves two rows, so the selected row 2 no longer
  // exists and the selection is dropped rather than moved to a neighbour.
  f.f_document.Projet()->f_listesMateriaux.push_back(std::make_unique<TStringList>());
  f.f_document.Projet()->f_listesMateriaux.back()->Add("DACRON");
  f.f_document.Projet()->f_listesMateriaux.back()->Add("MYLAR");
  f.RemplirListeMateriaux();
  EXPECT_EQ(lignes(), (std::vector<std::string>{"DACRON", "MYLAR"}));
  EXPECT_EQ(f.ListBoxMaterial->currentRow(), -1);
  EXPECT_EQ(f.ListBoxMaterial->height(), 2 * TFormTrimoraProjectViewer::kHauteurLigneMateriau + 5);
}

TEST_F(PanneauMateriaux, ARowIsItsBackgroundAnOutlinedSwatchAndItsText) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  QImage image(120, 16, QImage::Format_RGB32);
  for (const bool choisie : {false, true}) {
    SCOPED_TRACE(choisie);
    image.fill(Qt::white);
    QPainter peintre(&image);
    // The row is drawn straight into an image, without showing the list, so single pixels can be
    // compared whatever the desktop's style.
    f.ListBoxMaterialDrawItem(peintre, 2, QRect(0, 0, 120, 16), choisie);
    peintre.end();
    const QColor fond = f.ListBoxMaterial->palette().color(choisie ? QPalette::Highlight : QPalette::Base);
    EXPECT_EQ(image.pixelColor(0, 8), fond);
    EXPECT_EQ(image.pixelColor(13, 8), fond);
    // The swatch (1, 1)-(13, 15): a black outline round KEVLAR's blue.
    for (const QPoint p : {QPoint(1, 1), QPoint(12, 1), QPoint(1, 14), QPoint(12, 14), QPoint(6, 1)})
      EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(6, 8), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(6, 15), fond);
    // Some text right of the swatch.
    bool texte = false;
    // Glyph shapes depend on the font, so the test only looks for one pixel right of the swatch
    // that differs from the background, and stops at the first.
    for (int x = 14; x < 120 && !texte; ++x)
      for (int y = 0; y < 16 && !texte; ++y) texte = image.pixelColor(x, y) != fond;
    EXPECT_TRUE(texte);
  }
  // Outside the rows nothing is drawn.
  image.fill(Qt::white);
  QPainter peintre(&image);
  // The sail has three groups, rows 0 to 2, so row 3 is the first beyond the end; the image must
  // stay white.
  f.ListBoxMaterialDrawItem(peintre, 3, QRect(0, 0, 120, 16), false);
  peintre.end();
  EXPECT_EQ(image.pixelColor(6, 8), QColor(Qt::white));
}

// ---- Picks

TEST_F(PanneauMateriaux, APickGivesThePanelTheSelectedRowsGroupAndRedraws) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  activer(1);
  // The counter is compared before and after, as earlier steps such as opening the project may
  // already have raised it.
  const int32_t avant = f.f_nbRafraichissements;
  // Through the software object's event, as the 3D view fires it.
  TrimoraSoftware->DoElementPopup("Z1_3", "panel", nullptr, 10, 10, true, "");
  EXPECT_EQ(groupe(voile(0), "Z1_3"), "MYLAR");
  EXPECT_EQ(f.f_nbRafraichissements, avant + 1);
  // The patches plan answers too; without the redraw flag nothing is redrawn.
  f.ListBoxMaterial->setCurrentRow(0);
  // The lower-case name still reaches P2_1: the panel look-up ignores case. P2_1 starts in KEVLAR,
  // so DACRON shows that the pick worked.
  TrimoraSoftware->DoElementPopup("p2_1", "panel", nullptr, 10, 10, false, "");
  EXPECT_EQ(groupe(voile(0), "P2_1"), "DACRON");
  EXPECT_EQ(f.f_nbRafraichissements, avant + 1);
  // Only the current sail changes.
  EXPECT_EQ(groupe(voile(1), "Z1_3"), "DACRON");
  // Unknown names, no selected row, or the item unchecked: nothing changes.
  const auto groupes = [&] {
    std::vector<std::string> r;
    for (const std::string& p : kPanneaux) r.push_back(groupe(voile(0), p));
    return r;
  };
  // This snapshot is compared once, after three calls that must each do nothing; any of them
  // taking effect would show at the end.
  const std::vector<std::string> etat = groupes();
  f.AppliquerMateriauPanneau("Z9_0", "", nullptr, 0, 0, true, "");
  f.ListBoxMaterial->setCurrentRow(-1);
  f.AppliquerMateriauPanneau("Z1_0", "", nullptr, 0, 0, true, "");
  // A valid row is selected again before the item is unchecked, so the last call can be refused
  // only because the mode is off.
  f.ListBoxMaterial->setCurrentRow(2);
  f.TBXItemMaterials->trigger();
  f.AppliquerMateriauPanneau("Z1_0", "", nullptr, 0, 0, true, "");
  EXPECT_EQ(groupes(), etat);
}

TEST_F(PanneauMateriaux, AClickOnARenderedPanelGivesItTheSelectedGroup) {
  t_projetMateriaux p;
  p.affichagePanneaux = true;
  ouvrir(p);
  TFormTrimoraProjectViewer& f = fenetre();
  activer(1);
  TFormVisuSkeleton& visu = *f.FormVisu();
  constexpr int kL = 320, kH = 240;
  // The view gets its size before the scene is built and painted, and the click coordinates below
  // run over that same 320 by 240 area.
  visu.SetTailleVue(kL, kH);
  visu.ReconstruireScene();
  TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
  ASSERT_TRUE(v.Selection3DActive());
  v.Paint();
  // The names the view hands over, on the way to the window.
  std::vector<std::string> choisis;
  // The window's own handler is kept and called from the replacement, so the pick still changes
  // the group while its name is recorded. It is put back at the end because the replacement refers
  // to a local variable.
  auto suite = HoteLogiciel().f_OnElementPopup;
  HoteLogiciel().f_OnElementPopup = [&](const std::string& id, const std::string& genre, t_element3D* e, int32_t x,
                                          int32_t y, bool r, const std::string& c) {
    choisis.push_back(id);
    suite(id, genre, e, x, y, r, c);
  };
  // Clicks across the view until one lands on panel Z1_2 alone.
  for (int y = 8; y < kH && std::find(choisis.begin(), choisis.end(), "Z1_2") == choisis.end(); y += 8)
    for (int x = 8; x < kL && std::find(choisis.begin(), choisis.end(), "Z1_2") == choisis.end(); x += 8) {
      // The panel's place on the screen is not computed; a grid of 8 pixels is tried instead. Over
      // 320 by 240 that is at most 39 by 29 clicks, and both loops stop once Z1_2 has been picked.
      v.MouseDown(mbLeft, 0, x, y);
      v.MouseUp(mbLeft, 0, x, y);
      // A click that meets several elements may leave the choice menu open; it is hidden before
      // the next click.
      visu.TBXPopupMenuAmbiguite->hide();
    }
  ASSERT_NE(std::find(choisis.begin(), choisis.end(), "Z1_2"), choisis.end());
  // Clicks also fall on other parts of the scene. Only names of panels and patches may come
  // through, since the window refuses the rest while the mode is on.
  for (const std::string& id : choisis)
    EXPECT_NE(std::find(kPanneaux.begin(), kPanneaux.end(), id), kPanneaux.end()) << id;
  EXPECT_EQ(groupe(voile(0), "Z1_2"), "MYLAR");
  HoteLogiciel().f_OnElementPopup = suite;
}

TEST_F(PanneauMateriaux, ASelectionWindowChangesEveryNamedPanelAndRedrawsOnce) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  activer(2);
  const int32_t avant = f.f_nbRafraichissements;
  TStringList ids, genres;
  // MAST is not a panel and stands between two that are: an unknown name must be skipped without
  // ending the run through the list.
  for (const char* id : {"Z1_0", "MAST", "Z1_1"}) ids.Add(id);
  TrimoraSoftware->DoAmbiguityPopup(&ids, &genres, nullptr, 0, 0, true);
  EXPECT_EQ(groupe(voile(0), "Z1_0"), "KEVLAR");
  EXPECT_EQ(groupe(voile(0), "Z1_1"), "KEVLAR");
  EXPECT_EQ(groupe(voile(0), "Z1_2"), "DACRON");
  // Two panels changed but the counter rises by one: the redraw comes after the whole list, not
  // after each name.
  EXPECT_EQ(f.f_nbRafraichissements, avant + 1);
}

// A left-button drag across the 3D view, as the screen widget receives it: press, a few
// moves and release, with the modifier held throughout.
void glisser(QWidget& p_hote, QPoint p_de, QPoint p_a, Qt::KeyboardModifiers p_touches) {
  // Qt tells the button that caused an event from the buttons held during it. A press names the
  // left button in both places, a move names it only as held, and a release only as the cause.
  QMouseEvent appui(QEvent::MouseButtonPress, p_de, p_hote.mapToGlobal(p_de), Qt::LeftButton, Qt::LeftButton,
                    p_touches);
  QApplication::sendEvent(&p_hote, &appui);
  for (int k = 1; k <= 4; ++k) {
    // The moves stop at each quarter of the way. From (2, 2) to (318, 238) they are (81, 61),
    // (160, 120), (239, 179) and the end point itself, so the release comes where the last move
    // ended.
    const QPoint p = p_de + (p_a - p_de) * k / 4;
    QMouseEvent deplacement(QEvent::MouseMove, p, p_hote.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, p_touches);
    QApplication::sendEvent(&p_hote, &deplacement);
  }
  QMouseEvent relache(QEvent::MouseButtonRelease, p_a, p_hote.mapToGlobal(p_a), Qt::LeftButton, Qt::NoButton,
                      p_touches);
  QApplication::sendEvent(&p_hote, &relache);
}

TEST_F(PanneauMateriaux, ShiftDragDrawsTheSelectionWindowWhileMaterialsIsChecked) {
  t_projetMateriaux p;
  p.affichagePanneaux = true;
  ouvrir(p);
  TFormTrimoraProjectViewer& f = fenetre();
  TFormVisuSkeleton& visu = *f.FormVisu();
  constexpr int kL = 320, kH = 240;
  visu.SetTailleVue(kL, kH);
  visu.ReconstruireScene();
  TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
  // The screen widget's mouse handling, drawing with the view's own context in memory.
  TOpenGLWidgetHost hote(v);
  hote.resize(kL, kH);
  // Set once the host exists, so the in-memory context is the one used for the paints that follow.
  v.SetContextFactory(CreateHeadlessGlBackend);
  std::vector<std::vector<std::string>> fenetres;
  auto suite = HoteLogiciel().f_OnAmbiguityPopup;
  HoteLogiciel().f_OnAmbiguityPopup = [&](TStringList* ids, TStringList* genres, t_liste_elements_3d* e, int32_t x,
                                            int32_t y, bool r) {
    // The names are copied before the window's handler runs, so the record holds what the view
    // handed over.
    fenetres.push_back(ids->Lines());
    suite(ids, genres, e, x, y, r);
  };

  // Materials off: Shift+drag turns the camera and picks nothing.
  v.Paint();
  // The drag runs nearly from corner to corner, so a selection window drawn by it would take in
  // the whole sail. Nothing recorded therefore means that no window was drawn.
  glisser(hote, {2, 2}, {kL - 2, kH - 2}, Qt::ShiftModifier);
  EXPECT_TRUE(fenetres.empty());

  activer(2);
  v.Paint();
  glisser(hote, {2, 2}, {kL - 2, kH - 2}, Qt::ShiftModifier);
  ASSERT_EQ(fenetres.size(), 1u) << "one selection window";
  EXPECT_GT(fenetres[0].size(), 1u);
  // P2_0 and P2_1 are in KEVLAR from the start, so reaching four takes at least two pieces of the
  // cutting plan changed by the drag.
  int kevlar = 0;
  for (const std::string& id : kPanneaux) kevlar += groupe(voile(0), id) == "KEVLAR";
  EXPECT_GE(kevlar, 4) << "every panel in the window takes the selected group";
  // Alt+drag still works where the desktop leaves it to the program.
  v.Paint();
  glisser(hote, {2, 2}, {kL - 2, kH - 2}, Qt::AltModifier);
  EXPECT_EQ(fenetres.size(), 2u);

  // Unchecked again: Shift is the camera's.
  f.TBXItemMaterials->trigger();
  v.Paint();
  glisser(hote, {2, 2}, {kL - 2, kH - 2}, Qt::ShiftModifier);
  EXPECT_EQ(fenetres.size(), 2u);
  // The recording handler refers to the local vector, so the window's own handler must be back
  // before the test ends.
  HoteLogiciel().f_OnAmbiguityPopup = suite;
}

TEST_F(PanneauMateriaux, TheHelpTextShowsWhole) {
  ouvrir();
  activer(0);
  TFormTrimoraProjectViewer& f = fenetre();
  f.show();
  // Showing the window and letting events run gives the widgets their final sizes; the heights
  // measured below mean nothing before that.
  QApplication::processEvents();
  QLabel& aide = *f.LabelMaterialsActions;
  QWidget& actions = *aide.parentWidget();
  ASSERT_TRUE(actions.isVisible());
  // The label needs its wrapped height, inside the panel that holds it and the links.
  const int besoin = aide.heightForWidth(aide.width());
  EXPECT_GE(aide.height(), besoin);
  EXPECT_GE(aide.y(), 0);
  EXPECT_LE(aide.geometry().bottom(), actions.height());
  EXPECT_LE(f.TBXLinkSaveMaterialSelection->geometry().bottom(), actions.height());
  EXPECT_LE(actions.geometry().bottom(), f.TBXAlignmentPanelMaterials->height());
}

TEST_F(PanneauMateriaux, InternalPatchesFollowTheirPanelOnlyWithTheSameMaterialFlag) {
  // Each pass opens a fresh project, which brings the groups back to their start and leaves
  // "Materials" unchecked, as activer() needs.
  for (const bool meme : {true, false}) {
    SCOPED_TRACE(meme);
    t_projetMateriaux p;
    p.memeMateriau = meme;
    ouvrir(p);
    EXPECT_EQ(fenetre().f_document.MemeMateriauPatchesInternes(), meme);
    activer(1);
    fenetre().AppliquerMateriauPanneau("Z1_2", "", nullptr, 0, 0, true, "");
    EXPECT_EQ(groupe(voile(0), "Z1_2"), "MYLAR");
    EXPECT_EQ(groupe(voile(0), "PZ1_0_0"), meme ? "MYLAR" : "DACRON");
    // The sub-patch on panel 3 keeps panel 3's group.
    EXPECT_EQ(groupe(voile(0), "PZ1_0_1"), "DACRON");
    // The panel's group is written directly, so its patch does not follow by itself; the next call
    // applies the rule to the whole sail. With the flag on PZ1_0_1 goes to KEVLAR, with it off it
    // stays in DACRON.
    donnerGroupe(voile(0), "Z1_3", "KEVLAR");
    fenetre().f_document.AppliquerMateriauPatchesInternes();
    EXPECT_EQ(groupe(voile(0), "PZ1_0_1"), meme ? "KEVLAR" : "DACRON");
    // A patch painted on its own keeps its group until its panel is painted.
    fenetre().ListBoxMaterial->setCurrentRow(2);
    fenetre().AppliquerMateriauPanneau("PZ1_0_0", "", nullptr, 0, 0, false, "");
    // With the flag on, the pick ends with the patch back in the MYLAR of its panel Z1_2; with it
    // off, the patch keeps the picked KEVLAR.
    EXPECT_EQ(groupe(voile(0), "PZ1_0_0"), meme ? "MYLAR" : "KEVLAR");
  }
}

TEST_F(PanneauMateriaux, OnlyPanelsAndPatchesArePickableWhileMaterialsIsChecked) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  // While the mode is off the window confirms any name, even an empty or unknown one, so ordinary
  // picking is not restricted.
  for (const char* id : {"Z1_0", "MAST", "", "anything"}) EXPECT_TRUE(TrimoraSoftware->DoConfirmation(id)) << id;
  activer(0);
  for (const std::string& id : kPanneaux) EXPECT_TRUE(TrimoraSoftware->DoConfirmation(id)) << id;
  // Z1_4 and PZ1_0_2 are one past the last panel and sub-patch, and GEO1 and MAIN name a geometry
  // and a sail. None of them is a piece that can take a material.
  for (const char* id : {"MAST", "", "Z1_4", "PZ1_0_2", "GEO1", "MAIN"})
    EXPECT_FALSE(TrimoraSoftware->DoConfirmation(id)) << id;
  // With the mode still on but no current sail, there is no plan to find the name in, so even a
  // panel's name is refused.
  f.SetVoileCourante(nullptr, false);
  EXPECT_FALSE(f.EstPanneauSelectionnable("Z1_0"));
}

// ---- Toggling

TEST_F(PanneauMateriaux, OnDrawsOnlyTheCurrentSailAndOffGivesTheFlagsBack) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  // The setting starts off so that the check after activer() shows the mode turning picking on by
  // itself.
  config().View3D.Selection3DActive = false;
  // The flags going in are true and false, the opposite of what the mode shows with the second
  // sail current. Both must change on entry and both must come back on exit.
  voile(1).f_aDessiner = false;
  f.SetVoileCourante(&voile(1), true);
  voile(0).f_aDessiner = true;
  activer(0);
  EXPECT_TRUE(config().View3D.Selection3DActive);
  EXPECT_FALSE(f.TBXAlignmentPanelMaterials->isHidden());
  EXPECT_FALSE(voile(0).f_aDessiner);
  EXPECT_TRUE(voile(1).f_aDessiner);
  EXPECT_EQ(f.f_document.VoilesADessinerHorsMode(), (std::vector<bool>{true, false}));
  f.TBXItemMaterials->trigger();
  EXPECT_TRUE(f.TBXAlignmentPanelMaterials->isHidden());
  EXPECT_TRUE(voile(0).f_aDessiner);
  EXPECT_FALSE(voile(1).f_aDessiner);
  // A sail added while the mode hides, beyond the recorded flags, is drawn.
  activer(0);
  t_liste_voiles& voiles = f.f_document.GetBateauCourant()->liste_voiles();
  // The copy becomes sail 2 while the record holds only two flags. Its own flag is cleared so that
  // the final check shows it being set when the mode ends.
  voiles.ajouter(t_elt_listeVoiles::copie(*voiles.get_element(1)));
  voiles.get_voileSk(2)->f_aDessiner = false;
  f.TBXItemMaterials->trigger();
  EXPECT_TRUE(voile(0).f_aDessiner);
  EXPECT_FALSE(voile(1).f_aDessiner);
  EXPECT_TRUE(voiles.get_voileSk(2)->f_aDessiner);
}

TEST_F(PanneauMateriaux, ThePanelLiesUnderTheRulesAndBoatNumberPanels) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  QWidget* regles = f.FormVisu()->TBXAlignmentPanelMRules;
  regles->setGeometry(7, 30, 100, 40);
  struct Cas {
    bool regles, numero;
    int32_t haut;
  };
  f.TBXAlignmentPanelBoatNumber->resize(50, 20);
  // The panel starts at the rules panel's top, 30. Each visible panel above it adds its height and
  // a gap of 4: 30 + 40 + 4 = 74 for the rules, 30 + 20 + 4 = 54 for the boat number, 98 for both.
  for (const Cas& c : {Cas{false, false, 30}, Cas{true, false, 74}, Cas{false, true, 54}, Cas{true, true, 98}}) {
    regles->setVisible(c.regles);
    f.TBXAlignmentPanelBoatNumber->setVisible(c.numero);
    // The place is worked out when the mode is switched on, so it is switched off again at the end
    // of each pass.
    activer(0);
    EXPECT_EQ(f.TBXAlignmentPanelMaterials->y(), c.haut) << c.regles << c.numero;
    f.TBXItemMaterials->trigger();
  }
}

TEST_F(PanneauMateriaux, EnablingFollowsTheProjectAndClosesThePanel) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  activer(0);
  const int32_t avant = f.f_nbRafraichissements;
  // Disabling must undo the mode as unchecking does: the panel closes and the second sail, hidden
  // meanwhile, is drawn again. No redraw is counted, and refreshing stays enabled for later.
  f.SetMateriauxActifs(false, true);
  EXPECT_FALSE(f.TBXItemMaterials->isEnabled());
  EXPECT_FALSE(f.TBXItemMaterials->isChecked());
  EXPECT_TRUE(f.TBXAlignmentPanelMaterials->isHidden());
  EXPECT_TRUE(voile(1).f_aDessiner);
  EXPECT_EQ(f.f_nbRafraichissements, avant);
  EXPECT_TRUE(f.f_rafraichissementActif);
}

// ---- Material maps

TEST_F(PanneauMateriaux, AWrittenMapReadOnACopyOfTheBoatGivesEveryPanelItsGroup) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  // The second sail reads this list shifted by one, its last panel wrapping round to the first
  // entry. Neighbouring entries differ, so every panel has another group in each sail, and mixing
  // up the sails would show.
  const std::vector<std::string> choix = {"MYLAR", "KEVLAR", "DACRON", "MYLAR", "KEVLAR", "DACRON", "MYLAR", "DACRON"};
  for (int32_t v = 0; v < 2; ++v)
    for (size_t i = 0; i < kPanneaux.size(); ++i)
      donnerGroupe(voile(v), kPanneaux[i], choix[(i + size_t(v)) % choix.size()]);
  const std::string carte = folder / "cartes/choix.trx";
  std::filesystem::create_directories(folder / "cartes");
  ASSERT_TRUE(f.EnregistrerCarteMateriaux(carte));
  EXPECT_EQ(config().Paths.LastOpenedFile, carte);
  // The file: one mapping per sail, a pair per panel description.
  t_MaterialsMappingList lue;
  {
    // The stream lives in its own block so the file is closed again before the map is loaded by
    // the window.
    TFileStream flux(carte, fmOpenRead);
    lue.LoadFromStream(flux);
  }
  ASSERT_EQ(lue.Count(), 2);
  EXPECT_EQ(lue.get_MaterialMapping(1)->f_nomVoile, "B/Genoa");
  // Eight pairs: four panels and two internal patches of the cutting plan, and two panels of the
  // patches plan.
  EXPECT_EQ(lue.get_MaterialMapping(0)->GetNbMapping(), 8);

  // Reopening brings back the starting groups, so the groups found afterwards can only come from
  // the map.
  ouvrir();
  const int32_t avant = f.f_nbRafraichissements;
  // The map's groups stand for patches too, although the same-material flag is on: in the first
  // sail Z1_2 comes back as DACRON and its patch PZ1_0_0 as KEVLAR. Both sails together cost one
  // redraw.
  f.ChargerCarteMateriaux(carte);
  for (int32_t v = 0; v < 2; ++v)
    for (size_t i = 0; i < kPanneaux.size(); ++i)
      EXPECT_EQ(groupe(voile(v), kPanneaux[i]), choix[(i + size_t(v)) % choix.size()]) << v << kPanneaux[i];
  EXPECT_EQ(f.f_nbRafraichissements, avant + 1);
  // The map changed the sails' panels: closing now asks to save them.
  EXPECT_TRUE(f.f_document.ProjetModifie());
}

// A map file of the mappings given: sail name, then (panel, group) pairs.
void ecrireCarte(const std::string& p_chemin,
                 const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& p_carte) {
  // The map is written by the program's own list class, so these files have the format the window
  // reads, whatever names they hold.
  t_MaterialsMappingList l;
  for (const auto& [voile, paires] : p_carte) {
    auto m = std::make_unique<t_MaterialMapping>();
    m->f_nomVoile = voile;
    for (const auto& [panneau, tissu] : paires) m->ajouterMapping(panneau, tissu);
    l.ajouter(std::move(m));
  }
  TMemoryStream flux;
  l.SaveToStream(flux);
  ecrireOctets(p_chemin, flux.Bytes());
}

TEST_F(PanneauMateriaux, MapsFindTheirSailByNameOrByWhatFollowsTheSlash) {
  ouvrir();
  const std::string carte = folder / "c.trx";
  // "A/Genoa" reaches the sail "B/Genoa" through the part after the slash, and its unknown panel
  // is passed over. "X/Main" finds no sail, "MAIN" matches exactly while its panel name ignores
  // case, and "Genoa" has no slash to match by.
  ecrireCarte(carte, {{"A/Genoa", {{"Z1_0", "KEVLAR"}, {"nowhere", "MYLAR"}}},
                      {"X/Main", {{"Z1_1", "KEVLAR"}}},
                      {"MAIN", {{"z1_2", "MYLAR"}}},
                      {"Genoa", {{"Z1_3", "MYLAR"}}}});
  fenetre().ChargerCarteMateriaux(carte);
  EXPECT_EQ(groupe(voile(1), "Z1_0"), "KEVLAR");
  EXPECT_EQ(groupe(voile(0), "Z1_1"), "DACRON");
  EXPECT_EQ(groupe(voile(1), "Z1_1"), "DACRON");
  EXPECT_EQ(groupe(voile(0), "Z1_2"), "MYLAR");
  // A name without "/" must match exactly.
  EXPECT_EQ(groupe(voile(1), "Z1_3"), "DACRON");
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(PanneauMateriaux, AMapOfTenThousandPanelsAppliesThoseTheSailHas) {
  ouvrir();
  std::vector<std::pair<std::string, std::string>> paires;
  // Only numbers 0 to 3 exist in the sail; the other 9996 pairs must be passed over.
  for (int32_t i = 0; i < 10000; ++i) paires.emplace_back("Z1_" + std::to_string(i), "MYLAR");
  const std::string carte = folder / "grande.trx";
  ecrireCarte(carte, {{"MAIN", paires}});
  fenetre().ChargerCarteMateriaux(carte);
  for (const char* p : {"Z1_0", "Z1_1", "Z1_2", "Z1_3"}) EXPECT_EQ(groupe(voile(0), p), "MYLAR");
  // The patch lies on Z1_2, which turned MYLAR, but the map does not name it, so it keeps its
  // group.
  EXPECT_EQ(groupe(voile(0), "PZ1_0_0"), "DACRON");
}

TEST_F(PanneauMateriaux, DamagedOrForeignMapsAreReportedAndChangeNoSail) {
  ouvrir();
  const std::string bonne = folder / "bonne.trx";
  ecrireCarte(bonne, {{"MAIN", {{"Z1_0", "MYLAR"}, {"Z1_1", "KEVLAR"}}}});
  const std::vector<uint8_t> octets = lireOctets(bonne);
  std::vector<uint8_t> brouillee = octets;
  // Every third byte is changed and the length kept, so the file has its full size but a damaged
  // content.
  for (size_t i = 0; i < brouillee.size(); i += 3) brouillee[i] ^= 0x5A;
  // Besides the scrambled copy: a map cut in half, a whole project file under the map's extension,
  // and an empty file.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cas = {
      {"tronquee", std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(octets.size() / 2))},
      {"brouillee", brouillee},
      {"projet", octetsProjet({})},
      {"vide", {}},
  };
  for (const auto& [nom, contenu] : cas) {
    SCOPED_TRACE(nom);
    dialogs.clear();
    const std::string chemin = folder / (std::string(nom) + ".trx");
    ecrireOctets(chemin, contenu);
    fenetre().ChargerCarteMateriaux(chemin);
    // All panels must be as they were at opening, so a file that fails part of the way may not
    // leave the pairs read before the failure applied.
    for (const std::string& p : kPanneaux)
      EXPECT_EQ(groupe(voile(0), p), p.rfind("P2_", 0) == 0 ? "KEVLAR" : "DACRON") << p;
    // The scrambled file is held only to leaving the sail alone; the number of messages it causes
    // is not checked. The other three must each give exactly one.
    if (std::string(nom) != "brouillee") { EXPECT_EQ(dialogs.entries().size(), 1u); }
  }
  // A missing file is nothing.
  dialogs.clear();
  fenetre().ChargerCarteMateriaux(folder / "absente.trx");
  EXPECT_TRUE(dialogs.entries().empty());
}

TEST_F(PanneauMateriaux, SavingGivesTheTrxExtensionAndAsksToSendTheFileToTheDesigner) {
  struct Cas {
    std::string email, message;
  };
  // The two texts differ in more than the address: without one, the colon follows "designer"
  // directly and a space comes before the line break.
  for (const Cas& c : {Cas{"d@x.org", "Please send this file to your designer (d@x.org):\r\n"},
                       Cas{"", "Please send this file to your designer: \r\n"}}) {
    t_projetMateriaux p;
    p.email = c.email;
    ouvrir(p);
    TFormTrimoraProjectViewer& f = fenetre();
    std::vector<std::string> demandes;
    // The file dialog is replaced by a function that records what it was asked and answers with a
    // wrong extension, so the test covers the change from sel.map to sel.trx.
    f.f_services.f_choisirFichierEnregistrement = [&](const std::string& t, const std::string&, const std::string& filtre,
                                           const std::string& ext) {
      demandes.push_back(t + "|" + filtre + "|" + ext);
      return folder / "sel.map";
    };
    f.TBXLinkSaveMaterialSelection->linkActivated("#");
    const std::string attendu = folder / "sel.trx";
    EXPECT_EQ(demandes, (std::vector<std::string>{"Save material map|trx file (*.trx)|*.trx|trx"}));
    EXPECT_TRUE(std::filesystem::exists(attendu));
    EXPECT_FALSE(std::filesystem::exists(folder / "sel.map"));
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{c.message + attendu}));
  }
  // A file that cannot be made is reported, not announced.
  dialogs.clear();
  // The folder does not exist, so the file cannot be created. Exactly one message must follow, and
  // not the request to send the file.
  fenetre().f_services.f_choisirFichierEnregistrement = [&](auto&&...) { return folder / "no/such/folder/sel.trx"; };
  fenetre().TBXLinkSaveMaterialSelectionClick();
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0].find("Please send"), std::string::npos);
}

TEST_F(PanneauMateriaux, TheLoadLinkReadsTheChosenMapUnlessLocked) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  const std::string carte = folder / "cartes/sel.trx";
  std::filesystem::create_directories(folder / "cartes");
  ecrireCarte(carte, {{"MAIN", {{"Z1_0", "MYLAR"}}}});
  // The dialog is expected to open in the folder of the last file, which the recorded request
  // below shows as "cartes".
  config().Paths.LastOpenedFile = carte;
  std::vector<std::string> demandes;
  std::string choisi = carte;
  // The answer is read from choisi at each call, so the test changes the chosen file without
  // replacing the function.
  f.f_services.f_choisirFichier = [&](const std::string& t, const std::string& d, const std::string& filtre,
                           const std::string& ext) {
    demandes.push_back(t + "|" + d + "|" + filtre + "|" + ext);
    return choisi;
  };
  // While opening is locked the link must stop before the dialog: no request is recorded and no
  // group changes.
  f.f_document.VerrouillerOuverture();
  f.TBXLinkLoadMaterialSelection->linkActivated("#");
  EXPECT_TRUE(demandes.empty());
  EXPECT_EQ(groupe(voile(0), "Z1_0"), "DACRON");
  f.f_document.LeverVerrouMotDePasse();
  // The same bytes under another extension: the file is asked for but not read, so the extension
  // alone decides.
  choisi = folder / "cartes/sel.map";
  std::filesystem::copy_file(carte, choisi);
  f.TBXLinkLoadMaterialSelectionClick();
  EXPECT_EQ(groupe(voile(0), "Z1_0"), "DACRON");
  choisi = carte;
  f.TBXLinkLoadMaterialSelectionClick();
  EXPECT_EQ(groupe(voile(0), "Z1_0"), "MYLAR");
  // Two requests for three uses of the link: the locked one never reached the dialog.
  ASSERT_EQ(demandes.size(), 2u);
  EXPECT_EQ(demandes[0],
            "Load material file...|" + std::string(folder / "cartes") + "|Material file (*.TRX)|*.trx|trx");
}

TEST_F(PanneauMateriaux, OpenAndDropsReadMaterialMaps) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  const std::string carte = folder / "ouverte.trx";
  ecrireCarte(carte, {{"MAIN", {{"Z1_0", "MYLAR"}}}, {"B/Genoa", {{"Z1_1", "KEVLAR"}}}});
  f.f_services.f_choisirFichier = [&](auto&&...) { return carte; };
  f.TBXItemOpenProject->trigger();
  EXPECT_EQ(groupe(voile(0), "Z1_0"), "MYLAR");
  f.DeposerFichiers({carte});
  EXPECT_EQ(groupe(voile(1), "Z1_1"), "KEVLAR");
}

TEST_F(PanneauMateriaux, WithoutBoatTheListIsEmptyAndMapsDoNothing) {
  // No project is opened here, so there is neither a boat nor a current sail, and each call must
  // return without touching one.
  TFormTrimoraProjectViewer& f = fenetre();
  f.RemplirListeMateriaux();
  EXPECT_TRUE(lignes().empty());
  EXPECT_FALSE(f.EnregistrerCarteMateriaux(folder / "rien.trx"));
  EXPECT_FALSE(std::filesystem::exists(folder / "rien.trx"));
  ecrireCarte(folder / "c.trx", {{"MAIN", {{"Z1_0", "MYLAR"}}}});
  f.ChargerCarteMateriaux(folder / "c.trx");
  // The path is remembered even though the map had no sail to apply to.
  EXPECT_EQ(config().Paths.LastOpenedFile, std::string(folder / "c.trx"));
  f.AppliquerMateriauPanneau("Z1_0", "", nullptr, 0, 0, true, "");
  // The material mode is off, and then any name may be picked, with or without a boat.
  EXPECT_TRUE(f.EstPanneauSelectionnable("Z1_0"));
}

TEST_F(PanneauMateriaux, TheHiddenEmailItemMailsAPrivateTemporaryMapAndDeletesIt) {
  ouvrir();
  TFormTrimoraProjectViewer& f = fenetre();
  EXPECT_FALSE(f.TBXItemEmailMaterial->isVisible());
  const std::string temp = folder / "temp";
  std::filesystem::create_directories(temp);
  config().Paths.TempFolder = temp;
  // A link planted under the old fixed name is not written through.
  std::filesystem::create_symlink(folder / "victime", std::filesystem::path(temp) / "mmf.trx");
  TFormTrimoraProjectViewer::t_mailMateriaux envoye;
  std::string motDePasse;
  std::vector<uint8_t> jointe;
  f.f_services.f_envoyerMailClient = [&](const TFormTrimoraProjectViewer::t_mailMateriaux& m, std::string& texte) {
    envoye = m;
    // The attachment is read inside the call because the window deletes the file once the mail
    // function returns.
    jointe = lireOctets(m.pieceJointe);
    texte = "No mail program";
    // A result other than 0 is a failure; the code and the text set above both appear in the
    // message the user gets.
    return 3;
  };
  f.TBXItemEmailMaterial->trigger();
  EXPECT_EQ(envoye.destinataire, "d@x.org");
  EXPECT_EQ(envoye.sujet, "Trimora viewer material mapping");
  EXPECT_EQ(envoye.corps, "TRJ file:\r\n" + f.f_document.NomFichierProjet() + "\r\n\r\nAdd your comments...");
  EXPECT_EQ(std::filesystem::path(envoye.pieceJointe).parent_path(), std::filesystem::path(temp));
  EXPECT_EQ(std::filesystem::path(envoye.pieceJointe).extension(), ".trx");
  EXPECT_FALSE(jointe.empty());
  EXPECT_FALSE(std::filesystem::exists(envoye.pieceJointe));
  EXPECT_FALSE(std::filesystem::exists(folder / "victime"));
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Error sending email (code:3)\r\nNo mail program"}));
  // Over SMTP the settings' password goes with the mail.
  dialogs.clear();
  // Mode 1 sends through the SMTP function instead of the mail program; its failure message points
  // to the settings and shows no code.
  config().EmailSettings.EmailSendingMode = 1;
  config().EmailSettings.SMTPPassword = "s3cret";
  f.f_services.f_envoyerMailSMTP = [&](const TFormTrimoraProjectViewer::t_mailMateriaux& m, const std::string& mdp) {
    envoye = m;
    motDePasse = mdp;
    return 1;
  };
  f.TBXItemEmailMaterialClick();
  EXPECT_EQ(motDePasse, "s3cret");
  EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{
                                 "Error sending email! Please check the SMTP parameters in the Trimora settings."}));
  // Without a temporary folder setting the system's is used.
  config().Paths.TempFolder.clear();
  // This version returns 0, success, so no message may appear; only the folder of the attachment
  // is looked at.
  f.f_services.f_envoyerMailSMTP = [&](const TFormTrimoraProjectViewer::t_mailMateriaux& m, const std::string&) {
    envoye = m;
    return 0;
  };
  dialogs.clear();
  f.TBXItemEmailMaterialClick();
  EXPECT_EQ(std::filesystem::path(envoye.pieceJointe).parent_path(), std::filesystem::temp_directory_path());
  EXPECT_TRUE(dialogs.entries().empty());
}

}  // namespace materials_panel_test
