// The structural export of a mast: stations, geometry at the stations in the model frame,
// kept polylines, admission, and the points, links and anchorages of the tube.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/Unit_Logger.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_cst.h"
#include "rig/mat_params.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"
#include "support/rig_scene_fixture.h"
#include "support/scripted_dialogs.h"

namespace mat_cst_test {

using rigfix::moins;
using rigfix::scalaire;
using rigfix::unitaire;
using rigfix::vectoriel;

using testrig::BlocMatDroit;
using testrig::placer;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTol = 1e-4f;  // metres and unit vectors


// A scene with REF, a structural model of one kind and the export call.
struct ExportMat {
  // An export carries its state over in deja: after the first accepted call it holds one entry,
  // and a second export of the same mast is then refused. Pointers returned by mat() must not
  // outlive the fixture.
  SceneRig scene;
  t_SuiviModelFile model;
  TStringList deja;

  explicit ExportMat(t_modelType p_type) : model(p_type, 1, false) { model.f_BoatLengthFeet = 40; }

  // The block is moved into the scene, so a test that changes it later goes through the mast's
  // pMat(). The identifier M1 is the one nom() builds its names with.
  t_Mat* mat(std::unique_ptr<t_pMat> p_bloc, const std::string& p_ref = "", const std::string& p_refInterne = "",
             const std::vector<std::pair<std::string, t_vect3>>& p_points = {}) {
    t_Mat* m = scene.AjouterMat(std::move(p_bloc), p_ref, p_refInterne, p_points);
    m->f_identificateur = "M1";
    return m;
  }

  // Forcing the export does not bypass the admission rules: false still comes back for a repeated
  // mast or for one with a single section.
  bool exporter(t_Mat* p_mat, const t_mat44& p_repere = mat44_identite, t_CST_listeObject* p_resolu = nullptr) {
    return p_mat->CompleterListeElementCSTFile(p_repere, mat44_identite, &model, model.f_listeObjRoot.get(),
                                               false, nullptr, /*p_forceExport=*/true, false, &deja, nullptr,
                                               nullptr, p_resolu, false);
  }

  std::string nom(const std::string& p_suffixe) const { return ConstruireNomCST("M1", p_suffixe, model.f_modelType); }

  // The reference point REF / HOUNDS at p_pos, with a rotation point when asked.
  t_CST_PTS* reference(const t_vect3& p_pos, bool p_avecRotation = true) {
    auto* racine = model.f_listeObjRoot.get();
    auto pts = std::make_unique<t_CST_PTS>();
    pts->SetNomCST(ConstruireNomCST("REF", "HOUNDS", model.f_modelType));
    pts->Pos = p_pos;
    pts->Liberte = 0;
    auto* ref = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(pts)));
    if (p_avecRotation) {
      auto rot = std::make_unique<t_CST_PTS>();
      rot->Nature = NPTS_Rot;
      rot->Liberte = 0;
      ref->lienPAssoc = static_cast<t_CST_PTS*>(racine->AjouterCST(std::move(rot)));
    }
    return ref;
  }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }

  // The point carrying the name, any kind.
  t_CST_PT* point(const std::string& p_suffixe) const {
    const std::string cherche = nom(p_suffixe);
    for (t_CST_PT* p : objets<t_CST_PT>())
      for (int32_t k = 0; k < p->nomsCST.Count(); ++k)
        if (p->nomsCST[k] == cherche) return p;
    return nullptr;
  }

  int32_t nbObjets() const { return model.f_listeObjRoot->NbEnfants(); }
};

// Stations of a straight mast: the heights along its reference line.
std::vector<float> hauteursExport(t_Mat& p_mat) {
  // Needs a prepared or exported mast, because the kept line is dereferenced here and stays null
  // after a refused export. Distances are straight from the first station, so they equal heights
  // on a straight mast and would be chords on a bent one.
  std::vector<float> r;
  const t_polygone_3d& ligne = *p_mat.f_FSI_poly3dRefLinePourQel;
  for (int32_t i = 0; i < ligne.Count(); ++i) r.push_back(distance_3d(ligne.get_element(0), ligne.get_element(i)));
  return r;
}

// ---- Stations

