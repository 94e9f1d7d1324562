/*
 * Holds the data side of the result sets: zones and the parameter block are read, written and
 * copied here, and a row of property values is reduced to the single number shown. A zone spells
 * out its stream layout twice, once for reading and once for writing, and the two must stay in
 * step. The parameter block instead lists its fields once, in Parcourir, and hands them to a
 * visitor. Its constructors all pass through one private constructor that creates the owned lists,
 * so later code can dereference them without a test. ValeurLigne feeds the colour ranges and the
 * vector colours.
 */
#include "structure/mesh_result_tecplot.h"

#include <cmath>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "structure/champs_resultats.h"
#include "structure/mesh_result_common.h"
#include "structure/record_list_stream.h"
#include "structure/mesh_vtk.h"
#include "structure/fsi_batch.h"
#include "structure/fsi_results_sets.h"
#include "structure/qel_inputs.h"

// ---- Zones

namespace {

// A vect3 takes three reals of the stream's width.
int64_t tailleVect3Tecplot(t_ReelTypeEnum p_reelType) { return 3 * int64_t(ReelSize(p_reelType)); }

// Reads a row count, then for each row its own length and its values, so rows of unequal length
// are kept as they come. Earlier content of pv_lignes is dropped first.
void lireLignesValeurs(TStream& p_stream, t_ReelTypeEnum p_reelType, t_zonePropertiesArray& pv_lignes) {
  pv_lignes.clear();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, 4);  // each row holds at least its count
  pv_lignes.reserve(size_t(nb));
  for (int32_t i = 0; i < nb; ++i) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    // The length is checked against the bytes left before the vector is sized, so a corrupt count
    // raises an error instead of a huge allocation.
    CheckStreamCount(p_stream, n, int64_t(ReelSize(p_reelType)));
    std::vector<float> ligne(static_cast<size_t>(n));
    if (n > 0) ReadReelsFromStream(p_stream, p_reelType, ligne.data(), size_t(n));
    pv_lignes.push_back(std::move(ligne));
  }
}

// Mirror of lireLignesValeurs: an empty row is stored as a bare 0 count, which the reader turns
// back into an empty row.
void ecrireLignesValeurs(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_zonePropertiesArray& p_lignes) {
  WriteIntegerToStream(p_stream, int32_t(p_lignes.size()));
  for (const auto& ligne : p_lignes) {
    WriteIntegerToStream(p_stream, int32_t(ligne.size()));
    if (!ligne.empty()) WriteReelsToStream(p_stream, p_reelType, ligne.data(), ligne.size());
  }
}

}  // namespace

// The matrix exists from construction on, since AElements, copie and both stream methods
// dereference it without a null test.
t_zoneResultat::t_zoneResultat() : f_listeTriangles(std::make_unique<t_Mat_entiers>()) {}
t_zoneResultat::~t_zoneResultat() = default;

bool t_zoneResultat::AElements() const { return f_listeTriangles->Count() > 0; }

// The owned matrix makes the class non-copyable, so the fields are carried over one by one. A
// field added to the class needs a line here and in both stream methods.
std::unique_ptr<t_zoneResultat> t_zoneResultat::copie() const {
  auto z = std::make_unique<t_zoneResultat>();
  z->f_nom = f_nom;
  z->f_listePoints = f_listePoints;
  z->f_listePointsPropertiesList = f_listePointsPropertiesList;
  z->f_listeTriangles->TransfererFrom(*f_listeTriangles);
  z->f_listeTrianglesPropertiesList = f_listeTrianglesPropertiesList;
  z->f_Color = f_Color;
  z->f_ColorDefined = f_ColorDefined;
  z->f_solutionTime = f_solutionTime;
  return z;
}

// The version is ignored: zones have a single layout. The order of the reads is the format itself
// and must match WriteToStream.
void t_zoneResultat::LoadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                    t_ReelTypeEnum p_reelType) {
  f_nom = ReadStringFromStream(p_stream);
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, tailleVect3Tecplot(p_reelType));
  f_listePoints.assign(size_t(n), t_vect3{});
  // All coordinates are read in one run of 3 × n reals starting at the first point, which relies
  // on the points lying contiguously in the vector. The n > 0 test keeps element 0 from being
  // touched in an empty list.
  if (n > 0) ReadReelsFromStream(p_stream, p_reelType, f_listePoints[0].data(), 3 * size_t(n));
  lireLignesValeurs(p_stream, p_reelType, f_listePointsPropertiesList);
  f_listeTriangles->ReadFromStream(p_stream);
  lireLignesValeurs(p_stream, p_reelType, f_listeTrianglesPropertiesList);
  f_Color = ReadIntegerFromStream(p_stream);
  f_ColorDefined = ReadBooleanFromStream(p_stream);
  f_solutionTime = ReadStringFromStream(p_stream);
}

void t_zoneResultat::WriteToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                   t_ReelTypeEnum p_reelType) const {
  WriteStringToStream(p_stream, f_nom);
  WriteIntegerToStream(p_stream, int32_t(f_listePoints.size()));
  if (!f_listePoints.empty())
    WriteReelsToStream(p_stream, p_reelType, f_listePoints[0].data(), 3 * f_listePoints.size());
  ecrireLignesValeurs(p_stream, p_reelType, f_listePointsPropertiesList);
  f_listeTriangles->WriteToStream(p_stream);
  ecrireLignesValeurs(p_stream, p_reelType, f_listeTrianglesPropertiesList);
  WriteIntegerToStream(p_stream, f_Color);
  WriteBooleanToStream(p_stream, f_ColorDefined);
  WriteStringToStream(p_stream, f_solutionTime);
}

