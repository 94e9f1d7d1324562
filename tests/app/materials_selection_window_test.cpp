// The materials panel's selection window on the sample project: a Shift+drag across the
// 3D view gives the selected cloth to the panels the window encloses, and to no panel that
// only reaches into it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "config/hote_logiciel.h"
#include "foundation/ke_rotations.h"
#include "platform/gl_headless.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_identification.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/project_fixture.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/opengl_widget_host.h"
#include "view3d/visionneuse3d.h"
#include "viewer_app.h"

namespace materials_selection_window_test {

constexpr int kL = 640, kH = 480;

// Where a panel of the current sail lies on the screen.
struct t_panneauEcran {
  std::string nom;
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  double centreY() const { return (ymin + ymax) / 2; }
};

// The panel meshes the scene draws, each with the frame that places it.
void panneauxDeLaScene(t_element3D& p_noeud, const t_mat44& p_repere, t_arbre_zones& p_coupe,
                       std::vector<std::pair<t_3dFilaire*, t_mat44>>& pv_panneaux) {
  if (!p_noeud.f_aDessiner) return;
  t_mat44 repere = mat44_identite;
  if (!p_noeud.f_positionnementGlobal) ProduitMatrices44(p_repere, p_noeud.f_position, repere);
  if (auto* m = dynamic_cast<t_3dFilaire*>(&p_noeud)) {
    int32_t i = -1;
    if (!m->f_identificateur.empty() &&
        zone_identification::RechercheInfoPanneauOuPatchInterne(p_coupe, m->f_identificateur, i))
      pv_panneaux.emplace_back(m, repere);
  }
  if (auto* g = dynamic_cast<t_elt3d_complexe*>(&p_noeud)) {
    const t_mat44 enfants = g->RepereEnfants(p_repere);
    for (int32_t i = 0; i < g->NbEnfants(); ++i)
      if (t_element3D* e = g->Enfant(i)) panneauxDeLaScene(*e, enfants, p_coupe, pv_panneaux);
  }
}

// A left-button drag with Shift held, as the screen widget receives it.
void glisserAvecShift(QWidget& p_hote, QPoint p_de, QPoint p_a) {
  QMouseEvent appui(QEvent::MouseButtonPress, p_de, p_hote.mapToGlobal(p_de), Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  QApplication::sendEvent(&p_hote, &appui);
  for (int k = 1; k <= 4; ++k) {
    const QPoint p = p_de + (p_a - p_de) * k / 4;
    QMouseEvent deplacement(QEvent::MouseMove, p, p_hote.mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                            Qt::ShiftModifier);
    QApplication::sendEvent(&p_hote, &deplacement);
  }
  QMouseEvent relache(QEvent::MouseButtonRelease, p_a, p_hote.mapToGlobal(p_a), Qt::LeftButton, Qt::NoButton,
                      Qt::ShiftModifier);
  QApplication::sendEvent(&p_hote, &relache);
}

class FenetreSelectionExemple : public viewer_app::ViewerFixture {
protected:
  void SetUp() override {
    ViewerFixture::SetUp();
    testsupport::RegisterSampleElementKinds();
    demarrer();
    fenetre().TimerFileLoading->stop();
    const std::string chemin = folder / "exemple/sample.trj";
    ASSERT_TRUE(testsupport::WriteSampleProject(chemin));
    ASSERT_EQ(fenetre().OuvrirProjet(chemin, nullptr, /*p_demanderTqv=*/false, /*p_memoriserFichier=*/true),
              t_documentProjet::kOuvertureOk);
    ASSERT_NE(fenetre().f_document.GetVoileCourante(), nullptr);
  }
  TFormTrimoraProjectViewer& fenetre() { return *FormTrimoraProjectViewer(); }
  t_arbre_zones& coupe() { return *fenetre().f_document.GetVoileCourante()->PlanDeCoupe()->arbre_zones(); }
  std::string& groupe(const std::string& p_panneau) {
    int32_t i = -1;
    return zone_identification::RechercheInfoPanneauOuPatchInterne(coupe(), p_panneau, i)->f_GroupeTissu;
  }
};

TEST_F(FenetreSelectionExemple, AShiftWindowChangesThePanelsItEnclosesAndNotThoseItOnlyTouches) {
  TFormTrimoraProjectViewer& f = fenetre();
  TFormVisuSkeleton& visu = *f.FormVisu();
  visu.SetTailleVue(kL, kH);
  visu.ReconstruireScene();
  TVisionneuse3D& v = visu.Visionneuse3DSkeleton();
  TOpenGLWidgetHost hote(v);
  hote.resize(kL, kH);
  v.SetContextFactory(CreateHeadlessGlBackend);
  f.TBXItemMaterials->trigger();
  ASSERT_TRUE(f.TBXItemMaterials->isChecked());
  ASSERT_EQ(f.ListBoxMaterial->item(1)->text().toStdString(), testsupport::kSampleHeadGroup);
  f.ListBoxMaterial->setCurrentRow(1);
  v.Paint();

  // Every panel of the mainsail in the body cloth, and where each lies on the screen.
  std::vector<std::pair<t_3dFilaire*, t_mat44>> maillages;
  panneauxDeLaScene(v.Scene(), mat44_identite, coupe(), maillages);
  std::vector<t_panneauEcran> panneaux;
  for (auto& [m, repere] : maillages) {
    groupe(m->f_identificateur) = testsupport::kSampleBodyGroup;
    // A panel's mesh may hold the nodes of the whole sail: its facets tell which are its own.
    std::vector<t_vect3> points;
    const t_Mat_entiers& facettes = m->facettes();
    for (int32_t i = 0; i < facettes.Count(); ++i)
      for (int32_t j = 1; j < facettes.GET_count(i); j += 2) {
        t_vect3 p;
        TransformerPoint44(repere, m->Noeuds().get_element(facettes.GET_valeur(i, j)), p);
        points.push_back(p);
      }
    std::vector<t_vect2> ecran;
    v.GetPositionPtProj(points, ecran);
    t_panneauEcran p{m->f_identificateur};
    for (const t_vect2& e : ecran)
      p.xmin = std::min(p.xmin, double(e[0])), p.xmax = std::max(p.xmax, double(e[0])),
      p.ymin = std::min(p.ymin, double(e[1])), p.ymax = std::max(p.ymax, double(e[1]));
    panneaux.push_back(p);
  }
  ASSERT_GE(panneaux.size(), 6u);
  std::sort(panneaux.begin(), panneaux.end(),
            [](const t_panneauEcran& a, const t_panneauEcran& b) { return a.centreY() < b.centreY(); });

  // A window across the whole view, its edges half-way between the middles of panels: it
  // encloses the middles of three panels and reaches into the panels around them.
  const size_t k = panneaux.size() / 2 - 1;
  const t_panneauEcran &dessus = panneaux[k - 1], &dessous = panneaux[k + 3];
  const int haut = int((dessus.centreY() + panneaux[k].centreY()) / 2);
  const int bas = int((panneaux[k + 2].centreY() + dessous.centreY()) / 2);
  std::vector<std::string> attendus;
  for (const t_panneauEcran& p : panneaux) {
    SCOPED_TRACE(p.nom);
    ASSERT_GE(p.xmin, 1);
    ASSERT_LE(p.xmax, kL - 2);
    // No middle near an edge, where where exactly the middle lies would matter.
    ASSERT_GT(std::min(std::abs(p.centreY() - haut), std::abs(p.centreY() - bas)), 5.0);
    if (p.centreY() > haut && p.centreY() < bas) attendus.push_back(p.nom);
  }
  ASSERT_EQ(attendus.size(), 3u);
  ASSERT_LT(haut, dessus.ymax);
  ASSERT_GT(bas, dessous.ymin);

  std::vector<std::string> touches;
  auto suite = HoteLogiciel().f_OnAmbiguityPopup;
  HoteLogiciel().f_OnAmbiguityPopup = [&](TStringList* ids, TStringList* genres, t_liste_elements_3d* e, int32_t x,
                                          int32_t y, bool r) {
    touches = ids->Lines();
    suite(ids, genres, e, x, y, r);
  };
  glisserAvecShift(hote, {1, haut}, {kL - 2, bas});
  HoteLogiciel().f_OnAmbiguityPopup = suite;
  for (const char* nom : {dessus.nom.c_str(), dessous.nom.c_str()})
    EXPECT_NE(std::find(touches.begin(), touches.end(), nom), touches.end()) << nom << " is under the window's edge";

  std::vector<std::string> changes;
  for (const t_panneauEcran& p : panneaux)
    if (groupe(p.nom) == testsupport::kSampleHeadGroup) changes.push_back(p.nom);
  std::sort(attendus.begin(), attendus.end());
  std::sort(changes.begin(), changes.end());
  EXPECT_EQ(changes, attendus);
}

}  // namespace materials_selection_window_test
