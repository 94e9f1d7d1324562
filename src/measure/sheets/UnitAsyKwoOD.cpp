/*
 * Describes an asymmetric sail's sheet through two field tables and turns it into DES text. The
 * tables tie XML keys and spreadsheet columns to members, and the shared sheet code gets them
 * through Entrees and Colonnes. SaveToDES picks one of two writers by f_ISBOATMEASUREMENT: one
 * builds the sail's triangle from distances measured on the boat, the other places it from the rig
 * alone. Both depend on rig values that are not stored, so MAJInfoPositionnementGeometry has to
 * run before SaveToDES.
 */
#include "measure/sheets/UnitAsyKwoOD.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/des_blocs_prise_cotes.h"
#include "measure/sheets/champs_feuille.h"
#include "measure/sheets/remplissage_app.h"

namespace {

using namespace des_prise_cotes;
// A member listed here is also reset by Effacer in raz. One left out, such as f_J, needs its own
// line in raz and in CopierGardees.
const champs_feuille::t_entree kEntreesAsy[] = {
    {"ISBOATMEASUREMENT", &t_AsyKwoOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_AsyKwoOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_AsyKwoOD::f_COMMENT},
    {"ModeIJPE", &t_AsyKwoOD::f_ModeIJPE},
    {"identificateur", &t_PriseCotesOD::f_identificateur},
    {"B_HEADREFTOMASTBASE", &t_AsyKwoOD::f_headRefToMastBase},
    {"B_TACKREFTOMASTBASE", &t_AsyKwoOD::f_tackRefToMastBase},
    {"B_TACKHEADDIST", &t_AsyKwoOD::f_distamuredrisse},
    {"B_CLEWHEADDIST", &t_AsyKwoOD::f_distpouliedrisse},
    {"B_CLEWTACKDIST", &t_AsyKwoOD::f_distpoulieamure},
    {"B_CLEWBOATCENTERLINEDIST", &t_AsyKwoOD::f_distpoulieBoatCenterLine},
    {"B_HEADLENGTH", &t_AsyKwoOD::f_TetiereLongueur, 0.03f},
    {"B_HEADANGLE", &t_AsyKwoOD::f_TetiereAngle},
    {"B_HEADTWIST", &t_AsyKwoOD::f_TetiereTwist},
    {"B_TACKMARGIN", &t_AsyKwoOD::f_MargeAmure},
    {"B_HEADMARGIN", &t_AsyKwoOD::f_MargeDrisse},
    {"B_CLEWMARGIN", &t_AsyKwoOD::f_MargeEcoute},
    {"B_CLEWDEFINITIONMODE", &t_AsyKwoOD::f_ClewDefinitionMode},
    {"B_CLEWDEFINITIONSAILAREA", &t_AsyKwoOD::f_ClewDefinitionSurface},
    {"B_CLEWDEFINITIONFOOTLENGTH", &t_AsyKwoOD::f_ClewDefinitionFootLength},
    {"B_CLEWDIR", &t_AsyKwoOD::f_directionEcoute},
    {"B_CLEWANGLE", &t_AsyKwoOD::f_angleEcouteRad},
    {"B_TACKREFOFFSET", &t_AsyKwoOD::f_TackRefOffset},
    {"B_HEADREFOFFSET", &t_AsyKwoOD::f_HeadRefOffset},
    {"LUFF", &t_AsyKwoOD::f_S_LUFF},
    {"LEECH", &t_AsyKwoOD::f_S_LEECH},
    {"FOOT", &t_AsyKwoOD::f_S_FOOT},
    {"SHEETINGANGLE", &t_AsyKwoOD::f_S_SheetingAngleRad},
    {"SAILATTACHMENTS", &t_AsyKwoOD::f_AsyAttachments},
    {"SAILATTACHMENTSHEAD", &t_AsyKwoOD::f_AsyAttachmentsHead},
};

// Brings the two "Rad" fields to degrees: the default 0.5235988 gives 30 and 0.3490659 gives 20.
constexpr double kDegresParRadianAsy = 180 / std::numbers::pi;
// Below this a length or distance counts as not given.
constexpr double kLongueurAsyMin = 0.001;
// A centre-line offset from this on shortens the clew lengths seen in the side plane.
constexpr double kDecalageAxeMin = 0.000001;
// The offset tubes between the measured points and their references.
constexpr double kRayonDecalage = 0.01;

// The cast is unchecked, so the conditions and values below may be given t_AsyKwoOD sheets only;
// they are used in this class's own column table.
const t_AsyKwoOD& asy(const t_PriseCotesOD& p_feuille) { return static_cast<const t_AsyKwoOD&>(p_feuille); }
bool bateauAsy(const t_PriseCotesOD& p) { return asy(p).f_ISBOATMEASUREMENT == 1; }
bool voileAsy(const t_PriseCotesOD& p) { return asy(p).f_ISBOATMEASUREMENT == 0; }
// The clew mode counts on a boat sheet alone. A mode other than 0 or 1 makes both this and
// parBordureAsy false.
bool parSurfaceAsy(const t_PriseCotesOD& p) { return bateauAsy(p) && asy(p).f_ClewDefinitionMode == 0; }
bool parBordureAsy(const t_PriseCotesOD& p) { return bateauAsy(p) && asy(p).f_ClewDefinitionMode == 1; }
// The spreadsheet shows degrees while the XML entry B_CLEWANGLE is bound to the field in radians.
double angleEcouteDegAsy(const t_PriseCotesOD& p) { return double(asy(p).f_angleEcouteRad) * kDegresParRadianAsy; }
double angleBordeDegAsy(const t_PriseCotesOD& p) { return double(asy(p).f_S_SheetingAngleRad) * kDegresParRadianAsy; }

// The spreadsheet columns.
const champs_feuille::t_colonne kColonnesAsy[] = {
    {"Comment", &t_AsyKwoOD::f_COMMENT},
    {"MeasurementID", &t_PriseCotesOD::f_identificateur},
    {"IsBoatMeasurement", &t_AsyKwoOD::f_ISBOATMEASUREMENT},
    {"IsSailMeasurement", &t_AsyKwoOD::f_ISMEASUREDSAIL},
    {"ModeIJPE", &t_AsyKwoOD::f_ModeIJPE},
    {"SailAttachments", &t_AsyKwoOD::f_AsyAttachments},
    {"SailAttachmentsHead", &t_AsyKwoOD::f_AsyAttachmentsHead},
    {"BoatMeasurement_HeadRefToMastBase", &t_AsyKwoOD::f_headRefToMastBase, bateauAsy},
    {"BoatMeasurement_TackRefToMastBase", &t_AsyKwoOD::f_tackRefToMastBase, bateauAsy},
    {"BoatMeasurement_DistanceTackTop", &t_AsyKwoOD::f_distamuredrisse, bateauAsy},
    {"BoatMeasurement_DistanceClewBlockTop", &t_AsyKwoOD::f_distpouliedrisse, bateauAsy},
    {"BoatMeasurement_DistanceclewBlockTack", &t_AsyKwoOD::f_distpoulieamure, bateauAsy},
    {"BoatMeasurement_DistanceclewBlockBoatCenterLine", &t_AsyKwoOD::f_distpoulieBoatCenterLine, bateauAsy},
    {"BoatMeasurement_HeadLength", &t_AsyKwoOD::f_TetiereLongueur},
    {"BoatMeasurement_HeadAngle", &t_AsyKwoOD::f_TetiereAngle},
    {"BoatMeasurement_HeadTwist", &t_AsyKwoOD::f_TetiereTwist},
    {"BoatMeasurement_TackMargin", &t_AsyKwoOD::f_MargeAmure, bateauAsy},
    {"BoatMeasurement_HeadMargin", &t_AsyKwoOD::f_MargeDrisse, bateauAsy},
    {"BoatMeasurement_ClewMargin", &t_AsyKwoOD::f_MargeEcoute, bateauAsy},
    {"BoatMeasurement_ClewDefinitionMode", &t_AsyKwoOD::f_ClewDefinitionMode, bateauAsy},
    {"BoatMeasurement_ClewDefinitionSailArea", &t_AsyKwoOD::f_ClewDefinitionSurface, parSurfaceAsy},
    {"BoatMeasurement_ClewDefinitionFootLength", &t_AsyKwoOD::f_ClewDefinitionFootLength, parBordureAsy},
    {"BoatMeasurement_ClewVerticalDirection", &t_AsyKwoOD::f_directionEcoute, bateauAsy},
    {"BoatMeasurement_ClewLateralAngle", angleEcouteDegAsy, bateauAsy},
    {"BoatMeasurement_TackRefOffset", &t_AsyKwoOD::f_TackRefOffset, bateauAsy},
    {"BoatMeasurement_HeadRefOffset", &t_AsyKwoOD::f_HeadRefOffset, bateauAsy},
    {"SailMeasurement_Luff", &t_AsyKwoOD::f_S_LUFF, voileAsy},
    {"SailMeasurement_Leech", &t_AsyKwoOD::f_S_LEECH, voileAsy},
    {"SailMeasurement_Foot", &t_AsyKwoOD::f_S_FOOT, voileAsy},
    {"SailMeasurement_SheetingAngle", angleBordeDegAsy, voileAsy},
};

}  // namespace

