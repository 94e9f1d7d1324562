/*
 * Maps a frame of real coordinates onto a pixel canvas and turns mouse rectangles and zoom factors
 * into new frames. A change of frame or canvas size only lowers f_vue_calcule_ok; calculer()
 * rebuilds the window, which is the frame plus its margins, when a bound or a conversion is next
 * asked for. The mouse handler converts pixels with the old window, sets the new frame, records it
 * in the history when the gesture ends, then has the editor repaint. Painting runs
 * commencer_dessin(), dessiner() and finir_dessin() in that order, through a bitmap when double
 * buffering is on.
 */
#include "sail/flat/editeur_2d.h"

#include "config/hote_logiciel.h"
#include "platform/canvas.h"
#include "platform/exceptions.h"

namespace {

// A frame this thin takes a hundredth of the other side.
constexpr double kCadreNul = 1e-12;
constexpr double kFractionCadreNul = 100;

// Used in place of pure virtuals: the base classes can still be created, and an action without an
// override fails when it is called.
[[noreturn]] void methodeAbstraite() { throw EAbstractError(SAbstractError); }

}  // namespace

// ---- View ----

t_vue_RW::t_vue_RW() = default;
// Defined here because the header only forward-declares TBitmap, and the unique_ptr needs the full
// type to destroy it.
t_vue_RW::~t_vue_RW() = default;

void t_vue_RW::definir_canvas(TCanvas* p_canvasFinal, int32_t p_largeur, int32_t p_hauteur, int32_t p_margeHaut) {
  f_canvasFinal = p_canvasFinal;
  f_canvas = p_canvasFinal;
  f_largeur = p_largeur;
  f_hauteur = p_hauteur;
  f_margeHaut = p_margeHaut;
  f_vue_calcule_ok = false;
}

void t_vue_RW::set_cadre(const t_cadrage& p_cadre) {
  f_minCadreX = p_cadre.minX;
  f_maxCadreX = p_cadre.maxX;
  f_minCadreY = p_cadre.minY;
  f_maxCadreY = p_cadre.maxY;
  f_vue_calcule_ok = false;
}

void t_vue_RW::set_color(TColor p_valeur) {
  f_color = p_valeur;
  // During a buffered paint f_canvas is the bitmap's canvas, so the pen changed is the one being
  // drawn with.
  if (f_canvas) f_canvas->Pen.Color = p_valeur;
}

void t_vue_RW::definir_vue() {
  // Lowering the flag first forces the computation even when the window is already up to date.
  f_vue_calcule_ok = false;
  calculer();
}

void t_vue_RW::calculer() {
  if (f_vue_calcule_ok) return;
  double c, b, e, f;
  if (4 * kMargePixels < f_largeur && 4 * kMargePixels < f_hauteur) {
    // c and b are the pixels left for the frame, e and f their share of the canvas. Both sides
    // must exceed 120 pixels for the fixed margins.
    c = f_largeur - 2.0 * kMargePixels;
    b = double(f_hauteur) - f_margeHaut - 2.0 * kMargePixels;
    e = c / f_largeur;
    f = b / f_hauteur;
  } else {
    // A twentieth is taken off at both ends, so e and f are 0.9.
    e = f = 1 - 2 * double(kMargeFraction);
    c = f_largeur * e;
    b = e * (double(f_hauteur) - f_margeHaut);
  }
  double dx = double(f_maxCadreX) - f_minCadreX, dy = double(f_maxCadreY) - f_minCadreY;
  // Without pixels to share out the window is the frame itself.
  if (c > 0 && b > 0 && f_ratio != 0) {
    const double m = dx / c;
    // The axis needing more real units per pixel sets the scale and the other is widened to match.
    // With c = 600, b = 300, ratio 1 and a 1 by 1 frame, 1/300 exceeds 1/600, so dx becomes 2.
    if (dy / (b / f_ratio) > m) dx = f_ratio * c * dy / b;
    else dy = b * m / f_ratio;
  } else {
    e = f = 1;
  }
  // The window grows about the frame's centre, and dividing by e and f adds the margins.
  // Continuing with a 660 by 360 canvas and no top margin, a frame from 0 to 1 gives x from -0.6
  // to 1.6 and y from -0.1 to 1.1.
  const double cx = (double(f_minCadreX) + f_maxCadreX) / 2, cy = (double(f_minCadreY) + f_maxCadreY) / 2;
  f_minX = float(cx - dx / 2 / e);
  f_maxX = float(cx + dx / 2 / e);
  f_minY = float(cy - dy / 2 / f);
  f_maxY = float(cy + dy / 2 / f);
  f_vue_calcule_ok = true;
}

