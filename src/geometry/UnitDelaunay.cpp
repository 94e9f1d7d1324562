/*
 * Holds the points and triangles of a planar triangulation in singly linked lists, and smooths the
 * result. InitialiseListePoint turns a caller's polygon into a numbered, marked point list; the
 * triangles then refer to the nodes of such lists without owning them, so the points must outlive
 * any use of the triangles. Because the corners are shared nodes, a point moved by
 * SmartLaplacianSmoothing moves in each triangle that uses it, and drawing picks up the new place
 * at once.
 */
#include "geometry/UnitDelaunay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/vector_lists.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"

namespace {

// Frees a chained list node by node: a recursive release would overflow the stack on
// long lists.
template <class Noeud>
void LibererChaine(Noeud*& p_tete) {
  Noeud* noeud = p_tete;
  // The head is cleared before the first delete, so the owner already shows an empty list while
  // the nodes go, and a second call does nothing.
  p_tete = nullptr;
  while (noeud) {
    Noeud* suivant = noeud->NSuivant;
    delete noeud;
    noeud = suivant;
  }
}

}  // namespace

// ---- Point nodes and lists ----------------------------------------------------------

TNoeudPoint::TNoeudPoint(const t_vect2& APoint, int32_t p_indice)
    : PPoint(std::make_unique<t_vect2>(APoint)), indice(p_indice) {}

void TNoeudPoint::Copie(const TNoeudPoint& p_source) {
  *PPoint = *p_source.PPoint;
  indice = p_source.indice;
  indiceExport = p_source.indiceExport;
  markerIdPolySource = p_source.markerIdPolySource;
  // Copies the address alone: both nodes then refer to the same data.
  data1 = p_source.data1;
}

TListePoint::~TListePoint() { SupprimeListe(); }

// Triangles whose corners are these nodes keep their pointers, which dangle from here on; drop or
// rebuild the triangles before using them again.
void TListePoint::SupprimeListe() { LibererChaine(TeteListe); }

void TListePoint::Copie(const TListePoint& p_source) {
  // Without this test a list copied onto itself would free its own nodes before reading them.
  if (&p_source == this) return;
  SupprimeListe();
  typeListePoints = p_source.typeListePoints;
  TNoeudPoint* queue = nullptr;
  for (TNoeudPoint* n = p_source.TeteListe; n; n = n->NSuivant) {
    auto* copie = new TNoeudPoint(*n->PPoint, n->indice);
    copie->Copie(*n);
    if (queue) queue->NSuivant = copie;
    else TeteListe = copie;
    queue = copie;
  }
}

int32_t TListePoint::RetourneNBPoints() const {
  int32_t n = 0;
  for (TNoeudPoint* p = TeteListe; p; p = p->NSuivant) ++n;
  return n;
}

TNoeudPoint* TListePoint::AjouterPt(const t_vect2& PPoint, int32_t p_indice, int32_t p_markerIdPolySource,
                                    TNoeudPoint* p_optionalRefPtFinListe) {
  auto* noeud = new TNoeudPoint(PPoint, p_indice);
  noeud->markerIdPolySource = p_markerIdPolySource;
  if (!TeteListe) {
    TeteListe = noeud;
    return noeud;
  }
  // The hint must be a node of this list. It need not be the tail, since the walk goes on to the
  // end, but without it each append starts at the head: building a list of 1000 points would
  // follow about 500,000 links.
  TNoeudPoint* queue = p_optionalRefPtFinListe ? p_optionalRefPtFinListe : TeteListe;
  while (queue->NSuivant) queue = queue->NSuivant;
  queue->NSuivant = noeud;
  return noeud;
}

void TListePoint::FillPoly(t_liste_vect2& p_poly) const {
  p_poly.vider();
  for (TNoeudPoint* n = TeteListe; n; n = n->NSuivant) p_poly.ajouter(*n->PPoint);
}

TNoeudPoint* TListePoint::RechercheNoeudParIndice(int32_t p_Indice) const {
  for (TNoeudPoint* n = TeteListe; n; n = n->NSuivant)
    if (n->indice == p_Indice) return n;
  return nullptr;
}

void TListePoint::RechercheNoeudParIndiceExp(int32_t p_iExp, TNoeudPoint*& pv_Pt) const {
  // Because a pointer already found stops the search, a caller can pass the same variable to
  // several lists in turn and keep the first hit. It must be set to nullptr beforehand.
  for (TNoeudPoint* n = TeteListe; n && !pv_Pt; n = n->NSuivant)
    if (n->indiceExport == p_iExp) pv_Pt = n;
}

