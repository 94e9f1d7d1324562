#pragma once
// The numbers of the editor's grid: nice steps, label decimals and label texts.

#include <cstdint>
#include <string>

// Spans outside this range draw no grid.
constexpr double kEtendueGrilleMin = 1e-10, kEtendueGrilleMax = 1e10;
// A grid loop stops after this many lines or circles.
constexpr int32_t kMaxLignesGrille = 10000;
// The grid colour, a Windows colour (0x00BBGGRR): pale blue.
constexpr uint32_t kCouleurGrille = 0xFFF0F0;

// Label decimals of an axis of that span: 0 above 10, 1 above 1, 2 above 0.1, else 3.
int32_t DecimalesGrille(double p_etendue);
// The grid step of an axis of that span: a tenth of it brought to 1, 2 or 5 times a power
// of ten (p_polaire: 1 or 5, for the radius of the polar grid).
double PasGrille(double p_etendue, bool p_polaire = false);
// The value with p_decimales decimals and ".", padded on the left to 3 characters, then the unit.
std::string TexteGraduation(double p_valeur, int32_t p_decimales, const std::string& p_unite);
