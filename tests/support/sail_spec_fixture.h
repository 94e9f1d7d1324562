#pragma once
// A full sail-specification library for the stream tests: every field set to a value that
// differs from its default, pictures, template and spreadsheet bytes included.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/streams.h"

namespace testsupport {

// A w × h picture whose bytes follow the seed.
inline t_Bitmap32 SpecPicture(int32_t p_w, int32_t p_h, uint8_t p_seed) {
  t_Bitmap32 b;
  b.Width = p_w;
  b.Height = p_h;
  b.Pixels.resize(size_t(p_w) * size_t(p_h) * 4);
  for (size_t i = 0; i < b.Pixels.size(); ++i) b.Pixels[i] = uint8_t(p_seed + i * 7);
  for (size_t i = 3; i < b.Pixels.size(); i += 4) b.Pixels[i] = 255;
  return b;
}

inline void SpecBytes(TMemoryStream& pv_stream, const std::string& p_bytes) {
  pv_stream.Clear();
  pv_stream.WriteBuffer(p_bytes.data(), int64_t(p_bytes.size()));
  pv_stream.SetPosition(0);
}

// One specification: two pages, two categories (the second without a page), a choice
// parameter A (x, y) with conditions, comments and pictures, a choice parameter B (1, 2),
// a mandatory text parameter, two rules and two exports.
inline std::unique_ptr<t_SailSpec> FullSailSpec(const std::string& p_name, uint8_t p_seed) {
  auto spec = std::make_unique<t_SailSpec>();
  spec->f_Name = p_name;
  spec->f_SpareFlag = true;
  spec->f_MaterialChoice = true;
  for (const char* nom : {"Shape", "Options"}) {
    auto page = std::make_unique<t_sailSpecPage>();
    page->f_Name = nom;
    spec->f_ListePages.Add(std::move(page));
  }
  for (int i = 0; i < 2; ++i) {
    auto c = std::make_unique<t_sailSpecCategory>();
    c->f_Name = i ? "Hardware" : "Cloth";
    c->f_Page = i ? nullptr : spec->f_ListePages.GetPage(1);
    spec->f_ListeCategories.Add(std::move(c));
  }

  auto a = std::make_unique<t_SailSpecParam>();
  a->f_Name = "A";
  a->f_Caption = "Luff type";
  a->f_Kind = kSailSpecKindChoix;
  a->f_Mandatory = true;
  a->AddOption("x", "[B]=\"1\"", "Comment é ω", "pic_x.png");
  a->AddOption("y", "", "", "pic_y.png");
  a->OptionPicture(0) = SpecPicture(3, 2, p_seed);
  a->OptionPicture(1) = SpecPicture(2, 2, uint8_t(p_seed + 1));
  a->f_VariableName = "LuffVar";
  a->f_TypeMesure = TM_LONGUEUR;
  a->f_Unite = TU_M;
  a->f_Category = spec->f_ListeCategories.GetCategory(0);
  a->f_Condition = "[B]<>\"\"";
  a->f_Hint = "The luff";
  a->f_PictureName = "luff.png";
  a->f_Picture = SpecPicture(4, 3, uint8_t(p_seed + 2));
  a->f_HiddenValue = "x";
  a->f_AlwaysHidden = true;
  t_SailSpecParam* pa = a.get();
  spec->f_ListeParams.Add(std::move(a));

  auto b = std::make_unique<t_SailSpecParam>();
  b->f_Name = "B";
  b->AddOption("1", "", "", "");
  b->AddOption("2", "", "", "");
  b->f_Category = spec->f_ListeCategories.GetCategory(1);
  t_SailSpecParam* pb = b.get();
  spec->f_ListeParams.Add(std::move(b));

  auto t = std::make_unique<t_SailSpecParam>();
  t->f_Name = "Remark";
  t->f_Caption = "Remarks";
  t->f_Kind = kSailSpecKindMemo;
  t->f_Mandatory = true;
  t->f_TypeMesure = TM_TEXT;
  spec->f_ListeParams.Add(std::move(t));

  auto moule = std::make_unique<t_SailElemLoadingRule>();
  moule->f_ElemKind = kSailElemKindMould;
  moule->f_Name = "Mould";
  moule->f_DependentParams.AddRef(pa);
  moule->f_DependentParams.AddRef(pb);
  moule->GenerateKeys();
  for (int i = 0; i < 4; ++i) moule->f_Values.SetStrings(i, "mould" + std::to_string(i));
  spec->f_ListeLoadingRules.Add(std::move(moule));
  auto plan = std::make_unique<t_SailElemLoadingRule>();
  plan->f_ElemKind = 3;
  plan->f_Name = "Plan";
  plan->GenerateKeys();
  plan->f_Values.SetStrings(0, "plan.dxf");
  spec->f_ListeLoadingRules.Add(std::move(plan));

  for (int i = 0; i < 2; ++i) {
    auto e = std::make_unique<t_SailSpecExcelExport>();
    e->f_Name = i ? "Order" : "Default";
    e->f_TemplateFileName = i ? "order.xlsx" : "default.xlsx";
    SpecBytes(*e->f_TemplateFile, std::string("PK\x03\x04template", 12) + char('0' + i) + p_name);
    e->f_VariableNames.Add("GeneralVar_UserName");
    e->f_VariableNames.Add("A");
    e->f_CellNames.Add("B2");
    e->f_CellNames.Add("C" + std::to_string(i + 3));
    e->f_LinkedExportName = i ? "BoatOrder" : "";
    spec->f_ListeExcelExports.Add(std::move(e));
  }
  return spec;
}

// A library of p_specs specifications ("Main", "Genoa", then "Spec<n>") and every setting.
inline void FillSailSpecLibrary(t_ListeSailSpec& pv_lib, int p_specs = 2) {
  pv_lib.Clear();
  pv_lib.f_LibraryName = "Loft library";
  for (int i = 0; i < 2; ++i) {
    auto l = std::make_unique<t_SailSpecListeOptions>();
    l->f_Name = i ? "Colours" : "Cloths";
    l->f_Values.Add(i ? "Red" : "Dacron");
    l->f_Values.Add(i ? "Blue" : "Laminate");
    pv_lib.f_ListeOptions.Add(std::move(l));
  }
  for (int i = 0; i < p_specs; ++i) {
    const std::string nom = i == 0 ? "Main" : i == 1 ? "Genoa" : "Spec" + std::to_string(i);
    pv_lib.Add(FullSailSpec(nom, uint8_t(10 * i + 1)));
  }
  pv_lib.f_LogoFileName = "logo.png";
  pv_lib.f_Logo = SpecPicture(5, 4, 90);
  pv_lib.f_LogoUserChangeable = false;
  pv_lib.f_BackgroundFileName = "back.jpg";
  pv_lib.f_Background = SpecPicture(6, 2, 120);
  pv_lib.f_BackgroundUserChangeable = true;
  pv_lib.f_AutoExcelFileName = "auto.xlsx";
  SpecBytes(*pv_lib.f_AutoExcelFile, std::string("PK\x03\x04" "auto", 8));
  pv_lib.f_DisplayedMessage = "Prices valid until June";
  pv_lib.f_DefaultAttachmentsMode = 1;
  pv_lib.f_DefaultTackRefMode = 102;
  pv_lib.f_DefaultBarberBlockMode = 3;
  pv_lib.f_DefaultBarberRingMeasurementMethod = 2;
  pv_lib.f_DefaultMeasurementMethod = 4;
}

// A library of p_specs specifications, each with p_params choice parameters of p_options
// options of p_longueur characters (their number's digits, then "o"s), and p_regles loading
// rules each naming the parameters at p_noms: rules asking for many keys from few bytes.
// Values are left unstored.
inline void FillRulesLibrary(t_ListeSailSpec& pv_lib, int p_specs, int p_params, int p_options, size_t p_longueur,
                             int p_regles, const std::vector<int>& p_noms) {
  pv_lib.Clear();
  for (int s = 0; s < p_specs; ++s) {
    auto spec = std::make_unique<t_SailSpec>();
    spec->f_Name = "Spec" + std::to_string(s);
    for (int i = 0; i < p_params; ++i) {
      auto param = std::make_unique<t_SailSpecParam>();
      param->f_Name = "P" + std::to_string(i);
      for (int o = 0; o < p_options; ++o) {
        const std::string n = std::to_string(o);
        param->AddOption(n + std::string(p_longueur > n.size() ? p_longueur - n.size() : 0, 'o'), "", "", "");
      }
      spec->f_ListeParams.Add(std::move(param));
    }
    for (int r = 0; r < p_regles; ++r) {
      auto regle = std::make_unique<t_SailElemLoadingRule>();
      for (int i : p_noms) regle->f_DependentParams.AddRef(spec->f_ListeParams.GetParam(i));
      spec->f_ListeLoadingRules.Add(std::move(regle));
    }
    pv_lib.Add(std::move(spec));
  }
}

}  // namespace testsupport
