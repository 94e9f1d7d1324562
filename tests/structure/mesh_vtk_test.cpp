// VTK-style result meshes: records, ranges, the display meshes of each cell type, the
// filter, flip, deformation, arrows, scaling and damaged cells.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "scene/liste_coul4byte.h"
#include "scene/maillage_rig.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/mesh_vtk.h"

namespace mesh_vtk_test {

const t_chaine8 kVersionVTK("12092025");

// Field order matters, since the tests build cells with braces as type, then point indices.
struct CelluleVTK {
  int8_t type;
  std::vector<int32_t> points;
};

// Creates a property without data; the caller fills the list it needs. In these tests p_type 0
// stands for one value per point and 1 for one value per cell.
std::unique_ptr<t_VTKProperty> ProprieteVTK(const std::string& p_nom, int8_t p_type) {
  auto p = std::make_unique<t_VTKProperty>();
  p->f_PropertyName = p_nom;
  p->f_PropertyType = p_type;
  return p;
}

std::unique_ptr<t_VTKProperty> ScalairesVTK(const std::string& p_nom, int8_t p_type, std::vector<float> p_v) {
  auto p = ProprieteVTK(p_nom, p_type);
  for (float v : p_v) p->f_DataScalar->Ajouter(v);
  return p;
}

std::unique_ptr<t_VTKProperty> VecteursVTK(const std::string& p_nom, int8_t p_type, std::vector<t_vect3> p_v) {
  auto p = ProprieteVTK(p_nom, p_type);
  for (const t_vect3& v : p_v) p->f_DataVector->ajouter(v);
  return p;
}

// A block of these points and cells; a cell of type 0 has no type entry (it must be last).
std::unique_ptr<t_pMeshVTK> BlocVTK(std::vector<t_vect3> p_points, std::vector<CelluleVTK> p_cellules) {
  // Nothing is checked here: point indices may be negative or past the list and cells may be too
  // short, which the damaged cell tests rely on.
  auto p = std::make_unique<t_pMeshVTK>();
  p->nom = "VTK result";
  // This colour is the source of the expected values 10, 120, 200 in the tests where no property
  // colours the mesh.
  p->teinte = {10, 120, 200};
  for (const t_vect3& P : p_points) p->f_listePoints->ajouter(P);
  for (const CelluleVTK& c : p_cellules) {
    auto l = std::make_unique<t_liste_entiers>();
    for (int32_t i : c.points) l->ajouter(i);
    p->f_listeElems->Ajouter_liste(std::move(l));
    // Cells and types are paired by position. Leaving out an entry in the middle would shift the
    // types of the cells after it, hence the rule that such a cell comes last.
    if (c.type != 0) p->f_listeElemsType->ajouter(c.type);
  }
  return p;
}

// The element takes over the block. Its display meshes and ranges are ready once SetPMeshVTK
// returns, so tests must set the block's fields before calling this.
std::unique_ptr<t_meshVTK> ElementVTK(std::unique_ptr<t_pMeshVTK> p) {
  auto e = std::make_unique<t_meshVTK>();
  e->SetPMeshVTK(std::move(p));
  return e;
}

// An absent colour list and an empty one both come back as an empty vector, so callers can check
// sizes without testing for null.
std::vector<t_coul4Byte> CouleursVTK(const std::unique_ptr<t_liste_coul4Byte>& l) {
  return l ? l->Items() : std::vector<t_coul4Byte>{};
}

// Returns the first child with that name, or null when there is none or it is not a t_Mesh. The
// pointer belongs to e and is valid only as long as e keeps that child.
const t_Mesh* MeshNommeVTK(const t_meshVTK& e, const std::string& p_nom) {
  for (int32_t i = 0; i < e.NbEnfants(); ++i)
    if (e.Enfant(i)->GetIdentificateur() == p_nom) return dynamic_cast<const t_Mesh*>(e.Enfant(i));
  return nullptr;
}

std::vector<std::string> NomsVTK(const t_meshVTK& e) {
  std::vector<std::string> n;
  for (int32_t i = 0; i < e.NbEnfants(); ++i) n.push_back(e.Enfant(i)->GetIdentificateur());
  return n;
}

// The node triples of the facets (a facet row alternates normal and node).
std::vector<std::array<int32_t, 3>> FacettesVTK(const t_Mesh& m) {
  // Positions 1, 3 and 5 hold the nodes, 0, 2 and 4 the normals, so a row must have at least six
  // entries. The triples index the mesh's own nodes, not the points of the block.
  std::vector<std::array<int32_t, 3>> f;
  for (const auto& l : m.f_facettes.Items()) f.push_back({l->Items()[1], l->Items()[3], l->Items()[5]});
  return f;
}

// The node positions along each mesh line.
std::vector<std::vector<t_vect3>> LignesVTK(const t_Mesh& m) {
  // Node indices are replaced by coordinates, so the expected values do not depend on how the mesh
  // numbers its nodes.
  std::vector<std::vector<t_vect3>> r;
  for (const auto& l : m.f_Mailles.Items()) {
    std::vector<t_vect3> pts;
    for (int32_t i : l->Items()) pts.push_back(m.f_Noeuds.Items()[size_t(i)]);
    r.push_back(pts);
  }
  return r;
}

float LongueurVTK(const t_vect3& a, const t_vect3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Comparing these bytes is the short way to compare two whole blocks, as it covers every field the
// record stores.
std::vector<uint8_t> OctetsBlocVTK(const t_pMeshVTK& p, t_ReelTypeEnum w) {
  TMemoryStream s;
  p.WriteToStream(s, kVersionVTK, w);
  return s.Bytes();
}

// Ten points, a cell of every type 1 to 14 and a last cell without a type entry; scalar
// point data, vector cell data, tensor point data; every display field away from its
// default.
std::unique_ptr<t_pMeshVTK> BlocCompletVTK() {
  std::vector<t_vect3> pts;
  // The points lie on a grid three wide, with odd ones raised by 0.25: point 7 is at (1, 2, 0.25).
  for (int32_t i = 0; i < 10; ++i) pts.push_back({float(i % 3), float(i / 3), 0.25f * float(i % 2)});
  std::vector<CelluleVTK> cellules;
  for (int8_t t = 1; t <= 14; ++t) {
    std::vector<int32_t> c;
    // A cell gets as many points as its type number, up to 8. Type 4 gives 4, 7, 0, 3. A step of 3
    // modulo 10 does not repeat within eight points, so no cell names a point twice.
    for (int32_t k = 0; k < std::min<int32_t>(t, 8); ++k) c.push_back((k * 3 + t) % 10);
    // A quad names its corners around the edge, here (0,0), (1,0), (1,1), (0,1) in x and y, while
    // a pixel names them row by row, which is why the next line swaps the last two.
    if (t == 9) c = {0, 1, 4, 3};
    if (t == 8) c = {0, 1, 3, 4};
    if (t == 5 || t == 6 || t == 7) c = {0, 1, 4, 5, 8};
    cellules.push_back({t, c});
  }
  cellules.push_back({0, {2, 5, 4}});
  auto p = BlocVTK(pts, cellules);
  // The backslashes and the accented letter check that the name is stored and read back as it is.
  p->f_filename = "C:\\calc\\résultat.vtu";
  std::vector<float> s;
  // Ten values, one per point, from -1 to 3.5.
  for (int32_t i = 0; i < 10; ++i) s.push_back(0.5f * float(i) - 1);
  p->f_VTKProperties->ajouter(ScalairesVTK("Pressure", 0, s));
  std::vector<t_vect3> v;
  // Fifteen vectors, one for each cell, the last cell without a type included.
  for (int32_t i = 0; i < 15; ++i) v.push_back({float(i), 1, -0.5f});
  p->f_VTKProperties->ajouter(VecteursVTK("Force", 1, v));
  auto t = ProprieteVTK("Stress", 0);
  for (int32_t i = 0; i < 10; ++i) {
    t_mat33 m{};
    // Eighths of small whole numbers are exact in a float, so they come back unchanged at each
    // width.
    for (int32_t k = 0; k < 9; ++k) m[size_t(k)] = float(i * 9 + k) / 8;
    t->f_DataTensor->ajouter(m);
    // Four numbers per tensor: first a value, which counts in the ranges, then the three
    // components of a direction, which the arrows use.
    t->f_DataTensorExtracted->ajouter({float(i) * 1.5f, 1, 0, 0.25f});
  }
  p->f_VTKProperties->ajouter(std::move(t));
  p->f_idPropertyDisplayed = 0;
  p->f_idPropertyForFilter = 1;
  p->f_filterValues->ajouter(3);
  p->f_filterValues->ajouter(-7);
  p->f_DisplayPropertyAsDirection = true;
  p->f_ShowVector = true;
  p->f_InvertColors = true;
  p->f_TypeDisplayRange = 1;
  p->f_ShowOnlyDataInRange = true;
  p->f_FixedDisplayRange = {-2.5f, 4};
  p->f_AutoUpdate = true;
  p->f_DisplayDeformedMesh = true;
  p->f_DisplayCenteredVector = true;
  p->f_DisplayNormalizedVector = true;
  p->f_flip = true;
  p->f_DimStructuredGrid0 = 3;
  p->f_DimStructuredGrid1 = 4;
  p->f_DimStructuredGrid2 = -1;
  p->f_SmoothMeshFactorDeg = 30;
  return p;
}

// Collects the text of warnings so that a test can compare them. The minimum level is the debug
// level, and append does its own filtering by keeping WARN_LEVEL alone.
class JournalVTK : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string&, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL) lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

ElementFactory& UsineVTK() {
  static ElementFactory usine = [] {
    ElementFactory u;
    RegisterSceneElementClasses(u);
    RegisterStructureResultClasses(u);
    return u;
  }();
  return usine;
}

// Triangle, quad, strip and pixel points that are never collinear three in a row.
const std::vector<t_vect3> kZigzag = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}};

}  // namespace mesh_vtk_test

