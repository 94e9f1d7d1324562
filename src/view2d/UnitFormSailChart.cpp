// The sail chart window: layout, drawing, label placement and mouse editing.
#include "view2d/UnitFormSailChart.h"

#include <polyclipping/clipper.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/curseur_attente.h"
#include "platform/dialogs.h"
#include "platform/window_placement.h"
#include "chart/UnitSailChart.h"
#include "editor2d/window/graphic_editor32.h"

namespace {

// Clipper works on integers: chart units times this.
constexpr double kEchelleClipper = 1000.0;
// Clipper's own default cleaning distance.
constexpr double kDistanceNettoyage = 1.415;
// A visible part whose ends lie farther apart than this gets closed.
constexpr float kSeuilFermeture = 1e-8f;
// A white zone on the white background is drawn in this grey.
constexpr uint8_t kComposanteBlanche = 250, kGrisZoneBlanche = 220;
// With nothing selected, closed zones are filled at 100. Once there is a selection, the current
// zone (the first of the list) gets 200 and the others 80, further selected zones included.
constexpr int32_t kOpaciteSansSelection = 100, kOpaciteCourante = 200, kOpaciteAutres = 80;
constexpr float kTailleTitreZone = 9.0f;
constexpr int32_t kDecLectureX = 2, kDecLectureY = 12;
constexpr int32_t kDecimalesLecture = 2;
constexpr int32_t kLargeurFenetre = 760, kHauteurFenetre = 560, kHautDefaut = 100, kGaucheDefaut = 300;

// Red goes in the low byte and blue in the third: {255, 128, 0} gives 0x0080FF.
TColor couleurTColor(const t_coulRGB& c) { return TColor(c.R) | (TColor(c.G) << 8) | (TColor(c.B) << 16); }

// Stands in when TrimoraSoftware is null. The record is static, so a placement written to it by
// FormDestroy() can be read back by a later FormCreate() in the same run.
t_configRecord& configChartSecours() {
  static t_configRecord record;
  return record;
}

t_configRecord& configChart() { return TrimoraSoftware ? TrimoraSoftware->Config() : configChartSecours(); }

// The zone colour as drawn: white zones turn light grey on the white background.
TColor couleurAffichage(const t_coulRGB& c) {
  // The test is strict and needs all three components: 251, 251, 251 turns grey, while 250, 255,
  // 255 keeps its own colour.
  if (c.R > kComposanteBlanche && c.G > kComposanteBlanche && c.B > kComposanteBlanche)
    return couleurTColor(t_coulRGB{kGrisZoneBlanche, kGrisZoneBlanche, kGrisZoneBlanche});
  return couleurTColor(c);
}

// " [+3]", " [-2]" or nothing for an offset of 0.
std::string suffixeDecalage(float p_decalage) {
  // lrint has no defined result for NaN or infinity, so those count as 0. An offset of 0.4 also
  // rounds to 0 and gives no suffix.
  const long n = std::isfinite(p_decalage) ? std::lrint(p_decalage) : 0;
  if (n == 0) return "";
  // A negative number brings its own sign from to_string, so just the plus has to be added.
  return n > 0 ? " [+" + std::to_string(n) + "]" : " [" + std::to_string(n) + "]";
}

// A NaN or infinite offset becomes 0, as lrint would give an unspecified value for it.
int32_t arrondiPixels(float p_valeur) { return std::isfinite(p_valeur) ? int32_t(std::lrint(p_valeur)) : 0; }

// Scales and rounds each point to Clipper's integers: 12.3456 becomes 12346. The cleaning distance
// applies after scaling, so it merges points about 0.0014 chart units apart.
ClipperLib::Path versClipper(const t_liste_vect2& p_poly, bool p_fermer) {
  ClipperLib::Path chemin;
  chemin.reserve(size_t(p_poly.Count()) + 1);
  for (const t_vect2& p : p_poly.Items())
    chemin.emplace_back(ClipperLib::cInt(std::llrint(double(p[0]) * kEchelleClipper)),
                        ClipperLib::cInt(std::llrint(double(p[1]) * kEchelleClipper)));
  // The closing copy is added just when the ends differ, and the count test keeps front() off an
  // empty path.
  if (p_fermer && p_poly.Count() > 0 && !(p_poly.premier() == p_poly.dernier())) chemin.push_back(chemin.front());
  ClipperLib::CleanPolygon(chemin, kDistanceNettoyage);
  return chemin;
}

// The largest part of positive area (the first of equals); false when there is none.
bool plusGrandePartie(const ClipperLib::Paths& p_chemins, t_polygone_2d& pv_partie) {
  // Clipper gives holes a negative area, so starting from 0 with a strict comparison passes over
  // them as well as over empty paths.
  double aireMax = 0;
  const ClipperLib::Path* meilleur = nullptr;
  for (const ClipperLib::Path& chemin : p_chemins) {
    const double aire = ClipperLib::Area(chemin);
    if (aire > aireMax) {
      aireMax = aire;
      meilleur = &chemin;
    }
  }
  // pv_partie is emptied after this test, so a caller that gets false still has its polygon
  // unchanged.
  if (!meilleur) return false;
  pv_partie.vider();
  for (const ClipperLib::IntPoint& p : *meilleur)
    pv_partie.ajouter(t_vect2{float(double(p.X) / kEchelleClipper), float(double(p.Y) / kEchelleClipper)});
  // Clipper returns closed paths without repeating the first point, whereas the polygons here
  // carry an explicit closing copy.
  if (pv_partie.Count() > 0 && distance_2d(pv_partie.premier(), pv_partie.dernier()) > kSeuilFermeture)
    pv_partie.ajouter(pv_partie.premier());
  return true;
}

// The midpoint of the two crossings of the line through p_point along p_direction with the
// part, the nearest ones when the point lies inside; false unless exactly two are found.
bool centrerSurDroite(const t_polygone_2d& p_partie, const t_vect2& p_direction, t_vect2& pv_point) {
  // On entry pv_point is a point of the line, on success the midpoint: crossings at x = 2 and x =
  // 6 on a horizontal line give x = 4. On failure it keeps its value.
  t_res_idpoly res;
  if (p_partie.est_interieur(pv_point))
    IntersectionDroitePolyProchesOrientee(p_partie, pv_point, p_direction, res);
  else
    IntersectionDroitePolyOrienteePt(p_partie, pv_point, p_direction, res);
  if (res.nombre != 2) return false;
  pv_point = t_vect2{(res.point[0][0] + res.point[1][0]) * 0.5f, (res.point[0][1] + res.point[1][1]) * 0.5f};
  return true;
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------

TFormSailChart::TFormSailChart(QWidget* p_parent)
    : QWidget(p_parent, Qt::Window),
      f_listeZoneSelected(std::make_unique<t_liste_indice>()),
      f_SailChart(std::make_unique<t_SailChart>()),
      f_listePolydessin(std::make_unique<t_liste_polygone_2d>()) {
  setObjectName("FormSailChart");
  // Docked over the 3D view in read-only mode, the window paints its own background: the
  // strip of its tabs and close button is no hole onto the view.
  setAutoFillBackground(true);
  setWindowTitle("Sail chart - True wind");
  resize(kLargeurFenetre, kHauteurFenetre);
  // The controls must exist before FormCreate(), which sets up the editor and draws into it at
  // once.
  creerControles();
  FormCreate();
}

TFormSailChart::~TFormSailChart() {
  // Runs while the editor and the polygon list still exist, since it empties both. Qt deletes the
  // child widgets later, in the QWidget base destructor, when this class's members are already
  // gone.
  FormDestroy();
  // The children's destructors may still signal, after this destructor: cut them off first.
  for (QObject* enfant : findChildren<QObject*>()) disconnect(enfant, nullptr, this, nullptr);
}

void TFormSailChart::FormCreate() {
  const t_configWindow& w = configChart().confWindows.confFormSailChart;
  // A negative width marks a record with no stored placement. The window is then just moved, and
  // keeps the size set by the constructor.
  if (w.width < 0) {
    move(kGaucheDefaut, kHautDefaut);
  } else {
    setGeometry(w.left, w.top, w.width, w.height);
  }
  ShowCloseMessage(false);
  TGraphicEditor32& e = *GraphicEditor32Chart;
  // The ranges start free. A press on a zone's element fixes them later, in
  // GraphicEditor32ChartMouseDown().
  e.SetFixedRanges(false);
  e.SetCadrageHistorique(true);
  e.SetOrthonorme(false);
  e.SetDessinerLaGrille(true);
  e.SetDessinerLesAxes(true);
  e.SetDessinerLesAbscisses(true);
  e.SetDessinerLesOrdonnees(true);
  e.SetDessinerUnCadre(false);
  e.SetRepereRelatif(false);
  e.SetAbsoluEnRelatif(true);
  e.SetInverseXEnRelatif(false);
  e.SetMarge(10);
  e.SetCouleurFond(Color32(clWhite));
  e.Color = clWhite;
  e.setCursor(Qt::CrossCursor);
  e.SetAxeOriginePolaireVert(true);
  e.SetSensPolaireInverse(true);
  // TexteLecture() appends both strings as they stand, which is why the speed unit carries its own
  // leading space.
  e.f_UnitAbscisses = "°";
  e.f_UnitOrdonnees = " kn";
  TBXItemGetClipboardInfoForAdmin->setVisible(true);
  // Must be set before Dessiner(): rafraichirOutils() lowers this flag while it fills the controls
  // and then puts back the value it found.
  f_interfaceConnected = true;
  Dessiner();
  setAcceptDrops(true);
}

void TFormSailChart::FormDestroy() {
  // The guard makes a second call harmless to the stored placement, which is written once.
  if (f_detruite) return;
  f_detruite = true;
  setAcceptDrops(false);
  FillWindowRecord(configChart().confWindows.confFormSailChart, width(), height(), y(), x(), isVisible());
  // The elements hold raw pointers to polygons owned by f_listePolydessin, so they are removed
  // before the polygons are freed.
  GraphicEditor32Chart->ListeElements().vider();
  f_listePolydessin->vider();
}

void TFormSailChart::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // Runs at each show, so a window left outside the work area is brought back whenever it
  // reappears.
  FormShow();
}

void TFormSailChart::FormShow() {
  AjusterLargeurOutils();
  const QScreen* ecran = screen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  const QRect cadre = frameGeometry();
  // QRect's right() and bottom() name the last pixel inside, hence the + 1 for edges: a frame at x
  // = 100 and 760 wide has right() = 859 and passes 860.
  const TRect r = KeepInWorkArea(TRect{cadre.left(), cadre.top(), cadre.right() + 1, cadre.bottom() + 1},
                                 TRect{zone.left(), zone.top(), zone.right() + 1, zone.bottom() + 1});
  // For a top-level window move() takes the corner of the frame, the same reference as
  // frameGeometry(). The size is left alone even if the helper's rectangle differs.
  if (r.Left != cadre.left() || r.Top != cadre.top()) move(r.Left, r.Top);
}

// ---- Drawing ---------------------------------------------------------------------------

int32_t TFormSailChart::ZoneCourante() const {
  // The current zone is the first one selected, so the order of the list matters: the tools show
  // this zone and the drawing highlights it. -1 means no selection.
  return f_listeZoneSelected->Count() > 0 ? f_listeZoneSelected->get_valeur(0) : -1;
}

bool TFormSailChart::ZoneSelectionnee(int32_t p_indice) const { return f_listeZoneSelected->indice(p_indice) >= 0; }

// A zone is shown when its own flag is set and its group passes the filter. An empty filter lets
// every group through, and names are compared without regard to case. An index with no zone counts
// as not shown.
bool TFormSailChart::ZoneAffichee(int32_t p_indice) const {
  const t_ZoneSailChart* zone = f_SailChart->get_element(p_indice);
  if (!zone || !zone->f_visible) return false;
  if (f_listeZoneGroupFilter.empty()) return true;
  for (const std::string& groupe : f_listeZoneGroupFilter)
    if (AnsiSameText(groupe, zone->f_groupZone)) return true;
  return false;
}

void TFormSailChart::NettoyerFiltreGroupes() {
  // Removes the groups that no zone carries any more, hidden zones included in the search. If a
  // filter kept just a vanished name, it would hide the whole chart; once emptied, it shows all
  // visible zones again.
  std::erase_if(f_listeZoneGroupFilter, [this](const std::string& p_groupe) {
    const std::string haut = AnsiUpperCase(p_groupe);
    for (int32_t i = 0; i < f_SailChart->Count(); ++i)
      if (AnsiUpperCase(f_SailChart->get_element(i)->f_groupZone) == haut) return false;
    return true;
  });
}

// Finds the anchor of a zone's name. A curve uses its vertex nearest to GetBaryPoints(). A closed
// zone uses the middle of its largest part not covered by the other displayed closed zones, and
// falls back to its barycentre when there is no such part.
t_vect2 TFormSailChart::CalculerPositionTexteZone(int32_t p_typeZone, t_polygone_2d& p_contour,
                                                  const std::vector<t_polygone_2d*>& p_obstacles) {
  t_vect2 ancre = p_contour.GetBaryCentre();
  if (p_typeZone == 1) {
    const int32_t i = p_contour.trouveIndicePointPlusProche(p_contour.GetBaryPoints());
    return i >= 0 ? p_contour.get_element(i) : ancre;
  }
  // The search compares addresses: p_contour must be the very polygon listed by Dessiner(). One
  // that is absent belongs to a zone not shown, and gets the plain barycentre.
  if (std::find(p_obstacles.begin(), p_obstacles.end(), &p_contour) == p_obstacles.end()) return ancre;
  ClipperLib::Clipper clipper;
  clipper.AddPath(versClipper(p_contour, /*p_fermer=*/false), ClipperLib::ptSubject, true);
  for (t_polygone_2d* obstacle : p_obstacles)
    if (obstacle != &p_contour) clipper.AddPath(versClipper(*obstacle, /*p_fermer=*/true), ClipperLib::ptClip, true);
  ClipperLib::Paths resultat;
  // Positive filling counts just the areas wound counter-clockwise, so the subject and the
  // obstacles must all turn that way. Dessiner() sees to it before any label is placed.
  clipper.Execute(ClipperLib::ctDifference, resultat, ClipperLib::pftPositive, ClipperLib::pftPositive);
  t_polygone_2d partie;
  // Reached for a zone wholly covered by others, whose name then stays at its own barycentre.
  if (!plusGrandePartie(resultat, partie)) return ancre;
  const t_vect2 centre = partie.GetBaryCentre();
  t_vect2 m = centre;
  // m is centred horizontally first, then vertically from that new place. If either line does not
  // give exactly two crossings, the half-centred point is dropped for the barycentre of the part.
  if (!centrerSurDroite(partie, t_vect2{1, 0}, m)) return centre;
  if (!centrerSurDroite(partie, t_vect2{0, 1}, m)) return centre;
  return m;
}

// Returns the lowest index whose outline contains the point, whatever the drawing order. Curves
// have no inside and are skipped; they are picked through their graphic elements instead.
int32_t TFormSailChart::ZoneSousPoint(const t_vect2& p_point) {
  for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
    t_ZoneSailChart* zone = f_SailChart->get_element(i);
    if (ZoneAffichee(i) && zone->f_typeZone == 0 && zone->GetPolyContourOrtho().est_interieur(p_point)) return i;
  }
  return -1;
}

