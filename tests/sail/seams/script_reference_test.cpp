// The reference a cutting-script block lays its seams from, the necessary-seam test and
// the panel settings a block gives, on the root zone of the flat test sail.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "geometry/ke_polygones_2d.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_reference_test {

using zone_plate_fixture::ZonePlate;

// Checks what a cutting-script block leaves behind when it is applied to a zone: the reference its
// seams start from, the decision whether another seam is needed, and the settings of its panels.
// Tests create a block with Bloc, set the fields the case depends on and pass it to
// Script_RechercherReference, which fills a t_reference_decoupe but also writes to the zone's
// panel data and to the block itself. Because of these write-backs the loops over reference cases
// build a new block on each pass. The necessary-seam test needs that reference computed first,
// whereas the panel settings are read from the block and the zone alone.
std::unique_ptr<T_BlocScriptDecoupe> Bloc(T_TypeDecoupe type) {
  auto b = std::make_unique<T_BlocScriptDecoupe>();
  b->f_typeDecoupe = type;
  return b;
}

float Norme(const t_vect2& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1]); }

// Each axis is compared separately within 1e-5, so a corner that went through arithmetic still
// matches.
bool EstCoin(const t_polygone_2d& C, const t_vect2& p) {
  for (const t_vect2& c : C.Items())
    if (std::fabs(c[0] - p[0]) < 1e-5f && std::fabs(c[1] - p[1]) < 1e-5f) return true;
  return false;
}

TEST(ScriptReferenceDelimitation, TypeAndOptionFollowTheLayoutKind) {
  struct Cas {
    T_TypeDecoupe type;
    float recou;
    int32_t typeAttendu, optionAttendue;
  };
  // Star and finger patches give type 1, the block patch 2 and the others 0. The option is 1 only
  // for type 1 with a clearly negative overlap: -2e-6 sets it and -5e-7 does not, so a tiny
  // negative value counts as zero.
  const Cas cas[] = {{TD_PatchEtoileBG, 0.01f, 1, 0}, {TD_PatchEtoileHD, -0.01f, 1, 1},
                     {TD_PatchDoigtsBD, -2e-6f, 1, 1}, {TD_PatchDoigtsHG, -5e-7f, 1, 0},
                     {TD_PatchBlocBG, -0.01f, 2, 0},   {TD_RadialBG, -0.01f, 0, 0},
                     {TD_VerticalGD, 0.01f, 0, 0},     {TD_Custom, -0.01f, 0, 0}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.type));
    ZonePlate z;
    // 7 is not an expected result, so a field that the search fails to write shows up.
    z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose = 7;
    z.zone->f_donneesPanneaux.f_OptionDelimitationPanneauPourPose = 7;
    auto b = Bloc(c.type);
    b->f_recouvrement = c.recou;
    t_reference_decoupe ref;
    zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
    EXPECT_EQ(z.zone->f_donneesPanneaux.f_TypeDelimitationPanneauPourPose, c.typeAttendu);
    EXPECT_EQ(z.zone->f_donneesPanneaux.f_OptionDelimitationPanneauPourPose, c.optionAttendue);
  }
}