using namespace mesh_vtk_test;

// ---- Records

TEST(VTKRecords, PropertyRecordBytesAtWidthFour) {
  // Type -2 shows that the type is stored as one signed byte. Each list gets a single entry, so
  // that each count and each kind of value appears once in the expected bytes.
  auto p = ProprieteVTK("Ab", -2);
  p->f_DataScalar->Ajouter(1.5f);
  p->f_DataVector->ajouter({1, 2, 3});
  t_mat33 m{};
  for (int32_t k = 0; k < 9; ++k) m[size_t(k)] = float(k + 1);
  p->f_DataTensor->ajouter(m);
  p->f_DataTensorExtracted->ajouter({4, 3, 2, 1});
  TMemoryStream s;
  p->WriteToStream(s, kVersionVTK, rtSingle);

  std::vector<uint8_t> attendu;
  // Whole numbers are stored low byte first: 2 becomes 02 followed by seven zero bytes. The cast
  // to unsigned makes the shifts well defined for negative values.
  auto i64 = [&](int64_t v) { for (int k = 0; k < 8; ++k) attendu.push_back(uint8_t(uint64_t(v) >> (8 * k))); };
  auto i32 = [&](int32_t v) { for (int k = 0; k < 4; ++k) attendu.push_back(uint8_t(uint32_t(v) >> (8 * k))); };
  auto f32 = [&](float v) {
    uint32_t b;
    // The bit pattern is copied, not converted: 1.5 is 0x3FC00000 and so gives the bytes 00 00 C0
    // 3F.
    std::memcpy(&b, &v, 4);
    i32(int32_t(b));
  };
  // The name is stored as an eight-byte length followed by its characters, with no terminator.
  i64(2);
  attendu.push_back('A');
  attendu.push_back('b');
  attendu.push_back(0xFE);  // ShortInt -2
  // The scalar count takes four bytes, while the counts of the three lists after it take eight.
  i32(1);
  f32(1.5f);
  i64(1);
  for (float v : {1, 2, 3}) f32(v);
  i64(1);  // tensor count
  for (int k = 1; k <= 9; ++k) f32(float(k));
  i64(1);
  for (float v : {4, 3, 2, 1}) f32(v);
  EXPECT_EQ(attendu, s.Bytes());

  s.SetPosition(0);
  t_VTKProperty lu;
  lu.LoadFromStream(s, kVersionVTK, rtSingle);
  // Had the byte been read as unsigned, this would be 254.
  EXPECT_EQ(-2, lu.f_PropertyType);
  EXPECT_EQ(m, lu.f_DataTensor->Items()[0]);
}

