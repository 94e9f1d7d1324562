#pragma once
// Creating elements by kind: the table from each kind that has an element class to the
// creator that reads such an element from a stream record, and the table from each
// kind that has a parameter class to the creator of an empty parameter block (for the
// DES text reader). Each subsystem fills the tables with one registration call made at
// start-up; nothing relies on static initialisers.

#include <array>
#include <functional>
#include <memory>

#include "scene/element3d.h"
#include "scene/element_kinds.h"

class t_pElt;

// Reads a whole element record (children included) from the stream's position.
using ElementCreator = std::function<std::unique_ptr<t_element3D>(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    const t_CreateNewElement& p_createElement)>;
// A new parameter block with its defaults.
using ParamBlockCreator = std::function<std::unique_ptr<t_pElt>()>;

class ElementFactory {
public:
  // Replaces the creator of a kind. Only the kinds of the element-class column can have
  // one; any other kind is a programming error (std::logic_error).
  void RegisterElement(t_genreElt p_genre, ElementCreator p_creator);
  // The same for the kinds of the parameter-class column.
  void RegisterParamBlock(t_genreElt p_genre, ParamBlockCreator p_creator);

  // The element read from the record at the stream's position, children created
  // through this factory. None for a missing stream; for a kind without creator,
  // "t_elt3d_complexe.createFromStream for <English keyword> not yet implemented." is
  // shown and none returned. A record cut short raises EReadError.
  std::unique_ptr<t_element3D> CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                                const t_chaine8& p_version,
                                                t_ReelTypeEnum p_reelType) const;
  // This factory as the callback that element readers hand down.
  t_CreateNewElement Callback() const;

  // A new parameter block of the kind's class, or none.
  std::unique_ptr<t_pElt> CreateParamBlock(t_genreElt p_genre) const;

private:
  std::array<ElementCreator, kNbGenreElt> f_elements{};
  std::array<ParamBlockCreator, kNbGenreElt> f_blocs{};
};

// The program's tables.
ElementFactory& TheElementFactory();
// CreateNewElement of the program's tables; the default callback of the stream readers.
std::unique_ptr<t_element3D> CreateNewElement(t_genreElt p_genre, TStream* p_stream,
                                              const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType);

// Registers the element and parameter classes of the 3D element model.
void RegisterSceneElementClasses(ElementFactory& p_factory);

// The creator of a class T whose default constructor sets its own defaults.
template <class T>
ElementCreator ElementCreatorOf() {
  return &CreateElementFromStream<T>;
}
