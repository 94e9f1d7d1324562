// The sail loaded from and written to its design stream, whole or in parts, through the
// in-memory container.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "config/UnitTrimoraDatabase.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/UnitPreNestingData.h"
#include "sail/element/ke_fourreau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/element/ke_voileSk.h"
#include "sail/element/voile_appels_arbre.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/conteneur_memoire.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace voile_chargement_test {

using namespace testsupport;

// The fabric is fixed, so two groups from this helper differ just by name and colour; the merge
// tests change the colour to make two groups of one name unequal.
t_groupTissu groupe(const std::string& nom, int32_t couleur = 0x112233) {
  t_groupTissu g;
  g.nom = nom;
  g.tissu = "Dacron";
  g.couleur = couleur;
  return g;
}

// A sail with every section: skeleton, sleeve, five plans, groups and properties.
std::unique_ptr<t_VoileSk> voileComplete() {
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(CamberedSailStream(), kFarFutureStamp, rtSingle, v.get()));
  // Its mould, as a loaded sail has: the plans' zones lay their mesher seams on it.
  v->ReconstruireSurfaces();
  v->InitPlans();
  // The threshold, the mast-diameter flag and the order id set from here on differ from the
  // defaults checked in other tests (0.0002, false and -1), so a section that was not read back
  // cannot pass for one that was.
  v->f_fourreau->carenage().f_carenageIsMastDiameter = true;
  v->f_PlanDeCoupe->f_seuilStraightEdge = 0.0125f;
  v->f_PlanFibres->f_DisplayOnTop = false;
  v->f_ListeGroupeLaize->set_element(0, "Lower");
  v->f_listeGroupeTissu->Ajouter(groupe("Body"));
  v->f_ProprietesVoile->f_Zelt_OrderId = 77;
  return v;
}

std::vector<uint8_t> ecrire(const t_VoileSk& v, const std::string& version = "", t_ReelTypeEnum reel = rtSingle) {
  TMemoryStream m;
  v.Ecrire_StreamVoile(m, false, version, reel);
  return m.Bytes();
}

// SetBytes takes the vector by move, so a copy is handed over; the caller can build several
// streams from one set of bytes, or compare with it later.
TMemoryStream fluxDe(const std::vector<uint8_t>& octets) {
  TMemoryStream m;
  std::vector<uint8_t> copie = octets;
  m.SetBytes(std::move(copie));
  return m;
}

// The complete sail as a design file gives it: written and read back once, so that its
// seams lie where the reader places them on the mould (a sail built in memory sits up to
// an ulp away and only settles after its first trip).
std::unique_ptr<t_VoileSk> voileCompleteRelue() {
  const std::vector<uint8_t> octets = ecrire(*voileComplete());
  auto v = std::make_unique<t_VoileSk>();
  TMemoryStream m = fluxDe(octets);
  // ADD_FAILURE is used because an ASSERT returns without a value, which does not compile in a
  // function that has a result. The test is marked failed and goes on with whatever was loaded.
  if (!v->Charger_Voile(m, OCV_Tout, false, false, false, false)) ADD_FAILURE() << "the complete sail does not load";
  return v;
}

class VoileChargement : public ::testing::Test {
protected:
  // Puts the in-memory container in place of the design container as long as the fixture lives;
  // the VoileConteneurReel tests do without the fixture to reach the real one. ScriptedDialogs
  // collects the messages so that their text can be checked.
  ConteneurMemoireInstalle conteneur;
  ScriptedDialogs dialogues;
  void TearDown() override {
    // The damaged-section list and the tree journal are global, so both are reset here or they
    // would carry over into the next test. The journal's lambdas also hold references to variables
    // of the test body, which are gone by the time TearDown runs.
    ConteneurMemoire::SectionsEndommagees().clear();
    JournalAppelsArbre() = nullptr;
    EXPECT_EQ(ConteneurMemoire::Ouverts(), 0);  // every loader frees its container
  }
};

TEST_F(VoileChargement, FreshSailHoldsOnlyDefaults) {
  t_VoileSk v;
  EXPECT_EQ(v.skeleton(), nullptr);
  EXPECT_EQ(v.surfaceMoule(), nullptr);
  EXPECT_EQ(v.surfacePanneaux(), nullptr);
  EXPECT_EQ(v.fourreau(), nullptr);
  for (auto* p : {v.PlanDeCoupe(), v.PlanDeLattes(), v.PlanDePatches(), v.PlanFibres(), v.PlanHabillage()})
    EXPECT_EQ(p, nullptr);
  EXPECT_TRUE(v.VoileModified());
  EXPECT_FALSE(v.initOk());
  EXPECT_EQ(v.incrReloadLayout(), 0);
  EXPECT_EQ(v.TrmFileSet(), nullptr);
  ASSERT_NE(v.ProprietesVoile(), nullptr);
  EXPECT_EQ(v.ListeGroupeLaize()->Count(), 0);
  EXPECT_EQ(v.ListeGroupeTissu()->Count(), 0);
  const t_sailEdgesMeasurements& m = v.f_LastSailEdgesMeasurements;
  EXPECT_TRUE(m.initialized);
  for (float l : {m.luffLength, m.leechLength, m.footLength, m.clewThroatLength, m.headLength}) EXPECT_EQ(l, -1.0f);
  EXPECT_EQ(m.leechRoachCamberPosition, 0.5f);
  EXPECT_EQ(m.headAngle, 0.0f);
  EXPECT_FALSE(m.Mesures_iLt);
  EXPECT_EQ(v.BeforeBroadseamingPanelsNumber(), 8);
  EXPECT_EQ(v.edgesDivisionCount(), 8);
  EXPECT_EQ(v.edgesDivisionCountForBeforeBroadseamingReel(), -1);
  EXPECT_EQ(v.scaleTe(), 0.1f);
  EXPECT_TRUE(v.modePliBandeParallele());
  EXPECT_EQ(v.limiteLargeurPanneauRatioCorde(), -1.0f);
  EXPECT_TRUE(v.calculeMiterAvecMoyenne());
  ASSERT_NE(v.f_listePolyCreuxChuteBefore, nullptr);
  EXPECT_EQ(v.f_planDePinceAfterBroadseaming, nullptr);
  EXPECT_EQ(v.f_listePtsRefPanneau3d2d, nullptr);
  ASSERT_NE(v.f_maillage_3D, nullptr);
  EXPECT_TRUE(v.f_maillage_3D_actif);

  EXPECT_EQ(v.GetPositionMaillage3dSansReCalcul(), mat44_identite);
  t_polygone_3d cintre;
  cintre.ajouter(t_vect3{0, 1, 2});
  t_mat44 repere = mat44_identite;
  repere[3] = 4;
  v.SetInfoMatEtPataras(&cintre, t_vect3{1, 0, 0}, repere);
  EXPECT_EQ(v.f_polyCintreMat->Count(), 1);
  EXPECT_EQ(v.f_repInfosMatPataras, repere);
  v.SetInfoMatEtPataras(nullptr, t_vect3{0, 0, 0}, mat44_identite);
  EXPECT_EQ(v.f_polyCintreMat->Count(), 0);

  v.InitPlans();
  ASSERT_NE(v.fourreau(), nullptr);
  EXPECT_EQ(v.PlanDeLattes()->Type_Plan(), 1);
  EXPECT_EQ(v.PlanDeCoupe()->Type_Plan(), 0);
  EXPECT_EQ(v.PlanDePatches()->Type_Plan(), 2);
  EXPECT_EQ(v.PlanFibres()->Type_Plan(), 3);
  EXPECT_EQ(v.PlanHabillage()->Type_Plan(), 7);
}

