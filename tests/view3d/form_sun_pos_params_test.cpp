/*
 * Tests the sun-position window and the plain functions behind it: sun angles, light direction,
 * time zones, the status text, and the request that asks a web service for a zone. The window
 * tests share one fixture, which puts known settings in the global configuration, opens the window
 * on a 3D view and then reads the status bar, the view's shadow vector and the recorded dialogs.
 * Settings are read when the window is created and written back when it is destroyed, so each test
 * sets them before opening. Zone lookups go to a loopback HTTP server, and their answers are
 * handled once the main thread processes its events.
 */
#include "view3d/form_sun_pos_params.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QThread>
#include <QTime>
#include <QTimeEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/sun_position.h"
#include "platform/text_basics.h"
#include "platform/timezones.h"
#include "support/loopback_http_server.h"
#include "support/registry_fixture.h"
#include "support/scripted_dialogs.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/form_world_position.h"
#include "editor2d/window/graphic_editor32.h"
#include "view3d/visionneuse3d.h"
#include "visu_qt_app.h"

namespace form_sun_pos_params_test {

// Compared with the whole dialog text when an answer names no known zone. Requests that fail or
// time out are expected to show no dialog at all.
constexpr const char* kMsgErreurFuseau = "Error getting time zone from geolocation.";

// A 3D view window whose scene assembly only counts its runs.
class VisuComptee : public TFormVisuSkeleton {
public:
  VisuComptee() : TFormVisuSkeleton(/*p_hoteOpenGL=*/false) {}
  int reconstructions = 0;

protected:
  void AssemblerScene() override { ++reconstructions; }
};

// The zone goes into the XML unescaped, so it must hold no markup characters. The text is kept
// exactly as given, which lets tests send lower-case or unknown names.
std::string reponseFuseau(const std::string& p_zone) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><geonames><timezone tzversion=\"try\"><countryCode>FR"
         "</countryCode><timezoneId>" +
         p_zone + "</timezoneId><rawOffset>1.0</rawOffset></timezone></geonames>";
}

