/*
 * Builds the report's fixed layout once, then adapts it for each print by changing texts,
 * visibility and links. The constructor creates the bands, sub-reports and breaks inside the owned
 * document and keeps plain pointers to those that change later, so these are valid only while the
 * document keeps its elements. PreparerRapport runs the caller's hooks to fill the pages, then
 * ChainerPages shows the selected ones and links each below a break. The functions at the end turn
 * page metrics into font and picture sizes.
 */
#include "report/report_document.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <cmath>
#include <stdexcept>
#include <string>

#include "editor2d/Bitmap32.h"
#include "platform/progress.h"
#include "report_engine/report_engine.h"
#include "report/report_settings.h"

namespace {

// Page header: left block (date, designer, company, file name) and right block (sail, boat,
// customer, order ref.), captions right-aligned just left of their values.
struct t_ligneEntete {
  // Forms the element names: "Sail" gives "ppLabelSail" for the caption and "ppLabelSailValue" for
  // the value.
  const char* nom;
  const char* legende;
  double haut;
  // Left edge of the value in millimetres; the constructor also compares it with kValeursGaucheMm
  // to tell the two blocks apart, so rows must use the shared constants.
  double xValeur;
  double points;
  bool gras;
};
constexpr double kValeursGaucheMm = 50.8;
constexpr double kValeursDroiteMm = 124.619;
constexpr double kLargeurLegendeMm = 30.0;
constexpr double kEcartLegendeMm = 1.0;
// The row order is a contract with RemplirEntete, which assigns the texts by index.
constexpr t_ligneEntete kLignesEntete[] = {
    {"Date", "Date:", 0.0, kValeursGaucheMm, 10, false},
    {"Designer", "Designer:", 4.233, kValeursGaucheMm, 10, false},
    {"Company", "Company:", 8.467, kValeursGaucheMm, 10, false},
    {"Filename", "Filename:", 12.7, kValeursGaucheMm, 10, false},
    {"Sail", "Sail:", 0.0, kValeursDroiteMm, 12, true},
    {"Boat", "Boat:", 4.498, kValeursDroiteMm, 12, true},
    {"Customer", "Customer:", 9.26, kValeursDroiteMm, 12, true},
    {"CustomerRef", "Order Ref.:", 14.552, kValeursDroiteMm, 10, false},
};
constexpr double kHauteurEnteteMm = 21.167;
constexpr double kHauteurPiedMm = 15.875;
constexpr double kHauteurTitrePageMm = 10.583;
// The line of an empty page, under its title.
constexpr double kEcartPageVideMm = 4.0;
// Less the 4 mm gap, this leaves 8 mm for the text, where one 11-point line takes about 4.7 mm.
constexpr double kHauteurPageVideMm = 12.0;
constexpr double kLargeurImagePageMm = 182.034;
// With the title band, a picture page needs 10.583 + 235.48 = 246.063 mm, so raising either height
// calls for lowering the other.
constexpr double kHauteurImagePageMm = 235.48;

struct t_pageTable {
  const char* sousRapport;
  // Null for a page made of one sub-report. Otherwise the second one follows after a break of its
  // own, under the same title.
  const char* second;
  const char* titre;
  const char* image;  // the picture of the last sub-report's body
};
// The row number is the page id used by GetPageSubReports, the fillers and the progress texts, so
// reordering rows changes what an id means.
constexpr t_pageTable kTablePages[kNombrePagesRapport] = {
    {"ppSRGlobalView", nullptr, "Panel layout", "ppImageGlobalView"},
    {"ppSRPatches", nullptr, "Patch layout", nullptr},
    {"ppSRMeasurements", nullptr, "Measurement Check List", nullptr},
    {"ppSRDesigner", nullptr, "Designer Check List", nullptr},
    {"ppSRPanelGeo", nullptr, "Detailed panel geometry", nullptr},
    {"ppSRStringSail", "ppSRStringSailView", "Yarn layout", "ppImageStringSailView"},
    {"ppSRCustom", nullptr, "Custom", "ppImageCustom"},
    {"ppSRProdDetails", nullptr, "Production and additional details", nullptr},
};

// Entries 0 to 7 go with the page ids and the last two with the closing steps; entry k is shown at
// progress position k + 1.
constexpr const char* kTextesProgression[] = {
    "10 % / Page Panel layout",    "20 % / Page Patch layout",    "30 % / Page Measurement check list",
    "40 % / Page Designer check list", "50 % / Page Panel geometry", "60 % / Page String sail",
    "70 % / Page Custom",          "80 % / Production details",   "90 %",
    "100 %"};

// The program's own mark for the footer, drawn once as a vector picture so that it prints
// sharp at any resolution: a hull under a mainsail and a jib on either side of the mast.
std::shared_ptr<const QPicture> logoProgrammePied() {
  // The static local is initialised on the first call only, and later calls share the same
  // picture.
  static const std::shared_ptr<const QPicture> logo = [] {
    auto picture = std::make_shared<QPicture>();
    QPainter p(picture.get());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QPainterPath grandVoile;
    grandVoile.moveTo(52, 4);
    grandVoile.lineTo(52, 92);
    grandVoile.quadTo(74, 88, 94, 92);
    grandVoile.quadTo(70, 50, 52, 4);
    p.fillPath(grandVoile, QColor(24, 62, 120));
    QPainterPath foc;
    foc.moveTo(46, 14);
    foc.lineTo(46, 92);
    foc.lineTo(8, 92);
    foc.quadTo(30, 60, 46, 14);
    p.fillPath(foc, QColor(90, 150, 205));
    QPainterPath coque;
    coque.moveTo(2, 98);
    coque.lineTo(98, 98);
    coque.quadTo(90, 116, 70, 118);
    coque.lineTo(24, 118);
    coque.quadTo(8, 112, 2, 98);
    p.fillPath(coque, QColor(24, 62, 120));
    // The shapes above are filled with the pen switched off, so the mast line needs a pen of its
    // own to appear.
    p.setPen(QPen(QColor(40, 40, 40), 2.5));
    p.drawLine(QPointF(49, 2), QPointF(49, 96));
    // Ends the recording before the picture is handed out as read-only.
    p.end();
    return std::shared_ptr<const QPicture>(std::move(picture));
  }();
  return logo;
}

// The window's logo as the header prints it; none for an empty or short bitmap.
std::shared_ptr<const QImage> imageLogoEntete(const t_Bitmap32& p_logo) {
  if (!Bitmap32Complet(p_logo)) return nullptr;
  return std::make_shared<const QImage>(ImageDepuisBitmap32(p_logo));
}

t_reportLabel& etiquette(t_reportBand& pv_bande, const std::string& p_nom, double p_points, bool p_gras,
                         bool p_italique) {
  t_reportLabel& l = pv_bande.add<t_reportLabel>(p_nom);
  l.font.points = p_points;
  l.font.bold = p_gras;
  l.font.italic = p_italique;
  // Points become millimetres at 25.4 / 72, with a fifth added for line spacing: 10 points give
  // 3.53 mm, then 4.23 mm, the row step of the header's left block.
  l.height = p_points * 25.4 / 72.0 * 1.2;
  return l;
}

// Adds the sub-report with its centred title and a rule just above the bottom of the title band.
// Placing it below the previous element is left to the caller.
t_reportSubReport& sousRapport(t_reportDocument& pv_doc, const char* p_nom, const char* p_titre) {
  t_reportSubReport& s = pv_doc.detail.add<t_reportSubReport>(p_nom);
  s.width = pv_doc.page.usableWidth();
  s.titleBand.height = kHauteurTitrePageMm;
  t_reportLabel& t = etiquette(s.titleBand, std::string(p_nom) + "Title", 18, true, false);
  t.text = p_titre;
  t.width = s.width;
  t.alignment = t_reportAlignment::Center;
  t_reportLine& regle = s.titleBand.add<t_reportLine>();
  regle.top = kHauteurTitrePageMm - 0.5;
  regle.width = s.width;
  return s;
}

}  // namespace

