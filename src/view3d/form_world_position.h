#pragma once
// The world map window: a place is picked by clicking or dragging on an equirectangular
// map of the Earth; a red marker shows it. The sun position window owns it and receives
// each pick through its handler.

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "platform/image_decode.h"

class TGraphicEditor32;
class t_polygone_2d;

// The world map of the system (2,048 x 1,024, longitude -180 at the left edge, north up).
inline constexpr const char* kFichierCarteMonde = "/usr/share/xplanet/images/earth.jpg";
inline constexpr int32_t kLargeurCarteMonde = 2048, kHauteurCarteMonde = 1024;

// Longitude (x) and latitude (y) in degrees of a point of the map in editor coordinates;
// no clamping beside the map.
t_vect2 PositionSurCarte(const t_vect2& p_point, int32_t p_largeur, int32_t p_hauteur);
// The reverse: the map point of a position.
t_vect2 PointSurCarte(const t_vect2& p_position, int32_t p_largeur, int32_t p_hauteur);
// The map drawn when the picture is missing: a dark sea with a line every 15 degrees.
t_Bitmap32 CarteGraticule();
// The map picture of the file, or the graticule when it does not decode.
t_Bitmap32 ChargerCarteMonde(const std::string& p_fichier = kFichierCarteMonde);

class TFormWorldPosition : public QWidget {
public:
  explicit TFormWorldPosition(QWidget* p_parent = nullptr);
  ~TFormWorldPosition() override;

  // ---- Model
  TGraphicEditor32* GraphicEditor32Position = nullptr;
  t_Bitmap32 f_Bitmap;
  std::unique_ptr<t_polygone_2d> f_cadre;
  t_vect2 f_GPSPosition{0, 0};  // x longitude, y latitude, degrees
  std::function<void()> f_OnUpdatePosition;

  // ---- Handlers
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void MAJ(bool p_recadre);
  void TriggerUpdateGPSPosition();
  // Editor canvas points; the move picks only with the left button held.
  void GraphicEditor32PositionMouseDown(int32_t p_x, int32_t p_y);
  void GraphicEditor32PositionMouseMove(bool p_boutonGauche, int32_t p_x, int32_t p_y);
  // A point of the editor's canvas; always handled.
  bool FormMouseWheelDown(int32_t p_x, int32_t p_y);
  bool FormMouseWheelUp(int32_t p_x, int32_t p_y);
  // The wheel's zoom: the maximum factor of the editor's zoom in.
  static constexpr float kFactZoomMax = 0.001f;

protected:
  void showEvent(QShowEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  bool f_detruite = false;
  void choisirPosition(int32_t p_x, int32_t p_y);
  void zoomer(bool p_avant, int32_t p_x, int32_t p_y);
};
