// Point-curve links: reset values, copies, the 520-byte record and the list.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/zones/liens_points_courbes.h"

namespace liens_points_courbes_test {

// Checks a point-curve link and the list that holds such links: what reset and copy leave in a
// link, the bytes one link writes, and how the list adds, finds, removes and reloads links. Links
// come from one helper that gives them made-up curve addresses, compared here but not
// dereferenced. The stream tests write to a memory stream and rewind it before loading, because
// reading goes on from the current position. The curve pointers are not restored by a load, so
// they come back null.
constexpr const char* kFutur = "01015000";

std::unique_ptr<t_LienPointsCourbes> Lien(const std::string& bouge, const std::string& ref, int32_t a, int32_t b) {
  auto l = std::make_unique<t_LienPointsCourbes>();
  l->f_CurveIdToMove_NOTUSEDANYMORE = bouge;
  l->f_CurveIdRef_NOTUSEDANYMORE = ref;
  l->f_PointIdToMove = a;
  l->f_PointIdRef = b;
  // The two addresses differ, so a copy that swapped the curves would show, and they are non-null,
  // so a reset to null shows too.
  l->f_CurveToMove = reinterpret_cast<t_couture*>(0x100);
  l->f_CurveRef = reinterpret_cast<t_couture*>(0x200);
  return l;
}

TEST(LienPointsCourbes, ResetCopyAndRecord) {
  t_LienPointsCourbes vierge;
  EXPECT_EQ(vierge.f_PointIdToMove, -1);
  EXPECT_EQ(vierge.f_PointIdRef, -1);
  EXPECT_EQ(vierge.f_CurveToMove, nullptr);
  EXPECT_EQ(vierge.f_CurveIdRef_NOTUSEDANYMORE, "");

  auto source = Lien("Seam 1", "Batten 2", 3, 1);
  auto copie = t_LienPointsCourbes::copie(*source);
  EXPECT_EQ(copie->f_CurveIdToMove_NOTUSEDANYMORE, "Seam 1");
  EXPECT_EQ(copie->f_PointIdRef, 1);
  // The copy shares the curves with its source; only the pointers are duplicated.
  EXPECT_EQ(copie->f_CurveToMove, source->f_CurveToMove);
  EXPECT_EQ(copie->f_CurveRef, source->f_CurveRef);
  copie->RAZ();
  EXPECT_EQ(copie->f_CurveRef, nullptr);
  EXPECT_EQ(copie->f_PointIdToMove, -1);

  for (t_ReelTypeEnum rt : {rtSingle, rtExtended}) {
    TMemoryStream s;
    source->EcrireSurStream(s, kFutur, rt);
    const std::vector<uint8_t>& o = s.Bytes();
    // 520 = 2 × 256 for the two names + 2 × 4 for the two point ids, at both real widths.
    ASSERT_EQ(o.size(), 520u);
    EXPECT_EQ(o[0], 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o[1]), 6), "Seam 1");
    // The second name starts at byte 256 whatever the length of the first; 8 is the length of
    // "Batten 2".
    EXPECT_EQ(o[256], 8);
    // The ids 3 and 1 as little-endian 32-bit integers, the point to move first.
    EXPECT_EQ((std::vector<uint8_t>(o.begin() + 512, o.end())), (std::vector<uint8_t>{3, 0, 0, 0, 1, 0, 0, 0}));
  }
}

TEST(ListeLienPointsCourbes, VerbsOutsideTheList) {
  t_ListeLienPointsCourbes l;
  EXPECT_EQ(l.ajouter(Lien("a", "b", 1, 2)), 0);
  EXPECT_EQ(l.ajouter(Lien("c", "d", 3, 4)), 1);
  // An index outside the list gives null instead of throwing, and removing at such an index is
  // ignored.
  EXPECT_EQ(l.get_element(-1), nullptr);
  EXPECT_EQ(l.get_element(2), nullptr);
  EXPECT_EQ(l.get_element(1)->f_PointIdToMove, 3);
  l.supprimer(-1);
  l.supprimer(2);
  EXPECT_EQ(l.Count(), 2);
  l.supprimer(0);
  ASSERT_EQ(l.Count(), 1);
  EXPECT_EQ(l.get_element(0)->f_PointIdToMove, 3);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(ListeLienPointsCourbes, Stream) {
  t_ListeLienPointsCourbes vide;
  TMemoryStream s0;
  vide.EcrireSurStream(s0, kFutur, rtSingle);
  EXPECT_EQ(s0.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));

  t_ListeLienPointsCourbes l;
  l.ajouter(Lien("Luff", "Batten 1", 0, 1));
  l.ajouter(Lien("", "Batten 2", 5, 0));
  // Empty names and the id -1 are legal values and must survive the round trip.
  l.ajouter(Lien("Leech", "", -1, 7));
  TMemoryStream s;
  l.EcrireSurStream(s, kFutur, rtDouble);
  EXPECT_EQ(s.Size(), 4 + 3 * 520);
  s.Seek(0, soBeginning);
  t_ListeLienPointsCourbes lu;
  lu.ajouter(Lien("old", "old", 9, 9));  // reading empties the list first
  lu.LoadFromStream(s, kFutur, rtDouble);
  EXPECT_EQ(s.Position(), s.Size());
  ASSERT_EQ(lu.Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const t_LienPointsCourbes& a = *l.get_element(i);
    const t_LienPointsCourbes& b = *lu.get_element(i);
    EXPECT_EQ(a.f_CurveIdToMove_NOTUSEDANYMORE, b.f_CurveIdToMove_NOTUSEDANYMORE);
    EXPECT_EQ(a.f_CurveIdRef_NOTUSEDANYMORE, b.f_CurveIdRef_NOTUSEDANYMORE);
    EXPECT_EQ(a.f_PointIdToMove, b.f_PointIdToMove);
    EXPECT_EQ(a.f_PointIdRef, b.f_PointIdRef);
    EXPECT_EQ(b.f_CurveToMove, nullptr);
    EXPECT_EQ(b.f_CurveRef, nullptr);
  }
}

TEST(ListeLienPointsCourbes, BadCounts) {
  // A zero or negative count reads as an empty list, and the link added before the load is still
  // dropped.
  for (int32_t n : {0, -5}) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    s.Seek(0, soBeginning);
    t_ListeLienPointsCourbes l;
    l.ajouter(Lien("x", "y", 1, 1));
    l.LoadFromStream(s, kFutur, rtSingle);
    EXPECT_EQ(l.Count(), 0) << n;
  }
  TMemoryStream s;
  WriteIntegerToStream(s, 2);
  Lien("a", "b", 1, 2)->EcrireSurStream(s, kFutur, rtSingle);
  s.Seek(0, soBeginning);
  t_ListeLienPointsCourbes l;
  EXPECT_THROW(l.LoadFromStream(s, kFutur, rtSingle), EReadError);
  // Two announced records need 1040 bytes and only 520 follow, so the load gives up right after
  // the 4-byte count, before it consumes or keeps the first link.
  EXPECT_EQ(s.Position(), 4);
  EXPECT_EQ(l.Count(), 0);
}

}  // namespace liens_points_courbes_test
