// A plan's design-stream section, its rebuild and outline property writes, and its display
// elements (refilled in place, explode layers, guarded panel steps).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_decla.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/flat/infos_panneaux_old.h"
#include "sail/panels/zone_flux.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/seams/couture.h"
#include "sail/seams/zone_plate_fixture.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"
#include "sail/zones/zone_delimitation.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/scripted_dialogs.h"

namespace plan_flux_test {

using zone_plate_fixture::ZonePlate;

const char* const kStamp = "01015000";

// The observers are plain functions and can't capture a log of their own, so they share this one.
// It is created at the first call and lasts for the whole run, which is why each recorder starts
// by clearing it.
std::vector<std::string>& Etapes() {
  static std::vector<std::string> etapes;
  return etapes;
}

// Records the plan's steps and the zone reader's closing walks for one test.
struct EtapesEnregistrees {
  // Both observers write to the same log, and the zone reader's steps get the prefix "lecture:".
  // The log thus shows the plan's rebuild and the tree's closing walks in the order they really
  // ran.
  EtapesEnregistrees() {
    Etapes().clear();
    t_plan_de_coupe::s_observateurEtape = [](t_plan_de_coupe*, const char* e) { Etapes().push_back(e); };
    t_arbre_zones::s_observateurFinLectureRacine = [](t_arbre_zones*, const char* e) {
      Etapes().push_back(std::string("lecture:") + e);
    };
  }
  // The observers are static members, so without this reset they would go on recording in the
  // tests that follow.
  ~EtapesEnregistrees() {
    t_plan_de_coupe::s_observateurEtape = nullptr;
    t_arbre_zones::s_observateurFinLectureRacine = nullptr;
  }
  // Matches whole entries, so "contour" does not count an entry such as "lecture:contour".
  static int32_t Compter(const std::string& e) {
    int32_t n = 0;
    for (const std::string& x : Etapes()) n += x == e;
    return n;
  }
};

std::vector<uint8_t> Ecrire(const t_plan_de_coupe& p_plan, const char* p_stamp, t_ReelTypeEnum p_rt) {
  TMemoryStream m;
  p_plan.EcrirePlanToStream(m, p_stamp, p_rt, false);
  return m.Bytes();
}

// Reads a plan section from its first byte. The plan's type is passed in by the caller, as the
// tests do with the type they wrote. Read errors go through to the test.
std::unique_ptr<t_plan_de_coupe> Lire(t_VoileSk* p_voile, int32_t p_type, std::vector<uint8_t> p_octets,
                                      const char* p_stamp, t_ReelTypeEnum p_rt) {
  TMemoryStream m;
  m.SetBytes(std::move(p_octets));
  m.SetPosition(0);
  return t_plan_de_coupe::LoadPlanFromStream(p_voile, p_type, m, p_stamp, p_rt, false);
}

TEST(PlanFlux, AllerRetourParTypeEtLargeur) {
  // Five plan types and three real widths make fifteen round trips, each on a new plate with two
  // seams.
  for (int32_t type : {0, 1, 2, 3, 7})
    for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
      ZonePlate p(type);
      p.zone->ajouter_couture(p.Couture(0.3f));
      p.zone->ajouter_couture(p.Couture(0.6f));
      // These values all differ from a new plan's defaults, so finding them after the read proves
      // that they came from the stream. The name holds a character outside the basic plane, to
      // cover surrogate pairs.
      p.plan->f_DisplayOnTop = false;
      p.plan->f_seuilStraightEdge = 0.0005f;
      p.plan->liste_infoPanneauxOld()->Ajouter_element(3, 7, "Voile \xF0\x9D\x84\x9E");
      // The reference bytes are taken from a plan that has itself been read, not from the one
      // built by hand. The second read and write must then give exactly those bytes again, so the
      // format is stable once a plan has passed through it.
      auto lu = Lire(p.sail.voile.get(), type, Ecrire(*p.plan, kStamp, rt), kStamp, rt);
      // A tree read back is written back to the same bytes.
      const std::vector<uint8_t> octets = Ecrire(*lu, kStamp, rt);
      lu = Lire(p.sail.voile.get(), type, octets, kStamp, rt);
      EXPECT_EQ(lu->Type_Plan(), type);
      EXPECT_FALSE(lu->DisplayOnTop());
      EXPECT_FLOAT_EQ(lu->SeuilStraightEdge(), 0.0005f);
      EXPECT_EQ(lu->arbre_zones()->NbCoutures(), 2);
      ASSERT_EQ(lu->liste_infoPanneauxOld()->Count(), 1);
      EXPECT_EQ(lu->liste_infoPanneauxOld()->get_element(0).name, "Voile \xF0\x9D\x84\x9E");
      EXPECT_EQ(lu->liste_infoPanneauxOld()->get_element(0).idGroup, 7);
      EXPECT_EQ(Ecrire(*lu, kStamp, rt), octets) << "type " << type << " width " << int(rt);
    }
}

