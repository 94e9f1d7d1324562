// The contact line element: its description line and DES block, its references, the
// element record, and its contact line (with its polyline and contact segment) in a
// structural model.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/ligne_contact.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace ligne_contact_test {

using rigcases::BlocDeLigneDES;

using rigcases::BlockCutShort;
using rigcases::BlockStream;
using rigcases::ElementDES;
using rigcases::ElementRecord;

using Noms = std::vector<std::string>;

// Passed as the version wherever this file writes or reads a contact line's block or record.
const t_chaine8 kVersionContact("11122025");

// "CL" on batten 2 of "GENOA", cable "CAB", track "TRK".
std::unique_ptr<t_pElemQelContactLineToPolyline> blocContact() {
  // Every field set here differs from its default, and the numbers and names differ from each
  // other, so a field that is skipped or swapped shows up in the text and stream tests. The
  // exclusion flag stays false, and tests that need it set it themselves.
  auto b = std::make_unique<t_pElemQelContactLineToPolyline>();
  b->nom = "CL";
  b->f_ContactLineID = 5;
  b->f_PolyLine_ParentType = 2;
  b->f_Polyline_ParentID = "GENOA";
  b->f_Polyline_ElemType = 3;
  b->f_Polyline_ElemID = "2";
  b->f_RefRig2PtsCable = "CAB";
  b->f_RefRigTrackOrCableInContact = "TRK";
  b->f_CSRadius = 0.25f;
  b->f_CSBulkModulus = 2000;
  return b;
}

TEST(ContactLineBlock, DefaultsAndGlobalPlacement) {
  const t_pElemQelContactLineToPolyline b;
  EXPECT_FALSE(b.f_ExcludedFromTrimmingPreProcess);
  // A new block has no contact line number and says so with −1. That is not what an unreadable
  // description gives: the garbage lines further down read 0.
  EXPECT_EQ(b.f_ContactLineID, -1);
  EXPECT_EQ(b.f_PolyLine_ParentType, 0);
  EXPECT_EQ(b.f_Polyline_ParentID, "");
  EXPECT_EQ(b.f_Polyline_ElemType, 0);
  EXPECT_EQ(b.f_Polyline_ElemID, "");
  EXPECT_EQ(b.f_RefRig2PtsCable, "");
  EXPECT_EQ(b.f_RefRigTrackOrCableInContact, "");
  EXPECT_EQ(b.f_CSRadius, 0.0f);
  EXPECT_EQ(b.f_CSBulkModulus, 1000000.0f);
  t_ElemQelContactLineToPolyline e(blocContact());
  EXPECT_EQ(e.GetGenreElt(), ELEMQELCONTACTLINETOPOLYLINE);
  EXPECT_EQ(e.f_genre, "ELEMQELCONTACTLINETOPOLYLINE");
  EXPECT_TRUE(e.f_positionnementGlobal);
  // Cleared in the source to show that the copy is placed globally all the same, instead of taking
  // the source's value.
  e.f_positionnementGlobal = false;
  auto copie = e.get_copy();
  auto* c = dynamic_cast<t_ElemQelContactLineToPolyline*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->f_positionnementGlobal);
  // The copy must own another block with equal content, hence different addresses but the same
  // description line.
  EXPECT_NE(&c->pContact(), &e.pContact());
  EXPECT_EQ(c->pContact().GetLigneDescription(), e.pContact().GetLigneDescription());
}

// ---- DES text

INSTANTIATE_TEST_SUITE_P(
    ContactLine, ElementDES,
    ::testing::Values(rigcases::CasDES{
        [] {
          auto b = blocContact();
          b->f_ExcludedFromTrimmingPreProcess = true;
          b->posi = {1, 2, 3};
          b->Developpement = true;
          // Symetrique is set too, but the expected "code=" line names developpement alone: the
          // text of this element does not carry the symmetry flag.
          b->Symetrique = true;
          return std::make_unique<t_ElemQelContactLineToPolyline>(std::move(b));
        },
        {"[ELEMQELCONTACTLINETOPOLYLINE", "nom=CL", "visible=1", "couleur=(255,0,0,255)", "position=(1,2,3)",
         "angles=(*", "code=developpement", "description=(1, 5, 2, GENOA, 3, 2, CAB, TRK, 0.25, 2000)", "]"},
        [](const rigcases::Lignes& lignes) {
          // Index 7 is the description line, after the opening, name, visibility, colour,
          // position, angles and code lines. The block is read from all the lines and must write
          // the same one again.
          EXPECT_EQ(rigcases::LireLignesDES<t_pElemQelContactLineToPolyline>(lignes).GetLigneDescription(), lignes[7]);
        }}));