TEST(MatCSTStations, FiftySubElementsGiveFiftyOneStationsWithForcedEnds) {
  // One interval of 10 m cut in 50 gives steps of 0.2 m, hence 51 stations. The inserted ones come
  // out unforced and the two given ones keep their flag, which is what the merge rules look at.
  std::vector<t_StationMat> stations{{0, true}, {10, true}};
  SubdiviserStationsMat(stations, 50);
  ASSERT_EQ(51u, stations.size());
  for (size_t i = 0; i < stations.size(); ++i) {
    EXPECT_NEAR(0.2f * float(i), stations[i].hauteur, 1e-4f) << i;
    EXPECT_EQ(i == 0 || i == 50, stations[i].forcee) << i;
  }
}

TEST(MatCSTStations, SubElementsOfZeroOrLessCountAsOne) {
  for (int32_t n : {0, -3, 1}) {
    // Three stations go in and three must come out: nothing is inserted, and the unforced one at 4
    // is not dropped.
    std::vector<t_StationMat> stations{{0, true}, {4, false}, {10, true}};
    SubdiviserStationsMat(stations, n);
    EXPECT_EQ(3u, stations.size()) << n;
  }
}

TEST(MatCSTStations, NamesThatForceAStation) {
  // S with one digit from 1 to 9 forces a station, in either case and with blanks around it, as
  // does an empty name or a single plus at the end. So s0, s10 and S3x fail, a+b has its plus
  // inside and a++ has two.
  const std::pair<const char*, bool> cas[] = {
      {"S3", true},  {" s9\t", true}, {"s1", true},   {"s0", false},  {"s10", false},      {"abc+", true},
      {"+", true},   {"a+b", false},  {"a++", false}, {"", true},     {"spreader", false}, {"S3x", false},
  };
  for (const auto& [nom, forcee] : cas) EXPECT_EQ(forcee, NomPointForceStationMat(nom)) << "'" << nom << "'";
}

