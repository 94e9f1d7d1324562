/*
 * Builds the items, choice lists, templates and template sets that the production-details tests
 * share, along with small computed pictures and a way to compare them. The small builders feed
 * FullTemplate, which fills one template with settings that differ from the defaults, and
 * TwoTemplates makes a set from two of those. Each call returns a new object owned by the caller,
 * so a test can change its copy without touching another. Tests address the items and choice lists
 * by position, so the order in which FullTemplate adds them is part of what they rely on.
 */
#pragma once
// Production-details lists and template sets for the tests: a full template with every
// data type, option, formula, style and pictures on items and choices, and picture checks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "platform/image_decode.h"
#include "production_details/production_details.h"

namespace detailstest {

using Elem = t_ElemSailProductionDetails;
using Liste = t_ListeElemSailProductionDetails;
using Set = t_ListeListeElemSailProductionDetails;
using Type = t_ProductionDetailDataType;

// An opaque width × height picture whose pixel (x, y) is B = 200, G = 60·y, R = 40·x.
inline std::unique_ptr<t_Bitmap32> Gradient(int p_width, int p_height) {
  auto b = std::make_unique<t_Bitmap32>();
  b->Width = p_width;
  b->Height = p_height;
  for (int y = 0; y < p_height; ++y)
    for (int x = 0; x < p_width; ++x) {
      b->Pixels.push_back(200);
      // The cast keeps the low byte, so the ramp wraps on larger pictures: y = 5 gives 300, stored
      // as 44. Up to 5 rows and 7 columns the values stay distinct.
      b->Pixels.push_back(uint8_t(60 * y));
      b->Pixels.push_back(uint8_t(40 * x));
      b->Pixels.push_back(255);
    }
  return b;
}

// An opaque picture with gentle colour ramps, as pictures that go through JPEG should be:
// pixel (x, y) is B = 180 - 2·x, G = 90 + 3·y, R = 40 + 4·x.
inline std::unique_ptr<t_Bitmap32> Smooth(int p_width, int p_height) {
  auto b = std::make_unique<t_Bitmap32>();
  b->Width = p_width;
  b->Height = p_height;
  for (int y = 0; y < p_height; ++y)
    for (int x = 0; x < p_width; ++x) {
      // No channel wraps up to 54 columns and 56 rows: x = 53 gives R = 252 and y = 55 gives G =
      // 255. A wrap would put a hard edge in the picture, which JPEG reproduces poorly.
      b->Pixels.push_back(uint8_t(180 - 2 * x));
      b->Pixels.push_back(uint8_t(90 + 3 * y));
      b->Pixels.push_back(uint8_t(40 + 4 * x));
      b->Pixels.push_back(255);
    }
  return b;
}

// Mean absolute difference of the colour channels; infinite when the sizes differ.
inline double MeanColourDifference(const t_Bitmap32& a, const t_Bitmap32& b) {
  // The byte counts are compared too, since the loop below indexes both buffers with the same i.
  // Infinity makes a "less than" check fail on pictures of different sizes.
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size())
    return INFINITY;
  // Without this, two empty pictures would divide 0 by 0.
  if (a.Pixels.empty()) return 0;
  double total = 0;
  size_t n = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i) {
    // Pixels are four bytes in the order B, G, R, alpha, so index 3, 7, 11 and so on is alpha and
    // is left out of both the sum and the count.
    if (i % 4 == 3) continue;
    total += std::abs(int(a.Pixels[i]) - int(b.Pixels[i]));
    ++n;
  }
  return total / double(n);
}

// p_enabled says which elements of the style take effect; the other arguments are stored as well
// but stay outside that set. Callers therefore pass neutral values for the elements they do not
// enable.
inline t_fontStyle Style(t_SetOfKEFontStyleElement p_enabled, const std::string& p_font, int p_size,
                         bool p_bold, bool p_italic, bool p_underline, t_coulRGB p_colour) {
  t_fontStyle s;
  s.ElementEnabled = p_enabled;
  s.FontName = p_font;
  s.FontSize = p_size;
  s.Bold = p_bold;
  s.Italic = p_italic;
  s.Underline = p_underline;
  s.Color = p_colour;
  return s;
}

// Bold is both enabled and set, as the value alone would leave the element out of the enabled set.
inline t_fontStyle BoldStyle() {
  t_fontStyle s;
  s.ElementEnabled = FontStyleSet(kfst_Bold);
  s.Bold = true;
  return s;
}

// Fields that are not passed keep the item's defaults, so a test sees exactly the settings it adds
// itself.
inline std::unique_ptr<Elem> Item(Type p_type, const std::string& p_title, const std::string& p_value,
                                  const std::string& p_id = "") {
  auto e = std::make_unique<Elem>();
  e->f_datatype = p_type;
  e->f_title = p_title;
  e->f_value = p_value;
  e->f_ID = p_id;
  return e;
}

// Every choice gets an empty file name and a null picture, which gives the three parallel lists an
// entry per choice. A caller can then fill in a file name or picture by index.
inline std::unique_ptr<t_comboElems> Combo(const std::string& p_name, bool p_shared,
                                           std::initializer_list<std::string> p_choices) {
  auto c = std::make_unique<t_comboElems>();
  c->f_ComboElemsName = p_name;
  c->f_SharedList = p_shared;
  for (const std::string& choice : p_choices) c->AjouterElem(choice, "", nullptr);
  return c;
}