TEST(ScriptReferenceDepart, RadialKindsStartAtACornerOfTheirQuadrant) {
  const T_TypeDecoupe types[] = {TD_RadialBG, TD_RadialBD, TD_RadialHG, TD_RadialHD};
  for (T_TypeDecoupe t : types) {
    SCOPED_TRACE(int(t));
    ZonePlate z;
    const t_polygone_2d& C = *z.zone->contour()->Get_coins_projete();
    auto b = Bloc(t);
    t_reference_decoupe ref;
    zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
    ASSERT_EQ(ref.f_polygone->Count(), 2);
    EXPECT_TRUE(EstCoin(C, ref.f_point));
    // No other corner lies further into the quadrant on both axes.
    const bool haut = t == TD_RadialHG || t == TD_RadialHD, droite = t == TD_RadialBD || t == TD_RadialHD;
    for (const t_vect2& k : C.Items()) {
      // Despite their names, both flags mean further towards the wanted side: for a lower left
      // start they test for lower and further left. A corner that wins on one axis only is
      // allowed.
      const bool plusHaut = haut ? k[1] > ref.f_point[1] + 1e-4f : k[1] < ref.f_point[1] - 1e-4f;
      const bool plusADroite = droite ? k[0] > ref.f_point[0] + 1e-4f : k[0] < ref.f_point[0] - 1e-4f;
      EXPECT_FALSE(plusHaut && plusADroite) << k[0] << " " << k[1];
    }
    EXPECT_NEAR(Norme(ref.f_direction), 1.0f, 1e-5f);
    EXPECT_TRUE(ref.f_initialisee);
    EXPECT_FALSE(ref.f_nouveauBloc);
    EXPECT_EQ(ref.f_blocScriptCorresp, b.get());
    // The direction points towards the zone, the first start is kept with the block.
    EXPECT_GT(ref.f_direction[0] * -ref.f_point[0] + ref.f_direction[1] * -ref.f_point[1], 0.0f);
    EXPECT_TRUE(b->f_oldReferenceDefined);
    // The field holds the start point of the first run, not a direction.
    EXPECT_EQ(b->f_oldReferenceDirection, ref.f_point);
    // A radial block resets the grain index and the second reference point to zero, whereas a
    // patch block fills them, as tested further down.
    EXPECT_EQ(z.zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose, 0);
    EXPECT_EQ(z.zone->f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2, (t_vect2{0, 0}));
  }
}

TEST(ScriptReferenceDepart, ARebuildKeepsTheFirstRunsCornerAndStoresItOnce) {
  ZonePlate z;
  const t_polygone_2d& C = *z.zone->contour()->Get_coins_projete();
  auto b = Bloc(TD_RadialBG);
  t_reference_decoupe premier;
  zone_coutures::Script_RechercherReference(*z.zone, premier, *b);
  // Pretend the first run started at the opposite corner: the rebuild turns towards it.
  const t_vect2 oppose{-premier.f_point[0], -premier.f_point[1]};
  // The first run has already set f_oldReferenceDefined, so replacing the stored point is enough
  // to make the next run aim elsewhere. The mirrored point need not be a corner itself; it only
  // attracts the choice.
  b->f_oldReferenceDirection = oppose;
  t_reference_decoupe ref;
  zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
  EXPECT_TRUE(EstCoin(C, ref.f_point));
  EXPECT_NE(ref.f_point, premier.f_point);
  EXPECT_EQ(b->f_oldReferenceDirection, oppose);  // stored on the first run only
}

TEST(ScriptReferenceCustom, CornerIndicesBeyondTheOutlineAreClampedAndWrittenBack) {
  ZonePlate z;
  const t_polygone_2d& K = *z.zone->contour()->Get_coins_projete();
  const int32_t k = K.Count();
  struct Cas {
    int32_t i1, i2, a1, a2;
  };
  // The corner list repeats its first point at the end, so k - 2 is the last distinct corner. With
  // k = 5, a first index of 8 becomes 3 and 4 becomes 0, while a second index of 10 becomes 0 and
  // 4 becomes 3. The closing point is thus resolved differently for the two indices, which keeps
  // them apart in these cases.
  const Cas cas[] = {{k + 3, 0, k - 2, 0}, {k - 1, 1, 0, 1}, {1, k + 5, 1, 0}, {0, k - 1, 0, k - 2}};
  for (const Cas& c : cas) {
    // Packs both indices into one number for the failure message: 8 and 0 show as 800.
    SCOPED_TRACE(c.i1 * 100 + c.i2);
    auto b = Bloc(TD_Custom);
    b->f_indiceCoinDepart1 = c.i1;
    b->f_indiceCoinDepart2 = c.i2;
    t_reference_decoupe ref;
    zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
    EXPECT_EQ(b->f_indiceCoinDepart1, c.a1);
    EXPECT_EQ(b->f_indiceCoinDepart2, c.a2);
    ASSERT_EQ(ref.f_polygone->Count(), 2);
    EXPECT_EQ(ref.f_polygone->get_element(0), K.get_element(c.a1));
    EXPECT_EQ(ref.f_polygone->get_element(1), K.get_element(c.a2));
  }
}

