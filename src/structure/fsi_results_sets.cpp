/*
 * Gives three kinds of solver result set their stream layout, their construction and their scene
 * element. A parameter block is built in two stages: a private constructor creates the lists it
 * owns, then a stream read or a copy fills them by sending the fields through Parcourir. That
 * order matters, because the walks dereference the owned pointers. The element template holds one
 * such block, takes its colours from it and keeps its induced anchorages beside it. The end of the
 * file instantiates the template for the three kinds and registers them with the element factory.
 */
#include "structure/fsi_results_sets.h"

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "structure/champs_resultats.h"
#include "structure/mesh_result_common.h"
#include "structural_model/cst_liste_objet.h"
#include "structure/qel_inputs.h"

// ---- Record walks: each lists its fields once, in stream order; the same walk reads,
// writes and copies (over a block and its source). A run of fields the three sets share
// is one step, walked by each set where its record holds it.

namespace {

// With one block in the pack each call hands the visitor one field; with a block and its source it
// hands over the same field of both. The order of the calls is the stream layout of all three
// sets, so moving, adding or removing a line here shifts every later field in their records.
template <class Visiteur, class... Bloc>
void parcourirAffichage(Visiteur&& v, Bloc&... b) {
  v(b.f_AutoUpdate...);
  v(b.f_CurrentConfig...);
  v(b.f_ShowRig...);
  v(b.f_ShowShapeStripes...);
  v(b.f_ShowCableLoadArrows...);
  v(b.f_ShowCarLoadArrows...);
}

// Kept apart from parcourirAffichage because the EF record places f_ShowSpring3DLoadArrows between
// the two steps, while the Sinvel and Qel records run them back to back.
template <class Visiteur, class... Bloc>
void parcourirFlechesCharge(Visiteur&& v, Bloc&... b) {
  v(b.f_LoadArrowsScale...);
  v(b.f_LoadArrowsFilterMax...);
  v(b.f_ShowAeroForceArrow...);
}

// Each of the three sets walks these four names directly after the name of its result file,
// f_FilenameResultYML for EF and f_FilenameResultXML for the other two.
template <class Visiteur, class... Bloc>
void parcourirPointsFixesEtPoutres(Visiteur&& v, Bloc&... b) {
  v(b.f_FilenameFixedPoints...);
  v(b.f_FilenameFixedPointsInfo...);
  v(b.f_FilenameBeamsData...);
  v(b.f_FilenameBeamsInfo...);
}

}  // namespace

// Of the three walks, this is the one whose layout depends on the record's version.
template <class Visiteur, class... Bloc>
void t_pEFResultsSet::Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b) {
  parcourirAffichage(v, b...);
  v(b.f_ShowSpring3DLoadArrows...);
  parcourirFlechesCharge(v, b...);
  v(b.f_ShowWake...);
  v(b.f_ShowWindSensors...);
  v(b.f_WindSensorsArrowsScale...);
  // Owned lists are dereferenced so that the visitor receives the list itself and not the pointer.
  // The pointer must therefore be set in each block of the pack, which the private constructors
  // see to before a walk starts.
  v(*b.f_ListeFuseauYarnDisplayed...);
  v(*b.f_ListeMembraneDisplayed...);
  v(b.f_ShowPoints...);
  // A record from before this field goes straight from f_ShowPoints to f_FilenameFSIResults.
  // Reading a scale there would consume bytes of the file name and misplace the rest. When the
  // step is skipped, the block keeps the 1 given by its member initialiser. The test depends on
  // the version passed in, whatever the visitor does with the fields.
  if (VersionPosterieureA(kVersionVectorScaleEF, p_version)) v(b.f_VectorScale...);
  v(b.f_FilenameFSIResults...);
  v(b.f_FilenameNodesYML...);
  v(b.f_RootFilenameConv...);
  v(b.f_RootFilenameSolverYMLPhase1...);
  v(b.f_RootFilenameSolverYMLPhase2...);
  v(*b.f_fsiResultsInfo...);
  v(b.f_FilenameResultYML...);
  parcourirPointsFixesEtPoutres(v, b...);
  v(b.f_FilenameModelYML...);
  v(b.f_IsDockTuneResult...);
  v(*b.f_EFListeStructureMembraneElems...);
  v(*b.f_EFNumericalResults...);
  v(*b.f_EFInputs...);
  v(b.f_EFOptimizeMemory...);
  v(b.f_targetHM...);
  v(b.f_targetFx...);
}

