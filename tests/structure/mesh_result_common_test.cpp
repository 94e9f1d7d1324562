// The FSI inputs and numerical-result records: round trips of a full record at each real
// width, exact bytes, the 2D polygon-list gate, reset values, deep copies and the lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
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
#include "mesh_result_fixture.h"

namespace mesh_result_common_test {

namespace {

using namespace mesh_result_fixture;

// A real takes 4, 8 or 10 bytes in these three codes. RecordSize pairs its expected sizes with
// this array by index, so the order matters.
const t_ReelTypeEnum kLargeurs[] = {rtSingle, rtDouble, rtExtended};

// Writes, rewinds and reads with the same version and width. The final position check catches a
// reader that stops short of what the writer produced. The target is not emptied here, so a test
// can pass a record that already holds data and see whether the read clears it.
template <class R>
void AllerRetour(const R& p_ecrit, R& p_lu, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  TMemoryStream s;
  p_ecrit.WriteToStream(s, p_version, p_reelType);
  s.SetPosition(0);
  p_lu.LoadFromStream(s, p_version, p_reelType);
  EXPECT_EQ(s.Position(), s.Size());
}

// Little-endian bytes appended by hand.
struct Octets {
  std::vector<uint8_t> b;
  // The cast to unsigned makes the shift well defined for negative values. Low byte first: 25000
  // is 0x61A8 and gives A8 61 00 00, while -1 gives four FF bytes.
  Octets& i32(int32_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return *this;
  }
  Octets& i64(int64_t v) {
    for (int k = 0; k < 8; ++k) b.push_back(uint8_t(uint64_t(v) >> (8 * k)));
    return *this;
  }
  // Copies the bit pattern rather than converting the value: 4.5f is 0x40900000 and gives 00 00 90
  // 40.
  Octets& f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return i32(int32_t(u));
  }
  // An 8-byte length, then the characters with no terminator: "C1" takes 10 bytes and an empty
  // text still takes 8.
  Octets& texte(const std::string& s) {
    i64(int64_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
};

}  // namespace

TEST(FSINumericalResults, RoundTripsEveryFieldAtEachWidth) {
  for (t_ReelTypeEnum w : kLargeurs) {
    SCOPED_TRACE(int(w));
    const auto ecrit = ResultatsComplets();
    t_FSINumericalResults lu;
    // Items already there are replaced by the streamed ones.
    lu.f_cableResults->ajouter(std::make_unique<t_cableResults>());
    lu.f_QelAeroResults->Add("stale");
    AllerRetour(*ecrit, lu, kVersionRecente, w);
    ExpectResultatsEgaux(*ecrit, lu);
    // The beam table is stored as doubles whatever the width.
    EXPECT_EQ(lu.f_BeamsData->f_valeurs, ecrit->f_BeamsData->f_valeurs);
    // One third rounded to a float and widened again differs from the double 1.0 / 3.0, so this
    // exact comparison shows that the table never passes through a float, even when the record is
    // written at single width.
    EXPECT_EQ(lu.f_BeamsData->f_valeurs[0], 1.0 / 3.0);
  }
}

// The 10-byte format has more significand and exponent bits than a float, so each float must come
// back bit for bit. That is why the checks use exact equality and no tolerance.
TEST(FSINumericalResults, ExtendedRealsKeepSinglePrecision) {
  t_FSINumericalResults ecrit;
  // The values sit at the edges of the float range: two fractions with no exact binary form, 2^24
  // - 1 which fills all 24 significand bits, the smallest normal value, and the most negative
  // finite one. Dividing the smallest normal by 7 below also brings in a subnormal.
  const float valeurs[] = {1.0f / 3.0f, 16777215.0f, 1.17549435e-38f, -3.4028235e38f, 0.1f};
  for (float v : valeurs) {
    ecrit.f_Aero_Q = v;
    ecrit.f_TorseurAero_PtApplicationBoatRef = {v, -v, v / 7};
    t_FSINumericalResults lu;
    AllerRetour(ecrit, lu, kVersionRecente, rtExtended);
    EXPECT_EQ(lu.f_Aero_Q, v);
    EXPECT_EQ(lu.f_TorseurAero_PtApplicationBoatRef, ecrit.f_TorseurAero_PtApplicationBoatRef);
  }
}

TEST(FSINumericalResults, PolygonListGateOn01112015) {
  struct Cas {
    const char* version;
    bool drapeaux;
  };
  // Versions are day, month, year, and the flag appears only strictly after 01112015. The case
  // 31102015 is an earlier date than 02112015 although it is greater as text or as a plain number,
  // so a comparison that does not reorder the parts fails here.
  const Cas cas[] = {{"01112015", false}, {"31102015", false}, {"02112015", true}, {"15032025", true}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.version);
    t_FSINumericalResults ecrit;
    auto poly = std::make_unique<t_polygone_2d>();
    poly->Ajouter({1.5f, 2.5f});
    ecrit.f_WingFlyingShapeSkin1->Ajouter(std::move(poly));
    // Both streams hold the same record except for one polygon, so the size difference leaves only
    // that polygon's bytes: 34 without the flag, 35 with it. The polygon's reals take 10 bytes
    // although the record is written at single width.
    TMemoryStream avecUn, sansRien;
    ecrit.WriteToStream(avecUn, c.version, rtSingle);
    t_FSINumericalResults().WriteToStream(sansRien, c.version, rtSingle);
    // One polygon of one point in 10-byte reals (count, x, y, sort key), plus its flag.
    EXPECT_EQ(avecUn.Size() - sansRien.Size(), 4 + 3 * 10 + (c.drapeaux ? 1 : 0));
    t_FSINumericalResults lu;
    avecUn.SetPosition(0);
    lu.LoadFromStream(avecUn, c.version, rtSingle);
    ASSERT_EQ(lu.f_WingFlyingShapeSkin1->Count(), 1);
    EXPECT_EQ(lu.f_WingFlyingShapeSkin1->get_element(0)->get_element(0), (t_vect2{1.5f, 2.5f}));
  }
}

// At the gate date itself the polygon flags are not stored. The full record must still come back
// equal, so reader and writer have to agree on the shorter layout for each 2D polygon list.
TEST(FSINumericalResults, GatedRoundTripOfTheFullRecord) {
  const auto ecrit = ResultatsComplets();
  t_FSINumericalResults lu;
  AllerRetour(*ecrit, lu, t_chaine8("01112015"), rtDouble);
  ExpectResultatsEgaux(*ecrit, lu);
}

TEST(ResultRecords, ResetValues) {
  const t_sensorResults capteur;
  const t_WindageResults fardage;
  const t_FSINumericalResults resultats;
  const t_FSIInputs entrees;
  const t_QelPropertiesFileData entree;
  struct Cas {
    const char* champ;
    double valeur, attendu;
  };
  // Float fields widen to double here, so the expected sizes keep their f suffix: 0.01f widened is
  // not equal to the double 0.01. The integer fields need an explicit cast, because braces refuse
  // a narrowing conversion from a non-constant int.
  const Cas table[] = {
      {"sensor size", capteur.f_SensorSize, 0.01f},
      {"sensor core radius", capteur.f_SensorCoreRadius, 0.005f},
      {"sensor node id", double(capteur.f_SensorNodeId), -1},
      {"sensor type", double(capteur.f_SensorType), 0},
      {"windage type", double(fardage.f_elemType), -1},
      {"CLR index", double(resultats.f_indiceSinvelCLRPt), -1},
      {"boat length", entrees.f_BoatLengthFeet, 30},
      {"properties entry kind", double(entree.f_QelPropertiesDataType), double(QELPDT_EMPTY)},
      {"beam rows", double(resultats.f_BeamsData->f_nbLignes), 0},
      {"beam columns", double(resultats.f_BeamsData->f_nbColonnes), 0},
  };
  for (const Cas& c : table) EXPECT_EQ(c.valeur, c.attendu) << c.champ;
}

TEST(ResultRecords, RazRestoresResetValues) {
  auto r = ResultatsComplets();
  // The addresses are taken before RAZ and compared after it, so code that holds a pointer to one
  // of these owned objects can keep it across a reset.
  const t_cableResultsList* cables = r->f_cableResults.get();
  const t_matrice* poutres = r->f_BeamsData.get();
  r->RAZ();
  // Owned objects are emptied in place, not replaced.
  EXPECT_EQ(r->f_cableResults.get(), cables);
  EXPECT_EQ(r->f_BeamsData.get(), poutres);
  EXPECT_EQ(r->f_indiceSinvelCLRPt, -1);
  ASSERT_EQ(r->f_BeamsData->f_nbLignes, 2);
  ASSERT_EQ(r->f_BeamsData->f_nbColonnes, 3);
  // RAZ zeroes the table but keeps its 2 by 3 shape, which leaves six zeros rather than an empty
  // vector.
  EXPECT_EQ(r->f_BeamsData->f_valeurs, std::vector<double>(6, 0.0));
  // Apart from the beam table's size, the same as a fresh record.
  t_FSINumericalResults neuf;
  // A fresh record has a 0 by 0 table, so it is given the same shape as the reset one; otherwise
  // the comparison would differ on the table alone.
  neuf.f_BeamsData->remplir(2, 3, 0);
  ExpectResultatsEgaux(neuf, *r);

  t_sensorResults capteur = CapteurComplet();
  capteur.RAZ();
  ExpectCapteursEgaux(t_sensorResults(), capteur);
  t_WindageResults fardage = FardageComplet();
  fardage.RAZ();
  EXPECT_EQ(fardage.f_elemType, -1);
  EXPECT_EQ(fardage.f_cstIdent, "");

  t_FSIInputs entrees;
  RemplirEntreesFSI(entrees);
  entrees.RAZ();
  // The wind fields are compared too, since RAZ has to reset them in memory even though the stream
  // does not carry them.
  ExpectEntreesFSIEgales(t_FSIInputs(), entrees, /*p_ventInclus=*/true);
}

TEST(ResultRecords, CopiesAreDeep) {
  const auto source = ResultatsComplets();
  t_FSINumericalResults copie;
  // This item is in the copy only, and must be gone after the transfer: a copy that appended would
  // end with one car too many.
  copie.f_carResults->ajouter(std::make_unique<t_carResults>());
  copie.TransfererFrom(*source);
  ExpectResultatsEgaux(*source, copie);
  EXPECT_EQ(copie.f_BeamsData->f_valeurs, source->f_BeamsData->f_valeurs);
  // Emptying the source's lists and paths leaves the copy as it was.
  source->f_cableResults->get_cableResults(0)->f_polyCR3D->vider();
  source->f_cableResults->vider();
  source->f_VizadFlyingShapeEdgesPoly->vider();
  source->f_WingFlyingShapeSkin1->vider();
  source->f_fixedPointsNames->Clear();
  // The source has just been damaged, so the copy is measured against a newly built record. This
  // relies on ResultatsComplets giving the same values at each call.
  const auto reference = ResultatsComplets();
  ExpectResultatsEgaux(*reference, copie);

  t_FSIInputs entrees;
  RemplirEntreesFSI(entrees);
  t_FSIInputs copieEntrees;
  copieEntrees.TransfererFrom(entrees);
  ExpectEntreesFSIEgales(entrees, copieEntrees, /*p_ventInclus=*/true);
  entrees.f_CST_Trimming->Vider();
  EXPECT_EQ(copieEntrees.f_CST_Trimming->f_listeTrimmingCableId->Count(), 1);
}

// The four wind fields are filled in the written record but are not streamed. Reading into a fresh
// record must therefore leave them at 0, and the general comparison is told to pass over them.
TEST(FSIInputs, RoundTripsAtEachWidthWithoutTheWindFields) {
  for (t_ReelTypeEnum w : kLargeurs) {
    SCOPED_TRACE(int(w));
    t_FSIInputs ecrit;
    RemplirEntreesFSI(ecrit);
    t_FSIInputs lu;
    AllerRetour(ecrit, lu, kVersionRecente, w);
    ExpectEntreesFSIEgales(ecrit, lu, /*p_ventInclus=*/false);
    EXPECT_EQ(lu.f_windGradientPowerCoef, 0);
    EXPECT_EQ(lu.f_windAnemometerHeight, 0);
    EXPECT_EQ(lu.f_windReferenceHeight, 0);
    EXPECT_EQ(lu.f_airDensity, 0);
  }
}

TEST(FSIInputs, RecordSize) {
  // 15 reals, two flags, and the empty trimming record.
  const int64_t attendu[] = {15 * 4 + 2 + 36, 15 * 8 + 2 + 36, 15 * 10 + 2 + 36};
  for (int i = 0; i < 3; ++i) {
    TMemoryStream s;
    t_FSIInputs().WriteToStream(s, kVersionRecente, kLargeurs[i]);
    EXPECT_EQ(s.Size(), attendu[i]);
  }
}

TEST(ResultRecords, CableAndSensorBytesAtWidth4) {
  t_cableResults cable;
  cable.f_cstIdent = "C1";
  cable.f_cableName = "Sheet";
  cable.f_initialLength = 4.5f;
  cable.f_stiffness = 1.0e6f;
  cable.f_MinBreakingLoad_N = 25000;
  cable.f_deltaLength = 0.015f;
  cable.f_LoadNewton = 1234.5f;
  cable.f_additionalInfo = "";
  cable.f_SailSystemCR = "MAIN";
  cable.f_polyCR3D->ajouter({1, 2, 3});
  cable.f_polyCR3D->ajouter({4, 5, 6.5f});
  TMemoryStream s;
  cable.WriteToStream(s, kVersionRecente, rtSingle);
  Octets attendu;
  attendu.texte("C1").texte("Sheet").f32(4.5f).f32(1.0e6f).f32(25000).f32(0.015f).f32(1234.5f);
  // The path starts with an 8-byte point count, unlike the 4-byte count in front of a 2D polygon.
  // With two points of three reals, the whole cable comes to 95 bytes: 43 up to the load, 20 for
  // the two texts, and 32 for the path.
  attendu.texte("").texte("MAIN").i64(2).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6.5f);
  EXPECT_EQ(s.Bytes(), attendu.b);

