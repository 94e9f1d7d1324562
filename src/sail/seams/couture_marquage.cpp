// The seam's marks on the meshes to develop: which seams are laid on which development,
// the marking lines along polylines, reef stripes, eyelets and alignment marks, patch
// outlines, slides, webbings, yarns, finishing features and the assembling notches.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_bezier.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/numeros.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_affichage.h"
#include "sail/seams/couture_marquage.h"
#include "sail/seams/liste_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"

using namespace dbl;

namespace {

constexpr float kProlongationMarquageCouture = -10;
constexpr float kDemiTailleCroixSlide = 0.005f;
constexpr int32_t kTypePtMarquage = 3;
constexpr int32_t kTypePtMarquageTrace = 8;
const t_coulRGB kGrisMarquageListe{100, 100, 100};

bool EstPlanAlignementRis(int32_t p_type) { return p_type == 1 || p_type == 7; }
bool EstDevCoupeOuPatch(int32_t p_type) { return p_type == 0 || p_type == 2; }

// The gap across the polyline at point i to the point of the same index of a panel outline.
float EcartMarquageAuContour(const t_polygone_3d& p_poly, int32_t i, const t_polygone_3d* p_contour) {
  // A missing outline or point counts as no gap, so callers can pass null and any index.
  if (!p_contour || i < 0 || i >= p_contour->Count() || p_poly.Count() < 2) return 0;
  const auto& P = p_poly.Items();
  // The direction is that of the segment leaving the point, or of the arriving one at the last
  // point, which is why two points are required.
  const V3 t = i + 1 < p_poly.Count() ? of(P[size_t(i + 1)]) - of(P[size_t(i)]) : of(P[size_t(i)]) - of(P[size_t(i - 1)]);
  const V3 v = of(p_contour->Items()[size_t(i)]) - of(P[size_t(i)]);
  const double lt = norm(t), lv = norm(v);
  if (lt <= 0 || lv <= 0) return 0;
  // |v|·|sin(t, v)| = |t × v| / |t|
  return float(norm(cross(t, v)) / lt);
}

std::string MinusculesMarquage(std::string p_texte) {
  for (char& c : p_texte) c = char(std::tolower(static_cast<unsigned char>(c)));
  return p_texte;
}

}  // namespace

// Decides whether a seam is marked on the destination plan. Value 0 defers to the export settings,
// 1 to 3 select plan type 0, plan type 2 or both, and other values mark on every plan.
bool PoseMarquageSelonDestination(int32_t p_destination, int32_t p_typePlanDest, bool p_exportSettingsPoseMarquage) {
  switch (p_destination) {
    case 0: return p_exportSettingsPoseMarquage;
    case 1: return p_typePlanDest == 0;
    case 2: return p_typePlanDest == 2;
    case 3: return p_typePlanDest == 0 || p_typePlanDest == 2;
    default: return true;
  }
}

// ---- Marking lines

