// The zone-tree layers and the drawing pages on the sample project's mainsail: the panel
// names read back from the panel-layout PDF, battens drawn in the colour mode's colour as
// thick lines or bands, and the yarn layout's tables without fibre scripts.

#include <QApplication>
#include <QBuffer>
#include <QPicture>
#include <QSvgGenerator>
#include <QImage>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <QSpinBox>
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/number_format.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/unit_spline.h"
#include "platform/dialogs.h"
#include "platform/streams.h"
#include "report/report_settings.h"
#include "report/report_test_app.h"
#include "report/sail_view.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/zone_tree_drawing.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/couture.h"
#include "sail/seams/liste_coutures.h"
#include "sail/seams/zone_coutures.h"
#include "sail/seams/zone_disposition.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/arbre_zones_fixture.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/outils_dpi.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/rw_modifContour.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "sail/zones/zone_identification.h"
#include "sail/zones/zone_modifs_contour.h"
#include "support/arbre_chemins_fibres_fixture.h"
#include "support/couture_comptage.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace zone_tree_pages_test {

namespace fs = std::filesystem;

void Application() {
  report_test_app::Ensure();
  // Zero lifts Qt's memory limit for decoding an image; above that limit a read would give a null
  // image. The setting holds for the whole process.
  QImageReader::setAllocationLimit(0);
}

// The sample project is read at the first call and then shared by every test of the run. A test
// that changes its sail must therefore put everything back, or the later tests see the change.
t_TrimoraViewerProject& Projet() {
  static std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  return *projet;
}

// All three programs must be found; the tests that export a PDF skip their PDF part otherwise.
bool OutilsPdf() {
  for (const char* outil : {"qpdf", "pdftotext", "pdftoppm"})
    if (QStandardPaths::findExecutable(outil).isEmpty()) return false;
  return true;
}

// Waits up to two minutes for the program, then returns what it wrote on its standard output; its
// error output is not returned. The exit code is optional, and a process that crashed gives -1, so
// a caller comparing with 0 sees the crash as a failure.
std::string Lancer(const QString& p_programme, const QStringList& p_arguments, int* pv_code = nullptr) {
  QProcess processus;
  processus.start(p_programme, p_arguments);
  processus.waitForFinished(120000);
  if (pv_code) *pv_code = processus.exitStatus() == QProcess::NormalExit ? processus.exitCode() : -1;
  return processus.readAllStandardOutput().toStdString();
}

// Every page of the PDF rendered (at 40 dots per inch) carries ink.
bool PagesEncrees(const std::string& p_pdf, const std::string& p_prefixe) {
  int code = -1;
  Lancer("pdftoppm", {"-r", "40", "-png", QString::fromStdString(p_pdf), QString::fromStdString(p_prefixe)}, &code);
  if (code != 0) return false;
  const fs::path dossier = fs::path(p_prefixe).parent_path();
  // pdftoppm names its pages from the prefix, a dash and the page number. With the dash included,
  // the prefix "noms" finds "noms-1.png" but not "noms.pdf", which lies in the same folder.
  const std::string debut = fs::path(p_prefixe).filename().string() + "-";
  int pages = 0;
  for (const auto& e : fs::directory_iterator(dossier)) {
    const std::string nom = e.path().filename().string();
    if (nom.rfind(debut, 0) != 0) continue;
    ++pages;
    const QImage image(QString::fromStdString(e.path().string()));
    // One pixel darker than mid-grey is enough, and both loops stop at it. An image that could not
    // be loaded has no pixels, so it counts as a page without ink.
    bool encre = false;
    for (int y = 0; y < image.height() && !encre; ++y)
      for (int x = 0; x < image.width() && !encre; ++x) encre = qGray(image.pixel(x, y)) < 128;
    if (!encre) return false;
  }
  // Without any page the answer is false, so an empty rendering does not pass for a good one.
  return pages > 0;
}

// Collects the zones without a daughter seam, depth first and branch a before branch b; a missing
// branch is skipped. The list is added to, not cleared, and its pointers belong to the tree, so
// they must not outlive it.
void Feuilles(t_arbre_zones& p_zone, std::vector<t_arbre_zones*>& pv_feuilles) {
  if (p_zone.couture_fille()) {
    if (p_zone.branche_a()) Feuilles(*p_zone.branche_a(), pv_feuilles);
    if (p_zone.branche_b()) Feuilles(*p_zone.branche_b(), pv_feuilles);
  } else {
    pv_feuilles.push_back(&p_zone);
  }
}

// Gives each test a fresh configuration and a new window showing the first sail of the sample
// project. The window and the configuration are rebuilt each time, but the sail comes from the
// shared project and keeps whatever a test leaves in it.
class PagesDessin : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    // An earlier test may have left a configuration behind, so it is dropped before a new one is
    // made. The values set next fix the drawing and font scales for all the tests of the fixture.
    DiscardTrimoraSoftware();
    CreateTrimoraSoftware();
    t_configRecord& c = TrimoraSoftware->Config();
    c.confWindows.confFormFabricSheet.width = -1;
    c.FabrikSheet.FabrikSheetConfigEnCours = -1;
    c.Misc.PrintoutDrawingScale = 1;
    c.Misc.PrintoutFontScale = 1.5f;
    voile = Projet().f_bateaux->get_bateau(0)->liste_voiles().get_voileSk(0);
    // A fatal failure here makes the test framework skip the test body, so the tests can use the
    // sail without checking it again.
    ASSERT_NE(voile, nullptr);
    fenetre = std::make_unique<TFormFabricSheet>(false);
    // The view is set before the form is created and the sail shown, so it is already in place
    // when they run.
    fenetre->f_vuePredefinie = report_test_app::VueLateraleFixe;
    fenetre->FormCreate();
    fenetre->AfficherVoile(voile);
    // Messages raised while the window opened are forgotten, so that a test can count its own; the
    // yarn layout test expects exactly one.
    dialogues.clear();
  }
  void TearDown() override {
    // The window goes first, while the configuration it was created under still exists.
    fenetre.reset();
    DiscardTrimoraSoftware();
  }
  // Everything is deselected first, so the exported PDF holds the named page alone.
  void Choisir(const std::string& p_titre) {
    t_GestionPagesReport& pages = fenetre->Pages();
    pages.SelectionnerTout(false);
    pages.SetSelectionDeTitre(p_titre, true);
  }
  std::string Chemin(const std::string& p_nom) const { return (fs::path(dossier.path()) / p_nom).string(); }

  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  t_VoileSk* voile = nullptr;
  std::unique_ptr<TFormFabricSheet> fenetre;
};

TEST_F(PagesDessin, PanelLayoutWritesEveryPanelNameByTheNumbering) {
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  // Builds, for every panel of every leaf zone, the name it has within its zone and its number in
  // the whole sail. The PDF is then exported once per numbering, and its text must hold each entry
  // of the matching list.
  std::vector<t_arbre_zones*> feuilles;
  Feuilles(*voile->PlanDeCoupe()->arbre_zones(), feuilles);
  std::vector<std::string> noms, numeros;
  for (t_arbre_zones* z : feuilles)
    for (int32_t i = 0; i < zone_delimitation::NbPanneaux(*z); ++i) {
      noms.push_back(zone_identification::GetNomPanneau(*z, i, -1, false, false));
      numeros.push_back(std::to_string(zone_identification::GetNumeroPanneauDansVoile(*z, i)));
    }
  ASSERT_FALSE(noms.empty());
  Choisir(kPagePanelLayout);
  // The first round uses the zone names and the second the global numbers. Each writes to its own
  // file name, so the pages rendered in one round are not counted in the other.
  for (bool global : {false, true}) {
    SCOPED_TRACE(global);
    (global ? fenetre->RadioPanelsGlobalID : fenetre->RadioPanelsZoneID)->setChecked(true);
    const std::string pdf = Chemin(global ? "numeros.pdf" : "noms.pdf");
    fenetre->ExporterPDF(pdf, false);
    int code = -1;
    Lancer("qpdf", {"--check", QString::fromStdString(pdf)}, &code);
    EXPECT_EQ(code, 0);
    // The raw mode keeps the text in the order of the page's content instead of rebuilding
    // columns, and the final dash sends it to the standard output, where Lancer reads it.
    const std::string texte = Lancer("pdftotext", {"-raw", QString::fromStdString(pdf), "-"});
    // Names that overlap are moved apart, never dropped.
    for (const std::string& nom : global ? numeros : noms) EXPECT_NE(texte.find(nom), std::string::npos) << nom;
    EXPECT_TRUE(PagesEncrees(pdf, Chemin(global ? "numeros" : "noms")));
    // Only the second round looks for an absence. The reverse check would prove nothing, since a
    // number such as 1 can also be part of a panel's name.
    if (!global) continue;
    EXPECT_EQ(texte.find(noms.front()), std::string::npos) << "a global number is not the zone's name";
  }
}

