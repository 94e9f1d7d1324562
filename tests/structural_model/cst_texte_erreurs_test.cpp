/*
 * Feeds damaged text to the reader of structural-model objects and checks how it fails. Malformed
 * integers raise EConvertError and a negative outline count raises EListError, while malformed
 * reals of a TFL row become zero. Objects completed before an error remain in the target list, so
 * several tests look at the list after the exception. The last two tests cut or alter the bytes of
 * a complete model and require that each copy is either read or refused with one of those two
 * errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/cst_texte.h"

namespace cst_texte_erreurs_test {

// An empty list that is its own top list, as the root of a tree. The list sits on the heap, so the
// address stored in topliste stays right even if the wrapper is moved.
struct ListeRacine {
  std::unique_ptr<t_CST_listeObject> liste = std::make_unique<t_CST_listeObject>();
  ListeRacine() { liste->topliste = liste.get(); }
};

// Reads a text without header into p_liste.
void Lire(t_CST_listeObject* p_liste, std::string_view p_texte) {
  TStringList lignes;
  lignes.SetText(p_texte);
  // The reader takes the line position by reference and moves it on; 0 is the first object line
  // because the text has no header.
  int32_t i = 0;
  LireObjetsCST(lignes, i, p_liste, "", /*p_vider=*/false, /*p_grouperMembranes=*/false);
}

// Gives null when the child is of another kind, so a caller can check the kind by testing the
// pointer.
template <class T>
T* Enfant(const ListeRacine& p_racine, int32_t p_indice) {
  return dynamic_cast<T*>(p_racine.liste->Enfant(p_indice));
}

// "4.5" is not rounded or cut to 4: the row raises. Rows 1 to 3 are already in the list and stay
// there, and row 5 is not reached, which makes three children.
TEST(CstTexteErreurs, NonIntegerIndexRaisesAndKeepsTheObjectsMadeSoFar) {
  ListeRacine r;
  EXPECT_THROW(Lire(r.liste.get(),
                    "PTS\n"
                    "1 0 0 0 0 0 0\n"
                    "2 0 0 0 0 0 0\n"
                    "3 0 0 0 0 0 0\n"
                    "4.5 0 0 0 0 0 0\n"
                    "5 0 0 0 0 0 0\n"),
               EConvertError);
  EXPECT_EQ(3, r.liste->NbEnfants());
  EXPECT_EQ(3, Enfant<t_CST_PTS>(r, 2)->indice);
}

TEST(CstTexteErreurs, IntegerFieldsThatAreNotIntegersRaise) {
  // Each text has one bad or missing integer field. Even "1e3" is refused, a whole value written
  // as a real, and so is "1x", although it starts with a digit.
  const char* textes[] = {
      "PTS\n1 0 0 0 0 q 0\n",                  // freedom without X, Y or Z
      "PTS\n1 0 0 0 0\n",                      // freedom missing
      "SFT\n1 2.5 0 0\n",                      // point count
      "SFT\n1 3 0 0\nDATAFILS\n1 x 3\n",        // a point of the data line
      "T3L\n- 1 2 3 0 0 0 0 0\n",              // index
      "PRL\n1 1 2 1 1 1 1 five\n",             // discretisation
      "SCM\n1 many 1 1 1 1 1 1 1\n",           // outline count
      "FFC\n1x\t2\n",                          // index field
      "PTD\n1 1e3 1 0 0 0\n",                  // linked point
  };
  for (const char* texte : textes) {
    // A fresh root for each text keeps objects left by one failure out of the next read.
    ListeRacine r;
    EXPECT_THROW(Lire(r.liste.get(), texte), EConvertError) << texte;
  }
}

