// Panel infos: defaults, stream gates and layout, copies, list verbs, bad input.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/zones/infos_panneau.h"

namespace infos_panneau_test {

// Checks the settings kept for a panel, and the list that holds them: defaults, bytes on the
// stream, what each version stamp stores, copies, and the refusal of bad counts. A record with
// unusual values is written to memory, read back and compared field by field. A field that a stamp
// does not store comes back with its default, so the filled record shows which ones were carried.
// Neither the stamp nor the real width is in the bytes, so the caller must read with the pair used
// for writing. The stamp declared here is later than the gates under test.
constexpr const char* kFutur = "01015000";

// A record with every stored field away from its default.
t_infoPanneau Rempli() {
  t_infoPanneau i;
  i.f_positionDroitFil = PDF_DIRECTION;
  i.f_directionDroitFil = 2;
  // The reals in this record are exact binary fractions, so they survive any of the stream widths
  // and can be compared for equality.
  i.f_offsetAngleDroitFil = 0.25f;
  i.f_GroupeTissu = "Dacron 8oz";
  // Set although the stream does not carry it, so that the round trip can show it coming back
  // false.
  i.f_GroupeTissuFromScript = true;
  i.f_InTovrelXCutScript = true;
  i.f_FilmWidth = 1.5f;
  i.f_FilmOverlapWidth = 0.125f;
  i.f_NumberOfFilmPanelsPerSection = 4;
  i.f_SectionOutlineMargin = 0.0625f;
  i.f_FlipPanel = true;
  i.f_RotatePanel = 0.5f;
  i.f_ThreadPatch = true;
  i.f_QtyPanel = 3;
  return i;
}

std::vector<uint8_t> Ecrire(const t_infoPanneau& i, const t_chaine8& stamp, t_ReelTypeEnum rt) {
  TMemoryStream s;
  i.EcrireSurStream(s, stamp, rt);
  return s.Bytes();
}

std::unique_ptr<t_infoPanneau> Lire(std::vector<uint8_t> octets, const t_chaine8& stamp, t_ReelTypeEnum rt,
                                    int64_t* pv_reste = nullptr) {
  TMemoryStream s;
  s.SetBytes(std::move(octets));
  auto i = t_infoPanneau::LoadFromStream(s, stamp, rt);
  // Bytes the reader did not consume; 0 means that its gates agree with the writer's.
  if (pv_reste) *pv_reste = s.Size() - s.Position();
  return i;
}

// Leaves out the from-script mark and the two source pointers, which a stream does not restore.
void ExpectStoredFieldsEqual(const t_infoPanneau& a, const t_infoPanneau& b) {
  EXPECT_EQ(a.f_positionDroitFil, b.f_positionDroitFil);
  EXPECT_EQ(a.f_directionDroitFil, b.f_directionDroitFil);
  EXPECT_EQ(a.f_offsetAngleDroitFil, b.f_offsetAngleDroitFil);
  EXPECT_EQ(a.f_GroupeTissu, b.f_GroupeTissu);
  EXPECT_EQ(a.f_InTovrelXCutScript, b.f_InTovrelXCutScript);
  EXPECT_EQ(a.f_FilmWidth, b.f_FilmWidth);
  EXPECT_EQ(a.f_FilmOverlapWidth, b.f_FilmOverlapWidth);
  EXPECT_EQ(a.f_NumberOfFilmPanelsPerSection, b.f_NumberOfFilmPanelsPerSection);
  EXPECT_EQ(a.f_SectionOutlineMargin, b.f_SectionOutlineMargin);
  EXPECT_EQ(a.f_FlipPanel, b.f_FlipPanel);
  EXPECT_EQ(a.f_RotatePanel, b.f_RotatePanel);
  EXPECT_EQ(a.f_ThreadPatch, b.f_ThreadPatch);
  EXPECT_EQ(a.f_QtyPanel, b.f_QtyPanel);
}

TEST(InfoPanneau, CreateGivesTheDefaults) {
  t_infoPanneau i;
  EXPECT_EQ(i.f_positionDroitFil, PDF_DEBUT_OU_EXTREMITE);
  EXPECT_EQ(i.f_directionDroitFil, 0);
  EXPECT_EQ(i.f_GroupeTissu, "");
  EXPECT_FALSE(i.f_InTovrelXCutScript);
  // In the four film values -1 means not given, which keeps it apart from a real 0.
  EXPECT_EQ(i.f_FilmWidth, -1);
  EXPECT_EQ(i.f_FilmOverlapWidth, -1);
  EXPECT_EQ(i.f_NumberOfFilmPanelsPerSection, -1);
  EXPECT_EQ(i.f_SectionOutlineMargin, -1);
  EXPECT_FALSE(i.f_FlipPanel);
  EXPECT_EQ(i.f_RotatePanel, 0);
  EXPECT_FALSE(i.f_ThreadPatch);
  EXPECT_EQ(i.f_QtyPanel, 1);
  EXPECT_EQ(i.f_scriptSource, nullptr);
  EXPECT_EQ(i.f_zoneSource, nullptr);

  t_infoPanneau r = Rempli();
  // Puts the script flag and the four film values back to their defaults and leaves the other
  // settings alone, as the quantity of 3 shows.
  r.Set_NotInTovrelScript();
  EXPECT_FALSE(r.f_InTovrelXCutScript);
  EXPECT_EQ(r.f_FilmWidth, -1);
  EXPECT_EQ(r.f_FilmOverlapWidth, -1);
  EXPECT_EQ(r.f_NumberOfFilmPanelsPerSection, -1);
  EXPECT_EQ(r.f_SectionOutlineMargin, -1);
  EXPECT_EQ(r.f_QtyPanel, 3);
}

TEST(InfoPanneauStream, RoundTripAtEachRealWidth) {
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(rt));
    const t_infoPanneau source = Rempli();
    const std::vector<uint8_t> octets = Ecrire(source, kFutur, rt);
    const int64_t reel = int64_t(ReelSize(rt));
    // In stream order: position, direction, group name, script flag, the film reals with their
    // count, flip, quantity, rotation, thread flag and offset angle. At 4 bytes per real this
    // comes to 295.
    EXPECT_EQ(int64_t(octets.size()), 4 + 4 + 256 + 1 + 3 * reel + 4 + 1 + 4 + reel + 1 + reel);
    EXPECT_EQ(int64_t(octets.size()), t_infoPanneau::TailleSurStream(kFutur, rt));
    int64_t reste = -1;
    auto lu = Lire(octets, kFutur, rt, &reste);
    EXPECT_EQ(reste, 0);
    ExpectStoredFieldsEqual(source, *lu);
    EXPECT_FALSE(lu->f_GroupeTissuFromScript);
  }
}

