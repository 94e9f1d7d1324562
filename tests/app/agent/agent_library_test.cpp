// The sail-definition library's entries in the agent flow: a mould and its layouts
// applied by key, the sail of a validated sheet made from the library mould, the project's
// sheets brought in line with the library, and the "Vizad" menu's "Duplicate" and "Edit".

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/library_data.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "platform/system_folders.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/script_decoupe.h"
#include "sail_placement/tri_cordes.h"
#include "support/library_container_writer.h"
#include "support/sail_fixtures.h"
#include "viewer_app.h"

namespace agent_library_test {

using testsupport::LibraryContainer;

// A mainsail design near a mast of P 11 and E 4: its five empty plans, the groups "Keep"
// and "Library cloth", and, when asked, a cross-cut script in its cutting plan.
std::vector<uint8_t> fluxMoule(bool p_decoupe) {
  // Starts from a ready cambered design and replaces its corners: a luff of 9.9, a foot of 3.7 and
  // a head 0.15 wide, which fit under P 11 and E 4.
  testsupport::SailDesign d = testsupport::CamberedSailDesign();
  d.triangle = {{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  auto v = std::make_unique<t_VoileSk>();
  // The sail must exist before its skeleton, which is loaded with a pointer to it.
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(d), testsupport::kFarFutureStamp, rtSingle,
                                           v.get()));
  // The order is needed: the surfaces are built from the skeleton just set, and the cutting plan
  // must exist before a script can be put into its zone tree.
  v->ReconstruireSurfaces();
  v->InitPlans();
  if (p_decoupe) {
    // One block is enough to tell the two variants apart: blocsDecoupe gives 1 for this one and 0
    // for the plain mould.
    auto bloc = std::make_unique<T_BlocScriptDecoupe>();
    bloc->f_typeDecoupe = TD_CrossCut;
    bloc->f_typeSeparationZone = 1;
    bloc->f_largeurPanneau = 1.2f;
    zone_requetes::scriptDecoupe(*v->PlanDeCoupe()->arbre_zones())->Ajouter(std::move(bloc));
  }
  // Added to both variants, after the plans and whether or not there is a script.
  v->ListeGroupeTissu()->Ajouter(t_groupTissu{"Library cloth", "", "", 0, 204, 242});
  // The sail is written to bytes and then dropped, so the tests hand the loader an entry it has to
  // read back like one from a library.
  TMemoryStream m;
  v->Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

// Counts the script blocks at the root of the cutting plan's zone tree. The tests use it as the
// sign that a layout was applied: 0 after the mould, 1 after "layout.trd". The sail must have its
// cutting plan, which is not tested here.
int32_t blocsDecoupe(const t_VoileSk& p_voile) {
  return zone_requetes::scriptDecoupe(*p_voile.PlanDeCoupe()->arbre_zones())->Count();
}

// Holds a library container in memory with three entries: a plain mould, the same sail with a
// cutting script, and five bytes that do not read as a sail.
class BibliothequeEntrees : public ::testing::Test {
protected:
  void SetUp() override {
    bibliotheque_.SetBytes(LibraryContainer(
        {{"mould.trd", fluxMoule(false)}, {"layout.trd", fluxMoule(true)}, {"broken.trd", {1, 2, 3, 4, 5}}}));
  }
  // Begins with no sail, so what comes back was made by the loader. It asks for "MOULD.trd" while
  // the entry is stored as "mould.trd", which shows that case does not matter. On failure the
  // result is null, so tests that use the sail check it first.
  std::unique_ptr<t_VoileSk> moule() {
    std::unique_ptr<t_VoileSk> v;
    EXPECT_TRUE(ChargerEntreeBibliotheque(bibliotheque_, "MOULD.trd", "Main", v, kCleBibliothequeMoule, ""));
    return v;
  }
  // Read several times within a test, so a load must find its entry wherever the previous one left
  // the stream.
  TMemoryStream bibliotheque_;
};

TEST_F(BibliothequeEntrees, TheMouldMakesANewSailWithItsFiveEmptyPlans) {
  std::unique_ptr<t_VoileSk> v = moule();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->f_identificateur, "Main");
  EXPECT_EQ(v->f_filename, "MOULD.trd") << "the entry name as asked";
  ASSERT_TRUE(v->skeleton());
  // 9.9 is the luff height set in fluxMoule, so the skeleton was read from the entry and is not a
  // default one.
  EXPECT_FLOAT_EQ(v->skeleton()->GetTriangle().drisse[1], 9.9f);
  // Required here because blocsDecoupe goes through the cutting plan without testing it.
  for (const t_plan_de_coupe* plan : {v->PlanDeCoupe(), v->PlanDeLattes()}) ASSERT_TRUE(plan);
  EXPECT_EQ(blocsDecoupe(*v), 0);
}

// Begins with a good sail in the pointer on purpose: when the mould key fails, the old sail must
// go too, so that a caller cannot mistake it for the new one. A layout key behaves the other way
// and keeps the sail.
TEST_F(BibliothequeEntrees, AMouldThatIsMissingOrDoesNotReadDropsTheSail) {
  for (const char* nom : {"absent.trd", "broken.trd", ""}) {
    std::unique_ptr<t_VoileSk> v = moule();
    EXPECT_FALSE(ChargerEntreeBibliotheque(bibliotheque_, nom, "Main", v, kCleBibliothequeMoule, "")) << nom;
    EXPECT_FALSE(v) << nom;
  }
  // An empty stream stands for a container that cannot be read at all, as opposed to one bad entry
  // in a readable container.
  TMemoryStream vide;
  std::unique_ptr<t_VoileSk> v = moule();
  EXPECT_FALSE(ChargerEntreeBibliotheque(vide, "mould.trd", "Main", v, kCleBibliothequeMoule, ""));
  EXPECT_FALSE(v) << "a damaged container gives no mould";
}

// What is expected of one loading key when it is applied to a fresh mould.
struct t_casCle {
  int32_t cle;
  bool decoupeChargee;  // the entry's cutting layout replaced the sail's
  bool spareGarde;      // the unused group the sail had before stays
};

TEST_F(BibliothequeEntrees, EachKeyLoadsItsPartOfTheEntry) {
  // The rows differ in what is loaded and in whether unused groups are purged. The cutting key
  // brings the script and drops "Spare", while kCleBibliothequeCoupeSansPurge brings the same
  // script and leaves "Spare" in place. The materials key changes no script but still drops
  // "Spare".
  const t_casCle cas[] = {{kCleBibliothequeTousPlans, true, true}, {kCleBibliothequeLattes, false, true},
                          {kCleBibliothequeCoupe, true, false},    {kCleBibliothequePatches, false, true},
                          {kCleBibliothequeFibres, false, true},   {kCleBibliothequeFinition, false, true},
                          {kCleBibliothequeMateriaux, false, false}, {kCleBibliothequeCoupeSansPurge, true, true}};
  for (const t_casCle& c : cas) {
    // A new sail for each key, so one key's effect cannot show up in the next row.
    std::unique_ptr<t_VoileSk> v = moule();
    ASSERT_TRUE(v);
    // No zone uses this group, which makes it the one a purge should remove.
    v->ListeGroupeTissu()->Ajouter(t_groupTissu{"Spare", "", "", 0, 204, 242});
    // More than 0, not merely found: the mould already brings at least "Library cloth", so an
    // added group cannot come first.
    ASSERT_GT(v->ListeGroupeTissu()->indexGroupe("Spare"), 0);
    // Kept to compare identity: a layout key must change the sail in place, so pointers held
    // elsewhere remain good.
    t_VoileSk* avant = v.get();
    EXPECT_TRUE(ChargerEntreeBibliotheque(bibliotheque_, "layout.trd", "Main", v, c.cle, "")) << c.cle;
    ASSERT_EQ(v.get(), avant) << "a layout key keeps the sail";
    EXPECT_EQ(blocsDecoupe(*v), c.decoupeChargee ? 1 : 0) << c.cle;
    if (c.cle != kCleBibliothequeTousPlans) {
      EXPECT_EQ(v->ListeGroupeTissu()->indexGroupe("Spare") >= 0, c.spareGarde) << c.cle;
    }
    if (c.cle == kCleBibliothequeMateriaux) {
      EXPECT_GE(v->ListeGroupeTissu()->indexGroupe("Library cloth"), 0);
    }
  }
}

// Checks that a refused layout has no side effect. With no sail, none is created; with one, the
// same object stays and its cutting plan still has no script.
TEST_F(BibliothequeEntrees, ALayoutNeedsASailAnEntryAndAKnownKey) {
  std::unique_ptr<t_VoileSk> aucune;
  EXPECT_FALSE(ChargerEntreeBibliotheque(bibliotheque_, "layout.trd", "Main", aucune, kCleBibliothequeCoupe, ""));
  EXPECT_FALSE(aucune);
  // Three separate reasons to refuse: an entry that is not there, an entry that does not read, and
  // a good entry with a key the loader does not know.
  for (const auto& [nom, cle] : std::vector<std::pair<std::string, int32_t>>{
           {"absent.trd", kCleBibliothequeCoupe}, {"broken.trd", kCleBibliothequeCoupe}, {"layout.trd", 7}}) {
    std::unique_ptr<t_VoileSk> v = moule();
    t_VoileSk* avant = v.get();
    EXPECT_FALSE(ChargerEntreeBibliotheque(bibliotheque_, nom, "Main", v, cle, "")) << nom << " " << cle;
    EXPECT_EQ(v.get(), avant) << "the sail stays";
    EXPECT_EQ(blocsDecoupe(*v), 0);
  }
}

// ---- The project brought in line with the library

std::unique_ptr<t_SailSpec> specAvec(const char* p_nom, const std::vector<std::string>& p_params) {
  // The parameters get a name and nothing else, which is what the alignment matches on. The values
  // belong to the sheets, not to the definition.
  auto s = std::make_unique<t_SailSpec>();
  s->f_Name = p_nom;
  for (const std::string& n : p_params) {
    auto p = std::make_unique<t_SailSpecParam>();
    p->f_Name = n;
    // The list takes ownership of the parameter, so p is empty after this line.
    s->f_ListeParams.Add(std::move(p));
  }
  return s;
}

// Follows one sheet through a reordered library. Values a, b, c for A, B, C meet the library order
// C, X, A and become c, empty, a; the flags shown, shown, hidden become hidden, hidden, shown. B
// has no place in the library's list, so its value goes.
TEST(AlignementBibliotheque, SheetValuesFollowTheLibraryParametersByName) {
  t_TrimoraViewerProject projet;
  // The definitions come before the sheets because InitWithListeSailSpec looks them up in this
  // list.
  projet.f_sailSpecs->Add(specAvec("Mainsail", {"A", "B", "C"}));
  projet.f_sailSpecs->Add(specAvec("Genoa", {"G"}));
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->InitWithListeSailSpec(projet.f_sailSpecs.get(), false);
  // Values and visibility flags are parallel lists: position n in both belongs to parameter n of
  // the definition. The alignment has to move them together.
  for (const char* v : {"a", "b", "c"}) gv->f_SailSpecValues.Add(v);
  for (bool v : {true, true, false}) gv->f_SailSpecParamsVisible.ajouter(v);
  // The sheet is about to be moved into the project. The plain pointer stays good afterwards
  // because the object itself does not move, and it is used for the checks below.
  t_PriseCotesOD* feuilleGv = gv.get();
  projet.AjouterPriseCotes(std::move(gv), -1);
  auto ge = std::make_unique<t_GeKwoOD>();
  ge->InitWithListeSailSpec(projet.f_sailSpecs.get(), false);
  ge->f_SailSpecValues.Add("g");
  ge->f_SailSpecParamsVisible.ajouter(true);
  t_PriseCotesOD* feuilleGe = ge.get();
  projet.AjouterPriseCotes(std::move(ge), -1);

  // Knows mainsails but not genoas, so a single call shows both the aligned sheet and the one left
  // alone. Being declared after the project it is also destroyed before it, so a sheet bound to
  // this list would be left with a dangling pointer.
  t_ListeSailSpec bibliotheque;
  bibliotheque.Add(specAvec("Mainsail", {"C", "X", "A"}));
  AlignerProjetSurBibliotheque(projet, bibliotheque);

  EXPECT_EQ(feuilleGv->f_SailSpecValues.Lines(), (std::vector<std::string>{"c", "", "a"}));
  ASSERT_EQ(feuilleGv->f_SailSpecParamsVisible.Count(), 3);
  EXPECT_FALSE(feuilleGv->f_SailSpecParamsVisible.GET_valeur(0)) << "C was hidden";
  EXPECT_FALSE(feuilleGv->f_SailSpecParamsVisible.GET_valeur(1)) << "X is new: hidden";
  EXPECT_TRUE(feuilleGv->f_SailSpecParamsVisible.GET_valeur(2));
  t_SailSpec* specGv = projet.f_sailSpecs->FindSailSpec("Mainsail");
  ASSERT_EQ(specGv->f_ListeParams.Count(), 3);
  EXPECT_EQ(specGv->f_ListeParams.GetParam(1)->f_Name, "X") << "the project's copy is the library's";
  EXPECT_EQ(feuilleGv->f_SailSpec, specGv) << "bound to the project's list, not the library";
  // A type the library does not know keeps its values and its sail definition.
  EXPECT_EQ(feuilleGe->f_SailSpecValues.Lines(), std::vector<std::string>{"g"});
  EXPECT_EQ(feuilleGe->f_SailSpec, projet.f_sailSpecs->FindSailSpec("Genoa"));
  EXPECT_EQ(projet.f_sailSpecs->FindSailSpec("Genoa")->f_ListeParams.Count(), 1);
}

// The sheet was never bound to a definition, so its value has no parameter name to match. It is
// dropped, and the lists take the library's length, here 2.
TEST(AlignementBibliotheque, ASheetWithoutSailSpecGetsEmptyHiddenValues) {
  t_TrimoraViewerProject projet;
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_SailSpecValues.Add("stale");
  t_PriseCotesOD* feuille = gv.get();
  projet.AjouterPriseCotes(std::move(gv), -1);
  t_ListeSailSpec bibliotheque;
  bibliotheque.Add(specAvec("Mainsail", {"A", "B"}));
  AlignerProjetSurBibliotheque(projet, bibliotheque);
  EXPECT_EQ(feuille->f_SailSpecValues.Lines(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(feuille->f_SailSpecParamsVisible.Count(), 2);
  EXPECT_EQ(feuille->f_SailSpec, nullptr) << "the project has no mainsail definition to bind";
}

// ---- The main window

class AgentBibliotheque : public viewer_app::ViewerFixture {
protected:
  // The program folder gets no library files, so the viewer starts without a library and agent
  // mode is switched on by hand. Tests then fill the document's list and stream themselves through
  // bibliotheque().
  void SetUp() override {
    ViewerFixture::SetUp();
    const std::string programme = folder / "program";
    std::filesystem::create_directories(programme);
    std::ofstream(programme + "/DocFolder.txt") << (folder / "documents") << "\n";
    // Must be set before demarrer(), so that the viewer starts with this folder as its own.
    SetDossierProgramme(programme);
    demarrer();
    p().f_modeAgent = true;
  }
  // The measurement windows are closed while the viewer still exists. SetUp has started it, so p()
  // is used without a test.
  void TearDown() override {
    if (p().f_fenetreCotesBateau) p().f_fenetreCotesBateau->close();
    ViewerFixture::TearDown();
    SetDossierProgramme("");
  }
  TFormTrimoraProjectViewer& p() { return *FormTrimoraProjectViewer(); }

  // A mainsail definition whose mould rule names p_moule and whose cutting rule names
  // p_coupe (none when nil), and a boat one.
  void bibliotheque(const char* p_moule, const char* p_coupe = nullptr) {
    // The mainsail definition alone carries loading rules; the boat's stays bare.
    for (const char* nom : {"Mainsail", "Boat"}) {
      auto s = std::make_unique<t_SailSpec>();
      s->f_Name = nom;
      if (std::string(nom) == "Mainsail") {
        // Each rule pairs an element kind with the entry to load, kind 1 being the cutting layout.
        // A null name adds no rule at all, which is different from a rule naming an absent entry.
        for (const auto& [genre, entree] : {std::pair{kSailElemKindMould, p_moule}, std::pair{1, p_coupe}}) {
          if (!entree) continue;
          auto r = std::make_unique<t_SailElemLoadingRule>();
          r->f_ElemKind = genre;
          r->f_Values.Add(entree);
          s->f_ListeLoadingRules.Add(std::move(r));
        }
      }
      p().f_document.ListeSailSpec()->Add(std::move(s));
    }
    // The container holds these two entries whatever the rules say, so passing another name, such
    // as "other.trd", gives a rule whose mould cannot be found.
    p().f_document.StreamBibliotheque()->SetBytes(
        LibraryContainer({{"mould.trd", fluxMoule(false)}, {"layout.trd", fluxMoule(true)}}));
  }
  // Fills the sheet through the widgets' own calls, without simulated keys. P and E go in first,
  // because the estimate is worked out from them. The windows must already be open.
  void saisirEtValider(const char* P, const char* E) {
    TFormGeometryBoatKwo& fb = *p().f_fenetreCotesBateau;
    fb.Edit("LabeledEditP")->setText(P);
    fb.Edit("LabeledEditE")->setText(E);
    // "OK" on an earlier page moves to the next one, so going straight to the last tab lets a
    // single click validate.
    fb.TabControlTop->setCurrentIndex(fb.TabControlTop->count() - 1);
    if (auto* gv = dynamic_cast<TFormGeometryGvKwo*>(fb.FormGeometryVoile())) {
      // The measurement choice comes before the estimate, in the order a user would follow.
      gv->RadioButtonSailMeasurements->click();
      gv->SpeedButtonEstimateMeasurement->click();
    }
    fb.TBXItemOk->click();
  }
  t_bateau* bateau() { return p().f_document.GetBateauCourant(); }
  // Finds an item of the entry's submenu by its caption and gives null if there is none. The entry
  // must have a submenu.
  QAction* sousItem(QAction* p_entree, const char* p_texte) {
    for (QAction* a : p_entree->menu()->actions())
      if (a->text() == p_texte) return a;
    return nullptr;
  }
};

// Validates the same sheet twice: the first time creates the sail's entry in the rig, the second
// reuses it.
TEST_F(AgentBibliotheque, AValidatedSheetGetsItsSailFromTheLibraryMould) {
  bibliotheque("mould.trd", "layout.trd");
  p().TBXItemNewClick(0);
  saisirEtValider("11", "4");
  ASSERT_TRUE(bateau());
  ASSERT_EQ(bateau()->liste_voiles().Count(), 1);
  t_elt_listeVoiles& entree = *bateau()->liste_voiles().get_element(0);
  ASSERT_TRUE(entree.VoileSk);
  EXPECT_EQ(entree.VoileSk->f_filename, "mould.trd");
  EXPECT_EQ(entree.NomModele, "mould.trd");
  EXPECT_EQ(entree.VoileSk->f_identificateur, "Mainsail");
  ASSERT_TRUE(entree.TriNative);
  EXPECT_EQ(entree.TriNative->f_identificateur, "Native");
  EXPECT_EQ(p().f_document.GetVoileCourante(), entree.VoileSk.get());
  EXPECT_EQ(blocsDecoupe(*entree.VoileSk), 1) << "the cutting rule's layout";
  EXPECT_GE(entree.VoileSk->ListeGroupeTissu()->indexGroupe("Library cloth"), 0) << "the mould's groups are kept";
  t_TrimoraViewerProject& projet = *p().f_document.Projet();
  // One sheet for the sail and one for the boat. Sheet 0 leads to sail 0, and sheet 1 leads to -1
  // since it describes no sail.
  ASSERT_EQ(projet.f_listePriseCotes->Count(), 2);
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(0), 0);
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(1), -1) << "the boat sheet is unbound";

  // Validating the sheet again replaces the sail of its entry, whose native geometry stays.
  const t_tri_Cordes* native = entree.TriNative.get();
  p().OuvrirPriseCotesVoileCourante(0);
  saisirEtValider("11", "4");
  ASSERT_EQ(bateau()->liste_voiles().Count(), 1);
  EXPECT_EQ(bateau()->liste_voiles().get_element(0)->TriNative.get(), native);
  EXPECT_EQ(projet.f_listePriseCotes->Count(), 2);
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(0), 0);
  // The second validation makes a new sail, so the current sail must be the one now in the list.
  // It is fetched again because a pointer to the first sail would no longer be good.
  EXPECT_EQ(p().f_document.GetVoileCourante(), bateau()->liste_voiles().get_voileSk(0));
}

