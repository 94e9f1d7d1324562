/*
 * Sends mail through MAPISendMailMessage and MAPISendMailValues while a shell script poses as
 * xdg-email at the front of PATH, so no real mail program opens. The script stores its arguments
 * in a temporary folder, and the tests compare them word for word with the expected command line.
 * Its exit status comes from a second file, which lets the tests follow a status to a result code
 * and on to the text of MAPIErrorText. The fake must be built before the send, because its
 * constructor changes PATH.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "online/mapi_sendmail.h"
#include "platform/string_list.h"
#include "support/temp_folder.h"

namespace mapi_sendmail_test {

// A fake composer first on PATH: it records its arguments (NUL-separated) and ends with
// the status written in a file beside it.
class FakeComposer {
public:
  FakeComposer() {
    // The arguments are separated by NUL because they may hold spaces and line breaks themselves.
    // The redirection overwrites argv, so a second send replaces the first record, and without a
    // status file the script exits with 0.
    const std::string script = dossier_.write("fakebin/xdg-email",
                                              "#!/bin/sh\n"
                                              "d=$(dirname \"$0\")\n"
                                              "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$d/argv\"\n"
                                              "exit $(cat \"$d/status\" 2>/dev/null || echo 0)\n");
    ::chmod(script.c_str(), 0755);
    // The old PATH stays behind the fake folder because the script itself needs dirname and cat.
    // getenv gives null when the variable is unset, hence the empty default.
    const char* path = ::getenv("PATH");
    dossier_.setEnv("PATH", (dossier_.path() / "fakebin").string() + ":" + (path ? path : ""));
  }
  void setStatus(int p_status) const { dossier_.write("fakebin/status", std::to_string(p_status)); }
  // The arguments of the last run; empty when it did not run.
  std::vector<std::string> argv() const {
    const std::string raw = testsupport::TempFolder::read(dossier_ / "fakebin/argv");
    std::vector<std::string> out;
    size_t start = 0;
    // Each NUL closes one argument: "a\0b\0" gives "a" from position 0 and "b" from position 2.
    // Empty arguments are kept, and text after the last NUL is dropped.
    for (size_t z; (z = raw.find('\0', start)) != std::string::npos; start = z + 1) out.push_back(raw.substr(start, z - start));
    return out;
  }
  testsupport::TempFolder& dossier() { return dossier_; }

private:
  testsupport::TempFolder dossier_;
};

TStringList liste(const std::vector<std::string>& p_lines) {
  TStringList l;
  for (const auto& s : p_lines) l.Add(s);
  return l;
}

TEST(MAPISendMailMessage, PassesRecipientsSubjectBodyAndAttachmentsAsArguments) {
  FakeComposer composer;
  const TStringList destinataires = liste({"anne@example.org"});
  const TStringList pieces = liste({"/tmp/a b.trx", "/tmp/c.trj"});
  // The body holds a line break and shell syntax. It must arrive unchanged, as one argument, which
  // shows that no shell expanded it on the way.
  EXPECT_EQ(MAPISendMailMessage(0, "", &destinataires, &pieces, "Material map", "Hello;\r\n$(id) `x`"), 0);
  const std::vector<std::string> attendu{"--utf8",   "--subject", "Material map", "--body", "Hello;\r\n$(id) `x`",
                                         "--attach", "/tmp/a b.trx", "--attach", "/tmp/c.trj", "anne@example.org"};
  EXPECT_EQ(composer.argv(), attendu);
}

TEST(MAPISendMailMessage, JoinsRecipientsWithSemicolonsAndLeavesEmptyValuesOut) {
  FakeComposer composer;
  const TStringList destinataires = liste({"b@x.org", "c@x.org"});
  // The single recipient comes before the list in the joined text. Empty subject and body must
  // drop their option names too, or the composer would take the next word as the value.
  EXPECT_EQ(MAPISendMailMessage(7, "a@x.org", &destinataires, nullptr, "", ""), 0);
  EXPECT_EQ(composer.argv(), (std::vector<std::string>{"--utf8", "a@x.org;b@x.org;c@x.org"}));
  EXPECT_EQ(MAPISendMailMessage(0, "", nullptr, nullptr, "S", ""), 0);
  EXPECT_EQ(composer.argv(), (std::vector<std::string>{"--utf8", "--subject", "S"}));
}

TEST(MAPISendMailValues, AttachmentsStopAtTheFirstGap) {
  FakeComposer composer;
  struct Cas {
    std::vector<std::string> valeurs;
    std::vector<std::string> attendu;
  };
  // In the first case attachment2 is missing, so attachment3 is left out. In the second the
  // numbering starts at 1, so there is no attachment at all.
  const std::vector<Cas> cas{
      {{"to=a@x.org", "attachment0=/p0", "attachment1=/p1", "attachment3=/p3"},
       {"--utf8", "--attach", "/p0", "--attach", "/p1", "a@x.org"}},
      {{"to=a@x.org", "attachment1=/p1"}, {"--utf8", "a@x.org"}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(MAPISendMailValues(0, liste(c.valeurs)), 0);
    EXPECT_EQ(composer.argv(), c.attendu);
  }
}

TEST(MAPISendMailValues, ExitStatusesMapToResultCodes) {
  FakeComposer composer;
  // Statuses 2, 5 and 3 have result codes of their own, while 1, 4 and 77 share the general code
  // 2.
  const std::vector<std::pair<int, int32_t>> cas{{0, 0}, {2, 11}, {5, 12}, {3, 3}, {1, 2}, {4, 2}, {77, 2}};
  for (const auto& [statut, code] : cas) {
    composer.setStatus(statut);
    EXPECT_EQ(MAPISendMailValues(0, liste({"to=a@x.org"})), code) << statut;
  }
  composer.setStatus(2);
  const int32_t code = MAPISendMailMessage(0, "a@x.org", nullptr, nullptr, "s", "b");
  EXPECT_EQ(MAPIErrorText(code), "The specified attachment was not found; no message was sent.");
}

TEST(MAPISendMailValues, MissingComposerGivesNoLogon) {
  testsupport::TempFolder dossier;
  // This replaces PATH as a whole with a folder that was not created, so the composer cannot be
  // found.
  dossier.setEnv("PATH", (dossier.path() / "empty").string());
  EXPECT_EQ(MAPISendMailValues(0, liste({"to=a@x.org"})), 3);
}

TEST(MAPIErrorText, KnownAndUnknownCodes) {
  EXPECT_EQ(MAPIErrorText(0), "MAPISendMail successfully sent the message.");
  EXPECT_EQ(MAPIErrorText(3), "There was no default logon, and the user failed to log on successfully when the "
                              "logon dialog box was displayed. No message was sent.");
  EXPECT_EQ(MAPIErrorText(12), "The specified attachment could not be open; no message was sent.");
  EXPECT_EQ(MAPIErrorText(21), "A recipient matched more than one of the recipient descriptor structures and "
                               "MAPI_DIALOG was not set. No message was sent.");
  // 4 and 13 are close to known codes, which catches a lookup that works by range.
  for (const int32_t code : {4, 13, 99, -1})
    EXPECT_EQ(MAPIErrorText(code), "MAPISendMail failed with an unknown error code.") << code;
}

}  // namespace mapi_sendmail_test
