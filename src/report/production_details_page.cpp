/*
 * Lays a production-details list out as a table of lines, cells and column widths, and prints that
 * table through a sub-report. Remplir measures texts and calls Construire, which rebuilds the
 * table; the constructor only installs callbacks that read it at print time through ValeurChamp,
 * LargeurQuantite and GaucheQuantite. Widths are kept per block, a block being what follows a
 * category title, and each column has three quantities: title 3c, value 3c+1 and picture 3c+2.
 * Table sizes are in report pixels and become millimetres only when handed to the report.
 */
#include "report/production_details_page.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "production_details/production_details.h"
#include "report_engine/report_engine.h"
#include "report/report_document.h"
#include "report/sail_variables.h"

namespace {

// The least width of a quantity that has content somewhere in its block; quantities without
// content end at 0.
constexpr double kLargeurInitialeDetails = 10;
constexpr int32_t kLongueurRegleDetails = 126;
constexpr double kHauteurLigneDetails = 17;  // one 10-point line in report pixels
// ValeurChamp answers only names that start with this, so the field names given in the constructor
// must keep it.
constexpr const char* kPrefixeChampDetails = "JITPipelineProdDetailsElem";

bool caches(const t_ElemSailProductionDetails& p_e) {
  return p_e.Option_Hidden() || !p_e.f_elemVisibleFromFormula || p_e.Option_HiddenFromTemplate() ||
         p_e.Option_NotPrintedFromTemplate();
}

// A copy of the item's picture for the page's cell.
std::shared_ptr<const t_Bitmap32> imageElement(const t_ListeElemSailProductionDetails& p_liste,
                                               const t_ElemSailProductionDetails& p_e) {
  const t_Bitmap32* image = ImageElementDetails(p_liste, p_e);
  return image ? std::make_shared<const t_Bitmap32>(*image) : nullptr;
}

int32_t colonneChamp(const std::string& p_champ, size_t p_debut) {
  // The start is clamped because substr throws beyond the end. A missing or unreadable number
  // means column 0, so "Title" reads like "Title0".
  int32_t c = 0;
  if (!TryStrToInt(p_champ.substr(std::min(p_debut, p_champ.size())), c)) c = 0;
  return c;
}

// A style that is not enabled gives Arial 10, bold for titles. An enabled one decides size, bold
// and italic itself, even for a title, and an empty font name keeps Arial.
t_reportFont policeDetails(const t_fontStyle& p_style, bool p_titre) {
  t_reportFont f;
  f.family = "Arial";
  f.points = 10;
  f.bold = p_titre;
  if (!p_style.Enabled()) return f;
  if (!p_style.FontName.empty()) f.family = p_style.FontName;
  f.points = p_style.FontSize;
  f.bold = p_style.Bold;
  f.italic = p_style.Italic;
  return f;
}

QFont qfontDetails(const t_reportFont& p_police) {
  QFont f(QString::fromStdString(p_police.family));
  // Points become pixels at 96 per inch, so 10 points give 13.33, rounded to 13. Qt refuses a
  // pixel size of 0 or less, hence the minimum of 1.
  f.setPixelSize(std::max(1, int(std::lrint(p_police.points * 96.0 / 72.0))));
  f.setBold(p_police.bold);
  f.setItalic(p_police.italic);
  return f;
}

}  // namespace

const t_Bitmap32* ImageElementDetails(const t_ListeElemSailProductionDetails& p_liste,
                                      const t_ElemSailProductionDetails& p_e) {
  // The item's own picture comes before the one of its chosen list entry. The pointer returned
  // still belongs to the item or to the list, so it must not outlive them; imageElement copies the
  // picture for that reason.
  if (p_e.f_picture) return p_e.f_picture.get();
  if (p_e.f_datatype != t_ProductionDetailDataType::List) return nullptr;
  const int32_t n = p_liste.f_listeComboElems.GetListIndexFromRef(p_e.f_comboRef);
  const t_comboElems* choix = n >= 0 ? p_liste.f_listeComboElems.get_comboElems(n) : nullptr;
  if (!choix) return nullptr;
  // The first entry whose identifier equals the value decides, even when it has no picture; the
  // picture array may be shorter than the identifiers.
  for (int32_t j = 0; j < choix->f_ElemIDs.Count(); ++j)
    if (choix->f_ElemIDs[j] == p_e.f_value)
      return size_t(j) < choix->f_Pictures.size() ? choix->f_Pictures[size_t(j)].get() : nullptr;
  return nullptr;
}