// During construction the call reaches this class's raz, whatever class is being built.
t_AsyKwoOD::t_AsyKwoOD() {
  f_typeVoile = "Asy";
  raz();
}

t_AsyKwoOD::~t_AsyKwoOD() = default;

// The defaults are set after Effacer, which would otherwise wipe them. The stay values are zeroed
// by hand because kEntreesAsy does not hold them.
void t_AsyKwoOD::raz() {
  RazRig();
  f_J = f_I2 = f_J2 = 0;
  f_WaterlineToDeckAtForestayPos = f_WaterlineToDeckAtTackAttachment = 0;
  champs_feuille::Effacer(*this, kEntreesAsy);
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 1;
  f_TetiereLongueur = 0.03f;
  f_MargeEcoute = 3.8f;
  f_directionEcoute = 0.3f;
  f_angleEcouteRad = 0.5235988f;
  f_S_SheetingAngleRad = 0.3490659f;
  f_AsyAttachments = f_AsyAttachmentsHead = 2;
}

// The value the adjuster aims at while it moves f_MargeEcoute: an area in mode 0, a length in mode
// 1.
float t_AsyKwoOD::GetTargetParameterValue() const {
  if (f_ClewDefinitionMode == 0) return f_ClewDefinitionSurface;
  if (f_ClewDefinitionMode == 1) return f_ClewDefinitionFootLength;
  return 0;
}