TEST(ScriptReferenceCrossCut, PerpendicularToTheDirectionAndAsLongAsIt) {
  ZonePlate z;
  // Directions below 12 have no fan edge; 12 and 16 have one, which is why the checks split at 12.
  for (int32_t d : {0, 6, 12, 16}) {
    SCOPED_TRACE(d);
    auto b = Bloc(TD_CrossCut);
    b->f_indiceDirectionCrossCut = d;
    t_reference_decoupe ref;
    zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
    ASSERT_EQ(ref.f_polygone->Count(), 2);
    const t_vect2 v{ref.f_polygone->get_element(1)[0] - ref.f_polygone->get_element(0)[0],
                    ref.f_polygone->get_element(1)[1] - ref.f_polygone->get_element(0)[1]};
    // A reference of zero length would pass the perpendicularity check below without proving
    // anything.
    EXPECT_GT(Norme(v), 0.1f);
    if (d >= 12) {
      // Fan edge: the leech (straight on the flat sail) lengthened by 5 at both ends.
      ASSERT_GE(ref.f_PolygoneFanProjete->Count(), 2);
      const t_polygone_2d& F = *ref.f_PolygoneFanProjete;
      const t_vect2 f{F.dernier()[0] - F.premier()[0], F.dernier()[1] - F.premier()[1]};
      // 5 added at each end makes 10: a reference 8 long goes with a fan edge 18 long.
      EXPECT_NEAR(Norme(f), Norme(v) + 10, 1e-3f);
      // The tolerance grows with both lengths, so it limits the cosine of the angle to 0.001
      // whatever the size of the sail.
      EXPECT_NEAR(f[0] * v[0] + f[1] * v[1], 0.0f, 1e-3f * Norme(f) * Norme(v));
    } else {
      EXPECT_EQ(ref.f_PolygoneFanProjete->Count(), 0);
    }
  }
  // Direction 16 without a fibre curve is direction 12.
  auto b12 = Bloc(TD_CrossCut), b16 = Bloc(TD_CrossCut);
  b12->f_indiceDirectionCrossCut = 12;
  b16->f_indiceDirectionCrossCut = 16;
  t_reference_decoupe r12, r16;
  zone_coutures::Script_RechercherReference(*z.zone, r12, *b12);
  zone_coutures::Script_RechercherReference(*z.zone, r16, *b16);
  // The same start point and the same last point are enough to show that the two-point references
  // coincide.
  EXPECT_EQ(r12.f_point, r16.f_point);
  EXPECT_EQ(r12.f_polygone->dernier(), r16.f_polygone->dernier());
  // An unknown direction leaves no reference.
  auto b17 = Bloc(TD_CrossCut);
  b17->f_indiceDirectionCrossCut = 17;
  t_reference_decoupe r17;
  // The point added beforehand shows that the search empties the polygon, rather than merely
  // leaving an empty one alone.
  r17.f_polygone->Ajouter({1, 1});
  zone_coutures::Script_RechercherReference(*z.zone, r17, *b17);
  EXPECT_EQ(r17.f_polygone->Count(), 0);
}

TEST(ScriptReferenceTypeInconnu, ShowsTheMessageAndLeavesTheReference) {
  ZonePlate z;
  testsupport::ScriptedDialogs dialogs;
  // The value 50 matches no layout kind the search handles, so it takes the branch that shows a
  // message.
  auto b = Bloc(static_cast<T_TypeDecoupe>(50));
  t_reference_decoupe ref;
  // A recognisable start point is set beforehand, so that an overwrite would be noticed. Unlike
  // the unknown cross-cut direction, an unknown kind leaves the reference as it was.
  ref.f_point = {1, 2};
  zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
  // Stops the test if no message was shown, since the next line reads the first one.
  ASSERT_EQ(dialogs.texts().size(), 1u);
  EXPECT_EQ(dialogs.texts()[0], "Cas non géré");
  EXPECT_EQ(ref.f_point, (t_vect2{1, 2}));
  EXPECT_EQ(ref.f_polygone->Count(), 0);
  EXPECT_FALSE(ref.f_initialisee);
}