TEST(ContactLineDES, ANewElementReadsBackItsOwnDescription) {
  const t_pElemQelContactLineToPolyline neuf;
  // The unset names stand as empty places between their commas. They have to be kept, since the
  // ten values are read by position: losing one would move the radius and the bulk modulus.
  EXPECT_EQ(neuf.GetLigneDescription(), "description=(0, -1, 0, , 0, , , , 0, 1000000)");
  EXPECT_EQ(BlocDeLigneDES<t_pElemQelContactLineToPolyline>(neuf.GetLigneDescription()).GetLigneDescription(),
            neuf.GetLigneDescription());
}

TEST(ContactLineDES, NamesUpperCasedAndTrimmedAndDefaults) {
  const t_pElemQelContactLineToPolyline b =
      BlocDeLigneDES<t_pElemQelContactLineToPolyline>("description=(1, 7, 4,  genoa , 1, -1, cab x ,  trk , 0.5, 30)");
  // The leading 1 is the exclusion flag. The other values follow in the order the description line
  // writes them.
  EXPECT_TRUE(b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(b.f_ContactLineID, 7);
  EXPECT_EQ(b.f_PolyLine_ParentType, 4);
  EXPECT_EQ(b.f_Polyline_ParentID, "GENOA");
  EXPECT_EQ(b.f_Polyline_ElemType, 1);
  // The batten is held as text, so "-1" is kept as written and not turned into an empty name here.
  EXPECT_EQ(b.f_Polyline_ElemID, "-1");
  // Spaces around a name are dropped, the one inside it stays.
  EXPECT_EQ(b.f_RefRig2PtsCable, "CAB X");
  EXPECT_EQ(b.f_RefRigTrackOrCableInContact, "TRK");
  EXPECT_EQ(b.f_CSRadius, 0.5f);
  EXPECT_EQ(b.f_CSBulkModulus, 30.0f);
  // Garbage reads zeros and the default bulk modulus.
  for (const char* ligne : {"description=", "description=(a, b, c)", "description=(2"}) {
    const t_pElemQelContactLineToPolyline g = BlocDeLigneDES<t_pElemQelContactLineToPolyline>(ligne);
    // In the unclosed line the first value is 2, and it does not set the flag.
    EXPECT_FALSE(g.f_ExcludedFromTrimmingPreProcess) << ligne;
    // Unreadable text gives 0, not the −1 of a new block, so the two cases can be told apart.
    EXPECT_EQ(g.f_ContactLineID, 0) << ligne;
    EXPECT_EQ(g.f_Polyline_ElemType, 0) << ligne;
    EXPECT_EQ(g.f_CSRadius, 0.0f) << ligne;
    // The bulk modulus is the one number checked here that falls back to something other than
    // zero, the same 1000000 as in a new block.
    EXPECT_EQ(g.f_CSBulkModulus, 1000000.0f) << ligne;
  }
}

// ---- References

TEST(ContactLineReferences, OwnerThenPolylineAndRenaming) {
  t_ElemQelContactLineToPolyline e(blocContact());
  TStringList refs, noms, internes;
  // Two references come back in a fixed order, the owner at index 0 and the polyline's element at
  // 1. The renaming below depends on that order.
  e.GetRefElementDependants(refs, false, true, &noms);
  e.GetRefInterneElementDependants(internes, false, true);
  // The two CST names are no references.
  EXPECT_EQ(refs.Lines(), (Noms{"GENOA", "2"}));
  EXPECT_EQ(noms.Lines(), (Noms{"CL", "CL"}));
  // One empty inner name for each reference keeps this list in step with the other.
  EXPECT_EQ(internes.Lines(), (Noms{"", ""}));

  e.pContact().f_Polyline_ElemID = "-1";
  TStringList sansLatte;
  e.GetRefElementDependants(sansLatte, false, false, nullptr);
  // A batten of "-1" is reported as an empty name, but it keeps its place, so index 1 still means
  // the polyline.
  EXPECT_EQ(sansLatte.Lines(), (Noms{"GENOA", ""}));

  e.SetNomRefElementDependant(0, "MAIN");
  EXPECT_EQ(e.pContact().f_Polyline_ParentID, "MAIN");
  e.SetNomRefElementDependant(1, "4");
  EXPECT_EQ(e.pContact().f_Polyline_ElemID, "4");
  // Index 0 alone addresses the owner; 7 renames the polyline just as 1 does. No range check stops
  // it, so callers must pass the index they were given.
  e.SetNomRefElementDependant(7, "5");
  EXPECT_EQ(e.pContact().f_Polyline_ElemID, "5");
  EXPECT_EQ(e.pContact().f_Polyline_ParentID, "MAIN");
  // There are no inner names to rename, so neither call may change the block.
  e.SetNomRefInterneElementDependant(0, "X");
  e.SetNomRefInterneElementDependant(1, "X");
  // The whole line is compared to show that the renaming touched the owner and the batten and
  // nothing else, the cable and track names included.
  EXPECT_EQ(e.pContact().GetLigneDescription(), "description=(0, 5, 2, MAIN, 3, 5, CAB, TRK, 0.25, 2000)");

  e.f_aDessiner = false;
  TStringList caches;
  e.GetRefElementDependants(caches, false, true, nullptr);
  // Both queries fill the same list, so a count of 0 covers them together: a hidden element
  // reports nothing when drawn ones alone are asked for.
  e.GetRefInterneElementDependants(caches, false, true);
  EXPECT_EQ(caches.Count(), 0);
}

TEST(ContactLineMesh, EmptyAndValid) {
  t_ElemQelContactLineToPolyline e(blocContact());
  e.ConstruireMaillage();
  // The element has nothing to draw, yet its mesh counts as built.
  EXPECT_TRUE(e.f_maillage_Ok);
  EXPECT_EQ(e.Noeuds().Count(), 0);
  EXPECT_EQ(e.Mailles().Count(), 0);
}

// ---- Streams

INSTANTIATE_TEST_SUITE_P(ContactLine, BlockStream,
                         rigcases::Flux<t_pElemQelContactLineToPolyline>(
                             "ELEMQELCONTACTLINETOPOLYLINE",
                             [] {
                               auto a = blocContact();
                               // Set to true because false is the default, which would also appear
                               // if the byte were not read.
                               a->f_ExcludedFromTrimmingPreProcess = true;
                               return std::shared_ptr<const t_pElemQelContactLineToPolyline>(std::move(a));
                             }(),
                             {kVersionContact},
                             [](int64_t r) { return 1 + 4 + 4 + (8 + 5) + 4 + (8 + 1) + (8 + 3) + (8 + 3) + 2 * r; },
                             [](TStream& s, int64_t base, t_ReelTypeEnum largeur) {
                               // From the end of the base block the fields are read one by one,
                               // without the block's own reader, so a change of order cannot hide
                               // in a matching writer and reader. Each text costs 8 bytes of
                               // length plus its characters: the own part takes 57 bytes and two
                               // reals.
                               s.Seek(base, soBeginning);
                               EXPECT_TRUE(ReadBooleanFromStream(s));
                               EXPECT_EQ(ReadIntegerFromStream(s), 5);
                               EXPECT_EQ(ReadIntegerFromStream(s), 2);
                               EXPECT_EQ(ReadStringFromStream(s), "GENOA");
                               EXPECT_EQ(ReadIntegerFromStream(s), 3);
                               EXPECT_EQ(ReadStringFromStream(s), "2");
                               EXPECT_EQ(ReadStringFromStream(s), "CAB");
                               EXPECT_EQ(ReadStringFromStream(s), "TRK");
                               // Both reals, 0.25 and 2000, are exact in binary, so they can be
                               // compared for equality at each width.
                               EXPECT_EQ(ReadReelFromStream(s, largeur), 0.25f);
                               EXPECT_EQ(ReadReelFromStream(s, largeur), 2000.0f);
                             },
                             [](const t_pElemQelContactLineToPolyline& b, const t_pElemQelContactLineToPolyline& a) {
                               // The description line holds all ten own fields, so comparing it
                               // covers the whole block.
                               EXPECT_EQ(b.GetLigneDescription(), a.GetLigneDescription());
                             }),
                         rigcases::NomFlux);

INSTANTIATE_TEST_SUITE_P(
    ContactLine, ElementRecord,
    rigcases::AuxLargeurs(rigcases::Cas<t_ElemQelContactLineToPolyline>(
                              ELEMQELCONTACTLINETOPOLYLINE, "ELEMQELCONTACTLINETOPOLYLINE", "CL",
                              [] {
                                auto bloc = blocContact();
                                bloc->f_ExcludedFromTrimmingPreProcess = true;
                                return std::make_unique<t_ElemQelContactLineToPolyline>(std::move(bloc));
                              },
                              [](t_ElemQelContactLineToPolyline& lu, t_ElemQelContactLineToPolyline&) {
                                EXPECT_TRUE(lu.f_positionnementGlobal);
                                // The flag was set in the source above. Reading it through the
                                // element's getter shows that it reached the new element's block.
                                EXPECT_TRUE(lu.GetExcludedFromTrimmingPreProcess());
                              }),
                          {kVersionContact}),
    rigcases::NomRecord);

INSTANTIATE_TEST_SUITE_P(ContactLine, BlockCutShort,
                         ::testing::Values(rigcases::Coupe(
                             "ContactLine", std::shared_ptr<const t_pElemQelContactLineToPolyline>(blocContact()),
                             kVersionContact, rtSingle)));

TEST(ContactLineStreamErrors, OversizedTextsRaise) {
  auto a = blocContact();
  TMemoryStream grand;
  // The base part is written by the qualified call; the own fields follow by hand: the flag byte,
  // the line number and the owner type.
  a->t_pElt::WriteToStream(grand, kVersionContact, rtSingle);
  WriteByteToStream(grand, 0);
  WriteIntegerToStream(grand, 0);
  WriteIntegerToStream(grand, 0);
  // This is the length of the owner's name: 2^45, about 35 million million bytes, with 20 zero
  // bytes behind it. The reader must raise its read error and not try to reserve the room.
  WriteInt64ToStream(grand, int64_t(1) << 45);
  for (int i = 0; i < 20; ++i) WriteByteToStream(grand, 0);
  grand.Seek(0, soBeginning);
  EXPECT_THROW(t_pElemQelContactLineToPolyline(grand, kVersionContact, rtSingle), EReadError);
}

// ---- Structural model

// A Qel model with the sail "GENOA" (three battens of 1, 2 and 3 points), the
// two-point cable "CAB", the cable "CAB3" through one intermediate point and the
// track "TRK" of two points.
class ModeleContact {
public:
  // Stands for the sail. The model keeps a pointer to it, so it is declared before the model and
  // destroyed after it.
  t_element3D voile;
  t_SuiviModelFile model{MT_QEL, 0, false};
  // Plain pointers to the batten points, for comparison. The model's batten lists own the points,
  // and these copies must not outlive the model.
  std::vector<std::vector<t_element3D*>> lattes;
  // The points, cables and track belong to the model's root list; these pointers serve the tests'
  // comparisons.
  t_CST_PTS* P[4] = {};
  t_CST_SFT* cable = nullptr;
  t_CST_SFT* cable3 = nullptr;
  t_CST_RLS* rail = nullptr;

  ModeleContact() {
    // This is the name the contact line's owner is matched against.
    voile.f_identificateur = "GENOA";
    auto info = std::make_unique<t_SuiviModelSail>();
    info->f_SailObject = &voile;
    // The sail's info and its batten lists go into two separate lists of the model, each as the
    // first entry, so the same index leads to both.
    model.f_VizadInfos.ajouter(std::move(info));
    model.f_listePTSPTD_Battens_ParVoile.emplace_back();
    // The batten at index i gets i + 1 points, so each has a different length and a wrong choice
    // cannot pass unnoticed. Battens count from 0: "2" is the one with three points.
    for (int32_t n = 1; n <= 3; ++n) {
      auto liste = std::make_unique<t_CST_listeObject>();
      lattes.emplace_back();
      // The list takes over the new point and hands back a plain pointer to it, which is what
      // lattes keeps.
      for (int32_t k = 0; k < n; ++k) lattes.back().push_back(liste->AjouterCST(std::make_unique<t_CST_PTS>()));
      model.f_listePTSPTD_Battens_ParVoile.back().push_back(std::move(liste));
    }
    // The points come before the cables and the track, which refer to them.
    for (auto*& p : P) p = static_cast<t_CST_PTS*>(racine().AjouterCST(std::make_unique<t_CST_PTS>()));
    cable = ajouterCable("CAB", P[0], P[1], {});
    // Same end points as "CAB" with P[2] between them, so the intermediate point is what sets the
    // two cables apart.
    cable3 = ajouterCable("CAB3", P[0], P[1], {P[2]});
    rail = ajouterRail("TRK", {P[2], P[3]});
  }

  t_CST_listeObject& racine() { return *model.f_listeObjRoot; }

  // The cable is looked up by nomCST. The ends and intermediate points are references to objects
  // already in the model, and the root list takes over the cable.
  t_CST_SFT* ajouterCable(const std::string& p_nom, t_element3D* p_1, t_element3D* p_2,
                          const ElementRefs& p_inter) {
    auto c = std::make_unique<t_CST_SFT>();
    c->nomCST = p_nom;
    c->lienP1 = p_1;
    c->lienP2 = p_2;
    c->PtsIntermediaires = p_inter;
    return static_cast<t_CST_SFT*>(racine().AjouterCST(std::move(c)));
  }

  // The track refers to its points without taking them over. An empty list is allowed and gives
  // the track without points that one export test needs.
  t_CST_RLS* ajouterRail(const std::string& p_nom, const ElementRefs& p_points) {
    auto r = std::make_unique<t_CST_RLS>();
    r->nomCST = p_nom;
    for (t_element3D* p : p_points) r->listePTDPTSRLS->AjouterReference(p);
    return static_cast<t_CST_RLS*>(racine().AjouterCST(std::move(r)));
  }

  // The objects the export adds, in order.
  ElementRefs exporter(t_ElemQelContactLineToPolyline& p_e, bool* pv_resultat = nullptr) {
    // The child count before the export marks where the new objects begin, so everything from that
    // index on was added by it. This also works for a second export into the same model.
    const int32_t avant = racine().NbEnfants();
    // The list of elements already exported belongs to the model and is shared by all exports into
    // it. That is what makes a second element with the same identifier return false.
    const bool r = p_e.CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, &racine(), false,
                                                    nullptr, /*p_forceExport=*/true, false,
                                                    &model.f_listeElemsAlreadyExported, nullptr, nullptr,
                                                    nullptr, true);
    if (pv_resultat != nullptr) *pv_resultat = r;
    ElementRefs ajoutes;
    for (int32_t i = avant; i < racine().NbEnfants(); ++i) ajoutes.push_back(racine().Enfant(i));
    return ajoutes;
  }
};

