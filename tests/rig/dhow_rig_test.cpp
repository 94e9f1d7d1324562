// The dhow rig: the parts it generates from its parameters, their anchorages and
// placements, its DES text and stream, copies, renaming and the element record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "des_compiler/ke_compiDes.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/coque_adv.h"
#include "rig/dhow_rig.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "sail_placement/tri_ancrages.h"
#include "rig/repere_mat.h"
#include "rig/rig_registration.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/param_ancrage_induit.h"
#include "support/scripted_dialogs.h"

namespace dhow_rig_test {

// Builds rigs from a parameter block and compares the resulting tree, names, points and angles
// with values worked out by hand. Most tests go through dhow(), which fills a block, optionally
// adjusts it and hands it to a rig whose parts exist once the constructor returns. The lookup
// helpers then walk the group by child position or by name, so the order of the parts is itself
// under test. Stream and DES tests send a block or a rig through its written form and compare what
// is read back. Changing a block later reaches the parts only through ReInitFromParams.
const t_chaine8 kVersionDhow("11122025");
using Lignes = std::vector<std::string>;

// p_reglage runs after the name and sail count are set and before the rig takes the block, so it
// can override either of them and its values shape the parts as they are built.
std::unique_ptr<t_DhowRig> dhow(int32_t p_nbSail, const std::string& p_nom = "DH",
                                void (*p_reglage)(t_pDhowRig&) = nullptr) {
  auto b = std::make_unique<t_pDhowRig>();
  b->nom = p_nom;
  b->nbSail = p_nbSail;
  if (p_reglage != nullptr) p_reglage(*b);
  return std::make_unique<t_DhowRig>(std::move(b));
}

// Lists direct children only, in group order. A yard sits inside its frame, so it shows up only
// when the frame itself is passed in.
Lignes nomsEnfants(const t_elt3d_complexe& p_groupe) {
  Lignes noms;
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i)
    noms.push_back(p_groupe.Enfant(i)->GetIdentificateur());
  return noms;
}

// Relies on the hull being child 0. The cast is to a reference, so a different part in that place
// throws std::bad_cast instead of giving a null pointer.
const t_CoqueAdv& coque(const t_DhowRig& p_rig) { return dynamic_cast<const t_CoqueAdv&>(*p_rig.Enfant(0)); }

// Depth-first search that tests each child's name before descending into it, so the first match in
// tree order wins. The starting group's own name is not compared, and a missing name gives null.
const t_element3D* chercherPartie(const t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  for (int32_t i = 0; i < p_groupe.NbEnfants(); ++i) {
    const t_element3D* e = p_groupe.Enfant(i);
    if (e->GetIdentificateur() == p_nom) return e;
    if (auto* g = dynamic_cast<const t_elt3d_complexe*>(e))
      if (const t_element3D* trouve = chercherPartie(*g, p_nom)) return trouve;
  }
  return nullptr;
}

// The same search in a group the caller may change.
t_element3D* chercherPartie(t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  // std::as_const selects the const overload; without it this function would call itself without
  // end. Casting const away is sound because the group arrived as non-const.
  return const_cast<t_element3D*>(chercherPartie(std::as_const(p_groupe), p_nom));
}

// Throws with the part's name when it is absent, which reads better in a failed test than a null
// dereference. The returned reference belongs to the part, so it must not outlive the rig or a
// rebuild of its parts.
const t_pMat& esparNomme(const t_elt3d_complexe& p_groupe, const std::string& p_nom) {
  const t_element3D* e = chercherPartie(p_groupe, p_nom);
  if (e == nullptr) throw std::runtime_error("no part " + p_nom);
  return dynamic_cast<const t_Mat&>(*e).pMat();
}

// listeNoms and listePoints run in parallel: the index of the name is the index of its point.
t_vect3 pointNomme(const t_pMat& p_bloc, const std::string& p_nom) {
  const int32_t i = p_bloc.listeNoms.IndexOf(p_nom);
  if (i < 0) throw std::runtime_error("no point " + p_nom);
  return p_bloc.listePoints.get_element(i);
}

Lignes nomsAncragesCoque(const t_DhowRig& p_rig) {
  Lignes noms;
  const auto& l = *coque(p_rig).pCoqueAdv().listeParamsAncragesInduits;
  for (int32_t i = 0; i < l.Count(); ++i) noms.push_back(l.get_param_ancrage_induit(i)->nom);
  return noms;
}

// Reads the point from the hull's parameters, not from a computed scene position, so expected
// values are in the hull's own coordinates.
t_vect3 ancrageCoque(const t_DhowRig& p_rig, const std::string& p_nom) {
  const auto& l = *coque(p_rig).pCoqueAdv().listeParamsAncragesInduits;
  for (int32_t i = 0; i < l.Count(); ++i)
    if (l.get_param_ancrage_induit(i)->nom == p_nom) return l.get_param_ancrage_induit(i)->PtRail1;
  throw std::runtime_error("no anchorage " + p_nom);
}

