// The base parameter block: record stream and DES line reader.

#include "scene/param_block.h"

#include <numbers>
#include <stdexcept>
#include <typeinfo>

#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

// ---- Records ---------------------------------------------------------------------------

void t_infos_dossier::ReadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/) {
  id = ReadStringFromStream(p_stream);
  id_OF = ReadStringFromStream(p_stream);
  id_client = ReadStringFromStream(p_stream);
  description_client = ReadStringFromStream(p_stream);
  date = ReadStringFromStream(p_stream);
  notes = ReadStringFromStream(p_stream);
}

void t_infos_dossier::WriteToStream(TStream& p_stream, const t_chaine8& /*p_version*/) const {
  WriteStringToStream(p_stream, id);
  WriteStringToStream(p_stream, id_OF);
  WriteStringToStream(p_stream, id_client);
  WriteStringToStream(p_stream, description_client);
  WriteStringToStream(p_stream, date);
  WriteStringToStream(p_stream, notes);
}

void t_deplaPoint::ReadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                  t_ReelTypeEnum p_reelType) {
  indice = ReadIntegerFromStream(p_stream);
  decX = ReadReelFromStream(p_stream, p_reelType);
  decY = ReadReelFromStream(p_stream, p_reelType);
  decZ = ReadReelFromStream(p_stream, p_reelType);
}

void t_deplaPoint::WriteToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                 t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, indice);
  WriteReelToStream(p_stream, p_reelType, decX);
  WriteReelToStream(p_stream, p_reelType, decY);
  WriteReelToStream(p_stream, p_reelType, decZ);
}

void t_panCoupe::ReadFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                t_ReelTypeEnum p_reelType) {
  indiceNoeud = ReadIntegerFromStream(p_stream);
  Dx = ReadReelFromStream(p_stream, p_reelType);
  Dy = ReadReelFromStream(p_stream, p_reelType);
  Dz = ReadReelFromStream(p_stream, p_reelType);
  rayon = ReadReelFromStream(p_stream, p_reelType);
  nb_Pans = ReadIntegerFromStream(p_stream);
}

void t_panCoupe::WriteToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                               t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, indiceNoeud);
  WriteReelToStream(p_stream, p_reelType, Dx);
  WriteReelToStream(p_stream, p_reelType, Dy);
  WriteReelToStream(p_stream, p_reelType, Dz);
  WriteReelToStream(p_stream, p_reelType, rayon);
  WriteIntegerToStream(p_stream, nb_Pans);
}

namespace {

// An Int32 count followed by that many records; the count is checked against the bytes
// left before anything is reserved.
template <typename T>
std::vector<T> LireTableau(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType, int64_t p_octetsParElement) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, p_octetsParElement);
  std::vector<T> tableau(static_cast<size_t>(nb));
  for (T& element : tableau) element.ReadFromStream(p_stream, p_version, p_reelType);
  return tableau;
}

template <typename T>
void EcrireTableau(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                   const std::vector<T>& p_tableau) {
  WriteIntegerToStream(p_stream, int32_t(p_tableau.size()));
  for (const T& element : p_tableau) element.WriteToStream(p_stream, p_version, p_reelType);
}

// The line asks for its value to go on over the next line.
bool DemandeSuite(const std::string& p_ligne) { return FinitPar('/', p_ligne); }

float LireReelParamBlock(std::string& p_ligne, float p_defaut) {
  return LireReelApresEgalPoint(p_ligne, true, true, p_defaut);
}

int32_t LireEntier(std::string& p_ligne, int32_t p_defaut) {
  return LireEntierApresEgalOption(p_ligne, false, p_defaut, true);
}

t_vect3 LireVect3(std::string& p_ligne, float p_defaut) {
  t_vect3 v;
  for (float& c : v) c = LireReelParamBlock(p_ligne, p_defaut);
  return v;
}

}  // namespace

// ---- t_pElt ----------------------------------------------------------------------------

t_pElt::t_pElt(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  teinte.ReadFromStream(p_stream, p_version);
  alpha = ReadByteFromStream(p_stream);
  coulSpec = ReadCoul4FromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, posi);
  ReadVect3FromStream(p_stream, p_reelType, angles);
  ReadVect3FromStream(p_stream, p_reelType, distorsion);
  intersections = ReadBooleanFromStream(p_stream);
  Developpement = ReadBooleanFromStream(p_stream);
  Ecrire3DP = ReadBooleanFromStream(p_stream);
  Symetrique = ReadBooleanFromStream(p_stream);
  nom = ReadStringFromStream(p_stream);
  visible = ReadBooleanFromStream(p_stream);
  infos_dossier.ReadFromStream(p_stream, p_version);
  const int64_t reel = int64_t(ReelSize(p_reelType));
  deplaPoints = LireTableau<t_deplaPoint>(p_stream, p_version, p_reelType, 4 + 3 * reel);
  PansCoupes = LireTableau<t_panCoupe>(p_stream, p_version, p_reelType, 4 + 4 * reel + 4);
}

