// The 3D measure on the sample project driven without any window: the names a point may
// take, their inner points and the distance and angles between them.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "document/document_projet.h"
#include "document/mesure_3d.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "platform/string_list.h"
#include "support/project_fixture.h"
#include "support/temp_folder.h"

namespace document_mesure_test {

class MesureDocument : public ::testing::Test {
protected:
  void SetUp() override {
    testsupport::RegisterSampleElementKinds();
    decodeurPrecedent_ = setImageDecoder(&decodeur_);
    const std::string chemin = (dossier_.path() / "sample.trj").string();
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    ASSERT_EQ(d_.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);
  }
  void TearDown() override { setImageDecoder(decodeurPrecedent_); }

  QtImageDecoder decodeur_;
  ImageDecoderService* decodeurPrecedent_ = nullptr;
  testsupport::TempFolder dossier_;
  t_documentProjet d_;
};

using t_point = t_documentProjet::t_pointMesure;

TEST_F(MesureDocument, PointsAreTheBoatsElementsAndSailsWithTheirInnerPoints) {
  const TStringList noms = d_.NomsPointsMesure();
  for (const char* n : {"MAIN", "GENOA", "MAST", "FORESTAY", "BOOM"}) EXPECT_GE(noms.IndexOf(n), 0) << n;
  const std::vector<std::string> voile = d_.PointsInternesMesure("MAIN").Lines();
  ASSERT_GE(voile.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(voile.begin(), voile.begin() + 4),
            (std::vector<std::string>{"Clew", "Tack", "HeadFwd", "HeadAft"}));
  // A cable offers its ends, named after the element and anchorage they hold on to.
  EXPECT_EQ(d_.PointsInternesMesure("FORESTAY").Lines(), (std::vector<std::string>{"MAST - HOUNDS", "BOW - "}));
  EXPECT_TRUE(d_.PointsInternesMesure("NO_SUCH_ELEMENT").Lines().empty());
}

// Lengths of the sample as the measure panel shows them (metres, 3 digits); tolerance 1e-5 m
// on the single-precision positions.
TEST_F(MesureDocument, DistancesBetweenKnownPointsOfTheSample) {
  struct Cas {
    t_point de, a;
    double distance, dX, dY, dZ;
    const char* texte;
  };
  const Cas cas[] = {
      {{"MAIN", "Tack"}, {"MAIN", "HeadFwd"}, 9.9, 0, 9.9, 0, "9.900 m"},
      {{"MAIN", "Tack"}, {"MAIN", "Clew"}, 3.7, -3.7, 0, 0, "3.700 m"},
      {{"MAST", "TOP"}, {"FORESTAY", "BOW - "}, std::hypot(4.2, 13.0), 4.2, -13, 0, "13.662 m"},
      {{"SHROUD_PORT", "CHAINPLATE_PORT - "}, {"SHROUD_STBD", "CHAINPLATE_STBD - "}, 2.2, 0, 0, 2.2, "2.200 m"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.de.nom + "/" + c.de.interne + " -> " + c.a.nom + "/" + c.a.interne);
    const t_documentProjet::t_mesure3D m = d_.CalculerMesure3D({c.de, c.a, t_point{}, t_point{}});
    ASSERT_TRUE(m.avecDistance);
    EXPECT_FALSE(m.avecAngles);
    EXPECT_NEAR(m.distance, c.distance, 1e-5);
    EXPECT_NEAR(m.ecarts[0], c.dX, 1e-5);
    EXPECT_NEAR(m.ecarts[1], c.dY, 1e-5);
    EXPECT_NEAR(m.ecarts[2], c.dZ, 1e-5);
    EXPECT_EQ(TexteLongueurMesure(m.distance), c.texte);
  }
}

TEST_F(MesureDocument, AnglesNeedAllFourPoints) {
  // The luff against the foot of the mainsail: square in the sail's plane (X, Y).
  const t_documentProjet::t_mesure3D m =
      d_.CalculerMesure3D({t_point{"MAIN", "Tack"}, t_point{"MAIN", "HeadFwd"}, t_point{"MAIN", "Tack"},
                           t_point{"MAIN", "Clew"}});
  ASSERT_TRUE(m.avecAngles);
  EXPECT_EQ(TexteAngleMesure(m.angles.angle3D), "90.00\u00B0");
  EXPECT_EQ(TexteAngleMesure(std::fabs(m.angles.aZ)), "90.00\u00B0");
  // One line missing a point: the distance stays, no angles.
  const t_documentProjet::t_mesure3D sansV =
      d_.CalculerMesure3D({t_point{"MAIN", "Tack"}, t_point{"MAIN", "HeadFwd"}, t_point{"MAIN", "Tack"}, t_point{}});
  EXPECT_TRUE(sansV.avecDistance);
  EXPECT_FALSE(sansV.avecAngles);
}

TEST_F(MesureDocument, UnnamedOrUnknownPointsStayAtTheOriginWithoutADistance) {
  const t_documentProjet::t_mesure3D seul = d_.CalculerMesure3D({t_point{"MAIN", "HeadFwd"}, t_point{}, t_point{}, t_point{}});
  EXPECT_FALSE(seul.avecDistance);
  EXPECT_NEAR(seul.positions[0][1], 10.5, 1e-5);
  for (size_t n = 1; n < 4; ++n)
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(seul.positions[n][k], 0.0f);
  const t_vect3 inconnu = d_.PositionPointMesure("NO_SUCH_ELEMENT", "Tack");
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(inconnu[k], 0.0f);
  // A document without a project offers no point.
  t_documentProjet vide;
  EXPECT_TRUE(vide.NomsPointsMesure().Lines().empty());
  EXPECT_EQ(vide.CalculerMesure3D({t_point{"MAIN", "Tack"}, t_point{"MAIN", "Clew"}, t_point{}, t_point{}}).distance, 0.0);
}

}  // namespace document_mesure_test
