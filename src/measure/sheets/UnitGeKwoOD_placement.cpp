// The genoa's attachment points in the rig and their DES text.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "geometry/ke_triangle_repere.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/des_blocs_prise_cotes.h"

namespace {

using des_prise_cotes::P2;
using des_prise_cotes::P3;
using des_prise_cotes::Racine;

// Below these a measurement counts as not given.
constexpr double kGeDonnee = 0.001;
// This finer limit tests the tack-to-mast, top-to-mast-foot and check distances, so the -1 of an
// unmeasured mast foot falls below it.
constexpr double kGeDonneeFine = 0.000001;
// Positions below this are the -999 of a fitting that was not placed.
constexpr float kGeNonDonne = -998;
// Radians, equal to pi/4, and used for the barber's bV when it was not placed and the ring is
// measured by length and angles.
constexpr double kGeAngleBarberDefaut = 0.7853982;
// The car search: steps of 0.5 from the front end, at most 200 steps or refinements.
constexpr int32_t kGeIterationsMax = 200;
constexpr float kGeTolerance = 0.0001f;
constexpr float kGePas = 0.5f;
// The clew margin the clew is first laid with, before its height sets it.
constexpr double kGeMargeEcouteInitiale = 0.1;

// Red marks the stay and tack anchors, the second colour the points written for checking, and grey
// the deck fittings and sheet lines.
const char* const kGeRouge = "255,0,0";
const char* const kGeControle = "220,40,220";
const char* const kGeGris = "50,50,50";

// The in-plane part of a distance whose end lies p_travers across the boat.
double dansPlanGe(double p_distance, double p_travers) { return Racine(p_distance * p_distance - p_travers * p_travers); }

// The apex of the triangle of base p_base laid from R along S, at p_s1 from R and p_s2
// from the base's far end, on the aft side of the stay.
P2 apexGe(P2 p_R, P2 p_S, double p_base, double p_s1, double p_s2) {
  // Written as a negated test so that a NaN base also returns R; either way the divisions by the
  // base below are skipped.
  if (!(p_base > 0)) return p_R;
  // The height follows from the area and f from the law of cosines: a base of 5 with sides 3 and 4
  // has area 6, so h is 2.4 and f is (25 + 9 - 16) / 10 = 1.8.
  const double h = 2 * des_prise_cotes::AireHeron(p_base, p_s1, p_s2) / p_base;
  const double f = (p_base * p_base + p_s1 * p_s1 - p_s2 * p_s2) / (2 * p_base);
  // N is S turned a quarter turn: an upright S of (0, 1) gives (-1, 0), which is aft because x
  // grows towards the bow.
  const P2 N{-p_S.y, p_S.x};
  return p_R + f * p_S + h * N;
}

// The point at p_x along the line from F through A (either end extended).
P3 surRailGe(P3 p_F, P3 p_A, double p_x) {
  return p_F + p_x * des_prise_cotes::Unitaire(p_A - p_F, P3{-1, 0, 0});
}

// (0, p_L, 0) turned by p_V about z, then by p_S about y.
P3 parAnglesGe(double p_L, double p_V, double p_S) {
  // The turn about z must come first: a turn about the vertical y axis leaves the upright starting
  // vector unchanged, so in the other order p_S would have no effect. With both angles at zero the
  // point lies p_L straight above its base.
  const P3 v = des_prise_cotes::Tourner(P3{0, p_L, 0}, P3{0, 0, 1}, p_V);
  return des_prise_cotes::Tourner(v, P3{0, 1, 0}, p_S);
}

std::string nombreGe(double p_v) { return des_prise_cotes::Nombre(p_v); }

std::string positionCableGe(double p_v) { return ReelToStrChiffres(6, false, 4, p_v, 0, 0, false, false); }

// Writes one cable block between two named anchors. The third field of the description stays
// empty, and the fourth carries the traveler's name when the second end is a car on a track.
void cableGe(TStringList& l, const std::string& p_nom, const std::string& p_couleur, const std::string& p_bout1,
             const std::string& p_bout2, const std::string& p_quatrieme, const std::string& p_taille,
             const std::string& p_ancragesInduits = "") {
  l.Add("[CABLE");
  l.Add("nom=" + p_nom);
  l.Add("couleur=(" + p_couleur + ")");
  l.Add("position=(0,0,0)");
  l.Add("angles=(0,0,0)");
  if (!p_ancragesInduits.empty()) l.Add("ancragesinduits=" + p_ancragesInduits);
  l.Add("tailleancragesinduits=" + p_taille);
  l.Add("description=(" + p_bout1 + ", " + p_bout2 + ", , " + p_quatrieme + ")");
  l.Add("]");
}

// Both forms put nine coordinates ahead of the car position, so that position is found at the same
// place whichever track is written.
void railGe(TStringList& l, bool p_troisPoints, const P3& F, const P3& A, double p_chariot) {
  l.Add("[RAIL");
  l.Add("nom=GenoaClewTrack");
  l.Add("couleur=(50,60,70)");
  l.Add("position=(0,0,0)");
  l.Add("angles=(0,0,0)");
  l.Add("longueur=(0.005)");
  std::string points;
  if (p_troisPoints) {
    points = "(,3,20, ";
    // The three-point track passes through F, its mirror image across the centreline, and A
    // brought onto the centreline whatever its own z.
    for (double v : {F.x, F.y, F.z, F.x, F.y, -F.z, A.x, A.y, 0.0}) points += nombreGe(v) + ", ";
  } else {
    points = "(,1,10, ";
    for (double v : {F.x, F.y, F.z, A.x, A.y, A.z}) points += nombreGe(v) + ", ";
    // Three zeros fill the place of the third point, which a straight track does not have.
    points += "0,0,0,";
  }
  l.Add("ancragesinduits=" + points + nombreGe(p_chariot) + " )");
  l.Add("]");
}

}  // namespace

