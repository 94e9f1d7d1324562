// The lower library of the symbol check's fixture: it declares a function of the library
// above it by hand, which no include check sees.
#include <cstdio>

int high_only();

int low_own() { return std::puts("low") >= 0 ? 1 : 0; }
int low_calls_up() { return high_only() + low_own(); }
