#pragma once
// The 2D editor framework: a view that maps a rectangle of real coordinates onto a canvas
// with margins and a history of framings, a zoom manager, an editor that paints through
// its view, and mouse handlers with states and overridable actions. No window creates
// one yet; the flat panels hold the editor type.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/rect.h"
#include "platform/system_colors.h"

class TBitmap;
class TCanvas;

// The keyboard and button state of an input event, one bit each.
using TShiftState = uint32_t;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// One framing of the history: the frame's four values.
struct t_cadrage {
  float minX = 0;
  float maxX = 0;
  float minY = 0;
  float maxY = 0;
  bool operator==(const t_cadrage&) const = default;
};

class t_vue_RW {
public:
  // Margins of this many pixels when the canvas is more than four of them wide and high,
  // else this fraction of the canvas on each side.
  static constexpr int32_t kMargePixels = 30;
  static constexpr float kMargeFraction = 0.05f;
  // Picking reaches this many pixels.
  static constexpr float kPixelsSelection = 4 * 1.4f;

  t_vue_RW();
  ~t_vue_RW();
  t_vue_RW(const t_vue_RW&) = delete;
  t_vue_RW& operator=(const t_vue_RW&) = delete;

  // The window's canvas and its size in pixels, p_margeHaut of them reserved at the top.
  void definir_canvas(TCanvas* p_canvasFinal, int32_t p_largeur, int32_t p_hauteur, int32_t p_margeHaut);
  // Recomputes the window from the frame and the canvas size.
  void definir_vue();
  // Appends the current frame to the history after the current framing.
  void ajouter_vue();
  // Frames the real rectangle under the pixel rectangle and adds it to the history.
  void definir_rectangle_zoom(const TRect& p_selection);
  void deplacer_cadre(float p_dX, float p_dY);
  t_vect2 convert_dessin2reel(const TPoint& p_dessin);
  // Sets the drawing canvas; with double buffering a buffer the size of the canvas filled
  // with the background colour.
  void commencer_dessin();
  // With double buffering, copies the buffer onto the window's canvas.
  void finir_dessin();

  float minX() { calculer(); return f_minX; }
  float maxX() { calculer(); return f_maxX; }
  float minY() { calculer(); return f_minY; }
  float maxY() { calculer(); return f_maxY; }
  float minCadreX() const { return f_minCadreX; }
  float maxCadreX() const { return f_maxCadreX; }
  float minCadreY() const { return f_minCadreY; }
  float maxCadreY() const { return f_maxCadreY; }
  float ratio() const { return f_ratio; }
  void set_minCadreX(float v) { f_minCadreX = v; f_vue_calcule_ok = false; }
  void set_maxCadreX(float v) { f_maxCadreX = v; f_vue_calcule_ok = false; }
  void set_minCadreY(float v) { f_minCadreY = v; f_vue_calcule_ok = false; }
  void set_maxCadreY(float v) { f_maxCadreY = v; f_vue_calcule_ok = false; }
  void set_ratio(float v) { f_ratio = v; f_vue_calcule_ok = false; }
  // The four frame values at once.
  void set_cadre(const t_cadrage& p_cadre);
  t_cadrage cadre() const { return {f_minCadreX, f_maxCadreX, f_minCadreY, f_maxCadreY}; }
  TCanvas* Canvas() const { return f_canvas; }
  TCanvas* CanvasFinal() const { return f_canvasFinal; }
  int32_t Largeur() const { return f_largeur; }
  int32_t Hauteur() const { return f_hauteur; }
  int32_t MargeHaut() const { return f_margeHaut; }
  TColor color() const { return f_color; }
  // Also the pen colour of the canvas when there is one.
  void set_color(TColor p_valeur);
  TColor color_fond() const { return f_color_fond; }
  void set_color_fond(TColor p_valeur) { f_color_fond = p_valeur; }
  bool dessin_repere() const { return f_dessin_repere; }
  void set_dessin_repere(bool p_valeur) { f_dessin_repere = p_valeur; }
  bool DoubleBuffer() const { return f_doubleBuffer; }
  void set_DoubleBuffer(bool p_valeur) { f_doubleBuffer = p_valeur; }
  const std::string& Language() const { return f_language; }
  void set_Language(const std::string& p_valeur) { f_language = p_valeur; }
  float epsilon() { return epsilonX(); }
  float epsilonX();
  float epsilonY();
  const std::vector<t_cadrage>& liste_vue() const { return f_liste_vue; }
  int32_t index_vue() const { return f_index_vue; }
  void set_index_vue(int32_t p_valeur) { f_index_vue = p_valeur; }
  TBitmap* BitmapBuffer() const { return f_BitmapBuffer.get(); }

private:
  void calculer();

