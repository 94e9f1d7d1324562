// A DXF drawing read as the typed points of a flat panel: lines and polylines as
// outline or tracing points by their colour, circles and arcs as arc points.

#include <cmath>
#include <numbers>
#include <string>

#include "foundation/ke_math.h"
#include "foundation/ke_toolsGen.h"
#include "platform/streams.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lecture_texte.h"

namespace {

// Guards of drawings whose entities never end.
constexpr int64_t kMaxLignesEntitePlate = 10000;
// Counts the lines in a row that name no known entity; it starts again from zero whenever one of
// the four entities begins.
constexpr int64_t kMaxLignesHorsEntitePlate = 50000;

enum class EntitePlate { aucune, ligne, polyligne, cercle, arc };

EntitePlate entitePlate(const std::string& p_nom) {
  if (p_nom == "LINE") return EntitePlate::ligne;
  if (p_nom == "POLYLINE") return EntitePlate::polyligne;
  if (p_nom == "CIRCLE") return EntitePlate::cercle;
  if (p_nom == "ARC") return EntitePlate::arc;
  return EntitePlate::aucune;
}

}  // namespace

// The file is read token by token: an entity name opens an entity, then group codes decide how the
// lines after them are read. The four unnamed parameters have no effect.
void t_ImageBase::LireFicDXF(const std::string& p_nomFic, bool, int32_t, bool, bool) {
  std::unique_ptr<TStream> fichier = lecture_texte::ouvrir(p_nomFic);
  int64_t nbLignes = 0;
  auto jetonDXF = [&]() {
    ++nbLignes;
    std::string l = lecture_texte::lireLigne(*fichier);
    return LireJeton(l, true, false, false);
  };
  auto valeurDXF = [&]() {
    std::string v = jetonDXF();
    return lecture_texte::reelSansNom(v);
  };
  constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

  int64_t lignesHors = 0;
  while (!lecture_texte::finDeFichier(*fichier)) {
    const EntitePlate entite = entitePlate(jetonDXF());
    if (entite == EntitePlate::aucune) {
      if (++lignesHors > kMaxLignesHorsEntitePlate) break;
      continue;
    }
    lignesHors = 0;
    // The type starts again as outline for each entity, so a colour affects just the coordinates
    // read after it in that entity.
    int32_t tipe = 1;
    const int32_t mode = 1;
    int32_t nbPoints = 0;
    float x = 0, y = 0, r = 0, a0 = 0;
    t_vect2 centre{};
    nbLignes = 0;
    bool fini = false;
    while (!fini && nbLignes <= kMaxLignesEntitePlate && !lecture_texte::finDeFichier(*fichier)) {
      const std::string g = jetonDXF();
      const bool ligne = entite == EntitePlate::ligne;
      if (g == "62") {
        const std::string couleur = jetonDXF();
        if (couleur == "11") tipe = 1;
        else if (couleur == "7") tipe = 3;
      } else if (g == "66") {
        // The value of 66 and the seven lines after it are consumed unread, so a code 10 or 20
        // among them adds no point.
        for (int k = 0; k < 8; ++k) jetonDXF();
      } else if (g == "10" || (ligne && g == "11")) {
        x = valeurDXF();
      } else if (g == "20" || (ligne && g == "21")) {
        y = valeurDXF();
        // X must have come before, because the Y code is what adds the point. A line ends at its
        // second point; a polyline goes on to SEQEND.
        if (ligne || entite == EntitePlate::polyligne) {
          Ajoute(tipe, mode, x, y);
          ++nbPoints;
          fini = ligne && nbPoints == 2;
        } else {
          centre = {x, y};
        }
      } else if (g == "40") {
        // The centre must already be known when the radius arrives. A circle of radius 2 about (0,
        // 0) is built as two halves, from (0, 2) to (0, -2) and back.
        r = valeurDXF();
        if (entite == EntitePlate::cercle) {
          const t_vect2 haut{centre[0], centre[1] + r}, bas{centre[0], centre[1] - r};
          t_vect2 p{};
          for (int32_t i = 1; i <= 5; ++i) {
            point_arc_2_points_rayon(haut, bas, 5, r, i, true, p);
            Ajoute(i == 1 ? 3 : 6, 1, p[0], p[1]);
          }
          for (int32_t i = 1; i <= 5; ++i) {
            point_arc_2_points_rayon(bas, haut, 5, r, i, true, p);
            // The closing point sits just off the first so the circle stays two points.
            if (i == 5) Ajoute(3, 1, p[0] + 2e-5f, p[1]);
            else Ajoute(6, 1, p[0], p[1]);
          }
          fini = true;
        }
      } else if (g == "50") {
        a0 = valeurDXF();
      } else if (g == "51") {
        // Read before the entity test so that the angle is consumed as a value and not taken for a
        // group code.
        const float a1 = valeurDXF();
        if (entite == EntitePlate::arc) {
          const t_vect2 debut{centre[0] + r * std::cos(a0 * kDeg), centre[1] + r * std::sin(a0 * kDeg)};
          const t_vect2 fin{centre[0] + r * std::cos(a1 * kDeg), centre[1] + r * std::sin(a1 * kDeg)};
          t_vect2 p{};
          for (int32_t i = 1; i <= 5; ++i) {
            point_arc_2_points_rayon(debut, fin, 5, r, i, true, p);
            Ajoute(i == 1 || i == 5 ? 1 : 5, 1, p[0], p[1]);
          }
          fini = true;
        }
      } else if (g == "SEQEND" && entite == EntitePlate::polyligne) {
        fini = true;
      }
    }
    // Mode 5 marks the end of a line: WriteDXF does not carry a straight tracing on past such a
    // point.
    if (Count() > 0) set_mode(Count() - 1, 5);
  }
  // The 2e-5 shift of a circle's closing point is twice this tolerance.
  SuppDoublons(nullptr, 1e-5f);
  Verifi();
  InitDessin();
}
