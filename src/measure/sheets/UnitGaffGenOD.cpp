#include "measure/sheets/UnitGaffGenOD.h"

#include <pugixml.hpp>

#include <cmath>
#include <numbers>

#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/des_blocs_prise_cotes.h"
#include "measure/sheets/entrees_xml_prise_cotes.h"

namespace {

using namespace des_prise_cotes;
using t_entreeGaff = entrees_xml::t_entree<t_GaffGenOD>;

const t_entreeGaff kEntreesGaff[] = {
    {"ISBOATMEASUREMENT", &t_GaffGenOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_GaffGenOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_GaffGenOD::f_COMMENT},
    {"ModeIJPE", &t_GaffGenOD::f_ModeIJPE},
    {"identificateur", entrees_xml::Identificateur<t_GaffGenOD>()},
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

const char* const kNomsExcelGaff[] = {
    "Comment",
    "MeasurementID",
    "IsBoatMeasurement",
    "IsSailMeasurement",
    "ModeIJPE",
    "BoatMeasurement_TackToThroat",
    "BoatMeasurement_TackToClew",
    "BoatMeasurement_BoomAngle",
    "BoatMeasurement_ClewToThroat",
    "BoatMeasurement_GaffTwist",
    "BoatMeasurement_ThroatToPeak",
    "BoatMeasurement_GaffAngle",
    "BoatMeasurement_ClewToPeak",
    "BoatMeasurement_TackToPeak",
    "SailMeasurement_Luff",
    "SailMeasurement_Foot",
    "SailMeasurement_ClewThroat",
    "SailMeasurement_Leech",
    "SailMeasurement_Head",
    "SailMeasurement_HeadTwist",
};

// Lengths below these count as not given.
constexpr float kLongueurGaffMin = 0.1f;
constexpr float kTeteGaffMin = 0.0005f;
// An angle beyond this was not given.
constexpr float kAngleGaffMax = 360;
// A distance up to this is not given in the placement.
constexpr double kDistanceGaffNulle = 0.000001;
// The gaff's radius as a fraction of its length.
constexpr double kRapportRayonCorne = 1.0 / 75;

double radiansGaff(double p_degres) { return p_degres * std::numbers::pi / 180; }

}  // namespace

t_GaffGenOD::t_GaffGenOD() {
  f_typeVoile = "Gaff sail";
  raz();
}

t_GaffGenOD::~t_GaffGenOD() = default;

void t_GaffGenOD::raz() {
  f_poly3dFaceArriereMat.reset();
  f_BASRoof = f_RoofHeight = f_MastRakeDegre = f_MastWidth = 0;
  f_WaterlineToDeckAtMastPos = f_WaterlineToDeckAtStern = f_MastBend = f_MastBendPos = 0;
  f_COMMENT.clear();
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  f_identificateur.clear();
  f_B_LuffStraightLength = f_B_FootStraightLength = f_B_ClewThroatStraightLength = 0;
  f_B_HeadTwistDeg = f_B_HeadStraightLength = f_B_LeechStraightLength = f_B_TackToPeakStraightLength = 0;
  f_B_BoomAngleVsVertDeg = 100000;
  f_B_HeadAngleVsVertDeg = 100000;
  f_S_LUFF = f_S_FOOT = f_S_CLEWTHROAT = f_S_LEECH = f_S_HEAD = f_S_HEADTWIST = 0;
}

// ---- XML, spreadsheet, information lines

void t_GaffGenOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  entrees_xml::Lire<t_GaffGenOD>(*this, kEntreesGaff, p_Node);
}

void t_GaffGenOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
  entrees_xml::Ecrire<t_GaffGenOD>(*this, kEntreesGaff, p_Node);
}

void t_GaffGenOD::FillListeExcelVarsPriseCotes(TStringList& p_stringList) const {
  for (const char* nom : kNomsExcelGaff) p_stringList.Add(nom);
}