TEST_F(VoileChargement, PanelSurfaceIsBuiltOnceAndReusedUntilFreed) {
  auto v = voileComplete();
  v->ReconstruireSurfaces();
  t_surface_trimora* moule = v->surfaceMoule();
  ASSERT_NE(moule, nullptr);
  // Of the types tried, 1 alone asks for the panel surface. It is made on that request, and
  // f_SurfacePanneaux_ok tells whether it can be reused: freeing it or rebuilding the mould clears
  // the flag, and after a free the next request makes a surface again.
  for (int type : {0, 2, -1}) EXPECT_EQ(v->GetSurfaceSuivantType(type), moule);
  t_surface_trimora* panneaux = v->GetSurfaceSuivantType(1);
  ASSERT_NE(panneaux, nullptr);
  EXPECT_NE(panneaux, moule);
  EXPECT_TRUE(v->f_SurfacePanneaux_ok);
  EXPECT_EQ(v->GetSurfaceSuivantType(1), panneaux);
  v->LibererSurfacePanneaux();
  EXPECT_FALSE(v->f_SurfacePanneaux_ok);
  EXPECT_NE(v->GetSurfaceSuivantType(1), nullptr);
  v->ReconstruireSurfaces();
  EXPECT_FALSE(v->f_SurfacePanneaux_ok);
}

TEST_F(VoileChargement, WriteThenLoadRestoresEverySectionAndRewritesTheSameBytes) {
  auto source = voileCompleteRelue();
  const std::vector<uint8_t> octets = ecrire(*source);
  // The skeleton is the first block and is stored under tag 0.
  ASSERT_GT(octets.size(), 11u);
  // With the in-memory container the header is ten bytes, with the version string in the first
  // eight and the real width at index 9. The first block's tag follows at index 10, where the real
  // container has its compression flag.
  EXPECT_EQ(std::string(octets.begin(), octets.begin() + 8), "11122025");
  EXPECT_EQ(octets[9], uint8_t(rtSingle));
  EXPECT_EQ(octets[10], uint8_t(k_Forme));

  t_VoileSk v;
  TMemoryStream m = fluxDe(octets);
  ASSERT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
  EXPECT_TRUE(v.initOk());
  EXPECT_FALSE(v.VoileModified());
  ASSERT_NE(v.skeleton(), nullptr);
  EXPECT_EQ(v.skeleton()->NbSectionsDeControle(), 2);
  EXPECT_NE(v.surfaceMoule(), nullptr);
  ASSERT_NE(v.fourreau(), nullptr);
  EXPECT_TRUE(v.fourreau()->carenage().f_carenageIsMastDiameter);
  EXPECT_EQ(v.PlanDeCoupe()->SeuilStraightEdge(), 0.0125f);
  EXPECT_FALSE(v.PlanFibres()->DisplayOnTop());
  EXPECT_EQ(v.PlanHabillage()->Type_Plan(), 7);
  EXPECT_EQ(v.ListeGroupeLaize()->get_element(0).nom, "Lower");
  ASSERT_EQ(v.f_listeGroupeTissu->Count(), 1);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(0).nom, "Body");
  EXPECT_EQ(v.ProprietesVoile()->f_Zelt_OrderId, 77);
  EXPECT_EQ(v.ProprietesVoile()->f_fileVersion, "11122025");
  EXPECT_TRUE(dialogues.entries().empty());

  EXPECT_EQ(ecrire(v), octets);
  EXPECT_EQ(ecrire(v, "01015000", rtDouble), ecrire(*source, "01015000", rtDouble));
}

TEST_F(VoileChargement, AbsentPartsAreSkippedAndReadAsDefaults) {
  t_VoileSk nue;
  nue.Setskeleton(LoadSkeleton(FlatSailStream(), kFarFutureStamp, rtSingle, &nue));
  nue.f_ProprietesVoile.reset();
  nue.f_ListeGroupeLaize.reset();
  nue.f_listeGroupeTissu.reset();
  const std::vector<uint8_t> octets = ecrire(nue);
  // Header, one skeleton block, end block.
  std::vector<uint8_t> squelette = WriteSkeleton(*nue.skeleton(), "11122025");
  // Ten bytes of header, nine for the block's tag and 64-bit size, the skeleton's own bytes, then
  // nine more for the end block, which has no data. Sections whose object is null take no space at
  // all.
  EXPECT_EQ(octets.size(), 10 + 9 + squelette.size() + 9);

  t_VoileSk v;
  TMemoryStream m = fluxDe(octets);
  EXPECT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
  ASSERT_NE(v.fourreau(), nullptr);
  EXPECT_FALSE(v.fourreau()->carenage().f_carenageIsMastDiameter);
  EXPECT_EQ(v.PlanDeCoupe()->Type_Plan(), 0);
  EXPECT_EQ(v.PlanFibres()->Type_Plan(), 3);
  EXPECT_EQ(v.f_listeGroupeTissu->Count(), 0);
  EXPECT_TRUE(dialogues.entries().empty());

  // Without a skeleton nothing but the groups and properties can be had.
  t_VoileSk sansSquelette;
  sansSquelette.f_listeGroupeTissu->Ajouter(groupe("Only"));
  TMemoryStream m2 = fluxDe(ecrire(sansSquelette));
  t_VoileSk w;
  // The false result stands for the lack of a skeleton, not for a load that did nothing: the
  // groups are read and initOk is set. The plans and the sleeve stay null here, whereas the load
  // above, which had a skeleton, filled them with defaults.
  EXPECT_FALSE(w.Charger_Voile(m2, OCV_Tout, false, false, false, false));
  EXPECT_EQ(w.skeleton(), nullptr);
  EXPECT_EQ(w.PlanDeCoupe(), nullptr);
  EXPECT_EQ(w.fourreau(), nullptr);
  EXPECT_EQ(w.ListeGroupeTissu()->Count(), 1);
  EXPECT_TRUE(w.initOk());
}

