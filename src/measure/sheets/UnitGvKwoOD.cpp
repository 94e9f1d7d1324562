#include "measure/sheets/UnitGvKwoOD.h"

#include <pugixml.hpp>

#include <cmath>
#include <variant>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_3d.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/sheets/remplissage_app.h"

namespace {

// The stored entries in their writing order; one walk reads and writes them.
using t_champGv = std::variant<int32_t t_GvKwoOD::*, float t_GvKwoOD::*, std::string t_GvKwoOD::*>;

struct t_entreeGv {
  const char* cle;
  t_champGv champ;
};

const t_entreeGv kEntreesGv[] = {
    {"ISBOATMEASUREMENT", &t_GvKwoOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_GvKwoOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_GvKwoOD::f_COMMENT},
    {"ModeIJPE", &t_GvKwoOD::f_ModeIJPE},
    {"identificateur", static_cast<std::string t_GvKwoOD::*>(&t_PriseCotesOD::f_identificateur)},
    {"B_P", &t_GvKwoOD::f_B_MAXLUFF},
    {"B_E", &t_GvKwoOD::f_B_MAXFOOT},
    {"B_MAXLEECH", &t_GvKwoOD::f_B_MAXLEECH},
    {"B_BOOMANGLE", &t_GvKwoOD::f_B_BOOMANGLE},
    {"B_MeasurementMethod", &t_GvKwoOD::f_B_MeasurementMethod},
    {"B_CLEWMARGIN", &t_GvKwoOD::f_B_CLEWMARGIN},
    {"B_HEADMARGIN", &t_GvKwoOD::f_B_HEADMARGIN},
    {"B_SLIDESOFFSET", &t_GvKwoOD::f_B_SLIDESOFFSET},
    {"B_CRANE", &t_GvKwoOD::f_B_CRANE},
    {"B_TACKBACKSTAY", &t_GvKwoOD::f_B_TACKBACKSTAY},
    {"B_DISTPTOTOPMAST", &t_GvKwoOD::f_B_MAXLUFFTOTOPMAST},
    {"B_HEAD", &t_GvKwoOD::f_B_HEAD},
    {"B_SHEETINGANGLE", &t_GvKwoOD::f_B_SHEETINGANGLE},
    {"S_LUFF", &t_GvKwoOD::f_S_LUFF},
    {"S_LEECH", &t_GvKwoOD::f_S_LEECH},
    {"S_FOOT", &t_GvKwoOD::f_S_FOOT},
    {"S_HEAD", &t_GvKwoOD::f_S_HEAD},
    {"S_LEECHROACHCAMBER", &t_GvKwoOD::f_BS_LEECHROACHCAMBER},
    {"S_LEECHROACHCAMBERPOS", &t_GvKwoOD::f_BS_LEECHROACHCAMBERPOS},
    {"M_88", &t_GvKwoOD::f_M_88},
    {"M_78", &t_GvKwoOD::f_M_78},
    {"M_34", &t_GvKwoOD::f_M_34},
    {"M_12", &t_GvKwoOD::f_M_12},
    {"M_14", &t_GvKwoOD::f_M_14},
    {"M_P", &t_GvKwoOD::f_M_P},
    {"M_E", &t_GvKwoOD::f_M_E},
    {"NomJauge", &t_GvKwoOD::f_NomJauge},
};

const char* const kNomsExcelGv[] = {
    "Comment",
    "MeasurementID",
    "IsBoatMeasurement",
    "IsSailMeasurement",
    "ModeIJPE",
    "BoatMeasurement_P",
    "BoatMeasurement_E",
    "BoatMeasurement_MaxLeech",
    "BoatMeasurement_BoomAngle",
    "BoatMeasurement_MeasurementMethod",
    "BoatMeasurement_ClewMargin",
    "BoatMeasurement_HeadMargin",
    "BoatMeasurement_SlidesOffset",
    "BoatMeasurement_CraneLength",
    "BoatMeasurement_DistanceTackBackStay",
    "BoatMeasurement_DistancePMarkToTopMast",
    "BoatMeasurement_HeadLength",
    "BoatMeasurement_Sheetingangle",
    "SailMeasurement_Luff",
    "SailMeasurement_Leech",
    "SailMeasurement_Foot",
    "SailMeasurement_Head",
    "Measurement_LeechRoachCamber",
    "Measurement_LeechRoachCamberPos",
    "MeasurementRules_Type",
    "MeasurementRules_Head",
    "MeasurementRules_Girth7/8",
    "MeasurementRules_Girth3/4",
    "MeasurementRules_Girth1/2",
    "MeasurementRules_Girth1/4",
    "MeasurementRules_P",
    "MeasurementRules_E",
};

// Lengths below these count as not given.
constexpr float kLongueurMinGv = 0.1f;
constexpr float kTetiereMin = 0.0005f;
// A leech at or below this stands for "not given": the boom angle applies.
constexpr float kChuteNonDonnee = -0.5f;
// The roach camber counts from this position along the leech.
constexpr float kPositionCreuxChuteMin = 0.001f;

// Information values: 3 decimals, fewer as the value grows, never scientific.
}  // namespace

