#pragma once
// The broadseaming window on the sample project's boat (a mainsail and a genoa cut in
// cross-cut panels), the settings reset to their defaults with lengths in mm, and the
// messages recorded.

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "support/project_fixture.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view2d/UnitFormVoileAPlat.h"

namespace voile_a_plat_fixture {

inline void Application() {
  static int argc = 1;
  static char nom[] = "test_view2d";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    new QApplication(argc, argv);
  }
}

// The sample project read once per test program (its sails' flat plans are computed on
// first use and discarded by every write of a setting).
inline t_TrimoraViewerProject& ProjetExemple() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = [] {
    testsupport::RegisterSampleElementKinds();
    TMemoryStream flux;
    flux.SetBytes(testsupport::SampleProjectBytes());
    auto p = std::make_unique<t_TrimoraViewerProject>();
    t_chaine8 version;
    t_ReelTypeEnum reel = rtExtended;
    p->LoadFromStream(flux, "01012000", false, false, "sample.trj", version, reel);
    return p;
  }();
  return *projet;
}

class FenetreVoileAPlat : public testsupport::RegistryFixture {
protected:
  void SetUp() override {
    RegistryFixture::SetUp();
    Application();
    CreateTrimoraSoftware();
    TrimoraSoftware->f_registryPath = kViewerRegistryPath;
    TrimoraSoftware->ReloadConfig(TrimoraSoftware->f_registryPath);
    t_configRecord& c = TrimoraSoftware->Config();
    c.Units.Small = TU_MM;
    c.Units.DigitsSmall = 1;
    c.Units.Large = TU_M;
    c.Units.DigitsLarge = 3;
    t_TrimoraViewerProject& projet = ProjetExemple();
    ASSERT_GE(projet.f_bateaux->Count(), 1);
    bateau = projet.f_bateaux->get_bateau(0);
    ASSERT_GE(bateau->liste_voiles().Count(), 2);
    voile = bateau->liste_voiles().get_voileSk(0);
    HoteLogiciel().f_OnGetCurrentVoileSk = [this] { return voile; };
    HoteLogiciel().f_OnGetCurrentBoat = [this] { return bateau; };
  }
  void TearDown() override {
    fenetre.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }

  // The window as its getter makes it: created, then InitAfterCreate.
  TFormVoileAPlat& Ouvrir() {
    fenetre = std::make_unique<TFormVoileAPlat>();
    fenetre->InitAfterCreate();
    return *fenetre;
  }
  t_configRecord_BroadseamsWindow& Reglages() { return TrimoraSoftware->Config().BroadseamsWindow; }

  testsupport::ScriptedDialogs dialogues;
  t_bateau* bateau = nullptr;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormVoileAPlat> fenetre;
};

}  // namespace voile_a_plat_fixture
