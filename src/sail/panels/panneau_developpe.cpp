// One panel of a zone flattened on demand: the full panel with its data, the quick panel
// of two rows along its bounding seams, and the panel's width.

#include "sail/panels/panneau_developpe.h"

#include <cmath>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"
#include "sail/flat/mizaplat.h"
#include "sail/panels/panneau_maillage.h"
#include "sail/panels/panneaux_bords.h"
#include "sail/panels/panneaux_droit_fil.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_symetrie.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "sail/zones/couture_proprietes.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"

namespace {

constexpr const char* kMessageSansPanneauDeveloppe = "Error : no developed panel";
constexpr const char* kMessageSansPanneauDeveloppeCoutures = "Error : no developped panel";
// Number of points sampled on a bounding line. Fifty points leave 49 equal steps, so index k sits
// at k/49 of the length: 0 for the first point, 1 for the last.
constexpr int32_t kPointsRangeeSelonCoutures = 50;

// Appends to the destination without clearing it, so the destination must start empty to end up as
// a copy. An empty source leaves it unchanged.
template <class P>
void CopierPolygonePD(const P& p_source, P& pv_dest) {
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    // The two polygon types spell their append method differently. The test is made at compile
    // time, so the branch that does not fit P is discarded and need not compile.
    if constexpr (std::is_same_v<P, t_polygone_2d>) pv_dest.Ajouter(p_source.get_element(i));
    else pv_dest.ajouter(p_source.get_element(i));
  }
}

// The panel's flat shape when the development gives exactly one, with copies of its
// developed outlines when asked; the flattening is freed with the mesh.
std::unique_ptr<t_ImageBase> DevelopperMaillagePD(std::unique_ptr<t_3dAdevelopper> p_maillage, bool p_creePolyDev,
                                                  bool p_useRepereLocal, bool p_doubleMarquage, float p_seuilAngle,
                                                  std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                  std::unique_ptr<t_polygone_3d>* pv_polyDev3D) {
  // The mesh is given up here: the caller's pointer is empty afterwards, so anything needed from
  // the mesh must be read before this call.
  std::unique_ptr<t_mizaplat> plat = t_mizaplat::create(std::move(p_maillage));
  // Must be set before Developpe runs, since the developed outlines are read back from the
  // flattening below.
  plat->f_creePolyDev = p_creePolyDev;
  // The angle threshold comes before the marking flag here, the reverse of this function's own
  // parameters. Float and bool convert silently, so a swap would still compile.
  plat->Developpe(p_useRepereLocal, p_seuilAngle, p_doubleMarquage);
  // No shape and several shapes are treated alike: the caller gets null and the outline pointers
  // stay as they were.
  if (plat->Get_Nb_laizes() != 1) return nullptr;
  // A copy is returned because the shape belongs to the flattening, which is destroyed when this
  // function ends.
  std::unique_ptr<t_ImageBase> resultat = t_ImageBase::copie(*plat->get_element(0), false);
  if (p_creePolyDev) {
    // Index 0 matches the single shape accepted above. The 2D and 3D outlines are tested
    // separately, so a caller may ask for one and pass null for the other.
    if (pv_polyDev && plat->Get_PolyDev(0)) {
      *pv_polyDev = std::make_unique<t_polygone_2d>();
      CopierPolygonePD(*plat->Get_PolyDev(0), **pv_polyDev);
    }
    if (pv_polyDev3D && plat->Get_PolyDev3D(0)) {
      *pv_polyDev3D = std::make_unique<t_polygone_3d>();
      CopierPolygonePD(*plat->Get_PolyDev3D(0), **pv_polyDev3D);
    }
  }
  return resultat;
}

// A row of points at equal developed length along a 3D polyline.
void RangeeSurPolylignePD(const t_polygone_3d& p_poly, std::vector<t_vect3>& pv_points) {
  const float L = p_poly.longueur_dev();
  for (int32_t k = 0; k < kPointsRangeeSelonCoutures; ++k) {
    // Both ends are taken straight from the polyline rather than interpolated, so rounding cannot
    // move them off the true extremities. In between, k = 1 is asked at 1/49 of the length.
    if (k == 0) pv_points.push_back(p_poly.premier());
    else if (k == kPointsRangeeSelonCoutures - 1) pv_points.push_back(p_poly.dernier());
    else pv_points.push_back(p_poly.PointaRel(float(k) / float(kPointsRangeeSelonCoutures - 1), L, false));
  }
}

}  // namespace

