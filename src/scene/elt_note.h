#pragma once
// A note: a few lines of free text attached to a rig, carried in the rig description
// and shown in the rig report. It has a placement and a colour but no geometry.

#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pEltNote : public t_pElt {
public:
  TStringList texte;  // the note's lines, in order

  t_pEltNote() = default;
  t_pEltNote(const t_pEltNote&) = default;
  // The base block, then the lines as one text block (Int64 byte count, CR LF lines).
  t_pEltNote(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  std::unique_ptr<t_pElt> get_copy() const override;
  // Appends one line: what stands between the first "{" and the last "}" after the
  // line's first "("; an empty line when the braces are missing.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;
};

class t_EltNote : public scene_detail::t_elementABloc<t_EltNote, t_3dFilaire, t_pEltNote> {
public:
  t_EltNote();
  explicit t_EltNote(std::unique_ptr<t_pEltNote> p_bloc);
  ~t_EltNote() override;

  const t_pEltNote& pEltNote() const { return *f_pEltNote; }
  t_pEltNote& pEltNote() { return *f_pEltNote; }

  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override;
  void WriteDataToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_saveOnlyVisibleElements) override;
  // The lines trimmed, "description=(0,{first}" then "({next}", each closed by ")" on the
  // last line and ")/" before the next.
  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& p_destPath,
                             const TStringList* p_ListeGenreNotSaved,
                             bool p_SaveOnlyVisibleElements, bool p_includeHiddenMeshes) override;
  // The identifier in bold, then one line per text line, all escaped for HTML.
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;

private:
  void InitCommune();

  std::unique_ptr<t_pEltNote> f_pEltNote;

public:
  static constexpr auto kBloc = &t_EltNote::f_pEltNote;
};