t_GvKwoOD::t_GvKwoOD() {
  f_typeVoile = "Mainsail";
  raz();
}

t_GvKwoOD::~t_GvKwoOD() = default;

void t_GvKwoOD::raz() {
  f_poly3dFaceArriereMat.reset();
  f_identificateur.clear();
  f_COMMENT.clear();
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  f_B_MAXLUFF = 0;
  f_B_MAXFOOT = 0;
  f_B_MAXLEECH = -1;
  f_B_BOOMANGLE = 90;
  f_B_MeasurementMethod = 0;
  f_B_CLEWMARGIN = 0;
  f_B_HEADMARGIN = 0;
  f_B_SLIDESOFFSET = 0;
  f_B_CRANE = 0;
  f_B_TACKBACKSTAY = 0;
  f_B_MAXLUFFTOTOPMAST = 0;
  f_B_HEAD = 0;
  f_B_SHEETINGANGLE = 0;
  f_S_LUFF = 0;
  f_S_LEECH = 0;
  f_S_FOOT = 0;
  f_S_HEAD = 0;
  f_BS_LEECHROACHCAMBER = 0;
  f_BS_LEECHROACHCAMBERPOS = 0;
  f_NomJauge.clear();
  f_M_88 = f_M_78 = f_M_34 = f_M_12 = f_M_14 = f_M_P = f_M_E = 0;
  f_BASRoof = 0;
  f_RoofHeight = 0;
  f_MastRakeDegre = 0;
  f_MastWidth = 0;
  f_WaterlineToDeckAtMastPos = 0;
  f_WaterlineToDeckAtStern = 0;
  f_MastBend = 0;
  f_MastBendPos = 0;
  f_TetiereAngle = 0;
  f_TetiereTwist = 0;
}

// ---- XML

void t_GvKwoOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  for (pugi::xml_node info = p_Node.first_child(); info; info = info.next_sibling()) {
    if (info.type() != pugi::node_element) continue;
    const std::string nom = info.attribute("name").value();
    const std::string data = info.attribute("data").value();
    bool trouve = false;
    for (const t_entreeGv& entree : kEntreesGv) {
      if (nom != entree.cle) continue;
      trouve = true;
      if (auto* e = std::get_if<int32_t t_GvKwoOD::*>(&entree.champ)) this->**e = StrToIntDefaut(data, 0);
      else if (auto* r = std::get_if<float t_GvKwoOD::*>(&entree.champ)) this->**r = StrToReel(data, true, 0);
      else this->*std::get<std::string t_GvKwoOD::*>(entree.champ) = data;
      break;
    }
    if (!trouve) LoadSailSpecValue(nom, data);
  }
}

void t_GvKwoOD::SaveToNodeXML(pugi::xml_node& p_Node) const {
  while (p_Node.first_child()) p_Node.remove_child(p_Node.first_child());
  for (const t_entreeGv& entree : kEntreesGv) {
    std::string texte;
    if (auto* e = std::get_if<int32_t t_GvKwoOD::*>(&entree.champ)) texte = EntierXML(this->**e);
    else if (auto* r = std::get_if<float t_GvKwoOD::*>(&entree.champ)) texte = ReelXML(this->**r);
    else texte = this->*std::get<std::string t_GvKwoOD::*>(entree.champ);
    AjouterInfoXML(p_Node, entree.cle).append_attribute("data") = texte.c_str();
  }
  SaveSailSpecValuesToNodeXML(p_Node);
}

// ---- Information lines, edges, validation

