// EF, Sinvel, Qel and FSI batch element records written by an independent script
// (data/ecrire_ensembles.py) read through the factory, then damaged copies of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "structure/fsi_batch.h"
#include "structure/fsi_results_sets.h"
#include "structure/mesh_result_common.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/qel_inputs.h"
#include "support/locale_free_numbers.h"

namespace fsi_results_sets_fichiers_test {

namespace fs = std::filesystem;
// The directory comes from a macro the build supplies. A missing fixture raises nothing when it is
// opened: OctetsEns then gives an empty vector, which the ASSERT_FALSE in the first test catches.
const fs::path kDonneesEnsembles = fs::path(TRIMORA_TEST_SOURCE_DIR) / "data";

// Widening a float to double is exact, so the text depends on the stored single value alone. The
// format has to agree with the one in the _attendu.txt files, because the comparison is on text
// and not on numbers.
std::string FmtEns(float v) { return testsupport::TexteGC(double(v), 9); }

// v must point at n or more readable floats; the callers here pass 3-component vectors. The
// separator goes before each value except the first, so 1, 2, 3 gives "1 2 3" with no trailing
// space.
std::string ReelsEns(const float* v, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? " " : "") + FmtEns(v[i]);
  return s;
}

// An empty list and a list holding one empty string both give "", and a "|" inside an item looks
// like a separator. Expected values have to be read with that in mind.
std::string JointEns(const TStringList& l) {
  std::string s;
  for (int32_t i = 0; i < l.Count(); ++i) s += (i ? "|" : "") + l.Strings(i);
  return s;
}

// Same joining rule as ReelsEns: {2, 5} gives "2 5" and an empty list gives "".
std::string EntiersEns(const t_liste_entiers& l) {
  std::string s;
  for (size_t i = 0; i < l.Items().size(); ++i) s += (i ? " " : "") + std::to_string(l.Items()[i]);
  return s;
}

// Collects "<name> TAB <value>" lines as the script notes them.
struct Notes {
  // The whole vector is compared with the lines of the expected file, so the order of the calls is
  // part of the test. Moving one call in a Lignes... function breaks the match even when the
  // values are right.
  std::vector<std::string> l;
  // Each call adds one entry. A value holding a newline would stay one entry here but be split in
  // two by LignesFichierEns, so such a value could not match.
  void operator()(const std::string& n, const std::string& v) { l.push_back(n + "\t" + v); }
  void drapeau(const std::string& n, bool b) { (*this)(n, b ? "1" : "0"); }
  void entier(const std::string& n, int32_t v) { (*this)(n, std::to_string(v)); }
  void reel(const std::string& n, float v) { (*this)(n, FmtEns(v)); }
};

// Writes the nine lines that open the list of each of the four kinds. Translation and rotation
// come from the element itself, the other seven from its parameter block, which must not be null.
void NoterEntete(Notes& n, const t_repere_cplx& e) {
  const t_pElt& p = *e.GetPElt();
  n("translation", ReelsEns(e.f_translation.data(), 3));
  n("rotation", ReelsEns(e.f_rotation.data(), 3));
  // to_string turns the channels into decimal text, so a colour reads "200 100 50" and not three
  // raw characters.
  n("teinte", std::to_string(p.teinte.R) + " " + std::to_string(p.teinte.G) + " " + std::to_string(p.teinte.B));
  n("alpha", std::to_string(p.alpha));
  n("posi", ReelsEns(p.posi.data(), 3));
  n("angles", ReelsEns(p.angles.data(), 3));
  n("distorsion", ReelsEns(p.distorsion.data(), 3));
  n("nom", p.nom);
  n.drapeau("visible", p.visible);
}

