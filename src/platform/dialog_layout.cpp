/*
 * Computes the pixel rectangles of run-time dialogs from the font's average character size,
 * without touching a window or shared state. Dialog units pass through MulDiv by way of UnitesX
 * and UnitesY, while the heights the caller measured are pixels already and are used as given.
 * Rectangles are chained, each taking its place from the bottom or right edge of an earlier one,
 * so the order of the statements matters.
 */
#include "platform/dialog_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Share of the client width the prompt, the list and the edit box take.
constexpr int32_t kLargeurChampSur = 164, kLargeurChampDe = 180;
constexpr int32_t kMargeUnites = 8;
// Pixels, unlike the dialog units around them: they are added after conversion and must not go
// through UnitesX or UnitesY.
constexpr int32_t kEcartPromptChamp = 5, kEcartChampBoutons = 15, kMargeBas = 13;
constexpr int32_t kLargeurBoutonUnites = 50, kHauteurBoutonUnites = 14;
constexpr int32_t kOkDepuisDroite = 142, kAnnulerDepuisDroite = 88;

}  // namespace

int32_t MulDiv(int32_t n, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = int64_t(n) * numerator;
  // Half the divisor is added to magnitudes, and the sign put back last: 5 × 6 / 4 gives (30 + 2)
  // / 4 = 8, and -5 gives -8.
  int64_t half = std::abs(int64_t(denominator)) / 2;
  bool negative = (product < 0) != (denominator < 0);
  int64_t q = (std::abs(product) + half) / std::abs(int64_t(denominator));
  return int32_t(negative ? -q : q);
}

t_dispositionSaisie DispositionSaisieTexte(int32_t cx, int32_t cy, int32_t largeurUnites, bool avecListe,
                                          int32_t hauteurPrompt, int32_t hauteurEdit, int32_t hauteurListe,
                                          int32_t largeurAscenseur) {
  t_dispositionSaisie d;
  d.largeurClient = UnitesX(largeurUnites, cx);
  // Pascal's Round: half to even.
  int32_t largeurChamp =
      UnitesX(int32_t(std::nearbyint(double(largeurUnites) * kLargeurChampSur / kLargeurChampDe)), cx);
  const int32_t gauche = UnitesX(kMargeUnites, cx);
  d.prompt = Bounds(gauche, UnitesY(kMargeUnites, cy), largeurChamp, hauteurPrompt);
  const int32_t hautChamp = d.prompt.Bottom + kEcartPromptChamp;
  if (avecListe) d.liste = Bounds(gauche, hautChamp, largeurChamp, hauteurListe);
  d.edit = Bounds(gauche, hautChamp, avecListe ? largeurChamp - largeurAscenseur : largeurChamp, hauteurEdit);
  // The buttons hang from the edit box, so the list's height does not move them.
  const int32_t hautBoutons = d.edit.Bottom + kEcartChampBoutons;
  const int32_t largeurBouton = UnitesX(kLargeurBoutonUnites, cx);
  const int32_t hauteurBouton = UnitesY(kHauteurBoutonUnites, cy);
  d.ok = Bounds(UnitesX(largeurUnites - kOkDepuisDroite, cx), hautBoutons, largeurBouton, hauteurBouton);
  d.annuler = Bounds(UnitesX(largeurUnites - kAnnulerDepuisDroite, cx), hautBoutons, largeurBouton, hauteurBouton);
  d.hauteurClient = d.ok.Bottom + kMargeBas;
  return d;
}

int32_t PlacerBoutonsMessage(std::vector<TRect>& boutons, size_t nbVisites, const std::vector<int32_t>& largeurs,
                             int32_t largeurClient) {
  nbVisites = std::min(nbVisites, boutons.size());
  if (nbVisites == 0) return largeurClient;
  const int32_t x0 = boutons[0].Left;
  for (size_t j = 0; j < nbVisites; ++j) {
    TRect& b = boutons[j];
    // A missing, zero or negative entry keeps the present width.
    int32_t largeur = j < largeurs.size() && largeurs[j] > 0 ? largeurs[j] : b.Width();
    // The previous button is already re-laid here: from left 10, widths 75 and 100 give 10 to 85,
    // then 95 to 195.
    int32_t gauche = j == 0 ? x0 : boutons[j - 1].Right + kEcartBoutonsMessage;
    b = Bounds(gauche, b.Top, largeur, b.Height());
  }
  return std::max(largeurClient, boutons[nbVisites - 1].Right + x0);
}

t_dispositionMessageTemporaire DispositionMessageTemporaire(int32_t cx, int32_t cy, const std::string& texte,
                                                            int32_t largeurLabel) {
  constexpr int32_t kUnitesParLigne = 10, kUnitesBase = 23, kMargeDroite = 50;
  t_dispositionMessageTemporaire d;
  d.label = TPoint{UnitesX(kMargeUnites, cx), UnitesY(kMargeUnites, cy)};
  // Only CR counts as a line break; a lone LF adds no height.
  int32_t retours = int32_t(std::count(texte.begin(), texte.end(), '\r'));
  d.hauteurClient = UnitesY(kUnitesParLigne * retours + kUnitesBase, cy);
  d.largeur = largeurLabel + d.label.X + kMargeDroite;
  return d;
}