// No field here depends on the version, but the parameter stays so that the three walks can be
// called in the same way. A field added to the record later needs a version test like that of
// f_VectorScale, or older records would be read out of step.
template <class Visiteur, class... Bloc>
void t_pSinvelResultsSet::Parcourir(Visiteur&& v, const t_chaine8& /*p_version*/, Bloc&... b) {
  parcourirAffichage(v, b...);
  parcourirFlechesCharge(v, b...);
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
  parcourirPointsFixesEtPoutres(v, b...);
  v(b.f_FilenameCST...);
  v(b.f_IsDockTuneResult...);
  v(*b.f_SinvelNumericalResults...);
  v(*b.f_SinvelInputs...);
  v(b.f_targetHM...);
  v(b.f_targetFx...);
}

// Fields shared with the other sets stand at other places here: f_ShowWake, for instance, comes
// after the yarn list, where EF and Sinvel have it before. The order cannot be aligned with theirs
// without changing the record.
template <class Visiteur, class... Bloc>
void t_pQelResultsSet::Parcourir(Visiteur&& v, const t_chaine8& /*p_version*/, Bloc&... b) {
  parcourirAffichage(v, b...);
  parcourirFlechesCharge(v, b...);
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
  parcourirPointsFixesEtPoutres(v, b...);
  v(b.f_FilenameCST...);
  v(b.f_filenameCalculate...);
  v(b.f_filenameProperties...);
  v(*b.f_QelNumericalResults...);
  v(*b.f_QelInputs...);
  v(b.f_isResultQelV2...);
}

namespace {

// get_copy returns an owning pointer to a more general type, so ownership is released and taken up
// again under the list's own type. The cast is unchecked and relies on get_copy building a
// t_CST_listeObject.
std::unique_ptr<t_CST_listeObject> copieListeCST(const t_CST_listeObject& p_source) {
  return std::unique_ptr<t_CST_listeObject>(static_cast<t_CST_listeObject*>(p_source.get_copy().release()));
}

}  // namespace

// Each block's constructors share one that takes the base block's fields and creates the
// owned lists empty; the copy then walks its source, the reader the stream.

t_pFSIResultsSet::t_pFSIResultsSet(const t_pElt& p_base)
    : t_pElt(p_base),
      f_ListeFuseauYarnDisplayed(std::make_unique<t_liste_entiers>()),
      f_fsiResultsInfo(std::make_unique<TStringList>()) {}

// Defined here because the header only forward declares the owned list types, and unique_ptr needs
// the complete type to delete its object. The destructors of the three derived blocks are placed
// here for the same reason.
t_pFSIResultsSet::~t_pFSIResultsSet() = default;

// ---- EF

t_pEFResultsSet::t_pEFResultsSet(const t_pElt& p_base)
    : t_blocParcouru(p_base),
      f_ListeMembraneDisplayed(std::make_unique<t_liste_entiers>()),
      f_EFListeStructureMembraneElems(std::make_unique<TStringList>()),
      f_EFNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_EFInputs(std::make_unique<t_FSIInputs>()),
      f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()) {}

t_pEFResultsSet::t_pEFResultsSet() : t_pEFResultsSet(t_pElt()) {}

// The cast selects the private constructor that takes a base block. Without it the argument would
// match this copy constructor, which would then delegate to itself.
t_pEFResultsSet::t_pEFResultsSet(const t_pEFResultsSet& p_source) : t_pEFResultsSet(static_cast<const t_pElt&>(p_source)) {
  // This list is not part of Parcourir, so CopierChamps would leave it empty. The assignment frees
  // the empty list made by the private constructor.
  f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM = copieListeCST(*p_source.f_EFCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM);
  CopierChamps(p_source);
}

// The temporary t_pElt reads the base block and leaves the stream at the first field of the
// record, where LireChamps goes on. If LireChamps throws, the private constructor has already
// completed, so the destructor runs and the lists are freed.
t_pEFResultsSet::t_pEFResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pEFResultsSet(t_pElt(p_stream, p_version, p_reelType)) {
  LireChamps(p_stream, p_version, p_reelType);
}

t_pEFResultsSet::~t_pEFResultsSet() = default;

// ---- Sinvel

