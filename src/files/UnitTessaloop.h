#pragma once
// The 3DM export binding: ten entry points behind a lock, filled by the program's own 3DM
// writer (no library is loaded from disk, so nothing is searched for), the version query
// and the export of named 3D polylines.

#include <cstdint>
#include <string>

class t_liste_polygone_3d;
class t_polygone_3d;
class t_liste_entiers;
class TStringList;

using t_tessaloopVersionLength = void (*)(int32_t* p_length);
using t_tessaloopVersion = int32_t (*)(char* p_buffer, int32_t p_length, int32_t p_reserve);
using t_tessaloopExport = int32_t (*)(const char* p_fileName, int32_t p_option, int32_t p_layerCount,
                                      const char* const* p_layerNames, int32_t p_polylineCount,
                                      const int32_t* p_pointCounts, const int32_t* p_layerIndices,
                                      const char* const* p_polylineNames, const double* p_coordinates);
using t_tessaloopUnused = void (*)();

struct t_pointsEntreeTessaloop {
  t_tessaloopVersionLength versionLength = nullptr;
  t_tessaloopVersion version = nullptr;
  t_tessaloopExport exportListePolygonesTo3dmFile = nullptr;
  // Never called.
  t_tessaloopUnused exportKwoListsTo3dmFile = nullptr;
  t_tessaloopUnused open3dmFile = nullptr;
  t_tessaloopUnused close3dmFile = nullptr;
  t_tessaloopUnused get_KwoLengthUnitSystem = nullptr;
  t_tessaloopUnused get_KwoListsSize = nullptr;
  t_tessaloopUnused get_KwoLists = nullptr;
  t_tessaloopUnused free_KwoLists = nullptr;
};

inline constexpr int32_t kTessaloopIndisponible = -17000;

// Fills the entry points; the default installs the program's own 3DM writer.
using t_installeurTessaloop = void (*)(t_pointsEntreeTessaloop& pv_points);
// Test hook: the installer the next load uses; returns the previous one.
t_installeurTessaloop SetInstalleurTessaloop(t_installeurTessaloop p_installeur);

// The support contact of the two export messages.
std::string ContactSupportTessaloop();
void SetContactSupportTessaloop(const std::string& p_contact);

void ChargerTessaloop();
void LibererTessaloop();
bool TessaloopCharge();
// A copy of the entry points as they stand.
t_pointsEntreeTessaloop PointsEntreeTessaloop();

// -17000 and an empty text without the two version entry points.
int32_t GetVersionTessaloop(std::string& pv_version);

// Polyline i (as many as names) goes on layer p_layerIndices[i]; shows a message and
// returns false unless the writer returns 0.
bool ExporterListePolygones3dm(const std::string& p_fileName, int32_t p_option, const t_liste_polygone_3d& p_polylines,
                               const t_liste_entiers& p_layerIndices, const TStringList& p_layerNames,
                               const TStringList& p_polylineNames);
// One layer and one polyline named after the file, without folder and extension.
bool ExporterPolygone3dVers3dm(const std::string& p_fileName, const t_polygone_3d& p_polyline);

