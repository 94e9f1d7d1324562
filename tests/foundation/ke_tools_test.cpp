/*
 * Checks the registry string helpers, the lookup of file associations, the DXF polyline writer and
 * the queries about the machine. The registry tests work on a file in a temporary folder: poser
 * plants values there, the helpers read or write them, and dialogs_ shows whether any message
 * reached the user. The DXF tests read the written file back as text, and the machine helpers are
 * compared with the platform functions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ke_TOOLS.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/string_list.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using testsupport::ScriptedDialogs;
using testsupport::TempFolder;

namespace {

const std::string kCle = "Software\\qlm\\Trimora2KViewer\\Test";

class RegistryHelpers : public ::testing::Test {
protected:
  // Points the registry, which is shared by the whole process, at a file belonging to this test,
  // so no values carry over from one test to the next.
  void SetUp() override { SetRegistryFileName(folder_ / "registry.xml"); }
  void TearDown() override {
    // The access setting outlives the test object. Without this, a test that stopped while it was
    // KEY_READ would make later writes fail.
    SetRegistryHelpersWriteAccess(KEY_ALL_ACCESS);
    SetRegistryFileName("");
  }
  // Writes a value straight into the store.
  void poser(const std::string& cle, const std::string& nom, const std::string& valeur) {
    // Uses TRegistry directly, so the reading tests do not depend on EcrireChaineRegistre. A
    // failed ASSERT leaves this function only, and the calling test carries on.
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(cle, true));
    reg.WriteString(nom, valeur);
  }

  // Members are destroyed after TearDown, so the folder still exists while the registry name is
  // being reset.
  TempFolder folder_;
  ScriptedDialogs dialogs_;
};

}  // namespace

TEST_F(RegistryHelpers, MissingValueReadsEmptyWithoutAMessage) {
  // Here the key itself is missing; in the second read the key exists but the value does not. Both
  // give an empty string.
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Absent"), "");
  poser(kCle, "Other", "x");
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Absent"), "");
  EXPECT_TRUE(dialogs_.entries().empty());
}

TEST_F(RegistryHelpers, WrittenStringsReadBackAndReachTheFile) {
  EcrireChaineRegistre(HKEY_CURRENT_USER, kCle, "Path", "/home/user/Sails \xC3\xA9");
  // An empty name addresses the default value of the key, as the association lookups further down
  // also do.
  EcrireChaineRegistre(HKEY_CURRENT_USER, kCle, "", "default value");
  // Same key and name under the other root: the two values must stay apart in the file.
  EcrireChaineRegistre(HKEY_LOCAL_MACHINE, kCle, "Path", "machine");
  SetRegistryFileName(folder_ / "registry.xml");  // drops the tree: read from the file
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Path"), "/home/user/Sails \xC3\xA9");
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, ""), "default value");
  EXPECT_EQ(LireChaineRegistre(HKEY_LOCAL_MACHINE, kCle, "Path"), "machine");
  EXPECT_TRUE(dialogs_.entries().empty());
}

TEST_F(RegistryHelpers, FailuresReturnTheirMessageAndShowNothing) {
  {
    // No root is set, so the value goes to the default one, where the read below finds it under
    // HKEY_CURRENT_USER.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kCle, true));
    reg.WriteInteger("Number", 5);
  }
  std::string erreur;
  // A value of the wrong type is an error with a message, unlike a missing value, which reads as
  // empty without one.
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Number", &erreur), "");
  EXPECT_EQ(erreur, "error reading in the registry base");
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Number"), "");  // no place for the error: none

  SetRegistryHelpersWriteAccess(KEY_READ);
  for (const std::string& cle : {kCle, kCle + "\\New"}) {  // the key exists, the key is missing
    // Cleared on each pass, so the message has to come from this call and not from the one before.
    erreur.clear();
    EXPECT_FALSE(EcrireChaineRegistre(HKEY_CURRENT_USER, cle, "Refused", "x", &erreur)) << cle;
    EXPECT_EQ(erreur, "error writing in the registry base") << cle;
  }
  // Full access is restored first, then the reads confirm that neither refused write left a value
  // behind.
  SetRegistryHelpersWriteAccess(KEY_ALL_ACCESS);
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Refused"), "");
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle + "\\New", "Refused"), "");

  // Cleared beforehand, so the last check shows that success adds no message; it does not show
  // that an old one would be erased.
  erreur.clear();
  EXPECT_TRUE(EcrireChaineRegistre(HKEY_CURRENT_USER, kCle, "Accepted", "y", &erreur));
  EXPECT_EQ(LireChaineRegistre(HKEY_CURRENT_USER, kCle, "Accepted", &erreur), "y");
  EXPECT_EQ(erreur, "");
  EXPECT_TRUE(dialogs_.entries().empty());
}

TEST_F(RegistryHelpers, AssociationReadsCommandAndIconOfTheProgramKey) {
  std::string commande, icone;
  // Nothing is registered yet: the result is false, and both outputs receive the fallback text
  // rather than staying empty.
  EXPECT_FALSE(LireAssociation("trj", "Trimora", commande, icone));
  EXPECT_EQ(commande, "type used by another software");
  EXPECT_EQ(icone, "type used by another software");

  // The default value of the extension key names the program key, formed as extension, underscore,
  // program. That link alone makes the result true, even with no command or icon, so a caller must
  // not take true to mean that a command was found.
  poser("Software\\Classes\\.trj", "", "trj_Trimora");
  EXPECT_TRUE(LireAssociation("trj", "Trimora", commande, icone));
  EXPECT_EQ(commande, "type used by another software");
  EXPECT_EQ(icone, "type used by another software");

  poser("Software\\Classes\\trj_Trimora\\shell\\open\\command", "", "\"/OPT/TRIMORA/TRIMORA-VIEWER\" \"%1\"");
  EXPECT_TRUE(LireAssociation("trj", "Trimora", commande, icone));
  EXPECT_EQ(commande, "\"/OPT/TRIMORA/TRIMORA-VIEWER\" \"%1\"");
  EXPECT_EQ(icone, "type used by another software");

  // Command and icon are looked up separately, and each keeps the fallback text until its own key
  // exists.
  poser("Software\\Classes\\trj_Trimora\\DefaultIcon", "", "/opt/trimora/icon.png");
  EXPECT_TRUE(LireAssociation("trj", "Trimora", commande, icone));
  EXPECT_EQ(icone, "/opt/trimora/icon.png");
  EXPECT_TRUE(dialogs_.entries().empty());
}

TEST_F(RegistryHelpers, AssociationContientIgnoresLetterCase) {
  EXPECT_FALSE(AssociationContient("trj", "Trimora", "trimora-viewer"));
  poser("Software\\Classes\\.trj", "", "trj_Trimora");
  // The stored bytes C3 89 are a capital É and the search uses C3 A9, the small é, so the
  // comparison has to fold case beyond ASCII.
  poser("Software\\Classes\\trj_Trimora\\shell\\open\\command", "", "\"/OPT/VOILES \xC3\x89T\xC3\x89/TRIMORA-VIEWER\" \"%1\"");
  EXPECT_TRUE(AssociationContient("trj", "Trimora", "trimora-viewer"));
  EXPECT_TRUE(AssociationContient("trj", "Trimora", "voiles \xC3\xA9t\xC3\xA9"));
  EXPECT_FALSE(AssociationContient("trj", "Trimora", "other-program"));
  EXPECT_FALSE(AssociationContient("trj", "Other", "trimora-viewer"));  // no program key
}

// ---- R12 DXF polylines ----

namespace {

// Ends every line with CR LF, the last one included, so the expected file text must finish with a
// line break after EOF.
std::string lignesDXF(std::initializer_list<std::string> lignes) {
  std::string out;
  for (const std::string& l : lignes) out += l + "\r\n";
  return out;
}

t_valueList<t_vect2> polyligne(std::vector<t_vect2> points) {
  t_valueList<t_vect2> l;
  l.AssignValues(std::move(points));
  return l;
}

// The z value of a vertex is zero in the 23-character default form, not in the shorter form used
// for x and y. The leading blank is the place of the sign.
const std::string kZ = " 0.00000000000000E+0000";

}  // namespace

TEST(EcrireDXFPolylignes, EmptyListGivesTheSectionsAndEOF) {
  TempFolder folder;
  EcrireDXFPolylignes({}, nullptr, folder / "p.dxf");
  EXPECT_EQ(TempFolder::read(folder / "p.dxf"),
            lignesDXF({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES",
                       "  0", "ENDSEC", "  0", "EOF"}));
}

TEST(EcrireDXFPolylignes, WritesOnePolylinePerListNamedAfterItsIndex) {
  TempFolder folder;
  // Coordinates have six decimals in at least ten characters: -1.25 is padded to ten, while 1000
  // needs eleven and is not cut.
  auto a = polyligne({{-1.25f, 1000.0f}, {12.5f, 0.0f}, {0.1f, -0.0004f}});
  // A list without points still gives a POLYLINE and its SEQEND, with no VERTEX between them.
  auto b = polyligne({});
  TStringList noms;
  noms.Add("Main");
  noms.Add("Jib");
  // The older text is there to show that the file is replaced, with no remainder after EOF.
  folder.write("p.dxf", "an older, longer drawing that must go entirely");
  EcrireDXFPolylignes({&a, &b}, &noms, folder / "p.dxf");
  auto vertex = [](const char* x, const char* y) {
    return lignesDXF({"  0", "VERTEX", "  8", "0", " 10", x, " 20", y, " 30", kZ});
  };
  EXPECT_EQ(TempFolder::read(folder / "p.dxf"),
            lignesDXF({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES",
                       "  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0",
                       "  2", "0-Main", " 70", "     0"}) +
                vertex(" -1.250000", "1000.000000") + vertex(" 12.500000", "  0.000000") +
                vertex("  0.100000", " -0.000400") +
                lignesDXF({"  0", "SEQEND",
                           "  0", "POLYLINE", "  8", "1", " 66", "     1", " 10", "0.0", " 20", "0.0", " 30", "0.0",
                           "  2", "1-Jib", " 70", "     0",
                           "  0", "SEQEND", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST(EcrireDXFPolylignes, WithoutNamesThePolylineNameIsItsIndex) {
  TempFolder folder;
  auto a = polyligne({});
  // The lists are passed by address and live on the stack, so the writer must not free them. The
  // same one may appear twice.
  EcrireDXFPolylignes({&a, &a}, nullptr, folder / "p.dxf");
  std::string texte = TempFolder::read(folder / "p.dxf");
  // Matching the group code before and the 70 after pins the bare index to the name field; a lone
  // 0 occurs in many other places.
  EXPECT_NE(texte.find("  2\r\n0\r\n 70"), std::string::npos);
  EXPECT_NE(texte.find("  2\r\n1\r\n 70"), std::string::npos);
}

TEST(EcrireDXFPolylignes, AFailureWhileBuildingTheLinesLeavesTheFormerFile) {
  TempFolder folder;
  std::string fichier = folder.write("p.dxf", "former");
  auto a = polyligne({{1, 2}});
  // Two polylines but one name: looking up the second raises the error. The former file survives
  // only if every line is built before the file is opened for writing.
  TStringList unSeulNom;
  unSeulNom.Add("Main");
  EXPECT_THROW(EcrireDXFPolylignes({&a, &a}, &unSeulNom, fichier), EListError);
  EXPECT_EQ(TempFolder::read(fichier), "former");
}

TEST(EcrireDXFPolylignes, UnwritablePathRaisesAnInputOutputError) {
  TempFolder folder;
  std::string pasUnDossier = folder.write("file", "x");
  auto a = polyligne({{1, 2}});
  // The parent of this path is an ordinary file, so opening it fails whatever rights the user has.
  EXPECT_THROW(EcrireDXFPolylignes({&a}, nullptr, pasUnDossier + "/p.dxf"), EInOutError);
  EXPECT_EQ(TempFolder::read(pasUnDossier), "x");
}

// ---- Machine ----

TEST(Machine, HelpersAnswerFromThisMachineAlone) {
  // Starts with bits set, so a helper that merely added its flags to the old value would not
  // match.
  uint32_t flags = 0xFF;
  uint32_t expectedFlags = 0;
  // The expected answer is worked out from the current interfaces, so the test holds with or
  // without a network, provided they do not change between the two calls.
  EXPECT_EQ(InternetConnecte(flags), ConnectedThrough(ListNetworkInterfaces(), expectedFlags));
  EXPECT_EQ(flags, expectedFlags);
  EXPECT_EQ(NomOrdinateurDNS(), HostName());
  EXPECT_EQ(IdentiteWindows(), OperatingSystemIdentity());
  EXPECT_EQ(IdentiteWindows(), IdentiteWindows());
}