// Owns the 3D view and the window under test. The window only borrows the view through a raw
// pointer, so the view has to outlive it.
class FormSunPosParams : public testsupport::RegistryFixture {
protected:
  // The order matters: the Qt application must exist before a widget is made, and the global
  // software object before config() is used. The values assigned after ReloadConfig replace
  // whatever it loaded.
  void SetUp() override {
    RegistryFixture::SetUp();
    visu_qt_app::visuApplication();
    CreateTrimoraSoftware();
    TrimoraSoftware->ReloadConfig(kViewerRegistryPath);
    t_configRecord& c = config();
    // With a stored width of -1 the sun window opens at its designed position, which the creation
    // test expects to be (300, 100).
    c.confWindows.confFormVisuSkeleton.width = -1;
    c.confWindows.confFormSunPosParams.width = -1;
    c.confWindows.confFormWorldPosition.width = -1;
    c.confVisu.visuConfigEnCours = -1;
    // Written by the same formatter the window uses, so the text box can be compared with
    // AngleToStrDMS character for character.
    c.SunPosParams.ObsLatitude = AngleToStrDMS(true, 48.85f);
    c.SunPosParams.ObsLongitude = AngleToStrDMS(false, 2.35f);
    c.SunPosParams.ObsDateTime = "21/06/2024 14:00:00";
    // -1 selects no zone; the local time is then taken as universal time, so 14:00 stays 14:00 in
    // the status bar.
    c.SunPosParams.ObsUTCOffsetIndex = -1;
    c.SunPosParams.TimeZoneServiceUsername = "demo";
  }
  // The window goes first: its destructor writes to the configuration, which must still exist, and
  // it points to the view, which is released after it.
  void TearDown() override {
    fenetre.reset();
    visu.reset();
    DiscardTrimoraSoftware();
    RegistryFixture::TearDown();
  }
  static t_configRecord& config() { return TrimoraSoftware->Config(); }
  // A second call reuses the view but replaces the window. The new window is built before the old
  // one is destroyed, so it reads the settings before the old one writes them back; call
  // fenetre.reset() first when that order matters.
  TFormSunPosParams& ouvrir() {
    if (!visu) visu = std::make_unique<VisuComptee>();
    fenetre = std::make_unique<TFormSunPosParams>();
    fenetre->FormVisu = visu.get();
    return *fenetre;
  }
  // Gives the position in TimeZoneNames(), which is also the combo box index and the stored
  // setting. An absent name gives -1, the same value as no selection.
  static int32_t indiceZone(const std::string& p_nom) {
    const std::vector<std::string>& noms = TimeZoneNames();
    const auto it = std::find(noms.begin(), noms.end(), p_nom);
    return it == noms.end() ? -1 : int32_t(it - noms.begin());
  }
  std::string statut() const { return fenetre->StatusBarMain->currentMessage().toStdString(); }
  t_vect3 vecteurShadows() { return visu->Visionneuse3DSkeleton().VecteurShadows(); }
  // Runs the main thread's events until the request has ended and its answer is handled.
  void attendreReponse() {
    // The limit keeps a stuck request from blocking the run. The wait then ends without an error
    // of its own, and the caller's next checks have to notice. The steady clock ignores changes to
    // the system time.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // This loop only sleeps and runs no events, so the end of the request is awaited here and its
    // handling is left to the calls below.
    while (fenetre->RequeteFuseauEnCours() && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Several rounds are run because handling one event can post another.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // Declared before the window, so that it is also destroyed after it if the members are released
  // by the fixture's own destructor.
  std::unique_ptr<VisuComptee> visu;
  std::unique_ptr<TFormSunPosParams> fenetre;
  // Records the messages shown, so a test can count them and read their text.
  testsupport::ScriptedDialogs dialogues;
};

// ---- The sun and its direction ---------------------------------------------------------

TEST(SunPosition, AzimuthAndHeightOfKnownPlacesAndTimes) {
  struct Cas {
    // Angles are in degrees, with east longitudes positive, and the moment is universal time.
    float latitude, longitude;
    TDateTime universel;
    float azimut, hauteur;  // azimut < 0: not checked
  };
  // The first height can be checked by hand: near solar noon at the June solstice it is about 90 -
  // 48.85 + 23.44 = 64.6 degrees. Twelve hours away it is about 48.85 + 23.44 - 90 = -17.7, below
  // the horizon. In the last row the sun stands near the zenith, where a tiny shift swings the
  // azimuth widely.
  const std::vector<Cas> cas = {
      {48.85f, 2.35f, EncodeDateTime(2024, 6, 21, 12, 0, 0, 0), 185.6f, 64.5f},
      {48.85f, 2.35f, EncodeDateTime(2024, 6, 21, 0, 0, 0, 0), -1, -17.7f},
      {0, 0, EncodeDateTime(2024, 3, 20, 12, 0, 0, 0), -1, 88.7f},
  };
  for (const Cas& c : cas) {
    float a = 0, h = 0;
    PositionSoleil(a, h, c.latitude, c.longitude, c.universel);
    if (c.azimut >= 0) {
      EXPECT_NEAR(a, c.azimut, 0.1);
    }
    EXPECT_NEAR(h, c.hauteur, 0.1);
  }
  float a = 0, h = 0;
  PositionSoleil(a, h, 0, 0, EncodeDateTime(2024, 3, 20, 12, 0, 0, 0));
  const t_vect3 v = DirectionSoleil(a, h);
  // A height of 88.7 degrees leaves a horizontal part of cos(88.7) = 0.023, which is why the
  // tolerance is 0.03 and not closer to zero.
  EXPECT_NEAR(v[0], 0, 0.03);
  EXPECT_NEAR(v[1], 1, 0.03);
  EXPECT_NEAR(v[2], 0, 0.03);
}

// Fixes the axes: x points east, y up and z south. The vector is (sin a cos h, sin h, -cos a cos
// h), so azimuth 45 and height 30 give about (0.612, 0.5, -0.612). At height 90 the azimuth no
// longer matters, as the rows for 0 and 137 show.
TEST(SunPosition, DirectionFromAzimuthAndHeight) {
  struct Cas {
    float azimut, hauteur;
    t_vect3 attendu;
  };
  const std::vector<Cas> cas = {
      {0, 0, {0, 0, -1}},    // north
      {90, 0, {1, 0, 0}},    // east
      {180, 0, {0, 0, 1}},   // south
      {270, 0, {-1, 0, 0}},  // west
      {0, 90, {0, 1, 0}},
      {137, 90, {0, 1, 0}},
      {45, 30, {float(std::sqrt(0.5) * std::cos(M_PI / 6)), 0.5f, float(-std::sqrt(0.5) * std::cos(M_PI / 6))}},
  };
  for (const Cas& c : cas) {
    const t_vect3 v = DirectionSoleil(c.azimut, c.hauteur);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], c.attendu[i], 1e-6) << c.azimut << " " << c.hauteur << " " << i;
  }
  // The sweep starts below 0 and passes 360 degrees, so azimuths outside one turn must also give a
  // vector of length 1. A sun below the horizon must give a negative y.
  for (float a = -30; a <= 400; a += 37.3f)
    for (float h = -90; h <= 90; h += 11.7f) {
      const t_vect3 v = DirectionSoleil(a, h);
      EXPECT_NEAR(std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]), 1, 1e-6);
      if (h < 0) {
        EXPECT_LT(v[1], 0);
      }
    }
}

// ---- Time zones ------------------------------------------------------------------------