// Rows 1 and 2 are good, row 3 has "x" where an integer is needed and row 4 is not reached. The
// group is therefore in the target list with two children, not lost when the exception passes.
TEST(CstTexteErreurs, GroupedMembranesMadeBeforeAnErrorStayInTheTargetList) {
  ListeRacine r;
  TStringList lignes;
  lignes.SetText("T3L\nJib\n1 -1 -1 -1 0 0 0 0 0\n2 -1 -1 -1 0 0 0 0 0\n3 -1 x\n4 -1 -1 -1 0 0 0 0 0\n");
  int32_t i = 0;
  EXPECT_THROW(LireObjetsCST(lignes, i, r.liste.get(), "", false, /*p_grouperMembranes=*/true), EConvertError);
  ASSERT_EQ(1, r.liste->NbEnfants());
  const auto* groupe = Enfant<t_CST_listeObject>(r, 0);
  ASSERT_NE(nullptr, groupe);
  EXPECT_EQ(2, groupe->NbEnfants());
  // The group name keeps a line end, held as CR LF although the text used a bare LF.
  EXPECT_EQ("Jib\r\n", groupe->nomCST);
}

// The count -3 is a valid integer, so it passes conversion and fails with another exception type.
// Section 1 is kept and section 2 is not added.
TEST(CstTexteErreurs, NegativeOutlineCountIsTheListCapacityError) {
  ListeRacine r;
  EXPECT_THROW(Lire(r.liste.get(),
                    "SCM\n"
                    "1 2 1 1 1 1 1 1 1\n"
                    "2 -3 1 1 1 1 1 1 1\n"),
               EListError);
  ASSERT_EQ(1, r.liste->NbEnfants());
  EXPECT_EQ(1, Enfant<t_CST_SCM>(r, 0)->indice);
}

// A count is only a claim made by the file, so storage must grow with the tokens really read. In
// the cable, token 1 is the first end and token 2 an intermediate point; the next one is missing
// and raises, hence one stored entry.
TEST(CstTexteErreurs, HugeCountsRaiseAtTheFirstMissingTokenWithoutReserving) {
  ListeRacine cables;
  EXPECT_THROW(Lire(cables.liste.get(), "SFT\n1 1000000000 -1 0\nDATAFILS\n1 2\n"), EConvertError);
  const auto* sft = Enfant<t_CST_SFT>(cables, 0);
  ASSERT_NE(nullptr, sft);
  EXPECT_EQ(1u, sft->PtsIntermediaires.size());
  EXPECT_LT(sft->PtsIntermediaires.capacity(), 16u);

  ListeRacine sections;
  EXPECT_THROW(Lire(sections.liste.get(),
                    "SCM\n"
                    "1 2000000000 1 1 1 1 1 1 1\n"
                    "\n"
                    "0.5 1.5 2.5\n"),
               EConvertError);
  const auto* scm = Enfant<t_CST_SCM>(sections, 0);
  ASSERT_NE(nullptr, scm);
  // 0.5 and 1.5 make one pair and 2.5 has no partner, so the read raises with a single outline
  // point stored.
  EXPECT_EQ(1, scm->listeCoordsPtsSection.Count());
  EXPECT_LT(scm->listeCoordsPtsSection.Capacity(), 16);
}

TEST(CstTexteErreurs, MissingOrMalformedRealsReadAsZero) {
  // The cases include a value too large for a double (1e999), one too large just for a single
  // (1e39, above about 3.4e38), numbers followed by stray characters, and an empty string that
  // leaves the fields missing.
  const char* reels[] = {"nan", "NaN", "inf", "-INF", "1e999", "1e39", "abc", "1.2.3", "0x10", "", "1.5e"};
  for (const char* reel : reels) {
    ListeRacine r;
    Lire(r.liste.get(), std::string("TFL\n1 ") + reel + " " + reel + " " + reel + "\n");
    const auto* tfl = Enfant<t_CST_TFL>(r, 0);
    ASSERT_NE(nullptr, tfl) << reel;
    EXPECT_EQ(0.0f, tfl->RayonExt) << reel;
    EXPECT_EQ(0.0f, tfl->masseL) << reel;
  }
  ListeRacine r;
  // Edges of the accepted range: 3.4e38 still fits a single and is kept, while 1e-50 is too small
  // for one and becomes 0.
  Lire(r.liste.get(), "TFL\n1 -0.25 3.4e38 1e-50\n");
  EXPECT_EQ(-0.25f, Enfant<t_CST_TFL>(r, 0)->RayonExt);
  EXPECT_EQ(3.4e38f, Enfant<t_CST_TFL>(r, 0)->RigiditeEA_N);
  EXPECT_EQ(0.0f, Enfant<t_CST_TFL>(r, 0)->masseL);
}

