// The one number formatter may use the C library as it sees fit.
#include <cstdio>
void f(double v) {
  char t[32];
  std::snprintf(t, sizeof t, "%.17g", v);
}
