#include "measure/sheets/UnitGeKwoOD.h"

#include <pugixml.hpp>

#include <cmath>
#include <variant>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/remplissage_app.h"

namespace {

// The stored entries in their writing order, each with the default its reader falls back
// to; one walk reads and writes them and raz restores the raz value.
using t_champGe = std::variant<int32_t t_GeKwoOD::*, float t_GeKwoOD::*, bool t_GeKwoOD::*,
                               std::string t_GeKwoOD::*>;

struct t_entreeGe {
  const char* cle;
  t_champGe champ;
  float defautLecture;  // reals only: what a text that does not parse reads as
};

constexpr float kNonDonne = -999;

const t_entreeGe kEntreesGe[] = {
    {"ISBOATMEASUREMENT", &t_GeKwoOD::f_ISBOATMEASUREMENT, 0},
    {"ISMEASUREDSAIL", &t_GeKwoOD::f_ISMEASUREDSAIL, 0},
    {"COMMENT", &t_GeKwoOD::f_COMMENT, 0},
    {"ModeIJPE", &t_GeKwoOD::f_ModeIJPE, 0},
    {"identificateur", static_cast<std::string t_GeKwoOD::*>(&t_PriseCotesOD::f_identificateur), 0},
    {"B_DistanceMaxHoistToTackReference", &t_GeKwoOD::f_B_TopToTackPtLuffMax, 0},
    {"B_DistanceTackToForestayDeckInt", &t_GeKwoOD::f_B_TackPtToForestayDeckInter, 0},
    {"B_TACKMARGIN", &t_GeKwoOD::f_B_TACKMARGIN, 0},
    {"B_HEADMARGIN", &t_GeKwoOD::f_B_HEADMARGIN, 0},
    {"B_TOPROLLERAFT", &t_GeKwoOD::f_B_TOPROLLERAFT, 0},
    {"B_TOPROLLERFWD", &t_GeKwoOD::f_B_TOPROLLERFWD, 0},
    {"B_TOPCHAINPLATES", &t_GeKwoOD::f_B_TOPCHAINPLATES, 0},
    {"B_TOPMASTSTEPROOF", &t_GeKwoOD::f_B_TOPMASTSTEPROOF, -1},
    {"B_TACKREFMODE", &t_GeKwoOD::f_B_TACKREFMODE, 0},
    {"B_TACKROLLERAFT", &t_GeKwoOD::f_B_TACKROLLERAFT, 0},
    {"B_TACKROLLERFWD", &t_GeKwoOD::f_B_TACKROLLERFWD, 0},
    {"B_TACKTOMASTFWD", &t_GeKwoOD::f_B_TACKTOMASTFWD, 0},
    {"B_TACKCHAINPLATES", &t_GeKwoOD::f_B_TACKCHAINPLATES, 0},
    {"B_CENTERLINEROLLERAFT", &t_GeKwoOD::f_B_CENTERLINEROLLERAFT, 0},
    {"B_CENTERLINEROLLERFWD", &t_GeKwoOD::f_B_CENTERLINEROLLERFWD, 0},
    {"B_HOUNDTOPDISTANCE", &t_GeKwoOD::f_B_HOUNDTOPDISTANCE, 0},
    {"B_SHEETINGANGLE", &t_GeKwoOD::f_B_SHEETINGANGLE, 0},
    {"B_BarberAndInHauler", &t_GeKwoOD::f_B_BarberAndInHauler, 0},
    {"B_ClewDefMode", &t_GeKwoOD::f_B_ClewDefMode, 0},
    {"B_ClewDefDistanceRollerToRollerFwd", &t_GeKwoOD::f_B_ClewDefDistanceRollerToRollerFwd, 0},
    {"B_ClewDefClewMargin", &t_GeKwoOD::f_B_ClewDefClewMargin, 0},
    {"B_ClewDefFoot", &t_GeKwoOD::f_B_ClewDefFoot, 0},
    {"B_ClewDefLP", &t_GeKwoOD::f_B_ClewDefLP, 0},
    {"B_ClewDefClewHeight", &t_GeKwoOD::f_B_ClewDefClewHeight, 0},
    {"B_ClewDefSheetDir", &t_GeKwoOD::f_B_ClewDefSheetDir, 0},
    {"B_ClewDefSheetDirLat", &t_GeKwoOD::f_B_ClewDefSheetDirLatDeg, 15},
    {"B_ClewAttachmentType", &t_GeKwoOD::f_B_ClewAttachmentType, 0},
    {"B_HEAD", &t_GeKwoOD::f_B_HEAD, 0},
    {"B_BarberBlockPosL", &t_GeKwoOD::f_B_BarberBlockPosL, kNonDonne},
    {"B_BarberBlockPosV", &t_GeKwoOD::f_B_BarberBlockPosV, kNonDonne},
    {"B_BarberBlockPosS", &t_GeKwoOD::f_B_BarberBlockPosS, kNonDonne},
    {"B_InhaulerAncPosL", &t_GeKwoOD::f_B_InhaulerAncPosL, kNonDonne},
    {"B_InhaulerAncPosV", &t_GeKwoOD::f_B_InhaulerAncPosV, kNonDonne},
    {"B_InhaulerAncPosS", &t_GeKwoOD::f_B_InhaulerAncPosS, kNonDonne},
    {"B_WinchPosL", &t_GeKwoOD::f_B_WinchPosL, kNonDonne},
    {"B_WinchPosV", &t_GeKwoOD::f_B_WinchPosV, kNonDonne},
    {"B_WinchPosS", &t_GeKwoOD::f_B_WinchPosS, kNonDonne},
    {"B_BarberBlockInHaulerAndWinchPosS_fromCenterline",
     &t_GeKwoOD::f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline, 0},
    {"B_BarberRingMeasurementMethod", &t_GeKwoOD::f_B_BarberRingMeasurementMethod, 0},
    {"B_BarberCarPos", &t_GeKwoOD::f_B_BarberCarPos, kNonDonne},
    {"LUFF", &t_GeKwoOD::f_S_LUFF, 0},
    {"LEECH", &t_GeKwoOD::f_S_LEECH, 0},
    {"FOOT", &t_GeKwoOD::f_S_FOOT, 0},
    {"LPSAIL", &t_GeKwoOD::f_S_LPSAIL, 0},
    {"OVERLAP", &t_GeKwoOD::f_S_OVERLAP, 0},
    {"TACKSET", &t_GeKwoOD::f_S_TACKSET, 0},
    {"S_HEAD", &t_GeKwoOD::f_S_HEAD, 0},
    {"S_FOOTANGLE", &t_GeKwoOD::f_S_FOOTANGLE, 0},
    {"S_LEECHROACHCAMBER", &t_GeKwoOD::f_BS_LEECHROACHCAMBER, 0},
    {"S_LEECHROACHCAMBERPOS", &t_GeKwoOD::f_BS_LEECHROACHCAMBERPOS, 0},
    {"M_LUFF", &t_GeKwoOD::f_M_LUFF, 0},
    {"M_LP", &t_GeKwoOD::f_M_LP, 0},
    {"M_HEAD_88", &t_GeKwoOD::f_M_HEAD_88, 0},
    {"M_78", &t_GeKwoOD::f_M_78, 0},
    {"M_34", &t_GeKwoOD::f_M_34, 0},
    {"M_12", &t_GeKwoOD::f_M_12, 0},
    {"M_14", &t_GeKwoOD::f_M_14, 0},
    {"SAILATTACHMENTS", &t_GeKwoOD::f_GenoaAttachments, 0},
    {"USEBOATMEASUREMENTSFORSAILATTACHMENTS", &t_GeKwoOD::f_UseBoatMeasurementsForSailAttachmentsPosition, 0},
};

const char* const kNomsExcelGe[] = {
    "Comment",
    "MeasurementID",
    "IsBoatMeasurement",
    "IsSailMeasurement",
    "ModeIJPE",
    "BoatMeasurement_DistanceMaxHoistToTackPt",
    "BoatMeasurement_DistanceTackPtToForestayDeckInt",
    "BoatMeasurement_TackMargin",
    "BoatMeasurement_HeadMargin",
    "BoatMeasurement_DistanceTopFrontTrack",
    "BoatMeasurement_DistanceTopAftTrack",
    "BoatMeasurement_DistanceTopToChainplates",
    "BoatMeasurement_DistanceTopToMastStepRoof",
    "BoatMeasurement_TackRefMode",
    "BoatMeasurement_DistanceTackFrontTrack",
    "BoatMeasurement_DistanceTackAftTrack",
    "BoatMeasurement_DistanceTackToMastFwd",
    "BoatMeasurement_DistanceTackToChainplates",
    "BoatMeasurement_DistanceBoatAxisFrontTrack",
    "BoatMeasurement_DistanceBoatAxisAftTrack",
    "BoatMeasurement_HoundTopDistance",
    "BoatMeasurement_BarberAndInHauler",
    "BoatMeasurement_ClewDefinition_Mode",
    "BoatMeasurement_ClewDefinition_DistanceRollerToFrontTrack",
    "BoatMeasurement_ClewDefinition_ClewMargin",
    "BoatMeasurement_ClewDefinition_Foot",
    "BoatMeasurement_ClewDefinition_LP",
    "BoatMeasurement_ClewDefinition_ClewHeight",
    "BoatMeasurement_ClewDefinition_SheetDir",
    "BoatMeasurement_ClewDefinition_SheetDirLat",
    "BoatMeasurement_ClewAttachmentType",
    "BoatMeasurement_Head",
    "BoatMeasurement_BarberBlockPosL",
    "BoatMeasurement_BarberBlockPosV",
    "BoatMeasurement_BarberBlockPosS",
    "BoatMeasurement_InhaulerAncPosL",
    "BoatMeasurement_InhaulerAncPosV",
    "BoatMeasurement_InhaulerAncPosS",
    "BoatMeasurement_WinchPosL",
    "BoatMeasurement_WinchPosV",
    "BoatMeasurement_WinchPosS",
    "BoatMeasurement_BarberCarPos",
    "SailMeasurement_Luff",
    "SailMeasurement_Leech",
    "SailMeasurement_Foot",
    "SailMeasurement_LP",
    "SailMeasurement_OVERLAP",
    "SailMeasurement_TACKSET",
    "SailMeasurement_Head",
    "SailMeasurement_FootAngle",
    "Measurement_LeechRoachCamber",
    "Measurement_LeechRoachCamberPos",
    "SailAttachments",
    "UseBoatMeasurementsForSailAttachmentsPosition",
};

// Lengths below these count as not given.
constexpr float kLongueurMinGe = 0.1f;
constexpr float kTetiereMinGe = 0.0005f;
constexpr float kCoteCoinMin = 0.01f;
// The roach camber counts from this position along the leech.
constexpr float kPositionCreuxMinGe = 0.001f;

// Information values: 3 decimals, fewer as the value grows, never scientific.
}  // namespace