// Creation order matters here: header values, breaks and pages are stored in vectors whose
// positions the other methods use as indexes.
t_documentRapport::t_documentRapport() : f_document(std::make_unique<t_reportDocument>()) {
  t_reportDocument& doc = *f_document;
  doc.header.height = kHauteurEnteteMm;
  f_logo = &doc.header.add<t_reportImage>("ppImageLogoDesigner");
  f_logo->width = 31.75;
  f_logo->height = 19.05;
  for (const t_ligneEntete& l : kLignesEntete) {
    t_reportLabel& legende = etiquette(doc.header, std::string("ppLabel") + l.nom, l.points, l.gras, true);
    legende.text = l.legende;
    legende.top = l.haut;
    legende.left = l.xValeur - kEcartLegendeMm - kLargeurLegendeMm;
    legende.width = kLargeurLegendeMm;
    legende.alignment = t_reportAlignment::Right;
    // A left value's box runs from 50.8 to 92.619 mm, 1 mm short of the right block's captions,
    // which start at 93.619 mm.
    t_reportLabel& valeur = etiquette(doc.header, std::string("ppLabel") + l.nom + "Value", l.points, l.gras, false);
    valeur.top = l.haut;
    valeur.left = l.xValeur;
    // A left value ends before the right block's captions, a right one at the margin: a
    // longer value is narrowed to its box.
    valeur.width = l.xValeur == kValeursGaucheMm
                       ? kValeursDroiteMm - kEcartLegendeMm - kLargeurLegendeMm - kEcartLegendeMm - kValeursGaucheMm
                       : doc.page.usableWidth() - kValeursDroiteMm;
    // The date, the names and the references are texts, whatever they look like.
    valeur.cellKind = t_reportCellKind::Text;
    f_valeurs.push_back(&valeur);
  }
  t_reportLine& regle = doc.header.add<t_reportLine>("ppLine3");
  regle.top = kHauteurEnteteMm - 0.5;
  regle.width = doc.page.usableWidth();

  doc.footer.height = kHauteurPiedMm;
  t_reportImage& logoPied = doc.footer.add<t_reportImage>("ppImageLogoKwo");
  logoPied.width = 10.848;
  logoPied.height = 12.965;
  logoPied.picture = logoProgrammePied();
  f_logoPied = &logoPied;
  f_titrePied = &etiquette(doc.footer, "ppLabelNomSoft", 12, true, true);
  f_titrePied->left = 14.0;
  f_titrePied->top = 2.0;
  // The page number ends 1.5 mm before the middle and the page count starts 1.5 mm after it, so
  // the 3 mm wide slash stays centred however many digits either has.
  const double milieu = doc.page.usableWidth() / 2;
  t_reportSystemVariable& numero = doc.footer.add<t_reportSystemVariable>("ppSystemVariable1");
  numero.kind = t_reportSystemVariable::t_kind::PageNumber;
  numero.font.points = 10;
  numero.left = milieu - 11.5;
  numero.width = 10;
  numero.top = 6.0;
  numero.alignment = t_reportAlignment::Right;
  t_reportLabel& barre = etiquette(doc.footer, "ppLabel36", 10, false, false);
  barre.text = "/";
  barre.left = milieu - 1.5;
  barre.width = 3;
  barre.top = 6.0;
  barre.alignment = t_reportAlignment::Center;
  t_reportSystemVariable& nombre = doc.footer.add<t_reportSystemVariable>("ppSystemVariable2");
  nombre.kind = t_reportSystemVariable::t_kind::PageCount;
  nombre.font.points = 10;
  nombre.left = milieu + 1.5;
  nombre.top = 6.0;
  f_versionPied = &etiquette(doc.footer, "ppLabelVersionSoft", 7, false, true);
  f_versionPied->left = doc.page.usableWidth() - 100;
  f_versionPied->width = 100;
  f_versionPied->top = kHauteurPiedMm - 4;
  f_versionPied->alignment = t_reportAlignment::Right;

  // The design order: each sub-report below the break before it.
  t_reportPrintable* dernier = nullptr;
  int32_t numeroSaut = 0;
  // Appends the next break below the last element and becomes that last element itself, so what
  // follows is placed under it. Break n lands at f_sauts[n - 1], which GetPageBreak relies on.
  auto saut = [&]() {
    t_reportPageBreak& b = doc.detail.add<t_reportPageBreak>("ppPageBreak" + std::to_string(++numeroSaut));
    b.shiftRelativeTo = dernier;
    f_sauts.push_back(&b);
    dernier = &b;
  };
  for (const t_pageTable& p : kTablePages) {
    // Nothing precedes the first page, so it gets no break. Seven breaks between eight pages and
    // one inside the yarn page make eight.
    if (dernier) saut();
    t_reportSubReport& premier = sousRapport(doc, p.sousRapport, p.titre);
    t_reportLabel& vide = etiquette(premier.titleBand, std::string(p.sousRapport) + "Empty", 11, false, true);
    // This lies below the title band's normal height, so the label has room only once
    // NommerPageVide enlarges the band; it stays hidden until then.
    vide.top = kHauteurTitrePageMm + kEcartPageVideMm;
    vide.width = premier.width;
    vide.wordWrap = true;
    vide.visible = false;
    f_pagesVides.push_back(&vide);
    premier.shiftRelativeTo = dernier;
    dernier = &premier;
    t_reportSubReport* second = nullptr;
    if (p.second) {
      saut();
      second = &sousRapport(doc, p.second, p.titre);
      second->shiftRelativeTo = dernier;
      dernier = second;
    }
    if (p.image) {
      // On a page with two sub-reports the picture belongs to the second.
      t_reportSubReport& porteur = second ? *second : premier;
      t_reportImage& image = porteur.body.add<t_reportImage>(p.image);
      image.left = (porteur.width - kLargeurImagePageMm) / 2;
      image.width = kLargeurImagePageMm;
      image.height = kHauteurImagePageMm;
      porteur.body.height = kHauteurImagePageMm;  // with the title, it just fits the detail
      f_images.push_back(&image);
    }
    // Pushed once per table row, so the position is the page id.
    f_pages.emplace_back(&premier, second);
  }
}

