// A polygon of the zone's plane triangulated and laid onto the zone's surface.

#include <filesystem>
#include <memory>
#include <string>

#include "geometry/UnitDelaunay.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "scene/filaire3d.h"
#include "sail/zones/ke_zones.h"

namespace {

constexpr const char* kIdentFichiersTriangulationSurface = "TempMTri";
constexpr t_coulRGB kCouleurTriangulationSurface{63, 63, 63};

}  // namespace

std::unique_ptr<t_3dFilaire> t_arbre_zones::TriangulerPolygoneSurSurface(const t_polygone_2d& p_polygone) {
  const int32_t nb = p_polygone.Count();
  if (nb < 3) return nullptr;
  const t_vect2 premier = p_polygone.get_element(0), dernier = p_polygone.get_element(nb - 1);
  // A closed outline repeats its first point: the mesher wants it once.
  const bool ferme = premier[0] == dernier[0] && premier[1] == dernier[1];
  t_delaunay_ext delaunay;
  if (delaunay.InitialiseListePoint(p_polygone, 0, kListeFermee, !ferme) < 0) return nullptr;
  std::error_code ec;
  const std::string dossierTemp = std::filesystem::temp_directory_path(ec).string();
  std::string erreur;
  if (!delaunay.TriangulerV2(nullptr, dossierTemp, false, -1, true, -1, 1, 0, 0, 0, "", false, false, 0, nullptr,
                             false, kIdentFichiersTriangulationSurface, false, true, erreur))
    return nullptr;

  auto maillage = std::make_unique<t_3dFilaire>();
  delaunay.ListeListePoints.ResetIndices();
  for (TNoeudTriang* t = delaunay.ListeTriang.LireTete(); t != nullptr; t = t->LireSuivant()) {
    int32_t noeuds[3];
    TNoeudPoint* sommets[3] = {t->TriP1, t->TriP2, t->TriP3};
    for (int32_t k = 0; k < 3; ++k) {
      TNoeudPoint* s = sommets[k];
      if (s->indice < 0) {
        bool out = true, surMoule = false;
        const t_vect3 P = Point_PlanRef_To_Surface(*s->PPoint, out, surMoule, false, false, false, false);
        if (out) throw Exception("Error: Projection out of surface.");
        s->indice = maillage->Allouer_Noeud(P);
      }
      noeuds[k] = s->indice;
    }
    maillage->faireFacette(noeuds[0], noeuds[1], noeuds[2], kCouleurTriangulationSurface, true, false);
  }
  return maillage;
}
