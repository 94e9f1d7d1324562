// The cable's parameter block: defaults, copy, stream record, DES readers and the DES
// texts of its own anchorages and of its description.

#include <string>

#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "scene/cable.h"
#include "scene/des_valeurs.h"
#include "scene/element_rig_outils.h"

namespace {

// The two margins entered the record with the format of this date.
constexpr const char* kVersionMarges = "11062025";

// Multiplied in on reading and divided out on writing, so both directions must share this one
// constant: a written 0.00007854 is held as 78.54.
constexpr float kFacteurAire = 1e6f;        // area held in mm² against m² in DES text
constexpr float kFacteurTorsion = 1e10f;    // torsional constant likewise

// The emptiness test comes first because front() on an empty string is undefined. An empty text
// answers false, so the anchorage reader treats a used-up line like one that doesn't start with
// ')'.
bool commencePar(const std::string& p_texte, char p_caractere) {
  return !p_texte.empty() && p_texte.front() == p_caractere;
}

// A name that must stay one value of the description line.
std::string sansSeparateurs(std::string p_texte) {
  // Works on its own copy, so the block keeps its text. "A,B" becomes "A_B"; left alone, the comma
  // would shift each later value of the line by one place. Reading does not turn the underscore
  // back.
  for (char& c : p_texte)
    if (c == ',' || c == ';') c = '_';
  return p_texte;
}

// An index outside the list gives an empty name, which covers both the -1 that TexteDescription
// computes for a cable without points and a name list shorter than the points.
std::string ligneOuVideCableParam(const TStringList& p_liste, int32_t p_indice) {
  return p_indice >= 0 && p_indice < p_liste.Count() ? p_liste[p_indice] : std::string();
}

}  // namespace

// A new cable has two unnamed points, its first and its last, with both lists at the same length.
// Since CableIsLink and CableIsWeld count entries and not filled names, setting the type is enough
// to make it a link or a weld.
t_pCable::t_pCable() {
  teinte = {50, 50, 50};
  for (TStringList* liste : {&f_listeRefPt, &f_listeRefInternePt}) {
    liste->Add("");
    liste->Add("");
  }
}

namespace {

// The cable's fields after the base block, in stream order; the margins only in streams
// stamped after their date (absent: the defaults stay).
template <class Flux, class Bloc>
void parcourirCable(Flux& f, Bloc& m) {
  // One template serves reading and writing, with Bloc const when writing, so the two directions
  // can't drift apart. Moving, adding or removing a line changes the record both ways and puts
  // streams already written out of step; a new field needs a version guard like that of the
  // margins.
  f.liste(m.f_listePts);
  NomsEnregistrement(f, m.f_listeRefPt);
  NomsEnregistrement(f, m.f_listeRefInternePt);
  f.R(m.f_internalPointSize);
  f.liste(m.listePoints);
  NomsEnregistrement(f, m.listeNoms);
  f.drapeaux(m.listeRefPointsInverse);
  f.liste(m.listeCouleurs);
  f.drapeaux(m.listeCouleursDefault);
  f.R(m.f_diametreSection);
  // This flag is inherited, not declared in t_pCable, yet its place in the record is here, between
  // the diameter and the sub-element number.
  f.B(m.f_ExcludedFromTrimmingPreProcess);
  f.I(m.f_SubElementNumber);
  f.B(m.f_GenerateTrackOnCable);
  // auto* gives float* on reading and const float* on writing. The order of this list is the
  // stream order, and it differs from the description line, where the breaking load and the
  // rotation stiffness come near the end. The values go through unscaled.
  for (auto* reel : {&m.f_StructureSectionArea, &m.f_StructureTorsionalConstant,
                     &m.f_StructureYoungModulusGpa, &m.f_StructureShearModulusGpa,
                     &m.f_StructurePoissonRatio, &m.f_StructureMassDensity,
                     &m.f_StructureCableStiffnessN, &m.f_StructureCableRotationStiffnessNm,
                     &m.f_StructureCableMinBreakingLoadN, &m.f_StructureMasseLineaire})
    f.R(*reel);
  f.I(m.f_StructureCableType);
  f.I(m.f_StructureSolverMode);
  f.R(m.f_StructureCalculateDragCd0);
  f.I(m.f_StructureCalculateDragNGauss);
  f.I(m.f_StructureTrimmingMode);
  f.R(m.f_StructureTrimmingInitialStressN);
  f.R(m.f_StructureTrimmingInitialDeltaL);
  f.L(m.f_StructureCableReference);
  f.L(m.f_Qel_System);
  f.R(m.f_Qel_TargetLength);
  if (f.present(kVersionMarges)) {
    f.R(m.f_Qel_StartMarginForSubElems);
    f.R(m.f_Qel_EndMarginForSubElems);
  }
}

}  // namespace

