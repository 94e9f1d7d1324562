#pragma once
// The flattening of a mesh to develop: every panel between two consecutive seam rows is
// unfolded triangle by triangle into a flat panel, carried through its stages (seam
// ends, overlaps, broadseams, internal lines) and placed in the sail's frame.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/image_base.h"

class t_polygone_2d;
class t_polygone_3d;

// The flat position of a node not laid flat yet.
inline constexpr t_vect2 kPositionNonDeveloppee{-999.0f, -999.0f};

// ---- Internal points, lines and marks (mizaplat_internes*.cpp)
// A local frame at a point of the surface: its normal and two axes.
struct t_repereLocal {
  t_vect3 N{};
  t_vect3 U{};
  t_vect3 V{};
};
// The frame of a normal: V := unit(N × (1, 0, 0)), U := V × N; a normal along (1, 0, 0)
// gives null axes.
t_repereLocal RepereDeNormale(const t_vect3& p_normale);
// P projected on the plane (O, N), as coordinates along U and V.
t_vect2 ProjectionDansRepere(const t_vect3& p_point, const t_vect3& p_orig, const t_vect3& p_refNorm,
                             const t_vect3& p_refU, const t_vect3& p_refV);

// What the internal-line step of a panel leaves to its mark step.
struct t_donneesInternes {
  std::vector<uint8_t> noeudUtilise;  // by internal node: taken by a line, so never a mark
  t_vect3 O{}, U{1, 0, 0}, V{0, 1, 0}, N{0, 0, 1};
  float T = 0;  // the panel's size
  bool nettoyerTapes = false;
};

// A node reference (index, node type) of the mesh.
struct t_refNoeud {
  int32_t indice = -1;
  int32_t type = -1;
};

// The working state of one panel's development, shared by its steps.
struct t_contexteDeveloppement {
  // Options of the call.
  bool useRepereLocalProjection = false;
  float seuilAngleRechercheExtCoutures = 0.0349f;
  bool forceDoubleMarquage = false;

  // Counters: zone, panel in the zone, first row, ordinal over the mesh, number.
  int32_t z = 0, k = 0, r = 0, p = 0, n = 1;

  // Zone data.
  std::string nomZone;
  int32_t typePlan = -1;
  int32_t typeDelimitation = 0;
  std::string identZone;
  std::string nomComplementaire;
  std::string yarnPatch;
  t_liste_recouvrement* recouvrements = nullptr;        // the mesh's, not owned
  t_liste_postModifPanneau* postModifs = nullptr;       // the mesh's, not owned

  // Panel data.
  bool avecInfoCoutures = false;
  t_info_coutures infoCoutures;  // all zero when absent
  const t_info_seamToSeamPlus* seamToSeam[2] = {nullptr, nullptr};
  bool symetrique = false;

  // Grain-line data: points 1, 2 and the complementary 3, 4.
  bool avecDroitFil = false;
  std::array<t_refNoeud, 4> refDroitFil{};
  int32_t categorieDroitFil = 0;
  float offsetAngleDroitFil = 0;
  std::array<t_vect3, 4> droitFil3d{};
  std::array<t_vect2, 4> droitFilAPlat{};

  // The flat rows: A′ (row r) and B′ (row r + 1).
  std::vector<t_vect2> Aprime, Bprime;

  // Recorded positions: start, middle and end of seam 1, then of seam 2.
  std::array<t_vect2, 6> posCoutures{};
  // The four nodes (0Ext, 1Ext, 0Ref, 1Ref) of each seam-to-seam info.
  std::array<std::array<t_vect2, 4>, 2> posSeamToSeam{};
  // Working copies of the zone's records; their laid positions are written back.
  std::vector<t_recouvrement> recouvrementsAPlat;
  std::vector<t_postModifPanneau> postModifsAPlat;

  // iRot1, iRot2, then the four grain ids when the panel has grain-line data.
  t_liste_indice indicesSuivis;
  bool ajustementSeamToSeam = false;
  t_ContourDeveloppe contour;

  // Seam ends (seam 1 then seam 2: start, middle, end) and the sense flags.
  int32_t iD1 = 0, iM1 = 0, iF1 = 0, iD2 = 0, iM2 = 0, iF2 = 0;
  bool sensBas = true, sensHaut = true;

  // For the internal lines: the largest hem extension and the outline enlarged by them.
  float marge = 0;
  std::unique_ptr<t_polygone_2d> contourAugmente;

