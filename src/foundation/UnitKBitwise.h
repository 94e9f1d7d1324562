/*
 * Wraps the bitwise OR of two 32-bit integers as a function.
 */
#pragma once

#include <cstdint>

inline int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
