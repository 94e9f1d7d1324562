// The rig mesh: its mesh rebuilt from the block, the node anchorages, the block filled
// back from the mesh, DES text written and read line by line, records, copies, scaling.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/maillage_rig.h"

namespace {

const t_chaine8 kVersionMaillageRig("01012025");

// Four nodes of the unit square at z = 0, one mesh line, two facets.
std::unique_ptr<t_pMesh> blocCarre() {
  auto b = std::make_unique<t_pMesh>();
  b->nom = "Result";
  // Each call makes a new block, so a test can give one away to an element and call again for the
  // expected values.
  b->f_pNoeuds = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  b->f_pMailles.f_Matrice = {{0, 1, 2, 3, 0}};
  b->f_pFacettes.f_Matrice = {{0, 1, 2}, {2, 3, 0}};
  // These counts are set by hand beside the lists and do not follow them. Several tests below
  // change the lists alone, and the nodes, lines and facets of the mesh then follow the lists.
  b->f_NbNoeuds = 4;
  b->f_nbMailles = 1;
  b->f_nbFacettes = 2;
  b->f_initok = true;
  return b;
}

std::vector<std::vector<int32_t>> lignesMaillageRig(const t_Mat_entiers& m) {
  std::vector<std::vector<int32_t>> out;
  // A null line is shown as an empty one, so it fails the comparison instead of crashing the test.
  for (const auto& l : m.Items()) out.push_back(l ? l->Items() : std::vector<int32_t>{});
  return out;
}

// The node indices of each facet.
std::vector<std::vector<int32_t>> facettesNoeudsMaillageRig(const t_3dFilaire& e) {
  std::vector<std::vector<int32_t>> out;
  for (const auto& f : e.f_facettes.Items()) {
    std::vector<int32_t> n;
    // Each corner takes two slots, the normal index and then the node index, so the nodes are the
    // odd ones. Going up to Count() shows a facet with extra corners as it is.
    for (int32_t k = 1; k < f->Count(); k += 2) n.push_back(f->get_valeur(k));
    out.push_back(n);
  }
  return out;
}

std::vector<t_coul4Byte> couleurs(const std::unique_ptr<t_liste_coul4Byte>& l) {
  // A list that was never made and one that was cleared both read as empty, so the tests need not
  // tell them apart.
  return l ? l->Items() : std::vector<t_coul4Byte>{};
}

// Feeds the lines to a new block as the DES reader does: a description line ending with
// "/" hands the next line to the block too.
std::unique_ptr<t_pMesh> lireTexte(const std::vector<std::string>& p_lignes) {
  auto b = std::make_unique<t_pMesh>();
  bool suite = false;
  for (std::string ligne : p_lignes) {
    // A continuation line such as "(1,0,0)/" has no keyword to look up, so the parameter of the
    // line before is kept; here that can only be the description.
    const t_parametre param = suite ? pa_description : ParametreFromMotCleDES(ligne);
    // Reset before every call because a block leaves the flag alone on a line it does not take. An
    // old true would turn the next keyword line into a description.
    suite = false;
    b->LireParamValueFromLigneFichierDES(param, ligne, suite);
  }
  return b;
}

}  // namespace

TEST(RigMeshConstruction, TheMeshComesFromTheBlockAndSurvivesInvalidation) {
  t_Mesh e(blocCarre());
  EXPECT_EQ(e.GetGenreElt(), MESH);
  EXPECT_EQ(e.f_genre, "MESH");
  // The field is read straight after construction, so the constructor itself has to build the
  // mesh.
  EXPECT_EQ(e.f_Noeuds.Items(), blocCarre()->f_pNoeuds);
  EXPECT_EQ(lignesMaillageRig(e.f_Mailles), (std::vector<std::vector<int32_t>>{{0, 1, 2, 3, 0}}));
  EXPECT_EQ(facettesNoeudsMaillageRig(e), (std::vector<std::vector<int32_t>>{{0, 1, 2}, {2, 3, 0}}));
  // Invalidation must not leave this mesh empty: the nodes are still there when the field is read
  // directly, and the facets when they are asked for.
  e.invalider3D();
  EXPECT_EQ(e.f_Noeuds.Count(), 4);
  EXPECT_EQ(e.facettes().Count(), 2);
}