  const t_sensorResults capteur = CapteurComplet();
  TMemoryStream c;
  capteur.WriteToStream(c, kVersionRecente, rtSingle);
  Octets a;
  a.texte(capteur.f_cstIdent).texte(capteur.f_SensorName).i32(capteur.f_SensorType);
  a.f32(capteur.f_SensorSize).f32(capteur.f_SensorCoreRadius).texte(capteur.f_additionalInfo);
  a.i32(capteur.f_SensorNodeId);
  // Byte equality fixes the order of the three vectors as well as their values: location, then
  // velocity, then free stream.
  for (const t_vect3* v : {&capteur.f_SensorLocation, &capteur.f_speed_velocity, &capteur.f_speed_freeStream})
    a.f32((*v)[0]).f32((*v)[1]).f32((*v)[2]);
  EXPECT_EQ(c.Bytes(), a.b);
}

TEST(ResultRecords, PlainRecordsRoundTripAtEachWidth) {
  for (t_ReelTypeEnum w : kLargeurs) {
    // The targets are declared inside the loop, so a field that one width fails to read cannot be
    // masked by the value left from the width before.
    SCOPED_TRACE(int(w));
    t_carResults chariot;
    AllerRetour(ChariotComplet(), chariot, kVersionRecente, w);
    ExpectChariotsEgaux(ChariotComplet(), chariot);
    t_sensorResults capteur;
    AllerRetour(CapteurComplet(), capteur, kVersionRecente, w);
    ExpectCapteursEgaux(CapteurComplet(), capteur);
    t_WindageResults fardage;
    AllerRetour(FardageComplet(), fardage, kVersionRecente, w);
    ExpectFardagesEgaux(FardageComplet(), fardage);
    t_spring3DResults ressort;
    AllerRetour(RessortComplet(), ressort, kVersionRecente, w);
    ExpectRessortsEgaux(RessortComplet(), ressort);
  }
}

