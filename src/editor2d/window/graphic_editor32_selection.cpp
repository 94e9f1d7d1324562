// What lies under the mouse: the hit tests of the windows that own an editor.

#include <algorithm>
#include <cmath>

#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/unit_spline.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// No hit yet: farther than any tolerance.
constexpr double kDistanceInitiale = 1e8;
// Samples of a whole curve.
constexpr int32_t kEchantillonsCourbe = 100;

// Squared, which spares a root; every tolerance compared with it must be squared too.
double distance2(double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

// Squared distance from p to the segment ab; NaN compares false against every tolerance.
double distance2Segment(double px, double py, const t_vect2& a, const t_vect2& b) {
  const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1], l2 = dx * dx + dy * dy;
  // Stays 0 for a segment of no length, which then counts as its point a and avoids a division by
  // zero.
  double t = 0;
  // Position of the projection along the segment, held to its ends. For a = (0,0), b = (10,0) and
  // p = (13,4) it is 1.3, cut to 1, and the squared distance is 9 + 16 = 25.
  if (l2 > 0) t = std::clamp(((px - a[0]) * dx + (py - a[1]) * dy) / l2, 0.0, 1.0);
  return distance2(px, py, a[0] + t * dx, a[1] + t * dy);
}

// Counts the edges crossed by a ray going right from the point; an odd count means inside. The
// last vertex is joined to the first, and an empty list gives false since the loop never runs.
bool dansPolygone(double x, double y, const std::vector<t_vect2>& p) {
  bool dedans = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    const double yi = p[i][1], yj = p[j][1], xi = p[i][0], xj = p[j][0];
    // Comparing one end with > on each side counts a shared vertex once and skips horizontal
    // edges, so yj - yi is not zero in the division.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) dedans = !dedans;
  }
  return dedans;
}

// The running best hit and the records of multi mode.
struct t_recherche {
  // Filled during the search only in multi mode; in single mode the caller adds meilleur at the
  // end.
  t_liste_selectionGraphicEditor& liste;
  bool unique;
  bool pointPrioritaire;
  double px, py;
  t_selectionGraphicEditor meilleur;
  double dMeilleur = kDistanceInitiale;

  // Records the hit without comparing it, so callers decide first whether it wins. In multi mode
  // each hit is also appended, and meilleur is then simply the latest one.
  void prendre(int32_t p_id, t_GraphicElement& e, int32_t p_point, double d) {
    meilleur.idElement = p_id;
    meilleur.idPoint = p_point;
    meilleur.GraphicElement = e;
    meilleur.ptrGraphicElement = &e;
    meilleur.idCotation = -1;
    dMeilleur = d;
    if (!unique) liste.ajouter(meilleur);
  }

  void testerPoint(int32_t p_id, t_GraphicElement& e, int32_t p_point, const t_vect2& c, double p_tolerance) {
    const double d = distance2(px, py, c[0], c[1]);
    if (!(d <= p_tolerance)) return;
    bool pris = !unique;
    // With point priority, a point replaces a line or whole-element hit even if that one was
    // closer; between two points the nearer wins. Without it the nearer hit wins, except that an
    // element with SelectionnerEnPriorite takes over from one without.
    if (unique && pointPrioritaire)
      pris = meilleur.idPoint == -1 || d < dMeilleur;
    else if (unique)
      pris = d < dMeilleur ||
             (e.SelectionnerEnPriorite && !(meilleur.ptrGraphicElement && meilleur.ptrGraphicElement->SelectionnerEnPriorite));
    if (pris) prendre(p_id, e, p_point, d);
  }

  // A line keeps the point id of its own element's point hit; a point id of another
  // element would name a point this element may not have.
  void testerLigne(int32_t p_id, t_GraphicElement& e, const std::vector<t_vect2>& p_points, double p_tolerance) {
    for (size_t i = 1; i < p_points.size(); ++i) {
      const double d = distance2Segment(px, py, p_points[i - 1], p_points[i]);
      if (!(d <= p_tolerance)) continue;
      // Strict comparison: at equal distance the earlier hit stays. In multi mode each segment
      // within reach adds a record, and SelectionEn merges them afterwards.
      if (unique && !(d < dMeilleur)) continue;
      prendre(p_id, e, meilleur.idElement == p_id ? meilleur.idPoint : -1, d);
    }
  }
};

}  // namespace

