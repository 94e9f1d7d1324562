// The mast frame: its parameter block (DES description line, element record), the
// placement on the reference anchorage, copies, references and DES text.

#include "rig/repere_mat.h"

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "scene/element_rig.h"
#include "scene/resolution_ancrage.h"

namespace {

// Places a frame on an anchorage of another element by converting the anchorage's scene position,
// and optionally its orientation, into the coordinates of the frame's parent. The parameter block
// holds the reference names and travels either as a binary record or as a description line.
// Construction from a block, invalidation and recalculation all pass through ReInitFromParams,
// which rebuilds the local matrix only when ResoudrePlacementRepereMat succeeds. That resolver
// updates the reference first, which can lead back to this same frame, so a member flag stops the
// recursion. The single reference is exposed to the scene at index 0.
std::string jetonRepereMat(std::string& p_reste) { return Trim(LireJetonParentheses(p_reste)); }

}  // namespace

// ---- Parameter block

t_pRepere_Mat::t_pRepere_Mat(TStream& p_stream, const t_chaine8& p_version,
                             t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  // The order must stay that of WriteToStream, since nothing in these reads identifies a field.
  ReadVect3FromStream(p_stream, p_reelType, f_pt1);
  f_RefPt1 = ReadStringFromStream(p_stream);
  f_RefInternePt1 = ReadStringFromStream(p_stream);
  f_UseRefOrientation = ReadBooleanFromStream(p_stream);
  f_StructureRotationMode = ReadIntegerFromStream(p_stream);
  ReadVect3FromStream(p_stream, p_reelType, f_StructureAxis);
}

void t_pRepere_Mat::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  WriteVect3ToStream(p_stream, p_reelType, f_pt1);
  WriteStringToStream(p_stream, f_RefPt1);
  WriteStringToStream(p_stream, f_RefInternePt1);
  WriteBooleanToStream(p_stream, f_UseRefOrientation);
  WriteIntegerToStream(p_stream, f_StructureRotationMode);
  WriteVect3ToStream(p_stream, p_reelType, f_StructureAxis);
}

void t_pRepere_Mat::DES_InitFromLigneDescription(std::string& p_ligne) {
  // Tokens are cut from a copy, so the caller's line is left as it was.
  std::string reste = p_ligne;
  CouperAvantParenthese(reste);
  f_RefPt1 = UpperCase(jetonRepereMat(reste));
  f_RefInternePt1 = UpperCase(jetonRepereMat(reste));
  // Only "1" turns the orientation on; an absent token or any other text turns it off.
  f_UseRefOrientation = jetonRepereMat(reste) == "1";
  int32_t mode = 0;
  // A missing or non-integer token gives 0, the mode fixed to the reference.
  f_StructureRotationMode = TryStrToInt(jetonRepereMat(reste), mode) ? mode : 0;
  // A line that names no axis value keeps the default axis: a null axis would give a
  // rotating frame a link without direction.
  t_vect3 axe{0, 0, 0};
  bool axeDonne = false;
  // All three tokens are consumed, and one that is empty or unreadable counts as 0. Two empty
  // tokens followed by 1 give the axis (0, 0, 1), while three empty ones leave f_StructureAxis
  // alone.
  for (float& c : axe) {
    const std::string jeton = jetonRepereMat(reste);
    double valeur = 0;
    if (!jeton.empty()) axeDonne = true;
    c = TryStrToFloat(jeton, valeur, '.') ? float(valeur) : 0.0f;
  }
  if (axeDonne) f_StructureAxis = axe;
}

std::string t_pRepere_Mat::GetLigneDescription() const {
  return "description=(" + f_RefPt1 + "," + f_RefInternePt1 + "," +
         BoolToStr01(f_UseRefOrientation) + "," + std::to_string(f_StructureRotationMode) + "," +
         ReelToStrPoint(f_StructureAxis[0]) + "," + ReelToStrPoint(f_StructureAxis[1]) + "," +
         ReelToStrPoint(f_StructureAxis[2]) + ")";
}

// ---- Element: construction and copy

t_repere_mat::t_repere_mat() : f_pRepere_Mat(std::make_unique<t_pRepere_Mat>()) {
  InitialiserRepereMat();
}

t_repere_mat::t_repere_mat(std::unique_ptr<t_pRepere_Mat> p_pRepere_Mat)
    : f_pRepere_Mat(std::move(p_pRepere_Mat)) {
  // The other methods dereference the block without a test, so a null argument is replaced by a
  // default block before ReInitFromParams uses it.
  if (!f_pRepere_Mat) f_pRepere_Mat = std::make_unique<t_pRepere_Mat>();
  InitialiserRepereMat();
  ReInitFromParams(true);
}

t_repere_mat::~t_repere_mat() = default;

void t_repere_mat::InitialiserRepereMat() {
  f_genreElt = REPEREMAT;
  f_genre = "REPEREMAT";
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
}

void t_repere_mat::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  // Set again after the base copy, so the genre is REPEREMAT whatever that copy left.
  f_genreElt = REPEREMAT;
  f_genre = "REPEREMAT";
}

t_genreElt t_repere_mat::GetGenreElt() const { return REPEREMAT; }

// ---- Element record

// ---- Placement

void t_repere_mat::ReInitFromParams(bool p_updateMatiereRecurse) {
  // The base runs first because the resolved placement has to override what it sets. The matrix is
  // then rebuilt from the new angles and translation at scale 1; if resolving fails, f_position
  // stays as the base left it.
  t_repere_cplx::ReInitFromParams(p_updateMatiereRecurse);
  if (!f_pRepere_Mat->f_RefPt1.empty() && f_scene != nullptr && ResoudrePlacementRepereMat())
    MatriceTransformation44(f_rotation, f_translation, 1, f_position);
}