std::unique_ptr<t_pElemQelContactLineToPolyline> blocExport(const std::string& p_parent, const std::string& p_elem,
                                                             const std::string& p_cable2Pts,
                                                             const std::string& p_polyligne) {
  // The owner and element types keep their default 0 here. The export tests find the sail and the
  // batten by their names alone.
  auto b = std::make_unique<t_pElemQelContactLineToPolyline>();
  b->nom = "CL";
  b->f_ContactLineID = 5;
  b->f_Polyline_ParentID = p_parent;
  b->f_Polyline_ElemID = p_elem;
  b->f_RefRig2PtsCable = p_cable2Pts;
  b->f_RefRigTrackOrCableInContact = p_polyligne;
  b->f_CSRadius = 0.25f;
  b->f_CSBulkModulus = 2000;
  return b;
}

t_CST_QelContactLineToPolyline* ligneExportee(const ElementRefs& p_ajoutes) {
  // The contact line is the last object an export adds, after the segment if there is one. With
  // nothing added, or another type at the end, the result is null.
  return p_ajoutes.empty() ? nullptr : dynamic_cast<t_CST_QelContactLineToPolyline*>(p_ajoutes.back());
}

TEST(ContactLineExport, BattenOfAnExportedSail) {
  struct Cas {
    const char* parent;
    const char* latte;
    int32_t attendue;  // batten whose points are taken; -1 none
  };
  // The sail has battens 0 to 2, so "3" is the first index past the end. "genoa" still finds the
  // sail: the owner's name is matched without regard to case.
  for (const Cas& c : std::vector<Cas>{{"GENOA", "2", 2},
                                       {"genoa", "0", 0},
                                       {"GENOA", "7", -1},
                                       {"GENOA", "3", -1},
                                       {"GENOA", "-1", -1},
                                       // No decimal integer selects no batten; the export goes on.
                                       {"GENOA", "", -1},
                                       {"GENOA", "2x", -1},
                                       {"GENOA", "0x1", -1}}) {
    // A new model for each case: the element is always called "CL", and a second export into the
    // same model would be refused.
    ModeleContact m;
    // The track "TRK" exists in the model and is named in every case, so the null check below
    // shows that it was passed over, not that it was missing.
    t_ElemQelContactLineToPolyline e(blocExport(c.parent, c.latte, "", "TRK"));
    bool resultat = false;
    const ElementRefs ajoutes = m.exporter(e, &resultat);
    EXPECT_TRUE(resultat) << c.latte;
    ASSERT_EQ(ajoutes.size(), 1u) << c.latte;
    auto* L = ligneExportee(ajoutes);
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->source, "CL");
    EXPECT_EQ(L->nomCST, "CL");
    // Without a contact segment the line keeps the number given in the block.
    EXPECT_EQ(L->idContactLine, 5);
    EXPECT_EQ(L->ContactSegment, nullptr);
    // An exported sail never takes the track.
    EXPECT_EQ(L->RLSPolyline, nullptr);
    if (c.attendue >= 0) {
      // The reference repeats the name as spelled in the block, "genoa" included, not the sail's
      // own spelling.
      EXPECT_EQ(L->SailRef, c.parent);
      EXPECT_EQ(L->listePTSPTDPolyline, m.lattes[size_t(c.attendue)]) << c.latte;
    } else {
      // When no batten is found, the sail's name is left out along with the points.
      EXPECT_EQ(L->SailRef, "") << c.latte;
      EXPECT_TRUE(L->listePTSPTDPolyline.empty()) << c.latte;
    }
  }
}

