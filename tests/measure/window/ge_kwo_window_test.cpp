// The genoa input window: its decisions as tables (stay and leech, track captions, clew
// sub-panels, tip pictures), its controls against the sheet, and hosted by the boat window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "measure/des_scene_measure.h"
#include "files/UnitTrimoraViewerProject.h"
#include "des_compiler/ke_compiDes.h"
#include "foundation/UnitConversionUnite.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/measurement_sheet_classes.h"
#include "measure/window/UnitFormGeometryBoatKwo.h"
#include "measure/window/UnitFormGeometryGeKwo.h"
#include "measure/forms/ge_form_model.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/streams.h"
#include "support/scripted_dialogs.h"
#include "measure_qt_app.h"

namespace ge_kwo_window_test {

// For lengths in metres and angles in degrees computed in doubles. Checks that go through a text
// field use 1e-3 instead, because the window writes three decimals and rounding alone can cost
// 0.0005.
constexpr double kTolGe = 1e-4;

void ApplicationGe() { measure_qt_app::Application(); }

// Metres, millimetres and degrees (the defaults).
t_unitesGeometrie MetresGe() { return {}; }

// Reads a field back as a number in the default units. The -12345 handed over as fallback is far
// from the lengths compared here, so an empty or unreadable field fails its check instead of
// passing for 0.
double LireGe(QLineEdit* e) { return LireLongueur(e->text().toStdString(), MetresGe(), -12345); }

// ---- Stay and leech

TEST(GeKwoModel, StayLengthByTheLawOfCosines) {
  struct Cas {
    double I, J, rake, longueur, alphaDeg;
  };
  // The mast and the deck make an angle of 90 degrees plus the rake, hence 92 for a rake of 2. The
  // squared stay is I² + J² - 2·I·J·cos(92°) = 160 - 96 · (-0.0349) = 163.35, so the stay is about
  // 12.78 long against 12.65 without rake.
  const double c92 = std::cos(92 * std::numbers::pi / 180);
  // Without rake the triangle is right-angled: 12 and 4 give √160, 3 and 4 give 5, and the angle
  // from the vertical is atan(J / I). An alphaDeg of -1 means the angle is not compared; the raked
  // case gets its own check after the loop.
  const Cas cas[] = {
      {12, 4, 0, std::sqrt(160.0), std::atan(1.0 / 3) * 180 / std::numbers::pi},
      {3, 4, 0, 5, std::atan(4.0 / 3) * 180 / std::numbers::pi},
      {12, 4, 2, std::sqrt(160 - 96 * c92), -1},
  };
  for (const Cas& c : cas) {
    // alpha comes back in radians and is converted to degrees for the comparison.
    const t_etaiGe e = ForestayLengthAndAngleGe(c.I, c.J, c.rake);
    EXPECT_NEAR(e.longueur, c.longueur, kTolGe) << c.I << " " << c.J << " " << c.rake;
    if (c.alphaDeg >= 0) {
      EXPECT_NEAR(e.alpha * 180 / std::numbers::pi, c.alphaDeg, kTolGe);
    }
  }
  // A raked mast leans the stay further from the vertical.
  EXPECT_GT(ForestayLengthAndAngleGe(12, 4, 2).alpha, ForestayLengthAndAngleGe(12, 4, 0).alpha);
}

TEST(GeKwoModel, LeechOfTheThreeClewFormsOnAReferenceRig) {
  // I 12, J 4, no rake: the stay leans atan(1/3); with the luff 0.95 of it the head is at
  // (-3.8, 11.4) and the clew on the deck (its height 0.2 - 0.3 counts 0).
  const t_etaiGe etai = ForestayLengthAndAngleGe(12, 4, 0);
  // An LP is measured square to the stay, while the clew is placed along the deck. The deck
  // distance is therefore LP / cos α, with cos α = 3/√10: 4 becomes about 4.216.
  const double lpX = 4 * std::sqrt(10.0) / 3;  // an LP of 4 perpendicular to the stay
  struct Cas {
    double luff;
    t_formeEcouteGe forme;
    double valeur, leech;
  };
  // The leech is the distance from head to clew. Foot 4 leaves 4 - 3.8 = 0.2 horizontally and 11.4
  // vertically, about 11.402. An overlap of 150 % makes the foot 6, so 2.2 and 11.4 give about
  // 11.610. With a luff of 11 the head is 11/√10 = 3.479 aft and 10.436 up, and a foot of 5 gives
  // about 10.546. A luff of 0 stands for an empty field and takes 0.95 of the stay.
  const Cas cas[] = {
      {0, kEcouteParBordure, 4, std::hypot(0.2, 11.4)},
      {0, kEcouteParRecouvrement, 100, std::hypot(0.2, 11.4)},  // 100 % of J is the foot 4
      {0, kEcouteParRecouvrement, 150, std::hypot(6 - 3.8, 11.4)},
      {0, kEcouteParLP, 4, std::hypot(lpX - 3.8, 11.4)},
      {0.0009, kEcouteParBordure, 4, std::hypot(0.2, 11.4)},  // below 0.001 counts as empty
      {11, kEcouteParBordure, 5, std::hypot(5 - 11 / std::sqrt(10.0), 33 / std::sqrt(10.0))},
  };
  for (const Cas& c : cas)
    EXPECT_NEAR(ComputeLeechLengthGe(c.luff, etai, 4, c.forme, c.valeur), c.leech, kTolGe)
        << c.luff << " " << c.forme << " " << c.valeur;

  // A luff close to the stay lifts the clew: t = 0.2 - (Ls - Lu)/2 · cos α.
  const double Lu = 12.6;
  // The stay is 12.649 long, so the gap to the luff is 0.049 and t = 0.2 - 0.0246 · 0.949, about
  // 0.177. This is positive, unlike in the table above, so the clew really sits above the deck.
  const double t = 0.2 - (etai.longueur - Lu) / 2 * 3 / std::sqrt(10.0);
  // The head is given a negative x and the clew a positive one, so adding them yields the
  // horizontal gap. With the clew raised by t, a foot of 4 reaches only √(16 - t²), about 3.996,
  // along the deck.
  const double hx = -Lu / std::sqrt(10.0), hy = Lu * 3 / std::sqrt(10.0);
  EXPECT_NEAR(ComputeLeechLengthGe(Lu, etai, 4, kEcouteParBordure, 4), std::hypot(hx + std::sqrt(16 - t * t), hy - t),
              kTolGe);
  // A foot shorter than the clew height puts the clew above the tack rather than NaN.
  EXPECT_NEAR(ComputeLeechLengthGe(Lu, etai, 4, kEcouteParBordure, 0.05), std::hypot(hx, hy - t), kTolGe);
}

TEST(GeKwoModel, DegenerateStaysGiveNoNaN) {
  for (const auto& [I, J] : {std::pair{0.0, 4.0}, {12.0, 0.0}, {0.0, 0.0}}) {
    // A zero side reduces the triangle to a line, and with both at zero the length is 0 too, where
    // an angle computed by dividing by it would be NaN. The non-zero rake keeps the cosine term in
    // play.
    const t_etaiGe e = ForestayLengthAndAngleGe(I, J, 3);
    EXPECT_FALSE(std::isnan(e.longueur) || std::isnan(e.alpha)) << I << " " << J;
    for (t_formeEcouteGe forme : {kEcouteParBordure, kEcouteParLP, kEcouteParRecouvrement}) {
      const double leech = ComputeLeechLengthGe(0, e, J, forme, 4);
      // isfinite also rejects infinity, which the LP form could reach by dividing by the cosine of
      // a stay lying flat.
      EXPECT_TRUE(std::isfinite(leech)) << I << " " << J << " " << forme;
    }
  }
}

// ---- Track types

TEST(GeKwoModel, TrackTypeCaptionsAndRows) {
  struct Cas {
    int32_t index;
    const char *avant, *arriereHaut, *arriereAxe;
    bool hautVisible, axeVisible, seulementChariot;
    const char *ring, *inhauler, *chariot;
  };
  // Types 3, 2, 1 and 0 each have their captions, and an index outside them, here -1 and 7, falls
  // back to those of type 0. Type 3 hides the aft row for the top and the tack, types 2 and 3 hide
  // it for the centreline, and only type 0 and the fallback ask for more than the car position.
  const Cas cas[] = {
      {3, "... barber anc.", "...", "...", false, false, true, "Barber block/ring pos. (from barber anc.)",
       "Inhauler anc. pos. (from barber anc.)", "Barber car pos. (from barber anc.)"},
      {2, "... outer track", "... mid track", "...", true, false, true, "Barber block/ring pos. (from mid track)",
       "Inhauler anc. pos. (from mid track)", "Barber car pos. (from outer track)"},
      {1, "... outer track", "... inner track", "... inner track", true, true, true,
       "Barber block/ring pos. (from inner track)", "Inhauler anc. pos. (from inner track)",
       "Barber car pos. (from outer track)"},
      {0, "... front track", "... aft track", "... aft track", true, true, false,
       "Barber block/ring pos. (from aft track)", "Inhauler anc. pos. (from aft track)",
       "Barber car pos. (from front track)"},
      {-1, "... front track", "... aft track", "... aft track", true, true, false,
       "Barber block/ring pos. (from aft track)", "Inhauler anc. pos. (from aft track)",
       "Barber car pos. (from front track)"},
      {7, "... front track", "... aft track", "... aft track", true, true, false,
       "Barber block/ring pos. (from aft track)", "Inhauler anc. pos. (from aft track)",
       "Barber car pos. (from front track)"},
  };
  for (const Cas& c : cas) {
    const t_legendesPisteGe l = LegendesPisteGe(c.index);
    EXPECT_EQ(l.avant, c.avant) << c.index;
    EXPECT_EQ(l.arriereHaut, c.arriereHaut) << c.index;
    // The tack rows share the caption and visibility of the top rows, so they are checked against
    // the same columns. The centreline has its own because type 2 hides that row alone.
    EXPECT_EQ(l.arriereAmure, c.arriereHaut) << c.index;
    EXPECT_EQ(l.arriereAxe, c.arriereAxe) << c.index;
    EXPECT_EQ(l.arriereHautVisible, c.hautVisible) << c.index;
    EXPECT_EQ(l.arriereAmureVisible, c.hautVisible) << c.index;
    EXPECT_EQ(l.arriereAxeVisible, c.axeVisible) << c.index;
    EXPECT_EQ(l.seulementPositionChariot, c.seulementChariot) << c.index;
    EXPECT_EQ(LegendeRingGe(c.index, false), c.ring) << c.index;
    // With the ring method the values are no longer distances from a track, so the caption is the
    // same for every type in the table.
    EXPECT_EQ(LegendeRingGe(c.index, true), "Barber") << c.index;
    EXPECT_EQ(LegendeInhaulerGe(c.index), c.inhauler) << c.index;
    EXPECT_EQ(LegendeChariotGe(c.index), c.chariot) << c.index;
    // The winch is measured from the same place as the inhauler. The first 18 characters,
    // "Inhauler anc. pos.", are cut off and the rest is reused, giving for instance "Winch pos.
    // (from aft track)".
    EXPECT_EQ(LegendeWinchGe(c.index), "Winch pos." + std::string(c.inhauler).substr(18)) << c.index;
  }
}

// ---- Clew definition sub-panels

std::string PileTexte(const std::vector<t_sousPanneauGe>& p_pile) {
  // Indexed by the enum value, so the order here must follow t_sousPanneauGe. A panel inserted in
  // the enum without its code here would shift the names after it in the expected stacks.
  static const char* const kCodes[kNbSousPanneauxGe] = {"RT", "RC", "CD", "SD", "SL", "BS",
                                                        "BC", "CH", "RG", "CH2", "IW"};
  std::string s;
  for (t_sousPanneauGe p : p_pile) s += (s.empty() ? "" : " ") + std::string(kCodes[p]);
  return s;
}

TEST(GeKwoModel, ClewDefinitionStackingForEveryCombination) {
  // RT roller to track, RC roller to clew, CD clew distance, SD/SL sheet directions, BS
  // barber spacer, BC barber car, CH column heads, RG ring, CH2 second heads, IW inhauler
  // and winch.
  struct Cas {
    bool barber, ring;
    int32_t index, choix;
    const char* pile;
    bool ringLongi;
    const char *legendeChariot, *legendeRollerTrack, *legendeDistance;
  };
  // Choice 0 defines the clew from the roller and shows RC, with RT as well when there is no
  // barber and the track is not the fixed point. Choices 1 to 3 replace those rows with the single
  // distance CD. The barber adds its own block, and the ring then adds CH2; BC remains with the
  // ring only for choice 0. Without a barber the ring method leaves the stack unchanged.
  const Cas cas[] = {
      {false, false, 0, 0, "RT RC SD SL", false, "Car position", "Dist. roller to front track", "Dist. tack ref to clew"},
      {false, false, 0, 1, "CD SD SL", false, "Car position", "Dist. roller to front track", "Dist. tack ref to clew"},
      {false, false, 0, 2, "CD SD SL", false, "Car position", "Dist. roller to front track", "LP"},
      {false, false, 0, 3, "CD SD SL", false, "Car position", "Dist. roller to front track", "Foot"},
      {false, true, 0, 0, "RT RC SD SL", true, "Car position", "Dist. roller to front track", "Dist. tack ref to clew"},
      {false, true, 0, 1, "CD SD SL", true, "Car position", "Dist. roller to front track", "Dist. tack ref to clew"},
      {false, true, 0, 2, "CD SD SL", true, "Car position", "Dist. roller to front track", "LP"},
      {false, true, 0, 3, "CD SD SL", true, "Car position", "Dist. roller to front track", "Foot"},
      {true, false, 0, 0, "RC SD SL BS BC CH RG IW", true, "From block/ring", "", "Dist. tack ref to clew"},
      {true, false, 0, 1, "CD SD SL BS BC CH RG IW", false, "From block/ring", "", "Dist. tack ref to clew"},
      {true, false, 0, 2, "CD SD SL BS BC CH RG IW", false, "From block/ring", "", "LP"},
      {true, false, 0, 3, "CD SD SL BS BC CH RG IW", false, "From block/ring", "", "Foot"},
      {true, true, 0, 0, "RC SD SL BS BC CH RG CH2 IW", true, "From block/ring", "", "Dist. tack ref to clew"},
      {true, true, 0, 1, "CD SD SL BS CH RG CH2 IW", true, "From block/ring", "", "Dist. tack ref to clew"},
      {true, true, 0, 2, "CD SD SL BS CH RG CH2 IW", true, "From block/ring", "", "LP"},
      {true, true, 0, 3, "CD SD SL BS CH RG CH2 IW", true, "From block/ring", "", "Foot"},
      // The fixed point has no track to the roller and no barber car.
      {false, false, 3, 0, "RC SD SL", false, "Car position", "", "Dist. tack ref to clew"},
      {true, false, 3, 0, "RC SD SL BS CH RG IW", true, "From block/ring", "", "Dist. tack ref to clew"},
      {true, true, 3, 0, "RC SD SL BS CH RG CH2 IW", true, "From block/ring", "", "Dist. tack ref to clew"},
      {false, false, 1, 0, "RT RC SD SL", false, "Car position", "Dist. roller to outer track", "Dist. tack ref to clew"},
      {false, false, 2, 0, "RT RC SD SL", false, "Car position", "Dist. roller to outer track", "Dist. tack ref to clew"},
  };
  for (const Cas& c : cas) {
    const t_dispositionEcouteGe d = DispositionEcouteGe(c.barber, c.ring, c.index, c.choix);
    // Names the combination in a failure, for example "10 T0 choice 3" for barber, no ring method,
    // type 0, foot.
    const std::string quoi = std::to_string(c.barber) + std::to_string(c.ring) + " T" + std::to_string(c.index) +
                             " choice " + std::to_string(c.choix);
    EXPECT_EQ(PileTexte(d.Pile()), c.pile) << quoi;
    // Without a barber the ring panel is not in the stack, so the visibility of its longitudinal
    // field is not checked.
    if (c.barber) {
      EXPECT_EQ(d.ringLongitudinalVisible, c.ringLongi) << quoi;
    }
    EXPECT_EQ(d.legendeChariot, c.legendeChariot) << quoi;
    EXPECT_EQ(d.legendeRollerClew, c.barber ? "Dist. ring to clew" : "Dist. roller to clew") << quoi;
    EXPECT_EQ(d.legendeRollerTrack, c.legendeRollerTrack) << quoi;
    EXPECT_EQ(d.legendeDistance, c.legendeDistance) << quoi;
    EXPECT_EQ(d.boutonLPVisible, c.choix == kChoixLP) << quoi;
  }
}

// ---- Tip pictures

std::string ImagesTexte(const t_imagesGe& p_images) {
  // Lists the selected pictures in enum order, without the 25 characters of
  // "ImageGenoaMeasurementTips" that their names share. "ImageGenoaMeasurementTipsClew_Foot"
  // becomes "Clew_Foot".
  std::string s;
  for (int32_t k = 0; k < kNbImagesGe; ++k)
    if (p_images[size_t(k)]) s += (s.empty() ? "" : " ") + std::string(NomImageGe(t_imageGe(k))).substr(25);
  return s;
}

TEST(GeKwoModel, TipPicturesAtRestAndWhileHovering) {
  struct Cas {
    bool etaiPont;
    int32_t choix;
    bool barber;
    const char* repos;
  };
  // Two pictures show at rest. The first depends only on the tack reference, 1_A or 1_B; the
  // second depends on the clew choice. The barber changes the second only for the car position,
  // where the ring picture is used, and the tack reference changes it only for the tack distance.
  const Cas cas[] = {
      {false, kChoixChariot, false, "1_A Clew_CarPos"},
      {false, kChoixChariot, true, "1_A Clew_RingPos"},
      {true, kChoixDistanceAmure, false, "1_B Clew_TackRefA"},
      {false, kChoixDistanceAmure, false, "1_A Clew_TackRefB"},
      {true, kChoixLP, false, "1_B Clew_LP"},
      {false, kChoixBordure, true, "1_A Clew_Foot"},
  };
  for (const Cas& c : cas) {
    t_etatImagesGe e;
    e.refEtaiPont = c.etaiPont;
    e.choix = c.choix;
    e.barber = c.barber;
    EXPECT_EQ(ImagesTexte(ImagesTipsGe(e)), c.repos) << c.repos;
    // The pictures explain rig measurements, so the whole set is empty once the sail is measured
    // instead.
    e.mesuresGreement = false;
    EXPECT_EQ(ImagesTexte(ImagesTipsGe(e)), "");
  }

  // The hover previews pair the tack-reference clew pictures the other way round.
  t_etatImagesGe e;
  e.choix = kChoixDistanceAmure;
  // The resting set is passed to each hover call as the starting point, because some hovers
  // replace only part of it.
  const t_imagesGe repos = ImagesTipsGe(e);
  EXPECT_EQ(ImagesTexte(repos), "1_A Clew_TackRefB");
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolAmure, repos)), "1_A Clew_TackRefA");
  // Hovering the deck attachment also previews its 1_B picture, although the state still refers to
  // the tack.
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolEtaiPont, repos)), "1_B Clew_TackRefB");
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolDistanceAmure, repos)), "1_A Clew_TackRefA");
  e.refEtaiPont = true;
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolDistanceAmure, ImagesTipsGe(e))), "1_B Clew_TackRefB");
  // Clew hovers keep the head pictures as they are and show one clew picture.
  e.barber = true;
  // The state now refers to the deck attachment, but the set passed in still has 1_A. Getting 1_A
  // back shows that the first picture comes from the set and not from the state. The empty set
  // passed for the foot confirms it, with the clew picture alone.
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolChariot, repos)), "1_A Clew_RingPos");
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolLP, repos)), "1_A Clew_LP");
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolBordure, t_imagesGe{})), "Clew_Foot");
  e.choix = kChoixChariot;
  // A tack hover uses a tack-reference clew picture only when that choice is active. With the car
  // position and the barber, the ring picture stays.
  EXPECT_EQ(ImagesTexte(ImagesSurvolGe(e, kSurvolAmure, repos)), "1_A Clew_RingPos");
}