// The mould fails after the project and boat exist. These stay and the project is marked as
// changed, but there is no sail, no current sail, and no sheet pointing to one.
TEST_F(AgentBibliotheque, AMouldMissingFromTheLibraryBindsNoSheet) {
  bibliotheque("other.trd");
  p().TBXItemNewClick(0);
  saisirEtValider("11", "4");
  ASSERT_TRUE(p().f_document.Projet());
  EXPECT_EQ(p().f_document.Projet()->f_listePriseCotes->Count(), 0) << "the new sheets are freed";
  ASSERT_TRUE(bateau());
  EXPECT_EQ(bateau()->liste_voiles().Count(), 0);
  EXPECT_EQ(p().f_document.GetVoileCourante(), nullptr);
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
}

TEST_F(AgentBibliotheque, DuplicateAndEditOpenTheSailsSheet) {
  bibliotheque("mould.trd");
  p().TBXItemNewClick(0);
  saisirEtValider("11", "4");
  // Closed so that the "Edit" item further down has to open the windows itself.
  p().f_fenetreCotesBateau->close();
  ASSERT_TRUE(bateau());
  ASSERT_EQ(bateau()->liste_voiles().Count(), 1);
  t_TrimoraViewerProject& projet = *p().f_document.Projet();
  t_PriseCotesOD* fiche = projet.f_listePriseCotes->get_PriseCotesOD(projet.GetIndicePriseCotesDeVoile(0));
  ASSERT_TRUE(fiche);
  // A value to recognise the sheet by: the duplicate must carry it too.
  fiche->f_SailSpecValues.Lines() = {"Dacron"};

  // With no current sail, the check after "Edit" proves that the item selected the sail itself.
  p().SetVoileCourante(nullptr, false);
  // Called directly in place of opening the menu, since this is the step that fills it. The rig
  // has one sail, so the first action is its entry.
  p().TBXSubmenuItemSailSelectedPopup();
  QAction* entree = p().TBXSubmenuItemSailSelected->actions().front();
  ASSERT_TRUE(entree->menu());
  QAction* editer = sousItem(entree, "Edit");
  QAction* dupliquer = sousItem(entree, "Duplicate");
  ASSERT_TRUE(editer);
  ASSERT_TRUE(dupliquer);
  EXPECT_EQ(editer->toolTip(), "Edit sail measurement");
  EXPECT_EQ(dupliquer->toolTip(), "Duplicate sail");

  editer->trigger();
  EXPECT_EQ(p().f_document.GetVoileCourante(), bateau()->liste_voiles().get_voileSk(0));
  ASSERT_TRUE(p().f_fenetreCotesBateau->FormGeometryVoile());
  // "Edit" works on the project's own sheet, not on a copy, and so the windows do not treat it as
  // a new one.
  EXPECT_EQ(p().f_fenetreCotesBateau->FormGeometryVoile()->Geometry(), fiche);
  EXPECT_FALSE(p().f_fenetreCotesBateau->FormGeometryVoile()->NewPC());
  p().f_fenetreCotesBateau->close();

  // The menu is rebuilt each time it opens.
  p().TBXSubmenuItemSailSelectedPopup();
  // Looked up again, because the earlier pointer belongs to the menu as it was before this
  // rebuild.
  dupliquer = sousItem(p().TBXSubmenuItemSailSelected->actions().front(), "Duplicate");
  ASSERT_TRUE(dupliquer);
  // Clears the mark left by the first validation, so that the next check sees what "Duplicate"
  // does on its own.
  p().f_document.MarquerEnregistre();
  dupliquer->trigger();
  EXPECT_TRUE(p().f_document.ProjetMarqueModifie());
  TFormGeometry* fenetreVoile = p().f_fenetreCotesBateau->FormGeometryVoile();
  ASSERT_TRUE(fenetreVoile);
  t_PriseCotesOD* copie = fenetreVoile->Geometry();
  ASSERT_TRUE(copie);
  EXPECT_NE(copie, fiche);
  EXPECT_TRUE(fenetreVoile->NewPC()) << "a new sheet, owned by the windows until validated";
  EXPECT_EQ(copie->f_SailSpecValues.Lines(), std::vector<std::string>{"Dacron"});
  // "Mainsail" is taken by the original sheet, so the copy gets the next name, with a 1 added.
  EXPECT_EQ(copie->f_identificateur, "Mainsail1") << "a free identifier";
  // Closing without validating frees the copy; the project keeps its two sheets.
  p().f_fenetreCotesBateau->close();
  EXPECT_EQ(projet.f_listePriseCotes->Count(), 2);
}

