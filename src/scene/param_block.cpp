// The base parameter block: record stream and DES line reader.

#include "scene/param_block.h"

#include <numbers>
#include <stdexcept>
#include <typeinfo>

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

// ---- Records ---------------------------------------------------------------------------

namespace {

// Job information: six texts (the real width plays no part); the stamp gates none of
// them.
template <class Flux, class Dossier>
void parcourirDossier(Flux& f, Dossier& d) {
  // The order of this list is both the stream layout and the order of the texts on a DES job line,
  // since t_LectureDES goes through the same walk. Moving an entry changes both formats.
  for (auto* texte : {&d.id, &d.id_OF, &d.id_client, &d.description_client, &d.date, &d.notes})
    f.L(*texte);
}

template <class Flux, class Deplacement>
void parcourirDeplaPoint(Flux& f, Deplacement& d) {
  // One integer and three reals: parcourirBlocBase counts on this size when it checks the number
  // of records, so a field added here must be added there too.
  f.I(d.indice);
  f.R(d.decX);
  f.R(d.decY);
  f.R(d.decZ);
}

template <class Flux, class Pan>
void parcourirPanCoupe(Flux& f, Pan& c) {
  // An integer, four reals and an integer, in the order used by the stream and by each DES group;
  // the minimum size given in parcourirBlocBase depends on it.
  f.I(c.indiceNoeud);
  f.R(c.Dx);
  f.R(c.Dy);
  f.R(c.Dz);
  f.R(c.rayon);
  f.I(c.nb_Pans);
}

}  // namespace

void t_infos_dossier::ReadFromStream(TStream& p_stream, const t_chaine8& p_version) {
  t_LectureEnregistrement f{p_stream, p_version, rtSingle};
  parcourirDossier(f, *this);
}

void t_infos_dossier::WriteToStream(TStream& p_stream, const t_chaine8& p_version) const {
  t_EcritureEnregistrement f{p_stream, p_version, rtSingle};
  parcourirDossier(f, *this);
}

void t_deplaPoint::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirDeplaPoint(f, *this);
}

void t_deplaPoint::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirDeplaPoint(f, *this);
}

void t_panCoupe::ReadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                t_ReelTypeEnum p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirPanCoupe(f, *this);
}

void t_panCoupe::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirPanCoupe(f, *this);
}

namespace {

// An Int32 count followed by that many records; the count is checked against the bytes
// left before anything is reserved.
template <class Flux, class Tableau, class Element>
void parcourirTableau(Flux& f, Tableau& p_tableau, int64_t p_octetsParElement, Element p_element) {
  // The direction is settled at compile time, so the writing version never has to compile an
  // assignment to a const array.
  if constexpr (Flux::kLecture) {
    const int32_t nb = ReadIntegerFromStream(f.stream);
    f.verifierNombre(nb, p_octetsParElement);
    // Reading replaces the former content with default records, which the common loop below then
    // fills in place.
    p_tableau.assign(static_cast<size_t>(nb), {});
  } else {
    WriteIntegerToStream(f.stream, int32_t(p_tableau.size()));
  }
  for (auto& element : p_tableau) p_element(f, element);
}

// The line asks for its value to go on over the next line.
bool DemandeSuite(const std::string& p_ligne) { return FinitPar('/', p_ligne); }

float LireReelParamBlock(std::string& p_ligne, float p_defaut) {
  return LireReelApresEgalPoint(p_ligne, true, true, p_defaut);
}

int32_t LireEntier(std::string& p_ligne, int32_t p_defaut) {
  return LireEntierApresEgalOption(p_ligne, false, p_defaut, true);
}

// Each component takes the next number of the line; one that cannot be read gets p_defaut on its
// own, without affecting the others.
t_vect3 LireVect3(std::string& p_ligne, float p_defaut) {
  t_vect3 v;
  for (float& c : v) c = LireReelParamBlock(p_ligne, p_defaut);
  return v;
}

// The DES direction of the job and list record walks: the same fields in the same order,
// taken from the line (numbers after "=" or a separator, 0 when unreadable; texts between
// parentheses).
struct t_LectureDES {
  // A reference to the caller's string: each read takes its value off that string, so the next
  // read finds the following one.
  std::string& ligne;

