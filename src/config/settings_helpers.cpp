/*
 * Answers small questions about the settings record and filters text by mask or archive mark. The
 * FSI getter and setter share versionField, so the link between a method and its version field is
 * kept in one place. A mask is first parsed into tokens, then matched against the value; both
 * texts are converted to upper case beforehand, so the matcher itself compares characters exactly.
 * Nothing here keeps state between calls.
 */
#include "config/settings_helpers.h"

#include <vector>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/text_case.h"
#include "platform/text_basics.h"

int32_t FindExcelSettingIndex(const std::string& p_name, const t_configRecord& p_config) {
  if (p_name.empty()) return -1;
  const auto& settings = p_config.ExcelSettings.Settings;
  for (size_t i = 0; i < settings.size(); ++i)
    if (AnsiSameText(settings[i].nom, p_name)) return int32_t(i);
  return -1;
}

int32_t GetFSIMethod(const t_configRecord& p_config) { return p_config.FSI.FSIMethod; }

namespace {

// The version field of a method, nullptr for a method without one.
template <typename Record>
auto* versionField(Record& p_config, int32_t p_method) {
  switch (p_method) {
    case 0: return &p_config.FSI.FSIVersionQFSI;
    case 2: return &p_config.FSI.FSIVersionEF;
    case 3: return &p_config.FSI.FSIVersionQel;
    // The cast gives this return the same pointer type as the other cases, const for a const
    // record, which the deduced auto* return type requires.
    default: return static_cast<decltype(&p_config.FSI.FSIVersionQFSI)>(nullptr);
  }
}

}  // namespace

int32_t GetFSIVersion(const t_configRecord& p_config, int32_t p_method) {
  if (p_method < 0) p_method = p_config.FSI.FSIMethod;
  const int32_t* field = versionField(p_config, p_method);
  return field ? *field : 1;
}

void SetFSIVersion(int32_t p_version, t_configRecord& pv_config, bool& pv_changed) {
  pv_changed = false;
  int32_t* field = versionField(pv_config, pv_config.FSI.FSIMethod);
  // Leaves pv_changed false both when the method has no version field and when the version is
  // already stored.
  if (!field || *field == p_version) return;
  *field = p_version;
  pv_changed = true;
}

namespace {

// One element of a parsed mask.
struct MaskToken {
  enum Kind { Literal, AnyChar, AnyRun, Set } kind = Literal;
  char32_t c = 0;                                  // Literal
  bool negated = false;                            // Set
  std::vector<std::pair<char32_t, char32_t>> ranges;  // Set: inclusive ranges

  bool matches(char32_t v) const {
    switch (kind) {
      case Literal: return v == c;
      case AnyChar: return true;
      case Set: {
        bool in = false;
        for (const auto& [lo, hi] : ranges)
          if (v >= lo && v <= hi) in = true;
        // With no ranges, "[]" matches no character and "[!]" matches any one character.
        return in != negated;
      }
      // AnyRun ends here; matchesMask handles it before calling matches.
      default: return false;
    }
  }
};

std::vector<MaskToken> parseMask(const std::u32string& mask) {
  std::vector<MaskToken> tokens;
  for (size_t i = 0; i < mask.size(); ++i) {
    MaskToken t;
    if (mask[i] == U'*') {
      // Neighbouring stars mean the same as one, so "a**b" yields three tokens.
      if (!tokens.empty() && tokens.back().kind == MaskToken::AnyRun) continue;
      t.kind = MaskToken::AnyRun;
    } else if (mask[i] == U'?') {
      t.kind = MaskToken::AnyChar;
    } else if (mask[i] == U'[' && mask.find(U']', i + 1) != std::u32string::npos) {
      size_t end = mask.find(U']', i + 1);
      size_t j = i + 1;
      t.kind = MaskToken::Set;
      if (j < end && mask[j] == U'!') {
        t.negated = true;
        ++j;
      }
      while (j < end) {
        // A range needs a character after the dash and before the bracket: in "[a-c]" it is a to
        // c, while in "[a-]" both "a" and "-" stand for themselves.
        if (j + 2 < end && mask[j + 1] == U'-') {
          t.ranges.emplace_back(mask[j], mask[j + 2]);
          j += 3;
        } else {
          t.ranges.emplace_back(mask[j], mask[j]);
          ++j;
        }
      }
      i = end;
    } else {
      t.c = mask[i];
    }
    tokens.push_back(std::move(t));
  }
  return tokens;
}

bool matchesMask(const std::u32string& value, const std::vector<MaskToken>& tokens) {
  // Greedy walk that returns to the last "*" on a mismatch: every other token takes
  // exactly one character, so one back-track point is enough.
  size_t v = 0, t = 0;
  size_t starToken = std::u32string::npos, starValue = 0;
  while (v < value.size()) {
    if (t < tokens.size() && tokens[t].kind == MaskToken::AnyRun) {
      starToken = t++;
      starValue = v;
    } else if (t < tokens.size() && tokens[t].matches(value[v])) {
      ++t;
      ++v;
    } else if (starToken != std::u32string::npos) {
      // Lets the star take one more character and retries what follows it. For "*AB" on "AAB", the
      // second "A" fails against "B", so the star takes the first "A" and "AB" then matches.
      t = starToken + 1;
      v = ++starValue;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == MaskToken::AnyRun) ++t;
  // The value is used up; tokens left over other than stars mean that it was too short.
  return t == tokens.size();
}

}  // namespace

bool MatchesMaskFilter(std::string_view p_value, std::string_view p_filter) {
  if (p_filter.empty()) return true;
  // Ranges are converted too, so "[a-c]" is compared as A to C.
  return matchesMask(AnsiUpperChars(p_value), parseMask(AnsiUpperChars(p_filter)));
}

bool MatchesArchiveFilter(std::string_view p_archive, int32_t p_mode) {
  const bool archived = Trim(p_archive) == "1";
  switch (p_mode) {
    case 0: return !archived;
    case 1: return archived;
    default: return true;
  }
}
