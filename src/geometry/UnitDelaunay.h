#pragma once
// Constrained triangulation of planar regions by an outside mesher speaking the Triangle
// program's files. The driver writes the outlines, holes, open polylines and inner points
// as ".poly" (or ".node") input, runs the mesher, and reads its ".node"/".ele" output back
// into linked lists of points and triangles.
//
// Usage: create a t_delaunay_ext, call InitialiseListePoint once per outline, hole or point
// set (numbering the points of all lists consecutively in list order, lists of negative
// numbers last), call TriangulerV2, then walk ListeTriang. Reading results appends lists
// of the points the mesher created after the caller's lists.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/system_colors.h"

class TCanvas;
class t_liste_vect2;

// The mesh-size coefficient wanted at a position (sender and method are not used here:
// nullptr and 0). The largest triangle area wanted there is p_surfaceElemMax / coef².
using t_getCoefAtPoint2DEvent =
    std::function<void(void* p_sender, const t_vect2& p_pos, int32_t p_method, float& pv_coef)>;

// A node of a singly linked point list; owns its point.
class TNoeudPoint {
public:
  std::unique_ptr<t_vect2> PPoint;
  TNoeudPoint* NSuivant = nullptr;
  // The caller's number, written as vertex number and attribute; -1 for points read from
  // the mesher, -10, -11, ... for post-process refinement points.
  int32_t indice = 0;
  // The mesher's number for the point in its last output; -1 when none.
  int32_t indiceExport = -1;
  // Boundary marker: the source list's, then the one read back; -1 when none.
  int32_t markerIdPolySource = -1;
  void* data1 = nullptr;

  TNoeudPoint(const t_vect2& APoint, int32_t p_indice);
  TNoeudPoint(const TNoeudPoint&) = delete;
  TNoeudPoint& operator=(const TNoeudPoint&) = delete;

  // Everything but the next link.
  void Copie(const TNoeudPoint& p_source);
  void DefSuivant(TNoeudPoint* p_suivant) { NSuivant = p_suivant; }
  TNoeudPoint* LireSuivant() const { return NSuivant; }
  ptr_vect2 NLirePtrPoint() const { return PPoint.get(); }
};

// Types of point lists.
inline constexpr int32_t kListeFermee = 0;          // closed outline
inline constexpr int32_t kListeOuverte = 1;         // open polyline
inline constexpr int32_t kListePointsInternes = 2;  // inner points, no segment
inline constexpr int32_t kListeTrou = 3;            // closed hole

// A linked list of point nodes; owns them.
class TListePoint {
public:
  TNoeudPoint* TeteListe = nullptr;
  int32_t typeListePoints = kListeFermee;

  TListePoint() = default;
  ~TListePoint();
  TListePoint(const TListePoint&) = delete;
  TListePoint& operator=(const TListePoint&) = delete;

  // A deep copy of the nodes, in order, and the type.
  void Copie(const TListePoint& p_source);
  void SupprimeListe();
  TNoeudPoint* LireTete() const { return TeteListe; }
  int32_t RetourneNBPoints() const;

  // Appends a node and returns it. The walk to the tail starts at
  // p_optionalRefPtFinListe when given (the node the previous call returned).
  TNoeudPoint* AjouterPt(const t_vect2& PPoint, int32_t p_indice, int32_t p_markerIdPolySource,
                         TNoeudPoint* p_optionalRefPtFinListe = nullptr);
  // Empties the polygon and appends the node points in order.
  void FillPoly(t_liste_vect2& p_poly) const;

  // The first node with that number; nullptr when none.
  TNoeudPoint* RechercheNoeudParIndice(int32_t p_Indice) const;
  // Searches only while pv_Pt is nullptr; pv_Pt is left as it was when nothing matches.
  void RechercheNoeudParIndiceExp(int32_t p_iExp, TNoeudPoint*& pv_Pt) const;
  void ResetIndices();
  void ResetIndiceExports();
  // Puts every node with an export number at that index, first growing the table with
  // nil entries (to the number + 1001) when it is too short.
  void RemplirListeOrdonneesParIndiceExp(std::vector<TNoeudPoint*>& p_listeNoeudExportTemp) const;
};

// The point lists of a triangulation, in order; owns them.
class TListeListePoint {
public:
  TListeListePoint() = default;
  ~TListeListePoint() { vider(); }
  TListeListePoint(const TListeListePoint&) = delete;
  TListeListePoint& operator=(const TListeListePoint&) = delete;

  int32_t Count() const { return int32_t(f_listes.size()); }
  int32_t ajouter(std::unique_ptr<TListePoint> p_liste);
  // Frees the lists from the last.
  void vider();
  // Raises EListError outside the list.
  TListePoint* GetElement(int32_t p_indice) const;
  // Empties, then appends deep copies of the source's lists.
  void TransfererFrom(const TListeListePoint& p_source);
  int32_t RetourneNBPoints() const;

  void RemplirListeOrdonneesParIndiceExp(std::vector<TNoeudPoint*>& p_listeNoeudExportTemp) const;
  void ResetIndices();
  void ResetIndiceExports();
  TNoeudPoint* RechercheNoeudParIndice(int32_t p_Indice) const;

private:
  std::vector<std::unique_ptr<TListePoint>> f_listes;
};

// A node of a singly linked triangle list; its corners belong to point lists.
class TNoeudTriang {
public:
  TNoeudPoint* TriP1 = nullptr;
  TNoeudPoint* TriP2 = nullptr;
  TNoeudPoint* TriP3 = nullptr;
  TNoeudTriang* NSuivant = nullptr;