t_GeKwoOD::t_GeKwoOD() {
  f_typeVoile = "Genoa";
  raz();
}

t_GeKwoOD::~t_GeKwoOD() = default;

void t_GeKwoOD::raz() {
  f_poly3dFaceAvantMat.reset();
  f_MastRakeDegre = 0;
  f_I = 0;
  f_J = 0;
  f_WaterlineToDeckAtMastPos = 0;
  f_WaterlineToDeckAtTackAttachment = 0;
  f_RoofHeight = 0;
  f_ChainPlatesDistance = 0;
  f_identificateur.clear();
  f_COMMENT.clear();
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  f_B_TopToTackPtLuffMax = 0;
  f_B_TackPtToForestayDeckInter = 0;
  f_B_TOPROLLERFWD = 0;
  f_B_TOPROLLERAFT = 0;
  f_B_TOPCHAINPLATES = 0;
  f_B_TOPMASTSTEPROOF = -1;
  f_B_TACKREFMODE = 0;
  f_B_TACKREFMODE_letUserChoose = true;
  f_B_TACKROLLERFWD = 0;
  f_B_TACKROLLERAFT = 0;
  f_B_TACKTOMASTFWD = 0;
  f_B_TACKCHAINPLATES = 0;
  f_B_CENTERLINEROLLERFWD = 0;
  f_B_CENTERLINEROLLERAFT = 0;
  f_B_HOUNDTOPDISTANCE = 0;
  f_B_TACKMARGIN = 0;
  f_B_HEADMARGIN = 0;
  f_B_SHEETINGANGLE = 0;
  f_B_BarberAndInHauler = false;
  f_B_ClewDefMode = 0;
  f_B_ClewDefDistanceRollerToRollerFwd = 0;
  f_B_ClewDefClewMargin = 0;
  f_B_ClewDefFoot = -1;
  f_B_ClewDefLP = 0;
  f_B_ClewDefClewHeight = 0;
  f_B_ClewDefSheetDir = 0.4f;
  f_B_ClewDefSheetDirLatDeg = 15;
  f_B_ClewAttachmentType = 0;
  f_B_HEAD = 0.01f;
  f_B_BarberBlockPosL = f_B_BarberBlockPosV = f_B_BarberBlockPosS = kNonDonne;
  f_B_InhaulerAncPosL = f_B_InhaulerAncPosV = f_B_InhaulerAncPosS = kNonDonne;
  f_B_WinchPosL = f_B_WinchPosV = f_B_WinchPosS = kNonDonne;
  f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
  f_B_BarberRingMeasurementMethod = 0;
  f_B_BarberCarPos = kNonDonne;
  f_S_LUFF = 0;
  f_S_LEECH = 0;
  f_S_FOOT = 0;
  f_S_LPSAIL = 0;
  f_S_OVERLAP = 0;
  f_S_TACKSET = 0;
  f_S_FOOTANGLE = 15;
  f_S_HEAD = 0.01f;
  f_BS_LEECHROACHCAMBER = 0;
  f_BS_LEECHROACHCAMBERPOS = 0;
  f_M_LUFF = f_M_LP = f_M_HEAD_88 = f_M_78 = f_M_34 = f_M_12 = f_M_14 = 0;
  f_GenoaAttachments = 0;
  f_UseBoatMeasurementsForSailAttachmentsPosition = false;
  f_TetiereAngle = 0;
  f_TetiereTwist = 0;
}

