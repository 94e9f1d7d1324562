// The counting of a thread density counter: crossings along the tool, three measuring
// lines across a family of passes, or the passes near a point.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/string_list.h"
#include "sail/fibres/outils_dpi_calcul.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/catalogue_tapes.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"

namespace {

// Measures the yarn that meets a density counter, as a count, a total denier and, in two of three
// routes, a denier per inch. CalculerResultatsToolDPICounter chooses the route from the method
// number: passes near the tool's first point, three measuring lines built across chosen scripts,
// or crossings along the tool. The last two gather yarns in one t_comptage, copied to the caller's
// lists at the end; the point route returns earlier and leaves those lists alone. Paths and
// scripts share one index, walked through t_cheminsConsideres. Where yarns are counted singly, a
// lengthened line finds the path and the real line then tests each yarn.
constexpr float kPouce = 0.0254f;
// The crossing line of tape mode runs this far past both ends of the tool; a tape is
// counted only when it crosses within the tool itself.
constexpr float kProlongementTool = 0.5f;
// A tape's yarns: 21 sub-lines across its width.
constexpr int32_t kNbSousLignesTape = 21;
// Each sub-line or head fibre is a local line around its crossing, this long either side.
constexpr float kDemiLongueurLigneFil = 0.5f;
// Floor for the spacing of head fibres, so that a zero or negative setting cannot stack them all
// on one line.
constexpr float kEspacementFibresMin = 0.001f;
constexpr const char* kNomResultatDensite = "Average density (DPI)";
constexpr const char* kNomResultatNbPasses = "Pass count";
constexpr const char* kNomResultatDenier = "Denier";

// One counted yarn or, outside tape mode, one whole pass. segmentTool indexes the line that was
// tested, which is a measuring line rather than the tool in the three-line methods; chemin is the
// index shared by the path and script lists.
struct t_filCompte {
  int32_t segmentTool;
  int32_t chemin;
  float denier;
};

// What one counting gathers before the results are written.
struct t_comptage {
  std::vector<t_filCompte> fils;
  float total = 0;
  // Keeps total equal to the running sum of the entries, so yarns must be added through here and
  // not pushed to fils directly.
  void ajouter(int32_t p_segment, int32_t p_chemin, float p_denier) {
    fils.push_back({p_segment, p_chemin, p_denier});
    total += p_denier;
  }
};

t_vect2 moins(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }
double croix(const t_vect2& a, const t_vect2& b) { return double(a[0]) * b[1] - double(a[1]) * b[0]; }
double scal(const t_vect2& a, const t_vect2& b) { return double(a[0]) * b[0] + double(a[1]) * b[1]; }

// A zero vector gives {0, 0}. A yarn line built on it has no length, so segmentToolCroise finds no
// crossing and the degenerate path segment counts nothing.
t_vect2 unitaire(const t_vect2& v) {
  const double n = std::sqrt(scal(v, v));
  if (n <= 0) return {0, 0};
  return {float(v[0] / n), float(v[1] / n)};
}

// The first tool segment (in order) that segment AB crosses, or -1.
int32_t segmentToolCroise(const t_polygone_2d& p_tool, const t_vect2& A, const t_vect2& B) {
  // Solves A + t·d = p[i] + u·s with cross products. For A (0.5, -0.5), B (0.5, 0.5) and a segment
  // from (0, 0) to (1, 0), den is -1 and both t and u come to 0.5, so index 0 is returned.
  const std::vector<t_vect2>& p = p_tool.Items();
  const t_vect2 d = moins(B, A);
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const t_vect2 s = moins(p[i + 1], p[i]);
    const double den = croix(d, s);
    // Parallel segments, and those without length on either side, have no single crossing and
    // would divide by zero.
    if (den == 0) continue;
    const t_vect2 ap = moins(p[i], A);
    const double t = croix(ap, s) / den;  // along AB
    const double u = croix(ap, d) / den;  // along the tool segment
    // The bounds are inclusive, so a line through a shared vertex is not lost between two
    // segments. Returning at the first hit counts it once, on the earlier segment.
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return int32_t(i);
  }
  return -1;
}

