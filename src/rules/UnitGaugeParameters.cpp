// The measurement-rules object: its lists, the base markings of an attached sail, the
// lookups and the selection for display.

#include "rules/UnitGaugeParameters.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <unordered_set>

#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "rules/gauge_caches.h"
#include "rules/mrules_adjustment.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"

// ---- Owning lists

template <class T>
int32_t t_listeMarkages<T>::Ajouter(const T& p_valeur) {
  // Each value gets its own heap block, so a reference from Element() stays valid while the list
  // grows. Appending leaves f_remplacements alone: indexMarkages() then only reads the new tail.
  f_items.push_back(std::make_unique<T>(p_valeur));
  return Count() - 1;
}

// An index at or past the end appends, leaving no gap: with 3 entries, SET_valeur(7, v) stores v
// at index 3. A negative index throws EListError.
template <class T>
void t_listeMarkages<T>::SET_valeur(int32_t p_indice, const T& p_valeur) {
  if (p_indice >= Count()) {
    Ajouter(p_valeur);
    return;
  }
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // A new object takes the slot, so a reference obtained earlier from Element() for this index
  // dangles afterwards.
  f_items[size_t(p_indice)] = std::make_unique<T>(p_valeur);
  // The new value may bear another name; this counter is what makes indexMarkages() drop its name
  // maps and start again.
  ++f_remplacements;
}

// Returns a copy that outlives later changes to the list; Element() below avoids the copy, but its
// reference lasts only as long as the slot is not replaced or emptied.
template <class T>
T t_listeMarkages<T>::GET_valeur(int32_t p_indice) const {
  return Element(p_indice);
}

template <class T>
const T& t_listeMarkages<T>::Element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return *f_items[size_t(p_indice)];
}

// The template bodies live in this source file, so other files can link only against the two types
// instantiated here. A list of another type needs its own line.
template class t_listeMarkages<t_markagePoint>;
template class t_listeMarkages<t_markageCourbe>;

namespace {

void gauge_remplir(TStringList& p_liste, const t_array_strings& p_textes) {
  p_liste.Clear();
  for (const std::string& t : p_textes) p_liste.Add(t);
}

}  // namespace

// Deep copy: the two lists share no action. The copy takes a fresh revision instead of the
// source's, so it is not taken for the list that was already evaluated.
t_liste_actions::t_liste_actions(const t_liste_actions& p_source) {
  for (const auto& a : p_source.f_items) f_items.push_back(std::make_unique<t_actionGauge>(*a));
  noterChangement();
}

t_liste_actions::t_liste_actions(t_liste_actions&& p_source) noexcept : f_items(std::move(p_source.f_items)) {
  p_source.f_items.clear();
  // The source stays usable as an empty list. Its content has changed, so it takes a new revision
  // as well.
  p_source.noterChangement();
  noterChangement();
}

// One counter serves all lists of the process, so a number handed out here repeats none given
// before, even to another list. Comparing revisions therefore notices both an edit and a swapped
// list: if one list is edited to 6, the next change anywhere gives 7.
void t_liste_actions::noterChangement() {
  static std::atomic<uint64_t> derniere{0};
  f_revision = ++derniere;
}

const t_actionGauge& t_liste_actions::action(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return *f_items[size_t(p_indice)];
}

int32_t t_liste_actions::AddAction(t_typeActionGauge p_type, const t_array_strings& p_inputs,
                                   const t_array_strings& p_outputs) {
  // The action is filled before it enters the list, so an exception while copying the names leaves
  // the list and its revision as they were.
  auto a = std::make_unique<t_actionGauge>();
  a->TypesAction = p_type;
  gauge_remplir(a->Liste_input, p_inputs);
  gauge_remplir(a->Liste_output, p_outputs);
  f_items.push_back(std::move(a));
  noterChangement();
  return Count() - 1;
}

void t_liste_actions::ReplaceAction(int32_t p_indice, t_typeActionGauge p_type, const t_array_strings& p_inputs,
                                    const t_array_strings& p_outputs) {
  // action() does the range check and throws before anything is altered. The cast is legal because
  // the owned objects are not const themselves. The action is edited in place, so its address and
  // its index stay the same.
  auto& a = const_cast<t_actionGauge&>(action(p_indice));
  a.TypesAction = p_type;
  gauge_remplir(a.Liste_input, p_inputs);
  gauge_remplir(a.Liste_output, p_outputs);
  noterChangement();
}

// The caller owns the copy; editing it changes neither the list nor its revision.
std::unique_ptr<t_actionGauge> t_liste_actions::GetActionCopy(int32_t p_indice) const {
  return std::make_unique<t_actionGauge>(action(p_indice));
}

t_array_strings t_liste_actions::getInputTab(int32_t p_indice) const { return action(p_indice).Liste_input.Lines(); }

t_array_strings t_liste_actions::getOutputTab(int32_t p_indice) const {
  return action(p_indice).Liste_output.Lines();
}

t_typeActionGauge t_liste_actions::getType(int32_t p_indice) const { return action(p_indice).TypesAction; }

void t_liste_actions::supprimer_action(int32_t p_indice) {
  // Called only for its range check: a bad index throws here, before erase() could be given an
  // invalid iterator.
  action(p_indice);
  // Later actions move down by one, so indices kept by a caller, such as those of a selection, no
  // longer match.
  f_items.erase(f_items.begin() + p_indice);
  noterChangement();
}