// Defined here because the header only declares t_reportDocument, and unique_ptr needs the
// complete type to delete it.
t_documentRapport::~t_documentRapport() = default;

std::pair<t_reportSubReport*, t_reportSubReport*> t_documentRapport::GetPageSubReports(int32_t p_id) const {
  if (p_id < 0 || p_id >= kNombrePagesRapport) return {nullptr, nullptr};
  return f_pages[size_t(p_id)];
}

t_reportPageBreak* t_documentRapport::GetPageBreak(int32_t p_numero) const {
  if (p_numero < 1 || p_numero > int32_t(f_sauts.size())) return nullptr;
  return f_sauts[size_t(p_numero - 1)];
}

t_reportImage* t_documentRapport::Image(const std::string& p_nom) const {
  for (t_reportImage* image : f_images)
    if (image->name == p_nom) return image;
  return nullptr;
}

// Works in both directions: a text shows the line and enlarges the title band from 10.583 to
// 22.583 mm, and an empty text restores the normal height. A page fed by a pipeline keeps its body
// untouched.
void t_documentRapport::NommerPageVide(int32_t p_id, const std::string& p_texte) {
  if (p_id < 0 || p_id >= int32_t(f_pagesVides.size())) return;
  t_reportLabel& l = *f_pagesVides[size_t(p_id)];
  l.text = p_texte;
  l.visible = !p_texte.empty();
  t_reportSubReport& page = *f_pages[size_t(p_id)].first;
  page.titleBand.height = kHauteurTitrePageMm + (l.visible ? kHauteurPageVideMm : 0.0);
  // A picture page without its picture leaves no blank page-high room under the line.
  if (page.pipeline) return;
  bool image = false;
  // The items are held by a base type, so the cast picks out the pictures. They are shown exactly
  // when the line is hidden, and the body height follows below.
  for (auto& item : page.body.items)
    if (dynamic_cast<t_reportImage*>(item.get())) {
      item->visible = !l.visible;
      image = true;
    }
  if (image) page.body.height = l.visible ? 0.0 : kHauteurImagePageMm;
}

