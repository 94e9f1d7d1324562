// DES text and stream records of the simple solids, and the factory's kinds.

#include <gtest/gtest.h>

#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/text_file.h"
#include "scene/solides.h"
#include "solides_fixtures.h"
#include "support/temp_folder.h"

using namespace testscene;

namespace {

using Lignes = std::vector<std::string>;

// The block is built anew on each call because an element takes ownership of the one it is given.
// Longueur is left at its default, which the description text shows as 1.
std::unique_ptr<t_pCone> coneDecrit() {
  auto bloc = std::make_unique<t_pCone>();
  bloc->nom = "C1";
  bloc->posi = {1, 2, 3};
  bloc->Developpement = true;
  // Two flags are set on purpose: the text holds one code line, and Developpement comes before
  // Symetrique in flag order, so Symetrique leaves no trace in it.
  bloc->Symetrique = true;
  bloc->SectionBase = {1, 1};
  bloc->SectionSommet = {0.5f, 0.5f};
  bloc->Npoints = 4;
  return bloc;
}

// The file form is produced by another method than the list form of TexteListe, so tests check
// both against expected lines. Calls with the same p_nom reuse one file in the work folder.
Lignes texteFichier(t_element3D& p_elt, const std::string& p_nom) {
  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/" + p_nom;
  {
    TTextFileWriter fichier(chemin);
    p_elt.Ecrire_DansfichierDes(fichier);
    // Closing inside the inner scope finishes the file and ends the writer's life before FileLines
    // opens the same path.
    fichier.Close();
  }
  return testsupport::FileLines(chemin);
}

TEST(SolidesDES, ConeWritesItsDescription) {
  t_Cone cone(coneDecrit());
  // The description holds the length, the two base radii, the two top radii and the point count,
  // in that order: 1, then 1,1, then 0.5,0.5, then 4.
  const Lignes attendu = {"[CONE",
                          "nom=C1",
                          "visible=1",
                          "couleur=(255,0,0,255)",
                          "position=(1,2,3)",
                          "angles=(0,0,0)",
                          "code=developpement",
                          "description=(1,1,1,0.5,0.5,4)",
                          "]"};
  EXPECT_EQ(TexteListe(cone), attendu);
  EXPECT_EQ(texteFichier(cone, "cone.des"), attendu);

  // A half cone differs from a cone only by its opening line, so the expected text is copied and
  // its first entry replaced.
  t_DemiCone demi(coneDecrit());
  Lignes demiAttendu = attendu;
  demiAttendu[0] = "[DEMICONE";
  EXPECT_EQ(TexteListe(demi), demiAttendu);
  EXPECT_EQ(texteFichier(demi, "demicone.des"), demiAttendu);
}

TEST(SolidesDES, OneCodeLineAtMostInFlagOrder) {
  struct Cas {
    bool inter, dev, e3dp, sym;
    const char* ligne;
  };
  // Each row clears one more flag, from the first in the order to the last, so the expected line
  // is that of the first flag still set.
  const Cas cas[] = {{true, true, true, true, "code=intersections"},
                     {false, true, true, true, "code=developpement"},
                     {false, false, true, true, "code=Ecrire3DP"},
                     {false, false, false, true, "code=Symetrique"},
                     {false, false, false, false, nullptr}};
  for (const Cas& c : cas) {
    auto bloc = std::make_unique<t_pCube>();
    bloc->intersections = c.inter;
    bloc->Developpement = c.dev;
    bloc->Ecrire3DP = c.e3dp;
    bloc->Symetrique = c.sym;
    t_CUBE cube(std::move(bloc));
    Lignes codes;
    // The loop gathers every line that begins with "code=" instead of stopping at the first, so a
    // second code line would make the comparison fail.
    for (const std::string& l : TexteListe(cube))
      if (l.rfind("code=", 0) == 0) codes.push_back(l);
    // A null ligne stands for a block without flags, whose text must have no code line at all.
    EXPECT_EQ(codes, c.ligne ? Lignes{c.ligne} : Lignes{});
  }
}

// An empty name writes no nom line, and dessinerCentre is set here without adding a line to the
// cube's text.
TEST(SolidesDES, CubeAndSquareLines) {
  auto cube = std::make_unique<t_pCube>();
  cube->arete1 = 1;
  cube->arete2 = 2;
  cube->arete3 = 3;
  cube->dessinerCentre = true;
  cube->visible = false;
  t_CUBE boite(std::move(cube));
  const Lignes attenduCube = {"[CUBE",           "visible=0",      "couleur=(255,0,0,255)",
                              "position=(0,0,0)", "angles=(0,0,0)", "aretes=(1,2,3)",
                              "]"};
  EXPECT_EQ(TexteListe(boite), attenduCube);
  EXPECT_EQ(texteFichier(boite, "cube.des"), attenduCube);

  auto carre = std::make_unique<t_pCarre>();
  carre->nom = "PONT";
  carre->largeur = 2;
  t_Carre plaque(std::move(carre));
  // The list form writes the side in its short form, 2, while the file form pads it to eight
  // characters with three decimals. The longueur line comes between visible and couleur, ahead of
  // the other base lines.
  EXPECT_EQ(TexteListe(plaque),
            (Lignes{"[CARRE", "nom=PONT", "visible=1", "longueur=2", "couleur=(255,0,0,255)",
                    "position=(0,0,0)", "angles=(0,0,0)", "]"}));
  EXPECT_EQ(texteFichier(plaque, "carre.des"),
            (Lignes{"[CARRE", "nom=PONT", "visible=1", "longueur=   2.000", "couleur=(255,0,0,255)",
                    "position=(0,0,0)", "angles=(0,0,0)", "]"}));
  // The file form writes a point whatever the display separator, as the anchor's does.
  SetDecimalSeparator(',');
  EXPECT_EQ(texteFichier(plaque, "carre.des")[3], "longueur=   2.000");
  // The separator is shared by the whole program, so it is put back for later tests. The check
  // above is an EXPECT, which does not leave the test on failure, so this line is still reached.
  SetDecimalSeparator('.');
}

TEST(SolidesDES, ReadersTakeTheirKeywordAndRefuseOthers) {
  t_pCone cone;
  // LireLignesDES returns the refused lines in order. A keyword that belongs to another solid is
  // refused, while a base keyword such as nom is accepted by the cone's block too.
  EXPECT_EQ(LireLignesDES(cone, {"description=(2.5,1,0.75,0.5,0.25,6)", "aretes=(1,2,3)",
                                 "longueur=3", "nom=C"}),
            (Lignes{"aretes=(1,2,3)", "longueur=3"}));
  EXPECT_EQ(cone.Longueur, 2.5f);
  EXPECT_EQ(cone.SectionBase, (t_vect2{1, 0.75f}));
  EXPECT_EQ(cone.SectionSommet, (t_vect2{0.5f, 0.25f}));
  EXPECT_EQ(cone.Npoints, 6);
  EXPECT_EQ(cone.nom, "C");

  // Missing values read as 0.
  t_pCone court;
  LireLignesDES(court, {"description=(3)"});
  EXPECT_EQ(court.Longueur, 3);
  EXPECT_EQ(court.SectionBase, (t_vect2{0, 0}));
  // The zero replaces the default count of 8 rather than leaving it, so a cone described by "(3)"
  // alone is below the minimum for a mesh.
  EXPECT_EQ(court.Npoints, 0);

  t_pCube cube;
  // The keyword is recognised in capitals and with spaces around the equals sign.
  EXPECT_EQ(LireLignesDES(cube, {"ARETES = (1,2,3)", "longueur=3", "cintre=(1,2)"}),
            (Lignes{"longueur=3", "cintre=(1,2)"}));
  EXPECT_EQ(cube.arete1, 1);
  EXPECT_EQ(cube.arete2, 2);
  EXPECT_EQ(cube.arete3, 3);

  t_pCarre carre;
  // The padded number is the one the file form writes, so the reader must skip the leading spaces.
  EXPECT_EQ(LireLignesDES(carre, {"longueur=   2.000", "aretes=(1,2,3)", "position=(1,0,0)"}),
            (Lignes{"aretes=(1,2,3)"}));
  EXPECT_EQ(carre.largeur, 2);
  EXPECT_EQ(carre.posi, (t_vect3{1, 0, 0}));
}

TEST(SolidesDES, WrittenTextReadsBackIntoAnEqualBlock) {
  // One code line is written: a block with one flag set.
  auto blocCone = coneDecrit();
  // coneDecrit sets two flags but only one reaches the text. Without this line Symetrique would be
  // lost on the way and the base comparison would fail.
  blocCone->Developpement = false;
  t_Cone cone(std::move(blocCone));
  t_pCone coneLu;
  // An empty result means that the reader refused none of the lines the writer produced.
  EXPECT_TRUE(LireLignesDES(coneLu, LignesParametres(TexteListe(cone))).empty());
  ExpectBaseDESEgale(coneLu, cone.pCone());
  EXPECT_EQ(coneLu.Longueur, cone.pCone().Longueur);
  EXPECT_EQ(coneLu.SectionBase, cone.pCone().SectionBase);
  EXPECT_EQ(coneLu.SectionSommet, cone.pCone().SectionSommet);
  EXPECT_EQ(coneLu.Npoints, cone.pCone().Npoints);

  auto blocCube = std::make_unique<t_pCube>();
  blocCube->nom = "B";
  blocCube->teinte = {1, 2, 3};
  blocCube->alpha = 4;
  // Angles are compared within 1e-6 after the trip through text. The other numbers are compared
  // exactly, so they are chosen to have short decimal forms that a float holds exactly, such as
  // 0.25 and 1.5.
  blocCube->angles = {0.5f, -0.25f, 1};
  blocCube->arete1 = 0.25f;
  blocCube->arete2 = 8;
  blocCube->arete3 = 1.5f;
  blocCube->intersections = true;
  t_CUBE cube(std::move(blocCube));
  t_pCube cubeLu;
  EXPECT_TRUE(LireLignesDES(cubeLu, LignesParametres(TexteListe(cube))).empty());
  ExpectBaseDESEgale(cubeLu, cube.pCube());
  EXPECT_EQ(cubeLu.arete1, 0.25f);
  EXPECT_EQ(cubeLu.arete2, 8);
  EXPECT_EQ(cubeLu.arete3, 1.5f);

  auto blocCarre = std::make_unique<t_pCarre>();
  blocCarre->largeur = 12.5f;
  blocCarre->Ecrire3DP = true;
  t_Carre carre(std::move(blocCarre));
  t_pCarre carreLu;
  EXPECT_TRUE(LireLignesDES(carreLu, LignesParametres(TexteListe(carre))).empty());
  ExpectBaseDESEgale(carreLu, carre.pCarre());
  EXPECT_EQ(carreLu.largeur, 12.5f);
}

TEST(SolidesStream, RecordsReadBackEqualAtEachRealWidth) {
  auto cone = std::make_unique<t_pCone>();
  RemplirBase(*cone, "C");
  cone->CoeffDilaHoriz = 0.5f;
  cone->CoeffDilaVerti = 2;
  cone->Longueur = 3;
  cone->SectionBase = {1, 2};
  cone->SectionSommet = {0.25f, 0.75f};
  cone->Npoints = 7;
  // The copy must be made while cone still owns its block, before the move into the element list
  // below. Only the name then differs.
  auto demi = std::make_unique<t_pCone>(*cone);
  demi->nom = "D";
  auto cube = std::make_unique<t_pCube>();
  RemplirBase(*cube, "B");
  cube->arete1 = 4;
  cube->arete2 = 5;
  cube->arete3 = 6;
  cube->dessinerCentre = true;
  auto carre = std::make_unique<t_pCarre>();
  RemplirBase(*carre, "S");
  carre->largeur = 9;
  carre->nbCases = 3;
  carre->GrilleSeule = true;

  std::vector<std::unique_ptr<t_3dFilaire>> elements;
  elements.push_back(std::make_unique<t_Cone>(std::move(cone)));
  elements.push_back(std::make_unique<t_DemiCone>(std::move(demi)));
  elements.push_back(std::make_unique<t_CUBE>(std::move(cube)));
  elements.push_back(std::make_unique<t_Carre>(std::move(carre)));
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    for (const auto& e : elements) {
      // Relire picks the class from the kind stored in the record and also checks that reading
      // ends exactly at the end of the stream.
      std::unique_ptr<t_element3D> lu = Relire(*e, reel);
      ASSERT_NE(lu, nullptr);
      EXPECT_EQ(lu->ClassName(), e->ClassName());
      EXPECT_EQ(lu->GetGenreElt(), e->GetGenreElt());
      EXPECT_EQ(lu->GetIdentificateur(), e->GetIdentificateur());
      // Comparing the written bytes covers the stored fields of the block in one step, but a field
      // read into the wrong member and written from it again could pass. The named checks after
      // the loop close that gap.
      EXPECT_EQ(OctetsBloc(*lu->GetPElt(), reel), OctetsBloc(*e->GetPElt(), reel))
          << e->ClassName() << " " << int(reel);
      EXPECT_EQ(lu->f_position, e->f_position);
      EXPECT_EQ(lu->f_rayon_Englobant, e->f_rayon_Englobant);
    }
  }
  // The fields land where they belong, not only in the same order twice.
  std::unique_ptr<t_element3D> lu = Relire(*elements[0], rtSingle);
  // The index follows the order of insertion above: 0 is the cone and 3 the square, which the
  // static casts rely on.
  const t_pCone& c = static_cast<t_Cone&>(*lu).pCone();
  EXPECT_EQ(c.CoeffDilaHoriz, 0.5f);
  EXPECT_EQ(c.CoeffDilaVerti, 2);
  EXPECT_EQ(c.Longueur, 3);
  EXPECT_EQ(c.SectionBase, (t_vect2{1, 2}));
  EXPECT_EQ(c.SectionSommet, (t_vect2{0.25f, 0.75f}));
  EXPECT_EQ(c.Npoints, 7);
  EXPECT_EQ(c.distorsion, (t_vect3{1, 1.5f, 2}));
  // This assignment destroys the element that owns the block behind c, so c must not be used from
  // here on.
  lu = Relire(*elements[3], rtDouble);
  const t_pCarre& s = static_cast<t_Carre&>(*lu).pCarre();
  EXPECT_EQ(s.largeur, 9);
  EXPECT_EQ(s.nbCases, 3);
  EXPECT_TRUE(s.GrilleSeule);
}

