// The seam record of the zone stream on the flat fixture sail: records written by our
// own writer at chosen stamps and real widths, read back and placed again on the outline.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_flux.h"
#include "sail/seams/couture_geo.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "structural_model/mechanical_properties.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace couture_flux_test {

// Stamps are day, month, year as ddmmyyyy. This one is later than the gate dates tried by the
// tests below, so records written with it carry the newest layout that they exercise.
constexpr const char* kStampProgramme = "11122025";
// The two texts are compared character by character in CornerIndicesOutsideTheOutline, where a
// blank line joins them when both ends are wrong. A change of wording in the reader has to be made
// here too.
constexpr const char* kMsgDebut =
    "Warning! Possible problem with seam/curve start position due to zone corner count change.";
constexpr const char* kMsgFin =
    "Warning! Possible problem with seam/curve end position due to zone corner count change.";

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

// A flat sail, a cutting plan on it and the plan's zone tree. The plan is built from a raw pointer
// to the sail, and zone is a raw pointer into the plan. The member order therefore matters: sail
// is declared first, so it is built before the plan and destroyed after it.
struct SailZone {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  // typePlan goes straight to the plan. Most tests keep 0, while BattensOfOldBattenPlans passes 1
  // because the reader's choice of kind for old records depends on it.
  explicit SailZone(int32_t typePlan = 0) : sail(testsupport::FlatSailDesign(), {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), typePlan);
    zone = plan->f_arbre_zones.get();
    // The identifier comes back in the warnings as "[Zone: Z1]", so the expected texts of
    // CornerIndicesOutsideTheOutline depend on it.
    zone->f_identificateurZone = "Z1";
  }
  t_contour_zone& C() { return *zone->contour(); }
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  // The crossings of the horizontal line at height ratio h (leech first, then luff).
  t_res_idpoly Croisements(float h) {
    // One pass over the outline gives its height range and the mean x of its vertices. The line
    // then goes through (xm, ymin + h * height) along +x, so h = 0.5 cuts at half height. The
    // direction sets the order of the crossings: the clew lies at x = -5 and the tack at x = 0, so
    // going along +x meets the leech before the luff.
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return res;
  }
  // P1 comes from the first crossing and P2 from the second, so a seam made here starts on the
  // leech and ends on the luff. The tests that patch corner indices or swap the stored ends count
  // on this.
  std::unique_ptr<t_couture> Couture(float h = 0.5f, int32_t type = cubik) {
    return std::make_unique<t_couture>(zone, Croisements(h), 0.02f, type, DispoContraintesParDefaut(), false, false,
                                       false, 0);
  }
};

// Returns the whole record as bytes, so that tests can compare lengths, patch single values or cut
// it short. The seam is not const because writing refreshes its corner indices and its copy of the
// zone corners, as DistancesAnglesAndCornerCopy checks.
std::vector<uint8_t> Ecrire(t_couture& c, const char* stamp, t_ReelTypeEnum rt = rtSingle) {
  TMemoryStream s;
  couture_ops::ecrire_sur_stream(c, s, t_chaine8(stamp), rt, nullptr, nullptr);
  return s.Bytes();
}

// The stamp is not taken from the bytes: the caller must pass the one used for writing, or the
// reader expects another layout. The bytes are taken by value and moved into the stream, so a test
// can read the same record several times.
std::unique_ptr<t_couture> Lire(t_arbre_zones* zone, std::vector<uint8_t> bytes, const char* stamp,
                                t_ReelTypeEnum rt = rtSingle, bool geo = false, int32_t* reste = nullptr,
                                const std::string& description = "Seam") {
  TMemoryStream s;
  s.SetBytes(std::move(bytes));
  int32_t err = -1;
  std::unique_ptr<t_couture> c;
  // The loader decides the class of the seam that comes back; the record itself is handed over
  // unchanged in both cases.
  if (geo)
    c = t_couture_Geo::loadCouturefromStream(zone, s, t_chaine8(stamp), rt, false, err, false, 0, true, true,
                                             description);
  else
    c = couture_ops::loadCouturefromStream(zone, s, t_chaine8(stamp), rt, false, err, false, 0, true, true,
                                           description);
  // The number of bytes left unread. Zero means that the reader consumed exactly what the writer
  // produced, which catches a field gated differently on the two sides. Callers start from -1, so
  // a value that was never set cannot pass as zero. When loading throws, this line is not reached.
  if (reste) *reste = int32_t(s.Remaining());
  return c;
}