  float f_minX = 0, f_maxX = 0, f_minY = 0, f_maxY = 0;
  float f_minCadreX = 0, f_maxCadreX = 1, f_minCadreY = 0, f_maxCadreY = 1;
  float f_ratio = 1;
  TColor f_color = clBlack;
  TColor f_color_fond = clWhite;
  TCanvas* f_canvas = nullptr;       // not owned
  TCanvas* f_canvasFinal = nullptr;  // not owned
  std::unique_ptr<TBitmap> f_BitmapBuffer;
  bool f_doubleBuffer = false;
  std::string f_language;
  int32_t f_largeur = 0;
  int32_t f_hauteur = 0;
  int32_t f_margeHaut = 0;
  std::vector<t_cadrage> f_liste_vue;
  int32_t f_index_vue = -1;
  bool f_dessin_repere = false;
  bool f_vue_calcule_ok = false;
};

struct t_donnees_zoom {
  float echelle = 1;
  t_vect2 translation{0, 0};
  bool operator==(const t_donnees_zoom&) const = default;
};

class t_zoom {
public:
  t_donnees_zoom f_donnees;
};

class t_liste_zoom : public t_ownedList<t_zoom> {
public:
  const t_zoom* get_element(int32_t p_indice) const { return get(p_indice); }
  t_zoom* get_element(int32_t p_indice) { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_zoom> p_zoom) { return add(std::move(p_zoom)); }
};

class t_editeur;

class t_gestionnaire_zoom : public t_liste_zoom {
public:
  explicit t_gestionnaire_zoom(t_editeur* p_editeur) : f_editeur(p_editeur) {}
  // Asked before each zoom; keeps nothing.
  void enregistrer_cadrage() {}
  t_editeur* f_editeur;  // not owned
};

class t_editeur {
public:
  t_editeur();
  virtual ~t_editeur();
  t_editeur(const t_editeur&) = delete;
  t_editeur& operator=(const t_editeur&) = delete;

  // Each editor draws its own content; the base raises EAbstractError.
  virtual void dessiner();
  virtual void dessiner_pour_selection();
  virtual void action_avant_zoom();
  // Repaints.
  virtual void action_apres_zoom();
  // Nothing when drawing is off; otherwise through the view, buffered or not.
  virtual void paint();

  bool LectureSeule() const { return f_lectureSeule; }
  void set_LectureSeule(bool p_valeur) { f_lectureSeule = p_valeur; }
  void* fenetre() const { return f_fenetre; }
  void set_fenetre(void* p_fenetre) { f_fenetre = p_fenetre; }
  t_vue_RW* vue() const { return f_vue; }
  t_gestionnaire_zoom* zoom() const { return f_zoom.get(); }
  bool dessinerDesactive() const { return f_dessinerDesactive; }
  void set_dessinerDesactive(bool p_valeur) { f_dessinerDesactive = p_valeur; }

protected:
  void* f_fenetre = nullptr;  // the window, not owned
  t_vue_RW* f_vue = nullptr;  // owned by the derived editor
  std::unique_ptr<t_gestionnaire_zoom> f_zoom;
  bool f_lectureSeule = false;
  bool f_dessinerDesactive = false;
};

// A rectangle of pixels whose bounds may be stored in either order.
class t_rectangle_entier {
public:
  int32_t f_xmin = 0, f_xmax = 0, f_ymin = 0, f_ymax = 0;

  int32_t xmin() const { return f_xmin < f_xmax ? f_xmin : f_xmax; }
  int32_t xmax() const { return f_xmin < f_xmax ? f_xmax : f_xmin; }
  int32_t ymin() const { return f_ymin < f_ymax ? f_ymin : f_ymax; }
  int32_t ymax() const { return f_ymin < f_ymax ? f_ymax : f_ymin; }
  int32_t largeur() const { return xmax() - xmin(); }
  int32_t hauteur() const { return ymax() - ymin(); }
  // As stored: (f_xmin, f_ymin) is where a drag started.
  TRect rect() const { return TRect{f_xmin, f_ymin, f_xmax, f_ymax}; }
};

enum t_etat_gestionnaire_souris {
  k_neutre, k_appui_souris, k_trainer_objet, k_trace_selection, k_deplace_vue, k_zoom_prog, k_trace_zoom
};