// A yarn line through p_point along p_dir, tested against the tool.
int32_t ligneFilCroise(const t_polygone_2d& p_tool, const t_vect2& p_point, const t_vect2& p_dir) {
  // p_dir must be a unit vector for the local line to be 1 long in total. The path is replaced
  // here by its tangent at the crossing, which stands in for the yarn beside it.
  const t_vect2 A{p_point[0] - p_dir[0] * kDemiLongueurLigneFil, p_point[1] - p_dir[1] * kDemiLongueurLigneFil};
  const t_vect2 B{p_point[0] + p_dir[0] * kDemiLongueurLigneFil, p_point[1] + p_dir[1] * kDemiLongueurLigneFil};
  return segmentToolCroise(p_tool, A, B);
}

// A tape's denier share per sub-line and the sub-line spacing.
struct t_tapeFils {
  float partDenier = 0;
  float espacement = 0;
};

// Spreads a tape's denier evenly over its 21 sub-lines. A catalogue density of 1270 per inch on a
// width of 0.021 gives 1270 / 0.0254 * 0.021 = 1050, hence 50 per sub-line. With no catalogue or
// item the share is 0, but the sub-lines are still counted.
t_tapeFils filsDeTape(const t_ScriptStringSail& p_script, const t_CatalogueTape* p_catalogue) {
  t_tapeFils f;
  float denier = 0;
  if (p_catalogue) {
    const t_itemCatalogueTape* item =
        p_catalogue->get_element(p_catalogue->RetourneIndexRefAndTapeName(p_script.f_FiberName));
    if (item) denier = item->f_DPI / kPouce * item->f_TapeWidth;
  }
  f.partDenier = denier / float(kNbSousLignesTape);
  // 21 lines enclose 20 gaps, so the outermost ones fall on the tape's edges. This takes the
  // script's width, while the denier above takes the catalogue's.
  f.espacement = p_script.f_tapeWidth / float(kNbSousLignesTape - 1);
  return f;
}

// The sub-lines of a tape crossing at p_X along p_dir that cross p_ligne.
template <class Ajout>
void compterSousLignesTape(const t_polygone_2d& p_ligne, const t_vect2& p_X, const t_vect2& p_dir,
                           const t_tapeFils& p_fils, Ajout&& p_ajouter) {
  const t_vect2 perp{-p_dir[1], p_dir[0]};
  for (int32_t k = 0; k < kNbSousLignesTape; ++k) {
    // k - 10 runs from -10 to 10, which centres the sub-lines on the crossing: with a spacing of
    // 0.001 they lie from -0.01 to 0.01. The integer halving is exact because the number of
    // sub-lines is odd.
    const float d = float(k - (kNbSousLignesTape - 1) / 2) * p_fils.espacement;
    const int32_t seg = ligneFilCroise(p_ligne, {p_X[0] + perp[0] * d, p_X[1] + perp[1] * d}, p_dir);
    if (seg >= 0) p_ajouter(seg, p_fils.partDenier);
  }
}

// The head fibres of a fibre pass crossing at p_X along p_dir that cross p_ligne.
template <class Ajout>
void compterFibresTete(const t_ScriptStringSail& p_script, const t_polygone_2d& p_ligne, const t_vect2& p_X,
                       const t_vect2& p_dir, Ajout&& p_ajouter) {
  const t_vect2 perp{-p_dir[1], p_dir[0]};
  // Shifts one fibre sideways from the pass's axis and reports it if its own local line meets
  // p_ligne. Near an end of the line, part of a head can therefore count while the rest does not.
  auto essayer = [&](float p_decalage, float p_denier) {
    const int32_t seg =
        ligneFilCroise(p_ligne, {p_X[0] + perp[0] * p_decalage, p_X[1] + perp[1] * p_decalage}, p_dir);
    if (seg >= 0) p_ajouter(seg, p_denier);
  };
  // Below 1, the head is described by the fibre list, which must then exist. The smaller of its
  // two counts is used so that names and deniers are read in pairs.
  if (p_script.f_Head_NbFibers < 1) {
    const t_FibreList& mix = *p_script.f_FibreList;
    const int32_t n = std::min(mix.listeFibreName().Count(), mix.listeFibreDenier().Count());
    for (int32_t i = 0; i < n; ++i) essayer(mix.GetPosFibreOnHead(i), mix.listeFibreDenier().GET_valeur(i));
    return;
  }
  const int32_t n = p_script.f_Head_NbFibers;
  const float s = std::max(p_script.f_Head_SpaceBetweenFibers, kEspacementFibresMin);
  // Centres the fibres on the axis: 4 fibres lie at -1.5, -0.5, 0.5 and 1.5 spacings. The halving
  // has to be done in float, or an even number of fibres would be shifted to one side.
  for (int32_t k = 0; k < n; ++k) essayer((float(1 - n) / 2 + float(k)) * s, p_script.f_FiberDenier);
}

