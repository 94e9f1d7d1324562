/*
 * Turns one call of Afficher into either a page opened through f_ouvrirAdresse or a version check
 * without display, both on an address built from the process-wide transport settings. The check
 * runs in stages: a pool task reads the start of the page and extracts its title, then a callback
 * posted to the main thread hands that title to WebBrowserVersionTitleChange, which announces a
 * newer version through the host. A counter shared with the running tasks lets a late answer be
 * dropped. FormCreate and FormDestroy frame the window's life, restoring its placement and storing
 * it again. Failures of the check end in silence or in a log line, with no exception meant for the
 * user.
 */
#include "online/window/UnitTrimoraViewerOnline.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <array>
#include <cctype>
#include <charconv>
#include <mutex>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/text_helpers.h"
#include "online/content_service.h"
#include "platform/http_client.h"
#include "platform/log_hook.h"

namespace {

constexpr const char* kNomFenetreOnline = "confFormTrmO";
constexpr int32_t kHautDefaut = 200, kGaucheDefaut = 300, kHauteurDefaut = 185, kLargeurDefaut = 420;
// Under the reserved example domain, so that nothing reaches a real host by default.
constexpr const char* kAdresseSiteParDefaut = "https://www.example.com/";
constexpr const char* kPrefixeTitreVersion = "Trimora-Viewer Online";
constexpr const char* kProgrammeInfos = "Trimora-Viewer ";
constexpr int32_t kChiffresAlea = 9;
// A version page is a few hundred bytes; its title lies near the top.
constexpr int64_t kLectureMaxPage = 256 * 1024;
constexpr const char* kEmetteurLog = "TFormTrimoraViewerOnline";

// Guards g_transport, which is read and replaced as a whole; a check works on its own copy, so a
// later change of settings does not reach a request already started.
std::mutex g_mutexTransport;
t_transportViewerOnline g_transport;

// Changes byte by byte and keeps the length, so a position found in the result is also valid in
// the original text; ExtraireTitreHtml relies on this. The cast is needed because tolower is
// undefined for negative char values.
std::string minuscules(std::string p_texte) {
  for (char& c : p_texte) c = char(std::tolower(static_cast<unsigned char>(c)));
  return p_texte;
}

void ajouterUtf8(std::string& p_out, uint32_t p_code) {
  // Zero, surrogates and values above 0x10ffff have no usable encoding here and become U+FFFD, the
  // replacement character. As a worked case, 0xa0 takes the two-byte branch and gives C2 A0, the
  // very pair resserrerBlancs looks for.
  if (p_code == 0 || p_code > 0x10ffff || (p_code >= 0xd800 && p_code <= 0xdfff)) p_code = 0xfffd;
  if (p_code < 0x80) {
    p_out += char(p_code);
  } else if (p_code < 0x800) {
    p_out += char(0xc0 | (p_code >> 6));
    p_out += char(0x80 | (p_code & 0x3f));
  } else if (p_code < 0x10000) {
    p_out += char(0xe0 | (p_code >> 12));
    p_out += char(0x80 | ((p_code >> 6) & 0x3f));
    p_out += char(0x80 | (p_code & 0x3f));
  } else {
    p_out += char(0xf0 | (p_code >> 18));
    p_out += char(0x80 | ((p_code >> 12) & 0x3f));
    p_out += char(0x80 | ((p_code >> 6) & 0x3f));
    p_out += char(0x80 | (p_code & 0x3f));
  }
}

// The named and numeric character references a title holds; an unknown one stays as written.
std::string decoderEntites(const std::string& p_texte) {
  static const std::array<std::pair<const char*, uint32_t>, 6> kNoms{
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", 0xa0}}};
  std::string out;
  for (size_t i = 0; i < p_texte.size();) {
    const size_t fin = p_texte[i] == '&' ? p_texte.find(';', i) : std::string::npos;
    // Without a semicolon within 10 bytes the "&" is plain text. The limit leaves room for the
    // longest useful forms: in "&#x10ffff;" the semicolon lies 9 bytes after the "&".
    if (fin == std::string::npos || fin - i > 10) {
      out += p_texte[i++];
      continue;
    }
    const std::string nom = p_texte.substr(i + 1, fin - i - 1);
    bool connu = false;
    if (nom.size() > 1 && nom[0] == '#') {
      const bool hexa = nom[1] == 'x' || nom[1] == 'X';
      uint32_t code = 0;
      const char* debut = nom.data() + (hexa ? 2 : 1);
      const auto r = std::from_chars(debut, nom.data() + nom.size(), code, hexa ? 16 : 10);
      // The number must fill the whole name: "#65" gives "A", while "#65x" or a value too large
      // for 32 bits leaves the reference as written.
      if (r.ec == std::errc() && r.ptr == nom.data() + nom.size() && r.ptr != debut) {
        ajouterUtf8(out, code);
        connu = true;
      }
    } else {
      for (const auto& [n, code] : kNoms)
        if (nom == n) {
          ajouterUtf8(out, code);
          connu = true;
        }
    }
    if (connu) {
      i = fin + 1;
    } else {
      // Only the "&" is copied, and the scan resumes just after it. Decoded text is never scanned
      // again, so "&amp;lt;" ends as "&lt;" and not as "<".
      out += p_texte[i++];
    }
  }
  return out;
}

// Runs of blanks (no-break spaces included) become one space; none at either end.
std::string resserrerBlancs(const std::string& p_texte) {
  std::string out;
  bool blanc = false;
  for (size_t i = 0; i < p_texte.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(p_texte[i]);
    const bool insecable = c == 0xc2 && i + 1 < p_texte.size() && static_cast<unsigned char>(p_texte[i + 1]) == 0xa0;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || insecable) {
      // The blank is only remembered here and written before the next visible character, which is
      // why a trailing run leaves nothing.
      blanc = true;
      if (insecable) ++i;
      continue;
    }
    if (blanc && !out.empty()) out += ' ';
    blanc = false;
    out += char(c);
  }
  return out;
}

// A whole number as the run-time library reads one: an optional sign and decimal digits.
bool lireEntier(const std::string& p_texte, int64_t& p_valeur) {
  if (p_texte.empty()) return false;
  // from_chars accepts a leading "-" but not a "+", so the plus sign is stepped over.
  const char* debut = p_texte.data() + (p_texte[0] == '+' ? 1 : 0);
  const char* fin = p_texte.data() + p_texte.size();
  const auto r = std::from_chars(debut, fin, p_valeur);
  // Trailing characters and values outside 32 bits are refused, but p_valeur may already have been
  // written by then; a caller must not use it after false.
  return r.ec == std::errc() && r.ptr == fin && p_valeur >= INT32_MIN && p_valeur <= INT32_MAX;
}

// Turns "03" into "March"; anything but a two-character number from 01 to 12 comes back unchanged,
// "13" for example. The digit test on the first character keeps out signed forms such as "+3",
// which lireEntier would accept.
std::string nomMois(const std::string& p_mois) {
  static const std::array<const char*, 12> kMois{"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
  int64_t m = 0;
  return p_mois.size() == 2 && std::isdigit(static_cast<unsigned char>(p_mois[0])) && lireEntier(p_mois, m) && m >= 1 &&
                 m <= 12
             ? kMois[size_t(m - 1)]
             : p_mois;
}

std::string rognerBlancs(const std::string& p_texte) {
  const size_t debut = p_texte.find_first_not_of(" \t\r\n"), fin = p_texte.find_last_not_of(" \t\r\n");
  // Text made only of blanks has no first visible character and gives "".
  return debut == std::string::npos ? "" : p_texte.substr(debut, fin - debut + 1);
}

// The first part of the page's body (at most kLectureMaxPage bytes) when it answered 2xx;
// "" otherwise.
std::string lireDebutPage(const std::string& p_url, const t_transportViewerOnline& p_transport) {
  HttpOptions o;
  o.timeoutMs = p_transport.DelaiMs;
  o.connectTimeoutMs = p_transport.DelaiMs;
  o.caFile = p_transport.FichierCertificats;
  // The status is judged below, so that an error page ends in a log line and an empty result.
  o.raiseHttpStatus = false;
  std::string corps;
  int32_t statut = 0;
  o.bodySink = [&](int32_t p_statut, const char* p_data, size_t p_taille) {
    statut = p_statut;
    // The body of a non-2xx answer is refused at its first block and never stored.
    if (p_statut / 100 != 2) return false;
    // Only what still fits is kept: with 262000 bytes held, a block of 1000 adds 144 to reach the
    // limit of 262144. The size never passes the limit, so the subtraction cannot wrap. Returning
    // false then stops the transfer.
    corps.append(p_data, std::min(p_taille, size_t(kLectureMaxPage) - corps.size()));
    return corps.size() < size_t(kLectureMaxPage);
  };
  try {
    const HttpResponse r = HttpGet(p_url, o);
    if (r.status / 100 != 2) {
      LogPlatformWarning(kEmetteurLog, "version page: HTTP " + std::to_string(r.status));
      return "";
    }
  } catch (const EHttpError& e) {
    // A page cut at the reading limit still gives its title.
    if (statut / 100 != 2 || corps.size() < size_t(kLectureMaxPage)) {
      LogPlatformWarning(kEmetteurLog, std::string("version page: ") + e.what());
      return "";
    }
  }
  return corps;
}

}  // namespace

void DefinirTransportViewerOnline(const t_transportViewerOnline& p_transport) {
  std::lock_guard<std::mutex> verrou(g_mutexTransport);
  g_transport = p_transport;
}

t_transportViewerOnline TransportViewerOnline() {
  std::lock_guard<std::mutex> verrou(g_mutexTransport);
  return g_transport;
}

std::string ExtraireTitreHtml(const std::string& p_html) {
  // The search runs on the lower-case copy so that "<TITLE>" matches too, while the text itself is
  // cut from p_html with its case intact.
  const std::string bas = minuscules(p_html);
  size_t debut = 0;
  for (;;) {
    debut = bas.find("<title", debut);
    if (debut == std::string::npos) return "";
    const char apres = debut + 6 < bas.size() ? bas[debut + 6] : '\0';
    if (apres == '>' || std::isspace(static_cast<unsigned char>(apres)) || apres == '/') break;
    debut += 6;  // "<titles>" is another element
  }
  const size_t ouverture = bas.find('>', debut);
  if (ouverture == std::string::npos) return "";
  const size_t fin = bas.find("</title", ouverture);
  // A title whose end tag is absent, as when the page was cut inside it, counts as no title.
  if (fin == std::string::npos) return "";
  // Entities are decoded before blanks are collapsed, so that an "&nbsp;" is treated as a blank as
  // well.
  return resserrerBlancs(decoderEntites(p_html.substr(ouverture + 1, fin - ouverture - 1)));
}

std::string EncoderPourcent(const std::string& p_texte) {
  static const char kHexa[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : p_texte) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // The high half of the byte comes first, then the low half: a space, 0x20, becomes "%20".
      out += kHexa[u >> 4];
      out += kHexa[u & 15];
    }
  }
  return out;
}