t_pSinvelResultsSet::t_pSinvelResultsSet(const t_pElt& p_base)
    : t_blocParcouru(p_base),
      f_SinvelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_SinvelInputs(std::make_unique<t_FSIInputs>()),
      f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB(std::make_unique<t_CST_listeObject>()) {}

t_pSinvelResultsSet::t_pSinvelResultsSet() : t_pSinvelResultsSet(t_pElt()) {}

t_pSinvelResultsSet::t_pSinvelResultsSet(const t_pSinvelResultsSet& p_source)
    : t_pSinvelResultsSet(static_cast<const t_pElt&>(p_source)) {
  // Copied by hand, as in the EF block, because the Sinvel walk does not visit this list.
  f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB =
      copieListeCST(*p_source.f_SinvelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM_FFB);
  CopierChamps(p_source);
}

t_pSinvelResultsSet::t_pSinvelResultsSet(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType)
    : t_pSinvelResultsSet(t_pElt(p_stream, p_version, p_reelType)) {
  LireChamps(p_stream, p_version, p_reelType);
}

t_pSinvelResultsSet::~t_pSinvelResultsSet() = default;

// ---- Qel

t_pQelResultsSet::t_pQelResultsSet(const t_pElt& p_base)
    : t_blocParcouru(p_base),
      f_QelNumericalResults(std::make_unique<t_FSINumericalResults>()),
      f_QelInputs(std::make_unique<t_QelInputs>()),
      f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM(std::make_unique<t_CST_listeObject>()),
      f_listeIdentVoiles(std::make_unique<TStringList>()),
      f_listeTackHeadClewHeadAftCornerIds(std::make_unique<t_liste_quadruplet_entiers>()),
      f_liste_listeFacettesVoile(std::make_unique<t_liste_Mat_entiers>()) {}

t_pQelResultsSet::t_pQelResultsSet() : t_pQelResultsSet(t_pElt()) {}

// The sails' names, corners and facets and the mast counts are not streamed; a copy
// takes them too.
t_pQelResultsSet::t_pQelResultsSet(const t_pQelResultsSet& p_source)
    : t_pQelResultsSet(static_cast<const t_pElt&>(p_source)) {
  f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM = copieListeCST(*p_source.f_QelCSTListeObj_VOI_SFT_RLS_PTS_PTD_PRL_SCM);
  *f_listeIdentVoiles = *p_source.f_listeIdentVoiles;
  // The list's copie returns a new list, which replaces the empty one, so the two blocks share no
  // corners and either can be changed alone.
  f_listeTackHeadClewHeadAftCornerIds = t_liste_quadruplet_entiers::copie(*p_source.f_listeTackHeadClewHeadAftCornerIds);
  f_liste_listeFacettesVoile = t_liste_Mat_entiers::copie(*p_source.f_liste_listeFacettesVoile);
  // Without these two lines a copy would keep the initial 0 for both counts, since the walk does
  // not carry them.
  f_mastNbSectionsFromCalculateFile = p_source.f_mastNbSectionsFromCalculateFile;
  f_mastNbPtsPerSectionFromCalculateFile = p_source.f_mastNbPtsPerSectionFromCalculateFile;
  CopierChamps(p_source);
}

