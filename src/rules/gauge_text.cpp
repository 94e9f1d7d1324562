// The rules text reader and the adjustment list's text form.

#include <cmath>
#include <utility>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rules/UnitGaugeParameters.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"

namespace {

// Target values are stored as integers of millionths.
constexpr double kEchelleCible = 1000000.0;

// An index outside the text gives an empty line, so LoadGaugeFromStringList can keep advancing its
// cursor on a truncated text without testing each read.
std::string text_ligne(const TStringList& p_lignes, int32_t p_i) {
  return p_i >= 0 && p_i < p_lignes.Count() ? p_lignes[p_i] : std::string();
}

int32_t text_entierOu(const std::string& p_texte, int32_t p_defaut) {
  int32_t v = 0;
  return TryStrToInt(p_texte, v) ? v : p_defaut;
}

// The kind of an action line: the text before the first "{", exactly "0" to "11".
bool text_typeAction(const std::string& p_ligne, t_typeActionGauge& pv_type) {
  // Without a brace the position is npos, and substr then takes the whole line.
  const size_t acc = p_ligne.find('{');
  const std::string texte = p_ligne.substr(0, acc);
  if (texte.empty() || texte.size() > 2) return false;
  for (char c : texte)
    if (c < '0' || c > '9') return false;
  // A leading zero is refused, so each kind has one spelling: "7" is read, "07" is not.
  if (texte.size() == 2 && texte[0] == '0') return false;
  // At most two digits remain here, so stoi can neither fail nor overflow.
  const int32_t n = std::stoi(texte);
  if (n >= kNbTypesActionGauge) return false;
  pv_type = t_typeActionGauge(n);
  return true;
}

// The text between the brace opening at or after p_debut and the next "}"; p_debut then
// points past that "}".
std::string text_entreAccolades(const std::string& p_ligne, size_t& pv_debut) {
  // On "7{a<b}{c}", a first call from 0 finds braces at 1 and 5, returns "a<b" and leaves the
  // position at 6; a second call returns "c". Braces have no escape, so the first "}" closes the
  // group.
  const size_t ouvre = p_ligne.find('{', pv_debut);
  if (ouvre == std::string::npos) {
    // Moving to the end makes a further call on the same line return empty as well.
    pv_debut = p_ligne.size();
    return {};
  }
  const size_t ferme = p_ligne.find('}', ouvre + 1);
  if (ferme == std::string::npos) {
    pv_debut = p_ligne.size();
    // An unclosed group runs to the end of the line.
    return p_ligne.substr(ouvre + 1);
  }
  pv_debut = ferme + 1;
  return p_ligne.substr(ouvre + 1, ferme - ouvre - 1);
}

}  // namespace

// Returns the index of the first "<" not preceded by a backslash, or -1. In "a\<b<c" that is 4,
// because the one at 2 is escaped.
int32_t PositionSeparateurNonEchappe(const std::string& p_texte) {
  for (size_t i = 0; i < p_texte.size(); ++i)
    if (p_texte[i] == '<' && (i == 0 || p_texte[i - 1] != '\\')) return int32_t(i);
  return -1;
}

// Splits at unescaped "<" and appends the items without clearing the list. "a\<b<c" gives "a<b"
// and "c", and "a<<b" gives an empty item in the middle. An empty text adds nothing, and a final
// separator does not add an empty last item.
void DecouperListeEchappee(const std::string& p_texte, TStringList& p_liste) {
  size_t debut = 0;
  while (debut < p_texte.size()) {
    // One forward scan per item keeps a line of many separators linear.
    size_t sep = std::string::npos;
    for (size_t i = debut; i < p_texte.size(); ++i)
      if (p_texte[i] == '<' && (i == debut || p_texte[i - 1] != '\\')) {
        sep = i;
        break;
      }
    const size_t fin = sep == std::string::npos ? p_texte.size() : sep;
    std::string item;
    item.reserve(fin - debut);
    for (size_t i = debut; i < fin; ++i) {
      // Only a backslash that escapes a "<" is dropped; other backslashes belong to the item.
      if (p_texte[i] == '\\' && i + 1 < fin && p_texte[i + 1] == '<') continue;
      item += p_texte[i];
    }
    p_liste.Add(item);
    if (sep == std::string::npos) break;
    debut = sep + 1;
  }
}

