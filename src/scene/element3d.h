#pragma once
// The base of every object of the 3D scene: what every element carries (placement,
// scene links, name, kind, colours and material, drawing switches, exploded-view data)
// and the virtual operations through which the rest of the program draws, searches,
// saves, copies and exports the scene without knowing the concrete classes.
//
// Operations that only the concrete kinds can do throw std::logic_error when a class
// does not provide them, so that kinds built step by step can still be created.
//
// Construction: every class's constructor runs its own InitDefaults. copie and
// createFromStream are the two other ways an element is built: the factory (or
// get_copy) creates the object with its defaults, then calls one of them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "scene/element_kinds.h"
#include "scene/structure_hooks.h"

class TStream;
class TMemoryStream;
class TStringList;
class TTextFileWriter;
class t_liste_entiers;
class t_liste_vect3;
class t_liste_reels;
class t_liste_Color;
class t_liste_polygone_3d;
class t_liste_PointsAndQuats;
class t_blocDxf2005;
class t_pElt;
class t_element3D;
class t_elt3d_complexe;
class t_3dFilaire;

// The element factory handed down to every element reader: (kind, stream, version
// stamp, real width) → a new element read from the stream, or none.
using t_CreateNewElement = std::function<std::unique_ptr<t_element3D>(
    t_genreElt p_genre, TStream* p_stream, const t_chaine8& p_version,
    t_ReelTypeEnum p_reelType)>;

// Elements found by a search or named by a filter; the list does not own them.
using ElementRefs = std::vector<t_element3D*>;

// Which parts of an element are drawn: one bit per kind of drawing.
enum DrawKind : uint8_t {
  DMAILLAGE = 0,          // mesh lines
  DFACETTE = 1,           // facets
  DFACETTESFILAIRES = 2,  // facet edges
  DPOINTS = 3,            // points
  DNORMALE = 4,           // normals
};
using t_ensemble_a_dessiner = uint8_t;
constexpr t_ensemble_a_dessiner DrawSet(DrawKind k) { return t_ensemble_a_dessiner(1u << k); }
inline constexpr t_ensemble_a_dessiner kAllDrawKinds = 0x1F;

// Reference plane and frame of an element rendered onto a texture.
struct t_RenduSurTexture {
  t_vect3 U{};
  t_vect3 V{};
  t_vect3 Normale{};
  t_vect3 Origine{};
  t_mat44 Repere{};
};

// Zone codes of an element's developed surface.
using t_infosZones = std::vector<int32_t>;
// A direction computed from a point (the exploded view's push direction).
using TFunctionVect3Parameter = std::function<t_vect3(const t_vect3&)>;
// Streams of resources attached to a scene, parallel to their names.
using t_listeRessourcesStreams = std::vector<std::unique_ptr<TMemoryStream>>;

class t_element3D {
public:
  t_element3D();
  virtual ~t_element3D();
  t_element3D(const t_element3D&) = delete;
  t_element3D& operator=(const t_element3D&) = delete;

