// The agent flow: sail types, sheet and window classes, and the boat and sail window pair
// opened on a project.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "measure/window/UnitGestionPrisesCotesAgent.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/UnitSpiGenOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryAsyKwo.h"
#include "measure/window/UnitFormGeometryGaffKwo.h"
#include "measure/window/UnitFormGeometryGeKwo.h"
#include "measure/window/UnitFormGeometrySpiKwo.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "support/scripted_dialogs.h"

namespace agent_flow_test {

// Creates the QApplication that the widgets need, unless the process already has one, since Qt
// allows a single instance. The arguments are static because QApplication keeps references to them
// for as long as it lives.
void ApplicationAgentFlow() {
  static int argc = 1;
  static char nom[] = "test_measure";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// The same units serve twice: SetUp installs them for the windows, and the tests pass them to
// LireLongueur to turn an edit's text back into metres.
t_unitesGeometrie MetresAgent() {
  t_unitesGeometrie u;
  u.large = TU_M;
  u.petite = TU_MM;
  u.decimalesLarge = 3;
  return u;
}

// A project whose first boat carries sails of the given identifiers.
void AjouterBateau(t_TrimoraViewerProject& p_projet, const std::vector<std::string>& p_idents) {
  auto bateau = std::make_unique<t_bateau>();
  // The order of the identifiers counts, because the tests link a sheet to a sail by its position:
  // with {"Main A", "Main B"}, a sheet added with 1 belongs to "Main B", and -1 links it to no
  // sail.
  for (const std::string& id : p_idents) {
    auto v = std::make_unique<t_VoileSk>();
    v->f_identificateur = id;
    bateau->AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(v), nullptr, -1, "", 0, 0, 1));
  }
  p_projet.f_bateaux->ajouter(std::move(bateau));
}

// Gives the bytes a sheet saves, so that two sheets can be compared on everything they write
// without listing their fields.
std::vector<uint8_t> Octets(const t_PriseCotesOD& p_PC) {
  TMemoryStream f;
  p_PC.SaveToStream(f);
  return f.Bytes();
}

// One recorded call of surValidation. The members stand in the order of the callback's arguments,
// which the brace initialisation in SetUp relies on. The pointers own nothing.
struct t_appel {
  TFormGeometry* bateau;
  TFormGeometry* voile;
  bool newBateau, newVoile;
  t_PriseCotesOD* pc;
  std::string ident;
};

// Holds one boat window and one set of opening arguments, which each test adjusts before calling
// OuvrirPriseCotesVoile. The arguments point at the fixture's own lists, project and window, so
// these have to live as long as the calls. Validations end up in appels and dialogue texts in
// dialogues.
class AgentFlow : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationAgentFlow();
    RegisterMeasurementSheetClasses();
    // The units and the TrimoraSoftware global are in place before the window is built; TearDown
    // undoes the three steps in reverse.
    SetUnitesGeometrie(MetresAgent());
    CreateTrimoraSoftware();
    // This name is expected later in the f_AgentName of newly created boat sheets.
    TrimoraSoftware->Config().PersonalInformation.AgentName = "Agent Smith";
    FillSailTypeNames(noms, libelles, nullptr);
    fb = std::make_unique<TFormGeometryBoatKwo>(nullptr, 96);
    a.formBateau = fb.get();
    a.nomsTypes = &noms;
    a.libellesTypes = &libelles;
    a.projet = &projet;
    // Only records the call. No sheet is taken from the windows here, so a test that wants them in
    // the project has to install its own callback.
    a.surValidation = [this](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* pc,
                             const std::string& id) { appels.push_back({b, v, nb, nv, pc, id}); };
  }
  void TearDown() override {
    // The window goes first, while the global objects it was built with still exist.
    fb.reset();
    DiscardTrimoraSoftware();
    OublierUnitesGeometrie();
  }
  testsupport::ScriptedDialogs dialogues;
  TStringList noms, libelles;
  t_TrimoraViewerProject projet;
  std::unique_ptr<TFormGeometryBoatKwo> fb;
  OpenSheetPairArgs a;
  std::vector<t_appel> appels;
};

// ---- The type table