// A hand-made drawing context on a 400 x 400 image: the zone seen along its thinnest
// direction, fitted.
class t_toile {
 public:
  // Finds the outline's extent on the three axes, looks along the smallest one from 100 units away
  // and fits the projected outline into the image. For a square of 2 by 2 lying flat in z, the
  // extents are 2, 2 and 0: the eye moves along z and the upward direction is axis (2 + 1) % 3 =
  // 0, which is x. On equal extents the first axis wins.
  explicit t_toile(t_arbre_zones& p_zone, int32_t p_modeCouleur = MCR_CouleursFixes) : image(400, 400, QImage::Format_RGB32) {
    image.fill(Qt::white);
    const t_polygone_3d& contour = *p_zone.contour()->polygone();
    double mini[3] = {1e300, 1e300, 1e300}, maxi[3] = {-1e300, -1e300, -1e300};
    std::vector<t_point3dVue> points;
    for (int32_t i = 0; i < contour.Count(); ++i) {
      const t_vect3 v = contour.get_element(i);
      points.push_back({v[0], v[1], v[2]});
      for (int k = 0; k < 3; ++k) mini[k] = std::min(mini[k], double(v[k])), maxi[k] = std::max(maxi[k], double(v[k]));
    }
    int mince = 0;
    for (int k = 1; k < 3; ++k)
      if (maxi[k] - mini[k] < maxi[mince] - mini[mince]) mince = k;
    t_viewPoint vue;
    vue.modeProjection = MPOrtho;
    for (int k = 0; k < 3; ++k) vue.posVisee[k] = float((mini[k] + maxi[k]) / 2);
    vue.posOeil = vue.posVisee;
    vue.posOeil[mince] += 100;
    vue.posHaut = {0, 0, 0};
    vue.posHaut[(mince + 1) % 3] = 1;
    vue.largeurChampOrtho = 10;
    repere = CalculerRepereVue(vue, nullptr);
    cadrage = CalculerCadrage({ProjeterPolygone(points, repere, MPOrtho)}, 400, 400);
    peintre.begin(&image);
    // The context holds pointers to this object's painter, frame and fit. A copy of the context is
    // therefore usable only while this object lives.
    contexte.canvas = &peintre;
    contexte.repere = &repere;
    contexte.cadrage = &cadrage;
    contexte.modeProjection = MPOrtho;
    contexte.largeur = contexte.hauteur = 400;
    contexte.epaisseurTrait = 1;
    contexte.modeCouleur = p_modeCouleur;
  }
  // The painter is ended before the image is handed out, so nothing may be drawn through the
  // context afterwards. Call it once, when the drawing is complete.
  QImage Fin() {
    peintre.end();
    return image;
  }
  // Declared before the painter and so destroyed after it, because a painter must not outlive the
  // image it paints on.
  QImage image;
  QPainter peintre;
  t_repereVue repere;
  t_cadrageVue cadrage;
  t_contexteVueVoile contexte;
};

// Draws the battens of one zone on a new canvas at each call. It keeps a reference to the zone and
// no copy, so a change made to a seam between two calls shows in the next image, and no ink is
// carried over from the previous one.
class t_dessinLattes {
 public:
  explicit t_dessinLattes(t_arbre_zones& p_zone) : zone(p_zone) {}
  QImage Dessiner(int32_t p_modeCouleur) {
    t_toile toile(zone, p_modeCouleur);
    t_dessinArbreZonesRapport arbre(nullptr, [](double v) { return std::to_string(v); });
    arbre.DessinerLattes(toile.contexte, zone, false);
    return toile.Fin();
  }
  t_arbre_zones& zone;
};

struct t_comptes {
  int rouges = 0, noirs = 0, verts = 0;
};
// The three ranges do not overlap, so a pixel counts once at most. White counts nowhere, and
// neither do blended edge pixels that fall between the limits. The mesh colour {0, 200, 0} used
// below counts as green because 200 is above 150.
t_comptes Compter(const QImage& p_image) {
  t_comptes c;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x) {
      const QColor p = p_image.pixelColor(x, y);
      if (p.red() > 200 && p.green() < 60 && p.blue() < 60) ++c.rouges;
      if (p.red() < 60 && p.green() < 60 && p.blue() < 60) ++c.noirs;
      if (p.green() > 150 && p.red() < 60 && p.blue() < 60) ++c.verts;
    }
  return c;
}

TEST_F(PagesDessin, BattensAreThickLinesBelowAMillimetreRadiusAndBandsFromIt) {
  std::vector<t_arbre_zones*> feuilles;
  Feuilles(*voile->PlanDeCoupe()->arbre_zones(), feuilles);
  t_arbre_zones* zone = nullptr;
  // Without a break, the last leaf that has both a seam and an outline is the one kept.
  for (t_arbre_zones* z : feuilles)
    if (z->NbCoutures() > 0 && z->contour() && z->contour()->polygone()) zone = z;
  ASSERT_NE(zone, nullptr);
  // One seam of the zone lent as a batten for the drawing.
  t_couture& latte = *zone->get_couture(0);
  // Only the base part of the seam, its values, is copied here and assigned back at the end. The
  // seam belongs to the shared sail, so the checks in between are EXPECTs: a failed ASSERT would
  // return before the values are restored.
  const t_valeursCouture avant = latte;
  latte.f_TypeCouture = H_Batten;
  latte.f_LongueurElemCalculee = -1;
  latte.f_couleurMaillage = {0, 200, 0};
  t_dessinLattes dessin(*zone);

  // Half a millimetre, under the limit. The line is red in fixed colours, black in black and
  // white, and green in design mode, where the seam's own mesh colour is used.
  latte.f_rayonLatte = 0.0005f;
  const t_comptes ligne = Compter(dessin.Dessiner(MCR_CouleursFixes));
  EXPECT_GT(ligne.rouges, 0);
  EXPECT_EQ(ligne.noirs, 0) << "a line has no black outline";
  const t_comptes noirEtBlanc = Compter(dessin.Dessiner(MCR_NoirEtBlanc));
  EXPECT_EQ(noirEtBlanc.rouges, 0);
  EXPECT_GT(noirEtBlanc.noirs, 0);
  const t_comptes design = Compter(dessin.Dessiner(MCR_CouleursDesign));
  EXPECT_GT(design.verts, 0);
  EXPECT_EQ(design.rouges, 0);

  // Five centimetres, well over the limit. Black and red must now appear together, where the thin
  // line in the same mode had no black at all.
  latte.f_rayonLatte = 0.05f;
  const t_comptes bande = Compter(dessin.Dessiner(MCR_CouleursFixes));
  EXPECT_GT(bande.noirs, 0) << "a band is outlined in black";
  EXPECT_GT(bande.rouges, 0) << "and filled in the mode's colour";

  // The cast selects the assignment of the base part, so the rest of the seam is left alone.
  static_cast<t_valeursCouture&>(latte) = avant;
}