// ---- The window's controls

class GeKwoWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ApplicationGe();
    SetUnitesGeometrie(MetresGe());
    f = std::make_unique<TFormGeometryGeKwo>(nullptr, 96);
    f->SetGeometry(&ge);
    bateau.f_I = 12;
    bateau.f_J = 4;
    bateau.f_I1 = 10;
    bateau.f_J1 = 3;
    bateau.f_I2 = 13;
    bateau.f_J2 = 6;
    bateau.f_LP = 6;
  }
  void TearDown() override {
    f.reset();
    OublierUnitesGeometrie();
  }
  // Sheet to controls. Lire below goes the other way, and neither runs by itself when a test
  // changes the sheet or a field.
  void Remplir() {
    std::string e;
    f->FillInterfaceWithGeometry(e);
  }
  void Lire() { f->FillGeometryWithInterface(); }
  // Records the messages the window raises, so a test can check their text or that there were
  // none. Declared before the window, it is destroyed after it.
  testsupport::ScriptedDialogs dialogues;
  t_GeKwoOD ge;
  t_BoatGenOD bateau;
  std::unique_ptr<TFormGeometryGeKwo> f;
};

TEST_F(GeKwoWindow, TrackStorage) {
  Remplir();
  // This type has no aft row for the centreline. The 0.9 typed there is not kept: the sheet gets
  // 0, while the front value is still entered normally.
  f->ComboBoxClewAttachmentType->setCurrentIndex(kPisteAutoVireur);
  f->LabeledEditCenterLineRollerAft->setText("0.9");
  f->LabeledEditCenterLineRollerFwd->setText("0.6");
  Lire();
  EXPECT_EQ(ge.f_B_ClewAttachmentType, 2);
  EXPECT_EQ(ge.f_B_CENTERLINEROLLERAFT, 0);

  // Equal aft and front on all three pairs: the tack-reference aft grows by 0.001.
  f->ComboBoxClewAttachmentType->setCurrentIndex(kPisteLongitudinale);
  for (QLineEdit* e : {f->LabeledEditTopRollerAft, f->LabeledEditTopRollerFwd}) e->setText("9.8");
  for (QLineEdit* e : {f->LabeledEditTackRollerAft, f->LabeledEditTackRollerFwd}) e->setText("3.5");
  for (QLineEdit* e : {f->LabeledEditCenterLineRollerAft, f->LabeledEditCenterLineRollerFwd}) e->setText("0.7");
  // 3.5 at both ends becomes 3.501 at the aft end. With all three pairs equal the two track ends
  // would be the same point, and the added millimetre keeps them apart.
  Lire();
  EXPECT_NEAR(ge.f_B_TACKROLLERAFT, 3.501, 1e-6);
  EXPECT_NEAR(ge.f_B_TACKROLLERFWD, 3.5, 1e-6);
  f->LabeledEditCenterLineRollerAft->setText("0.71");  // one pair differs: kept as typed
  // The top and tack pairs are still equal, but 0.71 against 0.7 already separates the ends, so
  // 3.5 is stored as typed.
  Lire();
  EXPECT_NEAR(ge.f_B_TACKROLLERAFT, 3.5, 1e-6);

  // A stored type outside the list must not leave the combo without a selection. It opens on type
  // 0, and the captions follow that type and not the stored number.
  for (int32_t stocke : {9, -2}) {
    ge.f_B_ClewAttachmentType = stocke;
    Remplir();
    EXPECT_EQ(f->ComboBoxClewAttachmentType->currentIndex(), 0) << stocke;
    EXPECT_EQ(f->Legende(f->LabeledEditTopRollerFwd), "... front track");
    EXPECT_EQ(f->Legende(f->LabeledEditCenterLineRollerAft), "... aft track");
    EXPECT_EQ(f->LabelBarberCar->text(), "Barber car pos. (from front track)");
  }
}

