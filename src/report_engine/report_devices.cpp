/*
 * Turns a laid-out report into the bytes of each output type and writes them to disk.
 * WriteReportFiles picks the encoder for the device and works out the file names. PDF comes from
 * Qt's writer, then gains bookmarks and document information through appended updates; RTF and the
 * workbook are rebuilt from the page's drawing operations, sorted into lines, rows, cells or
 * columns; picture formats and SVG repaint the page. Positions and sizes in the layout are in
 * millimetres. The row and cell structures hold pointers into the layout, which must outlive them.
 */
#include "report_engine/report_devices.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <stdexcept>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/gif_writer.h"
#include "platform/zip_package.h"

namespace {

// Texts on one line when their tops differ by less than this (mm).
constexpr double kLigneLectureMm = 0.5;
// Pictures of the RTF file are rendered at this resolution: readable, and the file stays small.
constexpr double kResolutionImagesRtf = 150.0;
// Room left on each RTF page for the page-break paragraph, whose line a word processor
// may still count.
constexpr double kMargeRtfMm = 2.0;
// Room a word processor wants beside a text in its cell.
constexpr double kJeuCelluleRtfMm = 1.0;
// Texts whose left edges are this close (mm) share a workbook column.
constexpr double kColonneTableurMm = 1.5;

// The devices that give one file per page. ReportDeviceFileNames relies on this to number the
// names, and the picture branch of WriteReportFiles writes one file per name it gets back, so a
// new page device has to be added in both places.
bool estDevicePages(t_reportDeviceType p_device) {
  return p_device == t_reportDeviceType::GIF || p_device == t_reportDeviceType::JPEG ||
         p_device == t_reportDeviceType::BMP || p_device == t_reportDeviceType::Metafile;
}

std::string versOctets(const QByteArray& p_bytes) { return std::string(p_bytes.constData(), size_t(p_bytes.size())); }

// ---- PDF outline: an incremental update (new outline objects, the catalogue again, its
// own cross-reference section) appended after the writer's file.

bool entierApres(const std::string& p_texte, const std::regex& p_motif, long& pv_valeur) {
  // Reads the first capture group of the first match as a number. When nothing matches, pv_valeur
  // keeps its former value, which lireTrailer uses to leave an absent /Info at -1.
  std::smatch m;
  if (!std::regex_search(p_texte, m, p_motif)) return false;
  pv_valeur = std::stol(m[1].str());
  return true;
}

// The dictionary of object p_numero ("<< ... >>" with nested ones), or empty.
// The last version of the object counts: an incremental update may have replaced it.
std::string dictionnaireObjet(const std::string& p_pdf, long p_numero) {
  // Searches backwards from the end, each time strictly before the last hit, so the newest version
  // of the object is met first. The header must follow a line end or open the file: looking for
  // "12 0 obj" would otherwise stop inside "112 0 obj". Only generation 0 is looked for.
  const std::string entete = std::to_string(p_numero) + " 0 obj";
  size_t position = p_pdf.size();
  for (;;) {
    if (position == 0) return {};
    position = p_pdf.rfind(entete, position - 1);
    if (position == std::string::npos) return {};
    if (position == 0 || p_pdf[position - 1] == '\n' || p_pdf[position - 1] == '\r') break;
  }
  size_t debut = p_pdf.find("<<", position);
  if (debut == std::string::npos) return {};
  int profondeur = 0;
  // Counts the depth of the nested dictionaries: "<< /A << /B 1 >> >>" goes 1, 2, 1, 0 and the
  // text up to the last mark is returned. Each mark found skips its second character, so that
  // ">>>>" counts as two closings and not three.
  for (size_t i = debut; i + 1 < p_pdf.size(); ++i) {
    if (p_pdf.compare(i, 2, "<<") == 0) {
      ++profondeur;
      ++i;
    } else if (p_pdf.compare(i, 2, ">>") == 0) {
      if (--profondeur == 0) return p_pdf.substr(debut, i + 2 - debut);
      ++i;
    }
  }
  return {};
}

// Writes a PDF literal string. Parentheses delimit it and the backslash escapes, so these three
// characters get a backslash: "a(b" becomes "(a\(b)".
std::string chainePdf(const std::string& p_texte) {
  std::string s = "(";
  for (char c : p_texte) {
    if (c == '(' || c == ')' || c == '\\') s += '\\';
    s += c;
  }
  return s + ")";
}

// A text string of the document information: literal when plain ASCII, else UTF-16 with
// its byte-order mark, as readers expect outside the ASCII range.
std::string textePdf(const std::string& p_texte) {
  // Control characters also send the text to the hexadecimal form, since the accepted range starts
  // at the blank (0x20). An empty text stays a literal, "()".
  bool ascii = true;
  for (char c : p_texte) ascii = ascii && (unsigned char)(c) >= 0x20 && (unsigned char)(c) < 0x80;
  if (ascii) return chainePdf(p_texte);
  std::string s = "<FEFF";
  char hex[8];
  // Writes four hexadecimal digits per UTF-16 unit, so "é" gives <FEFF00E9>. A character beyond
  // the 16-bit range comes as its two surrogate units, which is what UTF-16 asks for.
  for (char16_t u : QString::fromStdString(p_texte).toStdU16String()) {
    std::snprintf(hex, sizeof hex, "%04X", unsigned(u));
    s += hex;
  }
  return s + ">";
}

// The last trailer's values; false when the file has none to read.
bool lireTrailer(const std::string& p_pdf, long& pv_precedent, long& pv_taille, long& pv_racine, long& pv_info) {
  // Takes the last "startxref" and the last "trailer" before it, so that on a file already updated
  // once the newest trailer is read and a second update chains onto the first. A file whose
  // cross-references are held in a stream has no "trailer" word: the result is false and the
  // callers give the PDF back unchanged.
  const size_t posStart = p_pdf.rfind("startxref");
  const size_t posTrailer = p_pdf.rfind("trailer");
  if (posStart == std::string::npos || posTrailer == std::string::npos || posTrailer > posStart) return false;
  const std::string finFichier = p_pdf.substr(posStart);
  const std::string trailer = p_pdf.substr(posTrailer, posStart - posTrailer);
  if (!entierApres(finFichier, std::regex("startxref\\s+(\\d+)"), pv_precedent) ||
      !entierApres(trailer, std::regex("/Size\\s+(\\d+)"), pv_taille) ||
      !entierApres(trailer, std::regex("/Root\\s+(\\d+)\\s+0\\s+R"), pv_racine))
    return false;
  // The information dictionary is optional: its absence is no failure, and -1 tells the callers
  // there is none.
  pv_info = -1;
  entierApres(trailer, std::regex("/Info\\s+(\\d+)\\s+0\\s+R"), pv_info);
  return true;
}

// The update's cross-reference section for the objects written at these positions, and its
// trailer chained to the previous one.
void fermerMiseAJour(std::string& pv_sortie, const std::map<long, size_t>& p_positions, long p_taille, long p_racine,
                     long p_info, long p_precedent) {
  // Taken before anything is appended: startxref at the very end must give the offset of the word
  // "xref" itself.
  const size_t posXref = pv_sortie.size();
  pv_sortie += "xref\n";
  char entree[32];
  long attendu = -1;
  for (auto it = p_positions.begin(); it != p_positions.end(); ++it) {
    // A break in the numbering opens a new subsection, headed by its first number and its count.
    // Objects 1, 20, 21 and 22 give "1 1" with one entry, then "20 3" with three. Starting from -1
    // forces a header before the first entry.
    if (it->first != attendu) {
      long compte = 1;
      for (auto suite = std::next(it); suite != p_positions.end() && suite->first == it->first + compte; ++suite) ++compte;
      pv_sortie += std::to_string(it->first) + " " + std::to_string(compte) + "\n";
    }
    // The format fixes an entry at 20 bytes: ten digits of offset, five of generation, the letter
    // and the blanks, with a blank before the line feed making up a two-byte line end. Readers
    // jump to entries by multiplication, so the width must not change.
    std::snprintf(entree, sizeof entree, "%010zu 00000 n \n", it->second);
    pv_sortie += entree;
    attendu = it->first + 1;
  }
  // /Prev points at the former cross-reference section: objects not listed in this update are
  // still found through it.
  pv_sortie += "trailer\n<< /Size " + std::to_string(p_taille) + " /Root " + std::to_string(p_racine) + " 0 R";
  if (p_info >= 0) pv_sortie += " /Info " + std::to_string(p_info) + " 0 R";
  pv_sortie += " /Prev " + std::to_string(p_precedent) + " >>\nstartxref\n" + std::to_string(posXref) + "\n%%EOF\n";
}

// Draws one operation alone by placing a copy at the origin of a one-page layout and painting it
// with the ordinary page painter, so it looks as it does on the page. At 150 dpi a box 50.8 mm
// wide gives 300 pixels; a box of no size still gives one pixel, as an image of zero width would
// be null.
void rendreOpSeule(const t_reportDrawOp& p_op, QImage& pv_image, double p_dpi) {
  const double f = p_dpi / 25.4;
  pv_image = QImage(std::max(1, int(std::lrint(p_op.w * f))), std::max(1, int(std::lrint(p_op.h * f))),
                    QImage::Format_RGB32);
  // A new QImage has undefined pixels; whatever the operation does not cover must come out as
  // white paper.
  pv_image.fill(Qt::white);
  t_reportLayout seule;
  t_reportPage page;
  t_reportDrawOp op = p_op;
  op.x = 0;
  op.y = 0;
  page.ops.push_back(std::move(op));
  seule.pages.push_back(std::move(page));
  QPainter painter(&pv_image);
  PaintReportPage(seule, 0, painter, p_dpi);
}

// ---- RTF

std::string texteRtf(const std::string& p_texte) {
  // Works on UTF-16 units, the form in which RTF wants its Unicode escapes. Carriage returns are
  // dropped, so a CR LF pair gives one line break instead of two.
  std::string s;
  const QString q = QString::fromStdString(p_texte);
  for (QChar c : q) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      s += '\\';
      s += char(u);
    } else if (u == '\n') {
      s += "\\line ";
    } else if (u == '\r') {
      continue;
    } else if (u < 0x80) {
      s += char(u);
    } else {
      // The escape takes a signed 16-bit number: U+20AC gives 8364, but U+FF01 (65281) must be
      // written as -255. The question mark is what a reader without Unicode support shows instead.
      s += "\\u" + std::to_string(int16_t(u)) + "?";
    }
  }
  return s;
}

