// The beam model of a mast: sections and their reuse, stiffness defaults, beams and
// their frames, the EF physical beam and drag, the jack, Qel releases and the track.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "rig_fixtures.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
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

namespace mat_cst_poutres_test {

using testrig::BlocMatDroit;
using testrig::Proches;
using testrig::SceneRig;

constexpr float kTol = 1e-4f;  // metres, unit vectors and quaternion components

// A mast "M1" (sections at 0 and 10, the top one p_demiTop) in a model of one kind.
struct ExportPoutres {
  SceneRig scene;
  t_SuiviModelFile model;
  TStringList deja;
  t_Mat* m = nullptr;
  // Filled by poutres() so that tests can look at sections, beams and tube points in order.
  // exporter() does not use it; after that call the results are read from the root list through
  // objets().
  t_ExportCSTMat e;

  // A p_demiTop of {0.08, 0.04} tapers the mast so that the station outlines differ, which tests
  // on section reuse and section pairs depend on. No reference is given, so the mast makes its own
  // anchorage.
  ExportPoutres(t_modelType p_type, int32_t p_deformation, int32_t p_sousElements = 2,
                const t_vect2& p_demiTop = {0.1f, 0.05f})
      : model(p_type, 1, false) {
    model.f_BoatLengthFeet = 40;
    auto bloc = BlocMatDroit({0, 10}, p_sousElements);
    // Index 1 is the top section; its third component is the height and must stay 10 to match the
    // sections passed to BlocMatDroit.
    bloc->f_sectionsTube.set_element(1, {p_demiTop[0], p_demiTop[1], 10});
    bloc->f_StructureDeformationMode = p_deformation;
    bloc->f_Qel_System = "Sail_1_";
    m = scene.AjouterMat(std::move(bloc), "", "");
    m->f_identificateur = "M1";
  }
  t_pMat& bloc() { return m->pMat(); }

  // The steps up to the beams, their working lists kept.
  void poutres() {
    // The order matters: the target list must be known before objects are added, the geometry
    // before the points, and the tube points before the beams that join them. Releases and the
    // track come afterwards, as they refer to the beams.
    e.liste = model.f_listeObjRoot.get();
    PreparerExportCSTMat(*m, model, mat44_identite, e);
    AjouterAncrageTubeCST(e);
    AjouterPoutresTubeCST(e);
  }

  bool exporter() {
    // Runs the complete export instead of the separate steps, for what depends on the whole
    // sequence, such as the mass of the rigid body.
    return m->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(), false,
                                           nullptr, /*p_forceExport=*/true, false, &deja, nullptr, nullptr, nullptr,
                                           false);
  }

  template <class T>
  std::vector<T*> objets() const {
    return rigfix::ObjetsRacine<T>(model);
  }
};

void fixerRecords(t_pMat& p_bloc, double p_ES, double p_EI, float p_ML) {
  // Changes the records in place, with one value for both bending stiffnesses and for torsion. It
  // has to be called before poutres() or exporter() for the values to reach the sections.
  for (auto& r : p_bloc.f_sectionsProperties.Items()) {
    r->Sec_ES = p_ES;
    r->Sec_EIy = p_EI;
    r->Sec_EIz = p_EI;
    r->Sec_GJ = p_EI;
    r->Sec_ML = p_ML;
  }
}

// ---- Sections