// Every optional object and a non-default value in the fields the record holds.
void Remplir(t_couture& c, t_TypeCouture type) {
  // The same values are set whatever the kind, including those that belong to one kind, such as
  // the window polygon or the printed text. The round trip can then check that the fields of other
  // kinds do not come back.
  c.SetTypeCouture(type);
  c.f_LongueurElemCalculee = 1.25f;
  c.f_ParamLongueurElem = 2.5f;
  c.f_TypeParamLongueurElem = 2;
  c.f_LatteCalibree = true;
  c.f_LatteCalibreeFournisseur = "Maker";
  c.f_VariableLatteCalibreeFournisseur = "vFourn";
  c.f_rayonLatte = 0.02f;
  c.f_LatteSansModifContour = true;
  c.f_BattenMechProp = std::make_unique<t_BattenMechProp>();
  c.f_BattenMechProp->f_identificateur = "B1";
  c.f_OffsetCoinModifContour = {0.1f, 0.2f};
  c.f_battenFSISettings = std::make_unique<t_battenFSISettings>();
  c.f_battenFSISettings->f_BattenTrimmingCableStiffness = 3;
  c.f_additionalSeamFSISettings = std::make_unique<t_additionalSeamFSISettings>();
  c.f_additionalSeamFSISettings->f_AdjustSeamEndFSI = false;
  c.f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  c.f_additionalMassSettings->f_LinearMassKGpM = 0.5f;
  c.f_AllowFibreOutsideOutline = false;
  t_dispoContraintes& d = c.f_dispoContraintes;
  d.RefAngleP1 = 3, d.RefAngleP2 = 4;
  d.PatchDefP1Angle1 = 0.1f, d.PatchDefP2Angle1 = 0.2f, d.PatchDefP1Distance = 0.3f;
  d.PatchDefP2Distance = 0.4f, d.PatchDefP1Angle2 = 0.5f, d.PatchDefP2Angle2 = 0.6f;
  d.SpreaderPatchDefFrontOffsetRelative = 0.25f, d.SpreaderPatchDefLowerSideAngle = 0.125f;
  // The accented letter makes the text more than plain ASCII, so a wrong conversion between the
  // text forms of the record shows up in the comparison.
  d.VariablePosP1 = "pos1é", d.VariablePosP2 = "pos2";
  c.f_recouvrement = c.f_recouvrementPourFSI = 0.015f;
  c.f_VariableRecouvrement = "vRecou";
  c.f_recouADroite = false, c.f_recou2Cotes = true, c.f_traceRecous = false;
  c.f_doubleRecou = true, c.f_doubleRecouLongueur = 0.3f, c.f_doubleRecouLongueurUnit = 2;
  c.f_doubleRecouLargeur = 0.4f, c.f_doubleRecouLargeurUnit = 3;
  c.f_doubleRecou2 = true, c.f_doubleRecou2Longueur = 0.5f, c.f_doubleRecou2LongueurUnit = 0;
  c.f_doubleRecou2Largeur = 0.6f, c.f_doubleRecou2LargeurUnit = 1;
  c.f_UseGeodesikAsReference = true;
  c.f_modeExportTraceDecoupeCouture = 2;
  c.f_NbOeilletsRis = 7, c.f_VariableNbOeilletsRis = "vNb";
  c.f_OffsetOeilletRisVert = 0.05f, c.f_OffsetOeilletExtremitesRisLat = 0.06f;
  c.f_OffsetOeilletExtremitesRisVert = 0.07f;
  c.f_OffsetOeilletExtremitesRis2Lat = 0.08f, c.f_OffsetOeilletExtremitesRis2Vert = 0.09f;
  c.f_VariableOffsetOeilletRisVert = "a", c.f_VariableOffsetOeilletExtremitesRisLat = "b";
  c.f_VariableOffsetOeilletExtremitesRisVert = "c", c.f_VariableOffsetOeilletExtremitesRis2Lat = "d";
  c.f_VariableOffsetOeilletExtremitesRis2Vert = "e";
  c.f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
  c.f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
  // The element was moved into the list on the line before, so it has to be reached through the
  // list to be changed.
  c.f_listeReefEyeletProp->get_element(0)->f_position = 0.4f;
  c.f_NbPenons = 3, c.f_DistPremierPenon = 0.2f, c.f_espacementPenons = 0.3f;
  c.f_DistPremierPenonIsRatio = true, c.f_espacementPenonsIsRatio = true;
  c.f_attachmentIdTypeElemRef = 2, c.f_attachmentIdElemRef = 5;
  c.f_VariableNbPenons = "n", c.f_VariableDistPremierPenon = "dp", c.f_VariableEspacementPenons = "ep";
  c.f_PositionFenetre = 0.3f, c.f_AngleFenetre = 0.2f, c.f_LargeurFenetre = 0.5f, c.f_HauteurFenetre = 0.6f;
  c.f_projectionMethodDXFLogo = 2;
  auto poly = std::make_unique<t_polygone_2d>();
  // WindowCountsNegativeOrBeyondTheStream searches the record for the bytes of this triangle.
  // Changing the points or their order here means changing its search pattern as well.
  poly->ajouter({0, 0}), poly->ajouter({1, 0}), poly->ajouter({1, 1});
  c.f_listePolygoneFenetre->Ajouter(std::move(poly));
  c.f_VariablePosElem = "pe", c.f_VariableWidthElem = "w", c.f_VariableHeightElem = "h";
  c.f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c.f_printedTextProperties->f_PrintedTextCustom = "HELLO";
  c.f_printedTextProperties->f_PrintedTextAlign = 2;
  c.f_printedTextProperties->f_PrintedTextHeight = 0.05f;
  c.f_VariablePrintedTextCustom = "vTxt";
  c.f_CutAwayModeTracage = 0, c.f_CutAwayModeDefinition = 1;
  c.f_CutAwayABVariable = "ab", c.f_CutAwayBCVariable = "bc";
  c.f_CutAwayADVariable = "ad", c.f_CutAwayDCVariable = "dc";
  c.f_InternalPatchQuantity = 4, c.f_InternalPatchQuantityVariable = "q";
  c.f_DeleteIfVarNegativeVariable = "del", c.f_DiametreLatteVariable = "dia";
  c.f_destinationExportTraceDecoupeCouture = 3, c.f_LongueurLatteVariable = "len";
  c.f_OffsetCoinModifContourStartVariable = "os", c.f_OffsetCoinModifContourEndVariable = "oe";
  c.f_BattenOrSlideCarHeight = 0.03f, c.f_VariableBattenOrSlideCarHeight = "car";
  c.f_SlidePosFixed = true;
  c.f_type_couture_patch_interne = 2;
  c.f_dispoContraintesTgte1 = {false, 2, 0.25f, 0.5f};
  c.f_dispoContraintesTgte2 = {false, 3, 0.75f, 0.125f};
  c.f_WaveParams = std::make_unique<t_WaveParams>();
  c.f_WaveParams->f_waveMode = 1;  // kept, but no mode 0 wave moves the curve
  c.f_WaveParams->f_wavePeriod = 0.3f;
  c.f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  // A take-up needs a value to be kept: WaveTakeUpMassAndPrintedText shows that parameters holding
  // nothing but a distance read back as none.
  c.f_PanelTakeUpParams->f_takeUpValueStartPt = 0.01f;
  c.f_PanelTakeUpParams->f_takeUpDistanceEndPt = 0.2f;
  c.f_couleurMaillage = {10, 20, 30};
  c.f_CurveID = "CURVE7";
  c.f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
  c.f_ListeLienPointCourbeExterne->ajouter(std::make_unique<t_LienPointCourbeExterne>());
  // The list is left empty on purpose of the check in the round trip: an empty list must come back
  // as a list with zero elements and not as a null pointer.
  c.f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  c.f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
  c.f_ListeBattenInternalPoints->ajouter(std::make_unique<t_BattenInternalPoint>());
  c.f_precision_polygone_specifique = 40;
}

// The values that placement rebuilds are left out of the comparison.
t_valeursCouture SansPlacement(const t_couture& c) {
  // Takes just the value part of the seam, without its curves and owned objects, so that two seams
  // can be compared with one ==. The fields below are set to the same constants on both sides,
  // which removes them from the comparison. A new field that placement recomputes has to be added
  // here, or the round trip fails on rounding.
  t_valeursCouture v = c;
  v.f_ip1 = v.f_ip2 = v.f_indiceCoinAv1 = v.f_indiceCoinAv2 = 0;
  v.f_pointDeb = v.f_pointFin = {};
  // The ratios are recomputed from the placed ends and differ in the last digits, so the round
  // trip compares them separately with a tolerance of 1e-4.
  v.f_dispoContraintes.ratioP1 = v.f_dispoContraintes.ratioP2 = 0;
  v.f_valide = v.f_polygone3d_Ok = v.f_polygone2d_projection_ok = v.f_maillage_3d_ok = false;
  v.f_LongueurLatteOrElemMesuree = v.f_LongueurLatteOrElemMesuree2 = 0;
  v.f_LongueurLatteOrElemMesuree_ok = false;
  v.f_LongueurElemCalculee = 0;
  v.f_CutAwayAB = v.f_CutAwayBC = v.f_CutAwayAD = v.f_CutAwayDC = 0;
  v.f_CutAwayParamPositionnementPtIntermediaire = 0;
  v.f_DroitFilAvant = v.f_DroitFilApres = true;
  // A cut-away is placed again from its dimensions; only printed texts keep their variable.
  if (DansSetTypeCouture(kTypesCutAway, c.f_TypeCouture)) v.f_dispoContraintes = {};
  // Remplir sets this variable for every kind, but it comes back for a printed text alone.
  // Clearing it for the others on both sides keeps the comparison fair.
  if (c.f_TypeCouture != H_PrintedText) v.f_VariablePrintedTextCustom.clear();
  return v;
}

// ---- Round trip

