// The rail's parameter block: defaults, copy, element record, DES keyword lines and the
// description line.

#include <algorithm>
#include <string>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/text_basics.h"
#include "rig/ancrages_induits_rig.h"
#include "rig/rail.h"
#include "scene/des_valeurs.h"

namespace {

// One "ancragesinduits" group, the text placed at its "(": the common fields, then the
// extra traveller positions and the travellers' names.
std::unique_ptr<t_param_ancrage_induit> lireGroupeAncrageRail(std::string& p_ligne) {
  // The shared reader must run first: each read takes its value from the front of the text, and
  // the common fields precede the traveller data.
  auto param = LireGroupeAncrageInduitDES(p_ligne);
  // Counts the positions beyond the first. It stays 0 when the group ends early, and one name slot
  // is still filled below.
  int32_t m = 0;
  if (ResteValeurGroupeDES(p_ligne)) {
    m = PrendreEntierDES(p_ligne);
    // A count beyond the values left on the line would only append empty names.
    const size_t fin = std::min(p_ligne.find(')'), p_ligne.size());
    // The commas left before the closing parenthesis bound the count. With "5,7,A,B,C)" remaining,
    // a count of 1000 comes down to 4; a negative count becomes 0.
    const int32_t valeursRestantes = int32_t(std::count(p_ligne.begin(), p_ligne.begin() + fin, ','));
    m = std::clamp(m, 0, valeursRestantes);
    for (int32_t i = 0; i < m; ++i)
      if (ResteValeurGroupeDES(p_ligne)) param->f_listeTravelerPosition.Ajouter(PrendreReelDES(p_ligne));
  }
  // Names already held by the parameter would shift the pairing of name i with position i, so the
  // list restarts empty.
  param->f_listeTravelerNames.Clear();
  // One name more than m is read, because the first position has a name too: m = 2 gives three
  // names. When the text runs out, empty names keep the list at its full length.
  for (int32_t i = 0; i <= m; ++i) {
    std::string nom;
    if (ResteValeurGroupeDES(p_ligne)) nom = LireMotApresEgal(p_ligne, false, false, false);
    param->f_listeTravelerNames.Add(nom);
  }
  return param;
}

}  // namespace

// ---- Construction

t_pRail::t_pRail() : listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {}

// The anchorage list has a single owner, so the copy needs a list of its own. The source list is
// dereferenced and must not be null. A field added to the block has to be added here by hand.
t_pRail::t_pRail(const t_pRail& p_source)
    : t_pElt(p_source),
      f_ExcludedFromTrimmingPreProcess(p_source.Get_ExcludedFromTrimmingPreProcess()),
      f_PositionLinkingCoeff(p_source.f_PositionLinkingCoeff),
      f_RotationLinkingCoeff(p_source.f_RotationLinkingCoeff),
      diago(p_source.diago),
      listeParamsAncragesInduits(
          t_liste_param_ancrage_induit::copie(*p_source.listeParamsAncragesInduits)),
      f_Qel_System(p_source.f_Qel_System) {}

t_pRail::t_pRail(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType),
      listeParamsAncragesInduits(std::make_unique<t_liste_param_ancrage_induit>()) {
  // These reads follow WriteToStream field for field, after the base part. The list is created in
  // the initialiser because its ReadFromStream needs an existing object.
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_PositionLinkingCoeff = ReadReelFromStream(p_stream, p_reelType);
  f_RotationLinkingCoeff = ReadReelFromStream(p_stream, p_reelType);
  diago = ReadReelFromStream(p_stream, p_reelType);
  listeParamsAncragesInduits->ReadFromStream(p_stream, p_reelType, p_version);
  f_Qel_System = ReadStringFromStream(p_stream);
}

t_pRail::~t_pRail() = default;

std::unique_ptr<t_pElt> t_pRail::get_copy() const { return std::make_unique<t_pRail>(*this); }

