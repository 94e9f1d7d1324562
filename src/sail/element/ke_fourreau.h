#pragma once
// The luff sleeve of a sail set on a mast: the mast section beside the luff, the cam line
// (a curve on the mould a given surface distance aft of the luff, replacing the luff in
// the plans' outlines) and the fairing, whose region becomes one extra panel. All its
// geometry is cached until invalidated.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class TStream;
class TStringList;
class t_VoileSk;
class t_fourreau;
class t_3dFilaire;
class t_ImageBase;
class t_polygone_3d;
class t_liste_polygone_3d;
class t_liste_vect2;
class t_liste_vect3;
class t_infoPanneau;
class t_listeInfoPanneau;
class t_liste_3dAdevelopper;

// Re-lays a flat panel so that the edge from p[0] through p[n-1], p[n-2], … is straight
// with its segment lengths kept, each opposite point following its partner; a panel of
// fewer than four points is left as it is.
void RedresserBordPanneauFourreau(t_ImageBase& p_panneau);
class t_skeleton;
class t_surface_trimora;

// One automatic constraint of a cam object.
struct t_CamContraintes {
  int32_t modeHauteur = 0;  // 1 a length from the tack, 2 a length down from the head, else a fraction of Lc
  int32_t modeValeur = 0;   // 1 a length, else a fraction of Lc
  float ratioHauteur = 0;
  float ratioValeur = 0;
  float MargeLargeur = 0;
};

class t_liste_CamContraintes : public t_ownedList<t_CamContraintes> {
public:
  t_CamContraintes get_element(int32_t p_indice) const { return *get(p_indice); }
  // Past the last record appends a new one.
  void set_element(int32_t p_indice, const t_CamContraintes& p_valeur);
  void vider() { clear(); }
};

class t_mast {
public:
  explicit t_mast(t_fourreau* p_parent);
  ~t_mast();
  t_mast(const t_mast&) = delete;
  t_mast& operator=(const t_mast&) = delete;

  void invalider() { f_maillage_mast_ok = false; }
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Built when invalid; nil without a skeleton.
  t_3dFilaire* maillage_mast();
  // Diameter at relative luff height p_h, linear over the bracket of the nearest section.
  float DiametreA(float p_h) const;

  t_fourreau* parent() const { return f_parent; }
  float sectionBase() const { return f_sectionBase; }
  float sectionTete() const { return f_sectionTete; }
  t_liste_vect2& listeSections() const { return *f_listeSections; }

  t_fourreau* f_parent;
  float f_sectionBase = 0.05f;
  float f_sectionTete = 0.03f;
  std::unique_ptr<t_liste_vect2> f_listeSections;
  std::unique_ptr<t_3dFilaire> f_maillage_mast;
  bool f_maillage_mast_ok = false;
};

class t_cams {
public:
  explicit t_cams(t_fourreau* p_parent);
  ~t_cams();
  t_cams(const t_cams&) = delete;
  t_cams& operator=(const t_cams&) = delete;

  // Frees the cam polygon and both margin lines, empties the display pairs and marks the
  // panel and the cam-line mesh invalid (they stay until rebuilt).
  void invalider();
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  void lire_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  t_fourreau* parent() const { return f_parent; }
  t_liste_vect3& contraintes() const { return *f_contraintes; }
  t_liste_vect3& visu_contraintes() const { return *f_visu_contraintes; }
  t_liste_CamContraintes& CamAuto() const { return *f_CamAuto; }
  t_polygone_3d* Polygone3d();
  t_polygone_3d* Polygone3dMargeFourreau();
  t_polygone_3d* Polygone3dMargeFourreauSurMoule();
  int32_t ip1();
  int32_t ip2();
  // ---- Sleeve panel and marks (ke_fourreau_panneau.cpp)
  // The flat panel "Socket" and its 3D mesh, built when not computed; both nil while
  // the object is not in use or its polygon has fewer than two points.
  t_ImageBase* panneau();
  t_3dFilaire* maillage_panneau();
  // The polygon as the internal line "SocketLine" and the marking polyline "Mark_Sk" on
  // every mesh; p_calculs2d is not used.
  void Ajouter_points_marquage(t_liste_3dAdevelopper& pv_liste_maillage, bool p_calculs2d,
                               uint8_t p_IncludeDetailMark);
  t_3dFilaire* maillage_LineCams();