// Sends a project through a stream so that the alignment is done by the opening itself. Values a,
// b for A, B meet the library order B, New, A and come back as b, empty, a.
TEST_F(AgentBibliotheque, AnOpenedProjectFollowsTheLibrarysParameters) {
  t_TrimoraViewerProject source;
  source.f_sailSpecs->Add(specAvec("Mainsail", {"A", "B"}));
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->InitWithListeSailSpec(source.f_sailSpecs.get(), false);
  gv->f_SailSpecValues.Lines() = {"a", "b"};
  gv->f_SailSpecParamsVisible.ajouter(true);
  gv->f_SailSpecParamsVisible.ajouter(true);
  source.AjouterPriseCotes(std::move(gv), -1);
  TMemoryStream flux;
  source.SaveToStream(flux, t_documentProjet::kVersionPublication, /*p_includeHiddenMeshes=*/true,
                      t_documentProjet::kVersionTrdPublication, "", rtSingle);
  // Writing left the position at the end, so without this the project would be read from there and
  // nothing would be found.
  flux.SetPosition(0);
  p().f_document.ListeSailSpec()->Add(specAvec("Mainsail", {"B", "New", "A"}));

  // Done before OuvrirProjet, which has to build the sheet again from the stream.
  RegisterMeasurementSheetClasses();
  ASSERT_EQ(p().OuvrirProjet(folder / "p.trj", &flux, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/false), 0);
  ASSERT_TRUE(p().f_document.Projet());
  const t_PriseCotesOD* pc = p().f_document.Projet()->f_listePriseCotes->get_PriseCotesOD(0);
  ASSERT_TRUE(pc);
  EXPECT_EQ(pc->f_SailSpecValues.Lines(), (std::vector<std::string>{"b", "", "a"}));
  const t_SailSpec* spec = p().f_document.Projet()->f_sailSpecs->FindSailSpec("Mainsail");
  ASSERT_TRUE(spec);
  EXPECT_EQ(spec->f_ListeParams.Count(), 3);
  // Compared with the definition in the opened project, so the sheet is bound to the project's
  // copy and not to the library's.
  EXPECT_EQ(pc->f_SailSpec, spec);
}

