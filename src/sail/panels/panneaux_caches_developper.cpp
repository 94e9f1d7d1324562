// The zone's cached meshes to develop: its own panels, its internal patches, and the
// lists gathered over its subtree.

#include <memory>
#include <type_traits>

#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/seams/couture.h"
#include "sail/zones/ke_zones.h"

namespace {

template <class P>
void CopierPolygoneCaches(const P& p_source, P& pv_dest) {
  for (int32_t i = 0; i < p_source.Count(); ++i) {
    if constexpr (std::is_same_v<P, t_polygone_2d>) pv_dest.Ajouter(p_source.get_element(i));
    else pv_dest.ajouter(p_source.get_element(i));
  }
}

// Stand-in for the zone tree's panel computation: mesh, grain line, seam-end nodes and
// infos of each panel of a final zone, whatever its plan.
void MaillerPanneauxZoneCaches(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage) {
  if (p_zone.f_couture_fille || (p_zone.f_ZoneRefendue && p_zone.f_ShowMaillageZoneRefendue)) return;
  int32_t iNoeud = 0, iExt = 0;
  bool ok = true;
  for (int32_t p = 0; p < p_zone.Get_NbPanneaux(); ++p) {
    const int32_t noeudAvant = iNoeud, extAvant = iExt;
    if (ok) {
      std::unique_ptr<t_polygone_3d> lattes = p_zone.ExtremitesLattesSurContourPanneau(p);
      t_polygone_2d coins2d;
      t_polygone_3d coins3d;
      CopierPolygoneCaches(p_zone.get_coins_interne_avec_recou(p), coins2d);
      CopierPolygoneCaches(p_zone.get_coins_interne3D_avec_recou(p), coins3d);
      ok = p_zone.MaillerPanneauADevelopper(p_maillage, iExt, iNoeud, p_zone.get_contour_interne(p), coins2d,
                                            p_zone.get_contour_interne3D(p), coins3d,
                                            p_zone.Get_indicesPositionsCoutureSurContourInterne(p),
                                            p_zone.Get_indicesPositionCoutureVirtuelleSurContourInterne(p),
                                            lattes.get(), p, false);
    }
    p_zone.AjouterDroitFilMaillage(p_maillage, p, noeudAvant, extAvant, nullptr);
    p_zone.RechercherNoeudsExtremitesCouturesPanneau(p_maillage, p, noeudAvant, extAvant, nullptr, nullptr);
    p_zone.AjouterInfosPanneauMaillage(p_maillage, p, -1, false);
  }
  p_maillage.f_ZoneRefendue = p_zone.f_ZoneRefendue || p_zone.f_ParentZoneRefendue;
  p_maillage.f_RefZoneRefendue = p_zone.GetRefZoneRefendue();
  p_maillage.f_RemoveBroadseams = p_zone.f_RemoveBroadseams;
  p_maillage.f_RemoveNegativeBroadseams = p_zone.f_RemoveNegativeBroadseams;
  p_maillage.f_SmoothBroadseamsStart = p_zone.f_SmoothBroadseamsStart;
  p_maillage.f_SmoothBroadseamsEnd = p_zone.f_SmoothBroadseamsEnd;
}

// Stand-in for the zone tree's internal-patch computation: mesh, corners, seam infos and
// infos of every sub-patch.
void MaillerPatchesZoneCaches(t_arbre_zones& p_zone, t_3dAdevelopper& p_maillage) {
  int32_t iNoeud = 0, iExt = 0;
  bool ok = true;
  for (int32_t j = 0; j < p_zone.NbPatchesInternes(); ++j) {
    t_couture* patch = p_zone.get_PatchInterne(j);
    const bool typePatch = patch && patch->f_type_couture_patch_interne != 0;
    for (int32_t m = 0; m < p_zone.get_NbContourPatchInterne(j); ++m) {
      const int32_t noeudAvant = iNoeud, extAvant = iExt;
      if (ok) {
        std::unique_ptr<t_polygone_3d> extremites = p_zone.PointsExtremitesCouturesPatchInterne(j, m);
        t_polygone_2d coins2d;
        t_polygone_3d coins3d;
        CopierPolygoneCaches(p_zone.get_coins_patchInterne(j, m), coins2d);
        CopierPolygoneCaches(p_zone.get_coins_patchInterne3D(j, m), coins3d);
        ok = p_zone.MaillerPanneauADevelopper(p_maillage, iExt, iNoeud, p_zone.get_contour_patchInterne(j, m), coins2d,
                                              p_zone.get_contour_patchInterne3D(j, m), coins3d,
                                              p_zone.get_indicesPositionCoutureSurPatchInterne(j, m),
                                              p_zone.get_indicesPositionCoutureVirtuelleSurPatchInterne(j, m),
                                              extremites.get(), j, typePatch);
      }
      p_zone.IndicesCoinsPatchInterne(p_maillage, j, m, noeudAvant, extAvant);
      p_zone.InfosCouturesPatchInterne(p_maillage, j, m, noeudAvant, extAvant);
      p_zone.AjouterInfosPanneauMaillage(p_maillage, j, typePatch ? m : -1, true);
    }
  }
}

}  // namespace

