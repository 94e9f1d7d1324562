#pragma once
// An editor whose titles and polylines are given in canvas pixels, for the title tests.

#include <memory>
#include <string>
#include <vector>

#include "editor_test_app.h"
#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

struct VueTitresPixels : EditeurDeTest {
  using EditeurDeTest::EditeurDeTest;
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
    t_GraphicElement el = GraphicElementParDefaut;
    el.UseCanvasCoordinates = true;
    return ajouterPoints(el, p_points);
  }
};