bool t_celluleDetails::vide() const { return Trim(titre).empty() && Trim(valeur).empty() && !image; }

// Measured with the same font choice as the printed labels, so widths and line counts agree with
// them. Qt font metrics need a running QGuiApplication.
double LargeurTexteDetails(const std::string& p_texte, const t_fontStyle& p_style, bool p_titre) {
  return QFontMetricsF(qfontDetails(policeDetails(p_style, p_titre))).horizontalAdvance(QString::fromStdString(p_texte));
}

// Rebuilds everything from scratch, in one pass over the items and a final pass over the blocks; a
// null list leaves the table empty. p_mesure gets true for a value and false for a title, and
// p_largeurX is the width of one "X", the unit of the picture sizes.
void t_tableDetailsProduction::Construire(const t_ListeElemSailProductionDetails* p_liste,
                                          const t_mesureTexteDetails& p_mesure, double p_largeurX) {
  f_lignes.clear();
  f_types.clear();
  f_blocs.clear();
  f_largeurs.clear();
  f_vides.clear();
  if (!p_liste) return;
  // Per block while building: title-only flags, line counts and the line counter.
  struct t_blocConstruit {
    std::array<bool, kNbQuantitesDetails> titreSeul{};
    std::array<int32_t, kNbQuantitesDetails> nbLignes{};
    int32_t ligne = -1;
  };
  std::vector<t_blocConstruit> blocs;
  // f_largeurs, f_vides and blocs grow together here and share one index. The first block is
  // opened before the loop for items that come before any category.
  auto ouvrirBloc = [&] {
    std::array<double, kNbQuantitesDetails> largeurs;
    largeurs.fill(kLargeurInitialeDetails);
    f_largeurs.push_back(largeurs);
    std::array<bool, kNbQuantitesDetails> vides;
    vides.fill(true);
    f_vides.push_back(vides);
    blocs.emplace_back();
  };
  ouvrirBloc();
  int32_t colonne = 0;
  bool forcer = false;
  const int32_t n = p_liste->Count();
  for (int32_t k = 0; k < n; ++k) {
    const t_ElemSailProductionDetails* e = p_liste->get_ElemSailProductionDetails(k);
    if (!e) continue;
    if (caches(*e)) {
      // A hidden item that would have started a line passes that on to the next visible item,
      // which would otherwise join the line above. The flag lasts over further hidden items until
      // a visible one is placed.
      if (!e->Option_MemeLigne()) forcer = true;
      continue;
    }
    const bool categorie = e->f_datatype == t_ProductionDetailDataType::CategoryTitle;
    const bool note = e->f_datatype == t_ProductionDetailDataType::Note;
    if (categorie) ouvrirBloc();
    // Taken only after a category may have opened its block, since growing the vector can move its
    // elements.
    t_blocConstruit& b = blocs.back();
    bool nouvelle = !e->Option_MemeLigne() || forcer || f_lignes.empty();
    // The column advances only when the item stays on the line; past the last column it wraps to a
    // new line at column 0.
    if (!nouvelle && ++colonne >= kNbColonnesDetails) nouvelle = true;
    if (nouvelle) {
      colonne = 0;
      f_lignes.emplace_back();
      f_types.push_back(e->f_datatype);
      f_blocs.push_back(int32_t(f_largeurs.size()) - 1);
      if (!categorie) ++b.ligne;
    }
    t_celluleDetails& cellule = f_lignes.back()[size_t(colonne)];
    if (note) {
      cellule.titre = !e->f_title.empty() && !e->f_value.empty() ? e->f_title + ": " + e->f_value
                      : e->f_title.empty()                       ? e->f_value
                                                                 : e->f_title;
    } else {
      cellule.titre = e->f_title;
      cellule.valeur = e->f_value;
    }
    cellule.styleTitre = p_liste->get_ElemSailProductionDetailTitleFontStyle(k);
    cellule.styleValeur = p_liste->get_ElemSailProductionDetailValueFontStyle(k);
    cellule.image = imageElement(*p_liste, *e);

    // Category titles print across the page in their own labels and must not widen the columns.
    if (!categorie) {
      const size_t i = size_t(3 * colonne);
      if (b.ligne == 0) {
        // Marks a column whose first line has a title without a value. A later title in the same
        // column clears the mark, because the column then needs its own title width.
        if (!e->f_title.empty() && e->f_value.empty() && !note) b.titreSeul[i] = true;
      } else if (b.titreSeul[i] && !e->f_title.empty()) {
        b.titreSeul[i] = false;
      }
      for (size_t q = i; q < i + 3; ++q) b.nbLignes[q] = b.ligne + 1;
      std::array<double, kNbQuantitesDetails>& largeurs = f_largeurs.back();
      std::array<bool, kNbQuantitesDetails>& vides = f_vides.back();
      const t_ElemSailProductionDetails* suivant = k + 1 < n ? p_liste->get_ElemSailProductionDetails(k + 1) : nullptr;
      const bool suivantMemeLigne = suivant && suivant->Option_MemeLigne();
      const bool tailleImage = e->f_picturePrintWidth > 0 || e->f_picturePrintHeight > 0;
      if (!note) largeurs[i] = std::max(largeurs[i], p_mesure(cellule.titre + "  ", false));
      if (!cellule.titre.empty()) vides[i] = false;
      // A value with nothing after it and no picture or picture size is not measured:
      // LargeurQuantite gives the last filled column a fixed width instead.
      if (!note && (suivantMemeLigne || tailleImage || cellule.image))
        largeurs[i + 1] = std::max(largeurs[i + 1], p_mesure(cellule.valeur + "  ", true));
      if (!cellule.valeur.empty()) vides[i + 1] = false;
      // Picture sizes in widths of "X", at most 50 of them.
      const double ratio = cellule.image && cellule.image->Width > 0
                               ? double(cellule.image->Height) / double(cellule.image->Width)
                               : 1.0;
      // Without a print size the picture gets a square of two "X". A single given dimension sets
      // the other by the picture's ratio, and two given ones are used as they are. With "X" at 9
      // pixels, a 200 by 100 picture and a print width of 20, the cell picture is 180 wide and 90
      // high.
      double largeur = 2 * p_largeurX, hauteur = 2 * p_largeurX;
      if (e->f_picturePrintWidth > 0) {
        largeur = p_largeurX * std::min<double>(e->f_picturePrintWidth, kCaracteresImageMaxDetails);
        hauteur = largeur * ratio;
      }
      if (e->f_picturePrintHeight > 0) {
        hauteur = p_largeurX * std::min<double>(e->f_picturePrintHeight, kCaracteresImageMaxDetails);
        if (!(e->f_picturePrintWidth > 0)) largeur = hauteur / ratio;
      }
      if (!note && suivantMemeLigne) largeurs[i + 2] = std::max(largeurs[i + 2], largeur);
      if (cellule.image) vides[i + 2] = false;
      cellule.largeurImage = largeur;
      cellule.hauteurImage = hauteur;
    }
    forcer = false;
  }
  if (f_lignes.empty()) return;
  for (size_t b = 0; b < f_largeurs.size(); ++b)
    for (size_t i = 0; i < size_t(kNbQuantitesDetails); ++i) {
      if (f_vides[b][i]) f_largeurs[b][i] = 0;
      // A title alone on the block's first line heads its column.
      if (i % 3 == 0 && i + 1 < size_t(kNbQuantitesDetails) && blocs[b].titreSeul[i] && blocs[b].nbLignes[i] > 1) {
        // The heading and the values below it share one space. The value takes the larger width,
        // and the title gets the same width negated: GaucheQuantite counts a negative width as 0,
        // while the cell's own width uses its absolute value. Title 120 and value 60 become -120
        // and 120.
        const double m = std::max(f_largeurs[b][i], f_largeurs[b][i + 1]);
        f_largeurs[b][i + 1] = m;
        f_largeurs[b][i] = -m;
      }
    }
}