t_pQelResultsSet::t_pQelResultsSet(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pQelResultsSet(t_pElt(p_stream, p_version, p_reelType)) {
  LireChamps(p_stream, p_version, p_reelType);
}

t_pQelResultsSet::~t_pQelResultsSet() = default;

// ---- Elements

namespace {

// The default branch serves QELRESULTSSET but would also catch any other kind, so a fourth kind of
// set needs its own case or it would carry the Qel text.
const char* texteGenreEnsembleFSI(t_genreElt p_genre) {
  switch (p_genre) {
    case EFRESULTSSET: return "EFRESULTSSET";
    case SINVELRESULTSSET: return "SINVELRESULTSSET";
    default: return "QELRESULTSSET";
  }
}

}  // namespace

// The call to InitDefaults is qualified, so this class's version runs without virtual dispatch. It
// leaves the element with a default block and empty anchorage lists, which the accessors
// dereference without a test.
template <class P, t_genreElt G>
t_FSIResultsSetElement<P, G>::t_FSIResultsSetElement()
    : t_FSIResultsSetElement::t_elementABloc(/*p_affichageReconstruit=*/false) {
  t_FSIResultsSetElement::InitDefaults();
}

template <class P, t_genreElt G>
t_FSIResultsSetElement<P, G>::~t_FSIResultsSetElement() = default;

// The new block must exist before InitialiserElement reads its colours. The former block is
// destroyed here, so pointers obtained earlier from the block accessors no longer hold.
template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::InitDefaults() {
  this->t_repere_cplx::InitDefaults();
  f_pBloc = std::make_unique<P>();
  InitialiserElement();
}

// Both anchorage lists are replaced on each call, so anchorages that must survive have to be set
// afterwards. Without a block the colours are left as they were.
template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::InitialiserElement() {
  this->InitialiserResultat(G, texteGenreEnsembleFSI(G));
  this->f_SaveAlsoHiddenChildElems = false;
  if (f_pBloc) {
    this->SetCouleur(f_pBloc->teinte);
    this->SetCouleurSpec(f_pBloc->coulSpec);
  }
  f_NomAncragesInduits = std::make_unique<TStringList>();
  f_ancragesInduits = std::make_unique<t_liste_vect3>();
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::SetBloc(std::unique_ptr<P> p_bloc) {
  PrendreBlocResultat(*this, std::move(p_bloc));
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::copie(const t_element3D& p_elt) {
  // Copying an element onto itself would replace its data while reading from it.
  if (&p_elt == this) return;
  t_FSIResultsSetElement::t_elementABloc::copie(p_elt);
  // P and G are part of the type, so an EF element given a Qel source fails this cast. The
  // anchorages are then left as the base copy left them.
  const auto* source = dynamic_cast<const t_FSIResultsSetElement*>(&p_elt);
  if (source == nullptr) return;
  // Both lists are copied in depth and the source's pointers are dereferenced, so the source must
  // have been through InitialiserElement.
  f_NomAncragesInduits = std::make_unique<TStringList>(*source->f_NomAncragesInduits);
  f_ancragesInduits = t_liste_vect3::copie(*source->f_ancragesInduits);
}

template <class P, t_genreElt G>
bool t_FSIResultsSetElement<P, G>::IsHiddenMesh() {
  return !this->f_aDessiner;
}

template <class P, t_genreElt G>
void t_FSIResultsSetElement<P, G>::Ecrire_ElementsDansStringList(TStringList& p_StringList,
                                                                 const std::string& p_destPath,
                                                                 const TStringList* p_ListeGenreNotSaved,
                                                                 bool p_SaveOnlyVisibleElements,
                                                                 bool p_includeHiddenMeshes) {
  // With p_includeHiddenMeshes false and the drawable flag clear, the base method is not called
  // and p_StringList gains nothing from this set or its children.
  if (p_includeHiddenMeshes || this->f_aDessiner)
    this->t_repere_cplx::Ecrire_ElementsDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                                 p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
}

// The template's member bodies are visible only in this file, and the header declares these
// instantiations extern. A new set needs a line in both places, or its users fail to link.
template class t_FSIResultsSetElement<t_pEFResultsSet, EFRESULTSSET>;
template class t_FSIResultsSetElement<t_pSinvelResultsSet, SINVELRESULTSSET>;
template class t_FSIResultsSetElement<t_pQelResultsSet, QELRESULTSSET>;

t_EFResultsSet::t_EFResultsSet() = default;
t_SinvelResultsSet::t_SinvelResultsSet() = default;
t_QelResultsSet::t_QelResultsSet() = default;

// Each concrete class has its own override because the type of *this is the final class only here;
// in the shared template it would be the template's own type.
std::unique_ptr<t_element3D> t_EFResultsSet::get_copy() const { return CopieDe(*this); }
std::unique_ptr<t_element3D> t_SinvelResultsSet::get_copy() const { return CopieDe(*this); }
std::unique_ptr<t_element3D> t_QelResultsSet::get_copy() const { return CopieDe(*this); }

// The kind given here must be the G of the class beside it, since G is the kind InitialiserElement
// gives the element.
void RegisterFSIResultsSetClasses(ElementFactory& p_factory) {
  p_factory.RegisterElement(EFRESULTSSET, ElementCreatorOf<t_EFResultsSet>());
  p_factory.RegisterElement(SINVELRESULTSSET, ElementCreatorOf<t_SinvelResultsSet>());
  p_factory.RegisterElement(QELRESULTSSET, ElementCreatorOf<t_QelResultsSet>());
}