TEST(VTKRecords, ParameterRecordRoundTripsAtEachWidth) {
  const auto p = BlocCompletVTK();
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(w));
    const auto o = OctetsBlocVTK(*p, w);
    TMemoryStream s;
    s.Write(o.data(), int64_t(o.size()));
    s.SetPosition(0);
    t_pMeshVTK lu(s, kVersionVTK, w);
    EXPECT_EQ(s.Position(), s.Size());
    // Writing the loaded block again must give the same bytes. A field left out by both the writer
    // and the reader would go unnoticed here, which is why single fields are compared as well.
    EXPECT_EQ(o, OctetsBlocVTK(lu, w));
    EXPECT_EQ(p->f_filename, lu.f_filename);
    EXPECT_EQ(p->f_listePoints->Items(), lu.f_listePoints->Items());
    ASSERT_EQ(15, lu.f_listeElems->Count());
    // Index 14 is the cell without a type entry: its points must survive although the type list is
    // one shorter than the cell list.
    EXPECT_EQ((std::vector<int32_t>{2, 5, 4}), lu.f_listeElems->Get_liste(14)->Items());
    EXPECT_EQ(p->f_listeElemsType->Items(), lu.f_listeElemsType->Items());
    ASSERT_EQ(3, lu.f_VTKProperties->Count());
    EXPECT_EQ(p->f_VTKProperties->ReturnVTKPropertyByIndex(2)->f_DataTensor->Items(),
              lu.f_VTKProperties->ReturnVTKPropertyByIndex(2)->f_DataTensor->Items());
    EXPECT_EQ(1, lu.f_VTKProperties->ReturnVTKPropertyByIndex(1)->f_PropertyType);
    EXPECT_EQ(p->f_filterValues->Items(), lu.f_filterValues->Items());
    EXPECT_EQ(p->f_FixedDisplayRange, lu.f_FixedDisplayRange);
    // The source block sets each of these flags to true, so a flag that the reader skipped and
    // left false would show.
    EXPECT_TRUE(lu.f_flip && lu.f_DisplayNormalizedVector && lu.f_DisplayCenteredVector &&
                lu.f_DisplayDeformedMesh && lu.f_AutoUpdate && lu.f_ShowOnlyDataInRange && lu.f_InvertColors &&
                lu.f_ShowVector && lu.f_DisplayPropertyAsDirection);
    EXPECT_EQ(-1, lu.f_DimStructuredGrid2);
    EXPECT_EQ(30, lu.f_SmoothMeshFactorDeg);
  }
}

TEST(VTKRecords, CopiesAreDeepAndPropertiesFoundByName) {
  const auto p = BlocCompletVTK();
  const auto copie = p->get_copy();
  auto& c = static_cast<t_pMeshVTK&>(*copie);
  // The copy is compared before it is changed; the three additions after this then prove that
  // scalars, points and cells are not shared with the original.
  EXPECT_EQ(OctetsBlocVTK(*p, rtDouble), OctetsBlocVTK(c, rtDouble));
  c.f_VTKProperties->ReturnVTKPropertyByIndex(0)->f_DataScalar->Ajouter(99);
  c.f_listePoints->ajouter({9, 9, 9});
  c.f_listeElems->Get_liste(0)->ajouter(3);
  EXPECT_EQ(10, p->f_VTKProperties->ReturnVTKPropertyByIndex(0)->f_DataScalar->Count());
  EXPECT_EQ(10, p->f_listePoints->Count());
  // Cell 0 has type 1 and therefore a single point, which must still be so after the copy's cell
  // has grown to two.
  EXPECT_EQ(1, p->f_listeElems->Get_liste(0)->Count());

  // The search by name ignores case but needs the whole name: "fORCE" finds "Force", "Forc" finds
  // nothing. An index below 0 or equal to the count gives null.
  EXPECT_EQ(p->f_VTKProperties->ReturnVTKPropertyByIndex(1), p->f_VTKProperties->ReturnVTKProperty("fORCE"));
  EXPECT_EQ(nullptr, p->f_VTKProperties->ReturnVTKProperty("Forc"));
  EXPECT_EQ(nullptr, p->f_VTKProperties->ReturnVTKPropertyByIndex(3));
  EXPECT_EQ(nullptr, p->f_VTKProperties->ReturnVTKPropertyByIndex(-1));
}

TEST(VTKElement, RoundTripThroughTheFactoryAtEachWidth) {
  auto e = ElementVTK(BlocCompletVTK());
  e->SetTranslation({1, 2, 3});
  EXPECT_TRUE(e->f_locked);
  EXPECT_EQ(MESHVTK, e->GetGenreElt());
  EXPECT_EQ("MESHVTK", e->f_genre);
  EXPECT_TRUE(e->AutoUpdate());
  // The setter writes through to the parameter block, so the changed flag is also part of the
  // records written below.
  e->SetAutoUpdate(false);
  EXPECT_FALSE(e->pMeshVTK()->f_AutoUpdate);
  for (t_ReelTypeEnum w : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(w));
    TMemoryStream s;
    e->WriteElt3dToStream(&s, kVersionVTK, w, t_SetOfGenreElt(), nullptr, false);
    s.SetPosition(0);
    const auto lu = UsineVTK().CreateNewElement(MESHVTK, &s, kVersionVTK, w);
    EXPECT_EQ(s.Position(), s.Size());
    const auto* v = dynamic_cast<const t_meshVTK*>(lu.get());
    ASSERT_TRUE(v);
    // The parameters are compared as bytes and the display by names and ranges, since the display
    // is built from the parameters and not taken from the stream.
    EXPECT_EQ(OctetsBlocVTK(*e->pMeshVTK(), w), OctetsBlocVTK(*v->pMeshVTK(), w));
    // The stored display meshes are dropped, the display rebuilt once.
    EXPECT_EQ(NomsVTK(*e), NomsVTK(*v));
    EXPECT_EQ(e->f_BornesDataVisibles, v->f_BornesDataVisibles);
    EXPECT_EQ((t_vect3{1, 2, 3}), v->f_translation);
  }
  const auto copie = e->get_copy();
  const auto& c = static_cast<const t_meshVTK&>(*copie);
  EXPECT_EQ(OctetsBlocVTK(*e->pMeshVTK(), rtSingle), OctetsBlocVTK(*c.pMeshVTK(), rtSingle));
  // Equal content at a different address: the copy owns its own block, so changing one element
  // leaves the other alone.
  EXPECT_NE(e->pMeshVTK(), c.pMeshVTK());
  EXPECT_EQ(e->f_BornesData, c.f_BornesData);
  EXPECT_EQ(NomsVTK(*e), NomsVTK(c));
}

