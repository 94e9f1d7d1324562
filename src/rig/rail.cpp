// The rail element: construction, copies, the element record, DES text, the lines of
// its definitions, its mesh and anchorages, scaling and the report row.

#include "rig/rail.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/ancrages_induits_rig.h"
#include "rig/element_rig_references.h"
#include "rig/vecteurs_cst_rig.h"
#include "scene/element_rig_outils.h"

namespace {

// Below this a parabola's chord or depth direction is degenerate.
constexpr float kLongueurNulleRail = 1e-10f;
// Three points whose turn (sine of the angle at the middle one) stays below this lie on
// one line and give no circle.
constexpr float kSinusAlignesRail = 1e-6f;
// A rotation coefficient of at most this magnitude is no rotation link.
constexpr float kRotationNulleRail = 1e-6f;

// The vector from p_b to p_a.
t_vect3 ecartPointsRail(const t_vect3& p_a, const t_vect3& p_b) {
  return {p_a[0] - p_b[0], p_a[1] - p_b[1], p_a[2] - p_b[2]};
}

t_polygone_3d segmentRail(const t_param_ancrage_induit& p_param) {
  t_polygone_3d ligne;
  ligne.ajouter(p_param.PtRail1);
  ligne.ajouter(p_param.PtRail2);
  return ligne;
}

t_polygone_3d arcRail(const t_param_ancrage_induit& p_param) {
  const t_vect3 ab = ecartPointsRail(p_param.PtRailInter, p_param.PtRail1);
  const t_vect3 bc = ecartPointsRail(p_param.PtRail2, p_param.PtRailInter);
  t_vect3 tour;
  // The length of this product is |ab|·|bc|·sine of the turn, so the test below does not depend on
  // the rail's size. Written as a negation, it also sends coincident points and NaN to the
  // straight segment, which ignores the middle point.
  produit_vectoriel_3d(ab, bc, tour);
  // The circle routine does not see aligned points.
  if (!(norme_3d(tour) > kSinusAlignesRail * norme_3d(ab) * norme_3d(bc))) return segmentRail(p_param);
  t_vect3 centre, normale;
  float rayon = 0;
  bool echec = false;
  cercle_3_points_3d(p_param.PtRail1, p_param.PtRailInter, p_param.PtRail2, centre, rayon, normale, echec);
  // Second guard: a circle that fails or has no finite radius also falls back to the segment.
  if (echec || !std::isfinite(rayon)) return segmentRail(p_param);
  return *ArcCentreDebutFin3d(centre, p_param.PtRail1, p_param.PtRail2, normale);
}

// Builds the parabola in axes u along the chord and v across it, on the side of the intermediate
// point, with that point as control point in chord lengths. For ends (0,0,0) and (4,0,0) and
// intermediate point (1,2,0), the control point is (0.25, 0.5).
t_polygone_3d paraboleRail(const t_param_ancrage_induit& p_param) {
  const t_vect3 c = ecartPointsRail(p_param.PtRail2, p_param.PtRail1);
  const float l = norme_3d(c);
  const t_vect3 w = ecartPointsRail(p_param.PtRailInter, p_param.PtRail1);
  t_vect3 cw, v;
  produit_vectoriel_3d(c, w, cw);
  // (c × w) × c is the part of w square to the chord, times l². It vanishes when the intermediate
  // point lies on the chord or the ends coincide, and the segment is used instead.
  produit_vectoriel_3d(cw, c, v);
  const float lambda = norme_3d(v);
  if (!(lambda > kLongueurNulleRail && l > kLongueurNulleRail)) return segmentRail(p_param);
  const t_vect3 u{c[0] / l, c[1] / l, c[2] / l};
  const t_vect3 vChapeau{v[0] / lambda, v[1] / lambda, v[2] / lambda};
  t_courbe_parabolik courbe(p_param.PtRail1, p_param.PtRail2,
                            {vChapeau[0] * l, vChapeau[1] * l, vChapeau[2] * l});
  courbe.set_point_controle_adim(1, {produit_scalaire_3d(u, w) / l, produit_scalaire_3d(vChapeau, w) / l});
  return courbe.Polygone3d();
}

// The base of a definition's anchorage names.
std::string baseNomsRail(const t_param_ancrage_induit& p_param, const std::string& p_nomElem) {
  // Only a blank name is replaced; any other is kept as written, outer spaces included.
  return Trim(p_param.nom).empty() ? p_nomElem : p_param.nom;
}

std::string nomTravelerRail(const std::string& p_base, const std::string& p_nomTraveler) {
  return p_base + "_Traveler" + p_nomTraveler;
}

// A traveller without a name cannot be referred to: it gets no anchorage.
int32_t nbTravelersNommesRail(const t_param_ancrage_induit& p_param) {
  return std::min(p_param.f_listeTravelerPosition.Count(), p_param.f_listeTravelerNames.Count());
}

std::string nombreRapportRail(double p_valeur) {
  return ReelToStrChiffres(6, false, 4, p_valeur, -1, -1, false, false);
}

}  // namespace

