// Every call below goes through the locale and must be reported, one line each.
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

std::string label(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f", v);
  return t;
}
const char* const kFormat = "%8.2f mm";
double lire(const std::string& s) { return std::stod(s) + atof(s.c_str()); }
std::string texte(double v) { return std::to_string(double(v)); }
void global() { std::locale::global(std::locale("")); }
std::string flux(double v) {
  std::ostringstream o;
  o << std::setprecision(3) << v;
  return o.str();
}
bool point(const char* t, float& x) { return std::sscanf(t, "%f", &x) == 1; }
