// The laying of a zone's fibre passes: selection of the scripts, pass count and
// positions, the four pass modes (ordinary, scrim, webbing on seams, jellyfish), then the
// rebuild of the pass seams, their marks and the export lists.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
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
#include "sail/fibres/passes_affichees.h"
#include "sail/fibres/passes_fibres.h"
#include "sail/fibres/poser_tapes.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_marquage.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_identification.h"

namespace {

// Two-point passes shorter than this collapse and leave an empty entry.
constexpr float kLongueurPasseEffondree = 0.001f;
// Interior points turning back within this angle of a half turn are removed.
constexpr float kAnglePointesPasse = 0.017f;
// The share of the first gap by which an end pass on the outline moves inwards.
constexpr float kDecalageContourPasseOffset = 0.25f;
constexpr float kDecalageContourPasseMini = 0.001f;
// The starting value of the nearest-pair searches (squared distances).
constexpr float kDistanceCarreeInitialePaires = 1e10f;
// Webbing on seams: the clip outline lies this far inside the zone, its margin built
// with these optimisation and arc settings; seam points closer than the last are dropped.
constexpr float kMargeClipSangles = 0.001f;
constexpr float kAngleOptimisationClipSangles = 3.14159265f / 20;
constexpr float kPrecisionArcClipSangles = 0.001f;
constexpr float kAngleArcClipSangles = 0.0872665f;
constexpr float kDistancePointsSangleCouture = 1e-5f;
// Scrim lines closer than this would be laid on top of one another.
constexpr float kEspacementScrimMini = 0.001f;

// What the caller wants back from a laying, each list optional.
struct t_exportsPassesFibres {
  t_liste_polygone_3d* polys = nullptr;
  t_liste_polygone_3d* normales = nullptr;
  TStringList* layers = nullptr;
  std::vector<t_ScriptStringSail*>* scripts = nullptr;
  t_liste_indice* sections = nullptr;
  t_liste_indice* passes = nullptr;

