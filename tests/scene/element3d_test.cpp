/*
 * Pins down the behaviour of a single scene element: defaults, copy, binary record, parameter
 * block, material, frames, searches and text output, plus the area of a facet. Two kinds of
 * element serve as subjects: t_EltNu has no parameter block and is described by its own fields,
 * while t_EltTest carries f_bloc, whose name, placement and colours are applied to the element.
 * The record tests write to a memory stream, then either compare its bytes with a stream assembled
 * field by field or rewind it and read it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/element3d.h"
#include "scene/param_block.h"
#include "support/scripted_dialogs.h"
#include "test_elements.h"

using testscene::t_EltNu;
using testscene::t_EltTest;
using testscene::t_GroupeTest;

namespace {

// Writers, readers and expected streams all get this one version, so a byte comparison never mixes
// two layouts.
const t_chaine8 kVersionElement3d("01012025");

std::vector<uint8_t> bytesOf(TMemoryStream& s) { return s.Bytes(); }

// Allows a small error per entry, for matrices rebuilt from angles that went through a stream.
void expectMatNear(const t_mat44& a, const t_mat44& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[size_t(i)], b[size_t(i)], 1e-5f) << "element " << i;
}

std::vector<std::string> lines(const TStringList& l) { return l.Lines(); }

TEST(Element3D, DefaultsOfTheBase) {
  t_EltNu e;
  EXPECT_EQ(e.f_position, mat44_identite);
  EXPECT_EQ(e.f_couleur, CoulRGB(255, 0, 0));
  EXPECT_EQ(e.f_couleurAlpha, 255);
  EXPECT_EQ(e.f_couleurSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
  EXPECT_EQ(e.f_ensemble_a_dessiner, kAllDrawKinds);
  EXPECT_EQ(e.f_dessinGroupeIsElemSecondaire, -1);
  EXPECT_EQ(e.GetGenreElt(), ELTVIDE);
  EXPECT_TRUE(e.f_aDessiner && e.f_exportable && e.f_useTransparency && e.f_estSelectionnable);
  EXPECT_FALSE(e.f_draw3DOutline || e.f_positionnementGlobal || e.f_dessinGroupe);
  EXPECT_EQ(e.GetPElt(), nullptr);
  EXPECT_EQ(e.ClassName(), "t_EltNu");
}

TEST(Element3D, OperationsOnlyKindsProvideRaiseALogicError) {
  t_EltNu e;
  int32_t n = 0;
  TMemoryStream s;
  EXPECT_THROW(e.get_copy(), std::logic_error);
  EXPECT_THROW(e.NbNoeuds(n), std::logic_error);
  EXPECT_THROW(e.EcrireDAT3D(s, true), std::logic_error);
  EXPECT_THROW(e.glDessiner3d_Points(mat44_identite, false, false, true), std::logic_error);
  t_element3D& base = e;
  // The qualified name turns off virtual dispatch, so the base version runs even where the derived
  // class overrides it.
  EXPECT_THROW(base.t_element3D::WriteDataToStream(s, kVersionElement3d, rtSingle, false), std::logic_error);
  EXPECT_THROW(base.t_element3D::ReadDataFromStream(s, kVersionElement3d, rtSingle, nullptr),
               std::logic_error);
  // The base answers of the optional operations.
  EXPECT_EQ(e.Create_CST_listeObject("x"), nullptr);
  EXPECT_FALSE(e.HasTexture() || e.IsHiddenMesh() || e.GetExcludedFromTrimmingPreProcess());
  EXPECT_TRUE(e.GetInfosZones().empty());
  // The outputs below start with values other than the expected ones, to prove that the base
  // writes them and does not just leave them alone.
  bool res = true;
  e.ScaleElemVect3({2, 2, 2}, true, true, res);
  EXPECT_FALSE(res);
  float masse = 5;
  t_vect3 bary{1, 2, 3};
  e.CalculeMasseEtBarycentre(mat44_identite, false, nullptr, masse, bary);
  EXPECT_EQ(masse, 0);
  EXPECT_EQ(bary, (t_vect3{0, 0, 0}));
}

TEST(Element3D, CopySharesTheResourceListsAndTakesTheSourceKind) {
  // Declared first so that it outlives both elements, which hold its address and not a copy.
  TStringList noms;
  t_EltTest source;
  source.f_identificateur = "FORESTAY";
  source.f_genreElt = ANCRAGE;
  source.f_listeRessourcesNames = &noms;
  source.f_positionnementGlobal = true;
  source.f_vecteur_eclatement = {1, 2, 3};
  t_EltNu copie;
  copie.copie(source);
  EXPECT_EQ(copie.GetIdentificateur(), "FORESTAY");
  // The kind is data, not a property of the class: a t_EltNu takes the kind of the t_EltTest it
  // was copied from.
  EXPECT_EQ(copie.GetGenreElt(), ANCRAGE);
  EXPECT_EQ(copie.f_listeRessourcesNames, &noms);
  EXPECT_TRUE(copie.f_positionnementGlobal);
  EXPECT_EQ(copie.f_vecteur_eclatement, (t_vect3{1, 2, 3}));
}

// ---- Element record

TEST(ElementRecord, KindByteThenBlockNameThenDrawableThenClassData) {
  t_EltTest e;
  // With a block present, the block's name goes into the record and this identifier must not
  // appear.
  e.f_identificateur = "not written";
  e.f_bloc->nom = "Mast 1";
  e.f_aDessiner = false;
  e.f_extra = 77;
  TMemoryStream s;
  e.WriteElt3dToStream(&s, kVersionElement3d, rtDouble, {}, nullptr, false);

  TMemoryStream attendu;
  WriteByteToStream(attendu, CABLE);
  WriteStringToStream(attendu, "Mast 1");
  WriteBooleanToStream(attendu, false);
  // The block writes itself here too, so the test fixes its place in the record and not its inner
  // layout.
  e.f_bloc->WriteToStream(attendu, kVersionElement3d, rtDouble);
  WriteIntegerToStream(attendu, 77);
  EXPECT_EQ(bytesOf(s), bytesOf(attendu));
}

TEST(ElementRecord, WithoutBlockTheIdentifierIsTheName) {
  t_EltNu e;
  e.f_identificateur = "GROUP";
  TMemoryStream s;
  e.WriteElt3dToStream(&s, kVersionElement3d, rtSingle, {}, nullptr, false);
  TMemoryStream attendu;
  // Kind, name and flag are the whole record. Nothing marks the missing block, so a reader must
  // already know which class it is filling.
  WriteByteToStream(attendu, ELTVIDE);
  WriteStringToStream(attendu, "GROUP");
  WriteBooleanToStream(attendu, true);
  EXPECT_EQ(bytesOf(s), bytesOf(attendu));
}

TEST(ElementRecord, ReadingTakesTheStoredKindAndAppliesTheBlock) {
  t_EltTest source;
  source.f_genreElt = ANCRAGE;  // not the class default
  source.f_bloc->nom = "FORESTAY";
  source.f_bloc->teinte = CoulRGB(10, 20, 30);
  source.f_bloc->alpha = 40;
  source.f_bloc->posi = {1, 2, 3};
  source.f_bloc->angles = {0.1f, 0.2f, 0.3f};
  source.f_bloc->Developpement = true;
  source.f_bloc->visible = false;
  source.f_extra = -5;
  // The width of stored reals changes the record's length, so the round trip is repeated for each
  // width.
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    TMemoryStream s;
    source.WriteElt3dToStream(&s, kVersionElement3d, r, {}, nullptr, false);
    s.SetPosition(0);
    t_EltTest lu;
    lu.createFromStream(s, kVersionElement3d, r, nullptr);
    // The reader must consume exactly what was written; a leftover or missing byte would shift
    // whatever follows in a larger stream.
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(lu.GetGenreElt(), ANCRAGE);
    EXPECT_EQ(lu.GetIdentificateur(), "FORESTAY");
    EXPECT_EQ(lu.f_couleur, CoulRGB(10, 20, 30));
    EXPECT_EQ(lu.f_couleurAlpha, 40);
    // Not set on the source element: it is derived from the Developpement flag when the block is
    // applied after reading.
    EXPECT_EQ(lu.f_code, "DEVELOPPEMENT");
    EXPECT_FALSE(lu.f_aDessiner);
    EXPECT_EQ(lu.f_extra, -5);
    t_mat44 attendu;
    MatriceTransformation44({0.1f, 0.2f, 0.3f}, {1, 2, 3}, 1, attendu);
    expectMatNear(lu.f_position, attendu);
  }
}

TEST(ElementRecord, ARecordCutShortRaisesTheReadError) {
  t_EltTest source;
  source.f_bloc->nom = "X";
  TMemoryStream s;
  source.WriteElt3dToStream(&s, kVersionElement3d, rtSingle, {}, nullptr, false);
  // Nothing at all, a cut near the start, and a record lacking just its last byte. The last case
  // shows that even the final field raises an error when it is incomplete.
  for (int64_t taille : {int64_t(0), int64_t(5), s.Size() - 1}) {
    TMemoryStream court;
    court.Write(s.Memory(), taille);
    court.SetPosition(0);
    t_EltTest lu;
    EXPECT_THROW(lu.createFromStream(court, kVersionElement3d, rtSingle, nullptr), EReadError) << taille;
  }
}

TEST(ElementRecord, FilterWritesNothingForExcludedElements) {
  t_EltTest cache;
  cache.f_aDessiner = false;
  t_EltTest exclu;
  const ElementRefs liste{&exclu};
  struct Case {
    const char* quoi;
    t_EltTest* element;
    t_SetOfGenreElt genres;
    bool seulementVisibles;
    bool sansStream;
    bool ecrit;
  };
  t_EltTest normal;
  // The set names kinds to leave out, so {CABLE} drops the normal element and {ANCRAGE} lets it
  // through. A hidden element is dropped just when saving is limited to visible ones, and a null
  // stream must be accepted quietly.
  const Case cases[] = {
      {"kind excluded", &normal, {CABLE}, false, false, false},
      {"other kind excluded", &normal, {ANCRAGE}, false, false, true},
      {"hidden, only visible saved", &cache, {}, true, false, false},
      {"hidden, all saved", &cache, {}, false, false, true},
      {"in the excluded list", &exclu, {}, false, false, false},
      {"missing stream", &normal, {}, false, true, false},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    c.element->WriteElt3dToStream(c.sansStream ? nullptr : &s, kVersionElement3d, rtSingle, c.genres,
                                  &liste, c.seulementVisibles);
    EXPECT_EQ(s.Size() > 0, c.ecrit) << c.quoi;
  }
  // A stored code above 95 is never in a kind set.
  t_SetOfGenreElt tous;
  // Even with each declared kind excluded, code 200 still passes, so an element of unknown kind is
  // not lost from a save by this filter.
  for (int g = 0; g < kNbGenreElt; ++g) tous.Include(uint8_t(g));
  t_EltTest etrange;
  etrange.f_genreElt = t_genreElt(200);
  EXPECT_TRUE(etrange.PassesStreamFilter(kVersionElement3d, tous, nullptr, true));
}

TEST(ElementRecord, AClassFailingToWriteFailsTheSaveNamingTheElement) {
  // Fails after one byte of class data, so the error arises in the middle of a record. The save
  // must turn it into an EWriteError that keeps the cause and puts the genre and identifier in
  // front.
  struct t_EltEnPanne : t_EltNu {
    void WriteDataToStream(TStream& s, const t_chaine8&, t_ReelTypeEnum, bool) override {
      WriteByteToStream(s, 1);
      throw std::runtime_error("disk full");
    }
  };
  // Created before the save so that a message shown during it would be noticed.
  testsupport::ScriptedDialogs dialogs;
  t_EltEnPanne e;
  e.f_genre = "CABLE";
  e.f_identificateur = "FORESTAY";
  TMemoryStream s;
  try {
    e.WriteElt3dToStream(&s, kVersionElement3d, rtSingle, {}, nullptr, false);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& erreur) {
    EXPECT_EQ(std::string(erreur.what()), "CABLE | FORESTAY: disk full");
  }
  EXPECT_TRUE(dialogs.texts().empty());  // the save's caller shows it
}

// ---- Parameter block, colours and material

TEST(ReInitFromParams, CodeFollowsTheFirstFlagInOrder) {
  struct Case {
    bool intersections, developpement, ecrire3dp, symetrique;
    const char* code;
  };
  // The first three rows each set two flags and expect the one earlier in the order to win, for
  // example DEVELOPPEMENT over ECRIRE3DP. With no flag set, the previous code is kept.
  const Case cases[] = {
      {true, false, false, true, "INTERSECTIONS"},
      {false, true, true, false, "DEVELOPPEMENT"},
      {false, false, true, true, "ECRIRE3DP"},
      {false, false, false, true, "SYMETRIQUE"},
      {false, false, false, false, "UNCHANGED"},
  };
  for (const Case& c : cases) {
    t_EltTest e;
    e.f_code = "UNCHANGED";
    e.f_bloc->intersections = c.intersections;
    e.f_bloc->Developpement = c.developpement;
    e.f_bloc->Ecrire3DP = c.ecrire3dp;
    e.f_bloc->Symetrique = c.symetrique;
    e.ReInitFromParams(false);
    EXPECT_EQ(e.f_code, c.code);
  }
}

TEST(ReInitFromParams, PlacementNameAndVisibilityComeFromTheBlock) {
  t_EltTest e;
  e.f_identificateur = "old";
  e.f_bloc->nom = "new";
  e.f_bloc->posi = {4, -5, 6};
  e.f_bloc->angles = {0.5f, -0.25f, 1.0f};
  e.f_bloc->visible = false;
  e.f_bloc->teinte = CoulRGB(0, 255, 0);
  e.ReInitFromParams(false);
  t_mat44 attendu;
  MatriceTransformation44(e.f_bloc->angles, e.f_bloc->posi, 1, attendu);
  // Exact equality is possible because the same function is given the same angles and position.
  EXPECT_EQ(e.f_position, attendu);
  EXPECT_EQ(e.GetIdentificateur(), "new");
  EXPECT_FALSE(e.f_aDessiner);
  // The material must be rebuilt after the block's colour is taken over; otherwise the diffuse
  // colour would still come from the element's previous one.
  EXPECT_EQ(e.f_couleurDiffuse, (t_coul4{0, 1, 0, 1}));

  // Without a block only the material is rebuilt.
  t_EltNu nu;
  nu.f_identificateur = "kept";
  // An arbitrary mark in the placement, to show that it is not reset when there is no block.
  nu.f_position[3] = 9;
  nu.ReInitFromParams(true);
  EXPECT_EQ(nu.GetIdentificateur(), "kept");
  EXPECT_EQ(nu.f_position[3], 9);
  EXPECT_EQ(nu.f_couleurAmbiante, (t_coul4{1, 0, 0, 1}));
}

TEST(UpdateMatiere, ColourAndOpacityGiveAmbientAndDiffuse) {
  t_EltNu e;
  e.f_couleur = CoulRGB(255, 128, 0);
  // Components are divided by 255: 51 gives an opacity of 0.2 and the green 128 gives about
  // 0.50196.
  e.f_couleurAlpha = 51;
  e.f_couleurSpec = {0.1f, 0.2f, 0.3f, 0.4f};
  // Set to ones to show that the update clears the emission, whereas the specular colour is
  // carried over unchanged.
  e.f_couleurEmission = {1, 1, 1, 1};
  e.UpdateMatiere(false);
  for (const t_coul4& c : {e.f_couleurAmbiante, e.f_couleurDiffuse}) {
    EXPECT_FLOAT_EQ(c[0], 1);
    EXPECT_NEAR(c[1], 0.50196f, 1e-5f);
    EXPECT_FLOAT_EQ(c[2], 0);
    EXPECT_FLOAT_EQ(c[3], 0.2f);
  }
  EXPECT_EQ(e.f_couleurSpeculaire, (t_coul4{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(e.f_couleurEmission, (t_coul4{0, 0, 0, 0}));
}

TEST(UpdateCouleur, ChangesTheBlockColourButNotItsSpecular) {
  t_EltTest e;
  // Kept from before the call, since the new specular colour must reach the element and not the
  // block.
  const t_coul4 specBloc = e.f_bloc->coulSpec;
  e.UpdateCouleur(CoulRGB(1, 2, 3), 4, {0.5f, 0.5f, 0.5f, 0.5f}, true);
  EXPECT_EQ(e.f_couleur, CoulRGB(1, 2, 3));
  EXPECT_EQ(e.f_couleurAlpha, 4);
  EXPECT_EQ(e.f_couleurSpec, (t_coul4{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(e.f_bloc->teinte, CoulRGB(1, 2, 3));
  EXPECT_EQ(e.f_bloc->alpha, 4);
  EXPECT_EQ(e.f_bloc->coulSpec, specBloc);
}

// ---- Frames

TEST(Frames, ParentFrameOnTheLeftUnlessGloballyPlaced) {
  t_mat44 parent;
  MatriceTransformation44({0, 0, 0}, {10, 0, 0}, 1, parent);
  t_EltNu e;
  e.f_identificateur = "Spreader";
  // A quarter turn about z takes (1, 0, 0) to (0, 1, 0), and the parent then moves it to (10, 1,
  // 0). In the opposite order the point would end at (0, 11, 0).
  MatriceTransformation44({0, 0, float(std::numbers::pi / 2)}, {0, 0, 0}, 1, e.f_position);

  t_mat44 repere;
  ASSERT_TRUE(e.trouve_chgt_repere("SPREADER", parent, repere));
  t_vect3 p;
  TransformerPoint44(repere, {1, 0, 0}, p);  // turned first, then moved by the parent
  EXPECT_NEAR(p[0], 10, 1e-5f);
  EXPECT_NEAR(p[1], 1, 1e-5f);
  EXPECT_NEAR(p[2], 0, 1e-5f);

  t_mat44 parElement;
  ASSERT_TRUE(e.trouve_chgt_repere_elem(&e, parent, parElement));
  EXPECT_EQ(parElement, repere);

  // A globally placed element yields the identity: neither the parent frame nor its own placement,
  // still a quarter turn here, enters the result.
  e.f_positionnementGlobal = true;
  ASSERT_TRUE(e.trouve_chgt_repere_elem(&e, parent, parElement));
  EXPECT_EQ(parElement, mat44_identite);

  t_EltNu autre;
  // The matrix still holds the frame found earlier, so this also checks that a failed search
  // resets it to the identity.
  EXPECT_FALSE(e.trouve_chgt_repere("other", parent, repere));
  EXPECT_EQ(repere, mat44_identite);
  EXPECT_FALSE(e.trouve_chgt_repere_elem(&autre, parent, repere));
}

TEST(Frames, LocalRotationIsTheAnglesOfThePlacement) {
  t_EltNu e;
  // The angles are small enough to be recovered without ambiguity, and the translation must not
  // influence them.
  MatriceTransformation44({0.3f, -0.2f, 0.1f}, {1, 1, 1}, 1, e.f_position);
  const t_vect3 a = e.GetRotationLocale(mat44_identite);
  EXPECT_NEAR(a[0], 0.3f, 1e-5f);
  EXPECT_NEAR(a[1], -0.2f, 1e-5f);
  EXPECT_NEAR(a[2], 0.1f, 1e-5f);
}

// ---- Searches on one element

TEST(LeafSearches, ComparisonRulesAndAppending) {
  t_EltNu e;
  e.f_genre = "CABLE";
  e.f_identificateur = "Forestay";
  t_EltNu deja;
  // Starts with an unrelated element to show that the searches append to the list and do not clear
  // it.
  ElementRefs liste{&deja};

  e.trouve_elements_genre("cable", liste, false, false);
  e.trouve_elements_classe("T_ELTNU", liste, false);
  e.trouve_elements_identContientString("rest", liste, false, true, true);
  ASSERT_EQ(liste, (ElementRefs{&deja, &e, &e, &e}));

  // Unlike genre and class, the text search here respects case, so "rest" is found in Forestay and
  // "REST" is not. An empty text matches nothing.
  liste.clear();
  e.trouve_elements_identContientString("REST", liste, false, true, true);
  e.trouve_elements_identContientString("", liste, false, true, true);
  e.trouve_elements_genre("MAT", liste, false, false);
  e.trouve_elements_classe("t_EltTest", liste, false);
  EXPECT_TRUE(liste.empty());

  // Once hidden, the element drops out of searches limited to visible ones. The two later calls
  // with false add it once each, hence two entries.
  e.f_aDessiner = false;
  e.trouve_elements_genre("CABLE", liste, true, false);
  e.trouve_elements_visible(true, liste);
  EXPECT_TRUE(liste.empty());
  e.trouve_elements_visible(false, liste);
  e.trouve_elements_genre("CABLE", liste, false, false);
  EXPECT_EQ(liste.size(), 2u);

  TStringList genres;
  genres.Add("MAT");
  genres.Add("CABLE");
  liste.clear();
  e.trouve_elements_listeGenre(genres, liste, false);
  ElementRefs parents;
  // Only this call fills parents, while liste already has an entry from the genre search. The two
  // lists line up by index only if both start empty.
  e.trouve_elements_classe_avec_parent("t_eltnu", liste, false, &deja, parents);
  EXPECT_EQ(liste, (ElementRefs{&e, &e}));
  EXPECT_EQ(parents, ElementRefs{&deja});
}

TEST(LeafSearches, ByNameIgnoresCaseAndGivesTheLevel) {
  t_EltNu e;
  e.f_identificateur = "Boom";
  int32_t niveau = -1;
  EXPECT_EQ(e.trouve_element_and_level("BOOM", false, 3, niveau), &e);
  // The element itself is the match, so the level passed in comes back unchanged.
  EXPECT_EQ(niveau, 3);
  EXPECT_EQ(e.trouve_element("boom", false), &e);
  EXPECT_EQ(e.trouve_element("Boo", false), nullptr);
}

// ---- Text forms

TEST(NameLines, NameWhenNotBlankThenVisibility) {
  struct Case {
    const char* nom;
    bool visible;
    std::vector<std::string> lignes;
  };
  // A name made of spaces counts as blank and gets no line, but a name with text keeps its outer
  // spaces. The name comes from the block, so "ignored" must not show up.
  const Case cases[] = {
      {"", true, {"visible=1"}},
      {"   ", false, {"visible=0"}},
      {" A ", true, {"nom= A ", "visible=1"}},
  };
  for (const Case& c : cases) {
    t_EltTest e;
    e.f_identificateur = "ignored";
    e.f_bloc->nom = c.nom;
    e.f_aDessiner = c.visible;
    TStringList l;
    e.Ecrire_DansStringList(l, "", nullptr, false, false);
    EXPECT_EQ(lines(l), c.lignes) << c.nom;
  }
  t_EltNu nu;
  nu.f_identificateur = "GROUP";
  TStringList l;
  l.Add("before");
  nu.Ecrire_DansStringList(l, "", nullptr, false, false);
  EXPECT_EQ(lines(l), (std::vector<std::string>{"before", "nom=GROUP", "visible=1"}));
}

TEST(NameLines, TheFileFormWritesTheSameLines) {
  const std::string fichier = std::string(TRIMORA_TEST_WORK_DIR) + "/name_lines.des";
  t_EltTest e;
  e.f_bloc->nom = "Mast 1";
  {
    TTextFileWriter f(fichier);
    e.Ecrire_DansfichierDes(f);
    // The file must be closed before it is loaded below, so that its whole content is on disk.
    f.Close();
  }
  TMemoryStream s;
  s.LoadFromFile(fichier);
  const std::string texte(s.Bytes().begin(), s.Bytes().end());
  EXPECT_EQ(texte, "nom=Mast 1\r\nvisible=1\r\n");
}

TEST(TextForms, ListLineAndReportFragment) {
  t_EltNu e;
  e.f_identificateur = "A&B <x>";
  TStringList l;
  EXPECT_EQ(&e.Liste(l, 2, "--"), &l);
  e.ExportToReport(l, true);
  // The prefix is repeated once per level, so level 2 with "--" gives four dashes. The list line
  // keeps the raw name, while the report escapes the ampersand and angle brackets for HTML.
  EXPECT_EQ(lines(l), (std::vector<std::string>{"----A&B <x>", "  <b>A&amp;B &lt;x&gt;</b><br />"}));
}

// ---- Facet area

TEST(AireFacette, HalfBaseTimesHeight) {
  t_liste_vect3 noeuds;
  noeuds.ajouter({0, 0, 0});
  noeuds.ajouter({2, 0, 0});
  noeuds.ajouter({0, 3, 0});
  noeuds.ajouter({5, 7, 0});
  t_liste_entiers facette;
  // Entries come in pairs whose second number is the node index. The 9 in the first place would be
  // out of range for four nodes, so it must not be used as one. The area is 2 * 3 / 2 = 3.
  for (int v : {9, 0, 9, 1, 9, 2}) facette.ajouter(v);
  EXPECT_FLOAT_EQ(AireFacette(facette, noeuds), 3);

  t_liste_entiers obtuse;  // the foot of the height falls outside the base
  // The base runs from x = 0 to x = 2 and the apex stands at x = 5 with height 7, so the area is 2
  // * 7 / 2 = 7.
  for (int v : {0, 0, 0, 1, 0, 3}) obtuse.ajouter(v);
  EXPECT_FLOAT_EQ(AireFacette(obtuse, noeuds), 7);

  t_liste_entiers confondus;
  // Node 1 appears twice, giving a side of zero length; the result must be exactly 0 and not a NaN
  // from a division by that length.
  for (int v : {0, 1, 0, 1, 0, 2}) confondus.ajouter(v);
  EXPECT_EQ(AireFacette(confondus, noeuds), 0);
}

}  // namespace