// The whole head's denier as a single figure, for passes counted as one entry. It follows the same
// f_Head_NbFibers rule as compterFibresTete, and the two must stay in step.
float denierPasse(const t_ScriptStringSail& p_script) {
  if (p_script.f_Head_NbFibers < 1) return p_script.f_FibreList->TotalDenier();
  return float(p_script.f_Head_NbFibers) * p_script.f_FiberDenier;
}

// The prefix a crossing method filters on; empty for all paths.
std::string prefixeMethodeCroisement(int32_t p_methode) {
  if (p_methode >= 4 && p_methode <= 6) return "leech";
  if (p_methode >= 7 && p_methode <= 9) return "luff";
  return {};
}

// The final return serves methods 12 and 13. Other numbers would also fall into it, so callers
// must have checked methodeTroisLignes first.
bool scriptChoisiTroisLignes(int32_t p_methode, const t_ScriptStringSail& p_script) {
  const std::string& id = p_script.f_Identificateur;
  if (p_methode == 2 || p_methode == 3) return IdentifiantCommencePar(id, "leech_a") || IdentifiantCommencePar(id, "chute");
  if (p_methode == 10 || p_methode == 11) return IdentifiantCommencePar(id, "leech");
  return IdentifiantCommencePar(id, "luff");
}

bool methodeTroisLignes(int32_t p_m) { return p_m == 2 || p_m == 3 || (p_m >= 10 && p_m <= 13); }
// These average the densities of the three lines; the other three-line methods divide the pooled
// denier by the pooled length.
bool methodeMoyenneDesLignes(int32_t p_m) { return p_m == 3 || p_m == 11 || p_m == 13; }
bool methodePassesAuPoint(int32_t p_m) { return p_m >= 14 && p_m <= 16; }

// The considered path indices that exist in every list, walked without a copy (all the
// paths when no index list is given).
class t_cheminsConsideres {
public:
  t_cheminsConsideres(const t_liste_indice* p_indices, size_t p_n) : f_indices(p_indices), f_n(p_n) {}
  class iterator {
  public:
    // Skips at once, so that begin() already stands on a usable index. The iterator keeps a
    // reference to its container, which must outlive it.
    iterator(const t_cheminsConsideres& p_c, size_t p_k) : f_c(p_c), f_k(p_k) { sauter(); }
    int32_t operator*() const { return f_c.f_indices ? f_c.f_indices->Items()[f_k] : int32_t(f_k); }
    iterator& operator++() {
      ++f_k;
      sauter();
      return *this;
    }
    bool operator!=(const iterator& p_autre) const { return f_k != p_autre.f_k; }

  private:
    // Moves f_k to the next index within 0 to f_n - 1, or to taille(), which is what end()
    // compares with. An index listed twice is visited twice.
    void sauter() {
      if (!f_c.f_indices) return;
      while (f_k < f_c.taille()) {
        const int32_t i = f_c.f_indices->Items()[f_k];
        if (i >= 0 && size_t(i) < f_c.f_n) return;
        ++f_k;
      }
    }
    const t_cheminsConsideres& f_c;
    size_t f_k;
  };
  iterator begin() const { return iterator(*this, 0); }
  iterator end() const { return iterator(*this, taille()); }

private:
  size_t taille() const { return f_indices ? f_indices->Items().size() : f_n; }
  const t_liste_indice* f_indices;
  size_t f_n;
};

// Developed position of a crossing along a polyline.
float positionSurPoly(const t_polygone_2d& p_poly, int32_t p_segment, float p_param) {
  const std::vector<t_vect2>& p = p_poly.Items();
  double l = 0;
  // Adds the full segments before the crossing, then the fraction p_param of its own. With
  // segments of 2 and 4, segment 1 at 0.25 gives 2 + 1 = 3.
  for (int32_t i = 0; i < p_segment; ++i) l += std::sqrt(scal(moins(p[i + 1], p[i]), moins(p[i + 1], p[i])));
  const t_vect2 s = moins(p[p_segment + 1], p[p_segment]);
  return float(l + double(p_param) * std::sqrt(scal(s, s)));
}