TEST(MatCSTPoutres, ConstantSectionBeamsTakeStartAndEndEntriesAndReuseEqualSections) {
  ExportPoutres x(MT_SINVEL, 1, 2, {0.08f, 0.04f});  // tapering: every outline differs
  x.bloc().f_StructureUseConstantSectionBeamElements = true;
  x.poutres();
  ASSERT_EQ(3, x.e.n());
  // Two beams take a start and an end entry each, and the last station adds one more start. Beam 1
  // therefore uses entries 2 and 3, that is 2 * i and 2 * i + 1.
  ASSERT_EQ(5u, x.e.sections.size());  // start 0, end 0, start 1, end 1, start 2
  // End i and start i + 1 share the outline of station i + 1 and the values of one record.
  EXPECT_EQ(x.e.sections[1], x.e.sections[2]);
  EXPECT_EQ(x.e.sections[3], x.e.sections[4]);
  EXPECT_NE(x.e.sections[0], x.e.sections[1]);
  EXPECT_NE(x.e.sections[2], x.e.sections[3]);
  // The five entries point to three objects: entry 0, the shared pair 1 and 2, and the shared pair
  // 3 and 4. Equality of pointers is what shows the reuse.
  EXPECT_EQ(3u, x.objets<t_CST_SCM>().size());
  ASSERT_EQ(2u, x.e.poutres.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(x.e.sections[2 * i], x.e.poutres[i]->lienSec1);
    EXPECT_EQ(x.e.sections[2 * i + 1], x.e.poutres[i]->lienSec2);
  }
  EXPECT_EQ("M1_0 // 0.000", x.e.sections[0]->nomCST);
  // An end entry keeps the index and height of the station its beam starts from: 0.000 here,
  // although its outline is that of the station at 5. As entry 2 reuses this object, the _End name
  // is the one that stays.
  EXPECT_EQ("M1_0_End // 0.000", x.e.sections[1]->nomCST);
  EXPECT_EQ("M1_1_End // 5.000", x.e.sections[3]->nomCST);
  EXPECT_EQ(x.e.C - 1, x.e.sections[0]->NbFaces);
  EXPECT_EQ(x.e.C - 1, x.e.sections[0]->listeCoordsPtsSection.Count());
  EXPECT_TRUE(x.e.sections[0]->alreadyInitialised);
  EXPECT_EQ("M1", x.e.sections[0]->source);
}

TEST(MatCSTPoutres, SectionNamesCarryTheIndexAndTheStationHeight) {
  ExportPoutres x(MT_SINVEL, 1, 4, {0.08f, 0.04f});
  x.poutres();
  ASSERT_EQ(5u, x.e.sections.size());
  EXPECT_EQ("M1_0 // 0.000", x.e.sections[0]->nomCST);
  EXPECT_EQ("M1_1 // 2.500", x.e.sections[1]->nomCST);
  EXPECT_EQ("M1_4 // 10.000", x.e.sections[4]->nomCST);
  ASSERT_EQ(4u, x.e.poutres.size());
  for (size_t i = 0; i < 4; ++i) {
    // Without constant sections there is one entry per station and neighbouring beams share it:
    // section 1 ends beam 0 and starts beam 1.
    EXPECT_EQ(x.e.sections[i], x.e.poutres[i]->lienSec1);
    EXPECT_EQ(x.e.sections[i + 1], x.e.poutres[i]->lienSec2);
    EXPECT_EQ("M1_" + std::to_string(i), x.e.poutres[i]->nomCST);
  }
}

TEST(MatCSTPoutres, RigidMastWithoutStiffnessGetsDefaultsDeformableKeepsZeros) {
  struct Cas {
    int32_t deformation;
    double ES, EI;
  };
  // A rigid mast with zero stiffness gets ES = 1e6 and 1e5 for bending and torsion. A deformable
  // mast keeps its zeros, so missing stiffness is not hidden there.
  for (const Cas& c : {Cas{0, 1000000, 100000}, Cas{1, 0, 0}}) {
    SCOPED_TRACE(c.deformation);
    ExportPoutres x(MT_SINVEL, c.deformation);
    fixerRecords(x.bloc(), 0, 0, 1);
    x.poutres();
    ASSERT_FALSE(x.e.sections.empty());
    for (const t_CST_SCM* s : x.e.sections) {
      EXPECT_DOUBLE_EQ(c.ES, s->ES);
      EXPECT_DOUBLE_EQ(c.EI, s->EIy);
      EXPECT_DOUBLE_EQ(c.EI, s->EIz);
      EXPECT_DOUBLE_EQ(c.EI, s->GJ);
    }
  }
}