TEST(RigMeshConstruction, NodesBecomeAnchoragesOnlyWhenAsked) {
  auto b = blocCarre();
  b->f_pNoeuds.resize(3);
  b->f_pFacettes.f_Matrice.clear();
  b->f_pMailles.f_Matrice.clear();
  b->f_pCreateAttachmentsOnNodes = true;
  // The block is moved away from the origin to show that the anchorages stay in the element's own
  // coordinates: the first is still (0,0,0), not (5,5,5).
  b->posi = {5, 5, 5};
  t_Mesh avec(std::move(b));
  EXPECT_EQ(avec.GetNomAncragesInduits().Lines(), (std::vector<std::string>{"Node_0", "Node_1", "Node_2"}));
  EXPECT_EQ(avec.GetAncragesInduits().Items(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  // A node has no direction of its own, so each anchorage gets the identity as its rotation.
  for (const t_mat44& r : avec.GetRotAncragesInduits().Items()) EXPECT_EQ(r, mat44_identite);
  avec.invalider3D();
  EXPECT_EQ(avec.GetNomAncragesInduits().Count(), 3) << "rebuilt, not doubled";

  // The shared block leaves the flag at its default, and that has to mean no anchorages.
  t_Mesh sans(blocCarre());
  EXPECT_EQ(sans.GetNomAncragesInduits().Count(), 0);
}

TEST(RigMeshConstruction, RowsThatCannotMakeGeometryAreCutOrSkipped) {
  auto b = blocCarre();
  b->f_pMailles.f_Matrice = {{0, 7, 1, -1, 2}};  // 7 and -1 name no node
  // In order: a row too short to be a facet, a row of four of which the first three are used, and
  // a triangle that names node 0 twice and so has no area.
  b->f_pFacettes.f_Matrice = {{0, 1}, {0, 1, 2, 3}, {0, 0, 1}};
  t_Mesh e(std::move(b));
  EXPECT_EQ(lignesMaillageRig(e.f_Mailles), (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
  EXPECT_EQ(facettesNoeudsMaillageRig(e), (std::vector<std::vector<int32_t>>{{0, 1, 2}}))
      << "fewer than three values, and a degenerate triangle, make no facet";
}

TEST(RigMeshConstruction, AMeshLineTakesAtMostItsFirst9999Indices) {
  // Neither the counts nor f_initok are set on this block, and the mesh is built from its lists
  // all the same.
  auto b = std::make_unique<t_pMesh>();
  std::vector<int32_t> ligne;
  for (int32_t i = 0; i < 10000; ++i) {
    b->f_pNoeuds.push_back({float(i), 0, 0});
    ligne.push_back(i);
  }
  b->f_pMailles.f_Matrice = {ligne};
  t_Mesh e(std::move(b));
  ASSERT_EQ(e.f_Mailles.Count(), 1);
  // One index of the 10000 is dropped, the last, so the line ends on 9998. This limit is separate
  // from the 50000 points of a DXF line.
  EXPECT_EQ(e.f_Mailles.Get_liste(0)->Count(), 9999);
  EXPECT_EQ(e.f_Mailles.Get_liste(0)->dernier(), 9998);
}

TEST(RigMeshConstruction, FourValueColourRowsClearTheSpecularColoursEightFillBoth) {
  auto b = blocCarre();
  b->f_nbCouleursNoeuds = 2;
  // A row of eight holds the ambient colour and then the specular one: {1, 2, 3, 4} and {5, 6, 7,
  // 8} for node 0.
  b->f_pCouleursNoeuds.f_Matrice = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
  b->f_nbCouleursFacettes = 1;
  b->f_pCouleursFacettes.f_Matrice = {{20, 21, 22, 23}};
  t_Mesh e(std::move(b));
  EXPECT_EQ(couleurs(e.f_ListeCoulAmbiantesNoeuds), (std::vector<t_coul4Byte>{{1, 2, 3, 4}, {9, 10, 11, 12}}));
  EXPECT_EQ(couleurs(e.f_ListeCoulSpeculairesNoeuds),
            (std::vector<t_coul4Byte>{{5, 6, 7, 8}, {13, 14, 15, 16}}));
  EXPECT_EQ(couleurs(e.f_ListeCoulAmbiantesFacettes), (std::vector<t_coul4Byte>{{20, 21, 22, 23}}));
  EXPECT_TRUE(couleurs(e.f_ListeCoulSpeculairesFacettes).empty());

  // Rows of four now: the specular node colours go; no row at all clears both lists.
  e.pMesh().f_pCouleursNoeuds.f_Matrice = {{1, 1, 1, 1}, {2, 2, 2, 2}};
  // The row itself stays in the matrix; the count alone drops to zero. For colours, then, the
  // count decides whether the rows are used.
  e.pMesh().f_nbCouleursFacettes = 0;
  // Editing the block does not change the mesh already built, so it has to be recalculated before
  // the checks.
  e.RecalculerMaillage();
  EXPECT_EQ(couleurs(e.f_ListeCoulAmbiantesNoeuds).size(), 2u);
  // The first build filled this list, so the rebuild must empty it actively or the old specular
  // colours would remain.
  EXPECT_TRUE(couleurs(e.f_ListeCoulSpeculairesNoeuds).empty());
  EXPECT_TRUE(couleurs(e.f_ListeCoulAmbiantesFacettes).empty());
}

TEST(RigMeshConstruction, NormalsAreSmoothedAcrossFoldsBelow25Degrees) {
  struct Cas {
    float z;
    bool lisse;
  };
  // The second facet is lifted at its far corner: 0.2 folds it by about 16°, 1 by 55°.
  for (const Cas c : {Cas{0.2f, true}, Cas{1, false}}) {
    auto b = std::make_unique<t_pMesh>();
    // The first facet's normal is (0, 0, 1) and the second's is along (-z, -z, 1), so the tangent
    // of the fold is z times the square root of 2: 0.283 for 0.2, or 15.8°, and 1.414 for 1, or
    // 54.7°. One lies on each side of the limit.
    b->f_pNoeuds = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, c.z}};
    b->f_pFacettes.f_Matrice = {{0, 1, 2}, {1, 3, 2}};
    t_Mesh e(std::move(b));
    ASSERT_EQ(e.f_facettes.Count(), 2);
    // Node 1 is corner 1 of the first facet and corner 0 of the second.
    const t_vect3 n1 = e.f_Normales.get_element(e.f_facettes.GET_valeur(0, 2));
    // Normal indices sit in the even slots, at twice the corner number: slot 2 for corner 1 of the
    // first facet, slot 0 for corner 0 of the second.
    const t_vect3 n2 = e.f_Normales.get_element(e.f_facettes.GET_valeur(1, 0));
    // An exact comparison is enough. When smoothed, both corners read the same normal at the
    // shared node; across a sharp fold each keeps a different one.
    EXPECT_EQ(n1 == n2, c.lisse) << "fold lift " << c.z;
  }
}

TEST(RigMeshBlock, UpdateStoresTheBuiltMeshNodeIndicesAndColours) {
  // Here the data runs the other way: the mesh is made by hand in the element and the block is
  // then filled from it.
  t_Mesh e;
  for (t_vect3 n : {t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{0, 2, 0}, t_vect3{2, 2, 1}}) e.Allouer_Noeud(n);
  e.Allouer_maille({0, 1, 3});
  e.faireFacette(0, 1, 2, {}, false, false);
  e.faireFacette(1, 3, 2, {}, false, false);
  // One colour for four nodes: the block must store as many rows as there are colours, not pad
  // them to the node count.
  e.ListeCoulAmbiantesNoeuds().ajouter({1, 2, 3, 4});
  e.ListeCoulSpeculairesNoeuds().ajouter({5, 6, 7, 8});
  e.ListeCoulAmbiantesFacettes().ajouter({9, 9, 9, 9});
  e.ListeCoulAmbiantesFacettes().ajouter({8, 8, 8, 8});
  // A leftover from an earlier reading. The update has to put this counter and its four companions
  // back to 0, as checked at the end.
  e.pMesh().f_NbNoeudsLus = 12;
  e.UpdateNoeudsMaillesFacettesPMesh();

  const t_pMesh& p = e.pMesh();
  EXPECT_TRUE(p.f_initok);
  EXPECT_EQ(p.f_NbNoeuds, 4);
  EXPECT_EQ(p.f_pNoeuds, e.f_Noeuds.Items());
  EXPECT_EQ(p.f_nbMailles, 1);
  EXPECT_EQ(p.f_pMailles.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 3}}));
  EXPECT_EQ(p.f_nbFacettes, 2);
  // The element's facets also hold normal indices. These are left out of the block, so each row is
  // three nodes and the normals are worked out again on a rebuild.
  EXPECT_EQ(p.f_pFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 2}, {1, 3, 2}}));
  EXPECT_EQ(p.f_nbCouleursNoeuds, 1);
  // Ambient and specular lists are joined into one row of eight. The facets have no specular
  // colours, so their rows stay at four.
  EXPECT_EQ(p.f_pCouleursNoeuds.f_Matrice, (std::vector<std::vector<int32_t>>{{1, 2, 3, 4, 5, 6, 7, 8}}));
  EXPECT_EQ(p.f_nbCouleursFacettes, 2);
  EXPECT_EQ(p.f_pCouleursFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{9, 9, 9, 9}, {8, 8, 8, 8}}));
  for (int32_t lus : {p.f_NbNoeudsLus, p.f_NbMaillesLues, p.f_NbFacetteLues, p.f_NbCouleursNoeudsLues,
                      p.f_NbCouleursFacettesLues})
    EXPECT_EQ(lus, 0);
}

