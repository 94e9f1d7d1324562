// The seam object: creation, copy, inversion, invalidation, cleaning by kind and the
// property operations on its kind, masses, eyelets and element length.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "scene/element3d.h"
#include "sail/seams/couture.h"
#include "structural_model/mechanical_properties.h"

namespace couture_test {

namespace {

// Zones and script blocks are only pointed at, never read, by what is tested here.
alignas(8) char gBloc[8], gScript[8];
// Seams without a zone: their ends and corners stay unset.
t_arbre_zones* const kZone = nullptr;
// The two buffers give two different non-null addresses, so a test can tell the script block from
// the script string by comparing pointers. There is no object behind either address, so a test
// that makes the seam follow one of these pointers would read a plain char array as another type.
T_BlocScriptDecoupe* const kBloc = reinterpret_cast<T_BlocScriptDecoupe*>(gBloc);
t_ScriptStringSail* const kScript = reinterpret_cast<t_ScriptStringSail*>(gScript);

// Builds a crossing result by hand, with the start of the seam first and its end second. The count
// has to agree with the two lists, and the indices i1 and i2 come out in the seam as f_ip1 and
// f_ip2.
t_res_idpoly Croisements(t_vect2 a, t_vect2 b, int32_t i1, int32_t i2) {
  t_res_idpoly r;
  r.point = {a, b};
  r.indice = {i1, i2};
  r.nombre = 2;
  r.inter_Ok = true;
  return r;
}

// The chord runs from (0,0) to (1,0), so its length is 1 and its crossing indices are 3 and 7.
// Several tests rest on these numbers: the inversion test expects 7 in f_ip1 afterwards, and the
// test before the surface is known expects a chord of 1.
std::unique_ptr<t_couture> NouvelleCouture(int32_t p_typeCourbe = cubik, float p_recou = 0.02f) {
  return std::make_unique<t_couture>(kZone, Croisements({0, 0}, {1, 0}, 3, 7), p_recou, p_typeCourbe,
                                     DispoContraintesParDefaut(), false, false, false, 0);
}

// The cleaning and colour tests loop over this list, so a kind left out of it is checked by
// neither of them.
const std::vector<t_TypeCouture> kTousLesTypes = {H_Null,         H_Ris,         H_BandeVisu,   H_Fenetre,
                                                  H_Penon,        H_FullBatten,  H_Batten,      H_Slide,
                                                  H_CutAwayClew,  H_CutAwayTack, H_CutAwayHead, H_KosmetikSeam,
                                                  H_PrintedText,  H_RecoveryPatch, H_Sangle};

// A seam carrying every optional object, with valid caches.
std::unique_ptr<t_couture> CoutureComplete() {
  // The chord is 2 long and the curve is parabolic, unlike the unit cubic seam of NouvelleCouture.
  // When one seam is copied over the other, a value or a curve kept by mistake therefore shows.
  auto c = std::make_unique<t_couture>(kZone, Croisements({0, 0}, {2, 0}, 1, 4), 0.03f, parabolik,
                                       DispoContraintesParDefaut(), true, false, true, 40);
  // The cast holds only because the seam was created just above with a parabolic curve; another
  // kind in the creation call would make it undefined behaviour.
  static_cast<t_courbe_parabolik&>(*c->f_courbe).set_vapo(0.1f, 0.3f);
  c->f_courbe_pince = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{2, 0, 0}, t_vect3{0, 2, 0});
  c->f_ScriptSource = kBloc;
  c->f_CurveID = "Batten 2";
  c->SetTypeCouture(H_Batten);
  c->f_valide = true;
  // Asking for the polyline creates the object that f_polygone3d points to, so this has to come
  // before the point is added to it. Without a zone the polyline comes out empty, and the point
  // added by hand gives the count of 1 that the copy test later finds in the source.
  c->polygone3d();
  c->polygone2d_projection();
  c->f_polygone3d->ajouter({1, 2, 3});
  c->f_maillage_3d = std::make_unique<t_element3D>();
  c->f_maillage_3d_ok = true;
  // From here the values differ on purpose from those of a new seam, for example 12 against -1 for
  // the signature and 0.3 against 0.5 for the dart position. A copy that forgot to reset one of
  // them would otherwise look right.
  c->f_signature_Pano = 12;
  c->f_valeur_pince = 0.004f;
  c->f_position_pince = 0.3f;
  c->f_LongueurLatteOrElemMesuree = 1.9f;
  c->f_LongueurLatteOrElemMesuree2 = 0.2f;
  c->f_LongueurLatteOrElemMesuree_ok = true;
  c->f_PointDebAncreSurContourEtendu = true;
  c->f_PointFinAncreSurContourEtendu = true;
  c->f_pointDeb = {0, 0, 1};
  c->f_pointFin = {2, 0, 1};
  c->f_WaveParams = std::make_unique<t_WaveParams>();
  c->f_WaveParams->f_waveMode = 0;
  c->f_PanelTakeUpParams = std::make_unique<t_PanelTakeUpParams>();
  c->f_PanelTakeUpParams->f_takeUpValueEndPt = 0.01f;
  c->f_ListeLienPointCourbeExterne = std::make_unique<t_ListeLienPointCourbeExterne>();
  c->f_ListeLienPointCourbeExterne->ajouter(std::make_unique<t_LienPointCourbeExterne>());
  c->f_ListeVariablePointControle = std::make_unique<t_ListeVariablePointControle>();
  c->f_ListeVariablePointControle->ajouter(std::make_unique<t_VariablePointControle>());
  c->f_ListeBattenInternalPoints = std::make_unique<t_listeBattenInternalPoint>();
  c->f_ListeBattenInternalPoints->ajouter(std::make_unique<t_BattenInternalPoint>());
  c->f_ListeBattenInternalPoints->get_element(0)->f_PointName = "Car";
  c->f_BattenMechProp = std::make_unique<t_BattenMechProp>();
  c->f_BattenMechProp->f_identificateur = "B2";
  c->f_battenFSISettings = std::make_unique<t_battenFSISettings>();
  c->f_battenFSISettings->f_NonSlidingBatten = true;
  c->f_additionalSeamFSISettings = std::make_unique<t_additionalSeamFSISettings>();
  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  c->f_additionalMassSettings->f_StartExtMassKG = 0.5f;
  c->f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
  c->f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
  // The window polygon and the list of window polygons exist from creation on, so they are filled
  // here without being allocated, unlike the optional objects around them.
  c->f_polygoneFenetre->ajouter({0.1f, 0.1f});
  c->f_listePolygoneFenetre->Ajouter(std::make_unique<t_polygone_2d>());
  c->f_polyCoinsZonePrevPourReconstructionSelonContraintes = std::make_unique<t_polygone_2d>();
  c->f_polyCoinsZonePrevPourReconstructionSelonContraintes->ajouter({5, 5});
  // The reference geodesic is itself a seam owned by this one, so a copy has to recurse into it.
  // Its polar spline curve and its own identifier tell it apart from the outer parabolic seam.
  c->f_GeodesikReference = NouvelleCouture(spolaire);
  c->f_GeodesikReference->f_CurveID = "geo";
  return c;
}

}  // namespace

