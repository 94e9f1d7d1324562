#pragma once
// What a 2D view shows, described to the plot editor as plain records: one element per
// drawable thing, one dimension line per measure, the hit-test results, the framing; and
// the three lists that hold them.
//
// Ownership: a record owns its texts only. Every object it points to (Courbe, Spline,
// ListePoints, ListePoints3d, Bitmap32, ListePointsADessiner) belongs to the owning window,
// which frees it; copying a record copies the pointers. The one exception is
// supprimerEtDesallouer / viderEtDessalouer of the element list, which delete ListePoints:
// elements sharing one point list must be removed with supprimer / vider.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "platform/canvas.h"
#include "platform/system_colors.h"

class t_courbe;
class t_Spline;
class t_liste_vect2;
class t_liste_vect3;
class t_liste_Boolean;
class TBitmap32;

enum t_FormePoint : uint8_t { FP_Croix = 0, FP_Rond = 1, FP_Diamond = 2 };
enum t_centrageTitreHoriz : uint8_t { CTH_Left = 0, CTH_Center = 1, CTH_Right = 2 };
enum t_centrageTitreVerti : uint8_t { CTV_Top = 0, CTV_Center = 1, CTV_Bottom = 2 };
enum t_typeAffichageCotation : uint8_t {
  COTATION_PERPENDICULAIRE = 0,
  COTATION_HORIZONTALE = 1,
  COTATION_VERTICALE = 2
};
enum t_typeCentrageTextCotation : uint8_t { COTATION_CENTREE = 0, COTATION_DROITE = 1, COTATION_GAUCHE = 2 };

// A set of font styles: style n is bit n.
enum TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = uint8_t;
constexpr TFontStyles FontStyleBit(TFontStyle s) { return TFontStyles(1u << s); }

// Real coordinates are those of the data; canvas coordinates are pixels, y downwards.
struct t_GraphicElement {
  bool DessinerDebut;
  bool DessinerFin;
  bool DessinerPointControleIntermediaire;
  bool DessinerCourbe;
  bool DessinerCourbeEdges;
  bool Dessiner;
  bool DessinerPointControle;
  bool DessinerTitre;
  bool DessinerLienVersTitre;
  bool Editer;
  bool EditerSeulementLimites;
  bool Valide;
  bool RelierPoints;
  bool Remplir;
  TColor CouleurCourbe;
  TColor CouleurPoints;
  TColor CouleurRemplissage;
  TColor CouleurElementsInternes;
  TColor CouleurDebut;
  TColor CouleurFin;
  int32_t TransparenceRemplissage;
  int32_t TransparenceContour;
  float TaillePoint;
  float TailleCourbe;
  TPenStyle PenStyleCourbe;
  bool CourbeAntialiase;
  int32_t QuickDraw;
  std::string Titre;
  t_vect2 PosTitre;
  t_centrageTitreHoriz CentrageTitreHoriz;
  t_centrageTitreVerti CentrageTitreVerti;
  int32_t DecTitreHoriz;
  int32_t DecTitreVerti;
  bool TitreCouleurCourbe;
  TColor CouleurTitre;
  float TailleTitre;
  bool TailleTitreReel;
  TFontStyles FontStyleTitre;
  float AngleTitreDeg;
  bool FillFondTitre;
  int32_t AntiAliasingLevel;
  bool EstEnPositionnementAutomatiqueDeTitre;
  t_vect2 DeplacementTitreEnPositionnementAutoEnPixels;
  bool EstSuperposable;
  bool DessinerCentre;
  t_vect2 Centre;
  t_FormePoint FormePoint;
  bool CourbeAdim;
  bool UtilisePourCadrage;
  bool ForcerDessinVerticales;
  t_courbe* Courbe;
  t_Spline* Spline;
  t_liste_vect2* ListePoints;
  t_liste_vect3* ListePoints3d;
  int32_t Tag1, Tag2;
  bool UseCanvasCoordinates;
  bool TailleCourbeReel;
  TBitmap32* Bitmap32;
  float BitmapScaleX, BitmapScaleY;
  float BitmapRotation;
  float BitmapPosX, BitmapPosY;
  bool Bitmap32Puce;
  bool CentrePointCouleurCourbe;
  uint8_t TransparenceRemplissageCentrePoint;
  bool Selected;
  bool SelectionnerEnPriorite;
  t_liste_Boolean* ListePointsADessiner;
  // Width and height of the title in pixels; a negative member: not measured yet.
  t_couple_entier f_tailleTitre;
};

