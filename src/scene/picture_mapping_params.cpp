// The picture mapping's parameter block: defaults, record and DES readers.

#include <algorithm>

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "scene/des_valeurs.h"
#include "scene/noms_fichiers.h"
#include "scene/picture_mapping.h"

namespace {

// A count read from a text line is capped at the line's length: each value needs at
// least a character, so a larger count only asks for zeros, and a damaged count could
// otherwise make a huge allocation.
int32_t compteBorne(int32_t p_nb, const std::string& p_ligne) {
  return std::clamp<int32_t>(p_nb, 0, int32_t(std::min<size_t>(p_ligne.size(), INT32_MAX)));
}

// A point count and that many (x, y) pairs.
void lireForme(std::string& p_ligne, t_polygone_2d& pv_forme) {
  const int32_t nb = compteBorne(PrendreEntierDES(p_ligne), p_ligne);
  for (int32_t i = 0; i < nb; ++i) {
    const float x = PrendreReelDES(p_ligne);
    const float y = PrendreReelDES(p_ligne);
    pv_forme.ajouter({x, y});
  }
}

// The mapping's fields after the base block, in stream order; no stamp gates.
template <class Flux, class Bloc>
void parcourirPictureMapping(Flux& f, Bloc& m) {
  f.R(m.diago);
  f.etendu(m.ListPolyShape);
  f.etendu(m.CadreMappedOnPicture);
  f.L(m.PictureFilename);
  f.L(m.chemin);
  for (auto* couleur : {&m.PressureFileGeneratorMaxColor, &m.PressureFileGeneratorMinColor}) {
    if constexpr (Flux::kLecture) couleur->ReadFromStream(f.stream, f.version);
    else couleur->WriteToStream(f.stream, f.version);
  }
  f.R(m.PressureFileGeneratorMaxValue);
  f.R(m.PressureFileGeneratorMinValue);
  f.I(m.PressureFileGeneratorDefHoriz);
  f.I(m.PressureFileGeneratorDefVert);
}

}  // namespace

t_pPictureMapping::t_pPictureMapping() {
  teinte = {180, 180, 180};
  for (const t_vect2& coin : kCadreImageDefaut) CadreMappedOnPicture.ajouter(coin);
}

t_pPictureMapping::t_pPictureMapping(const t_pPictureMapping& p_source) = default;

t_pPictureMapping::t_pPictureMapping(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pPictureMapping::ParcourirChamps(t_LectureEnregistrement& f) {
  parcourirPictureMapping(f, *this);
}

void t_pPictureMapping::ParcourirChamps(t_EcritureEnregistrement& f) const {
  parcourirPictureMapping(f, *this);
}

void t_pPictureMapping::DES_InitFromLigneDescription(std::string& p_ligne) {
  CadreMappedOnPicture.vider();
  CouperAvantParenthese(p_ligne);
  lireForme(p_ligne, CadreMappedOnPicture);

  const std::string nom = LireJetonParentheses(p_ligne);
  if (nom.empty())
    PictureFilename = chemin;
  else if (chemin.empty())
    PictureFilename = nom;
  else
    PictureFilename = AvecDelimiteurFinal(chemin) + nom;

  // Colours and definitions land in a byte, as the reader gives them.
  auto lireOctet = [&](uint8_t p_defaut) { return uint8_t(LireEntierApresEgal(p_ligne, p_defaut)); };
  auto lireCouleur = [&](t_coulRGB& c) {
    c.R = lireOctet(0);
    c.G = lireOctet(0);
    c.B = lireOctet(0);
  };
  lireCouleur(PressureFileGeneratorMaxColor);
  PressureFileGeneratorMaxValue = PrendreReelDES(p_ligne);
  lireCouleur(PressureFileGeneratorMinColor);
  PressureFileGeneratorMinValue = PrendreReelDES(p_ligne);
  PressureFileGeneratorDefHoriz = lireOctet(20);
  PressureFileGeneratorDefVert = lireOctet(40);
}

bool t_pPictureMapping::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                          bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_Longueur:
    case pa_tailleancragesinduits:
      diago = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    case pa_sectionsCustom: {
      p_suiteSaisie = FinitPar('/', p_ligne);
      const int32_t nb = CompterParentheses(p_ligne);
      CouperAvantParenthese(p_ligne);
      for (int32_t i = 0; i < nb; ++i) {
        auto forme = std::make_unique<t_polygone_2d>();
        lireForme(p_ligne, *forme);
        ListPolyShape.Ajouter(std::move(forme));
      }
      return true;
    }
    default:
      return false;
  }
}
