/*
 * Frames, redraws, zooms and pans the 2D editor widget. The drawing goes into f_bitmap, and
 * paintEvent only shows that bitmap over the background colour. Framing is lazy: clearing cadreOk
 * makes the next coordinate conversion call CalculerCadre, which finds the range to show and then
 * derives the scales from it. Zoom and pan turn the current frame into fixed ranges, change those
 * and call Retracer, so the content no longer decides the view until automatic framing is
 * restored.
 */
#include "editor2d/window/graphic_editor32.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/unit_spline.h"
#include "editor2d/GraphicItemList.h"
#include "editor2d/GraphicPainter.h"
#include "editor2d/window/editor_titres.h"

namespace {

// Points beyond this are ignored by framing.
constexpr double kLimiteCadrage = 1e8;
// A span below this is widened by kElargissementSpan on each side.
constexpr double kSpanMin = 1e-8, kElargissementSpan = 0.01;
// The two factors are inverse to about seven digits, so a step in and a step out at the same point
// bring the span back: 100 becomes 83.33, then 100 again.
constexpr double kFacteurZoomAvant = 0.8333333, kFacteurZoomArriere = 1.2;
// The largest font size a title may take, whatever the scale.
constexpr int32_t kTaillePoliceMax = 2000;

// The comparisons are false for NaN, so NaN and infinite coordinates are refused along with the
// distant ones.
bool dansLimites(double x, double y) {
  return x > -kLimiteCadrage && x < kLimiteCadrage && y > -kLimiteCadrage && y < kLimiteCadrage;
}

// The share of each side that automatic framing added: span * m / (1 + 2 m).
double margeRetiree(double p_span) {
  // p_span is the widened span, s (1 + 2 m) for a content of s, so the part added on one side is s
  // m. If m were 0.05, a content of 100 would be framed at 110 and this would give 5.
  const double m = TGraphicEditor32::MargeRelativeCadrage;
  return p_span * m / (1 + 2 * m);
}

// The static is built at the first call, so a hook can be read or replaced at any time, even
// during static initialisation. The default chooses the grid at each drawing, from the editor's
// polar setting at that moment.
t_hookGrilleEditeur& hookGrille() {
  static t_hookGrilleEditeur h = [](TGraphicEditor32& e, TCanvas* c, TBitmap32* b, int32_t w, int32_t ht,
                                    t_cadrage& cadrage) {
    if (e.Polaire())
      e.DessinerGrillePolaire(c, b, w, ht, cadrage);
    else
      e.DessinerGrilleCartesienne(c, b, w, ht, cadrage);
  };
  return h;
}

}  // namespace

// Only the bitmap and the iteration count reach the default placement; the size and the framing
// are there for a hook that needs them.
t_hookPlacementTitres& hookPlacementTitresEditeur() {
  static t_hookPlacementTitres h = [](TGraphicEditor32& e, TBitmap32* b, int32_t, int32_t, t_cadrage&,
                                      int32_t p_iterations) { e.PlacerTitresAutomatiquement(b, p_iterations); };
  return h;
}

t_hookGrilleEditeur& hookGrilleEditeur() { return hookGrille(); }

// The hook is one object for the whole program: replacing it changes the grid of every editor, not
// of one.
void SetHookGrilleEditeur(t_hookGrilleEditeur p_hook) { hookGrille() = std::move(p_hook); }
void SetHookPlacementTitres(t_hookPlacementTitres p_hook) { hookPlacementTitresEditeur() = std::move(p_hook); }

// ---- Title lines ------------------------------------------------------------------------

std::vector<std::string> LignesTitre(const std::string& p_titre) {
  // "\r\n" counts as one break, a lone "\r" or "\n" as one each: "a\r\nb" gives two lines,
  // "a\n\nb" three with an empty one in the middle.
  std::vector<std::string> lignes;
  std::string courante;
  for (size_t i = 0; i < p_titre.size(); ++i) {
    const char c = p_titre[i];
    if (c == '\r' || c == '\n') {
      lignes.push_back(courante);
      courante.clear();
      if (c == '\r' && i + 1 < p_titre.size() && p_titre[i + 1] == '\n') ++i;
    } else {
      courante += c;
    }
  }
  // Added even when empty, so the result has at least one line, and a title ending in a break has
  // an empty last line that counts in the block's height.
  lignes.push_back(courante);
  return lignes;
}

void PoliceTitre(TBitmap32& pv_bitmap, const t_GraphicElement& p_element, float p_echX) {
  double taille = p_element.TailleTitre;
  if (p_element.TailleTitreReel) taille *= p_echX;
  // NaN would pass through the clamp below unchanged, and its conversion to an integer is
  // undefined.
  if (!std::isfinite(taille)) taille = 1;
  pv_bitmap.FontName = "Microsoft Sans Serif";
  // Clamped while still a double, since a very large scale could give a size that an int32_t
  // cannot hold.
  pv_bitmap.FontSize = int32_t(std::clamp(std::nearbyint(taille), 1.0, double(kTaillePoliceMax)));
  pv_bitmap.FontStyle = p_element.FontStyleTitre;
}

