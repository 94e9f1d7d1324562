// The derived geometry of a skeleton: sections, induced sections, laws, setters and the
// section lookup by height.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/unit_spline.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "foundation/stream_primitives.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace skeleton_construction_test {

using namespace testsupport;

namespace {

// The sections differ by their heights alone and are stored in the order given, so a caller can
// pass them unsorted. Everything else comes from the cambered design.
SailDesign AvecSections(std::vector<std::pair<float, float>> hauteurs) {
  SailDesign design = CamberedSailDesign();
  design.sections.clear();
  for (auto [gu, ch] : hauteurs) design.sections.push_back({gu, ch, 0, {1, 0.1f, 0.45f}});
  return design;
}

// Index of the induced section that copies control section i (same heights).
int32_t IndiceCopie(t_skeleton& sk, int32_t i) {
  // Heights are matched with ==, which works because a copy carries the very same floats as its
  // control section. Should several match, the lowest index wins.
  const t_Profil& c = *sk.get_sectionDeControle(i);
  for (int32_t k = 0; k < sk.NbSectionsInduite(); ++k)
    if (sk.get_sectionInduite(k)->hauteurGu() == c.hauteurGu() &&
        sk.get_sectionInduite(k)->hauteurCh() == c.hauteurCh())
      return k;
  // Not a usable index: a caller has to rule it out before reading a section with it.
  return -1;
}

}  // namespace

// ---- Sections and section records