TEST(ContactLineExport, TwoPointCableBecomesAContactSegmentFirst) {
  ModeleContact m;
  // The cable is given as "cab" and found as "CAB", so case does not matter for cables either.
  t_ElemQelContactLineToPolyline e(blocExport("GENOA", "1", "cab", ""));
  const ElementRefs ajoutes = m.exporter(e);
  // The segment is added first because the contact line refers to it.
  ASSERT_EQ(ajoutes.size(), 2u);
  auto* segment = dynamic_cast<t_CST_QelContactSegment*>(ajoutes[0]);
  auto* L = ligneExportee(ajoutes);
  ASSERT_TRUE(segment && L);
  EXPECT_EQ(segment->source, "CL");
  EXPECT_EQ(segment->nomCST, "CL");
  // The segment runs from the cable's first end to its second, in that order.
  EXPECT_EQ(segment->listePTSPTDSegment, (ElementRefs{m.P[0], m.P[1]}));
  EXPECT_EQ(segment->CSRadius, 0.25f);
  EXPECT_EQ(segment->CSBulkModulus, 2000.0f);
  // With a segment the line is linked to the object itself, and its number becomes −1 in place of
  // the block's 5.
  EXPECT_EQ(L->idContactLine, -1);
  EXPECT_EQ(L->ContactSegment, segment);
  EXPECT_EQ(L->listePTSPTDPolyline, m.lattes[1]);

  // A cable through an intermediate point is no segment.
  ModeleContact m3;
  t_ElemQelContactLineToPolyline e3(blocExport("GENOA", "1", "CAB3", ""));
  const ElementRefs ajoutes3 = m3.exporter(e3);
  ASSERT_EQ(ajoutes3.size(), 1u);
  // Without a usable cable the line falls back to the number in the block, as in the batten cases.
  EXPECT_EQ(ligneExportee(ajoutes3)->idContactLine, 5);
  EXPECT_EQ(ligneExportee(ajoutes3)->ContactSegment, nullptr);
}

