#include "structure/fsi_results_sets.h"

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "structure/mesh_result_common.h"
#include "structural_model/cst_liste_objet.h"
#include "structure/qel_inputs.h"

// ---- Record walks: each lists its fields once, in stream order; the same walk reads and
// writes.

namespace {

template <class Visiteur, class... Bloc>
void parcourirEF(Visiteur&& v, const t_chaine8& p_version, Bloc&... b) {
  v(b.f_AutoUpdate...);
  v(b.f_CurrentConfig...);
  v(b.f_ShowRig...);
  v(b.f_ShowShapeStripes...);
  v(b.f_ShowCableLoadArrows...);
  v(b.f_ShowCarLoadArrows...);
  v(b.f_ShowSpring3DLoadArrows...);
  v(b.f_LoadArrowsScale...);
  v(b.f_LoadArrowsFilterMax...);
  v(b.f_ShowAeroForceArrow...);
  v(b.f_ShowWake...);
  v(b.f_ShowWindSensors...);
  v(b.f_WindSensorsArrowsScale...);
  v(*b.f_ListeFuseauYarnDisplayed...);
  v(*b.f_ListeMembraneDisplayed...);
  v(b.f_ShowPoints...);
  if (VersionPosterieureA(kVersionVectorScaleEF, p_version)) v(b.f_VectorScale...);
  v(b.f_FilenameFSIResults...);
  v(b.f_FilenameNodesYML...);
  v(b.f_RootFilenameConv...);
  v(b.f_RootFilenameSolverYMLPhase1...);
  v(b.f_RootFilenameSolverYMLPhase2...);
  v(*b.f_fsiResultsInfo...);
  v(b.f_FilenameResultYML...);
  v(b.f_FilenameFixedPoints...);
  v(b.f_FilenameFixedPointsInfo...);
  v(b.f_FilenameBeamsData...);
  v(b.f_FilenameBeamsInfo...);
  v(b.f_FilenameModelYML...);
  v(b.f_IsDockTuneResult...);
  v(*b.f_EFListeStructureMembraneElems...);
  v(*b.f_EFNumericalResults...);
  v(*b.f_EFInputs...);
  v(b.f_EFOptimizeMemory...);
  v(b.f_targetHM...);
  v(b.f_targetFx...);
}

template <class Visiteur, class... Bloc>
void parcourirSinvel(Visiteur&& v, Bloc&... b) {
  v(b.f_AutoUpdate...);
  v(b.f_CurrentConfig...);
  v(b.f_ShowRig...);
  v(b.f_ShowShapeStripes...);
  v(b.f_ShowCableLoadArrows...);
  v(b.f_ShowCarLoadArrows...);
  v(b.f_LoadArrowsScale...);
  v(b.f_LoadArrowsFilterMax...);
  v(b.f_ShowAeroForceArrow...);
  v(b.f_ShowWake...);
  v(*b.f_ListeFuseauYarnDisplayed...);
  v(b.f_FilenameFSIResultsOrDtInfo...);
  v(b.f_FilenamePointDat...);
  v(b.f_RootFilenameConv...);
  v(b.f_RootFilenameSIMPhase1...);
  v(b.f_RootFilenameSIMPhase2...);
  v(b.f_FilenameSondeGite...);
  v(*b.f_fsiResultsInfo...);
  v(b.f_FilenameResultXML...);
  v(b.f_FilenameFixedPoints...);
  v(b.f_FilenameFixedPointsInfo...);
  v(b.f_FilenameBeamsData...);
  v(b.f_FilenameBeamsInfo...);
  v(b.f_FilenameCST...);
  v(b.f_IsDockTuneResult...);
  v(*b.f_SinvelNumericalResults...);
  v(*b.f_SinvelInputs...);
  v(b.f_targetHM...);
  v(b.f_targetFx...);
}

template <class Visiteur, class... Bloc>
void parcourirQel(Visiteur&& v, Bloc&... b) {
  v(b.f_AutoUpdate...);
  v(b.f_CurrentConfig...);
  v(b.f_ShowRig...);
  v(b.f_ShowShapeStripes...);
  v(b.f_ShowCableLoadArrows...);
  v(b.f_ShowCarLoadArrows...);
  v(b.f_LoadArrowsScale...);
  v(b.f_LoadArrowsFilterMax...);
  v(b.f_ShowAeroForceArrow...);
  v(b.f_ShowWindSensors...);
  v(b.f_WindSensorsArrowsScale...);
  v(*b.f_ListeFuseauYarnDisplayed...);
  v(b.f_DisplayDeformedMesh...);
  v(b.f_ShowWake...);
  v(b.f_ShowBoat...);
  v(b.f_CouleurRig...);
  v(b.f_ShowMain...);
  v(b.f_ShowMainBis...);
  v(b.f_ShowJib...);
  v(b.f_ShowVizadAndCables...);
  v(b.f_SmoothVizadMesh...);
  v(b.f_ShowDebugInfo...);
  v(b.f_FilenameQelResults...);
  v(b.f_FilenameQelResultsFolder...);
  v(b.f_FilenamePointDat...);
  v(b.f_RootFilenameConv...);
  v(*b.f_fsiResultsInfo...);
  v(b.f_FilenameResultXML...);
  v(b.f_FilenameFixedPoints...);
  v(b.f_FilenameFixedPointsInfo...);
  v(b.f_FilenameBeamsData...);
  v(b.f_FilenameBeamsInfo...);
  v(b.f_FilenameCST...);
  v(b.f_filenameCalculate...);
  v(b.f_filenameProperties...);
  v(*b.f_QelNumericalResults...);
  v(*b.f_QelInputs...);
  v(b.f_isResultQelV2...);
}

struct LecteurEnsembleFSI {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;
  void operator()(std::string& x) { x = ReadStringFromStream(s); }
  void operator()(bool& x) { x = ReadBooleanFromStream(s); }
  void operator()(int32_t& x) { x = ReadIntegerFromStream(s); }
  void operator()(float& x) { x = ReadReelFromStream(s, w); }
  void operator()(t_coulRGB& x) {
    uint8_t o[3];
    s.ReadBuffer(o, 3);
    x = {o[0], o[1], o[2]};
  }
  void operator()(TStringList& x) { LireStringListRemplacee(x, s); }
  void operator()(t_liste_entiers& x) { x.Lire_Stream(s); }
  void operator()(t_FSINumericalResults& x) { x.LoadFromStream(s, v, w); }
  void operator()(t_FSIInputs& x) { x.LoadFromStream(s, v, w); }
  void operator()(t_QelInputs& x) { x.LoadFromStream(s, v, w); }
};

struct EcrivainEnsembleFSI {
  TStream& s;
  const t_chaine8& v;
  t_ReelTypeEnum w;
  void operator()(const std::string& x) { WriteStringToStream(s, x); }
  void operator()(bool x) { WriteBooleanToStream(s, x); }
  void operator()(int32_t x) { WriteIntegerToStream(s, x); }
  void operator()(float x) { WriteReelToStream(s, w, x); }
  void operator()(const t_coulRGB& x) {
    const uint8_t o[3] = {x.R, x.G, x.B};
    s.WriteBuffer(o, 3);
  }
  void operator()(const TStringList& x) { EcrireObjetDansStream(x, s); }
  void operator()(const t_liste_entiers& x) { x.Ecrire_sur_stream(s); }
  void operator()(const t_FSINumericalResults& x) { x.WriteToStream(s, v, w); }
  void operator()(const t_FSIInputs& x) { x.WriteToStream(s, v, w); }
  void operator()(const t_QelInputs& x) { x.WriteToStream(s, v, w); }
};

// Walked over a target and its source: every field copied, the owned lists and records
// in depth.
struct CopieurEnsembleFSI {
  template <class T>
  void operator()(T& x, const T& source) const {
    x = source;
  }
  void operator()(TStringList& x, const TStringList& source) const { x.Lines() = source.Lines(); }
  void operator()(t_liste_entiers& x, const t_liste_entiers& source) const { x.transfererFrom(source); }
  void operator()(t_FSINumericalResults& x, const t_FSINumericalResults& source) const { x.TransfererFrom(source); }
  void operator()(t_FSIInputs& x, const t_FSIInputs& source) const { x.TransfererFrom(source); }
  void operator()(t_QelInputs& x, const t_QelInputs& source) const { x.TransfererFrom(source); }
};

// A copy takes every field, whatever the date that gates it in the stream.
const t_chaine8 kVersionCopieEnsembleFSI("31129999");

std::unique_ptr<t_CST_listeObject> copieListeCST(const t_CST_listeObject& p_source) {
  return std::unique_ptr<t_CST_listeObject>(static_cast<t_CST_listeObject*>(p_source.get_copy().release()));
}

}  // namespace

