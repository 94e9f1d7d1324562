// The batch requests served by the document without any window: a request on the sample
// opens it and leaves its picture beside the request, which goes; a request that cannot
// be served goes without a picture.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/document_projet.h"
#include "document/requete_batch.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_batch_test {

namespace fs = std::filesystem;
using t_issue = t_documentProjet::t_issueBatch;

// Serves batch requests from a folder, each request being a file whose first line names a project.
// The fixture writes a sample project and supplies a capture callback returning fixed bytes;
// requete drops a request, and contenu and octets read back what the document left.
// ServirRequeteBatch opens the project, asks for the picture, writes it under the request's name
// and removes the request. On failure the request goes too, and the result says why.
class RequetesBatch : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    projet_ = dossier_ / "projects/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(projet_));
    // The folder is only named here. requete creates it when needed, and the last test relies on
    // its absence.
    batch_ = dossier_ / "batch";
    // image_ is read when the callback runs, so a test can change the bytes after SetUp.
    services_.f_capturer = [this] {
      ++captures_;
      return image_;
    };
  }
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  // Binary mode keeps the line ends of the request exactly as the test wrote them.
  void requete(const std::string& p_nom, const std::string& p_contenu) {
    fs::create_directories(batch_);
    std::ofstream(fs::path(batch_) / p_nom, std::ios::binary) << p_contenu;
  }
  // Sorted because a directory iterator gives no fixed order. It throws when the folder does not
  // exist, so a request or a serving call has to come first.
  std::vector<std::string> contenu() const {
    std::vector<std::string> noms;
    for (const auto& e : fs::directory_iterator(batch_)) noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
  }
  std::vector<uint8_t> octets(const std::string& p_nom) const {
    std::ifstream f(fs::path(batch_) / p_nom, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  std::string projet_, batch_;
  t_documentProjet d_;
  t_documentProjet::t_servicesBatch services_;
  // The zero byte would cut the picture short if it were handled as text anywhere on the way.
  std::vector<uint8_t> image_ = {'G', 'I', 'F', '8', '9', 'a', 0, 1, 2};
  int captures_ = 0;
};

TEST_F(RequetesBatch, ARequestOpensItsProjectAndLeavesItsPictureInItsPlace) {
  // Only the first line counts, and its carriage return must be dropped for the path to match
  // projet_.
  requete("job.trvbatch", projet_ + "\r\nignored line\r\n");
  requete("notes.txt", "not a request");
  const auto r = d_.ServirRequeteBatch(batch_, services_);
  EXPECT_EQ(r.f_issue, t_issue::Servie);
  EXPECT_EQ(r.f_projet, projet_);
  EXPECT_EQ(r.f_erreur, "");
  EXPECT_EQ(d_.GetCurrentProjectFileName(), projet_);
  ASSERT_NE(d_.GetBateauCourant(), nullptr);
  EXPECT_NE(d_.GetVoileCourante(), nullptr);
  EXPECT_EQ(captures_, 1);
  // The picture takes the request's base name, and the file with another extension stays
  // untouched.
  EXPECT_EQ(contenu(), std::vector<std::string>({"job.gif", "notes.txt"}));
  EXPECT_EQ(octets("job.gif"), image_);
  // Nothing left to serve; the picture stays.
  EXPECT_EQ(d_.ServirRequeteBatch(batch_, services_).f_issue, t_issue::AucuneRequete);
  EXPECT_EQ(contenu(), std::vector<std::string>({"job.gif", "notes.txt"}));
}

TEST_F(RequetesBatch, TheProgramsOpeningIsUsedWhenGivenAndAnEarlierPictureReplaced) {
  requete("job.trvbatch", projet_);
  // Longer than the new picture, so writing over it without truncating would leave a tail and fail
  // the byte comparison.
  std::ofstream(fs::path(batch_) / "job.gif") << "an older picture, longer than the new one";
  std::vector<std::string> ouverts;
  services_.f_ouvrir = [&](const std::string& p_projet) {
    ouverts.push_back(p_projet);
    return d_.OuvrirProjet(p_projet, nullptr);
  };
  EXPECT_EQ(d_.ServirRequeteBatch(batch_, services_).f_issue, t_issue::Servie);
  EXPECT_EQ(ouverts, std::vector<std::string>({projet_}));
  EXPECT_EQ(octets("job.gif"), image_);
}

TEST_F(RequetesBatch, ARequestThatCannotBeServedGoesWithoutAPicture) {
  const std::string endommage = dossier_ / "projects/damaged.trj";
  std::ofstream(endommage) << "not a project";
  // A folder named like a project exists on disk but counts as not found, whereas the damaged file
  // is found and fails on opening.
  fs::create_directories(dossier_ / "projects/folder.trj");
  struct t_cas {
    const char* nom;
    std::string contenu;
    t_issue issue;
  };
  // In "blank_line" a valid path stands on the second line; the empty first line still decides.
  const t_cas cas[] = {
      {"missing", dossier_ / "projects/missing.trj", t_issue::ProjetIntrouvable},
      {"empty", "", t_issue::ProjetIntrouvable},
      {"blank_line", "\r\n" + projet_, t_issue::ProjetIntrouvable},
      {"folder", dossier_ / "projects/folder.trj", t_issue::ProjetIntrouvable},
      {"damaged", endommage, t_issue::EchecOuverture},
  };
  for (const t_cas& c : cas) {
    // The upper-case extension shows that requests are recognised whatever the case.
    requete(std::string(c.nom) + ".TRVBATCH", c.contenu);
    const auto r = d_.ServirRequeteBatch(batch_, services_);
    EXPECT_EQ(r.f_issue, c.issue) << c.nom;
    // An empty folder after each row also means that the next row has a single request to serve.
    EXPECT_TRUE(contenu().empty()) << c.nom;
  }
  EXPECT_EQ(captures_, 0);
  EXPECT_EQ(d_.GetBateauCourant(), nullptr);
}

TEST_F(RequetesBatch, AFailedPictureIsToldAndTheRequestStillGoes) {
  requete("job.trvbatch", projet_);
  // The exception must not escape: its text ends up in f_erreur, and the project opened before the
  // capture stays open.
  services_.f_capturer = []() -> std::vector<uint8_t> { throw std::runtime_error("no context"); };
  auto r = d_.ServirRequeteBatch(batch_, services_);
  EXPECT_EQ(r.f_issue, t_issue::SansImage);
  EXPECT_EQ(r.f_erreur, "Batch picture of \"job.trvbatch\" not written: no context");
  EXPECT_TRUE(contenu().empty());
  EXPECT_NE(d_.GetBateauCourant(), nullptr);

  requete("empty.trvbatch", projet_);
  // An empty picture counts as a failure, so no zero-length file is written.
  image_.clear();
  services_.f_capturer = [this] { return image_; };
  r = d_.ServirRequeteBatch(batch_, services_);
  EXPECT_EQ(r.f_issue, t_issue::SansImage);
  EXPECT_EQ(r.f_erreur, "Batch picture of \"empty.trvbatch\" not written: The 3D view gave an empty picture");
  EXPECT_TRUE(contenu().empty());
}

TEST_F(RequetesBatch, TheFolderIsMadePrivateAndAPictureWhoseFolderCannotBeMadeIsAnError) {
  EXPECT_EQ(d_.ServirRequeteBatch(batch_, services_).f_issue, t_issue::AucuneRequete);
  struct stat s {};
  ASSERT_EQ(::stat(batch_.c_str(), &s), 0);
  // st_mode also holds the file type, so the mask keeps the permission bits alone: 0700 gives
  // access to the owner only.
  EXPECT_EQ(s.st_mode & 0777, 0700u);

  // A plain file stands where a parent folder is needed, so creating a folder below it fails
  // whatever the user's rights.
  std::ofstream(dossier_ / "plain") << "a file";
  const std::string impossible = dossier_ / "plain/batch";
  std::string erreur;
  EXPECT_FALSE(t_documentProjet::EcrireImageBatch(impossible, "pic", image_, erreur));
  EXPECT_EQ(erreur, "Error creating folder: \"" + impossible + "\"");
  // The folder part of the request name is dropped, so the picture lands in batch_ as up.gif and
  // not one level higher.
  EXPECT_TRUE(t_documentProjet::EcrireImageBatch(batch_, "../up.trvbatch", image_, erreur));
  EXPECT_EQ(contenu(), std::vector<std::string>({"up.gif"}));
}

}  // namespace document_batch_test