std::vector<t_ligneTitre> PlacerLignesTitre(const t_GraphicElement& p_element, double p_ancreX, double p_ancreY,
                                            const TBitmap32& p_police) {
  const bool autoPlace = p_element.EstEnPositionnementAutomatiqueDeTitre;
  const t_centrageTitreHoriz ch = autoPlace ? CTH_Left : p_element.CentrageTitreHoriz;
  const t_centrageTitreVerti cv = autoPlace ? CTV_Top : p_element.CentrageTitreVerti;
  const std::vector<std::string> textes = LignesTitre(p_element.Titre);
  // One sample text, with a tall character and a descender, gives the height of all the lines, so
  // their spacing does not depend on what they say.
  const int32_t h = p_police.TextHeight("8p");
  const int32_t n = int32_t(textes.size());
  std::vector<t_ligneTitre> lignes;
  for (int32_t j = 0; j < n; ++j) {
    t_ligneTitre l;
    l.texte = textes[size_t(j)];
    l.w = p_police.TextWidth(l.texte);
    l.h = h;
    l.x = p_ancreX + p_element.DecTitreHoriz;
    // Each line is centred on its own width, whereas the vertical centring below moves the whole
    // block.
    if (ch == CTH_Center) l.x -= std::nearbyint(l.w / 2.0);
    if (ch == CTH_Right) l.x -= l.w;
    l.y = p_ancreY + p_element.DecTitreVerti + double(j) * h;
    // Three lines of height 10 are raised by 15, which puts their tops at -15, -5 and 5 about the
    // anchor.
    if (cv == CTV_Center) l.y -= std::nearbyint(double(n) * h / 2.0);
    if (cv == CTV_Bottom) l.y -= double(n) * h;
    lignes.push_back(l);
  }
  return lignes;
}

// ---- Life cycle -------------------------------------------------------------------------

TGraphicEditor32::TGraphicEditor32(QWidget* p_parent)
    : QWidget(p_parent),
      FListeElements(std::make_unique<t_liste_GraphicElement>()),
      FListeCotations(std::make_unique<t_liste_GraphicCotation>()),
      f_graphicItems(std::make_unique<t_GraphicItemList>()),
      f_painter(std::make_unique<t_GraphicPainter>(&f_bitmap)),
      f_BitmapFond(std::make_unique<TBitmap32>()),
      f_BitmapFondHD(std::make_unique<TBitmap32>()),
      f_BitmapFondHD2(std::make_unique<TBitmap32>()),
      f_BitmapFondHD3(std::make_unique<TBitmap32>()),
      f_LogoFond(std::make_unique<TBitmap32>()) {
  // Qt no longer erases the widget before paintEvent, which must therefore cover every pixel
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  ResetCadrageHistorique();
  f_cadrage.cadreOk = false;
}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// headers included above bring in.
TGraphicEditor32::~TGraphicEditor32() = default;

void TGraphicEditor32::declencherDessiner() {
  if (OnDessiner) OnDessiner();
}

void TGraphicEditor32::repeindre() { update(); }

void TGraphicEditor32::PreparerPourImage() {
  // With fixed ranges the view comes from f_minXminY and f_maxXmaxY, without the relative margin.
  // Several of the setters below call OnDessiner, so a handler can run while the later settings
  // are still to be made.
  SetFixedRanges(true);
  SetOrthonorme(true);
  SetDessinerLaGrille(false);
  SetDessinerLesAxes(false);
  SetDessinerUnCadre(false);
  SetMarge(0);
  SetCouleurFond(0xFFFFFFFFu);
  f_imageFondSansReechantillonnage = true;
}

void TGraphicEditor32::MontrerImageSeule(const t_Bitmap32& p_image) {
  // Only the state changes here: Retracer is not called, so the picture shows once the bitmap is
  // next redrawn.
  ListeElements().vider();
  BitmapFond().FromBitmap32(p_image);
  f_UseBitmapFond = true;
  f_BitmapFond_decX = f_BitmapFond_decY = 0;
  f_BitmapFond_scaleX = f_BitmapFond_scaleY = 1;
  f_BitmapFond_angleDeg = 0;
}

// ---- Properties -------------------------------------------------------------------------

#define TRIMORA_PROPRIETE_INVALIDANTE(Setter, champ, Type) \
  void TGraphicEditor32::Setter(Type v) {                  \
    champ = v;                                             \
    invalider();                                           \
  }
// The setters of this group make the framing stale and call OnDessiner. Those of the next group
// only ask for a repaint, which shows the bitmap as it stands: their new value reaches it at the
// next redraw, and reaches the framing once cadreOk is cleared.
TRIMORA_PROPRIETE_INVALIDANTE(SetRepereRelatif, FRepereRelatif, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetAbsoluEnRelatif, FAbsoluEnRelatif, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetInverseXEnRelatif, FInverseXEnRelatif, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetDessinerLaGrille, f_dessinerLaGrille, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetDessinerLesAxes, f_dessinerLesAxes, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetDessinerLesAbscisses, f_dessinerLesAbscisses, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetDessinerLesOrdonnees, f_dessinerLesOrdonnees, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetDessinerUnCadre, f_dessinerUnCadre, bool)
TRIMORA_PROPRIETE_INVALIDANTE(SetMarge, FMarge, int32_t)
#undef TRIMORA_PROPRIETE_INVALIDANTE

