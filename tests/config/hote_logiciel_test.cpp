/*
 * Checks the host object through which library code asks for the current sail, reports events and
 * talks to the user. HoteLogiciel returns the installed host, or a plain one when none is
 * installed; the plain one answers through optional hooks and otherwise gives fixed replies. The
 * software object passes its calls on to whichever host is current. The installed host and the
 * plain host's hooks outlive a test, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"

namespace {

// A project document as the libraries see it: it answers for itself, without hooks.
class FakeDocument : public t_hoteLogiciel {
public:
  // Only the addresses of these members matter: they serve as recognisable pointers to compare,
  // and must not be dereferenced as the types they are cast to.
  int sail = 0, boat = 0, gauge = 0;
  std::vector<std::string> events;

  t_VoileSk* GetCurrentVoileSk() override { return reinterpret_cast<t_VoileSk*>(&sail); }
  t_bateau* GetCurrentListeVoiles() override { return reinterpret_cast<t_bateau*>(&boat); }
  t_interfaceGaugeParameters* GetCurrentGaugeParameters() override {
    return reinterpret_cast<t_interfaceGaugeParameters*>(&gauge);
  }
  bool AnswersCurrentSail() const override { return true; }
  void DoSailModified(int32_t p_flag) override { events.push_back("modified " + std::to_string(p_flag)); }
  bool DoConfirmation(const std::string& p_identifiant) override { return p_identifiant == "P1"; }
};

class HostTest : public ::testing::Test {
protected:
  // Hooks set by the tests capture local variables by reference, so they must be gone before the
  // next test calls the plain host. Discarding has to cope with there being no software object,
  // since some tests do not create one.
  void TearDown() override {
    InstallerHoteLogiciel(nullptr);
    DiscardTrimoraSoftware();  // also unsets the plain host's hooks
  }
};

TEST_F(HostTest, PlainHostAnswersNothingAndConfirms) {
  t_hoteLogiciel& h = HoteLogiciel();
  EXPECT_EQ(h.GetCurrentVoileSk(), nullptr);
  EXPECT_EQ(h.GetCurrentListeVoiles(), nullptr);
  EXPECT_EQ(h.GetCurrentGaugeParameters(), nullptr);
  EXPECT_EQ(h.GetCurrentSailIndex(), -1);
  EXPECT_FALSE(h.AnswersCurrentSail());
  EXPECT_TRUE(h.DoConfirmation("P1"));
  // Events without a handler go nowhere.
  int anything = 0;
  char32_t key = U'k';
  h.DoKeyPress(&anything, key);
  EXPECT_EQ(key, U'k');
  h.DoStatusText("Loading 3D view w.");
  h.DoElementPopup("P12", "panel", nullptr, 1, 2, true, "");
  h.DoAmbiguityPopup(nullptr, nullptr, nullptr, 1, 2, true);
  h.DoSailModified(1);

  int sail = 0;
  h.f_OnGetCurrentVoileSk = [&] { return reinterpret_cast<t_VoileSk*>(&sail); };
  // Setting the hook is enough to turn this answer from false to true, before the hook is ever
  // called.
  EXPECT_TRUE(h.AnswersCurrentSail());
  EXPECT_EQ(h.GetCurrentVoileSk(), reinterpret_cast<t_VoileSk*>(&sail));
}

TEST_F(HostTest, InstalledHostAnswersThroughTheHostAndTheSoftwareObject) {
  CreateTrimoraSoftware();
  // Taken before the document is installed, since HoteLogiciel returns the document from then on.
  t_hoteLogiciel& plain = HoteLogiciel();
  int plainCalls = 0;
  plain.f_OnGetCurrentVoileSk = [&] {
    ++plainCalls;
    return nullptr;
  };
  plain.f_OnSailModified = [&](int32_t) { ++plainCalls; };

  FakeDocument document;
  InstallerHoteLogiciel(&document);
  EXPECT_EQ(&HoteLogiciel(), &document);
  t_VoileSk* const sail = reinterpret_cast<t_VoileSk*>(&document.sail);
  EXPECT_EQ(HoteLogiciel().GetCurrentVoileSk(), sail);
  EXPECT_EQ(TrimoraSoftware->GetCurrentVoileSk(), sail);
  EXPECT_EQ(TrimoraSoftware->GetCurrentListeVoiles(), reinterpret_cast<t_bateau*>(&document.boat));
  EXPECT_EQ(TrimoraSoftware->GetCurrentGaugeParameters(),
            reinterpret_cast<t_interfaceGaugeParameters*>(&document.gauge));
  TrimoraSoftware->DoSailModified(4);
  // The document refuses P2, while the plain host without a confirmation hook would have accepted
  // it.
  EXPECT_FALSE(TrimoraSoftware->DoConfirmation("P2"));
  EXPECT_EQ(document.events, std::vector<std::string>{"modified 4"});
  EXPECT_EQ(plainCalls, 0);

  // Back to the plain host and its hooks.
  InstallerHoteLogiciel(nullptr);
  EXPECT_EQ(&HoteLogiciel(), &plain);
  EXPECT_EQ(TrimoraSoftware->GetCurrentVoileSk(), nullptr);
  // The hook itself returns null, so the count is what shows that it was called and not skipped.
  EXPECT_EQ(plainCalls, 1);
}

TEST_F(HostTest, DestroyedHostUninstallsItselfAndOnlyItself) {
  t_hoteLogiciel& plain = HoteLogiciel();
  {
    FakeDocument document;
    InstallerHoteLogiciel(&document);
    ASSERT_EQ(&HoteLogiciel(), &document);
  }
  // Without the uninstall on destruction, the current host would be a destroyed object here.
  EXPECT_EQ(&HoteLogiciel(), &plain);
  EXPECT_EQ(HoteLogiciel().GetCurrentVoileSk(), nullptr);

  // A host that is not the installed one leaves the installed one in place.
  FakeDocument installed;
  InstallerHoteLogiciel(&installed);
  { FakeDocument other; }
  EXPECT_EQ(&HoteLogiciel(), &installed);
}

TEST_F(HostTest, DiscardingTheSoftwareObjectUnsetsThePlainHostHooksOnly) {
  CreateTrimoraSoftware();
  int sail = 0;
  HoteLogiciel().f_OnGetCurrentVoileSk = [&] { return reinterpret_cast<t_VoileSk*>(&sail); };
  HoteLogiciel().f_OnConfirmation = [](const std::string&) { return false; };
  FakeDocument document;
  document.f_OnStatusText = [](const std::string&) {};
  InstallerHoteLogiciel(&document);

  // The plain host's hooks are cleared while another host is installed, so the discard cannot find
  // them by asking for the current host.
  DiscardTrimoraSoftware();
  EXPECT_EQ(&HoteLogiciel(), &document);
  EXPECT_TRUE(document.f_OnStatusText);
  InstallerHoteLogiciel(nullptr);
  EXPECT_FALSE(HoteLogiciel().f_OnGetCurrentVoileSk);
  EXPECT_FALSE(HoteLogiciel().f_OnConfirmation);
  EXPECT_TRUE(HoteLogiciel().DoConfirmation("P2"));
}

}  // namespace

namespace {

// What a library tells or asks the user reaches the host's hooks when the program set
// them, and the platform's dialog service otherwise; the installed host answers first.
TEST_F(HostTest, MessagesAndQuestionsGoThroughTheHost) {
  RecordingDialogs recorder;
  DialogService* before = setDialogService(&recorder);
  // Used up by the question; the message shown first takes no answer.
  recorder.scriptAnswer(mrNo);
  HoteLogiciel().Informer("one");
  EXPECT_EQ(HoteLogiciel().Demander("sure?", mtConfirmation, mbYesNo), mrNo);
  ASSERT_EQ(recorder.entries().size(), 2u);
  EXPECT_EQ(recorder.entries()[0].text, "one");
  EXPECT_EQ(recorder.entries()[1].buttons, mbYesNo);

  std::vector<std::string> told;
  FakeDocument document;
  document.f_OnInformation = [&](const std::string& m) { told.push_back(m); };
  document.f_OnQuestion = [&](const t_DemandeDialogue& q) {
    told.push_back(q.message);
    // Yes here and No from the recorder make it plain which of the two answered.
    return q.type == mtConfirmation ? mrYes : mrCancel;
  };
  InstallerHoteLogiciel(&document);
  HoteLogiciel().Informer("two");
  EXPECT_EQ(HoteLogiciel().Demander("again?", mtConfirmation, mbYesNo), mrYes);
  InstallerHoteLogiciel(nullptr);
  EXPECT_EQ(told, (std::vector<std::string>{"two", "again?"}));
  EXPECT_EQ(recorder.entries().size(), 2u);

  ResetPlainHostHooks();
  // The recorder is a local object, so the former service has to be back in place before it is
  // destroyed.
  setDialogService(before);
}

}  // namespace
