/*
 * Answers the genoa window's questions with stateless functions: stay and leech lengths first,
 * then captions, visible sub-panels and pictures for a given set of choices.
 * ForestayLengthAndAngleGe yields the t_etaiGe that ComputeLeechLengthGe takes, so it runs first
 * when a leech is wanted. Track indexes pass through PisteGe before they select anything, so the
 * label and layout functions accept an index outside the list. The picture functions start from
 * flags that are all false and switch on what the state or the hovered radio calls for.
 */
#include "measure/forms/ge_form_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Below this a length or a cosine counts as nothing: the triangle is flat.
constexpr double kPresqueNulGe = 1e-9;

// A negative argument, from rounding or from a leg longer than its hypotenuse, counts as 0;
// std::sqrt alone would give NaN.
double racinePositiveGe(double p_carre) { return std::sqrt(std::max(0.0, p_carre)); }

}  // namespace

t_etaiGe ForestayLengthAndAngleGe(double p_I, double p_J, double p_rakeDeg) {
  // Mast and deck meet at 90 degrees plus the rake, so raking aft lengthens the stay found by the
  // law of cosines. With I = 4, J = 3 and no rake the length is 5.
  const double a = std::numbers::pi / 2 + p_rakeDeg * std::numbers::pi / 180;
  t_etaiGe e;
  e.longueur = racinePositiveGe(p_I * p_I + p_J * p_J - 2 * p_I * p_J * std::cos(a));
  // The angle at the deck point between the stay and the deck toward the mast; a flat
  // triangle has none, and the stay then counts as upright.
  double beta = std::numbers::pi / 2;
  if (e.longueur > kPresqueNulGe && std::fabs(p_J) > kPresqueNulGe) {
    // The law of cosines solved for the deck angle: sides 4, 3, 5 give (25 + 9 - 16) / 30 = 0.6,
    // so beta is about 53.1 degrees and alpha 36.9. The clamp keeps a cosine rounded just past 1
    // from turning acos into NaN.
    const double c = (e.longueur * e.longueur + p_J * p_J - p_I * p_I) / (2 * e.longueur * p_J);
    beta = std::acos(std::clamp(c, -1.0, 1.0));
  }
  e.alpha = std::numbers::pi / 2 - beta;
  return e;
}

// The stay's deck point is the origin, x is negative toward the mast and y points up. The head
// lies Lu up the stay, the clew at (cx, t), and the leech is the straight distance between them.
// An upright 10 m stay with no luff given takes a luff of 9.5, m = 0.25 and t = 0; a foot of 4
// then gives hypot(4, 9.5), about 10.31.
double ComputeLeechLengthGe(double p_luff, const t_etaiGe& p_etai, double p_J, t_formeEcouteGe p_forme,
                            double p_valeur) {
  const double Ls = p_etai.longueur;
  const double sinA = std::sin(p_etai.alpha), cosA = std::cos(p_etai.alpha);
  double Lu = p_luff;
  if (Lu < 0.001) Lu = 0.95 * Ls;
  // 0.025 is half of what the luff leaves of the stay when it is 0.95 of it.
  const double m = std::min(0.025 * Ls, (Ls - Lu) / 2);
  const double t = std::max(0.0, 0.2 - m * cosA);
  const double hx = -Lu * sinA, hy = Lu * cosA;
  double cx = 0;
  switch (p_forme) {
    case kEcouteParBordure:
      // The foot runs from the origin to the clew, so cx is the horizontal leg beside the height
      // t; a foot shorter than t gives 0.
      cx = -racinePositiveGe(p_valeur * p_valeur - t * t);
      break;
    case kEcouteParLP:
      // A stay lying flat has no perpendicular: the LP then runs along the deck.
      cx = -p_valeur / (std::fabs(cosA) > kPresqueNulGe ? cosA : 1.0) - t * sinA;
      break;
    case kEcouteParRecouvrement: {
      // J = 4 with 150 percent gives 6 m, then handled like a foot length.
      const double w = p_J * p_valeur / 100;
      cx = -racinePositiveGe(w * w - t * t);
      break;
    }
  }
  return std::hypot(hx - cx, hy - t);
}