TEST(SolidesStream, HalfConeWritesTheConeRecord) {
  t_Cone cone(coneDecrit());
  t_DemiCone demi(coneDecrit());
  std::vector<uint8_t> octetsCone = Enregistrement(cone, rtDouble);
  std::vector<uint8_t> octetsDemi = Enregistrement(demi, rtDouble);
  ASSERT_EQ(octetsDemi[0], DEMICONE);
  // The kind is the first byte of the record. Once it is replaced, the remaining bytes must match,
  // so both classes share one layout.
  octetsDemi[0] = CONE;
  EXPECT_EQ(octetsDemi, octetsCone);
}

TEST(SolidesStream, ARecordCutShortRaisesTheReadErrorAndKeepsTheBlock) {
  auto bloc = std::make_unique<t_pCube>();
  bloc->arete1 = 7;
  t_CUBE cube(std::move(bloc));
  TMemoryStream complet;
  cube.WriteDataToStream(complet, kVersionSolides, rtDouble, false);
  // One missing byte cuts into the end of the record. Nine are more than the eight of a double, so
  // that cut reaches past a whole real.
  for (int64_t manque : {1, 9}) {
    TMemoryStream court;
    court.Write(complet.Memory(), complet.Size() - manque);
    court.SetPosition(0);
    t_CUBE cible;
    EXPECT_THROW(cible.ReadDataFromStream(court, kVersionSolides, rtDouble, nullptr), EReadError);
    // The full record holds 7 for this edge and a new cube has 1. Finding 1 shows that the values
    // read before the error were not left in the block.
    EXPECT_EQ(cible.pCube().arete1, 1);
  }
}

