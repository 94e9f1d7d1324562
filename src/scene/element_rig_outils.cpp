// Shared stream and DES pieces of the rig elements.

#include "scene/element_rig_outils.h"

#include <charconv>
#include <cmath>

#include "foundation/stream_primitives.h"
#include "platform/string_list.h"
#include "scene/element_kinds.h"
#include "scene/param_block.h"

namespace {
// A long text is at least its Int64 byte count.
constexpr int64_t kOctetsMinParNom = 8;
}  // namespace

void EcrireNomsDansStream(TStream& p_stream, const TStringList& p_noms) {
  WriteIntegerToStream(p_stream, p_noms.Count());
  for (const std::string& nom : p_noms.Lines()) WriteStringToStream(p_stream, nom);
}

void LireNomsDepuisStream(TStream& p_stream, TStringList& p_noms) {
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, kOctetsMinParNom);
  TStringList lus;
  for (int32_t i = 0; i < nb; ++i) lus.Add(ReadStringFromStream(p_stream));
  p_noms = lus;
}

std::string ReelSimpleToStrPoint(float p_valeur) {
  if (!std::isfinite(p_valeur)) return "-1";
  char texte[64];
  const auto r = std::to_chars(texte, texte + sizeof texte, p_valeur, std::chars_format::fixed);
  if (r.ec != std::errc()) return "-1";
  return std::string(texte, r.ptr);
}

void EcrireLignesDESBloc(const t_pElt& p_bloc,
                         const std::function<void(const std::string&)>& p_ajouter) {
  p_ajouter("couleur=(" + std::to_string(p_bloc.teinte.R) + "," + std::to_string(p_bloc.teinte.G) +
            "," + std::to_string(p_bloc.teinte.B) + "," + std::to_string(p_bloc.alpha) + ")");
  p_ajouter("position=(" + ReelSimpleToStrPoint(p_bloc.posi[0]) + "," +
            ReelSimpleToStrPoint(p_bloc.posi[1]) + "," + ReelSimpleToStrPoint(p_bloc.posi[2]) +
            ")");
  p_ajouter(AnglesToTexteDES(p_bloc.angles));
  if (p_bloc.intersections)
    p_ajouter("code=intersections");
  else if (p_bloc.Developpement)
    p_ajouter("code=developpement");
  else if (p_bloc.Ecrire3DP)
    p_ajouter("code=Ecrire3DP");
  else if (p_bloc.Symetrique)
    p_ajouter("code=Symetrique");
}