TEST(SunTimeZones, LocalTimeOfAZoneToUniversalTime) {
  // On this date Paris is two hours ahead of universal time and Calcutta five and a half, so 14:00
  // becomes 12:00 and 08:30. An empty zone name returns the time unchanged. Times count in days,
  // so 1e-8 is a little under a millisecond.
  const TDateTime local = EncodeDateTime(2024, 6, 21, 14, 0, 0, 0);
  EXPECT_NEAR(HeureUniverselleObservation("Europe/Paris", local), EncodeDateTime(2024, 6, 21, 12, 0, 0, 0), 1e-8);
  EXPECT_NEAR(HeureUniverselleObservation("Asia/Calcutta", local), EncodeDateTime(2024, 6, 21, 8, 30, 0, 0), 1e-8);
  EXPECT_EQ(HeureUniverselleObservation("", local), local);
  // A repeated hour takes the earlier instant (summer time, +2).
  EXPECT_NEAR(HeureUniverselleObservation("Europe/Paris", EncodeDateTime(2024, 10, 27, 2, 30, 0, 0)),
              EncodeDateTime(2024, 10, 27, 0, 30, 0, 0), 1e-8);
  // A skipped hour and an unknown zone are errors.
  EXPECT_THROW(HeureUniverselleObservation("Europe/Paris", EncodeDateTime(2024, 3, 31, 2, 30, 0, 0)), ETimeZoneError);
  EXPECT_THROW(HeureUniverselleObservation("Mars/Olympus", local), ETimeZoneError);
}

// The settings store a zone as an index into this list, so its order carries meaning and not just
// its contents.
TEST(SunTimeZones, ZoneListHoldsTheAliasesInTheDatabaseOrder) {
  const std::vector<std::string>& noms = TimeZoneNames();
  ASSERT_GT(noms.size(), 300u);
  EXPECT_NE(std::find(noms.begin(), noms.end(), "Europe/Paris"), noms.end());
  EXPECT_NE(std::find(noms.begin(), noms.end(), "Asia/Kolkata"), noms.end());
  // The alias is present only on systems whose zone database installs it, so it is required only
  // where its file exists.
  if (std::filesystem::exists("/usr/share/zoneinfo/Asia/Calcutta")) {
    EXPECT_NE(std::find(noms.begin(), noms.end(), "Asia/Calcutta"), noms.end());
  }
  // The order is that of std::string comparison, byte by byte, and not that of a locale.
  EXPECT_TRUE(std::is_sorted(noms.begin(), noms.end()));
}

// Angles are rounded to one decimal: 64.4987 gives 64.5 and -17.66 gives -17.7. The bytes C2 B0
// are the degree sign in UTF-8; a hexadecimal digit written straight after the escape would be
// read as part of it.
TEST(SunStatusText, UniversalTimeAzimuthAndHeight) {
  EXPECT_EQ(TexteStatutSoleil(EncodeDateTime(2024, 6, 21, 12, 0, 0, 0), 185.6123f, 64.4987f),
            "UTC: 21/06/2024 12:00:00  / Sun azimut & height: 185.6\xC2\xB0 / 64.5\xC2\xB0");
  EXPECT_EQ(TexteStatutSoleil(EncodeDateTime(2024, 1, 2, 3, 4, 5, 0), 7.04f, -17.66f),
            "UTC: 02/01/2024 03:04:05  / Sun azimut & height: 7.0\xC2\xB0 / -17.7\xC2\xB0");
}

// ---- The time-zone request as plain functions ------------------------------------------

TEST(SunTimeZoneRequest, PathCoordinatesAndAccount) {
  EXPECT_EQ(CheminRequeteFuseau(48.85, 2.35, "demo"), "/timezone?lat=48.850&lng=2.35000000&username=demo");
  struct Cas {
    double valeur;
    const char* texte;
  };
  // The number of decimals falls as the magnitude grows: eight up to 10, three up to 100, then
  // two. The rows for 10 and 100 show that each limit still belongs to the finer form. Rounding
  // can reach the edge of the range, as -179.999 becomes -180.00.
  for (const Cas& c : {Cas{0, "0.00000000"}, Cas{-0.5, "-0.50000000"}, Cas{10, "10.00000000"},
                       Cas{10.25, "10.250"}, Cas{-33.8688, "-33.869"}, Cas{100, "100.000"},
                       Cas{151.2093, "151.21"}, Cas{-179.999, "-180.00"}})
    EXPECT_EQ(CoordonneeRequeteFuseau(c.valeur), c.texte) << c.valeur;
  // The account cannot add keys or change the path.
  EXPECT_EQ(CheminRequeteFuseau(1, 2, "a b&lat=9/x"), "/timezone?lat=1.00000000&lng=2.00000000&username=a%20b%26lat%3D9%2Fx");
}

