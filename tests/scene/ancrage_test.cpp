/*
 * Checks anchorage elements from their mesh to their stored forms. Most tests fill the parameter
 * block, then call ReInitFromParams or Noeuds so that the element's position or mesh follows the
 * block. Text goes out through the element and comes back line by line into an empty block, while
 * binary records come back through the element factory. The last tests cover scaling, copying, the
 * deformed rig context and the search by Qel system.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_file.h"
#include "scene/ancrage.h"
#include "scene/element_factory.h"
#include "scene/elt3d_complexe.h"

namespace {

// Writer and reader are given the same version, so the round trips compare like with like.
const t_chaine8 kVersionAncrage("12062025");

// Returns a copy of one row, so it can be compared with a plain vector.
std::vector<int32_t> rangee(const t_Mat_entiers& m, int32_t i) { return m.Get_liste(i)->Items(); }

// Feeds DES lines (between the kind line and "]") to a block, as the compiler does.
void lireLignesDES(t_pElt& p_bloc, const std::vector<std::string>& p_lignes) {
  // Each line is taken by value, so parsing cannot alter the caller's list.
  for (std::string ligne : p_lignes) {
    if (ligne.empty() || ligne[0] == '[' || ligne == "]") continue;
    bool suite = false;
    const t_parametre param = ParametreFromMotCleDES(ligne);
    ASSERT_TRUE(p_bloc.LireParamValueFromLigneFichierDES(param, ligne, suite)) << ligne;
  }
}

// Splits on CR LF only. For "a\r\nb\r\n" the line ends are found at 1 and 4, the start moves to 3
// and then to 6, the text size, so the final line end adds no empty line. A last line without an
// end is kept whole.
std::vector<std::string> lignesFichier(const std::string& p_chemin) {
  // Binary mode keeps the CR characters, which text mode would strip on Windows and so defeat the
  // search below.
  std::ifstream f(p_chemin, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::vector<std::string> lignes;
  std::string texte = ss.str(), ligne;
  for (size_t debut = 0; debut < texte.size();) {
    const size_t fin = texte.find("\r\n", debut);
    lignes.push_back(texte.substr(debut, fin - debut));
    debut = fin == std::string::npos ? texte.size() : fin + 2;
  }
  return lignes;
}

// ---- Geometry

TEST(AncrageMaillage, DefaultIsThreeDiamondsAtTheOrigin) {
  // With a half-diagonal of 0 the mesh is still built in full, only collapsed onto the origin.
  // Each diamond has a centre and four tips, hence 15 nodes, and four triangles, hence 12 facets.
  t_Ancrage a;
  EXPECT_EQ(a.pAncrage().diago, 0);
  EXPECT_EQ(a.pAncrage().f_representation, 1);
  ASSERT_EQ(a.Noeuds().Count(), 15);
  for (const t_vect3& n : a.f_Noeuds.Items()) EXPECT_EQ(n, (t_vect3{0, 0, 0}));
  EXPECT_EQ(a.f_Mailles.Count(), 3);
  EXPECT_EQ(a.f_Normales.Items(), (std::vector<t_vect3>{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}));
  EXPECT_EQ(a.f_facettes.Count(), 12);
  EXPECT_TRUE(a.f_maillage_Ok);
  // The third diamond starts at node 2 x 5 = 10: its centre, its four tips, then the first tip
  // again to close the fan.
  EXPECT_EQ(rangee(a.f_Mailles, 2), (std::vector<int32_t>{10, 11, 12, 13, 14, 11}));
  // Pairs of a diamond index and a node index. The last facet joins centre 10 with the last tip 14
  // and the first tip 11.
  EXPECT_EQ(rangee(a.f_facettes, 11), (std::vector<int32_t>{2, 10, 2, 14, 2, 11}));
}

TEST(AncrageMaillage, DiamondTipsFollowTheHalfDiagonal) {
  auto bloc = std::make_unique<t_pAncrage>();
  bloc->diago = 1;
  // Representation 0 gives a single diamond, lying in the plane y = 0 with its normal along y. The
  // tips stand at distance diago from the centre, which is also the bounding radius.
  bloc->f_representation = 0;
  t_Ancrage un(std::move(bloc));
  EXPECT_EQ(un.f_rayon_Englobant, 1);
  EXPECT_EQ(un.Noeuds().Items(),
            (std::vector<t_vect3>{{0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}, {1, 0, 0}}));
  ASSERT_EQ(un.f_Mailles.Count(), 1);
  EXPECT_EQ(rangee(un.f_Mailles, 0), (std::vector<int32_t>{0, 1, 2, 3, 4, 1}));
  EXPECT_EQ(un.f_Normales.Items(), (std::vector<t_vect3>{{0, 1, 0}}));
  ASSERT_EQ(un.f_facettes.Count(), 4);
  EXPECT_EQ(rangee(un.f_facettes, 0), (std::vector<int32_t>{0, 0, 0, 1, 0, 2}));
  EXPECT_EQ(rangee(un.f_facettes, 3), (std::vector<int32_t>{0, 0, 0, 4, 0, 1}));

  t_Ancrage trois;
  trois.pAncrage().diago = 2;
  // Brings the nodes in line with the changed half-diagonal; the checks below then read f_Noeuds
  // directly. Node 6 is 5 + 1 and node 13 is 10 + 3, five nodes being used for each diamond.
  trois.Noeuds();
  EXPECT_EQ(trois.f_Noeuds.get_element(6), (t_vect3{0, 2, 0}));   // second diamond, first tip
  EXPECT_EQ(trois.f_Noeuds.get_element(13), (t_vect3{0, 0, -2}));  // third diamond, third tip
}

// ---- DES text

std::vector<std::string> lignesListe(t_Ancrage& a) {
  TStringList l;
  a.Ecrire_DansStringList(l, "", nullptr, false, false);
  return l.Lines();
}

TEST(AncrageDES, DefaultListFormAndItsDescriptionReadBack) {
  t_Ancrage a;
  a.pAncrage().nom = "AP1";
  a.ReInitFromParams(true);
  const std::vector<std::string> attendu = {
      "[ANCRAGE", "nom=AP1", "visible=1", "longueur=0", "couleur=(255,0,0,255)",
      "position=(0,0,0)", AnglesToTexteDES({0, 0, 0}), "description=(, 0,0,1,)", "]"};
  EXPECT_EQ(lignesListe(a), attendu);

  // The fields start at values other than those expected, so the test shows that reading the
  // description overwrites them, even where the text holds an empty value.
  t_pAncrage lu;
  lu.f_ExcludedFromTrimmingPreProcess = true;
  lu.f_StructureAttachmentMode = 4;
  lu.f_representation = 7;
  lu.f_Qel_System = "X";
  std::string ligne = "description=(, 0,0,1,)";
  lu.DES_InitFromLigneDescription(ligne);
  EXPECT_FALSE(lu.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(lu.f_StructureAttachmentMode, 0);
  EXPECT_EQ(lu.f_representation, 1);
  EXPECT_EQ(lu.f_Qel_System, "");
}

TEST(AncrageDES, LongueurDiffersBetweenTheFileAndTheListForms) {
  t_Ancrage a;
  a.pAncrage().nom = "AP2";
  // 0.05 has no exact float value: the list form shows the stored number with 15 significant
  // digits, whereas the file form rounds it to three decimals in a field of eight characters.
  a.pAncrage().diago = 0.05f;
  // Two code flags are set so that the text can show which one is kept.
  a.pAncrage().Symetrique = true;
  a.pAncrage().Ecrire3DP = true;
  a.ReInitFromParams(true);
  const std::vector<std::string> liste = lignesListe(a);
  EXPECT_EQ(liste[3], "longueur=0.0500000007450581");

  const std::string chemin = std::string(TRIMORA_TEST_WORK_DIR) + "/ancrage.des";
  {
    TTextFileWriter f(chemin);
    a.Ecrire_DansfichierDes(f);
    f.Close();
  }
  std::vector<std::string> fichier = lignesFichier(chemin);
  ASSERT_EQ(fichier.size(), liste.size());
  EXPECT_EQ(fichier[3], "longueur=   0.050");
  // Only that line differs, and only the first code flag is written.
  fichier[3] = liste[3];
  EXPECT_EQ(fichier, liste);
  EXPECT_EQ(liste[7], "code=Ecrire3DP");
}

TEST(AncrageDES, WrittenTextReadsBackIntoAnEmptyBlock) {
  t_Ancrage a;
  t_pAncrage& b = a.pAncrage();
  b.nom = "BACKSTAY_PLATE";
  b.teinte = {1, 2, 3};
  b.alpha = 200;
  // These numbers, like the half-diagonal below, are exact in binary, so the values read back can
  // be compared for strict equality.
  b.posi = {1.25f, -0.5f, 12};
  b.diago = 0.125f;
  b.f_representation = 0;
  b.f_ExcludedFromTrimmingPreProcess = true;
  b.f_StructureAttachmentMode = 1;
  b.f_Qel_System = "Rig A";
  // The one code flag this test sets, since the text carries a single one.
  b.intersections = true;
  a.ReInitFromParams(true);

  t_pAncrage lu;
  lireLignesDES(lu, lignesListe(a));
  EXPECT_EQ(lu.nom, "BACKSTAY_PLATE");
  EXPECT_EQ(lu.teinte, (t_coulRGB{1, 2, 3}));
  EXPECT_EQ(lu.alpha, 200);
  EXPECT_EQ(lu.posi, b.posi);
  EXPECT_EQ(lu.diago, 0.125f);
  EXPECT_EQ(lu.f_representation, 0);
  EXPECT_TRUE(lu.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(lu.f_StructureAttachmentMode, 1);
  EXPECT_EQ(lu.f_Qel_System, "Rig A");
  EXPECT_TRUE(lu.intersections);
}

TEST(AncrageDES, OnlyTheBaseParametersAndLongueurAreTaken) {
  t_pAncrage b;
  bool suite = false;
  std::string ligne = "sections=(1,2)";
  // A parameter that the block does not handle is refused by returning false, not by an error.
  EXPECT_FALSE(b.LireParamValueFromLigneFichierDES(pa_sections, ligne, suite));
  ligne = "longueur=abc";
  // Starts at 3 to show that an unreadable number is accepted and stored as 0 instead of leaving
  // the old value.
  b.diago = 3;
  EXPECT_TRUE(b.LireParamValueFromLigneFichierDES(pa_Longueur, ligne, suite));
  EXPECT_EQ(b.diago, 0);
  ligne = "description=(";  // values missing: every one at its default
  b.f_representation = 5;
  b.DES_InitFromLigneDescription(ligne);
  // A missing value gives 0, which is not the representation of 1 that a new element starts with.
  EXPECT_EQ(b.f_representation, 0);
}

// ---- Streams

void remplir(t_pAncrage& b) {
  b.nom = "AP";
  b.posi = {1, 2, 3};
  b.diago = 0.3f;
  b.f_representation = 0;
  b.f_ExcludedFromTrimmingPreProcess = true;
  b.f_StructureAttachmentMode = 1;
  b.f_Qel_System = "Qel système";
}

// Floats are compared exactly: a single-precision value survives being widened for storage and
// narrowed again.
void expectMemesChamps(const t_pAncrage& a, const t_pAncrage& b) {
  EXPECT_EQ(a.nom, b.nom);
  EXPECT_EQ(a.posi, b.posi);
  EXPECT_EQ(a.diago, b.diago);
  EXPECT_EQ(a.f_representation, b.f_representation);
  EXPECT_EQ(a.f_ExcludedFromTrimmingPreProcess, b.f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(a.f_StructureAttachmentMode, b.f_StructureAttachmentMode);
  EXPECT_EQ(a.f_Qel_System, b.f_Qel_System);
}

TEST(AncrageStream, BlockAndElementRoundTripAtEachWidth) {
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  for (t_ReelTypeEnum r : {rtSingle, rtDouble, rtExtended}) {
    SCOPED_TRACE(int(r));
    t_Ancrage source;
    remplir(source.pAncrage());
    source.ReInitFromParams(true);

    // The block written alone serves as the reference for the tail of the element's record below.
    TMemoryStream bloc;
    source.pAncrage().WriteToStream(bloc, kVersionAncrage, r);
    bloc.SetPosition(0);
    expectMemesChamps(t_pAncrage(bloc, kVersionAncrage, r), source.pAncrage());
    // The reader must use up exactly what was written; a byte too few or too many would shift
    // whatever follows in a longer stream.
    EXPECT_EQ(bloc.Position(), bloc.Size());

    TMemoryStream s;
    source.WriteElt3dToStream(&s, kVersionAncrage, r, {}, nullptr, false);
    // Class data: the mesh element's (empty), then the block.
    const std::vector<uint8_t> tout = s.Bytes(), octetsBloc = bloc.Bytes();
    // This must hold before the next check, which steps back from the end by the block's size and
    // would otherwise pass the beginning.
    ASSERT_GE(tout.size(), octetsBloc.size());
    EXPECT_TRUE(std::equal(octetsBloc.begin(), octetsBloc.end(),
                           tout.end() - std::ptrdiff_t(octetsBloc.size())));
    s.SetPosition(0);
    std::unique_ptr<t_element3D> lu = factory.CreateNewElement(ANCRAGE, &s, kVersionAncrage, r);
    auto* ancrage = dynamic_cast<t_Ancrage*>(lu.get());
    ASSERT_NE(ancrage, nullptr);
    expectMemesChamps(ancrage->pAncrage(), source.pAncrage());
    EXPECT_EQ(ancrage->GetIdentificateur(), "AP");
    EXPECT_EQ(ancrage->f_genre, "ANCRAGE");
    // The radius and position are not compared with the source but with the block values 0.3 and x
    // = 1, which shows that the created element was initialised from the block it read.
    EXPECT_EQ(ancrage->f_rayon_Englobant, 0.3f);
    EXPECT_EQ(ancrage->f_position[3], 1);
    EXPECT_TRUE(ancrage->GetExcludedFromTrimmingPreProcess());
  }
}

TEST(AncrageStream, ARecordCutShortIsAReadError) {
  t_Ancrage source;
  remplir(source.pAncrage());
  TMemoryStream complet;
  source.WriteElt3dToStream(&complet, kVersionAncrage, rtDouble, {}, nullptr, false);
  TMemoryStream court;
  // Dropping the last two bytes cuts into the block, which ends the record. Creation must then
  // throw rather than return a partly filled element.
  court.Write(complet.Memory(), complet.Size() - 2);
  court.SetPosition(0);
  ElementFactory factory;
  RegisterSceneElementClasses(factory);
  EXPECT_THROW(factory.CreateNewElement(ANCRAGE, &court, kVersionAncrage, rtDouble), EReadError);
}

// ---- Scaling, copies, structural context, Qel search

TEST(Ancrage, ScalingKeepsThePositionOfTheFixedElement) {
  // Scaling by 2 doubles the half-diagonal in both cases. The position goes from (1, 2, 3) to (2,
  // 4, 6) unless the element is itself the fixed one.
  for (bool fixe : {false, true}) {
    SCOPED_TRACE(fixe);
    t_Ancrage a;
    a.pAncrage().posi = {1, 2, 3};
    a.pAncrage().diago = 0.1f;
    a.ReInitFromParams(true);
    t_Ancrage autre;
    a.ScaleElem(2, fixe ? &a : &autre);
    EXPECT_FLOAT_EQ(a.pAncrage().diago, 0.2f);
    const t_vect3 attendu = fixe ? t_vect3{1, 2, 3} : t_vect3{2, 4, 6};
    EXPECT_EQ(a.pAncrage().posi, attendu);
    // Entries 3, 7 and 11 of the matrix hold the translation. They must follow the block without
    // another call to ReInitFromParams.
    EXPECT_EQ((t_vect3{a.f_position[3], a.f_position[7], a.f_position[11]}), attendu);
  }
}

TEST(Ancrage, DeformedRigContextIsKeptAndPartlyCopied) {
  t_Ancrage a;
  EXPECT_EQ(a.f_modelTypeRigDeforme, MT_SINVEL);
  EXPECT_EQ(a.f_ListeObjRigDeforme, nullptr);
  t_elt3d_complexe objets;
  t_mat44 m;
  MatriceTranslation44({1, 2, 3}, m);
  // The last argument is the integer form of the model type: 3 gives MT_QEL, while the unknown 7
  // further down falls back to MT_SINVEL.
  a.setListeObjRigDeforme(&objets, nullptr, m, 3);
  EXPECT_EQ(a.f_modelTypeRigDeforme, MT_QEL);
  EXPECT_EQ(a.f_ListeObjRigDeforme, &objets);
  EXPECT_EQ(a.f_MatMiseEnPlaceCSTRigDeforme, m);
  a.setListeObjRigDeforme(&objets, nullptr, m, 7);
  EXPECT_EQ(a.f_modelTypeRigDeforme, MT_SINVEL);

  // Switches to type 2, since the MT_SINVEL left by the previous call is also the initial value
  // and would not show whether the copy took it over.
  a.setListeObjRigDeforme(&objets, nullptr, m, 2);
  a.pAncrage().f_Qel_System = "S";
  a.pAncrage().Set_ExcludedFromTrimmingPreProcess(true);
  std::unique_ptr<t_element3D> copie = a.get_copy();
  auto* c = dynamic_cast<t_Ancrage*>(copie.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(&c->pAncrage(), &a.pAncrage());
  EXPECT_EQ(c->pAncrage().f_Qel_System, "S");
  EXPECT_TRUE(c->pAncrage().f_ExcludedFromTrimmingPreProcess);
  EXPECT_EQ(c->f_modelTypeRigDeforme, MT_EF);
  EXPECT_EQ(c->f_MatMiseEnPlaceCSTRigDeforme, m);
  // The copy takes the model type and the matrix but not the object list, so it must be given its
  // own list before that is used.
  EXPECT_EQ(c->f_ListeObjRigDeforme, nullptr);
}

TEST(Ancrage, IntToModelTypeKeepsOnlyTheKnownKinds) {
  EXPECT_EQ(IntToModelType(1), MT_NASTRAN);
  EXPECT_EQ(IntToModelType(2), MT_EF);
  EXPECT_EQ(IntToModelType(3), MT_QEL);
  // The values just outside the range 1 to 3 are tried along with a negative and a large one.
  for (int32_t v : {0, -1, 4, 255}) EXPECT_EQ(IntToModelType(v), MT_SINVEL) << v;
}

TEST(Ancrage, QelSystemSearchIgnoresCaseAndCanSkipHiddenOnes) {
  t_elt3d_complexe groupe;
  // Plain pointers are kept for the comparisons; the group takes ownership of the elements below
  // and frees them.
  auto* visible = new t_Ancrage();
  visible->pAncrage().f_Qel_System = "SYS1";
  auto* cache = new t_Ancrage();
  cache->pAncrage().f_Qel_System = "sys1";
  // Same system as the first element apart from case, but not drawn, so only the hidden-element
  // option decides whether it is found.
  cache->f_aDessiner = false;
  auto* autre = new t_Ancrage();
  autre->pAncrage().f_Qel_System = "SYS2";
  groupe.ajouter_element(std::unique_ptr<t_element3D>(visible));
  groupe.ajouter_element(std::unique_ptr<t_element3D>(cache));
  groupe.ajouter_element(std::unique_ptr<t_element3D>(autre));

  ElementRefs trouves;
  // The first flag leaves out elements that are not drawn; with false, both matches come back in
  // the order they were added.
  groupe.trouve_elements_QelSystem("sys1", trouves, true, false);
  EXPECT_EQ(trouves, (ElementRefs{visible}));
  trouves.clear();
  groupe.trouve_elements_QelSystem("Sys1", trouves, false, false);
  EXPECT_EQ(trouves, (ElementRefs{visible, cache}));
}

}  // namespace
