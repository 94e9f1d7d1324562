/*
 * Lays out a specification's parameters as pages of header and row panels, and keeps one input per
 * parameter, indexed like the parameter list. CreateAndFill builds everything from the stored
 * values, then replays the same walk as a refresh, in which cursors step through the existing
 * pages and panels instead of adding new ones. After a user change, the inputs go out through
 * FillSailSpecValues and come back as p_temp of the next refresh, which re-evaluates conditions,
 * choice lists and positions. The free functions at the end read a named value or hint from
 * parallel lists and compute a scroll position.
 */
#include "measure/forms/geometry_page_model.h"

#include <algorithm>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/commandes/sail_spec_conditions.h"
#include "platform/string_list.h"

namespace {

// Strips control characters as well as spaces. The uint8_t cast keeps bytes from 0x80 up from
// comparing as negative where char is signed.
std::string trimGeo(const std::string& p_texte) {
  size_t debut = 0, fin = p_texte.size();
  while (debut < fin && uint8_t(p_texte[debut]) <= ' ') ++debut;
  while (fin > debut && uint8_t(p_texte[fin - 1]) <= ' ') --fin;
  return p_texte.substr(debut, fin - debut);
}

int32_t indexOfItem(const std::vector<std::string>& p_items, const std::string& p_texte) {
  const auto it = std::find(p_items.begin(), p_items.end(), p_texte);
  return it == p_items.end() ? -1 : int32_t(it - p_items.begin());
}

void ajouterErreurGeo(std::string& pv_errors, const std::string& p_message) {
  if (!pv_errors.empty()) pv_errors += "\r\n";
  pv_errors += p_message;
}

}  // namespace

float EchelleDepuisDpi(double p_dpiLogique) {
  // Written as a negation so that NaN, which fails every comparison, also falls back to 1.
  if (!(p_dpiLogique > 0) || !std::isfinite(p_dpiLogique)) return 1.0f;
  return float(p_dpiLogique / kDpiReferenceGeometry);
}

int32_t t_geometryPageModel::S(int32_t p_longueur) const {
  return int32_t(std::lrint(double(p_longueur) * double(f_scale)));
}

// Stores the text without re-evaluating anything; conditions that depend on it change at the next
// refresh.
void t_geometryPageModel::SetTexte(int32_t p_param, const std::string& p_texte) {
  if (p_param >= 0 && size_t(p_param) < f_saisies.size()) f_saisies[size_t(p_param)].texte = p_texte;
}

void t_geometryPageModel::SetItemIndex(int32_t p_param, int32_t p_index) {
  if (p_param < 0 || size_t(p_param) >= f_saisies.size()) return;
  t_geoSaisie& saisie = f_saisies[size_t(p_param)];
  // itemIndex is either -1 or a valid position in items; TexteAffiche indexes with it on that
  // promise.
  saisie.itemIndex = (p_index >= 0 && size_t(p_index) < saisie.items.size()) ? p_index : -1;
}

std::string t_geometryPageModel::TexteAffiche(int32_t p_param) const {
  if (p_param < 0 || size_t(p_param) >= f_saisies.size()) return {};
  const t_geoSaisie& saisie = f_saisies[size_t(p_param)];
  if (!saisie.construit) return {};
  if (saisie.kind == kSailSpecKindChoix)
    return saisie.itemIndex >= 0 ? saisie.items[size_t(saisie.itemIndex)] : std::string();
  return saisie.texte;
}

void t_geometryPageModel::FillSailSpecValues(TStringList& pv_values, t_liste_Boolean* pv_visible) const {
  pv_values.Clear();
  if (pv_visible) pv_visible->vider();
  for (size_t i = 0; i < f_saisies.size(); ++i) {
    const bool construit = f_saisies[i].construit;
    // An unbuilt slot still adds an entry, so position i stays parameter i.
    pv_values.Add(construit ? TexteAffiche(int32_t(i)) : std::string());
    if (pv_visible) pv_visible->ajouter(construit && f_saisies[i].visible);
  }
}

