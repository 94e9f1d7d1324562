#pragma once
// Groups of the scene tree. A group owns an ordered list of child elements and passes
// the tree-wide operations (searches, colours, invalidation, scaling, exports, mass,
// the structural export, the element stream and the DES text) down to them; a frame
// group adds a placement of its own built from a translation and three angles.
//
// Every traversal that carries a placement gives the children the group's frame: the
// identity when the group is placed globally, else the parent frame times f_position.
// A group emits no geometry of its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scene/element3d.h"
#include "scene/liste_elements_3d.h"

struct t_projectionTexture;

class t_elt3d_complexe : public t_element3D {
public:
  t_elt3d_complexe();
  ~t_elt3d_complexe() override;

  // ---- Fields
  t_liste_elements_3d f_elements;  // the children, in order; owned
  bool f_locked;                   // children not picked, some searches stop here
  bool f_enableSelectIfLocked;     // cleared by every stream read
  bool f_DisplayAllChildElems;
  bool f_SaveAlsoHiddenChildElems;  // children with a hidden block are saved too

  const t_liste_elements_3d& elements() const { return f_elements; }
  int32_t NbEnfants() const { return f_elements.Count(); }
  const t_element3D* Enfant(int32_t p_indice) const { return f_elements.get_element(p_indice); }
  t_element3D* Enfant(int32_t p_indice) { return f_elements.get_element(p_indice); }

  void SetLocked(bool p_value) { f_locked = p_value; }
  void SetDisplayAllChildElems(bool p_value) { f_DisplayAllChildElems = p_value; }

  // The frame the children are placed in.
  t_mat44 RepereEnfants(const t_mat44& p_repere) const;

