#pragma once
// The 2D plot and editor control of every 2D view: a widget showing its own 32-bit bitmap,
// into which it draws its element records, dimension lines, grid and background pictures.
// It frames lazily (cartesian, relative section mode or polar), maps real coordinates to
// pixels and back, zooms and pans. Mouse events come in bitmap pixels (the bitmap is shown
// one to one at the widget's corner).

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "editor2d/Bitmap32.h"
#include "editor2d/GraphicEditor.h"

class TCanvas;
class TPolygonFloat;
struct t_RectReel;
class t_GraphicItemList;
class t_GraphicPainter;
class TGraphicEditor32;

// The grid step of every drawing: the editor's own cartesian or polar grid unless a test or
// window installs another (an empty hook draws no grid).
using t_hookGrilleEditeur = std::function<void(TGraphicEditor32& p_editeur, TCanvas* p_canvas, TBitmap32* p_bitmap,
                                               int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage)>;
// Moves the titles under automatic placement: the editor's own placement unless another is
// installed (an empty hook leaves titles where they are).
using t_hookPlacementTitres = std::function<void(TGraphicEditor32& p_editeur, TBitmap32* p_bitmap, int32_t p_width,
                                                 int32_t p_height, t_cadrage& pv_cadrage, int32_t p_iterations)>;
void SetHookGrilleEditeur(t_hookGrilleEditeur p_hook);
void SetHookPlacementTitres(t_hookPlacementTitres p_hook);

class TGraphicEditor32 : public QWidget {
public:
  static constexpr int32_t MargeParDefaut = 10;
  // Share of the content span added on each side by automatic framing.
  static constexpr float MargeRelativeCadrage = 0.05f;

  explicit TGraphicEditor32(QWidget* p_parent = nullptr);
  ~TGraphicEditor32() override;

  // ---- Events
  std::function<void()> OnResize;
  std::function<void()> OnDessiner;

  // ---- Content
  t_liste_GraphicElement& ListeElements() { return *FListeElements; }
  const t_liste_GraphicElement& ListeElements() const { return *FListeElements; }
  t_liste_GraphicCotation& ListeCotations() { return *FListeCotations; }
  t_GraphicItemList& GraphicItems() { return *f_graphicItems; }
  t_GraphicPainter& Painter() { return *f_painter; }
  TBitmap32& Bitmap() { return f_bitmap; }
  const t_cadrage& Cadrage() const { return f_cadrage; }

  // ---- Properties that store, then invalidate
  bool RepereRelatif() const { return FRepereRelatif; }
  void SetRepereRelatif(bool v);
  bool AbsoluEnRelatif() const { return FAbsoluEnRelatif; }
  void SetAbsoluEnRelatif(bool v);
  bool InverseXEnRelatif() const { return FInverseXEnRelatif; }
  void SetInverseXEnRelatif(bool v);
  bool DessinerLaGrille() const { return f_dessinerLaGrille; }
  void SetDessinerLaGrille(bool v);
  bool DessinerLesAxes() const { return f_dessinerLesAxes; }
  void SetDessinerLesAxes(bool v);
  bool DessinerLesAbscisses() const { return f_dessinerLesAbscisses; }
  void SetDessinerLesAbscisses(bool v);
  bool DessinerLesOrdonnees() const { return f_dessinerLesOrdonnees; }
  void SetDessinerLesOrdonnees(bool v);
  bool DessinerUnCadre() const { return f_dessinerUnCadre; }
  void SetDessinerUnCadre(bool v);
  int32_t Marge() const { return FMarge; }
  void SetMarge(int32_t v);
  // ---- Properties that store, then repaint from the current bitmap (the framing stays)
  bool CadrageHistorique() const { return FCadrageHistorique; }
  void SetCadrageHistorique(bool v);
  bool Orthonorme() const { return FOrthonorme; }
  void SetOrthonorme(bool v);
  bool FixedRanges() const { return f_FixedRanges; }
  void SetFixedRanges(bool v);
  TColor32 CouleurFond() const { return f_couleurFond; }
  void SetCouleurFond(TColor32 v);
  // ---- Properties that store only
  t_vect2 minXminY() const { return f_minXminY; }
  void SetminXminY(const t_vect2& v) { f_minXminY = v; }
  t_vect2 maxXmaxY() const { return f_maxXmaxY; }
  void SetmaxXmaxY(const t_vect2& v) { f_maxXmaxY = v; }
  t_vect2 ScaleMin() const { return f_scaleMin; }
  void SetScaleMin(const t_vect2& v) { f_scaleMin = v; }
  t_vect2 ScaleMax() const { return f_scaleMax; }
  void SetScaleMax(const t_vect2& v) { f_scaleMax = v; }
  bool Polaire() const { return FPolaire; }
  void SetPolaire(bool v) { FPolaire = v; }
  bool AxeOriginePolaireVert() const { return FAxeOriginePolaireVert; }
  void SetAxeOriginePolaireVert(bool v) { FAxeOriginePolaireVert = v; }
  bool SensPolaireInverse() const { return FSensPolaireInverse; }
  void SetSensPolaireInverse(bool v) { FSensPolaireInverse = v; }
  bool QuickDraw() const { return f_QuickDraw; }
  void SetQuickDraw(bool v) { f_QuickDraw = v; }