// Reads the text by position: title lines are stepped over without being checked, so the order of
// the blocks is the format itself. One cursor, ligne, runs through the actions, the two name
// lists, the adjustments and the alerts.
void t_gaugeParameters::LoadGaugeFromStringList(const TStringList& p_lignes) {
  f_actions->vider();
  f_nomsPolygoneUsedForGauge.Clear();
  f_alertsMeasurements.Clear();
  f_alertsMin.Clear();
  f_alertsMax.Clear();
  if (p_lignes.Count() == 0) return;
  // The first two lines are skipped; the third holds the number of actions.
  int32_t ligne = 2;
  const int32_t n = text_entierOu(text_ligne(p_lignes, ligne++), 0);
  // A count larger than the text stops at its last line.
  for (int32_t k = 0; k < n && ligne < p_lignes.Count(); ++k) {
    // Each action takes two lines, a title and the action itself.
    ++ligne;
    const std::string action = text_ligne(p_lignes, ligne++);
    t_typeActionGauge type{};
    if (!text_typeAction(action, type)) break;
    size_t pos = 0;
    // The two calls share pos, so the inputs must be extracted before the outputs.
    const std::string entrees = text_entreAccolades(action, pos);
    const std::string sorties = text_entreAccolades(action, pos);
    TStringList in, out;
    DecouperListeEchappee(entrees, in);
    DecouperListeEchappee(sorties, out);
    f_actions->AddAction(type, in.Lines(), out.Lines());
  }
  ++ligne;
  DecouperListeEchappee(text_ligne(p_lignes, ligne++), f_nomsPolygoneUsedForGauge);
  ++ligne;
  DecouperListeEchappee(text_ligne(p_lignes, ligne++), f_nomsPointsUsedForGauge);
  // The list advances ligne by reference, and the alerts are read from where it stops.
  f_MRulesAjustementList->LoadFromStringList(p_lignes, ligne);
  ++ligne;
  const int32_t nbAlertes = text_entierOu(Trim(text_ligne(p_lignes, ligne++)), 0);
  for (int32_t k = 0; k < nbAlertes && ligne < p_lignes.Count(); ++k) {
    const std::string nom = Trim(text_ligne(p_lignes, ligne++));
    const std::string mini = Trim(text_ligne(p_lignes, ligne++));
    const std::string maxi = Trim(text_ligne(p_lignes, ligne++));
    // The three lines are consumed before this test, so an unnamed alert is skipped whole and the
    // next one starts on its own first line. The three alert lists stay parallel, which
    // CheckIfMRuleInBounds needs: it uses the index of the name to fetch both limits. A blank
    // limit is kept as an empty entry.
    if (nom.empty()) continue;
    f_alertsMeasurements.Add(nom);
    f_alertsMin.Add(mini);
    f_alertsMax.Add(maxi);
  }
}

// ---- One adjustment

void t_MRulesAjustement::SaveToStringList(TStringList& p_lignes) const {
  // Seven lines per adjustment, in the order that LoadFromStringList reads them back; a field
  // added or moved here must change there too.
  p_lignes.Add("#Adjustment");
  p_lignes.Add(std::to_string(f_mode));
  p_lignes.Add(f_targetParam);
  // Rounding is needed because a float is seldom the exact decimal: 0.7 is held as about
  // 0.69999999, which scales to about 699999.99 and would be cut to 699999 instead of 700000.
  const double echelle = std::nearbyint(double(f_targetValue) * kEchelleCible);
  // An infinity or NaN has no integer form, so 0 is written.
  p_lignes.Add(std::to_string(std::isfinite(echelle) ? int64_t(echelle) : int64_t(0)));
  p_lignes.Add(f_param1);
  p_lignes.Add(f_param2);
  p_lignes.Add(f_symetricalModification ? "1" : "0");
}