TFormTrimoraViewerOnline::TFormTrimoraViewerOnline(t_hoteViewerOnline* p_hote, QWidget* p_parent)
    : QWidget(p_parent, Qt::Window), f_hote(p_hote), f_derniereVerification(std::make_shared<int32_t>(0)) {
  setObjectName("FormTrimoraViewerOnline");
  setWindowTitle("Trimora-Viewer Online");
  f_ouvrirAdresse = [](const std::string& p_url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(p_url), QUrl::StrictMode));
  };
  f_chiffresAleatoires = ChiffresAleatoires;
}

TFormTrimoraViewerOnline::~TFormTrimoraViewerOnline() {
  // f_cree is true only between FormCreate and FormDestroy, so an explicit FormDestroy is not
  // repeated here and a window never set up stores no placement.
  if (f_cree) FormDestroy();
}

void TFormTrimoraViewerOnline::FormCreate() {
  const t_configRecord* reglages = SoftwareSettings();
  const t_configWindow* w = reglages ? &reglages->confWindows.ConfFormTrmO : nullptr;
  // A negative height marks a record without a usable placement; the defaults then apply, as they
  // do when there are no settings.
  if (!w || w->height < 0)
    setGeometry(kGaucheDefaut, kHautDefaut, kLargeurDefaut, kHauteurDefaut);
  else
    setGeometry(w->left, w->top, w->width, w->height);
  f_afficher = false;
  f_cree = true;
}