void t_pElt::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  teinte.WriteToStream(p_stream, p_version);
  WriteByteToStream(p_stream, alpha);
  WriteCoul4ToStream(p_stream, coulSpec);
  WriteVect3ToStream(p_stream, p_reelType, posi);
  WriteVect3ToStream(p_stream, p_reelType, angles);
  WriteVect3ToStream(p_stream, p_reelType, distorsion);
  WriteBooleanToStream(p_stream, intersections);
  WriteBooleanToStream(p_stream, Developpement);
  WriteBooleanToStream(p_stream, Ecrire3DP);
  WriteBooleanToStream(p_stream, Symetrique);
  WriteStringToStream(p_stream, nom);
  WriteBooleanToStream(p_stream, visible);
  infos_dossier.WriteToStream(p_stream, p_version);
  EcrireTableau(p_stream, p_version, p_reelType, deplaPoints);
  EcrireTableau(p_stream, p_version, p_reelType, PansCoupes);
}

std::unique_ptr<t_pElt> t_pElt::get_copy() const {
  if (typeid(*this) != typeid(t_pElt))
    throw std::logic_error(std::string("get_copy is not provided by ") + typeid(*this).name());
  return std::make_unique<t_pElt>(*this);
}

void t_pElt::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

bool t_pElt::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                               bool& p_suiteSaisie) {
  switch (p_param) {
    case pa_position:
      CouperAvantParenthese(p_ligne);
      posi = LireVect3(p_ligne, 0);
      return true;
    case pa_angles: {
      CouperAvantParenthese(p_ligne);
      const t_vect3 degres = LireVect3(p_ligne, 0);
      constexpr double kRadiansParDegre = std::numbers::pi / 180.0;
      angles = {float(degres[0] * kRadiansParDegre), float(-degres[1] * kRadiansParDegre),
                float(degres[2] * kRadiansParDegre)};
      return true;
    }
    case pa_description:
      p_suiteSaisie = DemandeSuite(p_ligne);
      DES_InitFromLigneDescription(p_ligne);
      return true;
    case pa_ref:
    case pa_nom:
      nom = LireTexteApresEgal(p_ligne, false);
      return true;
    case pa_couleur: {
      CouperAvantParenthese(p_ligne);
      // Each integer lands in a byte, as the fields are bytes.
      teinte.R = uint8_t(LireEntier(p_ligne, 0));
      teinte.G = uint8_t(LireEntier(p_ligne, 0));
      teinte.B = uint8_t(LireEntier(p_ligne, 0));
      alpha = uint8_t(LireEntier(p_ligne, 255));
      coulSpec[0] = LireReelParamBlock(p_ligne, 0.95f);
      coulSpec[1] = LireReelParamBlock(p_ligne, 0.95f);
      coulSpec[2] = LireReelParamBlock(p_ligne, 0.95f);
      coulSpec[3] = LireReelParamBlock(p_ligne, 0.99f);
      return true;
    }
    case pa_code: {
      // A code line only ever sets a flag: the flags of several lines add up.
      const std::string mot = LireMotApresEgal(p_ligne, true, true, true);
      if (mot == "DEVELOPPEMENT") Developpement = true;
      else if (mot == "INTERSECTIONS") intersections = true;
      else if (mot == "ECRIRE3DP") Ecrire3DP = true;
      else if (mot == "SYMETRIQUE") Symetrique = true;
      return true;
    }
    case pa_ronds:
      return true;
    case pa_dossier:
      CouperAvantParenthese(p_ligne);
      infos_dossier.id = LireJetonParentheses(p_ligne);
      infos_dossier.id_OF = LireJetonParentheses(p_ligne);
      infos_dossier.id_client = LireJetonParentheses(p_ligne);
      infos_dossier.description_client = LireJetonParentheses(p_ligne);
      infos_dossier.date = LireJetonParentheses(p_ligne);
      infos_dossier.notes = LireJetonParentheses(p_ligne);
      return true;
    case pa_distorsion:
      CouperAvantParenthese(p_ligne);
      distorsion = LireVect3(p_ligne, 0);
      return true;
    case pa_deplaPoints: {
      // Appended, so that a list can go on over several lines.
      p_suiteSaisie = DemandeSuite(p_ligne);
      const int32_t nb = CompterParentheses(p_ligne);
      CouperAvantParenthese(p_ligne);
      for (int32_t i = 0; i < nb; ++i) {
        t_deplaPoint d;
        d.indice = LireEntier(p_ligne, 0);
        d.decX = LireReelParamBlock(p_ligne, 0);
        d.decY = LireReelParamBlock(p_ligne, 0);
        d.decZ = LireReelParamBlock(p_ligne, 0);
        deplaPoints.push_back(d);
      }
      return true;
    }
    case pa_PansCoupes: {
      p_suiteSaisie = DemandeSuite(p_ligne);
      const int32_t nb = CompterParentheses(p_ligne);
      CouperAvantParenthese(p_ligne);
      for (int32_t i = 0; i < nb; ++i) {
        t_panCoupe c;
        c.indiceNoeud = LireEntier(p_ligne, 0);
        c.Dx = LireReelParamBlock(p_ligne, 0);
        c.Dy = LireReelParamBlock(p_ligne, 0);
        c.Dz = LireReelParamBlock(p_ligne, 0);
        c.rayon = LireReelParamBlock(p_ligne, 0);
        c.nb_Pans = LireEntier(p_ligne, 0);
        PansCoupes.push_back(c);
      }
      return true;
    }
    case pa_visible:
      visible = LireTexteApresEgal(p_ligne, true) == "1";
      return true;
    default:
      return false;
  }
}

void t_pElt::Set_ExcludedFromTrimmingPreProcess(bool /*p_ExcludedFromTrimmingPreProcess*/) {}

bool t_pElt::Get_ExcludedFromTrimmingPreProcess() const { return false; }
