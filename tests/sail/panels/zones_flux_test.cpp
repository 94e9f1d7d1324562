// The zone record of the design stream: round trips of whole trees, the gates of the
// items, layers dropped on reading, the panel settings merged on reading, and damaged
// or refused records.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/seams/zone_reconstruction.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/formula_intermediate_var.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_stamps.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/script_slides.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_modifs_contour.h"
#include "support/scripted_dialogs.h"

namespace zones_flux_test {

using zone_plate_fixture::ZonePlate;

// Writer and reader take the stamp as a parameter and decide by it which items a record holds, so
// a test must pass the same stamp to both sides. This one is used wherever the date gates are not
// the subject.
const char* const kCopie = zones_stamps::kStampCopieMemoire;

// The crossings of the horizontal line at height ratio h of a zone's projected outline.
t_res_idpoly CroisementsZone(t_arbre_zones& p_zone, float h) {
  // The line is placed between the lowest and highest vertices of the projected outline: with
  // ordinates from 0 to 4 and h = 0.3 it lies at y = 1.2. h should stay strictly between 0 and 1
  // so that the line really crosses the outline. The outline must have at least one point, because
  // the vertex count is a divisor below.
  const t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  float ymin = 1e9f, ymax = -1e9f, xm = 0;
  // One pass gathers the height range and the sum of the abscissae. Their mean only serves as the
  // abscissa of the point that fixes the line; as the direction is {1, 0}, another abscissa would
  // describe the same line.
  for (const t_vect2& p : R.Items()) ymin = std::min(ymin, p[1]), ymax = std::max(ymax, p[1]), xm += p[0];
  xm /= float(R.Count());
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(R, {xm, ymin + h * (ymax - ymin)}, {1, 0}, res);
  return res;
}

// Builds a cubic seam on the crossings at height h without attaching it to the zone. The caller
// holds it until it is moved into ajouter_couture, ajouter_couture_patchInterne or Couper_Zone.
// The crossings come from the outline as it is at the time of the call, so a seam meant for a
// branch must be made after the split.
std::unique_ptr<t_couture> CoutureZone(t_arbre_zones& p_zone, float h, float p_recou = 0.02f) {
  return std::make_unique<t_couture>(&p_zone, CroisementsZone(p_zone, h), p_recou, cubik, DispoContraintesParDefaut(),
                                     false, false, false, 0);
}

// Fills all the fields of a variable that the tests can look at, with a name and a formula chosen
// by the caller. The value 1.25 is exact in binary, so it comes through any of the real widths
// unchanged.
std::unique_ptr<t_FormulaIntermediateVar> InterVar(const std::string& p_nom, const std::string& p_formule) {
  auto v = std::make_unique<t_FormulaIntermediateVar>();
  v->f_InterVarName = p_nom;
  v->f_InterVarFormula = p_formule;
  v->f_InterVarType = TM_LONGUEUR;
  v->f_InterVarValue = 1.25f;
  v->f_InterVarValueText = "1.250";
  v->f_InterVarComment = "note";
  v->f_InterVarVisible = false;
  return v;
}

// Non-default values in the settings of the zone record.
void Regler(t_arbre_zones& z, int32_t graine) {
  // The seed enters the alias, two hems, the luff cord and the orientation, so that records
  // swapped between two zones of a tree show up in a comparison. Seed 2 gives the alias "Zone2", a
  // leech hem of 0.02, a foot hem of 2.02 and a luff cord of 1002. The other settings are the same
  // for all seeds.
  const float g = float(graine);
  z.f_alias_utilisateur = "Zone" + std::to_string(graine);
  z.f_reglages.f_LeechHemming = 0.01f * g;
  z.f_reglages.f_FootHemming = 0.02f + g;
  z.f_reglages.f_MarkHeadHemming = false;
  z.f_reglages.f_VariableLuffHemming = "=[a]*2";
  z.f_reglages.f_HemmingsMinimumPanelEdgeLength = 0.3f;
  z.f_reglages.f_HemmingsMinimumPanelEdgeLengthUnit = 3;
  z.f_reglages.f_HemmingsSeamAngleThresholdLuff = 0.1f;
  z.f_reglages.f_HemmingsSeamAngleThresholdHead = 0.2f;
  z.f_reglages.f_LuffCordEA = 1000 + g;
  z.f_reglages.f_HeadCordSplitAt = "split";
  z.f_reglages.f_FootEdgeDrawingSize = 0.05f;
  z.f_reglages.f_VariableHeadOutline = "hv";
  z.f_reglages.f_UVParamsFurlingMode = 2;
  z.f_reglages.f_UVParamsDiametreTubeEnroulement = 0.07f;
  z.f_reglages.f_UVParamsCoeffMargeLeech = 0.25f;
  z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech = 0.02f;
  z.f_reglages.f_UVParamsCoeffMargeFoot = 0.75f;
  z.f_reglages.f_VariableUVParamsDeltaDiametreMoyen = "uv";
  z.f_reglages.f_VariableUVParamsCoeffMargeFoot = "uvf";
  z.f_reglages.f_SlideMinDistanceFromReef = 0.4f;
  z.f_reglages.f_VariableSlideMinDistanceFromFullBatten = "sfb";
  z.f_reglages.f_SurfaceReferenceType = 1;
  z.f_orientation = 0.7f + g;
  z.f_reglages.f_RemoveNegativeBroadseams = true;
  z.f_reglages.f_SmoothBroadseamsEnd = true;
  z.f_ModeZoneRefendueEnabled = false;
  z.f_reglages.f_StraightEdgeOnTopSeam = true;
  z.f_reglages.f_InvertNumberPos = true;
  z.f_reglages.f_NumberPosOnSeamLineSide = false;
  z.f_reglages.f_adjustSeamStart = true;
  z.f_reglages.f_SeamAdjustementThreshold = 0.3f;
  z.f_reglages.f_facteur_precision_maillage = 2;
  z.f_reglages.f_SeamToSeamCornerAngleThresholdRad = 0.15f;
  z.f_reglages.f_angle_decalage_generatrice = 0.4f;
  // The two points have four different coordinates, so that an exchange of the points or of their
  // x and y is noticed.
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = {0.5f, 0.25f};
  z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = {0.75f, 0.125f};
  // The list is built apart and then handed over to the zone. Its single variable carries the seed
  // in its name, for instance "iv1" for the root of ArbreComplet.
  auto vars = std::make_unique<t_FormulaIntermediateVarList>();
  vars->ajouter(InterVar("iv" + std::to_string(graine), "=[x]+1"));
  z.SetFormulaIntermediateVarList(std::move(vars));
}

// Returns the record as plain bytes so that a test can compare two records, cut one short or
// overwrite a value inside it. With manuel at true the zone is written as if it were all manual,
// which changes whether seams, cutting script and active slides are stored.
std::vector<uint8_t> Ecrire(t_arbre_zones& z, const char* stamp, t_ReelTypeEnum rt = rtSingle, bool manuel = false) {
  TMemoryStream s;
  zone_flux::EcrireZoneToStream(z, s, t_chaine8(stamp), rt, manuel, nullptr, nullptr);
  return s.Bytes();
}

// Reads a record into an existing zone, which may already hold seams, lists or settings. The byte
// vector is taken by value, so the caller's record stays intact for a further read. reste receives
// the number of unread bytes; 0 proves that the reader consumed just what the writer produced. It
// is not set when the read throws.
void Lire(t_arbre_zones& z, std::vector<uint8_t> bytes, const char* stamp, t_ReelTypeEnum rt = rtSingle,
          bool lireLayers = true, int64_t* reste = nullptr) {
  // The stamp and the real width are not looked up in the bytes here: a width other than the one
  // used for writing would shift the fields that follow the first real.
  TMemoryStream s;
  s.SetBytes(std::move(bytes));
  zone_flux::LireZoneFromStream(z, s, t_chaine8(stamp), rt, nullptr, lireLayers, true, true, false);
  if (reste) *reste = s.Remaining();
}

// Gives the bytes of a single part of a zone by running its writer on an empty stream.
// ComparerZones uses it for lists and scripts, where comparing bytes covers their stored fields
// without naming them one by one.
std::vector<uint8_t> Octets(const std::function<void(TStream&)>& p_ecrire) {
  TMemoryStream s;
  p_ecrire(s);
  return s.Bytes();
}

// Visits the zone first, then branch a, branch b and finally its layers, going down into each of
// them. Two trees of the same shape therefore give lists whose entries match index by index, which
// is what the round-trip test relies on. The pointers are borrowed from the tree and must not
// outlive it.
void Parcourir(t_arbre_zones* z, std::vector<t_arbre_zones*>& pv) {
  pv.push_back(z);
  if (z->branche_a()) Parcourir(z->branche_a(), pv);
  if (z->branche_b()) Parcourir(z->branche_b(), pv);
  for (int32_t i = 0; i < z->Layers()->Count(); ++i) Parcourir(z->Layers()->get_element(i), pv);
}
std::vector<t_arbre_zones*> Zones(t_arbre_zones* r) {
  std::vector<t_arbre_zones*> v;
  Parcourir(r, v);
  return v;
}

// The stored fields of two zones, the seams by count, kind of record and identifier
// (their own records are checked with the seams).
void ComparerZones(t_arbre_zones& a, t_arbre_zones& b, t_ReelTypeEnum rt) {
// The macro prefixes the same member expression with a. and b., and prints the expression and the
// zone's alias on a mismatch. It uses EXPECT, so one run reports all differing fields. Equality is
// exact even for the reals: a float written at single width or wider comes back as the same float.
#define CHAMP(f) EXPECT_EQ(a.f, b.f) << #f << " " << a.f_alias_utilisateur
  CHAMP(f_alias_utilisateur);
  CHAMP(f_reglages.f_LeechHemming);
  CHAMP(f_reglages.f_HeadHemming);
  CHAMP(f_reglages.f_LuffHemming);
  CHAMP(f_reglages.f_FootHemming);
  CHAMP(f_reglages.f_MarkLeechHemming);
  CHAMP(f_reglages.f_MarkHeadHemming);
  CHAMP(f_reglages.f_MarkLuffHemming);
  CHAMP(f_reglages.f_MarkFootHemming);
  CHAMP(f_reglages.f_VariableLeechHemming);
  CHAMP(f_reglages.f_VariableHeadHemming);
  CHAMP(f_reglages.f_VariableLuffHemming);
  CHAMP(f_reglages.f_VariableFootHemming);
  CHAMP(f_reglages.f_HemmingsMinimumPanelEdgeLength);
  CHAMP(f_reglages.f_HemmingsMinimumPanelEdgeLengthUnit);
  CHAMP(f_reglages.f_HemmingsSeamAngleThresholdLuff);
  CHAMP(f_reglages.f_HemmingsSeamAngleThresholdLeech);
  CHAMP(f_reglages.f_HemmingsSeamAngleThresholdHead);
  CHAMP(f_reglages.f_HemmingsSeamAngleThresholdFoot);
  CHAMP(f_reglages.f_LeechCordEA);
  CHAMP(f_reglages.f_HeadCordEA);
  CHAMP(f_reglages.f_LuffCordEA);
  CHAMP(f_reglages.f_FootCordEA);
  CHAMP(f_reglages.f_LeechCordSplitAt);
  CHAMP(f_reglages.f_HeadCordSplitAt);
  CHAMP(f_reglages.f_LuffCordSplitAt);
  CHAMP(f_reglages.f_FootCordSplitAt);
  CHAMP(f_reglages.f_LeechEdgeDrawingSize);
  CHAMP(f_reglages.f_HeadEdgeDrawingSize);
  CHAMP(f_reglages.f_LuffEdgeDrawingSize);
  CHAMP(f_reglages.f_FootEdgeDrawingSize);
  CHAMP(f_reglages.f_VariableLeechOutline);
  CHAMP(f_reglages.f_VariableHeadOutline);
  CHAMP(f_reglages.f_VariableLuffOutline);
  CHAMP(f_reglages.f_VariableFootOutline);
  CHAMP(f_reglages.f_UVParamsFurlingMode);
  CHAMP(f_reglages.f_UVParamsDiametreTubeEnroulement);
  CHAMP(f_reglages.f_UVParamsDeltaDiametrePremierTour);
  CHAMP(f_reglages.f_UVParamsDeltaDiametreMoyen);
  CHAMP(f_reglages.f_UVParamsCoeffMargeLeech);
  CHAMP(f_reglages.f_UVParamsCoeffMargeFixeLeech);
  CHAMP(f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech);
  CHAMP(f_reglages.f_UVParamsCoeffMargeFixeFoot);
  CHAMP(f_reglages.f_UVParamsCoeffMargeFoot);
  CHAMP(f_reglages.f_VariableUVParamsDiametreTubeEnroulement);
  CHAMP(f_reglages.f_VariableUVParamsDeltaDiametrePremierTour);
  CHAMP(f_reglages.f_VariableUVParamsDeltaDiametreMoyen);
  CHAMP(f_reglages.f_VariableUVParamsCoeffMargeLeech);
  CHAMP(f_reglages.f_VariableUVParamsCoeffMargeFixeLeech);
  CHAMP(f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech);
  CHAMP(f_reglages.f_VariableUVParamsCoeffMargeFixeFoot);
  CHAMP(f_reglages.f_VariableUVParamsCoeffMargeFoot);
  CHAMP(f_reglages.f_SlideMinDistanceFromReef);
  CHAMP(f_reglages.f_VariableSlideMinDistanceFromReef);
  CHAMP(f_reglages.f_SlideMinDistanceFromFullBatten);
  CHAMP(f_reglages.f_VariableSlideMinDistanceFromFullBatten);
  CHAMP(f_IsZoneSymmetric);
  CHAMP(f_reglages.f_SurfaceReferenceType);
  CHAMP(f_orientation);
  CHAMP(contour_Non_Flat_zone()->f_recou_zone);
  CHAMP(f_reglages.f_RemoveBroadseams);
  CHAMP(f_reglages.f_RemoveNegativeBroadseams);
  CHAMP(f_reglages.f_SmoothBroadseamsStart);
  CHAMP(f_reglages.f_SmoothBroadseamsEnd);
  CHAMP(f_ZoneRefendue); CHAMP(f_ZoneRefendueChecked); CHAMP(f_ModeZoneRefendueEnabled);
  CHAMP(f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams);
  CHAMP(f_reglages.f_StraightEdgeOnLeftPanelOfZoneSeams);
  CHAMP(f_reglages.f_StraightEdgeOnTopSeam);
  CHAMP(f_reglages.f_StraightEdgeOnBottomSeam);
  CHAMP(f_reglages.f_useOutlineWithNegatives);
  CHAMP(f_reglages.f_useOutlineWithMastSleeve);
  CHAMP(f_reglages.f_InvertNumberPos);
  CHAMP(f_reglages.f_NumberPosOnSeamLineSide);
  CHAMP(f_reglages.f_adjustSeamEnd);
  CHAMP(f_reglages.f_adjustSeamStart);
  CHAMP(f_reglages.f_SeamAdjustementThreshold);
  CHAMP(f_reglages.f_facteur_precision_maillage);
  CHAMP(f_reglages.f_SeamToSeamCornerAngleThresholdRad);
  CHAMP(f_donneesCoutures.f_scriptSlidesActifs);
  CHAMP(f_reglages.f_angle_decalage_generatrice);
  CHAMP(f_reglages.f_methodeMailleur);
  // Free functions that take the zone as an argument do not fit the a.f form of CHAMP, hence the
  // plain comparisons here and for the two counts further down.
  EXPECT_EQ(zone_delimitation::TypeDelimitationPanneau(a), zone_delimitation::TypeDelimitationPanneau(b));
  CHAMP(f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose[0]);
  CHAMP(f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose[1]);
  CHAMP(f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2[0]);
  CHAMP(f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2[1]);
  CHAMP(NbCoutures());
  CHAMP(NbPatchesInternes());
  CHAMP(NbCourbeStringSail());
  EXPECT_EQ(zone_coutures::NbCouturesOrvane(a), zone_coutures::NbCouturesOrvane(b));
  EXPECT_EQ(zone_modifs_contour::Get_NbModifsContour(a), zone_modifs_contour::Get_NbModifsContour(b));
  CHAMP(Layers()->Count());
  // Only the presence of a branch is compared here. The contents of branches and layers are
  // compared when the caller passes those zones in their turn, so this function must not go down
  // the tree itself.
  CHAMP(branche_a() != nullptr);
  CHAMP(couture_fille() != nullptr);
#undef CHAMP
  // The smaller count bounds the loop: a difference in number has already been reported by CHAMP,
  // and the loop must not index beyond the shorter list.
  for (int32_t i = 0; i < std::min(a.NbCoutures(), b.NbCoutures()); ++i) {
    EXPECT_EQ(a.get_couture(i)->f_CurveID, b.get_couture(i)->f_CurveID);
    EXPECT_EQ(a.get_couture(i)->f_recouvrement, b.get_couture(i)->f_recouvrement);
  }
  // A difference in presence was reported above, so the overlap is compared only where both zones
  // have a splitting seam. Without the test a zone that is not cut would be dereferenced as null.
  if (a.couture_fille() && b.couture_fille()) {
    EXPECT_EQ(a.couture_fille()->f_recouvrement, b.couture_fille()->f_recouvrement);
  }
  // Each pair sets the same side of the two zones against each other. The pointers are
  // dereferenced without a test, so a zone passed here must own its four slide scripts.
  for (auto [sa, sb] :
       {std::pair{a.f_donneesCoutures.f_scriptSlidesHead.get(), b.f_donneesCoutures.f_scriptSlidesHead.get()},
        std::pair{a.f_donneesCoutures.f_scriptSlidesLuff.get(), b.f_donneesCoutures.f_scriptSlidesLuff.get()},
        std::pair{a.f_donneesCoutures.f_scriptSlidesFoot.get(), b.f_donneesCoutures.f_scriptSlidesFoot.get()},
        std::pair{a.f_donneesCoutures.f_scriptSlidesLeech.get(), b.f_donneesCoutures.f_scriptSlidesLeech.get()}})
    EXPECT_TRUE(*sa == *sb) << a.f_alias_utilisateur;
  // Both zones are written again with the same stamp and width, so a difference in the bytes is a
  // difference in the zones. The stamp is fixed here, which makes this comparison suited to
  // records written with kCopie.
  const t_chaine8 v(kCopie);
  auto octetsZone = [&](t_arbre_zones& z) {
    std::vector<std::vector<uint8_t>> r;
    r.push_back(Octets([&](TStream& s) { z.liste_infosPanneaux()->EcrireSurStream(s, v, rt); }));
    r.push_back(Octets([&](TStream& s) { z.liste_infosPatchesInternes()->EcrireSurStream(s, v, rt); }));
    r.push_back(Octets([&](TStream& s) { z.scriptDecoupe()->ecrire_sur_stream(s, v, rt, false); }));
    // A zone without a variable list contributes an empty byte vector, since the writer cannot be
    // called through a null pointer.
    r.push_back(Octets([&](TStream& s) {
      if (z.FormulaIntermediateVarList()) z.FormulaIntermediateVarList()->EcrireSurStream(s, v, rt);
    }));
    return r;
  };
  // The vectors stay in a fixed order: panel infos, internal patch infos, cutting script,
  // intermediate variables. The index of the first differing element in the failure text therefore
  // tells which part did not come back.
  EXPECT_EQ(octetsZone(a), octetsZone(b)) << a.f_alias_utilisateur;
}

// A root cut in two, seams in both branches, two layers with a seam each, every setting
// and panel info away from its default.
struct ArbreComplet {
  // The steps of the constructor depend on one another: the branches exist only after the split,
  // and the panel infos at indices 1 and 2 only after the seams of the branch have been added.
  ZonePlate p;
  ArbreComplet() {
    t_arbre_zones& r = *p.zone;
    Regler(r, 1);
    r.f_donneesCoutures.f_scriptSlidesActifs = true;
    r.f_donneesCoutures.f_scriptSlidesHead->f_OffSet = 0.2f;
    r.f_donneesCoutures.f_scriptSlidesLeech->f_CarHeight = 0.05f;
    // The overlap 0.03 differs from the default 0.02 of CoutureZone, so the splitting seam can be
    // told from the ordinary ones. The seam itself is moved into the zone.
    zone_reconstruction::Couper_Zone(r, CoutureZone(r, 0.5f, 0.03f), 0.03f, true);
    int32_t graine = 2;
    for (t_arbre_zones* b : {r.branche_a(), r.branche_b()}) {
      // The seed is raised right after its use, so the names below are one ahead of the alias.
      // Branch a is "Zone2" with curve "C3" and group "G3", branch b is "Zone3" with "C4" and
      // "G4". The round-trip test expects exactly these names.
      Regler(*b, graine++);
      b->ajouter_couture(CoutureZone(*b, 0.3f));
      b->ajouter_couture(CoutureZone(*b, 0.7f));
      b->get_couture(0)->f_CurveID = "C" + std::to_string(graine);
      // Two seams cut the branch into three panels, indices 0 to 2. The group, the flip and the
      // quantity go to different panels, so an info read back at the wrong index is noticed.
      b->liste_infosPanneaux()->get_InfoPanneau(1)->f_GroupeTissu = "G" + std::to_string(graine);
      b->liste_infosPanneaux()->get_InfoPanneau(2)->f_FlipPanel = true;
      b->liste_infosPanneaux()->get_InfoPanneau(0)->f_QtyPanel = 3;
    }
    // The layers take seeds 10 and 11, away from those of the root and the branches, and have
    // their seams at heights 0.4 and 0.6. "Zone11" is thus the alias of the second layer.
    for (int32_t i = 0; i < 2; ++i) {
      t_arbre_zones* layer = r.CreateNewLayer(true).layer;
      Regler(*layer, 10 + i);
      layer->ajouter_couture(CoutureZone(*layer, 0.4f + 0.2f * float(i)));
    }
  }
};

// The tree is built, written and read anew for each width. First come a few values stated
// outright, then the comparison of the two trees zone by zone. The stated values matter because
// the comparison alone would accept a value that had already been lost in the source tree.
TEST(ZoneRecordRoundTrip, SplitRootBranchesAndLayersAtEachRealWidth) {
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    ArbreComplet a;
    const std::vector<uint8_t> octets = Ecrire(*a.p.zone, kCopie, rt);
    ZonePlate q;
    // Starting at -1 makes the check for 0 fail if the helper did not fill the value in.
    int64_t reste = -1;
    Lire(*q.zone, octets, kCopie, rt, true, &reste);
    EXPECT_EQ(reste, 0) << int(rt);
    t_arbre_zones& r = *q.zone;
    // These checks use ASSERT because the lines below go through the branches and index the
    // layers; carrying on with a null branch would crash the test program.
    ASSERT_NE(r.branche_a(), nullptr);
    ASSERT_NE(r.branche_b(), nullptr);
    ASSERT_EQ(r.Layers()->Count(), 2);
    EXPECT_EQ(r.f_alias_utilisateur, "Zone1");
    EXPECT_EQ(r.branche_b()->f_alias_utilisateur, "Zone3");
    EXPECT_EQ(r.Layers()->get_element(1)->f_alias_utilisateur, "Zone11");
    EXPECT_EQ(r.branche_a()->NbCoutures(), 2);
    EXPECT_EQ(r.branche_a()->get_couture(0)->f_CurveID, "C3");
    EXPECT_EQ(r.branche_b()->liste_infosPanneaux()->get_InfoPanneau(1)->f_GroupeTissu, "G4");
    EXPECT_TRUE(r.branche_b()->liste_infosPanneaux()->get_InfoPanneau(2)->f_FlipPanel);
    EXPECT_EQ(r.branche_a()->liste_infosPanneaux()->get_InfoPanneau(0)->f_QtyPanel, 3);
    EXPECT_TRUE(r.f_donneesCoutures.f_scriptSlidesActifs);
    EXPECT_FLOAT_EQ(r.f_donneesCoutures.f_scriptSlidesLeech->f_CarHeight, 0.05f);
    ASSERT_NE(r.FormulaIntermediateVarList(), nullptr);
    EXPECT_EQ(r.FormulaIntermediateVarList()->get_element(0)->f_InterVarName, "iv1");
    EXPECT_FALSE(r.FormulaIntermediateVarList()->get_element(0)->f_InterVarVisible);
    EXPECT_FLOAT_EQ(r.contour_Non_Flat_zone()->f_recou_zone, a.p.zone->contour_Non_Flat_zone()->f_recou_zone);
    // Every stored field of every zone, branch and layer.
    const std::vector<t_arbre_zones*> avant = Zones(a.p.zone), apres = Zones(&r);
    // The trees must have the same number of zones before they are paired by index. A layer or
    // branch too many would otherwise lead to reading beyond the shorter list.
    ASSERT_EQ(avant.size(), apres.size());
    for (size_t i = 0; i < avant.size(); ++i) ComparerZones(*avant[i], *apres[i], rt);
  }
}

