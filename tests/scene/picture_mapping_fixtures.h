/*
 * Builds the inputs that the picture mapping tests share and measures the meshes that come out.
 * Polygons move into a parameter block, a test hands that block to an element, and the element's
 * facets come back through the area and centre helpers. Shapes change hands by unique_ptr, whereas
 * a scene root only lends its resource lists by raw pointer, so it must outlive the use an element
 * makes of it.
 */
#pragma once
// Shapes, areas and scene roots for the picture mapping tests.

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "scene/filaire3d.h"
#include "scene/picture_mapping.h"

namespace picturetest {

// A stamp at which a written shape list carries a flag before each shape.
inline const t_chaine8 kVersion("01012025");

// The square from (x, y) with the given side, counter-clockwise, closed by repeating
// its first point.
inline std::unique_ptr<t_polygone_2d> Carre(float p_x, float p_y, float p_cote) {
  auto p = std::make_unique<t_polygone_2d>();
  for (t_vect2 pt : std::vector<t_vect2>{{p_x, p_y},
                                         {p_x + p_cote, p_y},
                                         {p_x + p_cote, p_y + p_cote},
                                         {p_x, p_y + p_cote},
                                         {p_x, p_y}})
    p->ajouter(pt);
  return p;
}

inline std::unique_ptr<t_polygone_2d> Polyligne(const std::vector<t_vect2>& p_points) {
  auto p = std::make_unique<t_polygone_2d>();
  for (const t_vect2& pt : p_points) p->ajouter(pt);
  return p;
}

inline std::unique_ptr<t_pPictureMapping> BlocAvecFormes(
    std::vector<std::unique_ptr<t_polygone_2d>> p_formes) {
  auto bloc = std::make_unique<t_pPictureMapping>();
  // Tests rely on this name: the picture a.png is sought among the scene's resources as
  // Photo_a.png.
  bloc->nom = "Photo";
  for (auto& f : p_formes) bloc->ListPolyShape.Ajouter(std::move(f));
  return bloc;
}

// Not const, because facettes() builds the mesh on demand; it must run before f_Noeuds is read.
// Overlapping facets count twice, so a wrong overlap shows in the sum.
inline double SommeAiresFacettes(t_3dFilaire& p_elt) {
  double somme = 0;
  for (const auto& f : p_elt.facettes().Items()) somme += AireFacette(*f, p_elt.f_Noeuds);
  return somme;
}

inline t_vect3 CentreFacette(const t_3dFilaire& p_elt, const t_liste_entiers& p_facette) {
  t_vect3 c{0, 0, 0};
  // A facet's list holds its three node numbers at the odd positions 1, 3 and 5.
  for (int32_t k : {1, 3, 5}) {
    const t_vect3 n = p_elt.f_Noeuds.get_element(p_facette.get_valeur(k));
    for (int i = 0; i < 3; ++i) c[size_t(i)] += n[size_t(i)] / 3;
  }
  return c;
}

// A scene root carrying a folder and resources, as the project reader leaves it.
struct RacineScene {
  t_3dFilaire racine;
  TStringList noms;
  t_listeRessourcesStreams streams;

  RacineScene() {
    // The root points at this object's own members, so the object must stay where it was built.
    racine.f_listeRessourcesNames = &noms;
    racine.f_listeRessourcesStreams = &streams;
  }
  // Name and stream share one index, so both lists grow together even for empty bytes. The stream
  // is left positioned at its end.
  void ajouterRessource(const std::string& p_nom, const std::string& p_octets) {
    noms.Add(p_nom);
    auto s = std::make_unique<TMemoryStream>();
    if (!p_octets.empty()) s->WriteBuffer(p_octets.data(), int64_t(p_octets.size()));
    streams.push_back(std::move(s));
  }
};

}  // namespace picturetest
