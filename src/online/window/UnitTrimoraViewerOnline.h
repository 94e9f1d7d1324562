#pragma once
// The online window: the silent check, at start-up, of the newest published viewer
// version, read from the title of a version page, and the maker's news page, which opens
// in the user's default browser. The window keeps its placement record and caption so
// that the main window's calls keep their shape; nothing here shows it.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What the main window offers the version check.
class t_hoteViewerOnline {
public:
  virtual ~t_hoteViewerOnline() = default;
  // The newest known version number, as text (GetNewVersion).
  virtual std::string GetNewVersion() = 0;
  // The running viewer's own version date, yyyymmdd.
  virtual int32_t VersionViewer() = 0;
  // The new-version text, then TBXItemNewVersionAvailable made visible.
  virtual void AnnoncerNouvelleVersion(const std::string& p_texte) = 0;
};

// Process-wide; the defaults are the production ones.
struct t_transportViewerOnline {
  std::string AdresseSite;         // the maker's web site, ending with "/"; empty: the built-in one
  bool AutoriserHttpTestLocal = false;  // plain http, for a local test server only
  std::string FichierCertificats;  // PEM file of the only trusted certificates; empty: the system's
  int32_t DelaiMs = 10000;         // the whole version-page request
};
void DefinirTransportViewerOnline(const t_transportViewerOnline& p_transport);
t_transportViewerOnline TransportViewerOnline();

// The title of an HTML page: the text of its first <title> element, entities decoded and
// blanks collapsed; "" when there is none.
std::string ExtraireTitreHtml(const std::string& p_html);
// Every byte outside the unreserved characters as %XX.
std::string EncoderPourcent(const std::string& p_texte);

class TFormTrimoraViewerOnline : public QWidget {
public:
  explicit TFormTrimoraViewerOnline(t_hoteViewerOnline* p_hote, QWidget* p_parent = nullptr);
  ~TFormTrimoraViewerOnline() override;

  void FormCreate();
  void FormDestroy();
  // p_afficher: the news page in the browser; else the silent version check. The caption
  // is the main window's; p_URLOnline the page name; p_ForAsianCountries is not used.
  void Afficher(bool p_afficher, const std::string& p_caption, const std::string& p_URLOnline,
                bool p_ForAsianCountries);
  // The version check on a page title.
  void WebBrowserVersionTitleChange(const std::string& p_titre);

  // Seams: how addresses open in the browser, and the random digits of each request.
  std::function<bool(const std::string&)> f_ouvrirAdresse;
  std::function<std::string(int32_t)> f_chiffresAleatoires;

  bool f_afficher = false;

private:
  void verifierVersion(const std::string& p_url);

  t_hoteViewerOnline* f_hote;
  bool f_cree = false;
  // Only the latest check's title counts; also tells a late answer that the window is gone.
  std::shared_ptr<int32_t> f_derniereVerification;
};