TEST(Sections, OldRecordsDefaultTheirLaterFields) {
  struct Cas {
    const char* stamp;
    bool avecHauteurCh, avecInclinaison, avecGenre;
  };
  // The stamps go in pairs, one on each side of a format change. The leech height appears between
  // the first two rows, the inclination between the next two, and the byte between the last two.
  const Cas cas[] = {
      {"19012003", false, false, true},
      {"20012003", true, false, true},
      {"24012011", true, false, true},
      {"25012011", true, true, true},
      {"020598", false, false, false},
      {"030598", false, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    TMemoryStream s;
    // The fields are written by hand in the order the loader reads them: luff height, leech
    // height, inclination, byte, then the curve. A field the stamp does not know is left out
    // altogether, not written as zero.
    WriteReelToStream(s, rtSingle, 0.4f);
    if (c.avecHauteurCh) WriteReelToStream(s, rtSingle, 0.45f);
    if (c.avecInclinaison) WriteReelToStream(s, rtSingle, 0.1f);
    if (c.avecGenre) WriteByteToStream(s, 1);
    t_courbe_cubik courbe({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    courbe.set_VaPoC1C2TavTarPotavPotar(0.13f, 0.4f, 0.7f, 0.8f, 1.1f, 1.3f, 1, 1);
    // The curve gets the same stamp and real type as the loader below, so that both sides agree on
    // its layout too.
    courbe.ecrire_sur_stream(s, c.stamp, rtSingle);
    s.SetPosition(0);
    auto p = t_Profil::loadfromStream_pse(s, {0, 0, 0}, {0, 0, 0}, c.stamp, rtSingle);
    // The whole record must be consumed. A field read or skipped against the stamp would shift all
    // that follows and leave the position off the end.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(p->hauteurGu(), 0.4f);
    // A record without a leech height takes the luff height, 0.4, which makes the section level; a
    // missing inclination becomes 0.
    EXPECT_EQ(p->hauteurCh(), c.avecHauteurCh ? 0.45f : 0.4f);
    EXPECT_EQ(p->inclinaison(), c.avecInclinaison ? 0.1f : 0.0f);
    EXPECT_EQ(p->Va(), 0.13f);
    EXPECT_EQ(p->posVa(), 0);
  }
}

TEST(Sections, ControlSectionsComeOutSortedByLuffHeight) {
  auto sk = LoadSkeleton(AvecSections({{0.7f, 0.7f}, {0.2f, 0.25f}, {0.45f, 0.4f}}));
  ASSERT_EQ(sk->NbSectionsDeControle(), 3);
  EXPECT_EQ(sk->get_sectionDeControle(0)->hauteurGu(), 0.2f);
  EXPECT_EQ(sk->get_sectionDeControle(1)->hauteurGu(), 0.45f);
  EXPECT_EQ(sk->get_sectionDeControle(2)->hauteurGu(), 0.7f);
  // An index outside the list yields a null pointer here, whereas get_Section on the list itself
  // throws, as the deletion test shows.
  EXPECT_EQ(sk->get_sectionDeControle(3), nullptr);
  EXPECT_EQ(sk->get_sectionDeControle(-1), nullptr);
}

TEST(Sections, DeletingOutsideTheListChangesNothing) {
  t_Sections liste;
  for (int i = 0; i < 3; ++i) liste.Ajouter(std::make_unique<t_Profil>(t_vect3{0, 0, 0}, t_vect3{1, 0, 0}, t_vect3{0, 1, 0}));
  // The two indices just outside 0 to 2, which deletion ignores.
  liste.Supprimer(-1);
  liste.Supprimer(3);
  EXPECT_EQ(liste.Count(), 3);
  liste.Supprimer(1);
  EXPECT_EQ(liste.Count(), 2);
  EXPECT_THROW(liste.get_Section(2), EListError);
}

TEST(Sections, SymmetryNeedsEqualHeights) {
  t_Profil p({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  // The shape is symmetric already, with Po at 0.5 and equal values fore and aft, so the heights
  // alone decide. Their difference of 0.002 fails the tolerance 1e-3 and passes 1e-2.
  p.set_VaPoC1C2TavTarPotavPotar(0.1f, 0.5f, 0.75f, 0.75f, 1.2f, 1.2f, 1, 1);
  p.SethauteurGu(0.5f);
  p.SethauteurCh(0.5f);
  EXPECT_TRUE(p.checkSymetryOk(1e-3f));
  p.SethauteurCh(0.502f);
  EXPECT_FALSE(p.checkSymetryOk(1e-3f));
  EXPECT_TRUE(p.checkSymetryOk(1e-2f));
}

TEST(Sections, PlanViewFoldsTheHeightAcrossTheChord) {
  t_Profil p({0, 0, 1}, {2, 0, 1}, {0, 2, 0});
  EXPECT_EQ(p.Polygone_vuePlan().Count(), p.precisionCourbe() + 1);
  // Flat section: the folded view is the chord moved by z along (c.y, −c.x) = −y.
  EXPECT_NEAR(p.Polygone_vuePlan().get_element(0)[1], -1, 1e-6);
  // This view leaves the height out: the first point keeps its own y of 0 where the folded view
  // has −1.
  EXPECT_NEAR(p.Polygone_vuePlanNonEclate().get_element(0)[1], 0, 1e-6);
}

// ---- Section lookup

TEST(SkeletonLookup, ReturnIdSectionControleAtHauteurGu) {
  // The outer two sections lie within 1e-4 of foot and head, and two sections share the luff
  // height 0.5 to show which one is returned.
  auto sk = LoadSkeleton(AvecSections({{0.00005f, 0.00005f}, {0.3f, 0.3f}, {0.5f, 0.5f}, {0.5f, 0.55f}, {0.99995f, 1}}));
  struct Cas {
    float h;
    bool approx;
    int32_t attendu;
  };
  // Near 0 and 1 the codes −2 and −3 come back even though a section sits there. Elsewhere the
  // match is within 1e-4: 0.30009 finds section 1, 0.30011 gives −1. Of the two sections at 0.5
  // the first, 2, is returned. With approx the nearest wins: 0.42 is 0.12 from 0.3 but 0.08 from
  // 0.5, hence 2.
  const Cas cas[] = {
      {0.00005f, false, -2}, {0.99995f, false, -3}, {0.3f, false, 1},    {0.30009f, false, 1},
      {0.30011f, false, -1}, {0.5f, false, 2},      {0.42f, true, 2},    {0.38f, true, 1},
      {0.7f, false, -1},     {-0.5f, true, 0},
  };
  for (const Cas& c : cas) EXPECT_EQ(sk->ReturnIdSectionControleAtHauteurGu(c.h, c.approx), c.attendu) << c.h;
  auto vide = LoadSkeleton(FlatSailDesign());
  EXPECT_EQ(vide->ReturnIdSectionControleAtHauteurGu(0.5f, true), -1);
  // The foot code does not depend on there being sections, nor on approx; only a height between
  // foot and head falls through to −1.
  EXPECT_EQ(vide->ReturnIdSectionControleAtHauteurGu(0, true), -2);
}

// ---- Construction

TEST(SkeletonConstruction, ControlSectionsLieOnLuffAndLeech) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  for (int32_t i = 0; i < sk->NbSectionsDeControle(); ++i) {
    t_Profil& p = *sk->get_sectionDeControle(i);
    const t_vect3 gu = sk->contour().Pt_Guindant_a(p.hauteurGu());
    const t_vect3 ch = sk->contour().Pt_Chute_a(p.hauteurCh());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p.Point1()[k], gu[k], 1e-5);
      EXPECT_NEAR(p.Point2()[k], ch[k], 1e-5);
    }
    // The camber direction has the chord's length and is orthogonal to it.
    const t_vect3 c = p.VectCordeAdim(), d = p.vectdir();
    EXPECT_NEAR(c[0] * d[0] + c[1] * d[1] + c[2] * d[2], 0, 1e-4);
    // The direction vector is not a unit vector: code that uses it must count on its carrying the
    // chord length Lc.
    EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), p.Lc(), 1e-4);
  }
}