#define TRIMORA_PROPRIETE_REPEINTE(Setter, champ, Type) \
  void TGraphicEditor32::Setter(Type v) {               \
    champ = v;                                          \
    repeindre();                                        \
  }
TRIMORA_PROPRIETE_REPEINTE(SetCadrageHistorique, FCadrageHistorique, bool)
TRIMORA_PROPRIETE_REPEINTE(SetOrthonorme, FOrthonorme, bool)
TRIMORA_PROPRIETE_REPEINTE(SetFixedRanges, f_FixedRanges, bool)
TRIMORA_PROPRIETE_REPEINTE(SetCouleurFond, f_couleurFond, TColor32)
#undef TRIMORA_PROPRIETE_REPEINTE

// ---- Redraw -----------------------------------------------------------------------------

void TGraphicEditor32::Retracer(bool p_updateCadrage) {
  // Without p_updateCadrage a valid framing is kept, so the content is redrawn at the same scale
  // even if its extent has changed.
  if (p_updateCadrage) f_cadrage.cadreOk = false;
  DessinerDansBitmap();
  // A redraw ends the state in which ZoomerAutourDe skips repeated returns to the automatic frame.
  f_IsReCadre = false;
}

void TGraphicEditor32::invalider() {
  // The bitmap is not redrawn here: the repaint shows the old one until Retracer or
  // DessinerDansBitmap runs, for instance from the OnDessiner handler.
  f_cadrage.cadreOk = false;
  repeindre();
  declencherDessiner();
}

void TGraphicEditor32::DessinerDansBitmap() {
  // A hidden widget gets no resize event until shown: the bitmap follows the widget here.
  if (f_bitmap.Width() != width() || f_bitmap.Height() != height()) {
    f_bitmap.SetSize(width(), height());
    f_painter->SetViewPort(f_bitmap.BoundsRect());
  }
  f_bitmap.Clear(f_couleurFond);
  if (width() > 0 && height() > 0) {
    DessinerSurCanvasOuBitmap32(nullptr, &f_bitmap, width(), height(), f_cadrage);
    // On such a surface CalculerCadre keeps the earlier framing, whose scales do not fit this
    // size, so the items are left out.
    if (!surfaceTropPetite(width(), height())) {
      f_painter->BeginPainting();
      f_graphicItems->DrawItems(f_cadrage, *f_painter);
      f_painter->EndPainting();
    }
  }
  repeindre();
  // OnDessiner is called after the drawing as well as on invalidation, so a handler that redraws
  // without any condition would come back here endlessly.
  declencherDessiner();
}

void TGraphicEditor32::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Covers what the bitmap leaves bare, when it is empty or smaller than the widget.
  p.fillRect(rect(), QColor::fromRgba(f_couleurFond));
  if (!f_bitmap.Empty()) p.drawImage(QPoint(0, 0), f_bitmap.Image());
}

void TGraphicEditor32::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  f_bitmap.SetSize(width(), height());
  // The scales depend on the surface size, so the framing must be found again before the drawing
  // below.
  f_cadrage.cadreOk = false;
  DessinerDansBitmap();
  if (OnResize) OnResize();
  f_painter->SetViewPort(f_bitmap.BoundsRect());
}

// ---- Framing ----------------------------------------------------------------------------

void TGraphicEditor32::t_etendue::ajouter(double x, double y) {
  // A point is dropped whole: one coordinate out of range discards the other too, and vide stays
  // true until a point is accepted.
  if (!dansLimites(x, y)) return;
  minX = std::min(minX, x), maxX = std::max(maxX, x);
  minY = std::min(minY, y), maxY = std::max(maxY, y);
  vide = false;
}

bool TGraphicEditor32::surfaceTropPetite(int32_t p_width, int32_t p_height) const {
  // Past this test the drawable width and height are at least one pixel, which keeps the scales
  // above zero. With a margin of 20, a width of 40 is refused and 41 accepted.
  return p_width <= 2 * FMarge || p_height <= 2 * FMarge;
}

void TGraphicEditor32::CalculerCadre(int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage) {
  if (pv_cadrage.cadreOk) return;
  // No scale can be made: the previous framing stays until the surface grows.
  if (surfaceTropPetite(p_width, p_height)) return;
  // Set before the measuring, not after: placing the titles converts coordinates with this same
  // framing, and each conversion calls CalculerCadre, which would recurse without end if the flag
  // were still false.
  pv_cadrage.cadreOk = true;
  if (FRepereRelatif)
    EtendueRelative(pv_cadrage);
  else
    CalculerEtendue(p_width, p_height, pv_cadrage, nullptr);
  AjusterEchelles(p_width, p_height, pv_cadrage);
  if (!FRepereRelatif && !f_FixedRanges && !FPolaire) {
    // Titles have their size in pixels, so their extent in real units needs a scale. The first
    // pass frames the geometry alone to obtain one; the second starts from that frame and widens
    // it to take in the titles measured at that scale.
    const t_cadrage passe1 = pv_cadrage;
    CalculerEtendue(p_width, p_height, pv_cadrage, &passe1);
    AjusterEchelles(p_width, p_height, pv_cadrage);
  }
}

