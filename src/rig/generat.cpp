/*
 * Builds a surface mesh from a folder of point files, and reads and writes the block that
 * describes it. The block keeps section names and scales in two parallel lists, filled from a text
 * line or a stream. ConstruireMaillage reads the spine first, then places section s in a frame
 * taken from spine points s to s + 2 and tries to join it to the section before. File names go
 * through CheminFichierGenerat3DP, whose empty result counts as a missing file. Distortion is
 * applied to the nodes last, so the placing works in undistorted coordinates.
 */
#include "rig/generat.h"

#include <cmath>
#include <vector>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/paths.h"
#include "platform/text_basics.h"
#include "rig/element_rig_references.h"
#include "scene/des_lignes_bloc.h"
#include "scene/element_rig_outils.h"
#include "scene/fichier_points_3dp.h"

namespace {

// Below this length the three spine points count as collinear and the default frame is used.
constexpr double kSeuilAlignementGenerat = 1e-5;

// Point files of this element also take ";" as a separator and skip lines that are not
// three numbers.
constexpr t_optionsLecture3DP kOptionsLectureGenerat{/*pointVirguleSepare=*/true,
                                                     /*ignorerLignesIncompletes=*/true};

// Frames are computed in double; values go back to float only when a node is allocated.
struct VecteurGenerat {
  double x = 0, y = 0, z = 0;
};

VecteurGenerat versVecteurGenerat(const t_vect3& p) { return {p[0], p[1], p[2]}; }

VecteurGenerat moinsGenerat(const VecteurGenerat& a, const VecteurGenerat& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

double normeGenerat(const VecteurGenerat& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A zero vector stays zero rather than turning into NaN (two equal spine points).
VecteurGenerat normaliserGenerat(const VecteurGenerat& v) {
  const double n = normeGenerat(v);
  if (n <= 0) return {0, 0, 0};
  return {v.x / n, v.y / n, v.z / n};
}

VecteurGenerat vectorielGenerat(const VecteurGenerat& a, const VecteurGenerat& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The section frame at spine point P1 = p_epine[b + 1]: A and B span the section plane.
void repereEpineGenerat(const std::vector<t_vect3>& p_epine, size_t p_b, VecteurGenerat& pv_A,
                        VecteurGenerat& pv_B) {
  const VecteurGenerat P0 = versVecteurGenerat(p_epine[p_b]);
  const VecteurGenerat P1 = versVecteurGenerat(p_epine[p_b + 1]);
  const VecteurGenerat P2 = versVecteurGenerat(p_epine[p_b + 2]);
  // Unit directions make the frame depend on the bend at P1 alone, not on how far apart the spine
  // points are.
  const VecteurGenerat u = normaliserGenerat(moinsGenerat(P1, P0));
  const VecteurGenerat v = normaliserGenerat(moinsGenerat(P2, P1));
  // For P0 = (0, 0, 0), P1 = (1, 0, 0), P2 = (1, 1, 0), u is x and v is y, so e = (1, -1, 0): it
  // points to the outside of the bend. B is then about (0.71, -0.71, 0) and A = u x v = (0, 0, 1).
  // On a straight spine u equals v, e vanishes and gives no direction.
  const VecteurGenerat e = moinsGenerat(u, v);
  if (normeGenerat(e) < kSeuilAlignementGenerat) {
    pv_B = {0, 1, 0};
    pv_A = {0, 0, 1};
  } else {
    pv_B = normaliserGenerat(e);
    pv_A = normaliserGenerat(vectorielGenerat(u, v));
  }
  // The frame is turned to face positive x or y.
  if (pv_B.x < 0 && pv_B.y < 0) {
    // Both x and y must be negative: (0.71, -0.71, 0) is left alone, while (-0.6, -0.8, 0) becomes
    // (0.6, 0.8, 0) with A reversed.
    pv_B.x = -pv_B.x;
    pv_B.y = -pv_B.y;
    pv_A = {-pv_A.x, -pv_A.y, -pv_A.z};
  }
}

// A name part that climbs out of the folder or names another root.
bool sortDuDossierGenerat(const std::string& p_base) {
  if (p_base.empty()) return true;
  if (p_base[0] == '/' || p_base[0] == '\\') return true;
  if (p_base.size() >= 2 && p_base[1] == ':') return true;
  size_t debut = 0;
  // The bound includes size() so that an empty last component, as in "a/", is visited too; debut
  // then passes the end and the loop stops.
  while (debut <= p_base.size()) {
    size_t fin = p_base.find_first_of("/\\", debut);
    if (fin == std::string::npos) fin = p_base.size();
    // Whole components are compared, so "a/../b" is refused while "..a" and "a..b" pass.
    if (p_base.compare(debut, fin - debut, "..") == 0 && fin - debut == 2) return true;
    debut = fin + 1;
  }
  return false;
}

bool lirePointsGenerat(const std::string& p_chemin, const std::string& p_base,
                       std::vector<t_vect3>& pv_points) {
  const std::string chemin = CheminFichierGenerat3DP(p_chemin, p_base);
  // An empty path stops here, before the file reader is called.
  return !chemin.empty() && LireFichierPoints3DP(chemin, kOptionsLectureGenerat, pv_points);
}

}  // namespace

std::string CheminFichierGenerat3DP(const std::string& p_chemin, const std::string& p_base) {
  // Trim serves only to detect a blank folder; the path is joined as stored, spaces included.
  if (Trim(p_chemin).empty() || sortDuDossierGenerat(p_base)) return "";
  return JoinStoredPath(p_chemin, p_base + ".3DP");
}

// ---- t_pGenerat

t_pGenerat::t_pGenerat(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // The reads must keep the order in which WriteToStream writes: base block, names, scales,
  // folder.
  LireNomsDepuisStream(p_stream, f_listeRefSections);
  f_listeEchelles.Lire_Stream(p_stream, p_reelType);
  chemin = ReadStringFromStream(p_stream);
}

bool t_pGenerat::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                   bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_sections) return false;
  // The trailing "/" is looked for before the loop, which consumes p_ligne group by group. The
  // number of groups is counted beforehand for the same reason.
  p_suiteSaisie = !p_ligne.empty() && p_ligne.back() == '/';
  const int32_t n = CompterParentheses(p_ligne);
  for (int32_t i = 0; i < n; ++i) {
    CouperAvantParenthese(p_ligne);
    const std::string nomSection = AnsiUpperCase(LireJetonParentheses(p_ligne));
    const float echelle = LireReelApresEgalPoint(p_ligne, false, true, 0);
    // Name and scale are added together, so the lists stay the same length: "(s1, 0.5)" adds "S1"
    // and 0.5. Nothing is cleared first, so a further line extends the lists.
    f_listeRefSections.Add(nomSection);
    f_listeEchelles.Ajouter(echelle);
  }
  return true;
}

void t_pGenerat::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  EcrireNomsDansStream(p_stream, f_listeRefSections);
  f_listeEchelles.Ecrire_sur_stream(p_stream, p_reelType);
  WriteStringToStream(p_stream, chemin);
}