// Works in order: the stay and its reference points, the check points, the track, the fittings,
// the car, then the text. The order matters because the car search goes through ClewPourChariot,
// which reads the working fields filled by the earlier steps, so the method changes the sheet even
// though its result is text.
void t_GeKwoOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  using namespace des_prise_cotes;
  if (!p_stringList) return;
  TStringList& l = *p_stringList;
  const std::string taille = ValeurInfoPriseCotes(TailleAncrage());
  const double rake = double(f_MastRakeDegre) * std::numbers::pi / 180;
  // Unit vector up the mast: a rake of 0 gives (0, 1), and a positive rake tilts it aft, towards
  // negative x.
  const P2 U{-std::sin(rake), std::cos(rake)};
  const double Wm = f_WaterlineToDeckAtMastPos;
  const double Wt = f_WaterlineToDeckAtTackAttachment;
  // Heights are counted from the waterline, so the mast foot on the roof lies at the deck height
  // plus the roof height.
  const double toit = Wm + f_RoofHeight;
  // A face with fewer than two points cannot be crossed, so the straight raked mast line is used
  // instead.
  const t_polygone_3d* face = f_poly3dFaceAvantMat && f_poly3dFaceAvantMat->Count() >= 2 ? f_poly3dFaceAvantMat.get()
                                                                                         : nullptr;

  if (f_ISBOATMEASUREMENT != 1) {
    if (!(f_I > kGeDonnee) || !(f_J > kGeDonnee)) return;
    const P2 D{f_J, Wt};
    P2 H = P2{0, Wm} + double(f_I) * U;
    P2 croisement;
    if (face && CroisementPolyligneCercle(*face, P2{0, Wm}, f_I, croisement)) H = croisement;
    // The clew anchor stands abeam of the mast at deck height, far enough out for the foot to make
    // its angle with the centreline: with J = 4 and 15 degrees, z is about 1.07.
    const P3 clew{0, Wm, std::tan(double(f_S_FOOTANGLE) * std::numbers::pi / 180) * f_J};
    OuvrirGroupe(l, p_ident);
    AjouterAncrageTaille(l, "GenoaTackAnc", Vect3(D), taille, kGeRouge);
    AjouterAncrageTaille(l, "MAST_Hound", Vect3(H), taille, kGeRouge);
    cableGe(l, "GenoaForestay", "255,0,255", "GenoaTackAnc", "MAST_Hound", "", taille);
    AjouterAncrageTaille(l, "GenoaClewAnc", Vect3(clew), taille, kGeRouge, /*p_visible=*/false);
    std::string description = "description=(GenoaTackAnc, MAST_Hound, GenoaClewAnc,";
    for (double v : {double(f_S_HEAD), double(f_TetiereAngle), double(f_TetiereTwist), double(f_S_TACKSET)})
      description += nombreGe(v) + ",";
    AjouterElementPlacement(l, p_ident, description + "0,0,0,15, , , )");
    FermerGroupe(l);
    return;
  }

  const bool modeD = f_B_TACKREFMODE == 1;
  const double ts = f_B_TackPtToForestayDeckInter, TT = f_B_TopToTackPtLuffMax;
  const double TS = TT + ts, hd = f_B_HOUNDTOPDISTANCE;
  // Length along the stay from the reference of the tack-side distances to the top mark. With TT =
  // 12 and ts = 0.5 it is 12.5 when they start at the deck and 12 when they start at the tack
  // point.
  const double baseR = modeD ? TS : TT;
  // J stands in for a tack-to-mast distance that was not given.
  const double tm = f_B_TACKTOMASTFWD >= kGeDonneeFine ? double(f_B_TACKTOMASTFWD) : double(f_J);
  const double CPD = f_ChainPlatesDistance;
  P2 D, H, T0;
  P3 controleCadenes;
  bool aControleCadenes = false;

  // Stay and top by the chain plates.
  bool parCadenes = false;
  // This way needs the chain plate spread and both distances to them; if one is missing, the
  // fall-back further down lays the stay.
  if (CPD > kGeDonnee && f_B_TOPCHAINPLATES > kGeDonnee && f_B_TACKCHAINPLATES > kGeDonnee &&
      !f_UseBoatMeasurementsForSailAttachmentsPosition) {
    // The tape runs to a chain plate half the spread off the centreline, so that part is taken
    // out: 5 measured with a spread of 6 leaves 4 in the plane.
    const double tc = dansPlanGe(f_B_TOPCHAINPLATES, CPD / 2);
    const double kc = dansPlanGe(f_B_TACKCHAINPLATES, CPD / 2);
    double dk = kc;
    if (!modeD) {
      // kc starts at the tack point here, but the deck end of the stay is needed. The triangle is
      // laid with the tack point at the origin and the top along x, which puts the deck end at
      // (-ts, 0); dk is the distance from there to the chain plates.
      const P2 apex = apexGe(P2{0, 0}, P2{1, 0}, TT, kc, tc);
      dk = std::hypot(apex.y, apex.x + ts);
    }
    // The frame's origin is the chain plates' point on the centreline at the mast's deck height,
    // so yd is the rise or drop from there to the stay's deck end.
    const double yd = Wt - Wm;
    const P2 Dp{Racine(dk * dk - yd * yd), yd};
    P2 gauche, droite;
    // The top mark is at tc from the chain plates and TS from the stay's deck end, so it lies
    // where the two circles cross. If they do not cross, parCadenes stays false and the fall-back
    // runs.
    if (CroisementCercles(P2{0, 0}, tc, Dp, TS, gauche, droite)) {
      parCadenes = true;
      const P2 S = Unitaire(gauche - Dp, P2{0, 1});
      const P2 decale{0, Wm};
      D = Dp + decale;
      T0 = gauche + decale;
      H = D + (TS + hd) * S;
      controleCadenes = {0, Wm, CPD / 2};
      const double dy = Wt - toit;
      // When the tape started at the tack point, the mast point is first found at roof height, tm
      // aft of K, and dm is then its distance from the deck end of the stay.
      double dm = tm;
      if (!modeD) {
        const P2 K = D + ts * S;
        const P2 mat{K.x - Racine(tm * tm - (K.y - toit) * (K.y - toit)), toit};
        dm = Norme(D - mat);
      }
      // Moves the origin from the chain plates to the mast foot: with D.x = 4.2, dm = 4 and no
      // height difference, xMat is 0.2 and the points shift by -0.2. The four must move together,
      // since the rest of the geometry is built on them.
      const double xMat = D.x - Racine(dm * dm - dy * dy);
      D.x -= xMat;
      T0.x -= xMat;
      H.x -= xMat;
      controleCadenes.x -= xMat;
      aControleCadenes = true;
    }
  }

  // Fall-back: the stay's lean from the track's front end, the hound on the mast line.
  if (!parCadenes) {
    // The triangle is laid with the track direction along positive x, hence the change of sign in
    // the next line, as aft is negative in the boat. With 3 to the track and 12 from both ends to
    // the top, apex.x is 1.5 and the stay leans aft by 1.5 in 12.
    const P2 apex = apexGe(P2{0, 0}, P2{1, 0}, f_B_TACKROLLERFWD, modeD ? TS : TT, f_B_TOPROLLERFWD);
    const P2 S = Unitaire(P2{-apex.x, apex.y}, P2{0, 1});
    D = P2{f_J, Wt};
    H = D + (TS + hd) * S;
    if (f_J > kGeDonnee) {
      P2 bas, haut;
      const P2 pied{0, toit};
      if (f_I > kGeDonnee) {
        // The circle around the deck at the mast cuts the mast line twice; the hound is the upper
        // crossing.
        if (CroisementDroiteCercle(pied, U, P2{0, Wm}, f_I, bas, haut)) H = haut.y >= bas.y ? haut : bas;
        P2 croisement;
        if (face && CroisementPolyligneCercle(*face, P2{0, Wm}, f_I, croisement)) H = croisement;
      } else if (CroisementDroiteCercle(pied, U, D, TS + hd, bas, haut)) {
        H = haut.y >= bas.y ? haut : bas;
      }
    }
  }

  // The stay from its final ends.
  const P2 S = Unitaire(H - D, P2{0, 1});
  const P2 K = D + ts * S;
  T0 = D + TS * S;
  const P2 R = modeD ? D : K;
  // ClewPourChariot rebuilds the luff from these two points, so they must be set before the car
  // search.
  f_AncAmure = Vect3(K);
  f_AncDrisse = Vect3(T0);

  // Check points.
  P3 controleAmure, controlePied;
  // These check points show where a measurement not used to lay the stay would put its target.
  // After a placement by the chain plates the tack-to-mast distance has already been used, so it
  // gives none.
  bool aControleAmure = false, aControlePied = false;
  if (!parCadenes && f_B_TACKTOMASTFWD > kGeDonneeFine) {
    const double dy = Wt - toit;
    if (modeD) {
      controleAmure = {Racine(tm * tm - dy * dy), Wt, 0};
    } else {
      // The tape starts at K, which is dd above the deck end, so the height difference to the roof
      // grows by dd before the horizontal part is taken.
      const double dd = K.y - D.y;
      controleAmure = {Racine(tm * tm - (dy + dd) * (dy + dd)), Wt + dd, 0};
    }
    aControleAmure = true;
  }
  if (!parCadenes && f_B_TOPCHAINPLATES > kGeDonneeFine && f_B_TACKCHAINPLATES > kGeDonneeFine) {
    const P2 p = apexGe(R, S, baseR, dansPlanGe(f_B_TACKCHAINPLATES, CPD / 2), dansPlanGe(f_B_TOPCHAINPLATES, CPD / 2));
    controleCadenes = En3d(p, CPD / 2);
    aControleCadenes = true;
  }
  if (f_B_TOPMASTSTEPROOF >= kGeDonneeFine) {
    aControlePied = true;
    // With a tack-to-mast distance the mast foot closes a triangle on the stay; without one it is
    // looked for on the mast at the measured distance from the top mark.
    if (f_B_TACKTOMASTFWD > kGeDonneeFine) {
      controlePied = En3d(apexGe(R, S, baseR, tm, f_B_TOPMASTSTEPROOF));
    } else {
      const P2 pied{0, toit};
      P2 bas = pied, haut;
      CroisementDroiteCercle(pied, H - pied, T0, f_B_TOPMASTSTEPROOF, bas, haut);
      // The circle around the top mark cuts the mast line twice, and the foot is the lower
      // crossing.
      P2 p = bas.y <= haut.y ? bas : haut;
      if (face) {
        t_polygone_2d prolonge;
        prolonge.CopyFromPoly3D(*face);
        const t_vect2 d0 = prolonge.get_element(0), d1 = prolonge.get_element(prolonge.Count() - 1);
        // The copy is lengthened by a quarter of its end-to-end distance, 3 for a face of 12, so
        // that a foot slightly past the drawn face can still be met. The sheet's own face is left
        // as it was.
        prolonge.prolongerDe(float(std::hypot(d1[0] - d0[0], d1[1] - d0[1]) / 4), true, false);
        t_vect2 croisement{};
        if (prolonge.IntersectionCercle(t_vect2{float(T0.x), float(T0.y)}, croisement, f_B_TOPMASTSTEPROOF))
          p = {croisement[0], croisement[1]};
      }
      controlePied = En3d(p);
    }
  }

  // Track ends, then the barber hauler, in-hauler and winch.
  const double cF = f_B_CENTERLINEROLLERFWD, cA = f_B_CENTERLINEROLLERAFT;
  const P3 F = En3d(apexGe(R, S, baseR, dansPlanGe(f_B_TACKROLLERFWD, cF), dansPlanGe(f_B_TOPROLLERFWD, cF)), cF);
  // A fixed point has no track, so both ends coincide and offsets counted from A start at that
  // point.
  const P3 A = f_B_ClewAttachmentType == 3
                   ? F
                   : En3d(apexGe(R, S, baseR, dansPlanGe(f_B_TACKROLLERAFT, cA), dansPlanGe(f_B_TOPROLLERAFT, cA)), cA);
  f_AncRailAv = Vect3(F);
  f_AncRailArr = Vect3(A);

  const bool barber = f_B_BarberAndInHauler;
  const bool depuisAxe = f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
  const int32_t methode = f_B_BarberRingMeasurementMethod, type = f_B_ClewAttachmentType;
  // The distance from the aft end to the stay's foot gives a scale for fittings that were not
  // placed.
  const double AD = Norme(A - En3d(D));
  double bL = f_B_BarberBlockPosL, bV = f_B_BarberBlockPosV, bS = f_B_BarberBlockPosS;
  P3 winch;
  if (barber) {
    // bL has two meanings: a length from the car when methode is not 0, otherwise a fore-and-aft
    // offset from A, negative towards the stern. With AD = 5, a fixed point gets -0.25.
    if (bL < kGeNonDonne) {
      if (methode != 0) bL = f_B_TACKROLLERFWD / 10.0;
      else if (type == 0) bL = Norme(A - F) / 2;
      else if (type >= 1 && type <= 3) bL = -AD / 20;
      else bL = 0;
    }
    if (bV < kGeNonDonne) bV = methode != 0 ? kGeAngleBarberDefaut : AD / 20;
    // The default depends on where bS is counted from, the centreline or A. For type 1 with F.z =
    // 1 and A.z = 2 it is 1.5 or -0.5, which is the same place.
    if (bS < kGeNonDonne) {
      if (methode != 0) bS = 0;
      else if (type == 1) bS = depuisAxe ? (A.z + F.z) / 2 : (F.z - A.z) / 2;
      else if (type == 2) bS = depuisAxe ? F.z / 2 : (F.z - A.z) * 3 / 4;
      else bS = depuisAxe ? A.z * 19 / 20 : -A.z / 20;
    }
    double wL = f_B_WinchPosL, wV = f_B_WinchPosV, wS = f_B_WinchPosS;
    if (wL < kGeNonDonne) wL = -AD / 3;
    if (wV < kGeNonDonne) wV = 0;
    if (wS < kGeNonDonne) {
      if (type >= 0 && type <= 2) wS = std::max(cF, cA);
      else if (type == 3) wS = cF;
      else wS = methode == 0 ? bS : 0;
    }
    winch = A + P3{wL, wV, wS};
    // Measured from the centreline, wS is already the final z, so it replaces the sum with A.z.
    if (depuisAxe) winch.z = wS;
  }
  // The search gets the barber values from these fields, so the defaults must be settled before it
  // starts.
  f_B_BarberBlockPosV_PourDicho = float(bV);
  f_B_BarberBlockPosS_PourDicho = float(bS);
  f_B_BarberLength_PourDicho = float(bL);

  // The car: given for definition 0, searched for the others (the written position then
  // carries the correction the adjuster drives).
  double chariot = f_B_ClewDefDistanceRollerToRollerFwd;
  double chariotEcoute = f_B_ClewDefClewMargin;
  const bool recherche = f_B_ClewDefMode >= 1 && f_B_ClewDefMode <= 3;
  double X = 0;
  if (recherche) {
    // A foot is measured from the tack point itself, while the other two definitions start from
    // the reference chosen by f_B_TACKREFMODE.
    f_dichoP1 = Vect3(f_B_ClewDefMode == 3 ? K : R);
    f_dichoNorm1 = Vect3(S);
    const float cible = f_B_ClewDefMode == 2 ? f_B_ClewDefLP : f_B_ClewDefFoot;
    int32_t echec = 0, iterations = 0;
    X = resoudre_equation(/*bracketGiven=*/false, /*regulaFalsi=*/true, kGeIterationsMax,
                          [this](float p_x) { return float(ValeurRecherchee(p_x)); }, cible, kGeTolerance,
                          /*x0=*/0, kGePas, echec, iterations, nullptr, /*processMessages=*/false,
                          /*slopeStop=*/false);
    // Run once more at the solution for its second result, the car-to-clew distance written in the
    // description; the clew it returns is not needed.
    ClewPourChariot(X, chariotEcoute);
    chariot = X + f_B_ClewDefDistanceRollerToRollerFwd;
  }

  P3 anneau, halePied;
  if (barber) {
    if (methode == 0) {
      // Here the searched value is an offset from A that takes the place of bL, matching the way
      // ClewPourChariot reads p_x for this method.
      anneau = A + P3{recherche ? chariot : bL, bV, bS};
      if (depuisAxe) anneau.z = bS;
    } else {
      double position = f_B_BarberCarPos < kGeNonDonne ? 0.0 : double(f_B_BarberCarPos);
      if (recherche) position = chariot;
      const P3 base = type == 3 ? F : surRailGe(F, A, position);
      anneau = base + parAnglesGe(bL, bV, bS);
    }
    double hL = f_B_InhaulerAncPosL, hV = f_B_InhaulerAncPosV, hS = f_B_InhaulerAncPosS;
    // An in-hauler that was not placed is set straight across from the ring, at its x and y and
    // halfway between A and the centreline.
    if (hL < kGeNonDonne) hL = anneau.x - A.x;
    if (hV < kGeNonDonne) hV = anneau.y - A.y;
    if (hS < kGeNonDonne) hS = depuisAxe ? A.z / 2 : -A.z / 2;
    halePied = A + P3{hL, hV, hS};
    if (depuisAxe) halePied.z = hS;
  }

  // The text.
  OuvrirGroupe(l, p_ident);
  AjouterAncrageTaille(l, "ForestayAnc", Vect3(D), taille, kGeRouge);
  if (aControleCadenes) AjouterAncrageTaille(l, "MesuredChainPlatesForCheck", Vect3(controleCadenes), taille, kGeControle);
  AjouterAncrageTaille(l, "MAST_Hound", Vect3(H), taille, kGeRouge);
  // The cable also carries two points given by their distance from the deck end. GenoaTopRef is
  // named again in the final description, so the two spellings must agree.
  cableGe(l, "Forestay", "255,0,255", "ForestayAnc", "MAST_Hound", "", taille,
          "(GenoaHound-Estimated," + positionCableGe(TS + hd) + ",0,0,0)(GenoaTopRef," + positionCableGe(TS) +
              ",0,0,0)");
  if (barber) {
    AjouterAncrageTaille(l, "GenoaBarberRing", Vect3(anneau), taille, "146,0,255");
    AjouterAncrageTaille(l, "GenoaInhaulerAnc", Vect3(halePied), taille, kGeGris);
    AjouterAncrageTaille(l, "GenoaSheetWinch", Vect3(winch), taille, kGeGris);
  }
  if (type == 3) AjouterAncrageTaille(l, "GenoaClewAnc", Vect3(F), taille, kGeGris);
  else railGe(l, type == 2, F, A, chariot);
  if (barber) {
    if (type == 3) cableGe(l, "GenoaBarber", kGeGris, "GenoaBarberRing", "GenoaClewAnc", "", taille);
    else cableGe(l, "GenoaBarber", kGeGris, "GenoaBarberRing", "GenoaClewTrack", "GenoaClewTrack_Traveler", taille);
    cableGe(l, "GenoaInhauler", kGeGris, "GenoaBarberRing", "GenoaInhaulerAnc", "", taille);
    cableGe(l, "GenoaSheetEnd", kGeGris, "GenoaBarberRing", "GenoaSheetWinch", "", taille);
  }
  if (aControleAmure) AjouterAncrageTaille(l, "MeasuredTackRefForCheck", Vect3(controleAmure), taille, kGeControle);
  if (aControlePied) AjouterAncrageTaille(l, "MeasuredMastStepFwdForCheck", Vect3(controlePied), taille, kGeControle);
  // The sheet leads to the ring if there is a barber, otherwise to the fixed anchor or the track;
  // the track alone also needs its traveler named.
  const std::string refEcoute = barber ? "GenoaBarberRing" : type == 3 ? "GenoaClewAnc" : "GenoaClewTrack";
  const std::string refChariot = refEcoute == "GenoaClewTrack" ? "GenoaClewTrack_Traveler" : "";
  std::string description = "description=(ForestayAnc, Forestay, " + refEcoute;
  // The tack margin is counted from the tack point but the description starts at the deck, so ts
  // is added: a margin of 0.1 with ts = 0.5 is written as 0.6.
  for (double v : {double(f_B_HEAD), double(f_TetiereAngle), double(f_TetiereTwist), double(f_B_TACKMARGIN) + ts,
                   double(f_B_HEADMARGIN), chariotEcoute, double(f_B_ClewDefSheetDir),
                   double(f_B_ClewDefSheetDirLatDeg)})
    description += "," + nombreGe(v);
  AjouterElementPlacement(l, p_ident, description + ", ,GenoaTopRef," + refChariot + ")");
  FermerGroupe(l);
}

