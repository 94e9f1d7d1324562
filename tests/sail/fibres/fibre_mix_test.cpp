// Fibre mixes (head width, fibre positions, denier and mass per metre) and the fibre
// catalogue with its display lines.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "sail/zones/fibre_mix.h"

namespace fibre_mix_test {

// Adjacent floats near 3500 are about 0.00024 apart, so for the total denier this tolerance asks
// for the exact value; for the mass and the widths it leaves room for rounding.
constexpr float kTolerance = 1e-6f;

// Deniers 1000, 1500, 1000 with spacings 0.002 and 0.003.
void remplirMelangeTroisFibres(t_FibreList& p_mix) {
  const char* noms[] = {"Aramid A", "Carbon B", "Aramid C"};
  const float deniers[] = {1000, 1500, 1000};
  for (int i = 0; i < 3; ++i) {
    p_mix.listeFibreName().Add(noms[i]);
    p_mix.listeFibreDenier().Ajouter(deniers[i]);
  }
  // There is one spacing fewer than there are fibres: spacing i lies between fibre i and fibre i +
  // 1, and their sum, 0.005, is the head width.
  p_mix.listeSpaceBetweenFibre().Ajouter(0.002f);
  p_mix.listeSpaceBetweenFibre().Ajouter(0.003f);
}

TEST(FibreList, ThreeFibresGiveDenierMassWidthAndCentredPositions) {
  t_FibreList mix;
  remplirMelangeTroisFibres(mix);
  EXPECT_NEAR(mix.TotalDenier(), 3500, kTolerance);
  // Denier is grams per 9000 m, so the mass is 3500 / 9000 = 0.3888889 g per metre.
  EXPECT_NEAR(mix.GetFibreWeightPerM(), 0.3888889, kTolerance);
  EXPECT_NEAR(mix.GetTotalWidthHead(), 0.005, kTolerance);
  // A position is the sum of the spacings before the fibre less half the head width: 0 - 0.0025,
  // 0.002 - 0.0025 and 0.005 - 0.0025.
  const float positions[] = {-0.0025f, -0.0005f, 0.0025f};
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(mix.GetPosFibreOnHead(i), positions[i], kTolerance) << "fibre " << i;
  // Past the last fibre every spacing is taken; before the first, none.
  EXPECT_NEAR(mix.GetPosFibreOnHead(7), 0.0025, kTolerance);
  EXPECT_NEAR(mix.GetPosFibreOnHead(-1), -0.0025, kTolerance);
}

TEST(FibreList, EmptyMixGivesZeros) {
  t_FibreList mix;
  EXPECT_EQ(mix.TotalDenier(), 0);
  EXPECT_EQ(mix.GetTotalWidthHead(), 0);
  EXPECT_EQ(mix.GetFibreWeightPerM(), 0);
  EXPECT_EQ(mix.GetPosFibreOnHead(0), 0);
}

TEST(FibreList, ResetEmptiesTextsAndLists) {
  t_FibreList mix;
  remplirMelangeTroisFibres(mix);
  mix.SetIdentMix("MIX-7");
  mix.SetCommentMix("Two aramids around a carbon");
  // Names, deniers and spacings are matched by index, so they have to be emptied together; a
  // leftover entry would shift the next mix filled into the same object.
  mix.Reset();
  EXPECT_EQ(mix.IdentMix(), "");
  EXPECT_EQ(mix.CommentMix(), "");
  EXPECT_EQ(mix.listeFibreName().Count(), 0);
  EXPECT_EQ(mix.listeFibreDenier().Count(), 0);
  EXPECT_EQ(mix.listeSpaceBetweenFibre().Count(), 0);
}

std::unique_ptr<t_itemCatalogueFibre> fibre(const std::string& p_nom, float p_densite, float p_module1,
                                            float p_module2, float p_tenacite) {
  auto item = std::make_unique<t_itemCatalogueFibre>();
  item->SetFibreName(p_nom);
  item->SetDensity(p_densite);
  item->SetModulus1(p_module1);
  item->SetModulus2(p_module2);
  item->SetTenacity(p_tenacite);
  return item;
}

// One value above the threshold is enough to print the four figures, zeros included; otherwise the
// line is the bare name with no trailing space. Modulus 1 is shown in gr/den and modulus 2 in Gpa.
// 950.25 is exact in binary and must give 950.3, whereas printf, which rounds such ties to even,
// would give 950.2.
TEST(ItemCatalogueFibre, ComboLines) {
  struct Cas {
    float densite, module1, module2, tenacite;
    std::string ligne;
  } cas[] = {
      {1.44f, 0, 0, 0, "Twaron 1000  - 1.4gr/cm3  - 0.0gr/den  - 0.0Gpa  - 0.0grF/den "},
      {0, 0, 0, 0, "Twaron 1000"},
      // 0.001 is not above the threshold; a negative value never counts.
      {0.001f, 0, -5, 0, "Twaron 1000"},
      {0, 0, 0, 0.0011f, "Twaron 1000  - 0.0gr/cm3  - 0.0gr/den  - 0.0Gpa  - 0.0grF/den "},
      {1.45f, 950.25f, 120.06f, 23.5f, "Twaron 1000  - 1.5gr/cm3  - 950.3gr/den  - 120.1Gpa  - 23.5grF/den "},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(fibre("Twaron 1000", c.densite, c.module1, c.module2, c.tenacite)->RetourneLigneCombo(), c.ligne);
}

// A stream using this facet writes 1200.5 as 1.200,5. The grouping string holds the char value 3,
// not the digit, which means groups of three.
struct VirguleDecimale : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(ItemCatalogueFibre, ComboLineIgnoresTheProcessLocale) {
  // The locale takes ownership of the facet, so the bare new needs no delete. A locale built this
  // way has no name, and making it global leaves the C locale unchanged, hence the separate
  // setlocale below.
  std::locale sauvee = std::locale::global(std::locale(std::locale::classic(), new VirguleDecimale));
  // The result is null where this locale is not installed; the test then still covers the C++
  // global locale.
  const bool allemand = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  const std::string ligne = fibre("Dyneema", 0.97f, 1200.5f, 0, 0)->RetourneLigneCombo();
  // The locales are put back before the comparison, so later tests do not inherit the decimal
  // comma even when it fails.
  std::locale::global(sauvee);
  if (allemand) std::setlocale(LC_ALL, "C");
  EXPECT_EQ(ligne, "Dyneema  - 1.0gr/cm3  - 1200.5gr/den  - 0.0Gpa  - 0.0grF/den ");
}

TEST(CatalogueFibre, ReadsOutOfRangeAsNoneAndIgnoresBadRemovals) {
  t_CatalogueFibre catalogue;
  catalogue.ajouter(fibre("A", 1.44f, 0, 0, 0));
  catalogue.ajouter(fibre("B", 0, 0, 0, 0));
  EXPECT_EQ(catalogue.get_element(1)->FibreName(), "B");
  EXPECT_EQ(catalogue.get_element(2), nullptr);
  EXPECT_EQ(catalogue.get_element(-1), nullptr);
  // With two fibres, index 2 is the first one past the end. Both bad removals must neither throw
  // nor change the count.
  catalogue.supprimer(2);
  catalogue.supprimer(-1);
  EXPECT_EQ(catalogue.Count(), 2);
  catalogue.supprimer(0);
  ASSERT_EQ(catalogue.Count(), 1);
  EXPECT_EQ(catalogue.get_element(0)->FibreName(), "B");
  catalogue.vider();
  EXPECT_EQ(catalogue.Count(), 0);
}

TEST(CatalogueFibre, DisplayLinesAreRebuiltOnEachRead) {
  t_CatalogueFibre catalogue;
  catalogue.ajouter(fibre("A", 1.44f, 0, 0, 0));
  catalogue.ajouter(fibre("B", 0, 0, 0, 0));
  EXPECT_EQ(catalogue.ListeFibreAffichage().Lines(),
            (std::vector<std::string>{"A  - 1.4gr/cm3  - 0.0gr/den  - 0.0Gpa  - 0.0grF/den ", "B"}));
  // The catalogue is not told of this change, so lines kept from the first read would still show
  // the old name.
  catalogue.get_element(1)->SetFibreName("B2");
  catalogue.supprimer(0);
  EXPECT_EQ(catalogue.ListeFibreAffichage().Lines(), (std::vector<std::string>{"B2"}));
  catalogue.vider();
  EXPECT_EQ(catalogue.ListeFibreAffichage().Count(), 0);
}

}  // namespace fibre_mix_test
