#pragma once
// The program's own 3DM writer: a version-5 archive of a layer table and named polyline
// curves, built in memory and written atomically. Its three entry points keep the form
// of the export binding's.

#include <cstdint>
#include <string>

namespace fichier3dm {

inline constexpr const char* kVersionEcrivain3dm = "Trimora 3DM writer 1.0";

// 0 written; 1 the file could not be written (nothing left behind); 2 a count, a layer
// index or a pointer out of range (nothing written). p_option has no meaning.
int32_t exportListePolygonesTo3dmFile(const char* p_fileName, int32_t p_option, int32_t p_layerCount,
                                      const char* const* p_layerNames, int32_t p_polylineCount,
                                      const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                                      const char* const* p_polylineNames, const double* p_coordinates);
// The version text's length in bytes, its terminating zero included.
void versionLength(int32_t* p_length);
// At most p_length characters of the version text and a zero; 0.
int32_t version(char* p_buffer, int32_t p_length, int32_t p_reserve);

// The file's bytes, or an empty text when an argument is out of range.
std::string Construire3dm(int32_t p_layerCount, const char* const* p_layerNames, int32_t p_polylineCount,
                          const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                          const char* const* p_polylineNames, const double* p_coordinates);

}  // namespace fichier3dm
