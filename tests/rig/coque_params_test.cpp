// The parametric hull's parameter block and element: defaults, the section list, DES
// lines written and read back, the description line, the element record, the names of
// the induced anchorages, scaling and the registration of the hull kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "element_kind_cases.h"
#include "rig_fixtures.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/coque.h"
#include "rig/coque_params.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"

namespace coque_params_test {

using rigcases::LireSuiteDES;

using rigfix::AncrageInduit;

// Checks the hull's parameter block as data, through text, binary streams, copying and scaling.
// blocCompletCoque supplies one richly filled block, and most comparisons go through lignesCoque,
// which reduces a block to its DES lines; egauxCoque adds the name and anchorage fields compared
// directly. Text reading depends on order: a description line can convert the anchorages already
// read, but not those that follow. The element tests then wrap the same block to check ownership,
// registration, anchorage names and scaling.
const t_chaine8 kVersionCoque("11122025");

// Every field away from its default.
std::unique_ptr<t_pCoque> blocCompletCoque() {
  auto p = std::make_unique<t_pCoque>();
  p->nom = "HULL";
  p->teinte = {10, 20, 30};
  p->posi = {1, 2, 3};
  p->distorsion = {1, 2, 0.5f};
  // Index 0 on an empty list appends, as does index 1 on a list of one, so the two sections land
  // in call order.
  p->f_listeParams->set_param_section(0, {0.5f, 1.25f, 0.75f, 2});
  p->f_listeParams->set_param_section(1, {4, 1, 0.5f, 3});
  p->f_Longueur = 7.5f;
  p->diago = 0.25f;
  auto a = AncrageInduit("CHAIN", 0, 1, {1, 2, 3}, {4, 5, 6});
  // The helper takes the name, mode, count and two rail ends; the intermediate point and traveller
  // position are set afterwards, before ownership passes to the list.
  a->PtRailInter = {7, 8, 9};
  a->SetTravelerPosition(0.5f);
  p->listeParamsAncragesInduits->ajouter(std::move(a));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("", 1, 3, {0, 0, 0}, {2, 0, 0}));
  p->typeBateau = 1;
  // In order: the reference point x, y and z, the reference mode, then the centre line flag.
  p->cotesGen = {0.5f, -1, 2, 1, false};
  float v = 1;
  // The 27 dimensions get distinct values, from 1.25 up to 7.75 in steps of 0.25, so two swapped
  // fields show up. Quarters are exact in binary, so they come through single, double and extended
  // reals unchanged.
  for (float* f : {&p->cotesCoque.Long_tot, &p->cotesCoque.Larg_bas_Tab_arr,
                   &p->cotesCoque.Larg_haut_Tab_arr, &p->cotesCoque.Pos_Larg_max,
                   &p->cotesCoque.Larg_max, &p->cotesCoque.Pos_Pont_max,
                   &p->cotesCoque.Pont_max, &p->cotesCoque.H_bas_Tab_arr,
                   &p->cotesCoque.H_haut_Tab_arr, &p->cotesCoque.alpha_Tab,
                   &p->cotesCoque.H_bas_Etrave, &p->cotesCoque.H_haut_Etrave,
                   &p->cotesCoque.alpha_Etrave, &p->cotesRoof.Roof_pos_front,
                   &p->cotesRoof.Roof_pos_inter, &p->cotesRoof.Roof_pos_back,
                   &p->cotesRoof.Roof_height_front, &p->cotesRoof.Roof_height_inter,
                   &p->cotesRoof.Roof_height_back, &p->cotesRoof.Roof_width_max,
                   &p->cotesRoof.Roof_width_back, &p->cotesRoof.Roof_width_front,
                   &p->cotesRoof.Roof_width_max_pos, &p->cotesCata.HullMaxBeam,
                   &p->cotesCata.FrontCrossBeamPos, &p->cotesCata.FrontCrossBeamHeight,
                   &p->cotesCata.SeagullStrikerHeight})
    *f = (v += 0.25f);
  return p;
}

// The text form doubles as an equality key: two blocks that write the same lines agree on what
// those lines carry. The block's name is not among them.
std::vector<std::string> lignesCoque(const t_pCoque& p) {
  TStringList l;
  p.EcrireLignesDES(l);
  return l.Lines();
}