TEST_F(VoileChargement, StreamNewerThanTheProgramIsRefusedWhole) {
  auto source = voileComplete();
  auto v = voileComplete();
  v->Setskeleton(LoadSkeleton(FlatSailStream(), kFarFutureStamp, rtSingle, v.get()));
  // Raw addresses are kept so that an object left alone can be told from one replaced by an equal
  // copy. The refused stream must leave all four in place, and both flags read false afterwards.
  t_proprietesVoile* proprietes = v->ProprietesVoile();
  t_skeleton* squelette = v->skeleton();
  t_plan_de_coupe* coupe = v->PlanDeCoupe();
  t_listeGroupTissu* groupes = v->f_listeGroupeTissu.get();
  TMemoryStream m = fluxDe(ecrire(*source, "12122025"));
  EXPECT_FALSE(v->Charger_Voile(m, OCV_Tout, false, false, false, false));
  EXPECT_EQ(v->ProprietesVoile(), proprietes);
  EXPECT_EQ(v->skeleton(), squelette);
  EXPECT_EQ(v->PlanDeCoupe(), coupe);
  EXPECT_EQ(v->f_listeGroupeTissu.get(), groupes);
  EXPECT_FALSE(v->VoileModified());
  EXPECT_FALSE(v->initOk());

  // The same sail then takes the same source under the current version string, so the refusal hung
  // on that string and left nothing behind that blocks a later load.
  TMemoryStream m2 = fluxDe(ecrire(*source, "11122025"));
  EXPECT_TRUE(v->Charger_Voile(m2, OCV_Tout, false, false, false, false));
  EXPECT_EQ(v->skeleton()->NbSectionsDeControle(), 2);
}

TEST_F(VoileChargement, OptionsChooseWhatIsReplaced) {
  auto source = voileComplete();
  source->f_listeGroupeTissu->Ajouter(groupe("Second"));
  const std::vector<uint8_t> octets = ecrire(*source);

  auto v = voileComplete();
  v->Setskeleton(LoadSkeleton(FlatSailStream(), kFarFutureStamp, rtSingle, v.get()));
  t_skeleton* squelette = v->skeleton();
  t_plan_de_coupe* coupe = v->PlanDeCoupe();
  v->f_ProprietesVoile->f_Zelt_OrderId = 5;
  TMemoryStream m = fluxDe(octets);
  // OCV_SailProperties brings in the properties (77 replaces 5) and the material groups, now two,
  // but neither skeleton nor cutting plan; the reload counter stays at 0.
  EXPECT_TRUE(v->Charger_Voile(m, OCV_SailProperties, false, false, false, false));
  EXPECT_EQ(v->skeleton(), squelette);
  EXPECT_EQ(v->PlanDeCoupe(), coupe);
  EXPECT_EQ(v->ProprietesVoile()->f_Zelt_OrderId, 77);
  EXPECT_EQ(v->f_listeGroupeTissu->Count(), 2);
  EXPECT_EQ(v->incrReloadLayout(), 0);

  TMemoryStream m2 = fluxDe(octets);
  // The skeleton option replaces the shape and keeps the cutting plan object. It does not keep the
  // properties of the previous load: the order id goes from 77 to -1.
  EXPECT_TRUE(v->Charger_Voile(m2, OCV_Skeleton, false, false, false, false));
  EXPECT_EQ(v->skeleton()->NbSectionsDeControle(), 2);
  EXPECT_EQ(v->PlanDeCoupe(), coupe);
  EXPECT_EQ(v->ProprietesVoile()->f_Zelt_OrderId, -1);  // default properties
  EXPECT_EQ(v->ProprietesVoile()->f_fileVersion, "11122025");
}

TEST_F(VoileChargement, TextureResetAndLayoutReloadCounter) {
  auto source = voileComplete();
  source->f_ProprietesVoile->f_projectionTexture.idTexture = 12;
  const std::vector<uint8_t> octets = ecrire(*source);
  t_VoileSk v;
  for (int i = 1; i <= 2; ++i) {
    TMemoryStream m = fluxDe(octets);
    // The fourth argument is true in the second pass alone and resets the texture id from 12 to
    // -1. The counter goes up by one for each full load of the same sail, with or without that
    // reset.
    v.Charger_Voile(m, OCV_Tout, false, i == 2, false, false);
    EXPECT_EQ(v.incrReloadLayout(), i);
  }
  EXPECT_EQ(v.ProprietesVoile()->f_projectionTexture.idTexture, -1);
}

// Records the size of every read.
class FluxCompteur : public TMemoryStream {
public:
  std::vector<int64_t> lectures;
  int64_t Read(void* buffer, int64_t count) override {
    lectures.push_back(count);
    return TMemoryStream::Read(buffer, count);
  }
};

