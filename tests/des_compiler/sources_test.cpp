// Where the DES text comes from (a file in the single-byte code page, or lines), a rig
// written by its elements and read back, and texts that are not DES at all.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "des_fixtures.h"
#include "platform/exceptions.h"
#include "scene/ancrage.h"
#include "scene/solides.h"
#include "support/temp_folder.h"

namespace sources_test {

using namespace destest;

namespace {

using Noms = std::vector<std::string>;

// Feeds the DES compiler from files, from lines and from text written by the elements themselves,
// then inspects the tree under racine_ and the lists of names. An existing file takes precedence
// over the lines, a missing one falls back on them, and one that exists but cannot be opened
// raises an error. The round trip builds a group, writes it, compiles that text and compares both
// trees child by child. The last test compiles random text and expects no exception.
class SourcesDES : public DesTest {
protected:
  // Binary mode keeps the line ends and high bytes exactly as given. The temporary stream closes
  // at the end of its statement, so the file is complete before the compiler reads it.
  std::string ecrireFichier(const std::string& p_nom, const std::string& p_octets) {
    const std::string chemin = (dossier_.path() / p_nom).string();
    std::ofstream(chemin, std::ios::binary) << p_octets;
    return chemin;
  }

  testsupport::TempFolder dossier_;
};

TEST_F(SourcesDES, FileInTheSingleByteCodePageGivesUtf8Names) {
  const std::string fichier = ecrireFichier("rig.des", "#versionDES=3\r\n[CUBE\r\nnom=\xC9tai\r\n]\r\n");
  const TStringList lignes = Lignes({"[CONE", "nom=Ignore", "]"});
  // Both sources are given and the file wins: the single child is its cube, and the cone of the
  // lines is not built.
  compiler_fichier_DES(fichier, &lignes, &racine_, fichier, &ancrages_, &identificateurs_, nullptr);
  ASSERT_EQ(racine_.NbEnfants(), 1);
  // Byte C9 is a capital E with an acute accent in the single-byte page; in UTF-8 the same letter
  // takes two bytes, C3 89.
  EXPECT_EQ(enfant(0)->f_identificateur, "\xC3\x89tai");
  EXPECT_EQ(Textes(identificateurs_), (Noms{"\xC3\x89tai"}));
}

TEST_F(SourcesDES, MissingFileFallsBackOnTheLinesAndNeitherGivesNothing) {
  const std::string absent = (dossier_.path() / "absent.des").string();
  const TStringList lignes = Lignes({"[CUBE", "nom=Cube", "]"});
  compiler_fichier_DES(absent, &lignes, &racine_, absent, nullptr, nullptr, nullptr);
  ASSERT_EQ(racine_.NbEnfants(), 1);
  EXPECT_EQ(enfant(0)->f_identificateur, "Cube");

  const TStringList vide;
  // No file with empty lines, no lines at all, or no root: each call returns quietly, and the root
  // keeps the one cube built above.
  EXPECT_NO_THROW(compiler_fichier_DES(absent, &vide, &racine_, absent, nullptr, nullptr, nullptr));
  EXPECT_NO_THROW(compiler_fichier_DES("", nullptr, &racine_, "", nullptr, nullptr, nullptr));
  EXPECT_NO_THROW(compiler_fichier_DES("", &lignes, nullptr, "", nullptr, nullptr, nullptr));
  EXPECT_EQ(racine_.NbEnfants(), 1);
  EXPECT_TRUE(dialogues_.entries().empty());
}

TEST_F(SourcesDES, FileThatCannotBeOpenedRaisesTheFileError) {
  // A folder of that name makes the path exist without being readable as a file, which tells this
  // case from a missing file: the lines are not used instead.
  std::filesystem::create_directory(dossier_.path() / "pas_un_fichier.des");
  const std::string chemin = (dossier_.path() / "pas_un_fichier.des").string();
  const TStringList lignes = Lignes({"[CUBE", "]"});
  EXPECT_THROW(compiler_fichier_DES(chemin, &lignes, &racine_, chemin, nullptr, nullptr, nullptr),
               EFOpenError);
  EXPECT_EQ(racine_.NbEnfants(), 0);
}

TEST_F(SourcesDES, LinesCompilerFillsTheGivenAnchorNameList) {
  compiler_lignes_DES(Lignes({"[ATTACHMENT_POINT", "nom=Tete", "]", "[CONE", "nom=C", "]"}), "",
                      &racine_, &ancrages_);
  // A named cone publishes two anchors of its own, its name followed by BASE and EXT, so C gives
  // CBASE and CEXT.
  EXPECT_EQ(Textes(ancrages_), (Noms{"Tete", "CBASE", "CEXT"}));
  compiler_lignes_DES(Lignes({"[CUBE", "]"}), "", &racine_, nullptr);
  // The second call adds to the root without clearing it. Five children is two more than the three
  // blocks compiled.
  EXPECT_EQ(racine_.NbEnfants(), 5);
}

// ---- Written by the elements, read back

::testing::AssertionResult Proches(float a, float b) {
  // The writers keep at least six significant digits.
  if (std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a))) return ::testing::AssertionSuccess();
  // Reached when the gap exceeds 1e-5 for values up to 1, or that fraction of the first value
  // above 1: 14.25 allows about 0.00014.
  return ::testing::AssertionFailure() << a << " vs " << b;
}

