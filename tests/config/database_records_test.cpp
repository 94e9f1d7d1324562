/*
 * Checks the in-memory records for tags, files and file rights, and the lists that hold them. The
 * lists own what is added to them, which is why the tests hand over new objects and do not delete
 * them. The copy tests build one filled file set, copy it, then change the copy and look at the
 * source, so that shared tags would show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "config/UnitDroitFichier.h"
#include "config/UnitTrimoraDatabase.h"
#include "foundation/date_time.h"
#include "platform/streams.h"

namespace {

// The three fields set by hand carry values unlike the initial ones, so the test sees that create
// also resets fields it gets no argument for.
TEST(Tags, CreateStartsFromInitialValuesWithTodaysDate) {
  T_Tag tag;
  tag.f_valeurExact = false;
  tag.f_idTypeTag = 7;
  tag.f_SQL = "x";
  tag.create("File type", ".tqv", kTagTypeText, "Cat", 3);
  EXPECT_EQ(tag.f_NomTypeTag, "File type");
  EXPECT_EQ(tag.f_Valeur, ".tqv");
  EXPECT_EQ(tag.f_TypeTag, 0);
  EXPECT_EQ(tag.f_NomCategorie, "Cat");
  EXPECT_EQ(tag.f_idCategorie, 3);
  EXPECT_TRUE(tag.f_valeurExact);
  EXPECT_EQ(tag.f_idTypeTag, -1);
  EXPECT_TRUE(tag.f_SQL.empty());
  // The whole part of Now is the day and the fraction is the time, so rounding down gives the
  // start of today.
  const double today = std::floor(Now());
  EXPECT_EQ(tag.f_dateMin, today);
  EXPECT_EQ(tag.f_dateMax, today);
  EXPECT_EQ(tag.f_dateMin, std::floor(tag.f_dateMin));
}

// SetTag looks for the name first: a match is updated in place and returned, and a new name is
// appended. The second call therefore leaves one tag, while the lower-case name adds another at
// index 1.
TEST(Tags, SetTagMatchesNamesCaseSensitively) {
  T_ListeTag list;
  list.SetTag("Project name", "A", 0, false);
  T_Tag* again = list.SetTag("Project name", "B", 4, true);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(again, list.get_element(0));
  EXPECT_EQ(again->f_Valeur, "B");
  EXPECT_TRUE(again->f_hidden);
  EXPECT_EQ(again->f_TypeTag, 4);

  list.SetTag("project name", "C", 0, false);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.getIndice("project name"), 1);
  EXPECT_EQ(list.getIndice("Project name"), 0);
  EXPECT_EQ(list.getIndice("PROJECT NAME"), -1);
}

TEST(Tags, OutOfRangeIndicesGiveNoneAndDoNothing) {
  T_ListeTag tags;
  tags.SetTag("a", "1", 0, false);
  t_liste_TrmFileSet sets;
  sets.ajouter(new t_TrmFileSet());
  T_ListDroitsFichier rights;
  rights.ajouter(new T_DroitFichier());
  // Each list holds one item, so index 1 equals the count and is the first one past the end.
  for (int32_t i : {-1, 1, 100}) {
    EXPECT_EQ(tags.get_element(i), nullptr);
    EXPECT_EQ(sets.get_element(i), nullptr);
    EXPECT_EQ(rights.get_element(i), nullptr);
    tags.supprimer(i);
    sets.supprimer(i);
    rights.supprimer(i);
  }
  EXPECT_EQ(tags.Count(), 1);
  EXPECT_EQ(sets.Count(), 1);
  EXPECT_EQ(rights.Count(), 1);
  rights.vider();
  EXPECT_EQ(rights.Count(), 0);
}

std::unique_ptr<t_TrmFileSet> sampleSet() {
  auto set = std::make_unique<t_TrmFileSet>();
  set->f_identificateur = "main.tqv";
  set->f_size = "12";
  set->f_Version = 3;
  set->f_filePath = "/p";
  set->f_idfichierRacine = 9;
  set->f_idFichier = 11;
  set->f_tagCharge = true;
  set->f_dateFichier = "2024-01-02";
  set->f_Comment = "c";
  set->f_MemoryStream->WriteBuffer("abcdef", 6);  // left at the end
  set->f_listeTag->SetTag("File type", ".tqv", 0, false);
  for (const char* name : {"j1", "j2"}) {
    auto* joint = new t_TrmFileSet();
    joint->f_identificateur = name;
    joint->f_listeTag->SetTag("Project name", name, 0, false);
    set->f_listeFichierJoint->ajouter(joint);
  }
  auto* right = new T_DroitFichier();
  right->f_idDroit = 1;
  right->f_idUser = 2;
  set->f_listDroitsFichier->ajouter(right);
  return set;
}

TEST(FileSets, CopyFromIsDeepAndLeavesTheRightsOut) {
  auto source = sampleSet();
  int fired = 0;
  source->SetOnFillMemoryStream([&](void*) { ++fired; });
  t_TrmFileSet copy;
  copy.f_listeFichierJoint->ajouter(new t_TrmFileSet());  // freed by the copy
  copy.CopyFrom(*source);

  EXPECT_EQ(copy.f_identificateur, "main.tqv");
  EXPECT_EQ(copy.f_size, "12");
  EXPECT_EQ(copy.f_Version, 3);
  EXPECT_EQ(copy.f_filePath, "/p");
  EXPECT_EQ(copy.f_idfichierRacine, 9);
  EXPECT_EQ(copy.f_idFichier, 11);
  EXPECT_TRUE(copy.f_tagCharge);
  EXPECT_EQ(copy.f_dateFichier, "2024-01-02");
  EXPECT_EQ(copy.f_Comment, "c");
  // The source stream stands at 6, its end, so a copy that began at the current position would
  // hold nothing.
  ASSERT_EQ(copy.f_MemoryStream->Size(), 6);
  EXPECT_EQ(std::memcmp(copy.f_MemoryStream->Memory(), "abcdef", 6), 0);
  ASSERT_TRUE(copy.f_onFillMemoryStream);
  copy.f_onFillMemoryStream(&copy);
  EXPECT_EQ(fired, 1);
  // The source has one right, so zero here means it was left out and not that there was none to
  // copy.
  EXPECT_EQ(copy.f_listDroitsFichier->Count(), 0);

  // Two and not three: the item the copy held beforehand is gone.
  ASSERT_EQ(copy.f_listeFichierJoint->Count(), 2);
  t_TrmFileSet* joint = copy.f_listeFichierJoint->get_element(1);
  EXPECT_NE(joint, source->f_listeFichierJoint->get_element(1));
  EXPECT_EQ(joint->f_identificateur, "j2");
  joint->f_listeTag->get_element(0)->f_Valeur = "changed";
  copy.f_listeTag->get_element(0)->f_Valeur = "changed";
  EXPECT_EQ(source->f_listeFichierJoint->get_element(1)->f_listeTag->get_element(0)->f_Valeur, "j2");
  EXPECT_EQ(source->f_listeTag->get_element(0)->f_Valeur, ".tqv");
}

TEST(FileSets, ListCopyEmptiesTheTargetFirst) {
  t_liste_TrmFileSet source;
  // release gives up the pointer, so that the list is the only owner of the set.
  source.ajouter(sampleSet().release());
  t_liste_TrmFileSet target;
  target.ajouter(new t_TrmFileSet());
  target.ajouter(new t_TrmFileSet());
  target.CopyFrom(source);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_NE(target.get_element(0), source.get_element(0));
  EXPECT_EQ(target.get_element(0)->f_listeFichierJoint->Count(), 2);
}

}  // namespace
