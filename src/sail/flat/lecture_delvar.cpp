// The Delvar panel file of the cutting tables.

#include <cmath>
#include <numbers>
#include <string>

#include "platform/exceptions.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lecture_texte.h"

namespace lecture_delvar {

using namespace lecture_texte;

// The format's own inch, not quite 0.0254.
constexpr float kEchelleDelvar = 0.025399f;

// The count a section line gives as its p_rang-th token.
int32_t compteDelvar(TStream& p_fichier, int p_rang) {
  std::string ligne = lireLigne(p_fichier);
  for (int i = 1; i < p_rang; ++i) jeton(ligne);
  return entierDuJeton(jeton(ligne));
}

// The next "(x, y)" of the line; a line holding no more points ends inside its record.
void pointDelvar(std::string& p_ligne, float& pv_x, float& pv_y) {
  if (!couperAvantParenthese(p_ligne)) erreurFinDeFichier();
  pv_x = reel(p_ligne) * kEchelleDelvar;
  pv_y = reel(p_ligne) * kEchelleDelvar;
}

struct TypeModeDelvar {
  int32_t tipe;
  int32_t mode;
};

TypeModeDelvar typeModeContourDelvar(bool p_arc, int32_t m, int32_t q) {
  if (!p_arc) return {1, 1};
  TypeModeDelvar r{(m > 2 && q > 1 && q != m) ? 5 : 1, (m > 2 && q == 1) ? 4 : 1};
  // The last arc of an even record closes on a plain vertex.
  if (m % 2 == 0 && q == m - 1) r = {1, 1};
  return r;
}

TypeModeDelvar typeModeTraceDelvar(bool p_arc, int32_t m, int32_t q) {
  if (!p_arc) return {3, q == m ? 5 : 1};
  TypeModeDelvar r{(m > 2 && q > 1 && q < m) ? 6 : 3, (m > 2 && q == 1) ? 4 : 1};
  if (m % 2 == 0 && q == m - 1) r = {3, 1};
  else if (q == m) r = {3, 5};
  return r;
}

}  // namespace lecture_delvar

void t_ImageBase::LireLaizeDelvar(TStream& p_fichier, int32_t p_mode, float& pv_angleDeg, float& pv_x,
                                  float& pv_y) {
  using namespace lecture_delvar;
  const bool ajouter = p_mode >= 0;
  lireLigne(p_fichier);
  std::string ligne = lireLigne(p_fichier);
  couperAvantParenthese(ligne);
  pv_x = reel(ligne) * kEchelleDelvar;
  pv_y = reel(ligne) * kEchelleDelvar;
  pv_angleDeg = reel(ligne);

  float x = 0, y = 0;
  // Outline and tracing records: kind, skipped tokens, point count, points.
  auto lireEnregistrements = [&](int32_t p_sautes, TypeModeDelvar (*p_typeMode)(bool, int32_t, int32_t)) {
    const int32_t n = compteDelvar(p_fichier, 4);
    for (int32_t r = 0; r < n; ++r) {
      ligne = lireLigne(p_fichier);
      const bool arc = jeton(ligne) == "1";
      for (int32_t k = 0; k < p_sautes; ++k) jeton(ligne);
      const int32_t m = entierDuJeton(jeton(ligne));
      for (int32_t q = 1; q <= m; ++q) {
        pointDelvar(ligne, x, y);
        const TypeModeDelvar tm = p_typeMode(arc, m, q);
        if (ajouter) Ajoute(tm.tipe, tm.mode, x, y);
      }
    }
  };
  lireEnregistrements(1, typeModeContourDelvar);
  lireEnregistrements(2, typeModeTraceDelvar);
  // Marks: one skipped token, one point.
  const int32_t n3 = compteDelvar(p_fichier, 5);
  for (int32_t r = 0; r < n3; ++r) {
    ligne = lireLigne(p_fichier);
    jeton(ligne);
    pointDelvar(ligne, x, y);
    if (ajouter) Ajoute(4, 1, x, y);
  }
  if (!ajouter) {
    // The outline alone, on one more line after its count.
    ligne = lireLigne(p_fichier);
    for (int i = 1; i < 5; ++i) jeton(ligne);
    const int32_t n4 = entierDuJeton(jeton(ligne));
    for (int32_t q = 0; q < n4; ++q) {
      pointDelvar(ligne, x, y);
      Ajoute(1, 1, x, y);
    }
  }
  SuppDoublons(nullptr, 1e-5f);
  Verifi();
  if (ajouter) RotationAngle(pv_angleDeg * std::numbers::pi_v<float> / 180.0f);
}