TEST(RecordRoundTrip, EveryKindAtTheProgramStampAndEachRealWidth) {
  // One fixture serves all widths and kinds, since the seams are built and read on the same zone
  // without changing its outline.
  SailZone z;
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    for (int32_t k = 0; k < kNbTypesCouture; ++k) {
      SCOPED_TRACE("width " + std::to_string(rt) + " kind " + std::to_string(k));
      auto c = z.Couture();
      Remplir(*c, t_TypeCouture(k));
      // Writing comes before the comparisons, because it brings the corner indices of c up to
      // date; these are the values checked against r further down.
      const auto bytes = Ecrire(*c, kStampProgramme, rt);
      int32_t reste = -1;
      auto r = Lire(z.zone, bytes, kStampProgramme, rt, false, &reste);
      // Checked for each kind and each real width, as both change the length of the record.
      EXPECT_EQ(reste, 0);
      EXPECT_TRUE(SansPlacement(*r) == SansPlacement(*c));
      EXPECT_EQ(r->f_TypeCouture, k);
      EXPECT_EQ(r->f_CurveID, "CURVE7");
      EXPECT_EQ(r->f_dispoContraintes.VariablePosP1, "pos1é");
      if (!DansSetTypeCouture(kTypesCutAway, t_TypeCouture(k))) {
        EXPECT_NEAR(r->f_dispoContraintes.ratioP1, c->f_dispoContraintes.ratioP1, 1e-4);
        EXPECT_NEAR(r->f_dispoContraintes.ratioP2, c->f_dispoContraintes.ratioP2, 1e-4);
        EXPECT_EQ(r->f_indiceCoinAv1, c->f_indiceCoinAv1);
        EXPECT_EQ(r->f_indiceCoinAv2, c->f_indiceCoinAv2);
      }
      // The kind test is part of the loop condition, so for a cut-away the body does not run at
      // all: its ends are placed from its dimensions and need not match the original line. For the
      // other kinds, e = 0 compares the starts and e = 1 the ends, in x and y.
      for (int e = 0; e < 2 && !DansSetTypeCouture(kTypesCutAway, t_TypeCouture(k)); ++e) {
        const t_vect3 a = e ? c->f_courbe->Point2() : c->f_courbe->Point1();
        const t_vect3 b = e ? r->f_courbe->Point2() : r->f_courbe->Point1();
        EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), 0, 1e-4);
      }
      EXPECT_EQ(r->f_courbe->Type_courbe(), cubik);
      // The presence is compared with that in c and not with true, so the check also holds for a
      // kind on which c itself has no such object.
      EXPECT_EQ(bool(r->f_BattenMechProp), bool(c->f_BattenMechProp));
      EXPECT_EQ(bool(r->f_battenFSISettings), bool(c->f_battenFSISettings));
      EXPECT_EQ(bool(r->f_additionalMassSettings), bool(c->f_additionalMassSettings));
      EXPECT_EQ(bool(r->f_listeReefEyeletProp), bool(c->f_listeReefEyeletProp));
      // Remplir gave the properties to each kind, so this also checks that they are dropped for
      // any kind other than a printed text.
      EXPECT_EQ(bool(r->f_printedTextProperties), k == H_PrintedText);
      if (k == H_PrintedText) {
        EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextCustom, "HELLO");
        EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextAlign, 2);
      }
      EXPECT_EQ(r->f_listePolygoneFenetre->Count(), k == H_Fenetre ? 1 : 0);
      // ASSERT stops the test here, since the next lines dereference the pointer. The mode 1 wave
      // is kept, whereas a wave of mode -1 reads back as none.
      ASSERT_TRUE(r->f_WaveParams);
      EXPECT_EQ(r->f_WaveParams->f_waveMode, 1);
      EXPECT_FLOAT_EQ(r->f_WaveParams->f_wavePeriod, 0.3f);
      ASSERT_TRUE(r->f_PanelTakeUpParams);
      EXPECT_FLOAT_EQ(r->f_PanelTakeUpParams->f_takeUpDistanceEndPt, 0.2f);
      EXPECT_EQ(r->f_ListeLienPointCourbeExterne->Count(), 1);
      EXPECT_EQ(r->f_ListeVariablePointControle->Count(), 0);
      // Writing the read seam again gives the same record length.
      EXPECT_EQ(Ecrire(*r, kStampProgramme, rt).size(), bytes.size());
    }
  }
}

// The record does not say which class it belongs to. One written from a plain seam gives a
// t_couture_Geo through the geodesic loader and a plain seam through the ordinary one, so the
// caller must choose the loader that fits.
TEST(RecordRoundTrip, GeodesicRecordReadsBackAsGeodesicSeam) {
  SailZone z;
  auto c = z.Couture(0.4f, parabolik);
  const auto bytes = Ecrire(*c, kStampProgramme);
  auto r = Lire(z.zone, bytes, kStampProgramme, rtSingle, true);
  EXPECT_NE(dynamic_cast<t_couture_Geo*>(r.get()), nullptr);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(Lire(z.zone, bytes, kStampProgramme).get()), nullptr);
}

// ---- Gates

TEST(RecordGates, TableOfStamps) {
  SailZone z;
  // Takes the dialogs raised during the reads, so that the last line can check that neither of
  // these old stamps produced a message.
  testsupport::ScriptedDialogs dialogs;
  // 31022002 counts as 31 February: 15 March 2002 holds modeP2 but not the held-angle flags.
  {
    // Writer and reader apply the same gates, so a field that the stamp does not hold is left out
    // on both sides and keeps its default. At 15032002 the mode 3 comes back but the held angle is
    // false; at 28022002 the mode is lost too and reads as 0. In both cases no byte is left over.
    auto c = z.Couture();
    c->f_dispoContraintes.modeP2 = 3;
    c->f_dispoContraintes.AngleCstP1 = true;
    int32_t reste = -1;
    auto r = Lire(z.zone, Ecrire(*c, "15032002"), "15032002", rtSingle, false, &reste);
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(r->f_dispoContraintes.modeP2, 3);
    EXPECT_FALSE(r->f_dispoContraintes.AngleCstP1);
    r = Lire(z.zone, Ecrire(*c, "28022002"), "28022002", rtSingle, false, &reste);
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(r->f_dispoContraintes.modeP2, 0);
  }
  // No kind block up to 16042003.
  {
    // A stamp equal to the gate date still counts as old: the block needs a later one. The seam is
    // filled completely, so the values below are the reader's defaults and not leftovers. Note
    // that they are not all zero: the two lateral end offsets are 0.001 and the attachment ids are
    // -1.
    auto c = z.Couture();
    Remplir(*c, H_Ris);
    int32_t reste = -1;
    auto r = Lire(z.zone, Ecrire(*c, "16042003"), "16042003", rtSingle, false, &reste);
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(r->f_TypeCouture, H_Null);
    EXPECT_EQ(r->f_NbOeilletsRis, 0);
    EXPECT_EQ(r->f_NbPenons, 0);
    EXPECT_EQ(r->f_OffsetOeilletRisVert, 0);
    EXPECT_FLOAT_EQ(r->f_OffsetOeilletExtremitesRisLat, 0.001f);
    EXPECT_EQ(r->f_OffsetOeilletExtremitesRisVert, 0);
    EXPECT_FLOAT_EQ(r->f_OffsetOeilletExtremitesRis2Lat, 0.001f);
    EXPECT_EQ(r->f_OffsetOeilletExtremitesRis2Vert, 0);
    EXPECT_EQ(r->f_attachmentIdTypeElemRef, -1);
    EXPECT_EQ(r->f_attachmentIdElemRef, -1);
    EXPECT_EQ(r->f_projectionMethodDXFLogo, 0);
    EXPECT_FALSE(r->f_listeReefEyeletProp);
    EXPECT_EQ(r->f_listePolygoneFenetre->Count(), 0);
    EXPECT_EQ(r->f_couleurMaillage, (t_coulRGB{0, 0, 0}));
  }
  EXPECT_TRUE(dialogs.entries().empty());
}