// Embeds the picture as PNG bytes in hexadecimal. The pixel size describes the data, while the
// goal size in twips sets how large it stands on paper, so the resolution can change without
// moving the layout: 25.4 mm is 1440 twips whatever the pixel count.
std::string imageRtf(const QImage& p_image, double p_wMm, double p_hMm) {
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  p_image.save(&tampon, "PNG");
  // Sizes in twips (1440 per inch).
  const long largeur = std::lrint(p_wMm / 25.4 * 1440), hauteur = std::lrint(p_hMm / 25.4 * 1440);
  std::string s = "{\\pict\\pngblip\\picw" + std::to_string(p_image.width()) + "\\pich" +
                  std::to_string(p_image.height()) + "\\picwgoal" + std::to_string(largeur) + "\\pichgoal" +
                  std::to_string(hauteur) + "\n";
  static const char* kHex = "0123456789abcdef";
  for (int i = 0; i < png.size(); ++i) {
    const uint8_t o = uint8_t(png[i]);
    s += kHex[o >> 4];
    s += kHex[o & 15];
    if (i % 64 == 63) s += '\n';
  }
  return s + "}";
}

// Gives pointers into the layout, valid while it lives and its operations are not moved. Ruled
// lines are left out, and a page index past the end gives an empty list. Tops of 10.0 and 10.3 mm
// count as one line, ordered by x; the stable sort keeps the drawing order of operations at the
// same place.
std::vector<const t_reportDrawOp*> opsEnOrdreLecture(const t_reportLayout& p_layout, size_t p_page) {
  std::vector<const t_reportDrawOp*> ops;
  if (p_page >= p_layout.pages.size()) return ops;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops)
    if (op.kind != t_reportDrawOp::t_kind::Line) ops.push_back(&op);
  std::stable_sort(ops.begin(), ops.end(), [](const t_reportDrawOp* a, const t_reportDrawOp* b) {
    if (std::fabs(a->y - b->y) >= kLigneLectureMm) return a->y < b->y;
    return a->x < b->x;
  });
  return ops;
}

// A 24-bit BMP file image, bottom row first: Qt's writer takes seconds on a page at the
// print resolution.
std::string bmp24(const QImage& p_image) {
  // Read as 32-bit pixels: no 24-bit copy of a page at print resolution in between.
  const QImage rgb = p_image.convertToFormat(QImage::Format_RGB32);
  const uint32_t largeur = uint32_t(rgb.width()), hauteur = uint32_t(rgb.height());
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) with its
  // two low bits cleared gives 16. The padding bytes stay zero from the string's initial fill.
  const uint32_t ligne = (largeur * 3 + 3) & ~3u;
  const uint32_t taillePixels = ligne * hauteur;
  std::string s(54 + size_t(taillePixels), '\0');
  // Writes the lowest byte first, as BMP requires, whatever the byte order of the machine.
  auto ecrire = [&s](size_t p_pos, uint32_t p_valeur, int p_octets) {
    for (int i = 0; i < p_octets; ++i) s[p_pos + size_t(i)] = char((p_valeur >> (8 * i)) & 0xff);
  };
  s[0] = 'B';
  s[1] = 'M';
  // The 54 bytes are the 14-byte file header and the 40-byte information header; the pixels start
  // right after them. Header fields not written here stay zero, which for the compression field
  // means plain pixels.
  ecrire(2, 54 + taillePixels, 4);
  ecrire(10, 54, 4);
  ecrire(14, 40, 4);
  ecrire(18, largeur, 4);
  ecrire(22, hauteur, 4);
  ecrire(26, 1, 2);
  ecrire(28, 24, 2);
  ecrire(34, taillePixels, 4);
  const uint32_t dpm = uint32_t(std::max(0, rgb.dotsPerMeterX()));
  ecrire(38, dpm, 4);
  ecrire(42, dpm, 4);
  for (uint32_t y = 0; y < hauteur; ++y) {
    // A positive height in the header announces rows from the bottom up, so file row 0 comes from
    // the last scan line of the image. Each pixel is stored blue, green, red.
    const QRgb* source = reinterpret_cast<const QRgb*>(rgb.constScanLine(int(hauteur - 1 - y)));
    char* cible = s.data() + 54 + size_t(y) * ligne;
    for (uint32_t x = 0; x < largeur; ++x) {
      cible[3 * x] = char(qBlue(source[x]));
      cible[3 * x + 1] = char(qGreen(source[x]));
      cible[3 * x + 2] = char(qRed(source[x]));
    }
  }
  return s;
}

// Twentieths of a point, the unit of RTF positions: 25.4 mm gives 1440.
long twips(double p_mm) { return std::lrint(p_mm / 25.4 * 1440); }

