// The seam's display mesh: one cached composite per seam whose content follows the seam's
// kind and the plan drawn (batten tubes, marker cubes, bands, windows, printed texts,
// recovery patches, fibre passes and webbings, seam lines with their double overlaps).

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/date_text.h"
#include "platform/paths.h"
#include "sail/flat/numeros.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_affichage.h"
#include "sail/seams/couture_regles.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/voile_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "scene/solides.h"

using namespace dbl;

namespace {

// Passed as the point limit of the projection: a list no longer than this is mapped whole, so
// window outlines and letters keep their points.
constexpr int32_t kNbMaxPointsProjection = 100000;
// Upper bound on the cross-sections of a batten tube, whatever the number of points in its line.
// The sampling step in AjouterTubeLatte is derived from it.
constexpr int32_t kNbAnneauxLatte = 25;
constexpr int32_t kNbRayonsRecoveryPatch = 64;
constexpr float kSeuilTangenteAffichage = 0.001f;
constexpr float kSeuilSurfaceDoubleRecou = 0.5f;
constexpr float kAngleCoinsFibres = 0.34906584f;

const t_coulRGB kGrisFonceSangle{63, 63, 63};
const t_coulRGB kGrisClairSangle{191, 191, 191};

// Clock for the printed date. While it is null, DateDuJourCourte reads the real time through
// Now().
HorlogeAffichageCoutureFn g_horlogeAffichage = nullptr;

// Colour, material, then the colour pushed down the children.
void ColorerElementCouture(t_element3D& p_elt, const t_coulRGB& p_c, uint8_t p_alpha, bool p_couleurTissu) {
  p_elt.SetCouleur(p_c);
  // The material takes the alpha only for a fabric colour: 128 then gives about 0.5, while other
  // callers get an opaque material. The colour pushed down the children receives p_alpha as given
  // in both cases.
  const float A = p_couleurTissu ? p_alpha / 255.0f : 1.0f;
  const t_coul4 c{p_c.R / 255.0f, p_c.G / 255.0f, p_c.B / 255.0f, A};
  p_elt.SetMatiere(c, c, {0, 0, 0, 1}, {0, 0, 0, 0});
  p_elt.UpdateCouleur(p_c, p_alpha, {0.95f, 0.95f, 0.95f, 0.99f}, true);
}

std::unique_ptr<t_3dFilaire> NouveauFilaireCouture(const std::string& p_genre, const std::string& p_ident) {
  auto f = std::make_unique<t_3dFilaire>();
  f->f_genre = p_genre;
  if (!p_ident.empty()) f->SetIdentificateur(p_ident);
  return f;
}

// The points as nodes, joined as one line when p_minPourLigne or more.
int32_t AjouterLigneNoeuds(t_3dFilaire& p_f, const std::vector<t_vect3>& p_points, size_t p_minPourLigne = 1) {
  std::vector<int32_t> ligne;
  ligne.reserve(p_points.size());
  for (const t_vect3& p : p_points) ligne.push_back(p_f.Allouer_Noeud(p));
  // The nodes are already in the wireframe at this point, so a list that is too short still leaves
  // its nodes there without a line. The -1 tells the caller that there is no line to attach facets
  // to; an empty list gives it as well.
  if (ligne.size() < p_minPourLigne) return -1;
  return p_f.Allouer_maille(ligne);
}

void FacettesEntre(t_3dFilaire& p_f, int32_t p_m1, int32_t p_m2) {
  p_f.faireFacettes_entreMailles(p_m1, p_m2, false, false, false, false, -1);
}

// Two sides as one band: nodes alternately from A and B, a line through each side,
// facets between them.
std::unique_ptr<t_3dFilaire> BandeDeuxCotes(const std::vector<t_vect3>& p_A, const std::vector<t_vect3>& p_B,
                                            const std::string& p_genre, const std::string& p_ident) {
  auto f = NouveauFilaireCouture(p_genre, p_ident);
  std::vector<int32_t> la, lb;
  // Nodes are paired by index, so the surplus points of the longer side are dropped: sides of 12
  // and 10 points give a band of 10 pairs.
  const size_t n = std::min(p_A.size(), p_B.size());
  for (size_t i = 0; i < n; ++i) {
    la.push_back(f->Allouer_Noeud(p_A[i]));
    lb.push_back(f->Allouer_Noeud(p_B[i]));
  }
  // Without a pair the wireframe comes back empty but not null, so callers can add it to a
  // composite without testing it.
  if (n == 0) return f;
  const int32_t ma = f->Allouer_maille(la), mb = f->Allouer_maille(lb);
  FacettesEntre(*f, ma, mb);
  return f;
}

// Even-odd test: counts the edges crossed by a ray going towards +x. For the square (0,0) (2,0)
// (2,2) (0,2) and the point (1,1), the edge at x = 2 toggles the result and the edge at x = 0 does
// not, so the point is inside. The test on y comes first because it discards horizontal edges, for
// which the division would be by zero. An empty polygon contains nothing.
bool PointDansPolygone2d(const std::vector<t_vect2>& p_poly, const V2& p_P) {
  bool dedans = false;
  const size_t n = p_poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const V2 a = of(p_poly[i]), b = of(p_poly[j]);
    if ((a.y > p_P.y) != (b.y > p_P.y) && p_P.x < (b.x - a.x) * (p_P.y - a.y) / (b.y - a.y) + a.x) dedans = !dedans;
  }
  return dedans;
}

// Point at half the developed length, used as the witness that tells whether a piece lies inside
// an outline. For (0,0) (1,0) (1,3) the length is 4; the first segment reaches 1, so the target 2
// falls a third of the way along the second, at (1,1). A line of zero length gives its first point
// and an empty one the origin.
V2 MilieuDeveloppe2d(const std::vector<t_vect2>& p_poly) {
  if (p_poly.empty()) return {0, 0};
  double L = 0;
  for (size_t i = 1; i < p_poly.size(); ++i) L += norm(of(p_poly[i]) - of(p_poly[i - 1]));
  double cumul = 0;
  for (size_t i = 1; i < p_poly.size(); ++i) {
    const double l = norm(of(p_poly[i]) - of(p_poly[i - 1]));
    if (cumul + l >= L / 2 && l > 0) return of(p_poly[i - 1]) + ((L / 2 - cumul) / l) * (of(p_poly[i]) - of(p_poly[i - 1]));
    cumul += l;
  }
  return of(p_poly.front());
}