// A template with all five data types, options, formulas, own and default styles, a
// pictured item and a choice list with a pictured choice.
inline std::unique_ptr<Liste> FullTemplate(const std::string& p_ident) {
  auto l = std::make_unique<Liste>();
  l->f_ident = p_ident;
  // Each style enables a different set of elements, so a default taken from the wrong type or from
  // the wrong half (title or value) shows up in a comparison.
  const t_fontStyle styles[8] = {
      Style(kAllFontStyleElements, "Arial", 14, true, false, false, {0, 0, 128}),
      Style(FontStyleSet(kfst_Bold), "", 9, true, false, false, {}),
      Style(FontStyleSet(kfst_FontName) | FontStyleSet(kfst_FontSize), "Tahoma", 8, false, false,
            false, {}),
      Style(FontStyleSet(kfst_Italic), "", 9, false, true, false, {}),
      Style(FontStyleSet(kfst_Color), "", 9, false, false, false, {200, 10, 10}),
      Style(FontStyleSet(kfst_Underline), "", 9, false, false, true, {}),
      Style(FontStyleSet(kfst_FontSize), "", 11, false, false, false, {}),
      Style(FontStyleSet(kfst_Italic) | FontStyleSet(kfst_Bold), "", 9, true, true, false, {}),
  };
  l->f_categoryTitleDefaultFontStyle = styles[0];
  l->f_textTitleDefaultFontStyle = styles[1];
  l->f_textValueDefaultFontStyle = styles[2];
  l->f_listTitleDefaultFontStyle = styles[3];
  l->f_listValueDefaultFontStyle = styles[4];
  l->f_numericTitleDefaultFontStyle = styles[5];
  l->f_numericValueDefaultFontStyle = styles[6];
  l->f_noteValueDefaultFontStyle = styles[7];

  // The items end up at fixed positions that tests use as indexes: 0 category title, 1 text, 2
  // list, 3 numeric, 4 note.
  l->ajouter(Item(Type::CategoryTitle, "Cloth", ""));
  // This item carries formulas, flags and a value style that differ from the defaults, which lets
  // a test change one back and expect a difference.
  auto luff = Item(Type::Text, "Luff tape", "Black 25 mm", "LUFFTAPE");
  luff->f_valueFormula = "[Sail:Luff]*2";
  luff->f_conditionFormula = "[XLS:Reef]>0";
  luff->f_ManualOverride = true;
  luff->f_elemVisibleFromFormula = false;
  luff->SetOption_Hidden(true);
  luff->f_valueFontStyle = BoldStyle();
  l->ajouter(std::move(luff));
  auto colour = Item(Type::List, "Colour", "Red", "Colour");
  // The reference is by name and points to the "Colours" choice list added further down.
  colour->f_comboRef = "Colours";
  colour->SetOption_MemeLigne(true);
  colour->SetOption_NotPrintedFromTemplate(true);
  l->ajouter(std::move(colour));
  auto numeric = Item(Type::Numeric, "Reef points", "3", "REEFS");
  numeric->SetOption_HiddenFromTemplate(true);
  numeric->f_titleFontStyle = Style(FontStyleSet(kfst_Color), "", 9, false, false, false, {1, 2, 3});
  l->ajouter(std::move(numeric));
  auto note = Item(Type::Note, "", "Check the clew ring é ü");
  note->f_pictureFilename = "clew.png";
  note->f_picturePrintWidth = 12.5f;
  note->f_picturePrintHeight = 4.25f;
  note->f_picture = Smooth(12, 9);
  l->ajouter(std::move(note));

  auto colours = Combo("Colours", true, {"Red", "White", "Blue"});
  // Index 1 is "White". The other two choices keep an empty file name and a null picture, so both
  // kinds are present in one list.
  colours->f_PictureFilenames.SetStrings(1, "white.png");
  colours->f_Pictures[1] = Smooth(8, 8);
  l->f_listeComboElems.ajouter(std::move(colours));
  l->f_listeComboElems.ajouter(Combo("Sizes", false, {"S", "M"}));
  return l;
}

// Two templates, "Mainsail" and "Genoa".
inline std::unique_ptr<Set> TwoTemplates() {
  auto s = std::make_unique<Set>();
  s->ajouter(FullTemplate("Mainsail"));
  auto genoa = FullTemplate("Genoa");
  // Dropping the category title moves "Luff tape" to position 0, and dropping list 1 ("Sizes")
  // leaves "Colours" alone, so the two templates differ in more than their ident.
  genoa->supprimer(0);
  genoa->f_listeComboElems.supprimer(1);
  s->ajouter(std::move(genoa));
  return s;
}

// Every switch of the similarity tests on.
inline bool AllSimilar(const Liste& a, const Liste& b) {
  // The ten switches cover the item fields that may be ignored; other fields, such as titles and
  // identifiers, are compared whatever the switches say.
  return a.IsListeElemSailProductionDetailsSimilar(b, true, true, true, true, true, true, true,
                                                   true, true, true);
}

}  // namespace detailstest