TEST(ResultRecords, CableReadAppliesRazFirst) {
  t_cableResults court;
  court.f_cableName = "short";
  court.f_polyCR3D->ajouter({7, 8, 9});
  t_cableResults lu;
  lu.f_cstIdent = "old";
  lu.f_LoadNewton = 99;
  // Five points wait in the target and the stream holds one. A read that appended to the path
  // without the reset would end with six.
  for (int i = 0; i < 5; ++i) lu.f_polyCR3D->ajouter({float(i), 0, 0});
  AllerRetour(court, lu, kVersionRecente, rtDouble);
  ExpectCablesEgaux(court, lu);
  EXPECT_EQ(lu.f_polyCR3D->Count(), 1);
}

TEST(ResultLists, VerbsOfTheOwningLists) {
  t_cableResultsList liste;
  for (int i = 0; i < 3; ++i) {
    auto c = std::make_unique<t_cableResults>();
    c->f_cableName = "C" + std::to_string(i);
    // ajouter returns the index of the new item, so the three calls give 0, 1 and 2.
    EXPECT_EQ(liste.ajouter(std::move(c)), i);
  }
  const t_cableResults* troisieme = liste.get_cableResults(2);
  liste.supprimer(1);
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.get_cableResults(0)->f_cableName, "C0");
  // After item 1 is removed, the third cable answers at index 1 from the same address: the list
  // moves its pointers, not the objects, so a pointer to a surviving item stays valid.
  EXPECT_EQ(liste.get_cableResults(1), troisieme);
  // Index 2 equals the count after the removal. Both ends of the range raise EListError instead of
  // returning null or ignoring the call.
  EXPECT_THROW(liste.get_cableResults(2), EListError);
  EXPECT_THROW(liste.supprimer(-1), EListError);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);

  t_sensorResultsList capteurs;
  EXPECT_EQ(capteurs.ajouter(std::make_unique<t_sensorResults>()), 0);
  EXPECT_EQ(capteurs.get_sensorResults(0)->f_SensorNodeId, -1);
  t_windageResultsList fardages;
  fardages.ajouter(std::make_unique<t_WindageResults>());
  EXPECT_EQ(fardages.get_windageResults(0)->f_elemType, -1);
  t_carResultsList chariots;
  chariots.ajouter(std::make_unique<t_carResults>());
  EXPECT_FALSE(chariots.get_carResults(0)->f_carPositionLoaded);
  t_spring3DResultsList ressorts;
  ressorts.ajouter(std::make_unique<t_spring3DResults>());
  EXPECT_EQ(ressorts.get_spring3DResults(0)->f_stiffness, 0);
}

