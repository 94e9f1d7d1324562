#include <gtest/gtest.h>

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/UnitTypeTrimora2004.h"
#include "foundation/scalar_lists.h"
#include "platform/desktop_integration.h"
#include "platform/string_list.h"
#include "support/loopback_http_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/UnitPublishHttp.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_web_presentation.h"
#include "visu_qt_app.h"

namespace form_web_presentation_test {

namespace fs = std::filesystem;
using testsupport::LoopbackHttpServer;

// The three bytes of the UTF-8 byte order mark, which the generated pages are expected to start
// with.
const std::string kBom = "\xEF\xBB\xBF";

// Builds the expected text of a page: the byte order mark, then every line followed by CR LF, the
// last one included. An empty string therefore gives a blank line, and an empty list gives the
// mark alone. The comparisons are exact, so indentation and line ends matter.
std::string lignes(const std::vector<std::string>& p_lignes) {
  std::string s = kBom;
  for (const auto& l : p_lignes) s += l + "\r\n";
  return s;
}

class WebPresentation : public ::testing::Test {
protected:
  // The order matters: Qt needs its application object before any widget exists, and the options
  // are filled before the form is constructed so that it starts from known settings.
  void SetUp() override {
    visu_qt_app::visuApplication();
    options() = t_configRecord_Param3DScreenShotOptions{};
    options().WebServerHost = "web.example.com";
    options().WebServiceName = "Demo";
    options().WebUseSSL = true;
    options().AnimationDuration = 4000;
    options().WebLogoFilename = "";
    options().WebNotes = "first notes";
    fenetre = std::make_unique<TFormWebPresentation>();
    // Short limits, in milliseconds, so that an HTTP call that gets no answer ends a test quickly
    // instead of stalling it.
    fenetre->f_optionsHttp.timeoutMs = 2000;
    fenetre->f_optionsHttp.connectTimeoutMs = 1000;
  }
  // Destroys the form here, while the temporary folder and the scripted dialogs are still alive.
  void TearDown() override { fenetre.reset(); }
  static t_configRecord_Param3DScreenShotOptions& options() { return ConfigVisu3D().Param3DScreenShotOptions; }