// ---- EF

t_pEFResultsSet::t_pEFResultsSet()
    : f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_ListeMembraneDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_EFListeStructureMembraneElems(std::make_unique<TStringList>()),
      f_EFNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_EFInputs(std::make_unique<t_FSIInputs>()),
      f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()) {}

t_pEFResultsSet::t_pEFResultsSet(const t_pEFResultsSet& p_source)
    : t_pElt(p_source),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_ListeMembraneDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_EFListeStructureMembraneElems(std::make_unique<TStringList>()),
      f_EFNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_EFInputs(std::make_unique<t_FSIInputs>()),
      f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(copieListeCST(*p_source.f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM)) {
  parcourirEF(CopieurEnsembleFSI{}, kVersionCopieEnsembleFSI, *this, p_source);
}

t_pEFResultsSet::t_pEFResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_ListeMembraneDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_EFListeStructureMembraneElems(std::make_unique<TStringList>()),
      f_EFNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_EFInputs(std::make_unique<t_FSIInputs>()),
      f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()) {
  parcourirEF(LecteurEnsembleFSI{p_stream, p_version, p_reelType}, p_version, *this);
}

t_pEFResultsSet::~t_pEFResultsSet() = default;

std::unique_ptr<t_pElt> t_pEFResultsSet::get_copy() const { return std::make_unique<t_pEFResultsSet>(*this); }