TEST(ContactLineExport, TrackOrCableWhenTheOwnerIsNoSail) {
  {
    // The track's points, in order; no sail reference.
    ModeleContact m;
    // No sail is called "MAST", so the batten "0" is not looked for and the track is used instead.
    t_ElemQelContactLineToPolyline e(blocExport("MAST", "0", "", "TRK"));
    auto* L = ligneExportee(m.exporter(e));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->SailRef, "");
    EXPECT_EQ(L->RLSPolyline, nullptr);
    EXPECT_EQ(L->listePTSPTDPolyline, (ElementRefs{m.P[2], m.P[3]}));
  }
  {
    // A track without points is linked whole.
    ModeleContact m;
    t_CST_RLS* vide = m.ajouterRail("EMPTY", {});
    t_ElemQelContactLineToPolyline e(blocExport("", "", "", "EMPTY"));
    auto* L = ligneExportee(m.exporter(e));
    ASSERT_NE(L, nullptr);
    // A track with points hands them over and is not linked itself; here it is the other way
    // round.
    EXPECT_EQ(L->RLSPolyline, vide);
    EXPECT_TRUE(L->listePTSPTDPolyline.empty());
  }
  {
    // A track name two line objects share is not used; the cable of that name is.
    ModeleContact m;
    // Together with the fixture's cable, three objects are now called "CAB3": these two tracks and
    // the cable.
    m.ajouterRail("CAB3", {m.P[0]});
    m.ajouterRail("CAB3", {m.P[1]});
    t_ElemQelContactLineToPolyline e(blocExport("", "", "", "CAB3"));
    auto* L = ligneExportee(m.exporter(e));
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->RLSPolyline, nullptr);
    // The cable gives its first end, then its intermediate point, then its second end.
    EXPECT_EQ(L->listePTSPTDPolyline, (ElementRefs{m.P[0], m.P[2], m.P[1]}));
  }
  {
    // Names that match nothing leave the polyline empty, without a message.
    ModeleContact m;
    t_ElemQelContactLineToPolyline e(blocExport("NOSAIL", "1", "NOCABLE", "NOTRACK"));
    const ElementRefs ajoutes = m.exporter(e);
    // The contact line is still added even though it has neither polyline nor segment.
    ASSERT_EQ(ajoutes.size(), 1u);
    auto* L = ligneExportee(ajoutes);
    EXPECT_EQ(L->idContactLine, 5);
    EXPECT_EQ(L->RLSPolyline, nullptr);
    EXPECT_TRUE(L->listePTSPTDPolyline.empty());
  }
}

