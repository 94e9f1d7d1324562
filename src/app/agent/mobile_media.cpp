// The pieces of the mobile-app commands that need no window: form types, labels,
// thumbnails, media file names and the check before a file is opened.

#include <QMimeDatabase>
#include <QMimeType>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/agent/mobile_projects.h"
#include "online/window/UnitFormAppProjects.h"
#include "platform/text_basics.h"

namespace {

// The kinds a media may be opened as; the download names files after the same list.
const char* const kExtensionsMediaOuvrables[] = {"jpg", "jpeg", "png", "gif", "bmp", "heic",
                                                 "mp4", "mov", "m4v", "3gp"};

// Tests only the family in front of the slash: image/png and video/mp4 pass, application/pdf does
// not.
bool typeMimeMedia(const QString& p_nom) {
  return p_nom.startsWith(QLatin1String("image/")) || p_nom.startsWith(QLatin1String("video/"));
}

}  // namespace

// Puts names from the app and names from the viewer in one form before they are compared, so "
// Genoa " equals "genoa".
std::string MinusculeTrim(const std::string& p_texte) { return LowerCase(Trim(p_texte)); }

// "boat" is deliberately not in this list: the import gives that form its own sheet and makes no
// sail from it.
bool EstTypeFormVoileApp(const std::string& p_type) {
  const std::string t = MinusculeTrim(p_type);
  return t == "mainsail" || t == "genoa" || t == "asy" || t == "spi";
}

// The index counts from 0 and the label from 1, padded to three digits: 0 gives "Picture 001", 11
// gives "Picture 012". Larger numbers are not cut: 999 gives "Picture 1000".
std::string LibelleMediaApp(int32_t p_indiceMedia) {
  char texte[32];
  std::snprintf(texte, sizeof texte, "Picture %03d", int(p_indiceMedia) + 1);
  return texte;
}

// The result has the size of the box whatever the picture's shape, with black bands around it.
// Sizes below 1 are raised to 1, and an unreadable picture gives a plain black thumbnail.
QImage VignetteMediaApp(const QImage& p_image, int32_t p_largeur, int32_t p_hauteur) {
  QImage vignette(std::max(1, p_largeur), std::max(1, p_hauteur), QImage::Format_ARGB32);
  vignette.fill(Qt::black);
  if (p_image.isNull() || p_image.width() <= 0 || p_image.height() <= 0) return vignette;
  const int32_t W = vignette.width(), H = vignette.height();
  const double w = p_image.width(), h = p_image.height();
  int32_t l, t;
  // Relatively wider than the box: the width fills it, else the height.
  if (w * H > h * W) {
    // A 400 x 200 picture in a 100 x 100 box: 400 * 100 is more than 200 * 100, so the width
    // becomes 100 and the height 200 * 100 / 400 = 50.
    l = W;
    t = int32_t(std::lrint(h * W / w));
  } else {
    t = H;
    l = int32_t(std::lrint(w * H / h));
  }
  // Rounding can reach zero for very flat pictures: 1000 x 1 in a box of 100 x 100 gives a height
  // of 0.1, rounded to 0, and raised here to 1 so that something is drawn.
  l = std::clamp(l, 1, W);
  t = std::clamp(t, 1, H);
  QPainter peintre(&vignette);
  peintre.setRenderHint(QPainter::SmoothPixmapTransform);
  peintre.drawImage(QRect((W - l) / 2, (H - t) / 2, l, t), p_image);
  return vignette;
}

// Builds folder/project/name. The answer and media indices count from 0 and the names from 1,
// hence the + 1. A negative project number means no project subfolder.
std::string FichierMediaApp(const std::string& p_dossierMedias, int32_t p_projectId, int32_t p_reponse,
                            int32_t p_media, const std::string& p_url) {
  std::string dossier = p_dossierMedias;
  if (!dossier.empty() && dossier.back() != '/') dossier += '/';
  if (p_projectId >= 0) dossier += std::to_string(p_projectId) + "/";
  return dossier + TFormBrevixAppProjects::NomFichierMedia(p_reponse + 1, p_media + 1, p_url);
}

bool CheminMediaAppValide(const std::string& p_path) {
  if (p_path.empty() || p_path.find('\0') != std::string::npos) return false;
  // Only relative paths pass: a leading slash or backslash is refused, and so is a colon anywhere,
  // which rules out drive letters and address schemes.
  if (p_path.front() == '/' || p_path.front() == '\\' || p_path.find(':') != std::string::npos) return false;
  size_t debut = 0;
  while (debut <= p_path.size()) {
    const size_t fin = std::min(p_path.find_first_of("/\\", debut), p_path.size());
    // Whole segments are compared, so "a/../b" is refused while "a..b/c" passes. The loop runs up
    // to and including the length so that a last segment without a slash after it is tested too.
    if (p_path.compare(debut, fin - debut, "..") == 0) return false;
    debut = fin + 1;
  }
  return true;
}

bool MediaAppOuvrable(const std::string& p_fichier) {
  // A zero character would end the name early for system calls that take C strings, and the file
  // opened would then differ from the one whose extension is tested.
  if (p_fichier.empty() || p_fichier.find('\0') != std::string::npos) return false;
  std::error_code e;
  if (!std::filesystem::is_regular_file(p_fichier, e)) return false;
  std::string extension = std::filesystem::path(p_fichier).extension().string();
  // The extension comes with its dot, so a name ending in a bare dot has length 1 and is refused
  // before the dot is removed.
  if (extension.size() < 2) return false;
  extension = LowerCase(extension.substr(1));
  if (std::none_of(std::begin(kExtensionsMediaOuvrables), std::end(kExtensionsMediaOuvrables),
                   [&](const char* p_permise) { return extension == p_permise; }))
    return false;
  // The name alone proves nothing: the content must read as a picture or a video too.
  const QMimeDatabase base;
  // MatchContent makes Qt ignore the name: a text file renamed to .jpg is seen as text and
  // refused.
  return typeMimeMedia(base.mimeTypeForFile(QString::fromStdString(p_fichier), QMimeDatabase::MatchContent).name());
}
