// Nothing here goes through the locale: integers, a percent sign in a text, a stream
// given the classic locale, the program's own C setting.
#include <clocale>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

std::string numero(int n) {
  char t[16];
  std::snprintf(t, sizeof t, "%03d", n);
  return t + std::to_string(n) + " (%Foot) 100% at";
}
// std::snprintf(t, sizeof t, "%.3f", v) in a comment is no call.
std::string flux(double v) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  o << std::fixed << v;
  return o.str();
}
void c() {
  std::setlocale(LC_NUMERIC, "C");
  std::locale::global(std::locale::classic());
}
bool date(const char* t, int& a, int& m) { return std::sscanf(t, "%4d-%2d", &a, &m) == 2; }
