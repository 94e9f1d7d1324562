/*
 * Tests two list types: one of four-byte colours, held by value and streamed, and one of elements,
 * which it owns. The colour tests fix the stream layout, the index rules and the refusal of an
 * impossible count. The element test follows ownership with a counter that each destroyed element
 * increments, so a leak or an early release shows as a wrong number.
 */
#include "scene/element_lists.h"

#include <gtest/gtest.h>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "test_elements.h"

using testscene::t_EltNu;

namespace {

const t_chaine8 kVersion("01012025");

TEST(ListeCoul4Byte, WritesACountAndFourBytesPerColour) {
  t_liste_coul4Byte couleurs;
  couleurs.ajouter({1, 2, 3, 4});
  couleurs.ajouter({250, 251, 252, 253});
  TMemoryStream s;
  couleurs.WriteToStream(s, rtDouble, kVersion);
  // An eight-byte count, low byte first, is followed by four bytes per colour: 8 + 2 * 4 = 16. The
  // real width passed in has no effect on the colours.
  EXPECT_EQ(s.Bytes(),
            (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 250, 251, 252, 253}));

  t_liste_coul4Byte lue;
  lue.ajouter({9, 9, 9, 9});  // reading starts from an empty list
  s.SetPosition(0);
  lue.ReadFromStream(s, rtDouble, kVersion);
  EXPECT_EQ(lue.Items(), couleurs.Items());
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(ListeCoul4Byte, SetPastTheEndAppendsOneColour) {
  t_liste_coul4Byte couleurs;
  couleurs.ajouter({1, 1, 1, 1});
  // Index 7 in a list of one does not leave a gap: the colour lands at index 1, so index 2 is
  // still out of range.
  couleurs.set_element(7, {2, 2, 2, 2});
  couleurs.set_element(0, {3, 3, 3, 3});
  EXPECT_EQ(couleurs.Items(), (std::vector<t_coul4Byte>{{3, 3, 3, 3}, {2, 2, 2, 2}}));
  EXPECT_THROW(couleurs.get_element(2), EListError);
  EXPECT_THROW(couleurs.set_element(-1, {0, 0, 0, 0}), EListError);
}

TEST(ListeCoul4Byte, ACountBeyondTheBytesLeftFailsBeforeReserving) {
  // Eight bytes follow the count, enough for two colours. A count of 3 would need twelve, -1 is no
  // count, and 2^60 would ask for a huge reservation if it were believed.
  for (int64_t nb : {int64_t(3), int64_t(-1), int64_t(1) << 60}) {
    TMemoryStream s;
    WriteInt64ToStream(s, nb);
    for (int i = 0; i < 8; ++i) WriteByteToStream(s, 7);  // room for two colours only
    s.SetPosition(0);
    t_liste_coul4Byte couleurs;
    EXPECT_THROW(couleurs.ReadFromStream(s, rtSingle, kVersion), EReadError) << nb;
  }
}

// An element that reports its destruction.
struct t_EltCompte : t_EltNu {
  int* f_detruits;
  explicit t_EltCompte(int* p_detruits) : f_detruits(p_detruits) {}
  ~t_EltCompte() override { ++*f_detruits; }
};

TEST(ListeElements3d, RemovingHandsTheElementBackAndEmptyingFreesIt) {
  // Declared before the list so that it outlives it: element destructors write to this counter.
  int detruits = 0;
  t_liste_elements_3d liste;
  auto a = std::make_unique<t_EltCompte>(&detruits);
  // The raw address is kept for the comparisons because the unique_ptr is emptied by the move.
  t_element3D* pa = a.get();
  EXPECT_EQ(liste.ajouter(std::move(a)), 0);
  EXPECT_EQ(liste.ajouter(std::make_unique<t_EltCompte>(&detruits)), 1);
  EXPECT_EQ(liste.ajouter(std::make_unique<t_EltCompte>(&detruits)), 2);

  std::unique_ptr<t_element3D> rendu = liste.retirer(pa);
  EXPECT_EQ(rendu.get(), pa);
  EXPECT_EQ(liste.Count(), 2);
  EXPECT_EQ(liste.retirer(pa), nullptr);  // no longer there
  EXPECT_EQ(liste.retirer_at_indice(2), nullptr);
  EXPECT_EQ(liste.retirer_at_indice(-1), nullptr);
  EXPECT_EQ(detruits, 0);

  liste.set_element(0, std::move(rendu));  // replaces (and frees) the first
  EXPECT_EQ(detruits, 1);
  EXPECT_EQ(liste.get_element(0), pa);
  liste.set_element(5, std::make_unique<t_EltCompte>(&detruits));  // appends
  EXPECT_EQ(liste.Count(), 3);

  // The three elements leave the list alive, so the counter stays at 1. Putting them back and
  // calling vider frees them, which brings it to 1 + 3 = 4.
  std::vector<std::unique_ptr<t_element3D>> tous = liste.vider_sans_detruire();
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(tous.size(), 3u);
  EXPECT_EQ(detruits, 1);
  for (auto& e : tous) liste.ajouter(std::move(e));
  liste.vider();
  EXPECT_EQ(detruits, 4);
  EXPECT_THROW(liste.get_element(0), EListError);
}

}  // namespace