TEST_F(VoileChargement, TemporaryCopyIsMadeInMebibyteBlocks) {
  auto source = voileComplete();
  std::vector<uint8_t> octets = ecrire(*source);
  octets.resize(3 * 1048576, 0xAB);  // bytes after the end block are never read
  FluxCompteur flux;
  flux.SetBytes(std::move(octets));
  // The position is moved off the start to show that the copy begins at byte 0 all the same; read
  // from 1234, the header would be wrong. Three requests of 1048576 bytes cover the 3145728 bytes
  // of the stream and no other read reaches it, so the sections are parsed from the copy.
  flux.SetPosition(1234);
  t_VoileSk v;
  ASSERT_TRUE(v.Charger_Voile(flux, OCV_Tout, true, false, false, false));
  EXPECT_EQ(flux.lectures, (std::vector<int64_t>{1048576, 1048576, 1048576}));
  EXPECT_EQ(v.PlanDeCoupe()->SeuilStraightEdge(), 0.0125f);
}

TEST_F(VoileChargement, DamagedSectionsGiveTheirMessageAndDefaults) {
  const std::vector<uint8_t> octets = ecrire(*voileComplete());
  const std::string suite = ")! Some design information may be missing.";
  struct Cas {
    t_balise balise;
    std::string message;
  };
  const Cas cas[] = {
      {k_Forme, "Corrupted file: Error reading file section (S" + suite},
      {k_Fourreau, "Corrupted file: Error reading file section (F" + suite},
      {k_PlanDeCoupe, "Corrupted file: Error reading file section (P-Panels" + suite},
      {k_PlanDeLattes, "Corrupted file: Error reading file section (P-Battens" + suite},
      {k_PlanDePatches, "Corrupted file: Error reading file section (P-Patches" + suite},
      {k_PlanFibres, "Corrupted file: Error reading file section (P-Fibers" + suite},
      {k_PlanHabillage, "Corrupted file: Error reading file section (P-Details" + suite},
      {k_ListeGroupLaize, "Corrupted file: Error reading file section (GL" + suite},
      {k_ListeGroupTissu, "Corrupted file: Error reading file section (TG" + suite},
      {k_proprietesVoile,
       "Corrupted file: Error reading file properties section! Some design information may be missing."},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.balise));
    dialogues.clear();
    // One section is declared damaged per pass, in place of that of the pass before. The load must
    // give exactly one message and go on. The skeleton is the one section whose loss makes the
    // result false, and it leaves no shape at all; the others checked below fall back to defaults,
    // such as the threshold 0.0002 instead of the 0.0125 written.
    ConteneurMemoire::SectionsEndommagees() = {int(c.balise)};
    t_VoileSk v;
    TMemoryStream m = fluxDe(octets);
    const bool ok = v.Charger_Voile(m, OCV_Tout, false, false, false, false);
    EXPECT_EQ(dialogues.texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ok, c.balise != k_Forme);
    if (c.balise == k_Forme) { EXPECT_EQ(v.skeleton(), nullptr); }
    if (c.balise == k_Fourreau) { EXPECT_FALSE(v.fourreau()->carenage().f_carenageIsMastDiameter); }
    if (c.balise == k_PlanDeCoupe) { EXPECT_EQ(v.PlanDeCoupe()->SeuilStraightEdge(), 0.0002f); }
    if (c.balise == k_PlanFibres) { EXPECT_EQ(v.PlanFibres()->Type_Plan(), 3); }
    if (c.balise == k_ListeGroupTissu) { EXPECT_EQ(v.f_listeGroupeTissu->Count(), 0); }
    if (c.balise == k_proprietesVoile) { EXPECT_EQ(v.ProprietesVoile()->f_Zelt_OrderId, -1); }
  }
}

TEST_F(VoileChargement, GarbageOrEmptyStreamsNeverCrash) {
  std::vector<uint8_t> dechets(4000);
  // A formula instead of random numbers gives the same bytes at each run, starting 7, 138, 18, so
  // a failure can be repeated.
  for (size_t i = 0; i < dechets.size(); ++i) dechets[i] = uint8_t((i * 131 + 7) % 251);
  // A valid header over damaged section bytes: every section reader fails on its own.
  std::vector<uint8_t> abimes = ecrire(*voileComplete());
  // Starting at byte 40 leaves the header and the first block's tag and size (bytes 0 to 18)
  // intact, so the damage begins inside the skeleton's data.
  for (size_t i = 40; i < abimes.size(); i += 3) abimes[i] ^= 0x5A;
  for (const auto& octets : {std::vector<uint8_t>(), dechets, abimes}) {
    t_VoileSk v;
    TMemoryStream m = fluxDe(octets);
    bool ok = true;
    EXPECT_NO_THROW(ok = v.Charger_Voile(m, OCV_Tout, true, true, false, false));
    // The result is pinned for the empty stream alone; for the other two what matters is that no
    // exception escapes and that the properties and groups exist afterwards.
    if (octets.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(v.ProprietesVoile()->f_fileVersion, "11122025");
    }
    ASSERT_NE(v.ProprietesVoile(), nullptr);
    ASSERT_NE(v.ListeGroupeTissu(), nullptr);
  }
}

TEST_F(VoileChargement, LoadingAllLayoutsKeepsTheShape) {
  auto autre = voileComplete();
  autre->f_PlanDeCoupe->f_seuilStraightEdge = 0.5f;
  autre->f_listeGroupeTissu->Ajouter(groupe("Other"));
  autre->f_ProprietesVoile->f_NestingPreviewList = std::make_unique<t_NestingPreviewList>();
  auto nesting = std::make_unique<t_PanelInfoListForNP>();
  nesting->f_NestingId = "Roll 1";
  autre->f_ProprietesVoile->f_NestingPreviewList->ajouter(std::move(nesting));
  TMemoryStream m = fluxDe(ecrire(*autre));

  auto v = voileComplete();
  // This sail gets an order id and a sleeve flag unlike the incoming ones (3 against 77, false
  // against true). After Charger_plans the sleeve has followed the stream and the id has not: the
  // nesting previews are taken out of the incoming properties without the order id.
  v->f_ProprietesVoile->f_Zelt_OrderId = 3;
  t_skeleton* squelette = v->skeleton();
  v->fourreau()->carenage().f_carenageIsMastDiameter = false;
  EXPECT_TRUE(v->Charger_plans(m, false));
  EXPECT_EQ(v->skeleton(), squelette);
  EXPECT_EQ(v->PlanDeCoupe()->SeuilStraightEdge(), 0.5f);
  EXPECT_EQ(v->f_listeGroupeTissu->Count(), 2);
  EXPECT_EQ(v->incrReloadLayout(), 1);
  EXPECT_TRUE(v->fourreau()->carenage().f_carenageIsMastDiameter);
  EXPECT_FALSE(v->initOk());  // only a full load sets it
  EXPECT_EQ(v->ProprietesVoile()->f_Zelt_OrderId, 3);  // the other properties stay
  ASSERT_NE(v->ProprietesVoile()->f_NestingPreviewList, nullptr);
  ASSERT_EQ(v->ProprietesVoile()->f_NestingPreviewList->Count(), 1);
  EXPECT_EQ(v->ProprietesVoile()->f_NestingPreviewList->get_Nesting(0)->f_NestingId, "Roll 1");

  // A stream without previews leaves none.
  TMemoryStream m2 = fluxDe(ecrire(*voileComplete()));
  EXPECT_TRUE(v->Charger_plans(m2, true));
  EXPECT_EQ(v->ProprietesVoile()->f_NestingPreviewList, nullptr);
}

