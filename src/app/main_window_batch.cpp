// Batch mode and the 3D view captures: the request folder polled every 2 s (the document
// serves its requests), the GIF picture of the framed sail on a transparent background,
// and the clipboard copy of the toolbar.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/batch_capture.h"
#include "document/requete_batch.h"
#include "platform/curseur_attente.h"
#include "platform/dialog_helpers.h"
#include "platform/dialogs.h"
#include "platform/gif_writer.h"
#include "platform/image_decode.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr int32_t kPasRognage = 5, kMargeRognage = 20;

// Blue, green, red, alpha: the pixel differs from the key in one of its colours.
bool differeDeCle(const t_Bitmap32& p_image, int32_t x, int32_t y, uint32_t p_cle) {
  const uint8_t* p = &p_image.Pixels[(size_t(y) * size_t(p_image.Width) + size_t(x)) * 4];
  return p[2] != uint8_t(p_cle & 0xFF) || p[1] != uint8_t((p_cle >> 8) & 0xFF) || p[0] != uint8_t((p_cle >> 16) & 0xFF);
}

bool colonneMarquee(const t_Bitmap32& p_image, int32_t x, uint32_t p_cle) {
  for (int32_t y = 0; y < p_image.Height; y += kPasRognage)
    if (differeDeCle(p_image, x, y, p_cle)) return true;
  return false;
}

bool ligneMarquee(const t_Bitmap32& p_image, int32_t y, int32_t p_de, int32_t p_a, uint32_t p_cle) {
  for (int32_t x = p_de; x < p_a; x += kPasRognage)
    if (differeDeCle(p_image, x, y, p_cle)) return true;
  return false;
}

QImage qimageDepuisBitmap(const t_Bitmap32& p_image) {
  if (p_image.Width <= 0 || p_image.Height <= 0) return {};
  // Blue, green, red, alpha in memory is the 32-bit RGB layout; the alpha is ignored.
  return QImage(p_image.Pixels.data(), p_image.Width, p_image.Height, p_image.Width * 4, QImage::Format_RGB32)
      .copy();
}

t_Bitmap32 bitmapDepuisQImage(const QImage& p_image) {
  const QImage rgb = p_image.convertToFormat(QImage::Format_RGB32);
  t_Bitmap32 b;
  b.Width = rgb.width();
  b.Height = rgb.height();
  b.Pixels.resize(size_t(b.Width) * size_t(b.Height) * 4);
  for (int32_t y = 0; y < b.Height; ++y)
    std::copy_n(rgb.constScanLine(y), size_t(b.Width) * 4, &b.Pixels[size_t(y) * size_t(b.Width) * 4]);
  for (size_t i = 3; i < b.Pixels.size(); i += 4) b.Pixels[i] = 255;
  return b;
}