  std::unique_ptr<t_ImageBase> laize;
  std::unique_ptr<t_polygone_2d> contourAPlat;  // the flat outline polygon
  t_polygone_2d* polyDev = nullptr;             // the current developed polygons, when recorded
  t_polygone_3d* polyDev3D = nullptr;
  t_donneesInternes internes;

  int32_t iRot1() const { return indicesSuivis.get_valeur(0); }
  int32_t iRot2() const { return indicesSuivis.get_valeur(1); }
};

class t_mizaplat {
public:
  std::unique_ptr<t_3dAdevelopper> f_maillage;
  t_liste_ImageBase f_Laizes;
  t_liste_polygone_2d f_ListPolyDeveloppement;
  t_liste_polygone_3d f_ListPolyDeveloppement3D;
  bool f_creePolyDev = false;

  // Takes the mesh over.
  static std::unique_ptr<t_mizaplat> create(std::unique_ptr<t_3dAdevelopper> p_maillage);
  explicit t_mizaplat(std::unique_ptr<t_3dAdevelopper> p_maillage);
  t_mizaplat(const t_mizaplat&) = delete;
  t_mizaplat& operator=(const t_mizaplat&) = delete;
  ~t_mizaplat();
  void Destroy();

  // The flattening's own panel; none outside the list.
  t_ImageBase* get_element(int32_t p_indice) const { return f_Laizes.get_element(p_indice); }
  int32_t Nb_laizes() const { return f_Laizes.Count(); }
  int32_t Get_Nb_laizes() const { return Nb_laizes(); }
  t_polygone_2d* Get_PolyDev(int32_t p_indice) const { return f_ListPolyDeveloppement.get_element(p_indice); }
  t_polygone_3d* Get_PolyDev3D(int32_t p_indice) const { return f_ListPolyDeveloppement3D.get_element(p_indice); }

  // Develops every panel of the mesh and appends the flat panels.
  void Developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                 bool p_forceDoubleMarquage);

  // ---- Steps on one panel's state, in the order of the development.
  // Reads the zone, panel and grain-line data of ctx.z and ctx.p and prepares the
  // recording of flat positions.
  void PreparerPanneau(t_contexteDeveloppement& ctx);
  void DevelopperBande(t_contexteDeveloppement& ctx);
  void AssemblerContour(t_contexteDeveloppement& ctx);
  void SupprimerDoublons(t_contexteDeveloppement& ctx);
  void AjusterSeamToSeam(t_contexteDeveloppement& ctx);
  void CorrectionBroadseams(t_contexteDeveloppement& ctx);
  void PoserRecouvrements(t_contexteDeveloppement& ctx);
  // Whether the overlap layer lays a seam-allowance line for p_rec, and how many the
  // panel's records lay: the panel's points make room for them once.
  bool RecouvrementPose(const t_recouvrement& p_rec) const;
  int32_t NbLignesRecouvrement(const t_contexteDeveloppement& ctx) const;
  void PoserPointsDroitFil(t_contexteDeveloppement& ctx);
  // Also run again before each broadseam operation.
  void CalculerExtremitesCoutures(t_contexteDeveloppement& ctx);
  void CalculerSensCoutures(t_contexteDeveloppement& ctx);
  // The margin and the augmented outline the internal lines are laid against.
  void PreparerContourAugmente(t_contexteDeveloppement& ctx);
  float CalculerMarge(const t_contexteDeveloppement& ctx) const;
  std::unique_ptr<t_polygone_2d> CalculerContourAugmente(const t_contexteDeveloppement& ctx) const;
  void PoserLignesInternes(t_contexteDeveloppement& ctx);
  // The flat position of an internal point from the strip's own triangles (rows
  // p_iMaille and p_iMaille + 1, flat images p_pinceHaut and p_pinceBas).
  t_vect2 trouve_coord_point_interne(const t_vect3& p_point, const t_vect2& p_Pproj, int32_t p_iMaille,
                                     const std::vector<t_vect2>& p_pinceHaut,
                                     const std::vector<t_vect2>& p_pinceBas, const t_vect3& p_orig,
                                     const t_vect3& p_refNorm, const t_vect3& p_refU, const t_vect3& p_refV,
                                     float p_tailleMoyennePanneau, bool p_CheckSensDevTriangle,
                                     bool p_sensDevTriangle, bool p_seamToSeamPlus,
                                     bool p_utiliseAutreDiagonalePourMiseAPlat) const;
  // Gathers the yarn tapes of the panel at its end, one line per group, dropping the
  // groups that miss the outline.
  static void NettoyageTapesPosesEn3D(t_ImageBase& p_ima_Base, const t_polygone_2d& p_polyContourLaizeCourante);
  void PoserPostModifications(t_contexteDeveloppement& ctx);
  void PoserMarquesNoeudsInternes(t_contexteDeveloppement& ctx);
  void TransfererTakeUp(t_contexteDeveloppement& ctx);
  void OrienterEtPlacer(t_contexteDeveloppement& ctx);

  // Writes the positions this panel laid flat into the zone's overlap and
  // post-modification records.
  void ecrireEnregistrementsDansMaillage(t_contexteDeveloppement& ctx) const;
  // Gives the flat point to every recorded reference of the node.
  void EnregistrerPosition(t_contexteDeveloppement& ctx, int32_t p_indice, int32_t p_type,
                           const t_vect2& p_position);