TEST_F(VoileChargement, OneLayoutTypeFiveReadsNoLayoutButReplacesPanelGroups) {
  auto autre = voileComplete();
  autre->f_ListeGroupeLaize->set_element(0, "Incoming");
  TMemoryStream m = fluxDe(ecrire(*autre));
  auto v = voileComplete();
  v->SetVoileModified(false);
  // None of the plans made by InitPlans has type 5, so no plan is replaced and the five addresses
  // stay the same. The modified flag was cleared above so that its change can be seen: taking over
  // the panel groups is enough to set it and to raise the reload counter.
  t_plan_de_coupe* plans[] = {v->PlanDeCoupe(), v->PlanDeLattes(), v->PlanDePatches(), v->PlanFibres(),
                              v->PlanHabillage()};
  EXPECT_TRUE(v->Charger_SLplans(m, 5, true, false, false, false, false, nullptr, nullptr));
  t_plan_de_coupe* apres[] = {v->PlanDeCoupe(), v->PlanDeLattes(), v->PlanDePatches(), v->PlanFibres(),
                              v->PlanHabillage()};
  EXPECT_TRUE(std::equal(std::begin(plans), std::end(plans), std::begin(apres)));
  EXPECT_EQ(v->ListeGroupeLaize()->get_element(0).nom, "Incoming");
  EXPECT_TRUE(v->VoileModified());
  EXPECT_EQ(v->incrReloadLayout(), 1);
}

TEST_F(VoileChargement, OneCuttingLayoutMergesTheIncomingGroups) {
  auto autre = voileComplete();
  autre->f_PlanDeCoupe->f_seuilStraightEdge = 0.25f;
  autre->f_listeGroupeTissu->vider();
  // The incoming group has the name of an existing one but another colour, so it is neither
  // dropped nor written over it: it joins the list as Body_. The journal must also hold a
  // remplacerGroupes call, which goes with such a renaming; its place among the other calls is
  // left open.
  autre->f_listeGroupeTissu->Ajouter(groupe("Body", 0x445566));
  TMemoryStream m = fluxDe(ecrire(*autre));
  auto v = voileComplete();
  std::vector<std::string> appels;
  JournalAppelsArbre() = [&](const std::string& a, const t_plan_de_coupe*) { appels.push_back(a); };
  EXPECT_TRUE(v->Charger_SLplans(m, 0, false, false, false, false, false, nullptr, nullptr));
  EXPECT_EQ(v->PlanDeCoupe()->SeuilStraightEdge(), 0.25f);
  ASSERT_EQ(v->f_listeGroupeTissu->Count(), 2);
  EXPECT_EQ(v->f_listeGroupeTissu->get_GroupTissu(1).nom, "Body_");
  EXPECT_NE(std::find(appels.begin(), appels.end(), "remplacerGroupes"), appels.end());
}

TEST_F(VoileChargement, MergeOfMaterialGroups) {
  t_VoileSk v;
  v.f_listeGroupeTissu->Ajouter(groupe("Body"));
  v.f_listeGroupeTissu->Ajouter(groupe("Leech"));
  t_listeGroupTissu entrants;
  entrants.Ajouter(groupe("body"));            // equal (case ignored): nothing
  entrants.Ajouter(groupe("Leech", 0xFF0000));  // differs
  entrants.Ajouter(groupe("Foot"));            // new
  TStringList anciens, nouveaux;
  // Names are compared without case. With false as last argument, body equals Body and is dropped,
  // Leech differs in colour and is appended as Leech_, and Foot is new, so 2 + 2 = 4 groups. The
  // two string lists pair old and new names by index, so that references to a renamed group can be
  // followed.
  v.MergeListeGroupTissu(entrants, anciens, nouveaux, false);
  ASSERT_EQ(v.f_listeGroupeTissu->Count(), 4);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(2).nom, "Leech_");
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(2).couleur, 0xFF0000);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(3).nom, "Foot");
  ASSERT_EQ(anciens.Count(), 1);
  EXPECT_EQ(anciens[0], "Leech");
  EXPECT_EQ(nouveaux[0], "Leech_");

  t_VoileSk w;
  w.f_listeGroupeTissu->Ajouter(groupe("Body"));
  w.f_listeGroupeTissu->Ajouter(groupe("Leech"));
  TStringList a2, n2;
  // With true, Leech is overwritten at its own index instead, so just Foot is added, 2 + 1 = 3,
  // and no pair is listed because no name changed.
  w.MergeListeGroupTissu(entrants, a2, n2, true);
  ASSERT_EQ(w.f_listeGroupeTissu->Count(), 3);
  EXPECT_EQ(w.f_listeGroupeTissu->get_GroupTissu(1).nom, "Leech");
  EXPECT_EQ(w.f_listeGroupeTissu->get_GroupTissu(1).couleur, 0xFF0000);
  EXPECT_EQ(a2.Count(), 0);

  // Charger_materials merges another design's groups the same way.
  t_VoileSk autre;
  autre.f_listeGroupeTissu->Ajouter(groupe("Leech", 0x00FF00));
  TMemoryStream m = fluxDe(ecrire(autre));
  EXPECT_TRUE(w.Charger_materials(m, true, true));
  EXPECT_EQ(w.f_listeGroupeTissu->get_GroupTissu(1).couleur, 0x00FF00);
}