t_vect2 t_vue_RW::convert_dessin2reel(const TPoint& p_dessin) {
  calculer();
  // Pixel rows count downwards and real y upwards, hence f_hauteur - Y: the bottom row gives
  // f_minY and row f_margeHaut gives f_maxY.
  return {float((double(f_maxX) - f_minX) * p_dessin.X / f_largeur + f_minX),
          float((double(f_maxY) - f_minY) * (f_hauteur - p_dessin.Y) / (f_hauteur - f_margeHaut) + f_minY)};
}

float t_vue_RW::epsilonX() {
  calculer();
  return float((double(f_maxX) - f_minX) / f_largeur * kPixelsSelection);
}

float t_vue_RW::epsilonY() {
  calculer();
  return float((double(f_maxY) - f_minY) / (f_hauteur - f_margeHaut) * kPixelsSelection);
}

void t_vue_RW::ajouter_vue() {
  const int32_t n = int32_t(f_liste_vue.size());
  // The index is -1 while the history is empty, so the first framing passes this test.
  if (f_index_vue >= n) {
    HoteLogiciel().Informer("erreur dans la liste de vue");
    return;
  }
  // Framings after the current one are dropped before the new one is added, as in an undo list:
  // with four framings and index 1, two are kept and the new one becomes index 2.
  if (f_index_vue < n - 1) f_liste_vue.resize(size_t(f_index_vue + 1));
  f_liste_vue.push_back(cadre());
  f_index_vue = int32_t(f_liste_vue.size()) - 1;
}

void t_vue_RW::definir_rectangle_zoom(const TRect& p_selection) {
  // Both corners are converted before set_cadre(), since the conversion depends on the window that
  // the new frame replaces.
  const t_vect2 P1 = convert_dessin2reel({p_selection.Left, p_selection.Top});
  const t_vect2 P2 = convert_dessin2reel({p_selection.Right, p_selection.Bottom});
  // The top pixel row holds the larger y, so P2 gives minY and P1 gives maxY.
  set_cadre({P1[0], P2[0], P2[1], P1[1]});
  definir_vue();
  ajouter_vue();
}

// Leaves the history alone, so a drag can call this repeatedly and record only its final position.
void t_vue_RW::deplacer_cadre(float p_dX, float p_dY) {
  set_cadre({f_minCadreX + p_dX, f_maxCadreX + p_dX, f_minCadreY + p_dY, f_maxCadreY + p_dY});
  definir_vue();
}

void t_vue_RW::commencer_dessin() {
  if (!f_doubleBuffer) {
    f_canvas = f_canvasFinal;
    return;
  }
  if (!f_BitmapBuffer) f_BitmapBuffer = CreateBitmap();
  // Sized at each paint, so the bitmap follows a canvas size changed by definir_canvas().
  f_BitmapBuffer->SetSize(f_largeur, f_hauteur);
  f_canvas = &f_BitmapBuffer->Canvas();
  f_canvas->Brush.Color = f_color_fond;
  f_canvas->FillRect(TRect{0, 0, f_largeur, f_hauteur});
  // The bitmap's canvas has its own pen, which set_color() does not reach while f_canvas points to
  // the window.
  f_canvas->Pen.Color = f_color;
}

void t_vue_RW::finir_dessin() {
  if (f_doubleBuffer && f_BitmapBuffer && f_canvasFinal) f_canvasFinal->Draw(0, 0, *f_BitmapBuffer);
  // Outside a paint f_canvas is the window's canvas again, whether or not a bitmap was used.
  f_canvas = f_canvasFinal;
}

// ---- Editors ----

t_editeur::t_editeur() : f_zoom(std::make_unique<t_gestionnaire_zoom>(this)) {}
t_editeur::~t_editeur() = default;