// Both the EF and the Sinvel lists use this for their inputs. The prefix b names the owning field,
// which keeps lines such as "f_EFInputs.f_TWSKnots" distinct from those of the outer record.
void NoterEntreesFSI(Notes& n, const std::string& b, const t_FSIInputs& e) {
  n.reel(b + ".f_CLRHeight", e.f_CLRHeight);
  n.reel(b + ".f_BoatHeelRotationCenterHeight", e.f_BoatHeelRotationCenterHeight);
  n.reel(b + ".f_BoatHeelRotationCenterLateralPos", e.f_BoatHeelRotationCenterLateralPos);
  n.reel(b + ".f_BoatLengthFeet", e.f_BoatLengthFeet);
  n.drapeau(b + ".f_UseRMDataFile", e.f_UseRMDataFile);
  n.reel(b + ".f_BoatAttitudeHdgDeg", e.f_BoatAttitudeHdgDeg);
  n.reel(b + ".f_BoatAttitudePitchDeg", e.f_BoatAttitudePitchDeg);
  n.reel(b + ".f_BoatAttitudeHeelDeg", e.f_BoatAttitudeHeelDeg);
  n.reel(b + ".f_BoatSpeedKnots", e.f_BoatSpeedKnots);
  n.reel(b + ".f_TWSKnots", e.f_TWSKnots);
  n.reel(b + ".f_AWSKnots", e.f_AWSKnots);
  n.reel(b + ".f_TWADeg", e.f_TWADeg);
  n.reel(b + ".f_AWADeg", e.f_AWADeg);
  n.reel(b + ".f_LeewayDeg", e.f_LeewayDeg);
  n.reel(b + ".f_HeaveM", e.f_HeaveM);
  n.reel(b + ".f_windAnemometerHeightMeter", e.f_windAnemometerHeightMeter);
  // The nested trimming record appears only as a fixed word. Its contents are checked in the first
  // test, by comparing bytes with the separate "reglage" file.
  n(b + ".f_CST_Trimming", "reglage");
  n.drapeau(b + ".f_CST_Trimming_Found", e.f_CST_Trimming_Found);
}

// Lists the EF fields in the order the expected text has them. The lists and nested records are
// held by pointer and dereferenced without a check, so a block must have them allocated.
std::vector<std::string> LignesEF(const t_EFResultsSet& e) {
  Notes n;
  NoterEntete(n, e);
  const t_pEFResultsSet& p = *e.pEFResultsSet();
  n.drapeau("f_AutoUpdate", p.f_AutoUpdate);
  n.entier("f_CurrentConfig", p.f_CurrentConfig);
  n.drapeau("f_ShowRig", p.f_ShowRig);
  n.drapeau("f_ShowShapeStripes", p.f_ShowShapeStripes);
  n.drapeau("f_ShowCableLoadArrows", p.f_ShowCableLoadArrows);
  n.drapeau("f_ShowCarLoadArrows", p.f_ShowCarLoadArrows);
  n.drapeau("f_ShowSpring3DLoadArrows", p.f_ShowSpring3DLoadArrows);
  n.entier("f_LoadArrowsScale", p.f_LoadArrowsScale);
  n.reel("f_LoadArrowsFilterMax", p.f_LoadArrowsFilterMax);
  n.drapeau("f_ShowAeroForceArrow", p.f_ShowAeroForceArrow);
  n.drapeau("f_ShowWake", p.f_ShowWake);
  n.drapeau("f_ShowWindSensors", p.f_ShowWindSensors);
  n.entier("f_WindSensorsArrowsScale", p.f_WindSensorsArrowsScale);
  n("f_ListeFuseauYarnDisplayed", EntiersEns(*p.f_ListeFuseauYarnDisplayed));
  n("f_ListeMembraneDisplayed", EntiersEns(*p.f_ListeMembraneDisplayed));
  n.drapeau("f_ShowPoints", p.f_ShowPoints);
  // This line is noted for both EF files. A record stamped 25092025 does not carry the field and
  // reads back as 1, so its expected text needs the line as well.
  n.reel("f_VectorScale", p.f_VectorScale);
  n("f_FilenameFSIResults", p.f_FilenameFSIResults);
  n("f_FilenameNodesYML", p.f_FilenameNodesYML);
  n("f_RootFilenameConv", p.f_RootFilenameConv);
  n("f_RootFilenameSolverYMLPhase1", p.f_RootFilenameSolverYMLPhase1);
  n("f_RootFilenameSolverYMLPhase2", p.f_RootFilenameSolverYMLPhase2);
  n("f_fsiResultsInfo", JointEns(*p.f_fsiResultsInfo));
  n("f_FilenameResultYML", p.f_FilenameResultYML);
  n("f_FilenameFixedPoints", p.f_FilenameFixedPoints);
  n("f_FilenameFixedPointsInfo", p.f_FilenameFixedPointsInfo);
  n("f_FilenameBeamsData", p.f_FilenameBeamsData);
  n("f_FilenameBeamsInfo", p.f_FilenameBeamsInfo);
  n("f_FilenameModelYML", p.f_FilenameModelYML);
  n.drapeau("f_IsDockTuneResult", p.f_IsDockTuneResult);
  n("f_EFListeStructureMembraneElems", JointEns(*p.f_EFListeStructureMembraneElems));
  // A placeholder word again: the numerical results are compared byte for byte against the
  // "resultats" file, which saves listing them here.
  n("f_EFNumericalResults", "resultats");
  NoterEntreesFSI(n, "f_EFInputs", *p.f_EFInputs);
  n.drapeau("f_EFOptimizeMemory", p.f_EFOptimizeMemory);
  n.reel("f_targetHM", p.f_targetHM);
  n.reel("f_targetFx", p.f_targetFx);
  return n.l;
}