TEST(VTKElement, NothingInDesText) {
  // The mesh has a drawable triangle, so the empty text does not come from an empty element.
  auto e = ElementVTK(BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}}));
  TStringList l;
  e->Ecrire_DebutDansStringList(l, true);
  e->Ecrire_ContenuDansStringList(l, "/tmp/", nullptr, false, true);
  e->Ecrire_FinDansStringList(l, true);
  EXPECT_EQ(0, l.Count());
}

TEST(VTKRecords, TruncationsAndHugeCountsRaiseTheReadError) {
  const auto o = OctetsBlocVTK(*BlocCompletVTK(), rtSingle);
  // Every third length is tried, each one short of the full record. Any exception other than
  // EReadError fails the check.
  for (size_t n = 0; n < o.size(); n += 3) {
    TMemoryStream s;
    s.Write(o.data(), int64_t(n));
    s.SetPosition(0);
    EXPECT_THROW(t_pMeshVTK(s, kVersionVTK, rtSingle), EReadError) << n;
  }
  // A property list claiming two billion properties.
  TMemoryStream s;
  // The stream holds the count and nothing more. The loader must end with the read error, not with
  // a failed allocation for a list of that size.
  WriteIntegerToStream(s, 2000000000);
  s.SetPosition(0);
  t_liste_VTKProperties l;
  EXPECT_THROW(l.LoadFromStream(s, kVersionVTK, rtSingle), EReadError);
}

// ---- Ranges and colours

TEST(VTKRanges, TableOfRanges) {
  // In each case, type picks how the visible range is found: 0 the data range, 1 a range without
  // outliers, 2 the fixed one. The data range always includes 0, so values from 5 to 10 give (0,
  // 10), while -4 to 2 stays as it is.
  struct CasVTK {
    const char* nom;
    std::vector<float> valeurs;
    int32_t type;
    int32_t indice;
    bool existe;
    t_vect2 data;
    t_vect2 visibles;
  };
  std::vector<float> aberrant;
  // A hundred values from 1.00 to 1.99, then 1000. The data range reaches 1000, but the visible
  // one in mode 1 ends at 1.99.
  for (int32_t i = 0; i < 100; ++i) aberrant.push_back(1 + float(i) / 100);
  aberrant.push_back(1000);
  const CasVTK cas[] = {
      {"range holds 0", {5, 6, 7, 8, 9, 10}, 0, 0, true, {0, 10}, {0, 10}},
      {"outlier left out", aberrant, 1, 0, true, {0, 1000}, {1, 1.99f}},
      {"fixed range", {5, 10}, 2, 0, true, {0, 10}, {-1, 3}},
      {"negative values", {-4, 2}, 0, 0, true, {-4, 2}, {-4, 2}},
      {"index outside", {5, 10}, 0, 1, false, {0, 0}, {0, 0}},
  };
  for (const CasVTK& c : cas) {
    SCOPED_TRACE(c.nom);
    // No points and no cells: the ranges come from the property values alone.
    auto p = BlocVTK({}, {});
    p->f_VTKProperties->ajouter(ScalairesVTK("S", 0, c.valeurs));
    p->f_TypeDisplayRange = c.type;
    p->f_FixedDisplayRange = {-1, 3};
    p->f_idPropertyDisplayed = c.indice;
    auto e = ElementVTK(std::move(p));
    // The outputs start at 7, a value no case expects, so they must be written even when the
    // function returns false; they are then all zero.
    float mini = 7, maxi = 7;
    t_vect2 visibles{7, 7};
    EXPECT_EQ(c.existe, e->GetMinMaxPropVTK(c.indice, c.type, mini, maxi, visibles));
    EXPECT_EQ(c.data, (t_vect2{mini, maxi}));
    EXPECT_EQ(c.data, e->f_BornesData);
    const t_vect2 attendu = c.type == 2 ? t_vect2{-1, 3} : c.visibles;
    EXPECT_FLOAT_EQ(attendu[0], visibles[0]);
    EXPECT_FLOAT_EQ(attendu[1], visibles[1]);
    EXPECT_EQ(visibles, e->f_BornesDataVisibles);
  }
}

TEST(VTKRanges, VectorLengthsAndTensorValuesCount) {
  auto p = BlocVTK({}, {});
  // A vector counts by its length, here 5 for (3, 4, 0), and a tensor by the first of its
  // extracted values, here -2. One property holds both, so the range is (-2, 5).
  auto v = VecteursVTK("V", 0, {{3, 4, 0}});
  v->f_DataTensorExtracted->ajouter({-2, 0, 0, 0});
  p->f_VTKProperties->ajouter(std::move(v));
  auto e = ElementVTK(std::move(p));
  float mini = 0, maxi = 0;
  t_vect2 visibles{};
  EXPECT_TRUE(e->GetMinMaxPropVTK(0, 0, mini, maxi, visibles));
  EXPECT_EQ((t_vect2{-2, 5}), (t_vect2{mini, maxi}));
}

TEST(VTKRanges, PropertyOutsideTheListLeavesEverythingInTheParameterColour) {
  auto p = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}, {kVTKTriangle, {2, 3, 4}}});
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 1, {0, 10}));
  // The list has one property, so index 4 names none. The ranges become zero, and the facets take
  // the block's colour with full opacity and stay lit.
  p->f_idPropertyDisplayed = 4;
  auto e = ElementVTK(std::move(p));
  EXPECT_EQ((t_vect2{0, 0}), e->f_BornesData);
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - triangle");
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->f_useLighting);
  ASSERT_EQ(2, int32_t(CouleursVTK(m->f_ListeCoulAmbiantesFacettes).size()));
  for (const t_coul4Byte& c : CouleursVTK(m->f_ListeCoulAmbiantesFacettes)) EXPECT_EQ((t_coul4Byte{10, 120, 200, 255}), c);
  EXPECT_FALSE(m->f_ListeCoulAmbiantesNoeuds && m->f_ListeCoulAmbiantesNoeuds->Count() > 0);
}

