// The boat list record: round trips at every real width, the date gates, the byte layout
// of a sail entry, adding into an existing boat, sails and native geometries that cannot
// be built (kept and written back unchanged), and damaged input.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "des_compiler/ke_desStream.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "sail/element/ke_voileSk.h"
#include "scene/element_factory.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"
#include "support/boat_fixtures.h"
#include "support/des_stream_writer.h"
#include "support/scripted_dialogs.h"

namespace bateau_flux_test {

using namespace testboat;
using Octets = std::vector<uint8_t>;

// Stamp of the newest layout tested here: attachment fields and drawn flag present, rig in binary
// form, no descriptor flag after it. The fixed offsets used further down hold only for this
// layout.
const t_chaine8 kProjet("25112025");
// Stamp written at the head of each sail's own design stream. It is separate from the list stamp,
// so changing the list stamp in a test leaves the design bytes alone.
const t_chaine8 kTrd("28082025");
// The text expected in the dialogs, once for each sail whose design stream cannot be loaded.
constexpr const char* kMessageVoile = "Problem during file loading, the file may be invalid";

// Equal bytes; otherwise the first offset where they differ.
::testing::AssertionResult MemesOctets(const Octets& a, const Octets& b) {
  if (a == b) return ::testing::AssertionSuccess();
  // When one sequence is a prefix of the other, the scan stops at the shorter size and that side
  // prints as "end": {1,2} against {1,2,3} reports offset 2, "end vs 3".
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  auto octet = [](const Octets& o, size_t k) { return k < o.size() ? std::to_string(o[k]) : std::string("end"); };
  return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                       << i << ": " << octet(a, i) << " vs " << octet(b, i);
}

// ---- The test boat: a support, two chord geometries, two sails with their natives

std::unique_ptr<t_tri_Cordes> cordes(const std::string& p_nom, float p_gu) {
  // The name is stored twice on purpose of the format: nom in the block goes into the DES text,
  // while f_identificateur is written as a separate field of a sail entry. The reader matches one
  // against the other, so both must agree for a native to be rebuilt.
  auto bloc = std::make_unique<t_ptri_cordes>();
  bloc->f_Gu = p_gu;
  bloc->f_Ch = p_gu - 0.5f;
  bloc->f_Bo = 3.5f;
  bloc->nom = p_nom;
  auto g = std::make_unique<t_tri_Cordes>(std::move(bloc));
  g->f_identificateur = p_nom;
  return g;
}

// Builds one list entry whose native is called "NAT_" plus the sail's identifier. p_indice is the
// position of the sail's geometry in the boat's liste_triangu, with -1 for none; it does not refer
// to the native.
std::unique_ptr<t_elt_listeVoiles> entree(const std::string& p_ident, const std::string& p_fichier,
                                          int32_t p_indice, int32_t p_mode, int32_t p_fixe, int32_t p_orientation,
                                          bool p_dessinee, const std::string& p_modele) {
  // A sail as a design stream reads it back (its loader completes what the bare fixture leaves out).
  auto voile = t_VoileSk::copie(*VoileTest(p_ident));
  voile->f_filename = p_fichier;
  voile->f_aDessiner = p_dessinee;
  // The native belongs to the entry and is not added to the rig. It is fitted to the sail's
  // triangle before the sail is moved away on the next statement.
  auto native = cordes("NAT_" + p_ident, 11);
  native->Adapte(voile->skeleton()->GetTriangle());
  return std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), p_indice, p_modele, p_mode, p_fixe,
                                             p_orientation);
}

// Fills the root with an optional support followed by one chord geometry per name, in that order.
// Tests rely on it: with the support, GEO1 and GEO2 are children 1 and 2 of the rig but geometries
// 0 and 1 of the boat.
void remplirRig(t_bateau& b, const std::vector<std::string>& p_geometries, bool p_support = true) {
  t_elt3d_complexe& rig = *b.Rig();
  if (p_support) {
    auto bloc = std::make_unique<t_pSupportTriangu>();
    bloc->nom = "MAT";
    auto s = std::make_unique<t_SupportTriangu>(std::move(bloc));
    s->f_identificateur = "MAT";
    rig.ajouter_element(std::move(s));
  }
  // Each geometry gets its own size, 10 for the first name and 11 for the second, so two
  // geometries differ in their DES text by more than their name.
  float gu = 10;
  for (const std::string& nom : p_geometries) rig.ajouter_element(cordes(nom, gu++));
  rig.f_identificateur = "Rig";
  // The scene must be assigned once the children are in place, and the geometry list is then
  // rebuilt from the finished tree. An index given to a sail means nothing until that list exists.
  rig.reassigne_scene(&rig);
  b.RetrouverTrianguFromRig();
}

// The indices are crossed, MAIN pointing at geometry 1 and JIB at geometry 0, and the attachment
// triples are 1,2,0 and 3,1,2. A reader or writer that swaps sails, fields or indices therefore
// gives a visible difference. JIB is also the sail that is not drawn.
std::unique_ptr<t_bateau> bateauTest(bool p_deuxVoiles = true) {
  auto b = std::make_unique<t_bateau>();
  remplirRig(*b, {"GEO1", "GEO2"});
  b->AjouterVoile(entree("MAIN", "C:\\Designs\\main.trm", 1, 1, 2, 0, true, "Model M"));
  if (p_deuxVoiles) b->AjouterVoile(entree("JIB", "jib.trm", 0, 3, 1, 2, false, ""));
  return b;
}

// Writes a list with the fixed design stamp, so that two calls on equal lists can be compared byte
// for byte.
Octets ecrireListe(const t_liste_bateaux& l, const t_chaine8& p_version, t_ReelTypeEnum p_reel = rtSingle,
                   bool p_maillagesCaches = true) {
  TMemoryStream m;
  l.WriteListBoatToStream(m, p_version, p_reel, "", kTrd, p_maillagesCaches);
  return m.Bytes();
}

// Takes ownership of the boat, which is destroyed with the local list on return. References into
// the boat must not be used after this call.
Octets ecrireBateau(std::unique_ptr<t_bateau> b, const t_chaine8& p_version, t_ReelTypeEnum p_reel = rtSingle) {
  t_liste_bateaux l;
  l.ajouter(std::move(b));
  return ecrireListe(l, p_version, p_reel);
}