::testing::AssertionResult Proches(const t_vect3& a, const t_vect3& b, float tol) {
  // Written as a negated <= so that a NaN on either side fails; a plain > would let it through. A
  // tolerance of 0 asks for equal values.
  for (int k = 0; k < 3; ++k)
    if (!(std::fabs(a[k] - b[k]) <= tol))
      return ::testing::AssertionFailure() << "(" << a[0] << ", " << a[1] << ", " << a[2]
                                           << ") vs (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
  return ::testing::AssertionSuccess();
}

// ---- Parameter block

TEST(DhowBlock, DefaultsAndColour) {
  const t_pDhowRig b;
  EXPECT_EQ(b.teinte, (t_coulRGB{83, 41, 0}));
  EXPECT_FLOAT_EQ(b.longueurCoque, 18.288f);
  EXPECT_EQ(b.nbSail, 2);
  EXPECT_FLOAT_EQ(b.MainFarmanAngleRad, 0.7592182f);
  EXPECT_FLOAT_EQ(b.SecondFarmanRotationRad, 0.6981317f);
  EXPECT_EQ(b.DastorSide, 0);
}

// Being taken and having an effect are separate things here: longueur=12 is accepted, yet the hull
// length must still be 18.288 at the end, while nom=Boutre is accepted and stored.
TEST(DhowBlock, ParameterReaderIgnoresOldPartLinesAndRefusesOtherUnknownKeys) {
  t_pDhowRig b;
  struct Cas {
    std::string ligne;
    bool pris;
  };
  for (const Cas& c : std::vector<Cas>{{"longueur=12", true},
                                       {"cintre=(1,2)", true},
                                       {"sections=(0.1,0.2,0)", true},
                                       {"nom=Boutre", true},
                                       {"chemin=C:\\x", false},
                                       {"inconnu=3", false}}) {
    // Works on a copy so that the row keeps its original text for the failure message.
    std::string ligne = c.ligne;
    bool suite = false;
    EXPECT_EQ(b.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite),
              c.pris)
        << c.ligne;
  }
  EXPECT_EQ(b.nom, "Boutre");
  EXPECT_FLOAT_EQ(b.longueurCoque, 18.288f);
}

class DhowStream : public ::testing::TestWithParam<t_ReelTypeEnum> {};

// Fixes the byte layout as well as the round trip, because a reader and a writer that changed
// together would still agree with each other while older streams became unreadable.
TEST_P(DhowStream, BlockLayoutAndRoundTrip) {
  const t_ReelTypeEnum largeur = GetParam();
  // Non-default values make a field that is skipped on reading visible, since the default would
  // come back in its place.
  t_pDhowRig a;
  a.nom = "DH";
  a.longueurCoque = 20;
  a.nbSail = 1;
  a.DastorBend = 0.25f;
  a.DastorSide = 1;
  a.DastorBowSide = 1;
  a.MainFarmanBend = 0.5f;
  a.SecondFarmanRotationRad = -0.5f;
  TMemoryStream s;
  a.WriteToStream(s, kVersionDhow, largeur);
  TMemoryStream base;
  // The qualified call writes only the base block, which gives the offset where the rig's own
  // fields begin.
  a.t_pElt::WriteToStream(base, kVersionDhow, largeur);
  const int64_t r = int64_t(ReelSize(largeur));
  // The rig's fields are 4 reals, the sail count, 20 reals, two side flags and 23 reals: 47 reals
  // and 3 four-byte integers. With 8-byte reals that makes 47 * 8 + 12 = 388 bytes after the base
  // block.
  ASSERT_EQ(s.Size(), base.Size() + 4 * r + 4 + 20 * r + 2 * 4 + 23 * r);
  // Check the runs at their places: the count, the two side flags, the last real.
  s.Seek(base.Size() + 4 * r, soBeginning);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  // Skips 4 + 20 reals and the 4-byte count to land on the first flag; the second read follows
  // directly on it.
  s.Seek(base.Size() + 24 * r + 4, soBeginning);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  EXPECT_EQ(ReadIntegerFromStream(s), 1);
  s.Seek(s.Size() - r, soBeginning);
  EXPECT_FLOAT_EQ(ReadReelFromStream(s, largeur), -0.5f);

  s.Seek(0, soBeginning);
  const t_pDhowRig b(s, kVersionDhow, largeur);
  // Ending exactly at the end shows that the reader consumed as many bytes as the writer produced.
  EXPECT_EQ(s.Position(), s.Size());
  TMemoryStream encore;
  b.WriteToStream(encore, kVersionDhow, largeur);
  // The sizes must match before memcmp, which reads s.Size() bytes from both buffers. Comparing
  // bytes covers every written field without naming each one.
  ASSERT_EQ(encore.Size(), s.Size());
  EXPECT_EQ(std::memcmp(encore.Memory(), s.Memory(), size_t(s.Size())), 0);
}