t_ExcelVar t_GaffGenOD::GetExcelVarsPriseCotesValue(int32_t p_indexVar) const {
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const bool voile = f_ISBOATMEASUREMENT == 0;
  const bool clewThroat = f_B_ClewThroatStraightLength > kDistanceGaffNulle;
  const bool clewPeak = f_B_LeechStraightLength > kDistanceGaffNulle;
  const bool tackPeak = f_B_TackToPeakStraightLength > kDistanceGaffNulle;
  const auto si = [](bool p_condition, float p_valeur) -> t_ExcelVar {
    if (!p_condition) return std::string();
    return double(p_valeur);
  };
  switch (p_indexVar) {
    case 0: return f_COMMENT;
    case 1: return f_identificateur;
    case 2: return f_ISBOATMEASUREMENT;
    case 3: return f_ISMEASUREDSAIL;
    case 4: return f_ModeIJPE;
    case 5: return si(bateau, f_B_LuffStraightLength);
    case 6: return si(bateau, f_B_FootStraightLength);
    case 7: return si(bateau && !clewThroat, f_B_BoomAngleVsVertDeg);
    case 8: return si(bateau && clewThroat, f_B_ClewThroatStraightLength);
    case 9: return si(bateau, f_B_HeadTwistDeg);
    case 10: return si(bateau, f_B_HeadStraightLength);
    case 11: return si(bateau && !clewPeak && !tackPeak, f_B_HeadAngleVsVertDeg);
    case 12: return si(bateau && clewPeak && !tackPeak, f_B_LeechStraightLength);
    case 13: return si(bateau && tackPeak, f_B_TackToPeakStraightLength);
    case 14: return si(voile, f_S_LUFF);
    case 15: return si(voile, f_S_FOOT);
    case 16: return si(voile, f_S_CLEWTHROAT);
    case 17: return si(voile, f_S_LEECH);
    case 18: return si(voile, f_S_HEAD);
    case 19: return si(voile, f_S_HEADTWIST);
    default: return std::string();
  }
}

void t_GaffGenOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  p_dest.Add("Comment: " + f_COMMENT);
  if (f_ISBOATMEASUREMENT == 0) {
    p_dest.Add("Vizad measurements - Luff: " + ValeurInfoPriseCotes(f_S_LUFF));
    p_dest.Add("Vizad measurements - Foot: " + ValeurInfoPriseCotes(f_S_FOOT));
    p_dest.Add("Vizad measurements - Clew-Throat: " + ValeurInfoPriseCotes(f_S_CLEWTHROAT));
    p_dest.Add("Vizad measurements - Leech: " + ValeurInfoPriseCotes(f_S_LEECH));
    p_dest.Add("Vizad measurements - Head: " + ValeurInfoPriseCotes(f_S_HEAD));
  }
}

// ---- Edges, validation, rig values, copies

t_sailEdgesMeasurements t_GaffGenOD::getSailEdgesMeasurements() const {
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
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
  bool valide = true;
  const auto faute = [&](const char* p_texte) {
    AddErrorMessage(p_errors, p_texte);
    valide = false;
  };
  const auto nonDonne = [](float p_angle) { return std::fabs(p_angle) > kAngleGaffMax; };
  if (f_ISBOATMEASUREMENT == 1) {
    if (f_B_LuffStraightLength < kLongueurGaffMin) faute("Tack to throat");
    if (f_B_FootStraightLength < kLongueurGaffMin) faute("Tack to clew");
    if (nonDonne(f_B_BoomAngleVsVertDeg) && f_B_ClewThroatStraightLength < kLongueurGaffMin)
      faute("Clew to throat or boom angle");
    if (nonDonne(f_B_HeadTwistDeg)) faute("Gaff twist");
    if (f_B_HeadStraightLength < kLongueurGaffMin) faute("Throat to peak");
    if (nonDonne(f_B_HeadAngleVsVertDeg) && f_B_LeechStraightLength < kLongueurGaffMin &&
        f_B_TackToPeakStraightLength < kLongueurGaffMin)
      faute("Gaff angle or clew to peak or tack to peak");
  } else {
    if (f_S_LUFF < kLongueurGaffMin) faute("Luff");
    if (f_S_FOOT < kLongueurGaffMin) faute("Foot");
    if (f_S_CLEWTHROAT < kLongueurGaffMin) faute("Clew-Throat");
    if (f_S_LEECH < kLongueurGaffMin) faute("Leech");
    if (f_S_HEAD < kTeteGaffMin) faute("Head");
  }
  return valide && SailSpecValuesValid(p_errors);
}

