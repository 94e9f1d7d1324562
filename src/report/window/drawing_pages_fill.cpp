// The report window's drawing pages: the layer settings of its three lists, the patch
// layout (rows of three patch pictures) and the detailed panel geometry page (one record
// per flat panel).

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSvgGenerator>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/UnitTrimoraSoftware.h"
#include "config/settings_general.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "report/affichage_info.h"
#include "report/drawing_pages.h"
#include "report/report_document.h"
#include "report/sail_view.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/zone_tree_drawing.h"
#include "report_engine/report_engine.h"
#include "sail/element/ke_voileSk.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/ke_zones_donnees.h"
#include "sail/zones/script_decoupe.h"

namespace {

constexpr int32_t kPageGeometrieRapport = 4;
constexpr int32_t kPagePatchsRapport = 1;
// The patch-layout band (mm): three pictures side by side, their names under them.
constexpr double kHauteurBandePatchs = 59.5;
// The picture and its name take 45.773 + 6 = 51.773 mm of the 59.5 mm band. The rest separates the
// rows and holds the rule at 58.5 mm.
constexpr double kLargeurImagePatch = 52.917;
constexpr double kHauteurImagePatch = 45.773;
constexpr double kHauteurNomPatch = 6.0;
// The patch picture's design size in screen pixels (52.917 x 45.773 mm).
constexpr int32_t kLargeurImagePatchPixels = 200;
// FillPatchLayout takes just the 200:173 ratio from these two sizes; the real pixel size follows
// the print page width.
constexpr int32_t kHauteurImagePatchPixels = 173;
// The panel-geometry band and its fields (mm).
constexpr double kHauteurBandeGeometrie = 45.5;
constexpr double kLargeurDessinGeometrie = 47.625;
constexpr double kHauteurDessinGeometrie = 31.75;
// The name and the drawing stack to 8 + 31.75 = 39.75 mm, so both fit in the 45.5 mm band. Raising
// either height means checking that sum again.
constexpr double kHauteurNomGeometrie = 8.0;
constexpr double kLargeurNombresGeometrie = 136.3;
// The panel drawing's design size in screen pixels (47.625 x 31.75 mm).
constexpr int32_t kLargeurDessinGeometriePixels = 180;
constexpr int32_t kHauteurDessinGeometriePixels = 120;
// The drawing keeps this fraction of its size free around the panel for the letters.
constexpr double kMargeDessinGeometrie = 0.08;

// A list without a layer of this kind is left as it is, so one set of calls can serve lists that
// hold different layers.
void poserNumerosCalque(t_liste_affichage_info& pv_liste, uint8_t p_genre, bool p_valeur) {
  const int32_t i = pv_liste.IndexOfGenre(p_genre);
  if (i >= 0) pv_liste[i].afficherNumeros = p_valeur;
}

// The list the last preparation built: asking the sail again would rebuild it for every field.
const t_descriptionPanneau* descriptionGeometrie(const t_VoileSk* p_voile, int32_t p_record) {
  if (!p_voile) return nullptr;
  const t_ListeDescriptionsPanneaux* liste = p_voile->f_listeDescriptionsPanneaux.get();
  // A list not yet built and a record out of range both give null, which the callers turn into an
  // empty text or no drawing.
  if (!liste || p_record < 0 || p_record >= liste->Count()) return nullptr;
  return liste->get_descriptionPanneau(p_record);
}

// Copies the polygon into plain points; a null polygon gives an empty vector, so callers need no
// test of their own.
std::vector<t_pointPanneau> pointsGeometrie(const t_polygone_2d* p_polygone) {
  std::vector<t_pointPanneau> points;
  if (!p_polygone) return points;
  for (int32_t i = 0; i < p_polygone->Count(); ++i) {
    const t_vect2 p = p_polygone->get_element(i);
    points.push_back({p[0], p[1]});
  }
  return points;
}

// The value is in metres. Without display units the large form falls back to metres with 3
// decimals and the small one to millimetres with 1, so 0.0125 m is shown as 12.5. The unit symbol
// comes separately from symboleGeometrie.
std::string longueurGeometrie(double p_valeur, bool p_grand) {
  const t_configRecord_Units* unites = DisplayUnits();
  if (!unites) return ValeurToStrUnite(TU_M, p_grand ? TU_M : TU_MM, TM_LONGUEUR, p_valeur, p_grand ? 3 : 1, false);
  return ValeurToStrUnite(TU_M, p_grand ? unites->Large : unites->Small, TM_LONGUEUR, p_valeur,
                          p_grand ? unites->DigitsLarge : unites->DigitsSmall, false);
}

// The unit is chosen by the same rule as in longueurGeometrie, fallback included. Change both
// together, or a number would be printed beside the wrong symbol.
std::string symboleGeometrie(bool p_grand) {
  const t_configRecord_Units* unites = DisplayUnits();
  const t_Unite unite = unites ? (p_grand ? unites->Large : unites->Small) : (p_grand ? TU_M : TU_MM);
  return SymboleUnite(unite, TM_LONGUEUR, true, false);
}

// " (w mm)" after a finger-patch zone's name: its first block's panel width.
std::string suffixeDoigts(const t_arbre_zones* p_zone) {
  if (!p_zone || !zone_disposition::IsZoneCompatiblePatchQuarnel(*p_zone)) return {};
  T_ScriptDecoupe* script = zone_requetes::scriptDecoupe(*p_zone);
  if (!script) return {};
  const T_BlocScriptDecoupe* bloc = script->get_element(0);
  if (!bloc) return {};
  // The width is scaled by 1000 and rounded to whole millimetres whatever the display units are:
  // 0.9 gives " (900mm)".
  return " (" + FormatFixed(double(bloc->f_largeurPanneau) * 1000.0, 0) + "mm)";
}

}  // namespace

