// The zone tree's marks on the meshes to develop of a plan: the seams, fibre passes,
// tapes and zone seams of the tree, the seams' assembling notches, the named reference
// points of battens, reefs and slides, the outlines of additional panels and the luff
// marks taken before broadseaming.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "foundation/zu_triangle3d.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_marquage.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_marquage.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"

using namespace dbl;

namespace {

// Shared by the seam options, the additional panel outlines and the luff marks, so a change here
// recolours the three together.
const t_coulRGB kGrisMarquageZone{100, 100, 100};
constexpr float kProlongationMarquageZone = -10;
constexpr int32_t kTypePtMarquageZone = 3;

// Luff marks: the geodesics' settings, the fractions of the luff and the mark's reach
// behind and ahead of its point.
constexpr float kPrecisionGeodesiqueGuindant = 0.0001f;
constexpr int32_t kIterationsGeodesiqueGuindant = 30;
// Seven marks cut the luff into eighths: mark k stands at k / 8, from 1/8 to 7/8, and the two ends
// of the luff stay unmarked. The list of offsets and the marking loop both run on this count,
// which keeps their indices matched.
constexpr int32_t kNbMarquesGuindant = 7;
// A mark is 0.0075 + 0.0025 = 0.01 long in total, with its point three quarters of the way from
// its start.
constexpr double kReculMarqueGuindant = 0.0075;
constexpr double kAvanceMarqueGuindant = 0.0025;

// Assigns through the base that both option types share, so the tracing settings pass in one copy
// and what t_optionsMarquageCouture declares itself keeps its default. Callers that need patch
// details or end marks change them on a further copy, which leaves the common options intact for
// the other seams.
t_optionsMarquageCouture OptionsCoutureDeZone(const t_optionsMarquageZone& o) {
  t_optionsMarquageCouture c;
  static_cast<t_reglagesTraceMarquage&>(c) = o;
  c.couleur = kGrisMarquageZone;
  return c;
}

// Decides whether a zone seam of a type 2 source plan is worth marking. A cutting script with at
// least one block counts as seams, even while NbCoutures() is 0. The question is put to the branch
// itself, without walking down to its own branches, and an absent branch answers no.
bool BrancheADesCoutures(const t_arbre_zones* p_branche) {
  if (!p_branche) return false;
  const bool blocs = p_branche->scriptDecoupe() && p_branche->scriptDecoupe()->Count() > 0;
  return blocs || p_branche->NbCoutures() > 0;
}

// The last block of the cutting script asks for alignment lines.
bool DernierBlocTraceAlignement(const T_ScriptDecoupe* p_script) {
  if (!p_script || p_script->Count() == 0) return false;
  // The last block alone decides: a request for alignment lines in an earlier block has no effect.
  const T_BlocScriptDecoupe* dernier = p_script->get_element(p_script->Count() - 1);
  return dernier && dernier->f_PatchDoigtsOuBlockTracerLignesAlignement > 0;
}

// The crossings of the 2D polyline with the line through p_point along p_dir; a vertex
// on the line counts once.
std::vector<V2> CroisementsLigneGuindant(const t_polygone_2d& p_poly, const V2& p_point, const V2& p_dir) {
  std::vector<V2> res;
  const auto& P = p_poly.Items();
  // With n perpendicular to p_dir, s holds a signed value per vertex: zero on the line, and of
  // opposite signs for vertices on either side of it.
  const V2 n{-p_dir.y, p_dir.x};
  std::vector<double> s;
  for (const t_vect2& p : P) s.push_back(dot(of(p) - p_point, n));
  for (size_t i = 0; i < P.size(); ++i) {
    // A vertex on the line is added here, and the strict sign test below then leaves out both
    // segments that meet in it. With s = 4, 0, -4 the result is one point, not two or three.
    if (s[i] == 0) res.push_back(of(P[i]));
    if (i + 1 < P.size() && s[i] * s[i + 1] < 0) {
      // Linear interpolation of the zero of s along the segment: s = 3 and -1 give t = 3 / 4,
      // three quarters of the way to the next vertex.
      const double t = s[i] / (s[i] - s[i + 1]);
      res.push_back(of(P[i]) + t * (of(P[i + 1]) - of(P[i])));
    }
  }
  return res;
}

// For k = 1 … 7 the offset of the luff from its chord at k / 8 (0 without exactly one
// crossing), the luff first turned by 90 degrees.
std::vector<double> DecalagesGuindantAPlat(const t_polygone_2d& p_guindant) {
  // The polyline needs at least one point, since its first and last are read directly; the caller
  // asks for two. Turning the luff does not alter the distances measured here.
  t_polygone_2d tourne;
  for (const t_vect2& p : p_guindant.Items()) tourne.Ajouter(t_vect2{-p[1], p[0]});
  const V2 premier = of(tourne.Items().front());
  const V2 c = of(tourne.Items().back()) - premier;
  const double lc = norm(c);
  std::vector<double> decalages;
  for (int32_t k = 1; k <= kNbMarquesGuindant; ++k) {
    // A luff whose ends coincide has no chord direction to divide by. Zeros are pushed instead, so
    // the list still holds seven values and the caller can index it freely.
    if (lc <= 0) {
      decalages.push_back(0);
      continue;
    }
    const V2 d{-c.y / lc, c.x / lc};
    // Example with a luff (0, 0), (0.1, 4), (0, 8), turned into (0, 0), (-4, 0.1), (-8, 0): the
    // chord is 8 long, k = 4 gives L = (-4, 0) and an offset of 0.1, and k = 2 gives L = (-2, 0)
    // and an offset of 0.05.
    const V2 L = premier + (double(k) / double(kNbMarquesGuindant + 1)) * c;
    const std::vector<V2> x = CroisementsLigneGuindant(tourne, L, d);
    // The offset is a length without sign, so a luff hollow and a luff round of the same depth
    // give the same value. Several crossings leave no clear choice and count as 0.
    decalages.push_back(x.size() == 1 ? norm(x[0] - L) : 0.0);
  }
  return decalages;
}

// Turns the failures of the geodesic search into a null result: a standard exception, no line, or
// a line with fewer than two points. The caller can then skip one mark and go on. The triangles
// list is filled by the search and is to be read only when the result is not null.
std::unique_ptr<t_polygone_3d> GeodesiqueGuindant(t_surface_trimora& p_S, t_arbre_zones& p_zone, const t_vect3& p_a,
                                                  const t_vect3& p_b, std::vector<ptr_triangleSurface>& pv_triangles) {
  int32_t methode = 0;
  std::string info;
  std::unique_ptr<t_polygone_3d> g;
  try {
    g = p_S.geodesic_M1(p_a, p_b, p_zone, pv_triangles, kPrecisionGeodesiqueGuindant, kIterationsGeodesiqueGuindant,
                        methode, info, /*p_useLocalNormalVect=*/true, -1, false, false, false);
  } catch (const std::exception&) {
    g.reset();
  }
  if (g && g->Count() < 2) g.reset();
  return g;
}

}  // namespace