TEST(PlanFlux, AncienTamponSansOptionsNiReconstruction) {
  ZonePlate p;
  p.plan->f_DisplayOnTop = false;
  p.plan->f_useOutlineWithNegatives = false;
  p.plan->f_seuilStraightEdge = 0.001f;
  // At this stamp the plan's options are not part of the section. The three set above are
  // therefore lost on writing, on purpose.
  const char* ancien = "09042007";
  const std::vector<uint8_t> octets = Ecrire(*p.plan, ancien, rtSingle);
  // Nothing but the zone tree and the old panel infos.
  TMemoryStream arbre;
  // Builds the expected section by hand, the zone tree followed by the old infos. Equal bytes
  // prove that nothing is written before, between or after them.
  zone_flux::EcrireZoneToStream((*p.plan->arbre_zones()), arbre, ancien, rtSingle, false, nullptr, nullptr);
  p.plan->liste_infoPanneauxOld()->ecrire_sur_stream(arbre, ancien, rtSingle);
  EXPECT_EQ(arbre.Bytes(), octets);
  EtapesEnregistrees e;
  auto lu = Lire(p.sail.voile.get(), 0, octets, ancien, rtSingle);
  // The source plan held false, false and 0.001, yet the plan read back has true, true and 0.0002:
  // with nothing to read, a new plan's defaults remain.
  EXPECT_TRUE(lu->DisplayOnTop());
  EXPECT_TRUE(lu->useOutlineWithNegatives());
  EXPECT_FLOAT_EQ(lu->SeuilStraightEdge(), 0.0002f);
  // The outline options kept their defaults, so the outline made with the plan is still the right
  // one and no rebuild is run.
  EXPECT_EQ(e.Compter("contour"), 0);
}

TEST(PlanFlux, OptionsDeContourDifferentesReconstruisentUneFoisAvantLArbre) {
  for (int cas = 0; cas < 2; ++cas) {
    ZonePlate p;
    // Each case moves one option away from its default: negatives are on in a new plan and the
    // mast sleeve is off. Either difference alone has to cause the rebuild.
    if (cas == 0) p.plan->f_useOutlineWithNegatives = false;
    else p.plan->f_useOutlineWithMastSleeve = true;
    const std::vector<uint8_t> octets = Ecrire(*p.plan, kStamp, rtSingle);
    EtapesEnregistrees e;
    auto lu = Lire(p.sail.voile.get(), 0, octets, kStamp, rtSingle);
    // Exactly one rebuild: the outline must follow the options read, but not be remade for each of
    // them.
    EXPECT_EQ(e.Compter("contour"), 1) << cas;
    ASSERT_FALSE(Etapes().empty());
    EXPECT_EQ(Etapes().front(), "contour");
    // The plan's rebuild ends before the tree's own closing walks.
    const std::vector<std::string> debut(Etapes().begin(), Etapes().begin() + std::min<size_t>(5, Etapes().size()));
    // An entry beginning with "lecture:" among these five would mean that the tree had been read
    // before the plan's outline was ready.
    EXPECT_EQ(debut, (std::vector<std::string>{"contour", "zones", "redressement", "limites", "symetrie"}));
    // In case 0 both options read false, in case 1 both read true, so the option that was not
    // touched is checked as well.
    EXPECT_EQ(lu->useOutlineWithNegatives(), cas != 0);
    EXPECT_EQ(lu->useOutlineWithMastSleeve(), cas == 1);
  }
}