// Each argument is given a value that can be recognised, then looked up in the seam. Floats are
// compared exactly because they are stored without any arithmetic.
TEST(Couture, CreationBetweenTwoCrossings) {
  t_dispoContraintes dispo = DispoContraintesParDefaut();
  dispo.modeP1 = 2;
  dispo.VariablePosP2 = "Pos2";
  auto c = std::make_unique<t_couture>(kZone, Croisements({0, 0}, {1, 0}, 3, 7), 0.015f, cubik, dispo, false, true,
                                       true, 25);
  ASSERT_NE(c->f_courbe, nullptr);
  EXPECT_EQ(c->f_courbe->Type_courbe(), cubik);
  // The two crossings are flat points and get z = 0 in the curve. The direction vector is the
  // chord turned by a quarter turn, so (1,0) gives (0,1).
  EXPECT_EQ(c->f_courbe->Point1(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(c->f_courbe->Point2(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(c->f_courbe->vectdir(), (t_vect3{0, 1, 0}));
  EXPECT_EQ(c->f_courbe_pince, nullptr);
  EXPECT_EQ(c->f_ip1, 3);
  EXPECT_EQ(c->f_ip2, 7);
  // The single overlap argument feeds both the overlap of the seam and the one kept for the FSI,
  // so both start at 0.015.
  EXPECT_EQ(c->f_recouvrement, 0.015f);
  EXPECT_EQ(c->f_recouvrementPourFSI, 0.015f);
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{100, 100, 100}));
  EXPECT_EQ(c->TypeCouture(), H_Null);
  EXPECT_EQ(c->f_valeur_pince, 0);
  EXPECT_EQ(c->f_position_pince, 0.5f);
  EXPECT_TRUE(c->f_DroitFilAvant);
  EXPECT_TRUE(c->f_DroitFilApres);
  EXPECT_EQ(c->f_rayonLatte, 0.0125f);
  EXPECT_EQ(c->f_OffsetOeilletExtremitesRisLat, 0.001f);
  EXPECT_EQ(c->f_OffsetOeilletExtremitesRisVert, 0);
  EXPECT_EQ(c->f_OffsetOeilletExtremitesRis2Lat, 0.001f);
  EXPECT_EQ(c->f_OffsetOeilletExtremitesRis2Vert, 0);
  EXPECT_EQ(c->f_parent, kZone);
  EXPECT_TRUE(c->f_ContourNonFlatZone);
  EXPECT_TRUE(c->f_AncragePossibleSurContourEtendu);
  EXPECT_TRUE(c->f_CoutureDansPlanProjection);
  EXPECT_EQ(c->f_precision_polygone_specifique, 25);
  // The rest at the values of a new seam.
  EXPECT_FALSE(c->f_valide);
  EXPECT_EQ(c->f_signature_Pano, -1);
  EXPECT_EQ(c->f_LongueurElemCalculee, -1);
  EXPECT_EQ(c->f_ParamLongueurElem, -1);
  EXPECT_EQ(c->f_doubleRecouLongueurUnit, 1);
  EXPECT_EQ(c->f_CutAwayModeTracage, 1);
  EXPECT_EQ(c->f_CutAwayParamPositionnementPtIntermediaire, -1);
  EXPECT_EQ(c->f_InternalPatchQuantity, 1);
  EXPECT_EQ(c->f_DeleteIfVarNegative, 1.0f);
  EXPECT_TRUE(c->f_UseMouldMarginForSurfaceProjection);
  EXPECT_TRUE(c->f_AllowFibreOutsideOutline);
  EXPECT_TRUE(c->f_LatteCalibree);
  EXPECT_FALSE(c->f_dispoContraintesTgte1.Active);
  EXPECT_TRUE(c->f_ScriptSource.Vide());
  EXPECT_EQ(c->f_printedTextProperties, nullptr);
  EXPECT_EQ(c->f_BattenMechProp, nullptr);
  ASSERT_NE(c->f_polygoneFenetre, nullptr);
  EXPECT_EQ(c->f_polygoneFenetre->Count(), 0);
  ASSERT_NE(c->f_listePolygoneFenetre, nullptr);

  // The disposition is the seam's own copy.
  EXPECT_EQ(c->DispoContraintes(), dispo);
  // The caller's structure is changed after the creation, both in a number and in a string, to
  // show that the seam holds no reference to either.
  dispo.modeP1 = 9;
  dispo.VariablePosP2 = "changed";
  EXPECT_EQ(c->f_dispoContraintes.modeP1, 2);
  EXPECT_EQ(c->f_dispoContraintes.VariablePosP2, "Pos2");
}

// The arguments 0 to 3 select the four curve kinds. The values tried outside that range, 4, -1 and
// 255, fall back to the parabolic curve instead of leaving the seam without one.
TEST(Couture, CurveKindFromTheCreationArgument) {
  struct Cas {
    int32_t argument;
    t_type_courbe attendu;
  };
  for (const Cas& k : std::vector<Cas>{{0, parabolik}, {1, cubik}, {2, bezier}, {3, spolaire}, {4, parabolik},
                                       {-1, parabolik}, {255, parabolik}}) {
    auto c = NouvelleCouture(k.argument);
    EXPECT_EQ(c->f_courbe->Type_courbe(), k.attendu) << k.argument;
    EXPECT_EQ(c->f_courbe->vectdir(), (t_vect3{0, 1, 0})) << k.argument;
  }
}

TEST(Couture, DefaultDisposition) {
  const t_dispoContraintes d = DispoContraintesParDefaut();
  EXPECT_TRUE(d.ContraintesActives);
  EXPECT_EQ(d.modeP1, 0);
  EXPECT_EQ(d.modeP2, 0);
  EXPECT_FALSE(d.AngleCstP1 || d.AngleCstP2);
  EXPECT_EQ(d.ratioP1, 0.5f);
  EXPECT_EQ(d.ratioP2, 0.5f);
  EXPECT_EQ(d.SpreaderPatchDefSpreaderID, -1);
  EXPECT_EQ(d.SpreaderPatchDefFrontOffsetRelative, 0.5f);
  EXPECT_EQ(d.SpreaderPatchDefLowerSideAngle, 0);
  // The casts to int give the list a single element type, which the braced list of a range-for
  // needs, and make a failure print as a number. In these identifiers -1 stands for no element,
  // since 0 could be a real index.
  for (int v : {int(d.P1_idTypeElemRef), int(d.P1_idElemRef), int(d.P1_idElemRefInterne), int(d.P2_idTypeElemRef),
                int(d.P2_idElemRef), int(d.P2_idElemRefInterne)})
    EXPECT_EQ(v, -1);
  EXPECT_TRUE(d.VariablePosP1.empty() && d.VariablePosP2.empty());
}

// The fields tied to an end get unequal values, the expected result is built by swapping them by
// hand, and the whole set of values is compared at once. A field that has no swap below must
// therefore come through the inversion unchanged.
TEST(Couture, InversionExchangesTheEndsAndTwiceRestoresThem) {
  auto c = NouvelleCouture(parabolik);
  static_cast<t_courbe_parabolik&>(*c->f_courbe).set_vapo(0.1f, 0.3f);
  c->f_indiceCoinAv1 = 0;
  c->f_indiceCoinAv2 = 2;
  c->f_DroitFilAvant = false;
  c->f_pointDeb = {0, 0, 1};
  c->f_pointFin = {1, 0, 2};
  t_dispoContraintes& d = c->f_dispoContraintes;
  d.modeP1 = 1;
  d.modeP2 = 22;
  d.AngleCstP2 = true;
  // One end is enough, because the other keeps its default: ratioP1 is 0.25 against 0.5 for
  // ratioP2. A pair left equal on both sides would pass even if the inversion forgot it.
  d.ratioP1 = 0.25f;
  d.longDevToP2 = 1.5f;
  d.AngleP1 = 0.5f;
  d.RefAngleP2 = 3;
  d.PatchDefP1Angle1 = 0.1f;
  d.PatchDefP2Distance = 0.2f;
  d.PatchDefP1Angle2 = 0.3f;
  d.VariablePosP1 = "Var1";
  d.P1_idTypeElemRef = 1;
  d.P2_idElemRef = 4;
  d.P1_idElemRefInterne = 2;
  // Left alone.
  d.SpreaderPatchDefSpreaderID = 2;
  d.SpreaderPatchDefFrontOffsetRelative = 0.7f;
  c->f_dispoContraintesTgte1.Active = true;
  c->f_recouADroite = false;
  c->f_OffsetOeilletExtremitesRisLat = 0.05f;
  c->f_CutAwayAB = 0.4f;
  c->f_AncragePossibleSurContourEtendu = true;
  c->f_courbe_pince = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});

  // Copying into the base type keeps the plain values and leaves out the curves and other owned
  // objects. The validity flag is among those values; it is still false here, so the invalidation
  // done by the inversion does not disturb the comparison.
  const t_valeursCouture avant = *c;
  c->inverser();

  t_valeursCouture attendu = avant;
  std::swap(attendu.f_ip1, attendu.f_ip2);
  std::swap(attendu.f_indiceCoinAv1, attendu.f_indiceCoinAv2);
  std::swap(attendu.f_DroitFilAvant, attendu.f_DroitFilApres);
  std::swap(attendu.f_pointDeb, attendu.f_pointFin);
  // A new pair of P1 and P2 fields in the disposition needs its swap here as well as unequal
  // values above, or the inversion of that pair goes untested.
  t_dispoContraintes& e = attendu.f_dispoContraintes;
  std::swap(e.modeP1, e.modeP2);
  std::swap(e.AngleCstP1, e.AngleCstP2);
  std::swap(e.ratioP1, e.ratioP2);
  std::swap(e.longDevToP1, e.longDevToP2);
  std::swap(e.AngleP1, e.AngleP2);
  std::swap(e.RefAngleP1, e.RefAngleP2);
  std::swap(e.PatchDefP1Angle1, e.PatchDefP2Angle1);
  std::swap(e.PatchDefP1Distance, e.PatchDefP2Distance);
  std::swap(e.PatchDefP1Angle2, e.PatchDefP2Angle2);
  std::swap(e.VariablePosP1, e.VariablePosP2);
  std::swap(e.P1_idTypeElemRef, e.P2_idTypeElemRef);
  std::swap(e.P1_idElemRef, e.P2_idElemRef);
  std::swap(e.P1_idElemRefInterne, e.P2_idElemRefInterne);
  // The cast picks the comparison of the plain values only. The curves are outside it and are
  // checked separately below.
  EXPECT_TRUE(static_cast<const t_valeursCouture&>(*c) == attendu);
  EXPECT_EQ(c->f_ip1, 7);
  EXPECT_EQ(c->f_dispoContraintes.VariablePosP2, "Var1");
  EXPECT_EQ(c->f_dispoContraintes.P2_idTypeElemRef, 1);

  // The curve runs the other way; the dart curve is left alone.
  EXPECT_EQ(c->f_courbe->Point1(), (t_vect3{1, 0, 0}));
  EXPECT_EQ(c->f_courbe->Point2(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(c->f_courbe_pince->Point1(), (t_vect3{0, 0, 0}));

  // A second inversion has to bring back every plain value exactly, since the first one only
  // exchanges them.
  c->inverser();
  EXPECT_TRUE(static_cast<const t_valeursCouture&>(*c) == avant);
  EXPECT_EQ(c->f_courbe->Point1(), (t_vect3{0, 0, 0}));
  EXPECT_EQ(c->f_courbe->vectdir(), (t_vect3{0, 1, 0}));
  // The two shape parameters are compared with a float tolerance, as reversing a curve twice may
  // round them, whereas the end points are expected back exactly.
  auto& p = static_cast<t_courbe_parabolik&>(*c->f_courbe);
  EXPECT_FLOAT_EQ(p.Va(), 0.1f);
  EXPECT_FLOAT_EQ(p.Po(), 0.3f);
}

// Every flag is raised before the inversion, because on a new seam they would be false anyway and
// the test would prove nothing.
TEST(Couture, InversionInvalidates) {
  auto c = NouvelleCouture();
  c->f_valide = true;
  c->polygone3d();
  c->f_LongueurLatteOrElemMesuree_ok = true;
  c->inverser();
  EXPECT_FALSE(c->f_valide);
  EXPECT_FALSE(c->f_polygone3d_Ok);
  EXPECT_EQ(c->f_polygone3d, nullptr);
  EXPECT_FALSE(c->f_LongueurLatteOrElemMesuree_ok);
}

// A copy takes over the definition of the seam but none of what was computed from it: polylines,
// mesh, signature, dart values and measured lengths go back to their starting state. The source
// must hold all of them for this to be visible, hence the complete seam.
TEST(Couture, CopyStartsWithEmptyCachesAndOwnsItsObjects) {
  auto source = CoutureComplete();
  auto copie = source->get_copie();

  EXPECT_FALSE(copie->f_valide);
  EXPECT_EQ(copie->f_maillage_3d, nullptr);
  EXPECT_FALSE(copie->f_maillage_3d_ok);
  EXPECT_EQ(copie->f_polygone3d, nullptr);
  EXPECT_EQ(copie->f_refTrianglesSurface, nullptr);
  EXPECT_FALSE(copie->f_polygone3d_Ok);
  EXPECT_EQ(copie->f_polygone2d_projection, nullptr);
  EXPECT_FALSE(copie->f_polygone2d_projection_ok);
  EXPECT_EQ(copie->f_signature_Pano, -1);
  EXPECT_EQ(copie->f_valeur_pince, 0);
  EXPECT_EQ(copie->f_position_pince, 0.5f);
  EXPECT_EQ(copie->f_LongueurLatteOrElemMesuree, 0);
  EXPECT_EQ(copie->f_LongueurLatteOrElemMesuree2, 0);
  EXPECT_FALSE(copie->f_LongueurLatteOrElemMesuree_ok);
  EXPECT_FALSE(copie->f_PointDebAncreSurContourEtendu);
  EXPECT_FALSE(copie->f_PointFinAncreSurContourEtendu);

  // Every other value equals the source's; the zone and the script are shared.
  t_valeursCouture attendu = *source;
  // The expected values are those of the source with the computed ones put back by hand. A field
  // added to the set and copied as it is needs nothing here; one that the copy resets must be
  // added to these lines or the comparison below fails.
  attendu.f_valide = false;
  attendu.f_maillage_3d_ok = attendu.f_polygone3d_Ok = attendu.f_polygone2d_projection_ok = false;
  attendu.f_signature_Pano = -1;
  attendu.f_valeur_pince = 0;
  attendu.f_position_pince = 0.5f;
  attendu.f_LongueurLatteOrElemMesuree = attendu.f_LongueurLatteOrElemMesuree2 = 0;
  attendu.f_LongueurLatteOrElemMesuree_ok = false;
  attendu.f_PointDebAncreSurContourEtendu = attendu.f_PointFinAncreSurContourEtendu = false;
  EXPECT_TRUE(static_cast<const t_valeursCouture&>(*copie) == attendu);
  EXPECT_EQ(copie->f_parent, kZone);
  EXPECT_EQ(copie->f_ScriptSource.BlocScriptDecoupe(), kBloc);
  EXPECT_EQ(copie->f_CurveID, "Batten 2");

  // Deep copies, each of its kind.
  ASSERT_NE(copie->f_courbe, nullptr);
  // Two checks go together for the owned objects: a different address shows that the object is not
  // shared, and an equal content shows that it was really copied.
  EXPECT_NE(copie->f_courbe.get(), source->f_courbe.get());
  EXPECT_EQ(copie->f_courbe->Type_courbe(), parabolik);
  EXPECT_FLOAT_EQ(static_cast<t_courbe_parabolik&>(*copie->f_courbe).Va(), 0.1f);
  ASSERT_NE(copie->f_courbe_pince, nullptr);
  EXPECT_NE(copie->f_courbe_pince.get(), source->f_courbe_pince.get());
  EXPECT_EQ(copie->f_courbe_pince->Type_courbe(), cubik);
  ASSERT_NE(copie->f_GeodesikReference, nullptr);
  EXPECT_NE(copie->f_GeodesikReference.get(), source->f_GeodesikReference.get());
  EXPECT_EQ(copie->f_GeodesikReference->f_CurveID, "geo");
  EXPECT_EQ(copie->f_GeodesikReference->f_courbe->Type_courbe(), spolaire);
  EXPECT_NE(copie->f_BattenMechProp.get(), source->f_BattenMechProp.get());
  EXPECT_EQ(copie->f_BattenMechProp->f_identificateur, "B2");
  EXPECT_TRUE(copie->f_battenFSISettings->f_NonSlidingBatten);
  EXPECT_NE(copie->f_battenFSISettings.get(), source->f_battenFSISettings.get());
  EXPECT_NE(copie->f_additionalSeamFSISettings, nullptr);
  EXPECT_EQ(copie->f_additionalMassSettings->f_StartExtMassKG, 0.5f);
  EXPECT_EQ(copie->f_WaveParams->f_waveMode, 0);
  EXPECT_EQ(copie->f_PanelTakeUpParams->f_takeUpValueEndPt, 0.01f);
  EXPECT_EQ(copie->f_ListeLienPointCourbeExterne->Count(), 1);
  EXPECT_EQ(copie->f_ListeVariablePointControle->Count(), 1);
  EXPECT_EQ(copie->f_ListeBattenInternalPoints->get_element(0)->f_PointName, "Car");
  EXPECT_NE(copie->f_ListeBattenInternalPoints->get_element(0), source->f_ListeBattenInternalPoints->get_element(0));
  EXPECT_EQ(copie->f_listeReefEyeletProp->Count(), 1);
  EXPECT_EQ(copie->f_polygoneFenetre->Count(), 1);
  EXPECT_EQ(copie->f_listePolygoneFenetre->Count(), 1);
  EXPECT_EQ(copie->f_polyCoinsZonePrevPourReconstructionSelonContraintes->get_element(0), (t_vect2{5, 5}));
  EXPECT_EQ(copie->f_printedTextProperties, nullptr);

  // Freeing the copy leaves the source whole.
  copie.reset();
  // These reads come after the copy has been freed. An object shared between the two seams would
  // be gone by now, so they guard the ownership as much as the values.
  EXPECT_EQ(source->f_BattenMechProp->f_identificateur, "B2");
  EXPECT_EQ(source->f_ListeBattenInternalPoints->get_element(0)->f_PointName, "Car");
  EXPECT_EQ(source->f_GeodesikReference->f_CurveID, "geo");
  // The chord of the source runs from (0,0) to (2,0), hence the length of 2.
  EXPECT_EQ(source->f_courbe->Lc(), 2);
  EXPECT_EQ(source->f_polygone3d->Count(), 1);
  EXPECT_NE(source->f_maillage_3d, nullptr);
}

// Whether the copy gets a printed text depends on the object being present in the source, not on
// the script reference: the first copy has the reference set and still no text.
TEST(Couture, CopyHasPrintedTextOnlyWhenTheSourceHasIt) {
  auto source = NouvelleCouture();
  source->f_ScriptSource = kScript;
  EXPECT_EQ(source->get_copie()->f_printedTextProperties, nullptr);
  source->f_printedTextProperties = std::make_unique<t_printedTextProperties>();
  source->f_printedTextProperties->f_PrintedTextCustom = "SAIL NO 7";
  source->f_printedTextProperties->f_PrintedTextAlign = -1;
  auto copie = source->get_copie();
  ASSERT_NE(copie->f_printedTextProperties, nullptr);
  EXPECT_NE(copie->f_printedTextProperties.get(), source->f_printedTextProperties.get());
  EXPECT_EQ(copie->f_printedTextProperties->f_PrintedTextCustom, "SAIL NO 7");
  EXPECT_EQ(copie->f_printedTextProperties->f_PrintedTextAlign, -1);
  EXPECT_EQ(copie->f_ScriptSource.ScriptStringSail(), kScript);
  EXPECT_EQ(copie->f_ScriptSource.BlocScriptDecoupe(), nullptr);

  // Into an existing seam: its own objects are replaced.
  auto cible = CoutureComplete();
  // The target starts with batten properties, a geodesic and a parabolic curve, none of which the
  // source has. Copying into it must clear the optional objects, empty the window polygon without
  // freeing it, and change the kind of the curve.
  cible->copie(*source);
  EXPECT_EQ(cible->f_BattenMechProp, nullptr);
  EXPECT_EQ(cible->f_GeodesikReference, nullptr);
  EXPECT_EQ(cible->f_polygoneFenetre->Count(), 0);
  EXPECT_EQ(cible->f_courbe->Type_courbe(), cubik);
}

// Each kind starts from a seam that carries everything, and the cleaning keeps only what suits the
// kind. A reef, for instance, keeps its eyelets but loses the batten objects, the window polygons
// and the mass settings.
TEST(Couture, CleaningByKind) {
  for (t_TypeCouture type : kTousLesTypes) {
    SCOPED_TRACE(int(type));
    auto c = CoutureComplete();
    // The kind is written directly into the field so that the cleaning alone is tested, without
    // the effects of the kind writer.
    c->f_TypeCouture = type;
    c->f_modeExportTraceDecoupeCouture = 3;
    c->NettoyerProprietesCoutureSelonType();
    const bool latte = type == H_Batten || type == H_FullBatten;
    EXPECT_EQ(c->f_battenFSISettings != nullptr, latte);
    EXPECT_EQ(c->f_BattenMechProp != nullptr, latte);
    EXPECT_EQ(c->f_ListeBattenInternalPoints != nullptr, latte);
    EXPECT_EQ(c->f_listeReefEyeletProp != nullptr, type == H_Ris);
    // The window containers are emptied for the other kinds but never set to null here, so code
    // that uses them after the cleaning needs no null check. The batten and eyelet objects, on the
    // contrary, are freed.
    ASSERT_NE(c->f_polygoneFenetre, nullptr);
    ASSERT_NE(c->f_listePolygoneFenetre, nullptr);
    EXPECT_EQ(c->f_polygoneFenetre->Count(), type == H_Fenetre ? 1 : 0);
    EXPECT_EQ(c->f_listePolygoneFenetre->Count(), type == H_Fenetre ? 1 : 0);
    EXPECT_EQ(c->f_additionalMassSettings != nullptr, type == H_Null || latte);
    // The export mode starts at 3 so that the forced value of 1 for the cosmetic seam differs from
    // the value left alone for the others.
    EXPECT_EQ(c->f_modeExportTraceDecoupeCouture, type == H_KosmetikSeam ? 1 : 3);
    // Left to every kind.
    EXPECT_NE(c->f_additionalSeamFSISettings, nullptr);
    EXPECT_NE(c->f_WaveParams, nullptr);
    EXPECT_NE(c->f_ListeLienPointCourbeExterne, nullptr);
  }
}

// The writer sets a colour only when the kind really changes, and moving between the two batten
// kinds does not count as a change. A colour chosen by the user of the seam therefore survives
// such a call.
TEST(Couture, KindWriterSetsTheColourOfTheNewKind) {
  const t_coulRGB kGris{100, 100, 100}, kLatte{89, 64, 64}, kSlide{26, 26, 26}, kCutAway{255, 0, 26},
      kBlanc{255, 255, 255};
  for (t_TypeCouture type : kTousLesTypes) {
    auto c = NouvelleCouture();
    c->SetTypeCouture(type);
    // White is the colour of the kinds that have none of their own. The cut-away test below is a
    // range, so it relies on the clew, tack and head kinds following one another in the
    // enumeration, with no other kind between them.
    t_coulRGB attendu = kBlanc;
    if (type == H_Null) attendu = kGris;  // no change of kind
    else if (type == H_Batten || type == H_FullBatten) attendu = kLatte;
    else if (type == H_Slide) attendu = kSlide;
    else if (type >= H_CutAwayClew && type <= H_CutAwayHead) attendu = kCutAway;
    EXPECT_EQ(c->TypeCouture(), type);
    EXPECT_EQ(c->f_couleurMaillage, attendu) << int(type);
  }
  // Between the two batten kinds, or to the same kind, the colour stays.
  auto c = NouvelleCouture();
  c->SetTypeCouture(H_Batten);
  // No kind uses this colour, so any rewrite by the following calls would show.
  c->f_couleurMaillage = {1, 2, 3};
  c->SetTypeCouture(H_FullBatten);
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{1, 2, 3}));
  c->SetTypeCouture(H_Batten);
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{1, 2, 3}));
  c->SetTypeCouture(H_Batten);
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{1, 2, 3}));
  // Going back to the plain kind gives white, not the grey of a newly created seam: the grey
  // belongs to the creation and the writer does not restore it.
  c->SetTypeCouture(H_Null);
  EXPECT_EQ(c->f_couleurMaillage, kBlanc);
}