void t_GvKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  p_dest.Add("Comment: " + f_COMMENT);
  p_dest.Add("ModeIJPE: " + std::to_string(f_ModeIJPE));
  p_dest.Add("identificateur: " + f_identificateur);
  if (f_ISBOATMEASUREMENT != 1) {
    p_dest.Add("Vizad measurements - Luff: " + ValeurInfoPriseCotes(f_S_LUFF));
    p_dest.Add("Vizad measurements - Leech: " + ValeurInfoPriseCotes(f_S_LEECH));
    p_dest.Add("Vizad measurements - Foot: " + ValeurInfoPriseCotes(f_S_FOOT));
    p_dest.Add("Vizad measurements - Head: " + ValeurInfoPriseCotes(f_S_HEAD));
  }
  if (f_ISMEASUREDSAIL == 1) {
    p_dest.Add("Measurement rules - Head width: " + ValeurInfoPriseCotes(f_M_88));
    p_dest.Add("Measurement rules - Width 7/8: " + ValeurInfoPriseCotes(f_M_78));
    p_dest.Add("Measurement rules - Width 3/4: " + ValeurInfoPriseCotes(f_M_34));
    p_dest.Add("Measurement rules - Width 1/2: " + ValeurInfoPriseCotes(f_M_12));
    p_dest.Add("Measurement rules - Width 1/4: " + ValeurInfoPriseCotes(f_M_14));
    p_dest.Add("Measurement rules - P: " + ValeurInfoPriseCotes(f_M_P));
    p_dest.Add("Measurement rules - E: " + ValeurInfoPriseCotes(f_M_E));
  }
}

t_sailEdgesMeasurements t_GvKwoOD::getSailEdgesMeasurements() const {
  t_sailEdgesMeasurements m = SailEdgesMeasurementsDefaut();
  if (f_ISBOATMEASUREMENT == 0) {
    m.mode = 0;
    m.luffGeo = false;
    m.headGeo = false;
    m.footMode = 1;
    m.leechMode = 2;
    m.luffLength = f_S_LUFF;
    m.leechLength = f_S_LEECH;
    m.footLength = f_S_FOOT;
    m.headLength = f_S_HEAD;
    m.clewThroatLength = 0;
    m.headAngle = 0;
    m.headTwist = 18;
  }
  m.leechRoachCamberDefined = f_BS_LEECHROACHCAMBERPOS >= kPositionCreuxChuteMin;
  m.leechRoachCamber = f_BS_LEECHROACHCAMBER;
  m.leechRoachCamberPosition = f_BS_LEECHROACHCAMBERPOS;
  return m;
}

bool t_GvKwoOD::IsValid(std::string& p_errors) const {
  bool valide = true;
  const auto faute = [&](const char* p_texte) {
    AddErrorMessage(p_errors, p_texte);
    valide = false;
  };
  if (f_ISBOATMEASUREMENT == 1) {
    if (f_B_MAXLUFF < kLongueurMinGv) faute("P");
    if (f_B_MAXFOOT < kLongueurMinGv) faute("E");
    if (f_B_MAXLEECH < kLongueurMinGv && f_B_MAXLEECH > kChuteNonDonnee) faute("Max leech");
    if (f_B_HEAD < kTetiereMin) faute("Head");
    if (f_B_MeasurementMethod == 1) {
      if (std::fabs(f_B_HEADMARGIN - f_B_MAXLUFF) < kTetiereMin) faute("Final luff");
      if (std::fabs(f_B_CLEWMARGIN - f_B_MAXFOOT) < kTetiereMin) faute("Final foot");
    }
  } else {
    if (f_S_LUFF < kLongueurMinGv) faute("Luff");
    if (f_S_LEECH < kLongueurMinGv) faute("Leech");
    if (f_S_FOOT < kLongueurMinGv) faute("Foot");
    if (f_S_HEAD < kTetiereMin) faute("Head");
    if (std::fabs(f_BS_LEECHROACHCAMBER) > f_S_LEECH / 2) faute("Leech roach camber");
    if (f_BS_LEECHROACHCAMBERPOS > f_S_LEECH) faute("Leech roach camber pos.");
  }
  return valide && SailSpecValuesValid(p_errors);
}

// ---- Spreadsheet

void t_GvKwoOD::FillListeExcelVarsPriseCotes(TStringList& p_stringList) const {
  for (const char* nom : kNomsExcelGv) p_stringList.Add(nom);
}

