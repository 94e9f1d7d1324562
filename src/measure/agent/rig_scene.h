#pragma once
// The boat's rig built from the boat measurement sheet: hull, mast with its named points
// and measurement marks, spreaders, jumper strut, crane, boom, then the backstay, forestay
// feet, chain plates, shrouds, jumper wires and runners, all as ordinary scene elements
// in the boat frame. The sail sheets receive the mast faces and rig values from it.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class t_bateau;
class t_repere_cplx;
class t_PriseCotesOD;
class t_GvKwoOD;
class t_GaffGenOD;
class t_polygone_3d;

// Replaces the content of p_repere (the boat's "boat" frame) with the rig of the boat
// sheet. The genoa, mainsail and gaff sheets may be nil; those given receive the rig
// values. The two faces are new copies of the mast's front and aft faces in the boat
// frame, nil when nothing was built (no boat sheet, another class, P not above 0.001).
void ConstruireScenePriseCotesBateau(t_bateau& p_bateau, t_repere_cplx& p_repere, t_PriseCotesOD* p_priseCotesBateau,
                                     t_PriseCotesOD* p_priseCotesGe, t_GvKwoOD* p_priseCotesGv,
                                     t_GaffGenOD* p_priseCotesGaff, std::unique_ptr<t_polygone_3d>& pv_faceAvant,
                                     std::unique_ptr<t_polygone_3d>& pv_faceArriere);

// 0 "Stbd", 1 "Port", 2 "Fwd"; any other side the empty text.
std::string SuffixeCote(int32_t p_cote);

// The rise of spreader p_indice (from 1) of a mast with p_nbSpreaders levels, in degrees.
float SpreaderRiseDegrees(int32_t p_indice, int32_t p_nbSpreaders);

enum class t_genreMarqueMesure { P, I, E };

// The spar sizes the marks are scaled from: mast half width and half thickness, mast
// height, boom half height and half thickness, boom length.
struct t_dimensionsMarques {
  float N = 0;
  float O = 0;
  float Q = 0;
  float hb = 0;
  float tb = 0;
  float Lb = 0;
};

// A mast frame named p_nomRepere on p_nomEspar / p_nomPoint, added to p_repere, holding a
// short tube named p_nomMarque sized by its kind.
void AjouterMarqueMesure(t_repere_cplx& p_repere, const t_dimensionsMarques& p_dims, const std::string& p_nomRepere,
                         const std::string& p_nomEspar, const std::string& p_nomPoint, t_genreMarqueMesure p_genre,
                         const t_coulRGB& p_couleur, const std::string& p_nomMarque);