// The point at developed length p_L of p_poly, its segment start in pv_k; false past the end.
bool PointALongueurAffichage(const t_polygone_3d& p_poly, double p_L, int32_t& pv_k, V3& pv_X) {
  // Walks the segments while adding up their lengths. When it returns true, pv_k + 1 is a valid
  // index too, which callers use to take the segment's direction. A negative length stops on the
  // first segment and extrapolates behind its start; a zero-length segment gives its own start
  // point instead of dividing by zero.
  const auto& P = p_poly.Items();
  double cumul = 0;
  for (size_t i = 0; i + 1 < P.size(); ++i) {
    const double l = norm(of(P[i + 1]) - of(P[i]));
    if (p_L <= cumul + l) {
      pv_k = int32_t(i);
      pv_X = of(P[i]) + (l > 0 ? (p_L - cumul) / l : 0.0) * (of(P[i + 1]) - of(P[i]));
      return true;
    }
    cumul += l;
  }
  return false;
}

// Looks for the root zone of the sail's PlanDeCoupe first, then the root of the zone's own plan,
// then falls back on the zone itself. Sizes derived from it therefore stay the same from one plan
// of a sail to another when that first plan exists. Null only for a null zone.
t_arbre_zones* ZoneRacineAffichage(t_arbre_zones* p_zone) {
  if (!p_zone) return nullptr;
  t_plan_zones* plan = p_zone->parent();
  if (plan && plan->parent() && plan->parent()->PlanDeCoupe() && plan->parent()->PlanDeCoupe()->arbre_zones())
    return plan->parent()->PlanDeCoupe()->arbre_zones();
  return plan && plan->arbre_zones() ? plan->arbre_zones() : p_zone;
}

// The seam's index in its zone also selects the panel whose fabric group gives the colour. A break
// in the chain (no sail, an index outside the panels, an unknown group) returns early and leaves
// the element colours as they were built.
void ColorerSangleSelonGroupeTissu(t_couture& p_couture, t_elt3d_complexe& M) {
  t_arbre_zones* Z = p_couture.f_parent;
  t_voile_zones* voile = couture_regles::VoileDeCouture(p_couture);
  if (!Z || !voile || !Z->liste_infosPanneaux()) return;
  const int32_t i = Z->GetIndiceCouture(&p_couture);
  if (i < 0 || i >= zone_delimitation::Get_NbPanneaux(*Z)) return;
  const t_infoPanneau* info = Z->liste_infosPanneaux()->get_InfoPanneau(i);
  t_listeGroupTissu* groupes = voile->ListeGroupeTissu();
  if (!info || !groupes) return;
  const int32_t g = groupes->indexGroupe(info->f_GroupeTissu);
  if (g < 0) return;
  const t_groupTissu groupe = groupes->get_GroupTissu(g);
  const t_coulRGB couleur = EntierToCoulRGB(groupe.couleur);
  ColorerElementCouture(M, couleur, groupe.couleurAlpha, true);
  // Two children means the pair built by AjouterSangle, band first and outline second. The
  // colouring above has just been pushed down to both, so the outline has to be coloured again
  // after it, not before.
  if (M.NbEnfants() != 2) return;
  if (auto* contour = dynamic_cast<t_3dFilaire*>(M.Enfant(1))) {
    // Contrast is chosen on the mean of the three channels: (200, 150, 100) averages 150 and gets
    // the dark grey outline, (255, 0, 0) averages 85 and gets the light one.
    const bool clair = (int32_t(couleur.R) + couleur.G + couleur.B) / 3 >= 128;
    ColorerElementCouture(*contour, clair ? kGrisFonceSangle : kGrisClairSangle, 255, false);
  }
}

}  // namespace

// Replaces the clock for the whole program; null goes back to the real time. A composite already
// cached keeps the date it was drawn with until it is rebuilt.
void SetHorlogeAffichageCouture(HorlogeAffichageCoutureFn p_horloge) { g_horlogeAffichage = p_horloge; }

std::string DateDuJourCourte() {
  const t_dateTimeParts d = DecodeDateTime(g_horlogeAffichage ? g_horlogeAffichage() : Now());
  return DateCourteTexte(d.year, d.month, d.day);
}

std::string TexteImprimeCouture(const t_couture& p_couture) {
  if (!p_couture.f_printedTextProperties) return "";
  // The content type picks the source: 0 the custom text, 1 the sail's file name with its folders
  // removed but its extension kept, 2 the current date. Other values, like a seam without a sail
  // in case 1, give an empty text.
  switch (p_couture.f_printedTextProperties->f_PrintedTextContentType) {
    case 0: return p_couture.f_printedTextProperties->f_PrintedTextCustom;
    case 1: {
      const t_voile_zones* voile = couture_regles::VoileDeCouture(p_couture);
      if (!voile) return "";
      const std::string chemin = NativePath(voile->f_filename);
      const size_t k = chemin.find_last_of('/');
      return k == std::string::npos ? chemin : chemin.substr(k + 1);
    }
    case 2: return DateDuJourCourte();
    default: return "";
  }
}

// Lays the text out in local 2D, then maps each letter outline onto the surface in a frame
// anchored on the seam. The result is empty when the seam has no text properties, no zone or no
// outline, or when the text position lies past the end of its line.
std::vector<t_traitTexteImprime> TraitsTexteImprime(t_couture& c, int32_t p_flip, int32_t p_nbMax, bool p_normales) {
  std::vector<t_traitTexteImprime> traits;
  if (!c.f_printedTextProperties || !c.f_parent) return traits;
  const t_printedTextProperties& pt = *c.f_printedTextProperties;
  const t_polygone_3d& S = c.polygone3d();
  int32_t i = 0;
  V3 ancre{};
  if (!PointALongueurAffichage(S, pt.f_PrintedTextPosition, i, ancre)) return traits;
  const V3 d = unit(of(S.Items()[size_t(i + 1)]) - of(S.Items()[size_t(i)]));
  t_contour_zone* contour = c.Get_ContourParent();
  if (!contour) return traits;
  const t_vect2 pos2d = contour->Projeter_Point3d_Sur_PlanRef(single(ancre));
  const t_vect2 pi2d = contour->Projeter_Point3d_Sur_PlanRef(S.Items()[size_t(i)]);
  // The writing direction in the zone plane is the seam's own, from the segment's start to the
  // anchor, turned by the negated text angle. The surface frame requested below receives the same
  // negated angle, so the two must be changed together.
  const V2 dir2d = unit(rotate(of(pos2d) - of(pi2d), -double(pt.f_PrintedTextAngle)));
  const V2 perp2d = unit(perpendicular(dir2d, true));
  t_vect3 dir3d{}, norm3d{}, perp3d{};
  // Mode 1 maps the letters through the 3D frame when the surface gives one at the anchor.
  // Otherwise the frame vectors stay at zero and mode 0 goes through the zone plane, using the 2D
  // position and directions computed above.
  const uint8_t mode =
      couture_ops::CalculerRepereSurSurface(c, single(ancre), single(d), -pt.f_PrintedTextAngle, dir3d, norm3d, perp3d)
          ? 1
          : 0;
  t_liste_polygone_2d lettres;
  ConvertirTexteEnPolygones2D(lettres, TexteImprimeCouture(c), pt.f_PrintedTextAlign, pt.f_PrintedTextHeight, p_flip);
  // One stroke per letter outline, in the order the conversion gives them. Normals are filled on
  // request only, which spares the display that work.
  traits.resize(size_t(std::max(0, lettres.Count())));
  for (int32_t k = 0; k < lettres.Count(); ++k) {
    t_traitTexteImprime& t = traits[size_t(k)];
    ProjeterPolyLocal2dSurSurface(*c.f_parent, c.f_ContourNonFlatZone, *lettres.get_element(k), t.poly,
                                  p_normales ? &t.normales : nullptr, mode, p_nbMax, single(ancre), dir3d, norm3d,
                                  perp3d, pos2d, single(dir2d), single(perp2d));
  }
  return traits;
}