// The direction vector is the chord turned by a quarter turn and keeps its length. The chord (2,1)
// gives (-1,2), of length about 2.24; a unit chord would hide whether the vector had been
// normalised.
TEST(Couture, SetEndsTurnsTheChordWithoutNormalising) {
  auto c = NouvelleCouture();
  c->f_courbe_pince = std::make_unique<t_courbe_cubik>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0});
  c->f_valide = true;
  c->polygone3d();
  c->set_p1_p2({0, 0}, {2, 1}, 5, 9);
  EXPECT_EQ(c->f_ip1, 5);
  EXPECT_EQ(c->f_ip2, 9);
  // The dart curve has to follow the new ends too, unlike in an inversion, where it is left alone.
  for (t_courbe* courbe : {c->f_courbe.get(), c->f_courbe_pince.get()}) {
    EXPECT_EQ(courbe->Point1(), (t_vect3{0, 0, 0}));
    EXPECT_EQ(courbe->Point2(), (t_vect3{2, 1, 0}));
    EXPECT_EQ(courbe->vectdir(), (t_vect3{-1, 2, 0}));
  }
  EXPECT_FALSE(c->f_valide);
  EXPECT_FALSE(c->f_polygone3d_Ok);
}

// There are two levels of invalidation. The first drops only the validity of the 3D mesh; the
// second also drops the seam's polylines, its surface triangles, its measured length and the
// polyline cached inside its curve.
TEST(Couture, InvalidationKeepsTheMeshObject) {
  auto c = NouvelleCouture();
  c->f_valide = true;
  c->polygone3d();
  c->polygone2d_projection();
  c->f_maillage_3d = std::make_unique<t_element3D>();
  c->f_maillage_3d_ok = true;
  c->f_LongueurLatteOrElemMesuree_ok = true;
  // The curve keeps a polyline of its own, apart from the seam's. It is computed first so that its
  // flag is true and the full invalidation has something to drop.
  c->f_courbe->Polygone3d();
  ASSERT_TRUE(c->f_courbe->f_Polygone3d_ok);

  c->invaliderRepresentation3dCouture();
  EXPECT_FALSE(c->f_maillage_3d_ok);
  EXPECT_TRUE(c->f_polygone3d_Ok);
  EXPECT_TRUE(c->f_valide);

  c->invaliderCouture();
  EXPECT_FALSE(c->f_valide);
  EXPECT_EQ(c->f_polygone3d, nullptr);
  EXPECT_EQ(c->f_refTrianglesSurface, nullptr);
  EXPECT_EQ(c->f_polygone2d_projection, nullptr);
  EXPECT_FALSE(c->f_polygone2d_projection_ok);
  EXPECT_FALSE(c->f_LongueurLatteOrElemMesuree_ok);
  EXPECT_FALSE(c->f_courbe->f_Polygone3d_ok);
  // The mesh object outlives the invalidation, so a non-null pointer does not mean that the mesh
  // is up to date: f_maillage_3d_ok has to be read as well.
  EXPECT_NE(c->f_maillage_3d, nullptr);
}

