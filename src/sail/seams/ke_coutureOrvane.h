#pragma once
// An Orvane seam pair of a zone: two guide seams and the number of seams laid between
// them when the zone is rebuilt.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class t_arbre_zones;
class t_contour_zone;
class t_couture;

class t_coutureOrvane {
public:
  // An empty pair: no guides, no seam between.
  t_coutureOrvane();
  // Takes both guides.
  t_coutureOrvane(std::unique_ptr<t_couture> p_couture1, std::unique_ptr<t_couture> p_couture2,
                  int32_t p_NbCouturesEntre);
  virtual ~t_coutureOrvane();
  t_coutureOrvane(const t_coutureOrvane&) = delete;
  t_coutureOrvane& operator=(const t_coutureOrvane&) = delete;

  // Both guides in the seam record format, then the count. The read errors of the seam
  // records pass through.
  static std::unique_ptr<t_coutureOrvane> loadfromStream(t_arbre_zones* p_parent, TStream& p_stream,
                                                         const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                                         bool p_ContourNonFlatZone);
  // The guides are written without reference points.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // Guide 1, then guide 2, on the zone outline.
  virtual void reconstruire(t_contour_zone* p_zone);

  t_couture* Couture1() const { return f_couture1.get(); }
  t_couture* Couture2() const { return f_couture2.get(); }
  int32_t NbCouturesEntre() const { return f_NbCouturesEntre; }
  void SetNbCouturesEntre(int32_t p_valeur) { f_NbCouturesEntre = p_valeur; }

  std::unique_ptr<t_couture> f_couture1;
  std::unique_ptr<t_couture> f_couture2;
  int32_t f_NbCouturesEntre = 0;
};

class t_liste_couturesOrvane : public t_ownedList<t_coutureOrvane> {
public:
  t_liste_couturesOrvane() = default;
  t_liste_couturesOrvane(const t_liste_couturesOrvane&) = delete;
  t_liste_couturesOrvane& operator=(const t_liste_couturesOrvane&) = delete;

  int32_t ajouter(std::unique_ptr<t_coutureOrvane> p_paire) { return add(std::move(p_paire)); }
  // The list's index error outside it.
  const t_coutureOrvane* get_element(int32_t p_indice) const { return get(p_indice); }
  t_coutureOrvane* get_element(int32_t p_indice) { return get(p_indice); }
  // Frees and removes.
  void Supprimer(int32_t p_indice) { remove(p_indice); }
  // Frees the pairs from the last to the first.
  void vider();
  // Every pair in list order.
  void reconstruire(t_contour_zone* p_zone);
};