TEST_F(PagesDessin, PatchLabelGroupsGatherTouchingZonesAndStackTheirLinesUpward) {
  // The mainsail's zone listed twice shares every corner with itself: without the sail's
  // outline that is enough for one group.
  std::vector<t_arbre_zones*> feuilles;
  Feuilles(*voile->PlanDeCoupe()->arbre_zones(), feuilles);
  ASSERT_FALSE(feuilles.empty());
  t_arbre_zones& premiere = *feuilles[0];
  // The neighbour is the same zone under a second name, so the single group is expected to hold
  // the same identifier twice.
  t_arbre_zones* voisine = &premiere;
  t_toile toile(premiere);
  // A null sail means that no outline is known, which is what lets the two entries join here. The
  // second half of the test repeats the calls with the sail and gets two groups.
  t_dessinArbreZonesRapport arbre(nullptr, [](double v) { return std::to_string(v); });
  arbre.AjouterGroupeEtiquettes(toile.contexte, premiere, -1);
  arbre.AjouterGroupeEtiquettes(toile.contexte, *voisine, -1);
  ASSERT_EQ(arbre.GroupesEtiquettes().size(), 1u);
  const t_groupeEtiquettes& groupe = arbre.GroupesEtiquettes()[0];
  EXPECT_EQ(groupe.identifiants, (std::vector<std::string>{zone_identification::identificateurZoneGlobal(premiere),
                                                           zone_identification::identificateurZoneGlobal(*voisine)}));
  EXPECT_TRUE(groupe.aAncre);
  EXPECT_EQ(groupe.alignement, 0);

  // Two lines, the first above the second: ink above the group's point and at it.
  arbre.DessinerGroupesEtiquettes(toile.contexte);
  const QImage image = toile.Fin();
  // One line of the default font is taken as the height of each strip examined below.
  const int hauteur = QFontMetrics(QFont()).height();
  // Looks for a dark pixel in the rows from y0 up to but not including y1. The range is cut to the
  // image, so a strip reaching over an edge is read only where pixels exist.
  auto encre = [&image](int y0, int y1) {
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
  };
  // Rows count downwards, so the strip from y - hauteur to y is the line above the group's point
  // and the one starting at y is the line below it. Each must hold ink of its own, which two lines
  // written over each other would not give.
  EXPECT_TRUE(encre(groupe.y, groupe.y + hauteur));
  EXPECT_TRUE(encre(groupe.y - hauteur, groupe.y));

  // The groups stay in the drawing object until they are cleared. The reference groupe points into
  // that list, so it must not be used after this call.
  arbre.ViderGroupesEtiquettes();
  EXPECT_TRUE(arbre.GroupesEtiquettes().empty());

  // With the sail's outline known, only patches gathered within a sixteenth of the foot of
  // a shared corner join: the whole zone's barycentre is far from its corners.
  t_toile autre(premiere);
  t_dessinArbreZonesRapport avecVoile(voile, [](double v) { return std::to_string(v); });
  avecVoile.AjouterGroupeEtiquettes(autre.contexte, premiere, -1);
  avecVoile.AjouterGroupeEtiquettes(autre.contexte, premiere, -1);
  ASSERT_EQ(avecVoile.GroupesEtiquettes().size(), 2u);
  // Its barycentre lies far inside the outline: the label stays there, centred.
  EXPECT_EQ(avecVoile.GroupesEtiquettes()[0].alignement, 0);
  autre.Fin();

  // Additional panels give undrawn groups named after the panel.
  t_dessinArbreZonesRapport seul(voile, [](double v) { return std::to_string(v); });
  seul.AjouterGroupesPanneauxAdditionnels(premiere);
  // An alignment of -2 marks a group that is not drawn, whereas 0 above means a centred label.
  for (const t_groupeEtiquettes& g : seul.GroupesEtiquettes()) EXPECT_EQ(g.alignement, -2);
}

// Replays the recorded picture on a white image of its own size and looks for a dark pixel. A
// picture with an empty bounding box has no ink.
bool EncreImage(const QPicture& p_image) {
  const QRect cadre = p_image.boundingRect();
  if (cadre.isEmpty()) return false;
  QImage image(cadre.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter peintre(&image);
  // The shift brings the picture's top left corner to pixel (0, 0). A box starting at (30, -5) is
  // drawn at (-30, 5); without this, part of it would fall outside the image.
  peintre.drawPicture(-cadre.topLeft(), p_image);
  peintre.end();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST_F(PagesDessin, AnAdditionalPanelCellDrawsThatPanelNamedByItsText) {
  // A patch plan of its own for the time of the test: its root on the sail's outline.
  struct t_planPatchs {
    t_VoileSk& voile;
    // The sail's own patch plan waits here, and the destructor gives it back on every way out of
    // the test, including a failed ASSERT, which returns early.
    std::unique_ptr<t_plan_de_coupe> avant;
    ~t_planPatchs() { voile.f_PlanDePatches = std::move(avant); }
  } garde{*voile, std::move(voile->f_PlanDePatches)};
  voile->f_PlanDePatches = std::make_unique<t_plan_de_coupe>(voile, 2);
  t_plan_de_coupe* plan = voile->PlanDePatches();
  ASSERT_NE(plan->arbre_zones(), nullptr);
  // The root may come without a list of additional panels, and one is then given to it. The check
  // that follows makes sure the list starts empty, so the three panels added are the only ones.
  if (!plan->arbre_zones()->AdditionalPanelList())
    zone_panneaux::SetAdditionalPanelList(*plan->arbre_zones(), std::make_unique<t_additionalPanelList>());
  t_arbre_zones& racine = *plan->arbre_zones();
  t_additionalPanelList& liste = *racine.AdditionalPanelList();
  ASSERT_EQ(liste.Count(), 0);
  for (int k = 0; k < 3; ++k) {
    auto panneau = std::make_unique<t_additionalPanel>();
    panneau->f_ident = "Panel " + std::to_string(k);
    panneau->PolyContour().vider();
    // A rectangle of 0.4 by 0.3, closed by repeating its first corner. The contour is cleared
    // beforehand so that it holds these five points and no others.
    for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.4f, 0.3f}, t_vect2{0, 0.3f}, t_vect2{0, 0}})
      panneau->PolyContour().ajouter(p);
    liste.ajouter(std::move(panneau));
  }
  // The text of the cell carries both facts: the 2 selects the panel to draw, and what follows the
  // second underscore, "Foot patch", is the name shown. The row has three cells, so the other two
  // must come out with an empty name and an empty picture.
  fenetre->f_groupesPatchs = {{{&racine, "AdditionalPanel_2_Foot patch", ""}}};
  fenetre->FillPatchLayout();
  const auto& rangees = fenetre->PatchRows();
  ASSERT_EQ(rangees.size(), 1u);
  EXPECT_EQ(rangees[0].noms, (std::vector<std::string>{"Foot patch", "", ""}));
  ASSERT_EQ(rangees[0].images.size(), 3u);
  EXPECT_TRUE(EncreImage(*rangees[0].images[0])) << "panel 2 is drawn";
  EXPECT_FALSE(EncreImage(*rangees[0].images[1])) << "a blank cell";
  liste.vider();
}

