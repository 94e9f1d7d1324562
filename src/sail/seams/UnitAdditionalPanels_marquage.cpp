// Additional panels on the meshes to develop: each attachment's outline, laid on the
// surface, becomes a line the flat panels it crosses will show.

#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"

namespace {

constexpr float kProlongationContourAP = -10;
constexpr int32_t kTypePtContourAP = 3;
const t_coulRGB kNoirContourAP{0, 0, 0};

}  // namespace

void t_additionalPanel::Ajouter_points_marquage_contour(t_liste_3dAdevelopper& p_liste_maillage,
                                                        t_arbre_zones& p_pointeurZone,
                                                        bool /*p_exportSettingsPoseMarquage*/, bool /*p_flipped*/,
                                                        const t_coulRGB& /*p_couleur*/,
                                                        t_liste_polygone_3d* /*p_listeExtra*/,
                                                        int32_t /*p_typePlanSource*/, int32_t /*p_typePlanDest*/) {
  if (!f_PlotOutlineOnPanels) return;
  for (int32_t i = 0; i < f_listeAttachmentInfo->Count(); ++i) {
    const t_additionalPanelAttachmentInfo* a = f_listeAttachmentInfo->get_element(i);
    if (!a || a->f_AttachToType < 0) continue;
    t_vect3 P{}, U{}, V{}, N{};
    if (!FindAttachToRefPtAndVec(p_pointeurZone, *a, P, U, V, N)) continue;
    t_liste_vect2 local;
    FillPolyLocal(*f_polyContour, *a, local);
    // Each point laid from the frame on its own, as the panel's display lays them; a point
    // that cannot be placed is skipped.
    auto ligne = std::make_unique<t_liste_Infopoint>();
    int32_t k = 0;
    for (const t_vect2& q : local.Items()) {
      t_liste_vect2 un;
      un.ajouter(q);
      t_polygone_3d pose, normale;
      ProjeterPolyLocal2dSurSurface(p_pointeurZone, false, un, pose, &normale, 2, 0, P, U, N, V, {}, {}, {});
      if (pose.Count() == 0) continue;
      p_liste_maillage.Ajouter_Noeud_interne(pose.get_element(0), normale.Count() > 0 ? normale.get_element(0) : N, 0);
      ligne->Ajouter_element_Infopoint(k++, kTypePtContourAP, 1, 0, 0, 0);
    }
    if (k == 0) continue;
    p_liste_maillage.Ajouter_Maille_interne(std::move(ligne), kProlongationContourAP, "AdditionalPanel", 0,
                                            kNoirContourAP, -1, "");
  }
}