// Reads the bytes into an existing list, which may already hold boats. The position is reported on
// failure as well as on success, and the exception goes on to the caller so that tests can check
// its type.
void lireListe(t_liste_bateaux& l, const Octets& p_octets, const t_chaine8& p_version,
               t_ReelTypeEnum p_reel = rtSingle, bool p_ajouter = false, bool p_nouveauRepere = false,
               const TStringList* p_lattes = nullptr, int64_t* pv_position = nullptr) {
  TMemoryStream m;
  // The stream gets its own copy, so the caller can read the same bytes several times.
  m.SetBytes(Octets(p_octets));
  try {
    l.LoadListBoatFromStream(m, p_version, p_reel, p_lattes, "/projets/boat.tpj", p_ajouter, p_nouveauRepere);
  } catch (...) {
    if (pv_position) *pv_position = m.Position();
    throw;
  }
  if (pv_position) *pv_position = m.Position();
}

// The design stream of one sail, with the same stamp as ecrireListe uses. At equal widths it gives
// exactly the bytes embedded in a list, which the layout test relies on.
Octets fluxVoile(const t_VoileSk& v, t_ReelTypeEnum p_reel = rtSingle) {
  TMemoryStream m;
  v.Ecrire_StreamVoile(m, false, kTrd.Text(), p_reel);
  return m.Bytes();
}

// The DES text serves as the comparable form of an element: two elements count as equal here when
// their lines are equal.
std::vector<std::string> lignesDES(t_element3D& e) {
  TStringList l;
  e.Ecrire_DansStringList(l, "", nullptr, false, true);
  return l.Lines();
}

// Every element below the root: depth, kind, name, drawable flag and DES text.
void decrireArbre(t_elt3d_complexe& g, int p_niveau, std::vector<std::string>& pv_lignes) {
  // Children are visited in stored order and a group is described before its contents, so a
  // changed order or nesting depth shows up as a difference just as a changed element does.
  for (int32_t i = 0; i < g.NbEnfants(); ++i) {
    t_element3D* e = g.Enfant(i);
    pv_lignes.push_back(std::to_string(p_niveau) + " " + e->f_genre + " " + e->f_identificateur + " " +
                        (e->f_aDessiner ? "1" : "0"));
    for (const std::string& l : lignesDES(*e)) pv_lignes.push_back(l);
    if (auto* sous = dynamic_cast<t_elt3d_complexe*>(e)) decrireArbre(*sous, p_niveau + 1, pv_lignes);
  }
}

std::vector<std::string> arbre(const t_bateau& b) {
  std::vector<std::string> r;
  decrireArbre(*b.Rig(), 0, r);
  return r;
}

std::string nomGeometrie(const t_bateau& b, int32_t p_indice) {
  if (p_indice < 0 || p_indice >= b.liste_triangu().Count()) return "<none>";
  return b.liste_triangu().get_element(p_indice)->f_identificateur;
}

// The two boats hold the same sails, attachments, natives, geometries and rig.
void attendreMemeBateau(const t_bateau& a, const t_bateau& b) {
  // A fatal assertion returns from this helper only; the calling test goes on. The count is
  // checked first because the loop uses the same index in both boats.
  ASSERT_EQ(a.liste_voiles().Count(), b.liste_voiles().Count());
  for (int32_t i = 0; i < a.liste_voiles().Count(); ++i) {
    SCOPED_TRACE("sail " + std::to_string(i));
    const t_elt_listeVoiles& x = *a.liste_voiles().get_element(i);
    const t_elt_listeVoiles& y = *b.liste_voiles().get_element(i);
    ASSERT_TRUE(x.VoileSk && y.VoileSk);
    EXPECT_EQ(x.VoileSk->f_identificateur, y.VoileSk->f_identificateur);
    EXPECT_EQ(x.VoileSk->f_filename, y.VoileSk->f_filename);
    // Sails are compared through their serialized form at the default 4-byte width, whatever width
    // the list itself was written with.
    EXPECT_TRUE(MemesOctets(fluxVoile(*x.VoileSk), fluxVoile(*y.VoileSk)));
    EXPECT_EQ(x.VoileSk->f_aDessiner, y.VoileSk->f_aDessiner);
    EXPECT_EQ(x.AttachmentsMode, y.AttachmentsMode);
    EXPECT_EQ(x.AttachmentsFixedPoint, y.AttachmentsFixedPoint);
    EXPECT_EQ(x.AttachmentsOrientationPoint, y.AttachmentsOrientationPoint);
    ASSERT_TRUE(x.TriNative && y.TriNative);
    EXPECT_EQ(x.TriNative->f_identificateur, y.TriNative->f_identificateur);
    EXPECT_EQ(lignesDES(*x.TriNative), lignesDES(*y.TriNative));
    EXPECT_EQ(x.indiceTriBateau, y.indiceTriBateau);
    // The index alone would still match if the geometries had been rebuilt in another order, so
    // the name it leads to is compared too.
    EXPECT_EQ(nomGeometrie(a, x.indiceTriBateau), nomGeometrie(b, y.indiceTriBateau));
    EXPECT_EQ(x.NomModele, y.NomModele);
  }
  EXPECT_EQ(arbre(a), arbre(b));
}

// ---- A reader of the layout written by hand, to check the writer's bytes

struct EntreeLue {
  std::string fichier, ident;
  Octets design;
  // The value -9 marks a field that was not read, which keeps it apart from stored values such as
  // 0 or -1. drawn uses -1 in the same way, since a stored byte cannot be negative.
  int32_t mode = -9, fixe = -9, orientation = -9;
  int drawn = -1;
  std::string identNative;
  TStringList texteNative;
  int32_t indice = -9;
  std::string modele;
};

// Reads one entry in stored order without going through the boat classes. The two flags must match
// the stamp the bytes were written with; a wrong one shifts the fields that follow by 12 bytes or
// by 1.
EntreeLue lireEntree(TStream& s, bool p_attaches, bool p_dessinee) {
  EntreeLue e;
  e.fichier = ReadShortStringAsStringFromStream(s);
  e.ident = ReadShortStringAsStringFromStream(s);
  // The design is preceded by its length in 8 bytes, so it can be stepped over without being
  // understood. The length is used as it stands, which requires bytes that come from the writer.
  const int64_t n = ReadInt64FromStream(s);
  e.design.resize(size_t(n));
  s.ReadBuffer(e.design.data(), n);
  if (p_attaches) {
    e.mode = ReadIntegerFromStream(s);
    e.fixe = ReadIntegerFromStream(s);
    e.orientation = ReadIntegerFromStream(s);
  }
  if (p_dessinee) e.drawn = ReadByteFromStream(s);
  e.identNative = ReadShortStringAsStringFromStream(s);
  LireStringListDeStream(e.texteNative, s);
  e.indice = ReadIntegerFromStream(s);
  e.modele = ReadShortStringAsStringFromStream(s);
  return e;
}