// Gives the text of a report field on one line, empty for an unknown name or a line or column out
// of range. The line's type, taken from its first item, decides which fields answer: a note or
// category leaves the title fields empty and fills its own.
std::string t_tableDetailsProduction::ValeurChamp(const std::string& p_champ, int32_t p_ligne) const {
  if (p_ligne < 0 || p_ligne >= NbLignes() || p_champ.rfind(kPrefixeChampDetails, 0) != 0) return {};
  const std::string champ = p_champ.substr(std::string(kPrefixeChampDetails).size());
  const auto& ligne = f_lignes[size_t(p_ligne)];
  const t_ProductionDetailDataType type = f_types[size_t(p_ligne)];
  const bool categorie = type == t_ProductionDetailDataType::CategoryTitle;
  const bool note = type == t_ProductionDetailDataType::Note;
  if (champ.rfind("Title", 0) == 0) {
    const int32_t c = colonneChamp(champ, 5);
    if (categorie || note || c < 0 || c >= kNbColonnesDetails) return {};
    return ligne[size_t(c)].titre;
  }
  if (champ.rfind("Value", 0) == 0) {
    const int32_t c = colonneChamp(champ, 5);
    if (c < 0 || c >= kNbColonnesDetails) return {};
    std::string v = ligne[size_t(c)].valeur;
    // On the last line before a category the value gets one more text line, so even an empty value
    // is then not an empty text.
    if (p_ligne + 1 < NbLignes() && f_types[size_t(p_ligne + 1)] == t_ProductionDetailDataType::CategoryTitle)
      v += "\n ";
    return v;
  }
  if (champ == "Note") return note ? ligne[0].titre : std::string();
  if (champ == "CatTitle2") return categorie ? ligne[0].titre : std::string();
  if (champ == "CatTitle") {
    if (!categorie) return {};
    // The first character tells the rule's beforePrint which case it has: a space for a category
    // without a title, an underscore for one with a title. Changing it here changes the rule's
    // position and height.
    return Trim(ligne[0].titre).empty() ? " " + std::string(kLongueurRegleDetails - 1, '_')
                                        : std::string(kLongueurRegleDetails, '_');
  }
  return {};
}