void TFormTrimoraViewerOnline::FormDestroy() {
  f_cree = false;
  if (!TrimoraSoftware) return;
  const QRect g = geometry();
  // The stored order is width, height, top, left, unlike setGeometry, which takes left and top
  // first.
  TrimoraSoftware->f_settings->SetConfigWindow(kNomFenetreOnline, g.width(), g.height(), g.y(), g.x(), isVisible());
}

void TFormTrimoraViewerOnline::Afficher(bool p_afficher, const std::string& p_caption,
                                        const std::string& p_URLOnline, bool p_ForAsianCountries) {
  (void)p_ForAsianCountries;
  setWindowTitle(QString::fromStdString(p_caption));
  const std::string alea = f_chiffresAleatoires(kChiffresAlea);
  f_afficher = p_afficher;
  const t_transportViewerOnline t = TransportViewerOnline();
  const std::string base = t.AdresseSite.empty() ? kAdresseSiteParDefaut : t.AdresseSite;
  const std::string schema = minuscules(base.substr(0, 8));
  if (schema != "https://" && !(t.AutoriserHttpTestLocal && schema.rfind("http://", 0) == 0)) {
    LogPlatformWarning(kEmetteurLog, "the site address is not https; nothing is requested: " + base);
    return;
  }
  // Nothing is put between the base and the page name, so the base must end with "/", and the name
  // must not bring its own "?".
  std::string url = base + p_URLOnline + "?alea=" + alea;
  if (p_afficher) {
    // In place of the embedded news browser, which no library here offers: the user's
    // default browser shows the page, and no page script runs inside the viewer.
    f_ouvrirAdresse(url);
    return;
  }
  // Without a host the version sent is 0, which gives "Trimora-Viewer%200" once encoded.
  url += "&Infos=" + EncoderPourcent(kProgrammeInfos + std::to_string(f_hote ? f_hote->VersionViewer() : 0));
  verifierVersion(url);
}