TEST(PlanFlux, SectionTronqueeEtComptesTropGrands) {
  ZonePlate p;
  p.zone->ajouter_couture(p.Couture(0.5f));
  p.plan->liste_infoPanneauxOld()->Ajouter_element(1, 2, "P");
  const std::vector<uint8_t> octets = Ecrire(*p.plan, kStamp, rtSingle);
  // Cuts the section after 2 bytes, in the middle and one byte before the end. Each must raise the
  // read error, even when a single byte is missing.
  for (size_t coupe : {size_t(2), octets.size() / 2, octets.size() - 1}) {
    std::vector<uint8_t> court(octets.begin(), octets.begin() + std::ptrdiff_t(coupe));
    EXPECT_THROW(Lire(p.sail.voile.get(), 0, court, kStamp, rtSingle), EReadError) << coupe;
  }
  // An old panel info count far beyond the bytes left.
  ZonePlate q;
  std::vector<uint8_t> faux = Ecrire(*q.plan, kStamp, rtSingle);
  // This plan has no old panel infos, so its last four bytes are their count, 0. They are replaced
  // by FF FF FF 7F, which is 2147483647 in little-endian order, with no bytes after it.
  faux.resize(faux.size() - 4);
  for (uint8_t b : {0xFF, 0xFF, 0xFF, 0x7F}) faux.push_back(b);
  EXPECT_THROW(Lire(q.sail.voile.get(), 0, faux, kStamp, rtSingle), EReadError);
}

TEST(PlanFlux, InfoAncienneAvecLongueurDeNomNegative) {
  ZonePlate p;
  std::vector<uint8_t> octets = Ecrire(*p.plan, kStamp, rtSingle);
  // Drops the zero count that ends the section, to write one record by hand in its place.
  octets.resize(octets.size() - 4);
  // The values are a count of 1, a name length of -1 and the two numbers of the record, each sent
  // low byte first. The negative length must give an empty name and consume no characters,
  // otherwise 5 and 6 would be read from the wrong place.
  for (int32_t v : {1, -1, 5, 6})
    for (int k = 0; k < 4; ++k) octets.push_back(uint8_t(uint32_t(v) >> (8 * k)));
  auto lu = Lire(p.sail.voile.get(), 0, octets, kStamp, rtSingle);
  ASSERT_EQ(lu->liste_infoPanneauxOld()->Count(), 1);
  EXPECT_EQ(lu->liste_infoPanneauxOld()->get_element(0), (t_infoPanneauOld{"", 5, 6}));
}

// A plan section of a file up to 29122002: the old zone record (no seam) and, after
// 31022002 only, the old panel infos.
TEST(PlanFlux, InfosAnciennesSeulementApres31022002) {
  ZonePlate p;
  for (const char* stamp : {"31022002", "01032002"}) {
    const bool bloc = std::string(stamp) == "01032002";
    // Written field by field, because this layout is older than the one the other tests write. The
    // order of the calls is the layout itself, so none of them can be moved.
    TMemoryStream s;
    WriteReelToStream(s, rtSingle, 9);  // not used any more
    WriteVect2ToStream(s, rtSingle, {1, 2});
    WriteReelToStream(s, rtSingle, 0.05f);  // overlap of the zone
    WriteReelToStream(s, rtSingle, 0.3f);   // orientation
    WriteBooleanToStream(s, false);         // not split
    WriteIntegerToStream(s, 0);             // no seam
    if (bloc) {
      t_liste_InfopanneauxOld infos;
      infos.Ajouter_element(4, 9, "Old");
      infos.ecrire_sur_stream(s, stamp, rtSingle);
    }
    // Writing left the position at the end, so the stream is rewound before the read.
    s.SetPosition(0);
    auto lu = t_plan_de_coupe::LoadPlanFromStream(p.sail.voile.get(), 0, s, stamp, rtSingle, false);
    // Nothing may remain for either stamp: the earlier one ends after the zone record, the later
    // one after the infos. A reader that took the wrong branch would stop too soon or run out of
    // bytes.
    EXPECT_EQ(s.Remaining(), 0) << stamp;
    EXPECT_TRUE(lu->DisplayOnTop());
    // Looks at the field, since the accessor would first build the panel elements, which this test
    // doesn't need.
    ASSERT_EQ(lu->f_liste_infoPanneauxOld->Count(), bloc ? 1 : 0) << stamp;
    if (bloc) { EXPECT_EQ(lu->f_liste_infoPanneauxOld->get_element(0), (t_infoPanneauOld{"Old", 4, 9})); }
  }
}