  TBitmap32& BitmapFond() { return *f_BitmapFond; }
  TBitmap32& BitmapFondHD() { return *f_BitmapFondHD; }
  TBitmap32& BitmapFondHD2() { return *f_BitmapFondHD2; }
  TBitmap32& BitmapFondHD3() { return *f_BitmapFondHD3; }
  TBitmap32& LogoFond() { return *f_LogoFond; }
  // A plot that shows one picture: fixed orthonormal ranges, no grid, axes, frame or
  // margin, a white ground and the picture drawn pixel for pixel.
  void PreparerPourImage();
  // Only the picture: the elements are cleared and the picture is the background, at the
  // origin, its own scale and no turn. The caller frames and redraws.
  void MontrerImageSeule(const t_Bitmap32& p_image);
  float f_SeuilZoomFactor = 3.0f, f_SeuilZoomFactor2 = 6.0f, f_SeuilZoomFactor3 = 12.0f;
  bool f_UseBitmapFond = false;
  float f_BitmapFond_decX = 0, f_BitmapFond_decY = 0;
  float f_BitmapFond_scaleX = 1, f_BitmapFond_scaleY = 1;
  float f_BitmapFond_angleDeg = 0;
  // The background picture drawn pixel for pixel (nearest pixel) instead of smoothed, for a
  // window that asks for it (the world map).
  bool f_imageFondSansReechantillonnage = false;
  bool f_UseLogoFond = false;
  int32_t f_typeTraitGrille = 0;
  float f_orientationSceneRad = 0;
  std::string f_UnitAbscisses, f_UnitOrdonnees;
  int32_t f_iterations = 100;
  // The base control's colour: what a canvas surface is filled with.
  TColor Color = clWhite;

  // ---- Redraw
  // With p_updateCadrage the framing is computed afresh.
  void Retracer(bool p_updateCadrage);
  // Asks for a new framing, repaints from the bitmap, fires OnDessiner.
  void invalider();
  void DessinerDansBitmap();

