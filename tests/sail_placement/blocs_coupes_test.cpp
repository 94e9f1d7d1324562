// A parameter block cut short, for every geometry kind whose record is tested byte by
// byte: the block reader raises the read error, and an element reading it keeps its block.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/stream_primitives.h"
#include "placement_fixtures.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/tri_genois3.h"
#include "sail_placement/tri_genois4.h"
#include "sail_placement/tri_genois5.h"
#include "sail_placement/tri_genois6.h"
#include "sail_placement/tri_gv3.h"
#include "sail_placement/tri_gv4.h"
#include "support/scripted_dialogs.h"

namespace blocs_coupes_test {

using namespace placementtest;

// One kind: its element and block, its full block, the cuts tried on the block reader
// alone, and the default block the element keeps.
struct Gv3 {
  using Element = t_tri_gv3;
  using Bloc = t_ptri_gV3;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGv3(); }
  // The width is ignored because the single cut, the last byte, is the same at each width.
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGV3().f_P, 10); }
};

struct Gv4 {
  using Element = t_tri_gv4;
  using Bloc = t_ptri_gV4;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGv4(); }
  // Three cuts, tried one by one: the last byte, one real plus two bytes, and 40 bytes. With a
  // 4-byte real the second removes 6 bytes, so the read ends inside an earlier field than the
  // first cut does. The full record must be longer than 40 bytes at each width, or no shortened
  // copy could be made.
  static std::vector<int64_t> Coupes(t_ReelTypeEnum rt) { return {1, int64_t(ReelSize(rt)) + 2, 40}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGV4().f_Luff2Block, 10.1f); }
};

struct Cordes {
  using Element = t_tri_Cordes;
  using Bloc = t_ptri_cordes;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletCordes(); }
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriCordes().f_Bo, 3.4f); }
};

struct Genois3 {
  using Element = t_tri_genois3;
  using Bloc = t_ptri_genois3;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGenois3(); }
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGenois3().f_Lp, 3.43f); }
};

struct Genois4 {
  using Element = t_tri_genois4;
  using Bloc = t_ptri_genois4;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGenois4(); }
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGenois4().f_LP, 5.6f); }
};

struct Genois5 {
  using Element = t_tri_genois5;
  using Bloc = t_ptri_genois5;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGenois5(); }
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGenois5().c1_MaxHoist, 9.2f); }
};

struct Genois6 {
  using Element = t_tri_genois6;
  using Bloc = t_ptri_genois6;
  static std::unique_ptr<Bloc> Complet() { return BlocCompletGenois6(); }
  static std::vector<int64_t> Coupes(t_ReelTypeEnum) { return {1}; }
  static void ExpectBlocGarde(Element& geo) { EXPECT_EQ(geo.pTriGenois6().c_LP, 2.7f); }
};

// The dialogs member is constructed before the test body and destroyed after it, so it is in place
// while the elements are built and read.
template <class Genre>
class BlocCoupe : public ::testing::Test {
protected:
  testsupport::ScriptedDialogs dialogues_;
};

using Genres = ::testing::Types<Gv3, Gv4, Cordes, Genois3, Genois4, Genois5, Genois6>;
// Each type listed gets its own run of the test. A new kind needs a struct with the same five
// names: Element, Bloc, Complet, Coupes and ExpectBlocGarde.
TYPED_TEST_SUITE(BlocCoupe, Genres);

TYPED_TEST(BlocCoupe, RaisesBeforeAnythingIsStored) {
  using Element = typename TypeParam::Element;
  using Bloc = typename TypeParam::Bloc;
  // The width of the reals changes the record's length, and so the field where a cut falls.
  for (const t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(rt));
    TMemoryStream s;
    TypeParam::Complet()->WriteToStream(s, kVersion, rt);
    for (const int64_t coupe : TypeParam::Coupes(rt)) {
      SCOPED_TRACE(coupe);
      TMemoryStream court;
      // The copy starts at the current position, which the write or the previous cut has moved, so
      // the full record is rewound for each cut.
      s.SetPosition(0);
      court.CopyFrom(s, s.Size() - coupe);
      court.SetPosition(0);
      EXPECT_THROW(Bloc(court, kVersion, rt), EReadError);
    }

    // The full record is shortened in place only now, since the cuts above are all measured from
    // its whole length.
    s.SetSize(s.Size() - 1);
    Element geo;
    // The address of the default block, kept to show that the failed read does not replace it.
    const t_pElt* avant = geo.pTri();
    s.SetPosition(0);
    EXPECT_THROW(geo.ReadDataFromStream(s, kVersion, rt, {}), EReadError);
    EXPECT_EQ(geo.pTri(), avant);
    // The same address would not reveal a block overwritten in place, so one field must also still
    // have its default value.
    TypeParam::ExpectBlocGarde(geo);
  }
}

}  // namespace blocs_coupes_test