// ---- XML and spreadsheet

// ---- Information lines, edges, rig values

void t_AsyKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  p_dest.Add("Commentaire : " + f_COMMENT);
  AjouterLignesModes(p_dest);
}

// A sheet with the flag at 0 has its own luff, leech and foot to give; any other flag leaves the
// edges to the base default.
t_sailEdgesMeasurements t_AsyKwoOD::getSailEdgesMeasurements() const {
  if (f_ISBOATMEASUREMENT != 0) return SailEdgesMeasurementsDefaut();
  return champs_feuille::BordsMesuresVoile(f_S_LUFF, f_S_LEECH, f_S_FOOT, 0.01f, 0);
}

// Takes the tack's position from the stay chosen by f_AsyAttachments and the head's height from
// the one chosen by f_AsyAttachmentsHead, which may be a different stay.
void t_AsyKwoOD::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
  t_PriseCotesVoile::MAJInfoPositionnementGeometry(p_rig);
  f_J = p_rig.J;
  f_WaterlineToDeckAtForestayPos = p_rig.WaterlineToDeckAtForestayPos;
  const champs_feuille::t_etai amure = champs_feuille::Etai(p_rig, f_AsyAttachments);
  f_J2 = amure.J;
  f_WaterlineToDeckAtTackAttachment = amure.hauteurPont;
  f_I2 = champs_feuille::Etai(p_rig, f_AsyAttachmentsHead).I;
  if (f_I2 < kLongueurAsyMin && p_rig.I > kLongueurAsyMin) f_I2 = p_rig.I;
  // The deck height changes together with the distance, since the two describe one point; mixing
  // two stays would put the tack off the deck line.
  if (f_J2 < kLongueurAsyMin && p_rig.J > kLongueurAsyMin) {
    f_J2 = p_rig.J;
    f_WaterlineToDeckAtTackAttachment = p_rig.WaterlineToDeckAtForestayPos;
  }
}

