#pragma once
// The mesh to develop: the seam, end and internal nodes of a panel (or of a group of
// seam strips), its rows and internal lines, and the per-panel records the builders
// attach to it; and the list of meshes through which one mark reaches every mesh.
//
// Seam rows come in zones (f_info_zones); the two rows of a zone face each other column
// by column, and zone z owns end rows 2z (start) and 2z + 1 (finish). Internal nodes,
// their normals and attributes are parallel lists, and so are the internal lines and
// their six attribute lists.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/ke_matrice.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "sail/flat/developpement_maillage_listes.h"

class t_3dFilaire;
class t_elt3d_complexe;
class t_polygone_3d;
class t_arbre_zones;
class t_mizaplat;

// Reports the progress of a development, once per panel; the sender is the flattening.
using t_ProgressEvent = std::function<void(t_mizaplat* p_sender)>;

class t_3dAdevelopper {
public:
  // ---- Fields, in their declared order; every list is owned.
  t_liste_vect3 f_Noeuds_triangulation;  // never filled; copied and freed with the mesh
  t_Mat_entiers f_triangle_triangulation;
  t_liste_vect3 f_Noeuds_coutures;      // node type 0
  t_liste_vect3 f_noeuds_extremites;    // node type 1
  t_liste_vect3 f_noeuds_internes;      // node type 2
  t_liste_vect3 f_normales_noeuds_internes;
  t_liste_indice f_attributs_noeuds_internes;
  t_mat_infoPoint f_Mailles_coutures;
  t_mat_infoPoint f_mailles_extremites;
  t_mat_infoPoint f_mailles_internes;
  t_mat_infoPoint f_mailles_seamToSeamPlus;  // never filled
  t_liste_entiers f_info_zones;              // rows per zone
  t_liste_indice f_info_indiceNoeudDroitFil;  // two per panel
  t_liste_indice f_info_indiceNoeudDroitFilComplementaire;
  t_liste_indice f_info_typeNoeudDroitFil;
  t_liste_indice f_info_typeNoeudDroitFilComplementaire;
  t_liste_indice f_info_categorieDroitFil;
  t_liste_indice f_info_directionDroitFil;
  t_liste_reels f_info_OffsetAngleDroitFil;
  t_liste_info_seamToSeamPlus f_info_SeamToSeamPlus;
  t_liste_Boolean f_info_flipPanel;
  t_liste_Boolean f_info_SymmetricalPanel;
  t_matrice f_info_recouvrement;  // one row per zone, one column per row of the zone
  t_liste_info_coutures f_info_coutures;
  TStringList f_info_Panneaux;
  t_liste_indice f_info_Panneaux_Type_Plan;
  t_liste_indice f_info_Panneaux_TypeDelimitationPanneau;
  TStringList f_info_Panneaux_IdentZone;
  TStringList f_info_PanneauxComp;
  TStringList f_info_yarnPatches;
  t_liste_reels f_prolonge_mailles_internes;  // per internal line from here on
  t_liste_reels f_width_mailles_internes;
  TStringList f_Ident_Mailles_internes;
  t_liste_CoulRGB f_couleur_mailles_internes;
  t_liste_indice f_idSection_mailles_internes;
  TStringList f_FiltrePanneauPourAjoutMarquage_mailles_internes;
  t_liste_liste_recouvrement f_liste_liste_recouvrement;
  t_liste_liste_postModifPanneau f_liste_liste_PostModifPanneau;
  t_liste_indice f_liste_pinces_negatives;
  t_liste_couple_entiers f_liste_type_couture_par_panneaux;
  // Options.
  bool f_poseRecouvrement = true;
  bool f_poseRecouvrementZone = true;
  bool f_MarkToCross = false;
  bool f_UseDifferentMarks = true;
  float f_CrossSize = 0.005f;
  bool f_lissageYarns = false;
  bool f_lissageYarnsHautePrecision = false;
  float f_coeffLissage1 = 0.05f;
  float f_coeffLissage2 = 0.025f;
  float f_minimumYarnLength = -1;  // -1: no limit
  float f_maxNodeSpacingOnPasses = -1;
  bool f_AllowFiberPathToStopInTheMiddleOfAPanel = false;
  bool f_ZoneRefendue = false;
  t_arbre_zones* f_RefZoneRefendue = nullptr;  // not owned; a copy shares it
  bool f_RemoveBroadseams = false;
  bool f_RemoveNegativeBroadseams = false;
  bool f_SmoothBroadseamsStart = false;
  bool f_SmoothBroadseamsEnd = false;
  t_ProgressEvent f_ProgressEvent;  // a copy shares it
  bool f_forceUtilisationContourAvecMarge = false;
  bool f_modeExportCST = false;
  bool f_ForceInterSectionElemInterneContour = false;

