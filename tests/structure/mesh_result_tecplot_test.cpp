/*
 * Checks a Tecplot result set from its stored block to the meshes built from it. Blocks are made
 * in memory by small builders, then either streamed and compared field by field, or handed to a
 * set whose value ranges, child meshes, colours, vectors, load arrows and cables are inspected.
 * Giving the block to the set is what triggers the building, so a test adjusts the block first and
 * reads the results afterwards. The expected numbers are worked out by hand from the few points
 * and values in the builders, so changing a builder's data shifts expectations in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/exceptions.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "scene/maillage_rig.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_tecplot.h"

namespace mesh_result_tecplot_test {

namespace fs = std::filesystem;

// Two stamps on either side of a change in the record. Under kAvant,
// f_CleanPropsAndDataBeforeLoadingInfosParElement comes back false whatever was written; under
// kApres it keeps its value.
const t_chaine8 kAvant("10092025");
const t_chaine8 kApres("12092025");

// Appends one element row of point indices, counted from 0 within the zone. The row's length tells
// the kind of element: two indices for a segment, three for a triangle, four for a quadrilateral.
void Ligne(t_Mat_entiers& m, std::vector<int32_t> v) {
  auto l = std::make_unique<t_liste_entiers>();
  for (int32_t x : v) l->ajouter(x);
  m.Ajouter_liste(std::move(l));
}

// Zone 0: four points, a triangle, a quadrilateral and a segment, values per point.
// Zone 1: three points, one triangle, values per element.
std::unique_ptr<t_pMeshResultTecplot> BlocComplet() {
  // A field newly added to the record needs a telling value here and a comparison in
  // ExpectBlocsEgaux; otherwise the round trips would pass even if it were lost.
  auto p = std::make_unique<t_pMeshResultTecplot>();
  p->nom = "Result A";
  p->teinte = {10, 20, 30};
  p->f_filenameMRA = "run.mra";
  p->f_filenameMRAInfosParElement = "run_elem.mra";
  p->f_CleanPropsAndDataBeforeLoadingInfosParElement = true;
  auto z0 = std::make_unique<t_zoneResultat>();
  z0->f_nom = "Sail";
  z0->f_listePoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // One row per point, one column per component. Column 0 is the displayed one and peaks at 3.5,
  // so with f_scale at 2 the points of this zone span 0 to 7.
  z0->f_listePointsPropertiesList = {{0, 1, 2, 3}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3.5f, 0, 0, 0}};
  Ligne(*z0->f_listeTriangles, {0, 1, 2});
  Ligne(*z0->f_listeTriangles, {0, 1, 2, 3});
  // The higher index comes first so that the mesh test can see the segment turned round to run
  // from 1 to 3.
  Ligne(*z0->f_listeTriangles, {3, 1});
  z0->f_Color = 0x00FF00;
  z0->f_ColorDefined = true;
  // "10.0" here and "10" in the other zone are equal as numbers but different as text; the zone
  // filter test relies on that.
  z0->f_solutionTime = "10.0";
  auto z1 = std::make_unique<t_zoneResultat>();
  z1->f_nom = "Jib";
  z1->f_listePoints = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  Ligne(*z1->f_listeTriangles, {0, 1, 2});
  // The single element value lies above every point value of zone 0. Scaled, it is 7.25 * 2 =
  // 14.5, the top of the whole set's range.
  z1->f_listeTrianglesPropertiesList = {{7.25f}};
  z1->f_solutionTime = "10";
  p->f_listeZoneResultat->ajouter(std::move(z0));
  p->f_listeZoneResultat->ajouter(std::move(z1));
  p->f_PropertiesNames->Add("Stress");
  p->f_PropertiesNames->Add("Strain");
  p->f_idZoneDisplayed->ajouter(0);
  p->f_idZoneDisplayed->ajouter(1);
  p->f_solutionTimeDisplayed = "";
  p->f_idPropertyDisplayed = 0;
  p->f_DisplayPropertyMode = 0;
  p->f_ShowElements = true;
  p->f_ShowInternalPoints = true;
  p->f_AllVectorsSameLength = true;
  p->f_VectorType = 2;
  p->f_VectorScale = 1.5f;
  p->f_TypeDisplayRange = 1;
  p->f_SymmetricDisplayRange = true;
  p->f_FixedDisplayRange = {-2, 4.5f};
  p->f_InvertColors = true;
  p->f_AutoUpdate = true;
  p->f_FilenameXMLorYMLResultsMRA = "res.yml";
  p->f_FilenameRootMRA = "C:\\runs\\case1";
  auto c = std::make_unique<t_cableResults>();
  c->f_cableName = "Forestay";
  c->f_LoadNewton = 1234.5f;
  p->f_cableResultsList->ajouter(std::move(c));
  p->f_scale = 2;
  p->f_isListeCables = true;
  p->f_ShowCablesTensions = true;
  p->f_LoadArrowsScale = -3;
  p->f_LoadArrowsFilterMax = 5e4f;
  p->f_Comments->Add("first");
  p->f_CalculatedDateString = "2025-09-12";
  p->f_FilterZonesToKeep->Add("Sail");
  return p;
}

// A failed ASSERT leaves only this helper, and the caller carries on. The row counts are asserted
// before the loop so that no row is fetched that b does not have.
void ExpectZonesEgales(const t_zoneResultat& a, const t_zoneResultat& b) {
  EXPECT_EQ(a.f_nom, b.f_nom);
  EXPECT_EQ(a.f_listePoints, b.f_listePoints);
  EXPECT_EQ(a.f_listePointsPropertiesList, b.f_listePointsPropertiesList);
  ASSERT_EQ(a.f_listeTriangles->Count(), b.f_listeTriangles->Count());
  for (int32_t r = 0; r < a.f_listeTriangles->Count(); ++r)
    EXPECT_EQ(a.f_listeTriangles->Get_liste(r)->Items(), b.f_listeTriangles->Get_liste(r)->Items());
  EXPECT_EQ(a.f_listeTrianglesPropertiesList, b.f_listeTrianglesPropertiesList);
  EXPECT_EQ(a.f_Color, b.f_Color);
  EXPECT_EQ(a.f_ColorDefined, b.f_ColorDefined);
  EXPECT_EQ(a.f_solutionTime, b.f_solutionTime);
}

// Compares two blocks field by field. With p_avecChamp3 false the expected flag is false whatever
// a holds, which is how a record under the earlier stamp reads back.
void ExpectBlocsEgaux(const t_pMeshResultTecplot& a, const t_pMeshResultTecplot& b, bool p_avecChamp3) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.teinte, b.teinte);
  EXPECT_EQ(a.f_filenameMRA, b.f_filenameMRA);
  EXPECT_EQ(a.f_filenameMRAInfosParElement, b.f_filenameMRAInfosParElement);
  EXPECT_EQ(p_avecChamp3 && a.f_CleanPropsAndDataBeforeLoadingInfosParElement,
            b.f_CleanPropsAndDataBeforeLoadingInfosParElement);
  ASSERT_EQ(a.f_listeZoneResultat->Count(), b.f_listeZoneResultat->Count());
  for (int32_t z = 0; z < a.f_listeZoneResultat->Count(); ++z)
    ExpectZonesEgales(*a.f_listeZoneResultat->get_element(z), *b.f_listeZoneResultat->get_element(z));
  EXPECT_EQ(a.f_PropertiesNames->Text(), b.f_PropertiesNames->Text());
  EXPECT_EQ(a.f_idZoneDisplayed->Items(), b.f_idZoneDisplayed->Items());
  EXPECT_EQ(a.f_solutionTimeDisplayed, b.f_solutionTimeDisplayed);
  EXPECT_EQ(a.f_idPropertyDisplayed, b.f_idPropertyDisplayed);
  EXPECT_EQ(a.f_DisplayPropertyMode, b.f_DisplayPropertyMode);
  EXPECT_EQ(a.f_ShowElements, b.f_ShowElements);
  EXPECT_EQ(a.f_ShowInternalPoints, b.f_ShowInternalPoints);
  EXPECT_EQ(a.f_AllVectorsSameLength, b.f_AllVectorsSameLength);
  EXPECT_EQ(a.f_VectorType, b.f_VectorType);
  EXPECT_EQ(a.f_VectorScale, b.f_VectorScale);
  EXPECT_EQ(a.f_TypeDisplayRange, b.f_TypeDisplayRange);
  EXPECT_EQ(a.f_SymmetricDisplayRange, b.f_SymmetricDisplayRange);
  EXPECT_EQ(a.f_FixedDisplayRange, b.f_FixedDisplayRange);
  EXPECT_EQ(a.f_InvertColors, b.f_InvertColors);
  EXPECT_EQ(a.f_AutoUpdate, b.f_AutoUpdate);
  EXPECT_EQ(a.f_FilenameXMLorYMLResultsMRA, b.f_FilenameXMLorYMLResultsMRA);
  EXPECT_EQ(a.f_FilenameRootMRA, b.f_FilenameRootMRA);
  ASSERT_EQ(a.f_cableResultsList->Count(), b.f_cableResultsList->Count());
  // Looks at the first cable alone, so both blocks must hold at least one; the count check above
  // does not catch two empty lists.
  EXPECT_EQ(a.f_cableResultsList->get_cableResults(0)->f_cableName,
            b.f_cableResultsList->get_cableResults(0)->f_cableName);
  EXPECT_EQ(a.f_cableResultsList->get_cableResults(0)->f_LoadNewton,
            b.f_cableResultsList->get_cableResults(0)->f_LoadNewton);
  EXPECT_EQ(a.f_scale, b.f_scale);
  EXPECT_EQ(a.f_isListeCables, b.f_isListeCables);
  EXPECT_EQ(a.f_ShowCablesTensions, b.f_ShowCablesTensions);
  EXPECT_EQ(a.f_LoadArrowsScale, b.f_LoadArrowsScale);
  EXPECT_EQ(a.f_LoadArrowsFilterMax, b.f_LoadArrowsFilterMax);
  EXPECT_EQ(a.f_Comments->Text(), b.f_Comments->Text());
  EXPECT_EQ(a.f_CalculatedDateString, b.f_CalculatedDateString);
  EXPECT_EQ(a.f_FilterZonesToKeep->Text(), b.f_FilterZonesToKeep->Text());
}

// A set shown from the given block.
std::unique_ptr<t_meshResultTecplot> Ensemble(std::unique_ptr<t_pMeshResultTecplot> p) {
  auto e = std::make_unique<t_meshResultTecplot>();
  // The set takes the block over and builds its ranges and child meshes from it here, so display
  // settings have to be in the block before this call.
  e->SetPMeshResultTecplot(std::move(p));
  return e;
}

// One zone of single-column point values, no element.
std::unique_ptr<t_pMeshResultTecplot> BlocValeurs(const std::vector<float>& p_valeurs) {
  auto p = std::make_unique<t_pMeshResultTecplot>();
  auto z = std::make_unique<t_zoneResultat>();
  for (size_t i = 0; i < p_valeurs.size(); ++i) {
    // The points sit on the X axis at x = 0, 1, 2 and so on, and point i carries value i. With no
    // element row, the zone's mesh shows them as internal points.
    z->f_listePoints.push_back({float(i), 0, 0});
    z->f_listePointsPropertiesList.push_back({p_valeurs[i]});
  }
  p->f_listeZoneResultat->ajouter(std::move(z));
  p->f_PropertiesNames->Add("P");
  // Column 0, the one name added above, is displayed; a test that wants an invalid column
  // overwrites this.
  p->f_idPropertyDisplayed = 0;
  return p;
}

// Log appender that keeps the text of warnings and drops messages of any other level, so a test
// can compare the exact list of warnings.
class JournalTecplot : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  // Ignored on purpose of the test: the level stays at DEBUG_LEVEL and append does its own
  // filtering.
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL) lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

// Null when the child is not a t_Mesh. The pointer is good only as long as e keeps its children.
const t_Mesh* Enfant(const t_meshResultTecplot& e, int32_t i) {
  return dynamic_cast<const t_Mesh*>(e.Enfant(i));
}

// Names in child order, so comparing the list also checks how many children there are and in what
// sequence they were added.
std::vector<std::string> Noms(const t_meshResultTecplot& e) {
  std::vector<std::string> n;
  for (int32_t i = 0; i < e.NbEnfants(); ++i) n.push_back(e.Enfant(i)->GetIdentificateur());
  return n;
}

}  // namespace mesh_result_tecplot_test

using namespace mesh_result_tecplot_test;

// ---- Records

TEST(TecplotRecords, RoundTripAtEachWidthAndStamp) {
  const auto ecrit = BlocComplet();
  // Three widths by two stamps give six records. The reader must be given the same stamp and width
  // as the writer, since both change the layout.
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended})
    for (const t_chaine8* v : {&kAvant, &kApres}) {
      SCOPED_TRACE(std::to_string(int(w)) + (v == &kApres ? " after" : " before"));
      TMemoryStream s;
      ecrit->WriteToStream(s, *v, w);
      s.SetPosition(0);
      t_pMeshResultTecplot lu(s, *v, w);
      // The reader must stop exactly where the writer did; a byte too few or too many would shift
      // whatever follows the block in a larger stream.
      EXPECT_EQ(s.Position(), s.Size());
      ExpectBlocsEgaux(*ecrit, lu, v == &kApres);
    }
}

TEST(TecplotRecords, CopiesAreDeep) {
  auto source = BlocComplet();
  const auto copie = source->get_copy();
  const auto& c = dynamic_cast<const t_pMeshResultTecplot&>(*copie);
  ExpectBlocsEgaux(*source, c, true);
  // The changes below go through lists held by pointer. If the copy shared any of these with the
  // source, the new point, row, name or load would show up in it.
  source->f_listeZoneResultat->get_element(0)->f_listePoints[0] = {9, 9, 9};
  Ligne(*source->f_listeZoneResultat->get_element(0)->f_listeTriangles, {0, 1});
  source->f_PropertiesNames->Add("x");
  source->f_cableResultsList->get_cableResults(0)->f_LoadNewton = 1;
  EXPECT_EQ((t_vect3{0, 0, 0}), c.f_listeZoneResultat->get_element(0)->f_listePoints[0]);
  EXPECT_EQ(3, c.f_listeZoneResultat->get_element(0)->f_listeTriangles->Count());
  EXPECT_EQ(2, c.f_PropertiesNames->Count());
  EXPECT_EQ(1234.5f, c.f_cableResultsList->get_cableResults(0)->f_LoadNewton);
  std::string ligne = "DESCRIPTION anything";
  // Nothing is checked about the result; the call only has to come back without throwing.
  source->DES_InitFromLigneDescription(ligne);
}

// Cuts the record at each length from 0 to one byte short of the whole, and expects EReadError
// each time. This covers cuts inside a number or a text as well as between fields, so no partial
// block may be accepted and no other exception may escape.
TEST(TecplotRecords, EveryTruncationRaisesTheReadError) {
  const auto ecrit = BlocComplet();
  TMemoryStream s;
  ecrit->WriteToStream(s, kApres, rtDouble);
  const int64_t taille = s.Size();
  std::vector<uint8_t> octets(static_cast<size_t>(taille));
  s.SetPosition(0);
  s.Read(octets.data(), taille);
  for (int64_t n = 0; n < taille; ++n) {
    TMemoryStream t;
    // At n = 0 nothing is written and the reader meets an empty stream.
    if (n > 0) t.Write(octets.data(), n);
    t.SetPosition(0);
    EXPECT_THROW(t_pMeshResultTecplot lu(t, kApres, rtDouble), EReadError) << n;
  }
}

TEST(TecplotRecords, HugeCountsRaiseBeforeAllocating) {
  // A zone list announcing 2^31-1 zones, then a zone announcing as many points.
  for (int32_t variante = 0; variante < 2; ++variante) {
    TMemoryStream s;
    // Taken at its word, this count would ask for billions of bytes, so the reader has to refuse
    // it with EReadError before reserving memory.
    const int32_t enorme = 0x7FFFFFFF;
    if (variante == 0) {
      s.Write(&enorme, 4);
    } else {
      const int32_t un = 1;
      const int64_t vide = 0;
      s.Write(&un, 4);
      s.Write(&vide, 8);
      s.Write(&enorme, 4);
      // Some bytes follow the huge count, so the stream is not simply at its end: the refusal has
      // to come from the count being larger than what remains.
      std::vector<uint8_t> bourre(64, 0);
      s.Write(bourre.data(), int64_t(bourre.size()));
    }
    s.SetPosition(0);
    t_listeZoneResultat l;
    EXPECT_THROW(l.LoadFromStream(s, kApres, rtSingle), EReadError);
  }
}

// ---- Row values and ranges (tolerance 1e-5)

TEST(TecplotValues, RowValueByMode) {
  t_pMeshResultTecplot p;
  p.f_idPropertyDisplayed = 1;
  p.f_scale = 2;
  const std::vector<float> ligne{9, 3, 4, 12, 5};
  const std::vector<float> courte{9, 3};
  struct Cas { int32_t mode; const std::vector<float>* ligne; float attendu; };
  // Column 1 is displayed and the scale is 2. Mode 0 gives 3 * 2 = 6, mode 1 the length of (3, 4),
  // 5 * 2 = 10, and mode 2 the length of (3, 4, 12), 13 * 2 = 26. The unknown mode 7 behaves like
  // mode 0. On the short row mode 1 gives 0 while mode 2 still gives 3 * 2 = 6, and a null row
  // gives 0.
  const Cas cas[] = {
      {0, &ligne, 6}, {1, &ligne, 10}, {2, &ligne, 2 * 13}, {7, &ligne, 6},
      {1, &courte, 0}, {2, &courte, 6}, {0, nullptr, 0},
  };
  for (const Cas& c : cas) {
    p.f_DisplayPropertyMode = c.mode;
    EXPECT_NEAR(c.attendu, p.ValeurLigne(c.ligne), 1e-5) << c.mode;
  }
}

TEST(TecplotRanges, OutlierLeavesTheRangeWithoutOutliers) {
  std::vector<float> v;
  // 999 values spread evenly from 0 to 998/998 = 1, then a single 1000 far above them.
  for (int i = 0; i < 999; ++i) v.push_back(float(i) / 998);
  v.push_back(1000);
  auto p = BlocValeurs(v);
  // Type 1 displays the range without outliers. The data range still reaches 1000, but the visible
  // one stops at 1.
  p->f_TypeDisplayRange = 1;
  const auto e = Ensemble(std::move(p));
  EXPECT_NEAR(0, e->f_BornesData[0], 1e-5);
  EXPECT_NEAR(1000, e->f_BornesData[1], 1e-5);
  EXPECT_NEAR(0, e->f_BornesDataVisibles[0], 1e-5);
  EXPECT_NEAR(1, e->f_BornesDataVisibles[1], 1e-5);
  EXPECT_EQ(e->f_BornesDataOpti, e->f_BornesDataVisibles);
}

TEST(TecplotRanges, EqualValuesGiveAClosedRangeAndBaseColours) {
  auto p = BlocValeurs({4, 4, 4});
  // With all values equal the range has no width and a value has no place on the scale, so
  // AvecBornes is false and the points take this base colour.
  p->teinte = {1, 2, 3};
  p->f_TypeDisplayRange = 1;
  const auto e = Ensemble(std::move(p));
  EXPECT_EQ((t_vect2{4, 4}), e->f_BornesData);
  EXPECT_EQ((t_vect2{4, 4}), e->f_BornesDataOpti);
  EXPECT_FALSE(e->AvecBornes());
  ASSERT_EQ(1, e->NbEnfants());
  const t_Mesh& m = *Enfant(*e, 0);
  ASSERT_EQ(3, m.f_PointsInt.Count());
  // c[3] stands on both sides, which leaves the fourth byte out of the comparison. The const_cast
  // is there because the colour list is reached through a non-const method.
  for (const t_coul4Byte& c : const_cast<t_Mesh&>(m).ListeCoulAmbiantesPointsInt().Items())
    EXPECT_EQ((t_coul4Byte{1, 2, 3, c[3]}), c);
}

TEST(TecplotRanges, SymmetricAndFixedRanges) {
  struct Cas { std::vector<float> valeurs; int32_t type; bool sym; t_vect2 attendu; };
  // A symmetric range takes the smaller of the two absolute bounds: -5 and 3 give -3 to 3, -5 and
  // -1 give -1 to 1. Type 2 shows the fixed range, -2 to 7, and the symmetric flag does not alter
  // it.
  const Cas cas[] = {
      {{-5, 3}, 0, true, {-3, 3}},
      {{-5, -1}, 0, true, {-1, 1}},
      {{-5, 3}, 0, false, {-5, 3}},
      {{-5, 3}, 2, true, {-2, 7}},
      {{-5, 3}, 2, false, {-2, 7}},
  };
  for (const Cas& c : cas) {
    auto p = BlocValeurs(c.valeurs);
    p->f_TypeDisplayRange = c.type;
    p->f_SymmetricDisplayRange = c.sym;
    p->f_FixedDisplayRange = {-2, 7};
    const auto e = Ensemble(std::move(p));
    EXPECT_NEAR(c.attendu[0], e->f_BornesDataVisibles[0], 1e-5);
    EXPECT_NEAR(c.attendu[1], e->f_BornesDataVisibles[1], 1e-5);
  }
}

TEST(TecplotRanges, PropertyPastTheNamesGivesZeroRanges) {
  // BlocValeurs adds one name, so 0 is the only valid column; 1 lies just past it and -1 just
  // before it. Both must give zero ranges, not an error.
  for (int32_t c : {1, -1}) {
    auto p = BlocValeurs({1, 5});
    p->f_idPropertyDisplayed = c;
    const auto e = Ensemble(std::move(p));
    EXPECT_EQ((t_vect2{0, 0}), e->f_BornesData);
    EXPECT_EQ((t_vect2{0, 0}), e->f_BornesDataOpti);
    EXPECT_EQ((t_vect2{0, 0}), e->f_BornesDataVisibles);
  }
}

TEST(TecplotRanges, ScaleAppliesToRangesAndColours) {
  auto p = BlocValeurs({1, 3});
  p->f_scale = 10;
  const auto e = Ensemble(std::move(p));
  // The scale multiplies the values before the range is taken: 1 and 3 become 10 and 30. Colours
  // must use the same scaled values, so the second point sits at (30 - 10) / (30 - 10) = 1, the
  // top of the scale.
  EXPECT_EQ((t_vect2{10, 30}), e->f_BornesData);
  const auto couleurs = const_cast<t_Mesh*>(Enfant(*e, 0))->ListeCoulAmbiantesPointsInt().Items();
  const t_coulRGB haut = CouleurEchelleValeur(0, false, 0, 1);
  EXPECT_EQ(haut.R, couleurs[1][0]);
  EXPECT_EQ(haut.G, couleurs[1][1]);
}

// ---- Meshes

TEST(TecplotMeshes, FacesSegmentsAndNames) {
  auto p = BlocComplet();
  // Cable drawing and internal points are switched off so that the children are the zone meshes
  // alone.
  p->f_isListeCables = false;
  p->f_ShowInternalPoints = false;
  const auto e = Ensemble(std::move(p));
  EXPECT_EQ((std::vector<std::string>{"MeshResult - 1", "MeshResult - 2"}), Noms(*e));
  const t_Mesh& m = *Enfant(*e, 0);
  // Triangle (0,1,2), then (0,1,2) and (2,3,0) of the quadrilateral: three facets.
  ASSERT_EQ(3, m.f_facettes.Count());
  // Fetches a facet's three corners as coordinates. The node indices are read from columns 1, 3
  // and 5 of the facet row, and comparing positions avoids depending on how the nodes are
  // numbered.
  auto noeudsFacette = [&](int32_t f) {
    std::vector<t_vect3> n;
    for (int32_t k = 1; k < 6; k += 2) n.push_back(m.f_Noeuds.get_element(m.f_facettes.GET_valeur(f, k)));
    return n;
  };
  EXPECT_EQ((std::vector<t_vect3>{{1, 1, 0}, {0, 1, 0}, {0, 0, 0}}), noeudsFacette(2));
  // The segment (3, 1) runs from the lower index to the higher.
  ASSERT_EQ(1, m.f_Mailles.Count());
  EXPECT_EQ((t_vect3{1, 0, 0}), m.f_Noeuds.get_element(m.f_Mailles.GET_valeur(0, 0)));
  EXPECT_EQ((t_vect3{0, 1, 0}), m.f_Noeuds.get_element(m.f_Mailles.GET_valeur(0, 1)));
}

TEST(TecplotMeshes, ZoneFilters) {
  struct Cas { std::vector<int32_t> ids; std::string temps; std::vector<std::string> noms; };
  // An empty id list or an empty time lets all zones through, and a zone must pass both filters.
  // Times are compared as text, so "10" does not match "10.0", and id 0 with time "10" leaves
  // nothing. A mesh keeps the number of its zone: zone 1 shown alone is still "MeshResult - 2".
  const Cas cas[] = {
      {{}, "", {"MeshResult - 1", "MeshResult - 2"}},
      {{1}, "", {"MeshResult - 2"}},
      {{}, "10", {"MeshResult - 2"}},
      {{}, "10.0", {"MeshResult - 1"}},
      {{0}, "10", {}},
  };
  for (const Cas& c : cas) {
    auto p = BlocComplet();
    p->f_isListeCables = false;
    p->f_idZoneDisplayed->vider();
    for (int32_t i : c.ids) p->f_idZoneDisplayed->ajouter(i);
    p->f_solutionTimeDisplayed = c.temps;
    EXPECT_EQ(c.noms, Noms(*Ensemble(std::move(p)))) << c.temps;
  }
}

TEST(TecplotMeshes, PerElementValuesColourFacetsPerPointValuesColourNodes) {
  auto p = BlocComplet();
  p->f_isListeCables = false;
  // Full data range, not symmetric and not inverted: under these settings the greatest value gets
  // the scale's red. BlocComplet sets all three otherwise.
  p->f_TypeDisplayRange = 0;
  p->f_SymmetricDisplayRange = false;
  p->f_InvertColors = false;
  const auto e = Ensemble(std::move(p));
  ASSERT_TRUE(e->AvecBornes());
  auto& parPoint = *const_cast<t_Mesh*>(Enfant(*e, 0));
  auto& parElement = *const_cast<t_Mesh*>(Enfant(*e, 1));
  // A mesh carries colours either per node or per facet, depending on where its zone has values;
  // the other list stays empty.
  EXPECT_EQ(0, parPoint.ListeCoulAmbiantesFacettes().Count());
  EXPECT_EQ(parPoint.f_Noeuds.Count(), parPoint.ListeCoulAmbiantesNoeuds().Count());
  EXPECT_EQ(1, parElement.ListeCoulAmbiantesFacettes().Count());
  EXPECT_EQ(0, parElement.ListeCoulAmbiantesNoeuds().Count());
  // 7.25 × 2 is the maximum of the data range: red.
  const t_coul4Byte rouge = parElement.ListeCoulAmbiantesFacettes().Items()[0];
  const t_coulRGB attendu = CouleurEchelleValeur(0, false, 0, 1);
  EXPECT_EQ((t_coul4Byte{attendu.R, attendu.G, attendu.B, rouge[3]}), rouge);
}

TEST(TecplotMeshes, RowsWithOutsideIndicesAreSkipped) {
  auto p = BlocValeurs({1, 2, 3});
  Ligne(*p->f_listeZoneResultat->get_element(0)->f_listeTriangles, {0, 1, 2});
  // Three rows to be skipped: index 7 in a zone of three points, a negative index, and a row of
  // one index, which makes no element. Only the first row, {0, 1, 2}, becomes a facet.
  Ligne(*p->f_listeZoneResultat->get_element(0)->f_listeTriangles, {0, 7, 2});
  Ligne(*p->f_listeZoneResultat->get_element(0)->f_listeTriangles, {-1, 1});
  Ligne(*p->f_listeZoneResultat->get_element(0)->f_listeTriangles, {2});
  // Keeps the values of the first point only, leaving two points without a row; they read as 0.
  p->f_listeZoneResultat->get_element(0)->f_listePointsPropertiesList.resize(1);
  // BlocValeurs lines the points up on the X axis, so without this move the valid triangle would
  // have no area.
  p->f_listeZoneResultat->get_element(0)->f_listePoints[2] = {0, 1, 0};
  p->nom = "Damaged";
  TSingletonLogger* logger = GetSingletonLogger();
  auto journal = std::make_shared<JournalTecplot>();
  // Must be attached before Ensemble, because the warning is logged while the set builds its
  // meshes.
  logger->AddAppender(journal);
  const auto e = Ensemble(std::move(p));
  // The journal is also held by the local shared pointer, so its lines stay readable after this.
  logger->Free();
  ASSERT_EQ(1, e->NbEnfants());
  EXPECT_EQ(1, Enfant(*e, 0)->f_facettes.Count());
  // The damage is summed up in one warning for the whole set, with its name and both counts, not
  // one line per bad row or point.
  EXPECT_EQ((std::vector<std::string>{"Damaged: 3 element rows naming points outside their zone skipped, "
                                      "2 points without values read as 0"}),
            journal->lignes);
}

// ---- Vectors

TEST(TecplotVectors, TypesLengthsAndRotation) {
  // Type 1 starts at the point and follows the vector, type 2 starts there and goes the opposite
  // way, and type 0 spans both sides of the point. With memeLongueur the length of 1 becomes 0.1
  // and the direction stays.
  struct Cas { int32_t type; bool memeLongueur; t_vect3 debut; t_vect3 fin; };
  // v = (0, 0, 2) turned by -π/2 about X is (0, 2, 0); × 0.5 × scale 1 = (0, 1, 0).
  const Cas cas[] = {
      {1, false, {5, 0, 0}, {5, 1, 0}},
      {2, false, {5, 0, 0}, {5, -1, 0}},
      {0, false, {5, 1, 0}, {5, -1, 0}},
      {1, true, {5, 0, 0}, {5, 0.1f, 0}},
  };
  for (const Cas& c : cas) {
    auto p = std::make_unique<t_pMeshResultTecplot>();
    auto z = std::make_unique<t_zoneResultat>();
    z->f_listePoints = {{5, 0, 0}};
    z->f_listePointsPropertiesList = {{0, 0, 2}};
    p->f_listeZoneResultat->ajouter(std::move(z));
    p->f_PropertiesNames->Add("V");
    p->f_idPropertyDisplayed = 0;
    // Mode 2 takes three columns starting at the displayed one as the vector's components, here
    // (0, 0, 2).
    p->f_DisplayPropertyMode = 2;
    p->f_VectorType = c.type;
    p->f_AllVectorsSameLength = c.memeLongueur;
    p->f_scale = 100;  // not applied to the lengths
    const auto e = Ensemble(std::move(p));
    ASSERT_EQ(1, e->NbEnfants());
    const t_Mesh& m = *Enfant(*e, 0);
    ASSERT_EQ(2, m.f_Noeuds.Count());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.debut[k], m.f_Noeuds.get_element(0)[k], 1e-5) << c.type;
      EXPECT_NEAR(c.fin[k], m.f_Noeuds.get_element(1)[k], 1e-5) << c.type;
    }
    // Whatever the type does to the segment's ends, the internal point stays on the data point.
    EXPECT_EQ((t_vect3{5, 0, 0}), m.f_PointsInt.get_element(0));
  }
}

// ---- Load arrows

TEST(TecplotLoadArrows, ShaftConeAndColours) {
  // A load of 20000 at scale code 1 gives a length of 20000 / 10000 * 1 = 2, so the tip, node 1,
  // is at z = 2.
  const auto f = CreerMeshLoadArrow({1, 0, 0}, {0, 0, 1}, 1, 20000, -1, "A");
  ASSERT_TRUE(f);
  EXPECT_EQ("A", f->GetIdentificateur());
  EXPECT_EQ((t_coulRGB{255, 0, 0}), f->f_couleur);
  ASSERT_EQ(18, f->f_Noeuds.Count());
  EXPECT_EQ((t_vect3{1, 0, 2}), f->f_Noeuds.get_element(1));
  // Nodes 2 to 17 are the 16 points of the cone's base ring. It lies a fifth of the length behind
  // the tip, 2 - 0.4 = 1.6, with a radius of a tenth of the length, 0.2.
  for (int32_t i = 2; i < 18; ++i) {
    const t_vect3 n = f->f_Noeuds.get_element(i);
    EXPECT_NEAR(1.6, n[2], 1e-5);
    EXPECT_NEAR(0.2, std::hypot(n[0] - 1, n[1]), 1e-5);
  }
  EXPECT_EQ(17, f->f_Mailles.Count());
  EXPECT_GT(f->f_facettes.Count(), 0);
  EXPECT_EQ(3, f->LineWidth());

  // A negative load turns the arrow round, putting the tip at z = -2, and gives it another colour.
  const auto g = CreerMeshLoadArrow({1, 0, 0}, {0, 0, 1}, 1, -20000, -1, "B");
  ASSERT_TRUE(g);
  EXPECT_EQ((t_coulRGB{155, 67, 221}), g->f_couleur);
  EXPECT_NEAR(-2, g->f_Noeuds.get_element(1)[2], 1e-5);
}

TEST(TecplotLoadArrows, FilterAndScaleCodes) {
  // The filter is an upper limit on the load: 100 is hidden at limits 0 and 50 and drawn at 150,
  // while -1 means no limit. A load of 1e-6 is too small to draw, so a null pointer is a normal
  // result that callers must expect.
  EXPECT_FALSE(CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, 1, 100, 0, "x"));
  EXPECT_FALSE(CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, 1, 100, 50, "x"));
  EXPECT_TRUE(CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, 1, 100, 150, "x"));
  EXPECT_TRUE(CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, 1, 2e-6f, -1, "x"));
  EXPECT_FALSE(CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, 1, 1e-6f, -1, "x"));
  struct Cas { int32_t code; float f; };
  // Codes -8 to 8 pick a factor from a table, with 1 giving factor 1. 10000 is used as the factor
  // itself, and 9 and -9, just outside the table, fall back to 1.
  const Cas cas[] = {{-8, 0.005f}, {-7, 0.01f}, {-6, 0.02f}, {-5, 0.05f}, {-4, 0.1f}, {-3, 0.2f},
                     {-2, 2.0f / 7}, {-1, 0.5f}, {0, 2.0f / 3}, {1, 1}, {2, 1.5f}, {3, 2},
                     {4, 3.5f}, {5, 5}, {6, 10}, {7, 20}, {8, 40}, {10000, 10000}, {9, 1}, {-9, 1}};
  for (const Cas& c : cas) {
    EXPECT_FLOAT_EQ(c.f, FacteurEchelleFlecheCharge(c.code)) << c.code;
    // A load of 10000 makes the length equal to the factor, so the x of the tip can be compared
    // with it directly.
    const auto f = CreerMeshLoadArrow({0, 0, 0}, {1, 0, 0}, c.code, 10000, -1, "x");
    // The tolerance follows the factor, as these run from 0.005 to 10000.
    EXPECT_NEAR(c.f, f->f_Noeuds.get_element(1)[0], 1e-4 * c.f) << c.code;
  }
}

// ---- Cables

namespace mesh_result_tecplot_test {

// Two cables in one zone of polyline segments: 3 nodes then 2 nodes.
std::unique_ptr<t_pMeshResultTecplot> BlocCables(const std::string& p_resultats, const std::string& p_racine,
                                                 std::vector<float> p_tensions) {
  auto p = std::make_unique<t_pMeshResultTecplot>();
  auto z = std::make_unique<t_zoneResultat>();
  // Points 0 to 2 belong to the first cable, 3 and 4 to the second. The zone itself does not mark
  // where a cable ends; the node counts found elsewhere decide that.
  z->f_listePoints = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, 0, 0}, {1, 0, 3}};
  Ligne(*z->f_listeTriangles, {0, 1});
  Ligne(*z->f_listeTriangles, {1, 2});
  Ligne(*z->f_listeTriangles, {3, 4});
  p->f_listeZoneResultat->ajouter(std::move(z));
  for (float t : p_tensions) {
    auto c = std::make_unique<t_cableResults>();
    c->f_LoadNewton = t;
    p->f_cableResultsList->ajouter(std::move(c));
  }
  p->f_isListeCables = true;
  p->f_ShowCablesTensions = true;
  // The extension of this name decides where the node counts come from: the zones for .yml, a .cst
  // file beside the root for .xml.
  p->f_FilenameXMLorYMLResultsMRA = p_resultats;
  p->f_FilenameRootMRA = p_racine;
  return p;
}

// The process id in the name keeps test processes running at the same time out of each other's
// folder. The caller removes the folder.
fs::path DossierCables() {
  const fs::path d = fs::temp_directory_path() / ("tecplot_cables_" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}

}  // namespace mesh_result_tecplot_test

TEST(TecplotCables, YmlTakesCountsFromZonesAndReversesTensions) {
  // A two-zone set: node counts are the zones' point counts.
  auto p = BlocCables("C:\\runs\\RES.YML", "", {100, 200});
  auto z2 = std::make_unique<t_zoneResultat>();
  z2->f_listePoints = {{2, 0, 0}, {2, 0, 1}};
  Ligne(*z2->f_listeTriangles, {0, 1});
  p->f_listeZoneResultat->ajouter(std::move(z2));
  const auto e = Ensemble(std::move(p));
  EXPECT_EQ((std::vector<int32_t>{5, 2}), e->listeNbNoeudsCables().Items());
  EXPECT_EQ((std::vector<float>{200, 100}), e->listeTensionsCables().Items());
}

TEST(TecplotCables, CstBesideTheRootGivesTheCounts) {
  const fs::path d = DossierCables();
  {
    // Binary mode keeps the \r\n line ends exactly as written.
    std::ofstream f(d / "case1.cst", std::ios::binary);
    // Each SFT block describes one cable. The second number of its first line and the length of
    // its DATAFILS row agree: 3 nodes, then 2.
    f << "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\nSFT\r\n1 3 0 0\r\nDATAFILS\r\n1 2 3\r\nSFT\r\n2 2 0 0\r\nDATAFILS\r\n1 2\r\n";
  }
  // The root names case1.mra and the counts come from case1.cst, so the extension is replaced, not
  // appended to.
  const auto e = Ensemble(BlocCables("res.xml", (d / "case1.mra").string(), {15000, -30000}));
  EXPECT_EQ((std::vector<int32_t>{3, 2}), e->listeNbNoeudsCables().Items());
  ASSERT_EQ(2, e->listeCables().Count());
  EXPECT_EQ(3, e->listeCables().get_element(0)->Count());
  EXPECT_EQ((std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}), e->listeExtStartCables().Items());
  // With counts 3 and 2, the cables end at points 2 and 4.
  EXPECT_EQ((std::vector<t_vect3>{{0, 0, 2}, {1, 0, 3}}), e->listeExtEndCables().Items());
  // The direction at an end points back into the cable and has length 1: from (1, 0, 3) towards
  // (1, 0, 0) it is (0, 0, -3) / 3 = (0, 0, -1).
  EXPECT_EQ((std::vector<t_vect3>{{0, 0, -1}, {0, 0, -1}}), e->listeExtEndCablesDir().Items());
  // One zone mesh, then an arrow at each end of each cable.
  EXPECT_EQ((std::vector<std::string>{"MeshResult - 1", "MeshResult - Cable tension - Cable 1",
                                      "MeshResult - Cable tension - Cable 1",
                                      "MeshResult - Cable tension - Cable 2",
                                      "MeshResult - Cable tension - Cable 2"}),
            Noms(*e));
  fs::remove_all(d);
}

TEST(TecplotCables, MissingCstGivesNoCounts) {
  // A missing file is not an error: the set is still built, but without counts.
  const auto e = Ensemble(BlocCables("res.xml", "/nowhere/at/all/case9", {1, 2}));
  EXPECT_EQ(0, e->listeNbNoeudsCables().Count());
  // Without counts the zone makes one polyline that never ends.
  EXPECT_EQ(1, e->listeCables().Count());
  EXPECT_EQ(0, e->listeExtEndCables().Count());
}

TEST(TecplotCables, TensionCountMismatchDrawsNothing) {
  // A .yml set takes one count per zone, so this single zone makes one cable. Three tensions
  // cannot be matched to it, and only the zone's mesh remains.
  const auto e = Ensemble(BlocCables("r.yml", "", {0, 1, 2}));
  EXPECT_EQ((std::vector<std::string>{"MeshResult - 1"}), Noms(*e));
}

TEST(TecplotCables, SlackCableGetsTheBluePolyline) {
  // Counts from the zone (5 points) make one cable: its polyline runs 0, 1, 2 then 4.
  const auto e = Ensemble(BlocCables("r.yml", "", {0}));
  ASSERT_EQ(2, e->NbEnfants());
  const t_Mesh& m = *Enfant(*e, 1);
  EXPECT_EQ("MeshResult - Cable tension - Cable 1", m.GetIdentificateur());
  EXPECT_EQ((t_coulRGB{0, 0, 255}), m.f_couleur);
  EXPECT_EQ(4, m.f_Noeuds.Count());
  EXPECT_EQ(1, m.f_Mailles.Count());
  EXPECT_EQ(3, m.LineWidth());
}

// ---- The element through the factory

TEST(TecplotElement, RoundTripThroughTheFactory) {
  // A factory of its own, so the registrations here do not touch the shared one.
  ElementFactory usine;
  RegisterSceneElementClasses(usine);
  RegisterStructureResultClasses(usine);
  auto bloc = BlocComplet();
  // Without cables the children are the zone meshes alone, and the names can be compared directly.
  bloc->f_isListeCables = false;
  const auto e = Ensemble(std::move(bloc));
  EXPECT_TRUE(e->f_locked);
  EXPECT_EQ("MESHTECPLOT", e->f_genre);
  EXPECT_EQ(MESHTECPLOT, e->GetGenreElt());
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    e->WriteElt3dToStream(&s, kApres, w, t_SetOfGenreElt(), nullptr, false);
    s.SetPosition(0);
    const auto lu = usine.CreateNewElement(MESHTECPLOT, &s, kApres, w);
    EXPECT_EQ(s.Position(), s.Size());
    const auto* r = dynamic_cast<const t_meshResultTecplot*>(lu.get());
    ASSERT_TRUE(r);
    // The stamp is kApres, hence true: the flag that depends on the stamp must survive as well.
    ExpectBlocsEgaux(*e->pMeshResultTecplot(), *r->pMeshResultTecplot(), true);
    EXPECT_EQ(Noms(*e), Noms(*r));
    // Equal visible ranges show that the element read back is ready for display, with no further
    // call needed.
    EXPECT_EQ(e->f_BornesDataVisibles, r->f_BornesDataVisibles);
  }
  const auto copie = e->get_copy();
  const auto& c = dynamic_cast<const t_meshResultTecplot&>(*copie);
  ExpectBlocsEgaux(*e->pMeshResultTecplot(), *c.pMeshResultTecplot(), true);
  EXPECT_EQ(e->NbEnfants(), c.NbEnfants());
  // The copy must own a block of its own; with a shared one, a change made through either set
  // would alter the other.
  EXPECT_NE(e->pMeshResultTecplot(), c.pMeshResultTecplot());
  e->SetAutoUpdate(false);
  EXPECT_FALSE(e->AutoUpdate());
}