TEST(SkeletonConstruction, InducedSectionsFillEachTenthOfTheLargerGap) {
  auto sk = LoadSkeleton(AvecSections({{0.3f, 0.3f}, {0.55f, 0.65f}}));
  const int32_t a = IndiceCopie(*sk, 0), b = IndiceCopie(*sk, 1);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // The luff gap is 0.25 and the leech gap 0.35. The larger one holds three whole tenths, hence
  // three sections; the luff gap would have given two.
  EXPECT_EQ(b - a - 1, 3);
  for (int32_t k = a + 1; k < b; ++k) {
    // Three sections cut the gap into four equal steps on each edge. The first lies at 0.3 + 0.25
    // / 4 = 0.3625 on the luff and 0.3 + 0.35 / 4 = 0.3875 on the leech.
    const double f = double(k - a) / 4;
    EXPECT_NEAR(sk->get_sectionInduite(k)->hauteurGu(), 0.3 + f * 0.25, 1e-6);
    EXPECT_NEAR(sk->get_sectionInduite(k)->hauteurCh(), 0.3 + f * 0.35, 1e-6);
  }
  // The copies keep their control section's shape.
  EXPECT_EQ(sk->get_sectionInduite(a)->Va(), sk->get_sectionDeControle(0)->Va());
  EXPECT_EQ(sk->get_sectionInduite(b)->Po(), sk->get_sectionDeControle(1)->Po());
  // Heights rise along the list.
  for (int32_t k = 1; k < sk->NbSectionsInduite(); ++k)
    EXPECT_GT(sk->get_sectionInduite(k)->hauteurGu(), sk->get_sectionInduite(k - 1)->hauteurGu());
}

TEST(SkeletonConstruction, WithoutControlSectionsTenSectionsSitAtElevenths) {
  auto sk = LoadSkeleton(FlatSailDesign());
  ASSERT_EQ(sk->NbSectionsInduite(), 10);
  // Dividing by 11 keeps the ten sections clear of both ends: they run from 1/11, about 0.091, to
  // 10/11, about 0.909.
  for (int32_t j = 1; j <= 10; ++j) EXPECT_NEAR(sk->get_sectionInduite(j - 1)->hauteurGu(), j / 11.0, 1e-6);
  ASSERT_NE(sk->polySplineCreuxMax(), nullptr);
  EXPECT_EQ(sk->polySplineCreuxMax()->Count(), 101);
}

TEST(SkeletonConstruction, WithoutInsertionOnlyTheCopiesRemain) {
  SailDesign design = AvecSections({{0.3f, 0.3f}, {0.55f, 0.65f}});
  design.ajouteProfilesInduits = false;
  auto sk = LoadSkeleton(design);
  ASSERT_EQ(sk->NbSectionsInduite(), 2);
  EXPECT_EQ(sk->get_sectionInduite(0)->hauteurGu(), 0.3f);
  EXPECT_EQ(sk->get_sectionInduite(1)->hauteurCh(), 0.65f);
  auto vide = LoadSkeleton(FlatSailDesign());
  // The sail had ten induced sections before this call, so the setter must rebuild, and the
  // construction has to cope with an empty list.
  vide->SetAjouteProfilesInduits(false);
  EXPECT_EQ(vide->NbSectionsInduite(), 0);
}