t_ExcelVar t_GvKwoOD::GetExcelVarsPriseCotesValue(int32_t p_indexVar) const {
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const bool voile = f_ISBOATMEASUREMENT == 0;
  const bool creux = f_BS_LEECHROACHCAMBERPOS > kPositionCreuxChuteMin;
  const bool jauge = f_ISMEASUREDSAIL == 1;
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
    case 5: return si(bateau, f_B_MAXLUFF);
    case 6: return si(bateau, f_B_MAXFOOT);
    case 7: return si(bateau && f_B_MAXLEECH >= 0, f_B_MAXLEECH);
    case 8: return si(bateau && f_B_MAXLEECH < 0, f_B_BOOMANGLE);
    case 9: return bateau ? t_ExcelVar(f_B_MeasurementMethod) : t_ExcelVar(std::string());
    case 10: return si(bateau, f_B_CLEWMARGIN);
    case 11: return si(bateau, f_B_HEADMARGIN);
    case 12: return si(bateau, f_B_SLIDESOFFSET);
    case 13: return si(bateau, f_B_CRANE);
    case 14: return si(bateau, f_B_TACKBACKSTAY);
    case 15: return si(bateau, f_B_MAXLUFFTOTOPMAST);
    case 16: return si(bateau, f_B_HEAD);
    case 17: return si(bateau, f_B_SHEETINGANGLE);
    case 18: return si(voile, f_S_LUFF);
    case 19: return si(voile, f_S_LEECH);
    case 20: return si(voile, f_S_FOOT);
    case 21: return si(voile, f_S_HEAD);
    case 22: return si(creux, f_BS_LEECHROACHCAMBER);
    case 23: return si(creux, f_BS_LEECHROACHCAMBERPOS);
    case 24: return jauge ? t_ExcelVar(f_NomJauge) : t_ExcelVar(std::string());
    case 25: return si(jauge, f_M_88);
    case 26: return si(jauge, f_M_78);
    case 27: return si(jauge, f_M_34);
    case 28: return si(jauge, f_M_12);
    case 29: return si(jauge, f_M_14);
    case 30: return si(jauge, f_M_P);
    case 31: return si(jauge, f_M_E);
    default: return std::string();
  }
}

// ---- Binding, rig values, comments, copies

void t_GvKwoOD::InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC) {
  t_PriseCotesOD::InitWithListeSailSpec(p_ListeSailSpec, p_newPC);
  if (p_newPC && p_ListeSailSpec && p_ListeSailSpec->f_DefaultMeasurementMethod >= 0)
    f_B_MeasurementMethod = p_ListeSailSpec->f_DefaultMeasurementMethod;
}

void t_GvKwoOD::MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) {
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

void t_GvKwoOD::FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) {
  t_PriseCotesOD::FillWithAppProject(p_AppProject, p_AppForm, p_AppForm2);
  f_ISBOATMEASUREMENT = 1;
  f_ISMEASUREDSAIL = 0;
  f_ModeIJPE = 0;
  if (p_AppProject) {
    remplissageapp::LecteurReponses app{p_AppProject->AppReponseList(), p_AppForm, p_AppForm2};
    app.Texte("Mainsail", "Mainsail_Comments", f_COMMENT);
    if (app.Reel("Mainsail", {"Mainsail_P", "Mainsail_MaxLuff"}, f_B_MAXLUFF) != 0)
      app.Reel("Boat", {"Boat_P"}, f_B_MAXLUFF);
    if (app.Reel("Mainsail", {"Mainsail_E", "Mainsail_MaxFoot"}, f_B_MAXFOOT) != 0)
      app.Reel("Boat", {"Boat_E"}, f_B_MAXFOOT);
    app.Reel("Mainsail", {"Mainsail_MaxLeech"}, f_B_MAXLEECH);
    // The app gives angles in radians.
    if (app.Reel("Mainsail", {"Mainsail_BoomAngle"}, f_B_BOOMANGLE) == 0)
      f_B_BOOMANGLE = remplissageapp::DegresDepuisRadians(f_B_BOOMANGLE);
    app.Reel("Mainsail", {"Mainsail_LuffSlidesOffset"}, f_B_SLIDESOFFSET);
    app.Reel("Mainsail", {"Mainsail_CraneLength"}, f_B_CRANE);
    app.Reel("Mainsail", {"Mainsail_TackToBackstay"}, f_B_TACKBACKSTAY);
    app.Reel("Mainsail", {"Mainsail_MaxLuffToTopMast"}, f_B_MAXLUFFTOTOPMAST);
    app.Reel("Mainsail", {"Mainsail_HeadLength"}, f_B_HEAD);
  } else {
    f_COMMENT.clear();
    f_B_MAXLUFF = f_B_MAXFOOT = f_B_MAXLEECH = f_B_BOOMANGLE = 0;
    f_B_SLIDESOFFSET = f_B_CRANE = f_B_TACKBACKSTAY = f_B_MAXLUFFTOTOPMAST = f_B_HEAD = 0;
  }
  f_S_LUFF = f_S_LEECH = f_S_FOOT = f_S_HEAD = 0;
}

void t_GvKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