TEST_F(PagesDessin, AZoneWithoutSeamsOrSplinesWritesNothing) {
  struct t_planPatchs {
    t_VoileSk& voile;
    std::unique_ptr<t_plan_de_coupe> avant;
    ~t_planPatchs() { voile.f_PlanDePatches = std::move(avant); }
  } garde{*voile, std::move(voile->f_PlanDePatches)};
  // A new plan has a root zone with an outline but no seams, which is the state all the drawing
  // methods below must accept.
  voile->f_PlanDePatches = std::make_unique<t_plan_de_coupe>(voile, 2);
  t_arbre_zones& vide = *voile->PlanDePatches()->arbre_zones();
  ASSERT_EQ(vide.NbCoutures(), 0);
  ASSERT_NE(vide.contour(), nullptr);
  t_toile toile(vide);
  // Any value gives a visible text, so a method that wrote a width or a depth for a missing seam
  // would leave ink.
  t_dessinArbreZonesRapport arbre(voile, [](double) { return std::string("12.5"); });
  arbre.DessinerLargeursCoutures(toile.contexte, vide);
  arbre.DessinerLargeursCouturesFilles(toile.contexte, vide);
  arbre.DessinerPinces(toile.contexte, vide);
  arbre.DessinerLattes(toile.contexte, vide, true);
  arbre.DessinerBandesVisu(toile.contexte, vide);
  arbre.DessinerModifsContour(toile.contexte, vide);
  const QImage image = toile.Fin();
  // Stricter than the ink checks elsewhere: every pixel must be pure white, so even a pale line
  // fails. The ASSERT stops at the first bad pixel instead of reporting each of them.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ASSERT_EQ(qGray(image.pixel(x, y)), 255) << x << "," << y;
}

TEST_F(PagesDessin, SlidesAreNamedAnUnnamedSlideIsSAndBattensAreNumbered) {
  // A batten plan of the mainsail's own for the time of the test, given a copy of a cutting
  // seam as a slide.
  struct t_planLattes {
    t_VoileSk& voile;
    // Same principle as for the patch plan: the sail's batten plan is held here and returned by
    // the destructor, however the test ends.
    std::unique_ptr<t_plan_de_coupe> avant;
    ~t_planLattes() { voile.f_PlanDeLattes = std::move(avant); }
  } garde{*voile, std::move(voile->f_PlanDeLattes)};
  voile->f_PlanDeLattes = std::make_unique<t_plan_de_coupe>(voile, 1);
  t_arbre_zones& lattes = *voile->PlanDeLattes()->arbre_zones();
  std::vector<t_arbre_zones*> feuilles;
  Feuilles(*voile->PlanDeCoupe()->arbre_zones(), feuilles);
  t_couture* source = nullptr;
  for (t_arbre_zones* z : feuilles)
    if (z->NbCoutures() > 0) source = z->get_couture(0);
  ASSERT_NE(source, nullptr);
  // Slides by their name ("S" without one); a batten by its number from the list's end.
  for (const char* nom : {"", "Top slide", "batten"}) {
    SCOPED_TRACE(nom);
    const bool latte = std::string(nom) == "batten";
    while (lattes.NbCoutures() > 0) lattes.retirer_couture(0, true);
    // The seam is copied, so the cutting plan it comes from is not changed. The copy then belongs
    // to the batten zone, which drops it at the start of the next round.
    std::unique_ptr<t_couture> slide = source->get_copie();
    slide->f_TypeCouture = latte ? H_Batten : H_Slide;
    slide->f_CurveID = latte ? "" : nom;
    slide->f_LongueurElemCalculee = -1;
    slide->f_rayonLatte = 0;
    lattes.ajouter_couture(std::move(slide));
    // The zone keeps its lists of slides and battens once they are built. Clearing both flags has
    // them built again for the seam just added; otherwise they could still describe the previous
    // round.
    lattes.f_donneesCoutures.f_ListeInfosSlides_ok = false;
    lattes.f_donneesCoutures.f_ListeInfosLatte_ok = false;
    ASSERT_NE(zone_coutures::ListeInfosSlides(lattes), nullptr);
    // The two lists exclude each other: a slide must not appear among the battens, nor a batten
    // among the slides.
    ASSERT_EQ(zone_coutures::ListeInfosSlides(lattes)->Count(), latte ? 0 : 1);
    ASSERT_EQ(zone_coutures::ListeInfosLatte(lattes)->Count(), latte ? 1 : 0);
    t_toile toile(lattes);
    QByteArray svg;
    {
      // The inner block ends the painter, the generator and the buffer, in that order, before the
      // SVG is read. Read earlier, the text could be incomplete.
      QBuffer tampon(&svg);
      tampon.open(QIODevice::WriteOnly);
      QSvgGenerator generateur;
      generateur.setOutputDevice(&tampon);
      generateur.setSize(QSize(400, 400));
      QPainter peintre(&generateur);
      // The copy keeps the frame and fit computed by the canvas and only sends the drawing to the
      // SVG painter.
      t_contexteVueVoile contexte = toile.contexte;
      contexte.canvas = &peintre;
      t_dessinArbreZonesRapport arbre(voile, [](double v) { return std::to_string(v); });
      arbre.DessinerLattes(contexte, lattes, true);
    }
    toile.Fin();
    const std::string texte = svg.toStdString();
    // The three rounds expect "S" for the empty name, "Top slide" for the named slide and "1" for
    // the only batten.
    const std::string attendu = latte ? "1" : *nom ? nom : "S";
    // A number written from its point starts with a blank.
    EXPECT_TRUE(texte.find(">" + attendu + "<") != std::string::npos ||
                (latte && texte.find("> " + attendu + "<") != std::string::npos))
        << texte.substr(texte.find("<text"), 400);
  }
}

TEST(CouleursElements, ByColourMode) {
  struct t_cas {
    int32_t mode;
    bool bande;
    uint32_t attendue;
  };
  // In fixed colours the element's own colour is ignored and the band flag alone picks one of two
  // values. In black and white the result is 0 either way, and in design mode the given colour
  // 0x123456 comes back unchanged with or without the flag.
  const t_cas cas[] = {{MCR_CouleursFixes, false, 0x0000FFu}, {MCR_CouleursFixes, true, 0xFF0000u},
                       {MCR_NoirEtBlanc, false, 0u},          {MCR_NoirEtBlanc, true, 0u},
                       {MCR_CouleursDesign, false, 0x123456u}, {MCR_CouleursDesign, true, 0x123456u}};
  for (const t_cas& c : cas) EXPECT_EQ(CouleurElementRapport(c.mode, 0x123456u, c.bande), c.attendue) << c.mode;
}

TEST_F(PagesDessin, YarnLayoutWithoutFibreScriptsHoldsOnlyTheTotalsAndAsksBeforePrinting) {
  fenetre->FillYarnLayout();
  const auto& lignes = fenetre->FibreGroupRows();
  ASSERT_FALSE(lignes.empty());
  EXPECT_FALSE(fenetre->YarnLayoutHasScripts());
  EXPECT_EQ(lignes[0][0], "-------");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsID", 0), "-------");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsName", 0),
            "----------  TOTAL  ---------");
  // The row just past the last one, like an unknown field name, gives an empty text and no error.
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsName", int32_t(lignes.size())), "");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("NoSuchField", 0), "");
  EXPECT_TRUE(fenetre->DPIRows().empty());
  EXPECT_TRUE(fenetre->FibreMixRows().empty());

  // The skip comes after the checks on the tables, so these also run where the PDF tools are not
  // installed.
  if (!OutilsPdf()) GTEST_SKIP() << "qpdf or poppler-utils are not installed";
  Choisir(kPageStringSail);
  // The answer is queued before the export because the question is asked during it.
  dialogues.scriptAnswer(mrYes);
  const std::string pdf = Chemin("fils.pdf");
  fenetre->ExporterPDF(pdf, false);
  ASSERT_EQ(dialogues.texts().size(), 1u);
  EXPECT_EQ(dialogues.texts()[0], "The string sail section is empty.\r\nDo you want to print this empty page?");
  int code = -1;
  Lancer("qpdf", {"--check", QString::fromStdString(pdf)}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(PagesEncrees(pdf, Chemin("fils")));
  const std::string texte = Lancer("pdftotext", {"-raw", QString::fromStdString(pdf), "-"});
  // Each heading is searched from the place where the previous one was found, so the loop checks
  // their order as well as their presence. A missing heading leaves the position as it was, and
  // the following ones can still be found.
  size_t position = 0;
  for (const char* attendu : {"Yarn layout", "Fibre groups", "TOTAL", "Fibre combinations details", "DPI Measurements"}) {
    const size_t trouve = texte.find(attendu, position);
    EXPECT_NE(trouve, std::string::npos) << attendu << "\n" << texte;
    if (trouve != std::string::npos) position = trouve;
  }
}

