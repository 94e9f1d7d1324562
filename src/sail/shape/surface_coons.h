#pragma once
// The mould surface of a sail: one bilinearly blended Coons patch per cell of a grid of
// profile curves (horizontals foot to head, verticals luff to leech), each meshed 15 x 15
// with overlap margins on the sail's edges and stitched to its neighbours. The profiles
// belong to the definition; the surface only reads them.
//
// Parameters: s runs up from the foot, t from the luff to the leech; patch index =
// row × (verticals − 1) + column. A definition with fewer than 2 profiles either way
// gives no patch: searches report not found and the outline stays empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sail/shape/surface_patch.h"
#include "sail/shape/surface_trimora.h"

class t_courbe;
class t_definition_surface_coons;
class t_skeleton;
class t_3dFilaire;
class t_liste_reels;
class t_liste_vect3;
class t_liste_polygone_3d;

class t_patch_coons : public t_patch {
public:
  t_courbe* f_courbe_gauche = nullptr;  // vertical j, not owned
  t_courbe* f_courbe_droite = nullptr;  // vertical j + 1
  t_courbe* f_courbe_bas = nullptr;     // horizontal i
  t_courbe* f_courbe_haut = nullptr;    // horizontal i + 1
  t_vect3 x00{}, x01{}, x10{}, x11{};
  float f_tDebutBas = 0, f_tFinBas = 1;
  float f_tDebutHaut = 0, f_tFinHaut = 1;
  float f_coefTHaut = 1, f_coefTBas = 1;
  float f_sDebutGauche = 0, f_sFinGauche = 1;
  float f_sDebutDroite = 0, f_sFinDroite = 1;
  float f_coefSDroite = 1, f_coefSGauche = 1;
  double f_puissanceSGauche = 0, f_puissanceSDroite = 0;    // A
  double f_puissanceSGauche2 = 1, f_puissanceSDroite2 = 1;  // B

  t_patch_coons(int32_t p_id, int32_t p_modePonderation);

  void setCourbes(t_courbe* p_courbe_gauche, t_courbe* p_courbe_droite, t_courbe* p_courbe_bas,
                  t_courbe* p_courbe_haut);
  void setBorne(float p_tDebutBas, float p_tFinBas, float p_tDebutHaut, float p_tFinHaut, float p_sDebutGauche,
                float p_sFinGauche, float p_sDebutDroite, float p_sFinDroite);
  // The ranges, the weighting coefficients of both side curves and the corners.
  void calculerParametres();

  // m(s)·coef + debut, m mapping equal steps of s to roughly equal arc lengths along the
  // side curve by the weighting mode; p_coefPondC is unused.
  float CalcSModif(double p_s, float p_debut, float p_coef, double p_coefPondA, double p_coefPondB,
                   double p_coefPondC) const;
  static float CalcTModif(double p_t, float p_debut, float p_coef);

  std::unique_ptr<t_patch> copie() const override;
  void CalculerCoinsContour() override;
  void CalculerContour() override;
  t_vect3 Surface(double s, double t) override;
  // Always z ≥ 0.
  t_vect3 calculNormale(float p_s, float p_t) override;
  // t taken on the whole bottom and top curves.
  t_vect3 surfaceSansChangement_t_de_Repere(double s, double t);

protected:
  t_patch_coons(const t_patch_coons& p_source) = default;

private:
  void coefficientsCote(t_courbe* p_courbe, float p_debut, float p_coef, double& pv_A, double& pv_B) const;
  t_vect3 evaluer(double s, double tBas, double tHaut, double tPoids);
};

// The points of one outline edge: p_n times the edge's precision factor, rounded (halves
// to even), from 0 up to kNbPointsBordContourMax; NaN gives none. The bound is the count of
// the largest factor a design stream may hold on the 150-point outline, so that a factor
// set in memory cannot make an edge hang the drawing either.
inline constexpr int32_t kNbPointsBordContourMax = 15000;
int32_t NbPointsBordContour(int32_t p_n, float p_facteur);

class t_surface_coons : public t_surface_trimora {
public:
  std::unique_ptr<t_elt3d_complexe> f_skelette;
  std::unique_ptr<t_polygone_3d> f_contour_3D;
  bool f_contour3D_is_Ok = false;
  bool f_skelette_is_Ok = false;
  std::unique_ptr<t_liste_reels> f_repartitionHorizontale;
  std::unique_ptr<t_liste_reels> f_repartitionHorizontaleReg;
  std::unique_ptr<t_liste_reels> f_repartitionVerticale;
  bool f_repartitionIsOk = false;
  int32_t f_n = 50, f_nt = 10, f_ns = 10;

  t_surface_coons();
  ~t_surface_coons() override;

  t_definition_surface_coons* GetDefinitionCoons() const;
  t_patch_coons* GetPatchCoons(int32_t p_index) const;

