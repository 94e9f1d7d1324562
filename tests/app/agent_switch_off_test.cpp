// The viewer build: the agent switch is off and no agent command runs, whatever the
// window's agent flag says.

#include <gtest/gtest.h>

#include <QMenu>

#include "app/UnitTrimoraProjectViewer.h"
#include "files/UnitTrimoraViewerProject.h"
#include "viewer_app.h"

namespace agent_switch_off_test {

class AgentSwitchOff : public viewer_app::ViewerFixture {};

TEST_F(AgentSwitchOff, AgentHandlersReturnAtOnce) {
  EXPECT_FALSE(kModeAgentCompile);
  demarrer();
  TFormTrimoraProjectViewer& p = *FormTrimoraProjectViewer();
  p.ConfigurerModeAgent(/*p_bibliothequeAvecSailSpec=*/true);
  EXPECT_FALSE(p.f_modeAgent);
  p.f_modeAgent = true;  // even forced, nothing runs
  int ajustements = 0;
  p.f_document.f_ajusterCotesVoileBateau = [&](t_bateau&, t_PriseCotesOD&, t_PriseCotesOD&, t_VoileSk*) {
    ++ajustements;
    return nullptr;
  };
  p.f_document.MarquerEnregistre();
  p.TBXSubmenuItemNewSailPopup();
  EXPECT_TRUE(p.TBXSubmenuItemNewSail->actions().isEmpty());
  p.TBXItemNewClick(0);
  p.TBXItemEditCurrentSailClick();
  p.OuvrirPriseCotesVoileCourante(0);
  p.DupliquerPriseCotesVoile(0);
  EXPECT_EQ(p.f_fenetreCotesBateau, nullptr);
  p.AvantOuvertureCotes();
  EXPECT_FALSE(p.f_fenetresCotesOuvertes);
  p.ValiderPriseCotes(nullptr, nullptr, true, true, nullptr, "x");
  p.RecalculerAutresVoiles(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(ajustements, 0);
  EXPECT_FALSE(p.f_document.ProjetMarqueModifie());
}

}  // namespace agent_switch_off_test
