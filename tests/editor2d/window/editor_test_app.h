#pragma once
// The one widget application that the editor's tests share, and the editor they start from.

#include <QApplication>

#include <memory>
#include <vector>

#include "foundation/vector_lists.h"
#include "editor2d/window/graphic_editor32.h"

inline void EditorTestApplication() {
  static int argc = 1;
  static char nom[] = "test_editor2d";
  static char* argv[] = {nom, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// A w x h editor in absolute mode that owns the point lists its elements draw.
struct EditeurDeTest {
  std::unique_ptr<TGraphicEditor32> e;
  std::vector<std::unique_ptr<t_liste_vect2>> listes;

  EditeurDeTest(int w, int h) {
    EditorTestApplication();
    e = std::make_unique<TGraphicEditor32>();
    e->resize(w, h);
    e->SetRepereRelatif(false);
  }
  t_GraphicElement& el_(int32_t i) { return *e->ListeElements().element(i); }
  // Adds p_el drawing p_points (kept here) and returns its live record.
  t_GraphicElement& ajouterPoints(t_GraphicElement p_el, const std::vector<t_vect2>& p_points) {
    listes.push_back(std::make_unique<t_liste_vect2>());
    for (const t_vect2& p : p_points) listes.back()->ajouter(p);
    p_el.ListePoints = listes.back().get();
    return el_(e->ListeElements().ajouter(p_el));
  }
};
