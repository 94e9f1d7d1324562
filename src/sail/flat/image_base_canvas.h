#pragma once
// The canvas flat panel: a flat panel whose geometry is held as Bézier chains (one
// outline, the internal cuttings and the internal tracings) instead of typed points; and
// the list of canvas panels with their totals.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system_colors.h"
#include "sail/flat/image_base.h"

class t_bezier;
class t_liste_bezier;
class t_editeur_2d;
class t_polygone_2d;

struct TCouleurs {
  TColor LaizeNonSelect = 0;
  TColor DecoupeInterneSelect = 0;
  TColor TraceSelect = 0;
  TColor PointNonSelect = 0;
  TColor ContourSelect = 0;
  TColor PointSelect = 0;
  TColor Fond = 0;
  TColor PointSecondaireNonSelect = 0;
  TColor FondVueGlobale = 0;

  bool operator==(const TCouleurs&) const = default;
};

class t_ImageBase_canvas : public t_ImageBase {
public:
  // Kinds of selection (f_type_select).
  static constexpr int32_t kSelectionAucune = -1;
  static constexpr int32_t kSelectionMixte = 0;
  static constexpr int32_t kSelectionContour = 1;
  static constexpr int32_t kSelectionDecoupe = 2;
  static constexpr int32_t kSelectionTrace = 3;

  int32_t f_type_select = kSelectionContour;
  int32_t f_num_interne_select = -1;
  TCouleurs f_couleurs;
  std::unique_ptr<t_bezier> f_contour;
  std::unique_ptr<t_liste_bezier> f_decoupes_internes;
  std::unique_ptr<t_liste_bezier> f_traces_internes;
  bool f_posdirMarquageOk = false;
  t_vect2 f_posMarquage{};
  t_vect2 f_dirMarquage{};
  t_vect2 f_posFinMarquage{};
  bool f_posdirMarquage2Ok = false;
  t_vect2 f_posMarquage2{};
  t_vect2 f_dirMarquage2{};
  t_vect2 f_posFinMarquage2{};

  // ---- Construction (image_base_canvas.cpp) ----

  t_ImageBase_canvas();
  ~t_ImageBase_canvas() override;
  static std::unique_ptr<t_ImageBase_canvas> create() { return std::make_unique<t_ImageBase_canvas>(); }
  // The flat-panel copy; a canvas source also gives its colours, marking data and copies
  // of the chains it has (their selections only with p_copieSelection). From a plain
  // flat panel the three chain members stay absent until LireFromTypePoint.
  static std::unique_ptr<t_ImageBase_canvas> copie(const t_ImageBase& p_source, bool p_copieSelection);
  // Frees the three chain members (they become absent).
  void Destroy();

  // ---- Properties ----

  const TCouleurs& couleurs() const { return f_couleurs; }
  TCouleurs& couleurs() { return f_couleurs; }
  // Both recompute the selection state first.
  int32_t type_select() { return Get_type_select(); }
  int32_t num_interne_select() { return Get_num_interne_select(); }
  int32_t Get_type_select();
  int32_t Get_num_interne_select();
  t_bezier* contour() const { return f_contour.get(); }
  t_liste_bezier* decoupes_internes() const { return f_decoupes_internes.get(); }
  t_liste_bezier* traces_internes() const { return f_traces_internes.get(); }

  // ---- Building from the typed points (image_base_canvas_lecture.cpp) ----

  // Replaces the chains by those the typed points describe, then empties the points
  // (a one-point panel keeps its point).
  void LireFromTypePoint(bool p_supDoublons, bool p_fusionneElementsConsecutifs);

  // ---- Virtual operations ----

