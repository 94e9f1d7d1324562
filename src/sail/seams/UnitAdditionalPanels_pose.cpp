// Additional panels on the sail: the element each copy is attached to, its frame, the
// outline laid on the surface and the display mesh.

#include <cmath>

#include "config/hote_logiciel.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "geometry/UnitDelaunay.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/system_folders.h"
#include "platform/text_basics.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Squared-distance threshold of the outline's projection onto the mould.
constexpr float kSeuilProjectionMouleAP = 0.04f;
// Relative step of the difference that gives the element's direction.
constexpr float kPasDirectionAP = 0.1f;
// Ends closer than this make a closed polyline.
constexpr float kSeuilFermetureAP = 1e-8f;

// A nil plan gives a nil root, which both seam searches take as having no seams.
t_arbre_zones* RacinePlanAP(t_plan_zones* p_plan) { return p_plan ? p_plan->arbre_zones() : nullptr; }

// Case and surrounding blanks don't count, so " Lat1" matches "LAT1".
bool MemeCurveIDAP(const t_couture& p_couture, const std::string& p_id) {
  return AnsiSameText(Trim(p_couture.f_CurveID), Trim(p_id));
}

// Walks the root zone's seams of a plan, counting the seams of one kind set.
struct RechercheCoutureAP {
  // Kept between calls on the same object, so a search over a second plan goes on with the
  // numbering of the first.
  int32_t compteur = 0;
  t_couture* trouve = nullptr;

  // With a curve identifier, the first seam of the wanted kinds that bears it is taken. Without
  // one, p_indice counts from 0 among the seams of those kinds only: in a plan holding batten,
  // reef, batten, index 1 among battens is the third seam. A negative index matches nothing. Once
  // a seam is found, further calls leave it in place.
  void chercher(const t_arbre_zones* p_racine, t_setTypeCouture p_types, int32_t p_indice,
                const std::string* p_curveID) {
    if (trouve || !p_racine || !p_racine->f_donneesCoutures.f_coutures) return;
    for (int32_t i = 0; i < p_racine->f_donneesCoutures.f_coutures->Count(); ++i) {
      t_couture* c = p_racine->f_donneesCoutures.f_coutures->get_element(i);
      if (!c || !DansSetTypeCouture(p_types, c->TypeCouture())) continue;
      if (p_curveID ? MemeCurveIDAP(*c, *p_curveID) : compteur == p_indice) {
        trouve = c;
        return;
      }
      ++compteur;
    }
  }
};

t_couture* ChercherDansListeAP(const t_liste_coutures* p_liste, const std::string& p_id) {
  if (!p_liste) return nullptr;
  for (int32_t i = 0; i < p_liste->Count(); ++i)
    if (t_couture* c = p_liste->get_element(i); c && MemeCurveIDAP(*c, p_id)) return c;
  return nullptr;
}

// The zone's seams, its zone seam, then branch A, branch B and the layers.
t_couture* ChercherCoutureArbreAP(const t_arbre_zones* p_zone, const std::string& p_id) {
  // Depth first, and the first match wins, so an identifier used twice resolves to the seam
  // nearest the start of this order. The pointer stays owned by the zone tree; the caller must not
  // free it.
  if (!p_zone) return nullptr;
  if (t_couture* c = ChercherDansListeAP(p_zone->f_donneesCoutures.f_coutures.get(), p_id)) return c;
  if (p_zone->f_couture_fille && MemeCurveIDAP(*p_zone->f_couture_fille, p_id)) return p_zone->f_couture_fille.get();
  for (const t_arbre_zones* branche : {p_zone->branche_a(), p_zone->branche_b()})
    if (t_couture* c = ChercherCoutureArbreAP(branche, p_id)) return c;
  if (p_zone->Layers())
    for (int32_t i = 0; i < p_zone->Layers()->Count(); ++i)
      if (t_couture* c = ChercherCoutureArbreAP(p_zone->Layers()->get_element(i), p_id)) return c;
  return nullptr;
}