void egauxCoque(const t_pCoque& a, const t_pCoque& b) {
  EXPECT_EQ(lignesCoque(a), lignesCoque(b));
  EXPECT_EQ(a.nom, b.nom);
  // The counts must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // helper; the calling test carries on.
  ASSERT_EQ(a.listeParamsAncragesInduits->Count(), b.listeParamsAncragesInduits->Count());
  for (int32_t i = 0; i < a.listeParamsAncragesInduits->Count(); ++i) {
    const auto* x = a.listeParamsAncragesInduits->get_param_ancrage_induit(i);
    const auto* y = b.listeParamsAncragesInduits->get_param_ancrage_induit(i);
    EXPECT_EQ(x->nom, y->nom);
    EXPECT_EQ(x->PtRailInter, y->PtRailInter);
    EXPECT_EQ(x->TravelerPosition(), y->TravelerPosition());
  }
}

// ---- Defaults and the section list

TEST(CoqueBloc, CreateGivesTheDefaults) {
  t_pCoque p;
  EXPECT_EQ(p.teinte.R, 50);
  EXPECT_EQ(p.teinte.G, 50);
  EXPECT_EQ(p.teinte.B, 50);
  EXPECT_EQ(p.f_listeParams->Count(), 0);
  EXPECT_EQ(p.listeParamsAncragesInduits->Count(), 0);
  EXPECT_FLOAT_EQ(p.f_Longueur, 1.0f);
  EXPECT_FLOAT_EQ(p.diago, 0.01f);
  EXPECT_EQ(p.typeBateau, 0);
  EXPECT_EQ(p.cotesGen.NewRefMode, 1);
  EXPECT_TRUE(p.cotesGen.DrawCentralLine);
  // The mesh tests derive their expected positions from these defaults, so changing one here also
  // changes the figures checked there.
  EXPECT_FLOAT_EQ(p.cotesCoque.Long_tot, 9.12f);
  EXPECT_FLOAT_EQ(p.cotesCoque.alpha_Tab, 21.5f);
  EXPECT_FLOAT_EQ(p.cotesCoque.H_bas_Etrave, -0.3f);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_height_inter, 0.35f);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_width_max_pos, 5.6f);
  EXPECT_FLOAT_EQ(p.cotesCata.SeagullStrikerHeight, 0.8f);
}

TEST(CoqueBloc, CopyIsDeep) {
  auto p = blocCompletCoque();
  t_pCoque copie(*p);
  // get_copy returns the base type, so the cast checks that the copy is a full hull block and not
  // merely its base part.
  auto viaSlot = p->get_copy();
  ASSERT_NE(dynamic_cast<t_pCoque*>(viaSlot.get()), nullptr);
  // The original is changed only after both copies exist. A shared section or anchorage list would
  // let the new values show through in them.
  p->f_listeParams->set_param_section(0, {9, 9, 9, 9});
  p->listeParamsAncragesInduits->get_param_ancrage_induit(0)->nom = "OTHER";
  EXPECT_FLOAT_EQ(copie.f_listeParams->get_param_section(0).pos, 0.5f);
  EXPECT_EQ(copie.listeParamsAncragesInduits->get_param_ancrage_induit(0)->nom, "CHAIN");
  // The copies are compared with a freshly built block because p no longer holds the original
  // values.
  EXPECT_EQ(lignesCoque(copie), lignesCoque(*blocCompletCoque()));
  EXPECT_EQ(lignesCoque(static_cast<t_pCoque&>(*viaSlot)), lignesCoque(*blocCompletCoque()));
}