// Steps over the title line, then reads each field only while lines remain. A truncated block
// leaves its last fields as they were on entry.
void t_MRulesAjustement::LoadFromStringList(const TStringList& p_lignes, int32_t& pv_position) {
  auto reste = [&] { return pv_position < p_lignes.Count(); };
  ++pv_position;
  // A mode that is not a number becomes -1, which matches neither of the modes tested in this
  // file, 0 and 1.
  if (reste()) f_mode = text_entierOu(p_lignes[pv_position++], -1);
  if (reste()) f_targetParam = p_lignes[pv_position++];
  if (reste()) f_targetValue = float(double(StrToInt64(p_lignes[pv_position++])) / kEchelleCible);
  if (reste()) f_param1 = p_lignes[pv_position++];
  if (reste()) f_param2 = p_lignes[pv_position++];
  if (reste()) f_symetricalModification = p_lignes[pv_position++] == "1";
}

// Converts older parameter names after loading, and only when the first parameter begins with
// "[Luff]" or "[Leech]". There "Front" becomes "Bottom camber"; with another first parameter it is
// left alone.
void t_MRulesAjustement::CheckParams() {
  if (f_param1.rfind("[Luff]", 0) != 0 && f_param1.rfind("[Leech]", 0) != 0) return;
  static const std::pair<const char*, const char*> renommes[] = {
      {"Front", "Bottom camber"}, {"Back", "Upper camber"}, {"Fwd tgt", "Bottom tgt"}, {"Aft tgt", "Upper tgt"}};
  for (const auto& [ancien, nouveau] : renommes)
    if (f_param2 == ancien) {
      f_param2 = nouveau;
      return;
    }
}

// Builds the display line, such as a target name, " = ", its value and unit, then " Adjusting:
// [Luff]/Bottom camber".
std::string t_MRulesAjustement::toString(t_gaugeParameters* p_regles) const {
  t_TypeMesure type = TM_LONGUEUR;
  // The target counts as a length unless its name is among the measurements in use. In that case
  // the lookup supplies its type, and the measured value is ignored.
  if (p_regles && p_regles->f_nomsPolygoneUsedForGauge.IndexOf(f_targetParam) >= 0) {
    float valeur = 0;
    std::string unite;
    t_TypeMesure t = TM_LONGUEUR;
    p_regles->RetourneValeurGauge(nullptr, f_targetParam, valeur, t, unite);
    type = t;
  }
  // The target value is held in the standard unit of its type. It is converted for display only
  // when display units are available; otherwise both units are the same.
  t_Unite affichage = UniteStandardTypeMesure(type, false, false);
  if (const t_configRecord_Units* unites = DisplayUnits()) affichage = UnitOfTypeMesure(*unites, type, false);
  std::string texte = f_targetParam + " = " +
                      ValeurToStrUnite(UniteStandardTypeMesure(type, false, false), affichage, type, f_targetValue, 3,
                                       false) +
                      SymboleUnite(affichage, type, true, false) + " Adjusting: " + f_param1;
  if (!f_param2.empty()) texte += "/" + f_param2;
  if (f_symetricalModification && f_mode == 0) texte += " [Symetrical mod.]";
  return texte;
}

// ---- The list

int32_t t_MRulesAjustementList::ajouter(std::unique_ptr<t_MRulesAjustement> p_ajustement) {
  f_items.push_back(std::move(p_ajustement));
  return Count() - 1;
}

// The list owns its adjustments: erasing an entry destroys it and moves the following indices down
// by one.
void t_MRulesAjustementList::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  f_items.erase(f_items.begin() + p_indice);
}

void t_MRulesAjustementList::vider() {
  while (!f_items.empty()) f_items.pop_back();
}

// The pointer still belongs to the list. Adding or moving entries leaves it valid, since only the
// owning pointers move, but removing or replacing the entry, or emptying the list, ends it. It may
// be null for an empty slot.
t_MRulesAjustement* t_MRulesAjustementList::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return f_items[size_t(p_indice)].get();
}

void t_MRulesAjustementList::set_element(int32_t p_indice, std::unique_ptr<t_MRulesAjustement> p_ajustement) {
  // An index at or beyond the end appends without leaving a gap: index 10 on a list of two fills
  // index 2.
  if (p_indice >= Count()) {
    ajouter(std::move(p_ajustement));
    return;
  }
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  f_items[size_t(p_indice)] = std::move(p_ajustement);
}