TEST_F(VoileChargement, CopyHasTheSameSectionsAndSharesTheReferenceLists) {
  auto source = voileCompleteRelue();
  source->f_identificateur = "Main";
  source->f_filename = "main.trm";
  source->SetVoileModified(false);
  source->f_ProprietesVoile->f_projectionTexture.idTexture = 9;
  source->f_ProprietesVoile->f_projectionTexture.ratioTexture = 2.5f;
  source->CopyTrmFileSetFrom(nullptr);
  t_TrmFileSet jeu;
  jeu.f_identificateur = "set";
  source->CopyTrmFileSetFrom(&jeu);
  // Both lists belong to the test and sit on the stack, so neither the source nor the copy may
  // free them; the sails hold plain pointers to them. The file set is the opposite case: the
  // copied sail gets an object of its own.
  t_liste_vect3 points;
  TStringList noms;
  source->f_listePtsRefPanneau3d2d = &points;
  source->f_listeNomPtsRefPanneau3d2d = &noms;
  source->f_listeVariableNamesUnChecked.Add("Luff");
  source->f_LastSailEdgesMeasurements.luffLength = 11;

  std::unique_ptr<t_VoileSk> copie = t_VoileSk::copie(*source);
  EXPECT_EQ(ecrire(*copie), ecrire(*source));
  EXPECT_EQ(copie->f_identificateur, "Main");
  EXPECT_EQ(copie->filename(), "main.trm");
  EXPECT_FALSE(copie->VoileModified());
  EXPECT_EQ(copie->ProprietesVoile()->f_projectionTexture.idTexture, 9);
  EXPECT_EQ(copie->ProprietesVoile()->f_projectionTexture.ratioTexture, 2.5f);
  EXPECT_EQ(copie->f_listePtsRefPanneau3d2d, &points);
  EXPECT_EQ(copie->f_listeNomPtsRefPanneau3d2d, &noms);
  ASSERT_NE(copie->TrmFileSet(), nullptr);
  EXPECT_NE(copie->TrmFileSet(), source->TrmFileSet());
  EXPECT_EQ(copie->TrmFileSet()->f_identificateur, "set");
  EXPECT_EQ(copie->f_listeVariableNamesUnChecked.Count(), 1);
  EXPECT_EQ(copie->f_LastSailEdgesMeasurements.luffLength, 11.0f);
  // Had the copy owned the lists, its destruction here would have freed them and the next line
  // would read dead memory.
  copie.reset();  // the shared lists outlive the copy
  EXPECT_EQ(points.Count(), 0);
  source->CopyTrmFileSetFrom(nullptr);
  EXPECT_EQ(source->TrmFileSet(), nullptr);
}

TEST_F(VoileChargement, UsedGroupsCompleteTheListAndPurgeKeepsThem) {
  t_VoileSk v;
  v.InitPlans();
  // The cutting plan's root is a final zone: its panel's group is in use.
  t_infoPanneau* info = v.PlanDeCoupe()->arbre_zones()->liste_infosPanneaux()->get_InfoPanneau(0);
  ASSERT_NE(info, nullptr);
  // The getter ListeGroupeTissu completes the list from the groups in use, whereas
  // f_listeGroupeTissu is the list as it stands. A used name without an entry is added in upper
  // case with default material values; asking again adds nothing more.
  info->f_GroupeTissu = "body";
  t_listeGroupTissu* groupes = v.ListeGroupeTissu();
  ASSERT_EQ(groupes->Count(), 1);
  const t_groupTissu g = groupes->get_GroupTissu(0);
  EXPECT_EQ(g.nom, "BODY");
  EXPECT_EQ(g.tissu, "Default");
  EXPECT_EQ(g.nomCouleur, "");
  EXPECT_EQ(g.couleur, 89 | 89 << 8 | 127 << 16);
  EXPECT_EQ(g.couleurAlpha, 255);
  EXPECT_EQ(g.couleurSpec, 242);
  EXPECT_EQ(v.ListeGroupeTissu()->Count(), 1);

  // The result is false when the group is in use and has to stay. An index past the end counts as
  // done with nothing removed, and -1 purges the whole list of its unused groups.
  EXPECT_FALSE(v.PurgerListeGroupTissu(0));  // used
  EXPECT_TRUE(v.PurgerListeGroupTissu(5));   // past the end
  EXPECT_EQ(v.f_listeGroupeTissu->Count(), 1);

  info->f_GroupeTissu = "A";
  v.f_listeGroupeTissu->vider();
  for (const char* n : {"A", "B", "C"}) v.f_listeGroupeTissu->Ajouter(groupe(n));
  EXPECT_TRUE(v.PurgerListeGroupTissu(-1));
  ASSERT_EQ(v.f_listeGroupeTissu->Count(), 1);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(0).nom, "A");
  EXPECT_TRUE(v.PurgerListeGroupTissu(-1));
  EXPECT_EQ(v.f_listeGroupeTissu->Count(), 1);

  // Here the used group is last and is named in the other case, so the purge has to compare
  // without case and cope with indices that shift as A and B are removed.
  info->f_GroupeTissu = "c";
  v.f_listeGroupeTissu->vider();
  for (const char* n : {"A", "B", "C"}) v.f_listeGroupeTissu->Ajouter(groupe(n));
  EXPECT_TRUE(v.PurgerListeGroupTissu(-1));
  ASSERT_EQ(v.f_listeGroupeTissu->Count(), 1);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(0).nom, "C");
}

