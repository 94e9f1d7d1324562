#pragma once
// Creating elements by kind: the table from each kind that has an element class to the
// creator that reads such an element from a stream record, and the table from each
// kind that has a parameter class to the creator of an empty parameter block (for the
// DES text reader), with the DES reader's three tables: the element built from a filled
// parameter block, the work a kind does at once after that, and where a kind keeps the
// folder a "chemin" line names. Each subsystem fills the tables with one registration
// call made at start-up; nothing relies on static initialisers.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "scene/element3d.h"
#include "scene/element_kinds.h"

class t_pElt;

// Reads a whole element record (children included) from the stream's position.
using ElementCreator = std::function<std::unique_ptr<t_element3D>(
    TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    const t_CreateNewElement& p_createElement)>;
// A new parameter block with its defaults.
using ParamBlockCreator = std::function<std::unique_ptr<t_pElt>()>;
// The element of a DES block, built from its filled parameter block (which it takes);
// none when the block is not of the class the kind expects.
using DesBuilder = std::function<std::unique_ptr<t_element3D>(std::unique_ptr<t_pElt> p_bloc)>;
// Work a kind does as soon as the DES reader has placed it in its group.
using DesPostBuildHook = std::function<void(t_element3D& p_element)>;
// The block's field that keeps the folder of its files.
using DesPathField = std::function<std::string*(t_pElt& p_bloc)>;

class ElementFactory {
public:
  // Replaces the creator of a kind. Only the kinds of the element-class column can have
  // one; any other kind is a programming error (std::logic_error).
  void RegisterElement(t_genreElt p_genre, ElementCreator p_creator);
  // The same for the kinds of the parameter-class column.
  void RegisterParamBlock(t_genreElt p_genre, ParamBlockCreator p_creator);
  // The DES tables take the kinds of the parameter-class column only.
  void RegisterBuilder(t_genreElt p_genre, DesBuilder p_builder);
  void RegisterPostBuild(t_genreElt p_genre, DesPostBuildHook p_hook);
  void RegisterPathField(t_genreElt p_genre, DesPathField p_field);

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
  // The element built from the block, or none (the block freed) for a kind without
  // builder.
  std::unique_ptr<t_element3D> BuildFromParams(t_genreElt p_genre, std::unique_ptr<t_pElt> p_bloc) const;
  // Nothing for a kind without hook.
  void RunPostBuild(t_genreElt p_genre, t_element3D& p_element) const;
  // None for a kind without such a field.
  std::string* PathField(t_genreElt p_genre, t_pElt& p_bloc) const;

private:
  std::array<ElementCreator, kNbGenreElt> f_elements{};
  std::array<ParamBlockCreator, kNbGenreElt> f_blocs{};
  std::array<DesBuilder, kNbGenreElt> f_builders{};
  std::array<DesPostBuildHook, kNbGenreElt> f_postBuild{};
  std::array<DesPathField, kNbGenreElt> f_paths{};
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

// The DES builder of an element class T that takes its parameter class P.
template <class T, class P>
DesBuilder DesBuilderOf() {
  return [](std::unique_ptr<t_pElt> p_bloc) -> std::unique_ptr<t_element3D> {
    auto* bloc = dynamic_cast<P*>(p_bloc.get());
    if (bloc == nullptr) return nullptr;
    p_bloc.release();
    return std::make_unique<T>(std::unique_ptr<P>(bloc));
  };
}

// An element class T built on its parameter class P goes into the three tables: stream
// creation, DES parameter block and DES build.
template <class T, class P>
void RegisterKindWithBlock(ElementFactory& p_factory, t_genreElt p_genre) {
  p_factory.RegisterElement(p_genre, ElementCreatorOf<T>());
  p_factory.RegisterParamBlock(p_genre, [] { return std::make_unique<P>(); });
  p_factory.RegisterBuilder(p_genre, DesBuilderOf<T, P>());
}

// The path field of a parameter class P that keeps it in its member chemin.
template <class P>
DesPathField DesPathFieldOf() {
  return [](t_pElt& p_bloc) -> std::string* {
    auto* bloc = dynamic_cast<P*>(&p_bloc);
    return bloc == nullptr ? nullptr : &bloc->chemin;
  };
}
