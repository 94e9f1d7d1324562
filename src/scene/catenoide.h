#pragma once
// The catenoid membrane: a tent or funnel surface of revolution about a vertical axis
// through an apex hung on another element, whose meridians follow a catenary from a
// ring around the apex out to a closed contour of profile-spline segments between
// anchorage points. Like the cloth surface, it follows its anchorages: the mesh is
// rebuilt from their current positions whenever it is invalid, in scene coordinates.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "scene/catenoide_prospline.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pCatenoide : public scene_detail::t_blocCopiable<t_pCatenoide> {
public:
  std::string SommetRef;          // element carrying the apex
  std::string SommetRefInterne;   // anchorage of the apex inside it
  t_vect3 Chargement{0, 0, 0};    // load vector, only kept
  float a = 0;                    // catenary parameter (length)
  float angleU = 0;               // angular span of the meridians, radians
  float debV = 0;                 // start of the catenary
  float Rsommet = 0;              // radius of the ring around the apex
  int32_t nLong = 0;              // angular intervals; 0: the seam angles
  int32_t NLarg = 0;              // nodes per meridian
  std::unique_ptr<t_listeCourbeProSpli> LstInputContour;  // contour segments, in order
  std::unique_ptr<t_liste_reels> LstAnglesCout;           // seam angles, radians
  float SurfaceDev = 0, SurfaceExpo = 0, ResultChar = 0;  // result slots, only kept
  float translav = 0;             // catenary offset
  int32_t nPtsU = 0, nPtsV = 0;   // working copies of nLong and NLarg

  t_pCatenoide();
  // Deep copies of both lists.
  t_pCatenoide(const t_pCatenoide& p_source);
  // The base record, then the fields above in order. A segment count the stream cannot
  // hold fails before anything is reserved.
  t_pCatenoide(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pCatenoide() override;

  // a, angleU in degrees, debV, Rsommet, nLong, NLarg, then the apex names upper-cased.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // The base lines, then "sections=", "Contour=" (both may go on over lines ending
  // with "/") and "chargement=".
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

  // The block's DES lines after the base lines: description, chargement, then sections
  // and Contour when there are any.
  void LignesDES(TStringList& p_liste) const;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

class t_Catenoide : public scene_detail::t_elementABloc<t_Catenoide, t_3dFilaire, t_pCatenoide> {
public:
  t_Catenoide();
  explicit t_Catenoide(std::unique_ptr<t_pCatenoide> p_pCatenoide);
  ~t_Catenoide() override;

  std::unique_ptr<t_pCatenoide> pCatenoide;
  // The closed contour of the last build (scene coordinates): the first nine points of
  // every segment, then the first point again; empty while the contour is incomplete.
  t_liste_vect3 f_polygoneContour;

  void InitDefaults() override;
  // Reference 0 is the apex, reference i the start of contour segment i - 1.
  void GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse, bool p_onlyIfVisible,
                               TStringList* p_liste_nomElemsCorresp) override;
  void GetRefInterneElementDependants(TStringList& p_liste_refsInternes, bool p_recurse,
                                      bool p_onlyIfVisible) override;
  void SetNomRefElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
  void SetNomRefInterneElementDependant(int32_t p_indice, const std::string& p_nouveauNom) override;
  // The contour lines (ten nodes per segment), then the meridians, the apex ring and the
  // strips between consecutive meridians. An unresolved apex builds nothing; an
  // unresolved contour point, fewer than two segments, a meridian count or length a
  // line cannot hold, or a radial line that does not cross the contour twice keeps the
  // contour lines built so far and builds no surface.
  void ConstruireMaillage() override;

  // A meridian holds at most this many nodes, and there are at most this many meridians.
  static constexpr int32_t kNbNoeudsMaxParLigne = 501;
  // Points of one contour segment.
  static constexpr int32_t kNbPointsSegment = 10;

private:
  bool f_enConstruction = false;
  void InitCommune();
  // The block's lines, then its own.
  void LignesDES(TStringList& p_liste) const;

public:
  static constexpr auto kBloc = &t_Catenoide::pCatenoide;
  static constexpr auto kInitialiser = &t_Catenoide::InitCommune;
  static constexpr auto kLignesDES = &t_Catenoide::LignesDES;
  static constexpr const char* kMotCleDES = "CATENOIDE";
};
