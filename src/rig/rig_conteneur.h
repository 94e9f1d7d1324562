#pragma once
// The rig container: a named group of rig elements whose DES block carries a list of
// element names ("description=(MAST, BOOM)") and no children, and which owns an empty
// list of sail geometries.

#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

class t_liste_triangu;

class t_pRig : public scene_detail::t_blocCopiable<t_pRig> {
public:
  TStringList f_listeRefElts;  // names as read, upper-cased; never looked up

  // create: nom "NewRig", no names.
  t_pRig();
  t_pRig(const t_pRig& p_source) = default;
  // LoadfromStream: the base block, then an Int32 count and the names. A stream cut
  // short raises EReadError.
  t_pRig(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The names between the brackets, upper-cased, up to the first empty one.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // "description=(A, B)"; "description=(" alone without names.
  std::string LigneDescriptionDES() const;
};

class t_Rig : public t_elt3d_complexe {
public:
  // A default block (the stream reader's starting point).
  t_Rig();
  // create: takes the block; the identifier follows the block's name, so that a
  // container built from DES text keeps its name through a DES round trip.
  explicit t_Rig(std::unique_ptr<t_pRig> p_pRig);
  ~t_Rig() override;

  const t_pRig& pRig() const { return *f_pRig; }
  t_pRig& pRig() { return *f_pRig; }
  void SetpRig(std::unique_ptr<t_pRig> p_pRig) { f_pRig = std::move(p_pRig); }
  const t_liste_triangu* liste_triangu() const { return f_liste_triangu.get(); }

  // No GetPElt override: the generic re-initialisation takes nothing from the block.
  void copie(const t_element3D& p_elt) override;
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  std::unique_ptr<t_element3D> get_copy() const override;
  // The "[RIG" block: name, colour, placement, code and names; no visibility line and
  // no child blocks.
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;

private:
  void InitialiserRig();

  std::unique_ptr<t_pRig> f_pRig;
  std::unique_ptr<t_liste_triangu> f_liste_triangu;
};