private:
  void lireDonneesZone(t_contexteDeveloppement& ctx) const;
  void lireDonneesPanneau(t_contexteDeveloppement& ctx) const;
  bool rangeesDisponibles(int32_t p_r) const;
  void preparerEnregistrement(t_contexteDeveloppement& ctx);
  t_vect3 noeud(int32_t p_indice, int32_t p_type) const;

  // (index, type) → the recorded positions it feeds; rebuilt for each panel.
  struct t_cible {
    int64_t cle;
    t_vect2* position;
  };
  std::vector<t_cible> f_cibles;
  // One bit per hashed key of f_cibles: most laid nodes are nobody's target and skip the search.
  std::array<uint64_t, 16> f_filtreCibles{};
};

// For each position, the point of the panel's leading outline run nearest to it (the
// first of equals); an empty run leaves the results as they were.
void PointsContourPlusProches(const t_ImageBase& p_laize, const t_vect2* p_positions, int32_t* p_resultats,
                              int32_t p_nb);

// Whether the stretch jD → jF through jM of a closed polygon of p_nb vertices (its
// closing copy counted) runs in increasing vertex order.
bool TronconSensCroissant(int32_t jD, int32_t jM, int32_t jF, int32_t p_nb);

// Moves the pair (pv_a, pv_b) of outline points by at most 3 points each way to the
// candidate whose direction is nearest p_direction.
void ReajusterPaireDroitFil(const t_ImageBase& p_laize, int32_t& pv_a, int32_t& pv_b, const t_vect2& p_direction);

// The profile shape numbers a smoothed seam edge takes from its front and back values.
struct t_formeLissage {
  float C1, C2, Tav, Tar;
};
t_formeLissage FormeLissageBroadseam(float p_front, float p_back);

// Whether c lies on the cyclic run from i1 to i2, bounds included.
bool IndiceDansPlageCyclique(int32_t i1, int32_t i2, int32_t c);

// Whether the line through P along D crosses the polyline p at least twice, counted as
// IntersectionDroitePolyOrientee counts its crossings.
bool DroiteCroiseDeuxFois(const std::vector<t_vect2>& p, const t_vect2& P, const t_vect2& D);

// A seam edge i1 → i2 (through m) straightened between the sharpest corners near its ends.
void RedresserCoutureEntreCoins(t_ImageBase& p_laize, int32_t i1, int32_t i2, int32_t m);

class t_liste_mizaplat : public t_ownedList<t_mizaplat> {
public:
  // One flattening per mesh, each on a copy, so the caller's meshes stay its own.
  static std::unique_ptr<t_liste_mizaplat> create(const t_liste_3dAdevelopper& p_liste_3dAdevelopper);
  void developpe(bool p_useRepereLocalProjection, float p_seuilAngleRechercheExtCoutures,
                 bool p_forceDoubleMarquage);
  t_mizaplat* get_valeur(int32_t p_indice) const { return get(p_indice); }
  int32_t ajouter(std::unique_ptr<t_mizaplat> p_elt) { return add(std::move(p_elt)); }
  void supprimerElement(int32_t p_indice) { remove(p_indice); }
  // Last first.
  void vider() { clear(); }
  void Destroy() { clear(); }
};

// Called at the start of every development (tests and benchmarks count flattenings, or
// make one raise). Returns the observer it replaces; an empty one observes nothing.
using t_observateurDeveloppement = std::function<void()>;
t_observateurDeveloppement SetFlatteningObserver(t_observateurDeveloppement p_observateur);