TEST(InfoPanneauStream, ExactLayout) {
  const std::vector<uint8_t> o = Ecrire(Rempli(), kFutur, rtSingle);
  // Stops on a wrong size, since the offsets below would read outside the buffer.
  ASSERT_EQ(o.size(), 295u);
  auto entier = [&](size_t at) {
    int32_t v;
    // Copied byte by byte because fields follow a single-byte flag without padding: the real at
    // 265 is not aligned.
    std::memcpy(&v, &o[at], 4);
    return v;
  };
  auto reel = [&](size_t at) {
    float v;
    std::memcpy(&v, &o[at], 4);
    return v;
  };
  EXPECT_EQ(entier(0), 7);  // PDF_DIRECTION
  EXPECT_EQ(entier(4), 2);
  EXPECT_EQ(o[8], 10);  // short-string length
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&o[9]), 10), "Dacron 8oz");
  // The name starts at 8 and takes 256 bytes whatever its length, so the flag comes at 264.
  EXPECT_EQ(o[264], 1);
  EXPECT_EQ(reel(265), 1.5f);
  EXPECT_EQ(reel(269), 0.125f);
  // The panel count sits between the overlap width and the outline margin, which splits the film
  // reals.
  EXPECT_EQ(entier(273), 4);
  EXPECT_EQ(reel(277), 0.0625f);
  EXPECT_EQ(o[281], 1);
  EXPECT_EQ(entier(282), 3);
  // Rotation, thread flag, offset angle: disk order, not date order.
  EXPECT_EQ(reel(286), 0.5f);
  EXPECT_EQ(o[290], 1);
  EXPECT_EQ(reel(291), 0.25f);
}

