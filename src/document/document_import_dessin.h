#pragma once
// A drawing's polylines and faces turned into scene elements of a boat's rig: joining
// and simplifying the polylines, building meshes, attachment points and cables, and
// inserting the result. Nothing here shows a dialog: the scale is typed through the
// caller's function, the yes/no questions go to the program host, and a file that does
// not read comes back as an error text.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class t_liste_polygone_3d;
class t_liste_liste_facette;
class t_liste_CoulRGB;
class TStringList;
class t_element3D;
class t_bateau;
class t_elt3d_complexe;
struct t_facette;

// Corners sharper than this (radians) survive the simplification.
inline constexpr float kAngleCoinSimplification = 0.1745f;
// Nodes of one polyline that its mesh line takes at most.
inline constexpr int32_t kMaxNoeudsMailleDessin = 50000;

// With three polylines or more: each polyline without faces that starts, within
// p_tolerance on each coordinate, where the current one (same colour, no faces, two
// points or more) ends is appended to it and removed with its faces, colour and layer
// (p_calques may be null). Then every polyline without faces is simplified by
// Douglas-Peucker with p_seuilDistance, keeping sharp corners. Fewer than three: nothing.
void FusionnerPolylignes(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                         t_liste_CoulRGB& pv_couleurs, double p_seuilDistance, double p_tolerance,
                         TStringList* pv_calques = nullptr);

// The answers several drawings share: read when a question is not asked, written back
// after each import.
struct t_reponsesImportDessin {
  bool pointsAttache = false;
  bool simplifier = true;
  bool changementAxe = false;
  double echelle = 1.0;
};

struct t_optionsImportDessin {
  std::string fichier;  // the group is named after it, without folder and extension
  std::string nomBase;  // the elements' names start with it
  // Shows the drawing limits and asks for the scale and the axis change.
  bool interactif = false;
  // Types the scale when interactive: the caption, the drawing limits with the prompt,
  // and the proposed scale as text to edit; false when cancelled. Unset: the proposal
  // stands.
  std::function<bool(const std::string& p_titre, const std::string& p_invite, std::string& pv_texte)>
      saisirEchelle;
  bool numeroterNoms = false;  // " - " and the polyline's number (from 1)
  bool nuagePoints = false;    // each polyline becomes a mesh of interior points
  bool genreNuage = false;     // meshes take the kind "DXFCLOUD"
  bool miroir = false;         // z negated
  bool rotation180 = false;    // half a turn about Y
  bool sansQuestionAxe = false;
  // 0 none, 1 yes, -2 the remembered answer, any other value asks the program host.
  int32_t modeAttaches = 0;
  int32_t modeSimplification = 0;
  // A group of exactly one element gives that element.
  bool deballerUnique = false;
  double echelle = -1;  // negative: chosen from the drawing's size
};

// The scale offered for a drawing of that box: 0.001 when an extent exceeds 500, else 1.
// An empty, negative or NaN box gives 1.
double EchelleProposeeDessin(const std::array<float, 3>& p_min, const std::array<float, 3>& p_max);
// The attachment-point size for the largest extent of the scaled drawing.
float TailleAncrageDessin(double p_etendue);
// The two triangles of a face whose polyline's nodes start at p_premierNoeud: (1, 2, 3)
// and (3, 4, 1), each index shifted unless negative.
std::array<std::array<int32_t, 3>, 2> TrianglesFacetteDessin(const t_facette& p_facette, int32_t p_premierNoeud);

// Merges the group's attachment points closer than p_tolerance on each coordinate: each
// later one goes, and the cable references naming it (case ignored) without an internal
// point name the one kept.
void FusionnerAncragesDessin(t_elt3d_complexe& pv_groupe, float p_tolerance);

// The drawing as one group (or its only element when unwrapping); none when the scale
// question was cancelled. The lists are changed (joined, scaled). p_couleursPoints gives
// one colour list per polyline for point clouds; it and p_calques may be null.
std::unique_ptr<t_element3D> ImporterDessin3D(t_liste_polygone_3d& pv_polylignes, t_liste_liste_facette& pv_facettes,
                                              t_liste_CoulRGB& pv_couleurs,
                                              const std::vector<t_liste_CoulRGB>* p_couleursPoints,
                                              TStringList* pv_calques, const t_optionsImportDessin& p_options,
                                              t_reponsesImportDessin& pv_reponses);

// What reading a drawing into a rig gave.
struct t_resultatImportDessin {
  // Why nothing was imported, for the user; "" when the file read (or the scale question
  // was cancelled).
  std::string erreur;
  // Elements the drawing added to the rig's top level.
  int32_t elementsAjoutes = 0;
  // The document's flow only: the drawing is in the project, added to the open one or
  // replacing it.
  bool place = false;
  bool ajoute = false;
};

// Reads the drawing, imports it numbered with p_options' questions and modes (the file
// and the names come from p_fichier), and hangs the element in the boat's rig, built at
// once. A file that cannot be read, or holds nothing, inserts nothing and gives its error.
t_resultatImportDessin ImporterDxfDansBateau(t_bateau& p_bateau, const std::string& p_fichier,
                                             const t_optionsImportDessin& p_options,
                                             t_reponsesImportDessin& pv_reponses);