void TFormTrimoraViewerOnline::verifierVersion(const std::string& p_url) {
  // Each check takes the next number: if check 2 starts before check 1 answers, the counter holds
  // 2 and the title of check 1 is dropped.
  const int32_t numero = ++*f_derniereVerification;
  // The task holds the counter weakly, so it expires with the window instead of being kept alive
  // by a slow request.
  std::weak_ptr<int32_t> derniere = f_derniereVerification;
  QPointer<TFormTrimoraViewerOnline> fenetre(this);
  const t_transportViewerOnline transport = TransportViewerOnline();
  HttpGlobalInit();
  servicecontenu::LancerSurPool([p_url, transport, numero, derniere, fenetre] {
    const std::string page = lireDebutPage(p_url, transport);
    if (page.empty()) return;
    const std::string titre = ExtraireTitreHtml(page);
    if (titre.empty()) {
      LogPlatformWarning(kEmetteurLog, "version page without a title");
      return;
    }
    // The window is tested and used only inside this callback, not in the pool task, because a
    // widget belongs to the main thread and could vanish between a test and a call made elsewhere.
    servicecontenu::PosterSurFilPrincipal([titre, numero, derniere, fenetre] {
      const auto d = derniere.lock();
      if (!d || !fenetre || *d != numero) return;  // the window is gone, or a later check runs
      fenetre->WebBrowserVersionTitleChange(titre);
    });
  });
}

void TFormTrimoraViewerOnline::WebBrowserVersionTitleChange(const std::string& p_titre) {
  const std::string prefixe = kPrefixeTitreVersion;
  if (!f_hote || p_titre.compare(0, prefixe.size(), prefixe) != 0) return;
  int64_t v = 0;
  // An unreadable known version counts as 0, so that any positive published number is newer. The
  // reset matters because a failed read can leave a partial value in v.
  if (!lireEntier(rognerBlancs(f_hote->GetNewVersion()), v)) v = 0;
  // One separator character, then the 8 characters of the date.
  const std::string s = rognerBlancs(p_titre.size() > prefixe.size() + 1 ? p_titre.substr(prefixe.size() + 1, 8) : "");
  int64_t n = 0;
  // A title that ends right after the prefix gives an empty text and comes here too.
  if (!lireEntier(s, n)) {
    // Kept as it always was: an unreadable version announces the viewer's own date.
    f_hote->AnnoncerNouvelleVersion(FormatDateInteger(f_hote->VersionViewer()));
    return;
  }
  // As yyyymmdd, dates compare correctly as plain numbers. With 20240110 known, "Trimora-Viewer
  // Online 20240315" gives n = 20240315 and is announced as "15 / March / 2024"; an equal or older
  // number says nothing.
  if (n <= v) return;
  // The number may have fewer than 8 characters, so each part is cut only when the text is long
  // enough, and is otherwise left empty.
  const std::string annee = s.size() >= 4 ? s.substr(0, 4) : "";
  const std::string mois = s.size() >= 6 ? nomMois(s.substr(4, 2)) : "";
  const std::string jour = s.size() >= 8 ? s.substr(6, 2) : "";
  f_hote->AnnoncerNouvelleVersion(jour + " / " + mois + " / " + annee);
  // The news page is the browser's: this window has nothing to show.
}
