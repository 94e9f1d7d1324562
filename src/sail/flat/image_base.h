#pragma once
// The flat panel: one sail panel laid flat for cutting, as an ordered list of typed 2D
// points (the outline first, then tracings, cuts and marks) with the panel's production
// data and its texts; and the list of flat panels that owns them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "sail/flat/ecriture.h"

class TStream;
class t_editeur_2d;
class t_arbre_zones;
class t_Numeros;
class TDXFwriter;
class t_liste_vect2;
class t_indexAretesContour;
struct t_segmentsDegages;
class InternalLine;

// One point of a flat panel. Tipe: 1 outline vertex, 2 outline vertex of a second kind,
// 3 tracing point, 4 marking point, 5 outline arc point after its start, 6 tracing arc
// middle, 7 internal point of a second kind, 8 internal cut point, 9 cut arc middle.
// Mode: 1 plain, 4 starts an arc, 5 ends an open line.
struct t_pointSordi {
  float X = 0;
  float Y = 0;
  int32_t Tipe = 0;
  int32_t Mode = 0;
  std::string LayerIdent;  // at most 255 characters
  std::string ElemIdent;   // at most 255 characters
  float Width = 0;
  float DensiteAv = 0;
  float DensiteAp = 0;
  t_coulRGB Couleur;

  bool operator==(const t_pointSordi&) const = default;
};

// The points of type 1 in mode 1 are the panel outline's own points.
inline bool estType1Mode1(const t_pointSordi& p) { return p.Tipe == 1 && p.Mode == 1; }

struct t_indice_points_coutures {
  int32_t point1_bas = 0;
  int32_t point2_bas = 0;
  int32_t point1_haut = 0;
  int32_t point2_haut = 0;
  int32_t pointmid_bas = 0;
  int32_t pointmid_haut = 0;

  bool operator==(const t_indice_points_coutures&) const = default;
};

struct t_marquage {
  std::string texte;
  t_vect2 posiTexte{};
  float widthTexte = 0;
  float textrot = 0;
  float car_rota = 0;

  bool operator==(const t_marquage&) const = default;
};

class t_ImageBase {
public:
  // Colour of the points added without one.
  static constexpr t_coulRGB kCouleurDefaut{100, 100, 100};
  static constexpr int32_t kLongueurMaxIdent = 255;

  bool f_placee = false;
  int32_t f_nplacee = 0;
  int32_t f_nplaceeSym = 0;
  int32_t f_ftype = 5;
  t_editeur_2d* f_editeur = nullptr;  // not owned; nothing sets it yet
  bool f_aff_num = false;
  bool f_aff_pts = true;
  bool f_affLayersIDs = false;
  t_liste_indice f_ind_pt_select;
  mutable float f_Surface = 0;
  mutable bool f_surface_ok = false;
  mutable float f_Ldev = 0;
  mutable bool f_Ldev_ok = false;
  t_indice_points_coutures f_points_coutures;
  t_vect2 f_origine_RepVoile{};
  float f_angle_RepVoile = 0;
  std::string f_identificateur;
  std::string f_alias;
  int32_t f_numero = -1;
  int32_t f_idDroitFil1 = 0;
  int32_t f_idDroitFil2 = 1;
  int32_t f_idDroitFil3 = -1;
  int32_t f_idDroitFil4 = -1;
  float f_OffsetAngleDroitFil = 0;
  std::string f_prefixe;
  std::string f_suffixe;
  std::string f_racine;
  int32_t f_quantiteAPlacer = 1;
  int32_t f_quantiteSymAPlacer = 0;
  std::string f_matiere;
  std::string f_LargeurTissu;
  std::string f_RefTissu;
  t_marquage f_marquage;
  int32_t f_indicePosMarquage = -1;
  int32_t f_indiceDirMarquage = -1;
  bool f_MarquageOk = true;
  int32_t f_indicePosMarquage2 = -1;
  int32_t f_indiceDirMarquage2 = -1;
  bool f_Marquage2Ok = true;
  bool f_IsPatch = false;
  bool f_PanneauZoneRefendue = false;
  t_arbre_zones* f_RefZoneRefendue = nullptr;  // not owned, never streamed
  float f_DoubleRecouLongueur = -1;
  float f_DoubleRecouLargeur = 0;
  float f_DoubleRecou2Longueur = -1;
  float f_DoubleRecou2Largeur = 0;
  float f_TakeUpValue_Bas_StartPt = 0;
  float f_TakeUpDistance_Bas_StartPt = 0;
  float f_TakeUpValue_Haut_StartPt = 0;
  float f_TakeUpDistance_Haut_StartPt = 0;
  float f_TakeUpValue_Bas_EndPt = 0;
  float f_TakeUpDistance_Bas_EndPt = 0;
  float f_TakeUpValue_Haut_EndPt = 0;
  float f_TakeUpDistance_Haut_EndPt = 0;
  float f_TakeUpRecouIni_Bas = 0;
  float f_TakeUpRecouIni_Haut = 0;
  int32_t f_unite = 10;
  int32_t f_NpointsContour = 0;
  int32_t f_NpointsInterne = 0;
  t_liste_ecriture f_liste_ecriture;

