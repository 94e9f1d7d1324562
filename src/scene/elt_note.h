#pragma once
// A note: a few lines of free text attached to a rig, carried in the rig description
// and shown in the rig report. It has a placement and a colour but no geometry.

#include <memory>
#include <string>

#include "platform/string_list.h"
#include "scene/filaire3d.h"
#include "scene/param_block.h"
#include "scene/detail/element_a_bloc.h"

class t_pEltNote : public scene_detail::t_blocCopiable<t_pEltNote> {
public:
  TStringList texte;  // the note's lines, in order

  t_pEltNote() = default;
  t_pEltNote(const t_pEltNote&) = default;
  // The base block, then the lines as one text block (Int64 byte count, CR LF lines).
  t_pEltNote(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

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

  // The identifier in bold, then one line per text line, all escaped for HTML.
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;

private:
  void InitCommune();
  // The block's colour, position and code, then the text lines trimmed,
  // "description=(0,{first}" then "({next}", each closed by ")" on the last line and ")/"
  // before the next.
  void LignesDES(TStringList& p_liste) const;

  std::unique_ptr<t_pEltNote> f_pEltNote;

public:
  static constexpr auto kBloc = &t_EltNote::f_pEltNote;
  static constexpr auto kInitialiser = &t_EltNote::InitCommune;
  static constexpr auto kLignesDES = &t_EltNote::LignesDES;
  static constexpr const char* kMotCleDES = "ELTNOTE";
};