TEST(SunTimeZoneRequest, ServiceAddressIsHttpsOrThisMachine) {
  struct Cas {
    const char* hote;
    const char* adresse;
  };
  for (const Cas& c : {Cas{"api.example.org", "https://api.example.org"},
                       Cas{" https://api.example.org/ ", "https://api.example.org"},
                       Cas{"HTTPS://api.example.org:8443", "HTTPS://api.example.org:8443"},
                       Cas{"http://api.example.org", ""}, Cas{"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                       Cas{"http://localhost/tz", "http://localhost/tz"}, Cas{"http://[::1]:81", "http://[::1]:81"},
                       Cas{"http://127.0.0.1.evil.org", ""}, Cas{"ftp://api.example.org", ""}, Cas{"", ""},
                       Cas{"https://", ""}})
    EXPECT_EQ(AdresseServiceFuseau(c.hote), c.adresse) << c.hote;
}

// The zone is read only at geonames/timezone/timezoneId, so the same element one level higher does
// not count. Its text comes back untouched, spaces and case included; cleaning it is left to the
// later match against the zone list. Anything else, including text that is not XML, gives an empty
// string.
TEST(SunTimeZoneRequest, ZoneOfTheAnswer) {
  EXPECT_EQ(FuseauDeReponse(reponseFuseau("Europe/Paris")), "Europe/Paris");
  EXPECT_EQ(FuseauDeReponse("<geonames><timezone><timezoneId> europe/paris </timezoneId></timezone></geonames>"),
            " europe/paris ");
  EXPECT_EQ(FuseauDeReponse("<geonames><status message=\"user account not enabled\"/></geonames>"), "");
  EXPECT_EQ(FuseauDeReponse("<geonames><timezoneId>Europe/Paris</timezoneId></geonames>"), "");
  EXPECT_EQ(FuseauDeReponse("{\"timezoneId\": \"Europe/Paris\"}"), "");
  EXPECT_EQ(FuseauDeReponse(""), "");
}

// ---- Creation and destruction ----------------------------------------------------------

TEST_F(FormSunPosParams, CreationFillsTheControlsFromTheSettings) {
  // Set before opening, because the window reads the index while it is being created.
  config().SunPosParams.ObsUTCOffsetIndex = indiceZone("Europe/Paris");
  TFormSunPosParams& f = ouvrir();
  EXPECT_EQ(f.windowTitle().toStdString(), "Sun position parameters");
  EXPECT_EQ(f.pos(), QPoint(300, 100));
  EXPECT_EQ(f.EditLatitude->text().toStdString(), AngleToStrDMS(true, 48.85f));
  EXPECT_EQ(f.DateTimePickerDate->date(), QDate(2024, 6, 21));
  EXPECT_EQ(f.DateTimePickerTime->time(), QTime(14, 0, 0));
  // The bar counts minutes since midnight, so 14:00 is 840.
  EXPECT_EQ(f.TrackBarTime->value(), 14 * 60);
  // isVisibleTo answers for the case where the window would be shown; isVisible would be false for
  // any control of a window that is still hidden.
  EXPECT_FALSE(f.TrackBarTime->isVisibleTo(&f));
  EXPECT_EQ(f.ComboBoxTimeZone->currentText().toStdString(), "Europe/Paris");
  EXPECT_EQ(f.ComboBoxTimeZone->maxVisibleItems(), 30);
  // The upper-case list runs parallel to the combo box. A match found at index i in one is
  // selected at index i in the other, so the two must keep the same length and order.
  ASSERT_EQ(f.f_ListTimeZonesUpperCase.size(), TimeZoneNames().size());
  ASSERT_EQ(f.ComboBoxTimeZone->count(), int(TimeZoneNames().size()));
  for (size_t i = 0; i < TimeZoneNames().size(); i += 37) {
    EXPECT_EQ(f.ComboBoxTimeZone->itemText(int(i)).toStdString(), TimeZoneNames()[i]);
    EXPECT_EQ(f.f_ListTimeZonesUpperCase[i], UpperCase(TimeZoneNames()[i]));
  }
  EXPECT_TRUE(f.f_interfaceConnected);
  // The map window is created together with this one and stays hidden until the user asks for it.
  ASSERT_NE(f.f_FormWorldPosition, nullptr);
  EXPECT_FALSE(f.f_FormWorldPosition->isVisible());
}

TEST_F(FormSunPosParams, EmptyDateTakesThePresentMomentAndABadIndexSelectsNoZone) {
  config().SunPosParams.ObsDateTime = "";
  // Far beyond the end of the zone list; such an index must lead to no selection rather than a
  // read past the end.
  config().SunPosParams.ObsUTCOffsetIndex = 100000;
  const TDateTime avant = Now();
  TFormSunPosParams& f = ouvrir();
  // The clock was read before the window was created, so a difference of up to five seconds is
  // accepted, expressed as a fraction of a day.
  EXPECT_NEAR(f.DateHeureObservation(), avant, 5.0 / 86400);
  EXPECT_EQ(f.ComboBoxTimeZone->currentIndex(), -1);
  EXPECT_EQ(f.FuseauSelectionne(), "");
}

// Both angles are read from their boxes and formatted again, so "73.5W" is stored in degrees,
// minutes and seconds and not as typed. The expected texts go through the same reader and
// formatter.
TEST_F(FormSunPosParams, DestructionWritesTheFourSettingsBack) {
  TFormSunPosParams& f = ouvrir();
  f.EditLatitude->setText("45 30 0 S");
  f.EditLongitude->setText("73.5W");
  f.FixerDateHeureObservation(EncodeDateTime(2023, 12, 24, 18, 45, 30, 0));
  f.ComboBoxTimeZone->setCurrentIndex(indiceZone("America/Santiago"));
  f.move(20, 30);
  // The destructor does the writing, so the settings hold the new values only after this line.
  fenetre.reset();
  const t_configRecord_SunPosParams& s = config().SunPosParams;
  float latitude = 0, longitude = 0;
  StrDMSToAngle("45 30 0 S", latitude);
  StrDMSToAngle("73.5W", longitude);
  EXPECT_EQ(s.ObsLatitude, AngleToStrDMS(true, latitude));
  EXPECT_EQ(s.ObsLongitude, AngleToStrDMS(false, longitude));
  EXPECT_EQ(s.ObsDateTime, "24/12/2023 18:45:30");
  EXPECT_EQ(s.ObsUTCOffsetIndex, indiceZone("America/Santiago"));
  EXPECT_EQ(config().confWindows.confFormSunPosParams.left, 20);
  EXPECT_EQ(config().confWindows.confFormSunPosParams.top, 30);
  // Placement: left and top only.
  TFormSunPosParams g;
  EXPECT_EQ(g.pos(), QPoint(20, 30));
}

// ---- Apply -----------------------------------------------------------------------------

TEST_F(FormSunPosParams, ApplyConvertsTheLocalTimeAndSetsTheShadows) {
  config().SunPosParams.ObsUTCOffsetIndex = indiceZone("Europe/Paris");
  TFormSunPosParams& f = ouvrir();
  f.ButtonApplyClick();
  EXPECT_EQ(statut(), "UTC: 21/06/2024 12:00:00  / Sun azimut & height: 185.6\xC2\xB0 / 64.5\xC2\xB0");
  const t_vect3 attendu = DirectionSoleil(f.f_azimut, f.f_hauteur);
  // Exact equality holds because the expected vector is computed from the same two stored floats.
  EXPECT_EQ(vecteurShadows()[0], attendu[0]);
  EXPECT_EQ(vecteurShadows()[1], attendu[1]);
  EXPECT_GT(vecteurShadows()[2], 0);  // the sun in the south
  // Hidden 3D window: marked, not rebuilt.
  EXPECT_TRUE(visu->f_sceneAReconstruire);
  EXPECT_EQ(visu->reconstructions, 0);
  visu->show();
  // Showing the view may itself rebuild the scene, so the counter is cleared to count only the
  // rebuild made by Apply.
  visu->reconstructions = 0;
  f.ButtonApplyClick();
  EXPECT_EQ(visu->reconstructions, 1);
  visu->hide();
  // Without a zone the local time is universal time.
  f.ComboBoxTimeZone->setCurrentIndex(-1);
  // Changing the zone applies by itself, without a click on Apply. The first 24 characters are
  // "UTC: " followed by the date and the time.
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/06/2024 14:00:00");
}

// Paris clocks jump from 02:00 to 03:00 on this date, so 02:30 has no universal time. The
// conversion error must become one message, and the direction and the status text must stay those
// of the last successful Apply.
TEST_F(FormSunPosParams, SkippedLocalTimeIsReportedAndLeavesTheDirection) {
  config().SunPosParams.ObsUTCOffsetIndex = indiceZone("Europe/Paris");
  TFormSunPosParams& f = ouvrir();
  f.ButtonApplyClick();
  const t_vect3 avant = vecteurShadows();
  const std::string statutAvant = statut();
  f.FixerDateHeureObservation(EncodeDateTime(2024, 3, 31, 2, 30, 0, 0));
  f.ButtonApplyClick();
  ASSERT_EQ(dialogues.entries().size(), 1u);
  EXPECT_NE(dialogues.entries()[0].text.find("2024-03-31 02:30:00"), std::string::npos);
  EXPECT_EQ(vecteurShadows()[0], avant[0]);
  EXPECT_EQ(vecteurShadows()[2], avant[2]);
  EXPECT_EQ(statut(), statutAvant);
}

// The expected angles are computed from whatever StrDMSToAngle leaves in its output for this text,
// so the test ties the window to the reader and not to a particular value.
TEST_F(FormSunPosParams, UnreadableLatitudeGivesWhatTheReaderGivesWithoutAMessage) {
  TFormSunPosParams& f = ouvrir();
  f.EditLatitude->setText("north-ish");
  f.ButtonApplyClick();
  float lu = 0;
  StrDMSToAngle("north-ish", lu);
  float a = 0, h = 0;
  PositionSoleil(a, h, lu, 2.35f, EncodeDateTime(2024, 6, 21, 14, 0, 0, 0));
  EXPECT_FLOAT_EQ(f.f_azimut, a);
  EXPECT_FLOAT_EQ(f.f_hauteur, h);
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(FormSunPosParams, ShowingTurnsShadowsOnAndAppliesHidingTurnsThemOff) {
  TFormSunPosParams& f = ouvrir();
  // Turned off first, so that finding shadows on after show() proves that showing the window
  // switched them on.
  visu->Visionneuse3DSkeleton().SetDrawShadows(false);
  EXPECT_EQ(statut(), "");
  f.show();
  EXPECT_TRUE(visu->Visionneuse3DSkeleton().DrawShadows());
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/06/2024 14:00:00");
  f.hide();
  EXPECT_FALSE(visu->Visionneuse3DSkeleton().DrawShadows());
}

// ---- SetParams -------------------------------------------------------------------------

TEST_F(FormSunPosParams, SetParamsMatchesTheZoneByUpperCasedTrimmedName) {
  TFormSunPosParams& f = ouvrir();
  // The date is read day first, so this is 1 February. The zone is compared after trimming and
  // upper-casing, and the selection then holds the name as spelled in the list.
  f.SetParams("10°0'0.000''N", "20°0'0.000''E", "01/02/2025 03:04:05", "europe/paris ");
  EXPECT_EQ(f.EditLatitude->text().toStdString(), "10°0'0.000''N");
  EXPECT_EQ(f.DateTimePickerDate->date(), QDate(2025, 2, 1));
  EXPECT_EQ(f.DateTimePickerTime->time(), QTime(3, 4, 5));
  // The seconds do not fit on a bar of minutes: 03:04:05 gives 184.
  EXPECT_EQ(f.TrackBarTime->value(), 3 * 60 + 4);
  EXPECT_EQ(f.FuseauSelectionne(), "Europe/Paris");
  EXPECT_EQ(statut(), "");  // hidden: nothing applied
  f.SetParams("10°0'0.000''N", "20°0'0.000''E", "01/02/2025 03:04:05", "Nowhere/Atlantis");
  EXPECT_EQ(f.ComboBoxTimeZone->currentIndex(), -1);
  EXPECT_EQ(statut(), "");
  f.show();
  // With the window visible, SetParams applies at once, so the angles and the shadow vector
  // already belong to the new place.
  f.SetParams("0°0'0.000''N", "0°0'0.000''E", "20/03/2024 12:00:00", " UTC");
  EXPECT_EQ(f.FuseauSelectionne(), "UTC");
  EXPECT_NEAR(f.f_hauteur, 88.7, 0.1);
  EXPECT_NEAR(vecteurShadows()[1], 1, 0.03);
  f.hide();
}

// ---- Date, time and track bar ----------------------------------------------------------

TEST_F(FormSunPosParams, TrackBarFollowsTheTimeAndDrivesItBack) {
  TFormSunPosParams& f = ouvrir();
  // Counts the signals of the time control, to show that the bar and the control do not keep
  // triggering each other.
  int changementsHeure = 0;
  QObject::connect(f.DateTimePickerTime, &QTimeEdit::timeChanged, [&] { ++changementsHeure; });
  f.DateTimePickerTime->setTime(QTime(9, 41, 27));
  // 09:41:27 gives 581 minutes. If the bar then wrote its value back, the control would lose its
  // 27 seconds and signal a second time.
  EXPECT_EQ(f.TrackBarTime->value(), 9 * 60 + 41);
  EXPECT_EQ(changementsHeure, 1);  // the bar does not drive the picker back
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/06/2024 09:41:27");
  // 1025 minutes is 17:05. Moving the bar sets the seconds to zero and keeps the date.
  f.TrackBarTime->setValue(17 * 60 + 5);
  EXPECT_EQ(f.DateTimePickerTime->time(), QTime(17, 5, 0, 0));
  EXPECT_EQ(f.DateTimePickerDate->date(), QDate(2024, 6, 21));
  EXPECT_EQ(f.TrackBarTime->value(), 17 * 60 + 5);
  EXPECT_EQ(changementsHeure, 2);
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/06/2024 17:05:00");
  EXPECT_NEAR(f.DateHeureObservation(), EncodeDateTime(2024, 6, 21, 17, 5, 0, 0), 1e-9);
  // The date applies too.
  f.DateTimePickerDate->setDate(QDate(2024, 12, 21));
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/12/2024 17:05:00");
}

TEST_F(FormSunPosParams, ObservationTimeIsTheDatePlusTheFractionOfTheTime) {
  TFormSunPosParams& f = ouvrir();
  // The milliseconds must survive the split into two controls: 1e-9 day is under a tenth of a
  // millisecond.
  const TDateTime t = EncodeDateTime(2031, 1, 15, 23, 59, 58, 250);
  f.FixerDateHeureObservation(t);
  EXPECT_NEAR(f.DateHeureObservation(), t, 1e-9);
  EXPECT_EQ(statut(), "");  // set with the handlers lowered
}

// ---- World map -------------------------------------------------------------------------

TEST_F(FormSunPosParams, SelectPositionShowsTheMapAndAPickWritesTheBoxes) {
  TFormSunPosParams& f = ouvrir();
  f.ButtonSelectPosClick();
  TFormWorldPosition& carte = *f.f_FormWorldPosition;
  EXPECT_TRUE(carte.isVisible());
  // The map keeps longitude first and latitude second, the reverse of the order used by SetParams
  // and PositionSoleil.
  EXPECT_NEAR(carte.f_GPSPosition[0], 2.35, 1e-4);
  EXPECT_NEAR(carte.f_GPSPosition[1], 48.85, 1e-4);
  ASSERT_TRUE(bool(carte.f_OnUpdatePosition));
  // Stands for a pick on the map: the position is stored first, then the callback carries it to
  // the text boxes. Negative values come out as S and W.
  carte.f_GPSPosition = {-73.5f, -45.5f};
  carte.TriggerUpdateGPSPosition();
  EXPECT_EQ(f.EditLatitude->text().toStdString(), AngleToStrDMS(true, -45.5f));
  EXPECT_EQ(f.EditLongitude->text().toStdString(), AngleToStrDMS(false, -73.5f));
  EXPECT_NE(f.EditLatitude->text().toStdString().find('S'), std::string::npos);
  EXPECT_NE(f.EditLongitude->text().toStdString().find('W'), std::string::npos);
  EXPECT_NE(statut(), "");  // applied
  // A visible map receives the typed position at "Apply" and redraws its marker.
  f.EditLongitude->setText(QString::fromStdString(AngleToStrDMS(false, 10)));
  f.ButtonApplyClick();
  EXPECT_NEAR(carte.f_GPSPosition[0], 10, 1e-4);
  t_GraphicElement marqueur;
  // Element 1 of the map's drawing is the position marker.
  carte.GraphicEditor32Position->ListeElements().get_element(1, marqueur);
  // Longitudes from -180 to 180 spread over the width of the bitmap, so 10 degrees east falls at
  // 190/360, or about 0.528 of it.
  EXPECT_NEAR(marqueur.Centre[0], (10 + 180) / 360.0 * carte.f_Bitmap.Width, 1e-2);
  carte.hide();
  f.EditLongitude->setText(QString::fromStdString(AngleToStrDMS(false, 20)));
  f.ButtonApplyClick();
  EXPECT_NEAR(carte.f_GPSPosition[0], 10, 1e-4);  // hidden: left alone
}

TEST_F(FormSunPosParams, TypedDecimalDegreesGiveTheSunAndTheMarkerOfThatPlace) {
  // Decimal degrees as the sample project stores them and as users type them.
  config().SunPosParams.ObsLatitude = "46.15";
  // A minus sign means west here, and "1.15 W" below must lead to the same place.
  config().SunPosParams.ObsLongitude = "-1.15";
  config().SunPosParams.ObsDateTime = "15/12/2026 12:51:00";
  TFormSunPosParams& f = ouvrir();
  // Uses the real button, so the connection from its signal to the handler is tested along with
  // the handler.
  f.ButtonApply->click();
  // An independent solar calculation puts the sun 19.6 degrees high there and then.
  EXPECT_NEAR(f.f_hauteur, 19.6, 0.5);
  EXPECT_NEAR(f.f_azimut, 192.7, 1);
  f.EditLongitude->setText("1.15 W");
  f.ButtonApply->click();
  EXPECT_NEAR(f.f_hauteur, 19.6, 0.5);
  f.ButtonSelectPos->click();
  TFormWorldPosition& carte = *f.f_FormWorldPosition;
  ASSERT_TRUE(carte.isVisible());
  EXPECT_NEAR(carte.f_GPSPosition[0], -1.15, 1e-4);
  EXPECT_NEAR(carte.f_GPSPosition[1], 46.15, 1e-4);
  t_GraphicElement marqueur;
  carte.GraphicEditor32Position->ListeElements().get_element(1, marqueur);
  EXPECT_NEAR(marqueur.Centre[0], (-1.15 + 180) / 360.0 * carte.f_Bitmap.Width, 1e-2);
  // The vertical coordinate grows northwards: latitude 46.15 falls at 136.15/180, or about 0.756
  // of the height.
  EXPECT_NEAR(marqueur.Centre[1], (46.15 + 90) / 180.0 * carte.f_Bitmap.Height, 1e-2);
  carte.hide();
}

// ---- Time-zone lookup through the loopback server --------------------------------------

TEST_F(FormSunPosParams, LookupSendsTheRequestAndSelectsTheAnsweredZoneOnTheMainThread) {
  testsupport::LoopbackHttpServer serveur({{200, reponseFuseau("europe/paris")}});
  config().SunPosParams.TimeZoneServiceHost = serveur.url("");
  TFormSunPosParams& f = ouvrir();
  QThread* threadChangement = nullptr;
  // A function connected without a receiver object runs directly in the thread that emits the
  // signal, so this records which thread changed the selection.
  QObject::connect(f.ComboBoxTimeZone, &QComboBox::currentIndexChanged,
                   [&] { threadChangement = QThread::currentThread(); });
  ASSERT_TRUE(f.ButtonGetTimeZoneClick());
  attendreReponse();
  ASSERT_EQ(serveur.requests().size(), 1u);
  EXPECT_EQ(serveur.requests()[0].method, "GET");
  EXPECT_EQ(serveur.requests()[0].path, "/timezone?lat=48.850&lng=2.35000000&username=demo");
  EXPECT_EQ(f.FuseauSelectionne(), "Europe/Paris");
  EXPECT_EQ(threadChangement, QCoreApplication::instance()->thread());
  EXPECT_EQ(statut().substr(0, 24), "UTC: 21/06/2024 12:00:00");  // applied
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(FormSunPosParams, LookupAnswersWithoutAKnownZoneAreReported) {
  for (const std::string& corps : {reponseFuseau("Mars/Olympus"), std::string("<geonames><status/></geonames>"),
                                   std::string("not xml at all"), std::string()}) {
    testsupport::LoopbackHttpServer serveur({{200, corps}});
    config().SunPosParams.TimeZoneServiceHost = serveur.url("");
    // The zone must still be selected after the answer, which shows that a reported failure leaves
    // the user's choice alone.
    config().SunPosParams.ObsUTCOffsetIndex = indiceZone("Asia/Tokyo");
    TFormSunPosParams& f = ouvrir();
    ASSERT_TRUE(f.ButtonGetTimeZoneClick());
    attendreReponse();
    ASSERT_EQ(dialogues.entries().size(), 1u) << corps;
    EXPECT_EQ(dialogues.entries()[0].text, kMsgErreurFuseau);
    EXPECT_EQ(f.FuseauSelectionne(), "Asia/Tokyo");
    // The list is emptied so that the next round can again expect exactly one message. The window
    // is closed before its server goes out of scope and before the next window reads the settings.
    dialogues.clear();
    fenetre.reset();
  }
}

TEST_F(FormSunPosParams, FailedOrTimedOutRequestsChangeNothing) {
  // The first answer names a valid zone but carries status 500, so its body must be ignored. The
  // second is held back, so the request ends by its time limit.
  testsupport::LoopbackHttpServer serveur({{500, reponseFuseau("Europe/Paris")}, {200, "", true}});
  config().SunPosParams.TimeZoneServiceHost = serveur.url("");
  TFormSunPosParams& f = ouvrir();
  // Far below the ten seconds allowed by attendreReponse, so the request gives up before the wait
  // does.
  f.f_optionsHttp.timeoutMs = 300;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(f.ButtonGetTimeZoneClick());
    attendreReponse();
  }
  EXPECT_EQ(serveur.requests().size(), 2u);
  EXPECT_EQ(f.ComboBoxTimeZone->currentIndex(), -1);
  EXPECT_TRUE(dialogues.entries().empty());
  EXPECT_EQ(statut(), "");
}

TEST_F(FormSunPosParams, ClosingDuringARequestCancelsItAtOnce) {
  testsupport::LoopbackHttpServer serveur({{200, "", true}});
  config().SunPosParams.TimeZoneServiceHost = serveur.url("");
  TFormSunPosParams& f = ouvrir();
  ASSERT_TRUE(f.ButtonGetTimeZoneClick());
  EXPECT_FALSE(f.ButtonGetTimeZoneClick());  // one request at a time
  const auto debut = std::chrono::steady_clock::now();
  // Destroying the window has to end the pending request without waiting for the server, which is
  // not going to answer.
  fenetre.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  // Runs whatever the request may have posted before it was cancelled; none of it may reach the
  // destroyed window or open a dialog.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST_F(FormSunPosParams, LookupStartsOnlyForAnAcceptedAddress) {
  config().SunPosParams.TimeZoneServiceHost = "http://timezone.example.com";
  TFormSunPosParams& f = ouvrir();
  EXPECT_FALSE(f.ButtonGetTimeZoneClick());
  // Changed while the window is open: the address is read from the settings at each click, not
  // once at creation.
  config().SunPosParams.TimeZoneServiceHost = "";
  EXPECT_FALSE(f.ButtonGetTimeZoneClick());
  EXPECT_FALSE(f.RequeteFuseauEnCours());
}

TEST_F(FormSunPosParams, AnAnswerAfterHidingStillSelectsTheZone) {
  TFormSunPosParams& f = ouvrir();
  f.show();
  f.hide();
  // The answer is handed straight to its handler, without a server or a request. Hiding the window
  // must not make it drop an answer that arrives late.
  f.JvHttpUrlGrabberDoneStream(reponseFuseau("Asia/Calcutta"));
  EXPECT_EQ(f.FuseauSelectionne(), "Asia/Calcutta");
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace form_sun_pos_params_test