// Without a zone the polyline accessors still return lists, only empty ones, and the triangle list
// exists too. A rebuild given no surface reports false and leaves the curve where it was.
TEST(Couture, PolylinesAndRebuildsBeforeTheSurfaceIsKnown) {
  auto c = NouvelleCouture();
  EXPECT_EQ(c->polygone3d().Count(), 0);
  EXPECT_NE(c->RefTrianglesSurface(), nullptr);
  EXPECT_EQ(c->polygone2d_projection().Count(), 0);
  EXPECT_FALSE(c->reconstruireCouture(nullptr));
  EXPECT_FALSE(c->reconstruireCoutureSelonContraintes(nullptr));
  EXPECT_EQ(c->f_courbe->Point2(), (t_vect3{1, 0, 0}));
  EXPECT_FLOAT_EQ(c->corde(), 1);
}

// The validity flag is raised again before each of the first two writers, so that each one proves
// its own invalidation instead of profiting from the previous one.
TEST(Couture, PropertyWriters) {
  auto c = NouvelleCouture();
  c->f_valide = true;
  c->SetLongueurElemCalculee(1.75f);
  EXPECT_EQ(c->LongueurElemCalculee(), 1.75f);
  EXPECT_FALSE(c->f_valide);

  c->f_valide = true;
  c->SetmodeProjectionSurMaillagePanneau(true);
  EXPECT_TRUE(c->modeProjectionSurMaillagePanneau());
  EXPECT_FALSE(c->f_valide);

  // One writer drives both fields, in both directions, so a seam set through it cannot have one
  // without the other.
  c->SetAncragePossibleSurContourEtendu(true);
  EXPECT_TRUE(c->f_AncragePossibleSurContourEtendu && c->f_CoutureDansPlanProjection);
  c->SetAncragePossibleSurContourEtendu(false);
  EXPECT_FALSE(c->f_AncragePossibleSurContourEtendu || c->f_CoutureDansPlanProjection);

  c->Setrefendu(true);
  EXPECT_TRUE(c->refendu());
  c->SetType_Couture_Patch_Interne(2);
  EXPECT_EQ(c->Type_Couture_Patch_Interne(), 2);

  // Integer writers keep the low byte.
  c->SetDispoContrainteP1(258);
  c->SetDispoContrainteP2(23);
  c->SetDispoContrainteRefAngleP1(0x1FF);
  c->SetDispoContrainteAglCstP2(true);
  c->SetDispoContraintesTgte2Active(true);
  // 258 is 0x102 and keeps 2, 0x1FF keeps 255, and 23 fits in a byte and passes unchanged.
  EXPECT_EQ(c->f_dispoContraintes.modeP1, 2);
  EXPECT_EQ(c->f_dispoContraintes.modeP2, 23);
  EXPECT_EQ(c->f_dispoContraintes.RefAngleP1, 255);
  EXPECT_TRUE(c->f_dispoContraintes.AngleCstP2);
  EXPECT_TRUE(c->f_dispoContraintesTgte2.Active);
  EXPECT_FALSE(c->f_dispoContraintesTgte1.Active);

  // The modes stand at 2 and 23 before the call, so the zeros show that both ends are reset.
  c->ToutHomothetic(kZone);
  EXPECT_EQ(c->f_dispoContraintes.modeP1, 0);
  EXPECT_EQ(c->f_dispoContraintes.modeP2, 0);
}

