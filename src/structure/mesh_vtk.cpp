// Records, copies and the scene element of the VTK-style result meshes; the ranges and
// display meshes are in mesh_vtk_maillage.cpp.

#include "structure/mesh_vtk.h"
#include "structure/champs_resultats.h"
#include "structure/record_list_stream.h"

#include <cmath>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "scene/element_factory.h"

// ---- Properties

t_VTKProperty::t_VTKProperty()
    : f_DataScalar(std::make_unique<t_liste_reels>()),
      f_DataVector(std::make_unique<t_liste_vect3>()),
      f_DataTensor(std::make_unique<t_liste_mat33>()),
      f_DataTensorExtracted(std::make_unique<t_liste_vect4>()) {}

t_VTKProperty::~t_VTKProperty() = default;

// The new property gets its own four lists from the constructor and each is filled from its
// counterpart, so later edits of the copy leave this property as it was.
std::unique_ptr<t_VTKProperty> t_VTKProperty::copie() const {
  auto p = std::make_unique<t_VTKProperty>();
  p->f_PropertyName = f_PropertyName;
  p->f_PropertyType = f_PropertyType;
  p->f_DataScalar->transfererFrom(*f_DataScalar);
  p->f_DataVector->transfererFrom(*f_DataVector);
  p->f_DataTensor->transfererFrom(*f_DataTensor);
  p->f_DataTensorExtracted->transfererFrom(*f_DataTensorExtracted);
  return p;
}

// Which list answers depends on its count alone: it must equal p_nb, the number of points or cells
// the caller is going through. A list of another length is passed over. With p_nb = 3 and three
// vectors, an item (3, 4, 0) gives 5. On false pv_valeur keeps what the caller put in it.
bool t_VTKProperty::Valeur(int32_t p_nb, int32_t p_i, float& pv_valeur) const {
  if (p_i < 0 || p_i >= p_nb) return false;
  if (f_DataScalar->Count() == p_nb) {
    pv_valeur = f_DataScalar->Items()[size_t(p_i)];
    return true;
  }
  if (f_DataVector->Count() == p_nb) {
    const t_vect3& v = f_DataVector->Items()[size_t(p_i)];
    pv_valeur = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return true;
  }
  if (f_DataTensor->Count() == p_nb) {
    // Tensors without their extracted values give none.
    if (p_i >= f_DataTensorExtracted->Count()) return false;
    pv_valeur = f_DataTensorExtracted->Items()[size_t(p_i)][0];
    return true;
  }
  return false;
}

// Scalars are never looked at here, so a scalar property has a colour but no arrow. On false both
// outputs are left as they were.
bool t_VTKProperty::Direction(int32_t p_nb, int32_t p_i, t_vect3& pv_v, bool& pv_tenseur) const {
  if (p_i < 0 || p_i >= p_nb) return false;
  if (f_DataVector->Count() == p_nb) {
    pv_v = f_DataVector->Items()[size_t(p_i)];
    pv_tenseur = false;
    return true;
  }
  // The index is checked against the extracted list too, since that list can be shorter than the
  // tensor list that numbers the items.
  if (f_DataTensor->Count() == p_nb && p_i < f_DataTensorExtracted->Count()) {
    const t_vect4& t = f_DataTensorExtracted->Items()[size_t(p_i)];
    pv_v = {t[1], t[2], t[3]};
    pv_tenseur = true;
    return true;
  }
  return false;
}

// The reads follow the order of WriteToStream exactly. Nothing in the record marks where a field
// starts, so a change to one method must be made in the other as well.
void t_VTKProperty::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType) {
  f_PropertyName = ReadStringFromStream(p_stream);
  f_PropertyType = ReadShortIntFromStream(p_stream);
  f_DataScalar->Lire_Stream(p_stream, p_reelType);
  f_DataVector->ReadFromStream(p_stream, p_reelType, p_version);
  f_DataTensor->ReadFromStream(p_stream, p_reelType, p_version);
  f_DataTensorExtracted->ReadFromStream(p_stream, p_reelType, p_version);
}