// A refresh must open as many pages as the build did, since the cursor is not checked. Clearing
// the header state gives a category continued on a new page its own header, and stops a header
// still hidden on the last page from being revealed here.
void t_geometryPageModel::commencerPage(const std::string& p_nom, bool p_refresh) {
  if (!p_refresh) {
    f_pages.push_back(t_geoPage{p_nom, 0});
    f_pageCourante = int32_t(f_pages.size()) - 1;
  } else {
    ++f_pageCourante;
  }
  f_y = f_originTop + 8;
  f_legendeEntete.clear();
  f_enteteCache = -1;
}

// On a refresh the panel under the cursor keeps its parameter, caption, page and height; only
// position and visibility are reset. This is sound only while both passes ask for panels in the
// same order.
int32_t t_geometryPageModel::prochainPanneau(bool p_refresh, const t_geoPanneau& p_nouveau) {
  if (!p_refresh || f_prochainPanneau >= f_panneaux.size()) {
    f_panneaux.push_back(p_nouveau);
    f_prochainPanneau = f_panneaux.size();
    return int32_t(f_panneaux.size()) - 1;
  }
  t_geoPanneau& panneau = f_panneaux[f_prochainPanneau];
  panneau.top = p_nouveau.top;
  panneau.left = p_nouveau.left;
  panneau.visible = p_nouveau.visible;
  return int32_t(f_prochainPanneau++);
}

void t_geometryPageModel::remplirListe(int32_t p_param, bool p_refresh, const TStringList& p_stored,
                                       const TStringList* p_values, std::string& pv_errors) {
  const t_SailSpecParam& param = *f_spec->f_ListeParams.GetParam(p_param);
  t_geoSaisie& saisie = f_saisies[size_t(p_param)];
  // Read before the items are cleared, because the shown text comes from them.
  const std::string garde = TexteAffiche(p_param);
  saisie.items.clear();
  saisie.itemIndex = -1;
  for (int32_t o = 0; o < param.OptionCount(); ++o) {
    const std::string option = param.OptionValues()[o];
    const std::string nette = trimGeo(option);
    // An option written <name> stands for a shared list: if the library has it, its lines are
    // added and the option's own condition is not consulted. Otherwise the text is an ordinary
    // option, brackets included.
    const t_SailSpecListeOptions* partagee = nullptr;
    if (f_library && nette.size() >= 2 && nette.front() == '<' && nette.back() == '>')
      partagee = f_library->f_ListeOptions.FindByName(nette.substr(1, nette.size() - 2));
    if (partagee) {
      for (const std::string& valeur : partagee->f_Values.Lines()) saisie.items.push_back(valeur);
    } else if (param.OptionConditions()[o].empty() ||
               EvalConditionSailSpec(param.OptionConditions()[o], f_spec->f_ListeParams, p_values)) {
      saisie.items.push_back(option);
    }
  }
  if (p_refresh) {
    // The selection follows the text, not the position, as conditions may have added or removed
    // items before it.
    saisie.itemIndex = indexOfItem(saisie.items, garde);
  } else {
    const int32_t ligne = f_spec->f_ListeParams.IndexOfParamName(param.f_Name);
    if (ligne >= 0 && ligne < p_stored.Count()) {
      saisie.itemIndex = indexOfItem(saisie.items, p_stored[ligne]);
      if (saisie.itemIndex < 0)
        ajouterErreurGeo(pv_errors, "Value not found for param [" + param.f_Caption + "]: " + p_stored[ligne]);
    }
  }
  // A mandatory list with several items stays unselected and shows ""; an optional list, or one
  // with a single item, takes its first.
  if (saisie.itemIndex < 0 && !saisie.items.empty() && (!param.f_Mandatory || saisie.items.size() == 1))
    saisie.itemIndex = 0;
}

