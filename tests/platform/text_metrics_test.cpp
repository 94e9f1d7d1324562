/*
 * Checks text measuring through a replaceable service shared by the process, with a fixed-ratio
 * measure answering when none is installed.
 */
#include "platform/text_metrics.h"

#include <gtest/gtest.h>

namespace {

class Fixe : public TextMetricsService {
public:
  t_tailleTexte mesurer(const std::string&, const std::string&, int32_t) override { return {100, 50}; }
};

}  // namespace

TEST(TextMetrics, WithoutAServiceTheFixedRatioMeasureAnswers) {
  TextMetricsService* previous = setTextMetrics(nullptr);
  const t_tailleTexte t = MesurerTexte("abcd", "txt", 88);
  // 4 characters at half the height of 88 give a width of 176.
  EXPECT_DOUBLE_EQ(t.largeur, 4 * 0.5 * 88);
  EXPECT_DOUBLE_EQ(t.hauteur, 88);
  // Characters are counted, not bytes.
  EXPECT_DOUBLE_EQ(MesurerTexte("été", "", 10).largeur, 15);
  EXPECT_DOUBLE_EQ(MesurerTexte("", "", 10).largeur, 0);
  setTextMetrics(previous);
}

TEST(TextMetrics, AnInstalledServiceAnswersUntilRemoved) {
  Fixe fixe;
  TextMetricsService* previous = setTextMetrics(&fixe);
  EXPECT_EQ(&textMetrics(), &fixe);
  EXPECT_DOUBLE_EQ(MesurerTexte("x", "txt", 88).largeur, 100);
  // setTextMetrics returns the service it replaces. Restoring is needed here because fixe is a
  // local and would leave a dangling pointer behind.
  EXPECT_EQ(setTextMetrics(previous), &fixe);
  EXPECT_DOUBLE_EQ(MesurerTexte("x", "txt", 88).largeur, 44);
}

TEST(TextMetrics, FixedRatiosAreTheGivenOnes) {
  FixedRatioTextMetrics mesure(0.25, 2);
  const t_tailleTexte t = mesure.mesurer("ab", "any", 40);
  // 2 characters * 0.25 * 40 = 20 wide, and 2 * 40 = 80 high.
  EXPECT_DOUBLE_EQ(t.largeur, 20);
  EXPECT_DOUBLE_EQ(t.hauteur, 80);
}