  t_3dAdevelopper();
  t_3dAdevelopper(const t_3dAdevelopper&) = delete;
  t_3dAdevelopper& operator=(const t_3dAdevelopper&) = delete;
  ~t_3dAdevelopper();

  // Deep copy of every list; the split-zone reference and the callback are shared.
  void copie(const t_3dAdevelopper& p_elt);
  // A new mesh from a wire mesh: its nodes as seam nodes, one seam row per mesh line,
  // the zones from p_infosZones; everything else empty and the options at their defaults.
  static std::unique_ptr<t_3dAdevelopper> importer_depuis_3dFilaire(t_3dFilaire& p_elt,
                                                                    const std::vector<int32_t>& p_infosZones);

  // ---- Building
  void ajout_infozones(int32_t p_nombre);
  // The values as a new row of the overlap matrix, which frees the list.
  void ajout_infoRecou(std::unique_ptr<t_liste_reels> p_liste_valeurs);
  void Ajouter_Noeud_coutures(const t_vect3& p_Noeud);
  void Ajouter_Noeud_extremites(const t_vect3& p_Noeud);
  void Ajouter_Noeud_interne(const t_vect3& p_Noeud, const t_vect3& p_normale, int32_t p_attribut);
  void Ajouter_Maille_coutures(std::unique_ptr<t_liste_Infopoint> p_Maille);
  void Ajouter_Maille_extremites(std::unique_ptr<t_liste_Infopoint> p_Maille);
  // The line and, in the six parallel lists, its attributes.
  void Ajouter_Maille_Interne(std::unique_ptr<t_liste_Infopoint> p_Maille, float p_factProlongation,
                              const std::string& p_layerIdent, float p_width,
                              const t_coulRGB& p_couleur, int32_t p_idSectionMailleInterne,
                              const std::string& p_FiltrePanneauPourAjoutMarquage);
  // Empties the internal lines with their attributes and the internal nodes with theirs.
  void ViderElementsInternes();

  // ---- Searches
  // The column of seam row p_imaille nearest to p_point (the first of equal ones), with
  // its distance in pv_dist. The row must hold a record.
  int32_t iNoeud_plus_proche(const t_vect3& p_point, int32_t p_imaille, float& pv_dist) const;
  // Whether the point lies in the strip between two seam rows, seen from above (x, y).
  bool PtEntreLesMailles(const t_vect3& p_p, int32_t i_maille1, int32_t i_maille2) const;
  // The nearest node among the kinds asked, each scanned from its start index; seam
  // nodes first, so they win ties. With the check, a node counts only on the positive
  // side of p_vectPourCheck from p_PosPtRefPourCheck, unless no node does.
  t_vect3 RechercheNoeudLePlusProche(const t_vect3& p_Point, bool p_rechercheNoeudsCoutures,
                                     bool p_rechercheNoeudsExtremites, bool p_rechercheNoeudsInternes,
                                     int32_t p_indiceNoeudCoutureDeb, int32_t p_indiceNoeudExtremiteDeb,
                                     int32_t p_indiceNoeudInterneDeb, int32_t& p_indiceNoeud,
                                     int32_t& p_typeNoeud, bool p_checkResultWithScalar,
                                     const t_vect3& p_PosPtRefPourCheck,
                                     const t_vect3& p_vectPourCheck) const;
  int32_t GetNbNoeudsCouturesEtExtremites() const;