// ---- XML

void t_GeKwoOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  for (pugi::xml_node info = p_Node.first_child(); info; info = info.next_sibling()) {
    if (info.type() != pugi::node_element) continue;
    const std::string nom = info.attribute("name").value();
    const std::string data = info.attribute("data").value();
    bool trouve = false;
    for (const t_entreeGe& entree : kEntreesGe) {
      if (nom != entree.cle) continue;
      trouve = true;
      if (auto* e = std::get_if<int32_t t_GeKwoOD::*>(&entree.champ)) this->**e = StrToIntDefaut(data, 0);
      else if (auto* r = std::get_if<float t_GeKwoOD::*>(&entree.champ))
        this->**r = StrToReel(data, true, entree.defautLecture);
      else if (auto* b = std::get_if<bool t_GeKwoOD::*>(&entree.champ)) this->**b = Str01ToBool(data, false);
      else this->*std::get<std::string t_GeKwoOD::*>(entree.champ) = data;
      break;
    }
    if (!trouve) LoadSailSpecValue(nom, data);
  }
}

void t_GeKwoOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
  for (const t_entreeGe& entree : kEntreesGe) {
    std::string texte;
    if (auto* e = std::get_if<int32_t t_GeKwoOD::*>(&entree.champ)) texte = EntierXML(this->**e);
    else if (auto* r = std::get_if<float t_GeKwoOD::*>(&entree.champ)) texte = ReelXML(this->**r);
    else if (auto* b = std::get_if<bool t_GeKwoOD::*>(&entree.champ)) texte = BoolToStr01(this->**b);
    else texte = this->*std::get<std::string t_GeKwoOD::*>(entree.champ);
    AjouterInfoXML(p_Node, entree.cle).append_attribute("data") = texte.c_str();
  }
  SaveSailSpecValuesToNodeXML(p_Node);
}

