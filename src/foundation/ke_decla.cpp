/*
 * Implements the conversions, layering, comparison and stream form of the version stamp, colours
 * and font styles. In a font style the ElementEnabled bits drive both layering and storage: they
 * select which operand supplies a field and which fields follow in the stream. Loading and saving
 * must therefore test the same version and visit the fields in the same order.
 */
#include "foundation/ke_decla.h"

#include <algorithm>
#include <cmath>

#include "foundation/stream_primitives.h"

t_chaine8::t_chaine8(std::string_view text) {
  // Longer text is cut at eight characters and shorter text is padded by the zeroed array; the
  // ninth stays NUL.
  std::copy_n(text.begin(), std::min<size_t>(text.size(), 8), chars.begin());
}

std::string t_chaine8::Text() const {
  size_t n = 0;
  while (n < 8 && chars[n] != '\0') ++n;
  return std::string(chars.data(), n);
}

// Red sits in the low byte: R 255, G 128, B 0 gives 0x0080FF.
TColor t_fontStyle::GetTColor() const { return TColor(Color.R | (Color.G << 8) | (Color.B << 16)); }

void t_fontStyle::SetTColor(TColor p_value) {
  // A system colour holds an index rather than channels, so it must be resolved before the bytes
  // are split.
  TColor rgb = ColorToRGB(p_value);
  Color.R = uint8_t(rgb & 0xFF);
  Color.G = uint8_t((rgb >> 8) & 0xFF);
  Color.B = uint8_t((rgb >> 16) & 0xFF);
}

t_fontStyle operator+(const t_fontStyle& left, const t_fontStyle& right) {
  t_fontStyle result;
  result.ElementEnabled = left.ElementEnabled | right.ElementEnabled;
  // The right operand is asked first. With size and bold enabled on the left and only size on the
  // right, the result takes the right's size and the left's bold.
  auto from = [&](t_KEFontStyleElement e) -> const t_fontStyle* {
    if (right.IsEnabled(e)) return &right;
    if (left.IsEnabled(e)) return &left;
    return nullptr;
  };
  if (auto* s = from(kfst_FontName)) result.FontName = s->FontName;
  if (auto* s = from(kfst_FontSize)) result.FontSize = s->FontSize;
  if (auto* s = from(kfst_Bold)) result.Bold = s->Bold;
  if (auto* s = from(kfst_Italic)) result.Italic = s->Italic;
  if (auto* s = from(kfst_Underline)) result.Underline = s->Underline;
  if (auto* s = from(kfst_Color)) result.Color = s->Color;
  return result;
}

bool operator!=(const t_fontStyle& left, const t_fontStyle& right) {
  // Only whether the sets are empty is compared, so sets 1 and 4 with identical fields count as
  // equal.
  return left.Enabled() != right.Enabled() || left.FontName != right.FontName ||
         left.FontSize != right.FontSize || left.Bold != right.Bold || left.Italic != right.Italic ||
         left.Underline != right.Underline || left.Color != right.Color;
}

t_coul4Byte Coul4ToCoul4Byte(const t_coul4& c) {
  t_coul4Byte out{};
  for (size_t i = 0; i < 4; ++i) {
    double v = std::nearbyint(double(c[i]) * 255.0);
    // Clamping comes before the cast because converting an out-of-range double to uint8_t is
    // undefined; NaN would pass through the clamp, hence its own test. For example, 0.5 gives
    // 127.5, then 128.
    out[i] = std::isnan(v) ? 0 : uint8_t(std::clamp(v, 0.0, 255.0));
  }
  return out;
}

t_coul4 Coul4ByteToCoul4(const t_coul4Byte& c) {
  t_coul4 out{};
  for (size_t i = 0; i < 4; ++i) out[i] = std::clamp(float(c[i]) / 255.0f, 0.0f, 1.0f);
  return out;
}

void t_coulRGB::ReadFromStream(TStream& p_stream, const t_chaine8&) {
  R = ReadByteFromStream(p_stream);
  G = ReadByteFromStream(p_stream);
  B = ReadByteFromStream(p_stream);
}

void t_coulRGB::WriteToStream(TStream& p_stream, const t_chaine8&) const {
  WriteByteToStream(p_stream, R);
  WriteByteToStream(p_stream, G);
  WriteByteToStream(p_stream, B);
}

namespace {
// The version that introduced the stream form of font styles.
constexpr const char* kFontStyleStreamVersion = "03042025";
}  // namespace

void t_fontStyle::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) {
  // Returning here consumes no byte and leaves the style as it was.
  if (!VersionPosterieureA(kFontStyleStreamVersion, p_version)) return;
  // The mask drops bits 6 and 7, which match no element. Fields whose bit is clear keep their
  // former values.
  ElementEnabled = ReadByteFromStream(p_stream) & kAllFontStyleElements;
  if (IsEnabled(kfst_FontName)) FontName = Lire_chaine_stream(p_stream);
  if (IsEnabled(kfst_FontSize)) FontSize = ReadIntegerFromStream(p_stream);
  if (IsEnabled(kfst_Bold)) Bold = ReadBooleanFromStream(p_stream);
  if (IsEnabled(kfst_Italic)) Italic = ReadBooleanFromStream(p_stream);
  if (IsEnabled(kfst_Underline)) Underline = ReadBooleanFromStream(p_stream);
  if (IsEnabled(kfst_Color)) Color.ReadFromStream(p_stream, p_version);
}

void t_fontStyle::SaveToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum) const {
  if (!VersionPosterieureA(kFontStyleStreamVersion, p_version)) return;
  // The set goes first so that the loader knows what follows: 0x05 is followed by the font name
  // and the bold flag only.
  WriteByteToStream(p_stream, ElementEnabled);
  if (IsEnabled(kfst_FontName)) Ecrire_chaine_sur_stream(p_stream, FontName);
  if (IsEnabled(kfst_FontSize)) WriteIntegerToStream(p_stream, FontSize);
  if (IsEnabled(kfst_Bold)) WriteBooleanToStream(p_stream, Bold);
  if (IsEnabled(kfst_Italic)) WriteBooleanToStream(p_stream, Italic);
  if (IsEnabled(kfst_Underline)) WriteBooleanToStream(p_stream, Underline);
  if (IsEnabled(kfst_Color)) Color.WriteToStream(p_stream, p_version);
}