int32_t PisteGe(int32_t p_index) { return p_index >= 0 && p_index <= 3 ? p_index : kPisteLongitudinale; }

t_legendesPisteGe LegendesPisteGe(int32_t p_index) {
  t_legendesPisteGe l;
  switch (PisteGe(p_index)) {
    case kPointFixe:
      l.avant = "... barber anc.";
      l.arriereHaut = l.arriereAmure = l.arriereAxe = "...";
      l.arriereHautVisible = l.arriereAmureVisible = l.arriereAxeVisible = false;
      l.seulementPositionChariot = true;
      l.suffixeRing = l.suffixeInhauler = l.suffixeChariot = " (from barber anc.)";
      break;
    case kPisteAutoVireur:
      l.avant = "... outer track";
      l.arriereHaut = l.arriereAmure = "... mid track";
      l.arriereAxe = "...";
      l.arriereAxeVisible = false;
      l.seulementPositionChariot = true;
      l.suffixeRing = l.suffixeInhauler = " (from mid track)";
      l.suffixeChariot = " (from outer track)";
      break;
    case kPisteTransversale:
      l.avant = "... outer track";
      l.arriereHaut = l.arriereAmure = l.arriereAxe = "... inner track";
      l.seulementPositionChariot = true;
      l.suffixeRing = l.suffixeInhauler = " (from inner track)";
      l.suffixeChariot = " (from outer track)";
      break;
    default:
      l.avant = "... front track";
      l.arriereHaut = l.arriereAmure = l.arriereAxe = "... aft track";
      l.suffixeRing = l.suffixeInhauler = " (from aft track)";
      l.suffixeChariot = " (from front track)";
      break;
  }
  return l;
}

std::string LegendeRingGe(int32_t p_index, bool p_methodeRing) {
  // The + binds tighter than ?:, so the suffix joins only the second caption.
  return p_methodeRing ? "Barber" : "Barber block/ring pos." + LegendesPisteGe(p_index).suffixeRing;
}
std::string LegendeInhaulerGe(int32_t p_index) { return "Inhauler anc. pos." + LegendesPisteGe(p_index).suffixeInhauler; }
// t_legendesPisteGe has no winch suffix: the winch shares the inhauler's.
std::string LegendeWinchGe(int32_t p_index) { return "Winch pos." + LegendesPisteGe(p_index).suffixeInhauler; }
std::string LegendeChariotGe(int32_t p_index) { return "Barber car pos." + LegendesPisteGe(p_index).suffixeChariot; }

std::vector<t_sousPanneauGe> t_dispositionEcouteGe::Pile() const {
  std::vector<t_sousPanneauGe> pile;
  // Counting up the enum gives the stacking order, so reordering t_sousPanneauGe reorders the
  // pile.
  for (int32_t k = 0; k < kNbSousPanneauxGe; ++k)
    if (visible[size_t(k)]) pile.push_back(t_sousPanneauGe(k));
  return pile;
}

t_dispositionEcouteGe DispositionEcouteGe(bool p_barber, bool p_methodeRing, int32_t p_index, int32_t p_choix) {
  const int32_t T = PisteGe(p_index);
  const bool chariot = p_choix == kChoixChariot;
  t_dispositionEcouteGe d;
  auto& v = d.visible;
  v[kSpSheetDir] = v[kSpSheetDirLat] = true;
  if (p_barber) {
    d.legendeChariot = "From block/ring";
    d.legendeRollerClew = "Dist. ring to clew";
    v[kSpBarberSpacer] = v[kSpColumnHeads] = v[kSpRing] = v[kSpInhaulerWinch] = true;
    v[kSpColumnHeads2] = p_methodeRing;
    d.ringLongitudinalVisible = p_methodeRing || chariot;
    // With the ring method the car row needs the car choice as well; a fixed point has no car row.
    v[kSpBarberCar] = T != kPointFixe && (!p_methodeRing || chariot);
    d.legendeRollerTrack.clear();
    v[kSpRollerToTrack] = false;
  } else {
    d.legendeChariot = "Car position";
    d.legendeRollerClew = "Dist. roller to clew";
    d.legendeRollerTrack = T == kPointFixe                                    ? ""
                           : T == kPisteTransversale || T == kPisteAutoVireur ? "Dist. roller to outer track"
                                                                              : "Dist. roller to front track";
    v[kSpRollerToTrack] = chariot && T != kPointFixe;
  }
  v[kSpRollerToClew] = chariot;
  v[kSpClewDistance] = p_choix == kChoixDistanceAmure || p_choix == kChoixLP || p_choix == kChoixBordure;
  d.boutonLPVisible = p_choix == kChoixLP;
  d.legendeDistance = p_choix == kChoixLP ? "LP" : p_choix == kChoixBordure ? "Foot" : "Dist. tack ref to clew";
  return d;
}