  // ---- Fields (defaults in InitDefaults)
  t_element3D* f_scene;             // root of the scene; not owned
  t_element3D* f_elementsAnnexes;   // second tree searched for referenced elements; not owned
  t_mat44 f_position;               // placement in the parent's frame, row-major
  int32_t f_numero;                 // pick name
  std::string f_identificateur;
  std::string f_code;               // INTERSECTIONS, DEVELOPPEMENT, ECRIRE3DP or SYMETRIQUE
  std::string f_genre;              // kind text, as a rule the kind's DES keyword
  t_genreElt f_genreElt;
  t_coulRGB f_couleur;
  uint8_t f_couleurAlpha;
  t_coul4 f_couleurSpec;
  bool f_useLighting;
  t_coul4 f_couleurAmbiante;
  t_coul4 f_couleurDiffuse;
  t_coul4 f_couleurSpeculaire;
  t_coul4 f_couleurEmission;
  t_vect3 f_centre_local;           // bounding sphere, local frame
  float f_rayon_Englobant;
  bool f_dessinerCouleurs;
  bool f_aDessiner;                 // drawable (visible)
  t_ensemble_a_dessiner f_ensemble_a_dessiner;
  t_vect3 f_vecteur_eclatement;     // exploded-view displacement
  bool f_exportable;                // taken by the DAT and IGES exports
  bool f_useTransparency;
  bool f_draw3DOutline;
  bool f_aRendreSurTexture;
  std::string f_identificateurDeVoile;
  uint32_t f_meshType;
  float f_layoutOffset;
  t_RenduSurTexture InfosPourRenduSurTexture;
  bool f_estSelectionnable;
  bool f_dessinGroupe;
  int8_t f_dessinGroupeIsElemSecondaire;
  uint8_t f_layerEclatement;
  bool f_positionnementGlobal;      // placed in global coordinates, parent frame ignored
  std::string f_chemin;
  TStringList* f_listeRessourcesNames;                  // shared, not owned
  t_listeRessourcesStreams* f_listeRessourcesStreams;   // shared, not owned

  // ---- Property writers that only store
  void SetPosition(const t_mat44& p_value) { f_position = p_value; }
  void SetIdentificateur(const std::string& p_value) { f_identificateur = p_value; }
  void SetCode(const std::string& p_value) { f_code = p_value; }
  void SetCouleurAmbiante(const t_coul4& p_value) { f_couleurAmbiante = p_value; }
  void SetCouleurDiffuse(const t_coul4& p_value) { f_couleurDiffuse = p_value; }
  void SetCouleurSpeculaire(const t_coul4& p_value) { f_couleurSpeculaire = p_value; }
  void SetCouleurEmission(const t_coul4& p_value) { f_couleurEmission = p_value; }
  void SetCentre_local(const t_vect3& p_value) { f_centre_local = p_value; }
  void SetRayon_Englobant(float p_value) { f_rayon_Englobant = p_value; }
  uint32_t MeshType() const { return f_meshType; }

  // The name of the object's class ("t_Cable"), as searches by class compare it.
  std::string ClassName() const;

  // ---- Non-virtual operations
  // Copies every field of the table from p_source; the kind through its GetGenreElt,
  // the resource lists as shared references.
  void TransfererFrom(const t_element3D& p_source);
  // Ambient and diffuse from the colour and opacity, specular from the specular
  // colour, no emission; through SetMatiere when p_recurse, else SetMatiereNonRecurse.
  void UpdateMatiere(bool p_recurse);
  // Drawable, and every group on the path from the scene root drawable.
  bool IsVisibleRecurse();
  // The first element this one refers to, or none.
  t_element3D* GetPremierElementDependant();
  // Exports first the elements this one depends on (structural model export).
  void CompleterListeElementCSTFileElemDependant(const t_mat44& p_repereRoot,
                                                 t_SuiviModelFile* p_SuiviModel,
                                                 t_CST_listeObject* p_CurrentListeObj,
                                                 bool p_forTrimmingPreProcess,
                                                 const ElementRefs* p_listeElemsToExclude,
                                                 bool p_forceExport,
                                                 TStringList* p_listeElemsAlreadyExported,
                                                 t_element3D* p_root,
                                                 t_CST_listeObject* p_ListeObjResultDockTune,
                                                 bool p_ForQel);

