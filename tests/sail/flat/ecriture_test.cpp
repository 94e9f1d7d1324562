/*
 * Checks a list of text records: moving, turning, mirroring and scaling them, copying them in and
 * out, their binary stream layout, and the outline polygon drawn around one text. Most tests fill
 * a list, run one operation, then compare the records read back with values worked out by hand.
 * The stream tests pass a version stamp that decides which fields a record holds, so writer and
 * reader must be given the same one. The outline tests first install a fixed text measurer, which
 * makes the corner coordinates independent of real fonts.
 */
#include "sail/flat/ecriture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_metrics.h"

namespace ecriture_test {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTol = 1e-5f;

// Leaves the layer and the centre flag at their defaults, so tests that depend on either must set
// them or go through AjouterEcriture.
t_ecriture ecriture(float x, float y, float angle, float hauteur = 1) {
  t_ecriture e;
  e.E_texte = "S1";
  e.E_position = {x, y};
  e.E_angleRad = angle;
  e.E_hauteur = hauteur;
  e.E_facteur_largeur = 0.8f;
  return e;
}

// Every text measures 100 × 50 pixels.
class MesureFixe : public TextMetricsService {
public:
  // Installs itself on construction and keeps the service it displaced. The destructor puts that
  // one back even when a failed ASSERT leaves the test early, so later tests don't measure with a
  // dangling pointer.
  MesureFixe() : previous_(setTextMetrics(this)) {}
  ~MesureFixe() override { setTextMetrics(previous_); }
  t_tailleTexte mesurer(const std::string& texte, const std::string& famille,
                        int32_t hauteur) override {
    familles.push_back(famille);
    hauteurs.push_back(hauteur);
    (void)texte;
    return {100, 50};
  }
  std::vector<std::string> familles;
  std::vector<int32_t> hauteurs;

private:
  TextMetricsService* previous_;
};

}  // namespace

// avant is the record before the call; position, angle and hauteur are what it must hold
// afterwards. The lambdas in the table capture nothing, which is what lets them convert to the
// plain function pointer appliquer.
struct CasTransformEcriture {
  const char* nom;
  void (*appliquer)(t_liste_ecriture&);
  t_ecriture avant;
  t_vect2 position;
  float angle;
  float hauteur;
};

