/*
 * Sets up a TGraphicEditor32 of a given size and fills its element list directly, so a title test
 * knows the pixel position of what it adds. The constructor calls EditorTestApplication first
 * because a widget needs a running QApplication. Elements start from GraphicElementParDefaut and
 * are then switched to canvas coordinates.
 */
#pragma once
// An editor whose titles and polylines are given in canvas pixels, for the title tests.

#include <memory>
#include <string>
#include <vector>

#include "editor_test_app.h"
#include "foundation/vector_lists.h"
#include "view2d/editor/graphic_editor32.h"

struct VueTitresPixels {
  std::unique_ptr<TGraphicEditor32> e;
  // Owns the points: an element holds a bare pointer to its list, which stays put when this vector
  // grows.
  std::vector<std::unique_ptr<t_liste_vect2>> listes;

  VueTitresPixels(int w, int h) {
    EditorTestApplication();
    e = std::make_unique<TGraphicEditor32>();
    e->resize(w, h);
    e->SetRepereRelatif(false);
  }
  t_GraphicElement& el_(int32_t i) { return *e->ListeElements().element(i); }
  // The index of the new title's element.
  int32_t ajouterTitre(float x, float y, bool p_auto, const std::string& p_texte) {
    t_GraphicElement el = GraphicElementParDefaut;
    el.Titre = p_texte;
    el.DessinerTitre = true;
    el.EstEnPositionnementAutomatiqueDeTitre = p_auto;
    el.PosTitre = {x, y};
    el.UseCanvasCoordinates = true;
    return e->ListeElements().ajouter(el);
  }
  t_GraphicElement& polyligne(const std::vector<t_vect2>& p_points) {
    listes.push_back(std::make_unique<t_liste_vect2>());
    for (const t_vect2& p : p_points) listes.back()->ajouter(p);
    t_GraphicElement el = GraphicElementParDefaut;
    el.ListePoints = listes.back().get();
    el.UseCanvasCoordinates = true;
    return el_(e->ListeElements().ajouter(el));
  }
};