TEST(SolidesCopie, CopiesCarryTheirOwnBlock) {
  t_Cone cone(coneDecrit());
  // The mesh is built before the copy is taken. The count below reads the field f_Noeuds directly,
  // not through Noeuds(), and expects two rings of 4 nodes.
  cone.Noeuds();
  std::unique_ptr<t_element3D> copie = cone.get_copy();
  auto& c = dynamic_cast<t_Cone&>(*copie);
  EXPECT_NE(&c.pCone(), &cone.pCone());
  EXPECT_EQ(OctetsBloc(c.pCone(), rtDouble), OctetsBloc(cone.pCone(), rtDouble));
  EXPECT_EQ(c.f_Noeuds.Count(), 8);

  t_DemiCone demi(coneDecrit());
  // The copy must keep the derived kind: a half cone copied as a plain cone would have the same
  // block but another mesh.
  EXPECT_EQ(demi.get_copy()->GetGenreElt(), DEMICONE);
  EXPECT_EQ(demi.get_copy()->ClassName(), "t_DemiCone");
  t_CUBE cube;
  cube.pCube().arete2 = 5;
  EXPECT_EQ(dynamic_cast<t_CUBE&>(*cube.get_copy()).pCube().arete2, 5);
  t_Carre carre;
  carre.pCarre().nbCases = 4;
  EXPECT_EQ(dynamic_cast<t_Carre&>(*carre.get_copy()).pCarre().nbCases, 4);
}

}  // namespace
