// Fabric groups: look-ups, free names and the stream of the list.

#include "sail/zones/ke_zones_groupTissu.h"

#include <algorithm>

#include "foundation/stream_primitives.h"
#include "foundation/text_case.h"
#include "platform/streams.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"

namespace {

// Three short strings and the colour.
constexpr int64_t kOctetsMinGroupe = 3 * 256 + 4;
// Both old-stream values equal the defaults of t_groupTissu, so a group read from an early stream
// looks like a freshly made one.
constexpr uint8_t kAlphaAncien = 204;
constexpr uint8_t kSpecAncien = 242;

bool memeTexteNettoye(const std::string& a, const std::string& b) { return AnsiSameText(Trim(a), Trim(b)); }

}  // namespace

void t_listeGroupTissu::set_GroupTissu(int32_t p_indice, const t_groupTissu& p_valeur) {
  if (p_indice < 0) throw EListError(ListIndexErrorText(p_indice));
  // No gap is ever made: index 10 on a list of 3 groups stores the copy at index 3.
  if (p_indice >= Count()) {
    Ajouter(p_valeur);
    return;
  }
  // The slot gets a new object, so a pointer taken from get for this index is no longer valid
  // afterwards.
  f_items[size_t(p_indice)] = std::make_unique<t_groupTissu>(p_valeur);
}

int32_t t_listeGroupTissu::indexGroupe(const std::string& p_nomGroup) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && AnsiSameText(f_items[size_t(i)]->nom, p_nomGroup)) return i;
  return -1;
}

std::string t_listeGroupTissu::TrouveNomGroupUnique(const std::string& p_root) const {
  const size_t longueurRacine = Utf8Length(p_root);
  // With "Jib" as root the tries are "Jib_", then "Jib__", and so on. The bound of 255 keeps the
  // subtraction below from wrapping, as both operands are unsigned.
  for (size_t tirets = 1; tirets <= kLongueurMaxNom; ++tirets) {
    // A root of 254 characters is kept whole for one "_" but cut to 253 for two, so the total
    // stays at 255.
    const size_t garde = std::min(longueurRacine, kLongueurMaxNom - tirets);
    const std::string nom = (garde < longueurRacine ? Utf8Left(p_root, garde) : p_root) + std::string(tirets, '_');
    if (indexGroupe(nom) < 0) return nom;
  }
  // Every run of "_" is taken (a root itself ending in many "_"): a numbered name instead.
  for (int64_t numero = 1;; ++numero) {
    // The root gives up as many characters as the suffix needs: "_12" leaves room for 252.
    const std::string suffixe = "_" + std::to_string(numero);
    const std::string nom = Utf8Left(p_root, kLongueurMaxNom - suffixe.size()) + suffixe;
    if (indexGroupe(nom) < 0) return nom;
  }
}

bool t_listeGroupTissu::IsEqual(int32_t p_index, const t_groupTissu& p_group) const {
  const t_groupTissu* g = get(p_index);
  if (g == nullptr) return false;
  return memeTexteNettoye(g->nom, p_group.nom) && memeTexteNettoye(g->tissu, p_group.tissu) &&
         memeTexteNettoye(g->nomCouleur, p_group.nomCouleur) && g->couleur == p_group.couleur &&
         g->couleurAlpha == p_group.couleurAlpha && g->couleurSpec == p_group.couleurSpec;
}

std::unique_ptr<t_listeGroupTissu> t_listeGroupTissu::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                     t_ReelTypeEnum) {
  auto liste = std::make_unique<t_listeGroupTissu>();
  // When this test fails nothing is read, not even a count, and the caller gets an empty list
  // rather than null.
  if (!VersionPosterieureA("13032003", p_version)) return liste;
  const int32_t n = ReadIntegerFromStream(p_stream);
  if (n <= 0) return liste;
  // The count is checked before the loop at 772 octets per group. The alpha and spec octets are
  // left out because some versions do not hold them.
  CheckStreamCount(p_stream, n, kOctetsMinGroupe);
  const bool avecNomCouleur = VersionPosterieureA("10102011", p_version);
  const bool avecAlpha = VersionPosterieureA("19092013", p_version);
  const bool avecSpec = VersionPosterieureA("18012018", p_version);
  for (int32_t i = 0; i < n; ++i) {
    t_groupTissu g;
    g.nom = ReadShortStringAsStringFromStream(p_stream);
    g.tissu = ReadShortStringAsStringFromStream(p_stream);
    // The third string is read whatever the version, since skipping it would shift every later
    // field; only its use depends on the version.
    std::string nomCouleur = ReadShortStringAsStringFromStream(p_stream);
    if (avecNomCouleur) g.nomCouleur = std::move(nomCouleur);
    g.couleur = ReadIntegerFromStream(p_stream);
    g.couleurAlpha = avecAlpha ? ReadByteFromStream(p_stream) : kAlphaAncien;
    g.couleurSpec = avecSpec ? ReadByteFromStream(p_stream) : kSpecAncien;
    // An index equal to the count makes set_GroupTissu append.
    liste->set_GroupTissu(liste->Count(), g);
  }
  return liste;
}

void t_listeGroupTissu::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) const {
  const bool avecAlpha = VersionPosterieureA("19092013", p_version);
  const bool avecSpec = VersionPosterieureA("18012018", p_version);
  // Empty slots are not written, so the count has to be taken first to match the records that
  // follow.
  int32_t n = 0;
  for (const auto& g : f_items)
    if (g) ++n;
  WriteIntegerToStream(p_stream, n);
  for (const auto& g : f_items) {
    if (!g) continue;
    WriteStringAsShortStringToStream(p_stream, g->nom);
    WriteStringAsShortStringToStream(p_stream, g->tissu);
    WriteStringAsShortStringToStream(p_stream, g->nomCouleur);
    WriteIntegerToStream(p_stream, g->couleur);
    // These two version tests mirror those of LoadFromStream; changing one side alone would
    // misalign the next group.
    if (avecAlpha) WriteByteToStream(p_stream, g->couleurAlpha);
    if (avecSpec) WriteByteToStream(p_stream, g->couleurSpec);
  }
}