// ---- Lines of the definitions

t_polygone_3d CalculerPolyligneAncrageInduit(const t_param_ancrage_induit& p_param) {
  // Mode 2 and any unlisted value take the parabola. Mode 0 gives a line of one point, with no
  // length.
  switch (p_param.modeAncrageInduit) {
    case 0: {
      t_polygone_3d point;
      point.ajouter(p_param.PtRail1);
      return point;
    }
    case 1:
      return segmentRail(p_param);
    case 3:
      return arcRail(p_param);
    default:
      return paraboleRail(p_param);
  }
}

t_polygone_3d ReechantillonnerPolyligneRail(const t_polygone_3d& p_poly, int32_t p_nb) {
  t_polygone_3d points;
  if (p_nb <= 0) return points;
  const float longueur = p_poly.longueur_dev();
  for (int32_t k = 0; k < p_nb; ++k) {
    // Equal steps with both ends included: a length of 6 and 4 points give 0, 2, 4 and 6. A single
    // point sits at the start, which also avoids dividing by zero.
    const float distance = p_nb < 2 ? 0.0f : float(double(longueur) * k / (p_nb - 1));
    points.ajouter(p_poly.PointaDev(distance, /*p_limitMin=*/false, /*p_limitMax=*/true));
  }
  return points;
}

// ---- Construction and copy

t_Rail::t_Rail() : t_Rail(std::make_unique<t_pRail>()) {}

// A null block is replaced by a default one, so the methods below use f_pRail without a check.
t_Rail::t_Rail(std::unique_ptr<t_pRail> p_pRail)
    : f_pRail(p_pRail ? std::move(p_pRail) : std::make_unique<t_pRail>()) {
  InitialiserRail();
}

t_Rail::~t_Rail() = default;

void t_Rail::InitialiserRail() {
  DemarrerElementRig(*this, RAIL, "RAIL");
}

// Builds no mesh: it only invalidates the current one, and ConstruireMaillage makes the next.
void t_Rail::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  t_ElementRig::invalider3D();
}

void t_Rail::trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                       bool p_onlyVisible, bool p_onlyUnlocked) {
  t_ElementRig::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  // The system name is compared without regard to case. p_onlyUnlocked is passed to the base
  // search but plays no part in adding the rail itself.
  if (SameText(f_pRail->f_Qel_System, p_Qel_System) && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

// ---- Element record and DES text

void t_Rail::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*f_pRail, [&](const std::string& l) { p_liste.Add(l); });
  // The "longueur" key carries diago, the size ConstruireMaillage gives to the anchorage marks.
  p_liste.Add("longueur=" + ReelToStrPoint(f_pRail->diago));
  if (f_pRail->listeParamsAncragesInduits->Count() > 0) {
    p_liste.Add(f_pRail->GetLigneAncragesInduits());
    p_liste.Add(f_pRail->GetLigneDescription());
  }
}

// ---- Mesh and anchorages

