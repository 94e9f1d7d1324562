/*
 * Holds the cipher keys of the file formats and moves them to and from the settings store as eight
 * text values. The keys in use live in one shared object that starts at the defaults. Loading into
 * that object replaces them for the whole program, so it has to happen before a file that needs
 * entered keys is opened.
 */
#include "config/settings_keys_formats.h"

#include "config/settings_keys.h"

namespace {

using t_tableClesFormats = std::vector<t_descripteurCle<t_reglagesClesFormats>>;

// Our own defaults, of the lengths the formats expect.
constexpr const char* kDefautContainerKeyXOR = "TrmContainerXk";
constexpr const char* kDefautContainerKey = "SectKey8";
constexpr const char* kDefautDesKeyXOR = "TrmDesStreamXorK18";
constexpr const char* kDefautDesKey = "TrmDesBlocksKey018";
constexpr const char* kDefautProjectKeyXOR = "TrmProjectXor";
constexpr const char* kDefautProjectKey = "PrjKey7";
constexpr const char* kDefautMaterialMapKeyXOR = "TrmMatMapXor1";
constexpr const char* kDefautMaterialMapKey = "MapKey7";

#define CLE_FORMAT(s, champ, d) \
  {s, "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(t_reglagesClesFormats, champ), DefautTexte(d)}

}  // namespace

t_reglagesClesFormats DefaultFormatKeys() {
  // The order must follow the fields of t_reglagesClesFormats: all eight are strings, so two
  // swapped entries would still compile.
  return {kDefautContainerKeyXOR, kDefautContainerKey, kDefautDesKeyXOR,         kDefautDesKey,
          kDefautProjectKeyXOR,   kDefautProjectKey,   kDefautMaterialMapKeyXOR, kDefautMaterialMapKey};
}

// The reference is writable, so a change made through it reaches all later readers.
t_reglagesClesFormats& FormatKeySettings() {
  static t_reglagesClesFormats cles = DefaultFormatKeys();
  return cles;
}

const t_tableClesFormats& TableFormatKeys() {
  static const t_tableClesFormats t = {
      CLE_FORMAT("ContainerKeyXOR", ContainerKeyXOR, kDefautContainerKeyXOR),
      CLE_FORMAT("ContainerKey", ContainerKey, kDefautContainerKey),
      CLE_FORMAT("DesKeyXOR", DesKeyXOR, kDefautDesKeyXOR),
      CLE_FORMAT("DesKey", DesKey, kDefautDesKey),
      CLE_FORMAT("ProjectKeyXOR", ProjectKeyXOR, kDefautProjectKeyXOR),
      CLE_FORMAT("ProjectKey", ProjectKey, kDefautProjectKey),
      CLE_FORMAT("MaterialMapKeyXOR", MaterialMapKeyXOR, kDefautMaterialMapKeyXOR),
      CLE_FORMAT("MaterialMapKey", MaterialMapKey, kDefautMaterialMapKey),
  };
  return t;
}

#undef CLE_FORMAT

// Fills only the object it is given; to change the program's keys, the caller passes
// FormatKeySettings().
void LoadFormatKeys(t_KwoIniFile& p_store, t_reglagesClesFormats& p_cles) {
  ChargerCles(p_store, p_cles, TableFormatKeys(), "FormatKeys");
}

void SaveFormatKeys(t_KwoIniFile& p_store, const t_reglagesClesFormats& p_cles) {
  SauverCles(p_store, p_cles, TableFormatKeys(), "FormatKeys");
}
