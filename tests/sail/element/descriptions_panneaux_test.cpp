// The sail's panel descriptions: one per flat panel of the cutting, patches and fibres
// plans with its panel info, then the additional panels; the sleeve answers only for its
// own panel.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/ke_polygones_2d.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/image_base.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/UnitAdditionalPanels.h"
#include "sail/seams/zone_disposition.h"
#include "sail/zones/description_panneau.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_identification.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace descriptions_panneaux_test {

using namespace testsupport;

// The cambered sail whose cutting and patch plans are cut into three panels each.
struct VoileDescriptions {
  // Declared before the sail, so the scripted dialogs are in place while it is built and until it
  // has been destroyed.
  ScriptedDialogs dialogs;
  std::unique_ptr<t_VoileSk> voile = std::make_unique<t_VoileSk>();
  // The order matters: the surfaces need the skeleton, and each plan is rebuilt before its seams
  // are created. The zones' global identification is refreshed last, once all the plans are cut.
  VoileDescriptions() {
    voile->Setskeleton(LoadSkeleton(RawSkeletonStream(CamberedSailDesign()), kFarFutureStamp, rtSingle, voile.get()));
    voile->ReconstruireSurfaces();
    voile->InitPlans();
    // The fibres plan is prepared like the other two but yields no flat panel here, which is why
    // the tests count 3 + 3 = 6 descriptions.
    for (t_plan_de_coupe* p : {voile->PlanDeCoupe(), voile->PlanDePatches(), voile->PlanFibres()}) {
      p->reconstruire();
      zone_disposition::CreateSeamsForPlanBeforeBroadseaming(*p->arbre_zones(), true, 2);
    }
    voile->Raffraichir_identification_globale();
  }
  t_arbre_zones& Coupe() const { return *voile->PlanDeCoupe()->arbre_zones(); }
  t_arbre_zones& Patchs() const { return *voile->PlanDePatches()->arbre_zones(); }
  // A fairing 0.3 m aft of the luff, whose panel info names its own group.
  void AjouterFourreau() {
    // The same records go into both lists, as the full record in CamAuto and as height, value and
    // margin in the constraints. The fairing must then be invalidated, or it could keep results
    // computed from the old lists.
    t_cams& c = voile->fourreau()->carenage();
    c.CamAuto().vider();
    c.contraintes().vider();
    const std::vector<t_CamContraintes> recs = {{1, 1, 1, 0.3f, 0}, {1, 1, 11, 0.3f, 0}};
    for (size_t i = 0; i < recs.size(); ++i) {
      c.CamAuto().set_element(int32_t(i), recs[i]);
      c.contraintes().ajouter({recs[i].ratioHauteur, recs[i].ratioValeur, recs[i].MargeLargeur});
    }
    c.invalider();
    t_listeInfoPanneau& infos = voile->fourreau()->liste_infosPanneaux();
    if (infos.Count() == 0) infos.ajouter(std::make_unique<t_infoPanneau>());
    infos.get_InfoPanneau(0)->f_GroupeTissu = "SLEEVE";
    infos.get_InfoPanneau(0)->f_QtyPanel = 2;
    // The plan has to be told as well, so that its next development takes the sleeve's panel in.
    voile->PlanDeCoupe()->invaliderRepresentation3d(false);
  }
};

// Returns null when no panel has that name. The result points into the list, so it must not be
// used after the sail's descriptions are read again, which replaces them.
const t_descriptionPanneau* Trouver(const t_ListeDescriptionsPanneaux& l, const std::string& p_nom) {
  for (int32_t i = 0; i < l.Count(); ++i)
    if (l.get_descriptionPanneau(i)->nomPanneau == p_nom) return l.get_descriptionPanneau(i);
  return nullptr;
}