TEST(RigMeshBlock, RecordRoundTripsAtEachRealWidth) {
  auto source = blocCarre();
  source->f_pCouleursNoeuds.f_Matrice = {{1, 2, 3, 4}};
  // Rows of eight and of four in one matrix show that the length is kept for each row.
  source->f_pCouleursFacettes.f_Matrice = {{5, 6, 7, 8, 9, 10, 11, 12}, {1, 1, 1, 1}};
  source->f_pCreateAttachmentsOnNodes = true;
  // 1e-3 has no exact binary form, but a single widened to a double or an extended and narrowed
  // again is unchanged, so exact comparison holds at all three widths.
  source->f_pNoeuds[2] = {1.25f, -3.5f, 1e-3f};
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    source->WriteToStream(s, kVersionMaillageRig, r);
    s.SetPosition(0);
    const t_pMesh lu(s, kVersionMaillageRig, r);
    EXPECT_EQ(s.Remaining(), 0);
    EXPECT_EQ(lu.f_pNoeuds, source->f_pNoeuds);
    EXPECT_EQ(lu.f_pMailles.f_Matrice, source->f_pMailles.f_Matrice);
    EXPECT_EQ(lu.f_pFacettes.f_Matrice, source->f_pFacettes.f_Matrice);
    EXPECT_EQ(lu.f_pCouleursNoeuds.f_Matrice, source->f_pCouleursNoeuds.f_Matrice);
    EXPECT_EQ(lu.f_pCouleursFacettes.f_Matrice, source->f_pCouleursFacettes.f_Matrice);
    EXPECT_TRUE(lu.f_pCreateAttachmentsOnNodes);
    EXPECT_FALSE(lu.f_pIncludeInFSIModel);
    EXPECT_TRUE(lu.f_initok);
    // The source's colour counts were not set to match its rows, yet 1 and 2 come back: the counts
    // follow the lists that were stored.
    EXPECT_EQ((std::array{lu.f_NbNoeuds, lu.f_nbMailles, lu.f_nbFacettes, lu.f_nbCouleursNoeuds,
                          lu.f_nbCouleursFacettes}),
              (std::array{4, 1, 2, 1, 2}));
    // A block read from a record counts as fully read, unlike one filled by the update, whose
    // counters are 0.
    EXPECT_EQ((std::array{lu.f_NbNoeudsLus, lu.f_NbMaillesLues, lu.f_NbFacetteLues,
                          lu.f_NbCouleursNoeudsLues, lu.f_NbCouleursFacettesLues}),
              (std::array{4, 1, 2, 1, 2}));
  }
}