void TGraphicEditor32::appliquerHistorique(t_etendue& e) {
  if (!FCadrageHistorique) return;
  // A minimum above its maximum means that nothing is remembered yet.
  if (f_cadreHistoriqueMinX <= f_cadreHistoriqueMaxX && f_cadreHistoriqueMinY <= f_cadreHistoriqueMaxY) {
    if (e.vide) {
      e.minX = f_cadreHistoriqueMinX, e.minY = f_cadreHistoriqueMinY;
      e.maxX = f_cadreHistoriqueMaxX, e.maxY = f_cadreHistoriqueMaxY;
      e.vide = false;
    } else {
      // The remembered frame only grows: with 0 to 10 kept, a content of 2 to 5 is still shown in
      // 0 to 10, and one of 2 to 12 moves the frame to 0 to 12. This keeps the view steady while
      // elements change.
      e.minX = std::min(e.minX, double(f_cadreHistoriqueMinX)), e.minY = std::min(e.minY, double(f_cadreHistoriqueMinY));
      e.maxX = std::max(e.maxX, double(f_cadreHistoriqueMaxX)), e.maxY = std::max(e.maxY, double(f_cadreHistoriqueMaxY));
    }
  }
  if (!e.vide) {
    f_cadreHistoriqueMinX = float(e.minX), f_cadreHistoriqueMinY = float(e.minY);
    f_cadreHistoriqueMaxX = float(e.maxX), f_cadreHistoriqueMaxY = float(e.maxY);
  }
}

void TGraphicEditor32::CalculerEtendue(int32_t p_width, int32_t p_height, t_cadrage& pv_cadrage,
                                       const t_cadrage* p_passe1) {
  t_etendue e;
  if (f_FixedRanges) {
    // Fixed ranges get no relative margin, but the history, the minimum span and the scale limits
    // below still apply to them.
    e.minX = f_minXminY[0], e.minY = f_minXminY[1];
    e.maxX = f_maxXmaxY[0], e.maxY = f_maxXmaxY[1];
    e.vide = false;
  } else {
    if (FPolaire)
      e = EtendueContenuPolaire();
    else if (p_passe1)
      e = EtendueContenu(/*p_geometrie=*/false, /*p_titres=*/true, p_passe1, p_width, p_height, pv_cadrage);
    else
      e = EtendueContenu(/*p_geometrie=*/true, /*p_titres=*/false, nullptr, p_width, p_height, pv_cadrage);
    if (!e.vide) {
      const double mx = (e.maxX - e.minX) * MargeRelativeCadrage, my = (e.maxY - e.minY) * MargeRelativeCadrage;
      e.minX -= mx, e.maxX += mx;
      e.minY -= my, e.maxY += my;
    }
  }
  appliquerHistorique(e);
  if (e.vide) {
    e.minX = e.minY = -kElargissementSpan;
    e.maxX = e.maxY = kElargissementSpan;
  }
  // AjusterEchelles divides by both spans, so neither may be zero. A single point at 5 is framed
  // from 4.99 to 5.01.
  if (std::fabs(e.maxY - e.minY) < kSpanMin) e.minY -= kElargissementSpan, e.maxY += kElargissementSpan;
  if (std::fabs(e.maxX - e.minX) < kSpanMin) e.minX -= kElargissementSpan, e.maxX += kElargissementSpan;
  auto limiter = [](double& mn, double& mx, float p_limite, bool p_min) {
    // A limit of zero or less means no limit. Otherwise the span is brought to the limit about its
    // centre: 10 to 12 with a minimum of 10 becomes 6 to 16.
    if (p_limite <= 0) return;
    const double span = mx - mn;
    if (p_min ? span < p_limite : span > p_limite) {
      const double c = (mn + mx) / 2;
      mn = c - p_limite / 2.0, mx = c + p_limite / 2.0;
    }
  };
  // Applied after the history, so the remembered frame stays free of these limits. The maximum
  // comes last and wins if it is below the minimum.
  limiter(e.minX, e.maxX, f_scaleMin[0], true);
  limiter(e.minY, e.maxY, f_scaleMin[1], true);
  limiter(e.minX, e.maxX, f_scaleMax[0], false);
  limiter(e.minY, e.maxY, f_scaleMax[1], false);
  pv_cadrage.CadreMinX = float(e.minX), pv_cadrage.CadreMinY = float(e.minY);
  pv_cadrage.CadreMaxX = float(e.maxX), pv_cadrage.CadreMaxY = float(e.maxY);
}