void t_documentRapport::RemplirEntete(const t_enteteRapport& p_entete) {
  // Must list the texts in the order of kLignesEntete and hold one per row: the loop runs over
  // f_valeurs and reads this array without a bound of its own.
  const std::string* valeurs[] = {&p_entete.date, &p_entete.designer, &p_entete.company, &p_entete.fileName,
                                  &p_entete.sail, &p_entete.boat,     &p_entete.customer, &p_entete.orderRef};
  for (size_t i = 0; i < f_valeurs.size(); ++i) f_valeurs[i]->text = *valeurs[i];
  // Without a usable bitmap this is null, which also clears the logo of an earlier fill.
  f_logo->image = imageLogoEntete(p_entete.logo);
  f_titrePied->text = p_entete.titrePied;
  f_versionPied->text = p_entete.versionPied;
}

// Ids 0, 5, 7 give page 0, break 1, the first part of page 5, break 2, its second part, break 3,
// page 7. Ids should be distinct, because a page has one set of links and a repeat would overwrite
// them.
void t_documentRapport::ChainerPages(const std::vector<int32_t>& p_ids, const std::function<bool(int32_t)>& p_imprimer) {
  // Hiding everything first lets the method run again with another selection without leftovers
  // from the previous one.
  for (auto& [premier, second] : f_pages) {
    premier->visible = false;
    if (second) second->visible = false;
  }
  for (t_reportPageBreak* b : f_sauts) b->visible = false;
  t_reportPrintable* dernier = nullptr;
  int32_t compteur = 0;
  // Breaks are taken in number order, not by page, and relinked to the last visible element. Eight
  // distinct pages need eight at most, which is what the constructor made.
  auto placerSaut = [&]() -> t_reportPageBreak* {
    t_reportPageBreak* b = GetPageBreak(++compteur);
    if (!b) return nullptr;
    b->visible = true;
    b->shiftRelativeTo = dernier;
    return b;
  };
  for (const int32_t id : p_ids) {
    const auto [premier, second] = GetPageSubReports(id);
    // The test comes before a break is taken, so a refused or unknown page uses none and leaves no
    // blank page.
    if (!premier || (p_imprimer && !p_imprimer(id))) continue;
    t_reportPageBreak* saut = dernier ? placerSaut() : nullptr;
    premier->visible = true;
    premier->shiftRelativeTo = saut;
    if (!dernier) premier->top = 0.0;  // the first printed page opens the detail band
    dernier = premier;
    if (second) {
      t_reportPageBreak* b = placerSaut();
      second->visible = true;
      // The cast gives both branches a common pointer type; without a break the second part goes
      // directly below the first.
      second->shiftRelativeTo = b ? static_cast<t_reportPrintable*>(b) : premier;
      dernier = second;
    }
  }
}

