#pragma once
// The small value types the whole program computes and stores with: fixed vectors and
// matrices of singles, integer tuples, colours, sizes, the 3D view point, the partial
// font style and the enumerations shared by the 3D view and the style editors.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_colors.h"

class TStream;

// Fixed vectors and matrices; components numbered from 0. Matrices are row-major.
using t_vect2 = std::array<float, 2>;
using t_vect3 = std::array<float, 3>;
using t_vect4 = std::array<float, 4>;  // also a quaternion and an RGBA colour
using t_vect5 = std::array<float, 5>;
using t_vect7 = std::array<float, 7>;
using t_vect8 = std::array<float, 8>;
using t_vect10 = std::array<float, 10>;
using t_mat33 = std::array<float, 9>;
using t_mat44 = std::array<float, 16>;

// Component index ranges: 0..1, 0..2 and 0..3 (homogeneous).
using t_coordonnee_2D = int32_t;
using t_coordonnee_3D = int32_t;
using t_coordo_3D_homo = int32_t;

using t_couple_entier = std::array<int32_t, 2>;
using t_triplet_entier = std::array<int32_t, 3>;
using t_quadruplet_entier = std::array<int32_t, 4>;

using t_arrayOfVect3 = std::vector<t_vect3>;
using ptr_arrayOfVect3 = t_arrayOfVect3*;
using ptr_entier = int32_t*;
using ptr_vect2 = t_vect2*;
using ptr_vect3 = t_vect3*;

// Bulk readers treat arrays of vectors as runs of singles.
static_assert(sizeof(t_vect3) == 3 * sizeof(float) && sizeof(t_mat44) == 16 * sizeof(float));

// Red, green, blue, alpha in 0..1 / 0..255.
using t_coul4 = std::array<float, 4>;
using t_coul4Byte = std::array<uint8_t, 4>;

enum t_modeProjection : uint8_t { MPPerspective = 0, MPOrtho = 1 };
enum t_modeRotation : uint8_t { MRAvecSphere = 0, MRPhotoModeler = 1, MRBougePointVise = 2 };
enum t_KELightingMethod : uint8_t { Phong = 0, BlinnPhong = 1 };
enum t_KELanguage : uint8_t { kl_legacy = 0, kl_en_US = 1 };
enum t_KEFontStyleElement : uint8_t {
  kfst_FontName = 0, kfst_FontSize = 1, kfst_Bold = 2, kfst_Italic = 3, kfst_Underline = 4,
  kfst_Color = 5
};
enum t_formEditStyleCloseStatus : uint8_t { csUnknown = 0, csClose = 1, csSave = 2, csCancel = 3 };
// The width of the reals of a stream: 4, 8 or 10 bytes.
enum t_ReelTypeEnum : uint8_t { rtSingle = 0, rtDouble = 1, rtExtended = 2 };

// A set of font style elements: element n is bit n.
using t_SetOfKEFontStyleElement = uint8_t;
constexpr t_SetOfKEFontStyleElement FontStyleSet(t_KEFontStyleElement e) {
  return t_SetOfKEFontStyleElement(1u << e);
}
constexpr t_SetOfKEFontStyleElement kAllFontStyleElements = 0x3F;

// A notification bound to an object, such as a request to refresh a window.
using t_procOfObject = std::function<void()>;

// The version stamp of a stream: ddmmyyyy in the first eight characters, then NUL.
struct t_chaine8 {
  std::array<char, 9> chars{};

  t_chaine8() = default;
  t_chaine8(std::string_view text);
  t_chaine8(const char* text) : t_chaine8(std::string_view(text)) {}
  t_chaine8(const std::string& text) : t_chaine8(std::string_view(text)) {}

  // The characters up to the first NUL, at most eight.
  std::string Text() const;
  bool operator==(const t_chaine8& other) const = default;
};

struct t_coulRGB {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;

  bool operator==(const t_coulRGB& other) const = default;

  // Three bytes R, G, B; the stamp does not gate them.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version) const;
};

struct t_size {
  int32_t Width = 0;
  int32_t Height = 0;
  static t_size Create(int32_t p_width, int32_t p_height) { return {p_width, p_height}; }
  bool operator==(const t_size& other) const = default;
};

struct t_sizeReel {
  float Width = 0;
  float Height = 0;
  bool operator==(const t_sizeReel& other) const = default;
};

struct t_viewPoint {
  t_modeProjection modeProjection = MPPerspective;
  t_vect3 posOeil{};
  t_vect3 posVisee{};
  t_vect3 posHaut{};
  float largeurChampOrtho = 0;
  float anglePerspectiveY = 0;
  bool operator==(const t_viewPoint& other) const = default;
};

// A partial font style: only the enabled elements count, so that styles can be layered.
struct t_fontStyle {
  t_SetOfKEFontStyleElement ElementEnabled = 0;
  std::string FontName;
  int32_t FontSize = 9;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  t_coulRGB Color;

  bool Enabled() const { return ElementEnabled != 0; }
  bool IsEnabled(t_KEFontStyleElement e) const { return (ElementEnabled & FontStyleSet(e)) != 0; }
  TColor GetTColor() const;
  // A system colour is stored as its current RGB; the enabled set is left alone.
  void SetTColor(TColor p_value);

  // Stored only from the stamp after "03042025": the enabled set as one byte, then the
  // enabled elements in declaration order. Older stamps read and write nothing.
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void SaveToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// Layers two styles: each element comes from the right operand where it enables it,
// else from the left, else the default.
t_fontStyle operator+(const t_fontStyle& left, const t_fontStyle& right);
// Compares whether each enables anything and every field, enabled or not.
bool operator!=(const t_fontStyle& left, const t_fontStyle& right);
inline bool operator==(const t_fontStyle& left, const t_fontStyle& right) { return !(left != right); }

inline t_vect2 Vect2(float x, float y) { return {x, y}; }
inline t_vect3 Vect3(float x, float y, float z) { return {x, y, z}; }
inline t_vect4 Vect4(float a, float b, float c, float d) { return {a, b, c, d}; }
inline t_vect5 Vect5(float a, float b, float c, float d, float e) { return {a, b, c, d, e}; }
inline t_coulRGB CoulRGB(uint8_t R, uint8_t G, uint8_t B) { return {R, G, B}; }

// c x 255 rounded half to even, clamped to 0..255 (NaN gives 0).
t_coul4Byte Coul4ToCoul4Byte(const t_coul4& c);
// c / 255.
t_coul4 Coul4ByteToCoul4(const t_coul4Byte& c);
inline bool Coul4ByteEgales(const t_coul4Byte& a, const t_coul4Byte& b) { return a == b; }