TGraphicEditor32::t_etendue TGraphicEditor32::EtendueContenu(bool p_geometrie, bool p_titres,
                                                             const t_cadrage* p_depart, int32_t p_width,
                                                             int32_t p_height, t_cadrage& pv_cadrage) {
  t_etendue e;
  if (p_depart) {
    // The starting range is the first pass's frame less its margins, because CalculerEtendue adds
    // margins again to whatever is returned. If no title sticks out, the second pass thus finds
    // the same frame.
    double mx = 0, my = 0;
    if (!f_FixedRanges) {
      mx = margeRetiree(double(p_depart->CadreMaxX) - p_depart->CadreMinX);
      my = margeRetiree(double(p_depart->CadreMaxY) - p_depart->CadreMinY);
    }
    e.minX = p_depart->CadreMinX + mx, e.maxX = p_depart->CadreMaxX - mx;
    e.minY = p_depart->CadreMinY + my, e.maxY = p_depart->CadreMaxY - my;
    e.vide = false;
  }
  // Serves only to measure text: PoliceTitre sets its font for each title and nothing is drawn on
  // it.
  TBitmap32 police;
  const t_liste_GraphicElement& liste = *FListeElements;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_GraphicElement* el = liste.element(i);
    if (!el || !el->Dessiner || !el->UtilisePourCadrage || el->UseCanvasCoordinates) continue;
    if (p_geometrie) {
      if (el->DessinerCentre) e.ajouter(el->Centre[0], el->Centre[1]);
      if (el->Bitmap32 && !el->Bitmap32Puce && !el->Bitmap32->Empty()) {
        const double w = el->Bitmap32->Width() * double(el->BitmapScaleX);
        const double h = el->Bitmap32->Height() * double(el->BitmapScaleY);
        TAffineTransformation t;
        // The bitmap is turned about its centre, then moved to its position. The extremes of a
        // turned rectangle lie at its corners, so four points are enough.
        t.Rotate(w / 2, h / 2, el->BitmapRotation);
        t.Translate(el->BitmapPosX, el->BitmapPosY);
        for (TFloatPoint c : {TFloatPoint{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}}) {
          const TFloatPoint q = t.Transform(c);
          e.ajouter(q.X, q.Y);
        }
      }
      if (el->Spline && el->Spline->EstOk())
        for (int32_t k = 0; k <= 20; ++k) {
          // Samples run from 0 to 1 in steps of 0.05, both ends included; a peak between two of
          // them is only approached.
          const t_vect2 p = el->Spline->SplinePoint_a(float(k) / 20.0f);
          e.ajouter(p[0], p[1]);
        }
      if (el->Courbe) {
        t_polygone_2d& poly = el->CourbeAdim ? el->Courbe->Polygone2d_adim() : el->Courbe->Polygone2d();
        for (int32_t k = 0; k < poly.Count(); ++k) e.ajouter(poly.get_element(k)[0], poly.get_element(k)[1]);
      }
      if (el->ListePoints)
        for (const t_vect2& p : el->ListePoints->Items()) e.ajouter(p[0], p[1]);
    }
    if (p_titres && el->DessinerTitre && !el->Titre.empty()) {
      t_vect2 ancre = el->PosTitre;
      if (FPolaire) ancre = PolaireToReel(ancre);
      // The anchor goes to pixels, the lines are laid out there, and their boxes come back to real
      // units. Two opposite corners are enough, since the conversion keeps the sides parallel to
      // the axes and ajouter sorts out the reversed Y.
      const t_vect2 a = ReelToCanvasCadrage(ancre, p_width, p_height, pv_cadrage);
      PoliceTitre(police, *el, pv_cadrage.echX);
      for (const t_ligneTitre& l : PlacerLignesTitre(*el, a[0], a[1], police))
        for (t_vect2 coin : {t_vect2{float(l.x), float(l.y)}, t_vect2{float(l.x + l.w), float(l.y + l.h)}}) {
          t_vect2 r = CanvasToReelCadrage(coin, p_width, p_height, pv_cadrage);
          if (FPolaire) r = ReelToPolaire(r);
          e.ajouter(r[0], r[1]);
        }
    }
  }
  return e;
}

TGraphicEditor32::t_etendue TGraphicEditor32::EtendueContenuPolaire() {
  t_etendue e;
  // Positions come as an angle in degrees and a radius, but the frame is Cartesian, so they are
  // converted before they are added. Titles and bitmaps take no part in the polar extent, which is
  // why polar framing needs no second pass.
  auto ajouterPolaire = [&](const t_vect2& p) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return;
    const t_vect2 r = PolaireToReel(p);
    e.ajouter(r[0], r[1]);
  };
  const t_liste_GraphicElement& liste = *FListeElements;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_GraphicElement* el = liste.element(i);
    if (!el || !el->Dessiner || !el->UtilisePourCadrage || el->UseCanvasCoordinates) continue;
    if (el->DessinerCentre) ajouterPolaire(el->Centre);
    if (el->Spline && el->Spline->EstOk())
      for (int32_t k = 0; k <= 20; ++k) ajouterPolaire(el->Spline->SplinePoint_a(float(k) / 20.0f));
    if (el->Courbe) {
      t_polygone_2d& poly = el->CourbeAdim ? el->Courbe->Polygone2d_adim() : el->Courbe->Polygone2d();
      for (int32_t k = 0; k < poly.Count(); ++k) e.ajouter(poly.get_element(k)[0], poly.get_element(k)[1]);
    }
    if (el->ListePoints)
      for (const t_vect2& p : el->ListePoints->Items()) ajouterPolaire(p);
  }
  return e;
}

