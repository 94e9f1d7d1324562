/*
 * Builds the starting records for elements and dimension lines, and puts copies of such records
 * into the owned lists. A caller takes a default record, changes the fields it needs and hands it
 * to a list, which allocates its own copy, so later changes to the caller's record do not reach
 * the list. The pointers inside are copied as they are, so the copy and the caller's record share
 * the same point lists and bitmaps.
 */
#include "editor2d/GraphicEditor.h"

#include <memory>

#include "foundation/vector_lists.h"

// Starts from the zero record, so whatever is not set below, such as Titre and the object
// pointers, stays empty or null.
t_GraphicElement NouveauGraphicElementParDefaut() {
  t_GraphicElement e = GraphicElementZero();
  e.DessinerDebut = true;
  e.DessinerFin = true;
  e.DessinerPointControleIntermediaire = true;
  e.DessinerCourbe = true;
  e.DessinerCourbeEdges = false;
  e.Dessiner = true;
  e.DessinerPointControle = true;
  e.DessinerTitre = false;
  e.DessinerLienVersTitre = false;
  e.Editer = true;
  e.EditerSeulementLimites = false;
  e.Valide = true;
  e.RelierPoints = true;
  e.Remplir = false;
  e.CouleurCourbe = 0xFFFFFF;
  e.CouleurPoints = 0x000000;
  e.CouleurRemplissage = 0xFFFFFF;
  e.CouleurElementsInternes = 0x808000;
  // Colours are 0x00BBGGRR: the start point is blue and the end point on the next line red, not
  // the reverse.
  e.CouleurDebut = 0xFF0000;
  e.CouleurFin = 0x0000FF;
  e.TransparenceRemplissage = 255;
  e.TransparenceContour = 255;
  e.TaillePoint = 2.0f;
  e.TailleCourbe = 1.0f;
  e.PenStyleCourbe = psSolid;
  e.CourbeAntialiase = true;
  e.QuickDraw = -1;
  e.PosTitre = {0, 0};
  e.CentrageTitreHoriz = CTH_Left;
  e.CentrageTitreVerti = CTV_Top;
  e.DecTitreHoriz = 0;
  e.DecTitreVerti = 0;
  e.TitreCouleurCourbe = true;
  e.CouleurTitre = 0x000000;
  e.TailleTitre = 8.0f;
  e.TailleTitreReel = false;
  e.FontStyleTitre = 0;
  e.AngleTitreDeg = 0;
  e.FillFondTitre = false;
  e.AntiAliasingLevel = 2;
  e.EstEnPositionnementAutomatiqueDeTitre = false;
  e.DeplacementTitreEnPositionnementAutoEnPixels = {0, 0};
  e.EstSuperposable = false;
  e.DessinerCentre = false;
  e.Centre = {0, 0};
  e.FormePoint = FP_Rond;
  e.CourbeAdim = true;
  e.UtilisePourCadrage = true;
  e.ForcerDessinVerticales = false;
  e.Tag1 = -1;
  e.Tag2 = -1;
  e.UseCanvasCoordinates = false;
  e.TailleCourbeReel = false;
  e.BitmapScaleX = 1.0f;
  e.BitmapScaleY = 1.0f;
  e.BitmapRotation = 0;
  e.BitmapPosX = 0;
  e.BitmapPosY = 0;
  e.Bitmap32Puce = false;
  e.CentrePointCouleurCourbe = false;
  e.TransparenceRemplissageCentrePoint = 100;
  e.Selected = false;
  e.SelectionnerEnPriorite = false;
  // Must be negative: the 0 x 0 left by the zero record would pass for a title already measured.
  e.f_tailleTitre = {-1, -1};
  return e;
}

// The empty braces matter: without them the plain fields and pointers would hold indeterminate
// values.
t_GraphicElement GraphicElementZero() {
  t_GraphicElement e{};
  return e;
}

// Initialised at run time, so a static object of another source file may see it before it is
// filled; such code calls the function instead.
const t_GraphicElement GraphicElementParDefaut = NouveauGraphicElementParDefaut();

namespace {

t_GraphicCotation nouvelleCotationParDefaut() {
  t_GraphicCotation c{};
  c.Point1 = {0, 0};
  c.Point2 = {1, 0};
  c.Automatique = true;
  c.AfficherUnite = true;
  c.H1 = 1.0f;
  c.H2 = 1.0f;
  c.HauteurEstRelativeDistance = false;
  c.TypeAffichage = COTATION_PERPENDICULAIRE;
  c.TypeCentrageTextCotation = COTATION_CENTREE;
  c.AffichierADroiteP1P2 = true;
  c.TexteToujoursHorizontal = false;
  c.TexteToujoursVertical = false;
  c.TailleTrait = 1.0f;
  c.UniteStr = "m";
  c.CouleurTrait = 0x000000;
  c.CouleurTexte = 0x000000;
  c.TailleTexte = 10;
  c.PoliceName = "Verdana";
  c.DistancePixelTextTrait = 5;
  c.LongueurFleche = 0.1f;
  c.OuvertureFleche = 20.0f;
  c.FlechePleine = true;
  c.selectionnable = false;
  c.Tag1 = -1;
  c.Tag2 = -1;
  return c;
}

}  // namespace

const t_GraphicCotation GraphicCotationParDefaut = nouvelleCotationParDefaut();

// An index past the end does not leave a gap: with 3 elements, index 7 stores the record at index
// 3. Overwriting keeps the record's address, and frees nothing the old record pointed to.
void t_liste_GraphicElement::set_element(int32_t p_indice, const t_GraphicElement& p_element) {
  if (p_indice >= 0 && p_indice < Count())
    *f_items[size_t(p_indice)] = p_element;
  else
    add(std::make_unique<t_GraphicElement>(p_element));
}

int32_t t_liste_GraphicElement::ajouter(const t_GraphicElement& p_element) {
  return add(std::make_unique<t_GraphicElement>(p_element));
}

// The points go first, because remove destroys the record that holds their pointer. A bad index
// raises the list's error in get, before anything is deleted.
void t_liste_GraphicElement::supprimerEtDesallouer(int32_t Index) {
  t_GraphicElement* e = get(Index);
  delete e->ListePoints;
  e->ListePoints = nullptr;
  remove(Index);
}

void t_liste_GraphicElement::viderEtDessalouer() {
  // Runs from the end so that a removal never shifts the elements still to be visited.
  for (int32_t i = Count() - 1; i >= 0; --i) supprimerEtDesallouer(i);
}

int32_t t_liste_GraphicCotation::Add(const t_GraphicCotation& p_cotation) {
  return add(std::make_unique<t_GraphicCotation>(p_cotation));
}

int32_t t_liste_selectionGraphicEditor::ajouter(const t_selectionGraphicEditor& p_selection) {
  return add(std::make_unique<t_selectionGraphicEditor>(p_selection));
}