// The bytes are those of a current record, and just the stamp given to the reader is old. 30112001
// is the limit itself and is still refused. The reader shows its message and then throws, so a
// caller gets both.
TEST(RecordGates, RecordsUpTo30112001AreRefused) {
  SailZone z;
  auto c = z.Couture();
  const auto bytes = Ecrire(*c, kStampProgramme);
  // A six-character stamp is 19yy.
  for (const char* stamp : {"311299", "30112001"}) {
    // A new recorder for each stamp, so that the list holds exactly one text per refused read.
    testsupport::ScriptedDialogs dialogs;
    EXPECT_THROW(Lire(z.zone, bytes, stamp), EReadError) << stamp;
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Too old!"}) << stamp;
  }
}

// The three values came into the record at different dates. At 05062019 the stiffness is held and
// the other two read as -1; at 04062019 none is held, so no settings object is made even though 5,
// 2 and 7 were set. At 15122019 all are held, but three times -1 equals the default and the object
// is dropped.
TEST(RecordGates, BattenSettingsOfOlderRecordsKeptWhenNotDefault) {
  SailZone z;
  struct Cas {
    // The first values are written, garde tells whether a settings object is expected after
    // reading, and the Lue and Lus values are what it should then contain.
    const char* stamp;
    float raideur, extension;
    int32_t noeuds;
    bool garde;
    float raideurLue, extensionLue;
    int32_t noeudsLus;
  };
  for (const Cas& k : {Cas{"15122019", 5, 2, 7, true, 5, 2, 7}, Cas{"05062019", 5, 2, 7, true, 5, -1, -1},
                       Cas{"15122019", -1, -1, -1, false, 0, 0, 0}, Cas{"04062019", 5, 2, 7, false, 0, 0, 0}}) {
    auto c = z.Couture();
    c->SetTypeCouture(H_Batten);
    c->f_battenFSISettings = std::make_unique<t_battenFSISettings>();
    c->f_battenFSISettings->f_BattenTrimmingCableStiffness = k.raideur;
    c->f_battenFSISettings->f_ExtendBattenForStayAttachment = k.extension;
    c->f_battenFSISettings->f_MinNumberOfNodesPerBattenTubeForFSI = k.noeuds;
    int32_t reste = -1;
    auto r = Lire(z.zone, Ecrire(*c, k.stamp), k.stamp, rtSingle, false, &reste);
    EXPECT_EQ(reste, 0);
    ASSERT_EQ(bool(r->f_battenFSISettings), k.garde) << k.stamp;
    // Without settings there is nothing more to compare, and the lines below would dereference a
    // null pointer.
    if (!k.garde) continue;
    EXPECT_EQ(r->f_battenFSISettings->f_BattenTrimmingCableStiffness, k.raideurLue);
    EXPECT_EQ(r->f_battenFSISettings->f_ExtendBattenForStayAttachment, k.extensionLue);
    EXPECT_EQ(r->f_battenFSISettings->f_MinNumberOfNodesPerBattenTubeForFSI, k.noeudsLus);
  }
}

// The gates look dates up by item index, so the table and the item list must keep the same order
// and length. A missing entry would be null and is caught first. The two named items then check
// the alignment: an entry added on one side alone before them would shift them to another date.
TEST(RecordGates, DatesTableIsOrderedLikeTheItems) {
  // Every entry is a date the stamp test can read.
  for (const char* d : couture_flux::kDatesItems) {
    ASSERT_NE(d, nullptr);
    EXPECT_NO_THROW(VersionPosterieureA(d, t_chaine8(kStampProgramme))) << d;
  }
  EXPECT_STREQ(couture_flux::kDatesItems[couture_flux::iModeP2], "31022002");
  EXPECT_STREQ(couture_flux::kDatesItems[couture_flux::iBlocType], "16042003");
}

// ---- Texts

TEST(RecordTexts, VariableTextsLongAfter13022025) {
  // After the date a text has a variable length and 300 characters pass. On the date itself it is
  // still a short string, limited to 255 characters, and the writer throws instead of cutting the
  // text.
  SailZone z;
  auto c = z.Couture();
  c->f_VariableRecouvrement = std::string(300, 'x');
  auto r = Lire(z.zone, Ecrire(*c, "14022025"), "14022025");
  EXPECT_EQ(r->f_VariableRecouvrement, std::string(300, 'x'));
  EXPECT_THROW(Ecrire(*c, "13022025"), EShortStringConvertError);
  // An empty text is 8 bytes after the date and 256 up to it.
  c->f_VariableRecouvrement = "abc";
  // The three letters of "abc" add three bytes to the newer form, one per character. The older
  // form reserves 256 bytes, one for the length and 255 for the text, so its size does not depend
  // on the content.
  const size_t avec = Ecrire(*c, "14022025").size(), avecCourt = Ecrire(*c, "13022025").size();
  c->f_VariableRecouvrement.clear();
  EXPECT_EQ(avec - Ecrire(*c, "14022025").size(), 3u);
  EXPECT_EQ(avecCourt, Ecrire(*c, "13022025").size());
}

TEST(RecordTexts, PositionVariablesUtf16After12092019) {
  SailZone z;
  auto c = z.Couture();
  // Both sizes are taken while the variable is still empty, so the differences below come from the
  // text alone.
  const size_t videApres = Ecrire(*c, "13092019").size(), videAvant = Ecrire(*c, "12092019").size();
  c->f_dispoContraintes.VariablePosP1 = "abé";
  // Three characters of two bytes each give 6. In UTF-8 the same text would add 4, since the
  // accented letter takes two bytes there. The older form has a fixed size, so the next line
  // expects no difference, yet the accented letter must survive in both.
  EXPECT_EQ(Ecrire(*c, "13092019").size() - videApres, 6u);
  EXPECT_EQ(Ecrire(*c, "12092019").size(), videAvant);
  for (const char* stamp : {"13092019", "12092019"})
    EXPECT_EQ(Lire(z.zone, Ecrire(*c, stamp), stamp)->f_dispoContraintes.VariablePosP1, "abé") << stamp;
}