TEST_F(VoileChargement, InvalidationRebuildsThePlansInOrder) {
  auto v = voileComplete();
  std::vector<std::string> appels;
  std::vector<const t_plan_de_coupe*> plans;
  JournalAppelsArbre() = [&](const std::string& a, const t_plan_de_coupe* p) {
    appels.push_back(a);
    plans.push_back(p);
  };
  v->SetVoileModified(false);
  v->f_plans_a_plat_ok = true;
  v->invaliderVSk(true, false);
  // The battens plan comes first and the finishing plan last; numbering follows once, after the
  // last plan, and is logged with no plan. The later call with the two arguments swapped rebuilds
  // the battens plan alone.
  EXPECT_EQ(appels, (std::vector<std::string>{"reconstruire", "reconstruire", "reconstruire", "reconstruire",
                                               "reconstruire", "numeroter"}));
  EXPECT_EQ(plans, (std::vector<const t_plan_de_coupe*>{v->PlanDeLattes(), v->PlanDeCoupe(), v->PlanDePatches(),
                                                          v->PlanFibres(), v->PlanHabillage(), nullptr}));
  EXPECT_TRUE(v->VoileModified());
  EXPECT_FALSE(v->f_plans_a_plat_ok);
  EXPECT_NE(v->surfaceMoule(), nullptr);

  appels.clear();
  plans.clear();
  v->invaliderVSk(false, true);
  EXPECT_EQ(appels, std::vector<std::string>{"reconstruire"});
  EXPECT_EQ(plans, std::vector<const t_plan_de_coupe*>{v->PlanDeLattes()});

  v->SetVoileModified(false);
  v->invaliderRepresentation3dVSk(false);
  EXPECT_FALSE(v->VoileModified());
  v->invaliderRepresentation3dVSk(true);
  EXPECT_TRUE(v->VoileModified());

  // A flat-plan setting discards the caches even when unchanged.
  v->f_plans_a_plat_reel_ok = true;
  v->SetedgesDivisionCount(v->edgesDivisionCount());
  EXPECT_FALSE(v->f_plans_a_plat_reel_ok);
}

// Caches of values computed from a sail (the measurement rules) keep its change stamp: every
// change gives a new one, never one another sail holds; display-only invalidations keep it.
TEST_F(VoileChargement, ChangesGiveANewStampAndDisplayOnlyInvalidationsKeepIt) {
  auto v = voileComplete();
  const t_VoileSk autre;
  EXPECT_NE(v->changeStamp(), autre.changeStamp());
  uint64_t avant = v->changeStamp();
  v->invaliderRepresentation3dVSk(/*p_voileModified=*/false);
  v->SetVoileModified(false);
  EXPECT_EQ(v->changeStamp(), avant);
  // Four ways to change the sail; the last writes it and loads it back, so even a load of its own
  // content counts as a change. The loop keeps the latest stamp, so each change has to raise it
  // over the one before, not just over the first.
  const std::function<void()> changements[] = {
      [&] { v->invaliderVSk(false, false); },
      [&] { v->invaliderRepresentation3dVSk(/*p_voileModified=*/true); },
      [&] { v->SetVoileModified(true); },
      [&] {
        TMemoryStream m = fluxDe(ecrire(*v));
        EXPECT_TRUE(v->Charger_Voile(m, OCV_Tout, false, false, false, false));
      },
  };
  for (const auto& changer : changements) {
    changer();
    EXPECT_GT(v->changeStamp(), avant);
    EXPECT_NE(v->changeStamp(), autre.changeStamp());
    avant = v->changeStamp();
  }
}

TEST_F(VoileChargement, CalibratedBattenLengthsAndSuppliers) {
  t_VoileSk v;
  TStringList lignes;
  // A line such as A or B names the supplier of the lengths after it, so 1.20 and 1.35 go to A and
  // 2.0 to B. Spaces round a number are ignored, the blank line adds nothing, and neither 1.2.3
  // nor 1,20 gives a length. Lengths and suppliers are parallel lists, which is why A appears
  // twice.
  lignes.SetText("A\n1.20\n  1.35 \n\nB\n2.0\n1.2.3\n1,20\n");
  v.InitialiseLongueurLattesCalibreesFromStringList(&lignes);
  ASSERT_EQ(v.f_listeLongueurLatteCalibree->Count(), 3);
  EXPECT_FLOAT_EQ(v.f_listeLongueurLatteCalibree->GET_valeur(0), 1.20f);
  EXPECT_FLOAT_EQ(v.f_listeLongueurLatteCalibree->GET_valeur(1), 1.35f);
  EXPECT_FLOAT_EQ(v.f_listeLongueurLatteCalibree->GET_valeur(2), 2.0f);
  EXPECT_EQ(v.f_listeLongueurLatteCalibreeFournisseurs.Lines(), (std::vector<std::string>{"A", "A", "B"}));

  // A file that does not exist and a null list both leave empty lists and raise nothing; the
  // earlier lengths are not kept.
  v.InitialiseLongueurLattesCalibrees("/nonexistent/battens.txt");
  EXPECT_EQ(v.f_listeLongueurLatteCalibree->Count(), 0);
  EXPECT_EQ(v.f_listeLongueurLatteCalibreeFournisseurs.Count(), 0);
  v.InitialiseLongueurLattesCalibreesFromStringList(nullptr);
  EXPECT_EQ(v.f_listeLongueurLatteCalibree->Count(), 0);
}

// Binary mode keeps the bytes as stored on any platform. A file that does not open gives an empty
// vector.
std::vector<char> lireFichier(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}

TEST_F(VoileChargement, WritingAFileIsAllOrNothing) {
  TempFolder dossier;
  const std::string nom = (std::filesystem::path(dossier.path()) / "main.trm").string();
  t_VoileSk sansSquelette;
  sansSquelette.Ecrire_Voile(nom, false);
  EXPECT_FALSE(std::filesystem::exists(nom));
  auto v = voileComplete();
  v->Ecrire_Voile("", false);  // no name at all

  v->Ecrire_Voile(nom, false);
  const std::vector<char> avant = lireFichier(nom);
  const std::vector<uint8_t> attendu = ecrire(*v);
  EXPECT_EQ(std::vector<uint8_t>(avant.begin(), avant.end()), attendu);

  // A law name too long for its short string stops the write half-way.
  auto casse = voileComplete();
  // A short string keeps its length in one byte and holds at most 255 characters, so 300 cannot be
  // written. The value added next keeps the two law lists the same length. The old file must then
  // be found byte for byte, so a write that fails may not have touched it.
  casse->skeleton()->infos_lois().nom_loi.Add(std::string(300, 'x'));
  casse->skeleton()->infos_lois().valeur_loi.Ajouter(1);
  EXPECT_THROW(casse->Ecrire_Voile(nom, false), EShortStringConvertError);
  EXPECT_EQ(lireFichier(nom), avant);

  // A stored name from another system whose folder does not exist here.
  casse = voileComplete();
  casse->f_filename = "C:\\NoSuchDesigns\\main.trm";
  // With an empty argument the stored name is used, and as it stands: the write fails, no file
  // appears under that name and the sail keeps it.
  EXPECT_THROW(casse->Ecrire_Voile("", false), EFCreateError);
  EXPECT_FALSE(std::filesystem::exists("C:\\NoSuchDesigns\\main.trm"));
  EXPECT_EQ(casse->filename(), "C:\\NoSuchDesigns\\main.trm");
}