TEST(ZoneRecordRoundTrip, RootReadEndsWithStraighteningSeamLimitsAndSymmetricWalks) {
  // The observer lambda has no captures, so what it records must have static storage. The vector
  // then outlives one run of the test and is cleared first, otherwise a repeated run in the same
  // process would start with the steps of the one before.
  static std::vector<std::string> etapes;
  etapes.clear();
  // The observer is a static member shared by all zones. It is set back to null after the read so
  // that reads made by other tests do not reach this test's vector.
  t_arbre_zones::s_observateurFinLectureRacine = [](t_arbre_zones*, const char* e) { etapes.push_back(e); };
  ArbreComplet a;
  ZonePlate q;
  Lire(*q.zone, Ecrire(*a.p.zone, kCopie), kCopie);
  t_arbre_zones::s_observateurFinLectureRacine = nullptr;
  // Only the plan's root closes the read.
  EXPECT_EQ(etapes, (std::vector<std::string>{"straightening", "seam limits", "symmetric"}));
}

// An empty list and no list at all must give identical bytes. As the record cannot tell them
// apart, an empty list does not survive a round trip as an empty list: it comes back as null.
TEST(ZoneRecordRoundTrip, EmptyIntermediateVariablesAreWrittenAbsentAndReadNil) {
  ZonePlate p;
  p.zone->SetFormulaIntermediateVarList(std::make_unique<t_FormulaIntermediateVarList>());
  const std::vector<uint8_t> vide = Ecrire(*p.zone, kCopie);
  p.zone->SetFormulaIntermediateVarList(nullptr);
  EXPECT_EQ(Ecrire(*p.zone, kCopie), vide);
  ZonePlate q;
  // The target is given a variable list of its own, holding "iv5", before the read. The null found
  // afterwards shows that reading an absent list removes the one already in the zone.
  Regler(*q.zone, 5);
  Lire(*q.zone, vide, kCopie);
  EXPECT_EQ(q.zone->FormulaIntermediateVarList(), nullptr);
}