// Poses the clew twice: once with a provisional margin to learn the direction from the sheeting
// point, then with the margin that gives the wanted height. It relies on the points SaveToDES has
// just stored.
t_vect3 t_GeKwoOD::ClewPourChariot(double p_x, double& pv_chariotEcoute) const {
  using namespace des_prise_cotes;
  const P3 F = DeVect3(f_AncRailAv), A = DeVect3(f_AncRailArr);
  const bool depuisAxe = f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline;
  const double bV = f_B_BarberBlockPosV_PourDicho, bS = f_B_BarberBlockPosS_PourDicho;
  P3 C = f_B_ClewAttachmentType == 3 ? F : surRailGe(F, A, p_x);
  if (f_B_BarberAndInHauler) {
    // In this case p_x is a fore-and-aft offset from A and not a distance along the track.
    if (f_B_BarberRingMeasurementMethod == 0 || f_B_ClewAttachmentType == 3) {
      C = A + P3{p_x, bV, bS};
      if (depuisAxe) C.z = bS;
    } else {
      C = C + parAnglesGe(f_B_BarberLength_PourDicho, bV, bS);
    }
  }
  const P3 K = DeVect3(f_AncAmure), T0 = DeVect3(f_AncDrisse);
  const P3 u = Unitaire(T0 - K, P3{0, 1, 0});
  // The margins shorten the luff from both ends: 12 between the marks with margins of 0.1 and 0.3
  // leaves 11.6.
  const t_vect3 amure = Vect3(K + double(f_B_TACKMARGIN) * u);
  const t_vect3 tete = Vect3(T0 - double(f_B_HEADMARGIN) * u);
  const float lateral = float(double(f_B_ClewDefSheetDirLatDeg) * std::numbers::pi / 180);
  const auto poser = [&](double p_marge) {
    return PointParAnglesDansTriangle3dRef(amure, tete, Vect3(C), /*withMidpoint=*/false, lateral, float(p_marge),
                                           f_B_ClewDefSheetDir, Vect3(u), tete, amure);
  };
  double marge = kGeMargeEcouteInitiale;
  const P3 premier = DeVect3(poser(marge));
  // The margin that puts the clew at its height above the sheeting point's track.
  const P3 rail = Unitaire(F - A, P3{-1, 0, 0});
  // Sine of the angle between the track and the line to the clew; a margin m along that line rises
  // m * sinA above the track.
  const double sinA = Norme(Vectoriel(rail, Unitaire(premier - C, P3{})));
  double hauteur = f_B_ClewDefClewHeight;
  if (f_B_BarberAndInHauler) {
    // Crossing the athwartships axis with the track gives the upward normal in the centre plane.
    // The ring's offset along it already counts towards the height, so 0.5 wanted with a ring 0.1
    // above the track leaves 0.4.
    const P3 travers = Vectoriel(P3{0, 0, 1}, rail);
    const double nt = Norme(travers);
    if (nt > 1e-9) hauteur -= std::fabs(Scalaire(C - F, travers)) / nt;
  }
  // A height of 0.4 with a sine of 0.8 needs a margin of 0.5. When the line runs along the track
  // no margin gives the height, so the first one is kept.
  if (sinA > 1e-9) marge = hauteur / sinA;
  pv_chariotEcoute = marge;
  return poser(marge);
}

// Uses the point and direction SaveToDES sets just before the search.
double t_GeKwoOD::ValeurRecherchee(double p_x) const {
  using namespace des_prise_cotes;
  double marge = 0;
  const P3 clew = DeVect3(ClewPourChariot(p_x, marge));
  const P3 point = DeVect3(f_dichoP1);
  if (f_B_ClewDefMode != 2) return Norme(clew - point);
  const P3 d = Unitaire(DeVect3(f_dichoNorm1), P3{0, 1, 0});
  // The length of the cross product with a unit vector is the perpendicular distance to the stay:
  // an offset of (3, 4, 0) from an upright stay gives 3, where the plain distance would be 5.
  return Norme(Vectoriel(clew - point, d));
}
