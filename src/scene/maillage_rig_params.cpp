// The rig mesh's parameter block: record and row-by-row DES reader.

#include <algorithm>

#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "scene/maillage_rig.h"

namespace {

// Takes the next integer from the line, or 0 when there is none. Successive calls on the same
// string walk through its values.
int32_t lireEntierRigParams(std::string& p_ligne) { return LireEntierApresEgalOption(p_ligne, false, 0, true); }

// A row line: its value count, then that many integers (0 where the line runs out). The
// count is capped at the line's length: a larger one only asks for zeros, and a damaged
// count could otherwise make a huge allocation.
std::vector<int32_t> lireLigneEntiers(std::string& p_ligne) {
  const int32_t annonce = lireEntierRigParams(p_ligne);
  // A negative count gives an empty row. A count of 1000000 with 20 characters left on the line
  // gives 20 entries at most. The INT32_MAX bound keeps the cast of the length in range.
  const int32_t nb = std::clamp<int32_t>(annonce, 0, int32_t(std::min<size_t>(p_ligne.size(), INT32_MAX)));
  std::vector<int32_t> ligne;
  ligne.reserve(size_t(nb));
  for (int32_t i = 0; i < nb; ++i) ligne.push_back(lireEntierRigParams(p_ligne));
  return ligne;
}

}  // namespace

// The base constructor has already read the common fields, so the stream stands at the node count.
// The reads below must keep the order of WriteToStream.
t_pMesh::t_pMesh(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  const int32_t nbNoeuds = ReadIntegerFromStream(p_stream);
  // Checked before the resize, as the count comes from the stream: each node takes three reals, so
  // 12 bytes when a real has 4.
  CheckStreamCount(p_stream, nbNoeuds, 3 * int64_t(ReelSize(p_reelType)));
  f_pNoeuds.resize(size_t(nbNoeuds));
  for (t_vect3& n : f_pNoeuds) ReadVect3FromStream(p_stream, p_reelType, n);
  f_pMailles.LoadFromStream(p_stream, p_version);
  f_pFacettes.LoadFromStream(p_stream, p_version);
  f_pCouleursNoeuds.LoadFromStream(p_stream, p_version);
  f_pCouleursFacettes.LoadFromStream(p_stream, p_version);
  f_pCreateAttachmentsOnNodes = ReadBooleanFromStream(p_stream);
  f_pIncludeInFSIModel = ReadBooleanFromStream(p_stream);

  // Each read counter equals its count, so the block is complete and a later description line
  // fills nothing.
  f_initok = true;
  f_NbNoeudsLus = f_NbNoeuds = nbNoeuds;
  f_NbMaillesLues = f_nbMailles = f_pMailles.Count();
  f_NbFacetteLues = f_nbFacettes = f_pFacettes.Count();
  f_NbCouleursNoeudsLues = f_nbCouleursNoeuds = f_pCouleursNoeuds.Count();
  f_NbCouleursFacettesLues = f_nbCouleursFacettes = f_pCouleursFacettes.Count();
}

void t_pMesh::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  // The count comes from the vector itself and not from f_NbNoeuds, so it matches the nodes that
  // follow even when the DES text brought fewer than announced.
  WriteIntegerToStream(p_stream, int32_t(f_pNoeuds.size()));
  for (const t_vect3& n : f_pNoeuds) WriteVect3ToStream(p_stream, p_reelType, n);
  f_pMailles.WriteToStream(p_stream, p_version);
  f_pFacettes.WriteToStream(p_stream, p_version);
  f_pCouleursNoeuds.WriteToStream(p_stream, p_version);
  f_pCouleursFacettes.WriteToStream(p_stream, p_version);
  WriteBooleanToStream(p_stream, f_pCreateAttachmentsOnNodes);
  WriteBooleanToStream(p_stream, f_pIncludeInFSIModel);
}

// Each call handles one line, and the counters remember where the reading stands. After a header
// announcing 2 nodes, 0 lines and 1 facet, the next two calls add nodes and the third adds a
// facet.
void t_pMesh::DES_InitFromLigneDescription(std::string& p_ligne) {
  if (!f_initok) {
    CouperAvantParenthese(p_ligne);
    f_NbNoeuds = lireEntierRigParams(p_ligne);
    f_nbMailles = lireEntierRigParams(p_ligne);
    f_nbFacettes = lireEntierRigParams(p_ligne);
    f_nbCouleursNoeuds = lireEntierRigParams(p_ligne);
    f_nbCouleursFacettes = lireEntierRigParams(p_ligne);
    f_pCreateAttachmentsOnNodes = LireBoolApresEgal(p_ligne, false, true);
    f_pIncludeInFSIModel = LireBoolApresEgal(p_ligne, false, true);
    // From the next call on, lines are taken as data.
    f_initok = true;
    // Nothing is sized from the header: the lists grow as their lines arrive, so that a
    // damaged or hostile count allocates nothing.
    f_pNoeuds.clear();
    f_pMailles.setNbLignes(0);
    f_pFacettes.setNbLignes(0);
    f_pCouleursNoeuds.setNbLignes(0);
    f_pCouleursFacettes.setNbLignes(0);
    f_NbNoeudsLus = f_NbMaillesLues = f_NbFacetteLues = 0;
    f_NbCouleursNoeudsLues = f_NbCouleursFacettesLues = 0;
    return;
  }

  // The order of these tests is the order of the rows in the text. A kind whose count is 0 or
  // negative is passed over at once. Once all counts are reached no branch applies, so the closing
  // "(end)" changes nothing.
  if (f_NbNoeudsLus < f_NbNoeuds) {
    t_vect3 noeud;
    for (float& c : noeud) c = LireReelApresEgalPoint(p_ligne, true, true, 0);
    f_pNoeuds.push_back(noeud);
    ++f_NbNoeudsLus;
  } else if (f_NbMaillesLues < f_nbMailles) {
    f_pMailles.f_Matrice.push_back(lireLigneEntiers(p_ligne));
    ++f_NbMaillesLues;
  } else if (f_NbFacetteLues < f_nbFacettes) {
    f_pFacettes.f_Matrice.push_back(lireLigneEntiers(p_ligne));
    ++f_NbFacetteLues;
  } else if (f_NbCouleursNoeudsLues < f_nbCouleursNoeuds) {
    f_pCouleursNoeuds.f_Matrice.push_back(lireLigneEntiers(p_ligne));
    ++f_NbCouleursNoeudsLues;
  } else if (f_NbCouleursFacettesLues < f_nbCouleursFacettes) {
    f_pCouleursFacettes.f_Matrice.push_back(lireLigneEntiers(p_ligne));
    ++f_NbCouleursFacettesLues;
  }
}