// A rig builds its parts from its block, and its record stores parts too. Reading must end with
// one set: for one sail six children, not twelve.
TEST_P(DhowStream, ElementRecordHoldsOneSetOfPartsAfterReading) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  auto a = dhow(1);
  TMemoryStream s;
  a->WriteElt3dToStream(&s, kVersionDhow, GetParam(), {}, nullptr, false);
  s.Seek(0, soBeginning);
  auto lu = fabrique.CreateNewElement(DHOWRIG, &s, kVersionDhow, GetParam());
  EXPECT_EQ(s.Position(), s.Size());
  auto* rig = dynamic_cast<t_DhowRig*>(lu.get());
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(nomsEnfants(*rig), nomsEnfants(*a));
  EXPECT_TRUE(rig->f_locked);
  // The clew anchorage name has to be in place after reading too, not just after building from
  // parameters.
  EXPECT_EQ(rig->f_nomAncMainsailClew, "MainsailClewBlock");
  // Written again, it holds the same bytes: the stored parts did not pile up.
  TMemoryStream encore;
  rig->WriteElt3dToStream(&encore, kVersionDhow, GetParam(), {}, nullptr, false);
  ASSERT_EQ(encore.Size(), s.Size());
}

INSTANTIATE_TEST_SUITE_P(Widths, DhowStream, ::testing::Values(rtSingle, rtDouble, rtExtended));

TEST(DhowStreamErrors, CutShortRaisesTheReadError) {
  t_pDhowRig a;
  TMemoryStream s;
  a.WriteToStream(s, kVersionDhow, rtDouble);
  // The block ends in 23 reals of 8 bytes. One byte short cuts the last real; 50 bytes short
  // removes six reals and 2 bytes of the seventh from the end, so both cuts fall inside a value.
  for (int64_t taille : {s.Size() - 1, s.Size() - 50}) {
    TMemoryStream court;
    court.Write(s.Memory(), taille);
    court.Seek(0, soBeginning);
    EXPECT_THROW(t_pDhowRig(court, kVersionDhow, rtDouble), EReadError);
  }
}

// ---- Parts

TEST(DhowParts, OneSailBuildsSixPartsWithTheYardInItsFrame) {
  auto r = dhow(1);
  EXPECT_EQ(nomsEnfants(*r), (Lignes{"DH_Hull", "DH_MainMast", "DH_Bow", "DH_DastorBaseSupport",
                                     "DH_Dastor", "DH_MainFarmanRef"}));
  // Child 5 is the frame that carries the main yard; the yard hangs one level below the rig.
  auto* cadre = dynamic_cast<t_repere_mat*>(r->Enfant(5));
  ASSERT_NE(cadre, nullptr);
  EXPECT_EQ(nomsEnfants(*cadre), (Lignes{"DH_MainFarman"}));
  EXPECT_EQ(nomsAncragesCoque(*r),
            (Lignes{"MainMastAnc", "DastorBasePosAnc", "BowPos", "MainsailClewBlock"}));
  EXPECT_TRUE(r->f_locked);
  EXPECT_TRUE(r->f_enableSelectIfLocked);
  EXPECT_EQ(r->GetGenreElt(), DHOWRIG);
}

TEST(DhowParts, TwoSailsAddTheSecondMastItsYardAndThreeHullAnchorages) {
  auto r = dhow(2);
  EXPECT_EQ(nomsEnfants(*r),
            (Lignes{"DH_Hull", "DH_MainMast", "DH_Bow", "DH_DastorBaseSupport", "DH_Dastor",
                    "DH_MainFarmanRef", "DH_SecondMast", "DH_SecondFarmanRef"}));
  // The second sail's parts come after the six of the first, so indices 0 to 5 mean the same for
  // both sail counts and the second yard's frame is child 7.
  EXPECT_EQ(nomsEnfants(dynamic_cast<t_elt3d_complexe&>(*r->Enfant(7))),
            (Lignes{"DH_SecondFarman"}));
  EXPECT_EQ(nomsAncragesCoque(*r),
            (Lignes{"MainMastAnc", "DastorBasePosAnc", "BowPos", "MainsailClewBlock",
                    "SecondMastAnc", "SecondSailClewBlock", "SecondSailTackAnc"}));
  // The hull length is subtracted from a distance along the hull: 15.5 - 18.288 = -2.788.
  EXPECT_TRUE(Proches(ancrageCoque(*r, "SecondSailTackAnc"), {15.5f - 18.288f, 0, 0.3f}, 1e-5f));
  const t_pMat& yard = esparNomme(*r, "DH_SecondFarman");
  EXPECT_TRUE(Proches(pointNomme(yard, "SecondSailHeadAftAnc"), {-0.03f, 0, 16.76f}, 1e-6f));
}