  // A presentation file in the temporary folder, with its description read (none yet).
  std::string ouvrir(const std::string& p_nom = "Site.htm") {
    // The folder holds no .wcfg at this point, so the result of the reading is not checked; what
    // counts is that the form now knows its presentation file.
    const std::string f = dossier / p_nom;
    fenetre->LireConfigurationWeb(f);
    return f;
  }
  // Adds one entry to each of the parallel lists, because the same index must describe the same
  // configuration in all of them. The page path is kept twice: "My boat 2.0" gives
  // "My_boat_2_0\config.htm" for the description and "My_boat_2_0/config.htm" for links. The
  // widgets are not updated, so a test that uses the selection calls RemplirInterfaceWeb()
  // afterwards.
  void ajouter(const std::string& p_nom, bool p_single = true, int32_t p_duree = 0, int32_t p_frames = 1) {
    const std::string n = CleanWebName(p_nom);
    fenetre->f_listeConfigNames->Add(p_nom);
    fenetre->f_listeConfigFileNames->Add(n + "\\config.htm");
    fenetre->f_listeConfigFileNamesWeb->Add(n + "/config.htm");
    fenetre->f_listePictureFileNames->Add("");
    fenetre->f_listeNotes->Add("");
    fenetre->f_listeWidth->ajouter(320);
    fenetre->f_listeHeight->ajouter(240);
    fenetre->f_listeNbFrames->ajouter(p_frames);
    fenetre->f_listeSingleScreenShot->ajouter(p_single);
    fenetre->f_listeTypeExport->ajouter(0);
    fenetre->f_listeDuration->ajouter(p_duree);
  }
  // Stubs the screenshot series: writes the pictures a turning series of three frames would.
  void seriesSimulee(bool p_single = false) {
    // p_single is captured by value because the stub runs long after this function has returned.
    // The count, the size and the single flag go back through the reference parameters, and the
    // count is also the return value.
    fenetre->f_saveScreenShots = [p_single](const std::string& p_page, const t_configRecord_Param3DScreenShotOptions&,
                                            int32_t& n, int32_t& w, int32_t& h, bool& s) {
      const fs::path page(p_page);
      fs::create_directories(page.parent_path() / "images");
      // A single picture stands for the whole series, even when three frames are reported; the
      // form takes the count from n and not from the files.
      std::ofstream((page.parent_path() / "images" / "config_001.jpg").string()) << "jpg";
      n = p_single ? 1 : 3;
      w = 640;
      h = 480;
      s = p_single;
      return n;
    };
  }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  std::unique_ptr<TFormWebPresentation> fenetre;
};

// ---- Names, addresses, speed

TEST(WebNames, CleanedNamesAndEncodedAddresses) {
  // Each space or punctuation mark listed here becomes one underscore, so the dot in "2.0" gives
  // "2_0". Accented letters lose their accent instead of becoming underscores.
  EXPECT_EQ(CleanWebName("My boat 2.0"), "My_boat_2_0");
  EXPECT_EQ(CleanWebName("a/b\\c+d=e$f&g@h:i*j?k<l>m|n.o;p,q r\"s"), "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r_s");
  EXPECT_EQ(CleanWebName("Génois été"), "Genois_ete");
  // The superscript two is two bytes in UTF-8 but is encoded as the single Latin-1 byte B2, giving
  // %B2 and not %C2%B2.
  EXPECT_EQ(EncoderURL("60 m²"), "60%20m%B2");
  // The characters that give an address its structure (colon, slash) stay as they are, so a
  // complete address can be passed through. A # or a ? is encoded, since it would otherwise end
  // the path.
  EXPECT_EQ(EncoderURL("https://host:8080/upload/a_b/x~y-z.htm"), "https://host:8080/upload/a_b/x~y-z.htm");
  EXPECT_EQ(EncoderURL("a#b?c"), "a%23b%3Fc");
  // The ampersand of an entity must not be escaped a second time: a quote gives &quot; and not
  // &amp;quot;.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
  // The speed is in turns per second, from a duration in milliseconds: 1000 / 5000 gives 0.20 and
  // 1000 / 3000 gives 0.33. Zero or a negative duration has no meaningful quotient and falls back
  // to 0.30.
  EXPECT_EQ(TurntableSpeedText(5000), "0.20");
  EXPECT_EQ(TurntableSpeedText(0), "0.30");
  EXPECT_EQ(TurntableSpeedText(-5), "0.30");
  EXPECT_EQ(TurntableSpeedText(3000), "0.33");
  EXPECT_EQ(PrefixeSchemaHttp(true), "https://");
  EXPECT_EQ(PrefixeSchemaHttp(false), "http://");
}

// ---- Pages

std::vector<std::string> debutIndex(const std::string& p_nom, const std::string& p_serveur) {
  // The fixed head of the index page, up to the opening of the left column. The name is inserted
  // as given, so the caller passes it already escaped for HTML; the server address comes with its
  // scheme and without a final slash.
  return {"<!DOCTYPE html>",
          "<html>",
          "  <head>",
          "    <title>" + p_nom + "</title>",
          "    <meta charset='utf-8' content='text/html' http-equiv='Content-type' />",
          "    <style type=\"text/css\">",
          "      body{",
          "        background-color:#C0C0C0;",
          "        background: url('" + p_serveur + "/images/back.gif');",
          "      }",
          "      A:link {text-decoration: none; color: black;}",
          "      A:visited {text-decoration: none; color: black;}",
          "      A:active {text-decoration: none; color: black;}",
          "      A:hover {text-decoration: underline; color: #999;}",
          "    </style>",
          "  </head>",
          "  <body style=\"text-align:center; font-family:verdana, sans-serif; font-size:0.9em; margin:10px;\">",
          "    <div style=\"background-color:#FFFFFF; border:0px solid #000; width:200px; text-align:left; "
          "padding:10px; position:fixed; left:10px; top:10px; bottom:10px; \">"};
}

// The rest of the index page: the list of links, then the frame that shows a configuration.
// p_source is the page loaded first and must match the first link, or be empty when there is no
// configuration.
std::vector<std::string> finIndex(const std::vector<std::string>& p_liens, const std::string& p_source) {
  std::vector<std::string> l = {"      Configurations:<br />", "      <ul style=\"list-style-type:square\">"};
  l.insert(l.end(), p_liens.begin(), p_liens.end());
  for (const std::string& s :
       {std::string("      </ul>"), std::string("    </div>"),
        std::string("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; "
                    "padding:10px; position:fixed; left:240px; top:10px; bottom:10px; right:10px; \">"),
        "      <iframe name=\"ifviewer\" id=\"ifviewer\" src=\"" + p_source +
            "\" width=\"100%\" height=\"100%\" frameborder=\"0\"></iframe>",
        std::string("    </div>"), std::string("  </body>"), std::string("</html>")})
    l.push_back(s);
  return l;
}

// Without a logo the left column starts directly with the project name, and without configurations
// the list element is still written, but empty, and the frame has an empty source.
TEST_F(WebPresentation, IndexWithoutConfigurationsHasAnEmptyFrame) {
  ouvrir();
  fenetre->f_projectName = "Regatta";
  auto l = debutIndex("Regatta", "https://web.example.com");
  for (std::string s : {"      <b>Regatta</b><br />", "      <br />", "      <br />"}) l.push_back(s);
  const auto fin = finIndex({}, "");
  l.insert(l.end(), fin.begin(), fin.end());
  EXPECT_EQ(fenetre->TexteIndex(), lignes(l));
}

// Shows the two kinds of encoding side by side. Text shown to the reader is escaped for HTML,
// while the logo is referred to by its file name alone, encoded as an address: "logos/my logo.png"
// becomes "my%20logo.png".
TEST_F(WebPresentation, IndexWithLogoAndConfigurations) {
  ouvrir();
  fenetre->f_projectName = "Boats & <Co>";
  fenetre->f_projectLogoFilename = dossier.write("logos/my logo.png", "png");
  ajouter("My boat 2.0");
  ajouter("Génois");
  auto l = debutIndex("Boats &amp; &lt;Co&gt;", "https://web.example.com");
  for (std::string s :
       {"      <img src=\"my%20logo.png\" border=\"0\" style=\"max-width:100%; max-height:100%;\"><br />",
        "      <br />", "      <b>Boats &amp; &lt;Co&gt;</b><br />", "      <br />", "      <br />"})
    l.push_back(s);
  // The link uses the cleaned folder name and its label keeps the original one: "Génois" is shown,
  // "Genois/config.htm" is opened. The accent is written as its UTF-8 bytes, as it must appear in
  // the page.
  const auto fin =
      finIndex({"        <li><a href=\"My_boat_2_0/config.htm\" target=\"ifviewer\">My boat 2.0</a><br /><br /></li>",
                "        <li><a href=\"Genois/config.htm\" target=\"ifviewer\">G\xC3\xA9nois</a><br /><br /></li>"},
               "My_boat_2_0/config.htm");
  l.insert(l.end(), fin.begin(), fin.end());
  EXPECT_EQ(fenetre->TexteIndex(), lignes(l));
}

// The expected page of the configuration "My boat 2.0", whose title is fixed here. p_bloc is the
// picture block on the left and p_droite the logo, name and notes on the right; only these two
// parts vary between the cases.
std::vector<std::string> pageConfiguration(const std::vector<std::string>& p_bloc, const std::vector<std::string>& p_droite) {
  std::vector<std::string> l = {
      "<!DOCTYPE html>",
      "<html>",
      "  <head>",
      "    <title>My boat 2.0</title>",
      "    <meta charset='utf-8' content='text/html' http-equiv='Content-type' />",
      "    <script src='https://web.example.com/js/jquery-1.9.1.min.js' type='text/javascript'></script>",
      "    <script src='https://web.example.com/js/jquery.reel-bundle.js' type='text/javascript'></script>",
      "  </head>",
      "  <body style=\"text-align:center; background-color:#FFFFFF; margin:0px; padding:0px; font-family:verdana, "
      "sans-serif; font-size:0.9em;\">",
      "    <div style=\"background-color:#FFFFFF; border:0px solid #000; padding:10px; position:fixed; left:0px; "
      "top:0px; bottom:0px; right:190px; text-align:center; \">"};
  l.insert(l.end(), p_bloc.begin(), p_bloc.end());
  l.push_back("    </div>");
  l.push_back("    <div style=\"background-color:#FFFFFF; border:0px solid #000; text-align:left; padding:10px; "
              "position:fixed; width:170px; top:0px; bottom:0px; right:0px; \">");
  l.insert(l.end(), p_droite.begin(), p_droite.end());
  // The blank line before the closing html tag belongs to the expected output, and the comparison
  // fails without it.
  for (std::string s : {"    </div>", "  </body>", "", "</html>"}) l.push_back(s);
  return l;
}

// Compares the same configuration first as a still picture, then as a turntable, so that only the
// picture block and the right column change.
TEST_F(WebPresentation, ConfigurationPageSingleAndTurntable) {
  ouvrir();
  const std::string style =
      "     style=\"max-height:100%;height:auto;width:auto;max-width:100%;margin:auto;display:block;\"";
  ajouter("My boat 2.0", /*p_single=*/true);
  // The notes are HTML: they go into the page as written, formatted by the browser.
  fenetre->f_listeNotes->SetStrings(0, "Line 1\r\n<i>Line 2</i>");
  // The CR LF between the two notes becomes a <br /> on one output line, and the italic tags pass
  // through unchanged.
  const std::vector<std::string> droite = {"      <b>My boat 2.0</b><br />", "      <br />",
                                           "Line 1<br /><i>Line 2</i>"};
  EXPECT_EQ(fenetre->TextePageConfiguration(0),
            lignes(pageConfiguration(
                {"", "    <img id=\"imageJPG\" src=\"config.jpg\" width=\"320\" height=\"240\"", style, "     />"},
                droite)));

  // Switching the flag changes the source from config.jpg to the first picture of the series and
  // adds the attributes of the reel script. The duration of 5000 gives a speed of 0.20, the 72
  // frames are copied, and ### stands for the three-digit picture number, as in config_001.jpg.
  fenetre->f_listeSingleScreenShot->SET_valeur(0, false);
  fenetre->f_listeDuration->SET_valeur(0, 5000);
  fenetre->f_listeNbFrames->SET_valeur(0, 72);
  const std::string image = dossier.write("pics/boat pic.jpg", "jpg");
  // Only the file name of the picture reaches the page, under images/, which is where generating
  // the page copies the file. The space in "boat pic.jpg" is encoded in both the link and the
  // image source.
  fenetre->f_listePictureFileNames->SetStrings(0, image);
  EXPECT_EQ(fenetre->TextePageConfiguration(0),
            lignes(pageConfiguration(
                {"", "    <img id=\"imageJPG\" src=\"images/config_001.jpg\" width=\"320\" height=\"240\"", style,
                 "     class=\"reel\"", "     data-speed=\"0.20\"", "     data-images=\"images/config_###.jpg\"",
                 "     data-frames=\"72\"", "     data-loops=\"true\"", "     data-cw=\"true\"",
                 "     data-delay=\"1\"", "     data-throwable=\"1.2\"", "     data-responsive=\"true\"", "     />"},
                {"      <a href=\"images/boat%20pic.jpg\" target=\"_top\"><img src=\"images/boat%20pic.jpg\" "
                 "border=\"0\" style=\"max-width:100%; max-height:100%;\"></a><br />",
                 "      <br />", "      <b>My boat 2.0</b><br />", "      <br />", "Line 1<br /><i>Line 2</i>"})));

  fenetre->f_listeTypeExport->SET_valeur(0, 1);  // another picture kind: no picture block
  EXPECT_EQ(fenetre->TextePageConfiguration(0).find("imageJPG"), std::string::npos);
}

// Generating a page does more than write it: it also stores the picture and the notes of the
// configuration in the shared settings and copies the picture beside the page.
TEST_F(WebPresentation, GeneratingAPageStoresItsPictureAndNotesAndCopiesThePicture) {
  const std::string site = ouvrir();
  ajouter("My boat 2.0");
  const std::string image = dossier.write("pics/p.jpg", "new");
  // An older copy is already in place, so the copy must replace an existing file for "new" to be
  // read back.
  dossier.write("My_boat_2_0/images/p.jpg", "old");
  fenetre->f_listePictureFileNames->SetStrings(0, image);
  fenetre->f_listeNotes->SetStrings(0, "n1\r\nn2");
  fenetre->GenererPageConfiguration(0);
  EXPECT_EQ(options().WebLogoFilename, image);
  EXPECT_EQ(options().WebNotes, "n1\r\nn2");
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "My_boat_2_0/images/p.jpg"), "new");
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "My_boat_2_0/config.htm"), fenetre->TextePageConfiguration(0));
  // The full path uses the separators of the file system, while the list keeps the backslash form
  // that is written to the description.
  EXPECT_EQ(fenetre->CheminPageConfiguration(0), dossier / "My_boat_2_0/config.htm");
  EXPECT_EQ(fenetre->f_listeConfigFileNames->Strings(0), "My_boat_2_0\\config.htm");
  (void)site;
}

