// A polar spline's profile values depend only on its fields; the kept copy is compared bit
// for bit, so a NaN pole or a signed zero does not pass for another value.

#include "editor2d/profils_pinces.h"

#include <cstring>
#include <mutex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/unit_spline.h"

// Named, not anonymous: the unity build puts this file beside others of the folder.
namespace profils_pinces_memo {

using t_valeurs = std::array<float, 7>;

// Readings and curves kept at most; past it the memo starts again empty.
constexpr size_t kLecturesGardeesMax = 4096;
constexpr size_t kCourbesGardeesMax = 256;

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

// FNV-1a over the bytes the state and the reading are compared on.
class t_empreinteProfil {
public:
  void octets(const void* p_donnees, size_t p_taille) {
    const auto* o = static_cast<const unsigned char*>(p_donnees);
    for (size_t i = 0; i < p_taille; ++i) f_valeur = (f_valeur ^ o[i]) * 1099511628211ull;
  }
  template <typename T>
  void valeur(const T& p_v) {
    octets(&p_v, sizeof(T));
  }
  template <typename L>
  void liste(const std::unique_ptr<L>& p_liste) {
    const int32_t n = p_liste ? p_liste->Count() : -1;
    valeur(n);
    if (n > 0) octets(p_liste->Items().data(), p_liste->Items().size() * sizeof(p_liste->Items()[0]));
  }
  size_t resultat() const { return size_t(f_valeur); }

private:
  uint64_t f_valeur = 14695981039346656037ull;
};

size_t empreinte(const T_Spolaire& p_s, int32_t p_lecture, const t_valeurs& p_entrees) {
  t_empreinteProfil e;
  e.valeur(p_lecture);
  e.valeur(p_entrees);
  e.valeur(p_s.f_PDebut);
  e.valeur(p_s.f_PFin);
  e.valeur(p_s.f_vectDir);
  e.valeur(p_s.f_RhoSpline);
  e.valeur(p_s.f_Fact0ffsetPoint_a);
  e.valeur(p_s.f_modeAutoScale);
  e.valeur(p_s.f_modeAutoScaleValue);
  e.liste(p_s.f_listePoles);
  e.liste(p_s.f_ListeCoefs);
  return e.resultat();
}

struct t_lectureGardee {
  int32_t lecture = 0;
  t_valeurs entrees{};
  std::unique_ptr<T_Spolaire> etat;
  t_valeurs valeurs{};
};

struct t_courbeGardee {
  int32_t nbPoints = 0;
  std::vector<t_vect2> points, resultat;
};

struct t_memoProfils {
  std::mutex verrou;
  std::unordered_multimap<size_t, t_lectureGardee> lectures;
  std::unordered_multimap<size_t, t_courbeGardee> courbes;
};

t_memoProfils& memo() {
  static t_memoProfils m;
  return m;
}

// Only a polar spline of exactly this class is kept (its state is all its fields), with
// its coefficients computed: both readings start by computing them when they are out of
// date, so they are computed here first, as the reading would.
T_Spolaire* polaireGardable(t_Spline& p_spline) {
  if (typeid(p_spline) != typeid(T_Spolaire)) return nullptr;
  auto* polaire = static_cast<T_Spolaire*>(&p_spline);
  if (!polaire->EstOk()) return nullptr;
  if (!polaire->f_equation_calcule) polaire->SplineCreux_a_t(0);
  return polaire->f_equation_calcule ? polaire : nullptr;
}

// p_lecture: -1 for the precise reading, else the precision of the sampled one.
template <typename F>
bool lire(t_Spline& p_spline, int32_t p_lecture, const std::array<float*, 7>& pv_sorties, F p_lire) {
  // A spline whose depths are all NaN leaves the draft and camber as they came in, and the
  // other values follow them: the incoming values are part of the key.
  t_valeurs entrees{};
  for (size_t i = 0; i < 7; ++i) entrees[i] = *pv_sorties[i];
  t_memoProfils& m = memo();
  if (T_Spolaire* polaire = polaireGardable(p_spline)) {
    std::lock_guard<std::mutex> garde(m.verrou);
    const auto [debut, fin] = m.lectures.equal_range(empreinte(*polaire, p_lecture, entrees));
    for (auto it = debut; it != fin; ++it) {
      const t_lectureGardee& l = it->second;
      if (l.lecture == p_lecture && memesOctets(l.entrees, entrees) && memeEtat(*l.etat, *polaire)) {
        for (size_t i = 0; i < 7; ++i) *pv_sorties[i] = l.valeurs[i];
        return true;
      }
    }
  }
  if (!p_lire()) return false;
  if (T_Spolaire* polaire = polaireGardable(p_spline)) {
    t_lectureGardee l;
    l.lecture = p_lecture;
    l.entrees = entrees;
    l.etat = T_Spolaire::copie(*polaire);
    for (size_t i = 0; i < 7; ++i) l.valeurs[i] = *pv_sorties[i];
    const size_t cle = empreinte(*l.etat, p_lecture, entrees);
    std::lock_guard<std::mutex> garde(m.verrou);
    if (m.lectures.size() >= kLecturesGardeesMax) m.lectures.clear();
    m.lectures.emplace(cle, std::move(l));
  }
  return true;
}

}  // namespace profils_pinces_memo

