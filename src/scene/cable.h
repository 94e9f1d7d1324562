#pragma once
// The cable: stays, shrouds, runners, links and welds of a rig. Its points name, by
// element and internal anchorage, the places it is attached to; it rebuilds its polyline
// from where those are now, draws a tube of its section (and end spheres for a link),
// offers anchorages of its own along its length, weighs itself, writes itself as DES
// text and adds a row to the rig report. Its points are scene coordinates.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "scene/element_rig.h"
#include "scene/liste_coul4byte.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pCable
    : public scene_detail::t_blocCopiable<t_pCable, scene_detail::t_pEltExclusible> {
public:
  t_pCable();
  // The base block, then the fields in declaration order; the two margins only in
  // streams stamped after "11062025".
  t_pCable(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  t_polygone_3d f_listePts;         // cache of the last build, scene coordinates
  TStringList f_listeRefPt;         // reference element of each point
  TStringList f_listeRefInternePt;  // internal anchorage of each point, same index
  float f_internalPointSize = 0.01f;
  // Own anchorages: x is the distance along the cable (y and z are kept, not used).
  t_liste_vect3 listePoints;
  TStringList listeNoms;
  t_liste_Boolean listeRefPointsInverse;  // measured from the last point
  t_liste_coul4Byte listeCouleurs;        // may be shorter than the points
  t_liste_Boolean listeCouleursDefault;   // shown in the element colour; may be shorter
  float f_diametreSection = 0.005f;
  int32_t f_SubElementNumber = 1;
  bool f_GenerateTrackOnCable = false;
  float f_StructureSectionArea = 78.54f;             // 1e6 × the written value
  float f_StructureTorsionalConstant = 9.82f;        // 1e10 × the written value
  float f_StructureYoungModulusGpa = 207;
  float f_StructureShearModulusGpa = 70;
  float f_StructurePoissonRatio = 0.3f;
  float f_StructureMassDensity = 7910;
  float f_StructureCableStiffnessN = 25000000;
  float f_StructureCableRotationStiffnessNm = 25000000;
  float f_StructureCableMinBreakingLoadN = 0;
  float f_StructureMasseLineaire = 0.1f;             // kg/m
  int32_t f_StructureCableType = 0;  // 0 cable, 1 link, 2 weld, 3 link and weld
  int32_t f_StructureSolverMode = 0;
  float f_StructureCalculateDragCd0 = 0;  // |Cd0| <= 1e-6: no windage
  int32_t f_StructureCalculateDragNGauss = 5;
  int32_t f_StructureTrimmingMode = 0;    // 1: by load; else by length change
  float f_StructureTrimmingInitialStressN = 0;
  float f_StructureTrimmingInitialDeltaL = 0;
  std::string f_StructureCableReference;
  std::string f_Qel_System;
  float f_Qel_TargetLength = -1000000;
  float f_Qel_StartMarginForSubElems = 0;
  float f_Qel_EndMarginForSubElems = 0;

  // Exactly two reference points, and type 1 or 3 (link) / 2 or 3 (weld).
  bool CableIsLink() const;
  bool CableIsWeld() const;
  // Whether own anchorage i is shown in the element colour: unless its default-colour
  // flag is false and it has a colour of its own.
  bool AncrageCouleurElement(int32_t p_indice) const;

  // The 32 values of the "description" line; missing or unreadable values take their
  // defaults, and shorter lines of older formats read with defaults for the rest.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base parameters, then "ANCRAGESINDUITS" (groups appended, "/" continues) and
  // "TAILLEANCRAGESINDUITS".
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

  // The "description=(...)" value as the DES writers put it.
  std::string TexteDescription() const;
  // The "ancragesinduits=" line; empty without own anchorages.
  std::string TexteAncragesInduits() const;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

class t_Cable : public scene_detail::t_elementABloc<t_Cable, t_ElementRig, t_pCable> {
public:
  // A default block.
  t_Cable();
  explicit t_Cable(std::unique_ptr<t_pCable> p_pCable);
  ~t_Cable() override;

  std::unique_ptr<t_pCable> f_pCable;
  const t_pCable& pCable() const { return *f_pCable; }
  t_pCable& pCable() { return *f_pCable; }

  // invalider3D, then ConstruireMaillage.
  void Recalculer();
  // The point at the distance p_position[0] from the first point (from the end with
  // p_depuisFin), continued along the first or last segment with p_extrapoler. The
  // origin for a cable without points.
  t_vect3 PointAPositionSurCable(const t_vect3& p_position, bool p_extrapoler, bool p_depuisFin);

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  void trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                 bool p_onlyVisible, bool p_onlyUnlocked) override;
  // The anchorage size, the own anchorages and the diameter; the reference points
  // follow the elements they name.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  // One row of the rig table (and its header row first with p_addHeader).
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;
  // From the polyline in scene coordinates; p_repere is not applied.
  void CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode, t_element3D* p_root,
                                float& pv_MasseKG, t_vect3& pv_BaryCentre) override;
  void ConstruireMaillage() override;

private:
  void InitialiserCable();
  t_vect3 PointReference(t_element3D* p_elem, const std::string& p_nomInterne);
  void AjouterTube();
  void AjouterSpheres();
  void AjouterAncragesPropres();
  // The lines both DES forms write after the element-level lines.
  void LignesDES(TStringList& p_liste) const;
  // Through the exporter registered at start-up; false without it.
  bool ExporterCST(const t_ArgsExportCST& p_args);

  bool f_enConstruction = false;  // a cable that names itself, directly or not

public:
  static constexpr auto kBloc = &t_Cable::f_pCable;
  static constexpr auto kInitialiser = &t_Cable::InitialiserCable;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_Cable::ExporterCST;
  static constexpr auto kLignesDES = &t_Cable::LignesDES;
  static constexpr auto kLignesFichierDES = &t_Cable::LignesDES;
};
