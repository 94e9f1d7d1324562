// A polar spline's profile values depend only on its fields; the kept copy is compared bit
// for bit, so a NaN pole or a signed zero does not pass for another value.

#include "view2d/profils_pinces.h"

#include <cstring>
#include <typeinfo>
#include <vector>

#include "geometry/unit_spline.h"

namespace {

template <typename T>
bool memesOctets(const T& p_a, const T& p_b) {
  return std::memcmp(&p_a, &p_b, sizeof(T)) == 0;
}

template <typename T>
bool memesListes(const std::vector<T>& p_a, const std::vector<T>& p_b) {
  return p_a.size() == p_b.size() && (p_a.empty() || std::memcmp(p_a.data(), p_b.data(), p_a.size() * sizeof(T)) == 0);
}

template <typename L>
bool memesListesPtr(const std::unique_ptr<L>& p_a, const std::unique_ptr<L>& p_b) {
  if (!p_a || !p_b) return !p_a && !p_b;
  return memesListes(p_a->Items(), p_b->Items());
}

bool memeEtat(const T_Spolaire& p_a, const T_Spolaire& p_b) {
  return memesOctets(p_a.f_PDebut, p_b.f_PDebut) && memesOctets(p_a.f_PFin, p_b.f_PFin) &&
         memesOctets(p_a.f_vectDir, p_b.f_vectDir) && p_a.f_equation_calcule == p_b.f_equation_calcule &&
         memesOctets(p_a.f_RhoSpline, p_b.f_RhoSpline) &&
         memesOctets(p_a.f_Fact0ffsetPoint_a, p_b.f_Fact0ffsetPoint_a) &&
         p_a.f_modeAutoScale == p_b.f_modeAutoScale && memesOctets(p_a.f_modeAutoScaleValue, p_b.f_modeAutoScaleValue) &&
         memesListesPtr(p_a.f_listePoles, p_b.f_listePoles) && memesListesPtr(p_a.f_ListeCoefs, p_b.f_ListeCoefs);
}

// Only a polar spline of exactly this class is kept (its state is all its fields), once
// its coefficients are computed: the first reading computes them as without the memo.
T_Spolaire* polaireGardable(t_Spline& p_spline) {
  if (typeid(p_spline) != typeid(T_Spolaire)) return nullptr;
  auto* polaire = static_cast<T_Spolaire*>(&p_spline);
  return polaire->EstOk() && polaire->f_equation_calcule ? polaire : nullptr;
}

}  // namespace

t_profilsPinces::t_profilsPinces() = default;
t_profilsPinces::~t_profilsPinces() = default;

template <typename F>
bool t_profilsPinces::lire(t_Spline& p_spline, int32_t p_precision, const std::array<float*, 7>& pv_sorties,
                           F p_lecture) {
  // A spline whose depths are all NaN leaves the draft and camber as they came in, and the
  // other values follow them: the incoming values are part of the key.
  t_valeurs entrees{};
  for (size_t i = 0; i < 7; ++i) entrees[i] = *pv_sorties[i];
  const std::pair<const t_Spline*, int32_t> cle{&p_spline, p_precision};
  if (T_Spolaire* polaire = polaireGardable(p_spline)) {
    auto it = f_entrees.find(cle);
    if (it != f_entrees.end() && memesOctets(it->second.entrees, entrees) && memeEtat(*it->second.etat, *polaire)) {
      for (size_t i = 0; i < 7; ++i) *pv_sorties[i] = it->second.valeurs[i];
      return true;
    }
  }
  if (!p_lecture()) return false;
  if (T_Spolaire* polaire = polaireGardable(p_spline)) {
    t_entree& e = f_entrees[cle];
    e.etat = T_Spolaire::copie(*polaire);
    e.entrees = entrees;
    for (size_t i = 0; i < 7; ++i) e.valeurs[i] = *pv_sorties[i];
  }
  return true;
}

bool t_profilsPinces::SortirValeurPrecise(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber,
                                          float& pv_Back, float& pv_Entry, float& pv_Exit, float& pv_camber50) {
  return lire(p_spline, -1, {&pv_Front, &pv_Draft, &pv_Camber, &pv_Back, &pv_Entry, &pv_Exit, &pv_camber50}, [&] {
    return p_spline.SortirValeurPrecise(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_Entry, pv_Exit, pv_camber50);
  });
}

bool t_profilsPinces::SortirValeur(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber,
                                   float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                   int32_t p_precisionSpline) {
  // Every precision not above 0 reads at the same default.
  return lire(p_spline, p_precisionSpline <= 0 ? 0 : p_precisionSpline,
              {&pv_Front, &pv_Draft, &pv_Camber, &pv_Back, &pv_EntryDeg, &pv_ExitDeg, &pv_camber50}, [&] {
                return p_spline.SortirValeur(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg,
                                             pv_camber50, p_precisionSpline);
              });
}

void t_profilsPinces::vider() { f_entrees.clear(); }