class FluxBateau : public ::testing::Test {
protected:
  // The element kinds must be registered before a rig is read, because the reader builds its
  // elements through the factory.
  void SetUp() override { EnregistrerGenresBateau(); }
  // Collects the messages shown during a test. The framework creates a new fixture for each test,
  // so only tests that loop over several cases have to clear it themselves.
  testsupport::ScriptedDialogs dialogues_;
};

// ---- Round trips

TEST_F(FluxBateau, RoundTripKeepsSailsAttachmentsNativesGeometriesAndRigAtEveryWidth) {
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE("width " + std::to_string(ReelSize(reel)));
    auto source = bateauTest();
    // The list takes over the boat, so a plain pointer is kept for the comparison. It stays valid
    // as long as ecrite lives.
    t_bateau* original = source.get();
    t_liste_bateaux ecrite;
    ecrite.ajouter(std::move(source));
    const Octets octets = ecrireListe(ecrite, kProjet, reel);

    t_liste_bateaux lue;
    int64_t position = 0;
    lireListe(lue, octets, kProjet, reel, false, false, nullptr, &position);
    // The reader must stop exactly at the end of the record, since in a project other data may
    // follow it.
    EXPECT_EQ(position, int64_t(octets.size()));
    ASSERT_EQ(lue.Count(), 1);
    attendreMemeBateau(*original, *lue.get_bateau(0));
    EXPECT_EQ(nomGeometrie(*lue.get_bateau(0), 1), "GEO2");
    EXPECT_TRUE(dialogues_.texts().empty());
  }
}

// Compares bytes rather than objects, so it also catches a value that is lost on reading and
// replaced by a default. Eight stamps at 4 bytes plus two stamps at the two wider reals make
// twelve round trips.
TEST_F(FluxBateau, WrittenReadAndWrittenAgainIsByteIdentical) {
  const char* stamps[] = {"02032008", "29072009", "30072009", "17062025", "18062025", "06082025", "07082025",
                          "25112025"};
  for (const char* stamp : stamps) {
    // Every stamp at 4 bytes; the wider reals at one stamp of each rig form.
    const bool toutesLargeurs = std::string(stamp) == "17062025" || std::string(stamp) == "25112025";
    for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
      if (reel != rtSingle && !toutesLargeurs) continue;
      SCOPED_TRACE(std::string(stamp) + " width " + std::to_string(ReelSize(reel)));
      const Octets premier = ecrireBateau(bateauTest(), stamp, reel);
      t_liste_bateaux lue;
      lireListe(lue, premier, stamp, reel);
      EXPECT_TRUE(MemesOctets(ecrireListe(lue, stamp, reel), premier));
    }
  }
}

// ---- Gates

TEST_F(FluxBateau, GatesDecideTheAttachmentFieldsTheDrawnFlagTheRigFormAndTheDescriptorFlag) {
  // One row per stamp, day first, and what the layout holds at that date. The first eight rows
  // form pairs of dates on either side of a change: attachments from 03032008, drawn flag from
  // 30072009, binary rig from 18062025, descriptor flag gone from 07082025. The flag thus exists
  // only from 18062025 to 06082025.
  struct Cas {
    const char* stamp;
    bool attaches, dessinee, rigTexte, drapeau;
  };
  const Cas cas[] = {
      {"02032008", false, false, true, false}, {"03032008", true, false, true, false},
      {"29072009", true, false, true, false},  {"30072009", true, true, true, false},
      {"17062025", true, true, true, false},   {"18062025", true, true, false, true},
      {"06082025", true, true, false, true},   {"07082025", true, true, false, false},
      {"25112025", true, true, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.stamp);
    const Octets octets = ecrireBateau(bateauTest(), c.stamp);
    TMemoryStream m;
    m.SetBytes(Octets(octets));
    ASSERT_EQ(ReadIntegerFromStream(m), 1);
    ASSERT_EQ(ReadIntegerFromStream(m), 2);
    // Reading the second entry correctly already proves the size of the first: one field too many
    // or too few would make the identifier JIB come out wrong.
    const EntreeLue main = lireEntree(m, c.attaches, c.dessinee);
    const EntreeLue jib = lireEntree(m, c.attaches, c.dessinee);
    EXPECT_EQ(main.ident, "MAIN");
    EXPECT_EQ(jib.ident, "JIB");
    if (c.attaches) {
      EXPECT_EQ((std::vector<int32_t>{jib.mode, jib.fixe, jib.orientation}), (std::vector<int32_t>{3, 1, 2}));
    }
    if (c.dessinee) {
      // JIB is built as not drawn, so the stored byte is 0.
      EXPECT_EQ(jib.drawn, 0);
    }
    if (c.rigTexte) {
      TStringList texte;
      // The old form stores the rig as DES text in a counted string list; its first line opens the
      // group.
      LireStringListDeStream(texte, m);
      ASSERT_GT(texte.Count(), 0);
      EXPECT_EQ(texte[0], "[GEOCOMBINATION");
    } else {
      t_elt3d_complexe rig;
      rig.createFromStream(m, c.stamp, rtSingle, TheElementFactory().Callback());
      // Three children: the support MAT and the two geometries GEO1 and GEO2.
      EXPECT_EQ(rig.NbEnfants(), 3);
      if (c.drapeau) {
        // The flag 0 means that no descriptor follows.
        EXPECT_EQ(ReadByteFromStream(m), 0);
      }
    }
    // Nothing may remain. Together with the reads above, this shows that no field was written
    // beyond those the table announces.
    EXPECT_EQ(m.Remaining(), 0);

    t_liste_bateaux lue;
    lireListe(lue, octets, c.stamp);
    ASSERT_EQ(lue.Count(), 1);
    const t_bateau& b = *lue.get_bateau(0);
    const t_elt_listeVoiles& e = *b.liste_voiles().get_element(1);
    if (c.attaches) {
      EXPECT_EQ((std::vector<int32_t>{e.AttachmentsMode, e.AttachmentsFixedPoint, e.AttachmentsOrientationPoint}),
                (std::vector<int32_t>{3, 1, 2}));
    } else {
      // Without stored attachment fields the three values come back as 0, although the sail was
      // written with 3, 1 and 2.
      EXPECT_EQ((std::vector<int32_t>{e.AttachmentsMode, e.AttachmentsFixedPoint, e.AttachmentsOrientationPoint}),
                (std::vector<int32_t>{0, 0, 0}));
    }
    // JIB was written as not drawn. Where the flag is stored it reads back false; in older layouts
    // the information is lost and the sail reads back as drawn.
    EXPECT_EQ(e.VoileSk->f_aDessiner, !c.dessinee);
    EXPECT_EQ(b.Rig()->NbEnfants(), 3);
    EXPECT_EQ(nomGeometrie(b, e.indiceTriBateau), "GEO1");
  }
}