// Turns editor pixels into chart coordinates, angle first and speed second. The polar display
// needs a second conversion, so the callers can ignore the mode in use.
t_vect2 TFormSailChart::PositionChart(int32_t p_X, int32_t p_Y) {
  const t_vect2 p = GraphicEditor32Chart->CanvasToReel(p_X, p_Y);
  return GraphicEditor32Chart->Polaire() ? GraphicEditor32Chart->ReelToPolaire(p) : p;
}

// The speed comes first in the text although it is the second coordinate, and each value takes the
// unit of its axis.
std::string TFormSailChart::TexteLecture(const t_vect2& p_position) const {
  auto nombre = [](float v) {
    return ReelToStrChiffres(kDecimalesLecture, /*p_garderDecimales=*/false, 0, v, -1, -1, /*p_echelleLongue=*/false,
                             /*p_supprimerZeros=*/false);
  };
  return "TWS: " + nombre(p_position[1]) + GraphicEditor32Chart->f_UnitOrdonnees + "\r\n" +
         "TWA: " + nombre(p_position[0]) + GraphicEditor32Chart->f_UnitAbscisses;
}

// Adds two elements for a zone, the outline and then its control points, both tagged alike.
// p_contour is kept as a raw pointer, so it must belong to f_listePolydessin until the element
// list is next emptied.
void TFormSailChart::ajouterElementsZone(int32_t p_indice, t_polygone_2d* p_contour,
                                         const std::vector<t_polygone_2d*>& p_obstacles) {
  t_ZoneSailChart& zone = *f_SailChart->get_element(p_indice);
  const bool courbe = zone.f_typeZone == 1;
  const bool courante = p_indice == ZoneCourante();
  const TColor affichage = couleurAffichage(zone.f_couleurZone);

  t_GraphicElement contour = GraphicElementParDefaut;
  contour.ListePoints = p_contour;
  contour.DessinerCourbe = true;
  contour.DessinerPointControle = false;
  contour.Editer = !f_locked;
  // Tag1 = 1 marks an element of a zone and Tag2 carries the zone's index. The mouse handlers rely
  // on these two values to know what was pressed.
  contour.Tag1 = 1;
  contour.Tag2 = p_indice;
  // A current closed zone shows by its black outline. A current curve keeps its colour, since it
  // has no filling to carry it, and shows by a thicker line and larger points.
  contour.CouleurCourbe = courante && !courbe ? clBlack : affichage;
  contour.TailleCourbe = courante && courbe ? 2.0f : 1.0f;
  contour.TaillePoint = courante && courbe ? 4.0f : 2.0f;
  contour.PenStyleCourbe = zone.f_styleCourbe == 1 ? psDash : psSolid;
  contour.Remplir = !courbe;
  contour.CouleurRemplissage = affichage;
  contour.TransparenceRemplissage = f_listeZoneSelected->Count() == 0 ? kOpaciteSansSelection
                                    : courante                        ? kOpaciteCourante
                                                                      : kOpaciteAutres;
  contour.DessinerTitre = true;
  contour.Titre = zone.f_nomZone;
  contour.PosTitre = CalculerPositionTexteZone(zone.f_typeZone, *p_contour, p_obstacles);
  contour.CentrageTitreHoriz = courbe ? CTH_Left : CTH_Center;
  contour.CentrageTitreVerti = courbe ? CTV_Bottom : CTV_Center;
  contour.DecTitreHoriz = arrondiPixels(zone.f_OffsetText[0]);
  contour.DecTitreVerti = arrondiPixels(zone.f_OffsetText[1]);
  contour.TitreCouleurCourbe = false;
  contour.CouleurTitre = couleurTColor(zone.f_couleurTexteZone);
  contour.TailleTitre = kTailleTitreZone;
  GraphicEditor32Chart->ListeElements().ajouter(contour);

  auto points = std::make_unique<t_polygone_2d>();
  points->transfererFrom(zone.PtsControleContour());
  t_GraphicElement controle = GraphicElementParDefaut;
  controle.ListePoints = points.get();
  controle.DessinerCourbe = false;
  controle.RelierPoints = false;
  // A locked chart hides the handles, and Editer is off for both elements as well.
  controle.DessinerPointControle = !f_locked;
  controle.Editer = !f_locked;
  controle.Tag1 = 1;
  controle.Tag2 = p_indice;
  controle.TaillePoint = courante ? 3.0f : 2.0f;
  const TColor couleurPoints = courante ? clBlack : affichage;
  controle.CouleurPoints = couleurPoints;
  controle.CouleurDebut = couleurPoints;
  controle.CouleurFin = couleurPoints;
  // controle already holds the raw pointer. Moving the unique_ptr changes the owner and not the
  // address, so the pointer stays good until the list is emptied.
  f_listePolydessin->Ajouter(std::move(points));
  GraphicEditor32Chart->ListeElements().ajouter(controle);
}

