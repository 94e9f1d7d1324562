// The program's folders of the desktop (settings, cache, session files), whether it runs
// installed, the log's UTF-8 repair and the session-bus announcement.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/secrets.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"
#include "support/temp_folder.h"

namespace xdg_folders_test {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(XdgFolders, EachFolderFollowsItsVariableElseTheHomeFolder) {
  TempFolder tmp;
  // Only the runtime folder is made beforehand, since it must exist to be used; the settings and
  // cache folders are named without being there.
  fs::create_directories(tmp.path() / "run");
  // The final slash must not be doubled in the result.
  tmp.setEnv("XDG_CONFIG_HOME", tmp / "cfg/");
  tmp.setEnv("XDG_CACHE_HOME", tmp / "cache");
  tmp.setEnv("XDG_RUNTIME_DIR", tmp / "run");
  EXPECT_EQ(DossierReglagesUtilisateur(), tmp / "cfg/trimora-viewer");
  EXPECT_EQ(DossierCacheUtilisateur(), tmp / "cache/trimora-viewer");
  EXPECT_EQ(DossierTemporaireUtilisateur(), tmp / "run/trimora-viewer");
  // A relative value is no XDG folder; a runtime folder that is not there is not used.
  tmp.setEnv("XDG_CONFIG_HOME", "cfg");
  tmp.unsetEnv("XDG_CACHE_HOME");
  tmp.setEnv("XDG_RUNTIME_DIR", tmp / "gone");
  EXPECT_EQ(DossierReglagesUtilisateur(), tmp / ".config/trimora-viewer");
  EXPECT_EQ(DossierCacheUtilisateur(), tmp / ".cache/trimora-viewer");
  EXPECT_EQ(DossierTemporaireUtilisateur(), tmp / ".cache/trimora-viewer/tmp");
  tmp.unsetEnv("XDG_RUNTIME_DIR");
  EXPECT_EQ(DossierTemporaireUtilisateur(), tmp / ".cache/trimora-viewer/tmp");
}

TEST(XdgFolders, UserFoldersAreMadeForTheUserAlone) {
  TempFolder tmp;
  const std::string dossier = tmp / "a/b/c";
  ASSERT_TRUE(CreerDossierUtilisateur(dossier));
  // The folders made on the way need mode 0700 too, not only the last one. The mask 0777 drops the
  // file-type bits that st_mode also carries.
  for (const std::string& d : {tmp / "a", tmp / "a/b", dossier}) {
    struct stat s {};
    ASSERT_EQ(::stat(d.c_str(), &s), 0) << d;
    EXPECT_EQ(s.st_mode & 0777, 0700u) << d;
  }
  EXPECT_TRUE(CreerDossierUtilisateur(dossier));  // already there
  tmp.write("file", "x");
  // A plain file in the middle of the path makes the creation fail.
  EXPECT_FALSE(CreerDossierUtilisateur(tmp / "file/below"));
}

TEST(XdgFolders, OnlyAProgramInABinFolderBesideItsSharedDataIsInstalled) {
  TempFolder tmp;  // the program's folder is tmp/bin
  // The folder is already named bin here, but that is not enough without share/trimora-viewer
  // beside it. Until then the program's own folder serves as the data folder.
  EXPECT_FALSE(ProgrammeInstalle());
  EXPECT_EQ(DossierDonneesProgramme(), tmp / "bin");
  fs::create_directories(tmp.path() / "share/trimora-viewer");
  EXPECT_TRUE(ProgrammeInstalle());
  EXPECT_EQ(DossierDonneesProgramme(), tmp / "share/trimora-viewer");
  // The build tree's program folder is not named "bin".
  fs::create_directories(tmp.path() / "build/src/app");
  SetDossierProgramme(tmp / "build/src/app");
  EXPECT_FALSE(ProgrammeInstalle());
}

TEST(Utf8Valide, KeepsWellFormedTextAndReplacesEveryStrayByte) {
  const std::string fffd = "\xEF\xBF\xBD";
  // Each byte outside a well-formed sequence gets its own U+FFFD: the cut E2 80 gives two, the
  // surrogate ED A0 80 three and F4 90 80 80 four. The last case passes its length, 10, because a
  // NUL would otherwise end the literal.
  const struct {
    std::string entree, sortie;
  } cas[] = {
      {"plain ASCII", "plain ASCII"},
      {"Caf\xC3\xA9 \xE2\x80\x9C" "dbus\xE2\x80\x9D \xF0\x9F\x98\x80", "Caf\xC3\xA9 \xE2\x80\x9C" "dbus\xE2\x80\x9D \xF0\x9F\x98\x80"},
      {"Windows-1252 \x93quotes\x94", "Windows-1252 " + fffd + "quotes" + fffd},
      {"cut \xE2\x80", "cut " + fffd + fffd},
      {"overlong \xC0\xAF", "overlong " + fffd + fffd},
      {"surrogate \xED\xA0\x80", "surrogate " + fffd + fffd + fffd},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF " + fffd + fffd + fffd + fffd},
      {std::string("nul \0 kept", 10), std::string("nul \0 kept", 10)},
  };
  for (const auto& c : cas) EXPECT_EQ(Utf8Valide(c.entree), c.sortie) << c.entree;
}

TEST(SessionBus, IsAnnouncedByItsAddressOrTheRuntimeSocket) {
  TempFolder tmp;
  tmp.unsetEnv("DBUS_SESSION_BUS_ADDRESS");
  tmp.unsetEnv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(SessionBusAnnounced());
  // With the address variable unset, only an entry named bus in this folder can announce the
  // session bus, and it has to be a socket.
  tmp.setEnv("XDG_RUNTIME_DIR", tmp.path().string());
  tmp.write("bus", "a plain file is no bus");
  EXPECT_FALSE(SessionBusAnnounced());
  // bind() creates the socket file itself and fails if the name is already taken, so the plain
  // file has to go first.
  fs::remove(tmp / "bus");
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  const std::string chemin = tmp / "bus";
  // sun_path is a fixed array. Staying strictly below its size leaves room for the final NUL,
  // which comes from the zero-initialised adresse because copy() adds none.
  ASSERT_LT(chemin.size(), sizeof adresse.sun_path);
  chemin.copy(adresse.sun_path, chemin.size());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  // The socket is bound but nothing listens on it, so its presence alone must be enough.
  EXPECT_TRUE(SessionBusAnnounced());
  ::close(s);
  tmp.unsetEnv("XDG_RUNTIME_DIR");
  // XDG_RUNTIME_DIR is gone by now, so only the address can give the answer.
  tmp.setEnv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
  EXPECT_TRUE(SessionBusAnnounced());
}

}  // namespace xdg_folders_test