// The record callers start from.
extern const t_GraphicElement GraphicElementParDefaut;
// The same values, safe to call during static initialisation.
t_GraphicElement NouveauGraphicElementParDefaut();
// Every field zero (false, nil, empty): invisible, with a 0 x 0 title.
t_GraphicElement GraphicElementZero();

struct t_GraphicCotation {
  t_vect2 Point1;
  t_vect2 Point2;
  bool Automatique;
  bool AfficherUnite;
  float H1;
  float H2;
  bool HauteurEstRelativeDistance;
  t_typeAffichageCotation TypeAffichage;
  t_typeCentrageTextCotation TypeCentrageTextCotation;
  bool AffichierADroiteP1P2;
  bool TexteToujoursHorizontal;
  bool TexteToujoursVertical;
  float TailleTrait;
  std::string Texte;
  std::string UniteStr;
  TColor CouleurTrait;
  TColor CouleurTexte;
  int32_t TailleTexte;
  std::string PoliceName;
  int32_t DistancePixelTextTrait;
  float LongueurFleche;
  float OuvertureFleche;
  bool FlechePleine;
  bool selectionnable;
  int32_t Tag1, Tag2;
};

extern const t_GraphicCotation GraphicCotationParDefaut;

struct t_selectionGraphicEditor {
  int32_t idElement = -1;
  int32_t idPoint = -1;
  t_GraphicElement GraphicElement = NouveauGraphicElementParDefaut();
  t_GraphicElement* ptrGraphicElement = nullptr;
  int32_t idCotation = -1;
};

struct t_cadrage {
  float CadreMinX = 0, CadreMinY = 0, CadreMaxX = 0, CadreMaxY = 0;
  float echX = 1, echY = 1;
  float decX = 0, decY = 0;
  bool cadreOk = false;
};

class t_liste_GraphicElement : public t_ownedList<t_GraphicElement> {
public:
  // Index errors are the list's EListError.
  t_GraphicElement get_element(int32_t p_indice) const { return *get(p_indice); }
  void get_element(int32_t p_indice, t_GraphicElement& pv_element) const { pv_element = *get(p_indice); }
  // The live record.
  t_GraphicElement* element(int32_t p_indice) const { return get(p_indice); }
  // Overwrites when 0 <= p_indice < Count, else appends.
  void set_element(int32_t p_indice, const t_GraphicElement& p_element);
  int32_t ajouter(const t_GraphicElement& p_element);
  void supprimer(int32_t Index) { remove(Index); }
  // Deletes the record's ListePoints too.
  void supprimerEtDesallouer(int32_t Index);
  void vider() { clear(); }
  void viderEtDessalouer();
};

class t_liste_GraphicCotation : public t_ownedList<t_GraphicCotation> {
public:
  t_GraphicCotation get_element(int32_t p_indice) const { return *get(p_indice); }
  // The underlying list's append; the owning windows add dimension lines with it.
  int32_t Add(const t_GraphicCotation& p_cotation);
  void supprimer(int32_t Index) { remove(Index); }
  void vider() { clear(); }
};

class t_liste_selectionGraphicEditor : public t_ownedList<t_selectionGraphicEditor> {
public:
  t_selectionGraphicEditor get_element(int32_t p_indice) const { return *get(p_indice); }
  int32_t ajouter(const t_selectionGraphicEditor& p_selection);
  void supprimer(int32_t Index) { remove(Index); }
  void vider() { clear(); }
};
