/*
 * Reads and writes the parameter blocks of the cone, the box and the square. In the binary record,
 * each block has a single field walk, a template used for both reading and writing, so the two
 * directions share one field order. The DES text takes another path, where numbers are taken one
 * after another from the same line. In both forms the order of the statements is the order of the
 * data.
 */
#include "scene/solides_params.h"

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"

namespace {

// Keeps the reading options the same for the reals of all three blocks. The line is passed by
// reference, so successive calls move along it.
float lireReelSolidesParams(std::string& p_ligne) { return LireReelApresEgalPoint(p_ligne, true, true, 0); }

// The cone's fields after the base block; no stamp gates.
template <class Flux, class Bloc>
void parcourirCone(Flux& f, Bloc& b) {
  // The order inside the braces is the record's layout; changing it would make records already
  // written read into the wrong fields.
  for (auto* reel : {&b.CoeffDilaHoriz, &b.CoeffDilaVerti, &b.Longueur}) f.R(*reel);
  for (auto* section : {&b.SectionBase, &b.SectionSommet}) f.P(*section);
  // The limit is the one the DES reading applies to the same count.
  f.IMax(b.Npoints, kNpointsMaxCone);
}

// The box: its three edges, then whether its centre is drawn.
template <class Flux, class Bloc>
void parcourirCube(Flux& f, Bloc& b) {
  for (auto* arete : {&b.arete1, &b.arete2, &b.arete3}) f.R(*arete);
  f.B(b.dessinerCentre);
}

// The square: its side, its cell count, whether it is a grid only.
template <class Flux, class Bloc>
void parcourirCarre(Flux& f, Bloc& b) {
  f.R(b.largeur);
  f.IMax(b.nbCases, kNbCasesMaxCarre);
  f.B(b.GrilleSeule);
}

}  // namespace

// ---- t_pCone

t_pCone::t_pCone(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // The block's own fields are read here, not in the base constructor, because their default
  // initialisers run after the base and would overwrite what it had read.
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pCone::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCone(f, *this); }

// Being const, this overload hands the walk a const block, so writing cannot change it.
void t_pCone::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirCone(f, *this); }

// Must follow the order in which t_Cone::LignesDES writes the line: (8,1,2,3,4,12) gives length 8,
// base (1, 2), top (3, 4) and 12 points.
void t_pCone::DES_InitFromLigneDescription(std::string& p_ligne) {
  Longueur = lireReelSolidesParams(p_ligne);
  SectionBase[0] = lireReelSolidesParams(p_ligne);
  SectionBase[1] = lireReelSolidesParams(p_ligne);
  SectionSommet[0] = lireReelSolidesParams(p_ligne);
  SectionSommet[1] = lireReelSolidesParams(p_ligne);
  Npoints = LireEntierApresEgalOption(p_ligne, false, 0, true);
  // Too large a count reads as an unreadable one: a cone of no points.
  if (Npoints > kNpointsMaxCone) Npoints = 0;
}

// ---- t_pCube

t_pCube::t_pCube(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pCube::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCube(f, *this); }

void t_pCube::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirCube(f, *this); }

bool t_pCube::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
  // The common keywords get the first try, and only one they do not handle is compared with the
  // box's own.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_aretes) return false;
  CouperAvantParenthese(p_ligne);
  arete1 = lireReelSolidesParams(p_ligne);
  arete2 = lireReelSolidesParams(p_ligne);
  arete3 = lireReelSolidesParams(p_ligne);
  return true;
}

// ---- t_pCarre

t_pCarre::t_pCarre(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pCarre::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCarre(f, *this); }

void t_pCarre::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirCarre(f, *this); }

bool t_pCarre::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_Longueur) return false;
  // The square's side is stored in largeur although its keyword is the length. A single value
  // follows the equals sign, so no parenthesis is cut as for the box.
  largeur = lireReelSolidesParams(p_ligne);
  return true;
}
