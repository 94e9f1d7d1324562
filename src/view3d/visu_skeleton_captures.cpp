// Screenshots of the 3D view window: one picture, a full turn about the vertical axis or a
// walk through the options window's view points, as JPG and/or GIF frames and one
// looping animated GIF.

#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "config/UnitTypeTrimora2004.h"
#include "platform/dialogs.h"
#include "platform/gif_writer.h"
#include "platform/image_decode.h"
#include "platform/process_messages.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/listes_visu.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr int32_t kPauseAvantCapturesMs = 250;  // lets the window settle after its resize
constexpr double kPiCaptures = 3.14159265358979323846;
constexpr const char* kMessageErreurCapture = "Error saving file: ";

// What every frame of a series shares; Action writes the frame of the counter.
struct t_contexteCapture {
  TFormVisuSkeleton* fenetre = nullptr;
  int32_t qualite = 75;
  bool gif = false, jpg = false;
  int32_t mode = 0;
  std::string ext, nomFichier;
  int32_t compteur = 0;
  int32_t delai = 0;
  t_imageGif* gifAnime = nullptr;

  void Action() {
    fenetre->SauverCapture(compteur, nomFichier, ext, qualite, gif, jpg, mode, delai, gifAnime);
    ++compteur;
  }
};

// The name of frame p_n with the given extension: "name.ext" for a single picture,
// "images/name_001.ext" beside the file name for a series.
std::filesystem::path nomCapture(int32_t p_n, const std::string& p_filename, const std::string& p_ext,
                                 int32_t p_mode) {
  const std::filesystem::path chemin(p_filename);
  std::string nom = chemin.stem().string();
  if (p_mode != 0) {
    char numero[16];
    std::snprintf(numero, sizeof numero, "_%.3d", p_n + 1);
    nom += numero;
  }
  std::string ext = p_ext;
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  nom += "." + ext;
  std::filesystem::path dossier = chemin.parent_path();
  if (p_mode != 0) dossier /= "images";
  return dossier / nom;
}

bool creerDossierCapture(const std::filesystem::path& p_dossier) {
  if (p_dossier.empty()) return true;
  std::error_code erreur;
  std::filesystem::create_directories(p_dossier, erreur);
  return std::filesystem::is_directory(p_dossier, erreur);
}

QImage qimageCapture(const t_Bitmap32& p_image) {
  // Blue, green, red, alpha in memory is the 32-bit RGB layout; the alpha is ignored.
  return QImage(p_image.Pixels.data(), p_image.Width, p_image.Height, p_image.Width * 4, QImage::Format_RGB32)
      .copy();
}

TCouleurVisu couleurCapture(TColor p_couleur) {
  return TCouleurVisu(float(p_couleur & 0xFF) / 255.0f, float((p_couleur >> 8) & 0xFF) / 255.0f,
                      float((p_couleur >> 16) & 0xFF) / 255.0f);
}

// A frame delay in centiseconds, within what a GIF holds.
int32_t delaiCapture(double p_centisecondes) {
  if (!std::isfinite(p_centisecondes)) return 0;
  return int32_t(std::nearbyint(std::clamp(p_centisecondes, 0.0, 65535.0)));
}

}  // namespace

void TFormVisuSkeleton::AjouterImageGIF(t_imageGif& p_gif, const t_Bitmap32& p_image, bool p_transparent,
                                        int32_t p_delay) {
  t_optionsTrameGif options;
  options.delaiCs = p_delay;
  options.transparent = p_transparent;
  options.disposal = p_transparent ? kDisposalGifFond : kDisposalGifAucune;
  p_gif.AjouterTrame(p_image, options);
}

