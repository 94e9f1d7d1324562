/*
 * Copies, reads and writes the reference from a scene to a batch results file, and deep-copies the
 * variables and nested computation logs that go with it. The element owns one parameter block,
 * which holds the file name, the folder and an optional variable list. Both constructors build
 * that block before InitialiserElement, which sets the element up from it. In DES text the file
 * name is split into a folder line and a description line, and reading the description joins them
 * again, so the folder has to be known first. Lists own their entries, so copies duplicate them
 * and share nothing.
 */
#include "structure/fsi_batch.h"

#include <algorithm>

#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/element_factory.h"
#include "structure/champs_resultats.h"

// ---- Log of the computations

t_logBatchElem::t_logBatchElem()
    : f_listeEvoValueVars(std::make_unique<t_liste_reels>()),
      f_listeValueVars(std::make_unique<t_liste_reels>()),
      f_listeStepsForShapeTargetReaching(std::make_unique<t_listeLogBatchElem>()) {}

// Copying the nested step list runs this constructor again for each step, so a whole tree of logs
// is duplicated down to the entries whose step list is empty. The source's three lists must exist,
// as the default constructor ensures.
t_logBatchElem::t_logBatchElem(const t_logBatchElem& p_source)
    : f_idCalc(p_source.f_idCalc),
      f_listeEvoValueVars(t_liste_reels::copie(*p_source.f_listeEvoValueVars)),
      f_listeValueVars(t_liste_reels::copie(*p_source.f_listeValueVars)),
      f_listeStepsForShapeTargetReaching(
          std::make_unique<t_listeLogBatchElem>(*p_source.f_listeStepsForShapeTargetReaching)) {}

// Defined here because the header only forward-declares t_liste_reels, and unique_ptr needs the
// complete type to delete it.
t_logBatchElem::~t_logBatchElem() = default;

// The base starts empty because its owning pointers cannot be copied.
t_listeLogBatchElem::t_listeLogBatchElem(const t_listeLogBatchElem& p_source) : t_ownedList() {
  f_items.reserve(p_source.f_items.size());
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    const t_logBatchElem* e = p_source.f_items[size_t(i)].get();
    // At each turn i equals Count(), so SET_valeur appends. A null entry stays null, which keeps
    // the indices of both lists aligned.
    SET_valeur(i, e ? std::make_unique<t_logBatchElem>(*e) : nullptr);
  }
}

void t_listeLogBatchElem::SET_valeur(int32_t p_indice, std::unique_ptr<t_logBatchElem> p_element) {
  if (p_indice < 0) checkIndex(p_indice);
  // The list is not padded up to the index: setting index 7 in a list of 3 stores the entry at
  // index 3.
  if (p_indice >= Count()) {
    add(std::move(p_element));
    return;
  }
  f_items[size_t(p_indice)] = std::move(p_element);
}

void t_listeLogBatchElem::transfererFrom(const t_listeLogBatchElem& p_source) {
  // Without this test, a transfer onto itself would empty the source before reading it.
  if (&p_source == this) return;
  vider();
  for (const auto& e : p_source.f_items) add(e ? std::make_unique<t_logBatchElem>(*e) : nullptr);
}

// ---- Variables

t_FSIVariable::t_FSIVariable() : f_PredifinedValues(std::make_unique<t_liste_reels>()) {}

t_FSIVariable::~t_FSIVariable() = default;

void t_FSIVariable::TransfererFrom(const t_FSIVariable& s) {
  f_NomVariable = s.f_NomVariable;
  f_modeValeur = s.f_modeValeur;
  f_UseFlyingShapeTarget = s.f_UseFlyingShapeTarget;
  f_FlyingShapeTarget_EvoValIni = s.f_FlyingShapeTarget_EvoValIni;
  f_FlyingShapeTarget_EvoStepIni = s.f_FlyingShapeTarget_EvoStepIni;
  f_FlyingShapeTarget_EvoSecuMin = s.f_FlyingShapeTarget_EvoSecuMin;
  f_FlyingShapeTarget_EvoSecuMax = s.f_FlyingShapeTarget_EvoSecuMax;
  f_FlyingShapeTarget_IndependantEvolution = s.f_FlyingShapeTarget_IndependantEvolution;
  f_FlyingShapeTarget_TargetSail = s.f_FlyingShapeTarget_TargetSail;
  f_FlyingShapeTarget_TargetParam = s.f_FlyingShapeTarget_TargetParam;
  f_FlyingShapeTarget_TargetValue = s.f_FlyingShapeTarget_TargetValue;
  f_FlyingShapeTarget_TargetAccuracy = s.f_FlyingShapeTarget_TargetAccuracy;
  f_uniteValeur = s.f_uniteValeur;
  f_EvoMin = s.f_EvoMin;
  f_EvoMax = s.f_EvoMax;
  f_EvoStep = s.f_EvoStep;
  // Copies the values into this variable's own list, so the two variables can change or die
  // independently.
  f_PredifinedValues->transfererFrom(*s.f_PredifinedValues);
  f_UsePredifinedValuesForNewVariableIterationDimension = s.f_UsePredifinedValuesForNewVariableIterationDimension;
  f_formula = s.f_formula;
  f_EvoValue = s.f_EvoValue;
  f_value = s.f_value;
}

