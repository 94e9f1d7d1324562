// The development's stages seen end to end through Developpe: the order in which the
// broadseam corrections, the overlaps and the post-modifications report, and a seam-info
// record whose node references are −1.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/ke_math.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/mizaplat.h"
#include "mizaplat_fixtures.h"
#include "support/scripted_dialogs.h"

namespace mizaplat_ordre_test {

using namespace mizaplat_test;

// A record whose three references name no node of the mesh: its positions stay undefined.
t_recouvrement recouSansNoeud(int32_t deb, int32_t mid, int32_t fin) {
  t_recouvrement r;
  r.indiceDebut = deb;
  r.indiceMilieu = mid;
  r.indiceFin = fin;
  r.Valeur = 0.01f;
  return r;
}

t_postModifPanneau postModifSansNoeud(int32_t deb, int32_t mid, int32_t fin) {
  t_postModifPanneau r;
  r.indiceNoeudDebut = deb;
  r.indiceNoeudMid = mid;
  r.indiceNoeudFin = fin;
  r.action = 0;
  r.param1 = 0.01f;
  return r;
}

int32_t noeudBase(int32_t z) { return 500 + 100 * z; }

t_info_coutures infoSansNoeud() {
  t_info_coutures ic;
  ic.indiceNoeudDebutCouture1 = ic.indiceNoeudMidCouture1 = ic.indiceNoeudFinCouture1 = -1;
  ic.indiceNoeudDebutCouture2 = ic.indiceNoeudMidCouture2 = ic.indiceNoeudFinCouture2 = -1;
  ic.Couture1IsCouture = ic.Couture2IsCouture = true;
  return ic;
}

// Two zones of one panel each, planar strips of 6 columns (24 nodes); zone z's records
// name nodes b + (1, 2, 3) for overlaps and b + (4, 5, 6) for post-modifications, with
// b = 500 + 100 z: none of them exists.
std::unique_ptr<t_3dAdevelopper> maillageDeuxZones() {
  std::vector<Rangee> rangees = bandePlane(6);
  const std::vector<Rangee> seconde = bandePlane(6);
  rangees.push_back(seconde[0]);
  rangees.push_back(seconde[1]);
  // Rows 0-1 are zone 0's panel; row 2 closes zone 0; rows 2-3 are zone 1's panel.
  auto m = maillageDeRangees(rangees, {2, 2});
  for (int32_t z = 0; z < 2; ++z) {
    auto recous = std::make_unique<t_liste_recouvrement>();
    recous->ajouter(recouSansNoeud(noeudBase(z) + 1, noeudBase(z) + 2, noeudBase(z) + 3));
    m->f_liste_liste_recouvrement.set_liste(-1, std::move(recous));
    auto postModifs = std::make_unique<t_liste_postModifPanneau>();
    t_postModifPanneau pm = postModifSansNoeud(noeudBase(z) + 4, noeudBase(z) + 5, noeudBase(z) + 6);
    pm.vect2Debut = pm.vect2Mid = pm.vect2Fin = {1, 1};  // overwritten: never laid flat
    postModifs->ajouter(pm);
    m->f_liste_liste_PostModifPanneau.set_element(z, std::move(postModifs));
  }
  m->f_poseRecouvrement = true;
  m->f_SmoothBroadseamsStart = true;  // no seam-info record: reported, then skipped
  return m;
}

std::vector<std::string> messagesPanneau(int32_t z) {
  const std::string deb = std::to_string(noeudBase(z) + 1), mid = std::to_string(noeudBase(z) + 2),
                    fin = std::to_string(noeudBase(z) + 3);
  const std::string refs = " - deb=" + deb + " - mid=" + mid + " - fin=" + fin;
  const std::string postModif = "Dev. error - start=" + std::to_string(noeudBase(z) + 4) +
                                " - mid=" + std::to_string(noeudBase(z) + 5) +
                                " - end=" + std::to_string(noeudBase(z) + 6);
  return {"Broadseam correction impossible",
          "erreur debut" + refs,
          "erreur milieu" + refs,
          "erreur fin" + refs,
          postModif,
          postModif,
          postModif};
}

TEST(MizaplatOrdre, BroadseamsThenOverlapsThenPostModificationsPanelByPanel) {
  testsupport::ScriptedDialogs dialogues;
  t_mizaplat miz(maillageDeuxZones());
  miz.Developpe(false, 0.0349f, false);
  ASSERT_EQ(miz.Nb_laizes(), 2);
  std::vector<std::string> attendus = messagesPanneau(0);
  const std::vector<std::string> second = messagesPanneau(1);
  attendus.insert(attendus.end(), second.begin(), second.end());
  EXPECT_EQ(dialogues.texts(), attendus);
}

TEST(MizaplatOrdre, ASeamInfoRecordWithoutNodesLeavesItsPositionsUndefined) {
  testsupport::ScriptedDialogs dialogues;
  auto m = maillageDeRangees(bandePlane(6), {2});
  m->f_info_coutures.ajouter(infoSansNoeud());
  m->f_liste_type_couture_par_panneaux.ajouter({0, 0});
  m->f_liste_pinces_negatives.ajouter(0);
  m->f_SmoothBroadseamsStart = m->f_SmoothBroadseamsEnd = true;
  m->f_RemoveNegativeBroadseams = true;
  m->f_RemoveBroadseams = true;

  // The positions are never recorded: every one stays at the "not laid flat" value.
  {
    t_mizaplat miz(std::make_unique<t_3dAdevelopper>());
    miz.f_maillage->copie(*m);
    t_contexteDeveloppement ctx;
    miz.PreparerPanneau(ctx);
    miz.DevelopperBande(ctx);
    miz.AssemblerContour(ctx);
    ASSERT_TRUE(ctx.avecInfoCoutures);
    for (const t_vect2& pos : ctx.posCoutures) EXPECT_EQ(pos, kPositionNonDeveloppee);
  }

  // Every step, the three corrections among them, still ends and leaves a whole panel.
  t_mizaplat miz(std::move(m));
  ASSERT_NO_THROW(miz.Developpe(false, 0.0349f, false));
  ASSERT_EQ(miz.Nb_laizes(), 1);
  const t_ImageBase& laize = *miz.get_element(0);
  EXPECT_EQ(laize.Count(), 13);
  const t_indice_points_coutures& pc = laize.f_points_coutures;
  for (int32_t i : {pc.point1_bas, pc.pointmid_bas, pc.point2_bas, pc.point1_haut, pc.pointmid_haut, pc.point2_haut}) {
    EXPECT_GE(i, 0);
    EXPECT_LT(i, laize.Count());
  }
  for (const t_pointSordi& q : laize.Points()) {
    EXPECT_TRUE(std::isfinite(q.X));
    EXPECT_TRUE(std::isfinite(q.Y));
  }
}

}  // namespace mizaplat_ordre_test
