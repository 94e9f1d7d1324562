// The broadseam profile values kept between redraws: the same bits as reading the spline
// again, whatever was changed on the spline in between.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "geometry/unit_spline.h"
#include "editor2d/profils_pinces.h"

namespace profils_pinces_test {

using t_valeurs = std::array<float, 7>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void Remplir(T_Spolaire& pv_s, const std::vector<t_vect2>& p_points) {
  t_polygone_2d poly;
  for (const t_vect2& p : p_points) poly.ajouter(p);
  pv_s.RemplirAvec(poly);
}

// p_precision < 0: the precise reading.
t_valeurs Direct(T_Spolaire& p_s, int32_t p_precision, t_valeurs v = {}) {
  // v is a copy of the starting values, which the reading may change or leave as they came.
  if (p_precision < 0)
    p_s.SortirValeurPrecise(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  else
    p_s.SortirValeur(v[0], v[1], v[2], v[3], v[4], v[5], v[6], p_precision);
  return v;
}

// The same call through the kept readings, so that Garde and Direct can be compared with equal
// arguments.
t_valeurs Garde(T_Spolaire& p_s, int32_t p_precision, t_valeurs v = {}) {
  if (p_precision < 0)
    t_profilsPinces::SortirValeurPrecise(p_s, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  else
    t_profilsPinces::SortirValeur(p_s, v[0], v[1], v[2], v[3], v[4], v[5], v[6], p_precision);
  return v;
}

// Bit for bit, so that NaN equals NaN and -0 differs from 0.
::testing::AssertionResult MemesBits(const t_valeurs& p_a, const t_valeurs& p_b) {
  // Seven floats without padding, so comparing raw memory compares the values bit by bit.
  if (std::memcmp(p_a.data(), p_b.data(), sizeof(t_valeurs)) == 0) return ::testing::AssertionSuccess();
  auto r = ::testing::AssertionFailure();
  for (size_t i = 0; i < 7; ++i) r << p_a[i] << "/" << p_b[i] << " ";
  return r;
}

TEST(ProfilsPinces, EveryReadingGivesTheSplinesOwnValuesAgainAndAgain) {
  const std::vector<std::vector<t_vect2>> splines = {
      {{0, 0}, {0.3f, 0.04f}, {0.6f, 0.03f}, {1, 0}},
      {{0, 0}, {0.5f, -0.02f}, {1, 0}},
      {{0, 0}, {1, 0}},
      {{0, 0}, {0.5f, kNaN}, {1, 0}},
      {{2, 1}, {3, 1.5f}, {4, 1.2f}, {5, 0.8f}, {6, 1}},
  };
  for (size_t k = 0; k < splines.size(); ++k) {
    for (int32_t precision : {-1, 0, 100, 37}) {
      SCOPED_TRACE(testing::Message() << "spline " << k << " precision " << precision);
      // Two splines in the same state: s is read through the memo and temoin directly, so neither
      // reading can prepare the other.
      T_Spolaire s, temoin;
      Remplir(s, splines[k]);
      Remplir(temoin, splines[k]);
      // The later rounds can be answered from the kept reading and must still match a direct one.
      for (int fois = 0; fois < 3; ++fois) EXPECT_TRUE(MemesBits(Garde(s, precision), Direct(temoin, precision)));
    }
  }
}

TEST(ProfilsPinces, ASplineChangedInPlaceIsReadAgain) {
  T_Spolaire s, temoin;
  const std::vector<t_vect2> a = {{0, 0}, {0.3f, 0.04f}, {0.6f, 0.03f}, {1, 0}};
  struct t_changement {
    const char* quoi;
    void (*faire)(T_Spolaire&);
  };
  Remplir(s, a);
  Remplir(temoin, a);
  // Stores readings of the first state, so that an answer kept too long would show after a change.
  for (int32_t precision : {-1, 0}) Garde(s, precision);
  // Some changes go through methods, others write poles or fields directly, so the spline cannot
  // be relied on to announce them. With "coefficients kept" a pole moves while f_equation_calcule
  // is left alone, and the memo must still agree with the direct reading.
  const t_changement changements[] = {
      {"other poles", [](T_Spolaire& x) { Remplir(x, {{0, 0}, {0.4f, 0.05f}, {0.7f, 0.02f}, {1, 0}}); }},
      {"rho", [](T_Spolaire& x) { x.SetRhoSpline(0.5f); }},
      {"one pole moved", [](T_Spolaire& x) { x.f_listePoles->set_element(1, {0.41f, 0.05f}); x.f_equation_calcule = false; }},
      {"one pole moved, coefficients kept", [](T_Spolaire& x) { x.f_listePoles->set_element(2, {0.65f, 0.03f}); }},
      {"end moved", [](T_Spolaire& x) { x.f_PFin = {2, 0}; }},
      {"point offset", [](T_Spolaire& x) { x.SetFact0ffsetPoint_a({1, 0.25f}); }},
      {"signed zero", [](T_Spolaire& x) { x.SetFact0ffsetPoint_a({1, -0.0f}); }},
      {"auto scale", [](T_Spolaire& x) { x.SetModeAutoScale(true); }},
      {"emptied", [](T_Spolaire& x) { x.vider(); }},
      {"filled again", [](T_Spolaire& x) { Remplir(x, {{0, 0}, {0.3f, 0.04f}, {0.6f, 0.03f}, {1, 0}}); }},
  };
  // The changes add up: each is made on top of the earlier ones, on both splines alike.
  for (const t_changement& c : changements) {
    SCOPED_TRACE(c.quoi);
    c.faire(s);
    c.faire(temoin);
    for (int32_t precision : {-1, 0}) EXPECT_TRUE(MemesBits(Garde(s, precision), Direct(temoin, precision)));
    // A kept answer must leave the spline marked as a direct reading leaves it, or later calls
    // could act differently.
    EXPECT_EQ(s.f_equation_calcule, temoin.f_equation_calcule);
  }
}

TEST(ProfilsPinces, TheIncomingValuesOfANaNSplineStayPartOfTheAnswer) {
  T_Spolaire s, temoin;
  Remplir(s, {{0, 0}, {0.5f, kNaN}, {1, 0}});
  Remplir(temoin, {{0, 0}, {0.5f, kNaN}, {1, 0}});
  // The first and third entries are equal, with another between them: the answer for the middle
  // one must not come back for the third.
  for (const t_valeurs& entree : {t_valeurs{}, t_valeurs{1, 0.25f, 0.5f, 1, 2, 3, 4}, t_valeurs{}})
    for (int32_t precision : {-1, 0})
      EXPECT_TRUE(MemesBits(Garde(s, precision, entree), Direct(temoin, precision, entree)));
}

TEST(ProfilsPinces, AnEmptySplineLeavesTheValuesAsTheyCame) {
  T_Spolaire vide;
  // Seven distinct values, so that a write or an exchange of two would show.
  const t_valeurs entree{1, 2, 3, 4, 5, 6, 7};
  t_valeurs v = entree;
  EXPECT_FALSE(t_profilsPinces::SortirValeurPrecise(vide, v[0], v[1], v[2], v[3], v[4], v[5], v[6]));
  EXPECT_TRUE(MemesBits(v, entree));
}

TEST(ProfilsPinces, ASplineOfTheSameStateIsAnsweredFromTheKeptReading) {
  const std::vector<t_vect2> points = {{0, 0}, {0.25f, 0.03f}, {0.55f, 0.045f}, {0.8f, 0.02f}, {1, 0}};
  // The memo is shared by the whole program and may hold readings of earlier tests; the counts
  // below need it empty.
  t_profilsPinces::vider();
  auto premiere = std::make_unique<T_Spolaire>();
  Remplir(*premiere, points);
  const t_valeurs lue = Garde(*premiere, -1);
  ASSERT_EQ(t_profilsPinces::taille(), 1u);
  // Destroys the first spline: the kept reading must not depend on that object being alive.
  premiere.reset();
  // Another object (another window, the same sail opened again) in the same state.
  T_Spolaire seconde, temoin;
  Remplir(seconde, points);
  Remplir(temoin, points);
  EXPECT_TRUE(MemesBits(Garde(seconde, -1), lue));
  EXPECT_TRUE(MemesBits(lue, Direct(temoin, -1)));
  // Its coefficients were computed by the first reading, as they are without the memo.
  EXPECT_TRUE(seconde.f_equation_calcule);
  Garde(seconde, -1);
  EXPECT_EQ(t_profilsPinces::taille(), 1u);
  // The sampled reading is another entry; so is the same state with a pole moved.
  Garde(seconde, 0);
  EXPECT_EQ(t_profilsPinces::taille(), 2u);
  // Only y moves, from 0.045 to 0.046, and f_equation_calcule is not reset: the poles themselves
  // have to be part of what identifies a reading.
  seconde.f_listePoles->set_element(2, {0.55f, 0.046f});
  Garde(seconde, -1);
  EXPECT_EQ(t_profilsPinces::taille(), 3u);
  t_profilsPinces::vider();
  EXPECT_EQ(t_profilsPinces::taille(), 0u);
}

TEST(ProfilsPinces, SmoothedCurvesComeBackPointForPointForTheSamePointsAndCount) {
  // The second set differs from the first in one y, 0.081 for 0.08; the others are a single point,
  // none, and one with a NaN.
  const std::vector<std::vector<t_vect2>> entrees = {
      {{0, 0}, {0.2f, 0.05f}, {0.5f, 0.08f}, {0.9f, 0.03f}, {1, 0}},
      {{0, 0}, {0.2f, 0.05f}, {0.5f, 0.081f}, {0.9f, 0.03f}, {1, 0}},
      {{3, 1}},
      {},
      {{0, 0}, {0.5f, kNaN}, {1, 0}},
  };
  // Five point sets by four counts make 20 curves a pass; the second pass asks for each again
  // after the others were asked.
  for (int fois = 0; fois < 2; ++fois)
    for (size_t k = 0; k < entrees.size(); ++k)
      for (int32_t n : {1000, 7, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "points " << k << " count " << n << " pass " << fois);
        t_polygone_2d points, garde, temoin;
        for (const t_vect2& p : entrees[k]) points.ajouter(p);
        garde.ajouter({9, 9});  // emptied first, as by the sampling
        t_profilsPinces::FillPolyCourbeSpolaire(points, n, garde);
        T_Spolaire s;
        s.RemplirAvec(points);
        s.FillPolyCourbe(n, temoin);
        // Stops here if the counts differ, since memcmp below reads as many bytes from temoin as
        // garde holds.
        ASSERT_EQ(garde.Count(), temoin.Count());
        // Bit for bit; an empty list may have no storage to compare.
        if (!garde.Items().empty()) {
          EXPECT_EQ(std::memcmp(garde.Items().data(), temoin.Items().data(), garde.Items().size() * sizeof(t_vect2)), 0);
        }
      }
}

}  // namespace profils_pinces_test