// The base gets the angles too, but the DES writers read the two members set here.
void t_AsyKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

void t_AsyKwoOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  if (!p_AppProject) return;
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  // 0 marks the values as measured: GetEstimatedMeasurements answers true for 1.
  f_ModeIJPE = 0;
  remplissageapp::LecteurReponses app{p_AppProject->AppReponseList(), p_AppForm, p_AppForm2};
  f_COMMENT = app.Texte("Asy", "Asy_Comments");
  app.Reel("Asy", {"Asy_HeadRefToMastBase"}, f_headRefToMastBase);
  app.Reel("Asy", {"Asy_TackRefToMastBase"}, f_tackRefToMastBase);
  app.Reel("Asy", {"Asy_TackAttachToHeadAttach"}, f_distamuredrisse);
  app.Reel("Asy", {"Asy_HeadAttachToClewAttach"}, f_distpouliedrisse);
  app.Reel("Asy", {"Asy_TackAttachToClewAttach"}, f_distpoulieamure);
  app.Reel("Asy", {"Asy_ClewAttachToCenterLine"}, f_distpoulieBoatCenterLine);
  f_TetiereLongueur = 0.03f;
  app.Reel("Asy", {"Asy_TackRefOffset"}, f_TackRefOffset);
  app.Reel("Asy", {"Asy_HeadRefOffset"}, f_HeadRefOffset);

  // No clew definition is read from the answers, so the sheet starts by area with a target of 0.
  // The clew margin goes to 0 as well, not to the 3.8 of raz.
  f_ClewDefinitionMode = 0;
  f_ClewDefinitionSurface = f_ClewDefinitionFootLength = 0;
  f_directionEcoute = 0.3f;
  f_angleEcouteRad = 0.5235988f;
  f_MargeAmure = f_MargeDrisse = f_MargeEcoute = 0;
  // 0 is the forestay, where raz chooses 2, so the next MAJInfoPositionnementGeometry takes both
  // tack and head from it.
  f_AsyAttachments = f_AsyAttachmentsHead = 0;
  f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_SheetingAngleRad = 0;
}

// These rig values are outside kEntreesAsy, so a copy made from the table would lose them. A new
// member that is not stored belongs in this list.
void t_AsyKwoOD::CopierGardees(const t_PriseCotesChamps& p_source) {
  t_PriseCotesVoile::CopierGardees(p_source);
  champs_feuille::Copier(*this, p_source,
                         {&t_AsyKwoOD::f_J, &t_AsyKwoOD::f_I2, &t_AsyKwoOD::f_J2,
                          &t_AsyKwoOD::f_WaterlineToDeckAtForestayPos, &t_AsyKwoOD::f_WaterlineToDeckAtTackAttachment});
}

// ---- DES text

void t_AsyKwoOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  if (!p_stringList) return;
  // Any flag other than 1 takes the sail form.
  if (f_ISBOATMEASUREMENT == 1) EcrireDESBateau(p_ident, *p_stringList);
  else EcrireDESVoile(p_ident, *p_stringList);
}