// ---- Description file

TEST_F(WebPresentation, DescriptionRoundTripAndLayout) {
  // Saves two configurations with different values, reads them into a second form and compares the
  // complete description text, so a field lost or altered on reading shows up as a difference.
  const std::string site = ouvrir();
  fenetre->f_projectName = "Regatta";
  fenetre->f_urlPublish = "https://web.example.com/upload/x/Site.htm";
  fenetre->f_remoteRootFolder = "x";
  ajouter("My boat 2.0", false, 3000, 36);
  fenetre->f_listeNotes->SetStrings(0, "a\r\nb");
  ajouter("Two");
  ASSERT_TRUE(fenetre->EnregistrerPresentationWeb(/*p_descriptionSeule=*/true));
  EXPECT_TRUE(fs::exists(dossier / "Site.wcfg"));
  EXPECT_FALSE(fs::exists(site));  // the description alone
  EXPECT_FALSE(fs::exists(dossier / "My_boat_2_0"));
  const std::string xml = testsupport::TempFolder::read(dossier / "Site.wcfg");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
  EXPECT_LT(xml.find("<general>"), xml.find("<configurations>"));
  EXPECT_NE(xml.find("<Key Name=\"version\" Val=\"05022014\" />"), std::string::npos);
  // Configurations are numbered from 0, so the second one carries the id 1.
  EXPECT_NE(xml.find("<Key Name=\"id\" Val=\"1\">"), std::string::npos);
  EXPECT_NE(xml.find("<Key Name=\"configFilename\" Val=\"My_boat_2_0\\config.htm\" />"), std::string::npos);

  // The text is taken from the first form before the second one exists, then both are compared as
  // whole texts.
  const std::string texte = fenetre->TexteConfigurationWeb();
  TFormWebPresentation relu;
  ASSERT_TRUE(relu.LireConfigurationWeb(site));
  EXPECT_EQ(relu.TexteConfigurationWeb(), texte);
  EXPECT_EQ(relu.f_projectNameIni, "Regatta");
  // An XML parser turns a raw line break inside an attribute into a space, so the notes come back
  // intact only if their line breaks were written in escaped form.
  EXPECT_EQ(relu.f_listeNotes->Strings(0), "a\r\nb");
  EXPECT_FALSE(relu.f_listeSingleScreenShot->GET_valeur(0));
  EXPECT_EQ(relu.f_listeNbFrames->get_valeur(0), 36);
  // Reading a description also records the presentation file in the shared settings, which the
  // file choice later uses to propose a name and a folder.
  EXPECT_EQ(options().ScreenshotsPath, site);
  EXPECT_EQ(relu.ListBoxConfigurations->count(), 2);
}

