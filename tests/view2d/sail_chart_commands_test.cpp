/*
 * Drives the commands of a sail chart window by calling its click handlers directly, then checks
 * the chart, the selection, the tabs or the drawn elements. The fixture replaces the file choosers
 * with hooks that answer a given name, while message boxes take answers scripted beforehand, so an
 * answer has to be queued before the command that asks. Chart files are produced in a temporary
 * folder, by the chart's own writers or as raw text and bytes, and go back in through the same
 * open, import and drop paths a user would take.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/date_time.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "sail_chart_window_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace sail_chart_commands_test {

using sail_chart_window_fixture::Carre;
using sail_chart_window_fixture::Zone;

class CommandesChart : public sail_chart_window_fixture::FenetreChart {
protected:
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;

  // The next save dialog answers this name.
  void Enregistrer(const std::string& p_nom) {
    // The name is captured by copy because the hook stays installed in the window after this
    // helper returns.
    fenetre->f_choisirFichierEnregistrement = [p_nom](const std::string&, const std::string&, const std::string&,
                                                      const std::string&, std::string& pv_fichier) {
      pv_fichier = p_nom;
      return true;
    };
    fenetre->TBXItemSaveChartClick();
  }
  // Both commands ask through the same hook, so p_import selects nothing but the handler: open
  // replaces the chart, import appends to it.
  void Ouvrir(const std::string& p_nom, bool p_import) {
    fenetre->f_choisirFichierOuverture = [p_nom](const std::string&, const std::string&, const std::string&,
                                                 std::string& pv_fichier) {
      pv_fichier = p_nom;
      return true;
    };
    if (p_import)
      fenetre->TBXItemImportChartClick();
    else
      fenetre->TBXItemOpenChartClick();
  }
  // A chart file of n closed zones, selected zone and mode as given.
  std::string FichierSc(const std::string& p_nom, int32_t p_nb, int32_t p_selection, int32_t p_mode) {
    t_SailChart chart;
    // For i = 1 the corners are 10, 5 and 18, 15, which leaves a gap of 2 before the next zone.
    // All zones share the name F, so tests tell them apart by count or index.
    for (int32_t i = 0; i < p_nb; ++i) chart.ajouter(Carre(float(10 * i), 5, float(10 * i + 8), 15, "F"));
    chart.f_selectedZone = p_selection;
    chart.f_defaultCoordinatesMode = p_mode;
    const std::string f = dossier / p_nom;
    // The stream is a local, so it is destroyed before the caller gets to open the returned path.
    TFileStream flux(f, fmCreate);
    chart.EcrireChartSurStream(flux, t_chaine8("27102023"), rtSingle);
    return f;
  }
  // Names come out in chart order, so comparing the whole vector checks content, count and order
  // at once.
  std::vector<std::string> Noms() {
    std::vector<std::string> n;
    for (int32_t i = 0; i < fenetre->SailChart().Count(); ++i) n.push_back(fenetre->SailChart().get_element(i)->f_nomZone);
    return n;
  }
};

TEST_F(CommandesChart, NewSailAndNewCurve) {
  fenetre->TBXItemNewSailZoneClick();
  fenetre->TBXItemNewCurveClick();
  // ASSERT stops the test here, because elements 0 and 1 are dereferenced below.
  ASSERT_EQ(fenetre->SailChart().Count(), 2);
  const t_ZoneSailChart& voile = *fenetre->SailChart().get_element(0);
  EXPECT_EQ(voile.f_nomZone, "Sail_");
  EXPECT_EQ(voile.f_typeZone, 0);
  ASSERT_EQ(voile.PtsControleContour().Count(), 4);
  // The fourth point repeats the first, which closes the sail's contour. The curve below gets
  // three points.
  const t_vect2 attendus[] = {{30, 10}, {45, 15}, {60, 10}, {30, 10}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(voile.PtsControleContour().get_element(i), attendus[i]);
    EXPECT_EQ(voile.TypePtsControleContour().get_valeur(i), 0);
  }
  EXPECT_EQ(voile.f_couleurZone, (t_coulRGB{255, 100, 100}));
  int32_t code = 0;
  EXPECT_EQ(voile.f_dateCreated, DateHeureToStrISO(code, false, true, Now()));
  // The label swatch is black with no zone selected.
  EXPECT_EQ(voile.f_couleurTexteZone, (t_coulRGB{0, 0, 0}));
  const t_ZoneSailChart& courbe = *fenetre->SailChart().get_element(1);
  EXPECT_EQ(courbe.f_nomZone, "Reef_");
  EXPECT_EQ(courbe.f_typeZone, 1);
  EXPECT_EQ(courbe.PtsControleContour().Count(), 3);
  EXPECT_EQ(courbe.f_couleurZone, (t_coulRGB{0, 0, 0}));
}

TEST_F(CommandesChart, DeleteAsksAndEmptiesTheSelection) {
  ChartTroisZones();
  fenetre->SelectZoneItemClick(1);
  // The first pass answers No and must leave all three zones. The same command is then repeated
  // with Yes, so the answer alone makes the difference.
  dialogues.scriptAnswer(mrNo);
  fenetre->TBXItemDeleteSailZoneClick();
  EXPECT_EQ(fenetre->SailChart().Count(), 3);
  EXPECT_EQ(dialogues.entries().back().text, "Delete \"B\"?");
  dialogues.scriptAnswer(mrYes);
  fenetre->TBXItemDeleteSailZoneClick();
  EXPECT_EQ(Noms(), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(Selection().empty());
}

TEST_F(CommandesChart, SaveReplacesUnknownExtensionsAndWritesXmlByCase) {
  ChartTroisZones();
  fenetre->SelectZoneItemClick(1);
  Enregistrer(dossier / "sub/c.txt");
  const std::string sc = dossier / "sub/c.sc";
  ASSERT_TRUE(std::filesystem::exists(sc));
  EXPECT_FALSE(std::filesystem::exists(dossier / "sub/c.txt"));
  // Saving empties the selection first.
  EXPECT_TRUE(Selection().empty());
  {
    // The inner block ends the life of this reading stream before the next save runs.
    TFileStream flux(sc, fmOpenRead);
    t_SailChart lu;
    t_chaine8 version;
    // Starts at the other value, so finding rtSingle afterwards proves that it was read from the
    // file.
    t_ReelTypeEnum reel = rtDouble;
    lu.LoadChartFromStream(flux, version, reel);
    EXPECT_EQ(version.Text(), "27102023");
    EXPECT_EQ(reel, rtSingle);
    EXPECT_EQ(lu.Count(), 3);
    // Zone 1 was selected when the save began; -1 in the file shows that the selection was emptied
    // before writing, not after.
    EXPECT_EQ(lu.f_selectedZone, -1);
    // Ending exactly at the file size means the reader consumed everything the writer produced.
    EXPECT_EQ(flux.Position(), flux.Size());
  }
  // The upper-case extension is kept in the file name and still selects the XML format. rfind from
  // position 0 can match at the very start alone, so it works as a "starts with" test.
  Enregistrer(dossier / "c.XML");
  EXPECT_EQ(testsupport::TempFolder::read(dossier / "c.XML").rfind("<?xml", 0), 0u);
}

TEST_F(CommandesChart, OpeningScRestoresModeAndSelectionXmlKeepsMode) {
  // Three zones, zone 1 selected, mode 1: the selection and mode checked below can come from
  // nowhere but this file.
  const std::string sc = FichierSc("m.sc", 3, 1, 1);
  Ouvrir(sc, /*p_import=*/false);
  EXPECT_EQ(fenetre->SailChart().Count(), 3);
  EXPECT_EQ(Selection(), (std::vector<int32_t>{1}));
  EXPECT_EQ(fenetre->TabControlGraphMode->currentIndex(), 1);
  EXPECT_TRUE(Editeur().Polaire());
  EXPECT_TRUE(Editeur().Orthonorme());

  t_SailChart chart;
  chart.ajouter(Carre(0, 0, 5, 5, "X"));
  const std::string xml = dossier / "x.xml";
  ASSERT_TRUE(chart.SaveToXMLFile(xml));
  Ouvrir(xml, /*p_import=*/false);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"X"}));
  EXPECT_TRUE(Selection().empty());
  // The tab still stands at 1, as the .sc file left it, so loading XML did not reset the mode.
  EXPECT_EQ(fenetre->TabControlGraphMode->currentIndex(), 1);
  // The polar readout gives the angle and radius of the mouse.
  fenetre->TabControlGraphMode->setCurrentIndex(0);
  EXPECT_FALSE(Editeur().Polaire());
}