// Adds the caller's polylines to the mesh as internal lines. The four lists run in parallel: entry
// ip of each describes the same polyline, and its normals need at least one entry per point.
void AjouterPolylignesSupplementaires(t_3dAdevelopper& m, const t_optionsPanneauDeveloppe& o) {
  // If one list is missing, nothing is added and the export flags at the end keep their values.
  // Four lists that are present but empty still set those flags.
  if (!(o.p_listePoly && o.p_listeTypePoly && o.p_listeIndicePremierPtPoly && o.p_listePolyNormales)) return;
  // Numbering continues after the internal nodes already in the mesh. With 12 present, polylines
  // of 3 and 2 points take numbers 12 to 14, then 15 and 16.
  int32_t numero = m.f_noeuds_internes.Count();
  for (int32_t ip = 0; ip < o.p_listePoly->Count(); ++ip) {
    const t_polygone_3d& poly = *o.p_listePoly->get_element(ip);
    const t_polygone_3d& normales = *o.p_listePolyNormales->get_element(ip);
    const float type = o.p_listeTypePoly->GET_valeur(ip);
    const float premier = o.p_listeIndicePremierPtPoly->GET_valeur(ip);
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (int32_t k = 0; k < poly.Count(); ++k) {
      // The node is appended and its number used in the same step. Adding a node without advancing
      // numero would shift the references of the points that follow.
      m.Ajouter_Noeud_interne(poly.get_element(k), normales.get_element(k), 0);
      // The point's rank is offset by the polyline's first index: with premier at 20, its points
      // carry 20, 21, 22 and so on.
      ligne->Ajouter_element_Infopoint(numero++, 3, 1, type, float(k) + premier, 0);
    }
    // The type is stored as a float, hence the tolerance. Type 11 is labelled REEF and other types
    // OUTLINE.
    const bool ris = std::fabs(type - 11.0f) <= 1e-6f;
    m.Ajouter_Maille_Interne(std::move(ligne), 0, ris ? "REEF" : "OUTLINE", 0, t_coulRGB{255, 0, 0}, -1, "");
  }
  m.f_forceUtilisationContourAvecMarge = true;
  m.f_modeExportCST = true;
  m.f_ForceInterSectionElemInterneContour = o.p_ForceInterSectionElemInterneContour;
}

