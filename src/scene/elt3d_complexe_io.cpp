// A group in files: its class data and child records in project and design streams, its
// DES text "{ … }", and the tops of the DAT, DXF and IGES exports of a tree.

#include <string_view>

#include "formats/dxf/fichierIGES.h"
#include "foundation/dxf_groups.h"
#include "foundation/file_numbers.h"
#include "foundation/number_format.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "platform/text_file.h"
#include "scene/elt3d_complexe.h"
#include "scene/param_block.h"

namespace {

// The smallest element record: kind byte, Int64 length of an empty name, drawable byte.
constexpr int64_t kTailleMinEnregistrement = 1 + 8 + 1;

// Records of the stream layout that followed this stamp leave out the children whose
// parameter block is hidden, unless the group saves them too.
constexpr const char* kVersionEnfantsCaches = "15062025";

// Real trees nest groups a few levels deep; a damaged stream could nest them until the
// reader's recursion overflows the stack.
constexpr int32_t kProfondeurMaxGroupes = 256;

// Nesting of the groups being read on this thread.
thread_local int32_t tl_profondeurLectureGroupes = 0;

// Scope guard holding one level of group nesting while it lives. The limit is tested before the
// count goes up, so a refused level leaves the count as it was: the destructor does not run for an
// object whose constructor threw. Guards 1 to 256 on a thread succeed; a 257th nested inside them
// throws EReadError.
struct NiveauLectureGroupe {
  NiveauLectureGroupe() {
    if (tl_profondeurLectureGroupes >= kProfondeurMaxGroupes) throw EReadError(SReadError);
    ++tl_profondeurLectureGroupes;
  }
  ~NiveauLectureGroupe() { --tl_profondeurLectureGroupes; }
  // A copy would lower the count a second time for a single increment, so copying is ruled out.
  NiveauLectureGroupe(const NiveauLectureGroupe&) = delete;
  NiveauLectureGroupe& operator=(const NiveauLectureGroupe&) = delete;
};

// The DXF export's fixed drawing extents.
constexpr double kDxfExtentMin = -100;
constexpr double kDxfExtentMax = 100;

// A null list excludes nothing. Kinds are compared without regard to case.
bool genreExclu(const TStringList* p_liste, const std::string& p_genre) {
  if (p_liste == nullptr) return false;
  for (const std::string& g : p_liste->Lines())
    if (SameText(g, p_genre)) return true;
  return false;
}

// Looks at the visible flag of the parameter block, not at f_aDessiner. An element without a block
// counts as visible, so the hidden-children filters never drop it.
bool blocVisibleOuAbsent(const t_element3D& p_elt) {
  const t_pElt* bloc = p_elt.GetPElt();
  return bloc == nullptr || bloc->visible;
}

// The strings alternate between a group code and its value, so a list must hold an even number of
// them. The text is built in memory first and written at the stream's current position.
void ecrireGroupesDxf(TStream& p_stream, std::initializer_list<std::string_view> p_lignes) {
  DxfGroupWriter dxf;
  dxf.lines(p_lignes);
  p_stream.WriteBuffer(dxf.text().data(), int64_t(dxf.text().size()));
}

std::string nombreDxf(double p_valeur) { return FormatFixedFile(p_valeur, 6, 10); }

}  // namespace

// ---- Element stream

void t_elt3d_complexe::ReadDataFromStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                          t_ReelTypeEnum /*p_reelType*/,
                                          const t_CreateNewElement& /*p_createElement*/) {
  // Same two flags in the same order as WriteDataToStream; changing one side alone shifts
  // everything read afterwards.
  f_locked = ReadBooleanFromStream(p_stream);
  f_DisplayAllChildElems = ReadBooleanFromStream(p_stream);
  // These two flags are not in the stream, so a read gives them fixed values whatever the group
  // held before.
  f_enableSelectIfLocked = false;
  f_SaveAlsoHiddenChildElems = true;
}

void t_elt3d_complexe::WriteDataToStream(TStream& p_stream, const t_chaine8& /*p_version*/,
                                         t_ReelTypeEnum /*p_reelType*/,
                                         bool /*p_saveOnlyVisibleElements*/) {
  WriteBooleanToStream(p_stream, f_locked);
  WriteBooleanToStream(p_stream, f_DisplayAllChildElems);
}

