#include "scene/solides_params.h"

#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"

namespace {

float lireReelSolidesParams(std::string& p_ligne) { return LireReelApresEgalPoint(p_ligne, true, true, 0); }

}  // namespace

// ---- t_pCone

t_pCone::t_pCone(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  CoeffDilaHoriz = ReadReelFromStream(p_stream, p_reelType);
  CoeffDilaVerti = ReadReelFromStream(p_stream, p_reelType);
  Longueur = ReadReelFromStream(p_stream, p_reelType);
  ReadVect2FromStream(p_stream, p_reelType, SectionBase);
  ReadVect2FromStream(p_stream, p_reelType, SectionSommet);
  Npoints = ReadIntegerAtMostFromStream(p_stream, kNpointsMaxCone);
}

void t_pCone::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, CoeffDilaHoriz);
  WriteReelToStream(p_stream, p_reelType, CoeffDilaVerti);
  WriteReelToStream(p_stream, p_reelType, Longueur);
  WriteVect2ToStream(p_stream, p_reelType, SectionBase);
  WriteVect2ToStream(p_stream, p_reelType, SectionSommet);
  WriteIntegerToStream(p_stream, Npoints);
}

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
  arete1 = ReadReelFromStream(p_stream, p_reelType);
  arete2 = ReadReelFromStream(p_stream, p_reelType);
  arete3 = ReadReelFromStream(p_stream, p_reelType);
  dessinerCentre = ReadBooleanFromStream(p_stream);
}

void t_pCube::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, arete1);
  WriteReelToStream(p_stream, p_reelType, arete2);
  WriteReelToStream(p_stream, p_reelType, arete3);
  WriteBooleanToStream(p_stream, dessinerCentre);
}

bool t_pCube::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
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
  largeur = ReadReelFromStream(p_stream, p_reelType);
  nbCases = ReadIntegerAtMostFromStream(p_stream, kNbCasesMaxCarre);
  GrilleSeule = ReadBooleanFromStream(p_stream);
}

void t_pCarre::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteReelToStream(p_stream, p_reelType, largeur);
  WriteIntegerToStream(p_stream, nbCases);
  WriteBooleanToStream(p_stream, GrilleSeule);
}

bool t_pCarre::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_Longueur) return false;
  largeur = lireReelSolidesParams(p_ligne);
  return true;
}