TEST(CoqueSections, SetAppendsPastTheEndOverwritesOtherwise) {
  t_liste_param_section l;
  // An index at or past the end appends without leaving a gap: 5 on an empty list fills place 0,
  // and 1 then fills place 1. Only index 0, which exists by then, overwrites.
  l.set_param_section(5, {1, 2, 3, 4});
  l.set_param_section(1, {5, 6, 7, 8});
  ASSERT_EQ(l.Count(), 2);
  l.set_param_section(0, {9, 10, 11, 12});
  EXPECT_FLOAT_EQ(l.get_param_section(0).pos, 9);
  EXPECT_FLOAT_EQ(l.get_param_section(1).Lmax, 8);
  // Works on a copy of the section: setting its pos to 99 leaves the stored 5 alone. Changes reach
  // the list through set_param_section.
  t_param_section copie = l.get_param_section(1);
  copie.pos = 99;
  EXPECT_FLOAT_EQ(copie.pos, 99);
  EXPECT_FLOAT_EQ(l.get_param_section(1).pos, 5);
  l.supprimer_param(0);
  ASSERT_EQ(l.Count(), 1);
  // Removing the first entry moves the second to index 0; hmax 6 identifies it.
  EXPECT_FLOAT_EQ(l.get_param_section(0).hmax, 6);
  // Reading is stricter than writing: an index past the end raises here, where set_param_section
  // would append.
  EXPECT_THROW(l.get_param_section(3), EListError);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(CoqueSections, StreamLayoutAndHugeCount) {
  t_liste_param_section l;
  l.set_param_section(0, {1, 2, 3, 4});
  TMemoryStream s;
  l.WriteToStream(s, kVersionCoque, rtDouble);
  // An Int64 count comes first, then four reals per section: 8 + 4 * 8 = 40 bytes in double width.
  ASSERT_EQ(s.Size(), 8 + 4 * 8);
  s.Seek(0, soBeginning);
  EXPECT_EQ(ReadInt64FromStream(s), 1);
  EXPECT_EQ(ReadReelFromStream(s, rtDouble), 1);
  s.Seek(0, soBeginning);
  t_liste_param_section relu;
  relu.ReadFromStream(s, kVersionCoque, rtDouble);
  ASSERT_EQ(relu.Count(), 1);
  EXPECT_FLOAT_EQ(relu.get_param_section(0).Lmax, 4);

  TMemoryStream enorme;
  // The stream announces 2^40 sections but holds a single real. The read must end in EReadError
  // with the list still empty.
  WriteInt64ToStream(enorme, int64_t(1) << 40);
  WriteReelToStream(enorme, rtSingle, 1);
  enorme.Seek(0, soBeginning);
  t_liste_param_section rien;
  EXPECT_THROW(rien.ReadFromStream(enorme, kVersionCoque, rtSingle), EReadError);
  EXPECT_EQ(rien.Count(), 0);
}

// ---- DES keyword lines

TEST(CoqueDES, KeywordLines) {
  t_pCoque p;
  bool pris = false;
  LireSuiteDES(p, "longueur=3.5", &pris);
  EXPECT_TRUE(pris);
  EXPECT_FLOAT_EQ(p.f_Longueur, 3.5f);
  LireSuiteDES(p, "tailleancragesinduits=0.05", &pris);
  EXPECT_TRUE(pris);
  EXPECT_FLOAT_EQ(p.diago, 0.05f);
  // An unreadable number gives 0; it neither keeps the 0.05 read before nor returns to the default
  // 0.01.
  LireSuiteDES(p, "tailleancragesinduits=abc");
  EXPECT_FLOAT_EQ(p.diago, 0);

  // A trailing slash says that the list goes on, which the true result reports. The next line adds
  // to the two sections already read and, having no slash, ends the list.
  EXPECT_TRUE(LireSuiteDES(p, "sections=(1, 2, 3, 4)(5, 6, 7, 8)/"));
  EXPECT_FALSE(LireSuiteDES(p, "sections=(9,10,11)"));
  ASSERT_EQ(p.f_listeParams->Count(), 3);
  EXPECT_FLOAT_EQ(p.f_listeParams->get_param_section(1).hLmax, 7);
  EXPECT_FLOAT_EQ(p.f_listeParams->get_param_section(2).hLmax, 11);
  EXPECT_FLOAT_EQ(p.f_listeParams->get_param_section(2).Lmax, 0);  // missing: 0

  // A keyword of another kind is left to the caller.
  std::string ligne = "cintre=(1,50)";
  bool suite = false;
  // The block reports false for a keyword it does not handle, which lets the caller deal with it.
  EXPECT_FALSE(p.LireParamValueFromLigneFichierDES(pa_cintre, ligne, suite));
}

TEST(CoqueDES, AnchorageGroups) {
  t_pCoque p;
  // A group needs nine values here: name, mode, count and the two rail ends. The name is trimmed
  // and put in capitals, so " mast " becomes MAST.
  EXPECT_TRUE(LireSuiteDES(p, "ancragesinduits=( mast ,1,3,0,0,0,2,0,0)/"));
  // The values after the ninth are optional. A has 13, with an intermediate point and a traveller
  // position; B has 12 and stops at the point, so its position stays 0.
  EXPECT_FALSE(LireSuiteDES(p, "ancragesinduits=(A,0,1,1,2,3,4,5,6,7,8,9,0.5)(B,1,2,1,1,1,2,2,2,3,3,3)"));
  ASSERT_EQ(p.listeParamsAncragesInduits->Count(), 3);
  const auto* m = p.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  EXPECT_EQ(m->nom, "MAST");
  EXPECT_EQ(m->modeAncrageInduit, 1);
  EXPECT_EQ(m->nb, 3);
  EXPECT_EQ(m->PtRail2, (t_vect3{2, 0, 0}));
  EXPECT_EQ(m->PtRailInter, (t_vect3{0, 0, 0}));
  EXPECT_EQ(m->TravelerPosition(), 0);
  const auto* a = p.listeParamsAncragesInduits->get_param_ancrage_induit(1);
  EXPECT_EQ(a->PtRail1, (t_vect3{1, 2, 3}));
  EXPECT_EQ(a->PtRailInter, (t_vect3{7, 8, 9}));
  EXPECT_FLOAT_EQ(a->TravelerPosition(), 0.5f);
  const auto* b = p.listeParamsAncragesInduits->get_param_ancrage_induit(2);
  EXPECT_EQ(b->PtRailInter, (t_vect3{3, 3, 3}));
  EXPECT_EQ(b->TravelerPosition(), 0);
}

// ---- Description line

TEST(CoqueDES, OldDescriptionConvertsTheAnchoragesReadBefore) {
  t_pCoque p;
  // The anchorage must be read before the description, because the conversion acts on what the
  // list holds at that moment.
  LireSuiteDES(p, "ancragesinduits=(A,1,2,1,2,3,-4,5,-6,7,8,9)");
  // These 13 values cover the hull dimensions only, with no reference point or mode. That marks
  // the old frame.
  std::string d = "description=(10,1,2,3,4,5,6,7,8,9,11,12,13)";
  p.DES_InitFromLigneDescription(d);
  EXPECT_FLOAT_EQ(p.cotesCoque.Long_tot, 10);
  EXPECT_FLOAT_EQ(p.cotesCoque.alpha_Etrave, 13);
  EXPECT_EQ(p.cotesGen.InternalPointRefX, 0);
  EXPECT_EQ(p.cotesGen.InternalPointRefY, 0);
  EXPECT_EQ(p.cotesGen.InternalPointRefZ, 0);
  EXPECT_EQ(p.cotesGen.NewRefMode, 1);
  // Values absent from the short line become 0 rather than the creation default of 0.35. The
  // centre line flag below is different: it stays true.
  EXPECT_EQ(p.cotesRoof.Roof_height_inter, 0);
  EXPECT_EQ(p.cotesRoof.Roof_width_max_pos, 0);
  EXPECT_EQ(p.cotesCata.HullMaxBeam, 0);
  EXPECT_EQ(p.typeBateau, 0);
  EXPECT_TRUE(p.cotesGen.DrawCentralLine);
  const auto* a = p.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  // The conversion is a half turn about the vertical axis: x and z change sign and y is kept, so
  // (1, 2, 3) becomes (-1, 2, -3). It applies to the rail ends and the intermediate point alike.
  EXPECT_EQ(a->PtRail1, (t_vect3{-1, 2, -3}));
  EXPECT_EQ(a->PtRail2, (t_vect3{4, 5, 6}));
  EXPECT_EQ(a->PtRailInter, (t_vect3{-7, 8, -9}));

  // Anchorages read after the description stay as read.
  LireSuiteDES(p, "ancragesinduits=(B,0,1,1,2,3,0,0,0)");
  EXPECT_EQ(p.listeParamsAncragesInduits->get_param_ancrage_induit(1)->PtRail1,
            (t_vect3{1, 2, 3}));
}

TEST(CoqueDES, CurrentDescriptionLeavesTheAnchorages) {
  t_pCoque p;
  LireSuiteDES(p, "ancragesinduits=(A,1,2,1,2,3,-4,5,-6)");
  // The 33 values are 13 hull dimensions, 3 for the reference point, the mode, 10 roof dimensions,
  // the boat type, 4 catamaran dimensions and the centre line flag. The mode of 1, in 17th place,
  // is what keeps the anchorages from being converted.
  std::string d =
      "description=(10,1,2,3,4,5,6,7,8,9,11,12,13,0.5,-1,2,1,"
      "1,2,3,4,5,6,7,8,9,10,1,0.25,0.5,0.75,1.5,0)";
  p.DES_InitFromLigneDescription(d);
  EXPECT_EQ(p.listeParamsAncragesInduits->get_param_ancrage_induit(0)->PtRail1,
            (t_vect3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p.cotesGen.InternalPointRefY, -1);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_pos_front, 1);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_width_max_pos, 10);
  EXPECT_EQ(p.typeBateau, 1);
  EXPECT_FLOAT_EQ(p.cotesCata.SeagullStrikerHeight, 1.5f);
  EXPECT_FALSE(p.cotesGen.DrawCentralLine);

  // Unreadable values take their defaults.
  std::string mauvais = "description=(x,1,2,3,4,5,6,7,8,9,11,12,13,0,0,0,1,a,2,3,4,5,6,7,8,9,10,z)";
  p.DES_InitFromLigneDescription(mauvais);
  // An unreadable length becomes 0, not the 9.12 of a new block. It still takes up its place, so
  // the 2 after the unreadable roof value lands in Roof_pos_inter.
  EXPECT_EQ(p.cotesCoque.Long_tot, 0);
  EXPECT_EQ(p.cotesRoof.Roof_pos_front, 0);
  EXPECT_FLOAT_EQ(p.cotesRoof.Roof_pos_inter, 2);
  EXPECT_EQ(p.typeBateau, 0);
}