// ---- Display helpers

float couture_ops::TailleMarqueurOeillet(t_couture& p_couture) {
  // Marker size is 1/400 of the longer side of the root zone's bounding box: an outline of 20 by 8
  // gives 0.05. Taking the root zone keeps markers from shrinking with the sub-zone that holds the
  // seam. Without an outline the size is 0.
  t_arbre_zones* R = ZoneRacineAffichage(p_couture.f_parent);
  t_contour_zone* c = R ? R->contour() : nullptr;
  const t_polygone_2d* O = c ? c->Get_polygone_projete() : nullptr;
  if (!O || O->Count() == 0) return 0;
  double xmin = 1e30, xmax = -1e30, ymin = 1e30, ymax = -1e30;
  for (const t_vect2& p : O->Items())
    xmin = std::min(xmin, double(p[0])), xmax = std::max(xmax, double(p[0])), ymin = std::min(ymin, double(p[1])),
    ymax = std::max(ymax, double(p[1]));
  return float(std::max(xmax - xmin, ymax - ymin) / 400);
}

void couture_ops::AjouterMarqueursOeilletsRis(t_couture& p_couture, t_elt3d_complexe& pv_maillage,
                                              bool p_RisDansBattenLayout) {
  t_liste_vect3 oeillets;
  couture_ops::FillReefEyeletsList(p_couture, oeillets, p_RisDansBattenLayout);
  const float s = couture_ops::TailleMarqueurOeillet(p_couture);
  for (const t_vect3& p : oeillets.Items()) pv_maillage.ajouter_element(CreerCubeCentre(p, "ReefEyelet", true, s, 0));
}

// Widens a centre line into a band of width f_recouvrement, half on each side, with its ends slid
// onto the zone outline. A zone without an outline passes an empty polygon in its place.
void couture_ops::AjouterBandeDecalee(t_couture& p_couture, t_elt3d_complexe& pv_maillage, const t_polygone_3d& p_poly,
                                      const t_polygone_3d& p_normales) {
  if (p_poly.Count() == 0) return;
  t_contour_zone* contour = p_couture.Get_ContourParent();
  t_polygone_3d vide, A, B;
  const t_polygone_3d& O = contour && contour->polygone() ? *contour->polygone() : vide;
  CalculerPolyDecales(p_poly, p_normales, O, A, B, p_couture.f_recouvrement);
  pv_maillage.ajouter_element(BandeDeuxCotes(A.Items(), B.Items(), "Stripe", "ShapeStripe"));
}

void couture_ops::AjouterPolylignePlanSurSurface(t_couture& p_couture, t_elt3d_complexe& pv_maillage,
                                                 const std::string& p_genre, const t_liste_vect2& p_points,
                                                 uint8_t p_mode, const t_vect3& p_pos3d, const t_vect3& p_dir3d,
                                                 const t_vect3& p_norm3d, const t_vect3& p_dirPerp3d,
                                                 const t_vect2& p_pos2d, const t_vect2& p_dir2d,
                                                 const t_vect2& p_dirPerp2d) {
  // The projection needs the zone's surface, so a seam without a zone adds nothing. The other
  // arguments must come from one same frame, since p_mode decides which of them the mapping reads.
  if (!p_couture.f_parent) return;
  t_polygone_3d poly;
  ProjeterPolyLocal2dSurSurface(*p_couture.f_parent, p_couture.f_ContourNonFlatZone, p_points, poly, nullptr, p_mode,
                                kNbMaxPointsProjection, p_pos3d, p_dir3d, p_norm3d, p_dirPerp3d, p_pos2d, p_dir2d,
                                p_dirPerp2d);
  auto f = NouveauFilaireCouture(p_genre, "");
  AjouterLigneNoeuds(*f, poly.Items());
  pv_maillage.ajouter_element(std::move(f));
}

// ---- Sections of the mesh, by plan and kind