// These two texts did not move to the variable-length form, even at the newest stamp. The record
// length therefore stays the same when they are filled, which the fixed offsets used further down
// rely on for the curve id.
TEST(RecordTexts, CurveIdAndPrintedTextAreShortStringsAtEveryStamp) {
  SailZone z;
  auto c = z.Couture();
  c->SetTypeCouture(H_PrintedText);
  // The properties exist before the first measurement, so both sizes are taken with the same
  // objects and differ at most by the texts.
  c->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  const size_t vide = Ecrire(*c, kStampProgramme).size();
  c->f_CurveID = "abc";
  c->f_printedTextProperties->f_PrintedTextCustom = "text";
  EXPECT_EQ(Ecrire(*c, kStampProgramme).size(), vide);
  // 256 is one character over the limit. A try block is used because the text of the error is
  // checked as well as its type.
  c->f_CurveID = std::string(256, 'c');
  try {
    Ecrire(*c, kStampProgramme);
    ADD_FAILURE() << "no error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
}

// ---- Legacy rules

TEST(RecordLegacy, DoubleOverlapCosmeticStripeAndColour) {
  // Each pair of stamps lies on both sides of a gate. On the gate date the stored width is not
  // used and the reader puts 0.75 with unit 1; one day later 0.4 with unit 3 come back as written.
  SailZone z;
  auto c = z.Couture();
  c->f_doubleRecou = true, c->f_doubleRecouLargeur = 0.4f, c->f_doubleRecouLargeurUnit = 3;
  auto r = Lire(z.zone, Ecrire(*c, "26012016"), "26012016");
  EXPECT_FLOAT_EQ(r->f_doubleRecouLargeur, 0.75f);
  EXPECT_EQ(r->f_doubleRecouLargeurUnit, 1);
  r = Lire(z.zone, Ecrire(*c, "27012016"), "27012016");
  EXPECT_FLOAT_EQ(r->f_doubleRecouLargeur, 0.4f);
  EXPECT_EQ(r->f_doubleRecouLargeurUnit, 3);

  // For a cosmetic seam at this stamp the reader replaces the spacing by ratios: first distance 0
  // and spacing 1, whatever was set. The flags were not set on c, so they too come from the
  // reader.
  c->SetTypeCouture(H_KosmetikSeam);
  c->f_DistPremierPenon = 0.2f, c->f_espacementPenons = 0.3f;
  r = Lire(z.zone, Ecrire(*c, "01092015"), "01092015");
  EXPECT_TRUE(r->f_DistPremierPenonIsRatio && r->f_espacementPenonsIsRatio);
  EXPECT_EQ(r->f_DistPremierPenon, 0);
  EXPECT_FLOAT_EQ(r->f_espacementPenons, 1.0f);
  // Another kind with its own gate: up to 13022020 the first distance is forced to 0, and from the
  // next day the stored 0.2 is kept.
  c->SetTypeCouture(H_BandeVisu);
  EXPECT_EQ(Lire(z.zone, Ecrire(*c, "13022020"), "13022020")->f_DistPremierPenon, 0);
  EXPECT_FLOAT_EQ(Lire(z.zone, Ecrire(*c, "14022020"), "14022020")->f_DistPremierPenon, 0.2f);

  // No colour up to 21052008: black for a plain seam, the kind's colour otherwise.
  c->SetTypeCouture(H_Null);
  EXPECT_EQ(Lire(z.zone, Ecrire(*c, "21052008"), "21052008")->f_couleurMaillage, (t_coulRGB{0, 0, 0}));
  c->SetTypeCouture(H_Slide);
  EXPECT_EQ(Lire(z.zone, Ecrire(*c, "21052008"), "21052008")->f_couleurMaillage, (t_coulRGB{26, 26, 26}));
}

// Records this old hold no usable kind, so on a plan of type 1 the reader derives it from the
// length parameter: -1 gives a full batten and 2 an ordinary one. The rule ends after 15062006;
// one day later the plain kind of the seam is kept.
TEST(RecordLegacy, BattensOfOldBattenPlans) {
  SailZone z(1);
  struct Cas {
    float param;
    t_TypeCouture attendu;
  };
  for (const Cas& k : {Cas{-1, H_FullBatten}, Cas{2, H_Batten}}) {
    auto c = z.Couture();
    // Both length fields get the same value, so the expected kind holds whichever of them the
    // reader looks at.
    c->f_LongueurElemCalculee = k.param;
    c->f_ParamLongueurElem = k.param;
    EXPECT_EQ(Lire(z.zone, Ecrire(*c, "15062006"), "15062006")->f_TypeCouture, k.attendu) << k.param;
    EXPECT_EQ(Lire(z.zone, Ecrire(*c, "16062006"), "16062006")->f_TypeCouture, H_Null) << k.param;
  }
}

// ---- Dart curve

TEST(RecordDart, ParabolicStandInUpTo28122015) {
  // The seam is written without a dart curve. Up to 28122015 the reader adds a parabolic one
  // between the ends of the seam's own curve; from the next day the pointer stays null. Code that
  // uses f_courbe_pince must therefore accept both states.
  SailZone z;
  auto c = z.Couture();
  EXPECT_FALSE(Lire(z.zone, Ecrire(*c, "29122015"), "29122015")->f_courbe_pince);
  auto r = Lire(z.zone, Ecrire(*c, "28122015"), "28122015");
  ASSERT_TRUE(r->f_courbe_pince);
  EXPECT_EQ(r->f_courbe_pince->Type_courbe(), parabolik);
  for (int e = 0; e < 2; ++e) {
    const t_vect3 a = e ? r->f_courbe->Point2() : r->f_courbe->Point1();
    const t_vect3 b = e ? r->f_courbe_pince->Point2() : r->f_courbe_pince->Point1();
    EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), 0, 1e-5);
  }
  // A dart curve is written and read with its own kind.
  r->f_courbe_pince = std::make_unique<t_courbe_cubik>(r->f_courbe->Point1(), r->f_courbe->Point2(), t_vect3{0, 1, 0});
  EXPECT_EQ(Lire(z.zone, Ecrire(*r, kStampProgramme), kStampProgramme)->f_courbe_pince->Type_courbe(), cubik);
}

// ---- Optional objects

TEST(RecordOptionalObjects, WaveTakeUpMassAndPrintedText) {
  SailZone z;
  auto c = z.Couture();
  // An object that exists but says nothing is treated differently by type. The wave of mode -1 and
  // the take-up with just a distance come back as null, while empty mass settings come back as an
  // object.
  c->f_WaveParams = std::make_unique<t_WaveParams>();  // mode -1
  c->f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  c->f_PanelTakeUpParams->f_takeUpDistanceStartPt = 0.5f;
  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  int32_t reste = -1;
  auto r = Lire(z.zone, Ecrire(*c, kStampProgramme), kStampProgramme, rtSingle, false, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_FALSE(r->f_WaveParams);
  EXPECT_FALSE(r->f_PanelTakeUpParams);
  EXPECT_TRUE(r->f_additionalMassSettings);
  // Reading keeps empty mass settings, so they have to be removed by this call. The record written
  // afterwards has none, and the object no longer appears.
  r->RemoveAdditionalMassSettingsIfEmpty();
  EXPECT_FALSE(Lire(z.zone, Ecrire(*r, kStampProgramme), kStampProgramme)->f_additionalMassSettings);

  c->SetTypeCouture(H_PrintedText);
  c->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c->f_printedTextProperties->f_PrintedTextCustom = "X";
  // The properties enter the record after 15032012. The seam is a printed text in both reads, so
  // the stamp alone makes the difference.
  EXPECT_FALSE(Lire(z.zone, Ecrire(*c, "15032012"), "15032012")->f_printedTextProperties);
  EXPECT_TRUE(Lire(z.zone, Ecrire(*c, "16032012"), "16032012")->f_printedTextProperties);
  // Without properties the defaults are written: they read back as a default text.
  c->f_printedTextProperties.reset();
  r = Lire(z.zone, Ecrire(*c, kStampProgramme), kStampProgramme);
  ASSERT_TRUE(r->f_printedTextProperties);
  EXPECT_FLOAT_EQ(r->f_printedTextProperties->f_PrintedTextHeight, 0.01f);
  EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextCustom, "");
  EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextAlign, 0);
}