// ---- DES block

TEST(CoqueDES, BlockLines) {
  t_pCoque b;
  b.nom = "H";
  b.teinte = {1, 2, 3};
  b.diago = 0.5f;
  b.f_Longueur = 2;
  b.Symetrique = true;
  // The element receives a copy of the block, which leaves b free to gain sections and anchorages
  // for the second half of the test.
  t_Coque sansSections(std::make_unique<t_pCoque>(b));
  TStringList l;
  sansSections.Ecrire_DansStringList(l, "", nullptr, false, false);
  std::vector<std::string> attendu = {"[COQUE", "nom=H", "visible=1", "couleur=(1,2,3,255)",
                                      "position=(0,0,0)"};
  std::vector<std::string> lues = l.Lines();
  // Twelve lines, none for sections or anchorages: those lines appear only once the lists have
  // entries, as the second half shows. The count is asserted because the checks below index up to
  // 11.
  ASSERT_EQ(lues.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(lues.begin(), lues.begin() + 5), attendu);
  EXPECT_EQ(lues[6], "code=Symetrique");
  EXPECT_EQ(lues[7], "distorsion=(1,1,1)");
  EXPECT_EQ(lues[8], "longueur=2");
  EXPECT_EQ(lues[9], "tailleancragesinduits=0.5");
  EXPECT_EQ(lues[10].rfind("description=(", 0), 0u);
  EXPECT_EQ(lues[11], "]");

  b.f_listeParams->set_param_section(0, {0.5f, 1, 1.5f, 2});
  b.f_listeParams->set_param_section(1, {3, 4, 5, 6});
  b.listeParamsAncragesInduits->ajouter(AncrageInduit("MAST", 1, 3, {0, 0, 0}, {2, 0, 0}));
  const auto lignes = lignesCoque(b);
  EXPECT_EQ(lignes[4], "sections=(0.5, 1, 1.5, 2)(3, 4, 5, 6)");
  // The intermediate point and traveller position are written even when they are zero, so the
  // group has 13 values although only nine were given.
  EXPECT_EQ(lignes[8], "ancragesinduits=(MAST,1,3,0,0,0,2,0,0,0,0,0,0)");
  EXPECT_EQ(lignes[9].rfind("description=(", 0), 0u);
}

