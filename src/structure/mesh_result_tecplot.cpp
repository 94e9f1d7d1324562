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

void lireLignesValeurs(TStream& p_stream, t_ReelTypeEnum p_reelType, t_zonePropertiesArray& pv_lignes) {
  pv_lignes.clear();
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, 4);  // each row holds at least its count
  pv_lignes.reserve(size_t(nb));
  for (int32_t i = 0; i < nb; ++i) {
    const int32_t n = ReadIntegerFromStream(p_stream);
    CheckStreamCount(p_stream, n, int64_t(ReelSize(p_reelType)));
    std::vector<float> ligne(static_cast<size_t>(n));
    if (n > 0) ReadReelsFromStream(p_stream, p_reelType, ligne.data(), size_t(n));
    pv_lignes.push_back(std::move(ligne));
  }
}

void ecrireLignesValeurs(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_zonePropertiesArray& p_lignes) {
  WriteIntegerToStream(p_stream, int32_t(p_lignes.size()));
  for (const auto& ligne : p_lignes) {
    WriteIntegerToStream(p_stream, int32_t(ligne.size()));
    if (!ligne.empty()) WriteReelsToStream(p_stream, p_reelType, ligne.data(), ligne.size());
  }
}

}  // namespace

t_zoneResultat::t_zoneResultat() : f_listeTriangles(std::make_unique<t_Mat_entiers>()) {}
t_zoneResultat::~t_zoneResultat() = default;

bool t_zoneResultat::AElements() const { return f_listeTriangles->Count() > 0; }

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

void t_zoneResultat::LoadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                    t_ReelTypeEnum p_reelType) {
  f_nom = ReadStringFromStream(p_stream);
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, tailleVect3Tecplot(p_reelType));
  f_listePoints.assign(size_t(n), t_vect3{});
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

t_zoneResultat* t_listeZoneResultat::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_zones[size_t(p_indice)].get();
}

int32_t t_listeZoneResultat::ajouter(std::unique_ptr<t_zoneResultat> p_zone) {
  f_zones.push_back(std::move(p_zone));
  return Count() - 1;
}

std::unique_ptr<t_listeZoneResultat> t_listeZoneResultat::copie() const {
  auto l = std::make_unique<t_listeZoneResultat>();
  l->f_zones = CopierListeEnregistrements(f_zones);
  return l;
}

// The smallest zone record: empty name (8), three counts (12), an empty matrix (4), the
// colour (4), the flag (1) and an empty solution time (8).
static constexpr int64_t kTailleMinZoneTecplot = 37;

void t_listeZoneResultat::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) {
  LireListeEnregistrements(p_stream, f_zones, p_version, p_reelType, kTailleMinZoneTecplot);
}

void t_listeZoneResultat::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                        t_ReelTypeEnum p_reelType) const {
  EcrireListeEnregistrements(p_stream, f_zones, p_version, p_reelType);
}

// ---- Parameter record

namespace {

// Fields 1 to 30 in stream order; field 3 only after its date. The same walk reads and
// writes.
template <class Visiteur, class Bloc>
void parcourirTecplot(Visiteur&& v, Bloc& b, const t_chaine8& p_version) {
  v(b.f_filenameMRA);
  v(b.f_filenameMRAInfosParElement);
  if (VersionPosterieureA(kVersionCleanPropsTecplot, p_version))
    v(b.f_CleanPropsAndDataBeforeLoadingInfosParElement);
  v(*b.f_listeZoneResultat);
  v(*b.f_PropertiesNames);
  v(*b.f_idZoneDisplayed);
  v(b.f_solutionTimeDisplayed);
  v(b.f_idPropertyDisplayed);
  v(b.f_DisplayPropertyMode);
  v(b.f_ShowElements);
  v(b.f_ShowInternalPoints);
  v(b.f_AllVectorsSameLength);
  v(b.f_VectorType);
  v(b.f_VectorScale);
  v(b.f_TypeDisplayRange);
  v(b.f_SymmetricDisplayRange);
  v(b.f_FixedDisplayRange);
  v(b.f_InvertColors);
  v(b.f_AutoUpdate);
  v(b.f_FilenameXMLorYMLResultsMRA);
  v(b.f_FilenameRootMRA);
  v(*b.f_cableResultsList);
  v(b.f_scale);
  v(b.f_isListeCables);
  v(b.f_ShowCablesTensions);
  v(b.f_LoadArrowsScale);
  v(b.f_LoadArrowsFilterMax);
  v(*b.f_Comments);
  v(b.f_CalculatedDateString);
  v(*b.f_FilterZonesToKeep);
}

struct LecteurTecplot {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;
  void operator()(std::string& x) { x = ReadStringFromStream(s); }
  void operator()(bool& x) { x = ReadBooleanFromStream(s); }
  void operator()(int32_t& x) { x = ReadIntegerFromStream(s); }
  void operator()(float& x) { x = ReadReelFromStream(s, w); }
  void operator()(t_vect2& x) { ReadVect2FromStream(s, w, x); }
  void operator()(TStringList& x) { LireStringListRemplacee(x, s); }
  void operator()(t_liste_entiers& x) { x.Lire_Stream(s); }
  void operator()(t_listeZoneResultat& x) { x.LoadFromStream(s, v, w); }
  void operator()(t_cableResultsList& x) { x.LoadFromStream(s, v, w); }
};

struct EcrivainTecplot {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;
  void operator()(const std::string& x) { WriteStringToStream(s, x); }
  void operator()(bool x) { WriteBooleanToStream(s, x); }
  void operator()(int32_t x) { WriteIntegerToStream(s, x); }
  void operator()(float x) { WriteReelToStream(s, w, x); }
  void operator()(const t_vect2& x) { WriteVect2ToStream(s, w, x); }
  void operator()(const TStringList& x) { EcrireObjetDansStream(x, s); }
  void operator()(const t_liste_entiers& x) { x.Ecrire_sur_stream(s); }
  void operator()(const t_listeZoneResultat& x) { x.WriteToStream(s, v, w); }
  void operator()(const t_cableResultsList& x) { x.WriteToStream(s, v, w); }
};

}  // namespace