  TNoeudTriang(TNoeudPoint* AP1, TNoeudPoint* AP2, TNoeudPoint* AP3) : TriP1(AP1), TriP2(AP2), TriP3(AP3) {}
  TNoeudTriang(const TNoeudTriang&) = delete;
  TNoeudTriang& operator=(const TNoeudTriang&) = delete;

  void DefSuivant(TNoeudTriang* p_suivant) { NSuivant = p_suivant; }
  TNoeudTriang* LireSuivant() const { return NSuivant; }
  TNoeudPoint* LireTriP1() const { return TriP1; }
  TNoeudPoint* LireTriP2() const { return TriP2; }
  TNoeudPoint* LireTriP3() const { return TriP3; }

  // The three edges in copy mode, each point at trunc(coordinate·scale + offset);
  // nothing without a canvas.
  void Afficher(TColor Color, TCanvas* p_canvas, float p_scale, float p_offsetX, float p_offsetY) const;
};

// A linked triangle list; owns its nodes. New triangles go to the head.
class TListeTriang {
public:
  TNoeudTriang* TeteListe = nullptr;

  TListeTriang() = default;
  ~TListeTriang() { SupprimeListe(); }
  TListeTriang(const TListeTriang&) = delete;
  TListeTriang& operator=(const TListeTriang&) = delete;

  void SupprimeListe();
  void Inserer(std::unique_ptr<TNoeudTriang> PNoeud);
  TNoeudTriang* LireTete() const { return TeteListe; }
  int32_t RetourneNBTriangles() const;
  void Afficher(TColor Color, TCanvas* p_canvas, float p_scale, float p_offsetX, float p_offsetY) const;
};

class t_delaunay_ext {
public:
  // How long one mesher run may take.
  static constexpr int32_t kDelaiMailleurDefautMs = 20000;

  TListeListePoint ListeListePoints;
  TListeTriang ListeTriang;
  int32_t DelaiMailleurMs = kDelaiMailleurDefautMs;

  t_delaunay_ext() = default;
  virtual ~t_delaunay_ext() = default;
  t_delaunay_ext(const t_delaunay_ext&) = delete;
  t_delaunay_ext& operator=(const t_delaunay_ext&) = delete;

  // Appends a list of that type holding the source points (the last one only with
  // p_ajouterDernierPoint), numbered from p_offset, marked with the list's index + 2
  // (0 for inner points). Returns its index, or -1 when it would hold no point.
  int32_t InitialiseListePoint(const t_liste_vect2& p_source, int32_t p_offset, int32_t p_typeListePoints,
                               bool p_ajouterDernierPoint);

  // Triangulates the point lists; true on success. On failure pv_errorMessage says why
  // and the triangles are left as they were; the mesher's report on triangles it wrote
  // anyway comes back there too, with true. Nothing is shown: the caller decides.
  bool TriangulerV2(TCanvas* p_Canvas, const std::string& p_tempPath, bool p_conformingDelaunay,
                    int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle, float p_FilterAngleDeg,
                    float p_scale, float p_offsetX, float p_offsetY, float p_surfaceElemMax,
                    const std::string& p_customParams, int32_t p_RefineSteps,
                    const t_getCoefAtPoint2DEvent& p_GetRefineCoefMeshSizeAtPoint,
                    bool p_activeCheckMaxAreaPostProcess, const std::string& p_filesIdent,
                    bool p_reUsePrevDelaunayResIfAvailable, bool p_UseTempFolderAndDeleteTempFilesAtTheEnd,
                    std::string& pv_errorMessage);

  // One pass: each node of the list, in order, moves to the mean of its neighbours in the
  // triangles (later nodes see the new place); a node of no triangle stays put.
  void SmartLaplacianSmoothing(int32_t p_indexListePointsToMove);

protected:
  // The steps of a triangulation.

  // The ".poly" input, or the ".node" input of points only. Raises EFCreateError when the
  // file cannot be written.
  void GenererFichierEntree(const std::string& p_nomFichier, bool p_pointsSeuls) const;
  // The per-triangle area limits of the current triangles, in reading order.
  void GenererFichierArea(const std::string& p_nomFichier, float p_surfaceElemMax,
                          const t_getCoefAtPoint2DEvent& p_GetCoef) const;
  void LireNoeudsResultat(const std::string& p_nomFichier);
  // Replaces the triangles; returns the report of the lines that made none (each item
  // after CR LF), "" when every line made its triangle.
  std::string LireTrianglesResultat(const std::string& p_nomFichier);
  void AffecterIndicesExportPoints();
  void AjouterPointsRaffinement(float p_surfaceElemMax, const t_getCoefAtPoint2DEvent& p_GetCoef);
  std::string ConstruireOptionsMailleur(const std::string& p_customParams, bool p_conformingDelaunay,
                                        int32_t p_RemoveSteinerPointsMode, bool p_useMethodeWithFilterAngle,
                                        float p_FilterAngleDeg, float p_surfaceElemMax, bool p_raffinement,
                                        bool p_avecFichierArea, bool p_pointsSeuls) const;

  // The full path of the mesher: "Meshvane", else "Triangle", beside the program, else in
  // a folder of PATH; "" when none is found.
  static std::string TrouverMailleur();
  // Runs the mesher on the input file; true when it ended within the time limit.
  bool LancerMailleur(const std::string& p_mailleur, const std::string& p_options,
                      const std::string& p_fichierEntree) const;
};

// A point inside the hole outline for the hole list, tried at the edge midpoints, then
// across the hole's frame; false when none is found (a flat or degenerate hole).
bool TrouverPointInterieurTrou(const std::vector<t_vect2>& p_trou, t_vect2& pv_point);