// A reading that fails part way must not leave half a model: whatever was read before the error is
// dropped, one message is shown, and the form can still read a valid file afterwards.
TEST_F(WebPresentation, BadDescriptionsLeaveTheModelEmpty) {
  const std::string site = dossier / "Site.htm";
  const struct {
    std::string xml, message;
  } cas[] = {
      {"<wcfg><general/><configurations><Key Name=\"id\" Val=\"0\"><Key Name=\"width\" Val=\"12a\"/></Key>"
       "</configurations></wcfg>",
       "'12a' is not a valid integer value"},
      {"not xml at all <", ""},
  };
  for (const auto& c : cas) {
    dialogues.clear();
    dossier.write("Site.wcfg", c.xml);
    EXPECT_FALSE(fenetre->LireConfigurationWeb(site));
    EXPECT_EQ(fenetre->NbConfigurations(), 0);
    ASSERT_EQ(dialogues.texts().size(), 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(dialogues.texts()[0], c.message);
    }
  }
  // Missing values stay empty; numbers default to 0; any SingleScreenShot but "0" is true.
  dossier.write("Site.wcfg",
                "<wcfg><general><Key Name=\"projectName\" Val=\"P\"/></general><configurations>"
                "<Key Name=\"whatever\"><Key Name=\"configName\" Val=\"A\"/><Key Name=\"SingleScreenShot\" Val=\"x\"/>"
                "</Key></configurations></wcfg>");
  EXPECT_TRUE(fenetre->LireConfigurationWeb(site));
  EXPECT_EQ(fenetre->f_projectName, "P");
  EXPECT_EQ(fenetre->f_urlPublish, "");
  ASSERT_EQ(fenetre->NbConfigurations(), 1);
  EXPECT_EQ(fenetre->f_listeWidth->get_valeur(0), 0);
  EXPECT_TRUE(fenetre->f_listeSingleScreenShot->GET_valeur(0));
}