// In the text form an empty root does not come back as it was: it has no child when written and
// one empty group when read.
TEST_F(FluxBateau, AnEmptyRootIsWrittenAsTwoBraceLinesInTheOldForm) {
  auto b = std::make_unique<t_bateau>();
  const Octets octets = ecrireBateau(std::move(b), "17062025");
  TMemoryStream m;
  m.SetBytes(Octets(octets));
  EXPECT_EQ(ReadIntegerFromStream(m), 1);
  EXPECT_EQ(ReadIntegerFromStream(m), 0);
  TStringList texte;
  LireStringListDeStream(texte, m);
  EXPECT_EQ(texte.Lines(), (std::vector<std::string>{"{", "}"}));
  EXPECT_EQ(m.Remaining(), 0);

  t_liste_bateaux lue;
  lireListe(lue, octets, "17062025");
  ASSERT_EQ(lue.Count(), 1);
  // The two lines read back as one empty group.
  const t_elt3d_complexe& rig = *lue.get_bateau(0)->Rig();
  ASSERT_EQ(rig.NbEnfants(), 1);
  auto* groupe = dynamic_cast<const t_elt3d_complexe*>(rig.Enfant(0));
  ASSERT_NE(groupe, nullptr);
  EXPECT_EQ(groupe->NbEnfants(), 0);
}

TEST_F(FluxBateau, ADescriptorAfterFlagOneIsReadAndDiscarded) {
  Octets octets = ecrireBateau(bateauTest(false), "18062025");
  // With a single boat the descriptor flag is the last byte of the list, so it can be switched on
  // in place and the descriptor appended behind it.
  ASSERT_EQ(octets.back(), 0);
  octets.back() = 1;
  testsupport::DesStreamDescription d;
  TMemoryStream descripteur;
  testsupport::WriteDesStream(d, descripteur);
  // The header without its block table (an empty table is its 8-byte count).
  const Octets& bytes = descripteur.Bytes();
  // The last 8 bytes, the empty block count, are left off because the record holds the
  // descriptor's header alone. If the reader also took a block table, it would run past the end
  // here.
  octets.insert(octets.end(), bytes.begin(), bytes.end() - 8);
  octets.push_back(0xAB);  // what follows the record

  t_liste_bateaux lue;
  int64_t position = 0;
  lireListe(lue, octets, "18062025", rtSingle, false, false, nullptr, &position);
  // All but the trailing 0xAB must be consumed, so the reader neither stops short in the
  // descriptor nor eats into what follows it.
  EXPECT_EQ(position, int64_t(octets.size()) - 1);
  ASSERT_EQ(lue.Count(), 1);
  EXPECT_EQ(lue.get_bateau(0)->Rig()->NbEnfants(), 3);
  EXPECT_EQ(lue.get_bateau(0)->liste_voiles().Count(), 1);
}

// ---- Layout

TEST_F(FluxBateau, OneSailBoatLayoutByOffsets) {
  auto b = bateauTest(false);
  b->liste_voiles().get_voileSk(0)->f_filename = "main.trm";
  t_elt_listeVoiles& e = *b->liste_voiles().get_element(0);
  // The expected pieces are taken while the boat still exists. e refers into b, and ecrireBateau
  // below destroys the boat before it returns.
  const Octets design = fluxVoile(*e.VoileSk);
  TMemoryStream rig;
  b->Rig()->WriteElt3dToStream(&rig, kProjet, rtSingle, t_SetOfGenreElt{}, nullptr, false);
  TStringList texteNative;
  e.TriNative->Ecrire_DansStringList(texteNative, "", nullptr, false, true);
  TMemoryStream texte;
  EcrireObjetDansStream(texteNative, texte);

  const Octets o = ecrireBateau(std::move(b), kProjet);
  // The fields follow texts and designs of varying length and may lie at unaligned offsets, so
  // values are copied out rather than read through a cast pointer.
  auto entier = [&](size_t at) {
    int32_t v;
    std::memcpy(&v, o.data() + at, 4);
    return v;
  };
  auto long64 = [&](size_t at) {
    int64_t v;
    std::memcpy(&v, o.data() + at, 8);
    return v;
  };
  // A short text takes a fixed 256 bytes, one length byte and room for 255 characters. Only the
  // characters counted by the length byte are compared, not the filling after them.
  auto court = [&](size_t at) { return std::string(o.begin() + long(at) + 1, o.begin() + long(at) + 1 + o[at]); };

  EXPECT_EQ(entier(0), 1);  // boats
  EXPECT_EQ(entier(4), 1);  // sails
  EXPECT_EQ(court(8), "main.trm");
  EXPECT_EQ(court(8 + 256), "MAIN");
  // The offset follows from the fixed fields before it: two counts of 4 bytes and two texts of 256
  // make 8 + 512 = 520. The design itself then starts at 528.
  const size_t n = size_t(long64(520));
  ASSERT_EQ(n, design.size());
  EXPECT_TRUE(MemesOctets(Octets(o.begin() + 528, o.begin() + 528 + long(n)), design));
  EXPECT_EQ(std::string(o.begin() + 528, o.begin() + 536), "28082025");
  EXPECT_EQ(o[528 + 8], 0);   // end of the stamp
  EXPECT_EQ(o[528 + 10], 0);  // not compressed (nor enciphered)
  size_t at = 528 + n;
  EXPECT_EQ(entier(at), 1);
  EXPECT_EQ(entier(at + 4), 2);
  EXPECT_EQ(entier(at + 8), 0);
  EXPECT_EQ(o[at + 12], 1);  // drawn
  // Three attachment integers and the drawn byte: 3 * 4 + 1 = 13.
  at += 13;
  EXPECT_EQ(court(at), "NAT_MAIN");
  at += 256;
  const size_t l = size_t(long64(at));
  // The stored length covers the text alone, while the separately written list also contains its
  // own 8-byte length, hence the + 8.
  ASSERT_EQ(l + 8, texte.Bytes().size());
  EXPECT_EQ(Octets(o.begin() + long(at), o.begin() + long(at + 8 + l)), texte.Bytes());
  EXPECT_EQ(std::string(o.begin() + long(at) + 8, o.begin() + long(at) + 17), "[GEOCHORD");
  at += 8 + l;
  EXPECT_EQ(entier(at), 1);
  EXPECT_EQ(court(at + 4), "Model M");
  at += 4 + 256;
  // The rig runs to the very end, so this also checks that the newest layout puts nothing after
  // it.
  EXPECT_TRUE(MemesOctets(Octets(o.begin() + long(at), o.end()), rig.Bytes()));
}