// The group built here stays alive as the reference. Each parameter block is moved into its
// element, so the comparisons at the end read the values back through the elements and not through
// the emptied pointers.
TEST_F(SourcesDES, RigWrittenByItsElementsReadsBackTheSame) {
  auto groupe = std::make_unique<t_repere_cplx>();
  groupe->f_identificateur = "GREEMENT";
  groupe->SetTranslation({0.5f, 1.25f, -2});
  groupe->SetRotation({0.1f, -0.2f, 0.3f});
  groupe->f_locked = true;

  auto pSupport = std::make_unique<t_pSupportTriangu>();
  pSupport->nom = "MAT";
  pSupport->posi = {1, 0, 0};
  pSupport->cotes.quete = 0.05f;
  pSupport->cotes.J = 3.7f;
  pSupport->cotes.P = 14.25f;
  pSupport->cotes.diamBasMat = 0.18f;
  groupe->ajouter_element(std::make_unique<t_SupportTriangu>(std::move(pSupport)));

  auto pCordes = std::make_unique<t_ptri_cordes>();
  pCordes->nom = "GV";
  pCordes->f_Gu = 13.5f;
  pCordes->f_Ch = 14.125f;
  pCordes->f_Bo = 4.75f;
  pCordes->f_angle_corne = 0.3f;
  // The sail refers to its support by name, so the text has to carry the reference as a string,
  // checked after reading.
  pCordes->f_RefSupport = "MAT";
  pCordes->f_RefTypeVoile = "MAINSAIL";
  pCordes->teinte = {200, 100, 50};
  groupe->ajouter_element(std::make_unique<t_tri_Cordes>(std::move(pCordes)));

  auto pAncrage = std::make_unique<t_pAncrage>();
  pAncrage->nom = "Etai";
  pAncrage->posi = {2.5f, 11, 0.125f};
  pAncrage->diago = 0.05f;
  groupe->ajouter_element(std::make_unique<t_Ancrage>(std::move(pAncrage)));

  auto pCone = std::make_unique<t_pCone>();
  pCone->posi = {0, 1, 0};
  pCone->angles = {-1.2f, 0.25f, 0};
  pCone->Longueur = 6.5f;
  pCone->SectionBase = {0.1f, 0.08f};
  pCone->SectionSommet = {0.05f, 0.04f};
  pCone->Npoints = 12;
  // The cone is hidden and has no name, to show that the flag and an empty identifier both survive
  // the text.
  pCone->visible = false;
  groupe->ajouter_element(std::make_unique<t_Cone>(std::move(pCone)));

  TStringList texte;
  groupe->Ecrire_DansStringList(texte, "", nullptr, false, true);
  compiler(texte);

  ASSERT_EQ(racine_.NbEnfants(), 1);
  auto* lu = dynamic_cast<t_repere_cplx*>(enfant(0));
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->f_identificateur, "GREEMENT");
  EXPECT_TRUE(lu->f_locked);
  for (int k = 0; k < 3; ++k) {
    EXPECT_TRUE(Proches(lu->f_translation[k], groupe->f_translation[k])) << k;
    EXPECT_TRUE(Proches(lu->f_rotation[k], groupe->f_rotation[k])) << k;
  }
  ASSERT_EQ(lu->NbEnfants(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // typeid on the dereferenced pointers compares the exact run-time classes, where a
    // dynamic_cast would also accept a derived one.
    EXPECT_EQ(typeid(*lu->Enfant(i)), typeid(*groupe->Enfant(i)));
    EXPECT_EQ(lu->Enfant(i)->f_genre, groupe->Enfant(i)->f_genre);
    EXPECT_EQ(lu->Enfant(i)->f_identificateur, groupe->Enfant(i)->f_identificateur);
    EXPECT_EQ(lu->Enfant(i)->f_aDessiner, groupe->Enfant(i)->f_aDessiner);
  }
  // The unnamed cone still takes its place in the list, as an empty string.
  EXPECT_EQ(Textes(identificateurs_), (Noms{"MAT", "GV", "Etai", ""}));
  // Only the real anchor is listed: this unnamed, hidden cone adds no BASE and EXT names, unlike
  // the cone C of the lines test.
  EXPECT_EQ(Textes(ancrages_), (Noms{"Etai"}));

  // From here on children are cast by position, following the order in which they were added:
  // support, chord sail, anchor, cone.
  const auto& s0 = static_cast<t_SupportTriangu*>(groupe->Enfant(0))->pSupportTriangu();
  const auto& s1 = static_cast<t_SupportTriangu*>(lu->Enfant(0))->pSupportTriangu();
  EXPECT_TRUE(Proches(s1.cotes.quete, s0.cotes.quete));
  EXPECT_TRUE(Proches(s1.cotes.J, s0.cotes.J));
  EXPECT_TRUE(Proches(s1.cotes.P, s0.cotes.P));
  EXPECT_TRUE(Proches(s1.cotes.diamBasMat, s0.cotes.diamBasMat));
  EXPECT_TRUE(Proches(s1.posi[0], 1));

  const auto& c0 = static_cast<t_tri_Cordes*>(groupe->Enfant(1))->pTriCordes();
  const auto& c1 = static_cast<t_tri_Cordes*>(lu->Enfant(1))->pTriCordes();
  EXPECT_TRUE(Proches(c1.f_Gu, c0.f_Gu));
  EXPECT_TRUE(Proches(c1.f_Ch, c0.f_Ch));
  EXPECT_TRUE(Proches(c1.f_Bo, c0.f_Bo));
  EXPECT_TRUE(Proches(c1.f_angle_corne, c0.f_angle_corne));
  EXPECT_EQ(c1.f_RefSupport, "MAT");
  EXPECT_EQ(c1.f_RefTypeVoile, "MAINSAIL");
  EXPECT_EQ(c1.teinte, c0.teinte);

  const auto& a0 = static_cast<t_Ancrage*>(groupe->Enfant(2))->pAncrage();
  const auto& a1 = static_cast<t_Ancrage*>(lu->Enfant(2))->pAncrage();
  EXPECT_TRUE(Proches(a1.diago, a0.diago));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Proches(a1.posi[k], a0.posi[k])) << k;

  const auto& k0 = static_cast<t_Cone*>(groupe->Enfant(3))->pCone();
  const auto& k1 = static_cast<t_Cone*>(lu->Enfant(3))->pCone();
  EXPECT_TRUE(Proches(k1.Longueur, k0.Longueur));
  EXPECT_TRUE(Proches(k1.SectionBase[1], k0.SectionBase[1]));
  EXPECT_TRUE(Proches(k1.SectionSommet[0], k0.SectionSommet[0]));
  EXPECT_EQ(k1.Npoints, k0.Npoints);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Proches(k1.angles[k], k0.angles[k])) << k;
  EXPECT_FALSE(k1.visible);
}