void t_MRulesAjustementList::copyfrom(const t_MRulesAjustementList& p_source) {
  // Without this test, vider would empty the source before it is copied.
  if (&p_source == this) return;
  vider();
  // Each adjustment is duplicated so the two lists share none, and empty slots are kept so that
  // indices match the source.
  for (const auto& a : p_source.f_items) f_items.push_back(a ? std::make_unique<t_MRulesAjustement>(*a) : nullptr);
  f_nom = p_source.f_nom;
  f_NbLoops = p_source.f_NbLoops;
}

// Returns the first adjustment with this target, or -1. The comparison is exact, including case
// and brackets.
int32_t t_MRulesAjustementList::GetIndexMeasurement(const std::string& p_nom) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && f_items[size_t(i)]->f_targetParam == p_nom) return i;
  return -1;
}

void t_MRulesAjustementList::MoveUp(int32_t p_indice) {
  // The first entry and invalid indices are ignored silently, whereas get_element and supprimer
  // throw on invalid ones.
  if (p_indice <= 0 || p_indice >= Count()) return;
  std::swap(f_items[size_t(p_indice)], f_items[size_t(p_indice - 1)]);
}

void t_MRulesAjustementList::MoveDown(int32_t p_indice) {
  if (p_indice < 0 || p_indice + 1 >= Count()) return;
  std::swap(f_items[size_t(p_indice)], f_items[size_t(p_indice + 1)]);
}

bool t_MRulesAjustementList::ContainsGeometryModification() const {
  for (const auto& a : f_items)
    if (a && a->f_mode == 1) return true;
  return false;
}

// A title line precedes each header value. The loader skips these titles by position, so they have
// to stay even though their text is not read.
void t_MRulesAjustementList::SaveToStringList(TStringList& p_lignes) const {
  p_lignes.Add("#ConfigName");
  p_lignes.Add(f_nom);
  p_lignes.Add("#NbLoops");
  p_lignes.Add(std::to_string(f_NbLoops));
  p_lignes.Add("#AdjustementsCount");
  p_lignes.Add(std::to_string(Count()));
  p_lignes.Add("#Adjustements");
  for (const auto& a : f_items)
    if (a) a->SaveToStringList(p_lignes);
}

// Each step is guarded, so a short text leaves the remaining fields unchanged. On return
// pv_position is just past the last line consumed, where the caller resumes.
void t_MRulesAjustementList::LoadFromStringList(const TStringList& p_lignes, int32_t& pv_position) {
  auto reste = [&] { return pv_position < p_lignes.Count(); };
  int32_t m = 0;
  if (reste()) ++pv_position;
  if (reste()) f_nom = p_lignes[pv_position++];
  if (reste()) ++pv_position;
  if (reste()) f_NbLoops = text_entierOu(p_lignes[pv_position++], -1);
  if (reste()) ++pv_position;
  // An unreadable count becomes -1, and the loop below then reads nothing.
  if (reste()) m = text_entierOu(p_lignes[pv_position++], -1);
  if (reste()) ++pv_position;
  if (!reste()) return;
  // A count beyond the text stops with its last line.
  for (int32_t k = 0; k < m && reste(); ++k) {
    auto a = std::make_unique<t_MRulesAjustement>();
    // The raw pointer is taken before ownership passes to the list, and it remains valid because
    // the adjustment itself does not move.
    t_MRulesAjustement* lu = a.get();
    ajouter(std::move(a));
    lu->LoadFromStringList(p_lignes, pv_position);
    lu->CheckParams();
  }
}

// ---- Default adjustments of a sail

