/*
 * Keeps a list of upper-cased element names under one container and carries it through streams,
 * DES text and copies. The parameter block holds the names along with the placement, and the
 * container owns the block and computes its position matrix from it. InitialiserRig therefore has
 * to run again whenever a block read from a stream replaces the old one.
 */
#include "rig/rig_conteneur.h"

#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/text_case.h"
#include "sail_placement/liste_triangu.h"
#include "scene/element_rig_outils.h"

// ---- t_pRig

t_pRig::t_pRig() { nom = "NewRig"; }

t_pRig::t_pRig(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType)
    : t_blocCopiable(p_stream, p_version, p_reelType) {
  LireNomsDepuisStream(p_stream, f_listeRefElts);
}

void t_pRig::DES_InitFromLigneDescription(std::string& p_ligne) {
  CouperAvantParenthese(p_ligne);
  for (;;) {
    // An empty token is the only way out of the loop, so it marks both the end of the text and a
    // gap: "(mast,,boom)" keeps MAST alone.
    const std::string nomElt = AnsiUpperCase(LireJetonParentheses(p_ligne));
    if (nomElt.empty()) break;
    f_listeRefElts.Add(nomElt);
  }
}

void t_pRig::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                           t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  EcrireNomsDansStream(p_stream, f_listeRefElts);
}

std::string t_pRig::LigneDescriptionDES() const {
  std::string ligne = "description=(";
  const int32_t n = f_listeRefElts.Count();
  for (int32_t i = 0; i < n; ++i) {
    if (i > 0) ligne += " ";
    ligne += f_listeRefElts[i];
    ligne += i + 1 < n ? "," : ")";
  }
  return ligne;
}

// ---- t_Rig

t_Rig::t_Rig() : t_Rig(std::make_unique<t_pRig>()) {}

t_Rig::t_Rig(std::unique_ptr<t_pRig> p_pRig) : f_pRig(std::move(p_pRig)) {
  // The block must not be null here. It is read through the member because the parameter was
  // emptied by the move.
  SetIdentificateur(f_pRig->nom);
  InitialiserRig();
}

t_Rig::~t_Rig() = default;

void t_Rig::InitialiserRig() {
  ReInitFromParams(true);
  // The position comes from the block's angles and offset at scale 1, so later changes to the
  // block reach f_position only if this is computed again.
  MatriceTransformation44(f_pRig->angles, f_pRig->posi, 1, f_position);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_genre = "RIG";
  f_genreElt = RIG;
  f_liste_triangu = std::make_unique<t_liste_triangu>();
}

void t_Rig::copie(const t_element3D& p_elt) {
  t_elt3d_complexe::copie(p_elt);
  // An element of another kind passes on its base part only. The block is cloned so that the two
  // containers never share one, and the geometry list starts empty instead of being copied.
  if (const auto* source = dynamic_cast<const t_Rig*>(&p_elt)) {
    f_pRig = std::make_unique<t_pRig>(source->pRig());
    f_liste_triangu = std::make_unique<t_liste_triangu>();
  }
}

void t_Rig::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                               t_ReelTypeEnum p_reelType,
                               const t_CreateNewElement& p_createElement) {
  t_elt3d_complexe::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  f_pRig = std::make_unique<t_pRig>(p_stream, p_version, p_reelType);
  // The constructor had set the matrix from a default block, so it is recomputed from the one just
  // read.
  InitialiserRig();
}

void t_Rig::WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                              t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements) {
  t_elt3d_complexe::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  f_pRig->WriteToStream(p_stream, p_version, p_reelType);
}

std::unique_ptr<t_element3D> t_Rig::get_copy() const {
  auto copie = std::make_unique<t_Rig>();
  copie->copie(*this);
  return copie;
}

void t_Rig::Ecrire_DansStringList(TStringList& p_StringList, const std::string& /*p_destPath*/,
                                  const TStringList* /*p_ListeGenreNotSaved*/,
                                  bool /*p_SaveOnlyVisibleElements*/,
                                  bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add("[RIG");
  // The identifier is written, not the block's name, so a container renamed since its creation is
  // saved under its current name.
  p_StringList.Add("nom=" + GetIdentificateur());
  EcrireLignesDESBloc(*f_pRig, [&](const std::string& l) { p_StringList.Add(l); });
  p_StringList.Add(f_pRig->LigneDescriptionDES());
  p_StringList.Add("]");
}