// Sinvel shares many fields with EF but not all: there are no 3D spring arrows, wind sensors,
// membrane list, points or vector scale. The two functions therefore cannot be merged without
// changing the expected texts.
std::vector<std::string> LignesSinvel(const t_SinvelResultsSet& e) {
  Notes n;
  NoterEntete(n, e);
  const t_pSinvelResultsSet& p = *e.pSinvelResultsSet();
  n.drapeau("f_AutoUpdate", p.f_AutoUpdate);
  n.entier("f_CurrentConfig", p.f_CurrentConfig);
  n.drapeau("f_ShowRig", p.f_ShowRig);
  n.drapeau("f_ShowShapeStripes", p.f_ShowShapeStripes);
  n.drapeau("f_ShowCableLoadArrows", p.f_ShowCableLoadArrows);
  n.drapeau("f_ShowCarLoadArrows", p.f_ShowCarLoadArrows);
  n.entier("f_LoadArrowsScale", p.f_LoadArrowsScale);
  n.reel("f_LoadArrowsFilterMax", p.f_LoadArrowsFilterMax);
  n.drapeau("f_ShowAeroForceArrow", p.f_ShowAeroForceArrow);
  n.drapeau("f_ShowWake", p.f_ShowWake);
  n("f_ListeFuseauYarnDisplayed", EntiersEns(*p.f_ListeFuseauYarnDisplayed));
  n("f_FilenameFSIResultsOrDtInfo", p.f_FilenameFSIResultsOrDtInfo);
  n("f_FilenamePointDat", p.f_FilenamePointDat);
  n("f_RootFilenameConv", p.f_RootFilenameConv);
  n("f_RootFilenameSIMPhase1", p.f_RootFilenameSIMPhase1);
  n("f_RootFilenameSIMPhase2", p.f_RootFilenameSIMPhase2);
  n("f_FilenameSondeGite", p.f_FilenameSondeGite);
  n("f_fsiResultsInfo", JointEns(*p.f_fsiResultsInfo));
  n("f_FilenameResultXML", p.f_FilenameResultXML);
  n("f_FilenameFixedPoints", p.f_FilenameFixedPoints);
  n("f_FilenameFixedPointsInfo", p.f_FilenameFixedPointsInfo);
  n("f_FilenameBeamsData", p.f_FilenameBeamsData);
  n("f_FilenameBeamsInfo", p.f_FilenameBeamsInfo);
  n("f_FilenameCST", p.f_FilenameCST);
  n.drapeau("f_IsDockTuneResult", p.f_IsDockTuneResult);
  n("f_SinvelNumericalResults", "resultats");
  // The inputs come before the two targets, as in the EF list, but with their own prefix.
  NoterEntreesFSI(n, "f_SinvelInputs", *p.f_SinvelInputs);
  n.reel("f_targetHM", p.f_targetHM);
  n.reel("f_targetFx", p.f_targetFx);
  return n.l;
}