void TFormFabricSheet::ReglerDessinArbre(t_dessinArbreZonesRapport& pv_arbre) const {
  // The global number wins over the alias, and the zone number is the default when neither button
  // is checked.
  auto numerotation = [](const QRadioButton* p_global, const QRadioButton* p_alias) {
    return p_global->isChecked() ? NA_GlobalID : p_alias->isChecked() ? NA_AliasID : NA_ZoneID;
  };
  pv_arbre.ReglerNumerotation(numerotation(RadioPanelsGlobalID, RadioPanelsAlias),
                              numerotation(RadioPatchesGlobalID, RadioPatchesAlias));
  // Either control is enough to name groups by alias, so the check box can ask for it while the
  // patches themselves keep another numbering.
  pv_arbre.f_aliasGroupes = RadioPatchesAlias->isChecked() || CheckBoxDisplayPatchesAlias->isChecked();
  // These two functions capture nothing and look up the display units at each call, so they can
  // outlive this method and follow a later change of units.
  pv_arbre.f_longueurPetiteSymbole = [](double v) { return longueurGeometrie(v, false) + symboleGeometrie(false); };
  pv_arbre.f_longueurGrandeSymbole = [](double v) { return longueurGeometrie(v, true) + symboleGeometrie(true); };
}

void TFormFabricSheet::ApplyLayerSettings(t_liste_affichage_info& pv_liste) const {
  // This box is worded as a negative, hence the inversion; the layers below follow their boxes
  // directly.
  poserNumerosCalque(pv_liste, GA_BattensSlides, !CheckBoxNoIdNumbers->isChecked());
  poserNumerosCalque(pv_liste, GA_SeamWidth, CheckBoxDrawSeamWidth->isChecked());
  poserNumerosCalque(pv_liste, GA_ZoneSeamWidth, CheckBoxDrawZoneSeamWidth->isChecked());
  poserNumerosCalque(pv_liste, GA_ZoneId, CheckBoxDisplayZoneID->isChecked());
  poserNumerosCalque(pv_liste, GA_OutlineModifications, CheckBoxDisplayOutlineModifications->isChecked());
}