void TGraphicEditor32::EtendueRelative(t_cadrage& pv_cadrage) {
  t_etendue e;
  // The view starts as 0 to 1 across and -0.1 to 0.1 upwards, so small cambers do not fill the
  // whole height. No relative margin is added in this mode.
  e.minX = 0, e.maxX = 1, e.minY = -0.1, e.maxY = 0.1;
  e.vide = false;
  const t_liste_GraphicElement& liste = *FListeElements;
  for (int32_t i = 0; i < liste.Count(); ++i) {
    const t_GraphicElement* el = liste.element(i);
    if (!el || !el->Dessiner || !el->UtilisePourCadrage || el->UseCanvasCoordinates) continue;
    if (el->Spline && el->Spline->EstOk()) {
      float front = 0, draft = 0, camber = 0, back = 0, entree = 0, sortie = 0, c50 = 0;
      el->Spline->SortirValeur(front, draft, camber, back, entree, sortie, c50, 100);
      if (camber < 0 && FAbsoluEnRelatif) camber = -camber;
      // Only the camber matters for a spline, so it is paired with an abscissa already in the
      // range, which leaves the width as it is.
      e.ajouter(e.minX, camber);
    }
    if (el->Courbe) {
      t_etendue boite;
      t_polygone_2d& poly = el->Courbe->Polygone2d_adim();
      for (int32_t k = 0; k < poly.Count(); ++k) boite.ajouter(poly.get_element(k)[0], poly.get_element(k)[1]);
      // The curve's box replaces the extent found so far, the default one included, and later
      // elements extend that box.
      if (!boite.vide) e = boite;
    }
    if (el->ListePoints)
      for (const t_vect2& p : el->ListePoints->Items()) e.ajouter(p[0], p[1]);
  }
  appliquerHistorique(e);
  // A flat curve alone would give a zero span.
  if (std::fabs(e.maxY - e.minY) < kSpanMin) e.minY -= kElargissementSpan, e.maxY += kElargissementSpan;
  if (std::fabs(e.maxX - e.minX) < kSpanMin) e.minX -= kElargissementSpan, e.maxX += kElargissementSpan;
  pv_cadrage.CadreMinX = float(e.minX), pv_cadrage.CadreMinY = float(e.minY);
  pv_cadrage.CadreMaxX = float(e.maxX), pv_cadrage.CadreMaxY = float(e.maxY);
}

void TGraphicEditor32::AjusterEchelles(int32_t p_width, int32_t p_height, t_cadrage& c) {
  const double M = FMarge;
  const double lw = p_width - 2 * M, lh = p_height - 2 * M;
  if (FOrthonorme || FRepereRelatif || FPolaire) {
    // With equal scales required, the range is widened in one direction and never cropped. A range
    // of 10 by 10 on a drawable area of 200 by 100 has ratios 1 and 0.5, so X becomes 20 wide
    // about its centre and both scales are 10 pixels per unit.
    const double sx = double(c.CadreMaxX) - c.CadreMinX, sy = double(c.CadreMaxY) - c.CadreMinY;
    const double rapportDonnees = sy / sx, rapportEcran = lh / lw;
    if (rapportDonnees > rapportEcran) {
      const double cx = (double(c.CadreMaxX) + c.CadreMinX) / 2, demi = sy / rapportEcran / 2;
      c.CadreMinX = float(cx - demi), c.CadreMaxX = float(cx + demi);
    } else {
      const double cy = (double(c.CadreMaxY) + c.CadreMinY) / 2, demi = sx * rapportEcran / 2;
      c.CadreMinY = float(cy - demi), c.CadreMaxY = float(cy + demi);
    }
  }
  c.decX = float(M);
  c.decY = float(M);
  // Outside the equal-scale modes the two scales are independent, and each direction fills its
  // side of the surface.
  c.echY = float(lh / (double(c.CadreMaxY) - c.CadreMinY));
  c.echX = float(lw / (double(c.CadreMaxX) - c.CadreMinX));
}

// ---- Coordinates ------------------------------------------------------------------------

t_vect2 TGraphicEditor32::ReelToCanvasCadrage(const t_vect2& p, int32_t p_width, int32_t p_height, t_cadrage& c) {
  // A conversion can reframe when cadreOk is false, so the size given must be that of the surface
  // the framing belongs to.
  CalculerCadre(p_width, p_height, c);
  // Canvas Y grows downwards, hence the subtraction from the height. With a height of 120, a
  // margin of 10, a frame starting at 0 and 10 pixels per unit, Y = 0 falls at 110 and Y = 10 at
  // 10.
  return {float((double(p[0]) - c.CadreMinX) * c.echX + c.decX),
          float(p_height - ((double(p[1]) - c.CadreMinY) * c.echY + c.decY))};
}