// ---- Target of the sail measurement adjuster

float t_GeKwoOD::GetTargetParameterValue() const {
  if (f_B_ClewDefMode == 2) return f_B_ClewDefLP;
  if (f_B_ClewDefMode == 3) return f_B_ClewDefFoot;
  return 0;
}

int32_t t_GeKwoOD::GetTargetType() const {
  return f_B_ClewDefMode == 2 || f_B_ClewDefMode == 3 ? f_B_ClewDefMode : 0;
}

// ---- Information lines, edges, validation

void t_GeKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  p_dest.Add("Comment: " + f_COMMENT);
  p_dest.Add("ModeIJPE: " + std::to_string(f_ModeIJPE));
  p_dest.Add("identificateur: " + f_identificateur);
  if (f_ISBOATMEASUREMENT != 1) {
    p_dest.Add("Vizad measurements - Luff: " + ValeurInfoPriseCotes(f_S_LUFF));
    p_dest.Add("Vizad measurements - Leech: " + ValeurInfoPriseCotes(f_S_LEECH));
    p_dest.Add("Vizad measurements - Foot: " + ValeurInfoPriseCotes(f_S_FOOT));
    p_dest.Add("Vizad measurements - Lp: " + ValeurInfoPriseCotes(f_S_LPSAIL));
    p_dest.Add("Vizad measurements - Overlap: " + ValeurInfoPriseCotes(f_S_OVERLAP));
    p_dest.Add("Vizad measurements - Head: " + ValeurInfoPriseCotes(f_S_HEAD));
  }
  if (f_ISMEASUREDSAIL == 1) {
    p_dest.Add("Measurement rules - Luff: " + ValeurInfoPriseCotes(f_M_LUFF));
    p_dest.Add("Measurement rules - Head: " + ValeurInfoPriseCotes(f_M_HEAD_88));
    p_dest.Add("Measurement rules - Width 7/8: " + ValeurInfoPriseCotes(f_M_78));
    p_dest.Add("Measurement rules - Width 3/4: " + ValeurInfoPriseCotes(f_M_34));
    p_dest.Add("Measurement rules - Width 1/2: " + ValeurInfoPriseCotes(f_M_12));
    p_dest.Add("Measurement rules - Width 1/4: " + ValeurInfoPriseCotes(f_M_14));
  }
}