bool TFormVisuSkeleton::SauverCapture(int32_t p_n, const std::string& p_filename, const std::string& p_ext,
                                      int32_t p_jpegQuality, bool p_gif, bool p_jpg, int32_t p_mode,
                                      int32_t p_delay, t_imageGif* p_animatedGif) {
  const std::filesystem::path nom = nomCapture(p_n, p_filename, p_ext, p_mode);
  const bool dossierOk = creerDossierCapture(nom.parent_path());
  auto echec = [&nom] {
    ShowMessage(kMessageErreurCapture + nom.string());
    return false;
  };
  // A hidden view gives no picture: nothing to write. The view is drawn as it stands
  // right before it is read: on screen a repaint asked for may be merged with later ones,
  // and the widget's buffer would still hold an earlier turn.
  t_Bitmap32 image;
  f_visionneuse->Paint();
  f_visionneuse->RenderToBMP(image);
  if (image.Width <= 0 || image.Height <= 0) return echec();
  if (p_animatedGif) AjouterImageGIF(*p_animatedGif, image, /*p_transparent=*/true, p_delay);
  if (!p_jpg && !p_gif) return true;
  if (!dossierOk) return echec();
  // The JPG first; the first failure ends this frame.
  if (p_jpg) {
    std::filesystem::path fichier = nom;
    fichier.replace_extension(".jpg");
    if (!qimageCapture(image).save(QString::fromStdString(fichier.string()), "JPG", p_jpegQuality)) return echec();
  }
  if (p_gif) {
    t_imageGif gif;
    t_optionsTrameGif options;
    options.transparent = true;
    gif.AjouterTrame(image, options);
    std::filesystem::path fichier = nom;
    fichier.replace_extension(".gif");
    if (!gif.Enregistrer(fichier.string())) return echec();
  }
  return true;
}