void t_pRail::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                            t_ReelTypeEnum p_reelType) const {
  // The base part goes first because the reading constructor hands the stream to its base before
  // taking the rail's fields.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteReelToStream(p_stream, p_reelType, f_PositionLinkingCoeff);
  WriteReelToStream(p_stream, p_reelType, f_RotationLinkingCoeff);
  WriteReelToStream(p_stream, p_reelType, diago);
  listeParamsAncragesInduits->WriteToStream(p_stream, p_reelType, p_version);
  WriteStringToStream(p_stream, f_Qel_System);
}

void t_pRail::Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) {
  f_ExcludedFromTrimmingPreProcess = p_ExcludedFromTrimmingPreProcess;
}

bool t_pRail::Get_ExcludedFromTrimmingPreProcess() const { return f_ExcludedFromTrimmingPreProcess; }

// ---- DES lines

bool t_pRail::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                bool& p_suiteSaisie) {
  // The base block gets the line first, and only a parameter it does not handle reaches the
  // switch.
  if (t_pElt::LireParamValueFromLigneFichierDES(p_param, p_ligne, p_suiteSaisie)) return true;
  switch (p_param) {
    case pa_Longueur:
      diago = LireReelApresEgalPoint(p_ligne, true, true, 0);
      return true;
    default:
      // The anchorage reader receives diago as it stands now, so a length line met later does not
      // affect this call. The rail supplies its own group parser for the extra travellers.
      return LireParamAncragesInduitsDES(p_param, p_ligne, p_suiteSaisie, diago,
                                         *listeParamsAncragesInduits, lireGroupeAncrageRail);
  }
}

void t_pRail::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Only the value 1 excludes the rail; any other integer, such as 2, does not. The four fields
  // are taken in the order GetLigneDescription writes them.
  f_ExcludedFromTrimmingPreProcess = LireEntierApresEgalOption(p_ligne, true, 0, true) == 1;
  f_PositionLinkingCoeff = PrendreReelDES(p_ligne, 1000000.0f);
  f_Qel_System = LireJetonParentheses(p_ligne);
  f_RotationLinkingCoeff = PrendreReelDES(p_ligne, -1.0f);
}

std::string t_pRail::GetLigneAncragesInduits() const {
  if (listeParamsAncragesInduits->Count() == 0) return {};
  std::string ligne = "ancragesinduits=";
  for (const auto& source : listeParamsAncragesInduits->Items()) {
    // A null entry is written as a default anchorage, so the number of groups still equals the
    // number of entries.
    const t_param_ancrage_induit vide;
    const t_param_ancrage_induit& p = source ? *source : vide;
    ligne += DebutGroupeAncrageInduitDES(p);
    const int32_t nbPositions = p.f_listeTravelerPosition.Count();
    // The count leaves out the first position, which is written just before it. Three positions
    // give the first one, then 2, then the other two, then three names, which is the layout
    // lireGroupeAncrageRail reads back.
    ligne += "," + ReelToStrPoint(p.TravelerPosition()) + "," + std::to_string(std::max(nbPositions - 1, 0));
    for (int32_t i = 1; i < nbPositions; ++i)
      ligne += "," + ReelToStrPoint(p.f_listeTravelerPosition.GET_valeur(i));
    // At least one name field is written even without positions, since the reader takes m + 1
    // names. A missing name leaves an empty field, so the later ones keep their rank.
    for (int32_t i = 0; i < std::max(nbPositions, 1); ++i)
      ligne += "," + (i < p.f_listeTravelerNames.Count() ? p.f_listeTravelerNames[i] : std::string());
    ligne += ")";
  }
  return ligne;
}

std::string t_pRail::GetLigneDescription() const {
  return "description=(" + BoolToStr01(f_ExcludedFromTrimmingPreProcess) + "," +
         ReelToStrPoint(f_PositionLinkingCoeff) + "," + f_Qel_System + "," +
         ReelToStrPoint(f_RotationLinkingCoeff) + ")";
}
