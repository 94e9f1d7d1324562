// The rarer paths of the cutting-script driver: the narrowing of a block whose panels are
// delimited by seam pairs, the order in which a refused finger pair is removed, and a
// geodesic trial seam of the parallel search turned into a polar spline.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/ke_courbe.h"
#include "geometry/ke_courbe_spolaire.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/ke_zones_attente_redressement.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/seams/zone_contours_panneaux.h"
#include "sail/seams/zone_coutures.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"
#include "script_pose_fixture.h"
#include "support/scripted_dialogs.h"
#include "zone_plate_fixture.h"

namespace script_pilote_rest_test {

using script_pose_fixture::LargeurImposee;
using script_pose_fixture::PoseScript;

// ---- Narrowing a block whose panels are delimited by seam pairs

// The flat zone whose script starts with a finger block (the panels are then bounded by
// seam pairs) and goes on with the horizontal block that is refined.
struct ZonePaires : PoseScript {
  T_BlocScriptDecoupe* bloc;
  explicit ZonePaires(float largeur) : PoseScript(TD_PatchDoigtsBG) {
    z.zone->scriptDecoupe()->Ajouter(std::move(b));
    auto horizontal = std::make_unique<T_BlocScriptDecoupe>();
    horizontal->f_typeDecoupe = TD_HorizontalHB;
    horizontal->f_largeurPanneau = largeur;
    horizontal->f_RepartitionLargeurActive = true;
    bloc = horizontal.get();
    z.zone->scriptDecoupe()->Ajouter(std::move(horizontal));
  }
  t_arbre_zones& Z() { return *z.zone; }
};

// Drives the relaying through the measure: the first call is the last panel of the block
// (narrow, so that the block is refined); then every laid seam is kept at once and the
// remaining panel asks for seams until the zone has as many as p_nbCoutures says for the
// block's current width. The width of every relaying is recorded.
struct MesureRelais {
  MesureRelais(T_BlocScriptDecoupe* p_bloc, std::function<int32_t(float)> p_nbCoutures)
      : bloc(p_bloc), nbCoutures(std::move(p_nbCoutures)) {}
  T_BlocScriptDecoupe* bloc;
  std::function<int32_t(float)> nbCoutures;
  bool premiere = true;
  std::vector<float> largeurs;
  float operator()(t_arbre_zones& z, int32_t p_panneau, t_reference_decoupe*) {
    if (premiere) {
      premiere = false;
      return 0.01f;
    }
    const float w = bloc->f_largeurPanneau;
    if (p_panneau != z.NbCoutures()) return w - 0.0005f;
    if (z.NbCoutures() == 0) largeurs.push_back(w);
    return z.NbCoutures() < nbCoutures(w) ? 10.0f : 0.0001f;
  }
};

TEST(ScriptRaffinementPaires, TheWidthNarrowsByATenthPerPanelUntilThePanelCountGrows) {
  testsupport::ScriptedDialogs dialogs;
  ZonePaires s(1.0f);
  ASSERT_EQ(zone_delimitation::Get_TypeDelimitationPanneau(s.Z()), 1);
  s.Z().ajouter_couture(s.z.Couture(0.9f));
  s.Z().ajouter_couture(s.z.Couture(0.8f));
  ASSERT_EQ(zone_delimitation::Get_NbPanneaux(s.Z()), 2);
  // Two panels: steps of 1.0 / 10 / 2; at 0.80 the block gets two more seams, a third panel.
  MesureRelais mesure{s.bloc, [](float w) { return w > 0.82f ? 2 : 4; }};
  std::vector<float> vues;
  {
    LargeurImposee l([&](t_arbre_zones& z, int32_t p, t_reference_decoupe* r) { return mesure(z, p, r); });
    int32_t n = 2;
    bool redresse = false;
    t_reference_decoupe debut, derniere;
    EXPECT_TRUE(zone_coutures::Script_ReaffinerLargeurDernierBloc(s.Z(), n, debut, derniere, *s.bloc, true, redresse));
    EXPECT_TRUE(redresse);
    EXPECT_EQ(n, 2);
  }
  // Four narrowing steps, then the last width that kept the count, laid once more.
  const std::vector<float> attendues{0.95f, 0.90f, 0.85f, 0.80f, 0.85f};
  ASSERT_EQ(mesure.largeurs.size(), attendues.size());
  for (size_t i = 0; i < attendues.size(); ++i) EXPECT_NEAR(mesure.largeurs[i], attendues[i], 1e-5f) << i;
  EXPECT_EQ(s.Z().NbCoutures(), 2);
  EXPECT_EQ(zone_delimitation::Get_NbPanneaux(s.Z()), 2);
  // Every seam straightened: the block's own width comes back.
  EXPECT_FLOAT_EQ(s.bloc->f_largeurPanneau, 1.0f);
}

TEST(ScriptRaffinementPaires, TheNarrowingStopsBeforeTheWidthReachesZero) {
  testsupport::ScriptedDialogs dialogs;
  ZonePaires s(1.0f);
  s.Z().ajouter_couture(s.z.Couture(0.9f));
  s.Z().ajouter_couture(s.z.Couture(0.8f));
  // The count never grows: steps of 0.05 until the next one would give a zero width.
  MesureRelais mesure{s.bloc, [](float) { return 2; }};
  {
    LargeurImposee l([&](t_arbre_zones& z, int32_t p, t_reference_decoupe* r) { return mesure(z, p, r); });
    int32_t n = 2;
    bool redresse = false;
    t_reference_decoupe debut, derniere;
    EXPECT_TRUE(zone_coutures::Script_ReaffinerLargeurDernierBloc(s.Z(), n, debut, derniere, *s.bloc, true, redresse));
    EXPECT_EQ(n, 2);
  }
  ASSERT_EQ(mesure.largeurs.size(), 20u);
  for (size_t i = 0; i < 19; ++i) EXPECT_NEAR(mesure.largeurs[i], 1.0f - 0.05f * float(i + 1), 1e-5f) << i;
  EXPECT_NEAR(mesure.largeurs.back(), 0.10f, 1e-5f);
  for (float w : mesure.largeurs) EXPECT_GT(w, 0.0f);
}

TEST(ScriptRaffinementPaires, AtMostTwoHundredNarrowingSteps) {
  testsupport::ScriptedDialogs dialogs;
  // Forty seams, 21 panels: steps of W0 / 210 never reach zero within 200 steps.
  const float W0 = 0.25f;
  ZonePaires s(W0);
  const int32_t N = 40;
  for (int32_t i = 0; i < N; ++i) s.Z().ajouter_couture(s.z.Couture(0.98f - 0.02f * float(i)));
  ASSERT_EQ(zone_delimitation::Get_NbPanneaux(s.Z()), 21);
  MesureRelais mesure{s.bloc, [&](float) { return N; }};
  {
    LargeurImposee l([&](t_arbre_zones& z, int32_t p, t_reference_decoupe* r) { return mesure(z, p, r); });
    int32_t n = N;
    bool redresse = false;
    t_reference_decoupe debut, derniere;
    EXPECT_TRUE(zone_coutures::Script_ReaffinerLargeurDernierBloc(s.Z(), n, debut, derniere, *s.bloc, true, redresse));
    EXPECT_EQ(n, N);
  }
  const float pas = W0 / 10 / 21;
  ASSERT_EQ(mesure.largeurs.size(), 201u);
  EXPECT_NEAR(mesure.largeurs[0], W0 - pas, 1e-5f);
  EXPECT_NEAR(mesure.largeurs[199], W0 - 200 * pas, 1e-5f);
  EXPECT_NEAR(mesure.largeurs[200], W0 - 199 * pas, 1e-5f);
  EXPECT_EQ(s.Z().NbCoutures(), N);
}

// ---- Refused finger pairs

// A seam that records its tag when it is freed.
class CoutureTemoin : public t_couture {
public:
  CoutureTemoin(const t_couture& p_source, std::vector<std::string>& p_journal, std::string p_tag)
      : journal_(p_journal), tag_(std::move(p_tag)) {
    copie(p_source);
  }
  ~CoutureTemoin() override { journal_.push_back(tag_); }

private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

TEST(ScriptDoigtsRefuses, BothSeamsOfARefusedPairGoTheSecondFirst) {
  // Before the zone: the witnesses left in it write here when it goes.
  std::vector<std::string> journal;
  testsupport::ScriptedDialogs dialogs;
  PoseScript s(TD_PatchDoigtsBG);
  s.b->f_largeurPanneau = 0.5f;
  t_arbre_zones& Z = *s.z.zone;
  // A finger centred inside the sail, its previous end higher up.
  s.ref.f_polygone->vider();
  s.ref.f_polygone->Ajouter({0.0f, -4.0f});
  s.ref.f_polygone->Ajouter({0.5f, 3.0f});
  s.ref.f_point = {0.0f, -4.0f};
  s.ref.f_direction = {1, 0};
  s.ref.f_initialisee = true;
  s.ref.f_nouveauBloc = false;
  s.ref.f_blocScriptCorresp = s.b.get();
  Z.ajouter_couture(s.z.Couture(0.02f));
  t_couture* avant = Z.get_couture(0);

  // Each trial's pair is swapped for witnesses; trials 1 and 2 are refused (0.01 off), the
  // third is kept.
  int32_t essai = 0;
  LargeurImposee l([&](t_arbre_zones& z, int32_t, t_reference_decoupe*) {
    ++essai;
    EXPECT_EQ(z.NbCoutures(), 3);
    for (int32_t i : {1, 2}) {
      t_couture* posee = z.get_couture(i);
      const std::string tag = std::to_string(essai) + (i == 1 ? "a" : "b");
      zone_coutures::RemplacerCouture(z, posee, std::make_unique<CoutureTemoin>(*posee, journal, tag))
          .reset();
    }
    return essai < 3 ? 0.51f : 0.5f;
  });
  t_correction_decoupe c;
  int32_t n = 1, out = -1, iterations = 0;
  bool redresse = false;
  zone_coutures::Script_PoserCoutureSuivantReferenceEtScript(Z, s.ref, *s.b, n, out, iterations, redresse, c);
  EXPECT_EQ(iterations, 3);
  EXPECT_EQ(journal, (std::vector<std::string>{"1b", "1a", "2b", "2a"}));
  // The seam laid before the block stays; the kept pair follows it.
  ASSERT_EQ(Z.NbCoutures(), 3);
  EXPECT_EQ(Z.get_couture(0), avant);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(out, 0);
  journal.clear();
  Z.retirer_couture(2, true);
  Z.retirer_couture(1, true);
  EXPECT_EQ(journal, (std::vector<std::string>{"3b", "3a"}));
}

// ---- A geodesic trial seam turned into a polar spline

TEST(ScriptParalleleEssai, AConvertedGeodesicTrialSeamIsReadBackFromTheZone) {
  testsupport::ScriptedDialogs dialogs;
  PoseScript p(TD_HorizontalHB);
  p.Reference();
  t_arbre_zones& Z = *p.z.zone;
  t_couture* essai = Script_AjouterCoutureEssai(Z, *p.b, Script_CreerCoutureScript(Z, p.z.Croisements(0.5f), *p.b, 0));
  ASSERT_NE(dynamic_cast<t_couture_Geo*>(essai), nullptr);
  ZoneConvertirCoutureEnSPolaire(Z, *essai);
  // The geodesic seam was replaced: the zone holds a plain polar-spline seam instead.
  ASSERT_EQ(Z.NbCoutures(), 1);
  t_couture* relue = Z.get_couture(0);
  EXPECT_EQ(dynamic_cast<t_couture_Geo*>(relue), nullptr);
  EXPECT_NE(dynamic_cast<t_courbe_spolaire*>(relue->f_courbe.get()), nullptr);
  bool modifiee = false;
  ZoneRedresserCoutureSPolaire(Z, *relue, 0, 0, Z.GetSeuilStraightEdge(), false, modifiee);
  Z.retirer_couture(relue, true);
  EXPECT_EQ(Z.NbCoutures(), 0);
}

TEST(ScriptParalleleEssai, CountModeMeasuresTheStraightenedTrialSeamAndCorrectsTheWidth) {
  for (int32_t droit : {1, 2}) {
    SCOPED_TRACE(droit);
    testsupport::ScriptedDialogs dialogs;
    PoseScript p(TD_HorizontalHB);
    p.b->f_typeSeparationZone = 2;
    p.b->f_nombrePanneauDansZone = 3;
    p.b->f_OneStraightEdge = droit;
    p.Reference();
    t_arbre_zones& Z = *p.z.zone;
    // The whole zone measures 3.0, the trial panel 1.25: w = 1 corrected to 1 / 1.25.
    int32_t mesures = 0;
    bool essaiPolaire = false;
    LargeurImposee l([&](t_arbre_zones& z, int32_t p_panneau, t_reference_decoupe*) {
      ++mesures;
      if (z.NbCoutures() == 0) return 3.0f;
      EXPECT_EQ(p_panneau, 0);
      t_couture* essai = z.get_couture(z.NbCoutures() - 1);
      essaiPolaire = dynamic_cast<t_courbe_spolaire*>(essai->f_courbe.get()) != nullptr;
      return 1.25f;
    });
    bool redresse = false;
    auto c = zone_coutures::Script_RechercherCoutureParallele(
        Z, p.ref, p.corr, *p.b, 0, zone_contours_panneaux::get_contour_interne(Z, 0),
        zone_contours_panneaux::get_coins_interne(Z, 0), redresse);
    ASSERT_TRUE(c);
    EXPECT_EQ(mesures, 2);
    EXPECT_TRUE(essaiPolaire);
    EXPECT_EQ(Z.NbCoutures(), 0);  // the trial seam was removed and freed
    const t_vect2 R0 = p.ref.f_polygone->premier(), R1 = p.ref.f_polygone->dernier();
    const t_vect2 u{R1[0] - R0[0], R1[1] - R0[1]};
    const float lu = std::sqrt(u[0] * u[0] + u[1] * u[1]);
    for (float t : {0.0f, 1.0f}) {
      const t_vect2 X = Script_ExtremiteCouture(*c, t);
      EXPECT_NEAR(std::fabs(u[0] * (X[1] - R0[1]) - u[1] * (X[0] - R0[0])) / lu, 0.8f, 2e-3f);
    }
    EXPECT_TRUE(dialogs.texts().empty());
  }
}

}  // namespace script_pilote_rest_test