// The right end of what an operation covers: a wrapped text's box, a text's measured
// width (as narrowed), a picture's box.
double finOp(const t_reportDrawOp& p_op) {
  // Anything but a text reaches at least half a millimetre past its left edge, so even a box
  // without width has some extent when cells are compared.
  if (p_op.kind != t_reportDrawOp::t_kind::Text) return p_op.x + std::max(p_op.w, 0.5);
  if (p_op.wordWrap && p_op.w > 0) return p_op.x + p_op.w;
  double largeur = 0;
  for (const std::string& ligne : p_op.lines.empty() ? std::vector<std::string>{p_op.text} : p_op.lines)
    largeur = std::max(largeur, ReportTextWidth(ligne, p_op.font));
  // The measured width is reduced by the page's own narrowing, then gets the cell's spare room: a
  // text at 20 mm measuring 30 mm, with scaleX 0.8, ends at 20 + 24 + 1 = 45 mm.
  largeur = largeur * p_op.scaleX + kJeuCelluleRtfMm;
  // A boxed text aligned right or centred stands at its box's right end at most.
  if (p_op.w > 0 && p_op.alignment != t_reportAlignment::Left) return p_op.x + std::max(p_op.w, largeur);
  return p_op.x + largeur;
}

// A cell of a page's row: a column of the page and the operations standing in it.
struct t_celluleRangee {
  double gauche = 0, droite = 0;
  std::vector<const t_reportDrawOp*> ops;
};

// A page cut into rows (operations that overlap vertically, or share a line) and each row
// into cells (operations that overlap horizontally): the grid the RTF tables and the
// workbook's columns follow.
struct t_rangeePage {
  double haut = 0, bas = 0;
  std::vector<t_celluleRangee> cellules;
  // The tops of the row's lines of text and the largest font on each.
  std::vector<double> lignes;
  // Runs parallel to lignes: same length, same order, one font size for each line top. RangeesPage
  // sorts both together.
  std::vector<double> points;
};

// Works in three passes: keeps the visible texts and pictures of the asked band, merges them by
// height into rows, then cuts each row into cells by their horizontal extent. p_page must be a
// valid index, as it is not checked here. The cells point into p_layout and must not outlive it.
std::vector<t_rangeePage> RangeesPage(const t_reportLayout& p_layout, size_t p_page, t_reportDrawOp::t_place p_place) {
  std::vector<t_rangeePage> rangees;
  std::vector<const t_reportDrawOp*> ops;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops) {
    if (op.place != p_place) continue;
    // A text of blanks and line breaks shows nothing and needs no cell.
    const bool texte = op.kind == t_reportDrawOp::t_kind::Text &&
                       op.text.find_first_not_of(" \t\r\n") != std::string::npos;
    // A null image or an empty picture shows nothing, and a row made for it would only add a blank
    // cell.
    const bool image = op.kind == t_reportDrawOp::t_kind::Image &&
                       ((op.image && !op.image->isNull()) || (op.picture && !op.picture->boundingRect().isEmpty()));
    if (texte || image) ops.push_back(&op);
  }
  std::stable_sort(ops.begin(), ops.end(), [](const t_reportDrawOp* a, const t_reportDrawOp* b) { return a->y < b->y; });
  std::vector<std::vector<const t_reportDrawOp*>> groupes;
  for (const t_reportDrawOp* op : ops) {
    // A text may run lower than its box says, so the bottom is the greatest of the box, the height
    // of its lines and the half-millimetre minimum.
    const double lignes = op->kind == t_reportDrawOp::t_kind::Text ? double(op->lines.size()) * op->lineHeight : 0.0;
    const double bas = op->y + std::max({op->h, kLigneLectureMm, lignes});
    // With a row from 10 to 15 mm, an operation at 14 mm joins it, while one at 14.7 mm opens a
    // new row, since an overlap of less than 0.5 mm is ignored. The second test serves very thin
    // rows: one only 0.5 mm high could not accept an operation with the same top by the first
    // test.
    if (!rangees.empty() &&
        (op->y < rangees.back().bas - kLigneLectureMm || std::fabs(op->y - rangees.back().haut) < kLigneLectureMm)) {
      rangees.back().bas = std::max(rangees.back().bas, bas);
      groupes.back().push_back(op);
    } else {
      // rangees and groupes grow together: groupes[r] holds the operations of rangees[r] until the
      // second loop shares them out into cells.
      rangees.push_back({op->y, bas, {}, {}, {}});
      groupes.push_back({op});
    }
  }
  for (size_t r = 0; r < rangees.size(); ++r) {
    std::vector<const t_reportDrawOp*>& g = groupes[r];
    // Cells are built from left to right by comparing with the last one only, so the operations
    // must come in order of x.
    std::stable_sort(g.begin(), g.end(), [](const t_reportDrawOp* a, const t_reportDrawOp* b) { return a->x < b->x; });
    std::vector<t_celluleRangee>& cellules = rangees[r].cellules;
    for (const t_reportDrawOp* op : g) {
      // Overlapping texts share a cell when they stand on different lines: a text on a line
      // the cell already holds (a value after its caption) opens the next cell.
      bool memeLigne = false;
      if (!cellules.empty())
        for (const t_reportDrawOp* autre : cellules.back().ops)
          memeLigne = memeLigne || (std::fabs(autre->y - op->y) < kLigneLectureMm && autre->x < op->x - kLigneLectureMm);
      // A cell from 20 to 45 mm takes in a text starting at 30 mm on another line, and widens if
      // that text ends further right. When the cell already has an operation further left on the
      // same line, the text opens a cell of its own even though the two overlap.
      if (!cellules.empty() && !memeLigne && op->x < cellules.back().droite - kLigneLectureMm) {
        cellules.back().droite = std::max(cellules.back().droite, finOp(*op));
      } else {
        cellules.push_back({op->x, finOp(*op), {}});
      }
      cellules.back().ops.push_back(op);
    }
    for (const t_reportDrawOp* op : groupes[r]) {
      if (op->kind != t_reportDrawOp::t_kind::Text) continue;
      size_t k = 0;
      while (k < rangees[r].lignes.size() && std::fabs(rangees[r].lignes[k] - op->y) >= kLigneLectureMm) ++k;
      // k stops on the first known line within half a millimetre, or at the end when there is
      // none. A known line keeps its first top and only its font size can grow.
      if (k == rangees[r].lignes.size()) {
        rangees[r].lignes.push_back(op->y);
        rangees[r].points.push_back(op->font.points);
      } else {
        rangees[r].points[k] = std::max(rangees[r].points[k], op->font.points);
      }
    }
    {
      // Lines top to bottom, their fonts with them.
      std::vector<size_t> ordre(rangees[r].lignes.size());
      for (size_t k = 0; k < ordre.size(); ++k) ordre[k] = k;
      // The cells were filled by x, so the lines were met in no vertical order. Sorting indexes
      // instead of values lets the tops and their font sizes be rearranged alike.
      std::sort(ordre.begin(), ordre.end(), [&](size_t a, size_t b) { return rangees[r].lignes[a] < rangees[r].lignes[b]; });
      std::vector<double> lignes, points;
      for (size_t k : ordre) {
        lignes.push_back(rangees[r].lignes[k]);
        points.push_back(rangees[r].points[k]);
      }
      rangees[r].lignes = std::move(lignes);
      rangees[r].points = std::move(points);
    }
    // Within a cell, top to bottom then left to right.
    for (t_celluleRangee& c : cellules)
      std::stable_sort(c.ops.begin(), c.ops.end(), [](const t_reportDrawOp* a, const t_reportDrawOp* b) {
        if (std::fabs(a->y - b->y) >= kLigneLectureMm) return a->y < b->y;
        return a->x < b->x;
      });
  }
  return rangees;
}