TEST(ScriptReferencePatchBloc, ThePolylineHoldsTheOutlineTailAndTheGrainFollowsTheOffsets) {
  // The flat sail's outline starts at the clew, its corners at the tack: the corner index
  // list and the corners start at different corners.
  ZonePlate z;
  t_contour_zone& Z = *z.zone->contour();
  const t_polygone_2d& R = *Z.Get_polygone_projete();
  const t_polygone_2d& K = *Z.Get_coins_projete();
  // If both lists started at the same corner, an index into one used on the other would go
  // unnoticed.
  ASSERT_NE(R.premier(), K.premier());
  auto b = Bloc(TD_PatchBlocBG);
  t_reference_decoupe ref;
  zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
  // The last side of the corners: the outline from the last corner (the clew) forward to
  // the first (the tack), here the foot.
  EXPECT_EQ(ref.f_polygone->premier(), K.get_element(K.Count() - 2));
  EXPECT_EQ(ref.f_polygone->dernier(), K.premier());
  // Corners and outline are separate lists, so each corner is located in the outline by its
  // nearest point before indices are compared.
  const int32_t deClew = R.Rechercher_indice_point_le_plus_proche(K.get_element(K.Count() - 2), true);
  const int32_t aTack = R.Rechercher_indice_point_le_plus_proche(K.premier(), true);
  // The start corner plus the outline points after it, up to and including the tack. If the clew
  // is at 10 and the tack at 25, that makes 16 points. The assertion also keeps the loop below
  // within the outline.
  ASSERT_EQ(ref.f_polygone->Count(), 1 + aTack - deClew);
  for (int32_t i = 1; i < ref.f_polygone->Count(); ++i)
    EXPECT_EQ(ref.f_polygone->get_element(i), R.get_element(deClew + i)) << i;
  // The grain reference stands on the start corner (the tack, below left).
  EXPECT_EQ(ref.f_point, K.premier());
  const int32_t idx = z.zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose;
  // The stored index counts along the full outline, not along the corners.
  EXPECT_EQ(idx, aTack);
  EXPECT_EQ(z.zone->f_donneesPanneaux.f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose, K.premier());
  EXPECT_EQ(z.zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferencePanneauPourPose2, idx);

  // With centre offsets the grain point is the outline point nearest the moved start.
  auto b2 = Bloc(TD_PatchBlocBG);
  b2->f_CenterHorizontalOffset = 0.5f;
  b2->f_CenterVerticalOffset = 0.3f;
  t_reference_decoupe ref2;
  zone_coutures::Script_RechercherReference(*z.zone, ref2, *b2);
  // The offsets are added to the start point to form a target: a start at (-1, -1) gives (-0.5,
  // -0.7). The target usually lies off the outline, hence the nearest-point search.
  const t_vect2 cible{ref2.f_point[0] + 0.5f, ref2.f_point[1] + 0.3f};
  const int32_t attendu = R.Rechercher_indice_point_le_plus_proche(cible, true);
  EXPECT_EQ(z.zone->f_donneesPanneaux.f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose, attendu);
  // What is stored is the outline vertex that was found, not the target itself.
  EXPECT_EQ(z.zone->f_donneesPanneaux.f_PointDansContourProjetePourReferencePanneauPourPose2, R.get_element(attendu));
}