void t_elt3d_complexe::ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType,
                                              const t_CreateNewElement& p_createElement) {
  // Held until the function exits, by return or by exception, so groups read through
  // p_createElement count as nested inside this one.
  const NiveauLectureGroupe niveau;
  const int64_t nb = ReadInt64FromStream(p_stream);
  // The count comes from the file, so it is checked before any child is created. With a minimum of
  // 10 bytes per record, 50 remaining bytes cannot hold more than 5 children.
  CheckStreamCount(p_stream, nb, kTailleMinEnregistrement);
  for (int64_t i = 0; i < nb; ++i) {
    // The kind is only peeked at: p_createElement receives the stream still standing at the start
    // of the child's record.
    const t_genreElt genre = LireGenreSansAvancer(p_stream);
    std::unique_ptr<t_element3D> enfant;
    if (p_createElement) enfant = p_createElement(genre, &p_stream, p_version, p_reelType);
    // A child that cannot be created ends the read, since nothing here gives the length of its
    // record and so the start of the next one. Children added before the throw stay in the group.
    if (!enfant) throw EReadError(SReadError);
    ajouter_element(std::move(enfant));
  }
}

void t_elt3d_complexe::WriteChildrenToStream(TStream& p_stream, const t_chaine8& p_version,
                                             t_ReelTypeEnum p_reelType,
                                             const t_SetOfGenreElt& p_listeGenreElementNotSaved,
                                             const ElementRefs* p_listeElementNotSaved,
                                             bool p_saveOnlyVisibleElements) {
  const bool filtreBlocsCaches = VersionPosterieureA(kVersionEnfantsCaches, p_version);
  ElementRefs choisis;
  // Children are chosen in a first pass because the count precedes the records and must match them
  // exactly. The chosen pointers are borrowed from f_elements, so the list must not change before
  // the second pass ends.
  for (const auto& enfant : f_elements.Items()) {
    if (!enfant) continue;
    if (!enfant->PassesStreamFilter(p_version, p_listeGenreElementNotSaved, p_listeElementNotSaved,
                                    p_saveOnlyVisibleElements))
      continue;
    // A child is dropped here only when the layout filters hidden blocks, the group does not save
    // hidden children, and the child has a block marked hidden.
    if (filtreBlocsCaches && !f_SaveAlsoHiddenChildElems && !blocVisibleOuAbsent(*enfant)) continue;
    choisis.push_back(enfant.get());
  }
  WriteInt64ToStream(p_stream, int64_t(choisis.size()));
  for (t_element3D* enfant : choisis)
    enfant->WriteElt3dToStream(&p_stream, p_version, p_reelType, p_listeGenreElementNotSaved,
                               p_listeElementNotSaved, p_saveOnlyVisibleElements);
}

// ---- DES text

void t_elt3d_complexe::Ecrire_DansStringList(TStringList& p_StringList,
                                             const std::string& p_destPath,
                                             const TStringList* p_ListeGenreNotSaved,
                                             bool p_SaveOnlyVisibleElements,
                                             bool p_includeHiddenMeshes) {
  // Both tests come before the opening brace, so a group left out writes nothing at all and the
  // braces stay balanced.
  if (genreExclu(p_ListeGenreNotSaved, f_genre)) return;
  if (p_SaveOnlyVisibleElements && !f_aDessiner) return;
  // The group's own lines must follow its "{" and precede its children, whose nested groups open
  // braces of their own.
  Ecrire_DebutDansStringList(p_StringList, p_includeHiddenMeshes);
  Ecrire_ContenuDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                               p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  Ecrire_ElementsDansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  Ecrire_FinDansStringList(p_StringList, p_includeHiddenMeshes);
}

void t_elt3d_complexe::Ecrire_DebutDansStringList(TStringList& p_StringList,
                                                  bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add("{");
}

void t_elt3d_complexe::Ecrire_ContenuDansStringList(TStringList& p_StringList,
                                                    const std::string& p_destPath,
                                                    const TStringList* p_ListeGenreNotSaved,
                                                    bool p_SaveOnlyVisibleElements,
                                                    bool p_includeHiddenMeshes) {
  // The qualified call selects the base element's lines; without it the call would come back to
  // the group's own version and recurse without end.
  t_element3D::Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                     p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  // Only departures from the usual state are written: neither line appears for an unlocked group
  // that displays all its children.
  if (f_locked) p_StringList.Add("locked=1");
  if (!f_DisplayAllChildElems) p_StringList.Add("DisplayAllChildElems=0");
}