TEST(t_liste_ecriture, TransformsMoveTurnMirrorAndScaleEveryText) {
  // Translation subtracts its arguments: (12, 7) less (10, 5) gives (2, 2). A mirror about y = 1
  // sends y to 2·1 − y, so 2 becomes 0, and the angle a becomes π − a. ChangeEchelle tells case
  // apart: 'X' scales x, while 'x' scales y just as 'Y' does. Rotation3pts turns about its first
  // point by the angle from the second to the third, so (3, 1) goes to (1, 3), and it does nothing
  // when those two coincide.
  const CasTransformEcriture cas[] = {
      {"Translation", [](t_liste_ecriture& l) { l.Translation(10, 5); }, ecriture(12, 7, 0),
       {2, 2}, 0, 1},
      {"Pivote", [](t_liste_ecriture& l) { l.Pivote(kPi / 2); }, ecriture(1, 0, 0.25f),
       {0, 1}, 0.25f + kPi / 2, 1},
      {"SymetrieAxeX", [](t_liste_ecriture& l) { l.SymetrieAxeX(0); }, ecriture(3, 2, 0),
       {3, -2}, kPi, 1},
      {"SymetrieAxeX about 1", [](t_liste_ecriture& l) { l.SymetrieAxeX(1); }, ecriture(3, 2, 0.5f),
       {3, 0}, kPi - 0.5f, 1},
      {"SymetrieAxeY", [](t_liste_ecriture& l) { l.SymetrieAxeY(0); }, ecriture(3, 2, 0.5f),
       {-3, 2}, -0.5f, 1},
      {"ChangeEchelle X", [](t_liste_ecriture& l) { l.ChangeEchelle('X', 2); }, ecriture(3, 2, 0),
       {6, 2}, 0, 1},
      {"ChangeEchelle x", [](t_liste_ecriture& l) { l.ChangeEchelle('x', 2); }, ecriture(3, 2, 0),
       {3, 4}, 0, 1},
      {"ChangeEchelle Y", [](t_liste_ecriture& l) { l.ChangeEchelle('Y', 2); }, ecriture(3, 2, 0),
       {3, 4}, 0, 1},
      {"ChangeEchelleXY", [](t_liste_ecriture& l) { l.ChangeEchelleXY(2); }, ecriture(3, 2, 0, 1.5f),
       {6, 4}, 0, 3},
      {"ScalePos", [](t_liste_ecriture& l) { l.ScalePos({2, 3}); }, ecriture(3, 2, 0, 1.5f),
       {6, 6}, 0, 1.5f},
      {"RotationAngleRefOrigine", [](t_liste_ecriture& l) { l.RotationAngleRefOrigine(-kPi / 2); },
       ecriture(12, 7, 0), {7, -12}, -kPi / 2, 1},
      {"Rotation3pts", [](t_liste_ecriture& l) { l.Rotation3pts({1, 1}, {2, 1}, {1, 2}); },
       ecriture(3, 1, 0), {1, 3}, kPi / 2, 1},
      {"Rotation3pts p2 = p3", [](t_liste_ecriture& l) { l.Rotation3pts({1, 1}, {4, 5}, {4, 5}); },
       ecriture(3, 2, 0.3f), {3, 2}, 0.3f, 1},
      {"Rotation3pts text on p1", [](t_liste_ecriture& l) { l.Rotation3pts({1, 1}, {2, 1}, {1, 2}); },
       ecriture(1, 1, 0), {1, 1}, kPi / 2, 1},
      {"RotationHoriz", [](t_liste_ecriture& l) { l.RotationHoriz({1, 1}, {1, 3}); },
       ecriture(1, 2, 0), {2, 1}, -kPi / 2, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    t_liste_ecriture liste;
    liste.Ajouter(c.avant);
    // The same record goes in twice so that an operation touching just the first one fails.
    liste.Ajouter(c.avant);
    c.appliquer(liste);
    for (int32_t i = 0; i < 2; ++i) {
      const t_ecriture e = liste.get_ecriture(i);
      EXPECT_NEAR(e.E_position[0], c.position[0], kTol);
      EXPECT_NEAR(e.E_position[1], c.position[1], kTol);
      EXPECT_NEAR(e.E_angleRad, c.angle, kTol);
      EXPECT_FLOAT_EQ(e.E_hauteur, c.hauteur);
      EXPECT_EQ(e.E_texte, "S1");
    }
  }
}

// 3 + 2 + 2 = 7 is more than a full turn (about 6.283); a wrapped angle would read about 0.717.
TEST(t_liste_ecriture, AnglesAreNotBroughtBackIntoARange) {
  t_liste_ecriture liste;
  liste.Ajouter(ecriture(0, 0, 3));
  liste.Pivote(2);
  liste.Pivote(2);
  EXPECT_NEAR(liste.get_ecriture(0).E_angleRad, 7, kTol);
}

TEST(t_liste_ecriture, RecordsAreCopiesAndSetPastTheEndAppends) {
  t_liste_ecriture liste;
  t_ecriture e = ecriture(1, 2, 0);
  EXPECT_EQ(liste.Ajouter(e), 0);
  // The list holds its own copy, so editing the local record shows up there only once set_ecriture
  // stores it.
  e.E_texte = "changed";
  EXPECT_EQ(liste.get_ecriture(0).E_texte, "S1");

  liste.set_ecriture(0, e);
  EXPECT_EQ(liste.get_ecriture(0).E_texte, "changed");
  // Index 5 on a list of one neither fails nor leaves a gap: the record lands at index 1. Reading
  // past the end raises instead, as checked further down.
  liste.set_ecriture(5, ecriture(9, 9, 0));
  ASSERT_EQ(liste.Count(), 2);
  EXPECT_FLOAT_EQ(liste.get_ecriture(1).E_position[0], 9);

  auto copie = t_liste_ecriture::copie(liste);
  liste.supprimer(0);
  ASSERT_EQ(copie->Count(), 2);
  EXPECT_EQ(copie->get_ecriture(0).E_texte, "changed");
  // After the removal, element 0 of the source is the record the copy still holds at index 1.
  // Different pointers show that the records themselves were duplicated.
  EXPECT_NE(copie->element(1), liste.element(0));

  t_liste_ecriture autre;
  autre.Ajouter(ecriture(0, 0, 0));
  // The old contents are replaced, not extended: one record before, two taken over, two in total.
  autre.transferer(*copie);
  EXPECT_EQ(autre.Count(), 2);
  EXPECT_THROW(autre.get_ecriture(2), EListError);
  EXPECT_THROW(autre.supprimer(-1), EListError);
  autre.vider();
  EXPECT_EQ(autre.Count(), 0);
}

TEST(t_liste_ecriture, AjouterEcritureCutsTheLayerTo255Characters) {
  t_liste_ecriture liste;
  const std::string layer(300, 'L');
  const int32_t i = liste.AjouterEcriture("T", {1, 2}, 0.5f, 2, 0.9f, true, layer);
  const t_ecriture e = liste.get_ecriture(i);
  EXPECT_EQ(e.E_layer, std::string(255, 'L'));
  EXPECT_EQ(e.E_texte, "T");
  EXPECT_TRUE(e.E_centreSurPosition);
  EXPECT_FLOAT_EQ(e.E_facteur_largeur, 0.9f);
  // Characters are counted, not bytes.
  const int32_t j = liste.AjouterEcriture("T", {0, 0}, 0, 1, 1, false, std::string(300, 'L') + "é");
  // The accented letter is character 301, beyond the cut, so 255 one-byte characters remain.
  EXPECT_EQ(liste.get_ecriture(j).E_layer.size(), 255u);
  const std::string accents = [] {
    std::string s;
    for (int k = 0; k < 260; ++k) s += "é";
    return s;
  }();
  const int32_t k = liste.AjouterEcriture("T", {0, 0}, 0, 1, 1, false, accents);
  // Each é takes two bytes in UTF-8, so 255 characters kept make 510 bytes. A cut at 255 bytes
  // would split a letter in half.
  EXPECT_EQ(liste.get_ecriture(k).E_layer.size(), 510u);
}

struct CasTailleListe {
  const char* version;
  int64_t octets;
};

TEST(t_liste_ecriture, StreamSizeFollowsTheStamp) {
  // The leading 4 is the record count. A record takes 256 bytes of text and five reals of 10
  // bytes, 306 in all; later stamps add a 4-byte centre flag (310), then a 256-byte layer (566).
  // Stamps don't sort as plain numbers: "01012020" is the smaller number beside "27022019", yet it
  // has the longer record.
  const CasTailleListe cas[] = {{"27022019", 4 + 306}, {"01012020", 4 + 310},
                                {"22092024", 4 + 310}, {"23092024", 4 + 566},
                                {"01015000", 4 + 566}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.version);
    // The requested real width must not alter the size, since the reals are stored in extended
    // form at each width.
    for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
      t_liste_ecriture liste;
      liste.Ajouter(ecriture(1, 2, 3));
      TMemoryStream s;
      liste.ecrire_sur_stream(s, c.version, largeur);
      EXPECT_EQ(s.Size(), c.octets);
    }
  }
  t_liste_ecriture vide;
  TMemoryStream s;
  vide.ecrire_sur_stream(s, "01015000", rtSingle);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(t_liste_ecriture, RecordBytesAreTextRealsFlagAndLayer) {
  t_liste_ecriture liste;
  liste.AjouterEcriture("AB", {1.5f, -2}, 0.25f, 3, 0.75f, true, "L1");
  TMemoryStream s;
  liste.ecrire_sur_stream(s, "01015000", rtSingle);
  ASSERT_EQ(s.Size(), 4 + 566);

  TMemoryStream attendu;
  WriteIntegerToStream(attendu, 1);
  WriteStringAsShortStringToStream(attendu, "AB");
  // In stream order: x, y, angle, height, width factor. These values are exact in binary, so a
  // float widened to extended gives the same bytes as the double written here.
  for (double v : {1.5, -2.0, 0.25, 3.0, 0.75}) WriteExtendedToStream(attendu, v);
  WriteIntegerToStream(attendu, 1);
  WriteStringAsShortStringToStream(attendu, "L1");
  EXPECT_EQ(s.Bytes(), attendu.Bytes());
}