void TListePoint::ResetIndices() {
  for (TNoeudPoint* n = TeteListe; n; n = n->NSuivant) n->indice = -1;
}

void TListePoint::ResetIndiceExports() {
  for (TNoeudPoint* n = TeteListe; n; n = n->NSuivant) n->indiceExport = -1;
}

void TListePoint::RemplirListeOrdonneesParIndiceExp(std::vector<TNoeudPoint*>& p_listeNoeudExportTemp) const {
  // Growing by a margin saves a resize per node when the numbers run past the table.
  constexpr size_t kMarge = 1000;
  for (TNoeudPoint* n = TeteListe; n; n = n->NSuivant) {
    if (n->indiceExport < 0) continue;
    const size_t i = size_t(n->indiceExport);
    // Number 1200 against a table of 1000 entries grows it to 2201. The table is not cleared
    // first, so earlier entries stay unless a node has their number, and unused places that were
    // added hold nullptr. If two nodes share a number, the later one wins.
    if (i >= p_listeNoeudExportTemp.size()) p_listeNoeudExportTemp.resize(i + 1 + kMarge, nullptr);
    p_listeNoeudExportTemp[i] = n;
  }
}

int32_t TListeListePoint::ajouter(std::unique_ptr<TListePoint> p_liste) {
  f_listes.push_back(std::move(p_liste));
  return Count() - 1;
}

void TListeListePoint::vider() {
  while (!f_listes.empty()) f_listes.pop_back();
}

TListePoint* TListeListePoint::GetElement(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return f_listes[size_t(p_indice)].get();
}

void TListeListePoint::TransfererFrom(const TListeListePoint& p_source) {
  if (&p_source == this) return;
  vider();
  for (const auto& liste : p_source.f_listes) {
    // The copies are new nodes: triangles built on the source's points still refer to the source,
    // not to this list.
    auto copie = std::make_unique<TListePoint>();
    copie->Copie(*liste);
    f_listes.push_back(std::move(copie));
  }
}

int32_t TListeListePoint::RetourneNBPoints() const {
  int32_t n = 0;
  for (const auto& liste : f_listes) n += liste->RetourneNBPoints();
  return n;
}

void TListeListePoint::RemplirListeOrdonneesParIndiceExp(std::vector<TNoeudPoint*>& p_listeNoeudExportTemp) const {
  for (const auto& liste : f_listes) liste->RemplirListeOrdonneesParIndiceExp(p_listeNoeudExportTemp);
}

void TListeListePoint::ResetIndices() {
  for (const auto& liste : f_listes) liste->ResetIndices();
}

void TListeListePoint::ResetIndiceExports() {
  for (const auto& liste : f_listes) liste->ResetIndiceExports();
}

TNoeudPoint* TListeListePoint::RechercheNoeudParIndice(int32_t p_Indice) const {
  for (const auto& liste : f_listes)
    if (TNoeudPoint* n = liste->RechercheNoeudParIndice(p_Indice)) return n;
  return nullptr;
}

// ---- Triangles ----------------------------------------------------------------------