TEST_F(GeKwoWindow, OptionalValuesAndTheirMarkers) {
  // These values sit at the edges of the markers. 0.001 still counts as not given for the
  // chainplates, while for the mast step a slightly negative number is a real value and only those
  // near -1 are not. The deck positions use -999: -998.5 shows empty and -997 shows.
  ge.f_B_TOPCHAINPLATES = 0.001f;
  ge.f_B_TOPMASTSTEPROOF = -0.0005f;
  ge.f_B_TACKTOMASTFWD = -0.002f;
  ge.f_B_TACKCHAINPLATES = 3.45f;
  ge.f_B_BarberCarPos = -998.5f;
  ge.f_B_WinchPosV = -997;
  Remplir();
  EXPECT_EQ(f->LabeledEditTopChainplates->text(), "");
  // -0.0005 rounded to the three decimals of the field.
  EXPECT_EQ(f->LabeledEditTopMastStepRoof->text(), "-0.001");  // above -0.001: shown
  EXPECT_EQ(f->LabeledEditTackToMastFwd->text(), "");
  EXPECT_EQ(f->LabeledEditTackChainplates->text(), "3.450");
  EXPECT_EQ(f->EditBarberCarPos->text(), "");
  EXPECT_EQ(LireGe(f->EditWinchPosV), -997);
  EXPECT_EQ(f->EditInhaulerAncPosL->text(), "");

  f->LabeledEditTopChainplates->setText("nine");  // unreadable gives 0
  f->LabeledEditTopMastStepRoof->setText("x");    // not a number gives -1
  f->LabeledEditTackChainplates->clear();
  f->EditBarberCarPos->setText("0.8");
  f->EditWinchPosV->clear();
  f->EditInhaulerAncPosS->setText("oops");  // unreadable keeps -999
  f->LabeledEditTopToTackRef->setText("9.82");
  // Changed in the sheet only, while its field is empty. The read must therefore overwrite the 2
  // with the not-given value -1.
  ge.f_B_TACKTOMASTFWD = 2;
  // What an empty or unreadable field gives depends on the measurement: 0 for the chainplates, -1
  // for the mast step and the distance to the mast, -999 for the barber, inhauler and winch
  // positions. The hoist differs again and keeps its previous value, as the second read shows.
  Lire();
  EXPECT_EQ(ge.f_B_TOPCHAINPLATES, 0);
  EXPECT_EQ(ge.f_B_TOPMASTSTEPROOF, -1);
  EXPECT_EQ(ge.f_B_TACKCHAINPLATES, 0);
  EXPECT_EQ(ge.f_B_TACKTOMASTFWD, -1);
  EXPECT_FLOAT_EQ(ge.f_B_BarberCarPos, 0.8f);
  EXPECT_EQ(ge.f_B_WinchPosV, -999);
  EXPECT_EQ(ge.f_B_InhaulerAncPosS, -999);
  EXPECT_FLOAT_EQ(ge.f_B_TopToTackPtLuffMax, 9.82f);
  EXPECT_EQ(ge.f_B_TACKMARGIN, 0);

  f->LabeledEditTopToTackRef->setText("abc");  // an unreadable length keeps the value
  f->LabeledEditTackToMastFwd->setText("2.9");
  Lire();
  EXPECT_FLOAT_EQ(ge.f_B_TopToTackPtLuffMax, 9.82f);
  EXPECT_FLOAT_EQ(ge.f_B_TACKTOMASTFWD, 2.9f);
}