// Rebuilds the whole drawing from the zones, the selection and the filter, then brings the tools
// into line. The handlers call it after a change instead of patching elements.
void TFormSailChart::Dessiner() {
  TGraphicEditor32& editeur = *GraphicEditor32Chart;
  // The elements go before the polygons they point to.
  editeur.ListeElements().vider();
  f_listePolydessin->vider();
  // Comes before the first ZoneAffichee(), whose answer depends on the filter.
  NettoyerFiltreGroupes();
  // The selection and the display mode are written into the chart itself at each drawing, so the
  // chart object follows the window.
  f_SailChart->f_selectedZone = ZoneCourante();
  f_SailChart->f_defaultCoordinatesMode = TabControlGraphMode->currentIndex();

  // The contours are all prepared before the first element is added, because the label of one zone
  // needs the outlines of the others. Hidden zones get an entry too, which keeps contours[i] in
  // step with zone i.
  std::vector<t_polygone_2d*> contours, obstacles;
  for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
    t_ZoneSailChart& zone = *f_SailChart->get_element(i);
    auto copie = std::make_unique<t_polygone_2d>();
    copie->transfererFrom(zone.GetPolyContourOrtho());
    // Gives every contour the same counter-clockwise turn, without which the positive filling in
    // CalculerPositionTexteZone() would ignore it.
    if (!copie->SensRotationIsTrigo()) copie->inverser();
    contours.push_back(copie.get());
    if (ZoneAffichee(i) && zone.f_typeZone == 0) obstacles.push_back(copie.get());
    f_listePolydessin->Ajouter(std::move(copie));
  }
  // Selected zones over the others, curves over closed zones.
  for (int32_t passe = 0; passe < 4; ++passe) {
    // Passes 0 and 1 take the unselected closed zones, then the unselected curves; passes 2 and 3
    // do the same for the selected ones. Pass 3, for example, has selectionnees true and type 1.
    const bool selectionnees = passe >= 2;
    const int32_t type = passe % 2;
    for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
      if (!ZoneAffichee(i) || f_SailChart->get_element(i)->f_typeZone != type) continue;
      if (ZoneSelectionnee(i) != selectionnees) continue;
      ajouterElementsZone(i, contours[size_t(i)], obstacles);
    }
  }
  // The reading label must be the last element added: the mouse move handler finds it by that
  // position. It stays empty until the mouse moves.
  t_GraphicElement lecture = GraphicElementParDefaut;
  lecture.DessinerTitre = true;
  lecture.Titre.clear();
  lecture.PosTitre = f_oldPos;
  lecture.TitreCouleurCourbe = true;
  lecture.CouleurCourbe = clBlack;
  lecture.CentrageTitreHoriz = CTH_Left;
  lecture.CentrageTitreVerti = CTV_Top;
  lecture.DecTitreHoriz = kDecLectureX;
  lecture.DecTitreVerti = kDecLectureY;
  // The label follows the mouse, so it must not count when the view is framed.
  lecture.UtilisePourCadrage = false;
  editeur.ListeElements().ajouter(lecture);
  editeur.Retracer(true);
  rafraichirOutils();
}