// Layers that are not wanted still have to be read past, because other data may follow the record
// in the same stream.
TEST(ZoneRecordLayers, DroppedLayersAreConsumed) {
  ArbreComplet a;
  TMemoryStream s;
  zone_flux::EcrireZoneToStream((*a.p.zone), s, t_chaine8(kCopie), rtSingle, false, nullptr, nullptr);
  // The number written behind the record serves as a marker. It reads back as 4242 only if the
  // stream stands exactly at the end of the zone record, so a layer skipped by too few or too many
  // bytes is caught.
  WriteIntegerToStream(s, 4242);
  s.SetPosition(0);
  ZonePlate q;
  zone_flux::LireZoneFromStream((*q.zone), s, t_chaine8(kCopie), rtSingle, nullptr, false, true, true, false);
  EXPECT_EQ(q.zone->Layers()->Count(), 0);
  // Turning the layers off leaves the branches alone: they are part of the cut zone and are still
  // built.
  EXPECT_NE(q.zone->branche_a(), nullptr);
  EXPECT_EQ(ReadIntegerFromStream(s), 4242);
}

TEST(ZoneRecordLayers, LayersGoToTheGivenParent) {
  ArbreComplet a;
  ZonePlate q;
  // The receiving zone is itself a layer of the zone being read into. The two stored layers go
  // below it, while q.zone keeps a count of 1, which is this very layer.
  t_arbre_zones* porteur = q.zone->CreateNewLayer(true).layer;
  TMemoryStream s;
  zone_flux::EcrireZoneToStream((*a.p.zone), s, t_chaine8(kCopie), rtSingle, false, nullptr, nullptr);
  s.SetPosition(0);
  zone_flux::LireZoneFromStream((*q.zone), s, t_chaine8(kCopie), rtSingle, porteur, true, true, true, false);
  EXPECT_EQ(porteur->Layers()->Count(), 2);
  EXPECT_EQ(q.zone->Layers()->Count(), 1);
}