const t_Bitmap32* t_tableDetailsProduction::Image(int32_t p_colonne, int32_t p_ligne) const {
  if (p_ligne < 0 || p_ligne >= NbLignes() || p_colonne < 0 || p_colonne >= kNbColonnesDetails) return nullptr;
  return f_lignes[size_t(p_ligne)][size_t(p_colonne)].image.get();
}

// When all later columns of the line are empty, the quantity gets the fixed lone width rather than
// the block's. For quantity 4, the value of column 1, the columns from 2 on are checked. The block
// width may be negative for a heading, so callers take its absolute value.
double t_tableDetailsProduction::LargeurQuantite(int32_t p_ligne, int32_t p_quantite) const {
  if (p_ligne < 0 || p_ligne >= NbLignes() || p_quantite < 0 || p_quantite >= kNbQuantitesDetails) return 0;
  const auto& ligne = f_lignes[size_t(p_ligne)];
  bool seule = true;
  for (int32_t c = p_quantite / 3 + 1; c < kNbColonnesDetails && seule; ++c) seule = ligne[size_t(c)].vide();
  if (seule) return kLargeurSeuleDetails;
  const int32_t bloc = std::min(f_blocs[size_t(p_ligne)], NbBlocs() - 1);
  return f_largeurs[size_t(bloc)][size_t(p_quantite)];
}

// Adds the block widths before the quantity, with a gap of p_u after a title or value and twice
// that after a picture. Widths 60, 40 and 0 with p_u at 3 put the title of column 1 at 63 + 43 + 6
// = 112. The lone width plays no part, so columns stay aligned within a block.
double t_tableDetailsProduction::GaucheQuantite(int32_t p_ligne, int32_t p_quantite, double p_u) const {
  if (p_ligne < 0 || p_ligne >= NbLignes()) return 0;
  const int32_t bloc = std::min(f_blocs[size_t(p_ligne)], NbBlocs() - 1);
  double gauche = 0;
  for (int32_t j = 0; j < p_quantite && j < kNbQuantitesDetails; ++j) {
    const double w = f_largeurs[size_t(bloc)][size_t(j)];
    gauche += (w >= 0 ? w : 0) + (j % 3 == 2 ? 2 * p_u : p_u);
  }
  return gauche;
}

// ---- The page

struct t_pageDetailsProduction::t_interne {
  t_reportSubReport* elements = nullptr;
  t_reportPipeline pipeline;
};

