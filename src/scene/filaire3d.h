#pragma once
// The mesh element: the branch of the scene that carries displayable geometry (nodes,
// normals, mesh lines, triangular facets, interior points and optional per-item
// colours). Subclasses fill the geometry from their parameters in ConstruireMaillage;
// the lists are a cache rebuilt on demand and never stored in streams.
//
// Facet rows hold one (normal index, node index) pair per vertex. A facet's stored
// normal is the opposite of the right-hand normal of its vertex order.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "scene/element3d.h"
#include "scene/liste_coul4byte.h"
#include "scene/projection_texture.h"

class t_3dFilaire : public t_element3D {
public:
  t_3dFilaire();
  ~t_3dFilaire() override;

  // ---- Fields (defaults in InitDefaults)
  t_liste_vect3 f_Noeuds;      // local frame
  t_liste_vect3 f_Normales;
  t_Mat_entiers f_Mailles;     // one row of node indices per open polyline
  t_Mat_entiers f_facettes;    // one row of (normal, node) pairs per facet
  t_liste_vect3 f_PointsInt;   // isolated points shown as dots
  int32_t f_vbo_start = 0;     // the viewer's vertex-buffer range
  int32_t f_vbo_end = 0;
  float f_angleH;
  bool f_maillage_Ok;          // the geometry lists are up to date
  t_liste_Boolean f_Mailles_a_dessiner;  // a line past the end of this list is drawn
  // Colour lists, absent until their getter is first called.
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesFacettes;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesFacettes;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesFacettes;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsFacettes;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesMailles;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesNoeuds;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesNoeuds;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesNoeuds;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsNoeuds;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulAmbiantesPointsInt;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulDiffusesPointsInt;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulSpeculairesPointsInt;
  std::unique_ptr<t_liste_coul4Byte> f_ListeCoulEmissionsPointsInt;
  float f_glPointSize;         // -1: the viewer's default
  float f_glLineWidth;         // -1: the viewer's default
  float f_ZOffset;
  bool f_ViderContenuSiInvalidation;  // invalidation empties the geometry lists
  bool f_DessinerFacettesCompletement;
  // Drawn over what the scene drew before it, whatever its depth: a measure's lines and
  // dots lie on the sail and along the mast, which would hide them.
  bool f_auPremierPlan = false;
  t_projectionTexture f_projectionTexture;

  // ---- Geometry, built first when not up to date
  t_liste_vect3& Noeuds();
  t_Mat_entiers& Mailles();
  t_Mat_entiers& facettes();
  t_liste_vect3& PointsInt();

  // ---- Colour lists, created empty on first use
  t_liste_coul4Byte& ListeCoulAmbiantesFacettes();
  t_liste_coul4Byte& ListeCoulDiffusesFacettes();
  t_liste_coul4Byte& ListeCoulSpeculairesFacettes();
  t_liste_coul4Byte& ListeCoulEmissionsFacettes();
  t_liste_coul4Byte& ListeCoulAmbiantesMailles();
  t_liste_coul4Byte& ListeCoulAmbiantesNoeuds();
  t_liste_coul4Byte& ListeCoulDiffusesNoeuds();
  t_liste_coul4Byte& ListeCoulSpeculairesNoeuds();
  t_liste_coul4Byte& ListeCoulEmissionsNoeuds();
  t_liste_coul4Byte& ListeCoulAmbiantesPointsInt();
  t_liste_coul4Byte& ListeCoulDiffusesPointsInt();
  t_liste_coul4Byte& ListeCoulSpeculairesPointsInt();
  t_liste_coul4Byte& ListeCoulEmissionsPointsInt();

  float PointSize() const { return f_glPointSize; }
  void SetPointSize(float p_value) { f_glPointSize = p_value; }
  float LineWidth() const { return f_glLineWidth; }
  void SetLineWidth(float p_value) { f_glLineWidth = p_value; }
  float ZOffset() const { return f_ZOffset; }
  void SetZOffset(float p_value) { f_ZOffset = p_value; }
  bool DessinerFacettesCompletement() const { return f_DessinerFacettesCompletement; }
  void SetDessinerFacettesCompletement(bool p_value) { f_DessinerFacettesCompletement = p_value; }
  const t_projectionTexture& projectionTexture() const { return f_projectionTexture; }
  void SetProjectionTexture(const t_projectionTexture& p_value) { f_projectionTexture = p_value; }

  // ---- Copy
  using t_element3D::TransfererFrom;
  // Geometry, draw flags, display settings and colour lists (absent where the source
  // has none), the built flag and the texture projection.
  void TransfererFrom(const t_3dFilaire& p_source);