TEST(CoqueDES, DescriptionLineOfSimpleValues) {
  t_pCoque b;
  float v = 0;
  // Each field receives its own rank, 1 to 16, so the written line reads as a count and a
  // misplaced field stands out.
  for (float* f : {&b.cotesCoque.Long_tot, &b.cotesCoque.Larg_bas_Tab_arr,
                   &b.cotesCoque.Larg_haut_Tab_arr, &b.cotesCoque.Pos_Larg_max,
                   &b.cotesCoque.Larg_max, &b.cotesCoque.Pos_Pont_max, &b.cotesCoque.Pont_max,
                   &b.cotesCoque.H_bas_Tab_arr, &b.cotesCoque.H_haut_Tab_arr,
                   &b.cotesCoque.alpha_Tab, &b.cotesCoque.H_bas_Etrave,
                   &b.cotesCoque.H_haut_Etrave, &b.cotesCoque.alpha_Etrave,
                   &b.cotesGen.InternalPointRefX, &b.cotesGen.InternalPointRefY,
                   &b.cotesGen.InternalPointRefZ})
    *f = (v += 1);
  float r = 20;
  // Continues with 21 to 34. The boat type, 7, is expected between 30 and 31, that is between the
  // roof and catamaran dimensions.
  for (float* f : {&b.cotesRoof.Roof_pos_front, &b.cotesRoof.Roof_pos_inter,
                   &b.cotesRoof.Roof_pos_back, &b.cotesRoof.Roof_height_front,
                   &b.cotesRoof.Roof_height_inter, &b.cotesRoof.Roof_height_back,
                   &b.cotesRoof.Roof_width_max, &b.cotesRoof.Roof_width_back,
                   &b.cotesRoof.Roof_width_front, &b.cotesRoof.Roof_width_max_pos,
                   &b.cotesCata.HullMaxBeam, &b.cotesCata.FrontCrossBeamPos,
                   &b.cotesCata.FrontCrossBeamHeight, &b.cotesCata.SeagullStrikerHeight})
    *f = (r += 1);
  b.typeBateau = 7;
  b.cotesGen.DrawCentralLine = false;
  EXPECT_EQ(b.GetLigneDescription(),
            "description=(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,1,"
            "21,22,23,24,25,26,27,28,29,30,7,31,32,33,34,0)");
}