void t_liste_actions::vider() {
  while (!f_items.empty()) f_items.pop_back();
  noterChangement();
}

// ---- Life cycle

t_gaugeParameters::t_gaugeParameters(t_VoileSk* p_voile)
    : f_MRulesAjustementList(std::make_unique<t_MRulesAjustementList>()),
      f_actions(std::make_unique<t_liste_actions>()) {
  f_filePathGauge.clear();
  // Runs last because it needs the action list made above: it loads the actions and reads their
  // revision. A null sail is accepted and leaves the markings empty.
  updateWithVoileSk(p_voile);
}

t_gaugeParameters::t_gaugeParameters(t_VoileSk* p_voile, std::unique_ptr<t_liste_actions> p_actions)
    : t_gaugeParameters(p_voile) {
  // The delegated constructor has already worked with its own list; that list is replaced here. A
  // null p_actions gives an empty list, so f_actions is not null afterwards.
  f_actions = p_actions ? std::move(p_actions) : std::make_unique<t_liste_actions>();
}

t_gaugeParameters::~t_gaugeParameters() {
  if (f_actions) f_actions->vider();
}

void t_gaugeParameters::viderActionsList() { f_actions->vider(); }

// Empties the content but keeps the sail pointer and its stamp. Emptying the actions gives them a
// new revision, so the next refreshWithVoileSk() with the same sail rebuilds instead of returning
// early.
void t_gaugeParameters::viderGauge() {
  f_memoSMW = {};
  f_memoRecherches.reset();
  f_actions->vider();
  f_markagesPoints.vider();
  f_markagesCourbes.vider();
  f_nomsPolygoneUsedForGauge.Clear();
  f_nomsPointsUsedForGauge.Clear();
  f_MRulesAjustementList->vider();
  f_indicesPointsSelectionnes.vider();
  f_indicesCourbesSelectionnes.vider();
  f_indicesActionsSelectionnes.vider();
  f_alertsMeasurements.Clear();
  f_alertsMin.Clear();
  f_alertsMax.Clear();
}

// ---- Base markings

t_markageCourbe t_markageCourbe::Entre(const std::string& p_nom, std::shared_ptr<t_polygone_3d> p_poly,
                                       const std::string& p_dep, const std::string& p_arr) {
  t_markageCourbe c;
  c.Nom = p_nom;
  c.Polygone = std::move(p_poly);
  c.NomPointDep = p_dep;
  c.NomPointArr = p_arr;
  // The associated points hold both ends from the start, which lets courbeCommuneAuxPoints() find
  // this curve from its end points. associerPoint() later adds further names to this same list.
  c.NomsPointsAssocies = std::make_shared<TStringList>();
  c.NomsPointsAssocies->Add(p_dep);
  c.NomsPointsAssocies->Add(p_arr);
  c.Dessiner = true;
  return c;
}

namespace {

// Below it a skeleton's luff-tape offset counts as none.
constexpr float kLuffTapeMin = 1e-6f;

t_markagePoint gauge_point(const std::string& p_nom, const t_vect3& p_position, bool p_dessiner) {
  t_markagePoint p;
  p.Nom = p_nom;
  p.Position = p_position;
  p.Dessiner = p_dessiner;
  return p;
}

t_markageCourbe gauge_courbeDeBase(const std::string& p_nom, const t_polygone_3d& p_poly, const std::string& p_dep,
                                   const std::string& p_arr) {
  // The polygon is copied to the heap because the callers pass polygons local to
  // construireMarquagesDeBase(), which die when it returns.
  t_markageCourbe c = t_markageCourbe::Entre(p_nom, std::make_shared<t_polygone_3d>(p_poly), p_dep, p_arr);
  // With a polygon present, this flag is what makes indexAssocies() count the curve among those
  // that can be followed between two points.
  c.IsCourbeSurMoule = true;
  return c;
}

// A copy of p_source with p_premier in front.
void gauge_avecPremier(const t_vect3& p_premier, const t_polygone_3d& p_source, t_polygone_3d& pv_resultat) {
  pv_resultat.transfererFrom(p_source);
  pv_resultat.inserer(p_premier, 0);
}

}  // namespace

// Rebuilds everything derived from the sail, in a fixed order: forget the old results, build the
// base markings, then load the actions, which can refer to those markings by name. A null sail
// stops after the clearing step.
void t_gaugeParameters::updateWithVoileSk(t_VoileSk* p_voile) {
  f_memoSMW = {};
  // A new plan may take the old one's address: the searches are forgotten here.
  f_memoRecherches.reset();
  f_voileSk = p_voile;
  f_markagesPoints.vider();
  f_markagesCourbes.vider();
  f_planDeCoupeTempRef.reset();
  // Cleared before the work and set again only at the end, so a rebuild cut short by an exception
  // does not leave the previous stamp standing as if it were complete.
  f_stampEvalue = 0;
  if (!p_voile) return;
  construireMarquagesDeBase();
  loadActionList();
  ++f_evaluations;
  // Stamp and revision are read after the loading, so changes that the loading itself makes to the
  // sail or the actions do not trigger another rebuild on the next refresh.
  f_stampEvalue = p_voile->changeStamp();
  f_revisionEvaluee = f_actions->revision();
}

