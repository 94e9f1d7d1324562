/*
 * Checks the parameter block that concrete scene elements carry, mostly by running the same
 * assertions over a table of default-built elements. Kinds supplies a name and a creator for each
 * class, and SCOPED_TRACE puts that name on a failure inside the loops. The tests look at the
 * block through its address, its fields and its streamed bytes, to tell a shared block from an
 * equal one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/streams.h"
#include "scene/ancrage.h"
#include "scene/cable.h"
#include "scene/camera.h"
#include "scene/catenoide.h"
#include "scene/elt_note.h"
#include "scene/fichier3d.h"
#include "scene/maillage_dxf.h"
#include "scene/maillage_rig.h"
#include "scene/picture_mapping.h"
#include "scene/solides.h"
#include "scene/surf4p.h"
#include "scene/tube.h"

namespace element_a_bloc_test {

struct Kind {
  const char* name;
  std::function<std::unique_ptr<t_element3D>()> create;
};

template <class T>
Kind KindOf(const char* name) {
  // The lambda converts to the base pointer explicitly, so one std::function type serves each T; T
  // needs a default constructor.
  return {name, [] { return std::unique_ptr<t_element3D>(std::make_unique<T>()); }};
}

std::vector<Kind> Kinds() {
  return {KindOf<t_Cone>("cone"),           KindOf<t_DemiCone>("half cone"),     KindOf<t_CUBE>("box"),
          KindOf<t_Carre>("square"),        KindOf<t_Tube>("tube"),              KindOf<t_fichier>("file"),
          KindOf<t_EltNote>("note"),        KindOf<t_DXFMesh>("DXF mesh"),       KindOf<t_Mesh>("rig mesh"),
          KindOf<t_Catenoide>("catenoid"),  KindOf<t_Camera>("camera"),          KindOf<t_Cable>("cable"),
          KindOf<t_Ancrage>("anchor"),      KindOf<t_PictureMapping>("picture"), KindOf<t_Surf4P>("4-point surface")};
}

// Comparing streamed bytes covers whatever the block writes, so no list of fields has to be kept
// up here. Both sides must use the same version and real width.
std::vector<uint8_t> BlockBytes(const t_pElt& bloc) {
  TMemoryStream stream;
  bloc.WriteToStream(stream, "12062025", rtDouble);
  return stream.Bytes();
}

TEST(ElementWithBlock, ConstAndMutableAccessHandOutTheOneBlock) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<t_element3D> e = k.create();
    const t_element3D& lecture = *e;
    ASSERT_NE(lecture.GetPElt(), nullptr);
    EXPECT_EQ(e->GetPElt(), lecture.GetPElt());
  }
}

TEST(ElementWithBlock, CopyHasItsOwnBlockWithTheSameRecord) {
  for (const Kind& k : Kinds()) {
    SCOPED_TRACE(k.name);
    std::unique_ptr<t_element3D> source = k.create();
    // Values are set by hand so that a copy left with a default block would differ in the bytes.
    source->GetPElt()->nom = "source block";
    source->GetPElt()->posi = {1.5f, -2, 0.25f};
    std::unique_ptr<t_element3D> copy = source->get_copy();
    ASSERT_NE(copy, nullptr);
    // typeid looks at the dynamic type, which catches a copy built as a base class.
    EXPECT_EQ(typeid(*copy), typeid(*source));
    ASSERT_NE(copy->GetPElt(), nullptr);
    EXPECT_NE(copy->GetPElt(), source->GetPElt());
    EXPECT_EQ(BlockBytes(*copy->GetPElt()), BlockBytes(*source->GetPElt()));

    copy->GetPElt()->nom = "changed in the copy";
    EXPECT_EQ(source->GetPElt()->nom, "source block");
  }
}

TEST(ElementWithBlock, CopyFromAnotherKindKeepsTheOwnBlock) {
  t_Cone cone;
  cone.pCone().nom = "cone block";
  t_CUBE box;
  box.pCube().nom = "box block";
  // A box is not a cone, so the cone's name must survive the call.
  cone.copie(box);
  EXPECT_EQ(cone.pCone().nom, "cone block");
  // A half cone is a cone: its block is taken.
  t_DemiCone demi;
  demi.pCone().nom = "half cone block";
  cone.copie(demi);
  EXPECT_EQ(cone.pCone().nom, "half cone block");
}

}  // namespace element_a_bloc_test