TEST(CoqueDES, WrittenBlockReadsBack) {
  auto p = blocCompletCoque();
  t_pCoque relu;
  for (const std::string& l : lignesCoque(*p)) {
    // The description has its own reader, so it is taken out before the keyword route. The
    // anchorage line comes before it, so a wrong mode in the description would flip the anchorages
    // and fail the comparison.
    if (l.rfind("description=", 0) == 0) {
      std::string d = l;
      relu.DES_InitFromLigneDescription(d);
      continue;
    }
    bool pris = false;
    LireSuiteDES(relu, l, &pris);
    // A line that no keyword claims would otherwise be dropped without a trace; pris ties the
    // failure to the exact line.
    EXPECT_TRUE(pris) << l;
  }
  // The name is not carried by these lines, so it is copied by hand before the comparison.
  relu.nom = p->nom;
  egauxCoque(*p, relu);
}

// ---- Element record

class CoqueStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

TEST_P(CoqueStream, FullBlockRoundTrips) {
  const t_ReelTypeEnum largeur = GetParam();
  auto p = blocCompletCoque();
  TMemoryStream s;
  p->WriteToStream(s, kVersionCoque, largeur);
  s.Seek(0, soBeginning);
  t_pCoque relu(s, kVersionCoque, largeur);
  // Ending exactly at the stream's size shows that the reader consumed every field written.
  // Writing the result again must then give the same bytes.
  EXPECT_EQ(s.Position(), s.Size());
  egauxCoque(*p, relu);
  TMemoryStream encore;
  relu.WriteToStream(encore, kVersionCoque, largeur);
  EXPECT_EQ(encore.Bytes(), s.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Widths, CoqueStream, ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST(CoqueStreamLayout, FieldsAfterTheBaseBlock) {
  t_pCoque vide;
  TMemoryStream base;
  // The qualified call bypasses the override and writes the base part alone, so the difference in
  // size is what the hull block adds.
  static_cast<const t_pElt&>(vide).t_pElt::WriteToStream(base, kVersionCoque, rtSingle);
  TMemoryStream s;
  vide.WriteToStream(s, kVersionCoque, rtSingle);
  // Count, two reals, count, type, 3 reals + Int32 + flag, 27 reals.
  EXPECT_EQ(s.Size() - base.Size(), 8 + 4 + 4 + 8 + 4 + 12 + 4 + 1 + 27 * 4);
  // Skips the base part and the 8-byte section count. The list is empty, so the two reals follow
  // at once.
  s.Seek(base.Size() + 8, soBeginning);
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, rtSingle), 1.0f);   // f_Longueur
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, rtSingle), 0.01f);  // diago
}

TEST(CoqueStreamLayout, CutShortStreamRaises) {
  auto p = blocCompletCoque();
  TMemoryStream s;
  p->WriteToStream(s, kVersionCoque, rtDouble);
  // The cuts remove part of the last real, then that 8-byte real and one byte of the one before,
  // then half the stream. Each must raise rather than yield a partly filled block.
  for (int64_t coupe : {int64_t(1), int64_t(9), s.Size() / 2}) {
    TMemoryStream court;
    court.Write(s.Memory(), s.Size() - coupe);
    court.Seek(0, soBeginning);
    EXPECT_THROW(t_pCoque(court, kVersionCoque, rtDouble), EReadError) << coupe;
  }
}