std::string t_pGenerat::LigneSectionsDES() const {
  if (f_listeRefSections.Count() == 0) return "";
  std::string ligne = "sections=";
  for (int32_t i = 0; i < f_listeRefSections.Count(); ++i) {
    // A section without a scale is written with 1, the value ConstruireMaillage also uses for it.
    const float echelle = i < f_listeEchelles.Count() ? f_listeEchelles.GET_valeur(i) : 1.0f;
    ligne += "(" + f_listeRefSections[i] + ", " + ReelToStrPoint(echelle) + ")";
  }
  return ligne;
}

// ---- t_Generat

t_Generat::t_Generat() : t_Generat(std::make_unique<t_pGenerat>()) {}

// The block must not be null, since InitialiserGenerat reads its angles and position at once.
t_Generat::t_Generat(std::unique_ptr<t_pGenerat> p_pGenerat) : f_pGenerat(std::move(p_pGenerat)) {
  InitialiserGenerat();
}

t_Generat::~t_Generat() = default;

void t_Generat::InitialiserGenerat() {
  invalider3D();
  DemarrerElementRig(*this, GENERAT, "GENERAT");
  // The scale is fixed at 1 because the block's distortion is not part of the placement;
  // ConstruireMaillage puts it into the nodes.
  MatriceTransformation44(f_pGenerat->angles, f_pGenerat->posi, 1, f_position);
}