TEST(ScriptCoutureNecessaire, WidthModeComparesTheRemainingPanelWithTheTarget) {
  ZonePlate z;
  testsupport::ScriptedDialogs dialogs;
  auto b = Bloc(TD_HorizontalHB);
  t_reference_decoupe ref;
  zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
  bool calculee = false;
  // In count mode the answer is yes without measuring the remaining panel, so calculee stays
  // false.
  b->f_typeSeparationZone = 2;
  EXPECT_TRUE(zone_coutures::Script_RechercheCoutureNecessaire(*z.zone, ref, *b, 0, calculee));
  EXPECT_FALSE(calculee);
  b->f_typeSeparationZone = 1;
  // No remaining panel of this sail reaches 1000, so no further seam is needed, and calculee now
  // reports that the panel was computed.
  b->f_largeurPanneau = 1000;
  EXPECT_FALSE(zone_coutures::Script_RechercheCoutureNecessaire(*z.zone, ref, *b, 0, calculee));
  EXPECT_TRUE(calculee);
  // Against a target of 0.01 the same remaining panel is too wide, so the answer turns to yes.
  b->f_largeurPanneau = 0.01f;
  EXPECT_TRUE(zone_coutures::Script_RechercheCoutureNecessaire(*z.zone, ref, *b, 0, calculee));
  // Computing the panel also leaves an entry for it in the zone, tied to the block that produced
  // it.
  ASSERT_TRUE(z.zone->f_donneesPanneaux.f_liste_infosPanneaux);
  EXPECT_EQ(z.zone->f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(0)->f_scriptSource, b.get());
  EXPECT_TRUE(dialogs.texts().empty());
}

TEST(ScriptInfoPanneau, FieldsFromTheBlock) {
  ZonePlate z;
  auto b = Bloc(TD_PatchBlocBG);
  b->f_positionDroitFil = PDF_FIN;
  b->f_directionDroitFil = 7;
  b->f_offsetAngleDroitFil = 0.25f;
  b->f_groupeTissuScript = "A";
  b->f_groupeTissuScriptSecondaire = "B";
  b->f_flip1Sur2 = true;
  b->f_QtyDecoupe = 3;
  b->f_ThreadPatches = true;
  b->f_RotatePanels = 0.5f;
  t_infoPanneau i0, i1, i2;
  // The three calls differ only in the panel index: -1, 0 and 1. Index -1 takes the secondary
  // fabric group and 0 the main one.
  InitialiserInfoPanneauSelonBlocScript(i0, *b, -1, *z.zone);
  InitialiserInfoPanneauSelonBlocScript(i1, *b, 0, *z.zone);
  InitialiserInfoPanneauSelonBlocScript(i2, *b, 1, *z.zone);
  EXPECT_EQ(i0.f_GroupeTissu, "B");
  EXPECT_EQ(i1.f_GroupeTissu, "A");
  EXPECT_FALSE(i0.f_FlipPanel);
  // With alternate flipping on, panel 0 is flipped and panel 1 is not; the patch radial below
  // flips panel 2, so even indices are the flipped ones.
  EXPECT_TRUE(i1.f_FlipPanel);
  EXPECT_FALSE(i2.f_FlipPanel);
  EXPECT_EQ(i1.f_positionDroitFil, PDF_FIN);
  EXPECT_EQ(i1.f_directionDroitFil, 7);
  EXPECT_FLOAT_EQ(i1.f_offsetAngleDroitFil, 0.25f);
  EXPECT_TRUE(i1.f_GroupeTissuFromScript);
  EXPECT_FALSE(i1.f_InTovrelXCutScript);
  EXPECT_EQ(i1.f_scriptSource, b.get());
  EXPECT_EQ(i1.f_QtyPanel, 3);
  EXPECT_TRUE(i1.f_ThreadPatch);
  EXPECT_FLOAT_EQ(i1.f_RotatePanel, 0.5f);
  // Flipping every panel inverts the alternate flip; patch radials alternate too.
  b->f_flipPanels = true;
  InitialiserInfoPanneauSelonBlocScript(i1, *b, 0, *z.zone);
  InitialiserInfoPanneauSelonBlocScript(i2, *b, 1, *z.zone);
  EXPECT_FALSE(i1.f_FlipPanel);
  EXPECT_TRUE(i2.f_FlipPanel);
  auto r = Bloc(TD_PatchRadialHD);
  r->f_flip1Sur2 = true;
  InitialiserInfoPanneauSelonBlocScript(i1, *r, 2, *z.zone);
  EXPECT_TRUE(i1.f_FlipPanel);
  // The film fields come only from the film cross-cut.
  auto x = Bloc(TD_TovrelDkCrossCut);
  x->f_FilmWidth = 2;
  x->f_NumberOfFilmPanelsPerSection = 5;
  InitialiserInfoPanneauSelonBlocScript(i1, *x, 0, *z.zone);
  EXPECT_TRUE(i1.f_InTovrelXCutScript);
  EXPECT_FLOAT_EQ(i1.f_FilmWidth, 2.0f);
  EXPECT_EQ(i1.f_NumberOfFilmPanelsPerSection, 5);
  // i1 still carries the film settings of the previous call. Filling it again from another kind of
  // block has to clear the film flag, because panel records may be reused.
  InitialiserInfoPanneauSelonBlocScript(i1, *b, 0, *z.zone);
  EXPECT_FALSE(i1.f_InTovrelXCutScript);
}

