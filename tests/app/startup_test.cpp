/*
 * Runs the built viewer as a child process, once with no display and once on Qt's offscreen
 * platform, and judges it by exit status, output and the log file it leaves. The child runs go
 * through a shell, so that environment variables are changed for that run alone. The number test
 * works inside the test process instead: it sets comma-decimal locales in Qt and, where one is
 * installed, in the C library, then checks that numbers still use a point. Those locales are
 * process-wide state, so it keeps the earlier ones and restores them as its last step.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <algorithm>
#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "app/startup.h"
#include "foundation/number_format.h"

namespace {

struct Outcome {
  int status;
  std::string output;
};

Outcome runWithoutDisplay() {
  // popen reads standard output only; 2>&1 brings error messages into the same text.
  std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '") +
                        TRIMORA_VIEWER_EXE + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 256> buffer{};
  while (pipe && fgets(buffer.data(), int(buffer.size()), pipe)) out += buffer.data();
  // pclose returns a wait status, not an exit code. A failed popen leaves -1, which WIFEXITED does
  // not take for a normal exit, so the outcome is -1 too.
  int raw = pipe ? pclose(pipe) : -1;
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
}

}  // namespace

TEST(Startup, WithoutADisplayExplainsAndExitsWithTwo) {
  Outcome o = runWithoutDisplay();
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("a display is needed"), std::string::npos) << o.output;
  // Exactly one newline: an extra warning beside the explanation fails the test.
  EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
}

namespace startup_test {

// The viewer started on the offscreen platform, with a home of its own, and stopped after
// a few seconds: the status of "timeout" (124 when it had to stop a running program).
int demarrerPuisArreter() {
  const std::string home = std::string(TRIMORA_TEST_WORK_DIR) + "/viewer_home";
  // Emptied first, so that a log left by an earlier run cannot satisfy the check for the log file.
  std::system(("rm -rf '" + home + "' && mkdir -p '" + home + "'").c_str());
  const std::string commande = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen HOME='" + home +
                               "' XDG_CONFIG_HOME='" + home + "/config' XDG_STATE_HOME='" + home +
                               "/state' timeout -s TERM 4 '" + TRIMORA_VIEWER_EXE +
                               "' > /dev/null 2>&1";
  // A viewer that ends by itself within the 4 seconds gives its own status here instead of 124.
  const int brut = std::system(commande.c_str());
  return WIFEXITED(brut) ? WEXITSTATUS(brut) : -1;
}

TEST(Startup, TheViewerStartsAndRunsUntilStoppedLoggingInTheUserStateFolder) {
  const std::string journal = std::string(TRIMORA_TEST_WORK_DIR) + "/viewer_home/state/trimora-viewer/log.txt";
  EXPECT_EQ(demarrerPuisArreter(), 124);
  FILE* f = std::fopen(journal.c_str(), "rb");
  EXPECT_NE(f, nullptr) << journal;
  if (f) std::fclose(f);
}

// A comma-decimal locale of the machine, when it has one.
const char* localeVirgule() {
  // setlocale returns null and changes nothing for a name the machine lacks; the first name it
  // accepts stays in force after the return.
  for (const char* nom : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
    if (std::setlocale(LC_NUMERIC, nom)) return nom;
  return nullptr;
}

std::string texteC(double p_valeur) {
  char tampon[32];
  std::snprintf(tampon, sizeof tampon, "%.1f", p_valeur);
  return tampon;
}

TEST(NumberFormat, ReadsAndWritesAPointWhateverTheUserLocale) {
  // Copied into a string because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
  const QLocale avantQt;
  // The user's locale as the application object adopts it.
  const char* virgule = localeVirgule();
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ASSERT_EQ(QLocale().toString(1.5).toStdString(), "1,5");
  SetProgramNumberFormat();

  auto verifier = [](const char* p_quand) {
    EXPECT_EQ(FormatFixed(1.5, 1), "1.5") << p_quand;
    EXPECT_EQ(StrToFloat("1.5"), 1.5) << p_quand;
    // strtod, like the snprintf in texteC, follows LC_NUMERIC, so these two lines test the C
    // locale itself.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5) << p_quand;
    EXPECT_EQ(texteC(1.5), "1.5") << p_quand;
  };
  verifier("at start-up");
  EXPECT_EQ(QLocale().toString(1.5).toStdString(), "1.5");
  bool ok = false;
  EXPECT_EQ(QLocale().toDouble(QStringLiteral("1.5"), &ok), 1.5);
  EXPECT_TRUE(ok);
  // No group separators either.
  EXPECT_EQ(QLocale().toString(1234567).toStdString(), "1234567");

  // A change of Qt's default locale while the program runs.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  verifier("after a locale change");
  if (!virgule) std::printf("No comma-decimal C locale on this machine: Qt's locale only.\n");

  std::setlocale(LC_NUMERIC, avant.c_str());
  QLocale::setDefault(avantQt);
}

}  // namespace startup_test
