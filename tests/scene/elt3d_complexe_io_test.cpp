/*
 * Checks how trees of groups are saved and read back, in binary records and in DES text, and how
 * they are exported to DXF, DAT and IGES. Binary records are compared with bytes put together by
 * hand, then read through a factory that creates children according to their kind. The text and
 * export tests compare lines or file content, with simple test leaves standing in the tree.
 * Several cases settle which children are written, since the count at the head of a record must
 * agree with the records that follow.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "composite_fixtures.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "support/scripted_dialogs.h"

using testscene::ajouterA;
using testscene::t_EltTest;
using testscene::t_FeuilleTest;

namespace {

const t_chaine8 kVersionComplexeIo("01012025");

// The scene's group classes and the test leaf for the kind CABLE.
ElementFactory& fabrique() {
  // Built once, on the first call, and shared by the tests; the f inside the lambda is a separate
  // local that is returned into the static one.
  static ElementFactory f = [] {
    ElementFactory f;
    RegisterSceneElementClasses(f);
    f.RegisterElement(CABLE, ElementCreatorOf<t_EltTest>());
    return f;
  }();
  return f;
}

// The kind is looked up without moving forward, because the kind byte is part of the record and
// the element's reader expects to start on it.
std::unique_ptr<t_element3D> relire(TMemoryStream& s, const t_chaine8& version,
                                    t_ReelTypeEnum reel) {
  s.SetPosition(0);
  return fabrique().CreateNewElement(LireGenreSansAvancer(s), &s, version, reel);
}

// A null exclus leaves no child out.
std::vector<uint8_t> octetsEnregistrement(t_element3D& e, const t_chaine8& version,
                                          t_ReelTypeEnum reel,
                                          const ElementRefs* exclus = nullptr) {
  TMemoryStream s;
  e.WriteElt3dToStream(&s, version, reel, {}, exclus, false);
  return s.Bytes();
}

// One line per element, depth first: class, name, drawable and group flags.
void decrireComplexeIo(t_element3D& e, std::vector<std::string>& lignes, int niveau = 0) {
  std::string ligne(size_t(niveau), ' ');
  ligne += e.ClassName() + " " + e.GetIdentificateur() + (e.f_aDessiner ? " v" : " h");
  // The cast also succeeds for a frame group, which derives from the plain group, so both go down
  // this branch and the second cast only adds the frame's z translation. The marks L and P appear
  // for a locked group and for one that does not display all its children.
  if (auto* g = dynamic_cast<t_elt3d_complexe*>(&e)) {
    ligne += g->f_locked ? " L" : "";
    ligne += g->f_DisplayAllChildElems ? "" : " P";
    if (auto* r = dynamic_cast<t_repere_cplx*>(g))
      ligne += " (" + std::to_string(r->f_translation[2]) + ")";
    lignes.push_back(ligne);
    for (int32_t i = 0; i < g->NbEnfants(); ++i) decrireComplexeIo(*g->Enfant(i), lignes, niveau + 1);
  } else {
    lignes.push_back(ligne);
  }
}

TEST(CompositeStream, EmptyGroupRecord) {
  t_elt3d_complexe groupe;
  groupe.f_identificateur = "RIG";
  groupe.f_locked = true;
  groupe.f_DisplayAllChildElems = false;
  // This flag and the hidden-children flag are set to the opposite of their defaults but have no
  // byte in the record. After reading they must therefore be back at false and true.
  groupe.f_enableSelectIfLocked = true;
  groupe.f_SaveAlsoHiddenChildElems = false;

  // The expected bytes are written field by field rather than by the group, so a change of order
  // or width in its writer shows up here.
  TMemoryStream attendu;
  WriteByteToStream(attendu, 93);
  WriteStringToStream(attendu, "RIG");
  WriteBooleanToStream(attendu, true);   // drawable
  WriteBooleanToStream(attendu, true);   // locked
  WriteBooleanToStream(attendu, false);  // displays all its children
  WriteInt64ToStream(attendu, 0);
  TMemoryStream s;
  groupe.WriteElt3dToStream(&s, kVersionComplexeIo, rtDouble, {}, nullptr, false);
  EXPECT_EQ(s.Bytes(), attendu.Bytes());

  std::unique_ptr<t_element3D> lu = relire(s, kVersionComplexeIo, rtDouble);
  auto* g = dynamic_cast<t_elt3d_complexe*>(lu.get());
  ASSERT_NE(g, nullptr);
  // The reader must stop exactly at the end of the record. Inside a parent, a byte too many or too
  // few would shift the start of the next child.
  EXPECT_EQ(s.Position(), s.Size());
  EXPECT_EQ(g->GetIdentificateur(), "RIG");
  EXPECT_TRUE(g->f_locked);
  EXPECT_FALSE(g->f_DisplayAllChildElems);
  EXPECT_FALSE(g->f_enableSelectIfLocked);
  EXPECT_TRUE(g->f_SaveAlsoHiddenChildElems);
  EXPECT_EQ(g->NbEnfants(), 0);
}

TEST(CompositeStream, FrameGroupAddsTranslationAndRotationAtEachWidth) {
  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    t_repere_cplx repere;
    repere.f_identificateur = "SPREADERS";
    // These values are exact in single precision, so they survive all three widths and can be
    // compared for equality.
    repere.SetTranslation({0, 0.25f, 1.5f});
    repere.SetRotation({0.5f, -0.25f, 2});

    TMemoryStream attendu;
    WriteByteToStream(attendu, 94);
    WriteStringToStream(attendu, "SPREADERS");
    WriteBooleanToStream(attendu, true);
    WriteBooleanToStream(attendu, false);
    WriteBooleanToStream(attendu, true);
    // Compared with a plain group, the frame group puts its two vectors between the flags and the
    // child count; the real type chooses their width.
    WriteVect3ToStream(attendu, reel, repere.f_translation);
    WriteVect3ToStream(attendu, reel, repere.f_rotation);
    WriteInt64ToStream(attendu, 0);
    TMemoryStream s;
    repere.WriteElt3dToStream(&s, kVersionComplexeIo, reel, {}, nullptr, false);
    EXPECT_EQ(s.Bytes(), attendu.Bytes()) << int(reel);

    std::unique_ptr<t_element3D> lu = relire(s, kVersionComplexeIo, reel);
    auto* r = dynamic_cast<t_repere_cplx*>(lu.get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->f_translation, repere.f_translation);
    EXPECT_EQ(r->f_rotation, repere.f_rotation);
    // Reading places the group.
    t_mat44 position;
    // The position is not stored; it must come out of the rotation and translation just read.
    MatriceTransformation44(repere.f_rotation, repere.f_translation, 1, position);
    EXPECT_EQ(r->f_position, position);
  }
}

TEST(CompositeStream, TheCountMatchesTheRecordsWritten) {
  t_elt3d_complexe groupe;
  auto* a = ajouterA<t_EltTest>(groupe, "A");
  auto* b = ajouterA<t_EltTest>(groupe, "B");
  auto* c = ajouterA<t_EltTest>(groupe, "C");
  // B is left out by reference, although it is still a child. The count must be 2, not 3, or the
  // reader would look for a third record that does not exist.
  const ElementRefs exclus{b};

  TMemoryStream attendu;
  WriteByteToStream(attendu, 93);
  WriteStringToStream(attendu, "");
  WriteBooleanToStream(attendu, true);
  WriteBooleanToStream(attendu, false);
  WriteBooleanToStream(attendu, true);
  WriteInt64ToStream(attendu, 2);
  // The children's records follow the count directly, in the group's order, with nothing between
  // them.
  for (t_EltTest* e : {a, c})
    e->WriteElt3dToStream(&attendu, kVersionComplexeIo, rtSingle, {}, nullptr, false);
  EXPECT_EQ(octetsEnregistrement(groupe, kVersionComplexeIo, rtSingle, &exclus), attendu.Bytes());
}

TEST(CompositeStream, ChildrenWithAHiddenBlockFollowTheStamp) {
  struct Cas {
    const char* version;
    bool sauverCaches;
    int64_t nbEcrits;
  };
  // The first two rows use a stamp with which the group's flag decides whether a child with a
  // hidden block is written. With the stamps of the last two, that child is written even though
  // the flag is false.
  const Cas cas[] = {{"16062025", false, 1},
                     {"16062025", true, 2},
                     {"15062025", false, 2},
                     {"01012024", false, 2}};
  for (const Cas& c : cas) {
    t_elt3d_complexe groupe;
    ajouterA<t_EltTest>(groupe, "SHOWN");
    ajouterA<t_EltTest>(groupe, "HIDDEN")->f_bloc->visible = false;
    groupe.f_SaveAlsoHiddenChildElems = c.sauverCaches;
    TMemoryStream s;
    groupe.WriteElt3dToStream(&s, c.version, rtSingle, {}, nullptr, false);
    // Skips to the child count: 1 byte for the kind, 8 for the empty name, then 3 for the three
    // flags, 12 in all.
    s.SetPosition(1 + 8 + 1 + 2);
    EXPECT_EQ(ReadInt64FromStream(s), c.nbEcrits) << c.version << " " << c.sauverCaches;

    // Whichever children were written, the count must let the reader finish exactly at the end.
    std::unique_ptr<t_element3D> lu = relire(s, c.version, rtSingle);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(s.Position(), s.Size());
  }
}

// The tree mixes both group classes, leaves before and after a subgroup, an empty group and a
// hidden one, so a reader that loses its place at some level changes the description.
TEST(CompositeStream, ATreeReadsBackDepthFirst) {
  t_repere_cplx racine;
  racine.f_identificateur = "RIG";
  racine.SetTranslation({0, 0, 2});
  ajouterA<t_EltTest>(racine, "MAST");
  auto* cables = ajouterA<t_elt3d_complexe>(racine, "CABLES");
  cables->f_locked = true;
  cables->f_DisplayAllChildElems = false;
  ajouterA<t_EltTest>(*cables, "FORESTAY");
  auto* etage = ajouterA<t_repere_cplx>(*cables, "LEVEL1");
  etage->SetTranslation({0, 0, 7});
  // The drawable flag does not keep a group out of the record; it is saved and must come back as
  // hidden.
  etage->f_aDessiner = false;
  ajouterA<t_EltTest>(*etage, "SHROUD");
  ajouterA<t_elt3d_complexe>(*cables, "EMPTY");
  ajouterA<t_EltTest>(racine, "BOOM");

  for (t_ReelTypeEnum reel : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    racine.WriteElt3dToStream(&s, kVersionComplexeIo, reel, {}, nullptr, false);
    std::unique_ptr<t_element3D> lu = relire(s, kVersionComplexeIo, reel);
    ASSERT_NE(lu, nullptr);
    EXPECT_EQ(s.Position(), s.Size());
    std::vector<std::string> avant, apres;
    decrireComplexeIo(racine, avant);
    decrireComplexeIo(*lu, apres);
    EXPECT_EQ(apres, avant);
    // Four elements are groups and four are leaves. The fixed number guards against two
    // descriptions that agree only because both are too short.
    EXPECT_EQ(apres.size(), 8u);
  }
}

TEST(CompositeStream, AChildTheFactoryCannotCreateStopsTheReading) {
  t_elt3d_complexe groupe;
  ajouterA<t_EltTest>(groupe, "A");
  ajouterA<t_EltTest>(groupe, "B");
  ajouterA<t_EltTest>(groupe, "C");
  TMemoryStream s;
  // Writes the child count and the records without the group's own header, which is the form
  // ReadChildrenFromStream starts from.
  groupe.WriteChildrenToStream(s, kVersionComplexeIo, rtSingle, {}, nullptr, false);

  // The factory knows the first record only.
  int appels = 0;
  const t_CreateNewElement creer = [&](t_genreElt, TStream* st, const t_chaine8& v,
                                       t_ReelTypeEnum r) -> std::unique_ptr<t_element3D> {
    // The first call creates A; the second returns null, which must end the reading with an error.
    if (++appels > 1) return nullptr;
    return CreateElementFromStream<t_EltTest>(*st, v, r, nullptr);
  };
  t_elt3d_complexe lu;
  s.SetPosition(0);
  EXPECT_THROW(lu.ReadChildrenFromStream(s, kVersionComplexeIo, rtSingle, creer), EReadError);
  // Two calls, not three: nothing is tried after the failure, since the length of the record that
  // could not be read is unknown. A was already added and stays in the group.
  EXPECT_EQ(appels, 2);
  ASSERT_EQ(lu.NbEnfants(), 1);
  EXPECT_EQ(lu.Enfant(0)->GetIdentificateur(), "A");

  // Through the program's factory: a kind without a class is reported, then the error.
  testsupport::ScriptedDialogs dialogs;
  ElementFactory sansFeuilles;
  RegisterSceneElementClasses(sansFeuilles);
  // The children are given a kind for which this factory has no class, so the failure now comes
  // from the factory itself.
  for (int32_t i = 0; i < groupe.NbEnfants(); ++i) groupe.Enfant(i)->f_genreElt = ELLIPSOIDE;
  TMemoryStream arbre;
  groupe.WriteElt3dToStream(&arbre, kVersionComplexeIo, rtSingle, {}, nullptr, false);
  arbre.SetPosition(0);
  EXPECT_THROW(sansFeuilles.CreateNewElement(ELT_CPLX, &arbre, kVersionComplexeIo, rtSingle), EReadError);
  // Three children have that kind but the message appears once, because the reading stops at the
  // first. The dialogs object must exist before the call to collect it.
  EXPECT_EQ(dialogs.texts(),
            std::vector<std::string>{
                "t_elt3d_complexe.createFromStream for ELLIPSOID not yet implemented."});
}

TEST(CompositeStream, AChildCountBeyondTheBytesLeftFailsBeforeReading) {
  // Three bad counts: 2 is just too many for the 15 bytes that follow, -1 is negative, and 2 to
  // the power 62 would overflow 64 bits if simply multiplied by a record size.
  for (int64_t nb : {int64_t(2), int64_t(-1), int64_t(1) << 62}) {
    TMemoryStream s;
    WriteInt64ToStream(s, nb);
    for (int i = 0; i < 15; ++i) WriteByteToStream(s, CABLE);  // less than two records
    s.SetPosition(0);
    bool appele = false;
    const t_CreateNewElement creer = [&](t_genreElt, TStream*, const t_chaine8&, t_ReelTypeEnum) {
      appele = true;
      return std::unique_ptr<t_element3D>();
    };
    t_elt3d_complexe groupe;
    EXPECT_THROW(groupe.ReadChildrenFromStream(s, kVersionComplexeIo, rtSingle, creer), EReadError) << nb;
    // The callback must not have run: the count is refused before the first child is created, not
    // after the bytes run out.
    EXPECT_FALSE(appele);
  }
}

// ---- DES text

std::vector<std::string> texteDES(t_elt3d_complexe& g, bool visiblesSeulement,
                                  const TStringList* genresExclus = nullptr) {
  TStringList lignes;
  g.Ecrire_DansStringList(lignes, "", genresExclus, visiblesSeulement, false);
  return lignes.Lines();
}

// Returns the parameter only if the group accepted the line, and pa_rien otherwise, so one
// comparison checks both that the keyword was recognised and that its value was taken.
t_parametre lireLigne(t_repere_cplx& r, std::string ligne) {
  const t_parametre p = ParametreFromMotCleDES(ligne);
  bool suite = false;
  return r.LireParamValueFromLigneFichierDES(p, ligne, suite) ? p : pa_rien;
}

TEST(CompositeDES, FrameGroupLines) {
  t_repere_cplx rig;
  ASSERT_EQ(lireLigne(rig, "nom=rig1"), pa_nom);
  ASSERT_EQ(lireLigne(rig, "translation=(0,0,1.5)"), pa_translation);
  ASSERT_EQ(lireLigne(rig, "rotation=(0,-10,0)"), pa_rotation);
  ajouterA<t_EltTest>(rig, "MAST");
  // The name is put in capitals. The angle of -10 degrees is kept in radians in single precision
  // and turned back into degrees for writing, hence -9.99999970909292. Neither locked nor
  // DisplayAllChildElems appears while it has its default value.
  EXPECT_EQ(texteDES(rig, false),
            (std::vector<std::string>{"{", "nom=RIG1", "visible=1", "translation=(0,0,1.5)",
                                      "rotation=(0,-9.99999970909292,0)", "nom=MAST", "visible=1", "}"}));

  rig.f_locked = true;
  rig.f_DisplayAllChildElems = false;
  // A name made only of a blank gives no nom line. The translation and rotation lines are still
  // written when their values are zero.
  rig.f_identificateur = " ";
  rig.SetTranslation({0, 0, 0});
  rig.SetRotation({0, 0, 0});
  EXPECT_EQ(texteDES(rig, false),
            (std::vector<std::string>{"{", "visible=1", "locked=1", "DisplayAllChildElems=0",
                                      "translation=(0,0,0)", "rotation=(0,0,0)", "nom=MAST",
                                      "visible=1", "}"}));
}

TEST(CompositeDES, WhichChildrenAreWritten) {
  t_elt3d_complexe g;
  ajouterA<t_EltTest>(g, "A");
  // f_aDessiner is the element's own drawable flag, distinct from the visibility in its block that
  // is used further down.
  ajouterA<t_EltTest>(g, "B")->f_aDessiner = false;
  auto* sousGroupe = ajouterA<t_elt3d_complexe>(g, "SUB");
  ajouterA<t_EltTest>(*sousGroupe, "C");

  // Without the visible-only option the hidden child is written, with visible=0. An empty line
  // separates two children, and none follows the last one before the closing brace.
  EXPECT_EQ(
      texteDES(g, false),
      (std::vector<std::string>{"{", "visible=1", "nom=A", "visible=1", "", "nom=B", "visible=0",
                                "", "{", "nom=SUB", "visible=1", "nom=C", "visible=1", "}", "}"}));
  EXPECT_EQ(texteDES(g, true),
            (std::vector<std::string>{"{", "visible=1", "nom=A", "visible=1", "", "{", "nom=SUB",
                                      "visible=1", "nom=C", "visible=1", "}", "}"}));
  // Kind texts are excluded whatever their case.
  TStringList exclus;
  // The exclusion goes down the tree: A and B disappear and so does C inside SUB, while SUB itself
  // stays as an empty pair of braces.
  exclus.Add("cable");
  EXPECT_EQ(texteDES(g, false, &exclus),
            (std::vector<std::string>{"{", "visible=1", "{", "nom=SUB", "visible=1", "}", "}"}));
  // A hidden group is not written at all in visible-only mode.
  g.f_aDessiner = false;
  EXPECT_TRUE(texteDES(g, true).empty());

  // Children whose block is hidden are left out unless the group saves them too.
  t_elt3d_complexe h;
  // Here the block is hidden rather than the element. With the saving flag off, A is left out even
  // though the visible-only option is not used.
  ajouterA<t_EltTest>(h, "A")->f_bloc->visible = false;
  ajouterA<t_EltTest>(h, "B");
  h.f_SaveAlsoHiddenChildElems = false;
  EXPECT_EQ(texteDES(h, false),
            (std::vector<std::string>{"{", "visible=1", "nom=B", "visible=1", "}"}));
}

TEST(CompositeDES, FrameGroupReader) {
  t_repere_cplx r;
  EXPECT_EQ(lireLigne(r, "translation=(1,2,3)"), pa_translation);
  EXPECT_EQ(r.f_translation, (t_vect3{1, 2, 3}));
  // Capitals in the keyword and blanks around the equals sign make no difference.
  EXPECT_EQ(lireLigne(r, "Rotation = (0,10,0)"), pa_rotation);
  EXPECT_FLOAT_EQ(r.f_rotation[0], 0);
  // The text is in degrees and the field in radians with the opposite sign: 10 becomes about
  // -0.1745. The writer reverses both steps, so the text keeps its sign.
  EXPECT_FLOAT_EQ(r.f_rotation[1], float(-10 * std::numbers::pi / 180));
  EXPECT_FLOAT_EQ(r.f_rotation[2], 0);
  EXPECT_EQ(lireLigne(r, "nom=rig1"), pa_nom);
  EXPECT_EQ(r.GetIdentificateur(), "RIG1");
  EXPECT_EQ(lireLigne(r, "visible=0"), pa_visible);
  EXPECT_FALSE(r.f_aDessiner);
  // Set back to 1 after 0, to show that the line works in both directions and does not merely hide
  // the group.
  EXPECT_EQ(lireLigne(r, "visible=1"), pa_visible);
  EXPECT_TRUE(r.f_aDessiner);
  // Keywords the frame group's reader does not take must be refused, not silently accepted, so the
  // helper returns pa_rien for each.
  for (const char* autre :
       {"position=(1,2,3)", "angles=(1,2,3)", "locked=1", "couleur=(1,2,3)", "unknown=4"})
    EXPECT_EQ(lireLigne(r, autre), pa_rien) << autre;
  EXPECT_EQ(r.f_translation, (t_vect3{1, 2, 3}));
}

TEST(CompositeDES, TextFileHoldsTheChildrenOnly) {
  t_elt3d_complexe g;
  g.f_identificateur = "RIG";
  ajouterA<t_EltTest>(g, "A");
  ajouterA<t_EltTest>(g, "B")->f_aDessiner = false;
  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/groupe.des";
  {
    // The writer is closed, and its block left, before the file is loaded, so that the text is
    // completely on disk.
    TTextFileWriter f(chemin);
    g.Ecrire_DansfichierDes(f);
    f.Close();
  }
  TStringList lu;
  lu.LoadFromFile(chemin);
  // The group's name, its braces and the empty lines between children are absent here, unlike in
  // the string list. The hidden child B is still written.
  EXPECT_EQ(lu.Lines(), (std::vector<std::string>{"nom=A", "visible=1", "nom=B", "visible=0"}));
}

// ---- Exports

std::string texte(TMemoryStream& s) {
  const std::vector<uint8_t> octets = s.Bytes();
  return std::string(octets.begin(), octets.end());
}

TEST(CompositeExports, DxfHeaderChildrenAndEnd) {
  t_elt3d_complexe g;
  ajouterA<t_FeuilleTest>(g, "MAST");
  auto* sous = ajouterA<t_elt3d_complexe>(g, "SUB");
  ajouterA<t_FeuilleTest>(*sous, "BOOM");
  TMemoryStream s;
  // The stream starts with old content, which the export must discard: the whole stream is
  // compared below, so any remains would show.
  const std::string ancien = "old content";
  s.WriteBuffer(ancien.data(), int64_t(ancien.size()));
  g.EcrireDXF3D(s, true);
  // The group and its subgroup add no line of their own to the entities. Only the two leaves
  // appear, in tree order, between one header and one end marker.
  const std::string attendu =
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n"
      "  9\r\n$EXTMIN\r\n 10\r\n-100.000000\r\n 20\r\n-100.000000\r\n 30\r\n-100.000000\r\n"
      "  9\r\n$EXTMAX\r\n 10\r\n100.000000\r\n 20\r\n100.000000\r\n 30\r\n100.000000\r\n"
      "  9\r\n$LIMMIN\r\n 10\r\n-100.000000\r\n 20\r\n-100.000000\r\n 30\r\n-100.000000\r\n"
      "  9\r\n$LIMMAX\r\n 10\r\n100.000000\r\n 20\r\n100.000000\r\n 30\r\n100.000000\r\n"
      "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
      "MAST\r\nBOOM\r\n"
      "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(texte(s), attendu);
}

// The header's extents and the mesh's coordinates are file numbers: "." under ",".
TEST(CompositeExports, DxfNumbersUseAPointWhateverTheDisplaySeparator) {
  t_elt3d_complexe g;
  auto* m = ajouterA<t_3dFilaire>(g, "MESH");
  m->Allouer_Noeud({0.5f, -1.25f, 2});
  m->Allouer_Noeud({3, 4, -5.5f});
  m->Allouer_Normale({0, 0, 1});
  m->Allouer_maille({0, 1});
  m->f_maillage_Ok = true;
  TMemoryStream s;
  // The separator is a global setting, so it is put back right after the export and before the
  // checks, where it could otherwise affect later tests.
  SetDecimalSeparator(',');
  g.EcrireDXF3D(s, true);
  SetDecimalSeparator('.');
  const std::string ecrit = texte(s);
  EXPECT_EQ(ecrit.find(','), std::string::npos) << ecrit;
  EXPECT_NE(ecrit.find(" 10\r\n-100.000000\r\n"), std::string::npos);
  EXPECT_NE(ecrit.find(" 10\r\n100.000000\r\n"), std::string::npos);
  // The coordinates have fractions, so a wrongly chosen separator would change them: -1.25 must
  // come out as -1.250000.
  EXPECT_NE(ecrit.find("-1.250000"), std::string::npos);
  EXPECT_NE(ecrit.find("-5.500000"), std::string::npos);
}

TEST(CompositeExports, DatTakesExportableGroupsOnly) {
  t_elt3d_complexe g;
  ajouterA<t_FeuilleTest>(g, "MAST");
  auto* sous = ajouterA<t_elt3d_complexe>(g, "SUB");
  ajouterA<t_FeuilleTest>(*sous, "BOOM");
  // The flag is cleared on the group only. BOOM is not changed itself, but disappears from the
  // export because its group is not entered.
  sous->f_exportable = false;
  TMemoryStream s;
  s.WriteBuffer("xxxxxxxxxxxxxxxx", 16);
  g.EcrireDAT3D(s, true);
  // MAST and its line end make 6 bytes, so the position shows that writing began at the start of
  // the stream and that nothing came after them. What becomes of the other ten old bytes is not
  // checked.
  EXPECT_EQ(texte(s).substr(0, 6), "MAST\r\n");
  EXPECT_EQ(s.Position(), 6);
}

TEST(CompositeExports, IgesGathersTheCurvesThenWritesOnce) {
  t_elt3d_complexe g;
  // The mass marks the leaf: it comes out as the x of the leaf's single point, so masses 1 and 2
  // make the order of the curves visible in the file.
  ajouterA<t_FeuilleTest>(g, "A")->f_masse = 1;
  auto* sous = ajouterA<t_elt3d_complexe>(g, "SUB");
  ajouterA<t_FeuilleTest>(*sous, "B")->f_masse = 2;
  std::vector<t_liste_vect3> courbes(3);  // left over from before: dropped

  TMemoryStream s;
  s.WriteBuffer("xxxx", 4);
  g.EcrireIGS3D(s, true, courbes, "RIG");
  const std::string iges = texte(s);
  EXPECT_EQ(iges.substr(0, 7), "Trimora");
  // IGES writes a text as its length, the letter H and the characters; the backslash counts, so
  // the name RIG has length 4.
  EXPECT_NE(iges.find("4H\\RIG,"), std::string::npos);
  // One curve of one point from each leaf, in tree order.
  EXPECT_NE(iges.find("1.0000000,0.0000000,0.0000000,"), std::string::npos);
  EXPECT_LT(iges.find("1.0000000,0.0000000,0.0000000,"), iges.find("2.0000000,0.0000000,0.0000000,"));
  // The final line gives the number of lines in each section. The directory takes two lines for an
  // entity, so 4 means two curves: the three left over from before were not written.
  EXPECT_NE(iges.find("S      1G     22D      4P     16"), std::string::npos);
  // The list is emptied once the file is written, so a caller can pass the same one to the next
  // export.
  EXPECT_TRUE(courbes.empty());
}

}  // namespace