// ---- Reading

TEST_F(FluxBateau, AfterReadingTheRootIsNamedRigWithTheSourcePathAndGeometriesRebuilt) {
  // One stamp for the text form of the rig and one for the binary form; the state after reading
  // must be the same.
  for (const char* stamp : {"17062025", "25112025"}) {
    SCOPED_TRACE(stamp);
    auto source = bateauTest();
    // The name given to the root before writing does not survive: reading names the root "Rig" in
    // both forms.
    source->Rig()->f_identificateur = "SOMETHING";
    const Octets octets = ecrireBateau(std::move(source), stamp);
    t_liste_bateaux lue;
    lue.ajouter(std::make_unique<t_bateau>());
    // The mark is cleared first, so finding it true afterwards shows that reading sets it.
    lue.get_bateau(0)->SetrecalculerAvantDessin(false);
    lireListe(lue, octets, stamp);
    const t_bateau& b = *lue.get_bateau(0);
    EXPECT_EQ(b.Rig()->f_identificateur, "Rig");
    EXPECT_EQ(b.Rig()->f_chemin, "/projets/boat.tpj");
    ASSERT_EQ(b.liste_triangu().Count(), 2);
    EXPECT_EQ(nomGeometrie(b, 0), "GEO1");
    EXPECT_TRUE(b.recalculerAvantDessin());
    // Natives live beside the rig, with the root as their scene.
    const t_elt_listeVoiles& e = *b.liste_voiles().get_element(0);
    EXPECT_EQ(e.TriNative->f_scene, b.Rig());
    EXPECT_EQ(b.Rig()->parent_element(e.TriNative.get()), nullptr);
    EXPECT_EQ(e.VoileSk->f_PointerBateau, &b);
  }
}

// The list is brought to the stored number of boats. Boats already present are reused in place, so
// a pointer to the first one stays valid, while pointers to surplus boats do not.
TEST_F(FluxBateau, ReadingAListFreesExtraBoatsAndAppendsMissingOnes) {
  const Octets un = ecrireBateau(bateauTest(), kProjet);
  t_liste_bateaux trois;
  for (int i = 0; i < 3; ++i) trois.ajouter(std::make_unique<t_bateau>());
  t_bateau* premier = trois.get_bateau(0);
  lireListe(trois, un, kProjet);
  ASSERT_EQ(trois.Count(), 1);
  EXPECT_EQ(trois.get_bateau(0), premier);
  EXPECT_EQ(premier->liste_voiles().Count(), 2);

  t_liste_bateaux deux;
  deux.ajouter(bateauTest());
  deux.ajouter(bateauTest(false));
  const Octets octets = ecrireListe(deux, kProjet);
  t_liste_bateaux unSeul;
  unSeul.ajouter(std::make_unique<t_bateau>());
  lireListe(unSeul, octets, kProjet);
  ASSERT_EQ(unSeul.Count(), 2);
  EXPECT_EQ(unSeul.get_bateau(0)->liste_voiles().Count(), 2);
  EXPECT_EQ(unSeul.get_bateau(1)->liste_voiles().Count(), 1);
}

// Without adding, nothing of the old content may remain: sails, rig elements and the geometry list
// are all replaced by those in the stream.
TEST_F(FluxBateau, ReadingWithoutAddingFreesTheFormerVizadAndResetsTheRig) {
  const Octets octets = ecrireBateau(bateauTest(false), kProjet);
  t_liste_bateaux l;
  auto ancien = std::make_unique<t_bateau>();
  remplirRig(*ancien, {"OLD1"}, false);
  ancien->AjouterVoile(entree("OLDSAIL", "old.trm", 0, 0, 0, 1, true, ""));
  l.ajouter(std::move(ancien));
  lireListe(l, octets, kProjet);
  const t_bateau& b = *l.get_bateau(0);
  ASSERT_EQ(b.liste_voiles().Count(), 1);
  EXPECT_EQ(b.liste_voiles().get_voileSk(0)->f_identificateur, "MAIN");
  EXPECT_EQ(b.Rig()->trouve_element("OLD1", true), nullptr);
  EXPECT_EQ(b.Rig()->NbEnfants(), 3);
  EXPECT_EQ(b.liste_triangu().Count(), 2);
}

// Stored indices count from the start of the incoming boat and must be moved past the geometries
// already there. The existing boat has two, so the stored 1 becomes 1 + 2 = 3 and leads to NEW2.
// The value -1 means no geometry and must stay -1.
TEST_F(FluxBateau, AddingOffsetsStoredGeometryIndicesAndKeepsTheExistingVizadAndRig) {
  for (const char* stamp : {"17062025", "25112025"}) {
    SCOPED_TRACE(stamp);
    auto source = std::make_unique<t_bateau>();
    remplirRig(*source, {"NEW1", "NEW2"}, false);
    source->AjouterVoile(entree("A", "a.trm", 1, 0, 0, 1, true, ""));
    source->AjouterVoile(entree("B", "b.trm", -1, 0, 0, 1, true, ""));
    const Octets octets = ecrireBateau(std::move(source), stamp);

    t_liste_bateaux l;
    l.ajouter(bateauTest());
    lireListe(l, octets, stamp, rtSingle, /*p_ajouter=*/true);
    const t_bateau& b = *l.get_bateau(0);
    ASSERT_EQ(b.liste_voiles().Count(), 4);
    EXPECT_EQ(b.liste_voiles().get_voileSk(0)->f_identificateur, "MAIN");
    // Sails that were already in the boat keep their index; only the new ones are shifted.
    EXPECT_EQ(b.liste_voiles().get_element(0)->indiceTriBateau, 1);
    EXPECT_EQ(b.liste_voiles().get_element(2)->indiceTriBateau, 3);
    EXPECT_EQ(b.liste_voiles().get_element(3)->indiceTriBateau, -1);
    EXPECT_EQ(nomGeometrie(b, 1), "GEO2");
    EXPECT_EQ(nomGeometrie(b, 3), "NEW2");
    EXPECT_NE(b.Rig()->trouve_element("MAT", true), nullptr);
    EXPECT_NE(b.Rig()->trouve_element("GEO1", true), nullptr);
  }
}