TEST(CoqueElement, KindCopyAndRegistration) {
  t_Coque c(blocCompletCoque());
  EXPECT_EQ(c.f_genreElt, COQUE);
  EXPECT_EQ(c.f_genre, "COQUE");
  EXPECT_EQ(c.GetPElt(), c.f_pCoque.get());
  auto copie = c.get_copy();
  auto* cc = dynamic_cast<t_Coque*>(copie.get());
  ASSERT_NE(cc, nullptr);
  // The copied element must own a block of its own; sharing one would let an edit to either hull
  // change both.
  EXPECT_NE(cc->f_pCoque.get(), c.f_pCoque.get());
  EXPECT_EQ(lignesCoque(*cc->f_pCoque), lignesCoque(*c.f_pCoque));

  ElementFactory factory;
  // The kinds must be registered before the factory is asked for a block. The block made for COQUE
  // is then handed over to build the element.
  RegisterRigElementClasses(factory);
  auto bloc = factory.CreateParamBlock(COQUE);
  ASSERT_NE(dynamic_cast<t_pCoque*>(bloc.get()), nullptr);
  auto elt = factory.BuildFromParams(COQUE, std::move(bloc));
  EXPECT_NE(dynamic_cast<t_Coque*>(elt.get()), nullptr);
}

TEST(CoqueElement, ElementDataRoundTrips) {
  t_Coque c(blocCompletCoque());
  TMemoryStream s;
  c.WriteDataToStream(s, kVersionCoque, rtDouble, false);
  s.Seek(0, soBeginning);
  t_Coque relu;
  relu.ReadDataFromStream(s, kVersionCoque, rtDouble, nullptr);
  // Reading fills an element built with the default constructor, and must stop exactly at the end
  // of what was written.
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(relu.f_genreElt, COQUE);
  egauxCoque(*c.f_pCoque, *relu.f_pCoque);
}

// ---- Anchorage names

TEST(CoqueNoms, NamesFollowTheDefinitions) {
  auto p = std::make_unique<t_pCoque>();
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("MAST", 1, 3, {0, 0, 0}, {2, 0, 0}));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit(" ", 1, 2, {0, 0, 0}, {1, 0, 0}));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("", 0, 5, {0, 0, 0}, {1, 0, 0}));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("NONE", 1, 0, {0, 0, 0}, {1, 0, 0}));
  p->listeParamsAncragesInduits->ajouter(AncrageInduit("ONE", 1, 1, {0, 0, 0}, {1, 0, 0}));
  t_Coque c(std::move(p));
  TStringList noms;
  // The names come from the definitions and the identifier passed in, with no mesh built. A blank
  // name in mode 1 takes that identifier, giving E0 and E1; in mode 0 an empty name stays empty,
  // and a count of 0 adds no name.
  c.FillNomsAncragesInduitsDependantNomElem("E", noms);
  EXPECT_EQ(noms.Lines(),
            (std::vector<std::string>{"MAST0", "MAST1", "MAST2", "E0", "E1", "", "ONE0"}));
}

// ---- Scaling

