// The contact line element: its parameter block (description line, element record),
// copies, references and DES text.

#include "rig/ligne_contact.h"

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/des_lignes_bloc.h"

namespace {

// Equal to the initial value of f_CSBulkModulus in the header. Change both together, so that a new
// block and a line without the modulus keep agreeing.
constexpr float kBulkModulusDefautContact = 1000000.0f;

// Takes the next value off p_texte, so the order of the calls decides which field gets which name.
// The text "-1" passes through unchanged and keeps its meaning of no batten.
std::string lireNomContact(std::string& p_texte) {
  return Trim(UpperCase(LireJetonParentheses(p_texte)));
}

}  // namespace

// ---- Parameter block

t_pElemQelContactLineToPolyline::t_pElemQelContactLineToPolyline(
    const t_pElemQelContactLineToPolyline& p_source) = default;

// Only the base block receives p_version; the fields below are read the same way for every
// version. Integers, strings and reals alternate without any marker read between them, so the
// order must match WriteToStream exactly.
t_pElemQelContactLineToPolyline::t_pElemQelContactLineToPolyline(TStream& p_stream,
                                                                 const t_chaine8& p_version,
                                                                 t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  f_ExcludedFromTrimmingPreProcess = ReadBooleanFromStream(p_stream);
  f_ContactLineID = ReadIntegerFromStream(p_stream);
  f_PolyLine_ParentType = ReadIntegerFromStream(p_stream);
  f_Polyline_ParentID = ReadStringFromStream(p_stream);
  f_Polyline_ElemType = ReadIntegerFromStream(p_stream);
  f_Polyline_ElemID = ReadStringFromStream(p_stream);
  f_RefRig2PtsCable = ReadStringFromStream(p_stream);
  f_RefRigTrackOrCableInContact = ReadStringFromStream(p_stream);
  // The two reals are read in the format given by p_reelType, which must be the one used for
  // writing.
  f_CSRadius = ReadReelFromStream(p_stream, p_reelType);
  f_CSBulkModulus = ReadReelFromStream(p_stream, p_reelType);
}

void t_pElemQelContactLineToPolyline::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                                    t_ReelTypeEnum p_reelType) const {
  // The base part comes first because the reading constructor builds its base before it reads any
  // field of its own.
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteBooleanToStream(p_stream, f_ExcludedFromTrimmingPreProcess);
  WriteIntegerToStream(p_stream, f_ContactLineID);
  WriteIntegerToStream(p_stream, f_PolyLine_ParentType);
  WriteStringToStream(p_stream, f_Polyline_ParentID);
  WriteIntegerToStream(p_stream, f_Polyline_ElemType);
  WriteStringToStream(p_stream, f_Polyline_ElemID);
  WriteStringToStream(p_stream, f_RefRig2PtsCable);
  WriteStringToStream(p_stream, f_RefRigTrackOrCableInContact);
  WriteReelToStream(p_stream, p_reelType, f_CSRadius);
  WriteReelToStream(p_stream, p_reelType, f_CSBulkModulus);
}

void t_pElemQelContactLineToPolyline::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Drops what stands before the parenthesis, such as "description=", so that the first read below
  // meets the exclusion flag.
  CouperAvantParenthese(p_ligne);
  f_ExcludedFromTrimmingPreProcess = LireEntierApresEgalOption(p_ligne, false, 0, false) == 1;
  // A line without this value gives 0, whereas a block that was never read from a line holds -1.
  f_ContactLineID = LireEntierApresEgalOption(p_ligne, false, 0, false);
  f_PolyLine_ParentType = LireEntierApresEgalOption(p_ligne, false, 0, false);
  f_Polyline_ParentID = lireNomContact(p_ligne);
  f_Polyline_ElemType = LireEntierApresEgalOption(p_ligne, false, 0, false);
  f_Polyline_ElemID = lireNomContact(p_ligne);
  f_RefRig2PtsCable = lireNomContact(p_ligne);
  f_RefRigTrackOrCableInContact = lireNomContact(p_ligne);
  f_CSRadius = LireReelApresEgalPoint(p_ligne, false, true, 0);
  f_CSBulkModulus = LireReelApresEgalPoint(p_ligne, false, true, kBulkModulusDefautContact);
}