void t_GaffGenOD::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
  f_BASRoof = p_rig.BASRoof;
  f_RoofHeight = p_rig.RoofHeight;
  f_MastRakeDegre = p_rig.MastRakeDegre;
  f_MastWidth = p_rig.MastWidth;
  f_WaterlineToDeckAtMastPos = p_rig.WaterlineToDeckAtMastPos;
  f_WaterlineToDeckAtStern = p_rig.WaterlineToDeckAtStern;
  f_MastBend = p_rig.MastBend;
  f_MastBendPos = p_rig.MastBendPos;
  // Copied before the old one goes: the caller may hand back the sheet's own.
  f_poly3dFaceArriereMat =
      p_rig.poly3dFaceArriereMat ? std::make_unique<t_polygone_3d>(*p_rig.poly3dFaceArriereMat) : nullptr;
}

void t_GaffGenOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
}

void t_GaffGenOD::AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) {
  t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
  entrees_xml::AjouterAuCommentaire(f_COMMENT, p_commentairesAdditionnels);
}

void t_GaffGenOD::TransfererFrom(const t_PriseCotesOD& p_source) {
  if (&p_source == this) return;
  t_PriseCotesOD::TransfererFrom(p_source);
  const auto* s = dynamic_cast<const t_GaffGenOD*>(&p_source);
  if (!s) return;
  f_COMMENT = s->f_COMMENT;
  f_ISBOATMEASUREMENT = s->f_ISBOATMEASUREMENT;
  f_ISMEASUREDSAIL = s->f_ISMEASUREDSAIL;
  f_ModeIJPE = s->f_ModeIJPE;
  f_B_LuffStraightLength = s->f_B_LuffStraightLength;
  f_B_FootStraightLength = s->f_B_FootStraightLength;
  f_B_BoomAngleVsVertDeg = s->f_B_BoomAngleVsVertDeg;
  f_B_ClewThroatStraightLength = s->f_B_ClewThroatStraightLength;
  f_B_HeadTwistDeg = s->f_B_HeadTwistDeg;
  f_B_HeadStraightLength = s->f_B_HeadStraightLength;
  f_B_HeadAngleVsVertDeg = s->f_B_HeadAngleVsVertDeg;
  f_B_LeechStraightLength = s->f_B_LeechStraightLength;
  f_B_TackToPeakStraightLength = s->f_B_TackToPeakStraightLength;
  f_S_LUFF = s->f_S_LUFF;
  f_S_FOOT = s->f_S_FOOT;
  f_S_CLEWTHROAT = s->f_S_CLEWTHROAT;
  f_S_LEECH = s->f_S_LEECH;
  f_S_HEAD = s->f_S_HEAD;
  f_S_HEADTWIST = s->f_S_HEADTWIST;
  f_BASRoof = s->f_BASRoof;
  f_RoofHeight = s->f_RoofHeight;
  f_MastRakeDegre = s->f_MastRakeDegre;
  f_MastWidth = s->f_MastWidth;
  f_WaterlineToDeckAtMastPos = s->f_WaterlineToDeckAtMastPos;
  f_WaterlineToDeckAtStern = s->f_WaterlineToDeckAtStern;
  f_MastBend = s->f_MastBend;
  f_MastBendPos = s->f_MastBendPos;
  if (!s->f_poly3dFaceArriereMat) {
    f_poly3dFaceArriereMat.reset();
  } else if (f_poly3dFaceArriereMat) {
    f_poly3dFaceArriereMat->transfererFrom(*s->f_poly3dFaceArriereMat);
  } else {
    f_poly3dFaceArriereMat = std::make_unique<t_polygone_3d>(*s->f_poly3dFaceArriereMat);
  }
}

std::unique_ptr<t_PriseCotesOD> t_GaffGenOD::GetCopie() const {
  auto copie = std::make_unique<t_GaffGenOD>();
  copie->TransfererFrom(*this);
  return copie;
}

// ---- Attachment points and DES text

