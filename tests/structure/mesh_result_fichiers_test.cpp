// The records written by an independent script (data/ecrire_resultats.py) read back as
// the script lists them, at each real width; then damaged input: every truncation and
// seeded random byte changes of those files, and counts the stream cannot hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "structure/mesh_result_common.h"
#include "structure/qel_inputs.h"
#include "support/locale_free_numbers.h"

namespace mesh_result_fichiers_test {

namespace {

namespace fs = std::filesystem;

// The build must define TRIMORA_TEST_SOURCE_DIR as a string; the script's files are looked up
// under its data directory.
const fs::path kDonnees = fs::path(TRIMORA_TEST_SOURCE_DIR) / "data";
// Used for reading and for writing back. The date is after the 01112015 gate, so each 2D polygon
// carries its flag byte; a version on the other side of the gate would misread the bytes from the
// first such polygon on.
const t_chaine8 kVersionScript("15032025");

// Ties the part of the file name that gives the bytes per real to the code that reads it. A wrong
// pairing would read w8 files with 4-byte reals.
struct Largeur {
  const char* suffixe;
  t_ReelTypeEnum code;
};
const Largeur kLargeurs[] = {{"w4", rtSingle}, {"w8", rtDouble}, {"w10", rtExtended}};

// Opened in binary mode so that no byte is translated as a line ending. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value; a missing file therefore
// records a failure and gives an empty vector.
std::vector<uint8_t> LireOctets(const fs::path& p_chemin) {
  std::ifstream f(p_chemin, std::ios::binary);
  EXPECT_TRUE(f.good()) << p_chemin;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Line ends are dropped, and a newline at the end of the file adds no empty last line, so the
// result compares directly with the lines built by Description.
std::vector<std::string> LireLignes(const fs::path& p_chemin) {
  std::ifstream f(p_chemin);
  EXPECT_TRUE(f.good()) << p_chemin;
  std::vector<std::string> lignes;
  for (std::string l; std::getline(f, l);) lignes.push_back(l);
  return lignes;
}

// The script's description of a record: "<name> TAB <value>" per value.
class Description {
public:
  // Lines stay in call order and are compared as a whole sequence, so the order of the calls in
  // Decrire is part of the format, just like the names.
  std::vector<std::string> lignes;

  void note(const std::string& nom, const std::string& valeur) { lignes.push_back(nom + "\t" + valeur); }
  // Nine significant digits are enough to tell any two different floats apart, so equal text means
  // equal value. With fewer digits, neighbouring floats could print the same.
  static std::string f(float v) { return testsupport::TexteGC(double(v), 9); }

  void reel(const std::string& nom, float v) { note(nom, f(v)); }
  void entier(const std::string& nom, int32_t v) { note(nom, std::to_string(v)); }
  void booleen(const std::string& nom, bool v) { note(nom, v ? "1" : "0"); }
  template <size_t N>
  void vect(const std::string& nom, const std::array<float, N>& v) { note(nom, joindre(v)); }
  // Items are joined by a bar with no count in front: A and B give "A|B", and an empty list gives
  // an empty value.
  void liste(const std::string& nom, const TStringList& l) {
    std::string s;
    for (int32_t i = 0; i < l.Count(); ++i) s += (i ? "|" : "") + l[i];
    note(nom, s);
  }
  // The number of points comes first, then the coordinates in one flat row: the points (1, 2, 3)
  // and (4, 5, 6.5) give "2 1 2 3 4 5 6.5".
  template <class V>
  void points(const std::string& nom, const std::vector<V>& items) {
    std::string s = std::to_string(items.size());
    for (const V& p : items) s += " " + joindre(p);
    note(nom, s);
  }
  void reels(const std::string& nom, const t_liste_reels& l) {
    std::string s = std::to_string(l.Count());
    for (float v : l.Items()) s += " " + f(v);
    note(nom, s);
  }
  // One line for the outer count, then one line per inner list with its index in the name, so a
  // mismatch names the inner list it belongs to.
  void listeReels(const std::string& nom, const t_liste_liste_reels& l) {
    entier(nom, l.Count());
    for (int32_t i = 0; i < l.Count(); ++i) reels(nom + "[" + std::to_string(i) + "]", *l.get_liste_reels(i));
  }
  void polys3d(const std::string& nom, const t_liste_liste_polygone_3d& l) {
    entier(nom, l.Count());
    for (int32_t i = 0; i < l.Count(); ++i) {
      const std::string n = nom + "[" + std::to_string(i) + "]";
      const t_liste_polygone_3d* polys = l.get_element(i);
      // A slot of the outer list may hold no list at all. It is written as "nil" to keep it apart
      // from a list that is present but empty, which gives a count of 0.
      if (!polys) {
        note(n, "nil");
        continue;
      }
      entier(n, polys->Count());
      for (int32_t j = 0; j < polys->Count(); ++j)
        points(n + "[" + std::to_string(j) + "]", polys->get_element(j)->Items());
    }
  }
  // Each polygon gives two lines, its points and then its sort key under ".tri". The key is
  // streamed with the polygon, so it has to be compared as well.
  void polys2d(const std::string& nom, const t_liste_polygone_2d& l) {
    entier(nom, l.Count());
    for (int32_t j = 0; j < l.Count(); ++j) {
      const std::string n = nom + "[" + std::to_string(j) + "]";
      points(n, l.get_element(j)->Items());
      reel(n + ".tri", l.get_element(j)->f_critereTri);
    }
  }
  void listesPolys2d(const std::string& nom, const t_liste_liste_polygone_2d& l) {
    entier(nom, l.Count());
    for (int32_t i = 0; i < l.Count(); ++i) {
      const std::string n = nom + "[" + std::to_string(i) + "]";
      // As for the 3D lists, an absent inner list is noted as "nil" before anything is read
      // through the pointer.
      if (l.get_element(i))
        polys2d(n, *l.get_element(i));
      else
        note(n, "nil");
    }
  }

private:
  // N is deduced from the array, so the same code serves 2D and 3D points. The separator goes
  // before each value but the first, which leaves no space at either end.
  template <size_t N>
  static std::string joindre(const std::array<float, N>& v) {
    std::string s;
    for (size_t k = 0; k < N; ++k) s += (k ? " " : "") + f(v[k]);
    return s;
  }
};

// Turns the record into text in the order of the script's description. A field added to the record
// needs a line here at the same place as in the expected file. The owned lists are read through
// their pointers without a test, as the record keeps them allocated.
std::vector<std::string> Decrire(const t_FSINumericalResults& r) {
  Description d;
  d.vect("f_TorseurGlobalAtOrigin_Force", r.f_TorseurGlobalAtOrigin_Force);
  d.vect("f_TorseurGlobalAtOrigin_Moment", r.f_TorseurGlobalAtOrigin_Moment);
  d.booleen("f_TorseurGlobalAtOrigin_MomentHMFound", r.f_TorseurGlobalAtOrigin_MomentHMFound);
  d.vect("f_TorseurGlobal_PtApplicationBoatRef", r.f_TorseurGlobal_PtApplicationBoatRef);
  d.vect("f_TorseurAeroAtOrigin_Force", r.f_TorseurAeroAtOrigin_Force);
  d.vect("f_TorseurAeroAtOrigin_Moment", r.f_TorseurAeroAtOrigin_Moment);
  d.vect("f_TorseurWindageAtOrigin_Force", r.f_TorseurWindageAtOrigin_Force);
  d.vect("f_TorseurWindageAtOrigin_Moment", r.f_TorseurWindageAtOrigin_Moment);
  d.vect("f_TorseurAero_PtApplicationBoatRef", r.f_TorseurAero_PtApplicationBoatRef);
  d.vect("f_TorseurAero_PtApplicationGlobalRef", r.f_TorseurAero_PtApplicationGlobalRef);
  d.vect("f_TorseurAero_MomentResiduelSurAxeCentral", r.f_TorseurAero_MomentResiduelSurAxeCentral);
  d.points("f_ListeTorseurAeroAtOrigin_Force", r.f_ListeTorseurAeroAtOrigin_Force->Items());
  d.points("f_ListeTorseurAeroAtOrigin_Moment", r.f_ListeTorseurAeroAtOrigin_Moment->Items());
  d.points("f_ListeTorseurAero_PtApplicationGlobalRef", r.f_ListeTorseurAero_PtApplicationGlobalRef->Items());
  d.points("f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau",
           r.f_ListeTorseurAero_PtApplicationGlobalRefDansPlanBateau->Items());
  d.reel("f_Aero_Q", r.f_Aero_Q);
  // Each list of records begins with its count, so a missing or extra item already shows on this
  // line, before the item lines drift apart.
  d.entier("f_cableResults", r.f_cableResults->Count());
  for (int32_t i = 0; i < r.f_cableResults->Count(); ++i) {
    const t_cableResults& c = *r.f_cableResults->get_cableResults(i);
    const std::string n = "f_cableResults[" + std::to_string(i) + "].";
    d.note(n + "f_cstIdent", c.f_cstIdent);
    d.note(n + "f_cableName", c.f_cableName);
    d.reel(n + "f_initialLength", c.f_initialLength);
    d.reel(n + "f_stiffness", c.f_stiffness);
    d.reel(n + "f_MinBreakingLoad_N", c.f_MinBreakingLoad_N);
    d.reel(n + "f_deltaLength", c.f_deltaLength);
    d.reel(n + "f_LoadNewton", c.f_LoadNewton);
    d.note(n + "f_additionalInfo", c.f_additionalInfo);
    d.note(n + "f_SailSystemCR", c.f_SailSystemCR);
    d.points(n + "f_polyCR3D", c.f_polyCR3D->Items());
  }
  d.entier("f_sensorResults", r.f_sensorResults->Count());
  for (int32_t i = 0; i < r.f_sensorResults->Count(); ++i) {
    const t_sensorResults& s = *r.f_sensorResults->get_sensorResults(i);
    const std::string n = "f_sensorResults[" + std::to_string(i) + "].";
    d.note(n + "f_cstIdent", s.f_cstIdent);
    d.note(n + "f_SensorName", s.f_SensorName);
    d.entier(n + "f_SensorType", s.f_SensorType);
    d.reel(n + "f_SensorSize", s.f_SensorSize);
    d.reel(n + "f_SensorCoreRadius", s.f_SensorCoreRadius);
    d.note(n + "f_additionalInfo", s.f_additionalInfo);
    d.entier(n + "f_SensorNodeId", s.f_SensorNodeId);
    d.vect(n + "f_SensorLocation", s.f_SensorLocation);
    d.vect(n + "f_speed_velocity", s.f_speed_velocity);
    d.vect(n + "f_speed_freeStream", s.f_speed_freeStream);
  }
  d.entier("f_windageResults", r.f_windageResults->Count());
  for (int32_t i = 0; i < r.f_windageResults->Count(); ++i) {
    const t_WindageResults& w = *r.f_windageResults->get_windageResults(i);
    const std::string n = "f_windageResults[" + std::to_string(i) + "].";
    d.note(n + "f_cstIdent", w.f_cstIdent);
    d.entier(n + "f_elemType", w.f_elemType);
    d.note(n + "f_elemName", w.f_elemName);
    d.vect(n + "f_ForceN", w.f_ForceN);
    d.vect(n + "f_MomentNm", w.f_MomentNm);
    d.reel(n + "f_Cl", w.f_Cl);
    d.reel(n + "f_Cd", w.f_Cd);
  }
  d.entier("f_spring3DResults", r.f_spring3DResults->Count());
  for (int32_t i = 0; i < r.f_spring3DResults->Count(); ++i) {
    const t_spring3DResults& k = *r.f_spring3DResults->get_spring3DResults(i);
    const std::string n = "f_spring3DResults[" + std::to_string(i) + "].";
    d.note(n + "f_cstIdent", k.f_cstIdent);
    d.note(n + "f_spring3DName", k.f_spring3DName);
    d.reel(n + "f_stiffness", k.f_stiffness);
    d.vect(n + "f_positionSpring", k.f_positionSpring);
    d.vect(n + "f_LoadNewton", k.f_LoadNewton);
  }
  d.entier("f_carResults", r.f_carResults->Count());
  for (int32_t i = 0; i < r.f_carResults->Count(); ++i) {
    const t_carResults& c = *r.f_carResults->get_carResults(i);
    const std::string n = "f_carResults[" + std::to_string(i) + "].";
    d.note(n + "f_cstTrackIdent", c.f_cstTrackIdent);
    d.note(n + "f_Trackname", c.f_Trackname);
    // The node id of a car is text, whereas f_SensorNodeId above is an integer and goes through
    // entier.
    d.note(n + "f_NodeId", c.f_NodeId);
    d.note(n + "f_NodeIdent", c.f_NodeIdent);
    d.reel(n + "f_stiffness", c.f_stiffness);
    d.reel(n + "f_loadNewton", c.f_loadNewton);
    d.vect(n + "f_loadVectNewton", c.f_loadVectNewton);
    d.reel(n + "f_distance", c.f_distance);
    d.vect(n + "f_carPosition", c.f_carPosition);
    d.booleen(n + "f_carPositionLoaded", c.f_carPositionLoaded);
  }
  d.points("f_fixedPointsResults", r.f_fixedPointsResults->Items());
  d.liste("f_fixedPointsNames", *r.f_fixedPointsNames);
  d.liste("f_fixedPointsTypes", *r.f_fixedPointsTypes);
  d.points("f_listeVizadCoeffs", r.f_listeVizadCoeffs->Items());
  d.liste("f_listeVizadNames", *r.f_listeVizadNames);
  {
    // Flags have no helper of their own, so the line is built here in the same shape as the other
    // lists: true then false gives "2 1 0".
    std::string s = std::to_string(r.f_listeVizadIsMastInFlow->Count());
    for (bool b : r.f_listeVizadIsMastInFlow->Items()) s += b ? " 1" : " 0";
    d.note("f_listeVizadIsMastInFlow", s);
  }
  d.liste("f_listeVizadNamesWithoutMastInFlow", *r.f_listeVizadNamesWithoutMastInFlow);
  {
    // The table holds doubles, which need 17 significant digits to be told apart; the nine used
    // for floats would hide a loss of precision. Rows and columns come first, so a 2 by 3 and a 3
    // by 2 table with the same six values still differ.
    const t_matrice& m = *r.f_BeamsData;
    std::string s = std::to_string(m.f_nbLignes) + " " + std::to_string(m.f_nbColonnes);
    for (double v : m.f_valeurs) s += " " + testsupport::TexteGC(v, 17);
    d.note("f_BeamsData", s);
  }
  d.liste("f_BeamsInfo", *r.f_BeamsInfo);
  d.entier("f_indiceSinvelCLRPt", r.f_indiceSinvelCLRPt);
  d.vect("f_posCLRPt", r.f_posCLRPt);
  d.booleen("f_posCLRPtLoaded", r.f_posCLRPtLoaded);
  d.reel("f_HeelingMomentVsCLR_AeroAndGravity", r.f_HeelingMomentVsCLR_AeroAndGravity);
  d.reel("f_HeelingMomentVsCLR_Aero", r.f_HeelingMomentVsCLR_Aero);
  d.listeReels("f_VizadFlyingShapeData", *r.f_VizadFlyingShapeData);
  d.polys3d("f_VizadFlyingShapeEdgesPoly", *r.f_VizadFlyingShapeEdgesPoly);
  d.polys3d("f_VizadFlyingShapeProfilesPoly", *r.f_VizadFlyingShapeProfilesPoly);
  d.listesPolys2d("f_VizadFlyingShapeVerticalCurves", *r.f_VizadFlyingShapeVerticalCurves);
  d.liste("f_VizadFlyingShapeEdgesName", *r.f_VizadFlyingShapeEdgesName);
  d.liste("f_VizadFlyingShapeProfilesName", *r.f_VizadFlyingShapeProfilesName);
  d.liste("f_VizadFlyingShapeVerticalCurvesName", *r.f_VizadFlyingShapeVerticalCurvesName);
  d.reels("f_WingFlyingShapeSectionsHeight", *r.f_WingFlyingShapeSectionsHeight);
  d.listeReels("f_WingFlyingShapeData", *r.f_WingFlyingShapeData);
  d.polys2d("f_WingFlyingShapeCamberLines", *r.f_WingFlyingShapeCamberLines);
  d.polys2d("f_WingFlyingShapeSkin1", *r.f_WingFlyingShapeSkin1);
  d.polys2d("f_WingFlyingShapeSkin2", *r.f_WingFlyingShapeSkin2);
  d.polys2d("f_WingFlyingShapeMastSection", *r.f_WingFlyingShapeMastSection);
  d.points("f_WingFlyingShapeMastCurve", r.f_WingFlyingShapeMastCurve->Items());
  d.points("f_WingFlyingShapeMastBendLongitudinal", r.f_WingFlyingShapeMastBendLongitudinal->Items());
  d.points("f_WingFlyingShapeMastBendLateral", r.f_WingFlyingShapeMastBendLateral->Items());
  d.reels("f_WingFlyingShapeMastData", *r.f_WingFlyingShapeMastData);
  d.liste("f_QelAeroResults", *r.f_QelAeroResults);
  return d.lignes;
}

// The "trim." prefix is part of the names in the expected file. The modes are integers, for which
// Description has no list helper, so that line is joined by hand with its count first.
std::vector<std::string> Decrire(const t_CST_Trimming& t) {
  Description d;
  d.liste("trim.f_entete", *t.f_entete);
  d.liste("trim.f_listeTrimmingCableId", *t.f_listeTrimmingCableId);
  d.liste("trim.f_listeTrimmingCableModelId", *t.f_listeTrimmingCableModelId);
  std::string modes = std::to_string(t.f_listeTrimmingMode->Count());
  for (int32_t m : t.f_listeTrimmingMode->Items()) modes += " " + std::to_string(m);
  d.note("trim.f_listeTrimmingMode", modes);
  d.reels("trim.f_listeTrimmingValue", *t.f_listeTrimmingValue);
  d.reels("trim.f_listeTrimmingValueDelta", *t.f_listeTrimmingValueDelta);
  return d.lignes;
}

// Follows the nested records down to the parameters of each property entry. Each entry has two
// text lists, and both are written even when one is empty.
std::vector<std::string> Decrire(const t_QelInputs& q) {
  Description d;
  const t_Qel_SailingConditions& c = q.f_Qel_SailingConditions;
  d.reel("TWS", c.TWS);
  d.reel("TWA", c.TWA);
  d.reel("Vboat", c.Vboat);
  d.reel("Heel", c.Heel);
  d.reel("Yaw_Leeway", c.Yaw_Leeway);
  d.reel("Trim", c.Trim);
  d.reel("Target_Heeling_Moment", c.Target_Heeling_Moment);
  d.reel("Flying_Height", c.Flying_Height);
  d.vect("Reference_Point", c.Reference_Point);
  d.reel("CalculatedAWA", c.CalculatedAWA);
  d.reel("CalculatedAWS", c.CalculatedAWS);
  const t_QelPropertiesFile& f = *q.f_QelPropertiesFile;
  d.booleen("f_Qel_PropertyV1", f.f_Qel_PropertyV1);
  d.booleen("f_Qel_PropertyNewVersion2025", f.f_Qel_PropertyNewVersion2025);
  d.entier("count", f.Count());
  for (int32_t i = 0; i < f.Count(); ++i) {
    const std::string n = "entry[" + std::to_string(i) + "].";
    d.note(n + "f_ident", f.Get_Data(i)->f_ident);
    d.entier(n + "f_QelPropertiesDataType", f.Get_Data(i)->f_QelPropertiesDataType);
    d.liste(n + "f_params", *f.Get_Data(i)->f_params);
    d.liste(n + "f_QelV1TrimByLoadParams", *f.Get_Data(i)->f_QelV1TrimByLoadParams);
  }
  d.booleen("f_UseRMDataFile", q.f_UseRMDataFile);
  d.reel("f_BoatLengthFeet", q.f_BoatLengthFeet);
  d.reel("f_CLRHeight", q.f_CLRHeight);
  d.reel("f_BoatHeelRotationCenterLateralPos", q.f_BoatHeelRotationCenterLateralPos);
  d.reel("f_BoatHeelRotationCenterHeight", q.f_BoatHeelRotationCenterHeight);
  return d.lignes;
}

// Reads a record of kind R from p_octets; true when it was read whole, false on the read
// error. Any other exception fails the test.
template <class R>
bool Lire(const std::vector<uint8_t>& p_octets, t_ReelTypeEnum p_reelType, R& p_record) {
  TMemoryStream s;
  s.SetBytes(std::vector<uint8_t>(p_octets));
  try {
    // The record is filled in place, so after a failure the caller can still look at what had been
    // read by then. TruncatedListsKeepOnlyWholeItems depends on this.
    p_record.LoadFromStream(s, kVersionScript, p_reelType);
    return true;
  } catch (const EReadError&) {
    return false;
  }
}

template <class R>
void LireFichierScript(const char* p_base) {
  // One description serves the three widths: the record's reals are floats, which each width holds
  // exactly, and the beam table is stored as doubles in all of them.
  const auto attendu = LireLignes(kDonnees / (std::string(p_base) + "_attendu.txt"));
  ASSERT_FALSE(attendu.empty());
  for (const Largeur& l : kLargeurs) {
    SCOPED_TRACE(l.suffixe);
    const auto octets = LireOctets(kDonnees / (std::string(p_base) + "_" + l.suffixe + ".bin"));
    R r;
    TMemoryStream s;
    // The stream gets its own copy, because the original bytes are needed again for the comparison
    // after writing.
    s.SetBytes(std::vector<uint8_t>(octets));
    r.LoadFromStream(s, kVersionScript, l.code);
    // Reading to the exact end matters apart from the values: bytes left over would mean that the
    // reader and the script disagree on the layout after the last field.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(Decrire(r), attendu);
    // Written back, the same bytes.
    TMemoryStream ecrit;
    r.WriteToStream(ecrit, kVersionScript, l.code);
    // Covers what the text cannot, such as a streamed field that Decrire does not list or bytes
    // that the reader takes in but does not keep.
    EXPECT_EQ(ecrit.Bytes(), octets);
  }
}

// Every shorter prefix of each script file raises the read error; the lists of the
// record then hold only items read whole, each equal to the script's.
template <class R>
void TronquerFichierScript(const char* p_base) {
  for (const Largeur& l : kLargeurs) {
    SCOPED_TRACE(l.suffixe);
    const auto octets = LireOctets(kDonnees / (std::string(p_base) + "_" + l.suffixe + ".bin"));
    // The lengths run from 0, the empty stream, to one byte short of the file; the full length is
    // left out because it reads well. Each length starts with a new record and rereads from the
    // beginning, so the time grows with the square of the file size.
    for (size_t n = 0; n < octets.size(); ++n) {
      R r;
      EXPECT_FALSE(Lire(std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(n)), l.code, r))
          << n;
    }
  }
}

}  // namespace

// The argument is the start of the file names: "resultats" leads to resultats_attendu.txt and to
// resultats_w4.bin, resultats_w8.bin and resultats_w10.bin. The template type must be the record
// that the script wrote under that name.
TEST(ScriptFiles, NumericalResultsReadAsTheScriptLists) { LireFichierScript<t_FSINumericalResults>("resultats"); }
TEST(ScriptFiles, TrimmingRecordReadsAsTheScriptLists) { LireFichierScript<t_CST_Trimming>("reglage"); }
TEST(ScriptFiles, QelInputsReadAsTheScriptLists) { LireFichierScript<t_QelInputs>("entrees_qel"); }

TEST(DamagedInput, EveryTruncationRaisesTheReadError) {
  TronquerFichierScript<t_FSINumericalResults>("resultats");
  TronquerFichierScript<t_CST_Trimming>("reglage");
  TronquerFichierScript<t_QelInputs>("entrees_qel");
}

TEST(DamagedInput, TruncatedListsKeepOnlyWholeItems) {
  const auto octets = LireOctets(kDonnees / "resultats_w8.bin");
  t_FSINumericalResults complet;
  // The complete record is the reference for each truncated one, so the test stops here if it
  // cannot be read.
  ASSERT_TRUE(Lire(octets, rtDouble, complet));
  for (size_t n = 0; n < octets.size(); ++n) {
    t_FSINumericalResults r;
    ASSERT_FALSE(Lire(std::vector<uint8_t>(octets.begin(), octets.begin() + std::ptrdiff_t(n)), rtDouble, r));
    // A cable list cut inside its second cable holds the first only, whole.
    ASSERT_LE(r.f_cableResults->Count(), complet.f_cableResults->Count());
    for (int32_t i = 0; i < r.f_cableResults->Count(); ++i) {
      const t_cableResults &a = *r.f_cableResults->get_cableResults(i), &b = *complet.f_cableResults->get_cableResults(i);
      // The sail system and the path are the last two parts of a cable in the stream. If both
      // match the reference, the cable was read through to its end before it entered the list.
      EXPECT_EQ(a.f_SailSystemCR, b.f_SailSystemCR) << n;
      EXPECT_EQ(a.f_polyCR3D->Items(), b.f_polyCR3D->Items()) << n;
    }
    ASSERT_LE(r.f_carResults->Count(), 1);
    if (r.f_carResults->Count() == 1) {
      // The flag is false in a new car, so finding it true shows that the read got as far as this
      // field before the car was kept.
      EXPECT_TRUE(r.f_carResults->get_carResults(0)->f_carPositionLoaded) << n;
    }
  }
}

TEST(DamagedInput, SeededRandomByteChangesEndWithARecordOrTheReadError) {
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing trial
  // comes back identically on the next run. Adding or removing a call to alea shifts all the later
  // trials.
  std::mt19937 alea(173);
  for (const Largeur& l : kLargeurs) {
    const auto octets = LireOctets(kDonnees / (std::string("resultats_") + l.suffixe + ".bin"));
    const auto reglage = LireOctets(kDonnees / (std::string("reglage_") + l.suffixe + ".bin"));
    const auto qel = LireOctets(kDonnees / (std::string("entrees_qel_") + l.suffixe + ".bin"));
    // The counters start again at each width, so the checks below hold for each width separately.
    int lus = 0, refuses = 0;
    for (int essai = 0; essai < 150; ++essai) {
      for (const auto* source : {&octets, &reglage, &qel}) {
        std::vector<uint8_t> abime = *source;
        // Between one and four bytes are changed. The same position can be drawn twice, and the
        // new byte can equal the old one, so a trial may leave the data readable or even
        // unchanged.
        const int changes = 1 + int(alea() % 4);
        for (int k = 0; k < changes; ++k) abime[alea() % abime.size()] = uint8_t(alea());
        bool ok;
        // The address tells which file the bytes came from. The branches cannot be merged, because
        // the record type is a template argument and must be known at compile time.
        if (source == &octets) {
          t_FSINumericalResults r;
          ok = Lire(abime, l.code, r);
        } else if (source == &reglage) {
          t_CST_Trimming r;
          ok = Lire(abime, l.code, r);
        } else {
          t_QelInputs r;
          ok = Lire(abime, l.code, r);
        }
        (ok ? lus : refuses)++;
      }
    }
    // 150 rounds over three files make 450 trials per width, each ending in a full read or in the
    // read error. How many fall on each side is left open, except that at least one must be
    // refused.
    EXPECT_EQ(lus + refuses, 450);
    EXPECT_GT(refuses, 0);
  }
}

// Besides the negative and largest counts, 3 looks plausible but cannot be met: even the smallest
// of these records starts with two texts of 8 length bytes each, more than the ten bytes present.
// The lowest int is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
TEST(DamagedInput, ImpossibleCountsRaiseBeforeAllocating) {
  // Each list record with a count and ten bytes behind it.
  for (int32_t n : {-1, -2147483647 - 1, 3, 2147483647}) {
    SCOPED_TRACE(n);
    // Each call builds a new stream, since a read moves the position. The temporary pointer lives
    // until the end of the statement that uses it, so passing the dereferenced stream is valid.
    auto flux = [n] {
      auto s = std::make_unique<TMemoryStream>();
      WriteIntegerToStream(*s, n);
      for (int i = 0; i < 10; ++i) WriteByteToStream(*s, 0);
      s->SetPosition(0);
      return s;
    };
    t_cableResultsList cables;
    cables.ajouter(std::make_unique<t_cableResults>());
    EXPECT_THROW(cables.LoadFromStream(*flux(), kVersionScript, rtSingle), EReadError);
    // The cable added beforehand is gone: a refused count leaves the list empty and not with its
    // earlier content.
    EXPECT_EQ(cables.Count(), 0);
    t_carResultsList chariots;
    EXPECT_THROW(chariots.LoadFromStream(*flux(), kVersionScript, rtSingle), EReadError);
    t_sensorResultsList capteurs;
    EXPECT_THROW(capteurs.LoadFromStream(*flux(), kVersionScript, rtDouble), EReadError);
    t_windageResultsList fardages;
    EXPECT_THROW(fardages.LoadFromStream(*flux(), kVersionScript, rtExtended), EReadError);
    t_spring3DResultsList ressorts;
    EXPECT_THROW(ressorts.LoadFromStream(*flux(), kVersionScript, rtSingle), EReadError);
  }
}

TEST(DamagedInput, HugeCountInsideTheRecordRaisesAtOnce) {
  // The numerical results cut after the first vector list, whose count becomes huge.
  t_FSINumericalResults vide;
  TMemoryStream s;
  vide.WriteToStream(s, kVersionScript, rtSingle);
  std::vector<uint8_t> octets = s.Bytes();
  // This gives byte 121: the ten vectors of three 4-byte reals take 120, and the moment flag among
  // them takes one. It must be kept in step with the fields streamed before the first list.
  const size_t positionListe = 10 * 12 + 1;  // ten vect3 and one flag
  // Seven FF bytes and then 7F make the largest positive 64-bit value, low byte first. Being
  // positive, it passes a test for negative counts and has to be refused by comparison with the
  // bytes that remain.
  for (size_t k = 0; k < 8; ++k) octets[positionListe + k] = k < 7 ? 0xff : 0x7f;
  // Ten bytes stay behind the count, fewer than the 12 of a single point, so no part of the list
  // can be read.
  octets.resize(positionListe + 8 + 10);
  t_FSINumericalResults r;
  EXPECT_FALSE(Lire(octets, rtSingle, r));
  EXPECT_EQ(r.f_ListeTorseurAeroAtOrigin_Force->Count(), 0);
}

TEST(DamagedInput, MatrixCountsAreRefusedBeforeAllocating) {
  struct Cas {
    int32_t lignes, colonnes;
  };
  // 65536 by 65536 is 2^32, which becomes 0 in 32-bit arithmetic. The square of the largest int
  // fits in 64 bits, but not once multiplied by the 8 bytes of a double. 1 by 3 is an ordinary
  // size that needs 24 bytes, while the two doubles below supply 16.
  const Cas table[] = {{-1, 2}, {2, -1}, {2147483647, 2147483647}, {65536, 65536}, {1, 3}};
  for (const Cas& c : table) {
    TMemoryStream s;
    WriteIntegerToStream(s, c.lignes);
    WriteIntegerToStream(s, c.colonnes);
    WriteDoubleToStream(s, 1);
    WriteDoubleToStream(s, 2);
    s.SetPosition(0);
    t_matrice m;
    m.remplir(2, 3, 1);
    EXPECT_THROW(m.LoadFromStream(s, kVersionScript), EReadError) << c.lignes << " x " << c.colonnes;
    // The matrix keeps its earlier row count when the counts are refused, unlike the record lists,
    // which end up empty. The new size must therefore be checked before the old one is replaced.
    EXPECT_EQ(m.f_nbLignes, 2);
  }
}

}  // namespace mesh_result_fichiers_test