// Qel has display switches and a rig colour of its own. f_listeIdentVoiles and
// f_mastNbSectionsFromCalculateFile are left out because they are not streamed and would say
// nothing about the file read.
std::vector<std::string> LignesQel(const t_QelResultsSet& e) {
  Notes n;
  NoterEntete(n, e);
  const t_pQelResultsSet& p = *e.pQelResultsSet();
  n.drapeau("f_AutoUpdate", p.f_AutoUpdate);
  n.entier("f_CurrentConfig", p.f_CurrentConfig);
  n.drapeau("f_ShowRig", p.f_ShowRig);
  n.drapeau("f_ShowShapeStripes", p.f_ShowShapeStripes);
  n.drapeau("f_ShowCableLoadArrows", p.f_ShowCableLoadArrows);
  n.drapeau("f_ShowCarLoadArrows", p.f_ShowCarLoadArrows);
  n.entier("f_LoadArrowsScale", p.f_LoadArrowsScale);
  n.reel("f_LoadArrowsFilterMax", p.f_LoadArrowsFilterMax);
  n.drapeau("f_ShowAeroForceArrow", p.f_ShowAeroForceArrow);
  n.drapeau("f_ShowWindSensors", p.f_ShowWindSensors);
  n.entier("f_WindSensorsArrowsScale", p.f_WindSensorsArrowsScale);
  n("f_ListeFuseauYarnDisplayed", EntiersEns(*p.f_ListeFuseauYarnDisplayed));
  n.drapeau("f_DisplayDeformedMesh", p.f_DisplayDeformedMesh);
  n.drapeau("f_ShowWake", p.f_ShowWake);
  n.drapeau("f_ShowBoat", p.f_ShowBoat);
  // Same three-number text as "teinte" in NoterEntete.
  n("f_CouleurRig", std::to_string(p.f_CouleurRig.R) + " " + std::to_string(p.f_CouleurRig.G) + " " +
                        std::to_string(p.f_CouleurRig.B));
  n.drapeau("f_ShowMain", p.f_ShowMain);
  n.drapeau("f_ShowMainBis", p.f_ShowMainBis);
  n.drapeau("f_ShowJib", p.f_ShowJib);
  n.drapeau("f_ShowVizadAndCables", p.f_ShowVizadAndCables);
  n.drapeau("f_SmoothVizadMesh", p.f_SmoothVizadMesh);
  n.drapeau("f_ShowDebugInfo", p.f_ShowDebugInfo);
  n("f_FilenameQelResults", p.f_FilenameQelResults);
  n("f_FilenameQelResultsFolder", p.f_FilenameQelResultsFolder);
  n("f_FilenamePointDat", p.f_FilenamePointDat);
  n("f_RootFilenameConv", p.f_RootFilenameConv);
  n("f_fsiResultsInfo", JointEns(*p.f_fsiResultsInfo));
  n("f_FilenameResultXML", p.f_FilenameResultXML);
  n("f_FilenameFixedPoints", p.f_FilenameFixedPoints);
  n("f_FilenameFixedPointsInfo", p.f_FilenameFixedPointsInfo);
  n("f_FilenameBeamsData", p.f_FilenameBeamsData);
  n("f_FilenameBeamsInfo", p.f_FilenameBeamsInfo);
  n("f_FilenameCST", p.f_FilenameCST);
  n("f_filenameCalculate", p.f_filenameCalculate);
  n("f_filenameProperties", p.f_filenameProperties);
  n("f_QelNumericalResults", "resultats");
  // Qel inputs are a t_QelInputs and not a t_FSIInputs, so NoterEntreesFSI does not apply. The
  // first test checks them by bytes against the "entrees_qel" file.
  n("f_QelInputs", "entrees_qel");
  n.drapeau("f_isResultQelV2", p.f_isResultQelV2);
  return n.l;
}

