#pragma once
// A parameter block's description line as one table of fields in line order, read and
// written by the same two routines, so that the reader and the writer cannot drift.
//
// Each field says what it holds (a real, an angle, an integer or a text) and its quirks:
// its value when missing, whether a "name=" before the value is dropped, a real kept as a
// whole number, a fraction written in percent, a text whose "," become "_".

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "sail_placement/des_description.h"

namespace champs_des {

enum Sorte : uint8_t { kReel, kAngle, kEntier, kTexte };

enum Drapeau : uint8_t {
  kNomme = 1,        // "name=value" reads as its value
  kArrondi = 2,      // a real kept as the nearest whole number
  kPourCent = 4,     // a fraction in the block, percent in the line
  kSansVirgule = 8,  // a text's "," written "_"
};

template <class Bloc>
struct Champ {
  Sorte sorte;
  float Bloc::*reel = nullptr;
  int32_t Bloc::*entier = nullptr;
  std::string Bloc::*texte = nullptr;
  float defaut = 0;  // a missing or unreadable value
  uint8_t drapeaux = 0;
};

template <class Bloc>
constexpr Champ<Bloc> Reel(float Bloc::*m, uint8_t p_drapeaux = 0, float p_defaut = 0) {
  return {kReel, m, nullptr, nullptr, p_defaut, p_drapeaux};
}
template <class Bloc>
constexpr Champ<Bloc> Angle(float Bloc::*m, uint8_t p_drapeaux = 0) {
  return {kAngle, m, nullptr, nullptr, 0, p_drapeaux};
}
template <class Bloc>
constexpr Champ<Bloc> Entier(int32_t Bloc::*m, uint8_t p_drapeaux = 0, int32_t p_defaut = 0) {
  return {kEntier, nullptr, m, nullptr, float(p_defaut), p_drapeaux};
}
template <class Bloc>
constexpr Champ<Bloc> Texte(std::string Bloc::*m, uint8_t p_drapeaux = 0) {
  return {kTexte, nullptr, nullptr, m, 0, p_drapeaux};
}

template <class Bloc>
void LireChamp(des_description::Lecteur& l, const Champ<Bloc>& c, Bloc& b) {
  const bool nomme = (c.drapeaux & kNomme) != 0;
  switch (c.sorte) {
    case kReel: {
      float v = nomme ? l.reelNomme(c.defaut) : l.reel(c.defaut);
      if (c.drapeaux & kArrondi) v = float(des_description::ArrondiEntier(v));
      if (c.drapeaux & kPourCent) v = v / 100;
      b.*(c.reel) = v;
      break;
    }
    case kAngle: b.*(c.reel) = nomme ? l.angleNomme(c.defaut) : l.angle(); break;
    case kEntier: b.*(c.entier) = l.entier(int32_t(c.defaut), nomme); break;
    case kTexte: b.*(c.texte) = l.texte(); break;
  }
}

template <class Bloc>
void EcrireChamp(des_description::Ecrivain& e, const Champ<Bloc>& c, const Bloc& b) {
  switch (c.sorte) {
    case kReel: e.reel((c.drapeaux & kPourCent) ? b.*(c.reel) * 100 : b.*(c.reel)); break;
    case kAngle: e.angle(b.*(c.reel)); break;
    case kEntier: e.entier(b.*(c.entier)); break;
    case kTexte: {
      std::string t = b.*(c.texte);
      if (c.drapeaux & kSansVirgule) std::replace(t.begin(), t.end(), ',', '_');
      e.texte(t);
      break;
    }
  }
}

template <class Bloc>
void Lire(std::span<const Champ<Bloc>> p_champs, des_description::Lecteur& l, Bloc& b) {
  for (const Champ<Bloc>& c : p_champs) LireChamp(l, c, b);
}

template <class Bloc>
void Ecrire(std::span<const Champ<Bloc>> p_champs, des_description::Ecrivain& e, const Bloc& b) {
  for (const Champ<Bloc>& c : p_champs) EcrireChamp(e, c, b);
}

// The whole line, from its first "(" on.
template <class Bloc>
void LireLigne(std::span<const Champ<Bloc>> p_champs, std::string& p_ligne, Bloc& b) {
  des_description::Lecteur l(p_ligne);
  Lire(p_champs, l, b);
}

template <class Bloc>
std::string Ligne(std::span<const Champ<Bloc>> p_champs, const Bloc& b) {
  des_description::Ecrivain e;
  Ecrire(p_champs, e, b);
  return e.ligne();
}

}  // namespace champs_des
