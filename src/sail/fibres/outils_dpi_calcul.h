#pragma once
// The counting of a thread density counter over the fibre passes and tapes of a sail.

#include <cstdint>
#include <vector>

class t_CatalogueTape;
class t_ScriptStringSail;
class t_liste_indice;
class t_liste_reels;
class t_polygone_2d;
class t_polygone_3d;
class t_toolDPICounter;
class t_voile_zones;

// The counting of one tool: clears its three result lists and fills them. The paths
// (3D, and 2D in the fibres plan's reference plane) are index-aligned with their
// scripts; p_indicesConsideres limits them (all when null; indices out of range are
// skipped). The out lists, when given, receive per counted yarn the tool segment, the
// path index and the denier. Returns the total denier.
float CalculerResultatsToolDPICounter(t_voile_zones* p_voile, t_toolDPICounter& p_tool, bool p_modeTape,
                                      t_liste_indice* pv_listeIdSegmentTool, t_liste_indice* pv_listeIdChemin,
                                      t_liste_reels* pv_listeDenier, float& pv_totalDenier, int32_t& pv_nb,
                                      const t_CatalogueTape* p_catalogueTapes,
                                      const std::vector<t_ScriptStringSail*>& p_scripts,
                                      const std::vector<t_polygone_3d*>& p_chemins3d,
                                      const std::vector<const t_polygone_2d*>& p_chemins2d,
                                      const t_liste_indice* p_indicesConsideres);