// ---- Warnings when the stored corners do not fit

// Where the two corner indices lie in a single-width record stamped 01012020.
constexpr size_t kPositionCoins01012020 = 44;

// Overwrites the two corner indices, lowest byte first, in a copy of the record. The cast to
// unsigned comes before the shift, so negative values work too: -3 is stored as FD FF FF FF.
std::vector<uint8_t> AvecCoins(std::vector<uint8_t> bytes, int32_t coin1, int32_t coin2) {
  for (int k = 0; k < 4; ++k) {
    bytes[kPositionCoins01012020 + size_t(k)] = uint8_t(uint32_t(coin1) >> (8 * k));
    bytes[kPositionCoins01012020 + 4 + size_t(k)] = uint8_t(uint32_t(coin2) >> (8 * k));
  }
  return bytes;
}

TEST(RecordWarnings, CornerIndicesOutsideTheOutline) {
  SailZone z;
  auto c = z.Couture();
  const auto bytes = Ecrire(*c, "01012020");
  // Confirms the fixed offset before it is used. If the layout moves, the test stops here instead
  // of patching some other field. Comparing the lowest byte is enough because the indices are
  // small.
  ASSERT_EQ(bytes[kPositionCoins01012020], uint8_t(c->f_indiceCoinAv1));
  ASSERT_EQ(bytes[kPositionCoins01012020 + 4], uint8_t(c->f_indiceCoinAv2));
  const std::string debut = kMsgDebut, fin = kMsgFin;
  struct Cas {
    int32_t coin1, coin2;
    std::string curveId, description, attendu;
  };
  // The message of each wrong end is followed by the zone, then the curve id and the description
  // when they are not empty. The tags appear once, even when both ends are wrong. The cases cover
  // an index that is too large, a negative one, and a valid index 1 beside a wrong one, which must
  // not be reported.
  for (const Cas& k : {Cas{99, 99, "C7", "Seam", debut + "\r\n\r\n" + fin + "[Zone: Z1][CurveID: C7][Seam]"},
                       Cas{-3, 1, "", "", debut + "[Zone: Z1]"},
                       Cas{1, 99, "", "Mesh control curve", fin + "[Zone: Z1][Mesh control curve]"}}) {
    // The curve id belongs to the record, so it is set before writing. As a fixed-size text it
    // does not change the record length from one case to the next.
    c->f_CurveID = k.curveId;
    auto octets = Ecrire(*c, "01012020");
    testsupport::ScriptedDialogs dialogs;
    auto r = Lire(z.zone, AvecCoins(octets, k.coin1, k.coin2), "01012020", rtSingle, false, nullptr, k.description);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{k.attendu});
    // A corner index names the corner before the end of the seam, so a corner must follow it in
    // the list. With n entries, the largest usable index after clamping is n - 2.
    const int32_t n = z.C().indices_coins()->Count();
    EXPECT_GE(r->f_indiceCoinAv1, 0);
    EXPECT_LE(r->f_indiceCoinAv1, n - 2);
  }
  // The same record with its own corners must stay silent, which shows that the warnings above
  // come from the patched indices.
  testsupport::ScriptedDialogs dialogs;
  Lire(z.zone, bytes, "01012020");
  EXPECT_TRUE(dialogs.texts().empty());
}

// ---- Writer

TEST(RecordWriter, DistancesAnglesAndCornerCopy) {
  // The writer does not store what the seam last held: it measures the present position of the
  // ends and writes that. The distances and indices fetched here from the measuring routine are
  // the reference for the checks below.
  SailZone z;
  auto c = z.Couture(0.4f);
  float x1 = 0, L1 = 0, x2 = 0, L2 = 0;
  int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
  couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(*c, x1, L1, x2, L2, av1, av2, ap1, ap2);
  ASSERT_GT(L1, 0);
  c->f_dispoContraintes.modeP1 = 1;
  c->f_dispoContraintes.modeP2 = 2;
  // Values that cannot be right, so that a writer copying the old fields instead of measuring
  // would be noticed. The -7 indices and the removed corner copy serve the same end.
  c->f_dispoContraintes.longDevToP1 = c->f_dispoContraintes.longDevToP2 = 123;
  c->f_indiceCoinAv1 = c->f_indiceCoinAv2 = -7;
  c->f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();
  const t_vect3 p1 = c->f_courbe->Point1(), p2 = c->f_courbe->Point2();
  const auto bytes = Ecrire(*c, kStampProgramme);
  // The writer stores the measured indices back into the seam, so writing changes the object. It
  // also makes the corner copy again when there is none. The curve, however, must keep exactly the
  // same ends, hence the comparison without tolerance.
  EXPECT_EQ(c->f_indiceCoinAv1, av1);
  EXPECT_EQ(c->f_indiceCoinAv2, av2);
  ASSERT_TRUE(c->f_polyCoinsZonePrevPourReconstructionSelonContraintes);
  EXPECT_EQ(c->f_polyCoinsZonePrevPourReconstructionSelonContraintes->Count(), z.C().Get_coins_projete()->Count());
  EXPECT_EQ(c->f_courbe->Point1(), p1);
  EXPECT_EQ(c->f_courbe->Point2(), p2);
  auto r = Lire(z.zone, bytes, kStampProgramme);
  // Mode 1 measures from the corner before the end and mode 2 from the corner after it. On an edge
  // of length 4 with the end at 1, mode 1 would store 1 and mode 2 would store 4 - 1 = 3.
  EXPECT_NEAR(r->f_dispoContraintes.longDevToP1, x1, 1e-4);
  EXPECT_NEAR(r->f_dispoContraintes.longDevToP2, L2 - x2, 1e-4);
  EXPECT_NEAR(std::hypot(r->f_courbe->Point1()[0] - p1[0], r->f_courbe->Point1()[1] - p1[1]), 0, 1e-4);

  // Modes above 24 write no value.
  c->f_dispoContraintes.modeP1 = 30;
  // Mode 30 leaves out the distance of P1, which is one real of 4 bytes at single width. The
  // reader must apply the same limit, or all that follows would be shifted.
  EXPECT_EQ(bytes.size() - Ecrire(*c, kStampProgramme).size(), 4u);
  c->f_dispoContraintes.modeP1 = 0;

  // A held angle writes the angle the seam has now.
  float angle1 = 0, angle2 = 0;
  // The angle is measured before the field gets 1.5. The value read back must be the measured one,
  // so a held angle in the record describes the line as it stood at writing.
  couture_ops::get_AnglesExtremitesParRapportAuSupport(*c, 0, 0, angle1, angle2);
  c->f_dispoContraintes.AngleCstP1 = true;
  c->f_dispoContraintes.AngleP1 = 1.5f;
  r = Lire(z.zone, Ecrire(*c, kStampProgramme), kStampProgramme);
  EXPECT_NEAR(r->f_dispoContraintes.AngleP1, angle1, 1e-5);
}

// ---- Damaged records

TEST(RecordDamaged, CutShortAnywhere) {
  // Tries every length from 0 to one byte less than the whole record. Each must end in EReadError,
  // so no field, text or list may treat missing bytes as a value. The seam is filled so that the
  // optional parts are cut too.
  SailZone z;
  testsupport::ScriptedDialogs dialogs;
  auto c = z.Couture();
  Remplir(*c, H_Fenetre);
  const auto bytes = Ecrire(*c, kStampProgramme);
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> debut(bytes.begin(), bytes.begin() + std::ptrdiff_t(n));
    EXPECT_THROW(Lire(z.zone, debut, kStampProgramme), EReadError) << n;
  }
}

