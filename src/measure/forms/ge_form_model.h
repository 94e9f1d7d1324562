#pragma once
// What the genoa window decides without widgets: the stay and leech estimates, the
// captions and rows each clew track type shows, the clew-definition sub-panels and the
// measurement-tip pictures. The window applies these; the tests read them as tables.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The stay from the mast foot: its length and its inclination from the vertical.
struct t_etaiGe {
  double longueur = 0;
  double alpha = 0;  // radians
};
// I up the mast (raked aft by p_rakeDeg), J along the deck to the stay's deck point.
t_etaiGe ForestayLengthAndAngleGe(double p_I, double p_J, double p_rakeDeg);

// How the clew is given for the leech estimate.
enum t_formeEcouteGe : int32_t { kEcouteParBordure = 0, kEcouteParLP = 1, kEcouteParRecouvrement = 2 };
// The leech from the luff (metres; below 0.001 the stay's 0.95), the stay, J and the foot,
// LP (metres) or overlap (percent of J).
double ComputeLeechLengthGe(double p_luff, const t_etaiGe& p_etai, double p_J, t_formeEcouteGe p_forme,
                            double p_valeur);

// The clew track types of the list, by index.
enum t_pisteGe : int32_t { kPisteLongitudinale = 0, kPisteTransversale = 1, kPisteAutoVireur = 2, kPointFixe = 3 };
// An index outside the list counts as the longitudinal track.
int32_t PisteGe(int32_t p_index);

struct t_legendesPisteGe {
  std::string avant;  // the three front-track captions
  std::string arriereHaut, arriereAmure, arriereAxe;
  bool arriereHautVisible = true, arriereAmureVisible = true, arriereAxeVisible = true;
  bool seulementPositionChariot = false;  // car position checked, the other choices hidden
  std::string suffixeRing, suffixeInhauler, suffixeChariot;
};
t_legendesPisteGe LegendesPisteGe(int32_t p_index);
// The ring, inhauler/winch and car labels; the ring reads "Barber" alone with the ring method.
std::string LegendeRingGe(int32_t p_index, bool p_methodeRing);
std::string LegendeInhaulerGe(int32_t p_index);
std::string LegendeWinchGe(int32_t p_index);
std::string LegendeChariotGe(int32_t p_index);

// The clew choices, as the sheet numbers them.
enum t_choixEcouteGe : int32_t { kChoixChariot = 0, kChoixDistanceAmure = 1, kChoixLP = 2, kChoixBordure = 3 };

// The sub-panels under the clew-definition radios, in their stacking order.
enum t_sousPanneauGe : int32_t {
  kSpRollerToTrack,
  kSpRollerToClew,
  kSpClewDistance,
  kSpSheetDir,
  kSpSheetDirLat,
  kSpBarberSpacer,
  kSpBarberCar,
  kSpColumnHeads,
  kSpRing,
  kSpColumnHeads2,
  kSpInhaulerWinch,
  kNbSousPanneauxGe
};

struct t_dispositionEcouteGe {
  std::array<bool, kNbSousPanneauxGe> visible{};
  bool ringLongitudinalVisible = false;
  bool boutonLPVisible = false;
  std::string legendeChariot;      // the car-position radio
  std::string legendeRollerClew;   // the roller-to-clew edit
  std::string legendeRollerTrack;  // the roller-to-track edit
  std::string legendeDistance;     // the clew-distance edit
  // The visible sub-panels, top to bottom.
  std::vector<t_sousPanneauGe> Pile() const;
};
t_dispositionEcouteGe DispositionEcouteGe(bool p_barber, bool p_methodeRing, int32_t p_index, int32_t p_choix);

// The measurement-tip pictures.
enum t_imageGe : int32_t {
  kImTips1_A,
  kImTips1_B,
  kImClew_CarPos,
  kImClew_RingPos,
  kImClew_TackRefA,
  kImClew_TackRefB,
  kImClew_LP,
  kImClew_Foot,
  kNbImagesGe
};
using t_imagesGe = std::array<bool, kNbImagesGe>;
const char* NomImageGe(t_imageGe p_image);

struct t_etatImagesGe {
  bool mesuresGreement = true;
  bool refEtaiPont = false;  // the forestay deck attachment is the tack reference
  int32_t choix = kChoixChariot;
  bool barber = false;
};
t_imagesGe ImagesTipsGe(const t_etatImagesGe& p_etat);

// The radio the mouse is over.
enum t_survolGe : int32_t {
  kSurvolAmure,
  kSurvolEtaiPont,
  kSurvolChariot,
  kSurvolDistanceAmure,
  kSurvolLP,
  kSurvolBordure
};
// The preview while hovering; p_actuelles are the pictures shown before (the clew hovers
// keep the head pictures).
t_imagesGe ImagesSurvolGe(const t_etatImagesGe& p_etat, t_survolGe p_survol, const t_imagesGe& p_actuelles);
