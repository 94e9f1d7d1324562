// The mesh to develop: defaults, deep copy, building, the marking adders of the list of
// meshes and the nearest-node searches.

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "sail/flat/developpement_maillage.h"

namespace developpement_maillage_test {

namespace {

// Exact for coordinates built from one rounding; the tick tests allow single-precision
// noise of the normalisation.
constexpr float kTol = 1e-6f;

// The seam flag defaults to 1 for seam and end rows. Internal lines pass 0.
std::unique_ptr<t_liste_Infopoint> ligneDe(std::initializer_list<int32_t> p_numeros, int8_t p_couture = 1) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (int32_t n : p_numeros) ligne->Ajouter_element_Infopoint(n, 1, 1, 0, 0, p_couture);
  return ligne;
}

void expectVect(const t_vect3& p_obtenu, const t_vect3& p_attendu, float p_tol = kTol) {
  EXPECT_NEAR(p_obtenu[0], p_attendu[0], p_tol);
  EXPECT_NEAR(p_obtenu[1], p_attendu[1], p_tol);
  EXPECT_NEAR(p_obtenu[2], p_attendu[2], p_tol);
}

// A mesh with every list holding something.
void remplir(t_3dAdevelopper& m) {
  // The nodes of the two rows alternate: even numbers lie on y = 0 and odd ones on y = 1. The rows
  // added next must therefore step by two, {0, 2, 4} and {1, 3, 5}.
  for (int32_t i = 0; i < 3; ++i) {
    m.Ajouter_Noeud_coutures(Vect3(float(i), 0, 0));
    m.Ajouter_Noeud_coutures(Vect3(float(i), 1, 0));
  }
  m.Ajouter_Maille_coutures(ligneDe({0, 2, 4}));
  m.Ajouter_Maille_coutures(ligneDe({1, 3, 5}));
  m.ajout_infozones(2);
  // The list becomes one row of the overlap table, so 0.02 is read back later as row 0, column 1.
  auto recou = std::make_unique<t_liste_reels>();
  recou->Ajouter(0.01f);
  recou->Ajouter(0.02f);
  m.ajout_infoRecou(std::move(recou));
  m.Ajouter_Noeud_extremites(Vect3(-1, 0.5f, 0));
  m.Ajouter_Maille_extremites(ligneDe({0}));
  // The finish end has no records but still takes its place, since end rows go in pairs per zone.
  m.Ajouter_Maille_extremites(ligneDe({}));
  m.Ajouter_Noeud_interne(Vect3(1, 0.5f, 0), Vect3(0, 0, 1), 4);
  m.Ajouter_Maille_Interne(ligneDe({0}, 0), -10, "Mark_A", 0, CoulRGB(1, 2, 3), -1, "P1");
  m.f_Noeuds_triangulation.ajouter(Vect3(9, 9, 9));
  // A single index is not a triangle. The content only has to be recognisable after a copy, and no
  // geometry is computed from it.
  auto tri = std::make_unique<t_liste_entiers>();
  tri->ajouter(0);
  m.f_triangle_triangulation.Ajouter_liste(std::move(tri));
  m.f_mailles_seamToSeamPlus.ajouter(ligneDe({0}));
  m.f_info_indiceNoeudDroitFil.ajouter(0);
  m.f_info_indiceNoeudDroitFil.ajouter(4);
  m.f_info_categorieDroitFil.ajouter(-1);
  m.f_info_OffsetAngleDroitFil.Ajouter(0.5f);
  m.f_info_SeamToSeamPlus.Ajouter(std::make_unique<t_info_seamToSeamPlus>());
  m.f_info_SeamToSeamPlus.get_element(0)->PolyAPlat->Ajouter(Vect2(1, 1));
  m.f_info_flipPanel.ajouter(true);
  m.f_info_SymmetricalPanel.ajouter(false);
  t_info_coutures ic;
  ic.RecouCouture1 = 0.015f;
  m.f_info_coutures.ajouter(ic);
  m.f_info_Panneaux.Add("P1");
  m.f_info_Panneaux_IdentZone.Add("Z1");
  m.f_info_PanneauxComp.Add("alias");
  m.f_info_yarnPatches.Add("");
  auto recous = std::make_unique<t_liste_recouvrement>();
  t_recouvrement r;
  r.Valeur = 0.03f;
  recous->ajouter(r);
  // A negative index appends here, while the list of panel changes a few lines below refuses one
  // and is filled through index 0.
  m.f_liste_liste_recouvrement.set_liste(-1, std::move(recous));
  auto modifs = std::make_unique<t_liste_postModifPanneau>();
  t_postModifPanneau pm;
  pm.param1 = 0.05f;
  modifs->ajouter(pm);
  m.f_liste_liste_PostModifPanneau.set_element(0, std::move(modifs));
  m.f_liste_pinces_negatives.ajouter(3);
  // The pair is read back from the copy, so the two values differ to show a swap.
  m.f_liste_type_couture_par_panneaux.ajouter({1, 2});
}

}  // namespace

