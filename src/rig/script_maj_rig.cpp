// The rig update from points script: its lines, their stream and description forms,
// the element's copies, references and DES text.

#include "rig/script_maj_rig.h"

#include <algorithm>
#include <array>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"

namespace {

// Streams stamped after this day hold the mirror flag of each line.
constexpr std::string_view kVersionMiroirScript = "22102025";

// Three empty long texts and the scale mode: the least a line takes in a stream.
constexpr int64_t kOctetsMinLigneScript = 3 * 8 + 4;

// A line of the description takes four values behind four separators.
constexpr int32_t kValeursParLigneScript = 4;

// Values of f_paramToModify that name an operation, not an internal reference.
// RefInterneParamScript returns an empty text for them, so a word added here is no longer treated
// as a reference.
constexpr std::array<std::string_view, 7> kOperationsScript = {
    "Start", "End", "Inter", "Update tube start", "Update tube end", "Update position",
    "Update tip position"};

bool finitParOperationCrochetsScript(const std::string& p_texte) {
  // Three characters or fewer cannot hold even "[End]", which takes five.
  if (p_texte.size() <= 3) return false;
  const size_t crochet = p_texte.rfind('[');
  if (crochet == std::string::npos) return false;
  // The tail from the last bracket is compared whole: "Tube[Start]" matches, "Tube[Start]x" does
  // not.
  const std::string_view fin = std::string_view(p_texte).substr(crochet);
  return SameText(fin, "[Start]") || SameText(fin, "[End]");
}

}  // namespace

// ---- One line

t_UpdateElemFromPtElem::t_UpdateElemFromPtElem(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                               const t_chaine8& p_version) {
  f_nameSourceAttachmentPt = ReadStringFromStream(p_stream);
  f_nameElemToModify = ReadStringFromStream(p_stream);
  f_paramToModify = ReadStringFromStream(p_stream);
  f_scaleMode = ReadIntegerFromStream(p_stream);
  // The version test comes first so that the boolean is not read at all from an older stream.
  // Reading it there would swallow a byte of the next line and shift everything after it; the flag
  // is false instead.
  f_PtCoordSymZ = VersionPosterieureA(kVersionMiroirScript, p_version) && ReadBooleanFromStream(p_stream);
}

void t_UpdateElemFromPtElem::WriteToStream(TStream& p_stream, t_ReelTypeEnum /*p_reelType*/,
                                           const t_chaine8& p_version) const {
  WriteStringToStream(p_stream, f_nameSourceAttachmentPt);
  WriteStringToStream(p_stream, f_nameElemToModify);
  WriteStringToStream(p_stream, f_paramToModify);
  WriteIntegerToStream(p_stream, f_scaleMode);
  // Must be the same test as in the reading constructor, or the reader would lose its place.
  if (VersionPosterieureA(kVersionMiroirScript, p_version)) WriteBooleanToStream(p_stream, f_PtCoordSymZ);
}

// ---- The list of lines

void t_UpdateElemFromPtElemList::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                                const t_chaine8& p_version) {
  // Reading from a stream replaces the lines, whereas RemplirDepuisLigneDescription adds to them.
  Vider();
  const int64_t n = ReadInt64FromStream(p_stream);
  // Ten lines need at least 10 × 28 = 280 bytes. The mirror flag is left out of the minimum
  // because older streams do not hold it.
  CheckStreamCount(p_stream, n, kOctetsMinLigneScript);
  for (int64_t i = 0; i < n; ++i)
    AjouterElement(std::make_unique<t_UpdateElemFromPtElem>(p_stream, p_reelType, p_version));
}

void t_UpdateElemFromPtElemList::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                               const t_chaine8& p_version) const {
  WriteInt64ToStream(p_stream, Count());
  // Each entry is dereferenced without a test, so the list must not contain null slots. The same
  // holds for the description and the reference table.
  for (const auto& ligne : Items()) ligne->WriteToStream(p_stream, p_reelType, p_version);
}

void t_UpdateElemFromPtElemList::CompleteLigneDescription(std::string& pv_LigneDescription) const {
  pv_LigneDescription += std::to_string(Count());
  for (const auto& l : Items())
    pv_LigneDescription += "," + l->f_nameSourceAttachmentPt + "," + l->f_nameElemToModify + "," +
                           l->f_paramToModify + "," + std::to_string(l->f_scaleMode);
  // The flags come after all the lines, so the four values of each line keep their places whether
  // or not flags follow. Two lines give "2,P1,MAST,Start,0,P2,BOOM,End,1,0,1", where the last two
  // values are the flags.
  for (const auto& l : Items()) pv_LigneDescription += "," + BoolToStr01(l->f_PtCoordSymZ);
}