TEST_F(CommandesChart, PolarReadoutGivesAngleAndRadius) {
  ChartTroisZones();
  fenetre->TabControlGraphMode->setCurrentIndex(1);
  ASSERT_TRUE(Editeur().Polaire());
  // Goes from polar values to chart coordinates to canvas pixels, then lets the window convert the
  // pixel back. Rounding to whole pixels loses some precision, hence the tolerances; at radius 20,
  // one degree is an arc of about 0.35.
  const t_vect2 reel = Editeur().PolaireToReel({45, 20});
  const t_vect2 c = Editeur().ReelToCanvas(reel);
  const t_vect2 p = fenetre->PositionChart(int32_t(std::lrint(c[0])), int32_t(std::lrint(c[1])));
  EXPECT_NEAR(p[0], 45.0f, 1.0f);
  EXPECT_NEAR(p[1], 20.0f, 0.5f);
}

TEST_F(CommandesChart, ImportAppendsAndEmptiesTheSelection) {
  ChartTroisZones();
  // Leaves A and B, so the import must give 2 + 3 = 5 zones with the new ones at the end.
  fenetre->SailChart().supprimer(2);
  fenetre->SelectZoneItemClick(0);
  Ouvrir(FichierSc("i.sc", 3, 0, 1), /*p_import=*/true);
  EXPECT_EQ(Noms(), (std::vector<std::string>{"A", "B", "F", "F", "F"}));
  EXPECT_TRUE(Selection().empty());
  // The imported file asks for mode 1 and selects zone 0, yet neither is taken over: import brings
  // in zones and leaves the view alone.
  EXPECT_EQ(fenetre->TabControlGraphMode->currentIndex(), 0);
}