TEST(RigMeshBlock, DamagedRecordsRaiseTheReadErrorBeforeAllocating) {
  TMemoryStream s;
  blocCarre()->WriteToStream(s, kVersionMaillageRig, rtSingle);
  const std::vector<uint8_t> octets = s.Bytes();
  // The cuts fall one, three and thirty bytes before the end, so that more than one place in the
  // reader meets the end of the data.
  for (size_t longueur : {octets.size() - 1, octets.size() - 3, octets.size() - 30}) {
    TMemoryStream coupe;
    coupe.SetBytes(std::vector<uint8_t>(octets.begin(), octets.begin() + long(longueur)));
    EXPECT_THROW(t_pMesh(coupe, kVersionMaillageRig, rtSingle), EReadError) << longueur;
  }
  TMemoryStream base;
  // Copying into the base class cuts the block down to its common part. The size of that record is
  // the offset at which the rig mesh's own fields begin.
  t_pElt(*blocCarre()).WriteToStream(base, kVersionMaillageRig, rtSingle);
  std::vector<uint8_t> gonfle = octets;
  // The node count is the first of those fields, stored low byte first, so offset 3 is its high
  // byte: 4 becomes 1879048196. At 12 bytes a node that would be over 22 GB, which a reader must
  // refuse by looking at the bytes left.
  gonfle[size_t(base.Size()) + 3] = 0x70;  // node count 0x70000004
  TMemoryStream s2;
  s2.SetBytes(std::move(gonfle));
  EXPECT_THROW(t_pMesh(s2, kVersionMaillageRig, rtSingle), EReadError);
}

