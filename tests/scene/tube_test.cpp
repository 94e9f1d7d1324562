/*
 * Checks that a tube turns its list of sections into child cones, one for each pair of
 * neighbouring sections, and that sections and children survive DES text, stream records and
 * copying. A section holds its place along the tube and two half-sizes, while the text gives full
 * sizes, so reading halves them and writing doubles them. The tests build a t_pTube, from text or
 * with blocTube, and move or copy it into a t_Tube, which makes its children on construction;
 * sections therefore have to be in the block before that.
 */
#include <gtest/gtest.h>

#include "foundation/ke_rotations.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"
#include "scene/solides.h"
#include "scene/tube.h"
#include "solides_fixtures.h"
#include "support/temp_folder.h"

using namespace testscene;

namespace {

using Lignes = std::vector<std::string>;

// Sections go in as stored, with half-sizes; the halving done on text does not apply here.
std::unique_ptr<t_pTube> blocTube(const std::vector<t_vect3>& p_sections, bool p_demi = false) {
  auto bloc = std::make_unique<t_pTube>();
  for (const t_vect3& s : p_sections) bloc->sections.ajouter(s);
  bloc->DemiTube = p_demi;
  return bloc;
}

// Gives the child itself, not a copy. The cast to a reference throws if the child is not a cone,
// so a wrong type fails the test at once.
t_Cone& enfant(t_Tube& p_tube, int32_t p_i) {
  return dynamic_cast<t_Cone&>(*p_tube.Enfant(p_i));
}

TEST(Tube, SectionsReadFromDESTextAreHalvedAndGiveOneCone) {
  auto bloc = std::make_unique<t_pTube>();
  // LireLignesDES returns the lines the block refused, so an empty result means that all were
  // understood.
  EXPECT_TRUE(LireLignesDES(*bloc, {"sections=(0,10,6)(1,8,4)"}).empty());
  ASSERT_EQ(bloc->sections.Count(), 2);
  EXPECT_EQ(bloc->sections.get_element(0), (t_vect3{0, 5, 3}));
  EXPECT_EQ(bloc->sections.get_element(1), (t_vect3{1, 4, 2}));

  t_Tube tube(std::move(bloc));
  EXPECT_EQ(tube.GetGenreElt(), TUBE);
  ASSERT_EQ(tube.NbEnfants(), 1);
  const t_Cone& cone = enfant(tube, 0);
  EXPECT_EQ(cone.ClassName(), "t_Cone");
  EXPECT_EQ(cone.pCone().Longueur, 1);
  EXPECT_EQ(cone.pCone().posi, (t_vect3{0, 0, 0}));
  // The cone takes the two half-sizes in the other order: section (0, 5, 3) becomes base (3, 5).
  // Its length is the distance between the two sections, 1 - 0.
  EXPECT_EQ(cone.pCone().SectionBase, (t_vect2{3, 5}));
  EXPECT_EQ(cone.pCone().SectionSommet, (t_vect2{2, 4}));
  EXPECT_EQ(cone.pCone().Npoints, 12);

  Lignes sections;
  for (const std::string& l : TexteListe(tube))
    if (l.rfind("sections=", 0) == 0) sections.push_back(l);
  EXPECT_EQ(sections, Lignes{"sections=(0,10,6)(1,8,4)"});
}

// A trailing "/" carries the list on to the next line, whose sections are added after the first.
// The line that follows must again be read as an ordinary keyword.
TEST(Tube, SectionsGoOnOverSeveralLines) {
  t_pTube bloc;
  EXPECT_TRUE(LireLignesDES(bloc, {"sections=(0,2,2) /", "(1,4,4)(3,2,2)", "longueur=3"}).empty());
  ASSERT_EQ(bloc.sections.Count(), 3);
  EXPECT_EQ(bloc.sections.get_element(2), (t_vect3{3, 1, 1}));
  EXPECT_EQ(bloc.longueur, 3);
}

TEST(Tube, EachPairOfSectionsGivesAChildBelowTheTube) {
  auto bloc = blocTube({{0, 1, 1}, {2, 0.5f, 0.5f}, {5, 0.25f, 0.5f}});
  bloc->nPoints = 6;
  bloc->posi = {10, 0, 0};
  t_Tube tube(std::move(bloc));
  ASSERT_EQ(tube.NbEnfants(), 2);
  // The second cone starts at the second section, at 2 along z, and runs to the third: 5 - 2 = 3.
  // The tube's nPoints is handed down, and 12 nodes are two rings of 6.
  EXPECT_EQ(enfant(tube, 1).pCone().posi, (t_vect3{0, 0, 2}));
  EXPECT_EQ(enfant(tube, 1).pCone().Longueur, 3);
  EXPECT_EQ(enfant(tube, 1).pCone().Npoints, 6);
  EXPECT_EQ(enfant(tube, 1).Noeuds().Count(), 12);
  // The children are placed in the tube's frame, not in the parent's.
  t_mat44 attendu;
  MatriceTransformation44({0, 0, 0}, {0, 0, 2}, 1, attendu);
  EXPECT_EQ(enfant(tube, 1).f_position, attendu);
  // The tube's own centre and bounding radius stay at zero, although its children have a size.
  EXPECT_EQ(tube.f_centre_local, (t_vect3{0, 0, 0}));
  EXPECT_EQ(tube.f_rayon_Englobant, 0);

  // A cone needs two sections, so a single one or none gives no child and no error.
  t_Tube seul(blocTube({{0, 1, 1}}));
  EXPECT_EQ(seul.NbEnfants(), 0);
  t_Tube vide;
  EXPECT_EQ(vide.NbEnfants(), 0);
}

// The half tube keeps the kind TUBE; only the flag in the block selects half cones and the other
// keyword. Code that must tell the two apart cannot go by the kind.
TEST(Tube, HalfTubeGetsHalfConesAndItsOwnKeyword) {
  t_Tube tube(blocTube({{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}, true));
  EXPECT_EQ(tube.GetGenreElt(), TUBE);
  ASSERT_EQ(tube.NbEnfants(), 2);
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(tube.Enfant(i)->ClassName(), "t_DemiCone");
  EXPECT_EQ(TexteListe(tube)[0], "[DEMITUBE");
}

TEST(Tube, DESTextListAndFileForms) {
  auto bloc = blocTube({{0, 5, 3}, {1, 4, 2}});
  bloc->nom = "T";
  bloc->longueur = 2;
  bloc->vaCintre = 0.5f;
  bloc->poCintre = 0.25f;
  bloc->Ecrire3DP = true;
  bloc->infos_dossier = {"1", "OF", "CL", "desc", "d", "n"};
  t_Tube tube(std::move(bloc));
  // The lines that both forms share after the children. The sections are doubled again on writing:
  // (0,5,3) gives (0,10,6).
  const Lignes apres = {"longueur=2",
                        "cintre=(0.5,0.25)",
                        "couleur=(255,0,0,255)",
                        "position=(0,0,0)",
                        "angles=(0,0,0)",
                        "code=Ecrire3DP",
                        "sections=(0,10,6)(1,8,4)",
                        "dossier=(1,OF,CL,desc,d,n)",
                        "]"};
  // The list form puts the name, the visibility and the children between braces; the file form
  // below has neither the braces nor those two lines of the tube. In the cone's description come
  // the length, base, top and number of points.
  Lignes liste = {"[TUBE", "{", "nom=T", "visible=1", "[CONE", "visible=1", "couleur=(255,0,0,255)",
                  "position=(0,0,0)", "angles=(0,0,0)", "description=(1,3,5,2,4,12)", "]", "}"};
  liste.insert(liste.end(), apres.begin(), apres.end());
  EXPECT_EQ(TexteListe(tube), liste);

  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/tube.des";
  {
    TTextFileWriter fichier(chemin);
    tube.Ecrire_DansfichierDes(fichier);
    // The file is closed before it is read back, so that all its lines are on disk.
    fichier.Close();
  }
  Lignes fichier = {"[TUBE", "[CONE", "visible=1", "couleur=(255,0,0,255)", "position=(0,0,0)",
                    "angles=(0,0,0)", "description=(1,3,5,2,4,12)", "]"};
  fichier.insert(fichier.end(), apres.begin(), apres.end());
  EXPECT_EQ(testsupport::FileLines(chemin), fichier);

  // No sections, no sections line.
  t_Tube vide;
  for (const std::string& l : TexteListe(vide)) EXPECT_NE(l.rfind("sections=", 0), 0u);
}

TEST(Tube, BendIsStoredAndWrittenBack) {
  t_pTube bloc;
  // The refused keyword comes back in the result while the bend before it is still taken: one
  // unknown line does not stop the reading.
  EXPECT_EQ(LireLignesDES(bloc, {"cintre=(0.1,0.5)", "aretes=(1,2,3)"}), Lignes{"aretes=(1,2,3)"});
  EXPECT_EQ(bloc.vaCintre, 0.1f);
  EXPECT_EQ(bloc.poCintre, 0.5f);
  t_Tube tube(std::make_unique<t_pTube>(bloc));
  t_pTube relu;
  LireLignesDES(relu, LignesParametres(TexteListe(tube)));
  EXPECT_EQ(relu.vaCintre, 0.1f);
  EXPECT_EQ(relu.poCintre, 0.5f);
}

TEST(Tube, ReadBackTubesKeepOneChildPerSectionPair) {
  auto bloc = blocTube({{0, 1, 2}, {1, 0.5f, 1}, {3, 0.25f, 0.75f}}, true);
  RemplirBase(*bloc, "T");
  bloc->longueur = 3;
  bloc->vaCintre = 0.5f;
  bloc->poCintre = 0.25f;
  bloc->nPoints = 10;
  t_Tube tube(std::move(bloc));
  ASSERT_EQ(tube.NbEnfants(), 2);
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    std::unique_ptr<t_element3D> lu = Relire(tube, reel);
    auto& t = dynamic_cast<t_Tube&>(*lu);
    // Still 2 after reading: the children must not be added a second time to those already there.
    EXPECT_EQ(t.NbEnfants(), 2);
    for (int32_t i = 0; i < t.NbEnfants(); ++i) EXPECT_EQ(t.Enfant(i)->ClassName(), "t_DemiCone");
    // Writing both blocks at the same width and comparing the bytes also covers the fields not
    // checked one by one.
    EXPECT_EQ(OctetsBloc(t.pTube(), reel), OctetsBloc(tube.pTube(), reel));
    EXPECT_EQ(t.pTube().sections.Items(), tube.pTube().sections.Items());
    EXPECT_TRUE(t.pTube().DemiTube);
    EXPECT_EQ(t.pTube().nPoints, 10);
    EXPECT_EQ(t.pTube().poCintre, 0.25f);
  }

  // From the DES text: the tube's own lines rebuild the same children.
  t_pTube relu;
  relu.DemiTube = true;  // as the compiler sets it for "[DEMITUBE"
  // LignesParametres picks the tube's own lines out of the text, without those of the children;
  // the cones are made again from the sections.
  EXPECT_TRUE(LireLignesDES(relu, LignesParametres(TexteListe(tube))).empty());
  EXPECT_EQ(relu.sections.Items(), tube.pTube().sections.Items());
  t_Tube reconstruit(std::make_unique<t_pTube>(relu));
  EXPECT_EQ(reconstruit.NbEnfants(), 2);
}

TEST(Tube, ARecordCutShortRaisesTheReadError) {
  t_Tube tube(blocTube({{0, 1, 1}, {1, 1, 1}}));
  // A complete record to cut from; half of it holds enough to start the read but not to finish it.
  const std::vector<uint8_t> complet = Enregistrement(tube, rtDouble);
  TMemoryStream court;
  // Cut inside the section list.
  court.Write(complet.data(), int64_t(complet.size()) / 2);
  court.SetPosition(0);
  EXPECT_THROW(FabriqueScene().CreateNewElement(TUBE, &court, kVersionSolides, rtDouble), EReadError);
}

// The name is changed on a child only, not in the block. Finding it in the copy shows that
// children are copied as they stand, since cones made again from the sections would not have it.
TEST(Tube, CopiesKeepTheirChildrenAsTheyAre) {
  t_Tube tube(blocTube({{0, 1, 1}, {1, 1, 1}, {2, 1, 1}}));
  tube.Enfant(1)->f_identificateur = "CHANGED";
  std::unique_ptr<t_element3D> copie = tube.get_copy();
  auto& t = dynamic_cast<t_Tube&>(*copie);
  ASSERT_EQ(t.NbEnfants(), 2);
  EXPECT_EQ(t.Enfant(1)->f_identificateur, "CHANGED");
  EXPECT_NE(&t.pTube(), &tube.pTube());
  EXPECT_EQ(t.pTube().sections.Items(), tube.pTube().sections.Items());
}

}  // namespace
