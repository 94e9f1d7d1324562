/*
 * Turns an observer's latitude, longitude, local date, time and time zone into a sun direction,
 * and hands it to the 3D view as its shadow vector. Changes of date, time, slider or zone, and a
 * point picked on the world map, converge on ButtonApplyClick, which reads the controls afresh.
 * While f_interfaceConnected is false the change handlers do nothing, so code can fill the
 * controls without recomputing. Settings are loaded from the configuration at construction and
 * written back by FormDestroy. The zone lookup runs on a worker thread, and its answer is queued
 * back to the GUI thread.
 */
#include "view3d/form_sun_pos_params.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTime>
#include <QTimeEdit>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/number_format.h"
#include "foundation/sun_position.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"
#include "platform/timezones.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/detacher_enfants.h"
#include "view3d/form_world_position.h"
#include "view3d/visionneuse3d.h"

namespace {

constexpr int32_t kGaucheSoleilDefaut = 300, kHautSoleilDefaut = 100;
// The slider counts whole minutes of the day, so its values run from 0 (00:00) to 1439 (23:59).
constexpr int32_t kMinutesParJour = 1440;
constexpr int32_t kLignesListeFuseaux = 30;
constexpr const char* kMsgErreurFuseau = "Error getting time zone from geolocation.";
constexpr double kDegresEnRadians = 3.14159265358979323846 / 180.0;

// The float a box gives, as the decimal number it shows (2.35f is sent as 2.35, not 2.3499999).
double decimalDeFloat(float p_valeur) {
  // Without a precision, to_chars writes the shortest digits that read back as the same float, and
  // 32 characters are ample for that. Reading them as a double gives the decimal value, where a
  // plain cast would keep the float's rounding error.
  char texte[32];
  const auto fin = std::to_chars(texte, texte + sizeof texte, p_valeur);
  double valeur = p_valeur;
  std::from_chars(texte, fin.ptr, valeur);
  return valeur;
}

// The host of an "http://" address: what lies before the port or path.
std::string hoteAdresseHttp(const std::string& p_reste) {
  // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:8080/x"
  // gives "[::1]". With no closing bracket, npos + 1 wraps to 0 and the result is empty.
  if (!p_reste.empty() && p_reste[0] == '[') return p_reste.substr(0, p_reste.find(']') + 1);
  return p_reste.substr(0, p_reste.find_first_of(":/?#"));
}

// The characters a URL may carry unescaped. Explicit ranges keep the test independent of the
// locale, unlike isalnum.
bool estUnreservedUrl(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

std::string encoderParametreUrl(const std::string& p_texte) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string r;
  // Works byte by byte, so a UTF-8 "é" becomes "%C3%A9" and a space "%20". The bytes must be
  // unsigned: a negative char would make c >> 4 a negative index into kHex.
  for (unsigned char c : p_texte) {
    if (estUnreservedUrl(c)) {
      r += char(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

// Runs a handler with the change handlers lowered, then restores them.
template <class F>
void sansGestionnaires(bool& p_connecte, F&& p_faire) {
  // The earlier value is restored rather than true, so calls can nest: SetParams calls
  // FixerDateHeureObservation inside its own block, and the handlers stay lowered until the outer
  // block ends.
  const bool avant = p_connecte;
  p_connecte = false;
  p_faire();
  p_connecte = avant;
}

}

// Takes degrees, with the azimuth clockwise from north. Azimuth 90 at height 0 gives (1, 0, 0),
// east; azimuth 180 gives (0, 0, 1), south, in line with the axis labels of the window.
t_vect3 DirectionSoleil(float p_azimut, float p_hauteur) {
  // North (0, 0, -1) turned by the azimuth about -Y, then raised by the height about
  // v x Y: (sin A cos h, sin h, -cos A cos h).
  const double a = double(p_azimut) * kDegresEnRadians, h = double(p_hauteur) * kDegresEnRadians;
  const double x = std::sin(a) * std::cos(h), y = std::sin(h), z = -std::cos(a) * std::cos(h);
  // The vector already has length 1 in theory, as cos² h + sin² h = 1; dividing only removes
  // rounding error, and n cannot be zero.
  const double n = std::sqrt(x * x + y * y + z * z);
  return {float(x / n), float(y / n), float(z / n)};
}

// With no zone, the local time is taken as universal time unchanged. Otherwise the conversion may
// throw, which ButtonApplyClick handles.
TDateTime HeureUniverselleObservation(const std::string& p_zone, TDateTime p_local) {
  if (Trim(p_zone).empty()) return p_local;
  return LocalToUniversalTime(Trim(p_zone), p_local);
}

// The degree sign is spelled as its two UTF-8 bytes because the caller converts the text with
// QString::fromStdString, which expects UTF-8.
std::string TexteStatutSoleil(TDateTime p_universel, float p_azimut, float p_hauteur) {
  return "UTC: " + DateToStrJMA(p_universel) + " " + HeureToStr(false, p_universel) +
         "  / Sun azimut & height: " + FormatFixed(p_azimut, 1) + "\xC2\xB0 / " + FormatFixed(p_hauteur, 1) +
         "\xC2\xB0";
}

std::string CoordonneeRequeteFuseau(double p_valeur) {
  return ReelToStrChiffres(8, /*p_garderDecimales=*/false, 4, p_valeur, -1, -1, /*p_echelleLongue=*/false,
                           /*p_supprimerZeros=*/false);
}

// Starts with a slash, which is why AdresseServiceFuseau strips those at the end of the host. The
// account is free text and must be encoded: "a b&c" becomes "a%20b%26c", where a bare "&" would
// begin another parameter.
std::string CheminRequeteFuseau(double p_latitude, double p_longitude, const std::string& p_compte) {
  return "/timezone?lat=" + CoordonneeRequeteFuseau(p_latitude) + "&lng=" + CoordonneeRequeteFuseau(p_longitude) +
         "&username=" + encoderParametreUrl(p_compte);
}

// Returns the base address without trailing slashes, or an empty string when it is not accepted,
// which makes ButtonGetTimeZoneClick give up. An address with no scheme gets https.
std::string AdresseServiceFuseau(const std::string& p_hote) {
  const std::string adresse = Trim(p_hote);
  const size_t schema = adresse.find("://");
  // The scheme is lowered for comparison only; the returned prefix keeps the case it was entered
  // with.
  const std::string nom = schema == std::string::npos ? "https" : LowerCase(adresse.substr(0, schema));
  std::string reste = schema == std::string::npos ? adresse : adresse.substr(schema + 3);
  while (!reste.empty() && reste.back() == '/') reste.pop_back();
  if (reste.empty()) return "";
  const std::string prefixe = schema == std::string::npos ? "https://" : adresse.substr(0, schema + 3);
  if (nom == "https") return prefixe + reste;
  if (nom == "http") {
    const std::string hote = LowerCase(hoteAdresseHttp(reste));
    if (hote == "127.0.0.1" || hote == "localhost" || hote == "[::1]") return prefixe + reste;
  }
  return "";
}

// The name of the root element is not checked. A missing node needs no test of its own: pugixml
// passes null nodes along the chain and the text ends up empty, the same result as for empty or
// unparsable input.
std::string FuseauDeReponse(const std::string& p_xml) {
  pugi::xml_document doc;
  if (p_xml.empty() || !doc.load_buffer(p_xml.data(), p_xml.size())) return "";
  return doc.document_element().child("timezone").child("timezoneId").text().as_string();
}

// ---- The window

TFormSunPosParams::TFormSunPosParams(QWidget* p_parent) : QWidget(p_parent, Qt::Tool) {
  setObjectName("FormSunPosParams");
  setWindowTitle("Sun position parameters");
  resize(430, 290);
  // The controls must exist before FormCreate, which fills them from the configuration.
  creerControles();
  FormCreate();
}

TFormSunPosParams::~TFormSunPosParams() {
  // FormDestroy comes first because it reads the controls to save them. The worker must then be
  // joined, since destroying a std::thread that is still joinable ends the program.
  FormDestroy();
  terminerRequete();
  DetacherEnfantsFenetre(*this, {});
}

void TFormSunPosParams::creerControles() {
  auto libelle = [this](const char* p_texte, int x, int y) {
    auto* l = new QLabel(p_texte, this);
    l->move(x, y);
    return l;
  };
  auto bouton = [this](const char* p_texte, const char* p_bulle, int x, int y, int w) {
    auto* b = new QPushButton(p_texte, this);
    b->setGeometry(x, y, w, 24);
    if (p_bulle) b->setToolTip(p_bulle);
    return b;
  };
  libelle("Latitude", 8, 12);
  EditLatitude = new QLineEdit(this);
  EditLatitude->setGeometry(110, 8, 200, 22);
  libelle("Longitude", 8, 40);
  EditLongitude = new QLineEdit(this);
  EditLongitude->setGeometry(110, 36, 200, 22);
  ButtonSelectPos = bouton("...", "Select position on world map", 318, 21, 36);
  libelle("Local date", 8, 70);
  DateTimePickerDate = new QDateEdit(this);
  DateTimePickerDate->setGeometry(110, 66, 120, 22);
  DateTimePickerDate->setDisplayFormat("dd/MM/yyyy");
  DateTimePickerDate->setCalendarPopup(true);
  libelle("Local time", 8, 98);
  DateTimePickerTime = new QTimeEdit(this);
  DateTimePickerTime->setGeometry(110, 94, 120, 22);
  DateTimePickerTime->setDisplayFormat("HH:mm:ss");
  TrackBarTime = new QSlider(Qt::Horizontal, this);
  TrackBarTime->setGeometry(8, 122, 410, 24);
  TrackBarTime->setRange(0, kMinutesParJour - 1);
  TrackBarTime->setTickInterval(15);
  TrackBarTime->setTickPosition(QSlider::TicksBelow);
  TrackBarTime->hide();
  libelle("Time zone", 8, 156);
  ComboBoxTimeZone = new QComboBox(this);
  ComboBoxTimeZone->setGeometry(110, 152, 250, 22);
  ComboBoxTimeZone->setMaxVisibleItems(kLignesListeFuseaux);
  ButtonGetTimeZone = bouton("?", "Get time zone from geolocation", 368, 151, 36);
  LabelAxeZ = libelle("The global Z axis is directed southwards.", 8, 186);
  LabelAxeX = libelle("The global X axis is directed eastward.", 8, 206);
  ButtonApply = bouton("Apply", nullptr, 330, 226, 90);
  StatusBarMain = new QStatusBar(this);
  StatusBarMain->setGeometry(0, 266, 430, 22);
  StatusBarMain->setSizeGripEnabled(false);

  // Connected last, so that the ranges and formats set above trigger no handler.
  connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
  connect(ButtonSelectPos, &QPushButton::clicked, this, [this] { ButtonSelectPosClick(); });
  connect(ButtonGetTimeZone, &QPushButton::clicked, this, [this] { ButtonGetTimeZoneClick(); });
  connect(ComboBoxTimeZone, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTimeZoneChange(); });
  connect(DateTimePickerDate, &QDateEdit::dateChanged, this, [this] { DateTimePickerDateChange(); });
  connect(DateTimePickerTime, &QTimeEdit::timeChanged, this, [this] { DateTimePickerTimeChange(); });
  connect(TrackBarTime, &QSlider::valueChanged, this, [this] { TrackBarTimeChange(); });
}

void TFormSunPosParams::FormCreate() {
  t_configRecord& config = ConfigVisu3D();
  const t_configWindow& w = config.confWindows.confFormSunPosParams;
  // A negative stored width is taken as no stored placement. Otherwise only the position is
  // restored, not the size.
  if (w.width < 0)
    move(kGaucheSoleilDefaut, kHautSoleilDefaut);
  else
    move(w.left, w.top);
  // Lowered until everything is loaded; otherwise the first setter to fire would compute the sun
  // from half-filled controls.
  f_interfaceConnected = false;
  f_FormWorldPosition = std::make_unique<TFormWorldPosition>();
  const t_configRecord_SunPosParams& s = config.SunPosParams;
  EditLatitude->setText(QString::fromStdString(s.ObsLatitude));
  EditLongitude->setText(QString::fromStdString(s.ObsLongitude));
  FixerDateHeureObservation(s.ObsDateTime.empty() ? Now() : StrToDateHeure(s.ObsDateTime));
  f_ListTimeZones = TimeZoneNames();
  f_ListTimeZonesUpperCase.clear();
  ComboBoxTimeZone->clear();
  for (const std::string& nom : f_ListTimeZones) {
    // The two lists and the combo box must keep the same order and length, because one index
    // addresses all three.
    f_ListTimeZonesUpperCase.push_back(UpperCase(Trim(nom)));
    ComboBoxTimeZone->addItem(QString::fromStdString(nom));
  }
  const int32_t indice = s.ObsUTCOffsetIndex;
  // The saved value is a position in the list, not a name. One that no longer fits the list leaves
  // nothing selected, and the time is then read as universal time.
  ComboBoxTimeZone->setCurrentIndex(indice >= 0 && indice < ComboBoxTimeZone->count() ? indice : -1);
  // Seconds are dropped: 14:30:59 is 52,259,000 ms, which gives minute 870.
  TrackBarTime->setValue(std::clamp(DateTimePickerTime->time().msecsSinceStartOfDay() / 60000, 0, kMinutesParJour - 1));
  f_interfaceConnected = true;
}

void TFormSunPosParams::FormDestroy() {
  // May be called before the destructor, which calls it again; the guard keeps the second call
  // from saving twice or reading released state.
  if (f_detruite) return;
  f_detruite = true;
  f_interfaceConnected = false;
  t_configRecord& config = ConfigVisu3D();
  FillWindowRecord(config.confWindows.confFormSunPosParams, width(), height(), y(), x(), isVisible());
  t_configRecord_SunPosParams& s = config.SunPosParams;
  float latitude = 0, longitude = 0;
  StrDMSToAngle(EditLatitude->text().toStdString(), latitude);
  StrDMSToAngle(EditLongitude->text().toStdString(), longitude);
  // The angles are formatted again after parsing, so the configuration receives normalised text
  // rather than what was typed.
  s.ObsLatitude = AngleToStrDMS(true, latitude);
  s.ObsLongitude = AngleToStrDMS(false, longitude);
  s.ObsDateTime = DateHeureToStr(false, DateHeureObservation());
  s.ObsUTCOffsetIndex = ComboBoxTimeZone->currentIndex();
  f_ListTimeZonesUpperCase.clear();
  // From here on the pointer is null, hence the tests on it in the handlers.
  f_FormWorldPosition.reset();
}

void TFormSunPosParams::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  FormShow();
}

void TFormSunPosParams::hideEvent(QHideEvent* p_event) {
  QWidget::hideEvent(p_event);
  FormHide();
}

void TFormSunPosParams::FormShow() {
  // Shadows are drawn while this window is shown and turned off by FormHide. The Apply that
  // follows gives the view a current direction.
  if (FormVisu) FormVisu->Visionneuse3DSkeleton().SetDrawShadows(true);
  ButtonApplyClick();
}

void TFormSunPosParams::FormHide() {
  if (FormVisu) FormVisu->Visionneuse3DSkeleton().SetDrawShadows(false);
}

TDateTime TFormSunPosParams::DateHeureObservation() const {
  // Counts days from 30/12/1899 and adds the elapsed fraction of the day: 1 January 1900 at 18:00
  // is 2.75.
  const double jours = double(QDate(1899, 12, 30).daysTo(DateTimePickerDate->date()));
  return jours + DateTimePickerTime->time().msecsSinceStartOfDay() / 86400000.0;
}

void TFormSunPosParams::FixerDateHeureObservation(TDateTime p_dateHeure) {
  const t_dateTimeParts d = DecodeDateTime(p_dateHeure);
  // Both pickers change with the handlers lowered, so no computation sees the new date with the
  // old time. Callers run ButtonApplyClick themselves if they need the result.
  sansGestionnaires(f_interfaceConnected, [&] {
    DateTimePickerDate->setDate(QDate(d.year, d.month, d.day));
    DateTimePickerTime->setTime(QTime(d.hour, d.minute, d.second, d.millisecond));
  });
}

std::string TFormSunPosParams::FuseauSelectionne() const {
  const int32_t i = ComboBoxTimeZone->currentIndex();
  return i >= 0 && i < int32_t(f_ListTimeZones.size()) ? f_ListTimeZones[size_t(i)] : std::string();
}

void TFormSunPosParams::SetParams(const std::string& p_ObsLatitude, const std::string& p_ObsLongitude,
                                  const std::string& p_ObsDateTime, const std::string& p_ObsUTCOffset) {
  sansGestionnaires(f_interfaceConnected, [&] {
    EditLatitude->setText(QString::fromStdString(p_ObsLatitude));
    EditLongitude->setText(QString::fromStdString(p_ObsLongitude));
    // An unreadable text leaves the pickers as they are rather than at 29/12/1899.
    int32_t code = 0;
    const TDateTime dateHeure = StrToDateHeureCode(p_ObsDateTime, code);
    if (code == 0) FixerDateHeureObservation(dateHeure);
    // Set outside the test on code, so the slider matches the time picker even when the date text
    // was unreadable.
    TrackBarTime->setValue(
        std::clamp(DateTimePickerTime->time().msecsSinceStartOfDay() / 60000, 0, kMinutesParJour - 1));
    const std::string cherche = UpperCase(Trim(p_ObsUTCOffset));
    // Both sides are trimmed and in upper case, so case and outer spaces do not matter. An unknown
    // name clears the selection instead of keeping the previous zone.
    const auto it = std::find(f_ListTimeZonesUpperCase.begin(), f_ListTimeZonesUpperCase.end(), cherche);
    ComboBoxTimeZone->setCurrentIndex(it == f_ListTimeZonesUpperCase.end()
                                          ? -1
                                          : int32_t(it - f_ListTimeZonesUpperCase.begin()));
  });
  // A hidden window skips the work, because FormShow applies the parameters when it opens.
  if (isVisible()) ButtonApplyClick();
}

// Recomputes everything from the controls: angles, universal time, sun position, then direction.
// The latitude and longitude boxes have no change handler, so typed text takes effect only when
// this runs.
void TFormSunPosParams::ButtonApplyClick() {
  float latitude = 0, longitude = 0;
  StrDMSToAngle(EditLatitude->text().toStdString(), latitude);
  StrDMSToAngle(EditLongitude->text().toStdString(), longitude);
  TDateTime universel = 0;
  try {
    universel = HeureUniverselleObservation(FuseauSelectionne(), DateHeureObservation());
  } catch (const std::exception& e) {
    // A local time the zone skips: the direction stays as it was.
    ShowMessage(e.what());
    return;
  }
  PositionSoleil(f_azimut, f_hauteur, latitude, longitude, universel);
  StatusBarMain->showMessage(QString::fromStdString(TexteStatutSoleil(universel, f_azimut, f_hauteur)));
  f_directionSoleil = DirectionSoleil(f_azimut, f_hauteur);
  if (FormVisu) {
    FormVisu->Visionneuse3DSkeleton().SetVecteurShadows(f_directionSoleil);
    // The mark is set even for a hidden view; only a visible one is rebuilt at once.
    FormVisu->f_sceneAReconstruire = true;
    if (FormVisu->isVisible()) FormVisu->ReconstruireScene();
  }
  if (f_FormWorldPosition && f_FormWorldPosition->isVisible()) {
    // Longitude comes first, as x, and latitude second, as y. FormWorldPositionUpdatePosition
    // reads them back in the same order.
    f_FormWorldPosition->f_GPSPosition = {longitude, latitude};
    f_FormWorldPosition->MAJ(false);
  }
}

void TFormSunPosParams::ComboBoxTimeZoneChange() {
  if (f_interfaceConnected) ButtonApplyClick();
}

void TFormSunPosParams::DateTimePickerDateChange() {
  if (f_interfaceConnected) ButtonApplyClick();
}

void TFormSunPosParams::DateTimePickerTimeChange() {
  if (!f_interfaceConnected) return;
  // Without this, moving the slider would call TrackBarTimeChange, which writes whole minutes
  // back: 14:30:45 would turn into 14:30:00.
  sansGestionnaires(f_interfaceConnected, [&] {
    TrackBarTime->setValue(
        std::clamp(DateTimePickerTime->time().msecsSinceStartOfDay() / 60000, 0, kMinutesParJour - 1));
  });
  ButtonApplyClick();
}

void TFormSunPosParams::TrackBarTimeChange() {
  if (!f_interfaceConnected) return;
  const int32_t p = TrackBarTime->value();
  // Minute 870 becomes 14:30. The slider's range keeps the hour at 23 or less, so the QTime is
  // valid. The lowered handlers leave a single Apply, the one below.
  sansGestionnaires(f_interfaceConnected, [&] { DateTimePickerTime->setTime(QTime(p / 60, p % 60, 0, 0)); });
  // Draws the new time at once, before ButtonApplyClick possibly rebuilds the scene.
  DateTimePickerTime->repaint();
  ButtonApplyClick();
}

void TFormSunPosParams::ButtonSelectPosClick() {
  if (!f_FormWorldPosition) return;
  float latitude = 0, longitude = 0;
  StrDMSToAngle(EditLatitude->text().toStdString(), latitude);
  StrDMSToAngle(EditLongitude->text().toStdString(), longitude);
  f_FormWorldPosition->f_GPSPosition = {longitude, latitude};
  // Capturing this is sound because the window owns the map form and releases it in FormDestroy.
  f_FormWorldPosition->f_OnUpdatePosition = [this] { FormWorldPositionUpdatePosition(); };
  if (f_FormWorldPosition->isVisible())
    f_FormWorldPosition->MAJ(false);
  else
    f_FormWorldPosition->show();
}

void TFormSunPosParams::FormWorldPositionUpdatePosition() {
  if (!f_FormWorldPosition) return;
  const t_vect2 position = f_FormWorldPosition->f_GPSPosition;
  // The picked point goes through the text boxes, which ButtonApplyClick then parses, so they
  // remain the single source of the position.
  EditLatitude->setText(QString::fromStdString(AngleToStrDMS(true, position[1])));
  EditLongitude->setText(QString::fromStdString(AngleToStrDMS(false, position[0])));
  ButtonApplyClick();
}

bool TFormSunPosParams::RequeteFuseauEnCours() const {
  // A thread that has finished but has not been joined does not count as running.
  return f_threadRequete.joinable() && f_requeteFinie && !f_requeteFinie->load();
}

void TFormSunPosParams::terminerRequete() {
  if (!f_threadRequete.joinable()) return;
  // The flag is raised before the join so the request can stop early; the join still blocks until
  // the worker returns.
  if (f_requeteAnnulee) f_requeteAnnulee->store(true);
  f_threadRequete.join();
}

// Returns true only when a request was started. It is refused while another one runs or when the
// configured host gives no accepted address.
bool TFormSunPosParams::ButtonGetTimeZoneClick() {
  if (RequeteFuseauEnCours()) return false;
  // A finished thread stays joinable, and assigning a new one over it would end the program.
  if (f_threadRequete.joinable()) f_threadRequete.join();
  const t_configRecord_SunPosParams& s = ConfigVisu3D().SunPosParams;
  const std::string adresse = AdresseServiceFuseau(s.TimeZoneServiceHost);
  if (adresse.empty()) return false;
  float latitude = 0, longitude = 0;
  StrDMSToAngle(EditLatitude->text().toStdString(), latitude);
  StrDMSToAngle(EditLongitude->text().toStdString(), longitude);
  const std::string url =
      adresse + CheminRequeteFuseau(decimalDeFloat(latitude), decimalDeFloat(longitude), s.TimeZoneServiceUsername);
  // Each request gets its own flags, shared with the worker so that they live as long as either
  // side needs them.
  f_requeteFinie = std::make_shared<std::atomic<bool>>(false);
  f_requeteAnnulee = std::make_shared<std::atomic<bool>>(false);
  HttpOptions options = f_optionsHttp;
  options.accept = "application/xml, text/xml, */*";
  auto annulee = f_requeteAnnulee;
  auto finie = f_requeteFinie;
  const std::function<bool()> annulationAppelant = f_optionsHttp.cancelled;
  // Either side can cancel: this window through its flag, or the caller through the function set
  // in f_optionsHttp, which would otherwise be lost by this assignment.
  options.cancelled = [annulee, annulationAppelant] {
    return annulee->load() || (annulationAppelant && annulationAppelant());
  };
  QPointer<TFormSunPosParams> fenetre(this);
  // Everything is captured by copy and the window only as a QPointer, so the worker never touches
  // the controls.
  f_threadRequete = std::thread([url, options, annulee, finie, fenetre] {
    std::string corps;
    bool reussie = false;
    // An exception leaving a thread function would end the program. A failed request therefore
    // just leaves reussie false, and no message is shown.
    try {
      corps = HttpGet(url, options).body;
      reussie = true;
    } catch (const std::exception&) {
      // A failed or timed-out request has no answer; its address is not reported.
    }
    if (reussie && !annulee->load()) {
      // Queued, so the answer is handled on the GUI thread and the worker never waits for it; a
      // blocking call would deadlock with the join in terminerRequete. The window may be gone by
      // then, hence the test inside.
      QMetaObject::invokeMethod(
          QCoreApplication::instance(),
          [fenetre, corps = std::move(corps)] {
            if (fenetre) fenetre->JvHttpUrlGrabberDoneStream(corps);
          },
          Qt::QueuedConnection);
    }
    // Set last, after success or failure, so once the request counts as finished any answer is
    // already queued.
    finie->store(true);
  });
  return true;
}

void TFormSunPosParams::JvHttpUrlGrabberDoneStream(const std::string& p_corps) {
  const std::string cherche = UpperCase(Trim(FuseauDeReponse(p_corps)));
  // An empty identifier goes straight to "not found", so it cannot match a blank name in the list.
  const auto it = cherche.empty()
                      ? f_ListTimeZonesUpperCase.end()
                      : std::find(f_ListTimeZonesUpperCase.begin(), f_ListTimeZonesUpperCase.end(), cherche);
  if (it == f_ListTimeZonesUpperCase.end()) {
    ShowMessage(kMsgErreurFuseau);
    return;
  }
  sansGestionnaires(f_interfaceConnected,
                    [&] { ComboBoxTimeZone->setCurrentIndex(int32_t(it - f_ListTimeZonesUpperCase.begin())); });
  // Called by hand because the selection changed with the handlers lowered. The sun is thus
  // recomputed once, even when the zone found was already selected.
  ComboBoxTimeZoneChange();
}
