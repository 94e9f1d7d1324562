/*
 * Pins down how items, choice lists, templates and template sets behave when they are copied,
 * compared, searched, reordered and emptied. Most tests start from the shared full template,
 * change one thing, and look at the result through the similarity checks or by position. Three
 * rules come back throughout: copies own their pictures, lookups by identifier or name ignore case
 * while similarity does not, and the parallel lists of a choice list stay aligned when choices are
 * added, moved or removed. The last tests show how shared choice lists travel from a reference
 * template to the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "details_fixture.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "production_details/production_details.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace production_details_model_test {

using namespace detailstest;

namespace {

// Reduces a list to its titles in order, so a test of moves or insertions can compare the whole
// sequence at once.
std::vector<std::string> Titles(const Liste& l) {
  std::vector<std::string> titles;
  for (const auto& e : l.Items()) titles.push_back(e->f_title);
  return titles;
}

// Three items that differ in their titles alone, so a changed order is easy to tell.
std::unique_ptr<Liste> ABC() {
  auto l = std::make_unique<Liste>();
  l->ajouter(Item(Type::Text, "A", ""));
  l->ajouter(Item(Type::Text, "B", ""));
  l->ajouter(Item(Type::Text, "C", ""));
  return l;
}

}  // namespace

// A new item shows by default, since its visibility flag starts true, and -1 stands in both print
// sizes until a size is given.
TEST(ProductionDetailsItem, StartsWithTheDefaults) {
  const Elem e;
  EXPECT_EQ(e.f_datatype, Type::CategoryTitle);
  EXPECT_EQ(e.f_optionElem, 0);
  EXPECT_FALSE(e.f_checked);
  EXPECT_FALSE(e.f_ManualOverride);
  EXPECT_TRUE(e.f_elemVisibleFromFormula);
  EXPECT_EQ(e.f_picturePrintWidth, -1.0f);
  EXPECT_EQ(e.f_picturePrintHeight, -1.0f);
  EXPECT_EQ(e.f_picture, nullptr);
  EXPECT_FALSE(e.f_titleFontStyle.Enabled());
  EXPECT_FALSE(e.f_valueFontStyle.Enabled());
}

// The options share one integer: 1 hidden, 2 same line, 4 hidden from template, 8 not printed from
// template. Every setter must leave the other bits as they are, because the whole integer is
// compared here.
TEST(ProductionDetailsItem, OptionSettersTouchOnlyTheirBit) {
  Elem e;
  e.SetOption_MemeLigne(true);
  // Setting an option twice must leave 2. Adding the bit instead of combining it would give 4.
  e.SetOption_MemeLigne(true);
  EXPECT_EQ(e.f_optionElem, 2);
  e.SetOption_Hidden(true);
  e.SetOption_NotPrintedFromTemplate(true);
  EXPECT_EQ(e.f_optionElem, 1 | 2 | 8);
  EXPECT_TRUE(e.Option_Hidden());
  EXPECT_TRUE(e.Option_MemeLigne());
  EXPECT_FALSE(e.Option_HiddenFromTemplate());
  EXPECT_TRUE(e.Option_NotPrintedFromTemplate());
  e.SetOption_MemeLigne(false);
  // This bit is already clear. Clearing it again must not disturb the rest: 11 becomes 9 by the
  // line above and stays 9 here.
  e.SetOption_HiddenFromTemplate(false);
  EXPECT_EQ(e.f_optionElem, 1 | 8);
  e.SetOption_HiddenFromTemplate(true);
  EXPECT_EQ(e.f_optionElem, 1 | 4 | 8);
}

// Covers both ways to copy: copie makes a new item, copierValeursFrom overwrites an existing one.
// Each must carry every field, empty ones included.
TEST(ProductionDetailsItem, CopyCarriesEveryFieldAndAPictureOfItsOwn) {
  const auto source = FullTemplate("T");
  Elem& note = *source->get_ElemSailProductionDetails(4);
  // The template leaves this flag at its default of false, so without this line a copy that forgot
  // it would look right.
  note.f_checked = true;
  const auto copy = Elem::copie(note);
  EXPECT_TRUE(copy->IsElemSailProductionDetailsSimilar(note, true, true, true, true, true, true, true,
                                                       true, true, true));
  EXPECT_TRUE(copy->f_checked);
  ASSERT_NE(copy->f_picture, nullptr);
  // Different pointers with equal pixels prove a deep copy: either item can drop or replace its
  // picture without affecting the other.
  EXPECT_NE(copy->f_picture.get(), note.f_picture.get());
  EXPECT_EQ(*copy->f_picture, *note.f_picture);

  // The target starts as the text item, which has a formula and a manual override. The category
  // title has neither, so the checks below show that empty and false values replace what was
  // there.
  Elem target = *source->get_ElemSailProductionDetails(1);
  target.copierValeursFrom(*source->get_ElemSailProductionDetails(0));
  EXPECT_EQ(target.f_title, "Cloth");
  EXPECT_EQ(target.f_picture, nullptr);
  EXPECT_EQ(target.f_valueFormula, "");
  EXPECT_FALSE(target.f_ManualOverride);
}

// Some fields are compared in all cases, others when their switch is on. Each row changes one
// field of the text item, and the loop tries it with all switches on, all off, its own switch
// alone, and all but its own.
TEST(ProductionDetailsItem, SimilarityFollowsItsSwitches) {
  const auto l = FullTemplate("T");
  const Elem& ref = *l->get_ElemSailProductionDetails(1);
  struct Case {
    const char* what;
    void (*change)(Elem&);
    int switchIndex;  // -1: always tested
  };
  // The changes are chosen against the values of item 1: it is hidden, has both formulas and is
  // not visible from its formula, so those rows turn the setting back. The title and identifier
  // rows change case only, which must count as a difference.
  const Case cases[] = {
      {"title", [](Elem& e) { e.f_title = "luff tape"; }, -1},
      {"identifier", [](Elem& e) { e.f_ID = "lufftape"; }, -1},
      {"choice list", [](Elem& e) { e.f_comboRef = "x"; }, -1},
      {"type", [](Elem& e) { e.f_datatype = Type::Numeric; }, -1},
      {"picture file", [](Elem& e) { e.f_pictureFilename = "a.png"; }, -1},
      {"print height", [](Elem& e) { e.f_picturePrintHeight = -0.99f; }, -1},
      {"value", [](Elem& e) { e.f_value = "x"; }, 0},
      {"checked", [](Elem& e) { e.f_checked = true; }, 1},
      {"hidden", [](Elem& e) { e.SetOption_Hidden(false); }, 2},
      {"same line", [](Elem& e) { e.SetOption_MemeLigne(true); }, 3},
      {"hidden from template", [](Elem& e) { e.SetOption_HiddenFromTemplate(true); }, 4},
      {"not printed", [](Elem& e) { e.SetOption_NotPrintedFromTemplate(true); }, 5},
      {"value formula", [](Elem& e) { e.f_valueFormula = ""; }, 6},
      {"condition formula", [](Elem& e) { e.f_conditionFormula = ""; }, 7},
      {"visible", [](Elem& e) { e.f_elemVisibleFromFormula = true; }, 8},
      {"value style", [](Elem& e) { e.f_valueFontStyle = t_fontStyle{}; }, 9},
      {"title style", [](Elem& e) { e.f_titleFontStyle = BoldStyle(); }, 9},
  };
  // Sets one switch (on), or the whole row when all is true. Passing -1 and false leaves every
  // switch off.
  auto similar = [&](const Elem& e, int on, bool all) {
    bool s[10];
    for (int i = 0; i < 10; ++i) s[i] = all || i == on;
    return e.IsElemSailProductionDetailsSimilar(ref, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                                                s[8], s[9]);
  };
  for (const Case& c : cases) {
    Elem e = ref;
    c.change(e);
    EXPECT_FALSE(similar(e, c.switchIndex, true)) << c.what;
    // With every switch off, a change to a field under a switch goes unnoticed and a change to any
    // other field still counts: an altered value is similar, an altered title is not.
    EXPECT_EQ(similar(e, -1, false), c.switchIndex >= 0) << c.what;
    if (c.switchIndex >= 0) {
      // The field's own switch is enough to see the change, without help from the others.
      EXPECT_FALSE(similar(e, c.switchIndex, false)) << c.what;
      // Every other switch on: only this one's field differs.
      bool s[10];
      for (int i = 0; i < 10; ++i) s[i] = i != c.switchIndex;
      EXPECT_TRUE(e.IsElemSailProductionDetailsSimilar(ref, s[0], s[1], s[2], s[3], s[4], s[5], s[6],
                                                       s[7], s[8], s[9]))
          << c.what;
    }
  }
}

// Widths are compared with a tolerance, as floats that went through a conversion may differ in
// their last digits. 2.0000005 is about 0.0000005 from 2 and passes, 2.00001 is about 0.00001 away
// and does not. The row with -2 shows that the sign counts.
TEST(ProductionDetailsItem, PrintSizesWithinAMillionthAreSimilar) {
  struct Case {
    float width;
    bool similar;
  };
  for (const Case c : {Case{2.0000005f, true}, Case{2.00001f, false}, Case{1.9999995f, true},
                       Case{-2.0f, false}}) {
    // The other fields of a and b keep equal defaults, so the answer depends on the width alone.
    Elem a, b;
    a.f_picturePrintWidth = c.width;
    b.f_picturePrintWidth = 2.0f;
    EXPECT_EQ(a.IsElemSailProductionDetailsSimilar(b, true, true, true, true, true, true, true, true,
                                                   true, true),
              c.similar)
        << c.width;
  }
}

TEST(ProductionDetailsItem, LoadsItsPictureFromItsFileNameOnly) {
  testsupport::TempFolder folder;
  testsupport::QtPictureDecoder decoder;
  const std::string file = folder.write(
      "clew.png", testsupport::EncodePicture(testsupport::GradientPicture(3, 2), "PNG"));
  Elem e;
  // A picture is already there before each kind of failure is tried, so a load that fails must
  // clear it. Otherwise the item would show an image that does not belong to its file name.
  e.f_picture = Gradient(1, 1);
  e.f_pictureFilename = "  " + file + " ";
  e.LoadPictureFromFile();
  // The name is used as it is: with its blanks, it names no file.
  EXPECT_EQ(e.f_picture, nullptr);
  e.f_pictureFilename = file;
  e.LoadPictureFromFile();
  ASSERT_NE(e.f_picture, nullptr);
  EXPECT_EQ(*e.f_picture, *Gradient(3, 2));
  // A name of blanks leads to no picture, just as a name without a matching file does.
  e.f_pictureFilename = "   ";
  e.LoadPictureFromFile();
  EXPECT_EQ(e.f_picture, nullptr);
  e.f_picture = Gradient(1, 1);
  e.ClearPicture();
  EXPECT_EQ(e.f_picture, nullptr);
}

// A move swaps an item with its neighbour. At the edges and for an index outside the list it does
// nothing, so a caller needs no check of its own.
TEST(ProductionDetailsList, MovesStayInsideTheList) {
  struct Case {
    bool up;
    int index;
    std::vector<std::string> expected;
  };
  // Moving item 1 up gives B, A, C, and moving it down gives A, C, B. Up from 0, down from 2, and
  // the indexes -1 and 3 leave the order alone.
  const Case cases[] = {
      {true, 0, {"A", "B", "C"}},  {true, 1, {"B", "A", "C"}},  {true, 2, {"A", "C", "B"}},
      {true, 3, {"A", "B", "C"}},  {true, -1, {"A", "B", "C"}}, {false, 0, {"B", "A", "C"}},
      {false, 1, {"A", "C", "B"}}, {false, 2, {"A", "B", "C"}}, {false, -1, {"A", "B", "C"}},
  };
  for (const Case& c : cases) {
    // A fresh list for every row, so that one move does not change the start of the next.
    auto l = ABC();
    if (c.up) l->MoveUp(c.index);
    else l->MoveDown(c.index);
    EXPECT_EQ(Titles(*l), c.expected) << (c.up ? "up " : "down ") << c.index;
  }
}

TEST(ProductionDetailsList, InsertsRemovesAndEmpties) {
  auto l = ABC();
  l->inserer(0, Item(Type::Note, "Z", ""));
  // After the first insertion the list has 4 items, so position 4 equals the count and appends.
  l->inserer(4, Item(Type::Note, "E", ""));
  EXPECT_EQ(Titles(*l), (std::vector<std::string>{"Z", "A", "B", "C", "E"}));
  // With 5 items the last valid position is 5. Unlike the moves, an insertion or a removal outside
  // the range throws.
  EXPECT_THROW(l->inserer(6, Item(Type::Note, "X", "")), EListError);
  l->supprimer(1);
  EXPECT_EQ(Titles(*l), (std::vector<std::string>{"Z", "B", "C", "E"}));
  EXPECT_THROW(l->supprimer(4), EListError);

  auto full = FullTemplate("Main");
  // With false the items go but the ident, the choice lists and the default styles stay. With
  // true, further down, the template becomes the same as a new one.
  full->vider(false);
  EXPECT_EQ(full->Count(), 0);
  EXPECT_EQ(full->f_ident, "Main");
  EXPECT_EQ(full->f_listeComboElems.Count(), 2);
  EXPECT_TRUE(full->f_noteValueDefaultFontStyle.Enabled());
  full->vider(true);
  EXPECT_TRUE(AllSimilar(*full, Liste()));
}

// The search returns the first match in list order and compares the whole identifier.
TEST(ProductionDetailsList, FindsItemsByIdentifierIgnoringCase) {
  auto l = std::make_unique<Liste>();
  l->ajouter(Item(Type::CategoryTitle, "Head", "", "HEAD"));
  l->ajouter(Item(Type::Text, "Diameter", "", "DIAM"));
  l->ajouter(Item(Type::Text, "Untagged", ""));
  l->ajouter(Item(Type::Text, "Élan", "", "ÉLAN"));
  l->ajouter(Item(Type::Text, "Second", "", "diam"));
  // Items 1 and 4 differ in case only, so both match and the first is returned.
  EXPECT_EQ(l->FindIndexElemByID("diam"), 1);
  // An empty identifier is looked up like any other and finds the first item without one, so a
  // caller who means "no identifier" must test for that first.
  EXPECT_EQ(l->FindIndexElemByID(""), 2);
  // Ignoring case includes accented letters, which a comparison limited to ASCII would miss.
  EXPECT_EQ(l->FindIndexElemByID("élan"), 3);
  EXPECT_EQ(l->FindIndexElemByID("dia"), -1);
}

TEST(ProductionDetailsList, PrintStylesLayerTheItemsOwnOverTheTypeDefault) {
  const auto l = FullTemplate("T");
  // The item's own bold title wins over defaults that are not bold; a Note has no
  // default title style.
  auto note = Item(Type::Note, "Warning", "");
  note->f_titleFontStyle = BoldStyle();
  Liste& list = *l;
  // The full template makes both of these defaults bold, which would hide where the bold in the
  // result came from.
  list.f_categoryTitleDefaultFontStyle.Bold = false;
  list.f_textTitleDefaultFontStyle.Bold = false;
  // ajouter returns the position of the new item, here 5 after the template's five items.
  const int n = list.ajouter(std::move(note));
  EXPECT_EQ(list.get_ElemSailProductionDetailTitleFontStyle(n), BoldStyle());
  EXPECT_TRUE(list.get_ElemSailProductionDetailTitleFontStyle(n).Bold);
  // The note has no value style of its own, so the default for notes comes through unchanged.
  EXPECT_EQ(list.get_ElemSailProductionDetailValueFontStyle(n), list.f_noteValueDefaultFontStyle);

  const int text = list.ajouter(Item(Type::Text, "Plain", ""));
  EXPECT_EQ(list.get_ElemSailProductionDetailTitleFontStyle(text), list.f_textTitleDefaultFontStyle);
  EXPECT_EQ(list.get_ElemSailProductionDetailValueFontStyle(text), list.f_textValueDefaultFontStyle);

  // Item 1 (Text) has a bold value style over the Tahoma 8 default: both apply.
  const t_fontStyle luff = list.get_ElemSailProductionDetailValueFontStyle(1);
  // The font name and size come from the default and bold from the item. Layering therefore works
  // element by element, and the enabled set of the result is the union of the two.
  EXPECT_EQ(luff.FontName, "Tahoma");
  EXPECT_EQ(luff.FontSize, 8);
  EXPECT_TRUE(luff.Bold);
  EXPECT_EQ(luff.ElementEnabled,
            FontStyleSet(kfst_FontName) | FontStyleSet(kfst_FontSize) | FontStyleSet(kfst_Bold));

  // A category title's value style is its own only.
  EXPECT_EQ(list.get_ElemSailProductionDetailValueFontStyle(0), t_fontStyle{});
  // Each other type takes its own defaults.
  EXPECT_EQ(list.get_ElemSailProductionDetailTitleFontStyle(0), list.f_categoryTitleDefaultFontStyle);
  EXPECT_EQ(list.get_ElemSailProductionDetailTitleFontStyle(2), list.f_listTitleDefaultFontStyle);
  EXPECT_EQ(list.get_ElemSailProductionDetailValueFontStyle(2), list.f_listValueDefaultFontStyle);
  EXPECT_EQ(list.get_ElemSailProductionDetailValueFontStyle(3), list.f_numericValueDefaultFontStyle);
  // The numeric item sets a title colour and its type default sets underline. Both appear, as the
  // two styles enable different elements.
  const t_fontStyle reefTitle = list.get_ElemSailProductionDetailTitleFontStyle(3);
  EXPECT_TRUE(reefTitle.Underline);
  EXPECT_EQ(reefTitle.Color, (t_coulRGB{1, 2, 3}));
  EXPECT_THROW(list.get_ElemSailProductionDetailTitleFontStyle(list.Count()), EListError);
}

// The target starts with content of its own, including one more item and one more choice list than
// the source. Anything left over would break the comparison or the count of 2.
TEST(ProductionDetailsList, TransferCopiesEverythingAndKeepsNothingOfBefore) {
  const auto source = FullTemplate("Main");
  auto target = FullTemplate("Other");
  target->ajouter(Item(Type::Text, "Extra", ""));
  target->f_listeComboElems.ajouter(Combo("Extra", false, {"x"}));
  target->transfererFrom(*source);
  EXPECT_TRUE(AllSimilar(*target, *source));
  EXPECT_EQ(target->f_listeComboElems.Count(), 2);
  // Deep copies: changing the copy leaves the source alone.
  target->get_ElemSailProductionDetails(0)->f_title = "Changed";
  target->f_listeComboElems.get_comboElems(0)->f_ElemIDs.SetStrings(0, "Green");
  EXPECT_EQ(source->get_ElemSailProductionDetails(0)->f_title, "Cloth");
  EXPECT_EQ(source->f_listeComboElems.get_comboElems(0)->f_ElemIDs[0], "Red");
  EXPECT_NE(target->get_ElemSailProductionDetails(4)->f_picture.get(),
            source->get_ElemSailProductionDetails(4)->f_picture.get());

  // Copy returns a new template, choice pictures included. The pixels are compared because the
  // similarity check is not shown here to look at them.
  const auto copy = source->Copy();
  EXPECT_TRUE(AllSimilar(*copy, *source));
  EXPECT_EQ(*copy->f_listeComboElems.get_comboElems(0)->f_Pictures[1],
            *source->f_listeComboElems.get_comboElems(0)->f_Pictures[1]);
}

// Two templates are similar when their ident, default styles, items in order and choice lists
// agree. Each row makes one small change that must be noticed.
TEST(ProductionDetailsList, SimilarityLooksAtIdentStylesItemsAndChoiceLists) {
  const auto ref = FullTemplate("Main");
  struct Case {
    const char* what;
    void (*change)(Liste&);
  };
  // The comparison is exact: "main" differs from "Main" here although the lookup by ident ignores
  // case, and one step in a colour channel, 200 to 201, is enough.
  const Case cases[] = {
      {"ident", [](Liste& l) { l.f_ident = "main"; }},
      {"count", [](Liste& l) { l.supprimer(0); }},
      {"order", [](Liste& l) { l.MoveDown(0); }},
      {"a default style", [](Liste& l) { l.f_listValueDefaultFontStyle.Color.R = 201; }},
      {"an item", [](Liste& l) { l.get_ElemSailProductionDetails(2)->f_value = "Blue"; }},
      {"a choice", [](Liste& l) { l.f_listeComboElems.get_comboElems(1)->f_ElemIDs.Add("L"); }},
      {"a choice's file",
       [](Liste& l) { l.f_listeComboElems.get_comboElems(0)->f_PictureFilenames.SetStrings(0, "r.png"); }},
      {"a shared flag", [](Liste& l) { l.f_listeComboElems.get_comboElems(0)->f_SharedList = false; }},
      {"a list name", [](Liste& l) { l.f_listeComboElems.get_comboElems(0)->f_ComboElemsName = "colours"; }},
      {"the list count", [](Liste& l) { l.f_listeComboElems.supprimer(1); }},
  };
  for (const Case& c : cases) {
    auto l = FullTemplate("Main");
    // Confirms that the two templates start out similar, so the difference found after the change
    // comes from the change.
    ASSERT_TRUE(AllSimilar(*l, *ref));
    c.change(*l);
    EXPECT_FALSE(AllSimilar(*l, *ref)) << c.what;
  }
  // The item switches are handed down: a value change is ignored without p_testValues.
  auto l = FullTemplate("Main");
  l->get_ElemSailProductionDetails(2)->f_value = "Blue";
  EXPECT_TRUE(l->IsListeElemSailProductionDetailsSimilar(*ref, false, true, true, true, true, true,
                                                         true, true, true, true));
}

// A choice is spread over three lists: its text, its file name and its picture. The two pictures
// have widths 1 and 2, which tells them apart after the moves.
TEST(ProductionDetailsChoices, AddRemoveAndMoveKeepTheThreeListsParallel) {
  t_comboElems c;
  c.AjouterElem("Red", "red.png", Gradient(1, 1));
  c.AjouterElem("White", "", nullptr);
  c.AjouterElem("Blue", "blue.png", Gradient(2, 1));
  // Red is taken out at 0 and put back at 2, so White and Blue move up one place. Its file name
  // and picture make the same move.
  c.MoveElem(0, 2);
  EXPECT_EQ(c.f_ElemIDs.Lines(), (std::vector<std::string>{"White", "Blue", "Red"}));
  EXPECT_EQ(c.f_PictureFilenames.Lines(), (std::vector<std::string>{"", "blue.png", "red.png"}));
  ASSERT_EQ(c.f_Pictures.size(), 3u);
  EXPECT_EQ(c.f_Pictures[0], nullptr);
  EXPECT_EQ(c.f_Pictures[1]->Width, 2);
  EXPECT_EQ(c.f_Pictures[2]->Width, 1);
  c.MoveElem(2, 7);  // outside: nothing moves
  EXPECT_EQ(c.f_ElemIDs.Lines(), (std::vector<std::string>{"White", "Blue", "Red"}));
  // Blue disappears from all three lists. If one of them kept its entry, Red would be paired with
  // the wrong file name or picture.
  c.SupprimerElem(1);
  EXPECT_EQ(c.f_ElemIDs.Lines(), (std::vector<std::string>{"White", "Red"}));
  EXPECT_EQ(c.f_PictureFilenames.Lines(), (std::vector<std::string>{"", "red.png"}));
  ASSERT_EQ(c.f_Pictures.size(), 2u);
  EXPECT_EQ(c.f_Pictures[1]->Width, 1);
  c.ViderPictures();
  EXPECT_TRUE(c.f_Pictures.empty());
  // Clearing the pictures empties the picture list altogether while the choices stay, so from here
  // on the lists no longer have the same length.
  EXPECT_EQ(c.f_ElemIDs.Count(), 2);
}

// An index reloads one choice, -1 reloads them all. A choice whose file cannot be read ends up
// without a picture.
TEST(ProductionDetailsChoices, ReloadsOneOrEveryChoicePictureFromItsFile) {
  testsupport::TempFolder folder;
  testsupport::QtPictureDecoder decoder;
  const std::string png = testsupport::EncodePicture(testsupport::GradientPicture(3, 2), "PNG");
  const std::string red = folder.write("red.png", png);
  const std::string blue = folder.write("blue.png", png);
  t_comboElems c;
  c.AjouterElem("Red", red, nullptr);
  // This choice has a picture and a missing file, so it shows which reload touched it: the picture
  // survives the reload of choice 2 and is gone after the reload of all.
  c.AjouterElem("White", folder / "missing.png", Gradient(1, 1));
  c.AjouterElem("Blue", blue, nullptr);
  // Red has a readable file but stays null, since index 2 loads Blue alone.
  c.LoadPictureFromFiles(2);
  EXPECT_EQ(c.f_Pictures[0], nullptr);
  ASSERT_NE(c.f_Pictures[1], nullptr);
  ASSERT_NE(c.f_Pictures[2], nullptr);
  EXPECT_EQ(*c.f_Pictures[2], *Gradient(3, 2));
  c.LoadPictureFromFiles(-1);
  ASSERT_NE(c.f_Pictures[0], nullptr);
  EXPECT_EQ(*c.f_Pictures[0], *Gradient(3, 2));
  EXPECT_EQ(c.f_Pictures[1], nullptr);
}

// Names need not be unique in a set. A lookup returns the first list that matches, ignoring case
// but comparing the whole name.
TEST(ProductionDetailsChoices, SetLooksListsUpByNameIgnoringCase) {
  t_listeComboElems set;
  set.ajouter(Combo("Colours", false, {"Red", "Blue"}));
  set.ajouter(Combo("Sizes", false, {"S"}));
  set.ajouter(Combo("SIZES", false, {"XL"}));
  // Both "Sizes" and "SIZES" match, and the one at the lower index is returned.
  EXPECT_EQ(set.GetListIndexFromRef("sizes"), 1);
  EXPECT_EQ(set.GetListIndexFromRef("Size"), -1);
  TStringList strings;
  // The old line shows that filling replaces the strings rather than adding to them. An unknown
  // name, as in the second call, leaves them empty instead of keeping the last choices.
  strings.Add("left over");
  set.FillStringsWithComboElems(strings, "COLOURS");
  EXPECT_EQ(strings.Lines(), (std::vector<std::string>{"Red", "Blue"}));
  set.FillStringsWithComboElems(strings, "Shapes");
  EXPECT_EQ(strings.Count(), 0);
  // The names come out as they are spelled and in list order, with both spellings of "Sizes".
  set.FillStringsWithComboNames(strings);
  EXPECT_EQ(strings.Lines(), (std::vector<std::string>{"Colours", "Sizes", "SIZES"}));

  t_listeComboElems copy;
  copy.transfererFrom(set);
  EXPECT_TRUE(copy.IsListeComboElemsSimilar(set));
  // Lookups ignore case but similarity does not. Changing the copy also shows that it has its own
  // strings, since the two sets were similar a line before.
  copy.get_comboElems(2)->f_ElemIDs.SetStrings(0, "xl");
  EXPECT_FALSE(copy.IsListeComboElemsSimilar(set));
}

// The reference decides which lists are shared. A list that matches one of its shared lists is
// replaced by a copy, any other keeps its choices but loses the shared flag, and shared lists not
// yet present are added at the end.
TEST(ProductionDetailsSharedLists, RefreshFromAReferenceTemplate) {
  Liste ref;
  auto colours = Combo("Colours", true, {"Red", "Blue"});
  colours->f_PictureFilenames.SetStrings(0, "red.png");
  colours->f_Pictures[0] = Gradient(1, 1);
  ref.f_listeComboElems.ajouter(std::move(colours));
  ref.f_listeComboElems.ajouter(Combo("Sizes", false, {"S", "M"}));
  ref.f_listeComboElems.ajouter(Combo("Cloths", true, {"Dacron"}));
  ref.f_listeComboElems.ajouter(Combo("Tapes", true, {"Black"}));

  Liste l;
  // The name differs in case and has a trailing blank, as " TAPES" has a leading one, yet both
  // must match. After the refresh they bear the reference's own spelling.
  l.f_listeComboElems.ajouter(Combo("colours ", false, {"Green"}));
  l.f_listeComboElems.ajouter(Combo("sizes", true, {"XL"}));
  l.f_listeComboElems.ajouter(Combo("Own", true, {"a"}));
  l.f_listeComboElems.ajouter(Combo(" TAPES", false, {"White"}));
  l.GetSharedListsFromRef(ref);

  const t_listeComboElems& got = l.f_listeComboElems;
  // Four lists of its own plus "Cloths". "Sizes" is not shared in the reference, so it adds
  // nothing.
  ASSERT_EQ(got.Count(), 5);
  EXPECT_TRUE(got.get_comboElems(0)->IsComboElemsSimilar(*ref.f_listeComboElems.get_comboElems(0)));
  EXPECT_EQ(got.get_comboElems(0)->f_ComboElemsName, "Colours");
  EXPECT_TRUE(got.get_comboElems(0)->f_SharedList);
  ASSERT_NE(got.get_comboElems(0)->f_Pictures[0], nullptr);
  // The picture is a copy, so the refreshed template does not depend on the life of the reference.
  EXPECT_NE(got.get_comboElems(0)->f_Pictures[0].get(),
            ref.f_listeComboElems.get_comboElems(0)->f_Pictures[0].get());
  // Named like an unshared list of the reference: keeps its choices, loses the flag.
  EXPECT_EQ(got.get_comboElems(1)->f_ElemIDs.Lines(), (std::vector<std::string>{"XL"}));
  EXPECT_FALSE(got.get_comboElems(1)->f_SharedList);
  // Unknown to the reference: not shared any more either.
  EXPECT_EQ(got.get_comboElems(2)->f_ComboElemsName, "Own");
  EXPECT_FALSE(got.get_comboElems(2)->f_SharedList);
  EXPECT_EQ(got.get_comboElems(3)->f_ComboElemsName, "Tapes");
  EXPECT_EQ(got.get_comboElems(3)->f_ElemIDs.Lines(), (std::vector<std::string>{"Black"}));
  // The reference's other shared lists are appended, in order.
  EXPECT_TRUE(got.get_comboElems(4)->IsComboElemsSimilar(*ref.f_listeComboElems.get_comboElems(2)));
}

// Applies the refresh from one template to the rest of the set, and does nothing when the
// reference index is not valid.
TEST(ProductionDetailsSharedLists, CheckSharedListsSpreadsOneTemplatesListsToTheOthers) {
  auto set = TwoTemplates();
  // An empty template shows whether missing shared lists are added. "Grey" is then added to the
  // reference alone, so finding it elsewhere proves that the choices were spread.
  set->ajouter(std::make_unique<Liste>());
  set->get_ListeElemSailProductionDetails(1)->f_listeComboElems.get_comboElems(0)->f_ElemIDs.Add("Grey");
  const auto before = set->get_ListeElemSailProductionDetails(0)->Copy();
  // The set has 3 templates, so 3 is the first index past the end. For these values no template
  // may change.
  for (int ref : {-1, 3, 99}) {
    set->CheckSharedLists(ref);
    EXPECT_TRUE(AllSimilar(*set->get_ListeElemSailProductionDetails(0), *before)) << ref;
    EXPECT_EQ(set->get_ListeElemSailProductionDetails(2)->f_listeComboElems.Count(), 0) << ref;
  }
  set->CheckSharedLists(1);
  const t_comboElems& colours =
      *set->get_ListeElemSailProductionDetails(0)->f_listeComboElems.get_comboElems(0);
  EXPECT_EQ(colours.f_ElemIDs.Lines(), (std::vector<std::string>{"Red", "White", "Blue", "Grey"}));
  // "Sizes" is not in the reference: it stays, unshared.
  EXPECT_EQ(set->get_ListeElemSailProductionDetails(0)->f_listeComboElems.Count(), 2);
  const t_listeComboElems& empty = set->get_ListeElemSailProductionDetails(2)->f_listeComboElems;
  // The reference has "Colours" as its only list, so the empty template receives one list, with
  // the 4 choices Red, White, Blue and Grey.
  ASSERT_EQ(empty.Count(), 1);
  EXPECT_EQ(empty.get_comboElems(0)->f_ElemIDs.Count(), 4);
}

// Both the lookup and the sort ignore case. Entries that are equal apart from case keep the order
// in which they were added.
TEST(ProductionDetailsTemplateSet, LooksUpAndSortsTemplatesByIdent) {
  Set set;
  for (const char* ident : {"genoa", "Main", "Genoa", "apple", "main 2", "Élan", "B"}) {
    auto l = std::make_unique<Liste>();
    l->f_ident = ident;
    set.ajouter(std::move(l));
  }
  // "genoa" and "Genoa" both match, and the first one in the set is returned.
  EXPECT_EQ(set.GetIdListeFromIdent("GENOA"), 0);
  EXPECT_EQ(set.GetIdListeFromIdent("élan"), 5);
  EXPECT_EQ(set.GetIdListeFromIdent("Jib"), -1);
  set.SortByIdent();
  std::vector<std::string> idents;
  for (const auto& l : set.Items()) idents.push_back(l->f_ident);
  // "Main" comes before "main 2" because the shorter name is its beginning. The accented ident
  // sorts after the unaccented ones, not next to the letter E.
  EXPECT_EQ(idents, (std::vector<std::string>{"apple", "B", "genoa", "Genoa", "Main", "main 2", "Élan"}));

  set.f_authorNumber = 5;
  set.f_groupID = 2;
  set.f_lastUpdate = 45000.0;
  // Emptying a set also resets its own fields to -1, so that a reused set does not keep the
  // author, group or date of its former content.
  set.vider();
  EXPECT_EQ(set.Count(), 0);
  EXPECT_EQ(set.f_authorNumber, -1);
  EXPECT_EQ(set.f_groupID, -1);
  EXPECT_EQ(set.f_lastUpdate, -1.0);
}

}  // namespace production_details_model_test
