#pragma once
// The production report's fibre rows: one row per fibre script with its passes, deniers,
// lengths and masses, the totals, one row per distinct fibre mix, and the density
// counters' rows with their average. Rows are appended, never removed; the cells are
// texts in the settings' display units, numbers always with ".".

#include <cstdint>
#include <string>
#include <vector>

class t_TrimoraSoftware;
struct t_configRecord_Units;
class t_arbre_zones;
class t_voile_zones;
class t_polygone_3d;
class t_ScriptStringSail;

using t_ligneRapport = std::vector<std::string>;
using t_lignesRapport = std::vector<t_ligneRapport>;

// One row per script of the tree (zone, branch A, branch B, layers), numbered from 1001
// by the running counter. p_chemins and p_scriptsChemins are the tree's real fibre paths
// and their scripts, index-aligned. The caller starts the totals and the counter at 0;
// the fibre-and-resin total falls to -1 for good once a script has no resin ratio.
void FillFibreReportRows(const t_configRecord_Units& p_unites, t_arbre_zones& p_arbre, t_lignesRapport& pv_lignes,
                         const std::vector<t_polygone_3d*>& p_chemins,
                         const std::vector<t_ScriptStringSail*>& p_scriptsChemins, float& pv_totalFibreResine,
                         float& pv_totalMasseFibre, float& pv_totalLongueurFibre, float& pv_totalLongueurPasses,
                         int32_t& pv_compteur);
// The totals row, and the "Fibre & resin mass" row when the resin total is available.
void FillFibreReportTotals(const t_configRecord_Units& p_unites, t_lignesRapport& pv_lignes, float p_totalFibreResine,
                           float p_totalMasseFibre, float p_totalLongueurFibre, float p_totalLongueurPasses,
                           bool& pv_resineDisponible, std::string& pv_texteMasseFibre,
                           std::string& pv_texteMasseFibreResine);
// One row [identifier, comment, description] per distinct fibre mix of the tree.
void FillFibreMixRows(const t_configRecord_Units& p_unites, t_arbre_zones& p_arbre, t_lignesRapport& pv_lignes);
// The first row whose first two cells are the identifier and the comment (exact case);
// -1 when none.
int32_t FindFibreMixRow(const std::string& p_identifiant, const std::string& p_commentaire,
                        const t_lignesRapport& p_lignes);
// The rows of the tree's density counters run on the given real fibre paths, then the
// average of their densities. The tape catalogue is loaded once when a tape script needs
// it; a failure to load it is ignored.
void FillDPIReportRows(t_TrimoraSoftware& p_software, t_arbre_zones& p_arbre, t_voile_zones& p_voile,
                       t_lignesRapport& pv_lignes, const std::vector<t_polygone_3d*>& p_chemins,
                       const std::vector<t_ScriptStringSail*>& p_scriptsChemins);
// The same on the real fibre paths the tree has gathered.
void FillDPIReportRows(t_TrimoraSoftware& p_software, t_arbre_zones& p_arbre, t_voile_zones& p_voile,
                       t_lignesRapport& pv_lignes);