// Marks one zone, then walks down its two branches and its layers with the same options. The
// source plan type selects what is drawn: internal patches for 8, the zone's own seams for types
// other than 2 and 8, and for 2 the assembling lines or patch details when the destination is 2 as
// well. A zone with fibre scripts takes the fibre path instead of the own-seam path. With
// plotOnlyPtsReferences the internal patches, fibre passes and zone seams are left out.
void zone_panneaux::Ajouter_points_marquage_zone(t_arbre_zones& p_zone, t_liste_3dAdevelopper& pv_liste_maillage,
                                                 const t_optionsMarquageZone& o) {
  const int32_t src = o.typePlanSource, dest = o.typePlanDest;
  const bool seulementReferences = o.plotOnlyPtsReferences;
  const t_optionsMarquageCouture oc = OptionsCoutureDeZone(o);

  if (src == 8 && !seulementReferences && p_zone.f_donneesCoutures.f_patchesInternes)
    couture_ops::Ajouter_points_marquage_listecouture(*p_zone.f_donneesCoutures.f_patchesInternes, pv_liste_maillage,
                                                      oc);

  // Both the list and a non-empty content are required: a zone holding an empty script list is
  // treated as one without fibres and keeps its seam marks.
  const bool scriptsFibres =
      p_zone.f_donneesFibres.f_ListeScriptStringSail && p_zone.f_donneesFibres.f_ListeScriptStringSail->Count() > 0;
  if (!scriptsFibres) {
    if (src != 2 && src != 8 && !seulementReferences && p_zone.f_donneesCoutures.f_coutures)
      couture_ops::Ajouter_points_marquage_listecouture(*p_zone.f_donneesCoutures.f_coutures, pv_liste_maillage, oc);
    // Seams of a type 2 plan are drawn here under narrower conditions: the option is set, the
    // panel delimitation is 1 or 2, and the last cutting block asks for alignment lines.
    if (src == 2 && dest == 2) {
      const int32_t delimitation = zone_delimitation::Get_TypeDelimitationPanneau(p_zone);
      if (o.marquageAssemblagePatchDoigtsOuBlock && (delimitation == 1 || delimitation == 2) &&
          DernierBlocTraceAlignement(p_zone.f_donneesCoutures.f_scriptDecoupe.get()) &&
          p_zone.f_donneesCoutures.f_coutures)
        couture_ops::Ajouter_points_marquage_listecouture(*p_zone.f_donneesCoutures.f_coutures, pv_liste_maillage, oc);
      if (o.marquagePatchDetails && p_zone.f_donneesFibres.f_courbesStringSail) {
        // Works on a copy, because oc is used again below for the zone seam, which must not carry
        // the patch detail flag.
        t_optionsMarquageCouture details = oc;
        details.PatchDetails = true;
        couture_ops::Ajouter_points_marquage_listecouture(*p_zone.f_donneesFibres.f_courbesStringSail,
                                                          pv_liste_maillage, details);
      }
    }
  } else {
    // The optional observer is told of the zone before its passes and tapes are placed, and also
    // when the reference points alone are wanted.
    if (t_arbre_zones::s_observateurMarquageStringSail)
      t_arbre_zones::s_observateurMarquageStringSail(&p_zone, "fibres", o);
    if (!seulementReferences)
      zone_fibres::PoserCoutures_StringSail(p_zone, /*p_modeRepresentation=*/false, &pv_liste_maillage, o.calculs2d,
                                            src, dest, o.DoubleMarksForReefEyelets, o.MarkToCross, o.UseDifferentMarks,
                                            o.CrossSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            /*p_UseAlsoConstructionLineScripts=*/false,
                                            o.PlotOnlyFiberPassesStartAndEnd, o.flipped, o.plotPatchesThreadScript);
    // Unlike the passes, the tapes are handled in the reference-only case too: the flag is handed
    // on and the callee receives it.
    zone_fibres::PoserTapes_StringSail(p_zone, /*p_modeRepresentation=*/false, &pv_liste_maillage, o.calculs2d, src,
                                       o.DoubleMarksForReefEyelets, o.MarkToCross, o.UseDifferentMarks, o.CrossSize,
                                       /*p_listePoly3dExport=*/nullptr, /*p_listePoly3dNormalesExport=*/nullptr,
                                       /*p_listeLayerIdent=*/nullptr, /*p_listeRefScript=*/nullptr,
                                       /*p_listeIdSection=*/nullptr,
                                       /*p_listeIdPass=*/nullptr, seulementReferences, /*p_pourMiseAPlat2D=*/false);
  }

  // The zone seam and its two branches are handled together; if one of the three is absent,
  // neither branch is visited.
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    if (!seulementReferences) {
      bool marquer = true;
      // For a type 2 plan one branch with seams is enough, unless zone seams are excluded. Types 3
      // and 8 leave the zone seam out, and other types draw it. This choice concerns the seam
      // alone: the branches are walked in every case.
      if (src == 2)
        marquer = (BrancheADesCoutures(p_zone.f_branche_a.get()) || BrancheADesCoutures(p_zone.f_branche_b.get())) &&
                  !o.excludeCouturesFilles;
      else if (src == 3 || src == 8)
        marquer = false;
      if (marquer) {
        t_optionsMarquageCouture fille = oc;
        fille.plotOnlyExtremities = o.plotOnlyExtremitiesOfZoneSeams;
        couture_ops::Ajouter_points_marquage_couture(*p_zone.f_couture_fille, pv_liste_maillage, fille);
      }
    }
    zone_panneaux::Ajouter_points_marquage_zone(*p_zone.f_branche_a, pv_liste_maillage, o);
    zone_panneaux::Ajouter_points_marquage_zone(*p_zone.f_branche_b, pv_liste_maillage, o);
  }

  // The list is tested in the loop condition, so a zone without layers passes through. Layers are
  // visited whether or not the zone is divided into branches.
  for (int32_t i = 0; p_zone.f_layers && i < p_zone.f_layers->Count(); ++i)
    zone_panneaux::Ajouter_points_marquage_zone(*p_zone.f_layers->get_element(i), pv_liste_maillage, o);
}