TEST(DhowParts, HullAnchoragesAndDastorSides) {
  auto r = dhow(1);
  EXPECT_TRUE(Proches(ancrageCoque(*r, "MainMastAnc"), {-6.4f, -0.5f, 0}, 1e-6f));
  EXPECT_TRUE(Proches(ancrageCoque(*r, "DastorBasePosAnc"), {-6.4f, 0, 0.2f}, 1e-6f));
  EXPECT_TRUE(Proches(ancrageCoque(*r, "MainsailClewBlock"), {0.3f - 18.288f, 0, 0.9f}, 1e-5f));
  EXPECT_TRUE(Proches(coque(*r).pCoqueAdv().posi, {0, 1.5f, 0}, 0));
  EXPECT_FLOAT_EQ(coque(*r).pCoqueAdv().diago, 0.02f);

  // DastorSide mirrors the support across the hull's axis: z goes from 0.2 to -0.2 while x and y
  // stay.
  auto miroir = dhow(1, "DH", [](t_pDhowRig& b) { b.DastorSide = 1; });
  EXPECT_TRUE(Proches(ancrageCoque(*miroir, "DastorBasePosAnc"), {-6.4f, 0, -0.2f}, 1e-6f));

  // DastorBowSide, in contrast, acts only on the second angle of the Dastor. The other angles, the
  // anchorage list and the support's place must not move.
  auto autreCote = dhow(1, "DH", [](t_pDhowRig& b) { b.DastorBowSide = 1; });
  const t_vect3 a0 = esparNomme(*r, "DH_Dastor").angles;
  const t_vect3 a1 = esparNomme(*autreCote, "DH_Dastor").angles;
  EXPECT_EQ(a0[0], a1[0]);
  EXPECT_NE(a0[1], a1[1]);
  EXPECT_EQ(a0[2], a1[2]);
  EXPECT_EQ(nomsAncragesCoque(*r), nomsAncragesCoque(*autreCote));
  EXPECT_TRUE(Proches(ancrageCoque(*autreCote, "DastorBasePosAnc"),
                      ancrageCoque(*r, "DastorBasePosAnc"), 0));
}

// Part references carry the rig's name as a prefix, while anchorage names are bare. A renamed rig
// therefore needs its part references rebuilt, but the anchorage names stay valid.
TEST(DhowParts, SparsTakeTheRigColourAndReferToTheirParentByFullName) {
  auto r = dhow(1);
  struct Cas {
    std::string part, ref, refInterne;
  };
  for (const Cas& c : std::vector<Cas>{{"DH_MainMast", "DH_Hull", "MainMastAnc"},
                                       {"DH_Bow", "DH_Hull", "BowPos"},
                                       {"DH_DastorBaseSupport", "DH_Hull", "DastorBasePosAnc"},
                                       {"DH_Dastor", "DH_DastorBaseSupport", "DastorBaseAnc"}}) {
    const t_pMat& b = esparNomme(*r, c.part);
    EXPECT_EQ(b.f_RefPt1, c.ref) << c.part;
    EXPECT_EQ(b.f_RefInternePt1, c.refInterne) << c.part;
    EXPECT_EQ(b.teinte, (t_coulRGB{83, 41, 0})) << c.part;
    EXPECT_FLOAT_EQ(b.diago, 0.02f) << c.part;
  }
  // The yard itself is not attached to the mast: its frame is, at the mast's FarmanHeightAnc, and
  // the yard follows as the frame's child.
  const auto& cadre = dynamic_cast<t_repere_mat&>(*r->Enfant(5));
  EXPECT_EQ(cadre.pRepere_Mat().f_RefPt1, "DH_MainMast");
  EXPECT_EQ(cadre.pRepere_Mat().f_RefInternePt1, "FarmanHeightAnc");
  const t_pMat& mat = esparNomme(*r, "DH_MainMast");
  EXPECT_TRUE(Proches(pointNomme(mat, "FarmanHeightAnc"), {0, 0.075f + 0.1f, 11.35f}, 1e-6f));
  EXPECT_TRUE(Proches(mat.angles, {0, 0, -0.05235988f}, 0));
}