// A very small mass counts as none: 5e-7 creates nothing, while 2e-6 creates the settings. Below
// the limit, existing settings are freed only if they hold nothing else.
TEST(Couture, LinearMassCreatesKeepsOrFreesTheSettings) {
  auto c = NouvelleCouture();
  c->SetLinearMass(5e-7f);
  EXPECT_EQ(c->f_additionalMassSettings, nullptr);
  c->SetLinearMass(2e-6f);
  ASSERT_NE(c->f_additionalMassSettings, nullptr);
  EXPECT_EQ(c->f_additionalMassSettings->f_LinearMassKGpM, 2e-6f);

  // Settings carrying something else stay, with the small value.
  c->f_additionalMassSettings->f_EndExtMassKG = 0.2f;
  c->SetLinearMass(5e-7f);
  ASSERT_NE(c->f_additionalMassSettings, nullptr);
  EXPECT_EQ(c->f_additionalMassSettings->f_LinearMassKGpM, 5e-7f);
  // Otherwise empty settings go.
  c->f_additionalMassSettings->f_EndExtMassKG = 0;
  // The same small mass that was kept a moment ago now frees the settings, since the end mass was
  // the only other content.
  c->SetLinearMass(5e-7f);
  EXPECT_EQ(c->f_additionalMassSettings, nullptr);

  c->f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
  // The name of a variable counts as content even though every mass is zero; freeing the settings
  // then would lose the link to that variable.
  c->f_additionalMassSettings->f_VariableStartExtMass = "M0";
  c->RemoveAdditionalMassSettingsIfEmpty();
  EXPECT_NE(c->f_additionalMassSettings, nullptr);
  c->f_additionalMassSettings->f_VariableStartExtMass.clear();
  c->RemoveAdditionalMassSettingsIfEmpty();
  EXPECT_EQ(c->f_additionalMassSettings, nullptr);
}

