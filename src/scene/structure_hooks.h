#pragma once
// The structural model export reaches the scene elements through these types; the
// materials and structural analysis subsystem defines them. Elements use them through
// pointers only.

#include <cstdint>

class t_SuiviModelFile;   // the structural model being built
class t_CST_listeObject;  // a list of structural objects (itself a group of them)

// The kind of structural model being written.
enum t_modelType : uint8_t { MT_SINVEL = 0, MT_NASTRAN = 1, MT_EF = 2, MT_QEL = 3 };

// 1, 2 and 3 are kept; any other value is MT_SINVEL.
inline t_modelType IntToModelType(int32_t p_value) {
  return (p_value >= 1 && p_value <= 3) ? t_modelType(p_value) : MT_SINVEL;
}