namespace {

// The zone's battens in the order the zone lists its element polylines: the branches' first
// (each with its own layers), then the zone's own seams; counted without building polylines.
void ListerLattesAffichage(const t_arbre_zones& z, std::vector<const t_couture*>& pv_lattes) {
  // The batten numbers shown on screen come from this order, so moving a step renumbers them. A
  // split zone lists branch a, then branch b, both through the recursion, then its own seams, and
  // its layers last.
  if (z.couture_fille() && z.branche_a() && z.branche_b()) {
    ListerLattesAffichage(*z.branche_a(), pv_lattes);
    ListerLattesAffichage(*z.branche_b(), pv_lattes);
  }
  for (int32_t i = 0; i < z.NbCoutures(); ++i)
    if (const t_couture* s = z.get_couture(i); s && DansSetTypeCouture(kTypesLattes, s->TypeCouture()))
      pv_lattes.push_back(s);
  if (const t_Liste_arbre_zones* layers = z.Layers())
    for (int32_t k = 0; k < layers->Count(); ++k) ListerLattesAffichage(*layers->get_element(k), pv_lattes);
}

// Zero-based rank found by comparing addresses, so the seam must be the very object its zone
// holds. AjouterTubeLatte adds 1 for the name and leaves the tube unnamed when the answer is -1.
int32_t IndiceLatteAffichage(const t_couture& c) {
  if (!c.f_parent) return -1;
  std::vector<const t_couture*> lattes;
  ListerLattesAffichage(*c.f_parent, lattes);
  const auto it = std::find(lattes.begin(), lattes.end(), &c);
  return it == lattes.end() ? -1 : int32_t(it - lattes.begin());
}

// The seam's place in one of its zone's info lists (slides, tell-tales); -1 when not listed.
int32_t IndiceInfoAffichage(const t_couture& c, t_liste_infosLatte* (*p_liste)(t_arbre_zones&)) {
  if (!c.f_parent) return -1;
  // Two lookups in a row: the seam's index among its zone's seams, then the place of that index in
  // the list chosen by p_liste. The second is what slides and tell-tales are numbered by.
  const int32_t indice = c.f_parent->GetIndiceCouture(&c);
  if (indice < 0) return -1;
  const t_liste_infosLatte* liste = p_liste(*c.f_parent);
  return liste ? liste->RetourneIndiceInfoPanneauFromIndiceElem(indice) : -1;
}

// Builds the tube from a limited number of cross-sections along the batten's real-length line:
// samples points and normals, puts a flattened ring around each, then joins the rings lengthwise
// and fills the strips between with facets. Cubes for the internal points come last, placed on the
// same line and normals.
void AjouterTubeLatte(t_couture& c, t_elt3d_complexe& M) {
  const int32_t l = IndiceLatteAffichage(c);
  auto tube = NouveauFilaireCouture("Batten", l >= 0 ? "Batten_" + std::to_string(l + 1) : "");
  t_polygone_3d P, N;
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, P, &N, 0, 0);
  const int32_t n = P.Count();
  // The step keeps the samples within the slots. With 60 points it is 60 / 25 + 1 = 3, which takes
  // 20 points, and the last one is added, making 21.
  const int32_t pas = n / kNbAnneauxLatte + 1;
  std::vector<bool> rempli(kNbAnneauxLatte, false);
  std::vector<V3> pts(kNbAnneauxLatte), nrm(kNbAnneauxLatte);
  for (int32_t i = 0, j = 0; i < n; ++i) {
    if (i % pas == 0 || i == n - 1) {
      pts[size_t(j)] = of(P.Items()[size_t(i)]);
      nrm[size_t(j)] = i < N.Count() ? unit(of(N.Items()[size_t(i)])) : V3{0, 0, 1};
      rempli[size_t(j)] = true;
      // The index stops at the last slot so that the true end of the batten overwrites it when the
      // slots run out. With 74 points the step is 3: index 72 fills slot 24, then the end point 73
      // replaces it. Without this clamp the write would go past the arrays.
      if (j < kNbAnneauxLatte - 1) ++j;
    }
  }
  const double r = c.f_rayonLatte;
  std::vector<std::vector<t_vect3>> anneaux;
  std::vector<bool> garde = rempli;
  for (int32_t m = 0; m < kNbAnneauxLatte; ++m) {
    if (!rempli[size_t(m)]) continue;
    // Finds the filled neighbours on each side. At the ends one of them remains the sample itself,
    // so the direction is one-sided there and centred elsewhere. A lone sample has neither
    // neighbour, hence no direction, and is skipped.
    int32_t prec = m, suiv = m;
    for (int32_t q = m - 1; q >= 0; --q)
      if (rempli[size_t(q)]) { prec = q; break; }
    for (int32_t q = m + 1; q < kNbAnneauxLatte; ++q)
      if (rempli[size_t(q)]) { suiv = q; break; }
    if (prec == suiv) continue;
    const V3 T = pts[size_t(suiv)] - pts[size_t(prec)];
    // a points across the batten, perpendicular to its normal and its direction; b completes the
    // frame, perpendicular to both a and the direction, and carries the tube's thickness.
    const V3 a = unit(cross(nrm[size_t(m)], T));
    const V3 b = unit(cross(T, a));
    std::vector<t_vect3> anneau;
    // Seven points at 60 degree steps, the seventh falling on the first to close the ring. The
    // section is flattened: a radius of 0.02 gives 0.02 across and 0.005 in thickness.
    for (int k = 0; k < 7; ++k) {
      const double th = k * 2 * pi / 6;
      anneau.push_back(single(pts[size_t(m)] + (std::cos(th) * r) * a + (std::sin(th) * r / 4) * b));
    }
    anneaux.push_back(std::move(anneau));
  }
  for (const auto& an : anneaux) AjouterLigneNoeuds(*tube, an);
  if (!anneaux.empty()) {
    std::vector<int32_t> longitudinales;
    for (int k = 0; k < 7; ++k) {
      std::vector<int32_t> ligne;
      // Node numbers are computed rather than kept: point k of ring a is node 7a + k, so ring 2,
      // point 3 is node 17. This holds because the rings are the first nodes put in this
      // wireframe, in order and seven apiece; adding a node before them would shift the lines.
      for (size_t a = 0; a < anneaux.size(); ++a) ligne.push_back(int32_t(a * 7 + size_t(k)));
      longitudinales.push_back(tube->Allouer_maille(ligne));
      // Six strips join the seven lengthwise lines. As the last line lies on the first, they close
      // the tube.
      if (k >= 1) FacettesEntre(*tube, longitudinales[size_t(k - 1)], longitudinales[size_t(k)]);
    }
  }
  M.ajouter_element(std::move(tube));
  if (c.f_ListeBattenInternalPoints) {
    for (const auto& pt : c.f_ListeBattenInternalPoints->Items()) {
      bool nonPlace = false;
      const t_vect3 X = CalculerPositionPointInterneLatte(P, N, *pt, nonPlace);
      M.ajouter_element(CreerCubeCentre(X, "BattenAnc", true, 2 * c.f_rayonLatte, 0, pt->f_PointName));
    }
  }
}

void AjouterSlide(t_couture& c, t_elt3d_complexe& M) {
  const int32_t l = IndiceInfoAffichage(c, &zone_coutures::ListeInfosSlides);
  t_polygone_3d P;
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, P, nullptr, 0, 0);
  if (P.Count() == 0) return;
  int32_t iAv = 0;
  // The slide is a single cube on the real-length line, at the element's computed length measured
  // along it.
  const t_vect3 X = P.TrouvePointAPos(c.f_LongueurElemCalculee, 0, P.Count() - 1, iAv, false);
  M.ajouter_element(
      CreerCubeCentre(X, "Slide", true, couture_ops::TailleMarqueurOeillet(c), 0, "Slide_" + std::to_string(l + 1)));
}

void AjouterKosmetik(t_couture& c, t_elt3d_complexe& M) {
  t_polygone_3d P, N, A, B, vide;
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, P, &N, 0, 0);
  t_contour_zone* contour = c.Get_ContourParent();
  CalculerPolyDecales(P, N, contour && contour->polygone() ? *contour->polygone() : vide, A, B, c.f_recouvrement);
  M.ajouter_element(BandeDeuxCotes(A.Items(), B.Items(), "", "KosmetikSeam"));
}

