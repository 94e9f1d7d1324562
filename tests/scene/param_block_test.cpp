/*
 * Checks the base parameter block of a scene element in its two outside forms, lines of DES text
 * and a binary record, and then its copies. For text, the keyword selects a parameter, the block
 * takes or refuses the line, and a flag says whether the next line continues it. For the record,
 * one filled block is written at three real widths, and its bytes are checked by offset, read
 * back, cut short and given false counts. That filled block and its field-by-field comparison also
 * serve the copy tests, so a new field has to be added to both to be covered. Sizes and offsets
 * are written out as numbers and depend on the field order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "scene/element_kinds.h"
#include "scene/param_block.h"

namespace {

const t_chaine8 kVersionParamBlock("01012024");
// The reals take 4, 8 or 10 bytes in the record, depending on the width chosen.
const t_ReelTypeEnum kWidthsParamBlock[] = {rtSingle, rtDouble, rtExtended};

// Reads one parameter line the way the DES text reader does.
bool Lire(t_pElt& p_bloc, const std::string& p_ligne, bool& p_suite) {
  // The block takes the line by reference and may change it, so it gets a copy and the caller's
  // text stays intact for failure messages.
  std::string ligne = p_ligne;
  return p_bloc.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(p_ligne), ligne, p_suite);
}

bool Lire(t_pElt& p_bloc, const std::string& p_ligne) {
  // For lines whose continuation flag does not matter to the test.
  bool suite = false;
  return Lire(p_bloc, p_ligne, suite);
}

void ExpectVect3(const t_vect3& v, float x, float y, float z, const std::string& what) {
  EXPECT_FLOAT_EQ(v[0], x) << what;
  EXPECT_FLOAT_EQ(v[1], y) << what;
  EXPECT_FLOAT_EQ(v[2], z) << what;
}

TEST(pEltDesReader, ReadsTheBaseParameters) {
  struct Case {
    const char* ligne;
    std::function<void(const t_pElt&, const std::string&)> verifier;
  };
  // A value that is missing or unreadable becomes 0 and does not keep its default: "distorsion=(2"
  // gives (2,0,0) although a new block has (1,1,1). A missing closing bracket is accepted, and nan
  // and inf count as unreadable.
  const Case cases[] = {
      {"position=(1.5,-2,3)", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.posi, 1.5f, -2, 3, w); }},
      {"position=(1.5", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.posi, 1.5f, 0, 0, w); }},
      {"position = ( 1 , x2 , 1e1 )", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.posi, 1, 0, 10, w); }},
      {"position=(nan,inf,2)", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.posi, 0, 0, 2, w); }},
      {"distorsion=(2,0.5,1)", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.distorsion, 2, 0.5f, 1, w); }},
      {"distorsion=(2", [](const t_pElt& b, const std::string& w) { ExpectVect3(b.distorsion, 2, 0, 0, w); }},
      {"couleur=(0,128,255)",
       [](const t_pElt& b, const std::string& w) {
         EXPECT_EQ(b.teinte, CoulRGB(0, 128, 255)) << w;
         // With three values given, alpha and the specular colour are those of a new block.
         EXPECT_EQ(b.alpha, 255) << w;
         EXPECT_EQ(b.coulSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f})) << w;
       }},
      {"couleur=(1,2,3,40,0.1,0.2,0.3,0.4)",
       [](const t_pElt& b, const std::string& w) {
         EXPECT_EQ(b.teinte, CoulRGB(1, 2, 3)) << w;
         EXPECT_EQ(b.alpha, 40) << w;
         EXPECT_EQ(b.coulSpec, (t_coul4{0.1f, 0.2f, 0.3f, 0.4f})) << w;
       }},
      {"couleur=(x,258,7,y)",
       [](const t_pElt& b, const std::string& w) {
         EXPECT_EQ(b.teinte, CoulRGB(0, 2, 7)) << w;  // a byte keeps the low byte
         // Alpha differs from the three colours here: unreadable text gives 255, not 0, so a bad
         // value does not make the element transparent.
         EXPECT_EQ(b.alpha, 255) << w;
       }},
      {"visible=", [](const t_pElt& b, const std::string& w) { EXPECT_FALSE(b.visible) << w; }},
      {"visible=0", [](const t_pElt& b, const std::string& w) { EXPECT_FALSE(b.visible) << w; }},
      {"visible=yes", [](const t_pElt& b, const std::string& w) { EXPECT_FALSE(b.visible) << w; }},
      {"visible= 1 ", [](const t_pElt& b, const std::string& w) { EXPECT_TRUE(b.visible) << w; }},
      {"nom=Mast 1", [](const t_pElt& b, const std::string& w) { EXPECT_EQ(b.nom, "Mast 1") << w; }},
      {"ref= Forestay ", [](const t_pElt& b, const std::string& w) { EXPECT_EQ(b.nom, "Forestay") << w; }},
      {"dossier=(J1, OF 2,Client,Desc,2024-01-02,Notes)",
       [](const t_pElt& b, const std::string& w) {
         // Spaces around a text are removed but those inside it stay: " OF 2" becomes "OF 2".
         EXPECT_EQ(b.infos_dossier,
                   (t_infos_dossier{"J1", "OF 2", "Client", "Desc", "2024-01-02", "Notes"})) << w;
       }},
      {"dossier=(J1,OF2)",
       [](const t_pElt& b, const std::string& w) {
         EXPECT_EQ(b.infos_dossier, (t_infos_dossier{"J1", "OF2", "", "", "", ""})) << w;
       }},
  };
  for (const Case& c : cases) {
    // A new block for each line, so values left by one case cannot satisfy the next.
    t_pElt bloc;
    EXPECT_TRUE(Lire(bloc, c.ligne)) << c.ligne;
    c.verifier(bloc, c.ligne);
  }
}

TEST(pEltDesReader, AnglesAreDegreesWithTheSecondNegatedAndWriteBack) {
  t_pElt bloc;
  ASSERT_TRUE(Lire(bloc, "angles=(90,30,0)"));
  const float pi = std::numbers::pi_v<float>;
  // 90 becomes pi/2 and 30 becomes -pi/6. Writing negates the second angle again, which is why the
  // text below shows a positive 30.
  ExpectVect3(bloc.angles, pi / 2, -pi / 6, 0, "angles");
  // Degrees computed in double from the single-precision radians, 15 significant digits.
  EXPECT_EQ(AnglesToTexteDES(bloc.angles), "angles=(90.0000025044782,30.0000008348261,0)");
  EXPECT_EQ(RotationToTexteDES(bloc.angles), "rotation=(90.0000025044782,30.0000008348261,0)");
  // The text written differs slightly from the text read because the radians are held as singles:
  // pi/2 as a single is a little too large, hence 90.0000025 for 90.
  const struct {
    const char* lu;
    const char* ecrit;
  } cas[] = {
      {"angles=(12.5,-7.25,359)", "angles=(12.500000063253,-7.24999991715841,358.999988361153)"},
      {"angles=(-45,180,1)", "angles=(-45.0000012522391,180.000005008956,0.999999992253633)"},
      {"angles=(0.1,0.2,0.3)", "angles=(0.0999999992253633,0.199999998450727,0.300000024356516)"},
  };
  for (const auto& c : cas) {
    t_pElt b;
    ASSERT_TRUE(Lire(b, c.lu));
    EXPECT_EQ(AnglesToTexteDES(b.angles), c.ecrit);
    // The written text reads back as the same singles.
    t_pElt relu;
    ASSERT_TRUE(Lire(relu, c.ecrit));
    // Exact equality is expected: 15 digits are more than enough to bring back the same single, so
    // saving and loading again does not make the angles drift.
    EXPECT_EQ(relu.angles, b.angles) << c.lu;
  }
}

TEST(pEltDesReader, CodeLinesOnlySetFlags) {
  t_pElt bloc;
  EXPECT_TRUE(Lire(bloc, "code=developpement"));
  EXPECT_TRUE(bloc.Developpement);
  EXPECT_TRUE(Lire(bloc, "code = Symetrique"));
  // An unknown or empty code is still taken, so the call returns true, but it changes nothing. The
  // flags set by earlier lines stay, because each code line adds to them.
  EXPECT_TRUE(Lire(bloc, "code=NOTHING"));
  EXPECT_TRUE(Lire(bloc, "code="));
  EXPECT_TRUE(bloc.Developpement);
  EXPECT_TRUE(bloc.Symetrique);
  EXPECT_FALSE(bloc.intersections);
  EXPECT_FALSE(bloc.Ecrire3DP);
  EXPECT_TRUE(Lire(bloc, "CODE=intersections"));
  EXPECT_TRUE(Lire(bloc, "code=ecrire3dp"));
  EXPECT_TRUE(bloc.intersections && bloc.Ecrire3DP && bloc.Developpement && bloc.Symetrique);
}

TEST(pEltDesReader, DisplacementsAppendAndContinueOnAFinalSlash) {
  t_pElt bloc;
  bool suite = false;
  ASSERT_TRUE(Lire(bloc, "deplapoints=(3,0.1,0,0)(7,0,0.2,0) /", suite));
  EXPECT_TRUE(suite);
  // Each group is a whole number followed by three reals. The slash at the end, here after a
  // space, is no part of the data.
  ASSERT_EQ(bloc.deplaPoints.size(), 2u);
  EXPECT_EQ(bloc.deplaPoints[0], (t_deplaPoint{3, 0.1f, 0, 0}));
  EXPECT_EQ(bloc.deplaPoints[1], (t_deplaPoint{7, 0, 0.2f, 0}));
  // The continuation line comes without a keyword; the reader keeps the parameter.
  std::string suiteLigne = "(9,1,2,3)";
  // The parameter is passed directly, as a reader would do after a slash, because this line has no
  // keyword to find it by.
  ASSERT_TRUE(bloc.LireParamValueFromLigneFichierDES(pa_deplaPoints, suiteLigne, suite));
  EXPECT_FALSE(suite);
  ASSERT_EQ(bloc.deplaPoints.size(), 3u);
  EXPECT_EQ(bloc.deplaPoints[2], (t_deplaPoint{9, 1, 2, 3}));
  ASSERT_TRUE(Lire(bloc, "deplapoints=(x,1)", suite));
  // An incomplete group is still added, with zeros for what is missing or unreadable.
  EXPECT_EQ(bloc.deplaPoints.back(), (t_deplaPoint{0, 1, 0, 0}));
  ASSERT_TRUE(Lire(bloc, "deplapoints=", suite));
  // Two from the first line, one from the continuation and one from the incomplete group; the
  // empty line adds none.
  EXPECT_EQ(bloc.deplaPoints.size(), 4u);
}

TEST(pEltDesReader, CutFacetsAppendAndContinueOnAFinalSlash) {
  t_pElt bloc;
  bool suite = false;
  ASSERT_TRUE(Lire(bloc, "panscoupes=(4,0.5,1,1.5,2,3)(5,0,0,0,1,6)/", suite));
  EXPECT_TRUE(suite);
  ASSERT_EQ(bloc.PansCoupes.size(), 2u);
  // Six values to a group: a whole number, three reals, then the radius and the number of sides, 2
  // and 3 here.
  EXPECT_EQ(bloc.PansCoupes[0], (t_panCoupe{4, 0.5f, 1, 1.5f, 2, 3}));
  EXPECT_EQ(bloc.PansCoupes[1], (t_panCoupe{5, 0, 0, 0, 1, 6}));
  ASSERT_TRUE(Lire(bloc, "panscoupes=(6,1,1,1,1,1)", suite));
  EXPECT_FALSE(suite);
  // Repeating the keyword adds to the list rather than starting it again: two cuts, then one more.
  EXPECT_EQ(bloc.PansCoupes.size(), 3u);
}

// A block that records the description lines handed to it.
class DescriptionBloc : public t_pElt {
public:
  std::vector<std::string> lignes;
  // Keeps a copy of each line as it arrives, so the test sees exactly what the base reader passes
  // on. The class does not override get_copy(), which the last test relies on.
  void DES_InitFromLigneDescription(std::string& p_ligne) override { lignes.push_back(p_ligne); }
};

TEST(pEltDesReader, DescriptionLinesGoToTheBlockWhole) {
  DescriptionBloc bloc;
  bool suite = false;
  ASSERT_TRUE(Lire(bloc, "description=(a,b) /", suite));
  EXPECT_TRUE(suite);
  ASSERT_TRUE(Lire(bloc, "description=c", suite));
  EXPECT_FALSE(suite);
  // The keyword and the slash are still there, so a block that overrides the hook has to cope with
  // both; the base reader has merely used the slash to set the flag.
  EXPECT_EQ(bloc.lignes, (std::vector<std::string>{"description=(a,b) /", "description=c"}));
}

TEST(pEltDesReader, OtherParametersAreNotTakenAndRondsIsIgnored) {
  t_pElt bloc;
  const t_pElt defaut;
  // Starts as true so that a refused line which cleared the flag would be noticed.
  bool suite = true;
  for (const char* ligne : {"foo=1", "longueur=3", "locked=1", "chemin=a.txt", "no equal sign"}) {
    std::string l = ligne;
    EXPECT_FALSE(bloc.LireParamValueFromLigneFichierDES(ParametreFromMotCleDES(l), l, suite)) << ligne;
  }
  EXPECT_TRUE(suite);  // left alone
  // This one is accepted without being stored, unlike the refused lines above.
  EXPECT_TRUE(Lire(bloc, "ronds=(1,2)"));
  std::string ligne = "position=(1,2,3)";
  // The parameter passed decides, not the keyword in the text: with pa_rien a valid position line
  // is refused and the position stays as it was.
  EXPECT_FALSE(bloc.LireParamValueFromLigneFichierDES(pa_rien, ligne, suite));
  EXPECT_EQ(bloc.posi, defaut.posi);
}

TEST(pElt, DefaultsAndTheBaseOperations) {
  t_pElt bloc;
  EXPECT_EQ(bloc.teinte, CoulRGB(255, 0, 0));
  EXPECT_EQ(bloc.alpha, 255);
  EXPECT_EQ(bloc.coulSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
  EXPECT_EQ(bloc.distorsion, (t_vect3{1, 1, 1}));
  EXPECT_TRUE(bloc.visible);
  EXPECT_FALSE(bloc.intersections || bloc.Developpement || bloc.Ecrire3DP || bloc.Symetrique);
  // In the base block the setter has no effect, so the getter still answers false.
  bloc.Set_ExcludedFromTrimmingPreProcess(true);
  EXPECT_FALSE(bloc.Get_ExcludedFromTrimmingPreProcess());
}

// A block with a name, job texts, two displacements and one cut.
t_pElt BlocRempliParamBlock() {
  t_pElt b;
  b.teinte = CoulRGB(10, 20, 30);
  b.alpha = 40;
  b.coulSpec = {0.1f, 0.2f, 0.3f, 0.4f};
  b.posi = {1.5f, -2.25f, 3};
  b.angles = {0.5f, -0.125f, 2};
  b.distorsion = {1, 2, 0.5f};
  // The first and last of the four flags are set and the two between left off, so a swapped order
  // would show in the record's bytes.
  b.intersections = true;
  b.Symetrique = true;
  // An accented letter takes two bytes in UTF-8 but one in the record, which puts the text
  // conversion to the test.
  b.nom = "Étai";
  b.visible = false;
  b.infos_dossier = {"J1", "OF2", "Client", "Desc", "2024-01-02", "Notes"};
  b.deplaPoints = {{3, 0.5f, 0, -1}, {7, 0, 0.25f, 0}};
  b.PansCoupes = {{4, 0.5f, 1, 1.5f, 2, 3}};
  return b;
}

// Compares field by field so that a failure names the field. A field not listed here would pass
// the round-trip and copy tests even if it were lost.
void ExpectMemesChamps(const t_pElt& a, const t_pElt& b) {
  EXPECT_EQ(a.teinte, b.teinte);
  EXPECT_EQ(a.alpha, b.alpha);
  EXPECT_EQ(a.coulSpec, b.coulSpec);
  EXPECT_EQ(a.posi, b.posi);
  EXPECT_EQ(a.angles, b.angles);
  EXPECT_EQ(a.distorsion, b.distorsion);
  EXPECT_EQ(a.intersections, b.intersections);
  EXPECT_EQ(a.Developpement, b.Developpement);
  EXPECT_EQ(a.Ecrire3DP, b.Ecrire3DP);
  EXPECT_EQ(a.Symetrique, b.Symetrique);
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.visible, b.visible);
  EXPECT_EQ(a.infos_dossier, b.infos_dossier);
  EXPECT_EQ(a.deplaPoints, b.deplaPoints);
  EXPECT_EQ(a.PansCoupes, b.PansCoupes);
}

std::vector<uint8_t> Ecrire(const t_pElt& b, t_ReelTypeEnum w) {
  TMemoryStream s;
  b.WriteToStream(s, kVersionParamBlock, w);
  return s.Bytes();
}

TMemoryStream StreamDe(const std::vector<uint8_t>& octets) {
  TMemoryStream s;
  // An empty vector may have a null data pointer, so nothing is written for it; this happens when
  // a record is cut at 0 bytes.
  if (!octets.empty()) s.WriteBuffer(octets.data(), int64_t(octets.size()));
  // Writing leaves the position at the end, so it is moved back for the block to read from the
  // start.
  s.SetPosition(0);
  return s;
}

TEST(pEltRecord, DefaultBlockSizesAtEachWidth) {
  // 4 bytes of colour and alpha, 16 of specular, 36 for nine reals, 4 flags, 8 for the length of
  // an empty name, 1 for visible, 48 for six empty texts and 8 for two counts: 125. Nine reals at
  // 8 or 10 bytes in place of 4 add 36 or 54.
  EXPECT_EQ(Ecrire(t_pElt(), rtSingle).size(), 125u);
  EXPECT_EQ(Ecrire(t_pElt(), rtDouble).size(), 161u);
  EXPECT_EQ(Ecrire(t_pElt(), rtExtended).size(), 179u);
}

TEST(pEltRecord, FieldLayoutAtSingleWidth) {
  const std::vector<uint8_t> o = Ecrire(BlocRempliParamBlock(), rtSingle);
  // Copies the bytes out rather than casting a pointer, since fields after the texts fall on
  // offsets that are not multiples of four.
  auto single = [&](size_t at) {
    float f;
    std::memcpy(&f, &o[at], 4);
    return f;
  };
  auto int32 = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, &o[at], 4);
    return v;
  };
  auto int64 = [&](size_t at) {
    int64_t v;
    std::memcpy(&v, &o[at], 8);
    return v;
  };
  EXPECT_EQ((std::vector<uint8_t>(o.begin(), o.begin() + 4)), (std::vector<uint8_t>{10, 20, 30, 40}));
  EXPECT_EQ(single(4), 0.1f);    // specular colour, always singles
  EXPECT_EQ(single(16), 0.4f);
  EXPECT_EQ(single(20), 1.5f);   // posi
  EXPECT_EQ(single(36), -0.125f);  // angles[1]
  EXPECT_EQ(single(52), 0.5f);   // distorsion[2]
  EXPECT_EQ((std::vector<uint8_t>(o.begin() + 56, o.begin() + 60)), (std::vector<uint8_t>{1, 0, 0, 1}));
  EXPECT_EQ(int64(60), 4);       // "Étai" in one byte per character
  EXPECT_EQ(o[68], 0xC9);
  EXPECT_EQ(o[72], 0);           // visible
  // The name's length takes 60 to 67, its four characters 68 to 71 and visible 72, so the first
  // job text starts at 73.
  size_t at = 73;
  for (const char* t : {"J1", "OF2", "Client", "Desc", "2024-01-02", "Notes"}) {
    EXPECT_EQ(int64(at), int64_t(std::strlen(t))) << t;
    // An eight-byte length and then the characters, with no terminator. The six texts hold 30
    // characters, so the displacement count lands at 73 + 48 + 30 = 151.
    at += 8 + std::strlen(t);
  }
  EXPECT_EQ(int32(at), 2);
  EXPECT_EQ(int32(at + 4), 3);
  EXPECT_EQ(single(at + 8), 0.5f);
  EXPECT_EQ(single(at + 16), -1.0f);
  EXPECT_EQ(int32(at + 20), 7);
  // Steps over the count and two displacements of 16 bytes, a whole number and three singles each,
  // from 151 to 187.
  at += 4 + 2 * 16;
  EXPECT_EQ(int32(at), 1);
  EXPECT_EQ(int32(at + 4), 4);
  EXPECT_EQ(single(at + 20), 2.0f);  // rayon
  EXPECT_EQ(int32(at + 24), 3);      // nb_Pans
  // The count and one 24-byte cut end the record, at 187 + 28 = 215 bytes.
  EXPECT_EQ(o.size(), at + 28);
}

TEST(pEltRecord, RoundTripsAtEachWidth) {
  const t_pElt source = BlocRempliParamBlock();
  for (t_ReelTypeEnum w : kWidthsParamBlock) {
    const std::vector<uint8_t> octets = Ecrire(source, w);
    TMemoryStream s = StreamDe(octets);
    const t_pElt lu(s, kVersionParamBlock, w);
    EXPECT_EQ(s.Position(), int64_t(octets.size())) << int(w);
    ExpectMemesChamps(lu, source);
    // Writing the block again has to give the same bytes, which would also reveal a difference in
    // a field that the comparison leaves out.
    EXPECT_EQ(Ecrire(lu, w), octets) << int(w);
  }
}

TEST(pEltRecord, EmptyListsWriteTwoZeroCounts) {
  const std::vector<uint8_t> o = Ecrire(t_pElt(), rtSingle);
  EXPECT_EQ((std::vector<uint8_t>(o.end() - 8, o.end())), std::vector<uint8_t>(8, 0));
  TMemoryStream s = StreamDe(o);
  const t_pElt lu(s, kVersionParamBlock, rtSingle);
  EXPECT_TRUE(lu.deplaPoints.empty());
  EXPECT_TRUE(lu.PansCoupes.empty());
}

TEST(pEltRecord, ARecordCutShortRaisesTheReadError) {
  for (t_ReelTypeEnum w : kWidthsParamBlock) {
    const std::vector<uint8_t> octets = Ecrire(BlocRempliParamBlock(), w);
    for (size_t n = 0; n < octets.size(); ++n) {
      // Each shorter length is tried, from nothing at all to one byte missing, so the cut falls
      // inside every field in turn and none may be filled with a default instead.
      TMemoryStream s = StreamDe(std::vector<uint8_t>(octets.begin(), octets.begin() + n));
      EXPECT_THROW(t_pElt(s, kVersionParamBlock, w), EReadError) << "width " << int(w) << " cut at " << n;
    }
  }
}

TEST(pEltRecord, CountsBeyondTheBytesLeftFailBeforeAllocating) {
  // Default block at single width: the displacement count at 117, the cut count at 121.
  for (size_t at : {size_t(117), size_t(121)}) {
    // With no items in the record, even a count of 1 asks for more than the 4 or 0 bytes left
    // behind it. The largest value would overflow 32 bits once multiplied by the item size, and -1
    // must not pass for a small number.
    for (int32_t nb : {1, 0x7FFFFFFF, -1}) {
      std::vector<uint8_t> o = Ecrire(t_pElt(), rtSingle);
      std::memcpy(&o[at], &nb, 4);
      TMemoryStream s = StreamDe(o);
      EXPECT_THROW(t_pElt(s, kVersionParamBlock, rtSingle), EReadError) << at << " count " << nb;
    }
  }
}

TEST(pElt, CopieCarriesEveryFieldAndBothLists) {
  const t_pElt source = BlocRempliParamBlock();
  const t_pElt copie(source);
  ExpectMemesChamps(copie, source);
  // The virtual copy is compared as well as the copy constructor, since a block held through a
  // base pointer is duplicated this way.
  const std::unique_ptr<t_pElt> autre = source.get_copy();
  ExpectMemesChamps(*autre, source);
  EXPECT_EQ(autre->deplaPoints.size(), 2u);
  EXPECT_EQ(autre->PansCoupes.size(), 1u);
}

TEST(pElt, GetCopyOfAClassThatDoesNotProvideItIsAnError) {
  const DescriptionBloc bloc;
  // The inherited version would give back a plain base block without the recorded lines, so a
  // derived class that forgets to override it gets an exception instead of a silent loss.
  EXPECT_THROW(bloc.get_copy(), std::logic_error);
}

}  // namespace
