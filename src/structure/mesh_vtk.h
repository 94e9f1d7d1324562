#pragma once
// VTK-style result meshes: one FSI result as an unstructured data set (points, cells
// typed by the standard VTK numbers, named scalar, vector or tensor properties per point
// or per cell) carried in the project, and the scene element that shows it as one
// display mesh per cell type present, coloured by the displayed property, optionally
// deformed, mirrored, filtered by a cell property, with vector arrows.
//
// Readers raise EReadError for a record cut short or a count the bytes left cannot hold,
// before anything is allocated. Cells naming a point outside the list, or holding fewer
// points than their type needs, are skipped when the meshes are built (one logger line
// per mesh).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "scene/elt3d_complexe.h"
#include "structure/repere_resultat.h"
#include "scene/param_block.h"
#include "structure/bloc_parcouru.h"
#include "structure/liste_resultats.h"

class ElementFactory;
class t_Mat_entiers;
class t_liste_entiers;
class t_liste_mat33;
class t_liste_reels;
class t_liste_shortInt;
class t_liste_vect3;
class t_liste_vect4;

// VTK cell types drawn, by their standard numbers.
enum : int8_t {
  kVTKVertex = 1,
  kVTKLine = 3,
  kVTKPolyLine = 4,
  kVTKTriangle = 5,
  kVTKTriangleStrip = 6,
  kVTKPolygon = 7,
  kVTKPixel = 8,
  kVTKQuad = 9
};
// Range types of f_TypeDisplayRange.
enum : int32_t { kVTKBornesCompletes = 0, kVTKBornesOpti = 1, kVTKBornesFixes = 2 };

class t_VTKProperty {
public:
  std::string f_PropertyName;
  int8_t f_PropertyType = 0;  // 0 point data, any other value cell data
  std::unique_ptr<t_liste_reels> f_DataScalar;
  std::unique_ptr<t_liste_vect3> f_DataVector;
  std::unique_ptr<t_liste_mat33> f_DataTensor;
  // The first value is coloured, the other three give the direction drawn.
  std::unique_ptr<t_liste_vect4> f_DataTensorExtracted;

  t_VTKProperty();
  ~t_VTKProperty();
  t_VTKProperty(const t_VTKProperty&) = delete;
  t_VTKProperty& operator=(const t_VTKProperty&) = delete;

  std::unique_ptr<t_VTKProperty> copie() const;
  bool EstDonneePoint() const { return f_PropertyType == 0; }
  // The value of item p_i when one of the lists numbers the p_nb items (scalar, vector
  // length or first extracted tensor value, the first list that matches); false when none
  // does.
  bool Valeur(int32_t p_nb, int32_t p_i, float& pv_valeur) const;
  // The vector drawn for item p_i: from the vectors when they number the items, else from
  // the extracted tensor values (tensor set true); false when neither does.
  bool Direction(int32_t p_nb, int32_t p_i, t_vect3& pv_v, bool& pv_tenseur) const;

  // Name, type byte, scalars, vectors, tensors, extracted tensor values.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The smallest property record: an empty name (8), the type (1), an empty real list (4)
// and three empty Int64-counted lists (24).
inline constexpr int64_t kTailleMinProprieteVTK = 37;

class t_liste_VTKProperties : public t_listeResultats<t_VTKProperty, t_liste_VTKProperties, kTailleMinProprieteVTK> {
public:
  // The first property of that name, case ignored; none when there is none.
  t_VTKProperty* ReturnVTKProperty(const std::string& p_nom) const;
  // None for an index outside the list.
  t_VTKProperty* ReturnVTKPropertyByIndex(int32_t p_indice) const { return element(p_indice); }
};

class t_pMeshVTK : public t_blocParcouru<t_pMeshVTK> {
public:
  std::string f_filename;
  std::unique_ptr<t_liste_vect3> f_listePoints;
  // One row of point indices per cell.
  std::unique_ptr<t_Mat_entiers> f_listeElems;
  // VTK cell type per cell; a cell past this list is a triangle.
  std::unique_ptr<t_liste_shortInt> f_listeElemsType;
  std::unique_ptr<t_liste_VTKProperties> f_VTKProperties;
  int32_t f_idPropertyDisplayed = -1;
  int32_t f_idPropertyForFilter = -1;
  std::unique_ptr<t_liste_entiers> f_filterValues;
  bool f_DisplayPropertyAsDirection = false;
  bool f_ShowVector = false;
  bool f_InvertColors = false;
  int32_t f_TypeDisplayRange = kVTKBornesCompletes;
  bool f_ShowOnlyDataInRange = false;
  t_vect2 f_FixedDisplayRange{0, 1};
  bool f_AutoUpdate = false;
  bool f_DisplayDeformedMesh = false;
  bool f_DisplayCenteredVector = false;
  bool f_DisplayNormalizedVector = false;
  bool f_flip = false;
  int32_t f_DimStructuredGrid0 = 0;
  int32_t f_DimStructuredGrid1 = 0;
  int32_t f_DimStructuredGrid2 = 0;
  float f_SmoothMeshFactorDeg = -1;  // negative: no smoothing

