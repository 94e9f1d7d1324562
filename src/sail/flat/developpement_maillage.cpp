/*
 * Stores the nodes, rows and panel settings of a mesh to be developed flat, and answers
 * nearest-node and point-between-rows queries on them. Points live in separate seam, end and
 * internal lists, and the seam rows refer to the seam points by number, so nodes and the rows
 * naming them have to be kept in step. Internal rows and internal nodes also carry attributes in
 * parallel lists, which the adding methods extend together and ViderElementsInternes empties
 * together. The searches only read this data, and two free functions extract the text after a mark
 * prefix and turn a seam row into a 3D polyline.
 */
#include "sail/flat/developpement_maillage.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"

namespace {

// A squared distance no node reaches.
constexpr float kDistanceCarreeInitiale = 1e20f;

}  // namespace

t_3dAdevelopper::t_3dAdevelopper() = default;

t_3dAdevelopper::~t_3dAdevelopper() = default;

// The copy is written out field by field, so a field added to the class must be added here too, or
// the destination silently keeps its former value. Whatever the destination held in the listed
// fields is replaced, not merged.
void t_3dAdevelopper::copie(const t_3dAdevelopper& p_elt) {
  if (&p_elt == this) return;
  f_Noeuds_triangulation.transfererFrom(p_elt.f_Noeuds_triangulation);
  f_triangle_triangulation = p_elt.f_triangle_triangulation;
  f_Noeuds_coutures.transfererFrom(p_elt.f_Noeuds_coutures);
  f_noeuds_extremites.transfererFrom(p_elt.f_noeuds_extremites);
  f_noeuds_internes.transfererFrom(p_elt.f_noeuds_internes);
  f_normales_noeuds_internes.transfererFrom(p_elt.f_normales_noeuds_internes);
  f_attributs_noeuds_internes.transfererFrom(p_elt.f_attributs_noeuds_internes);
  f_Mailles_coutures = p_elt.f_Mailles_coutures;
  f_mailles_extremites = p_elt.f_mailles_extremites;
  f_mailles_internes = p_elt.f_mailles_internes;
  f_mailles_seamToSeamPlus = p_elt.f_mailles_seamToSeamPlus;
  f_info_zones.transfererFrom(p_elt.f_info_zones);
  f_info_indiceNoeudDroitFil.transfererFrom(p_elt.f_info_indiceNoeudDroitFil);
  f_info_indiceNoeudDroitFilComplementaire.transfererFrom(p_elt.f_info_indiceNoeudDroitFilComplementaire);
  f_info_typeNoeudDroitFil.transfererFrom(p_elt.f_info_typeNoeudDroitFil);
  f_info_typeNoeudDroitFilComplementaire.transfererFrom(p_elt.f_info_typeNoeudDroitFilComplementaire);
  f_info_categorieDroitFil.transfererFrom(p_elt.f_info_categorieDroitFil);
  f_info_directionDroitFil.transfererFrom(p_elt.f_info_directionDroitFil);
  f_info_OffsetAngleDroitFil.transfererFrom(p_elt.f_info_OffsetAngleDroitFil);
  f_info_SeamToSeamPlus = p_elt.f_info_SeamToSeamPlus;
  f_info_flipPanel.transfererFrom(p_elt.f_info_flipPanel);
  f_info_SymmetricalPanel.transfererFrom(p_elt.f_info_SymmetricalPanel);
  f_info_recouvrement.transfererFrom(p_elt.f_info_recouvrement);
  f_info_coutures = p_elt.f_info_coutures;
  f_info_Panneaux = p_elt.f_info_Panneaux;
  f_info_Panneaux_Type_Plan.transfererFrom(p_elt.f_info_Panneaux_Type_Plan);
  f_info_Panneaux_TypeDelimitationPanneau.transfererFrom(p_elt.f_info_Panneaux_TypeDelimitationPanneau);
  f_info_Panneaux_IdentZone = p_elt.f_info_Panneaux_IdentZone;
  f_info_PanneauxComp = p_elt.f_info_PanneauxComp;
  f_info_yarnPatches = p_elt.f_info_yarnPatches;
  f_prolonge_mailles_internes.transfererFrom(p_elt.f_prolonge_mailles_internes);
  f_width_mailles_internes.transfererFrom(p_elt.f_width_mailles_internes);
  f_Ident_Mailles_internes = p_elt.f_Ident_Mailles_internes;
  f_couleur_mailles_internes.AssignValues(p_elt.f_couleur_mailles_internes.Items());
  f_idSection_mailles_internes.transfererFrom(p_elt.f_idSection_mailles_internes);
  f_FiltrePanneauPourAjoutMarquage_mailles_internes = p_elt.f_FiltrePanneauPourAjoutMarquage_mailles_internes;
  f_liste_liste_recouvrement = p_elt.f_liste_liste_recouvrement;
  f_liste_liste_PostModifPanneau = p_elt.f_liste_liste_PostModifPanneau;
  f_liste_pinces_negatives.transfererFrom(p_elt.f_liste_pinces_negatives);
  f_liste_type_couture_par_panneaux.transfererFrom(p_elt.f_liste_type_couture_par_panneaux);

  f_poseRecouvrement = p_elt.f_poseRecouvrement;
  f_poseRecouvrementZone = p_elt.f_poseRecouvrementZone;
  f_MarkToCross = p_elt.f_MarkToCross;
  f_UseDifferentMarks = p_elt.f_UseDifferentMarks;
  f_CrossSize = p_elt.f_CrossSize;
  f_lissageYarns = p_elt.f_lissageYarns;
  f_lissageYarnsHautePrecision = p_elt.f_lissageYarnsHautePrecision;
  f_coeffLissage1 = p_elt.f_coeffLissage1;
  f_coeffLissage2 = p_elt.f_coeffLissage2;
  f_minimumYarnLength = p_elt.f_minimumYarnLength;
  f_maxNodeSpacingOnPasses = p_elt.f_maxNodeSpacingOnPasses;
  f_AllowFiberPathToStopInTheMiddleOfAPanel = p_elt.f_AllowFiberPathToStopInTheMiddleOfAPanel;
  f_ZoneRefendue = p_elt.f_ZoneRefendue;
  f_RefZoneRefendue = p_elt.f_RefZoneRefendue;
  f_RemoveBroadseams = p_elt.f_RemoveBroadseams;
  f_RemoveNegativeBroadseams = p_elt.f_RemoveNegativeBroadseams;
  f_SmoothBroadseamsStart = p_elt.f_SmoothBroadseamsStart;
  f_SmoothBroadseamsEnd = p_elt.f_SmoothBroadseamsEnd;
  f_ProgressEvent = p_elt.f_ProgressEvent;
  f_forceUtilisationContourAvecMarge = p_elt.f_forceUtilisationContourAvecMarge;
  f_modeExportCST = p_elt.f_modeExportCST;
  f_ForceInterSectionElemInterneContour = p_elt.f_ForceInterSectionElemInterneContour;
}