  t_polygone_3d* GetContour3D() override;
  t_liste_indice* GetIndices_coins() override;
  void CalculerSurface() override;
  // Local parameters of the patch; (-1, -1, -1) for no such patch.
  t_vect3 Coord3D(int32_t p_idPatch, float p_s, float p_t) override;
  // Not supported by this kind.
  std::unique_ptr<t_polygone_3d> intersectionContourPlan(const t_vect3& p_u, const t_vect3& p_v,
                                                         const t_vect3& p_A) override;
  t_vect3 point_aCondition_perpGu(const t_bicubicSurfPoint& p_ptDepart, float p_long) override;
  // The luff profile at p_t and the first-column patch that holds it.
  t_vect3 Surf_Pt_Guindant_a(float p_t, float& s_found, int32_t& idPatchFound) override;
  t_bicubicSurfPoint Surf_Pt_Guindant_a(float p_t) override;
  // (-1, -1, -1) for no such patch.
  t_vect3 calculNormale(int32_t p_idPatch, float p_s, float p_t) override;
  void remplir_Poly3D_avec_contour_sans_guindant(t_polygone_3d& p_poly3d) override;
  void transfererFrom(const t_surface_trimora& p_source) override;
  void projeterMesh(t_elt3d_complexe& p_maillagePourProjection) override;

  // The two halves of CalculerSurface.
  void construirePatches();
  void mailerPatches();
  // The outline and its five corner indices.
  void calculerContour3D();
  // Adds the curve's points at k / p_count, up or down, ends included or not; projected
  // points that miss the surface are dropped.
  void ajouterPointsCourbe(t_polygone_3d& p_poly, t_courbe& p_courbe, bool p_ascendant, int32_t p_count,
                           bool p_projeter, bool p_inclureDebut, bool p_inclureFin);
  // The point of the start's row at p_distance (straight) from its coordinates, bisected
  // on the first patch reaching that far, the row's last patch at most.
  t_vect3 pointADistanceSurHorizontale(const t_bicubicSurfPoint& p_depart, float p_distance);

  // The parameter of p_courbe nearest to p_point, four passes of refining samples.
  static float ParametreLePlusProche(t_courbe& p_courbe, const t_vect3& p_point);

  // ---- Iso-lines, distributions, display meshes and point grids
  // (surface_coons_affichage.cpp); exports (surface_coons_exports.cpp)
  // The line of whole-profile t from the foot to the head: p_nbPoint / (rows) steps per
  // row, then the head point. p_idPatch1ereRangee is where the search of the first row
  // starts and where it ends, so a sweep of increasing t scans each patch once. With
  // p_normales, one unit normal per point. Empty without patches.
  std::unique_ptr<t_polygone_3d> calculerUneVerticale(int32_t p_nbPoint, float p_t, int32_t& p_idPatch1ereRangee,
                                                      t_polygone_3d* p_normales, t_liste_reels* p_out_repartition);
  // The line from the luff to the leech through the luff parameter p_s; the two lists
  // are only emptied.
  std::unique_ptr<t_polygone_3d> calculerUneHorizontale(int32_t p_nbPoint, float p_s, int32_t& p_idPatch1ereColonne,
                                                        t_polygone_3d* p_normales, t_liste_reels* p_out_repartition);
  // The three distribution lists, built once per surface.
  t_liste_reels& GetRepartitionHorizontale();
  t_liste_reels& GetRepartitionHorizontaleReg();
  t_liste_reels& GetRepartitionVerticale();
  void calculerRepartitions();

  t_elt3d_complexe* GetMaillage_skelette() override;
  t_elt3d_complexe* GetMaillage3D() override;
  t_elt3d_complexe* get_maillageVerticales() override;
  // Text files written whole or not at all (EFCreateError when the file cannot be
  // made).
  void ExportSurfaceTriangle(const std::string& p_filename) override;
  void ExportSurfaceTriangle2(const std::string& p_filename) override;
  // Point grids; pv_nbRow (pv_nbCol) ends as the point count of the last line.
  void FillListPointSurfaceUsingVerticals(int32_t& pv_nbCol, int32_t& pv_nbRow, t_liste_vect3* p_destListePoints,
                                          t_liste_polygone_3d* p_destListeListePoints, bool p_progressif) override;
  void FillListPointSurfaceUsingHorizontals(int32_t& pv_nbCol, int32_t& pv_nbRow, t_liste_vect3* p_destListePoints,
                                            t_liste_polygone_3d* p_destListeListePoints, bool p_progressif) override;
  // The patches drawn with their margins into one mesh element, as the exports see them.
  std::unique_ptr<t_3dFilaire> MaillageExport();

private:
  t_skeleton* squelette() const;
  void viderPatches();
  // Patches built for the display meshes and exports.
  void construirePourAffichage();
};

// The texts of the mould exports for a mesh element, lines ending with CR LF and numbers
// with "." whatever the locale: "x<TAB>y<TAB>z" per node ("%0.10f"), and the Tecplot
// finite-element file (nodes "%0.6f", one line per mesh line of at least one index).
std::string TexteNoeudsMaillage(const t_3dFilaire& p_maillage);
std::string TexteTecplotMaillage(const t_3dFilaire& p_maillage);

// The point grid of a family of lines: line i of p_nb at parameter i / (p_nb - 1), or
// its progressive form (sin((u - 0.5) pi) + 1) / 2; the points are appended and each
// line moved into the lists given. p_avertissement is shown to the user each time a
// line's point count differs from the previous one, and the work goes on. Returns the
// point count of the last line (p_nbPointsDefaut without a line).
using t_ligneGrille = std::function<std::unique_ptr<t_polygone_3d>(float p_parametre)>;
int32_t RemplirGrillePoints(int32_t p_nb, bool p_progressif, const t_ligneGrille& p_ligne,
                            t_liste_vect3* p_destListePoints, t_liste_polygone_3d* p_destListeListePoints,
                            const char* p_avertissement, int32_t p_nbPointsDefaut);