TEST(t_liste_ecriture, RoundTripsAtEachStampAndWidth) {
  struct Cas {
    const char* version;
    bool centreGarde;
    bool layerGarde;
  };
  // Neighbouring stamps on both sides of the centre flag's introduction, then one before the layer
  // field and one after it.
  const Cas cas[] = {{"27022019", false, false}, {"28022019", true, false},
                     {"22092024", true, false}, {"01015000", true, true}};
  for (const auto& c : cas) {
    for (t_ReelTypeEnum largeur : {rtSingle, rtDouble, rtExtended}) {
      SCOPED_TRACE(std::string(c.version) + " width " + std::to_string(int(largeur)));
      t_liste_ecriture liste;
      liste.AjouterEcriture("Panneau été", {0.1f, -7.25f}, 1.2f, 0.05f, 0.9f, true, "Couche");
      // An empty text with zero reals checks that a blank record is still written and counted.
      liste.AjouterEcriture("", {0, 0}, 0, 0, 0, false, "");
      TMemoryStream s;
      liste.ecrire_sur_stream(s, c.version, largeur);
      s.SetPosition(0);
      t_liste_ecriture lue;
      // Reading must discard what the list already held, otherwise the count below would be 3.
      lue.Ajouter(ecriture(5, 5, 5));
      lue.Lire_Stream(s, c.version, largeur);
      // Ending exactly at the end shows that reader and writer agree on the record length for this
      // stamp.
      EXPECT_EQ(s.Position(), s.Size());
      ASSERT_EQ(lue.Count(), 2);
      t_ecriture attendu = liste.get_ecriture(0);
      // A field the stamp doesn't store comes back at its default, not at the value that was
      // written.
      if (!c.centreGarde) attendu.E_centreSurPosition = false;
      if (!c.layerGarde) attendu.E_layer.clear();
      EXPECT_EQ(lue.get_ecriture(0), attendu);
      EXPECT_EQ(lue.get_ecriture(1), liste.get_ecriture(1));
    }
  }
}