  // ---- Display exports
  // One wire mesh: the seam rows with facets between consecutive rows, the rungs across
  // each zone and a triangle from each internal node to the nearer row.
  std::unique_ptr<t_3dFilaire> export_3dFilaire() const;
  // A composite of one wire mesh per zone, named after its panel, with the end regions
  // closed by facets towards a hidden chord.
  std::unique_ptr<t_elt3d_complexe> export_3dComplexe(bool p_dessinerMaillesCoutures) const;

  // ---- Published properties
  const t_liste_vect3& Noeuds_triangulation() const { return f_Noeuds_triangulation; }
  const t_Mat_entiers& triangle_triangulation() const { return f_triangle_triangulation; }
  const t_liste_vect3& Noeuds_coutures() const { return f_Noeuds_coutures; }
  const t_liste_vect3& noeuds_extremites() const { return f_noeuds_extremites; }
  const t_mat_infoPoint& Mailles_coutures() const { return f_Mailles_coutures; }
  const t_mat_infoPoint& Mailles_seamToSeamPlus() const { return f_mailles_seamToSeamPlus; }
  int32_t noeuds_internes_count() const { return f_noeuds_internes.Count(); }
  const t_liste_indice& info_indiceNoeudDroitFil() const { return f_info_indiceNoeudDroitFil; }
  const t_liste_indice& info_indiceNoeudDroitFilComplementaire() const { return f_info_indiceNoeudDroitFilComplementaire; }
  const t_liste_indice& info_typeNoeudDroitFil() const { return f_info_typeNoeudDroitFil; }
  const t_liste_indice& info_typeNoeudDroitFilComplementaire() const { return f_info_typeNoeudDroitFilComplementaire; }
  const t_liste_indice& info_categorieDroitFil() const { return f_info_categorieDroitFil; }
  const t_liste_indice& info_directionDroitFil() const { return f_info_directionDroitFil; }
  const t_liste_reels& info_OffsetAngleDroitFil() const { return f_info_OffsetAngleDroitFil; }
  const t_liste_info_seamToSeamPlus& info_SeamToSeamPlus() const { return f_info_SeamToSeamPlus; }
  const t_liste_Boolean& info_flipPanel() const { return f_info_flipPanel; }
  const t_liste_Boolean& info_SymmetricalPanel() const { return f_info_SymmetricalPanel; }
  const t_matrice& info_recouvrement() const { return f_info_recouvrement; }
  const t_liste_info_coutures& info_coutures() const { return f_info_coutures; }
  const TStringList& info_Panneaux() const { return f_info_Panneaux; }
  const t_liste_indice& info_Panneaux_Type_Plan() const { return f_info_Panneaux_Type_Plan; }
  const t_liste_indice& info_Panneaux_TypeDelimitationPanneau() const { return f_info_Panneaux_TypeDelimitationPanneau; }
  const TStringList& info_Panneaux_IdentZone() const { return f_info_Panneaux_IdentZone; }
  const TStringList& info_PanneauxComp() const { return f_info_PanneauxComp; }
  const TStringList& info_yarnPatches() const { return f_info_yarnPatches; }
  const t_liste_liste_recouvrement& liste_liste_recouvrement() const { return f_liste_liste_recouvrement; }
  const t_liste_liste_postModifPanneau& liste_liste_PostModifPanneau() const { return f_liste_liste_PostModifPanneau; }
  const t_liste_indice& liste_pinces_negatives() const { return f_liste_pinces_negatives; }
  const t_liste_couple_entiers& liste_type_couture_par_panneaux() const { return f_liste_type_couture_par_panneaux; }