// The texts a drawing writes, read back from it drawn as SVG, in drawing order.
std::vector<std::string> TextesSvg(const t_contexteVueVoile& p_contexte,
                                   const std::function<void(const t_contexteVueVoile&)>& p_dessin) {
  QByteArray svg;
  {
    // The block closes the painter, then the generator, then the buffer, so the SVG is complete
    // when it is parsed below.
    QBuffer tampon(&svg);
    tampon.open(QIODevice::WriteOnly);
    QSvgGenerator generateur;
    generateur.setOutputDevice(&tampon);
    generateur.setSize(QSize(400, 400));
    QPainter peintre(&generateur);
    // A new painter starts with its own font, so the font of the original canvas is copied to keep
    // the labels as they would be drawn there.
    peintre.setFont(p_contexte.canvas->font());
    t_contexteVueVoile contexte = p_contexte;
    contexte.canvas = &peintre;
    p_dessin(contexte);
  }
  std::vector<std::string> textes;
  const std::string texte = svg.toStdString();
  // Takes the content of each text element that has no element nested in it. Characters that SVG
  // must escape stay in their escaped form in the result.
  const std::regex element("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(texte.begin(), texte.end(), element); it != std::sregex_iterator(); ++it)
    textes.push_back((*it)[1].str());
  return textes;
}

TEST_F(PagesDessin, SeamsSharingOneOverlapShowOneValueOnTheMiddleSeamOtherwiseEveryOne) {
  // Each overlap tells its seam: seam k's overlap is the base plus k steps. Steps of 1e-7
  // count as one overlap, steps of 1e-5 do not.
  const float base = 0.01f;
  struct t_cas {
    int32_t coutures;
    float pas;
    std::vector<std::string> attendus;
  };
  // With steps of 1e-7 a single text is expected, coming from seam 0 for one or three seams, from
  // seam 1 for four and from seam 2 for five. With steps of 1e-5 the three seams each write their
  // own value.
  const t_cas cas[] = {{1, 1e-7f, {"s0"}},
                       {3, 1e-7f, {"s0"}},
                       {4, 1e-7f, {"s1"}},
                       {5, 1e-7f, {"s2"}},
                       {3, 1e-5f, {"s0", "s1", "s2"}}};
  for (const t_cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.coutures) + " seams, step " + std::to_string(c.pas));
    arbre_zones_fixture::PlanCarre plan(0);
    t_arbre_zones& zone = *plan.racine;
    for (int32_t k = 0; k < c.coutures; ++k) {
      auto couture = std::make_unique<testsupport::CoutureComptage>(&zone);
      // The seams cross the square at heights from 0.3 upwards. Five of them end at 1.5, still
      // inside its side of 2.
      const float y = 0.3f * float(k + 1);
      couture->Poser({0, y, 0}, 3, {2, y, 0}, 1, {{0, y, 0}, {1, y, 0}, {2, y, 0}});
      couture->f_recouvrement = base + float(k) * c.pas;
      zone.ajouter_couture(std::move(couture));
    }
    ASSERT_EQ(zone.f_donneesCoutures.f_coutures->Count(), c.coutures);
    t_toile toile(zone);
    const double pas = c.pas;
    // Turns a width back into the seam it came from, by counting both the distance to the base and
    // the step in units of 1e-7. For seam 2 at a step of 1e-5 this gives 200 / 100 = 2, so "s2";
    // at 1e-7 it gives 2 / 1, again "s2". The rounding absorbs the small error of the float
    // values.
    t_dessinArbreZonesRapport arbre(&plan.voile, [base, pas](double v) {
      return "s" + std::to_string(std::lrint((v - double(base)) / 1e-7) / std::lrint(pas / 1e-7));
    });
    EXPECT_EQ(TextesSvg(toile.contexte, [&](const t_contexteVueVoile& x) { arbre.DessinerLargeursCoutures(x, zone); }),
              c.attendus);
    toile.Fin();
  }
}

TEST_F(PagesDessin, BroadseamsAreWrittenForTheSeamsWithTheirSplineOnly) {
  // Three seams across a flat square: each gets its (straight) broadseam spline.
  arbre_zones_fixture::PlanCarre plan(0);
  t_arbre_zones& zone = *plan.racine;
  for (int32_t k = 0; k < 3; ++k) {
    auto couture = std::make_unique<testsupport::CoutureComptage>(&zone);
    const float y = 0.5f * float(k + 1);
    couture->Poser({0, y, 0}, 3, {2, y, 0}, 1, {{0, y, 0}, {1, y, 0}, {2, y, 0}});
    zone.ajouter_couture(std::move(couture));
  }
  t_toile toile(zone);
  t_dessinArbreZonesRapport arbre(&plan.voile, [](double v) { return std::to_string(v); });
  // The two converters use different units so that the text shows which one wrote which number:
  // the depth goes through the small one in mm, the position through the large one in cm.
  arbre.f_longueurPetiteSymbole = [](double v) { return std::to_string(std::lrint(v * 1000)) + "mm"; };
  arbre.f_longueurGrandeSymbole = [](double v) { return std::to_string(std::lrint(v * 100)) + "cm"; };
  // Draws the zone again at each call, so the change made to a spline between two calls shows in
  // the texts.
  auto pinces = [&] {
    return TextesSvg(toile.contexte, [&](const t_contexteVueVoile& x) { arbre.DessinerPinces(x, zone); });
  };
  const std::vector<std::string> toutes = pinces();
  ASSERT_EQ(toutes.size(), 3u);
  // " <depth>mm @<position>cm ": a straight seam has no depth.
  for (const std::string& t : toutes) EXPECT_TRUE(std::regex_match(t, std::regex(" -?0mm @[0-9]+cm "))) << t;
  // The middle seam's spline lost: its broadseam is not written, the others are.
  ASSERT_NE(zone_panneaux::get_SplinePince(zone, 1), nullptr);
  zone_panneaux::get_SplinePince(zone, 1)->vider();
  EXPECT_EQ(pinces().size(), 2u);
  toile.Fin();
}

