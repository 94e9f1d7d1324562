/*
 * Checks the element whose geometry comes from two outside text files: the .3DP file gives one
 * node a line, and the .3DM file one mesh line a line, as node numbers counted from 1. The fixture
 * writes these files into a temporary Models folder and builds an element whose block holds that
 * folder, a name and a scale for each axis. Tests write the files first, then ask the element for
 * its nodes and mesh lines. The remaining tests cover the DES text and the binary record, which
 * store the folder and not the geometry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "scene/fichier3d.h"
#include "solides_fixtures.h"
#include "support/temp_folder.h"

using namespace testscene;

namespace {

using Lignes = std::vector<std::string>;

// A folder of outside files and an element named after them.
class FichierTest : public ::testing::Test {
protected:
  testsupport::TempFolder dossier;

  void ecrire(const std::string& p_nom, const std::string& p_texte) {
    dossier.write("Models/" + p_nom, p_texte);
  }

  // The default name has another extension on purpose: "hull.old" must lead to hull.3DP and
  // hull.3DM, just as a bare "hull" does.
  std::unique_ptr<t_fichier> element(const std::string& p_nom = "hull.old",
                                     t_vect3 p_distorsion = {1, 1, 1}) {
    auto bloc = std::make_unique<t_pFichier>();
    bloc->nom = p_nom;
    bloc->chemin = (dossier.path() / "Models").string();
    bloc->distorsion = p_distorsion;
    return std::make_unique<t_fichier>(std::move(bloc));
  }
};

TEST_F(FichierTest, NodesAndMeshLinesFromTheTwoFiles) {
  ecrire("hull.3DP", "0 0 0\r\n1 0 0\r\n1 1 0\r\n");
  ecrire("hull.3DM", "1 2 3 1\r\n");
  auto e = element();
  EXPECT_EQ(e->GetGenreElt(), FICHIER);
  EXPECT_EQ(e->f_genre, "FICHIER");
  ASSERT_EQ(e->Noeuds().Count(), 3);
  EXPECT_EQ(e->Noeuds().get_element(1), (t_vect3{1, 0, 0}));
  EXPECT_EQ(e->Noeuds().get_element(2), (t_vect3{1, 1, 0}));
  ASSERT_EQ(e->Mailles().Count(), 1);
  // File numbers start at 1 and stored indices at 0, so "1 2 3 1" becomes 0, 1, 2, 0. The repeated
  // first node is kept.
  EXPECT_EQ(Ligne(e->Mailles(), 0), (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(e->facettes().Count(), 0);
  EXPECT_EQ(e->f_Normales.Count(), 0);
}

TEST_F(FichierTest, TokenRules) {
  // Spaces, tabs and commas all separate. An unreadable or absent coordinate counts as 0, and
  // extra tokens are ignored. A blank line still makes a node at the origin, so node numbers stay
  // in step with the file's line numbers.
  ecrire("hull.3DP",
         "1 2 3\n"
         "1\t2\t3\n"
         "1,2,3 extra\n"
         "  4.5  -1e1 0.25\n"
         "abc 2 x\n"
         "5\n"
         "\n");
  // Unlike a bad coordinate, a bad mesh number is dropped rather than read as 0: "1 x 2.5 3"
  // leaves 1 and 3, stored as 0 and 2. With seven nodes, the last line loses 0, 8, -2 and the
  // oversized number. The blank line remains as an empty mesh line.
  ecrire("hull.3DM",
         "1 x 2.5 3\n"
         "2,3\t1\n"
         "\n"
         "0 1 8 -2 3 99999999999\n");
  auto e = element();
  const std::vector<t_vect3> noeuds = {{1, 2, 3}, {1, 2, 3},  {1, 2, 3}, {4.5f, -10, 0.25f},
                                       {0, 2, 0}, {5, 0, 0}, {0, 0, 0}};
  EXPECT_EQ(e->Noeuds().Items(), noeuds);
  ASSERT_EQ(e->Mailles().Count(), 4);
  EXPECT_EQ(Ligne(e->Mailles(), 0), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Ligne(e->Mailles(), 1), (std::vector<int32_t>{1, 2, 0}));
  EXPECT_TRUE(Ligne(e->Mailles(), 2).empty());
  // Numbers naming no node are dropped.
  EXPECT_EQ(Ligne(e->Mailles(), 3), (std::vector<int32_t>{0, 2}));
}

TEST_F(FichierTest, AtMostFiveHundredNumbersALine) {
  ecrire("hull.3DP", "0 0 0\n1 0 0\n1 1 0\n");
  std::string ligne;
  for (int i = 0; i < 600; ++i) ligne += std::to_string(i % 3 + 1) + " ";
  ecrire("hull.3DM", ligne + "\n");
  auto e = element();
  const std::vector<int32_t> maille = Ligne(e->Mailles(), 0);
  ASSERT_EQ(maille.size(), 500u);
  // The numbers cycle through 1, 2, 3, so the last one kept, at i = 499, is 2 and is stored as 1.
  EXPECT_EQ(maille[499], 499 % 3);
}

TEST_F(FichierTest, DistortionAndRebuilding) {
  ecrire("hull.3DP", "1 2 3\n-1 0 0.5\n");
  ecrire("hull.3DM", "1 2\n2 1\n");
  auto e = element("hull", {1, 1, 2});
  // The scale applies axis by axis, so z = 3 becomes 6 while x and y stay as read.
  EXPECT_EQ(e->Noeuds().get_element(0), (t_vect3{1, 2, 6}));
  EXPECT_EQ(e->Noeuds().get_element(1), (t_vect3{-1, 0, 1}));
  // Repeated rebuilding must replace the lists, not add to them, and must scale the file's values
  // afresh: z stays 6 and does not become 12.
  for (int i = 0; i < 2; ++i) {
    e->Recalculer3D();
    EXPECT_EQ(e->f_Noeuds.Count(), 2);
    EXPECT_EQ(e->f_Mailles.Count(), 2);
    EXPECT_EQ(e->f_Noeuds.get_element(0), (t_vect3{1, 2, 6}));
  }
}

TEST_F(FichierTest, MissingFilesAreSkipped) {
  ecrire("a.3DP", "0 0 0\n1 0 0\n");
  ecrire("b.3DM", "1 2\n");
  auto a = element("a");
  EXPECT_EQ(a->Noeuds().Count(), 2);
  EXPECT_EQ(a->Mailles().Count(), 0);
  auto b = element("b");
  EXPECT_EQ(b->Noeuds().Count(), 0);
  // Its numbers name no node.
  ASSERT_EQ(b->Mailles().Count(), 1);
  EXPECT_TRUE(Ligne(b->Mailles(), 0).empty());
  auto c = element("c");
  EXPECT_EQ(c->Noeuds().Count(), 0);
  EXPECT_EQ(c->Mailles().Count(), 0);
  // With neither file present the mesh still counts as built, only empty.
  EXPECT_TRUE(c->f_maillage_Ok);
}

TEST_F(FichierTest, StoredFolderFoundIgnoringCaseAndSeparators) {
  ecrire("hull.3DP", "0 0 0\n1 0 0\n1 1 0\n");
  ecrire("hull.3DM", "1 2 3\n");
  // The folder as the description compiler stores it: upper-cased, with "\".
  std::string stocke = UpperCase((dossier.path() / "Models").string());
  for (char& c : stocke)
    if (c == '/') c = '\\';
  auto e = element("hull.old");
  e->pFichier().chemin = stocke;
  // The folder was changed behind the element's back, so any geometry held for the earlier folder
  // has to be dropped before the next query.
  e->invalider3D();
  EXPECT_EQ(e->Noeuds().Count(), 3);
  EXPECT_EQ(e->Mailles().Count(), 1);
}

TEST_F(FichierTest, DESTextWritesTheFolder) {
  auto e = element("hull");
  e->pFichier().chemin = "C:\\RIGS\\MODELS";
  e->pFichier().posi = {0.5f, 0, 0};
  EXPECT_EQ(TexteListe(*e),
            (Lignes{"[FICHIER", "nom=hull", "visible=1", "chemin=C:\\RIGS\\MODELS",
                    "couleur=(255,0,0,255)", "position=(0.5,0,0)", "angles=(0,0,0)", "]"}));
  // The description compiler takes "chemin=": the block itself refuses it.
  t_pFichier bloc;
  // The returned list holds the refused lines; "nom=y" is missing from it because the block took
  // it.
  EXPECT_EQ(LireLignesDES(bloc, {"chemin=x", "nom=y"}), Lignes{"chemin=x"});
}

TEST_F(FichierTest, RecordReadsBackAtEachRealWidth) {
  auto bloc = std::make_unique<t_pFichier>();
  RemplirBase(*bloc, "hull");
  bloc->chemin = "C:\\RIGS\\MODÈLES";
  t_fichier e(std::move(bloc));
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    std::unique_ptr<t_element3D> lu = Relire(e, reel);
    auto& f = dynamic_cast<t_fichier&>(*lu);
    EXPECT_EQ(f.pFichier().chemin, "C:\\RIGS\\MODÈLES");
    EXPECT_EQ(OctetsBloc(f.pFichier(), reel), OctetsBloc(e.pFichier(), reel));
    EXPECT_EQ(f.f_genre, "FICHIER");
  }
  const std::vector<uint8_t> complet = Enregistrement(e, rtDouble);
  // The record is cut two bytes before its end, and the factory must report the read error instead
  // of returning an element.
  TMemoryStream court;
  court.Write(complet.data(), int64_t(complet.size()) - 2);
  court.SetPosition(0);
  EXPECT_THROW(FabriqueScene().CreateNewElement(FICHIER, &court, kVersionSolides, rtDouble),
               EReadError);
  EXPECT_EQ(dynamic_cast<t_fichier&>(*e.get_copy()).pFichier().chemin, "C:\\RIGS\\MODÈLES");
}

}  // namespace
