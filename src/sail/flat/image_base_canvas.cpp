// The canvas flat panel: construction, geometry queries, transforms, tracked ids, stream
// record; and the list of canvas panels.

#include "sail/flat/image_base_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_liste_bezier.h"
#include "platform/streams.h"

namespace {

// The position a tracked id without a point takes, and the bound below which a position
// is a real one.
constexpr float kPointHorsCanvas = 1e10f;
// The gap between 9e9 and 1e10 leaves room for a placeholder that was shifted with the other
// positions: 1e10 moved by 5000 still exceeds this bound, so its id still reads back as absent.
constexpr float kLimitePointCanvas = 9e9f;
constexpr float kCadreVideCanvas = 1e10f;

// A chain whose polygon has no points is skipped, so an empty box never enters the union.
void uniPolygoneCanvas(t_cadre& pv_cadre, t_bezier& p_chaine) {
  if (p_chaine.Polygone().Count() == 0) return;
  UnionCadres(pv_cadre, p_chaine.Polygone().Cadre(true));
}

void uniListeCanvas(t_cadre& pv_cadre, const t_liste_bezier* p_liste) {
  if (!p_liste) return;
  for (const auto& chaine : p_liste->Items())
    if (chaine) uniPolygoneCanvas(pv_cadre, *chaine);
}

// Null lists and null entries are skipped, so p_op always receives an existing chain.
template <typename Op>
void pourChaqueChaine(t_liste_bezier* p_liste, Op p_op) {
  if (!p_liste) return;
  for (const auto& chaine : p_liste->Items())
    if (chaine) p_op(*chaine);
}

// Counterclockwise for a positive angle: (1, 0) with c = 0 and s = 1 gives (0, 1). The products
// are computed in double and rounded to float once, at the end.
t_vect2 tournerCanvas(const t_vect2& v, double c, double s) {
  return {float(v[0] * c - v[1] * s), float(v[0] * s + v[1] * c)};
}

// The 14 tracked ids, in their stream order.
std::array<int32_t*, 14> idsASuivre(t_indice_points_coutures& c, t_ImageBase& p) {
  // The six seam ids point into c, the other eight straight into the panel. A caller that passes a
  // copy as c and writes through these pointers changes the panel at once for the eight, but must
  // store c back for the six.
  return {&c.point1_bas,          &c.point2_bas,          &c.point1_haut,
          &c.point2_haut,         &c.pointmid_bas,        &c.pointmid_haut,
          &p.f_idDroitFil1,       &p.f_idDroitFil2,       &p.f_idDroitFil3,
          &p.f_idDroitFil4,       &p.f_indicePosMarquage, &p.f_indiceDirMarquage,
          &p.f_indicePosMarquage2, &p.f_indiceDirMarquage2};
}

void ecrireVecteurMarquage(TStream& s, const t_vect2& v) {
  WriteExtendedToStream(s, v[0]);
  WriteExtendedToStream(s, v[1]);
}

// Two separate statements keep x before y, the order ecrireVecteurMarquage writes them in.
t_vect2 lireVecteurMarquage(TStream& s) {
  const float x = float(ReadExtendedFromStream(s));
  const float y = float(ReadExtendedFromStream(s));
  return {x, y};
}

}  // namespace

// ---- Construction ----

t_ImageBase_canvas::t_ImageBase_canvas() = default;
t_ImageBase_canvas::~t_ImageBase_canvas() = default;

// The selection always restarts on the outline with no internal element chosen, whatever the
// source had; p_copieSelection is only handed on to the copies of the curves.
std::unique_ptr<t_ImageBase_canvas> t_ImageBase_canvas::copie(const t_ImageBase& p_source,
                                                              bool p_copieSelection) {
  auto panneau = std::make_unique<t_ImageBase_canvas>();
  panneau->f_type_select = kSelectionContour;
  panneau->f_num_interne_select = -1;
  // A source that is not a canvas panel has no curves to give: the new panel then gets only what
  // copierDepuis takes, and its curves stay as the constructor left them.
  if (const auto* source = dynamic_cast<const t_ImageBase_canvas*>(&p_source))
    panneau->copierCanvas(*source, p_copieSelection);
  panneau->Reserver(p_source.Count());
  panneau->copierDepuis(p_source);
  return panneau;
}