TEST(RigMeshElement, StreamRecordCopiesAndFactory) {
  auto b = blocCarre();
  // Set so that the two ways of duplicating an element can be told apart: the record drops
  // displacements, the copy keeps them.
  b->f_pDisplacements = {{0.1f, 0, 0}};
  t_Mesh source(std::move(b));
  TMemoryStream s;
  source.WriteElt3dToStream(&s, kVersionMaillageRig, rtDouble, {}, nullptr, false);
  s.SetPosition(0);
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  auto lu = factory.CreateNewElement(MESH, &s, kVersionMaillageRig, rtDouble);
  auto* m = dynamic_cast<t_Mesh*>(lu.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->f_Noeuds.Items(), source.f_Noeuds.Items());
  EXPECT_EQ(facettesNoeudsMaillageRig(*m), facettesNoeudsMaillageRig(source));
  // The flag has to be off on an element made by the factory as well as on a copy, so that
  // invalidating it does not empty the mesh.
  EXPECT_FALSE(m->f_ViderContenuSiInvalidation);
  EXPECT_TRUE(m->pMesh().f_pDisplacements.empty()) << "displacements are not streamed";
  EXPECT_NE(dynamic_cast<t_pMesh*>(factory.CreateParamBlock(MESH).get()), nullptr);

  auto copie = source.get_copy();
  auto* c = dynamic_cast<t_Mesh*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pMesh(), &source.pMesh());
  EXPECT_EQ(c->pMesh().f_pDisplacements, source.pMesh().f_pDisplacements);
  EXPECT_EQ(c->pMesh().f_pFacettes.f_Matrice, source.pMesh().f_pFacettes.f_Matrice);
  // The copy arrives with its mesh already built, not just with its block.
  EXPECT_EQ(c->f_Noeuds.Items(), source.f_Noeuds.Items());
  EXPECT_FALSE(c->f_ViderContenuSiInvalidation);
}

TEST(RigMeshElement, ColoursAndPlacementComeFromTheBlock) {
  auto b = blocCarre();
  b->teinte = {10, 20, 30};
  b->alpha = 128;
  b->coulSpec = {0.1f, 0.2f, 0.3f, 0.4f};
  b->posi = {1, 2, 3};
  b->angles = {0.1f, 0.2f, 0.3f};
  t_Mesh e(std::move(b));
  EXPECT_EQ(e.f_couleur, (t_coulRGB{10, 20, 30}));
  EXPECT_EQ(e.f_couleurAlpha, 128);
  EXPECT_EQ(e.f_couleurSpec, (t_coul4{0.1f, 0.2f, 0.3f, 0.4f}));
  t_mat44 m;
  // The expected matrix comes from the same function, fed the block's angles and position at scale
  // 1, so it can be compared exactly.
  MatriceTransformation44({0.1f, 0.2f, 0.3f}, {1, 2, 3}, 1, m);
  EXPECT_EQ(e.f_position, m);
}