// Skips the rebuild only if the sail is non-null, is the same object, carries the stamp of the
// last evaluation, and the actions have the revision seen then. A null sail always goes on to the
// update, which empties the markings.
void t_gaugeParameters::refreshWithVoileSk(t_VoileSk* p_voile) {
  if (p_voile && p_voile == f_voileSk && f_stampEvalue == p_voile->changeStamp() &&
      f_revisionEvaluee == f_actions->revision())
    return;
  updateWithVoileSk(p_voile);
}

// Expects f_voileSk to be set and both marking lists to be empty. Without a skeleton it returns
// before adding anything, so lookups of the base names then report an error.
void t_gaugeParameters::construireMarquagesDeBase() {
  t_VoileSk& voile = *f_voileSk;
  t_skeleton* sk = voile.skeleton();
  if (!sk) return;
  f_planDeCoupeTempRef = std::make_unique<t_plan_de_coupe>(&voile, 0);
  // Compared with the threshold and not with zero: an offset of 0.0000005 is treated as no luff
  // tape, one of 0.002 as a real one.
  const bool luffTape = sk->LuffTapeOffset() >= kLuffTapeMin;
  t_Contour& contour = sk->contour();

  t_polygone_3d chuteModifiee, chuteFinale, bordureModifiee, bordureFinale;
  voile.FillPolysChute(nullptr, &chuteModifiee, &chuteFinale, f_planDeCoupeTempRef.get(), 0);
  voile.FillPolysBordure(nullptr, &bordureModifiee, &bordureFinale, nullptr, f_planDeCoupeTempRef.get(), 0);

  const t_polygone_3d guindant(contour.Polygone_guindant());
  const t_polygone_3d chute(contour.Polygone_chute());
  const t_polygone_3d bordure(contour.Polygone_bordure());
  const t_polygone_3d corne(contour.Polygone_corne());
  t_polygone_3d guindantILt, bordureILt, bordureModifieeILt, bordureFinaleILt, corneILt;
  // Both the offset and a non-empty luff polygon are required, since the end points are read just
  // below. Otherwise the _iLt curves become copies of the plain ones, so their names exist on
  // every sail with a skeleton and actions can refer to them.
  if (luffTape && sk->Polygone_guindant_iLt().Count() > 0) {
    guindantILt.transfererFrom(sk->Polygone_guindant_iLt());
    const t_vect3 premier = guindantILt.get_element(0);
    // The foot runs from tack to clew, so the first point of the offset luff goes in front of it
    // and extends it to the tape. A foot of 20 points gives a [FootMould_iLt] of 21.
    gauge_avecPremier(premier, bordure, bordureILt);
    gauge_avecPremier(premier, bordureModifiee, bordureModifieeILt);
    gauge_avecPremier(premier, bordureFinale, bordureFinaleILt);
    // The head runs from its forward to its aft end, so it is extended with the last point of the
    // offset luff, not the first.
    gauge_avecPremier(guindantILt.get_element(guindantILt.Count() - 1), corne, corneILt);
  } else {
    guindantILt.transfererFrom(guindant);
    bordureILt.transfererFrom(bordure);
    bordureModifieeILt.transfererFrom(bordureModifiee);
    bordureFinaleILt.transfererFrom(bordureFinale);
    corneILt.transfererFrom(corne);
  }

  // Parameter 0 is the lower end of the luff and leech, and 1 the upper end. The corners are added
  // undrawn; the reef ends below are drawn.
  const t_vect3 tack = contour.Pt_Guindant_a(0);
  const t_vect3 headFwd = contour.Pt_Guindant_a(1);
  f_markagesPoints.AjouterMarkagePoint(gauge_point("Tack", tack, false));
  f_markagesPoints.AjouterMarkagePoint(gauge_point("Clew", contour.Pt_Chute_a(0), false));
  f_markagesPoints.AjouterMarkagePoint(gauge_point("HeadFwd", headFwd, false));
  f_markagesPoints.AjouterMarkagePoint(gauge_point("HeadAft", contour.Pt_Chute_a(1), false));
  if (t_plan_de_coupe* habillage = voile.PlanHabillage(); habillage && habillage->arbre_zones()) {
    std::vector<t_couture*> reefs;
    zone_requetes::RemplirReefList(*habillage->arbre_zones(), reefs, /*p_listeTrieeBottomToTop=*/true);
    int32_t k = 0;
    for (t_couture* reef : reefs) {
      // Counted before the skips, so a number is the reef's rank from the bottom and not the count
      // of those marked. If the second of three reefs has no polygon, the names are Reef_1 and
      // Reef_3.
      ++k;
      if (!reef) continue;
      const t_polygone_3d& poly = reef->polygone3d();
      // An empty polygon has no first or last element to read.
      if (poly.Count() == 0) continue;
      const std::string base = "Reef_" + std::to_string(k);
      f_markagesPoints.AjouterMarkagePoint(gauge_point(base + "_Start", poly.get_element(0), true));
      f_markagesPoints.AjouterMarkagePoint(gauge_point(base + "_End", poly.get_element(poly.Count() - 1), true));
    }
  }
  // With a tape offset but no offset luff in the skeleton, guindantILt is the plain luff, and its
  // end points are used. Without an offset, the tack and forward head computed above are reused.
  const bool iLtOk = luffTape && guindantILt.Count() > 0;
  f_markagesPoints.AjouterMarkagePoint(
      gauge_point("Tack_iLt", iLtOk ? guindantILt.get_element(0) : tack, false));
  f_markagesPoints.AjouterMarkagePoint(
      gauge_point("HeadFwd_iLt", iLtOk ? guindantILt.get_element(guindantILt.Count() - 1) : headFwd, false));

  // One row per curve: its name, a pointer to a polygon of this function, and the names of its two
  // end points. The pointers are followed only in the loop below, while those polygons are alive.
  struct Ligne {
    const char* nom;
    const t_polygone_3d* poly;
    const char* dep;
    const char* arr;
  };
  // The plain [Leech] and [Foot] are the modified edges, not those of the contour; the contour's
  // edges carry the Mould names. The end names must match points added above, because curves and
  // points are tied by name alone.
  const Ligne table[] = {
      {"[Luff]", &guindant, "Tack", "HeadFwd"},
      {"[Leech]", &chuteModifiee, "Clew", "HeadAft"},
      {"[LeechMould]", &chute, "Clew", "HeadAft"},
      {"[LeechFinal]", &chuteFinale, "Clew", "HeadAft"},
      {"[Foot]", &bordureModifiee, "Tack", "Clew"},
      {"[FootMould]", &bordure, "Tack", "Clew"},
      {"[FootFinal]", &bordureFinale, "Tack", "Clew"},
      {"[Head]", &corne, "HeadFwd", "HeadAft"},
      {"[Luff_iLt]", &guindantILt, "Tack_iLt", "HeadFwd_iLt"},
      {"[Foot_iLt]", &bordureModifieeILt, "Tack_iLt", "Clew"},
      {"[FootMould_iLt]", &bordureILt, "Tack_iLt", "Clew"},
      {"[FootFinal_iLt]", &bordureFinaleILt, "Tack_iLt", "Clew"},
      {"[Head_iLt]", &corneILt, "HeadFwd_iLt", "HeadAft"},
  };
  for (const Ligne& l : table)
    f_markagesCourbes.AjouterMarkageCourbe(gauge_courbeDeBase(l.nom, *l.poly, l.dep, l.arr));
}