  // ---- Building primitives: they append and check no index.
  int32_t Allouer_Noeud(const t_vect3& p_vect3);
  // The node, then its ambient colour; the diffuse and emission colours only while the
  // ambient and diffuse lists are in step, the specular colour when asked.
  int32_t Allouer_NoeudWithColor(const t_vect3& p_vect3, const t_coulRGB& p_color,
                                 const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                 bool p_AddCoulSpec);
  void Allouer_PointInt(const t_vect3& p_vect3);
  void Allouer_PointIntWithColor(const t_vect3& p_vect3, const t_coulRGB& p_color,
                                 const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                                 bool p_AddCoulSpec);
  // Appended as given, not normalised.
  int32_t Allouer_Normale(const t_vect3& p_vect3);
  int32_t Allouer_maille(const std::vector<int32_t>& p_indices);
  void Allouer_facette(const std::vector<int32_t>& p_indices);
  // One triangle with its own normal; nothing for an index outside the nodes or for
  // coincident or collinear nodes.
  void faireFacette(int32_t p_iNoeud1, int32_t p_iNoeud2, int32_t p_iNoeud3,
                    const t_coulRGB& p_SpecificColor, bool p_UseSpecificColor,
                    bool p_AddCoulDiffAndEmisAndSpec);
  // The strip of facets between two mesh lines, two per pair of consecutive entries
  // of the first line; the second line must be at least as long (else EListError).
  void faireFacettes_entreMailles(int32_t p_i_maille1, int32_t p_i_maille2, bool p_sensInverse,
                                  bool p_symetrieFacettes, bool p_maillesFermees,
                                  bool p_nePasGenererFacettesAvecPtsConfondus,
                                  float p_seuilPtsConfondus);

