// Material maps on the sample project driven without any window: a written map read back
// gives every panel its group and modifies the project; a damaged map changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/document_projet.h"
#include "files/UnitMaterialsMapping.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_carte_materiaux_test {

namespace fs = std::filesystem;
using testsupport::kSampleBodyGroup;
using testsupport::kSampleHeadGroup;

// Each test starts from the sample project, freshly written to a temporary folder and opened in
// d_. Tests change panel groups in memory, take snapshots of them as the flat list from groupes(),
// and call ouvrir() again to go back to what the file on disk holds.
class CarteMateriaux : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    projet_ = (dossier_.path() / "sample.trj").string();
    ASSERT_TRUE(testsupport::WriteSampleProject(projet_));
    ouvrir();
  }
  // The decoder setting outlives the fixture while decodeur_ does not, so the one replaced in
  // SetUp is put back before the members are destroyed.
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  // A failed ASSERT leaves only this helper, which must return void for it. Reopening the same
  // path also drops the edits made in memory, and the tests use it to get back to the file's
  // groups.
  void ouvrir() { ASSERT_EQ(d_.OuvrirProjet(projet_, nullptr), t_documentProjet::kOuvertureOk); }
  std::string chemin(const std::string& p_nom) const { return (dossier_.path() / p_nom).string(); }
  std::vector<t_VoileSk*> voiles() {
    std::vector<t_VoileSk*> r;
    // Without a current boat the list is empty. It is rebuilt on each call, so after ouvrir()
    // callers get the sails of the project just opened.
    t_bateau* b = d_.GetBateauCourant();
    for (int32_t i = 0; b && i < b->liste_voiles().Count(); ++i) r.push_back(b->liste_voiles().get_voileSk(i));
    return r;
  }
  std::vector<std::string> panneaux(t_VoileSk& p_voile) {
    std::vector<std::string> r;
    // The names come from the sail's panel descriptions and serve as keys for
    // ChercherPanneauVoile; a sail without descriptions gives an empty list.
    const t_ListeDescriptionsPanneaux* l = p_voile.ListeDescriptionsPanneaux();
    for (int32_t k = 0; l && k < l->Count(); ++k) r.push_back(l->get_descriptionPanneau(k)->nomPanneau);
    return r;
  }
  // Every panel's group, sail after sail.
  std::vector<std::string> groupes() {
    std::vector<std::string> r;
    // Each described panel must be found by ChercherPanneauVoile, as the result is used unchecked.
    // The fixed order, by sail and then by panel, is what lets two snapshots be compared with ==.
    for (t_VoileSk* v : voiles())
      for (const std::string& p : panneaux(*v)) r.push_back(ChercherPanneauVoile(*v, p)->f_GroupeTissu);
    return r;
  }
  // The body cloth's panels of each sail take the head cloth, every other one.
  void changerUnPanneauSurDeux() {
    for (t_VoileSk* v : voiles()) {
      const std::vector<std::string> noms = panneaux(*v);
      // Indices 0, 2, 4 and so on are written: of five panels, three take the head cloth and two
      // keep their own. The group is set on the panel itself, without going through the document.
      for (size_t k = 0; k < noms.size(); k += 2) ChercherPanneauVoile(*v, noms[k])->f_GroupeTissu = kSampleHeadGroup;
    }
  }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  std::string projet_;
  t_documentProjet d_;
};

TEST_F(CarteMateriaux, AWrittenMapReadBackGivesEveryPanelItsGroupAndModifiesTheProject) {
  const std::vector<std::string> avant = groupes();
  changerUnPanneauSurDeux();
  const std::vector<std::string> choisis = groupes();
  // If the edit changed no group, the round trip below would prove nothing.
  ASSERT_NE(choisis, avant);
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerCarteMateriaux(chemin("choix.trx"), erreur));
  EXPECT_EQ(erreur, "");
  // One mapping per sail, named after it, with a pair per panel.
  t_MaterialsMappingList lue;
  {
    // The inner scope closes this stream before the document reads the same file.
    TFileStream flux(chemin("choix.trx"), fmOpenRead);
    lue.LoadFromStream(flux);
  }
  ASSERT_EQ(lue.Count(), int32_t(voiles().size()));
  EXPECT_EQ(lue.get_MaterialMapping(0)->f_nomVoile, voiles()[0]->f_identificateur);
  EXPECT_EQ(lue.get_MaterialMapping(0)->GetNbMapping(), int32_t(panneaux(*voiles()[0]).size()));

  // Back to the groups on disk with the modified flag off, so the choices and the flag seen after
  // the load can only come from the map.
  ouvrir();
  ASSERT_EQ(groupes(), avant);
  ASSERT_FALSE(d_.ProjetModifie());
  EXPECT_TRUE(d_.ChargerCarteMateriaux(chemin("choix.trx"), erreur));
  EXPECT_EQ(erreur, "");
  EXPECT_EQ(groupes(), choisis);
  EXPECT_TRUE(d_.ProjetModifie());
}

TEST_F(CarteMateriaux, AMapThatChangesNoGroupLeavesTheProjectUnmodified) {
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerCarteMateriaux(chemin("meme.trx"), erreur));
  // Loading succeeds even though nothing changes: the return value tells that the map was read,
  // the modified flag that a group moved.
  EXPECT_TRUE(d_.ChargerCarteMateriaux(chemin("meme.trx"), erreur));
  EXPECT_FALSE(d_.ProjetModifie());
}

