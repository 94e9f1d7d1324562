#pragma once
// The plumbing every element kind with a parameter block shares: the block handed out by
// GetPElt, its copy when the element is copied, get_copy, and the element record (the
// base's record, then the block). A kind derives from t_elementABloc<Kind, Base, Block>
// instead of Base and names its block field once:
//
//   class t_Tube : public scene_detail::t_elementABloc<t_Tube, t_elt3d_complexe, t_pTube> {
//     ...
//     std::unique_ptr<t_pTube> f_pTube;
//   public:
//     static constexpr auto kBloc = &t_Tube::f_pTube;
//   };
//
// A kind whose copy carries more than the block overrides copie and calls this one first.
// What a kind may name besides kBloc, each optional:
//   kInitialiser        a method run once the block is read from a stream (the kind's
//                       settings that follow from its block);
//   kExclusionParBloc   true: the block says whether the element is left out of the
//                       trimming pre-process;
//   kExportCST          a method bool(const t_ArgsExportCST&) that adds the element's
//                       structural objects, in place of the base's export;
//   kLignesDES          a method void(TStringList&) const that appends the element's own
//                       DES lines (or void(TStringList&, const std::string&) const when they
//                       depend on the folder written to): its DES block is then "[" and
//                       the keyword, the base's lines, these lines and "]";
//   kLignesFichierDES   the same for the DES text file: "[" and the keyword, the base's
//                       file lines, these lines and "]";
//   kMotCleDES          the keyword: a text, or a method std::string() const when it
//                       follows the element's settings; f_genre when not named.
//
// The block side: a block class derives from t_blocCopiable<Block> instead of t_pElt and
// gets get_copy, and a WriteToStream that runs its walk of its fields (ParcourirChamps)
// after the base record; from t_blocCopiable<Block, t_pEltExclusible> when it also
// carries the flag that leaves its element out of the trimming pre-process, from
// t_blocCopiable<Block, t_pEltChemin> when it keeps the folder of an outside file.

#include <memory>
#include <string>
#include <type_traits>

#include "platform/string_list.h"
#include "scene/cst_export_hook.h"
#include "scene/element3d.h"
#include "scene/param_block.h"

class TTextFileWriter;

namespace scene_detail {

// One line of a DES text file (the writer stays out of this header).
void EcrireLigneFichierDES(TTextFileWriter& p_fichier, const std::string& p_ligne);

class t_pEltExclusible : public t_pElt {
public:
  using t_pElt::t_pElt;

  bool f_ExcludedFromTrimmingPreProcess = false;

  void Set_ExcludedFromTrimmingPreProcess(bool p_ExcludedFromTrimmingPreProcess) override {
    f_ExcludedFromTrimmingPreProcess = p_ExcludedFromTrimmingPreProcess;
  }
  bool Get_ExcludedFromTrimmingPreProcess() const override {
    return f_ExcludedFromTrimmingPreProcess;
  }
};

// A block that keeps the folder of the outside file its element shows: the base record,
// then chemin as a long text.
class t_pEltChemin : public t_pElt {
public:
  std::string chemin;  // as stored (may use "\" and any case)

  t_pEltChemin() = default;
  t_pEltChemin(const t_pEltChemin&) = default;
  t_pEltChemin(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

protected:
  void ParcourirChamps(t_LectureEnregistrement& f) override;
  void ParcourirChamps(t_EcritureEnregistrement& f) const override;
};

template <class Bloc, class Base = t_pElt>
class t_blocCopiable : public Base {
public:
  using Base::Base;

  std::unique_ptr<t_pElt> get_copy() const override {
    return std::make_unique<Bloc>(static_cast<const Bloc&>(*this));
  }

  // The base's record, then the block's walk (none unless it overrides ParcourirChamps).
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override {
    Base::WriteToStream(p_stream, p_version, p_reelType);
    this->EcrireChampsPropres(p_stream, p_version, p_reelType);
  }
};

template <class Kind, class Base, class Bloc>
class t_elementABloc : public Base {
public:
  using Base::Base;