  void I(int32_t& v) { v = LireEntier(ligne, 0); }
  void R(float& v) { v = LireReelParamBlock(ligne, 0); }
  void L(std::string& v) { v = LireJetonParentheses(ligne); }
};

// One record per parenthesised group of the line, each appended, so that a list can go
// on over several lines ("/" at the end asks for the next one).
template <class Element, class Parcours>
void lireListeDES(std::string& p_ligne, bool& p_suiteSaisie, std::vector<Element>& p_liste,
                  Parcours p_parcourir) {
  // The end of the line and the number of groups are looked at first, because the cut and the
  // reads below consume the string.
  p_suiteSaisie = DemandeSuite(p_ligne);
  const int32_t nb = CompterParentheses(p_ligne);
  CouperAvantParenthese(p_ligne);
  t_LectureDES f{p_ligne};
  // Records are added after those already in the list. The line "(1,0,0,5)(2,0,0,5)/" appends two
  // displacements and sets p_suiteSaisie, and the next line goes on with the same list.
  for (int32_t i = 0; i < nb; ++i) {
    Element element;
    p_parcourir(f, element);
    p_liste.push_back(element);
  }
}

}  // namespace

// ---- t_pElt ----------------------------------------------------------------------------

namespace {

// The base block's fields in stream order; the stamp gates none of them.
template <class Flux, class Bloc>
void parcourirBlocBase(Flux& f, Bloc& b) {
  // One walk serves reading and writing, so the two cannot drift apart. Only the fields with
  // stream functions of their own need a compile-time choice of direction.
  if constexpr (Flux::kLecture) b.teinte.ReadFromStream(f.stream, f.version);
  else b.teinte.WriteToStream(f.stream, f.version);
  f.Y(b.alpha);
  if constexpr (Flux::kLecture) b.coulSpec = ReadCoul4FromStream(f.stream);
  else WriteCoul4ToStream(f.stream, b.coulSpec);
  f.V3(b.posi);
  f.V3(b.angles);
  f.V3(b.distorsion);
  f.B(b.intersections);
  f.B(b.Developpement);
  f.B(b.Ecrire3DP);
  f.B(b.Symetrique);
  f.L(b.nom);
  f.B(b.visible);
  parcourirDossier(f, b.infos_dossier);
  const int64_t reel = int64_t(ReelSize(f.reelType));
  // The smallest record is an Int32 and three reals, 16 bytes with 4-byte reals; the count read is
  // tested against that size before the array is allocated.
  parcourirTableau(f, b.deplaPoints, 4 + 3 * reel,
                   [](Flux& g, auto& d) { parcourirDeplaPoint(g, d); });
  // Two integers and four reals make 24 bytes with 4-byte reals.
  parcourirTableau(f, b.PansCoupes, 4 + 4 * reel + 4,
                   [](Flux& g, auto& c) { parcourirPanCoupe(g, c); });
}

}  // namespace

// Only the common fields are read here. A derived block reads its own fields after this
// constructor, as t_pMesh does.
t_pElt::t_pElt(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirBlocBase(f, *this);
}

void t_pElt::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  parcourirBlocBase(f, *this);
}

// The base block's fields are all handled by parcourirBlocBase, so there is nothing left for this
// walk, and LireChampsPropres and EcrireChampsPropres move no data for a plain t_pElt.
void t_pElt::ParcourirChamps(t_LectureEnregistrement& /*f*/) {}

void t_pElt::ParcourirChamps(t_EcritureEnregistrement& /*f*/) const {}

void t_pElt::LireChampsPropres(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType) {
  t_LectureEnregistrement f{p_stream, p_version, p_reelType};
  ParcourirChamps(f);
}

