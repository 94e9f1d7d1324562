#pragma once
// The boat: one rig tree bound to its sails. It finds the sail geometries of the rig in a
// fixed search order (a sail's stored geometry index refers to that order) and places
// each sail on its geometry: reshaped to the geometry's triangle, or fitted rigidly at a
// chosen corner, or fitted by one of its reef triangles.
//
// Corner numbering: 0 tack, 1 head, 2 clew, 3 peak.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/string_list.h"
#include "sail_placement/liste_triangu.h"
#include "sail/shape/triangle_voile.h"
#include "scene/element3d.h"

class t_VoileSk;
class t_tri_Cordes;
class t_elt3d_complexe;
class t_bateau;
class TStream;

// An undo state of a sail; what it holds is up to the windows that keep them.
class t_etatUndoVoile {
public:
  virtual ~t_etatUndoVoile() = default;
};

// One line of a sail's undo list, with the state it owns.
struct t_ligneUndoVoile {
  std::string texte;
  std::unique_ptr<t_etatUndoVoile> etat;
};

// One sail of a boat with its native chord geometry and its attachment to the boat.
class t_elt_listeVoiles {
public:
  t_elt_listeVoiles(std::unique_ptr<t_VoileSk> p_voileSk, std::unique_ptr<t_tri_Cordes> p_TriNative,
                    int32_t p_indiceTriBateau, const std::string& p_nomModele, int32_t p_AttachmentsMode,
                    int32_t p_AttachmentsFixedPoint, int32_t p_AttachmentsOrientationPoint);
  // A deep copy of the sail and of the native geometry; the undo list starts empty.
  static std::unique_ptr<t_elt_listeVoiles> copie(const t_elt_listeVoiles& p_source);
  ~t_elt_listeVoiles();
  t_elt_listeVoiles(const t_elt_listeVoiles&) = delete;
  t_elt_listeVoiles& operator=(const t_elt_listeVoiles&) = delete;

  std::unique_ptr<t_VoileSk> VoileSk;     // none when the sail failed to load
  std::unique_ptr<t_tri_Cordes> TriNative; // none when it could not be read
  int32_t indiceTriBateau;                 // index in the boat's geometry list; -1 for none
  std::string NomModele;
  // 0 follows the boat geometry, 1 fitted rigidly, n >= 2 fitted by reef n - 2.
  int32_t AttachmentsMode;
  int32_t AttachmentsFixedPoint;
  int32_t AttachmentsOrientationPoint;
  std::vector<t_ligneUndoVoile> f_listeEtatsUndo;
  // What a read could not build (the sail or its native geometry), kept as read so that
  // a save writes it back unchanged and no sail index shifts.
  struct t_donneesLuesConservees {
    bool f_voileConservee = false;
    std::string f_nomFichier, f_identificateur;
    std::vector<uint8_t> f_fluxVoile;
    bool f_aDessiner = true;
    bool f_nativeConservee = false;
    std::string f_identNative;
    TStringList f_texteNative;
  };
  t_donneesLuesConservees f_conserve;

  // Frees the oldest states until at most p_reste remain.
  void viderUndoVieux(int32_t p_reste);

  // One sail entry record. p_version is the enclosing stream's stamp; p_Scene the boat's
  // root, the scene of the native geometry. A sail or native geometry that cannot be
  // built leaves the entry without it; a read error leaves nothing.
  static std::unique_ptr<t_elt_listeVoiles> LoadELVFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                              t_ReelTypeEnum p_reelType,
                                                              const TStringList* p_longueursLattesCalibrees,
                                                              t_element3D* p_Scene);
  // p_versionTrd: the stamp of the sail's own design stream. Raises EWriteError for an
  // entry missing a sail or a native geometry that was never read.
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                     const t_chaine8& p_versionTrd) const;
};