// ---- Gates
// Each row sets a field away from its default, writes at the gate's date and the day
// after, and reads back into a fresh zone.
struct LigneGate {
  // The name only appears in the failure messages, together with the stamp, to identify the row.
  const char* nom;
  // Stamps are written as day, month and year in eight digits. The item is still absent on this
  // date and present from the next day on, so the comparison with the gate is a strict one.
  const char* date;
  // This has to be the very next calendar day, as in "30012018" and "31012018". A later date would
  // still pass if the gate had moved by a few days.
  const char* lendemain;
  // The three members are plain function pointers, so the lambdas in the table must not capture
  // anything. A value needed by both the setting and the check has to be repeated in each.
  void (*regler)(t_arbre_zones&);
  bool (*lu)(const t_arbre_zones&);       // the stored value came back
  bool (*defaut)(const t_arbre_zones&);   // the value given when absent
};

// A new row needs a value that differs from the one given when the item is absent; with equal
// values the two checks could not tell a stored item from a skipped one. The rows are independent
// of one another and their order has no meaning.
const LigneGate kGates[] = {
    {"marks", "26042011", "27042011", [](t_arbre_zones& z) { z.f_reglages.f_MarkLuffHemming = false; },
     [](const t_arbre_zones& z) { return !z.f_reglages.f_MarkLuffHemming; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_MarkLuffHemming; }},
    {"hem variables", "07042014", "08042014", [](t_arbre_zones& z) { z.f_reglages.f_VariableFootHemming = "fh"; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_VariableFootHemming == "fh"; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_VariableFootHemming.empty(); }},
    {"luff threshold copied", "15022015", "16022015",
     [](t_arbre_zones& z) {
       // Luff and leech get different angles so that the source of a value can be recognised. The
       // absent case only requires that the stored 0.5 did not come back.
       z.f_reglages.f_HemmingsSeamAngleThresholdLuff = 0.5f;
       z.f_reglages.f_HemmingsSeamAngleThresholdLeech = 0.25f;
     },
     [](const t_arbre_zones& z) { return z.f_reglages.f_HemmingsSeamAngleThresholdLuff == 0.5f; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_HemmingsSeamAngleThresholdLuff != 0.5f; }},
    {"three thresholds", "22122021", "23122021",
     [](t_arbre_zones& z) {
       // On both dates of this row the luff angle is stored, as its own gate is in 2015. On the
       // first date leech, head and foot all take its 0.5; on the next day the leech brings back
       // its own 0.25.
       z.f_reglages.f_HemmingsSeamAngleThresholdLuff = 0.5f;
       z.f_reglages.f_HemmingsSeamAngleThresholdLeech = 0.25f;
     },
     [](const t_arbre_zones& z) { return z.f_reglages.f_HemmingsSeamAngleThresholdLeech == 0.25f; },
     [](const t_arbre_zones& z) {
       return z.f_reglages.f_HemmingsSeamAngleThresholdLeech == 0.5f &&
              z.f_reglages.f_HemmingsSeamAngleThresholdHead == 0.5f &&
              z.f_reglages.f_HemmingsSeamAngleThresholdFoot == 0.5f;
     }},
    {"cord split", "02082020", "03082020", [](t_arbre_zones& z) { z.f_reglages.f_LuffCordSplitAt = "x"; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_LuffCordSplitAt == "x"; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_LuffCordSplitAt.empty(); }},
    {"furling mode", "15092022", "16092022", [](t_arbre_zones& z) { z.f_reglages.f_UVParamsFurlingMode = 3; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_UVParamsFurlingMode == 3; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_UVParamsFurlingMode == 0; }},
    {"UV values", "24102014", "25102014",
     [](t_arbre_zones& z) {
       // Both values are set to 0.9, which is none of the values given in the absent case: 0.05
       // for the tube diameter, 0.012 and 0.01 for the two increments and 0 for the leech margin.
       z.f_reglages.f_UVParamsDiametreTubeEnroulement = 0.9f;
       z.f_reglages.f_UVParamsCoeffMargeLeech = 0.9f;
     },
     [](const t_arbre_zones& z) { return z.f_reglages.f_UVParamsDiametreTubeEnroulement == 0.9f; },
     [](const t_arbre_zones& z) {
       return z.f_reglages.f_UVParamsDiametreTubeEnroulement == 0.05f &&
              z.f_reglages.f_UVParamsDeltaDiametrePremierTour == 0.012f &&
              z.f_reglages.f_UVParamsDeltaDiametreMoyen == 0.01f && z.f_reglages.f_UVParamsCoeffMargeLeech == 0;
     }},
    {"extra top margin", "10042023", "11042023",
     [](t_arbre_zones& z) {
       z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech = 0.5f;
       z.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech = "et";
     },
     [](const t_arbre_zones& z) { return z.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech == "et"; },
     [](const t_arbre_zones& z) {
       return z.f_reglages.f_UVParamsCoeffMargeFixeExtraTopLeech == 0 &&
              z.f_reglages.f_VariableUVParamsCoeffMargeFixeExtraTopLeech.empty();
     }},
    {"foot margins take the leech ones", "16022015", "17022015",
     [](t_arbre_zones& z) {
       // The leech margins 0.3 and 0.4 are stored on both dates, as the UV values have been in the
       // record since October 2014. On the first date the foot takes 0.3, 0.4, "fl" and "ml" from
       // the leech; on the next day its own 0.6 and "mf" come back. Different numbers on the two
       // sides are what makes the copy visible.
       z.f_reglages.f_UVParamsCoeffMargeFixeLeech = 0.3f;
       z.f_reglages.f_UVParamsCoeffMargeLeech = 0.4f;
       z.f_reglages.f_VariableUVParamsCoeffMargeFixeLeech = "fl";
       z.f_reglages.f_VariableUVParamsCoeffMargeLeech = "ml";
       z.f_reglages.f_UVParamsCoeffMargeFixeFoot = 0.6f;
       z.f_reglages.f_VariableUVParamsCoeffMargeFoot = "mf";
     },
     [](const t_arbre_zones& z) {
       return z.f_reglages.f_UVParamsCoeffMargeFixeFoot == 0.6f &&
              z.f_reglages.f_VariableUVParamsCoeffMargeFoot == "mf";
     },
     [](const t_arbre_zones& z) {
       return z.f_reglages.f_UVParamsCoeffMargeFixeFoot == 0.3f && z.f_reglages.f_UVParamsCoeffMargeFoot == 0.4f &&
              z.f_reglages.f_VariableUVParamsCoeffMargeFixeFoot == "fl" &&
              z.f_reglages.f_VariableUVParamsCoeffMargeFoot == "ml";
     }},
    {"slide distances", "12112019", "13112019",
     [](t_arbre_zones& z) { z.f_reglages.f_SlideMinDistanceFromReef = 0.2f; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SlideMinDistanceFromReef == 0.2f; },
     [](const t_arbre_zones& z) {
       // An absent distance reads as -1 and not as 0, so code using these settings must expect a
       // negative value.
       return z.f_reglages.f_SlideMinDistanceFromReef == -1 && z.f_reglages.f_SlideMinDistanceFromFullBatten == -1;
     }},
    {"surface reference", "12082021", "13082021", [](t_arbre_zones& z) { z.f_reglages.f_SurfaceReferenceType = 1; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SurfaceReferenceType == 1; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SurfaceReferenceType == 0; }},
    {"smooth end takes the start", "19082019", "20082019",
     [](t_arbre_zones& z) {
       // Start and end are set to opposite values. When the end is absent it takes the start's
       // true, and when it is stored it reads false.
       z.f_reglages.f_SmoothBroadseamsStart = true;
       z.f_reglages.f_SmoothBroadseamsEnd = false;
     },
     [](const t_arbre_zones& z) { return !z.f_reglages.f_SmoothBroadseamsEnd; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SmoothBroadseamsEnd; }},
    {"split options", "28062015", "29062015", [](t_arbre_zones& z) { z.f_ModeZoneRefendueEnabled = false; },
     [](const t_arbre_zones& z) { return !z.f_ModeZoneRefendueEnabled; },
     [](const t_arbre_zones& z) {
       // Absent options do not all read as false: the split mode is taken as enabled, while the
       // straight edge and the checked flag are off. That is why the row writes false for the
       // mode.
       return z.f_ModeZoneRefendueEnabled && !z.f_reglages.f_StraightEdgeOnRightPanelOfZoneSeams &&
              !z.f_ZoneRefendueChecked;
     }},
    {"top and bottom straight edges", "13092016", "14092016",
     [](t_arbre_zones& z) { z.f_reglages.f_StraightEdgeOnTopSeam = true; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_StraightEdgeOnTopSeam; },
     [](const t_arbre_zones& z) {
       return !z.f_reglages.f_StraightEdgeOnTopSeam && !z.f_reglages.f_StraightEdgeOnBottomSeam;
     }},
    {"number side", "19052020", "20052020", [](t_arbre_zones& z) { z.f_reglages.f_NumberPosOnSeamLineSide = false; },
     [](const t_arbre_zones& z) { return !z.f_reglages.f_NumberPosOnSeamLineSide; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_NumberPosOnSeamLineSide; }},
    {"corner angle", "30012018", "31012018",
     [](t_arbre_zones& z) { z.f_reglages.f_SeamToSeamCornerAngleThresholdRad = 0.5f; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SeamToSeamCornerAngleThresholdRad == 0.5f; },
     [](const t_arbre_zones& z) { return z.f_reglages.f_SeamToSeamCornerAngleThresholdRad == 0; }},
    {"intermediate variables", "19032025", "20032025",
     [](t_arbre_zones& z) {
       auto l = std::make_unique<t_FormulaIntermediateVarList>();
       l->ajouter(InterVar("v", "=1"));
       z.SetFormulaIntermediateVarList(std::move(l));
     },
     [](const t_arbre_zones& z) { return z.FormulaIntermediateVarList() != nullptr; },
     [](const t_arbre_zones& z) { return z.FormulaIntermediateVarList() == nullptr; }},
    {"second grain point", "29122016", "30122016",
     [](t_arbre_zones& z) {
       z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2 = {0.5f, 0.5f};
     },
     [](const t_arbre_zones& z) {
       return z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2[0] == 0.5f;
     },
     [](const t_arbre_zones& z) {
       // Without a stored second point its abscissa reads 0 and its contour index is set to -1.
       return z.f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2[0] == 0 &&
              z.f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2 == -1;
     }},
};