// The stored integer is compared with 1, not tested for being non-zero, so 2 and -1 read as false.
TEST(t_liste_ecriture, OnlyACentreIntegerOfOneReadsTrue) {
  for (int32_t valeur : {0, 1, 2, -1}) {
    TMemoryStream s;
    WriteIntegerToStream(s, 1);
    WriteStringAsShortStringToStream(s, "x");
    for (int k = 0; k < 5; ++k) WriteExtendedToStream(s, 0);
    WriteIntegerToStream(s, valeur);
    s.SetPosition(0);
    t_liste_ecriture lue;
    // This stamp has the flag but no layer, so the record ends right after the integer.
    lue.Lire_Stream(s, "01012020", rtSingle);
    ASSERT_EQ(lue.Count(), 1);
    EXPECT_EQ(lue.get_ecriture(0).E_centreSurPosition, valeur == 1) << valeur;
  }
}

TEST(t_liste_ecriture, WritingATextOver255CharactersRaises) {
  t_liste_ecriture liste;
  // The list accepts 256 characters, since the text, unlike the layer, isn't cut on entry. The
  // limit applies when the short string is written.
  liste.AjouterEcriture(std::string(256, 'x'), {0, 0}, 0, 1, 1, false, "");
  TMemoryStream s;
  try {
    liste.ecrire_sur_stream(s, "01015000", rtSingle);
    FAIL() << "no error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
}

TEST(t_liste_ecriture, AStreamCutShortRaisesWithNothingAdded) {
  t_liste_ecriture liste;
  liste.AjouterEcriture("A", {1, 2}, 0, 1, 1, true, "L");
  liste.AjouterEcriture("B", {3, 4}, 0, 1, 1, false, "M");
  TMemoryStream complet;
  liste.ecrire_sur_stream(complet, "01015000", rtSingle);
  // Tries each proper prefix of the 4 + 2 × 566 = 1136 bytes. From 570 bytes on the first record
  // is complete, yet it must not stay in the list when the second one fails.
  for (int64_t n = 0; n < complet.Size(); ++n) {
    TMemoryStream coupe;
    coupe.Write(complet.Memory(), n);
    coupe.SetPosition(0);
    t_liste_ecriture lue;
    EXPECT_THROW(lue.Lire_Stream(coupe, "01015000", rtSingle), EReadError) << n;
    EXPECT_EQ(lue.Count(), 0) << n;
  }
}

TEST(t_liste_ecriture, ANegativeOrOversizedCountRaisesBeforeReading) {
  // The stream holds one 306-byte record after the count, so even 2 is too many. A billion records
  // would also overflow a 32-bit byte total, so the check needs wider arithmetic or a division.
  for (int32_t n : {-1, 2, 1000000000}) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    WriteStringAsShortStringToStream(s, "x");  // less than two records
    for (int k = 0; k < 5; ++k) WriteExtendedToStream(s, 0);
    s.SetPosition(0);
    t_liste_ecriture lue;
    EXPECT_THROW(lue.Lire_Stream(s, "27022019", rtSingle), EReadError) << n;
    // Position 4 means that only the count was consumed before the error.
    EXPECT_EQ(s.Position(), 4) << n;
    EXPECT_EQ(lue.Count(), 0);
  }
}