t_pCable::t_pCable(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // Has to run in this body, once the member initialisers are done: called from the base
  // constructor, the values read would be overwritten by the defaults. The two unnamed points of
  // the default constructor are not added here, so the names come from the stream.
  LireChampsPropres(p_stream, p_version, p_reelType);
}

void t_pCable::ParcourirChamps(t_LectureEnregistrement& f) { parcourirCable(f, *this); }

void t_pCable::ParcourirChamps(t_EcritureEnregistrement& f) const { parcourirCable(f, *this); }

bool t_pCable::CableIsLink() const {
  // Type 3 satisfies this test and the weld test together. A cable with a middle point is neither,
  // whatever its type.
  return f_listeRefPt.Count() == 2 && (f_StructureCableType == 1 || f_StructureCableType == 3);
}

bool t_pCable::CableIsWeld() const {
  return f_listeRefPt.Count() == 2 && (f_StructureCableType == 2 || f_StructureCableType == 3);
}

bool t_pCable::AncrageCouleurElement(int32_t p_indice) const {
  // With flags {true, false} and a single colour, anchorage 0 follows its flag, anchorage 1 has no
  // colour of its own and anchorage 2 has no flag, so all three answer true. A false answer
  // therefore guarantees that listeCouleurs holds this index, which TexteAncragesInduits relies
  // on.
  if (p_indice < 0 || p_indice >= listeCouleursDefault.Count()) return true;
  if (listeCouleursDefault.GET_valeur(p_indice)) return true;
  return p_indice >= listeCouleurs.Count();
}

// ---- DES reading