// ---- Lookups

t_vect3 t_gaugeParameters::RetournePoint(const std::string& p_nom, bool& pv_erreur) {
  // The null marking forces the search by name.
  return RetournePoint(nullptr, p_nom, pv_erreur);
}

// A given marking wins and the name is then ignored. For an unknown name the result is the origin,
// which can also be a real position, so callers must test pv_erreur.
t_vect3 t_gaugeParameters::RetournePoint(const t_markagePoint* p_point, const std::string& p_nom,
                                         bool& pv_erreur) const {
  pv_erreur = false;
  if (p_point) return p_point->Position;
  const int32_t i = Get_indexPoint(p_nom);
  if (i < 0) {
    pv_erreur = true;
    return {0, 0, 0};
  }
  return f_markagesPoints.GET_valeur(i).Position;
}

// An unknown name sets pv_erreur and gives a default marking instead of throwing.
t_markagePoint t_gaugeParameters::GetMarkagePoint(const std::string& p_nom, bool& pv_erreur) const {
  const int32_t i = Get_indexPoint(p_nom);
  pv_erreur = i < 0;
  return i < 0 ? t_markagePoint{} : f_markagesPoints.Element(i);
}

// Exact match, letter case included; the first of several points with the same name wins. Returns
// -1 if there is none.
int32_t t_gaugeParameters::Get_indexPoint(const std::string& p_nom) const {
  const t_indexMarkages& x = indexMarkages();
  const auto it = x.points.find(p_nom);
  return it == x.points.end() ? -1 : it->second;
}

// Tolerant search: surrounding blanks, brackets and letter case do not matter. " [luff] " becomes
// "luff", is looked up as "luff" and "[luff]", and so finds the curve "[Luff]".
int32_t t_gaugeParameters::indexMarkageCourbe(const std::string& p_nom) const {
  std::string nu = Trim(p_nom);
  if (!nu.empty() && nu.front() == '[') {
    nu.erase(0, 1);
    // The closing bracket goes only if an opening one was removed; "Luff]" keeps its own.
    if (!nu.empty() && nu.back() == ']') nu.pop_back();
  }
  // The first curve named either way, letter case ignored.
  const t_indexMarkages& x = indexMarkages();
  int32_t i = -1;
  for (const std::string& cle : {LowerCase(nu), LowerCase("[" + nu + "]")}) {
    const auto it = x.courbesSansCasse.find(cle);
    // Both spellings may exist as separate curves, so the lower index is kept, as a walk through
    // the list from its start would do.
    if (it != x.courbesSansCasse.end() && (i < 0 || it->second < i)) i = it->second;
  }
  return i;
}

t_markageCourbe t_gaugeParameters::GetMarkageCourbe(const std::string& p_nom, bool& pv_erreur) const {
  const int32_t i = indexMarkageCourbe(p_nom);
  pv_erreur = i < 0;
  return i < 0 ? t_markageCourbe{} : f_markagesCourbes.Element(i);
}

// Exact search, unlike indexMarkageCourbe(): "luff" gives -1 here although GetMarkageCourbe()
// finds "[Luff]". The stored pair holds the first and the last curve of a name; the first is
// returned.
int32_t t_gaugeParameters::Get_indexCourbe(const std::string& p_nom) const {
  const t_indexMarkages& x = indexMarkages();
  const auto it = x.courbes.find(p_nom);
  return it == x.courbes.end() ? -1 : it->second.first;
}