t_FSIVariableList::t_FSIVariableList()
    : f_logBatchValues(std::make_unique<t_liste_liste_reels>()),
      f_listeLogBatchElem(std::make_unique<t_listeLogBatchElem>()) {}

// The logs are still alive here, since members are destroyed after the destructor body; vider can
// therefore use them.
t_FSIVariableList::~t_FSIVariableList() { vider(); }

// The list keeps ownership: the pointer is valid only until that variable is removed or the list
// is emptied.
t_FSIVariable* t_FSIVariableList::get_Variable(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

void t_FSIVariableList::supprimer(int32_t p_indice) {
  // Tested first because remove raises the list-index error on such an index.
  if (p_indice < 0 || p_indice >= Count()) return;
  remove(p_indice);
}

// f_identifiantResultatsBatch is left as it is; TransfererFrom overwrites it itself.
void t_FSIVariableList::vider() {
  clear();
  f_logBatchValues->vider();
  f_listeLogBatchElem->vider();
}

void t_FSIVariableList::TransfererFrom(const t_FSIVariableList& p_source) {
  if (&p_source == this) return;
  vider();
  f_identifiantResultatsBatch = p_source.f_identifiantResultatsBatch;
  for (const auto& v : p_source.f_items) {
    auto copie = std::make_unique<t_FSIVariable>();
    // A null source entry becomes a default variable, so positions match the source. The logs
    // differ: their null entries stay null.
    if (v) copie->TransfererFrom(*v);
    add(std::move(copie));
  }
  f_logBatchValues->transfererFrom(*p_source.f_logBatchValues);
  f_listeLogBatchElem->transfererFrom(*p_source.f_listeLogBatchElem);
}

// ---- Parameter object

namespace {

bool estSeparateurBatch(char c) { return c == '\\' || c == '/'; }

// Everything up to and including the last delimiter; empty without one.
std::string dossierBatch(const std::string& p_nom) {
  // Either delimiter counts, whichever comes last: "runs/a\b.res" gives "runs/a\".
  const size_t k = p_nom.find_last_of("\\/");
  return k == std::string::npos ? std::string() : p_nom.substr(0, k + 1);
}

std::string nomFichierBatch(const std::string& p_nom) {
  const size_t k = p_nom.find_last_of("\\/");
  // A name ending in a delimiter gives an empty file name.
  return k == std::string::npos ? p_nom : p_nom.substr(k + 1);
}

// DES files travel between systems: the folders are joined with "\".
std::string avecSeparateurFinalBatch(std::string p_dossier) {
  // An existing final "/" is kept, so "runs/" stays unchanged while "runs" becomes "runs\". An
  // empty folder becomes "\".
  if (p_dossier.empty() || !estSeparateurBatch(p_dossier.back())) p_dossier += '\\';
  return p_dossier;
}

// Both delimiters alike, letter case ignored.
bool memesDossiersBatch(std::string a, std::string b) {
  // The parameters are copies, so the caller's folder keeps its own delimiters.
  std::replace(a.begin(), a.end(), '/', '\\');
  std::replace(b.begin(), b.end(), '/', '\\');
  return AnsiSameText(a, b);
}

}  // namespace

t_pFSIBatchResultsSet::t_pFSIBatchResultsSet() = default;

// A copy goes through copie, which also takes the variable list.
template <class Visiteur, class... Bloc>
void t_pFSIBatchResultsSet::Parcourir(Visiteur&& v, const t_chaine8& /*p_version*/, Bloc&... b) {
  // The order of these calls is the order of the fields in the stream; swapping them would misread
  // records already saved.
  v(b.BatchFilename...);
  v(b.chemin...);
}

t_pFSIBatchResultsSet::t_pFSIBatchResultsSet(const t_pFSIBatchResultsSet& p_source) : t_blocParcouru(p_source) {
  copie(p_source);
}

t_pFSIBatchResultsSet::t_pFSIBatchResultsSet(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType)
    : t_blocParcouru(p_stream, p_version, p_reelType) {
  // Called from this body because BatchFilename and chemin are constructed only after the base;
  // values read into them earlier would be lost.
  LireChamps(p_stream, p_version, p_reelType);
}

t_pFSIBatchResultsSet::~t_pFSIBatchResultsSet() = default;

void t_pFSIBatchResultsSet::copie(const t_pFSIBatchResultsSet& p_source) {
  if (&p_source == this) return;
  teinte = p_source.teinte;
  alpha = p_source.alpha;
  coulSpec = p_source.coulSpec;
  posi = p_source.posi;
  angles = p_source.angles;
  distorsion = p_source.distorsion;
  intersections = p_source.intersections;
  Developpement = p_source.Developpement;
  Ecrire3DP = p_source.Ecrire3DP;
  Symetrique = p_source.Symetrique;
  nom = p_source.nom;
  visible = p_source.visible;
  infos_dossier = p_source.infos_dossier;
  deplaPoints = p_source.deplaPoints;
  PansCoupes = p_source.PansCoupes;
  BatchFilename = p_source.BatchFilename;
  chemin = p_source.chemin;
  if (p_source.FSIVariableList) {
    // An existing list object is reused, so pointers to the list stay valid, but the variables it
    // held are freed.
    if (!FSIVariableList) FSIVariableList = std::make_unique<t_FSIVariableList>();
    FSIVariableList->TransfererFrom(*p_source.FSIVariableList);
  } else {
    FSIVariableList.reset();
  }
}

void t_pFSIBatchResultsSet::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  const std::string nomFichier = LireJetonParentheses(p_ligne);
  // With chemin "runs" and the description "(a.res)", the result is "runs\a.res". With chemin
  // empty the bare name is kept, and with no name the folder alone is stored.
  if (!nomFichier.empty() && !chemin.empty())
    BatchFilename = avecSeparateurFinalBatch(chemin) + nomFichier;
  else if (nomFichier.empty())
    BatchFilename = chemin;
  else
    BatchFilename = nomFichier;
}