// Saving runs before the try block, so a failure there triggers no restore. From then on each way
// out restores the mode, and an exception is passed on unchanged after a successful restore.
void PreparerRapport(t_documentRapport& pv_document, const std::vector<int32_t>& p_ids,
                     const t_etapesPreparation& p_etapes) {
  if (p_etapes.sauverModeFils) p_etapes.sauverModeFils();
  try {
    if (p_etapes.modeFilsRapport) p_etapes.modeFilsRapport(false);
    // An empty selection skips the window and the fillers, but the chaining below still runs and
    // hides all pages.
    if (!p_ids.empty()) {
      ProgressWindowGuard fenetre(OpenProgressWindow());
      fenetre->initialize(0, 10, 1, "Generate report. Please wait...");
      if (p_etapes.preliminaires) p_etapes.preliminaires();
      // Each page is filled, whether selected or not; p_ids takes effect only in the chaining.
      for (int32_t page = 0; page < kNombrePagesRapport; ++page) {
        fenetre->setPosition(page + 1);
        fenetre->setTextInfo(kTextesProgression[page]);
        // Page 6 is the only one filled with the custom mode on. If its filler throws, the switch
        // back below is skipped and the restore in the catch block takes over.
        if (page == 6 && p_etapes.modeFilsRapport) p_etapes.modeFilsRapport(true);
        if (p_etapes.remplirPage) p_etapes.remplirPage(page);
        if (page == 6 && p_etapes.modeFilsRapport) p_etapes.modeFilsRapport(false);
      }
      for (int32_t barre = 9; barre <= 10; ++barre) {
        fenetre->setPosition(barre);
        fenetre->setTextInfo(kTextesProgression[barre - 1]);
      }
      // Closed before the chaining, because imprimerPage may put questions to the user there.
      fenetre.close();
    }
    pv_document.ChainerPages(p_ids, p_etapes.imprimerPage);
  } catch (...) {
    if (p_etapes.restaurerModeFils) p_etapes.restaurerModeFils();
    throw;
  }
  if (p_etapes.restaurerModeFils) p_etapes.restaurerModeFils();
}

// The printer's metrics are used only when all three values are positive; a single zero discards
// the whole set, so fixed and printer values are not mixed.
t_metriquesPage MetriquesPage(bool p_imprimanteParDefaut, const std::function<t_metriquesPage()>& p_imprimante) {
  if (!p_imprimanteParDefaut || !p_imprimante) return {};
  try {
    const t_metriquesPage m = p_imprimante();
    if (m.largeur > 0 && m.hauteur > 0 && m.resolution > 0) return m;
  } catch (...) {
    // A printer that cannot answer gives the fixed page, silently.
  }
  return {};
}

int32_t GetDrawingFontSize(float p_echellePolice) {
  const double taille = double(p_echellePolice) * 6.0;
  // A scale of 1 gives 6 and 1.5 gives 9. An infinite or NaN scale gives 6, since rounding it to
  // an integer would have no defined result.
  return std::isfinite(taille) ? int32_t(std::lrint(taille)) : 6;
}

double GetDrawingScale(const t_metriquesPage& p_metriques) {
  // 1123 pixels: the A4 page height at 96 dots per inch, the unit of the design sizes.
  return double(p_metriques.hauteur) / 1123.0;
}

std::pair<int32_t, int32_t> GetPictureSizePixels(const t_metriquesPage& p_metriques, int32_t p_hauteur,
                                                 int32_t p_largeur) {
  const int32_t hauteur = int32_t(std::lrint(GetDrawingScale(p_metriques) * p_hauteur));
  // The width follows the rounded height, which keeps the proportions: on the fixed page a design
  // of height 200 and width 100 gives 1214 and 607. A height of zero or less gives width 0 and
  // avoids the division.
  const int32_t largeur = p_hauteur > 0 ? int32_t(std::lrint(double(hauteur) * p_largeur / p_hauteur)) : 0;
  return {hauteur, largeur};
}