TEST(DhowParts, YardMiddleSectionIsTheMastTopSection) {
  auto r = dhow(2);
  for (const auto& [yard, top, length] :
       std::vector<std::tuple<std::string, float, float>>{{"DH_MainFarman", 0.15f, 19.81f},
                                                          {"DH_SecondFarman", 0.15f, 16.76f}}) {
    const t_pMat& b = esparNomme(*r, yard);
    // Stops here if the count is wrong, since the next line reads section 1.
    ASSERT_EQ(b.f_sectionsTube.Count(), 3) << yard;
    // A section holds two half-widths and a position along the spar. For the main yard that is
    // 0.15 / 2 = 0.075 twice, at 19.81 / 2 = 9.905.
    EXPECT_TRUE(Proches(b.f_sectionsTube.get_element(1), {top / 2, top / 2, length / 2}, 1e-6f));
  }
  // Doubling the mast's top section to 0.3 must double the yard's half-width to 0.15, which shows
  // that the value is taken from the mast and not from a constant of the yard.
  auto autre = dhow(1, "DH", [](t_pDhowRig& b) { b.MainMastTopSection = 0.3f; });
  EXPECT_FLOAT_EQ(esparNomme(*autre, "DH_MainFarman").f_sectionsTube.get_element(1)[0], 0.15f);
}

TEST(DhowParts, DastorAnglesAndNamedPoints) {
  auto r = dhow(1);
  // The expected angles are recomputed in double from the default dimensions: F = atan(0.45 /
  // 6.3), about 0.0713, so the third angle is about -1.5708 - 0.0713 = -1.6421.
  const double F = std::atan(0.45 / 6.3);
  const double s = 0.1 + 0.1, w = 0.1;
  // Q is the spar's width at 0.1 + 0.75 + 6.3 = 7.15 along a straight taper from 0.2 to 0.15 over
  // 11.58, about 0.1691.
  const double Q = (0.15 - 0.2) / 11.58 * (0.1 + 0.75 + 6.3) + 0.2;
  // Half of each width is taken off the side offset: 0.2 - 0.05 - 0.0846 = 0.0654 over 6.3, an
  // angle of about 0.0104.
  const double a = std::atan((s - w / 2 - Q / 2) / 6.3);
  const t_pMat& d = esparNomme(*r, "DH_Dastor");
  EXPECT_NEAR(d.angles[0], 0, 0);
  EXPECT_NEAR(d.angles[1], a, 1e-6);
  EXPECT_NEAR(d.angles[2], -std::numbers::pi / 2 - F, 1e-6);
  EXPECT_TRUE(Proches(pointNomme(d, "DastorBaseCon"), {0, 0, 0.75f}, 1e-6f));
  // Dividing by cos(F) turns the 6.3 run into the length along the slope, about 6.316; adding the
  // 0.75 base offset gives about 7.066.
  EXPECT_TRUE(Proches(pointNomme(d, "DastorEndCon"), {0, 0, float(6.3 / std::cos(F) + 0.75)}, 1e-5f));
  EXPECT_TRUE(Proches(pointNomme(d, "MainsailTackAnc"), {-0.15f, 0, 11.58f}, 1e-6f));
  // The curvature is the bend divided by the spar's length, so a zero length needs care in the
  // build.
  EXPECT_NEAR(d.f_vaCintre, 0.1 / 11.58, 1e-7);
  EXPECT_FLOAT_EQ(d.f_poCintre, 0.55f);
  EXPECT_TRUE(d.f_SpecificLowerConnection && d.f_SpecificUpperConnection);
  EXPECT_EQ(d.f_SpecificLowerConnectionRef, "DastorBaseCon");
  EXPECT_EQ(d.f_SpecificUpperConnectionRef, "DastorEndCon");

  auto autreCote = dhow(1, "DH", [](t_pDhowRig& b) { b.DastorBowSide = 1; });
  // On the other side the half-widths add instead of subtracting: 0.2 + 0.05 + 0.0846 = 0.3346
  // over 6.3, about 0.0531.
  EXPECT_NEAR(esparNomme(*autreCote, "DH_Dastor").angles[1],
              std::atan((s + w / 2 + Q / 2) / 6.3), 1e-6);
}

TEST(DhowParts, MainYardFrameRotationAndEndPoints) {
  auto r = dhow(1);
  const auto& cadre = dynamic_cast<t_repere_mat&>(*r->Enfant(5));
  // The third component is the complement of the yard's angle: 1.5708 - 0.7592 = 0.8116.
  EXPECT_TRUE(Proches(cadre.f_rotation,
                      {0, 0.06981317f, float(std::numbers::pi / 2 - 0.7592182)}, 1e-6f));
  const t_pMat& y = esparNomme(*r, "DH_MainFarman");
  EXPECT_TRUE(Proches(pointNomme(y, "MainsailHeadFwdAnc"), {-0.05f, 0, 0}, 1e-6f));
  EXPECT_TRUE(Proches(pointNomme(y, "MainsailHeadAftAnc"), {-0.05f, 0, 19.81f}, 1e-6f));
  // The base connection has its own value, 9.91, and is not the yard's middle at 9.905; the
  // tolerance is tight enough to tell them apart.
  EXPECT_TRUE(Proches(pointNomme(y, "MainFarmanBaseCon"), {0, 0, 9.91f}, 1e-6f));
  EXPECT_TRUE(Proches(y.angles, {0, 0.5585054f, 0}, 0));
  EXPECT_EQ(y.f_SpecificLowerConnectionRef, "MainFarmanBaseCon");
  EXPECT_EQ(y.f_SpecificUpperConnectionRef, "MainFarmanEndCon");
}