// A stored page path is kept only if it has the form the program writes itself, a cleaned folder
// name followed by config.htm. Otherwise both paths are rebuilt from the configuration name, here
// "My boat" giving "My_boat\config.htm".
TEST_F(WebPresentation, StoredPagesOutsideThePresentationFolderAreRebuilt) {
  const std::string site = dossier / "site/Site.htm";
  // The cases are a parent folder, an absolute path, two parent levels, another file name, and a
  // folder name that cleaning would change ("a.b" becomes "a_b").
  for (std::string page : {"..\\config.htm", "/etc\\config.htm", "..\\..\\x\\config.htm", "A\\other.htm",
                                  "a.b\\config.htm"}) {
    dossier.write("site/Site.wcfg", "<wcfg><general/><configurations><Key Name=\"id\" Val=\"0\">"
                                    "<Key Name=\"configName\" Val=\"My boat\"/><Key Name=\"configFilename\" Val=\"" +
                                        page + "\"/><Key Name=\"configFilenameWeb\" Val=\"../config.htm\"/>"
                                               "</Key></configurations></wcfg>");
    ASSERT_TRUE(fenetre->LireConfigurationWeb(site)) << page;
    EXPECT_EQ(fenetre->f_listeConfigFileNames->Strings(0), "My_boat\\config.htm") << page;
    EXPECT_EQ(fenetre->f_listeConfigFileNamesWeb->Strings(0), "My_boat/config.htm") << page;
  }
  // Saves the model of the last case. The page must land under site/My_boat, and nothing may
  // appear one level up, where "..\config.htm" would have led.
  ASSERT_TRUE(fenetre->EnregistrerPresentationWeb(false));
  EXPECT_TRUE(fs::exists(dossier / "site/My_boat/config.htm"));
  EXPECT_FALSE(fs::exists(dossier / "config.htm"));
}

// A description may be moved with its pictures while the stored paths still point to the old
// place. A file of the same name beside the description then takes over.
TEST_F(WebPresentation, AMovedDescriptionFindsItsPicturesBesideItself) {
  const std::string site = dossier / "new/Site.htm";
  dossier.write("new/logo.png", "l");
  dossier.write("new/pic.jpg", "p");
  dossier.write("new/Site.wcfg",
                "<wcfg><general><Key Name=\"projectLogoFilename\" Val=\"/gone/old/logo.png\"/></general>"
                "<configurations><Key Name=\"id\" Val=\"0\"><Key Name=\"configName\" Val=\"A\"/>"
                "<Key Name=\"pictureFilename\" Val=\"C:\\old\\pic.jpg\"/></Key>"
                "<Key Name=\"id\" Val=\"1\"><Key Name=\"configName\" Val=\"B\"/>"
                "<Key Name=\"pictureFilename\" Val=\"/gone/missing.jpg\"/></Key></configurations></wcfg>");
  ASSERT_TRUE(fenetre->LireConfigurationWeb(site));
  EXPECT_EQ(fenetre->f_projectLogoFilename, dossier / "new/logo.png");
  EXPECT_EQ(fenetre->f_listePictureFileNames->Strings(0), dossier / "new/pic.jpg");
  // With no such file beside the description either, the stored path is kept as it was.
  EXPECT_EQ(fenetre->f_listePictureFileNames->Strings(1), "/gone/missing.jpg");
}

// The index comes last, after the pages it links to and the description, so a save interrupted
// earlier does not leave a new index pointing to pages not yet written.
TEST_F(WebPresentation, SavingWritesPagesThenDescriptionThenIndex) {
  dialogues.clear();
  EXPECT_FALSE(fenetre->EnregistrerPresentationWeb(false));
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Please select a presentation file first."});
  // The refused save must leave this folder untouched. The call throws if the folder does not
  // exist, so its presence is required as well.
  EXPECT_TRUE(fs::is_empty(dossier.path() / "bin"));

  const std::string site = ouvrir();
  fenetre->f_projectLogoFilename = dossier.write("l/logo.png", "png");
  ajouter("One");
  ajouter("Two");
  ASSERT_TRUE(fenetre->EnregistrerPresentationWeb(false));
  const auto temps = [&](const std::string& f) { return fs::last_write_time(dossier / f); };
  // Less-or-equal and not strictly less, because files written in quick succession can carry the
  // same time on a file system with coarse time stamps.
  EXPECT_LE(temps("One/config.htm"), temps("Two/config.htm"));
  EXPECT_LE(temps("Two/config.htm"), temps("Site.wcfg"));
  EXPECT_LE(temps("Site.wcfg"), temps("Site.htm"));
  EXPECT_EQ(testsupport::TempFolder::read(site), fenetre->TexteIndex());
  EXPECT_TRUE(fs::exists(dossier / "logo.png"));
}

// ---- Choosing the presentation file