void t_editeur::dessiner() { methodeAbstraite(); }
void t_editeur::dessiner_pour_selection() { methodeAbstraite(); }
void t_editeur::action_avant_zoom() { f_zoom->enregistrer_cadrage(); }
void t_editeur::action_apres_zoom() { paint(); }

void t_editeur::paint() {
  if (f_dessinerDesactive || !f_vue) return;
  f_vue->commencer_dessin();
  dessiner();
  f_vue->finir_dessin();
}

t_editeur_2d::t_editeur_2d()
    : f_vueProprietaire(std::make_unique<t_vue_RW>()),
      f_gestionnaire_souris(std::make_unique<t_gestionnaire_souris_editeur_2d>(this, kSeuilTrainer, kSeuilTrainer)) {
  // f_vue is a plain pointer of the base class, while f_vueProprietaire keeps the ownership.
  f_vue = f_vueProprietaire.get();
}

t_editeur_2d::~t_editeur_2d() = default;

// ---- Mouse handlers ----

t_gestionnaire_souris::t_gestionnaire_souris(int32_t p_seuil_x, int32_t p_seuil_y)
    : f_rectangle(std::make_unique<t_rectangle_entier>()), f_seuil_x(p_seuil_x), f_seuil_y(p_seuil_y) {}

t_gestionnaire_souris::~t_gestionnaire_souris() = default;