// ---- Building

void t_3dAdevelopper::ajout_infozones(int32_t p_nombre) { f_info_zones.ajouter(p_nombre); }

void t_3dAdevelopper::ajout_infoRecou(std::unique_ptr<t_liste_reels> p_liste_valeurs) {
  f_info_recouvrement.AjoutLigne(std::move(p_liste_valeurs));
}

// The new node's index is the list's count before the call. Seam rows keep that index as numero,
// so inserting or removing nodes in the middle would shift what existing rows point to.
void t_3dAdevelopper::Ajouter_Noeud_coutures(const t_vect3& p_Noeud) { f_Noeuds_coutures.ajouter(p_Noeud); }

void t_3dAdevelopper::Ajouter_Noeud_extremites(const t_vect3& p_Noeud) {
  f_noeuds_extremites.ajouter(p_Noeud);
}

// Point, normal and attribute share one index across three lists; adding to one alone would pair
// later nodes with the wrong normal or attribute.
void t_3dAdevelopper::Ajouter_Noeud_interne(const t_vect3& p_Noeud, const t_vect3& p_normale,
                                            int32_t p_attribut) {
  f_noeuds_internes.ajouter(p_Noeud);
  f_normales_noeuds_internes.ajouter(p_normale);
  f_attributs_noeuds_internes.ajouter(p_attribut);
}

void t_3dAdevelopper::Ajouter_Maille_coutures(std::unique_ptr<t_liste_Infopoint> p_Maille) {
  f_Mailles_coutures.ajouter(std::move(p_Maille));
}

void t_3dAdevelopper::Ajouter_Maille_extremites(std::unique_ptr<t_liste_Infopoint> p_Maille) {
  f_mailles_extremites.ajouter(std::move(p_Maille));
}