void t_Generat::LignesDES(TStringList& p_liste) const {
  const t_pGenerat& b = *f_pGenerat;
  p_liste.Add("chemin=" + b.chemin);
  EcrireLignesDESBloc(b, [&](const std::string& l) { p_liste.Add(l); });
  if (b.f_listeRefSections.Count() > 0) p_liste.Add(b.LigneSectionsDES());
  p_liste.Add(des_bloc::LigneDossier(b));
  p_liste.Add(des_bloc::LigneDistorsion(b));
}

void t_Generat::ConstruireMaillage() {
  invalider3D();
  const t_pGenerat& b = *f_pGenerat;

  std::vector<t_vect3> epine;
  if (!lirePointsGenerat(b.chemin, RemoveExtension(b.nom), epine)) {
    // Without a spine the empty mesh is still marked as built.
    f_maillage_Ok = true;
    return;
  }
  std::vector<int32_t> indices;
  for (const t_vect3& p : epine) indices.push_back(Allouer_Noeud(p));
  // The spine is a line of the mesh in its own right, but mailleAvant starts at -1, so no section
  // is joined to it.
  Allouer_maille(indices);

  bool complet = true;
  int32_t mailleAvant = -1;
  for (int32_t s = 0; s < b.f_listeRefSections.Count(); ++s) {
    const size_t i = size_t(s);
    std::vector<t_vect3> section;
    // Section s needs spine points s to s + 2; past them it counts as missing.
    if (i + 2 >= epine.size() || !lirePointsGenerat(b.chemin, b.f_listeRefSections[s], section)) {
      // complet never becomes true again: with sections 0, 1 and 3 readable and 2 missing, 0 and 1
      // can be joined, while 3 and those after it are placed but left unjoined.
      complet = false;
      continue;
    }
    VecteurGenerat A, B;
    repereEpineGenerat(epine, i, A, B);
    const t_vect3& P1 = epine[i + 1];
    const double echelle = s < b.f_listeEchelles.Count() ? b.f_listeEchelles.GET_valeur(s) : 1.0;
    indices.clear();
    for (const t_vect3& p : section) {
      // Only the first two coordinates of a section point count: x runs along A and y along B.
      // With P1 = (10, 0, 0), scale 0.5, A = (0, 0, 1) and B = (0, 1, 0), the point (4, 2) gives x
      // = 2, y = 1 and the node (10, 1, 2).
      const double x = p[0] * echelle;
      const double y = p[1] * echelle;
      indices.push_back(Allouer_Noeud({float(P1[0] + x * A.x + y * B.x),
                                       float(P1[1] + x * A.y + y * B.y),
                                       float(P1[2] + x * A.z + y * B.z)}));
    }
    const int32_t maille = Allouer_maille(indices);
    // The strip is built over the earlier section's points, so the later one must have
    // at least as many; otherwise the pair stays unjoined.
    if (complet && s > 0 && f_Mailles.GET_count(maille) >= f_Mailles.GET_count(mailleAvant))
      faireFacettes_entreMailles(mailleAvant, maille, /*p_sensInverse=*/false,
                                 /*p_symetrieFacettes=*/false, /*p_maillesFermees=*/false,
                                 /*p_nePasGenererFacettesAvecPtsConfondus=*/false,
                                 /*p_seuilPtsConfondus=*/-1.0f);
    mailleAvant = maille;
  }

  const t_vect3& d = b.distorsion;
  // The loop covers the spine nodes as well as the sections. It must follow the placing, as
  // stretched spine points would change the frames. A distortion of (1, 2, 1) moves (10, 1, 2) to
  // (10, 2, 2).
  for (int32_t n = 0; n < f_Noeuds.Count(); ++n) {
    const t_vect3 p = f_Noeuds.get_element(n);
    f_Noeuds.set_element(n, {p[0] * d[0], p[1] * d[1], p[2] * d[2]});
  }
  f_maillage_Ok = true;
}