  // ---- Framing and coordinates
  void CalculerCadre(int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
  t_vect2 ReelToCanvas(const t_vect2& p_point);
  t_vect2 CanvasToReel(const t_vect2& p_point);
  t_vect2 CanvasToReel(int32_t p_x, int32_t p_y) { return CanvasToReel(t_vect2{float(p_x), float(p_y)}); }
  t_vect2 ReelToCanvasCadrage(const t_vect2& p_point, int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
  t_vect2 CanvasToReelCadrage(const t_vect2& p_point, int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
  float DistXReelToCanvas(float p_dist);
  float DistXReelToCanvasCadrage(float p_dist, int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
  // The real distance between the canvas points (0, 0) and (3, 3): a pick tolerance.
  float Epsilon();
  // (angle in degrees, radius) to cartesian and back.
  t_vect2 PolaireToReel(const t_vect2& p_point) const;
  t_vect2 ReelToPolaire(const t_vect2& p_point) const;

  // ---- Zoom and pan
  void ResetCadrageHistorique();
  // Back to automatic framing with a fresh history; callers follow with Retracer(true).
  void Recadrer();
  void ZoomIn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax);
  void ZoomOut(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax);
  // A wheel notch at the plot point: down zooms in, up out (the other way round when
  // inverted); false for a point outside the plot.
  bool ZoomMolette(int32_t p_X, int32_t p_Y, bool p_versLeBas, bool p_inverse, float p_FactZoomMax);
  void DeplacerVue(int32_t p_X, int32_t p_Y);

  // ---- Drawing into a surface: p_canvas when given, else p_Bitmap32Dest
  void DessinerSurCanvasOuBitmap32(TCanvas* p_canvas, TBitmap32* p_Bitmap32Dest, int32_t p_width, int32_t p_height,
                                   t_cadrage& pv_cadrage);
  void DessinerCotation(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t p_width, int32_t p_height,
                        t_cadrage& pv_cadrage, const t_GraphicCotation& p_cotation, bool p_contour = false,
                        std::vector<t_vect2>* pv_contour = nullptr);
  // The dimension text of a record.
  static std::string TexteCotation(const t_GraphicCotation& p_cotation);
  // One marker centred at (x, y), half size s pixels.
  static void DessinerPoint(TCanvas* p_canvas, TBitmap32* p_bitmap, uint8_t p_opacite, TColor p_remplissage,
                            TColor p_contour, t_FormePoint p_forme, float p_s, float x, float y);
  static void DessinerCercle(TCanvas* p_canvas, TBitmap32* p_bitmap, float x, float y, float p_rayon);
  // The pen primitives; on a bitmap the pattern flag uses the stipple, the float flag an
  // antialiased line, else an aliased line.
  void DeplacerVers(TCanvas* p_canvas, float x, float y);
  void LigneVers(TCanvas* p_canvas, TBitmap32* p_bitmap, float x, float y, bool p_pattern, bool p_float);
  static std::unique_ptr<TPolygonFloat> CreerPolygoneFloat();
  static std::unique_ptr<TPolygonFloat> ElargirContour(TPolygonFloat& p_polygone, float p_largeur);

  // The content box as framing takes it: geometry, titles, from an empty box or from the
  // given framing's rectangle less its automatic margin.
  struct t_etendue {
    double minX = 1e8, minY = 1e8, maxX = -1e8, maxY = -1e8;
    bool vide = true;
    void ajouter(double x, double y);
  };
  t_etendue EtendueContenu(bool p_geometrie, bool p_titres, const t_cadrage* p_depart, int32_t p_width,
                           int32_t p_height, t_cadrage& pv_cadrage);
  t_etendue EtendueContenuPolaire();

  // ---- Hit testing (graphic_editor32_selection.cpp); p_X, p_Y in pixels of the control,
  // p_seuil the pick distance in pixels.
  void SelectionEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                   bool p_pointEstPrioritaireSurSegment, t_liste_selectionGraphicEditor& p_selection,
                   bool p_selectionUnique);
  t_selectionGraphicEditor PointEn(int32_t p_X, int32_t p_Y, int32_t p_seuil, bool p_TestCourbeEntiere,
                                   bool p_pointEstPrioritaireSurSegment, int32_t p_IdElemSelected);
  // Real coordinates (canvas pixels with UseCanvasCoordinates) to the pixels of the
  // element's picture: the inverse of its placement.
  TAffineTransformation TransformationImageInverse(const t_GraphicElement& p_element);

  // ---- Grid and axes (graphic_editor32_grille.cpp)
  void DessinerGrilleCartesienne(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t p_width, int32_t p_height,
                                 t_cadrage& pv_cadrage);
  void DessinerGrillePolaire(TCanvas* p_canvas, TBitmap32* p_bitmap, int32_t p_width, int32_t p_height,
                             t_cadrage& pv_cadrage);

  // ---- Titles (graphic_editor32_titres.cpp), in canvas pixels of the control
  t_sizeReel TailleDuTitre(TCanvas* p_canvas, TBitmap32* p_Bitmap32Dest, t_GraphicElement& p_graphicElement);
  t_RectReel RectangleDuTitre(TCanvas* p_canvas, TBitmap32* p_Bitmap32Dest, t_GraphicElement& p_graphicElement,
                              float p_margin);
  void PlacerTitresAutomatiquement(TBitmap32* p_bitmap, int32_t p_iterations);

protected:
  void paintEvent(QPaintEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

private:
  void CalculerEtendue(int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage, const t_cadrage* p_passe1);
  void EtendueRelative(t_cadrage& pv_cadrage);
  void AjusterEchelles(int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage);
  void appliquerHistorique(t_etendue& pv_etendue);
  void ZoomerAutourDe(int32_t p_X, int32_t p_Y, bool p_in, bool p_ZoomLimits, float p_FactZoomMax);
  bool surfaceTropPetite(int32_t p_width, int32_t p_height) const;
  void repeindre();
  void declencherDessiner();

  // Rendering steps (graphic_editor32_dessin.cpp).
  struct t_surface;
  void dessinerFonds(t_surface& s);
  void dessinerLiensVersTitres(t_surface& s);
  void dessinerElement(t_surface& s, t_GraphicElement& e);
  void dessinerImage(t_surface& s, const t_GraphicElement& e);
  void dessinerSpline(t_surface& s, const t_GraphicElement& e);
  void dessinerCourbe(t_surface& s, const t_GraphicElement& e);
  void dessinerListePoints(t_surface& s, const t_GraphicElement& e);
  void dessinerCentre(t_surface& s, const t_GraphicElement& e);
  void dessinerTitre(t_surface& s, t_GraphicElement& e);

  std::unique_ptr<t_liste_GraphicElement> FListeElements;
  std::unique_ptr<t_liste_GraphicCotation> FListeCotations;
  std::unique_ptr<t_GraphicItemList> f_graphicItems;
  TBitmap32 f_bitmap;
  std::unique_ptr<t_GraphicPainter> f_painter;
  t_cadrage f_cadrage;
  float f_cadreHistoriqueMinX = 1e10f, f_cadreHistoriqueMinY = 1e10f;
  float f_cadreHistoriqueMaxX = -1e10f, f_cadreHistoriqueMaxY = -1e10f;
  t_vect2 f_minXminY{-1, -1}, f_maxXmaxY{1, 1};
  t_vect2 f_scaleMin{-1, -1}, f_scaleMax{-1, -1};
  bool FCadrageHistorique = false;
  bool FOrthonorme = false;
  bool f_dessinerLaGrille = true;
  bool f_dessinerLesAxes = true;
  bool f_dessinerLesOrdonnees = true;
  bool f_dessinerLesAbscisses = true;
  bool FRepereRelatif = true;
  bool FAbsoluEnRelatif = true;
  bool FInverseXEnRelatif = false;
  bool f_FixedRanges = false;
  bool FPolaire = false;
  bool FAxeOriginePolaireVert = false;
  bool FSensPolaireInverse = false;
  int32_t FMarge = MargeParDefaut;
  TColor32 f_couleurFond = 0xFF555555;
  bool f_dessinerUnCadre = true;
  std::unique_ptr<TBitmap32> f_BitmapFond, f_BitmapFondHD, f_BitmapFondHD2, f_BitmapFondHD3, f_LogoFond;
  bool f_QuickDraw = false;
  bool f_IsReCadre = false;
  // The pen position of the pen primitives on a bitmap.
  float f_penX = 0, f_penY = 0;
};