  // At least one depth above 0.00101 and the user's switch on.
  bool est_utilise() const;
  void Setest_utilise(bool p_valeur) { f_utilise = p_valeur; }
  bool RafBattu() const { return f_RafBattu; }
  void SetRafBattu(bool p_valeur);
  bool CarenageIsMastDiameter() const { return f_carenageIsMastDiameter; }
  void SetCarenageIsMastDiameter(bool p_valeur);
  float SleeveMarginForFrontSeamWidth() const { return f_SleeveMarginForFrontSeamWidth; }
  void SetSleeveMarginForFrontSeamWidth(float p_valeur);

  t_fourreau* f_parent;
  std::unique_ptr<t_liste_vect3> f_contraintes;  // x height from the tack, y depth, z margin width
  std::unique_ptr<t_liste_vect3> f_visu_contraintes;  // luff point, cam point, in pairs
  std::unique_ptr<t_liste_CamContraintes> f_CamAuto;
  std::unique_ptr<t_polygone_3d> f_polygone3d;
  bool f_Polygone3d_ok = false;
  std::unique_ptr<t_polygone_3d> f_polygone3dMargeFourreau;
  bool f_polygone3dMargeFourreau_ok = false;
  std::unique_ptr<t_polygone_3d> f_Polygone3dMargeFourreauSurMoule;
  bool f_Polygone3dMargeFourreauSurMoule_ok = false;
  int32_t f_ip1 = 0, f_ip2 = 0;
  std::unique_ptr<t_ImageBase> f_panneau;
  bool f_utilise = true;
  bool f_RafBattu = false;
  bool f_carenageIsMastDiameter = false;
  float f_SleeveMarginForFrontSeamWidth = 0;  // stored only
  std::unique_ptr<t_3dFilaire> f_maillage_panneau;
  bool f_panneau_calcule = false;
  std::unique_ptr<t_3dFilaire> f_maillage_LigneCams;
  bool f_maillage_LigneCams_ok = false;

private:
  void calculerPolygone3d();
  void prolongerJusquAuContour(t_surface_trimora& p_moule, float p_b);
  void calculerMargeDansEspace();
  void calculerMargeSurMoule();
};

class t_fourreau {
public:
  explicit t_fourreau(t_VoileSk* p_parent);
  // A default sleeve, then the mast and both cam records and, after "01042007", the
  // stored panel info merged into the sleeve's own.
  static std::unique_ptr<t_fourreau> LoadFromStream(t_VoileSk* p_parent, TStream& p_stream,
                                                    const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_fourreau();
  t_fourreau(const t_fourreau&) = delete;
  t_fourreau& operator=(const t_fourreau&) = delete;

  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
  // Both cam objects and the mast, then the outline list is dropped.
  void invalider();

  t_VoileSk* parent() const { return f_parent; }
  void Setparent(t_VoileSk* p_parent);
  t_mast& mast() const { return *f_mast; }
  t_cams& cams() const { return *f_cams; }
  t_cams& carenage() const { return *f_carenage; }
  t_listeInfoPanneau& liste_infosPanneaux() const { return *f_liste_infosPanneaux; }

  bool GeneratePanneauxFourreau() const;
  int32_t NbPanneauxFourreau() const { return GeneratePanneauxFourreau() ? 1 : 0; }
  bool UseCamLine() const;
  t_3dFilaire* Maillage_mast();
  t_3dFilaire* Maillage_fourreau() { return f_carenage->maillage_panneau(); }
  t_3dFilaire* Maillage_ligneCams();
  // The mould outline from the fairing's ip2 to its ip1, then the fairing's cam polygon.
  t_polygone_3d* Get_Contour3D(int32_t p_index);

  void Raffraichir_identification_globale(int32_t& p_indicePanneau, int32_t& p_indiceZone);
  std::string identificateurZoneGlobal() const;
  int32_t GetNumeroPanneauDansVoile(int32_t p_indiceLocal) const { return p_indiceLocal + f_indicePanneau0DansVoile; }
  std::string GetNomPanneau(int32_t p_idPanneauInterne) const;
  void RemplirListeMaterialGroups(TStringList* p_stringList) const;
  t_infoPanneau* RechercheInfoPanneauOuPatchInterne(const std::string& p_nom) const;

  // The sail's skeleton and mould (nil when missing), and the luff's chord length.
  t_skeleton* Squelette() const;
  t_surface_trimora* Moule() const;
  float Lc() const;

  t_VoileSk* f_parent;
  std::unique_ptr<t_mast> f_mast;
  std::unique_ptr<t_cams> f_cams;
  std::unique_ptr<t_cams> f_carenage;
  std::unique_ptr<t_listeInfoPanneau> f_liste_infosPanneaux;
  int32_t f_indiceZoneDansVoile = 0;
  int32_t f_indicePanneau0DansVoile = 0;
  std::unique_ptr<t_liste_polygone_3d> f_liste_poly_Contour;
};