TEST(RecordDamaged, WindowCountsNegativeOrBeyondTheStream) {
  SailZone z;
  testsupport::ScriptedDialogs dialogs;
  auto c = z.Couture();
  Remplir(*c, H_Fenetre);
  const auto bytes = Ecrire(*c, kStampProgramme);
  // The window list: one polygon of three points (0, 0), (1, 0), (1, 1).
  const std::vector<uint8_t> motif = {1, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f};
  // The place of the window list is found by content and not by a fixed offset, as many optional
  // parts come into this record. The pattern holds the polygon count, the point count, the first
  // point and the x of the second.
  const auto it = std::search(bytes.begin(), bytes.end(), motif.begin(), motif.end());
  ASSERT_NE(it, bytes.end());
  const size_t pos = size_t(it - bytes.begin());
  // Offset 0 is the polygon count and offset 4 the point count. The large values must be refused
  // against the bytes that remain: 1 << 28 points of two 4-byte reals make 2^31 bytes, one more
  // than an int32_t can hold, so the size has to be computed in a wider type or by division.
  const std::vector<std::pair<size_t, int32_t>> cas = {{0, -1}, {0, 1 << 30}, {4, -2}, {4, 1 << 28}};
  for (const auto& [decalage, valeur] : cas) {
    auto octets = bytes;
    for (int k = 0; k < 4; ++k) octets[pos + decalage + size_t(k)] = uint8_t(uint32_t(valeur) >> (8 * k));
    EXPECT_THROW(Lire(z.zone, octets, kStampProgramme), EReadError) << decalage << " " << valeur;
  }
}

// Writes four bytes, lowest first, as the record stores integers. The position is not checked, so
// pos + 3 must lie inside the record.
void PoserEntier(std::vector<uint8_t>& bytes, size_t pos, int32_t valeur) {
  for (int k = 0; k < 4; ++k) bytes[pos + size_t(k)] = uint8_t(uint32_t(valeur) >> (8 * k));
}
// The inverse of PoserEntier. The value is built unsigned and converted at the end, so FF FF FF FF
// gives -1, the kind stored when there is no dart curve.
int32_t LireEntier(const std::vector<uint8_t>& bytes, size_t pos) {
  uint32_t v = 0;
  for (int k = 0; k < 4; ++k) v |= uint32_t(bytes[pos + size_t(k)]) << (8 * k);
  return int32_t(v);
}
float LireSingle(const std::vector<uint8_t>& bytes, size_t pos) {
  const int32_t v = LireEntier(bytes, pos);
  float f;
  // Copies the bits instead of converting the number: the bytes 00 00 80 3F give 1.0. A pointer
  // cast would break the aliasing rules of the language.
  std::memcpy(&f, &v, 4);
  return f;
}