TEST(ZoneRecordGates, EachItemAbsentAtItsDateAndPresentTheDayAfter) {
  // Each row gives two independent round trips with new zones, so nothing set by one row can reach
  // the next. Besides the value, the unread byte count is checked: if writer and reader disagreed
  // about a gate, one would store an item the other does not expect.
  for (const LigneGate& l : kGates) {
    for (bool apres : {false, true}) {
      const char* stamp = apres ? l.lendemain : l.date;
      ZonePlate p;
      l.regler(*p.zone);
      const std::vector<uint8_t> octets = Ecrire(*p.zone, stamp);
      ZonePlate q;
      // A fresh zone whose fields differ from both values where it matters.
      q.zone->f_reglages.f_SmoothBroadseamsEnd = !p.zone->f_reglages.f_SmoothBroadseamsEnd;
      int64_t reste = -1;
      Lire(*q.zone, octets, stamp, rtSingle, true, &reste);
      EXPECT_EQ(reste, 0) << l.nom << " " << stamp;
      if (apres) EXPECT_TRUE(l.lu(*q.zone)) << l.nom << " " << stamp;
      else EXPECT_TRUE(l.defaut(*q.zone)) << l.nom << " " << stamp;
    }
  }
}

TEST(ZoneRecordGates, SlideScriptsByStampAndFlag) {
  struct Cas {
    const char* stamp;
    bool actif;
    bool troisScripts;
    bool leech;
  };
  // The rows stand on both sides of two changes. Up to 22012013 three scripts are stored whatever
  // the flag; from 23012013 they are stored only while the slides are active. The leech script
  // joins them from 18012016, again only with the flag: on 17012016 it is absent even with active
  // slides.
  const Cas cas[] = {{"22062006", false, true, false}, {"22012013", false, true, false},
                     {"23012013", false, false, false}, {"23012013", true, true, false},
                     {"17012016", true, true, false},   {"18012016", true, true, true},
                     {"18012016", false, false, false}};
  for (const Cas& c : cas) {
    ZonePlate p;
    p.zone->f_donneesCoutures.f_scriptSlidesActifs = c.actif;
    // Head and leech get different offsets because they are stored under different conditions. The
    // head stands for the group of three scripts in the check.
    p.zone->f_donneesCoutures.f_scriptSlidesHead->f_OffSet = 0.3f;
    p.zone->f_donneesCoutures.f_scriptSlidesLeech->f_OffSet = 0.4f;
    const std::vector<uint8_t> octets = Ecrire(*p.zone, c.stamp);
    ZonePlate q;
    int64_t reste = -1;
    Lire(*q.zone, octets, c.stamp, rtSingle, true, &reste);
    EXPECT_EQ(reste, 0) << c.stamp;
    // The comparison yields a bool that is set against the expected presence, so the same line
    // covers both the rows where the offset must return and those where it must not.
    EXPECT_EQ(q.zone->f_donneesCoutures.f_scriptSlidesHead->f_OffSet == 0.3f, c.troisScripts) << c.stamp << c.actif;
    EXPECT_EQ(q.zone->f_donneesCoutures.f_scriptSlidesLeech->f_OffSet == 0.4f, c.leech) << c.stamp << c.actif;
  }
}