// Builds a mesh for one panel, then flattens it. A zone holding at least one H_Sangle seam takes
// the strap path, where the index selects a strap; other zones mesh the panel contour and add the
// optional details. Null is returned when no node was meshed or the flattening did not give
// exactly one shape.
std::unique_ptr<t_ImageBase> zone_panneaux::PanneauDeveloppe(t_arbre_zones& p_zone, const t_optionsPanneauDeveloppe& o,
                                                             std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                             std::unique_ptr<t_polygone_3d>* pv_polyDev3D) {
  const int32_t p = o.p_indicePanneau;
  // Outputs are cleared first, so the caller finds null there after a failure or when outline
  // export is off, not a result from an earlier call.
  if (pv_polyDev) pv_polyDev->reset();
  if (pv_polyDev3D) pv_polyDev3D->reset();
  auto m = std::make_unique<t_3dAdevelopper>();
  int32_t iNoeud = 0, iExt = 0;
  // A meshing failure does not stop the work. It is remembered here and reported at the end, so
  // the caller may get both a shape and an error message.
  bool ok = true;

  // Straps are gathered in seam order, and the panel index counts straps, not seams. If seams 1
  // and 3 are the straps, panel 1 is seam 3.
  std::vector<t_couture*> sangles;
  for (int32_t i = 0; p_zone.f_donneesCoutures.f_coutures && i < p_zone.f_donneesCoutures.f_coutures->Count(); ++i)
    if (p_zone.f_donneesCoutures.f_coutures->get_element(i)->TypeCouture() == H_Sangle)
      sangles.push_back(p_zone.f_donneesCoutures.f_coutures->get_element(i));

  if (!sangles.empty()) {
    // An index outside the straps meshes nothing, so iNoeud stays 0 and the function ends with the
    // message and a null result.
    if (p >= 0 && p < int32_t(sangles.size())) {
      ok = AjouterMailleCoutureADevelopper(*m, iNoeud, *sangles[size_t(p)]);
      RenseignerDroitFilBande(*m, 0);
      if (o.p_suiviExtremitesCoutures) RenseignerInfosCoutures(*m, 0);
    }
    zone_panneaux::AjouterInfosPanneauMaillage(p_zone, *m, p, -1, false);
    m->f_ZoneRefendue = p_zone.f_ZoneRefendue;
    m->f_RefZoneRefendue = p_zone.GetRefZoneRefendue();
    m->f_RemoveBroadseams = p_zone.f_reglages.f_RemoveBroadseams;
    m->f_RemoveNegativeBroadseams = m->f_SmoothBroadseamsStart = m->f_SmoothBroadseamsEnd = false;
  } else {
    if (o.p_avecLissagePince &&
        (p_zone.f_reglages.f_SmoothBroadseamsStart || p_zone.f_reglages.f_SmoothBroadseamsEnd)) {
      const int32_t n = zone_delimitation::Get_NbPanneaux(p_zone);
      // A side with no neighbouring panel gets -1, the others 0. With three panels the pairs are
      // {-1, 0}, {0, 0} and {0, -1}; a lone panel gets {-1, -1}.
      const int32_t avant = p == 0 ? -1 : 0, apres = p == n - 1 ? -1 : 0;
      m->f_liste_type_couture_par_panneaux.ajouter({avant, apres});
    }
    std::unique_ptr<t_polygone_3d> lattes = zone_panneaux::ExtremitesLattesSurContourPanneau(p_zone, p);
    t_polygone_2d coins2d;
    t_polygone_3d coins3d;
    CopierPolygonePD(zone_contours_panneaux::get_coins_interne_avec_recou(p_zone, p), coins2d);
    CopierPolygonePD(zone_contours_panneaux::get_coins_interne3D_avec_recou(p_zone, p), coins3d);
    // The mesher advances iNoeud, which is tested before flattening to tell whether there is
    // anything to develop.
    ok = zone_panneaux::MaillerPanneauADevelopper(
        p_zone, *m, iExt, iNoeud, zone_contours_panneaux::get_contour_interne(p_zone, p), coins2d,
        zone_contours_panneaux::get_contour_interne3D(p_zone, p), coins3d,
        zone_contours_panneaux::Get_indicesPositionsCoutureSurContourInterne(p_zone, p),
        zone_contours_panneaux::Get_indicesPositionCoutureVirtuelleSurContourInterne(p_zone, p), lattes.get(),
        p, false);
    lattes.reset();
    zone_panneaux::AjouterDroitFilMaillage(p_zone, *m, p, 0, 0, o.p_reference);
    if (o.p_suiviExtremitesCoutures) {
      // When a reference seam is given, its own overlap, line and take-up parameters are used in
      // place of a search along the panel's seams.
      if (o.p_coutureRef)
        InfosCoutureSeule(*m, 0, 0, o.p_coutureRef->f_recouvrement, o.p_coutureRef->polygone3d(),
                          o.p_coutureRef->f_PanelTakeUpParams.get());
      else
        zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(p_zone, *m, p, 0, 0, nullptr, nullptr);
    }
    zone_panneaux::AjouterInfosPanneauMaillage(p_zone, *m, p, -1, false);
    // The contour is dereferenced while collecting seams, so a zone without one skips the overlap
    // traces.
    if (o.p_AvecTracesRecouvrements && p_zone.contour()) {
      // Both passes below add to this one list, which goes into the mesh in a single call once
      // they are done.
      t_liste_recouvrement recouvrements;
      // Stays null for an ordinary zone, or when the panel is computed for the split zone itself.
      // Otherwise the parent's reference takes priority over the zone's own split flag.
      t_arbre_zones* reference = nullptr;
      if (!o.p_pourCalculerPanneauZoneRefendue) {
        if (p_zone.f_ParentZoneRefendue)
          reference = p_zone.f_RefParentZoneRefendue;
        else if (p_zone.f_ZoneRefendue)
          reference = &p_zone;
      }
      {
        t_liste_polygone_2d polys;
        t_liste_reels recous;
        t_liste_Boolean droite, deux, trace;
        zone_panneaux::CollecterCouturesZonesArbre(p_zone, polys, recous, &droite, &deux, &trace, *p_zone.contour(),
                                                   &p_zone, reference);
        zone_panneaux::CalculerRecouvrementsPanneau(p_zone, p, polys, recous, &droite, &deux, &trace, recouvrements, -1,
                                                    true);
      }
      {
        // Fresh lists keep the seams of the first pass out of this one, which handles the panel's
        // edges and passes false as the last argument.
        t_liste_polygone_2d polys;
        t_liste_reels recous;
        t_liste_Boolean droite, deux, trace;
        zone_panneaux::RemplirCouturesBordsPanneau(p_zone, p, polys, recous, &droite, &deux, &trace, false);
        zone_panneaux::CalculerRecouvrementsPanneau(p_zone, p, polys, recous, &droite, &deux, &trace, recouvrements, -1,
                                                    false);
      }
      zone_panneaux::AjouterRecouvrementsPanneauMaillage(p_zone, *m, p, recouvrements, 0, 0, true, -1, -1);
    }
    const int32_t typePlan = zone_delimitation::Get_Type_Plan(p_zone);
    if ((typePlan == 0 || typePlan == 2) && o.p_avecOurlets) {
      t_liste_polygone_2d bords;
      zone_panneaux::ContourProjeteSurPlanRef(p_zone, bords);
      t_liste_postModifPanneau modifs;
      zone_panneaux::CalculerPostModifsOurletsPanneau(p_zone, p, bords, modifs, 0, false);
      zone_panneaux::AjouterPostModifsPanneauMaillage(p_zone, *m, p, modifs, 0, 0, true, false);
    }
    // Placed after the overlaps and hems because its numbering starts from the internal nodes the
    // mesh holds at that moment.
    AjouterPolylignesSupplementaires(*m, o);
    m->f_ZoneRefendue = p_zone.f_ZoneRefendue;
    m->f_RemoveBroadseams = p_zone.f_reglages.f_RemoveBroadseams;
    m->f_RemoveNegativeBroadseams = false;
    // Smoothing needs both the zone setting and the caller's option, the same condition under
    // which the pair of side types was added above.
    m->f_SmoothBroadseamsStart = p_zone.f_reglages.f_SmoothBroadseamsStart && o.p_avecLissagePince;
    m->f_SmoothBroadseamsEnd = p_zone.f_reglages.f_SmoothBroadseamsEnd && o.p_avecLissagePince;
    // The plan's internal tracings are not configured for a single panel yet.
  }

  std::unique_ptr<t_ImageBase> resultat;
  if (iNoeud <= 0) {
    HoteLogiciel().Informer(kMessageSansPanneauDeveloppe);
  } else {
    // The outline destinations are passed on only when export was requested. The mesh pointer is
    // empty after this call.
    resultat = DevelopperMaillagePD(std::move(m), o.p_exportePolyDev, o.p_useRepereLocalProjection, true,
                                    o.p_seuilAngleRechercheExtCoutures, o.p_exportePolyDev ? pv_polyDev : nullptr,
                                    o.p_exportePolyDev ? pv_polyDev3D : nullptr);
    if (!resultat) HoteLogiciel().Informer(kMessageSansPanneauDeveloppe);
  }
  if (!ok)
    HoteLogiciel().Informer("Panel calc. error. (-13) - " + p_zone.f_identificateurZone + " / " +
                            zone_identification::identificateurZoneGlobal(p_zone) + " / " + std::to_string(p));
  return resultat;
}

