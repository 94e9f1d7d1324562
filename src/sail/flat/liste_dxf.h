#pragma once
// The entities of a DXF drawing read for a flat panel (lines, circles, arcs, points, texts,
// ellipses), and their joining into the outline, cuttings and tracings of a canvas panel.
// Not the scene's DXF model (formats/dxf).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"

class t_bezier;
class t_liste_bezier;
class t_liste_ecriture;

enum t_fonction : uint8_t { F_LINE = 0, F_CIRCLE = 1, F_ARC = 2, F_POINT = 3, F_TEXT = 4, F_ELLIPSE = 5 };

struct t_element_dxf {
  t_fonction fonction = F_LINE;
  std::string layer;
  std::string couleur;  // colour number, as text
  std::string texte;
  float taille = 0;
  float angle = 0;  // degrees
  // Line: ends. Circle: centre, centre − (r, 0), centre + (r, 0). Arc: centre, start and
  // end counter-clockwise. Point, text: pt1. Ellipse: centre, centre + major axis.
  t_vect2 pt1{};
  t_vect2 pt2{};
  t_vect2 pt3{};
  t_vect3 elev{};  // ellipse extrusion direction
  int32_t idPolylineRef = -1;
  float param1 = 0;  // ellipse axis ratio
  float param2 = 0;  // start parameter
  float param3 = 0;  // end parameter

  bool operator==(const t_element_dxf&) const = default;
};

class t_liste_dxf : public t_ownedList<t_element_dxf> {
public:
  // Not used by the list's own operations.
  std::unique_ptr<t_bezier> f_contour;
  std::unique_ptr<t_liste_bezier> f_decoupes_internes;
  std::unique_ptr<t_liste_bezier> f_traces_internes;

  t_liste_dxf();
  ~t_liste_dxf();
  t_liste_dxf(const t_liste_dxf&) = delete;
  t_liste_dxf& operator=(const t_liste_dxf&) = delete;
  static std::unique_ptr<t_liste_dxf> create() { return std::make_unique<t_liste_dxf>(); }

  // Fills pv_element with a copy; outside the list says so, leaves pv_element and
  // returns false.
  bool get_element(int32_t p_indice, t_element_dxf& pv_element) const;
  // Inside the list overwrites; any other index appends a copy.
  void set_element(int32_t p_indice, const t_element_dxf& p_element);
  void ajoute(const t_element_dxf& p_element);
  // Outside the list says so and removes nothing.
  void supprime(int32_t p_indice);

  // Drawings that tell their kinds apart by colour only (every element on one layer, the
  // last of another colour than the first) get their colours as layers.
  void ConvertColorToLayerIfNoLayer();
  // Extents of every element but texts (1e10, −1e10 when there is none).
  void Extremites(float& pv_minX, float& pv_maxX, float& pv_minY, float& pv_maxY) const;
  // The leftmost element that can start the outline; 0 when none.
  int32_t IndiceElementDepart() const;

  // Joins the elements into three new chain objects stored in the caller's variables;
  // texts become panel texts in p_liste_ecriture (emptied first) when given. Loading
  // mode 0 starts the outline at the leftmost element, 1 at the first element, 2 makes
  // no outline from the elements. The elements stay, but may take their colours as layers.
  void extraire(std::unique_ptr<t_bezier>& p_contour, std::unique_ptr<t_liste_bezier>& p_decoupes_internes,
                std::unique_ptr<t_liste_bezier>& p_traces_internes, int32_t p_facteur_eps,
                t_liste_ecriture* p_liste_ecriture, int32_t p_loadingMode);
};

// Reads a DXF drawing into a new element list; a file that cannot be opened, or that
// ends inside a group, raises EInOutError.
std::unique_ptr<t_liste_dxf> LireFichierDXF(const std::string& p_nomFic);