t_3dAdevelopper* t_arbre_zones::Get_3dAdevelopperCoutures() {
  if (!f_3dAdevelopperCoutures_ok || !f_3dAdevelopperCoutures) Calculer3dAdevelopperCoutures();
  return f_3dAdevelopperCoutures.get();
}

void t_arbre_zones::Calculer3dAdevelopperCoutures() {
  f_3dAdevelopperCoutures = std::make_unique<t_3dAdevelopper>();
  f_3dAdevelopperCoutures_ok = true;
  MaillerPanneauxZoneCaches(*this, *f_3dAdevelopperCoutures);
}

std::unique_ptr<t_liste_3dAdevelopper> t_arbre_zones::Get_liste_3dAdevelopperCoutures() {
  return CalculerListe3dAdevelopperCoutures();
}

std::unique_ptr<t_liste_3dAdevelopper> t_arbre_zones::CalculerListe3dAdevelopperCoutures() {
  auto liste = std::make_unique<t_liste_3dAdevelopper>();
  liste->ajouter(Get_3dAdevelopperCoutures());
  if (f_couture_fille) {
    for (t_arbre_zones* branche : {branche_a(), branche_b()})
      if (branche) liste->AjouterElementsListe(*branche->Get_liste_3dAdevelopperCoutures());
  }
  if (Layers()) {
    for (int32_t i = 0; i < Layers()->Count(); ++i)
      liste->AjouterElementsListe(*Layers()->get_element(i)->Get_liste_3dAdevelopperCoutures());
  }
  return liste;
}

t_3dAdevelopper* t_arbre_zones::Get_M3dAdevelopperPatchesInternes() {
  if (!f_3dAdevelopperPatchesInternes_ok || !f_3dAdevelopperPatchesInternes) {
    f_3dAdevelopperPatchesInternes = std::make_unique<t_3dAdevelopper>();
    MaillerPatchesZoneCaches(*this, *f_3dAdevelopperPatchesInternes);
    f_3dAdevelopperPatchesInternes_ok = true;
  }
  return f_3dAdevelopperPatchesInternes.get();
}

t_liste_3dAdevelopper* t_arbre_zones::Get_liste_3dAdevelopperPatchesInternes() {
  if (!f_liste_3dAdevelopperPatchesInternes_ok || !f_liste_3dAdevelopperPatchesInternes) {
    auto liste = std::make_unique<t_liste_3dAdevelopper>();
    liste->ajouter(Get_M3dAdevelopperPatchesInternes());
    if (f_couture_fille) {
      for (t_arbre_zones* branche : {branche_a(), branche_b()})
        if (branche) liste->AjouterElementsListe(*branche->Get_liste_3dAdevelopperPatchesInternes());
    }
    f_liste_3dAdevelopperPatchesInternes = std::move(liste);
    f_liste_3dAdevelopperPatchesInternes_ok = true;
  }
  return f_liste_3dAdevelopperPatchesInternes.get();
}
