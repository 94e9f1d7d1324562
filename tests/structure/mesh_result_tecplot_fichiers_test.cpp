// MESHTECPLOT element records written by an independent script
// (data/ecrire_tecplot.py) read through the factory, then damaged copies of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "foundation/scalar_lists.h"
#include "scene/element_factory.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_tecplot.h"
#include "support/locale_free_numbers.h"

namespace mesh_result_tecplot_fichiers_test {

namespace fs = std::filesystem;
const fs::path kDonneesTecplot = fs::path(TRIMORA_TEST_SOURCE_DIR) / "data";

// Widening a float to double is exact, and nine significant decimal digits are enough to tell any
// two floats apart.
std::string Fmt(float v) { return testsupport::TexteGC(double(v), 9); }

// Joins n floats with single spaces. With n at 0 it gives an empty string and never touches v,
// which matters for an empty cable path, where the pointer may be null.
std::string Reels(const float* v, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + Fmt(v[i]);
  return s;
}

// Joins lines as in "a|b". An empty list and a list with one empty line both give an empty string,
// so this text does not tell them apart.
std::string Joint(const TStringList& l) {
  std::string s;
  for (int32_t i = 0; i < l.Count(); ++i) s += (i ? "|" : "") + l.Strings(i);
  return s;
}

std::string Entiers(const std::vector<int32_t>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(v[i]);
  return s;
}

// The set as the script's table lists it.
std::vector<std::string> Lignes(const t_meshResultTecplot& e) {
  std::vector<std::string> l;
  // One entry is name, tab, value; an empty value leaves the tab at the end. The entries are
  // compared by position with the lines of a text file, so the order of the calls below is part of
  // the format.
  auto note = [&](const std::string& n, const std::string& v) { l.push_back(n + "\t" + v); };
  const t_pMeshResultTecplot& p = *e.pMeshResultTecplot();
  note("translation", Reels(e.f_translation.data(), 3));
  note("rotation", Reels(e.f_rotation.data(), 3));
  note("teinte", std::to_string(p.teinte.R) + " " + std::to_string(p.teinte.G) + " " + std::to_string(p.teinte.B));
  note("alpha", std::to_string(p.alpha));
  note("posi", Reels(p.posi.data(), 3));
  note("angles", Reels(p.angles.data(), 3));
  note("distorsion", Reels(p.distorsion.data(), 3));
  note("nom", p.nom);
  note("visible", p.visible ? "1" : "0");
  note("f_filenameMRA", p.f_filenameMRA);
  note("f_filenameMRAInfosParElement", p.f_filenameMRAInfosParElement);
  note("f_CleanPropsAndDataBeforeLoadingInfosParElement", p.f_CleanPropsAndDataBeforeLoadingInfosParElement ? "1" : "0");
  const t_listeZoneResultat& zones = *p.f_listeZoneResultat;
  note("zones", std::to_string(zones.Count()));
  // Writes the number of rows first, then one entry per row, so a missing row shows up even if the
  // others agree. Rows may differ in length.
  auto lignesReels = [&](const std::string& n, const t_zonePropertiesArray& a) {
    note(n, std::to_string(a.size()));
    for (size_t i = 0; i < a.size(); ++i) note(n + "[" + std::to_string(i) + "]", Reels(a[i].data(), a[i].size()));
  };
  for (int32_t i = 0; i < zones.Count(); ++i) {
    const t_zoneResultat& z = *zones.get_element(i);
    const std::string n = "zone[" + std::to_string(i) + "]";
    note(n + ".f_nom", z.f_nom);
    // Reads all coordinates as one run of floats starting at the first point, so two points give
    // six numbers. The test for empty is needed because element 0 does not exist then.
    note(n + ".f_listePoints", z.f_listePoints.empty() ? "" : Reels(z.f_listePoints[0].data(), 3 * z.f_listePoints.size()));
    lignesReels(n + ".f_listePointsPropertiesList", z.f_listePointsPropertiesList);
    note(n + ".f_listeTriangles", std::to_string(z.f_listeTriangles->Count()));
    for (int32_t j = 0; j < z.f_listeTriangles->Count(); ++j)
      note(n + ".f_listeTriangles[" + std::to_string(j) + "]", Entiers(z.f_listeTriangles->Get_liste(j)->Items()));
    lignesReels(n + ".f_listeTrianglesPropertiesList", z.f_listeTrianglesPropertiesList);
    note(n + ".f_Color", std::to_string(z.f_Color));
    note(n + ".f_ColorDefined", z.f_ColorDefined ? "1" : "0");
    note(n + ".f_solutionTime", z.f_solutionTime);
  }
  note("f_PropertiesNames", Joint(*p.f_PropertiesNames));
  note("f_idZoneDisplayed", Entiers(p.f_idZoneDisplayed->Items()));
  note("f_solutionTimeDisplayed", p.f_solutionTimeDisplayed);
  note("f_idPropertyDisplayed", std::to_string(p.f_idPropertyDisplayed));
  note("f_DisplayPropertyMode", std::to_string(p.f_DisplayPropertyMode));
  note("f_ShowElements", p.f_ShowElements ? "1" : "0");
  note("f_ShowInternalPoints", p.f_ShowInternalPoints ? "1" : "0");
  note("f_AllVectorsSameLength", p.f_AllVectorsSameLength ? "1" : "0");
  note("f_VectorType", std::to_string(p.f_VectorType));
  note("f_VectorScale", Fmt(p.f_VectorScale));
  note("f_TypeDisplayRange", std::to_string(p.f_TypeDisplayRange));
  note("f_SymmetricDisplayRange", p.f_SymmetricDisplayRange ? "1" : "0");
  note("f_FixedDisplayRange", Reels(p.f_FixedDisplayRange.data(), 2));
  note("f_InvertColors", p.f_InvertColors ? "1" : "0");
  note("f_AutoUpdate", p.f_AutoUpdate ? "1" : "0");
  note("f_FilenameXMLorYMLResultsMRA", p.f_FilenameXMLorYMLResultsMRA);
  note("f_FilenameRootMRA", p.f_FilenameRootMRA);
  note("f_cableResultsList", std::to_string(p.f_cableResultsList->Count()));
  for (int32_t i = 0; i < p.f_cableResultsList->Count(); ++i) {
    const t_cableResults& c = *p.f_cableResultsList->get_cableResults(i);
    const std::string n = "f_cableResultsList[" + std::to_string(i) + "]";
    note(n + ".f_cstIdent", c.f_cstIdent);
    note(n + ".f_cableName", c.f_cableName);
    note(n + ".f_initialLength", Fmt(c.f_initialLength));
    note(n + ".f_stiffness", Fmt(c.f_stiffness));
    note(n + ".f_MinBreakingLoad_N", Fmt(c.f_MinBreakingLoad_N));
    note(n + ".f_deltaLength", Fmt(c.f_deltaLength));
    note(n + ".f_LoadNewton", Fmt(c.f_LoadNewton));
    note(n + ".f_additionalInfo", c.f_additionalInfo);
    note(n + ".f_SailSystemCR", c.f_SailSystemCR);
    // The points are flattened into one vector first, since Reels takes a plain run of floats.
    std::vector<float> pts;
    for (const t_vect3& P : c.f_polyCR3D->Items()) pts.insert(pts.end(), P.begin(), P.end());
    note(n + ".f_polyCR3D", Reels(pts.data(), pts.size()));
  }
  note("f_scale", Fmt(p.f_scale));
  note("f_isListeCables", p.f_isListeCables ? "1" : "0");
  note("f_ShowCablesTensions", p.f_ShowCablesTensions ? "1" : "0");
  note("f_LoadArrowsScale", std::to_string(p.f_LoadArrowsScale));
  note("f_LoadArrowsFilterMax", Fmt(p.f_LoadArrowsFilterMax));
  note("f_Comments", Joint(*p.f_Comments));
  note("f_CalculatedDateString", p.f_CalculatedDateString);
  note("f_FilterZonesToKeep", Joint(*p.f_FilterZonesToKeep));
  return l;
}

// A file that cannot be opened gives an empty vector, which then fails the comparison with the
// element's entries.
std::vector<std::string> LignesFichier(const fs::path& f) {
  std::ifstream in(f);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// Binary mode keeps the bytes as they are; in text mode, Windows would translate line endings
// inside the record.
std::vector<uint8_t> Octets(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built once, on the first call, with both sets of classes registered, then shared by all reads in
// these tests.
ElementFactory& UsineTecplot() {
  static ElementFactory usine = [] {
    ElementFactory u;
    RegisterSceneElementClasses(u);
    RegisterStructureResultClasses(u);
    return u;
  }();
  return usine;
}

// The element read from the bytes, or none when the stream read error was raised.
std::unique_ptr<t_element3D> Lire(const std::vector<uint8_t>& o, const char* stamp, t_ReelTypeEnum w,
                                  bool& pv_erreur) {
  TMemoryStream s;
  // The empty truncation (n = 0) comes through here, and an empty vector's data() may be null.
  if (!o.empty()) s.Write(o.data(), int64_t(o.size()));
  // Writing leaves the position at the end, so it must go back to 0 before the factory reads.
  s.SetPosition(0);
  pv_erreur = false;
  try {
    // Only EReadError is turned into a flag. Any other exception leaves this function and makes
    // the test fail.
    return UsineTecplot().CreateNewElement(MESHTECPLOT, &s, t_chaine8(stamp), w);
  } catch (const EReadError&) {
    pv_erreur = true;
  }
  return nullptr;
}

// largeur selects the file by name while w tells the factory how to read it, so the two must
// describe the same width.
struct CasFichier {
  const char* stamp;
  int largeur;
  t_ReelTypeEnum w;
};
// Two stamps times three real widths: six files, each read by both tests.
const CasFichier kCasFichiers[] = {
    {"10092025", 4, rtSingle}, {"10092025", 8, rtDouble}, {"10092025", 10, rtExtended},
    {"12092025", 4, rtSingle}, {"12092025", 8, rtDouble}, {"12092025", 10, rtExtended},
};

fs::path Fichier(const CasFichier& c) {
  return kDonneesTecplot / ("tecplot_" + std::string(c.stamp) + "_w" + std::to_string(c.largeur) + ".bin");
}

}  // namespace mesh_result_tecplot_fichiers_test

using namespace mesh_result_tecplot_fichiers_test;

TEST(TecplotScriptFiles, FactoryReadsTheScriptsRecords) {
  for (const CasFichier& c : kCasFichiers) {
    SCOPED_TRACE(Fichier(c).string());
    const auto o = Octets(Fichier(c));
    ASSERT_FALSE(o.empty());
    TMemoryStream s;
    s.Write(o.data(), int64_t(o.size()));
    s.SetPosition(0);
    const auto e = UsineTecplot().CreateNewElement(MESHTECPLOT, &s, t_chaine8(c.stamp), c.w);
    // The read must use up the record exactly; leftover bytes would mean that a field was skipped
    // or read too short.
    EXPECT_EQ(s.Position(), s.Size());
    const auto* r = dynamic_cast<const t_meshResultTecplot*>(e.get());
    ASSERT_TRUE(r);
    // The expected text depends on the stamp but not on the width, so the 4, 8 and 10 byte files
    // must all yield the same values.
    EXPECT_EQ(LignesFichier(kDonneesTecplot / ("tecplot_" + std::string(c.stamp) + "_attendu.txt")), Lignes(*r));
    // Zones 0 and 2 are shown: the facet mesh of zone 0, the points of zone 2.
    std::vector<std::string> noms;
    for (int32_t i = 0; i < r->NbEnfants(); ++i) noms.push_back(r->Enfant(i)->GetIdentificateur());
    EXPECT_EQ((std::vector<std::string>{"MeshResult - 1", "MeshResult - 3"}), noms);
  }
}

TEST(TecplotScriptFiles, TruncationsAndByteChangesEndWithASetOrTheReadError) {
  for (const CasFichier& c : kCasFichiers) {
    SCOPED_TRACE(Fichier(c).string());
    const auto o = Octets(Fichier(c));
    // Tries every proper prefix, from no bytes to all but the last one. Each must raise the read
    // error, so the record cannot end in an optional part that is silently left out.
    for (size_t n = 0; n < o.size(); ++n) {
      bool erreur = false;
      const auto e = Lire(std::vector<uint8_t>(o.begin(), o.begin() + int64_t(n)), c.stamp, c.w, erreur);
      EXPECT_TRUE(erreur) << n;
    }
    // The fixed seed, 1238, 1242 or 1244 depending on the width, makes the same damage come back
    // on each run, so a failing essai can be reproduced.
    std::mt19937 alea(1234u + unsigned(c.largeur));
    for (int essai = 0; essai < 300; ++essai) {
      std::vector<uint8_t> abime = o;
      // One to four writes, which may hit the same place or put back the same byte. A damaged copy
      // can thus still be readable, which is why the check below accepts an element as well as the
      // error.
      const int nb = 1 + int(alea() % 4);
      for (int k = 0; k < nb; ++k) abime[alea() % abime.size()] = uint8_t(alea());
      bool erreur = false;
      const auto e = Lire(abime, c.stamp, c.w, erreur);
      // Fails when the factory returns nothing without having raised the read error.
      EXPECT_TRUE(erreur || e != nullptr) << essai;
    }
  }
}
