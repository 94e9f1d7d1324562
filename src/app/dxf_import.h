#pragma once
// Preparing a dropped drawing's polylines before they become scene elements.

class t_liste_polygone_3d;
class t_liste_liste_facette;
class t_liste_CoulRGB;
class TStringList;

// Corners sharper than this (radians) survive the simplification.
inline constexpr float kAngleCoinSimplification = 0.1745f;

// With three polylines or more: each polyline without faces that starts, within
// p_tolerance on each coordinate, where the current one (same colour, no faces, two
// points or more) ends is appended to it and removed with its faces, colour and layer
// (p_calques may be null). Then every polyline without faces is simplified by
// Douglas-Peucker with p_seuilDistance, keeping sharp corners. Fewer than three: nothing.
void FusionnerPolylignes(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                         t_liste_CoulRGB& pv_couleurs, double p_seuilDistance, double p_tolerance,
                         TStringList* pv_calques = nullptr);
