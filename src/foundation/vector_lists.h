#pragma once
// Lists of points, of 4- to 8-component vectors and of small matrices. They store an
// Int64 count, then each element in the stream's real width; readers refuse a negative
// count or one the stream cannot hold (EReadError) before reserving.
//
// The 2D and 3D point lists are the bases of the polygons: their point-changing verbs
// call the virtual hook invalider, through which a subclass drops what it has cached.
// Their sorts (2D), viderSansDetruire and the 3D copie do not call it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"

class TStream;
class TStringList;

class t_liste_vect2 : public t_valueList<t_vect2> {
public:
  t_liste_vect2() = default;
  virtual ~t_liste_vect2() = default;
  // Copies hold the same points and call no hook; assignment goes through transfererFrom.
  t_liste_vect2(const t_liste_vect2&) = default;
  t_liste_vect2(t_liste_vect2&&) = default;
  t_liste_vect2& operator=(const t_liste_vect2&) = delete;

  // A new list (of a subclass L when asked) holding the source's points; the hook runs
  // once, after the copy.
  template <class L = t_liste_vect2>
  static std::unique_ptr<L> copie(const t_liste_vect2& p_source) {
    auto list = std::make_unique<L>();
    static_cast<t_liste_vect2&>(*list).f_items = p_source.f_items;
    list->invalider();
    return list;
  }

  // The change hook; does nothing here.
  virtual void invalider() {}
  // Empties through vider, then appends a copy of every source point.
  virtual void transfererFrom(const t_liste_vect2& p_source);
  // Deletes the points last first through supprimer_element, then calls the hook.
  virtual void vider();
  virtual t_vect2 dernier() const { return last(); }

  int32_t Ajouter(const t_vect2& p_point);
  int32_t ajouter(const t_vect2& p_point) { return Ajouter(p_point); }
  // Before p_indice; an index past the last appends.
  void inserer(const t_vect2& p_valeur, int32_t p_indice);
  t_vect2 get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends.
  void set_element(int32_t p_indice, const t_vect2& p_valeur);
  void supprimer_element(int32_t p_indice);
  t_vect2 premier() const { return first(); }
  // Swaps through set_element, then calls the hook; nothing below two points.
  void inverser();
  // Forgets the points without the hook.
  void viderSansDetruire() { clear(); }
  void FillWithCoordPoint(int32_t p_indice, t_vect2& pv_PointDest) const { pv_PointDest = get(p_indice); }

  // Point by point through set_element.
  void Scale(const t_vect2& p_scaleFactor);
  void Translate(const t_vect2& p_vector);
  void Rotate(const t_vect2& p_center, float p_angleRad);
  // A quarter turn about the origin: (−y, x) when p_sensTrigo, else (y, −x).
  void Rotate90(bool p_sensTrigo);
  // y becomes 2·p_hauteurY − y.
  void SymetrieAxeX(float p_hauteurY);
  // x becomes 2·p_hauteurX − x.
  void SymetrieAxeY(float p_hauteurX);

  // By x (trier) or y (trierY), without the hook; p_indice is not used.
  void trier(int32_t p_indice, bool p_ordreCroissant);
  void trierY(int32_t p_indice, bool p_ordreCroissant);
  // Orders points lying on one line along it, from the first point towards the second,
  // and makes the same exchanges in p_indices (at least as long as the list).
  void trierPointsAlignes(t_liste_indice& p_indices);

  // True when every segment runs forward along the first-to-last chord.
  bool IsBijectifVsCorde() const;
  // Same count, and each pair of points within p_seuil on each coordinate.
  bool IsSimilar(const t_liste_vect2& p_listeCompare, float p_seuil) const;
  // The middle point: the point at (n − 1)/2, or the midpoint of the two middle points.
  t_vect2 PointIndiceMilieu() const;
  int32_t IndiceMilieu() const;

  // Nearest by |x − p_cible|; the lower index on ties; -1 when empty.
  int32_t Rechercher_indice_coordX_la_plus_proche(float p_cible) const;
  // Nearest by distance; the last point competes only with p_compareDernierPoint. The
  // lower index on ties; -1 when empty, 0 for one point.
  int32_t Rechercher_indice_point_le_plus_proche(const t_vect2& p_point, bool p_compareDernierPoint) const;
  // The nearest point of the polyline among the nearest vertex and the feet on the two
  // segments around it.
  t_vect2 CoordPointLePlusProcheProjete(const t_vect2& p_point) const;

  // A 2D DXF polyline file; coordinates with 6 decimals, 12 with p_highAccuracy.
  void EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_highAccuracy) const;

  // Int64 count, then the points. The reader empties through vider and appends each
  // point as Ajouter does.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_liste_vect3 : public t_valueList<t_vect3> {
