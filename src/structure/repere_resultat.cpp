/*
 * Keeps a result element in step with its parameter block when its children are read, its display
 * is invalidated or it is recalculated; the base class acts first each time.
 */
#include "structure/repere_resultat.h"

#include "scene/param_block.h"

void t_repereResultat::ReadChildrenFromStream(TStream& p_stream, const t_chaine8& p_version,
                                              t_ReelTypeEnum p_reelType,
                                              const t_CreateNewElement& p_createElement) {
  const int32_t nbConstruits = NbEnfants();
  t_repere_cplx::ReadChildrenFromStream(p_stream, p_version, p_reelType, p_createElement);
  // With 2 children before the read and 5 after, indices 4, 3 and 2 go.
  if (f_affichageReconstruit)
    while (NbEnfants() > nbConstruits) (void)retirer_element_at_indice(NbEnfants() - 1);
}

void t_repereResultat::invalider3D() {
  t_repere_cplx::invalider3D();
  ReInitFromParams(false);
}

void t_repereResultat::Recalculer3D() {
  t_repere_cplx::Recalculer3D();
  ReInitFromParams(false);
}

void t_repereResultat::InitialiserResultat(t_genreElt p_genre, const char* p_texteGenre) {
  f_locked = true;
  f_genreElt = p_genre;
  f_genre = p_texteGenre;
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
}
