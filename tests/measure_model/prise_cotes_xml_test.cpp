/*
 * Tests how a sheet travels between its fields and XML, and the services the base class gives to
 * kinds of sheets. A small kind with an integer, a real and a text implements only the XML side,
 * so LoadFromStream and SaveToStream of the base class wrap it in a block: an eight-byte count,
 * then windows-1252 text. Entries the kind does not know go back to the base class, which picks
 * out the specification values by their key. The remaining tests cover validation, spreadsheet
 * numbering, dates, copies and defaults; a scoped date service fixes the date format where needed.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/Unit_Logger.h"
#include "foundation/date_time.h"
#include "foundation/stream_primitives.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace prise_cotes_xml_test {

// A small kind of sheet that follows the XML contract: an integer "N", a real "R" and a
// text "T", then the specification values.
class t_PriseXml : public t_PriseCotesOD {
public:
  // InitWithListeSailSpec looks for the specification whose name equals this text.
  t_PriseXml() { f_typeVoile = "Mainsail"; }
  int32_t f_n = 0;
  float f_r = 0;
  std::string f_t;

  std::string ClassName() const override { return "t_PriseXml"; }
  // Goes by the name of each entry, so their order does not matter. A field without an entry keeps
  // its value, whereas an entry without data reads as an empty text.
  void LoadFromNodeXML(const pugi::xml_node& p_Node) override {
    for (pugi::xml_node info : p_Node.children()) {
      const std::string nom = info.attribute("name").value();
      const std::string data = info.attribute("data").value();
      if (nom == "N") f_n = StrToIntDefaut(data, 0);
      else if (nom == "R") f_r = StrToReel(data, true, 0);
      else if (nom == "T") f_t = data;
      else LoadSailSpecValue(nom, data);
    }
  }
  // Empties the node first, so saving twice into the same node does not double the entries. The
  // specification values are appended last and have to come after that emptying.
  void SaveToNodeXML(pugi::xml_node& p_Node) const override {
    while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
    AjouterInfoXML(p_Node, "N").append_attribute("data") = EntierXML(f_n).c_str();
    AjouterInfoXML(p_Node, "R").append_attribute("data") = ReelXML(f_r).c_str();
    AjouterInfoXML(p_Node, "T").append_attribute("data") = f_t.c_str();
    SaveSailSpecValuesToNodeXML(p_Node);
  }
  std::string StrTypePC() const override { return "xml"; }
  void SaveToDES(const std::string&, TStringList*) override {}
  void SaveInfoComplementaires(TStringList& p_dest) const override { p_dest.Clear(); }
  bool getIsBoatMeasurement() const override { return false; }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return SailEdgesMeasurementsDefaut(); }
  void raz() override { f_identificateur.clear(); }
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override {
    auto copie = std::make_unique<t_PriseXml>();
    copie->TransfererFrom(*this);
    return copie;
  }
  // Copies the base fields from any kind of sheet, its own three only from a sheet of this kind.
  // GetCopie relies on it, so a field added to the class must be added here or copies will lose
  // it.
  void TransfererFrom(const t_PriseCotesOD& p_source) override {
    t_PriseCotesOD::TransfererFrom(p_source);
    if (const auto* s = dynamic_cast<const t_PriseXml*>(&p_source)) {
      f_n = s->f_n;
      f_r = s->f_r;
      f_t = s->f_t;
    }
  }
  bool IsValid(std::string& p_errors) const override { return SailSpecValuesValid(p_errors); }
  // The order of the names fixes the index that GetExcelVarsPriseCotesValue answers to: 0 for "N",
  // 1 for "R". Both have to change together.
  void FillListeExcelVarsPriseCotes(TStringList& p_stringList) const override {
    p_stringList.Add("N");
    p_stringList.Add("R");
  }
  t_ExcelVar GetExcelVarsPriseCotesValue(int32_t p_indexVar) const override {
    if (p_indexVar == 0) return f_n;
    if (p_indexVar == 1) return double(f_r);
    return std::string();
  }
  void SetTypeVoile(const std::string& p_type) { f_typeVoile = p_type; }
};

// A short-date service writing "dd.mm.yyyy".
class DatePoints : public DateTextService {
public:
  std::string dateCourte(int p_annee, int p_mois, int p_jour) override {
    char texte[32];
    std::snprintf(texte, sizeof texte, "%02d.%02d.%04d", p_jour, p_mois, p_annee);
    return texte;
  }
};

// Installs the service for one test and takes it away after.
struct DateServiceScope {
  DatePoints service;
  // Initialised before the constructor body runs, so it holds the earlier service and not the one
  // being installed; the destructor puts that one back.
  DateTextService* avant = dateTextService();
  DateServiceScope() { setDateTextService(&service); }
  ~DateServiceScope() { setDateTextService(avant); }
};

std::string Texte(const TMemoryStream& p_flux) {
  const auto& b = p_flux.Bytes();
  return std::string(b.begin(), b.end());
}

// The block of a text: its Int64 count, then its bytes.
void EcrireBloc(TMemoryStream& pv_flux, const std::string& p_texte) {
  WriteInt64ToStream(pv_flux, int64_t(p_texte.size()));
  pv_flux.WriteBuffer(p_texte.data(), int64_t(p_texte.size()));
  pv_flux.SetPosition(0);
}

// Gives the parameters the names param0, param1 and so on, apart from the caption. The caption
// goes into keys and messages; the name serves in messages when the caption is empty.
std::unique_ptr<t_SailSpec> Spec(const std::string& p_nom, std::vector<std::pair<std::string, bool>> p_params) {
  auto spec = std::make_unique<t_SailSpec>();
  spec->f_Name = p_nom;
  int i = 0;
  for (auto& [libelle, obligatoire] : p_params) {
    auto param = std::make_unique<t_SailSpecParam>();
    param->f_Name = "param" + std::to_string(i++);
    param->f_Caption = libelle;
    param->f_Mandatory = obligatoire;
    spec->f_ListeParams.Add(std::move(param));
  }
  return spec;
}

TEST(SheetBlock, WritesCountThenCp1252LinesWithCrLf) {
  t_PriseXml prise;
  prise.f_n = 7;
  prise.f_r = 2.5f;
  prise.f_t = "a & b < c \xC3\xA9";  // é
  prise.f_SailSpecValues.Add("v0");
  TMemoryStream flux;
  prise.SaveToStream(flux);
  const std::string tout = Texte(flux);
  // In memory é is the two UTF-8 bytes C3 A9; the block holds the single windows-1252 byte E9. The
  // count below is therefore that of the converted text, with its escapes and line ends, and does
  // not include its own eight bytes.
  const std::string corps =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
      "<TrmViewerProject>\r\n"
      "  <info name=\"N\" data=\"7\" />\r\n"
      "  <info name=\"R\" data=\"2.5\" />\r\n"
      "  <info name=\"T\" data=\"a &amp; b &lt; c \xE9\" />\r\n"
      "  <info name=\"SailSpecValue_0_\" data=\"v0\" />\r\n"
      "</TrmViewerProject>\r\n";
  ASSERT_GE(tout.size(), 8u);
  int64_t compte = 0;
  std::memcpy(&compte, tout.data(), 8);
  EXPECT_EQ(compte, int64_t(corps.size()));
  EXPECT_EQ(tout.substr(8), corps);

  flux.SetPosition(0);
  t_PriseXml lue;
  lue.LoadFromStream(flux);
  EXPECT_EQ(flux.Position(), flux.Size());
  EXPECT_EQ(lue.f_n, 7);
  EXPECT_EQ(lue.f_r, 2.5f);
  EXPECT_EQ(lue.f_t, prise.f_t);
  ASSERT_EQ(lue.f_SailSpecValues.Count(), 1);
  EXPECT_EQ(lue.f_SailSpecValues[0], "v0");
}

TEST(SheetBlock, RealsInTheGeneralFileForm) {
  // A float is widened to double and written with up to 15 significant digits, trailing zeros
  // dropped: 0.1f is 0.10000000149011612 as a double and gives 0.100000001490116. Very small and
  // very large values take an exponent.
  const struct {
    float valeur;
    const char* texte;
  } cas[] = {{0.1f, "0.100000001490116"}, {2.5f, "2.5"},        {1e-7f, "1.0000000116861E-7"},
             {1e20f, "1.00000002004088E20"}, {-1.0f, "-1"}, {0.0f, "0"}};
  for (const auto& c : cas) {
    EXPECT_EQ(ReelXML(c.valeur), c.texte);
    t_PriseXml prise;
    prise.f_r = c.valeur;
    TMemoryStream flux;
    prise.SaveToStream(flux);
    EXPECT_NE(Texte(flux).find(std::string("name=\"R\" data=\"") + c.texte + "\""), std::string::npos) << c.texte;
    flux.SetPosition(0);
    t_PriseXml lue;
    lue.LoadFromStream(flux);
    EXPECT_EQ(lue.f_r, c.valeur) << c.texte;
  }
}

TEST(SheetBlock, ReadsAnyRootWithOrWithoutDeclaration) {
  // The texts vary the root name, the line ends, the declaration and the order of the attributes.
  // N is 3 in the first two and 9 in the third, hence the two values accepted below.
  for (const char* texte : {"<?xml version=\"1.0\"?>\r\n<Other><info name=\"N\" data=\"3\"/></Other>\r\n",
                            "<x>\n<info name=\"N\" data=\"3\"/>\n</x>",
                            "<TrmViewerProject><info data=\"9\" name=\"N\"/><info name=\"T\"/></TrmViewerProject>"}) {
    TMemoryStream flux;
    EcrireBloc(flux, texte);
    t_PriseXml prise;
    prise.f_t = "before";
    prise.LoadFromStream(flux);
    EXPECT_TRUE(prise.f_n == 3 || prise.f_n == 9) << texte;
    EXPECT_EQ(flux.Position(), flux.Size());
  }
}

TEST(SheetBlock, CountZeroReadsNothing) {
  TMemoryStream flux;
  // With a count of 0 no XML is parsed, although a block with text but no element is an error. The
  // fields keep their values and the next read starts at the 77.
  WriteInt64ToStream(flux, 0);
  WriteIntegerToStream(flux, 77);
  flux.SetPosition(0);
  t_PriseXml prise;
  prise.f_n = 5;
  prise.LoadFromStream(flux);
  EXPECT_EQ(prise.f_n, 5);
  EXPECT_EQ(ReadIntegerFromStream(flux), 77);
}

TEST(SheetBlock, DamagedBlocksAreReadErrors) {
  const std::string bon = "<r><info name=\"N\" data=\"1\"/></r>";
  struct Cas {
    const char* nom;
    int64_t compte;
    std::string octets;
  } cas[] = {
      {"count beyond the bytes", 1000, bon},
      {"huge count", int64_t(1) << 40, bon},
      {"negative count", -5, bon},
      {"malformed XML", 0, "<r><info name=\"N\" data=\"1\"></r>"},
      {"no element", 0, "<?xml version=\"1.0\"?>"},
      {"index not an integer", 0, "<r><info name=\"SailSpecValue_a1_x\" data=\"v\"/></r>"},
  };
  for (const Cas& c : cas) {
    TMemoryStream flux;
    // A count of 0 in the table stands for the true length of the text, so in those cases the text
    // itself is at fault.
    WriteInt64ToStream(flux, c.compte ? c.compte : int64_t(c.octets.size()));
    flux.WriteBuffer(c.octets.data(), int64_t(c.octets.size()));
    flux.SetPosition(0);
    t_PriseXml prise;
    // A bad index raises EConvertError when LoadSailSpecValue is called directly; read through a
    // block it reaches the caller as EReadError like the other damage.
    EXPECT_THROW(prise.LoadFromStream(flux), EReadError) << c.nom;
  }
}

TEST(SheetBlock, UnknownKeysIgnoredBadNumbersReadZero) {
  TMemoryStream flux;
  EcrireBloc(flux, "<r><info name=\"n\" data=\"4\"/><info name=\"Z\" data=\"x\"/>"
                   "<info name=\"N\" data=\"12abc\"/><info name=\"R\" data=\"1,5\"/></r>");
  t_PriseXml prise;
  // Starting from 8 tells a stored 0 from a field left alone. The lower-case "n" is not "N",
  // "12abc" is not cut down to 12, and "1,5" fails because the decimal sign is a point.
  prise.f_n = 8;
  prise.f_r = 8;
  prise.LoadFromStream(flux);
  EXPECT_EQ(prise.f_n, 0);
  EXPECT_EQ(prise.f_r, 0);
  EXPECT_EQ(prise.f_SailSpecValues.Count(), 0);
}

TEST(SailSpecValues, LoadTable) {
  // A key is the exact prefix, an index and a second underscore; the label behind it is not looked
  // at. Without that underscore, or with nothing between the two, the key is ignored. Index 3
  // makes four lines, and 10000 is still accepted, giving 10001.
  struct Cas {
    const char* nom;
    int32_t lignes;  // value lines after reading into a sheet of one line
  } cas[] = {
      {"SailSpecValue_3_Label", 4}, {"SailSpecValue_0_", 1},     {"SailSpecValue__x", 1},
      {"SailSpecValue_12", 1},      {"Other", 1},               {"sailspecvalue_2_x", 1},
      {"SailSpecValue_-5_x", 1},    {"SailSpecValue_2000000000_x", 1}, {"SailSpecValue_10000_x", 10001},
  };
  for (const Cas& c : cas) {
    t_PriseXml prise;
    prise.f_SailSpecValues.Add("old");
    prise.f_SailSpecParamsVisible.ajouter(true);
    prise.LoadSailSpecValue(c.nom, "new");
    ASSERT_EQ(prise.f_SailSpecValues.Count(), c.lignes) << c.nom;
    ASSERT_EQ(prise.f_SailSpecParamsVisible.Count(), c.lignes) << c.nom;
    if (c.lignes == 4) {
      EXPECT_EQ(prise.f_SailSpecValues.Lines(), (std::vector<std::string>{"old", "", "", "new"}));
      // The first line keeps its flag, while the lines added to reach index 3 start hidden, the
      // loaded one included.
      EXPECT_TRUE(prise.f_SailSpecParamsVisible.GET_valeur(0));
      for (int i = 1; i < 4; ++i) EXPECT_FALSE(prise.f_SailSpecParamsVisible.GET_valeur(i));
    } else if (std::string(c.nom) == "SailSpecValue_0_") {
      EXPECT_EQ(prise.f_SailSpecValues[0], "new");
      EXPECT_FALSE(prise.f_SailSpecParamsVisible.GET_valeur(0));
    } else if (c.lignes == 1) {
      EXPECT_EQ(prise.f_SailSpecValues[0], "old") << c.nom;
      EXPECT_TRUE(prise.f_SailSpecParamsVisible.GET_valeur(0)) << c.nom;
    }
  }
  t_PriseXml prise;
  EXPECT_THROW(prise.LoadSailSpecValue("SailSpecValue_a1_x", "v"), EConvertError);
}

// Keeps the warnings of the sheets.
class t_JournalPrises : public IAppender {
public:
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel p_niveau, const std::string& p_expediteur, const std::string& p_log) override {
    if (p_niveau == WARN_LEVEL && p_expediteur == "MeasurementSheets") lignes.push_back(p_log);
  }
  std::vector<std::string> lignes;
};

TEST(SailSpecValues, AnIndexOutOfRangeIsDroppedWithAWarning) {
  auto journal = std::make_shared<t_JournalPrises>();
  GetSingletonLogger()->AddAppender(journal);
  t_PriseXml prise;
  // 10001 is the first index beyond the accepted range, which ends at 10000.
  prise.LoadSailSpecValue("SailSpecValue_10001_x", "v");
  prise.LoadSailSpecValue("SailSpecValue_-1_x", "v");
  EXPECT_EQ(prise.f_SailSpecValues.Count(), 0);
  EXPECT_EQ(journal->lignes, (std::vector<std::string>{
                                 "Measurement sheet entry \"SailSpecValue_10001_x\" ignored: index out of range.",
                                 "Measurement sheet entry \"SailSpecValue_-1_x\" ignored: index out of range."}));
}

TEST(SailSpecValues, KeysCarryTheParameterLabels) {
  t_ListeSailSpec specs;
  specs.Add(Spec("Mainsail", {{"Luff type", false}, {"", false}}));
  t_PriseXml prise;
  prise.InitWithListeSailSpec(&specs, false);
  ASSERT_EQ(prise.f_SailSpec, specs.GetSailSpec(0));
  // Three values for two parameters: the third has no caption to show and gets the same bare
  // ending as the empty caption. Every key keeps its second underscore, which reading depends on.
  for (const char* v : {"a", "b", "c"}) prise.f_SailSpecValues.Add(v);
  pugi::xml_document doc;
  pugi::xml_node racine = doc.append_child("r");
  prise.SaveSailSpecValuesToNodeXML(racine);
  std::vector<std::string> noms;
  for (pugi::xml_node n : racine.children()) noms.push_back(n.attribute("name").value());
  EXPECT_EQ(noms, (std::vector<std::string>{"SailSpecValue_0_Luff type", "SailSpecValue_1_", "SailSpecValue_2_"}));

  // The name is matched exactly.
  t_PriseXml autre;
  autre.SetTypeVoile("mainsail");
  autre.InitWithListeSailSpec(&specs, true);
  EXPECT_EQ(autre.f_SailSpec, nullptr);
  // Set by hand to show that a null library clears a reference already held.
  autre.f_SailSpec = specs.GetSailSpec(0);
  autre.InitWithListeSailSpec(nullptr, false);
  EXPECT_EQ(autre.f_SailSpec, nullptr);
}

TEST(Validation, AddErrorMessageJoinsWithSemicolon) {
  std::string e;
  t_PriseCotesOD::AddErrorMessage(e, "E");
  EXPECT_EQ(e, "E");
  e = "P";
  t_PriseCotesOD::AddErrorMessage(e, "E");
  EXPECT_EQ(e, "P; E");
}

TEST(Validation, MandatoryShownValuesMustBeFilled) {
  t_ListeSailSpec specs;
  specs.Add(Spec("Mainsail", {{"Luff type", true}, {"", true}, {"Optional", false}}));
  // This parameter has an empty caption, so the message has to fall back on its name.
  specs.GetSailSpec(0)->f_ListeParams.Get(1)->f_Name = "Colour";
  // Values, flags and parameters go together by position. A value of blanks, tabs or line ends
  // counts as empty; a hidden mandatory one is not checked, so the second case passes with the
  // same values as the first. The third reports both parameters in their order.
  struct Cas {
    std::vector<std::string> valeurs;
    std::vector<bool> visibles;
    bool valide;
    const char* erreurs;
  } cas[] = {
      {{" \t", "x", ""}, {true, true, true}, false, "Luff type"},
      {{" \t", "x", ""}, {false, true, true}, true, ""},
      {{"", "\r\n", ""}, {true, true, false}, false, "Luff type; Colour"},
      {{"a", "b", ""}, {true, true, true}, true, ""},
  };
  for (const Cas& c : cas) {
    t_PriseXml prise;
    prise.InitWithListeSailSpec(&specs, false);
    for (size_t i = 0; i < c.valeurs.size(); ++i) {
      prise.f_SailSpecValues.Add(c.valeurs[i]);
      prise.f_SailSpecParamsVisible.ajouter(c.visibles[i]);
    }
    std::string erreurs;
    EXPECT_EQ(prise.SailSpecValuesValid(erreurs), c.valide) << c.erreurs;
    EXPECT_EQ(erreurs, c.erreurs);
  }
}

TEST(Spreadsheet, NumberingGeneralOwnThenSpecValues) {
  DateServiceScope date;
  t_PriseXml prise;
  prise.f_n = 42;
  prise.f_r = 0.1f;
  prise.f_GeneralVar_UserName = "Ann";
  prise.f_GeneralVar_UserEmail = "ann@example.org";
  prise.f_SailSpecValues.Add("s0");
  prise.f_SailSpecValues.Add("s1");
  // Only the two own variables are counted here. Indices 0 to 3 are date, time, user name and
  // e-mail, the own ones follow from 4, and specification value i is at 4 + 2 + i, so "s1" is at
  // 7. Outside that range the answer is an empty text.
  EXPECT_EQ(prise.GetExcelVarsPriseCotesNb(), 2);
  EXPECT_EQ(prise.GetExcelVarsValue(-1), t_ExcelVar(std::string()));
  EXPECT_EQ(prise.GetExcelVarsValue(2), t_ExcelVar(std::string("Ann")));
  EXPECT_EQ(prise.GetExcelVarsValue(3), t_ExcelVar(std::string("ann@example.org")));
  // Comparing variants compares the type held as well: an integer must come back as an integer,
  // and the real as a double widened from 0.1f, not 0.1.
  EXPECT_EQ(prise.GetExcelVarsValue(4), t_ExcelVar(int32_t(42)));
  EXPECT_EQ(prise.GetExcelVarsValue(5), t_ExcelVar(double(0.1f)));
  EXPECT_EQ(prise.GetExcelVarsValue(6), t_ExcelVar(std::string("s0")));
  EXPECT_EQ(prise.GetExcelVarsValue(7), t_ExcelVar(std::string("s1")));
  EXPECT_EQ(prise.GetExcelVarsValue(8), t_ExcelVar(std::string()));

  const t_dateTimeParts aujourdhui = DecodeDateTime(Now());
  char attendu[32];
  std::snprintf(attendu, sizeof attendu, "%02d.%02d.%04d", aujourdhui.day, aujourdhui.month, aujourdhui.year);
  EXPECT_EQ(prise.GetExcelVarsValue(0), t_ExcelVar(std::string(attendu)));
  const std::string heure = std::get<std::string>(prise.GetExcelVarsValue(1));
  EXPECT_EQ(heure.size(), 8u);
  EXPECT_EQ(heure[2], ':');
}

TEST(Dates, StrToDateDefautReadsTheShortFormatElseLastDayOf1999) {
  EXPECT_EQ(t_PriseXml().StrToDateDefaut("abc"), EncodeDate(1999, 12, 31));
  EXPECT_EQ(t_PriseXml().StrToDateDefaut("2024-03-05"), EncodeDate(2024, 3, 5));
  // From here the expected order is day, month, year, as the service writes it. A day the month
  // does not have, an empty text or a fourth part all give the fallback date.
  DateServiceScope date;
  t_PriseXml prise;
  EXPECT_EQ(prise.StrToDateDefaut("05.03.2024"), EncodeDate(2024, 3, 5));
  EXPECT_EQ(prise.StrToDateDefaut("31.02.2024"), EncodeDate(1999, 12, 31));
  EXPECT_EQ(prise.StrToDateDefaut(""), EncodeDate(1999, 12, 31));
  EXPECT_EQ(prise.StrToDateDefaut("1.2.3.4"), EncodeDate(1999, 12, 31));
}

TEST(Copies, TransfererFromCopiesTheBaseFields) {
  t_ListeSailSpec specs;
  specs.Add(Spec("Mainsail", {}));
  t_PriseXml source;
  source.f_IsCotesAgent = true;
  source.f_idBateau = 4;
  source.f_idVoile = 2;
  // Only the pointer is copied: both sheets refer to the specification that specs owns, so the
  // library has to outlive them.
  source.f_SailSpec = specs.GetSailSpec(0);
  source.f_SailSpecValues.Add("v");
  source.f_SailSpecParamsVisible.ajouter(true);
  source.f_identificateur = "Main1";
  source.f_GeneralVar_UserName = "u";
  source.f_GeneralVar_UserEmail = "e";
  source.f_UseTriangleVoileForCalculation = true;
  source.f_TriangleVoile.drisse = {1, 2, 3};
  source.f_n = 9;
  // GetCopie builds a new sheet whose constructor sets the type, so this change does not reach the
  // copy.
  source.SetTypeVoile("Other");

  auto copie = source.GetCopie();
  auto* c = dynamic_cast<t_PriseXml*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->f_IsCotesAgent);
  EXPECT_EQ(c->f_idBateau, 4);
  EXPECT_EQ(c->f_idVoile, 2);
  EXPECT_EQ(c->f_SailSpec, specs.GetSailSpec(0));
  EXPECT_EQ(c->f_SailSpecValues.Lines(), source.f_SailSpecValues.Lines());
  EXPECT_EQ(c->f_SailSpecParamsVisible.Items(), source.f_SailSpecParamsVisible.Items());
  EXPECT_EQ(c->f_identificateur, "Main1");
  EXPECT_EQ(c->f_GeneralVar_UserName, "u");
  EXPECT_EQ(c->f_GeneralVar_UserEmail, "e");
  EXPECT_TRUE(c->f_UseTriangleVoileForCalculation);
  EXPECT_EQ(c->f_TriangleVoile, source.f_TriangleVoile);
  EXPECT_EQ(c->f_n, 9);
  EXPECT_EQ(c->typeVoile(), "Mainsail");  // the kind's own, not copied
  // The lists are copies.
  source.f_SailSpecValues.SetStrings(0, "changed");
  EXPECT_EQ(c->f_SailSpecValues[0], "v");

  // A sheet of another kind gives only the base fields.
  t_PriseCotesODOpaque opaque("t_Other");
  opaque.f_identificateur = "x";
  c->TransfererFrom(opaque);
  EXPECT_EQ(c->f_identificateur, "x");
  EXPECT_EQ(c->f_n, 9);
  EXPECT_EQ(c->f_SailSpec, nullptr);
}

TEST(SailEdges, DefaultRecord) {
  const t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  EXPECT_FALSE(m.initialized);
  EXPECT_EQ(m.mode, 1);
  EXPECT_TRUE(m.luffGeo);
  EXPECT_FALSE(m.headGeo);
  EXPECT_EQ(m.footMode, 0);
  EXPECT_EQ(m.leechMode, 0);
  EXPECT_EQ(m.luffLength, 10.0f);
  // These comparisons are exact and need the f suffix: 10.3 as a double is not the same number as
  // 10.3f.
  EXPECT_EQ(m.leechLength, 10.3f);
  EXPECT_EQ(m.footLength, 4.0f);
  EXPECT_EQ(m.clewThroatLength, 10.3f);
  EXPECT_EQ(m.headLength, 0.05f);
  EXPECT_EQ(m.headAngle, 0);
  EXPECT_EQ(m.headTwist, 18.0f);
  EXPECT_FALSE(m.leechRoachCamberDefined);
  EXPECT_FALSE(m.SymetricalSail);
  EXPECT_EQ(m.WidthAdjustementMode, 0);
  EXPECT_FALSE(m.Mesures_iLt);
}

TEST(SheetList, NilEntriesAndEmptyClearing) {
  t_ListePriseCotesOD liste;
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(liste.get_PriseCotesOD(-1), nullptr);
  EXPECT_EQ(liste.Ajouter(std::make_unique<t_PriseXml>()), 0);
  // A null entry takes a place and counts, yet reading it gives the same nullptr as an index
  // outside the list; Count tells the two apart.
  EXPECT_EQ(liste.Ajouter(nullptr), 1);
  EXPECT_EQ(liste.get_PriseCotesOD(1), nullptr);
  EXPECT_EQ(liste.Count(), 2);
  liste.vider();
  EXPECT_EQ(liste.Count(), 0);
}

TEST(Sheet, NewSheetStartsEmpty) {
  t_PriseXml prise;
  EXPECT_EQ(prise.f_idVoile, 0);
  EXPECT_EQ(prise.f_idBateau, 0);
  EXPECT_EQ(prise.f_SailSpec, nullptr);
  EXPECT_EQ(prise.f_TriangleVoile, t_triangle{});
  EXPECT_FALSE(prise.get_adjustForTargetParameter());
  EXPECT_EQ(prise.GetTargetSeuil(), 0.001f);
}

}  // namespace prise_cotes_xml_test
