// The check lists of the sample project's mainsail, read back from its project file.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"
#include "report/check_list_pages.h"
#include "report/report_data.h"
#include "report/report_document.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/sail_variables.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report_engine/report_engine.h"
#include "rig/bateau.h"
#include "rules/parametric_install.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/production_details_link.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/zone_reglages.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"

namespace check_list_sample_test {

// Checks what the report window TFormFabricSheet writes for the first sail of the sample project.
// Each test starts from a fresh global TrimoraSoftware, a newly read project and a new window on
// the sail. Most tests then have the window prepare its report and read the result back by label
// name, by pipeline field or from the row lists behind the tables. Two go beyond that: one
// compares the collected formula variables with the sail's own listing, the other sends a typed
// value through a save and a reload.
void Application() {
  report_test_app::Ensure();
}

class ListesVoileExemple : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body but still run TearDown, which therefore
  // has to cope with a window or project that was not created.
  void SetUp() override {
    Application();
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    // Written before the window exists, so that whatever it reads at creation is the same in each
    // test.
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    projet = testsupport::ReadSampleProject();
    ASSERT_NE(projet, nullptr);
    t_bateau* bateau = projet->f_bateaux->get_bateau(0);
    ASSERT_GE(bateau->liste_voiles().Count(), 1);
    voile = bateau->liste_voiles().get_voileSk(0);
    ASSERT_NE(voile->skeleton(), nullptr);
    fenetre = std::make_unique<TFormFabricSheet>(false);
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // Answers "200" for any pair of strings, so the results do not depend on a real lookup. It is
    // set after AfficherVoile and so serves only the calls made from here on.
    fenetre->f_poidsSurfacique = [](const std::string&, const std::string&) { return std::string("200"); };
    // Drops what was recorded while the window opened; the tests that compare the whole list of
    // texts then see their own messages only.
    dialogues.clear();
  }
  // The window was given voile, a plain pointer reached through projet, so it goes before the
  // project does.
  void TearDown() override {
    fenetre.reset();
    projet.reset();
    DiscardTrimoraSoftware();
  }
  // Everything is unselected first, which leaves the measurement check list as the one page to
  // fill. The result of PrepareReport is dropped here; a test that needs it calls PrepareReport
  // itself.
  void Preparer() {
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    pages.SetSelectionDeTitre(kPageMeasurementCheckList, true);
    fenetre->PrepareReport();
  }
  std::string Texte(const std::string& p_etiquette) {
    t_reportLabel* l = fenetre->FichesControle().Etiquette(p_etiquette);
    return l ? l->text : "<none>";
  }

  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

// Six divisions leave five inner points, two short of the seven cells read below, so cells 6 and 7
// show that the filling did not use the sail's own count.
TEST_F(ListesVoileExemple, RoachCellsAreFilledAtEightDivisionsAndTheCountIsPutBack) {
  voile->SetedgesDivisionCount(6);  // five points per description
  // Unit 1 is percent, which the search for " %" relies on; unit 2 is mm.
  fenetre->SetRoachUnit(1);
  Preparer();
  for (int i = 1; i <= 7; ++i) {
    const std::string cellule = Texte("ppLabelRLuff" + std::to_string(i));
    EXPECT_FALSE(cellule.empty()) << i;
    EXPECT_NE(cellule.find(" %"), std::string::npos) << cellule;
  }
  EXPECT_EQ(voile->edgesDivisionCount(), 6);
  EXPECT_EQ(Texte("ppLabelLuffAfterBroadseaming"), "Luff");
  fenetre->CheckBoxHideLuffLeechRoach->setChecked(true);
  Preparer();
  EXPECT_EQ(Texte("ppLabelRLeech3"), "N.A.");
}

TEST_F(ListesVoileExemple, AFillerThatFailsShowsItsMessageAndOutputsNothing) {
  voile->SetedgesDivisionCount(6);  // the roach cells change the division count
  // Kept to show that the mode is the same again after the exception, not left as the interrupted
  // filling had it.
  const auto modeAvant = voile->visu_maillage_yarnsMode;
  // The hook stays in place for the whole test, so the export further down meets the same failure.
  fenetre->f_reglerVoileAPlat = [](t_VoileSk&, int32_t, int32_t) -> bool {
    throw std::runtime_error("Broadseaming failed");
  };
  t_GestionPagesReport& pages = fenetre->Pages();
  pages.SelectionnerTout(false);
  pages.SetSelectionDeTitre(kPageMeasurementCheckList, true);
  EXPECT_FALSE(fenetre->PrepareReport());
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Broadseaming failed"});
  EXPECT_EQ(voile->visu_maillage_yarnsMode, modeAvant);
  // The export stops there: no file is asked for or written.
  dialogues.clear();
  fenetre->f_dialogueEnregistrer = [](const TFormFabricSheet::t_demandeEnregistrement&) {
    ADD_FAILURE() << "no file should be asked for";
    return std::string();
  };
  fenetre->ExporterPDF(std::string(TRIMORA_TEST_WORK_DIR) + "/echec.pdf", false);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Broadseaming failed"});
  EXPECT_FALSE(std::filesystem::exists(std::string(TRIMORA_TEST_WORK_DIR) + "/echec.pdf"));
}

TEST_F(ListesVoileExemple, AreasMaterialsAndSeamWidthsComeFromTheCutSail) {
  Preparer();
  const t_fichesControle& fiches = fenetre->FichesControle();
  EXPECT_NE(Texte("ppLabelMouldArea").find(" m²"), std::string::npos);
  EXPECT_NE(Texte("ppLabelMaterialArea"), "0.00 m²");
  // Row 0 is read just below, so an empty table has to stop the test here.
  ASSERT_GT(fiches.NombreEnregistrements("JITPipelineMaterials"), 0);
  EXPECT_EQ(fiches.NombreEnregistrements("JITPipelineMaterials"), int32_t(fiches.lignesMatieres.size()));
  EXPECT_FALSE(fiches.ValeurChamp("JITPipelineMaterialsPanels", 0).empty());
  ASSERT_GT(fiches.NombreEnregistrements("JITPipelineSeamWidth"), 0);
  EXPECT_NE(fiches.ValeurChamp("JITPipelineSeamWidthZone", 0).find("TOTAL: "), std::string::npos);
  EXPECT_EQ(fiches.NombreEnregistrements("JITPipelineReefs"), fiches.lignesLattes.Count());
  const std::vector<std::string> angles = {Texte("ppLabelAngleClewValue"), Texte("ppLabelAngleTackValue")};
  for (const std::string& a : angles) EXPECT_NE(a.find(" °"), std::string::npos) << a;
}

TEST_F(ListesVoileExemple, DesignerRowsFollowTheShape) {
  Preparer();
  const t_fichesControle& fiches = fenetre->FichesControle();
  ASSERT_EQ(fiches.lignesContour.size(), 6u);
  EXPECT_EQ(fiches.lignesContour[0][0], "Leech Roach");
  EXPECT_EQ(fiches.lignesContour[5][0], "Head Roach");
  const int32_t n = voile->skeleton()->NbSectionsDeControle();
  // One head row comes before the section rows: with n = 3 there must be at least 4.
  ASSERT_GE(fiches.lignesProfils.size(), size_t(n + 1));
  EXPECT_EQ(fiches.lignesProfils[0][0], "Head (100.0%)");
  // The sections run from the highest number down. rfind with position 0 tests the start of the
  // text only, since the rest depends on the shape.
  EXPECT_EQ(fiches.lignesProfils[1][0].rfind("Profil " + std::to_string(n) + " at ", 0), 0u) << fiches.lignesProfils[1][0];
  ASSERT_EQ(fiches.lignesLuffRoach.size(), 7u);
  // Seven rows in steps of an eighth, from 7/8 (87.50 %) down to 1/8 (12.50 %).
  EXPECT_EQ(fiches.lignesLuffRoach[0][0], "87.50 %");
  EXPECT_EQ(fiches.lignesLuffRoach[6][0], "12.50 %");
  EXPECT_EQ(Texte("ppLabelLuffRoach"), "2D Luff roach & virtual broadseams");

  // The change reaches the rows only through another Preparer; fiches refers to the window's own
  // object and shows the new rows without being fetched again.
  voile->skeleton()->SetSymetrique(true);
  Preparer();
  EXPECT_EQ(fiches.lignesContour.size(), 4u);
  EXPECT_EQ(fiches.lignesContour[0][0], "Luff Roach");
  EXPECT_EQ(Texte("ppLabelLuffRoach"), "2D miter curve & virtual broadseams");
  EXPECT_EQ(Texte("ppLabelLuffAfterBroadseaming"), "Miter");
}

TEST_F(ListesVoileExemple, FormulaVariablesAreComputedWithTheGeneratedOnes) {
  InstallerServiceParametrique();
  t_arbre_zones* coupe = voile->PlanDeCoupe()->arbre_zones();
  // One formula uses a generated variable, the other a name that does not exist, to cover both
  // outcomes.
  zone_reglages::SetVariableLuffHemming(*coupe, "=[Luff]/100");
  zone_reglages::SetVariableFootHemming(*coupe, "=[NoSuchVariable]*2");
  TStringList noms, textes;
  t_liste_reels valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  t_liste_Boolean grandes;
  CollectSailVariables(voile, noms, valeurs, textes, types, unites, grandes);
  // The lists are parallel: index i is the same variable in each. The loop below reads valeurs by
  // positions of noms, hence the ASSERT.
  ASSERT_EQ(valeurs.Count(), noms.Count());
  EXPECT_EQ(textes.Count(), noms.Count());
  EXPECT_EQ(types.Count(), noms.Count());
  EXPECT_EQ(unites.Count(), noms.Count());
  EXPECT_EQ(grandes.Count(), noms.Count());
  // The generated variables do not join the lists.
  for (int32_t i = 0; i < noms.Count(); ++i) EXPECT_NE(noms[i], "Luff");
  TStringList generees;
  t_liste_reels valeursGenerees;
  voile->AjouterAutoGeneratedVars(generees, &valeursGenerees, nullptr, nullptr, nullptr, nullptr);
  // Stays at -1 if no generated variable is called "Luff", which the ASSERT below then reports.
  float luff = -1;
  for (int32_t i = 0; i < generees.Count(); ++i)
    if (generees[i] == "Luff") luff = valeursGenerees.GET_valeur(i);
  // Above 1, luff / 100 is more than 0.01, ten times the tolerance used below, so a value left at
  // zero cannot pass.
  ASSERT_GT(luff, 1);
  // The listing as the sail gives it.
  TStringList nomsListes, textesListes;
  t_liste_reels listees;
  t_listeTypeMesure typesListes;
  t_listeUniteMesure unitesListees;
  t_liste_Boolean grandesListees;
  voile->FillVariableListVSK(nomsListes, listees, textesListes, typesListes, unitesListees, grandesListees, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Equal counts let one index serve both listings in the loop.
  ASSERT_EQ(nomsListes.Count(), noms.Count());
  int trouves = 0;
  for (int32_t i = 0; i < noms.Count(); ++i) {
    // These variables are listed under the text of their formula.
    if (noms[i] == "=[Luff]/100") {
      EXPECT_NEAR(valeurs.GET_valeur(i), luff / 100, 1e-3) << luff;
      ++trouves;
    } else if (noms[i] == "=[NoSuchVariable]*2") {
      // A formula that cannot be resolved keeps the value the sail listed for it.
      EXPECT_EQ(valeurs.GET_valeur(i), listees.GET_valeur(i));
      ++trouves;
    }
  }
  // Without this count the loop would also pass if neither formula were listed.
  EXPECT_EQ(trouves, 2);
}

TEST_F(ListesVoileExemple, AValueTypedInTheFormIsKeptByTheProjectFile) {
  t_proprietesVoile* p = voile->ProprietesVoile();
  ASSERT_NE(p, nullptr);
  p->f_SailProductionDetails = NewProductionDetails();
  for (const char* titre : {"Cloth", "Hardware"}) {
    auto e = std::make_unique<t_ElemSailProductionDetails>();
    e->f_datatype = t_ProductionDetailDataType::Text;
    e->f_title = titre;
    e->f_ID = titre;
    p->f_SailProductionDetails->ajouter(std::move(e));
  }
  // The sail is shown again because SetUp showed it before these items existed; the window must
  // now have one entry line per item.
  fenetre->AfficherVoile(voile);
  ASSERT_EQ(fenetre->LignesSaisie().size(), 2u);
  QLineEdit* edit = nullptr;
  for (QWidget* ligne : fenetre->LignesSaisie())
    if (ligne->findChild<QLabel*>("LabelSaisieTitle")->text() == "Hardware") edit = ligne->findChild<QLineEdit*>("EditSaisie");
  ASSERT_NE(edit, nullptr);
  for (char c : std::string("Ring 12")) {
    // The line edit inserts the event's text. The key code alone would not do: Qt's letter codes
    // are those of the capitals, so 'i' has no matching one.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key(c), Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(edit, &appui);
  }
  // The value is checked only after Return, which ends the typing.
  QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(edit, &entree);

  TMemoryStream flux;
  projet->SaveToStream(flux, kVersionProjetProgramme, /*p_includeHiddenMeshes=*/true, "28082025", "", rtSingle);
  // Writing leaves the position at the end of the stream, so reading has to start again from the
  // beginning.
  flux.Seek(0, soBeginning);
  // A separate project, so the value found in it can only have come through the stream.
  t_TrimoraViewerProject relu;
  t_chaine8 version;
  t_ReelTypeEnum reel = rtExtended;
  ASSERT_EQ(relu.LoadFromStream(flux, "01012000", false, false, "relu.trj", version, reel), 0);
  t_VoileSk* voileRelue = relu.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
  const t_ListeElemSailProductionDetails* details = voileRelue->ProprietesVoile()->f_SailProductionDetails.get();
  ASSERT_NE(details, nullptr);
  ASSERT_EQ(details->Count(), 2);
  // Index 1 is "Hardware", added second: the order of the items has to survive the file as well.
  EXPECT_EQ(details->get_ElemSailProductionDetails(1)->f_value, "Ring 12");
}

// The materials table built by the preliminaries keeps the sail's panel list; the pages
// filled after it ask the sail again, which must not free the list the table reads at print.
TEST_F(ListesVoileExemple, PagesFilledAfterThePreliminariesKeepTheMaterialsTableListAlive) {
  const t_ListeDescriptionsPanneaux* premiere = voile->ListeDescriptionsPanneaux();
  ASSERT_NE(premiere, nullptr);
  ASSERT_GT(premiere->Count(), 0);
  // Asking twice must give the same object, not a rebuilt list; the last check repeats this once
  // the pages are filled.
  EXPECT_EQ(voile->ListeDescriptionsPanneaux(), premiere);
  t_GestionPagesReport& pages = fenetre->Pages();
  pages.SelectionnerTout(false);
  for (const char* p : {kPageMeasurementCheckList, kPageDesigner2, kPagePanelsNumber, kPageProdDetails})
    pages.SetSelectionDeTitre(p, true);
  ASSERT_TRUE(fenetre->PrepareReport());
  std::string texte;
  uint32_t couleur = 0;
  // Reads panel 1 through the table after the other pages were filled, when a freed list would be
  // noticed.
  fenetre->TableMatieres().EtiquetteMatierePanneau(1, texte, couleur);
  EXPECT_EQ(texte.empty(), fenetre->TableMatieres().Count() == 0);
  EXPECT_EQ(voile->ListeDescriptionsPanneaux(), premiere);
}

}  // namespace check_list_sample_test