// ---- Damaged copies of the script's model: every one ends, read or refused.

std::string ModeleComplet() {
  // Binary mode keeps the bytes and line ends as stored. A file that cannot be opened yields an
  // empty string.
  std::ifstream f(std::filesystem::path(TRIMORA_TEST_SOURCE_DIR) / "data" / "modele_complet_utf8.cst",
                  std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Reads the bytes from the header on; false when the reader refused them with one of
// its two errors, any other exception failing the test.
bool LireOctets(const std::string& p_octets, int32_t& pv_nbObjets) {
  ListeRacine r;
  TStringList lignes;
  lignes.SetTextFromBytes(p_octets);
  int32_t i = 0;
  // The header is read outside the try block, so an exception there fails the test even if it is
  // one of the two accepted types.
  LireEnteteFichierCST(lignes, i);
  bool lu = true;
  try {
    LireObjetsCST(lignes, i, r.liste.get(), "", false, true);
  } catch (const EConvertError&) {
    lu = false;
  } catch (const EListError&) {
    lu = false;
  }
  // After a refusal the line count is compared with itself, so the check bears on successful
  // reads: those must leave i at the number of lines.
  EXPECT_EQ(lignes.Count(), lu ? i : lignes.Count()) << "a read that ends stops at the end";
  pv_nbObjets = r.liste->NbEnfants();
  return lu;
}

// Tries each proper prefix, from the empty text to the model less its last byte. The whole model
// must read first, otherwise refusals would say nothing about the cuts.
TEST(CstTexteErreurs, EveryTruncationEnds) {
  const std::string modele = ModeleComplet();
  ASSERT_GT(modele.size(), 1000u);
  int32_t nbComplet = 0;
  ASSERT_TRUE(LireOctets(modele, nbComplet));
  int refus = 0;
  for (size_t n = 0; n < modele.size(); ++n) {
    int32_t nb = 0;
    if (!LireOctets(modele.substr(0, n), nb)) ++refus;
  }
  // Lines cut inside an integer field or a count are refused; most cuts read.
  EXPECT_GT(refus, 0);
  EXPECT_LT(refus, int(modele.size()));
}

TEST(CstTexteErreurs, SeededByteChangesEnd) {
  const std::string modele = ModeleComplet();
  std::mt19937 alea(172);
  // Digits, separators, quotes and keyword letters strike where the parser is sensitive; 0xFF
  // cannot occur in valid UTF-8, and 0xC3 is valid only with a continuation byte after it.
  const std::string octets = "0123456789-., \t\r\n\"xXDATAFILS\xC3\xFF";
  std::uniform_int_distribution<size_t> position(3, modele.size() - 1);
  std::uniform_int_distribution<size_t> choix(0, octets.size() - 1);
  std::uniform_int_distribution<int> nbChangements(1, 4);
  int refus = 0;
  for (int essai = 0; essai < 400; ++essai) {
    std::string copie = modele;
    // One to four draws per copy. Two draws can hit the same position, or write the byte already
    // there, so a copy may differ in fewer places or not at all. Positions start at 3, which
    // leaves the first three bytes intact.
    for (int k = nbChangements(alea); k > 0; --k) copie[position(alea)] = octets[choix(alea)];
    int32_t nb = 0;
    if (!LireOctets(copie, nb)) ++refus;
  }
  EXPECT_GT(refus, 0);
}

}  // namespace cst_texte_erreurs_test