bool t_repere_mat::ResoudrePlacementRepereMat() {
  // A frame reached again through its own reference keeps its placement.
  ConstructionEnCours garde(f_placementEnCours);
  // Two frames anchored on each other would otherwise recurse without end through the
  // recalculation below. The inner call returns false and the outer one carries on.
  if (garde.DejaEnCours()) return false;
  const t_pRepere_Mat& bloc = *f_pRepere_Mat;
  if (bloc.f_RefPt1.empty() || f_scene == nullptr) return false;
  t_element3D* reference = GetPremierElementDependant();
  if (reference == nullptr || reference == this) return false;

  // The anchorages and the reference's matrix are read below, so they must be current before that.
  reference->Recalculer3DSiNecessaire();
  t_mat44 ME = mat44_identite;
  // ME takes the reference's coordinates to scene coordinates. If no such change of frame is
  // found, the anchorage's coordinates are used as scene coordinates.
  if (!f_scene->trouve_chgt_repere_elem(reference, f_scene->f_position, ME)) ME = mat44_identite;

  t_vect3 p{0, 0, 0};
  t_mat44 R = mat44_identite;
  // A negative index means the anchorage was not found; the frame then sits at the reference's own
  // origin with its orientation.
  const int32_t k = IndiceAncrageInduit(reference, bloc.f_RefInternePt1);
  if (k >= 0) {
    // The cast is unchecked and relies on a non-negative index being returned only for a
    // t_ElementRig.
    auto* rig = static_cast<t_ElementRig*>(reference);
    // The two lists are tested separately: an anchorage with a position but no stored rotation
    // keeps the identity.
    if (k < rig->f_ancragesInduits.Count()) p = rig->f_ancragesInduits.get_element(k);
    if (k < rig->f_rotAncragesInduits.Count()) R = rig->f_rotAncragesInduits.get_element(k);
  }
  t_vect3 pw;
  TransformerPoint44(ME, p, pw);
  t_mat44 Rw;
  ProduitMatrices44(ME, R, Rw);

  // Both failures here come before f_translation is written, which is what keeps the old placement
  // intact when the result is false.
  t_element3D* parent = f_scene->parent_element(this);
  if (parent == nullptr) return false;
  t_mat44 MP;
  if (!f_scene->trouve_chgt_repere_elem(parent, f_scene->f_position, MP)) return false;
  t_mat44 MPinv;
  // The placement is stored relative to the parent, hence the inverse. With an unrotated parent at
  // (10, 0, 0) and an anchorage at (12, 3, 0) in the scene, f_translation becomes (2, 3, 0).
  InverserMatrice44(MP, MPinv);
  TransformerPoint44(MPinv, pw, f_translation);
  // Without this option f_rotation keeps its value and the frame follows only the anchorage's
  // position.
  if (bloc.f_UseRefOrientation) {
    t_mat44 Rl;
    ProduitMatrices44(MPinv, Rw, Rl);
    AnglesDepuisMatrice44(Rl, true, f_rotation);
  }
  return true;
}

void t_repere_mat::invalider3D() {
  // The placement is renewed before the base invalidates, so the base works from the current
  // position.
  ReInitFromParams(false);
  t_repere_cplx::invalider3D();
}

void t_repere_mat::Recalculer3D() {
  // Resolved again on each recalculation, because the reference may have moved since the last one.
  ReInitFromParams(false);
  t_repere_cplx::Recalculer3D();
}

void t_repere_mat::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_repere_cplx::ScaleElem(p_facteur, p_elemPosFixe);
  // The axis is a direction, so only the block's point is scaled.
  for (float& c : f_pRepere_Mat->f_pt1) c *= p_facteur;
}

// ---- References

void t_repere_mat::GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse,
                                           bool p_onlyIfVisible,
                                           TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  // Added even when empty, and before any nested references, so that it lines up with the name
  // below and with the internal reference list.
  p_liste_refs.Add(f_pRepere_Mat->f_RefPt1);
  if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(f_pRepere_Mat->nom);
  if (p_recurse)
    t_repere_cplx::GetRefElementDependants(p_liste_refs, p_recurse, p_onlyIfVisible,
                                           p_liste_nomElemsCorresp);
}

void t_repere_mat::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                  bool p_recurse, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  p_liste_refsInternes.Add(f_pRepere_Mat->f_RefInternePt1);
  if (p_recurse)
    t_repere_cplx::GetRefInterneElementDependants(p_liste_refsInternes, p_recurse,
                                                  p_onlyIfVisible);
}

void t_repere_mat::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  // The frame has one reference, so other indices are ignored. Only the name changes here; the
  // placement follows at the next ReInitFromParams.
  if (p_index == 0) f_pRepere_Mat->f_RefPt1 = p_nouveauNom;
}

void t_repere_mat::SetNomRefInterneElementDependant(int32_t p_index,
                                                    const std::string& p_nouveauNom) {
  if (p_index == 0) f_pRepere_Mat->f_RefInternePt1 = p_nouveauNom;
}

// ---- DES text

void t_repere_mat::Ecrire_DebutDansStringList(TStringList& p_StringList,
                                              bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add("{REPEREMAT");
}

void t_repere_mat::Ecrire_ContenuDansStringList(TStringList& p_StringList,
                                                const std::string& p_destPath,
                                                const TStringList* p_ListeGenreNotSaved,
                                                bool p_SaveOnlyVisibleElements,
                                                bool p_includeHiddenMeshes) {
  t_repere_cplx::Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                              p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  p_StringList.Add(f_pRepere_Mat->GetLigneDescription());
}