// Reading the old panel infos first brings the panel elements up to date; the batten and
// finishing plans only set the flag.
TEST(PlanFlux, InfosAnciennesApresLesPanneaux) {
  // The call to the accessor does the work here. Types 0 and 2 end with a panel element, while
  // types 1 and 7 raise the flag with the pointer still null, so a raised flag does not promise an
  // element.
  for (int32_t type : {0, 1, 2, 7}) {
    ZonePlate p(type);
    p.zone->ajouter_couture(p.Couture(0.5f));
    ASSERT_FALSE(p.plan->panneaux_calcules_3d());
    EXPECT_NE(p.plan->liste_infoPanneauxOld(), nullptr);
    EXPECT_TRUE(p.plan->panneaux_calcules_3d()) << type;
    EXPECT_EQ(p.plan->f_maillage_panneaux != nullptr, type != 1 && type != 7) << type;
  }
}

// A zone never rebuilt is written with the default mesher seam its rebuild would lay (it
// keeps it, so the record matches the zone); without an outline to lay one on, the write
// raises the write error instead of crashing.
TEST(PlanFlux, ZoneSansCoutureMailleur) {
  ZonePlate p;
  // A layer is added so that the seam is also checked on a zone below the root, which the writer
  // reaches while walking the tree.
  t_arbre_zones* layer = p.zone->CreateNewLayer(true).layer;
  // Removes the mesher seam from both zones, to put them in the state of zones that were never
  // rebuilt.
  zone_delimitation::Set_couture_mailleur(*p.zone, nullptr);
  zone_delimitation::Set_couture_mailleur(*layer, nullptr);
  TMemoryStream m;
  // Although it is a write, this call changes the zones: each missing seam is laid and then kept,
  // as the two checks after it show.
  zone_flux::EcrireZoneToStream((*p.zone), m, kStamp, rtSingle, false, nullptr, nullptr);
  ASSERT_NE(p.zone->couture_mailleur(), nullptr);
  EXPECT_NE(layer->couture_mailleur(), nullptr);
  TMemoryStream encore;
  zone_flux::EcrireZoneToStream((*p.zone), encore, kStamp, rtSingle, false, nullptr, nullptr);
  // The second write finds the seams already there and must give the same bytes as the first, so
  // laying a default seam has no effect on the record itself.
  EXPECT_EQ(encore.Bytes(), m.Bytes());
  ZonePlate q;
  m.SetPosition(0);
  // Reads the record into the zone of another plate. The whole stream must be used, and both the
  // zone and its layer must come back with a seam.
  zone_flux::LireZoneFromStream((*q.zone), m, kStamp, rtSingle, nullptr, true, false, true, false);
  EXPECT_EQ(m.Remaining(), 0);
  ASSERT_NE(q.zone->couture_mailleur(), nullptr);
  ASSERT_EQ(q.zone->Layers()->Count(), 1);
  EXPECT_NE(q.zone->Layers()->get_element(0)->couture_mailleur(), nullptr);

  // With no mould the root outline is empty, so no default seam can be laid. The error must come
  // out both from the zone writer and from the plan writer that calls it.
  t_VoileSk sansMoule;
  t_plan_de_coupe plan(&sansMoule, 0);
  TMemoryStream rien;
  EXPECT_THROW(zone_flux::EcrireZoneToStream(*plan.arbre_zones(), rien, kStamp, rtSingle, false, nullptr, nullptr),
               EWriteError);
  EXPECT_THROW(plan.EcrirePlanToStream(rien, kStamp, rtSingle, false), EWriteError);
}