void t_elt3d_complexe::Ecrire_ElementsDansStringList(TStringList& p_StringList,
                                                     const std::string& p_destPath,
                                                     const TStringList* p_ListeGenreNotSaved,
                                                     bool p_SaveOnlyVisibleElements,
                                                     bool p_includeHiddenMeshes) {
  // Empty slots are counted too. With three children of which the last is filtered out, the second
  // is still followed by a blank line, which then stands just before the "}".
  const int32_t nb = f_elements.Count();
  for (int32_t i = 0; i < nb; ++i) {
    t_element3D* enfant = f_elements.get_element(i);
    if (enfant == nullptr) continue;
    if (genreExclu(p_ListeGenreNotSaved, enfant->f_genre)) continue;
    if (p_SaveOnlyVisibleElements && !enfant->f_aDessiner) continue;
    // Unlike the stream writer, the text applies this filter whatever the version.
    if (!f_SaveAlsoHiddenChildElems && !blocVisibleOuAbsent(*enfant)) continue;
    enfant->Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                  p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
    // The separating line depends on the place in the list, not on what was written.
    if (i < nb - 1) p_StringList.Add("");
  }
}

void t_elt3d_complexe::Ecrire_FinDansStringList(TStringList& p_StringList,
                                                bool /*p_includeHiddenMeshes*/) {
  p_StringList.Add("}");
}

void t_elt3d_complexe::Ecrire_DansfichierDes(TTextFileWriter& p_fichier) {
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->Ecrire_DansfichierDes(p_fichier);
}

// ---- Exports of a tree: the top group writes the file's frame

void t_elt3d_complexe::EcrireDAT3D(TStream& p_stream, bool p_parent) {
  // Only the top group rewinds the stream; nested groups receive false and go on from the current
  // position. The rewind happens even when the group is not exportable.
  if (p_parent) p_stream.SetPosition(0);
  // A group that is not exportable cuts off its whole subtree, whatever its children's own flags.
  if (!f_exportable) return;
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->EcrireDAT3D(p_stream, false);
}

void t_elt3d_complexe::EcrireDXF3D(TStream& p_stream, bool p_parent) {
  if (p_parent) {
    p_stream.SetPosition(0);
    const std::string mini = nombreDxf(kDxfExtentMin);
    const std::string maxi = nombreDxf(kDxfExtentMax);
    // The HEADER section is complete, but ENTITIES is left open on purpose: the children write
    // into it and the top group closes it after the last one.
    ecrireGroupesDxf(p_stream,
                      {"  0", "SECTION", "  2", "HEADER",                                  //
                       "  9", "$EXTMIN", " 10", mini,      " 20", mini,      " 30", mini,  //
                       "  9", "$EXTMAX", " 10", maxi,      " 20", maxi,      " 30", maxi,  //
                       "  9", "$LIMMIN", " 10", mini,      " 20", mini,      " 30", mini,  //
                       "  9", "$LIMMAX", " 10", maxi,      " 20", maxi,      " 30", maxi,  //
                       "  0", "ENDSEC",  "  0", "SECTION", "  2", "ENTITIES"});
  }
  for (const auto& enfant : f_elements.Items())
    if (enfant) enfant->EcrireDXF3D(p_stream, false);
  if (p_parent) ecrireGroupesDxf(p_stream, {"  0", "ENDSEC", "  0", "EOF"});
}

void t_elt3d_complexe::EcrireIGS3D(TStream& p_stream, bool p_parent,
                                   std::vector<t_liste_vect3>& p_listeCourbes,
                                   const std::string& p_nom) {
  // Curves are gathered in one list shared by the whole tree, and the top group writes the file
  // from it at the end. Clearing it first keeps a caller's earlier curves out of the file.
  if (p_parent) {
    p_stream.SetPosition(0);
    p_listeCourbes.clear();
  }
  if (f_exportable)
    for (const auto& enfant : f_elements.Items())
      if (enfant) enfant->EcrireIGS3D(p_stream, false, p_listeCourbes, p_nom);
  if (p_parent) {
    // Reached even when the top group is not exportable; the file is then written from an empty
    // list. The caller gets the list back empty.
    EcrireFichierIGES(p_stream, p_listeCourbes, p_nom);
    p_listeCourbes.clear();
  }
}
