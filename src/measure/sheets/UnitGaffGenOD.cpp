/*
 * Turns the distances and angles entered for a gaff sail into its four corners, and offers the
 * same fields to storage, the spreadsheet, validation and the information lines. kEntreesGaff and
 * kColonnesGaff are two views of those fields, handed out through Entrees and Colonnes.
 * f_ISBOATMEASUREMENT decides which set is read, f_B_ for the boat or f_S_ for the sail.
 * CalculateAncPoints places tack, throat, clew and peak in that order because each later corner is
 * built on earlier ones, and SaveToDES writes the result. The mast and roof values have to be set
 * before either is called.
 */
#include "measure/sheets/UnitGaffGenOD.h"

#include <pugixml.hpp>

#include <cmath>
#include <numbers>

#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/des_blocs_prise_cotes.h"
#include "measure/sheets/champs_feuille.h"

namespace {

using namespace des_prise_cotes;
// Pairs each stored key with its member; raz clears the sheet through this same table.
// B_BoomAngleVsHoriz fills f_B_BoomAngleVsVertDeg, which CalculateAncPoints reads as an angle from
// the vertical.
const champs_feuille::t_entree kEntreesGaff[] = {
    {"ISBOATMEASUREMENT", &t_GaffGenOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_GaffGenOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_GaffGenOD::f_COMMENT},
    {"ModeIJPE", &t_GaffGenOD::f_ModeIJPE},
    {"identificateur", &t_PriseCotesOD::f_identificateur},
    {"B_LuffStraightLength", &t_GaffGenOD::f_B_LuffStraightLength},
    {"B_FootStraightLength", &t_GaffGenOD::f_B_FootStraightLength},
    {"B_BoomAngleVsHoriz", &t_GaffGenOD::f_B_BoomAngleVsVertDeg},
    {"B_ClewThroatStraightLength", &t_GaffGenOD::f_B_ClewThroatStraightLength},
    {"B_HeadTwist", &t_GaffGenOD::f_B_HeadTwistDeg},
    {"B_HeadStraightLength", &t_GaffGenOD::f_B_HeadStraightLength},
    {"B_HeadAngle", &t_GaffGenOD::f_B_HeadAngleVsVertDeg},
    {"B_LeechStraightLength", &t_GaffGenOD::f_B_LeechStraightLength},
    {"B_TackToPeakStraightLength", &t_GaffGenOD::f_B_TackToPeakStraightLength},
    {"S_LUFF", &t_GaffGenOD::f_S_LUFF},
    {"S_FOOT", &t_GaffGenOD::f_S_FOOT},
    {"S_CLEWTHROAT", &t_GaffGenOD::f_S_CLEWTHROAT},
    {"S_LEECH", &t_GaffGenOD::f_S_LEECH},
    {"S_HEAD", &t_GaffGenOD::f_S_HEAD},
    {"S_HEADTWIST", &t_GaffGenOD::f_S_HEADTWIST},
};

// Lengths below these count as not given.
constexpr float kLongueurGaffMin = 0.1f;
// Far below the other limit, so a sail whose head is a few millimetres wide still passes.
constexpr float kTeteGaffMin = 0.0005f;
// An angle beyond this was not given.
constexpr float kAngleGaffMax = 360;
// A distance up to this is not given in the placement.
constexpr double kDistanceGaffNulle = 0.000001;
// The gaff's radius as a fraction of its length.
constexpr double kRapportRayonCorne = 1.0 / 75;

// The boat angles are held in degrees while std::sin and std::cos take radians: 90 gives pi / 2.
double radiansGaff(double p_degres) { return p_degres * std::numbers::pi / 180; }

// The cast is unchecked, so these tests may be called on gaff sheets and nothing else.
const t_GaffGenOD& gaff(const t_PriseCotesOD& p_feuille) { return static_cast<const t_GaffGenOD&>(p_feuille); }
// This test and the next compare with 1 and 0 exactly; another value satisfies neither and drops
// both groups of columns.
bool bateauGaff(const t_PriseCotesOD& p) { return gaff(p).f_ISBOATMEASUREMENT == 1; }
bool voileGaff(const t_PriseCotesOD& p) { return gaff(p).f_ISBOATMEASUREMENT == 0; }
// The clew by the clew-to-throat distance, else by the boom angle; the peak by the
// tack-to-peak distance, else by the clew-to-peak distance, else by the gaff angle.
bool gorgePointGaff(const t_PriseCotesOD& p) { return gaff(p).f_B_ClewThroatStraightLength > kDistanceGaffNulle; }
// The peak tests are combined below so that tack to peak wins over clew to peak when both are
// given.
bool amurePicGaff(const t_PriseCotesOD& p) { return gaff(p).f_B_TackToPeakStraightLength > kDistanceGaffNulle; }
bool pointPicGaff(const t_PriseCotesOD& p) { return gaff(p).f_B_LeechStraightLength > kDistanceGaffNulle; }
// For a boat sheet exactly one of this test and the next holds, so the clew shows one defining
// column. They look at the entered distance alone; CalculateAncPoints can still fall back to the
// angle when its circles do not meet.
bool angleBomeGaff(const t_PriseCotesOD& p) { return bateauGaff(p) && !gorgePointGaff(p); }
bool parGorgeGaff(const t_PriseCotesOD& p) { return bateauGaff(p) && gorgePointGaff(p); }
// Exactly one of the three peak tests holds for a boat sheet. With clew to peak 5 and tack to peak
// 6, parAmurePicGaff alone is true.
bool angleCorneGaff(const t_PriseCotesOD& p) { return bateauGaff(p) && !pointPicGaff(p) && !amurePicGaff(p); }
bool parChuteGaff(const t_PriseCotesOD& p) { return bateauGaff(p) && pointPicGaff(p) && !amurePicGaff(p); }
bool parAmurePicGaff(const t_PriseCotesOD& p) { return bateauGaff(p) && amurePicGaff(p); }

// The spreadsheet columns.
const champs_feuille::t_colonne kColonnesGaff[] = {
    {"Comment", &t_GaffGenOD::f_COMMENT},
    {"MeasurementID", &t_PriseCotesOD::f_identificateur},
    {"IsBoatMeasurement", &t_GaffGenOD::f_ISBOATMEASUREMENT},
    {"IsSailMeasurement", &t_GaffGenOD::f_ISMEASUREDSAIL},
    {"ModeIJPE", &t_GaffGenOD::f_ModeIJPE},
    {"BoatMeasurement_TackToThroat", &t_GaffGenOD::f_B_LuffStraightLength, bateauGaff},
    {"BoatMeasurement_TackToClew", &t_GaffGenOD::f_B_FootStraightLength, bateauGaff},
    {"BoatMeasurement_BoomAngle", &t_GaffGenOD::f_B_BoomAngleVsVertDeg, angleBomeGaff},
    {"BoatMeasurement_ClewToThroat", &t_GaffGenOD::f_B_ClewThroatStraightLength, parGorgeGaff},
    {"BoatMeasurement_GaffTwist", &t_GaffGenOD::f_B_HeadTwistDeg, bateauGaff},
    {"BoatMeasurement_ThroatToPeak", &t_GaffGenOD::f_B_HeadStraightLength, bateauGaff},
    {"BoatMeasurement_GaffAngle", &t_GaffGenOD::f_B_HeadAngleVsVertDeg, angleCorneGaff},
    {"BoatMeasurement_ClewToPeak", &t_GaffGenOD::f_B_LeechStraightLength, parChuteGaff},
    {"BoatMeasurement_TackToPeak", &t_GaffGenOD::f_B_TackToPeakStraightLength, parAmurePicGaff},
    {"SailMeasurement_Luff", &t_GaffGenOD::f_S_LUFF, voileGaff},
    {"SailMeasurement_Foot", &t_GaffGenOD::f_S_FOOT, voileGaff},
    {"SailMeasurement_ClewThroat", &t_GaffGenOD::f_S_CLEWTHROAT, voileGaff},
    {"SailMeasurement_Leech", &t_GaffGenOD::f_S_LEECH, voileGaff},
    {"SailMeasurement_Head", &t_GaffGenOD::f_S_HEAD, voileGaff},
    {"SailMeasurement_HeadTwist", &t_GaffGenOD::f_S_HEADTWIST, voileGaff},
};

}  // namespace