// Climbs the parent names to the top: if C has parent B and B has parent A, "C" gives "A". A curve
// without a parent gives its own name, an unknown one an empty string.
std::string t_gaugeParameters::getNomCourbeParent(const std::string& p_nom) const {
  int32_t i = Get_indexCourbe(p_nom);
  if (i < 0) return {};
  std::string nom = p_nom;
  // A parent chain that loops back stops after one pass over the list.
  for (int32_t pas = 0; pas <= f_markagesCourbes.Count(); ++pas) {
    const std::string parent = f_markagesCourbes.GET_valeur(i).NomCourbeParent;
    if (parent.empty()) return nom;
    const int32_t j = Get_indexCourbe(parent);
    // A parent that is named but not in the list ends the climb, and its name is still the answer.
    if (j < 0) return parent;
    nom = parent;
    i = j;
  }
  // Reached only when the parents form a loop; the result is whichever name the last step landed
  // on. With just A and B as each other's parent, starting at A makes three steps and returns "B".
  return nom;
}

// The caller owns the list, which is empty rather than null for a point without curves. Names
// follow the order of the curves, and curves sharing a name contribute it once.
std::unique_ptr<TStringList> t_gaugeParameters::getListNomCourbeAssociesAuPoint(const std::string& p_nomPoint) const {
  auto liste = std::make_unique<TStringList>();
  const t_indexMarkages& x = indexAssocies();
  const auto it = x.courbesDuPoint.find(p_nomPoint);
  if (it == x.courbesDuPoint.end()) return liste;
  std::unordered_set<std::string> vus;
  for (const int32_t i : it->second) {
    const std::string& nom = f_markagesCourbes.Element(i).Nom;
    if (vus.insert(nom).second) liste->Add(nom);
  }
  return liste;
}

// ---- The index of the markings

namespace {

// Keeps the vector increasing and without repeats.
void gauge_insererTrie(std::vector<int32_t>& pv_indices, int32_t p_indice) {
  // Adding 7 to {2, 5, 9} gives {2, 5, 7, 9}; adding 5 changes nothing. The order must hold
  // because courbeCommuneAuxPoints() uses a binary search on these vectors.
  const auto it = std::lower_bound(pv_indices.begin(), pv_indices.end(), p_indice);
  if (it == pv_indices.end() || *it != p_indice) pv_indices.insert(it, p_indice);
}

}  // namespace

// Brings the name maps up to date on demand, so a const lookup may still write to f_index.
// Appended markings are read from where the last call stopped. Any other change to a list has to
// move its Remplacements() count, or the maps keep the old names.
const t_gaugeParameters::t_indexMarkages& t_gaugeParameters::indexMarkages() const {
  if (!f_index) f_index = std::make_unique<t_indexMarkages>();
  t_indexMarkages& x = *f_index;
  if (x.remplacementsPoints != f_markagesPoints.Remplacements()) {
    x.points.clear();
    x.nbPoints = 0;
    x.remplacementsPoints = f_markagesPoints.Remplacements();
  }
  // emplace() keeps an existing entry, so the first point of a name stays the one found.
  for (; x.nbPoints < f_markagesPoints.Count(); ++x.nbPoints)
    x.points.emplace(f_markagesPoints.Element(x.nbPoints).Nom, x.nbPoints);
  if (x.remplacementsCourbes != f_markagesCourbes.Remplacements()) {
    x.courbes.clear();
    x.homonymeSuivant.clear();
    x.courbesSansCasse.clear();
    x.nbCourbes = 0;
    // The association maps hold curve indices too, so they are invalid once curves were replaced;
    // indexAssocies() rebuilds them.
    x.associes = false;
    x.remplacementsCourbes = f_markagesCourbes.Remplacements();
  }
  // Curves of the same name are chained through homonymeSuivant. For the names A, B, A, A, the
  // entry for A is (0, 3) and the chain is {2, -1, 3, -1}: from 0 to 2 to 3, then the end.
  for (; x.nbCourbes < f_markagesCourbes.Count(); ++x.nbCourbes) {
    const std::string& nom = f_markagesCourbes.Element(x.nbCourbes).Nom;
    x.homonymeSuivant.push_back(-1);
    const auto [it, nouveau] = x.courbes.try_emplace(nom, x.nbCourbes, x.nbCourbes);
    if (!nouveau) {
      x.homonymeSuivant[size_t(it->second.second)] = x.nbCourbes;
      it->second.second = x.nbCourbes;
    }
    x.courbesSansCasse.emplace(LowerCase(nom), x.nbCourbes);
  }
  return x;
}