public:
  t_liste_vect3() = default;
  virtual ~t_liste_vect3() = default;
  // Copies hold the same points and call no hook; assignment goes through transfererFrom.
  t_liste_vect3(const t_liste_vect3&) = default;
  t_liste_vect3(t_liste_vect3&&) = default;
  t_liste_vect3& operator=(const t_liste_vect3&) = delete;

  // A new list (of a subclass L when asked) holding the source's points; no hook.
  template <class L = t_liste_vect3>
  static std::unique_ptr<L> copie(const t_liste_vect3& p_source) {
    auto list = std::make_unique<L>();
    static_cast<t_liste_vect3&>(*list).f_items = p_source.f_items;
    return list;
  }

  // The change hook; does nothing here.
  virtual void invalider() {}
  // Thins the list to p_nbPointsSouhaites points (nothing when that is above count − 2
  // or below 1), keeping the first and last points and the direction.
  virtual void sousEchantilloner(int32_t p_nbPointsSouhaites);
  // Frees every point, then calls the hook once.
  virtual void vider();
  virtual t_vect3 dernier() const { return last(); }
  // Empties through vider, then appends a copy of every source point.
  virtual void transfererFrom(const t_liste_vect3& p_source);

  int32_t ajouter(const t_vect3& p_valeur);
  int32_t Ajouter(const t_vect3& p_valeur) { return ajouter(p_valeur); }
  // Before p_indice; an index past the last appends.
  void inserer(const t_vect3& p_valeur, int32_t p_indice);
  t_vect3 get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends.
  void set_element(int32_t p_indice, const t_vect3& p_valeur);
  void supprimer_element(int32_t p_indice);
  t_vect3 premier() const { return first(); }
  // Swaps through set_element, then calls the hook; nothing below two points.
  void inverser();
  // Forgets the points without the hook.
  void viderSansDetruire() { clear(); }

  t_vect3 PointIndiceMilieu() const;
  int32_t Rechercher_indice_point_le_plus_proche(const t_vect3& p_point, bool p_compareDernierPoint) const;
  // Nearest by coordinate p_indexCood (0 x, 1 y, 2 z); the lower index on ties; -1 when
  // empty or for another coordinate index.
  int32_t Rechercher_indice_point_le_plus_proche_Coord(int32_t p_indexCood, float p_valCoord) const;
  // Component-wise bounds; false and zero vectors when empty.
  bool GetRange(t_vect3& p_min, t_vect3& p_max) const;

  // The transformations call the hook once, at the end.
  // p becomes p_center + p_scale·(p − p_center).
  void ScaleFromCenter(float p_scale, const t_vect3& p_center);
  void Scale(float p_scale);
  void Scale(const t_vect3& p_scale);
  // (x, y, z) becomes (−x, z, y).
  void TransformZtoY();
  // (x, y, z) becomes (−x, y, −z).
  void Rotate180AroundY();
  // By x, then the hook.
  void trier(bool p_ordreCroissant);

  // The points as (x, y) for p_mode 0, (x, z) for 1, (y, z) for 2; any other mode
  // gives (x, y).
  std::unique_ptr<t_liste_vect2> CreerListe2d(int32_t p_mode) const;
  // One "x<TAB>y<TAB>z" line per point ("%0.8f"), then an empty line.
  void AddToXYZStringList(TStringList& p_strings) const;
  // Those lines as a text file, replacing it.
  void SaveToXYZFile(const std::string& p_filename) const;
  // From p_mode 0 on, the 2D file of CreerListe2d(p_mode); a negative p_mode writes a
  // 3D DXF polyline.
  void EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_mode, bool p_highAccuracy) const;

  // Int64 count, then the points. The reader empties through vider and appends each
  // point as ajouter does.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_liste_vect4 : public t_valueList<t_vect4> {
public:
  virtual ~t_liste_vect4() = default;
  void ajouter(const t_vect4& p_valeur) { add(p_valeur); }
  t_vect4 get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  virtual void transfererFrom(const t_liste_vect4& p_source) { assignFrom(p_source); }
  // Ascending by component 0.
  void trier_Indice0();
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_liste_vect5 : public t_valueList<t_vect5> {
public:
  virtual ~t_liste_vect5() = default;
  void ajouter(const t_vect5& p_valeur) { add(p_valeur); }
  t_vect5 get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  virtual void transfererFrom(const t_liste_vect5& p_source) { assignFrom(p_source); }
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_liste_vect7 : public t_valueList<t_vect7> {
public:
  virtual ~t_liste_vect7() = default;
  void ajouter(const t_vect7& p_valeur) { add(p_valeur); }
  t_vect7 get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  virtual void transfererFrom(const t_liste_vect7& p_source) { assignFrom(p_source); }
};

class t_liste_vect8 : public t_valueList<t_vect8> {
public:
  virtual ~t_liste_vect8() = default;
  void ajouter(const t_vect8& p_valeur) { add(p_valeur); }
  t_vect8 get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  virtual void transfererFrom(const t_liste_vect8& p_source) { assignFrom(p_source); }
};

class t_liste_mat33 : public t_valueList<t_mat33> {
public:
  void ajouter(const t_mat33& p_valeur) { add(p_valeur); }
  t_mat33 get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_mat33& p_source) { assignFrom(p_source); }
  // Int64 count, then nine reals per matrix.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_liste_mat44 : public t_valueList<t_mat44> {
public:
  static std::unique_ptr<t_liste_mat44> copie(const t_liste_mat44& p_source) {
    return std::make_unique<t_liste_mat44>(p_source);
  }
  void ajouter(const t_mat44& p_valeur) { add(p_valeur); }
  t_mat44 get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends.
  void set_element(int32_t p_indice, const t_mat44& p_valeur) { setOrAppend(p_indice, p_valeur); }
  void supprimer_element(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// The points and orientations of a structural result, each under an identifier, with
// maps from identifier to position for direct look-up.
class t_liste_PointsAndQuats {
public:
  t_liste_vect3 f_listePoints;
  t_liste_indice f_listePointsIds;
  t_liste_vect4 f_listeQuats;
  t_liste_indice f_listeQuatsIds;
  // For each identifier, the position of its point or quaternion; negative for none.
  t_liste_indice f_listeIndicePointsIds;
  t_liste_indice f_listeIndiceQuatsIds;

  // False when the identifier is outside the map or maps to no element.
  bool FindPointFast(int32_t p_id, t_vect3& pv_point) const;
  bool FindQuatFast(int32_t p_id, t_vect4& pv_quat) const;
};