TEST(VTKRanges, CellValuesColourFacetsAndPointValuesColourNodes) {
  for (int8_t type : {int8_t(0), int8_t(1)}) {
    SCOPED_TRACE(int(type));
    auto p = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}, {kVTKTriangle, {2, 3, 4}}});
    // Point data needs five values for the five points, cell data two for the two triangles. Both
    // run from 0 to 10, so the first and last entries land on the two ends of the colour scale.
    p->f_VTKProperties->ajouter(ScalairesVTK("S", type, type == 0 ? std::vector<float>{0, 0, 5, 10, 10} : std::vector<float>{0, 10}));
    p->f_idPropertyDisplayed = 0;
    auto e = ElementVTK(std::move(p));
    const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - triangle");
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->f_useLighting);
    // The last argument is the place on the scale, from 0 for the lower end of the range to 1 for
    // the upper end.
    const t_coulRGB bleu = CouleurEchelleValeur(0, false, 0, 0), rouge = CouleurEchelleValeur(0, false, 0, 1);
    if (type == 0) {
      ASSERT_EQ(5, int32_t(CouleursVTK(m->f_ListeCoulAmbiantesNoeuds).size()));
      EXPECT_EQ((t_coul4Byte{rouge.R, rouge.G, rouge.B, 255}), CouleursVTK(m->f_ListeCoulAmbiantesNoeuds)[4]);
      ASSERT_EQ(5, int32_t(CouleursVTK(m->f_ListeCoulSpeculairesNoeuds).size()));
      EXPECT_EQ((t_coul4Byte{50, 200, 50, 255}), CouleursVTK(m->f_ListeCoulSpeculairesNoeuds)[0]);
      // The two kinds of colour exclude each other: with point data the facet list stays empty.
      EXPECT_EQ(0, int32_t(CouleursVTK(m->f_ListeCoulAmbiantesFacettes).size()));
    } else {
      ASSERT_EQ(2, int32_t(CouleursVTK(m->f_ListeCoulAmbiantesFacettes).size()));
      EXPECT_EQ((t_coul4Byte{bleu.R, bleu.G, bleu.B, 255}), CouleursVTK(m->f_ListeCoulAmbiantesFacettes)[0]);
      EXPECT_EQ((t_coul4Byte{rouge.R, rouge.G, rouge.B, 255}), CouleursVTK(m->f_ListeCoulAmbiantesFacettes)[1]);
    }
  }
}

// ---- Surface cells

TEST(VTKSurfaces, FacetsByCellType) {
  // A strip of n points gives n - 2 facets, each moved on by one point. A pixel is cut into 0, 1,
  // 2 and 1, 2, 3, a quad into 0, 1, 2 and 2, 3, 0. A cell without a type entry is drawn as a
  // triangle.
  struct CasVTK {
    const char* nom;
    CelluleVTK cellule;
    const char* mesh;
    std::vector<std::array<int32_t, 3>> facettes;
  };
  const CasVTK cas[] = {
      {"triangle strip", {kVTKTriangleStrip, {0, 1, 2, 3, 4}}, "VTKResult - triangle strip", {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}},
      {"pixel", {kVTKPixel, {0, 1, 2, 3}}, "VTKResult - pixel", {{0, 1, 2}, {1, 2, 3}}},
      {"quad", {kVTKQuad, {0, 2, 3, 1}}, "VTKResult - quad", {{0, 1, 2}, {2, 3, 0}}},
      {"triangle", {kVTKTriangle, {2, 1, 0}}, "VTKResult - triangle", {{0, 1, 2}}},
      {"no type entry", {0, {0, 1, 2}}, "VTKResult - triangle", {{0, 1, 2}}},
  };
  for (const CasVTK& c : cas) {
    SCOPED_TRACE(c.nom);
    auto e = ElementVTK(BlocVTK(kZigzag, {c.cellule}));
    EXPECT_EQ((std::vector<std::string>{c.mesh}), NomsVTK(*e));
    const t_Mesh* m = MeshNommeVTK(*e, c.mesh);
    ASSERT_TRUE(m);
    // Triangle 2, 1, 0 still gives 0, 1, 2, because the mesh numbers its nodes as the cell names
    // them. The check on the first node's position below tells this apart from a changed order.
    EXPECT_EQ(c.facettes, FacettesVTK(*m));
    // Nodes come in the order of first use.
    EXPECT_EQ(kZigzag[size_t(c.cellule.points[0])], m->f_Noeuds.Items()[0]);
  }
}

TEST(VTKSurfaces, TypesTwoAndTenToFourteenDrawNothing) {
  // 15 and -3 lie outside the listed types and must be passed over in the same way.
  for (int8_t t : {2, 10, 11, 12, 13, 14, 15, -3}) {
    auto e = ElementVTK(BlocVTK(kZigzag, {{t, {0, 1, 2, 3}}}));
    EXPECT_EQ(0, e->NbEnfants()) << int(t);
  }
}

TEST(VTKSurfaces, DirectionDisplayDrawsNodesOnlyAndSmoothingRuns) {
  auto p = BlocVTK(kZigzag, {{kVTKTriangleStrip, {0, 1, 2, 3, 4}}});
  p->f_DisplayPropertyAsDirection = true;
  auto e = ElementVTK(std::move(p));
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - triangle strip");
  ASSERT_TRUE(m);
  EXPECT_EQ(5, m->f_Noeuds.Count());
  // The five nodes stay in the mesh but no facet joins them.
  EXPECT_EQ(0, m->f_facettes.Count());

  auto q = BlocVTK(kZigzag, {{kVTKTriangleStrip, {0, 1, 2, 3, 4}}});
  q->f_SmoothMeshFactorDeg = 40;
  auto lisse = ElementVTK(std::move(q));
  auto brut = ElementVTK(BlocVTK(kZigzag, {{kVTKTriangleStrip, {0, 1, 2, 3, 4}}}));
  // Smoothing gives each facet vertex a normal of its own.
  EXPECT_EQ(3, MeshNommeVTK(*brut, "VTKResult - triangle strip")->f_Normales.Count());
  // Without smoothing there is one normal for each of the three facets. Smoothing keeps these and
  // adds one per facet corner, 3 times 3, which makes 12.
  EXPECT_EQ(3 + 9, MeshNommeVTK(*lisse, "VTKResult - triangle strip")->f_Normales.Count());
}