TEST_F(PagesDessin, YarnLayoutOfRealFibreScriptsListsGroupsMixesAndDensities) {
  testsupport::ArbreCheminsFibres fibres;
  t_ScriptStringSail& simple = *testsupport::ArbreCheminsFibres::Script(fibres.racine);
  // The root zone carries a single fibre, while the three others below carry a mix. This gives
  // both kinds of row in the groups table.
  simple.f_Head_NbFibers = 12;
  simple.f_FiberName = "Aramid";
  simple.f_FiberDenier = 1760;
  simple.f_ResinWeightRatio = 0.5f;
  // The three scripts get the same mix under one name. The mix table must therefore list it once,
  // which with the single fibre of the root makes two rows.
  for (t_arbre_zones* z : {fibres.A, fibres.B, fibres.L}) {
    t_ScriptStringSail& s = *testsupport::ArbreCheminsFibres::Script(z);
    s.f_Head_NbFibers = 0;
    s.f_ResinWeightRatio = 0.5f;
    t_FibreList& mix = *s.f_FibreList;
    mix.f_identMix = "CA-2000";
    mix.f_commentMix = "low";
    // Names and deniers go together by position: Carbon with 800, Aramid with 1200. Two fibres
    // have one gap between them, so a single spacing is added.
    mix.listeFibreName().Add("Carbon");
    mix.listeFibreName().Add("Aramid");
    mix.listeFibreDenier().Ajouter(800);
    mix.listeFibreDenier().Ajouter(1200);
    mix.listeSpaceBetweenFibre().Ajouter(0.003f);
  }
  // A counter across the passes, halfway up the square.
  auto outil = std::make_unique<t_toolDPICounter>();
  // The control points are given in the plane of the zone's outline, so the points of the square
  // at height 1 are projected onto it first.
  t_contour_zone& contour = *fibres.racine->contour();
  outil->courbeControl().set_point_controle(0, contour.Projeter_Point3d_Sur_PlanRef({0.3f, 1, 0}));
  outil->courbeControl().set_point_controle(2, contour.Projeter_Point3d_Sur_PlanRef({1.7f, 1, 0}));
  outil->Settitle("Middle");
  outil->SetautoUpdateCalculationMethod(-1);
  fibres.racine->listeDPITools()->Ajouter(std::move(outil));

  fenetre->AfficherVoile(&fibres.voile);
  fenetre->FillYarnLayout();
  EXPECT_TRUE(fenetre->YarnLayoutHasScripts());
  // One row per script from 1001, zone, branches then layer, then the totals.
  const auto& groupes = fenetre->FibreGroupRows();
  // Four scripts, for the root, A, B and L, and the totals make at least five rows. The totals are
  // then read at index 4, just after the scripts.
  ASSERT_GE(groupes.size(), 5u);
  for (int32_t i = 0; i < 4; ++i)
    EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsID", i), std::to_string(1001 + i));
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsFibre", 0), "Aramid");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsFibre", 1), "CA-2000");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsNbPass", 0), "3");
  EXPECT_EQ(fenetre->ppJITPipelineFibreGroupsGetFieldValue("JITPipelineFibreGroupsName", 4),
            "----------  TOTAL  ---------");

  // The single fibre, then the mix once; its details broken into lines.
  const auto& melanges = fenetre->FibreMixRows();
  ASSERT_EQ(melanges.size(), 2u);
  EXPECT_EQ(fenetre->ppJITPipelineFibreMixGetFieldValue("JITPipelineFibreMixId", 1), "CA-2000");
  EXPECT_EQ(fenetre->ppJITPipelineFibreMixGetFieldValue("JITPipelineFibreMixComment", 1), "low");
  // The row stores the details in one line with bars between the parts, and the field getter turns
  // each bar into a line break. The stored form is compared with the displayed one by doing the
  // same replacement here.
  const std::string brut = melanges[1][2];
  EXPECT_EQ(std::count(brut.begin(), brut.end(), '|'), 2) << brut;
  std::string attendu = brut;
  // The search resumes at the place just replaced. The line break contains no bar, so the loop
  // moves on and ends.
  for (size_t at = attendu.find('|'); at != std::string::npos; at = attendu.find('|', at)) attendu.replace(at, 1, "\r\n");
  EXPECT_EQ(fenetre->ppJITPipelineFibreMixGetFieldValue("JITPipelineFibreMixDetails", 1), attendu);
  EXPECT_EQ(attendu.rfind("Carbon 800.0 den.\r\n", 0), 0u) << attendu;

  // The counter's density, then the average row.
  const auto& dpi = fenetre->DPIRows();
  ASSERT_EQ(dpi.size(), 2u);
  EXPECT_EQ(fenetre->ppJITPipelineDPIMeasurementsGetFieldValue("JITPipelineDPIMeasurementsId", 0), "1");
  EXPECT_EQ(fenetre->ppJITPipelineDPIMeasurementsGetFieldValue("JITPipelineDPIMeasurementsTitle", 0),
            "Middle, Average density (DPI)");
  const std::string densite = fenetre->ppJITPipelineDPIMeasurementsGetFieldValue("JITPipelineDPIMeasurementsData", 0);
  // A text that is not a number converts to 0, so this also proves that the field holds one.
  EXPECT_GT(std::atof(densite.c_str()), 0) << densite;
  // With a single counter the average is that counter's own density, so the same text is expected
  // in both rows.
  EXPECT_EQ(dpi[1], (std::vector<std::string>{"-------", "-----------------  AVERAGE DPI --------------", densite}));
  // The fixture's sail is a local object, destroyed at the end of the test and before TearDown
  // closes the window. The window is given the shared sail again so that it does not keep the dead
  // one.
  fenetre->AfficherVoile(voile);
}