TEST_F(FluxBateau, AddingInANewFrameJoinsOneChildAsItselfAndSeveralAsOneGroup) {
  // One unnamed child: it takes the name of the group read.
  auto un = std::make_unique<t_bateau>();
  // The child is left without a name, while the root that carries it is called GROUP. This is the
  // case in which the single child is joined directly instead of being wrapped in another group.
  auto enfant = std::make_unique<t_elt3d_complexe>();
  enfant->ajouter_element(cordes("GEO1", 10));
  un->Rig()->ajouter_element(std::move(enfant));
  un->Rig()->f_identificateur = "GROUP";
  un->Rig()->reassigne_scene(un->Rig());
  const Octets octetsUn = ecrireBateau(std::move(un), kProjet);

  t_liste_bateaux l;
  l.ajouter(bateauTest());
  lireListe(l, octetsUn, kProjet, rtSingle, false, /*p_nouveauRepere=*/true);
  t_bateau& b = *l.get_bateau(0);
  // The single child is joined itself, so the geometry lies one level below the root and not two.
  ASSERT_EQ(b.Rig()->NbEnfants(), 1);
  auto* joint = dynamic_cast<t_elt3d_complexe*>(b.Rig()->Enfant(0));
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->f_identificateur, "GROUP");
  ASSERT_EQ(joint->NbEnfants(), 1);
  EXPECT_EQ(b.Rig()->trouve_element("MAT", true), nullptr);  // not adding: the boat's own rig was reset

  // Several children added to a boat that already has a rig: one group, names made unique.
  const Octets octetsDeux = ecrireBateau(bateauTest(false), kProjet);
  t_liste_bateaux l2;
  l2.ajouter(bateauTest());
  lireListe(l2, octetsDeux, kProjet, rtSingle, /*p_ajouter=*/true, /*p_nouveauRepere=*/true);
  t_bateau& b2 = *l2.get_bateau(0);
  // MAT, GEO1 and GEO2 stay as children 0 to 2, and the three incoming elements come together as
  // one group, child 3.
  ASSERT_EQ(b2.Rig()->NbEnfants(), 4);
  auto* groupe = dynamic_cast<t_elt3d_complexe*>(b2.Rig()->Enfant(3));
  ASSERT_NE(groupe, nullptr);
  ASSERT_EQ(groupe->NbEnfants(), 3);
  for (int32_t i = 0; i < groupe->NbEnfants(); ++i) {
    const std::string nom = groupe->Enfant(i)->f_identificateur;
    SCOPED_TRACE(nom);
    // The incoming elements have the same three names as the existing ones. They must be renamed,
    // or a search by name in the rig could not tell them apart.
    EXPECT_TRUE(nom != "MAT" && nom != "GEO1" && nom != "GEO2");
  }
  // Two geometries of the boat and two inside the new group: the list is also fed from nested
  // groups.
  EXPECT_EQ(b2.liste_triangu().Count(), 4);
}

TEST_F(FluxBateau, EachSailReceivesTheProjectBattenLengthsBeforeItLoads) {
  const Octets octets = ecrireBateau(bateauTest(), kProjet);
  TStringList lattes;
  lattes.SetText("MAKER\n1.5\n2.25\n");
  t_liste_bateaux l;
  lireListe(l, octets, kProjet, rtSingle, false, false, &lattes);
  for (int32_t i = 0; i < 2; ++i) {
    const t_VoileSk& v = *l.get_bateau(0)->liste_voiles().get_voileSk(i);
    EXPECT_EQ(v.f_listeLongueurLatteCalibreeFournisseurs.Lines(), (std::vector<std::string>{"MAKER", "MAKER"}));
  }
  t_liste_bateaux sans;
  lireListe(sans, octets, kProjet);
  // Without a list from the project the sail's own list stays empty, so the names found above come
  // from the list passed in and not from the stored design.
  EXPECT_EQ(sans.get_bateau(0)->liste_voiles().get_voileSk(0)->f_listeLongueurLatteCalibreeFournisseurs.Count(), 0);
}

// ---- Hidden meshes

class t_SupportCache : public t_SupportTriangu {
public:
  // Makes this support count as a hidden mesh for the writer. The class is local to the test, so
  // the reader's factory does not create it.
  bool IsHiddenMesh() override { return true; }
};

TEST_F(FluxBateau, HiddenMeshesOfTheRigAreLeftOutUnlessAsked) {
  for (bool inclure : {false, true}) {
    SCOPED_TRACE(inclure);
    auto b = bateauTest(false);
    auto cache = std::make_unique<t_SupportCache>();
    cache->f_identificateur = "HIDDEN";
    cache->GetPElt()->nom = "HIDDEN";
    b->Rig()->ajouter_element(std::move(cache));
    t_liste_bateaux ecrite;
    ecrite.ajouter(std::move(b));
    const Octets octets = ecrireListe(ecrite, kProjet, rtSingle, inclure);
    t_liste_bateaux lue;
    lireListe(lue, octets, kProjet);
    // The three usual elements, plus the hidden one only when the caller asked for it.
    EXPECT_EQ(lue.get_bateau(0)->Rig()->NbEnfants(), inclure ? 4 : 3);
    EXPECT_EQ(lue.get_bateau(0)->Rig()->trouve_element("HIDDEN", true) != nullptr, inclure);
  }
}

// ---- Texts