TEST(ZoneRecordGates, OldStampsAreRefusedBeforeAnythingIsWritten) {
  ZonePlate p;
  TMemoryStream s;
  // 21062006 is the last refused stamp and 22062006 the first accepted one. The size is checked
  // after the exception because a stream that had received part of a record would be useless to
  // its owner, who may already have written other data to it.
  EXPECT_THROW(zone_flux::EcrireZoneToStream(*p.zone, s, t_chaine8("21062006"), rtSingle, false, nullptr, nullptr),
               std::logic_error);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_NO_THROW(zone_flux::EcrireZoneToStream(*p.zone, s, t_chaine8("22062006"), rtSingle, false, nullptr, nullptr));
}

TEST(ZoneRecordGates, NamesAsTextAreLongAfter13022025) {
  ZonePlate p;
  // 300 characters exceed the 255 that a short string can hold. Up to 13022025 the write therefore
  // throws, and from 14022025 the same text is stored in full.
  p.zone->f_reglages.f_VariableLeechHemming = std::string(300, 'v');
  EXPECT_THROW(Ecrire(*p.zone, "13022025"), EShortStringConvertError);
  ZonePlate q;
  Lire(*q.zone, Ecrire(*p.zone, "14022025"), "14022025");
  EXPECT_EQ(q.zone->f_reglages.f_VariableLeechHemming, std::string(300, 'v'));
}

// ---- Content
TEST(ZoneRecordContent, AllManualWritesTheSeamsOfAScriptedZoneAndNoActiveSlides) {
  // The source zone has a seam, a cutting script block and active slides at the same time. It is
  // written twice, once all manual and once not, so the first write must leave the zone unchanged
  // for the second to mean anything.
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  z.ajouter_couture(CoutureZone(z, 0.5f));
  z.scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
  z.f_donneesCoutures.f_scriptSlidesActifs = true;
  {
    ZonePlate q;
    Lire(*q.zone, Ecrire(z, kCopie, rtSingle, true), kCopie);
    // In the all-manual record the seam stands for itself: it is stored, the script is left out
    // and the slides are marked inactive. Keeping the script as well would let it lay seams again
    // on reading.
    EXPECT_EQ(q.zone->NbCoutures(), 1);
    EXPECT_EQ(q.zone->scriptDecoupe()->Count(), 0);
    EXPECT_FALSE(q.zone->f_donneesCoutures.f_scriptSlidesActifs);
  }
  {
    // Without it the seams are not written: the script lays them again.
    ZonePlate q;
    int64_t reste = -1;
    Lire(*q.zone, Ecrire(z, kCopie), kCopie, rtSingle, true, &reste);
    EXPECT_EQ(reste, 0);
    // The number of seams depends on what the script lays, so the test only asks that there are
    // some.
    EXPECT_GT(q.zone->NbCoutures(), 0);
    EXPECT_EQ(q.zone->scriptDecoupe()->Count(), 1);
  }
}

TEST(ZoneRecordContent, PanelInfosOfAnotherLengthOnlyGiveTheirGroups) {
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  // One seam gives two panels, and both infos are filled with values that differ from those of a
  // new info. What is taken from them on reading depends on whether the zone then has as many
  // panels as the record has infos.
  z.ajouter_couture(CoutureZone(z, 0.5f));
  for (int32_t i = 0; i < 2; ++i) {
    t_infoPanneau& info = *z.liste_infosPanneaux()->get_InfoPanneau(i);
    info.f_GroupeTissu = "G" + std::to_string(i);
    info.f_FlipPanel = true;
    info.f_RotatePanel = 0.5f;
    info.f_QtyPanel = 4;
    info.f_ThreadPatch = true;
    info.f_offsetAngleDroitFil = 0.2f;
  }
  const std::vector<uint8_t> octets = Ecrire(z, kCopie);
  {
    ZonePlate q;
    Lire(*q.zone, octets, kCopie);
    const t_infoPanneau& info = *q.zone->liste_infosPanneaux()->get_InfoPanneau(1);
    EXPECT_EQ(info.f_GroupeTissu, "G1");
    EXPECT_TRUE(info.f_FlipPanel);
    EXPECT_FLOAT_EQ(info.f_RotatePanel, 0.5f);
    EXPECT_EQ(info.f_QtyPanel, 4);
    EXPECT_TRUE(info.f_ThreadPatch);
    EXPECT_FLOAT_EQ(info.f_offsetAngleDroitFil, 0.2f);
    // The zone has no cutting script, so a group read from its record is not marked as coming from
    // one.
    EXPECT_FALSE(info.f_GroupeTissuFromScript);
  }
  {
    // One panel more in the zone read into: the groups only.
    ZonePlate q;
    std::vector<uint8_t> modifie = octets;
    TMemoryStream s;
    s.SetBytes(std::move(modifie));
    // This seam is added before the read, so the zone ends with two seams and three panels against
    // two stored infos. With unequal counts an index no longer names the same panel, and flip,
    // rotation or quantity would land on the wrong piece of cloth. The group is still taken over,
    // while the flip stays false and the quantity stays 1.
    q.zone->ajouter_couture(CoutureZone(*q.zone, 0.8f));
    // The stored seam comes on top of the one already there: three panels, two stored.
    zone_flux::LireZoneFromStream((*q.zone), s, t_chaine8(kCopie), rtSingle, nullptr, true, true, true, false);
    // The count must be 3 for the rest of the block to test anything; with two panels the settings
    // would rightly have been merged.
    ASSERT_EQ(q.zone->liste_infosPanneaux()->Count(), 3);
    const t_infoPanneau& info = *q.zone->liste_infosPanneaux()->get_InfoPanneau(1);
    EXPECT_EQ(info.f_GroupeTissu, "G1");
    EXPECT_FALSE(info.f_FlipPanel);
    EXPECT_EQ(info.f_QtyPanel, 1);
  }
}

TEST(ZoneRecordContent, MethodOrdinalOutsideTheEnumerationReadsOrthogonal) {
  ZonePlate p;
  p.zone->f_reglages.f_methodeMailleur = MAILLAGE_COUTURE_PLUS;
  std::vector<uint8_t> octets = Ecrire(*p.zone, kCopie);
  ZonePlate q;
  Lire(*q.zone, octets, kCopie);
  EXPECT_EQ(q.zone->MethodeMailleur(), MAILLAGE_COUTURE_PLUS);
  // The ordinal follows the mesh-control seam and its angle: find it by its value.
  const std::vector<uint8_t> autre = [&] {
    // A second record that differs only in the method gives something to compare with. The ordinal
    // has a fixed width, so both records have the same length and the same index means the same
    // field in each.
    p.zone->f_reglages.f_methodeMailleur = MAILLAGE_PARALLELE;
    return Ecrire(*p.zone, kCopie);
  }();
  size_t position = 0;
  // Looks for the place where the first record has 4 and the second has 1, the ordinals of the two
  // methods. The number is stored with its low byte first, so this is where it starts. The bound i
  // + 4 keeps the four-byte overwrite below inside the record.
  for (size_t i = 0; i + 4 <= octets.size(); ++i)
    if (octets[i] == 4 && autre[i] == 1) position = i;
  ASSERT_NE(position, 0u);
  // 5 lies just above the highest ordinal used here, 200 far above it and -1 below zero. Such a
  // number does not stop the reading: the method falls back to the orthogonal one.
  for (int32_t valeur : {5, 200, -1}) {
    std::vector<uint8_t> modifie = octets;
    std::memcpy(&modifie[position], &valeur, 4);
    ZonePlate r;
    Lire(*r.zone, modifie, kCopie);
    EXPECT_EQ(r.zone->MethodeMailleur(), MAILLAGE_ORTHOGONAL) << valeur;
  }
}