TEST_F(GeKwoWindow, PercentagesAndAngles) {
  // Stored as a fraction and shown as a percentage, 0.4 as "40.0". The lateral direction is stored
  // in degrees and shown unchanged.
  ge.f_B_ClewDefSheetDir = 0.4f;
  ge.f_B_ClewDefSheetDirLatDeg = 12.5f;
  Remplir();
  EXPECT_EQ(f->LabeledEditClewDefSheetDir->text(), "40.0");
  EXPECT_EQ(f->LabeledEditClewDefSheetDirLat->text(), "12.5");
  struct Cas {
    const char* texte;
    float fraction;
  };
  // An unreadable percentage gives the fixed 0.5. It does not keep the 0.335 left by the row
  // before.
  for (const Cas& c : {Cas{"40", 0.4f}, Cas{"33.5", 0.335f}, Cas{"forty", 0.5f}}) {
    f->LabeledEditClewDefSheetDir->setText(c.texte);
    Lire();
    EXPECT_NEAR(ge.f_B_ClewDefSheetDir, c.fraction, 1e-6) << c.texte;
  }

  // With the ring method the barber's vertical and sideways are angles, stored in radians.
  ge.f_B_BarberRingMeasurementMethod = 1;
  ge.f_B_BarberAndInHauler = true;
  Remplir();
  f->EditBarberBlockPosV->setText("25");
  f->EditBarberBlockPosS->setText("10");
  f->EditBarberBlockPosL->setText("0.1");
  Lire();
  EXPECT_NEAR(ge.f_B_BarberBlockPosV, 25 * std::numbers::pi / 180, 1e-6);
  EXPECT_NEAR(ge.f_B_BarberBlockPosV, 0.436, 1e-3);
  EXPECT_NEAR(ge.f_B_BarberBlockPosS, 10 * std::numbers::pi / 180, 1e-6);
  EXPECT_FLOAT_EQ(ge.f_B_BarberBlockPosL, 0.1f);
  Remplir();
  EXPECT_EQ(f->EditBarberBlockPosV->text(), "25.0");
  EXPECT_EQ(f->EditBarberBlockPosS->text(), "10.0");
  EXPECT_EQ(f->EditBarberBlockPosL->text(), "0.100");
  EXPECT_EQ(f->LabelBarberRing->text(), "Barber");
  EXPECT_EQ(f->LabelLongi0->text(), "Length");
  EXPECT_EQ(f->LabelSideways2->text(), "Lat. angle");

  // Without it they are lengths.
  ge.f_B_BarberRingMeasurementMethod = 0;
  ge.f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
  Remplir();
  EXPECT_EQ(f->EditBarberBlockPosV->text(), "0.436");
  EXPECT_EQ(f->LabelBarberRing->text(), "Barber block/ring pos. (from aft track)");
  EXPECT_EQ(f->LabelSideways0->text(), "Sideways");
  EXPECT_EQ(f->LabelSideways0->toolTip(), "");
  f->EditBarberBlockPosV->setText("0.25");
  Lire();
  EXPECT_FLOAT_EQ(ge.f_B_BarberBlockPosV, 0.25f);
}

TEST_F(GeKwoWindow, FootLPAndOverlapOpenOnTheGivenOne) {
  // A negative value marks the measurement as not given. Both the overlap and the LP are given
  // here, and the overlap is the one shown.
  ge.f_S_FOOT = -1;
  ge.f_S_OVERLAP = 150;
  ge.f_S_LPSAIL = 6;
  Remplir();
  EXPECT_TRUE(f->RadioButtonRecouvrement->isChecked());
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "150.000");
  EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "%");
  // Reading back keeps only the selected form and marks the other two -1, so the LP of 6 is
  // dropped from the sheet.
  Lire();
  EXPECT_EQ(ge.f_S_OVERLAP, 150);
  EXPECT_EQ(ge.f_S_FOOT, -1);
  EXPECT_EQ(ge.f_S_LPSAIL, -1);

  ge.f_S_OVERLAP = -1;
  // The LP was erased by the read above and is put back, now as the only one given.
  ge.f_S_LPSAIL = 6;
  Remplir();
  EXPECT_TRUE(f->RadioButtonLP->isChecked());
  EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "m");
  // The number in the field does not say what it measures; the radio button does. The 4.2 typed
  // next is stored as the foot because of this choice.
  f->RadioButtonFoot->setChecked(true);
  EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "m");
  f->LabeledEditFootOrLP->setText("4.2");
  Lire();
  EXPECT_FLOAT_EQ(ge.f_S_FOOT, 4.2f);
  EXPECT_EQ(ge.f_S_LPSAIL, -1);
  EXPECT_EQ(ge.f_S_OVERLAP, -1);
}

TEST_F(GeKwoWindow, RefusedEntriesBecomeAnOverlapOfAHundred) {
  Remplir();
  f->InitValuesFromBoatPC(&bateau);
  f->RadioButtonSailMeasurements->setChecked(true);
  // 100 % of a J of 4 is a foot of 4. The empty luff takes 0.95 of the stay, which puts the head
  // 3.8 aft and 11.4 up, so the leech is about 11.402.
  const double leech100 = std::hypot(0.2, 11.4);  // overlap 100 % of J 4 on I 12
  struct Cas {
    QRadioButton* radio;
    const char* texte;
    bool messages;
    const char* message;
  };
  // 20 and 400 are refused themselves, as are zero, negative and unreadable entries. The overlap
  // and the LP each have a message, given only when messages are asked for. A refused foot is
  // replaced silently in both modes.
  const Cas cas[] = {
      {f->RadioButtonRecouvrement, "20", true, kTexteOverlapInvalide},
      {f->RadioButtonRecouvrement, "400", true, kTexteOverlapInvalide},
      {f->RadioButtonRecouvrement, "400", false, nullptr},
      {f->RadioButtonRecouvrement, "lots", true, kTexteOverlapInvalide},
      {f->RadioButtonLP, "0", true, kTexteLPInvalide},
      {f->RadioButtonLP, "-2", false, nullptr},
      {f->RadioButtonFoot, "0.00001", true, nullptr},
      {f->RadioButtonFoot, "long", true, nullptr},
  };
  for (const Cas& c : cas) {
    // Each row counts its own messages, so those of the row before are removed first.
    dialogues.clear();
    c.radio->setChecked(true);
    f->LabeledEditFootOrLP->setText(c.texte);
    f->EstimateLeech(c.messages, 0);
    // The form changes along with the number: a refused LP or foot also moves the selection to the
    // overlap, because 100 only makes sense as a percentage.
    EXPECT_TRUE(f->RadioButtonRecouvrement->isChecked()) << c.texte;
    EXPECT_EQ(f->LabeledEditFootOrLP->text(), "100") << c.texte;
    EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "%");
    EXPECT_NEAR(LireGe(f->LabeledEditLeech), leech100, 1e-3) << c.texte;
    if (c.message) {
      ASSERT_EQ(dialogues.texts().size(), 1u) << c.texte;
      EXPECT_EQ(dialogues.texts()[0], c.message);
    } else {
      EXPECT_TRUE(dialogues.texts().empty()) << c.texte;
    }
  }
  EXPECT_EQ(std::string(kTexteOverlapInvalide), "Overlap is not valid.\r(between 20 and 400%)");

  // The bounds are exclusive: just inside is taken.
  dialogues.clear();
  f->LabeledEditFootOrLP->setText("20.5");
  f->EstimateLeech(true, 0);
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "20.5");
  EXPECT_TRUE(dialogues.texts().empty());
  // An unreadable LP falls back to the boat's.
  f->RadioButtonLP->setChecked(true);
  // Unlike "0", a text that does not read keeps the LP form and uses the boat's 6. On the deck
  // this is 6 · √10 / 3 = 6.325, so the leech is the hypotenuse of 2.525 and 11.4, about 11.676.
  f->LabeledEditFootOrLP->setText("?");
  f->EstimateLeech(true, 0);
  EXPECT_TRUE(f->RadioButtonLP->isChecked());
  EXPECT_NEAR(LireGe(f->LabeledEditLeech), std::hypot(6 * std::sqrt(10.0) / 3 - 3.8, 11.4), 1e-3);
}

TEST_F(GeKwoWindow, LuffAndLeechEstimatesFollowTheAttachment) {
  Remplir();
  f->RadioButtonSailMeasurements->setChecked(true);
  // A witness value. The estimates need a boat, and without one they must leave both the field and
  // the measurement mode untouched.
  f->LabeledEditLuff->setText("1.0");
  f->SpeedButtonEstimateMeasurement->click();  // no boat: nothing
  f->ButtonEstimateLeech->click();
  f->SpeedButtonUseLPBoatClick();
  EXPECT_EQ(f->LabeledEditLuff->text(), "1.0");
  EXPECT_TRUE(f->RadioButtonMeasurementMode->isChecked());

  f->InitValuesFromBoatPC(&bateau);
  struct Cas {
    QRadioButton* radio;
    double I, J;
  };
  // Each button selects its own pair of the boat. The stays are √160, √109 and √205, so the luffs
  // at 0.95 of them are about 12.017, 9.918 and 13.602.
  for (const Cas& c : {Cas{f->RadioButtonUseIJGenoa, 12, 4}, Cas{f->RadioButtonUseIJStaysail, 10, 3},
                       Cas{f->RadioButtonUseIJAsy, 13, 6}}) {
    c.radio->setChecked(true);
    f->RadioButtonFoot->setChecked(true);
    f->LabeledEditFootOrLP->setText("4");
    // Ticked so that the check below can see the estimate untick it. The estimate also switches to
    // the mode based on I, J, P and E.
    f->CheckBoxCustomLeechRoach->setChecked(true);
    f->SpeedButtonEstimateMeasurement->click();
    const t_etaiGe etai = ForestayLengthAndAngleGe(c.I, c.J, 0);
    EXPECT_NEAR(LireGe(f->LabeledEditLuff), 0.95 * etai.longueur, 1e-3) << c.I;
    EXPECT_NEAR(LireGe(f->LabeledEditHead_s), 0.01, 1e-6);
    // A luff of 0 makes the model use 0.95 of the stay, the same luff the window has just written,
    // so both must reach the same leech.
    EXPECT_NEAR(LireGe(f->LabeledEditLeech), ComputeLeechLengthGe(0, etai, c.J, kEcouteParBordure, 4), 1e-3) << c.I;
    EXPECT_FALSE(f->CheckBoxCustomLeechRoach->isChecked());
    EXPECT_TRUE(f->RadioButtonModeIJPE->isChecked());
    // "Estimate  leech" with the luff emptied takes 0.95 of the stay.
    f->LabeledEditLuff->clear();
    f->LabeledEditLeech->clear();
    f->ButtonEstimateLeech->click();
    EXPECT_NEAR(LireGe(f->LabeledEditLeech), ComputeLeechLengthGe(0, etai, c.J, kEcouteParBordure, 4), 1e-3);
  }
  EXPECT_TRUE(dialogues.texts().empty());

  // Degenerate stays write numbers, never NaN.
  bateau.f_I = 0;
  bateau.f_J = 0;
  f->RadioButtonUseIJGenoa->setChecked(true);
  f->SpeedButtonEstimateMeasurement->click();
  EXPECT_FALSE(std::isnan(LireGe(f->LabeledEditLuff)));
  EXPECT_EQ(f->LabeledEditLuff->text(), "0.000");
  EXPECT_NE(f->LabeledEditLeech->text().toLower(), "nan");
}