// Entry i of seven parallel lists describes internal row i, so every list gets exactly one entry
// here, even when the identifier or filter text is empty. A new per-row attribute has to be added
// here, in ViderElementsInternes and in copie. The row itself is handed over to the mesh.
void t_3dAdevelopper::Ajouter_Maille_Interne(std::unique_ptr<t_liste_Infopoint> p_Maille,
                                             float p_factProlongation, const std::string& p_layerIdent,
                                             float p_width, const t_coulRGB& p_couleur,
                                             int32_t p_idSectionMailleInterne,
                                             const std::string& p_FiltrePanneauPourAjoutMarquage) {
  f_mailles_internes.ajouter(std::move(p_Maille));
  f_prolonge_mailles_internes.Ajouter(p_factProlongation);
  f_width_mailles_internes.Ajouter(p_width);
  f_Ident_Mailles_internes.Add(p_layerIdent);
  f_couleur_mailles_internes.ajouter(p_couleur);
  f_idSection_mailles_internes.ajouter(p_idSectionMailleInterne);
  f_FiltrePanneauPourAjoutMarquage_mailles_internes.Add(p_FiltrePanneauPourAjoutMarquage);
}

// Empties the seven per-row lists and the three per-node lists together, so that the next internal
// row and node both start again at index 0. Seam and end data stay untouched.
void t_3dAdevelopper::ViderElementsInternes() {
  f_mailles_internes.vider();
  f_prolonge_mailles_internes.vider();
  f_width_mailles_internes.vider();
  f_Ident_Mailles_internes.Clear();
  f_couleur_mailles_internes.vider();
  f_idSection_mailles_internes.vider();
  f_FiltrePanneauPourAjoutMarquage_mailles_internes.Clear();
  f_noeuds_internes.vider();
  f_normales_noeuds_internes.vider();
  f_attributs_noeuds_internes.vider();
}

// Internal nodes are not counted: 10 seam nodes, 4 end nodes and 30 internal ones give 14.
int32_t t_3dAdevelopper::GetNbNoeudsCouturesEtExtremites() const {
  return f_Noeuds_coutures.Count() + f_noeuds_extremites.Count();
}

// ---- Searches

int32_t t_3dAdevelopper::iNoeud_plus_proche(const t_vect3& p_point, int32_t p_imaille,
                                            float& pv_dist) const {
  // The row must exist and hold at least one point, since column 0 is read as the starting best
  // before the loop. The result is a column within the row, not a node number; the node is found
  // through that column's numero.
  const t_liste_Infopoint* ligne = f_Mailles_coutures.GetMaille(p_imaille);
  float meilleure = distance_carre_3d(p_point, f_Noeuds_coutures.get_element(f_Mailles_coutures.GET_valeur(p_imaille, 0).numero));
  int32_t colonne = 0;
  for (int32_t c = 1; c < ligne->Count(); ++c) {
    const float d = distance_carre_3d(p_point, f_Noeuds_coutures.get_element(ligne->get_element(c).numero));
    // The strict comparison keeps the lowest column on a tie. Squared distances 9, 4, 4 give
    // column 1 and, after the single square root below, a distance of 2.
    if (d < meilleure) {
      meilleure = d;
      colonne = c;
    }
  }
  pv_dist = std::sqrt(meilleure);
  return colonne;
}

// Tests in the XY plane only: z is dropped from the point and from both rows, which are joined
// into one polygon. The rows are expected to run in the same direction.
bool t_3dAdevelopper::PtEntreLesMailles(const t_vect3& p_p, int32_t i_maille1, int32_t i_maille2) const {
  const t_liste_Infopoint* ligne1 = f_Mailles_coutures.GetMaille(i_maille1);
  const t_liste_Infopoint* ligne2 = f_Mailles_coutures.GetMaille(i_maille2);
  t_polygone_2d bande;
  for (int32_t c = 0; c < ligne1->Count(); ++c) {
    const t_vect3 N = f_Noeuds_coutures.get_element(ligne1->get_element(c).numero);
    bande.Ajouter(Vect2(N[0], N[1]));
  }
  // The second row is added backwards so the outline goes round the strip. Rows a0 a1 and b0 b1
  // give a0, a1, b1, b0; added forwards they would give a0, a1, b0, b1, whose sides cross.
  for (int32_t c = ligne2->Count() - 1; c >= 0; --c) {
    const t_vect3 N = f_Noeuds_coutures.get_element(ligne2->get_element(c).numero);
    bande.Ajouter(Vect2(N[0], N[1]));
  }
  return bande.est_interieur(Vect2(p_p[0], p_p[1]));
}

namespace {

// Carries the best node found so far from one list to the next, so successive parcourir calls
// compete with each other. The first four members are filled by position, so their order matters,
// and three of them are references that must outlive the search.
struct t_rechercheNoeud {
  const t_vect3& point;
  bool verifier;
  const t_vect3& refVerif;
  const t_vect3& vectVerif;
  float meilleure = kDistanceCarreeInitiale;
  int32_t indice = 0;
  int32_t type = 0;
  t_vect3 resultat{0, 0, 0};
  bool trouve = false;

