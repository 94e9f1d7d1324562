// The mainsail's attachment points in the rig and their DES text.
#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/des_blocs_prise_cotes.h"

namespace {

constexpr double kRadiansVersDegres = 57.29577951308232;
// Below this a triangle side counts as absent.
constexpr float kCoteTriangleMin = 0.001f;

struct t_pt {
  double x = 0, y = 0;
};
t_pt operator+(t_pt a, t_pt b) { return {a.x + b.x, a.y + b.y}; }
t_pt operator-(t_pt a, t_pt b) { return {a.x - b.x, a.y - b.y}; }
t_pt operator*(double k, t_pt a) { return {k * a.x, k * a.y}; }
double norme(t_pt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
t_pt unitaire(t_pt a) {
  const double n = norme(a);
  return n > 0 ? t_pt{a.x / n, a.y / n} : t_pt{};
}
// Aft of V when V points up.
t_pt perp(t_pt v) { return {-v.y, v.x}; }
t_pt pt(const t_vect2& v) { return {v[0], v[1]}; }
t_vect2 v2(t_pt p) { return {float(p.x), float(p.y)}; }
t_vect3 v3(t_pt p) { return {float(p.x), float(p.y), 0.0f}; }

// A root of a value that rounding or sides forming no triangle left at or below 0 is 0,
// so no NaN reaches the DES text.
double racinePositive(double p_valeur) { return p_valeur > 0 ? std::sqrt(p_valeur) : 0; }

// The clew of the triangle (luff p_L, foot p_E, leech p_chute) by Heron's formula: its
// height p_h off the luff and its distance p_d down the luff from the head.
void clewParHeron(double p_L, double p_E, double p_chute, double& pv_h, double& pv_d) {
  const double s = (p_L + p_E + p_chute) / 2;
  const double aire = racinePositive(s * (s - p_L) * (s - p_E) * (s - p_chute));
  pv_h = p_L > 0 ? 2 * aire / p_L : 0;
  pv_d = racinePositive(p_chute * p_chute - pv_h * pv_h);
}

// The mast's aft face in the side plane.
void faceArriere2d(const t_polygone_3d& p_poly, t_polygone_2d& pv_face) {
  for (const t_vect3& p : p_poly.Items()) pv_face.ajouter(t_vect2{p[0], p[1]});
}

std::string nombreDES(double p_valeur) { return des_prise_cotes::Nombre(p_valeur); }

}  // namespace

float angle_triangle_3_cotes_deg(float p_cote1, float p_cote2, float p_opposite) {
  if (!(p_cote1 > kCoteTriangleMin) || !(p_cote2 > kCoteTriangleMin)) return 90;
  const double a = p_cote1, b = p_cote2, c = p_opposite;
  const double cosinus = (a * a + b * b - c * c) / (2 * a * b);
  if (cosinus < -1 || cosinus > 1) return 90;
  return float(std::acos(cosinus) * kRadiansVersDegres);
}

float cote_triangle_2_cotes_angle_deg(float p_cote1, float p_cote2, float p_angleDeg) {
  const double a = p_cote1, b = p_cote2;
  const double carre = a * a + b * b - 2 * a * b * std::cos(double(p_angleDeg) * std::numbers::pi / 180);
  return float(racinePositive(carre));
}

void t_GvKwoOD::CalculateAncPoints(t_vect3& pv_AncAmure, t_vect3& pv_AncDrisse, t_vect3& pv_AncEcoute,
                                   t_vect3& pv_BasePotence, t_vect3& pv_Extpotence, t_vect3& pv_BasePataras,
                                   bool p_WithSheetingAngle) const {
  const double rake = double(f_MastRakeDegre) * std::numbers::pi / 180;
  t_pt U{-std::sin(rake), std::cos(rake)};  // up the mast
  const t_pt toit{-double(f_MastWidth), double(f_RoofHeight) + f_WaterlineToDeckAtMastPos};
  const t_pt amureParDefaut{-double(f_BASRoof) * std::sin(rake) - f_MastWidth,
                            double(f_BASRoof) + f_RoofHeight + f_WaterlineToDeckAtMastPos};

  // The tack on the aft face when the face crosses the circle about the roof point.
  t_polygone_2d face;
  bool surFace = false;
  t_pt T = amureParDefaut;
  if (f_poly3dFaceArriereMat && f_poly3dFaceArriereMat->Count() >= 2) {
    faceArriere2d(*f_poly3dFaceArriereMat, face);
    t_vect2 croisement{};
    if (face.IntersectionCercle(v2(toit), croisement, f_BASRoof)) {
      surFace = true;
      T = pt(croisement);
    }
  }

  if (f_ISBOATMEASUREMENT == 1) {
    const double P = f_B_MAXLUFF;
    t_pt H, M, E, F;
    double L = P;
    if (surFace) {
      const double s0 = face.PositionLongueurDevPoint(v2(T));
      int32_t indice = 0;
      H = pt(face.PointaAbs(float(s0 + P), indice));
      int32_t indiceM = 0;
      M = pt(face.PointaAbs(float(s0 + P + f_B_MAXLUFFTOTOPMAST), indiceM));
      const t_pt t = unitaire(pt(face.GetTangenteLocale(indiceM, false, false)));
      E = M + double(f_B_CRANE) * perp(t);
      F = pt(face.PointaAbs(float(s0 + P - f_B_HEADMARGIN), indice));
      L = norme(H - T);
    } else {
      H = T + P * U;
      M = T + (P + f_B_MAXLUFFTOTOPMAST) * U;
      E = M + double(f_B_CRANE) * perp(U);
      F = H - double(f_B_HEADMARGIN) * U;
    }

    const double bordure = f_B_MAXFOOT;
    const double chute = f_B_MAXLEECH >= 0 ? double(f_B_MAXLEECH)
                                           : double(cote_triangle_2_cotes_angle_deg(float(L), float(bordure),
                                                                                    f_B_BOOMANGLE));
    double h = 0, d = 0;
    clewParHeron(L, bordure, chute, h, d);
    const t_pt Uluff = unitaire(H - T);
    const t_pt C = H - d * Uluff + h * perp(Uluff);

    t_vect3 ecoute = v3(C);
    if (p_WithSheetingAngle) {
      t_vect3 axe = v3(unitaire(F - T));
      t_vect3 tourne{};
      rotation_autour_axe_3d(v3(T), axe, ecoute,
                             float(double(f_B_SHEETINGANGLE) * std::numbers::pi / 180), tourne);
      ecoute = tourne;
    }

    // The backstay base: aft of the tack, then down the crane-end line to the stern's deck.
    t_pt B = T + double(f_B_TACKBACKSTAY) * t_pt{-1, 0};
    const double yPont = f_WaterlineToDeckAtStern;
    t_vect2 X{};
    int32_t code = 0;
    float tD = 0, tAB = 0;
    intersection_droite_segment_2d(v2(B), t_vect2{0, float(yPont)}, t_vect2{-1, float(yPont)},
                                   v2(unitaire(B - E)), X, code, tD, tAB);
    if (code != 3) B = pt(X);

    pv_AncAmure = v3(T);
    pv_AncDrisse = v3(H);
    pv_AncEcoute = ecoute;
    pv_BasePotence = v3(M);
    pv_Extpotence = v3(E);
    pv_BasePataras = v3(B);
    return;
  }

  // Sail measurements: the luff from the tack, along the aft face when it is there.
  const double luff = f_S_LUFF;
  t_pt H = T + luff * U;
  if (surFace) {
    t_vect2 tete{};
    if (face.IntersectionCercle(v2(T), tete, f_S_LUFF)) H = pt(tete);
    U = unitaire(H - T);
  }
  double h = 0, d = 0;
  clewParHeron(luff, f_S_FOOT, f_S_LEECH, h, d);
  const t_pt C = H - d * U + h * perp(U);
  pv_AncAmure = v3(T);
  pv_AncDrisse = v3(H);
  pv_AncEcoute = v3(C);
  pv_BasePotence = v3(H);
  pv_Extpotence = v3(H);
  // No caller reads it for a sail-measurement sheet: the tack stands in.
  pv_BasePataras = v3(T);
}

void t_GvKwoOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  if (!p_stringList) return;
  const bool bateau = f_ISBOATMEASUREMENT == 1;
  const float tetiere = bateau ? f_B_HEAD : f_S_HEAD;
  const float margeTete = bateau ? f_B_HEADMARGIN : 0;
  const float margeEcoute = bateau ? f_B_CLEWMARGIN : 0;
  const float decalageCoulisseaux = bateau ? f_B_SLIDESOFFSET : 0;
  t_vect3 amure{}, drisse{}, ecoute{}, basePotence{}, extPotence{}, basePataras{};
  CalculateAncPoints(amure, drisse, ecoute, basePotence, extPotence, basePataras, /*p_WithSheetingAngle=*/true);

  TStringList& l = *p_stringList;
  des_prise_cotes::OuvrirGroupe(l, p_ident);
  des_prise_cotes::AjouterAncrage(l, "MAST_TackAnc", amure);
  des_prise_cotes::AjouterAncrage(l, "MAST_HeadAnc", drisse);
  des_prise_cotes::AjouterAncrage(l, "BOOM_ClewAnc", ecoute);
  const std::string valeurs[] = {nombreDES(tetiere), nombreDES(f_TetiereAngle), nombreDES(f_TetiereTwist), "0",
                                 nombreDES(margeTete), nombreDES(margeEcoute), "0", "0", " ", " ", " ", "0", " ",
                                 "0", "0", "0", "0", " ", " ", "0", "0", "0", nombreDES(decalageCoulisseaux), "1"};
  std::string description = "description=(MAST_TackAnc, MAST_HeadAnc, BOOM_ClewAnc";
  for (const std::string& v : valeurs) description += "," + v;
  des_prise_cotes::AjouterElementPlacement(l, p_ident, description + ")");
  des_prise_cotes::FermerGroupe(l);
}
