// The adjustment configurations file: its exact lines, reading back, sorting, and the
// damaged files the adjustment window may meet at start.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "rules/adjustment_configs.h"
#include "rules/mrules_adjustment.h"
#include "support/temp_folder.h"

namespace adjustment_configs_test {

// Saves, reloads, sorts and damages lists of adjustment configurations, each test starting from a
// list of its own. Config builds one configuration, Noms reduces a list to its names so that order
// can be compared, and this helper wraps text lines so that a damaged file can go straight to
// LoadFromStringList without touching the disk. The format is plain lines: a head with version and
// count, then for each configuration its name, loops, adjustment count and adjustments.
TStringList Lignes(const std::vector<std::string>& p_lignes) {
  TStringList l;
  for (const std::string& s : p_lignes) l.Add(s);
  return l;
}

std::unique_ptr<t_MRulesAjustementList> Config(const std::string& p_nom, int32_t p_boucles,
                                               const std::vector<std::string>& p_cibles) {
  auto c = std::make_unique<t_MRulesAjustementList>();
  c->f_nom = p_nom;
  c->f_NbLoops = p_boucles;
  float valeur = 1;
  for (const std::string& cible : p_cibles) {
    auto a = std::make_unique<t_MRulesAjustement>();
    a->f_mode = 1;
    a->f_targetParam = cible;
    // Counts up from 1 over the targets, so the value also tells the place: with {"[Luff]",
    // "[Foot]"}, "[Foot]" must come back with 2.
    a->f_targetValue = valeur++;
    a->f_param1 = "Tack";
    c->ajouter(std::move(a));
  }
  return c;
}

std::vector<std::string> Noms(const t_configAjustementList& p_liste) {
  std::vector<std::string> n;
  for (int32_t i = 0; i < p_liste.Count(); ++i) n.push_back(p_liste.get_element(i)->f_nom);
  return n;
}

TEST(ConfigurationsFile, AnEmptyListWritesTheFiveHeadLinesWithCrLf) {
  testsupport::TempFolder dossier;
  const std::string fichier = (dossier.path() / "MRulesAdjustments.mra").string();
  t_configAjustementList liste;
  liste.SaveToFile(fichier);
  // Opened as binary because text mode on Windows would turn CR LF into LF and hide the line ends
  // being checked.
  std::ifstream f(fichier, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(octets, "#Version\r\n1\r\n#ConfigNb\r\n0\r\n#Configs\r\n");
}

TEST(ConfigurationsFile, TwoConfigurationsReadBackInOrderWithTheirAdjustments) {
  testsupport::TempFolder dossier;
  const std::string fichier = (dossier.path() / "MRulesAdjustments.mra").string();
  t_configAjustementList liste;
  liste.ajouter(Config("Zeta", 3, {"[Luff]", "[Foot]"}));
  liste.ajouter(Config("Alpha é", 1, {"LuffGeo"}));
  liste.SaveToFile(fichier);

  t_configAjustementList lue;
  lue.LoadFromFile(fichier);
  // Zeta still comes before Alpha: neither saving nor loading sorts the list. The accent is back
  // as it was in memory, so the loader undoes the conversion made for the disk.
  ASSERT_EQ(Noms(lue), (std::vector<std::string>{"Zeta", "Alpha é"}));
  EXPECT_EQ(lue.get_element(0)->f_NbLoops, 3);
  ASSERT_EQ(lue.get_element(0)->Count(), 2);
  EXPECT_EQ(lue.get_element(0)->get_element(1)->f_targetParam, "[Foot]");
  EXPECT_EQ(lue.get_element(0)->get_element(1)->f_targetValue, 2.0f);
  EXPECT_EQ(lue.get_element(0)->get_element(1)->f_param1, "Tack");
  ASSERT_EQ(lue.get_element(1)->Count(), 1);
  EXPECT_EQ(lue.get_element(1)->get_element(0)->f_targetParam, "LuffGeo");
  // Windows-1252 on disk: "é" is one byte.
  std::ifstream f(fichier, std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Finding CR LF right after the byte also rules out a longer encoding of the letter.
  EXPECT_NE(octets.find("Alpha \xE9\r\n"), std::string::npos);
}

TEST(ConfigurationsFile, ShortOrMissingFilesReadNothing) {
  t_configAjustementList liste;
  // Two configurations are announced but the lines stop at the heading: nothing is read and
  // nothing is raised.
  liste.LoadFromStringList(Lignes({"#Version", "1", "#ConfigNb", "2", "#Configs"}));
  EXPECT_EQ(liste.Count(), 0);
  liste.LoadFromFile("/nonexistent/folder/MRulesAdjustments.mra");
  EXPECT_EQ(liste.Count(), 0);
  // A missing folder writes nothing.
  liste.SaveToFile("/nonexistent/folder/MRulesAdjustments.mra");
  // Saving must neither raise nor create the folder.
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/folder/MRulesAdjustments.mra"));
}

TEST(ConfigurationsFile, SortsByNameIgnoringCase) {
  t_configAjustementList liste;
  for (const char* n : {"beta", "Alpha", "gamma"}) liste.ajouter(Config(n, 1, {}));
  liste.Trier();
  EXPECT_EQ(Noms(liste), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // The index refers to the sorted order: place 1 now holds "beta", which was added first.
  liste.supprimer(1);
  EXPECT_EQ(Noms(liste), (std::vector<std::string>{"Alpha", "gamma"}));
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

TEST(ConfigurationsFile, DamagedFilesKeepWhatWasReadBeforeTheBadLine) {
  struct Cas {
    const char* nom;
    std::vector<std::string> lignes;
    // Whether EConvertError is expected: a number that cannot be read raises, while a file that is
    // merely too short does not.
    bool leve;
    // The least number of configurations that must be in the list afterwards.
    size_t lues;
  };
  // A complete configuration "A" with 2 loops and no adjustments, the good part of two of the
  // cases below.
  const std::vector<std::string> une = {"#ConfigName", "A", "#NbLoops", "2", "#AdjustementsCount", "0",
                                        "#Adjustements"};
  // Announces two configurations. A is read whole, then B fails on its target value "not a
  // number", so the error must leave A in the list.
  std::vector<std::string> cibleMauvaise = {"#Version", "1", "#ConfigNb", "2", "#Configs"};
  cibleMauvaise.insert(cibleMauvaise.end(), une.begin(), une.end());
  for (const char* l : {"#ConfigName", "B", "#NbLoops", "1", "#AdjustementsCount", "1", "#Adjustements",
                        "#Adjustment", "1", "[Luff]", "not a number"})
    cibleMauvaise.push_back(l);
  // Twelve lines under a count of 1000000: reading has to stop where the lines end, without an
  // error and with A kept.
  std::vector<std::string> enorme = {"#Version", "1", "#ConfigNb", "1000000", "#Configs"};
  enorme.insert(enorme.end(), une.begin(), une.end());
  const std::vector<Cas> cas = {
      {"count not an integer", {"#Version", "1", "#ConfigNb", "two", "#Configs"}, true, 0},
      {"version not an integer", {"#Version", "1.5", "#ConfigNb", "0", "#Configs"}, true, 0},
      {"a bad target after one good configuration", cibleMauvaise, true, 1},
      {"a million announced, one there", enorme, false, 1},
      {"binary bytes", {"\x01\xff\x7f", "\x80\x81", "\xfe", "\x00\x02", "\x03"}, true, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    t_configAjustementList liste;
    bool leve = false;
    try {
      liste.LoadFromStringList(Lignes(c.lignes));
    } catch (const EConvertError&) {
      leve = true;
    }
    EXPECT_EQ(leve, c.leve);
    // A lower bound, so the test does not settle whether a configuration cut off by the error
    // stays in the list.
    EXPECT_GE(size_t(liste.Count()), c.lues);
    if (c.lues > 0) {
      EXPECT_EQ(liste.get_element(0)->f_nom, "A");
    }
  }
}

}  // namespace adjustment_configs_test