namespace {

// trunc(v·scale + offset) in singles, kept inside the integer range.
int32_t pixel(float v, float scale, float offset) {
  const float f = std::trunc(v * scale + offset);
  if (std::isnan(f)) return 0;
  // Converting an out-of-range float to an integer is undefined, hence the clamping before the
  // cast. The largest int32_t rounds up to 2^31 as a float, which is itself out of range, so the
  // test has to be >= and not >.
  if (f >= float(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (f <= float(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(f);
}

}  // namespace

void TNoeudTriang::Afficher(TColor Color, TCanvas* p_canvas, float p_scale, float p_offsetX,
                            float p_offsetY) const {
  if (!p_canvas || !TriP1 || !TriP2 || !TriP3) return;
  // The pen keeps this mode and colour after the call.
  p_canvas->Pen.Mode = pmCopy;
  p_canvas->Pen.Color = Color;
  auto x = [&](const TNoeudPoint* n) { return pixel((*n->PPoint)[0], p_scale, p_offsetX); };
  auto y = [&](const TNoeudPoint* n) { return pixel((*n->PPoint)[1], p_scale, p_offsetY); };
  p_canvas->MoveTo(x(TriP1), y(TriP1));
  p_canvas->LineTo(x(TriP2), y(TriP2));
  p_canvas->LineTo(x(TriP3), y(TriP3));
  p_canvas->LineTo(x(TriP1), y(TriP1));
}

void TListeTriang::SupprimeListe() { LibererChaine(TeteListe); }

void TListeTriang::Inserer(std::unique_ptr<TNoeudTriang> PNoeud) {
  if (!PNoeud) return;
  // Inserting at the head takes constant time but reverses the order: triangles added as 1, 2, 3
  // are walked as 3, 2, 1. Any link the node already had is overwritten.
  PNoeud->NSuivant = TeteListe;
  TeteListe = PNoeud.release();
}

int32_t TListeTriang::RetourneNBTriangles() const {
  int32_t n = 0;
  for (TNoeudTriang* t = TeteListe; t; t = t->NSuivant) ++n;
  return n;
}

void TListeTriang::Afficher(TColor Color, TCanvas* p_canvas, float p_scale, float p_offsetX,
                            float p_offsetY) const {
  if (!p_canvas) return;
  for (TNoeudTriang* t = TeteListe; t; t = t->NSuivant) t->Afficher(Color, p_canvas, p_scale, p_offsetX, p_offsetY);
}

// ---- Driver: input lists and smoothing ----------------------------------------------

int32_t t_delaunay_ext::InitialiseListePoint(const t_liste_vect2& p_source, int32_t p_offset,
                                             int32_t p_typeListePoints, bool p_ajouterDernierPoint) {
  // Leaving out the last point suits an outline that repeats its first point at the end: a square
  // given as five points yields four nodes.
  const int32_t n = p_ajouterDernierPoint ? p_source.Count() : p_source.Count() - 1;
  if (n <= 0) return -1;
  const int32_t index = ListeListePoints.Count();
  // The first list gets 2, the second 3, and inner lists use up an index too. Triangle gives 0 and
  // 1 a meaning of their own, for unmarked inner and boundary parts, so outline markers stay clear
  // of both.
  const int32_t marker = p_typeListePoints == kListePointsInternes ? 0 : index + 2;
  auto liste = std::make_unique<TListePoint>();
  liste->typeListePoints = p_typeListePoints;
  TNoeudPoint* queue = nullptr;
  for (int32_t i = 0; i < n; ++i) queue = liste->AjouterPt(p_source.get_element(i), i + p_offset, marker, queue);
  return ListeListePoints.ajouter(std::move(liste));
}

// An index outside the lists is ignored without an error. The type of the list is not checked, so
// passing an outline moves its points as well; pass a list of inner points to keep the borders in
// place. Each node scans all the triangles, so the time grows with nodes times triangles.
void t_delaunay_ext::SmartLaplacianSmoothing(int32_t p_indexListePointsToMove) {
  if (p_indexListePointsToMove < 0 || p_indexListePointsToMove >= ListeListePoints.Count()) return;
  TListePoint* liste = ListeListePoints.GetElement(p_indexListePointsToMove);
  std::vector<const TNoeudPoint*> voisins;
  for (TNoeudPoint* noeud = liste->TeteListe; noeud; noeud = noeud->NSuivant) {
    voisins.clear();
    auto ajouterVoisin = [&](const TNoeudPoint* v) {
      // A neighbour usually belongs to two of the triangles around the node and must count once. A
      // node amid four triangles with outer corners (0, 0), (4, 0), (4, 2) and (0, 2) meets eight
      // such mentions, keeps four, and moves to (2, 1).
      if (v && v != noeud && std::find(voisins.begin(), voisins.end(), v) == voisins.end()) voisins.push_back(v);
    };
    for (TNoeudTriang* t = ListeTriang.TeteListe; t; t = t->NSuivant) {
      if (t->TriP1 != noeud && t->TriP2 != noeud && t->TriP3 != noeud) continue;
      ajouterVoisin(t->TriP1);
      ajouterVoisin(t->TriP2);
      ajouterVoisin(t->TriP3);
    }
    // A node used by no triangle has no mean, and going on would divide by zero.
    if (voisins.empty()) continue;
    double sx = 0, sy = 0;
    for (const TNoeudPoint* v : voisins) {
      sx += (*v->PPoint)[0];
      sy += (*v->PPoint)[1];
    }
    *noeud->PPoint = t_vect2{float(sx / double(voisins.size())), float(sy / double(voisins.size()))};
  }
}