void t_Rail::ConstruireMaillage() {
  t_ElementRig::invalider3D();
  // The anchorages are emptied before any is added; otherwise each rebuild would add them all
  // again.
  ViderAncragesInduits();
  const float diago = f_pRail->diago;
  // Draws the mark and registers the named anchorage together, so that each anchorage has its
  // mark.
  auto ajouterAncrage = [this](const std::string& p_nom, const t_vect3& p_point, float p_taille) {
    AjouterMaillageAncrage(p_point, p_taille, {0, 0, 0, 0}, /*p_UseSpecificColor=*/false);
    AjouterAncrageInduit(p_nom, p_point, mat44_identite);
  };
  for (const auto& param : f_pRail->listeParamsAncragesInduits->Items()) {
    if (!param) continue;
    // A single-point definition uses its name as written: no number is added, and a blank one does
    // not fall back to the identifier.
    if (param->modeAncrageInduit == 0) {
      ajouterAncrage(param->nom, param->PtRail1, diago);
      continue;
    }
    const std::string base = baseNomsRail(*param, f_identificateur);
    const t_polygone_3d ligne = CalculerPolyligneAncrageInduit(*param);
    // A count of zero or less gives no points and no line, yet the travellers are still placed,
    // since they are measured on ligne.
    const t_polygone_3d points = ReechantillonnerPolyligneRail(ligne, param->nb);
    for (int32_t i = 0; i < points.Count(); ++i)
      ajouterAncrage(base + std::to_string(i), points.get_element(i), diago);
    // The line gets its own nodes, joined two by two: 4 points give 3 elements, and a single point
    // gives a node without any. -1 is not used as a node, because the first point has no
    // predecessor to join.
    int32_t precedent = -1;
    for (int32_t i = 0; i < points.Count(); ++i) {
      const int32_t noeud = Allouer_Noeud(points.get_element(i));
      if (i > 0) Allouer_maille({precedent, noeud});
      precedent = noeud;
    }
    for (int32_t j = 0; j < nbTravelersNommesRail(*param); ++j) {
      const float position = param->f_listeTravelerPosition.GET_valeur(j);
      // The position is a developed length from the start of the full line, not of the resampled
      // one, so it does not depend on nb. Neither end limits it, and the mark is twice the usual
      // size.
      const t_vect3 point = ligne.PointaDev(position, /*p_limitMin=*/false, /*p_limitMax=*/false);
      ajouterAncrage(nomTravelerRail(base, param->f_listeTravelerNames[j]), point, 2 * diago);
    }
  }
  f_maillage_Ok = true;
}

// Must give the names ConstruireMaillage would register if the rail were called p_nomElem; a
// change to the naming has to be made in both. With base "R", 2 points and a traveller "A", they
// are R0, R1 and R_TravelerA.
void t_Rail::FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                                     TStringList& p_listeNomsAncrages) {
  for (const auto& param : f_pRail->listeParamsAncragesInduits->Items()) {
    if (!param) continue;
    if (param->modeAncrageInduit == 0) {
      p_listeNomsAncrages.Add(param->nom);
      continue;
    }
    const std::string base = baseNomsRail(*param, p_nomElem);
    for (int32_t i = 0; i < param->nb; ++i) p_listeNomsAncrages.Add(base + std::to_string(i));
    for (int32_t j = 0; j < nbTravelersNommesRail(*param); ++j)
      p_listeNomsAncrages.Add(nomTravelerRail(base, param->f_listeTravelerNames[j]));
  }
}

// ---- Scaling, report

void t_Rail::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pRail& b = *f_pRail;
  const float f = p_facteur;
  b.diago *= f;
  // Every traveller keeps its place along the scaled line.
  MultiplierAncragesInduits(*b.listeParamsAncragesInduits, f, /*p_tousVoyageurs=*/true);
  // The rail keeps its position when it is itself the fixed element; otherwise its position is
  // scaled too.
  if (p_elemPosFixe != this) b.posi = vecteurs_cst_rig::foisRigCST(f, b.posi);
  // Comes last, so that the placement and the mesh invalidation follow the scaled values.
  ReInitFromParams(true);
}

void t_Rail::ExportToReport(TStringList& p_stringList, bool p_addHeader) {
  if (p_addHeader) {
    TStringList entetes;
    for (const char* titre : {"ID", "Position linking coefficient", "Rotation linking coefficient"})
      entetes.Add(titre);
    AjouterEnteteTableauHTML(p_stringList, &entetes, false, nullptr, true);
  }
  TStringList cellules;
  // The identifier is free text, so it is escaped before it goes into the HTML cell.
  cellules.Add(HtmlEscape(GetIdentificateur()));
  cellules.Add(nombreRapportRail(f_pRail->f_PositionLinkingCoeff));
  const float rotation = f_pRail->f_RotationLinkingCoeff;
  // Three cases: a magnitude up to 1e-6 prints "None", a larger positive value prints its number
  // and a negative one prints "Auto". So 0.5 shows as a number and -1 as "Auto".
  if (std::fabs(rotation) <= kRotationNulleRail)
    cellules.Add("None");
  else if (rotation > 0)
    cellules.Add(nombreRapportRail(rotation));
  else
    cellules.Add("Auto");
  AjouterLigneTableauHTML(p_stringList, cellules, true);
}