// Calls the same method without a library and then with one. The parameter counts tell the origins
// apart: the project's own mainsail has one parameter, the library's has two.
TEST_F(AgentBibliotheque, TheProjectTakesTheLibrarysSailSpecsOnlyFromALibrary) {
  t_TrimoraViewerProject projet;
  projet.f_sailSpecs->Add(specAvec("Mainsail", {"Own"}));
  projet.f_sailSpecs->Add(specAvec("Genoa", {"Own"}));
  auto gv = std::make_unique<t_GvKwoOD>();
  // The project has a sheet for the mainsail but none for the genoa, and this difference decides
  // which definition is copied later.
  gv->InitWithListeSailSpec(projet.f_sailSpecs.get(), false);
  t_PriseCotesOD* feuille = gv.get();
  projet.AjouterPriseCotes(std::move(gv), -1);

  // No library loaded: nothing to copy, the sheets keep their sail definitions.
  p().f_document.AppliquerSailSpecsAuProjet(projet);
  ASSERT_EQ(projet.f_sailSpecs->Count(), 2);
  EXPECT_EQ(feuille->f_SailSpec, projet.f_sailSpecs->FindSailSpec("Mainsail"));

  p().f_document.ListeSailSpec()->Add(specAvec("Mainsail", {"A", "B"}));
  p().f_document.ListeSailSpec()->Add(specAvec("Genoa", {"G"}));
  p().f_document.AppliquerSailSpecsAuProjet(projet);
  // The count stays at 2 although the genoa can no longer be found: its place in the list is kept
  // and its content cleared.
  ASSERT_EQ(projet.f_sailSpecs->Count(), 2);
  EXPECT_EQ(projet.f_sailSpecs->FindSailSpec("Mainsail")->f_ListeParams.Count(), 2) << "a copy of the library's";
  EXPECT_EQ(projet.f_sailSpecs->FindSailSpec("Genoa"), nullptr) << "no sheet noted it: cleared";
  // Here the sheet is bound to the document's library list, whereas AlignerProjetSurBibliotheque
  // binds it to the project's copy. The library therefore has to outlive this use of the sheet.
  EXPECT_EQ(feuille->f_SailSpec, p().f_document.ListeSailSpec()->FindSailSpec("Mainsail"));
}

}  // namespace agent_library_test