void TFormSailChart::rafraichirOutils() {
  // Setting the controls below makes Qt emit their change signals. The flag is down meanwhile, and
  // its former value, not plain true, is restored at the end so that nested use works.
  const bool connecte = f_interfaceConnected;
  f_interfaceConnected = false;
  const t_ZoneSailChart* zone = f_SailChart->get_element(ZoneCourante());
  if (zone) {
    EditSailID->setText(QString::fromStdString(zone->f_nomZone));
    SetCouleurSwatch(ShapeZoneColor, couleurTColor(zone->f_couleurZone));
    SetCouleurSwatch(ShapeTextColor, couleurTColor(zone->f_couleurTexteZone));
    ComboBoxGroup->setEditText(QString::fromStdString(zone->f_groupZone));
    CheckBoxVisible->setChecked(zone->f_visible);
    // A stored style outside 0 to 1 is brought back into range for the list: 5 selects 1 and -3
    // selects 0.
    ComboBoxExOutlineCurveStyle->setCurrentIndex(std::clamp(zone->f_styleCourbe, 0, 1));
    // Opposite buttons show the same signed offset: a vertical offset of 3 reads "Move text up
    // [+3]" and "Move text down [+3]".
    JvSpeedButtonMoveTextUp->setToolTip(
        QString::fromStdString("Move text up" + suffixeDecalage(zone->f_OffsetText[1])));
    JvSpeedButtonMoveTextDown->setToolTip(
        QString::fromStdString("Move text down" + suffixeDecalage(zone->f_OffsetText[1])));
    JvSpeedButtonMoveTextLeft->setToolTip(
        QString::fromStdString("Move text left" + suffixeDecalage(zone->f_OffsetText[0])));
    JvSpeedButtonMoveTextRight->setToolTip(
        QString::fromStdString("Move text right" + suffixeDecalage(zone->f_OffsetText[0])));
  } else {
    EditSailID->clear();
    ComboBoxGroup->setEditText(QString());
    SetCouleurSwatch(ShapeZoneColor, clWhite);
    SetCouleurSwatch(ShapeTextColor, clBlack);
    CheckBoxVisible->setChecked(true);
    // An index of -1 leaves the list with no entry chosen, as there is no zone to describe.
    ComboBoxExOutlineCurveStyle->setCurrentIndex(-1);
    JvSpeedButtonMoveTextUp->setToolTip("Move text up");
    JvSpeedButtonMoveTextDown->setToolTip("Move text down");
    JvSpeedButtonMoveTextLeft->setToolTip("Move text left");
    JvSpeedButtonMoveTextRight->setToolTip("Move text right");
  }
  for (QWidget* w : std::initializer_list<QWidget*>{EditSailID, JvSpeedButtonMoveTextUp, JvSpeedButtonMoveTextDown,
                                                    JvSpeedButtonMoveTextLeft, JvSpeedButtonMoveTextRight,
                                                    ComboBoxExOutlineCurveStyle, ComboBoxGroup, CheckBoxVisible})
    w->setEnabled(zone != nullptr);
  // Nothing to delete without a current zone, and no empty menu of zones.
  TBXItemDeleteSailZone->setEnabled(zone != nullptr);
  TBXSubmenuItemSelectZone->setEnabled(f_SailChart->Count() > 0);
  f_interfaceConnected = connecte;
}

