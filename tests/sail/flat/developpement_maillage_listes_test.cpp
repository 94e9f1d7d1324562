// Mesh lines, row sets and the per-panel record lists of a mesh to develop.

#include <gtest/gtest.h>

#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "sail/flat/developpement_maillage_listes.h"

namespace developpement_maillage_listes_test {

namespace {

// What a line returns for an index outside it. Its numero of 0 can also be a real node, so a
// caller cannot tell from the number alone that the index was wrong.
const t_infoPoint kRecordParDefaut{0, 1, 1, 0, 0, -1};

// The type, fibre gaps and seam flag differ from the default record, so a real record cannot be
// mistaken for the fallback.
std::unique_ptr<t_liste_Infopoint> ligneDe(std::initializer_list<int32_t> p_numeros) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (int32_t n : p_numeros) ligne->Ajouter_element_Infopoint(n, 3, 1, 0.5f, 0.25f, 0);
  return ligne;
}

// Sets just the two fields the tests tell apart. The others keep what t_recouvrement starts with.
t_recouvrement recou(int32_t p_debut, float p_valeur) {
  t_recouvrement r;
  r.indiceDebut = p_debut;
  r.Valeur = p_valeur;
  return r;
}

}  // namespace

// Reading a line never fails here: both an index below zero and one equal to Count() give the
// default record. The row set is stricter about the same columns.
TEST(InfopointLine, OutsideTheLineGivesTheDefaultRecord) {
  auto ligne = ligneDe({4, 5});
  EXPECT_EQ(ligne->get_element(-1), kRecordParDefaut);
  EXPECT_EQ(ligne->get_element(2), kRecordParDefaut);
  EXPECT_EQ(ligne->get_element(1), (t_infoPoint{5, 3, 1, 0.5f, 0.25f, 0}));
  EXPECT_EQ(t_infoPoint{}, kRecordParDefaut);
}

TEST(InfopointLine, SetPastTheEndAppendsAndNegativeIsTheIndexError) {
  auto ligne = ligneDe({4, 5});
  ligne->set_element(0, t_infoPoint{9, 8, 1, 0, 0, 1});
  // Index 7 on a line of two lands at position 2. The gap is not filled, so the index asked for is
  // not the index obtained.
  ligne->set_element(7, t_infoPoint{10, 1, 1, 0, 0, -1});
  ASSERT_EQ(ligne->Count(), 3);
  EXPECT_EQ(ligne->get_element(0).numero, 9);
  EXPECT_EQ(ligne->get_element(1).numero, 5);
  EXPECT_EQ(ligne->get_element(2).numero, 10);
  EXPECT_THROW(ligne->set_element(-1, t_infoPoint{}), EListError);
}

// The numbers go {1, 2}, {7, 1, 2}, {7, 1, 2, 9} and, once index 1 is removed, {7, 2, 9}.
TEST(InfopointLine, InsertRemoveAndCopy) {
  auto ligne = ligneDe({1, 2});
  ligne->Inserer_element_Infopoint(0, 7, 8, 1, 0, 0, -1);
  // Position 3 equals the count at this moment, which is still allowed and appends.
  ligne->Inserer_element_Infopoint(3, 9, 1, 1, 0, 0, -1);
  // The line now holds 4 records, so 5 would leave a gap. Unlike set_element, an insertion does
  // not bring the index back to the end.
  EXPECT_THROW(ligne->Inserer_element_Infopoint(5, 9, 1, 1, 0, 0, -1), EListError);
  ligne->Supprimer_element_Infopoint(1);
  std::vector<int32_t> numeros;
  for (int32_t i = 0; i < ligne->Count(); ++i) numeros.push_back(ligne->get_element(i).numero);
  EXPECT_EQ(numeros, (std::vector<int32_t>{7, 2, 9}));
  EXPECT_EQ(ligne->get_element(0).tipePt, 8);

  auto copie = t_liste_Infopoint::copie(*ligne);
  copie->set_element(0, t_infoPoint{});
  EXPECT_EQ(ligne->get_element(0).numero, 7);
  // Three records are left, so 3 is the first index with nothing to remove.
  EXPECT_THROW(ligne->Supprimer_element_Infopoint(3), EListError);
}

// Asking for the length of a row that does not exist gives 0, even on an empty set, so loops over
// columns need no test on the row first.
TEST(InfopointRowSet, CountsAndValues) {
  t_mat_infoPoint vide;
  EXPECT_EQ(vide.GET_count(0), 0);
  EXPECT_EQ(vide.GET_count(5), 0);

  t_mat_infoPoint mat;
  mat.ajouter(ligneDe({1, 2, 3}));
  // An empty row keeps its place, so the row {4} stays at index 2.
  mat.ajouter(ligneDe({}));
  mat.ajouter(ligneDe({4}));
  EXPECT_EQ(mat.GET_count(0), 3);
  EXPECT_EQ(mat.GET_count(1), 0);
  EXPECT_EQ(mat.GET_count(2), 1);
  EXPECT_EQ(mat.GET_count(3), 0);
  EXPECT_EQ(mat.GET_count(5), 0);
  EXPECT_EQ(mat.GET_valeur(0, 2).numero, 3);
  EXPECT_EQ(mat.GetMaille(2)->get_element(0).numero, 4);
}