void t_pElt::EcrireChampsPropres(TStream& p_stream, const t_chaine8& p_version,
                                 t_ReelTypeEnum p_reelType) const {
  t_EcritureEnregistrement f{p_stream, p_version, p_reelType};
  ParcourirChamps(f);
}

std::unique_ptr<t_pElt> t_pElt::get_copy() const {
  // A derived block that provides no copy of its own would be cut down to its t_pElt part and lose
  // its fields without notice; the type test turns that into an exception.
  if (typeid(*this) != typeid(t_pElt))
    throw std::logic_error(std::string("get_copy is not provided by ") + typeid(*this).name());
  return std::make_unique<t_pElt>(*this);
}

// A plain block has no description to read, so the line is ignored; blocks that have one, like
// t_pMesh, override this.
void t_pElt::DES_InitFromLigneDescription(std::string& /*p_ligne*/) {}

// The result tells whether the parameter is known, not whether its value could be read.
// p_suiteSaisie is written only for the description and the two lists, and keeps the caller's
// value otherwise.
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
      // The text holds degrees and the block radians, with the second angle changing sign:
      // (90,45,0) becomes about (1.5708,-0.7854,0). The product is made in double and narrowed at
      // the end.
      angles = {float(degres[0] * kRadiansParDegre), float(-degres[1] * kRadiansParDegre),
                float(degres[2] * kRadiansParDegre)};
      return true;
    }
    case pa_description:
      // Tested before the description is read, since reading takes values off the line.
      p_suiteSaisie = DemandeSuite(p_ligne);
      DES_InitFromLigneDescription(p_ligne);
      return true;
    // Both parameters fill the same field, so the later line wins.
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
      // A line that stops after the three colour values gets alpha 255, then 0.95 three times and
      // 0.99 for coulSpec. Integers outside 0 to 255 wrap: 256 becomes 0.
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
      // The word is compared with capitals. An unknown one changes no flag and still counts as
      // handled.
      if (mot == "DEVELOPPEMENT") Developpement = true;
      else if (mot == "INTERSECTIONS") intersections = true;
      else if (mot == "ECRIRE3DP") Ecrire3DP = true;
      else if (mot == "SYMETRIQUE") Symetrique = true;
      return true;
    }
    // Accepted without reading anything, so that the caller does not take it for an unknown
    // parameter.
    case pa_ronds:
      return true;
    case pa_dossier: {
      CouperAvantParenthese(p_ligne);
      // The job texts are filled by the same walk as the stream record, hence in the same order.
      t_LectureDES f{p_ligne};
      parcourirDossier(f, infos_dossier);
      return true;
    }
    case pa_distorsion:
      CouperAvantParenthese(p_ligne);
      distorsion = LireVect3(p_ligne, 0);
      return true;
    // Several lines add up here, whereas reading from a stream replaces the list.
    case pa_deplaPoints:
      lireListeDES(p_ligne, p_suiteSaisie, deplaPoints,
                   parcourirDeplaPoint<t_LectureDES, t_deplaPoint>);
      return true;
    case pa_PansCoupes:
      lireListeDES(p_ligne, p_suiteSaisie, PansCoupes,
                   parcourirPanCoupe<t_LectureDES, t_panCoupe>);
      return true;
    case pa_visible:
      // Only the text "1" makes the element visible; any other value, an empty one included, hides
      // it.
      visible = LireTexteApresEgal(p_ligne, true) == "1";
      return true;
    // The line is left untouched, so a caller that gets false can still read it in its own way.
    default:
      return false;
  }
}

// The base block does not store this flag: whatever is set here,
// Get_ExcludedFromTrimmingPreProcess answers false.
void t_pElt::Set_ExcludedFromTrimmingPreProcess(bool /*p_ExcludedFromTrimmingPreProcess*/) {}

bool t_pElt::Get_ExcludedFromTrimmingPreProcess() const { return false; }
