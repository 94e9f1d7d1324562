// The seam record of the zone stream on the flat fixture sail: records written by our
// own writer at chosen stamps and real widths, read back and placed again on the outline.

#include <gtest/gtest.h>

#include <cmath>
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
#include "structure/model/mechanical_properties.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/test_surface.h"

namespace couture_flux_test {

constexpr const char* kStampProgramme = "11122025";
constexpr const char* kMsgDebut =
    "Warning! Possible problem with seam/curve start position due to zone corner count change.";
constexpr const char* kMsgFin = "Warning! Possible problem with seam/curve end position due to zone corner count change.";

testsupport::OptionsSurfaceTest Grille() {
  testsupport::OptionsSurfaceTest o;
  o.nbPatchHorizontaux = o.nbPatchVerticaux = 3;
  o.nS = o.nT = 11;
  return o;
}

struct SailZone {
  testsupport::VoileMouleTest sail;
  std::unique_ptr<t_plan_de_coupe> plan;
  t_arbre_zones* zone = nullptr;
  explicit SailZone(int32_t typePlan = 0) : sail(testsupport::FlatSailDesign(), {}, Grille()) {
    plan = std::make_unique<t_plan_de_coupe>(sail.voile.get(), typePlan);
    zone = plan->f_arbre_zones.get();
    zone->f_identificateurZone = "Z1";
  }
  t_contour_zone& C() { return *zone->contour(); }
  const t_polygone_2d& R() { return *C().Get_polygone_projete(); }
  // The crossings of the horizontal line at height ratio h (leech first, then luff).
  t_res_idpoly Croisements(float h) {
    float ymin = 1e9f, ymax = -1e9f, xm = 0;
    for (const t_vect2& p : R().Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
    xm /= float(R().Count());
    t_res_idpoly res;
    IntersectionDroitePolyOrientee(R(), {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
    return res;
  }
  std::unique_ptr<t_couture> Couture(float h = 0.5f, int32_t type = cubik) {
    return std::make_unique<t_couture>(zone, Croisements(h), 0.02f, type, DispoContraintesParDefaut(), false, false,
                                       false, 0);
  }
};

std::vector<uint8_t> Ecrire(t_couture& c, const char* stamp, t_ReelTypeEnum rt = rtSingle) {
  TMemoryStream s;
  c.ecrire_sur_stream(s, t_chaine8(stamp), rt, nullptr, nullptr);
  return s.Bytes();
}

std::unique_ptr<t_couture> Lire(t_arbre_zones* zone, std::vector<uint8_t> bytes, const char* stamp,
                                t_ReelTypeEnum rt = rtSingle, bool geo = false, int32_t* reste = nullptr,
                                const std::string& description = "Seam") {
  TMemoryStream s;
  s.SetBytes(std::move(bytes));
  int32_t err = -1;
  std::unique_ptr<t_couture> c;
  if (geo)
    c = t_couture_Geo::loadCouturefromStream(zone, s, t_chaine8(stamp), rt, false, err, false, 0, true, true, description);
  else
    c = t_couture::loadCouturefromStream(zone, s, t_chaine8(stamp), rt, false, err, false, 0, true, true, description);
  if (reste) *reste = int32_t(s.Remaining());
  return c;
}

// Every optional object and a non-default value in the fields the record holds.
void Remplir(t_couture& c, t_TypeCouture type) {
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
  c.f_OffsetOeilletRisVert = 0.05f, c.f_OffsetOeilletExtremitesRisLat = 0.06f, c.f_OffsetOeilletExtremitesRisVert = 0.07f;
  c.f_OffsetOeilletExtremitesRis2Lat = 0.08f, c.f_OffsetOeilletExtremitesRis2Vert = 0.09f;
  c.f_VariableOffsetOeilletRisVert = "a", c.f_VariableOffsetOeilletExtremitesRisLat = "b";
  c.f_VariableOffsetOeilletExtremitesRisVert = "c", c.f_VariableOffsetOeilletExtremitesRis2Lat = "d";
  c.f_VariableOffsetOeilletExtremitesRis2Vert = "e";
  c.f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
  c.f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
  c.f_listeReefEyeletProp->get_element(0)->f_position = 0.4f;
  c.f_NbPenons = 3, c.f_DistPremierPenon = 0.2f, c.f_espacementPenons = 0.3f;
  c.f_DistPremierPenonIsRatio = true, c.f_espacementPenonsIsRatio = true;
  c.f_attachmentIdTypeElemRef = 2, c.f_attachmentIdElemRef = 5;
  c.f_VariableNbPenons = "n", c.f_VariableDistPremierPenon = "dp", c.f_VariableEspacementPenons = "ep";
  c.f_PositionFenetre = 0.3f, c.f_AngleFenetre = 0.2f, c.f_LargeurFenetre = 0.5f, c.f_HauteurFenetre = 0.6f;
  c.f_projectionMethodDXFLogo = 2;
  auto poly = std::make_unique<t_polygone_2d>();
  poly->ajouter({0, 0}), poly->ajouter({1, 0}), poly->ajouter({1, 1});
  c.f_listePolygoneFenetre->Ajouter(std::move(poly));
  c.f_VariablePosElem = "pe", c.f_VariableWidthElem = "w", c.f_VariableHeightElem = "h";
  c.f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  c.f_printedTextProperties->f_PrintedTextCustom = "HELLO";
  c.f_printedTextProperties->f_PrintedTextAlign = 2;
  c.f_printedTextProperties->f_PrintedTextHeight = 0.05f;
  c.f_VariablePrintedTextCustom = "vTxt";
  c.f_CutAwayModeTracage = 0, c.f_CutAwayModeDefinition = 1;
  c.f_CutAwayABVariable = "ab", c.f_CutAwayBCVariable = "bc", c.f_CutAwayADVariable = "ad", c.f_CutAwayDCVariable = "dc";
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
  c.f_PanelTakeUpParams->f_takeUpValueStartPt = 0.01f;
  c.f_PanelTakeUpParams->f_takeUpDistanceEndPt = 0.2f;
  c.f_couleurMaillage = {10, 20, 30};
  c.f_CurveID = "CURVE7";
  c.f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
  c.f_ListeLienPointCourbeExterne->ajouter(std::make_unique<t_LienPointCourbeExterne>());
  c.f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  c.f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
  c.f_ListeBattenInternalPoints->ajouter(std::make_unique<t_BattenInternalPoint>());
  c.f_precision_polygone_specifique = 40;
}

// The values that placement rebuilds are left out of the comparison.
t_valeursCouture SansPlacement(const t_couture& c) {
  t_valeursCouture v = c;
  v.f_ip1 = v.f_ip2 = v.f_indiceCoinAv1 = v.f_indiceCoinAv2 = 0;
  v.f_pointDeb = v.f_pointFin = {};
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
  if (c.f_TypeCouture != H_PrintedText) v.f_VariablePrintedTextCustom.clear();
  return v;
}

// ---- Round trip

TEST(RecordRoundTrip, EveryKindAtTheProgramStampAndEachRealWidth) {
  SailZone z;
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    for (int32_t k = 0; k < kNbTypesCouture; ++k) {
      SCOPED_TRACE("width " + std::to_string(rt) + " kind " + std::to_string(k));
      auto c = z.Couture();
      Remplir(*c, t_TypeCouture(k));
      const auto bytes = Ecrire(*c, kStampProgramme, rt);
      int32_t reste = -1;
      auto r = Lire(z.zone, bytes, kStampProgramme, rt, false, &reste);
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
      for (int e = 0; e < 2 && !DansSetTypeCouture(kTypesCutAway, t_TypeCouture(k)); ++e) {
        const t_vect3 a = e ? c->f_courbe->Point2() : c->f_courbe->Point1();
        const t_vect3 b = e ? r->f_courbe->Point2() : r->f_courbe->Point1();
        EXPECT_NEAR(std::hypot(a[0] - b[0], a[1] - b[1]), 0, 1e-4);
      }
      EXPECT_EQ(r->f_courbe->Type_courbe(), cubik);
      EXPECT_EQ(bool(r->f_BattenMechProp), bool(c->f_BattenMechProp));
      EXPECT_EQ(bool(r->f_battenFSISettings), bool(c->f_battenFSISettings));
      EXPECT_EQ(bool(r->f_additionalMassSettings), bool(c->f_additionalMassSettings));
      EXPECT_EQ(bool(r->f_listeReefEyeletProp), bool(c->f_listeReefEyeletProp));
      EXPECT_EQ(bool(r->f_printedTextProperties), k == H_PrintedText);
      if (k == H_PrintedText) {
        EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextCustom, "HELLO");
        EXPECT_EQ(r->f_printedTextProperties->f_PrintedTextAlign, 2);
      }
      EXPECT_EQ(r->f_listePolygoneFenetre->Count(), k == H_Fenetre ? 1 : 0);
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

TEST(RecordRoundTrip, GeodesicRecordReadsBackAsGeodesicSeam) {
  SailZone z;
  auto c = z.Couture(0.4f, parabolik);
  const auto bytes = Ecrire(*c, kStampProgramme);
  auto r = Lire(z.zone, bytes, kStampProgramme, rtSingle, true);
  EXPECT_NE(dynamic_cast<t_couture_Geo*>(r.get()), nullptr);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(Lire(z.zone, bytes, kStampProgramme).get()), nullptr);
}

}  // namespace couture_flux_test