// The shortest list: the nine common lines and two strings, with no nested record to compare.
std::vector<std::string> LignesBatch(const t_FSIBatchResultsSet& e) {
  Notes n;
  NoterEntete(n, e);
  n("BatchFilename", e.pFSIBatchResultsSet()->BatchFilename);
  n("chemin", e.pFSIBatchResultsSet()->chemin);
  return n.l;
}

// getline drops the "\n", and a final newline adds no empty entry, so the file may end with or
// without one. Where text mode does not translate line ends, a copy with "\r\n" would keep a "\r"
// on each line and fail to match.
std::vector<std::string> LignesFichierEns(const fs::path& f) {
  std::ifstream in(f);
  std::vector<std::string> l;
  for (std::string s; std::getline(in, s);) l.push_back(s);
  return l;
}

// Binary mode matters: translating line ends would alter record bytes that happen to equal them.
std::vector<uint8_t> OctetsEns(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  // The braces still pick the iterator-range constructor, since stream iterators cannot convert to
  // uint8_t elements. istreambuf_iterator takes raw characters and skips no whitespace.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Built on the first call and shared by both tests. It is a factory of its own, so these tests
// neither need nor change the registrations in TheElementFactory().
ElementFactory& UsineEns() {
  static ElementFactory usine = [] {
    ElementFactory u;
    RegisterSceneElementClasses(u);
    RegisterStructureResultClasses(u);
    return u;
  }();
  return usine;
}

// Two outcomes are reported: what the factory returned with pv_erreur false, or null with
// pv_erreur true after an EReadError. Any other exception passes through and fails the test, which
// is how the damage test notices a reader that breaks in some other way.
std::unique_ptr<t_element3D> LireEns(t_genreElt g, const std::vector<uint8_t>& o, const t_chaine8& v,
                                     t_ReelTypeEnum w, bool& pv_erreur) {
  TMemoryStream s;
  // The truncation loop starts at length 0, and data() of an empty vector may be null, so nothing
  // is written in that case.
  if (!o.empty()) s.Write(o.data(), int64_t(o.size()));
  // Writing leaves the position at the end. Without this rewind each read would start past the
  // data and report an error whatever the bytes were.
  s.SetPosition(0);
  pv_erreur = false;
  try {
    return UsineEns().CreateNewElement(g, &s, v, w);
  } catch (const EReadError&) {
    pv_erreur = true;
  }
  return nullptr;
}

// The bytes a nested record gives when written again at the width.
template <class R>
std::vector<uint8_t> OctetsRecord(const R& r, const t_chaine8& v, t_ReelTypeEnum w) {
  TMemoryStream s;
  r.WriteToStream(s, v, w);
  return s.Bytes();
}

// The record the numerical-results script wrote beside, read and written again.
template <class R>
std::vector<uint8_t> OctetsRecordDuScript(const std::string& p_base, int p_largeur, const t_chaine8& v,
                                          t_ReelTypeEnum w) {
  // The width is part of the file name, for example "resultats_w8.bin". p_largeur and w have to
  // describe the same width, as the rows of kLargeursEns do, or the record is read with the wrong
  // field sizes.
  const auto o = OctetsEns(kDonneesEnsembles / (p_base + "_w" + std::to_string(p_largeur) + ".bin"));
  TMemoryStream s;
  s.Write(o.data(), int64_t(o.size()));
  s.SetPosition(0);
  R r;
  r.LoadFromStream(s, v, w);
  // Checks that the reader used the whole file. EXPECT is needed because ASSERT macros return
  // without a value and do not compile in a function that returns one.
  EXPECT_EQ(s.Position(), s.Size());
  // Gives the rewritten bytes and not the raw file bytes, so both sides of the later comparison
  // have gone through the same WriteToStream.
  return OctetsRecord(r, v, w);
}

// One record family: base is the stem of its file names, stamp the version the reader is told,
// genre the class asked of the factory, and lignes the function that turns the result into text.
struct FichierEns {
  const char* base;
  const char* stamp;
  t_genreElt genre;
  std::function<std::vector<std::string>(const t_element3D&)> lignes;
};

// EF appears twice because its layout depends on the stamp. Each lambda casts by reference, so an
// element of the wrong class throws std::bad_cast and fails the test instead of being read as
// something else.
const FichierEns kFichiersEns[] = {
    {"ef_25092025", "25092025", EFRESULTSSET,
     [](const t_element3D& e) { return LignesEF(dynamic_cast<const t_EFResultsSet&>(e)); }},
    {"ef_26092025", "26092025", EFRESULTSSET,
     [](const t_element3D& e) { return LignesEF(dynamic_cast<const t_EFResultsSet&>(e)); }},
    {"sinvel", "26092025", SINVELRESULTSSET,
     [](const t_element3D& e) { return LignesSinvel(dynamic_cast<const t_SinvelResultsSet&>(e)); }},
    {"qel", "26092025", QELRESULTSSET,
     [](const t_element3D& e) { return LignesQel(dynamic_cast<const t_QelResultsSet&>(e)); }},
    {"batch", "26092025", FSIBATCH,
     [](const t_element3D& e) { return LignesBatch(dynamic_cast<const t_FSIBatchResultsSet&>(e)); }},
};

// octets selects the file and w tells the reader how wide its reals are; the two must agree in
// each row.
struct LargeurEns {
  int octets;
  t_ReelTypeEnum w;
};
const LargeurEns kLargeursEns[] = {{4, rtSingle}, {8, rtDouble}, {10, rtExtended}};

// With base "qel" and octets 10 this gives "qel_w10.bin" in the data directory.
fs::path CheminEns(const FichierEns& f, const LargeurEns& l) {
  return kDonneesEnsembles / (std::string(f.base) + "_w" + std::to_string(l.octets) + ".bin");
}

}  // namespace fsi_results_sets_fichiers_test