TEST(t_liste_ecriture, CadreEcritureIsTheMeasuredBoxWithItsMargin) {
  MesureFixe mesure;
  t_liste_ecriture liste;
  t_ecriture e = ecriture(0, 0, 0, 2);
  struct Cas {
    bool centre;
    std::vector<t_vect2> coins;
  };
  // The box is 4.96 long and 2 high, the height being that of the record. Centring shifts it by
  // half of each, (−2.48, −1), so the corner (0, 0.48) becomes (−2.48, −0.52). The first corner is
  // repeated to close the polygon.
  const Cas cas[] = {
      {false, {{0, 0.48f}, {4.96f, 0.48f}, {4.96f, 2.48f}, {0, 2.48f}, {0, 0.48f}}},
      {true, {{-2.48f, -0.52f}, {2.48f, -0.52f}, {2.48f, 1.48f}, {-2.48f, 1.48f}, {-2.48f, -0.52f}}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.centre);
    e.E_centreSurPosition = c.centre;
    auto poly = liste.CadreEcriture(e);
    ASSERT_EQ(poly->Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_NEAR(poly->get_element(i)[0], c.coins[size_t(i)][0], kTol) << i;
      EXPECT_NEAR(poly->get_element(i)[1], c.coins[size_t(i)][1], kTol) << i;
    }
  }
  EXPECT_EQ(mesure.familles.front(), "txt");
  // The measurer is asked for height 88, not for the record's own height of 2, so the measured
  // pixels have to be scaled to the text.
  EXPECT_EQ(mesure.hauteurs.front(), 88);
}

TEST(t_liste_ecriture, CadreEcritureTurnsWithTheText) {
  MesureFixe mesure;
  t_liste_ecriture liste;
  // A quarter turn about (1, 1) sends an unturned corner (x, y) to (1 − y, 1 + x): (4.96, 2.48)
  // becomes (−1.48, 5.96).
  const t_ecriture e = ecriture(1, 1, kPi / 2, 2);
  auto poly = liste.CadreEcriture(e);
  // Along +y from (1 − 0.48, 1): length 4.96, height 2 towards −x.
  const std::vector<t_vect2> coins{{0.52f, 1}, {0.52f, 5.96f}, {-1.48f, 5.96f}, {-1.48f, 1}, {0.52f, 1}};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(poly->get_element(i)[0], coins[size_t(i)][0], kTol) << i;
    EXPECT_NEAR(poly->get_element(i)[1], coins[size_t(i)][1], kTol) << i;
  }
}

}  // namespace ecriture_test
