/*
 * Stores a skeleton, panel groups, cloth groups and sail properties in a container, then opens
 * each section by its tag and reads it with the object's own loader. The version and the real type
 * must agree on both sides, so the loaders take both from the reopened container. Objects are
 * compared by writing them again and matching the bytes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/container/ke_stream.h"
#include "platform/streams.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_groupeLaize.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/sail_fixtures.h"
#include "support/scripted_dialogs.h"

namespace sail_sections_test {

using Bytes = std::vector<uint8_t>;

// Comparing written forms also works for rtSingle, where the values read back may have lost
// digits: both sides are rounded the same way.
template <class T>
Bytes Written(const T& object, const t_chaine8& version, t_ReelTypeEnum reel) {
  TMemoryStream s;
  object.ecrire_sur_stream(s, version, reel);
  return s.Bytes();
}

// The sail's section objects stored through the raw sections and read back by their own
// readers, in the order the sail writes them.
TEST(ContainerSailSections, SectionObjectsRoundTripInTheProgramsForm) {
  // Lives through all four combinations of compression and real type; its texts must still be
  // empty after each round trip.
  testsupport::ScriptedDialogs dialogs;
  std::unique_ptr<t_skeleton> skeleton = testsupport::LoadSkeleton(testsupport::CamberedSailDesign());
  ASSERT_NE(skeleton, nullptr);
  t_proprietesVoile props;
  props.f_commentaireDesign = "Cruising main, 2 reefs";
  props.f_FabSheet_Customer = "Club nautique";
  t_liste_GroupeLaize panels;
  panels.set_element(0, "Body");
  panels.set_element(1, "Head");
  t_listeGroupTissu cloths;
  t_groupTissu g;
  g.nom = "Main cloth";
  g.tissu = "DCX 380";
  cloths.Ajouter(g);

  for (bool compresse : {true, false}) {
    for (t_ReelTypeEnum reel : {rtSingle, rtDouble}) {
      SCOPED_TRACE(std::to_string(compresse) + " " + std::to_string(reel));
      TMemoryStream flux;
      {
        // The inner block ends the writer's life before a reader opens the same stream.
        t_streamKE c(&flux, nullptr, "", reel, true, compresse);
        const t_chaine8 v = c.VersionFichier();
        auto store = [&](t_balise tag, const Bytes& b) {
          TMemoryStream s;
          s.WriteBuffer(b.data(), int64_t(b.size()));
          c.EcrireSection(tag, s);
        };
        store(k_skeleton, Written(*skeleton, v, reel));
        store(k_ListeGroupLaize, Written(panels, v, reel));
        store(k_ListeGroupTissu, Written(cloths, v, reel));
        store(k_proprietesVoile, Written(props, v, reel));
      }
      // Opened with rtSingle and no compression whatever was written, so the real type checked
      // below has to come from the stream.
      t_streamKE c(&flux, nullptr, "", rtSingle, false, false);
      const t_chaine8 v = c.VersionFichier();
      EXPECT_EQ(v.Text(), "11122025");
      EXPECT_EQ(c.TypeReel(), reel);

      // Written last but opened first: a section is found by its tag, not by its place.
      std::unique_ptr<TStream> s = c.OuvrirSection(k_proprietesVoile);
      ASSERT_NE(s, nullptr);
      auto propsLu = t_proprietesVoile::LoadPropFromStream(*s, v, c.TypeReel());
      EXPECT_EQ(propsLu->f_commentaireDesign, "Cruising main, 2 reefs");
      EXPECT_EQ(Written(*propsLu, v, reel), Written(props, v, reel));

      s = c.OuvrirSection(k_ListeGroupLaize);
      ASSERT_NE(s, nullptr);
      auto panelsLu = t_liste_GroupeLaize::LoadFromStream(*s, v, c.TypeReel());
      EXPECT_EQ(Written(*panelsLu, v, reel), Written(panels, v, reel));

      s = c.OuvrirSection(k_ListeGroupTissu);
      ASSERT_NE(s, nullptr);
      auto cloths2 = t_listeGroupTissu::LoadFromStream(*s, v, c.TypeReel());
      EXPECT_EQ(Written(*cloths2, v, reel), Written(cloths, v, reel));

      // Stored under k_skeleton and asked for as k_Forme; both tags must lead to the same section.
      s = c.OuvrirSection(k_Forme);
      ASSERT_NE(s, nullptr);
      auto skeletonLu = t_skeleton::loadfromStream(nullptr, *s, v, c.TypeReel());
      ASSERT_NE(skeletonLu, nullptr);
      EXPECT_EQ(Written(*skeletonLu, v, reel), Written(*skeleton, v, reel));
      s.reset();
      EXPECT_TRUE(dialogs.texts().empty());
    }
  }
}

}  // namespace sail_sections_test
