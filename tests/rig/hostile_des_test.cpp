// Rig texts from outside: what one costs to compile follows its size, not a count it holds.

#include <gtest/gtest.h>

#include <initializer_list>
#include <mutex>
#include <string>

#include "platform/string_list.h"
#include "rig/bateau.h"
#include "rig/bdf.h"
#include "rig/bdf_params.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace hostile_des_test {

using namespace testboat;

class TexteHostileDES : public ::testing::Test {
protected:
  TexteHostileDES() {
    EnregistrerGenresBateau();
    static std::once_flag fait;
    std::call_once(fait, [] { RegisterRigElementClasses(TheElementFactory()); });
  }
  void compiler(const TStringList& p_lignes) {
    bateau_.InitialiserWithStringList(p_lignes, "Rig", "/boats/received.des", false, false);
  }
  testsupport::ScriptedDialogs dialogues_;
  t_bateau bateau_;
};

// A spreader's mesh has a node per outline point on each of its sections, on both arms; a
// count above the bound reads as none, the spreader drawn as its axis.
TEST_F(TexteHostileDES, SpreaderOutlinePointsAreBounded) {
  struct Cas {
    int32_t npoints;
    int32_t noeudsParSection;
  };
  const Cas cas[] = {{8, 8}, {100, 100}, {kNpointsMaxBdf, kNpointsMaxBdf}, {kNpointsMaxBdf + 1, 1}, {11651, 1}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.npoints);
    TStringList l;
    for (const std::string& s : std::initializer_list<std::string>{
             "[BDF", "nom=S1", "description=(1,0.05,0.02,0.03,0.01," + std::to_string(c.npoints) + ",0)", "]"})
      l.Add(s);
    compiler(l);
    ASSERT_EQ(bateau_.Rig()->NbEnfants(), 1);
    auto* bdf = dynamic_cast<t_Bdf*>(bateau_.Rig()->Enfant(0));
    ASSERT_NE(bdf, nullptr);
    bdf->ConstruireMaillage();
    EXPECT_EQ(bdf->f_Noeuds.Count(), 2 * t_Bdf::kNbSectionsBdf * c.noeudsParSection);
  }
}

// A damaged text found by random input: a spreader of 11651 outline points took 1.4 s and
// 179 MB. It now compiles to a few small elements.
TEST_F(TexteHostileDES, DamagedTextCompilesToSmallElements) {
  TStringList l;
  l.LoadFromFile(std::string(TRIMORA_TEST_SOURCE_DIR) + "/data/damaged_rig.des");
  ASSERT_GT(l.Count(), 30);
  compiler(l);
  int32_t noeuds = 0;
  for (int32_t i = 0; i < bateau_.Rig()->NbEnfants(); ++i)
    if (auto* bdf = dynamic_cast<t_Bdf*>(bateau_.Rig()->Enfant(i))) noeuds += bdf->f_Noeuds.Count();
  EXPECT_LT(noeuds, 1000);
}

}  // namespace hostile_des_test
