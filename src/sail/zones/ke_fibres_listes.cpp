// The fibre-layout lists a zone owns: the count-only stream form of the shell lists, the
// tape and its display strip and marks.

#include "sail/zones/ke_fibres_listes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/exceptions.h"
#include "platform/text_basics.h"
#include "sail/flat/developpement_maillage.h"
#include "sail/flat/developpement_maillage_listes.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Display strip: the simplification's tolerance.
constexpr float kToleranceDouglasPeuckerTape = 0.005f;
// Marks: the point kind of a tracing, and no prolonging of the line.
constexpr int32_t kTypePtMarquageTape = 3;
constexpr float kProlongationMarquageTape = -10;

// The direction of the strip at point i of n.
V3 directionAuPoint(const std::vector<t_vect3>& P, size_t i) {
  // The end points use a chord over two segments when the line has three or more points, and inner
  // points use the chord between their neighbours. With two points both ends give P[1] - P[0].
  // Fewer than two points would read out of range, so the caller must rule that out.
  const size_t n = P.size();
  if (i == 0) return of(P[n >= 3 ? 2 : 1]) - of(P[0]);
  if (i == n - 1) return of(P[i]) - of(P[n >= 3 ? i - 2 : i - 1]);
  return of(P[i + 1]) - of(P[i - 1]);
}

// Face colours are added one per existing facet, so this must run after the facets are built.
// Materials take channels from 0 to 1 (51 gives 0.2), while the facet lists take the raw bytes.
void colorerBande(t_3dFilaire& p_f, const t_coulRGB& p_c) {
  p_f.SetCouleur(p_c);
  const t_coul4 c{p_c.R / 255.0f, p_c.G / 255.0f, p_c.B / 255.0f, 1.0f};
  p_f.SetMatiere(c, c, {0, 0, 0, 1}, {0, 0, 0, 0});
  const t_coul4Byte octets{p_c.R, p_c.G, p_c.B, 255};
  for (int32_t k = 0; k < p_f.f_facettes.Count(); ++k) {
    p_f.ListeCoulAmbiantesFacettes().ajouter(octets);
    p_f.ListeCoulDiffusesFacettes().ajouter(octets);
  }
}

}  // namespace

template <class T>
void t_listeCoquille<T>::ecrireCompte(TStream& p_stream) const {
  // The throw comes before anything is written, so a refused list leaves no partial count in the
  // stream.
  if (this->Count() != 0) throw std::logic_error("Writing fibre-layout records is not supported yet");
  WriteIntegerToStream(p_stream, 0);
}

template <class T>
void t_listeCoquille<T>::lireCompte(TStream& p_stream) {
  // A non-zero count would be followed by records this code cannot decode, so reading stops here.
  // The list itself is not changed.
  if (ReadIntegerFromStream(p_stream) != 0) throw EReadError(SReadError);
}

// The two bodies above are defined in this source file, so this instantiation gives other units
// something to link against for t_tape.
template class t_listeCoquille<t_tape>;

// ---- The tape

t_tape::t_tape()
    : f_polyPointsLigneCentrale(std::make_unique<t_polygone_3d>()),
      f_polyNormalesPointsLigneCentrale(std::make_unique<t_polygone_3d>()) {}

// Both polylines are duplicated, so the copies can be edited apart, but the script pointer is
// shared and must outlive both tapes. The source's polylines are dereferenced and must not be
// null.
t_tape::t_tape(const t_tape& p_source)
    : f_SourceScript(p_source.f_SourceScript),
      f_Pt1(p_source.f_Pt1),
      f_Pt2(p_source.f_Pt2),
      f_NormalePt1(p_source.f_NormalePt1),
      f_NormalePt2(p_source.f_NormalePt2),
      f_polyPointsLigneCentrale(std::make_unique<t_polygone_3d>(*p_source.f_polyPointsLigneCentrale)),
      f_polyNormalesPointsLigneCentrale(std::make_unique<t_polygone_3d>(*p_source.f_polyNormalesPointsLigneCentrale)),
      f_idSection(p_source.f_idSection),
      f_idPass(p_source.f_idPass),
      f_prolongationTape(p_source.f_prolongationTape),
      f_Pt1IniOnMould(p_source.f_Pt1IniOnMould),
      f_Pt2IniOnMould(p_source.f_Pt2IniOnMould),
      f_tapeIsExtreme(p_source.f_tapeIsExtreme) {}

t_tape& t_tape::operator=(const t_tape& p_source) {
  if (this != &p_source) {
    // The allocating copies are made first, so if one throws this tape is still unchanged. After
    // the swaps, the old polylines are freed along with copie.
    t_tape copie(p_source);
    std::swap(f_polyPointsLigneCentrale, copie.f_polyPointsLigneCentrale);
    std::swap(f_polyNormalesPointsLigneCentrale, copie.f_polyNormalesPointsLigneCentrale);
    f_SourceScript = p_source.f_SourceScript;
    f_Pt1 = p_source.f_Pt1, f_Pt2 = p_source.f_Pt2;
    f_NormalePt1 = p_source.f_NormalePt1, f_NormalePt2 = p_source.f_NormalePt2;
    f_idSection = p_source.f_idSection, f_idPass = p_source.f_idPass;
    f_prolongationTape = p_source.f_prolongationTape;
    f_Pt1IniOnMould = p_source.f_Pt1IniOnMould, f_Pt2IniOnMould = p_source.f_Pt2IniOnMould;
    f_tapeIsExtreme = p_source.f_tapeIsExtreme;
  }
  return *this;
}

t_tape::~t_tape() = default;