// Asking for the list creates it when it is missing, and no longer needing it frees it only when
// it is empty.
TEST(Couture, EyeletListCheck) {
  auto c = NouvelleCouture();
  c->CheckListeReefEyeletProp(false);
  EXPECT_EQ(c->f_listeReefEyeletProp, nullptr);
  c->CheckListeReefEyeletProp(true);
  ASSERT_NE(c->f_listeReefEyeletProp, nullptr);
  EXPECT_EQ(c->f_listeReefEyeletProp->Count(), 0);
  c->CheckListeReefEyeletProp(false);
  EXPECT_EQ(c->f_listeReefEyeletProp, nullptr);

  c->CheckListeReefEyeletProp(true);
  c->f_listeReefEyeletProp->ajouter(std::make_unique<t_reefEyeletProp>());
  // Comparing the address, not just the count, shows that a filled list was neither freed nor
  // replaced by the two calls.
  t_listeReefEyeletProp* avant = c->f_listeReefEyeletProp.get();
  c->CheckListeReefEyeletProp(false);
  c->CheckListeReefEyeletProp(true);
  EXPECT_EQ(c->f_listeReefEyeletProp.get(), avant);
}

TEST(Couture, PolarSplineEndPointsAdjustment) {
  // Only a polar spline moves: its knot close to the start is pulled away, as the
  // curve's own adjustment does.
  auto avecPoles = [](t_couture& c) {
    // The cast requires a polar spline seam, which both callers of this helper create. The three
    // poles go in at positions 1 to 3, between the ends, with their three points equal.
    auto& spline = static_cast<t_courbe_spolaire&>(*c.f_courbe);
    const t_vect2 noeuds[] = {{0.01f, 0.05f}, {0.5f, 0.1f}, {0.9f, 0.05f}};
    for (int32_t k = 0; k < 3; ++k) *spline.Insert_pole(k + 1) = t_pole{{noeuds[k], noeuds[k], noeuds[k]}};
    return &spline;
  };
  auto c = NouvelleCouture(spolaire);
  t_courbe_spolaire* spline = avecPoles(*c);
  // The second seam is a reference with the same poles, adjusted directly through its curve.
  // Comparing the two avoids writing the expected position into the test.
  auto temoin = NouvelleCouture(spolaire);
  t_courbe_spolaire* spline2 = avecPoles(*temoin);
  const t_vect2 avant = spline->get_point_controle(10);
  spline2->AjusterPointsTropProchesLimites(0.2f);
  c->AjusterPointsTropProchesLimites(0.2f);
  EXPECT_EQ(spline->get_point_controle(10), spline2->get_point_controle(10));
  // Without this check the test would also pass if neither spline had moved.
  EXPECT_NE(spline->get_point_controle(10), avant);

  auto cubique = NouvelleCouture(cubik);
  // On another kind of curve the call has to do nothing at all, in particular not treat the cubic
  // curve as a spline.
  cubique->AjusterPointsTropProchesLimites(0.2f);
  EXPECT_EQ(cubique->f_courbe->Point1(), (t_vect3{0, 0, 0}));
}