bool t_profilsPinces::SortirValeurPrecise(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber,
                                          float& pv_Back, float& pv_Entry, float& pv_Exit, float& pv_camber50) {
  return profils_pinces_memo::lire(
      p_spline, -1, {&pv_Front, &pv_Draft, &pv_Camber, &pv_Back, &pv_Entry, &pv_Exit, &pv_camber50}, [&] {
        return p_spline.SortirValeurPrecise(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_Entry, pv_Exit, pv_camber50);
      });
}

bool t_profilsPinces::SortirValeur(t_Spline& p_spline, float& pv_Front, float& pv_Draft, float& pv_Camber,
                                   float& pv_Back, float& pv_EntryDeg, float& pv_ExitDeg, float& pv_camber50,
                                   int32_t p_precisionSpline) {
  // Every precision not above 0 reads at the same default.
  return profils_pinces_memo::lire(
      p_spline, p_precisionSpline <= 0 ? 0 : p_precisionSpline,
      {&pv_Front, &pv_Draft, &pv_Camber, &pv_Back, &pv_EntryDeg, &pv_ExitDeg, &pv_camber50}, [&] {
        return p_spline.SortirValeur(pv_Front, pv_Draft, pv_Camber, pv_Back, pv_EntryDeg, pv_ExitDeg, pv_camber50,
                                     p_precisionSpline);
      });
}

void t_profilsPinces::FillPolyCourbeSpolaire(const t_liste_vect2& p_points, int32_t p_nbPoints,
                                             t_liste_vect2& pv_poly) {
  using namespace profils_pinces_memo;
  t_empreinteProfil e;
  e.valeur(p_nbPoints);
  e.valeur(p_points.Count());
  if (p_points.Count() > 0) e.octets(p_points.Items().data(), p_points.Items().size() * sizeof(t_vect2));
  const size_t cle = e.resultat();
  t_memoProfils& m = memo();
  {
    std::lock_guard<std::mutex> garde(m.verrou);
    const auto [debut, fin] = m.courbes.equal_range(cle);
    for (auto it = debut; it != fin; ++it)
      if (it->second.nbPoints == p_nbPoints && memesListes(it->second.points, p_points.Items())) {
        // The same calls as the sampling itself makes on the list.
        pv_poly.vider();
        for (const t_vect2& p : it->second.resultat) pv_poly.Ajouter(p);
        return;
      }
  }
  T_Spolaire spline;
  spline.RemplirAvec(p_points);
  spline.FillPolyCourbe(p_nbPoints, pv_poly);
  t_courbeGardee c;
  c.nbPoints = p_nbPoints;
  c.points = p_points.Items();
  c.resultat = pv_poly.Items();
  std::lock_guard<std::mutex> garde(m.verrou);
  if (m.courbes.size() >= kCourbesGardeesMax) m.courbes.clear();
  m.courbes.emplace(cle, std::move(c));
}

void t_profilsPinces::vider() {
  profils_pinces_memo::t_memoProfils& m = profils_pinces_memo::memo();
  std::lock_guard<std::mutex> garde(m.verrou);
  m.lectures.clear();
  m.courbes.clear();
}

size_t t_profilsPinces::taille() {
  profils_pinces_memo::t_memoProfils& m = profils_pinces_memo::memo();
  std::lock_guard<std::mutex> garde(m.verrou);
  return m.lectures.size() + m.courbes.size();
}