TEST(InfopointRowSet, AccessOutsideIsTheIndexError) {
  t_mat_infoPoint mat;
  mat.ajouter(ligneDe({1, 2, 3}));
  // The row set checks the column itself. Going through the line's own get_element would give the
  // default record for column 3 instead of an error.
  EXPECT_THROW(mat.GET_valeur(0, 3), EListError);
  EXPECT_THROW(mat.GET_valeur(0, -1), EListError);
  EXPECT_THROW(mat.GET_valeur(1, 0), EListError);
  EXPECT_THROW(mat.GetMaille(1), EListError);
  EXPECT_THROW(mat.GetMaille(-1), EListError);
  EXPECT_THROW(mat.Supprimer(1), EListError);
}

TEST(InfopointRowSet, CopyIsDeep) {
  t_mat_infoPoint mat;
  mat.ajouter(ligneDe({1, 2}));
  auto copie = t_mat_infoPoint::copie(mat);
  // Writes through the row pointer of the copy. If the copy shared its rows with mat, the 1
  // checked below would read 42.
  copie->GetMaille(0)->set_element(0, t_infoPoint{42, 1, 1, 0, 0, -1});
  copie->ajouter(ligneDe({3}));
  EXPECT_EQ(mat.GET_valeur(0, 0).numero, 1);
  EXPECT_EQ(mat.Count(), 1);
  EXPECT_EQ(copie->GET_valeur(0, 0).numero, 42);
}

// The overlap, seam-info and contour setters append for a negative index or one past
// the last, and overwrite inside.
TEST(RecordLists, SettersAppendOutsideAndOverwriteInside) {
  t_liste_recouvrement recous;
  recous.ajouter(recou(0, 0.1f));
  recous.set_recouvrement(-1, recou(1, 0.2f));
  // Index 9 is brought back to the end. The two appended records therefore sit at 1 and 2,
  // whatever indices were passed.
  recous.set_recouvrement(9, recou(2, 0.3f));
  recous.set_recouvrement(0, recou(5, 0.5f));
  ASSERT_EQ(recous.Count(), 3);
  EXPECT_EQ(recous.get_recouvrement(0), recou(5, 0.5f));
  EXPECT_EQ(recous.get_recouvrement(1), recou(1, 0.2f));
  EXPECT_EQ(recous.get_recouvrement(2), recou(2, 0.3f));

  t_ContourDeveloppe contour;
  contour.Ajoute(3, 0, Vect3(1, 2, 3), Vect2(4, 5), Vect2(6, 7));
  contour.set_PtContour(-1, t_PtContour{4, 1, {}, {}, {}});
  contour.set_PtContour(2, t_PtContour{5, 2, {}, {}, {}});
  contour.set_PtContour(0, t_PtContour{6, 2, {}, {}, {}});
  // Before this insertion the indice values are {6, 4, 5}. Inserting at 1 moves the last two up
  // and gives {6, 7, 4, 5}.
  contour.Insere(1, 7, 0, Vect3(0, 0, 1), Vect2(0, 0), Vect2(1, 1));
  ASSERT_EQ(contour.Count(), 4);
  std::vector<int32_t> indices;
  for (int32_t i = 0; i < contour.Count(); ++i) indices.push_back(contour.get_PtContour(i).indice);
  EXPECT_EQ(indices, (std::vector<int32_t>{6, 7, 4, 5}));
  EXPECT_EQ(contour.get_PtContour(1).coord3d, Vect3(0, 0, 1));

  t_liste_info_coutures infos;
  t_info_coutures a;
  a.RecouCouture1 = 0.02f;
  infos.set_element(-1, a);
  a.RecouCouture2 = 0.03f;
  // The list stored its own copy of the record, so changing the local one needs this second call.
  // It overwrites index 0 and the count stays at 1.
  infos.set_element(0, a);
  ASSERT_EQ(infos.Count(), 1);
  EXPECT_EQ(infos.get_element(0).RecouCouture2, 0.03f);

  t_liste_postModifPanneau modifs;
  t_postModifPanneau m;
  m.action = 2;
  m.param2 = 0.3926991f;
  modifs.ajouter(m);
  m.action = 3;
  // Index 5 on a list of one appends at 1. Once index 0 is removed, this record moves down to 0.
  modifs.set_element(5, m);
  ASSERT_EQ(modifs.Count(), 2);
  EXPECT_EQ(modifs.get_element(1).action, 3);
  modifs.supprimer(0);
  EXPECT_EQ(modifs.get_element(0).action, 3);
}