std::string paragrapheTexteRtf(const t_reportDrawOp& p_op) {
  std::string s = p_op.alignment == t_reportAlignment::Center  ? "\\qc"
                  : p_op.alignment == t_reportAlignment::Right ? "\\qr"
                                                               : "\\ql";
  // RTF counts font sizes in half points: 10.5 points is written 21. The braces keep the size,
  // bold and italic from running on into the next text, while the alignment stands before them
  // because it belongs to the paragraph the caller has opened.
  s += "{\\fs" + std::to_string(std::lrint(p_op.font.points * 2));
  // A text the page narrowed to its box is narrowed as much in the word processor.
  if (p_op.scaleX < 1.0) s += "\\charscalex" + std::to_string(std::max(1L, std::lrint(p_op.scaleX * 100)));
  if (p_op.font.bold) s += "\\b";
  if (p_op.font.italic) s += "\\i";
  // A page number or count repeated by the word processor on every page.
  if (p_op.variable == t_reportDrawOp::t_variable::PageNumber)
    return s + " {\\field{\\*\\fldinst PAGE}{\\fldrslt " + texteRtf(p_op.text) + "}}}";
  if (p_op.variable == t_reportDrawOp::t_variable::PageCount)
    return s + " {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt " + texteRtf(p_op.text) + "}}}";
  return s + " " + texteRtf(p_op.text) + "}";
}

// One table row of exact height whose cells stand where the page shows them: a word
// processor keeps the page's layout and its page count.
std::string rangeeRtf(const t_rangeePage& p_rangee, double p_hauteur, const t_reportPageSetup& p_page) {
  // Lays the cells between the left and right page margins. A negative row height means exactly
  // that height in RTF, where a positive one would let the row grow with its content and push the
  // following rows down.
  const double gaucheUtile = p_page.margin, droiteUtile = p_page.pageWidth - p_page.margin;
  std::string s = "\\trowd\\trgaph0\\trleft0\\trrh-" + std::to_string(std::max(1L, twips(p_hauteur))) +
                  "\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n";
  // Cell boundaries from the left margin: a gap before a cell is an empty cell.
  std::vector<std::pair<double, const t_celluleRangee*>> bords;
  double x = gaucheUtile;
  const auto& cellules = p_rangee.cellules;
  for (size_t i = 0; i < cellules.size(); ++i) {
    const double debut = std::clamp(cellules[i].gauche, x, droiteUtile);
    if (debut - x > kLigneLectureMm) bords.push_back({debut, nullptr});
    // A cell reaches to the left edge of the next one, and the last one at least to the right
    // margin, so the row has no holes on its right side.
    double fin = i + 1 < cellules.size() ? cellules[i + 1].gauche : std::max(cellules[i].droite, droiteUtile);
    fin = std::clamp(fin, debut + 1.0, droiteUtile);
    bords.push_back({fin, &cellules[i]});
    x = fin;
    if (x >= droiteUtile) break;
  }
  // RTF gives each cell by its right boundary, measured from the table's left edge and not from
  // the paper's. With a 10 mm margin and a first cell standing at 30 mm, an empty cell ending at
  // 20 mm comes first, written as 1134 twips. The boundaries must come in the same order as the
  // contents below.
  for (const auto& b : bords) s += "\\clvertalt\\cellx" + std::to_string(std::max(1L, twips(b.first - gaucheUtile)));
  s += "\n";
  for (const auto& b : bords) {
    // A cell's paragraphs stand where the page shows them: a text's lines at the height the
    // page gives them (exact line spacing), a gap above a text an empty paragraph as high.
    std::string contenu;
    // The bottom of what the cell holds so far. It starts at the top of the row, so that a first
    // text standing lower gets its gap too.
    double bas = p_rangee.haut;
    const t_reportDrawOp* precedent = nullptr;
    // Opens a paragraph of the cell, closing the previous one if there is one; the last is closed
    // by the cell mark. A negative line spacing means exactly that height, and zero leaves the
    // height to the content.
    auto paragraphe = [&contenu](double p_hauteur) {
      if (!contenu.empty()) contenu += "\\par\n";
      contenu += "\\pard\\plain\\intbl";
      if (p_hauteur > 0) contenu += "\\sl-" + std::to_string(std::max(1L, twips(p_hauteur))) + "\\slmult0";
      contenu += " ";
    };
    for (const t_reportDrawOp* op : b.second ? b.second->ops : std::vector<const t_reportDrawOp*>{}) {
      const bool texte = op->kind == t_reportDrawOp::t_kind::Text;
      // A text on the same line as the one before goes on in the same paragraph after a blank; a
      // new paragraph would put it one line lower.
      if (precedent && texte && precedent->kind == t_reportDrawOp::t_kind::Text &&
          std::fabs(op->y - precedent->y) < kLigneLectureMm) {
        contenu += " " + paragrapheTexteRtf(*op);  // on the same line
        bas = std::max(bas, op->y + double(std::max<size_t>(1, op->lines.size())) * op->lineHeight);
        continue;
      }
      // The gap is a paragraph of exact height holding a non-breaking space at one point, small
      // enough not to raise the line.
      if (op->y - bas > kLigneLectureMm) {
        paragraphe(op->y - bas);
        contenu += "{\\fs2\\~}";
      }
      if (texte) {
        paragraphe(op->lineHeight);
        contenu += paragrapheTexteRtf(*op);
        bas = op->y + double(std::max<size_t>(1, op->lines.size())) * op->lineHeight;
      } else {
        // No fixed line height here: a word processor would cut the picture down to that one line.
        paragraphe(0);
        QImage image;
        rendreOpSeule(*op, image, kResolutionImagesRtf);
        contenu += "\\qc " + imageRtf(image, op->w, op->h);
        bas = op->y + op->h;
      }
      precedent = op;
    }
    // Even an empty cell must hold a paragraph marked as being in a table before its cell mark.
    if (contenu.empty()) paragraphe(0);
    s += contenu + "\\cell\n";
  }
  return s + "\\row\n";
}

// The rows of a band as RTF: each row as high as the room to the next one, so that the
// band's vertical layout stays; rows that would overrun its room are squeezed to fit.
std::string rangeesRtf(const std::vector<t_rangeePage>& p_rangees, const t_reportPageSetup& p_page, double p_place) {
  // Rows with tops at 10, 16 and 24 mm, the last ending at 30, get heights of 6, 8 and 6 mm. If
  // only 15 mm are available for these 20, the factor 0.75 gives 4.5, 6 and 4.5 mm. Rows are never
  // stretched when there is room to spare.
  if (p_rangees.empty()) return {};
  std::vector<double> hauteurs;
  for (size_t r = 0; r < p_rangees.size(); ++r)
    hauteurs.push_back(r + 1 < p_rangees.size() ? p_rangees[r + 1].haut - p_rangees[r].haut
                                                : p_rangees[r].bas - p_rangees[r].haut);
  double total = 0;
  for (double h : hauteurs) total += h;
  const double facteur = total > p_place ? p_place / total : 1.0;
  std::string s;
  for (size_t r = 0; r < p_rangees.size(); ++r) s += rangeeRtf(p_rangees[r], hauteurs[r] * facteur, p_page);
  return s;
}

// ---- The workbook: one sheet of the report's texts, numbers in number cells.

// A cell's text: blanks and line breaks around it dropped, CR LF as LF.
std::string texteCelluleTableur(const std::string& p_texte) {
  QString q = QString::fromStdString(p_texte);
  // The pair has to be replaced before the lone carriage return, otherwise each CR LF would become
  // two line breaks.
  q.replace("\r\n", "\n");
  q.replace('\r', '\n');
  return q.trimmed().toStdString();
}

// A number as the report prints it, with its unit after a blank or directly ("186.9 mm",
// "35.21 °", "12", "-0.5%"); the decimals give the cell's number format.
struct t_nombreTableur {
  double valeur = 0;
  int32_t decimales = 0;
  std::string unite;
};