TEST(PlanProprietes, EcrituresDuContour) {
  ZonePlate p;
  EtapesEnregistrees e;
  // A change of 5e-7 is too small to count: the setter drops it, so the stored threshold stays at
  // 0.0002 and the outline is not rebuilt. The next write differs by 0.0002 and goes through.
  p.plan->SetSeuilStraightEdge(0.0002f + 5e-7f);
  EXPECT_EQ(e.Compter("contour"), 0);
  EXPECT_FLOAT_EQ(p.plan->SeuilStraightEdge(), 0.0002f);
  p.plan->SetSeuilStraightEdge(0.0004f);
  EXPECT_EQ(e.Compter("contour"), 1);
  EXPECT_FLOAT_EQ(p.plan->SeuilStraightEdge(), 0.0004f);

  // Builds the panels first so that their flag is up; otherwise the check that the write clears it
  // would prove nothing.
  p.plan->maillage_panneaux();
  ASSERT_TRUE(p.plan->panneaux_calcules_3d());
  Etapes().clear();
  p.plan->SetuseOutlineWithNegatives(true);  // unchanged value
  EXPECT_FALSE(p.plan->panneaux_calcules_3d());
  // Unlike the threshold, this setter does not compare with the old value: the same five steps run
  // even when nothing has changed.
  EXPECT_EQ(Etapes(), (std::vector<std::string>{"contour", "zones", "redressement", "limites", "symetrie"}));
  Etapes().clear();
  // The plan already displays on top, yet this write rebuilds the outline once too. The log was
  // cleared just before, so the count starts from zero.
  p.plan->SetDisplayOnTop(true);
  EXPECT_EQ(e.Compter("contour"), 1);
}

TEST(PlanProprietes, LePlanDeLattesNUtiliseJamaisLesNegatifs) {
  ZonePlate p(1);
  // The option is asked for explicitly, and the batten plan must still keep its root on the
  // outline without batten negatives.
  p.plan->SetuseOutlineWithNegatives(true);
  const t_polygone_3d& racine = *p.zone->contour()->polygone();
  const t_polygone_3d& sans = *p.plan->PolygoneContourSansNegatifLatte();
  ASSERT_EQ(racine.Count(), sans.Count());
  // Compares the coordinates point by point. The counts were asserted equal above, so the second
  // polygon can't be read past its end.
  for (int32_t i = 0; i < racine.Count(); ++i)
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(racine.get_element(i)[k], sans.get_element(i)[k]);
}

TEST(PlanAffichage, CouturesRempliesSurPlace) {
  for (int32_t type : {0, 1, 2, 3, 7}) {
    ZonePlate p(type);
    p.zone->ajouter_couture(p.Couture(0.3f));
    p.zone->ajouter_couture(p.Couture(0.6f));
    t_elt3d_complexe* m1 = p.plan->maillage_coutures();
    const int32_t n1 = m1->NbEnfants();
    // The second call refills the same object. The address must not change, so a caller may keep
    // the pointer, and the child count must not grow, which shows that the old children are
    // removed before new ones are added.
    t_elt3d_complexe* m2 = p.plan->maillage_coutures();
    EXPECT_EQ(m1, m2) << type;
    EXPECT_EQ(m2->NbEnfants(), n1) << type;
    EXPECT_GT(n1, 0) << type;
    EXPECT_EQ(m2->f_identificateur, type == 1 ? "MaillageLattes" : "MaillageCoutures");
    EXPECT_FALSE(m2->f_estSelectionnable);
    // The seam and string curve elements of types 3 and 7 are drawn on explode layer 1 and those
    // of the other types on layer 0. The yarn seams stay on layer 0 for each type.
    const uint8_t layer = type == 3 || type == 7 ? 1 : 0;
    EXPECT_EQ(m2->f_layerEclatement, layer) << type;
    EXPECT_EQ(m2->f_dessinGroupeIsElemSecondaire, 0);
    EXPECT_EQ(p.plan->maillage_courbesStringSail()->f_layerEclatement, layer);
    EXPECT_EQ(p.plan->maillage_couturesFilles()->f_layerEclatement, 0);
    EXPECT_EQ(p.plan->maillage_outline()->f_identificateur, "MaillageOutline");
    EXPECT_EQ(p.plan->maillage_normales()->NbEnfants(), 1);
  }
}