t_modesAjustementDefaut ModesAjustementDefaut(const t_MRulesAjustementList& p_liste, bool p_symetrique) {
  // Deduces the modes from the names the list targets. For each edge the first name found in the
  // tests below wins, while iLt is shared: once an edge sets it, no other clears it. On a sail
  // that is not symmetrical, "LuffGeo_iLt" with "[Leech]" gives luffGeo and iLt true, leechMode 0
  // and, with no foot name present, footMode 1.
  t_modesAjustementDefaut m;
  auto a = [&](const char* p_nom) { return p_liste.GetIndexMeasurement(p_nom) >= 0; };
  // Luff.
  if (a("LuffGeo")) m.luffGeo = true;
  else if (a("[Luff]")) m.luffGeo = false;
  else if (a("LuffGeo_iLt")) m.luffGeo = m.iLt = true;
  else if (a("[Luff_iLt]")) m.iLt = true;
  // Head.
  if (a("HeadGeo")) m.headGeo = true;
  else if (a("HeadGeo_iLt")) m.headGeo = m.iLt = true;
  else if (a("[Head_iLt]") && !a("[Head]")) m.iLt = true;
  // Leech.
  if (a("[Leech]")) m.leechMode = 0;
  else if (a("LeechGeoHeadAft")) m.leechMode = 1;
  else if (a("LeechGeoHeadFwd_iLt") && !a("LeechGeoHeadFwd")) {
    // The mode equals the final default; this branch exists to set iLt as well.
    m.leechMode = 2;
    m.iLt = true;
  } else m.leechMode = 2;
  // Runs after the leech tests to override them: on a symmetrical sail the leech follows the luff.
  // An iLt set by a leech name is kept.
  if (p_symetrique) m.leechMode = m.luffGeo ? 1 : 0;
  // Foot.
  if (a("[Foot]")) m.footMode = 0;
  else if (a("[Foot_iLt]")) m.footMode = 0, m.iLt = true;
  else if (a("FootGeo")) m.footMode = 1;
  else if (a("FootGeo_iLt")) m.footMode = 1, m.iLt = true;
  else if (a("LP")) m.footMode = 2;
  else if (a("LP_iLt")) m.footMode = 2, m.iLt = true;
  else m.footMode = 1;
  return m;
}

namespace {

// Returns false, with the list untouched, when there is no sail or it has no properties.
bool text_ajustementsDefaut(t_VoileSk* p_voile, t_MRulesAjustementList& pv_liste) {
  if (!p_voile || !p_voile->ProprietesVoile()) return false;
  int32_t position = 0;
  pv_liste.LoadFromStringList(p_voile->ProprietesVoile()->f_defaultMRulesAjustementList, position);
  return true;
}

}  // namespace

void GetDefaultAdjustmentModes(t_VoileSk* p_voile, bool& pv_luffGeo, bool& pv_headGeo, int32_t& pv_footMode,
                               int32_t& pv_leechMode, bool& pv_iLt) {
  t_MRulesAjustementList liste;
  t_modesAjustementDefaut m;
  // When the list cannot be read, the outputs receive the initial values of
  // t_modesAjustementDefaut. An empty list does go through the deduction, with its own fallbacks.
  if (text_ajustementsDefaut(p_voile, liste))
    m = ModesAjustementDefaut(liste, p_voile->skeleton() && p_voile->skeleton()->Symetrique());
  pv_luffGeo = m.luffGeo;
  pv_headGeo = m.headGeo;
  pv_footMode = m.footMode;
  pv_leechMode = m.leechMode;
  pv_iLt = m.iLt;
}

void GetDefaultGeoAdjustmentFlags(t_VoileSk* p_voile, bool& pv_luffGeo, bool& pv_footGeo, bool& pv_headGeo,
                                  bool& pv_leechGeo) {
  t_MRulesAjustementList liste;
  const bool ok = text_ajustementsDefaut(p_voile, liste);
  // Only the exact names count here: a list holding "LuffGeo_iLt" leaves this flag false, although
  // ModesAjustementDefaut sets luffGeo for it.
  pv_luffGeo = ok && liste.GetIndexMeasurement("LuffGeo") >= 0;
  pv_footGeo = ok && liste.GetIndexMeasurement("FootGeo") >= 0;
  pv_headGeo = ok && liste.GetIndexMeasurement("HeadGeo") >= 0;
  pv_leechGeo = ok && liste.GetIndexMeasurement("LeechGeo") >= 0;
}