t_vect3 DifferenceAP(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

// The type decides where to look. Types 0 to 3 start in the batten plan, 2 and 3 go on to
// PlanHabillage when nothing was found, 4 looks only there, and 5 looks in the cutting plan. The
// result is true exactly when pv_couture is not nil, and it is reset first, so a failed call never
// leaves an old seam in it.
bool t_additionalPanel::FindAttachToElem(t_arbre_zones& p_pointeurZone,
                                         const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                                         t_couture*& pv_couture) const {
  pv_couture = nullptr;
  const int32_t type = p_attachmentInfo.f_AttachToType;
  if (type < 0) return false;
  t_voile_zones* voile = VoileDeZone(p_pointeurZone);
  if (!voile) return false;
  const std::string& id = p_attachmentInfo.f_AttachToCurveID;
  // The index has priority: the identifier counts only when the index is negative and the text
  // isn't blank. Battens and tell-tales alone use this choice; slides and reefs go by index, and
  // seams of type 5 by identifier whatever the index.
  const bool parIdent = p_attachmentInfo.f_AttachToIndex < 0 && !Trim(id).empty();
  const int32_t indice = p_attachmentInfo.f_AttachToIndex;
  RechercheCoutureAP recherche;
  if (type <= 3) {
    const t_arbre_zones* racineLattes = RacinePlanAP(voile->PlanDeLattes());
    if (type == 0)
      recherche.chercher(racineLattes, kTypesLattes, indice, parIdent ? &id : nullptr);
    else if (type == 1)
      recherche.chercher(racineLattes, TypeCoutureSet(H_Slide), indice, nullptr);
    else
      recherche.chercher(racineLattes, TypeCoutureSet(H_Ris), indice, nullptr);
  }
  if (!recherche.trouve && type >= 2 && type <= 4) {
    // With two reefs in the batten plan, index 3 is the second reef here: the counter arrives at
    // 2, passes the first and stops on the next.
    const t_arbre_zones* racineHabillage = RacinePlanAP(voile->PlanHabillage());
    if (type == 4) {
      recherche.compteur = 0;
      recherche.chercher(racineHabillage, TypeCoutureSet(H_Penon), indice, parIdent ? &id : nullptr);
    } else {
      // Reefs go on counting from where the batten plan stopped.
      recherche.chercher(racineHabillage, TypeCoutureSet(H_Ris), indice, nullptr);
    }
  }
  // Unlike the other types, this one searches the whole zone tree, since a seam of the cutting
  // plan may lie in a branch or a layer below the root.
  if (!recherche.trouve && type == 5) recherche.trouve = ChercherCoutureArbreAP(RacinePlanAP(voile->PlanDeCoupe()), id);
  pv_couture = recherche.trouve;
  return pv_couture != nullptr;
}

// Takes a point, a normal and a direction from the element's polyline, lets eyelets and tell-tales
// replace them with their own, then builds perpendicular axes. The outputs are written only at the
// very end, so they keep their former values when the result is false.
bool t_additionalPanel::FindAttachToRefPtAndVec(t_arbre_zones& p_pointeurZone,
                                                const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                                                t_vect3& pv_PtRef, t_vect3& pv_u, t_vect3& pv_v,
                                                t_vect3& pv_norm) const {
  t_couture* couture = nullptr;
  if (!FindAttachToElem(p_pointeurZone, p_attachmentInfo, couture) || !couture) return false;
  const int32_t type = p_attachmentInfo.f_AttachToType;
  t_polygone_3d poly, normales;
  couture_ops::FillPolyLatteOrElemLongueurReelle(*couture, poly, &normales, 0, 0);
  if (poly.Count() == 0) return false;
  // The index is clamped to the normals available, and +Z stands in when the element gave none, so
  // a normal is returned for any k.
  const auto normaleA = [&](int32_t k) {
    return normales.Count() > 0 ? normales.get_element(std::clamp(k, 0, normales.Count() - 1)) : t_vect3{0, 0, 1};
  };
  const float r = p_attachmentInfo.f_AttachToRelativePos;
  // These starting values serve an element of a single point, which has no length to measure
  // along.
  t_vect3 P = poly.get_element(0), N = normaleA(0), d{1, 0, 0};
  if (poly.Count() >= 2) {
    const float L = poly.longueur_dev();
    int32_t k = 0;
    P = poly.PointaRel(r, L, k, false);
    N = normaleA(k);
    // Past the middle the difference is taken backwards, so that the second point doesn't run
    // beyond the end, yet both forms point towards increasing position. At r = 0.8 it is
    // point(0.8) - point(0.7); at r = 0.2 it is point(0.3) - point(0.2). Slides use the forward
    // form at every position.
    if (r > 0.5f && type != 1) d = DifferenceAP(P, poly.PointaRel(r - kPasDirectionAP, L, false));
    else d = DifferenceAP(poly.PointaRel(r + kPasDirectionAP, L, false), P);
  }
  // A single point has no direction, and a closed polyline such as a loop has none that stands for
  // the whole element. The direction then comes from the ends of the seam's own polygon, if it has
  // at least two points; otherwise the earlier one stays.
  if (type == 0 || type == 1) {
    const bool ferme = poly.Count() >= 2 && norm(of(DifferenceAP(poly.premier(), poly.dernier()))) <= kSeuilFermetureAP;
    if (poly.Count() < 2 || ferme) {
      const t_polygone_3d& propre = couture->polygone3d();
      if (propre.Count() >= 2) d = DifferenceAP(propre.dernier(), propre.premier());
    }
  }
  // A negative sub-index, or one past the last position found, keeps the frame already computed
  // from the relative position.
  if ((type == 3 || type == 4) && p_attachmentInfo.f_AttachToSubIndex >= 0) {
    t_liste_vect3 positions;
    if (type == 3) {
      t_voile_zones* voile = VoileDeZone(p_pointeurZone);
      // The grandparent of the seam's zone link is compared with the batten plan, to tell the
      // eyelet calculation which of the two plans the reef came from.
      const bool dansPlanLattes = voile && couture->f_parent && couture->f_parent->parent() == voile->PlanDeLattes();
      couture_ops::FillReefEyeletsList(*couture, positions, dansPlanLattes);
    } else {
      t_polygone_3d penons;
      couture_ops::FillPolyPosPenons(*couture, penons, false, nullptr);
      for (const t_vect3& p : penons.Items()) positions.ajouter(p);
    }
    const int32_t s = p_attachmentInfo.f_AttachToSubIndex;
    if (s < positions.Count() && poly.Count() >= 2) {
      const t_vect3 pos = positions.Items()[size_t(s)];
      int32_t k = 0;
      // -1 means no distance measured yet. The strict comparison below keeps the first vertex when
      // several are equally near.
      double meilleure = -1;
      for (int32_t i = 0; i < poly.Count(); ++i) {
        const double dist = norm(of(DifferenceAP(poly.get_element(i), pos)));
        if (meilleure < 0 || dist < meilleure) {
          meilleure = dist;
          k = i;
        }
      }
      N = normaleA(k);
      // The first vertex has no predecessor, so it uses the segment after it; the others use the
      // segment before. Both run in the polyline's order, and the test for two points above makes
      // k + 1 valid.
      d = k <= 0 ? DifferenceAP(poly.get_element(k + 1), poly.get_element(k))
                 : DifferenceAP(poly.get_element(k), poly.get_element(k - 1));
      // The origin is the eyelet or tell-tale itself; the nearest vertex only lends its normal and
      // direction.
      P = pos;
    }
  }
  // V is perpendicular to both N and d, and U is then the part of d lying across N, which makes U,
  // V, N right-handed even when d leans out of the surface. With N = (0,0,1) and d = (1,0,1), V is
  // (0,1,0) and U is (1,0,0).
  const V3 v = unit(cross(of(N), of(d)));
  const V3 u = unit(cross(v, of(N)));
  pv_PtRef = P;
  pv_norm = N;
  pv_v = single(v);
  pv_u = single(u);
  return true;
}

// Points are appended, so pv_dest must come in empty for its indices to match the source. The
// offsets are added after the rotation and so aren't turned by it: with a quarter turn and offsets
// (5, 0), the point (2, 0) becomes (5, 2).
void t_additionalPanel::FillPolyLocal(const t_liste_vect2& p_source,
                                      const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                                      t_liste_vect2& pv_dest) const {
  const double a = p_attachmentInfo.f_AttachToRelativeAngle;
  const double c = std::cos(a), s = std::sin(a);
  for (const t_vect2& p : p_source.Items())
    pv_dest.ajouter({float(c * p[0] - s * p[1] + p_attachmentInfo.f_AttachToOffsetX),
                     float(s * p[0] + c * p[1] + p_attachmentInfo.f_AttachToOffsetY)});
}

void t_additionalPanel::FillPolyContour3d(t_arbre_zones& p_pointeurZone,
                                          const t_additionalPanelAttachmentInfo& p_attachmentInfo,
                                          t_polygone_3d& p_polyContour3d) const {
  if (p_attachmentInfo.f_AttachToType < 0 || f_polyContour->Count() <= 2) return;
  // Written as a negated "greater than" so that a size that is not a number is refused too.
  if (!(f_sizeX > kTailleMinimale) || !(f_sizeY > kTailleMinimale)) return;
  t_vect3 P{}, U{}, V{}, N{};
  if (!FindAttachToRefPtAndVec(p_pointeurZone, p_attachmentInfo, P, U, V, N)) return;
  t_voile_zones* voile = VoileDeZone(p_pointeurZone);
  t_surface_trimora* moule = voile ? voile->surfaceMoule() : nullptr;
  if (!moule) return;
  t_liste_vect2 local;
  FillPolyLocal(*f_polyContour, p_attachmentInfo, local);
  for (const t_vect2& p : local.Items()) {
    // The point is first placed in the flat plane through P spanned by U and V, then brought onto
    // the mould along N.
    const t_vect3 X = single(of(P) + double(p[0]) * of(U) + double(p[1]) * of(V));
    bool out = true, surMoule = false;
    ptr_triangleSurface T = nullptr, dernier = nullptr;
    // The nearest triangle is used when the line along N meets none, and the result is appended in
    // every case, so the 3D outline gains one point per outline point, in the same order.
    const t_vect3 Y = moule->Point_SurfaceLePlusProche(X, N, out, T, surMoule, kSeuilProjectionMouleAP,
                                                       /*p_UseNearestTriangleIfNoInterFound=*/true,
                                                       /*p_ExcludeSurfaceMargin=*/false, false, dernier);
    p_polyContour3d.ajouter(Y);
  }
}

namespace {

// Each point laid alone so that a point that cannot be placed leaves a hole in the
// numbering rather than shifting the next ones; false where none was laid.
void PoserPointsAP(t_arbre_zones& p_zone, const t_liste_vect2& p_points, const t_vect3& P, const t_vect3& U,
                   const t_vect3& V, const t_vect3& N, std::vector<t_vect3>& pv_points, std::vector<bool>& pv_poses) {
  // Both vectors grow by one entry per source point, so index k means the same point in all three
  // lists. The zero point stored for a failure is only a filler: check pv_poses before using it.
  for (const t_vect2& p : p_points.Items()) {
    t_liste_vect2 un;
    un.ajouter(p);
    t_polygone_3d res;
    // The projection takes the axes in the order U, N, V, not U, V, N as this function does.
    ProjeterPolyLocal2dSurSurface(p_zone, false, un, res, nullptr, 2, 0, P, U, N, V, {}, {}, {});
    pv_poses.push_back(res.Count() > 0);
    pv_points.push_back(res.Count() > 0 ? res.get_element(0) : t_vect3{});
  }
}

}  // namespace

// The outline is triangulated at most once in the panel's own frame, then each attachment moves
// that result into its frame and lays it on the sail. Copies therefore share one triangulation,
// and changing an angle or offset doesn't call for a new one.
void t_additionalPanel::calculer_maillage(t_elt3d_complexe& p_elt3d_cplx, t_arbre_zones& p_pointeurZone) {
  if (f_polyContour->Count() <= 2 || !(f_sizeX > kTailleMinimale) || !(f_sizeY > kTailleMinimale)) return;
  bool unAttache = false;
  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i)
    if (const t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i); a && a->f_AttachToType >= 0)
      unAttache = true;
  // Leaves before the triangulation, which would be wasted work with no copy to show.
  if (!unAttache) return;
  t_voile_zones* voile = VoileDeZone(p_pointeurZone);
  const std::string dossierTemp = voile ? Trim(voile->f_TempFolder) : std::string();
  // The triangulator works through files, so without an existing temp folder only the outlines are
  // drawn, even if triangles are already held from an earlier call.
  const bool avecTemp = !dossierTemp.empty() && DossierExiste(dossierTemp);

  // Whoever changes the outline must call invalider_delaunay, or the old triangles go on being
  // shown.
  if (avecTemp && !f_delaunay_ok) {
    f_delaunay_listeCoordNoeuds->vider();
    f_delaunay_listeTriangles->vider();
    t_delaunay_ext delaunay;
    delaunay.InitialiseListePoint(*f_polyContour, 0, kListeFermee, /*p_ajouterDernierPoint=*/true);
    std::string erreur;
    // A fresh folder of its own inside the temp folder, removed afterwards.
    const bool ok = delaunay.TriangulerV2(nullptr, dossierTemp, /*p_conformingDelaunay=*/true, -1,
                                          /*p_useMethodeWithFilterAngle=*/true, -1, 1, 0, 0, 0, "",
                                          /*p_RefineSteps=*/0, {}, false, "TempAP", false,
                                          /*p_UseTempFolderAndDeleteTempFilesAtTheEnd=*/true, erreur);
    if (!ok) {
      HoteLogiciel().Informer("Error calculating mesh of additional panel \"" + f_ident + "\" (" + erreur + ")");
    } else {
      std::vector<const TNoeudPoint*> noeuds;
      // Numbers each node at its first use, recognising it by address. The node vector and the
      // coordinate list grow together, so the number is also the position in the stored list:
      // triangles (a,b,c) and (c,b,d) become (0,1,2) and (2,1,3). A node without coordinates still
      // gets an entry, to keep the two in step.
      const auto indiceNoeud = [&](const TNoeudPoint* n) {
        for (size_t i = 0; i < noeuds.size(); ++i)
          if (noeuds[i] == n) return int32_t(i);
        noeuds.push_back(n);
        f_delaunay_listeCoordNoeuds->ajouter(n->PPoint ? *n->PPoint : t_vect2{});
        return int32_t(noeuds.size() - 1);
      };
      for (const TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t; t = t->LireSuivant()) {
        if (!t->TriP1 || !t->TriP2 || !t->TriP3) continue;
        t_triplet_entier tri{};
        tri[0] = indiceNoeud(t->TriP1);
        tri[1] = indiceNoeud(t->TriP2);
        tri[2] = indiceNoeud(t->TriP3);
        f_delaunay_listeTriangles->ajouter(tri);
      }
    }
    // Set after a failure as well, so the same outline isn't tried again, nor the message
    // repeated, at every display until it is invalidated.
    f_delaunay_ok = true;
  }

  t_coulRGB couleur{};
  // A material that matches no group leaves the default colour.
  if (voile && voile->f_listeGroupeTissu) {
    const int32_t g = voile->f_listeGroupeTissu->indexGroupe(f_materialID);
    if (g >= 0) couleur = EntierToCoulRGB(TColor(voile->f_listeGroupeTissu->get_GroupTissu(g).couleur));
  }
  // Channels go from 0..255 to 0..1, so 51 becomes 0.2; the last component is fixed at 1.
  const t_coul4 matiere{couleur.R / 255.0f, couleur.G / 255.0f, couleur.B / 255.0f, 1.0f};

  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i) {
    const t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i);
    if (!a || a->f_AttachToType < 0) continue;
    t_vect3 P{}, U{}, V{}, N{};
    // An attachment whose element isn't found is passed over, and the other copies are still
    // drawn.
    if (!FindAttachToRefPtAndVec(p_pointeurZone, *a, P, U, V, N)) continue;
    auto filaire = std::make_unique<t_3dFilaire>();
    filaire->SetIdentificateur("addPanel_" + f_ident);
    t_liste_vect2 local;
    FillPolyLocal(*f_polyContour, *a, local);
    std::vector<t_vect3> points;
    std::vector<bool> poses;
    PoserPointsAP(p_pointeurZone, local, P, U, V, N, points, poses);
    std::vector<int32_t> ligne;
    // Points that couldn't be laid are left out, so the line joins their neighbours directly.
    for (size_t k = 0; k < points.size(); ++k)
      if (poses[k]) ligne.push_back(filaire->Allouer_Noeud(points[k]));
    if (!ligne.empty()) filaire->Allouer_maille(ligne);
    if (avecTemp && f_delaunay_listeTriangles->Count() > 0) {
      t_liste_vect2 noeudsLocaux;
      // The nodes get the same rotation and shift as the outline, which keeps the surface inside
      // its line.
      FillPolyLocal(*f_delaunay_listeCoordNoeuds, *a, noeudsLocaux);
      std::vector<t_vect3> pointsNoeuds;
      std::vector<bool> posesNoeuds;
      PoserPointsAP(p_pointeurZone, noeudsLocaux, P, U, V, N, pointsNoeuds, posesNoeuds);
      // Triangulation node -> mesh node, -1 where the node could not be laid.
      std::vector<int32_t> correspondance(pointsNoeuds.size(), -1);
      for (size_t k = 0; k < pointsNoeuds.size(); ++k)
        if (posesNoeuds[k]) correspondance[k] = filaire->Allouer_Noeud(pointsNoeuds[k]);
      const auto noeud = [&](int32_t k) {
        return k >= 0 && size_t(k) < correspondance.size() ? correspondance[size_t(k)] : -1;
      };
      for (const t_triplet_entier& t : f_delaunay_listeTriangles->Items()) {
        const int32_t n1 = noeud(t[0]), n2 = noeud(t[1]), n3 = noeud(t[2]);
        // A triangle needs all three corners: if node 1 couldn't be laid, (0,1,2) is dropped while
        // (0,2,3) is kept.
        if (n1 < 0 || n2 < 0 || n3 < 0) continue;
        filaire->faireFacette(n1, n2, n3, couleur, false, false);
      }
    }
    filaire->SetCouleur(couleur);
    filaire->SetCouleurAmbiante(matiere);
    filaire->SetCouleurDiffuse(matiere);
    // Ownership passes to the complex element, so filaire must not be used after this.
    p_elt3d_cplx.ajouter_element(std::move(filaire));
  }
}
