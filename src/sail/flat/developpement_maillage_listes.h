#pragma once
// The rows of a mesh to develop (node references) and the per-panel records the zone
// tree attaches to it: overlaps, post-modifications, bounding seams, seam-to-seam ends
// and developed contour points, each in a list that owns heap copies of its records.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class t_polygone_2d;

// Node types of a record: which node list of the mesh its index refers to.
inline constexpr int32_t kTypeNoeudCouture = 0;
inline constexpr int32_t kTypeNoeudExtremite = 1;
inline constexpr int32_t kTypeNoeudInterne = 2;

// One node reference of a mesh line. The defaults are the record a line answers for an
// index outside it.
struct t_infoPoint {
  int32_t numero = 0;
  int32_t tipePt = 1;
  int32_t modePt = 1;
  float ecartFibreAv = 0;
  float ecartFibreAp = 0;
  int8_t isPtMailleCouture = -1;

  bool operator==(const t_infoPoint&) const = default;
};

// One mesh line (row); owns its records.
class t_liste_Infopoint : public t_ownedList<t_infoPoint> {
public:
  static std::unique_ptr<t_liste_Infopoint> copie(const t_liste_Infopoint& p_source);
  // A copy of the record; the default record for an index outside the line.
  t_infoPoint get_element(int32_t p_indice) const;
  // Overwrites; an index past the last appends, a negative one is the index error.
  void set_element(int32_t p_indice, const t_infoPoint& p_element);
  void Ajouter_element_Infopoint(int32_t p_num, int32_t p_tipePt, int32_t p_modePt,
                                 float p_ecartFibreAv, float p_ecartFibreAp,
                                 int8_t p_isPtMailleCouture);
  // Before p_indice, for p_indice from 0 to the count.
  void Inserer_element_Infopoint(int32_t p_indice, int32_t p_num, int32_t p_tipePt,
                                 int32_t p_modePt, float p_ecartFibreAv, float p_ecartFibreAp,
                                 int8_t p_isPtMailleCouture);
  void Supprimer_element_Infopoint(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// A set of rows indexed by row and column; owns its rows.
class t_mat_infoPoint : public t_ownedList<t_liste_Infopoint> {
public:
  static std::unique_ptr<t_mat_infoPoint> copie(const t_mat_infoPoint& p_source);
  int32_t ajouter(std::unique_ptr<t_liste_Infopoint> p_maille) { return add(std::move(p_maille)); }
  // The row itself; outside the set is the index error.
  t_liste_Infopoint* GetMaille(int32_t p_iMaille) const { return get(p_iMaille); }
  // A copy of the record; the row and the column must exist (else the index error).
  t_infoPoint GET_valeur(int32_t i_lig, int32_t i_col) const;
  // The records of row i_lig; 0 for a row outside the set.
  int32_t GET_count(int32_t i_lig) const;
  void Supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// An overlap of a panel: the overlapped stretch of its internal outline.
struct t_recouvrement {
  t_vect2 Vect2Debut{};
  t_vect2 Vect2Milieu{};
  t_vect2 Vect2Fin{};
  int32_t indiceDebut = 0;
  int32_t indiceMilieu = 0;
  int32_t indiceFin = 0;
  float Valeur = 0;
  int32_t TypeNoeudDebut = 0;
  int32_t TypeNoeudMilieu = 0;
  int32_t TypeNoeudFin = 0;
  bool PourRecouCouturesZone = false;

  bool operator==(const t_recouvrement&) const = default;
};

// A post-modification of a panel (a hem along a sail edge ...); action and parameters
// belong to the zone tree.
struct t_postModifPanneau {
  t_vect2 vect2Debut{};
  t_vect2 vect2Fin{};
  t_vect2 vect2Mid{};
  int32_t indiceNoeudDebut = 0;
  int32_t TypeNoeudDebut = 0;
  int32_t indiceNoeudFin = 0;
  int32_t TypeNoeudFin = 0;
  int32_t indiceNoeudMid = 0;
  int32_t TypeNoeudMid = 0;
  int32_t action = 0;
  float param1 = 0;
  float param2 = 0;

  bool operator==(const t_postModifPanneau&) const = default;
};

// The two seams that bound a panel.
struct t_info_coutures {
  int32_t indiceNoeudDebutCouture1 = 0;
  int32_t TypeNoeudDebutCouture1 = 0;
  int32_t indiceNoeudFinCouture1 = 0;
  int32_t TypeNoeudFinCouture1 = 0;
  int32_t indiceNoeudMidCouture1 = 0;
  int32_t TypeNoeudMidCouture1 = 0;
  int32_t indiceNoeudDebutCouture2 = 0;
  int32_t TypeNoeudDebutCouture2 = 0;
  int32_t indiceNoeudFinCouture2 = 0;
  int32_t TypeNoeudFinCouture2 = 0;
  int32_t indiceNoeudMidCouture2 = 0;
  int32_t TypeNoeudMidCouture2 = 0;
  bool Couture1IsCouture = false;
  bool Couture2IsCouture = false;
  float RecouCouture1 = 0;
  float RecouCouture2 = 0;
  bool DoubleRecouCouture1 = false;
  bool DoubleRecouCouture2 = false;
  float DoubleRecouCouture1Longueur = 0;
  float DoubleRecouCouture2Longueur = 0;
  float DoubleRecouCouture1Largeur = 0;
  float DoubleRecouCouture2Largeur = 0;
  bool DoubleRecou2Couture1 = false;
  bool DoubleRecou2Couture2 = false;
  float DoubleRecou2Couture1Longueur = 0;
  float DoubleRecou2Couture2Longueur = 0;
  float DoubleRecou2Couture1Largeur = 0;
  float DoubleRecou2Couture2Largeur = 0;
  bool RecouADroiteCouture1 = false;
  bool RecouADroiteCouture2 = false;
  float TakeUpValueCouture1StartPt = 0;
  float TakeUpDistanceCouture1StartPt = 0;
  float TakeUpValueCouture1EndPt = 0;
  float TakeUpDistanceCouture1EndPt = 0;
  float TakeUpValueCouture2StartPt = 0;
  float TakeUpDistanceCouture2StartPt = 0;
  float TakeUpValueCouture2EndPt = 0;
  float TakeUpDistanceCouture2EndPt = 0;

  bool operator==(const t_info_coutures&) const = default;
};

// A point of a developed contour.
struct t_PtContour {
  int32_t indice = 0;
  int32_t typeNoeud = 0;
  t_vect3 coord3d{};
  t_vect2 coordProjete{};
  t_vect2 coordAPlat{};

  bool operator==(const t_PtContour&) const = default;
};

// One end of a panel developed seam to seam with its end regions.
class t_info_seamToSeamPlus {
public:
  int32_t IndiceMaille0Ext = 0;
  int32_t IndiceMaille1Ext = 0;
  int32_t TypeNoeudMaille0Ext = 0;
  int32_t TypeNoeudMaille1Ext = 0;
  int32_t IndiceMaille0Ref = 0;
  int32_t IndiceMaille1Ref = 0;
  int32_t TypeNoeudMaille0Ref = 0;
  int32_t TypeNoeudMaille1Ref = 0;
  std::unique_ptr<t_polygone_2d> PolyAPlat;  // the flat outline of the end region; owned

  t_info_seamToSeamPlus();
  // The eight integers and a copy of the outline's points.
  t_info_seamToSeamPlus(const t_info_seamToSeamPlus& p_source);
  t_info_seamToSeamPlus& operator=(const t_info_seamToSeamPlus&) = delete;
  ~t_info_seamToSeamPlus();
  void copie(const t_info_seamToSeamPlus& p_source);
};

// Setters of the overlap, seam-info and contour lists overwrite the record at the index
// and append for a negative index or one past the last.
class t_liste_recouvrement : public t_ownedList<t_recouvrement> {
public:
  static std::unique_ptr<t_liste_recouvrement> copie(const t_liste_recouvrement& p_source);
  int32_t ajouter(const t_recouvrement& p_recou);
  t_recouvrement get_recouvrement(int32_t p_indice) const { return *get(p_indice); }
  void set_recouvrement(int32_t p_indice, const t_recouvrement& p_valeur);
  void Supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_liste_recouvrement : public t_ownedList<t_liste_recouvrement> {
public:
  static std::unique_ptr<t_liste_liste_recouvrement> copie(const t_liste_liste_recouvrement& p_source);
  t_liste_recouvrement* get_liste(int32_t p_indice) const { return get(p_indice); }
  // Frees the list at the index and puts p_valeur in its place; a negative index or one
  // past the last appends.
  void set_liste(int32_t p_indice, std::unique_ptr<t_liste_recouvrement> p_valeur);
  void Supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_postModifPanneau : public t_ownedList<t_postModifPanneau> {
public:
  static std::unique_ptr<t_liste_postModifPanneau> copie(const t_liste_postModifPanneau& p_source);
  int32_t ajouter(const t_postModifPanneau& p_element);
  t_postModifPanneau get_element(int32_t p_indice) const { return *get(p_indice); }
  void set_element(int32_t p_indice, const t_postModifPanneau& p_valeur);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_liste_postModifPanneau : public t_ownedList<t_liste_postModifPanneau> {
public:
  static std::unique_ptr<t_liste_liste_postModifPanneau> copie(
      const t_liste_liste_postModifPanneau& p_source);
  t_liste_postModifPanneau* get_element(int32_t p_indice) const { return get(p_indice); }
  // Frees the list at the index and puts p_valeur in its place; an index past the last
  // appends, a negative one is the index error.
  void set_element(int32_t p_indice, std::unique_ptr<t_liste_postModifPanneau> p_valeur);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_info_coutures : public t_ownedList<t_info_coutures> {
public:
  static std::unique_ptr<t_liste_info_coutures> copie(const t_liste_info_coutures& p_source);
  int32_t ajouter(const t_info_coutures& p_element);
  t_info_coutures get_element(int32_t p_indice) const { return *get(p_indice); }
  void set_element(int32_t p_indice, const t_info_coutures& p_valeur);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// The points of a developed contour.
// Held by value: a panel's outline is rebuilt point by point for every panel developed.
class t_ContourDeveloppe : public t_valueList<t_PtContour> {
public:
  int32_t Ajoute(int32_t p_indice, int32_t p_type, const t_vect3& p_coord3d,
                 const t_vect2& p_coordProjete, const t_vect2& p_coordAplat) {
    f_items.push_back(t_PtContour{p_indice, p_type, p_coord3d, p_coordProjete, p_coordAplat});
    return Count() - 1;
  }
  // Before p_position, for p_position from 0 to the count.
  void Insere(int32_t p_position, int32_t p_indice, int32_t p_type, const t_vect3& p_coord3d,
              const t_vect2& p_coordProjete, const t_vect2& p_coordAplat);
  t_PtContour get_PtContour(int32_t p_indice) const { return get(p_indice); }
  void set_PtContour(int32_t p_indice, const t_PtContour& p_valeur);
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

class t_liste_info_seamToSeamPlus : public t_ownedList<t_info_seamToSeamPlus> {
public:
  static std::unique_ptr<t_liste_info_seamToSeamPlus> copie(const t_liste_info_seamToSeamPlus& p_source);
  int32_t Ajouter(std::unique_ptr<t_info_seamToSeamPlus> p_info) { return add(std::move(p_info)); }
  t_info_seamToSeamPlus* get_element(int32_t p_indice) const { return get(p_indice); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};