void AjouterFenetre(t_couture& c, t_elt3d_complexe& M) {
  t_vect3 pos3d, dir3d, norm3d, perp3d;
  t_vect2 pos2d, dir2d, perp2d;
  uint8_t mode = 0;
  // A window placed beyond the end of the seam's line leaves the composite empty, and that empty
  // result is cached like another.
  if (!couture_ops::GetPositionEtOrientationFenetre(c, pos3d, dir3d, norm3d, perp3d, pos2d, dir2d, perp2d, mode))
    return;
  auto dessiner = [&](const t_liste_vect2& pts) {
    couture_ops::AjouterPolylignePlanSurSurface(c, M, "Window", pts, mode, pos3d, dir3d, norm3d, perp3d, pos2d, dir2d,
                                                perp2d);
  };
  // Outlines stored with the seam take precedence over the simple shapes, provided the first of
  // them has points. Otherwise f_NbPenons selects the shape: up to 1 a rectangle, 2 an ellipse, 3
  // a cross; above 3 nothing is drawn.
  if (c.f_listePolygoneFenetre && c.f_listePolygoneFenetre->Count() > 0 &&
      c.f_listePolygoneFenetre->get_element(0)->Count() > 0) {
    for (int32_t i = 0; i < c.f_listePolygoneFenetre->Count(); ++i) dessiner(*c.f_listePolygoneFenetre->get_element(i));
    return;
  }
  const float W = c.f_LargeurFenetre, H = c.f_HauteurFenetre;
  if (c.f_NbPenons <= 1) {
    t_liste_vect2 bas, haut;
    // The two long sides are cut into ten steps so that the rectangle follows the surface's curve:
    // a width of 2 gives points at 0, 0.2 up to 2. The position is the rectangle's corner here,
    // whereas the cross below is centred on it.
    for (int i = 0; i <= 10; ++i) {
      bas.Ajouter({i * W / 10, 0});
      haut.Ajouter({i * W / 10, H});
    }
    t_polygone_3d r1, r2;
    if (!c.f_parent) return;
    ProjeterPolyLocal2dSurSurface(*c.f_parent, c.f_ContourNonFlatZone, bas, r1, nullptr, mode, 0, pos3d, dir3d, norm3d,
                                  perp3d, pos2d, dir2d, perp2d);
    ProjeterPolyLocal2dSurSurface(*c.f_parent, c.f_ContourNonFlatZone, haut, r2, nullptr, mode, 0, pos3d, dir3d,
                                  norm3d, perp3d, pos2d, dir2d, perp2d);
    std::vector<t_vect3> a = r1.Items();
    std::vector<t_vect3> b = r2.Items();
    // The facets need as many nodes on one side as on the other, but the two projections may
    // return different counts. A side left empty borrows the other's last point, then the shorter
    // side repeats its own last point until the counts match. When both are empty no line is made,
    // which the test on m1 and m2 catches.
    if (a.empty() && !b.empty()) a.push_back(b.back());
    if (b.empty() && !a.empty()) b.push_back(a.back());
    while (!a.empty() && a.size() < b.size()) a.push_back(a.back());
    while (!b.empty() && b.size() < a.size()) b.push_back(b.back());
    auto f = NouveauFilaireCouture("", "");
    const int32_t m1 = AjouterLigneNoeuds(*f, a), m2 = AjouterLigneNoeuds(*f, b);
    if (m1 >= 0 && m2 >= 0) FacettesEntre(*f, m1, m2);
    M.ajouter_element(std::move(f));
  } else if (c.f_NbPenons == 2) {
    // Half axes of the ellipse. One that is nearly zero takes the other's value, so a width of 0.3
    // with no height draws a circle of radius 0.15.
    float a = W / 2, b = H / 2;
    if (a < 1e-6f) a = b;
    if (b < 1e-6f) b = a;
    t_polygone_2d e;
    e.RemplirEllipse(101, a, b);
    dessiner(e);
  } else if (c.f_NbPenons == 3) {
    t_liste_vect2 h, v;
    h.AssignValues({{-W / 2, 0}, {W / 2, 0}});
    v.AssignValues({{0, -H / 2}, {0, H / 2}});
    dessiner(h);
    dessiner(v);
  }
}

void AjouterTexteImprime(t_couture& c, t_elt3d_complexe& M) {
  for (const t_traitTexteImprime& trait : TraitsTexteImprime(c, 0, kNbMaxPointsProjection, false)) {
    auto f = NouveauFilaireCouture("", "");
    // A letter stroke needs at least two mapped points to become a line.
    AjouterLigneNoeuds(*f, trait.poly.Items(), 2);
    M.ajouter_element(std::move(f));
  }
}

void AjouterPenons(t_couture& c, t_elt3d_complexe& M) {
  const int32_t l = IndiceInfoAffichage(c, &zone_coutures::ListeInfosPenons);
  t_polygone_3d positions;
  couture_ops::FillPolyPosPenons(c, positions, false, nullptr);
  for (int32_t i = 0; i < positions.Count(); ++i)
    M.ajouter_element(CreerCubeCentre(positions.Items()[size_t(i)], "TellTale", true, 2 * c.f_rayonLatte, 0,
                                      "TellTale_" + std::to_string(l + 1) + "_" + std::to_string(i + 1)));
}

// Marks the patch with a cube, then adds detail according to f_NbPenons: up to 1 the cube alone, 2
// the closed line through the ends of the rays, 3 the rays as well, above 3 the rays requested
// with trimming. f_espacementPenons is used here as the length of the rays.
void AjouterRecoveryPatch(t_couture& c, t_elt3d_complexe& M) {
  t_polygone_3d positions;
  couture_ops::FillPolyPosPenons(c, positions, true, nullptr);
  couture_ops::PlacerPenonsSurGeodesiqueAttache(c, positions);
  // The first position alone was requested, then moved by the attachment step. Without exactly one
  // point left there is no centre to shoot from.
  if (positions.Count() != 1) return;
  const t_vect3 X = positions.Items()[0];
  M.ajouter_element(CreerCubeCentre(X, "RecoveryPatch", true, 2 * c.f_rayonLatte, 0));
  if (c.f_NbPenons <= 1 || !c.f_parent) return;
  std::vector<std::unique_ptr<t_polygone_3d>> rayons;
  TirerGeodesiquesEnEtoile(*c.f_parent, X, kNbRayonsRecoveryPatch, c.f_espacementPenons, c.f_NbPenons > 3, rayons);
  auto f = NouveauFilaireCouture("", "");
  t_polygone_3d bout;
  for (const auto& r : rayons) {
    if (r->Count() == 0) continue;
    if (c.f_NbPenons > 2) AjouterLigneNoeuds(*f, r->Items());
    bout.ajouter(r->Items().back());
  }
  // Rays that came back empty gave no end point, so the ring is closed only when at least three
  // ends remain to form it.
  if (bout.Count() > 2) {
    bout.fermer();
    AjouterLigneNoeuds(*f, bout.Items());
  }
  M.ajouter_element(std::move(f));
}