TEST_F(WebPresentation, ChoosingThePresentationFile) {
  std::string propose, dossierPropose;
  std::string reponse;
  // Stands in for the save dialog. pv carries the proposed name in and the chosen file out; an
  // empty reponse plays the user cancelling. The captured variables are read at each call, so the
  // test changes the answer between clicks.
  fenetre->f_choisirFichierEnregistrement = [&](const std::string& t, const std::string& f, const std::string& e,
                                                 const std::string& d, std::string& pv) {
    EXPECT_EQ(t, "Select presentation file");
    EXPECT_EQ(f, "htm File (*.htm)|*.htm");
    EXPECT_EQ(e, "htm");
    propose = pv;
    dossierPropose = d;
    if (reponse.empty()) return false;
    pv = reponse;
    return true;
  };
  ConfigVisu3D().Paths.ExportPath = "/exports/";
  // With no earlier path the proposal is the default name in the export folder. With
  // "/shots/turn.gif" it keeps the folder and base name and changes the extension, giving
  // "turn.htm" in "/shots/".
  options().ScreenshotsPath = "";
  fenetre->BitBtnSelectPresentationFilenameClick();
  EXPECT_EQ(propose, "WebPresentation.htm");
  EXPECT_EQ(dossierPropose, "/exports/");
  EXPECT_EQ(fenetre->FichierPresentation(), "");  // cancelled

  options().ScreenshotsPath = "/shots/turn.gif";
  // This file does not exist yet, so its name is cleaned for use in addresses and the extension is
  // set: "My site 1.html" becomes "My_site_1.htm".
  reponse = dossier / "My site 1.html";
  fenetre->BitBtnSelectPresentationFilenameClick();
  EXPECT_EQ(propose, "turn.htm");
  EXPECT_EQ(dossierPropose, "/shots/");
  EXPECT_EQ(fenetre->FichierPresentation(), dossier / "My_site_1.htm");
  EXPECT_EQ(options().ScreenshotsPath, dossier / "My_site_1.htm");

  // An existing file is taken as it is, and its description read.
  reponse = dossier.write("Old site.html", "x");
  dossier.write("Old site.wcfg", "<wcfg><general><Key Name=\"projectName\" Val=\"Old\"/></general></wcfg>");
  fenetre->BitBtnSelectPresentationFilenameClick();
  EXPECT_EQ(fenetre->FichierPresentation(), reponse);
  EXPECT_EQ(fenetre->f_projectName, "Old");
  EXPECT_EQ(fenetre->EditProjectName->text().toStdString(), "Old");
}

// ---- New, deleted and renamed configurations

TEST_F(WebPresentation, NewConfigurationAsksForAFreeName) {
  // The first click comes before ouvrir(), so it only produces the message and asks for no name.
  fenetre->TBXItemAddConfigurationClick();
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Please select a presentation file first."});

  ouvrir();
  ajouter("Existing");
  TForm3DScreenshotOptions options;
  fenetre->f_optionsCaptures = &options;
  dialogues.clear();
  // "existing" differs from the stored "Existing" by case alone and is still refused, as is the
  // empty name. Each refusal asks again with a longer text, until the third answer is accepted.
  dialogues.scriptInput("existing");
  dialogues.scriptInput("");
  dialogues.scriptInput("My boat 2.0");
  fenetre->TBXItemAddConfigurationClick();
  const auto& e = dialogues.entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].caption, "Enter a configuration name");
  EXPECT_EQ(e[0].text, "Please enter a new configuration name");
  EXPECT_EQ(e[1].text, "The configuration name you entered is invalid or already exists.\nPlease enter a new configuration name");
  EXPECT_EQ(e[2].text, e[1].text);
  // The accepted name and its two paths wait in these fields and no list entry is added yet; the
  // configuration joins the lists once the screenshots have been taken.
  EXPECT_EQ(fenetre->f_configName, "My boat 2.0");
  EXPECT_EQ(fenetre->f_configFilename, "My_boat_2_0\\config.htm");
  EXPECT_EQ(fenetre->f_configFilenameWeb, "My_boat_2_0/config.htm");
  EXPECT_FALSE(options.GroupBoxFileFormat->isVisibleTo(&options));
  // The options window is still open after the click has returned, so the rest of the work is left
  // to its callbacks and not done by the click handler.
  EXPECT_TRUE(options.isVisible());
  EXPECT_TRUE(static_cast<bool>(options.OnSave3DViewScreenshots));
  options.hide();
}

// Follows a configuration from its name to its place in the lists: the click opens the options,
// "Ok" runs the stubbed series, and the values reported by the stub fill the new entry.
TEST_F(WebPresentation, AfterTheScreenshotsTheConfigurationIsAppended) {
  ouvrir();
  seriesSimulee();
  TForm3DScreenshotOptions options;
  fenetre->f_optionsCaptures = &options;
  dialogues.scriptInput("First");
  fenetre->TBXItemAddConfigurationClick();
  options.TBXItemOKClick();  // closes with "Ok": the series runs
  ASSERT_EQ(fenetre->NbConfigurations(), 1);
  EXPECT_EQ(fenetre->f_listeNotes->Strings(0), "first notes");  // from the settings
  EXPECT_EQ(fenetre->f_listeWidth->get_valeur(0), 640);
  EXPECT_EQ(fenetre->f_listeNbFrames->get_valeur(0), 3);
  EXPECT_FALSE(fenetre->f_listeSingleScreenShot->GET_valeur(0));
  EXPECT_EQ(fenetre->f_listeTypeExport->get_valeur(0), 0);
  // The settings are reached through ConfigVisu3D() because the local variable named options hides
  // the fixture function of the same name.
  EXPECT_EQ(fenetre->f_listeDuration->get_valeur(0), ConfigVisu3D().Param3DScreenShotOptions.AnimationDuration);
  EXPECT_TRUE(fs::exists(dossier / "First/config.htm"));
  EXPECT_EQ(fenetre->Selection(), 0);

  // The lists are edited directly, without generating a page, so the second configuration can only
  // get "edited" and "/p.jpg" from the entry before it.
  fenetre->f_listeNotes->SetStrings(0, "edited");
  fenetre->f_listePictureFileNames->SetStrings(0, "/p.jpg");
  dialogues.scriptInput("Second");
  fenetre->TBXItemAddConfigurationClick();
  options.TBXItemOKClick();
  ASSERT_EQ(fenetre->NbConfigurations(), 2);
  EXPECT_EQ(fenetre->f_listeNotes->Strings(1), "edited");  // from the last configuration
  EXPECT_EQ(fenetre->f_listePictureFileNames->Strings(1), "/p.jpg");
  EXPECT_EQ(fenetre->Selection(), 1);

  // Closed with "Cancel": nothing appended.
  dialogues.scriptInput("Third");
  fenetre->TBXItemAddConfigurationClick();
  options.TBXItemCancelClick();
  // Calls the follow-up step once more by hand, to show that it checks how the window was closed
  // and appends nothing after a cancel.
  fenetre->ApresCapturesConfiguration(&options);
  EXPECT_EQ(fenetre->NbConfigurations(), 2);
}