void t_UpdateElemFromPtElemList::RemplirDepuisLigneDescription(std::string& pv_LigneDescription) {
  const int32_t nLu = LireEntierApresEgalOption(pv_LigneDescription, false, 0, false);
  // A damaged count cannot make more lines than the values the text still holds.
  const int32_t valeurs = int32_t(std::count(pv_LigneDescription.begin(), pv_LigneDescription.end(), ','));
  // With ten separators left, a count of 1000 is cut to 10 / 4 = 2 and a negative one becomes 0.
  // The trailing flags add separators too, so this is an upper bound and not an exact count.
  const int32_t n = std::clamp(nLu, 0, valeurs / kValeursParLigneScript);
  // Remembered because the list may already hold lines. With three present, the flags read below
  // go to indices 3 and onwards and leave the earlier lines alone.
  const int32_t premiere = Count();
  for (int32_t i = 0; i < n; ++i) {
    auto ligne = std::make_unique<t_UpdateElemFromPtElem>();
    ligne->f_nameSourceAttachmentPt = LireJetonParentheses(pv_LigneDescription);
    ligne->f_nameElemToModify = LireJetonParentheses(pv_LigneDescription);
    ligne->f_paramToModify = LireJetonParentheses(pv_LigneDescription);
    ligne->f_scaleMode = LireEntierApresEgalOption(pv_LigneDescription, false, 0, false);
    AjouterElement(std::move(ligne));
  }
  // A second pass is needed since the flags stand behind the last line's values. It runs over the
  // same clamped n, so each index exists.
  for (int32_t i = 0; i < n; ++i)
    get_element(premiere + i)->f_PtCoordSymZ = LireBoolApresEgal(pv_LigneDescription, false, false);
}

// ---- Parameter block

t_pRigUpdateFromPointsScript::t_pRigUpdateFromPointsScript(TStream& p_stream,
                                                           const t_chaine8& p_version,
                                                           t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  f_UpdateElemFromPtElemList.ReadFromStream(p_stream, p_reelType, p_version);
}

void t_pRigUpdateFromPointsScript::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                                 t_ReelTypeEnum p_reelType) const {
  // The base block goes first, as the reading constructor expects it before the lines.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  f_UpdateElemFromPtElemList.WriteToStream(p_stream, p_reelType, p_version);
}

void t_pRigUpdateFromPointsScript::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  f_UpdateElemFromPtElemList.RemplirDepuisLigneDescription(p_ligne);
}

std::string t_pRigUpdateFromPointsScript::GetLigneDescription() const {
  std::string ligne = "description=(";
  f_UpdateElemFromPtElemList.CompleteLigneDescription(ligne);
  return ligne + ")";
}

// Gives the internal reference held in a parameter text, or an empty text when it names an
// operation. " Start " and "Tube[End]" both give "", while "Luff" gives "Luff". ReferencesRig
// passes this function along with each parameter so that operation words are not taken for
// references.
std::string RefInterneParamScript(const std::string& p_paramToModify) {
  const std::string texte = Trim(p_paramToModify);
  if (finitParOperationCrochetsScript(texte)) return "";
  for (std::string_view operation : kOperationsScript)
    if (SameText(texte, operation)) return "";
  return texte;
}

// ---- Element: construction and copy

t_RigUpdateFromPointsScript::t_RigUpdateFromPointsScript() : t_RigUpdateFromPointsScript(std::make_unique<t_pRigUpdateFromPointsScript>()) {}

t_RigUpdateFromPointsScript::t_RigUpdateFromPointsScript(std::unique_ptr<t_pRigUpdateFromPointsScript> p_bloc)
    : f_pRigUpdateFromPointsScript(p_bloc ? std::move(p_bloc) : std::make_unique<t_pRigUpdateFromPointsScript>()) {
  InitialiserScript();
}

t_RigUpdateFromPointsScript::~t_RigUpdateFromPointsScript() = default;

void t_RigUpdateFromPointsScript::InitialiserScript() {
  DemarrerElementRig(*this, RIGUPDATEFROMPOINTSSCRIPT, "RIGUPDATEFROMPOINTSSCRIPT");
}

// ---- Element record and DES text

void t_RigUpdateFromPointsScript::LignesDES(TStringList& p_liste) const {
  // No symmetry line: these elements have no mirror image.
  const t_pRigUpdateFromPointsScript& bloc = *f_pRigUpdateFromPointsScript;
  // Colour, placement, code and description are added in this order, the description last.
  p_liste.Add(des_bloc::LigneCouleur(bloc, /*p_avecSpeculaire=*/false));
  for (const std::string& l : des_bloc::LignesPlacement(bloc)) p_liste.Add(l);
  des_bloc::AjouterLigneCode(bloc, /*p_avecSymetrique=*/false, p_liste);
  p_liste.Add(bloc.GetLigneDescription());
}

bool t_RigUpdateFromPointsScript::CompleterListeElementCSTFile(
    const t_mat44&, const t_mat44&, t_SuiviModelFile*, t_CST_listeObject*, bool,
    const ElementRefs*, bool, bool, TStringList*, t_element3D*, t_element3D*, t_CST_listeObject*,
    bool) {
  return false;
}

// ---- References

t_referencesRig t_RigUpdateFromPointsScript::ReferencesRig() {
  t_pRigUpdateFromPointsScript& b = *f_pRigUpdateFromPointsScript;
  // Each script line fills two slots in both tables, so line i owns indices 2i and 2i + 1. The
  // source point has a blank internal slot, and the element to modify is paired with its
  // parameter. The tables hold pointers into the lines, so they are valid only while those lines
  // exist.
  t_referencesRig table{{}, {}, b.nom};
  for (const auto& l : b.f_UpdateElemFromPtElemList.Items()) {
    table.refs.push_back({&l->f_nameSourceAttachmentPt});
    table.refs.push_back({&l->f_nameElemToModify});
    table.internes.push_back({});
    table.internes.push_back({&l->f_paramToModify, RefInterneParamScript});
  }
  return table;
}

void t_RigUpdateFromPointsScript::ConstruireMaillage() {
  t_ElementRig::invalider3D();
  // There is no geometry to build, so the mesh is simply declared ready. The flag is set after the
  // invalidation so that it ends up true whatever that call does to it.
  f_maillage_Ok = true;
}