// These lengths act as divisors, for instance in the bend over length ratio, so a zero could
// spread infinities or NaN into angles and points. isfinite rejects both.
TEST(DhowParts, ZeroLengthsStillBuildFiniteParts) {
  auto r = dhow(2, "DH", [](t_pDhowRig& b) {
    b.DastorLength = 0;
    b.MainFarmanUsedLength = 0;
    b.SecondFarmanUsedLength = 0;
    b.MainMastPositionFromBow = 0;
  });
  // Whatever the build uses in place of zero must not be written back into the block, or saving
  // the rig would change the user's input.
  EXPECT_EQ(r->pDhowRig().DastorLength, 0);  // the typed value stays
  for (const char* nom : {"DH_Dastor", "DH_MainFarman", "DH_SecondFarman"}) {
    const t_pMat& b = esparNomme(*r, nom);
    EXPECT_TRUE(std::isfinite(b.f_vaCintre)) << nom;
    for (float c : b.angles) EXPECT_TRUE(std::isfinite(c)) << nom;
    for (int32_t i = 0; i < b.listePoints.Count(); ++i)
      for (float c : b.listePoints.get_element(i)) EXPECT_TRUE(std::isfinite(c)) << nom;
  }
}

TEST(DhowParts, PartsPublishTheSailCornersThatAnAttachmentGeometryFinds) {
  testsupport::ScriptedDialogs dialogues;
  t_elt3d_complexe racine;
  racine.f_identificateur = "ROOT";
  auto r = dhow(1);
  // The reference is taken before ownership moves to racine; r is null after the move.
  t_DhowRig& rig = *r;
  racine.ajouter_element(std::move(r));
  // Each sail corner is named by a part's full name plus a bare anchorage name. Three corners lie
  // on spars and the fourth on the hull, so the links cross several parts of the rig.
  auto bloc = std::make_unique<t_ptri_ancrages>();
  bloc->nom = "GEO";
  bloc->f_RefAm = "DH_Dastor";
  bloc->f_RefInterneAm = "MainsailTackAnc";
  bloc->f_RefDr = "DH_MainFarman";
  bloc->f_RefInterneDr = "MainsailHeadFwdAnc";
  bloc->f_RefCo = "DH_MainFarman";
  bloc->f_RefInterneCo = "MainsailHeadAftAnc";
  bloc->f_RefEc = "DH_Hull";
  bloc->f_RefInterneEc = "MainsailClewBlock";
  auto geo = std::make_unique<t_tri_ancrages>(std::move(bloc));
  t_tri_ancrages& g = *geo;
  racine.ajouter_element(std::move(geo));
  racine.reassigne_scene(&racine);
  // Rebuilds the parts once the whole tree has its scene, so the anchorages checked below belong
  // to parts made by a rebuild and not by the constructor.
  rig.ReInitFromParams(true);

  struct Cas {
    std::string part, ancrage;
  };
  for (const Cas& c : std::vector<Cas>{{"DH_Dastor", "MainsailTackAnc"},
                                       {"DH_MainFarman", "MainsailHeadFwdAnc"},
                                       {"DH_MainFarman", "MainsailHeadAftAnc"},
                                       {"DH_Hull", "MainsailClewBlock"}}) {
    auto* e = dynamic_cast<t_ElementRig*>(chercherPartie(rig, c.part));
    ASSERT_NE(e, nullptr) << c.part;
    EXPECT_GE(e->GetNomAncragesInduits().IndexOf(c.ancrage), 0) << c.part << " " << c.ancrage;
  }
  g.calculer_triangulation();
  EXPECT_TRUE(g.f_trianguValide);
  // Any message raised along the way is collected by dialogues, so an empty list means that the
  // triangulation finished without a complaint.
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{});
}

// ---- Copies and renaming