// Bounding frame of a polyline, to pass over the many paths that lie away from a short tool.
struct t_boite {
  float xmin = 0, ymin = 0, xmax = -1, ymax = -1;
  explicit t_boite(const t_polygone_2d& p_poly) {
    bool premier = true;
    for (const t_vect2& p : p_poly.Items()) {
      // The first point replaces the initial values, otherwise the origin would be drawn into the
      // frame. An empty polyline keeps its inverted frame, and the caller rejects polylines under
      // two points before comparing.
      if (premier) {
        xmin = xmax = p[0];
        ymin = ymax = p[1];
        premier = false;
        continue;
      }
      xmin = std::min(xmin, p[0]);
      xmax = std::max(xmax, p[0]);
      ymin = std::min(ymin, p[1]);
      ymax = std::max(ymax, p[1]);
    }
  }
  bool disjointe(const t_boite& b) const {
    // Strict comparisons let frames that merely touch go on to the exact intersection. This
    // matters for a horizontal or vertical tool, whose frame has no thickness.
    return b.xmin > xmax || b.xmax < xmin || b.ymin > ymax || b.ymax < ymin;
  }
};

// Not normalised: the angle computation does not depend on length, and the yarn lines pass the
// result through unitaire. p_segment + 1 must be a valid point.
t_vect2 directionSegment(const t_polygone_2d& p_poly, int32_t p_segment) {
  return moins(p_poly.get_element(p_segment + 1), p_poly.get_element(p_segment));
}

// ---- Crossings along the tool

int32_t compterCroisementsTool(const t_toolDPICounter& p_tool, bool p_modeTape, const t_cheminsConsideres& p_chemins,
                               const t_CatalogueTape* p_catalogue, const std::vector<t_ScriptStringSail*>& p_scripts,
                               const std::vector<const t_polygone_2d*>& p_chemins2d, t_comptage& pv_comptage) {
  const t_polygone_2d& polyTool = p_tool.courbeControl().Polygone2d();
  // A single tape script among the considered paths switches the whole count to tape mode, and its
  // fibre passes are then counted fibre by fibre instead of as one entry each.
  bool modeTape = p_modeTape;
  for (int32_t i : p_chemins)
    if (p_scripts[size_t(i)] && p_scripts[size_t(i)]->IsTapeScript()) modeTape = true;
  // Works on a copy, since polyTool must keep its real ends for the yarn tests. The lengthened
  // copy also catches a tape whose axis passes just beyond the tool while part of its width still
  // covers it.
  t_polygone_2d ligne;
  ligne.transfererFrom(polyTool);
  if (modeTape) ligne.prolongerDe(kProlongementTool, true, true);
  const float longueurLigne = ligne.longueur_dev();
  const t_boite boiteLigne(ligne);
  const std::string prefixe = prefixeMethodeCroisement(p_tool.f_autoUpdateCalculationMethod);

  int32_t nbTapes = 0;
  bool tapeRencontre = false;
  for (int32_t i : p_chemins) {
    const t_ScriptStringSail* script = p_scripts[size_t(i)];
    const t_polygone_2d* chemin = p_chemins2d[size_t(i)];
    if (!script || !chemin || chemin->Count() < 2 || ligne.Count() < 2) continue;
    if (!prefixe.empty() && !IdentifiantCommencePar(script->f_Identificateur, prefixe)) continue;
    if (boiteLigne.disjointe(t_boite(*chemin))) continue;
    t_res_idpoly res;
    PremiereIntersectionPolyPoly(ligne, *chemin, res);
    if (res.nombre == 0) continue;
    const t_vect2 dirTool = directionSegment(ligne, res.indice[0]);
    const t_vect2 dirChemin = directionSegment(*chemin, res.indice[1]);
    // Signed angle from the tool to the path, in degrees, between -180 and 180.
    const float angle = float(std::atan2(croix(dirTool, dirChemin), scal(dirTool, dirChemin)) * 180.0 / M_PI);
    const float deviation = DeviationAngleToolChemin(angle);
    // The limit is strict, and the negated form also rejects a deviation that is not a number. The
    // same field serves as a distance in the point methods.
    if (p_tool.f_useToleranceAngulaire && !(std::fabs(deviation) < p_tool.f_toleranceAngulaireOuSeuilDistance))
      continue;
    const t_vect2 X = res.point[0];
    const t_vect2 u = unitaire(dirChemin);
    auto ajouter = [&](int32_t p_seg, float p_denier) { pv_comptage.ajouter(p_seg, i, p_denier); };
    if (script->IsTapeScript()) {
      tapeRencontre = true;
      const float pos = positionSurPoly(ligne, res.indice[0], res.position);
      // Positions run along the lengthened line, so the tool itself lies between 0.5 and
      // longueurLigne - 0.5. For a tool 0.2 long the line is 1.2: a tape at 0.6 is counted, one at
      // 0.4 is not, though its sub-lines may still add denier below.
      if (pos >= kProlongementTool && longueurLigne - pos >= kProlongementTool) ++nbTapes;
      compterSousLignesTape(polyTool, X, u, filsDeTape(*script, p_catalogue), ajouter);
    } else if (modeTape) {
      compterFibresTete(*script, polyTool, X, u, ajouter);
    } else {
      ajouter(res.indice[0], denierPasse(*script));
    }
  }
  // Once a tape has crossed the line the count is in tapes and leaves fibre passes out, even if it
  // is 0. Otherwise it is the number of entries, which are passes, or single fibres in tape mode.
  return tapeRencontre ? nbTapes : int32_t(pv_comptage.fils.size());
}