t_sailEdgesMeasurements t_GeKwoOD::getSailEdgesMeasurements() const {
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  if (f_ISBOATMEASUREMENT == 0) {
    m.mode = 0;
    m.luffGeo = false;
    m.headGeo = false;
    m.leechMode = 0;
    m.luffLength = f_S_LUFF;
    m.leechLength = f_S_LEECH;
    if (f_S_FOOT >= 0) {
      m.footLength = f_S_FOOT;
      m.footMode = 1;
    } else if (f_S_OVERLAP >= 0) {
      m.footLength = f_S_OVERLAP * f_J / 100;
      m.footMode = 1;
    } else {
      m.footLength = f_S_LPSAIL;
      m.footMode = 2;
    }
    m.clewThroatLength = 0;
    m.headLength = f_S_HEAD;
    m.headAngle = 0;
    m.headTwist = 18;
  }
  m.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= kPositionCreuxMinGe;
  m.leechRoachCamber = f_BS_LEECHROACHCAMBER;
  m.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
  return m;
}

bool t_GeKwoOD::IsValid(std::string& p_errors) const {
  bool valide = true;
  const auto faute = [&](const char* p_texte) {
    AddErrorMessage(p_errors, p_texte);
    valide = false;
  };
  if (f_ISBOATMEASUREMENT == 1) {
    if (f_B_TopToTackPtLuffMax < kLongueurMinGe) faute("Max hoist to tack");
    if (f_B_HEAD < kTetiereMinGe) faute("Head");
    if (f_B_ClewDefMode == 1 && f_B_ClewDefFoot < kCoteCoinMin) faute("Tack ref to clew");
    else if (f_B_ClewDefMode == 2 && f_B_ClewDefLP < kCoteCoinMin) faute("LP");
    else if (f_B_ClewDefMode == 3 && f_B_ClewDefFoot < kCoteCoinMin) faute("Foot");
  } else {
    if (f_S_LUFF < kLongueurMinGe) faute("Luff");
    if (f_S_LEECH < kLongueurMinGe) faute("Leech");
    if (f_S_FOOT < kLongueurMinGe && f_S_LPSAIL < kLongueurMinGe && f_S_OVERLAP < kLongueurMinGe)
      faute("Foot/LP/Overlap");
    if (f_S_HEAD < kTetiereMinGe) faute("Head");
    if (std::fabs(f_BS_LEECHROACHCAMBER) > f_S_LEECH / 2) faute("Leech roach camber");
    if (f_BS_LEECHROACHCAMBERPOS > f_S_LEECH) faute("Leech roach camber pos.");
  }
  return valide && SailSpecValuesValid(p_errors);
}

// ---- Spreadsheet

void t_GeKwoOD::FillListeExcelVarsPriseCotes(TStringList& p_stringList) const {
  for (const char* nom : kNomsExcelGe) p_stringList.Add(nom);
}

