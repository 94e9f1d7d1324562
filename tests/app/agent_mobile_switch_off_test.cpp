// The viewer build: the mobile-app commands are hidden and never run, whatever the
// window's agent flag says.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <memory>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app_records/UnitAppProjects.h"
#include "viewer_app.h"

namespace agent_mobile_switch_off_test {

// Checks that a build without the agent switch ignores the mobile-app commands. Its one test
// configures the window as for a library with a sail spec, sees that both menu entries stay
// hidden, then forces f_modeAgent and gives the document a form, a reply and a picture, so that
// the handlers would have something to act on. Counting callbacks and the recorded dialogs then
// show that none of them did.
class AgentMobileSwitchOff : public viewer_app::ViewerFixture {};

TEST_F(AgentMobileSwitchOff, MobileHandlersReturnAtOnce) {
  EXPECT_FALSE(kModeAgentCompile);
  demarrer();
  TFormTrimoraProjectViewer& p = *FormTrimoraProjectViewer();
  p.ConfigurerModeAgent(/*p_bibliothequeAvecSailSpec=*/true);
  p.f_services.f_ouvrirReglagesConnexion = [] {};
  p.InitialiserFenetrePrincipale();
  EXPECT_FALSE(p.findChild<QAction*>("TBXItemOpenBrevixAppProject")->isVisible());
  EXPECT_FALSE(p.TBXSubmenuItemAppPictures->menuAction()->isVisible());

  p.f_modeAgent = true;  // even forced, nothing runs
  int choix = 0;
  p.f_services.f_choisirAppProjet = [&](t_AppProject&) {
    ++choix;
    return true;
  };
  std::vector<std::string> ouverts;
  p.f_services.f_ouvrirFichierMedia = [&](const std::string& f) {
    ouverts.push_back(f);
    return true;
  };
  // The raw pointer is taken before the move: the list then owns the form and the reply only
  // refers to it.
  auto form = std::make_unique<t_AppForm>();
  t_AppForm* f = form.get();
  p.f_document.AppProjet()->f_AppFormList.ajouterForm(std::move(form));
  auto reponse = std::make_unique<t_AppReponse>();
  reponse->f_appForm = f;
  reponse->f_comments = "c";
  auto media = std::make_unique<t_AppMedia>();
  // The file really exists, so a missing picture cannot be the reason why nothing is opened.
  media->f_LocalFilename = folder.write("x.jpg", "x");
  reponse->f_listeMedias.ajouterMedia(std::move(media));
  p.f_document.AppProjet()->f_AppReponseList.ajouterReponse(std::move(reponse));

  p.TBXItemOpenBrevixAppProjectClick();
  p.TBXSubmenuItemAppPicturesPopup();
  p.AfficherCommentaireApp(0);
  p.OuvrirMediaApp(0, 0);
  EXPECT_EQ(choix, 0);
  EXPECT_TRUE(p.TBXSubmenuItemAppPictures->actions().isEmpty());
  EXPECT_TRUE(ouverts.empty());
  EXPECT_TRUE(dialogs.texts().empty());
  EXPECT_FALSE(p.f_document.Projet());
}

}  // namespace agent_mobile_switch_off_test