const t_gaugeParameters::t_indexMarkages& t_gaugeParameters::indexAssocies() const {
  // Must come first: it creates f_index and clears the associes flag if curves were replaced.
  indexMarkages();
  t_indexMarkages& x = *f_index;
  // Outside an evaluation the maps are rebuilt at each call, since the curves' point lists can be
  // changed through their pointers without notice. During one they are only extended, so points
  // added then must go through associerPoint() to be seen.
  if (!x.associes || !f_evaluationEnCours) {
    x.suivables.clear();
    x.courbesDuPoint.clear();
    x.courbesSuivablesDuPoint.clear();
    x.porteurs.clear();
    x.nbCourbesAssociees = 0;
    x.associes = true;
  }
  for (; x.nbCourbesAssociees < f_markagesCourbes.Count(); ++x.nbCourbesAssociees) {
    const int32_t i = x.nbCourbesAssociees;
    const t_markageCourbe& c = f_markagesCourbes.Element(i);
    // Judged on the curve that the tolerant search finds for this name, which may be an earlier
    // one, because courbeCommuneAuxPoints() hands out that curve. Later additions cannot alter
    // which one is found, as the lowest index wins.
    const int32_t trouvee = indexMarkageCourbe(c.Nom);
    const bool suivable = trouvee >= 0 && f_markagesCourbes.Element(trouvee).Polygone &&
                          f_markagesCourbes.Element(trouvee).IsCourbeSurMoule;
    // Pushed before the test below, so that suivables keeps one entry per curve, even for curves
    // without a point list.
    x.suivables.push_back(suivable);
    if (!c.NomsPointsAssocies) continue;
    // Several curves may hold the same list object; associerPoint() uses this map to update them
    // all.
    x.porteurs[c.NomsPointsAssocies.get()].push_back(i);
    for (const std::string& point : c.NomsPointsAssocies->Lines()) {
      std::vector<int32_t>& courbes = x.courbesDuPoint[point];
      // A point listed twice by one curve, as when it starts and ends at the same point, is
      // recorded once. Checking the last entry suffices because i only increases.
      if (!courbes.empty() && courbes.back() == i) continue;
      courbes.push_back(i);
      if (suivable) x.courbesSuivablesDuPoint[point].push_back(i);
    }
  }
  return x;
}

// Adds a point to a curve's list and keeps the association maps in step. The curve is const, but
// its list is reached through a pointer, so the name shows in every curve that holds that list.
void t_gaugeParameters::associerPoint(const t_markageCourbe& p_courbe, const std::string& p_nomPoint) {
  if (!p_courbe.NomsPointsAssocies) return;
  p_courbe.NomsPointsAssocies->Add(p_nomPoint);
  // Nothing to adjust if the maps are not built yet: building them will read the new name from the
  // list.
  if (!f_index || !f_index->associes) return;
  t_indexMarkages& x = *f_index;
  const auto it = x.porteurs.find(p_courbe.NomsPointsAssocies.get());
  // No indexed curve holds this list yet; the name is picked up when indexAssocies() reaches its
  // curve.
  if (it == x.porteurs.end()) return;
  for (const int32_t i : it->second) {
    gauge_insererTrie(x.courbesDuPoint[p_nomPoint], i);
    if (x.suivables[size_t(i)]) gauge_insererTrie(x.courbesSuivablesDuPoint[p_nomPoint], i);
  }
}

// The two points are not treated alike: A's curve must be one that can be followed, while any
// curve of B will do. They match by name, so two different curves with one name count as common.
// Without a match, pv_courbe is left untouched.
bool t_gaugeParameters::courbeCommuneAuxPoints(const std::string& p_A, const std::string& p_B,
                                               t_markageCourbe& pv_courbe) const {
  const t_indexMarkages& x = indexAssocies();
  const auto itA = x.courbesSuivablesDuPoint.find(p_A);
  const auto itB = x.courbesDuPoint.find(p_B);
  if (itA == x.courbesSuivablesDuPoint.end() || itB == x.courbesDuPoint.end()) return false;
  const std::vector<int32_t>& deA = itA->second;
  const std::vector<int32_t>& deB = itB->second;
  // The first curve of A's list whose name one of B's curves bears; the names are walked
  // from the shorter list, the curves of a name being few.
  auto porteeAussiPar = [&](const std::vector<int32_t>& p_liste, int32_t p_courbe) {
    // Follows the chain of curves with the same name in increasing index, so the first one found
    // in p_liste is also the lowest.
    for (int32_t k = x.courbes.at(f_markagesCourbes.Element(p_courbe).Nom).first; k >= 0;
         k = x.homonymeSuivant[size_t(k)])
      if (std::binary_search(p_liste.begin(), p_liste.end(), k)) return k;
    return -1;
  };
  int32_t premiere = -1;
  if (deA.size() <= deB.size()) {
    for (const int32_t j : deA)
      if (porteeAussiPar(deB, j) >= 0) {
        // A's indices are visited in increasing order, so the first match is the answer.
        premiere = j;
        break;
      }
  } else {
    for (const int32_t k : deB) {
      const int32_t j = porteeAussiPar(deA, k);
      // B's order says nothing about A's, so all of B is walked and the minimum kept. With A = {1,
      // 4, 6, 8} and B = {2, 7}, where 2 shares its name with 6 and 7 with 4, the matches are 6,
      // then 4, and 4 wins.
      if (j >= 0 && (premiere < 0 || j < premiere)) premiere = j;
    }
  }
  if (premiere < 0) return false;
  // Searched again by name, so the curve returned may be an earlier one than premiere. The search
  // succeeds because premiere passed the same one in indexAssocies().
  pv_courbe = f_markagesCourbes.Element(indexMarkageCourbe(f_markagesCourbes.Element(premiere).Nom));
  return true;
}

// ---- Dependencies of the actions

namespace {

std::string gauge_entree(const t_array_strings& p_tab, size_t p_i) {
  return p_i < p_tab.size() ? p_tab[p_i] : std::string();
}

// Positions past the end are dropped, not filled in, so the result can be shorter than asked:
// positions 1, 2 and 3 of a three-entry list give two names.
t_array_strings gauge_choisir(const t_array_strings& p_tab, std::initializer_list<size_t> p_positions) {
  t_array_strings r;
  for (size_t i : p_positions)
    if (i < p_tab.size()) r.push_back(p_tab[i]);
  return r;
}

}  // namespace