TEST(InfoPanneauStream, VersionGates) {
  struct Cas {
    const char* stamp;
    int64_t taille;  // single reals
    bool direction, film, flipQty, rotation, thread, offset;
  };
  // The sizes add up gate by gate: 277, then 5 for flip and quantity, 4 for the offset angle, 4
  // for the direction, 1 for the thread flag and 4 for the rotation, 295 in all. The film values
  // are present in each row.
  const Cas cas[] = {
      {"24052007", 277, false, true, false, false, false, false},
      {"29052008", 282, false, true, true, false, false, false},
      {"30052008", 286, false, true, true, false, false, true},
      {"06042009", 286, false, true, true, false, false, true},
      {"06052013", 290, true, true, true, false, false, true},
      {"18062017", 291, true, true, true, false, true, true},
      {"19062017", 295, true, true, true, true, true, true},
  };
  const t_infoPanneau source = Rempli();
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.stamp);
    const std::vector<uint8_t> octets = Ecrire(source, k.stamp, rtSingle);
    EXPECT_EQ(int64_t(octets.size()), k.taille);
    int64_t reste = -1;
    auto lu = Lire(octets, k.stamp, rtSingle, &reste);
    // A gate missing on one side alone would leave bytes over or run short, even if the fields
    // compared below happened to match.
    EXPECT_EQ(reste, 0);
    EXPECT_EQ(lu->f_positionDroitFil, PDF_DIRECTION);
    EXPECT_EQ(lu->f_GroupeTissu, "Dacron 8oz");
    EXPECT_EQ(lu->f_directionDroitFil, k.direction ? 2 : 0);
    EXPECT_EQ(lu->f_InTovrelXCutScript, k.film);
    EXPECT_EQ(lu->f_FilmWidth, k.film ? 1.5f : -1);
    EXPECT_EQ(lu->f_NumberOfFilmPanelsPerSection, k.film ? 4 : -1);
    EXPECT_EQ(lu->f_FlipPanel, k.flipQty);
    EXPECT_EQ(lu->f_QtyPanel, k.flipQty ? 3 : 1);
    EXPECT_EQ(lu->f_RotatePanel, k.rotation ? 0.5f : 0);
    EXPECT_EQ(lu->f_ThreadPatch, k.thread);
    EXPECT_EQ(lu->f_offsetAngleDroitFil, k.offset ? 0.25f : 0);
  }
}

TEST(InfoPanneauStream, RecordBytesOfAnOldStampReadWithTheReadersGates) {
  // Laid out by hand at "24052007": position, group, film values; no flip, no quantity.
  TMemoryStream s;
  // Written field by field without the record's own writer, so that a mistake shared by writer and
  // reader cannot hide.
  WriteIntegerToStream(s, 2);
  WriteStringAsShortStringToStream(s, "Mylar");
  WriteBooleanToStream(s, true);
  WriteReelToStream(s, rtDouble, 1.25f);
  WriteReelToStream(s, rtDouble, 0.5f);
  WriteIntegerToStream(s, 6);
  WriteReelToStream(s, rtDouble, 0.75f);
  // The reader must stop before this byte, which is the one left over below.
  WriteBooleanToStream(s, true);  // not part of the record
  int64_t reste = -1;
  auto lu = Lire(s.Bytes(), "24052007", rtDouble, &reste);
  EXPECT_EQ(reste, 1);
  EXPECT_EQ(lu->f_positionDroitFil, PDF_FIN);
  EXPECT_EQ(lu->f_GroupeTissu, "Mylar");
  EXPECT_TRUE(lu->f_InTovrelXCutScript);
  EXPECT_EQ(lu->f_FilmWidth, 1.25f);
  EXPECT_EQ(lu->f_FilmOverlapWidth, 0.5f);
  EXPECT_EQ(lu->f_NumberOfFilmPanelsPerSection, 6);
  EXPECT_EQ(lu->f_SectionOutlineMargin, 0.75f);
  EXPECT_FALSE(lu->f_FlipPanel);
  EXPECT_EQ(lu->f_QtyPanel, 1);

  // An ordinal outside the enumeration reads as the first position.
  for (int32_t ordinal : {-1, 10, 1000}) {
    TMemoryStream t;
    t_infoPanneau i;
    i.EcrireSurStream(t, kFutur, rtSingle);
    std::vector<uint8_t> o = t.Bytes();
    // The position is the first field, so overwriting the first four bytes replaces just the
    // ordinal.
    std::memcpy(o.data(), &ordinal, 4);
    EXPECT_EQ(Lire(o, kFutur, rtSingle)->f_positionDroitFil, PDF_DEBUT) << ordinal;
  }
}

