// The DXF mesh: the file it reads, the mesh made of its polylines and faces, a missing
// file, and the element's record, copy and DES text.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/dxf/dxf_fixtures.h"
#include "foundation/dxf_colours.h"
#include "foundation/file_numbers.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/maillage_dxf.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

using dxftest::DxfLines;
using dxftest::Entities;
using dxftest::Pairs;

namespace {

const t_chaine8 kVersionMaillageDxf("01012025");

Pairs concat(std::initializer_list<Pairs> parts) {
  Pairs all;
  for (const Pairs& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Pairs sommet(float x, float y, float z, int flags = 0) {
  Pairs v{{0, "VERTEX"}, {10, FormatFixedFile(x, 6)}, {20, FormatFixedFile(y, 6)}, {30, FormatFixedFile(z, 6)}};
  // Flags are left out when zero, so the points of a plain polyline carry no group 70 at all.
  if (flags) v.push_back({70, std::to_string(flags)});
  return v;
}

// An ordinary 3D polyline through the points.
Pairs polyligne(const std::vector<t_vect3>& p_points) {
  // Group 70 holds the polyline's flag bits: 8 marks a 3D polyline, against 64 for the polyface
  // mesh made further down.
  Pairs p{{0, "POLYLINE"}, {70, "8"}};
  for (const t_vect3& pt : p_points) {
    const Pairs v = sommet(pt[0], pt[1], pt[2]);
    p.insert(p.end(), v.begin(), v.end());
  }
  // The points of a DXF polyline are entities of their own that follow it, so SEQEND is what ends
  // the list before another entity starts.
  p.push_back({0, "SEQEND"});
  return p;
}

// A polyface mesh in colour number p_couleur: its points, then one face per corner list
// (1-based corners, 0 for an unused one).
Pairs maillage(const std::vector<t_vect3>& p_points, const std::vector<std::array<int, 4>>& p_faces,
               int p_couleur) {
  Pairs p{{0, "POLYLINE"}, {62, std::to_string(p_couleur)}, {66, "1"}, {70, "64"}};
  for (const t_vect3& pt : p_points) {
    // 192 is 128 + 64, the flags of a polyface point. A face below is a VERTEX too but has 128
    // alone, which is what tells the two apart.
    const Pairs v = sommet(pt[0], pt[1], pt[2], 192);
    p.insert(p.end(), v.begin(), v.end());
  }
  for (const auto& f : p_faces) {
    p.push_back({0, "VERTEX"});
    p.push_back({70, "128"});
    // Corners go out under codes 71 to 74 and a zero corner is left out: {1, 3, 4, 0} writes 71=1,
    // 72=3, 73=4 and no 74.
    for (int k = 0; k < 4; ++k)
      if (f[size_t(k)] != 0) p.push_back({71 + k, std::to_string(f[size_t(k)])});
  }
  p.push_back({0, "SEQEND"});
  return p;
}

void ecrireDxf(const std::string& p_fichier, const Pairs& p_entites) {
  // The folder is made first, so a test can write into a subfolder of its temporary folder, or
  // into one that it has kept absent until then.
  std::filesystem::create_directories(std::filesystem::path(p_fichier).parent_path());
  DxfLines(Entities(p_entites)).SaveToFile(p_fichier);
}

std::unique_ptr<t_pDXFMesh> bloc(const std::string& p_nom, const std::string& p_chemin) {
  auto b = std::make_unique<t_pDXFMesh>();
  b->nom = p_nom;
  b->chemin = p_chemin;
  // 200 rather than the opaque 255, so that an alpha of 200 in a facet colour can be traced to the
  // block.
  b->alpha = 200;
  return b;
}

std::vector<std::vector<int32_t>> lignes(const t_Mat_entiers& m) {
  std::vector<std::vector<int32_t>> out;
  // A null line is shown as an empty one, so it fails the comparison instead of crashing the test.
  for (const auto& l : m.Items()) out.push_back(l ? l->Items() : std::vector<int32_t>{});
  return out;
}

std::vector<std::vector<int32_t>> facettesNoeuds(const t_3dFilaire& e) {
  std::vector<std::vector<int32_t>> out;
  // A facet row alternates normal index and node index for each corner, so the three nodes sit at
  // 1, 3 and 5.
  for (const auto& f : e.f_facettes.Items()) out.push_back({f->get_valeur(1), f->get_valeur(3), f->get_valeur(5)});
  return out;
}

class DxfMesh : public ::testing::Test {
protected:
  // The fixture is built anew for each test, so neither files nor recorded notices pass from one
  // test to the next.
  testsupport::TempFolder dossier_;
  testsupport::ScriptedDialogs dialogues_;
};

const std::vector<t_vect3> kCarreMaillageDxf = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

}  // namespace

TEST_F(DxfMesh, TheFileIsNamedAfterTheElementWithoutItsExtension) {
  ecrireDxf(dossier_ / "F/hull.dxf", polyligne({{0, 0, 0}, {1, 0, 0}}));
  // The extension of the name is replaced, not added to: "hull.old" leads to hull.dxf.
  t_DXFMesh e(bloc("hull.old", dossier_ / "F"));
  EXPECT_EQ(e.CheminFichierDXF(), dossier_ / "F/hull.dxf");
  EXPECT_EQ(e.Noeuds().Count(), 2);

  // A stored Windows folder is resolved ignoring case.
  ecrireDxf(dossier_ / "Models/Deck.DXF", polyligne({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  // The drive letter has to be dropped and both the folder and the file name matched without case
  // before the three nodes can be found.
  t_DXFMesh w(bloc("deck", "C:" + (dossier_ / "models")));
  EXPECT_EQ(w.Noeuds().Count(), 3);
  EXPECT_TRUE(dialogues_.texts().empty());
}

TEST_F(DxfMesh, AnOrdinaryPolylineGivesNodesAndOneLine) {
  ecrireDxf(dossier_ / "p.dxf", polyligne({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 2}, {4, 0, 0}}));
  t_DXFMesh e(bloc("p", dossier_.path().string()));
  // Noeuds() is asked before f_Mailles is looked at: the accessor gets the mesh built, while the
  // field just shows what is there.
  EXPECT_EQ(e.Noeuds().Items(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 2}, {4, 0, 0}}));
  EXPECT_EQ(lignes(e.f_Mailles), (std::vector<std::vector<int32_t>>{{0, 1, 2, 3, 4}}));
  EXPECT_EQ(e.f_facettes.Count(), 0);
}

TEST_F(DxfMesh, APolyfaceMeshGivesTwoTrianglesPerFaceInTheFacesColour) {
  ecrireDxf(dossier_ / "m.dxf", maillage(kCarreMaillageDxf, {{1, 2, 3, 4}}, 3));
  t_DXFMesh e(bloc("m", dossier_.path().string()));
  EXPECT_EQ(e.Noeuds().Count(), 4);
  EXPECT_EQ(e.f_Mailles.Count(), 0);
  // The file's corners count from 1 and the nodes from 0. The square is cut along the diagonal
  // 0-2: corners 1, 2, 3 give {0, 1, 2}, and corners 3, 4, 1 give {2, 3, 0}.
  EXPECT_EQ(facettesNoeuds(e), (std::vector<std::vector<int32_t>>{{0, 1, 2}, {2, 3, 0}}));
  const t_coulRGB vert = CouleurACI(3);
  // Stops the test here on a null list, since the next check dereferences it. The colour itself
  // comes from the polyline's number 3 and the alpha from the block, once per triangle, so one
  // face gives two entries.
  ASSERT_NE(e.f_ListeCoulAmbiantesFacettes, nullptr);
  EXPECT_EQ(e.f_ListeCoulAmbiantesFacettes->Items(),
            (std::vector<t_coul4Byte>{{vert.R, vert.G, vert.B, 200}, {vert.R, vert.G, vert.B, 200}}));
}

TEST_F(DxfMesh, TriangularFacesGiveOneFacetAndNodeNumbersRunOnAcrossPolylines) {
  ecrireDxf(dossier_ / "t.dxf",
            concat({polyligne({{5, 5, 5}, {6, 5, 5}}), maillage(kCarreMaillageDxf, {{1, 2, 3, 3}, {1, 3, 4, 0}}, 1)}));
  t_DXFMesh e(bloc("t", dossier_.path().string()));
  EXPECT_EQ(e.Noeuds().Count(), 6);
  EXPECT_EQ(lignes(e.f_Mailles), (std::vector<std::vector<int32_t>>{{0, 1}}));
  // A fourth corner that repeats the third and one that is absent both mean a triangle. The
  // polyline has taken nodes 0 and 1, so corner 1 of the mesh is node 2, and the face {1, 3, 4, 0}
  // becomes {2, 4, 5}.
  EXPECT_EQ(facettesNoeuds(e), (std::vector<std::vector<int32_t>>{{2, 3, 4}, {2, 4, 5}}));
}

TEST_F(DxfMesh, TheFileIsReadAgainAtEveryBuild) {
  const std::string fichier = dossier_ / "live.dxf";
  ecrireDxf(fichier, polyligne({{0, 0, 0}, {1, 0, 0}}));
  t_DXFMesh e(bloc("live", dossier_.path().string()));
  EXPECT_EQ(e.Noeuds().Count(), 2);
  // Rewriting the file does not touch a mesh already built; the new point appears after
  // invalider3D().
  ecrireDxf(fichier, polyligne({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(e.Noeuds().Count(), 2) << "until invalidated";
  e.invalider3D();
  EXPECT_EQ(e.Noeuds().Count(), 3);

  // Nothing of the file is stored in the record.
  TMemoryStream avec, sans;
  e.WriteDataToStream(avec, kVersionMaillageDxf, rtSingle, false);
  t_DXFMesh vide(bloc("live", dossier_.path().string()));
  // This element has not been asked for its nodes, while the other has built three. Equal bytes
  // show that the built mesh leaves no trace in the record.
  vide.WriteDataToStream(sans, kVersionMaillageDxf, rtSingle, false);
  EXPECT_EQ(avec.Bytes(), sans.Bytes());
}

TEST_F(DxfMesh, AMissingFileKeepsTheFolderBuildsNothingAndIsReportedOnce) {
  // The folder is deliberately not created, so the first builds find nothing.
  const std::string dossier = dossier_ / "absent";
  t_DXFMesh e(bloc("hull", dossier));
  EXPECT_EQ(e.Noeuds().Count(), 0);
  EXPECT_EQ(e.pDXFMesh().chemin, dossier);
  e.invalider3D();
  e.Noeuds();
  // Two builds have failed by now, one on each side of the invalidation, yet a single notice is
  // expected. The assertion also guards the access to entry 0 below.
  ASSERT_EQ(dialogues_.entries().size(), 1u);
  EXPECT_EQ(dialogues_.entries()[0].kind, RecordingDialogs::Kind::Notice);
  EXPECT_EQ(dialogues_.entries()[0].text, "File not found: " + dossier + "/hull.dxf");

  TStringList texte;
  e.Ecrire_DansStringList(texte, "/rigs", nullptr, false, false);
  EXPECT_EQ(texte[3], "chemin=" + dossier) << "a later save keeps the reference";

  // Creates the missing folder along with the file. The earlier failure must not be remembered, or
  // the element would stay empty after the next invalidation.
  ecrireDxf(dossier + "/hull.dxf", polyligne({{0, 0, 0}, {1, 0, 0}}));
  e.invalider3D();
  EXPECT_EQ(e.Noeuds().Count(), 2) << "the mesh comes back with the file";
}

TEST_F(DxfMesh, ALongPolylineGivesALineOfItsFirst50000Points) {
  std::vector<t_vect3> points;
  for (int i = 0; i < 60000; ++i) points.push_back({float(i), 0, 0});
  ecrireDxf(dossier_ / "long.dxf", polyligne(points));
  t_DXFMesh e(bloc("long", dossier_.path().string()));
  EXPECT_EQ(e.Noeuds().Count(), 60000);
  ASSERT_EQ(e.f_Mailles.Count(), 1);
  // The limit applies to the line, not to the nodes: all 60000 points are stored, but the line
  // stops at index 49999.
  EXPECT_EQ(e.f_Mailles.Get_liste(0)->Count(), 50000);
  EXPECT_EQ(e.f_Mailles.Get_liste(0)->dernier(), 49999);
}

TEST_F(DxfMesh, ADamagedFileGivesWhatWasReadBeforeTheDamage) {
  // The second polyline has a word where its colour number belongs, so reading breaks off after
  // the first polyline is complete.
  Pairs entites = concat({polyligne({{0, 0, 0}, {1, 0, 0}}), {{0, "POLYLINE"}, {62, "red"}}});
  ecrireDxf(dossier_ / "bad.dxf", entites);
  t_DXFMesh e(bloc("bad", dossier_.path().string()));
  {
    // The reader is run alone to prove that the file does raise. Otherwise the two nodes below
    // could simply mean that the bad value had been ignored, rather than that the element had
    // caught the error and kept what came before.
    t_fichierDxf2005 lecteur;
    EXPECT_THROW(lecteur.LireDXFFromFile(dossier_ / "bad.dxf"), EConvertError) << "the reader raises";
  }
  EXPECT_EQ(e.Noeuds().Count(), 2);
}

// No fixture is needed: none of these checks looks at the mesh, so the folder named in the block
// does not have to exist.
TEST(DxfMeshElement, RecordCopyFactoryAndText) {
  auto b = bloc("hull.old", "C:\\Models");
  b->teinte = {1, 2, 3};
  b->posi = {1, 2, 3};
  b->Symetrique = true;
  b->infos_dossier = {"J1", "OF2", "C3", "Client", "2024-01-01", "n"};
  b->distorsion = {1, 2, 0.5f};
  t_DXFMesh source(std::move(b));
  EXPECT_EQ(source.GetGenreElt(), DXFMESH);
  EXPECT_EQ(source.f_genre, "DXFMESH");
  EXPECT_EQ(source.f_couleurAlpha, 200);

  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    source.WriteElt3dToStream(&s, kVersionMaillageDxf, r, {}, nullptr, false);
    s.SetPosition(0);
    ElementFactory factory;
    RegisterSceneElementClasses(factory);
    auto lu = factory.CreateNewElement(DXFMESH, &s, kVersionMaillageDxf, r);
    auto* d = dynamic_cast<t_DXFMesh*>(lu.get());
    ASSERT_NE(d, nullptr);
    // The reader has to consume exactly what was written at this width, since a byte too few or
    // too many would shift whatever follows in a stream.
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(d->pDXFMesh().chemin, "C:\\Models");
    EXPECT_EQ(d->pDXFMesh().nom, "hull.old");
    EXPECT_EQ(d->pDXFMesh().infos_dossier, source.pDXFMesh().infos_dossier);
    EXPECT_NE(dynamic_cast<t_pDXFMesh*>(factory.CreateParamBlock(DXFMESH).get()), nullptr);
  }

  auto copie = source.get_copy();
  auto* c = dynamic_cast<t_DXFMesh*>(copie.get());
  ASSERT_NE(c, nullptr);
  // The copy must own a block of its own; with a shared one, editing the copy would change the
  // source.
  EXPECT_NE(&c->pDXFMesh(), &source.pDXFMesh());
  EXPECT_EQ(c->pDXFMesh().chemin, "C:\\Models");

  TStringList texte;
  source.Ecrire_DansStringList(texte, "/rigs", nullptr, false, false);
  EXPECT_EQ(texte.Lines(), (std::vector<std::string>{"[DXFMESH", "nom=hull.old", "visible=1",
                                                     "chemin=C:\\Models", "couleur=(1,2,3,200)",
                                                     "position=(1,2,3)", AnglesToTexteDES({0, 0, 0}),
                                                     "code=Symetrique",
                                                     "dossier=(J1,OF2,C3,Client,2024-01-01,n)",
                                                     "distorsion=(1,2,0.5)", "]"}));

  TMemoryStream coupe;
  source.pDXFMesh().WriteToStream(coupe, kVersionMaillageDxf, rtSingle);
  // Dropping just the last byte is enough to make the record unreadable; a short record must raise
  // rather than give a partly filled block.
  coupe.SetSize(coupe.Size() - 1);
  coupe.SetPosition(0);
  EXPECT_THROW(t_pDXFMesh(coupe, kVersionMaillageDxf, rtSingle), EReadError);
}