void couture_ops::AjouterLigneMarquage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                       const t_polygone_3d& p_poly, const t_polygone_3d* p_normales, bool p_depuisDebut,
                                       float p_longueurMax, bool p_typePt8, bool p_ecarts,
                                       const t_polygone_3d* p_polyAv, const t_polygone_3d* p_polyAp,
                                       const std::string& p_layer, float p_prolongation, float p_largeur,
                                       const std::string& p_filtre) {
  const int32_t n = p_poly.Count();
  if (n == 0) return;
  const auto& P = p_poly.Items();
  auto ligne = std::make_unique<t_liste_Infopoint>();
  double cumul = 0;
  for (int32_t j = 0; j < n; ++j) {
    // j counts points in walking order and i is their index in the polyline. With 5 points walked
    // from the end, j = 0 reads point 4.
    const int32_t i = p_depuisDebut ? j : n - 1 - j;
    V3 X = of(P[size_t(i)]);
    if (j > 0) {
      const V3 prec = of(P[size_t(p_depuisDebut ? i - 1 : i + 1)]);
      const double l = norm(X - prec);
      // A negative limit means no limit. With segments of 0.03 and a limit of 0.04, the second
      // segment is cut a third of the way along. The division is sound because the loop has
      // already stopped if cumul had reached the limit, so l is above 0 here.
      if (p_longueurMax >= 0 && cumul + l > p_longueurMax) {
        // The line ends exactly at the limit, on this segment.
        X = prec + ((double(p_longueurMax) - cumul) / l) * (X - prec);
        cumul = p_longueurMax;
      } else {
        cumul += l;
      }
    }
    // Without a normal in the list, the seam's own normal at index i is used. Passing null
    // therefore suits a polyline indexed like the seam's own.
    const t_vect3 N = p_normales && i < p_normales->Count() ? p_normales->Items()[size_t(i)]
                                                            : couture_ops::GetNormalePt(p_couture, i);
    p_liste_maillage.Ajouter_Noeud_interne(single(X), N, 0);
    // The gaps are taken at vertex i of the polyline, even when the marked point was shortened to
    // the limit.
    const float av = p_ecarts ? EcartMarquageAuContour(p_poly, i, p_polyAv) : 0.0f;
    const float ap = p_ecarts ? EcartMarquageAuContour(p_poly, i, p_polyAp) : 0.0f;
    // Points are numbered by j, in the order their nodes were just added, so a line walked
    // backwards is still numbered from 0.
    ligne->Ajouter_element_Infopoint(j, p_typePt8 ? kTypePtMarquageTrace : kTypePtMarquage, 1, av, ap, 0);
    // Stops after the point that reaches the limit. A limit of 0 leaves a single point.
    if (p_longueurMax >= 0 && cumul >= p_longueurMax) break;
  }
  // The list takes over the finished line, so ligne must not be used after this call.
  p_liste_maillage.Ajouter_Maille_interne(std::move(ligne), p_prolongation, p_layer, p_largeur,
                                          p_couture.f_couleurMaillage, -1, p_filtre);
}

void couture_ops::AjouterLigneCranMontage(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                          const t_polygone_3d& p_poly, const t_polygone_3d& p_normales) {
  // A notch is marked over its full length with its own normals. No outlines are passed, as no
  // gaps are wanted.
  couture_ops::AjouterLigneMarquage(p_couture, p_liste_maillage, p_poly, &p_normales, true, -1, false, false, nullptr,
                                    nullptr, "SeamAssemblingMark", kProlongationMarquageCouture, 0, "");
}

// ---- Assembling notches

void couture_ops::Ajouter_points_marquage_crans_montage_couture(t_couture& p_couture,
                                                                t_liste_3dAdevelopper& p_liste_maillage,
                                                                int32_t p_SeamAssemblingMarks) {
  if (p_SeamAssemblingMarks <= 0) return;
  // A notch starts a quarter of the overlap away from the seam and is half the overlap long. For
  // an overlap of 0.02 it runs from 0.005 to 0.015.
  const double q = p_couture.f_recouvrement / 4.0, h = p_couture.f_recouvrement / 2.0;
  t_polygone_3d R, N;
  couture_ops::FillPolyLatteOrElemLongueurReelle(p_couture, R, &N, 0, 0);
  if (R.Count() < 2) return;
  const float L = R.longueur_dev();
  // Dividing by the count plus one spaces the notches evenly and leaves the ends free: 3 notches
  // on a length of 8 sit at 2, 4 and 6.
  for (int32_t m = 1; m <= p_SeamAssemblingMarks; ++m) {
    int32_t indiceAv = 0;
    const V3 X = of(R.TrouvePointAPos(float(m) / float(p_SeamAssemblingMarks + 1) * L, 0, R.Count() - 1, indiceAv,
                                      false));
    // The normal and tangent come from the vertex nearest the notch, not from the exact position.
    // A negative index is raised to 0.
    const int32_t k = std::max(0, R.trouveIndicePointPlusProche(single(X), 0));
    const V3 Nk = k < N.Count() ? unit(of(N.Items()[size_t(k)])) : V3{0, 0, 1};
    const V3 T = of(R.GetTangenteLocale(k, false, false, 0));
    // The cross product is square to both the seam and the normal. f_recouADroite picks which of
    // the two sides the notch is drawn on.
    const V3 cote = (p_couture.f_recouADroite ? 1.0 : -1.0) * unit(cross(T, Nk));
    t_polygone_3d cran, normales;
    cran.AssignValues({single(X + q * cote), single(X + (q + h) * cote)});
    normales.AssignValues({single(Nk), single(Nk)});

    couture_ops::AjouterLigneCranMontage(p_couture, p_liste_maillage, cran, normales);
  }
}

