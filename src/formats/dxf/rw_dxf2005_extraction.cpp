// Flattening the drawing into placed 3D polylines and mesh facets.

#include <algorithm>
#include <cmath>
#include <optional>

#include "formats/dxf/rw_dxf2005.h"
#include "formats/dxf/rw_dxf2005_internes.h"
#include "geometry/ke_polygones_listes.h"

namespace {

constexpr double kRadiansParDegre = 3.14159265358979323846 / 180.0;

// P := T + Rz(θ)·(S ⊙ (P − B)), then through the extrusion axes when given.
void placer(const t_instanceBloc& p_instance, t_polygone_3d& pv_poly) {
  // An instance without a block has no base point to subtract, so the origin stands in.
  const t_vect3 base = p_instance.f_bloc ? p_instance.f_bloc->f_BasePoint : t_vect3{0, 0, 0};
  const t_vect3& s = p_instance.f_echelle;
  const t_vect3& t = p_instance.f_translation;
  const double theta = double(p_instance.f_rotation) * kRadiansParDegre;
  const double c = std::cos(theta), sn = std::sin(theta);
  // The axes are built once for the instance, then reused for each of its points.
  std::optional<t_axesExtrusion> M;
  if (p_instance.f_instanceExtrusionDirDefined) M.emplace(p_instance.f_instanceExtrusionDir);
  pv_poly.EditValues([&](std::vector<t_vect3>& points) {
    for (t_vect3& p : points) {
      // Worked example: base (1, 0, 0), scale 2, rotation 90 and translation (10, 0, 0) take the
      // point (3, 0, 0) to x = 2·(3 − 1) = 4, then by rotation to (0, 4, 0), and finally to (10,
      // 4, 0).
      const double x = double(s[0]) * (double(p[0]) - base[0]);
      const double y = double(s[1]) * (double(p[1]) - base[1]);
      const double z = double(s[2]) * (double(p[2]) - base[2]);
      p = {float(t[0] + (c * x - sn * y)), float(t[1] + (sn * x + c * y)), float(t[2] + z)};
      // Applied after the translation, so the insertion point too is read in the extrusion frame.
      if (M) p = M->appliquer(p);
    }
  });
}


}  // namespace

// Expands one instance, recursively, into polylines and facets. The output lists are optional, and
// each list supplied for layers, colours or mesh flags gets one entry per polyline, in the same
// order. p_idNoeud counts the points emitted so far and runs on through nested and successive
// calls. A null or invisible instance adds nothing.
void t_fichierDxf2005::AjouterInstance(t_instanceBloc* p_instanceBloc, int32_t& p_idNoeud,
                                       t_liste_polygone_3d* p_listePolylines, TStringList* p_listePolylinesLayers,
                                       t_liste_CoulRGB* p_listeColorPoly,
                                       t_liste_liste_facette* p_liste_liste_facettes,
                                       t_liste_facette* p_liste_facettes, t_liste_CoulRGB* p_listeColorFacettes,
                                       t_liste_Boolean* p_polyIsMesh, int32_t p_level,
                                       t_listeBlocsVisites* p_listeBlocAntiRecurse) {
  if (!p_instanceBloc || !p_instanceBloc->f_visible) return;
  t_listeBlocsVisites visitesPropres;
  t_listeBlocsVisites* visites = p_listeBlocAntiRecurse;
  if (visites) {
    // The list is shared down the recursion, so a block that inserts itself, directly or through
    // others, is cut off here instead of recursing without end.
    if (std::find(visites->begin(), visites->end(), p_instanceBloc->f_bloc) != visites->end()) return;
  } else {
    // A call from outside the recursion starts with its own empty list, so several top-level
    // instances can expand the same block.
    visites = &visitesPropres;
  }
  // Recorded before the elements are walked, since the nested calls made during that walk must
  // find it.
  visites->push_back(p_instanceBloc->f_bloc);

  t_liste_polygone_3d sansListe;
  t_liste_polygone_3d& polylignes = p_listePolylines ? *p_listePolylines : sansListe;
  // Polylines already in the list belong to earlier instances or elements; only those from this
  // index on are moved by the final loop.
  const int32_t premiereNouvelle = polylignes.Count();

  auto emettre = [&](std::unique_ptr<t_polygone_3d> p_poly, const t_elementDxf2005& p_element, bool p_maillage,
                     bool p_facettesVides) {
    // Counted before the move, which leaves p_poly null.
    p_idNoeud += p_poly->Count();
    polylignes.ajouter(std::move(p_poly));
    if (p_listePolylinesLayers) p_listePolylinesLayers->Add(p_element.f_layer);
    if (p_listeColorPoly) p_listeColorPoly->ajouter(p_element.f_color);
    if (p_polyIsMesh) p_polyIsMesh->ajouter(p_maillage);
    // An element without facets still adds an empty list, so that facet list i keeps belonging to
    // polyline i.
    if (p_facettesVides && p_liste_liste_facettes) p_liste_liste_facettes->ajouter(std::make_unique<t_liste_facette>());
  };
  auto polyDe = [](std::initializer_list<t_vect3> p_points) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->AssignValues(std::vector<t_vect3>(p_points));
    return poly;
  };

  if (t_blocDxf2005* bloc = p_instanceBloc->f_bloc) {
    for (const auto& element : bloc->Items()) {
      if (!element || !element->f_visible) continue;
      const t_elementDxf2005& e = *element;
      switch (e.f_fonction) {
        case F_LINE2005:
          emettre(polyDe({e.f_pt1, e.f_pt2}), e, false, true);
          break;
        case F_POINT2005:
          emettre(polyDe({e.f_pt1}), e, false, true);
          break;
        case F_CIRCLE2005:
        case F_ARC2005:
        case F_ELLIPSE2005:
          emettre(e.PolyligneCourbe(), e, false, true);
          break;
        case F_POLYLINE2005: {
          // With separate lists the facets keep indices local to their polyline, and a polyline
          // without facets gets an empty list, which is why emettre is told not to add one.
          if (p_liste_liste_facettes) {
            auto copie = std::make_unique<t_liste_facette>();
            if (e.f_listeFacette) copie->AssignValues(e.f_listeFacette->Items());
            p_liste_liste_facettes->ajouter(std::move(copie));
          } else if (e.f_listeFacette) {
            // The facet is copied by value, so the drawing itself keeps its local indices. With 10
            // points already emitted, (0, 1, 2, -1) becomes (10, 11, 12, -1). This has to come
            // before emettre, which advances p_idNoeud past this polyline's points.
            for (t_facette f : e.f_listeFacette->Items()) {
              for (int32_t* id : {&f.id1, &f.id2, &f.id3, &f.id4})
                if (*id >= 0) *id += p_idNoeud;
              if (p_liste_facettes) p_liste_facettes->ajouter(f);
              if (p_listeColorFacettes) p_listeColorFacettes->ajouter(e.f_color);
            }
          }
          auto poly = std::make_unique<t_polygone_3d>();
          // A polyline without points still goes out, empty, to keep the parallel lists aligned.
          if (e.f_listePoint) poly->AssignValues(e.f_listePoint->Items());

          emettre(std::move(poly), e, e.NbFacettes() > 0, false);
          break;
        }
        case F_INSTANCEBLOC2005:
          // The nested call adds to the same list with the same counter, so its polylines fall
          // after premiereNouvelle and receive this instance's placement on top of their own.
          if (e.f_instanceBloc)
            AjouterInstance(e.f_instanceBloc.get(), p_idNoeud, &polylignes, p_listePolylinesLayers, p_listeColorPoly,
                            p_liste_liste_facettes, p_liste_facettes, p_listeColorFacettes, p_polyIsMesh,
                            p_level + 1, visites);
          break;
        case F_TEXT2005:
          break;
      }
    }
  }

  // Nested instances have already placed their points in this block's frame.
  for (int32_t i = premiereNouvelle; i < polylignes.Count(); ++i)
    if (t_polygone_3d* poly = polylignes.get_element(i)) placer(*p_instanceBloc, *poly);
}