TEST(VTKSurfaces, ShowOnlyDataInRangeSkipsTrianglesButNotQuads) {
  std::vector<t_vect3> pts = kZigzag;
  pts.push_back({3, 1, 0});
  auto p = BlocVTK(pts, {{kVTKTriangle, {0, 1, 2}}, {kVTKTriangle, {2, 3, 4}}, {kVTKQuad, {2, 4, 5, 3}}});
  // One value per cell: the second triangle and the quad both have 10, outside the range from 0 to
  // 5. The triangle disappears, yet the quad keeps its two facets.
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 1, {1, 10, 10}));
  p->f_idPropertyDisplayed = 0;
  p->f_TypeDisplayRange = kVTKBornesFixes;
  p->f_FixedDisplayRange = {0, 5};
  p->f_ShowOnlyDataInRange = true;
  auto e = ElementVTK(std::move(p));
  EXPECT_EQ((std::vector<std::array<int32_t, 3>>{{0, 1, 2}}), FacettesVTK(*MeshNommeVTK(*e, "VTKResult - triangle")));
  EXPECT_EQ(2, MeshNommeVTK(*e, "VTKResult - quad")->f_facettes.Count());
}

TEST(VTKSurfaces, ShowOnlyDataInRangeWithPointDataKeepsFacetsWithOnePointInRange) {
  auto p = BlocVTK(kZigzag, {{kVTKTriangleStrip, {0, 1, 2, 3, 4}}});
  // Only point 0 lies in the range. The first facet of the strip uses it and stays; the other two
  // use points 1 to 4 and are dropped.
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 0, {1, 10, 10, 10, 10}));
  p->f_idPropertyDisplayed = 0;
  p->f_TypeDisplayRange = kVTKBornesFixes;
  p->f_FixedDisplayRange = {0, 5};
  p->f_ShowOnlyDataInRange = true;
  auto e = ElementVTK(std::move(p));
  EXPECT_EQ((std::vector<std::array<int32_t, 3>>{{0, 1, 2}}), FacettesVTK(*MeshNommeVTK(*e, "VTKResult - triangle strip")));
}

// ---- Vertex and line cells

TEST(VTKVertices, PointsAndOutOfRangePointsLeftOut) {
  auto p = BlocVTK({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{kVTKVertex, {0}}, {kVTKVertex, {1, 2}}, {kVTKVertex, {2}}});
  auto sans = ElementVTK(BlocVTK({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{kVTKVertex, {0}}, {kVTKVertex, {1, 2}}}));
  // The second cell names points 1 and 2, but only its first point is drawn.
  EXPECT_EQ((std::vector<t_vect3>{{0, 0, 0}, {1, 0, 0}}), MeshNommeVTK(*sans, "VTKResult - Vertex")->f_PointsInt.Items());
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 0, {1, 10, 2}));
  p->f_idPropertyDisplayed = 0;
  p->f_TypeDisplayRange = kVTKBornesFixes;
  p->f_FixedDisplayRange = {0, 5};
  p->f_ShowOnlyDataInRange = true;
  auto e = ElementVTK(std::move(p));
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - Vertex");
  ASSERT_TRUE(m);
  EXPECT_EQ((std::vector<t_vect3>{{0, 0, 0}, {2, 0, 0}}), m->f_PointsInt.Items());
  // The colours must be left out together with their points, or the remaining ones would belong to
  // the wrong points.
  EXPECT_EQ(2, int32_t(CouleursVTK(m->f_ListeCoulAmbiantesPointsInt).size()));
}

TEST(VTKLines, ChainingAndPolygons) {
  const std::vector<t_vect3> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  // The second line starts at point 2, where the first ended, so it joins the same row and point 2
  // appears twice. The third starts at point 0, not at 3, and opens a new row.
  auto e = ElementVTK(BlocVTK(pts, {{kVTKLine, {1, 2}}, {kVTKLine, {2, 3}}, {kVTKLine, {0, 1}}}));
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - line");
  ASSERT_TRUE(m);
  EXPECT_EQ((std::vector<std::vector<t_vect3>>{{pts[1], pts[2], pts[2], pts[3]}, {pts[0], pts[1]}}), LignesVTK(*m));

  auto poly = ElementVTK(BlocVTK(pts, {{kVTKPolygon, {0, 1, 2}}, {kVTKPolygon, {2, 3, 0}}}));
  // A polygon is closed by repeating its first point, and each one keeps a row of its own.
  EXPECT_EQ((std::vector<std::vector<t_vect3>>{{pts[0], pts[1], pts[2], pts[0]}, {pts[2], pts[3], pts[0], pts[2]}}),
            LignesVTK(*MeshNommeVTK(*poly, "VTKResult - polygon")));
  auto pl = ElementVTK(BlocVTK(pts, {{kVTKPolyLine, {0, 1, 2}}, {kVTKPolyLine, {2, 3}}}));
  EXPECT_EQ(1, MeshNommeVTK(*pl, "VTKResult - poly line")->f_Mailles.Count());
}

TEST(VTKLines, WithoutNodeColoursLinesTakeWidthTwoAndTheContrastingColour) {
  const std::vector<t_vect3> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  auto e = ElementVTK(BlocVTK(pts, {{kVTKLine, {0, 1}}, {kVTKLine, {2, 3}}}));
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - line");
  ASSERT_TRUE(m);
  EXPECT_EQ(2, m->LineWidth());
  // The colour is packed with red in the low byte, then green, then blue, and is unpacked the same
  // way on the next line to get the expected bytes.
  const TColor c = CouleurContrastee(TColor(10 | (120 << 8) | (200 << 16)));
  const t_coul4Byte attendu{uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), 255};
  // The two lines do not touch, so they form two rows, and there is one colour per row.
  EXPECT_EQ((std::vector<t_coul4Byte>{attendu, attendu}), CouleursVTK(m->f_ListeCoulAmbiantesMailles));

  // With a point property and a range every node is coloured: the lines keep theirs.
  auto p = BlocVTK(pts, {{kVTKLine, {0, 1}}, {kVTKLine, {2, 3}}});
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 0, {0, 1, 2, 3}));
  p->f_idPropertyDisplayed = 0;
  auto colore = ElementVTK(std::move(p));
  const t_Mesh* mc = MeshNommeVTK(*colore, "VTKResult - line");
  EXPECT_NE(2, mc->LineWidth());
  EXPECT_EQ(4, int32_t(CouleursVTK(mc->f_ListeCoulAmbiantesNoeuds).size()));
}

