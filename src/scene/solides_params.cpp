#include "scene/solides_params.h"

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"

namespace {

float lireReelSolidesParams(std::string& p_ligne) { return LireReelApresEgalPoint(p_ligne, true, true, 0); }

}  // namespace

// ---- t_pCone

namespace {

// The fields after the base block, in stream order.
template <class Flux, class Bloc>
void parcourirCone(Flux& f, Bloc& m) {
  f.R(m.CoeffDilaHoriz);
  f.R(m.CoeffDilaVerti);
  f.R(m.Longueur);
  f.P(m.SectionBase);
  f.P(m.SectionSommet);
  f.IMax(m.Npoints, kNpointsMaxCone);
}

}  // namespace

t_pCone::t_pCone(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCone(f, *this);
}

void t_pCone::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCone(f, *this);
}

std::unique_ptr<t_pElt> t_pCone::get_copy() const { return std::make_unique<t_pCone>(*this); }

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

namespace {

// The fields after the base block, in stream order.
template <class Flux, class Bloc>
void parcourirCube(Flux& f, Bloc& m) {
  f.R(m.arete1);
  f.R(m.arete2);
  f.R(m.arete3);
  f.B(m.dessinerCentre);
}

}  // namespace

t_pCube::t_pCube(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCube(f, *this);
}

void t_pCube::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCube(f, *this);
}

std::unique_ptr<t_pElt> t_pCube::get_copy() const { return std::make_unique<t_pCube>(*this); }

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

namespace {

// The fields after the base block, in stream order.
template <class Flux, class Bloc>
void parcourirCarre(Flux& f, Bloc& m) {
  f.R(m.largeur);
  f.IMax(m.nbCases, kNbCasesMaxCarre);
  f.B(m.GrilleSeule);
}

}  // namespace

t_pCarre::t_pCarre(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCarre(f, *this);
}

void t_pCarre::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirCarre(f, *this);
}

std::unique_ptr<t_pElt> t_pCarre::get_copy() const { return std::make_unique<t_pCarre>(*this); }

bool t_pCarre::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_Longueur) return false;
  largeur = lireReelSolidesParams(p_ligne);
  return true;
}