TEST_F(GeKwoWindow, AutomaticModeEstimatesFromTheBoatsLP) {
  Remplir();
  f->LaunchActionsModeAuto(1);  // no boat: nothing
  EXPECT_TRUE(f->RadioButtonBoatMeasurements->isChecked());
  f->InitValuesFromBoatPC(&bateau);
  // One call selects the sail measurements and the LP form, takes the boat's LP of 6 and estimates
  // the luff and the leech from I 12 and J 4.
  f->LaunchActionsModeAuto(1);
  EXPECT_TRUE(f->RadioButtonSailMeasurements->isChecked());
  EXPECT_TRUE(f->RadioButtonLP->isChecked());
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "6.000");
  EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "m");
  EXPECT_TRUE(f->RadioButtonModeIJPE->isChecked());
  const t_etaiGe etai = ForestayLengthAndAngleGe(12, 4, 0);
  EXPECT_NEAR(LireGe(f->LabeledEditLuff), 0.95 * etai.longueur, 1e-3);
  EXPECT_NEAR(LireGe(f->LabeledEditLeech), ComputeLeechLengthGe(0, etai, 4, kEcouteParLP, 6), 1e-3);
  // A boat LP of 0 is refused without a message.
  bateau.f_LP = 0;
  f->LaunchActionsModeAuto(1);
  EXPECT_TRUE(f->RadioButtonRecouvrement->isChecked());
  EXPECT_TRUE(dialogues.texts().empty());
}

TEST_F(GeKwoWindow, DesignInputsFootWinsAndAGivenLeechReplacesTheEstimate) {
  Remplir();
  f->InitValuesFromBoatPC(&bateau);
  TStringList noms, valeurs;
  t_listeTypeMesure types;
  t_listeUniteMesure unites;
  // The four lists are parallel: an input is the same position in each of them. Adding to all of
  // them in one place keeps them in step.
  auto ajouter = [&](const char* n, const char* v) {
    noms.Add(n);
    valeurs.Add(v);
    types.ajouter(TM_LONGUEUR);
    unites.ajouter(TU_M);
  };
  ajouter("LP", "6.5");
  ajouter("bordure", "4.5");
  ajouter("Luff", "11.0");
  // Both an LP and a foot are given, and the foot is taken. No leech is given, so it is estimated
  // from the luff of 11 and the foot of 4.5: 1.021 horizontally and 10.436 vertically, about
  // 10.485.
  f->InitFromInfosTrmParamValues(noms, valeurs, types, unites);
  EXPECT_TRUE(f->RadioButtonFoot->isChecked());
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "4.500");
  EXPECT_EQ(f->LabeledEditLuff->text(), "11.000");
  const t_etaiGe etai = ForestayLengthAndAngleGe(12, 4, 0);
  EXPECT_NEAR(LireGe(f->LabeledEditLeech), ComputeLeechLengthGe(11, etai, 4, kEcouteParBordure, 4.5), 1e-3);
  EXPECT_EQ(f->LabeledEditHead_s->text(), "0.010");

  // The first three inputs are still in the lists, so the estimate would come out as before. The
  // given 10.9 takes its place.
  ajouter("chute", "10.9");
  f->InitFromInfosTrmParamValues(noms, valeurs, types, unites);
  EXPECT_EQ(f->LabeledEditLeech->text(), "10.900");

  TStringList n2, v2;
  t_listeTypeMesure t2;
  t_listeUniteMesure u2;
  // Written "Lp" here and "LP" above: the case of the name does not matter. With the foot too
  // small to count, the LP is used.
  n2.Add("Lp");
  v2.Add("7.0");
  t2.ajouter(TM_LONGUEUR);
  u2.ajouter(TU_M);
  n2.Add("Foot");
  v2.Add("0.0005");  // not above 0.001: ignored
  t2.ajouter(TM_LONGUEUR);
  u2.ajouter(TU_M);
  f->InitFromInfosTrmParamValues(n2, v2, t2, u2);
  EXPECT_TRUE(f->RadioButtonLP->isChecked());
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "7.000");
}