// The whole text must match, so "12/05" or "1,234" stays text: digits and the usual separators are
// barred from the unit. "35.21 °" gives 35.21, two decimals and the unit "°". The unit's limit of
// four counts UTF-8 bytes, of which the degree sign takes two. pv_nombre is written only on
// success.
bool lireNombreTableur(const std::string& p_texte, t_nombreTableur& pv_nombre) {
  static const std::regex motif("(-?[0-9]+)(?:\\.([0-9]+))? ?([^0-9\\s.+\\-/:;,()\\[\\]]{1,4})?");
  std::smatch m;
  if (!std::regex_match(p_texte, m, motif)) return false;
  const std::string chiffres = m[1].str() + (m[2].matched ? "." + m[2].str() : std::string());
  bool ok = false;
  const double v = QString::fromStdString(chiffres).toDouble(&ok);  // "." whatever the locale
  if (!ok || !std::isfinite(v)) return false;
  pv_nombre.valeur = v;
  pv_nombre.decimales = m[2].matched ? int32_t(m[2].length()) : 0;
  pv_nombre.unite = m[3].matched ? m[3].str() : std::string();
  return true;
}

// Serves both element contents and attribute values, hence the escaped quote: a number format such
// as 0.0" mm" has quotes of its own and stands inside an attribute.
std::string xmlTableur(const std::string& p_texte) {
  std::string s;
  for (const char c : p_texte) {
    switch (c) {
      case '&': s += "&amp;"; break;
      case '<': s += "&lt;"; break;
      case '>': s += "&gt;"; break;
      case '"': s += "&quot;"; break;
      default:
        // XML 1.0 allows no control character but tab and line ends.
        if ((unsigned char)(c) >= 0x20 || c == '\t' || c == '\n') s += c;
    }
  }
  return s;
}

// Column letters have no zero digit, hence the subtraction of one at each step. Row 0, column 27
// starts with c = 28, which gives B, then c = 1, which gives A: the reference is "AB1".
std::string referenceCellule(int32_t p_ligne, int32_t p_colonne) {
  std::string lettres;
  for (int32_t c = p_colonne + 1; c > 0; c = (c - 1) / 26) lettres.insert(lettres.begin(), char('A' + (c - 1) % 26));
  return lettres + std::to_string(p_ligne + 1);
}

// The sheet, its cells and their number formats, written as an Office Open XML package.
class t_classeurRapport {
 public:
  // Adds one cell. A text asked for as a number but not readable as one falls back to a text cell,
  // so no content is lost. Cells are kept in the order of the calls, so a row must be filled by
  // rising column, as the format expects them in that order.
  void Ecrire(int32_t p_ligne, int32_t p_colonne, const std::string& p_texte, bool p_nombre) {
    t_cellule c;
    c.colonne = p_colonne;
    t_nombreTableur n;
    if (p_nombre && lireNombreTableur(p_texte, n)) {
      c.nombre = true;
      c.valeur = n.valeur;
      c.style = styleNombre(n);
    } else {
      c.texte = p_texte;
      if (p_texte.find('\n') != std::string::npos) c.style = 1;  // wrapped lines
    }
    f_lignes[p_ligne].push_back(std::move(c));
    size_t& largeur = f_largeurs[p_colonne];
    size_t plusLongue = 0, courante = 0;
    // Measures the longest line in characters, skipping UTF-8 continuation bytes so that an
    // accented letter counts once. A number cell counts as 12 characters whatever its text, since
    // the cell shows the formatted value.
    for (const char ch : p_nombre ? std::string(12, ' ') : p_texte) {
      courante = ch == '\n' ? 0 : courante + ((ch & 0xC0) != 0x80);
      plusLongue = std::max(plusLongue, courante);
    }
    largeur = std::max(largeur, plusLongue);
  }

  // Builds the package in memory: the sheet, then the styles, then the parts that link them. The
  // maps give rows and columns in rising order. Throws when the zip cannot be completed, so a
  // returned string is a finished file.
  std::string Octets(const std::string& p_titre) const {
    std::string feuille =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!f_largeurs.empty()) {
      feuille += "<cols>";
      for (const auto& [c, largeur] : f_largeurs) {
        const std::string n = std::to_string(c + 1);
        // Two characters of spare room, within 4 to 60: a number column of 12 becomes 14 wide, and
        // a long remark does not stretch its column without limit.
        feuille += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
                   std::to_string(std::clamp<size_t>(largeur + 2, 4, 60)) + "\" customWidth=\"1\"/>";
      }
      feuille += "</cols>";
    }
    feuille += "<sheetData>";
    for (const auto& [ligne, cellules] : f_lignes) {
      feuille += "<row r=\"" + std::to_string(ligne + 1) + "\">";
      for (const t_cellule& c : cellules) {
        feuille += "<c r=\"" + referenceCellule(ligne, c.colonne) + "\"";
        if (c.style) feuille += " s=\"" + std::to_string(c.style) + "\"";
        if (c.nombre) {
          // The shortest text that reads back as the same double, "." whatever the locale.
          feuille += "><v>" + QString::number(c.valeur, 'g', 17).toStdString() + "</v></c>";
        } else {
          // The text is stored in the cell itself, which spares the package a table of shared
          // strings; the space attribute keeps blanks and line breaks as they are.
          feuille += " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlTableur(c.texte) + "</t></is></c>";
        }
      }
      feuille += "</row>";
    }
    feuille += "</sheetData></worksheet>\n";

    std::string formats, styles;
    // Style positions matter: the cellXfs list below starts with the default (0) and the wrapped
    // style (1), then has one entry per format in the order of f_formats. That is where the 2 + i
    // of styleNombre points, so a fixed style added there must shift that offset and the count
    // with it.
    for (size_t i = 0; i < f_formats.size(); ++i) {
      formats += "<numFmt numFmtId=\"" + std::to_string(kPremierFormat + i) + "\" formatCode=\"" +
                 xmlTableur(f_formats[i]) + "\"/>";
      styles += "<xf numFmtId=\"" + std::to_string(kPremierFormat + i) +
                "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    const std::string stylesXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
        (formats.empty() ? std::string() : "<numFmts count=\"" + std::to_string(f_formats.size()) + "\">" + formats + "</numFmts>") +
        "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"" + std::to_string(2 + f_formats.size()) + "\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\"><alignment wrapText=\"1\" vertical=\"top\"/></xf>" +
        styles + "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>\n";

    const std::string titre = xmlTableur(p_titre);
    TZipWriter zip;
    zip.Add("[Content_Types].xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
            "</Types>\n");
    zip.Add("_rels/.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
            "</Relationships>\n");
    zip.Add("docProps/core.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
            "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>" + titre + "</dc:title><dc:subject>" + titre +
                "</dc:subject></cp:coreProperties>\n");
    // The sheet is tied to its part by the id rId1, which must be the one given in the
    // relationships part added next.
    zip.Add("xl/workbook.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Report\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>\n");
    zip.Add("xl/_rels/workbook.xml.rels",
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
            "</Relationships>\n");
    zip.Add("xl/worksheets/sheet1.xml", std::move(feuille));
    zip.Add("xl/styles.xml", stylesXml);
    std::string octets, erreur;
    if (!zip.Finish(octets, erreur)) throw std::runtime_error(erreur);
    return octets;
  }

 private:
  // Formats of our own are numbered from the first id a workbook may define.
  static constexpr size_t kPremierFormat = 164;
  struct t_cellule {
    int32_t colonne = 0;
    bool nombre = false;
    double valeur = 0;
    std::string texte;
    size_t style = 0;
  };
  // The style of a number format: the decimals, then the unit as literal text.
  size_t styleNombre(const t_nombreTableur& p_nombre) {
    // One decimal with the unit mm gives the code 0.0" mm", the quotes making the unit plain text
    // for the spreadsheet. A code already known is reused: the first one gets style 2, the next
    // style 3.
    std::string code = p_nombre.decimales > 0 ? "0." + std::string(size_t(p_nombre.decimales), '0') : "0";
    if (!p_nombre.unite.empty()) code += "\" " + p_nombre.unite + "\"";
    const auto it = std::find(f_formats.begin(), f_formats.end(), code);
    const size_t i = size_t(it - f_formats.begin());
    if (it == f_formats.end()) f_formats.push_back(code);
    return 2 + i;
  }
  std::map<int32_t, std::vector<t_cellule>> f_lignes;
  std::map<int32_t, size_t> f_largeurs;
  // Only ever appended to: cells already written hold positions in this list.
  std::vector<std::string> f_formats;
};

}  // namespace