TEST(SkeletonConstruction, SectionsOnTheHeadEndOffTheAftHeadPoint) {
  SailDesign design = CamberedSailDesign();
  design.modeProfilSurCorne = true;
  // Gives the head a depth of its own, so that the zero law ends checked below cannot come from a
  // head value that was zero anyway.
  design.headTwist.Va = 0.1f;
  auto sk = LoadSkeleton(design);
  const t_vect3 fin = sk->contour().corne().rond().Point2();
  const t_vect3 corne = sk->GetTriangle().corne;
  const double d = std::hypot(double(fin[0]) - corne[0], double(fin[1]) - corne[1], double(fin[2]) - corne[2]);
  // The head curve stops 0.0005 away from the corner instead of on it. Only the distance is
  // checked, not its direction.
  EXPECT_NEAR(d, 0.0005, 1e-6);
  T_Spolaire* lois[] = {&sk->splineVa(), &sk->splineC1(), &sk->splineC2(), &sk->splineTav(),
                        &sk->splineTar(), &sk->splinePotav(), &sk->splinePotar()};
  for (T_Spolaire* loi : lois) {
    // Each law ends at (f_echelleLois, 0), whatever its quantity.
    EXPECT_EQ(loi->f_PFin[1], 0);
    EXPECT_NEAR(loi->f_PFin[0], sk->f_echelleLois, 1e-4);
  }
}

TEST(SkeletonConstruction, ANonMonotoneLawIsScaledTwentyTimesAtMost) {
  SailDesign design = AvecSections({{0.5f, 0.5f}});
  design.interpolationValeursReelles = false;
  // Depths of −1000 and 1000 are so far apart that stretching the scale does not settle the law,
  // which drives the search to its limit.
  design.sections[0].curve.Va = -1000;
  design.headTwist.Va = 1000;
  auto sk = LoadSkeleton(design);
  // The scale starts at 10 and grows by a tenth at each try. After twenty tries it stops at 10 ·
  // 1.1^20, about 67.27, so the search ends even when no scale suits. An ordinary design keeps the
  // 10.
  EXPECT_NEAR(sk->f_echelleLois, 10 * std::pow(1.1, 20), 1e-3);
  auto sage = LoadSkeleton(CamberedSailDesign());
  EXPECT_NEAR(sage->f_echelleLois, 10, 1e-6);
}

TEST(SkeletonConstruction, InducedSectionsFollowTheDepthLaw) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  // Between the two control sections the induced depths lie between theirs.
  const int32_t a = IndiceCopie(*sk, 0), b = IndiceCopie(*sk, 1);
  // Va is relative to the chord, so it is multiplied by Lc to compare depths as lengths; equal Va
  // on unequal chords would be different depths.
  const double va0 = sk->get_sectionDeControle(0)->Va() * sk->get_sectionDeControle(0)->Lc();
  const double va1 = sk->get_sectionDeControle(1)->Va() * sk->get_sectionDeControle(1)->Lc();
  for (int32_t k = a + 1; k < b; ++k) {
    t_Profil& p = *sk->get_sectionInduite(k);
    const double d = p.Va() * p.Lc();
    // The margin of a tenth on both sides leaves room for a smooth law to swing slightly past the
    // values it passes through.
    EXPECT_GT(d, std::min(va0, va1) * 0.9);
    EXPECT_LT(d, std::max(va0, va1) * 1.1);
    EXPECT_GT(p.Po(), 0.3);
    EXPECT_LT(p.Po(), 0.6);
  }
}

// ---- Setters