// ---- Element

static constexpr const char* kGenreFSIBatch = "FSIBATCH";

t_FSIBatchResultsSet::t_FSIBatchResultsSet() { t_FSIBatchResultsSet::InitDefaults(); }

t_FSIBatchResultsSet::t_FSIBatchResultsSet(std::unique_ptr<t_pFSIBatchResultsSet> p_bloc) {
  t_repere_cplx::InitDefaults();
  // A null block is replaced by a default one, because the DES writer dereferences it without a
  // test.
  f_pFSIBatchResultsSet = p_bloc ? std::move(p_bloc) : std::make_unique<t_pFSIBatchResultsSet>();
  InitialiserElement();
}

t_FSIBatchResultsSet::~t_FSIBatchResultsSet() = default;

void t_FSIBatchResultsSet::InitDefaults() {
  t_repere_cplx::InitDefaults();
  f_pFSIBatchResultsSet = std::make_unique<t_pFSIBatchResultsSet>();
  InitialiserElement();
}

void t_FSIBatchResultsSet::InitialiserElement() {
  f_genreElt = FSIBATCH;
  f_genre = kGenreFSIBatch;
  // Needs the block in place, so both callers create it first.
  ReInitFromParams(true);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_indexVarSelected = -1;
}

void t_FSIBatchResultsSet::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  t_elementABloc::copie(p_elt);
  const auto* source = dynamic_cast<const t_FSIBatchResultsSet*>(&p_elt);
  // An element of another kind has no selected variable to give, so the current selection stays.
  if (source == nullptr) return;
  f_indexVarSelected = source->f_indexVarSelected;
}

void t_FSIBatchResultsSet::Ecrire_DebutDansStringList(TStringList& p_StringList, bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add(std::string("{") + kGenreFSIBatch);
}

void t_FSIBatchResultsSet::Ecrire_ContenuDansStringList(TStringList& p_StringList, const std::string& p_destPath,
                                                        const TStringList* p_ListeGenreNotSaved,
                                                        bool p_SaveOnlyVisibleElements,
                                                        bool p_includeHiddenMeshes) {
  t_repere_cplx::Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                              p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  const std::string& fichier = f_pFSIBatchResultsSet->BatchFilename;
  std::string dossier = avecSeparateurFinalBatch(dossierBatch(fichier));
  // With the file "D:\proj\a.res" and the destination "d:/proj", both sides compare equal as
  // "D:\proj\", and the folder is written empty. The text then names no absolute folder for a file
  // lying beside it.
  if (memesDossiersBatch(dossier, avecSeparateurFinalBatch(p_destPath))) dossier.clear();
  // Written before the description, because DES_InitFromLigneDescription joins the name to the
  // chemin already held.
  p_StringList.Add("chemin=" + dossier);
  p_StringList.Add("description=(" + nomFichierBatch(fichier) + ")");
}

void RegisterFSIBatchClass(ElementFactory& p_factory) {
  // The kind given here must match the f_genreElt set in InitialiserElement, and the path field
  // below is registered under the same kind.
  RegisterKindWithBlock<t_FSIBatchResultsSet, t_pFSIBatchResultsSet>(p_factory, FSIBATCH);
  p_factory.RegisterPathField(FSIBATCH, DesPathFieldOf<t_pFSIBatchResultsSet>());
}