// The centre of the ink of an image on white; (-1, -1) without ink.
QPointF CentreEncre(const QImage& p_image) {
  // The result is the mean position of the pixels darker than mid-grey, each with the same weight.
  // The count is a double, so the divisions keep their fraction.
  double sx = 0, sy = 0, n = 0;
  for (int y = 0; y < p_image.height(); ++y)
    for (int x = 0; x < p_image.width(); ++x)
      if (qGray(p_image.pixel(x, y)) < 128) sx += x, sy += y, ++n;
  return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

TEST_F(PagesDessin, OutlineModificationsWriteTheirDepthOnTheSideItPointsTo) {
  // The first outline modification of a batten-plan zone on the flat test sail.
  zone_plate_fixture::ZonePlate plaque(1);
  t_arbre_zones& zone = *plaque.zone;
  ASSERT_GE(zone_modifs_contour::Get_NbModifsContour(zone), 1);
  // Every modification is switched off and only the first one is switched on again, so that
  // exactly one text is written in each case.
  for (int32_t i = 0; i < zone_modifs_contour::Get_NbModifsContour(zone); ++i)
    zone_modifs_contour::get_modifContour(zone, i)->f_active = false;
  t_modifContour& modif = *zone_modifs_contour::get_modifContour(zone, 0);
  modif.f_active = true;
  t_dessinArbreZonesRapport arbre(voile, [](double v) { return std::to_string(v); });
  arbre.f_longueurPetiteSymbole = [](double v) { return FormatFixed(v * 1000, 1) + "mm"; };
  // The outline's centre in pixels.
  const t_polygone_3d& contour = *zone.contour()->polygone();
  t_point3dVue centre;
  // The last point of the outline is left out and the sum is divided by one less than the count,
  // so that a closing point equal to the first does not pull the centre towards that corner.
  for (int32_t i = 0; i + 1 < contour.Count(); ++i) {
    const t_vect3 v = contour.get_element(i);
    centre.x += v[0] / (contour.Count() - 1), centre.y += v[1] / (contour.Count() - 1), centre.z += v[2] / (contour.Count() - 1);
  }
  struct t_cas {
    int32_t mode;
    float creux;
    const char* motif;
  };
  // With no depth only the word for the mode is written. A positive depth is shown with a minus
  // sign and a negative one with a plus sign. The order matters: the last two cases are compared
  // with each other by index after the loop.
  const t_cas cas[] = {{MODIF_CONTOUR_ENTRE_LATTES, 0, "Mould"},
                       {MODIF_CONTOUR_ENTRE_COUTURES_ZONE, 0, "Straight"},
                       {MODIF_CONTOUR_ENTRE_LATTES, 0.1f, "Mould -[0-9]+\\.[0-9]mm \\([0-9.]+%\\)"},
                       {MODIF_CONTOUR_ENTRE_LATTES, -0.1f, "Mould \\+[0-9]+\\.[0-9]mm \\([0-9.]+%\\)"}};
  double distances[4] = {0, 0, 0, 0};
  for (size_t k = 0; k < std::size(cas); ++k) {
    const t_cas& c = cas[k];
    SCOPED_TRACE(c.motif);
    modif.f_modeModifContour = c.mode;
    // Control point 1 sits at half the length of the curve, and its second coordinate is the depth
    // of the case; both are relative values.
    modif.courbe()->set_point_controle_adim(1, {0.5f, c.creux});
    // The nodes built for the previous curve are marked as out of date, so that the value and the
    // drawing follow the new control point.
    zone.f_donneesContour.f_ListeNoeudPourModifContour_ok = false;
    if (c.creux > 0) {
      EXPECT_GT(zone_modifs_contour::GetValueModifContour(zone, 0), 0.0f);
    }
    if (c.creux < 0) {
      EXPECT_LT(zone_modifs_contour::GetValueModifContour(zone, 0), 0.0f);
    }
    t_toile toile(zone);
    const std::vector<std::string> textes =
        TextesSvg(toile.contexte, [&](const t_contexteVueVoile& x) { arbre.DessinerModifsContour(x, zone); });
    ASSERT_EQ(textes.size(), 1u);
    EXPECT_TRUE(std::regex_match(textes[0], std::regex(c.motif))) << textes[0];
    // The drawing is made a second time, on the image, because the SVG gives the text and the
    // image gives its place. It has to come before Fin, which ends the painter.
    arbre.DessinerModifsContour(toile.contexte, zone);
    // The centre goes through the same frame and fit as the drawing, so the two positions can be
    // compared in pixels.
    const t_point2dVue c0 = PixelVue(toile.contexte, centre);
    const QPointF encre = CentreEncre(toile.Fin());
    ASSERT_GE(encre.x(), 0);
    distances[k] = std::hypot(encre.x() - c0.x, encre.y() - c0.y);
  }
  // A positive value (negative depth shown) writes nearer the centre than a negative one.
  EXPECT_LT(distances[2] + 4, distances[3]) << distances[2] << " " << distances[3];
}

std::unique_ptr<t_descriptionPanneau> DescriptionPanneau(const std::string& p_nom, bool p_retourne,
                                                         std::vector<t_vect2> p_coins, std::vector<float> p_distances) {
  // The distances are expected pair by pair: A-B, A-C and so on, then B-C. A triangle has 3 and a
  // four-cornered panel 4 * 3 / 2 = 6. For the corners (0,0), (2,0) and (0,1) they are 2, 1 and
  // 2.236.
  auto d = std::make_unique<t_descriptionPanneau>();
  d->nomPanneau = p_nom;
  d->flipPanneau = p_retourne;
  for (const t_vect2& c : p_coins) d->coins.ajouter(c);
  for (float v : p_distances) d->distancesCoins.Ajouter(v);
  // Straight edges from each corner to the next.
  for (size_t q = 0; q < p_coins.size(); ++q) {
    auto arete = std::make_unique<t_polygone_2d>();
    arete->ajouter(p_coins[q]);
    // The remainder joins the last corner to the first, so three corners give the edges A-B, B-C
    // and C-A.
    arete->ajouter(p_coins[(q + 1) % p_coins.size()]);
    d->rondsEntreCoins.Ajouter(std::move(arete));
  }
  return d;
}

TEST_F(PagesDessin, PanelGeometryBlocksOfATriangleAFlippedPanelAndExtraDistances) {
  // The units and their digits are fixed because the expected texts below are compared character
  // by character: three decimals for lengths in metres, one for those in millimetres.
  t_configRecord& c = TrimoraSoftware->Config();
  c.Units.Large = TU_M;
  c.Units.DigitsLarge = 3;
  c.Units.Small = TU_MM;
  c.Units.DigitsSmall = 1;
  const std::string m = SymboleUnite(TU_M, TM_LONGUEUR, true, false), mm = SymboleUnite(TU_MM, TM_LONGUEUR, true, false);
  // A sail whose last preparation left three flat panels.
  t_VoileSk panneaux;
  panneaux.f_listeDescriptionsPanneaux = std::make_unique<t_ListeDescriptionsPanneaux>();
  t_ListeDescriptionsPanneaux& liste = *panneaux.f_listeDescriptionsPanneaux;
  liste.ajouter(DescriptionPanneau("T1", false, {{0, 0}, {2, 0}, {0, 1}}, {2, 1, 2.236f}));
  liste.ajouter(DescriptionPanneau("Q2", true, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 1.414f, 1, 1, 1.414f, 1}));
  // More distances than the corners make pairs: the pairs' distances only.
  liste.ajouter(DescriptionPanneau("T3", false, {{0, 0}, {1, 0}, {0, 1}}, {1, 1, 1.414f, 7, 8}));
  fenetre->AfficherVoile(&panneaux);
  // One point per edge puts the value in the middle: at 1.000 on the edge of 2, at 1.118 on the
  // one of 2.236 and at 0.500 on the one of 1.
  fenetre->SpinEditPanelGeometryNbPointParPince->setValue(1);

  EXPECT_EQ(fenetre->PanelGeoName(0), "Panel 1 (T1)");
  EXPECT_EQ(fenetre->PanelGeoName(1), "Panel 2 (Q2) [Flipped]");
  const std::string entete = "\r\n\r\nBroadseam values   [ value (" + mm + ") at position (" + m + ")]";
  // Two distance lines, an empty line, the heading, then one value at the middle of each edge.
  EXPECT_EQ(fenetre->PanelGeoNumbers(0), "Corner to corner distance\r\n  * A->B=2.000" + m + "  /  A->C=1.000" + m +
                                             "\r\n  * B->C=2.236" + m + entete + "\r\n  * A->B  0.0 at 1.000" +
                                             "\r\n  * B->C  0.0 at 1.118\r\n  * C->A  0.0 at 0.500");
  const std::string troisieme = fenetre->PanelGeoNumbers(2);
  // Only the part before the broadseam heading is compared. The values 7 and 8 have no pair of
  // corners, so they must not appear in it.
  EXPECT_EQ(troisieme.substr(0, troisieme.find("Broadseam")),
            "Corner to corner distance\r\n  * A->B=1.000" + m + "  /  A->C=1.000" + m + "\r\n  * B->C=1.414" + m +
                "\r\n\r\n");
  // The drawing writes one letter per corner.
  for (int32_t r = 0; r < 3; ++r) {
    const std::unique_ptr<QPicture> dessin = fenetre->PanelGeoDrawing(r);
    ASSERT_NE(dessin, nullptr);
    EXPECT_TRUE(EncreImage(*dessin)) << r;
  }
  // The sail with the three panels ends with this test, so the window is turned back to the shared
  // one before that.
  fenetre->AfficherVoile(voile);
}

TEST_F(PagesDessin, AFingerPatchZoneIsNamedWithItsPanelWidth) {
  std::vector<t_arbre_zones*> feuilles;
  Feuilles(*voile->PlanDeCoupe()->arbre_zones(), feuilles);
  t_arbre_zones* zone = nullptr;
  // Keeps the first leaf that has a seam, since later ones are refused once a zone is set.
  for (t_arbre_zones* z : feuilles)
    if (!zone && z->NbCoutures() > 0) zone = z;
  ASSERT_NE(zone, nullptr);
  // The zone's cutting script lent a single finger-patch block for the time of the test.
  auto doigts = std::make_unique<T_ScriptDecoupe>();
  auto bloc = std::make_unique<T_BlocScriptDecoupe>();
  bloc->f_typeDecoupe = TD_PatchDoigtsBG;
  bloc->f_typeSeparationZone = 1;
  bloc->f_positionDroitFil = PDF_DEBUT_OU_NOEXTREMITE;
  // A width of 0.012 m, which the cell must show as "(12mm)" after the zone's label.
  bloc->f_largeurPanneau = 0.012f;
  doigts->Ajouter(std::move(bloc));
  // After the swap the zone holds the lent script and doigts holds the zone's own, so the second
  // swap is enough to put it back.
  std::swap(zone->f_donneesCoutures.f_scriptDecoupe, doigts);
  ASSERT_TRUE(zone_disposition::IsZoneCompatiblePatchQuarnel(*zone));
  const std::string label = zone_identification::identificateurZoneGlobal(*zone);
  fenetre->f_groupesPatchs = {{{zone, label, ""}}};
  fenetre->FillPatchLayout();
  // The rows have been filled by now and keep their text, so the zone can have its own script back
  // before they are examined.
  std::swap(zone->f_donneesCoutures.f_scriptDecoupe, doigts);
  ASSERT_EQ(fenetre->PatchRows().size(), 1u);
  EXPECT_EQ(fenetre->PatchRows()[0].noms[0], label + " (12mm)");
  // Its own cutting script back: the name alone.
  fenetre->FillPatchLayout();
  ASSERT_EQ(fenetre->PatchRows().size(), 1u);
  EXPECT_EQ(fenetre->PatchRows()[0].noms[0], label);
}