// The sails of a boat; owns its entries. Index arguments of the getters are not checked
// by callers: an index outside the list raises EListError.
class t_liste_voiles {
public:
  t_liste_voiles() = default;
  t_liste_voiles(const t_liste_voiles&) = delete;
  t_liste_voiles& operator=(const t_liste_voiles&) = delete;
  virtual ~t_liste_voiles();

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(std::unique_ptr<t_elt_listeVoiles> p_elt);
  const t_elt_listeVoiles* get_element(int32_t p_indice) const;
  t_elt_listeVoiles* get_element(int32_t p_indice);
  t_VoileSk* get_voileSk(int32_t p_indice) const;
  t_tri_Cordes* get_triCordes(int32_t p_indice) const;
  int32_t get_indiceTriBateau(int32_t p_indice) const;
  // Nothing for an index outside the list.
  void set_indiceTriBateau(int32_t p_indice, int32_t p_val);
  // The first index holding that very sail, else -1.
  int32_t getIndiceVoile(const t_element3D* p_voilesk) const;
  // Exact, case-sensitive identifier.
  t_VoileSk* RetourneVoileSuivantIdent(const std::string& p_ident) const;
  void supprimer_element(int32_t p_indice);
  // Frees every entry, last first.
  virtual void vider();

private:
  std::vector<std::unique_ptr<t_elt_listeVoiles>> f_items;
};

// The projects's boats; owns them.
class t_liste_bateaux {
public:
  t_liste_bateaux() = default;
  t_liste_bateaux(const t_liste_bateaux&) = delete;
  t_liste_bateaux& operator=(const t_liste_bateaux&) = delete;
  ~t_liste_bateaux();

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(std::unique_ptr<t_bateau> p_bateau);
  t_bateau* get_bateau(int32_t p_indice) const;
  // Replaces the boat at the index and hands the old one back (not freed); past the end
  // appends and hands back none.
  std::unique_ptr<t_bateau> set_bateau(int32_t p_indice, std::unique_ptr<t_bateau> p_bateau);
  void supprimer(int32_t p_index);
  // Frees every boat, last first.
  void vider();

  // The boat list record of a project file. p_longueursLattesCalibrees: the project's
  // calibrated batten lengths, handed to every sail before it loads; none without a project.
  void LoadListBoatFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                              const TStringList* p_longueursLattesCalibrees, const std::string& p_SourceFilename,
                              bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere);
  void WriteListBoatToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                             const std::string& p_destPath, const t_chaine8& p_versionTrd,
                             bool p_includeHiddenMeshes) const;

private:
  std::vector<std::unique_ptr<t_bateau>> f_items;
};

// Annex element of a boat's rig root: lets reference resolution of rig elements find the
// boat's sails by identifier (case ignored).
class t_Chercheur_voileSk : public t_element3D {
public:
  t_Chercheur_voileSk() = default;
  t_liste_voiles* f_liste_voiles = nullptr;  // not owned
  t_element3D* trouve_element(const std::string& p_ident, bool p_onlyInChildElems) override;
};

class t_bateau {
public:
  t_bateau();
  ~t_bateau();
  t_bateau(const t_bateau&) = delete;
  t_bateau& operator=(const t_bateau&) = delete;

  // ---- Fields
  std::unique_ptr<t_liste_voiles> f_liste_voiles;
  // Geometries of the rig tree in search order; the tree owns them, the list only points.
  std::unique_ptr<t_liste_triangu> f_liste_triangu;
  ElementRefs f_listePtrRig;  // the rig groups of the tree; not owned
  std::unique_ptr<t_elt3d_complexe> f_rig;
  TStringList f_listeNomAncrages;
  TStringList f_listeSupportTriangu;
  bool f_recalculerAvantDessin = true;
  std::unique_ptr<t_Chercheur_voileSk> f_chercheurVoileSk;

  // ---- Properties
  t_liste_voiles& liste_voiles() const { return *f_liste_voiles; }
  t_liste_triangu& liste_triangu() const { return *f_liste_triangu; }
  const ElementRefs& listePtrRig() const { return f_listePtrRig; }
  t_elt3d_complexe* Rig() const { return f_rig.get(); }
  // Refilled on every read.
  TStringList& ListeNomAncrages();
  void SetListeNomAncrages(const TStringList& p_liste) { f_listeNomAncrages = p_liste; }
  TStringList& ListeSupportTriangu();
  void SetListeSupportTriangu(const TStringList& p_liste) { f_listeSupportTriangu = p_liste; }
  bool recalculerAvantDessin() const { return f_recalculerAvantDessin; }
  void SetrecalculerAvantDessin(bool p_valeur) { f_recalculerAvantDessin = p_valeur; }