TEST_F(FluxBateau, ShortTextsHoldUpTo255CharactersInWindows1252) {
  // The longest text a single length byte can announce.
  const std::string nom255(255, 'n');
  auto b = bateauTest(false);
  b->liste_voiles().get_voileSk(0)->f_filename = nom255;
  // In memory the accented letter takes two bytes, C3 A9; on disk it is the single byte E9. The
  // stored length is therefore 6, although the string in memory has 7 bytes.
  b->liste_voiles().get_element(0)->NomModele = "G\xC3\xA9nois";  // "Génois"
  const Octets octets = ecrireBateau(std::move(b), kProjet);
  EXPECT_EQ(octets[8], 255);
  const Octets surDisque{6, 'G', 0xE9, 'n', 'o', 'i', 's'};
  EXPECT_NE(std::search(octets.begin(), octets.end(), surDisque.begin(), surDisque.end()), octets.end());
  t_liste_bateaux lue;
  lireListe(lue, octets, kProjet);
  EXPECT_EQ(lue.get_bateau(0)->liste_voiles().get_voileSk(0)->f_filename, nom255);
  EXPECT_EQ(lue.get_bateau(0)->liste_voiles().get_element(0)->NomModele, "G\xC3\xA9nois");

  auto trop = bateauTest(false);
  // One character too many must stop the writing with an error; a silently shortened file name
  // would no longer lead to the file.
  trop->liste_voiles().get_voileSk(0)->f_filename = std::string(256, 'n');
  t_liste_bateaux l;
  l.ajouter(std::move(trop));
  TMemoryStream m;
  try {
    l.WriteListBoatToStream(m, kProjet, rtSingle, "", kTrd, true);
    FAIL() << "no error";
  } catch (const EShortStringConvertError& e) {
    EXPECT_STREQ(e.what(), "Strings longer than 255 characters cannot be converted");
  }
}

// ---- Sails and natives that cannot be built

// The list's bytes with the first sail's design stream replaced by p_design.
Octets remplacerDesign(const Octets& p_octets, const Octets& p_design) {
  // Offset 520 holds the length of the first design and 528 its first byte, as the layout test
  // shows. The old length is needed to find where the rest of the entry resumes.
  int64_t n;
  std::memcpy(&n, p_octets.data() + 520, 8);
  Octets r(p_octets.begin(), p_octets.begin() + 520);
  // The length field is rewritten to suit the new design. The record stays well formed around it,
  // so only the design itself is damaged.
  const int64_t m = int64_t(p_design.size());
  r.insert(r.end(), reinterpret_cast<const uint8_t*>(&m), reinterpret_cast<const uint8_t*>(&m) + 8);
  r.insert(r.end(), p_design.begin(), p_design.end());
  r.insert(r.end(), p_octets.begin() + 528 + n, p_octets.end());
  return r;
}

TEST_F(FluxBateau, ASailThatDoesNotLoadFailsAloneAndIsWrittenBackUnchanged) {
  const Octets bons = ecrireBateau(bateauTest(), kProjet);
  Octets garbage(300);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 37 + 11);
  // Three kinds of damage: bytes without meaning, nothing at all, and a stream that ends in the
  // middle of its stamp.
  for (const Octets& design : {garbage, Octets{}, Octets{'2', '8', '0', '8'}}) {
    SCOPED_TRACE(design.size());
    dialogues_.clear();
    const Octets octets = remplacerDesign(bons, design);
    t_liste_bateaux lue;
    lireListe(lue, octets, kProjet);
    // Exactly one message, for the damaged sail; JIB loads without any.
    EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{kMessageVoile}));
    const t_bateau& b = *lue.get_bateau(0);
    ASSERT_EQ(b.liste_voiles().Count(), 2);
    const t_elt_listeVoiles& e = *b.liste_voiles().get_element(0);
    // The entry stays in the list with an empty sail, so code that walks the list must expect a
    // null VoileSk. The native, the attachments and the other sails are still usable.
    EXPECT_EQ(e.VoileSk, nullptr);
    EXPECT_NE(e.TriNative, nullptr);
    EXPECT_EQ(e.AttachmentsMode, 1);
    EXPECT_EQ(b.liste_voiles().get_voileSk(1)->f_identificateur, "JIB");
    EXPECT_EQ(b.Rig()->NbEnfants(), 3);
    // Rewriting gives back even the bytes that could not be understood, so opening and saving a
    // project does not destroy the damaged sail.
    EXPECT_TRUE(MemesOctets(ecrireListe(lue, kProjet), octets));
  }
}

// The native is looked up in its text by the stored identifier. When they disagree the entry has
// no native, but the identifier and the text are kept for writing.
TEST_F(FluxBateau, ANativeTextWithoutTheStoredIdentifierLeavesNoNativeAndIsWrittenBackUnchanged) {
  auto b = bateauTest(false);
  b->liste_voiles().get_element(0)->TriNative->f_identificateur = "OTHER";  // the text still says NAT_MAIN
  const Octets octets = ecrireBateau(std::move(b), kProjet);
  t_liste_bateaux lue;
  lireListe(lue, octets, kProjet);
  const t_elt_listeVoiles& e = *lue.get_bateau(0)->liste_voiles().get_element(0);
  EXPECT_EQ(e.TriNative, nullptr);
  ASSERT_NE(e.VoileSk, nullptr);
  EXPECT_EQ(e.f_conserve.f_identNative, "OTHER");
  EXPECT_TRUE(MemesOctets(ecrireListe(lue, kProjet), octets));
}

// An empty sail or native can be written only from the data kept when it was read. An entry built
// in memory has no such data, so writing raises an error that names the entry instead of storing a
// gap.
TEST_F(FluxBateau, AnEntryMissingItsSailThatWasNeverReadRefusesToBeWritten) {
  auto b = bateauTest(false);
  b->AjouterVoile(std::make_unique<t_elt_listeVoiles>(nullptr, cordes("N", 10), -1, "", 0, 0, 1));
  b->liste_voiles().get_element(1)->f_conserve.f_identificateur = "LOST";
  t_liste_bateaux l;
  l.ajouter(std::move(b));
  TMemoryStream m;
  try {
    l.WriteListBoatToStream(m, kProjet, rtSingle, "", kTrd, true);
    FAIL() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_NE(std::string(e.what()).find("\"LOST\""), std::string::npos) << e.what();
  }
  auto sansNative = bateauTest(false);
  // The same rule applied to the native: the sail is present, yet the entry still cannot be
  // written.
  sansNative->liste_voiles().get_element(0)->TriNative.reset();
  t_liste_bateaux l2;
  l2.ajouter(std::move(sansNative));
  EXPECT_THROW(l2.WriteListBoatToStream(m, kProjet, rtSingle, "", kTrd, true), EWriteError);
}

