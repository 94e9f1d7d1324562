// The validation of a boat and sail sheet pair without any window: the rig and the sail
// made from the library's mould, the sheets handed over to the project, and the sheets
// that make no sail (nothing bound, the new sheet freed) or are no pair (nothing done).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure/agent/sheet_validation.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "rig_scene_boats.h"
#include "sail/element/ke_voileSk.h"
#include "sail_placement/tri_cordes.h"
#include "scene/elt3d_complexe.h"
#include "support/library_container_writer.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace sheet_validation_test {

constexpr const char* kMoule = "mainsail.trd";
constexpr const char* kSansMoule = "Invalid library. Missing mould data. Please contact support.";

// A cambered mainsail mould near P 10, E 3.7, as the library's entry container holds it.
std::vector<uint8_t> fluxMoule() {
  testsupport::SailDesign d = testsupport::CamberedSailDesign();
  d.triangle = t_triangle{{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(testsupport::LoadSkeleton(testsupport::RawSkeletonStream(d), testsupport::kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  v->InitPlans();
  TMemoryStream m;
  v->Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

// The library: a mainsail definition (with or without its mould rule) and a boat one.
void remplirBibliotheque(t_ListeSailSpec& pv_liste, bool p_regleMoule) {
  auto gv = std::make_unique<t_SailSpec>();
  gv->f_Name = "Mainsail";
  if (p_regleMoule) {
    auto moule = std::make_unique<t_SailElemLoadingRule>();
    moule->f_ElemKind = kSailElemKindMould;
    moule->f_Name = "Mould";
    moule->f_Values.Add(kMoule);
    gv->f_ListeLoadingRules.Add(std::move(moule));
  }
  pv_liste.Add(std::move(gv));
  auto bateau = std::make_unique<t_SailSpec>();
  bateau->f_Name = "Boat";
  pv_liste.Add(std::move(bateau));
}

// A new pair of sheets as the measurement windows hold them, and what the flow asked.
class SheetValidation : public ::testing::Test {
protected:
  void SetUp() override {
    des_scene_measure::EnregistrerGenresMesure();
    RegisterMeasurementSheetClasses();
    bateau_ = rig_scene_boats::BateauReference();
    voile_ = rig_scene_boats::GvReference();
    voile_->f_identificateur = " Main ";
  }

  t_validationPriseCotes entrees(bool p_regleMoule) {
    remplirBibliotheque(bibliotheque_, p_regleMoule);
    conteneur_.SetBytes(testsupport::LibraryContainer({{kMoule, fluxMoule()}}));
    voile_->InitWithListeSailSpec(&bibliotheque_, true);
    bateau_->InitWithListeSailSpec(&bibliotheque_, true);
    t_validationPriseCotes e;
    e.PCBateau = bateau_.get();
    e.PC = voile_.get();
    e.newPCBateau = e.newPCVoile = true;
    e.listeSailSpec = &bibliotheque_;
    e.bibliotheque = &conteneur_;
    return e;
  }

  t_hoteValidationPriseCotes hote() {
    t_hoteValidationPriseCotes h;
    h.setVoileCourante = [this](t_VoileSk* v) { appels_.push_back(v ? "current " + v->f_identificateur : "none"); };
    h.ecrireFeuilleVoile = [this] { appels_.push_back("sail sheet"); };
    h.bateauModifie = [this] {
      appels_.push_back("boat changed?");
      return true;
    };
    h.ecrireFeuilleBateau = [this] { appels_.push_back("boat sheet"); };
    h.prendreFeuilleVoile = [this] {
      appels_.push_back("take sail");
      return std::unique_ptr<t_PriseCotesOD>(std::move(voile_));
    };
    h.prendreFeuilleBateau = [this] {
      appels_.push_back("take boat");
      return std::unique_ptr<t_PriseCotesOD>(std::move(bateau_));
    };
    h.libererFeuilleVoile = [this] { appels_.push_back("free sail"); };
    h.rigReconstruit = [this] { appels_.push_back("rig"); };
    h.afficherBateau = [this](t_bateau&) { appels_.push_back("show boat"); };
    return h;
  }

  testsupport::ScriptedDialogs dialogues_;
  t_ListeSailSpec bibliotheque_;
  TMemoryStream conteneur_;
  std::unique_ptr<t_BoatGenOD> bateau_;
  std::unique_ptr<t_GvKwoOD> voile_;
  std::vector<std::string> appels_;
};

// The "boat" group of the rig, nil without one.
const t_elt3d_complexe* groupeBateau(t_bateau& p_bateau) {
  for (int32_t i = 0; i < p_bateau.Rig()->NbEnfants(); ++i)
    if (p_bateau.Rig()->Enfant(i)->f_identificateur == "boat")
      return dynamic_cast<const t_elt3d_complexe*>(p_bateau.Rig()->Enfant(i));
  return nullptr;
}

TEST_F(SheetValidation, ANewPairBuildsTheRigAndTheSailFromTheMouldAndJoinsTheProject) {
  const t_validationPriseCotes e = entrees(/*p_regleMoule=*/true);
  t_PriseCotesOD* feuilleVoile = voile_.get();
  t_PriseCotesOD* feuilleBateau = bateau_.get();
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_VoileSk* voile = nullptr;
  ASSERT_TRUE(ValiderPriseCotes(projet, e, hote(), voile));

  ASSERT_TRUE(projet);
  ASSERT_EQ(projet->f_bateaux->Count(), 1);
  t_bateau& bateau = *projet->f_bateaux->get_bateau(0);
  const t_elt3d_complexe* groupe = groupeBateau(bateau);
  ASSERT_NE(groupe, nullptr);
  EXPECT_GT(groupe->NbEnfants(), 0) << "the rig of the boat sheet";
  // The sail from the mould, named after its sheet, on a native geometry of its own.
  ASSERT_NE(voile, nullptr);
  ASSERT_EQ(bateau.liste_voiles().Count(), 1);
  EXPECT_EQ(bateau.liste_voiles().get_voileSk(0), voile);
  EXPECT_EQ(voile->f_identificateur, "Main");
  EXPECT_EQ(voile->f_filename, kMoule);
  const t_elt_listeVoiles* element = bateau.liste_voiles().get_element(0);
  ASSERT_TRUE(element->TriNative);
  EXPECT_EQ(element->TriNative->f_identificateur, "Native");
  EXPECT_EQ(element->NomModele, kMoule);
  // Both sheets handed over: the sail's bound to it, the boat's unbound.
  ASSERT_EQ(projet->f_listePriseCotes->Count(), 2);
  EXPECT_EQ(projet->f_listePriseCotes->get_PriseCotesOD(0), feuilleVoile);
  EXPECT_EQ(projet->GetIndiceVoileDePriseCotes(0), 0);
  EXPECT_EQ(projet->f_listePriseCotes->get_PriseCotesOD(1), feuilleBateau);
  EXPECT_EQ(projet->GetIndiceVoileDePriseCotes(1), -1);
  // The new project is bound to the library's definitions.
  EXPECT_EQ(projet->f_sailSpecs->Count(), 2);
  // A new boat sheet recalculates the other sails without asking (there are none).
  EXPECT_EQ(appels_, (std::vector<std::string>{"none", "sail sheet", "boat sheet", "rig", "show boat", "take sail",
                                                "take boat"}));
  EXPECT_TRUE(dialogues_.texts().empty());
}

// A sheet that makes no sail binds nothing and frees the new sail sheet; the rig is built.
TEST_F(SheetValidation, WithoutASailNothingIsBoundAndTheNewSheetIsFreed) {
  struct Cas {
    const char* nom;
    bool regleMoule;
    bool conteneur;
    std::vector<std::string> messages;
  };
  for (const Cas& c : {Cas{"no mould rule", false, true, {kSansMoule}}, Cas{"no library entries", true, false, {}}}) {
    SCOPED_TRACE(c.nom);
    SetUp();
    bibliotheque_.Clear();
    appels_.clear();
    dialogues_.clear();
    t_validationPriseCotes e = entrees(c.regleMoule);
    if (!c.conteneur) e.bibliotheque = nullptr;
    std::unique_ptr<t_TrimoraViewerProject> projet;
    t_VoileSk* voile = nullptr;
    ASSERT_TRUE(ValiderPriseCotes(projet, e, hote(), voile));
    EXPECT_EQ(voile, nullptr);
    EXPECT_EQ(dialogues_.texts(), c.messages);
    ASSERT_TRUE(projet);
    t_bateau& bateau = *projet->f_bateaux->get_bateau(0);
    EXPECT_EQ(bateau.liste_voiles().Count(), 0);
    EXPECT_EQ(projet->f_listePriseCotes->Count(), 0);
    EXPECT_NE(groupeBateau(bateau), nullptr);
    EXPECT_EQ(appels_, (std::vector<std::string>{"none", "sail sheet", "boat sheet", "rig", "free sail"}));
  }
}

// No pair: nothing asked, nothing changed.
TEST_F(SheetValidation, WithoutABoatSheetNothingHappens) {
  t_validationPriseCotes e = entrees(true);
  auto autre = rig_scene_boats::GvReference();
  struct Cas {
    const char* nom;
    t_PriseCotesOD* bateau;
    t_PriseCotesOD* voile;
  };
  for (const Cas& c : {Cas{"a sail sheet as boat sheet", autre.get(), voile_.get()},
                       Cas{"no boat sheet", nullptr, voile_.get()}, Cas{"no sail sheet", bateau_.get(), nullptr},
                       Cas{"one sheet twice", bateau_.get(), bateau_.get()}}) {
    SCOPED_TRACE(c.nom);
    e.PCBateau = c.bateau;
    e.PC = c.voile;
    std::unique_ptr<t_TrimoraViewerProject> projet;
    t_VoileSk* voile = nullptr;
    EXPECT_FALSE(ValiderPriseCotes(projet, e, hote(), voile));
    EXPECT_FALSE(projet);
    EXPECT_TRUE(appels_.empty());
    EXPECT_TRUE(dialogues_.texts().empty());
  }
}

// A changed boat under an edited sail re-adjusts the other sails, and the edited one is
// current again.
TEST_F(SheetValidation, AChangedBoatRefitsTheOtherSails) {
  t_validationPriseCotes e = entrees(true);
  std::vector<std::string> ajustees;
  e.ajusterCotesVoileBateau = [&](t_bateau& b, t_PriseCotesOD& pc, t_PriseCotesOD&, t_VoileSk* existante) {
    ajustees.push_back(pc.f_identificateur);
    if (existante) return existante;
    auto v = std::make_unique<t_VoileSk>();
    t_VoileSk* r = v.get();
    b.AjouterVoile(std::make_unique<t_elt_listeVoiles>(std::move(v), nullptr, -1, "", 0, 0, 1));
    return r;
  };
  // A first validated pair, then a second new sail sheet against the same boat sheet.
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_VoileSk* premiere = nullptr;
  ASSERT_TRUE(ValiderPriseCotes(projet, e, hote(), premiere));
  ASSERT_NE(premiere, nullptr);
  auto seconde = rig_scene_boats::GvReference();
  seconde->f_identificateur = "Second";
  seconde->InitWithListeSailSpec(&bibliotheque_, true);
  voile_ = std::move(seconde);
  e.PC = voile_.get();
  e.PCBateau = projet->f_listePriseCotes->get_PriseCotesOD(1);
  e.newPCBateau = false;
  ajustees.clear();
  appels_.clear();
  t_VoileSk* deuxieme = nullptr;
  ASSERT_TRUE(ValiderPriseCotes(projet, e, hote(), deuxieme));
  ASSERT_NE(deuxieme, nullptr);
  EXPECT_NE(deuxieme, premiere);
  EXPECT_EQ(dialogues_.texts(), std::vector<std::string>{"You have modified the general boat measurements.\r\nAll "
                                                         "the vizad will be recalculated."});
  EXPECT_EQ(ajustees, (std::vector<std::string>{"Second", " Main "}));
  ASSERT_FALSE(appels_.empty());
  EXPECT_EQ(appels_[2], "boat changed?");
  EXPECT_EQ(appels_.back(), "take sail");
  EXPECT_NE(std::find(appels_.begin(), appels_.end(), "current Second"), appels_.end());
  EXPECT_EQ(projet->f_listePriseCotes->Count(), 3);
}

// The library's boat row, as the boat library reads it (its tack height not given).
std::unique_ptr<t_BoatGenOD> ligneBibliotheque() {
  auto b = std::make_unique<t_BoatGenOD>();
  b->f_type = "Sample 36";
  b->f_greement = "Masthead";
  b->f_jauge = "ORC";
  b->f_I = 12.5f;
  b->f_J = 4.2f;
  b->f_P = 11;
  b->f_E = 4;
  b->f_LP = 6.3f;
  b->f_BASRoof = -1000;
  return b;
}

TEST_F(SheetValidation, ALibraryBoatMakesTheProjectsBoatSheetAndItsRigAtOnce) {
  remplirBibliotheque(bibliotheque_, true);
  t_TrimoraViewerProject projet;
  projet.f_bateaux->ajouter(std::make_unique<t_bateau>());
  int32_t ajustees = 0;
  const t_ajusteurCotesVoile ajusteur = [&](t_bateau&, t_PriseCotesOD&, t_PriseCotesOD&, t_VoileSk* v) {
    ++ajustees;
    return v;
  };
  t_BoatGenOD& feuille = AppliquerBateauBibliotheque(projet, *ligneBibliotheque(), "Agent A", &bibliotheque_,
                                                     ajusteur, hote());
  ASSERT_EQ(projet.f_listePriseCotes->Count(), 1);
  EXPECT_EQ(projet.f_listePriseCotes->get_PriseCotesOD(0), &feuille);
  EXPECT_EQ(projet.GetIndiceVoileDePriseCotes(0), -1);
  EXPECT_EQ(feuille.f_AgentName, "Agent A");
  EXPECT_EQ(feuille.f_type, "Sample 36");
  EXPECT_EQ(feuille.f_greement, "Masthead");
  EXPECT_EQ(feuille.f_jauge, "ORC");
  EXPECT_FLOAT_EQ(feuille.f_I, 12.5f);
  EXPECT_FLOAT_EQ(feuille.f_J, 4.2f);
  EXPECT_FLOAT_EQ(feuille.f_P, 11);
  EXPECT_FLOAT_EQ(feuille.f_E, 4);
  EXPECT_FLOAT_EQ(feuille.f_LP, 6.3f);
  // Nothing else was measured: the rig is estimated from I, J, P and E.
  EXPECT_FLOAT_EQ(feuille.f_BASRoof, 1.5f);
  EXPECT_FLOAT_EQ(feuille.f_MastWidth, 0.015f * 11);
  EXPECT_NE(feuille.f_SailSpec, nullptr) << "bound to the library's boat definition";
  // The rig stands and is shown; no sail to refit.
  t_bateau& bateau = *projet.f_bateaux->get_bateau(0);
  const t_elt3d_complexe* groupe = groupeBateau(bateau);
  ASSERT_NE(groupe, nullptr);
  EXPECT_NE(bateau.Rig()->trouve_element("Mast", true), nullptr);
  EXPECT_EQ(appels_, (std::vector<std::string>{"rig", "show boat"}));
  EXPECT_EQ(ajustees, 0);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(SheetValidation, ALibraryBoatKeepsTheMeasuredSheetsOtherValuesAndRefitsItsSails) {
  const t_validationPriseCotes e = entrees(true);
  std::unique_ptr<t_TrimoraViewerProject> projet;
  t_VoileSk* voile = nullptr;
  ASSERT_TRUE(ValiderPriseCotes(projet, e, hote(), voile));
  ASSERT_NE(voile, nullptr);
  auto* feuilleProjet = dynamic_cast<t_BoatGenOD*>(projet->f_listePriseCotes->get_PriseCotesOD(1));
  ASSERT_NE(feuilleProjet, nullptr);
  const float largeurMat = feuilleProjet->f_MastWidth, tetiere = feuilleProjet->f_BASRoof;
  const float pont = feuilleProjet->f_WaterlineToDeckAtMastPos;
  appels_.clear();
  std::vector<float> rigsVus;
  const t_ajusteurCotesVoile ajusteur = [&](t_bateau&, t_PriseCotesOD&, t_PriseCotesOD& p_bateau, t_VoileSk* v) {
    rigsVus.push_back(static_cast<t_BoatGenOD&>(p_bateau).f_P);
    return v;
  };
  t_BoatGenOD& feuille =
      AppliquerBateauBibliotheque(*projet, *ligneBibliotheque(), "Agent A", &bibliotheque_, ajusteur, hote());
  EXPECT_EQ(&feuille, feuilleProjet) << "the project's sheet, no second one";
  EXPECT_EQ(projet->f_listePriseCotes->Count(), 2);
  EXPECT_FLOAT_EQ(feuille.f_P, 11);
  EXPECT_FLOAT_EQ(feuille.f_I, 12.5f);
  // What the agent measured stays; a tack height the library does not give is not taken.
  EXPECT_FLOAT_EQ(feuille.f_MastWidth, largeurMat);
  EXPECT_FLOAT_EQ(feuille.f_BASRoof, tetiere);
  EXPECT_FLOAT_EQ(feuille.f_WaterlineToDeckAtMastPos, pont);
  // The sail with a sheet follows the new rig; which sail is current does not change.
  EXPECT_EQ(rigsVus, std::vector<float>{11});
  EXPECT_EQ(appels_, (std::vector<std::string>{"rig", "show boat"}));
}

}  // namespace sheet_validation_test