t_ExcelVar t_GeKwoOD::GetExcelVarsPriseCotesValue(int32_t p_indexVar) const {
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const bool voile = f_ISBOATMEASUREMENT == 0;
  const bool creux = f_BS_LEECHROACHCAMBERPOS > kPositionCreuxMinGe;
  const int32_t mode = f_B_ClewDefMode;
  const auto si = [](bool p_condition, float p_valeur) -> t_ExcelVar {
    if (!p_condition) return std::string();
    return double(p_valeur);
  };
  const auto siEntier = [](bool p_condition, int32_t p_valeur) -> t_ExcelVar {
    if (!p_condition) return std::string();
    return p_valeur;
  };
  switch (p_indexVar) {
    case 0: return f_COMMENT;
    case 1: return f_identificateur;
    case 2: return f_ISBOATMEASUREMENT;
    case 3: return f_ISMEASUREDSAIL;
    case 4: return f_ModeIJPE;
    case 5: return si(bateau, f_B_TopToTackPtLuffMax);
    case 6: return si(bateau, f_B_TackPtToForestayDeckInter);
    case 7: return si(bateau, f_B_TACKMARGIN);
    case 8: return si(bateau, f_B_HEADMARGIN);
    case 9: return si(bateau, f_B_TOPROLLERFWD);
    case 10: return si(bateau, f_B_TOPROLLERAFT);
    case 11: return si(bateau, f_B_TOPCHAINPLATES);
    case 12: return si(bateau, f_B_TOPMASTSTEPROOF);
    case 13: return siEntier(bateau, f_B_TACKREFMODE);
    case 14: return si(bateau, f_B_TACKROLLERFWD);
    case 15: return si(bateau, f_B_TACKROLLERAFT);
    case 16: return si(bateau, f_B_TACKTOMASTFWD);
    case 17: return si(bateau, f_B_TACKCHAINPLATES);
    case 18: return si(bateau, f_B_CENTERLINEROLLERFWD);
    case 19: return si(bateau, f_B_CENTERLINEROLLERAFT);
    case 20: return si(bateau, f_B_HOUNDTOPDISTANCE);
    case 21: return bateau ? t_ExcelVar(f_B_BarberAndInHauler) : t_ExcelVar(std::string());
    case 22: return siEntier(bateau, mode);
    case 23: return si(bateau && mode == 0, f_B_ClewDefDistanceRollerToRollerFwd);
    case 24: return si(bateau && mode == 0, f_B_ClewDefClewMargin);
    case 25: return si(bateau && (mode == 1 || mode == 3), f_B_ClewDefFoot);
    case 26: return si(bateau && mode == 2, f_B_ClewDefLP);
    case 27: return si(bateau && mode != 0, f_B_ClewDefClewHeight);
    case 28: return si(bateau, f_B_ClewDefSheetDir);
    case 29: return si(bateau, f_B_ClewDefSheetDirLatDeg);
    case 30: return siEntier(bateau, f_B_ClewAttachmentType);
    case 31: return si(bateau, f_B_HEAD);
    case 32: return si(bateau, f_B_BarberBlockPosL);
    case 33: return si(bateau, f_B_BarberBlockPosV);
    case 34: return si(bateau, f_B_BarberBlockPosS);
    case 35: return si(bateau, f_B_InhaulerAncPosL);
    case 36: return si(bateau, f_B_InhaulerAncPosV);
    case 37: return si(bateau, f_B_InhaulerAncPosS);
    case 38: return si(bateau, f_B_WinchPosL);
    case 39: return si(bateau, f_B_WinchPosV);
    case 40: return si(bateau, f_B_WinchPosS);
    case 41: return si(bateau, f_B_BarberCarPos);
    case 42: return si(voile, f_S_LUFF);
    case 43: return si(voile, f_S_LEECH);
    case 44: return si(voile && f_S_FOOT >= 0, f_S_FOOT);
    case 45: return si(voile && f_S_LPSAIL >= 0, f_S_LPSAIL);
    case 46: return voile && f_S_OVERLAP >= 0 ? t_ExcelVar(double(f_S_OVERLAP) / 100) : t_ExcelVar(std::string());
    case 47: return si(voile, f_S_TACKSET);
    case 48: return si(voile, f_S_HEAD);
    case 49: return si(voile, f_S_FOOTANGLE);
    case 50: return si(creux, f_BS_LEECHROACHCAMBER);
    case 51: return si(creux, f_BS_LEECHROACHCAMBERPOS);
    case 52: return f_GenoaAttachments;
    case 53: return f_UseBoatMeasurementsForSailAttachmentsPosition;
    default: return std::string();
  }
}

// ---- Binding, rig values, comments, copies