// The two sorts of kind fail differently. An unknown curve kind stops the reading with EReadError,
// for the seam's curve as for the dart curve, whereas an unknown seam kind falls back to H_Null
// and the rest of the record is read.
TEST(RecordDamaged, UnknownCurveKindsAndSeamKinds) {
  SailZone z;
  testsupport::ScriptedDialogs dialogs;
  auto c = z.Couture();
  c->SetTypeCouture(H_Slide);
  // An unusual number that directly follows the seam kind in the record. Together they form the
  // pattern searched for below, and the number also shows later that reading went on at the right
  // place.
  c->f_NbOeilletsRis = 0x2345;
  const auto bytes = Ecrire(*c, "01012020");
  // Curve kind and dart kind of a single-width record stamped 01012020.
  constexpr size_t kPositionCourbe = 423;
  ASSERT_EQ(LireEntier(bytes, kPositionCourbe), int32_t(cubik));
  ASSERT_EQ(LireEntier(bytes, kPositionCourbe + 4), -1);
  for (const auto& [decalage, valeur] : std::vector<std::pair<size_t, int32_t>>{{0, 4}, {0, 9}, {4, 7}}) {
    auto octets = bytes;
    PoserEntier(octets, kPositionCourbe + decalage, valeur);
    EXPECT_THROW(Lire(z.zone, octets, "01012020"), EReadError) << decalage << " " << valeur;
  }
  // A seam kind outside the tables reads as a plain seam, and reading goes on.
  const std::vector<uint8_t> motif = {7, 0, 0, 0, 0x45, 0x23, 0, 0};
  const auto it = std::search(bytes.begin(), bytes.end(), motif.begin(), motif.end());
  ASSERT_NE(it, bytes.end());
  auto octets = bytes;
  // 200 takes the place of the kind alone and the length is unchanged. The field behind it must
  // still read 0x2345 and no byte may remain, even though the kind is no longer known.
  PoserEntier(octets, size_t(it - bytes.begin()), 200);
  int32_t reste = -1;
  auto r = Lire(z.zone, octets, "01012020", rtSingle, false, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_EQ(r->f_TypeCouture, H_Null);
  EXPECT_EQ(r->f_NbOeilletsRis, 0x2345);
}

// ---- Placement on the outline

// Where the corner indices and the stored ends lie in a single-width record at the
// program's stamp of a seam without optional objects.
constexpr size_t kPositionCoinsProgramme = 299;
// The start is stored here as three singles, the end 12 bytes further on, and the outline's corner
// count 24 bytes further on, at 363.
constexpr size_t kPositionPointsProgramme = 339;

TEST(RecordPlacement, ChangedCornerCountFindsCornersFromTheStoredEnds) {
  SailZone z;
  testsupport::ScriptedDialogs dialogs;
  auto c = z.Couture(0.4f);
  const auto bytes = Ecrire(*c, kStampProgramme);
  // These checks tie the fixed offsets to known values of the seam before anything is patched: the
  // corner index, the x of the start and the corner count.
  ASSERT_EQ(LireEntier(bytes, kPositionCoinsProgramme), c->f_indiceCoinAv1);
  ASSERT_FLOAT_EQ(LireSingle(bytes, kPositionPointsProgramme), c->f_pointDeb[0]);
  ASSERT_EQ(LireEntier(bytes, kPositionPointsProgramme + 24), z.C().Get_coins_projete()->Count());
  const t_vect3 p1 = c->f_courbe->Point1(), p2 = c->f_courbe->Point2();
  auto proche = [](const t_vect3& a, const t_vect3& b) { return std::hypot(a[0] - b[0], a[1] - b[1]) < 1e-3; };

  // Wrong stored corners, another corner count: the stored ends give the edges again.
  auto octets = bytes;
  // Both indices now name the wrong edge and the count 9 differs from that of the outline. The
  // mismatch tells the reader that the indices may belong to another outline, so it looks for the
  // edges on which the stored ends lie.
  PoserEntier(octets, kPositionCoinsProgramme, 2);
  PoserEntier(octets, kPositionCoinsProgramme + 4, 2);
  PoserEntier(octets, kPositionPointsProgramme + 24, 9);
  auto r = Lire(z.zone, octets, kStampProgramme);
  EXPECT_EQ(r->f_indiceCoinAv1, c->f_indiceCoinAv1);
  EXPECT_EQ(r->f_indiceCoinAv2, c->f_indiceCoinAv2);
  EXPECT_TRUE(proche(r->f_courbe->Point1(), p1));
  EXPECT_TRUE(proche(r->f_courbe->Point2(), p2));

  // Stored ends the other way round: the start is found on the edge of the stored start.
  for (size_t k = 0; k < 12; ++k)
    std::swap(octets[kPositionPointsProgramme + k], octets[kPositionPointsProgramme + 12 + k]);
  r = Lire(z.zone, octets, kStampProgramme);
  // The bytes of the two ends were exchanged, so the start now lies where the end was. The indices
  // come back exchanged as well, which shows that each end is searched for from its own stored
  // point.
  EXPECT_EQ(r->f_indiceCoinAv1, c->f_indiceCoinAv2);
  EXPECT_EQ(r->f_indiceCoinAv2, c->f_indiceCoinAv1);

  // The same corner count keeps the stored corners (clamped, with a warning, and put
  // back on the stored line since the record holds its ends).
  octets = bytes;
  PoserEntier(octets, kPositionCoinsProgramme, 99);
  r = Lire(z.zone, octets, kStampProgramme);
  EXPECT_TRUE(proche(r->f_courbe->Point1(), p1));
  EXPECT_TRUE(proche(r->f_courbe->Point2(), p2));
  EXPECT_TRUE(dialogs.texts().empty());
}

// The reverse of the previous test: in this record the corner index decides the place. P1 keeps
// its stored ratio but is applied to the edge after corner 0, so a ratio of 0.4 puts it at x = -5
// * 0.4 = -2 on the foot.
TEST(RecordPlacement, StoredCornersPlaceTheEndsByModeAndValue) {
  SailZone z;
  auto c = z.Couture(0.4f);
  const auto bytes = Ecrire(*c, "01012020");
  // The seam's ends are on the leech and the luff; move P1 to the foot's middle.
  auto octets = bytes;
  PoserEntier(octets, kPositionCoins01012020, 0);
  int32_t reste = -1;
  auto r = Lire(z.zone, octets, "01012020", rtSingle, false, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_EQ(r->f_indiceCoinAv1, 0);
  const float ratio = r->f_dispoContraintes.ratioP1;
  // The foot runs from the tack (0, 0) to the clew (-5, 0).
  EXPECT_NEAR(r->f_pointDeb[0], -5 * ratio, 1e-3);
  EXPECT_NEAR(r->f_pointDeb[1], 0, 1e-3);
}

TEST(RecordPlacement, HeldAngleMovesTheOtherEndOnly) {
  SailZone z;
  auto c = z.Couture(0.4f);
  // The angle itself need not be set, because the writer stores the one the seam has. On reading,
  // P1 is placed first and P2 is then found where the line at that angle crosses the outline.
  c->f_dispoContraintes.AngleCstP1 = true;
  const t_vect3 p1 = c->f_courbe->Point1();
  auto r = Lire(z.zone, Ecrire(*c, kStampProgramme), kStampProgramme);
  EXPECT_NEAR(std::hypot(r->f_courbe->Point1()[0] - p1[0], r->f_courbe->Point1()[1] - p1[1]), 0, 1e-3);
  // The angle written is the seam's own, so the far crossing is its other end again.
  EXPECT_NEAR(std::hypot(r->f_courbe->Point2()[0] - c->f_courbe->Point2()[0],
                         r->f_courbe->Point2()[1] - c->f_courbe->Point2()[1]), 0, 1e-3);
}

TEST(RecordPlacement, CoincidentEndsMoveTheEndToTheSegmentBefore) {
  SailZone z;
  auto c = z.Couture(0.4f);
  // Mode 1 makes the stored values distances from the corner before, so corner 1 with distance 0
  // describes the same point for both ends.
  c->f_dispoContraintes.modeP1 = c->f_dispoContraintes.modeP2 = 1;
  auto octets = Ecrire(*c, "01012020");
  // Both ends at the start of the leech edge: corner 1, distance 0.
  PoserEntier(octets, kPositionCoins01012020, 1);
  PoserEntier(octets, kPositionCoins01012020 + 4, 1);
  constexpr size_t kPositionDistances = 84;
  // An integer 0 and a single 0.0 have the same four bytes, so PoserEntier can be used for the two
  // distances, which lie 4 bytes apart.
  PoserEntier(octets, kPositionDistances, 0);
  PoserEntier(octets, kPositionDistances + 4, 0);
  int32_t reste = -1;
  auto r = Lire(z.zone, octets, "01012020", rtSingle, false, &reste);
  EXPECT_EQ(reste, 0);
  // Turns the corner number into the index of that vertex on the outline. P1 stays on it, while P2
  // moves back by one segment, so the curve keeps two distinct ends and a length above zero.
  const int32_t coin1 = z.C().indices_coins()->Items()[1];
  EXPECT_EQ(r->f_ip1, coin1);
  EXPECT_EQ(r->f_ip2, coin1 - 1);
  const t_vect2 attendu = z.R().Items()[size_t(coin1 - 1)];
  EXPECT_NEAR(std::hypot(r->f_courbe->Point2()[0] - attendu[0], r->f_courbe->Point2()[1] - attendu[1]), 0, 1e-5);
}

// Up to 15032012 the four dimensions are not taken from the record. AD and AB come from the
// distances of P1 and P2 to the corner, which is why P1 uses mode 1 and P2 mode 2; BC, DC and the
// code are then computed from the line.
TEST(RecordCutAway, OldRecordsMeasureTheCutAwayFromTheLine) {
  SailZone z;
  auto c = z.Couture(0.2f);
  c->SetTypeCouture(H_CutAwayClew);
  c->f_dispoContraintes.modeP1 = 1;
  c->f_dispoContraintes.modeP2 = 2;
  auto r = Lire(z.zone, Ecrire(*c, "15032012"), "15032012");
  EXPECT_EQ(r->f_CutAwayAD, r->f_dispoContraintes.longDevToP1);
  EXPECT_EQ(r->f_CutAwayAB, r->f_dispoContraintes.longDevToP2);
  EXPECT_GT(r->f_CutAwayAD, 0);
  // Starting values that are easy to recognise, so the comparisons below would fail if the call
  // left one of them unset.
  float BC = -1, DC = -1;
  int8_t code = -5;
  couture_ops::GetPositionPtCutAway(*r, BC, DC, code);
  EXPECT_FLOAT_EQ(r->f_CutAwayBC, BC);
  EXPECT_FLOAT_EQ(r->f_CutAwayDC, DC);
  EXPECT_EQ(r->f_CutAwayParamPositionnementPtIntermediaire, code);

  // Later records carry the four dimensions, which place the cut-away.
  r->f_CutAwayAB = 0.5f, r->f_CutAwayAD = 0.4f, r->f_CutAwayBC = 0.3f, r->f_CutAwayDC = 0.2f;
  auto r2 = Lire(z.zone, Ecrire(*r, "16032012"), "16032012");
  EXPECT_FLOAT_EQ(r2->f_CutAwayAB, 0.5f);
  EXPECT_FLOAT_EQ(r2->f_CutAwayAD, 0.4f);
  EXPECT_FLOAT_EQ(r2->f_CutAwayBC, 0.3f);
  EXPECT_FLOAT_EQ(r2->f_CutAwayDC, 0.2f);
}

}  // namespace couture_flux_test