TEST_F(GeKwoWindow, SampleValuesByTrackType) {
  Remplir();
  auto presser = [](QWidget* w, Qt::KeyboardModifiers m) {
    QMouseEvent ev(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &ev);
  };
  // Shift alone leaves the field as it was; both modifiers are needed to fill the samples.
  presser(f->LabeledEditTopToTackRef, Qt::ShiftModifier);
  EXPECT_EQ(f->LabeledEditTopToTackRef->text(), "0.000");
  struct Cas {
    int32_t index;
    const char *hautAvant, *hautArriere, *amureAvant, *amureArriere, *axeAvant, *axeArriere, *rollerPiste;
  };
  // Type 3 gets the same samples as type 0, including those for the aft rows it hides. Types 1 and
  // 2 have values of their own.
  const Cas cas[] = {{0, "9.78", "9.86", "3.0", "4.0", "0.7", "0.7", "0.4"},
                     {3, "9.78", "9.86", "3.0", "4.0", "0.7", "0.7", "0.4"},
                     {1, "9.78", "9.75", "3.0", "2.95", "0.75", "0.35", "0.15"},
                     {2, "9.68", "9.66", "2.8", "2.8", "0.6", "0.0", "0.15"}};
  for (const Cas& c : cas) {
    f->ComboBoxClewAttachmentType->setCurrentIndex(c.index);
    // Filled beforehand to show that the samples also empty the measurements they leave not given.
    f->LabeledEditTopMastStepRoof->setText("1");
    f->EditWinchPosL->setText("1");
    // Odd types press one field and even types another, since the whole set must be filled
    // whichever of them is pressed.
    presser(c.index % 2 ? f->LabeledEditTopRollerFwd : f->LabeledEditTopToTackRef,
            Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(f->LabeledEditTopRollerFwd->text(), c.hautAvant) << c.index;
    EXPECT_EQ(f->LabeledEditTopRollerAft->text(), c.hautArriere) << c.index;
    EXPECT_EQ(f->LabeledEditTackRollerFwd->text(), c.amureAvant) << c.index;
    EXPECT_EQ(f->LabeledEditTackRollerAft->text(), c.amureArriere) << c.index;
    EXPECT_EQ(f->LabeledEditCenterLineRollerFwd->text(), c.axeAvant) << c.index;
    EXPECT_EQ(f->LabeledEditCenterLineRollerAft->text(), c.axeArriere) << c.index;
    EXPECT_EQ(f->LabeledEditClewDefDistRollerRollerFwd->text(), c.rollerPiste) << c.index;
    EXPECT_EQ(f->LabeledEditTopToTackRef->text(), "9.82");
    EXPECT_EQ(f->LabeledEditTopChainplates->text(), "9.88");
    EXPECT_EQ(f->LabeledEditTopMastStepRoof->text(), "");
    EXPECT_EQ(f->LabeledEditClewDefSheetDir->text(), "40.0");
    EXPECT_EQ(f->LabeledEditTopHoundDistance->text(), "0.20");
    EXPECT_EQ(f->EditWinchPosL->text(), "");
    EXPECT_TRUE(f->RadioButtonClewDefCarPosition->isChecked());
  }

  // The barber variants: car by track, ring by the measurement method.
  struct CasBarber {
    int32_t index, ring;
    const char *car, *v, *s;
  };
  for (const CasBarber& c : {CasBarber{0, 0, "0.8", "0.1", ""}, CasBarber{1, 0, "0.1", "0.1", ""},
                             CasBarber{0, 1, "0.8", "25.0", "10.0"}}) {
    // The method is set in the sheet without a Remplir, so the sample fill has to look it up
    // there. With method 1 the vertical and sideways samples are angles, 25 and 10. With method 0
    // the vertical one is a length and the sideways one stays empty.
    ge.f_B_BarberRingMeasurementMethod = c.ring;
    f->CheckBoxBarberAndInHauler->setChecked(true);
    f->ComboBoxClewAttachmentType->setCurrentIndex(c.index);
    f->LabeledEditFillSampleDataMouseDown(int(Qt::ShiftModifier | Qt::ControlModifier));
    EXPECT_EQ(f->EditBarberBlockPosL->text(), "0.1");
    EXPECT_EQ(f->EditBarberCarPos->text(), c.car) << c.index << c.ring;
    EXPECT_EQ(f->EditBarberBlockPosV->text(), c.v) << c.index << c.ring;
    EXPECT_EQ(f->EditBarberBlockPosS->text(), c.s) << c.index << c.ring;
    EXPECT_EQ(f->EditInhaulerAncPosL->text(), "");
  }

  presser(f->LabeledEditLuff, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(f->LabeledEditLuff->text(), "10.0");
  EXPECT_EQ(f->LabeledEditLeech->text(), "9.6");
  EXPECT_EQ(f->LabeledEditFootOrLP->text(), "4.0");
  EXPECT_EQ(f->LabeledEditHead_s->text(), "0.01");
}

TEST_F(GeKwoWindow, PadEyeAndTrackTypesThroughTheCombo) {
  Remplir();
  // Chosen first so that the change to the fixed point has something to undo. That type leaves
  // only the car position and hides the other three choices, so the selection must not remain on
  // one of them.
  f->RadioButtonClewDefLP->setChecked(true);
  f->ComboBoxClewAttachmentType->setCurrentIndex(kPointFixe);
  EXPECT_EQ(f->ComboBoxClewAttachmentType->currentText(), "Pad eye /  Fixed point");
  EXPECT_TRUE(f->RadioButtonClewDefCarPosition->isChecked());
  // isHidden tells whether the control itself was hidden. isVisible would be false for every
  // control here, because the window is not shown in this test.
  for (QRadioButton* r : {f->RadioButtonClewDefTackRefDist, f->RadioButtonClewDefLP, f->RadioButtonClewDefFoot})
    EXPECT_TRUE(r->isHidden());
  for (QLineEdit* e : {f->LabeledEditTopRollerAft, f->LabeledEditTackRollerAft, f->LabeledEditCenterLineRollerAft})
    EXPECT_TRUE(TFormGeometryGeKwo::LigneMasquee(e));
  EXPECT_EQ(f->Legende(f->LabeledEditClewDefDistRollerRollerFwd), "");
  EXPECT_TRUE(f->SousPanneaux[kSpRollerToTrack]->isHidden());
  EXPECT_EQ(f->Legende(f->LabeledEditTackRollerFwd), "... barber anc.");

  // On this type the aft rows return for the top and the tack and stay hidden for the centreline,
  // as in the caption table.
  f->ComboBoxClewAttachmentType->setCurrentIndex(kPisteAutoVireur);
  EXPECT_FALSE(TFormGeometryGeKwo::LigneMasquee(f->LabeledEditTopRollerAft));
  EXPECT_TRUE(TFormGeometryGeKwo::LigneMasquee(f->LabeledEditCenterLineRollerAft));
  EXPECT_EQ(f->Legende(f->LabeledEditTackRollerAft), "... mid track");
  EXPECT_EQ(f->Legende(f->LabeledEditClewDefDistRollerRollerFwd), "Dist. roller to outer track");

  f->ComboBoxClewAttachmentType->setCurrentIndex(kPisteLongitudinale);
  EXPECT_FALSE(f->RadioButtonClewDefFoot->isHidden());
  EXPECT_FALSE(TFormGeometryGeKwo::LigneMasquee(f->LabeledEditCenterLineRollerAft));

  // The barber box and the clew choices drive the sub-panels of the real window.
  f->CheckBoxBarberAndInHauler->click();
  EXPECT_EQ(f->RadioButtonClewDefCarPosition->text(), "From block/ring");
  EXPECT_FALSE(f->EditBarberBlockPosL->isHidden());
  f->RadioButtonClewDefFoot->click();
  EXPECT_TRUE(f->EditBarberBlockPosL->isHidden());
  EXPECT_EQ(f->Legende(f->LabeledEditClewDefFootOrLP), "Foot");
  // Rebuilds the stack from the panels really shown, in enum order, to compare it with the row of
  // the stacking table for the same choices.
  std::vector<t_sousPanneauGe> visibles;
  for (int32_t k = 0; k < kNbSousPanneauxGe; ++k)
    if (!f->SousPanneaux[k]->isHidden()) visibles.push_back(t_sousPanneauGe(k));
  EXPECT_EQ(PileTexte(visibles), "CD SD SL BS BC CH RG IW");
  f->RadioButtonClewDefLP->click();
  EXPECT_FALSE(f->SpeedButtonUseLPBoat->isHidden());
  // Nothing on a track change while the window is not connected.
  f->f_interfaceConnected = false;
  f->ComboBoxClewAttachmentType->setCurrentIndex(kPointFixe);
  EXPECT_EQ(f->Legende(f->LabeledEditTackRollerFwd), "... front track");
  f->f_interfaceConnected = true;
}

TEST_F(GeKwoWindow, TipPicturesFollowTheStateAndHoverPairsTheTackRefPicturesTheOtherWayRound) {
  ge.f_B_ClewDefMode = kChoixDistanceAmure;
  Remplir();
  f->show();
  // Full object names of the pictures not hidden, in enum order, so the first picture comes before
  // the clew picture.
  auto nom = [this] {
    std::string s;
    for (int32_t k = 0; k < kNbImagesGe; ++k)
      if (!f->Images[k]->isHidden()) s += (s.empty() ? "" : " ") + f->Images[k]->objectName().toStdString();
    return s;
  };
  EXPECT_EQ(nom(), "ImageGenoaMeasurementTips1_A ImageGenoaMeasurementTipsClew_TackRefB");
  // Enter and Leave are sent straight to the control, so the test does not depend on where the
  // mouse is. Enter shows the preview and Leave must bring back the resting pictures.
  QEvent entree(QEvent::Enter);
  QApplication::sendEvent(f->RadioButtonTackRefIsTack, &entree);
  EXPECT_EQ(nom(), "ImageGenoaMeasurementTips1_A ImageGenoaMeasurementTipsClew_TackRefA");
  QEvent sortie(QEvent::Leave);
  QApplication::sendEvent(f->RadioButtonTackRefIsTack, &sortie);
  EXPECT_EQ(nom(), "ImageGenoaMeasurementTips1_A ImageGenoaMeasurementTipsClew_TackRefB");
  QApplication::sendEvent(f->RadioButtonClewDefFoot, &entree);
  EXPECT_EQ(nom(), "ImageGenoaMeasurementTips1_A ImageGenoaMeasurementTipsClew_Foot");
  QApplication::sendEvent(f->RadioButtonClewDefFoot, &sortie);
  f->RadioButtonTackRefIsForestayDeckAttachment->click();
  // The pictures are then those at rest for the new reference, 1_B with TackRefA, and not the
  // pairing of a hover preview.
  f->CompMouseEnter();
  EXPECT_EQ(nom(), "ImageGenoaMeasurementTips1_B ImageGenoaMeasurementTipsClew_TackRefA");
  f->RadioButtonSailMeasurements->click();
  dialogues.clear();
  EXPECT_EQ(nom(), "");
  f->hide();
}

TEST_F(GeKwoWindow, UseBoatLPAndDefaults) {
  Remplir();
  f->RadioButtonClewDefLP->setChecked(true);
  // A witness value: without a boat the button must leave it alone.
  f->LabeledEditClewDefFootOrLP->setText("1");
  f->SpeedButtonUseLPBoat->click();  // no boat: nothing
  EXPECT_EQ(f->LabeledEditClewDefFootOrLP->text(), "1");
  f->InitValuesFromBoatPC(&bateau);
  f->SpeedButtonUseLPBoat->click();
  EXPECT_EQ(f->LabeledEditClewDefFootOrLP->text(), "6.000");
  f->LabeledEditClewDefFootOrLP->setText("5.5");
  // This call only completes what is missing, unlike the button, which replaces the field. Spaces
  // count as missing, as the next step shows.
  f->GetDefaultValuesFromBoatPC(&bateau);  // not empty: kept
  EXPECT_EQ(f->LabeledEditClewDefFootOrLP->text(), "5.5");
  f->LabeledEditClewDefFootOrLP->setText("  ");
  f->GetDefaultValuesFromBoatPC(&bateau);
  EXPECT_EQ(f->LabeledEditClewDefFootOrLP->text(), "6.000");
  // Having no boat is accepted, and the 6.000 already in the field remains to be read below.
  f->GetDefaultValuesFromBoatPC(nullptr);
  Lire();
  // Mode 2 is the LP. The foot shares its field with the LP, so the form that is not selected is
  // stored as -1.
  EXPECT_EQ(ge.f_B_ClewDefMode, 2);
  EXPECT_FLOAT_EQ(ge.f_B_ClewDefLP, 6);
  EXPECT_EQ(ge.f_B_ClewDefFoot, -1);
  EXPECT_EQ(ge.f_B_ClewDefDistanceRollerToRollerFwd, 0);
}

TEST_F(GeKwoWindow, HintsDependOnTheTrackType) {
  // Two parallel lists: the hint at a position belongs to the key at the same position.
  TStringList cles, textes;
  for (const auto& [cle, texte] :
       {std::pair{"#Genoa_BM_TopRollerFwd", "front"}, {"#Genoa_BM_TopRollerOuter", "outer"},
        {"#Genoa_BM_TopBarberAnc", "anchor"}, {"#Genoa_BM_TopRollerMid", "mid"}, {"#Genoa_BM_TopRollerAft", "aft"},
        {"#Genoa_BM_ClewDefFromRing", "from ring"}, {"#Genoa_BM_ClewDefCarPosition", "car"},
        {"#Genoa_SM_FootOrLP", "foot or LP"}, {"#Genoa_Comment", ""}}) {
    cles.Add(cle);
    textes.Add(texte);
  }
  struct Cas {
    int32_t index;
    const char *avant, *arriere;
  };
  for (const Cas& c : {Cas{0, "front", "aft"}, Cas{2, "outer", "mid"}, Cas{3, "anchor", "aft"}}) {
    // The type is selected before the hints are given, because the key looked up for a row depends
    // on the track. Type 3 has its own key for the front row and uses the ordinary aft key for the
    // other.
    f->ComboBoxClewAttachmentType->setCurrentIndex(c.index);
    f->set_Hints(&cles, &textes);
    EXPECT_EQ(f->LabeledEditTopRollerFwd->toolTip(), c.avant) << c.index;
    EXPECT_EQ(f->LabeledEditTopRollerAft->toolTip(), c.arriere) << c.index;
  }
  EXPECT_EQ(f->RadioButtonClewDefCarPosition->toolTip(), "from ring");
  f->CheckBoxBarberAndInHauler->setChecked(true);
  // Applies the lists already given to set_Hints again for the new state of the controls. Both
  // lists live until the end of the test.
  f->ApplyHints();
  EXPECT_EQ(f->RadioButtonClewDefCarPosition->toolTip(), "car");
  EXPECT_EQ(f->LabeledEditSailMesFootAngle->toolTip(), "foot or LP");
  EXPECT_EQ(f->MemoComment->toolTip(), "");
}

TEST_F(GeKwoWindow, UnitCaptionsGreyFieldsAndLayout) {
  t_unitesGeometrie u = MetresGe();
  // Only the unit for large lengths changes, after the window was built. The captions must take it
  // up when the window is shown.
  u.large = TU_FOOT;
  SetUnitesGeometrie(u);
  f->show();
  EXPECT_EQ(f->TBXLabelRigMeasurements->text(), "Measurements: (ft)");
  EXPECT_EQ(f->TBXLabelSailMeasurements->text(), "Measurements: (ft)");
  EXPECT_EQ(f->LabelSailMesTackSetUnit->text(), "ft");
  EXPECT_EQ(f->Legende(f->LabeledEditLeechRoachMaxCamberPosition), "Max position (ft)");
  EXPECT_EQ(f->LabelUnitFootLPOverlap->text(), "ft");
  f->hide();
  // Back to metres before the remaining checks, which fill the window again.
  SetUnitesGeometrie(MetresGe());

  // With the box ticked these positions come from the boat, and their text turns grey to show it.
  // The unticked state is checked first so that grey is not simply the usual colour.
  f->CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->setChecked(false);
  EXPECT_NE(f->LabeledEditTackToMastFwd->palette().color(QPalette::Text), QColor(Qt::gray));
  f->CheckBoxUseBoatMeasurementsForSailAttachmentsPosition->setChecked(true);
  EXPECT_EQ(f->LabeledEditTackToMastFwd->palette().color(QPalette::Text), QColor(Qt::gray));
  EXPECT_EQ(f->LabeledEditTopHoundDistance->palette().color(QPalette::Text), QColor(Qt::gray));
  EXPECT_EQ(f->LabeledEditTopMastStepRoof->palette().color(QPalette::Text), QColor(Qt::gray));

  // Rig measurements: the tack reference only when the sheet offers the choice.
  ge.f_B_TACKREFMODE_letUserChoose = false;
  Remplir();
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements2->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelClewAttachmentType->isHidden());
  EXPECT_TRUE(f->TBXAlignmentPanelEstimateMeasurement->isHidden());
  ge.f_B_TACKREFMODE_letUserChoose = true;
  // The two modes exchange their panels: the rig and clew panels disappear and the estimate and
  // sail panels take their place.
  ge.f_ISBOATMEASUREMENT = 0;
  Remplir();
  EXPECT_TRUE(f->TBXAlignmentPanelBoatMeasurements1->isHidden());
  EXPECT_TRUE(f->TBXAlignmentPanelClewAttachmentType->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelEstimateMeasurement->isHidden());
  EXPECT_FALSE(f->TBXAlignmentPanelSailMeasurements->isHidden());
  // Positions in the column layout: the estimate must come directly after the sail attachments.
  auto* colonne = f->TBXAlignmentPanelMainContainer->layout();
  EXPECT_EQ(colonne->indexOf(f->TBXAlignmentPanelSailAttachments), 2);
  EXPECT_EQ(colonne->indexOf(f->TBXAlignmentPanelEstimateMeasurement), 3);
}

TEST_F(GeKwoWindow, CheckInputValuesUsesAScratchSheet) {
  ge.f_identificateur = "OLD";
  ge.f_B_TopToTackPtLuffMax = 9;
  Remplir();
  // 0 is refused as a hoist while the sheet has a valid 9, so an error can only come from the
  // typed value.
  f->LabeledEditTopToTackRef->setText("0");
  f->LabeledEditMeasurementID->setText("  JIB 1 ");
  std::string erreurs, ident;
  // The entries are checked without being stored. The identifier is returned without its outer
  // spaces, and the sheet keeps both its name and its hoist.
  EXPECT_FALSE(f->CheckInputValues(erreurs, ident));
  EXPECT_EQ(ident, "JIB 1");
  EXPECT_NE(erreurs.find("Max hoist to tack"), std::string::npos);
  EXPECT_EQ(ge.f_identificateur, "OLD");
  EXPECT_EQ(ge.f_B_TopToTackPtLuffMax, 9);
}

TEST_F(GeKwoWindow, EveryHintKeyReachesItsControlOnTheLongitudinalTrack) {
  const std::pair<QWidget*, const char*> cles[] = {
      {f->LabeledEditTopRollerFwd, "#Genoa_BM_TopRollerFwd"},
      {f->LabeledEditTopRollerAft, "#Genoa_BM_TopRollerAft"},
      {f->LabeledEditTopChainplates, "#Genoa_BM_TopChainplates"},
      {f->LabeledEditTopToTackRef, "#Genoa_BM_TopToTackPt"},
      {f->LabeledEditTopMastStepRoof, "#Genoa_BM_TopMastStepRoof"},
      {f->RadioButtonTackRefIsTack, "#Genoa_BM_TackRefIsTack"},
      {f->RadioButtonTackRefIsForestayDeckAttachment, "#Genoa_BM_TackRefIsForestayDeckAttachment"},
      {f->LabeledEditTackRollerFwd, "#Genoa_BM_TackRefRollerFwd"},
      {f->LabeledEditTackRollerAft, "#Genoa_BM_TackRefRollerAft"},
      {f->LabeledEditTackChainplates, "#Genoa_BM_TackRefChainplates"},
      {f->LabeledEditTackToMastFwd, "#Genoa_BM_TackRefToMastFwd"},
      {f->LabeledEditCenterLineRollerFwd, "#Genoa_BM_BoatAxisToRollerFwd"},
      {f->LabeledEditCenterLineRollerAft, "#Genoa_BM_BoatAxisToRollerAft"},
      {f->LabeledEditTackSetOrDrumHeight, "#Genoa_BM_TackSetOrDrumHeight"},
      {f->LabeledEditHeadMargin, "#Genoa_BM_HeadMargin"},
      {f->LabeledEditTopHoundDistance, "#Genoa_BM_TopHoundDistance"},
      {f->LabeledEditHead_b, "#Genoa_BM_HeadLength"},
      {f->RadioButtonClewDefCarPosition, "#Genoa_BM_ClewDefFromRing"},  // the barber box unchecked
      {f->RadioButtonClewDefTackRefDist, "#Genoa_BM_ClewDefTackRefDist"},
      {f->RadioButtonClewDefLP, "#Genoa_BM_ClewDefLP"},
      {f->RadioButtonClewDefFoot, "#Genoa_BM_ClewDefFoot"},
      {f->LabeledEditClewDefDistRollerRollerFwd, "#Genoa_BM_ClewDefDistRollerRollerFwd"},
      {f->LabeledEditClewDefClewMargin, "#Genoa_BM_ClewDefClewMargin"},
      {f->LabeledEditClewDefFootOrLP, "#Genoa_BM_ClewDefFootOrLP"},
      {f->LabeledEditClewDefClewHeight, "#Genoa_BM_ClewDefClewHeight"},
      {f->LabeledEditClewDefSheetDir, "#Genoa_BM_ClewDefSheetDir"},
      {f->LabeledEditClewDefSheetDirLat, "#Genoa_BM_ClewDefSheetDirLat"},
      {f->LabeledEditFootOrLP, "#Genoa_SM_FootOrLP"},
      {f->LabeledEditLuff, "#Genoa_SM_Luff"},
      {f->LabeledEditLeech, "#Genoa_SM_Leech"},
      {f->LabeledEditHead_s, "#Genoa_SM_HeadLength"},
      {f->CheckBoxCustomLeechRoach, "#Genoa_CustomLeechRoach"},
      {f->LabeledEditLeechRoachMaxCamberValue, "#Genoa_LeechRoachMaxCamberValue"},
      {f->LabeledEditLeechRoachMaxCamberPosition, "#Genoa_LeechRoachMaxCamberPosition"},
      {f->MemoComment, "#Genoa_Comment"},
  };
  // Each hint text contains its own key, so a control connected to the wrong key shows the wrong
  // text instead of passing by chance.
  TStringList champs, textes;
  for (const auto& [controle, cle] : cles) {
    champs.Add(cle);
    textes.Add(std::string("hint of ") + cle);
  }
  f->set_Hints(&champs, &textes);
  for (const auto& [controle, cle] : cles) EXPECT_EQ(controle->toolTip().toStdString(), std::string("hint of ") + cle);
  // The track-dependent keys of the other tracks.
  struct Cas {
    int32_t index;
    QWidget* controle;
    const char* cle;
  };
  // The rows whose key changes with the track. Type 3 changes the front rows only and keeps the
  // ordinary keys for the aft row and the roller distance.
  const Cas parPiste[] = {
      {1, f->LabeledEditTopRollerAft, "#Genoa_BM_TopRollerInner"},
      {1, f->LabeledEditTackRollerFwd, "#Genoa_BM_TackRefRollerOuter"},
      {1, f->LabeledEditCenterLineRollerAft, "#Genoa_BM_BoatAxisToRollerInner"},
      {1, f->LabeledEditClewDefDistRollerRollerFwd, "#Genoa_BM_ClewDefDistRollerRollerOuter"},
      {2, f->LabeledEditTackRollerAft, "#Genoa_BM_TackRefRollerMid"},
      {2, f->LabeledEditCenterLineRollerAft, "#Genoa_BM_BoatAxisToRollerMid"},
      {2, f->LabeledEditCenterLineRollerFwd, "#Genoa_BM_BoatAxisToRollerOuter"},
      {3, f->LabeledEditTackRollerFwd, "#Genoa_BM_TackRefBarberAnc"},
      {3, f->LabeledEditCenterLineRollerFwd, "#Genoa_BM_BoatAxisToBarberAnc"},
      {3, f->LabeledEditTackRollerAft, "#Genoa_BM_TackRefRollerAft"},
      {3, f->LabeledEditClewDefDistRollerRollerFwd, "#Genoa_BM_ClewDefDistRollerRollerFwd"},
  };
  for (const Cas& c : parPiste) {
    // The list has this single key, so the control gets the text only if it looks up exactly that
    // key for the selected type.
    TStringList un, texte;
    un.Add(c.cle);
    texte.Add("track hint");
    // Emptied first, so a hint left by the loop above or by an earlier row cannot satisfy the
    // check.
    c.controle->setToolTip(QString());
    f->ComboBoxClewAttachmentType->setCurrentIndex(c.index);
    f->set_Hints(&un, &texte);
    EXPECT_EQ(c.controle->toolTip(), "track hint") << c.index << " " << c.cle;
  }
}

// ---- Hosted by the boat window

int LireProjetGe(TMemoryStream& p_flux, t_TrimoraViewerProject& p) {
  // The stream was just written, so reading has to start again from the beginning. The callers
  // expect a return of 0.
  p_flux.SetPosition(0);
  t_chaine8 version;
  t_ReelTypeEnum reel = rtSingle;
  return p.LoadFromStream(p_flux, "01012000", false, false, "project.trja", version, reel);
}

TEST(GeKwoHosted, TrackClewAndBarberReachTheProjectAndTheRig) {
  ApplicationGe();
  SetUnitesGeometrie(MetresGe());
  testsupport::ScriptedDialogs dialogues;
  RegisterMeasurementSheetClasses();
  TMemoryStream flux;
  {
    // Lives only in this block, so the sheets edited below come from the stream and not from these
    // objects.
    t_TrimoraViewerProject source;
    auto bateau = std::make_unique<t_BoatGenOD>();
    bateau->f_I = 12;
    bateau->f_J = 4;
    bateau->f_LP = 6;
    source.AjouterPriseCotes(std::move(bateau), -1);
    auto ge = std::make_unique<t_GeKwoOD>();
    ge->f_identificateur = "GENOA";
    // A complete set of hoist and track positions, with different front and aft values on each
    // pair, since the sheet is used at the end to draw the sail and its track.
    ge->f_B_TopToTackPtLuffMax = 11;
    ge->f_B_TackPtToForestayDeckInter = 0.2f;
    ge->f_B_HOUNDTOPDISTANCE = 0.3f;
    ge->f_B_TOPROLLERFWD = 11.5f;
    ge->f_B_TOPROLLERAFT = 12;
    ge->f_B_TACKROLLERFWD = 4;
    ge->f_B_TACKROLLERAFT = 5;
    ge->f_B_CENTERLINEROLLERFWD = 0.8f;
    ge->f_B_CENTERLINEROLLERAFT = 0.9f;
    source.AjouterPriseCotes(std::move(ge), 0);
    source.SaveToStream(flux, "25112025", true, "28082025", "", rtSingle);
  }
  t_TrimoraViewerProject projet;
  ASSERT_EQ(LireProjetGe(flux, projet), 0);
  auto* bateau = dynamic_cast<t_BoatGenOD*>(projet.GetPriseCotesBateau());
  auto* ge = dynamic_cast<t_GeKwoOD*>(projet.GetPriseCotesGenois());
  ASSERT_TRUE(bateau && ge);

  TFormGeometryBoatKwo hote(nullptr, 96);
  auto fenetre = std::make_unique<TFormGeometryGeKwo>(nullptr, 96);
  // The window is handed over to the boat window below; this pointer remains for typing into its
  // controls.
  TFormGeometryGeKwo* voile = fenetre.get();
  voile->SetGeometry(ge);
  voile->SetNewPC(false);
  std::string e;
  voile->FillInterfaceWithGeometry(e);
  hote.associateFormGeometryVoile(std::move(fenetre));
  hote.SetGeometry(bateau);
  hote.SetNewPC(false);
  hote.FillInterfaceWithGeometry(e);
  int appels = 0;
  hote.f_ValidPriseCotesProc = [&](TFormGeometry* p_bateau, TFormGeometry* p_voile, bool, bool, t_PriseCotesOD* p_prise,
                                   const std::string&) {
    ++appels;
    EXPECT_EQ(p_prise, ge);
    p_bateau->FillGeometryWithInterface();
    p_voile->FillGeometryWithInterface();
  };
  hote.show();
  hote.TabControlTop->setCurrentIndex(4);

  // The type is chosen before the barber and the clew so that the panels are already those of this
  // track when the values are typed.
  voile->ComboBoxClewAttachmentType->setCurrentIndex(kPisteTransversale);
  voile->CheckBoxBarberAndInHauler->click();
  voile->RadioButtonClewDefCarPosition->click();
  voile->LabeledEditClewDefClewMargin->setText("0.4");
  voile->EditBarberBlockPosL->setText("0.1");
  voile->EditBarberBlockPosV->setText("0.15");
  voile->EditBarberCarPos->setText("0.3");
  // Typed as a percentage and stored as the fraction 0.45.
  voile->LabeledEditClewDefSheetDir->setText("45");
  hote.TBXItemOk->click();
  ASSERT_EQ(appels, 1);
  EXPECT_TRUE(dialogues.texts().empty());

  // Applied to the edited sheet and to the one read back. The sideways barber position is never
  // typed and must stay at its -999 marker both times, and the aft roller height of 12 must
  // survive the change of track type.
  auto verifier = [](const t_GeKwoOD& g) {
    EXPECT_EQ(g.f_B_ClewAttachmentType, 1);
    EXPECT_TRUE(g.f_B_BarberAndInHauler);
    EXPECT_EQ(g.f_B_ClewDefMode, 0);
    EXPECT_FLOAT_EQ(g.f_B_ClewDefClewMargin, 0.4f);
    EXPECT_FLOAT_EQ(g.f_B_BarberBlockPosL, 0.1f);
    EXPECT_FLOAT_EQ(g.f_B_BarberBlockPosV, 0.15f);
    EXPECT_EQ(g.f_B_BarberBlockPosS, -999);
    EXPECT_FLOAT_EQ(g.f_B_BarberCarPos, 0.3f);
    EXPECT_NEAR(g.f_B_ClewDefSheetDir, 0.45, 1e-6);
    EXPECT_FLOAT_EQ(g.f_B_TOPROLLERAFT, 12);
    EXPECT_EQ(g.f_identificateur, "GENOA");
  };
  verifier(*ge);
  TMemoryStream ecrit;
  // The second save and load goes into a separate project, so its sheet shows what was really
  // written.
  projet.SaveToStream(ecrit, "25112025", true, "28082025", "", rtSingle);
  t_TrimoraViewerProject relu;
  ASSERT_EQ(LireProjetGe(ecrit, relu), 0);
  auto* geRelu = dynamic_cast<t_GeKwoOD*>(relu.GetPriseCotesGenois());
  ASSERT_NE(geRelu, nullptr);
  verifier(*geRelu);

  RigPlacementInfo rig;
  rig.I = bateau->f_I;
  rig.J = bateau->f_J;
  rig.WaterlineToDeckAtMastPos = 1;
  rig.WaterlineToDeckAtForestayPos = 0.9f;
  // Gives the sheet its place on the rig and has to come before SaveToDES, which writes the
  // drawing from it.
  ge->MAJInfoPositionnementGeometry(rig);
  TStringList des;
  ge->SaveToDES("Genoa", &des);
  ASSERT_GT(des.Count(), 0);
  // The measurement kinds are registered before compiling, since the compiler has to build objects
  // of these kinds from the text.
  des_scene_measure::EnregistrerGenresMesure();
  t_elt3d_complexe racine;
  // The root acts as its own scene, so the compiled objects have one to belong to.
  racine.reassigne_scene(&racine);
  compiler_fichier_DES("", &des, &racine, "", nullptr, nullptr, nullptr);
  // Finding the clew track by its name shows that the track typed in the window made it through
  // the sheet and the drawing text to a compiled object. The last check looks for NaN in the text
  // itself.
  EXPECT_NE(des_scene_measure::Chercher(racine, "GenoaClewTrack"), nullptr);
  EXPECT_NE(des_scene_measure::Placement(racine, "Genoa"), nullptr);
  EXPECT_TRUE(des_scene_measure::SansNaN(des));
  // The units are shared by the whole process, so they are reset for the tests that follow.
  OublierUnitesGeometrie();
}

}  // namespace ge_kwo_window_test