  t_cadre Get_cadre() const override;
  t_cadre Get_cadreAvecElemsInternes() const override;
  // 0, 0 and (0, 0) without an outline.
  float Get_Surface() const override;
  float Get_Ldev() const override;
  t_vect2 Get_centre() const override;
  // An outline of two curved elements, no cutting, no tracing.
  void initialiseLaize() override;
  // The transforms move the chains, the texts and the marking data, not the typed points.
  void Translation(float X, float Y) override;
  void RotationHoriz(const t_vect2& p1, const t_vect2& p2) override;
  void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) override;
  void SymetrieAxeX2(float p_y) override;
  void SymetrieAxeY2(float p_x) override;
  void Transferer(const t_ImageBase& p_source) override;
  void ChangeEchelle(char p_Axe, float p_Coeff) override;
  void ChangeEchelleXY(float p_Coeff) override;
  void Supprimer_Pt_Select() override;
  void UtiliserPtSelectedCommePtDeDepartDeCourbe() override;
  void UtiliserPtSelectedPourCouperCourbe() override;
  void Verifi() override { t_ImageBase::Verifi(); }
  // The flat-panel readers, then the chains built from the points read
  // (image_base_canvas_fichiers.cpp); the DXF drawing goes straight to the chains.
  void LireLaizeDelvar(TStream& p_fichier, int32_t p_mode, float& pv_angleDeg, float& pv_x,
                       float& pv_y) override;
  void lire_Laizes_ntv(TStream& p_fichier, int32_t p_nonLu, bool p_croix, bool& pv_vide,
                       bool p_vectoriser, bool p_ajuster) override;
  void LireFic3DP(const std::string& p_nomFic) override;
  void LireFicDXF(const std::string& p_nomFic, bool p_vectorizeText, int32_t p_loadingMode,
                  bool p_IgnoreElementsLayer7, bool p_VectorizeTextUsingSimplifiedFont) override;
  // Never meant to be reached: says so and writes nothing.
  void EcrireISO(const std::string& p_nomFic) override;
  // The flat panel's reader, then the chains rebuilt from the points (lectra_mots.cpp).
  void LireLectra(const std::string& p_nomFic, const std::string& p_Ext) override;
  float CalcSurface() const override { return Get_Surface(); }
  void PoserTakeUp(float Valeur, int32_t p_i1, int32_t p_i2, int32_t p_param) override {
    t_ImageBase::PoserTakeUp(Valeur, p_i1, p_i2, p_param);
  }
  void AjoutNumero(const std::string& p_simbol, t_Numeros& p_Numeros, const t_vect2& p_pt1,
                   const t_vect2& p_pt2, bool sens, bool p_affinepos, bool p_isTextEntity,
                   const std::string& p_layer) override;
  // The outline's frame (−1, 1, −1, 1 without an outline element) grown over the cuttings
  // and tracings.
  void InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const override;
  void ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const override;
  void LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) override;
  void remplirListePointsASuivre(t_liste_vect2& p_liste_points_a_suivre) override;
  void recupererListePointsASuivre(t_liste_vect2& p_liste_points_a_suivre) override;
  // An overlap band of width Recou along the outline between the two chain point ids
  // (image_base_canvas_recou.cpp); p_coinsRecou is not used here.
  void PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t p_param,
                  bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                  bool p_seuilConserveAlignementCoteAdjacentAugmente,
                  const std::string& p_layerTraceRecou, bool p_retirerBoucleAuxExtremites) override;

  // ---- Take-up and double overlaps (image_base_canvas_takeup.cpp) ----
  // Run once on a panel fresh from LireFromTypePoint, take-up first. Nothing happens on a
  // panel without an outline, nor on a seam whose two ends meet on one outline point.

  // The four take-ups (start then end; lower then upper seam). pv_max is raised to every
  // take-up applied; with p_limiter, an outline deformed by one of them has the tracings
  // and cuttings cut back to it.
  void AppliquerTakeUp(bool p_limiter, float& pv_max, bool p_forceExtension);
  // Deforms the outline at one seam end; false when nothing was done.
  bool AppliquerTakeUpExtension(bool p_fin, bool p_bas, float p_valeur, float p_distance);
  // Draws the take-up as a tracing inside the seam; the outline stays.
  bool AppliquerTakeUpRecouInitial(bool p_fin, bool p_bas, float p_recouIni, float p_distance,
                                   float p_valeur);
  // The two double overlaps of the upper seam, at its start end then at its end end.
  void AppliquerDoublesRecous();
  void AppliquerDoubleRecou(bool p_fin, float p_largeur, float p_longueur);
  // Cuts the tracings and cuttings to the outline shrunk by p_marge (image_base_canvas_recou.cpp).
  void LimiterTracesEtDecoupesAuContourFin(float p_marge, bool p_ExcludeYarnLayers);

  // ---- Other transforms, selection, numbers ----

  // Turns about the origin by p_Angle (radians, anticlockwise).
  void Pivote(float p_Angle);
  void vider_pt_select();
  void CalculerSelection();
  // 2·Taille per character, less 0.7 of it for each "." and ",".
  float TailleMarquage(const std::string& simbol, const t_Numeros& p_Numeros, bool sens) const;
  // Turns the texts into stroke chains (tool 0 into the tracings, else the cuttings). With
  // p_deleteEcritures the texts vectorised are then deleted: all of them for a negative
  // p_idEcriture, none for an index past the last text.
  void VectoriserEcritures(int32_t p_outil, bool p_deleteEcritures, bool p_AutoAdjustPos,
                           int32_t p_idEcriture, bool p_useSimplifiedNumbers);