  // ---- Construction and copy (image_base.cpp) ----

  t_ImageBase();
  virtual ~t_ImageBase();
  t_ImageBase(const t_ImageBase&) = delete;
  t_ImageBase& operator=(const t_ImageBase&) = delete;

  static std::unique_ptr<t_ImageBase> create() { return std::make_unique<t_ImageBase>(); }
  // A new panel with the source's points and production data, without its root name,
  // kind code, display flags, nesting counters, marking record or selection
  // (p_copieSelection is not used).
  static std::unique_ptr<t_ImageBase> copie(const t_ImageBase& p_source, bool p_copieSelection);

  // ---- Point access (image_base.cpp) ----
  // Indices outside the list are the list's index error, except where a past-the-end
  // index appends.

  int32_t Count() const { return int32_t(f_points.size()); }
  const std::vector<t_pointSordi>& Points() const { return f_points; }
  t_pointSordi get_element(int32_t p_indice) const;
  t_pointSordi element(int32_t p_indice) const { return get_element(p_indice); }
  t_vect2 get_pointXY(int32_t p_indice) const;
  t_vect2 pointXY(int32_t p_indice) const { return get_pointXY(p_indice); }
  // Overwrites the record; an index past the end appends a copy.
  void set_element(int32_t p_indice, const t_pointSordi& p_element);
  void set_X(int32_t p_indice, float p_valeur);
  void set_Y(int32_t p_indice, float p_valeur);
  void set_XY(int32_t p_indice, const t_vect2& p_valeur);
  // Many points moved at once, without a call per point: p_edit receives the points and
  // changes only their X and Y.
  template <class Edit>
  void ModifierXY(Edit&& p_edit) {
    p_edit(f_points);
    pointsChanges();
  }
  void set_tipe(int32_t p_indice, int32_t p_valeur);
  void set_mode(int32_t p_indice, int32_t p_valeur);
  // The identifiers are cut to 255 characters.
  void AjouteDetaille(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                      const std::string& p_layerIdent, const std::string& p_ElemIdent,
                      float p_width, float p_densiteAv, float p_densiteAp, t_coulRGB p_couleur);
  void AjouteAvecLayer(int32_t p_tipe, int32_t p_mode, float p_x, float p_y,
                       const std::string& p_layerIdent);
  void Ajoute(int32_t p_tipe, int32_t p_mode, float p_x, float p_y);
  // Before index i (i = count appends); the panel takes the caller's point.
  void Insere(int32_t i, t_pointSordi p_point);
  void Supprime(int32_t i);
  // Empties the points (the production data stays).
  void viderPoints();
  // Room for p_nb points, so a panel built point by point is not copied as it grows.
  void Reserver(int32_t p_nb) { f_points.reserve(size_t(std::max(p_nb, 0))); }

  // ---- Properties ----

