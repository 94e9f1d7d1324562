#pragma once
// The production-details values and formula evaluation of the current sail. Registered
// with the software object at start-up before it is created (and by tests); keeps the
// template-set services as they are.

#include <cstdint>
#include <string>

#include "foundation/ke_decla.h"

class TStringList;
class t_liste_reels;
class t_listeTypeMesure;
class t_ListeElemSailProductionDetails;
class t_TrimoraSoftware;
struct t_ProdDetailValue;
class t_ScriptStringSail;
struct t_triangle;
class t_VoileSk;
class t_courbe;

void RegisterProductionDetailsEvaluation();

// Every condition and value formula of the list, each once, for the software object's
// current sail; one line per failed reference in pv_erreurs.
void EvaluateProductionDetailsList(t_TrimoraSoftware& p_software, t_ListeElemSailProductionDetails& p_items,
                                   const TStringList& p_noms, const t_liste_reels& p_valeurs,
                                   const TStringList& p_textes, const t_listeTypeMesure& p_types,
                                   const std::string& p_fichierMateriauxProjet, TStringList& pv_erreurs);

// The value of catalogue position p_position for the current sail; none without a sail
// or outside the catalogue.
t_ProdDetailValue ComputeProdDetailVariableValue(t_TrimoraSoftware& p_software, int32_t p_position,
                                                 const std::string& p_fichierMateriauxProjet);

// The fibre-and-resin mass of a fibre script in grams: a tape script from the tape
// catalogue (loaded on first need; 0 for a tape it lacks), 0 for a webbing script, the
// others their fibres (or mix) over the total pass length plus the resin.
double ProdDetailScriptFibreAndResinMass(t_TrimoraSoftware& p_software, const t_ScriptStringSail& p_script);

// The end positions of a seam drawn from p_premier to p_dernier: the end on the leech side
// (found against the tack-to-clew direction) to the clew, the other end to the tack.
void ProdDetailEndPositions(const t_triangle& p_triangle, const t_vect3& p_premier, const t_vect3& p_dernier,
                            double& pv_leechPos, double& pv_luffPos);

// The families of the measurement rules, the zone seams on the luff, the broadseaming,
// the mould shape and the work data: true with the value, false for other positions.
bool ComputeProdDetailShapeValue(t_TrimoraSoftware& p_software, t_VoileSk& p_voile, int32_t p_position,
                                 t_ProdDetailValue& pv_valeur);

// r(1) .. r(7): 100 times the depth of the curve's dimensionless polyline at i/8 of its
// chord (r(0) is 0).
void GetCurveOffsetsAt8ths(t_courbe& p_courbe, double pv_offsets[8]);
// Station k (1-7): r(4) itself for k = 4, else r(k) as a percentage of r(4); 0 when r(4)
// is 0.
double GetCurveOffsetRatio(const double p_offsets[8], int32_t p_station);
