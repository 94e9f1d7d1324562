#pragma once
// The scene element of an outside solver's result (a VTK or Tecplot mesh, an EF, Sinvel
// or Qel result set): a locked frame group built from its parameter block, which it
// writes after the group's record (t_resultatABloc). A change of frame or a recalculation
// re-reads the block into the frame.

#include <memory>

#include "scene/detail/element_a_bloc.h"
#include "scene/elt3d_complexe.h"

class t_repereResultat : public t_repere_cplx {
public:
  // With a display rebuilt from the block, the stored display meshes are read and
  // dropped: the display is rebuilt when the block is read, and the stored copies would
  // show twice.
  void ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                              const t_CreateNewElement& p_createElement) override;
  void invalider3D() override;
  void Recalculer3D() override;

protected:
  // p_affichageReconstruit: the element builds its display meshes from the block.
  explicit t_repereResultat(bool p_affichageReconstruit) : f_affichageReconstruit(p_affichageReconstruit) {}

  // Locked, of kind p_genre (text p_texteGenre), centred at the origin with no extent.
  void InitialiserResultat(t_genreElt p_genre, const char* p_texteGenre);

  // A new element of the source's kind with its defaults, then copie of the source.
  template <class Kind>
  static std::unique_ptr<t_element3D> CopieDe(const Kind& p_source) {
    auto copie = std::make_unique<Kind>();
    copie->copie(p_source);
    return copie;
  }

private:
  bool f_affichageReconstruit;
};

// A result kind over its block: the block handed out, copied, read and written after the
// group's record by the element-with-block plumbing; the kind names kBloc and kInitialiser
// (what follows from a block just read).
template <class Kind, class Bloc>
using t_resultatABloc = scene_detail::t_elementABloc<Kind, t_repereResultat, Bloc>;

// Takes p_bloc into a result kind's block (none: nothing changes), sets the element from it
// as a read does, and places it again.
template <class Kind, class Bloc>
void PrendreBlocResultat(Kind& p_element, std::unique_ptr<Bloc> p_bloc) {
  if (!p_bloc) return;
  p_element.*Kind::kBloc = std::move(p_bloc);
  (p_element.*Kind::kInitialiser)();
  p_element.ReInitFromParams(false);
}