  bool poseRecouvrement() const { return f_poseRecouvrement; }
  void SetposeRecouvrement(bool p_value) { f_poseRecouvrement = p_value; }
  bool poseRecouvrementZone() const { return f_poseRecouvrementZone; }
  void SetposeRecouvrementZone(bool p_value) { f_poseRecouvrementZone = p_value; }
  bool MarkToCross() const { return f_MarkToCross; }
  void SetMarkToCross(bool p_value) { f_MarkToCross = p_value; }
  bool UseDifferentMarks() const { return f_UseDifferentMarks; }
  void SetUseDifferentMarks(bool p_value) { f_UseDifferentMarks = p_value; }
  float CrossSize() const { return f_CrossSize; }
  void SetCrossSize(float p_value) { f_CrossSize = p_value; }
  bool lissageYarns() const { return f_lissageYarns; }
  void SetlissageYarns(bool p_value) { f_lissageYarns = p_value; }
  bool lissageYarnsHautePrecision() const { return f_lissageYarnsHautePrecision; }
  void SetlissageYarnsHautePrecision(bool p_value) { f_lissageYarnsHautePrecision = p_value; }
  float coeffLissage1() const { return f_coeffLissage1; }
  void SetcoeffLissage1(float p_value) { f_coeffLissage1 = p_value; }
  float coeffLissage2() const { return f_coeffLissage2; }
  void SetcoeffLissage2(float p_value) { f_coeffLissage2 = p_value; }
  float minimumYarnLength() const { return f_minimumYarnLength; }
  void SetminimumYarnLength(float p_value) { f_minimumYarnLength = p_value; }
  float maxNodeSpacingOnPasses() const { return f_maxNodeSpacingOnPasses; }
  void SetmaxNodeSpacingOnPasses(float p_value) { f_maxNodeSpacingOnPasses = p_value; }
  bool AllowFiberPathToStopInTheMiddleOfAPanel() const { return f_AllowFiberPathToStopInTheMiddleOfAPanel; }
  void SetAllowFiberPathToStopInTheMiddleOfAPanel(bool p_value) { f_AllowFiberPathToStopInTheMiddleOfAPanel = p_value; }
  bool ZoneRefendue() const { return f_ZoneRefendue; }
  void SetZoneRefendue(bool p_value) { f_ZoneRefendue = p_value; }
  t_arbre_zones* RefZoneRefendue() const { return f_RefZoneRefendue; }
  void SetRefZoneRefendue(t_arbre_zones* p_value) { f_RefZoneRefendue = p_value; }
  bool RemoveBroadseams() const { return f_RemoveBroadseams; }
  void SetRemoveBroadseams(bool p_value) { f_RemoveBroadseams = p_value; }
  bool RemoveNegativeBroadseams() const { return f_RemoveNegativeBroadseams; }
  void SetRemoveNegativeBroadseams(bool p_value) { f_RemoveNegativeBroadseams = p_value; }
  bool SmoothBroadseamsStart() const { return f_SmoothBroadseamsStart; }
  void SetSmoothBroadseamsStart(bool p_value) { f_SmoothBroadseamsStart = p_value; }
  bool SmoothBroadseamsEnd() const { return f_SmoothBroadseamsEnd; }
  void SetSmoothBroadseamsEnd(bool p_value) { f_SmoothBroadseamsEnd = p_value; }
  const t_ProgressEvent& ProgressEvent() const { return f_ProgressEvent; }
  void SetProgressEvent(const t_ProgressEvent& p_value) { f_ProgressEvent = p_value; }
  bool ForceUtilisationContourAvecMarge() const { return f_forceUtilisationContourAvecMarge; }
  void SetForceUtilisationContourAvecMarge(bool p_value) { f_forceUtilisationContourAvecMarge = p_value; }
  bool ModeExportCST() const { return f_modeExportCST; }
  void SetModeExportCST(bool p_value) { f_modeExportCST = p_value; }
  bool ForceInterSectionElemInterneContour() const { return f_ForceInterSectionElemInterneContour; }
  void SetForceInterSectionElemInterneContour(bool p_value) { f_ForceInterSectionElemInterneContour = p_value; }
};