TEST(InfoPanneauCopies, MirroredPartialCopyAndFullCopy) {
  t_infoPanneau source = Rempli();
  source.f_RotatePanel = 0.3f;
  source.f_offsetAngleDroitFil = -0.1f;
  // Made-up addresses that are compared and not followed. The record does not own what they point
  // to, so it can be destroyed with them in place.
  source.f_scriptSource = reinterpret_cast<T_BlocScriptDecoupe*>(0x10);
  source.f_zoneSource = reinterpret_cast<t_arbre_zones*>(0x20);

  t_infoPanneau miroir;
  miroir.CopyFromPartiel(source, true);
  // Mirroring changes the sign of the rotation and of the offset angle. The flip flag is copied
  // unchanged.
  EXPECT_EQ(miroir.f_RotatePanel, -0.3f);
  EXPECT_EQ(miroir.f_offsetAngleDroitFil, 0.1f);
  EXPECT_TRUE(miroir.f_FlipPanel);
  EXPECT_EQ(miroir.f_GroupeTissu, "Dacron 8oz");
  EXPECT_EQ(miroir.f_QtyPanel, 3);
  EXPECT_TRUE(miroir.f_GroupeTissuFromScript);
  // A partial copy leaves out both source pointers, with or without mirroring, so the target is
  // not tied to the script or zone of the original.
  EXPECT_EQ(miroir.f_scriptSource, nullptr);
  EXPECT_EQ(miroir.f_zoneSource, nullptr);

  t_infoPanneau droit;
  droit.CopyFromPartiel(source, false);
  EXPECT_EQ(droit.f_RotatePanel, 0.3f);
  EXPECT_EQ(droit.f_scriptSource, nullptr);

  auto complete = t_infoPanneau::copie(source);
  ExpectStoredFieldsEqual(source, *complete);
  // The full copy also takes the source pointers, so both records refer to the same script and
  // zone.
  EXPECT_EQ(complete->f_scriptSource, source.f_scriptSource);
  EXPECT_EQ(complete->f_zoneSource, source.f_zoneSource);
}

// ---- The list

std::unique_ptr<t_infoPanneau> Quantite(int32_t q) {
  auto i = std::make_unique<t_infoPanneau>();
  i->f_QtyPanel = q;
  return i;
}

TEST(ListeInfoPanneau, VerbsAndCopy) {
  t_listeInfoPanneau l;
  l.set_InfoPanneau(0, Quantite(1));
  l.set_InfoPanneau(1, Quantite(2));
  // An index beyond the end does not leave a gap: with two records present, index 5 lands at index
  // 2.
  l.set_InfoPanneau(5, Quantite(3));  // past the last: appends
  ASSERT_EQ(l.Count(), 3);
  EXPECT_EQ(l.get_InfoPanneau(2)->f_QtyPanel, 3);
  auto remplacant = Quantite(9);
  // Taken before the move, so that the list can be checked for holding this very object and not a
  // copy.
  t_infoPanneau* nouveau = remplacant.get();
  l.set_InfoPanneau(1, std::move(remplacant));
  EXPECT_EQ(l.Count(), 3);
  EXPECT_EQ(l.InfoPanneau(1), nouveau);
  // A negative index is refused, unlike one past the end, which appends. Reading past the end
  // throws too.
  EXPECT_THROW(l.set_InfoPanneau(-1, Quantite(0)), EListError);
  EXPECT_THROW(l.get_InfoPanneau(3), EListError);

  auto copie = t_listeInfoPanneau::copie(l);
  ASSERT_EQ(copie->Count(), 3);
  // The list is copied with its records, so changing one list's record leaves the other's alone.
  EXPECT_NE(copie->get_InfoPanneau(1), nouveau);
  EXPECT_EQ(copie->get_InfoPanneau(1)->f_QtyPanel, 9);

  l.supprimer(0);
  // The record with 9 moved down from index 1 when the first was removed.
  EXPECT_EQ(l.get_InfoPanneau(0)->f_QtyPanel, 9);
  l.vider();
  EXPECT_EQ(l.Count(), 0);
}