  int32_t unite() const { return f_unite; }
  int32_t NpointsContour() const { return f_NpointsContour; }
  int32_t NpointsInterne() const { return f_NpointsInterne; }
  float Surface() const { return Get_Surface(); }
  float Ldev() const { return Get_Ldev(); }
  t_cadre cadre() const { return Get_cadre(); }
  t_cadre cadreAvecElemsInternes() const { return Get_cadreAvecElemsInternes(); }
  t_vect2 centre() const { return Get_centre(); }
  const t_marquage& marquage() const { return f_marquage; }
  const t_liste_ecriture& liste_ecriture() const { return f_liste_ecriture; }
  t_liste_ecriture& liste_ecriture() { return f_liste_ecriture; }
  void Set_points_coutures(const t_indice_points_coutures& p_valeur) { f_points_coutures = p_valeur; }

  // ---- Virtual operations, in slot order ----

  virtual t_cadre Get_cadre() const;
  virtual t_cadre Get_cadreAvecElemsInternes() const;
  virtual float Get_Surface() const;
  // No developed length on the point form: 0.
  virtual float Get_Ldev() const;
  // Mean of the outline points; (0, 0) without any.
  virtual t_vect2 Get_centre() const;
  // A default triangle.
  virtual void initialiseLaize();
  // Points and texts move by −(X, Y).
  virtual void Translation(float X, float Y);
  // Turn about p1 so that p1→p2 points along +x; texts stay.
  virtual void RotationHoriz(const t_vect2& p1, const t_vect2& p2);
  // Turn about p1 by the angle from p1→p2 to p1→p3; texts stay.
  virtual void Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3);
  virtual void SymetrieAxeX2(float p_y);
  virtual void SymetrieAxeY2(float p_x);
  // Replaces points, production data and texts by the source's (another field set than copie).
  virtual void Transferer(const t_ImageBase& p_source);
  // 'X' scales x; any other character scales y.
  virtual void ChangeEchelle(char p_Axe, float p_Coeff);
  virtual void ChangeEchelleXY(float p_Coeff);
  virtual void Supprimer_Pt_Select();
  virtual void UtiliserPtSelectedCommePtDeDepartDeCourbe() {}
  virtual void UtiliserPtSelectedPourCouperCourbe() {}
  virtual void Verifi();
  // The cutter and plotter readers append to the points already there; a file that
  // cannot be opened or ends inside a record raises EInOutError, the points read before
  // it staying (lecture_delvar.cpp, lecture_traceur.cpp, lecture_points3d.cpp,
  // image_base_dxf_lecture.cpp). A negative Delvar mode reads the outline alone.
  virtual void LireLaizeDelvar(TStream& p_fichier, int32_t p_mode, float& pv_angleDeg,
                               float& pv_x, float& pv_y);
  // p_vectoriser and p_ajuster are for the canvas.
  virtual void lire_Laizes_ntv(TStream& p_fichier, int32_t p_nonLu, bool p_croix, bool& pv_vide,
                               bool p_vectoriser, bool p_ajuster);
  // The compact cutter files: ".FLI" (any case) reads the FLI layout, any other extension
  // the FOR one; the points are appended, then cleaned and checked. A file that cannot be
  // read or is cut short raises EInOutError, the points read before staying. The writers
  // replace the file whole or not at all (EInOutError) and leave the panel's points as
  // they are (image_base_fli.cpp, image_base_for.cpp).
  virtual void LireLectra(const std::string& p_nomFic, const std::string& p_Ext);
  virtual void EcrireLectraFLI(const std::string& p_nomFic);
  virtual void EcrireLectraFOR(const std::string& p_nomFic);
  virtual void LireFic3DP(const std::string& p_nomFic);
  virtual void LireFicDXF(const std::string& p_nomFic, bool p_vectorizeText, int32_t p_loadingMode,
                          bool p_IgnoreElementsLayer7, bool p_VectorizeTextUsingSimplifiedFont);
  // Not available on a flat panel: says so and writes nothing.
  virtual void EcrireISO(const std::string& p_nomFic);
  // Writes the panel as a DXF drawing (created or overwritten); a file that cannot be
  // written raises EInOutError (image_base_dxf.cpp).
  virtual void EcrireDXF_(const std::string& p_nomFic);
  // Area of the outline run (no closing term).
  virtual float CalcSurface() const;
  // Moves points p_i1..p_i2 by Recou to the left of p_i1 → p_i2, the old edge kept as a
  // tracing (image_base_recou.cpp).
  virtual void PoserRecou(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou,
                          int32_t p_param, bool p_ajoutTrace, bool p_conserveAlignementCoteAdjacent,
                          bool p_seuilConserveAlignementCoteAdjacentAugmente,
                          const std::string& p_layerTraceRecou, bool p_retirerBoucleAuxExtremites);
  virtual void PoserTakeUp(float /*Valeur*/, int32_t /*p_i1*/, int32_t /*p_i2*/, int32_t /*p_param*/) {}
  // The seam-allowance tracing Recou inside the stretch through p_param; p_coinsRecou is
  // not used (image_base_recou.cpp).
  virtual void PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou,
                                       int32_t p_param, const std::string& p_ElemIdent,
                                       bool p_adjustCornerPosition);
  // The edge index of p_contour (the panel's outline polygon), kept while that outline
  // stays the same: the lines laid on a panel add no outline point, so the seam-allowance
  // lines of one panel share one index.
  const t_indexAretesContour& indexContour(const t_polygone_2d& p_contour);
  // The same on p_contour, the outline polygon (GetPolyContourType1Mode1) the caller read
  // and has not changed since: the lines of one panel share it.
  void PoserTraceRecouSpeciale(float Recou, int32_t p_i1, int32_t p_i2, bool p_coinsRecou, int32_t p_param,
                               const std::string& p_ElemIdent, bool p_adjustCornerPosition, t_polygone_2d& p_contour);
  // The numbers fill their glyph cache on first use, hence not const.
  virtual void AjoutNumero(const std::string& /*p_simbol*/, t_Numeros& /*p_Numeros*/,
                           const t_vect2& /*p_pt1*/, const t_vect2& /*p_pt2*/, bool /*sens*/,
                           bool /*p_affinepos*/, bool /*p_isTextEntity*/,
                           const std::string& /*p_layer*/) {}
  // Extents of every point: MinX, MaxX, MinY, MaxY (1e10 and −1e10 without points).
  virtual void InitCadre(float& MinX, float& MaxX, float& MinY, float& MaxY) const;
  // Drawing belongs to the 2D views.
  virtual void Dessiner() {}
  virtual void Dessiner_contour() {}
  virtual void Dessiner_marquages_internes() {}
  virtual void Dessiner_decoupes_internes() {}
  virtual void Dessiner_traces_internes() {}
  virtual void Dessiner_ecritures() {}
  virtual void Dessiner_numeros() {}
  virtual void Dessiner_Points() {}
  // The flat-panel block: no points, no cloth reference, no layer flag, no cache.
  virtual void ecrireLaizeTostream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType) const;
  virtual void LireLaizeFromStream(TStream& p_stream, const t_chaine8& p_version,
                                   t_ReelTypeEnum p_reelType);
  virtual void remplirListePointsASuivre(t_liste_vect2& /*p_liste_points_a_suivre*/) {}
  virtual void recupererListePointsASuivre(t_liste_vect2& /*p_liste_indice_a_suivre*/) {}

  // ---- Internal lines (image_base_trace_interne.cpp) ----

  // Lays a tracing (or an internal cut with p_cut) along a copy of p_poly, with its
  // densities: straightened as a yarn tape, prolonged to the outline, smoothed and
  // thinned as asked, then clipped to the outline and split into the pieces inside; with
  // p_AssociatedText the text is placed instead. The lists given are not changed.
  // p_CheckAngleDebutEtFin, p_indexForDebug and p_debug have no effect.
  void PoseTraceInterne(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv,
                        const t_liste_reels* p_densiteAp, float p_factProlongation,
                        const std::string& p_layerIdent, const std::string& p_ElemIdent, bool p_lissage,
                        float p_coeffLissage1, float p_coeffLissage2, const std::string& p_AssociatedText,
                        bool p_cut, bool p_prolongeDebut, bool p_prolongeFin, float p_width,
                        t_coulRGB p_couleur, const t_polygone_2d* p_contourLaize,
                        const t_polygone_2d* p_contourLaizeAugmente, bool p_noPolyModification,
                        bool p_LissageHautePrecision, float p_MaxNodeSpacingOnPasses,
                        bool p_CheckAngleDebutEtFin, bool p_specialCorrectionForYarnTapes,
                        const std::string& p_indexForDebug, bool p_debug);

  // ---- Outline drawings, hems and seam allowances (image_base_ourlet.cpp, image_base_recou.cpp) ----
  // The stretch indices are vertices of the outline polygon (GetPolyContourType1Mode1);
  // an index outside it, or an outline of fewer than three points, leaves the panel as it is.

  enum class t_extremiteTroncon { milieu, debut, fin };
  // Vertex p_k of the closed outline moved by p_distance across it (negative: inside,
  // positive: outside); a stretch end at a corner sharper than p_angleLimite (or any end
  // with p_forcer) stays on the line of the neighbouring edge beyond the stretch.
  static t_vect2 decaler_sommet_contour(const t_polygone_2d& p_contour, int32_t p_k, float p_distance,
                                        float p_angleLimite, bool p_trigo, bool p_forcer,
                                        t_extremiteTroncon p_extremite);
  // A tracing p_distanceContour inside the stretch from p_i1 to p_i2 through p_idMid;
  // p_suivi_indices is not used.
  void PoserTraceContour(float p_distanceContour, int32_t p_i1, int32_t p_i2, int32_t p_idMid,
                         t_liste_indice* p_suivi_indices, const std::string& p_ElemIdent);
  // Pushes the stretch outward by p_taille and inserts its two new corners; every stored
  // point index (and every entry of p_suivi_indices) keeps naming its point.
  void PoserOurlet(float p_taille, int32_t p_i1, int32_t p_i2, int32_t p_idMid, t_liste_indice* p_suivi_indices,
                   const std::string& p_ElemIdent, bool p_avecTrace, float p_seuilAnglePourCalculExtremiteRecou);
  // Lays a line of these operations as a tracing clipped to the panel's own outline.
  void layOutlineLine(const t_polygone_2d& p_ligne, const std::string& p_ElemIdent);
  // The same, with that outline already indexed by the caller.
  // p_connus: segments already found clear of that outline.
  void layOutlineLine(const t_polygone_2d& p_ligne, const std::string& p_ElemIdent,
                      const t_indexAretesContour& p_indexContour, const t_segmentsDegages* p_connus = nullptr);

  // ---- DXF drawing (image_base_dxf.cpp) ----

  // Creates the writer on the file with the extents (header and start of the entities).
  void OpenDXF(const std::string& p_FileName, float p_ExtXMin, float p_ExtYMin, float p_ExtXMax,
               float p_ExtYMax, std::unique_ptr<TDXFwriter>& pv_DXFWriter);
  // Marks, arc tracings, straight tracings, outline arcs, outline: five passes in this order.
  virtual void WriteDXF(TDXFwriter& pv_DXFWriter);
  // Ends and closes the file and frees the writer.
  void CloseDXF(std::unique_ptr<TDXFwriter>& pv_DXFWriter);

  // ---- Other operations (image_base_mesures.cpp, image_base_transforms.cpp) ----

  // Index of the last outline point: count − 1 when all are, 0 without points.
  int32_t DerPtContour() const;
  // Area centroid of the outline fanned from the first point; (0, 0) for a zero area.
  t_vect2 Barycentre() const;
  // The leading run of points of type 1 and mode 1, closed; the index of each vertex is
  // appended to p_liste_indice_corresp when given.
  std::unique_ptr<t_polygone_2d> GetPolyContourType1Mode1(t_liste_indice* p_liste_indice_corresp) const;
  // The nearest point of type 1 and mode 1 before (after) p_idPt, cyclically; p_idPt
  // when there is none.
  int32_t GetIdPtContourPrecedent(int32_t p_idPt) const;
  int32_t GetIdPtContourSuivant(int32_t p_idPt) const;
  // Points and texts turn about the origin by −p_Angle.
  void RotationAngle(float p_Angle);
  // Points and texts turn about the origin so that point i1 → point i2 lies along +x.
  void Rotation2pts(int32_t i1, int32_t i2);
  void SymetrieX();
  void SymetrieY();
  // The view frame: the extents' middle, 1.1 times as wide and high (MinX, MaxX, MinY, MaxY).
  void CadreVue(float& pv_minX, float& pv_maxX, float& pv_minY, float& pv_maxY) const;
  void InitCadreVue();
  void InitDessin() { InitCadreVue(); }
  // Removes consecutive points of one type within p_seuil on both coordinates; every stored
  // point index and every entry of p_listeIndicesASuivre after a removed point drops by one.
  void SuppDoublons(t_liste_indice* p_listeIndicesASuivre, float p_seuil);
  // Reshapes the outline stretch between the vertices nearest the two Ext points onto the
  // model (fewer than 3 model points: nothing); the stretch before and after the change is
  // appended to the two lists, point for point.
  void AjustementContourSeamToSeamPlus(const t_vect2& p_PtMaille0Ext, const t_vect2& p_PtMaille1Ext,
                                       const t_vect2& p_PtMaille0Ref, const t_vect2& p_PtMaille1Ref,
                                       const t_polygone_2d& p_polyModele, t_liste_vect2& p_listePtsAvantAjustement,
                                       t_liste_vect2& p_listePtsApresAjustement);
  t_vect2 GetVecDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const;
  float LargeurDroitFil_WithIndices(int32_t p_i1, int32_t p_i2) const;
  float LargeurDroitFil() const { return LargeurDroitFil_WithIndices(f_idDroitFil1, f_idDroitFil2); }
  float MaxLargeur() const;
  float LargeurPourRadial() const;
  t_vect2 RepereLaizeToRepereVoile(const t_vect2& p_point) const;
  void Calcul_Unite();

