#pragma once
// The helpers of the tape laying of a zone (t_arbre_zones::PoserTapes_StringSail): the
// sail-is-flat test and the convergence degression of one script's tapes on one side.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_voile_zones;
class t_ScriptStringSail;
class t_liste_tape;
class t_tape;
class t_arbre_zones;
struct t_morceauTape;

// The corner triangle in z = 0, the cant tops of the leech, head, luff and foot at height
// 0 and every control section without depth; the first test that fails ends it. A sail
// without skeleton has nothing that bends it: flat.
bool VoileEstPlate(const t_voile_zones* p_voile);

// The tapes of p_script among p_tapes whose end on the side (p_cote0: first ends, else
// second ends) lies within the tape width of p_pointConvergence; from three of them on,
// their ends retreat along their centre lines by the graded retreats. Every tape gathered
// is added once to pv_rassembles. Nothing when the factor is 0.001 or less.
void DegressionTapesConvergence(const t_ScriptStringSail& p_script, t_liste_tape& p_tapes, bool p_cote0,
                                std::vector<t_tape*>& pv_rassembles, const t_vect3& p_pointConvergence);

// The k - 1 tapes of a piece of k vertices (appended to pv_tapes), each but the first
// moved back and each but the last moved on by half the overlap at the inner vertices;
// p_code is the piece's end code, p_idPass its number among the script's pieces.
void TapesDuMorceau(t_arbre_zones& p_zone, t_ScriptStringSail& p_script, const t_morceauTape& p_morceau,
                    int32_t p_code, int32_t p_idPass, bool p_pourMiseAPlat2D, bool p_voilePlate,
                    std::vector<std::unique_ptr<t_tape>>& pv_tapes);

// The retreats c0 .. c(n-1) of n gathered tapes (before their shuffling), exposed for
// its tests.
std::vector<double> ReculsDegressionTapes(int32_t p_n, float p_facteur, float p_rayon);
// The retreat given to each of the n gathered tapes, in zone order.
std::vector<double> ReculsAttribuesDegressionTapes(int32_t p_n, float p_facteur, float p_rayon, float p_aleatoire);