int32_t TapeLayerStep(const std::string& p_tapeLayerID) {
  const std::string texte = Trim(p_tapeLayerID);
  const size_t barre = texte.find('|');
  if (barre == std::string::npos) return -1;
  int32_t pas = -1;
  // Everything after the first bar must form one integer: "A | 3" gives 3, whereas "A|2|3" leaves
  // "2|3" and gives -1.
  if (!TryStrToInt(Trim(std::string_view(texte).substr(barre + 1)), pas)) return -1;
  return pas;
}

void t_tape::calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t /*p_type*/, const t_vect3& p_explodeVect,
                               bool p_explode) const {
  const t_ScriptStringSail* script = f_SourceScript;
  if (!script || !script->f_scriptVisible3D) return;
  V3 deplacement{0, 0, 0};
  // Step 2 moves the strip by three times the vector. A layer ident without a step gives -1, hence
  // a factor of 0, and the strip stays in place.
  if (p_explode) deplacement = double(TapeLayerStep(script->f_tapeLayerID) + 1) * of(p_explodeVect);

  t_polygone_3d simple;
  t_liste_indice gardes;
  DouglasPeuckerPoly3d(*f_polyPointsLigneCentrale, simple, &gardes, kToleranceDouglasPeuckerTape, 0,
                       /*garderCoins=*/false);
  const std::vector<t_vect3>& P = simple.Items();
  // A direction needs two points, and directionAuPoint relies on this check.
  if (P.size() < 2) return;
  const t_polygone_3d& N = *f_polyNormalesPointsLigneCentrale;

  auto f = std::make_unique<t_3dFilaire>();
  auto noeud = [&](const V3& X) { return f->Allouer_Noeud(single(X + deplacement)); };
  const double demiLargeur = double(script->f_tapeWidth) / 2;
  // Both edges start and end on one shared node, so the strip comes to a point at each end.
  std::vector<int32_t> gauche{noeud(of(P.front()))}, droite{gauche.front()};
  gauche.reserve(P.size() + 2), droite.reserve(P.size() + 2);
  for (size_t i = 0; i < P.size(); ++i) {
    // Normals are stored per point of the full centre line, not of the simplified one, so the kept
    // point's original index is needed to find its normal.
    const int32_t source = gardes.get_valeur(int32_t(i));
    const V3 n = source < N.Count() ? of(N.get_element(source)) : V3{0, 0, 1};
    // For a direction along x, a normal along z and a width of 0.2, h is (0, -0.1, 0), so gauche
    // passes at y = -0.1 and droite at y = 0.1. The normal is not normalised here, so its length
    // scales the strip's width.
    const V3 h = demiLargeur * cross(unit(directionAuPoint(P, i)), n);
    gauche.push_back(noeud(of(P[i]) + h));
    droite.push_back(noeud(of(P[i]) - h));
  }
  const int32_t fin = noeud(of(P.back()));
  gauche.push_back(fin), droite.push_back(fin);
  // Both edges hold the same number of nodes, P.size() + 2, and so pair up one to one. They meet
  // at the shared end nodes, which is why facets with coincident points are suppressed below.
  const int32_t iGauche = f->Allouer_maille(gauche), iDroite = f->Allouer_maille(droite);
  f->faireFacettes_entreMailles(iGauche, iDroite, false, false, false, /*p_nePasGenererFacettesAvecPtsConfondus=*/true,
                                0);
  colorerBande(*f, EntierToCoulRGB(script->f_FiberColor));
  pv_maillage.ajouter_element(std::move(f));
}

void t_tape::Ajouter_points_marquage(t_liste_3dAdevelopper& p_liste_maillage, bool /*p_calculs2d*/,
                                     const t_coulRGB& /*p_couleur*/, const std::string& p_layerIdent,
                                     int32_t p_type) const {
  const t_ScriptStringSail* script = f_SourceScript;
  // The script supplies the width and colour of the line. Its 3D visibility is not tested, so a
  // hidden script still gets its marks.
  if (p_type != 3 || !script) return;
  const t_polygone_3d& L = *f_polyPointsLigneCentrale;
  const t_polygone_3d& N = *f_polyNormalesPointsLigneCentrale;
  auto ligne = std::make_unique<t_liste_Infopoint>();
  for (int32_t i = 0; i < L.Count(); ++i) {
    // Points beyond the end of the normals list fall back on the normal at the tape's start.
    const t_vect3 n = i < N.Count() ? N.get_element(i) : f_NormalePt1;
    p_liste_maillage.Ajouter_Noeud_interne(L.get_element(i), n, 0);
    ligne->Ajouter_element_Infopoint(i, kTypePtMarquageTape, 1, float(f_idPass), 0, 0);
  }
  p_liste_maillage.Ajouter_Maille_interne(std::move(ligne), kProlongationMarquageTape, p_layerIdent,
                                          script->f_tapeWidth, EntierToCoulRGB(script->f_FiberColor), f_idSection,
                                          "");
}

// ---- The list

std::unique_ptr<t_tape> t_liste_tape::SupprimerTapeSansDetuire(int32_t p_indice) {
  checkIndex(p_indice);
  // The pointer is moved out before the erase, which would otherwise destroy the tape. Later tapes
  // then shift down by one index.
  std::unique_ptr<t_tape> tape = std::move(Items()[size_t(p_indice)]);
  Items().erase(Items().begin() + p_indice);
  return tape;
}

void t_liste_tape::calculer_Maillage(t_elt3d_complexe& pv_maillage, int32_t p_type, const t_vect3& p_explodeVect,
                                     bool p_explode) const {
  for (const auto& tape : Items())
    if (tape) tape->calculer_Maillage(pv_maillage, p_type, p_explodeVect, p_explode);
}
