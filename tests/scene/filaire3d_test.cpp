/*
 * Exercises a wire mesh element and its list of four-byte colours: building on demand,
 * invalidation, copying, the stream record, vertex counts and merging into another mesh. Getters
 * such as Noeuds() build the mesh when its built flag is down, while the f_ fields show the state
 * without causing a build, so which of the two a check uses matters. A small subclass builds one
 * triangle and counts its builds, which lets a test tell a rebuild from a cached mesh. Expected
 * values rest on call order, since builds, merges and point lists add to what earlier calls left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "scene/filaire3d.h"
#include "support/scripted_dialogs.h"
#include "test_elements.h"

namespace {

const t_chaine8 kVersionFilaire3d("01012025");

// A mesh that builds one triangle with a mesh line and an interior point, and counts
// how often it is asked to.
class t_TriangleCompte : public t_3dFilaire {
public:
  int f_nbConstructions = 0;
  t_TriangleCompte() { InitDefaults(); }
  void ConstruireMaillage() override {
    // Empties the lists first, so a second build gives 3 nodes again and not 6. It also lowers the
    // built flag, which is why a getter has to raise the flag after the build and not before it.
    invalider3D();
    ++f_nbConstructions;
    Allouer_Noeud({0, 0, 0});
    Allouer_Noeud({1, 0, 0});
    Allouer_Noeud({0, 1, 0});
    Allouer_maille({0, 1, 2});
    // Adds the row {0, 0, 0, 1, 0, 2}, a normal index then a node index for each corner, and one
    // normal, (0, 0, -1), shared by the three corners.
    faireFacette(0, 1, 2, {}, false, false);
    Allouer_PointInt({0.5f, 0.5f, 0});
  }
};

std::vector<int32_t> rangeeFilaire3d(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

void expectVectNearFilaire3d(const t_vect3& a, const t_vect3& b, float tol = 1e-5f) {
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << "component " << i;
}

// ---- Colour list

TEST(ListeCoul4Byte, StreamIsACountThenFourBytesPerColourAndReadingEmptiesFirst) {
  t_liste_coul4Byte liste;
  liste.ajouter({1, 2, 3, 4});
  liste.ajouter({250, 251, 252, 253});
  TMemoryStream s;
  // The real type has no effect on this list: it is written with rtDouble and read back with
  // rtSingle. The 16 bytes are an 8-byte count, low byte first, then 2 x 4 colour bytes.
  liste.WriteToStream(s, rtDouble, kVersionFilaire3d);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 250, 251, 252, 253}));

  t_liste_coul4Byte lue;
  // Must be gone after the read; a reader that appended would end with 3 colours instead of 2.
  lue.ajouter({9, 9, 9, 9});
  s.SetPosition(0);
  lue.ReadFromStream(s, rtSingle, kVersionFilaire3d);
  ASSERT_EQ(lue.Count(), 2);
  EXPECT_EQ(lue.get_element(1), (t_coul4Byte{250, 251, 252, 253}));
}

TEST(ListeCoul4Byte, SetElementPastTheEndAppendsOneColour) {
  t_liste_coul4Byte liste;
  liste.ajouter({1, 1, 1, 1});
  // Index 5 in a list of one colour lands at index 1: the gap is not filled with blank entries.
  liste.set_element(5, {2, 2, 2, 2});
  liste.set_element(0, {3, 3, 3, 3});
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_element(0), (t_coul4Byte{3, 3, 3, 3}));
  EXPECT_EQ(liste.get_element(1), (t_coul4Byte{2, 2, 2, 2}));
  auto copie = t_liste_coul4Byte::copie(liste);
  EXPECT_EQ(copie->Items(), liste.Items());
}

TEST(ListeCoul4Byte, CountBeyondTheStreamIsAReadError) {
  // Two colours follow the count, so 3 asks for 12 bytes where 8 remain. The last value would need
  // 2^42 bytes, so it has to be refused against the stream size before it sizes the list.
  for (int64_t count : {int64_t(3), int64_t(-1), int64_t(1) << 40}) {
    TMemoryStream s;
    WriteInt64ToStream(s, count);
    WriteCoul4ByteToStream(s, {1, 2, 3, 4});
    WriteCoul4ByteToStream(s, {1, 2, 3, 4});
    s.SetPosition(0);
    t_liste_coul4Byte liste;
    EXPECT_THROW(liste.ReadFromStream(s, rtSingle, kVersionFilaire3d), EReadError) << count;
  }
}

// ---- Defaults, lazy building, invalidation

TEST(Filaire3D, NewMeshIsRedUnbuiltAndCarriesNoColourList) {
  t_3dFilaire m;
  EXPECT_EQ(m.GetGenreElt(), ELT3DFILAIRE);
  EXPECT_EQ(m.f_genre, "Elt3DFilaire");
  EXPECT_EQ(m.f_couleur, CoulRGB(255, 0, 0));
  EXPECT_EQ(m.f_couleurAlpha, 255);
  EXPECT_EQ(m.f_couleurSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
  EXPECT_FALSE(m.f_maillage_Ok);
  EXPECT_EQ(m.PointSize(), -1);
  EXPECT_EQ(m.LineWidth(), -1);
  EXPECT_EQ(m.ZOffset(), 0);
  EXPECT_TRUE(m.f_ViderContenuSiInvalidation);
  EXPECT_TRUE(m.DessinerFacettesCompletement());
  // Read through the field, because Noeuds() would start a build and raise the flag.
  EXPECT_EQ(m.f_Noeuds.Count(), 0);
  // Null means the list was not asked for, which differs from an empty list; copies keep that
  // difference.
  EXPECT_EQ(m.f_ListeCoulAmbiantesFacettes, nullptr);
  EXPECT_EQ(m.f_ListeCoulAmbiantesNoeuds, nullptr);
  EXPECT_EQ(m.f_ListeCoulEmissionsPointsInt, nullptr);

  const t_projectionTexture& p = m.projectionTexture();
  EXPECT_EQ(p.idTexture, -1);
  EXPECT_EQ(p.ratioTexture, 1);
  EXPECT_EQ(p.sizeBitmap, Vect2(1, 1));
  EXPECT_EQ(p.projection3DRefV, Vect3(0, 0, 0));
  EXPECT_EQ(p.textureScale, 1);
  EXPECT_EQ(p.ProjectiveDef_SrcSize, Vect2(1, 1));
  EXPECT_EQ(p.ProjectiveDef_DstPt1, Vect2(1, 0));
  EXPECT_EQ(p.ProjectiveDef_DstPt2, Vect2(0, 1));
  EXPECT_EQ(p.ProjectiveDef_DstPt3, Vect2(1, 1));

  // The getter creates its list, empty, and keeps it.
  t_liste_coul4Byte& l = m.ListeCoulDiffusesNoeuds();
  EXPECT_EQ(&l, m.f_ListeCoulDiffusesNoeuds.get());
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(&m.ListeCoulDiffusesNoeuds(), &l);
}

TEST(Filaire3D, GettersBuildOnceAndCountersNeverBuild) {
  t_TriangleCompte m;
  int32_t nb = 0;
  // The counters add to nb and look at the lists as they stand, so an unbuilt mesh contributes 0.
  m.NbNoeuds(nb);
  m.NbFacettes(nb);
  m.NbFacettesFilaires(nb);
  m.NbMailles(nb);
  EXPECT_EQ(nb, 0);
  EXPECT_EQ(m.f_nbConstructions, 0);

  // This getter finds the flag down and builds; the three after it find it raised, so the build
  // count stays at 1.
  EXPECT_EQ(m.Noeuds().Count(), 3);
  EXPECT_TRUE(m.f_maillage_Ok);
  EXPECT_EQ(m.Mailles().Count(), 1);
  EXPECT_EQ(m.facettes().Count(), 1);
  EXPECT_EQ(m.PointsInt().Count(), 1);
  EXPECT_EQ(m.f_nbConstructions, 1);

  // Invalidation builds nothing by itself. The next getter does, which takes the count to 2.
  m.invalider3D();
  EXPECT_EQ(m.Noeuds().Count(), 3);
  EXPECT_EQ(m.f_nbConstructions, 2);
}

TEST(Filaire3D, RecalculerBuildsWithoutSettingTheBuiltFlag) {
  t_TriangleCompte m;
  m.Recalculer3D();
  EXPECT_EQ(m.f_nbConstructions, 1);
  EXPECT_FALSE(m.f_maillage_Ok);
  // The direct rebuild left the flag down, so this builds a second time although the nodes are
  // already there.
  m.Recalculer3DSiNecessaire();
  EXPECT_EQ(m.f_nbConstructions, 2);
  m.Noeuds();  // builds and sets the flag
  EXPECT_EQ(m.f_nbConstructions, 3);
  m.Recalculer3DSiNecessaire();
  EXPECT_EQ(m.f_nbConstructions, 3);
  // Ignores the raised flag and builds anyway, from 3 to 4.
  m.Recalculer3D();
  EXPECT_EQ(m.f_nbConstructions, 4);
  // Four builds still leave 3 nodes, since each one empties the lists before filling them.
  EXPECT_EQ(m.f_Noeuds.Count(), 3);
}

TEST(Filaire3D, InvalidationEmptiesTheListsOnlyWhenAsked) {
  for (bool vider : {true, false}) {
    t_TriangleCompte m;
    m.Noeuds();
    // A fourth node, after three that carry no colour. The node list then holds 4 entries but the
    // ambient and specular lists 1 each, hence the separate expected value for nodes below.
    m.Allouer_NoeudWithColor({2, 2, 2}, CoulRGB(1, 2, 3), {4, 5, 6, 7}, true, true);
    m.f_Mailles_a_dessiner.ajouter(true);
    m.f_ViderContenuSiInvalidation = vider;
    m.invalider3D();
    EXPECT_FALSE(m.f_maillage_Ok);
    const int32_t attendu = vider ? 0 : 1;
    EXPECT_EQ(m.f_Noeuds.Count(), vider ? 0 : 4);
    EXPECT_EQ(m.f_Normales.Count(), attendu);
    EXPECT_EQ(m.f_Mailles.Count(), attendu);
    EXPECT_EQ(m.f_facettes.Count(), attendu);
    EXPECT_EQ(m.f_PointsInt.Count(), attendu);
    EXPECT_EQ(m.f_Mailles_a_dessiner.Count(), attendu);
    // Colour lists stay allocated.
    ASSERT_NE(m.f_ListeCoulAmbiantesNoeuds, nullptr);
    EXPECT_EQ(m.f_ListeCoulAmbiantesNoeuds->Count(), attendu);
    EXPECT_EQ(m.f_ListeCoulSpeculairesNoeuds->Count(), attendu);
    // Not requested in this test: invalidation must not create a missing list.
    EXPECT_EQ(m.f_ListeCoulAmbiantesFacettes, nullptr);
  }
}

// ---- Copies

TEST(Filaire3D, CopyCarriesGeometryColoursAbsentListsAndTheBuiltFlag) {
  t_TriangleCompte source;
  source.Noeuds();
  source.SetIdentificateur("MESH");
  source.ListeCoulAmbiantesFacettes().ajouter({1, 2, 3, 4});
  source.f_Mailles_a_dessiner.ajouter(false);
  // The values from here on differ from the defaults of a new mesh, so a field forgotten by copie
  // shows up as a failure.
  source.f_angleH = 0.5f;
  source.SetPointSize(3);
  source.SetLineWidth(2);
  source.SetZOffset(0.25f);
  source.f_ViderContenuSiInvalidation = false;
  source.f_DessinerFacettesCompletement = false;
  source.f_couleur = CoulRGB(1, 2, 3);
  source.f_projectionTexture.idTexture = 7;

  t_3dFilaire cible;
  // The source has no such list, so the target must lose its own and end with a null pointer, not
  // merely an emptied list. The node added next must go too.
  cible.ListeCoulAmbiantesNoeuds().ajouter({9, 9, 9, 9});
  cible.Allouer_Noeud({5, 5, 5});
  cible.copie(source);
  EXPECT_EQ(cible.f_identificateur, "MESH");
  EXPECT_EQ(cible.f_Noeuds.Items(), source.f_Noeuds.Items());
  EXPECT_EQ(cible.f_Normales.Items(), source.f_Normales.Items());
  EXPECT_EQ(rangeeFilaire3d(cible.f_facettes, 0), rangeeFilaire3d(source.f_facettes, 0));
  EXPECT_EQ(rangeeFilaire3d(cible.f_Mailles, 0), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(cible.f_PointsInt.Count(), 1);
  EXPECT_EQ(cible.f_Mailles_a_dessiner.Items(), std::vector<bool>{false});
  // The flag travels with the geometry; left down, the first getter on the copy would start a
  // build over the copied lists.
  EXPECT_TRUE(cible.f_maillage_Ok);
  EXPECT_EQ(cible.f_angleH, 0.5f);
  EXPECT_EQ(cible.PointSize(), 3);
  EXPECT_EQ(cible.LineWidth(), 2);
  EXPECT_EQ(cible.ZOffset(), 0.25f);
  EXPECT_FALSE(cible.f_ViderContenuSiInvalidation);
  EXPECT_FALSE(cible.f_DessinerFacettesCompletement);
  EXPECT_EQ(cible.f_couleur, CoulRGB(1, 2, 3));
  EXPECT_EQ(cible.f_projectionTexture.idTexture, 7);
  ASSERT_NE(cible.f_ListeCoulAmbiantesFacettes, nullptr);
  // The copy owns a separate list with equal contents, so later changes to one mesh do not reach
  // the other.
  EXPECT_NE(cible.f_ListeCoulAmbiantesFacettes.get(), source.f_ListeCoulAmbiantesFacettes.get());
  EXPECT_EQ(cible.f_ListeCoulAmbiantesFacettes->Items(), source.f_ListeCoulAmbiantesFacettes->Items());
  EXPECT_EQ(cible.f_ListeCoulAmbiantesNoeuds, nullptr);

  // An unbuilt source gives an unbuilt copy.
  t_TriangleCompte neuf;
  std::unique_ptr<t_element3D> copie = neuf.get_copy();
  auto* filaire = dynamic_cast<t_3dFilaire*>(copie.get());
  ASSERT_NE(filaire, nullptr);
  EXPECT_EQ(filaire->ClassName(), "t_3dFilaire");
  EXPECT_FALSE(filaire->f_maillage_Ok);
}

TEST(Filaire3D, CopyOfAnElementThatIsNoMeshTakesTheElementFieldsOnly) {
  testscene::t_EltNu autre;
  autre.SetIdentificateur("OTHER");
  t_3dFilaire m;
  // Must not survive the copy: a source without a mesh leaves the node list empty, not filled with
  // the old geometry.
  m.Allouer_Noeud({1, 1, 1});
  m.copie(autre);
  EXPECT_EQ(m.f_identificateur, "OTHER");
  EXPECT_EQ(m.f_Noeuds.Count(), 0);
  EXPECT_EQ(m.f_glPointSize, -1);
}

// ---- Element record

TEST(Filaire3D, RecordHoldsNoGeometryAndReadsBackThroughTheFactory) {
  testsupport::ScriptedDialogs dialogs;
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  t_TriangleCompte m;
  m.SetIdentificateur("WIRE");
  // Built on purpose, so that nodes exist when the record is written. The expected bytes still
  // hold just the genre, the name and one boolean.
  m.Noeuds();
  TMemoryStream s;
  m.WriteElt3dToStream(&s, kVersionFilaire3d, rtDouble, {}, nullptr, false);
  TMemoryStream attendu;
  WriteByteToStream(attendu, ELT3DFILAIRE);
  WriteStringToStream(attendu, "WIRE");
  WriteBooleanToStream(attendu, true);
  EXPECT_EQ(s.Bytes(), attendu.Bytes());

  s.SetPosition(0);
  // The genre is looked at without moving the stream, so the factory still reads the record from
  // its first byte. The position check below shows that it consumes the record to the end.
  std::unique_ptr<t_element3D> lu =
      factory.CreateNewElement(LireGenreSansAvancer(s), &s, kVersionFilaire3d, rtDouble);
  ASSERT_NE(lu, nullptr);
  EXPECT_EQ(lu->ClassName(), "t_3dFilaire");
  EXPECT_EQ(lu->f_identificateur, "WIRE");
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_TRUE(dialogs.texts().empty());
}

// ---- Colours of nodes and interior points

TEST(Filaire3D, NodeColoursFollowTheAmbientListAndKeepDiffuseInStepOnly) {
  t_3dFilaire m;
  const t_coul4Byte coulSpec{10, 20, 30, 40};
  // Ambient always; diffuse and emission only when asked and the lists are in step.
  EXPECT_EQ(m.Allouer_NoeudWithColor({0, 0, 0}, CoulRGB(1, 2, 3), coulSpec, true, false), 0);
  // Adds an ambient colour but no diffuse one, which leaves the lists 2 and 1 long.
  EXPECT_EQ(m.Allouer_NoeudWithColor({1, 0, 0}, CoulRGB(4, 5, 6), coulSpec, false, true), 1);
  // Asks for a diffuse colour again, but the lists are out of step. Appending would put the colour
  // of node 2 at index 1, where it would be taken for that of node 1.
  EXPECT_EQ(m.Allouer_NoeudWithColor({2, 0, 0}, CoulRGB(7, 8, 9), coulSpec, true, false), 2);
  EXPECT_EQ(m.f_Noeuds.Count(), 3);
  EXPECT_EQ(m.ListeCoulAmbiantesNoeuds().Items(),
            (std::vector<t_coul4Byte>{{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}}));
  EXPECT_EQ(m.ListeCoulDiffusesNoeuds().Items(), (std::vector<t_coul4Byte>{{1, 2, 3, 255}}));
  EXPECT_EQ(m.ListeCoulEmissionsNoeuds().Items(), (std::vector<t_coul4Byte>{{0, 0, 0, 0}}));
  EXPECT_EQ(m.ListeCoulSpeculairesNoeuds().Items(), (std::vector<t_coul4Byte>{coulSpec}));

  // Interior points follow the same rule on their own lists; out of step, the
  // diffuse list is not even created.
  t_3dFilaire p;
  // Adds a point without a colour, so 3 points end up with 2 ambient colours.
  p.Allouer_PointInt({0, 0, 0});
  p.Allouer_PointIntWithColor({1, 0, 0}, CoulRGB(1, 1, 1), coulSpec, false, false);
  p.Allouer_PointIntWithColor({2, 0, 0}, CoulRGB(2, 2, 2), coulSpec, true, false);
  EXPECT_EQ(p.f_PointsInt.Count(), 3);
  EXPECT_EQ(p.ListeCoulAmbiantesPointsInt().Count(), 2);
  // Checked on the field, since the getter would create the list and hide the result.
  EXPECT_EQ(p.f_ListeCoulDiffusesPointsInt, nullptr);
  EXPECT_EQ(p.f_ListeCoulEmissionsPointsInt, nullptr);
  EXPECT_EQ(p.f_ListeCoulSpeculairesPointsInt, nullptr);
  EXPECT_EQ(p.f_ListeCoulAmbiantesNoeuds, nullptr);
}

// ---- Counters

TEST(Filaire3D, CountersCountVerticesOfDrawableMeshesOnly) {
  t_3dFilaire m;
  for (int i = 0; i < 4; ++i) m.Allouer_Noeud({float(i), 0, 0});
  m.Allouer_facette({0, 0, 0, 1, 0, 2});
  m.Allouer_facette({0, 0, 0, 1, 0, 2, 0, 3});
  m.Allouer_maille({0, 1, 2, 3});
  m.Allouer_maille({1, 2});
  // Segments are nodes minus one, so an empty line needs its own case: (0 - 1) x 2 would take 2
  // off the total.
  m.Allouer_maille({});  // no segment

  struct Cas {
    void (t_element3D::*compteur)(int32_t&);
    int32_t attendu;
  };
  // A facet row holds two indices per corner, so rows of 6 and 8 give 3 and 4 vertices. Outlines
  // take two vertices per side, 6 and 8. Lines take two per segment: 4 nodes make 3 segments and 6
  // vertices, 2 nodes make 2.
  for (const Cas& c : {Cas{&t_element3D::NbNoeuds, 4}, Cas{&t_element3D::NbFacettes, 3 + 4},
                       Cas{&t_element3D::NbFacettesFilaires, 6 + 8},
                       Cas{&t_element3D::NbMailles, 6 + 2}}) {
    // Starts at 10 so that a counter which overwrites the total instead of adding to it fails.
    int32_t nb = 10;
    m.f_aDessiner = true;
    (m.*c.compteur)(nb);
    EXPECT_EQ(nb, 10 + c.attendu);
    m.f_aDessiner = false;
    (m.*c.compteur)(nb);
    EXPECT_EQ(nb, 10 + c.attendu);
  }
}

// ---- Points and merging in a frame

TEST(Filaire3D, FillListePointsPlacesTheNodesInTheFrame) {
  t_TriangleCompte m;
  MatriceTranslation44({0, 0, 1}, m.f_position);
  t_mat44 repere;
  MatriceTranslation44({10, 0, 0}, repere);

  t_liste_vect3 points;
  // Builds the mesh first if needed, unlike the counters.
  m.FillListePoints(points, repere, true);
  EXPECT_EQ(m.f_nbConstructions, 1);
  ASSERT_EQ(points.Count(), 3);
  // Node (1, 0, 0) is moved by the element's position to (1, 0, 1), then by the frame to (11, 0,
  // 1).
  expectVectNearFilaire3d(points.get_element(1), {11, 0, 1});

  m.f_positionnementGlobal = true;
  // Appends to the same list, so the second node of this batch is at index 4. Global placement
  // skips both matrices and gives (1, 0, 0) unchanged.
  m.FillListePoints(points, repere, true);
  ASSERT_EQ(points.Count(), 6);
  expectVectNearFilaire3d(points.get_element(4), {1, 0, 0});

  m.f_aDessiner = false;
  m.FillListePoints(points, repere, true);
  EXPECT_EQ(points.Count(), 6);
  // With false as last argument the hidden element is taken as well, from 6 points to 9.
  m.FillListePoints(points, repere, false);
  EXPECT_EQ(points.Count(), 9);
}

TEST(Filaire3D, MergeOffsetsIndicesAndTurnsNormalsWithoutTranslation) {
  t_3dFilaire dest;
  // Two nodes and one normal make the two index offsets differ, 2 and 1, so mixing them up would
  // show in the merged facet row.
  dest.Allouer_Noeud({0, 0, 0});
  dest.Allouer_Noeud({0, 0, 0});
  dest.Allouer_Normale({0, 0, 1});

  t_TriangleCompte m;
  m.Noeuds();
  m.Allouer_maille({2, 1});
  m.Allouer_maille({0, 2});
  // The flags match lines by index: {0, 1, 2} is kept and {2, 1} dropped.
  m.f_Mailles_a_dessiner.ajouter(true);
  m.f_Mailles_a_dessiner.ajouter(false);  // the third line lies past the flags: drawn
  // The colours and interior points added here are there to be left behind: the merge takes nodes,
  // normals, lines and facets.
  m.ListeCoulAmbiantesNoeuds().ajouter({1, 1, 1, 1});
  m.Allouer_PointInt({1, 1, 1});
  m.Allouer_Normale({1, 0, 0});
  // A quarter turn about Z, then moved by (0, 0, 5) in the parent frame.
  MatriceTransformation44({0, 0, float(std::numbers::pi / 2)}, {0, 0, 0}, 1, m.f_position);
  t_mat44 repere;
  MatriceTranslation44({0, 0, 5}, repere);

  m.FusionnerDans3DFilaire(repere, &dest, true);
  ASSERT_EQ(dest.f_Noeuds.Count(), 5);
  // Source node 1 lands at 2 + 1 = 3. The quarter turn takes (1, 0, 0) to (0, 1, 0), and the frame
  // then lifts it to (0, 1, 5).
  expectVectNearFilaire3d(dest.f_Noeuds.get_element(3), {0, 1, 5});
  ASSERT_EQ(dest.f_Normales.Count(), 3);
  expectVectNearFilaire3d(dest.f_Normales.get_element(1), {0, 0, -1});
  // Only the turn applies to a normal; with the translation it would read (0, 1, 5). The facet
  // normal above lies along Z, so the turn leaves it alone.
  expectVectNearFilaire3d(dest.f_Normales.get_element(2), {0, 1, 0});
  ASSERT_EQ(dest.f_Mailles.Count(), 2);
  EXPECT_EQ(rangeeFilaire3d(dest.f_Mailles, 0), (std::vector<int32_t>{2, 3, 4}));
  EXPECT_EQ(rangeeFilaire3d(dest.f_Mailles, 1), (std::vector<int32_t>{2, 4}));
  ASSERT_EQ(dest.f_facettes.Count(), 1);
  // From {0, 0, 0, 1, 0, 2}: normal indices move up by 1 and node indices by 2.
  EXPECT_EQ(rangeeFilaire3d(dest.f_facettes, 0), (std::vector<int32_t>{1, 2, 1, 3, 1, 4}));
  EXPECT_EQ(dest.f_ListeCoulAmbiantesNoeuds, nullptr);
  EXPECT_EQ(dest.f_PointsInt.Count(), 0);
  // The flags choose which lines are merged and are not copied, so the lines in the target carry
  // none.
  EXPECT_EQ(dest.f_Mailles_a_dessiner.Count(), 0);

  // Globally placed: neither the frame nor the position applies.
  t_3dFilaire global;
  m.f_positionnementGlobal = true;
  m.FusionnerDans3DFilaire(repere, &global, true);
  expectVectNearFilaire3d(global.f_Noeuds.get_element(1), {1, 0, 0});
  expectVectNearFilaire3d(global.f_Normales.get_element(0), {0, 0, -1});

  t_3dFilaire rien;
  m.f_aDessiner = false;
  m.FusionnerDans3DFilaire(repere, &rien, true);
  EXPECT_EQ(rien.f_Noeuds.Count(), 0);
}

TEST(Filaire3D, ScaleLeavesThePlainMeshGeometryAlone) {
  t_TriangleCompte m;
  m.Noeuds();
  // The factor 2 has no effect on the stored nodes of this class: (1, 0, 0) does not become (2, 0,
  // 0).
  m.ScaleElem(2, nullptr);
  expectVectNearFilaire3d(m.f_Noeuds.get_element(1), {1, 0, 0});
}

}  // namespace