// Works in the side plane, x forward of the mast and y above the waterline. M is the mast base on
// the roof, F the deck at the mast, T the tack. A first head H comes from the measured triangle,
// is moved onto the mast when possible, and the clew is then rebuilt from the final luff
// direction.
void t_AsyKwoOD::EcrireDESBateau(const std::string& p_ident, TStringList& p_lignes) const {
  const double Hm = double(f_WaterlineToDeckAtMastPos) + f_RoofHeight;
  const P2 M{0, Hm};
  const P2 F{0, double(f_WaterlineToDeckAtMastPos)};
  const double ht = f_WaterlineToDeckAtTackAttachment;
  const double rake = double(f_MastRakeDegre) * std::numbers::pi / 180;
  // Unit vector up the mast, leaning aft with the rake: 0 degrees gives (0, 1), 1 degree about
  // (-0.0175, 0.9998).
  const P2 D{-std::sin(rake), std::cos(rake)};

  // The tack, forward of the mast.
  double g = f_J2;
  // The measured distance is the slope from mast base to tack, so the height difference is taken
  // out: 5 m with 1.4 m of height gives 4.8 m forward. It takes precedence over f_J2.
  if (f_tackRefToMastBase > kLongueurAsyMin)
    g = Racine(double(f_tackRefToMastBase) * f_tackRefToMastBase - (Hm - ht) * (Hm - ht));
  const P2 T{g, ht};

  // The clew lengths seen in the side plane.
  double Lct = f_distpoulieamure, Lch = f_distpouliedrisse;
  const double c = f_distpoulieBoatCenterLine;
  // The measured lengths run to a block off the centre line. Removing the sideways part leaves
  // their projection: 2.5 m with an offset of 1.5 m becomes 2 m.
  if (c >= kDecalageAxeMin) {
    Lct = Racine(Lct * Lct - c * c);
    Lch = Racine(Lch * Lch - c * c);
  }

  // A first head from the triangle tack-head-clew.
  const double L = f_distamuredrisse;
  const double aire = AireHeron(L, Lct, Lch);
  // Height of the head over a level tack-clew base. A luff of 15, foot 14 and leech 13 have an
  // area of 84, so h is 12 and H lies 9 aft of T and 12 above it. A zero foot would divide by
  // zero; h is then 0.
  const double h = Lct > 0 ? 2 * aire / Lct : 0;
  P2 H = T + P2{-Racine(L * L - h * h), h};

  // The head on the mast when the tack lies forward of it.
  if (g > kLongueurAsyMin) {
    // The rules run from the most direct measure to the least: the head's distance to the mast
    // base, then f_I2, then the luff length against the mast line. If none of them finds a
    // crossing, H keeps its place from the triangle.
    P2 gauche, droite, bas, haut;
    // The head lies at its measured distance from M and at the luff length from T. Circles that do
    // not meet fail the condition, and the next rule is tried.
    if (f_headRefToMastBase > kLongueurAsyMin && CroisementCercles(M, f_headRefToMastBase, T, L, gauche, droite)) {
      H = gauche;
    } else if (f_I2 > kLongueurAsyMin) {
      // The circle cuts the mast line above and below the deck; the higher crossing is the head.
      if (CroisementDroiteCercle(M, D, F, f_I2, bas, haut)) H = haut.y >= bas.y ? haut : bas;
      P2 croisement;
      // The drawn front face of the mast, when there is one, wins over the straight mast line.
      if (f_poly3dFaceAvantMat && CroisementPolyligneCercle(*f_poly3dFaceAvantMat, F, f_I2, croisement))
        H = croisement;
    } else if (CroisementDroiteCercle(M, D, T, L, bas, haut)) {
      H = haut.y >= bas.y ? haut : bas;
    }
  }

  // The references along the luff and the clew block off it.
  const P2 V = Unitaire(H - T, D);
  // V turned a quarter turn to the left, towards the clew: a luff along (-0.6, 0.8) gives (-0.8,
  // -0.6), aft and down.
  const P2 N{-V.y, V.x};
  const P2 TR = T + double(f_TackRefOffset) * V;
  // Measured from the tack with the luff length and not from H, which may lie at another distance
  // when f_I2 placed it.
  const P2 HR = T + (L - f_HeadRefOffset) * V;
  const P2 HE = T + L * V;
  // The triangle again, now with the luff as base. The 15, 14, 13 example gives hc 11.2 and dc
  // 8.4, which puts the clew 14 aft of the tack at its height.
  const double hc = L > 0 ? 2 * aire / L : 0;
  const double dc = Racine(Lct * Lct - hc * hc);
  const P2 C = T + dc * V + hc * N;

  OuvrirGroupe(p_lignes, p_ident);
  AjouterAncrage(p_lignes, "AsyTackAnc", Vect3(T));
  AjouterAncrage(p_lignes, "MAST_Hound", Vect3(H));
  AjouterAncrage(p_lignes, "MAST_HoundEstimated", Vect3(HE));
  // The offset removed from the lengths above comes back as the third coordinate.
  AjouterAncrage(p_lignes, "AsyClewAnc", Vect3(C, f_distpoulieBoatCenterLine));
  // A tack no further forward than f_J needs no bowsprit. Its tube follows the mast width with a
  // floor: 0.2 gives 0.025, 0.04 gives 0.01.
  if (g > f_J)
    AjouterTube(p_lignes, "BowSprit", kGris, Vect3(P2{f_J, f_WaterlineToDeckAtForestayPos}), Vect3(T),
                std::max(double(f_MastWidth) / 8, 0.01));
  if (f_TackRefOffset > kLongueurAsyMin)
    AjouterTube(p_lignes, "TackRefOffset", kGris, Vect3(T), Vect3(TR), kRayonDecalage);
  if (f_HeadRefOffset > kLongueurAsyMin)
    AjouterTube(p_lignes, "HeadRefOffset", kGris, Vect3(HE), Vect3(HR), kRayonDecalage);
  // The description is read by position, so this order matters. The margins are given from the
  // anchors, not from the references: the tack adds its offset, the head adds the distance along
  // the luff from HR to H. With H on HE, an offset of 0.2 and a margin of 0.1 give 0.3.
  const double valeurs[] = {f_TetiereLongueur,
                            f_TetiereAngle,
                            f_TetiereTwist,
                            Norme(TR - T) + f_MargeAmure,
                            Scalaire(H - HR, V) + f_MargeDrisse,
                            f_MargeEcoute,
                            f_directionEcoute,
                            double(f_angleEcouteRad) * kDegresParRadianAsy};
  // The three names must be those of the anchors written above.
  std::string description = "description=(AsyTackAnc, MAST_Hound, AsyClewAnc, ";
  for (double v : valeurs) description += Nombre(v) + ",";
  AjouterElementPlacement(p_lignes, p_ident, description + " , , )");
  FermerGroupe(p_lignes);
}