// Only the ends of the branch tree place notches: a zone divided by a zone seam hands over to its
// two branches and returns, so its own seams and the zone seam get none here. Layers are not
// visited.
void zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(t_arbre_zones& p_zone,
                                                                   t_liste_3dAdevelopper& pv_liste_maillage,
                                                                   int32_t p_SeamAssemblingMarks) {
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(*p_zone.f_branche_a, pv_liste_maillage,
                                                                  p_SeamAssemblingMarks);
    zone_panneaux::Ajouter_points_marquage_crans_montage_coutures(*p_zone.f_branche_b, pv_liste_maillage,
                                                                  p_SeamAssemblingMarks);
    return;
  }
  if (p_zone.f_donneesCoutures.f_coutures)
    couture_ops::Ajouter_points_marquage_crans_montage_coutures(*p_zone.f_donneesCoutures.f_coutures, pv_liste_maillage,
                                                                p_SeamAssemblingMarks);
}

// Handles the seams of this zone alone, without going down into branches or layers. The three
// passes over the same list put the battens first, then the reefs, then the slides.
void zone_panneaux::Ajouter_points_marquage_PtsReference_zone(t_arbre_zones& p_zone,
                                                              t_liste_3dAdevelopper& pv_liste_maillage,
                                                              bool /*p_calculs2d*/, int32_t /*p_typePlanSource*/,
                                                              int32_t /*p_typePlanDest*/) {
  if (!p_zone.f_donneesCoutures.f_coutures) return;
  const t_setTypeCouture passes[] = {kTypesLattes, TypeCoutureSet(H_Ris), TypeCoutureSet(H_Slide)};
  for (const t_setTypeCouture types : passes) {
    // The rank restarts for each kind and advances on matching seams only. In a list holding a
    // batten and then a reef, the reef is handed rank 0, not 1.
    int32_t compteur = -1;
    for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_coutures->Count(); ++i) {
      t_couture* c = p_zone.f_donneesCoutures.f_coutures->get_element(i);
      if (!DansSetTypeCouture(types, c->TypeCouture())) continue;
      ++compteur;
      t_liste_vect3 points;
      TStringList noms;
      couture_ops::Remplir_liste_point_marquage_reference(*c, points, noms, compteur);
      // Points and names are paired by index, and the shorter list ends the loop.
      for (int32_t k = 0; k < points.Count() && k < noms.Count(); ++k)
        zone_fibres::AjouterNoeudMarquageSurface(p_zone, pv_liste_maillage, 0, noms[k], points.get_element(k));
    }
  }
}