// Deep copy of the curves, so the two panels share none of them. A curve or list missing in the
// source becomes null here, which also drops what this panel held before. The selection fields
// f_type_select and f_num_interne_select are left to the caller.
void t_ImageBase_canvas::copierCanvas(const t_ImageBase_canvas& p_source, bool p_copieSelection) {
  if (&p_source == this) return;
  f_couleurs = p_source.f_couleurs;
  f_contour = p_source.f_contour ? t_bezier::copie(*p_source.f_contour, p_copieSelection) : nullptr;
  f_decoupes_internes = p_source.f_decoupes_internes
                            ? t_liste_bezier::copie(*p_source.f_decoupes_internes, p_copieSelection)
                            : nullptr;
  f_traces_internes = p_source.f_traces_internes
                          ? t_liste_bezier::copie(*p_source.f_traces_internes, p_copieSelection)
                          : nullptr;
  f_posdirMarquageOk = p_source.f_posdirMarquageOk;
  f_posMarquage = p_source.f_posMarquage;
  f_dirMarquage = p_source.f_dirMarquage;
  f_posFinMarquage = p_source.f_posFinMarquage;
  f_posdirMarquage2Ok = p_source.f_posdirMarquage2Ok;
  f_posMarquage2 = p_source.f_posMarquage2;
  f_dirMarquage2 = p_source.f_dirMarquage2;
  f_posFinMarquage2 = p_source.f_posFinMarquage2;
}

// Frees the curves only; colours, marking positions, texts and the base class's points stay. The
// queries and transforms below test for null, so the panel can still be used afterwards.
void t_ImageBase_canvas::Destroy() {
  f_contour.reset();
  f_decoupes_internes.reset();
  f_traces_internes.reset();
}

// The base part is replaced first, then the curves. With a source that is not a canvas panel, this
// panel keeps its current curves.
void t_ImageBase_canvas::Transferer(const t_ImageBase& p_source) {
  if (&p_source == this) return;
  t_ImageBase::Transferer(p_source);
  if (const auto* source = dynamic_cast<const t_ImageBase_canvas*>(&p_source))
    copierCanvas(*source, /*p_copieSelection=*/false);
}

void t_ImageBase_canvas::initialiseLaize() {
  // Old curves go first, so the new outline holds nothing but the element built below.
  Destroy();
  f_contour = std::make_unique<t_bezier>();
  // Both lists are created empty rather than left null, so the stream record marks them as
  // present.
  f_decoupes_internes = std::make_unique<t_liste_bezier>();
  f_traces_internes = std::make_unique<t_liste_bezier>();
  auto element = std::make_unique<t_element_bezier>();
  // The four control points mirror each other about x = 0: the ends at (±0.5, −0.5), the inner two
  // at (±0.3, −0.2).
  element->set_point_controle(0, {-0.5f, -0.5f});
  element->set_point_controle(1, {-0.3f, -0.2f});
  element->set_point_controle(2, {0.3f, -0.2f});
  element->set_point_controle(3, {0.5f, -0.5f});
  f_contour->ajoute(std::move(element));
  f_contour->diviser(0.5f);
  InitDessin();
}

// ---- Geometry queries ----