TEST(MatCSTPoutres, EFSectionPerStationPairTakesTheMeansOfItsTwoRecords) {
  ExportPoutres x(MT_EF, 1, 2, {0.08f, 0.04f});
  auto& recs = x.bloc().f_sectionsProperties.Items();
  ASSERT_EQ(2u, recs.size());
  // Clears the other values first, so that ES and ML alone vary between the two records.
  fixerRecords(x.bloc(), 0, 0, 0);
  recs[0]->Sec_ES = 100;
  recs[1]->Sec_ES = 300;
  recs[0]->Sec_ML = 1;
  recs[1]->Sec_ML = 3;
  x.poutres();
  ASSERT_EQ(3, x.e.n());
  // EF makes one section per pair of stations, so three stations give two sections instead of
  // three.
  ASSERT_EQ(2u, x.e.sections.size());
  for (int32_t i = 0; i < 2; ++i) {
    const t_CST_SCM* s = x.e.sections[size_t(i)];
    // These are values per station, between the two records: ES is 100, 200 and 300. The means
    // over the pairs are then 150 and 250, checked as plain numbers at the end.
    const t_sectionProperties& a = x.e.proprietes.get_element(i);
    const t_sectionProperties& b = x.e.proprietes.get_element(i + 1);
    EXPECT_NEAR((a.Sec_ES + b.Sec_ES) / 2, s->ES, 1e-3);
    EXPECT_NEAR((a.Sec_ML + b.Sec_ML) / 2, s->Ml, 1e-5);
    ASSERT_EQ(x.e.C - 1, s->listeCoordsPtsSection.Count());
    // A section carries two outlines, the first from station i and the second from station i + 1,
    // so the taper along the beam is not lost by averaging the stiffness.
    ASSERT_EQ(x.e.C - 1, s->listeCoordsPtsSection2.Count());
    EXPECT_EQ(x.e.contours.get_element(i)->get_element(0), s->listeCoordsPtsSection.get_element(0));
    EXPECT_EQ(x.e.contours.get_element(i + 1)->get_element(0), s->listeCoordsPtsSection2.get_element(0));
  }
  EXPECT_NEAR(150, x.e.sections[0]->ES, 1e-3);
  EXPECT_NEAR(250, x.e.sections[1]->ES, 1e-3);
}

// ---- Beams and frames

TEST(MatCSTPoutres, FirstBeamBlocksTheAnchorageRotation) {
  ExportPoutres x(MT_SINVEL, 1);
  // Mode 2 blocks one rotation, which makes the blocking link exist; its beam can be filled in
  // only once the first beam has been built.
  x.bloc().f_StructureRotationMode = 2;
  x.poutres();
  ASSERT_NE(nullptr, x.e.blocageRotation);
  ASSERT_FALSE(x.e.poutres.empty());
  EXPECT_EQ(x.e.poutres[0], x.e.blocageRotation->PRL);
}