void zone_panneaux::Ajouter_points_marquage_additionalPanels(t_arbre_zones& p_zone,
                                                             t_liste_3dAdevelopper& pv_liste_maillage,
                                                             bool /*p_calculs2d*/, int32_t p_typePlanSource,
                                                             int32_t p_typePlanDest, bool p_flipped,
                                                             bool p_exportSettingsPoseMarquage) {
  // Other source plans have no additional panel outlines drawn here. A null entry in the list is
  // skipped.
  if (p_typePlanSource != 2 || !p_zone.f_AdditionalPanelList) return;
  for (int32_t i = 0; i < p_zone.f_AdditionalPanelList->Count(); ++i)
    if (t_additionalPanel* panneau = p_zone.f_AdditionalPanelList->get_element(i))
      panneau->Ajouter_points_marquage_contour(pv_liste_maillage, p_zone, p_exportSettingsPoseMarquage, p_flipped,
                                               kGrisMarquageZone, nullptr, p_typePlanSource, p_typePlanDest);
}

// Carries the shape of the flat luff, saved before broadseaming, back onto the 3D surface. A
// reference geodesic joins the two luff corners; at each eighth of it a plane across the geodesic
// finds the luff point A and the far side B of the zone, and a second geodesic from A to B carries
// the flat offset to the mark's point N. A step that fails drops that mark and leaves the other
// marks unaffected.
void zone_panneaux::Ajouter_marques_Guindant_Before_Broadseaming(t_arbre_zones& p_zone,
                                                                 t_liste_3dAdevelopper& pv_liste_maillage) {
  t_voile_zones* voile = VoileDeZone(p_zone);
  if (!voile || !voile->skeleton() || !p_zone.contour() || !p_zone.contour()->polygone()) return;
  t_surface_trimora* S = voile->GetSurfaceSuivantType(p_zone.f_reglages.f_SurfaceReferenceType);
  const t_polygone_2d* guindantAPlat = voile->f_guindantBeforeBroadSeamingReel.get();
  if (!S || !guindantAPlat || guindantAPlat->Count() < 2) return;
  t_skeleton& sk = *voile->skeleton();
  const t_polygone_3d& L3 = sk.contour().Polygone_guindant();
  const t_polygone_3d& Z = *p_zone.contour()->polygone();
  const t_triangle coins = sk.GetTriangle();

  std::vector<ptr_triangleSurface> trianglesG;
  std::unique_ptr<t_polygone_3d> G = GeodesiqueGuindant(*S, p_zone, coins.amure, coins.drisse, trianglesG);
  if (!G) return;
  const float LG = G->longueur_dev();
  const std::vector<double> decalages = DecalagesGuindantAPlat(*guindantAPlat);

  for (int32_t k = 0; k < kNbMarquesGuindant; ++k) {
    const double o = decalages[size_t(k)];
    // The fraction matches the offset's own: index 0 holds the offset for k = 1, and f is 1 / 8 =
    // 0.125.
    const float f = float(k + 1) / float(kNbMarquesGuindant + 1);
    const t_vect3 P = G->PointaRel(f, LG, false);
    // Clamped to 0 so that a negative search result is not used as an index.
    const int32_t iT = std::max(0, G->trouveIndicePointPlusProche(P, 0));
    const t_vect3 T = G->GetTangenteLocale(iT, false, false, 0);
    t_res_idpoly3d surLuff;
    L3.IntersectionPlanPointNormale(P, T, surLuff, 2);
    // A plane that misses the luff or cuts it several times gives no single starting point, so the
    // mark is skipped.
    if (surLuff.nombre != 1) continue;
    const V3 A = of(surLuff.point[0]);
    t_res_idpoly3d surContour;
    Z.IntersectionPlanPointNormale(P, T, surContour, 2);
    if (surContour.nombre != 2) continue;
    // Of the two cuts of the zone outline, the one farther from A is kept, so that H crosses the
    // zone rather than ending near the luff. At equal distances the first is taken.
    const V3 B = norm2(of(surContour.point[0]) - A) >= norm2(of(surContour.point[1]) - A) ? of(surContour.point[0])
                                                                                          : of(surContour.point[1]);
    std::vector<ptr_triangleSurface> trianglesH;
    std::unique_ptr<t_polygone_3d> H = GeodesiqueGuindant(*S, p_zone, single(A), single(B), trianglesH);
    if (!H) continue;
    const V3 N = of(H->PointaDev(float(o), true, true));
    const int32_t iN = std::max(0, H->trouveIndicePointPlusProche(single(N), 0));
    // The normal comes from the surface triangle stored at the index of the nearest point of H.
    // When the list is too short or holds a null there, an approximate local normal replaces it.
    const t_vect3 n = size_t(iN) < trianglesH.size() && trianglesH[size_t(iN)]
                          ? trianglesH[size_t(iN)]->normal
                          : p_zone.CalculNormaleLocaleApprox(single(N));
    // At offset 0 the mark's point is the luff point itself: it then runs along H.
    V3 u = N - A;
    if (norm(u) <= 1e-9) {
      // N and A coincide, so N - A gives no direction. The first point of H away from A by the
      // 1e-6 threshold supplies it, and if there is none the zero vector makes the next test skip
      // the mark.
      const int32_t iSuivant = H->trouveIndicePtDistantPt(0, single(A), 1e-6f, true);
      u = iSuivant > 0 ? of(H->get_element(iSuivant)) - A : V3{0, 0, 0};
    }
    if (norm(u) <= 0) continue;
    u = unit(u);
    // With u pointing from the luff into the zone and an offset of 0.02, the mark runs from about
    // 0.0125 to 0.0225 from A.
    pv_liste_maillage.Ajouter_Noeud_interne(single(N - kReculMarqueGuindant * u), n, 0);
    pv_liste_maillage.Ajouter_Noeud_interne(single(N + kAvanceMarqueGuindant * u), n, 0);
    auto ligne = std::make_unique<t_liste_Infopoint>();
    ligne->Ajouter_element_Infopoint(0, kTypePtMarquageZone, 1, 0, 0, 0);
    ligne->Ajouter_element_Infopoint(1, kTypePtMarquageZone, 1, 0, 0, 0);
    pv_liste_maillage.Ajouter_Maille_interne(std::move(ligne), kProlongationMarquageZone, "Mark_FL", 0,
                                             kGrisMarquageZone, -1, "");
    pv_liste_maillage.Ajouter_Noeud_interne(single(N), n, 0);
  }
}

void zone_panneaux::Ajouter_trace_contour_voile(t_arbre_zones& /*p_zone*/, t_liste_3dAdevelopper& /*pv_liste_maillage*/) {}
