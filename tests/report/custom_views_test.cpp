// The page set's ordering and its list texts, the custom views' gallery, view-point kinds
// and layer list.

#include <gtest/gtest.h>

#include <QPicture>

#include <memory>
#include <string>
#include <vector>

#include "report/affichage_info.h"
#include "report/custom_views.h"
#include "report/report_settings.h"

namespace custom_views_test {

// Returns a copy, so a list taken before a move can be compared with the page set after it.
std::vector<std::string> titres(const t_GestionPagesReport& p_pages) { return p_pages.f_titres; }

TEST(PagesRapport, MovingPastTheEndsChangesNothing) {
  t_GestionPagesReport pages(false);
  const std::vector<std::string> avant = titres(pages);
  EXPECT_FALSE(pages.MonterPage(0));
  EXPECT_FALSE(pages.DescendrePage(pages.Count() - 1));
  // Positions outside the list are refused in the same way as moves past an end: the call returns
  // false and nothing is swapped.
  EXPECT_FALSE(pages.MonterPage(-1));
  EXPECT_FALSE(pages.DescendrePage(pages.Count()));
  EXPECT_EQ(titres(pages), avant);
  // Page numbers identify pages and have gaps, so they must not be confused with positions in the
  // list.
  EXPECT_EQ(pages.f_numerosPages, (std::vector<int32_t>{0, 1, 2, 5, 6, 7}));
}

// Titles, keys, numbers and selection are parallel lists indexed by position. If a move skipped
// one of them, a page would take on its neighbour's key or selection.
TEST(PagesRapport, MovesSwapAllFourLists) {
  t_GestionPagesReport pages(false);
  ASSERT_TRUE(pages.DescendrePage(2));  // Measurement Check List below String sail
  EXPECT_EQ(pages.f_titres[3], "Measurement Check List");
  EXPECT_EQ(pages.f_cles[3], "MeasurementCheckList");
  EXPECT_EQ(pages.f_numerosPages[3], 2);
  // The selected check list took its tick down with it, and the unselected String sail page now
  // sits at index 2.
  EXPECT_TRUE(pages.f_selection[3]);
  EXPECT_FALSE(pages.f_selection[2]);
  ASSERT_TRUE(pages.MonterPage(3));
  EXPECT_EQ(pages.f_cles[2], "MeasurementCheckList");

  t_GestionPagesReport une(false);
  // All four lists shrink together to stay the same length. The one page left is both first and
  // last, so it cannot move down.
  while (une.Count() > 1) {
    une.f_cles.pop_back();
    une.f_titres.pop_back();
    une.f_numerosPages.pop_back();
    une.f_selection.pop_back();
  }
  EXPECT_FALSE(une.DescendrePage(0));
}

TEST(PagesRapport, ListTextsNumberSelectedPagesOnly) {
  t_GestionPagesReport pages(false);
  EXPECT_EQ(pages.TextesListe(),
            (std::vector<std::string>{"Page 1: Panel Layout", "Page 2: Patch Layout", "Page 3: Measurement Check List",
                                      "------- String sail", "------- Custom", "------- Production details"}));
  // Deselecting the first page turns its number into dashes and shifts the count, so Patch Layout
  // goes from Page 2 to Page 1.
  pages.f_selection[0] = false;
  EXPECT_EQ(pages.TextesListe()[0], "------- Panel Layout");
  EXPECT_EQ(pages.TextesListe()[1], "Page 1: Patch Layout");
  pages.SelectionnerTout(true);
  const std::vector<std::string> tous = pages.TextesListe();
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // test.
  for (size_t i = 0; i < tous.size(); ++i) EXPECT_EQ(tous[i].rfind("Page " + std::to_string(i + 1) + ": ", 0), 0u);
}

// The width serves as the picture's identity, letting a test tell which view is shown.
std::unique_ptr<QPicture> image(int p_largeur) {
  auto p = std::make_unique<QPicture>();
  p->setBoundingRect(QRect(0, 0, p_largeur, 10));
  return p;
}

TEST(GalerieVues, DeletingAndNavigating) {
  t_galerieVues g;
  EXPECT_EQ(g.TextePosition(), "");
  EXPECT_FALSE(g.Supprimer());
  EXPECT_FALSE(g.Suivant());
  g.Ajouter(image(1));
  EXPECT_EQ(g.TextePosition(), "1/1");
  EXPECT_TRUE(g.Supprimer());
  EXPECT_EQ(g.TextePosition(), "");
  EXPECT_EQ(g.VueCourante(), nullptr);
  g.Ajouter(image(1));
  EXPECT_EQ(g.TextePosition(), "1/1");

  g.Ajouter(image(2));
  g.Ajouter(image(3));
  // Each added view becomes the current one, so the position is already last and Dernier has
  // nothing to do.
  EXPECT_EQ(g.TextePosition(), "3/3");
  EXPECT_FALSE(g.Dernier());
  EXPECT_TRUE(g.Precedent());
  EXPECT_TRUE(g.Supprimer());  // the middle one: the next shows
  EXPECT_EQ(g.TextePosition(), "2/2");
  // Width 3 proves that the view after the deleted one took its place; the position number alone
  // would not.
  EXPECT_EQ(g.VueCourante()->boundingRect().width(), 3);
  EXPECT_TRUE(g.Supprimer());  // the last one: the previous shows
  EXPECT_EQ(g.TextePosition(), "1/1");
  EXPECT_FALSE(g.Premier());
  EXPECT_FALSE(g.Precedent());
  EXPECT_TRUE(g.Remplacer(image(7)));
  EXPECT_EQ(g.VueCourante()->boundingRect().width(), 7);
}

TEST(VuesCustom, ViewPointKindsAndSavedNames) {
  // The kinds do not follow the list positions, and the sixth position gives -1.
  const int32_t genres[] = {0, 3, 2, 5, 4, -1};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(GenreVuePredefinie(i), genres[i]) << i;
  EXPECT_EQ(TexteVueEnregistree("Mine", true), "Mine [Ortho]");
  EXPECT_EQ(TexteVueEnregistree("Mine", false), "Mine [persp]");
}

TEST(VuesCustom, LayerListKeepsCheckedItemsAndDrawsPatchesLast) {
  t_liste_affichage_info calques;
  RemplirAffichagesVueCustom(calques, 3);
  std::vector<t_elementCoche> elements;
  // Every layer starts unticked, so only the names passed to cocher below can reach the result.
  for (int32_t i = 0; i < calques.Count(); ++i) elements.push_back({calques[i].nom, false});
  auto cocher = [&](const char* p_nom) {
    for (t_elementCoche& e : elements)
      if (e.texte == p_nom) e.coche = true;
  };
  // The ticking order is deliberately unlike the expected one, showing that the result's order
  // does not come from it. Patches is ticked first but ends up after Details.
  for (const char* nom : {"Patches", "Battens & Slides", "Seams", "Details", "Sail outline", "Panels"}) cocher(nom);
  // The number and material lists set their flags separately for each layer: Panels shows
  // materials without numbers, Patches the reverse.
  const std::vector<t_elementCoche> numeros = {{"Panels", false}, {"Patches", true}, {"Battens & Slides", false}};
  const std::vector<t_elementCoche> matieres = {{"Panels", true}, {"Patches", false}};
  const auto liste = CalculerAffichagesVueCustom(calques, elements, numeros, matieres);
  std::vector<std::string> noms;
  for (int32_t i = 0; i < liste->Count(); ++i) noms.push_back((*liste)[i].nom);
  EXPECT_EQ(noms, (std::vector<std::string>{"Sail outline", "Panels", "Seams", "Details", "Patches", "Battens & Slides"}));
  const t_liste_affichage_info& l = *liste;
  EXPECT_FALSE(l[l.IndexOfGenre(GA_Panels)].afficherNumeros);
  EXPECT_TRUE(l[l.IndexOfGenre(GA_Panels)].afficherMatieres);
  EXPECT_TRUE(l[l.IndexOfGenre(GA_Patches)].afficherNumeros);
  EXPECT_FALSE(l[l.IndexOfGenre(GA_Patches)].afficherMatieres);
  EXPECT_TRUE(l[l.IndexOfGenre(GA_Seams)].afficherNumeros);  // no item of its name
  EXPECT_EQ(l[l.IndexOfGenre(GA_BattensSlides)].epaisseurTrait, 4);  // Round(4.5), half to even
}

}  // namespace custom_views_test
