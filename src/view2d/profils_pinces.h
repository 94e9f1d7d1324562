#pragma once
// The profile values of the broadseam splines, kept between redraws of the broadseaming
// window: every panel resize redraws all its views, and each polar spline's values take
// hundreds of evaluations of the spline.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

class t_Spline;
class T_Spolaire;

class t_profilsPinces {
public:
  t_profilsPinces();
  ~t_profilsPinces();
  t_profilsPinces(const t_profilsPinces&) = delete;
  t_profilsPinces& operator=(const t_profilsPinces&) = delete;

  // t_Spline::SortirValeurPrecise and t_Spline::SortirValeur, answered from the kept values
  // when the spline has the same state as when they were read (a polar spline whose
  // coefficients are computed) and the same values come in.
  bool SortirValeurPrecise(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                           float& pv_Entry, float& pv_Exit, float& pv_camber50);
  bool SortirValeur(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber, float& pv_Back,
                    float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50, int32_t p_precisionSpline);
  void vider();

private:
  using t_valeurs = std::array<float, 7>;
  struct t_entree {
    std::unique_ptr<T_Spolaire> etat;
    t_valeurs entrees{};
    t_valeurs valeurs{};
  };
  // p_precision < 0: SortirValeurPrecise.
  template <typename F>
  bool lire(t_Spline& p_spline, int32_t p_precision, const std::array<float*, 7>& pv_sorties, F p_lecture);
  // By spline and reading: the precise one (-1) or the precision of the sampled one.
  std::map<std::pair<const t_Spline*, int32_t>, t_entree> f_entrees;
};