void couture_ops::Ajouter_points_marquage_crans_montage_coutures(const t_liste_coutures& p_liste,
                                                                 t_liste_3dAdevelopper& p_liste_maillage,
                                                                 int32_t p_SeamAssemblingMarks) {
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    couture_ops::Ajouter_points_marquage_crans_montage_couture(*p_liste.get_element(i), p_liste_maillage,
                                                               p_SeamAssemblingMarks);
}

void couture_ops::Ajouter_points_marquage_listecouture(const t_liste_coutures& p_liste,
                                                       t_liste_3dAdevelopper& p_liste_maillage,
                                                       const t_optionsMarquageCouture& p_options) {
  // The caller's options are constant, so a copy carries the colour and the changing seam index.
  t_optionsMarquageCouture o = p_options;
  o.couleur = kGrisMarquageListe;
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    // The position in the list serves as the seam's number in its zone, so the order of the list
    // matters: patch marking uses its parity and builds a filter from it.
    o.idCoutureDansZone = i;
    couture_ops::Ajouter_points_marquage_couture(*p_liste.get_element(i), p_liste_maillage, o);
  }
}

// ---- Marks by kind and plan

namespace {

// Shared by the kinds: the caller's options and what follows from them.
struct t_travailMarquage {
  // These are references, so the object must not outlive the call that built it.
  t_couture& c;
  t_liste_3dAdevelopper& L;
  const t_optionsMarquageCouture& o;
  // Both flags start false and are set by Ajouter_points_marquage_couture before a marking
  // function runs.
  bool pose = false;
  bool align = false;

  void Ligne(const t_polygone_3d& p_poly, const t_polygone_3d* p_normales, bool p_depuisDebut, float p_limite,
             bool p_typePt8, bool p_ecarts, const std::string& p_layer, float p_prolongation = kProlongationMarquageCouture,
             float p_largeur = 0, const std::string& p_filtre = "") {
    couture_ops::AjouterLigneMarquage(c, L, p_poly, p_normales, p_depuisDebut, p_limite, p_typePt8, p_ecarts,
                                      o.polygone_av, o.polygone_ap, p_layer, p_prolongation, p_largeur, p_filtre);
  }
  // Both ends of a polyline up to p_limite, forwards then backwards.
  void DeuxBouts(const t_polygone_3d& p_poly, const t_polygone_3d* p_normales, float p_limite, bool p_typePt8,
                 bool p_ecarts, const std::string& p_layer, float p_prolongation, float p_largeur = 0) {
    Ligne(p_poly, p_normales, true, p_limite, p_typePt8, p_ecarts, p_layer, p_prolongation, p_largeur);
    Ligne(p_poly, p_normales, false, p_limite, p_typePt8, p_ecarts, p_layer, p_prolongation, p_largeur);
  }
  // Points with the approximate surface normal at each, as one line.
  void LigneNormalesApprox(const t_liste_vect3& p_points, const std::string& p_layer) {
    t_polygone_3d poly, normales;
    for (const t_vect3& p : p_points.Items()) {
      poly.ajouter(p);
      // The parent zone is used without a test, so callers must check f_parent first. The same
      // holds for NoeudIsole.
      normales.ajouter(c.f_parent->CalculNormaleLocaleApprox(p));
    }
    Ligne(poly, &normales, true, -1, false, false, p_layer);
  }
  void NoeudIsole(const t_vect3& p_point, int32_t p_attribut) {
    L.Ajouter_Noeud_interne(p_point, c.f_parent->CalculNormaleLocaleApprox(p_point), p_attribut);
  }
};

void MarquerRisMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  const t_polygone_3d& S = c.polygone3d();
  if (S.Count() <= 1) return;
  if (w.pose && w.o.IntegrateReefStripe) {
    // A missing eyelet list and an empty one mean the same here.
    const bool sansOeillets = !c.f_listeReefEyeletProp || c.f_listeReefEyeletProp->Count() == 0;
    t_contour_zone* contour = c.Get_ContourParent();
    if (sansOeillets && w.o.ReefStripePosition == 0 && contour && c.f_parent) {
      t_polygone_3d bande, normales;
      for (int32_t i = 0; i < S.Count(); ++i) {
        // The local direction comes from the segment arriving at the point, or from the first
        // segment at point 0: i = 0 uses points 0 and 1, i = 3 uses points 2 and 3.
        const int32_t ia = i == 0 ? 0 : i - 1, ib = i == 0 ? 1 : i;
        const V2 A = of(contour->Projeter_Point3d_Sur_PlanRef(S.Items()[size_t(ia)]));
        const V2 B = of(contour->Projeter_Point3d_Sur_PlanRef(S.Items()[size_t(ib)]));
        const V2 Pi = of(contour->Projeter_Point3d_Sur_PlanRef(S.Items()[size_t(i)]));
        // The stripe is shifted in the reference plane, square to the reef line, and then brought
        // back to the surface to get its 3D point and normal.
        const V2 X = Pi + double(c.f_OffsetOeilletRisVert) * perpendicular(unit(B - A), true);
        bool out = true, surMoule = false;
        t_triangleSurface* tri = nullptr;
        t_triangleSurface* dernier = nullptr;
        t_vect3 normale{};
        const t_vect3 Y = c.f_parent->Point_PlanRef_To_Surface(single(X), out, tri, surMoule, normale, true, false,
                                                               c.f_ContourNonFlatZone, t_vect3{}, false, false, false,
                                                               dernier);
        // A shifted point that misses the surface is left out and the line joins its neighbours.
        // If none lands, the stripe is empty and AjouterLigneMarquage adds nothing.
        if (out) continue;
        bande.ajouter(Y);
        normales.ajouter(normale);
      }
      w.Ligne(bande, &normales, true, -1, false, false, "Reef");
    } else {
      // With eyelets, another stripe position or no zone to project on, the reef's own polyline is
      // marked. It needs no normal list, as its indices are the seam's.
      w.Ligne(S, nullptr, true, -1, false, false, "Reef");
    }
  }
  if (w.pose && c.f_modeExportTraceDecoupeCouture >= 0 && c.f_parent) {
    // Twice the cross size, but not below 0.005: a CrossSize of 0.002 gives 0.005 and one of 0.01
    // gives 0.02.
    const float d2 = std::max(2 * w.o.CrossSize, 0.005f);
    t_liste_vect3 oeillets;
    couture_ops::FillReefEyeletPosListPourMarquage(c, oeillets, d2, w.o.DoubleMarksForReefEyelets);
    for (const t_vect3& p : oeillets.Items()) w.NoeudIsole(p, 2);
  }
  if ((w.pose || w.align) && w.o.IntegrateReefPatchesAlignmentMarks && c.f_parent) {
    // This block also runs when w.align alone is set, so a reef not posed on this plan can still
    // leave its alignment marks. A row needs two points to form a line.
    t_liste_vect3 m1, m2;
    couture_ops::FillReefMarksPosPourMarquage(c, m1, m2, w.o.CrossSize);
    if (m1.Count() > 1) w.LigneNormalesApprox(m1, "ReefMark");
    if (m2.Count() > 1) w.LigneNormalesApprox(m2, "ReefMark");
  }
}

void MarquerPatchVersPatchMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  if (!c.f_parent) return;
  const std::string z = c.f_parent->f_identificateurZone;
  const int32_t delimitation = zone_delimitation::Get_TypeDelimitationPanneau(*c.f_parent);
  t_polygone_3d R, N;
  // The 0.002 taken off either end acts on H_Null seams, since FillPolyLatteOrElemLongueurReelle
  // ignores the offsets for the other kinds.
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, R, &N, 0.002f, 0.002f);
  const int32_t id = w.o.idCoutureDansZone;
  if (!w.o.PatchDetails) {
    // Without patch details, delimitation 1 marks just the odd-numbered seams, and the filter ends
    // with the rank among them: seam 5 gives 2. Delimitation 2 marks each seam with 0.
    if (delimitation == 1 && id % 2 != 0)
      w.Ligne(R, &N, true, -1, false, false, "SeamAllowance", kProlongationMarquageCouture, 0,
              "2:" + z + ":" + std::to_string((id - 1) / 2));
    else if (delimitation == 2)
      w.Ligne(R, &N, true, -1, false, false, "SeamAllowance", kProlongationMarquageCouture, 0, "2:" + z + ":0");
    return;
  }
  if (c.f_modeExportTraceDecoupeCouture < 0) return;
  // With patch details, the filter ends in a star instead of a number.
  const std::string filtre = "2:" + z + ":*";
  // Mode 1 draws a trace: the points take the trace type and the line takes the seam's overlap as
  // its width. Other modes from 0 up give a line of width 0.
  const bool trace = c.f_modeExportTraceDecoupeCouture == 1;
  if (c.f_TypeCouture == H_Fenetre)
    couture_ops::AjouterMarquesFenetre(c, w.L, filtre, trace, w.o.PlotOnlyCornersOfWindows,
                                       w.o.CornersOfWindowsMaxSize);
  else
    w.Ligne(R, &N, true, -1, trace, false, "Stripe", kProlongationMarquageCouture, trace ? c.f_recouvrement : 0.0f,
            filtre);
}

void MarquerSlideMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  t_polygone_3d R, N;
  couture_ops::FillPolyLatteOrElemLongueurReelle(c, R, &N, 0, 0);
  const t_polygone_3d& S = c.polygone3d();
  if (R.Count() < 2 || S.Count() < 2) return;
  const float pos = c.f_LongueurElemCalculee;
  int32_t k = 0;
  // Finds the slide's position along its real polyline. k receives the index used for the normal,
  // with the seam's first normal as fallback.
  const V3 P = of(R.TrouvePointAPos(pos, 0, R.Count() - 1, k, false));
  const t_vect3 n = k >= 0 && k < N.Count() ? N.Items()[size_t(k)] : couture_ops::GetNormalePt(c, 0);
  V3 a = unit(of(S.TrouveTgteAtIndice(0, 1e-4f)));
  // The axis must point from the start of the seam to its end, because the half cross is drawn and
  // shifted along it.
  if (dot(a, of(S.Items().back()) - of(S.Items().front())) <= 0) a = -a;
  // The product with the z axis gives a second arm square to the first and lying in the xy plane.
  const V3 perp = cross(a, V3{0, 0, 1});
  const std::string layer = w.o.layerIdent.empty() ? "Slide" : w.o.layerIdent;
  // The mark depends on the distance to the start. A full cross has a half size of 0.005, so it is
  // kept for positions at least that far in. At 0.003 a half cross is drawn, and below 0.001 the
  // half cross is also moved 0.001 along the seam. A negative length leaves a plain node.
  if (pos < 0)
    w.L.Ajouter_Noeud_interne(single(P), n, 1);
  else if (pos < 0.001f)
    w.L.Ajouter_DemiCroix(single(P + 0.001 * a), n, kDemiTailleCroixSlide, single(a), single(perp), layer, 1);
  else if (pos < 0.005f)
    w.L.Ajouter_DemiCroix(single(P), n, kDemiTailleCroixSlide, single(a), single(perp), layer, 1);
  else
    w.L.Ajouter_Croix(single(P), n, kDemiTailleCroixSlide, single(a), single(perp), layer, 1);
}

void MarquerLigneAutreMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  const bool planFibres = w.o.typePlanSource == 3;
  // Lines from a fibre plan are passed with a prolongation of 0, the others with the usual marking
  // value.
  const float prolongation = planFibres ? 0.0f : kProlongationMarquageCouture;
  std::string layer = w.o.layerIdent;
  if (layer.empty()) layer = planFibres ? "yarn_manual" : "Stripe";
  // A seam counts as a yarn when it comes from a fibre plan or when its reference contains "yarn"
  // in any case.
  const bool yarn = planFibres || MinusculesMarquage(c.f_ref_fuseau_maillage).find("yarn") != std::string::npos;
  const t_polygone_3d& S = c.polygone3d();
  if (yarn && w.o.PlotOnlyFiberPassesStartAndEnd) {
    // Uses the seam's own polyline, whose indices the gaps to the panel outlines depend on.
    w.DeuxBouts(S, nullptr, 0.02f, false, true, layer, prolongation);
  } else if (w.o.plotOnlyExtremities) {
    t_polygone_3d R, N;
    couture_ops::FillPolyLatteOrElemLongueurReelle(c, R, &N, 0, 0);
    // The real-length polyline may have been cut, so its points no longer match the outlines by
    // index and no gaps are asked for.
    w.DeuxBouts(R, &N, 0.04f, false, false, layer, prolongation);
  } else {
    w.Ligne(S, nullptr, true, -1, false, true, layer, prolongation);
  }
}

void MarquerCutAwayMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  const t_polygone_3d& S = c.polygone3d();
  if (S.Count() <= 1 || !c.f_parent) return;
  const V3 P0 = of(S.Items().front());
  // Positions are compared by their abscissa along the chord from the first point to the last.
  const V3 u = unit(of(S.Items().back()) - P0);
  // The abscissa of the intermediate point. It stays at -1, before the start of the chord, when no
  // such point is found.
  double tC = -1;
  V3 C{};
  t_vect3 nC{};
  auto* bez = dynamic_cast<t_courbe_bezier*>(c.f_courbe.get());
  // The intermediate point is taken from a curve of type bezier with more than two poles. For
  // other curves the seam's own points are marked alone.
  if (bez && bez->GetType_courbe() == bezier && bez->ListePoles().Count() > 2) {
    bool out = true, surMoule = false;
    t_triangleSurface* tri = nullptr;
    t_triangleSurface* dernier = nullptr;
    const t_vect3 X = c.f_parent->Point_PlanRef_To_Surface(bez->point_controle(10), out, tri, surMoule, nC, true, false,
                                                           c.f_ContourNonFlatZone, t_vect3{}, false, false, false,
                                                           dernier);
    // A control point that does not fall on the surface is ignored, and tC keeps its value.
    if (!out) {
      C = of(X);
      tC = dot(C - P0, u);
    }
  }
  t_polygone_3d poly, normales;
  for (int32_t i = 0; i < S.Count(); ++i) {
    if (i > 0) {
      const double t1 = dot(of(S.Items()[size_t(i - 1)]) - P0, u), t2 = dot(of(S.Items()[size_t(i)]) - P0, u);
      // Inserts the intermediate point as an extra vertex so that the line passes through it. With
      // vertices at 0, 1 and 2 and tC = 1.4, it goes between the last two. The strict comparisons
      // add nothing when it is level with a vertex.
      if (t1 < tC && tC < t2) {
        poly.ajouter(single(C));
        normales.ajouter(nC);
      }
    }
    poly.ajouter(S.Items()[size_t(i)]);
    normales.ajouter(couture_ops::GetNormalePt(c, i));
  }
  // The points take the trace type when the cut-away's tracing mode is 2.
  w.Ligne(poly, &normales, true, -1, c.f_CutAwayModeTracage == 2, false, "CutAway");
}

void MarquerTexteImprimeMarquage(t_travailMarquage& w) {
  // The text comes back as separate strokes, and each becomes a line of its own with its own
  // normals.
  for (t_traitTexteImprime& trait : TraitsTexteImprime(w.c, w.o.flipped ? 2 : 0, 0, true))
    w.Ligne(trait.poly, &trait.normales, true, -1, false, false, "Window");
}

void MarquerFinitionMarquage(t_travailMarquage& w) {
  t_couture& c = w.c;
  const int8_t mode = c.f_modeExportTraceDecoupeCouture;
  switch (c.f_TypeCouture) {
    case H_Penon: {
      // A negative mode turns the mark off. The parent is needed because NoeudIsole asks it for
      // the normal.
      if (mode < 0 || !c.f_parent) return;
      t_polygone_3d positions;
      couture_ops::FillPolyPosPenons(c, positions, false, nullptr);
      for (const t_vect3& p : positions.Items()) w.NoeudIsole(p, 3);
      return;
    }
    case H_RecoveryPatch: {
      if (mode < 0 || !c.f_parent) return;
      t_polygone_3d positions;
      couture_ops::FillPolyPosPenons(c, positions, true, nullptr);
      couture_ops::PlacerPenonsSurGeodesiqueAttache(c, positions);
      // One node is placed, at the first position left once the positions have been set on the
      // attachment geodesic.
      if (positions.Count() > 0) w.NoeudIsole(positions.Items()[0], 4);
      return;
    }
    case H_Fenetre:
      if (mode >= 0 && w.o.PlotWindows)
        couture_ops::AjouterMarquesFenetre(c, w.L, "", mode == 1, w.o.PlotOnlyCornersOfWindows,
                                           w.o.CornersOfWindowsMaxSize);
      return;
    case H_PrintedText: MarquerTexteImprimeMarquage(w); return;
    case H_BandeVisu: {
      if (mode < 0) return;
      t_polygone_3d p[2], n[2];
      // The second pair stays empty unless the stripe has two stretches, and the loop then skips
      // it.
      couture_ops::FillPolysBandeDeVisuLongueursReelles(c, &p[0], &n[0], &p[1], &n[1]);
      for (int k = 0; k < 2; ++k) {
        // Skips a stretch with fewer than two points or whose ends coincide, as it gives no line
        // to mark.
        if (p[k].Count() <= 1 || norm(of(p[k].Items().back()) - of(p[k].Items().front())) <= 1e-6) continue;
        if (w.o.PlotOnlyExtremitiesOfShapeStripes)
          w.DeuxBouts(p[k], &n[k], 0.03f, mode == 1, false, "Stripe", kProlongationMarquageCouture);
        else
          w.Ligne(p[k], &n[k], true, -1, mode == 1, false, "Stripe");
        // The stretch's first normal is used for its detail mark, or the seam's first normal when
        // the list is empty.
        const t_vect3 n0 = n[k].Count() > 0 ? n[k].Items()[0] : couture_ops::GetNormalePt(c, 0);
        w.L.Ajouter_MailleMarquage(p[k], n0, w.o.IncludeDetailMark, "Mark_S", false, t_vect3{}, "");
      }
      return;
    }
    case H_KosmetikSeam: {
      // A cosmetic seam with f_NbPenons at 1 is not marked on destination plans of type 2 or 3.
      if (c.f_NbPenons == 1 && (w.o.typePlanDest == 2 || w.o.typePlanDest == 3)) return;
      t_polygone_3d R, N;
      couture_ops::FillPolyLatteOrElemLongueurReelle(c, R, &N, 0, 0);
      // This line has the trace type whatever the export mode, with no prolongation and the
      // overlap as its width.
      w.Ligne(R, &N, true, -1, true, false, "KosmetikSeam", 0, c.f_recouvrement);
      if (R.Count() > 1)
        w.L.Ajouter_MailleMarquage(R, N.Count() > 0 ? N.Items()[0] : couture_ops::GetNormalePt(c, 0),
                                   w.o.IncludeDetailMark, "Mark_KS", false, t_vect3{}, "");
      return;
    }
    case H_CutAwayClew:
    case H_CutAwayTack:
    case H_CutAwayHead: MarquerCutAwayMarquage(w); return;
    default: return;
  }
}

}  // namespace

