#pragma once
// The induced anchorages of the hull, advanced hull and rail blocks: their
// "ancragesinduits=" line, read into the block's list and written from it (the rail's
// groups carry its travellers after the fields every kind has), and their scaling. Also
// the walk over the "(...)" groups of the rig blocks' DES keyword lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class TStringList;
class t_param_ancrage_induit;
class t_liste_param_ancrage_induit;
enum t_parametre : uint8_t;

// Each group of the line handed to p_lire with the text placed after its "(" (p_lire takes
// its values off the front); whether the value goes on over the next line (a final "/").
bool ParcourirGroupesRigDES(std::string& p_ligne, const std::function<void(std::string&)>& p_lire);

// One group, the text placed after its "(": name (trimmed, in capitals), mode, count, the
// two rail points, then the middle point and the traveller position when the group goes
// on. The text is left after what was read.
std::unique_ptr<t_param_ancrage_induit> LireGroupeAncrageInduitDES(std::string& p_ligne);
// The trimmed rest still holds a value before the group's ")".
bool ResteValeurGroupeDES(std::string& p_texte);

// Every group of the line appended to p_liste, each read by p_lire; whether the value
// goes on over the next line.
bool LireLigneAncragesInduitsDES(
    std::string& p_ligne, t_liste_param_ancrage_induit& p_liste,
    std::unique_ptr<t_param_ancrage_induit> (*p_lire)(std::string&) = LireGroupeAncrageInduitDES);

// The keyword lines "tailleancragesinduits" (the crosses' size, into p_diago) and
// "ancragesinduits" (groups read by p_lire); false for any other keyword.
bool LireParamAncragesInduitsDES(
    t_parametre p_param, std::string& p_ligne, bool& p_suiteSaisie, float& p_diago,
    t_liste_param_ancrage_induit& p_liste,
    std::unique_ptr<t_param_ancrage_induit> (*p_lire)(std::string&) = LireGroupeAncrageInduitDES);
// "tailleancragesinduits=" and, when there are anchorages, their line.
void EcrireLignesAncragesInduitsDES(TStringList& p_liste, float p_diago,
                                    const t_liste_param_ancrage_induit& p_ancrages);

// "(name,mode,count" and the nine coordinates of the three rail points, group left open.
std::string DebutGroupeAncrageInduitDES(const t_param_ancrage_induit& p_param);
// "ancragesinduits=" and one closed group per anchorage (traveller position last); empty
// groups are passed over.
std::string LigneAncragesInduitsDES(const t_liste_param_ancrage_induit& p_liste);

// Every anchorage's three rail points scaled by p_facteur, and its travellers: each one
// when p_tousVoyageurs, else the first one (set even on an empty list).
void MultiplierAncragesInduits(t_liste_param_ancrage_induit& p_liste, float p_facteur,
                               bool p_tousVoyageurs);
// Every anchorage's three rail points scaled axis by axis; the travellers stay.
void MultiplierAncragesInduits(t_liste_param_ancrage_induit& p_liste, const t_vect3& p_facteur);