using namespace fsi_results_sets_fichiers_test;

// Five files at three widths make fifteen records. Each must be consumed entirely, give the
// expected text and hold nested records equal to those stored in separate files.
TEST(FSIResultsSetScriptFiles, FactoryReadsTheScriptsRecords) {
  for (const FichierEns& f : kFichiersEns)
    for (const LargeurEns& l : kLargeursEns) {
      SCOPED_TRACE(CheminEns(f, l).string());
      const t_chaine8 v(f.stamp);
      const auto o = OctetsEns(CheminEns(f, l));
      // Stops at a missing or empty fixture, before the factory is given an empty stream.
      ASSERT_FALSE(o.empty());
      TMemoryStream s;
      s.Write(o.data(), int64_t(o.size()));
      s.SetPosition(0);
      // The factory is called directly and not through LireEns: here an EReadError is a failure
      // and is left to escape.
      const auto e = UsineEns().CreateNewElement(f.genre, &s, v, l.w);
      ASSERT_TRUE(e);
      // Bytes left over would mean that the reader skipped a field or took one at the wrong size,
      // even if the fields noted below looked right.
      EXPECT_EQ(s.Position(), s.Size());
      // The expected file has no width in its name. One text serves all three widths, so the
      // values must come out as the same floats from 4, 8 and 10 byte reals.
      EXPECT_EQ(LignesFichierEns(kDonneesEnsembles / (std::string(f.base) + "_attendu.txt")), f.lignes(*e));
      // The nested records are the ones the numerical-results script lists.
      const auto resultats = OctetsRecordDuScript<t_FSINumericalResults>("resultats", l.octets, v, l.w);
      // Both nested files are loaded for each kind, also where one is not used: EF and Sinvel
      // compare both, Qel only the results.
      const auto reglage = OctetsRecordDuScript<t_CST_Trimming>("reglage", l.octets, v, l.w);
      // A pointer cast gives null for another class, so only the block that fits the element runs.
      if (const auto* ef = dynamic_cast<const t_EFResultsSet*>(e.get())) {
        EXPECT_EQ(resultats, OctetsRecord(*ef->pEFResultsSet()->f_EFNumericalResults, v, l.w));
        EXPECT_EQ(reglage, OctetsRecord(*ef->pEFResultsSet()->f_EFInputs->f_CST_Trimming, v, l.w));
      }
      if (const auto* si = dynamic_cast<const t_SinvelResultsSet*>(e.get())) {
        EXPECT_EQ(resultats, OctetsRecord(*si->pSinvelResultsSet()->f_SinvelNumericalResults, v, l.w));
        EXPECT_EQ(reglage, OctetsRecord(*si->pSinvelResultsSet()->f_SinvelInputs->f_CST_Trimming, v, l.w));
      }
      if (const auto* q = dynamic_cast<const t_QelResultsSet*>(e.get())) {
        EXPECT_EQ(resultats, OctetsRecord(*q->pQelResultsSet()->f_QelNumericalResults, v, l.w));
        // Qel compares its whole input record at once, where EF and Sinvel list their inputs as
        // text and compare only the trimming part by bytes.
        EXPECT_EQ(OctetsRecordDuScript<t_QelInputs>("entrees_qel", l.octets, v, l.w),
                  OctetsRecord(*q->pQelResultsSet()->f_QelInputs, v, l.w));
      }
    }
}

