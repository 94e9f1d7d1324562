#pragma once
// The profile values of broadseam splines, kept between drawings: the broadseaming window
// redraws all its views at every panel resize, the report draws the same sail on several
// pages, the same sail's splines come back each time it is opened, and each polar spline's
// values take hundreds of evaluations of the spline.

#include <array>
#include <cstdint>
#include <memory>

class t_Spline;
class t_liste_vect2;

class t_profilsPinces {
public:
  // t_Spline::SortirValeurPrecise and t_Spline::SortirValeur, answered from the values kept
  // for a polar spline of the same state (bit for bit, its coefficients computed) read the
  // same way with the same values coming in. The values are kept for the whole program:
  // they depend on nothing else.
  static bool SortirValeurPrecise(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber,
                                  float& pv_Back, float& pv_Entry, float& pv_Exit, float& pv_camber50);
  static bool SortirValeur(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                           float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50, int32_t p_precisionSpline);
  // The polar spline through p_points sampled by t_Spline::FillPolyCourbe(p_nbPoints)
  // into pv_poly, the points kept for the same points and count (the smoothed edge curves).
  static void FillPolyCourbeSpolaire(const t_liste_vect2& p_points, int32_t p_nbPoints, t_liste_vect2& pv_poly);
  // Forgets every kept value (the values are found again as before).
  static void vider();
  // How many readings and curves are kept (for tests).
  static size_t taille();
};
