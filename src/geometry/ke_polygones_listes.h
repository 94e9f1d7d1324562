#pragma once
// The owning lists of 2D and 3D polygons and the lists of such lists, with their deep
// copies, frames and stream forms.
//
// A list owns its entries and frees those it drops. An entry may be nil: set_element
// stores what it is given and the readers restore nil entries. Copies keep a nil entry
// nil; frames, scaling and means skip it. The *SansDetruire verbs hand the entries back
// to the caller instead of freeing them. Index errors raise EListError; a stream that
// ends early or holds an impossible count raises EReadError, and the entries read until
// then stay in the list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

class TStream;
class TStringList;
class t_liste_CoulRGB;
class t_liste_vect7;

class t_liste_polygone_2d : public t_ownedList<t_polygone_2d> {
public:
  t_liste_polygone_2d() = default;
  t_liste_polygone_2d(const t_liste_polygone_2d&) = default;
  t_liste_polygone_2d& operator=(const t_liste_polygone_2d&) = default;
  virtual ~t_liste_polygone_2d() = default;
  static std::unique_ptr<t_liste_polygone_2d> copie(const t_liste_polygone_2d& p_liste);

  t_polygone_2d* get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends; otherwise the old entry is freed.
  void set_element(int32_t p_indice, std::unique_ptr<t_polygone_2d> p_element);
  int32_t Ajouter(std::unique_ptr<t_polygone_2d> p_poly) { return add(std::move(p_poly)); }
  // Before p_indice; an index past the last appends.
  void Inserer(int32_t p_indice, std::unique_ptr<t_polygone_2d> p_poly);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  [[nodiscard]] std::vector<std::unique_ptr<t_polygone_2d>> viderSansDetruire();
  [[nodiscard]] std::unique_ptr<t_polygone_2d> RetirerElementSansDetruire(int32_t p_indice);
  // The first entry that is p_elem; null when the list does not hold it.
  [[nodiscard]] std::unique_ptr<t_polygone_2d> RetirerElementSansDetruire(const t_polygone_2d* p_elem);
  // Empties the list, then appends a copy of every entry of p_source.
  void transfererFrom(const t_liste_polygone_2d& p_source);
  // Makes this list equal to p_source while keeping its polygon objects: surplus
  // entries are freed from the end, and each kept one copies its source entry through
  // its transfererFrom.
  virtual void CopyFrom(const t_liste_polygone_2d& p_source);

  // The polygon holding the leftmost point strictly left of p_XPlusAGauche, whose x is
  // written back; -1 (and p_XPlusAGauche unchanged) when none is.
  int32_t RetournePolyPlusAGauche(float& p_XPlusAGauche) const;
  // Union of the polygons' frames; all 0 when there is no polygon.
  t_cadre cadre() const;
  void Scale(const t_vect2& p_scaleFactor);

  // Int32 count, then each polygon in its 10-byte-real form. Streams stamped later than
  // "01112015" put a nil flag byte before each entry; older ones cannot mark nil, so a
  // nil entry is written there as an empty polygon.
  void Lire_Stream_Extended(TStream& p_stream, const t_chaine8& p_version);
  void Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8& p_version) const;

  // The exports below build the whole file before writing it, so that a failure leaves
  // any former file as it was. A nil polygon is written as an empty one.

  // One 2D POLYLINE per polygon on layer "test<i>" (plus line i of the suffix list when
  // it has one), coordinates with p_precision decimals at least 10 wide. File errors
  // raise EInOutError.
  void EcrireDansFichierDXF(const std::string& p_nomFichier, int32_t p_precision,
                            const TStringList* p_listePolyIdentSuffix) const;
  // One Tecplot triangle zone per polygon (its first three points, the last one read
  // repeated when fewer), with the seven parameters of each zone when a list is given
  // (a zone past its end repeats the previous zone's). File errors raise the string
  // list's save errors (EFCreateError, EWriteError).
  void EcrireListeTrianglesDansFichierTecplot(const std::string& p_nomFichier, int32_t p_precision,
                                              const t_liste_vect7* p_listeParam,
                                              const TStringList* p_listeParamNames) const;
};

class t_liste_liste_polygone_2d : public t_ownedList<t_liste_polygone_2d> {
public:
  static std::unique_ptr<t_liste_liste_polygone_2d> copie(const t_liste_liste_polygone_2d& p_liste);

  t_liste_polygone_2d* get_element(int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_liste_polygone_2d> p_liste) { return add(std::move(p_liste)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_liste_polygone_2d& p_source);
  // Polygon j of list i; a nil list i holds no polygon.
  t_polygone_2d* get_poly(int32_t i, int32_t j) const;
  void set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_2d> p_valeur);

  // Int32 count, then for each list a nil flag byte and the list's form.
  void Lire_Stream_Extended(TStream& p_stream, const t_chaine8& p_version);
  void Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8& p_version) const;
};

class t_liste_polygone_3d : public t_ownedList<t_polygone_3d> {
public:
  static std::unique_ptr<t_liste_polygone_3d> copie(const t_liste_polygone_3d& p_liste);

  t_polygone_3d* get_element(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends; otherwise the old entry is freed.
  void set_element(int32_t p_indice, std::unique_ptr<t_polygone_3d> p_element);
  int32_t ajouter(std::unique_ptr<t_polygone_3d> p_poly) { return add(std::move(p_poly)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  [[nodiscard]] std::vector<std::unique_ptr<t_polygone_3d>> viderSansDetruire();
  void transfererFrom(const t_liste_polygone_3d& p_source);

  // The box of every point, from (1e10, 1e10, 1e10)–(−1e10, −1e10, −1e10).
  void GetCadre(t_vect3& pv_min, t_vect3& pv_max) const;
  // Mean of all the points of all the polygons; the origin when there is none.
  t_vect3 GetBaryPoints() const;
  t_vect3 BaryPoints() const { return GetBaryPoints(); }

  // Int32 count, then for each polygon a nil flag byte and its point-list form (Int64
  // count, reals in the stream's width).
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;

  // A DXF file of one 3D POLYLINE per polygon (a POINT for a one-point polygon), built
  // whole before it is written; EInOutError on a file error. Polygon i lies on line i of
  // p_listeLayers when it has one, else on p_layerName (followed by i with
  // p_addLayerIndex), and takes the colour number nearest to entry i of p_listeColors
  // when it has one. With p_useBlock the polygons go once into the block
  // "polys_<p_layerName>", which the entities insert. A nil polygon counts as empty.
  void EcrireDansFichierDXF(const std::string& p_nomFichier, bool p_useBlock, const std::string& p_layerName,
                            bool p_addLayerIndex, const TStringList* p_listeLayers, int32_t p_precision,
                            const t_liste_CoulRGB* p_listeColors) const;
};

class t_liste_liste_polygone_3d : public t_ownedList<t_liste_polygone_3d> {
public:
  t_liste_polygone_3d* get_element(int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_liste_polygone_3d> p_liste) { return add(std::move(p_liste)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
  void transfererFrom(const t_liste_liste_polygone_3d& p_source);
  // Polygon j of list i; a nil list i holds no polygon.
  t_polygone_3d* get_poly(int32_t i, int32_t j) const;
  void set_poly(int32_t i, int32_t j, std::unique_ptr<t_polygone_3d> p_valeur);

  // Int32 count, then for each list a nil flag byte and the list's form.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};
