#pragma once
// The camera: a stored viewpoint in the rig's element tree. Its eye is the block's
// position, or follows an anchorage of another element; its target is a point, an
// anchorage of another element, or a direction from the eye. The 3D view finds cameras
// by their kind text and reads eye, target, up vector, angle, field width and ratio.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "scene/element_rig.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pCamera : public scene_detail::t_blocCopiable<t_pCamera> {
public:
  t_vect3 f_ptOeil{0, 0, 0};          // eye last worked out from its reference, parent frame
  std::string f_RefPtOeil;            // element carrying the eye
  std::string f_RefInternePtOeil;     // anchorage of the eye inside it
  t_vect3 f_ptViseeOuDir{0, 0, 0};    // target, or direction in direction mode
  std::string f_RefPtVisee;           // element carrying the target
  std::string f_RefInternePtVisee;    // anchorage of the target inside it
  t_vect3 f_vectHaut{0, 1, 0};        // up vector
  float f_angleVision = 0.87266463f;  // perspective angle (50 degrees), radians
  // f_ptViseeOuDir and f_vectHaut are directions in the eye's frame.
  bool f_DirectionInsteadOfTarget = false;
  float f_largeurChampOrtho = 10;     // orthographic field width
  bool f_AutoUpdateFrom3DViewpointParams = false;  // the 3D view writes its viewpoint back
  float f_ratioLargeurHauteurImage = -1;  // 1e-6 or less: not set
  std::string f_ratioLargeurHauteurImageStr;
  std::string f_PositionnementPt1RefPt, f_PositionnementPt1RefInterne;
  std::string f_PositionnementPt2RefPt, f_PositionnementPt2RefInterne;

  t_pCamera() = default;
  t_pCamera(const t_pCamera&) = default;
  // The base record, then the fields in record order; reals in the stream's width.
  t_pCamera(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The 23 values of the description line; names upper-cased but the ratio text, the
  // angle in degrees, missing values read as their defaults (0 for the up vector).
  void DES_InitFromLigneDescription(std::string& p_ligne) override;

  std::string LigneDescriptionDES() const;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

class t_Camera : public scene_detail::t_elementABloc<t_Camera, t_ElementRig, t_pCamera> {
public:
  t_Camera();
  explicit t_Camera(std::unique_ptr<t_pCamera> p_pCamera);
  ~t_Camera() override;

  std::unique_ptr<t_pCamera> f_pCamera;

  // ---- The viewpoint, in scene coordinates
  // The eye, and in p_repOeil the frame it is expressed in (the identity for the
  // block's own position).
  t_vect3 GetPosOeil(t_mat44& p_repOeil);
  // The target; p_RefFound tells whether the target reference was used. In direction
  // mode without it, the direction is added to the eye inside the eye's frame.
  t_vect3 GetPosVisee(bool& p_RefFound);
  t_vect3 GetVectHaut();
  // The anchorage p_refInterne of the element named p_ref (looked up in the camera's own
  // group first) and that element's frame; false, the block's position and the
  // identity when it cannot be resolved.
  bool GetPosEtRefOeil(const std::string& p_ref, const std::string& p_refInterne,
                       t_vect3& p_pos, t_mat44& p_repOeil);

  void InitDefaults() override;
  // The eye follows its reference when the camera is in a scene.
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // References 0 to 3: eye, target, first and second positioning points.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  // One interior point at the origin; no induced anchorage.
  void ConstruireMaillage() override;

private:
  bool f_enConstruction = false;
  void InitCommune();
  // The block's lines but the symmetry code (a camera is never symmetric), then the
  // description line.
  void LignesDES(TStringList& p_liste) const;
  // Moves the eye onto its reference, in the frame of the camera's group; false when
  // there is none or it cannot be resolved.
  bool MettreAJourOeil();
  // The element of reference p_index and its frame in the scene; none when either is
  // not found.
  t_element3D* ElementReference(int32_t p_index, t_mat44& pv_repere);

public:
  static constexpr auto kBloc = &t_Camera::f_pCamera;
  static constexpr auto kInitialiser = &t_Camera::InitCommune;
  static constexpr auto kLignesDES = &t_Camera::LignesDES;
  static constexpr const char* kMotCleDES = "CAMERA";
};