  void exporter(t_couture& p_couture, t_ScriptStringSail* p_script, const std::string& p_layer) const {
    if (polys) polys->ajouter(std::make_unique<t_polygone_3d>(p_couture.polygone3d()));
    if (normales) {
      std::unique_ptr<t_polygone_3d> n = couture_ops::GetCopyPolyNormales(p_couture);
      normales->ajouter(n ? std::move(n) : std::make_unique<t_polygone_3d>());
    }
    if (layers) layers->Add(p_layer);
    if (scripts) scripts->push_back(p_script);
    if (sections) sections->ajouter(0);
    if (passes) passes->ajouter(0);
  }
};

bool ScriptPassesRetenu(const t_ScriptStringSail& p_script, bool p_UseAlsoConstructionLineScripts,
                        int32_t p_plotPatchesThreadScript) {
  std::string erreur;
  if (!p_script.IsValid(erreur) || p_script.IsTapeScript()) return false;
  if (p_script.f_IsConstructionLine && !p_UseAlsoConstructionLineScripts) return false;
  switch (p_plotPatchesThreadScript) {
    case 0: return true;
    case 1: return !p_script.f_PlotOnPatches;
    case 2: return p_script.f_PlotOnPatches;
    default: return false;
  }
}

// The displayed pass count: the sail's ratio of the real count, at least the global
// minimum, at most the sail's cap when there is one.
int32_t NbPassesRepresentation(const t_ScriptStringSail& p_script, const t_voile_zones* p_voile) {
  const double ratio = p_voile ? double(p_voile->ratio_fibreRepresentation) : 100.0;
  const double brut = std::trunc(double(p_script.f_NbPassesReel) / 100.0 * ratio);
  int32_t n = 0;
  if (std::isfinite(brut)) n = int32_t(std::clamp(brut, -2147483648.0, 2147483647.0));
  n = std::max(n, g_NbMinimumPassesAffichees);
  if (p_voile && p_voile->maxNumberDisplayedPasses >= 1) n = std::min(n, p_voile->maxNumberDisplayedPasses);
  return n;
}

// Moves the end positions on outline supports slightly inwards.
void DecalerPositionsContour(t_liste_reels& pv_pos, float p_f, bool p_debut, bool p_fin) {
  const int32_t n = pv_pos.Count();
  if (n < 2) return;
  if (p_debut) {
    const float a = pv_pos.GET_valeur(0), b = pv_pos.GET_valeur(1);
    pv_pos.SET_valeur(0, a + p_f * (b - a));
  }
  if (p_fin) {
    const float a = pv_pos.GET_valeur(n - 1), b = pv_pos.GET_valeur(n - 2);
    pv_pos.SET_valeur(n - 1, a - p_f * (a - b));
  }
}

float DistanceCarreePasses(const t_vect2& a, const t_vect2& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// The midpoint of the nearest pair between {a0, a1} and {b0, b1}, pairs tried in the
// order a0-b0, a0-b1, a1-b0, a1-b1, a strictly nearer one winning.
t_vect2 MilieuPairePlusProchePasses(const t_vect2& a0, const t_vect2& a1, const t_vect2& b0, const t_vect2& b1) {
  float dMin = kDistanceCarreeInitialePaires;
  t_vect2 milieu = a0;
  for (const t_vect2* a : {&a0, &a1})
    for (const t_vect2* b : {&b0, &b1}) {
      const float d = DistanceCarreePasses(*a, *b);
      if (d < dMin) {
        dMin = d;
        milieu = t_vect2{((*a)[0] + (*b)[0]) / 2, ((*a)[1] + (*b)[1]) / 2};
      }
    }
  return milieu;
}

// The polyline reduced to its two ends.
void ReduirePasseAuxExtremites(t_polygone_2d& pv_poly) {
  if (pv_poly.Count() <= 2) return;
  const t_vect2 a = pv_poly.get_element(0), b = pv_poly.get_element(pv_poly.Count() - 1);
  pv_poly.vider();
  pv_poly.Ajouter(a);
  pv_poly.Ajouter(b);
}

// Turns the polyline so that it starts at the end nearer p_point.
void OrienterPasseDepuis(t_polygone_2d& pv_poly, const t_vect2& p_point) {
  if (pv_poly.Count() < 2) return;
  const float dDebut = DistanceCarreePasses(pv_poly.get_element(0), p_point);
  const float dFin = DistanceCarreePasses(pv_poly.get_element(pv_poly.Count() - 1), p_point);
  if (dDebut > dFin) pv_poly.inverser();
}

bool PasseEffondree(const t_polygone_2d& p_poly) {
  if (p_poly.Count() < 2) return true;
  const float seuil = kLongueurPasseEffondree * kLongueurPasseEffondree;
  return p_poly.Count() == 2 && DistanceCarreePasses(p_poly.get_element(0), p_poly.get_element(1)) < seuil;
}

// The positions of one script's passes in the single or multi density-curve mode.
struct t_positionsPasses {
  bool multi = false;
  t_liste_reels pos, ldev;
  t_liste_indice indicesPoles;
  float ldevTotale = 0;
  t_liste_liste_reels listes;
  t_liste_reels posCourbesDensite;
};


// The passes of the ordinary mode, position k = 0 to N.
void PoserPassesOrdinaires(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, t_ListeCourbes& p_courbes,
                           const t_liste_vect2& p_milieux, int32_t N, t_positionsPasses& p_positions,
                           t_listeCouturesPasses& pv_passes) {
  const bool sangles = p_script.f_IsScriptSangles;
  t_vect2 convergence{0, 0};
  if (sangles) {
    t_courbe& premiere = *p_courbes.get_Courbe(0);
    t_courbe& derniere = *p_courbes.get_Courbe(p_courbes.Count() - 1);
    convergence = MilieuPairePlusProchePasses(premiere.get_point_controle(0), premiere.get_point_controle(2),
                                        derniere.get_point_controle(0), derniere.get_point_controle(2));
  }
  const t_polygone_2d& contour = *p_zone.contour()->polygone_projete();
  for (int32_t k = 0; k <= N; ++k) {
    bool poser = true;
    if (!sangles && ((p_script.f_ModeOddEven == 1 && k % 2 == 0) || (p_script.f_ModeOddEven == 2 && k % 2 == 1)))
      poser = false;
    if ((k == 0 && !p_script.f_IncludePathAtBeginningOfGroup) || (k == N && !p_script.f_IncludePathAtEndOfGroup))
      poser = false;
    if (!poser) {
      pv_passes.ajouterVide();
      continue;
    }
    bool prolongerDebut = false, prolongerFin = false;
    std::unique_ptr<t_polygone_2d> passe;
    if (p_positions.multi) {
      passe = zone_fibres::RechercherCoutureMultiDensityCurvesMode_StringSail(
          p_courbes, k, p_positions.listes, p_positions.posCourbesDensite, prolongerDebut, prolongerFin);
    } else if (k < p_positions.pos.Count()) {
      const float g = p_positions.pos.GET_valeur(k) * p_positions.ldevTotale;
      int32_t section = 0;
      float t = 0;
      zone_fibres::RechercheSectionEtPositionCourbe_StringSail(g, p_milieux, p_positions.ldev, p_positions.indicesPoles,
                                                               section, t);
      passe = zone_fibres::RechercherCouture_StringSail(p_courbes, section, t, prolongerDebut, prolongerFin);
    }
    if (!passe) {
      pv_passes.ajouterVide();
      continue;
    }
    if (sangles) {
      OrienterPasseDepuis(*passe, convergence);
      ReduirePasseAuxExtremites(*passe);
    }
    int32_t ip1 = 0, ip2 = 0;
    passe->LimiterAuContour(contour, ip1, ip2, p_script.f_AllowFibreOutsideOutline, prolongerDebut, prolongerFin,
                            /*p_supprimeAnciennesExtremites=*/true);
    passe->retirerPointesPolyOuvert(kAnglePointesPasse);
    if (sangles) ReduirePasseAuxExtremites(*passe);
    if (PasseEffondree(*passe)) pv_passes.ajouterVide();
    else
      zone_fibres::AjouterCouturePasse_StringSail(p_zone, p_script, *passe, pv_passes);
  }
}

void PoserSanglesSurCoutures(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, t_listeCouturesPasses& pv_passes);

// Where a jellyfish is attached: its centre A and the point B giving its direction.
struct t_attacheJellyfish {
  bool trouve = false;
  t_vect3 A{0, 0, 0}, B{0, 0, 0};
};

// The relative step from the attach point to the direction point along a batten or slide.
constexpr float kPasDirectionJellyfish = 0.1f;

// The named reference points of the script when the sail has such a list, else a point
// on a batten (type 0) or a slide (type 1) of the batten plan. A batten gives the script
// its reference length.
t_attacheJellyfish ChercherAttacheJellyfish(t_arbre_zones& p_zone, t_ScriptStringSail& p_script,
                                            int32_t p_numeroScript, const t_voile_zones* p_voile) {
  t_attacheJellyfish r;
  const int32_t type = p_script.f_JellyfishAttachToType;
  if (!p_voile || (type != 0 && type != 1)) return r;
  if (p_voile->f_listePtsRefPanneau3d2d) {
    const TStringList* noms = p_voile->f_listeNomPtsRefPanneau3d2d;
    const t_liste_vect3& points = *p_voile->f_listePtsRefPanneau3d2d;
    if (!noms) return r;
    const std::string suffixe = "ScriptRef_" + std::to_string(p_numeroScript);
    const int32_t iA = noms->IndexOf("#RefPt#" + p_zone.f_identificateurZone + "_Rosette" + suffixe);
    const int32_t iB = noms->IndexOf("#RefPt#" + p_zone.f_identificateurZone + "_Rosette2" + suffixe);
    if (iA >= 0 && iB >= 0 && iA < points.Count() && iB < points.Count()) {
      r.trouve = true;
      r.A = points.get_element(iA);
      r.B = points.get_element(iB);
    }
    return r;
  }
  t_plan_zones* lattes = p_voile->PlanDeLattes();
  t_arbre_zones* racine = lattes ? lattes->arbre_zones() : nullptr;
  if (!racine) return r;
  const t_setTypeCouture types = type == 0 ? kTypesLattes : TypeCoutureSet(H_Slide);
  int32_t numero = 0;
  for (int32_t i = 0; i < racine->NbCoutures(); ++i) {
    t_couture* c = racine->get_couture(i);
    if (!c || !DansSetTypeCouture(types, c->TypeCouture())) continue;
    if (numero++ != p_script.f_JellyfishAttachToIndex) continue;
    const t_polygone_3d& poly = c->polygone3d();
    if (poly.Count() < 2) return r;
    const float longueur = poly.longueur_dev();
    const float pos = p_script.f_JellyfishAttachToPos;
    const float posB = pos > 0.5f && type != 1 ? pos - kPasDirectionJellyfish : pos + kPasDirectionJellyfish;
    r.trouve = true;
    r.A = poly.PointaRel(pos, longueur, false);
    r.B = poly.PointaRel(posB, longueur, false);
    if (type == 0) p_script.f_JellyfishLongueurLatteRef = longueur;
    return r;
  }
  return r;
}

// The spokes around the attach point, or along the guide curve without one; the
// script's counts become the number of spokes.
void PoserPassesJellyfish(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, int32_t p_numeroScript,
                          const t_voile_zones* p_voile, t_courbe& p_guide, int32_t p_nbPasses,
                          t_listeCouturesPasses& pv_passes) {
  const t_attacheJellyfish attache = ChercherAttacheJellyfish(p_zone, p_script, p_numeroScript, p_voile);
  t_liste_polygone_2d rayons;
  zone_fibres::CalculerPassesJellyfish(p_zone, rayons, &p_guide.Polygone2d(), attache.A, attache.B, attache.trouve,
                                       p_nbPasses, p_script);
  p_script.f_NbPassesReel = rayons.Count();
  p_script.f_NbPassesRepresentation = rayons.Count();
  for (int32_t i = 0; i < rayons.Count(); ++i)
    zone_fibres::AjouterCouturePasse_StringSail(p_zone, p_script, *rayons.get_element(i), pv_passes);
}

// The parallel family along the guide curve, spaced by the head and its fibre spacing;
// the script's counts become the number of lines.
void PoserPassesScrim(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, t_courbe& p_guide, int32_t p_nbLignes,
                      t_listeCouturesPasses& pv_passes) {
  zone_fibres::t_parametresLignesParalleles q;
  q.largeur = p_script.GetHeadWidth();
  q.espacement = q.largeur + p_script.GetAverageSpaceBetweenFiberOnHead();
  q.nbLignesMax = p_script.f_ScrimMode >= 1 ? p_nbLignes : -1;
  q.ajusterAuContour = p_script.f_AllowFibreOutsideOutline;
  q.geodesique = p_script.f_GeodesikFibrePasses;
  q.retirerPointsProchesBouts = false;
  const bool voilePlate = VoileEstPlate(VoileDeZone(p_zone));
  t_liste_polygone_2d lignes;
  // Lines that do not move apart would repeat the base line up to the family's cap.
  if (q.espacement > kEspacementScrimMini)
    zone_fibres::CalculerLignesParalleles(p_zone, lignes, nullptr, &p_guide.Polygone2d(), {}, {},
                                          /*p_pointsTrouves=*/false, voilePlate, q, /*p_polyMarge=*/nullptr);
  p_script.f_NbPassesReel = lignes.Count();
  p_script.f_NbPassesRepresentation = lignes.Count();
  for (int32_t i = 0; i < lignes.Count(); ++i)
    zone_fibres::AjouterCouturePasse_StringSail(p_zone, p_script, *lignes.get_element(i), pv_passes);
}

// Pass count, support curves, positions and the mode's passes of one script.
void PoserPassesScriptFibres(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, int32_t p_numeroScript,
                             bool p_modeRepresentation, const t_voile_zones* p_voile, t_listeCouturesPasses& pv_passes) {
  int32_t P = p_script.f_NbPassesReel;
  if (p_modeRepresentation) {
    p_script.f_NbPassesRepresentation = NbPassesRepresentation(p_script, p_voile);
    P = p_script.f_NbPassesRepresentation;
  }
  if (p_script.f_ModeOddEven >= 1) P *= 2;
  int32_t N = P - 1;

  t_ListeCourbes courbes;
  t_liste_Boolean surContour;
  t_liste_vect2 milieux;
  zone_fibres::RecupereCourbesSupport_StringSail(p_zone, p_script, courbes, surContour, milieux, nullptr);
  if (courbes.Count() == 0) return;
  zone_fibres::AdjustCourbesSupportTropProchesOuCroises_StringSail(p_zone, courbes, surContour, p_script.f_MinimumWidth,
                                                                   /*p_decalleCourbesSupportOutline=*/false);

  if (!p_script.f_Scrim) {
    if (!p_script.f_IncludePathAtBeginningOfGroup) ++N;
    if (!p_script.f_IncludePathAtEndOfGroup) ++N;
  }

  t_positionsPasses positions;
  positions.multi = p_script.f_MultiDensityCurvesMode;
  if (positions.multi)
    zone_fibres::RecupereListeFonctionDensite_StringSail(p_script, N, positions.listes, positions.posCourbesDensite);
  else
    zone_fibres::RecupereFonctionDensite_StringSail(p_script, N, milieux, positions.pos, positions.ldev,
                                                    positions.indicesPoles, positions.ldevTotale);

  // With a single pass there is no gap to divide: the small offset is then taken whole.
  const float f = p_script.f_OffsetPathOnSailOutline ? kDecalageContourPasseOffset
                  : N > 0                            ? kDecalageContourPasseMini / float(N)
                                                     : kDecalageContourPasseMini;
  const int32_t nc = surContour.Count();
  const bool decalerDebut = p_script.f_IncludePathAtBeginningOfGroup && nc > 0 && surContour.GET_valeur(0);
  const bool decalerFin = p_script.f_IncludePathAtEndOfGroup && nc > 0 && surContour.GET_valeur(nc - 1);
  if (positions.multi)
    for (int32_t k = 0; k < positions.listes.Count(); ++k)
      DecalerPositionsContour(*positions.listes.get_liste_reels(k), f, decalerDebut, decalerFin);
  else
    DecalerPositionsContour(positions.pos, f, decalerDebut, decalerFin);

  if (p_script.f_JellyFish) {
    PoserPassesJellyfish(p_zone, p_script, p_numeroScript, p_voile, *courbes.get_Courbe(0), N + 1, pv_passes);
    return;
  }
  if (p_script.f_Scrim) {
    PoserPassesScrim(p_zone, p_script, *courbes.get_Courbe(0), N + 1, pv_passes);
    return;
  }
  if (p_script.f_IsScriptSangles && p_script.f_SanglesSurCoutures) {
    PoserSanglesSurCoutures(p_zone, p_script, pv_passes);
    return;
  }
  if (courbes.Count() < 2) return;
  PoserPassesOrdinaires(p_zone, p_script, courbes, milieux, N, positions, pv_passes);
}

// The midpoint of the nearest pair of 3D ends between the first and the last seam.
t_vect3 CoinProcheCoutures(t_couture& p_premiere, t_couture& p_derniere) {
  const t_polygone_3d& a = p_premiere.polygone3d();
  const t_polygone_3d& b = p_derniere.polygone3d();
  t_vect3 milieu{0, 0, 0};
  if (a.Count() == 0 || b.Count() == 0) return milieu;
  float dMin = kDistanceCarreeInitialePaires;
  for (const t_vect3& pa : {a.get_element(0), a.get_element(a.Count() - 1)})
    for (const t_vect3& pb : {b.get_element(0), b.get_element(b.Count() - 1)}) {
      const float dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
      const float d = dx * dx + dy * dy + dz * dz;
      if (d < dMin) {
        dMin = d;
        milieu = t_vect3{(pa[0] + pb[0]) / 2, (pa[1] + pb[1]) / 2, (pa[2] + pb[2]) / 2};
      }
    }
  return milieu;
}

bool ZoneCoupeeOuParentDeCoupee(const t_arbre_zones& p_zone) {
  if (p_zone.couture_fille()) return true;
  for (const t_arbre_zones* b : {p_zone.branche_a(), p_zone.branche_b()})
    if (b && b->couture_fille()) return true;
  return false;
}

// The shift that brings the cutting plan's seams onto this zone: from the found zone's
// corner nearest its first and last seams to this zone's corner nearest that one.
t_vect2 DecalageSanglesSurCoutures(t_arbre_zones& p_zone, const t_arbre_zones& p_trouvee,
                                   const std::vector<t_couture*>& p_coutures) {
  if (!ZoneCoupeeOuParentDeCoupee(p_trouvee) || p_coutures.size() < 2) return {0, 0};
  t_contour_zone& C = *p_zone.contour();
  const t_vect3 C1 = CoinProcheCoutures(*p_coutures.front(), *p_coutures.back());
  const t_polygone_3d* coins = C.coins();
  if (!coins || coins->Count() == 0) return {0, 0};
  t_vect3 C2 = coins->get_element(0);
  float dMin = std::numeric_limits<float>::max();
  for (const t_vect3& c : coins->Items()) {
    const float dx = c[0] - C1[0], dy = c[1] - C1[1], dz = c[2] - C1[2];
    const float d = dx * dx + dy * dy + dz * dz;
    if (d < dMin) dMin = d, C2 = c;
  }
  const t_vect2 p1 = C.Projeter_Point3d_Sur_PlanRef(C1), p2 = C.Projeter_Point3d_Sur_PlanRef(C2);
  return {p2[0] - p1[0], p2[1] - p1[1]};
}

// A cutting-plan seam taken to this zone's plane: cleared of repeated points, shifted,
// lengthened by a quarter of its chord at each end; the piece between its two crossings
// with the clip outline, or nothing.
std::unique_ptr<t_polygone_2d> SangleSurCouture(t_contour_zone& p_contour, t_couture& p_couture,
                                                const t_vect2& p_decalage, const t_polygone_2d& p_clip) {
  std::unique_ptr<t_polygone_2d> projete = p_contour.Projeter_Poly3d_Sur_PlanRef(p_couture.polygone3d());
  if (!projete) return nullptr;
  t_polygone_2d poly;
  for (const t_vect2& p : projete->Items()) {
    bool proche = false;
    for (const t_vect2& q : poly.Items())
      if (DistanceCarreePasses(p, q) < kDistancePointsSangleCouture * kDistancePointsSangleCouture) proche = true;
    if (!proche) poly.Ajouter(t_vect2{p[0] + p_decalage[0], p[1] + p_decalage[1]});
  }
  if (poly.Count() < 2) return nullptr;
  const float corde = std::sqrt(DistanceCarreePasses(poly.get_element(0), poly.get_element(poly.Count() - 1)));
  poly.prolongerDe(corde / 4, /*p_start=*/true, /*p_end=*/true);
  std::unique_ptr<t_liste_indice> indicesA, indicesB;
  std::unique_ptr<t_liste_vect2> croisements;
  ListerIntersectionsPolyPoly(p_clip, poly, indicesA, indicesB, croisements);
  if (!croisements || croisements->Count() != 2) return nullptr;
  auto sangle = std::make_unique<t_polygone_2d>();
  sangle->Ajouter(croisements->get_element(0));
  sangle->Ajouter(croisements->get_element(1));
  return sangle;
}

// Webbing laid along the final seams of the cutting-plan zone under this one.
void PoserSanglesSurCoutures(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, t_listeCouturesPasses& pv_passes) {
  t_plan_zones* plan = p_zone.parent();
  t_voile_zones* voile = plan ? plan->parent() : nullptr;
  t_plan_zones* planDeCoupe = voile ? voile->PlanDeCoupe() : nullptr;
  t_arbre_zones* racine = planDeCoupe ? planDeCoupe->arbre_zones() : nullptr;
  if (!racine) return;
  t_contour_zone& C = *p_zone.contour();
  t_polygone_2d& contour = *C.polygone_projete();

  const t_vect3 centre = C.Coord3D_PointProjete(contour.GetBaryCentre());
  const std::string ident =
      zone_identification::Get_Ident_Zone(*racine, racine->contour()->Projeter_Point3d_Sur_PlanRef(centre),
                                          /*p_selectFinalChildZone=*/true,
                                          /*p_startFromTopIfNotFound=*/true, nullptr, nullptr);
  t_arbre_zones* trouvee = nullptr;
  if (ident.empty() || !racine->rechercher_arbre_par_identificateurZone(ident, trouvee) || !trouvee) return;
  std::vector<t_couture*> coutures;
  zone_requetes::RemplirListFinalSeams(*trouvee, coutures);

  const std::unique_ptr<t_polygone_2d> clip = contour.get_polygone_marge2(
      kMargeClipSangles, /*p_interieur=*/true, /*p_polyFerme=*/true, /*p_optimiserPolySource=*/true,
      /*p_optimiserPolyMarge=*/true, kMargeClipSangles, kAngleOptimisationClipSangles, kPrecisionArcClipSangles,
      kAngleArcClipSangles);
  if (!clip) return;
  const t_vect2 decalage = DecalageSanglesSurCoutures(p_zone, *trouvee, coutures);

  std::vector<std::unique_ptr<t_polygone_2d>> sangles;
  for (t_couture* c : coutures)
    if (c)
      if (auto s = SangleSurCouture(C, *c, decalage, *clip)) sangles.push_back(std::move(s));
  if (sangles.size() >= 2) {
    const t_polygone_2d& a = *sangles.front();
    const t_polygone_2d& b = *sangles.back();
    const t_vect2 convergence = MilieuPairePlusProchePasses(a.get_element(0), a.get_element(a.Count() - 1),
                                                      b.get_element(0), b.get_element(b.Count() - 1));
    for (auto& s : sangles) OrienterPasseDepuis(*s, convergence);
  }
  for (auto& s : sangles) {
    int32_t ip1 = 0, ip2 = 0;
    s->LimiterAuContour(contour, ip1, ip2, p_script.f_AllowFibreOutsideOutline, false, false,
                        /*p_supprimeAnciennesExtremites=*/true);
    s->retirerPointesPolyOuvert(kAnglePointesPasse);
    ReduirePasseAuxExtremites(*s);
    if (PasseEffondree(*s)) pv_passes.ajouterVide();
    else
      zone_fibres::AjouterCouturePasse_StringSail(p_zone, p_script, *s, pv_passes);
  }
}

}  // namespace

void zone_fibres::PoserCoutures_StringSail(
    t_arbre_zones& p_zone, bool p_modeRepresentation, t_liste_3dAdevelopper* p_liste_maillage, bool p_calculs2d,
    int32_t p_typePlanSource, int32_t p_typePlanDest, bool p_DoubleMarksForReefEyelets, bool p_MarkToCross,
    bool p_UseDifferentMarks, float p_CrossSize, t_liste_polygone_3d* p_listePoly3dExport,
    t_liste_polygone_3d* p_listePoly3dNormalesExport, TStringList* p_listeLayerIdent,
    std::vector<t_ScriptStringSail*>* p_listeRefScript, t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
    bool p_UseAlsoConstructionLineScripts, bool p_PlotOnlyFiberPassesStartAndEnd, bool p_flipped,
    int32_t p_plotPatchesThreadScript) {
  if (p_zone.f_donneesFibres.f_liste_tape) p_zone.f_donneesFibres.f_liste_tape->vider();
  if (!p_zone.f_donneesFibres.f_ListeScriptStringSail) return;
  const t_exportsPassesFibres exports{p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent,
                                      p_listeRefScript,    p_listeIdSection,            p_listeIdPass};
  t_voile_zones* voile = VoileDeZone(p_zone);

  for (int32_t i = 0; i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++i) {
    t_ScriptStringSail* script = p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i);
    if (!script || !ScriptPassesRetenu(*script, p_UseAlsoConstructionLineScripts, p_plotPatchesThreadScript)) continue;

    if (script->f_customMode == 1) {
      script->f_NbPassesReel = p_zone.NbCoutures();
      script->f_NbPassesRepresentation = p_zone.NbCoutures();
      for (int32_t j = 0; j < p_zone.NbCoutures(); ++j) {
        t_couture& c = *p_zone.get_couture(j);
        exports.exporter(c, script, c.f_ref_fuseau_maillage);
      }
      continue;
    }

    t_listeCouturesPasses passes(p_modeRepresentation);
    const bool jellyfish = script->f_JellyFish;
    try {
      PoserPassesScriptFibres(p_zone, *script, i, p_modeRepresentation, voile, passes);
    } catch (const std::exception&) {
      // A script whose supports or positions cannot be built lays what it has; the next goes on.
    }

    t_liste_Boolean reconstOk;
    zone_fibres::l_reconstruireCouturesFibres(p_zone, passes, /*p_reconstruire=*/!jellyfish, reconstOk);

    const std::string layer = zone_fibres::GetIdentScriptForLayers(p_zone, i, /*p_isTapeScript=*/false);
    const t_coulRGB couleur{uint8_t(script->f_FiberColor & 0xFF), uint8_t((script->f_FiberColor >> 8) & 0xFF),
                            uint8_t((script->f_FiberColor >> 16) & 0xFF)};
    for (int32_t j = 0; j < passes.Count(); ++j) {
      t_couture* c = passes.get_element(j);
      if (!c) continue;
      c->f_ref_fuseau_maillage = layer;
      if (!p_modeRepresentation && p_liste_maillage) {
        t_couture* avant = j > 0 ? passes.get_element(j - 1) : nullptr;
        t_couture* apres = j + 1 < passes.Count() ? passes.get_element(j + 1) : nullptr;
        t_optionsMarquageCouture o;
        o.idCoutureDansZone = -1;
        o.calculs2d = p_calculs2d;
        o.typePlanSource = p_typePlanSource;
        o.typePlanDest = p_typePlanDest;
        o.DoubleMarksForReefEyelets = p_DoubleMarksForReefEyelets;
        o.MarkToCross = p_MarkToCross;
        o.UseDifferentMarks = p_UseDifferentMarks;
        o.CrossSize = p_CrossSize;
        o.CornersOfWindowsMaxSize = 0.01f;
        o.layerIdent = layer;
        o.polygone_av = avant ? &avant->polygone3d() : nullptr;
        o.polygone_ap = apres ? &apres->polygone3d() : nullptr;
        o.couleur = couleur;
        o.PlotOnlyFiberPassesStartAndEnd = p_PlotOnlyFiberPassesStartAndEnd;
        o.flipped = p_flipped;
        o.PlotWindows = true;
        o.exportSettingsPoseMarquage = true;
        couture_ops::Ajouter_points_marquage_couture(*c, *p_liste_maillage, o);
      }
      exports.exporter(*c, script, layer);
    }
    // Out of representation mode the list frees its seams here.
  }
}