class t_gestionnaire_souris {
public:
  t_gestionnaire_souris(int32_t p_seuil_x, int32_t p_seuil_y);
  virtual ~t_gestionnaire_souris();
  t_gestionnaire_souris(const t_gestionnaire_souris&) = delete;
  t_gestionnaire_souris& operator=(const t_gestionnaire_souris&) = delete;

  // Actions for each handler to provide; the base raises EAbstractError, except where said.
  virtual void tracer_rectangle(const TRect& p_rectangle, TShiftState p_shift);
  virtual void selectionner_point(int32_t p_x, int32_t p_y, TShiftState p_shift);
  // Does nothing.
  virtual void traiter_appui_souris(int32_t p_x, int32_t p_y, TShiftState p_shift);
  virtual void selectionner_rectangle(const TRect& p_rectangle, TShiftState p_shift);
  virtual void selectionner_rectangle_zoom(const TRect& p_rectangle, TShiftState p_shift);
  virtual void deplacer_vue(const TRect& p_rectangle, TShiftState p_shift, bool p_fin);
  virtual void zoomer_vue(float p_coef, int32_t p_param, TShiftState p_shift, bool p_fin,
                          bool p_zoomCenteredOnPoint, const TPoint& p_PointCanvas);
  // False.
  virtual bool objet_selectionnable_en(int32_t p_x, int32_t p_y, TShiftState p_shift);
  virtual void commencer_deplacement_objet(int32_t p_x, int32_t p_y, TShiftState p_shift);
  virtual void deplacer_objet(int32_t p_x, int32_t p_y, TShiftState p_shift);
  virtual void arreter_deplacement_objet(int32_t p_x, int32_t p_y, TShiftState p_shift);
  virtual void action_deplacement_souris(int32_t p_x, int32_t p_y);
  virtual void action_appui_clavier();

  // The entry points keep the last position and whether a button is down; no window
  // drives them yet, so they start no action.
  void appuyer_souris(int32_t p_x, int32_t p_y, TShiftState p_shift);
  void deplacer_souris(int32_t p_x, int32_t p_y, TShiftState p_shift);
  void relacher_souris(int32_t p_x, int32_t p_y, TShiftState p_shift);
  void appuyer_clavier(TShiftState p_shift);

  t_etat_gestionnaire_souris etat() const { return f_etat; }
  int32_t x() const { return f_x; }
  int32_t y() const { return f_y; }
  TShiftState shift() const { return f_shift; }
  const t_rectangle_entier& rectangle() const { return *f_rectangle; }
  int32_t seuil_x() const { return f_seuil_x; }
  int32_t seuil_y() const { return f_seuil_y; }

protected:
  t_etat_gestionnaire_souris f_etat = k_neutre;
  int32_t f_x = 0, f_y = 0;
  TShiftState f_shift = 0;
  std::unique_ptr<t_rectangle_entier> f_rectangle;
  int32_t f_seuil_x, f_seuil_y;
};

class t_editeur_2d;

class t_gestionnaire_souris_editeur_2d : public t_gestionnaire_souris {
public:
  t_gestionnaire_souris_editeur_2d(t_editeur_2d* p_editeur, int32_t p_seuil_x, int32_t p_seuil_y);

  // The rectangle's outline on the window's canvas, dotted and inverting in the view's
  // colour; the pen is restored after.
  void tracer_rectangle(const TRect& p_rectangle, TShiftState p_shift) override;
  void selectionner_rectangle_zoom(const TRect& p_rectangle, TShiftState p_shift) override;
  // Moves the frame by the real vector from (Left, Top) to (Right, Bottom).
  void deplacer_vue(const TRect& p_rectangle, TShiftState p_shift, bool p_fin) override;
  // Scales the frame by p_coef, about the point under p_PointCanvas when asked (that point
  // keeps its place), else about the frame's centre.
  void zoomer_vue(float p_coef, int32_t p_param, TShiftState p_shift, bool p_fin,
                  bool p_zoomCenteredOnPoint, const TPoint& p_PointCanvas) override;

  t_editeur_2d* f_editeur_2d;  // not owned
};

class t_editeur_2d : public t_editeur {
public:
  // Mouse moves of fewer than this many pixels keep a press a press.
  static constexpr int32_t kSeuilTrainer = 3;

  t_editeur_2d();
  ~t_editeur_2d() override;

  t_gestionnaire_souris_editeur_2d* gestionnaire_souris() const { return f_gestionnaire_souris.get(); }

protected:
  std::unique_ptr<t_vue_RW> f_vueProprietaire;
  std::unique_ptr<t_gestionnaire_souris_editeur_2d> f_gestionnaire_souris;
};