void t_GeKwoOD::InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) {
  t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
  if (!p_newPC || !p_ListeSailSpec) return;
  const t_TackRefModeSetting reglage = DecodeTackRefModeSetting(p_ListeSailSpec->f_DefaultTackRefMode);
  if (reglage.mode >= 0) {
    f_B_TACKREFMODE = reglage.mode;
    f_B_TACKREFMODE_letUserChoose = reglage.userMayChoose;
  }
  if (p_ListeSailSpec->f_DefaultAttachmentsMode >= 0)
    f_UseBoatMeasurementsForSailAttachmentsPosition = p_ListeSailSpec->f_DefaultAttachmentsMode == 0;
  f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = p_ListeSailSpec->f_DefaultBarberBlockMode == 0;
  f_B_BarberRingMeasurementMethod = p_ListeSailSpec->f_DefaultBarberRingMeasurementMethod;
}

void t_GeKwoOD::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
  f_MastRakeDegre = p_rig.MastRakeDegre;
  f_WaterlineToDeckAtMastPos = p_rig.WaterlineToDeckAtMastPos;
  f_RoofHeight = p_rig.RoofHeight;
  f_ChainPlatesDistance = p_rig.ChainPlatesDistance;
  switch (f_GenoaAttachments) {
    case 1:
      f_I = p_rig.I1;
      f_J = p_rig.J1;
      f_WaterlineToDeckAtTackAttachment = p_rig.WaterlineToDeckAtInnerstayPos;
      break;
    case 2:
      f_I = p_rig.I2;
      f_J = p_rig.J2;
      f_WaterlineToDeckAtTackAttachment = p_rig.WaterlineToDeckAtBowspritPos;
      break;
    default:
      f_I = p_rig.I;
      f_J = p_rig.J;
      f_WaterlineToDeckAtTackAttachment = p_rig.WaterlineToDeckAtForestayPos;
      break;
  }
  // Copied before the old one goes: the caller may hand back the sheet's own.
  f_poly3dFaceAvantMat =
      p_rig.poly3dFaceAvantMat ? std::make_unique<t_polygone_3d>(*p_rig.poly3dFaceAvantMat) : nullptr;
}

void t_GeKwoOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  if (!p_AppProject) return;
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  remplissageapp::LecteurReponses app{p_AppProject->AppReponseList(), p_AppForm, p_AppForm2};
  app.Texte("Genoa", "Genoa_Comments", f_COMMENT);
  app.Reel("Genoa", {"Genoa_MaxHoistToTack"}, f_B_TopToTackPtLuffMax);
  app.Reel("Genoa", {"Genoa_MaxHoistToFrontTrack"}, f_B_TOPROLLERFWD);
  app.Reel("Genoa", {"Genoa_MaxHoistToAftTrack"}, f_B_TOPROLLERAFT);
  app.Reel("Genoa", {"Genoa_MaxHoistToChainplates"}, f_B_TOPCHAINPLATES);
  app.Reel("Genoa", {"Genoa_TackToFrontTrack"}, f_B_TACKROLLERFWD);
  app.Reel("Genoa", {"Genoa_TackToAftTrack"}, f_B_TACKROLLERAFT);
  app.Reel("Genoa", {"Genoa_TackToMastFwd"}, f_B_TACKTOMASTFWD);
  app.Reel("Genoa", {"Genoa_TackToChainplates"}, f_B_TACKCHAINPLATES);
  app.Reel("Genoa", {"Genoa_BoatAxisToFrontTrack"}, f_B_CENTERLINEROLLERFWD);
  app.Reel("Genoa", {"Genoa_BoatAxisToAftTrack"}, f_B_CENTERLINEROLLERAFT);
  app.Reel("Genoa", {"Genoa_TackSet"}, f_B_TackPtToForestayDeckInter);
  app.Reel("Genoa", {"Genoa_MaxHoistToForestayMastAttachment"}, f_B_HOUNDTOPDISTANCE);
  f_B_BarberAndInHauler = false;
  f_B_ClewDefMode = 0;
  app.Reel("Genoa", {"Genoa_DistRollerToFrontTrack"}, f_B_ClewDefDistanceRollerToRollerFwd);
  app.Reel("Genoa", {"Genoa_DistRollerToClew"}, f_B_ClewDefClewMargin);
  f_B_HEAD = 0.03f;

  // What the app does not measure: the defaults of a car-defined clew, nothing given.
  f_B_ClewDefFoot = 0;
  f_B_ClewDefLP = 0;
  f_B_ClewDefClewHeight = 0;
  f_B_ClewDefSheetDir = 0.4f;
  f_B_ClewDefSheetDirLatDeg = 15;
  f_B_SHEETINGANGLE = 0;
  f_B_ForestayDeckAttachmentHeight = 0;
  f_B_TACKMARGIN = 0;
  f_B_HEADMARGIN = 0;
  f_B_BarberBlockPosL = f_B_BarberBlockPosV = f_B_BarberBlockPosS = kNonDonne;
  f_B_InhaulerAncPosL = f_B_InhaulerAncPosV = f_B_InhaulerAncPosS = kNonDonne;
  f_B_WinchPosL = f_B_WinchPosV = f_B_WinchPosS = kNonDonne;
  f_B_BarberCarPos = kNonDonne;
  f_B_BarberBlockInHaulerAndWinchPosS_fromCenterline = false;
  f_B_BarberRingMeasurementMethod = 0;
  f_B_TOPMASTSTEPROOF = -1;
  f_GenoaAttachments = 0;
  f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_LPSAIL = f_S_OVERLAP = f_S_TACKSET = f_S_FOOTANGLE = f_S_HEAD = 0;
  f_BS_LEECHROACHCAMBER = f_BS_LEECHROACHCAMBERPOS = 0;
  f_M_LUFF = f_M_LP = f_M_HEAD_88 = f_M_78 = f_M_34 = f_M_12 = f_M_14 = 0;
}