// ---- Three measuring lines

// A polyline of the reference plane on the zone's surface; where the surface gives no
// point (a plan without mould) the points stay on the reference plane, as the tool's own
// polyline does.
void versSurface(t_arbre_zones& p_zone, const t_polygone_2d& p_poly2d, t_polygone_3d& pv_poly3d) {
  p_zone.Polygone_PlanRef_To_Surface(p_poly2d, pv_poly3d);
  // The fallback appends, so callers hand in an empty polyline.
  if (pv_poly3d.Count() > 0) return;
  t_contour_zone* contour = p_zone.contour();
  for (const t_vect2& p : p_poly2d.Items()) pv_poly3d.ajouter(contour->Coord3D_PointProjete(p));
}

// Index 0, 1 and 2 are the lines at 25, 50 and 75 % of the passes' length; they grow script after
// script.
struct t_lignesMesure {
  t_polygone_3d lignes3d[3];
};

// The 25, 50 and 75 % points of 11 passes between the script's first two support curves,
// appended to the running lines. False when the script has no support curves.
bool ajouterLignesScript(t_arbre_zones& p_zone, const t_ScriptStringSail& p_script, bool p_modeTape,
                         t_lignesMesure& pv_lignes) {
  t_ListeCourbes courbes;
  t_liste_Boolean surContour;
  t_liste_vect2 milieux;
  zone_fibres::RecupereCourbesSupport_StringSail(p_zone, p_script, courbes, surContour, milieux, nullptr);
  if (courbes.Count() < 2) return false;
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(p_zone, courbes, surContour, p_script.f_MinimumWidth,
                                                                   /*p_decalleCourbesSupportOutline=*/p_modeTape);
  t_polygone_3d nouvelles[3];
  // k / 10 steps from the first support curve to the second. A pass that is missing or has under
  // two points adds nothing to any of the three lines, so they keep equal point counts and testing
  // the middle one below is enough.
  for (int32_t k = 0; k <= 10; ++k) {
    bool prolongerDebut = false, prolongerFin = false;
    std::unique_ptr<t_polygone_2d> passe =
        zone_fibres::RechercherCouture_StringSail(courbes, 0, float(k) / 10, prolongerDebut, prolongerFin);
    if (!passe) continue;
    t_polygone_3d passe3d;
    versSurface(p_zone, *passe, passe3d);
    if (passe3d.Count() < 2) continue;
    const float L = passe3d.longueur_dev();
    for (int32_t j = 0; j < 3; ++j) nouvelles[j].ajouter(passe3d.PointaRel(0.25f * float(j + 1), L, false));
  }
  if (nouvelles[1].Count() == 0) return true;
  t_polygone_3d& courante = pv_lignes.lignes3d[1];
  // Joins the new stretch by its nearer end, so the line does not double back and gain false
  // length. If the running line ends at x = 5 and the new points go from 9 to 5.1, they are
  // reversed to start at 5.1. The middle line decides for all three, which keeps them matched; the
  // first script sets the direction.
  if (courante.Count() > 0) {
    const t_vect3 fin = courante.dernier();
    auto d2 = [&](const t_vect3& p) {
      return double(p[0] - fin[0]) * (p[0] - fin[0]) + double(p[1] - fin[1]) * (p[1] - fin[1]) +
             double(p[2] - fin[2]) * (p[2] - fin[2]);
    };
    if (d2(nouvelles[1].dernier()) < d2(nouvelles[1].premier()))
      for (t_polygone_3d& n : nouvelles) n.inverser();
  }
  for (int32_t j = 0; j < 3; ++j)
    for (const t_vect3& p : nouvelles[j].Items()) pv_lignes.lignes3d[j].ajouter(p);
  return true;
}