t_cadre t_ImageBase_canvas::Get_cadre() const {
  t_cadre c;
  // The bounds start inverted, so the first point replaces all four. The extents come from the
  // outline curve's polygon, not from the base class's point list.
  c.minX = kCadreVideCanvas;
  c.minY = kCadreVideCanvas;
  c.MaxX = -kCadreVideCanvas;
  c.MaxY = -kCadreVideCanvas;
  if (f_contour)
    for (const t_vect2& p : f_contour->Polygone().Items()) {
      c.minX = std::min(c.minX, p[0]);
      c.MaxX = std::max(c.MaxX, p[0]);
      c.minY = std::min(c.minY, p[1]);
      c.MaxY = std::max(c.MaxY, p[1]);
    }
  // Without an outline point the bounds are still inverted and both sizes come out as −2e10, so a
  // negative size means an empty outline.
  c.hauteur = c.MaxY - c.minY;
  c.largeur = c.MaxX - c.minX;
  return c;
}

t_cadre t_ImageBase_canvas::Get_cadreAvecElemsInternes() const {
  t_cadre c = Get_cadre();
  uniListeCanvas(c, f_traces_internes.get());
  uniListeCanvas(c, f_decoupes_internes.get());
  return c;
}

// Measured on the curve at each call; the base class's cached area (f_Surface, f_surface_ok) is
// neither read nor updated.
float t_ImageBase_canvas::Get_Surface() const { return f_contour ? f_contour->surface() : 0.0f; }

float t_ImageBase_canvas::Get_Ldev() const { return f_contour ? f_contour->Ldev() : 0.0f; }

t_vect2 t_ImageBase_canvas::Get_centre() const {
  return f_contour ? f_contour->centre() : t_vect2{0, 0};
}

void t_ImageBase_canvas::InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const {
  t_cadre c;
  if (f_contour && f_contour->Count() > 0) {
    c = Get_cadre();
  } else {
    // Unlike Get_cadre, an empty outline yields a 2 by 2 square around the origin, so the frame
    // never starts from inverted bounds. Cuts and tracings are then joined to it.
    c.minX = -1;
    c.MaxX = 1;
    c.minY = -1;
    c.MaxY = 1;
  }
  uniListeCanvas(c, f_decoupes_internes.get());
  uniListeCanvas(c, f_traces_internes.get());
  MinX = c.minX;
  MaxX = c.MaxX;
  MinY = c.minY;
  MaxY = c.MaxY;
}

// ---- Transforms ----

template <typename ChaineOp, typename PointOp, typename VecteurOp>
void t_ImageBase_canvas::transformerCanvas(ChaineOp p_chaine, PointOp p_point, VecteurOp p_vecteur) {
  // Shared path of the transforms below: p_chaine changes each curve in place, p_point maps the
  // marking positions and p_vecteur the marking directions. Texts are not handled here, so each
  // caller must transform f_liste_ecriture itself. The base class's points are not touched.
  if (f_contour) p_chaine(*f_contour);
  pourChaqueChaine(f_decoupes_internes.get(), p_chaine);
  pourChaqueChaine(f_traces_internes.get(), p_chaine);
  for (t_vect2* p : {&f_posMarquage, &f_posFinMarquage, &f_posMarquage2, &f_posFinMarquage2})
    *p = p_point(*p);
  // Directions take only the part of the transform without displacement. Mirrored about y = 3, the
  // position (1, 1) becomes (1, 5), while the direction (1, 1) becomes (1, −1).
  for (t_vect2* v : {&f_dirMarquage, &f_dirMarquage2}) *v = p_vecteur(*v);
}

// The amounts are subtracted: Translation(2, 1) takes a marking position from (5, 5) to (3, 4).
// Directions are returned unchanged.
void t_ImageBase_canvas::Translation(float X, float Y) {
  transformerCanvas([X, Y](t_bezier& b) { b.Translation(X, Y); },
                    [X, Y](const t_vect2& p) { return t_vect2{p[0] - X, p[1] - Y}; },
                    [](const t_vect2& v) { return v; });
  f_liste_ecriture.Translation(X, Y);
}

// Turns about the origin, so a position and a direction follow the same formula and one lambda
// serves for both.
void t_ImageBase_canvas::Pivote(float p_Angle) {
  const double c = std::cos(double(p_Angle)), s = std::sin(double(p_Angle));
  auto tourner = [c, s](const t_vect2& p) { return tournerCanvas(p, c, s); };
  transformerCanvas([p_Angle](t_bezier& b) { b.Pivote(p_Angle); }, tourner, tourner);
  f_liste_ecriture.Pivote(p_Angle);
}