TEST(SkeletonSetters, RebuildOnlyOnRealChanges) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  int32_t n = sk->f_nbConstructions;
  // Runs one setter and tells whether the construction counter moved. n is brought up to date
  // after the comparison, so each call is judged by itself and the order of the lines below
  // matters only through the values they leave.
  auto reconstruit = [&](auto action) {
    action();
    const bool r = sk->f_nbConstructions != n;
    n = sk->f_nbConstructions;
    return r;
  };
  EXPECT_FALSE(reconstruit([&] { sk->SetInterpolationSectionsInduitesSurValeursReelles(true); }));
  EXPECT_TRUE(reconstruit([&] { sk->SetInterpolationSectionsInduitesSurValeursReelles(false); }));
  // The value is a float distinct from 1, so a plain inequality would rebuild. The setter ignores
  // a change of 5e-7 and reacts to one of 1e-5.
  EXPECT_FALSE(reconstruit([&] { sk->SetFacteurPrecisionPolyChute(1.0000005f); }));
  EXPECT_TRUE(reconstruit([&] { sk->SetFacteurPrecisionPolyChute(1.00001f); }));
  EXPECT_FALSE(reconstruit([&] { sk->Setfacteur_raideur_surface(1.0000009f); }));
  // The symmetry flag and the rules file name are stored without a rebuild; the last two checks of
  // the test confirm that the values did arrive.
  EXPECT_FALSE(reconstruit([&] { sk->SetSymetrique(true); }));
  EXPECT_FALSE(reconstruit([&] { sk->SetMRulesFilename("x.rules"); }));
  // The triangle and the colour are not compared with the present value: passing back the same one
  // still rebuilds.
  EXPECT_TRUE(reconstruit([&] { sk->SetTriangle(sk->GetTriangle()); }));
  EXPECT_TRUE(reconstruit([&] { sk->Setcouleur_Squelette(sk->couleur_Squelette()); }));
  EXPECT_FALSE(reconstruit([&] { sk->SetMethodForNormaleMoyenneZone(1); }));
  EXPECT_TRUE(reconstruit([&] { sk->SetMethodForNormaleMoyenneZone(2); }));
  EXPECT_FALSE(reconstruit([&] { sk->SetLuffTapeOffset(0); }));
  EXPECT_TRUE(reconstruit([&] { sk->SetLuffTapeOffset(0.02f); }));
  EXPECT_TRUE(sk->Symetrique());
  EXPECT_EQ(sk->MRulesFilename(), "x.rules");
}

TEST(SkeletonSetters, SliceSettersClearOnlyTheirFlags) {
  auto sk = LoadSkeleton(FlatSailDesign());
  // The flags are raised by hand, so that one found false afterwards was cleared by the setter.
  sk->f_coupes_ok = sk->f_coupesAffichees_ok = sk->f_maillage_Coupes_ok = true;
  sk->Set_ScaleCoupes(2);
  EXPECT_TRUE(sk->f_coupes_ok);
  EXPECT_FALSE(sk->f_coupesAffichees_ok);
  EXPECT_TRUE(sk->f_maillage_Coupes_ok);
  // New slice properties invalidate the slices and their mesh, where the scale above cleared the
  // displayed slices only.
  sk->Set_Proprietes_Coupes({12});
  EXPECT_FALSE(sk->f_coupes_ok);
  EXPECT_FALSE(sk->f_maillage_Coupes_ok);
  EXPECT_EQ(sk->proprietes_coupes().nombre, 12);
}

TEST(SkeletonSetters, ATriangleChangeMovesTheOutline) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  t_triangle t = sk->GetTriangle();
  t.drisse = {-4.5f, 14, 0};
  sk->SetTriangle(t);
  const t_vect3 tete = sk->contour().Pt_Guindant_a(1);
  EXPECT_NEAR(tete[1], 14, 1e-5);
  EXPECT_NEAR(sk->contour().Polygone_guindant().dernier()[1], 14, 1e-5);
  // The clew is 0.5 across and 14 down from the new head, so the flat diagonal is √(0.25 + 196),
  // about 14.009. The head is read through the edge, its polygon and the flat outline because a
  // stale result in one of them would still show the old corner.
  EXPECT_NEAR(sk->contour().Triangu_DansLePlan().drisse_DansLePlan[1], std::hypot(0.5, 14), 1e-4);
}

TEST(SkeletonConstruction, SectionsOnTheFootStartOffTheTack) {
  SailDesign design = CamberedSailDesign();
  design.modeProfilSurBordure = true;
  auto sk = LoadSkeleton(design);
  const t_vect3 debut = sk->contour().bordure().rond().Point1();
  const t_vect3 amure = sk->GetTriangle().amure;
  EXPECT_NEAR(std::hypot(double(debut[0]) - amure[0], double(debut[1]) - amure[1], double(debut[2]) - amure[2]),
              0.0005, 1e-6);
  // The leech ends of the sections run along foot then leech.
  for (int32_t i = 0; i < sk->NbSectionsDeControle(); ++i) {
    t_Profil& p = *sk->get_sectionDeControle(i);
    // In this mode a section's leech height is a parameter on the joined curve, foot first, and
    // not a height on the leech alone.
    const t_vect3 attendu = sk->contour().bordure_chute_jointe().Point_a(p.hauteurCh());
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.Point2()[k], attendu[k], 1e-5);
  }
  EXPECT_EQ(sk->splineVa().f_PDebut, (t_vect2{0, 0}));
}

