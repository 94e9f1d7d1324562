#pragma once
// Window-layout numbers of the dialogs built at run time, as pure functions of the
// average character size (cx, cy) of the dialog's font. A horizontal dialog unit is
// cx / 4 pixels, a vertical one cy / 8 pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rect.h"

// n × numerator / denominator rounded half away from zero, as the platform's MulDiv;
// -1 for a zero denominator.
int32_t MulDiv(int32_t n, int32_t numerator, int32_t denominator);
inline int32_t UnitesX(int32_t unites, int32_t cx) { return MulDiv(unites, cx, 4); }
inline int32_t UnitesY(int32_t unites, int32_t cy) { return MulDiv(unites, cy, 8); }

// The text query: client width w units, prompt at (8, 8) units, the value list (when
// given) 5 pixels below the prompt, the edit box over it (narrower by a scroll bar's
// width beside a list), the buttons 15 pixels below the edit box: OK at w − 142 and
// Cancel at w − 88 units, 50 × 14 units; the client ends 13 pixels below the buttons.
struct t_dispositionSaisie {
  int32_t largeurClient = 0;
  int32_t hauteurClient = 0;
  TRect prompt;                 // its width is the most the word-wrapped prompt may take
  TRect liste;                  // empty without a value list
  TRect edit;
  TRect ok;
  TRect annuler;
};
t_dispositionSaisie DispositionSaisieTexte(int32_t cx, int32_t cy, int32_t largeurUnites, bool avecListe,
                                          int32_t hauteurPrompt, int32_t hauteurEdit, int32_t hauteurListe,
                                          int32_t largeurAscenseur);

// Gap between the re-laid buttons of a message dialog with custom buttons.
inline constexpr int32_t kEcartBoutonsMessage = 10;

// Re-lays the first nbVisites buttons of a message dialog, in creation order: the first
// keeps its left, each next one starts kEcartBoutonsMessage pixels right of the previous
// one's right edge, and a positive width entry replaces the button's width. Returns the
// client width, widened to the last right edge plus the first left when smaller.
int32_t PlacerBoutonsMessage(std::vector<TRect>& boutons, size_t nbVisites, const std::vector<int32_t>& largeurs,
                             int32_t largeurClient);

// The temporary message window: its label at (8, 8) units, the client (10 × number of
// CR in the text + 23) units high, the window as wide as the label plus its left plus
// 50 pixels.
struct t_dispositionMessageTemporaire {
  TPoint label;
  int32_t hauteurClient = 0;
  int32_t largeur = 0;
};
t_dispositionMessageTemporaire DispositionMessageTemporaire(int32_t cx, int32_t cy, const std::string& texte,
                                                            int32_t largeurLabel);