  // Scans the nodes from p_debut (negative starts at 0); a node is taken only when
  // strictly nearer than the best so far.
  void parcourir(const t_liste_vect3& p_noeuds, int32_t p_debut, int32_t p_type) {
    for (int32_t i = std::max(0, p_debut); i < p_noeuds.Count(); ++i) {
      const t_vect3 N = p_noeuds.get_element(i);
      const float d = distance_carre_3d(N, point);
      // Written as a negation so that a distance that is not a number is skipped as well.
      if (!(d < meilleure)) continue;
      if (verifier) {
        t_vect3 v;
        vecteur_2pts_3d(refVerif, N, v);
        // The product must be strictly positive: a node on refVerif itself, or square to
        // vectVerif, gives 0 and is refused. The test comes before meilleure is lowered, so a
        // refused node cannot hide a farther acceptable one.
        if (!(produit_scalaire_3d(v, vectVerif) > 0)) continue;
      }
      meilleure = d;
      indice = i;
      type = p_type;
      resultat = N;
      trouve = true;
    }
  }
};

}  // namespace

t_vect3 t_3dAdevelopper::RechercheNoeudLePlusProche(
    const t_vect3& p_Point, bool p_rechercheNoeudsCoutures, bool p_rechercheNoeudsExtremites,
    bool p_rechercheNoeudsInternes, int32_t p_indiceNoeudCoutureDeb, int32_t p_indiceNoeudExtremiteDeb,
    int32_t p_indiceNoeudInterneDeb, int32_t& p_indiceNoeud, int32_t& p_typeNoeud,
    bool p_checkResultWithScalar, const t_vect3& p_PosPtRefPourCheck, const t_vect3& p_vectPourCheck) const {
  // The same search object goes through the lists in the order seam, end, internal, and only a
  // strictly nearer node replaces the best. At equal distance a seam node therefore wins over an
  // end node, and an end node over an internal one.
  t_rechercheNoeud r{p_Point, p_checkResultWithScalar, p_PosPtRefPourCheck, p_vectPourCheck};
  if (p_rechercheNoeudsCoutures) r.parcourir(f_Noeuds_coutures, p_indiceNoeudCoutureDeb, kTypeNoeudCouture);
  if (p_rechercheNoeudsExtremites)
    r.parcourir(f_noeuds_extremites, p_indiceNoeudExtremiteDeb, kTypeNoeudExtremite);
  if (p_rechercheNoeudsInternes) r.parcourir(f_noeuds_internes, p_indiceNoeudInterneDeb, kTypeNoeudInterne);
  // When the direction test refuses everything, the search is run again without it, with the same
  // lists and start indices. Passing false limits this to one extra pass.
  if (p_checkResultWithScalar && !r.trouve)
    return RechercheNoeudLePlusProche(p_Point, p_rechercheNoeudsCoutures, p_rechercheNoeudsExtremites,
                                      p_rechercheNoeudsInternes, p_indiceNoeudCoutureDeb,
                                      p_indiceNoeudExtremiteDeb, p_indiceNoeudInterneDeb, p_indiceNoeud,
                                      p_typeNoeud, false, p_PosPtRefPourCheck, p_vectPourCheck);
  // The index is relative to the list named by p_typeNoeud, so the two must be read together. If
  // no node was taken at all, index 0, type 0 and the point (0, 0, 0) are returned.
  p_indiceNoeud = r.indice;
  p_typeNoeud = r.type;
  return r.resultat;
}

// ---- Helpers

std::string TexteApresPrefixeMark(const std::string& texte) {
  // The prefix must stay in lower case, as only the text's characters are lowered before
  // comparing. "MARK_A1" gives "A1", its case kept after the prefix; "mark_" alone gives an empty
  // string, just like a text without the prefix.
  static constexpr char kPrefixe[] = "mark_";
  constexpr size_t n = sizeof(kPrefixe) - 1;
  if (texte.size() < n) return {};
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(texte[i])) != kPrefixe[i]) return {};
  return texte.substr(n);
}

// Points are appended in row order after whatever poly already holds. The numbers are looked up
// among the seam nodes, so a row numbered on the end or internal nodes would yield unrelated
// points.
void RemplirPolygone3dAvecMaille(const t_liste_Infopoint& ligne, const t_3dAdevelopper& maillage,
                                 t_polygone_3d& poly) {
  for (int32_t i = 0; i < ligne.Count(); ++i)
    poly.ajouter(maillage.f_Noeuds_coutures.get_element(ligne.get_element(i).numero));
}
