#pragma once
// The sun position window: a place, a local date and time and a time zone give the sun's
// azimuth and height, turned into the direction of the 3D view's shadows. The place can be
// picked on the world map window and the zone looked up from the place through an outside
// time-zone web service. Every handler is a plain method, so tests drive the window
// without showing it.

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/ke_decla.h"
#include "platform/http_client.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStatusBar;
class QTimeEdit;
class TFormVisuSkeleton;
class TFormWorldPosition;

// The unit vector from the scene toward the sun for an azimuth (degrees from north,
// clockwise) and a height (degrees): north is -Z, east +X, up +Y.
t_vect3 DirectionSoleil(float p_azimut, float p_hauteur);
// The local time of the zone as universal time; without a zone the local time as it is.
// A time the zone skips raises ETimeZoneError.
TDateTime HeureUniverselleObservation(const std::string& p_zone, TDateTime p_local);
// "UTC: dd/MM/yyyy hh:nn:ss  / Sun azimut & height: A° / h°", one decimal.
std::string TexteStatutSoleil(TDateTime p_universel, float p_azimut, float p_hauteur);
// A coordinate of the request: 8 decimals, 3 above 10, 2 above 100, "." as separator.
std::string CoordonneeRequeteFuseau(double p_valeur);
// "/timezone?lat=...&lng=...&username=...", the account percent-encoded.
std::string CheminRequeteFuseau(double p_latitude, double p_longitude, const std::string& p_compte);
// The service's address with its scheme ("https://" when it has none), no trailing "/";
// empty when refused: only https, or http to this machine (127.0.0.1, localhost, [::1]).
std::string AdresseServiceFuseau(const std::string& p_hote);
// The zone name of the service's XML answer (root, "timezone", "timezoneId"); empty when
// the answer is not XML or holds no such element.
std::string FuseauDeReponse(const std::string& p_xml);

class TFormSunPosParams : public QWidget {
public:
  explicit TFormSunPosParams(QWidget* p_parent = nullptr);
  ~TFormSunPosParams() override;

  // ---- Model
  bool f_interfaceConnected = false;
  std::vector<std::string> f_ListTimeZones;           // the list box's names
  std::vector<std::string> f_ListTimeZonesUpperCase;  // the same, upper-cased and trimmed
  std::unique_ptr<TFormWorldPosition> f_FormWorldPosition;
  // The 3D view window whose shadows this window sets; not owned.
  TFormVisuSkeleton* FormVisu = nullptr;
  // What the last "Apply" computed.
  float f_azimut = 0, f_hauteur = 0;
  t_vect3 f_directionSoleil{0, 1, 0};
  // Time-out and TLS checks of the time-zone request.
  HttpOptions f_optionsHttp;

  // ---- Interface
  void SetParams(const std::string& p_ObsLatitude, const std::string& p_ObsLongitude,
                 const std::string& p_ObsDateTime, const std::string& p_ObsUTCOffset);
  TDateTime DateHeureObservation() const;
  void FixerDateHeureObservation(TDateTime p_dateHeure);
  // The selected zone's name; empty when none is selected.
  std::string FuseauSelectionne() const;
  // True while a time-zone request runs.
  bool RequeteFuseauEnCours() const;

  // ---- Handlers
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void FormHide();
  void ButtonApplyClick();
  void ComboBoxTimeZoneChange();
  void DateTimePickerDateChange();
  void DateTimePickerTimeChange();
  void TrackBarTimeChange();
  void ButtonSelectPosClick();
  // The world map window's pick.
  void FormWorldPositionUpdatePosition();
  // False when no request was started (an address refused, one already running).
  bool ButtonGetTimeZoneClick();
  // The answer's body, on the main thread.
  void JvHttpUrlGrabberDoneStream(const std::string& p_corps);

  // ---- Controls
  QLineEdit* EditLatitude = nullptr;
  QLineEdit* EditLongitude = nullptr;
  QDateEdit* DateTimePickerDate = nullptr;
  QTimeEdit* DateTimePickerTime = nullptr;
  QComboBox* ComboBoxTimeZone = nullptr;
  QSlider* TrackBarTime = nullptr;
  QPushButton* ButtonApply = nullptr;
  QPushButton* ButtonSelectPos = nullptr;
  QPushButton* ButtonGetTimeZone = nullptr;
  QStatusBar* StatusBarMain = nullptr;
  QLabel* LabelAxeZ = nullptr;
  QLabel* LabelAxeX = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void hideEvent(QHideEvent* p_event) override;

private:
  bool f_detruite = false;
  std::thread f_threadRequete;
  std::shared_ptr<std::atomic<bool>> f_requeteFinie, f_requeteAnnulee;
  void creerControles();
  void terminerRequete();
};