void t_ImageBase_canvas::SymetrieAxeX2(float p_y) {
  transformerCanvas([p_y](t_bezier& b) { b.SymetrieAxeX(p_y); },
                    [p_y](const t_vect2& p) { return t_vect2{p[0], 2 * p_y - p[1]}; },
                    [](const t_vect2& v) { return t_vect2{v[0], -v[1]}; });
  f_liste_ecriture.SymetrieAxeX(p_y);
}

void t_ImageBase_canvas::SymetrieAxeY2(float p_x) {
  transformerCanvas([p_x](t_bezier& b) { b.SymetrieAxeY(p_x); },
                    [p_x](const t_vect2& p) { return t_vect2{2 * p_x - p[0], p[1]}; },
                    [](const t_vect2& v) { return t_vect2{-v[0], v[1]}; });
  f_liste_ecriture.SymetrieAxeY(p_x);
}

// The marks turn about p1 by the signed angle from p1→p2 to +x, computed here; curves and texts
// receive the two points instead. Here the texts turn too, whereas the base operation leaves them
// in place.
void t_ImageBase_canvas::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
  const t_vect2 d{p2[0] - p1[0], p2[1] - p1[1]};
  const float a = angle_signe_vecteurs_2d(d, t_vect2{1, 0});
  transformerCanvas([&p1, &p2](t_bezier& b) { b.RotationHoriz(p1, p2); },
                    [&p1, a](const t_vect2& p) { return TurnAboutPointPolar(p, p1, a); },
                    [a](const t_vect2& v) { return tournerCanvas(v, std::cos(double(a)), std::sin(double(a))); });
  f_liste_ecriture.RotationHoriz(p1, p2);
}

// Same scheme as RotationHoriz, with p1→p3 as the target direction instead of +x. Positions turn
// about p1, directions only by the angle.
void t_ImageBase_canvas::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
  const float a = angle_signe_vecteurs_2d(t_vect2{p2[0] - p1[0], p2[1] - p1[1]},
                                          t_vect2{p3[0] - p1[0], p3[1] - p1[1]});
  transformerCanvas([&](t_bezier& b) { b.Rotation3pts(p1, p2, p3); },
                    [&p1, a](const t_vect2& p) { return TurnAboutPointPolar(p, p1, a); },
                    [a](const t_vect2& v) { return tournerCanvas(v, std::cos(double(a)), std::sin(double(a))); });
  f_liste_ecriture.Rotation3pts(p1, p2, p3);
}

// Directions are scaled like positions, so their length and angle can change: (1, 1) scaled by 2
// on 'X' becomes (2, 1). The test is case-sensitive, so 'x' scales y.
void t_ImageBase_canvas::ChangeEchelle(char p_Axe, float p_Coeff) {
  auto echelle = [p_Axe, p_Coeff](const t_vect2& p) {
    return p_Axe == 'X' ? t_vect2{p[0] * p_Coeff, p[1]} : t_vect2{p[0], p[1] * p_Coeff};
  };
  transformerCanvas([p_Axe, p_Coeff](t_bezier& b) { b.ChangeEchelle(p_Axe, p_Coeff); }, echelle, echelle);
  f_liste_ecriture.ChangeEchelle(p_Axe, p_Coeff);
}

void t_ImageBase_canvas::ChangeEchelleXY(float p_Coeff) {
  auto echelle = [p_Coeff](const t_vect2& p) { return t_vect2{p[0] * p_Coeff, p[1] * p_Coeff}; };
  transformerCanvas([p_Coeff](t_bezier& b) { b.ChangeEchelleXY(p_Coeff); }, echelle, echelle);
  f_liste_ecriture.ChangeEchelleXY(p_Coeff);
}

// ---- Writers ----

