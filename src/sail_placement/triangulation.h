#pragma once
// The sail geometry: a rig element that places one sail in the rig. It computes the
// sail's corner triangle and the anchorage of each corner from a few sail dimensions and
// points of the rig, publishes them as named induced anchorages ("Clew", "Tack",
// "HeadFwd", "HeadAft" and what a kind adds) and draws itself as a thin wire figure.
//
// Each kind is a pair: an element class derived from t_triangulation and a parameter
// block derived from t_pElt. The triangle is computed on demand: every reader of a
// corner, an anchorage or the validity computes first when f_calcul_ok is false, and
// invalider3D clears it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "sail/shape/triangle_voile.h"
#include "scene/element_rig.h"

class t_pElt;
class t_polygone_3d;
class t_SupportTriangu;

class t_triangulation : public t_ElementRig {
public:
  t_triangulation();
  ~t_triangulation() override;

  // ---- Fields
  t_triangle f_tri;                 // local frame
  t_triangle f_ancragesTri;         // the anchorage of each corner, same fields, local frame
  std::unique_ptr<t_pElt> f_pTri;   // the kind's parameter block
  bool f_calcul_ok;                 // triangle and anchorages up to date
  float f_angleBo;                  // foot angle, radians: the turn about the luff on placement
  std::string f_NomTypeTriangulation;
  bool f_trianguValide;             // the last computation succeeded
  std::unique_ptr<t_polygone_3d> f_polyCintreMat;  // mast bend; only the measured mainsail fills it
  t_vect3 f_basePataras;
  t_mat44 f_repInfosMatPataras;     // frame of the mast bend and of the backstay base

  // ---- Readers that compute first when the triangle is stale
  t_triangle GetTriangle() { return Calcule(f_tri); }
  t_triangle Triangle() { return GetTriangle(); }
  t_vect3 Amure() { return Calcule(f_tri.amure); }
  t_vect3 Drisse() { return Calcule(f_tri.drisse); }
  t_vect3 Ecoute() { return Calcule(f_tri.ecoute); }
  t_vect3 Corne() { return Calcule(f_tri.corne); }
  t_vect3 AncrageAmure() { return Calcule(f_ancragesTri.amure); }
  t_vect3 AncrageDrisse() { return Calcule(f_ancragesTri.drisse); }
  t_vect3 AncrageEcoute() { return Calcule(f_ancragesTri.ecoute); }
  t_vect3 AncrageCorne() { return Calcule(f_ancragesTri.corne); }
  bool TrianguValide() { return Calcule(f_trianguValide); }

  // ---- Plain properties
  // The triangle as it stands, never computed.
  const t_triangle& tri_Avant_Calcul() const { return f_tri; }
  bool initOk() const { return f_calcul_ok; }
  void SetInitOk(bool p_value) { f_calcul_ok = p_value; }
  const t_pElt* pTri() const { return f_pTri.get(); }
  t_pElt* pTri() { return f_pTri.get(); }
  float angleBo() const { return f_angleBo; }
  void SetAngleBo(float p_value) { f_angleBo = p_value; }
  const std::string& NomTypeTriangulation() const { return f_NomTypeTriangulation; }
  t_polygone_3d& polyCintreMat() { return *f_polyCintreMat; }
  const t_polygone_3d& polyCintreMat() const { return *f_polyCintreMat; }
  const t_vect3& basePataras() const { return f_basePataras; }
  void SetBasePataras(const t_vect3& p_value) { f_basePataras = p_value; }
  const t_mat44& repInfosMatPataras() const { return f_repInfosMatPataras; }
  void SetRepInfosMatPataras(const t_mat44& p_value) { f_repInfosMatPataras = p_value; }

  // The generic placement: the block's angles and position, the scene's frame of this
  // element when globally positioned, then the turn by angleBo about the luff (the axis
  // from tack to head through the local origin).
  void initPosition();

  // ---- New virtual operations, in slot order
  // Computes f_tri, f_ancragesTri and f_trianguValide, and sets f_calcul_ok.
  virtual void calculer_triangulation() = 0;
  // Places the element on its support element; true when it did, so that the generic
  // placement is skipped.
  virtual bool PositionnerSurSupport() = 0;
  // By-name parameter access (angles in radians); nothing in the base.
  virtual float valeurParam(const std::string& p_param);
  virtual void modifParam(const std::string& p_param, float p_val);
  virtual void UpdateAngleTetiere(float p_AngleTetiereDegre) = 0;
  virtual void UpdateAngleBordure(float p_AngleBordureDegre);
  // The head edge (gaff): its length, angle and twist.
  virtual void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne,
                                float& pv_twistCorne) = 0;

  // ---- Overrides
  void InitDefaults() override;
  // The source's triangle, anchorages, a copy of its block, foot angle, display name,
  // validity and mast-bend data; the copy is globally positioned and stale.
  void copie(const t_element3D& p_elt) override;
  const t_pElt* GetPElt() const override;
  using t_element3D::GetPElt;  // the non-const twin, to change the block
  // Reads nothing of its own and puts back the state at creation; each kind reads its
  // block first (a stream cut short changes nothing), then calls this.
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  // The parameter block.
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  // The block's identifier, colours, code, position and visibility, then the support
  // placement, else (with a scene) the generic placement.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // The mesh invalidation, then the triangle is stale.
  void invalider3D() override;
  // A kind standing on a support lists it as its one dependency (index 0).
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;