// Gathers the whole drawing with a single facet list whose corners are numbered across all the
// polylines.
void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettes(t_liste_polygone_3d& p_listePolylines,
                                                               TStringList* p_listePolylinesLayers,
                                                               t_liste_CoulRGB* p_listeColorPoly,
                                                               t_liste_facette* p_liste_facettes,
                                                               t_liste_CoulRGB* p_listeColorFacettes,
                                                               t_liste_Boolean* p_polyIsMesh) {
  // Numbering starts at 0, so the corners match the points only if p_listePolylines is empty on
  // entry.
  int32_t idNoeud = 0;
  for (const auto& instance : f_listeInstanceBloc.Items())
    AjouterInstance(instance.get(), idNoeud, &p_listePolylines, p_listePolylinesLayers, p_listeColorPoly, nullptr,
                    p_liste_facettes, p_listeColorFacettes, p_polyIsMesh, 0, nullptr);
  // Item 0 holds the entities the reader found outside any block. It goes last, so its points are
  // numbered after those of the inserts.
  AjouterInstance(f_listeBloc.get_instanceBloc(0), idNoeud, &p_listePolylines, p_listePolylinesLayers,
                  p_listeColorPoly, nullptr, p_liste_facettes, p_listeColorFacettes, p_polyIsMesh, 0, nullptr);
}

// Gathers the same polylines with one facet list for each, whose corners index that polyline's own
// points. When p_liste_liste_facettes is null the facets are dropped.
void t_fichierDxf2005::ExtraireListePolyLines3DEtListeFacettesSepare(t_liste_polygone_3d& p_listePolylines,
                                                                     TStringList* p_listePolylinesLayers,
                                                                     t_liste_CoulRGB* p_listeColorPoly,
                                                                     t_liste_liste_facette* p_liste_liste_facettes) {
  t_liste_liste_facette* facettes = p_liste_liste_facettes;
  // Needed by AjouterInstance to keep its count; separate facet lists are not shifted by it.
  int32_t idNoeud = 0;
  for (const auto& instance : f_listeInstanceBloc.Items())
    AjouterInstance(instance.get(), idNoeud, &p_listePolylines, p_listePolylinesLayers, p_listeColorPoly, facettes,
                    nullptr, nullptr, nullptr, 0, nullptr);
  AjouterInstance(f_listeBloc.get_instanceBloc(0), idNoeud, &p_listePolylines, p_listePolylinesLayers,
                  p_listeColorPoly, facettes, nullptr, nullptr, nullptr, 0, nullptr);
}