// The info of cutting panel 1 is filled so that its neighbours show the defaults. The patch plan's
// first panel is marked too, to prove that each panel is looked up in its own plan.
TEST(DescriptionsPanneaux, OnePerFlatPanelWithItsPanelInfoAndSize) {
  VoileDescriptions s;
  t_infoPanneau& info = *s.Coupe().liste_infosPanneaux()->get_InfoPanneau(1);
  info.f_GroupeTissu = "DACRON";
  info.f_QtyPanel = 2;
  info.f_FlipPanel = true;
  info.f_RotatePanel = 0.5f;
  s.Coupe().f_alias_utilisateur = "Body";
  s.Patchs().liste_infosPanneaux()->get_InfoPanneau(0)->f_GroupeTissu = "PATCH";
  T_BlocScriptDecoupe bloc;
  bloc.f_RecutParamsRecouvrement = 0.012f;
  bloc.f_RecutParamsLargeurPanneau = 1.37f;
  bloc.f_RecutParamsRef = 2;

  info.f_scriptSource = &bloc;  // not owned

  const t_ListeDescriptionsPanneaux& l = *s.voile->ListeDescriptionsPanneaux();
  // The block is a local destroyed before the sail, so the borrowed pointer is withdrawn at once.
  // The values checked later come from the description, which took its own copy when the list was
  // built.
  info.f_scriptSource = nullptr;
  const t_liste_ImageBase& coupe = *s.voile->PlanDeCoupe()->liste_panneaux_developpes();
  const t_liste_ImageBase& patchs = *s.voile->PlanDePatches()->liste_panneaux_developpes();
  ASSERT_EQ(coupe.Count(), 3);
  ASSERT_EQ(patchs.Count(), 3);
  ASSERT_EQ(l.Count(), 6);
  // Descriptions 0 to 2 follow the cutting panels and 3 to 5 the patch panels, so description 4 is
  // compared with patch panel 1.
  for (int32_t i = 0; i < 6; ++i) {
    const t_ImageBase& p = *(i < 3 ? coupe.get_element(i) : patchs.get_element(i - 3));
    const t_descriptionPanneau& d = *l.get_descriptionPanneau(i);
    EXPECT_EQ(d.nomPanneau, p.f_identificateur) << i;
    EXPECT_FLOAT_EQ(d.Surface, p.Surface()) << i;
    EXPECT_FLOAT_EQ(d.Hauteur, p.cadre().hauteur) << i;
    EXPECT_FLOAT_EQ(d.Largeur, p.cadre().largeur) << i;
    EXPECT_EQ(d.coins.Count(), 4) << i;  // each panel is a four-sided strip
    // The user's alias names the zone when there is one. The patch zone has none and falls back on
    // its global identifier.
    EXPECT_EQ(d.infoZonePanneau, i < 3 ? "Body" : zone_identification::identificateurZoneGlobal(s.Patchs())) << i;
  }
  const t_descriptionPanneau& d1 = *l.get_descriptionPanneau(1);
  EXPECT_EQ(d1.groupTissu, "DACRON");
  EXPECT_EQ(d1.quantitePanneau, 2);
  EXPECT_TRUE(d1.flipPanneau);
  EXPECT_FLOAT_EQ(d1.rotationPanneau, 0.5f);
  EXPECT_FLOAT_EQ(d1.postProcessInfo_RecutParamsRecouvrement, 0.012f);
  EXPECT_FLOAT_EQ(d1.postProcessInfo_RecutParamsLargeurPanneau, 1.37f);
  EXPECT_EQ(d1.postProcessInfo_RecutParamsRef, 2);
  // A panel whose info has no source script keeps a zero reference.
  EXPECT_EQ(l.get_descriptionPanneau(0)->postProcessInfo_RecutParamsRef, 0);
  EXPECT_EQ(l.get_descriptionPanneau(0)->groupTissu, "");
  EXPECT_EQ(l.get_descriptionPanneau(3)->groupTissu, "PATCH");
}

TEST(DescriptionsPanneaux, EachReadBuildsANewList) {
  VoileDescriptions s;
  // Only the count is kept from the first read, because the second replaces the list and a pointer
  // to the old one would dangle.
  const int32_t n = s.voile->ListeDescriptionsPanneaux()->Count();
  s.Coupe().liste_infosPanneaux()->get_InfoPanneau(0)->f_QtyPanel = 5;
  t_ListeDescriptionsPanneaux* l = s.voile->ListeDescriptionsPanneaux();
  // The sail owns the list it returns; the caller must not free it.
  EXPECT_EQ(l, s.voile->f_listeDescriptionsPanneaux.get());
  EXPECT_EQ(l->Count(), n);
  EXPECT_EQ(l->get_descriptionPanneau(0)->quantitePanneau, 5);
}