TEST(ContactLineExport, DefaultElementExportsAndOnlyOncePerIdentifier) {
  ModeleContact m;
  t_ElemQelContactLineToPolyline e;
  e.pContact().nom = "CL";
  // The name goes into the block after the element was built, so the element is initialised again
  // from its block before the export.
  e.ReInitFromParams(true);
  bool resultat = false;
  const ElementRefs ajoutes = m.exporter(e, &resultat);
  EXPECT_TRUE(resultat);
  ASSERT_EQ(ajoutes.size(), 1u);
  auto* L = ligneExportee(ajoutes);
  ASSERT_NE(L, nullptr);
  // An empty name names no track, even where the model has a single one.
  EXPECT_EQ(L->RLSPolyline, nullptr);
  EXPECT_TRUE(L->listePTSPTDPolyline.empty());
  // The −1 is the default from the block here, not the sign of a segment as in the cable test.
  EXPECT_EQ(L->idContactLine, -1);
  EXPECT_EQ(L->SailRef, "");

  // Another element with other data but the same name "CL". The refusal goes by the identifier, so
  // nothing is added, not even the segment its cable would give, and the result is false.
  t_ElemQelContactLineToPolyline encore(blocExport("GENOA", "1", "CAB", ""));
  EXPECT_TRUE(m.exporter(encore, &resultat).empty());
  EXPECT_FALSE(resultat);
}

TEST(ContactLineFactory, DesTablesBuildTheElement) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(ELEMQELCONTACTLINETOPOLYLINE);
  // The type is checked before the block is handed over, because bloc is null after the move into
  // BuildFromParams.
  ASSERT_NE(dynamic_cast<t_pElemQelContactLineToPolyline*>(bloc.get()), nullptr);
  std::unique_ptr<t_element3D> e = fabrique.BuildFromParams(ELEMQELCONTACTLINETOPOLYLINE, std::move(bloc));
  EXPECT_NE(dynamic_cast<t_ElemQelContactLineToPolyline*>(e.get()), nullptr);
}

}  // namespace ligne_contact_test
