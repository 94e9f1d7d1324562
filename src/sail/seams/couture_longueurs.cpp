// The seam's property operations on its element length, kind, masses and eyelets.

#include "geometry/ke_courbe_spolaire.h"
#include "sail/seams/couture.h"

namespace {

// A linear mass at or below this is none.
constexpr float kMasseLineiqueNulle = 1e-6f;

const t_coulRGB kCouleurLatte{89, 64, 64};
const t_coulRGB kCouleurSlide{26, 26, 26};
const t_coulRGB kCouleurCutAway{255, 0, 26};
const t_coulRGB kCouleurAutre{255, 255, 255};

// Tests run in order and the first match wins: batten kinds, then slide, then cut-away kinds, with
// white for the rest.
t_coulRGB CouleurSelonType(t_TypeCouture p_type) {
  if (DansSetTypeCouture(kTypesLattes, p_type)) return kCouleurLatte;
  if (p_type == H_Slide) return kCouleurSlide;
  if (DansSetTypeCouture(kTypesCutAway, p_type)) return kCouleurCutAway;
  return kCouleurAutre;
}

}  // namespace

// Sets the length from outside and then invalidates the seam. CalculerLongueurElem writes the
// field directly and makes no such call.
void t_couture::SetLongueurElemCalculee(float p_valeur) {
  f_LongueurElemCalculee = p_valeur;
  invaliderCouture();
}

void t_couture::SetTypeCouture(t_TypeCouture p_valeur) {
  const t_TypeCouture ancien = f_TypeCouture;
  f_TypeCouture = p_valeur;
  if (ancien == p_valeur) return;
  // Going from one batten kind to another keeps the current mesh colour, so a colour set since is
  // not lost. Other changes of kind reset it.
  if (DansSetTypeCouture(kTypesLattes, ancien) && DansSetTypeCouture(kTypesLattes, p_valeur)) return;
  f_couleurMaillage = CouleurSelonType(p_valeur);
}

void t_couture::SetAncragePossibleSurContourEtendu(bool p_valeur) {
  f_AncragePossibleSurContourEtendu = p_valeur;
  f_CoutureDansPlanProjection = p_valeur;
}

void t_couture::SetLinearMass(float p_massePerMetre) {
  if (p_massePerMetre > kMasseLineiqueNulle) {
    if (!f_additionalMassSettings) f_additionalMassSettings = std::make_unique<t_additionalMassSettings>();
    f_additionalMassSettings->f_LinearMassKGpM = p_massePerMetre;
  } else if (f_additionalMassSettings) {
    // The negligible value is stored before the emptiness test, so that the settings are dropped
    // when nothing else in them counts.
    f_additionalMassSettings->f_LinearMassKGpM = p_massePerMetre;
    RemoveAdditionalMassSettingsIfEmpty();
  }
}

void t_couture::RemoveAdditionalMassSettingsIfEmpty() {
  if (f_additionalMassSettings && f_additionalMassSettings->isEmpty()) f_additionalMassSettings.reset();
}

void t_couture::CheckListeReefEyeletProp(bool p_createMemeSiVide) {
  // An empty list is dropped first. Afterwards the pointer is null or holds a filled list, unless
  // p_createMemeSiVide asks for an empty one.
  if (f_listeReefEyeletProp && f_listeReefEyeletProp->Count() == 0) f_listeReefEyeletProp.reset();
  if (p_createMemeSiVide && !f_listeReefEyeletProp) f_listeReefEyeletProp = std::make_unique<t_listeReefEyeletProp>();
}

void t_couture::AjusterPointsTropProchesLimites(float p_facteur) {
  // The cast gives null for another kind of curve or for no curve, and the call then does nothing.
  if (auto* spline = dynamic_cast<t_courbe_spolaire*>(f_courbe.get())) spline->AjusterPointsTropProchesLimites(p_facteur);
}