// A virtual call made in a constructor runs this class's own raz, so a derived class's override
// would not be reached from here.
t_GaffGenOD::t_GaffGenOD() {
  f_typeVoile = "Gaff sail";
  raz();
}

t_GaffGenOD::~t_GaffGenOD() = default;

void t_GaffGenOD::raz() {
  RazRig();
  // Has to come before the assignments below: the table covers those three members too and would
  // wipe their starting values.
  champs_feuille::Effacer(*this, kEntreesGaff);
  f_ISBOATMEASUREMENT = 1;
  // 100000 lies beyond kAngleGaffMax and so reads as not given; 0 would be taken as a real angle.
  f_B_BoomAngleVsVertDeg = 100000;
  f_B_HeadAngleVsVertDeg = 100000;
}

// ---- XML, spreadsheet, information lines

void t_GaffGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
  // Lines the caller already had in the list are dropped.
  p_dest.Clear();
  p_dest.Add("Comment: " + f_COMMENT);
  // A boat sheet ends with its comment line; the sail lengths are listed for a sail measurement.
  if (f_ISBOATMEASUREMENT == 0)
    champs_feuille::AjouterLignesInfo(*this, p_dest, "Vizad measurements - ",
                                      {{"Luff", &t_GaffGenOD::f_S_LUFF},
                                       {"Foot", &t_GaffGenOD::f_S_FOOT},
                                       {"Clew-Throat", &t_GaffGenOD::f_S_CLEWTHROAT},
                                       {"Leech", &t_GaffGenOD::f_S_LEECH},
                                       {"Head", &t_GaffGenOD::f_S_HEAD}});
}