const char* NomImageGe(t_imageGe p_image) {
  // The order must follow t_imageGe, whose value is the index; a string left out would shift the
  // later names and leave a null at the end.
  static const char* const kNoms[kNbImagesGe] = {
      "ImageGenoaMeasurementTips1_A",          "ImageGenoaMeasurementTips1_B",
      "ImageGenoaMeasurementTipsClew_CarPos",  "ImageGenoaMeasurementTipsClew_RingPos",
      "ImageGenoaMeasurementTipsClew_TackRefA", "ImageGenoaMeasurementTipsClew_TackRefB",
      "ImageGenoaMeasurementTipsClew_LP",      "ImageGenoaMeasurementTipsClew_Foot"};
  return kNoms[p_image];
}

namespace {

// The car, ring, LP and foot pictures as the state shows them.
void imagesEcouteCommunes(const t_etatImagesGe& e, t_imagesGe& im) {
  im[kImClew_CarPos] = e.choix == kChoixChariot && !e.barber;
  im[kImClew_RingPos] = e.choix == kChoixChariot && e.barber;
  im[kImClew_LP] = e.choix == kChoixLP;
  im[kImClew_Foot] = e.choix == kChoixBordure;
}

}  // namespace

t_imagesGe ImagesTipsGe(const t_etatImagesGe& e) {
  t_imagesGe im{};
  if (!e.mesuresGreement) return im;
  im[kImTips1_B] = e.refEtaiPont;
  im[kImTips1_A] = !e.refEtaiPont;
  imagesEcouteCommunes(e, im);
  const bool distance = e.choix == kChoixDistanceAmure;
  im[kImClew_TackRefA] = distance && e.refEtaiPont;
  im[kImClew_TackRefB] = distance && !e.refEtaiPont;
  return im;
}

t_imagesGe ImagesSurvolGe(const t_etatImagesGe& e, t_survolGe p_survol, const t_imagesGe& p_actuelles) {
  t_imagesGe im{};
  const bool distance = e.choix == kChoixDistanceAmure;
  switch (p_survol) {
    case kSurvolAmure:
    case kSurvolEtaiPont: {
      // The previews pair the tack-reference clew pictures with the references the other
      // way round from the resting state.
      const bool amure = p_survol == kSurvolAmure;
      im[kImTips1_A] = amure;
      im[kImTips1_B] = !amure;
      imagesEcouteCommunes(e, im);
      im[kImClew_TackRefA] = distance && amure;
      im[kImClew_TackRefB] = distance && !amure;
      // Returning here keeps the copy after the switch from overwriting the previewed head
      // pictures.
      return im;
    }
    case kSurvolChariot:
      im[kImClew_CarPos] = !e.barber;
      im[kImClew_RingPos] = e.barber;
      break;
    case kSurvolDistanceAmure:
      im[kImClew_TackRefA] = !e.refEtaiPont;
      im[kImClew_TackRefB] = e.refEtaiPont;
      break;
    case kSurvolLP:
      im[kImClew_LP] = true;
      break;
    case kSurvolBordure:
      im[kImClew_Foot] = true;
      break;
  }
  // im began all false, so without this copy hovering a clew radio would blank the head pictures.
  im[kImTips1_A] = p_actuelles[kImTips1_A];
  im[kImTips1_B] = p_actuelles[kImTips1_B];
  return im;
}