// Gives static strings, not to be freed. The empty one after the switch answers a value outside
// the enumeration.
const char* ReportDeviceName(t_reportDeviceType p_device) {
  switch (p_device) {
    case t_reportDeviceType::Screen: return "Screen";
    case t_reportDeviceType::Printer: return "Printer";
    case t_reportDeviceType::PDF: return "PDF";
    case t_reportDeviceType::RTF: return "RTF";
    case t_reportDeviceType::XLSReport: return "XLSReport";
    case t_reportDeviceType::GIF: return "GIF";
    case t_reportDeviceType::JPEG: return "JPEG";
    case t_reportDeviceType::BMP: return "BMP";
    case t_reportDeviceType::Metafile: return "Metafile";
  }
  return "";
}

std::vector<std::string> ReportDeviceFileNames(t_reportDeviceType p_device, const std::string& p_fileName,
                                               size_t p_pages) {
  // Single-document devices keep their name whatever the page count. For the others,
  // "out/report.gif" with three pages gives "out/report.gif", "out/report_2.gif" and
  // "out/report_3.gif"; no pages give no names.
  if (!estDevicePages(p_device)) return {p_fileName};
  const size_t barre = p_fileName.find_last_of('/');
  size_t point = p_fileName.find_last_of('.');
  // A point in a folder name is no extension: "a.b/report" gets its number at the very end, as
  // "a.b/report_2".
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) point = p_fileName.size();
  std::vector<std::string> noms;
  for (size_t i = 0; i < p_pages; ++i)
    noms.push_back(i == 0 ? p_fileName
                          : p_fileName.substr(0, point) + "_" + std::to_string(i + 1) + p_fileName.substr(point));
  return noms;
}

// Adds one bookmark per page title, written as an appended update. Whenever the file cannot be
// read as needed, or already has an outline, the PDF comes back unchanged: a report without
// bookmarks is better than none.
std::string AddPdfOutline(const std::string& p_pdf, const std::vector<std::string>& p_titles) {
  if (p_titles.empty()) return p_pdf;
  long precedent = 0, taille = 0, racine = 0, info = -1;
  if (!lireTrailer(p_pdf, precedent, taille, racine, info)) return p_pdf;
  const std::string catalogue = dictionnaireObjet(p_pdf, racine);
  long arbre = 0;
  if (catalogue.empty() || catalogue.find("/Outlines") != std::string::npos ||
      !entierApres(catalogue, std::regex("/Pages\\s+(\\d+)\\s+0\\s+R"), arbre))
    return p_pdf;
  const std::string pages = dictionnaireObjet(p_pdf, arbre);
  std::smatch kids;
  if (!std::regex_search(pages, kids, std::regex("/Kids\\s*\\[([^\\]]*)\\]"))) return p_pdf;
  // The references under /Kids are taken as the pages themselves, in page order, which relies on a
  // flat page tree.
  std::vector<long> refsPages;
  const std::string listeKids = kids[1].str();
  const std::regex ref("(\\d+)\\s+0\\s+R");
  for (auto it = std::sregex_iterator(listeKids.begin(), listeKids.end(), ref); it != std::sregex_iterator(); ++it)
    refsPages.push_back(std::stol((*it)[1].str()));
  // Titles and pages are paired by position, and whatever one list has beyond the other is left
  // out.
  const size_t n = std::min(refsPages.size(), p_titles.size());
  if (n == 0) return p_pdf;

  std::string sortie = p_pdf;
  // The original bytes stay untouched in front, as the offsets of the former sections still point
  // into them. The object header must start a line, which dictionnaireObjet also relies on when it
  // reads the result again.
  if (sortie.back() != '\n') sortie += '\n';
  std::map<long, size_t> positions;
  // Notes the offset before writing, since the cross-reference entry must point at the object's
  // number.
  auto objet = [&](long p_numero, const std::string& p_corps) {
    positions[p_numero] = sortie.size();
    sortie += std::to_string(p_numero) + " 0 obj\n" + p_corps + "\nendobj\n";
  };
  // /Size is one more than the highest number in use, so it is the first free one. With a size of
  // 20 and three titles, the outline root is 20, its items are 21 to 23 and the new size is 24.
  const long plan = taille;
  objet(plan, "<< /Type /Outlines /First " + std::to_string(plan + 1) + " 0 R /Last " + std::to_string(plan + long(n)) +
                  " 0 R /Count " + std::to_string(n) + " >>");
  for (size_t i = 0; i < n; ++i) {
    const long numero = plan + 1 + long(i);
    std::string corps = "<< /Title " + chainePdf(p_titles[i]) + " /Parent " + std::to_string(plan) + " 0 R";
    if (i > 0) corps += " /Prev " + std::to_string(numero - 1) + " 0 R";
    if (i + 1 < n) corps += " /Next " + std::to_string(numero + 1) + " 0 R";
    corps += " /Dest [" + std::to_string(refsPages[i]) + " 0 R /Fit] >>";
    objet(numero, corps);
  }
  // The dictionary ends with ">>", as dictionnaireObjet returned it; those two characters are cut
  // off to add entries, and put back when it is written.
  std::string nouveauCatalogue = catalogue.substr(0, catalogue.size() - 2) + " /Outlines " + std::to_string(plan) + " 0 R";
  if (catalogue.find("/PageMode") == std::string::npos) nouveauCatalogue += " /PageMode /UseOutlines";
  // Written under its old number: the newer cross-reference entry takes precedence, so the
  // trailer's /Root needs no change.
  objet(racine, nouveauCatalogue + " >>");

  fermerMiseAJour(sortie, positions, plan + long(n) + 1, racine, info, precedent);
  return sortie;
}

// Writes a new information object holding the former entries and ours, and points the new trailer
// at it. With neither author nor subject, or a trailer that cannot be read, the PDF comes back
// unchanged.
std::string AddPdfInfo(const std::string& p_pdf, const std::string& p_author, const std::string& p_subject) {
  if (p_author.empty() && p_subject.empty()) return p_pdf;
  long precedent = 0, taille = 0, racine = 0, info = -1;
  if (!lireTrailer(p_pdf, precedent, taille, racine, info)) return p_pdf;
  // The writer's own entries stay (title, creator, producer, date); ours replace theirs, an
  // empty one keeps what is there.
  std::string entrees;
  if (info >= 0) {
    const std::string ancien = dictionnaireObjet(p_pdf, info);
    // Drops the enclosing "<<" and ">>", two characters at each end, to keep the bare entries.
    if (ancien.size() >= 4) entrees = ancien.substr(2, ancien.size() - 4);
    for (const char* cle : {"Author", "Subject"}) {
      if ((cle[0] == 'A' ? p_author : p_subject).empty()) continue;
      // Matches the key with its value, either a literal string with its escaped characters or a
      // hexadecimal one. The old entry is removed before the new one is added, because a
      // dictionary may hold a key only once.
      const std::regex valeur(std::string("/") + cle + "\\s*(\\((\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f\\s]*>)");
      entrees = std::regex_replace(entrees, valeur, "");
    }
  }
  if (!p_author.empty()) entrees += " /Author " + textePdf(p_author);
  if (!p_subject.empty()) entrees += " /Subject " + textePdf(p_subject);
  std::string sortie = p_pdf;
  if (sortie.back() != '\n') sortie += '\n';
  std::map<long, size_t> positions;
  const long nouvelleInfo = taille;
  positions[nouvelleInfo] = sortie.size();
  sortie += std::to_string(nouvelleInfo) + " 0 obj\n<<" + entrees + " >>\nendobj\n";
  fermerMiseAJour(sortie, positions, taille + 1, racine, nouvelleInfo, precedent);
  return sortie;
}