TEST(MatCSTPoutres, QelFramesComeFromThePlacedPointsAboutMinusY) {
  ExportPoutres x(MT_QEL, 1, 4);
  // Asks for a beam to be used for the time step convergence; the loop below expects the first
  // beam alone to be marked.
  x.bloc().f_UsedForDTConvergence_ForQel = true;
  x.poutres();
  ASSERT_EQ(4u, x.e.poutres.size());
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const t_CST_PRL* p = x.e.poutres[size_t(i)];
    // Tube points stand at even indices of pointsTube, station i at 2 * i. Beam 1 therefore runs
    // from entry 2 to entry 4.
    const t_vect3 a = GetPositionAbsoluePtCST(x.e.pointsTube[size_t(2 * i)]);
    const t_vect3 b = GetPositionAbsoluePtCST(x.e.pointsTube[size_t(2 * i + 2)]);
    t_vect3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    // The length is checked before normer_3d turns e1 into a unit vector.
    EXPECT_NEAR(norme_3d(e1), p->longueurNaturelle, kTol);
    normer_3d(e1);
    const t_vect3 Y = x.e.Y.get_element(i);
    t_vect3 e3, e2;
    // e3 is perpendicular to the beam and to −Y, then e2 is rebuilt from e3 and e1. The three axes
    // are therefore orthogonal even when Y is not exactly perpendicular to the beam.
    produit_vectoriel_3d(e1, {-Y[0], -Y[1], -Y[2]}, e3);
    normer_3d(e3);
    produit_vectoriel_3d(e3, e1, e2);
    normer_3d(e2);
    t_vect4 q;
    QuaternionDepuisAxes(e1, e2, e3, 6, q);
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(q[k], p->quaternion[k], kTol);
    // These two fields take the neutral fibre itself, while the quaternion above is taken from the
    // placed points.
    EXPECT_TRUE(Proches(x.e.P(i), p->Qel_posPtFibreNeutreDebAvantDec, kTol));
    EXPECT_TRUE(Proches(x.e.P(i + 1), p->Qel_posPtFibreNeutreFinAvantDec, kTol));
    EXPECT_TRUE(p->Qel_useInfoAvantDec);
    EXPECT_EQ(i == 0, p->Qel_useElementForDTConvergence);
  }
  // The undeformed frame turns about +Y: a different quaternion from the one about −Y.
  const t_vect4 q0 = x.e.poutres[0]->quaternion, a0 = x.e.poutres[0]->Qel_quaternionAvantDec;
  EXPECT_GT(std::fabs(q0[0] - a0[0]) + std::fabs(q0[1] - a0[1]) + std::fabs(q0[2] - a0[2]) + std::fabs(q0[3] - a0[3]),
            1e-3f);
}

TEST(MatCSTPoutres, JackZeroesTheFirstBeamAndJoinsStationsZeroAndOne) {
  ExportPoutres x(MT_SINVEL, 1);
  // A known ES makes it possible to tell the zeroed first beam, the untouched second beam and the
  // cable stiffness apart.
  fixerRecords(x.bloc(), 5e6, 2e4, 1);
  x.bloc().f_StructureIntegratedMastJackSystem = 1;
  x.poutres();
  ASSERT_GE(x.e.poutres.size(), 2u);
  // Both ends of the first beam use section 0, whose ES is zero, so the jack cable takes the axial
  // force between the first two stations. The second beam keeps its 5e6.
  EXPECT_EQ(x.e.sections[0], x.e.poutres[0]->lienSec1);
  EXPECT_EQ(x.e.sections[0], x.e.poutres[0]->lienSec2);
  EXPECT_EQ(0, x.e.poutres[0]->lienSec1->ES);
  EXPECT_DOUBLE_EQ(5e6, x.e.poutres[1]->lienSec1->ES);
  const auto types = x.objets<t_CST_TFL>();
  const auto cables = x.objets<t_CST_SFT>();
  ASSERT_EQ(1u, types.size());
  ASSERT_EQ(1u, cables.size());
  const t_CST_TFL& t = *types[0];
  EXPECT_EQ("M1-Jack", t.nomCST);
  EXPECT_EQ("M1", t.source);
  // The section's ES with a minus sign: 5e6 gives −5e6.
  EXPECT_FLOAT_EQ(-5e6f, t.RigiditeEA_N);
  EXPECT_FLOAT_EQ(0.002f, t.SectionArea);
  EXPECT_FLOAT_EQ(9.82e-10f, t.TorsionalConstant);
  EXPECT_FLOAT_EQ(207.0f, t.YoungModulusGPa);
  EXPECT_FLOAT_EQ(70.0f, t.ShearModulusGpa);
  EXPECT_FLOAT_EQ(0.3f, t.PoissonRatio);
  EXPECT_FLOAT_EQ(7910.0f, t.MassDensity);
  EXPECT_EQ(0, t.RayonExt);
  EXPECT_EQ(0, t.masseL);
  EXPECT_TRUE(t.alreadyInitialised);
  const t_CST_SFT& c = *cables[0];
  EXPECT_EQ("M1-Jack", c.nomCST);
  EXPECT_EQ(types[0], c.lienTFL);
  EXPECT_EQ(1, c.subElementNumber);
  // Entries 0 and 2 of pointsTube are stations 0 and 1, the two ends of the beam whose stiffness
  // was removed.
  EXPECT_EQ(x.e.pointsTube[0], c.lienP1);
  EXPECT_EQ(x.e.pointsTube[2], c.lienP2);
  EXPECT_NEAR(distance_3d(x.e.P(0), x.e.P(1)), c.longueurNaturelleInitiale, kTol);
  EXPECT_NEAR(0.1f, c.longueurNaturelleInitiale, kTol);  // the jack station at 1 % of the height
}