bool sansAffichage() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// In front while the view repaints for a capture; only on a screen. The window is raised,
// never given new flags: that would make the window system re-create it, and it would
// lose its state (maximised) and flicker. The picture is rendered apart from the screen.
class t_premierPlanCapture {
public:
  explicit t_premierPlanCapture(QWidget* p_fenetre) {
    if (!p_fenetre || sansAffichage() || !p_fenetre->isVisible() ||
        p_fenetre->window()->testAttribute(Qt::WA_DontShowOnScreen))
      return;
    p_fenetre->window()->raise();
  }
  t_premierPlanCapture(const t_premierPlanCapture&) = delete;
  t_premierPlanCapture& operator=(const t_premierPlanCapture&) = delete;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The plain parts

t_rectangleCapture RectangleRognageCapture(const t_Bitmap32& p_image, uint32_t p_cle) {
  const int32_t W = p_image.Width, H = p_image.Height;
  t_rectangleCapture r{0, 0, std::max(W, 0), std::max(H, 0)};
  if (W <= 0 || H <= 0 || p_image.Pixels.size() < size_t(W) * size_t(H) * 4) return r;
  for (int32_t x = 0; x < W; x += kPasRognage)
    if (colonneMarquee(p_image, x, p_cle)) {
      r.gauche = std::max(r.gauche, x - kMargeRognage);
      break;
    }
  for (int32_t x = W - 1; x >= r.gauche; x -= kPasRognage)
    if (colonneMarquee(p_image, x, p_cle)) {
      r.droite = std::min(r.droite, x + kMargeRognage);
      break;
    }
  for (int32_t y = 0; y < H; y += kPasRognage)
    if (ligneMarquee(p_image, y, r.gauche, r.droite, p_cle)) {
      r.haut = std::max(r.haut, y - kMargeRognage);
      break;
    }
  for (int32_t y = H - 1; y > r.haut; y -= kPasRognage)
    if (ligneMarquee(p_image, y, r.gauche, r.droite, p_cle)) {
      r.bas = std::min(r.bas, y + kMargeRognage);
      break;
    }
  return r;
}

t_Bitmap32 RognerCapture(const t_Bitmap32& p_image, const t_rectangleCapture& p_r) {
  t_Bitmap32 b;
  const int32_t g = std::clamp(p_r.gauche, 0, p_image.Width), d = std::clamp(p_r.droite, g, p_image.Width);
  const int32_t h = std::clamp(p_r.haut, 0, p_image.Height), bas = std::clamp(p_r.bas, h, p_image.Height);
  b.Width = d - g;
  b.Height = bas - h;
  b.Pixels.resize(size_t(b.Width) * size_t(b.Height) * 4);
  for (int32_t y = 0; y < b.Height; ++y)
    std::copy_n(&p_image.Pixels[(size_t(h + y) * size_t(p_image.Width) + size_t(g)) * 4], size_t(b.Width) * 4,
                &b.Pixels[size_t(y) * size_t(b.Width) * 4]);
  return b;
}

std::vector<uint8_t> GifRogneCapture(const t_Bitmap32& p_vue, uint32_t p_cle) {
  const t_Bitmap32 rognee = RognerCapture(p_vue, RectangleRognageCapture(p_vue, p_cle));
  t_imageGif gif;
  t_optionsTrameGif trame;
  trame.transparent = true;
  if (!gif.AjouterTrame(rognee, trame)) return {};
  return gif.Octets();
}

uint8_t OctetCouleurCapture(float p_valeur) {
  // The default rounding mode rounds halves to even.
  return uint8_t(std::clamp(std::nearbyint(double(p_valeur) * 255.0), 0.0, 255.0));
}

// ---------------------------------------------------------------------------------------
// The main window's side

std::string TFormTrimoraProjectViewer::DossierBatch() const {
  return f_dossierBatch.empty() ? DossierBatchReglages() : f_dossierBatch;
}

void TFormTrimoraProjectViewer::attendreRenduCapture() {
  if (f_services.f_attendreRenduCapture) {
    f_services.f_attendreRenduCapture();
    return;
  }
  // Headless the view draws into its own context, on screen into the widget's framebuffer:
  // either way the picture is there when the paint returns.
  if (f_visu) f_visu->Visionneuse3DSkeleton().Paint();
}

QImage TFormTrimoraProjectViewer::CopierVue3DDansPressePapiers(bool p_avecMesures) {
  if (!f_visu) return {};
  TVisionneuse3D& v = f_visu->Visionneuse3DSkeleton();
  t_Bitmap32 rendu;
  v.RenderToBMP(rendu);
  QImage image(std::max(v.Width(), 1), std::max(v.Height(), 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter peintre(&image);
    const QImage vue = qimageDepuisBitmap(rendu);
    if (!vue.isNull()) peintre.drawImage(0, 0, vue);
    QWidget* regles = f_visu->TBXAlignmentPanelMRules;
    if (p_avecMesures && regles && regles->isVisibleTo(f_visu)) {
      // The list as it shows over the view, at its own place in the view area.
      const QPoint coin = regles->mapTo(f_visu->centralWidget(), QPoint(0, 0));
      peintre.drawPixmap(coin, regles->grab());
    }
  }
  if (QClipboard* pressePapiers = QGuiApplication::clipboard()) pressePapiers->setImage(image);
  return image;
}

void TFormTrimoraProjectViewer::TBXItemCopyToClipboardClick() {
  if (!f_visu) return;
  TFormVisuSkeleton& visu = *f_visu;
  bool avecMesures = false;
  const bool reglesVisibles = visu.TBXAlignmentPanelMRules->isVisibleTo(&visu);
  if (reglesVisibles)
    avecMesures = MessageDlgBoutons("Take a screenshot with the measurement list visible?", mtConfirmation, mbYesNo,
                                    "", mrNone, {},
                                    {"Screenshot with measurements", "Screenshot without measurements"}) == mrYes;
  // The view's toolbars stay out of the picture.
  BusyCursor sablier;
  const bool quickBar = !visu.TBXAlignmentPanelQuickBar->isHidden();
  const bool options = !visu.TBXAlignmentPanelOptions->isHidden();
  visu.TBXAlignmentPanelQuickBar->hide();
  visu.TBXAlignmentPanelOptions->hide();
  auto restaurer = [&] {
    if (reglesVisibles) visu.TBXAlignmentPanelMRules->show();
    visu.TBXAlignmentPanelQuickBar->setVisible(quickBar);
    visu.TBXAlignmentPanelOptions->setVisible(options);
    visu.Visionneuse3DSkeleton().Invalidate();
    visu.update();
  };
  try {
    {
      t_premierPlanCapture premierPlan(&visu);
      attendreRenduCapture();
      CopierVue3DDansPressePapiers(avecMesures);
    }
  } catch (...) {
    restaurer();
    throw;
  }
  restaurer();
}

std::vector<uint8_t> TFormTrimoraProjectViewer::captureGIF() {
  if (!f_visu) return {};
  TFormVisuSkeleton& visu = *f_visu;
  TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
  // The framing, the switches and an opening just before make one rebuild and one paint.
  t_rafraichissementDiffere rafraichissement(&visu);
  // The sail framed from the side.
  visu.CadrerVoileVueLaterale();
  // The rules, toolbars and option panels stay out of the picture.
  BusyCursor sablier;
  // Hidden flags rather than visibility: the same whether the window is on screen or not.
  const bool regles = !visu.TBXAlignmentPanelMRules->isHidden();
  const bool quickBar = !visu.TBXAlignmentPanelQuickBar->isHidden();
  const bool options = !visu.TBXAlignmentPanelOptions->isHidden();
  QAction* const items[3] = {visu.TBXItemBoatMast, visu.TBXItemTrihedron, visu.TBXItemRefPlan};
  bool coches[3];
  for (size_t i = 0; i < 3; ++i) coches[i] = items[i]->isChecked();
  visu.TBXAlignmentPanelQuickBar->hide();
  visu.TBXAlignmentPanelOptions->hide();
  for (QAction* a : items) a->setChecked(false);
  // A key colour behind the sail, cut away from the GIF.
  const TCouleurVisu fond = v.CouleurFond();
  const uint8_t octetsFond[3] = {OctetCouleurCapture(fond.R()), OctetCouleurCapture(fond.G()),
                                 OctetCouleurCapture(fond.B())};
  v.SetCouleurFond(TCouleurVisu(kRougeCleCapture / 255.0f, kVertCleCapture / 255.0f, kBleuCleCapture / 255.0f));
  const int32_t indiceTexture = v.indiceTextureFond();
  // The view as it was, also when the render raises.
  auto restaurer = [&] {
    visu.TBXAlignmentPanelMRules->setVisible(regles);
    visu.TBXAlignmentPanelQuickBar->setVisible(quickBar);
    visu.TBXAlignmentPanelOptions->setVisible(options);
    for (size_t i = 0; i < 3; ++i) items[i]->setChecked(coches[i]);
    v.SetindiceTextureFond(indiceTexture);
    v.SetCouleurFond(TCouleurVisu(octetsFond[0] / 255.0f, octetsFond[1] / 255.0f, octetsFond[2] / 255.0f));
    visu.ReconstruireScene();
  };
  std::vector<uint8_t> octets;
  try {
    QImage image;
    {
      visu.ReconstruireScene();
      t_premierPlanCapture premierPlan(&visu);
      v.SetindiceTextureFond(-1);
      visu.ReconstruireSiDemande();
      attendreRenduCapture();
      // The clipboard keeps the whole view; the picture is cut from the same render.
      image = CopierVue3DDansPressePapiers(/*p_avecMesures=*/false);
    }
    // The picture cut to the sail.
    octets = GifRogneCapture(bitmapDepuisQImage(image), kCleCapture);
  } catch (...) {
    restaurer();
    throw;
  }
  restaurer();
  rafraichissement.Liberer();
  return octets;
}

void TFormTrimoraProjectViewer::EnregistrerCaptureGIF(const std::string& p_nom) {
  if (!f_visu) return;
  const std::vector<uint8_t> octets = captureGIF();
  std::string erreur;
  if (!t_documentProjet::EcrireImageBatch(DossierBatch(), p_nom, octets, erreur)) ShowMessage(erreur);
}

void TFormTrimoraProjectViewer::TimerBatchTimer() {
  TimerBatch->stop();
  // Whatever happens below, the folder is polled again.
  struct t_rearmer {
    QTimer* minuterie;
    ~t_rearmer() { minuterie->start(); }
  } rearmer{TimerBatch};
  // The opening and its picture share one rebuild and one paint. A headless view shows
  // nobody: the scene put back after the picture is rebuilt when the view next draws.
  t_rafraichissementDiffere rafraichissement(f_visu);
  t_documentProjet::t_servicesBatch services;
  services.f_ouvrir = [this](const std::string& p_projet) {
    return OuvrirProjet(p_projet, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true);
  };
  if (f_visu) services.f_capturer = [this] { return captureGIF(); };
  const t_documentProjet::t_resultatBatch r = f_document.ServirRequeteBatch(DossierBatch(), services);
  if (r.f_issue == t_documentProjet::t_issueBatch::DossierImpossible) ShowMessage(r.f_erreur);
  if (r.f_issue == t_documentProjet::t_issueBatch::SansImage) Notice(r.f_erreur);
  try {
    rafraichissement.Liberer(f_visu && f_visu->HoteVisionneuse ? TFormVisuSkeleton::t_reprise::peindre
                                                               : TFormVisuSkeleton::t_reprise::differer);
  } catch (const std::exception& erreur) {
    Notice(std::string("The 3D view could not be drawn again: ") + erreur.what());
  }
}