private:
  // Copies of the source's colours, chains and marking data.
  void copierCanvas(const t_ImageBase_canvas& p_source, bool p_copieSelection);
  // Applies one point map to the chains, the marking positions and (as a vector map) the
  // marking directions.
  template <typename ChaineOp, typename PointOp, typename VecteurOp>
  void transformerCanvas(ChaineOp p_chaine, PointOp p_point, VecteurOp p_vecteur);
  bool membresPresents() const { return f_contour && f_decoupes_internes && f_traces_internes; }
};

// The take-up deformation of a closed outline whose corner is index 0 (or the angular
// point nearest to it): the corner moves back by p_valeur along the side arriving at it,
// and the points up to index p_a shift with it, fading to nothing at p_a. p_sens false
// works the other way round the outline. The result comes in the caller's indexing.
void DeformerPolyTakeUp(const t_polygone_2d& p_poly, int32_t p_indiceDepart, int32_t p_a,
                        t_polygone_2d& pv_resultat, bool p_sens, float p_valeur);
// Splits every chain where it crosses the limit polygon and keeps its inside pieces as
// new chains with its properties; with p_ExcludeYarnLayers, chains on a layer whose name
// holds "yarn" (any case) stay whole.
void LimiterListeBezierAuPoly(t_liste_bezier& pv_liste, const t_polygone_2d& p_limite,
                              bool p_ExcludeYarnLayers);

// The canvas panels of a sail, owned, with the selection and display settings of the view
// that shows them.
class t_ListeImageBaseCanvas : public t_ownedList<t_ImageBase_canvas> {
public:
  bool f_aff_num = false;
  int32_t f_aff_pts = -1;
  int32_t f_affLayersIDs = -1;
  bool f_affPanelIDs = true;
  bool f_lecture_seule = false;
  t_editeur_2d* f_editeur = nullptr;    // not owned; nothing sets it yet
  t_editeur_2d* f_miniature = nullptr;  // not owned
  std::unique_ptr<t_liste_indice> f_ind_lz_select;

  t_ListeImageBaseCanvas();
  t_ListeImageBaseCanvas(const t_ListeImageBaseCanvas&) = delete;
  t_ListeImageBaseCanvas& operator=(const t_ListeImageBaseCanvas&) = delete;
  static std::unique_ptr<t_ListeImageBaseCanvas> create() { return std::make_unique<t_ListeImageBaseCanvas>(); }

  // Frees the panel selection (left absent), then every panel from the first.
  void Destroy();
  int32_t ajoute(std::unique_ptr<t_ImageBase_canvas> p_laize) { return add(std::move(p_laize)); }
  // None outside the list.
  const t_ImageBase_canvas* get_element(int32_t p_indice) const;
  t_ImageBase_canvas* get_element(int32_t p_indice);
  void Set_miniature(t_editeur_2d* Value) { f_miniature = Value; }
  t_liste_indice& ind_lz_select() { return *f_ind_lz_select; }
  t_editeur_2d* editeur() const { return f_editeur; }
  t_editeur_2d* miniature() const { return f_miniature; }
  bool lecture_seule() const { return f_lecture_seule; }
  // Sums of the panels' values, accumulated in 4-byte reals.
  float Get_Surface() const;
  float Get_Ldev() const;
  float Surface() const { return Get_Surface(); }
  float Ldev() const { return Get_Ldev(); }
};