// Deleting a configuration removes it from the lists and leaves its folder on disk, while renaming
// also renames the folder. "Three" gets no folder on purpose, for the rename that must fail.
TEST_F(WebPresentation, DeletingKeepsTheFolderAndRenamingFollowsTheFolder) {
  ouvrir();
  ajouter("One");
  ajouter("Two");
  ajouter("Three");
  dossier.write("One/config.htm", "x");
  dossier.write("Two/config.htm", "x");
  fenetre->RemplirInterfaceWeb();
  fenetre->Selectionner(1);
  fenetre->TBXItemDeleteConfigurationClick();
  EXPECT_EQ(fenetre->NbConfigurations(), 2);
  // The lists of numbers must shrink together with the list of names; otherwise "Three", now at
  // index 1, would take over the values of "Two".
  EXPECT_EQ(fenetre->f_listeWidth->Count(), 2);
  EXPECT_EQ(fenetre->f_listeDuration->Count(), 2);
  EXPECT_EQ(fenetre->f_listeConfigNames->Strings(1), "Three");
  EXPECT_TRUE(fs::exists(dossier / "Two/config.htm"));
  EXPECT_EQ(fenetre->Selection(), 0);
  EXPECT_EQ(fenetre->EditConfigurationName->text().toStdString(), "One");

  // Setting the text is enough to start the rename, with no Enter key or change of focus. The
  // exclamation mark is not among the characters that are replaced, so the folder becomes
  // "New_name!".
  fenetre->EditConfigurationName->setText("New name!");
  EXPECT_EQ(fenetre->f_listeConfigNames->Strings(0), "New name!");
  EXPECT_EQ(fenetre->f_listeConfigFileNames->Strings(0), "New_name!\\config.htm");
  EXPECT_EQ(fenetre->f_listeConfigFileNamesWeb->Strings(0), "New_name!/config.htm");
  EXPECT_TRUE(fs::exists(dossier / "New_name!/config.htm"));
  EXPECT_EQ(fenetre->ListBoxConfigurations->item(0)->text().toStdString(), "New name!");

  // When the folder cannot be renamed, the name and the path keep their old values, so the model
  // still matches the disk.
  fenetre->Selectionner(1);  // "Three" has no folder: the rename fails
  fenetre->EditConfigurationName->setText("Four");
  EXPECT_EQ(fenetre->f_listeConfigNames->Strings(1), "Three");
  EXPECT_EQ(fenetre->f_listeConfigFileNames->Strings(1), "Three\\config.htm");

  // The selection moves to the entry before the deleted one, so the first click removes index 1
  // and the second index 0. With nothing left the selection is -1 and the panel is disabled.
  fenetre->TBXItemDeleteConfigurationClick();
  fenetre->TBXItemDeleteConfigurationClick();
  EXPECT_EQ(fenetre->NbConfigurations(), 0);
  EXPECT_EQ(fenetre->Selection(), -1);
  EXPECT_FALSE(fenetre->PanelConfiguration->isEnabled());
}

// ---- Sail chart, preview, links

class SailChartSimule : public t_sailChartWebAccess {
public:
  bool Visible() const override { return visible; }
  // Each call adds a word to appels, so that the test can compare the whole sequence, and visible
  // follows Hide and Show as a real window would.
  void Hide() override { appels.push_back("Hide"); visible = false; }
  void Show() override { appels.push_back("Show"); visible = true; }
  void ShowCloseMessage(bool v) override { appels.push_back(v ? "Message" : "NoMessage"); }
  void ShowModal() override { appels.push_back("Modal"); }
  void SaveSailChartPicture(const std::string& f, int32_t q) override {
    fichier = f;
    qualite = q;
    // Opening a stream does not create folders, so the file exists afterwards only if the form
    // created My_boat/src before asking for the picture.
    std::ofstream(f) << "jpg";
  }
  bool visible = true;
  std::vector<std::string> appels;
  std::string fichier;
  int32_t qualite = 0;
};

TEST_F(WebPresentation, SailChartPictureBecomesTheConfigurationPicture) {
  fenetre->FormShow();
  // isVisibleTo() tells whether the button would be visible if the form were, so the check does
  // not depend on the form being on screen. FormShow() updates the button, hence the second call
  // once a chart is supplied.
  EXPECT_FALSE(fenetre->ButtonUseSailChart->isVisibleTo(fenetre.get()));
  SailChartSimule chart;
  fenetre->f_formSailChart = [&] { return &chart; };
  fenetre->FormShow();
  EXPECT_TRUE(fenetre->ButtonUseSailChart->isVisibleTo(fenetre.get()));
  ouvrir();
  ajouter("My boat");
  fenetre->RemplirInterfaceWeb();
  fenetre->Selectionner(0);
  fenetre->ButtonUseSailChartClick();
  EXPECT_EQ(chart.fichier, dossier / "My_boat/src/_SailChart.jpg");
  EXPECT_EQ(chart.qualite, 90);
  EXPECT_TRUE(fs::exists(chart.fichier));
  EXPECT_EQ(fenetre->f_listePictureFileNames->Strings(0), chart.fichier);
  // A chart already on screen is hidden, shown again as a modal window with its closing message
  // turned on, then the message is turned off and the chart restored.
  EXPECT_EQ(chart.appels, (std::vector<std::string>{"Hide", "Message", "Modal", "NoMessage", "Show"}));
}