// The meaning of an input depends on its position and the action type: a geodesic from a point to
// a curve has the curve at 0 and the point at 1. A change in that order must be made here and in
// GetCourbesEntreeAction() together, or the dependencies go wrong.
t_array_strings t_gaugeParameters::GetPointsEntreeAction(int32_t p_indiceAction) const {
  const t_array_strings in = f_actions->getInputTab(p_indiceAction);
  switch (f_actions->getType(p_indiceAction)) {
    case GEODESIC_BETWEEN_POINT:
    case STRAIGHT_LINE: return gauge_choisir(in, {0, 1});
    case GEODESIC_BETWEEN_POINT_AND_CURVE:
    case PROJECTION_POINT_ON_CURVE: return gauge_choisir(in, {1});
    case POSITION_POINT_ON_CURVE_DIST_POINT: return gauge_choisir(in, {2});
    case ANGLE: return gauge_choisir(in, {0, 1, 2, 3});
    default: return {};
  }
}

t_array_strings t_gaugeParameters::GetCourbesEntreeAction(int32_t p_indiceAction) const {
  const t_array_strings in = f_actions->getInputTab(p_indiceAction);
  switch (f_actions->getType(p_indiceAction)) {
    case POSITION_POINT_ON_CURVE:
    case GEODESIC_BETWEEN_POINT_AND_CURVE:
    case POSITION_POINT_ON_CURVE_DIST_POINT:
    case EXTEND_CURVE: return gauge_choisir(in, {0});
    case PROJECTION_POINT_ON_CURVE: return gauge_choisir(in, {0, 2});
    case LONGEST_GEODESIK:
    case INTERSECTION_CURVE: return gauge_choisir(in, {0, 1});
    case FORMULA: {
      // Every curve whose bracketed name occurs in the formula.
      t_array_strings r;
      const std::string formule = gauge_entree(in, 0);
      for (int32_t i = 0; i < f_markagesCourbes.Count(); ++i) {
        const std::string nom = f_markagesCourbes.GET_valeur(i).Nom;
        // The brackets keep one name from matching inside another: "[Luff]" does not occur in
        // "[Luff_iLt]". A curve named Girth is found as "[Girth]", but its stored name is
        // returned.
        const std::string cherche = !nom.empty() && nom.front() == '[' ? nom : "[" + nom + "]";
        if (formule.find(cherche) != std::string::npos) r.push_back(nom);
      }
      return r;
    }
    default: return {};
  }
}

t_array_strings t_gaugeParameters::GetPointsSortieAction(int32_t p_indiceAction) const {
  const t_array_strings out = f_actions->getOutputTab(p_indiceAction);
  switch (f_actions->getType(p_indiceAction)) {
    case POSITION_POINT_ON_CURVE:
    case PROJECTION_POINT_ON_CURVE:
    case POSITION_POINT_ON_CURVE_DIST_POINT:
    case INTERSECTION_CURVE: return gauge_choisir(out, {0});
    case GEODESIC_BETWEEN_POINT_AND_CURVE:
    case EXTEND_CURVE: return gauge_choisir(out, {1});
    case LONGEST_GEODESIK: return gauge_choisir(out, {1, 2});
    // These two point names are fixed and do not come from the action's outputs.
    case SMW: return {"SMW1", "SMW2"};
    default: return {};
  }
}

t_array_strings t_gaugeParameters::GetCourbesSortieAction(int32_t p_indiceAction) const {
  const t_array_strings out = f_actions->getOutputTab(p_indiceAction);
  switch (f_actions->getType(p_indiceAction)) {
    case GEODESIC_BETWEEN_POINT:
    case FORMULA:
    case LONGEST_GEODESIK:
    case ANGLE:
    case STRAIGHT_LINE:
    case EXTEND_CURVE: return gauge_choisir(out, {0});
    case POSITION_POINT_ON_CURVE: return gauge_choisir(out, {1, 2});
    case GEODESIC_BETWEEN_POINT_AND_CURVE: return gauge_choisir(out, {0, 2, 3});
    case PROJECTION_POINT_ON_CURVE: return gauge_choisir(out, {1, 2, 3});
    // The curve output is optional here: an absent or empty name means that the action produces
    // only its point.
    case INTERSECTION_CURVE: return gauge_entree(out, 1).empty() ? t_array_strings{} : gauge_choisir(out, {1});
    case SMW: return gauge_choisir(out, {0, 1, 2, 3, 4, 5, 6, 7});
    default: return {};
  }
}

bool t_gaugeParameters::ActionProduitPoint(const std::string& p_nom, int32_t p_indiceAction) const {
  const t_array_strings noms = GetPointsSortieAction(p_indiceAction);
  return std::find(noms.begin(), noms.end(), p_nom) != noms.end();
}

bool t_gaugeParameters::ActionProduitCourbe(const std::string& p_nom, int32_t p_indiceAction) const {
  const t_array_strings noms = GetCourbesSortieAction(p_indiceAction);
  return std::find(noms.begin(), noms.end(), p_nom) != noms.end();
}

// ---- Selection