TEST(MatCSTStations, MergeRules) {
  struct Cas {
    const char* nom;
    std::vector<t_StationMat> avant;
    std::vector<float> apres;
  };
  // 5.0000001f rounds to 5.0f, as floats near 5 are about 4.8e-7 apart, so that pair shares one
  // height. In the middle, the station next to the larger gap survives: the pair 4 and 4.05 has 4
  // below and 5.95 above, so 4.05 stays; the pair 6 and 6.05 has 6 below and 3.95 above, so 6
  // stays.
  const Cas cas[] = {
      {"both forced, closer than 1e-6: the later one goes", {{0, true}, {5, true}, {5.0000001f, true}, {10, true}},
       {0, 5, 10}},
      {"both forced, closer than 1e-6 at the end: the first goes", {{0, true}, {10, true}, {10, true}}, {0, 10}},
      {"both forced 0.005 apart: both stay", {{0, true}, {5, true}, {5.005f, true}, {10, true}}, {0, 5, 5.005f, 10}},
      {"only the first forced", {{0, true}, {0.05f, false}, {10, true}}, {0, 10}},
      {"only the second forced", {{0, true}, {4.99f, false}, {5, true}, {10, true}}, {0, 5, 10}},
      {"neither forced at the start", {{0, false}, {0.05f, false}, {3, false}, {10, true}}, {0, 3, 10}},
      {"neither forced, two stations", {{0, false}, {0.05f, false}}, {0, 0.05f}},
      {"neither forced at the end", {{0, true}, {9.95f, false}, {10, false}}, {0, 10}},
      {"neither forced in the middle, larger gap after", {{0, true}, {4, false}, {4.05f, false}, {10, true}},
       {0, 4.05f, 10}},
      {"neither forced in the middle, larger gap before", {{0, true}, {6, false}, {6.05f, false}, {10, true}},
       {0, 6, 10}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<t_StationMat> stations = c.avant;
    FusionnerStationsMat(stations);
    ASSERT_EQ(c.apres.size(), stations.size());
    for (size_t i = 0; i < stations.size(); ++i) EXPECT_FLOAT_EQ(c.apres[i], stations[i].hauteur) << i;
  }
}

TEST(MatCSTStations, NamedPointsJackAndMergingOnAMast) {
  struct Cas {
    const char* nom;
    std::vector<float> sections;
    std::vector<std::pair<std::string, t_vect3>> points;
    int32_t verin;
    std::vector<float> hauteurs;
  };
  // Near the forced section at 0, the forced name abc+ survives while a+b is merged away. In the
  // spreader case neither station is forced, so the gap rule decides: 5 below against 4.995 above
  // keeps the section at 5. The jack adds a station 0.1 above the lowest section.
  const Cas cas[] = {
      {"S3 between sections", {0, 10}, {{"S3", {0, 0, 3}}}, 0, {0, 3, 10}},
      {"abc+ near a forced section stays", {0, 10}, {{"abc+", {0, 0, 0.05f}}}, 0, {0, 0.05f, 10}},
      {"a+b near a forced section goes", {0, 10}, {{"a+b", {0, 0, 0.05f}}}, 0, {0, 10}},
      {"a point at the lowest or highest section adds none", {0, 10}, {{"S1", {0, 0, 0}}, {"S2", {0, 0, 10}}}, 0, {0, 10}},
      {"spreader 0.005 above an unforced section", {0, 5, 10}, {{"spreader", {0, 0, 5.005f}}}, 0, {0, 5, 10}},
      {"jack", {0, 10}, {}, 1, {0, 0.1f, 10}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ExportMat x(MT_SINVEL);
    // One sub-element per interval adds no station, so the heights compared below come from the
    // sections, the named points and the jack alone.
    t_Mat* m = x.mat(BlocMatDroit(c.sections, 1), "", "", c.points);
    m->pMat().f_StructureIntegratedMastJackSystem = c.verin;
    ASSERT_TRUE(x.exporter(m));
    const std::vector<float> h = hauteursExport(*m);
    ASSERT_EQ(c.hauteurs.size(), h.size());
    for (size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(c.hauteurs[i], h[i], kTol) << i;
  }
}

// ---- Geometry

TEST(MatCSTGeometrie, StraightMastReferenceLineAxesAndNeutralFibre) {
  ExportMat x(MT_SINVEL);
  auto bloc = BlocMatDroit({0, 10}, 10);
  // The record is a copy, so changes must be stored again with set_element. Both records get the
  // same barycentre, which keeps the neutral fibre parallel to the reference line.
  t_sectionProperties p = bloc->f_sectionsProperties.get_element(0);
  p.Sec_BarySection = {0.02f, 0.01f};
  bloc->f_sectionsProperties.set_element(0, p);
  p.Sec_Height = 10;
  bloc->f_sectionsProperties.set_element(1, p);
  t_Mat* m = x.mat(std::move(bloc));
  t_ExportCSTMat e;
  PreparerExportCSTMat(*m, x.model, mat44_identite, e);
  ASSERT_EQ(11, e.n());
  // On a straight mast the chord from the first to the last station is the axis, and X must match
  // it, sense included, at all 11 stations.
  const t_vect3 axe = unitaire(moins(e.ligneReference.get_element(10), e.ligneReference.get_element(0)));
  for (int32_t i = 0; i < e.n(); ++i) {
    SCOPED_TRACE(i);
    const t_vect3 X = e.X.get_element(i), Y = e.Y.get_element(i), Z = e.Z.get_element(i);
    EXPECT_TRUE(Proches(axe, X, kTol));
    EXPECT_NEAR(1, norme_3d(Y), kTol);
    EXPECT_NEAR(1, norme_3d(Z), kTol);
    EXPECT_NEAR(0, scalaire(X, Y), kTol);
    EXPECT_NEAR(0, scalaire(Y, Z), kTol);
    EXPECT_NEAR(0, scalaire(X, Z), kTol);
    EXPECT_NEAR(float(i), distance_3d(e.ligneReference.get_element(0), e.ligneReference.get_element(i)), kTol);
    const t_vect3 attendu = e.ligneReference.get_element(i);
    // The barycentre's first coordinate runs along Y and its second along Z, so the neutral fibre
    // sits at reference + 0.02 Y + 0.01 Z.
    const t_vect3 nf{attendu[0] + 0.02f * Y[0] + 0.01f * Z[0], attendu[1] + 0.02f * Y[1] + 0.01f * Z[1],
                     attendu[2] + 0.02f * Y[2] + 0.01f * Z[2]};
    EXPECT_TRUE(Proches(nf, e.P(i), kTol));
  }
  // The outlines are relative to the neutral fibre.
  EXPECT_NEAR(-0.02f, e.contours.get_element(0)->GetBaryCentre()[0], 1e-3f);
}

TEST(MatCSTGeometrie, FrontAndAftIndicesByDiscretisationMethod) {
  struct Cas {
    int32_t methode, C, F, A;
  };
  // One face is index 0, the other is half of C - 1 with ties rounded to even: 36 / 2 = 18, 3 / 2
  // = 1.5 gives 2, and 5 / 2 = 2.5 gives 2. Truncation would give 1 for C = 4, and rounding ties
  // up would give 3 for C = 6. Methods 4 and 5 swap the front and aft faces.
  const Cas cas[] = {{0, 37, 0, 18}, {3, 37, 0, 18}, {4, 37, 18, 0}, {5, 37, 18, 0}, {0, 4, 0, 2}, {4, 6, 2, 0}};
  for (const Cas& c : cas) {
    int32_t F = -1, A = -1;
    IndicesFacesMat(c.methode, c.C, F, A);
    EXPECT_EQ(c.F, F) << c.methode << " " << c.C;
    EXPECT_EQ(c.A, A) << c.methode << " " << c.C;
  }
}

TEST(MatCSTGeometrie, CustomGeneratrixIndexAndItsPoints) {
  ExportMat x(MT_SINVEL);
  auto bloc = BlocMatDroit({0, 10}, 4);
  // The block's identifier counts from 1 and G from 0: 6 becomes generatrix 5.
  bloc->f_StructureTrackCustomGenID = 6;
  t_Mat* m = x.mat(std::move(bloc));
  t_ExportCSTMat e;
  PreparerExportCSTMat(*m, x.model, mat44_identite, e);
  EXPECT_EQ(5, e.G);
  // Preparing the geometry already leaves the generatrices on the mast, without an export. The
  // list is indexed by outline point, then by station.
  const t_liste_polygone_3d& gen = *m->f_FSI_listePolysGeneratrices3DPourQel;
  for (int32_t i = 0; i < e.n(); ++i) {
    EXPECT_TRUE(Proches(gen.get_element(5)->get_element(i), e.generatriceCustom.get_element(i), 1e-6f));
    EXPECT_TRUE(Proches(gen.get_element(e.F)->get_element(i), e.faceAvant.get_element(i), 1e-6f));
    EXPECT_TRUE(Proches(gen.get_element(e.A)->get_element(i), e.faceArriere.get_element(i), 1e-6f));
  }

  m->pMat().f_StructureTrackCustomGenID = 0;  // no custom generatrix: the aft face
  t_ExportCSTMat e2;
  // G is then -1 and cannot serve as an index, but generatriceCustom is still filled.
  PreparerExportCSTMat(*m, x.model, mat44_identite, e2);
  EXPECT_EQ(-1, e2.G);
  EXPECT_TRUE(Proches(e2.faceArriere.get_element(2), e2.generatriceCustom.get_element(2), 1e-6f));
}

TEST(MatCSTGeometrie, HalfSectionWalksInTheOutlineSense) {
  struct Cas {
    int32_t F, T, C;
    bool trigo;
    std::vector<int32_t> indices;
  };
  // With C = 9 index 8 repeats index 0, so steps go modulo 8. With trigo set the walk goes down, 0
  // then 7, 6, 5, 4; without it the walk goes up, and 4 to 0 ends at 8, the same point as 0. For
  // that reason 0 to 8 is a single point and not a full turn.
  const Cas cas[] = {
      {0, 4, 9, true, {0, 7, 6, 5, 4}},  {0, 4, 9, false, {0, 1, 2, 3, 4}}, {4, 0, 9, false, {4, 5, 6, 7, 8}},
      {4, 0, 9, true, {4, 3, 2, 1, 0}},  {0, 8, 9, true, {0}},              {2, 2, 9, true, {2}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(c.indices, IndicesDemiSectionMat(c.F, c.T, c.C, c.trigo)) << c.F << "->" << c.T << " " << c.trigo;

  // On a mast: from the front face to the aft face.
  ExportMat x(MT_SINVEL);
  t_Mat* m = x.mat(BlocMatDroit({0, 10}, 2));
  t_ExportCSTMat e;
  PreparerExportCSTMat(*m, x.model, mat44_identite, e);
  const t_polygone_3d& demi = *e.demiSections.get_element(1);
  // Both faces are included: C = 37 gives 36 / 2 + 1 = 19 points.
  ASSERT_EQ((e.C - 1) / 2 + 1, demi.Count());
  EXPECT_TRUE(Proches(e.faceAvant.get_element(1), demi.get_element(0), 1e-6f));
  EXPECT_TRUE(Proches(e.faceArriere.get_element(1), demi.dernier(), 1e-6f));
}

TEST(MatCSTGeometrie, KeptPolylinesInTheModelFrame) {
  ExportMat x(MT_SINVEL);
  t_Mat* m = x.mat(BlocMatDroit({0, 10}, 5));
  ASSERT_TRUE(x.exporter(m));
  // The halves share the far point and the closing point repeats the first, so n points per half
  // make 2n - 1: 19 gives 37.
  const int32_t C = 2 * m->pMat().f_StructureNbPtsToDescribeHalfSection - 1;
  const t_liste_polygone_3d& gen = *m->f_FSI_listePolysGeneratrices3DPourQel;
  // One polyline more than the outline has points: the extra one, at index C, follows the
  // reference line.
  ASSERT_EQ(C + 1, gen.Count());
  ASSERT_EQ(6, m->f_FSI_poly3dRefLinePourQel->Count());
  ASSERT_EQ(6, m->f_FSI_poly3dFaceAvantPourQel->Count());
  ASSERT_EQ(6, m->f_FSI_poly3dFaceArrierePourQel->Count());
  t_mat44 M;
  ProduitMatrices44(x.model.f_MatMiseEnPlaceCST, m->f_position, M);
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    for (int32_t k = 0; k <= C; ++k) EXPECT_EQ(6, gen.get_element(k)->Count());
    // The element frame runs the mast up y; the sections are centred on the line.
    EXPECT_TRUE(Proches(placer(M, {0, 2.0f * float(i), 0}), m->f_FSI_poly3dRefLinePourQel->get_element(i), kTol));
    EXPECT_TRUE(Proches(m->f_FSI_poly3dRefLinePourQel->get_element(i), gen.get_element(C)->get_element(i), kTol));
    EXPECT_NEAR(0.2f, distance_3d(m->f_FSI_poly3dFaceAvantPourQel->get_element(i),
                                  m->f_FSI_poly3dFaceArrierePourQel->get_element(i)), kTol);
  }
}

TEST(MatCSTGeometrie, PlacementGlobalOrThroughTheFrames) {
  ExportMat x(MT_SINVEL);
  t_Mat* m = x.mat(BlocMatDroit({0, 10}, 1), "REF", "HOUNDS");
  t_mat44 repere;
  // The frame both turns and shifts, so leaving it out moves the expected points and also changes
  // the directions.
  MatriceTransformation44({0, 0, 0.3f}, {5, 0, 0}, 1, repere);
  t_mat44 R, M;
  // M chains three steps from the mast outwards: its own position, the frame, then the model's
  // placement.
  ProduitMatrices44(repere, m->f_position, R);
  ProduitMatrices44(x.model.f_MatMiseEnPlaceCST, R, M);

  t_ExportCSTMat e;
  PreparerExportCSTMat(*m, x.model, repere, e);
  EXPECT_TRUE(Proches(placer(M, {0, 10, 0}), e.ligneReference.get_element(1), kTol));
  const t_vect3 direction = moins(placer(M, {1, 0, 0}), placer(M, {0, 0, 0}));
  const t_vect3 Y = e.Y.get_element(0);
  EXPECT_NEAR(1, std::fabs(scalaire(direction, Y)), kTol) << "Y is (±1, 0, 0) in the element frame";

  // With global positioning the line is placed by the model matrix alone, skipping the frame and
  // the mast's position. Y was copied from the first preparation, so it can serve as the reference
  // for the second.
  m->f_positionnementGlobal = true;
  t_ExportCSTMat g;
  PreparerExportCSTMat(*m, x.model, repere, g);
  EXPECT_TRUE(Proches(placer(x.model.f_MatMiseEnPlaceCST, {0, 10, 0}), g.ligneReference.get_element(1), kTol));
  EXPECT_TRUE(Proches(Y, g.Y.get_element(0), kTol)) << "directions still go through M";
}

// ---- Admission

class AppenderMatCST : public IAppender {
public:
  // Reports the debug level and ignores attempts to change it, so the number of captured lines
  // does not hang on a level set elsewhere.
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lignes.push_back(p_log); }
  std::vector<std::string> lignes;
};

struct JournalMatCST {
  // Must be declared before the export it watches. The lines stay readable through this object's
  // own shared pointer until the scope ends.
  TSingletonLogger* logger = GetSingletonLogger();
  std::shared_ptr<AppenderMatCST> appender = std::make_shared<AppenderMatCST>();
  JournalMatCST() { logger->AddAppender(appender); }
  ~JournalMatCST() { logger->Free(); }
};

TEST(MatCSTAdmission, QelMastOfUndefinedSystemAddsNothing) {
  ExportMat x(MT_QEL);
  t_Mat* m = x.mat(BlocMatDroit({0, 10}, 4));
  // In a Qel model the system name alone is enough to refuse a forced export, and the kept
  // reference line is not built either.
  m->pMat().f_Qel_System = "Undefined";
  EXPECT_FALSE(x.exporter(m));
  EXPECT_EQ(0, x.nbObjets());
  EXPECT_EQ(nullptr, m->f_FSI_poly3dRefLinePourQel);
}

TEST(MatCSTAdmission, AMastAlreadyExportedAddsNothingAndKeepsItsLines) {
  for (t_modelType type : {MT_SINVEL, MT_NASTRAN, MT_EF, MT_QEL}) {
    SCOPED_TRACE(int(type));
    ExportMat x(type);
    t_Mat* m = x.mat(BlocMatDroit({0, 10}, 4));
    ASSERT_TRUE(x.exporter(m));
    const int32_t nb = x.nbObjets();
    // The address is recorded as well as the station count, so that a second call replacing the
    // kept line by a new one can be noticed.
    const t_polygone_3d* ligne = m->f_FSI_poly3dRefLinePourQel.get();
    ASSERT_NE(nullptr, ligne);
    EXPECT_EQ(1, x.deja.Count());
    EXPECT_FALSE(x.exporter(m));
    EXPECT_EQ(nb, x.nbObjets());
    EXPECT_EQ(ligne, m->f_FSI_poly3dRefLinePourQel.get());
    EXPECT_EQ(5, ligne->Count());
  }
}

TEST(MatCSTAdmission, BadInputAddsNoObjectAndWritesOneLogLine) {
  {
    JournalMatCST journal;
    ExportMat x(MT_SINVEL);
    // A single section forms no interval, so there is no length to export. Separate scopes give
    // both cases their own journal, which starts empty.
    t_Mat* m = x.mat(BlocMatDroit({0}, 4));
    EXPECT_FALSE(x.exporter(m));
    EXPECT_EQ(0, x.nbObjets());
    EXPECT_EQ(1u, journal.appender->lignes.size());
  }
  {
    JournalMatCST journal;
    ExportMat x(MT_SINVEL);
    t_Mat* m = x.mat(BlocMatDroit({0, 10}, 4));
    // Called directly because exporter() passes the fixture's model, and here the model has to be
    // null.
    EXPECT_FALSE(m->CompleterListeElementCSTFile(mat44_identite, mat44_identite, nullptr,
                                                 x.model.f_listeObjRoot.get(), false, nullptr, true, false,
                                                 &x.deja, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(0, x.nbObjets());
    EXPECT_EQ(1u, journal.appender->lignes.size());
  }
}

TEST(MatCSTAdmission, SectionsAtOneHeightNeverFormAnInterval) {
  t_liste_vect3 sections;
  for (float z : {0.0f, 5.0f, 5.0f, 10.0f}) sections.ajouter({0.1f, 0.05f, z});
  // The second and third sections share height 5, so interval 1 has no length and an interpolation
  // across it would divide by zero. Height 5 belongs to interval 0 without the flag and to
  // interval 2 with it. A height of 11, above the top, falls back to the last interval, and a lone
  // section gives -1.
  EXPECT_EQ(0, IntervalleSectionsMat(sections, 5, false));
  EXPECT_EQ(2, IntervalleSectionsMat(sections, 5.5f, false));
  EXPECT_EQ(2, IntervalleSectionsMat(sections, 5, true)) << "5 − 1e-6 ≤ h fails in the first interval";
  EXPECT_EQ(2, IntervalleSectionsMat(sections, 11, false));
  t_liste_vect3 une;
  une.ajouter({0.1f, 0.05f, 0});
  EXPECT_EQ(-1, IntervalleSectionsMat(une, 0, false));
}

}  // namespace mat_cst_test