void AjouterSangle(t_couture& c, t_elt3d_complexe& M) {
  t_polygone_3d P, N;
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, P, &N, 0, 0);
  const double w = c.f_recouvrement;
  std::vector<t_vect3> A, B;
  for (int32_t i = 0; i < P.Count(); ++i) {
    const V3 T = of(P.TrouveTgteAtIndice(i, kSeuilTangenteAffichage));
    const V3 n = i < N.Count() ? of(N.Items()[size_t(i)]) : V3{0, 0, 1};
    // Side vector across the webbing, perpendicular to both its direction and the surface normal.
    // Half the width goes to each side, so the seam's line stays the centre of the band.
    const V3 cote = unit(cross(T, n));
    A.push_back(single(of(P.Items()[size_t(i)]) + (w / 2) * cote));
    B.push_back(single(of(P.Items()[size_t(i)]) - (w / 2) * cote));
  }
  if (A.empty()) return;
  M.ajouter_element(BandeDeuxCotes(A, B, "", ""));
  // Midpoints of the two ends, taken before the sides are extended. Both sides then start and
  // finish on them, so that the two outline lines together also draw the short ends of the
  // webbing.
  const t_vect3 debut = single(0.5 * (of(A.front()) + of(B.front())));
  const t_vect3 fin = single(0.5 * (of(A.back()) + of(B.back())));
  A.insert(A.begin(), debut);
  B.insert(B.begin(), debut);
  A.push_back(fin);
  B.push_back(fin);
  auto f = NouveauFilaireCouture("", "");
  AjouterLigneNoeuds(*f, A);
  AjouterLigneNoeuds(*f, B);
  // The outline must be added after the band: ColorerSangleSelonGroupeTissu takes the second child
  // as the outline.
  M.ajouter_element(std::move(f));
}

// Draws the fibre lines of a seam, cut at the zone outline. Either the seam's own line is used, or
// one line per yarn of the head when the sail asks for that display and the seam comes from a
// script. A script hidden in 3D draws nothing; a seam without a script is still drawn.
void AjouterPassesFibres(t_couture& c, t_elt3d_complexe& M) {
  t_ScriptStringSail* script = c.f_ScriptSource.ScriptStringSail();
  if (script && !script->f_scriptVisible3D) return;
  t_voile_zones* voile = couture_regles::VoileDeCouture(c);
  const bool tousFils = voile && script && voile->visu_maillage_yarnsMode == t_voile_zones::DisplayAllYarns;
  const t_coulRGB couleur = voile && voile->visu_maillage_yarnsAllBlack ? t_coulRGB{0, 0, 0} : c.f_couleurMaillage;
  const t_polygone_3d& S = c.polygone3d();
  std::vector<t_polygone_3d> fils;
  if (tousFils) {
    const double L = S.longueur_dev();
    const int32_t m = script->GetNbFibreOnHead();
    fils.resize(size_t(std::max(m, 0)));
    // Builds the yarns side by side: at each point of the seam, yarn j is moved sideways, along
    // the surface, by its position on the head. Every yarn thus has as many points as the seam.
    for (int32_t i = 0; i < S.Count(); ++i) {
      const V3 T = unit(of(S.TrouveTgteAtIndice(i, float(L / 100))));
      const V3 cote = unit(cross(of(couture_ops::GetNormalePt(c, i)), T));
      for (int32_t j = 0; j < m; ++j)
        fils[size_t(j)].ajouter(single(of(S.Items()[size_t(i)]) + double(script->GetPosFibreOnHead(j)) * cote));
    }
    // Moved sideways, a yarn could stop short of an oblique outline. It is lengthened by a fifth
    // of the seam's length, 2 for a seam of 10, and the cut below removes the excess.
    for (auto& f : fils) f.prolongerDe(float(L / 5), true, true, false);
  } else {
    fils.emplace_back();
    fils.back().AssignValues(S.Items());
  }
  float tol = 0;
  if (t_skeleton* sk = c.f_parent ? c.f_parent->SkeletonDeLaZone() : nullptr) {
    const t_triangle t = sk->GetTriangle();
    // Simplification tolerance in proportion to the sail: edges of 30 and 40 from the tack give 50
    // / 10000 = 0.005. It stays 0 when the zone has no skeleton.
    tol = float(std::sqrt(norm2(of(t.amure) - of(t.drisse)) + norm2(of(t.amure) - of(t.ecoute))) / 10000);
  }
  t_contour_zone* contour = c.Get_ContourParent();
  const t_polygone_2d* O = contour ? contour->Get_polygone_projete() : nullptr;
  // Simplifies and colours one kept piece. The colour must be set here, because the final
  // colouring in calculer_Maillage_couture leaves out plan type 3 except for webbings.
  auto garder = [&](const t_polygone_3d& piece) {
    t_polygone_3d simple;
    DouglasPeuckerPoly3d(piece, simple, nullptr, tol, kAngleCoinsFibres, true);
    auto f = NouveauFilaireCouture("", "");
    AjouterLigneNoeuds(*f, simple.Items(), 2);
    ColorerElementCouture(*f, couleur, 255, false);
    M.ajouter_element(std::move(f));
  };
  for (const t_polygone_3d& fil : fils) {
    if (fil.Count() < 2) continue;
    if (!O || !contour) {
      garder(fil);
      continue;
    }
    std::unique_ptr<t_polygone_2d> plan = contour->Projeter_Poly3d_Sur_PlanRef(fil);
    plan->racourcirLegerement(0);
    std::unique_ptr<t_liste_indice> iA, iB;
    std::unique_ptr<t_liste_vect2> pts;
    ListerIntersectionsPolyPoly(*plan, *O, iA, iB, pts);
    const int32_t nx = pts ? pts->Count() : 0;
    if (nx == 0) {
      // No crossing means the line is entirely inside or entirely outside. A yarn is tested by its
      // midpoint, as a sideways move may have put it outside; the seam's own line is kept without
      // a test.
      if (!tousFils || PointDansPolygone2d(O->Items(), MilieuDeveloppe2d(plan->Items()))) garder(fil);
      continue;
    }
    // Candidates run from one crossing to the next, so what lies before the first and after the
    // last is dropped. Four crossings give three candidates, of which those with their midpoint
    // inside the outline are kept. This counts on the crossings being listed in order along the
    // line.
    for (int32_t k = 0; k + 1 < nx; ++k) {
      std::vector<t_vect2> piece{pts->Items()[size_t(k)]};
      // iA gives the line's segment that holds each crossing. Between crossings on segments 2 and
      // 5 the vertices to insert are 3, 4 and 5.
      for (int32_t q = iA->Items()[size_t(k)] + 1; q <= iA->Items()[size_t(k + 1)] && q < plan->Count(); ++q)
        piece.push_back(plan->Items()[size_t(q)]);
      piece.push_back(pts->Items()[size_t(k + 1)]);
      // Two crossings at the same place, as can happen where the line passes through an outline
      // vertex, would give a piece without length.
      if (piece.size() < 2 || norm(of(piece.back()) - of(piece.front())) <= 1e-8) continue;
      if (!PointDansPolygone2d(O->Items(), MilieuDeveloppe2d(piece))) continue;
      t_polygone_3d p3;
      for (const t_vect2& p : piece) {
        bool out = true, surMoule = false;
        const t_vect3 X =
            c.f_parent->Point_PlanRef_To_Surface(p, out, surMoule, true, false, c.f_ContourNonFlatZone, false);
        // Points are mapped back from the plane to the surface one by one; those that fall off it
        // are left out instead of breaking the whole piece.
        if (!out) p3.ajouter(X);
      }
      garder(p3);
    }
  }
}

