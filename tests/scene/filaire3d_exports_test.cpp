/*
 * Builds small meshes node by node, runs them through the exporters (DAT, ASCII DXF, IGES, DXF
 * 2005 entities, polygon lists, PLY) and compares the result with text or points worked out by
 * hand. Stream exports are split into lines and matched against blocks joined from the helpers, so
 * order and padding count too. The stream writers take a parent flag: a parent call writes a whole
 * file, a child call adds its part for the caller. Inputs deliberately name missing nodes, hold
 * empty lines or switch elements off, to pin down what is skipped and what is still counted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_rotations.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// A mesh of the given nodes, mesh lines and facets (node triples or quads, each node
// paired with normal 0), built as it stands.
std::unique_ptr<t_3dFilaire> maillage(const std::vector<t_vect3>& p_noeuds,
                                      const std::vector<std::vector<int32_t>>& p_lignes,
                                      const std::vector<std::vector<int32_t>>& p_facettes = {}) {
  // Indices are stored without a check, which lets tests name nodes that do not exist.
  auto m = std::make_unique<t_3dFilaire>();
  for (const t_vect3& n : p_noeuds) m->Allouer_Noeud(n);
  m->Allouer_Normale({0, 0, 1});
  for (const auto& l : p_lignes) m->Allouer_maille(l);
  for (const auto& f : p_facettes) {
    std::vector<int32_t> paires;
    for (int32_t n : f) paires.insert(paires.end(), {0, n});
    // The facet list wants normal and node in turn, so nodes {0, 1, 2} are stored as {0, 0, 0, 1,
    // 0, 2}.
    m->Allouer_facette(paires);
  }
  m->f_maillage_Ok = true;
  return m;
}

t_mat44 translation(float x, float y, float z) {
  t_mat44 m;
  MatriceTranslation44({x, y, z}, m);
  return m;
}

// Splits on CR LF and insists on it after the last line too: "a", CR LF, "b" gives the one line
// "a" and a test failure. Empty lines are kept, since they would shift the pairs of tag and value.
Lines lignesDe(const TMemoryStream& p_stream) {
  const std::string texte(p_stream.Bytes().begin(), p_stream.Bytes().end());
  Lines lignes;
  size_t debut = 0;
  while (debut < texte.size()) {
    const size_t fin = texte.find("\r\n", debut);
    if (fin == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF";
      // Going on would not end the loop cleanly: npos + 2 wraps around to 1 and the text would be
      // read again from there.
      break;
    }
    lignes.push_back(texte.substr(debut, fin - debut));
    debut = fin + 2;
  }
  return lignes;
}

Lines concat(std::initializer_list<Lines> p_parties) {
  Lines tout;
  for (const Lines& p : p_parties) tout.insert(tout.end(), p.begin(), p.end());
  return tout;
}

// Coordinates are passed as text so that padding is compared as well: six decimals, right-aligned
// in ten characters.
Lines objetLigne(const char* x1, const char* y1, const char* z1, const char* x2, const char* y2,
                 const char* z2) {
  return {"Object", "LINE", "Layer", "0", "X1", x1, "Y1", y1, "Z1", z1,
          "X2",     x2,     "Y2",    y2,  "Z2", z2};
}

// One DXF vertex as twelve lines, a group code followed by its value six times over. Tests that
// count lines rely on the twelve.
Lines vertex(const char* x, const char* y, const char* z) {
  return {"  0", "VERTEX", "  8", "0", " 10", x, " 20", y, " 30", z, " 70", "32"};
}

// Fixed text before the entities in a parent call. The limits are constants and do not follow the
// mesh's real size.
const Lines kEnteteDxf = {
    "  0", "SECTION", "  2", "HEADER",
    "  9", "$EXTMIN", " 10", "-100.000000", " 20", "-100.000000", " 30", "0",
    "  9", "$EXTMAX", " 10", "100.000000", " 20", "100.000000", " 30", "0",
    "  9", "$LIMMIN", " 10", "-100.000000", " 20", "-100.000000", " 30", "0",
    "  9", "$LIMMAX", " 10", "100.000000", " 20", "100.000000", " 30", "0",
    "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
// Start of a polyline, sixteen lines. Its vertices follow, then the two SEQEND lines.
const Lines kDebutPolyligne = {"  0", "POLYLINE", "  8", "0", " 66", "     1", " 10", "0.0",
                               " 20", "0.0", " 30", "0.0", " 70", "     8"};
const Lines kFinDxf = {"  0", "ENDSEC", "  0", "EOF"};

// ---- DAT

TEST(MeshDat, SegmentsOfEachMeshLineAreLineObjectsPlacedByThePosition) {
  // The position adds 1 in x, so 0.5 becomes 1.5 and -101 becomes -100. The middle node is written
  // twice, as the end of one segment and the start of the next, and the eleven characters of
  // -100.000000 overrun the field without being cut.
  auto m = maillage({{0.5f, 0, 0}, {0.5f, 2, 0}, {-101, 2, 0.25f}}, {{0, 1, 2}});
  m->f_position = translation(1, 0, 0);
  TMemoryStream s;
  m->EcrireDAT3D(s, true);
  EXPECT_EQ(lignesDe(s),
            concat({{"NewElem", "NewGroup"},
                    objetLigne("  1.500000", "  0.000000", "  0.000000",
                               "  1.500000", "  2.000000", "  0.000000"),
                    objetLigne("  1.500000", "  2.000000", "  0.000000",
                               "-100.000000", "  2.000000", "  0.250000")}));
}

TEST(MeshDat, ShortLinesGiveAGroupAloneAndNodesOutsideTheListAreLeftOut) {
  // One node or none makes no segment, yet the group is still opened. In the third line nodes 7
  // and -1 do not exist, so 0 and 1 become neighbours and are joined.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}}, {{1}, {}, {0, 7, -1, 1}});
  TMemoryStream s;
  m->EcrireDAT3D(s, true);
  EXPECT_EQ(lignesDe(s), concat({{"NewElem", "NewGroup", "NewGroup", "NewGroup"},
                                 objetLigne("  0.000000", "  0.000000", "  0.000000",
                                            "  1.000000", "  0.000000", "  0.000000")}));
}

TEST(MeshDat, ParentStartsAtTheBeginningAndAChildAppends) {
  auto m = maillage({{0, 0, 0}}, {{0}});
  TMemoryStream s;
  s.WriteBuffer("abc", 3);
  // A child call writes at the stream's current position, right behind the text already there, so
  // no line break separates the two.
  m->EcrireDAT3D(s, false);
  EXPECT_EQ(lignesDe(s).front(), "abcNewElem");
  m->EcrireDAT3D(s, true);
  // 7 + 2 characters for the first line and 8 + 2 for the second. The stream held 22 bytes before
  // this call, so a position of 19 shows that writing restarted at 0.
  EXPECT_EQ(s.Position(), 19);  // "NewElem" and "NewGroup" over the old text
}

// The three formats treat a non-exportable element differently: DAT stays empty even for a parent
// call, DXF writes it all the same, and IGES writes a valid frame without curves.
TEST(MeshExports, ElementNotExportableWritesNoDatNorIgesButItsDxf) {
  auto m = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}});
  m->f_exportable = false;
  TMemoryStream dat, dxf, iges;
  m->EcrireDAT3D(dat, true);
  EXPECT_EQ(dat.Size(), 0);
  m->EcrireDXF3D(dxf, false);
  // Sixteen opening lines, twelve for each of the two nodes and two for SEQEND make 42.
  EXPECT_EQ(lignesDe(dxf).size(), kDebutPolyligne.size() + 2 * 12 + 2);
  std::vector<t_liste_vect3> courbes;
  m->EcrireIGS3D(iges, true, courbes, "M");
  // The closing IGES line counts the lines of each section: no directory and no parameter lines,
  // as no curve was collected.
  EXPECT_EQ(lignesDe(iges).back().substr(0, 32), "S      1G     22D      0P      0");
}

// ---- ASCII DXF

TEST(MeshDxf, ParentCallWithoutMeshLinesIsHeaderAndFooter) {
  // The lone node belongs to no mesh line, so it leaves no trace between header and footer.
  auto m = maillage({{0, 0, 0}}, {});
  TMemoryStream s;
  m->EcrireDXF3D(s, true);
  EXPECT_EQ(lignesDe(s), concat({kEnteteDxf, kFinDxf}));
}

TEST(MeshDxf, EachMeshLineIsOnePolylineOfItsNodes) {
  // The decimal separator is shared by the whole program. It is set to a comma to show that the
  // file keeps its points, and put back before the checks so that later tests do not inherit it.
  SetDecimalSeparator(',');
  // Node 5 does not exist and is passed over, so the first line keeps three vertices. The lines
  // {8} and {} have no node left and write no polyline, not even an empty one.
  auto m = maillage({{0, 0, 0}, {1.5f, 0, 0}, {9, 9, 9}, {1.5f, 2, -3}}, {{0, 1, 5, 3}, {8}, {}});
  m->f_position = translation(0, 0, 1);
  TMemoryStream s;
  m->EcrireDXF3D(s, false);
  SetDecimalSeparator('.');
  EXPECT_EQ(lignesDe(s), concat({kDebutPolyligne,
                                 vertex("  0.000000", "  0.000000", "  1.000000"),
                                 vertex("  1.500000", "  0.000000", "  1.000000"),
                                 vertex("  1.500000", "  2.000000", " -2.000000"),
                                 {"  0", "SEQEND"}}));
}

TEST(MeshDxf, DebugFileIsTheWholeDrawingAndReplacesTheFile) {
  testsupport::TempFolder dossier;
  // The old file is far longer than the drawing, so any of it left in place would show up as extra
  // lines at the end.
  const std::string chemin = dossier.write("m.dxf", std::string(5000, 'x'));
  auto m = maillage({{0, 0, 0}}, {{0}});
  m->EcrireDXF3DDebug(chemin);
  EXPECT_EQ(testsupport::FileLines(chemin),
            concat({kEnteteDxf, kDebutPolyligne, vertex("  0.000000", "  0.000000", "  0.000000"),
                    {"  0", "SEQEND"}, kFinDxf}));
}

// ---- IGES

TEST(MeshIges, ParentCallWritesOneCurvePerMeshLine) {
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}, {2, 0}});
  m->f_position = translation(0, 0, 2);
  // The list comes in with two empty curves. The parent call has to drop them, or the directory
  // count below would not be 4.
  std::vector<t_liste_vect3> courbes(2);
  TMemoryStream s;
  s.WriteBuffer("old", 3);
  m->EcrireIGS3D(s, true, courbes, "MESH");
  const Lines lignes = lignesDe(s);
  EXPECT_EQ(lignes.front().substr(0, 7), "Trimora");
  // Each curve takes two directory lines, hence 4. The curve of three points takes 14 parameter
  // lines and the one of two points 11, together 25.
  EXPECT_EQ(lignes.back().substr(0, 32), "S      1G     22D      4P     25");
  // Past 1 Start, 22 Global and 4 Directory lines, and the first curve's entity line,
  // 5 knots, 3 weights and 2 points: its last point, moved by the position.
  EXPECT_EQ(lignes[38].substr(0, 30), "1.0000000,1.0000000,2.0000000,");
  // The parent call uses the list as working space and hands it back empty, so a caller cannot
  // read the curves from it afterwards.
  EXPECT_TRUE(courbes.empty());
}

TEST(MeshIges, ChildCallOnlyAddsCurves) {
  // Unlike the parent call, a child call keeps the curve already in the list, adds its own behind
  // it and leaves the stream alone. Node 9 is missing, so the new curve joins nodes 0 and 1.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 9, 1}});
  std::vector<t_liste_vect3> courbes(1);
  TMemoryStream s;
  m->EcrireIGS3D(s, false, courbes, "MESH");
  EXPECT_EQ(s.Size(), 0);
  ASSERT_EQ(courbes.size(), 2u);
  EXPECT_EQ(courbes[1].Items(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}));
}

TEST(MeshIges, GroupGathersTheMeshLinesOfItsExportableChildren) {
  // The group gets two curves from its first child, none from the non-exportable one and one from
  // the nested group, which shows that collecting goes down through subgroups.
  t_elt3d_complexe g;
  g.ajouter_element(maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 0}}));
  auto cache = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}});
  cache->f_exportable = false;
  g.ajouter_element(std::move(cache));
  auto sous = std::make_unique<t_elt3d_complexe>();
  sous->ajouter_element(maillage({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {{0, 1, 2}}));
  g.ajouter_element(std::move(sous));

  std::vector<t_liste_vect3> courbes;
  TMemoryStream s;
  g.EcrireIGS3D(s, true, courbes, "RIG");
  // Curves of 2, 2 and 3 points: 11 + 11 + 14 parameter lines.
  EXPECT_EQ(lignesDe(s).back().substr(0, 32), "S      1G     22D      6P     36");
}

// ---- DXF 2005 entities

std::vector<t_facette> faces(const t_elementDxf2005& e) { return e.f_listeFacette->Items(); }

TEST(MeshDxf2005, TriangleFacetIsOneFaceAndTwoWhenDoubleFaced) {
  // A face holds four indices, and -1 in the fourth place marks a triangle. The second face of a
  // double-faced facet has the corners in reverse, {2, 1, 0}, and shares the same three points.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {}, {{0, 1, 2}});
  for (bool doubles : {false, true}) {
    // A fresh block for each pass, since entities are added to what it holds and the count is
    // compared with 1.
    t_blocDxf2005 bloc;
    m->CompleterListeElementDXF2005(mat44_identite, &bloc, false, doubles);
    ASSERT_EQ(bloc.Count(), 1);
    const t_elementDxf2005& e = *bloc.get_elementDxf2005(0);
    EXPECT_EQ(e.f_fonction, F_POLYLINE2005);
    EXPECT_EQ(e.NbPoints(), 3);
    std::vector<t_facette> attendu{{0, 1, 2, -1}};
    if (doubles) attendu.push_back({2, 1, 0, -1});
    EXPECT_EQ(faces(e), attendu) << "double faced " << doubles;
  }
}

TEST(MeshDxf2005, VerticesComeInOrderOfFirstUseOncePerNode) {
  // Points are numbered as facets first use them: node 2 becomes 0, node 0 becomes 1, node 1
  // becomes 2 and node 3 becomes 3. So facet {2, 3, 0, 1} is written {0, 3, 1, 2}. Node 9 is
  // missing, which leaves the last facet with two indices, and it is still written.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {}, {{2, 0, 1}, {2, 3, 0, 1}, {0, 1, 9}});
  t_blocDxf2005 bloc;
  m->CompleterListeElementDXF2005(mat44_identite, &bloc, false, false);
  const t_elementDxf2005& e = *bloc.get_elementDxf2005(0);
  EXPECT_EQ(e.f_listePoint->Items(), (std::vector<t_vect3>{{1, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(faces(e), (std::vector<t_facette>{{0, 1, 2, -1}, {0, 3, 1, 2}, {1, 2, -1, -1}}));
}

TEST(MeshDxf2005, CoincidentNodesAreMergedAndFlatFacetsDropped) {
  // Nodes 1 and 3 lie at the same place and become one point. The second facet would then be {1,
  // 1, 2}, with two distinct corners, and is dropped, while the first is untouched.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {}, {{0, 1, 2}, {1, 3, 2}});
  t_blocDxf2005 bloc;
  m->CompleterListeElementDXF2005(mat44_identite, &bloc, false, false);
  const t_elementDxf2005& e = *bloc.get_elementDxf2005(0);
  EXPECT_EQ(e.NbPoints(), 3);
  EXPECT_EQ(faces(e), (std::vector<t_facette>{{0, 1, 2, -1}}));
}

TEST(MeshDxf2005, DrawnMeshLinesArePolylinesInTheWholeFrame) {
  auto m = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 0}, {0, 5, 1}});
  m->f_Mailles_a_dessiner.ajouter(true);
  m->f_Mailles_a_dessiner.ajouter(false);  // the third line lies past the flags: drawn
  m->f_identificateur = "STAY";
  m->f_couleur = CoulRGB(10, 20, 30);
  m->f_position = translation(1, 0, 0);
  const t_mat44 repere = translation(0, 0, 10);

  t_blocDxf2005 bloc;
  m->CompleterListeElementDXF2005(repere, &bloc, true, false);
  ASSERT_EQ(bloc.Count(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    const t_elementDxf2005& e = *bloc.get_elementDxf2005(i);
    EXPECT_EQ(e.f_fonction, F_POLYLINE2005);
    EXPECT_EQ(e.f_identificateur, "STAY");
    EXPECT_EQ(e.f_color, CoulRGB(10, 20, 30));
    EXPECT_EQ(e.f_layer, "0");
    // Node 0 moves by 1 in x from the position and by 10 in z from the frame.
    EXPECT_EQ(e.f_listePoint->Items(), (std::vector<t_vect3>{{1, 0, 10}, {2, 0, 10}}));
    EXPECT_EQ(e.f_listeFacette, nullptr);
  }

  // Global placement ignores both the frame and the element's own position, so the nodes come out
  // as they were entered.
  m->f_positionnementGlobal = true;
  t_blocDxf2005 global;
  m->CompleterListeElementDXF2005(repere, &global, true, false);
  EXPECT_EQ(global.get_elementDxf2005(0)->f_listePoint->Items(),
            (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}));
}

// The third argument limits the export to visible elements. Without that limit the hidden mesh
// gives two entities, one for its facets and one for its mesh line.
TEST(MeshDxf2005, HiddenElementAddsNothingWhenOnlyVisibleOnesAreAsked) {
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1}}, {{0, 1, 2}});
  m->f_aDessiner = false;
  t_blocDxf2005 bloc;
  m->CompleterListeElementDXF2005(mat44_identite, &bloc, true, false);
  EXPECT_EQ(bloc.Count(), 0);
  m->CompleterListeElementDXF2005(mat44_identite, &bloc, false, false);
  EXPECT_EQ(bloc.Count(), 2);
}

// ---- Polygons

TEST(MeshPolygons, EveryMeshLineInGlobalCoordinatesWithTheColour) {
  // Node 3 does not exist, so the second line keeps a single point, and the polygon is added all
  // the same.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 3}});
  m->f_Mailles_a_dessiner.ajouter(false);  // ignored here
  m->f_couleur = CoulRGB(1, 2, 3);
  m->f_position = translation(0, 1, 0);
  t_liste_polygone_3d polys;
  t_liste_Color couleurs;
  m->FillListePoly(polys, &couleurs, translation(5, 0, 0), true);
  ASSERT_EQ(polys.Count(), 2);
  // Position and frame add up here: (0, 1, 0) + (5, 0, 0) + the node.
  EXPECT_EQ(polys.get_element(0)->Items(), (std::vector<t_vect3>{{5, 1, 0}, {6, 1, 0}}));
  EXPECT_EQ(polys.get_element(1)->Items(), (std::vector<t_vect3>{{6, 1, 0}}));
  // Red sits in the lowest byte, so (1, 2, 3) reads as 0x030201. There is one colour per polygon.
  EXPECT_EQ(couleurs.Items(), (std::vector<TColor>{0x030201, 0x030201}));

  // Polygons are added behind the existing ones, 2 + 2 = 4, and the colour list may be null. Once
  // the element is hidden, the last call adds nothing.
  m->FillListePoly(polys, nullptr, mat44_identite, true);
  EXPECT_EQ(polys.Count(), 4);
  m->f_aDessiner = false;
  m->FillListePoly(polys, nullptr, mat44_identite, true);
  EXPECT_EQ(polys.Count(), 4);
}

// A mesh that moves its collected polygons, as a cube does.
class t_MaillageDecale : public t_3dFilaire {
public:
  t_vect3 DecalagePolygonesMailles() const override { return {0, 0, 5}; }
};

// Builds a tree with a plain mesh, a subgroup with two, one inside a reference frame group and one
// that shifts its polygons, then collects it with and without exclusion lists.
TEST(MeshPolygons, CollectorWalksPlainGroupsAndKeepsLocalCoordinates) {
  t_elt3d_complexe racine;
  auto a = maillage({{0, 0, 0}, {1, 0, 0}}, {{0, 1}, {1, 0}, {0}});
  a->f_identificateur = "A";
  a->f_position = translation(3, 0, 0);
  a->f_couleur = CoulRGB(255, 0, 1);
  // Of the three lines, the second is switched off and the third lies past the flags, so two
  // polygons are expected, the last with a single point.
  a->f_Mailles_a_dessiner.ajouter(true);
  a->f_Mailles_a_dessiner.ajouter(false);
  racine.ajouter_element(std::move(a));
  auto sous = std::make_unique<t_elt3d_complexe>();
  auto b = maillage({{0, 0, 0}}, {{0}});
  b->f_identificateur = "B";
  b->f_genre = "CABLE";
  sous->ajouter_element(std::move(b));
  auto c = maillage({{0, 0, 0}}, {{0}});
  c->f_identificateur = "C";
  sous->ajouter_element(std::move(c));
  racine.ajouter_element(std::move(sous));
  auto cadre = std::make_unique<t_repere_cplx>();
  cadre->ajouter_element(maillage({{0, 0, 0}}, {{0}}));
  racine.ajouter_element(std::move(cadre));
  auto d = std::make_unique<t_MaillageDecale>();
  d->f_identificateur = "D";
  d->Allouer_Noeud({1, 1, 1});
  d->Allouer_maille({0});
  racine.ajouter_element(std::move(d));

  t_liste_liste_polygone_3d polys;
  t_liste_liste_Color couleurs;
  t_liste_liste_Boolean drapeaux;
  TStringList noms;
  TStringList genresExclus, identsExclus;
  // The entries are lower case while the mesh has "CABLE" and "C": the comparison ignores case.
  // One list goes by kind and removes B, the other by name and removes C.
  genresExclus.Add("cable");
  identsExclus.Add("c");
  CollecterPolygonesMaillesElements(&racine, polys, &couleurs, &genresExclus, &identsExclus, noms,
                                    &drapeaux);

  // The lists run in parallel: entry i of the names, polygons, colours and flags belongs to the
  // same element.
  EXPECT_EQ(noms.Lines(), (std::vector<std::string>{"A", "D"}));
  ASSERT_EQ(polys.Count(), 2);
  const t_liste_polygone_3d& pa = *polys.get_element(0);
  ASSERT_EQ(pa.Count(), 2);  // the second line is not drawn
  EXPECT_EQ(pa.get_element(0)->Items(), (std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(pa.get_element(1)->Items(), (std::vector<t_vect3>{{0, 0, 0}}));
  // The shift of 5 in z from the override is added to the node (1, 1, 1). The position of mesh A,
  // by contrast, was not applied to its points.
  EXPECT_EQ(polys.get_element(1)->get_element(0)->Items(), (std::vector<t_vect3>{{1, 1, 6}}));
  ASSERT_EQ(couleurs.Count(), 2);
  EXPECT_EQ(couleurs.GET_valeur(0)->Items(), (std::vector<TColor>{0x0100FF, 0x0100FF}));
  ASSERT_EQ(drapeaux.Count(), 2);
  EXPECT_EQ(drapeaux.GET_valeur(0)->Items(), (std::vector<bool>{false, false}));

  t_liste_liste_polygone_3d seuls;
  TStringList tousLesNoms;
  // Null lists mean no exclusion, so B and C come back. The mesh inside the frame group is still
  // absent, so that group is not entered at all.
  CollecterPolygonesMaillesElements(&racine, seuls, nullptr, nullptr, nullptr, tousLesNoms, nullptr);
  EXPECT_EQ(tousLesNoms.Lines(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// ---- PLY

TEST(MeshPly, HeaderNodesAndFacets) {
  testsupport::TempFolder dossier;
  const std::string chemin = dossier.write("m.ply", std::string(5000, 'x'));
  auto m = maillage({{0, 0, 0}, {1.5f, 0, 0}, {0, 1, -0.125f}, {1, 1, 0}}, {}, {{0, 1, 2}, {1, 3, 2}});
  // As for DXF, a comma as separator must not reach the file. The number 1.5 is written with a
  // point and eight decimals.
  SetDecimalSeparator(',');
  m->SaveFacettesToPlyFile(chemin);
  SetDecimalSeparator('.');
  EXPECT_EQ(testsupport::FileLines(chemin),
            (Lines{"ply", "format ascii 1.0", "comment generated by Trimora", "element vertex 4",
                   "property float x", "property float y", "property float z", "element face 2",
                   "property list uchar int vertex_indices", "element edge 0",
                   "property int vertex1", "property int vertex2", "end_header",
                   "0.00000000 0.00000000 0.00000000", "1.50000000 0.00000000 0.00000000",
                   "0.00000000 1.00000000 -0.12500000", "1.00000000 1.00000000 0.00000000",
                   "3 0 1 2", "3 1 3 2"}));
}

TEST(MeshPly, FacetsKeepTheirExistingNodesAndNeedThree) {
  testsupport::TempFolder dossier;
  const std::string chemin = dossier / "m.ply";
  // Missing nodes are removed before corners are counted. {0, 1, 9} keeps two and is left out,
  // while {0, 8, 1, 2} keeps three and is written as a triangle.
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {},
                    {{0, 1, 2, 3}, {0, 1, 9}, {0, 8, 1, 2}});
  m->SaveFacettesToPlyFile(chemin);
  const Lines lignes = testsupport::FileLines(chemin);
  // Thirteen header lines, four nodes and two facets, so the facets start at index 17. The face
  // count in the header must leave out the dropped facet, or a reader would expect one line too
  // many.
  ASSERT_EQ(lignes.size(), 13u + 4 + 2);
  EXPECT_EQ(lignes[7], "element face 2");
  EXPECT_EQ(lignes[17], "4 0 1 2 3");
  EXPECT_EQ(lignes[18], "3 0 1 2");
}

// The folder does not exist, so neither file can be created. The two writers throw different
// exception types, and a caller that uses both has to handle both.
TEST(MeshExports, FileThatCannotBeCreatedReportsTheFileError) {
  testsupport::TempFolder dossier;
  auto m = maillage({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0}}, {{0, 1, 2}});
  const std::string absent = dossier / "missing/m";
  EXPECT_THROW(m->EcrireDXF3DDebug(absent + ".dxf"), EFCreateError);
  EXPECT_THROW(m->SaveFacettesToPlyFile(absent + ".ply"), EInOutError);
}

}  // namespace