TEST(CoqueEchelle, ScaleElemKeepsAnglesAndSections) {
  auto p = blocCompletCoque();
  // Copied before the block moves into the element, since p is null afterwards.
  const t_pCoque avant(*p);
  t_Coque c(std::move(p));
  // A uniform factor doubles the lengths, position and reference point. Rake angles, sections,
  // boat type and reference mode stay as they are.
  c.ScaleElem(2, nullptr);
  const t_pCoque& b = *c.f_pCoque;
  EXPECT_FLOAT_EQ(b.cotesCoque.Long_tot, 2 * avant.cotesCoque.Long_tot);
  EXPECT_FLOAT_EQ(b.cotesCoque.H_bas_Etrave, 2 * avant.cotesCoque.H_bas_Etrave);
  EXPECT_FLOAT_EQ(b.cotesRoof.Roof_width_max_pos, 2 * avant.cotesRoof.Roof_width_max_pos);
  EXPECT_FLOAT_EQ(b.cotesCata.SeagullStrikerHeight, 2 * avant.cotesCata.SeagullStrikerHeight);
  EXPECT_FLOAT_EQ(b.diago, 0.5f);
  EXPECT_FLOAT_EQ(b.f_Longueur, 15);
  EXPECT_FLOAT_EQ(b.cotesGen.InternalPointRefY, -2);
  EXPECT_EQ(b.posi, (t_vect3{2, 4, 6}));
  const auto* a = b.listeParamsAncragesInduits->get_param_ancrage_induit(0);
  EXPECT_EQ(a->PtRail1, (t_vect3{2, 4, 6}));
  EXPECT_EQ(a->PtRailInter, (t_vect3{14, 16, 18}));
  // The traveller position is scaled as a length here, from 0.5 to 1, whereas ScaleElemVect3
  // leaves it at 0.5.
  EXPECT_FLOAT_EQ(a->TravelerPosition(), 1);
  EXPECT_EQ(b.cotesCoque.alpha_Tab, avant.cotesCoque.alpha_Tab);
  EXPECT_EQ(b.cotesCoque.alpha_Etrave, avant.cotesCoque.alpha_Etrave);
  EXPECT_FLOAT_EQ(b.f_listeParams->get_param_section(1).pos, 4);
  EXPECT_EQ(b.typeBateau, 1);
  EXPECT_EQ(b.cotesGen.NewRefMode, 1);

  // The fixed element keeps its position.
  c.ScaleElem(2, &c);
  EXPECT_EQ(c.f_pCoque->posi, (t_vect3{2, 4, 6}));
}

TEST(CoqueEchelle, ScaleElemVect3ByAxis) {
  for (bool ancrages : {false, true}) {
    auto p = blocCompletCoque();
    const t_pCoque avant(*p);
    t_Coque c(std::move(p));
    bool change = false;
    // Only x is stretched, so lengths along the hull double while heights, widths, angles and the
    // anchorage marker size keep their values.
    c.ScaleElemVect3({2, 1, 1}, ancrages, false, change);
    const t_pCoque& b = *c.f_pCoque;
    EXPECT_TRUE(change);
    EXPECT_FLOAT_EQ(b.f_Longueur, 15);
    EXPECT_FLOAT_EQ(b.cotesCoque.Long_tot, 2 * avant.cotesCoque.Long_tot);
    EXPECT_FLOAT_EQ(b.cotesCoque.Pos_Pont_max, 2 * avant.cotesCoque.Pos_Pont_max);
    EXPECT_FLOAT_EQ(b.cotesCata.FrontCrossBeamPos, 2 * avant.cotesCata.FrontCrossBeamPos);
    EXPECT_EQ(b.cotesCoque.Pont_max, avant.cotesCoque.Pont_max);
    EXPECT_EQ(b.cotesCoque.Larg_max, avant.cotesCoque.Larg_max);
    EXPECT_EQ(b.cotesCoque.alpha_Tab, avant.cotesCoque.alpha_Tab);
    EXPECT_EQ(b.diago, avant.diago);
    const auto* a = b.listeParamsAncragesInduits->get_param_ancrage_induit(0);
    EXPECT_FLOAT_EQ(a->TravelerPosition(), 0.5f);
    EXPECT_EQ(a->PtRail1, (ancrages ? t_vect3{2, 2, 3} : t_vect3{1, 2, 3}));
    EXPECT_EQ(a->PtRailInter, (ancrages ? t_vect3{14, 8, 9} : t_vect3{7, 8, 9}));
    // The ancrages flag governs the reference point together with the anchorages: x goes from 0.5
    // to 1 only when it is set.
    EXPECT_FLOAT_EQ(b.cotesGen.InternalPointRefX, ancrages ? 1.0f : 0.5f);
    EXPECT_FLOAT_EQ(b.cotesGen.InternalPointRefY, -1);
  }
  t_Coque c;
  bool change = false;
  // The other two axes, on default dimensions: heights follow y, so the striker's 0.8 becomes 2.4,
  // and widths follow z, so the front roof width of 0.4 becomes 0.2.
  c.ScaleElemVect3({1, 3, 0.5f}, false, false, change);
  EXPECT_FLOAT_EQ(c.f_pCoque->cotesCata.SeagullStrikerHeight, 2.4f);
  EXPECT_FLOAT_EQ(c.f_pCoque->cotesCata.HullMaxBeam, 0.5f);
  EXPECT_FLOAT_EQ(c.f_pCoque->cotesRoof.Roof_width_front, 0.2f);
}

}  // namespace coque_params_test