// Draws the seam's line, then, for an H_Null seam, up to two double overlaps, one at each end.
// Each is drawn as a pair of lines running beside the seam from its tip inwards, then tapering
// back towards it.
void AjouterLigneEtDoublesRecous(t_couture& c, t_elt3d_complexe& M) {
  const t_polygone_3d& S = c.polygone3d();
  {
    auto f = NouveauFilaireCouture("", "");
    AjouterLigneNoeuds(*f, S.Items());
    ColorerElementCouture(*f, c.f_couleurMaillage, 255, false);
    M.ajouter_element(std::move(f));
  }
  if (c.f_TypeCouture != H_Null || !c.f_parent || S.Count() < 2) return;
  t_arbre_zones& Z = *c.f_parent;
  t_surface_trimora* surf = Z.SurfaceDeLaZone();
  const double L = S.longueur_dev();
  // The length divides the overlap lengths below, so a seam without length stops after its line.
  if (L <= 0) return;
  const double recou = c.f_recouvrement;
  // The panel of the seam lying to its right turns the overlaps to the other side.
  bool panneauADroite = false;
  const int32_t iz = Z.GetIndiceCouture(&c);
  if (Z.f_donneesPanneaux.f_TypeDelimitationPanneauPourPose == 0 && iz >= 0 &&
      iz < zone_delimitation::Get_NbPanneaux(Z)) {
    const t_polygone_2d& interne = zone_contours_panneaux::get_contour_interne(Z, iz);
    if (interne.Count() > 0) {
      // The mean of the panel's outline points stands for its position, and its side of the seam
      // decides which way the overlaps are turned.
      V2 g{0, 0};
      for (const t_vect2& p : interne.Items()) g = g + of(p);
      g = (1.0 / interne.Count()) * g;
      panneauADroite = c.polygone2d_projection().est_a_droite(single(g));
    }
  }
  // The approximate normal answers (1, 0, 0) when its search along x meets no triangle
  // (a surface lying in a plane holding x): the triangle along the zone plane normal then.
  t_contour_zone* contourZ = c.Get_ContourParent();
  auto normaleApprox = [&](const V3& p) {
    const t_vect3 n = Z.CalculNormaleLocaleApprox(single(p));
    if (!(n == t_vect3{1, 0, 0}) || !surf || !contourZ) return unit(of(n));
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *dernier = nullptr;
    surf->Point_SurfaceLePlusProche(single(p), contourZ->PlanRef_Normale(), out, T, surMoule, kSeuilSurfaceDoubleRecou,
                                    true, false, false, dernier);
    return T ? unit(of(T->normal)) : unit(of(n));
  };
  auto mapper = [&](const V3& p, const V3& n, V3& pv_X) {
    if (!surf) return false;
    bool out = true, surMoule = false;
    t_triangleSurface *T = nullptr, *dernier = nullptr;
    const t_vect3 X = surf->Point_SurfaceLePlusProche(single(p), single(n), out, T, surMoule, kSeuilSurfaceDoubleRecou,
                                                      false, false, false, dernier);
    // A miss leaves pv_X untouched, so callers must test the result: the offset loop drops the
    // point, while the taper keeps the unmapped position.
    if (out) return false;
    pv_X = of(X);
    return true;
  };
  for (int j = 0; j < 2; ++j) {
    const bool actif = j == 0 ? c.f_doubleRecou : c.f_doubleRecou2;
    double longueur = j == 0 ? c.f_doubleRecouLongueur : c.f_doubleRecou2Longueur;
    double largeur = j == 0 ? c.f_doubleRecouLargeur : c.f_doubleRecou2Largeur;
    const int uniteL = j == 0 ? c.f_doubleRecouLongueurUnit : c.f_doubleRecou2LongueurUnit;
    const int uniteW = j == 0 ? c.f_doubleRecouLargeurUnit : c.f_doubleRecou2LargeurUnit;
    // The threshold applies to the stored number, before its unit is converted.
    if (!actif || longueur <= 0.0001) continue;
    // Widths in unit 1 are multiples of the overlap width, and lengths in a unit other than 0 are
    // fractions of the seam: 0.25 on a seam of 8 becomes 2. The fragment below is then 0 to 0.25
    // for the first end, 0.75 to 1 for the second.
    if (uniteW == 1) largeur *= recou;
    if (uniteL != 0) longueur *= L;
    std::unique_ptr<t_polygone_3d> piece =
        j == 0 ? S.fragmentPourcentage(0, float(longueur / L), float(L))
               : S.fragmentPourcentage(float(1 - longueur / L), 1, float(L));
    if (!piece || piece->Count() < 2) continue;
    // Reversed so that at both ends of the seam the piece runs from its inner end to the tip. The
    // taper relies on this, since it is always attached to the front of the list.
    if (j == 0) piece->EditValues([](std::vector<t_vect3>& points) { std::reverse(points.begin(), points.end()); });

    std::vector<V3> ext, extN;
    for (int32_t i = 0; i < piece->Count(); ++i) {
      const V3 p = of(piece->Items()[size_t(i)]);
      const V3 n = normaleApprox(p);
      const V3 T = of(piece->TrouveTgteAtIndice(i, kSeuilTangenteAffichage));
      V3 cote = unit(cross(T, n));
      // Reversing the first piece also reversed its tangent, which would send it to the other
      // side. This sign brings both overlaps back to the same side of the seam.
      if (j == 0) cote = -cote;
      if (panneauADroite) cote = -cote;
      V3 X{};
      // The edge lies half the seam's overlap plus the double's own width away from the line. A
      // point that misses the surface is left out of both lists, which must keep the same length
      // for the loop over extN.
      if (mapper(p + (recou / 2 + largeur) * cote, n, X)) {
        ext.push_back(X);
        extN.push_back(n);
      }
    }
    if (ext.empty()) continue;
    // Taper towards the seam beyond the overlap.
    const double dAncre = j == 0 ? longueur + 3 * largeur : L - (longueur + 3 * largeur);
    int32_t k = 0;
    V3 ancre{};
    if (!PointALongueurAffichage(S, dAncre, k, ancre)) ancre = of(dAncre <= 0 ? S.Items().front() : S.Items().back());
    {
      const int32_t ip = S.trouveIndicePointPlusProche(single(ancre), 0);
      const V3 T = unit(of(S.TrouveTgteAtIndice(std::max(ip, 0), kSeuilTangenteAffichage)));
      const V3 n = normaleApprox(ancre);
      ancre = ancre + (recou / 2) * unit(cross(T, n));
    }
    // The step is fixed before the loop because the front of the list changes at each insertion.
    // Four steps of a quarter lead from the inner end to the neighbourhood of the anchor, each new
    // point being put back on the surface when it can be.
    const V3 D = 0.25 * (ancre - ext.front());
    for (int q = 0; q < 4; ++q) {
      const V3 p = ext.front() + D;
      const V3 n = normaleApprox(p);
      V3 X = p;
      if (!mapper(p, n, X)) X = p;
      ext.insert(ext.begin(), X);
      extN.insert(extN.begin(), n);
    }
    // The outline is drawn twice, an eighth of the overlap width above and below the surface along
    // the normals: 0.005 each way for a width of 0.04.
    for (int s = 1; s >= -1; s -= 2) {
      std::vector<t_vect3> ligne;
      for (size_t q = 0; q < ext.size(); ++q) ligne.push_back(single(ext[q] + (s * recou / 8) * extN[q]));
      auto f = NouveauFilaireCouture("", "");
      AjouterLigneNoeuds(*f, ligne);
      ColorerElementCouture(*f, c.f_couleurMaillage, 255, false);
      M.ajouter_element(std::move(f));
    }
  }
}

}  // namespace