protected:
  // The name of the support element in the kind's block; none for kinds without a support.
  virtual std::string* RefSupport() { return nullptr; }
  // The points in the order tack, head, peak, clew.
  void SetTriangle(const t_vect3& tack, const t_vect3& head, const t_vect3& peak,
                   const t_vect3& clew);
  void SetAncragesTri(const t_vect3& tack, const t_vect3& head, const t_vect3& peak,
                      const t_vect3& clew);
  // The last step of every kind's computation, once the points are stored: a corner or
  // anchorage that is not finite, or a result the kind draws or hands on that is not
  // (ResultatsFinis; those are then emptied), makes the input invalid and puts the
  // fallback points back; an invalid result shows p_message once. Sets f_trianguValide and
  // returns it; the computation is then up to date.
  bool ConclureCalcul(bool p_ok, const t_triangle& p_triSecours,
                      const t_triangle& p_ancragesSecours, const std::string& p_message);
  // The results a kind keeps beside its corners: whether all are finite, and emptying them.
  virtual bool ResultatsFinis() const { return true; }
  virtual void ViderResultats() {}
  // The DES block lines every kind writes after "[" and its keyword, up to the
  // description: name and visibility, colour, position, angles, code.
  void EcrireLignesCommunesDES(TStringList& p_StringList);
  // A kind's whole DES block: "[" and its keyword, the common lines, its description
  // line and "]".
  void EcrireBlocDES(TStringList& p_StringList, uint8_t p_genre, const std::string& p_description);
  // Older files measured the gaff angles the other way (mode 0, or the mode-2 way where
  // p_mode2): restates them once in today's convention and sets pv_mode to 1.
  static void ReprendreAnglesCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                                   const t_vect3& p_ecoute, float p_longueur, float& pv_angle,
                                   float& pv_twist, int32_t& pv_mode, bool p_mode2);
  // The peak placed from the tack, head and clew by the gaff's length, angle and twist.
  static t_vect3 PlacerCorneSelon(const t_vect3& p_amure, const t_vect3& p_drisse,
                                  const t_vect3& p_ecoute, float p_longueur, float p_angle,
                                  float p_twist, int32_t p_mode);
  // The support element the kind stands on (its first dependency), brought up to date, and
  // its frame; null when there is none, it has no frame or it is not a support.
  t_SupportTriangu* SupportDePlacement(t_mat44& pv_repere);
  // The support's frame brought into the scene, and the luff from the tack anchorage to the
  // head anchorage: where every placement on a support starts from.
  t_vect3 GuindantSurSupport(t_SupportTriangu& p_support, t_mat44& pv_repere);
  // A sail on a support: behind its mast, the luff p_guindant reaching p_rayon, then turned
  // by the foot angle about that luff; or in front of it, the tack anchorage's luff turned
  // onto the point of the front line p_rayon away, then turned by the foot angle about the
  // corners' luff. Both set f_position.
  void PlacerDerriereMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                         const t_vect3& p_guindant, float p_rayon);
  void PlacerDevantMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                       const t_vect3& p_guindant, float p_rayon);
  // A computed value, the triangle computed first when stale.
  template <class T>
  T Calcule(const T& p_champ) {
    CalculerSiNecessaire();
    return p_champ;
  }
  // The corners as the anchorages "Clew", "Tack", "HeadFwd" and "HeadAft", in that order.
  void PublierCoins(const t_triangle& p_tri);
  // Empties the wire figure without making the triangle stale.
  void ViderMaillage();
  // The outline clew-peak-head-tack-clew and a segment from each of tack, head and clew to
  // its anchorage, through p_placement (null: as computed). pv_points gets the seven nodes:
  // clew, peak, head, tack, then the tack, head and clew anchorages.
  void AllouerContourEtAncrages(const t_mat44* p_placement, t_vect3 (&pv_points)[7]);
  // The placement of the block's angles and position.
  t_mat44 MatriceParametres() const;

private:
  void EtatCreation();
  void CalculerSiNecessaire();
};

// The corners most kinds fall back to when the input is invalid (a 20 m square sail
// from the tack at the origin), and the anchorages that go with them.
inline constexpr t_triangle kTriSecours{{0, 0, 0}, {0, 20, 0}, {-20, 0, 0}, {-20, 20, 0}};
inline constexpr t_triangle kAncragesSecours{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {-20, 20, 0}};

// The matrix of the turn by p_angle about p_axe (normalised here) through the origin;
// the identity for a null axis.
t_mat44 RotationAutourAxe(const t_vect3& p_axe, float p_angle);
// A × B.
t_mat44 Produit44(const t_mat44& A, const t_mat44& B);