// Writes the ten values in the order DES_InitFromLigneDescription takes them. Empty names still
// get their separators, which keeps the later values in place: a default block that is not
// excluded starts with "description=(0, -1, 0, , 0, , , , " before the radius.
std::string t_pElemQelContactLineToPolyline::GetLigneDescription() const {
  const std::string sep = ", ";
  return "description=(" + BoolToStr01(f_ExcludedFromTrimmingPreProcess) + sep +
         std::to_string(f_ContactLineID) + sep + std::to_string(f_PolyLine_ParentType) + sep +
         f_Polyline_ParentID + sep + std::to_string(f_Polyline_ElemType) + sep + f_Polyline_ElemID +
         sep + f_RefRig2PtsCable + sep + f_RefRigTrackOrCableInContact + sep +
         ReelToStrPoint(f_CSRadius) + sep + ReelToStrPoint(f_CSBulkModulus) + ")";
}

// ---- Element: construction and copy

t_ElemQelContactLineToPolyline::t_ElemQelContactLineToPolyline() : t_ElemQelContactLineToPolyline(std::make_unique<t_pElemQelContactLineToPolyline>()) {}

// A null block is replaced by a default one before Initialiser runs, so
// f_pElemQelContactLineToPolyline can be dereferenced everywhere in this class.
t_ElemQelContactLineToPolyline::t_ElemQelContactLineToPolyline(std::unique_ptr<t_pElemQelContactLineToPolyline> p_bloc)
    : f_pElemQelContactLineToPolyline(p_bloc ? std::move(p_bloc) : std::make_unique<t_pElemQelContactLineToPolyline>()) {
  Initialiser();
}

t_ElemQelContactLineToPolyline::~t_ElemQelContactLineToPolyline() = default;

void t_ElemQelContactLineToPolyline::Initialiser() {
  DemarrerElementRig(*this, ELEMQELCONTACTLINETOPOLYLINE, "ELEMQELCONTACTLINETOPOLYLINE", /*p_global=*/true);
}

void t_ElemQelContactLineToPolyline::copie(const t_element3D& p_elt) {
  // The base copy comes first; the flag is then set whatever the source element held, since this
  // element is positioned globally.
  t_elementABloc::copie(p_elt);
  f_positionnementGlobal = true;
}

// ---- Element record and DES text

void t_ElemQelContactLineToPolyline::LignesDES(TStringList& p_liste) const {
  // No symmetry line: these elements have no mirror image.
  const t_pElemQelContactLineToPolyline& bloc = *f_pElemQelContactLineToPolyline;
  p_liste.Add(des_bloc::LigneCouleur(bloc, /*p_avecSpeculaire=*/false));
  for (const std::string& l : des_bloc::LignesPlacement(bloc)) p_liste.Add(l);
  des_bloc::AjouterLigneCode(bloc, /*p_avecSymetrique=*/false, p_liste);
  // The description comes last, after the colour, placement and code lines of the block.
  p_liste.Add(bloc.GetLigneDescription());
}

// ---- References

t_referencesRig t_ElemQelContactLineToPolyline::ReferencesRig() {
  t_pElemQelContactLineToPolyline& b = *f_pElemQelContactLineToPolyline;
  // Changes only what is listed: "-1" appears as an empty reference and "3" as "3". The stored
  // text stays as it is, so the line and the stream still carry "-1".
  auto listerPolyline = [](const std::string& p_id) { return p_id == "-1" ? std::string() : p_id; };
  // The pointers reach the block's own strings, so they are valid only as long as the block is.
  // The two empty entries keep the anchorage list parallel to the two references.
  return {{{&b.f_Polyline_ParentID}, {&b.f_Polyline_ElemID, listerPolyline}}, {{}, {}}, b.nom};
}

void t_ElemQelContactLineToPolyline::SetNomRefElementDependant(int32_t p_index,
                                                               const std::string& p_nouveauNom) {
  // The base class receives only 0 or 1, the two positions of the table from ReferencesRig: 0
  // stays 0, while 1, 5 or -1 all become 1.
  t_ElementRigReferences::SetNomRefElementDependant(p_index == 0 ? 0 : 1, p_nouveauNom);
}

void t_ElemQelContactLineToPolyline::ConstruireMaillage() {
  // Invalidation comes before the flag, so the element ends up marked valid although nothing was
  // built.
  t_ElementRig::invalider3D();
  f_maillage_Ok = true;
}