  t_pMeshVTK();
  // copie: every field, the lists and properties as deep copies.
  t_pMeshVTK(const t_pMeshVTK& p_source);
  // LoadfromStream: the base block, then the 21 fields.
  t_pMeshVTK(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pMeshVTK() override;

  const std::string& Filename() const { return f_filename; }
  bool Flip() const { return f_flip; }
  void SetFlip(bool p_value) { f_flip = p_value; }


private:
  // The base block's fields from p_base, the owned lists empty.
  explicit t_pMeshVTK(const t_pElt& p_base);
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

class t_meshVTK : public t_resultatABloc<t_meshVTK, t_pMeshVTK> {
public:
  t_meshVTK();
  ~t_meshVTK() override;

  // x lower, y upper: the data range and the displayed range; (1, -1) until computed.
  t_vect2 f_BornesData{1, -1};
  t_vect2 f_BornesDataVisibles{1, -1};

  const t_pMeshVTK* pMeshVTK() const { return f_pMeshVTK.get(); }
  t_pMeshVTK* pMeshVTK() { return f_pMeshVTK.get(); }
  // Takes the block and rebuilds ranges and meshes from it, as a read does.
  void SetPMeshVTK(std::unique_ptr<t_pMeshVTK> p_bloc);
  const t_vect2& BornesData() const { return f_BornesData; }
  const t_vect2& BornesDataVisibles() const { return f_BornesDataVisibles; }

  bool AutoUpdate() const;
  void SetAutoUpdate(bool p_value);

  // Whether the property exists; its data range (always holding 0) and displayed range.
  bool GetMinMaxPropVTK(int32_t p_indice, int32_t p_typeBornes, float& pv_min, float& pv_max,
                        t_vect2& pv_bornesVisibles) const;
  // Rebuilds every display mesh. With p_maj clear both ranges are the stored ones and stay;
  // with it set they are stored once the meshes are built.
  void CalculerMeshVTK(bool p_maj, const t_vect2& p_bornesVisibles, const t_vect2& p_bornesData);

  // The block's copy, then the ranges.
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // A result mesh does not appear in DES text.
  void Ecrire_DebutDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;
  void Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                    const TStringList* p_ListeGenreNotSaved,
                                    bool p_SaveOnlyVisibleElements,
                                    bool p_includeHiddenMeshes) override;
  void Ecrire_FinDansStringList(TStringList& p_StringList, bool p_includeHiddenMeshes) override;

private:
  // Locked, kind 73, the block's colour, empty ranges.
  void InitialiserElement();
  // The ranges of the displayed property, then the meshes with them.
  void CalculerBornesEtMeshVTK();
  // The element from a block just taken or read: the display meshes are rebuilt from it.
  void ReprendreBloc();

  std::unique_ptr<t_pMeshVTK> f_pMeshVTK;

public:
  static constexpr auto kBloc = &t_meshVTK::f_pMeshVTK;
  static constexpr auto kInitialiser = &t_meshVTK::ReprendreBloc;
};

// Registers the VTK-style result mesh (kind 73) with the factory.
void RegisterMeshVTKClass(ElementFactory& p_factory);