// The meshes a builder marks together; it never frees them.
class t_liste_3dAdevelopper {
public:
  t_liste_3dAdevelopper() = default;
  t_liste_3dAdevelopper(const t_liste_3dAdevelopper&) = delete;
  t_liste_3dAdevelopper& operator=(const t_liste_3dAdevelopper&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t ajouter(t_3dAdevelopper* p_elt);
  // The mesh itself; outside the list is the index error.
  t_3dAdevelopper* get_valeur(int32_t p_indice) const;
  // Appends the meshes of another list (the same objects).
  void AjouterElementsListe(const t_liste_3dAdevelopper& p_liste_3dAdevelopper);
  void ViderSansDetruire() { f_items.clear(); }

  int32_t GetTotalNbNoeuds() const;
  void ViderElementsInternes();
  void ViderElementsInternesPanneauxDansZoneRefendue();
  void SetProgressEvent(const t_ProgressEvent& p_ProgressEvent);

  // To every mesh, each with its own copies.
  void Ajouter_Noeud_interne(const t_vect3& p_Noeud, const t_vect3& p_normale, int32_t p_attribut);
  // A line whose numero count from 0 over the nodes just added to every mesh: each mesh
  // gets a copy renumbered onto its own last nodes. The line is freed at the end.
  void Ajouter_Maille_interne(std::unique_ptr<t_liste_Infopoint> p_Maille, float p_factProlongation,
                              const std::string& p_layerIdent, float p_width,
                              const t_coulRGB& p_couleur, int32_t p_idSectionMailleInterne,
                              const std::string& p_FiltrePanneauPourAjoutMarquage);

  // ---- Marking adders: nodes and grey tracing lines added to every mesh.
  void Ajouter_Segment(const t_vect3& p_deb, const t_vect3& p_fin, const t_vect3& p_normaleDeb,
                       const t_vect3& p_normaleFin, const std::string& p_layerIdent, int32_t p_attribut);
  // From p_pos − h·A to p_pos + h·A; A is used as passed.
  void Ajouter_SegmentCentre(const t_vect3& p_pos, const t_vect3& p_NormaleLocale, float p_demitaille,
                             const t_vect3& p_axeNorme, const std::string& p_layerIdent,
                             int32_t p_attribut);
  void Ajouter_Croix(const t_vect3& p_pos, const t_vect3& p_NormaleLocale, float p_demitaille,
                     const t_vect3& p_axeNorme, const t_vect3& p_perpNorme,
                     const std::string& p_layerIdent, int32_t p_attribut);
  // A T: a stem from p_pos along the axis, and a bar centred on p_pos.
  void Ajouter_DemiCroix(const t_vect3& p_pos, const t_vect3& p_NormaleLocale, float p_demitaille,
                         const t_vect3& p_axeNorme, const t_vect3& p_perpNorme,
                         const std::string& p_layerIdent, int32_t p_attribut);
  // Ticks at the ends of a polyline: the start one for p_IncludeDetailMark ≥ 1, the
  // finish one for ≥ 2; with p_UnCoteSeulement each ends in a hook towards p_cote.
  void Ajouter_MailleMarquage(const t_liste_vect3& p_poly, const t_vect3& p_normaleLocale,
                              int32_t p_IncludeDetailMark, const std::string& p_ident,
                              bool p_UnCoteSeulement, const t_vect3& p_cote,
                              const std::string& p_FiltrePanneauPourAjoutMarquage);

private:
  std::vector<t_3dAdevelopper*> f_items;
};

// The text after a "mark_" prefix (any case); empty without the prefix.
std::string TexteApresPrefixeMark(const std::string& texte);
// Appends the seam node of every record of the line, in order.
void RemplirPolygone3dAvecMaille(const t_liste_Infopoint& ligne, const t_3dAdevelopper& maillage,
                                 t_polygone_3d& poly);