TEST_F(PagesDessin, TheLuffSleeveIsOutlinedAndNamedWithTheZoneItIsGivenTo) {
  t_fourreau& fourreau = *voile->fourreau();
  t_cams& carenage = fourreau.carenage();
  // A fairing 10 cm deep along the luff, for the time of the test.
  auto contraintes = std::make_unique<t_liste_vect3>();
  for (float h : {0.5f, 2.0f, 4.0f}) contraintes->ajouter({h, 0.1f, 0.02f});
  // The sleeve's own constraints move into the local variable and stay there until the swap near
  // the end of the test. The other settings changed here are saved next and restored with them.
  std::swap(carenage.f_contraintes, contraintes);
  const bool utilise = carenage.f_utilise, mat = carenage.f_carenageIsMastDiameter;
  const int32_t zoneAvant = fourreau.f_indiceZoneDansVoile, panneauAvant = fourreau.f_indicePanneau0DansVoile;
  carenage.f_utilise = true;
  carenage.f_carenageIsMastDiameter = false;
  // Panels computed earlier belong to the old fairing. They are discarded once the new settings
  // are in place, so that the generation below works from these.
  fourreau.invalider();
  // The two numbers are chosen to be recognised in the drawing: the zone number gives the name
  // "Z7_0" and the panel number gives "40".
  fourreau.f_indiceZoneDansVoile = 7;
  fourreau.f_indicePanneau0DansVoile = 40;
  ASSERT_TRUE(fourreau.GeneratePanneauxFourreau());
  ASSERT_NE(fourreau.Get_Contour3D(0), nullptr);
  EXPECT_GE(fourreau.Get_Contour3D(0)->Count(), 2);

  t_arbre_zones& racine = *voile->PlanDeCoupe()->arbre_zones();
  t_toile toile(racine);
  t_dessinArbreZonesRapport arbre(voile, [](double v) { return std::to_string(v); });
  // Draws the whole tree on the same canvas with new options at each call, and only the sleeve,
  // the numbering and the fill flag vary. A difference between two results therefore comes from
  // these alone.
  auto textes = [&](t_fourreau* p_fourreau, int32_t p_numerotation, bool p_remplir) {
    t_optionsArbreZones o;
    o.contour = true;
    o.nomsPanneaux = true;
    o.remplir = p_remplir;
    o.numerotation = p_numerotation;
    o.fourreau = p_fourreau;
    return TextesSvg(toile.contexte, [&](const t_contexteVueVoile& x) { arbre.DessinerArbreZones(x, racine, o); });
  };
  // Compares whole texts, so "40" must stand as a label of its own and is not found inside a
  // longer number.
  auto contient = [](const std::vector<std::string>& p_textes, const std::string& p_texte) {
    return std::find(p_textes.begin(), p_textes.end(), p_texte) != p_textes.end();
  };
  // The sleeve's panel by its name, or its number in the sail; not without the sleeve, nor
  // in a fill pass.
  EXPECT_TRUE(contient(textes(&fourreau, NA_ZoneID, false), "Z7_0"));
  EXPECT_TRUE(contient(textes(&fourreau, NA_GlobalID, false), "40"));
  EXPECT_FALSE(contient(textes(nullptr, NA_ZoneID, false), "Z7_0"));
  EXPECT_FALSE(contient(textes(&fourreau, NA_ZoneID, true), "Z7_0"));
  toile.Fin();
  // Its outline drawn: more ink with the sleeve than without.
  int encres[2] = {0, 0};
  // The flag is also the index of the count: without the sleeve in encres[0], with it in
  // encres[1]. Each round has its own canvas, so the inks do not add up.
  for (bool avecFourreau : {false, true}) {
    t_toile dessin(racine);
    t_optionsArbreZones o;
    o.contour = true;
    o.fourreau = avecFourreau ? &fourreau : nullptr;
    arbre.DessinerArbreZones(dessin.contexte, racine, o);
    const QImage image = dessin.Fin();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) encres[avecFourreau] += qGray(image.pixel(x, y)) < 128;
  }
  EXPECT_GT(encres[1], encres[0]);

  std::swap(carenage.f_contraintes, contraintes);
  carenage.f_utilise = utilise;
  carenage.f_carenageIsMastDiameter = mat;
  fourreau.f_indiceZoneDansVoile = zoneAvant;
  fourreau.f_indicePanneau0DansVoile = panneauAvant;
  // Last of all, the panels computed for the test are discarded, so that the next user of the
  // shared sail works from the settings just restored.
  fourreau.invalider();
}

TEST_F(PagesDessin, AFibrePlanZoneGetsItsPatchLabelWhenItHoldsWebbingsOrPlotsOnPatches) {
  struct t_cas {
    bool sangle, surPatchs;
    size_t groupes;
  };
  // The first case is the control: it also has a seam and a script, yet no label is expected. Only
  // a webbing seam or a script plotted on patches gives the zone its label.
  for (const t_cas& c : {t_cas{false, false, 0}, t_cas{true, false, 1}, t_cas{false, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.sangle) + " " + std::to_string(c.surPatchs));
    arbre_zones_fixture::PlanCarre plan(3);
    t_arbre_zones& zone = *plan.racine;
    // A zone number set by hand, since this zone belongs to a test plan. The check that follows
    // requires the letter S in the resulting identifier.
    zone.f_indiceZoneDansVoile = 4;
    ASSERT_NE(zone_identification::identificateurZoneGlobal(zone).find('S'), std::string::npos)
        << zone_identification::identificateurZoneGlobal(zone);
    auto couture = std::make_unique<testsupport::CoutureComptage>(&zone, c.sangle ? H_Sangle : H_Null);
    couture->Poser({0, 1, 0}, 3, {2, 1, 0}, 1, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
    zone.ajouter_couture(std::move(couture));
    auto script = std::make_unique<t_ScriptStringSail>();
    script->f_PlotOnPatches = c.surPatchs;
    zone.ListeScriptStringSail()->ajouter(std::move(script));
    t_toile toile(zone);
    t_dessinArbreZonesRapport arbre(&plan.voile, [](double v) { return std::to_string(v); });
    t_optionsArbreZones o;
    o.contour = o.coutures = o.modeFibres = o.calquePatches = true;
    arbre.DessinerArbreZones(toile.contexte, zone, o);
    toile.Fin();
    // An ASSERT, because the first group is read next and must exist.
    ASSERT_EQ(arbre.GroupesEtiquettes().size(), c.groupes);
    if (c.groupes) {
      // Only the beginning is compared, so the label may carry more text after the zone's
      // identifier.
      EXPECT_EQ(
          arbre.GroupesEtiquettes()[0].identifiants[0].rfind(zone_identification::identificateurZoneGlobal(zone), 0),
          0u);
    }
  }
}

}  // namespace zone_tree_pages_test