// Totals over the three lines together: a fibre that crosses all of them adds three to nb and
// three times its denier to total.
struct t_resultatTroisLignes {
  float densite = 0;
  float total = 0;
  int32_t nb = 0;
};

t_resultatTroisLignes compterTroisLignes(t_voile_zones* p_voile, t_toolDPICounter& p_tool,
                                         const t_CatalogueTape* p_catalogue,
                                         const std::vector<t_ScriptStringSail*>& p_scripts,
                                         const std::vector<const t_polygone_2d*>& p_chemins2d,
                                         const t_cheminsConsideres& p_chemins, t_comptage& pv_comptage) {
  t_resultatTroisLignes r;
  const int32_t methode = p_tool.f_autoUpdateCalculationMethod;
  t_plan_zones* plan = p_voile ? p_voile->PlanFibres() : nullptr;
  t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
  if (!racine) return r;

  std::vector<t_ScriptStringSail*> tous;
  std::vector<t_arbre_zones*> zones;
  zone_fibres::FillList_ScriptStringSailRecurse(*racine, tous, &zones);
  std::vector<t_ScriptStringSail*> choisis;
  t_arbre_zones* zone = nullptr;
  for (size_t i = 0; i < tous.size() && i < zones.size(); ++i) {
    if (!tous[i] || !scriptChoisiTroisLignes(methode, *tous[i])) continue;
    // The first matching script fixes the zone, and matches in other zones are left out, because
    // the lines are clipped and measured against a single zone.
    if (zone && zones[i] != zone) continue;
    zone = zones[i];
    choisis.push_back(tous[i]);
  }
  if (choisis.empty()) return r;

  const bool modeTape = choisis.front()->IsTapeScript();
  t_lignesMesure lignes;
  for (t_ScriptStringSail* s : choisis) ajouterLignesScript(*zone, *s, modeTape, lignes);

  t_contour_zone* contourRacine = racine->contour();
  t_polygone_2d* contourZone = zone->contour()->polygone_projete();
  std::unique_ptr<t_polygone_2d> lignes2d[3];
  float longueurs[3] = {0, 0, 0};
  for (int32_t j = 0; j < 3; ++j) {
    // Projected through the root zone's contour, while the clipping and the surface belong to the
    // chosen zone.
    lignes2d[j] = contourRacine->Projeter_Poly3d_Sur_PlanRef(lignes.lignes3d[j]);
    // Outside tape mode the line is cut to the zone's contour and its length measured again on the
    // surface, so that the length matches the stretch where yarns are counted. In tape mode the
    // uncut 3D length is kept.
    if (!modeTape) {
      if (contourZone && lignes2d[j]->Count() >= 2)
        lignes2d[j]->LimiterAuContourSansProlonger(*contourZone, 1e-6f, true, true);
      t_polygone_3d surSurface;
      versSurface(*zone, *lignes2d[j], surSurface);
      longueurs[j] = surSurface.longueur_dev();
    } else {
      longueurs[j] = lignes.lignes3d[j].longueur_dev();
    }
  }

  float sommes[3] = {0, 0, 0};
  for (int32_t j = 0; j < 3; ++j) {
    const t_polygone_2d& ligne = *lignes2d[j];
    if (ligne.Count() < 2) continue;
    t_polygone_2d etendue;
    etendue.transfererFrom(ligne);
    // The longer line only finds where a path passes; the yarns are then tested against the
    // unextended one. A pass just outside an end can thus still contribute the fibres that reach
    // the line.
    etendue.prolongerDe(kProlongementTool, true, true);
    // The tape values follow the fibre name: a run of scripts of one name keeps the
    // first one's spacing.
    std::string nomPrecedent;
    bool premier = true;
    t_tapeFils fils;
    for (const t_ScriptStringSail* s : choisis) {
      if (premier || s->f_FiberName != nomPrecedent) {
        fils = filsDeTape(*s, p_catalogue);
        nomPrecedent = s->f_FiberName;
        premier = false;
      }
      for (int32_t i : p_chemins) {
        // Compares addresses, so the scripts found in the zone tree must be the very objects held
        // in p_scripts.
        if (p_scripts[size_t(i)] != s) continue;
        const t_polygone_2d* chemin = p_chemins2d[size_t(i)];
        if (!chemin || chemin->Count() < 2) continue;
        t_res_idpoly res;
        PremiereIntersectionPolyPoly(etendue, *chemin, res);
        if (res.nombre == 0) continue;
        const t_vect2 u = unitaire(directionSegment(*chemin, res.indice[1]));
        auto ajouter = [&](int32_t p_seg, float p_denier) {
          pv_comptage.ajouter(p_seg, i, p_denier);
          sommes[j] += p_denier;
          ++r.nb;
        };
        if (s->IsTapeScript())
          compterSousLignesTape(ligne, res.point[0], u, fils, ajouter);
        else
          compterFibresTete(*s, ligne, res.point[0], u, ajouter);
      }
    }
  }

  p_tool.f_listePolysMesures->vider();
  // Gives the lines to the tool's list, which has to wait until the counting above no longer
  // refers to them.
  for (auto& l : lignes2d) p_tool.f_listePolysMesures->Ajouter(std::move(l));
  r.total = sommes[0] + sommes[1] + sommes[2];
  if (methodeMoyenneDesLignes(methode)) {
    double s = 0;
    // With sums of 100 on lengths 1, 1 and 2, this branch averages 100, 100 and 50 to 83.3, where
    // the pooled branch gives 300 / 4 = 75. Both are then multiplied by kPouce to go from per
    // metre to per inch.
    for (int32_t j = 0; j < 3; ++j)
      if (longueurs[j] > 0) s += double(sommes[j]) / longueurs[j];
    r.densite = float(s * kPouce / 3);
  } else {
    const double L = double(longueurs[0]) + longueurs[1] + longueurs[2];
    r.densite = L > 0 ? float(double(r.total) / L * kPouce) : 0;
  }
  return r;
}