void t_pEFResultsSet::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

void t_pEFResultsSet::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  parcourirEF(EcrivainEnsembleFSI{p_stream, p_version, p_reelType}, p_version, *this);
}

// ---- Sinvel

t_pSinvelResultsSet::t_pSinvelResultsSet()
    : f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_SinvelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_SinvelInputs(std::make_unique<t_FSIInputs>()),
      f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB(std::make_unique<t_CST_listeObject>()) {}

t_pSinvelResultsSet::t_pSinvelResultsSet(const t_pSinvelResultsSet& p_source)
    : t_pElt(p_source),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_SinvelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_SinvelInputs(std::make_unique<t_FSIInputs>()),
      f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB(
          copieListeCST(*p_source.f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB)) {
  parcourirSinvel(CopieurEnsembleFSI{}, *this, p_source);
}

t_pSinvelResultsSet::t_pSinvelResultsSet(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_SinvelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_SinvelInputs(std::make_unique<t_FSIInputs>()),
      f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB(std::make_unique<t_CST_listeObject>()) {
  parcourirSinvel(LecteurEnsembleFSI{p_stream, p_version, p_reelType}, *this);
}

t_pSinvelResultsSet::~t_pSinvelResultsSet() = default;

std::unique_ptr<t_pElt> t_pSinvelResultsSet::get_copy() const {
  return std::make_unique<t_pSinvelResultsSet>(*this);
}

void t_pSinvelResultsSet::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

void t_pSinvelResultsSet::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                        t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  parcourirSinvel(EcrivainEnsembleFSI{p_stream, p_version, p_reelType}, *this);
}

// ---- Qel

t_pQelResultsSet::t_pQelResultsSet()
    : f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_QelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_QelInputs(std::make_unique<t_QelInputs>()),
      f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()),
      f_listeIdentVoiles(std::make_unique<TStringList>()),
      f_listeTackHeadClewHeadAftCornerIds(std::make_unique<t_liste_quadruplet_entiers>()),
      f_liste_listeFacettesVoile(std::make_unique<t_liste_Mat_entiers>()) {}

t_pQelResultsSet::t_pQelResultsSet(const t_pQelResultsSet& p_source)
    : t_pElt(p_source),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_QelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_QelInputs(std::make_unique<t_QelInputs>()),
      f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(copieListeCST(*p_source.f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM)),
      f_listeIdentVoiles(std::make_unique<TStringList>(*p_source.f_listeIdentVoiles)),
      f_listeTackHeadClewHeadAftCornerIds(t_liste_quadruplet_entiers::copie(*p_source.f_listeTackHeadClewHeadAftCornerIds)),
      f_liste_listeFacettesVoile(t_liste_Mat_entiers::copie(*p_source.f_liste_listeFacettesVoile)),
      f_mastNbSectionsFromCalculateFile(p_source.f_mastNbSectionsFromCalculateFile),
      f_mastNbPtsPerSectionFromCalculateFile(p_source.f_mastNbPtsPerSectionFromCalculateFile) {
  parcourirQel(CopieurEnsembleFSI{}, *this, p_source);
}

t_pQelResultsSet::t_pQelResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()),
      f_QelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_QelInputs(std::make_unique<t_QelInputs>()),
      f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()),
      f_listeIdentVoiles(std::make_unique<TStringList>()),
      f_listeTackHeadClewHeadAftCornerIds(std::make_unique<t_liste_quadruplet_entiers>()),
      f_liste_listeFacettesVoile(std::make_unique<t_liste_Mat_entiers>()) {
  parcourirQel(LecteurEnsembleFSI{p_stream, p_version, p_reelType}, *this);
}

t_pQelResultsSet::~t_pQelResultsSet() = default;

std::unique_ptr<t_pElt> t_pQelResultsSet::get_copy() const { return std::make_unique<t_pQelResultsSet>(*this); }

void t_pQelResultsSet::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

void t_pQelResultsSet::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  parcourirQel(EcrivainEnsembleFSI{p_stream, p_version, p_reelType}, *this);
}

// ---- Elements