TEST(VTKLines, FilterRoundsHalvesToEven) {
  std::vector<t_vect3> pts;
  for (int32_t i = 0; i < 8; ++i) pts.push_back({float(i), 0, 0});
  auto p = BlocVTK(pts, {{kVTKLine, {0, 1}}, {kVTKLine, {2, 3}}, {kVTKLine, {4, 5}}, {kVTKLine, {6, 7}}});
  // The values round to 2, 3, 2 and 4. Filter value 2 keeps the first and third cells; rounding
  // 2.5 upwards would lose the third.
  p->f_VTKProperties->ajouter(ScalairesVTK("F", 1, {1.6f, 2.7f, 2.5f, 3.5f}));
  p->f_idPropertyForFilter = 0;
  p->f_filterValues->ajouter(2);
  auto e = ElementVTK(std::move(p));
  EXPECT_EQ((std::vector<std::vector<t_vect3>>{{pts[0], pts[1]}, {pts[4], pts[5]}}),
            LignesVTK(*MeshNommeVTK(*e, "VTKResult - line")));
}

TEST(VTKLines, ShowOnlyDataInRangeLeavesOutLinesWithNoPointInRange) {
  const std::vector<t_vect3> pts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  auto p = BlocVTK(pts, {{kVTKLine, {0, 1}}, {kVTKLine, {2, 3}}});
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 0, {1, 10, 10, 10}));
  p->f_idPropertyDisplayed = 0;
  p->f_TypeDisplayRange = kVTKBornesFixes;
  p->f_FixedDisplayRange = {0, 5};
  p->f_ShowOnlyDataInRange = true;
  auto e = ElementVTK(std::move(p));
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - line");
  // Lines are dropped but nodes are not: both ends of the hidden line remain in the mesh.
  EXPECT_EQ(4, m->f_Noeuds.Count());
  EXPECT_EQ(1, m->f_Mailles.Count());
}

// ---- Flip, deformation and arrows

TEST(VTKPoints, FlipMirrorsPointsAndVectors) {
  auto p = BlocVTK({{1, 2, 3}}, {{kVTKVertex, {0}}});
  p->f_VTKProperties->ajouter(VecteursVTK("V", 0, {{0, 1, 0}}));
  p->f_idPropertyDisplayed = 0;
  p->f_ShowVector = true;
  p->f_flip = true;
  auto e = ElementVTK(std::move(p));
  // Flipping negates y, and it does so for the vector as well: (0, 1, 0) becomes (0, -1, 0), so
  // the arrow runs from y = -2 to y = -3.
  EXPECT_EQ((std::vector<t_vect3>{{1, -2, 3}}), MeshNommeVTK(*e, "VTKResult - Vertex")->f_PointsInt.Items());
  const t_Mesh* f = MeshNommeVTK(*e, "VTKResult - pt data vectors");
  ASSERT_TRUE(f);
  EXPECT_EQ((std::vector<t_vect3>{{1, -2, 3}, {1, -3, 3}}), f->f_Noeuds.Items());
  EXPECT_FALSE(f->f_useLighting);
}

TEST(VTKPoints, DeformedMeshMovesByDisplacementsOnlyWhenCountsMatch) {
  // Two displacements match the two points and move the first from (1, 2, 3) to (1.5, 2, 2). With
  // only one displacement, no point moves. The test selects no property by index, so this one is
  // found by its name.
  for (int32_t n : {2, 1}) {
    auto p = BlocVTK({{1, 2, 3}, {0, 0, 0}}, {{kVTKVertex, {0}}, {kVTKVertex, {1}}});
    std::vector<t_vect3> d(size_t(n), t_vect3{0.5f, 0, -1});
    p->f_VTKProperties->ajouter(VecteursVTK("Displacements", 0, d));
    p->f_DisplayDeformedMesh = true;
    auto e = ElementVTK(std::move(p));
    const auto& pts = MeshNommeVTK(*e, "VTKResult - Vertex")->f_PointsInt.Items();
    EXPECT_EQ((n == 2 ? t_vect3{1.5f, 2, 2} : t_vect3{1, 2, 3}), pts[0]) << n;
  }
}

TEST(VTKArrows, LengthsCentringAndTensors) {
  // A plain arrow adds the vector to the point; a normalised one has length 0.5; a centred one has
  // its middle at the point. With the deformed mesh shown, the arrow runs against the vector, from
  // z = 1 to -1. A tensor arrow has length 0.1 whatever the size of its direction.
  struct CasVTK {
    const char* nom;
    bool norme, centre, deforme, tenseur;
    t_vect3 debut, fin;
  };
  // Point (1, 1, 1), vector (0, 0, 2); the tensor's direction (0, 0, 7).
  const CasVTK cas[] = {
      {"plain", false, false, false, false, {1, 1, 1}, {1, 1, 3}},
      {"normalised", true, false, false, false, {1, 1, 1}, {1, 1, 1.5f}},
      {"centred", true, true, false, false, {1, 1, 0.75f}, {1, 1, 1.25f}},
      {"deformed", false, false, true, false, {1, 1, 1}, {1, 1, -1}},
      {"deformed centred", false, true, true, false, {1, 1, 2}, {1, 1, 0}},
      {"tensor", false, false, false, true, {1, 1, 1}, {1, 1, 1.1f}},
  };
  for (const CasVTK& c : cas) {
    SCOPED_TRACE(c.nom);
    // The block has a point but no cells, as arrows for point data need only the points.
    auto p = BlocVTK({{1, 1, 1}}, {});
    auto P = ProprieteVTK("P", 0);
    if (c.tenseur) {
      // The matrix stays zero, so the expected direction can come only from the extracted values,
      // after the leading 4.
      P->f_DataTensor->ajouter(t_mat33{});
      P->f_DataTensorExtracted->ajouter({4, 0, 0, 7});
    } else {
      P->f_DataVector->ajouter({0, 0, 2});
    }
    p->f_VTKProperties->ajouter(std::move(P));
    p->f_idPropertyDisplayed = 0;
    p->f_ShowVector = true;
    p->f_DisplayNormalizedVector = c.norme;
    p->f_DisplayCenteredVector = c.centre;
    p->f_DisplayDeformedMesh = c.deforme;
    auto e = ElementVTK(std::move(p));
    const t_Mesh* f = MeshNommeVTK(*e, "VTKResult - pt data vectors");
    ASSERT_TRUE(f);
    ASSERT_EQ(2, f->f_Noeuds.Count());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(c.debut[size_t(k)], f->f_Noeuds.Items()[0][size_t(k)], 1e-6);
      EXPECT_NEAR(c.fin[size_t(k)], f->f_Noeuds.Items()[1][size_t(k)], 1e-6);
    }
    EXPECT_EQ(1, f->f_Mailles.Count());
  }
}