// ---- Passes near a point

double distanceCarreePointPoly(const t_vect3& P, const t_polygone_3d& p_poly) {
  const std::vector<t_vect3>& p = p_poly.Items();
  auto d2 = [](double x, double y, double z) { return x * x + y * y + z * z; };
  // The segment loop would not run for a single point, so it is handled apart. An empty polyline
  // returns -1, which would pass a distance threshold, so callers must exclude it.
  if (p.size() == 1) return d2(P[0] - p[0][0], P[1] - p[0][1], P[2] - p[0][2]);
  double best = -1;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double sx = p[i + 1][0] - p[i][0], sy = p[i + 1][1] - p[i][1], sz = p[i + 1][2] - p[i][2];
    const double l2 = d2(sx, sy, sz);
    double t = 0;
    // The clamp keeps the foot of the perpendicular on the segment; one without length is treated
    // as its first point. For P (1, 2, 0) and a segment from the origin to (4, 0, 0), t is 4 / 16
    // = 0.25 and the squared distance is 4.
    if (l2 > 0) t = std::clamp(((P[0] - p[i][0]) * sx + (P[1] - p[i][1]) * sy + (P[2] - p[i][2]) * sz) / l2, 0.0, 1.0);
    const double d = d2(P[0] - (p[i][0] + t * sx), P[1] - (p[i][1] + t * sy), P[2] - (p[i][2] + t * sz));
    if (best < 0 || d < best) best = d;
  }
  return best;
}