  // ---- Non-virtual operations
  // Appends a child, owned from then on; returns its index.
  int32_t ajouter_element(std::unique_ptr<t_element3D> p_element);
  // Hand the child back to the caller; none when it is not a child or the index is
  // outside the list.
  std::unique_ptr<t_element3D> retirer_element(const t_element3D* p_element);
  std::unique_ptr<t_element3D> retirer_element_at_indice(int32_t p_indice);
  // Removes p_element from whichever group of this subtree holds it.
  std::unique_ptr<t_element3D> retirer_element_global(const t_element3D* p_element);
  // Clears the identifier of this group and of every group below it; leaves keep theirs.
  void ResetIdentificateurRecurse();
  // Every element of the subtree, this group first, whose status matches: 0 the hidden
  // ones, 1 the drawable ones, any other value all. Groups are always entered.
  void FillListeElementsEclates(ElementRefs& p_listeElems, int32_t p_visibleStatus);
  void FillListeElemsWithTexture(ElementRefs& p_listeElemsWithTexture);
  void FillListeWithHiddenMeshes(ElementRefs& p_listeHiddenMeshes);
  // The texture projection of every mesh of the subtree.
  void SetProjectionTexture(const t_projectionTexture& p_projTex);
  // The depth offset of the meshes among the direct children (not below).
  void SetZOffset(float p_val);
  // The nodes of every mesh of the subtree in global coordinates; nothing below a hidden
  // group when only visible elements are wanted.
  void FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                       bool p_onlyVisibleElements);

  // ---- Line intersection with the meshes of the tree (point projection)
  // Only plain groups (not derived kinds) are entered; every mesh is tested on its
  // facets with p_rep as its frame when p_takePositionAndRotationIntoAccount. With
  // p_findInterSectionPlusProcheA the hit nearest p_A wins; without it the mesh of the
  // previous hit (pv_3dfilaireOut) is tried first, then the first mesh hit. The hit
  // mesh and point are written only on a hit.
  bool intersection3dCplx(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                          t_3dFilaire*& pv_3dfilaireOut, bool p_findInterSectionPlusProcheA,
                          bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep);

  // ---- Virtual operations added by groups
  // "{" in a plain group; kinds with their own group keyword add it.
  virtual void Ecrire_DebutDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes);
  // The name and visibility lines, "locked=1", "DisplayAllChildElems=0".
  virtual void Ecrire_ContenuDansStringList(TStringList& p_StringList,
                                            const std::string& p_destPath,
                                            const TStringList* p_ListeGenreNotSaved,
                                            bool p_SaveOnlyVisibleElements,
                                            bool p_includeHiddenMeshes);
  // The children's text, an empty line between two children.
  virtual void Ecrire_ElementsDansStringList(TStringList& p_StringList,
                                             const std::string& p_destPath,
                                             const TStringList* p_ListeGenreNotSaved,
                                             bool p_SaveOnlyVisibleElements,
                                             bool p_includeHiddenMeshes);
  virtual void Ecrire_FinDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes);
  // The structural objects of the group itself; none here.
  virtual void CompleterListeElementCSTFileLocal(
      const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
      t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
      const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
      TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
      t_element3D* p_singleElemToExport);

  // ---- Overrides of the element base
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  std::unique_ptr<t_element3D> get_copy() const override;
  bool IsComposite() const override;
  // None for the group itself; the group for a direct child; else the first answer of
  // the child groups, in order.
  t_element3D* parent_element(const t_element3D* p_element) override;

  void SetCouleur(const t_coulRGB& p_value) override;
  void SetCouleurAlpha(uint8_t p_value) override;
  void SetCouleurSpec(const t_coul4& p_value) override;
  void SetDessinerCouleurs(bool p_value) override;
  void set_vecteur_eclatement(const t_vect3& p_value) override;
  void SetUseTransparency(bool p_value) override;
  void SetDraw3dOutline(bool p_value) override;
  void SetLayerEclatement(uint8_t p_value) override;
  void add_meshType(uint32_t p_value) override;
  // Child i (from 0) gets p_value × (1 + 0.75 i).
  void set_layoutOffset(float p_value) override;
  void SetMatiere(const t_coul4& p_ambiante, const t_coul4& p_diffuse, const t_coul4& p_speculaire,
                  const t_coul4& p_emission) override;
  void UpdateCouleur(const t_coulRGB& p_couleur, uint8_t p_alpha, const t_coul4& p_couleurSpec,
                     bool p_recurse) override;

  bool trouve_chgt_repere(const std::string& p_ident, const t_mat44& p_repere,
                          t_mat44& p_resultat) override;
  bool trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                               t_mat44& pv_resultat) override;
  void trouve_elements_genre(const std::string& p_genre, ElementRefs& p_liste, bool p_onlyVisible,
                             bool p_onlyUnlocked) override;
  void trouve_elements_listeGenre(const TStringList& p_listeGenre, ElementRefs& p_liste,
                                  bool p_onlyVisible) override;
  void trouve_elements_classe(const std::string& p_classe, ElementRefs& p_liste,
                              bool p_onlyVisible) override;
  void trouve_elements_classe_avec_parent(const std::string& p_classe, ElementRefs& p_liste,
                                          bool p_onlyVisible, t_element3D* p_parent,
                                          ElementRefs& p_listeParents) override;
  void trouve_elements_visible(bool p_Visible, ElementRefs& p_liste) override;
  void trouve_elements_repere_cplx(ElementRefs& p_liste, bool p_onlyVisible) override;
  void trouve_elements_identContientString(const std::string& p_String, ElementRefs& p_liste,
                                           bool p_onlyVisible, bool p_recherchePlusieursElements,
                                           bool p_rechercheRecursivePourElementsLocked) override;
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  t_element3D* trouve_element_and_level(const std::string& p_ident, bool p_onlyInChildElems,
                                        int32_t p_currentLevel, int32_t& pv_LevelResult) override;
  bool IsElementVisible(const t_element3D* p_elem) override;
  TStringList& Liste(TStringList& p_source, int32_t p_niveau, const std::string& p_carac) override;

  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  // Int64 count, then that many element records, each created by the factory. A record
  // the factory cannot create stops the reading with EReadError: records carry no length,
  // so nothing after it could be read in step.
  void ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType,
                              const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  void WriteChildrenToStream(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType,
                             const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                             const ElementRefs* p_listeElementNotSaved,
                             bool p_saveOnlyVisibleElements) override;

  void Ecrire_DansfichierDes(TTextFileWriter& p_fichier) override;
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;
  void EcrireDAT3D(TStream& p_stream, bool p_parent) override;
  void EcrireDXF3D(TStream& p_stream, bool p_parent) override;
  void EcrireIGS3D(TStream& p_stream, bool p_parent, std::vector<t_liste_vect3>& p_listeCourbes,
                   const std::string& p_nom) override;

  void NbNoeuds(int32_t& p_nb) override;
  void NbFacettes(int32_t& p_nb) override;
  void NbFacettesFilaires(int32_t& p_nb) override;
  void NbMailles(int32_t& p_nb) override;

  void invalider3D() override;
  void Recalculer3D() override;
  void Recalculer3DSiNecessaire() override;
  void reassigne_scene(t_element3D* p_scene) override;
  void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes) override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                      bool& pv_res) override;
  void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire* p_3DFilaireDest,
                              bool p_onlyVisibleElems) override;
  void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                    bool p_onlyVisibleElems, bool p_doubleFacettes) override;
  bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                    t_SuiviModelFile* p_SuiviModel,
                                    t_CST_listeObject* p_CurrentListeObj,
                                    bool p_forTrimmingPreProcess,
                                    const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                    bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                    t_element3D* p_root, t_element3D* p_singleElemToExport,
                                    t_CST_listeObject* p_ListeObjResultDockTune,
                                    bool p_ForQel) override;

  void MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                           const TStringList* p_listeNomAncInduitIni,
                           const TStringList* p_listeNomAncInduitModif) override;
  void RemplacerNomElementDependant(const std::string& p_ancienNom, const std::string& p_NouveauNom,
                                    const TStringList* p_listeNomAncInduitIni,
                                    const TStringList* p_listeNomAncInduitModif) override;
  void RemplacerRefElementDependant(const std::string& p_OldRef, const std::string& p_OldRefInterne,
                                    const std::string& p_NewRef,
                                    const std::string& p_NewRRefInterne) override;
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible) override;
  void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                             t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                             const t_mat44& p_MatMiseEnPlaceCST,
                             int32_t p_modelTypeRigDeforme) override;
  void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
               const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) override;
  void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) override;
  // The polygons of the meshes and groups among the children.
  void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                     const t_mat44& p_repere, bool p_onlyVisibleElements) override;
  // Mass 0 at the origin unless drawable; else the children's masses added up and their
  // barycentres weighted by mass (divided by the total above 1e-6).
  void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                float& pv_MasseKG, t_vect3& pv_BaryCentre) override;


  // ---- Drawing and picking: the group emits no geometry; it passes its frame, its pick
  // name and its lock state down to the children.
  void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                            bool p_selectionLockedElements, bool p_parentUnlocked,
                            const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                            bool p_AMD_mode) override;
  void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                             bool p_selectionLockedElements, bool p_parentUnlocked,
                             bool p_UseTexture, int32_t p_TextureMode,
                             const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                             bool p_AMD_mode) override;
  void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                    bool p_selectionLockedElements, bool p_parentUnlocked,
                                    const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                    bool p_AMD_mode) override;
  void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                           bool p_selectionLockedElements, bool p_parentUnlocked) override;
  void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                             bool p_selectionLockedElements, bool p_parentUnlocked) override;
  void glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                           const t_vect3& p_dirShadowDec) override;
  void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                 bool p_selection, bool p_selectionLockedElements,
                                 bool p_parentUnlocked, int32_t p_indiceFont) override;
  // A group drawn as one body (f_dessinGroupe) draws its children without depth writes,
  // then fills the depth buffer with its secondary children (flag -1).
  void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                         bool p_selectionLockedElements, t_ensemble_a_dessiner p_ensembleADessiner,
                         bool p_dessinFilaire, bool p_DessinNormales, bool p_DessinVolume,
                         bool p_DessinMailles, bool p_DessinPoints, bool p_parentUnlocked,
                         bool p_UseTexture, int32_t p_TextureMode, bool p_AMD_mode) override;
  void FillIntersectionAvecDroite(
      const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
      bool p_selectionLockedElements, bool p_parentUnlocked,
      ElementRefs& p_listeElemsAvecIntersection, t_liste_vect3& p_listeIntersections,
      t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon, bool p_modeOrtho,
      float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
      bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
      bool p_DessinNormales) override;
  void FillIntersectionAvecConeBaseRect(
      const t_mat44& p_repere, const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
      const t_vect3& p_P4, const t_vect3& p_N1, const t_vect3& p_N2, const t_vect3& p_N3,
      const t_vect3& p_N4, bool p_selectionLockedElements, bool p_parentUnlocked,
      ElementRefs& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
      float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
      bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
      float p_averageDiscretisationDistance, int32_t& pv_DebugCount) override;

