#pragma once
// The mast frame: a frame group placed on an anchorage of another rig element (usually
// a mast). Its content follows the anchorage's position and, on request, its
// orientation; in the structural model it may let that content rotate about an axis.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

class t_pRepere_Mat : public scene_detail::t_blocCopiable<t_pRepere_Mat> {
public:
  t_vect3 f_pt1{0, 0, 0};  // scaled with the element
  std::string f_RefPt1;          // element carrying the reference anchorage
  std::string f_RefInternePt1;   // its induced anchorage
  bool f_UseRefOrientation = false;
  // 0: fixed to the reference in the structural model; above 0: the blocking type of
  // the frame's rotation link.
  int32_t f_StructureRotationMode = 0;
  t_vect3 f_StructureAxis{1, 0, 0};  // frame coordinates

  t_pRepere_Mat() = default;
  t_pRepere_Mat(const t_pRepere_Mat& p_source) = default;
  // LoadfromStream: the base block, then the frame's fields. A stream cut short raises
  // EReadError.
  t_pRepere_Mat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // Values missing take their defaults; a line without any axis value keeps the axis.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // "description=(REF,REFINTERNE,orientation,mode,ax,ay,az)".
  std::string GetLigneDescription() const;
};

class t_repere_mat
    : public scene_detail::t_elementABloc<t_repere_mat, t_repere_cplx, t_pRepere_Mat> {
public:
  // A default block (the stream reader's starting point).
  t_repere_mat();
  // create: takes the block, then places the frame.
  explicit t_repere_mat(std::unique_ptr<t_pRepere_Mat> p_pRepere_Mat);
  ~t_repere_mat() override;

  std::unique_ptr<t_pRepere_Mat> f_pRepere_Mat;

  const t_pRepere_Mat& pRepere_Mat() const { return *f_pRepere_Mat; }
  t_pRepere_Mat& pRepere_Mat() { return *f_pRepere_Mat; }
  // Places the frame on its reference anchorage; false (placement unchanged) when the
  // reference, its element or the frame's parent cannot be found.
  bool ResoudrePlacementRepereMat();

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  t_genreElt GetGenreElt() const override;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void invalider3D() override;
  void Recalculer3D() override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void Ecrire_DebutDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;
  void Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                    const TStringList* p_ListeGenreNotSaved,
                                    bool p_SaveOnlyVisibleElements,
                                    bool p_includeHiddenMeshes) override;
  // A frame that may rotate: a moving point tied to the reference anchorage by a node
  // link and a rotation link about the frame's axis (repere_mat_cst.cpp).
  void CompleterListeElementCSTFileLocal(
      const t_mat44& p_repere, const t_mat44& p_repereRoot, t_SuiviModelFile* p_SuiviModel,
      t_CST_listeObject* p_CurrentListeObj, bool p_forTrimmingPreProcess,
      const ElementRefs* p_listeElemsToExclude, bool p_forceExport, bool p_recurse,
      TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
      t_element3D* p_singleElemToExport) override;

private:
  void InitialiserRepereMat();
  bool f_placementEnCours = false;  // inside ResoudrePlacementRepereMat

public:
  static constexpr auto kBloc = &t_repere_mat::f_pRepere_Mat;
  static constexpr auto kInitialiser = &t_repere_mat::InitialiserRepereMat;
};