TEST(MatCSTPoutres, EFBuildsOnePhysicalBeamWithDragAndATrackOnIt) {
  ExportPoutres x(MT_EF, 1, 4);
  x.bloc().f_StructureCalculateDragCd0 = 0.8f;
  x.bloc().f_StructureCalculateDragNGauss = 7;
  x.bloc().f_StructureEFBeamModel = 3;
  x.bloc().f_StructureTrackMode = 1;
  x.poutres();
  AjouterRailTubeCST(x.e);
  // EF describes the tube by one physical beam, so no separate beam objects may appear. The drag
  // and the track both refer to that beam.
  EXPECT_TRUE(x.objets<t_CST_PRL>().empty());
  const auto pbs = x.objets<t_CST_PhysicalBeam>();
  ASSERT_EQ(1u, pbs.size());
  const t_CST_PhysicalBeam& pb = *pbs[0];
  EXPECT_EQ("M1", pb.nomCST);
  EXPECT_EQ(3, pb.iModel);
  // Five stations give five nodes, but sections, quaternions and natural lengths belong to the
  // four intervals between them, each 10 / 4 = 2.5 long.
  ASSERT_EQ(5u, pb.listeNodes.size());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(x.e.pointsTube[2 * i], pb.listeNodes[i]);
  ASSERT_EQ(4u, pb.listeSections.size());
  EXPECT_EQ(4, pb.listeQuaternions.Count());
  ASSERT_EQ(4, pb.listeLongueursNaturelles.Count());
  EXPECT_NEAR(2.5f, pb.listeLongueursNaturelles.GET_valeur(0), kTol);
  const auto drag = x.objets<t_CST_Windage>();
  ASSERT_EQ(1u, drag.size());
  EXPECT_EQ("M1", drag[0]->NomCST);
  ASSERT_EQ(1u, drag[0]->listeLiensPhysicalBeams.size());
  EXPECT_EQ(pbs[0], drag[0]->listeLiensPhysicalBeams[0]);
  EXPECT_TRUE(drag[0]->listeLiensCables.empty());
  EXPECT_EQ(7, drag[0]->nGauss);
  EXPECT_FLOAT_EQ(0.8f, drag[0]->cd0);
  EXPECT_EQ(0, drag[0]->wind);
  const auto rails = x.objets<t_CST_RLS>();
  ASSERT_EQ(1u, rails.size());
  EXPECT_EQ(pbs[0], rails[0]->PhysicalBeam);
  // The track follows the physical beam, so its own lists of points and beams stay empty.
  EXPECT_EQ(0, rails[0]->listePtsRLS.Count());
  EXPECT_TRUE(rails[0]->listePRL.empty());
}

TEST(MatCSTPoutres, NoDragBelowTheCd0Threshold) {
  ExportPoutres x(MT_EF, 1);
  // A tiny value that is not zero counts as no drag. The beam itself must still be built.
  x.bloc().f_StructureCalculateDragCd0 = 1e-7f;
  x.poutres();
  EXPECT_TRUE(x.objets<t_CST_Windage>().empty());
  EXPECT_EQ(1u, x.objets<t_CST_PhysicalBeam>().size());
}