void t_geometryPageModel::placerLigne(int32_t p_param, bool p_refresh, const TStringList& p_stored,
                                      const TStringList* p_values, std::string& pv_errors) {
  const t_SailSpecParam& param = *f_spec->f_ListeParams.GetParam(p_param);
  const std::string legende = param.f_Category ? param.f_Category->f_Name : std::string();
  // Compared by name, so neighbouring categories of the same name share a header. Rows without a
  // category get an empty caption, hence a blank header when they follow a named one.
  if (legende != f_legendeEntete) {
    f_legendeEntete = legende;
    t_geoPanneau entete;
    entete.entete = true;
    entete.legende = legende;
    entete.page = f_pageCourante;
    entete.top = f_y;
    entete.left = f_originLeft;
    entete.hauteur = S(kHauteurLigneGeometry);
    f_enteteCache = prochainPanneau(p_refresh, entete);
  }

  const bool visible =
      !param.f_AlwaysHidden &&
      (param.f_Condition.empty() || EvalConditionSailSpec(param.f_Condition, f_spec->f_ListeParams, p_values));

  t_geoPanneau ligne;
  ligne.param = p_param;
  ligne.page = f_pageCourante;
  ligne.left = f_originLeft;
  // Three times the rounded row height, not the rounded triple: at scale 1.1 this is 3 * 26 = 78,
  // where S(72) would give 79.
  ligne.hauteur = param.f_Kind == kSailSpecKindMemo ? 3 * S(kHauteurLigneGeometry) : S(kHauteurLigneGeometry);
  // Hidden rows take a panel too; skipping them would shift the cursor for the panels that follow.
  const int32_t indicePanneau = prochainPanneau(p_refresh, ligne);
  t_geoSaisie& saisie = f_saisies[size_t(p_param)];

  if (!p_refresh) {
    saisie = t_geoSaisie();
    saisie.construit = true;
    saisie.kind = param.f_Kind;
    saisie.panneau = indicePanneau;
    saisie.unite = SymboleUnite(param.f_Unite, param.f_TypeMesure, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
    if (param.f_Kind == kSailSpecKindChoix) {
      remplirListe(p_param, false, p_stored, p_values, pv_errors);
    } else {
      const int32_t indice = f_spec->f_ListeParams.IndexOfParamName(param.f_Name);
      if (indice >= 0 && indice < p_stored.Count()) saisie.texte = p_stored[indice];
    }
  } else if (param.f_Kind == kSailSpecKindChoix) {
    remplirListe(p_param, true, p_stored, p_values, pv_errors);
  }

  saisie.visible = visible;
  // Hiding a row overwrites its input, so the row comes back with f_HiddenValue, or the first item
  // if a list lacks that value, and not with what the user had entered. Conditions read p_values,
  // filled before this pass, so the replacement affects other rows only at a later refresh.
  if (p_refresh && !visible) {
    if (param.f_Kind == kSailSpecKindChoix) {
      if (!saisie.items.empty()) {
        const int32_t i = indexOfItem(saisie.items, param.f_HiddenValue);
        saisie.itemIndex = i < 0 ? 0 : i;
      }
    } else {
      saisie.texte = param.f_HiddenValue;
    }
  }

  // Fetched by index after the last prochainPanneau call, since an append can move the vector.
  t_geoPanneau& panneau = f_panneaux[size_t(indicePanneau)];
  if (visible) {
    // The first visible row reveals its header; a category with no visible row never shows one. At
    // scale 1 and origin 0 the header sits at 8, the first row at 32 - 4 = 28 and the next at 52.
    if (f_enteteCache >= 0) {
      f_panneaux[size_t(f_enteteCache)].visible = true;
      f_panneaux[size_t(f_enteteCache)].top = f_y;
      f_y += S(kHauteurLigneGeometry);
      f_enteteCache = -1;
    }
    panneau.top = f_y - 4;
    panneau.visible = true;
    f_y += panneau.hauteur;
  } else {
    panneau.visible = false;
  }
  f_pages[size_t(f_pageCourante)].hauteurContenu = f_y;
}

// The specification and library are kept as plain pointers and must stay alive until the next
// build. A refresh uses the library and origins of the build and ignores those passed in.
void t_geometryPageModel::CreateAndFill(const t_SailSpec* p_spec, const t_ListeSailSpec* p_library,
                                        const TStringList& p_stored, int32_t p_originTop, int32_t p_originLeft,
                                        bool p_refresh, const TStringList* p_temp, std::string& pv_errors) {
  if (!p_refresh) {
    f_spec = p_spec;
    f_library = p_library;
    f_originTop = p_originTop;
    f_originLeft = p_originLeft;
    f_pages.clear();
    f_panneaux.clear();
    f_saisies.clear();
  } else if (p_spec != f_spec) {
    return;  // a refresh reuses one build's panels: another specification needs a build
  }
  f_pageCourante = -1;
  f_prochainPanneau = 0;
  if (f_spec) {
    const TStringList* valeurs = p_temp ? p_temp : &p_stored;
    const t_ListeSailSpecParam& params = f_spec->f_ListeParams;
    if (!p_refresh) f_saisies.assign(size_t(params.Count()), t_geoSaisie());
    std::vector<bool> place(size_t(params.Count()), false);
    auto placer = [&](int32_t i) {
      placerLigne(i, p_refresh, p_stored, valeurs, pv_errors);
      place[size_t(i)] = true;
    };
    // Pages, then categories, then parameters, each in list order. Changing the specification
    // between a build and its refresh would break the match with the stored panels.
    for (const t_sailSpecPage* page : f_spec->f_ListePages.Items()) {
      commencerPage(page->f_Name, p_refresh);
      for (const t_sailSpecCategory* categorie : f_spec->f_ListeCategories.Items()) {
        if (categorie->f_Page != page) continue;
        for (int32_t i = 0; i < params.Count(); ++i)
          if (params.GetParam(i)->f_Category == categorie && !place[size_t(i)]) placer(i);
      }
    }
    // Leftovers share one last page: first the categories whose page is not listed, then
    // parameters whose category is absent or not listed.
    if (std::find(place.begin(), place.end(), false) != place.end()) {
      commencerPage(kNomPageDiversGeometry, p_refresh);
      for (const t_sailSpecCategory* categorie : f_spec->f_ListeCategories.Items())
        for (int32_t i = 0; i < params.Count(); ++i)
          if (params.GetParam(i)->f_Category == categorie && !place[size_t(i)]) placer(i);
      for (int32_t i = 0; i < params.Count(); ++i)
        if (!place[size_t(i)]) placer(i);
    }
  }
  // List defaults chosen during the build can differ from the stored values, so conditions are
  // evaluated again on what the inputs now show. The inner call has p_refresh true, so it does not
  // recurse further.
  if (!p_refresh) {
    TStringList affiches;
    FillSailSpecValues(affiches, nullptr);
    std::string ignorees;
    CreateAndFill(f_spec, f_library, p_stored, f_originTop, f_originLeft, /*p_refresh=*/true, &affiches, ignorees);
  }
}

int32_t GetInfosTrmParamValue(float& pv_value, const std::string& p_name1, const std::string& p_name2,
                              const std::string& p_name3, const std::string& p_name4, const TStringList& p_names,
                              const TStringList& p_values, const t_listeTypeMesure& p_kinds,
                              const t_listeUniteMesure& p_units) {
  int32_t indice = -1;
  for (const std::string* nom : {&p_name1, &p_name2, &p_name3, &p_name4}) {
    if (nom->empty()) continue;
    indice = p_names.IndexOf(*nom);
    // The first name found decides: if its text is empty the result is 1, and later names are not
    // tried.
    if (indice >= 0) break;
  }
  if (indice < 0 || indice >= p_values.Count()) return 1;
  const std::string texte = trimGeo(p_values[indice]);
  if (texte.empty()) return 1;
  // Lists shorter than the names are tolerated: a missing kind means a plain number, a missing
  // unit metres.
  const t_TypeMesure type = indice < p_kinds.Count() ? p_kinds.get_element(indice) : TM_SANSUNITE;
  int32_t code = 0;
  float valeur = 0;
  if (type == TM_LONGUEUR || type == TM_SURFACE) {
    const t_Unite unite = indice < p_units.Count() ? p_units.get_element(indice) : TU_M;
    valeur = StrToValeurUniteCode(texte, TU_M, unite, type, pv_value, code);
  } else {
    valeur = StrToReelCode(texte, code, /*p_point=*/true, pv_value);
  }
  if (code == 0) pv_value = valeur;
  return code;
}

bool TexteHintDeCle(const TStringList& p_fields, const TStringList& p_values, const std::string& p_key,
                    std::string& pv_texte) {
  const int32_t i = p_fields.IndexOf(p_key);
  if (i < 0 || i >= p_values.Count() || p_values[i].empty()) return false;
  pv_texte = p_values[i];
  return true;
}

// The row's place in the content, less half the box: 300 + 100 - 100 = 300 for a box of 200. A row
// near the top, 20 + 0 - 100, stops at 0.
int32_t CibleDefilementLigne(int32_t p_rowTop, int32_t p_position, int32_t p_boxHeight) {
  return std::max<int32_t>(0, p_rowTop + p_position - int32_t(std::lrint(p_boxHeight / 2.0)));
}