// Maps a point in the element's coordinates to a pixel of its picture. Without a picture it
// returns the untouched default transformation. Both bitmap scales must be non-zero, as they are
// divided by.
TAffineTransformation TGraphicEditor32::TransformationImageInverse(const t_GraphicElement& e) {
  // The steps of the picture's placement undone in reverse order.
  TAffineTransformation t;
  if (!e.Bitmap32) return t;
  const double w = e.Bitmap32->Width(), h = e.Bitmap32->Height();
  t.Translate(-e.BitmapPosX, -e.BitmapPosY);
  // An ordinary picture turns about its scaled centre. A Bitmap32Puce picture turns about its
  // position instead, is brought to canvas pixels by the view's scales, then shifted by half its
  // size, so it keeps its size on screen whatever the zoom.
  if (!e.Bitmap32Puce) t.Rotate(w / 2 * e.BitmapScaleX, h / 2 * e.BitmapScaleY, -e.BitmapRotation);
  t.Scale(1 / double(e.BitmapScaleX), 1 / double(e.BitmapScaleY));
  if (e.Bitmap32Puce) {
    t.Rotate(0, 0, -e.BitmapRotation);
    t.Scale(f_cadrage.echX, f_cadrage.echY);
    t.Translate(w / 2 - 0.5, h / 2 + 0.5);
  }
  // Together with the next step this turns y into h - y, since picture rows run downwards: with h
  // = 100, 30 becomes -70, then 70.
  t.Translate(0, -h);
  t.Scale(1, -1);
  return t;
}