TEST(MatCSTPoutres, RigidQelMastHasNoBeamsAndGivesItsNeutralFibreMassToTheRigidBody) {
  ExportPoutres x(MT_QEL, 0, 4);
  // The stiffness is zero and the linear mass is 2, so the mass below can come only from ML.
  fixerRecords(x.bloc(), 0, 0, 2);
  ASSERT_TRUE(x.exporter());
  EXPECT_TRUE(x.objets<t_CST_PRL>().empty());
  EXPECT_TRUE(x.objets<t_CST_SCM>().empty());
  const auto corps = x.objets<t_CST_QelRigidBody>();
  ASSERT_EQ(1u, corps.size());
  EXPECT_NEAR(20, corps[0]->MassKg, 1e-3);  // 10 m at 2 kg/m
  const t_liste_polygone_3d& g = *x.m->f_FSI_listePolysGeneratrices3DPourQel;
  // The last polygon is the neutral fibre. With the same linear mass all along, the centre of
  // gravity lies midway between its two ends.
  const t_polygone_3d& fibre = *g.get_element(g.Count() - 1);
  const t_vect3 a = fibre.get_element(0), b = fibre.get_element(fibre.Count() - 1);
  EXPECT_TRUE(Proches({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}, corps[0]->GravityCenterPosition, 1e-3f));
}

// ---- Releases

TEST(MatCSTPoutres, QelReleasesSitOnTheFirstAndLastBeams) {
  struct Cas {
    std::string debut, fin;
    std::vector<int32_t> axesDebut, axesFin;
  };
  // The string holds axis numbers separated by spaces. "1 3" gives two releases in that order, and
  // an empty string gives none.
  for (const Cas& c : {Cas{"1 3", "2", {1, 3}, {2}}, Cas{"", "", {}, {}}, Cas{"4", "", {4}, {}}}) {
    SCOPED_TRACE(c.debut + "|" + c.fin);
    ExportPoutres x(MT_QEL, 1, 4);
    x.bloc().f_Qel_BeamReleaseStart = c.debut;
    x.bloc().f_Qel_BeamReleaseEnd = c.fin;
    x.poutres();
    // Called after poutres() because each release points to the first or the last beam.
    AjouterRelachementsPoutresQel(x.e);
    std::vector<int32_t> debut, fin;
    for (const t_CST_QelBeamRelease* r : x.objets<t_CST_QelBeamRelease>()) {
      EXPECT_EQ("M1", r->source);
      // There is one object per released axis, and the ReleaseStart flag tells the two ends apart.
      // Axes are collected in list order, so the comparison checks the order too.
      if (r->ReleaseStart) {
        EXPECT_EQ("M1_BRStart", r->nomCST);
        EXPECT_EQ(x.e.poutres.front(), r->PRLRef);
        debut.push_back(r->AxeRelease);
      } else {
        EXPECT_EQ("M1_BREnd", r->nomCST);
        EXPECT_EQ(x.e.poutres.back(), r->PRLRef);
        fin.push_back(r->AxeRelease);
      }
    }
    EXPECT_EQ(c.axesDebut, debut);
    EXPECT_EQ(c.axesFin, fin);
  }
}

TEST(MatCSTPoutres, ReleasesWithoutBeamsAreSkipped) {
  ExportPoutres x(MT_QEL, 1);
  x.bloc().f_Qel_BeamReleaseStart = "1 2";
  x.bloc().f_Qel_BeamReleaseEnd = "3";
  // poutres() is deliberately left out: these three fields are what the step needs here, and the
  // beam list stays empty. The step has to add nothing, since there is no first or last beam to
  // refer to.
  x.e.liste = x.model.f_listeObjRoot.get();
  x.e.bloc = &x.bloc();
  x.e.ident = "M1";
  AjouterRelachementsPoutresQel(x.e);
  EXPECT_TRUE(x.objets<t_CST_QelBeamRelease>().empty());
}