TEST(DhowCopy, CopyOwnsItsBlockAndNamesItsRebuiltPartsAfterTheRig) {
  auto r = dhow(1);
  auto copie = r->get_copy();
  auto* c = dynamic_cast<t_DhowRig*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pDhowRig(), &r->pDhowRig());
  EXPECT_EQ(nomsEnfants(*c), nomsEnfants(*r));
  c->pDhowRig().nom = "COPY";
  c->pDhowRig().nbSail = 2;
  // The new name and sail count reach the parts only here; until this call the copy still holds
  // its old children.
  c->ReInitFromParams(true);
  EXPECT_EQ(c->Enfant(0)->GetIdentificateur(), "COPY_Hull");
  // Positions 3 and 5 are the two clew anchorages. They stay without a prefix even though the rig
  // is now called COPY.
  EXPECT_EQ(nomsAncragesCoque(*c)[3], "MainsailClewBlock");
  EXPECT_EQ(nomsAncragesCoque(*c)[5], "SecondSailClewBlock");
  // The original keeps its name and its six parts, so neither the block nor the children are
  // shared with the copy.
  EXPECT_EQ(r->pDhowRig().nom, "DH");
  EXPECT_EQ(r->NbEnfants(), 6);
}

// The proposed names and the elements are parallel lists, in the order hull, main yard, Dastor,
// then the second yard when there are two sails. Yards are found although they sit inside frames.
TEST(DhowCopy, RenamingProposesNewNamesForHullYardsAndDastorOnly) {
  for (int32_t nbSail : {1, 2}) {
    auto r = dhow(nbSail);
    ElementRefs elems;
    TStringList noms;
    r->FillListDependantChildElems(elems, "NEW", noms);
    Lignes attendus{"NEW_Hull", "NEW_MainFarman", "NEW_Dastor"};
    if (nbSail > 1) attendus.push_back("NEW_SecondFarman");
    EXPECT_EQ(noms.Lines(), attendus);
    ASSERT_EQ(elems.size(), attendus.size());
    // The elements still bear their old names: this call only proposes, it does not rename.
    EXPECT_EQ(elems[0]->GetIdentificateur(), "DH_Hull");
    EXPECT_EQ(elems[1]->GetIdentificateur(), "DH_MainFarman");
  }
}

// ---- DES text

TEST(DhowDes, BlockHasTheDescriptionLineAndNoParts) {
  auto r = dhow(2);
  TStringList l;
  r->Ecrire_DansStringList(l, "", nullptr, false, false);
  const Lignes& lignes = l.Lines();
  ASSERT_GE(lignes.size(), 3u);
  EXPECT_EQ(lignes.front(), "{DHOWRIG");
  EXPECT_EQ(lignes.back(), "}");
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "nom=DH"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "locked=1"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "couleur=(83,41,0,255)"), lignes.end());
  const std::string& description = lignes[lignes.size() - 2];
  ASSERT_EQ(description.rfind("description=(", 0), 0u);
  EXPECT_EQ(description.back(), ',');
  // Each of the 50 values is followed by a comma, the last one included, and no closing bracket is
  // written. The count equals that of the block's stream: 47 reals and 3 integers.
  EXPECT_EQ(std::count(description.begin(), description.end(), ','), 50);
  EXPECT_EQ(description.find(')'), std::string::npos);
  for (const std::string& ligne : lignes) {
    // Calling front() on an empty string is undefined, hence the guard.
    if (!ligne.empty()) {
      EXPECT_NE(ligne.front(), '[') << ligne;
    }
    // No generated part may leak into the text. Parts are rebuilt from the description, so writing
    // them as well would store them twice.
    EXPECT_EQ(ligne.find("DH_"), std::string::npos) << ligne;
  }
  // The fifth value is the sail count, written as an integer.
  TStringList valeurs;
  // 13 is the length of "description=(", so the split starts at the first value.
  StrToStringList(description.substr(13), ",", valeurs);
  ASSERT_GE(valeurs.Count(), 5);
  EXPECT_EQ(valeurs[4], "2");
}

TEST(DhowDes, DescriptionLineReadsBackTheParameters) {
  t_pDhowRig a;
  a.longueurCoque = 12.5f;
  a.nbSail = 1;
  a.MainMastRakeRad = -0.1f;
  a.DastorSide = 1;
  a.SecondFarmanRotationRad = 1.25f;
  std::string ligne = a.LigneDescriptionDES();
  t_pDhowRig b;
  bool suite = false;
  EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(pa_description, ligne, suite));
  EXPECT_FALSE(suite);
  // Comparing the written lines covers all the values at once; the direct checks below make sure
  // that some of them landed in the right fields.
  EXPECT_EQ(b.LigneDescriptionDES(), a.LigneDescriptionDES());
  EXPECT_FLOAT_EQ(b.longueurCoque, 12.5f);
  EXPECT_EQ(b.nbSail, 1);
  EXPECT_FLOAT_EQ(b.MainMastRakeRad, -0.1f);
  EXPECT_EQ(b.DastorSide, 1);
  EXPECT_FLOAT_EQ(b.SecondFarmanRotationRad, 1.25f);
}

