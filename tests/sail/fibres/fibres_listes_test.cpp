// Fibre-script, tape and density-tool lists of a zone: owning lists; the tape stream
// holds only a count of 0.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/zones/ke_fibres_listes.h"

namespace fibres_listes_test {

// The list destroys its scripts through the base type, and this override counts them. The counter
// is shared between tests, so those that read it set it to 0 first.
struct ScriptCompte : t_ScriptStringSail {
  static inline int detruits = 0;
  ~ScriptCompte() override { ++detruits; }
};

const t_chaine8 kVersion = "01015000";

TEST(FibresListes, OwningOperations) {
  ScriptCompte::detruits = 0;
  t_liste_ScriptStringSail l;
  EXPECT_EQ(l.ajouter(std::make_unique<ScriptCompte>()), 0);
  EXPECT_EQ(l.ajouter(std::make_unique<ScriptCompte>()), 1);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_NE(l.get_ScriptStringSail(1), nullptr);
  EXPECT_THROW(l.get_ScriptStringSail(2), EListError);
  // Ownership moves to the returned vector: the list becomes empty while the destruction count
  // stays at 0.
  std::vector<std::unique_ptr<t_ScriptStringSail>> rendus = l.viderSansDetruire();
  EXPECT_EQ(rendus.size(), 2u);
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(ScriptCompte::detruits, 0);
  // Only the first script goes back into the list. The second still belongs to rendus, so vider
  // destroys one script and the counter reads 1, not 2.
  l.ajouter(std::move(rendus[0]));
  l.vider();
  EXPECT_EQ(ScriptCompte::detruits, 1);

  t_liste_tape tapes;
  tapes.ajouter(std::make_unique<t_tape>());
  EXPECT_EQ(tapes.Count(), 1);
  EXPECT_THROW(tapes.get_tape(1), EListError);
}

TEST(FibresListes, SupprimerScriptFreesOneScript) {
  ScriptCompte::detruits = 0;
  t_liste_ScriptStringSail l;
  for (int i = 0; i < 3; ++i) l.ajouter(std::make_unique<ScriptCompte>());
  // The marks 10, 11 and 12 identify the scripts: once index 1 is removed, the script marked 12
  // must have moved down to it.
  for (int32_t i = 0; i < 3; ++i) l.get_ScriptStringSail(i)->f_NbPassesReel = 10 + i;
  l.SupprimerScript(1);
  EXPECT_EQ(ScriptCompte::detruits, 1);
  ASSERT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_ScriptStringSail(1)->f_NbPassesReel, 12);
  // Two scripts remain, so -1 and 2 are the nearest indices outside the list. A refused removal
  // throws and leaves the count as it was.
  for (int32_t mauvais : {-1, 2}) {
    EXPECT_THROW(l.SupprimerScript(mauvais), EListError) << mauvais;
    EXPECT_THROW(l.get_ScriptStringSail(mauvais), EListError) << mauvais;
  }
  EXPECT_EQ(l.Count(), 2);
}

TEST(FibresListes, CustomModeWhenOneScriptIsInCustomMode) {
  t_liste_ScriptStringSail l;
  EXPECT_FALSE(l.CustomMode());
  for (int i = 0; i < 3; ++i) l.ajouter(std::make_unique<t_ScriptStringSail>());
  EXPECT_FALSE(l.CustomMode());
  // Being non-zero is not enough: a script with mode 2 leaves the answer false, and the one with
  // mode 1 turns it true.
  l.get_ScriptStringSail(2)->f_customMode = 2;
  EXPECT_FALSE(l.CustomMode());
  l.get_ScriptStringSail(1)->f_customMode = 1;
  EXPECT_TRUE(l.CustomMode());
}

TEST(FibresListes, StreamsHoldACountOfZero) {
  TMemoryStream s;
  // Each empty list writes a four-byte count, which makes eight zero bytes in total, whichever
  // real type is passed.
  t_liste_ScriptStringSail().ecrire_sur_stream(s, kVersion, rtSingle);
  t_listeTools().EcrireSurStream(s, kVersion, rtDouble);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  // Writing left the position at the end. The reads must follow the order of the writes, each
  // taking its own four bytes.
  s.Seek(0, soBeginning);
  t_liste_ScriptStringSail lue;
  lue.Lire_Stream(s, kVersion, rtSingle);
  EXPECT_EQ(lue.Count(), 0);
  t_listeTools outils;
  outils.LoadFromStream(s, kVersion, rtDouble);
  EXPECT_EQ(outils.Count(), 0);
}

TEST(FibresListes, ToolListReadsItsCountFirst) {
  // A stream cut short.
  TMemoryStream court;
  t_listeTools outils;
  // The stream is empty, so reading the count itself fails, and the error must reach the caller
  // rather than pass for an empty list.
  EXPECT_THROW(outils.LoadFromStream(court, kVersion, rtSingle), EReadError);
}

}  // namespace fibres_listes_test
