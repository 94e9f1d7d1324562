#pragma once
// Group "FormatKeys": the cipher key pairs of the enciphered file formats. Each pair is an
// XOR key (UTF-16 characters, only the low byte counts) and a second key of single-byte
// characters. The defaults are our own; files of the design suite enciphered with its own
// pairs open once the user enters them here. The values are never written to a log.
// Like the installation folder, the group is kept out of the settings record: the file
// formats read it through formats/container/format_keys.h.

#include <string>
#include <vector>

class t_KwoIniFile;
template <class R>
struct t_descripteurCle;

struct t_reglagesClesFormats {
  std::string ContainerKeyXOR;    // design-file container sections, 14 characters
  std::string ContainerKey;       // 8 characters
  std::string DesKeyXOR;          // DES streams and production-details blocks, 18
  std::string DesKey;             // 18 characters
  std::string ProjectKeyXOR;      // viewer project file, 13
  std::string ProjectKey;         // 7 characters
  std::string MaterialMapKeyXOR;  // material map file, 13
  std::string MaterialMapKey;     // 7 characters

  bool operator==(const t_reglagesClesFormats&) const = default;
};

// Every pair at its default.
t_reglagesClesFormats DefaultFormatKeys();
// The program's pairs: the defaults until the settings are loaded, then the loaded ones.
t_reglagesClesFormats& FormatKeySettings();

const std::vector<t_descripteurCle<t_reglagesClesFormats>>& TableFormatKeys();
void LoadFormatKeys(t_KwoIniFile& p_store, t_reglagesClesFormats& p_cles);
void SaveFormatKeys(t_KwoIniFile& p_store, const t_reglagesClesFormats& p_cles);