TEST(RigMeshElement, ScaleTheStoredNodes) {
  auto b = blocCarre();
  b->posi = {1, 1, 1};
  t_Mesh e(std::move(b));
  e.ScaleElem(2, nullptr);
  // The scaling has to reach the block: the mesh is rebuilt from it, and a change made to the
  // built nodes alone would be lost at the next rebuild.
  EXPECT_EQ(e.pMesh().f_pNoeuds[2], (t_vect3{2, 2, 0}));
  EXPECT_EQ(e.f_Noeuds.get_element(2), (t_vect3{2, 2, 0})) << "rebuilt from the block";
  EXPECT_EQ(e.pMesh().posi, (t_vect3{2, 2, 2}));
  // With an element passed as second argument the position is left alone; with null it was doubled
  // from (1,1,1) to (2,2,2).
  e.ScaleElem(2, &e);
  EXPECT_EQ(e.pMesh().posi, (t_vect3{2, 2, 2}));

  auto z = blocCarre();
  z->f_pNoeuds[1] = {1, 2, 3};
  z->posi = {1, 1, 1};
  t_Mesh f(std::move(z));
  bool res = false;
  // One factor per axis: (1,2,3) times (1,1,2) gives (1,2,6). In this call the position does not
  // move, and the result flag, false beforehand, has to be set by the call.
  f.ScaleElemVect3({1, 1, 2}, false, true, res);
  EXPECT_TRUE(res);
  EXPECT_EQ(f.pMesh().f_pNoeuds[1], (t_vect3{1, 2, 6}));
  EXPECT_EQ(f.f_Noeuds.get_element(1), (t_vect3{1, 2, 6}));
  EXPECT_EQ(f.pMesh().posi, (t_vect3{1, 1, 1}));
}

TEST(RigMeshTexte, WritesEveryItemAndReadsItBackLineByLine) {
  auto b = blocCarre();
  b->f_pNoeuds[2] = {1.5f, 1, -0.25f};
  b->f_nbCouleursNoeuds = 4;
  b->f_pCouleursNoeuds.f_Matrice = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 9, 9, 9, 0, 0, 0, 0},
                                    {1, 1, 1, 1, 2, 2, 2, 2}, {3, 3, 3, 3, 4, 4, 4, 4}};
  b->f_nbCouleursFacettes = 2;
  b->f_pCouleursFacettes.f_Matrice = {{10, 20, 30, 40}, {50, 60, 70, 80}};
  b->f_pIncludeInFSIModel = true;
  b->Symetrique = true;
  t_Mesh e(std::move(b));
  TStringList texte;
  e.Ecrire_DansStringList(texte, "/rigs", nullptr, false, false);
  // The description header gives the numbers of nodes, lines, facets, node colours and facet
  // colours, then the anchorage and FSI flags: (4,1,2,4,2,0,1). The rows follow in that order. A
  // node is three bare values, while each other row starts with its own length, as in
  // (5,0,1,2,3,0). Every line but "(end)" closes with a slash, which keeps the reader in the
  // description.
  const std::vector<std::string> attendu = {
      "[MESH",
      "nom=Result",
      "visible=1",
      "couleur=(255,0,0,255,0.949999988079071,0.949999988079071,0.949999988079071,0.990000009536743)",
      "position=(0,0,0)",
      AnglesToTexteDES({0, 0, 0}),
      "code=Symetrique",
      "distorsion=(1,1,1)",
      "description=(4,1,2,4,2,0,1)/",
      "(0,0,0)/",
      "(1,0,0)/",
      "(1.5,1,-0.25)/",
      "(0,1,0)/",
      "(5,0,1,2,3,0)/",
      "(3,0,1,2)/",
      "(3,2,3,0)/",
      "(8,1,2,3,4,5,6,7,8)/",
      "(8,9,9,9,9,0,0,0,0)/",
      "(8,1,1,1,1,2,2,2,2)/",
      "(8,3,3,3,3,4,4,4,4)/",
      "(4,10,20,30,40)/",
      "(4,50,60,70,80)/",
      "(end)",
      "]"};
  EXPECT_EQ(texte.Lines(), attendu);

  // Starts at the colour line and drops the closing bracket, so the header, name and visibility
  // lines are not fed to the block.
  auto lu = lireTexte(std::vector<std::string>(attendu.begin() + 3, attendu.end() - 1));
  EXPECT_TRUE(lu->Symetrique);
  EXPECT_TRUE(lu->f_pIncludeInFSIModel);
  // The element is made once all lines are in, because its constructor builds the mesh from
  // whatever the block holds at that moment.
  t_Mesh relu(std::move(lu));
  EXPECT_EQ(relu.f_Noeuds.Items(), e.f_Noeuds.Items());
  EXPECT_EQ(lignesMaillageRig(relu.f_Mailles), lignesMaillageRig(e.f_Mailles));
  EXPECT_EQ(facettesNoeudsMaillageRig(relu), facettesNoeudsMaillageRig(e));
  EXPECT_EQ(couleurs(relu.f_ListeCoulAmbiantesNoeuds), couleurs(e.f_ListeCoulAmbiantesNoeuds));
  EXPECT_EQ(couleurs(relu.f_ListeCoulSpeculairesNoeuds), couleurs(e.f_ListeCoulSpeculairesNoeuds));
  EXPECT_EQ(couleurs(relu.f_ListeCoulAmbiantesFacettes), couleurs(e.f_ListeCoulAmbiantesFacettes));
  EXPECT_TRUE(couleurs(relu.f_ListeCoulSpeculairesFacettes).empty());
  // The counters follow the rows that actually arrived, here as many as the header announced.
  EXPECT_EQ(relu.pMesh().f_NbNoeudsLus, 4);
  EXPECT_EQ(relu.pMesh().f_NbCouleursFacettesLues, 2);
}