TEST(PlanAffichage, PanneauxSelonLeType) {
  for (int32_t type : {0, 1, 2, 3, 7}) {
    ZonePlate p(type);
    p.zone->ajouter_couture(p.Couture(0.5f));
    // Types 1 and 7 have no panels: both reads return null, but the flag is raised, so the empty
    // result counts as computed.
    const bool avec = type == 0 || type == 2 || type == 3;
    t_elt3d_complexe* panneaux = p.plan->maillage_panneaux();
    EXPECT_TRUE(p.plan->panneaux_calcules_3d()) << type;
    EXPECT_EQ(panneaux != nullptr, avec) << type;
    EXPECT_EQ(p.plan->maillage_patchesInternes() != nullptr, avec) << type;
    if (panneaux) {
      EXPECT_EQ(panneaux->f_identificateur, "MaillagePanneaux");
      // The cutting plan's panels stay on layer 0 and those of the patch and fibre plans go to
      // layer 1. Internal patches are on layer 1 in all three.
      EXPECT_EQ(panneaux->f_layerEclatement, type == 0 ? 0 : 1) << type;
      EXPECT_EQ(p.plan->maillage_patchesInternes()->f_layerEclatement, 1);
      EXPECT_EQ(p.plan->maillage_patchesInternes()->f_dessinGroupeIsElemSecondaire, 0);
    }
  }
}

// The sorted twins have their own caches and flag, and their own names.
TEST(PlanAffichage, PanneauxTriesAPartDesPanneaux) {
  for (int32_t type : {0, 1, 2}) {
    ZonePlate p(type);
    p.zone->ajouter_couture(p.Couture(0.5f));
    const bool avec = type != 1;
    // The sorted elements are read first, while the plain ones don't exist yet, so the next two
    // checks can show that building one set neither builds the other nor raises its flag.
    t_elt3d_complexe* tries = p.plan->maillage_panneaux_tri();
    EXPECT_FALSE(p.plan->panneaux_calcules_3d()) << type;
    EXPECT_EQ(p.plan->f_maillage_panneaux, nullptr) << type;
    ASSERT_EQ(tries != nullptr, avec) << type;
    EXPECT_EQ(p.plan->maillage_patchesInternes_tri() != nullptr, avec) << type;
    if (!tries) continue;
    EXPECT_EQ(tries->f_identificateur, "MaillagePanneauxTri");
    EXPECT_EQ(tries->f_layerEclatement, type == 0 ? 0 : 1) << type;
    EXPECT_EQ(p.plan->maillage_patchesInternes_tri()->f_identificateur, "MaillagePatchesInternesTri");
    // Unlike the seam element, which is refilled, this one is kept as it is once built. The plain
    // panels asked for afterwards must be a separate object.
    EXPECT_EQ(p.plan->maillage_panneaux_tri(), tries) << "built once";
    EXPECT_NE(p.plan->maillage_panneaux(), tries);
  }
}

// Keeps just the text of each message. It accepts the lowest level, so that no entry is filtered
// out before the test can count them.
struct JournalPlan : IAppender {
  TLogLevel getMinLogLevel() override { return DEBUG_LEVEL; }
  void setMinLogLevel(TLogLevel) override {}
  void append(TLogLevel, const std::string&, const std::string& p_log) override { lignes.push_back(p_log); }
  std::vector<std::string> lignes;
};