TEST_F(CommandesChart, DropsAskForOneFileAndImportSeveral) {
  ChartTroisZones();
  // The different sizes make each outcome readable from the count: import of f1 gives 3 + 1 = 4,
  // cancel keeps 4, open of f2 gives 2, and dropping both gives 2 + 1 + 2 = 5.
  const std::string f1 = FichierSc("d1.sc", 1, -1, 0), f2 = FichierSc("d2.sc", 2, -1, 0);
  // The buttons map to the usual results: Yes is Open, No is Import.
  dialogues.scriptAnswer(mrNo);
  fenetre->DeposerFichiers({f1});
  ASSERT_FALSE(dialogues.entries().empty());
  const auto& question = dialogues.entries().back();
  EXPECT_EQ(question.text, "Open file or import file?");
  EXPECT_EQ(question.items, (std::vector<std::string>{"Open", "Import", "Cancel"}));
  EXPECT_EQ(fenetre->SailChart().Count(), 4);
  dialogues.scriptAnswer(mrCancel);
  fenetre->DeposerFichiers({f1});
  EXPECT_EQ(fenetre->SailChart().Count(), 4);
  dialogues.scriptAnswer(mrYes);
  fenetre->DeposerFichiers({f2});
  EXPECT_EQ(fenetre->SailChart().Count(), 2);
  // The number of recorded dialogs must not change, which shows that a drop of several files
  // imports without asking.
  const size_t avant = dialogues.entries().size();
  fenetre->DeposerFichiers({f1, f2});
  EXPECT_EQ(dialogues.entries().size(), avant);
  EXPECT_EQ(fenetre->SailChart().Count(), 5);
  EXPECT_TRUE(Selection().empty());
}

TEST_F(CommandesChart, DroppedNamesAreReadWhole) {
  std::string nom = "/";
  while (nom.size() < 4096 - 3) nom += std::string(std::min<size_t>(200, 4096 - 3 - nom.size()), 'd') + "/";
  // The loop goes from 1 to 4021 in twenty steps of 201, then adds 72 letters and a slash to reach
  // 4094. Cutting to 4093 removes that last slash, so the extension ends a file name and the total
  // is 4096.
  nom.resize(4096 - 3);
  nom += ".sc";
  ASSERT_EQ(nom.size(), 4096u);
  QMimeData donnees;
  donnees.setUrls({QUrl::fromLocalFile(QString::fromStdString(nom))});
  const std::vector<std::string> fichiers = TFormSailChart::FichiersDeposes(donnees);
  ASSERT_EQ(fichiers.size(), 1u);
  EXPECT_EQ(fichiers.front(), nom);
  // A name that no file bears loads nothing.
  fenetre->DeposerFichiers(fichiers);
  EXPECT_EQ(fenetre->SailChart().Count(), 0);
}