// ---- Mouse editing ---------------------------------------------------------------------

void TFormSailChart::RAZSelectionGraphique() {
  // Both the index and the tags are reset, as the handlers test the two together before they treat
  // a press as one on a zone.
  f_selection.idElement = -1;
  f_selection.idPoint = -1;
  f_selection.GraphicElement.Tag1 = -1;
  f_selection.GraphicElement.Tag2 = -1;
}

// With p_redessiner false the screen still shows the old selection, so the caller must draw
// afterwards.
void TFormSailChart::DeselectionnerZones(bool p_redessiner) {
  RAZSelectionGraphique();
  f_listeZoneSelected->vider();
  f_deplaceZone = false;
  if (p_redessiner) Dessiner();
}

void TFormSailChart::DeplacerZone(const t_vect2& p_vecteur, int32_t p_idZone) {
  if (p_idZone < 0 || f_locked) return;
  t_ZoneSailChart* zone = f_SailChart->get_element(p_idZone);
  if (!zone) return;
  // The control points are what moves, by a vector in chart units. invalider() must follow any
  // change to them, here as in ModifierPointControle().
  zone->PtsControleContour().Translate(p_vecteur);
  zone->invalider();
}

// On a valid point, Alt switches its type, Ctrl deletes it and anything else moves it to
// p_position. Without a valid point, Shift inserts a new one. Points and types are parallel lists,
// so each insertion or deletion is made in both.
void TFormSailChart::ModifierPointControle(const t_vect2& p_position, int32_t p_idZone, t_etatTouches p_shift,
                                           int32_t p_idPoint) {
  if (p_idZone < 0 || f_locked) return;
  t_ZoneSailChart* zone = f_SailChart->get_element(p_idZone);
  if (!zone) return;
  t_polygone_2d& pts = zone->PtsControleContour();
  t_liste_indice& types = zone->TypePtsControleContour();
  const int32_t c = pts.Count();
  // A closed zone stores its first point again at the end. A change to either end must therefore
  // reach both, or the outline would open.
  const bool ferme = zone->f_typeZone != 1;
  const bool extremite = p_idPoint == 0 || p_idPoint == c - 1;
  if (p_idPoint >= 0 && p_idPoint < c && types.Count() == c) {
    if (p_shift & kAlt) {
      const int32_t nouveau = types.get_valeur(p_idPoint) == 0 ? 1 : 0;
      types.SET_valeur(p_idPoint, nouveau);
      if (ferme && extremite) {
        types.SET_valeur(0, nouveau);
        types.SET_valeur(c - 1, nouveau);
      }
    } else if (p_shift & kCtrl) {
      // An open curve keeps its two ends: Ctrl on one of them does nothing.
      if (!ferme) {
        if (!extremite) {
          pts.supprimer_element(p_idPoint);
          types.supprimer_element(p_idPoint);
        }
      } else if (c > 3) {
        // A closed zone may lose points down to two distinct ones and the closing copy:
        // fewer would leave no outline to draw or pick.
        int32_t aSupprimer = p_idPoint;
        // The point to delete is also the closing copy, so the list is first made to start at the
        // next point. With A B C D A (c = 5) it becomes B C D A B: A now sits once, at index c - 2
        // = 3, and deleting it leaves B C D B.
        if (extremite) {
          pts.StartPolyFermeAtIndice(1);
          types.StartListeFermeAtIndice(1);
          aSupprimer = c - 2;
        }
        pts.supprimer_element(aSupprimer);
        types.supprimer_element(aSupprimer);
      }
    } else {
      pts.set_element(p_idPoint, p_position);
      if (ferme && extremite) {
        pts.set_element(0, p_position);
        pts.set_element(c - 1, p_position);
      }
    }
  } else if (p_shift & kShift) {
    // The new point goes between the two ends of the nearest segment, hence segment + 1, and its
    // type 0 is inserted at the same rank.
    const int32_t segment = pts.trouveIndiceDepSegmentPlusProche(p_position);
    if (segment >= 0) {
      pts.inserer(p_position, segment + 1);
      types.inserer(0, segment + 1);
    }
  }
  zone->invalider();
}