TEST(MeshToDevelop, StartsEmptyWithTheDefaultOptions) {
  t_3dAdevelopper m;
  // A sum of 0 is enough for several lists at once, as counts are not negative.
  EXPECT_EQ(m.f_Noeuds_coutures.Count() + m.f_noeuds_extremites.Count() + m.noeuds_internes_count(), 0);
  EXPECT_EQ(m.f_Mailles_coutures.Count() + m.f_mailles_extremites.Count() + m.f_mailles_internes.Count(), 0);
  EXPECT_EQ(m.f_info_recouvrement.f_nbLignes, 0);
  EXPECT_TRUE(m.poseRecouvrement());
  EXPECT_TRUE(m.poseRecouvrementZone());
  EXPECT_FALSE(m.MarkToCross());
  EXPECT_TRUE(m.UseDifferentMarks());
  EXPECT_EQ(m.CrossSize(), 0.005f);
  EXPECT_FALSE(m.lissageYarns());
  EXPECT_FALSE(m.lissageYarnsHautePrecision());
  EXPECT_EQ(m.coeffLissage1(), 0.05f);
  EXPECT_EQ(m.coeffLissage2(), 0.025f);
  EXPECT_EQ(m.minimumYarnLength(), -1.0f);
  EXPECT_EQ(m.maxNodeSpacingOnPasses(), -1.0f);
  EXPECT_FALSE(m.AllowFiberPathToStopInTheMiddleOfAPanel());
  EXPECT_FALSE(m.ZoneRefendue());
  // The zone is a plain pointer set from outside, null until then, so it must be tested before
  // use.
  EXPECT_EQ(m.RefZoneRefendue(), nullptr);
  EXPECT_FALSE(m.RemoveBroadseams() || m.RemoveNegativeBroadseams() || m.SmoothBroadseamsStart() ||
               m.SmoothBroadseamsEnd());
  // A callback that was not set tests as false, which lets a caller check it before calling it.
  EXPECT_FALSE(m.ProgressEvent());
  EXPECT_FALSE(m.ForceUtilisationContourAvecMarge() || m.ModeExportCST() ||
               m.ForceInterSectionElemInterneContour());
}