protected:
  // Fills this panel, fresh from its defaults, with what copie takes from the source.
  void copierDepuis(const t_ImageBase& p_source);
  void copierMatiereEtMarquages(const t_ImageBase& p_source);
  // Every change of the points goes through here.
  void pointsChanges() { f_surface_ok = false; }
  void checkIndex(int32_t p_indice) const;
  // The point at p_indice, to be changed: the index checked, the points marked changed.
  t_pointSordi& pointAChanger(int32_t p_indice);
  // The text of an internal line, on one or both sides of its start.
  void poserTexteTraceInterne(const t_polygone_2d& p_ligne, const t_polygone_2d& p_contour,
                              const std::string& p_texte, const std::string& p_layer);
  // The points of an internal line's piece, each a copy of p_modele (its texts already cut)
  // with its position, type, mode and densities.
  void ajouterMorceauTrace(const InternalLine& p_morceau, bool p_cut, const t_pointSordi& p_modele);
  // The pieces of p_ligne inside the indexed outline, its crossings with it inserted first.
  void poserMorceauxInterieurs(InternalLine& p_ligne, const t_indexAretesContour& p_index, bool p_cut,
                               const t_pointSordi& p_modele, const t_segmentsDegages* p_connus = nullptr);
  // The fields every point of an internal line shares, its texts cut once.
  static t_pointSordi modeleTraceInterne(const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                         float p_width, t_coulRGB p_couleur);

  std::vector<t_pointSordi> f_points;
  std::unique_ptr<t_indexAretesContour> f_indexContour;
};

class t_liste_ImageBase : public t_ownedList<t_ImageBase> {
public:
  t_liste_ImageBase() = default;
  t_liste_ImageBase(const t_liste_ImageBase&) = delete;
  t_liste_ImageBase& operator=(const t_liste_ImageBase&) = delete;
  t_liste_ImageBase(t_liste_ImageBase&&) noexcept = default;
  t_liste_ImageBase& operator=(t_liste_ImageBase&&) noexcept = default;

  // None outside the list.
  t_ImageBase* get_element(int32_t p_indice) const;
  // Past the end appends a copy; inside, the stored panel is freed and replaced by a copy.
  void set_element(int32_t p_indice, const t_ImageBase& p_element);
  int32_t ajouter(std::unique_ptr<t_ImageBase> p_element) { return add(std::move(p_element)); }
  void supprimer(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }
};