// ---- Edges, validation, rig values, copies

t_sailEdgesMeasurements t_GaffGenOD::getSailEdgesMeasurements() const {
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  // A boat measurement returns the defaults untouched, since its corners come from
  // CalculateAncPoints instead.
  if (f_ISBOATMEASUREMENT == 0) {
    m.mode = 1;
    m.luffGeo = true;
    m.headGeo = true;
    m.footMode = 1;
    m.leechMode = 0;
    m.luffLength = f_S_LUFF;
    m.leechLength = f_S_LEECH;
    m.footLength = f_S_FOOT;
    m.clewThroatLength = f_S_CLEWTHROAT;
    m.headLength = f_S_HEAD;
    m.headAngle = 0;
    m.headTwist = f_S_HEADTWIST;  // radians, as the field holds it
  }
  return m;
}

bool t_GaffGenOD::IsValid(std::string& p_errors) const {
  // Tests the size, so -400 is refused as well as 400, while exactly 360 still counts as given.
  const auto nonDonne = [](float p_angle) { return std::fabs(p_angle) > kAngleGaffMax; };
  if (f_ISBOATMEASUREMENT == 1) {
    // Each pair holds a failing condition and its label. The clew needs one of two values and the
    // peak one of three, hence the conditions joined by &&. A twist of 0 passes, being a real
    // angle.
    return champs_feuille::Valider(
        *this, p_errors,
        {{f_B_LuffStraightLength < kLongueurGaffMin, "Tack to throat"},
         {f_B_FootStraightLength < kLongueurGaffMin, "Tack to clew"},
         {nonDonne(f_B_BoomAngleVsVertDeg) && f_B_ClewThroatStraightLength < kLongueurGaffMin,
          "Clew to throat or boom angle"},
         {nonDonne(f_B_HeadTwistDeg), "Gaff twist"},
         {f_B_HeadStraightLength < kLongueurGaffMin, "Throat to peak"},
         {nonDonne(f_B_HeadAngleVsVertDeg) && f_B_LeechStraightLength < kLongueurGaffMin &&
              f_B_TackToPeakStraightLength < kLongueurGaffMin,
          "Gaff angle or clew to peak or tack to peak"}});
  }
  // Every length is required here, because a sail measurement has no angle to replace a missing
  // one.
  return champs_feuille::Valider(*this, p_errors,
                                 {{f_S_LUFF < kLongueurGaffMin, "Luff"},
                                  {f_S_FOOT < kLongueurGaffMin, "Foot"},
                                  {f_S_CLEWTHROAT < kLongueurGaffMin, "Clew-Throat"},
                                  {f_S_LEECH < kLongueurGaffMin, "Leech"},
                                  {f_S_HEAD < kTeteGaffMin, "Head"}});
}