TEST(ScriptInfoPanneau, StartThenEndComparesTheSeamSideArea) {
  ZonePlate z;
  // The zone takes the seam over; seam 0 is then the one whose side area decides for panel 0.
  z.zone->ajouter_couture(z.Couture(0.2f));
  auto b = Bloc(TD_HorizontalBH);
  b->f_positionDroitFil = PDF_DEBUT_PUIS_FIN;
  t_infoPanneau i;
  // Panel 0 lies below a seam at a fifth of the height: a small share of the zone.
  b->f_switchDroitFil = 0.9f;
  InitialiserInfoPanneauSelonBlocScript(i, *b, 0, *z.zone);
  EXPECT_EQ(i.f_positionDroitFil, PDF_DEBUT);
  b->f_switchDroitFil = 0.01f;
  InitialiserInfoPanneauSelonBlocScript(i, *b, 0, *z.zone);
  EXPECT_EQ(i.f_positionDroitFil, PDF_FIN);
  // Without that seam: the start.
  InitialiserInfoPanneauSelonBlocScript(i, *b, 3, *z.zone);
  EXPECT_EQ(i.f_positionDroitFil, PDF_DEBUT);
}

TEST(ScriptDroitFil, ASeamlessZoneWithAScriptTakesTheReferenceOfItsLastBlock) {
  ZonePlate z;
  z.zone->f_donneesCoutures.f_scriptDecoupe = std::make_unique<T_ScriptDecoupe>();
  // Two different kinds are added in this order, so that using the first block instead of the last
  // would change the result.
  z.zone->f_donneesCoutures.f_scriptDecoupe->Ajouter(Bloc(TD_HorizontalHB));
  z.zone->f_donneesCoutures.f_scriptDecoupe->Ajouter(Bloc(TD_RadialBD));
  t_vect3 G1{}, G2{}, C1{}, C2{};
  // Without a reference, the function has to derive one from the zone's script; the second call
  // below receives the expected one explicitly.
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, nullptr, G1, G2, C1, C2);
  // A separate block of the same kind, because searching a reference writes into the block it is
  // given.
  auto copie = Bloc(TD_RadialBD);
  t_reference_decoupe ref;
  zone_coutures::Script_RechercherReference(*z.zone, ref, *copie);
  t_vect3 H1{}, H2{}, D1{}, D2{};
  zone_panneaux::CalculerPointsDroitFil(*z.zone, 0, &ref, H1, H2, D1, D2);
  EXPECT_EQ(G1, H1);
  EXPECT_EQ(G2, H2);
  // Rules out that the comparisons above passed merely because every point had kept its initial
  // zeros.
  EXPECT_NE(G1, G2);
}

TEST(ScriptReferenceDoigts, AWideFingerStartsAtTheMiddleOfThePreviousEdge) {
  ZonePlate z;
  const t_polygone_2d& C = *z.zone->contour()->Get_coins_projete();
  // The number of distinct corners: the last point repeats the first and must not be counted as a
  // corner of its own.
  const int32_t m = C.Count() - 1;
  auto etroit = Bloc(TD_PatchDoigtsBG);
  etroit->f_largeurPanneau = 0.01f;
  t_reference_decoupe r1;
  zone_coutures::Script_RechercherReference(*z.zone, r1, *etroit);
  int32_t k = -1;
  // Exact comparison is intended: the narrow finger has to return the corner unchanged, and its
  // index is needed to find the edge before it.
  for (int32_t i = 0; i < m; ++i)
    if (C.get_element(i) == r1.f_point) k = i;
  ASSERT_GE(k, 0);  // a narrow finger starts at the corner itself
  auto large = Bloc(TD_PatchDoigtsBG);
  large->f_largeurPanneau = 100;
  t_reference_decoupe r2;
  zone_coutures::Script_RechercherReference(*z.zone, r2, *large);
  // The previous corner wraps around: with four corners, the one before index 0 is index 3. The
  // expected start is then halfway between P and K.
  const t_vect2 P = C.get_element(k == 0 ? m - 1 : k - 1), K = C.get_element(k);
  EXPECT_NEAR(r2.f_point[0], 0.5f * (P[0] + K[0]), 1e-5f);
  EXPECT_NEAR(r2.f_point[1], 0.5f * (P[1] + K[1]), 1e-5f);
}

