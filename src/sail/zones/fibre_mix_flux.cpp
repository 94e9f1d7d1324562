/*
 * Reads and writes the fibre mix at the tail of a fibre script: two texts, then a count followed
 * by each fibre's name, denier and spacing to the next fibre. Three date gates compared with the
 * record's stamp decide which parts are present, and reader and writer must keep the same gates in
 * the same order. The name list sets the count for all three lists.
 */
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/flux_fibres.h"

namespace {

constexpr const char* kVersionIdentMelange = "28082008";
constexpr const char* kVersionCommentMelange = "23112009";
// The lists have the earliest date though they come last in the record: a stamp of 01012009 holds
// f_identMix and the lists but no comment.
constexpr const char* kVersionFibresMelange = "27082008";
// A fibre's name block.
constexpr int64_t kOctetsNomFibre = 256;

// A value of a list kept beside the names; a shorter list gives 0.
float valeurMelangeOuZero(const t_liste_reels& p_liste, int32_t p_indice) {
  return p_indice < p_liste.Count() ? p_liste.GET_valeur(p_indice) : 0.0f;
}

}  // namespace

void t_FibreList::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (VersionPosterieureA(kVersionIdentMelange, p_version)) f_identMix = ReadShortStringAsStringFromStream(p_stream);
  if (VersionPosterieureA(kVersionCommentMelange, p_version)) f_commentMix = LireTexteFibres(p_stream, p_version);
  if (!VersionPosterieureA(kVersionFibresMelange, p_version)) return;
  f_listeFibreName->Clear();
  f_listeFibreDenier->vider();
  f_listeSpaceBetweenFibre->vider();
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The size omits the spacing, which the last fibre lacks: with a 4-byte real, 256 + 4 = 260
  // bytes is exactly a one-fibre record.
  VerifierCompteFibres(p_stream, n, kOctetsNomFibre + int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < n; ++i) {
    f_listeFibreName->Add(ReadShortStringAsStringFromStream(p_stream));
    f_listeFibreDenier->Ajouter(ReadReelFromStream(p_stream, p_reelType));
    if (i < n - 1) f_listeSpaceBetweenFibre->Ajouter(ReadReelFromStream(p_stream, p_reelType));
  }
}

void t_FibreList::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  if (VersionPosterieureA(kVersionIdentMelange, p_version)) WriteStringAsShortStringToStream(p_stream, f_identMix);
  if (VersionPosterieureA(kVersionCommentMelange, p_version)) EcrireTexteFibres(p_stream, p_version, f_commentMix);
  if (!VersionPosterieureA(kVersionFibresMelange, p_version)) return;
  // Denier or spacing entries beyond the names are not written.
  const int32_t n = f_listeFibreName->Count();
  WriteIntegerToStream(p_stream, n);
  for (int32_t i = 0; i < n; ++i) {
    WriteStringAsShortStringToStream(p_stream, f_listeFibreName->Strings(i));
    WriteReelToStream(p_stream, p_reelType, valeurMelangeOuZero(*f_listeFibreDenier, i));
    if (i < n - 1) WriteReelToStream(p_stream, p_reelType, valeurMelangeOuZero(*f_listeSpaceBetweenFibre, i));
  }
}