TEST(SkeletonConstruction, CamberDirectionTurnsAboutTheChordByTheInclination) {
  auto sk = LoadSkeleton(CamberedSailDesign());
  const t_vect3 p1 = sk->Pt_Guindant_Spec(0.4f), p2 = sk->Pt_Chute_Spec(0.4f);
  // The fourth argument is the length wanted for the vector, the last the inclination in radians.
  const t_vect3 d0 = sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(0.4f, p1, p2, 2, 0);
  const t_vect3 d1 = sk->calculerVectDirCourbe_Orthogonal_DeversGuindant(0.4f, p1, p2, 2, 0.3f);
  auto dot = [](const t_vect3& a, const t_vect3& b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; };
  const t_vect3 c{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  EXPECT_NEAR(std::sqrt(dot(d0, d0)), 2, 1e-5);
  EXPECT_NEAR(std::sqrt(dot(d1, d1)), 2, 1e-5);
  EXPECT_NEAR(dot(d0, c), 0, 1e-4);
  EXPECT_NEAR(dot(d1, c), 0, 1e-4);
  // The lengths 2 · 2 = 4 are divided out to get the cosine. Since both vectors are orthogonal to
  // the chord, the angle between them is the turn about it; acos leaves its sense open.
  EXPECT_NEAR(std::acos(dot(d0, d1) / 4), 0.3, 1e-5);
  // Without inclination the section plane is orthogonal to the luff.
  const t_vect3 t{sk->Pt_Guindant_Spec(0.41f)[0] - sk->Pt_Guindant_Spec(0.39f)[0],
                  sk->Pt_Guindant_Spec(0.41f)[1] - sk->Pt_Guindant_Spec(0.39f)[1],
                  sk->Pt_Guindant_Spec(0.41f)[2] - sk->Pt_Guindant_Spec(0.39f)[2]};
  // t is the luff's direction at 0.4, from points 0.01 on either side. It is reduced to unit
  // length but d0 keeps its length of 2.
  EXPECT_NEAR(dot(d0, t) / std::sqrt(dot(t, t)), 0, 1e-4);
}

TEST(SkeletonConstruction, SectionsBeyondFootAndHeadProlongTheLuffAndLeech) {
  auto sk = LoadSkeleton(AvecSections({{-0.1f, -0.05f}, {0.5f, 0.5f}, {1.1f, 1.2f}}));
  EXPECT_TRUE(sk->ProfileBasEnDessousBordure());
  EXPECT_TRUE(sk->ProfileHautAuDessusCorne());
  EXPECT_FALSE(sk->BordureEditable());
  t_Contour& c = sk->contour();
  // Below the foot the factor is the height with its sign changed, above the head the height less
  // 1: −0.05 on the leech gives 0.05, and 1.2 gives 0.2. Luff and leech are prolonged separately,
  // each by its own section height.
  EXPECT_NEAR(c.guindant_prolonge().FacteurProlongationDebut(), 0.1, 1e-6);
  EXPECT_NEAR(c.chute_prolonge().FacteurProlongationDebut(), 0.05, 1e-6);
  EXPECT_NEAR(c.guindant_prolonge().FacteurProlongationFin(), 0.1, 1e-6);
  EXPECT_NEAR(c.chute_prolonge().FacteurProlongationFin(), 0.2, 1e-6);
  // No anchor on foot or head: the depth curve starts and ends on the outer sections.
  t_Profil& bas = *sk->get_sectionDeControle(0);
  t_Profil& haut = *sk->get_sectionDeControle(2);
  // The deepest point of each outer section, at its own position Po along the chord.
  const t_vect3 p0 = bas.Point_a_pos(bas.Po()), p1 = haut.Point_a_pos(haut.Po());
  const t_polygone_3d& creux = *sk->polySplineCreuxMax();
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(creux.premier()[k], p0[k], 1e-5);
    EXPECT_NEAR(creux.dernier()[k], p1[k], 1e-5);
  }
  // The law positions run from the first section to the last.
  EXPECT_NEAR(sk->get_sectionInduite(0)->posVa(), 0, 1e-6);
  EXPECT_NEAR(sk->get_sectionInduite(sk->NbSectionsInduite() - 1)->posVa(), 1, 1e-6);
  EXPECT_NEAR(haut.posVa(), 1, 1e-6);
}

}  // namespace skeleton_construction_test