TEST(ResultLists, ReadingIntoAUsedListLeavesExactlyTheStreamedItems) {
  t_carResultsList ecrit;
  ecrit.ajouter(std::make_unique<t_carResults>(ChariotComplet()));
  auto second = std::make_unique<t_carResults>();
  second->f_Trackname = "second";
  ecrit.ajouter(std::move(second));
  t_carResultsList lu;
  // Four items wait and two are streamed, so the count must end at 2. Appending would give 6, and
  // overwriting in place without trimming would leave 4.
  for (int i = 0; i < 4; ++i) lu.ajouter(std::make_unique<t_carResults>(ChariotComplet()));
  AllerRetour(ecrit, lu, kVersionRecente, rtExtended);
  ASSERT_EQ(lu.Count(), 2);
  ExpectChariotsEgaux(*ecrit.get_carResults(0), *lu.get_carResults(0));
  ExpectChariotsEgaux(*ecrit.get_carResults(1), *lu.get_carResults(1));
}

TEST(ResultLists, CopyIsDeep) {
  t_cableResultsList source;
  // The temporary vector lives until the loop ends, and each cable is moved out of it into the
  // source, which then owns it.
  for (auto& c : CablesComplets()) source.ajouter(std::move(c));
  t_cableResultsList copie;
  copie.ajouter(std::make_unique<t_cableResults>());
  copie.TransfererFrom(source);
  ASSERT_EQ(copie.Count(), source.Count());
  EXPECT_NE(copie.get_cableResults(0), source.get_cableResults(0));
  source.get_cableResults(0)->f_polyCR3D->vider();
  source.vider();
  auto reference = CablesComplets();
  // Compared with newly built cables, because the source list and the path of its first cable have
  // been emptied by now.
  for (size_t i = 0; i < reference.size(); ++i) ExpectCablesEgaux(*reference[i], *copie.get_cableResults(int32_t(i)));
}

}  // namespace mesh_result_common_test