// Width and height are limited to 90 separately, without keeping the proportions: 300x200 gives a
// 90x90 panel and 40x200 gives 40x90. A smaller picture, such as 20x10, is not enlarged.
TEST_F(WebPresentation, PreviewIsAtMostNinetyPixelsAndHiddenOnLeave) {
  const struct {
    int w, h, ew, eh;
  } cas[] = {{300, 200, 90, 90}, {40, 200, 40, 90}, {20, 10, 20, 10}};
  for (const auto& c : cas) {
    const std::string f = dossier / ("p" + std::to_string(c.w) + ".png");
    QImage(c.w, c.h, QImage::Format_RGB32).save(QString::fromStdString(f));
    fenetre->EditProjectLogoFilename->setText(QString::fromStdString(f));
    fenetre->EditProjectLogoFilenameMouseEnter();
    EXPECT_TRUE(fenetre->PanelPreview->isVisibleTo(fenetre.get()));
    EXPECT_EQ(fenetre->PanelPreview->size(), QSize(c.ew, c.eh)) << c.w << "x" << c.h;
    fenetre->EditProjectLogoFilenameMouseLeave();
    EXPECT_FALSE(fenetre->PanelPreview->isVisibleTo(fenetre.get()));
  }
  // A file that cannot be loaded shows no panel at all; this goes through the second logo field,
  // which has its own pair of mouse handlers.
  fenetre->EditHTMLLogoFilename->setText("/no/such.png");
  fenetre->EditHTMLLogoFilenameMouseEnter();
  EXPECT_FALSE(fenetre->PanelPreview->isVisibleTo(fenetre.get()));
}

TEST_F(WebPresentation, GoToUrlOpensOnlyWebAddresses) {
  std::vector<std::string> ouverts;
  fenetre->f_ouvrirUrl = [&](const std::string& u) { ouverts.push_back(u); };
  for (std::string u : {"javascript:alert(1)", "file:///etc/passwd", "", "https://"}) {
    fenetre->EditWebLink->setText(QString::fromStdString(u));
    EXPECT_FALSE(fenetre->BitBtnGoToUrlClick()) << u;
  }
  fenetre->EditWebLink->setText("https://web.example.com/upload/a/Site.htm");
  EXPECT_TRUE(fenetre->BitBtnGoToUrlClick());
  EXPECT_EQ(ouverts, std::vector<std::string>{"https://web.example.com/upload/a/Site.htm"});
}

// With no opener on the desktop (no xdg-open on PATH), "Go" says it could not open the page.
TEST_F(WebPresentation, GoToUrlSaysWhenTheDesktopCannotOpenThePage) {
  // PATH is reduced to the temporary folder, so the opener cannot be found there, and f_ouvrirUrl
  // is left alone so that the default way of opening runs.
  dossier.setEnv("PATH", dossier.path().string());
  const std::string url = "https://web.example.com/upload/a/Site.htm";
  fenetre->EditWebLink->setText(QString::fromStdString(url));
  // A real click on the button and not a call to its handler, so the connection between the two is
  // checked as well.
  QTest::mouseClick(fenetre->BitBtnGoToUrl, Qt::LeftButton);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{TexteEchecOuvertureBureau(url)});
}

TEST_F(WebPresentation, AccessorWindowRecordAndClipboard) {
  // The accessor creates the form on first use and returns the same one until it is released, so
  // the second call must give the same pointer.
  TFormWebPresentation* w = GetFormWebPresentation();
  EXPECT_EQ(GetFormWebPresentation(), w);
  EXPECT_EQ(w->windowTitle().toStdString(), "Web presentation");
  LibererFormWebPresentation();

  t_configWindow& record = ConfigVisu3D().confWindows.confFormWebPresentation;
  record = {};
  // A width of -1 means that no placement has been stored, so the form takes its default position,
  // 400 by 100.
  record.width = -1;
  {
    // The inner block ends the life of this form, and it is then that its size is written to the
    // record. It was never shown, so it is recorded as not visible.
    TFormWebPresentation placee;
    EXPECT_EQ(placee.pos(), QPoint(400, 100));
    placee.setGeometry(30, 40, 500, 420);
  }
  EXPECT_EQ(record.width, 500);
  EXPECT_EQ(record.height, 420);
  EXPECT_FALSE(record.visible);

  // The address is stored unencoded and is encoded when the link field is filled. The copied link
  // is the encoded text, with the space as %20 and the superscript two as %B2.
  fenetre->f_urlPublish = "https://web.example.com/upload/a/60 m\xC2\xB2.htm";
  fenetre->RemplirInterfaceWeb();
  EXPECT_EQ(fenetre->EditWebLink->text().toStdString(), "https://web.example.com/upload/a/60%20m%B2.htm");
  fenetre->BitBtnCopyLinkClick();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "https://web.example.com/upload/a/60%20m%B2.htm");
}

}  // namespace form_web_presentation_test