protected:
  // The copy of the group's own part: element fields, deep copies of the children, flags.
  void copierGroupe(const t_element3D& p_elt);
};

// A group placed by its own frame: the translation of its origin in the parent frame and
// the rotation angles about X, Y and Z (radians). ReInitFromParams turns them into
// f_position.
class t_repere_cplx : public t_elt3d_complexe {
public:
  t_repere_cplx();

  t_vect3 f_translation;
  t_vect3 f_rotation;

  const t_vect3& Translation() const { return f_translation; }
  void SetTranslation(const t_vect3& p_value) { f_translation = p_value; }
  const t_vect3& Rotation() const { return f_rotation; }
  void SetRotation(const t_vect3& p_value) { f_rotation = p_value; }

  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  std::unique_ptr<t_element3D> get_copy() const override;
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Every child scales, then the translation; the matrix follows at the next
  // ReInitFromParams.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                    const TStringList* p_ListeGenreNotSaved,
                                    bool p_SaveOnlyVisibleElements,
                                    bool p_includeHiddenMeshes) override;

  // Takes a group line of DES text (translation, rotation in degrees, name, visibility);
  // false for any other parameter.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie);
};

// The structural model's object lists are groups; the structural subsystem tells the
// scene at start-up how to reach one as a group. Without it a group exports its children
// into the current list without a list of its own.
using CSTListAsGroup = std::function<t_elt3d_complexe*(t_CST_listeObject*)>;
void SetCSTListAsGroup(CSTListAsGroup p_conversion);

// ---- Mesh lines collected for the 2D reports (elt3d_complexe_exports.cpp)
class t_liste_liste_polygone_3d;
class t_liste_liste_Color;
class t_liste_liste_Boolean;
// Walks the groups that are exactly t_elt3d_complexe; every other mesh element whose
// identifier and kind text are not left out (case ignored; either list may be absent)
// adds one polygon list of its drawn mesh lines in local coordinates (moved by its
// DecalagePolygonesMailles), its identifier to p_noms and, when those lists are given, a
// list of colours (24-bit) and a list of false flags, one per polygon.
void CollecterPolygonesMaillesElements(t_element3D* p_element,
                                       t_liste_liste_polygone_3d& p_listesPolygones,
                                       t_liste_liste_Color* p_listesCouleurs,
                                       const TStringList* p_genresExclus,
                                       const TStringList* p_identificateursExclus,
                                       TStringList& p_noms,
                                       t_liste_liste_Boolean* p_listesDrapeaux);