TEST(MatCSTPoutres, QelExportOfADeformableMastCarriesItsReleases) {
  ExportPoutres x(MT_QEL, 1, 4);
  x.bloc().f_Qel_BeamReleaseStart = "1 3";
  ASSERT_TRUE(x.exporter());
  // The start string alone is filled, so the two releases are axes 1 and 3 at the first beam.
  EXPECT_EQ(2u, x.objets<t_CST_QelBeamRelease>().size());
  EXPECT_EQ(4u, x.objets<t_CST_PRL>().size());
}

// ---- Track

TEST(MatCSTPoutres, TrackIndexAndPointsFollowTheMode) {
  struct Cas {
    int32_t mode;
    int32_t nSection;  // -100: F + 1, -200: G + 1
    int32_t ligne;     // 0 none, 1 front, 3 neutral fibre, 4 custom generatrix
  };
  // F and G are known only after the geometry is prepared, so −100 and −200 stand in for them and
  // are resolved below. Modes 5 and 9 still produce a track, but with index −1 and no points.
  for (const Cas& c : {Cas{1, -100, 1}, Cas{3, -1, 3}, Cas{4, -200, 4}, Cas{5, -1, 0}, Cas{9, -1, 0}}) {
    SCOPED_TRACE(c.mode);
    ExportPoutres x(MT_SINVEL, 1, 4);
    x.bloc().f_StructureTrackMode = c.mode;
    // Set in each pass; the custom generatrix is the line expected in mode 4.
    x.bloc().f_StructureTrackCustomGenID = 5;
    x.poutres();
    AjouterRailTubeCST(x.e);
    const auto rails = x.objets<t_CST_RLS>();
    ASSERT_EQ(1u, rails.size());
    const t_CST_RLS& r = *rails[0];
    EXPECT_EQ("M1", r.nomCST);
    EXPECT_EQ("M1", r.source);
    const int32_t attendu = c.nSection == -100 ? x.e.F + 1 : c.nSection == -200 ? x.e.G + 1 : c.nSection;
    EXPECT_EQ(attendu, r.nSection);
    // The track refers to the complete list of beams, in the same order, whatever its mode.
    EXPECT_EQ(x.e.poutres, r.listePRL);
    const t_polygone_3d* ligne = c.ligne == 1 ? &x.e.faceAvant
                                 : c.ligne == 3 ? &x.e.fibreNeutre
                                 : c.ligne == 4 ? &x.e.generatriceCustom
                                                : nullptr;
    if (ligne == nullptr) {
      EXPECT_EQ(0, r.listePtsRLS.Count());
      continue;
    }
    ASSERT_EQ(ligne->Count(), r.listePtsRLS.Count());
    // The two lists run in parallel, one source name for each point, so their counts must agree.
    ASSERT_EQ(ligne->Count(), r.listePtsRLSMatSource.Count());
    for (int32_t k = 0; k < ligne->Count(); ++k) {
      EXPECT_TRUE(Proches(ligne->get_element(k), r.listePtsRLS.get_element(k), 1e-6f));
      EXPECT_EQ("M1", r.listePtsRLSMatSource[k]);
    }
  }
}

TEST(MatCSTPoutres, NoTrackInNastranOrWithModeZero) {
  // Each pair tests one condition by itself: Nastran with a mode that gives a track in Sinvel,
  // then Sinvel with the track switched off.
  for (auto [type, mode] : {std::pair{MT_NASTRAN, 1}, std::pair{MT_SINVEL, 0}}) {
    ExportPoutres x(type, 1);
    x.bloc().f_StructureTrackMode = mode;
    x.poutres();
    AjouterRailTubeCST(x.e);
    EXPECT_TRUE(x.objets<t_CST_RLS>().empty());
  }
}

}  // namespace mat_cst_poutres_test