void t_pCable::DES_InitFromLigneDescription(std::string& p_ligne) {
  // The default constructor has already put two unnamed points in the lists; without clearing, the
  // points read would be added after them.
  f_listeRefPt.Clear();
  f_listeRefInternePt.Clear();
  CouperAvantParenthese(p_ligne);
  // The line gives both end elements, then both end anchorages, then the count and the middle
  // pairs, so the far end waits in locals until the middles are in. "A, B, a, b, 1, M, m" becomes
  // the points A/a, M/m, B/b.
  const std::string refDebut = PrendreNomDES(p_ligne);
  const std::string refFin = PrendreNomDES(p_ligne);
  const std::string interneDebut = PrendreNomDES(p_ligne);
  const std::string interneFin = PrendreNomDES(p_ligne);
  const int32_t nbMilieu = PrendreEntierDES(p_ligne);
  f_listeRefPt.Add(refDebut);
  f_listeRefInternePt.Add(interneDebut);
  // A count beyond what the line holds stops with the line instead of piling up names.
  for (int32_t i = 0; i < nbMilieu && !p_ligne.empty(); ++i) {
    const size_t avant = p_ligne.size();
    const std::string ref = PrendreNomDES(p_ligne);
    // Nor does a name that takes no text: the count would only pile up empty names.
    if (p_ligne.size() == avant) break;
    // Added only after the progress test, and together with its anchorage, so the two lists keep
    // equal lengths even when the loop stops early.
    f_listeRefPt.Add(ref);
    f_listeRefInternePt.Add(PrendreNomDES(p_ligne));
  }
  // Outside the loop, so a wrong or cut-off middle count still leaves a cable with its two ends.
  f_listeRefPt.Add(refFin);
  f_listeRefInternePt.Add(interneFin);

  f_ExcludedFromTrimmingPreProcess = PrendreEntierDES(p_ligne) == 1;
  f_SubElementNumber = PrendreEntierDES(p_ligne);
  if (f_SubElementNumber <= 0) f_SubElementNumber = 1;
  f_GenerateTrackOnCable = PrendreEntierDES(p_ligne) == 1;
  f_StructureSectionArea = PrendreReelDES(p_ligne) * kFacteurAire;
  f_StructureTorsionalConstant = PrendreReelDES(p_ligne) * kFacteurTorsion;
  f_StructureYoungModulusGpa = PrendreReelDES(p_ligne);
  f_StructureShearModulusGpa = PrendreReelDES(p_ligne);
  f_StructurePoissonRatio = PrendreReelDES(p_ligne);
  f_StructureMassDensity = PrendreReelDES(p_ligne);
  f_diametreSection = PrendreReelDES(p_ligne);
  f_StructureCableStiffnessN = PrendreReelDES(p_ligne);
  f_StructureMasseLineaire = PrendreReelDES(p_ligne);
  f_StructureTrimmingMode = PrendreEntierDES(p_ligne);
  f_StructureTrimmingInitialStressN = PrendreReelDES(p_ligne);
  f_StructureTrimmingInitialDeltaL = PrendreReelDES(p_ligne);
  f_StructureCableReference = LireJetonParentheses(p_ligne);
  f_StructureCableType = PrendreEntierDES(p_ligne);
  f_Qel_System = LireJetonParentheses(p_ligne);
  // The fallback repeats the member's initialiser, so a line that ends before this value gives the
  // same target length as a new cable. The 5 passed for f_StructureCalculateDragNGauss works the
  // same way; change each pair together.
  f_Qel_TargetLength = PrendreReelDES(p_ligne, -1000000);
  f_StructureSolverMode = PrendreEntierDES(p_ligne);
  f_StructureCalculateDragCd0 = PrendreReelDES(p_ligne);
  f_StructureCalculateDragNGauss = PrendreEntierDES(p_ligne, 5);
  f_StructureCableMinBreakingLoadN = PrendreReelDES(p_ligne);
  f_StructureCableRotationStiffnessNm = PrendreReelDES(p_ligne);
  f_Qel_StartMarginForSubElems = PrendreReelDES(p_ligne);
  f_Qel_EndMarginForSubElems = PrendreReelDES(p_ligne);
}

bool t_pCable::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                 bool& p_suiteSaisie) {
  // The base reader goes first, and a parameter it accepts never reaches the switch. False tells
  // the caller that neither level knew the parameter.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_ancragesinduits: {
      p_suiteSaisie = FinitPar('/', p_ligne);
      // Counted before the loop, because reading a group consumes the line. The lists are not
      // cleared, so the groups of a continuation line join those already read.
      const int32_t nbGroupes = CompterParentheses(p_ligne);
      for (int32_t i = 0; i < nbGroupes; ++i) {
        CouperAvantParenthese(p_ligne);
        const std::string nom = PrendreNomDES(p_ligne);
        t_vect3 point;
        for (float& c : point) c = PrendreReelDES(p_ligne);
        p_ligne = Trim(p_ligne);
        bool inverse = false;
        // The direction flag and the colour are optional, and a ')' in front means the group ends
        // here. The trims matter because only the first character is tested. "(P,2.5,0,0,1)" is
        // measured from the last point and takes the element colour.
        if (!commencePar(p_ligne, ')')) inverse = PrendreEntierDES(p_ligne) == 1;
        p_ligne = Trim(p_ligne);
        bool couleurDefaut = true;
        t_coul4Byte couleur{0, 0, 0, 0};
        if (!commencePar(p_ligne, ')')) {
          couleurDefaut = LireBoolApresEgal(p_ligne, false, false);
          for (uint8_t& octet : couleur) octet = uint8_t(PrendreEntierDES(p_ligne));
        }
        // The five lists grow together, with defaults for what the group left out, so one index
        // describes one anchorage throughout. The zero colour is only a filler, since the
        // default-colour flag beside it is true.
        listePoints.ajouter(point);
        listeNoms.Add(nom);
        listeRefPointsInverse.ajouter(inverse);
        listeCouleursDefault.ajouter(couleurDefaut);
        listeCouleurs.ajouter(couleur);
      }
      return true;
    }
    case pa_tailleancragesinduits:
      f_internalPointSize = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    default:
      return false;
  }
}