void TGraphicEditor32::SelectionEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                                   bool p_pointEstPrioritaireSurSegment, t_liste_selectionGraphicEditor& p_selection,
                                   bool p_selectionUnique) {
  p_selection.vider();
  // Brings f_cadrage up to date before the tests, as the picture test and the dimension outlines
  // read it.
  CalculerCadre(width(), height(), f_cadrage);
  t_recherche r{p_selection, p_selectionUnique, p_pointEstPrioritaireSurSegment, double(p_X), double(p_Y), {}};
  const double seuil2 = double(p_seuil) * p_seuil;
  const bool multi = !p_selectionUnique;
  for (int32_t id = 0; id < FListeElements->Count(); ++id) {
    t_GraphicElement* pe = FListeElements->element(id);
    if (!pe || !pe->Editer) continue;
    t_GraphicElement& e = *pe;
    // A point drawn larger than the threshold can be caught over its larger size: a threshold of 5
    // and TaillePoint of 8 give 64, not 25.
    const double tolPoint = std::max(seuil2, double(e.TaillePoint) * e.TaillePoint);
    // Hits are measured in canvas pixels, so the tolerance doesn't change with the zoom. Polar
    // points are made Cartesian first.
    auto canvas = [&](const t_vect2& p) {
      if (e.UseCanvasCoordinates) return p;
      return ReelToCanvas(FPolaire ? PolaireToReel(p) : p);
    };
    // Picture.
    if (e.Bitmap32 && !e.Bitmap32->Empty()) {
      t_vect2 souris{float(p_X), float(p_Y)};
      if (!e.UseCanvasCoordinates) souris = CanvasToReel(souris);
      const TFloatPoint q = TransformationImageInverse(e).Transform({souris[0], souris[1]});
      // A picture hit is taken whatever was found before and hands back the current distance
      // unchanged. With no earlier hit that is the initial 1e8, so any later point or line within
      // tolerance is closer and replaces it.
      if (q.X > 0 && q.Y > 0 && q.X < e.Bitmap32->Width() - 1 && q.Y < e.Bitmap32->Height() - 1)
        r.prendre(id, e, -1, r.dMeilleur);
    }
    // Spline control points.
    if (e.Spline && e.Spline->EstOk() && e.DessinerPointControle) {
      const int32_t n = e.Spline->nbPoles();
      for (int32_t i = 0; i < n; ++i) {
        if (e.EditerSeulementLimites && i != 0 && i != n - 1) continue;
        r.testerPoint(id, e, i, canvas(e.Spline->ListePoints(i)), tolPoint);
      }
    }
    // Curve control points.
    if (e.Courbe && e.DessinerPointControle) {
      t_courbe& k = *e.Courbe;
      // The id reported and the index read are separate, because Bezier handles use different
      // numbers for the two.
      auto tester = [&](int32_t p_idPoint, int32_t p_idControle) {
        const t_vect2 c = e.CourbeAdim ? k.point_controle_adim(p_idControle) : k.point_controle(p_idControle);
        r.testerPoint(id, e, p_idPoint, canvas(c), tolPoint);
      };
      const bool interieurs = e.DessinerPointControleIntermediaire && !e.EditerSeulementLimites;
      const int32_t n = k.NbPointsControle();
      switch (k.Type_courbe()) {
        case parabolik:
        case cubik: {
          const int32_t dernier = k.Type_courbe() == parabolik ? 2 : 6;
          // Points 0 and 2 are the ends, each with its own flag; the remaining ones are tested
          // only when interieurs is set.
          for (int32_t i = 0; i <= dernier; ++i)
            if ((i == 0 && e.DessinerDebut) || (i == 2 && e.DessinerFin) || interieurs) tester(i, i);
          break;
        }
        case bezier: {
          const bool poly = k.IsPolyline();
          // Each end brings its handle along, 3 for the start and 4 for the end, except on a
          // polyline, where the handles are left out.
          if (e.DessinerDebut) {
            tester(0, 0);
            if (!poly) tester(3, 3);
          }
          if (e.DessinerFin) {
            tester(2, 2);
            if (!poly) tester(4, 4);
          }
          if (interieurs)
            for (int32_t i = 1; i < n - 1; ++i) {
              // Inner point i has id 10 * i, and its handles are read at 10 * i + 1 and + 2 but
              // reported as + 6 and + 7. For i = 2: point 20, then 26 read from 21 and 27 read
              // from 22.
              tester(10 * i, 10 * i);
              if (!poly) tester(10 * i + 6, 10 * i + 1), tester(10 * i + 7, 10 * i + 2);
            }
          break;
        }
        case spolaire:
          if (e.DessinerDebut) tester(0, 0);
          if (e.DessinerFin) tester(2, 2);
          if (interieurs)
            for (int32_t i = 1; i < n - 1; ++i) tester(10 * i, 10 * i);
          break;
        default:
          break;
      }
    }
    // Whole curve.
    if (e.Courbe && (r.meilleur.idPoint == -1 || multi) && p_TestCourbeEntiere && e.Dessiner && e.DessinerCourbe) {
      std::vector<t_vect2> pts;
      pts.reserve(kEchantillonsCourbe + 1);
      for (int32_t i = 0; i <= kEchantillonsCourbe; ++i) {
        const float t = float(i) / float(kEchantillonsCourbe);
        if (e.CourbeAdim) {
          // An adimensional curve is tested as Creux_a(t) plotted against t; the other kind uses x
          // and y of its point at t.
          pts.push_back(canvas(t_vect2{t, e.Courbe->Creux_a(t)}));
        } else {
          const t_vect3 p = e.Courbe->Point_a(t);
          pts.push_back(canvas(t_vect2{p[0], p[1]}));
        }
      }
      // Lines use the plain threshold, since TaillePoint concerns points only.
      r.testerLigne(id, e, pts, seuil2);
    }
    // Points of the point list.
    const int32_t nbPoints = e.ListePoints ? e.ListePoints->Count() : 0;
    if (nbPoints > 0 && e.DessinerPointControle) {
      const std::vector<t_vect2>& points = e.ListePoints->Items();
      // The mask counts only when it has one entry per point; with any other length all points are
      // tested.
      const bool masque = e.ListePointsADessiner && e.ListePointsADessiner->Count() == nbPoints;
      for (int32_t i = 0; i < nbPoints; ++i) {
        if (e.EditerSeulementLimites && i != 0 && i != nbPoints - 1) continue;
        if (masque && !e.ListePointsADessiner->GET_valeur(i)) continue;
        r.testerPoint(id, e, i, canvas(points[size_t(i)]), tolPoint);
      }
    }
    // Whole point list.
    if (nbPoints > 1 && (r.meilleur.idPoint == -1 || multi) && p_TestCourbeEntiere && e.Dessiner && e.RelierPoints) {
      std::vector<t_vect2> pts;
      pts.reserve(size_t(nbPoints));
      for (const t_vect2& p : e.ListePoints->Items()) pts.push_back(canvas(p));
      r.testerLigne(id, e, pts, seuil2);
    }
    // Centre.
    if (e.DessinerCentre) r.testerPoint(id, e, -1, canvas(e.Centre), tolPoint);
  }
  // Dimension lines, through their outline.
  std::vector<t_vect2> contour;
  // In single mode the list is still empty here, so dimension lines are tested even after an
  // element hit, and one under the mouse replaces it. In multi mode they are tested only if no
  // element was hit, and the first one found ends the loop.
  for (int32_t i = 0; i < FListeCotations->Count() && p_selection.Count() == 0; ++i) {
    const t_GraphicCotation& k = *FListeCotations->Items()[size_t(i)];
    if (!k.selectionnable) continue;
    DessinerCotation(nullptr, &f_bitmap, width(), height(), f_cadrage, k, /*p_contour=*/true, &contour);
    if (contour.size() < 3 || !dansPolygone(p_X, p_Y, contour)) continue;
    // Starts from a blank record so that no element fields remain beside idCotation.
    r.meilleur = t_selectionGraphicEditor{};
    r.meilleur.idCotation = i;
    if (multi) p_selection.ajouter(r.meilleur);
  }
  if (p_selectionUnique) {
    // Adds one record even when nothing was hit; it then holds the default values.
    p_selection.ajouter(r.meilleur);
    return;
  }
  // One record per element: a point beats the whole element, the first point found stays.
  for (int32_t i = 0; i + 1 < p_selection.Count(); ++i) {
    const t_selectionGraphicEditor* a = p_selection.Items()[size_t(i)].get();
    const t_selectionGraphicEditor* b = p_selection.Items()[size_t(i) + 1].get();
    if (a->idElement != b->idElement) continue;
    if (a->idPoint < 0) {
      p_selection.supprimer(i);
    } else {
      p_selection.supprimer(i + 1);
    }
    // Steps back so that, after the loop's increment, the pair before the removal is looked at
    // again: from 3 to 2, while 0 stays 0.
    i = std::max(i - 1, 0) - 1;
  }
}

// With a negative p_IdElemSelected this is a single best-hit search. Otherwise all hits are
// gathered and the selected element is preferred, so it keeps the mouse when others overlap it; if
// it isn't among them, the first record is returned.
t_selectionGraphicEditor TGraphicEditor32::PointEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                                                   bool p_pointEstPrioritaireSurSegment, int32_t p_IdElemSelected) {
  t_selectionGraphicEditor resultat;
  t_liste_selectionGraphicEditor liste;
  SelectionEn(p_X, p_Y, p_seuil, p_TestCourbeEntiere, p_pointEstPrioritaireSurSegment, liste,
              /*p_selectionUnique=*/p_IdElemSelected < 0);
  // Reached with an empty list only in multi mode, as a single search always adds a record; the
  // caller then gets a default one.
  if (liste.Count() == 0) return resultat;
  if (p_IdElemSelected < 0) return liste.get_element(0);
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (liste.Items()[size_t(i)]->idElement == p_IdElemSelected) return liste.get_element(i);
  return liste.get_element(0);
}
