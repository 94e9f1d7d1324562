/*
 * Builds the key pair of each enciphered format from the settings and runs the cipher under a pair
 * over the rest of a stream. A pair is built anew on each call, so one taken earlier keeps its old
 * texts when the settings change. Both directions share one template whose flag picks the
 * direction at compile time.
 */
#include "formats/container/format_keys.h"

#include <algorithm>
#include <vector>

#include "config/UnitKwoCipher.h"
#include "config/settings_keys_formats.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

namespace {

const t_reglagesClesFormats& clesReglees() { return FormatKeySettings(); }

// Memory streams are ciphered where they lie; other streams through a buffer.
template <bool kChiffrer>
void transformerStream(const t_paireCles& p_cles, TStream& p_stream) {
  T_KwoCipher cipher;
  cipher.keyXOR = p_cles.keyXOR;
  const std::string key = Utf8ToCp1252(p_cles.key);
  const int64_t debut = p_stream.Position();
  const int64_t n = p_stream.Size() - debut;
  // With no bytes after the position the stream stays as it is, so an empty section needs no
  // special case.
  if (n <= 0) return;
  if (auto* memoire = dynamic_cast<TMemoryStream*>(&p_stream)) {
    // The cipher's keys restart on every call: one call over the whole run.
    if constexpr (kChiffrer) cipher.Encode(key, memoire->Memory() + debut, uint32_t(n));
    else cipher.Decode(key, memoire->Memory() + debut, uint32_t(n));
    // The cipher worked on the memory directly and did not move the stream, so the promised end
    // position is set here.
    p_stream.SetPosition(debut + n);
    return;
  }
  if constexpr (kChiffrer) cipher.EncodeStream(key, p_stream);
  else cipher.DecodeStream(key, p_stream);
}

}  // namespace

t_paireCles ClesConteneur() { return {clesReglees().ContainerKeyXOR, clesReglees().ContainerKey}; }
t_paireCles ClesDES() { return {clesReglees().DesKeyXOR, clesReglees().DesKey}; }
t_paireCles ClesProductionDetails() { return ClesDES(); }
t_paireCles ClesProjet() { return {clesReglees().ProjectKeyXOR, clesReglees().ProjectKey}; }
t_paireCles ClesMaterialMap() { return {clesReglees().MaterialMapKeyXOR, clesReglees().MaterialMapKey}; }

void ChiffrerStream(const t_paireCles& p_cles, TStream& p_stream) { transformerStream<true>(p_cles, p_stream); }
void DechiffrerStream(const t_paireCles& p_cles, TStream& p_stream) { transformerStream<false>(p_cles, p_stream); }