  // ---- Virtual operations, in slot order
  // Copy "constructor": defaults, then TransfererFrom.
  virtual void copie(const t_element3D& p_elt);
  // Stream "constructor": reads one whole element record (kind byte, name, drawable
  // byte, class data, children) and applies the parameter block.
  virtual void createFromStream(TStream& p_stream, const t_chaine8& p_version,
                                t_ReelTypeEnum p_reelType, const t_CreateNewElement& p_createElement);
  virtual void SetCouleur(const t_coulRGB& p_value);
  virtual void SetCouleurAlpha(uint8_t p_value);
  virtual void SetCouleurSpec(const t_coul4& p_value);
  virtual void SetDessinerCouleurs(bool p_value);
  // Frame of the element named p_ident: the identity when globally placed, else
  // p_repere × position. False (and the identity) when this is not that element.
  virtual bool trouve_chgt_repere(const std::string& p_ident, const t_mat44& p_repere,
                                  t_mat44& p_resultat);
  // Searches append to p_liste and never clear it.
  virtual void trouve_elements_genre(const std::string& p_genre, ElementRefs& p_liste,
                                     bool p_onlyVisible, bool p_onlyUnlocked);
  virtual void trouve_elements_listeGenre(const TStringList& p_listeGenre, ElementRefs& p_liste,
                                          bool p_onlyVisible);
  virtual void trouve_elements_classe(const std::string& p_classe, ElementRefs& p_liste,
                                      bool p_onlyVisible);
  virtual void trouve_elements_classe_avec_parent(const std::string& p_classe, ElementRefs& p_liste,
                                                  bool p_onlyVisible, t_element3D* p_parent,
                                                  ElementRefs& p_listeParents);
  virtual void trouve_elements_visible(bool p_Visible, ElementRefs& p_liste);
  virtual void trouve_elements_repere_cplx(ElementRefs& p_liste, bool p_onlyVisible);
  virtual void trouve_elements_identContientString(const std::string& p_String, ElementRefs& p_liste,
                                                   bool p_onlyVisible,
                                                   bool p_recherchePlusieursElements,
                                                   bool p_rechercheRecursivePourElementsLocked);
  // Adds the identifier behind p_niveau copies of p_carac; returns p_source.
  virtual TStringList& Liste(TStringList& p_source, int32_t p_niveau, const std::string& p_carac);
  virtual void set_vecteur_eclatement(const t_vect3& p_value);
  virtual void SetUseTransparency(bool p_value);
  virtual void SetDraw3dOutline(bool p_value);
  virtual void SetLayerEclatement(uint8_t p_value);
  virtual void SetUseLighting(bool p_value);
  virtual t_genreElt GetGenreElt() const;
  virtual std::string GetIdentificateur() const;
  // The element's parameter block, owned by the element; none in the base.
  virtual const t_pElt* GetPElt() const;
  // The same block, to change it.
  t_pElt* GetPElt();
  virtual void InitDefaults();
  // Whether the element record is written: its kind is not excluded, it is drawable
  // when only visible elements are saved, and it is not in the excluded list.
  virtual bool PassesStreamFilter(const t_chaine8& p_version,
                                  const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                  const ElementRefs* p_listeElementNotSaved,
                                  bool p_saveOnlyVisibleElements);
  virtual void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType, const t_CreateNewElement& p_createElement);
  virtual void ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType,
                                      const t_CreateNewElement& p_createElement);
  virtual void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements);
  virtual void WriteChildrenToStream(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType,
                                     const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                     const ElementRefs* p_listeElementNotSaved,
                                     bool p_saveOnlyVisibleElements);
  // The elements of the structural-model system named p_Qel_System (case ignored); the
  // kinds that belong to such a system add themselves.
  virtual void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                         bool p_onlyVisible, bool p_onlyUnlocked);
  // The element whose identifier equals p_ident ignoring case, with its depth.
  virtual t_element3D* trouve_element_and_level(const std::string& p_ident, bool p_onlyInChildElems,
                                                int32_t p_currentLevel, int32_t& pv_LevelResult);
  virtual t_element3D* trouve_element(const std::string& p_ident, bool p_onlyInChildElems);
  virtual bool IsElementVisible(const t_element3D* p_elem);
  virtual std::unique_ptr<t_element3D> get_copy() const;
  // Colour, opacity and specular colour, and the block's colour and opacity.
  virtual void UpdateCouleur(const t_coulRGB& p_couleur, uint8_t p_alpha,
                             const t_coul4& p_couleurSpec, bool p_recurse);
  virtual void add_meshType(uint32_t p_value);
  virtual void set_layoutOffset(float p_value);
  virtual void glDessiner3d_Mailles(const t_mat44& p_repere, bool p_selection,
                                    bool p_selectionLockedElements, bool p_parentUnlocked,
                                    const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                    bool p_AMD_mode);
  virtual void glDessiner3d_Facettes(const t_mat44& p_repere, bool p_selection,
                                     bool p_selectionLockedElements, bool p_parentUnlocked,
                                     bool p_UseTexture, int32_t p_TextureMode,
                                     const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                     bool p_AMD_mode);
  virtual void glDessiner3d_FacettesFilaire(const t_mat44& p_repere, bool p_selection,
                                            bool p_selectionLockedElements, bool p_parentUnlocked,
                                            const t_arrayOfVect3* p_ptrCoordNoeudsDansRepereGlobal,
                                            bool p_AMD_mode);
  virtual void glDessiner3d_Points(const t_mat44& p_repere, bool p_selection,
                                   bool p_selectionLockedElements, bool p_parentUnlocked);
  virtual void glDessiner3d_Normales(const t_mat44& p_repere, bool p_selection,
                                     bool p_selectionLockedElements, bool p_parentUnlocked);
  virtual void glDessiner3d_Shadow(const t_mat44& p_repere, const t_vect3& p_dirShadow,
                                   const t_vect3& p_dirShadowDec);
  virtual void glDessiner3d_IndicesElems(const t_mat44& p_repere, bool p_noeuds, bool p_facettes,
                                         bool p_selection, bool p_selectionLockedElements,
                                         bool p_parentUnlocked, int32_t p_indiceFont);
  virtual void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                                 bool p_selectionLockedElements,
                                 t_ensemble_a_dessiner p_ensembleADessiner, bool p_dessinFilaire,
                                 bool p_DessinNormales, bool p_DessinVolume, bool p_DessinMailles,
                                 bool p_DessinPoints, bool p_parentUnlocked, bool p_UseTexture,
                                 int32_t p_TextureMode, bool p_AMD_mode);
  virtual void NbNoeuds(int32_t& p_nb);
  virtual void NbFacettes(int32_t& p_nb);
  virtual void NbFacettesFilaires(int32_t& p_nb);
  virtual void NbMailles(int32_t& p_nb);
  // "nom=" and the name when the name is not blank, then "visible=" and 1 or 0.
  virtual void Ecrire_DansfichierDes(TTextFileWriter& p_fichier);
  virtual void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                     const TStringList* p_ListeGenreNotSaved,
                                     bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes);
  virtual void EcrireDAT3D(TStream& p_stream, bool p_parent);
  virtual void EcrireDXF3D(TStream& p_stream, bool p_parent);
  virtual void EcrireIGS3D(TStream& p_stream, bool p_parent, std::vector<t_liste_vect3>& p_listeCourbes,
                           const std::string& p_nom);
  // One element record, or nothing at all when the stream is missing or the element
  // does not pass the stream filter. A class failing to write its data is reported
  // ("KIND | IDENT") and the save fails with EWriteError: records carry no length, so
  // a partial record would put every later record out of step.
  virtual void WriteElt3dToStream(TStream* p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType,
                                  const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                  const ElementRefs* p_listeElementNotSaved,
                                  bool p_saveOnlyVisibleElements);
  virtual void SetMatiere(const t_coul4& p_ambiante, const t_coul4& p_diffuse,
                          const t_coul4& p_speculaire, const t_coul4& p_emission);
  virtual void SetMatiereNonRecurse(const t_coul4& p_ambiante, const t_coul4& p_diffuse,
                                    const t_coul4& p_speculaire, const t_coul4& p_emission);
  // As trouve_chgt_repere, for a given element.
  virtual bool trouve_chgt_repere_elem(const t_element3D* p_elem, const t_mat44& p_repere,
                                       t_mat44& pv_resultat);
  // Applies the parameter block (name, colours, code, placement, visibility), then the
  // material.
  virtual void ReInitFromParams(bool p_updateMatiereRecurse);
  virtual void invalider3D();
  virtual void Recalculer3D();
  virtual void Recalculer3DSiNecessaire();
  virtual void reassigne_scene(t_element3D* p_scene);
  virtual void reassigne_elementsAnnexes(t_element3D* p_elementsAnnexes);
  virtual void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe);
  virtual void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                              bool& pv_res);
  virtual void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire* p_3DFilaireDest,
                                      bool p_onlyVisibleElems);
  virtual void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                            bool p_onlyVisibleElems, bool p_doubleFacettes);
  // A new structural object list named p_nomCST, owned by the caller; none in the base.
  virtual t_CST_listeObject* Create_CST_listeObject(const std::string& p_nomCST);
  // Whether the element is taken by the structural model export; the kinds that have
  // structural objects add them in their overrides.
  virtual bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                            t_SuiviModelFile* p_SuiviModel,
                                            t_CST_listeObject* p_CurrentListeObj,
                                            bool p_forTrimmingPreProcess,
                                            const ElementRefs* p_listeElemsToExclude,
                                            bool p_forceExport, bool p_recurse,
                                            TStringList* p_listeElemsAlreadyExported,
                                            t_element3D* p_root, t_element3D* p_singleElemToExport,
                                            t_CST_listeObject* p_ListeObjResultDockTune,
                                            bool p_ForQel);
  virtual void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                             const t_mat44& p_repere, bool p_onlyVisibleElements);
  // Renames the references that resolve to p_elem (and maps their internal names).
  virtual void MAJElementDependant(const std::string& p_NouveauNom, t_element3D* p_elem,
                                   const TStringList* p_listeNomAncInduitIni,
                                   const TStringList* p_listeNomAncInduitModif);
  // Renames the references named p_ancienNom (ignoring case).
  virtual void RemplacerNomElementDependant(const std::string& p_ancienNom,
                                            const std::string& p_NouveauNom,
                                            const TStringList* p_listeNomAncInduitIni,
                                            const TStringList* p_listeNomAncInduitModif);
  // Replaces the reference pair (name, internal name) equal to the old one.
  virtual void RemplacerRefElementDependant(const std::string& p_OldRef,
                                            const std::string& p_OldRefInterne,
                                            const std::string& p_NewRef,
                                            const std::string& p_NewRRefInterne);
  virtual void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                                       TStringList& p_listeNomsAncrages);
  virtual void FillListDependantChildElems(ElementRefs& p_liste_elems,
                                           const std::string& p_parentNewName,
                                           TStringList& p_liste_elems_NewNames);
  virtual bool GetExcludedFromTrimmingPreProcess();
  // The elements referred to, one entry per reference (none when unresolved), after
  // the parent group; the name lists receive the references and internal references.
  virtual void GetElementDependants(ElementRefs& p_liste_elems, TStringList& p_listeRefElem,
                                    TStringList& p_listeRefInterneElem);
  virtual void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse,
                                       bool p_onlyIfVisible, TStringList* p_liste_nomElemsCorresp);
  virtual void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                              bool p_onlyIfVisible);
  virtual void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom);
  virtual void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom);
  // Renames the element when p_sceneCible already holds its name ("x" appended until
  // free in both scenes) and renames the references of p_sceneSource with it.
  virtual void CheckNomsEnDouble(t_element3D* p_sceneSource, t_element3D* p_sceneCible);
  virtual t_infosZones GetInfosZones();
  virtual void setListeObjRigDeforme(t_elt3d_complexe* p_ListeObjRigDeforme,
                                     t_liste_PointsAndQuats* p_FSIPointsAndQuats_DockTuneResult,
                                     const t_mat44& p_MatMiseEnPlaceCST,
                                     int32_t p_modelTypeRigDeforme);
  virtual bool HasTexture();
  virtual TStream* GetStreamTexture();
  // The rotation angles of f_position; the argument is not used.
  virtual t_vect3 GetRotationLocale(const t_mat44& p_PositionLocale);
  virtual void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
                       const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement);
  // The identifier in bold and a line break, escaped for HTML.
  virtual void ExportToReport(TStringList& p_stringList, bool p_addHeader);
  virtual void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad);
  virtual void FillIntersectionAvecDroite(
      const t_mat44& p_repere, const t_vect3& p_PtDroite, const t_vect3& p_VecDroite,
      bool p_selectionLockedElements, bool p_parentUnlocked,
      ElementRefs& p_listeElemsAvecIntersection, t_liste_vect3& p_listeIntersections,
      t_liste_reels& p_listeDistIntersectionsPtDroite, float p_epsilon, bool p_modeOrtho,
      float p_marge, bool p_useClipPlans, float p_NearClipPlan, float p_FarClipPlan,
      bool p_DessinFilaire, bool p_DessinVolume, bool p_DessinPoints, bool p_DessinMailles,
      bool p_DessinNormales);
  virtual void FillIntersectionAvecConeBaseRect(
      const t_mat44& p_repere, const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
      const t_vect3& p_P4, const t_vect3& p_N1, const t_vect3& p_N2, const t_vect3& p_N3,
      const t_vect3& p_N4, bool p_selectionLockedElements, bool p_parentUnlocked,
      ElementRefs& p_listeElemsAvecIntersection, bool p_modeOrtho, bool p_useClipPlans,
      float p_NearClipPlan, float p_FarClipPlan, bool p_DessinFilaire, bool p_DessinVolume,
      bool p_DessinPoints, bool p_DessinMailles, bool p_DessinNormales,
      float p_averageDiscretisationDistance, int32_t& pv_DebugCount);
  virtual void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode,
                                        t_element3D* p_root, float& pv_MasseKG,
                                        t_vect3& pv_BaryCentre);
  virtual bool IsHiddenMesh();

  // The group of this subtree that directly holds p_element; none for a single element.
  // Groups answer it; the dependants and the structural export use it.
  virtual t_element3D* parent_element(const t_element3D* p_element);
  // Whether the element is a group of elements; groups answer true.
  virtual bool IsComposite() const;

  // ---- How far the polygons collected from the mesh lines for the 2D reports move
  // (CollecterPolygonesMaillesElements): not at all, but a cube moves them by the
  // position of its block.
  virtual t_vect3 DecalagePolygonesMailles() const { return {0, 0, 0}; }

protected:
  // Raises the error of an operation the class does not provide.
  [[noreturn]] void abstractError(const char* p_operation) const;
};

// Area of a facet whose entries alternate normal and node indices (its three nodes
// are the entries 1, 3 and 5): base × height / 2; 0 when the first two nodes coincide.
float AireFacette(const t_liste_entiers& p_facette, const t_liste_vect3& p_noeuds);

// A new element of class T with its defaults, then copie of p_source: the get_copy of
// every kind whose copy is its copie.
template <class T>
std::unique_ptr<t_element3D> CopieElement(const T& p_source) {
  auto copie = std::make_unique<T>();
  copie->copie(p_source);
  return copie;
}

// Builds an element of class T from the record at the stream's position.
template <class T>
std::unique_ptr<t_element3D> CreateElementFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                     t_ReelTypeEnum p_reelType,
                                                     const t_CreateNewElement& p_createElement) {
  auto element = std::make_unique<T>();
  element->createFromStream(p_stream, p_version, p_reelType, p_createElement);
  return element;
}