void t_ImageBase_canvas::EcrireISO(const std::string&) {
  HoteLogiciel().Informer("prevenir rw, on ne doit pas passer par ici!!!!");
}

// ---- Tracked ids ----

void t_ImageBase_canvas::remplirListePointsASuivre(t_liste_vect2& p_liste_points_a_suivre) {
  // One position is added per id, in the order of idsASuivre, and an id without a point still
  // fills its slot. With f_idDroitFil3 at −1, for example, the ninth position added is (1e10,
  // 1e10). The order must hold, since recupererListePointsASuivre matches by rank alone.
  t_indice_points_coutures coutures = f_points_coutures;
  for (int32_t* id : idsASuivre(coutures, *this)) {
    // An empty outline has no point to give an id.
    if (*id < 0 || !f_contour || f_contour->Count() == 0)
      p_liste_points_a_suivre.Ajouter({kPointHorsCanvas, kPointHorsCanvas});
    else
      p_liste_points_a_suivre.Ajouter(f_contour->get_point_controle(*id));
  }
}

// Counterpart of remplirListePointsASuivre: once the outline has been changed, each id is found
// again from the position that followed the change. A placeholder position, or a panel without an
// outline, gives −1.
void t_ImageBase_canvas::recupererListePointsASuivre(t_liste_vect2& p_liste_points_a_suivre) {
  t_indice_points_coutures coutures = f_points_coutures;
  const std::array<int32_t*, 14> ids = idsASuivre(coutures, *this);
  // A list shorter than 14 updates only the leading ids; the others keep their values.
  for (size_t k = 0; k < ids.size() && int32_t(k) < p_liste_points_a_suivre.Count(); ++k) {
    const t_vect2 p = p_liste_points_a_suivre.get_element(int32_t(k));
    *ids[k] = (std::fabs(p[0]) < kLimitePointCanvas && f_contour) ? f_contour->indicePointLePlusProche(p) : -1;
  }
  // The six seam ids were changed in the local copy only and take effect here; the other eight
  // were already written into the panel.
  Set_points_coutures(coutures);
}

// ---- Stream record ----

void t_ImageBase_canvas::ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType) const {
  // The stamp comes before everything else, because the reader needs it to interpret the base
  // block and the curves.
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  t_ImageBase::ecrireLaizeTostream(p_stream, p_version, p_reelType);
  WriteIntegerToStream(p_stream, f_type_select);
  WriteIntegerToStream(p_stream, f_num_interne_select);
  const TCouleurs& c = f_couleurs;
  // The colours carry no tag, so this order must stay identical to the one in LireLaizeFromStream.
  for (TColor v : {c.LaizeNonSelect, c.DecoupeInterneSelect, c.TraceSelect, c.PointNonSelect,
                   c.ContourSelect, c.PointSelect, c.Fond})
    WriteColorToStream(p_stream, v);
  // Each optional curve or list is preceded by a presence flag; nothing follows a false one.
  WriteBooleanToStream(p_stream, bool(f_contour));
  if (f_contour) f_contour->ecrire_sur_stream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, bool(f_decoupes_internes));
  if (f_decoupes_internes) f_decoupes_internes->ecrire_sur_stream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, bool(f_traces_internes));
  if (f_traces_internes) f_traces_internes->ecrire_sur_stream(p_stream, p_version, p_reelType);
  // The three vectors are written even when the flag is false, so this part of the record has a
  // fixed layout. The order is start, direction, end.
  WriteBooleanToStream(p_stream, f_posdirMarquageOk);
  for (const t_vect2* v : {&f_posMarquage, &f_dirMarquage, &f_posFinMarquage}) ecrireVecteurMarquage(p_stream, *v);
  WriteBooleanToStream(p_stream, f_posdirMarquage2Ok);
  for (const t_vect2* v : {&f_posMarquage2, &f_dirMarquage2, &f_posFinMarquage2})
    ecrireVecteurMarquage(p_stream, *v);
}