TEST(RigMeshTexte, AHugeHeaderAllocatesNothingAndRowsGrowAsTheyArrive) {
  auto b = lireTexte({"description=(2000000000,1,0,0,0,1,0)/"});
  EXPECT_TRUE(b->f_initok);
  EXPECT_EQ(b->f_NbNoeuds, 2000000000);
  EXPECT_TRUE(b->f_pCreateAttachmentsOnNodes);
  // The announced number is kept as it is, but no memory is reserved on the strength of it;
  // storage grows with each row received.
  EXPECT_EQ(b->f_pNoeuds.capacity(), 0u);
  EXPECT_EQ(b->f_pMailles.Count(), 0);
  std::string ligne = "(1,2,3)/";
  // A continuation line can go straight to the block. The counters tell it what the line is: nodes
  // are still expected, so these values make the first node.
  b->DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b->f_pNoeuds, (std::vector<t_vect3>{{1, 2, 3}}));
  EXPECT_EQ(b->f_NbNoeudsLus, 1);
}

TEST(RigMeshTexte, BadValuesReadAsZeroAndShortRowsArePadded) {
  auto b = lireTexte({"description=(2,2,1,0,0,x,y)/", "(1,oops,3)/", "(a,b,c)/", "(5,1,2)/", "(2,7,q)/",
                      "(3,0,1,x)/", "(9,9,9)/", "(end)"});
  // The header announces two nodes, two lines and one facet; its unreadable flags x and y count as
  // 0, hence false.
  EXPECT_FALSE(b->f_pCreateAttachmentsOnNodes);
  EXPECT_EQ(b->f_pNoeuds, (std::vector<t_vect3>{{1, 0, 3}, {0, 0, 0}}));
  // The announced length rules: (5,1,2) has two values out of five and is filled with zeros to {1,
  // 2, 0, 0, 0}, while the unreadable q in (2,7,q) becomes 0.
  EXPECT_EQ(b->f_pMailles.f_Matrice, (std::vector<std::vector<int32_t>>{{1, 2, 0, 0, 0}, {7, 0}}));
  EXPECT_EQ(b->f_pFacettes.f_Matrice, (std::vector<std::vector<int32_t>>{{0, 1, 0}}));
  EXPECT_EQ(b->f_NbFacetteLues, 1) << "lines past the announced items change nothing";

  // A row announcing two billion values gets no more zeros than its line could hold.
  auto c = lireTexte({"description=(0,1,0,0,0,0,0)/", "(2000000000,4)/"});
  // Stops the test if no row was stored, since the next two checks read row 0.
  ASSERT_EQ(c->f_pMailles.Count(), 1);
  EXPECT_LE(c->f_pMailles.GET_count(0), 20);
  EXPECT_EQ(c->f_pMailles.GET_valeur(0, 0), 4);
}