// The lists are all empty, so even index 0 is outside. Unlike the setters of these lists, the
// getters and Supprimer have no fallback.
TEST(RecordLists, GettersOutsideAreTheIndexError) {
  t_liste_recouvrement recous;
  t_liste_liste_recouvrement listesRecous;
  t_liste_postModifPanneau modifs;
  t_liste_liste_postModifPanneau listesModifs;
  t_liste_info_coutures infos;
  t_ContourDeveloppe contour;
  t_liste_info_seamToSeamPlus seamToSeam;
  EXPECT_THROW(recous.get_recouvrement(0), EListError);
  EXPECT_THROW(listesRecous.get_liste(0), EListError);
  EXPECT_THROW(modifs.get_element(-1), EListError);
  EXPECT_THROW(listesModifs.get_element(0), EListError);
  EXPECT_THROW(infos.get_element(0), EListError);
  EXPECT_THROW(contour.get_PtContour(0), EListError);
  EXPECT_THROW(seamToSeam.get_element(0), EListError);
  EXPECT_THROW(recous.Supprimer(0), EListError);
  EXPECT_THROW(contour.Insere(1, 0, 0, {}, {}, {}), EListError);
}

TEST(RecordLists, SetListeFreesTheListItReplaces) {
  t_liste_liste_recouvrement listes;
  auto premiere = std::make_unique<t_liste_recouvrement>();
  premiere->ajouter(recou(1, 1));
  // The list takes ownership of the pointer, and premiere must not be used after the move.
  listes.set_liste(-1, std::move(premiere));
  listes.set_liste(3, std::make_unique<t_liste_recouvrement>());
  ASSERT_EQ(listes.Count(), 2);
  EXPECT_EQ(listes.get_liste(0)->Count(), 1);

  auto remplacante = std::make_unique<t_liste_recouvrement>();
  remplacante->ajouter(recou(7, 2));
  remplacante->ajouter(recou(8, 3));
  // Taken before the move, which leaves remplacante null. The comparison below then shows that the
  // list holds this very object and not a copy of it.
  t_liste_recouvrement* adresse = remplacante.get();
  listes.set_liste(0, std::move(remplacante));
  ASSERT_EQ(listes.Count(), 2);
  EXPECT_EQ(listes.get_liste(0), adresse);
  EXPECT_EQ(listes.get_liste(0)->get_recouvrement(1).indiceDebut, 8);

  t_liste_liste_postModifPanneau modifs;
  // Index 0 on an empty list appends. The second call with 0 replaces that list and the count
  // stays at 1.
  modifs.set_element(0, std::make_unique<t_liste_postModifPanneau>());
  auto autre = std::make_unique<t_liste_postModifPanneau>();
  autre->ajouter(t_postModifPanneau{});
  modifs.set_element(0, std::move(autre));
  ASSERT_EQ(modifs.Count(), 1);
  EXPECT_EQ(modifs.get_element(0)->Count(), 1);
  // This setter refuses a negative index, whereas set_liste on the overlap lists appends for -1.
  // The two cannot be swapped without checking the index.
  EXPECT_THROW(modifs.set_element(-1, std::make_unique<t_liste_postModifPanneau>()), EListError);
}

TEST(RecordLists, CopiesAreDeep) {
  t_liste_liste_recouvrement listes;
  auto l = std::make_unique<t_liste_recouvrement>();
  l->ajouter(recou(1, 1));
  listes.set_liste(-1, std::move(l));
  auto copie = t_liste_liste_recouvrement::copie(listes);
  // The change is made two levels down, in a record of an inner list, where a copy of the outer
  // pointers alone would show up in the source.
  copie->get_liste(0)->set_recouvrement(0, recou(2, 2));
  EXPECT_EQ(listes.get_liste(0)->get_recouvrement(0), recou(1, 1));

  t_liste_info_seamToSeamPlus infos;
  auto info = std::make_unique<t_info_seamToSeamPlus>();
  info->IndiceMaille1Ref = 6;
  info->TypeNoeudMaille0Ext = 1;
  // The polygon can be filled at once because a new t_info_seamToSeamPlus already comes with one.
  info->PolyAPlat->Ajouter(Vect2(1, 2));
  infos.Ajouter(std::move(info));
  auto copieInfos = t_liste_info_seamToSeamPlus::copie(infos);
  copieInfos->get_element(0)->PolyAPlat->Ajouter(Vect2(3, 4));
  copieInfos->get_element(0)->IndiceMaille1Ref = 7;
  EXPECT_EQ(infos.get_element(0)->PolyAPlat->Count(), 1);
  EXPECT_EQ(infos.get_element(0)->IndiceMaille1Ref, 6);
  EXPECT_EQ(copieInfos->get_element(0)->PolyAPlat->Count(), 2);
  // A plain field set before the copy must arrive too, so this checks that the copy takes more
  // than the polygon.
  EXPECT_EQ(copieInfos->get_element(0)->TypeNoeudMaille0Ext, 1);
  EXPECT_NE(copieInfos->get_element(0)->PolyAPlat.get(), infos.get_element(0)->PolyAPlat.get());
}

}  // namespace developpement_maillage_listes_test
