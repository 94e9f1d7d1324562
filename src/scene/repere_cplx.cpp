// Frame groups: a group placed by a translation and three rotation angles.

#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "scene/elt3d_complexe.h"

namespace {

// The line is consumed as it is read: after the cut at the parenthesis, each call takes the next
// number, so the components must stand in x, y, z order.
t_vect3 lireVect3(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  t_vect3 v;
  for (float& c : v) c = LireReelApresEgalPoint(p_ligne, true, true, 0);
  return v;
}

}  // namespace

t_repere_cplx::t_repere_cplx() { t_repere_cplx::InitDefaults(); }

// The base defaults come first, so that the kind set here is the one that remains.
void t_repere_cplx::InitDefaults() {
  t_elt3d_complexe::InitDefaults();
  f_genreElt = ELT_REP_CPLX;
  f_translation = {0, 0, 0};
  f_rotation = {0, 0, 0};
}

// The placement is taken from the source before copierGroupe runs and stored after it, so the
// result does not depend on what the group copy does to either element. A source of another type
// gives a zero translation and rotation.
void t_repere_cplx::copie(const t_element3D& p_elt) {
  if (&p_elt == this) return;
  t_vect3 translation{0, 0, 0}, rotation{0, 0, 0};
  if (const auto* source = dynamic_cast<const t_repere_cplx*>(&p_elt)) {
    translation = source->f_translation;
    rotation = source->f_rotation;
  }
  copierGroupe(p_elt);
  f_translation = translation;
  f_rotation = rotation;
}

std::unique_ptr<t_element3D> t_repere_cplx::get_copy() const { return CopieElement(*this); }

// The record is the group's, then the translation, then the rotation, in the same order as
// WriteDataToStream; change both together. Only the parameters are read here, and f_position
// follows from them in ReInitFromParams.
void t_repere_cplx::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType,
                                       const t_CreateNewElement& p_createElement) {
  t_elt3d_complexe::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  ReadVect3FromStream(p_stream, p_reelType, f_translation);
  ReadVect3FromStream(p_stream, p_reelType, f_rotation);
}

void t_repere_cplx::WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements) {
  t_elt3d_complexe::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  WriteVect3ToStream(p_stream, p_reelType, f_translation);
  WriteVect3ToStream(p_stream, p_reelType, f_rotation);
}

void t_repere_cplx::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_elt3d_complexe::ReInitFromParams(p_updateMatiereRecurse);
  // f_position is derived from the two vectors, so a new translation or rotation has no effect on
  // the matrix until this runs.
  MatriceTransformation44(f_rotation, f_translation, 1, f_position);
}

// The children scale themselves first and empty slots are skipped. The group then scales its own
// offset, so that distances between groups grow with their contents: a factor of 2 turns (1, 2, 3)
// into (2, 4, 6). The angles do not depend on size and stay as they are.
void t_repere_cplx::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->ScaleElem(p_facteur, p_elemPosFixe);
  for (float& c : f_translation) c *= p_facteur;
}

void t_repere_cplx::Ecrire_ContenuDansStringList(TStringList& p_StringList,
                                                 const std::string& p_destPath,
                                                 const TStringList* p_ListeGenreNotSaved,
                                                 bool p_SaveOnlyVisibleElements,
                                                 bool p_includeHiddenMeshes) {
  t_elt3d_complexe::Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                                 p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  p_StringList.Add("translation=(" + ReelToStrPoint(f_translation[0]) + "," +
                   ReelToStrPoint(f_translation[1]) + "," + ReelToStrPoint(f_translation[2]) + ")");
  p_StringList.Add(RotationToTexteDES(f_rotation));
}

bool t_repere_cplx::LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                                      bool& /*p_suiteSaisie*/) {
  switch (p_param) {
    case pa_translation:
      f_translation = lireVect3(p_ligne);
      return true;
    case pa_rotation: {
      // The text holds degrees and the field holds radians, with the sign of the second angle
      // reversed: (90, 45, 0) is stored as about (1.571, -0.785, 0).
      const t_vect3 degres = lireVect3(p_ligne);
      constexpr double kRadiansParDegre = std::numbers::pi / 180.0;
      f_rotation = {float(degres[0] * kRadiansParDegre), float(-degres[1] * kRadiansParDegre),
                    float(degres[2] * kRadiansParDegre)};
      return true;
    }
    case pa_nom:
      f_identificateur = LireTexteApresEgal(p_ligne, true);
      return true;
    case pa_visible:
      // Only the exact text 1 makes the group visible; another value hides it.
      f_aDessiner = LireTexteApresEgal(p_ligne, true) == "1";
      return true;
    default:
      // False tells the caller that the keyword was not handled; the line has not been touched.
      return false;
  }
}