// ---- Texts that are not DES

TEST_F(SourcesDES, TenMegabytesOfRandomLinesCompileWithoutACrash) {
  // The fixed seed gives the same text on each run, since the C++ standard fixes this engine's
  // output, so a failure can be reproduced.
  std::mt19937 alea(20261214);
  const std::vector<std::string> morceaux = {
      "{", "}", "[", "]", "=", "/", "(", ")", ",", "#", " ", "\t", "[CONE", "[CABLE",
      "[BASIC_TUBE", "[HALF_TUBE", "[ATTACHMENT_POINT", "[CARRE", "[CUBE", "[ELLIPSOID", "[XYZ",
      "{REPEREMAT", "{DHOWRIG", "[GEOCHORD", "nom=", "sections=", "position=", "angles=",
      "description=", "code=SYMETRIQUE", "locked=1", "DisplayAllChildElems=0", "chemin=",
      "couleur=", "1.5", "-3", "1e30", "nan", "\xC9", "\xFF"};
  TStringList lignes;
  size_t taille = 0;
  std::string ligne;
  // The loop stops on size, not on line count. Each line adds at least 2 for its line end, so even
  // empty lines move it forward.
  while (taille < 10'000'000) {
    ligne.clear();
    const int n = int(alea() % 8);
    for (int i = 0; i < n; ++i) ligne += morceaux[alea() % morceaux.size()];
    // About one line in sixteen also gets twelve arbitrary bytes, which may include zero and
    // control characters.
    if (alea() % 16 == 0)
      for (int i = 0; i < 12; ++i) ligne += char(alea() % 256);
    taille += ligne.size() + 2;
    lignes.Add(ligne);
  }
  EXPECT_NO_THROW(compiler(lignes));
  // At least one element must come out, which shows that the noise also reaches the code that
  // builds elements.
  EXPECT_GT(racine_.NbEnfants(), 0);
}

}  // namespace

}  // namespace sources_test