namespace {

const char* texteGenreEnsembleFSI(t_genreElt p_genre) {
  switch (p_genre) {
    case EFRESULTSSET: return "EFRESULTSSET";
    case SINVELRESULTSSET: return "SINVELRESULTSSET";
    default: return "QELRESULTSSET";
  }
}

}  // namespace

template <class P, t_genreElt G>
t_FSIResultsSetElement<P, G>::t_FSIResultsSetElement() {
  t_FSIResultsSetElement::InitDefaults();
}

template <class P, t_genreElt G>
t_FSIResultsSetElement<P, G>::~t_FSIResultsSetElement() = default;

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::InitDefaults() {
  t_repere_cplx::InitDefaults();
  f_pBloc = std::make_unique<P>();
  InitialiserElement();
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::InitialiserElement() {
  f_locked = true;
  f_SaveAlsoHiddenChildElems = false;
  f_genreElt = G;
  f_genre = texteGenreEnsembleFSI(G);
  this->SetCentre_local({0, 0, 0});
  this->SetRayon_Englobant(0);
  if (f_pBloc) {
    SetCouleur(f_pBloc->teinte);
    SetCouleurSpec(f_pBloc->coulSpec);
  }
  f_NomAncragesInduits = std::make_unique<TStringList>();
  f_ancragesInduits = std::make_unique<t_liste_vect3>();
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::SetBloc(std::unique_ptr<P> p_bloc) {
  if (!p_bloc) return;
  f_pBloc = std::move(p_bloc);
  InitialiserElement();
  ReInitFromParams(false);
}

template <class P, t_genreElt G>
const t_pElt* t_FSIResultsSetElement<P, G>::GetPElt() const {
  return f_pBloc.get();
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  t_repere_cplx::copie(p_elt);
  const auto* source = dynamic_cast<const t_FSIResultsSetElement*>(&p_elt);
  if (source == nullptr) return;
  f_pBloc.reset(static_cast<P*>(source->f_pBloc->get_copy().release()));
  f_NomAncragesInduits = std::make_unique<TStringList>(*source->f_NomAncragesInduits);
  f_ancragesInduits = t_liste_vect3::copie(*source->f_ancragesInduits);
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                      t_ReelTypeEnum p_reelType,
                                                      const t_CreateNewElement& p_createElement) {
  t_repere_cplx::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  f_pBloc = std::make_unique<P>(p_stream, p_version, p_reelType);
  InitialiserElement();
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                                                     t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements) {
  t_repere_cplx::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  f_pBloc->WriteToStream(p_stream, p_version, p_reelType);
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::invalider3D() {
  t_repere_cplx::invalider3D();
  ReInitFromParams(false);
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::Recalculer3D() {
  t_repere_cplx::Recalculer3D();
  ReInitFromParams(false);
}

template <class P, t_genreElt G>
bool t_FSIResultsSetElement<P, G>::IsHiddenMesh() {
  return !f_aDessiner;
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::Ecrire_ElementsDansStringList(TStringList& p_StringList,
                                                                 const std::string& p_destPath,
                                                                 const TStringList* p_ListeGenreNotSaved,
                                                                 bool p_SaveOnlyVisibleElements,
                                                                 bool p_includeHiddenMeshes) {
  if (p_includeHiddenMeshes || f_aDessiner)
    t_repere_cplx::Ecrire_ElementsDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                                 p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
}

template class t_FSIResultsSetElement<t_pEFResultsSet, EFRESULTSSET>;
template class t_FSIResultsSetElement<t_pSinvelResultsSet, SINVELRESULTSSET>;
template class t_FSIResultsSetElement<t_pQelResultsSet, QELRESULTSSET>;

t_EFResultsSet::t_EFResultsSet() = default;
t_SinvelResultsSet::t_SinvelResultsSet() = default;
t_QelResultsSet::t_QelResultsSet() = default;

std::unique_ptr<t_element3D> t_EFResultsSet::get_copy() const {
  auto e = std::make_unique<t_EFResultsSet>();
  e->copie(*this);
  return e;
}

std::unique_ptr<t_element3D> t_SinvelResultsSet::get_copy() const {
  auto e = std::make_unique<t_SinvelResultsSet>();
  e->copie(*this);
  return e;
}

std::unique_ptr<t_element3D> t_QelResultsSet::get_copy() const {
  auto e = std::make_unique<t_QelResultsSet>();
  e->copie(*this);
  return e;
}

void RegisterFSIResultsSetClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(EFRESULTSSET, ElementCreatorOf<t_EFResultsSet>());
  p_factory.RegisterElement(SINVELRESULTSSET, ElementCreatorOf<t_SinvelResultsSet>());
  p_factory.RegisterElement(QELRESULTSSET, ElementCreatorOf<t_QelResultsSet>());
}