void t_ImageBase_canvas::LireLaizeFromStream(TStream& p_stream, const t_chaine8&,
                                             t_ReelTypeEnum p_reelType) {
  // The record's own stamp governs what follows.
  t_chaine8 version;
  // The caller's version is ignored; the one read here is passed to the base block and to each
  // curve.
  p_stream.ReadBuffer(version.chars.data(), int64_t(version.chars.size()));
  t_ImageBase::LireLaizeFromStream(p_stream, version, p_reelType);
  f_type_select = ReadIntegerFromStream(p_stream);
  f_num_interne_select = ReadIntegerFromStream(p_stream);
  TCouleurs& c = f_couleurs;
  for (TColor* v : {&c.LaizeNonSelect, &c.DecoupeInterneSelect, &c.TraceSelect, &c.PointNonSelect,
                    &c.ContourSelect, &c.PointSelect, &c.Fond})
    *v = ReadColorFromStream(p_stream);
  // An outline already present is reused for reading, and one the record lacks is freed, so the
  // panel ends with the same presence as the panel written.
  if (ReadBooleanFromStream(p_stream)) {
    if (!f_contour) f_contour = std::make_unique<t_bezier>();
    f_contour->Lire_Stream(p_stream, version, p_reelType);
  } else {
    f_contour.reset();
  }
  // Cuts come before tracings, as in the writer. Both have the same type, so swapping them would
  // exchange their contents without any error.
  for (std::unique_ptr<t_liste_bezier>* liste : {&f_decoupes_internes, &f_traces_internes}) {
    if (ReadBooleanFromStream(p_stream)) {
      if (!*liste) *liste = std::make_unique<t_liste_bezier>();
      (*liste)->Lire_Stream(p_stream, version, p_reelType);
    } else {
      liste->reset();
    }
  }
  f_posdirMarquageOk = ReadBooleanFromStream(p_stream);
  f_posMarquage = lireVecteurMarquage(p_stream);
  f_dirMarquage = lireVecteurMarquage(p_stream);
  f_posFinMarquage = lireVecteurMarquage(p_stream);
  f_posdirMarquage2Ok = ReadBooleanFromStream(p_stream);
  f_posMarquage2 = lireVecteurMarquage(p_stream);
  f_dirMarquage2 = lireVecteurMarquage(p_stream);
  f_posFinMarquage2 = lireVecteurMarquage(p_stream);
}

// ---- List of canvas panels ----

t_ListeImageBaseCanvas::t_ListeImageBaseCanvas() : f_ind_lz_select(std::make_unique<t_liste_indice>()) {
  // The selection starts with index 0 although the list holds no panel yet, so a selected index
  // must be checked against Count() before use.
  f_ind_lz_select->ajouter(0);
}

void t_ListeImageBaseCanvas::Destroy() {
  // The selection list itself is freed, not just emptied, so f_ind_lz_select is null from here on.
  // The panels then go one by one, from the first.
  f_ind_lz_select.reset();
  while (!f_items.empty()) f_items.erase(f_items.begin());
}

// Null for an index outside the list. The sums below allow for null entries, so a valid index may
// yield null as well.
const t_ImageBase_canvas* t_ListeImageBaseCanvas::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

// as_const selects the const overload; without it this method would call itself without end.
// Removing the const is legitimate because this list is not const here.
t_ImageBase_canvas* t_ListeImageBaseCanvas::get_element(int32_t p_indice) {
  return const_cast<t_ImageBase_canvas*>(std::as_const(*this).get_element(p_indice));
}

// Null entries count for nothing and an empty list gives 0. Nothing is cached, so each call
// measures every panel again.
float t_ListeImageBaseCanvas::Get_Surface() const {
  float somme = 0;
  for (const auto& laize : f_items)
    if (laize) somme += laize->Get_Surface();
  return somme;
}

float t_ListeImageBaseCanvas::Get_Ldev() const {
  float somme = 0;
  for (const auto& laize : f_items)
    if (laize) somme += laize->Get_Ldev();
  return somme;
}