// ---- Damaged input

TEST_F(FluxBateau, AnUnknownKindInTheRigShowsTheFactoryMessageAndKeepsTheVizad) {
  auto b = bateauTest(false);
  auto inconnu = std::make_unique<t_SupportTriangu>();
  // The object is an ordinary support, but it is marked as a kind the factory cannot build. The
  // writer accepts it, so the failure appears only on reading.
  inconnu->f_genreElt = DEMITUBE;
  b->Rig()->ajouter_element(std::move(inconnu));
  const Octets octets = ecrireBateau(std::move(b), kProjet);
  t_liste_bateaux lue;
  EXPECT_THROW(lireListe(lue, octets, kProjet), EReadError);
  EXPECT_EQ(dialogues_.texts(), (std::vector<std::string>{"t_elt3d_complexe.createFromStream for " +
                                                          GenreEltToMotCleDES(DEMITUBE, 1) + " not yet implemented."}));
  EXPECT_EQ(lue.Count(), 0);  // the new boat is not half-appended

  t_liste_bateaux existante;
  existante.ajouter(std::make_unique<t_bateau>());
  // The rig comes after the sails in the record. In a boat that already existed, the sail read
  // before the error is therefore still there afterwards.
  EXPECT_THROW(lireListe(existante, octets, kProjet), EReadError);
  ASSERT_EQ(existante.Count(), 1);
  EXPECT_EQ(existante.get_bateau(0)->liste_voiles().Count(), 1);
  EXPECT_NE(existante.get_bateau(0)->liste_voiles().get_voileSk(0), nullptr);
}

TEST_F(FluxBateau, DamagedCountsAndLengthsRaiseTheReadErrorAndKeepWhatWasReadWhole) {
  const Octets bons = ecrireBateau(bateauTest(), kProjet);
  int64_t n0;
  std::memcpy(&n0, bons.data() + 520, 8);
  // Offsets of fields of the first entry.
  const size_t finDesign = 528 + size_t(n0);
  const size_t texteNative = finDesign + 13 + 256;

  // The bytes are taken by value, so each case damages its own copy and exactly one field differs
  // from the good record.
  auto poser32 = [](Octets o, size_t at, int32_t v) {
    std::memcpy(o.data() + at, &v, 4);
    return o;
  };
  auto poser64 = [](Octets o, size_t at, int64_t v) {
    std::memcpy(o.data() + at, &v, 8);
    return o;
  };
  struct Cas {
    const char* nom;
    Octets octets;
  };
  const Cas cas[] = {
      {"negative boat count", poser32(bons, 0, -1)},
      {"boat count past the end", poser32(bons, 0, 1000000)},
      {"negative sail count", poser32(bons, 4, -2)},
      {"sail count past the end", poser32(bons, 4, 5000)},
      {"negative design length", poser64(bons, 520, -5)},
      {"design length past the end", poser64(bons, 520, int64_t(bons.size()))},
      {"native text length past the end", poser64(bons, texteNative, int64_t(bons.size()))},
      {"cut inside the second entry", Octets(bons.begin(), bons.begin() + long(finDesign + 2000))},
  };
  // Unlike a damaged design, a wrong count or length makes the position of everything after it
  // unknown. It therefore ends the whole read with an error, without the sail message, and a new
  // boat is not added to the list even if its first entry was complete.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dialogues_.clear();
    t_liste_bateaux lue;
    EXPECT_THROW(lireListe(lue, c.octets, kProjet), EReadError);
    EXPECT_EQ(lue.Count(), 0);
    EXPECT_TRUE(dialogues_.texts().empty());
  }

  // Into an existing boat: the entries read before the error stay, whole.
  t_liste_bateaux existante;
  existante.ajouter(std::make_unique<t_bateau>());
  // After the design, the first entry still has 13 + 256 + 8 + 4 + 256 = 537 bytes plus its native
  // text. Cutting 2000 bytes after the design leaves that entry whole and breaks the second.
  const Octets coupe(bons.begin(), bons.begin() + long(finDesign + 2000));
  EXPECT_THROW(lireListe(existante, coupe, kProjet), EReadError);
  const t_bateau& b = *existante.get_bateau(0);
  // Only the complete entry is kept; the half-read second one must not appear in the list.
  ASSERT_EQ(b.liste_voiles().Count(), 1);
  EXPECT_NE(b.liste_voiles().get_voileSk(0), nullptr);
  EXPECT_NE(b.liste_voiles().get_triCordes(0), nullptr);
  EXPECT_EQ(b.liste_voiles().get_element(0)->NomModele, "Model M");
}

TEST_F(FluxBateau, GarbageInsteadOfTheRigRecordRaisesTheReaderError) {
  const Octets tete = ecrireBateau(bateauTest(false), kProjet);
  TMemoryStream lecture;
  lecture.SetBytes(Octets(tete));
  // Skips the boat count and the sail count, 4 bytes each. The entry is then read only to learn
  // where it ends, and its content is dropped.
  lecture.SetPosition(8);
  lireEntree(lecture, true, true);
  const size_t finEntree = size_t(lecture.Position());
  // After the whole sail entry: runs of one byte value, then a mix (zeros would be a valid
  // empty group).
  std::vector<Octets> dechets;
  for (uint8_t v : {uint8_t(0xFF), uint8_t(0x41), uint8_t(0x7F)}) dechets.push_back(Octets(300, v));
  Octets melange(300);
  // The values wrap at 256, giving 5, 102, 199, 40 and so on.
  for (size_t i = 0; i < melange.size(); ++i) melange[i] = uint8_t(i * 97 + 5);
  dechets.push_back(melange);
  for (const Octets& d : dechets) {
    // The first byte identifies the case in a failure message: 255, 65, 127 or 5.
    SCOPED_TRACE(int(d[0]));
    Octets octets(tete.begin(), tete.begin() + long(finEntree));
    octets.insert(octets.end(), d.begin(), d.end());
    t_liste_bateaux lue;
    // The boat is there beforehand, so the sail entry read before the garbage can still be
    // examined after the error; a boat created during the read would be gone.
    lue.ajouter(std::make_unique<t_bateau>());
    EXPECT_THROW(lireListe(lue, octets, kProjet), EReadError);
    ASSERT_EQ(lue.Count(), 1);
    EXPECT_EQ(lue.get_bateau(0)->liste_voiles().Count(), 1);
  }
}

}  // namespace bateau_flux_test