void couture_ops::Ajouter_points_marquage_couture(t_couture& p_couture, t_liste_3dAdevelopper& p_liste_maillage,
                                                  const t_optionsMarquageCouture& p_options) {
  t_travailMarquage w{p_couture, p_liste_maillage, p_options};
  const int32_t D = p_options.typePlanDest, src = p_options.typePlanSource;
  // The two flags are worked out before the dispatch, since the marking functions read them from
  // w.
  w.pose = PoseMarquageSelonDestination(p_couture.f_destinationExportTraceDecoupeCouture, D,
                                        p_options.exportSettingsPoseMarquage);
  // Lets a reef's alignment marks through even when its stripe is not posed on this plan. It takes
  // a source plan of type 1 or 7 and a destination of type 0 or 2.
  w.align = EstPlanAlignementRis(src) && EstDevCoupeOuPatch(D) && p_couture.f_TypeCouture == H_Ris &&
            p_options.IntegrateReefPatchesAlignmentMarks;
  if (!w.pose && !w.align) return;
  // Reefs are handled before the test on w.pose, because they are the one kind that may be marked
  // with w.align alone.
  if (p_couture.f_TypeCouture == H_Ris) {
    MarquerRisMarquage(w);
    return;
  }
  if (!w.pose) return;
  // Must come before the test on the source plan, which also accepts 2. A patch plan sent to
  // another type of plan goes on to the switch below.
  if (src == 2 && D == 2) {
    MarquerPatchVersPatchMarquage(w);
    return;
  }
  if (src == 1 || src == 3 || src == 2 || src == 8) {
    switch (p_couture.f_TypeCouture) {
      case H_FullBatten:
      case H_Batten:
        // Battens leave here even when their stripe is not wanted, so they do not fall to the
        // default line.
        if (p_options.IntegrateBattenStripe) MarquerBandeLatteMarquage(p_couture, p_liste_maillage, p_options);
        return;
      case H_Sangle:
        // Marks 0.02 of the webbing, measured back from its last point, with the gaps to the panel
        // outlines.
        w.Ligne(p_couture.polygone3d(), nullptr, false, 0.02f, false, true, "Webbing");
        return;
      case H_Slide: MarquerSlideMarquage(w); return;
      default: MarquerLigneAutreMarquage(w); return;
    }
  }
  // Finishing features come from source plans of type 7. Source types not handled above add no
  // marks.
  if (src == 7) MarquerFinitionMarquage(w);
}