void TFormSailChart::GraphicEditor32ChartMouseDown(t_boutonSouris p_bouton, t_etatTouches p_shift, int32_t p_X,
                                                   int32_t p_Y) {
  f_deplaceZone = false;
  f_idZoneOver = -1;
  f_idZoneOverOnMouseDown = -1;
  TGraphicEditor32& editeur = *GraphicEditor32Chart;
  // Points win over segments here, so a press near a handle grabs that handle and not the line
  // running through it.
  f_selection = editeur.PointEn(p_X, p_Y, kSeuilSelection, /*p_TestCourbeEntiere=*/true,
                                /*p_pointEstPrioritaireSurSegment=*/true, /*p_IdElemSelected=*/-1);
  // Dessiner() empties the element list below, so a pointer into it could not be used afterwards.
  // The later handlers read the GraphicElement held in f_selection.
  f_selection.ptrGraphicElement = nullptr;
  const bool elementZone = f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1;
  const t_vect2 p = PositionChart(p_X, p_Y);
  if (f_zoneSelectionAllowed) {
    f_idZoneOver = ZoneSousPoint(p);
    // An element under the mouse wins over the zone whose inside contains the point. This is also
    // how a curve gets picked, since ZoneSousPoint() ignores curves.
    if (elementZone && f_selection.GraphicElement.Tag2 >= 0) f_idZoneOver = f_selection.GraphicElement.Tag2;
    f_idZoneOverOnMouseDown = f_idZoneOver;
    // The right button pans the view, so it leaves the selection as it is.
    if (p_bouton != BoutonDroit) {
      const bool touche = f_idZoneOver >= 0;
      if (!(p_shift & kShift)) {
        f_listeZoneSelected->vider();
        if (touche) {
          f_listeZoneSelected->ajouter(f_idZoneOver);
          // Tells the release that this very press selected the zone. Otherwise a Shift click
          // would add it on the press and remove it again on the release.
          f_ZoneAjouteeASelectionLorsMouseDown = true;
        }
      } else if (touche && !ZoneSelectionnee(f_idZoneOver)) {
        f_listeZoneSelected->ajouter(f_idZoneOver);
        f_ZoneAjouteeASelectionLorsMouseDown = true;
      }
      if (elementZone) {
        // Editing never re-frames the chart: the ranges stay as they are now.
        const t_cadrage& c = editeur.Cadrage();
        editeur.SetminXminY(t_vect2{c.CadreMinX, c.CadreMinY});
        editeur.SetmaxXmaxY(t_vect2{c.CadreMaxX, c.CadreMaxY});
        editeur.SetFixedRanges(true);
      }
    }
  }
  // The drag measures its first step from here, and Dessiner() places the reading label at the
  // same point.
  f_oldPos = p;
  f_oldX = f_oldXMouseDown = p_X;
  f_oldY = f_oldYMouseDown = p_Y;
  Dessiner();
  if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus)) focus->clearFocus();
}

