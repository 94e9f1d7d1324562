/*
 * Checks structural objects outside any full model: starting values, computed values such as cable
 * length and membrane stiffness, copying, and the geometry and colours used for display. Objects
 * are mostly built on the stack and joined by raw pointers, so a linked object has to outlive its
 * users. Copies come in two kinds: some types carry over their fields and links, others come back
 * with default values. Nested lists are copied along with their children.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

namespace cst_objets_test {

namespace {

// Builds a point at the given position and hands its ownership to the list. The returned pointer
// is only borrowed, so the list must stay alive as long as a cable or beam refers to the point.
// The cast relies on AjouterCST returning the very object it was given.
t_CST_PTS* point(t_CST_listeObject& p_liste, const t_vect3& p_pos) {
  auto pts = std::make_unique<t_CST_PTS>();
  pts->Pos = p_pos;
  return static_cast<t_CST_PTS*>(p_liste.AjouterCST(std::move(pts)));
}

}  // namespace

TEST(CstObjets, NewObjectsHoldTheirDefaults) {
  t_CST_LSN lsn;
  EXPECT_DOUBLE_EQ(lsn.raideurLiaison, 1e10);
  EXPECT_TRUE(lsn.exporter);
  t_CST_SCM scm;
  EXPECT_DOUBLE_EQ(scm.ES, 7.35e7);
  EXPECT_DOUBLE_EQ(scm.GJ, 140000);
  EXPECT_FLOAT_EQ(scm.Ml, 0.001f);
  t_CST_PRL prl;
  // The 1 is in the last component here, whereas a point's QuatPTSEF starts as {1, 0, 0, 0}. Do
  // not assume that the two fields share a default.
  EXPECT_EQ(prl.quaternion, (t_vect4{0, 0, 0, 1}));
  EXPECT_EQ(prl.discretisation, 5);
  EXPECT_EQ(prl.indiceNastranMat, 0);
  t_CST_SFT sft;
  EXPECT_FLOAT_EQ(sft.longueurTargetCableCompletForQel, -1e-6f);
  EXPECT_TRUE(sft.checkCableLengthVsRayon);
  t_CST_TIS tis;
  EXPECT_EQ(tis.f_Descriptif, "default");
  EXPECT_EQ(tis.NomCST, "Default tis.");
  EXPECT_FLOAT_EQ(tis.MComp11, 1691484.0f);
  EXPECT_FLOAT_EQ(tis.MComp21, 304945.09375f);
  EXPECT_FLOAT_EQ(tis.MComp33, 355769.1875f);
  EXPECT_FLOAT_EQ(tis.MComp13, 0);
  t_CST_VOI voi;
  EXPECT_EQ(voi.Nx, 12);
  EXPECT_EQ(voi.Ny, 18);
  t_CST_Windage windage;
  EXPECT_FLOAT_EQ(windage.cd0, -2.0f);
  t_CST_QelRigidBody corps;
  EXPECT_EQ(corps.indice, 0);
  t_CST_Sensor capteur;
  EXPECT_EQ(capteur.indice, 0);
  EXPECT_FLOAT_EQ(capteur.SensorCoreRadius, 0.005f);
  t_CST_T3L t3l;
  EXPECT_EQ(t3l.listeFibreDansTriangle, nullptr);
  EXPECT_EQ(t3l.iSailInfo, -1);
  t_FibreDansTriangle fibre;
  EXPECT_FLOAT_EQ(fibre.naturalLength, -1.0f);
  EXPECT_EQ(fibre.groupe, -1);
}

TEST(CstObjets, CableLengthThroughIntermediatePoints) {
  t_CST_listeObject liste;
  t_CST_SFT cable;
  // The path runs from lienP1 through the intermediate points in list order to lienP2. Its
  // segments measure 5, 12 and 1, which gives 18.
  cable.lienP1 = point(liste, {0, 0, 0});
  cable.PtsIntermediaires.push_back(point(liste, {3, 4, 0}));
  cable.PtsIntermediaires.push_back(point(liste, {3, 4, 12}));
  cable.lienP2 = point(liste, {3, 4, 13});
  cable.deltaIni = 0.25f;
  // With false, deltaIni is added to the geometric length: 18 + 0.25. With true, it is left out.
  EXPECT_NEAR(LongueurCableSFT(&cable, false), 18.25f, 1e-5f);
  EXPECT_NEAR(LongueurCableSFT(&cable, true), 18.0f, 1e-5f);
  cable.PtsIntermediaires.clear();
  // Without intermediate points the cable is the straight line from (0, 0, 0) to (3, 4, 13), about
  // 13.93.
  EXPECT_NEAR(LongueurCableSFT(&cable, true), std::sqrt(9.0f + 16 + 169), 1e-5f);
  // A missing end counts as the origin.
  cable.lienP1 = nullptr;
  // The removed end stood at the origin, so the expected length does not change.
  EXPECT_NEAR(LongueurCableSFT(&cable, true), std::sqrt(9.0f + 16 + 169), 1e-5f);
}

TEST(CstObjets, SectionComparison) {
  t_CST_SCM a, b;
  EXPECT_TRUE(SectionsCSTIdentiques(&a, &b, true));
  // A gap of 50 on 1e8 is a relative difference of 5e-7, small enough for the sections to count as
  // identical.
  b.ES = 1e8 + 50;
  a.ES = 1e8;
  EXPECT_TRUE(SectionsCSTIdentiques(&a, &b, true));
  // A zero value gives no scale for a relative test, yet a gap of 2e-6 must still be seen as a
  // difference.
  a.ES = 0;
  b.ES = 2e-6;
  EXPECT_FALSE(SectionsCSTIdentiques(&a, &b, true));
  // Each field is made equal again before the next one is changed, so that a failure points to a
  // single field.
  b.ES = 0;
  a.Ml = 0;
  b.Ml = 2e-6f;
  EXPECT_FALSE(SectionsCSTIdentiques(&a, &b, true));
  b.Ml = 0;
  // The last argument decides whether the name takes part: the same pair is identical with false
  // and different with true.
  b.nomCST = "other";
  EXPECT_TRUE(SectionsCSTIdentiques(&a, &b, false));
  EXPECT_FALSE(SectionsCSTIdentiques(&a, &b, true));
  b.nomCST.clear();
  // The outline points are compared by content, since each section holds its own list.
  a.listeCoordsPtsSection.ajouter({0, 0});
  b.listeCoordsPtsSection.ajouter({0, 0});
  EXPECT_TRUE(SectionsCSTIdentiques(&a, &b, true));
  // The second outline list is compared too: one point against none makes the sections differ.
  b.listeCoordsPtsSection2.ajouter({0, 0});
  EXPECT_FALSE(SectionsCSTIdentiques(&a, &b, true));
  b.listeCoordsPtsSection2.vider();
  b.comment = "x";
  EXPECT_FALSE(SectionsCSTIdentiques(&a, &b, true));

  // The tolerance comes first. Near zero it acts as an absolute limit: against 0, a value of 2e-6
  // exceeds 1e-6 and 5e-7 does not.
  EXPECT_FALSE(ValeursDifferentesRel(1e-6f, 1e8, 1e8 + 50));
  EXPECT_TRUE(ValeursDifferentesRel(1e-6f, 0, 2e-6));
  EXPECT_FALSE(ValeursDifferentesRel(1e-6f, 0, 5e-7));
}

TEST(CstObjets, IsotropicStiffnessMatrix) {
  t_CST_TIS tis;
  tis.CalculerMatriceRaideurPourMatIsotrope(1000, 0.3f, 0.001f);
  // The first argument is scaled by 1e6, so 1000 becomes E = 1e9. Widening 0.3f, rather than
  // writing 0.3, keeps the float rounding that the method receives.
  const double E = 1e9, t = 0.001, nu = double(0.3f);
  const double m11 = E * t / (1 - nu * nu), m12 = nu * m11, m33 = E * t * (1 - nu) / 2 / (1 - nu * nu);
  EXPECT_NEAR(tis.MComp11, m11, 1e-6 * m11);
  EXPECT_NEAR(tis.MComp12, m12, 1e-6 * m12);
  EXPECT_NEAR(tis.MComp33, m33, 1e-6 * m33);
  // These rounded numbers do not depend on the formulas above, so a mistake made both there and in
  // the method would still show: 1e6 / 0.91 = 1098901, and 0.3 times that is 329670.
  EXPECT_NEAR(tis.MComp11, 1098901, 1);
  EXPECT_NEAR(tis.MComp12, 329670, 1);
  EXPECT_NEAR(tis.MComp33, 384615, 1);
  EXPECT_EQ(tis.MComp22, tis.MComp11);
  EXPECT_EQ(tis.MComp21, tis.MComp12);
  for (float m : {tis.MComp13, tis.MComp23, tis.MComp31, tis.MComp32}) EXPECT_EQ(m, 0);

  // The second call reuses the object, so MComp12 has to be overwritten from 329670 to 0. Without
  // lateral contraction the shear term is simply E * t / 2 = 500000.
  tis.CalculerMatriceRaideurPourMatIsotrope(1000, 0, 0.001f);
  EXPECT_EQ(tis.MComp12, 0);
  EXPECT_FLOAT_EQ(tis.MComp33, float(E * t / 2));
}

TEST(CstObjets, SemicolonsBecomeCommas) {
  t_CST_TIS tis;
  // Each semicolon is replaced one for one, so the empty field between two of them survives as two
  // commas.
  tis.SetDescriptif("a;b;;c");
  EXPECT_EQ(tis.f_Descriptif, "a,b,,c");
  t_CST_FFB ffb;
  ffb.SetTypeFibre("Aramid;HM");
  EXPECT_EQ(ffb.f_TypeFibre, "Aramid,HM");
}

TEST(CstObjets, FullCopiesShareLinksAndOwnTheirLists) {
  t_CST_listeObject liste;
  t_CST_SFT cable;
  cable.nomCST = "SFT_1";
  cable.lienP1 = point(liste, {0, 0, 0});
  cable.lienP2 = point(liste, {1, 0, 0});
  cable.PtsIntermediaires.push_back(point(liste, {0.5f, 0, 0}));
  cable.deltaIni = 0.5f;
  cable.solverMode = 2;
  // get_copy returns a base pointer, and the dynamic_cast proves that the copy has the concrete
  // type of its source.
  auto c = cable.get_copy();
  auto* sft = dynamic_cast<t_CST_SFT*>(c.get());
  ASSERT_NE(sft, nullptr);
  // This compares pointers: the copy refers to the same intermediate points and does not duplicate
  // them.
  EXPECT_EQ(sft->PtsIntermediaires, cable.PtsIntermediaires);
  EXPECT_EQ(sft->lienP2, cable.lienP2);
  EXPECT_EQ(sft->nomCST, "SFT_1");
  EXPECT_FLOAT_EQ(sft->deltaIni, 0.5f);
  EXPECT_EQ(sft->solverMode, 2);

  t_CST_T3L t3l;
  t3l.lienP3 = cable.lienP1;
  t3l.listeFibreDansTriangle = std::make_unique<t_listeFibreDansTriangle>();
  auto fibre = std::make_unique<t_FibreDansTriangle>();
  fibre->groupe = 7;
  fibre->epsj2 = 0.25f;
  t3l.listeFibreDansTriangle->ajouter(std::move(fibre));
  t3l.tempPosP2 = {1, 2, 3};
  auto ct = t3l.get_copy();
  auto* copieT3l = dynamic_cast<t_CST_T3L*>(ct.get());
  ASSERT_NE(copieT3l, nullptr);
  EXPECT_EQ(copieT3l->lienP3, cable.lienP1);
  EXPECT_EQ(copieT3l->tempPosP2, (t_vect3{1, 2, 3}));
  ASSERT_NE(copieT3l->listeFibreDansTriangle, nullptr);
  ASSERT_EQ(copieT3l->listeFibreDansTriangle->Count(), 1);
  // The fibres are owned by the triangle, so the copy needs entries of its own. Different
  // addresses with equal values show a deep copy.
  EXPECT_NE(copieT3l->listeFibreDansTriangle->get_element(0),
            t3l.listeFibreDansTriangle->get_element(0));
  EXPECT_EQ(copieT3l->listeFibreDansTriangle->get_element(0)->groupe, 7);
  EXPECT_FLOAT_EQ(copieT3l->listeFibreDansTriangle->get_element(0)->epsj2, 0.25f);

  t_CST_SCM scm;
  scm.listeCoordsPtsSection.ajouter({1, 2});
  scm.comment = "tube";
  scm.ES = 5;
  auto cs = scm.get_copy();
  auto* copieScm = dynamic_cast<t_CST_SCM*>(cs.get());
  ASSERT_NE(copieScm, nullptr);
  // The strict comparison covers the name, the comment, the outline points and the stiffness in
  // one go.
  EXPECT_TRUE(SectionsCSTIdentiques(&scm, copieScm, true));

  t_CST_TIS tis;
  tis.multiTissu.Add("layer");
  tis.Qel_DirYarn2 = 3;
  auto ctis = tis.get_copy();
  auto* copieTis = dynamic_cast<t_CST_TIS*>(ctis.get());
  ASSERT_NE(copieTis, nullptr);
  EXPECT_EQ(copieTis->multiTissu.Lines(), tis.multiTissu.Lines());
  EXPECT_FLOAT_EQ(copieTis->Qel_DirYarn2, 3);

  t_CST_GLD gld;
  gld.f_identificateur = "GLD";
  gld.listePtsGlissants.push_back(cable.lienP1);
  gld.kgli = 5;
  auto cg = gld.get_copy();
  auto* copieGld = dynamic_cast<t_CST_GLD*>(cg.get());
  ASSERT_NE(copieGld, nullptr);
  EXPECT_EQ(copieGld->f_identificateur, "GLD");
  EXPECT_EQ(copieGld->listePtsGlissants, gld.listePtsGlissants);
  EXPECT_FLOAT_EQ(copieGld->kgli, 5);

  t_CST_PRL prl;
  // The section lives on the stack, so lienSec1 must stay a plain link. A beam or a copy that
  // deleted it would corrupt memory.
  prl.lienSec1 = &scm;
  prl.Qel_quaternionSecFin = {1, 0, 0, 0};
  auto cp = prl.get_copy();
  auto* copiePrl = dynamic_cast<t_CST_PRL*>(cp.get());
  ASSERT_NE(copiePrl, nullptr);
  EXPECT_EQ(copiePrl->lienSec1, &scm);
  EXPECT_EQ(copiePrl->lienSec2, nullptr);
  EXPECT_EQ(copiePrl->Qel_quaternionSecFin, (t_vect4{1, 0, 0, 0}));
}

// For these two types get_copy gives an object of the right type with default values:
// raideurLiaison goes from 5 back to 1e10 and Nx from 3 back to 12. Code that needs the source's
// values has to carry them over itself.
TEST(CstObjets, NewCopiesReturnDefaults) {
  t_CST_LSN lsn;
  lsn.raideurLiaison = 5;
  lsn.nomCST = "LSN_1";
  auto c = lsn.get_copy();
  auto* copie = dynamic_cast<t_CST_LSN*>(c.get());
  ASSERT_NE(copie, nullptr);
  EXPECT_DOUBLE_EQ(copie->raideurLiaison, 1e10);
  EXPECT_TRUE(copie->nomCST.empty());

  t_CST_VOI voi;
  voi.Nx = 3;
  auto cv = voi.get_copy();
  ASSERT_NE(dynamic_cast<t_CST_VOI*>(cv.get()), nullptr);
  EXPECT_EQ(dynamic_cast<t_CST_VOI*>(cv.get())->Nx, 12);
}

TEST(CstObjets, FibreListTransferCopiesEveryEntry) {
  t_listeFibreDansTriangle source, cible;
  for (int i = 0; i < 3; ++i) {
    auto f = std::make_unique<t_FibreDansTriangle>();
    f->groupe = i;
    source.ajouter(std::move(f));
  }
  // The target starts with one entry. A count of 3 after the transfer, not 4, shows that the old
  // content is replaced.
  cible.ajouter(std::make_unique<t_FibreDansTriangle>());
  cible.TransfererFrom(source);
  ASSERT_EQ(cible.Count(), 3);
  EXPECT_EQ(cible.get_element(2)->groupe, 2);
  // Removing index 0 moves the later entries down, so the fibre of group 1 becomes the first.
  cible.supprimer(0);
  EXPECT_EQ(cible.get_element(0)->groupe, 1);
  cible.get_element(0)->raz();
  EXPECT_EQ(cible.get_element(0)->groupe, -1);
}

TEST(CstListe, CopyTakesTheChildrenButNotTheNames) {
  t_CST_listeObject racine;
  // The root names itself as top list, and the sublist added next receives that same pointer.
  racine.topliste = &racine;
  racine.nomCST = "ROOT";
  racine.source = "MAST";
  auto* sousListe =
      static_cast<t_CST_listeObject*>(racine.AjouterCST(std::make_unique<t_CST_listeObject>()));
  EXPECT_EQ(sousListe->topliste, &racine);
  // The raw address is kept for the comparison with the copied child below. The next line wraps it
  // again at once, so ownership passes to the sublist.
  auto* pts = std::make_unique<t_CST_PTS>().release();
  sousListe->AjouterCST(std::unique_ptr<t_element3D>(pts));
  pts->SetNomCST("P");
  sousListe->AjouterCST(std::make_unique<t_CST_SCM>());

  t_CST_listeObject copie;
  // The copy goes down through sublists and makes new children, but the list's own nomCST, source
  // and topliste stay unset.
  copie.copie(racine);
  EXPECT_TRUE(copie.nomCST.empty());
  EXPECT_TRUE(copie.source.empty());
  EXPECT_EQ(copie.topliste, nullptr);
  ASSERT_EQ(copie.NbEnfants(), 1);
  auto* copieSous = dynamic_cast<t_CST_listeObject*>(copie.Enfant(0));
  ASSERT_NE(copieSous, nullptr);
  ASSERT_EQ(copieSous->NbEnfants(), 2);
  EXPECT_NE(copieSous->Enfant(0), pts);
  // A point's names, unlike those of a list, do survive the copy. Each name is followed by a line
  // break.
  EXPECT_EQ(copieSous->Enfant(0)->GetIdentificateur(), "P\r\n");
  EXPECT_NE(dynamic_cast<t_CST_SCM*>(copieSous->Enfant(1)), nullptr);

  t_CST_listeObject* creee = sousListe->Create_CST_listeObject("SUB");
  // The new list comes back as a raw pointer that the test must delete, hence the guard.
  std::unique_ptr<t_element3D> garde(creee);
  EXPECT_EQ(creee->nomCST, "SUB");
  EXPECT_EQ(creee->topliste, &racine);
}

TEST(CstAffichage, StructuralPointsShowTheirPosition) {
  t_CST_PTS pts;
  pts.Pos = {1, 2, 3};
  ASSERT_EQ(pts.PointsInt().Count(), 1);
  EXPECT_EQ(pts.PointsInt().get_element(0), (t_vect3{1, 2, 3}));
  EXPECT_EQ(pts.f_couleur, CoulRGB(255, 0, 0));
  t_CST_PTS rotation;
  // A rotation point uses Pos for a rotation and not for a place, so it shows no marker.
  rotation.Nature = NPTS_Rot;
  EXPECT_EQ(rotation.PointsInt().Count(), 0);
}

TEST(CstAffichage, DependentPointHasALineFromItsAnchor) {
  t_CST_PTS ancre;
  ancre.Pos = {1, 0, 0};
  t_CST_PTD ptd;
  ptd.lienP = &ancre;
  // f_Pos is an offset from the anchor: (1, 0, 0) + (0, 1, 0) gives (1, 1, 0). The line joins both
  // places, while the marker appears only at the computed one.
  ptd.f_Pos = {0, 1, 0};
  ASSERT_EQ(ptd.Mailles().Count(), 1);
  ASSERT_EQ(ptd.Noeuds().Count(), 2);
  EXPECT_EQ(ptd.Noeuds().get_element(0), (t_vect3{1, 0, 0}));
  EXPECT_EQ(ptd.Noeuds().get_element(1), (t_vect3{1, 1, 0}));
  ASSERT_EQ(ptd.PointsInt().Count(), 1);
  EXPECT_EQ(ptd.PointsInt().get_element(0), (t_vect3{1, 1, 0}));
  EXPECT_EQ(ptd.f_couleur, CoulRGB(255, 127, 0));
  EXPECT_EQ(ptd.f_couleurSpec, (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
}

TEST(CstAffichage, BeamsAndCablesJoinTheirPoints) {
  t_CST_listeObject liste;
  t_CST_PRL prl;
  prl.lienP1 = point(liste, {0, 0, 0});
  prl.lienP2 = point(liste, {0, 0, 2});
  EXPECT_EQ(prl.Noeuds().Count(), 2);
  EXPECT_EQ(prl.Mailles().Count(), 1);
  EXPECT_EQ(prl.f_couleur, CoulRGB(0, 0, 0));

  t_CST_SFT sft;
  sft.lienP1 = prl.lienP1;
  // Nodes follow the order lienP1, intermediates, lienP2, so index 2 is the second intermediate
  // point. Four nodes make three segments.
  sft.PtsIntermediaires = {point(liste, {1, 0, 0}), point(liste, {2, 0, 0})};
  sft.lienP2 = prl.lienP2;
  ASSERT_EQ(sft.Noeuds().Count(), 4);
  EXPECT_EQ(sft.Noeuds().get_element(2), (t_vect3{2, 0, 0}));
  EXPECT_EQ(sft.Mailles().Count(), 3);
  EXPECT_EQ(sft.f_couleur, CoulRGB(0, 0, 255));
}

TEST(CstAffichage, MembraneFacetsInHalfTheColour) {
  t_CST_PTS coin;
  t_CST_T3L triangle;
  triangle.tempPosP2 = {1, 0, 0};
  triangle.tempPosP3 = {1, 1, 0};
  EXPECT_EQ(triangle.Noeuds().Count(), 3);
  EXPECT_EQ(triangle.facettes().Count(), 1);

  t_CST_T3L quad;
  // The triangle above never sets lienP4. Linking a fourth point is what leads to four nodes and
  // two facets.
  quad.lienP4 = &coin;
  quad.tempPosP2 = {1, 0, 0};
  quad.tempPosP3 = {1, 1, 0};
  quad.tempPosP4 = {0, 1, 0};
  EXPECT_EQ(quad.Noeuds().Count(), 4);
  EXPECT_EQ(quad.facettes().Count(), 2);
  EXPECT_EQ(quad.f_couleur, CoulRGB(255, 0, 255));
  const auto& couleurs = quad.ListeCoulAmbiantesFacettes();
  ASSERT_EQ(couleurs.Count(), 2);
  // There is one colour per facet. Half of 255 is 127.5, rounded up to 128, and alpha is not
  // halved.
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(couleurs.get_element(i), (t_coul4Byte{128, 0, 128, 255}));
}

}  // namespace cst_objets_test