  // ---- Queries
  // The nodes in the frame p_repere × position (as stored when globally positioned).
  void FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                       bool p_onlyVisibleElements);
  // For every node, the facets naming it, in facet order (twice when named twice).
  void FillListeIndicesFacettesConnecteesNoeuds(t_liste_liste_indice& p_listeListeIndices);

  // ---- New virtual operation
  // Builds the geometry from the element's parameters; nothing here. Overrides start
  // with invalider3D.
  virtual void ConstruireMaillage();

  // ---- Overrides
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  // The counters read the lists as they are (never build) and count only a drawable
  // element, in vertices.
  void NbNoeuds(int32_t& p_nb) override;
  void NbFacettes(int32_t& p_nb) override;
  void NbFacettesFilaires(int32_t& p_nb) override;
  void NbMailles(int32_t& p_nb) override;
  void invalider3D() override;
  // Neither sets the built flag.
  void Recalculer3D() override;
  void Recalculer3DSiNecessaire() override;
  // The geometry is not scaled; subclasses scale their parameters.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire* p_3DFilaireDest,
                              bool p_onlyVisibleElems) override;
  // Per-vertex normals: around each vertex, the facets reached through shared edges
  // while consecutive facet normals turn by less than the threshold (all of them for
  // a negative threshold), averaged by area. One new normal per facet vertex.
  void LisserNormalesFacettes(float p_seuilAngulaireDetectionCoinRad) override;

  // ---- Drawing (OpenGL immediate mode, in the frame p_repere × position)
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
  void glDessiner3d_Tout(const t_mat44& p_repere, bool p_selection,
                         bool p_selectionLockedElements, t_ensemble_a_dessiner p_ensembleADessiner,
                         bool p_dessinFilaire, bool p_DessinNormales, bool p_DessinVolume,
                         bool p_DessinMailles, bool p_DessinPoints, bool p_parentUnlocked,
                         bool p_UseTexture, int32_t p_TextureMode, bool p_AMD_mode) override;

  // ---- Intersections (picking, rectangle selection) and exploded view
  // The ray from p_A along p_dir against the facets and the mesh lines, in the local
  // frame (p_rep is the element frame when p_takePositionAndRotationIntoAccount, else
  // the ray is already local). On a hit, the hit point (local frame) and its distance
  // from the local ray origin. Stops at the first hit unless the nearest one is asked.
  // The lists are read as they are (no build).
  bool intersection3dFilaire(const t_vect3& p_A, const t_vect3& p_dir, t_vect3& pv_resIntersection,
                             float& pv_distInterPtRef, bool p_findInterSectionPlusProcheA,
                             bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep,
                             float p_epsilon, bool p_TestFacettes, bool p_TestMailles,
                             bool p_modeOrtho, float p_marge, bool p_useClipPlans,
                             float p_NearClipPlan, float p_FarClipPlan);
  // Whether a sample of a facet edge or mesh-line segment lies inside the four planes
  // (a point on each, the normal pointing inside) of a selection frustum. The clip
  // planes, the discretisation distance and the debug counter are not used.
  bool intersection3dFilaireAvecConeBaseRect(
      const t_vect3& p_MousePos3dA, const t_vect3& p_NormPlanA, const t_vect3& p_MousePos3dB,
      const t_vect3& p_NormPlanB, const t_vect3& p_MousePos3dC, const t_vect3& p_NormPlanC,
      const t_vect3& p_MousePos3dD, const t_vect3& p_NormPlanD,
      bool p_takePositionAndRotationIntoAccount, const t_mat44& p_rep, bool p_TestFacettes,
      bool p_TestMailles, bool p_modeOrtho, bool p_useClipPlans, float p_NearClipPlan,
      float p_FarClipPlan, float p_averageDiscretisationDistance, int32_t& pv_DebugCount);
  // Whether the global triangle meets one of the facets placed by p_repere × position;
  // every facet tested is appended to p_liste_polyDebug (when given) as a closed polygon.
  bool TriangleIntersecteFacettes(const t_mat44& p_repere, const t_vect3& p_A1,
                                  const t_vect3& p_A2, const t_vect3& p_A3,
                                  t_liste_polygone_3d* p_liste_polyDebug);
  // Whether one of these facets meets one of p_elem's; p_repereElem is p_elem's parent frame.
  bool FacettesElementIntersecteFacettes(const t_mat44& p_repere, t_3dFilaire& p_elem,
                                         const t_mat44& p_repereElem);
  // One exploded-view step: every node moves by its entry of p_listeNormales, which is
  // filled first (direction of the node × step) when it has not one entry per node.
  void DecallerNoeudsPourEclatement(const t_mat44& p_repere,
                                    const TFunctionVect3Parameter& p_FuncFindNormale,
                                    float p_PasEclatement, t_liste_vect3& p_listeNormales);
  // Steps away from the meshes of a lower explosion layer while the facets meet them.
  void Eclater(const t_mat44& p_repere, t_elt3d_complexe* p_otherElements,
               const TFunctionVect3Parameter& p_FuncFindNormale, float p_PasEclatement) override;
  // Appends the element, its hit point (local frame) and the distance when the ray hits.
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

  // ---- Exports (filaire3d_exports.cpp). Node indices outside the node list are left
  // out. The DAT, DXF and IGES files place the nodes by f_position alone (parent frames
  // are not composed); the DXF 2005 entities and the polygons by p_repere × position.
  // The first call of a whole export (p_parent) owns the file's header and footer.
  // DAT line objects of the mesh lines, only when exportable.
  void EcrireDAT3D(TStream& p_stream, bool p_parent) override;
  // One 3D polyline per mesh line that has a node, exportable or not.
  void EcrireDXF3D(TStream& p_stream, bool p_parent) override;
  // Creates (or empties) the file and writes the whole DXF of this element.
  void EcrireDXF3DDebug(const std::string& p_filename);
  // One curve per mesh line, only when exportable; the parent call writes the file.
  void EcrireIGS3D(TStream& p_stream, bool p_parent, std::vector<t_liste_vect3>& p_listeCourbes,
                   const std::string& p_nom) override;
  // One polyline per drawn mesh line, then one polyface mesh of the facets.
  void CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                    bool p_onlyVisibleElems, bool p_doubleFacettes) override;
  // ASCII PLY of the nodes and facets as stored; a facet with fewer than three existing
  // nodes is left out. Numbers always with ".".
  void SaveFacettesToPlyFile(const std::string& p_filename);
  // One polygon per mesh line, draw flags ignored, with the colour as a 24-bit value.
  void FillListePoly(t_liste_polygone_3d& p_listePoly, t_liste_Color* p_liste_couleurs,
                     const t_mat44& p_repere, bool p_onlyVisibleElements) override;

protected:
  // Rows of node indices (line strips) or of (normal, node) pairs (triangles), with
  // the element's colour rules; p_primitive is GL_LINE_STRIP or GL_TRIANGLES.
  void glDessiner3d_ListeIndices(const t_Mat_entiers& p_lignes, uint32_t p_primitive,
                                 bool p_selection, bool p_AMD_mode,
                                 const t_arrayOfVect3* p_noeudsGlobaux, bool p_ambianteSeule,
                                 bool p_UseTexture, int32_t p_TextureMode, const t_mat44& p_repere);
  // The element's own material made current (only when it draws its colours).
  void AppliquerMateriauElement(bool p_diviserAlpha, bool p_ambianteSeule);
  // The nodes in the frame p_repere × position (as stored when globally positioned).
  void CalculerNoeudsGlobaux(const t_mat44& p_repere, t_arrayOfVect3& p_noeuds);
  // Runs ConstruireMaillage and sets the built flag when not built.
  void ConstruireSiNecessaire();

private:
  // The 13 colour-list fields, in declaration order.
  std::array<std::unique_ptr<t_liste_coul4Byte>*, 13> listesCouleurs();
};
