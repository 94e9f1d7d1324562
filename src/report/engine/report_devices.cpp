/*
 * Converts a laid-out report into the bytes of each output format and saves them. WriteReportFiles
 * is the entry that picks the converter by device: PDF, RTF and XLSX give one file, while the
 * image devices give one file per page. A PDF is first printed by Qt, then extended by two
 * appended updates, the outline and then the document information, each reading the trailer left
 * by the step before. RTF and XLSX drop the page positions and follow the reading order instead.
 * Page encoders report failure with an empty string, which WriteReportFiles turns into an
 * exception.
 */
#include "report/engine/report_devices.h"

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
#include <map>
#include <regex>
#include <stdexcept>
#include <utility>

#include "platform/atomic_write.h"
#include "platform/gif_writer.h"
#include "platform/spreadsheet_document.h"

namespace {

// Texts on one line when their tops differ by less than this (mm).
constexpr double kLigneLectureMm = 0.5;
// Pictures of the RTF file are rendered at this resolution: readable, and the file stays small.
constexpr double kResolutionImagesRtf = 150.0;

// These devices hold a single page per file, so ReportDeviceFileNames gives them numbered names.
bool estDevicePages(t_reportDeviceType p_device) {
  return p_device == t_reportDeviceType::GIF || p_device == t_reportDeviceType::JPEG ||
         p_device == t_reportDeviceType::BMP || p_device == t_reportDeviceType::Metafile;
}

// The size is passed explicitly because the bytes are binary and may hold zeros, which would end a
// plain C string.
std::string versOctets(const QByteArray& p_bytes) { return std::string(p_bytes.constData(), size_t(p_bytes.size())); }

// ---- PDF outline: an incremental update (new outline objects, the catalogue again, its
// own cross-reference section) appended after the writer's file.

bool entierApres(const std::string& p_texte, const std::regex& p_motif, long& pv_valeur) {
  std::smatch m;
  // pv_valeur keeps its value when nothing matches; lireTrailer counts on this for the optional
  // /Info. The pattern's first group must capture digits only.
  if (!std::regex_search(p_texte, m, p_motif)) return false;
  pv_valeur = std::stol(m[1].str());
  return true;
}

// The dictionary of object p_numero ("<< ... >>" with nested ones), or empty.
// The last version of the object counts: an incremental update may have replaced it.
std::string dictionnaireObjet(const std::string& p_pdf, long p_numero) {
  const std::string entete = std::to_string(p_numero) + " 0 obj";
  size_t position = p_pdf.size();
  // Searches backwards so that the newest version is met first. The match must begin a line,
  // otherwise looking for object 12 would stop at "112 0 obj".
  for (;;) {
    if (position == 0) return {};
    position = p_pdf.rfind(entete, position - 1);
    if (position == std::string::npos) return {};
    if (position == 0 || p_pdf[position - 1] == '\n' || p_pdf[position - 1] == '\r') break;
  }
  size_t debut = p_pdf.find("<<", position);
  if (debut == std::string::npos) return {};
  // Counts the nesting to find the matching end: "<< /A << /B 1 >> >>" goes 1, 2, 1, 0. The extra
  // step of i consumes both characters of a delimiter, so ">>>>" counts as two closings. The
  // result includes the outer delimiters, which callers cut off to add entries.
  int profondeur = 0;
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

std::string chainePdf(const std::string& p_texte) {
  std::string s = "(";
  for (char c : p_texte) {
    // Parentheses delimit a PDF string and the backslash escapes, so "a(b)" becomes "(a\(b\))".
    if (c == '(' || c == ')' || c == '\\') s += '\\';
    s += c;
  }
  return s + ")";
}

// A text string of the document information: literal when plain ASCII, else UTF-16 with
// its byte-order mark, as readers expect outside the ASCII range.
std::string textePdf(const std::string& p_texte) {
  bool ascii = true;
  // Control characters also fail this test and take the hexadecimal form. There "é" becomes
  // <FEFF00E9>, and a character beyond 16 bits is written as its two surrogates.
  for (char c : p_texte) ascii = ascii && (unsigned char)(c) >= 0x20 && (unsigned char)(c) < 0x80;
  if (ascii) return chainePdf(p_texte);
  std::string s = "<FEFF";
  char hex[8];
  for (char16_t u : QString::fromStdString(p_texte).toStdU16String()) {
    std::snprintf(hex, sizeof hex, "%04X", unsigned(u));
    s += hex;
  }
  return s + ">";
}

// The last trailer's values; false when the file has none to read.
bool lireTrailer(const std::string& p_pdf, long& pv_precedent, long& pv_taille, long& pv_racine, long& pv_info) {
  // Each update appends its own trailer, so the last one describes the current state. pv_precedent
  // receives the offset of the newest cross-reference section, pv_taille the first free object
  // number and pv_racine the catalogue's number.
  const size_t posStart = p_pdf.rfind("startxref");
  const size_t posTrailer = p_pdf.rfind("trailer");
  if (posStart == std::string::npos || posTrailer == std::string::npos || posTrailer > posStart) return false;
  const std::string finFichier = p_pdf.substr(posStart);
  const std::string trailer = p_pdf.substr(posTrailer, posStart - posTrailer);
  if (!entierApres(finFichier, std::regex("startxref\\s+(\\d+)"), pv_precedent) ||
      !entierApres(trailer, std::regex("/Size\\s+(\\d+)"), pv_taille) ||
      !entierApres(trailer, std::regex("/Root\\s+(\\d+)\\s+0\\s+R"), pv_racine))
    return false;
  // The information object is optional, and -1 means that the file has none.
  pv_info = -1;
  entierApres(trailer, std::regex("/Info\\s+(\\d+)\\s+0\\s+R"), pv_info);
  return true;
}

// The update's cross-reference section for the objects written at these positions, and its
// trailer chained to the previous one.
void fermerMiseAJour(std::string& pv_sortie, const std::map<long, size_t>& p_positions, long p_taille, long p_racine,
                     long p_info, long p_precedent) {
  // The offset must be taken before anything is appended, as startxref has to point at the "xref"
  // keyword. All the positions count from the start of the file, so nothing may be inserted before
  // them afterwards.
  const size_t posXref = pv_sortie.size();
  pv_sortie += "xref\n";
  char entree[32];
  long attendu = -1;
  for (auto it = p_positions.begin(); it != p_positions.end(); ++it) {
    // A subsection header opens each run of consecutive numbers, which works because the map is
    // sorted. Objects 1, 20, 21 and 22 give the headers "1 1" and "20 3".
    if (it->first != attendu) {
      long compte = 1;
      for (auto suite = std::next(it); suite != p_positions.end() && suite->first == it->first + compte; ++suite) ++compte;
      pv_sortie += std::to_string(it->first) + " " + std::to_string(compte) + "\n";
    }
    // Readers locate entries by their index, so each must be exactly 20 bytes long: the space
    // before the line feed is part of that length.
    std::snprintf(entree, sizeof entree, "%010zu 00000 n \n", it->second);
    pv_sortie += entree;
    attendu = it->first + 1;
  }
  pv_sortie += "trailer\n<< /Size " + std::to_string(p_taille) + " /Root " + std::to_string(p_racine) + " 0 R";
  if (p_info >= 0) pv_sortie += " /Info " + std::to_string(p_info) + " 0 R";
  // /Prev leads readers to the earlier section for the objects this update does not rewrite.
  pv_sortie += " /Prev " + std::to_string(p_precedent) + " >>\nstartxref\n" + std::to_string(posXref) + "\n%%EOF\n";
}

void rendreOpSeule(const t_reportDrawOp& p_op, QImage& pv_image, double p_dpi) {
  const double f = p_dpi / 25.4;
  // Converts millimetres to pixels, so 50.8 mm at 150 dpi gives 300. A very thin operation still
  // gets one pixel, since an image of zero size could not be painted.
  pv_image = QImage(std::max(1, int(std::lrint(p_op.w * f))), std::max(1, int(std::lrint(p_op.h * f))),
                    QImage::Format_RGB32);
  pv_image.fill(Qt::white);
  // The operation is copied into a layout of one page and moved to the origin, so the normal page
  // painter can draw it alone and it fills the image.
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
  std::string s;
  const QString q = QString::fromStdString(p_texte);
  for (QChar c : q) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      s += '\\';
      s += char(u);
    } else if (u == '\n') {
      // Together with the dropped "\r" below, a "\r\n" gives a single line break.
      s += "\\line ";
    } else if (u == '\r') {
      continue;
    } else if (u < 0x80) {
      s += char(u);
    } else {
      // RTF takes the code as a signed 16-bit number, so U+FFFD is written -3. The "?" is what a
      // reader without Unicode support shows instead.
      s += "\\u" + std::to_string(int16_t(u)) + "?";
    }
  }
  return s;
}