// Without a double the sail goes through the real design container: compressed,
// enciphered sections that read back whole and write again to the same bytes.
TEST(VoileConteneurReel, WriteThenLoadThroughTheDesignContainer) {
  ScriptedDialogs dialogues;
  auto source = voileCompleteRelue();
  auto ecrireCompresse = [](const t_VoileSk& voile) {
    TMemoryStream flux;
    voile.Ecrire_StreamVoile(flux, true, "", rtSingle);
    return flux.Bytes();
  };
  const std::vector<uint8_t> octets = ecrireCompresse(*source);
  ASSERT_GT(octets.size(), 20u);
  EXPECT_EQ(std::string(octets.begin(), octets.begin() + 8), "11122025");
  EXPECT_EQ(octets[9], uint8_t(rtSingle));  // real width
  EXPECT_EQ(octets[10], 1);                 // sections compressed

  t_VoileSk v;
  TMemoryStream m = fluxDe(octets);
  ASSERT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
  ASSERT_NE(v.skeleton(), nullptr);
  EXPECT_EQ(v.skeleton()->NbSectionsDeControle(), source->skeleton()->NbSectionsDeControle());
  EXPECT_TRUE(v.fourreau()->carenage().f_carenageIsMastDiameter);
  EXPECT_EQ(v.PlanDeCoupe()->SeuilStraightEdge(), 0.0125f);
  EXPECT_FALSE(v.PlanFibres()->DisplayOnTop());
  EXPECT_EQ(v.ListeGroupeLaize()->get_element(0).nom, "Lower");
  ASSERT_EQ(v.f_listeGroupeTissu->Count(), 1);
  EXPECT_EQ(v.f_listeGroupeTissu->get_GroupTissu(0).nom, "Body");
  EXPECT_EQ(v.ProprietesVoile()->f_Zelt_OrderId, 77);
  EXPECT_EQ(v.ProprietesVoile()->f_fileVersion, "11122025");
  EXPECT_TRUE(dialogues.entries().empty());
  // Equal bytes here need compression and enciphering to give the same output for the same input;
  // the next line compares the sails without compression.
  EXPECT_EQ(ecrireCompresse(v), octets);
  EXPECT_EQ(ecrire(v), ecrire(*source));  // and the plain form
}

// Through the real container: an absent fibres plan reads as an empty plan of its type
// without a message; a block that no longer inflates gives its message and the default.
TEST(VoileConteneurReel, AbsentAndDamagedBlocks) {
  ScriptedDialogs dialogues;
  auto source = voileComplete();
  source->f_PlanFibres.reset();
  TMemoryStream flux;
  source->Ecrire_StreamVoile(flux, true, "", rtSingle);
  std::vector<uint8_t> octets = flux.Bytes();

  {
    t_VoileSk v;
    TMemoryStream m = fluxDe(octets);
    ASSERT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
    ASSERT_NE(v.PlanFibres(), nullptr);
    EXPECT_EQ(v.PlanFibres()->Type_Plan(), 3);
    EXPECT_TRUE(dialogues.entries().empty());
  }

  // Walk the block chain (tag byte, int64 size) to the cutting plan and spoil its data.
  size_t p = 11;
  bool trouve = false;
  // The first condition keeps the read of tag and size within the buffer. A block's size counts
  // its own nine bytes, so a value above 9 means that it has data and also that p moves on; a size
  // of 0 would loop for ever.
  while (p + 9 <= octets.size() && octets[p] != k_NoBloc) {
    int64_t taille = 0;
    std::memcpy(&taille, &octets[p + 1], 8);
    ASSERT_GT(taille, 9);
    if (octets[p] == k_PlanDeCoupe) {
      // Starting at byte 9 of the block leaves its tag and size right, so the loader can still
      // step over it to the blocks behind, as the order id 77 at the end confirms.
      for (int64_t i = 9; i < taille; ++i) octets[p + size_t(i)] ^= 0x5A;
      trouve = true;
    }
    p += size_t(taille);
  }
  ASSERT_TRUE(trouve);
  t_VoileSk v;
  TMemoryStream m = fluxDe(octets);
  EXPECT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Corrupted file: Error reading file section (P-Panels)! Some "
                                                        "design information may be missing."});
  ASSERT_NE(v.PlanDeCoupe(), nullptr);
  EXPECT_EQ(v.PlanDeCoupe()->SeuilStraightEdge(), 0.0002f);  // the default plan
  EXPECT_EQ(v.ProprietesVoile()->f_Zelt_OrderId, 77);  // the other sections still read
}


// Plans the stream does not hold come as their sections would read back: the sail writes
// what a copy loaded from it writes, every root with its mesher seam.
TEST_F(VoileChargement, AbsentPlansWriteWhatALoadedCopyWrites) {
  t_VoileSk nu;
  nu.Setskeleton(LoadSkeleton(CamberedSailStream(), kFarFutureStamp, rtSingle, &nu));
  // This stream holds a skeleton but no plans, so the five plans of v come from the loader, while
  // copie reads its own from written sections. Comparing their bytes shows that the two ways of
  // getting a plan agree.
  TMemoryStream m = fluxDe(ecrire(nu));
  t_VoileSk v;
  ASSERT_TRUE(v.Charger_Voile(m, OCV_Tout, false, false, false, false));
  for (t_plan_de_coupe* p : {v.PlanDeCoupe(), v.PlanDeLattes(), v.PlanDePatches(), v.PlanFibres(), v.PlanHabillage()}) {
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->arbre_zones()->couture_mailleur(), nullptr) << p->Type_Plan();
  }
  const std::vector<uint8_t> octets = ecrire(v);
  t_VoileSk copie;
  TMemoryStream m2 = fluxDe(octets);
  ASSERT_TRUE(copie.Charger_Voile(m2, OCV_Tout, false, false, false, false));
  EXPECT_EQ(ecrire(copie), octets);
  EXPECT_TRUE(dialogues.entries().empty());
}

}  // namespace voile_chargement_test