template class t_listeResultats<t_zoneResultat, t_listeZoneResultat, kTailleMinZoneTecplot>;

// ---- Parameter record

// Fields 1 to 30; field 3 only after its date.
template <class Visiteur, class... Bloc>
void t_pMeshResultTecplot::Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b) {
  // The order of these calls is the stream order. With one block the visitor gets one argument per
  // call, with two blocks the same field of both.
  v(b.f_filenameMRA...);
  v(b.f_filenameMRAInfosParElement...);
  // A visit for an older version never hands this field to the visitor, so a block built from such
  // a record keeps the initial false.
  if (VersionPosterieureA(kVersionCleanPropsTecplot, p_version))
    v(b.f_CleanPropsAndDataBeforeLoadingInfosParElement...);
  // Owned lists are dereferenced, so the visitor works on the list and not on the pointer, which
  // must not be null.
  v(*b.f_listeZoneResultat...);
  v(*b.f_PropertiesNames...);
  v(*b.f_idZoneDisplayed...);
  v(b.f_solutionTimeDisplayed...);
  v(b.f_idPropertyDisplayed...);
  v(b.f_DisplayPropertyMode...);
  v(b.f_ShowElements...);
  v(b.f_ShowInternalPoints...);
  v(b.f_AllVectorsSameLength...);
  v(b.f_VectorType...);
  v(b.f_VectorScale...);
  v(b.f_TypeDisplayRange...);
  v(b.f_SymmetricDisplayRange...);
  v(b.f_FixedDisplayRange...);
  v(b.f_InvertColors...);
  v(b.f_AutoUpdate...);
  v(b.f_FilenameXMLorYMLResultsMRA...);
  v(b.f_FilenameRootMRA...);
  v(*b.f_cableResultsList...);
  v(b.f_scale...);
  v(b.f_isListeCables...);
  v(b.f_ShowCablesTensions...);
  v(b.f_LoadArrowsScale...);
  v(b.f_LoadArrowsFilterMax...);
  v(*b.f_Comments...);
  v(b.f_CalculatedDateString...);
  v(*b.f_FilterZonesToKeep...);
}

t_pMeshResultTecplot::t_pMeshResultTecplot(const t_pElt& p_base)
    : t_blocParcouru(p_base),
      f_listeZoneResultat(std::make_unique<t_listeZoneResultat>()),
      f_PropertiesNames(std::make_unique<TStringList>()),
      f_idZoneDisplayed(std::make_unique<t_liste_entiers>()),
      f_cableResultsList(std::make_unique<t_cableResultsList>()),
      f_Comments(std::make_unique<TStringList>()),
      f_FilterZonesToKeep(std::make_unique<TStringList>()) {}

t_pMeshResultTecplot::t_pMeshResultTecplot() : t_pMeshResultTecplot(t_pElt()) {}

// The cast selects the private constructor taking the base block; without it the copy constructor
// would delegate to itself. The lists then exist before CopierChamps fills them.
t_pMeshResultTecplot::t_pMeshResultTecplot(const t_pMeshResultTecplot& p_source)
    : t_pMeshResultTecplot(static_cast<const t_pElt&>(p_source)) {
  CopierChamps(p_source);
}

// The temporary base block consumes its part of the stream first, which leaves the stream at the
// first field for LireChamps.
t_pMeshResultTecplot::t_pMeshResultTecplot(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType)
    : t_pMeshResultTecplot(t_pElt(p_stream, p_version, p_reelType)) {
  LireChamps(p_stream, p_version, p_reelType);
}

t_pMeshResultTecplot::~t_pMeshResultTecplot() = default;

// With f_scale 1, column 0 displayed and the row {3, 4, 0, 5}, the scalar mode gives 3, the column
// mode 5 (column 0 + 3) and the norm mode sqrt(9 + 16 + 0) = 5.
float t_pMeshResultTecplot::ValeurLigne(const std::vector<float>* p_ligne) const {
  const int32_t c = f_idPropertyDisplayed;
  // Column numbers are widened to 64 bits, so adding to c cannot overflow before the bounds test.
  auto lire = [&](int64_t i) -> float {
    if (p_ligne == nullptr || i < 0 || i >= int64_t(p_ligne->size())) return 0;
    return f_scale * (*p_ligne)[size_t(i)];
  };
  switch (f_DisplayPropertyMode) {
    case kTecplotModeVecteurColonne:
      return lire(int64_t(c) + 3);
    case kTecplotModeVecteurNorme: {
      const float x = lire(c), y = lire(int64_t(c) + 1), z = lire(int64_t(c) + 2);
      return std::sqrt(x * x + y * y + z * z);
    }
    // A mode outside the three known values is read as the scalar mode.
    default:
      return lire(c);
  }
}

// ---- Factory

void RegisterStructureResultClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(MESHTECPLOT, ElementCreatorOf<t_meshResultTecplot>());
  RegisterMeshVTKClass(p_factory);
  RegisterFSIResultsSetClasses(p_factory);
  RegisterFSIBatchClass(p_factory);
}
