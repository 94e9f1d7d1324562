/*
 * Checks the records that describe what the 2D editor draws and the lists that hold them. The
 * first tests pin default values field by field, so that a changed default is noticed. The later
 * ones settle who owns what: lists store copies of records, while a record's point list is a plain
 * pointer that copies share and that only some removals delete. A counting point list shows when
 * that deletion happens.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "editor2d/GraphicEditor.h"

namespace graphic_element_test {

// Counts the point lists alive, to see which removal frees them.
struct ListeComptee : t_liste_vect2 {
  // Shared by all instances, so a test that counts must first set it to zero.
  static inline int vivantes = 0;
  ListeComptee() { ++vivantes; }
  // Runs even when a list deletes the object through its base type, as the base destructor is
  // virtual.
  ~ListeComptee() override { --vivantes; }
};

}  // namespace graphic_element_test

using namespace graphic_element_test;

TEST(GraphicElement, DefaultRecordHoldsTheDefaultColumn) {
  const t_GraphicElement& e = GraphicElementParDefaut;
  const bool vrais[] = {e.DessinerDebut, e.DessinerFin, e.DessinerPointControleIntermediaire, e.DessinerCourbe,
                        e.Dessiner, e.DessinerPointControle, e.Editer, e.Valide, e.RelierPoints, e.CourbeAntialiase,
                        e.TitreCouleurCourbe, e.CourbeAdim, e.UtilisePourCadrage};
  for (bool v : vrais) EXPECT_TRUE(v);
  const bool faux[] = {e.DessinerCourbeEdges, e.DessinerTitre, e.DessinerLienVersTitre, e.EditerSeulementLimites,
                       e.Remplir, e.TailleTitreReel, e.FillFondTitre, e.EstEnPositionnementAutomatiqueDeTitre,
                       e.EstSuperposable, e.DessinerCentre, e.ForcerDessinVerticales, e.UseCanvasCoordinates,
                       e.TailleCourbeReel, e.Bitmap32Puce, e.CentrePointCouleurCourbe, e.Selected,
                       e.SelectionnerEnPriorite};
  for (bool v : faux) EXPECT_FALSE(v);
  EXPECT_EQ(e.CouleurCourbe, 0xFFFFFF);
  EXPECT_EQ(e.CouleurPoints, 0x000000);
  EXPECT_EQ(e.CouleurRemplissage, 0xFFFFFF);
  EXPECT_EQ(e.CouleurElementsInternes, 0x808000);
  EXPECT_EQ(e.CouleurDebut, 0xFF0000);
  EXPECT_EQ(e.CouleurFin, 0x0000FF);
  EXPECT_EQ(e.TransparenceRemplissage, 255);
  EXPECT_EQ(e.TransparenceContour, 255);
  EXPECT_EQ(e.TaillePoint, 2.0f);
  EXPECT_EQ(e.TailleCourbe, 1.0f);
  EXPECT_EQ(e.PenStyleCourbe, psSolid);
  EXPECT_EQ(e.QuickDraw, -1);
  EXPECT_EQ(e.Titre, "");
  EXPECT_EQ(e.PosTitre, (t_vect2{0, 0}));
  EXPECT_EQ(e.CentrageTitreHoriz, CTH_Left);
  EXPECT_EQ(e.CentrageTitreVerti, CTV_Top);
  EXPECT_EQ(e.DecTitreHoriz, 0);
  EXPECT_EQ(e.DecTitreVerti, 0);
  EXPECT_EQ(e.CouleurTitre, 0x000000);
  EXPECT_EQ(e.TailleTitre, 8.0f);
  EXPECT_EQ(e.FontStyleTitre, 0);
  EXPECT_EQ(e.AngleTitreDeg, 0.0f);
  EXPECT_EQ(e.AntiAliasingLevel, 2);
  EXPECT_EQ(e.DeplacementTitreEnPositionnementAutoEnPixels, (t_vect2{0, 0}));
  EXPECT_EQ(e.Centre, (t_vect2{0, 0}));
  EXPECT_EQ(e.FormePoint, FP_Rond);
  EXPECT_EQ(e.Courbe, nullptr);
  EXPECT_EQ(e.Spline, nullptr);
  EXPECT_EQ(e.ListePoints, nullptr);
  EXPECT_EQ(e.ListePoints3d, nullptr);
  EXPECT_EQ(e.Bitmap32, nullptr);
  EXPECT_EQ(e.ListePointsADessiner, nullptr);
  EXPECT_EQ(e.Tag1, -1);
  EXPECT_EQ(e.Tag2, -1);
  EXPECT_EQ(e.BitmapScaleX, 1.0f);
  EXPECT_EQ(e.BitmapScaleY, 1.0f);
  EXPECT_EQ(e.BitmapRotation, 0.0f);
  EXPECT_EQ(e.BitmapPosX, 0.0f);
  EXPECT_EQ(e.BitmapPosY, 0.0f);
  EXPECT_EQ(e.TransparenceRemplissageCentrePoint, 100);
  EXPECT_EQ(e.f_tailleTitre, (t_couple_entier{-1, -1}));
}

TEST(GraphicElement, EnumerationsKeepTheirStoredOrdinals) {
  // Inserting or moving an enumerator ahead of one of these would shift its number and fail here.
  EXPECT_EQ(int(FP_Croix), 0);
  EXPECT_EQ(int(FP_Diamond), 2);
  EXPECT_EQ(int(CTH_Right), 2);
  EXPECT_EQ(int(CTV_Bottom), 2);
  EXPECT_EQ(int(COTATION_VERTICALE), 2);
  EXPECT_EQ(int(COTATION_GAUCHE), 2);
}

TEST(GraphicElement, ZeroRecordIsInvisibleWithAnEmptyMeasuredTitle) {
  // Not the default record: that one is visible and holds {-1, -1} as its title size.
  const t_GraphicElement e = GraphicElementZero();
  EXPECT_FALSE(e.Dessiner);
  EXPECT_EQ(e.f_tailleTitre, (t_couple_entier{0, 0}));
}

TEST(GraphicCotation, DefaultRecordHoldsTheDefaultColumn) {
  const t_GraphicCotation& c = GraphicCotationParDefaut;
  EXPECT_EQ(c.Point1, (t_vect2{0, 0}));
  EXPECT_EQ(c.Point2, (t_vect2{1, 0}));
  EXPECT_TRUE(c.Automatique && c.AfficherUnite && c.AffichierADroiteP1P2 && c.FlechePleine);
  EXPECT_FALSE(c.HauteurEstRelativeDistance || c.TexteToujoursHorizontal || c.TexteToujoursVertical ||
               c.selectionnable);
  EXPECT_EQ(c.H1, 1.0f);
  EXPECT_EQ(c.H2, 1.0f);
  EXPECT_EQ(c.TypeAffichage, COTATION_PERPENDICULAIRE);
  EXPECT_EQ(c.TypeCentrageTextCotation, COTATION_CENTREE);
  EXPECT_EQ(c.TailleTrait, 1.0f);
  EXPECT_EQ(c.Texte, "");
  EXPECT_EQ(c.UniteStr, "m");
  EXPECT_EQ(c.CouleurTrait, 0);
  EXPECT_EQ(c.CouleurTexte, 0);
  EXPECT_EQ(c.TailleTexte, 10);
  EXPECT_EQ(c.PoliceName, "Verdana");
  EXPECT_EQ(c.DistancePixelTextTrait, 5);
  EXPECT_EQ(c.LongueurFleche, 0.1f);
  EXPECT_EQ(c.OuvertureFleche, 20.0f);
  EXPECT_EQ(c.Tag1, -1);
  EXPECT_EQ(c.Tag2, -1);
}

TEST(GraphicElementList, SetElementOverwritesInsideAndAppendsAtMinusOneOrCount) {
  t_liste_GraphicElement l;
  t_GraphicElement e = GraphicElementParDefaut;
  e.Tag1 = 1;
  // On the empty list -1 appends; it is not an index counted from the end.
  l.set_element(-1, e);
  e.Tag1 = 2;
  // Count() is 1 here, one past the last index, so this appends the second record.
  l.set_element(l.Count(), e);
  ASSERT_EQ(l.Count(), 2);
  e.Tag1 = 3;
  l.set_element(0, e);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.get_element(0).Tag1, 3);
  EXPECT_EQ(l.get_element(1).Tag1, 2);
  // Index 2 is where set_element would append, yet reading it throws.
  EXPECT_THROW(l.get_element(2), EListError);
}

TEST(GraphicElementList, CopiesDoNotChangeTheListButTheLiveRecordDoes) {
  t_liste_GraphicElement l;
  l.ajouter(GraphicElementParDefaut);
  t_GraphicElement copie = l.get_element(0);
  copie.Titre = "changed";
  copie.Tag1 = 7;
  EXPECT_EQ(l.get_element(0).Titre, "");
  EXPECT_EQ(l.get_element(0).Tag1, -1);
  t_selectionGraphicEditor s;
  s.idElement = 0;
  // element gives the address of the stored record, so a write through it changes the list, unlike
  // one on copie.
  s.ptrGraphicElement = l.element(0);
  s.ptrGraphicElement->Tag1 = 9;
  EXPECT_EQ(l.get_element(0).Tag1, 9);
}

TEST(GraphicElementList, OnlyTheFreeingRemovalsDeleteThePointList) {
  ListeComptee::vivantes = 0;
  auto* partagee = new ListeComptee;
  ListeComptee* restante = nullptr;
  {
    t_liste_GraphicElement l;
    t_GraphicElement e = GraphicElementParDefaut;
    // Both records added below receive the same pointer, so the object has two holders and must be
    // freed once only.
    e.ListePoints = partagee;
    l.ajouter(e);
    l.ajouter(e);
    // One record goes, but the other still points at the object, so the count stays 1.
    l.supprimer(0);
    EXPECT_EQ(ListeComptee::vivantes, 1);
    l.vider();
    EXPECT_EQ(ListeComptee::vivantes, 1);
    l.ajouter(e);
    // A single record in l holds the pointer now, so freeing the object leaves no other record
    // with it. e.ListePoints dangles until it is set again.
    l.supprimerEtDesallouer(0);
    EXPECT_EQ(ListeComptee::vivantes, 0);
    e.ListePoints = new ListeComptee;
    l.ajouter(e);
    // A second object, so the count must fall from 2 to 0 when the list frees both.
    e.ListePoints = new ListeComptee;
    l.ajouter(e);
    l.ajouter(GraphicElementParDefaut);  // no list: nothing to free
    EXPECT_EQ(ListeComptee::vivantes, 2);
    l.viderEtDessalouer();
    EXPECT_EQ(ListeComptee::vivantes, 0);
    EXPECT_EQ(l.Count(), 0);
    // restante is declared outside the block because the list's destructor leaves this object
    // alive and the test must delete it.
    restante = new ListeComptee;
    e.ListePoints = restante;
    l.ajouter(e);
  }
  // Destroying the list frees the records, not the objects.
  EXPECT_EQ(ListeComptee::vivantes, 1);
  delete restante;
}

TEST(GraphicLists, CotationsAndSelectionsHoldCopies) {
  t_liste_GraphicCotation c;
  t_GraphicCotation r = GraphicCotationParDefaut;
  r.Texte = "a";
  c.Add(r);
  // The list took its copy at Add, so a later change to r must not reach it.
  r.Texte = "b";
  EXPECT_EQ(c.get_element(0).Texte, "a");
  c.supprimer(0);
  EXPECT_EQ(c.Count(), 0);
  t_liste_selectionGraphicEditor s;
  t_selectionGraphicEditor sel;
  EXPECT_EQ(sel.idElement, -1);
  EXPECT_EQ(sel.idPoint, -1);
  EXPECT_EQ(sel.idCotation, -1);
  EXPECT_EQ(sel.ptrGraphicElement, nullptr);
  // The embedded record starts out drawn, like the default record and unlike the zero one.
  EXPECT_TRUE(sel.GraphicElement.Dessiner);
  sel.idPoint = 3;
  s.ajouter(sel);
  // The same selection may be held twice; nothing removes duplicates.
  s.ajouter(sel);
  EXPECT_EQ(s.get_element(1).idPoint, 3);
  s.vider();
  EXPECT_EQ(s.Count(), 0);
}