// Damaged input may end in two ways, an element or an EReadError. A crash, another exception or a
// null result without an error fails.
TEST(FSIResultsSetScriptFiles, TruncationsAndByteChangesEndWithASetOrTheReadError) {
  for (const FichierEns& f : kFichiersEns)
    for (const LargeurEns& l : kLargeursEns) {
      SCOPED_TRACE(CheminEns(f, l).string());
      const t_chaine8 v(f.stamp);
      const auto o = OctetsEns(CheminEns(f, l));
      // Tries each length from 0 to size - 1. The full length is left out because it is the valid
      // record.
      for (size_t n = 0; n < o.size(); ++n) {
        bool erreur = false;
        LireEns(f.genre, std::vector<uint8_t>(o.begin(), o.begin() + int64_t(n)), v, l.w, erreur);
        // A shortened record may not give an element: the reader uses the file to its last byte,
        // so any missing tail has to be noticed.
        EXPECT_TRUE(erreur) << n;
      }
      // The fixed seed makes a failing essai reproducible. It varies with width and kind, but the
      // two EF files share a seed at the same width because their genre is the same.
      std::mt19937 alea(777u + unsigned(l.octets) + unsigned(f.genre));
      for (int essai = 0; essai < 300; ++essai) {
        std::vector<uint8_t> abime = o;
        // Gives 1 to 4 changes: a draw of 7 leaves 3, so 4 bytes are replaced.
        const int nb = 1 + int(alea() % 4);
        // Since C++17 the right side is evaluated first, so the new value is drawn before the
        // position. Splitting this line in the other order would change which damage each essai
        // produces. A draw may repeat a position or the old value, so a copy can also stay intact.
        for (int k = 0; k < nb; ++k) abime[alea() % abime.size()] = uint8_t(alea());
        bool erreur = false;
        const auto e = LireEns(f.genre, abime, v, l.w, erreur);
        // A changed byte often leaves a readable record, for example inside a number, so an
        // element is accepted here as well as the error.
        EXPECT_TRUE(erreur || e != nullptr) << essai;
      }
    }
}