TEST_F(CarteMateriaux, ADamagedMapIsAnErrorAndChangesNothing) {
  // The map is made from altered groups, so a damaged copy applied even in part could show up
  // against the groups of the reopened project.
  changerUnPanneauSurDeux();
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerCarteMateriaux(chemin("bonne.trx"), erreur));
  TMemoryStream bonne;
  bonne.LoadFromFile(chemin("bonne.trx"));
  const std::vector<uint8_t> octets = bonne.Bytes();
  ouvrir();
  const std::vector<std::string> avant = groupes();
  // The truncated case keeps the first half, rounded down: 1001 bytes would leave 500. The last
  // case is a well-formed file of another kind.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cas = {
      {"truncated", std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(octets.size() / 2))},
      {"empty", {}},
      {"a project", testsupport::SampleProjectBytes()},
  };
  for (const auto& [nom, contenu] : cas) {
    SCOPED_TRACE(nom);
    TMemoryStream flux;
    flux.Write(contenu.data(), int64_t(contenu.size()));
    flux.SaveToFile(chemin("abimee.trx"));
    EXPECT_FALSE(d_.ChargerCarteMateriaux(chemin("abimee.trx"), erreur));
    EXPECT_NE(erreur, "");
    EXPECT_EQ(groupes(), avant);
    EXPECT_FALSE(d_.ProjetModifie());
  }
  EXPECT_FALSE(d_.ChargerCarteMateriaux(chemin("absente.trx"), erreur));
  EXPECT_NE(erreur, "");
  // A file that cannot be made is the writer's error.
  EXPECT_FALSE(d_.EnregistrerCarteMateriaux(chemin("no/such/folder/c.trx"), erreur));
  EXPECT_NE(erreur, "");
}

TEST_F(CarteMateriaux, WithoutAProjectNothingIsWrittenOrRead) {
  std::string erreur;
  // Written by the document that has a project, so the refusal to load it further down comes from
  // the missing project and not from a missing file.
  ASSERT_TRUE(d_.EnregistrerCarteMateriaux(chemin("c.trx"), erreur));
  t_documentProjet vide;
  // With no project the call returns false and leaves the error text empty, which tells "nothing
  // to do" from a failed write.
  EXPECT_FALSE(vide.EnregistrerCarteMateriaux(chemin("rien.trx"), erreur));
  EXPECT_EQ(erreur, "");
  EXPECT_FALSE(fs::exists(chemin("rien.trx")));
  EXPECT_FALSE(vide.ChargerCarteMateriaux(chemin("c.trx"), erreur));
  EXPECT_EQ(erreur, "");
  std::string temporaire;
  EXPECT_EQ(vide.EcrireCarteMateriauxTemporaire(dossier_.path().string(), temporaire),
            t_documentProjet::t_carteTemporaire::SansProjet);
  EXPECT_EQ(temporaire, "");
  EXPECT_EQ(vide.EmailConcepteur(), "");
  EXPECT_TRUE(vide.GroupesMateriauxProposes().empty());
}

TEST_F(CarteMateriaux, TheTemporaryMapIsANewFileOfItsOwnWithTheSameBytes) {
  std::string erreur;
  ASSERT_TRUE(d_.EnregistrerCarteMateriaux(chemin("c.trx"), erreur));
  const fs::path dossier = dossier_.path() / "temp";
  fs::create_directories(dossier);
  std::string premier, second;
  ASSERT_EQ(d_.EcrireCarteMateriauxTemporaire(dossier.string(), premier), t_documentProjet::t_carteTemporaire::Ecrite);
  // The first file is still in the folder when the second is asked for, so a fixed name would be
  // caught here.
  ASSERT_EQ(d_.EcrireCarteMateriauxTemporaire(dossier.string(), second), t_documentProjet::t_carteTemporaire::Ecrite);
  EXPECT_NE(premier, second);
  for (const std::string& p : {premier, second}) {
    EXPECT_EQ(fs::path(p).parent_path(), dossier);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(fs::path(p).filename().string().rfind("mmf", 0), 0u) << p;
    EXPECT_EQ(fs::path(p).extension(), ".trx");
    TMemoryStream a, b;
    a.LoadFromFile(p);
    b.LoadFromFile(chemin("c.trx"));
    EXPECT_EQ(a.Bytes(), b.Bytes());
  }
}

TEST_F(CarteMateriaux, TheListOffersTheGroupsTheProjectOffersForTheSail) {
  t_VoileSk* voile = d_.GetVoileCourante();
  ASSERT_NE(voile, nullptr);
  const t_listeGroupTissu& groupes = *voile->ListeGroupeTissu();
  // The proposals are indices into the current sail's group list. The local groupes hides the
  // fixture's method of that name.
  auto noms = [&](const std::vector<int32_t>& p_indices) {
    std::vector<std::string> r;
    for (int32_t i : p_indices) r.push_back(groupes.get_GroupTissu(i).nom);
    return r;
  };
  const std::vector<std::string> tous = noms(d_.GroupesMateriauxProposes());
  EXPECT_NE(std::find(tous.begin(), tous.end(), kSampleBodyGroup), tous.end());
  EXPECT_NE(std::find(tous.begin(), tous.end(), kSampleHeadGroup), tous.end());
  // The project may limit a sail's list.
  const int32_t indice = d_.GetBateauCourant()->liste_voiles().getIndiceVoile(voile);
  // Lists are held by sail index, so the vector must reach this sail: index 1 needs size 2. Slots
  // added by the resize hold null until a list is put in them.
  d_.Projet()->f_listesMateriaux.resize(size_t(indice) + 1);
  d_.Projet()->f_listesMateriaux[size_t(indice)] = std::make_unique<TStringList>();
  d_.Projet()->f_listesMateriaux[size_t(indice)]->Add(kSampleHeadGroup);
  // Strict equality: once the sail has a list, the body group offered before must be gone.
  EXPECT_EQ(noms(d_.GroupesMateriauxProposes()), (std::vector<std::string>{kSampleHeadGroup}));
}

}  // namespace document_carte_materiaux_test