void TFormSailChart::GraphicEditor32ChartMouseMove(t_etatTouches p_shift, int32_t p_X, int32_t p_Y) {
  TGraphicEditor32& editeur = *GraphicEditor32Chart;
  const t_vect2 p = PositionChart(p_X, p_Y);
  if (p_shift & kDroit) {
    // The view moves by the pixels covered since the last event, as f_oldX and f_oldY are updated
    // at the end of each move.
    editeur.DeplacerVue(f_oldX - p_X, f_oldY - p_Y);
  } else if (p_shift & kGauche) {
    if (f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1) {
      // The keys are passed as 0, so a drag can just move a point. Switching, deleting and
      // inserting wait for the release and happen once, not at each mouse move.
      ModifierPointControle(p, f_selection.GraphicElement.Tag2, 0, f_selection.idPoint);
      Dessiner();
    } else {
      // The step runs from the previous event, not from the press: going from (10, 5) to (12, 5)
      // shifts the zones by (2, 0), and the steps add up.
      const t_vect2 vecteur{p[0] - f_oldPos[0], p[1] - f_oldPos[1]};
      f_oldPos = p;
      // The whole selection moves together, provided the press fell on a zone.
      if (f_listeZoneSelected->Count() > 0 && f_idZoneOverOnMouseDown >= 0) {
        for (int32_t i = 0; i < f_listeZoneSelected->Count(); ++i)
          DeplacerZone(vecteur, f_listeZoneSelected->get_valeur(i));
        // Marks the gesture as a drag, so that the release does not treat it as a click and alter
        // the selection.
        f_deplaceZone = true;
        Dessiner();
      }
    }
  } else {
    f_idZoneOver = -1;
    editeur.setCursor(Qt::CrossCursor);
    if (f_zoneSelectionAllowed) {
      const t_selectionGraphicEditor s = editeur.PointEn(p_X, p_Y, kSeuilSelection, /*p_TestCourbeEntiere=*/false,
                                                         /*p_pointEstPrioritaireSurSegment=*/true, -1);
      if (s.idElement >= 0 && s.GraphicElement.Tag1 == 1) {
        editeur.setCursor(Qt::ArrowCursor);
      } else if (const int32_t z = ZoneSousPoint(p); z >= 0) {
        f_idZoneOver = z;
        editeur.setCursor(Qt::SizeAllCursor);
      }
    }
  }
  f_oldX = p_X;
  f_oldY = p_Y;
  t_liste_GraphicElement& elements = editeur.ListeElements();
  if (elements.Count() > 0) {
    // The last element is the reading label added by Dessiner(). It is changed in place and the
    // editor retraced, with no rebuilding of the zones.
    t_GraphicElement* lecture = elements.element(elements.Count() - 1);
    lecture->PosTitre = p;
    lecture->Titre = TexteLecture(p);
    lecture->f_tailleTitre = {-1, -1};
    editeur.Retracer(true);
  }
}

void TFormSailChart::GraphicEditor32ChartMouseUp(t_boutonSouris p_bouton, t_etatTouches p_shift, int32_t p_X,
                                                 int32_t p_Y) {
  const t_vect2 p = PositionChart(p_X, p_Y);
  const bool avecShift = (p_shift & kShift) != 0;
  if (p_bouton != BoutonDroit) {
    if (f_selection.idElement >= 0 && f_selection.GraphicElement.Tag1 == 1) {
      BusyCursor sablier;
      const int32_t z = f_selection.GraphicElement.Tag2;
      // The real keys are used this time: the release is where Alt, Ctrl and Shift take effect on
      // the pressed element.
      ModifierPointControle(p, z, p_shift, f_selection.idPoint);
      if (z >= 0) {
        // After an edit the edited zone is the whole selection, even if Shift was held.
        f_listeZoneSelected->vider();
        f_listeZoneSelected->ajouter(z);
      }
      Dessiner();
      RAZSelectionGraphique();
    } else if (!f_deplaceZone) {
      // Near the press along either axis is enough: a release on the press's row or
      // column counts as a click.
      const bool clic =
          std::abs(p_X - f_oldXMouseDown) <= kToleranceClic || std::abs(p_Y - f_oldYMouseDown) <= kToleranceClic;
      if (clic && f_zoneSelectionAllowed) {
        for (int32_t i = 0; i < f_SailChart->Count(); ++i) {
          t_ZoneSailChart* zone = f_SailChart->get_element(i);
          const bool sous =
              ZoneAffichee(i) && zone->f_typeZone == 0 && zone->GetPolyContourOrtho().est_interieur(p);
          if (!sous) {
            // Without Shift, each zone missed before the first hit empties the selection, so a
            // click on bare chart deselects everything.
            if (!avecShift) f_listeZoneSelected->vider();
            continue;
          }
          if (avecShift) {
            const int32_t position = f_listeZoneSelected->indice(i);
            if (position >= 0) {
              // A second Shift click on a zone removes it. On the first one the press has just
              // added the zone and raised the flag, so the release leaves it in.
              if (!f_ZoneAjouteeASelectionLorsMouseDown) f_listeZoneSelected->supprimer_element(position);
            } else {
              f_listeZoneSelected->ajouter(i);
            }
          } else {
            f_listeZoneSelected->vider();
            f_listeZoneSelected->ajouter(i);
          }
          // The search stops at the first zone hit, the same one that ZoneSousPoint() finds.
          break;
        }
      } else if (!clic && f_zoneSelectionAllowed && !avecShift) {
        // A drag over bare chart, beyond the tolerance on both axes, also clears the selection
        // unless Shift is held.
        f_listeZoneSelected->vider();
      }
      RAZSelectionGraphique();
    }
  }
  // Both flags describe a single press and must be down before the next one.
  f_ZoneAjouteeASelectionLorsMouseDown = false;
  f_deplaceZone = false;
  Dessiner();
  f_oldX = p_X;
  f_oldY = p_Y;
}

// Differs from FormMouseWheelUp() just in the direction passed. The inversion setting is read at
// each turn of the wheel, so a change applies at once.
bool TFormSailChart::FormMouseWheelDown(int32_t p_X, int32_t p_Y) {
  return GraphicEditor32Chart->ZoomMolette(p_X, p_Y, /*p_versLeBas=*/true, configChart().Misc.InvertMouseWheelZoom,
                                           kFactZoomMax);
}