// The three lists are read by common index, so a result must be added to all of them together.
void ajouterResultat(t_toolDPICounter& p_tool, const char* p_nom, float p_valeur, int32_t p_type) {
  p_tool.f_listeResultNames->Add(p_nom);
  p_tool.f_listeResultValues->Ajouter(p_valeur);
  p_tool.f_listeResultValueTypes->ajouter(p_type);
}

}  // namespace

float CalculerResultatsToolDPICounter(t_voile_zones* p_voile, t_toolDPICounter& p_tool, bool p_modeTape,
                                      t_liste_indice* pv_listeIdSegmentTool, t_liste_indice* pv_listeIdChemin,
                                      t_liste_reels* pv_listeDenier, float& pv_totalDenier, int32_t& pv_nb,
                                      const t_CatalogueTape* p_catalogueTapes,
                                      const std::vector<t_ScriptStringSail*>& p_scripts,
                                      const std::vector<t_polygone_3d*>& p_chemins3d,
                                      const std::vector<const t_polygone_2d*>& p_chemins2d,
                                      const t_liste_indice* p_indicesConsideres) {
  p_tool.f_listeResultNames->Clear();
  p_tool.f_listeResultValues->vider();
  p_tool.f_listeResultValueTypes->vider();
  // Refreshes the tool's 3D polyline before the point methods read its first point. Without a
  // sail, the polyline already held is used.
  if (p_voile) p_tool.CalculerPolygone3d(p_voile);
  const int32_t methode = p_tool.f_autoUpdateCalculationMethod;
  // The shortest list sets the limit, so an index accepted by chemins is valid in all three.
  const size_t n = std::min({p_scripts.size(), p_chemins3d.size(), p_chemins2d.size()});
  const t_cheminsConsideres chemins(p_indicesConsideres, n);
  t_comptage comptage;

  if (methodePassesAuPoint(methode)) {
    int32_t nb = 0;
    float denier = 0;
    if (p_tool.f_polygone_3d->Count() > 0) {
      const t_vect3 P = p_tool.f_polygone_3d->premier();
      // Squared once here to compare with squared distances and spare a root per path. A pass
      // exactly at the threshold counts.
      const double seuil2 = double(p_tool.f_toleranceAngulaireOuSeuilDistance) * p_tool.f_toleranceAngulaireOuSeuilDistance;
      for (int32_t i : chemins) {
        const t_polygone_3d* chemin = p_chemins3d[size_t(i)];
        const t_ScriptStringSail* script = p_scripts[size_t(i)];
        if (!chemin || !script || chemin->Count() == 0) continue;
        if (distanceCarreePointPoly(P, *chemin) <= seuil2) {
          ++nb;
          denier += script->GetTotalDenier(p_catalogueTapes);
        }
      }
    }
    ajouterResultat(p_tool, kNomResultatNbPasses, float(nb), kResultatNbPasses);
    ajouterResultat(p_tool, kNomResultatDenier, denier, kResultatDenier);
    pv_nb = nb;
    pv_totalDenier = denier;
    return denier;
  }

  float densite = 0;
  if (methodeTroisLignes(methode)) {
    const t_resultatTroisLignes r =
        compterTroisLignes(p_voile, p_tool, p_catalogueTapes, p_scripts, p_chemins2d, chemins, comptage);
    densite = r.densite;
    pv_nb = r.nb;
  } else {
    pv_nb = compterCroisementsTool(p_tool, p_modeTape, chemins, p_catalogueTapes, p_scripts, p_chemins2d, comptage);
    // Divides by the tool's length in inches: 3000 denier over 0.508 m, which is 20 inches, gives
    // 150. A tool without length gives 0 rather than a division by zero.
    densite = p_tool.f_toolLength > 0 ? comptage.total / (p_tool.f_toolLength / kPouce) : 0;
  }
  // Appends without clearing, so lists that already hold entries keep them. Each list may be null
  // on its own; those given receive their values in the same order.
  for (const t_filCompte& f : comptage.fils) {
    if (pv_listeIdSegmentTool) pv_listeIdSegmentTool->ajouter(f.segmentTool);
    if (pv_listeIdChemin) pv_listeIdChemin->ajouter(f.chemin);
    if (pv_listeDenier) pv_listeDenier->Ajouter(f.denier);
  }
  pv_totalDenier = comptage.total;
  ajouterResultat(p_tool, kNomResultatDensite, densite, kResultatDensiteDPI);
  return comptage.total;
}