// The base runs first so that the three flags set here have the last word; this override changes
// no length or angle.
void t_GaffGenOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
}

// ---- Attachment points and DES text

void t_GaffGenOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                     t_vect3& pv_AncPeak, bool /*p_WithSheetingAngle*/) const {
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const double rake = radiansGaff(f_MastRakeDegre);
  const double MW = f_MastWidth, BAS = f_BASRoof;
  // Height of the roof above the waterline. The cast makes the sum run in double instead of float.
  const double Hb = double(f_RoofHeight) + f_WaterlineToDeckAtMastPos;
  // Unit vector up the mast: x points forward, so a positive rake leans it aft, and a rake of 0
  // gives (0, 1).
  const P2 D{-std::sin(rake), std::cos(rake)};
  // Fewer than two points make no segment to cross; face is then null and the straight raked mast
  // is used.
  const t_polygone_3d* face =
      f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->Count() >= 2 ? f_poly3dFaceArriereMat.get() : nullptr;

  // Tack.
  P2 T{-std::sin(rake) * BAS - MW, Hb + BAS};
  P2 croisement;
  // On a known mast face the tack is the point at distance BAS from the foot of the aft face;
  // without a crossing the straight-mast tack stays.
  if (face && CroisementPolyligneCercle(*face, P2{-MW, Hb}, BAS, croisement)) T = croisement;

  // Throat.
  const double L = bateau ? f_B_LuffStraightLength : f_S_LUFF;
  // Starting value for a straight mast, kept when there is no face.
  P2 Th = T + L * D;
  if (face) {
    if (CroisementPolyligneCercle(*face, T, L, croisement)) {
      Th = croisement;
    } else {
      // The luff reaches past the known face, so the throat goes on the line from the tack to the
      // last point, at the full luff length. With the tack at (-0.2, 2), the last point at (-0.2,
      // 12) and L = 11, it lands at (-0.2, 13). back() is valid because face has at least two
      // points.
      const t_vect3& dernier = face->Items().back();
      Th = T + L * Unitaire(P2{dernier[0], dernier[1]} - T, D);
    }
  }

  // Clew.
  const double CT = bateau ? f_B_ClewThroatStraightLength : f_S_CLEWTHROAT;
  const double F = bateau ? f_B_FootStraightLength : f_S_FOOT;
  // A sail measurement has no boom angle, so its foot starts out horizontal.
  const double b = bateau ? radiansGaff(f_B_BoomAngleVsVertDeg) : std::numbers::pi / 2;
  // The angle runs from the vertical towards aft: 90 degrees and F = 4 put the clew 4 m straight
  // behind the tack.
  P2 E = T + P2{-std::sin(b) * F, std::cos(b) * F};
  P2 gauche, droite;
  // Two circles cross at two points and the clew is the aft one, with the smaller x. Tack (0, 0),
  // throat (0, 4), F = 3 and CT = 5 give x = -3 and x = 3, and -3 is kept. If they do not cross,
  // the clew from the angle stands.
  if (CT > kDistanceGaffNulle && CroisementCercles(T, F, Th, CT, gauche, droite))
    E = gauche.x <= droite.x ? gauche : droite;

  // The vertical plane of the gaff.
  const double twist = bateau ? radiansGaff(f_B_HeadTwistDeg) : double(f_S_HEADTWIST);
  const P3 haut{0, 1, 0};
  // Horizontal direction of the gaff: straight aft, turned about the vertical by the twist.
  const P3 W = Tourner(P3{-1, 0, 0}, haut, twist);
  // Normal of the gaff's plane. Without twist it is (0, 0, 1), the boat's own side plane.
  const P3 n = Unitaire(Vectoriel(haut, W), P3{0, 0, 1});

  // Peak.
  const double h = bateau ? f_B_HeadStraightLength : f_S_HEAD;
  // Zero for a sail measurement, which skips the first attempt below and goes on to the leech.
  const double TP = bateau ? f_B_TackToPeakStraightLength : 0;
  const double CP = bateau ? f_B_LeechStraightLength : f_S_LEECH;
  const double g = bateau ? radiansGaff(f_B_HeadAngleVsVertDeg) : std::numbers::pi / 2;
  const P3 T3 = En3d(T), Th3 = En3d(Th), E3 = En3d(E);
  P3 pic, X1, X2;
  bool place = false;
  // The peak is at TP from the tack and h from the throat, within the gaff's plane; the aft
  // solution is kept. Tack (0, 0), throat (0, 4), h = 3 and TP = 5 without twist give (-3, 4).
  if (TP > kDistanceGaffNulle && CroisementSpheresPlan(T3, TP, Th3, h, Th3, n, X1, X2)) {
    pic = X1.x <= X2.x ? X1 : X2;
    place = true;
  }
  // Also reached when a tack-to-peak distance was given but has no solution.
  if (!place && CP > kDistanceGaffNulle && CroisementSpheresPlan(E3, CP, Th3, h, Th3, n, X1, X2)) {
    pic = X1.x <= X2.x ? X1 : X2;
    place = true;
  }
  // Last resort, the angle: at 90 degrees the turn is zero and the peak lies h along W.
  if (!place) pic = Th3 + h * Tourner(W, n, g - std::numbers::pi / 2);

  pv_AncAmure = Vect3(T3);
  pv_AncDrisse = Vect3(Th3);
  pv_AncEcoute = Vect3(E3);
  pv_AncPeak = Vect3(pic);
}