// Builds a light mesh of two point rows, one per bounding line, and flattens it. S seams bound S +
// 1 panels, panel p lying between seams p - 1 and p. A missing seam is replaced by the given
// polyline, or else by the skeleton contour.
std::unique_ptr<t_ImageBase> zone_panneaux::PanneauDeveloppeSelonCoutures(t_arbre_zones& p_zone,
                                                                          int32_t p_indicePanneau,
                                                                          bool p_suiviExtremitesCoutures,
                                                                          const t_polygone_3d* p_polyAv,
                                                                          const t_polygone_3d* p_polyAp) {
  const int32_t S = p_zone.f_donneesCoutures.f_coutures ? p_zone.f_donneesCoutures.f_coutures->Count() : 0;
  t_couture* avant = nullptr;
  t_couture* apres = nullptr;
  if (S > 0) {
    // With three seams, panel 0 has no seam before it and panel 2 has seam 1. The index is capped,
    // so 7 still gives seam 2.
    if (p_indicePanneau > 0) avant = p_zone.f_donneesCoutures.f_coutures->get_element(std::min(p_indicePanneau, S) - 1);
    // The last panel has no seam after it. A negative index is raised to 0 and takes the first
    // seam.
    if (p_indicePanneau < S) apres = p_zone.f_donneesCoutures.f_coutures->get_element(std::max(p_indicePanneau, 0));
  }
  if (t_surface_trimora* surface = p_zone.SurfaceDeLaZone()) surface->resetCurrentTriangle();
  t_skeleton* sk = p_zone.SkeletonDeLaZone();

  // Sources are tried in order: seam, polyline, skeleton. The last two are considered only when
  // there is no seam at all, so a seam with fewer than two points gives an empty row.
  auto rangee = [&](t_couture* c, const t_polygone_3d* poly, bool bordure) {
    std::vector<t_vect3> points;
    if (c && c->polygone3d().Count() >= 2) {
      RangeeSurPolylignePD(c->polygone3d(), points);
    } else if (!c && poly && poly->Count() >= 2) {
      const float L = poly->longueur_dev();
      for (int32_t k = 0; k < kPointsRangeeSelonCoutures; ++k)
        points.push_back(poly->PointaRel(float(k) / float(kPointsRangeeSelonCoutures - 1), L, false));
    } else if (!c && sk) {
      for (int32_t k = 0; k < kPointsRangeeSelonCoutures; ++k) {
        const float t = float(k) / float(kPointsRangeeSelonCoutures - 1);
        // The first row passes true and follows the Bordure side; the second passes false and
        // follows the Corne side.
        points.push_back(bordure ? sk->contour().Pt_Bordure_a(t) : sk->contour().Pt_Corne_a(t));
      }
    }
    return points;
  };
  auto m = std::make_unique<t_3dAdevelopper>();
  int32_t compteur = 0;
  for (int32_t r = 0; r < 2; ++r) {
    const std::vector<t_vect3> points = r == 0 ? rangee(avant, p_polyAv, true) : rangee(apres, p_polyAp, false);
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (const t_vect3& P : points) {
      // The counter runs on across both rows and must match the order in which nodes are added: 0
      // to 49 for the first row, 50 to 99 for the second.
      m->Ajouter_Noeud_coutures(P);
      ligne->Ajouter_element_Infopoint(compteur++, 1, 1, 0, 0, 1);
    }
    // Both grain nodes lie on the second row. With full rows, the first turn stores 50, the node
    // about to open that row, and the second stores 99, its last node.
    m->f_info_indiceNoeudDroitFil.ajouter(r == 0 ? compteur : compteur - 1);
    m->f_info_typeNoeudDroitFil.ajouter(0);
    m->Ajouter_Maille_coutures(std::move(ligne));
  }
  m->f_info_categorieDroitFil.ajouter(0);
  m->f_info_OffsetAngleDroitFil.Ajouter(0);
  m->ajout_infozones(2);
  if (p_suiviExtremitesCoutures)
    zone_panneaux::RechercherNoeudsExtremitesCouturesPanneau(p_zone, *m, p_indicePanneau, 0, 0, p_polyAv, p_polyAp);
  // Stays null when the zone has no panel information or the index is out of range; the flip flag
  // then falls back to false.
  const t_infoPanneau* info = p_zone.f_donneesPanneaux.f_liste_infosPanneaux && p_indicePanneau >= 0 &&
                                      p_indicePanneau < p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count()
                                  ? p_zone.f_donneesPanneaux.f_liste_infosPanneaux->get_InfoPanneau(p_indicePanneau)
                                  : nullptr;
  m->f_info_flipPanel.ajouter(info ? info->f_FlipPanel : false);
  m->f_info_SymmetricalPanel.ajouter(p_zone.f_IsZoneSymmetric ||
                                     zone_symetrie::isParentSymmetricRecurse(p_zone));

  // No outlines are requested, and the angle threshold is fixed because this function takes no
  // options.
  std::unique_ptr<t_ImageBase> resultat =
      DevelopperMaillagePD(std::move(m), false, false, false, 0.0349f, nullptr, nullptr);
  if (!resultat) HoteLogiciel().Informer(kMessageSansPanneauDeveloppeCoutures);
  return resultat;
}

// Develops the panel with default options apart from index and reference, then measures it. A
// result of 0 can mean no panel or an unknown mode.
float zone_panneaux::LargeurPanneau(t_arbre_zones& p_zone, int32_t p_indicePanneau, t_reference_decoupe* p_reference,
                                    int32_t p_mode, const std::string& p_debugOutputFile) {
  t_optionsPanneauDeveloppe o;
  o.p_indicePanneau = p_indicePanneau;
  o.p_reference = p_reference;
  std::unique_ptr<t_ImageBase> panneau = zone_panneaux::PanneauDeveloppe(p_zone, o, nullptr, nullptr);
  if (!panneau) {
    HoteLogiciel().Informer(kMessageSansPanneauDeveloppe);
    return 0;
  }
  float largeur = 0;
  switch (p_mode) {
    case 0: largeur = panneau->LargeurDroitFil(); break;
    case 1: largeur = panneau->MaxLargeur(); break;
    case 2: largeur = panneau->LargeurPourRadial(); break;
    default: break;
  }
  // Written whatever the mode, even one that gives 0, and before the panel is freed on return.
  if (!p_debugOutputFile.empty()) panneau->EcrireDXF_(p_debugOutputFile);
  return largeur;
}