TEST(ZoneRecordContent, InternalPatchInfosSpreadOverTheSubPatches) {
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  // Two internal-patch curves: the first cuts three sub-patches, the second one.
  for (float h : {0.3f, 0.7f}) {
    auto c = CoutureZone(z, h);
    // The curve at 0.3 is given 1 and the one at 0.7 is given 0. How many sub-patches belong to
    // each curve is held in a separate list, which is set by hand below.
    c->SetType_Couture_Patch_Interne(h < 0.5f ? 1 : 0);
    z.ajouter_couture_patchInterne(std::move(c));
  }
  // The first curve owns three infos and the second one, four in all. This list and the number of
  // infos must agree, because the infos stand in one flat list and are assigned to the curves by
  // counting.
  z.f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->SET_valeur(0, 3);
  // The two new infos go in right behind the first one. Indices 0 to 2 then belong to the first
  // curve, and the info that was at index 1 moves to 3 for the second.
  for (int32_t i = 0; i < 2; ++i) z.liste_infosPatchesInternes()->Items().insert(
      z.liste_infosPatchesInternes()->Items().begin() + 1, std::make_unique<t_infoPanneau>());
  for (int32_t k = 0; k < 4; ++k) {
    t_infoPanneau& info = *z.liste_infosPatchesInternes()->get_InfoPanneau(k);
    // Group and quantity carry the index, "P0" to "P3" and 10 to 13, and the flip alternates. An
    // info assigned to the wrong sub-patch is therefore visible in more than one field.
    info.f_GroupeTissu = "P" + std::to_string(k);
    info.f_QtyPanel = 10 + k;
    info.f_FlipPanel = k % 2 == 1;
    info.f_ThreadPatch = true;
  }
  ZonePlate q;
  int64_t reste = -1;
  Lire(*q.zone, Ecrire(z, kCopie), kCopie, rtSingle, true, &reste);
  EXPECT_EQ(reste, 0);
  ASSERT_EQ(q.zone->NbPatchesInternes(), 2);
  EXPECT_EQ(q.zone->f_donneesPanneaux.f_liste_nbInfosPatch_par_CoutPatchInterne->get_valeur(0), 3);
  ASSERT_EQ(q.zone->liste_infosPatchesInternes()->Count(), 4);
  for (int32_t k = 0; k < 4; ++k) {
    const t_infoPanneau& info = *q.zone->liste_infosPatchesInternes()->get_InfoPanneau(k);
    EXPECT_EQ(info.f_GroupeTissu, "P" + std::to_string(k));
    EXPECT_EQ(info.f_QtyPanel, 10 + k);
    EXPECT_EQ(info.f_FlipPanel, k % 2 == 1);
    // Not one of the copied settings.
    EXPECT_FALSE(info.f_ThreadPatch);
  }
}

TEST(ZoneRecordContent, ScriptedZoneKeepsOnlyTheGroupsAndFlagsThoseTheScriptSet) {
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  // The script decides the layout of the panels on reading, so the flip set on panel 0 is not
  // taken over. The loop runs once with an empty group and once with "G" to show how the origin of
  // the group is worked out.
  z.scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
  z.liste_infosPanneaux()->get_InfoPanneau(0)->f_FlipPanel = true;
  for (const char* groupe : {"", "G"}) {
    z.liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = groupe;
    ZonePlate q;
    Lire(*q.zone, Ecrire(z, kCopie), kCopie);
    const t_infoPanneau& info = *q.zone->liste_infosPanneaux()->get_InfoPanneau(0);
    EXPECT_EQ(info.f_GroupeTissu, groupe);
    // The zone's own record (empty group) matches the stored one only for "".
    EXPECT_EQ(info.f_GroupeTissuFromScript, std::string(groupe).empty());
    EXPECT_FALSE(info.f_FlipPanel);
  }
}

TEST(ZoneRecordContent, SeamsLaidByFibreScriptsAreNotWritten) {
  ZonePlate p;
  t_arbre_zones& z = *p.zone;
  z.ajouter_couture(CoutureZone(z, 0.5f));
  // With a fibre script in its initial mode the zone's seams count as the script's product and are
  // left out, while the script itself is stored. The same zone with custom mode 1 writes its seam,
  // as the second half shows.
  z.ListeScriptStringSail()->ajouter(std::make_unique<t_ScriptStringSail>());
  ZonePlate q;
  int64_t reste = -1;
  Lire(*q.zone, Ecrire(z, kCopie), kCopie, rtSingle, true, &reste);
  EXPECT_EQ(reste, 0);
  EXPECT_EQ(q.zone->NbCoutures(), 0);
  EXPECT_EQ(q.zone->ListeScriptStringSail()->Count(), 1);
  z.ListeScriptStringSail()->get_ScriptStringSail(0)->f_customMode = 1;
  ZonePlate r;
  Lire(*r.zone, Ecrire(z, kCopie), kCopie);
  EXPECT_EQ(r.zone->NbCoutures(), 1);
}

// ---- Damaged and refused records
TEST(ZoneRecordDamaged, CutShortAnywhereRaisesTheReadError) {
  ArbreComplet a;
  const std::vector<uint8_t> octets = Ecrire(*a.p.zone, kCopie);
  // The lengths cover an empty record, a cut within the first few items, cuts well inside the tree
  // and a record short of its last byte only. The last case shows that even the final item is not
  // filled in silently.
  for (size_t longueur : {size_t(0), size_t(10), size_t(300), octets.size() / 3, octets.size() / 2,
                          octets.size() - 1}) {
    ZonePlate q;
    std::vector<uint8_t> coupe(octets.begin(), octets.begin() + std::ptrdiff_t(longueur));
    EXPECT_THROW(Lire(*q.zone, coupe, kCopie), EReadError) << longueur;
    // What came before the cut stays read.
    if (longueur >= 300) {
      EXPECT_EQ(q.zone->f_alias_utilisateur, "Zone1") << longueur;
    }
  }
}

TEST(ZoneRecordGates, StreamsUpTo29122002HoldTheOldSeamListAndNoScript) {
  ZonePlate p;
  // The record is put together by hand because the zone writer refuses stamps before 22062006. The
  // order of the writes is the layout the reader expects for such a stamp, and the first two items
  // are read only to get past them.
  const char* stamp = "01012002";
  TMemoryStream s;
  WriteReelToStream(s, rtSingle, 9);  // not used any more
  WriteVect2ToStream(s, rtSingle, {1, 2});
  WriteReelToStream(s, rtSingle, 0.05f);  // overlap of the zone
  WriteReelToStream(s, rtSingle, 0.3f);   // orientation
  WriteBooleanToStream(s, false);         // not split
  // The number of seams, followed by that many seam records. The seam gets the same old stamp as
  // the zone because its own layout depends on it too.
  WriteIntegerToStream(s, 1);
  couture_ops::ecrire_sur_stream(*CoutureZone(*p.zone, 0.5f), s, t_chaine8(stamp), rtSingle, nullptr, nullptr);
  s.SetPosition(0);
  ZonePlate q;
  // The old layout has no alias, so the one set here must still be there after the read. Items
  // that a record of this age does not hold are not reset across the board.
  q.zone->f_alias_utilisateur = "kept";
  q.zone->scriptDecoupe()->Ajouter(std::make_unique<T_BlocScriptDecoupe>());
  zone_flux::LireZoneFromStream((*q.zone), s, t_chaine8(stamp), rtSingle, nullptr, true, true, true, false);
  EXPECT_EQ(s.Remaining(), 0);
  EXPECT_EQ(q.zone->NbCoutures(), 1);
  EXPECT_EQ(q.zone->f_alias_utilisateur, "kept");
  EXPECT_FLOAT_EQ(q.zone->contour_Non_Flat_zone()->f_recou_zone, 0.05f);
  EXPECT_FLOAT_EQ(q.zone->orientation(), 0.3f);
  EXPECT_FALSE(q.zone->f_donneesCoutures.f_scriptSlidesActifs);
  EXPECT_EQ(q.zone->Layers()->Count(), 0);
}

TEST(ZoneRecordDamaged, HugeLayerCountFailsBeforeBuilding) {
  ZonePlate p;
  std::vector<uint8_t> octets = Ecrire(*p.zone, kCopie);
  const int32_t enorme = 0x7fffffff;
  // A zone without layers ends with its layer count, so the last four bytes are that number. It is
  // replaced by 2147483647, the largest 32-bit value, with no layer data behind it. The read must
  // fail and leave no layer in the zone.
  std::memcpy(&octets[octets.size() - 4], &enorme, 4);
  ZonePlate q;
  EXPECT_THROW(Lire(*q.zone, octets, kCopie), EReadError);
  EXPECT_EQ(q.zone->Layers()->Count(), 0);
}

