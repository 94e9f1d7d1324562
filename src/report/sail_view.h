#pragma once
// The one renderer of the report's sail pictures: a sail (or one zone of it) seen from a
// view point, drawn layer by layer into a vector picture, fitted, with its overlays.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class QPaintDevice;
class QPainter;
class QPicture;
class t_arbre_zones;
class t_VoileSk;
class t_liste_affichage_info;
class t_tableMatieres;
struct t_affichage_info;
struct t_triangle;
enum t_Unite : uint8_t;

struct t_point2dVue {
  double x = 0;
  double y = 0;
};
struct t_point3dVue {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Eye, right, up and back directions and the image origin, in the sail's frame.
struct t_repereVue {
  t_point3dVue oeil, droite, haut, arriere, origine;
};
// The frame of a view point; p_placementInverse (null: none) takes world points into the
// sail's frame.
t_repereVue CalculerRepereVue(const t_viewPoint& p_vue, const t_mat44* p_placementInverse);

// Orthographic (1) onto the plane through the eye, perspective (0) onto the plane through
// the image origin.
t_point2dVue ProjeterPoint(const t_point3dVue& p_point, const t_point3dVue& p_oeil, const t_point3dVue& p_droite,
                           int32_t p_modeProjection, const t_point3dVue& p_origine, const t_point3dVue& p_arriere,
                           const t_point3dVue& p_haut);
std::vector<t_point2dVue> ProjeterPolygone(const std::vector<t_point3dVue>& p_polygone, const t_repereVue& p_repere,
                                           int32_t p_modeProjection);

struct t_cadrageVue {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double echelleX = 1, echelleY = 1;
  double margeX = 0, margeY = 0;
};
// Points beyond this are left out of the fit (unset or diverging projections).
inline constexpr double kLimiteCadrage = 1e8;
t_cadrageVue CalculerCadrage(const std::vector<std::vector<t_point2dVue>>& p_polygones, int32_t p_largeur,
                             int32_t p_hauteur);
// Pixel position, y downward.
t_point2dVue VersPixels(const t_point2dVue& p_point, const t_cadrageVue& p_cadrage, int32_t p_hauteur);

// Writes with the top-left corner at (x, y), on a white box when asked.
void EcrireTexte(QPainter& p_canvas, const std::string& p_texte, int32_t p_x, int32_t p_y, bool p_fondBlanc);

// One mesh line with its element's name and colour (TColor).
struct t_ligneMaillage {
  std::vector<t_point3dVue> points;
  std::string nom;
  uint32_t couleur = 0;
};

// What the renderer reads of a sail.
class t_sourceVueVoile {
 public:
  virtual ~t_sourceVueVoile() = default;
  // The lines of a mesh layer in the sail's frame, kept by the source; null when its mesh
  // is missing.
  virtual const std::vector<t_ligneMaillage>* LignesCalque(uint8_t p_genre) = 0;
  // The outlines the fit uses: the zone's (null: the cutting plan's root zone); empty
  // without a cutting plan.
  virtual std::vector<std::vector<t_point3dVue>> ContoursCadrage(t_arbre_zones* p_zone) = 0;
  // Every contour of internal patch p_patch of the zone (null: the cutting plan's root
  // zone); empty when there is no such patch.
  virtual std::vector<std::vector<t_point3dVue>> ContoursPatchInterne(t_arbre_zones* /*p_zone*/, int32_t /*p_patch*/) {
    return {};
  }
  // The flat outline of additional panel p_panneau of the zone (null: the patch plan's
  // root zone, which holds the list), in the panel's own frame; empty when there is none.
  virtual std::vector<t_point2dVue> ContourPanneauAdditionnel(t_arbre_zones* /*p_zone*/, int32_t /*p_panneau*/) {
    return {};
  }
  virtual bool Triangle(t_triangle& pv_triangle) = 0;
  // A checked split zone with split-zone mode on the root.
  virtual bool ContientZonesPlates() = 0;
  // World to sail frame; false: none.
  virtual bool PlacementInverse(t_mat44& pv_matrice) = 0;
};

// The sail's own meshes, each collected once per source (one source per drawing).
std::unique_ptr<t_sourceVueVoile> CreerSourceVueVoile(t_VoileSk* p_voile);

enum t_modeCouleurRapport : int32_t { MCR_NoirEtBlanc = 0, MCR_CouleursFixes = 1, MCR_CouleursDesign = 2 };

// The drawing context the zone-tree layers receive.
struct t_contexteVueVoile {
  QPainter* canvas = nullptr;
  const t_repereVue* repere = nullptr;
  const t_cadrageVue* cadrage = nullptr;
  int32_t modeProjection = MPOrtho;
  int32_t largeur = 0, hauteur = 0;
  bool miroir = false;
  bool fondTexte = false;
  bool remplir = false;
  bool sansNumeros = false;
  t_arbre_zones* zone = nullptr;
  int32_t patch = -1;  // the internal patch of the zone drawn alone; -1: all
  // With an additional panel: its outline in pixels, as drawn.
  const std::vector<t_point2dVue>* pixelsPanneauAdditionnel = nullptr;
  // Drawing the whole sail: the cutting plan's root outline projected (and mirrored), in
  // view coordinates, for the placement of labels; null otherwise.
  const std::vector<t_point2dVue>* contourVoile = nullptr;
  const t_tableMatieres* tableMatieres = nullptr;
  int32_t epaisseurTrait = 3;  // the report pen width
  int32_t modeCouleur = MCR_CouleursFixes;
};
// Pixel position of a sail point in that context.
t_point2dVue PixelVue(const t_contexteVueVoile& p_contexte, const t_point3dVue& p_point);

// Draws layers 8, 11, 12 and 18 to 23, the additional panel and the patch-label groups.
class t_dessinArbreZonesVue {
 public:
  virtual ~t_dessinArbreZonesVue() = default;
  virtual void ViderGroupesEtiquettes() {}
  virtual void DessinerCalque(const t_contexteVueVoile&, const t_affichage_info&) {}
  virtual void DessinerPanneauAdditionnel(const t_contexteVueVoile&, int32_t /*p_panneau*/) {}
  virtual void DessinerGroupesEtiquettes(const t_contexteVueVoile&) {}
};

// The renderer's parameters, in the order the callers think of them.
struct t_parametresVueVoile {
  int32_t largeur = 0, hauteur = 0;
  bool fondTexte = false;
  int32_t panneauAdditionnel = -1;
  bool remplir = false;
  bool referenceImprimante = false;
  // The default printer's device, null without one: with referenceImprimante the picture
  // takes its resolution, else the screen's.
  const QPaintDevice* imprimante = nullptr;
  bool regle = false;
  bool avertissementZonesPlates = false;
  bool miroir = false;
  bool sansNumeros = false;
  bool cadre = false;
  bool etiquettesPatchs = false;
  bool libererContour = true;
  int32_t patch = -1;
  t_arbre_zones* zone = nullptr;
  const t_liste_affichage_info* affichages = nullptr;
  bool vueDansRepereVoile = false;
  t_viewPoint vue;

  // The report's settings the drawing reads.
  int32_t epaisseurTrait = 3;
  int32_t modeCouleur = MCR_CouleursFixes;
  t_Unite uniteGrande = t_Unite(1);
  // Font pixel size of the texts (the drawing font size x 1.5 at the drawing resolution).
  int32_t taillePolicePixels = 16;
  const t_tableMatieres* tableMatieres = nullptr;
};

// Round(height / 400) etc.; the ruler's length in metres for a reference length in metres.
double LongueurRegle(double p_reference, bool p_imperial);
bool EstUniteImperiale(t_Unite p_unite);
// "25ft", "2m".
std::string TexteRegle(double p_longueur, bool p_imperial);

inline constexpr const char* kTexteZonesPlates = "This sail contains flat zones!";

// A new picture of p_parametres.largeur x hauteur pixels at the reference device's
// resolution. p_dessinArbre may be null.
std::unique_ptr<QPicture> DessinerVueVoile(const t_parametresVueVoile& p_parametres, t_sourceVueVoile& p_source,
                                           t_dessinArbreZonesVue* p_dessinArbre);