  // ---- Sails and rig
  // Points the sail back to this boat; returns the entry's index.
  int32_t AjouterVoile(std::unique_ptr<t_elt_listeVoiles> p_elt);
  void ViderVoiles();
  // Frees the rig (not the sails) and renames the root "ROOT".
  void ResetBateau();
  void InitialiserWithStringList(const TStringList& p_stringList, const std::string& p_identificateur,
                                 const std::string& p_filename, bool p_AjouterAuBateauExistant,
                                 bool p_AjouterDansNouveauRepere);
  // Rebuilds the geometry and rig-group lists, each sail staying on its own geometry.
  void RetrouverTrianguFromRig();
  void FillListeNomAncrages(TStringList& p_listeNomAncrages, const TStringList* p_excludeElemsOfGenre);
  // Removes and frees a rig element (never the root); returns its former parent.
  t_element3D* RemoveElementFromRigAndReturnParent(t_element3D* p_element);
  void RemoveAssociationsVoileTriangu(int32_t p_indexTriangu);
  void CheckAssociationsVoilesTriangu();

  // ---- Placement of the sails
  t_mat44 CalculerPositionMaillage3DVoileAssocieATrianguValide(
      t_VoileSk* p_voileSk, int32_t p_indiceVoile, int32_t p_indiceTriBateau, int32_t p_AttachmentsMode,
      bool p_updateVoileSk, bool p_ForceUseTackForFixedPointForReefedAttachmentsMode);
  void AjusterVoileSurTriangu(int32_t p_indice, bool p_ForceReloadLayouts, bool p_ForceReloadBattenLayout,
                              bool p_forceInvalidationVoile, bool p_ForceReloadLayoutsIfGeometryModified);
  void AjusterToutesVoilesSurPropreTriangu();
  void AjusterElementsDependantVoiles();
  void UpdateNativeSupportOfSail(const t_VoileSk* p_voile);
  void UpdateNativeSupportOfSail(int32_t p_idVoile);
  void SetCurrentTrianguAsDefaultTriangu(const t_VoileSk* p_voile);
  void SetCurrentTrianguAsDefaultTriangu(int32_t p_indexVoile);
  void GetIdReefSelected(const t_element3D* p_voileSk, int32_t& pv_idReefSelected) const;

  // ---- Boat record of a project file (arguments as for the boat list)
  void LoadBoatFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const TStringList* p_longueursLattesCalibrees, const std::string& p_SourceFilename,
                          bool p_AjouterAuBateauExistant, bool p_AjouterDansNouveauRepere);
  void WriteBoatToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         const std::string& p_destPath, const t_chaine8& p_versionTrd,
                         bool p_includeHiddenMeshes) const;

private:
  // The geometry at index g, none outside the list or for an emptied slot.
  t_triangulation* trianguA(int32_t p_indice) const;
  // The frame of geometry p_triangu in the rig, from its own placement.
  t_mat44 repereTriangu(t_triangulation* p_triangu);
};

// The luff moved aft by p_decalage, parallel to itself, its ends sliding along the foot
// and the head edge; unchanged below 1e-6.
t_triangle DecalerGuindantTriangle(const t_triangle& p_triangle, float p_decalage);
// The placement of a sail triangle p_triSail, read in its own frame (foot from clew to
// tack along X, head towards Y), fitted onto the geometry triangle p_triGeo placed by
// p_repere: corner p_fixe on its twin, the edge towards p_orientation along the
// geometry's edge, the sail keeping its own shape.
t_mat44 CalculerMatriceAjustementTriangle(const t_mat44& p_repere, const t_triangle& p_triGeo,
                                          const t_triangle& p_triSail, int32_t p_fixe, int32_t p_orientation);
// Q carried rigidly from the frame (O, U, V) onto the frame (O2, U2, V2).
t_vect3 ReporterPointEntreTriangles(const t_vect3& O, const t_vect3& U, const t_vect3& V, const t_vect3& Q,
                                    const t_vect3& O2, const t_vect3& U2, const t_vect3& V2);
// Carries a point of the sail into reef p_ris's frame: origin at the reef tack, X along
// the reef foot from clew to tack, Y towards the reef head.
t_mat44 CalculerMatriceRepereRis(const t_triangle& p_ris, const t_triangle& p_native);

// The text ended by one ellipsis "…".
std::string AjouterEllipse(const std::string& p_texte);
std::string RetirerEllipse(const std::string& p_texte);