TEST(DescriptionsPanneaux, UnknownPanelsGetOneCopyAndNoGroupEvenBesideASleevePanel) {
  VoileDescriptions s;
  s.AjouterFourreau();
  // Without a sleeve panel the test would prove nothing, since the risk it covers is the sleeve
  // answering for panels that are not its own.
  ASSERT_TRUE(s.voile->fourreau()->GeneratePanneauxFourreau());
  for (int32_t i = 0; i < 3; ++i) {
    s.Coupe().liste_infosPanneaux()->get_InfoPanneau(i)->f_GroupeTissu = "DACRON";
    s.Coupe().liste_infosPanneaux()->get_InfoPanneau(i)->f_QtyPanel = 4;
  }
  // The cutting panels are developed under their names, then the zone is renumbered:
  // no plan knows those names any more.
  s.voile->PlanDeCoupe()->liste_panneaux_developpes();
  // The panels already developed keep their old names, while the zone now forms different ones, so
  // the lookup by name fails.
  s.Coupe().f_indiceZoneDansVoile = 40;

  const t_ListeDescriptionsPanneaux& l = *s.voile->ListeDescriptionsPanneaux();
  ASSERT_EQ(l.Count(), 7);  // three seam panels, the sleeve's, three patch panels
  for (int32_t i = 0; i < 3; ++i) {
    const t_descriptionPanneau& d = *l.get_descriptionPanneau(i);
    EXPECT_EQ(d.groupTissu, "") << d.nomPanneau;
    // The default quantity, not the 4 stored in the infos above: an unknown panel still counts as
    // one piece.
    EXPECT_EQ(d.quantitePanneau, 1) << d.nomPanneau;
    EXPECT_EQ(d.infoZonePanneau, "") << d.nomPanneau;
    EXPECT_FALSE(d.flipPanneau);
    EXPECT_EQ(d.rotationPanneau, 0);
  }
  // The sleeve still answers for its own panel.
  const t_descriptionPanneau* socket = Trouver(l, "Socket");
  ASSERT_NE(socket, nullptr);
  EXPECT_EQ(socket->groupTissu, "SLEEVE");
  EXPECT_EQ(socket->quantitePanneau, 2);
}

TEST(DescriptionsPanneaux, AdditionalPanelsComeLastUnderTheirOwnZoneText) {
  VoileDescriptions s;
  auto liste = std::make_unique<t_additionalPanelList>();
  auto a = std::make_unique<t_additionalPanel>();
  a->f_ident = "AP1";
  a->f_materialID = "KEVLAR";
  a->f_ExportFlipped = true;
  a->f_Qty = 3;
  a->f_sizeX = 0.4f;
  a->f_sizeY = 0.2f;
  for (const t_vect2& p : {t_vect2{0, 0}, t_vect2{0.4f, 0}, t_vect2{0.4f, 0.2f}, t_vect2{0, 0.2f}})
    a->PolyContour().Ajouter(p);
  liste->ajouter(std::move(a));
  // Ownership of the list passes to the patch zone. Its panel still comes after all the flat ones,
  // at index 6 after 3 + 3.
  zone_panneaux::SetAdditionalPanelList(s.Patchs(), std::move(liste));

  const t_ListeDescriptionsPanneaux& l = *s.voile->ListeDescriptionsPanneaux();
  ASSERT_EQ(l.Count(), 7);
  const t_descriptionPanneau& d = *l.get_descriptionPanneau(6);
  EXPECT_EQ(d.nomPanneau, "AP1");
  EXPECT_EQ(d.infoZonePanneau, "Additional panels");
  EXPECT_EQ(d.groupTissu, "KEVLAR");
  EXPECT_TRUE(d.flipPanneau);
  EXPECT_EQ(d.rotationPanneau, 0);
  EXPECT_EQ(d.quantitePanneau, 3);
  // The contour is a rectangle of 0.4 along x and 0.2 along y: the area is 0.4 × 0.2 = 0.08, the
  // width 0.4 and the height 0.2.
  EXPECT_NEAR(d.Surface, 0.08f, 1e-6);
  EXPECT_FLOAT_EQ(d.Hauteur, 0.2f);
  EXPECT_FLOAT_EQ(d.Largeur, 0.4f);
  EXPECT_EQ(d.coins.Count(), 4);
}

// No skeleton is set and no plan initialised. The result is an empty list and not null, so a
// caller can loop over it without a test.
TEST(DescriptionsPanneaux, ASailWithoutPlansGivesAnEmptyList) {
  ScriptedDialogs dialogs;
  t_VoileSk v;
  ASSERT_NE(v.ListeDescriptionsPanneaux(), nullptr);
  EXPECT_EQ(v.ListeDescriptionsPanneaux()->Count(), 0);
}

}  // namespace descriptions_panneaux_test