TEST(ListeInfoPanneau, Stream) {
  t_listeInfoPanneau l;
  l.ajouter(std::make_unique<t_infoPanneau>(Rempli()));
  l.ajouter(Quantite(5));
  for (t_ReelTypeEnum rt : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    l.EcrireSurStream(s, kFutur, rt);
    // A 4-byte count followed by records of fixed size, whatever they contain.
    EXPECT_EQ(s.Size(), 4 + 2 * t_infoPanneau::TailleSurStream(kFutur, rt));
    s.Seek(0, soBeginning);
    auto lu = t_listeInfoPanneau::LoadFromStream(s, kFutur, rt);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(lu->Count(), 2);
    ExpectStoredFieldsEqual(*l.get_InfoPanneau(0), *lu->get_InfoPanneau(0));
    EXPECT_EQ(lu->get_InfoPanneau(1)->f_QtyPanel, 5);
  }
  // The count is written whatever the stamp; an old stamp reads nothing.
  t_listeInfoPanneau vide;
  TMemoryStream s;
  vide.EcrireSurStream(s, "17032003", rtSingle);
  EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{0, 0, 0, 0}));
  for (const char* stamp : {"17032003", "01012002"}) {
    TMemoryStream t;
    // Written with the full layout but read with an old stamp, so bytes are there to be read and
    // the reader has to leave them.
    l.EcrireSurStream(t, kFutur, rtSingle);
    t.Seek(0, soBeginning);
    EXPECT_EQ(t_listeInfoPanneau::LoadFromStream(t, stamp, rtSingle)->Count(), 0);
    // Not even the count is consumed, so whatever reads next starts at the count.
    EXPECT_EQ(t.Position(), 0);
  }
}

TEST(ListeInfoPanneau, BadCounts) {
  for (int32_t n : {0, -1, -100000}) {
    TMemoryStream s;
    WriteIntegerToStream(s, n);
    s.Seek(0, soBeginning);
    // A zero or negative count gives an empty list and no error.
    EXPECT_EQ(t_listeInfoPanneau::LoadFromStream(s, kFutur, rtSingle)->Count(), 0) << n;
  }
  // One record's bytes short of the count: refused before any record is read.
  TMemoryStream s;
  WriteIntegerToStream(s, 2);
  t_infoPanneau().EcrireSurStream(s, kFutur, rtSingle);
  s.Seek(0, soBeginning);
  // Two records need 590 bytes at this width and 295 follow the count.
  EXPECT_THROW(t_listeInfoPanneau::LoadFromStream(s, kFutur, rtSingle), EReadError);
  // Still just behind the count: the remaining length is checked against the count before the
  // first record is touched.
  EXPECT_EQ(s.Position(), 4);
  TMemoryStream huge;
  // The largest 32-bit count. Multiplied by 295 bytes it no longer fits in 32 bits, so the size
  // check must use a wider type or the count could slip through.
  WriteIntegerToStream(huge, 0x7FFFFFFF);
  huge.Seek(0, soBeginning);
  EXPECT_THROW(t_listeInfoPanneau::LoadFromStream(huge, kFutur, rtSingle), EReadError);
}

}  // namespace infos_panneau_test