TEST_F(CommandesChart, GroupFilterAllNoneAndUntick) {
  ChartTroisZones();
  t_SailChart& chart = fenetre->SailChart();
  chart.get_element(0)->f_groupZone = "Main";
  // Two spellings of one group: the filter list folds them into a single upper-case entry, and
  // unticking it hides both zones.
  chart.get_element(1)->f_groupZone = "jib";
  chart.get_element(2)->f_groupZone = "JIB";
  fenetre->TBXItemGroupFilterAllClick();
  EXPECT_EQ(fenetre->listeZoneGroupFilter(), (std::vector<std::string>{"JIB", "MAIN"}));
  fenetre->TBXSubmenuItemGroupFilterPopup();
  fenetre->GroupFilterItemClick("JIB");
  EXPECT_TRUE(fenetre->ZoneAffichee(0));
  EXPECT_FALSE(fenetre->ZoneAffichee(1));
  EXPECT_FALSE(fenetre->ZoneAffichee(2));
  // Hidden zones are not drawn: A's two elements and the readout.
  EXPECT_EQ(Editeur().ListeElements().Count(), 3);
  fenetre->TBXItemGroupFilterNoneClick();
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(fenetre->ZoneAffichee(i));
  // Three visible zones of two elements each, plus the readout: 3 * 2 + 1 = 7.
  EXPECT_EQ(Editeur().ListeElements().Count(), 7);
}

TEST_F(CommandesChart, ToolRowEditsTheCurrentZone) {
  ChartTroisZones();
  fenetre->SelectZoneItemClick(0);
  fenetre->f_choisirCouleur = [](TColor& pv_couleur) {
    // TColor holds red in its low byte, so 0x0000FF is pure red and becomes {255, 0, 0}. The hook
    // stays in place for both colour commands.
    pv_couleur = 0x0000FF;
    return true;
  };
  fenetre->ShapeZoneColorMouseDown();
  EXPECT_EQ(fenetre->SailChart().get_element(0)->f_couleurZone, (t_coulRGB{255, 0, 0}));
  fenetre->ShapeTextColorMouseDown();
  EXPECT_EQ(fenetre->SailChart().get_element(0)->f_couleurTexteZone, (t_coulRGB{255, 0, 0}));
  // Editing the group text reaches the zone at once, whereas the name below is applied by the
  // Enter handler.
  fenetre->ComboBoxGroup->setEditText("Kite");
  EXPECT_EQ(fenetre->SailChart().get_element(0)->f_groupZone, "Kite");
  // 300 characters go in and 255 are kept, the limit for a zone name.
  fenetre->EditSailID->setText(QString(300, 'n'));
  fenetre->EditSailIDKeyPressEnter();
  EXPECT_EQ(fenetre->SailChart().get_element(0)->f_nomZone, std::string(255, 'n'));
  // setChecked does not emit clicked in Qt, so the handler is called explicitly afterwards.
  fenetre->CheckBoxVisible->setChecked(false);
  fenetre->CheckBoxVisibleClick();
  EXPECT_FALSE(fenetre->SailChart().get_element(0)->f_visible);
  fenetre->ComboBoxGroupDropDown();
  QStringList groupes;
  for (int i = 0; i < fenetre->ComboBoxGroup->count(); ++i) groupes << fenetre->ComboBoxGroup->itemText(i);
  // The leading comma stands for an empty first entry. Kite, typed above, has joined the sorted
  // list.
  EXPECT_EQ(groupes.join(",").toStdString(), ",Jib,Kite,Main");
}

TEST_F(CommandesChart, HelpAndClipboardMessages) {
  fenetre->TBXItemHelpClick();
  EXPECT_EQ(dialogues.entries().back().text,
            "Hints:\r\n[Shift]+[Click on curve] to add a control point.\r\n[Ctrl]+[Click on point] to delete a "
            "control point\r\n[Alt]+[Click on point] to convert a control point from corner to smooth pt (or "
            "reverse)");
  fenetre->TBXItemCopyToClipboardClick();
  EXPECT_EQ(dialogues.entries().back().text, "Saved in clipboard!");
  // Declines the question that ends the message, so the clipboard is not cleared.
  dialogues.scriptAnswer(mrNo);
  fenetre->TBXItemGetClipboardInfoForAdminClick();
  const std::string info = dialogues.entries().back().text;
  EXPECT_EQ(info.rfind("Formats:", 0), 0u);
  EXPECT_NE(info.find("\r\n\r\nClear clipboard content?\""), std::string::npos);
}

TEST_F(CommandesChart, PictureIsAJpegOfTheEditorSize) {
  ChartTroisZones();
  const std::string f = dossier / "p.jpg";
  EXPECT_TRUE(fenetre->SaveSailChartPicture(0, f));
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(f), "JPEG"));
  EXPECT_EQ(image.width(), Editeur().width());
  EXPECT_EQ(image.height(), Editeur().height());
  // JPEG is lossy, so the white corner is tested against a threshold instead of exactly 255.
  const QColor coin = image.pixelColor(0, 0);
  EXPECT_GT(coin.red(), 240);
  EXPECT_GT(coin.green(), 240);
  EXPECT_GT(coin.blue(), 240);
}