TEST(ScriptReferenceDepart, WithoutACornerInTheQuadrantTheHalfMatchingCornersCompete) {
  ZonePlate z;
  // Not const on purpose: the test edits the zone's own corner list, so the search sees the
  // missing corner.
  t_polygone_2d& C = *z.zone->contour()->Get_coins_projete();
  // Four corners and the closing point; the loop bound of 4 below depends on it.
  ASSERT_EQ(C.Count(), 5);
  // Drop the upper right corner: the quadrant above right is empty.
  int32_t hautDroite = 0;
  // The upper right corner is taken as the one with the largest x + y.
  for (int32_t i = 0; i < 4; ++i)
    if (C.get_element(i)[0] + C.get_element(i)[1] > C.get_element(hautDroite)[0] + C.get_element(hautDroite)[1])
      hautDroite = i;
  const t_vect2 coinRetire = C.get_element(hautDroite);
  C.supprimer_element(hautDroite);
  // If the removed corner was the first, the closing point still holds it. It has to be replaced
  // by the new first corner, or the list would stay open and still offer the removed one.
  if (hautDroite == 0) C.set_element(C.Count() - 1, C.get_element(0));
  auto b = Bloc(TD_PatchEtoileHD);
  t_reference_decoupe ref;
  zone_coutures::Script_RechercherReference(*z.zone, ref, *b);
  // The centre comes from the projected outline, which the edit of the corner list did not touch.
  const t_vect2 c = z.zone->contour()->Get_polygone_projete()->GetBaryCentre();
  EXPECT_NE(ref.f_point, coinRetire);
  // To the right of the centre or above it is enough, as no corner satisfies both any more.
  EXPECT_TRUE(ref.f_point[0] > c[0] || ref.f_point[1] > c[1]) << ref.f_point[0] << " " << ref.f_point[1];
}

// The panels left share the remaining width, each the factor times the one before: the
// first share, grown part by part, adds up to the total; a factor within 0.0001 of 1 shares
// evenly.
TEST(ScriptPremierePart, SharesGrowByTheFactorAndAddUpToTheTotal) {
  struct Cas {
    float total, facteur;
    int32_t parts;
    float premiere;
  };
  // For a total of 7, a factor of 2 gives 1 + 2 + 4 and a factor of 0.5 gives 4 + 2 + 1. The
  // factor 1.00005 counts as 1, so 6 is split into three parts of 2, and a single part takes the
  // whole total whatever the factor.
  for (const Cas& c : {Cas{6, 1, 3, 2}, Cas{6, 1.00005f, 3, 2}, Cas{7, 2, 3, 1}, Cas{7, 0.5f, 3, 4}, Cas{5, 0.8f, 1, 5}}) {
    SCOPED_TRACE(testing::Message() << c.total << " " << c.facteur << " " << c.parts);
    const float premiere = script_recherche::PremierePart(c.total, c.facteur, c.parts);
    EXPECT_NEAR(premiere, c.premiere, 1e-4f);
    float somme = 0, part = premiere;
    // Rebuilds the parts independently of the function: each is added before being multiplied, so
    // the first share enters the sum unscaled.
    for (int32_t i = 0; i < c.parts; ++i, part *= c.facteur) somme += part;
    EXPECT_NEAR(somme, c.total, 1e-3f);
  }
}

}  // namespace script_reference_test