void t_GvKwoOD::AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) {
  t_PriseCotesOD::AjouteAuCommentaire(p_commentairesAdditionnels);
  for (const std::string& ligne : p_commentairesAdditionnels.Lines()) {
    if (!f_COMMENT.empty()) f_COMMENT += "\r\n";
    f_COMMENT += ligne;
  }
}

bool t_GvKwoOD::GetCotesGvDuBateau(t_cotesGvDuBateau& pv_cotes) const {
  pv_cotes.MaxLuffToTopMast = f_B_MAXLUFFTOTOPMAST;
  pv_cotes.TackToBackStay = f_B_TACKBACKSTAY;
  pv_cotes.CraneLength = f_B_CRANE;
  return true;
}

void t_GvKwoOD::copierChampsPropres(const t_GvKwoOD& p_source) {
  f_COMMENT = p_source.f_COMMENT;
  f_ISBOATMEASUREMENT = p_source.f_ISBOATMEASUREMENT;
  f_ISMEASUREDSAIL = p_source.f_ISMEASUREDSAIL;
  f_ModeIJPE = p_source.f_ModeIJPE;
  f_B_MAXLUFF = p_source.f_B_MAXLUFF;
  f_B_MAXFOOT = p_source.f_B_MAXFOOT;
  f_B_MAXLEECH = p_source.f_B_MAXLEECH;
  f_B_BOOMANGLE = p_source.f_B_BOOMANGLE;
  f_B_MeasurementMethod = p_source.f_B_MeasurementMethod;
  f_B_CLEWMARGIN = p_source.f_B_CLEWMARGIN;
  f_B_HEADMARGIN = p_source.f_B_HEADMARGIN;
  f_B_SLIDESOFFSET = p_source.f_B_SLIDESOFFSET;
  f_B_CRANE = p_source.f_B_CRANE;
  f_B_TACKBACKSTAY = p_source.f_B_TACKBACKSTAY;
  f_B_MAXLUFFTOTOPMAST = p_source.f_B_MAXLUFFTOTOPMAST;
  f_B_HEAD = p_source.f_B_HEAD;
  f_B_SHEETINGANGLE = p_source.f_B_SHEETINGANGLE;
  f_S_LUFF = p_source.f_S_LUFF;
  f_S_LEECH = p_source.f_S_LEECH;
  f_S_FOOT = p_source.f_S_FOOT;
  f_S_HEAD = p_source.f_S_HEAD;
  f_BS_LEECHROACHCAMBER = p_source.f_BS_LEECHROACHCAMBER;
  f_BS_LEECHROACHCAMBERPOS = p_source.f_BS_LEECHROACHCAMBERPOS;
  f_NomJauge = p_source.f_NomJauge;
  f_M_88 = p_source.f_M_88;
  f_M_78 = p_source.f_M_78;
  f_M_34 = p_source.f_M_34;
  f_M_12 = p_source.f_M_12;
  f_M_14 = p_source.f_M_14;
  f_M_P = p_source.f_M_P;
  f_M_E = p_source.f_M_E;
  f_BASRoof = p_source.f_BASRoof;
  f_RoofHeight = p_source.f_RoofHeight;
  f_MastRakeDegre = p_source.f_MastRakeDegre;
  f_MastWidth = p_source.f_MastWidth;
  f_WaterlineToDeckAtMastPos = p_source.f_WaterlineToDeckAtMastPos;
  f_WaterlineToDeckAtStern = p_source.f_WaterlineToDeckAtStern;
  f_MastBend = p_source.f_MastBend;
  f_MastBendPos = p_source.f_MastBendPos;
  f_TetiereAngle = p_source.f_TetiereAngle;
  f_TetiereTwist = p_source.f_TetiereTwist;
  if (!p_source.f_poly3dFaceArriereMat) {
    f_poly3dFaceArriereMat.reset();
  } else if (f_poly3dFaceArriereMat) {
    f_poly3dFaceArriereMat->transfererFrom(*p_source.f_poly3dFaceArriereMat);
  } else {
    f_poly3dFaceArriereMat = std::make_unique<t_polygone_3d>(*p_source.f_poly3dFaceArriereMat);
  }
}

void t_GvKwoOD::TransfererFrom(const t_PriseCotesOD& p_source) {
  if (&p_source == this) return;
  t_PriseCotesOD::TransfererFrom(p_source);
  if (const auto* gv = dynamic_cast<const t_GvKwoOD*>(&p_source)) copierChampsPropres(*gv);
}

std::unique_ptr<t_PriseCotesOD> t_GvKwoOD::GetCopie() const {
  auto copie = std::make_unique<t_GvKwoOD>();
  copie->TransfererFrom(*this);
  return copie;
}