// ---- Entry and cache

void couture_ops::calculer_Maillage_couture(t_couture& p_couture, t_elt3d_complexe& pv_maillage, int32_t p_type) {
  // The flag and the presence of a composite alone decide the rebuild. The plan type is not
  // compared, so a composite built for one type is served for another until f_maillage_3d_ok is
  // cleared.
  if (!p_couture.f_maillage_3d_ok || !p_couture.f_maillage_3d) {
    auto M = std::make_unique<t_elt3d_complexe>();
    const t_TypeCouture k = p_couture.f_TypeCouture;
    // Type 1 draws battens, slides and reef eyelets. Another kind of seam gives an empty
    // composite, which is cached all the same.
    if (p_type == 1) {
      if (k == H_FullBatten || k == H_Batten) AjouterTubeLatte(p_couture, *M);
      else if (k == H_Slide) AjouterSlide(p_couture, *M);
      else if (k == H_Ris) couture_ops::AjouterMarqueursOeilletsRis(p_couture, *M, true);
    } else if (p_type == 7 || (p_type == 2 && (k == H_BandeVisu || k == H_Fenetre))) {
      // Type 2 comes here for bands and windows alone; its other kinds go to the last branch and
      // are drawn as seam lines. In type 7 a plain H_Null seam adds nothing, and kinds without a
      // case of their own get a simple line.
      switch (k) {
        case H_Null: break;
        case H_Ris:
          couture_ops::AjouterMarqueursOeilletsRis(p_couture, *M, false);
          break;
        case H_BandeVisu:
          if (p_couture.polygone3d().Count() > 1) {
            t_polygone_3d p1, n1, p2, n2;
            couture_ops::FillPolysBandeDeVisuLongueursReelles(p_couture, &p1, &n1, &p2, &n2);
            couture_ops::AjouterBandeDecalee(p_couture, *M, p1, n1);
            couture_ops::AjouterBandeDecalee(p_couture, *M, p2, n2);
          }
          break;
        case H_KosmetikSeam:
          if (p_couture.polygone3d().Count() > 1) AjouterKosmetik(p_couture, *M);
          break;
        case H_Fenetre:
          AjouterFenetre(p_couture, *M);
          break;
        case H_PrintedText:
          AjouterTexteImprime(p_couture, *M);
          break;
        case H_Penon:
          AjouterPenons(p_couture, *M);
          break;
        case H_RecoveryPatch:
          AjouterRecoveryPatch(p_couture, *M);
          break;
        default: {
          auto f = NouveauFilaireCouture("", "");
          AjouterLigneNoeuds(*f, p_couture.polygone3d().Items());
          M->ajouter_element(std::move(f));
        }
      }
    } else if (p_type == 3 && k == H_Sangle) {
      if (p_couture.polygone3d().Count() > 1) AjouterSangle(p_couture, *M);
    } else if (p_type == 3) {
      AjouterPassesFibres(p_couture, *M);
    } else {
      AjouterLigneEtDoublesRecous(p_couture, *M);
    }
    // Final colouring: a webbing takes its panel's fabric group colour, with an outline
    // that stands out from it; without such a group it keeps its element colours.
    if (k == H_Sangle) ColorerSangleSelonGroupeTissu(p_couture, *M);
    else if (p_type != 3) ColorerElementCouture(*M, p_couture.f_couleurMaillage, 255, false);
    // Stored once complete, with the flag raised last: an exception during the build leaves the
    // seam marked as it was, and the next call starts again.
    p_couture.f_maillage_3d = std::move(M);
    p_couture.f_maillage_3d_ok = true;
  }
  // The caller receives its own copy, so changes made to the scene do not reach the cached
  // composite, which stays with the seam.
  pv_maillage.ajouter_element(p_couture.f_maillage_3d->get_copy());
}

// Appends the seams in list order, each through its own cache. Entries are dereferenced directly,
// so the list must not hold a null seam.
void couture_ops::calculer_Maillage_coutures(const t_liste_coutures& p_liste, t_elt3d_complexe& pv_maillage,
                                             int32_t p_type) {
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    couture_ops::calculer_Maillage_couture(*p_liste.get_element(i), pv_maillage, p_type);
}
