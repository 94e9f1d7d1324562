// The production-details values of the measurement rules, the zone seams on the luff,
// the broadseaming, the mould shape and the software object's work data. Dimensionless
// shape values as the shape services give them; angles in degrees.

#include <cmath>
#include <memory>
#include <numbers>

#include "config/UnitTrimoraSoftware.h"
#include "config/gauge_parameters.h"
#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_mesures.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "report/production_details_evaluation.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/zone_requetes.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"

namespace {

// Positions number the values of an item. Each family below is a contiguous run, so an index is
// the position minus the start: name n is at 15 + n and its value at 35 + n, for n below 20.
// Changing a start or a length moves what existing positions read.
constexpr int32_t kPosMRuleName = 15;
constexpr int32_t kPosMRuleValue = 35;
constexpr int32_t kNbRegles = 20;
// From here to the reference lengths the runs touch: 863 is the count, 864 to 923 the edges, 924
// to 993 the panels and 994 to 999 the lengths. ComputeProdDetailShapeValue tests them as one
// block of 137.
constexpr int32_t kPosBroadseamingNbPt = 863;
constexpr int32_t kPosBordsBroadseaming = 864;  // six edge families of 10
constexpr int32_t kPosBroadseams = 924;         // seven per-panel families of 10
constexpr int32_t kPosRefLengths = 994;
constexpr int32_t kPosBroadseamingNbSeams = 3268;
constexpr int32_t kNbBroadseaming = 10;
constexpr int32_t kPosOutlineValues = 1000;  // eight curves of six values
constexpr int32_t kPosProfilesNb = 1048;
constexpr int32_t kPosProfiles = 1049;  // nine values per control section
constexpr int32_t kNbProfiles = 20;
constexpr int32_t kPosVariables = 1229;
constexpr int32_t kPosZoneSeamsOnLuffNb = 1289;
constexpr int32_t kPosDPIToolIds = 2291;
constexpr int32_t kPosDPIToolValues = 2311;
constexpr int32_t kNbOutils = 20;
constexpr int32_t kPosBattenEI = 2963;           // five families of 20
constexpr int32_t kPosBattenOutlineAngle = 3133;  // four families of 20
constexpr int32_t kNbLattesForme = 20;
constexpr int32_t kPosApprox = 3063;   // nine values per approximate station
constexpr int32_t kPosSlices = 3099;   // seven values per fixed station
constexpr int32_t kPosTangentes = 3216;
constexpr int32_t kPosStations = 3269;
// Luff heights as fractions, shared by the approximate stations and the fixed slices, so index k
// means the same height in both families.
constexpr float kHauteursStations[4] = {0.25f, 0.5f, 0.75f, 0.87f};
constexpr double kDegresParRadianForme = 180.0 / std::numbers::pi;

// Finds the rule by its index in the gauge list, then evaluates it by name. Without gauge
// parameters, or past the end of the list, there is no value.
t_ProdDetailValue valeurRegle(int32_t p_n, bool p_valeur) {
  t_interfaceGaugeParameters* regles = HoteLogiciel().GetCurrentGaugeParameters();
  if (!regles || p_n >= regles->f_nomsPolygoneUsedForGauge.Count()) return {};
  const std::string nom = regles->f_nomsPolygoneUsedForGauge[p_n];
  if (!p_valeur) return t_ProdDetailValue::Texte(nom);
  std::string texte, commentaire, avertissement, unite;
  t_TypeMesure type{};
  double valeur = 0;
  // A rule that exists but cannot be evaluated shows a text, which tells it apart from a position
  // with no rule.
  if (!regles->RetourneValeurGauge(nom, texte, commentaire, avertissement, unite, type, valeur))
    return t_ProdDetailValue::Texte("Error");
  // A text given by the rule wins over its number. The comment, warning and unit are filled by the
  // call but not passed on.
  return texte.empty() ? t_ProdDetailValue::Reel(valeur) : t_ProdDetailValue::Texte(texte);
}

t_arbre_zones* arbreForme(t_plan_de_coupe* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// ---- Broadseaming

struct t_bordBroadseaming {
  // Member pointers let one function serve six edges: bord gives the reference edge, creux its
  // hollows, and axe the direction in which a hollow's displacement counts as positive.
  t_polygone_2d* (t_VoileSk::*bord)();
  t_liste_polygone_2d* (t_VoileSk::*creux)();
  t_vect2 axe;
};

// The order is part of the position numbering: the index is both the family from 864 and the
// reference length from 994. Position 996 therefore gives the length used as divisor by positions
// 884 to 893.
const t_bordBroadseaming kBordsBroadseaming[6] = {
    {&t_VoileSk::guindantBeforeBroadSeaming, &t_VoileSk::listePolyCreuxGuindantBefore, {1, 0}},
    {&t_VoileSk::GuindantAfterBroadseaming, &t_VoileSk::listePolyCreuxGuindantAfter, {1, 0}},
    {&t_VoileSk::chuteBeforeBroadseaming, &t_VoileSk::listePolyCreuxChuteBefore, {-1, 0}},
    {&t_VoileSk::ChuteAfterBroadseaming, &t_VoileSk::listePolyCreuxChuteAfter, {-1, 0}},
    {&t_VoileSk::BordureAfterBroadseaming, &t_VoileSk::listePolyCreuxBordureAfter, {0, -1}},
    {&t_VoileSk::miterBeforeBroadseaming, &t_VoileSk::listePolyCreuxMiterBefore, {1, 0}},
};

// The flat edges are computed from the skeleton and the mould on first use.
bool aPlatsCalculables(t_VoileSk& p_voile) { return p_voile.skeleton() && p_voile.surfaceMoule(); }

// The first-to-last length of a flat polyline; -1 without one.
double longueurCorde2d(const t_polygone_2d* p_poly) {
  // The result is the straight distance between the end points, not the developed length. The -1
  // cannot be confused with a length, and the callers rely on that.
  if (!p_poly || p_poly->Count() == 0) return -1;
  const t_vect2 a = p_poly->get_element(0), b = p_poly->get_element(p_poly->Count() - 1);
  return std::hypot(double(b[0]) - double(a[0]), double(b[1]) - double(a[1]));
}

// Projects the first-to-last displacement of hollow p_n on the family's axis and divides it by the
// edge's chord. A displacement of (0.02, 0.3) on an edge of 10 gives 0.002 with axis (1, 0) and
// -0.002 with axis (-1, 0).
t_ProdDetailValue valeurBordBroadseaming(t_VoileSk& p_voile, int32_t p_famille, int32_t p_n) {
  // The number of hollows is one less than the division count, the same figure as position 863
  // reports: 5 divisions leave indices 0 to 3.
  if (p_n >= p_voile.edgesDivisionCount() - 1 || !aPlatsCalculables(p_voile)) return {};
  const t_bordBroadseaming& f = kBordsBroadseaming[p_famille];
  // The floor replaces both a zero chord and the -1 of a missing edge, so the divisor stays
  // positive and the sign of d is kept.
  const double L = std::max(longueurCorde2d((p_voile.*f.bord)()), 1e-8);
  t_liste_polygone_2d* creux = (p_voile.*f.creux)();
  if (!creux || p_n >= creux->Count() || !creux->get_element(p_n) || creux->get_element(p_n)->Count() == 0) return {};
  const t_polygone_2d& poly = *creux->get_element(p_n);
  const t_vect2 a = poly.get_element(0), b = poly.get_element(poly.Count() - 1);
  const double d = (double(b[0]) - double(a[0])) * double(f.axe[0]) + (double(b[1]) - double(a[1])) * double(f.axe[1]);
  return t_ProdDetailValue::Reel(d / L);
}

// ---- Mould shape

// Roach (even g) and twist curves of luff, head, leech and foot; nil without the edge.
t_courbe* courbeOutline(t_VoileSk& p_voile, int32_t p_g) {
  t_skeleton* sk = p_voile.skeleton();
  if (!sk || !sk->f_Contour) return nullptr;
  t_Contour& c = *sk->f_Contour;
  // Half of p_g picks the edge and its parity the curve: 5 gives edge 2, the leech, and its twist.
  // The pointer returned still belongs to the contour.
  const std::unique_ptr<t_bicourbe>* bords[4] = {&c.f_guindant, &c.f_corne, &c.f_chute, &c.f_bordure};
  t_bicourbe* bord = bords[p_g / 2]->get();
  if (!bord) return nullptr;
  return p_g % 2 == 0 ? bord->f_rond.get() : bord->f_devers.get();
}

t_courbe* deversBordure(t_VoileSk& p_voile) { return courbeOutline(p_voile, 7); }

// The empty reference curve and the zero point fill arguments that matter to the twist
// measurement, which valeurProfil requests with its own call.
float caracteristique(int32_t p_mesure, t_courbe& p_courbe) {
  return ValeurCaracteristiqueCourbe(p_mesure, p_courbe, nullptr, /*p_dimensionnel=*/false, t_vect3{0, 0, 0}, nullptr);
}

// Offsets 0-7 (LuffHeight … Exit), 8 and 9 (tangent lengths) and 10 (twist) of a section.
t_ProdDetailValue valeurProfil(t_VoileSk& p_voile, t_Profil* p_section, int32_t p_offset) {
  // Offsets 2 to 7 become measure codes 0 to 5, so offset 4 asks for code 2. Offsets 8 and 9 are
  // passed on as they are, and 10 falls through to the twist.
  if (!p_section) return {};
  if (p_offset == 0) return t_ProdDetailValue::Reel(double(p_section->hauteurGu()));
  if (p_offset == 1) return t_ProdDetailValue::Reel(double(p_section->hauteurCh()));
  if (p_offset <= 7) return t_ProdDetailValue::Reel(double(caracteristique(p_offset - 2, *p_section)));
  if (p_offset <= 9) return t_ProdDetailValue::Reel(double(caracteristique(p_offset, *p_section)));
  // Decided here: without a foot edge there is nothing to measure the twist against.
  t_courbe* pied = deversBordure(p_voile);
  if (!pied) return t_ProdDetailValue::Reel(0);
  // No test of the skeleton is needed: pied comes from courbeOutline, which returns nil without
  // one.
  const t_vect3 tete = p_voile.skeleton()->GetTriangle().drisse;
  return t_ProdDetailValue::Reel(
      double(ValeurCaracteristiqueCourbe(mc_AngleCorde, *p_section, pied, /*p_dimensionnel=*/false, tete, nullptr)));
}

t_Profil* sectionN(t_VoileSk& p_voile, int32_t p_n) {
  t_skeleton* sk = p_voile.skeleton();
  return sk && p_n < sk->NbSectionsDeControle() ? sk->get_sectionDeControle(p_n) : nullptr;
}

// Uses an existing control section chosen for the station's height, whereas valeursTranche cuts
// the mould itself. A negative id means that no section was found.
t_Profil* sectionApprochee(t_VoileSk& p_voile, int32_t p_k) {
  t_skeleton* sk = p_voile.skeleton();
  if (!sk || sk->NbSectionsDeControle() == 0) return nullptr;
  const int32_t id = sk->ReturnIdSectionControleAtHauteurGu(kHauteursStations[p_k], /*p_approx=*/true);
  return id >= 0 ? sk->get_sectionDeControle(id) : nullptr;
}

// Camber, draft, front, back, entry, exit and twist of the mould sliced at the luff
// height; false when the mould gives no section there.
bool valeursTranche(t_VoileSk& p_voile, float p_hauteur, double pv_valeurs[7]) {
  t_skeleton* sk = p_voile.skeleton();
  if (!sk || !p_voile.surfaceMoule()) return false;
  t_liste_reels hauteurs;
  // One height is asked for, so the first slice is the one read. It needs two points or more
  // because its ends define the chord.
  hauteurs.Ajouter(p_hauteur);
  t_liste_polygone_3d tranches;
  p_voile.FillListSlicesMoule(hauteurs, hauteurs, nullptr, nullptr, tranches, nullptr, PERPENTO_PLAN_PRINCIPAL);
  if (tranches.Count() == 0 || !tranches.get_element(0) || tranches.get_element(0)->Count() < 2) return false;
  const t_polygone_3d& tranche = *tranches.get_element(0);
  const t_vect3 premier = tranche.get_element(0), dernier = tranche.get_element(tranche.Count() - 1);
  const t_triangle T = sk->GetTriangle();
  t_vect3 c{}, l{}, n{}, w{};
  // c is the chord from the slice's first point to its last, and l the luff from tack to head.
  for (size_t k = 0; k < 3; ++k) {
    c[k] = dernier[k] - premier[k];
    l[k] = T.drisse[k] - T.amure[k];
  }
  // Builds the measuring frame: n is perpendicular to luff and chord, w to chord and n. With the
  // chord along x and the luff along z, n is y and w is z. Normalising after both products is
  // enough, as they serve for direction only.
  normer_3d(l);
  produit_vectoriel_3d(l, c, n);
  produit_vectoriel_3d(c, n, w);
  normer_3d(c);
  normer_3d(n);
  normer_3d(w);
  std::unique_ptr<t_polygone_2d> plan = ProjeterPoly3dSurPlan2d(tranche, premier, c, n, w);
  if (!plan) return false;
  // Repeated points and spikes are removed before measuring, since the entry and exit values
  // depend on the shape of the polyline near its ends.
  plan->retirer_doublons_consecutif(0.0001f, /*p_gardeCoin=*/false, /*p_conserveExtremiteEnPriorite=*/false);
  plan->retirerPointesPolyOuvert(0.31415927f);
  float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, camber50 = 0;
  plan->SortirValeurPrecise(front, draft, camber, back, entree, sortie, camber50, 0);
  // The measuring call returns front, draft, camber; the positions expect camber, draft, front.
  // This array makes the change of order, and camber50 is dropped.
  const double valeurs[6] = {camber, draft, front, back, entree, sortie};
  for (int i = 0; i < 6; ++i) pv_valeurs[i] = valeurs[i];
  // The twist stays 0 without a foot twist curve, as in valeurProfil. Otherwise the angle arrives
  // in radians and is stored in degrees: 0.1 becomes about 5.73.
  pv_valeurs[6] = 0;
  // Our slices run from the luff to the leech, as the control sections do: their ends go
  // in the sections' order, so an untwisted sail reads 0 here too (not a half turn).
  if (t_courbe* pied = deversBordure(p_voile))
    pv_valeurs[6] =
        double(AnglePointDansTriangle3d(pied->Point1(), pied->Point2(), T.drisse, premier, dernier)) *
        kDegresParRadianForme;
  return true;
}

// Checks the outer index alone. The component must exist in each element, which callers ensure by
// limiting the number of families in their position range.
template <class T>
t_ProdDetailValue valeurListe(const std::vector<T>& p_liste, int32_t p_n, size_t p_composante) {
  if (size_t(p_n) >= p_liste.size()) return {};
  return t_ProdDetailValue::Reel(double(p_liste[size_t(p_n)][p_composante]));
}

t_ProdDetailValue valeurTexteListe(const std::vector<std::string>& p_liste, int32_t p_n) {
  return size_t(p_n) < p_liste.size() ? t_ProdDetailValue::Texte(p_liste[size_t(p_n)]) : t_ProdDetailValue();
}

// The range excludes its end: with start 15 and length 20, position 34 is inside and 35 is not.
bool dans(int32_t p_position, int32_t p_premiere, int32_t p_nb) {
  return p_position >= p_premiere && p_position < p_premiere + p_nb;
}

// Dispatches a position to its family. The ranges do not overlap, so the order of the tests is
// free. A new family must also be added to the test in ComputeProdDetailShapeValue, or its
// positions never get here.
t_ProdDetailValue valeurForme(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_position) {
  const t_ProdDetailsWorkData& travail = p_software.f_prodDetailsWorkData;
  if (dans(p_position, kPosMRuleName, kNbRegles)) return valeurRegle(p_position - kPosMRuleName, false);
  if (dans(p_position, kPosMRuleValue, kNbRegles)) return valeurRegle(p_position - kPosMRuleValue, true);
  if (p_position == kPosZoneSeamsOnLuffNb || dans(p_position, kPosZoneSeamsOnLuffNb + 1, kNbRegles)) {
    t_arbre_zones* a = arbreForme(p_voile.PlanDeCoupe());
    if (!a) return {};
    t_liste_reels positions;
    // One call gives both the count and the luff positions. Seam n is at 1290 + n, and the smaller
    // of the count and the list size limits the reading.
    const int32_t nb = zone_requetes::RetourneNbZoneSeamsOnLuff(*a, &positions, nullptr);
    if (p_position == kPosZoneSeamsOnLuffNb) return t_ProdDetailValue::Entier(nb);
    const int32_t n = p_position - kPosZoneSeamsOnLuffNb - 1;
    return n < std::min(nb, positions.Count()) ? t_ProdDetailValue::Reel(double(positions.GET_valeur(n)))
                                               : t_ProdDetailValue();
  }
  if (p_position == kPosBroadseamingNbPt) return t_ProdDetailValue::Entier(p_voile.edgesDivisionCount() - 1);
  if (p_position == kPosBroadseamingNbSeams)
    return t_ProdDetailValue::Entier(p_voile.BeforeBroadseamingPanelsNumber() - 1);
  // Ten positions per edge: 887 is 23 past the start, hence family 2, the leech before
  // broadseaming, and hollow 3.
  if (dans(p_position, kPosBordsBroadseaming, 6 * kNbBroadseaming))
    return valeurBordBroadseaming(p_voile, (p_position - kPosBordsBroadseaming) / kNbBroadseaming,
                                  (p_position - kPosBordsBroadseaming) % kNbBroadseaming);
  if (dans(p_position, kPosBroadseams, 7 * kNbBroadseaming)) {
    // Positions run by family, but the work data is stored by panel, so the indices swap: 936 is
    // 12 past the start and reads element 1 of panel entry 2.
    const int32_t n = (p_position - kPosBroadseams) % kNbBroadseaming;
    const size_t m = size_t((p_position - kPosBroadseams) / kNbBroadseaming);
    if (n >= p_voile.BeforeBroadseamingPanelsNumber() - 1 || size_t(n) >= travail.f_broadseamsParPanneau.size())
      return {};
    const std::vector<double>& liste = travail.f_broadseamsParPanneau[size_t(n)];
    return m < liste.size() ? t_ProdDetailValue::Reel(liste[m]) : t_ProdDetailValue();
  }
  if (dans(p_position, kPosRefLengths, 6)) {
    if (!aPlatsCalculables(p_voile)) return {};
    const double L = longueurCorde2d((p_voile.*kBordsBroadseaming[p_position - kPosRefLengths].bord)());
    // Here the -1 of a missing edge becomes no value, so it is never printed as a length.
    return L < 0 ? t_ProdDetailValue() : t_ProdDetailValue::Reel(L);
  }
  // Six measures per curve: 1013 is 13 past the start, so curve 2, the head's roach, and measure
  // 1. A missing curve reads 0, not an empty value.
  if (dans(p_position, kPosOutlineValues, 48)) {
    t_courbe* courbe = courbeOutline(p_voile, (p_position - kPosOutlineValues) / 6);
    return t_ProdDetailValue::Reel(courbe ? double(caracteristique((p_position - kPosOutlineValues) % 6, *courbe)) : 0);
  }
  if (dans(p_position, kPosTangentes + 48, 4)) {
    const int32_t i = p_position - kPosTangentes - 48;
    // Curves 3 and 7 are the twists of head and foot, with two tangent lengths each.
    t_courbe* courbe = courbeOutline(p_voile, i < 2 ? 3 : 7);
    return t_ProdDetailValue::Reel(courbe ? double(caracteristique(mc_TangenteAvant + i % 2, *courbe)) : 0);
  }
  // Seven stations per curve, as the offset at the start is fixed at 0. Position 3280 is 11 past
  // the start: curve 1, station 5.
  if (dans(p_position, kPosStations, 56)) {
    t_courbe* courbe = courbeOutline(p_voile, (p_position - kPosStations) / 7);
    if (!courbe) return t_ProdDetailValue::Reel(0);
    double r[8];
    GetCurveOffsetsAt8ths(*courbe, r);
    return t_ProdDetailValue::Reel(GetCurveOffsetRatio(r, (p_position - kPosStations) % 7 + 1));
  }
  if (p_position == kPosProfilesNb) {
    t_skeleton* sk = p_voile.skeleton();
    return sk ? t_ProdDetailValue::Entier(sk->NbSectionsDeControle()) : t_ProdDetailValue();
  }
  // Nine values per section: offsets 0-7, then the twist.
  auto offsetNeuf = [](int32_t i) { return i == 8 ? 10 : i; };
  // Position 1066 is 17 past the start: section 1, ninth value, which offsetNeuf turns into offset
  // 10, the twist. Without that step 8 would give a tangent length.
  if (dans(p_position, kPosProfiles, 9 * kNbProfiles)) {
    const int32_t i = p_position - kPosProfiles;
    return valeurProfil(p_voile, sectionN(p_voile, i / 9), offsetNeuf(i % 9));
  }
  if (dans(p_position, kPosTangentes, 2 * kNbProfiles)) {
    const int32_t i = p_position - kPosTangentes;
    return valeurProfil(p_voile, sectionN(p_voile, i / 2), 8 + i % 2);
  }
  // Four stations of nine values: 3082 is 19 past the start, so station 2 at height 0.75 and
  // offset 1.
  if (dans(p_position, kPosApprox, 36)) {
    const int32_t i = p_position - kPosApprox;
    return valeurProfil(p_voile, sectionApprochee(p_voile, i / 9), offsetNeuf(i % 9));
  }
  if (dans(p_position, kPosTangentes + 2 * kNbProfiles, 8)) {
    const int32_t i = p_position - kPosTangentes - 2 * kNbProfiles;
    return valeurProfil(p_voile, sectionApprochee(p_voile, i / 2), 8 + i % 2);
  }
  if (dans(p_position, kPosSlices, 28)) {
    double valeurs[7];
    const int32_t i = p_position - kPosSlices;
    // The mould is sliced again for each position requested, even when the seven values belong to
    // one station. Position 3110 is 11 past the start: height 0.5, value 4, the entry.
    if (!valeursTranche(p_voile, kHauteursStations[i / 7], valeurs)) return {};
    return t_ProdDetailValue::Reel(valeurs[i % 7]);
  }
  if (dans(p_position, kPosVariables, 3 * kNbProfiles)) {
    const int32_t i = p_position - kPosVariables;
    // Names, values and units alternate by variable. The list of names decides whether the
    // variable exists; a shorter list of values or units gives an empty cell.
    if (size_t(i / 3) >= travail.f_sailVariableNames.size()) return {};
    const std::vector<std::string>* listes[3] = {&travail.f_sailVariableNames, &travail.f_sailVariableValues,
                                                 &travail.f_sailVariableUnits};
    return valeurTexteListe(*listes[i % 3], i / 3);
  }
  if (dans(p_position, kPosDPIToolIds, kNbOutils)) return valeurTexteListe(travail.f_dpiToolIds, p_position - kPosDPIToolIds);
  if (dans(p_position, kPosDPIToolValues, kNbOutils)) {
    const size_t n = size_t(p_position - kPosDPIToolValues);
    return n < travail.f_dpiToolValues.size() ? t_ProdDetailValue::Reel(travail.f_dpiToolValues[n])
                                              : t_ProdDetailValue();
  }
  if (dans(p_position, kPosBattenEI, 5 * kNbLattesForme)) {
    // Families run over 20 battens each: 2986 is 23 past the start, so batten 3 and component 1.
    const int32_t i = p_position - kPosBattenEI;
    return valeurListe(travail.f_battenStiffness, i % kNbLattesForme, size_t(i / kNbLattesForme));
  }
  if (dans(p_position, kPosBattenOutlineAngle, 4 * kNbLattesForme)) {
    const int32_t i = p_position - kPosBattenOutlineAngle;
    t_ProdDetailValue v =
        valeurListe(travail.f_battenOutlineAngles, i % kNbLattesForme, size_t(i / kNbLattesForme));
    // The work data holds radians: 0.5 is reported as about 28.65 degrees. An absent value is left
    // as it is.
    if (!v.IsNone()) v.reel = v.reel / std::numbers::pi * 180.0;
    return v;
  }
  return {};
}

}  // namespace

// Reads the dimensionless curve at each eighth and scales the ordinate by 100. The caller provides
// eight entries; an empty polyline fills them with 0.
void GetCurveOffsetsAt8ths(t_courbe& p_courbe, double pv_offsets[8]) {
  pv_offsets[0] = 0;
  const t_polygone_2d& poly = p_courbe.Polygone2d_adim();
  for (int32_t i = 1; i <= 7; ++i)
    pv_offsets[i] = poly.Count() == 0 ? 0.0 : 100.0 * double(poly.PointaPos(float(i) / 8.0f, true)[1]);
}

// The middle station returns its own offset; the others return a percentage of it. With 10 in the
// middle and 7.5 at station 2, the result is 75. A middle offset near 0 gives 0 and avoids the
// division.
double GetCurveOffsetRatio(const double p_offsets[8], int32_t p_station) {
  if (p_station == 4) return p_offsets[4];
  if (std::fabs(p_offsets[4]) <= 1e-8) return 0;
  return p_offsets[p_station] / p_offsets[4] * 100.0;
}

// The result tells whether the position belongs to these families, not whether a value was found.
// On false pv_valeur is untouched; on true it may hold no value, including after an exception.
bool ComputeProdDetailShapeValue(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_position,
                                 t_ProdDetailValue& pv_valeur) {
  // Adjoining families are tested as one range: 64 from 3063 covers 36 approximate values and 28
  // slice values. Growing a family means checking these lengths too.
  const bool famille =
      dans(p_position, kPosMRuleName, 2 * kNbRegles) || dans(p_position, kPosBroadseamingNbPt, 137) ||
      dans(p_position, kPosOutlineValues, kPosZoneSeamsOnLuffNb + 1 + kNbRegles - kPosOutlineValues) ||
      dans(p_position, kPosDPIToolIds, 2 * kNbOutils) || dans(p_position, kPosBattenEI, 5 * kNbLattesForme) ||
      dans(p_position, kPosApprox, 64) || dans(p_position, kPosBattenOutlineAngle, 4 * kNbLattesForme) ||
      dans(p_position, kPosTangentes, kPosStations + 56 - kPosTangentes);
  if (!famille) return false;
  // Shape services that meet a degenerate sail give no value rather than raise.
  try {
    pv_valeur = valeurForme(p_software, p_voile, p_position);
  } catch (const std::exception&) {
    pv_valeur = {};
  }
  return true;
}
