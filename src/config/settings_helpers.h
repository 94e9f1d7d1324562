#pragma once
// Look-ups and a setter on the settings record (spreadsheet-export settings by name, the
// FSI method and its solver version) and the two filter tests of the material library.

#include <cstdint>
#include <string>
#include <string_view>

struct t_configRecord;

// Index in ExcelSettings.Settings of the first setting of that nom, letter case ignored;
// -1 when none or for an empty name.
int32_t FindExcelSettingIndex(const std::string& p_name, const t_configRecord& p_config);

int32_t GetFSIMethod(const t_configRecord& p_config);
// The solver version stored for the method (the record's own method when negative):
// FSIVersionQFSI for 0, FSIVersionEF for 2, FSIVersionQel for 3, else 1.
int32_t GetFSIVersion(const t_configRecord& p_config, int32_t p_method);
// Stores the version for the record's current method when it has one (0, 2 or 3);
// pv_changed tells whether the stored value changed.
void SetFSIVersion(int32_t p_version, t_configRecord& pv_config, bool& pv_changed);

// True for an empty filter; otherwise the whole value must match the mask: "*" any run of
// characters, "?" any one character, "[...]" one character of a set of characters and
// ranges ("a-c"), negated by a leading "!". Letter case is ignored. A "[" that is never
// closed stands for itself.
bool MatchesMaskFilter(std::string_view p_value, std::string_view p_filter);
// The archive mark, trimmed: "1" is archived and anything else is not, as the library's
// "A" column and its look-ups read it. Mode 0 keeps what is not archived, mode 1 what is,
// any other mode everything.
bool MatchesArchiveFilter(std::string_view p_archive, int32_t p_mode);