t_vect2 TGraphicEditor32::CanvasToReelCadrage(const t_vect2& p, int32_t p_width, int32_t p_height, t_cadrage& c) {
  CalculerCadre(p_width, p_height, c);
  return {float((double(p[0]) - c.decX) / c.echX + c.CadreMinX),
          float((double(p_height) - p[1] - c.decY) / c.echY + c.CadreMinY)};
}

t_vect2 TGraphicEditor32::ReelToCanvas(const t_vect2& p) { return ReelToCanvasCadrage(p, width(), height(), f_cadrage); }

t_vect2 TGraphicEditor32::CanvasToReel(const t_vect2& p) { return CanvasToReelCadrage(p, width(), height(), f_cadrage); }

float TGraphicEditor32::DistXReelToCanvasCadrage(float p_dist, int32_t p_width, int32_t p_height, t_cadrage& c) {
  CalculerCadre(p_width, p_height, c);
  // A length takes the scale alone, without the frame's origin or the margin.
  return p_dist * c.echX;
}

float TGraphicEditor32::DistXReelToCanvas(float p_dist) {
  return DistXReelToCanvasCadrage(p_dist, width(), height(), f_cadrage);
}

float TGraphicEditor32::Epsilon() {
  // The real length of a diagonal of 3 by 3 pixels, about 4.24 pixels: at 10 pixels per unit it is
  // 0.424. It shrinks as the view zooms in.
  const t_vect2 a = CanvasToReel(t_vect2{0, 0}), b = CanvasToReel(t_vect2{3, 3});
  return float(std::hypot(double(b[0]) - a[0], double(b[1]) - a[1]));
}

t_vect2 TGraphicEditor32::PolaireToReel(const t_vect2& p) const {
  double a = p[0];
  // The reversal comes before the quarter turn, and ReelToPolaire undoes them in the opposite
  // order. With both set, 30 becomes -30, then 60; on the way back 60 becomes -30, then 30.
  if (FSensPolaireInverse) a = -a;
  if (FAxeOriginePolaireVert) a += 90;
  a *= M_PI / 180.0;
  return {float(p[1] * std::cos(a)), float(p[1] * std::sin(a))};
}

t_vect2 TGraphicEditor32::ReelToPolaire(const t_vect2& p) const {
  const double x = p[0], y = p[1];
  // The origin has no angle; 0 is returned for it.
  if (x * x + y * y < 1e-20) return {0, 0};
  double a, r;
  // Close to the vertical axis y / x would overflow or lose its meaning, so the angle and the
  // radius are read from y directly.
  if (std::fabs(x) < 1e-10) {
    a = y > 0 ? M_PI / 2 : -M_PI / 2;
    r = y > 0 ? y : -y;
  } else {
    a = std::atan(y / x);
    // atan only covers the right half-plane, so points on the left are moved by half a turn. For
    // (-1, 1) it gives -45 degrees, corrected to 135, and the radius -1 / cos(135) is 1.414,
    // positive as it should be.
    if (x < 0) a = a > 0 ? a - M_PI : a + M_PI;
    r = x / std::cos(a);
  }
  a *= 180.0 / M_PI;
  if (FAxeOriginePolaireVert) a -= 90;
  if (FSensPolaireInverse) a = -a;
  // The quarter turn and the reversal together can bring the angle up to 270, which becomes -90
  // here.
  if (a > 180) a -= 360;
  return {float(a), float(r)};
}

// ---- Zoom and pan -----------------------------------------------------------------------

void TGraphicEditor32::ResetCadrageHistorique() {
  // Reversed bounds stand for an empty history, which the next framing with FCadrageHistorique set
  // fills.
  f_cadreHistoriqueMinX = 1e10f, f_cadreHistoriqueMinY = 1e10f;
  f_cadreHistoriqueMaxX = -1e10f, f_cadreHistoriqueMaxY = -1e10f;
}

void TGraphicEditor32::Recadrer() {
  // cadreOk is left as it is, so the automatic frame appears once something clears it, such as
  // Retracer(true) called from the OnDessiner handler.
  f_FixedRanges = false;
  ResetCadrageHistorique();
  FCadrageHistorique = true;
  declencherDessiner();
}

void TGraphicEditor32::ZoomIn(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
  ZoomerAutourDe(p_X, p_Y, true, p_ZoomLimits, p_FactZoomMax);
}

void TGraphicEditor32::ZoomOut(int32_t p_X, int32_t p_Y, bool p_ZoomLimits, float p_FactZoomMax) {
  ZoomerAutourDe(p_X, p_Y, false, p_ZoomLimits, p_FactZoomMax);
}

