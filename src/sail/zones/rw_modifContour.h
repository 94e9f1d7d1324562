#pragma once
// Outline modifications of a batten plan: a profile curve laid on the chord between two
// consecutive nodes of the outline (battens, slides and corners), hollowing or rounding
// the outline there; the node list that cuts the outline into those intervals; and the
// shortest-path ordering of points the panel meshers use.

#include <cstdint>
#include <memory>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "geometry/ke_courbe.h"

class TStream;
class t_couture;
class t_liste_vect3;
class t_plan_zones;
class t_polygone_2d;

// The reference line of a modification: the outline itself or the geodesic between its
// two nodes.
enum t_mode_modif_contour : uint8_t { MODIF_CONTOUR_ENTRE_LATTES = 0, MODIF_CONTOUR_ENTRE_COUTURES_ZONE = 1 };

class t_modifContour {
public:
  // create: a straight curve of the kind (1 cubic, 2 Bezier, 3 polar spline, any other
  // parabolic) from (0, 0, 0) to (1, 0, 0) deepening along (0, 1, 0); inactive.
  t_modifContour(t_plan_zones* p_parent, int32_t p_type_courbe);
  // copie: same parent, flag and mode, a copy of the curve.
  t_modifContour(const t_modifContour& p_modifContour);
  t_modifContour& operator=(const t_modifContour&) = delete;
  virtual ~t_modifContour();

  virtual std::unique_ptr<t_modifContour> get_copie() const;
  virtual void invalider();

  // Curve kind (Int32), the curve's own record, then (stamps after "23062003") the mode
  // and the active flag. A kind tag without a curve kind is a read error. Older stamps
  // give mode MODIF_CONTOUR_ENTRE_LATTES, active; an inactive one reads with mode
  // MODIF_CONTOUR_ENTRE_COUTURES_ZONE.
  static std::unique_ptr<t_modifContour> loadfromStream(t_plan_zones* p_parent, TStream& p_stream,
                                                        const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Writes all four fields whatever the stamp.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  t_courbe* courbe() const { return f_courbe.get(); }
  void Setcourbe(std::unique_ptr<t_courbe> p_courbe) { f_courbe = std::move(p_courbe); }
  t_plan_zones* Parent() const { return f_parent; }
  bool Active() const { return f_active; }
  void SetActive(bool p_valeur);
  int32_t ModeModifContour() const { return f_modeModifContour; }
  void SetModeModifContour(int32_t p_valeur);

  // ---- Fields
  t_plan_zones* f_parent = nullptr;  // the zone's plan, not owned
  // Chord-relative: x from 0 at node A to 1 at node B, y the depth.
  std::unique_ptr<t_courbe> f_courbe;
  bool f_active = false;
  int32_t f_modeModifContour = MODIF_CONTOUR_ENTRE_COUTURES_ZONE;

private:
  t_modifContour() = default;
};

// One modification per interval: modification i lies between node i and node i + 1.
class t_liste_modifContour : public t_ownedList<t_modifContour> {
public:
  t_modifContour* get_element(int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_modifContour> p_modif) { return add(std::move(p_modif)); }
  void inserer(int32_t p_indice, std::unique_ptr<t_modifContour> p_modif);
  void invalider();
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};

// A node of the outline cut into modification intervals; in memory only.
struct t_NoeudModifContour {
  int32_t indicePointAv = 0;          // outline point before the node (projected outline)
  int32_t indiceElemMC = 0;           // seam index in the zone; corner number for a corner
  int32_t indiceExtremiteElemMC = 0;  // 0 seam start, 1 seam end, -1 corner
  t_couture* ElemMC = nullptr;        // nil for a corner; not owned
  t_vect2 Point2dMC{};
  t_vect2 Point2dMCDecale{};  // chord start; Point2dMC when built
  int32_t typeElemMC = 0;     // 0 seam node, 1 corner node
  float angleContourMC = 0;
  float demiLargeurElemMC = 0;
  float posRelativeSurSegContour = 0;
};

class t_liste_NoeudModifContour : public t_valueList<t_NoeudModifContour> {
public:
  t_liste_NoeudModifContour() = default;
  static std::unique_ptr<t_liste_NoeudModifContour> copie(const t_liste_NoeudModifContour& p_source);

  void vider() { clear(); }
  t_NoeudModifContour get_NoeudMC(int32_t p_indice) const { return get(p_indice); }
  // At or past the count appends.
  void set_NoeudMC(int32_t p_indice, const t_NoeudModifContour& p_noeud) { setOrAppend(p_indice, p_noeud); }
  int32_t AjouterNoeudModifContour(int32_t p_indicePointav, int32_t p_indiceElemMC, int32_t p_indiceExtremiteElemMC,
                                   int32_t p_typeElemMC, const t_vect2& p_Point2D, const t_vect2& p_Point2DDecale,
                                   t_couture* p_Elem, float p_angleContourMC, float p_demiLargeurElem,
                                   float p_posRelativeSurSegContour);
  int32_t AjouterNMC(const t_NoeudModifContour& p_noeud) { return add(p_noeud); }
  void supprimer_Noeud(int32_t p_indice) { remove(p_indice); }
  // The Point2dMC of every node.
  std::unique_ptr<t_polygone_2d> ExportPoly2DMC() const;
  // Both are corner nodes on the same outline point.
  bool SameCorner(int32_t i, int32_t j) const;
  // The first node of that seam (or corner) index, end and type; -1 when none.
  int32_t RetourneIndiceNoeudModifContour(int32_t p_indiceElem, int32_t p_extremite, int32_t p_type) const;
  // Walks this list and the reference in step (nodes match on end, type and seam; a
  // mismatch advances this list only) and gives the reference indices of the first two
  // mismatches, -1 where there is none.
  void findIndicesDifference(const t_liste_NoeudModifContour& p_reference, int32_t& p_indice0,
                             int32_t& p_indice1) const;
};

// Reorders p_points into the shortest path p_start -> points -> p_end (exact search up
// to 10 points, a planar heuristic beyond), reversed when not p_forward. Always true.
bool OrdonnerPointsCheminMinimal(const t_vect3& p_start, const t_vect3& p_end, t_liste_vect3& p_points,
                                 bool p_forward);