// ---- DES writing

std::string t_pCable::TexteAncragesInduits() const {
  if (listePoints.Count() == 0) return {};
  std::string texte = "ancragesinduits=";
  for (int32_t i = 0; i < listePoints.Count(); ++i) {
    const t_vect3 p = listePoints.get_element(i);
    // The flag list may be shorter than the points; an anchorage without a flag counts as measured
    // from the first point.
    const bool inverse =
        i < listeRefPointsInverse.Count() && listeRefPointsInverse.GET_valeur(i);
    texte += "(" + ligneOuVideCableParam(listeNoms, i) + "," + ReelToStrPoint(p[0]) + "," +
             ReelToStrPoint(p[1]) + "," + ReelToStrPoint(p[2]) + "," +
             (inverse ? "1" : "0");
    // The "0" before the four bytes is the default-colour flag the reader expects. For an
    // anchorage in the element colour the group closes after the direction flag, and the reader
    // restores true from the ')'.
    if (!AncrageCouleurElement(i)) {
      const t_coul4Byte c = listeCouleurs.get_element(i);
      texte += ",0," + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
               std::to_string(c[2]) + "," + std::to_string(c[3]);
    }
    texte += ")";
  }
  return texte;
}

std::string t_pCable::TexteDescription() const {
  const int32_t nb = f_listeRefPt.Count();
  // Ends first, then the count of middle points, then their pairs: A/a, M/m, B/b gives "A, B, a,
  // b, 1, M, m", the order DES_InitFromLigneDescription takes them in.
  const int32_t dernier = nb - 1;
  std::string texte = "description=(" + ligneOuVideCableParam(f_listeRefPt, 0) + ", " +
                      ligneOuVideCableParam(f_listeRefPt, dernier) + ", " +
                      ligneOuVideCableParam(f_listeRefInternePt, 0) + ", " +
                      ligneOuVideCableParam(f_listeRefInternePt, dernier) + ", " + std::to_string(nb - 2);
  for (int32_t i = 1; i <= nb - 2; ++i)
    texte += ", " + ligneOuVideCableParam(f_listeRefPt, i) + ", " + ligneOuVideCableParam(f_listeRefInternePt, i);
  // The std::string is needed: a literal plus the const char* of the conditional would be an
  // addition of two pointers, which doesn't compile.
  texte += std::string(", ") + (f_ExcludedFromTrimmingPreProcess ? "1" : "0") + ", " +
           std::to_string(f_SubElementNumber) + ", " + (f_GenerateTrackOnCable ? "1" : "0");
  // Singles widened to double; the scaled values divided in double.
  auto reel = [&](double v) { texte += "," + ReelToStrPoint(v); };
  auto entier = [&](int32_t v) { texte += "," + std::to_string(v); };
  // From here on values are known by position alone, so each call must keep the place of its
  // counterpart in the reader.
  reel(double(f_StructureSectionArea) / kFacteurAire);
  reel(double(f_StructureTorsionalConstant) / kFacteurTorsion);
  reel(f_StructureYoungModulusGpa);
  reel(f_StructureShearModulusGpa);
  reel(f_StructurePoissonRatio);
  reel(f_StructureMassDensity);
  reel(f_diametreSection);
  reel(f_StructureCableStiffnessN);
  reel(f_StructureMasseLineaire);
  entier(f_StructureTrimmingMode);
  reel(f_StructureTrimmingInitialStressN);
  reel(f_StructureTrimmingInitialDeltaL);
  texte += "," + sansSeparateurs(f_StructureCableReference);
  entier(f_StructureCableType);
  texte += "," + sansSeparateurs(f_Qel_System);
  reel(f_Qel_TargetLength);
  entier(f_StructureSolverMode);
  reel(f_StructureCalculateDragCd0);
  entier(f_StructureCalculateDragNGauss);
  reel(f_StructureCableMinBreakingLoadN);
  reel(f_StructureCableRotationStiffnessNm);
  // Values added to the format belong at the end, where a shorter line simply runs out; inserted
  // earlier, they would shift all that follows in existing texts.
  reel(f_Qel_StartMarginForSubElems);
  reel(f_Qel_EndMarginForSubElems);
  return texte + ")";
}
