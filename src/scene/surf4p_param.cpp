// The cloth surface's parameter block: record stream and DES text.

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "scene/des_valeurs.h"
#include "scene/surf4p.h"

namespace {

// A point count the DES text cannot mean: the sheet needs at least two points.
constexpr int32_t kNbPointMinDES = 1;
constexpr int32_t kNbPointDefaut = 11;

// A curve's three reals.
template <class Flux, class Courbe>
void parcourirCourbeSurf4P(Flux& f, Courbe& c) {
  f.R(c.va);
  f.R(c.po);
  f.R(c.angle);
}

// Callers rely on successive calls taking successive values off p_ligne, so the order of the calls
// is the order of the text.
float LireReelDES(std::string& p_ligne) { return LireReelApresEgalPoint(p_ligne, true, true, 0); }

// The surface's fields after the base block, in stream order; no stamp gates.
template <class Flux, class Bloc>
void parcourirSurf4P(Flux& f, Bloc& m) {
  // nb_cout is passed with a ceiling and nb_point without one, because ConstruireMaillage itself
  // cuts the points to 501 per line. Reading and writing share this walk, so a field moved here
  // moves in both directions.
  f.IMax(m.nb_cout, t_pSurf4P::kNbCoutMax);
  f.I(m.nb_point);
  for (auto* c : {&m.Ha, &m.Ba, &m.C1, &m.C2, &m.Ge}) parcourirCourbeSurf4P(f, *c);
  f.R(m.PoGeHa);
  f.R(m.PoGeBa);
  for (auto* nom : {&m.NomH1, &m.NomH2, &m.NomB1, &m.NomB2, &m.NomH1Interne, &m.NomH2Interne,
                    &m.NomB1Interne, &m.NomB2Interne})
    f.L(*nom);
}

}  // namespace

t_pSurf4P::t_pSurf4P(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pSurf4P::ParcourirChamps(t_LectureEnregistrement& f) { parcourirSurf4P(f, *this); }

void t_pSurf4P::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirSurf4P(f, *this); }

// Reads the values in the order LigneDescriptionDES writes them. A curve given as 12, 40, 90
// becomes va 0.12, po 0.4 and an angle of pi/2.
void t_pSurf4P::DES_InitFromLigneDescription(std::string& p_ligne) {
  for (t_courbeSxP* c : {&Ha, &Ba, &C1, &C2, &Ge}) {
    c->va = LireReelDES(p_ligne) / 100;
    c->po = LireReelDES(p_ligne) / 100;
    c->angle = DegresEnRadiansDES(LireReelDES(p_ligne));
  }
  PoGeHa = LireReelDES(p_ligne) / 100;
  PoGeBa = LireReelDES(p_ligne) / 100;
  // Zero is a usable count: ConstruireMaillage then skips its cross curves and joins the bottom
  // edge straight to the top edge. A count of 1500 therefore gives a single strip.
  nb_cout = LireEntierApresEgalOption(p_ligne, false, 0, true);
  // Too large a count reads as an unreadable one.
  if (nb_cout > kNbCoutMax) nb_cout = 0;
  nb_point = LireEntierApresEgalOption(p_ligne, false, 0, true);
  // A count of 1 becomes 11, while 2 is kept as the smallest that makes a line.
  if (nb_point <= kNbPointMinDES) nb_point = kNbPointDefaut;
}

// The base block gets the first chance at each parameter; what it declines is refused here too,
// unless it is the installation line.
bool t_pSurf4P::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                  bool& p_suiteSaisie) {
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  if (p_param != pa_installation) return false;
  CouperAvantParenthese(p_ligne);
  // Names are assigned by position, the four elements before their four anchorages, as
  // LigneInstallationDES writes them.
  for (std::string* nom : {&NomH1, &NomH2, &NomB1, &NomB2, &NomH1Interne, &NomH2Interne,
                           &NomB1Interne, &NomB2Interne})
    *nom = LireJetonParentheses(p_ligne);
  return true;
}

// Widening to double before the product avoids a second rounding to float in the written text. The
// factor 100 undoes the division made on reading.
std::string t_pSurf4P::LigneDescriptionDES() const {
  std::vector<std::string> valeurs;
  for (const t_courbeSxP* c : {&Ha, &Ba, &C1, &C2, &Ge}) {
    valeurs.push_back(ReelToStrPoint(double(c->va) * 100));
    valeurs.push_back(ReelToStrPoint(double(c->po) * 100));
    valeurs.push_back(ReelToStrPoint(RadiansEnDegresDES(c->angle)));
  }
  valeurs.push_back(ReelToStrPoint(double(PoGeHa) * 100));
  valeurs.push_back(ReelToStrPoint(double(PoGeBa) * 100));
  valeurs.push_back(std::to_string(nb_cout));
  valeurs.push_back(std::to_string(nb_point));
  return "description=(" + JoindreDES(valeurs, ", ") + ")";
}

// Passes the eight names on even when some are blank, because the reader tells them apart by
// position alone.
std::string t_pSurf4P::LigneInstallationDES() const {
  return "installation=(" +
         JoindreDES({NomH1, NomH2, NomB1, NomB2, NomH1Interne, NomH2Interne, NomB1Interne,
                     NomB2Interne},
                    ", ") +
         ")";
}
