// Shared stream and DES pieces of the rig elements.

#include "scene/element_rig_outils.h"

#include <charconv>
#include <cmath>

#include "foundation/record_walk.h"
#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "scene/des_lignes_bloc.h"
#include "scene/element_kinds.h"
#include "scene/param_block.h"

namespace {
// A long text is at least its Int64 byte count.
constexpr int64_t kOctetsMinParNom = 8;
}  // namespace

// The count goes first because the reader needs it to know how many texts follow; an empty list is
// written as a lone 0.
void EcrireNomsDansStream(TStream& p_stream, const TStringList& p_noms) {
  WriteIntegerToStream(p_stream, p_noms.Count());
  for (const std::string& nom : p_noms.Lines()) WriteStringToStream(p_stream, nom);
}

void LireNomsDepuisStream(TStream& p_stream, TStringList& p_noms) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // Rejects a count the rest of the stream cannot hold before the loop trusts it: 3 names need at
  // least 24 bytes.
  CheckStreamCount(p_stream, nb, kOctetsMinParNom);
  // Names gather in a local list, so p_noms keeps its old content if a read throws partway.
  TStringList lus;
  for (int32_t i = 0; i < nb; ++i) lus.Add(ReadStringFromStream(p_stream));
  p_noms = lus;
}

// The type of p_flux selects this overload or the writing one, so a record's walk can use the same
// call in both directions.
void NomsEnregistrement(t_LectureEnregistrement& p_flux, TStringList& p_noms) {
  LireNomsDepuisStream(p_flux.stream, p_noms);
}

void NomsEnregistrement(t_EcritureEnregistrement& p_flux, const TStringList& p_noms) {
  EcrireNomsDansStream(p_flux.stream, p_noms);
}

void EcrireLignesDESBloc(const t_pElt& p_bloc,
                         const std::function<void(const std::string&)>& p_ajouter) {
  p_ajouter(des_bloc::LigneCouleur(p_bloc, false));
  for (const std::string& ligne : des_bloc::LignesPlacement(p_bloc)) p_ajouter(ligne);
  // An empty text means no flag is set; handing it on would add a blank line to the block.
  const std::string code = des_bloc::LigneCode(p_bloc, true);
  if (!code.empty()) p_ajouter(code);
}