bool TFormSailChart::FormMouseWheelUp(int32_t p_X, int32_t p_Y) {
  return GraphicEditor32Chart->ZoomMolette(p_X, p_Y, /*p_versLeBas=*/false, configChart().Misc.InvertMouseWheelZoom,
                                           kFactZoomMax);
}

namespace {

// Packs the keys and the held buttons into one set of bits. On a release Qt no longer counts the
// released button among those held, which is why the handlers take that button separately.
TFormSailChart::t_etatTouches etatTouches(Qt::KeyboardModifiers p_modifiers, Qt::MouseButtons p_boutons) {
  TFormSailChart::t_etatTouches etat = 0;
  if (p_modifiers & Qt::ShiftModifier) etat |= TFormSailChart::kShift;
  if (p_modifiers & Qt::AltModifier) etat |= TFormSailChart::kAlt;
  if (p_modifiers & Qt::ControlModifier) etat |= TFormSailChart::kCtrl;
  if (p_boutons & Qt::LeftButton) etat |= TFormSailChart::kGauche;
  if (p_boutons & Qt::RightButton) etat |= TFormSailChart::kDroit;
  return etat;
}

TFormSailChart::t_boutonSouris boutonSouris(Qt::MouseButton p_bouton) {
  if (p_bouton == Qt::RightButton) return TFormSailChart::BoutonDroit;
  if (p_bouton == Qt::MiddleButton) return TFormSailChart::BoutonMilieu;
  // Any other button, side buttons included, is treated as the left one.
  return TFormSailChart::BoutonGauche;
}

}  // namespace

bool TFormSailChart::eventFilter(QObject* p_objet, QEvent* p_event) {
  // Qt does not support exceptions passing through its event dispatch, so they are caught here and
  // shown, and the event counts as handled.
  try {
    if (p_objet == GraphicEditor32Chart) {
      switch (p_event->type()) {
        case QEvent::MouseButtonPress: {
          const auto* m = static_cast<QMouseEvent*>(p_event);
          GraphicEditor32ChartMouseDown(boutonSouris(m->button()), etatTouches(m->modifiers(), m->buttons()),
                                        int32_t(m->position().x()), int32_t(m->position().y()));
          return true;
        }
        case QEvent::MouseMove: {
          const auto* m = static_cast<QMouseEvent*>(p_event);
          GraphicEditor32ChartMouseMove(etatTouches(m->modifiers(), m->buttons()), int32_t(m->position().x()),
                                        int32_t(m->position().y()));
          return true;
        }
        case QEvent::MouseButtonRelease: {
          const auto* m = static_cast<QMouseEvent*>(p_event);
          GraphicEditor32ChartMouseUp(boutonSouris(m->button()), etatTouches(m->modifiers(), m->buttons()),
                                      int32_t(m->position().x()), int32_t(m->position().y()));
          return true;
        }
        case QEvent::Wheel: {
          const auto* w = static_cast<QWheelEvent*>(p_event);
          const int32_t x = int32_t(w->position().x()), y = int32_t(w->position().y());
          // A purely horizontal turn has a vertical delta of 0: nothing is zoomed, yet the event
          // is consumed.
          if (w->angleDelta().y() < 0)
            FormMouseWheelDown(x, y);
          else if (w->angleDelta().y() > 0)
            FormMouseWheelUp(x, y);
          return true;
        }
        default:
          break;
      }
    } else if (p_objet == PanelLeft) {
      // The grip consumes every button event, handled or not.
      if (f_tirageBord.Traiter(*this, *p_event, kLargeurMinDeplacementBord)) return true;
      // Presses and moves that the border drag declines stop here too, while other events go on to
      // the default handling.
      if (p_event->type() == QEvent::MouseButtonPress || p_event->type() == QEvent::MouseMove) return true;
    } else if ((p_objet == ShapeZoneColor) && p_event->type() == QEvent::MouseButtonPress) {
      ShapeZoneColorMouseDown();
      return true;
    } else if ((p_objet == ShapeTextColor || p_objet == LabelT1 || p_objet == LabelT2) &&
               p_event->type() == QEvent::MouseButtonPress) {
      // The two labels react like the swatch itself, so a click on the text opens the same
      // command.
      ShapeTextColorMouseDown();
      return true;
    }
  } catch (const std::exception& e) {
    ShowMessage(e.what());
    return true;
  }
  return QWidget::eventFilter(p_objet, p_event);
}

// ---- Drops -------------------------------------------------------------------------------

void TFormSailChart::dragEnterEvent(QDragEnterEvent* p_event) {
  // Any URL is enough to accept the drag; those that are not local files are left out at the drop.
  if (p_event->mimeData()->hasUrls()) p_event->acceptProposedAction();
}

std::vector<std::string> TFormSailChart::FichiersDeposes(const QMimeData& p_donnees) {
  std::vector<std::string> fichiers;
  // Web addresses and other remote URLs are skipped, so the list may be empty. The paths come out
  // in UTF-8, as toStdString() gives them.
  for (const QUrl& url : p_donnees.urls())
    if (url.isLocalFile()) fichiers.push_back(url.toLocalFile().toStdString());
  return fichiers;
}

void TFormSailChart::dropEvent(QDropEvent* p_event) {
  const std::vector<std::string> fichiers = FichiersDeposes(*p_event->mimeData());
  p_event->acceptProposedAction();
  activateWindow();
  raise();
  try {
    // An error while the files are handled is shown here and does not reach Qt. The drop has
    // already been accepted by then.
    DeposerFichiers(fichiers);
  } catch (const std::exception& e) {
    ShowMessage(e.what());
  }
}