bool TGraphicEditor32::ZoomMolette(int32_t p_X, int32_t p_Y, bool p_versLeBas, bool p_inverse, float p_FactZoomMax) {
  // False tells the caller that the point was outside and nothing was done; true is returned even
  // when the limits refuse the zoom.
  if (p_X < 0 || p_Y < 0 || p_X > width() || p_Y > height()) return false;
  // Wheel down zooms in, and p_inverse swaps the two directions.
  if (p_versLeBas != p_inverse)
    ZoomIn(p_X, p_Y, /*p_ZoomLimits=*/true, p_FactZoomMax);
  else
    ZoomOut(p_X, p_Y, /*p_ZoomLimits=*/true, p_FactZoomMax);
  return true;
}

void TGraphicEditor32::ZoomerAutourDe(int32_t p_X, int32_t p_Y, bool p_in, bool p_ZoomLimits, float p_FactZoomMax) {
  CalculerCadre(width(), height(), f_cadrage);
  const t_cadrage avant = f_cadrage;
  const bool fixeAvant = f_FixedRanges;
  f_FixedRanges = true;
  // With the history on, appliquerHistorique would join the new range to the old one, and zooming
  // in would have no effect.
  FCadrageHistorique = false;
  f_minXminY = {avant.CadreMinX, avant.CadreMinY};
  f_maxXmaxY = {avant.CadreMaxX, avant.CadreMaxY};
  const t_vect2 P = CanvasToReel(p_X, p_Y);
  double SX = double(f_maxXmaxY[0]) - f_minXminY[0], SY = double(f_maxXmaxY[1]) - f_minXminY[1];
  double VX = SX, VY = SY;
  // After automatic framing the margins are taken off, so that VX and VY compare with the bare
  // content. Ranges that were already fixed carry no margin to remove.
  if (!fixeAvant) VX -= 2 * margeRetiree(SX), VY -= 2 * margeRetiree(SY);
  const double fx = (P[0] - double(f_minXminY[0])) / SX, fy = (P[1] - double(f_minXminY[1])) / SY;
  const double facteur = p_in ? kFacteurZoomAvant : kFacteurZoomArriere;
  SX *= facteur, SY *= facteur, VX *= facteur, VY *= facteur;
  // The content is measured with a copy of the framing, so the current one stays as it is for the
  // decisions below.
  t_cadrage mesure = f_cadrage;
  const t_etendue contenu = FPolaire ? EtendueContenuPolaire()
                                     : EtendueContenu(/*p_geometrie=*/true, /*p_titres=*/true, nullptr, width(),
                                                      height(), mesure);
  double CW = 0, CH = 0;
  bool auDela = false;
  if (!contenu.vide) {
    CW = contenu.maxX - contenu.minX, CH = contenu.maxY - contenu.minY;
    // The direction in which the content is relatively larger decides. A content of 10 by 20 has
    // ratio 2 and a view of 30 by 24 ratio 0.8, so heights are compared, and 24 > 20 means the
    // view is beyond the content. A content of no width gives an infinite ratio, which also
    // compares heights.
    auDela = (VY / VX < CH / CW) ? VY > CH : VX > CW;
  }
  if (p_ZoomLimits && auDela) {
    f_FixedRanges = false;
    // Past the limit the view returns to the automatic frame once; further steps there skip the
    // redraw.
    if (!f_IsReCadre) {
      ResetCadrageHistorique();
      FCadrageHistorique = true;
      Retracer(true);
    }
    // Set after Retracer, which clears it.
    f_IsReCadre = true;
  } else if (!p_in || (SX > CW * p_FactZoomMax && SY > CH * p_FactZoomMax)) {
    // The point under the pointer keeps its share of the frame. From 0 to 10 with the pointer at
    // 2.5, a quarter, zooming out gives a span of 12 and the range -0.5 to 11.5, where 2.5 is
    // still at a quarter. Zooming in gets here only while both new spans stay above the content's
    // size times p_FactZoomMax.
    f_maxXmaxY = {float(P[0] + SX * (1 - fx)), float(P[1] + SY * (1 - fy))};
    f_minXminY = {float(P[0] - SX * fx), float(P[1] - SY * fy)};
    Retracer(true);
  }
  declencherDessiner();
}

void TGraphicEditor32::DeplacerVue(int32_t p_X, int32_t p_Y) {
  CalculerCadre(width(), height(), f_cadrage);
  f_FixedRanges = true;
  FCadrageHistorique = false;
  f_minXminY = {f_cadrage.CadreMinX, f_cadrage.CadreMinY};
  f_maxXmaxY = {f_cadrage.CadreMaxX, f_cadrage.CadreMaxY};
  // p_X and p_Y are a displacement in pixels, and the difference of two conversions leaves only
  // the scale. At 10 pixels per unit, (20, 0) moves the frame 2 units to the right, so the drawing
  // slides 20 pixels to the left; a positive p_Y lowers the frame and the drawing rises.
  const t_vect2 A = CanvasToReel(0, 0), B = CanvasToReel(p_X, p_Y);
  const float dx = B[0] - A[0], dy = B[1] - A[1];
  f_minXminY = {f_minXminY[0] + dx, f_minXminY[1] + dy};
  f_maxXmaxY = {f_maxXmaxY[0] + dx, f_maxXmaxY[1] + dy};
  Retracer(true);
}