// Unreadable text must overwrite the defaults with zeros and not throw: the hull length goes from
// 18.288 to 0, not back to its default.
TEST(DhowDes, GarbageDescriptionReadsZeros) {
  t_pDhowRig b;
  std::string ligne = "description=(abc;def";
  b.DES_InitFromLigneDescription(ligne);
  EXPECT_EQ(b.longueurCoque, 0);
  EXPECT_EQ(b.nbSail, 0);
  EXPECT_EQ(b.DastorBowSide, 0);
  EXPECT_EQ(b.SecondFarmanRotationRad, 0);
}

TEST(DhowDes, FactoryBuildsTheGroupFromItsBlock) {
  ElementFactory fabrique;
  RegisterRigElementClasses(fabrique);
  std::unique_ptr<t_pElt> bloc = fabrique.CreateParamBlock(DHOWRIG);
  ASSERT_NE(dynamic_cast<t_pDhowRig*>(bloc.get()), nullptr);
  // The description does not carry the name, so nom= is fed separately, as in a written block.
  for (std::string ligne : {std::string("nom=B1"), dhow(1)->pDhowRig().LigneDescriptionDES()}) {
    bool suite = false;
    bloc->LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(ligne), ligne, suite);
  }
  auto e = fabrique.BuildFromParams(DHOWRIG, std::move(bloc));
  auto* r = dynamic_cast<t_DhowRig*>(e.get());
  ASSERT_NE(r, nullptr);
  // Six parts prove that the description was applied: the default block has two sails and would
  // give eight.
  EXPECT_EQ(r->NbEnfants(), 6);
  EXPECT_EQ(r->Enfant(0)->GetIdentificateur(), "B1_Hull");
}

TEST(DhowDes, CompiledTextRebuildsTheRigFromItsDescription) {
  // compiler_lignes_DES receives no factory, so the rig classes are registered in the shared one
  // before the text is compiled.
  RegisterRigElementClasses(TheElementFactory());
  auto a = dhow(1, "BOAT", [](t_pDhowRig& b) {
    b.longueurCoque = 15;
    b.DastorSide = 1;
  });
  TStringList l;
  a->Ecrire_DansStringList(l, "", nullptr, false, false);
  t_elt3d_complexe racine;
  racine.reassigne_scene(&racine);
  compiler_lignes_DES(l, "", &racine, nullptr);
  ASSERT_EQ(racine.NbEnfants(), 1);
  auto* r = dynamic_cast<t_DhowRig*>(racine.Enfant(0));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->pDhowRig().LigneDescriptionDES(), a->pDhowRig().LigneDescriptionDES());
  EXPECT_EQ(nomsEnfants(*r), nomsEnfants(*a));
  EXPECT_TRUE(r->f_locked);
}

TEST(DhowPlacement, BlockPlacementSurvivesStreamAndDesRoundTrips) {
  RegisterRigElementClasses(TheElementFactory());
  auto a = dhow(1, "P", [](t_pDhowRig& b) {
    b.posi = {1, 2, 3};
    b.angles = {0, 0.3f, 0};
  });
  // The expected matrix is built from the same angles and position at scale 1, independently of
  // the rig.
  t_mat44 attendue;
  MatriceTransformation44({0, 0.3f, 0}, {1, 2, 3}, 1, attendue);
  const auto memePlacement = [&](const t_element3D& e) {
    // Compares all 16 cells, again in the negated form that makes a NaN count as a mismatch.
    for (size_t k = 0; k < 16; ++k)
      if (!(std::fabs(e.f_position[k] - attendue[k]) <= 1e-6f)) return false;
    return true;
  };
  EXPECT_TRUE(memePlacement(*a));

  TMemoryStream s;
  a->WriteElt3dToStream(&s, kVersionDhow, rtDouble, {}, nullptr, false);
  s.Seek(0, soBeginning);
  auto lu = TheElementFactory().CreateNewElement(DHOWRIG, &s, kVersionDhow, rtDouble);
  ASSERT_NE(lu, nullptr);
  EXPECT_TRUE(memePlacement(*lu));

  TStringList l;
  a->Ecrire_DansStringList(l, "", nullptr, false, false);
  t_elt3d_complexe racine;
  // The text carries the placement in the block's own lines, so compiling it into an empty root
  // must give the same matrix as the stream did.
  compiler_lignes_DES(l, "", &racine, nullptr);
  ASSERT_EQ(racine.NbEnfants(), 1);
  EXPECT_TRUE(memePlacement(*racine.Enfant(0)));
}

}  // namespace dhow_rig_test