std::string ReportPdfBytes(const t_reportLayout& p_layout, const t_reportPdfInfo& p_info, int32_t p_dpi) {
  QByteArray octets;
  {
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter writer(&tampon);
    writer.setResolution(p_dpi);
    // Uses the layout's own paper size with no margins, because the positions in the layout
    // already count from the paper's edge.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(p_layout.page.pageWidth, p_layout.page.pageHeight), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(p_info.title.empty() ? p_layout.documentName : p_info.title));
    if (!p_info.creator.empty()) writer.setCreator(QString::fromStdString(p_info.creator));
    if (!PrintReport(p_layout, writer)) throw std::runtime_error("The PDF file cannot be written");
  }
  std::vector<std::string> titres;
  // Untitled pages push their empty title too, which keeps title i with page i.
  for (const t_reportPage& page : p_layout.pages) titres.push_back(page.outlineTitle);
  // The two updates are chained: the second reads the trailer the first one appended, so its new
  // object takes a number above the outline's.
  return AddPdfInfo(AddPdfOutline(versOctets(octets), titres), p_info.author, p_info.subject);
}

std::string ReportRtfBytes(const t_reportLayout& p_layout, const std::string& p_title) {
  const t_reportPageSetup& page = p_layout.page;
  // The page header and footer are the word processor's own, repeated on every page with
  // its page fields; the body's margins leave their room.
  const long margeTw = twips(page.margin);
  std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n{\\info{\\title " +
                  texteRtf(p_title) + "}}\n\\paperw" + std::to_string(twips(page.pageWidth)) + "\\paperh" +
                  std::to_string(twips(page.pageHeight)) + "\\margl" + std::to_string(margeTw) + "\\margr" +
                  std::to_string(margeTw) + "\\margt" + std::to_string(twips(page.margin + p_layout.headerHeight)) +
                  "\\margb" + std::to_string(twips(page.margin + p_layout.footerHeight)) + "\\headery" +
                  std::to_string(margeTw) + "\\footery" + std::to_string(margeTw) + "\n";
  // A paragraph one point high. RTF needs a paragraph after a table, and this one takes almost no
  // room in the band.
  const std::string finBande = "\\pard\\plain\\fs2\\sl-20\\slmult0\\par";
  if (!p_layout.pages.empty()) {
    // The bands are taken from the first page only, as the word processor repeats them; what
    // changes from page to page has to come from the page number and page count fields.
    s += "{\\header " + rangeesRtf(RangeesPage(p_layout, 0, t_reportDrawOp::t_place::Header), page,
                                   p_layout.headerHeight - kMargeRtfMm) + finBande + "}\n";
    s += "{\\footer " + rangeesRtf(RangeesPage(p_layout, 0, t_reportDrawOp::t_place::Footer), page,
                                   p_layout.footerHeight - kMargeRtfMm) + finBande + "}\n";
  }
  // The height left for the body's rows. An A4 page of 297 mm with margins of 10, a header of 15
  // and a footer of 10 leaves 250 mm once the 2 mm for the break paragraph are taken off.
  const double corps = page.pageHeight - 2 * page.margin - p_layout.headerHeight - p_layout.footerHeight - kMargeRtfMm;
  for (size_t p = 0; p < p_layout.pages.size(); ++p) {
    // The break's paragraph ends before the next table starts: a word processor loses a
    // break that runs into a table.
    if (p > 0) s += "\\pard\\plain\\fs2\\sl-20\\slmult0\\page\\par\n";
    s += rangeesRtf(RangeesPage(p_layout, p, t_reportDrawOp::t_place::Detail), page, corps);
  }
  // The closing paragraph a word processor keeps after the last table takes no room.
  return s + finBande + "\n}\n";
}

std::vector<std::string> ReportPageTexts(const t_reportLayout& p_layout, size_t p_page) {
  // Texts come line by line, from left to right, as the page is read; a page index past the end
  // gives an empty list.
  std::vector<std::string> textes;
  for (const t_reportDrawOp* op : opsEnOrdreLecture(p_layout, p_page))
    if (op->kind == t_reportDrawOp::t_kind::Text && !op->text.empty()) textes.push_back(op->text);
  return textes;
}

std::string ReportXlsxBytes(const t_reportLayout& p_layout) {
  // The texts of every page, trimmed; blank ones say nothing to a reader.
  struct t_texte {
    // Points into the layout passed by the caller, which lives through the whole export.
    const t_reportDrawOp* op;
    std::string texte;
  };
  std::vector<std::vector<t_texte>> pages(p_layout.pages.size());
  std::vector<double> bords;
  for (size_t p = 0; p < p_layout.pages.size(); ++p)
    for (const t_reportDrawOp* op : opsEnOrdreLecture(p_layout, p)) {
      if (op->kind != t_reportDrawOp::t_kind::Text) continue;
      std::string texte = texteCelluleTableur(op->text);
      if (texte.empty()) continue;
      pages[p].push_back({op, std::move(texte)});
      bords.push_back(op->x);
    }
  // One column per left edge of the whole report: a field stands in the same column on
  // every page.
  std::sort(bords.begin(), bords.end());
  // Each edge is compared with the first edge of the current column and not with its neighbour, so
  // a chain of close edges cannot drift into one wide column. Edges at 20, 21 and 40 mm give two
  // columns, at 20 and 40.
  std::vector<double> colonnes;
  for (double b : bords)
    if (colonnes.empty() || b - colonnes.back() > kColonneTableurMm) colonnes.push_back(b);
  auto colonne = [&colonnes](double p_x) {
    // Finds the last column starting at most 1.5 mm right of the position. There is one for every
    // text, since the columns were built from the edges of these same texts.
    size_t c = 0;
    while (c + 1 < colonnes.size() && colonnes[c + 1] <= p_x + kColonneTableurMm) ++c;
    return c;
  };
  // A field is a number column when every text it prints reads as a number of one unit.
  std::map<std::string, bool> champsNombres;
  std::map<std::string, std::string> unitesChamps;
  for (const auto& page : pages)
    for (const t_texte& t : page) {
      if (t.op->cellKind != t_reportCellKind::Field || t.op->field.empty()) continue;
      t_nombreTableur n;
      const bool nombre = lireNombreTableur(t.texte, n);
      // The first text of a field settles its unit, and every later one must be a number with that
      // same unit. "12 mm" followed by "3 kg" turns the field to text for good, so a column never
      // mixes numbers and texts.
      auto [it, nouveau] = champsNombres.emplace(t.op->field, nombre);
      if (nouveau) unitesChamps[t.op->field] = n.unite;
      else it->second = it->second && nombre && unitesChamps[t.op->field] == n.unite;
    }

  t_classeurRapport classeur;
  int32_t ligne = 0;
  for (size_t p = 0; p < pages.size(); ++p) {
    if (p > 0) ++ligne;  // an empty row between pages
    double hautLigne = 0;
    bool premiere = true;
    std::map<size_t, std::vector<const t_texte*>> cellules;
    // Writes the gathered line and moves on to the next row. The map gives the columns in rising
    // order, as Ecrire needs. Several texts falling in one column are joined by blanks and always
    // written as text.
    auto vider = [&]() {
      for (const auto& [c, textes] : cellules) {
        std::string texte;
        for (const t_texte* t : textes) texte += (texte.empty() ? "" : " ") + t->texte;
        const t_reportDrawOp& op = *textes.front()->op;
        bool nombre = textes.size() == 1 && op.cellKind != t_reportCellKind::Text;
        // A field follows the verdict for the whole report instead of its own text; every named
        // field got its entry in the loop above. Other kinds are tried as numbers one by one in
        // Ecrire.
        if (nombre && op.cellKind == t_reportCellKind::Field && !op.field.empty()) nombre = champsNombres[op.field];
        classeur.Ecrire(ligne, int32_t(c), texte, nombre);
      }
      cellules.clear();
      ++ligne;
    };
    for (const t_texte& t : pages[p]) {
      // The top is compared with that of the line's first text, so small differences do not add up
      // along the line. The pending line has to be written before the new text is added.
      if (!premiere && std::fabs(t.op->y - hautLigne) >= kLigneLectureMm) vider();
      if (premiere || std::fabs(t.op->y - hautLigne) >= kLigneLectureMm) hautLigne = t.op->y;
      premiere = false;
      cellules[colonne(t.op->x)].push_back(&t);
    }
    // The last line of a page has no following text to trigger its writing.
    if (!cellules.empty()) vider();
  }
  return classeur.Octets("Report");
}

// Renders the page and encodes it. An empty result means the encoding failed, which
// WriteReportFiles turns into an exception.
std::string ReportPageImageBytes(const t_reportLayout& p_layout, size_t p_page, const char* p_format, double p_dpi) {
  QImage image = RenderReportPage(p_layout, p_page, p_dpi);
  const QByteArray format(p_format);
  // Qt's usual GIF support only reads, so the program's own writer steps in unless a plugin offers
  // writing.
  if (format == "gif" && !QImageWriter::supportedImageFormats().contains("gif")) {
    t_Bitmap32 bitmap;
    // The page at print resolution runs to hundreds of megabytes: converted in place, and
    // its rows appended without zeroing the bitmap first.
    const QImage argb = std::move(image).convertToFormat(QImage::Format_ARGB32);
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    // Rows of 32-bit pixels need no padding, so each one is exactly four bytes per pixel and they
    // can be joined end to end.
    const size_t octetsLigne = size_t(bitmap.Width) * 4;
    bitmap.Pixels.reserve(octetsLigne * size_t(bitmap.Height));
    for (int y = 0; y < argb.height(); ++y)
      bitmap.Pixels.insert(bitmap.Pixels.end(), argb.constScanLine(y), argb.constScanLine(y) + octetsLigne);
    t_imageGif gif;
    if (!gif.AjouterTrame(bitmap, {})) return {};
    const std::vector<uint8_t> octets = gif.Octets();
    return std::string(octets.begin(), octets.end());
  }
  if (format == "bmp") return bmp24(image);
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QImageWriter writer(&tampon, format);
  if (!writer.write(image)) return {};
  return versOctets(octets);
}

std::string ReportPageSvgBytes(const t_reportLayout& p_layout, size_t p_page, double p_dpi) {
  const double f = p_dpi / 25.4;
  const QSize taille(std::max(1, int(std::lrint(p_layout.page.pageWidth * f))),
                     std::max(1, int(std::lrint(p_layout.page.pageHeight * f))));
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(taille);
  // The view box equals the size in pixels, so one drawing unit is one pixel at p_dpi and the page
  // painter can use the same scale as for an image.
  svg.setViewBox(QRect(QPoint(0, 0), taille));
  svg.setResolution(int(std::lrint(p_dpi)));
  svg.setTitle(QString::fromStdString(p_layout.documentName));
  {
    // The painter must end before the bytes are read: the SVG generator writes out its document
    // only when painting ends.
    QPainter painter(&svg);
    // SVG has no background of its own; without this the page would be transparent.
    painter.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    PaintReportPage(p_layout, p_page, painter, p_dpi);
  }
  return versOctets(octets);
}

// Copies the layout and gives the copy pictures of its own: the shared pointers would otherwise
// leave both layouts on the same QPicture objects. Images stay shared.
t_reportLayout CopyReportLayout(const t_reportLayout& p_layout) {
  t_reportLayout copie = p_layout;
  std::map<const QPicture*, std::shared_ptr<const QPicture>> copies;
  for (t_reportPage& page : copie.pages)
    for (t_reportDrawOp& op : page.ops) {
      if (!op.picture) continue;
      // Null the first time a picture is met, then filled: operations that shared one picture
      // share one copy, instead of each getting its own.
      std::shared_ptr<const QPicture>& c = copies[op.picture.get()];
      if (!c) {
        auto nouvelle = std::make_shared<QPicture>();
        nouvelle->setData(op.picture->data(), op.picture->size());
        c = std::move(nouvelle);
      }
      op.picture = c;
    }
  return copie;
}

std::vector<std::string> WriteReportFiles(const t_reportLayout& p_layout, t_reportDeviceType p_device,
                                          const std::string& p_fileName, const t_reportPdfInfo& p_info,
                                          int32_t p_dpi, const t_reportPageProgress& p_suivi) {
  // Returns the names written. An empty list means that p_suivi asked to stop, that there was no
  // page to draw, or that the device writes no file; failures are thrown.
  const std::vector<std::string> noms = ReportDeviceFileNames(p_device, p_fileName, p_layout.pages.size());
  switch (p_device) {
    case t_reportDeviceType::PDF:
      SaveBytesAtomically(p_fileName, ReportPdfBytes(p_layout, p_info, p_dpi));
      break;
    case t_reportDeviceType::RTF:
      SaveBytesAtomically(p_fileName, ReportRtfBytes(p_layout, "Report"));
      break;
    case t_reportDeviceType::XLSReport:
      SaveBytesAtomically(p_fileName, ReportXlsxBytes(p_layout));
      break;
    case t_reportDeviceType::GIF:
    case t_reportDeviceType::JPEG:
    case t_reportDeviceType::BMP:
    case t_reportDeviceType::Metafile: {
      const char* format = p_device == t_reportDeviceType::GIF    ? "gif"
                           : p_device == t_reportDeviceType::JPEG ? "jpg"
                                                                   : "bmp";
      // Every page goes to a file of its own beside the target first; the pages take their
      // names only once all are written, so a stop or a failure leaves no page behind and
      // the files of a former export as they were.
      std::vector<std::string> provisoires;
      // Ignores its own errors, so that a file already gone does not replace the exception on its
      // way to the caller.
      auto nettoyer = [&provisoires] {
        std::error_code ignore;
        for (const std::string& f : provisoires) std::filesystem::remove(f, ignore);
      };
      try {
        for (size_t i = 0; i < noms.size(); ++i) {
          // Called before each page with the number of pages done; a false answer stops the
          // export.
          if (p_suivi && !p_suivi(i, noms.size())) {
            nettoyer();
            return {};
          }
          // The metafile device gets SVG, the other page devices the picture format chosen above.
          const std::string octets = p_device == t_reportDeviceType::Metafile ? ReportPageSvgBytes(p_layout, i, p_dpi)
                                                                             : ReportPageImageBytes(p_layout, i, format, p_dpi);
          if (octets.empty()) throw std::runtime_error("The page " + std::to_string(i + 1) + " cannot be encoded");
          const std::filesystem::path cible(noms[i]);
          // "out/r_2.jpg" is first written as "out/.r_2.jpg.part". Being in the same folder, it
          // can be renamed without copying. The name is noted before the write, so that the
          // clean-up also covers a write that fails.
          provisoires.push_back((cible.parent_path() / ("." + cible.filename().string() + ".part")).string());
          SaveBytesAtomically(provisoires.back(), octets);
        }
        // The last chance to stop, with all pages counted as done; from here on the files take
        // their final names.
        if (p_suivi && !p_suivi(noms.size(), noms.size())) {
          nettoyer();
          return {};
        }
        // Renaming replaces a file of the same name, so a former export gives way page by page.
        for (size_t i = 0; i < noms.size(); ++i) std::filesystem::rename(provisoires[i], noms[i]);
      } catch (...) {
        nettoyer();
        throw;
      }
      break;
    }
    // These devices have no file to write, so no names are returned even though one was worked out
    // above.
    case t_reportDeviceType::Screen:
    case t_reportDeviceType::Printer:
      return {};
  }
  return noms;
}