TEST(AgentFlowTypes, IndexesSheetsAndWindowsFollowTheTable) {
  ApplicationAgentFlow();
  const t_GvKwoOD gv;
  const t_GeKwoOD ge;
  const t_AsyKwoOD asy;
  const t_SpiKwoOD spi;
  const t_GaffGenOD gaff;
  const t_BoatGenOD boat;
  const t_SpiGenOD spiGen;
  // The position in this array is the expected type index, from 0 for the mainsail to 5 for the
  // boat. The loop includes kIndexTypeBateau, so a larger constant would read past the end of the
  // array.
  const t_PriseCotesOD* feuilles[] = {&gv, &ge, &asy, &spi, &gaff, &boat};
  for (int32_t i = 0; i <= kIndexTypeBateau; ++i) {
    EXPECT_EQ(GetTypeIndexPriseCotes(feuilles[i]), i);
    std::unique_ptr<t_PriseCotesOD> neuve = CreerPriseCotesParType(i);
    // An assertion that stops the test, because the next line dereferences the sheet.
    ASSERT_TRUE(neuve) << i;
    EXPECT_EQ(neuve->ClassName(), feuilles[i]->ClassName());
  }
  // A sheet class outside the table gives -1, as does a null sheet. Both factories answer -1 with
  // null, so the result can be passed on to them.
  EXPECT_EQ(GetTypeIndexPriseCotes(&spiGen), -1);
  EXPECT_EQ(GetTypeIndexPriseCotes(nullptr), -1);
  EXPECT_FALSE(CreerPriseCotesParType(6));
  EXPECT_FALSE(CreerPriseCotesParType(-1));

  QWidget proprietaire;
  auto gvWin = CreerFormGeometryParType(0, &proprietaire);
  EXPECT_TRUE(dynamic_cast<TFormGeometryGvKwo*>(gvWin.get()));
  // The window has a Qt parent and a smart pointer at once. That works because gvWin is declared
  // after proprietaire and dies first, which takes it off the parent's list of children.
  EXPECT_EQ(gvWin->parent(), &proprietaire);
  EXPECT_TRUE(dynamic_cast<TFormGeometryGeKwo*>(CreerFormGeometryParType(1, &proprietaire).get()));
  EXPECT_TRUE(dynamic_cast<TFormGeometryAsyKwo*>(CreerFormGeometryParType(2, &proprietaire).get()));
  EXPECT_TRUE(dynamic_cast<TFormGeometrySpiKwo*>(CreerFormGeometryParType(3, &proprietaire).get()));
  EXPECT_TRUE(dynamic_cast<TFormGeometryGaffKwo*>(CreerFormGeometryParType(4, &proprietaire).get()));
  EXPECT_TRUE(dynamic_cast<TFormGeometryBoatKwo*>(CreerFormGeometryParType(5, &proprietaire).get()));
  EXPECT_FALSE(CreerFormGeometryParType(6, &proprietaire));
  EXPECT_FALSE(CreerFormGeometryParType(-1, &proprietaire));
}

TEST(AgentFlowTypes, GenoaTakesTheTackReferenceOnlyWhenSet) {
  CreateTrimoraSoftware();
  // Read from a sheet built directly, without the factory, so it is the class's own default
  // whatever the configuration says.
  const int32_t parDefaut = t_GeKwoOD().f_B_TACKREFMODE;
  // A setting of 2 or 0 is copied to the sheet, while -1 leaves the default alone. Zero is
  // therefore a real setting, and only the negative value tried here means unset.
  for (const auto& [reglage, attendu] : {std::pair{2, 2}, {-1, parDefaut}, {0, 0}}) {
    TrimoraSoftware->Config().BrevixDefaultValues.GenoaTackRef = reglage;
    auto ge = CreerPriseCotesParType(1);
    EXPECT_EQ(static_cast<t_GeKwoOD*>(ge.get())->f_B_TACKREFMODE, attendu) << reglage;
  }
  DiscardTrimoraSoftware();
}

