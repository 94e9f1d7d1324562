/*
 * Writes a list of 3D polygons as a DXF file by wrapping each one in a polyline entity of a
 * temporary drawing's default block. The points are not copied: ownership moves to the entities
 * for the write, and the destructor of t_pret moves it back, also when the write raises.
 */
#include "formats/dxf/ke_polygones_dxf.h"

#include <vector>

#include "formats/dxf/rw_dxf2005.h"
#include "geometry/ke_polygones_listes.h"

namespace {

// Gives the lent polygons back to the list, even when the write fails.
class t_pret {
public:
  t_pret(t_liste_polygone_3d& p_liste) : f_liste(p_liste) {}
  ~t_pret() {
    // Borrower i holds polygon i only because the loans are made in index order from 0. The
    // downcast is valid as each pointer came from this list of polygons.
    for (size_t i = 0; i < f_emprunteurs.size(); ++i)
      f_liste.Items()[i].reset(static_cast<t_polygone_3d*>(f_emprunteurs[i]->f_listePoint.release()));
  }
  t_pret(const t_pret&) = delete;
  t_pret& operator=(const t_pret&) = delete;

  void preter(int32_t p_indice, t_elementDxf2005& p_element) {
    // The list keeps its length during the loan, with a null in the slot, so Count and the indices
    // stay valid.
    p_element.f_listePoint.reset(f_liste.Items()[size_t(p_indice)].release());
    f_emprunteurs.push_back(&p_element);
  }

private:
  t_liste_polygone_3d& f_liste;
  std::vector<t_elementDxf2005*> f_emprunteurs;
};

}  // namespace

void SaveToDXFFile(t_liste_polygone_3d& p_liste, const std::string& p_filename, bool p_useIdPolyForIdLayer,
                   int32_t p_precision, const TStringList* p_listeLayers) {
  t_fichierDxf2005 dessin;
  t_blocDxf2005& bloc = *dessin.f_listeBloc.get_instanceBloc(0)->f_bloc;
  // Declared after the drawing, so that the polygons are back before it is freed.
  t_pret pret(p_liste);
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    auto e = std::make_unique<t_elementDxf2005>();
    e->f_fonction = F_POLYLINE2005;
    if (p_listeLayers && i < p_listeLayers->Count()) e->f_layer = p_listeLayers->Strings(i);
    else e->f_layer = p_useIdPolyForIdLayer ? std::to_string(i) : "0";
    t_elementDxf2005& element = *e;
    bloc.ajouter(std::move(e));
    pret.preter(i, element);
  }
  dessin.SaveToDXFFile(p_filename, false, p_precision, true);
}
