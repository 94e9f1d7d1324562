/*
 * Tests how a list of graphic items is drawn and what a new painter holds. DrawItems gives the
 * items the framing, calls UpdatePosition in passes until they settle or the passes run out, then
 * paints by rising z. The test items write to one journal, so the order across items can be
 * compared as a single sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor2d/GraphicItemList.h"
#include "editor2d/GraphicPainter.h"

namespace graphic_item_list_test {

// Records its calls in a shared journal.
struct ItemJournal : t_GraphicItem {
  std::vector<std::string>* journal;
  std::string nom;
  float z;
  float ordre;
  bool regle;
  int positions = 0;
  ItemJournal(std::vector<std::string>* j, std::string n, float p_z, float p_ordre, bool p_regle)
      : journal(j), nom(std::move(n)), z(p_z), ordre(p_ordre), regle(p_regle) {}
  bool UpdatePosition() override {
    ++positions;
    journal->push_back("pos " + nom);
    // true reports the item as settled; false asks for another pass over the whole list.
    return regle;
  }
  void Update(t_GraphicPainter&) override { journal->push_back("paint " + nom); }
  float zValue() const override { return z; }
  float UpdatePositionValue() const override { return ordre; }
  float echX() const { return f_cadrage.echX; }
};

}  // namespace graphic_item_list_test

using namespace graphic_item_list_test;

TEST(GraphicItemList, FramesRepositionsInUpdateOrderAndPaintsByAscendingZ) {
  std::vector<std::string> j;
  t_GraphicItemList l;
  // a is added first but has the larger update value and z, so insertion order cannot pass for
  // either sorting.
  auto a = std::make_unique<ItemJournal>(&j, "a", 2.0f, 1.0f, true);
  auto b = std::make_unique<ItemJournal>(&j, "b", 0.5f, 0.0f, true);
  // Taken before the move, which leaves a null; usable as long as the list keeps the item.
  ItemJournal* pa = a.get();
  l.Add(std::move(a));
  l.Add(std::move(b));
  t_cadrage c;
  c.echX = 7;
  t_GraphicPainter peintre(nullptr);
  l.DrawItems(c, peintre);
  EXPECT_EQ(j, (std::vector<std::string>{"pos b", "pos a", "paint b", "paint a"}));
  EXPECT_EQ(pa->echX(), 7);
}

TEST(GraphicItemList, OneUnsettledItemKeepsElevenPasses) {
  std::vector<std::string> j;
  t_GraphicItemList l;
  auto a = std::make_unique<ItemJournal>(&j, "a", 0, 0, true);
  auto b = std::make_unique<ItemJournal>(&j, "b", 0, 1, false);
  ItemJournal *pa = a.get(), *pb = b.get();
  l.Add(std::move(a));
  l.Add(std::move(b));
  t_GraphicPainter peintre(nullptr);
  l.DrawItems(t_cadrage{}, peintre);
  // b never settles, so the passes end at a limit of 11, and the settled a is called in each of
  // them too.
  EXPECT_EQ(pa->positions, 11);
  EXPECT_EQ(pb->positions, 11);
}

TEST(GraphicPainter, StartsWithItsInitialValues) {
  t_GraphicPainter p(nullptr);
  EXPECT_FALSE(p.IsActive());
  EXPECT_EQ(p.PenWidth(), 1.0f);
  EXPECT_EQ(p.PenColor(), clBlack);
  EXPECT_EQ(p.BrushColor(), clWhite);
  EXPECT_EQ(p.Style(), bsSolid);
  EXPECT_EQ(p.FontSize(), 0);
  EXPECT_EQ(p.FontName(), "");
  EXPECT_EQ(p.FontStyles(), 0);
  EXPECT_EQ(p.BrushTransparency(), 255);
  EXPECT_EQ(p.ViewPort(), TRect{});
  EXPECT_EQ(p.Canvas(), nullptr);
}