TEST_F(CommandesChart, ShowModalReturnsWhenTheWindowCloses) {
  fenetre->hide();
  // ShowModal blocks until the window closes, so the close has to be queued first. The zero timer
  // fires once the event loop inside ShowModal runs; without it the test would hang.
  QTimer::singleShot(0, fenetre.get(), [this] { fenetre->close(); });
  fenetre->ShowModal();
  EXPECT_FALSE(fenetre->isVisible());
  // The modality must be undone on return, or a later plain show would block the other windows.
  EXPECT_EQ(fenetre->windowModality(), Qt::NonModal);
}

TEST_F(CommandesChart, CloseMessageShowsAndHides) {
  EXPECT_FALSE(fenetre->TBXLabelItemCloseWindow->isVisible());
  fenetre->ShowCloseMessage(true);
  EXPECT_TRUE(fenetre->TBXLabelItemCloseWindow->isVisible());
  fenetre->ShowCloseMessage(false);
  EXPECT_FALSE(fenetre->TBXLabelItemCloseWindow->isVisible());
}

// ---- Damaged chart files

TEST_F(CommandesChart, DamagedScFilesKeepTheZonesCompleteSoFar) {
  const std::string complet = FichierSc("full.sc", 3, -1, 0);
  const std::string octets = testsupport::TempFolder::read(complet);
  // Stamp (9 bytes), zone count (4 bytes), zones.
  const size_t tailleZone = (octets.size() - 9 - 4 - 8) / 3;
  struct Cas {
    const char* nom;
    std::string contenu;
    int32_t zones;
  };
  std::string compteEnorme = octets.substr(0, 13);
  const int32_t enorme = 0x7FFFFFFF;
  // Overwrites the zone count, which sits right after the 9-byte stamp.
  std::memcpy(compteEnorme.data() + 9, &enorme, 4);
  std::string pointsEnormes = octets.substr(0, 13 + tailleZone + 256 + 3 + 3);
  // The explicit length 4 is needed because the bytes contain zeros; from a plain literal the
  // string would end up empty. Read as little-endian they give 0x10000000 points, far more than
  // the file holds.
  pointsEnormes += std::string("\x00\x00\x00\x10", 4);
  // The huge count is followed by three intact zones, so the expected 0 means the count itself is
  // refused. In the last two cases the first zone is complete and survives, while the damaged
  // second one is dropped.
  const std::vector<Cas> cas = {
      {"cut after the zone count", octets.substr(0, 13), 0},
      {"zone count 2^31 - 1", compteEnorme + octets.substr(13), 0},
      {"cut inside the second zone", octets.substr(0, 13 + tailleZone + 100), 1},
      {"point count past the end", pointsEnormes, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string f = dossier.write("bad.sc", c.contenu);
    // Opening replaces the chart, so zones from one case do not add to the next.
    Ouvrir(f, /*p_import=*/false);
    EXPECT_EQ(fenetre->SailChart().Count(), c.zones);
    EXPECT_EQ(dialogues.entries().back().kind, testsupport::ScriptedDialogs::Kind::Message);
  }
}

TEST_F(CommandesChart, DamagedOrLargeXmlLoadsWithoutACrash) {
  Ouvrir(dossier.write("bad.xml", "<crossoverchart><elements><element name=\"A\"><bezierpoints><point"), false);
  // Either result is accepted for the cut tag, no zone or one partial zone; what matters is that
  // loading returns.
  EXPECT_LE(fenetre->SailChart().Count(), 1);
  // A smooth closed zone of 10^5 points is drawn through its control points.
  std::string grand = "<crossoverchart><elements><element name=\"big\"><bezierpoints>";
  for (int i = 0; i < 100'000; ++i) {
    // Places the points on an ellipse: i = 0 gives tws 20 and twa 130, i = 25,000 gives tws 30 and
    // twa 90. The last point does not repeat the first.
    const double a = 2 * M_PI * i / 100'000;
    grand += "<point tws=\"" + std::to_string(20 + 10 * std::sin(a)) + "\" twa=\"" +
             std::to_string(90 + 40 * std::cos(a)) + "\"/>";
  }
  grand += "</bezierpoints></element></elements></crossoverchart>";
  Ouvrir(dossier.write("big.xml", grand), false);
  ASSERT_EQ(fenetre->SailChart().Count(), 1);
  // One more than the 100,000 points in the file, so the contour is closed without extra points
  // between the control points.
  EXPECT_EQ(fenetre->SailChart().get_element(0)->GetPolyContourOrtho().Count(), 100'001);
}

}  // namespace sail_chart_commands_test