// The scalar list takes no version, whereas the three lists after it do. Keep the order in step
// with LoadFromStream.
void t_VTKProperty::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  WriteStringToStream(p_stream, f_PropertyName);
  WriteShortIntToStream(p_stream, f_PropertyType);
  f_DataScalar->Ecrire_sur_stream(p_stream, p_reelType);
  f_DataVector->WriteToStream(p_stream, p_reelType, p_version);
  f_DataTensor->WriteToStream(p_stream, p_reelType, p_version);
  f_DataTensorExtracted->WriteToStream(p_stream, p_reelType, p_version);
}

t_VTKProperty* t_liste_VTKProperties::ReturnVTKProperty(const std::string& p_nom) const {
  // Null entries are skipped. When two properties share a name, the one with the lower index is
  // returned and the other can be reached by index only.
  for (const auto& p : f_items)
    if (p && AnsiSameText(p->f_PropertyName, p_nom)) return p.get();
  return nullptr;
}

template class t_listeResultats<t_VTKProperty, t_liste_VTKProperties, kTailleMinProprieteVTK>;

// ---- Parameter record

// Fields 1 to 21; no field is gated.
template <class Visiteur, class... Bloc>
void t_pMeshVTK::Parcourir(Visiteur&& v, const t_chaine8& /*p_version*/, Bloc&... b) {
  // The pack b holds one or more blocks, and each call hands v the same field of all of them: one
  // value for a single block, a matching pair for two. The order of these calls is the stream
  // order, so moving or inserting a field shifts everything read after it.
  v(b.f_filename...);
  // The owned lists are passed by reference through their pointers, so they must exist before any
  // visit. The private constructor creates all five.
  v(*b.f_listePoints...);
  v(*b.f_listeElems...);
  v(*b.f_listeElemsType...);
  v(*b.f_VTKProperties...);
  v(b.f_idPropertyDisplayed...);
  v(b.f_idPropertyForFilter...);
  v(*b.f_filterValues...);
  v(b.f_DisplayPropertyAsDirection...);
  v(b.f_ShowVector...);
  v(b.f_InvertColors...);
  v(b.f_TypeDisplayRange...);
  v(b.f_ShowOnlyDataInRange...);
  v(b.f_FixedDisplayRange...);
  v(b.f_AutoUpdate...);
  v(b.f_DisplayDeformedMesh...);
  v(b.f_DisplayCenteredVector...);
  v(b.f_DisplayNormalizedVector...);
  v(b.f_flip...);
  v(b.f_DimStructuredGrid0...);
  v(b.f_DimStructuredGrid1...);
  v(b.f_DimStructuredGrid2...);
  v(b.f_SmoothMeshFactorDeg...);
}

// Each of the other constructors delegates here, so the lists are already allocated when fields
// are copied or read into them.
t_pMeshVTK::t_pMeshVTK(const t_pElt& p_base)
    : t_blocParcouru(p_base),
      f_listePoints(std::make_unique<t_liste_vect3>()),
      f_listeElems(std::make_unique<t_Mat_entiers>()),
      f_listeElemsType(std::make_unique<t_liste_shortInt>()),
      f_VTKProperties(std::make_unique<t_liste_VTKProperties>()),
      f_filterValues(std::make_unique<t_liste_entiers>()) {}

t_pMeshVTK::t_pMeshVTK() : t_pMeshVTK(t_pElt()) {}

// The cast picks the constructor that takes the base block. Without it this constructor would
// delegate to itself.
t_pMeshVTK::t_pMeshVTK(const t_pMeshVTK& p_source) : t_pMeshVTK(static_cast<const t_pElt&>(p_source)) {
  CopierChamps(p_source);
}