void t_gestionnaire_souris::tracer_rectangle(const TRect&, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::selectionner_point(int32_t, int32_t, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::traiter_appui_souris(int32_t, int32_t, TShiftState) {}
void t_gestionnaire_souris::selectionner_rectangle(const TRect&, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::selectionner_rectangle_zoom(const TRect&, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::deplacer_vue(const TRect&, TShiftState, bool) { methodeAbstraite(); }
void t_gestionnaire_souris::zoomer_vue(float, int32_t, TShiftState, bool, bool, const TPoint&) { methodeAbstraite(); }
bool t_gestionnaire_souris::objet_selectionnable_en(int32_t, int32_t, TShiftState) { return false; }
void t_gestionnaire_souris::commencer_deplacement_objet(int32_t, int32_t, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::deplacer_objet(int32_t, int32_t, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::arreter_deplacement_objet(int32_t, int32_t, TShiftState) { methodeAbstraite(); }
void t_gestionnaire_souris::action_deplacement_souris(int32_t, int32_t) { methodeAbstraite(); }
void t_gestionnaire_souris::action_appui_clavier() { methodeAbstraite(); }

// The rectangle restarts with no extent at the press point, which stays its first corner for the
// whole drag.
void t_gestionnaire_souris::appuyer_souris(int32_t p_x, int32_t p_y, TShiftState p_shift) {
  f_x = p_x;
  f_y = p_y;
  f_shift = p_shift;
  *f_rectangle = t_rectangle_entier{p_x, p_x, p_y, p_y};
  f_etat = k_appui_souris;
}

void t_gestionnaire_souris::deplacer_souris(int32_t p_x, int32_t p_y, TShiftState p_shift) {
  f_x = p_x;
  f_y = p_y;
  f_shift = p_shift;
  // Only the second corner follows the mouse, and only while a button is down. A press at x = 10
  // moved to x = 4 stores f_xmin 10 and f_xmax 4.
  if (f_etat != k_neutre) {
    f_rectangle->f_xmax = p_x;
    f_rectangle->f_ymax = p_y;
  }
}

void t_gestionnaire_souris::relacher_souris(int32_t p_x, int32_t p_y, TShiftState p_shift) {
  // Must come before the return to k_neutre, otherwise the release point would not reach the
  // rectangle.
  deplacer_souris(p_x, p_y, p_shift);
  f_etat = k_neutre;
}

void t_gestionnaire_souris::appuyer_clavier(TShiftState p_shift) { f_shift = p_shift; }

t_gestionnaire_souris_editeur_2d::t_gestionnaire_souris_editeur_2d(t_editeur_2d* p_editeur, int32_t p_seuil_x,
                                                                   int32_t p_seuil_y)
    : t_gestionnaire_souris(p_seuil_x, p_seuil_y), f_editeur_2d(p_editeur) {}

void t_gestionnaire_souris_editeur_2d::tracer_rectangle(const TRect& p_rectangle, TShiftState) {
  t_vue_RW* vue = f_editeur_2d->vue();
  // Draws straight on the window, so the outline does not enter the bitmap.
  TCanvas* canvas = vue->CanvasFinal();
  if (!canvas) return;
  const TPen avant = canvas->Pen;
  canvas->Pen.Style = psDot;
  // In this mode, drawing the same outline a second time brings the former pixels back.
  canvas->Pen.Mode = pmNotXor;
  canvas->Pen.Color = vue->color();
  canvas->MoveTo(p_rectangle.Left, p_rectangle.Top);
  canvas->LineTo(p_rectangle.Right, p_rectangle.Top);
  canvas->LineTo(p_rectangle.Right, p_rectangle.Bottom);
  canvas->LineTo(p_rectangle.Left, p_rectangle.Bottom);
  canvas->LineTo(p_rectangle.Left, p_rectangle.Top);
  canvas->Pen.Style = avant.Style;
  canvas->Pen.Mode = avant.Mode;
  canvas->Pen.Color = avant.Color;
}

void t_gestionnaire_souris_editeur_2d::selectionner_rectangle_zoom(const TRect& p_rectangle, TShiftState) {
  f_editeur_2d->action_avant_zoom();
  f_editeur_2d->vue()->definir_rectangle_zoom(p_rectangle);
  f_editeur_2d->action_apres_zoom();
}

void t_gestionnaire_souris_editeur_2d::deplacer_vue(const TRect& p_rectangle, TShiftState, bool p_fin) {
  t_vue_RW* vue = f_editeur_2d->vue();
  const t_vect2 P1 = vue->convert_dessin2reel({p_rectangle.Left, p_rectangle.Top});
  const t_vect2 P2 = vue->convert_dessin2reel({p_rectangle.Right, p_rectangle.Bottom});
  // The vector is added to the current frame, so successive calls in one drag must pass successive
  // steps, not the whole drag since its start.
  vue->deplacer_cadre(P2[0] - P1[0], P2[1] - P1[1]);
  if (p_fin) vue->ajouter_vue();
  f_editeur_2d->action_apres_zoom();
}

void t_gestionnaire_souris_editeur_2d::zoomer_vue(float p_coef, int32_t, TShiftState, bool p_fin,
                                                  bool p_zoomCenteredOnPoint, const TPoint& p_PointCanvas) {
  t_vue_RW* vue = f_editeur_2d->vue();
  const t_cadrage c = vue->cadre();
  double dx = double(c.maxX) - c.minX, dy = double(c.maxY) - c.minY;
  // A flat frame would give a zero divisor below. A frame 10 wide and 0 high is treated as 0.1
  // high.
  if (dy < kCadreNul) dy = dx / kFractionCadreNul;
  if (dx < kCadreNul) dx = dy / kFractionCadreNul;
  const double W = p_coef * dx, H = p_coef * dy;
  t_cadrage nouveau;
  if (p_zoomCenteredOnPoint) {
    const t_vect2 P = vue->convert_dessin2reel(p_PointCanvas);
    // Keeps P at the same fraction of the frame. With x from 0 to 10, p_coef 0.5 and P at 2, W is
    // 5 and the frame becomes 1 to 6: P stays a fifth of the way along.
    nouveau.minX = float(P[0] - W * (P[0] - c.minX) / dx);
    nouveau.maxX = float(nouveau.minX + W);
    nouveau.minY = float(P[1] - H * (P[1] - c.minY) / dy);
    nouveau.maxY = float(nouveau.minY + H);
  } else {
    const double cx = (double(c.minX) + c.maxX) / 2, cy = (double(c.minY) + c.maxY) / 2;
    nouveau = {float(cx - W / 2), float(cx + W / 2), float(cy - H / 2), float(cy + H / 2)};
  }
  vue->set_cadre(nouveau);
  vue->definir_vue();
  // Intermediate steps of a continuous zoom repaint without filling the history.
  if (p_fin) vue->ajouter_vue();
  f_editeur_2d->action_apres_zoom();
}