// Builds the page once; later fills change only the table. The callbacks hold this object's
// address and that of its table, and the sub-report points to its pipeline, so the object must
// stay in place and alive as long as the document uses them.
t_pageDetailsProduction::t_pageDetailsProduction(t_documentRapport& pv_document) : f(std::make_unique<t_interne>()) {
  t_reportSubReport* page = pv_document.GetPageSubReports(kPageProdDetailsRapport).first;
  page->body.height = 0;
  t_reportSubReport& elements = page->body.add<t_reportSubReport>("ppSRProdDetailsElem");
  f->elements = &elements;
  elements.width = page->width;
  elements.pipeline = &f->pipeline;
  f->pipeline.recordCount = [this] { return table.NbLignes(); };
  const t_tableDetailsProduction* pt = &table;
  // A text cell ends at the page's right margin at the latest: its text wraps there.
  const double largeurPage = pv_document.Document().page.usableWidth() / kMmParPixelDetails;
  auto largeurCellule = [pt, largeurPage](int32_t r, int32_t i) {
    const double u = LargeurTexteDetails("_", pt->Ligne(r)[0].styleTitre, true) / 2;
    // The cell is cut at the right margin: 650 pixels from the left on a page of 720, a width of
    // 120 becomes 70. The minimum of 1 keeps the division in recordHeight away from zero and
    // negative widths.
    return std::max(1.0, std::min(std::fabs(pt->LargeurQuantite(r, i)), largeurPage - pt->GaucheQuantite(r, i, u)));
  };
  // Line heights: the tallest cell, a category's rule and title, a note's wrapped text.
  elements.recordHeight = [pt, largeurCellule](int32_t r) {
    if (r < 0 || r >= pt->NbLignes()) return 0.0;
    const auto& ligne = pt->Ligne(r);
    double h = kHauteurLigneDetails;
    if (pt->Type(r) == t_ProductionDetailDataType::CategoryTitle) {
      h = Trim(ligne[0].titre).empty() ? 2 : 34;
    } else if (pt->Type(r) == t_ProductionDetailDataType::Note) {
      const double w = LargeurTexteDetails(ligne[0].titre, ligne[0].styleValeur, false);
      // The width divided by must be the one the note label is given, or the line height no longer
      // fits the wrapped text.
      h = kHauteurLigneDetails * std::max(1.0, std::ceil(w / kLargeurNoteDetails));
    } else {
      for (int32_t c = 0; c < kNbColonnesDetails; ++c) {
        for (int32_t q = 0; q < 2; ++q) {
          const std::string& texte = q == 0 ? ligne[size_t(c)].titre : ligne[size_t(c)].valeur;
          if (texte.empty()) continue;
          const double w = largeurCellule(r, 3 * c + q);
          const double largeur = LargeurTexteDetails(texte, q == 0 ? ligne[size_t(c)].styleTitre : ligne[size_t(c)].styleValeur, q == 0);
          // The wrapped line count is estimated from the total text width: 250 pixels in a cell of
          // 100 give 3 lines, so 51 pixels, plus the 3 added to every line.
          h = std::max(h, kHauteurLigneDetails * std::max(1.0, std::ceil(largeur / w)));
        }
        if (ligne[size_t(c)].image) h = std::max(h, ligne[size_t(c)].hauteurImage);
      }
    }
    return (h + 3) * kMmParPixelDetails;
  };
  elements.body.height = kHauteurLigneDetails * kMmParPixelDetails;

  auto texte = [&](const std::string& p_champ) -> t_reportLabel& {
    t_reportLabel& l = elements.body.add<t_reportLabel>(p_champ);
    // The field name and table pointer are captured by value because this callback outlives the
    // constructor, unlike the enclosing lambda.
    l.dataField = [pt, p_champ](int32_t r) { return pt->ValeurChamp(p_champ, r); };
    l.height = kHauteurLigneDetails * kMmParPixelDetails;
    return l;
  };
  // Category rule and title.
  t_reportLabel& regle = texte("JITPipelineProdDetailsElemCatTitle");
  // The rule's characters run past its width in larger fonts: it ends at its box.
  regle.clipToWidth = true;
  regle.beforePrint = [pt](t_reportPrintable& p, int32_t r) {
    const std::string v = pt->ValeurChamp("JITPipelineProdDetailsElemCatTitle", r);
    p.visible = !v.empty();
    // With a title the rule sits 17 pixels down, within the 34 that recordHeight gives the line;
    // without one it is a 1-pixel strip at the top of a 2-pixel line.
    p.top = (!v.empty() && v[0] == '_' ? 17 : 0) * kMmParPixelDetails;
    p.height = (!v.empty() && v[0] == '_' ? 16 : 1) * kMmParPixelDetails;
    p.width = 700 * kMmParPixelDetails;
    if (r >= 0 && r < pt->NbLignes()) static_cast<t_reportLabel&>(p).font = policeDetails(pt->Ligne(r)[0].styleTitre, false);
  };
  t_reportLabel& categorie = texte("JITPipelineProdDetailsElemCatTitle2");
  categorie.beforePrint = [pt](t_reportPrintable& p, int32_t r) {
    const std::string v = pt->ValeurChamp("JITPipelineProdDetailsElemCatTitle2", r);
    p.visible = !v.empty();
    p.top = (v.empty() ? 0 : 14) * kMmParPixelDetails;
    p.height = (v.empty() ? 1 : 16) * kMmParPixelDetails;
    p.width = 700 * kMmParPixelDetails;
    if (r >= 0 && r < pt->NbLignes()) static_cast<t_reportLabel&>(p).font = policeDetails(pt->Ligne(r)[0].styleTitre, true);
  };
  t_reportLabel& note = texte("JITPipelineProdDetailsElemNote");
  note.wordWrap = true;
  note.beforePrint = [pt](t_reportPrintable& p, int32_t r) {
    p.visible = !pt->ValeurChamp("JITPipelineProdDetailsElemNote", r).empty();
    p.width = kLargeurNoteDetails * kMmParPixelDetails;
    if (r >= 0 && r < pt->NbLignes()) static_cast<t_reportLabel&>(p).font = policeDetails(pt->Ligne(r)[0].styleValeur, false);
  };
  // The cells: u is half the width of "_" in the column-0 title's font.
  for (int32_t c = 0; c < kNbColonnesDetails; ++c)
    for (int32_t q = 0; q < 3; ++q) {
      const int32_t i = 3 * c + q;
      // One callback serves titles, values and pictures. The cast is chosen by q, so only q = 2
      // may be attached to a t_reportImage and the other two to a t_reportLabel.
      auto placer = [pt, c, q, i, largeurCellule](t_reportPrintable& p, int32_t r) {
        if (r < 0 || r >= pt->NbLignes()) return;
        const t_celluleDetails& cellule = pt->Ligne(r)[size_t(c)];
        const double u = LargeurTexteDetails("_", pt->Ligne(r)[0].styleTitre, true) / 2;
        p.left = pt->GaucheQuantite(r, i, u) * kMmParPixelDetails;
        if (q == 2) {
          auto& image = static_cast<t_reportImage&>(p);
          image.visible = cellule.image != nullptr;
          image.width = cellule.largeurImage * kMmParPixelDetails;
          image.height = cellule.hauteurImage * kMmParPixelDetails;
          // A new image for each line, so one already handed over for an earlier line is not
          // overwritten.
          auto qimage = std::make_shared<QImage>();
          if (cellule.image) CopyBitmap32ToGraphic(*cellule.image, *qimage);
          image.image = cellule.image ? qimage : nullptr;
          return;
        }
        auto& l = static_cast<t_reportLabel&>(p);
        l.font = policeDetails(q == 0 ? cellule.styleTitre : cellule.styleValeur, q == 0);
        l.width = largeurCellule(r, i) * kMmParPixelDetails;
        // Visibility follows the field's text and not the cell's, so the extra text line before a
        // category counts as content.
        l.visible = !l.dataField(r).empty();
      };
      if (q == 2) {
        t_reportImage& image = elements.body.add<t_reportImage>("JITPipelineProdDetailsElemPicture" + std::to_string(c));
        image.center = false;
        image.beforePrint = placer;
      } else {
        t_reportLabel& cellule =
            texte((q == 0 ? "JITPipelineProdDetailsElemTitle" : "JITPipelineProdDetailsElemValue") + std::to_string(c));
        cellule.wordWrap = true;
        // Each item's value is its own: a count is a number in the workbook, a text beside it
        // stays text.
        cellule.cellKind = q == 0 ? t_reportCellKind::Text : t_reportCellKind::Each;
        cellule.beforePrint = placer;
      }
    }
}

// Defined here because the unique_ptr needs the complete t_interne to delete it.
t_pageDetailsProduction::~t_pageDetailsProduction() = default;

t_reportSubReport* t_pageDetailsProduction::SousRapportElements() const { return f->elements; }

void t_pageDetailsProduction::Remplir(const t_ListeElemSailProductionDetails* p_liste) {
  const t_fontStyle aucun;
  const double x = LargeurTexteDetails("X", aucun, false);
  // Columns are measured in the default style, with titles as titles and values as values,
  // whatever style a cell has. A cell whose own font is larger wraps within that width, and
  // recordHeight allows for it by measuring in the cell's style.
  table.Construire(
      p_liste,
      [](const std::string& p_texte, bool p_valeur) { return LargeurTexteDetails(p_texte, t_fontStyle{}, !p_valeur); }, x);
}