TEST(Couture, KindOutsideTheTableIsNoKnownKind) {
  // A damaged stream can leave any byte in the kind.
  const t_TypeCouture inconnu = t_TypeCouture(200);
  // The kind 200 yields an empty set, so it can belong to no group of kinds, battens included.
  EXPECT_FALSE(DansSetTypeCouture(kTypesLattes, inconnu));
  EXPECT_EQ(TypeCoutureSet(inconnu), 0);
  auto c = CoutureComplete();
  // The seam starts as a batten with all its objects. The unknown kind gets the white of the kinds
  // without a colour of their own, and the cleaning then removes the batten and mass settings and
  // empties the window polygon.
  c->SetTypeCouture(inconnu);
  EXPECT_EQ(c->f_couleurMaillage, (t_coulRGB{255, 255, 255}));
  c->NettoyerProprietesCoutureSelonType();
  EXPECT_EQ(c->f_BattenMechProp, nullptr);
  EXPECT_EQ(c->f_additionalMassSettings, nullptr);
  EXPECT_EQ(c->f_polygoneFenetre->Count(), 0);
}

// The reference remembers which of the two types it was built from, and the getter of the other
// type returns null instead of a pointer of the wrong type.
TEST(Couture, ScriptSourceIsATaggedReference) {
  const t_refScriptSource aucune;
  EXPECT_TRUE(aucune.Vide());
  EXPECT_EQ(aucune.BlocScriptDecoupe(), nullptr);
  EXPECT_EQ(aucune.ScriptStringSail(), nullptr);
  const t_refScriptSource bloc(kBloc), script(kScript);
  EXPECT_EQ(bloc.BlocScriptDecoupe(), kBloc);
  EXPECT_EQ(bloc.ScriptStringSail(), nullptr);
  EXPECT_EQ(script.ScriptStringSail(), kScript);
  EXPECT_EQ(script.BlocScriptDecoupe(), nullptr);
  // The cast chooses between the two pointer constructors, as a bare nullptr would fit both. A
  // typed null still counts as an empty reference.
  EXPECT_TRUE(t_refScriptSource(static_cast<T_BlocScriptDecoupe*>(nullptr)).Vide());
  EXPECT_FALSE(bloc == script);
}

}  // namespace couture_test