std::string imageRtf(const QImage& p_image, double p_wMm, double p_hMm) {
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  p_image.save(&tampon, "PNG");
  // Sizes in twips (1440 per inch).
  const long largeur = std::lrint(p_wMm / 25.4 * 1440), hauteur = std::lrint(p_hMm / 25.4 * 1440);
  // The first two sizes are the pixels of the PNG, the "goal" sizes are those on paper: 25.4 mm
  // gives 1440. The rendering resolution therefore changes the sharpness but not the printed size.
  std::string s = "{\\pict\\pngblip\\picw" + std::to_string(p_image.width()) + "\\pich" +
                  std::to_string(p_image.height()) + "\\picwgoal" + std::to_string(largeur) + "\\pichgoal" +
                  std::to_string(hauteur) + "\n";
  static const char* kHex = "0123456789abcdef";
  for (int i = 0; i < png.size(); ++i) {
    const uint8_t o = uint8_t(png[i]);
    s += kHex[o >> 4];
    s += kHex[o & 15];
    // Breaks the line after 64 bytes, that is 128 digits; RTF readers ignore the breaks inside the
    // data.
    if (i % 64 == 63) s += '\n';
  }
  return s + "}";
}

std::vector<const t_reportDrawOp*> opsEnOrdreLecture(const t_reportLayout& p_layout, size_t p_page) {
  // The pointers refer to p_layout's own operations, so the layout must outlive the list and stay
  // unchanged. A page index out of range gives an empty list.
  std::vector<const t_reportDrawOp*> ops;
  if (p_page >= p_layout.pages.size()) return ops;
  for (const t_reportDrawOp& op : p_layout.pages[p_page].ops)
    if (op.kind != t_reportDrawOp::t_kind::Line) ops.push_back(&op);
  std::stable_sort(ops.begin(), ops.end(), [](const t_reportDrawOp* a, const t_reportDrawOp* b) {
    // Tops at 10.0 and 10.3 mm count as one line and are ordered from left to right; 10.0 and 10.6
    // are ordered by height. The stable sort keeps the drawing order of operations at the same
    // place.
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
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
  const uint32_t ligne = (largeur * 3 + 3) & ~3u;
  const uint32_t taillePixels = ligne * hauteur;
  // The headers take 54 bytes (14 + 40). Filling with zeros also sets the row padding and the
  // header fields that are not written below.
  std::string s(54 + size_t(taillePixels), '\0');
  // Writes the low byte first, as BMP requires, whatever the byte order of the machine.
  auto ecrire = [&s](size_t p_pos, uint32_t p_valeur, int p_octets) {
    for (int i = 0; i < p_octets; ++i) s[p_pos + size_t(i)] = char((p_valeur >> (8 * i)) & 0xff);
  };
  s[0] = 'B';
  s[1] = 'M';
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
    // A positive height in the header means that the rows are stored from the bottom up, so the
    // source is read from its last row.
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

}  // namespace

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
  // Reached only for a value outside the enumeration; the switch has no default, so a compiler can
  // warn when a new device has no name.
  return "";
}

std::vector<std::string> ReportDeviceFileNames(t_reportDeviceType p_device, const std::string& p_fileName,
                                               size_t p_pages) {
  if (!estDevicePages(p_device)) return {p_fileName};
  const size_t barre = p_fileName.find_last_of('/');
  size_t point = p_fileName.find_last_of('.');
  // A dot before the last slash belongs to a folder, not to an extension: "a.b/report" gives
  // "a.b/report_2" for the second page, and "out/report.gif" gives "out/report_2.gif". The first
  // page keeps the name as it was given.
  if (point == std::string::npos || (barre != std::string::npos && point < barre)) point = p_fileName.size();
  std::vector<std::string> noms;
  for (size_t i = 0; i < p_pages; ++i)
    noms.push_back(i == 0 ? p_fileName
                          : p_fileName.substr(0, point) + "_" + std::to_string(i + 1) + p_fileName.substr(point));
  return noms;
}

std::string AddPdfOutline(const std::string& p_pdf, const std::vector<std::string>& p_titles) {
  if (p_titles.empty()) return p_pdf;
  long precedent = 0, taille = 0, racine = 0, info = -1;
  // The outline is optional: whenever the file's structure cannot be read as expected, the input
  // is returned unchanged instead of failing.
  if (!lireTrailer(p_pdf, precedent, taille, racine, info)) return p_pdf;
  const std::string catalogue = dictionnaireObjet(p_pdf, racine);
  long arbre = 0;
  // A catalogue that already has an outline is left alone, because a second /Outlines key would
  // conflict with it.
  if (catalogue.empty() || catalogue.find("/Outlines") != std::string::npos ||
      !entierApres(catalogue, std::regex("/Pages\\s+(\\d+)\\s+0\\s+R"), arbre))
    return p_pdf;
  const std::string pages = dictionnaireObjet(p_pdf, arbre);
  std::smatch kids;
  if (!std::regex_search(pages, kids, std::regex("/Kids\\s*\\[([^\\]]*)\\]"))) return p_pdf;
  std::vector<long> refsPages;
  const std::string listeKids = kids[1].str();
  const std::regex ref("(\\d+)\\s+0\\s+R");
  // Takes the entries of the root's /Kids list, in order, as the pages that the titles belong to.
  for (auto it = std::sregex_iterator(listeKids.begin(), listeKids.end(), ref); it != std::sregex_iterator(); ++it)
    refsPages.push_back(std::stol((*it)[1].str()));
  // Pairs titles and pages by index; surplus titles are dropped and surplus pages get no entry.
  const size_t n = std::min(refsPages.size(), p_titles.size());
  if (n == 0) return p_pdf;

  std::string sortie = p_pdf;
  // The new object must start on its own line, which dictionnaireObjet needs to find it again.
  if (sortie.back() != '\n') sortie += '\n';
  std::map<long, size_t> positions;
  auto objet = [&](long p_numero, const std::string& p_corps) {
    // The position is recorded before the text is appended, so that it points at the object's
    // first digit.
    positions[p_numero] = sortie.size();
    sortie += std::to_string(p_numero) + " 0 obj\n" + p_corps + "\nendobj\n";
  };
  // /Size is one above the highest number in use, so new objects start there. With a size of 20
  // and three titles, the outline is 20, its entries are 21 to 23 and the new size is 24.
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
  // Drops the closing ">>" to add the entries, then writes the catalogue again under its old
  // number. Readers take this newer version, while the original bytes stay in place.
  std::string nouveauCatalogue = catalogue.substr(0, catalogue.size() - 2) + " /Outlines " + std::to_string(plan) + " 0 R";
  if (catalogue.find("/PageMode") == std::string::npos) nouveauCatalogue += " /PageMode /UseOutlines";
  objet(racine, nouveauCatalogue + " >>");

  fermerMiseAJour(sortie, positions, plan + long(n) + 1, racine, info, precedent);
  return sortie;
}

std::string AddPdfInfo(const std::string& p_pdf, const std::string& p_author, const std::string& p_subject) {
  if (p_author.empty() && p_subject.empty()) return p_pdf;
  long precedent = 0, taille = 0, racine = 0, info = -1;
  if (!lireTrailer(p_pdf, precedent, taille, racine, info)) return p_pdf;
  // The writer's own entries stay (title, creator, producer, date); ours replace theirs, an
  // empty one keeps what is there.
  std::string entrees;
  if (info >= 0) {
    const std::string ancien = dictionnaireObjet(p_pdf, info);
    if (ancien.size() >= 4) entrees = ancien.substr(2, ancien.size() - 4);
    for (const char* cle : {"Author", "Subject"}) {
      // Only a key with a new value is removed from the old entries; otherwise the dictionary
      // would hold it twice.
      if ((cle[0] == 'A' ? p_author : p_subject).empty()) continue;
      // Matches both forms of a PDF string, the literal one with its escapes and the hexadecimal
      // one, so the whole old value goes with its key.
      const std::regex valeur(std::string("/") + cle + "\\s*(\\((\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f\\s]*>)");
      entrees = std::regex_replace(entrees, valeur, "");
    }
  }
  if (!p_author.empty()) entrees += " /Author " + textePdf(p_author);
  if (!p_subject.empty()) entrees += " /Subject " + textePdf(p_subject);
  std::string sortie = p_pdf;
  if (sortie.back() != '\n') sortie += '\n';
  std::map<long, size_t> positions;
  // The information gets a new object number rather than replacing the old object, and the new
  // trailer points to it.
  const long nouvelleInfo = taille;
  positions[nouvelleInfo] = sortie.size();
  sortie += std::to_string(nouvelleInfo) + " 0 obj\n<<" + entrees + " >>\nendobj\n";
  fermerMiseAJour(sortie, positions, taille + 1, racine, nouvelleInfo, precedent);
  return sortie;
}

std::string ReportPdfBytes(const t_reportLayout& p_layout, const t_reportPdfInfo& p_info, int32_t p_dpi) {
  QByteArray octets;
  {
    // The block ends the writer and its buffer before octets is read below.
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter writer(&tampon);
    writer.setResolution(p_dpi);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(p_layout.page.pageWidth, p_layout.page.pageHeight), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(QString::fromStdString(p_info.title.empty() ? p_layout.documentName : p_info.title));
    if (!p_info.creator.empty()) writer.setCreator(QString::fromStdString(p_info.creator));
    if (!PrintReport(p_layout, writer)) throw std::runtime_error("The PDF file cannot be written");
  }
  std::vector<std::string> titres;
  // A title is added for each page, even an empty one, because AddPdfOutline matches titles to
  // pages by position.
  for (const t_reportPage& page : p_layout.pages) titres.push_back(page.outlineTitle);
  // The outline is added first; AddPdfInfo then reads the trailer of that update, so its object
  // number follows the outline's.
  return AddPdfInfo(AddPdfOutline(versOctets(octets), titres), p_info.author, p_info.subject);
}

std::string ReportRtfBytes(const t_reportLayout& p_layout, const std::string& p_title) {
  // The paper is always 11906 by 16838 twips, which is A4, and the margins are a quarter of an
  // inch; p_layout.page is not consulted.
  std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n{\\info{\\title " +
                  texteRtf(p_title) + "}}\n\\paperw11906\\paperh16838\\margl360\\margr360\\margt360\\margb360\n";
  for (size_t p = 0; p < p_layout.pages.size(); ++p) {
    if (p > 0) s += "\\page\n";
    for (const t_reportDrawOp* op : opsEnOrdreLecture(p_layout, p)) {
      if (op->kind == t_reportDrawOp::t_kind::Text) {
        if (op->text.empty()) continue;
        s += "\\pard";
        s += op->alignment == t_reportAlignment::Center ? "\\qc" : op->alignment == t_reportAlignment::Right ? "\\qr" : "\\ql";
        // RTF font sizes are in half points, so 10.5 points is written as 21.
        s += "\\fs" + std::to_string(std::lrint(op->font.points * 2));
        if (op->font.bold) s += "\\b";
        if (op->font.italic) s += "\\i";
        s += " " + texteRtf(op->text);
        // Bold and italic are switched off again because \pard resets only the paragraph's
        // properties, and the next text would inherit them.
        if (op->font.bold) s += "\\b0";
        if (op->font.italic) s += "\\i0";
        s += "\\par\n";
      } else if ((op->image && !op->image->isNull()) || (op->picture && !op->picture->boundingRect().isEmpty())) {
        // Pictures are painted again one by one, so each becomes its own centred paragraph at its
        // size in the layout.
        QImage image;
        rendreOpSeule(*op, image, kResolutionImagesRtf);
        s += "\\pard\\qc " + imageRtf(image, op->w, op->h) + "\\par\n";
      }
    }
  }
  return s + "}\n";
}

std::vector<std::string> ReportPageTexts(const t_reportLayout& p_layout, size_t p_page) {
  std::vector<std::string> textes;
  for (const t_reportDrawOp* op : opsEnOrdreLecture(p_layout, p_page))
    if (op->kind == t_reportDrawOp::t_kind::Text && !op->text.empty()) textes.push_back(op->text);
  return textes;
}

std::string ReportXlsxBytes(const t_reportLayout& p_layout) {
  TSpreadsheetDocument classeur(TSpreadsheetDocument::Xlsx);
  classeur.Nouveau();
  classeur.RenommerFeuille(0, "Report");
  int32_t ligne = 0;
  for (size_t p = 0; p < p_layout.pages.size(); ++p) {
    // Leaves a blank row between two pages. The texts all go in the first column, one per row, and
    // are kept as text even when they look like numbers.
    if (p > 0) ++ligne;
    for (const std::string& texte : ReportPageTexts(p_layout, p))
      classeur.EcrireTexte(0, ligne++, 0, texte, /*p_nombreSiPossible=*/false);
  }
  std::string octets;
  if (!classeur.Enregistrer(octets)) throw std::runtime_error(classeur.LastError());
  return octets;
}

std::string ReportPageImageBytes(const t_reportLayout& p_layout, size_t p_page, const char* p_format, double p_dpi) {
  QImage image = RenderReportPage(p_layout, p_page, p_dpi);
  const QByteArray format(p_format);
  // Qt usually reads GIF without writing it, so the program's own encoder steps in when no writer
  // is installed.
  if (format == "gif" && !QImageWriter::supportedImageFormats().contains("gif")) {
    t_Bitmap32 bitmap;
    // The page at print resolution runs to hundreds of megabytes: converted in place, and
    // its rows appended without zeroing the bitmap first.
    const QImage argb = std::move(image).convertToFormat(QImage::Format_ARGB32);
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    // Rows of 32-bit pixels have no padding, so each can be copied whole, width times four bytes.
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
  // The drawing size in pixels is also the view box, so one SVG unit is one pixel at p_dpi and the
  // painter's coordinates need no scaling.
  const double f = p_dpi / 25.4;
  const QSize taille(std::max(1, int(std::lrint(p_layout.page.pageWidth * f))),
                     std::max(1, int(std::lrint(p_layout.page.pageHeight * f))));
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(taille);
  svg.setViewBox(QRect(QPoint(0, 0), taille));
  svg.setResolution(int(std::lrint(p_dpi)));
  svg.setTitle(QString::fromStdString(p_layout.documentName));
  {
    // The painter must end before octets is returned, since the generator writes the document when
    // painting finishes. The white rectangle is needed because an SVG has no background of its
    // own.
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), taille), Qt::white);
    PaintReportPage(p_layout, p_page, painter, p_dpi);
  }
  return versOctets(octets);
}

std::vector<std::string> WriteReportFiles(const t_reportLayout& p_layout, t_reportDeviceType p_device,
                                          const std::string& p_fileName, const t_reportPdfInfo& p_info,
                                          int32_t p_dpi) {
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
      // The format follows the device, not the extension of p_fileName. Metafile pages are written
      // as SVG and do not use this value.
      const char* format = p_device == t_reportDeviceType::GIF    ? "gif"
                           : p_device == t_reportDeviceType::JPEG ? "jpg"
                                                                   : "bmp";
      // Pages are encoded and saved one at a time, so only one is held in memory; if page 3 fails,
      // the files of pages 1 and 2 remain.
      for (size_t i = 0; i < noms.size(); ++i) {
        const std::string octets = p_device == t_reportDeviceType::Metafile ? ReportPageSvgBytes(p_layout, i, p_dpi)
                                                                           : ReportPageImageBytes(p_layout, i, format, p_dpi);
        if (octets.empty()) throw std::runtime_error("The page " + std::to_string(i + 1) + " cannot be encoded");
        SaveBytesAtomically(noms[i], octets);
      }
      break;
    }
    case t_reportDeviceType::Screen:
    // These devices produce no file, so the list of written names is empty.
    case t_reportDeviceType::Printer:
      return {};
  }
  return noms;
}
