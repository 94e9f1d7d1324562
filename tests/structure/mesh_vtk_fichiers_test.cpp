// MESHVTK element records written by an independent script (data/ecrire_vtk.py) read
// through the factory, then damaged copies of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_factory.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/mesh_vtk.h"
#include "support/locale_free_numbers.h"

namespace mesh_vtk_fichiers_test {

namespace fs = std::filesystem;
// The path starts from the source directory given by the build, so the tests find their data
// whatever the working directory is.
const fs::path kDonneesVTK = fs::path(TRIMORA_TEST_SOURCE_DIR) / "data";
const t_chaine8 kVersionFichiersVTK("12092025");

// Widening a float to double is exact, so the text depends only on the float's value and on the 9
// passed along. The expected file must have been written with the same formatting, since lines are
// compared as text.
std::string FmtVTK(float v) { return testsupport::TexteGC(double(v), 9); }

// The separator goes before each number but the first, and n = 0 gives an empty string without
// touching v, so an empty list's data pointer is fine here.
std::string ReelsVTK(const float* v, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + FmtVTK(v[i]);
  return s;
}

// Flattens the list by reading on from its first element, so V must be a packed array of floats
// with no padding. Two vectors of three floats give six numbers. The empty list is answered first
// because l[0] would not exist.
template <class V>
std::string VecteursVTK(const std::vector<V>& l) {
  return l.empty() ? "" : ReelsVTK(l[0].data(), l.size() * l[0].size());
}

std::string EntiersVTK(const std::vector<int32_t>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s;
}

// The mesh as the script's table lists it.
std::vector<std::string> LignesVTK(const t_meshVTK& e) {
  std::vector<std::string> l;
  // Each line is name, tab, value. The names and their order must match vtk_attendu.txt exactly,
  // because the test compares the two lists of lines whole.
  auto note = [&](const std::string& n, const std::string& v) { l.push_back(n + "\t" + v); };
  auto drapeau = [&](const std::string& n, bool b) { note(n, b ? "1" : "0"); };
  const t_pMeshVTK& p = *e.pMeshVTK();
  // Translation and rotation belong to the element itself; the lines after them are read from its
  // parameter block.
  note("translation", ReelsVTK(e.f_translation.data(), 3));
  note("rotation", ReelsVTK(e.f_rotation.data(), 3));
  note("teinte", std::to_string(p.teinte.R) + " " + std::to_string(p.teinte.G) + " " + std::to_string(p.teinte.B));
  note("alpha", std::to_string(p.alpha));
  note("posi", ReelsVTK(p.posi.data(), 3));
  note("angles", ReelsVTK(p.angles.data(), 3));
  note("distorsion", ReelsVTK(p.distorsion.data(), 3));
  note("nom", p.nom);
  drapeau("visible", p.visible);
  note("f_filename", p.f_filename);
  note("f_listePoints", VecteursVTK(p.f_listePoints->Items()));
  // The cell count is listed before the cells, so a missing or extra cell shows in the count as
  // well as in its own line.
  note("f_listeElems", std::to_string(p.f_listeElems->Count()));
  for (int32_t j = 0; j < p.f_listeElems->Count(); ++j)
    note("f_listeElems[" + std::to_string(j) + "]", EntiersVTK(p.f_listeElems->Get_liste(j)->Items()));
  // The types are copied into 32-bit integers because EntiersVTK takes only that kind of list.
  std::vector<int32_t> types(p.f_listeElemsType->Items().begin(), p.f_listeElemsType->Items().end());
  note("f_listeElemsType", EntiersVTK(types));
  note("f_VTKProperties", std::to_string(p.f_VTKProperties->Count()));
  for (int32_t i = 0; i < p.f_VTKProperties->Count(); ++i) {
    // The index stays below Count(), so the lookup yields a property and the pointer can be
    // dereferenced.
    const t_VTKProperty& q = *p.f_VTKProperties->ReturnVTKPropertyByIndex(i);
    const std::string n = "prop[" + std::to_string(i) + "]";
    note(n + ".f_PropertyName", q.f_PropertyName);
    note(n + ".f_PropertyType", std::to_string(q.f_PropertyType));
    note(n + ".f_DataScalar", ReelsVTK(q.f_DataScalar->Items().data(), q.f_DataScalar->Items().size()));
    note(n + ".f_DataVector", VecteursVTK(q.f_DataVector->Items()));
    note(n + ".f_DataTensor", VecteursVTK(q.f_DataTensor->Items()));
    note(n + ".f_DataTensorExtracted", VecteursVTK(q.f_DataTensorExtracted->Items()));
  }
  note("f_idPropertyDisplayed", std::to_string(p.f_idPropertyDisplayed));
  note("f_idPropertyForFilter", std::to_string(p.f_idPropertyForFilter));
  note("f_filterValues", EntiersVTK(p.f_filterValues->Items()));
  drapeau("f_DisplayPropertyAsDirection", p.f_DisplayPropertyAsDirection);
  drapeau("f_ShowVector", p.f_ShowVector);
  drapeau("f_InvertColors", p.f_InvertColors);
  note("f_TypeDisplayRange", std::to_string(p.f_TypeDisplayRange));
  drapeau("f_ShowOnlyDataInRange", p.f_ShowOnlyDataInRange);
  note("f_FixedDisplayRange", ReelsVTK(p.f_FixedDisplayRange.data(), 2));
  drapeau("f_AutoUpdate", p.f_AutoUpdate);
  drapeau("f_DisplayDeformedMesh", p.f_DisplayDeformedMesh);
  drapeau("f_DisplayCenteredVector", p.f_DisplayCenteredVector);
  drapeau("f_DisplayNormalizedVector", p.f_DisplayNormalizedVector);
  drapeau("f_flip", p.f_flip);
  note("f_DimStructuredGrid0", std::to_string(p.f_DimStructuredGrid0));
  note("f_DimStructuredGrid1", std::to_string(p.f_DimStructuredGrid1));
  note("f_DimStructuredGrid2", std::to_string(p.f_DimStructuredGrid2));
  note("f_SmoothMeshFactorDeg", FmtVTK(p.f_SmoothMeshFactorDeg));
  return l;
}

// A file that cannot be opened gives an empty list. That can never equal the output of LignesVTK,
// so the comparison fails instead of passing silently.
std::vector<std::string> LignesFichierVTK(const fs::path& f) {
  std::ifstream in(f);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// Binary mode keeps the bytes unchanged on platforms that translate line ends. A missing file
// gives an empty vector.
std::vector<uint8_t> OctetsFichierVTK(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ElementFactory& UsineFichiersVTK() {
  // The lambda runs once, on the first call, so the classes are registered a single time and later
  // calls share the same factory.
  static ElementFactory usine = [] {
    ElementFactory u;
    RegisterSceneElementClasses(u);
    RegisterStructureResultClasses(u);
    return u;
  }();
  return usine;
}

// The element read from the bytes, or none when the stream read error was raised.
std::unique_ptr<t_element3D> LireVTK(const std::vector<uint8_t>& o, t_ReelTypeEnum w, bool& pv_erreur) {
  TMemoryStream s;
  if (!o.empty()) s.Write(o.data(), int64_t(o.size()));
  // Writing leaves the position at the end of the data, so it must go back to 0 or the factory
  // would find nothing to read.
  s.SetPosition(0);
  pv_erreur = false;
  try {
    return UsineFichiersVTK().CreateNewElement(MESHVTK, &s, kVersionFichiersVTK, w);
  } catch (const EReadError&) {
    // Only EReadError is turned into a flag. Any other exception leaves the function and fails the
    // calling test, which is how a wrong kind of failure is noticed.
    pv_erreur = true;
  }
  return nullptr;
}

struct LargeurVTK {
  int octets;
  t_ReelTypeEnum w;
};
// Bytes per stored real, paired with the matching width constant. The byte count also selects the
// data file: 10 leads to vtk_w10.bin.
const LargeurVTK kLargeursVTK[] = {{4, rtSingle}, {8, rtDouble}, {10, rtExtended}};

fs::path FichierVTK(const LargeurVTK& c) { return kDonneesVTK / ("vtk_w" + std::to_string(c.octets) + ".bin"); }

}  // namespace mesh_vtk_fichiers_test

using namespace mesh_vtk_fichiers_test;

// For each real width, the record is checked in three ways: its fields against the script's table,
// the names of the display meshes built from it, and its bytes once written again.
TEST(VTKScriptFiles, FactoryReadsTheScriptsRecords) {
  for (const LargeurVTK& c : kLargeursVTK) {
    SCOPED_TRACE(FichierVTK(c).string());
    const auto o = OctetsFichierVTK(FichierVTK(c));
    ASSERT_FALSE(o.empty());
    TMemoryStream s;
    s.Write(o.data(), int64_t(o.size()));
    s.SetPosition(0);
    const auto e = UsineFichiersVTK().CreateNewElement(MESHVTK, &s, kVersionFichiersVTK, c.w);
    // The reader must consume the whole file; a field read at the wrong width or left out would
    // stop it elsewhere.
    EXPECT_EQ(s.Position(), s.Size());
    const auto* v = dynamic_cast<const t_meshVTK*>(e.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(LignesFichierVTK(kDonneesVTK / "vtk_attendu.txt"), LignesVTK(*v));
    // The expected names follow the VTK cell type numbers upwards, from vertex (1) to quad (9),
    // with no mesh for type 2.
    std::vector<std::string> noms;
    for (int32_t i = 0; i < v->NbEnfants(); ++i) noms.push_back(v->Enfant(i)->GetIdentificateur());
    EXPECT_EQ((std::vector<std::string>{"VTKResult - Vertex", "VTKResult - line", "VTKResult - poly line",
                                        "VTKResult - triangle", "VTKResult - triangle strip", "VTKResult - polygon",
                                        "VTKResult - pixel", "VTKResult - quad"}),
              noms);
    // Written again, the record is the script's up to the children (the display meshes).
    TMemoryStream r;
    const_cast<t_meshVTK*>(v)->WriteElt3dToStream(&r, kVersionFichiersVTK, c.w, t_SetOfGenreElt(), nullptr, false);
    const std::vector<uint8_t> relu = r.Bytes();
    // The rewritten record also holds the display meshes, so it is longer. This must hold before
    // the next line, which takes a range of o.size() - 8 bytes from it.
    ASSERT_GT(relu.size(), o.size());
    EXPECT_EQ(std::vector<uint8_t>(o.begin(), o.end() - 8), std::vector<uint8_t>(relu.begin(), relu.begin() + int64_t(o.size()) - 8));
  }
}

// Damaged input may end in just two ways, a mesh or EReadError. A null result without the error,
// or another exception, fails the test.
TEST(VTKScriptFiles, TruncationsAndByteChangesEndWithAMeshOrTheReadError) {
  for (const LargeurVTK& c : kLargeursVTK) {
    SCOPED_TRACE(FichierVTK(c).string());
    const auto o = OctetsFichierVTK(FichierVTK(c));
    // n stops one short of the full size, so each length tried is a real truncation, starting with
    // the empty stream at n = 0.
    for (size_t n = 0; n < o.size(); ++n) {
      bool erreur = false;
      const auto e = LireVTK(std::vector<uint8_t>(o.begin(), o.begin() + int64_t(n)), c.w, erreur);
      EXPECT_TRUE(erreur) << n;
    }
    // The seed is fixed for each width, 4325 for four bytes for instance, so a failing try comes
    // back with the same bytes on the next run.
    std::mt19937 alea(4321u + unsigned(c.octets));
    for (int essai = 0; essai < 300; ++essai) {
      std::vector<uint8_t> abime = o;
      const int nb = 1 + int(alea() % 4);
      // One to four bytes are overwritten. Positions can repeat and a new byte can equal the old
      // one, so a copy may stay readable; the check below therefore accepts a mesh too.
      for (int k = 0; k < nb; ++k) abime[alea() % abime.size()] = uint8_t(alea());
      bool erreur = false;
      const auto e = LireVTK(abime, c.w, erreur);
      EXPECT_TRUE(erreur || e != nullptr) << essai;
    }
  }
}