// The mesh precision factor sizes every panel mesh of the zone: a damaged one stops the
// reading with the read error; the bound itself and the factors of real sails read back.
TEST(ZoneRecordDamaged, MeshPrecisionFactorBeyondTheBoundOrNotFiniteIsAReadError) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct CasFacteurMaillage {
    float valeur;
    bool refuse;
  };
  // The limit is 50 in either direction and is itself allowed: 50 and -50 are read, 50.5 is
  // refused. NaN needs its own row because it compares false with any bound, so a test for values
  // that are too large would let it pass.
  const CasFacteurMaillage cas[] = {{nan, true},   {1e30f, true},  {-1e30f, true}, {inf, true},  {50.5f, true},
                                    {50.0f, false}, {-50.0f, false}, {2.5f, false},  {0.0f, false}};
  for (const CasFacteurMaillage& c : cas) {
    for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
      SCOPED_TRACE(testing::Message() << "factor " << c.valeur << ", width " << int(rt));
      ZonePlate p;
      p.zone->f_reglages.f_facteur_precision_maillage = c.valeur;
      // The write is expected to succeed even for the refused factors: the limit is applied on
      // reading. The three widths matter because infinity and NaN must be recognised in each of
      // the stored forms.
      const std::vector<uint8_t> octets = Ecrire(*p.zone, kCopie, rt);
      ZonePlate q;
      if (c.refuse) {
        EXPECT_THROW(Lire(*q.zone, octets, kCopie, rt), EReadError);
      } else {
        Lire(*q.zone, octets, kCopie, rt);
        // The accepted factors are exact in binary, so they can be compared for equality at all
        // widths.
        EXPECT_EQ(q.zone->f_reglages.f_facteur_precision_maillage, c.valeur);
      }
    }
  }
}

TEST(ZoneRecordDamaged, AliasBeyond255CharactersFailsTheWrite) {
  ZonePlate p;
  // The alias stays limited to 255 characters with kCopie as well, unlike the variable names,
  // which are stored as long text from 14022025. A longer alias fails the write and is not cut
  // off; 255 itself still passes.
  p.zone->f_alias_utilisateur = std::string(256, 'a');
  EXPECT_THROW(Ecrire(*p.zone, kCopie), EShortStringConvertError);
  p.zone->f_alias_utilisateur = std::string(255, 'a');
  EXPECT_NO_THROW(Ecrire(*p.zone, kCopie));
}

TEST(ZoneRecordRoundTrip, AdditionalPanelsTravelWithTheZoneAndAnEmptyListReadsNil) {
  ZonePlate p;
  auto liste = std::make_unique<t_additionalPanelList>();
  for (const char* ident : {"AP1", "AP2"}) {
    auto panel = std::make_unique<t_additionalPanel>();
    panel->f_ident = ident;
    panel->f_sizeX = 0.4f;
    panel->f_sizeY = 0.2f;
    liste->ajouter(std::move(panel));
  }
  // The list passes to the zone through zone_panneaux. The two panels have different identifiers,
  // so the check at index 1 also shows that their order is kept.
  zone_panneaux::SetAdditionalPanelList(*p.zone, std::move(liste));
  const std::vector<uint8_t> octets = Ecrire(*p.zone, kCopie);
  ZonePlate q;
  Lire(*q.zone, octets, kCopie);
  ASSERT_NE(q.zone->AdditionalPanelList(), nullptr);
  ASSERT_EQ(q.zone->AdditionalPanelList()->Count(), 2);
  EXPECT_EQ(q.zone->AdditionalPanelList()->get_element(1)->Ident(), "AP2");
  EXPECT_FLOAT_EQ(q.zone->AdditionalPanelList()->get_element(0)->f_sizeX, 0.4f);

  // An empty list is written as absent, and reading that gives no list.
  zone_panneaux::SetAdditionalPanelList(*p.zone, std::make_unique<t_additionalPanelList>());
  const std::vector<uint8_t> vide = Ecrire(*p.zone, kCopie);
  zone_panneaux::SetAdditionalPanelList(*p.zone, nullptr);
  EXPECT_EQ(Ecrire(*p.zone, kCopie), vide);
  // The same target still holds the two panels of the first read. Finding null afterwards shows
  // that an absent list clears the old one and is not simply passed over.
  Lire(*q.zone, vide, kCopie);
  EXPECT_EQ(q.zone->AdditionalPanelList(), nullptr);
}

// The seam that splits a zone asks for its polyline's intervals (its precision, ten times
// as many under a wave), and the overlap strips of the branches cost about their square: a
// damaged precision of 50,000 took seconds. Beyond the bound the record is refused at
// once; the precisions the program writes read back to the same bytes.
TEST(ZoneRecordDamaged, SplitSeamAskingForTooManyPolylinePointsIsRefusedAtOnce) {
  struct CasPrecision {
    int32_t precision;
    bool vague;
    bool refuse;
  };
  // The rows stand on both sides of the limit: 20001 passes and 20002 is refused without a wave,
  // 2001 and 2002 do the same with one, where the count is ten times as high. The largest 32-bit
  // value appears in both forms because ten times it, 21474836470, would wrap to -10 in 32 bits
  // and look harmless.
  const CasPrecision cas[] = {{0, false, false},      {150, false, false},      {500, true, false},
                              {20001, false, false},  {2001, true, false},      {20002, false, true},
                              {2002, true, true},     {50000, false, true},     {0x7fffffff, false, true},
                              {0x7fffffff, true, true}};
  for (const CasPrecision& c : cas) {
    SCOPED_TRACE(testing::Message() << "precision " << c.precision << (c.vague ? " under a wave" : ""));
    // The record is written with a small precision, then the count is put in its place:
    // writing measures the seam, which a large count would slow down as much.
    ZonePlate p;
    zone_reconstruction::Couper_Zone(*p.zone, CoutureZone(*p.zone, 0.5f, 0.03f), 0.03f, true);
    t_couture& fille = *p.zone->couture_fille();
    if (c.vague) {
      fille.f_WaveParams = std::make_unique<t_WaveParams>();
      fille.f_WaveParams->f_waveMode = 0;
    }
    // Two records that differ only in the precision, 1 against 2, reveal where it is stored. Both
    // numbers fit in the low byte, which comes first, so exactly one byte differs and marks the
    // start of the four-byte integer.
    fille.f_precision_polygone_specifique = 1;
    std::vector<uint8_t> octets = Ecrire(*p.zone, kCopie);
    fille.f_precision_polygone_specifique = 2;
    const std::vector<uint8_t> autre = Ecrire(*p.zone, kCopie);
    ASSERT_EQ(octets.size(), autre.size());
    std::vector<size_t> ecarts;
    for (size_t i = 0; i < octets.size(); ++i)
      if (octets[i] != autre[i]) ecarts.push_back(i);
    // More than one differing byte would mean that the precision also changes something else in
    // the record, and the position found would no longer be certain.
    ASSERT_EQ(ecarts.size(), 1u);
    std::memcpy(&octets[ecarts[0]], &c.precision, 4);

    ZonePlate q;
    // The steady clock does not jump when the system time is adjusted. Only the refused rows are
    // timed: the refusal has to come before the polyline is built, so half a second is ample.
    const auto debut = std::chrono::steady_clock::now();
    if (c.refuse) {
      EXPECT_THROW(Lire(*q.zone, octets, kCopie), EReadError);
      EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(), 0.5);
      continue;
    }
    Lire(*q.zone, octets, kCopie);
    ASSERT_NE(q.zone->couture_fille(), nullptr);
    // A wave on a cubic seam sets its own precision when the seam is rebuilt.
    if (!c.vague) {
      EXPECT_EQ(q.zone->couture_fille()->f_precision_polygone_specifique, c.precision);
    }
    // A record as the program stores it (written from a read zone) reads back to its bytes.
    if (c.precision <= 500) {
      // The comparison starts from the zone that was read, because reading may change a seam, as
      // the wave does with its precision. From then on the record must be stable: written, read
      // and written again it gives the same bytes. Higher precisions are left out since each write
      // measures the seam.
      const std::vector<uint8_t> stocke = Ecrire(*q.zone, kCopie);
      ZonePlate r;
      Lire(*r.zone, stocke, kCopie);
      EXPECT_EQ(Ecrire(*r.zone, kCopie), stocke);
    }
  }
}

}  // namespace zones_flux_test