void t_GeKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

void t_GeKwoOD::AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) {
  t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
  for (const std::string& ligne : p_commentairesAdditionnels.Lines()) {
    if (!f_COMMENT.empty()) f_COMMENT += "\r\n";
    f_COMMENT += ligne;
  }
}

void t_GeKwoOD::TransfererFrom(const t_PriseCotesOD& p_source) {
  if (&p_source == this) return;
  t_PriseCotesOD::TransfererFrom(p_source);
  const auto* source = dynamic_cast<const t_GeKwoOD*>(&p_source);
  if (!source) return;
  // The stored fields through the table (the identifier is the base's, copied already).
  for (const t_entreeGe& entree : kEntreesGe)
    std::visit([&](auto champ) { this->*champ = source->*champ; }, entree.champ);
  f_AncAmure = source->f_AncAmure;
  f_AncDrisse = source->f_AncDrisse;
  f_AncRailAv = source->f_AncRailAv;
  f_AncRailArr = source->f_AncRailArr;
  f_dichoP1 = source->f_dichoP1;
  f_dichoNorm1 = source->f_dichoNorm1;
  f_MastRakeDegre = source->f_MastRakeDegre;
  f_I = source->f_I;
  f_J = source->f_J;
  f_WaterlineToDeckAtMastPos = source->f_WaterlineToDeckAtMastPos;
  f_WaterlineToDeckAtTackAttachment = source->f_WaterlineToDeckAtTackAttachment;
  f_RoofHeight = source->f_RoofHeight;
  f_ChainPlatesDistance = source->f_ChainPlatesDistance;
  f_B_TACKREFMODE_letUserChoose = source->f_B_TACKREFMODE_letUserChoose;
  f_B_ForestayDeckAttachmentHeight = source->f_B_ForestayDeckAttachmentHeight;
  f_TetiereAngle = source->f_TetiereAngle;
  f_TetiereTwist = source->f_TetiereTwist;
  if (!source->f_poly3dFaceAvantMat) {
    f_poly3dFaceAvantMat.reset();
  } else if (f_poly3dFaceAvantMat) {
    f_poly3dFaceAvantMat->transfererFrom(*source->f_poly3dFaceAvantMat);
  } else {
    f_poly3dFaceAvantMat = std::make_unique<t_polygone_3d>(*source->f_poly3dFaceAvantMat);
  }
}

std::unique_ptr<t_PriseCotesOD> t_GeKwoOD::GetCopie() const {
  auto copie = std::make_unique<t_GeKwoOD>();
  copie->TransfererFrom(*this);
  return copie;
}

// ---- DES text

float t_GeKwoOD::TailleAncrage() const {
  const double longueur = f_ISBOATMEASUREMENT == 1 ? f_B_TopToTackPtLuffMax : f_S_LUFF;
  // L x 0.04 / 20 x 100 is L / 5: divided so that 12.5 and 17.5 stay exact halves.
  const double taille = std::nearbyint(longueur / 5) / 100;
  return taille < 0.01 ? 0.01f : float(taille);
}
