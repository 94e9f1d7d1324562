#pragma once
// The seams of the passes of one fibre script while they are laid: one entry per pass
// position, empty where no seam was made, in pass order. In representation mode the zone
// owns the seams and the list only points at them; otherwise the list owns them and
// frees what it still holds.

#include <cstdint>
#include <memory>
#include <vector>

class t_couture;

// The number of sections every support polyline is resampled into (its points are the
// control points 0, 10, ..., 190, 2 of the support curve).
inline int32_t g_NbSectionsCourbesSupport = 20;

class t_listeCouturesPasses {
public:
  explicit t_listeCouturesPasses(bool p_modeRepresentation);
  ~t_listeCouturesPasses();
  t_listeCouturesPasses(const t_listeCouturesPasses&) = delete;
  t_listeCouturesPasses& operator=(const t_listeCouturesPasses&) = delete;

  bool ModeRepresentation() const { return f_modeRepresentation; }
  int32_t Count() const { return int32_t(f_vues.size()); }
  // The list's index error outside it; null for an empty entry.
  t_couture* get_element(int32_t p_indice) const;
  void ajouterVide();
  // A seam the zone owns (representation mode).
  int32_t ajouterVue(t_couture* p_couture);
  // A seam the list owns.
  int32_t ajouter(std::unique_ptr<t_couture> p_couture);
  // Empties the entry and hands back the seam when the list owned it (null otherwise).
  [[nodiscard]] std::unique_ptr<t_couture> retirer(int32_t p_indice);

private:
  bool f_modeRepresentation;
  std::vector<t_couture*> f_vues;
  std::vector<std::unique_ptr<t_couture>> f_possedees;  // index-aligned, null where not owned
};