void TFormFabricSheet::ApplyPanelLayoutLayerSettings() {
  // The list is dereferenced without a test, so it must exist before this is called.
  t_liste_affichage_info& liste = *f_affichagesPanelLayout;
  const bool sansNumeros = CheckBoxNoIdNumbers->isChecked();
  if (const int32_t i = liste.IndexOfGenre(GA_Patches); i >= 0) {
    liste[i].afficherNumeros = false;
    liste[i].afficherMatieres = false;
  }
  if (const int32_t i = liste.IndexOfGenre(GA_Panels); i >= 0) {
    liste[i].afficherNumeros = !sansNumeros;
    // Materials need their own box checked and numbers allowed: with both CheckBoxDispPanelMat and
    // CheckBoxNoIdNumbers checked, no material is shown.
    liste[i].afficherMatieres = CheckBoxDispPanelMat->isChecked() && !sansNumeros;
  }
  // Unlike the layers above, this one is switched through its visibility and not through its
  // labels.
  if (const int32_t i = liste.IndexOfGenre(GA_Yarns); i >= 0) liste[i].visible = CheckBoxShowYarnsInPanelView->isChecked();
}

std::string TFormFabricSheet::PanelGeoName(int32_t p_record) const {
  const t_descriptionPanneau* d = descriptionGeometrie(f_voile, p_record);
  // Records count from 0 but the printed number counts from 1, so record 0 is named as panel 1.
  return d ? NomPanelGeometry(p_record + 1, d->nomPanneau, d->flipPanneau) : std::string();
}

std::string TFormFabricSheet::PanelGeoNumbers(int32_t p_record) const {
  const t_descriptionPanneau* d = descriptionGeometrie(f_voile, p_record);
  if (!d) return {};
  std::vector<double> distances;
  for (int32_t i = 0; i < d->distancesCoins.Count(); ++i) distances.push_back(d->distancesCoins.GET_valeur(i));
  const int32_t aretes = d->rondsEntreCoins.Count();
  // The count is clamped before the cast because a negative value turned into size_t would ask for
  // a huge vector.
  std::vector<std::vector<t_valeurPince>> pinces(size_t(std::max(0, aretes)));
  for (int32_t q = 0; q < aretes; ++q) {
    // Each edge is measured against the points of all the others: with four edges, edge 0 gets the
    // points of edges 1, 2 and 3. The edge itself is left out by index, so corner points shared
    // with a neighbour stay in.
    std::vector<t_pointPanneau> autres;
    for (int32_t k = 0; k < aretes; ++k)
      if (k != q)
        for (const t_pointPanneau& p : pointsGeometrie(d->rondsEntreCoins.get_element(k))) autres.push_back(p);
    // The result is stored at the edge's own index, so the pinces stay in the order of the edges.
    // The spin box is read at each call, so a new value counts from the next record printed.
    pinces[size_t(q)] = ValeursPincesArete(pointsGeometrie(d->rondsEntreCoins.get_element(q)), autres,
                                           SpinEditPanelGeometryNbPointParPince->value());
  }
  t_formatsPanelGeometry formats;
  formats.grande = [](double v) { return longueurGeometrie(v, true); };
  formats.petite = [](double v) { return longueurGeometrie(v, false); };
  formats.symboleGrand = symboleGeometrie(true);
  formats.symbolePetit = symboleGeometrie(false);
  return TexteNombresPanneau(d->coins.Count(), distances, pinces, formats);
}