TEST(PlanAffichage, EchecDUneEtapeDePanneauxJournaliseSansMessage) {
  ZonePlate p(2);
  // Records any dialog that is opened, so the test can prove that the failure went to the log
  // alone and did not interrupt the user.
  testsupport::ScriptedDialogs dialogues;
  TSingletonLogger* logger = GetSingletonLogger();
  // Shared with the logger, so the test can still read the recorded lines after the logger has
  // been freed.
  auto journal = std::make_shared<JournalPlan>();
  logger->AddAppender(journal);
  // Makes a single step fail, chosen by its name. The observer is set directly and not through the
  // recorder above, so it has to be removed by hand.
  t_plan_de_coupe::s_observateurEtape = [](t_plan_de_coupe*, const char* e) {
    if (std::string(e) == "MaillagePanneaux") throw std::runtime_error("maille perdue");
  };
  // The exception stays inside the plan: the caller gets null, and the flag stays down so that the
  // failed result isn't taken for a finished one.
  EXPECT_EQ(p.plan->maillage_panneaux(), nullptr);
  EXPECT_FALSE(p.plan->panneaux_calcules_3d());
  // Removed before the last read, which would otherwise fail in the same way instead of building
  // the panels.
  t_plan_de_coupe::s_observateurEtape = nullptr;
  logger->Free();
  EXPECT_TRUE(dialogues.entries().empty());
  ASSERT_EQ(journal->lignes.size(), 1u);
  // The entry gives the plan type, the step and the exception's text, and it must be the only one:
  // the steps that did not fail log nothing.
  EXPECT_EQ(journal->lignes[0], "Plan type 2: MaillagePanneaux failed: maille perdue");
  EXPECT_NE(p.plan->maillage_panneaux(), nullptr) << "the next read tries again";
}

TEST(PlanAffichage, EclatementDesTapes) {
  struct Cas {
    bool eclatement;
    float facteur;
    bool attendu;
  };
  // The shift needs the option to be on, and its factor may be negative: -3 moves the tape three
  // units against the normal. With the option off, the factor 2 has no effect.
  for (const Cas& c : {Cas{true, 2.0f, true}, Cas{true, 5e-6f, false}, Cas{false, 2.0f, false}, Cas{true, -3.0f, true}}) {
    ZonePlate p(3);
    p.plan->SetEclatementTapes(c.eclatement);
    p.plan->SetFactEclatementTapes(c.facteur);
    // One tape of a script at layer step 0: the explode vector moves it once.
    t_ScriptStringSail script;
    // The number after the bar is the tape's layer step, 0 here. The tape is still moved once at
    // step 0, so the expected shift is the factor times the normal and not zero.
    script.f_tapeLayerID = "L0|0";
    auto tape = std::make_unique<t_tape>();
    tape->f_SourceScript = &script;
    tape->f_polyPointsLigneCentrale->AssignValues({{0, 1, 0}, {1, 1, 0}});
    tape->f_polyNormalesPointsLigneCentrale->AssignValues({{0, 0, 1}, {0, 0, 1}});
    p.zone->Liste_tape()->ajouter(std::move(tape));
    t_elt3d_complexe* m = p.plan->maillage_tapes();
    ASSERT_EQ(m->NbEnfants(), 1);
    auto* f = dynamic_cast<t_3dFilaire*>(m->Enfant(0));
    ASSERT_NE(f, nullptr);
    const t_vect3 n = p.zone->contour()->Normale_Moyenne();
    // Only the first node is checked. It starts at (0, 1, 0), so with a factor of 2 it must end at
    // that point plus twice the zone's mean normal, and without a shift exactly where the centre
    // line put it.
    const t_vect3 P0 = f->f_Noeuds.get_element(0);
    const t_vect3 attendu{0, 1, 0};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(P0[k], attendu[k] + (c.attendu ? n[k] * c.facteur : 0.0f), 1e-5);
  }
}

}  // namespace plan_flux_test