void t_GaffGenOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  // Without a list nothing is computed or written.
  if (!p_stringList) return;
  TStringList& l = *p_stringList;
  t_vect3 amure{}, gorge{}, ecoute{}, pic{};
  CalculateAncPoints(amure, gorge, ecoute, pic, /*p_WithSheetingAngle=*/false);

  OuvrirGroupe(l, p_ident);
  AjouterAncrage(l, "MAST_TackAnc", amure);
  AjouterAncrage(l, "MAST_GaffAnc", gorge);
  AjouterAncrage(l, "BOOM_ClewAnc", ecoute);
  // The gaff's radius follows from this length: 3 m gives 3 / 75 = 0.04 m.
  const double longueur = Norme(DeVect3(pic) - DeVect3(gorge));
  t_optionsTube options;
  options.refPt1 = "MAST_GaffAnc";
  options.sectionsDecalees = true;
  options.nomPointBout = "PeakAnc";
  AjouterTube(l, "Gaff", kGris, gorge, pic, longueur * kRapportRayonCorne, options);
  const double h = f_ISBOATMEASUREMENT == 1 ? f_B_HeadStraightLength : f_S_HEAD;
  // Refers by name to the three anchors and to the tube with its end point PeakAnc, so a renaming
  // above must be repeated in this text.
  AjouterElementPlacement(l, p_ident,
                          "description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc," + Nombre(h) +
                              ",0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, PeakAnc,0,0,0,0,1)");
  FermerGroupe(l);
}

// The span points into a table with static lifetime, so it stays valid after the sheet is gone.
std::span<const champs_feuille::t_entree> t_GaffGenOD::Entrees() const { return kEntreesGaff; }

std::span<const champs_feuille::t_colonne> t_GaffGenOD::Colonnes() const { return kColonnesGaff; }
