#pragma once
// The run-time library's basic text routines on UTF-8 texts: Trim removes blanks and
// control characters at both ends; the case routines change ASCII letters only.

#include <string>
#include <string_view>

inline std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return std::string(s.substr(b, e - b));
}

inline char UpperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char LowerChar(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline std::string UpperCase(std::string s) {
  for (char& c : s) c = UpperChar(c);
  return s;
}

inline std::string LowerCase(std::string s) {
  for (char& c : s) c = LowerChar(c);
  return s;
}

// Equal ignoring the case of ASCII letters.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  return true;
}