// Line l is described by entry l of f_mailles_internes and of six attribute lists beside it. Code
// that adds or removes a line in one of them without the others shifts the attributes of all later
// lines.
TEST(MeshToDevelop, InternalLinesKeepTheirSixAttributesInStep) {
  t_3dAdevelopper m;
  m.Ajouter_Noeud_interne(Vect3(0, 0, 0), Vect3(0, 0, 1), 7);
  m.Ajouter_Noeud_interne(Vect3(1, 0, 0), Vect3(0, 0, 1), 8);
  // After the row come the extension, the name, the width, the colour, the section and the panel
  // filter, and the checks below find each value in its own list.
  m.Ajouter_Maille_Interne(ligneDe({0, 1}, 0), -10, "Mark_A", 0, CoulRGB(100, 100, 100), -1, "");
  m.Ajouter_Maille_Interne(ligneDe({1}, 0), 0, "Yarn", 0.002f, CoulRGB(1, 2, 3), 5, "P*");
  ASSERT_EQ(m.f_mailles_internes.Count(), 2);
  EXPECT_EQ(m.f_prolonge_mailles_internes.Items(), (std::vector<float>{-10, 0}));
  EXPECT_EQ(m.f_width_mailles_internes.Items(), (std::vector<float>{0, 0.002f}));
  EXPECT_EQ(m.f_Ident_Mailles_internes.Lines(), (std::vector<std::string>{"Mark_A", "Yarn"}));
  EXPECT_EQ(m.f_couleur_mailles_internes.GET_valeur(1), CoulRGB(1, 2, 3));
  EXPECT_EQ(m.f_idSection_mailles_internes.Items(), (std::vector<int32_t>{-1, 5}));
  EXPECT_EQ(m.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Lines(), (std::vector<std::string>{"", "P*"}));
  // Nodes follow the same rule: position, normal and attribute share one index across three lists.
  EXPECT_EQ(m.f_attributs_noeuds_internes.Items(), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(m.f_normales_noeuds_internes.Count(), 2);

  m.Ajouter_Noeud_coutures(Vect3(0, 0, 0));
  m.Ajouter_Maille_coutures(ligneDe({0}));
  // Empties the three node lists and the seven line lists together, which keeps them in step. The
  // seam node and seam row added just before must survive.
  m.ViderElementsInternes();
  EXPECT_EQ(m.noeuds_internes_count(), 0);
  EXPECT_EQ(m.f_normales_noeuds_internes.Count() + m.f_attributs_noeuds_internes.Count(), 0);
  EXPECT_EQ(m.f_mailles_internes.Count() + m.f_prolonge_mailles_internes.Count() +
                m.f_width_mailles_internes.Count() + m.f_Ident_Mailles_internes.Count() +
                m.f_couleur_mailles_internes.Count() + m.f_idSection_mailles_internes.Count() +
                m.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Count(),
            0);
  EXPECT_EQ(m.f_Noeuds_coutures.Count(), 1);
  EXPECT_EQ(m.f_Mailles_coutures.Count(), 1);
}

TEST(MeshToDevelop, CopyIsIndependentButSharesTheZoneAndTheCallback) {
  auto source = std::make_unique<t_3dAdevelopper>();
  remplir(*source);
  int appels = 0;
  // Just an address to compare. No zone exists behind it, so nothing in this test may follow the
  // pointer.
  auto* zone = reinterpret_cast<t_arbre_zones*>(&appels);
  source->SetRefZoneRefendue(zone);
  // The lambda counts in a local variable captured by reference. Calling it through the copy
  // raises the same counter, which shows that the callback is shared.
  source->SetProgressEvent([&appels](t_mizaplat*) { ++appels; });
  source->SetCrossSize(0.01f);
  source->SetZoneRefendue(true);

  auto copie = std::make_unique<t_3dAdevelopper>();
  // copie fills an existing mesh, unlike the functions of the same name on the lists, which return
  // a new object.
  copie->copie(*source);
  EXPECT_EQ(copie->RefZoneRefendue(), zone);
  EXPECT_EQ(copie->CrossSize(), 0.01f);
  EXPECT_TRUE(copie->ZoneRefendue());
  // The null argument is harmless because this lambda ignores its parameter.
  copie->ProgressEvent()(nullptr);
  EXPECT_EQ(appels, 1);
  EXPECT_EQ(copie->f_Noeuds_triangulation.Count(), 1);
  EXPECT_EQ(copie->f_triangle_triangulation.Count(), 1);
  EXPECT_EQ(copie->f_mailles_seamToSeamPlus.Count(), 1);
  // Row 0, column 1 is the second value of the overlap list given to ajout_infoRecou.
  EXPECT_EQ(copie->f_info_recouvrement.GET_valeur(0, 1), 0.02f);
  EXPECT_EQ(copie->f_info_Panneaux.Strings(0), "P1");
  EXPECT_EQ(copie->f_liste_type_couture_par_panneaux.get_valeur(0), (t_couple_entier{1, 2}));

  // Change everything reachable in the copy; the source keeps its values.
  copie->f_Noeuds_coutures.set_element(0, Vect3(7, 7, 7));
  copie->f_Mailles_coutures.GetMaille(0)->set_element(0, t_infoPoint{5, 8, 1, 0, 0, 0});
  copie->f_mailles_extremites.GetMaille(0)->set_element(0, t_infoPoint{9, 1, 1, 0, 0, 0});
  copie->f_mailles_internes.GetMaille(0)->set_element(0, t_infoPoint{9, 1, 1, 0, 0, 0});
  // The overlaps, panel changes and seam polygons lie one level deeper, behind pointers held by
  // the lists. These are the places where a copy that stops too early would write into the source.
  copie->f_liste_liste_recouvrement.get_liste(0)->set_recouvrement(0, t_recouvrement{});
  copie->f_liste_liste_PostModifPanneau.get_element(0)->set_element(0, t_postModifPanneau{});
  copie->f_info_coutures.set_element(0, t_info_coutures{});
  copie->f_info_SeamToSeamPlus.get_element(0)->PolyAPlat->vider();
  copie->f_info_recouvrement.SET_valeur(0, 1, 5);
  copie->f_info_Panneaux.SetStrings(0, "X");
  // Comes after the edit of the internal row, because it removes the rows that edit needs.
  copie->ViderElementsInternes();

  // Each check reads back the value given by remplir for something changed in the copy above.
  EXPECT_EQ(source->f_Noeuds_coutures.get_element(0), Vect3(0, 0, 0));
  EXPECT_EQ(source->f_Mailles_coutures.GET_valeur(0, 0).numero, 0);
  EXPECT_EQ(source->f_mailles_extremites.GET_valeur(0, 0).numero, 0);
  EXPECT_EQ(source->f_mailles_internes.GET_valeur(0, 0).numero, 0);
  EXPECT_EQ(source->f_liste_liste_recouvrement.get_liste(0)->get_recouvrement(0).Valeur, 0.03f);
  EXPECT_EQ(source->f_liste_liste_PostModifPanneau.get_element(0)->get_element(0).param1, 0.05f);
  EXPECT_EQ(source->f_info_coutures.get_element(0).RecouCouture1, 0.015f);
  EXPECT_EQ(source->f_info_SeamToSeamPlus.get_element(0)->PolyAPlat->Count(), 1);
  EXPECT_EQ(source->f_info_recouvrement.GET_valeur(0, 1), 0.02f);
  EXPECT_EQ(source->f_info_Panneaux.Strings(0), "P1");
  EXPECT_EQ(source->noeuds_internes_count(), 1);
  EXPECT_EQ(source->f_Ident_Mailles_internes.Strings(0), "Mark_A");

  // Each frees its own lists (checked for leaks and double frees under AddressSanitizer).
  source.reset();
  // The source is already gone here. Reading the last node of row {1, 3, 5} shows that the copy
  // does not lean on the source's memory.
  EXPECT_EQ(copie->f_Mailles_coutures.GET_valeur(1, 2).numero, 5);
  copie.reset();
}

TEST(MeshToDevelop, CountsSeamAndEndNodes) {
  t_3dAdevelopper a, b;
  remplir(a);
  b.Ajouter_Noeud_extremites(Vect3(0, 0, 0));
  // 6 seam nodes + 1 end node. The internal node that remplir also adds is not counted.
  EXPECT_EQ(a.GetNbNoeudsCouturesEtExtremites(), 7);
  t_liste_3dAdevelopper liste;
  liste.ajouter(&a);
  liste.ajouter(&b);
  // 7 from the first mesh + 1 from the second, which has a single end node and no seam nodes.
  EXPECT_EQ(liste.GetTotalNbNoeuds(), 8);
  EXPECT_EQ(liste.get_valeur(1), &b);
  EXPECT_THROW(liste.get_valeur(2), EListError);
  EXPECT_THROW(liste.get_valeur(-1), EListError);
}

// ---- The list of meshes and its marking adders

class MarkingAdders : public ::testing::Test {
protected:
  // The meshes are members declared before the list that points to them. Members are destroyed in
  // reverse order, so the list goes first.
  t_3dAdevelopper m1, m2;
  t_liste_3dAdevelopper liste;

  void SetUp() override {
    // The meshes start with 3 and 7 internal nodes on purpose. A line numbered for one mesh would
    // be wrong in the other, so a missed renumbering cannot go unnoticed.
    for (int32_t i = 0; i < 3; ++i) m1.Ajouter_Noeud_interne(Vect3(100, 0, 0), Vect3(0, 0, 1), 9);
    for (int32_t i = 0; i < 7; ++i) m2.Ajouter_Noeud_interne(Vect3(200, 0, 0), Vect3(0, 0, 1), 9);
    liste.ajouter(&m1);
    liste.ajouter(&m2);
  }

  // Gives just the node numbers of one internal line, since these are what differs between the
  // meshes.
  static std::vector<int32_t> numeros(const t_3dAdevelopper& m, int32_t p_ligne) {
    std::vector<int32_t> out;
    const t_liste_Infopoint* l = m.f_mailles_internes.GetMaille(p_ligne);
    for (int32_t i = 0; i < l->Count(); ++i) out.push_back(l->get_element(i).numero);
    return out;
  }

  // Every marking line's records and attributes.
  static void expectLignesMarquage(const t_3dAdevelopper& m, const std::string& p_ident,
                                   const std::string& p_filtre) {
    // Goes through all internal lines of the mesh, so it fits tests where the mesh holds nothing
    // but marks. SetUp adds nodes but no lines for that reason.
    for (int32_t l = 0; l < m.f_mailles_internes.Count(); ++l) {
      const t_liste_Infopoint* ligne = m.f_mailles_internes.GetMaille(l);
      for (int32_t i = 0; i < ligne->Count(); ++i) {
        const t_infoPoint r = ligne->get_element(i);
        EXPECT_EQ(r.tipePt, 3);
        EXPECT_EQ(r.modePt, 1);
        EXPECT_EQ(r.ecartFibreAv, 0);
        EXPECT_EQ(r.ecartFibreAp, 0);
        // Marks are internal lines, so their records must not carry the seam flag.
        EXPECT_EQ(r.isPtMailleCouture, 0);
      }
      EXPECT_EQ(m.f_prolonge_mailles_internes.GET_valeur(l), -10);
      EXPECT_EQ(m.f_width_mailles_internes.GET_valeur(l), 0);
      EXPECT_EQ(m.f_couleur_mailles_internes.GET_valeur(l), CoulRGB(100, 100, 100));
      EXPECT_EQ(m.f_idSection_mailles_internes.get_valeur(l), -1);
      EXPECT_EQ(m.f_Ident_Mailles_internes.Strings(l), p_ident);
      EXPECT_EQ(m.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Strings(l), p_filtre);
    }
  }
};

// A cross adds 4 nodes and 2 lines to each mesh. The numbers follow that mesh's own nodes: 3 to 6
// where there were 3, and 7 to 10 where there were 7.
TEST_F(MarkingAdders, CrossRenumbersOntoEachMeshsOwnLastNodes) {
  liste.Ajouter_Croix(Vect3(1, 2, 3), Vect3(0, 0, 1), 0.005f, Vect3(1, 0, 0), Vect3(0, 1, 0), "Mark_Seam", 1);
  ASSERT_EQ(m1.noeuds_internes_count(), 7);
  ASSERT_EQ(m2.noeuds_internes_count(), 11);
  ASSERT_EQ(m1.f_mailles_internes.Count(), 2);
  ASSERT_EQ(m2.f_mailles_internes.Count(), 2);
  EXPECT_EQ(numeros(m1, 0), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(numeros(m1, 1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(numeros(m2, 0), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(numeros(m2, 1), (std::vector<int32_t>{9, 10}));
  expectLignesMarquage(m1, "Mark_Seam", "");
  expectLignesMarquage(m2, "Mark_Seam", "");
  // Indices 3 to 6 are the new nodes. The three from SetUp carry attribute 9 and would fail this
  // check.
  for (int32_t i = 3; i < 7; ++i) {
    EXPECT_EQ(m1.f_attributs_noeuds_internes.get_valeur(i), 1);
    EXPECT_EQ(m1.f_normales_noeuds_internes.get_element(i), Vect3(0, 0, 1));
  }
  // The size is half an arm's length: 0.005 on both sides of x = 1 gives 0.995 and 1.005. The
  // first axis makes the first line and the second axis the other one.
  expectVect(m1.f_noeuds_internes.get_element(3), Vect3(0.995f, 2, 3));
  expectVect(m1.f_noeuds_internes.get_element(4), Vect3(1.005f, 2, 3));
  expectVect(m1.f_noeuds_internes.get_element(5), Vect3(1, 1.995f, 3));
  expectVect(m1.f_noeuds_internes.get_element(6), Vect3(1, 2.005f, 3));

  // Each mesh holds its own copies of the nodes.
  m1.f_noeuds_internes.set_element(3, Vect3(0, 0, 0));
  // Index 7 in m2 is the same cross point as index 3 in m1, and it must not follow the change just
  // made there.
  expectVect(m2.f_noeuds_internes.get_element(7), Vect3(0.995f, 2, 3));
}

// The axis is not brought to length 1. With size 0.5 and an axis of length 2 the ends lie 1 away
// from the centre, at x = 0 and x = 2. A caller who wants the size in plain length must pass a
// unit axis.
TEST_F(MarkingAdders, CentredSegmentUsesTheAxisAsPassed) {
  liste.Ajouter_SegmentCentre(Vect3(1, 1, 0), Vect3(0, 0, 1), 0.5f, Vect3(2, 0, 0), "Mark_S", 2);
  const t_vect3 A = m1.f_noeuds_internes.get_element(3);
  const t_vect3 B = m1.f_noeuds_internes.get_element(4);
  expectVect(A, Vect3(0, 1, 0));
  expectVect(B, Vect3(2, 1, 0));
  // 2 sides × 0.5 × axis length 2, which makes four times the size.
  EXPECT_FLOAT_EQ(distance_3d(A, B), 4 * 0.5f);
  EXPECT_EQ(numeros(m2, 0), (std::vector<int32_t>{7, 8}));
}

// The stem runs along the first axis from the position itself, from x = 1 to 1.5. The bar is
// centred on the position along the second axis, from y = 0.5 to 1.5.
TEST_F(MarkingAdders, HalfCrossIsAStemFromThePositionAndACentredBar) {
  liste.Ajouter_DemiCroix(Vect3(1, 1, 0), Vect3(0, 0, 1), 0.5f, Vect3(1, 0, 0), Vect3(0, 1, 0), "Mark_T", 1);
  ASSERT_EQ(m1.f_mailles_internes.Count(), 2);
  expectVect(m1.f_noeuds_internes.get_element(3), Vect3(1, 1, 0));
  expectVect(m1.f_noeuds_internes.get_element(4), Vect3(1.5f, 1, 0));
  expectVect(m1.f_noeuds_internes.get_element(5), Vect3(1, 0.5f, 0));
  expectVect(m1.f_noeuds_internes.get_element(6), Vect3(1, 1.5f, 0));
  // The bar is the second line, so in m2 it takes the last two of the four new nodes, 7 to 10.
  EXPECT_EQ(numeros(m2, 1), (std::vector<int32_t>{9, 10}));
}

TEST_F(MarkingAdders, GivenLineIsRenumberedPerMesh) {
  // The nodes go in before the line, because the line's numbers are shifted onto the last nodes
  // that each mesh holds at that moment.
  liste.Ajouter_Noeud_interne(Vect3(0, 0, 0), Vect3(0, 0, 1), 5);
  liste.Ajouter_Noeud_interne(Vect3(1, 0, 0), Vect3(0, 0, 1), 5);
  liste.Ajouter_Noeud_interne(Vect3(2, 0, 0), Vect3(0, 0, 1), 5);
  auto ligne = std::make_unique<t_liste_Infopoint>();
  ligne->Ajouter_element_Infopoint(0, 1, 1, 0.1f, 0.2f, 0);
  // The numbers count from the first of the three nodes just added. The order 0, 2, 1 and the
  // different type show that records are shifted one by one and not written afresh.
  ligne->Ajouter_element_Infopoint(2, 8, 1, 0, 0, 0);
  ligne->Ajouter_element_Infopoint(1, 1, 1, 0, 0, 0);
  // The caller gives up the line, and each mesh ends with its own, as the last check of this test
  // shows.
  liste.Ajouter_Maille_interne(std::move(ligne), 0, "Yarn", 0.003f, CoulRGB(5, 6, 7), 4, "P2");
  // Three records over the last three nodes: n − 3 is added to each numero.
  EXPECT_EQ(numeros(m1, 0), (std::vector<int32_t>{3, 5, 4}));
  // m2 holds 7 + 3 = 10 nodes by now, so 10 - 3 = 7 is added: 0, 2, 1 become 7, 9, 8.
  EXPECT_EQ(numeros(m2, 0), (std::vector<int32_t>{7, 9, 8}));
  // Shifting changes the number alone. The type and the fibre gaps arrive as given.
  EXPECT_EQ(m2.f_mailles_internes.GET_valeur(0, 1).tipePt, 8);
  EXPECT_EQ(m2.f_mailles_internes.GET_valeur(0, 0).ecartFibreAp, 0.2f);
  EXPECT_EQ(m1.f_width_mailles_internes.GET_valeur(0), 0.003f);
  EXPECT_EQ(m1.f_idSection_mailles_internes.get_valeur(0), 4);
  EXPECT_EQ(m2.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Strings(0), "P2");
  // The lines must be two objects: their numbers differ, and either mesh may change or empty its
  // own.
  EXPECT_NE(m1.f_mailles_internes.GetMaille(0), m2.f_mailles_internes.GetMaille(0));
}

TEST_F(MarkingAdders, PolylineTicksFollowTheDetailLevel) {
  t_liste_vect3 poly;
  poly.ajouter(Vect3(0, 0, 0));
  poly.ajouter(Vect3(1, 0, 0));
  poly.ajouter(Vect3(1, 2, 0));
  // One point gives no direction for a tick, so even detail 3 adds nothing.
  t_liste_vect3 unPoint;
  unPoint.ajouter(Vect3(0, 0, 0));

  struct Cas {
    const t_liste_vect3* poly;
    int32_t detail;
    int32_t lignes;
  };
  // A level of 0 or below draws nothing, 1 draws a tick at the start, and 2 adds one at the end.
  // Level 3 gives no more than 2 for this polyline.
  const Cas cas[] = {{&unPoint, 3, 0}, {&poly, 0, 0}, {&poly, -1, 0}, {&poly, 1, 1}, {&poly, 2, 2}, {&poly, 3, 2}};
  for (const Cas& c : cas) {
    // A fresh mesh for each case, so the counts are totals and need no subtraction of earlier
    // ticks.
    t_3dAdevelopper m;
    t_liste_3dAdevelopper l;
    l.ajouter(&m);
    l.Ajouter_MailleMarquage(*c.poly, Vect3(0, 0, 1), c.detail, "Mark_P", false, Vect3(0, 0, 1), "");
    EXPECT_EQ(m.f_mailles_internes.Count(), c.lignes) << "detail " << c.detail;
    // A plain tick is one line of two nodes. The hooked form, not used here, has four.
    EXPECT_EQ(m.noeuds_internes_count(), 2 * c.lignes) << "detail " << c.detail;
  }
}

// The first tick starts at the first point and follows the first segment, and the second starts at
// the last point and goes back along the last one. Both run from 0.01 to 0.02 away from their end.
TEST_F(MarkingAdders, PolylineTicksStartOneHundredthInwards) {
  t_liste_vect3 poly;
  poly.ajouter(Vect3(0, 0, 0));
  poly.ajouter(Vect3(1, 0, 0));
  poly.ajouter(Vect3(1, 2, 0));
  liste.Ajouter_MailleMarquage(poly, Vect3(0, 0, 1), 2, "Mark_P", false, Vect3(0, 0, 1), "F");
  ASSERT_EQ(m1.noeuds_internes_count(), 7);
  expectVect(m1.f_noeuds_internes.get_element(3), Vect3(0.01f, 0, 0));
  expectVect(m1.f_noeuds_internes.get_element(4), Vect3(0.02f, 0, 0));
  // The last segment is 2 long, yet the tick again starts 0.01 from its end: y = 2 - 0.01 = 1.99.
  // The offset is thus a length and not a share of the segment.
  expectVect(m1.f_noeuds_internes.get_element(5), Vect3(1, 1.99f, 0));
  expectVect(m1.f_noeuds_internes.get_element(6), Vect3(1, 1.98f, 0));
  // Nodes of these ticks get attribute 0, as the call takes no attribute to pass on.
  EXPECT_EQ(m1.f_attributs_noeuds_internes.get_valeur(5), 0);
  EXPECT_EQ(numeros(m1, 1), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(numeros(m2, 1), (std::vector<int32_t>{9, 10}));
  expectLignesMarquage(m1, "Mark_P", "F");
}

// The tick runs along the polyline from y = 0.01 to 0.02, then turns 0.001 towards the side given.
// The side vector is 5 long and the hook still 0.001, so just its direction counts.
TEST_F(MarkingAdders, OneSidedTickEndsInAHookTowardsTheSide) {
  t_liste_vect3 poly;
  poly.ajouter(Vect3(0, 0, 0));
  poly.ajouter(Vect3(0, 3, 0));
  liste.Ajouter_MailleMarquage(poly, Vect3(0, 0, 1), 1, "Mark_H", true, Vect3(5, 0, 0), "Panel*");
  ASSERT_EQ(m1.f_mailles_internes.Count(), 1);
  EXPECT_EQ(numeros(m1, 0), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(numeros(m2, 0), (std::vector<int32_t>{7, 8, 9, 10}));
  expectVect(m1.f_noeuds_internes.get_element(4), Vect3(0, 0.02f, 0));
  expectVect(m1.f_noeuds_internes.get_element(5), Vect3(0.001f, 0.02f, 0));
  // The last two nodes are the same point. Code that measures the steps of such a line must expect
  // one of length zero.
  EXPECT_EQ(m1.f_noeuds_internes.get_element(5), m1.f_noeuds_internes.get_element(6));
  expectLignesMarquage(m1, "Mark_H", "Panel*");
}

TEST(MeshList, NeverFreesItsMeshesAndEmptiesInternalsPerKind) {
  t_3dAdevelopper a, b;
  a.Ajouter_Noeud_interne(Vect3(0, 0, 0), Vect3(0, 0, 1), 0);
  b.Ajouter_Noeud_interne(Vect3(0, 0, 0), Vect3(0, 0, 1), 0);
  // Marks b as the one mesh that the selective emptying below applies to.
  b.SetZoneRefendue(true);
  {
    // The inner block ends the life of both lists before the meshes are used again, which would
    // fail if a list freed what it points to.
    t_liste_3dAdevelopper liste;
    liste.ajouter(&a);
    t_liste_3dAdevelopper autre;
    autre.ajouter(&b);
    // Takes over the pointers and not the meshes, so liste gets the address of b itself.
    liste.AjouterElementsListe(autre);
    ASSERT_EQ(liste.Count(), 2);
    EXPECT_EQ(liste.get_valeur(1), &b);
    int appels = 0;
    // Hands the callback to the meshes already in the list. It is called once through each, which
    // gives 2.
    liste.SetProgressEvent([&appels](t_mizaplat*) { ++appels; });
    a.ProgressEvent()(nullptr);
    b.ProgressEvent()(nullptr);
    EXPECT_EQ(appels, 2);
    // Empties the meshes whose ZoneRefendue is set. a keeps its node until the general call that
    // follows.
    liste.ViderElementsInternesPanneauxDansZoneRefendue();
    EXPECT_EQ(a.noeuds_internes_count(), 1);
    EXPECT_EQ(b.noeuds_internes_count(), 0);
    liste.ViderElementsInternes();
    EXPECT_EQ(a.noeuds_internes_count(), 0);
    // Forgets the pointers and leaves the meshes alone.
    liste.ViderSansDetruire();
    EXPECT_EQ(liste.Count(), 0);
  }
  // The meshes outlive the lists.
  a.Ajouter_Noeud_coutures(Vect3(1, 1, 1));
  EXPECT_EQ(a.GetNbNoeudsCouturesEtExtremites(), 1);
}

// ---- Searches

TEST(MeshSearches, NearestColumnTakesTheFirstOfEqualColumnsAndGivesTheDistance) {
  t_3dAdevelopper m;
  const float xs[] = {0, 1, 2, 3, 4, 5};
  // Node 3 is lifted to y = 5, out of the way. Seen from (3, 1), nodes 2 and 4 are then equally
  // near at √2, and node 3 is 4 away.
  for (float x : xs) m.Ajouter_Noeud_coutures(Vect3(x, x == 3 ? 5.0f : 0.0f, 0));
  m.Ajouter_Maille_coutures(ligneDe({0, 1, 2, 3, 4, 5}));
  float d = -1;
  // Of the equal columns 2 and 4 the first is kept, so a later one must be strictly nearer to
  // replace it. d returns the distance itself and not its square.
  EXPECT_EQ(m.iNoeud_plus_proche(Vect3(3, 1, 0), 0, d), 2);
  EXPECT_FLOAT_EQ(d, std::sqrt(2.0f));
  EXPECT_EQ(m.iNoeud_plus_proche(Vect3(5, 0, 0), 0, d), 5);
  EXPECT_EQ(d, 0);

  m.Ajouter_Maille_coutures(ligneDe({}));
  // An empty row has no nearest node to return, so it ends in the same index error as the missing
  // row 2 below.
  EXPECT_THROW(m.iNoeud_plus_proche(Vect3(0, 0, 0), 1, d), EListError);
  EXPECT_THROW(m.iNoeud_plus_proche(Vect3(0, 0, 0), 2, d), EListError);
}

TEST(MeshSearches, PointBetweenTwoRowsSeenFromAbove) {
  t_3dAdevelopper m;
  for (int32_t i = 0; i < 3; ++i) m.Ajouter_Noeud_coutures(Vect3(float(i), 0, 0));
  // This row lies 5 above the other and the test point is at z = -50. The answers below depend on
  // x and y alone.
  for (int32_t i = 0; i < 3; ++i) m.Ajouter_Noeud_coutures(Vect3(float(i), 1, 5));
  m.Ajouter_Maille_coutures(ligneDe({0, 1, 2}));
  m.Ajouter_Maille_coutures(ligneDe({3, 4, 5}));
  EXPECT_TRUE(m.PtEntreLesMailles(Vect3(1.2f, 0.4f, -50), 0, 1));
  // Swapping the rows must not change the answer, so callers need not know which one lies on which
  // side.
  EXPECT_TRUE(m.PtEntreLesMailles(Vect3(1.2f, 0.4f, -50), 1, 0));
  EXPECT_FALSE(m.PtEntreLesMailles(Vect3(1.2f, 1.4f, 0), 0, 1));
  // y = 0.5 lies between the rows, but x = 2.5 is past their ends at 2: the strip is closed at
  // both ends and does not run on.
  EXPECT_FALSE(m.PtEntreLesMailles(Vect3(2.5f, 0.5f, 0), 0, 1));
  EXPECT_THROW(m.PtEntreLesMailles(Vect3(0, 0, 0), 0, 2), EListError);
}

TEST(MeshSearches, NearestNodeAmongTheKindsAsked) {
  t_3dAdevelopper m;
  m.Ajouter_Noeud_coutures(Vect3(1, 0, 0));    // seam 0: distance 1
  m.Ajouter_Noeud_coutures(Vect3(5, 0, 0));    // seam 1: distance 5
  m.Ajouter_Noeud_extremites(Vect3(0, 0, 0.9f));  // end 0: strictly nearer than seam 0
  m.Ajouter_Noeud_extremites(Vect3(0, 1, 0));  // end 1: tie with seam 0
  m.Ajouter_Noeud_interne(Vect3(0, 0, 0.5f), Vect3(0, 0, 1), 0);  // internal 0: nearest
  m.Ajouter_Noeud_interne(Vect3(0, -1, 0), Vect3(0, 0, 1), 0);    // internal 1: tie with seam 0

  // The directions for the side check. The nodes on the y and z axes are at right angles to both,
  // so they count as lying on neither side.
  const t_vect3 kX{1, 0, 0}, kMoinsX{-1, 0, 0}, O{0, 0, 0};
  // debC, debE and debI are the first index to search among seam, end and internal nodes. The type
  // returned is 0, 1 or 2 in that same order. With verifier set, candidates must lie on the side
  // that sens points to.
  struct Cas {
    const char* nom;
    bool coutures, extremites, internes;
    int32_t debC, debE, debI;
    bool verifier;
    t_vect3 sens;
    int32_t indice, type;
    t_vect3 noeud;
  };
  const Cas cas[] = {
      {"every kind off", false, false, false, 0, 0, 0, false, kX, 0, 0, O},
      {"seams only", true, false, false, 0, 0, 0, false, kX, 0, 0, Vect3(1, 0, 0)},
      {"seam start -5 searches from 0", true, false, false, -5, 0, 0, false, kX, 0, 0, Vect3(1, 0, 0)},
      {"seam start 1", true, false, false, 1, 0, 0, false, kX, 1, 0, Vect3(5, 0, 0)},
      {"seam start past the last", true, false, false, 2, 0, 0, false, kX, 0, 0, O},
      {"seam wins a tie with an internal node", true, false, true, 0, 0, 1, false, kX, 0, 0, Vect3(1, 0, 0)},
      {"seam wins a tie with an end node", true, true, false, 0, 1, 0, false, kX, 0, 0, Vect3(1, 0, 0)},
      {"a strictly nearer end node wins", true, true, false, 0, 0, 0, false, kX, 0, 1, Vect3(0, 0, 0.9f)},
      {"internal start past the last adds nothing", true, true, true, 0, 0, 2, false, kX, 0, 1, Vect3(0, 0, 0.9f)},
      {"nearest of all", true, true, true, 0, 0, 0, false, kX, 0, 2, Vect3(0, 0, 0.5f)},
      {"check keeps the positive side", true, true, true, 0, 0, 0, true, kX, 0, 0, Vect3(1, 0, 0)},
      {"check with no candidate on the side", true, true, true, 0, 0, 0, true, kMoinsX, 0, 2, Vect3(0, 0, 0.5f)},
  };
  for (const Cas& c : cas) {
    // The start values of 99 show that both results are written even when nothing is found. They
    // are then 0 and 0, the same as for seam node 0, so a caller cannot tell the two apart from
    // these alone.
    int32_t indice = 99, type = 99;
    // With all kinds on, the best distances are 1, 0.9 and 0.5, and the internal node wins.
    // Checking along +x leaves just the seam nodes, so seam 0 is returned. Along -x no node
    // qualifies, and the result falls back to the nearest without the check.
    const t_vect3 r = m.RechercheNoeudLePlusProche(O, c.coutures, c.extremites, c.internes, c.debC, c.debE,
                                                   c.debI, indice, type, c.verifier, O, c.sens);
    EXPECT_EQ(indice, c.indice) << c.nom;
    EXPECT_EQ(type, c.type) << c.nom;
    EXPECT_EQ(r, c.noeud) << c.nom;
  }
}

// The prefix is matched in any mix of upper and lower case, and the rest keeps its own:
// "mArK_Ab_c" gives "Ab_c". It has to stand at the very start and include the underscore,
// otherwise the result is empty.
TEST(MeshHelpers, TextAfterMarkPrefix) {
  const std::pair<const char*, const char*> cas[] = {
      {"Mark_Foo", "Foo"}, {"MARK_", ""}, {"xmark_a", ""}, {"mark", ""}, {"mArK_Ab_c", "Ab_c"}, {"", ""}};
  for (const auto& [texte, attendu] : cas) EXPECT_EQ(TexteApresPrefixeMark(texte), attendu) << texte;
}

TEST(MeshHelpers, PolygonFromARowTakesItsSeamNodesInOrder) {
  t_3dAdevelopper m;
  for (int32_t i = 0; i < 4; ++i) m.Ajouter_Noeud_coutures(Vect3(float(i), 0, 1));
  // The row names node 3 before node 1 and repeats node 1, so the polygon must follow the row and
  // not the order of the node list.
  auto ligne = ligneDe({3, 1, 1});
  t_polygone_3d poly;
  // A point already in the polygon stays at index 0, since filling appends. A caller who wants the
  // row alone must empty the polygon first.
  poly.ajouter(Vect3(9, 9, 9));
  RemplirPolygone3dAvecMaille(*ligne, m, poly);
  // 1 earlier point + 3 records: the repeated node is added twice and not merged.
  ASSERT_EQ(poly.Count(), 4);
  EXPECT_EQ(poly.get_element(1), Vect3(3, 0, 1));
  EXPECT_EQ(poly.get_element(2), Vect3(1, 0, 1));
  EXPECT_EQ(poly.get_element(3), Vect3(1, 0, 1));
}

}  // namespace developpement_maillage_test