int32_t TFormVisuSkeleton::SaveScreenShots(const std::string& p_filename, const std::string& p_ext, bool p_setSize,
                                           int32_t p_width, int32_t p_height, uint8_t p_red, uint8_t p_green,
                                           uint8_t p_blue, float p_rotationStep, int32_t p_duration,
                                           int32_t p_framesPerSwitch, int32_t p_mode, bool p_jpg, bool p_gif,
                                           bool p_animatedGif, int32_t p_jpegQuality, int32_t& pv_frameCount,
                                           int32_t& pv_viewWidth, int32_t& pv_viewHeight, bool& pv_singleDone) {
  pv_frameCount = 0;
  pv_singleDone = false;
  pv_viewWidth = f_visionneuse->Width();
  pv_viewHeight = f_visionneuse->Height();
  // A series already running keeps its scene and view to itself; a step too small never ends.
  if (f_captureEnCours) return 0;
  if (p_mode == 1 && !(std::isfinite(p_rotationStep) && p_rotationStep >= kPasRotationCaptureMin)) return 0;
  TVisionneuse3D& v = *f_visionneuse;

  t_contexteCapture contexte;
  contexte.fenetre = this;
  contexte.qualite = p_jpegQuality;
  contexte.gif = p_gif;
  contexte.jpg = p_jpg;
  contexte.mode = p_mode;
  contexte.ext = p_ext;
  contexte.nomFichier = p_filename;

  // The window's state, put back by the guard whatever happens.
  struct t_etatFenetreCapture {
    TFormVisuSkeleton& f;
    TAlign alignement;
    bool mrules, quickBar, options, logo;
    bool auPremierPlan;
    ~t_etatFenetreCapture() {
      try {
        remettre();
      } catch (...) {
        f.f_captureEnCours = false;
      }
    }
    void remettre() {
      QGuiApplication::restoreOverrideCursor();
      f.f_captureEnCours = false;
      if (f.isWindow() && bool(f.windowFlags() & Qt::WindowStaysOnTopHint) != auPremierPlan) {
        const bool visible = f.isVisible();
        f.setWindowFlag(Qt::WindowStaysOnTopHint, auPremierPlan);
        if (visible) f.show();
      }
      f.TBXAlignmentPanelMRules->setVisible(mrules);
      f.TBXAlignmentPanelQuickBar->setVisible(quickBar);
      f.TBXAlignmentPanelOptions->setVisible(options);
      f.TBXAlignmentPanelLogo->setVisible(logo);
      TVisionneuse3D& vue = f.Visionneuse3DSkeleton();
      vue.SetCouleurFond(couleurCapture(ConfigVisu3D().View3D.BackGroundColor));
      if (f.Align != alignement) f.Align = alignement;
      // Docked, the view takes back the place its host's layout gives it: a series taken
      // at a set size must not leave it at that size.
      if (!f.isWindow() && f.parentWidget() && f.parentWidget()->layout()) {
        f.parentWidget()->layout()->invalidate();
        f.parentWidget()->layout()->activate();
        f.PlacerControles();
      }
      vue.Repaint();
      f.update();
      vue.Repaint();
      ProcessMessages();
      if (f.f_reconstructionDifferee) {
        f.f_reconstructionDifferee = false;
        f.ReconstruireScene();
      }
    }
  } etat{*this,
         Align,
         !TBXAlignmentPanelMRules->isHidden(),
         !TBXAlignmentPanelQuickBar->isHidden(),
         !TBXAlignmentPanelOptions->isHidden(),
         !TBXAlignmentPanelLogo->isHidden(),
         bool(windowFlags() & Qt::WindowStaysOnTopHint)};
  f_captureEnCours = true;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  Align = alNone;
  for (QWidget* w : {TBXAlignmentPanelMRules, TBXAlignmentPanelQuickBar, TBXAlignmentPanelOptions,
                     TBXAlignmentPanelLogo})
    w->hide();
  if (isWindow() && !etat.auPremierPlan) {
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (visible) show();
  }
  raise();
  if (p_setSize) SetTailleVue(p_width, p_height);

  // The background colour asked for the pictures.
  v.SetCouleurFond(TCouleurVisu(p_red / 255.0f, p_green / 255.0f, p_blue / 255.0f));
  auto pause = [this](int32_t p_ms) {
    if (f_pauseCapture)
      f_pauseCapture(p_ms);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(p_ms));
  };
  v.Repaint();
  update();
  ProcessMessages();
  v.Repaint();
  pause(kPauseAvantCapturesMs);
  v.Repaint();
  pause(kPauseAvantCapturesMs);
  pv_viewWidth = v.Width();
  pv_viewHeight = v.Height();

  std::unique_ptr<t_imageGif> gifAnime;
  if (p_animatedGif) gifAnime = std::make_unique<t_imageGif>(/*p_boucle=*/true);
  contexte.gifAnime = gifAnime.get();

  // A single picture, a turn around the vertical, or a walk through the saved points of view.
  t_listeVisuViewPoint& vues = GetForm3DScreenshotOptions()->ListeViewPoints();
  if (p_mode == 0 || (p_mode == 2 && vues.Count() <= 1)) {
    contexte.delai = p_duration;
    contexte.Action();
    pv_singleDone = true;
  } else if (p_mode == 1) {
    contexte.delai = delaiCapture((p_duration / 10.0) / (360.0 / p_rotationStep));
    double angle = 0;
    while (std::fabs(angle) < 360) {
      contexte.Action();
      angle += p_rotationStep;
      TournerVueVerticale(p_rotationStep * kPiCaptures / 180.0);
      v.Repaint();
      ProcessMessages();
    }
  } else if (p_mode == 2) {
    const int32_t nbFrames = std::max(p_framesPerSwitch, 1);
    contexte.delai = delaiCapture(double(p_duration) / nbFrames / vues.Count());
    const t_viewPoint premier = vues.get_element(0).viewPoint;
    v.SetViewPoint(premier);
    v.Repaint();
    v.Repaint();
    ProcessMessages();
    contexte.Action();
    auto rappel = [&contexte] { contexte.Action(); };
    for (int32_t i = 1; i < vues.Count(); ++i) {
      const t_viewPoint cible = vues.get_element(i).viewPoint;
      DeplacerVueProgressivement(cible, nbFrames, rappel);
      v.SetViewPoint(cible);
    }
    DeplacerVueProgressivement(premier, nbFrames, rappel);
    v.SetViewPoint(premier);
  }
  pv_frameCount = contexte.compteur;

  // The animated GIF of the frames, and its looping twin.
  if (gifAnime && gifAnime->NbTrames() > 0) {
    std::filesystem::path boucle(p_filename);
    boucle.replace_extension();
    const std::string nomBoucle = boucle.string() + "_loop.gif";
    if (!gifAnime->Enregistrer(nomBoucle)) ShowMessage(kMessageErreurCapture + nomBoucle);
  }
  // The guard puts the window's state back on the way out.
  return pv_frameCount;
}
