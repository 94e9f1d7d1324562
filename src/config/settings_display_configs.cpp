/*
 * Converts the 3D display configurations between the settings record and texts of flags in the
 * settings store. Loading runs through ReadList, which hands each text to SetVisuConfigFromFlags
 * and then lets Complete fill the flags that the text was too short to hold. One short text makes
 * the whole list come from the backup, and an empty result gives way to the built-in tables. Each
 * Ouvrir is paired with a Fermer before the next group is opened.
 */
#include "config/settings_display_configs.h"

#include <array>
#include <vector>

#include "config/UnitKwoIniFile.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/settings_groups.h"
#include "config/settings_keys_view.h"

namespace {

const char* const kVisuConfig = "VisuConfig";
const char* const kVisuConfigBackup = "VisuConfigBackup1";
const char* const kFlagsIdent = "CheckBoxesFlags";

// Texts shorter than this come from programs that kept no backup with the newer flags.
constexpr size_t kFlagsOfOldestLayout = 29;

struct t_defaultVisu {
  const char* nom;
  const char* flags;
};

constexpr std::array<t_defaultVisu, 4> kViewerDefaults = {{
    {"Final", "110010000000011111000111101011"},
    {"Mould", "101010001100000000000111101010"},
    {"Skeleton", "101010001000000000000111101010"},
    {"Selected sail", "010010000000011111000110000011"},
}};

constexpr std::array<t_defaultVisu, 5> kOtherDefaults = {{
    {"Final", "110010000000010111000111101011"},
    {"Mesh", "101100001000000100000001100010"},
    {"Mould", "101010001100000000000111101010"},
    {"Panel check", "000010000000000000000001110010"},
    {"Skeleton", "101010001000000000000111101010"},
}};

// The flags added after the text's length was the layout: 28 (on), 29 (as 17), 36 (on);
// the others of those added stay off. p_all completes whatever the length.
void Complete(t_configVisu& p_visu, size_t p_length, bool p_all) {
  std::array<bool, kConfigVisuFlagCount>& f = p_visu.configFlags;
  // A text of 28 flags gets 28 and 36 on, 29 copied from 17, and 30 to 35 and those from 37 off. A
  // text of 30 keeps its own 28 and 29. Flag 17 is read here, so the text must be applied first.
  if (p_all || p_length < 29) f[28] = true;
  if (p_all || p_length < 30) f[29] = f[17];
  for (size_t i = 30; i < kConfigVisuFlagCount; ++i) {
    if (i == 36) continue;
    if (p_all || i >= p_length) f[i] = false;
  }
  if (p_all || p_length < 37) f[36] = true;
}

// Reads the list from p_key; true when a text was shorter than the oldest complete layout.
bool ReadList(t_groupesReglages& g, t_configTrimora2004& c, const std::string& p_key, bool p_completeAll) {
  std::vector<std::string> names = g.SousCles(p_key);
  g.Ouvrir(p_key);
  c.f_config.confVisu.configArray.clear();
  bool old = false;
  for (size_t i = 0; i < names.size(); ++i) {
    std::string flags = g.f_store.ReadString(names[i], kFlagsIdent, "");
    c.SetVisuConfigFromFlags(int32_t(i), names[i], flags);
    // Indexing by i counts on the call above having put the configuration at that place.
    Complete(c.f_config.confVisu.configArray[i], flags.size(), p_completeAll);
    if (flags.size() < kFlagsOfOldestLayout) old = true;
  }
  g.Fermer();
  return old;
}

void WriteList(t_groupesReglages& g, const t_configRecord& r, const std::string& p_key) {
  g.Ouvrir(p_key);
  g.f_store.WriteInteger("", "indexVisuConfEnCour", r.confVisu.visuConfigEnCours);
  for (const t_configVisu& visu : r.confVisu.configArray) {
    std::string flags;
    for (bool flag : visu.configFlags) flags += flag ? '1' : '0';
    g.f_store.WriteString(visu.nom, kFlagsIdent, flags);
  }
  g.Fermer();
}

}  // namespace

void SetDefaultDisplayConfigs(t_configTrimora2004& p_config, bool p_isTrimoraViewer) {
  p_config.f_config.confVisu.configArray.clear();
  auto fill = [&](const auto& table) {
    for (size_t i = 0; i < table.size(); ++i) p_config.SetVisuConfigFromFlags(int32_t(i), table[i].nom, table[i].flags);
  };
  if (p_isTrimoraViewer) fill(kViewerDefaults);
  else fill(kOtherDefaults);
}

void LoadDisplayConfigs(t_groupesReglages& g, t_configTrimora2004& c, bool p_isTrimoraViewer) {
  g.Groupe("", LoadVisuConfigIndex, c.f_config);
  // The second call clears what the first one read, so the two lists never mix, and it sets flags
  // 28 and up afresh even where a backup text holds them.
  if (ReadList(g, c, kVisuConfig, false)) ReadList(g, c, kVisuConfigBackup, true);
  if (c.f_config.confVisu.configArray.empty()) SetDefaultDisplayConfigs(c, p_isTrimoraViewer);
}

void SaveDisplayConfigs(t_groupesReglages& g, const t_configRecord& r) {
  g.Ouvrir("");
  // Entries are keyed by name, so without this a renamed or deleted configuration would come back
  // at the next load.
  g.f_store.EraseSection(kVisuConfig);
  g.Fermer();
  WriteList(g, r, kVisuConfig);
  WriteList(g, r, kVisuConfigBackup);
}