TEST(AgentFlowTypes, SailTypeNamesAndCaptions) {
  TStringList noms, libelles;
  t_liste_Boolean actifs;
  FillSailTypeNames(noms, libelles, nullptr);
  // There are five entries, for the type indexes 0 to 4; the boat, index 5, has none. Names and
  // captions differ from index 2 on, and it is the name that serves as the base of identifiers.
  EXPECT_EQ(noms.Text(), "Mainsail\r\nGenoa\r\nAsy\r\nSpi\r\nGaff vizad\r\n");
  EXPECT_EQ(libelles.Text(), "Mainsail\r\nGenoa\r\nAsy / Gennaker / Code\r\nSymmetrical spinaker\r\nGaff sail\r\n");
  noms.Clear();
  libelles.Clear();
  FillSailTypeNames(noms, libelles, &actifs);
  // The optional third list receives one flag for each type, at the same index as its name.
  ASSERT_EQ(actifs.Count(), 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(actifs.GET_valeur(i));
}

TEST(AgentFlowTypes, ProjectBoatSheetIsTheLastOne) {
  EXPECT_EQ(GetPriseCotesBateauProjet(nullptr), nullptr);
  t_TrimoraViewerProject p;
  p.AjouterPriseCotes(std::make_unique<t_GvKwoOD>(), -1);
  // A project without a boat sheet gives null, just like a null project.
  EXPECT_EQ(GetPriseCotesBateauProjet(&p), nullptr);
  p.AjouterPriseCotes(std::make_unique<t_BoatGenOD>(), -1);
  p.AjouterPriseCotes(std::make_unique<t_BoatGenOD>(), -1);
  p.AjouterPriseCotes(std::make_unique<t_GeKwoOD>(), -1);
  // The sheets are 0 mainsail, 1 boat, 2 boat, 3 genoa. The helper searches out sheet 2 and the
  // project's own method sheet 1, so the two can't be swapped once a project holds several boat
  // sheets.
  EXPECT_EQ(GetPriseCotesBateauProjet(&p), p.f_listePriseCotes->get_PriseCotesOD(2));
  EXPECT_EQ(p.GetPriseCotesBateau(), p.f_listePriseCotes->get_PriseCotesOD(1));
}

// ---- Identifiers

TEST_F(AgentFlow, NewSailTakesTheFirstFreeIdentifierOfTheFirstBoat) {
  AjouterBateau(projet, {"Genoa", "Genoa1", "Mainsail"});
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_identificateur = "Mainsail";
  // The second argument is the sail's position in the boat: 2 is "Mainsail", and 0 below is
  // "Genoa".
  projet.AjouterPriseCotes(std::move(gv), 2);
  auto ge = std::make_unique<t_GeKwoOD>();
  ge->f_identificateur = "Genoa";
  projet.AjouterPriseCotes(std::move(ge), 0);
  projet.AjouterPriseCotes(std::make_unique<t_BoatGenOD>(), -1);
  a.typeIndex = 1;
  a.pcBateau = GetPriseCotesBateauProjet(&projet);
  // False does not mean failure here: the windows are open, but nothing was validated during the
  // call.
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  ASSERT_TRUE(dynamic_cast<TFormGeometryGeKwo*>(fb->FormGeometryVoile()));
  // The boat's sails already use "Genoa" and "Genoa1", so the first free number is 2.
  EXPECT_EQ(fb->FormGeometryVoile()->Geometry()->f_identificateur, "Genoa2");
  EXPECT_EQ(fb->IdentificateurGeo(), "Genoa2");
  // The reserved names come from the project's sheets in their order, and the boat sheet adds no
  // line.
  EXPECT_EQ(fb->f_stringListIdentReserves.Text(), "Mainsail\r\nGenoa\r\n");

  a.typeIndex = 0;
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  ASSERT_TRUE(fb->FormGeometryVoile());
  // The same boat window is used again for another type. Only "Mainsail" itself is taken, so the
  // number 1 is free.
  EXPECT_EQ(fb->FormGeometryVoile()->Geometry()->f_identificateur, "Mainsail1");
}

TEST_F(AgentFlow, WithoutBoatTheTypeNameStaysAndNothingIsReserved) {
  auto gv = std::make_unique<t_GvKwoOD>();
  gv->f_identificateur = "Other";
  projet.AjouterPriseCotes(std::move(gv), -1);
  // A leftover entry, to show that opening rebuilds the list instead of adding to it.
  fb->f_stringListIdentReserves.Add("stale");
  a.typeIndex = 0;
  OuvrirPriseCotesVoile(a);
  EXPECT_EQ(fb->IdentificateurGeo(), "Mainsail");
  // The sheet named "Other" is not reserved either, because the project has no boat.
  EXPECT_EQ(fb->f_stringListIdentReserves.Count(), 0);
}

TEST_F(AgentFlow, ExistingSheetTakesItsSailsIdentifier) {
  AjouterBateau(projet, {"Main A", "Main B"});
  auto lie = std::make_unique<t_GvKwoOD>();
  // The raw pointer is taken before the move and stays valid, as the project then owns the same
  // object.
  t_GvKwoOD* pLie = lie.get();
  projet.AjouterPriseCotes(std::move(lie), 1);
  auto libre = std::make_unique<t_GaffGenOD>();
  t_GaffGenOD* pLibre = libre.get();
  projet.AjouterPriseCotes(std::move(libre), -1);
  a.typeIndex = 0;
  // A given sheet is edited in place: the window holds this very object, and NewPC is false.
  a.pcVoile = pLie;
  OuvrirPriseCotesVoile(a);
  // The sheet's own identifier was not set. The name comes from sail 1 of the boat, to which the
  // sheet is linked.
  EXPECT_EQ(fb->IdentificateurGeo(), "Main B");
  EXPECT_EQ(fb->FormGeometryVoile()->Geometry(), pLie);
  EXPECT_FALSE(fb->FormGeometryVoile()->NewPC());
  EXPECT_EQ(fb->f_stringListIdentReserves.Count(), 1) << "the gaff sheet's, not the opened one";

  a.typeIndex = 4;
  a.pcVoile = pLibre;
  OuvrirPriseCotesVoile(a);
  // This sheet is linked to no sail, so the type name at index 4 is used as it stands.
  EXPECT_EQ(fb->IdentificateurGeo(), "Gaff vizad");
}

// ---- New sheets, pages, modes

TEST_F(AgentFlow, NewSheetsAreBoundAndKeptByTheirWindows) {
  t_ListeSailSpec specs;
  // These are the names under which the new mainsail sheet and the new boat sheet find their
  // specification.
  for (const char* n : {"Mainsail", "Boat"}) {
    auto s = std::make_unique<t_SailSpec>();
    s->f_Name = n;
    specs.Add(std::move(s));
  }
  a.listeSailSpec = &specs;
  a.typeIndex = 0;
  a.edition = false;
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  TFormGeometry* fv = fb->FormGeometryVoile();
  ASSERT_TRUE(fv && fb->GetBoatKwoGeometry());
  EXPECT_EQ(fv->Geometry()->f_SailSpec, specs.FindSailSpec("Mainsail"));
  EXPECT_EQ(fb->Geometry()->f_SailSpec, specs.FindSailSpec("Boat"));
  EXPECT_EQ(fv->ListeSailSpec(), &specs);
  EXPECT_EQ(fb->GetBoatKwoGeometry()->f_AgentName, "Agent Smith");
  EXPECT_TRUE(fv->NewPC() && fb->NewPC() && fb->f_NewPriseCotesMode);
  // This first opening, with new sheets and edition false, shows page 0 and offers Close without
  // OK. The second one, with given sheets and edition true, has to show page 1 and OK.
  EXPECT_EQ(fb->PageControlBoatAndSail->currentIndex(), 0);
  EXPECT_FALSE(fb->TBXItemOk->isVisibleTo(fb.get()));
  EXPECT_TRUE(fb->TBXItemClose->isVisibleTo(fb.get()));
  EXPECT_TRUE(fb->isVisible()) << "modeless";
  EXPECT_TRUE(appels.empty());

  // Handed over: the window's sheet outlives the window.
  std::unique_ptr<t_PriseCotesOD> voile = TakeNewSheet(fv);
  std::unique_ptr<t_PriseCotesOD> bateau = TakeNewSheet(fb.get());
  ASSERT_TRUE(voile && bateau);
  // A new sheet can be taken over only once; the next call gives null.
  EXPECT_FALSE(TakeNewSheet(fv));
  // The test owns both sheets now and lends them to the windows as plain pointers, so that they
  // count as existing ones.
  a.pcBateau = bateau.get();
  a.pcVoile = voile.get();
  a.edition = true;
  a.listeSailSpec = nullptr;
  OuvrirPriseCotesVoile(a);
  EXPECT_EQ(fb->Geometry(), bateau.get());
  EXPECT_EQ(voile->f_SailSpec, nullptr) << "a nil library binds nothing";
  EXPECT_EQ(fb->PageControlBoatAndSail->currentIndex(), 1);
  EXPECT_FALSE(fb->f_NewPriseCotesMode);
  EXPECT_TRUE(fb->TBXItemOk->isVisibleTo(fb.get()));
  fb->hide();
}

TEST_F(AgentFlow, FillMessagesShownOnceWhenAskedAndNotBlank) {
  auto lie = std::make_unique<t_GvKwoOD>();
  lie->f_B_MAXLUFF = -1;
  t_GvKwoOD* pc = lie.get();
  projet.AjouterPriseCotes(std::move(lie), -1);
  a.typeIndex = 0;
  a.pcVoile = pc;
  // The windows collect no message from a well-formed sheet: nothing is shown.
  a.afficherMessagesRemplissage = true;
  OuvrirPriseCotesVoile(a);
  // No message at all also satisfies these two checks: they refuse blank texts and repeats but do
  // not demand a dialogue.
  for (const std::string& t : dialogues.texts()) EXPECT_FALSE(Trim(t).empty());
  EXPECT_LE(dialogues.texts().size(), 1u);
  a.afficherMessagesRemplissage = false;
  // Emptied so that the second opening is judged on its own.
  dialogues.clear();
  OuvrirPriseCotesVoile(a);
  EXPECT_TRUE(dialogues.texts().empty());
  fb->hide();
}

TEST_F(AgentFlow, AutomaticModeOneValidatesAtOnceWithTheDesignInputs) {
  auto bateau = std::make_unique<t_BoatGenOD>();
  bateau->f_P = 11;
  bateau->f_E = 4;
  t_BoatGenOD* pb = bateau.get();
  projet.AjouterPriseCotes(std::move(bateau), -1);
  // The design inputs are four parallel lists, where one index describes one input: "foot", 4200,
  // a length, in millimetres. In the window's metres that makes 4.2.
  TStringList nomsInfos, valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  nomsInfos.Add("foot");
  valeurs.Add("4200");
  types.ajouter(TM_LONGUEUR);
  unites.ajouter(TU_MM);
  a.typeIndex = 0;
  a.pcBateau = pb;
  a.modeAuto = 1;
  a.infosTrmNoms = &nomsInfos;
  a.infosTrmValeurs = &valeurs;
  a.infosTrmTypes = &types;
  a.infosTrmUnites = &unites;
  // True, because this mode runs the validation within the call, without a click on OK.
  EXPECT_TRUE(OuvrirPriseCotesVoile(a));
  ASSERT_EQ(appels.size(), 1u);
  const t_appel& c = appels[0];
  auto* fv = dynamic_cast<TFormGeometryGvKwo*>(fb->FormGeometryVoile());
  ASSERT_TRUE(fv);
  EXPECT_EQ(c.bateau, fb.get());
  EXPECT_EQ(c.voile, fv);
  // The flags tell the receiver which sheets it has yet to take over: the boat sheet is already
  // the project's, the sail sheet is new.
  EXPECT_FALSE(c.newBateau);
  EXPECT_TRUE(c.newVoile);
  EXPECT_EQ(c.pc, fv->Geometry());
  EXPECT_EQ(c.ident, "Mainsail");
  EXPECT_TRUE(fv->RadioButtonSailMeasurements->isChecked());
  EXPECT_NEAR(LireLongueur(fv->LabeledEditFoot->text().toStdString(), MetresAgent(), -1), 4.2, 1e-6)
      << "the design input replaces the estimate from E";
  // The luff was not among the inputs, so it keeps the estimate, which equals the boat's P of 11.
  EXPECT_NEAR(LireLongueur(fv->LabeledEditLuff->text().toStdString(), MetresAgent(), -1), 11, 1e-6);
}

TEST_F(AgentFlow, AutomaticModeTwoValidatesOnlyOnOk) {
  a.typeIndex = 0;
  a.modeAuto = 2;
  int32_t page = -1;
  // Replaces the modal display, so no event loop waits for a user. The page is read here because
  // this is the moment the window would be on screen.
  a.montrerModal = [&page](TFormGeometryBoatKwo& f) {
    page = f.TabControlTop->currentIndex();
    return mrOk;
  };
  EXPECT_TRUE(OuvrirPriseCotesVoile(a));
  EXPECT_EQ(appels.size(), 1u);
  // The boat's pages come first, from index 0, so their number is also the index of the first sail
  // page.
  EXPECT_EQ(page, kNbPagesBateau) << "shown on the sail page";
  EXPECT_TRUE(appels[0].newBateau && appels[0].newVoile);
  EXPECT_TRUE(fb->f_ValidPriseCotesProc) << "the window's callback is back";

  appels.clear();
  // The same mode with Cancel: no callback, and the result is false.
  a.montrerModal = [](TFormGeometryBoatKwo&) { return mrCancel; };
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  EXPECT_TRUE(appels.empty());

  // Mode 3 neither shows the window nor validates. The callback fails the test if it is called at
  // all.
  a.modeAuto = 3;
  a.montrerModal = [](TFormGeometryBoatKwo&) {
    ADD_FAILURE() << "not shown";
    return mrOk;
  };
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  EXPECT_TRUE(appels.empty());
  EXPECT_TRUE(fb->f_modeAuto);
}

TEST_F(AgentFlow, ModalModeGivesBackTheFileToLoad) {
  a.typeIndex = 0;
  a.modal = true;
  a.fichierACharger = "stale";
  a.montrerModal = [](TFormGeometryBoatKwo& f) {
    f.f_TRJAFileToLoad = "/lib/boat.trja";
    return mrOk;
  };
  // False in spite of mrOk: in plain modal mode the caller gets its answer through
  // fichierACharger, whose old content is replaced.
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  EXPECT_EQ(a.fichierACharger, "/lib/boat.trja");
  EXPECT_TRUE(appels.empty());
}

TEST_F(AgentFlow, NegativeTypeOpensNothingAndKeepsTheLibraryWindow) {
  // Opens a sail window first, so that the negative type has something to remove.
  a.typeIndex = 0;
  OuvrirPriseCotesVoile(a);
  fb->hide();
  // An invented address that serves only for comparison and must not be dereferenced.
  auto* ancienne = reinterpret_cast<TFormBaseBateau*>(0x1);
  a.formBaseBateau = ancienne;
  a.typeIndex = -1;
  a.fichierACharger = "stale";
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  EXPECT_EQ(a.formBaseBateau, ancienne);
  EXPECT_EQ(fb->FormGeometryVoile(), nullptr);
  // The old file name is cleared even though nothing is opened.
  EXPECT_TRUE(a.fichierACharger.empty());
  // Leaves no invented address in the window before it is destroyed.
  fb->f_formBaseBateau = nullptr;
}

TEST_F(AgentFlow, NilNameListGivesAnIdentifierTheWindowRefuses) {
  a.typeIndex = 0;
  // Without the list there is no base name, so the identifier is empty and OK has to refuse it.
  a.nomsTypes = nullptr;
  a.modeAuto = 0;
  OuvrirPriseCotesVoile(a);
  EXPECT_EQ(fb->IdentificateurGeo(), "");
  auto* fv = dynamic_cast<TFormGeometryGvKwo*>(fb->FormGeometryVoile());
  ASSERT_TRUE(fv);
  fb->Edit("LabeledEditP")->setText("11");
  fb->Edit("LabeledEditE")->setText("4");
  // On a new sheet OK first walks through the pages, so the last one is selected to make the click
  // validate.
  fb->TabControlTop->setCurrentIndex(fb->TabControlTop->count() - 1);
  fv->RadioButtonSailMeasurements->click();
  fv->SpeedButtonEstimateMeasurement->click();
  fb->TBXItemOk->click();
  EXPECT_TRUE(appels.empty());
  ASSERT_FALSE(dialogues.texts().empty());
  EXPECT_EQ(dialogues.texts().back(), "The measurement ID is invalid. Please choose another one.");
  fb->hide();
}

// ---- Through the real widgets

TEST_F(AgentFlow, NewMainsailTypedAndValidatedRoundTripsThroughTheProjectFile) {
  TMemoryStream flux;
  {
    t_TrimoraViewerProject source;
    source.f_auteur = "loft";
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  // Rewinds first, because saving leaves the stream at its end. The result 0 means the project was
  // read; version and real type are not used here.
  auto lire = [](TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
    p_flux.SetPosition(0);
    t_chaine8 version;
    t_ReelTypeEnum reel = rtSingle;
    return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
  };
  t_TrimoraViewerProject lu;
  ASSERT_EQ(lire(flux, lu), 0);
  a.projet = &lu;
  a.typeIndex = 0;
  a.pcBateau = GetPriseCotesBateauProjet(&lu);
  // The project that was read has no sheets, so both windows will create theirs.
  ASSERT_EQ(a.pcBateau, nullptr);
  // The main window's part: takes the windows' values and sheets into the project.
  a.surValidation = [&](TFormGeometry* b, TFormGeometry* v, bool nb, bool nv, t_PriseCotesOD* pc,
                        const std::string& id) {
    appels.push_back({b, v, nb, nv, pc, id});
    // The typed values go into the sheets before the project takes these over. The order of the
    // calls below also decides the positions: sail sheet 0, boat sheet 1.
    v->FillGeometryWithInterface();
    b->FillGeometryWithInterface();
    std::unique_ptr<t_PriseCotesOD> voile = TakeNewSheet(v);
    std::unique_ptr<t_PriseCotesOD> bateau = TakeNewSheet(b);
    // Inside a lambda this assertion only leaves the lambda; the test itself goes on.
    ASSERT_TRUE(voile && bateau);
    lu.AjouterPriseCotes(std::move(voile), -1);
    lu.AjouterPriseCotes(std::move(bateau), -1);
  };
  EXPECT_FALSE(OuvrirPriseCotesVoile(a));
  auto* fv = dynamic_cast<TFormGeometryGvKwo*>(fb->FormGeometryVoile());
  ASSERT_TRUE(fv);
  EXPECT_TRUE(fb->isVisible());
  fb->Edit("LabeledEditP")->setText("11");
  fb->Edit("LabeledEditE")->setText("4");
  // "OK" walks the pages of a new sheet first.
  fb->TBXItemOk->click();
  // The first click on OK only moves on to page 1 and validates nothing.
  EXPECT_EQ(fb->TabControlTop->currentIndex(), 1);
  fb->TabControlTop->setCurrentIndex(fb->TabControlTop->count() - 1);
  fv->RadioButtonSailMeasurements->click();
  fv->SpeedButtonEstimateMeasurement->click();
  fb->TBXItemOk->click();
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_TRUE(appels[0].newBateau && appels[0].newVoile);
  EXPECT_EQ(appels[0].ident, "Mainsail");
  EXPECT_FALSE(fb->isVisible());

  auto* gv = dynamic_cast<t_GvKwoOD*>(lu.GetPriseCotesGv());
  auto* bateau = dynamic_cast<t_BoatGenOD*>(GetPriseCotesBateauProjet(&lu));
  ASSERT_TRUE(gv && bateau);
  EXPECT_EQ(gv->f_identificateur, "Mainsail");
  // The value 11 was typed as the boat's P and reached the luff through the estimate.
  EXPECT_FLOAT_EQ(gv->f_S_LUFF, 11);
  EXPECT_FLOAT_EQ(bateau->f_E, 4);
  EXPECT_EQ(bateau->f_AgentName, "Agent Smith");

  TMemoryStream ecrit;
  lu.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(lire(ecrit, relu), 0);
  ASSERT_EQ(relu.f_listePriseCotes->Count(), 2);
  // Comparing bytes covers whatever the sheets save, beyond the few fields checked above.
  EXPECT_EQ(Octets(*relu.f_listePriseCotes->get_PriseCotesOD(0)), Octets(*gv));
  EXPECT_EQ(Octets(*relu.f_listePriseCotes->get_PriseCotesOD(1)), Octets(*bateau));
  // The windows still show the project's sheets, owned by the project now.
  EXPECT_EQ(fv->Geometry(), gv);
  // Removes the sail window while its sheet still exists: lu ends with this test, but the boat
  // window lives on until TearDown.
  a.typeIndex = -1;
  OuvrirPriseCotesVoile(a);
}

}  // namespace agent_flow_test