void t_GaffGenOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                     t_vect3& pv_AncPeak, bool /*p_WithSheetingAngle*/) const {
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const double rake = radiansGaff(f_MastRakeDegre);
  const double MW = f_MastWidth, BAS = f_BASRoof;
  const double Hb = double(f_RoofHeight) + f_WaterlineToDeckAtMastPos;
  const P2 D{-std::sin(rake), std::cos(rake)};
  const t_polygone_3d* face =
      f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->Count() >= 2 ? f_poly3dFaceArriereMat.get() : nullptr;

  // Tack.
  P2 T{-std::sin(rake) * BAS - MW, Hb + BAS};
  P2 croisement;
  if (face && CroisementPolyligneCercle(*face, P2{-MW, Hb}, BAS, croisement)) T = croisement;

  // Throat.
  const double L = bateau ? f_B_LuffStraightLength : f_S_LUFF;
  P2 Th = T + L * D;
  if (face) {
    if (CroisementPolyligneCercle(*face, T, L, croisement)) {
      Th = croisement;
    } else {
      const t_vect3& dernier = face->Items().back();
      Th = T + L * Unitaire(P2{dernier[0], dernier[1]} - T, D);
    }
  }

  // Clew.
  const double CT = bateau ? f_B_ClewThroatStraightLength : f_S_CLEWTHROAT;
  const double F = bateau ? f_B_FootStraightLength : f_S_FOOT;
  const double b = bateau ? radiansGaff(f_B_BoomAngleVsVertDeg) : std::numbers::pi / 2;
  P2 E = T + P2{-std::sin(b) * F, std::cos(b) * F};
  P2 gauche, droite;
  if (CT > kDistanceGaffNulle && CroisementCercles(T, F, Th, CT, gauche, droite))
    E = gauche.x <= droite.x ? gauche : droite;

  // The vertical plane of the gaff.
  const double twist = bateau ? radiansGaff(f_B_HeadTwistDeg) : double(f_S_HEADTWIST);
  const P3 haut{0, 1, 0};
  const P3 W = Tourner(P3{-1, 0, 0}, haut, twist);
  const P3 n = Unitaire(Vectoriel(haut, W), P3{0, 0, 1});

  // Peak.
  const double h = bateau ? f_B_HeadStraightLength : f_S_HEAD;
  const double TP = bateau ? f_B_TackToPeakStraightLength : 0;
  const double CP = bateau ? f_B_LeechStraightLength : f_S_LEECH;
  const double g = bateau ? radiansGaff(f_B_HeadAngleVsVertDeg) : std::numbers::pi / 2;
  const P3 T3 = En3d(T), Th3 = En3d(Th), E3 = En3d(E);
  P3 pic, X1, X2;
  bool place = false;
  if (TP > kDistanceGaffNulle && CroisementSpheresPlan(T3, TP, Th3, h, Th3, n, X1, X2)) {
    pic = X1.x <= X2.x ? X1 : X2;
    place = true;
  }
  if (!place && CP > kDistanceGaffNulle && CroisementSpheresPlan(E3, CP, Th3, h, Th3, n, X1, X2)) {
    pic = X1.x <= X2.x ? X1 : X2;
    place = true;
  }
  if (!place) pic = Th3 + h * Tourner(W, n, g - std::numbers::pi / 2);

  pv_AncAmure = Vect3(T3);
  pv_AncDrisse = Vect3(Th3);
  pv_AncEcoute = Vect3(E3);
  pv_AncPeak = Vect3(pic);
}

void t_GaffGenOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  if (!p_stringList) return;
  TStringList& l = *p_stringList;
  t_vect3 amure{}, gorge{}, ecoute{}, pic{};
  CalculateAncPoints(amure, gorge, ecoute, pic, /*p_WithSheetingAngle=*/false);

  OuvrirGroupe(l, p_ident);
  AjouterAncrage(l, "MAST_TackAnc", amure);
  AjouterAncrage(l, "MAST_GaffAnc", gorge);
  AjouterAncrage(l, "BOOM_ClewAnc", ecoute);
  const double longueur = Norme(DeVect3(pic) - DeVect3(gorge));
  t_optionsTube options;
  options.refPt1 = "MAST_GaffAnc";
  options.sectionsDecalees = true;
  options.nomPointBout = "PeakAnc";
  AjouterTube(l, "Gaff", kGris, gorge, pic, longueur * kRapportRayonCorne, options);
  const double h = f_ISBOATMEASUREMENT == 1 ? f_B_HeadStraightLength : f_S_HEAD;
  AjouterElementPlacement(l, p_ident,
                          "description=(MAST_TackAnc, MAST_GaffAnc, BOOM_ClewAnc," + Nombre(h) +
                              ",0,0,0,0,0,0,0, , , ,0, ,0,0,0,0, Gaff, PeakAnc,0,0,0,0,1)");
  FermerGroupe(l);
}