t_pMeshResultTecplot::t_pMeshResultTecplot()
    : f_listeZoneResultat(std::make_unique<t_listeZoneResultat>()),
      f_PropertiesNames(std::make_unique<TStringList>()),
      f_idZoneDisplayed(std::make_unique<t_liste_entiers>()),
      f_cableResultsList(std::make_unique<t_cableResultsList>()),
      f_Comments(std::make_unique<TStringList>()),
      f_FilterZonesToKeep(std::make_unique<TStringList>()) {}

t_pMeshResultTecplot::t_pMeshResultTecplot(const t_pMeshResultTecplot& p_source)
    : t_pElt(p_source),
      f_filenameMRA(p_source.f_filenameMRA),
      f_filenameMRAInfosParElement(p_source.f_filenameMRAInfosParElement),
      f_CleanPropsAndDataBeforeLoadingInfosParElement(p_source.f_CleanPropsAndDataBeforeLoadingInfosParElement),
      f_listeZoneResultat(p_source.f_listeZoneResultat->copie()),
      f_PropertiesNames(std::make_unique<TStringList>(*p_source.f_PropertiesNames)),
      f_idZoneDisplayed(t_liste_entiers::copie(*p_source.f_idZoneDisplayed)),
      f_solutionTimeDisplayed(p_source.f_solutionTimeDisplayed),
      f_idPropertyDisplayed(p_source.f_idPropertyDisplayed),
      f_DisplayPropertyMode(p_source.f_DisplayPropertyMode),
      f_ShowElements(p_source.f_ShowElements),
      f_ShowInternalPoints(p_source.f_ShowInternalPoints),
      f_AllVectorsSameLength(p_source.f_AllVectorsSameLength),
      f_VectorType(p_source.f_VectorType),
      f_VectorScale(p_source.f_VectorScale),
      f_TypeDisplayRange(p_source.f_TypeDisplayRange),
      f_SymmetricDisplayRange(p_source.f_SymmetricDisplayRange),
      f_FixedDisplayRange(p_source.f_FixedDisplayRange),
      f_InvertColors(p_source.f_InvertColors),
      f_AutoUpdate(p_source.f_AutoUpdate),
      f_FilenameXMLorYMLResultsMRA(p_source.f_FilenameXMLorYMLResultsMRA),
      f_FilenameRootMRA(p_source.f_FilenameRootMRA),
      f_cableResultsList(std::make_unique<t_cableResultsList>()),
      f_scale(p_source.f_scale),
      f_isListeCables(p_source.f_isListeCables),
      f_ShowCablesTensions(p_source.f_ShowCablesTensions),
      f_LoadArrowsScale(p_source.f_LoadArrowsScale),
      f_LoadArrowsFilterMax(p_source.f_LoadArrowsFilterMax),
      f_Comments(std::make_unique<TStringList>(*p_source.f_Comments)),
      f_CalculatedDateString(p_source.f_CalculatedDateString),
      f_FilterZonesToKeep(std::make_unique<TStringList>(*p_source.f_FilterZonesToKeep)) {
  f_cableResultsList->TransfererFrom(*p_source.f_cableResultsList);
}

t_pMeshResultTecplot::t_pMeshResultTecplot(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType),
      f_listeZoneResultat(std::make_unique<t_listeZoneResultat>()),
      f_PropertiesNames(std::make_unique<TStringList>()),
      f_idZoneDisplayed(std::make_unique<t_liste_entiers>()),
      f_cableResultsList(std::make_unique<t_cableResultsList>()),
      f_Comments(std::make_unique<TStringList>()),
      f_FilterZonesToKeep(std::make_unique<TStringList>()) {
  parcourirTecplot(LecteurTecplot{p_stream, p_version, p_reelType}, *this, p_version);
}

t_pMeshResultTecplot::~t_pMeshResultTecplot() = default;

std::unique_ptr<t_pElt> t_pMeshResultTecplot::get_copy() const {
  return std::make_unique<t_pMeshResultTecplot>(*this);
}

void t_pMeshResultTecplot::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

void t_pMeshResultTecplot::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  parcourirTecplot(EcrivainTecplot{p_stream, p_version, p_reelType}, *this, p_version);
}

float t_pMeshResultTecplot::ValeurLigne(const std::vector<float>* p_ligne) const {
  const int32_t c = f_idPropertyDisplayed;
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
