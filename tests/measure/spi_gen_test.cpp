/*
 * Checks the sheet t_SpiGenOD through the DES text it writes, its handling of XML and its copies.
 * Exemple fills a sheet with three distances and the head and margin values. The resulting text is
 * compared line by line and then compiled into a scene, so that both the wording and the geometry
 * are tested. The tests share no sheet, and the one that creates its sheet by class name registers
 * the sheet classes first.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "des_scene_measure.h"
#include "measure/sheets/UnitSpiGenOD.h"
#include "measure/sheets/measurement_sheet_classes.h"

namespace spi_gen_test {

// The eight lines of one anchorage, ending with the empty line after its closing bracket. Just the
// name and the position vary; the length, colour and angles are fixed here.
std::vector<std::string> AncrageSpiGen(const char* p_nom, const char* p_position) {
  return {"[ANCRAGE", std::string("nom=") + p_nom, "longueur=(0.04)", "couleur=(255,0,0)",
          std::string("position=(") + p_position + ")", "angles=(0,0,0)", "]", ""};
}

// The distances 6, 8 and 10 make a right angle at the clew: with the tack at the origin, the clew
// lies at x -6 and the head 8 above it.
void Exemple(t_SpiGenOD& s) {
  s.f_Spigen_distamuredrisse = 10;
  s.f_Spigen_distpoulieamure = 6;
  s.f_Spigen_distpouliedrisse = 8;
  s.f_Spigen_TetiereLongueur = 0.5f;
  s.f_Spigen_TetiereAngle = 2;
  s.f_Spigen_TetiereTwist = 3;
  s.f_Spigen_MargeAmure = 0.25f;
  s.f_Spigen_MargeDrisse = 0.125f;
  s.f_Spigen_MargeEcoute = 1.5f;
}

TEST(SpiGen, DesTextOfARightAngledTriangle) {
  t_SpiGenOD s;
  Exemple(s);
  TStringList l;
  s.SaveToDES("Ignored", &l);
  std::vector<std::string> attendu = {"{REPEREMAT", "nom=REF_Spigen", "translation=(0,0,0)", "rotation=(0,0,0)",
                                      "description=(,)", "{REPEREMAT", "nom=REF_Spigen_elements",
                                      "translation=(0,0,0)", "rotation=(0,0,0)", "description=(,)"};
  for (auto [nom, position] : {std::pair{"Tack", "0,0,0"}, std::pair{"Head", "-6,8,0"}, std::pair{"Clew", "-6,0,0"}})
    for (const std::string& ligne : AncrageSpiGen(nom, position)) attendu.push_back(ligne);
  // The two nested groups are closed before the attachment that refers to the anchorages by name.
  // The 0.5 and 30 after the three margins do not come from Exemple.
  for (const char* ligne : {"}", "", "}", "", "[GEOATTACH", "nom=TRIANCRAGES_SpiGEN", "couleur=(0,0,0)",
                            "position=(0,0,0)", "angles=(0,0,0)",
                            "description=(Tack, Head, Clew, 0.5,2,3,0.25,0.125,1.5,0.5,30, , , )", "]"})
    attendu.push_back(ligne);
  EXPECT_EQ(l.Lines(), attendu);

  auto scene = des_scene_measure::Compiler(l);
  EXPECT_TRUE(des_scene_measure::AncrageEn(*scene, "Head", {-6, 8, 0}));
  EXPECT_TRUE(des_scene_measure::AncrageEn(*scene, "Clew", {-6, 0, 0}));
  auto* p = des_scene_measure::Placement(*scene, "TRIANCRAGES_SpiGEN");
  ASSERT_NE(p, nullptr);
  // The compiled scene holds the reference in upper case, although the text says Head.
  EXPECT_EQ(p->pTriAncrages().f_RefDr, "HEAD");
  s.SaveToDES("x", nullptr);
}

TEST(SpiGen, ZeroOrImpossibleDistancesWriteNothingOrFiniteText) {
  RegisterMeasurementSheetClasses();
  auto cree = CreerPriseCotesDeClasse("t_SpiGenOD");
  auto* s = dynamic_cast<t_SpiGenOD*>(cree.get());
  ASSERT_NE(s, nullptr);
  // A block with entries reads as all zeros, and such a sheet places nothing.
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  pugi::xml_node n = racine.append_child("info");
  n.append_attribute("name") = "B_TACKHEADDIST";
  n.append_attribute("data") = "10";
  s->LoadFromNodeXML(racine);
  EXPECT_EQ(s->f_Spigen_distamuredrisse, 0);
  EXPECT_EQ(s->f_S_LUFF, 0);
  TStringList l;
  s->SaveToDES("", &l);
  EXPECT_EQ(l.Count(), 0);

  // Sides that form no triangle still give finite corners.
  s->f_Spigen_distamuredrisse = 10;
  // The side of 10 is longer than 1 + 1 = 2. Text is still expected, but its positions are left
  // open and just NaN is ruled out.
  s->f_Spigen_distpoulieamure = 1;
  s->f_Spigen_distpouliedrisse = 1;
  s->SaveToDES("", &l);
  EXPECT_GT(l.Count(), 0);
  EXPECT_TRUE(des_scene_measure::SansNaN(l));
}

TEST(SpiGen, KindTextsWritingAndCopies) {
  t_SpiGenOD s;
  EXPECT_EQ(s.StrTypePC(), "Spi/Gen");
  EXPECT_EQ(s.typeVoile(), "");
  EXPECT_FALSE(s.getIsBoatMeasurement());
  Exemple(s);
  s.f_Spigen_Commentaire = "note";
  s.f_ISBOATMEASUREMENT = 1;
  s.f_Spigen_model = "M";
  s.raz();  // leaves everything
  EXPECT_EQ(s.f_Spigen_distamuredrisse, 10);

  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("TrmViewerProject");
  racine.append_child("info");
  s.SaveToNodeXML(racine);
  // A null first child means that saving removed the entry added above and wrote none of its own.
  EXPECT_TRUE(racine.first_child().empty());

  std::string erreurs;
  EXPECT_TRUE(s.IsValid(erreurs));
  TStringList info;
  s.SaveInfoComplementaires(info);
  EXPECT_EQ(info.Lines(),
            (std::vector<std::string>{"Commentaire : note", "ISBOATMEASUREMENT : 1", "ISMEASUREDSAIL : 0"}));

  auto copie = s.GetCopie();
  auto* c = dynamic_cast<t_SpiGenOD*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->f_Spigen_model, "M");
  EXPECT_EQ(c->f_Spigen_MargeEcoute, 1.5f);
  EXPECT_EQ(c->f_ISBOATMEASUREMENT, 1);

  s.f_ISBOATMEASUREMENT = 0;
  s.f_S_LUFF = 12;
  // The luff comes from f_S_LUFF, 12, and not from the distance of 10. The head twist is 18
  // although Exemple set 3.
  const t_sailEdgesMeasurements m = s.getSailEdgesMeasurements();
  EXPECT_EQ(m.luffLength, 12);
  EXPECT_EQ(m.headTwist, 18);
  EXPECT_FALSE(m.luffGeo);
}

}  // namespace spi_gen_test
