#pragma once
// Two one-line helpers the zone tree uses for its side tests.

#include <cstdint>

inline int32_t SigneDeBooleen(bool p_valeur) { return p_valeur ? 1 : -1; }
inline bool EstPositifOuNul(int32_t p_valeur) { return p_valeur >= 0; }