void t_AsyKwoOD::EcrireDESVoile(const std::string& p_ident, TStringList& p_lignes) const {
  // Without both rig values nothing is written, not even an empty group. The negated comparisons
  // also stop a NaN.
  if (!(f_I2 > kLongueurAsyMin) || !(f_J2 > kLongueurAsyMin)) return;
  const double rake = double(f_MastRakeDegre) * std::numbers::pi / 180;
  const P2 D{-std::sin(rake), std::cos(rake)};
  const P2 F{0, double(f_WaterlineToDeckAtMastPos)};
  const P2 T{double(f_J2), double(f_WaterlineToDeckAtTackAttachment)};
  P2 H = F + double(f_I2) * D;
  P2 croisement;
  if (f_poly3dFaceAvantMat && CroisementPolyligneCercle(*f_poly3dFaceAvantMat, F, f_I2, croisement)) H = croisement;
  // No clew position is measured here, so it is put abeam of the mast at deck height, at the
  // sheeting angle seen from the tack: 20 degrees with f_J2 at 5 gives 1.82 to the side.
  const P3 clew{0, F.y, std::tan(double(f_S_SheetingAngleRad)) * f_J2};

  OuvrirGroupe(p_lignes, p_ident);
  AjouterAncrage(p_lignes, "AsyTackAnc", Vect3(T));
  AjouterAncrage(p_lignes, "MAST_Head", Vect3(H));
  AjouterAncrage(p_lignes, "AsyClewAnc", Vect3(clew));
  if (f_J2 > f_J)
    AjouterTube(p_lignes, "BowSprit", kGris, Vect3(P2{f_J, f_WaterlineToDeckAtForestayPos}), Vect3(T),
                std::max(double(f_MastWidth) / 8, 0.01));
  // Same eight values in the same order as EcrireDESBateau, with the margins and the clew
  // direction at 0 and a fixed lateral angle of 20.
  std::string description = "description=(AsyTackAnc, MAST_Head, AsyClewAnc, 0.01," + Nombre(f_TetiereAngle) +
                            "," + Nombre(f_TetiereTwist) + ",0,0,0,0,20";
  AjouterElementPlacement(p_lignes, p_ident, description + ", , , )");
  FermerGroupe(p_lignes);
}

std::span<const champs_feuille::t_entree> t_AsyKwoOD::Entrees() const { return kEntreesAsy; }

std::span<const champs_feuille::t_colonne> t_AsyKwoOD::Colonnes() const { return kColonnesAsy; }