std::unique_ptr<QPicture> TFormFabricSheet::PanelGeoDrawing(int32_t p_record) const {
  const t_descriptionPanneau* d = descriptionGeometrie(f_voile, p_record);
  if (!d) return nullptr;
  const std::pair<int32_t, int32_t> taillePixels =
      GetPictureSizePixels(kHauteurDessinGeometriePixels, kLargeurDessinGeometriePixels);
  // The pair comes back height first, matching the order of the arguments; swapping the two would
  // turn the frame on its side.
  const int32_t hauteur = taillePixels.first, largeur = taillePixels.second;
  auto image = std::make_unique<QPicture>();
  // Setting the frame explicitly keeps the full picture size even when little or nothing is drawn,
  // where Qt would otherwise use the extent of the strokes.
  image->setBoundingRect(QRect(0, 0, largeur, hauteur));
  // The edges' frame, fitted with the margin; y upward on the panel, downward on the page.
  double xmin = std::numeric_limits<double>::max(), ymin = xmin, xmax = -xmin, ymax = -xmin;
  std::vector<std::vector<t_pointPanneau>> aretes;
  for (int32_t q = 0; q < d->rondsEntreCoins.Count(); ++q) aretes.push_back(pointsGeometrie(d->rondsEntreCoins.get_element(q)));
  const std::vector<t_pointPanneau> coins = pointsGeometrie(&d->coins);
  for (const auto& arete : aretes)
    for (const t_pointPanneau& p : arete) {
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  // With no edge points the limits keep their starting values and xmax stays below xmin; the blank
  // picture is returned at its full size. A single point gives equal limits and goes on.
  if (xmax < xmin) return image;
  const double marge = kMargeDessinGeometrie * std::min(largeur, hauteur);
  // One scale serves both axes so the panel keeps its shape. At 180 x 120 pixels the margin is
  // 0.08 x 120 = 9.6, leaving 160.8 x 100.8; a panel 2 m by 1 m gets min(80.4, 100.8) = 80.4
  // pixels per metre. The 1e-9 floor avoids a division by zero when the edges have no extent along
  // one axis.
  const double echelle = std::min((largeur - 2 * marge) / std::max(1e-9, xmax - xmin),
                                  (hauteur - 2 * marge) / std::max(1e-9, ymax - ymin));
  // Centres the scaled panel: in the same example ox is 9.6 and oy is (120 - 80.4) / 2 = 19.8.
  const double ox = (largeur - (xmax - xmin) * echelle) / 2, oy = (hauteur - (ymax - ymin) * echelle) / 2;
  auto versPixels = [&](const t_pointPanneau& p) {
    // Subtracting from the height turns the y axis over: the lowest panel point lands at 120 -
    // 19.8 = 100.2 and the highest at 19.8.
    return QPointF(ox + (p.x - xmin) * echelle, hauteur - (oy + (p.y - ymin) * echelle));
  };
  QPainter peintre(image.get());
  peintre.setPen(QPen(Qt::black, std::max(1, GetDrawingPenWidth())));
  for (const auto& arete : aretes) {
    QPolygonF ligne;
    for (const t_pointPanneau& p : arete) ligne << versPixels(p);
    if (ligne.size() >= 2) peintre.drawPolyline(ligne);
  }
  QFont police("Arial");
  // Converts points to pixels at the print resolution, 72 points to the inch: 8 points at 300 dpi
  // give 33 pixels. The floor of 1 is there because Qt refuses a pixel size of zero.
  police.setPixelSize(std::max(1, int(std::lrint(GetDrawingFontSize() * GetPrintResolution() / 72.0))));
  peintre.setFont(police);
  const QFontMetrics mesure(police);
  QPointF centre;
  for (const t_pointPanneau& c : coins) centre += versPixels(c);
  // The centre is the mean of the corners, used below merely to tell outside from inside; the test
  // avoids dividing by zero corners.
  if (!coins.empty()) centre /= double(coins.size());
  for (size_t q = 0; q < coins.size(); ++q) {
    const QPointF c = versPixels(coins[q]);
    // The neighbours wrap around the outline. The size is added before subtracting 1 because the
    // index is unsigned: with four corners, corner 0 has corner 3 before it and corner 1 after it.
    const QPointF avant = versPixels(coins[(q + coins.size() - 1) % coins.size()]);
    const QPointF apres = versPixels(coins[(q + 1) % coins.size()]);
    auto unitaire = [](QPointF v) {
      const double l = std::hypot(v.x(), v.y());
      // Two corners at the same place give a zero vector here and not a division by zero.
      return l > 0 ? v / l : QPointF();
    };
    // The unit vectors towards both neighbours add up to a direction inside a convex corner, so
    // the opposite one points outward. For a corner at (0, 0) with neighbours along +x and +y, b
    // is (-1, -1), up and to the left on the page.
    QPointF b = -(unitaire(avant - c) + unitaire(apres - c));
    // On a straight run the two unit vectors cancel out and leave no direction, so the line from
    // the centre through the corner replaces it.
    if (std::hypot(b.x(), b.y()) < 1e-9) b = c - centre;
    // At a corner that bends inward the bisector can point back to the centre; turning it round
    // keeps the letter on the far side.
    if (QPointF::dotProduct(b, c - centre) < 0) b = -b;
    const QString lettre = QString::fromStdString(LettreCoin(int32_t(q)));
    const QRect boite = mesure.boundingRect(lettre);
    const double x = b.x() > 0 ? c.x() : c.x() - boite.width();
    // Just the signs of b matter: the letter's box touches the corner on the side b points to. The
    // y given to drawText is the baseline, so a letter below the corner is lowered by the ascent
    // and one above it is raised by the descent.
    const double y = b.y() >= 0 ? c.y() + mesure.ascent() : c.y() - mesure.descent();
    peintre.drawText(QPointF(x, y), lettre);
  }
  // Recording is closed before the picture is handed to the caller.
  peintre.end();
  return image;
}

void TFormFabricSheet::FillPanelGeometry() {
  t_reportSubReport* page = f_document->GetPageSubReports(kPageGeometrieRapport).first;
  if (!page) return;
  // The items are added to the page on the first call alone; later calls just refresh the record
  // count, otherwise the band would gain a second set of fields.
  if (!f_pipelinePanelGeo) {
    // The record band, laid out once: the name, the drawing under it, the numbers at the right.
    f_pipelinePanelGeo = std::make_unique<t_reportPipeline>();
    f_pipelinePanelGeo->recordCount = [this] { return f_nombrePanelGeo; };
    // The page gets a raw pointer while the form keeps ownership, so the pipeline must stay alive
    // as long as the page can print.
    page->pipeline = f_pipelinePanelGeo.get();
    page->body.height = kHauteurBandeGeometrie;
    t_reportLabel& nom = page->body.add<t_reportLabel>("JITPipelinePanelGeoName");
    // The name stops where the column of numbers begins, so a long name has the page width less
    // 136.3 mm.
    nom.width = page->width - kLargeurNombresGeometrie;
    nom.height = kHauteurNomGeometrie;
    nom.font.bold = true;
    nom.dataField = [this](int32_t r) { return PanelGeoName(r); };
    t_reportImage& dessin = page->body.add<t_reportImage>("JITPipelinePanelGeoDrawing");
    dessin.top = kHauteurNomGeometrie;
    dessin.width = kLargeurDessinGeometrie;
    dessin.height = kHauteurDessinGeometrie;
    // The picture is made when its record is about to print, replacing that of the previous record
    // in the same item; a record without a description clears it.
    dessin.beforePrint = [this](t_reportPrintable& p_item, int32_t r) {
      static_cast<t_reportImage&>(p_item).picture = std::shared_ptr<const QPicture>(PanelGeoDrawing(r));
    };
    t_reportLabel& nombres = page->body.add<t_reportLabel>("JITPipelinePanelGeoNumbers");
    nombres.left = page->width - kLargeurNombresGeometrie;
    nombres.width = kLargeurNombresGeometrie;
    nombres.height = kHauteurBandeGeometrie;
    nombres.font.points = 8;
    nombres.dataField = [this](int32_t r) { return PanelGeoNumbers(r); };
  }
  // This call brings the sail's list up to date, and the fields then read the stored list through
  // descriptionGeometrie. It must therefore run before the page is printed, and the count must
  // come from the same list.
  const t_ListeDescriptionsPanneaux* liste = f_voile ? f_voile->ListeDescriptionsPanneaux() : nullptr;
  f_nombrePanelGeo = liste ? liste->Count() : 0;
}

void TFormFabricSheet::ClearPatchRows() { f_rangeesPatchs.clear(); }

void TFormFabricSheet::FillPatchLayout() {
  // The old rows go before the page is looked up, so an early return cannot leave the rows of an
  // earlier sail behind.
  ClearPatchRows();
  t_reportSubReport* page = f_document->GetPageSubReports(kPagePatchsRapport).first;
  if (!page) return;
  if (!f_pipelinePatchs) {
    f_pipelinePatchs = std::make_unique<t_reportPipeline>();
    f_pipelinePatchs->recordCount = [this] { return int32_t(f_rangeesPatchs.size()); };
    page->pipeline = f_pipelinePatchs.get();
    page->body.height = kHauteurBandePatchs;
    const double colonne = page->width / 3;
    for (int k = 0; k < 3; ++k) {
      const std::string n = std::to_string(k + 1);
      t_reportImage& image = page->body.add<t_reportImage>("JITPipelinePatchesImageP" + n);
      // Centres the picture in its column: on a page 180 mm wide the column is 60 mm, the side gap
      // 3.54 mm, and the second picture starts at 63.54 mm.
      image.left = k * colonne + (colonne - kLargeurImagePatch) / 2;
      image.width = kLargeurImagePatch;
      image.height = kHauteurImagePatch;
      image.beforePrint = [this, k](t_reportPrintable& p_item, int32_t r) {
        // The record and the column are both checked because a row may hold fewer than three
        // cells. The missing cell then sets a null picture, without which the reused item would
        // still show the one from the row before.
        const bool existe = r >= 0 && size_t(r) < f_rangeesPatchs.size() && size_t(k) < f_rangeesPatchs[size_t(r)].images.size();
        static_cast<t_reportImage&>(p_item).picture = existe ? f_rangeesPatchs[size_t(r)].images[size_t(k)] : nullptr;
      };
      t_reportLabel& nom = page->body.add<t_reportLabel>("JITPipelinePatchesNomP" + n);
      nom.left = k * colonne;
      nom.top = kHauteurImagePatch;
      nom.width = colonne;
      nom.height = kHauteurNomPatch;
      nom.alignment = t_reportAlignment::Center;
      nom.dataField = [this, k](int32_t r) {
        if (r < 0 || size_t(r) >= f_rangeesPatchs.size() || size_t(k) >= f_rangeesPatchs[size_t(r)].noms.size()) return std::string();
        return f_rangeesPatchs[size_t(r)].noms[size_t(k)];
      };
    }
    t_reportLine& regle = page->body.add<t_reportLine>();
    regle.top = kHauteurBandePatchs - 1;
    regle.width = page->width;
  }
  // The one layer the patch pictures are drawn with.
  t_liste_affichage_info calques;
  // The drawing parameters below point at this local list, so it has to live until the last
  // picture is made.
  calques.ajouterAffichage(GA_Patches, true, NomGenreAffichage(GA_Patches), true, -1, CheckBoxDispPatchMat->isChecked(), -1);
  // The rows, each cell a zone, an additional panel or a blank.
  // The groups the panel-layout drawing gathered just before.
  std::vector<std::vector<t_zonePatchGroupe>> groupes;
  // The copy keeps the same groups and zones in the same order, because the cells returned by
  // RangerPatchs carry indices that are used on f_groupesPatchs again further down. Dropping an
  // entry here would draw the wrong zone.
  for (const auto& groupe : f_groupesPatchs) {
    groupes.emplace_back();
    for (const t_zoneGroupePatch& z : groupe) {
      const t_liste_coutures* coutures = z.zone ? zone_requetes::DonneesCoutures(*z.zone).f_coutures.get() : nullptr;
      // A zone counts as having panels when some were produced or when it has at least one seam;
      // an entry without a zone counts as having none.
      const bool panneaux = z.zone && (zone_requetes::DonneesPanneaux(*z.zone).f_nbPanneauxProduits > 0 ||
                                       (coutures && coutures->Count() > 0));
      groupes.back().push_back({z.label, z.alias, panneaux, suffixeDoigts(z.zone)});
    }
  }
  const bool alias = RadioPatchesAlias->isChecked() || CheckBoxDisplayPatchesAliasInPatchLayoutView->isChecked();
  const std::vector<std::vector<t_cellulePatch>> rangees =
      RangerPatchs(groupes, CheckBoxOneLineForOnePatchGroup->isChecked(), alias);
  // The height is a third of the print page width and the width follows the 200:173 ratio: a page
  // width of 3000 gives 1000 high and 1156 wide. Both are at least 1, so the picture is never
  // empty.
  const int32_t hauteur = std::max(1, int32_t(std::lrint(GetPrintPageWidth() / 3.0)));
  const int32_t largeur = std::max(1, int32_t(std::lrint(double(hauteur) * kLargeurImagePatchPixels / kHauteurImagePatchPixels)));
  t_viewPoint vue;
  // Without a sail or a predefined view the cells are still laid out with their names, but their
  // pictures stay blank.
  const bool vueOk = f_voile && f_vuePredefinie && f_vuePredefinie(0, f_voile, vue);
  if (vueOk) vue.modeProjection = ComboBoxProjection->currentIndex() == 1 ? MPOrtho : MPPerspective;
  for (const auto& rangee : rangees) {
    t_rangeePatchs r;
    for (const t_cellulePatch& c : rangee) {
      std::unique_ptr<QPicture> image;
      if (c.genre != t_cellulePatch::t_genre::Vide && vueOk) {
        t_parametresVueVoile p;
        p.largeur = largeur;
        p.hauteur = hauteur;
        p.affichages = &calques;
        p.vue = vue;
        p.miroir = CheckBoxFlipPatchesView->isChecked();
        p.sansNumeros = CheckBoxNoIdNumbers->isChecked();
        if (c.genre == t_cellulePatch::t_genre::PanneauAdditionnel)
          p.panneauAdditionnel = c.panneauAdditionnel;
        else {
          // The zone pointer is found again from the cell's indices, since the groups passed to
          // RangerPatchs carry labels and flags but no zone.
          p.zone = f_groupesPatchs[size_t(c.groupe)][size_t(c.zone)].zone;
          p.patch = c.identifiantZone;
        }
        p.epaisseurTrait = SpinEditPenWidth->value();
        p.modeCouleur = ComboBoxColorMode->currentIndex();
        p.tableMatieres = f_tableMatieres.get();
        const std::unique_ptr<t_sourceVueVoile> source = CreerSourceVueVoile(f_voile);
        t_dessinArbreZonesRapport arbre(f_voile, [](double v) { return longueurGeometrie(v, false); });
        // The general numbering and unit settings come first, then the material setting that
        // belongs to this page.
        ReglerDessinArbre(arbre);
        arbre.f_matieresPanneauxAdditionnels = CheckBoxDispPatchMat->isChecked();
        image = DessinerVueVoile(p, *source, &arbre);
      }
      // Covers blank cells, a failed view and a drawing that returned nothing, so no picture
      // stored in a row is null.
      if (!image) {
        // A blank cell keeps the patch size.
        image = std::make_unique<QPicture>();
        image->setBoundingRect(QRect(0, 0, largeur, hauteur));
      }
      // A picture and a name are added together for each cell, so both vectors have the same
      // length and one index serves for both.
      r.images.push_back(std::shared_ptr<const QPicture>(std::move(image)));
      r.noms.push_back(c.nom);
    }
    f_rangeesPatchs.push_back(std::move(r));
  }
}

void TFormFabricSheet::TBXSubmenuItemCopyPatchMetafilePopup() {
  // Clearing deletes the actions the menu owns, and their connections with them, so reopening the
  // submenu does not pile up entries.
  TBXSubmenuItemCopyPatchMetafile->clear();
  // Before any output of the shown sail the patch rows are drawn here, so that the submenu
  // never opens empty on a sail that has patches.
  if (f_rangeesPatchs.empty() && f_voile)
    proteger([this] {
      // The material table comes first because the patch drawings read it.
      ConstruireTableMatieres();
      FillPatchLayout();
    });
  int32_t numero = 0;
  for (const t_rangeePatchs& r : f_rangeesPatchs)
    for (const std::string& nom : r.noms) {
      // Blank cells get no entry and no number. CopierPatch counts by the same rule: for the names
      // "A", "" and "B", B is item 1 in both places.
      if (nom.empty()) continue;
      QAction* a = TBXSubmenuItemCopyPatchMetafile->addAction(QString::fromStdString(nom));
      a->setData(numero);
      // The number is copied into the handler, since the counter goes on changing and is gone by
      // the time the entry is clicked.
      const int32_t item = numero++;
      connect(a, &QAction::triggered, this, [this, item] { proteger([this, item] { CopierPatch(item); }); });
    }
}

// Finds the picture by counting the named cells again, so the number holds as long as the rows are
// those the submenu was built from.
void TFormFabricSheet::CopierPatch(int32_t p_item) {
  int32_t numero = 0;
  for (const t_rangeePatchs& r : f_rangeesPatchs)
    for (size_t k = 0; k < r.noms.size(); ++k) {
      if (r.noms[k].empty()) continue;
      // The counter moves on first, for each named cell, even when the cell has no picture. If the
      // requested one has none, the clipboard is left as it was.
      if (numero++ != p_item || k >= r.images.size() || !r.images[k]) continue;
      const QPicture& image = *r.images[k];
      // An empty frame becomes 1 x 1 because a QImage of zero size is null and cannot be painted
      // on.
      const QRect cadre = image.boundingRect().isEmpty() ? QRect(0, 0, 1, 1) : image.boundingRect();
      // No metafile on this platform: the picture goes as SVG (vector) and as PNG.
      QByteArray svg;
      {
        QBuffer tampon(&svg);
        tampon.open(QIODevice::WriteOnly);
        QSvgGenerator generateur;
        generateur.setOutputDevice(&tampon);
        generateur.setSize(cadre.size());
        generateur.setViewBox(cadre);
        // Declared last, the painter is destroyed first and finishes the SVG while the generator
        // and the buffer still exist. The block must close before svg is read below.
        QPainter peintre(&generateur);
        peintre.fillRect(cadre, Qt::white);
        peintre.drawPicture(0, 0, image);
      }
      QImage png(cadre.size(), QImage::Format_RGB32);
      png.fill(Qt::white);
      {
        QPainter peintre(&png);
        // The image starts at (0, 0), so the frame's corner is moved there; the SVG gets the same
        // effect from its view box.
        peintre.translate(-cadre.topLeft());
        peintre.drawPicture(0, 0, image);
      }
      auto* donnees = new QMimeData;
      donnees->setImageData(png);
      donnees->setData("image/svg+xml", svg);
      // The clipboard takes ownership of the data, which must not be deleted here.
      QApplication::clipboard()->setMimeData(donnees);
      return;
    }
}