void t_gaugeParameters::makeDisplayMarkeFromSelectedList(const TStringList& p_noms, bool p_avecSousActions) {
  // The old selection is dropped first, so names that match nothing leave an empty one.
  f_indicesPointsSelectionnes.vider();
  f_indicesCourbesSelectionnes.vider();
  f_indicesActionsSelectionnes.vider();
  if (!p_avecSousActions) {
    for (const std::string& nom : p_noms.Lines())
      if (const int32_t i = Get_indexCourbe(nom); i >= 0) f_indicesCourbesSelectionnes.ajouter(i);
    return;
  }
  const int32_t nbActions = f_actions->Count();
  // One flag per index removes repeats, and the lists filled from the flags at the end come out in
  // increasing order, whatever order the dependencies were visited in.
  std::vector<bool> courbes(size_t(f_markagesCourbes.Count()), false);
  std::vector<bool> points(size_t(f_markagesPoints.Count()), false);
  std::vector<bool> actions(size_t(nbActions), false);
  // The first action that outputs the name, or -1 for names no action makes, such as the base
  // markings, where the climb through the dependencies ends.
  auto premiereQuiProduit = [&](const std::string& p_nom, bool p_point) {
    for (int32_t a = 0; a < nbActions; ++a)
      if (p_point ? ActionProduitPoint(p_nom, a) : ActionProduitCourbe(p_nom, a)) return a;
    return -1;
  };
  auto marquerPoint = [&](const std::string& n) {
    if (const int32_t i = Get_indexPoint(n); i >= 0) points[size_t(i)] = true;
  };
  auto marquerCourbe = [&](const std::string& n) {
    if (const int32_t i = Get_indexCourbe(n); i >= 0) courbes[size_t(i)] = true;
  };
  // Marks what an action reads and writes, then does the same for the actions that made its
  // inputs. A formula on [G], where G joins Tack to P and P is placed on [Luff], selects three
  // actions and also marks G, P, Tack and [Luff].
  std::function<void(int32_t)> marquerDependances = [&](int32_t a) {
    const t_array_strings pointsLus = GetPointsEntreeAction(a);
    const t_array_strings courbesLues = GetCourbesEntreeAction(a);
    for (const auto& n : pointsLus) marquerPoint(n);
    for (const auto& n : courbesLues) marquerCourbe(n);
    for (const auto& n : GetPointsSortieAction(a)) marquerPoint(n);
    for (const auto& n : GetCourbesSortieAction(a)) marquerCourbe(n);
    auto suivre = [&](int32_t d) {
      // The flag is set before the recursive call, so actions that depend on each other end the
      // recursion, and shared dependencies are walked once.
      if (d < 0 || actions[size_t(d)]) return;
      actions[size_t(d)] = true;
      marquerDependances(d);
    };
    for (const auto& n : pointsLus) suivre(premiereQuiProduit(n, true));
    for (const auto& n : courbesLues) suivre(premiereQuiProduit(n, false));
  };
  for (const std::string& nom : p_noms.Lines()) {
    const int32_t i = Get_indexCourbe(nom);
    if (i < 0) continue;
    courbes[size_t(i)] = true;
    const int32_t a = premiereQuiProduit(nom, false);
    if (a < 0) continue;
    actions[size_t(a)] = true;
    marquerDependances(a);
  }
  for (size_t i = 0; i < courbes.size(); ++i)
    if (courbes[i]) f_indicesCourbesSelectionnes.ajouter(int32_t(i));
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i]) f_indicesPointsSelectionnes.ajouter(int32_t(i));
  for (size_t i = 0; i < actions.size(); ++i)
    if (actions[i]) f_indicesActionsSelectionnes.ajouter(int32_t(i));
  for (const std::string& nom : p_noms.Lines())
    if (const int32_t i = Get_indexCourbe(nom); i >= 0) f_indicesCourbesSelectionnes.ajouter(i);
}

// The indices refer to f_nomsPolygoneUsedForGauge, not to the curve list, so they are turned into
// names first. Indices out of range are skipped.
void t_gaugeParameters::setListIndexJaugeSelectedForView(const t_liste_indice& p_indices, bool p_avecSousActions) {
  TStringList noms;
  for (int32_t k = 0; k < p_indices.Count(); ++k) {
    const int32_t i = p_indices.get_valeur(k);
    if (i >= 0 && i < f_nomsPolygoneUsedForGauge.Count()) noms.Add(f_nomsPolygoneUsedForGauge[i]);
  }
  makeDisplayMarkeFromSelectedList(noms, p_avecSousActions);
}

// Reuses the display selection to collect the actions behind one measure, so the current selection
// is replaced as a side effect. An unknown name, or a curve no action makes, gives an empty list.
std::unique_ptr<t_liste_actions> t_gaugeParameters::GetActionsListeCopyForAMRU(const std::string& p_nomMesure) {
  TStringList noms;
  noms.Add(p_nomMesure);
  makeDisplayMarkeFromSelectedList(noms, /*p_avecSousActions=*/true);
  auto liste = std::make_unique<t_liste_actions>();
  // The selected actions come in increasing index, so the copy keeps their relative order, and a
  // producer placed before its users stays before them.
  for (int32_t k = 0; k < f_indicesActionsSelectionnes.Count(); ++k) {
    const int32_t a = f_indicesActionsSelectionnes.get_valeur(k);
    liste->AddAction(f_actions->getType(a), f_actions->getInputTab(a), f_actions->getOutputTab(a));
  }
  return liste;
}
