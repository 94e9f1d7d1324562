/*
 * Runs the equation solver on small functions with known solutions and checks the points it
 * evaluates, its failure flag and its iteration count. The solver either searches for a bracket by
 * steps from a start point or takes one as given, then refines it by halving or by regula falsi.
 * Fonction wraps a function and logs its arguments, which makes the path visible. Pompe hooks the
 * message pump to count calls and, where asked, to raise the stop flag in the middle of a run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/process_messages.h"

namespace {

// Records every x the solver evaluates.
struct Fonction {
  std::function<double(double)> g;
  std::vector<float> xs = {};
  // The returned function keeps a pointer to this object, so the Fonction must stay alive and in
  // place while the solver uses it. g works in double and its result is rounded to float on
  // return.
  std::function<float(float)> f() {
    return [this](float x) {
      xs.push_back(x);
      return float(g(x));
    };
  }
};

// Installs a counting message pump for the length of a test.
class Pompe {
 public:
  explicit Pompe(std::function<void()> extra = {}) : extra_(std::move(extra)) {
    SetProcessMessagesHook([this] {
      ++appels;
      // Calling an empty std::function throws, hence the test. The count goes up before the extra
      // action runs.
      if (extra_) extra_();
    });
  }
  // The installed hook points to this object, so it must be cleared before the object goes away. A
  // hook set earlier is not put back.
  ~Pompe() { SetProcessMessagesHook({}); }
  int appels = 0;

 private:
  std::function<void()> extra_;
};

}  // namespace

TEST(Solver, BracketsByStepsThenHalves) {
  Fonction identite{[](double x) { return x; }};
  Pompe pompe;
  int32_t failed = -1, iterations = -1;
  float reached = 0;
  float x = resoudre_equation_fonction(false, false, 100, identite.f(), 2, 1e-3f, 0, 0.5f, failed,
                                       iterations, reached, nullptr, true, false);
  // f(0), f(0.5), three steps to 2, then the middle of [0, 2].
  ASSERT_GE(identite.xs.size(), 6u);
  // The bracket starts at x0 and not at the previous step, which is why the sixth point is 1 and
  // not 1.75.
  EXPECT_EQ(std::vector<float>(identite.xs.begin(), identite.xs.begin() + 6),
            (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 1}));
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(x, 2, 1e-3);
  EXPECT_EQ(reached, x);
  EXPECT_GT(iterations, 0);
  // One pump per search step, three per refinement.
  EXPECT_EQ(pompe.appels, 3 + 3 * iterations);

  // Without processMessages the pump stays idle.
  pompe.appels = 0;
  resoudre_equation(false, false, 100, identite.f(), 2, 1e-3f, 0, 0.5f, failed, iterations, nullptr,
                    false, false);
  EXPECT_EQ(pompe.appels, 0);
}

TEST(Solver, TurnsBackWhenTheFirstStepMovesAway) {
  struct Case {
    const char* what;
    double (*g)(double);
    float target;
  };
  // Both rows have their solution at x = -3. At x = 1 the value is one further from the target
  // than at 0, so the search restarts on the other side with -1 and then -2.
  const Case cases[] = {{"decreasing f, target above f(x0)", [](double x) { return -x; }, 3},
                        {"increasing f, target below f(x0)", [](double x) { return x; }, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fonction f{c.g};
    int32_t failed, iterations;
    float reached;
    float x = resoudre_equation_fonction(false, false, 100, f.f(), c.target, 1e-4f, 0, 1, failed,
                                         iterations, reached, nullptr, false, false);
    EXPECT_EQ(failed, 0);
    EXPECT_NEAR(x, -3, 1e-4);
    EXPECT_EQ(f.xs[1], 1.0f);
    EXPECT_EQ(f.xs[2], -1.0f);
    EXPECT_EQ(f.xs[3], -2.0f);
  }
  // A decreasing f with the target below f(x0) keeps going forward.
  Fonction f{[](double x) { return -x; }};
  int32_t failed, iterations;
  float reached;
  // f(1) = -1 is closer to -3 than f(0) = 0, so the search goes on to 2 without trying -1.
  float x = resoudre_equation_fonction(false, false, 100, f.f(), -3, 1e-4f, 0, 1, failed, iterations,
                                       reached, nullptr, false, false);
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(x, 3, 1e-4);
  EXPECT_EQ(f.xs[2], 2.0f);
}

TEST(Solver, RegulaFalsiSolvesALinearFunctionInOneRefinement) {
  Fonction f{[](double x) { return 2 * x + 1; }};
  int32_t failed, iterations;
  float reached;
  // f(0) = 1 and f(4) = 9, so interpolation gives 4 * (5 - 1) / (9 - 1) = 2, which is exact.
  float x = resoudre_equation_fonction(true, true, 100, f.f(), 5, 1e-6f, 0, 4, failed, iterations,
                                       reached, nullptr, false, false);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(reached, 5.0f);
  EXPECT_EQ(iterations, 1);
  EXPECT_EQ(failed, 0);
}

TEST(Solver, AGivenBracketIsNotChecked) {
  // The target 5 is outside [0, 2]: the refinement runs until the bracket stops shrinking.
  Fonction f{[](double x) { return x; }};
  int32_t failed, iterations;
  float reached;
  float x = resoudre_equation_fonction(true, false, 1000, f.f(), 5, 1e-6f, 0, 2, failed, iterations,
                                       reached, nullptr, false, false);
  EXPECT_EQ(f.xs[0], 0.0f);
  EXPECT_EQ(f.xs[1], 2.0f);
  EXPECT_EQ(f.xs[2], 1.0f);
  // Each middle gives a value below 5, so the lower end climbs through 1, 1.5 and 1.75 towards 2.
  // Float resolution runs out well before the limit of 1000.
  EXPECT_EQ(failed, 1);
  EXPECT_GT(iterations, 10);
  EXPECT_LT(iterations, 1000);
  EXPECT_NEAR(x, 2, 1e-6);
}

TEST(Solver, FailuresStillReturnAPoint) {
  int32_t failed, iterations;
  float reached;
  // Never bracketed: x0 back, no refinement.
  Fonction carre{[](double x) { return x * x + 1; }};
  // The function never drops below 1, so 0 is out of reach. f(0.5) = 1.25 and f(0.75) = 1.5625
  // turn the search towards 0.25.
  float x = resoudre_equation_fonction(false, false, 20, carre.f(), 0, 1e-4f, 0.5f, 0.25f, failed,
                                       iterations, reached, nullptr, false, false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(x, 0.5f);
  EXPECT_EQ(iterations, 0);
  EXPECT_EQ(carre.xs.size(), 3u + 20u) << "f(x0), f(x0 + step), f(x0 - step) and 20 steps";

  // A change of slope ends the search early.
  Fonction bosse{[](double x) { return 5 - (x - 2) * (x - 2); }};
  // The curve peaks at 5 for x = 2, below the target 10. The values rise up to 2 and fall to 4.75
  // at 2.5, where the last argument makes the search give up.
  x = resoudre_equation_fonction(false, false, 20, bosse.f(), 10, 1e-4f, 0, 0.5f, failed, iterations,
                                 reached, nullptr, false, true);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(bosse.xs.back(), 2.5f);

  // The iteration limit.
  Fonction identite{[](double x) { return x; }};
  // The middles are 2, 1 and 1.5, as 1.3 lies in [0, 2] and then in [1, 2]. The last one is
  // returned although the tolerance is not met.
  x = resoudre_equation_fonction(true, false, 3, identite.f(), 1.3f, 1e-6f, 0, 4, failed, iterations,
                                 reached, nullptr, false, false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(iterations, 3);
  EXPECT_EQ(x, 1.5f);
  EXPECT_EQ(reached, 1.5f);
}

TEST(Solver, AStopFlagSetByThePumpEndsTheRun) {
  int32_t stop = 0;
  Pompe pompe([&stop] { stop = 1; });
  Fonction identite{[](double x) { return x; }};
  int32_t failed, iterations;
  float reached;
  // The flag rises during the first refinement, whose middle, 2, is still counted and returned.
  float x = resoudre_equation_fonction(true, false, 100, identite.f(), 1.3f, 1e-6f, 0, 4, failed,
                                       iterations, reached, &stop, true, false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(iterations, 1);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(reached, 2.0f);

  // During the bracket search the start comes back.
  stop = 0;
  // The count of three below, f(0), f(1) and one step, holds only if the points of the first run
  // are dropped.
  identite.xs.clear();
  x = resoudre_equation_fonction(false, false, 100, identite.f(), 10, 1e-6f, 0, 1, failed, iterations,
                                 reached, &stop, true, false);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(iterations, 0);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(identite.xs.size(), 3u);
}