TEST(VTKArrows, CellArrowsStartAtCentresAndNoArrowFreesTheMesh) {
  auto p = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}});
  p->f_VTKProperties->ajouter(VecteursVTK("V", 1, {{3, 0, 0}}));
  p->f_idPropertyDisplayed = 0;
  p->f_ShowVector = true;
  auto e = ElementVTK(std::move(p));
  const t_Mesh* f = MeshNommeVTK(*e, "VTKResult - cell data vectors");
  ASSERT_TRUE(f);
  // The centre of (0,0), (0,1) and (1,0) is (1/3, 1/3), the mean of the cell's points.
  EXPECT_NEAR(1.0f / 3, f->f_Noeuds.Items()[0][0], 1e-6);
  EXPECT_NEAR(1.0f / 3, f->f_Noeuds.Items()[0][1], 1e-6);
  EXPECT_NEAR(3, LongueurVTK(f->f_Noeuds.Items()[0], f->f_Noeuds.Items()[1]), 1e-5);

  auto q = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}});
  q->f_VTKProperties->ajouter(ScalairesVTK("S", 0, {1, 2, 3, 4, 5}));
  q->f_idPropertyDisplayed = 0;
  q->f_ShowVector = true;
  auto sans = ElementVTK(std::move(q));
  // A scalar has no direction, so no arrow is made, and the empty arrow mesh must not stay among
  // the children.
  EXPECT_EQ((std::vector<std::string>{"VTKResult - triangle"}), NomsVTK(*sans));
}

// ---- Scaling

TEST(VTKElement, ScaleDoublesPointsAndKeepsStoredRanges) {
  auto p = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 2}}, {kVTKTriangle, {2, 3, 4}}});
  p->f_VTKProperties->ajouter(ScalairesVTK("S", 1, {2, 8}));
  p->f_idPropertyDisplayed = 0;
  p->posi = {1, 0, 0};
  auto e = ElementVTK(std::move(p));
  // Ranges set by hand stay: scaling rebuilds with the stored ones.
  e->f_BornesDataVisibles = {0, 4};
  e->ScaleElem(2, nullptr);
  std::vector<t_vect3> doubles;
  for (const t_vect3& P : kZigzag) doubles.push_back({2 * P[0], 2 * P[1], 2 * P[2]});
  EXPECT_EQ(doubles, e->pMeshVTK()->f_listePoints->Items());
  // Called with null as its second argument, scaling also doubles the position.
  EXPECT_EQ((t_vect3{2, 0, 0}), e->pMeshVTK()->posi);
  EXPECT_EQ((t_vect2{0, 8}), e->f_BornesData);
  EXPECT_EQ((t_vect2{0, 4}), e->f_BornesDataVisibles);
  const t_Mesh* m = MeshNommeVTK(*e, "VTKResult - triangle");
  ASSERT_TRUE(m);
  EXPECT_EQ(doubles[1], m->f_Noeuds.Items()[1]);
  // Value 8 is past the displayed range (0, 4): the scale's top colour.
  const t_coulRGB rouge = CouleurEchelleValeur(0, false, 0, 2);
  EXPECT_EQ((t_coul4Byte{rouge.R, rouge.G, rouge.B, 255}), CouleursVTK(m->f_ListeCoulAmbiantesFacettes)[1]);

  e->ScaleElem(0.5f, e.get());
  // When the element itself is the second argument, its position is left as it was.
  EXPECT_EQ((t_vect3{2, 0, 0}), e->pMeshVTK()->posi);
}

// ---- Damaged cells

TEST(VTKDamagedCells, CellsOutsideThePointsOrTooShortAreSkippedWithOneLine) {
  // The list has five points, so indices 9, 5 and -1 are outside it; 5 is the first one past the
  // end. The other four damaged cells have too few points for their type, down to none for the
  // vertex. Only the last triangle can be drawn.
  auto p = BlocVTK(kZigzag, {{kVTKTriangle, {0, 1, 9}},
                          {kVTKQuad, {0, 1, 2}},
                          {kVTKLine, {3}},
                          {kVTKVertex, {}},
                          {kVTKPixel, {0, 1, 2}},
                          {kVTKTriangleStrip, {0, -1, 2}},
                          {kVTKPolygon, {0, 1, 5}},
                          {kVTKTriangle, {0, 1, 2}}});
  // One vector for each of the eight cells, so skipped cells still use up their place and the last
  // cell keeps its own vector.
  p->f_VTKProperties->ajouter(VecteursVTK("V", 1, std::vector<t_vect3>(8, t_vect3{1, 0, 0})));
  p->f_idPropertyDisplayed = 0;
  p->f_ShowVector = true;
  p->nom = "Damaged";
  TSingletonLogger* logger = GetSingletonLogger();
  auto journal = std::make_shared<JournalVTK>();
  // The journal must be attached before the element is built, because the warning is raised during
  // that step.
  logger->AddAppender(journal);
  auto e = ElementVTK(std::move(p));
  logger->Free();
  EXPECT_EQ((std::vector<std::string>{"VTKResult - triangle", "VTKResult - cell data vectors"}), NomsVTK(*e));
  EXPECT_EQ(1, MeshNommeVTK(*e, "VTKResult - triangle")->f_facettes.Count());
  // Two nodes are one arrow: a skipped cell gets none, as it has no usable centre.
  EXPECT_EQ(2, MeshNommeVTK(*e, "VTKResult - cell data vectors")->f_Noeuds.Count());
  // The seven damaged cells share one warning, which opens with the name of the block.
  EXPECT_EQ((std::vector<std::string>{"Damaged: 7 cells with too few points or naming points outside the list skipped"}),
            journal->lignes);
}