// The temporary base block consumes its part of the stream first, during delegation. LireChamps
// then starts at the first field of this record.
t_pMeshVTK::t_pMeshVTK(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pMeshVTK(t_pElt(p_stream, p_version, p_reelType)) {
  LireChamps(p_stream, p_version, p_reelType);
}

t_pMeshVTK::~t_pMeshVTK() = default;

// ---- Element

static constexpr const char* kGenreMeshVTK = "MESHVTK";

// The qualified call names this class's own version, the one that runs during construction in any
// case.
t_meshVTK::t_meshVTK() : t_elementABloc(/*p_affichageReconstruit=*/true) { t_meshVTK::InitDefaults(); }

t_meshVTK::~t_meshVTK() = default;

// The block has to be created before InitialiserElement, which takes the element's colour from it.
void t_meshVTK::InitDefaults() {
  t_repere_cplx::InitDefaults();
  f_pMeshVTK = std::make_unique<t_pMeshVTK>();
  InitialiserElement();
}

void t_meshVTK::InitialiserElement() {
  InitialiserResultat(MESHVTK, kGenreMeshVTK);
  if (f_pMeshVTK) SetCouleur(f_pMeshVTK->teinte);
  // An upper bound below the lower one marks the ranges as not computed. The width is then -2,
  // under the smallest width that allows colouring, so meshes built with it take the parameter
  // colour.
  f_BornesData = {1, -1};
  f_BornesDataVisibles = {1, -1};
}

// When no property has the displayed index the data range comes back as (0, 0) and the meshes are
// built without property colours. The true argument makes CalculerMeshVTK store both ranges.
void t_meshVTK::CalculerBornesEtMeshVTK() {
  float mini = 0, maxi = 0;
  t_vect2 visibles{0, 0};
  GetMinMaxPropVTK(f_pMeshVTK->f_idPropertyDisplayed, f_pMeshVTK->f_TypeDisplayRange, mini, maxi, visibles);
  CalculerMeshVTK(true, visibles, {mini, maxi});
}

// The reset comes first because it empties the ranges. The second call then fills them from the
// new block.
void t_meshVTK::ReprendreBloc() {
  InitialiserElement();
  CalculerBornesEtMeshVTK();
}

void t_meshVTK::SetPMeshVTK(std::unique_ptr<t_pMeshVTK> p_bloc) { PrendreBlocResultat(*this, std::move(p_bloc)); }

bool t_meshVTK::AutoUpdate() const { return f_pMeshVTK->f_AutoUpdate; }
void t_meshVTK::SetAutoUpdate(bool p_value) { f_pMeshVTK->f_AutoUpdate = p_value; }

// A source of another kind gives only what the base copy takes from it. The ranges are set last,
// so the source's values stand whatever the base copy left in them.
void t_meshVTK::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_meshVTK*>(&p_elt);
  if (source == nullptr) return;
  f_BornesData = source->f_BornesData;
  f_BornesDataVisibles = source->f_BornesDataVisibles;
}

// Only lengths change here, not the property values, so the stored ranges remain valid and the
// meshes are rebuilt with them.
void t_meshVTK::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_repere_cplx::ScaleElem(p_facteur, p_elemPosFixe);
  f_pMeshVTK->f_listePoints->Scale(p_facteur);
  // When this element is itself the fixed one, its position stays put and only its points are
  // scaled.
  if (p_elemPosFixe != this)
    for (float& c : f_pMeshVTK->posi) c *= p_facteur;
  ReInitFromParams(false);
  CalculerMeshVTK(false, f_BornesDataVisibles, f_BornesData);
}

void t_meshVTK::Ecrire_DebutDansStringList(TStringList& /*p_StringList*/, bool /*p_includeHiddenMeshes*/) {}

void t_meshVTK::Ecrire_ContenuDansStringList(TStringList& /*p_StringList*/, const std::string& /*p_destPath*/,
                                             const TStringList* /*p_ListeGenreNotSaved*/,
                                             bool /*p_SaveOnlyVisibleElements*/,
                                             bool /*p_includeHiddenMeshes*/) {}

void t_meshVTK::Ecrire_FinDansStringList(TStringList& /*p_StringList*/, bool /*p_includeHiddenMeshes*/) {}

void RegisterMeshVTKClass(ElementFactory& p_factory) {
  p_factory.RegisterElement(MESHVTK, ElementCreatorOf<t_meshVTK>());
}
