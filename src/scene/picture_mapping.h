#pragma once
// The picture mapping: 2D shapes of the element's XY plane triangulated into facets, with
// a picture laid over them as a texture (the shapes' bounding box is mapped onto a
// quadrilateral of the picture). It lays a photograph or a drawing over the rig or a sail.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_listes.h"
#include "scene/element_rig.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class TMemoryStream;

class t_pPictureMapping : public scene_detail::t_blocCopiable<t_pPictureMapping> {
public:
  float diago = 0.01f;                // size carried with the element, scaled with it
  t_liste_polygone_2d ListPolyShape;  // outer contours, holes and open constraint lines
  // Picture points (pixels) receiving the bounding-box corners (minX,minY), (maxX,minY),
  // (minX,maxY), (maxX,maxY).
  t_polygone_2d CadreMappedOnPicture;
  std::string PictureFilename;
  std::string chemin;  // folder completing a bare picture name read from DES text
  // The pressure-file generator's settings, only carried.
  t_coulRGB PressureFileGeneratorMaxColor{255, 0, 0};
  t_coulRGB PressureFileGeneratorMinColor{0, 0, 255};
  float PressureFileGeneratorMaxValue = 1;
  float PressureFileGeneratorMinValue = 0;
  int32_t PressureFileGeneratorDefHoriz = 20;
  int32_t PressureFileGeneratorDefVert = 40;

  t_pPictureMapping();
  t_pPictureMapping(const t_pPictureMapping& p_source);
  // The base block, then the fields in declaration order; the shape list and the frame
  // always in 10-byte reals, the shapes' nil flags only for stamps after "01112015".
  t_pPictureMapping(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "description=(n,x,y,...,name,maxR,maxG,maxB,maxValue,minR,minG,minB,minValue,
  // defHoriz,defVert)": the frame, the picture (completed with chemin) and the generator.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  // LONGUEUR and TAILLEANCRAGESINDUITS set diago; SECTIONSCUSTOM appends shapes.
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

// The picture frame a new block starts with, and the corners a shorter frame borrows.
inline constexpr t_vect2 kCadreImageDefaut[4] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};

// One triangulation: an outer shape with its holes and open constraint lines.
struct t_groupeTriangulation {
  const t_polygone_2d* exterieur = nullptr;
  std::vector<const t_polygone_2d*> interieurs;
};

// The shapes in triangulation order: repeatedly, the shape holding the left-most point is
// an outer one; of the shapes inside it, the left-most becomes one of its holes and the
// shapes inside that hole are left to be outer shapes later.
std::vector<t_groupeTriangulation> GroupesTriangulation(const t_liste_polygone_2d& p_formes);
// The point-list type an inner shape is given: a closed hole, or an open constraint line
// when its ends are apart.
int32_t TypeListeInterieure(const t_polygone_2d& p_forme);
// Largest triangle area: the shapes' bounding box, height × width / 500.
float AireMaxTriangles(const t_liste_polygone_2d& p_formes);

class t_PictureMapping : public scene_detail::t_elementABloc<t_PictureMapping, t_ElementRig, t_pPictureMapping> {
public:
  t_PictureMapping();
  explicit t_PictureMapping(std::unique_ptr<t_pPictureMapping> p_pPictureMapping);
  ~t_PictureMapping() override;

  const t_pPictureMapping& pPictureMapping() const { return *f_pPictureMapping; }
  t_pPictureMapping& pPictureMapping() { return *f_pPictureMapping; }

  // The picture as a 32-bit BMP image (platform/image_decode.h), position 0 after loading;
  // empty when no picture could be loaded.
  std::unique_ptr<TMemoryStream> f_TextureMemoryStream;
  // The picture is loaded again at the next mesh construction.
  bool f_pictureChanged = true;

  // ---- Overrides
  void copie(const t_element3D& p_elt) override;
  // diago, the shapes and (unless this is the fixed element) the position; not the frame.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  bool HasTexture() override { return true; }
  TStream* GetStreamTexture() override;
  // Loads the picture when it changed, sets the projective texture mapping and
  // triangulates the shapes, one outer shape at a time.
  void ConstruireMaillage() override;

private:
  void InitCommune();
  // The folder (none when the picture lies beside the text written to p_destPath), colour,
  // placement, code, size, custom shapes and description lines.
  void LignesDES(TStringList& p_StringList, const std::string& p_destPath) const;
  // The picture file, found as named, then by its bare name in the scene's folder, then
  // in chemin; else an embedded resource of the scene root. The stream stays empty when
  // none decodes.
  void ChargerImage();
  std::string TrouverFichierImage() const;
  void DefinirProjectionTexture();
  // One outer shape with its holes and constraint lines; nodes continue the element's.
  void Trianguler(const t_groupeTriangulation& p_groupe, float p_aireMax);

  std::unique_ptr<t_pPictureMapping> f_pPictureMapping;

public:
  static constexpr auto kBloc = &t_PictureMapping::f_pPictureMapping;
  static constexpr auto kInitialiser = &t_PictureMapping::InitCommune;
  static constexpr auto kLignesDES = &t_PictureMapping::LignesDES;
};