  // The base's copy, then a copy of the source's block when the source is of this kind
  // (a source of another kind leaves the block as it is). A copy of itself changes
  // nothing: the base copy starts from the defaults.
  void copie(const t_element3D& p_elt) override {
    if (&p_elt == this) return;
    Base::copie(p_elt);
    const auto* source = dynamic_cast<const Kind*>(&p_elt);
    if (source && source->*Kind::kBloc) moi().*Kind::kBloc = std::make_unique<Bloc>(*(source->*Kind::kBloc));
  }

  const t_pElt* GetPElt() const override { return (moi().*Kind::kBloc).get(); }
  t_pElt* GetPElt() { return (moi().*Kind::kBloc).get(); }

  // A new element of this kind with its defaults, then copie of this one.
  std::unique_ptr<t_element3D> get_copy() const override { return CopieElement(moi()); }

  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override {
    Base::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
    moi().*Kind::kBloc = std::make_unique<Bloc>(p_stream, p_version, p_reelType);
    if constexpr (requires { Kind::kInitialiser; }) (moi().*Kind::kInitialiser)();
  }

  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override {
    Base::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
    (moi().*Kind::kBloc)->WriteToStream(p_stream, p_version, p_reelType);
  }

  bool GetExcludedFromTrimmingPreProcess() override {
    if constexpr (requires { requires Kind::kExclusionParBloc; })
      return (moi().*Kind::kBloc)->Get_ExcludedFromTrimmingPreProcess();
    else
      return Base::GetExcludedFromTrimmingPreProcess();
  }

  bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                    t_SuiviModelFile* p_SuiviModel,
                                    t_CST_listeObject* p_CurrentListeObj,
                                    bool p_forTrimmingPreProcess,
                                    const ElementRefs* p_listeElemsToExclude, bool p_forceExport,
                                    bool p_recurse, TStringList* p_listeElemsAlreadyExported,
                                    t_element3D* p_root, t_element3D* p_singleElemToExport,
                                    t_CST_listeObject* p_ListeObjResultDockTune,
                                    bool p_ForQel) override {
    if constexpr (requires { Kind::kExportCST; })
      return (moi().*Kind::kExportCST)(t_ArgsExportCST{
          p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
          p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
          p_singleElemToExport, p_ListeObjResultDockTune, p_ForQel});
    else
      return Base::CompleterListeElementCSTFile(
          p_repere, p_repereRoot, p_SuiviModel, p_CurrentListeObj, p_forTrimmingPreProcess,
          p_listeElemsToExclude, p_forceExport, p_recurse, p_listeElemsAlreadyExported, p_root,
          p_singleElemToExport, p_ListeObjResultDockTune, p_ForQel);
  }

  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override {
    if constexpr (requires { Kind::kLignesDES; }) {
      p_StringList.Add("[" + motCleDES());
      Base::Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                  p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
      if constexpr (std::is_invocable_v<decltype(Kind::kLignesDES), const Kind&, TStringList&,
                                        const std::string&>)
        (moi().*Kind::kLignesDES)(p_StringList, p_destPath);
      else
        (moi().*Kind::kLignesDES)(p_StringList);
      p_StringList.Add("]");
    } else {
      Base::Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                  p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
    }
  }

  void Ecrire_DansfichierDes(TTextFileWriter& p_fichier) override {
    if constexpr (requires { Kind::kLignesFichierDES; }) {
      EcrireLigneFichierDES(p_fichier, "[" + motCleDES());
      Base::Ecrire_DansfichierDes(p_fichier);
      TStringList lignes;
      (moi().*Kind::kLignesFichierDES)(lignes);
      for (const std::string& ligne : lignes.Lines()) EcrireLigneFichierDES(p_fichier, ligne);
      EcrireLigneFichierDES(p_fichier, "]");
    } else {
      Base::Ecrire_DansfichierDes(p_fichier);
    }
  }

private:
  std::string motCleDES() const {
    if constexpr (!requires { Kind::kMotCleDES; })
      return this->f_genre;
    else if constexpr (std::is_member_function_pointer_v<decltype(Kind::kMotCleDES)>)
      return (moi().*Kind::kMotCleDES)();
    else
      return Kind::kMotCleDES;
  }

  Kind& moi() { return static_cast<Kind&>(*this); }
  const Kind& moi() const { return static_cast<const Kind&>(*this); }
};

}  // namespace scene_detail
