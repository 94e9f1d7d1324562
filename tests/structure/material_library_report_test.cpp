// The production report's question: the cloth weight of each fabric group of a sail kept
// in a project, written by the project writer and read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/material_library.h"
#include "files/UnitTrimoraViewerProject.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "structure/material_library_logic.h"
#include "support/boat_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace material_library_report_test {

// Only cloth name and colour take part in the weight lookup further down. The group name is a
// label that keeps the three cases apart.
t_groupTissu Groupe(const std::string& p_nom, const std::string& p_tissu, const std::string& p_couleur) {
  t_groupTissu g;
  g.nom = p_nom;
  g.tissu = p_tissu;
  g.nomCouleur = p_couleur;
  return g;
}

// Returns the project as bytes, so the reading side shares no object with the writing side.
// Ownership moves inward to outward: the sail entry goes into the boat, then the boat into the
// project, and the project is written last.
std::vector<uint8_t> ProjetAvecGroupes() {
  testboat::EnregistrerGenresBateau();
  t_TrimoraViewerProject p;
  auto bateau = std::make_unique<t_bateau>();
  std::unique_ptr<t_elt_listeVoiles> entree = testboat::EntreeTest("MAIN", -1);
  // This reference reaches through entree, which is empty once it has been moved into the boat, so
  // the groups are added first.
  t_listeGroupTissu& groupes = *entree->VoileSk->f_listeGroupeTissu;
  groupes.Ajouter(Groupe("Body", "Dacron 220", "White"));
  groupes.Ajouter(Groupe("Leech", "Laminate X", "Black"));  // no cloth of that colour
  groupes.Ajouter(Groupe("Patches", "Old cloth", "White"));  // archived only
  bateau->AjouterVoile(std::move(entree));
  p.f_bateaux->ajouter(std::move(bateau));
  TMemoryStream flux;
  p.SaveToStream(flux, "12092025", true, "28082025", "", rtSingle);
  return flux.Bytes();
}

TEST(MaterialLibraryReport, EachFabricGroupGetsItsClothWeightFromTheLibrary) {
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  CreateTrimoraSoftware();
  t_materialList bibliotheque(false);
  auto tissu = [](const std::string& n, const std::string& c, const std::string& g, const std::string& a) {
    t_material m;
    m.f_FullName = n;
    m.f_color = c;
    m.f_surfaceWeightGrM2 = g;
    m.f_Archive = a;
    return m;
  };
  // The Blue entry comes before the White one on purpose: a lookup that took the first cloth of
  // the right name would answer 225 instead of 220.
  bibliotheque.ajouter(tissu("Dacron 220", "Blue", "225", ""));
  bibliotheque.ajouter(tissu("Dacron 220", "White", "220", ""));
  bibliotheque.ajouter(tissu("Laminate X", "Grey", "100", ""));
  bibliotheque.ajouter(tissu("Old cloth", "White", "80", "1"));
  const std::string fichier = dossier / "materials.csv";
  bibliotheque.SaveMaterialListToFile(fichier, ";");
  // L is never handed bibliotheque; it gets its cloths through this configured file, so the path
  // must be set before Creer.
  TrimoraSoftware->Config().Paths.MaterialsFile = fichier;
  t_materialLibraryLogic L;
  L.Creer();

  const std::vector<uint8_t> octets = ProjetAvecGroupes();
  t_TrimoraViewerProject relu;
  TMemoryStream flux;
  flux.WriteBuffer(octets.data(), int64_t(octets.size()));
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  relu.LoadFromStream(flux, "01012000", false, false, "project.trja", version, reel);
  ASSERT_EQ(relu.f_bateaux->Count(), 1);
  t_VoileSk* voile = relu.f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
  ASSERT_NE(voile, nullptr);
  const t_listeGroupTissu& groupes = *voile->f_listeGroupeTissu;
  ASSERT_EQ(groupes.Count(), 3);
  std::vector<std::string> poids;
  for (int32_t i = 0; i < groupes.Count(); ++i) {
    const t_groupTissu g = groupes.get_GroupTissu(i);
    poids.push_back(L.GetMaterialSurfaceWeightGrM2(g.tissu, g.nomCouleur));
  }
  // In group order: name and colour both match, giving 220; Laminate X has no Black, so its Grey
  // entry gives 100; Old cloth exists only with the archive mark "1", so the weight is empty text.
  // Weights stay text throughout, hence the string comparison.
  EXPECT_EQ(poids, (std::vector<std::string>{"220", "100", ""}));
  DiscardTrimoraSoftware();
}

}  // namespace material_library_report_test
