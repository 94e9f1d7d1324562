#include "measure/sheets/UnitSpiKwoOD.h"

#include <pugixml.hpp>

#include <cmath>
#include <iterator>
#include <numbers>

#include "geometry/ke_polygones_3d.h"
#include "measure/sheets/des_blocs_prise_cotes.h"
#include "measure/sheets/champs_feuille.h"

namespace {

using namespace des_prise_cotes;
const champs_feuille::t_entree kEntreesSpiKwo[] = {
    {"ISBOATMEASUREMENT", &t_SpiKwoOD::f_ISBOATMEASUREMENT},
    {"ISMEASUREDSAIL", &t_SpiKwoOD::f_ISMEASUREDSAIL},
    {"COMMENT", &t_SpiKwoOD::f_COMMENT},
    {"ModeIJPE", &t_SpiKwoOD::f_ModeIJPE},
    {"identificateur", &t_PriseCotesOD::f_identificateur},
    {"B_I", &t_SpiKwoOD::f_SpiKwo_I},
    {"B_J", &t_SpiKwoOD::f_SpiKwo_J},
    {"B_TACKMARGIN", &t_SpiKwoOD::f_SpiKwo_TackMargin},
    {"B_HEADMARGIN", &t_SpiKwoOD::f_SpiKwo_HeadMargin},
    {"B_POLELENGTH", &t_SpiKwoOD::f_SpiKwo_PoleLength},
    {"B_POLEHEIGHT", &t_SpiKwoOD::f_SpiKwo_PoleHeight},
    {"B_POLEANGLE", &t_SpiKwoOD::f_SpiKwo_PoleAngle},
    {"SL", &t_SpiKwoOD::f_SpiKwo_SL},
    {"SF", &t_SpiKwoOD::f_SpiKwo_SF},
    {"SMG", &t_SpiKwoOD::f_SpiKwo_SMG},
    {"SURFACE", &t_SpiKwoOD::f_SpiKwo_Surface},
    {"SIZEPARAMETER", &t_SpiKwoOD::f_SpiKwo_SizeParameter},
};
constexpr size_t kIndicePoleAngle = 11;
// Older projects kept no pole angle: their poles stood at this.
constexpr float kPoleAngleAncien = 60;

const t_SpiKwoOD& spi(const t_PriseCotesOD& p_feuille) { return static_cast<const t_SpiKwoOD&>(p_feuille); }
// The width is given by the SMG or by the area.
bool parSMGSpi(const t_PriseCotesOD& p) { return spi(p).f_SpiKwo_SizeParameter == 0; }
bool parSurfaceSpi(const t_PriseCotesOD& p) { return !parSMGSpi(p); }

// The spreadsheet columns.
const champs_feuille::t_colonne kColonnesSpiKwo[] = {
    {"Comment", &t_SpiKwoOD::f_COMMENT},
    {"MeasurementID", &t_PriseCotesOD::f_identificateur},
    {"IsBoatMeasurement", &t_SpiKwoOD::f_ISBOATMEASUREMENT},
    {"IsSailMeasurement", &t_SpiKwoOD::f_ISMEASUREDSAIL},
    {"ModeIJPE", &t_SpiKwoOD::f_ModeIJPE},
    {"BoatMeasurement_I", &t_SpiKwoOD::f_SpiKwo_I},
    {"BoatMeasurement_J", &t_SpiKwoOD::f_SpiKwo_J},
    {"BoatMeasurement_TackMargin", &t_SpiKwoOD::f_SpiKwo_TackMargin},
    {"BoatMeasurement_HeadMargin", &t_SpiKwoOD::f_SpiKwo_HeadMargin},
    {"BoatMeasurement_PoleLength", &t_SpiKwoOD::f_SpiKwo_PoleLength},
    {"BoatMeasurement_PoleHeight", &t_SpiKwoOD::f_SpiKwo_PoleHeight},
    {"BoatMeasurement_PoleAngle", &t_SpiKwoOD::f_SpiKwo_PoleAngle},
    {"SailMeasurement_SL", &t_SpiKwoOD::f_SpiKwo_SL},
    {"SailMeasurement_SF", &t_SpiKwoOD::f_SpiKwo_SF},
    {"SailMeasurement_SMG", &t_SpiKwoOD::f_SpiKwo_SMG, parSMGSpi},
    {"SailMeasurement_SailArea", &t_SpiKwoOD::f_SpiKwo_Surface, parSurfaceSpi},
};

// Below this a sheet length counts as not given.
constexpr float kLongueurSpiMin = 0.1f;
// Below this a corner distance or a swing plane is absent.
constexpr double kDistanceSpiMin = 0.001;
constexpr double kParalleleSpi = 1e-9;
// The luff over the sail's stretched luff when the hoist is estimated from it.
constexpr double kRapportGuindantSpi = 0.95;
// A pole estimated from the foot.
constexpr double kRapportBordurePoleSpi = 1.8;
constexpr double kAngleTetiereSpiDeg = 50;
constexpr double kRapportRayonPoleSpi = 1.0 / 75;

double radiansSpi(double p_degres) { return p_degres * std::numbers::pi / 180; }

// The crossings of the head-board circle (centre c, radius r, plane normal u) with the
// plane through H of unit normal k.
bool croisementTetiereSpi(P3 p_c, double p_r, P3 p_u, P3 p_H, P3 p_k, P3& p_X1, P3& p_X2) {
  const P3 kPerp = p_k - Scalaire(p_k, p_u) * p_u;
  const double nk = Norme(kPerp);
  if (nk < kParalleleSpi) return false;
  const P3 q = (1 / nk) * kPerp;
  const double g = Scalaire(p_k, p_H - p_c) / nk;
  if (std::fabs(g) > p_r) return false;
  const double t = Racine(p_r * p_r - g * g);
  const P3 pied = p_c + g * q;
  const P3 travers = Vectoriel(p_u, q);
  p_X1 = pied + t * travers;
  p_X2 = pied - t * travers;
  return true;
}

}  // namespace

t_SpiKwoOD::t_SpiKwoOD() {
  f_typeVoile = "Spi";
  f_ISBOATMEASUREMENT = 0;  // raz keeps the mode: a new sheet starts as a sail measurement
  raz();
}

t_SpiKwoOD::~t_SpiKwoOD() = default;

void t_SpiKwoOD::raz() {
  RazRig();
  f_SpiKwo_I = f_SpiKwo_J = f_SpiKwo_SL = f_SpiKwo_SF = f_SpiKwo_SMG = f_SpiKwo_Surface = 0;
  f_SpiKwo_SizeParameter = 0;
  f_SpiKwo_PoleLength = f_SpiKwo_PoleHeight = 0;
  f_TetiereAngle = f_TetiereTwist = 0;
  f_SpiKwo_TackMargin = 0.05f;
  f_SpiKwo_HeadMargin = 0.15f;
  f_SpiKwo_PoleAngle = 40;
}

// ---- XML, spreadsheet, information lines

void t_SpiKwoOD::LoadFromNodeXML(const pugi::xml_node& p_Node) {
  bool lu[std::size(kEntreesSpiKwo)] = {};
  champs_feuille::Lire(*this, kEntreesSpiKwo, p_Node, lu);
  if (!lu[kIndicePoleAngle]) f_SpiKwo_PoleAngle = kPoleAngleAncien;
}

void t_SpiKwoOD::SaveInfoComplementaires(TStringList& p_dest) const {
  p_dest.Clear();
  AjouterLignesModes(p_dest);
}

// ---- Validation, edges, rig values, copies

bool t_SpiKwoOD::IsValid(std::string& p_errors) const {
  const bool parSMG = f_SpiKwo_SizeParameter == 0;
  return champs_feuille::Valider(*this, p_errors,
                                 {{f_SpiKwo_SL < kLongueurSpiMin, "SL"},
                                  {f_SpiKwo_SF < kLongueurSpiMin, "SF"},
                                  {!parSMG && f_SpiKwo_Surface < kLongueurSpiMin, "Surface"},
                                  {parSMG && f_SpiKwo_SMG < kLongueurSpiMin, "SMG"}});
}

t_sailEdgesMeasurements t_SpiKwoOD::getSailEdgesMeasurements() const {
  t_sailEdgesMeasurements m = champs_feuille::BordsMesuresVoile(f_SpiKwo_SL, f_SpiKwo_SL, f_SpiKwo_SF, 0.01f, 0);
  m.headTwist = 0;
  m.SymetricalSail = true;
  if (f_SpiKwo_SizeParameter == 0) {
    m.WidthAdjustementMode = 1;
    m.WidthTarget = f_SpiKwo_SMG;
  } else {
    m.WidthAdjustementMode = 2;
    m.WidthTarget = f_SpiKwo_Surface;
  }
  return m;
}

void t_SpiKwoOD::SetAnglesTetiere(float p_angleDeg, float p_twistDeg) {
  t_PriseCotesOD::SetAnglesTetiere(p_angleDeg, p_twistDeg);
  f_TetiereAngle = p_angleDeg;
  f_TetiereTwist = p_twistDeg;
}

void t_SpiKwoOD::CopierGardees(const t_PriseCotesChamps& p_source) {
  t_PriseCotesVoile::CopierGardees(p_source);
  champs_feuille::Copier(*this, p_source, {&t_SpiKwoOD::f_TetiereAngle, &t_SpiKwoOD::f_TetiereTwist});
}

// ---- DES text

void t_SpiKwoOD::SaveToDES(const std::string& p_ident, TStringList* p_stringList) {
  if (!p_stringList) return;
  const double rho = radiansSpi(f_MastRakeDegre);
  const double Wl = f_WaterlineToDeckAtMastPos;
  const double Hm = Wl + f_RoofHeight;
  const double HM = f_SpiKwo_HeadMargin, TM = f_SpiKwo_TackMargin;
  const t_polygone_3d* face = f_poly3dFaceAvantMat.get();

  // The pole and its inner end on the mast (the mast's x at that height).
  double Lp = f_SpiKwo_PoleLength;
  if (Lp < kLongueurSpiMin) Lp = f_SpiKwo_J;
  if (Lp < kLongueurSpiMin) Lp = f_SpiKwo_SF / kRapportBordurePoleSpi;
  const double hp = f_SpiKwo_PoleHeight;
  const P2 m{-std::sin(rho), std::cos(rho)};
  P2 A2{-std::sin(rho) * hp, Hm + hp};
  P2 croisement;
  if (face && CroisementPolyligneCercle(*face, P2{0, Hm}, hp, croisement)) A2 = croisement;
  const P3 A = En3d(A2);

  // The hound: the hoist given, or estimated from the luff and J.
  P2 H2;
  double Ij = f_SpiKwo_I;
  bool houndSurMat = true;
  if (Ij < kLongueurSpiMin) {
    const double j = f_SpiKwo_J >= kLongueurSpiMin ? double(f_SpiKwo_J) : Lp;
    const double luff = f_SpiKwo_SL / kRapportGuindantSpi;
    Ij = Racine(luff * luff - j * j);
    // A luff too short for J gives no hoist: the hound stays at the mast base.
    houndSurMat = Ij > 0;
  }
  if (houndSurMat) {
    H2 = P2{0, Wl} + Ij * m;
    if (face && CroisementPolyligneCercle(*face, P2{0, Wl}, Ij, croisement)) H2 = croisement;
  } else {
    H2 = P2{0, Hm};
  }
  const P3 H = En3d(H2);

  // The pole turned off the centre line.
  const double phi = radiansSpi(f_SpiKwo_PoleAngle);
  P3 P{Lp * std::cos(phi), 0, -Lp * std::sin(phi)};
  P3 E = A + P;
  double beta = 90, d2 = 0;

  // With the built sail's corners: the pole swung so the luff spans hound to pole end.
  if (f_UseTriangleVoileForCalculation) {
    const P3 tack = DeVect3(f_TriangleVoile.amure);
    const double d1 = Norme(DeVect3(f_TriangleVoile.drisse) - tack);
    d2 = Norme(DeVect3(f_TriangleVoile.ecoute) - tack);
    const double D = Norme(H - A);
    const P3 v = D > 0 ? (1 / D) * (H - A) : P3{};
    const P3 Pv = Vectoriel(P, v);
    if (d1 > kDistanceSpiMin && Norme(Pv) >= kParalleleSpi) {
      const double hm = std::sin(radiansSpi(kAngleTetiereSpiDeg)) * HM;
      const double tete = Racine(HM * HM - hm * hm);
      const double l = Racine(d1 * d1 - hm * hm) + TM + tete;
      const P3 n = Unitaire(Pv, P3{});
      const P3 w = Unitaire(Vectoriel(v, n), P3{});
      const double S = AireHeron(D, Lp, l);
      const double h = 2 * S / D;
      const double f = (D * D + Lp * Lp - l * l) / (2 * D);
      E = A + f * v + h * w;
      P = E - A;

      const P3 u = Unitaire(E - H, P3{});
      const P3 c = H + tete * u;
      P3 X1, X2, Y1, Y2;
      const bool plan1 = croisementTetiereSpi(c, hm, u, H, P3{0, 0, 1}, X1, X2);
      const bool plan2 = croisementTetiereSpi(c, hm, u, H, Unitaire(Vectoriel(u, P3{0, 0, 1}), P3{}), Y1, Y2);
      if (plan1 && plan2) {
        const P3 P1 = X1.x > X2.x ? X1 : X2;
        const P3 P2c = std::fabs(Y1.z) > std::fabs(Y2.z) ? Y1 : Y2;
        const P3 a = P2c - c, b = P1 - c;
        beta = std::atan2(Norme(Vectoriel(a, b)), Scalaire(a, b)) * 180 / std::numbers::pi;
      }
    }
  }

  // The clew across from the pole's end.
  P3 C = E;
  if (d2 > kDistanceSpiMin) C.z = E.z > 0 ? E.z - d2 : E.z + d2;
  else C.z = -E.z;

  // The group written: the mast anchorages, the pole, the clew and the placement.
  TStringList& l = *p_stringList;
  OuvrirGroupe(l, p_ident);
  AjouterAncrage(l, "MAST_PoleAnc", Vect3(A));
  AjouterAncrage(l, "MAST_Hound", Vect3(H));
  t_optionsTube options;
  options.refPt1 = "MAST_PoleAnc";
  AjouterTube(l, "Pole", kGris, Vect3(A), Vect3(E), Norme(E - A) * kRapportRayonPoleSpi, options);
  AjouterAncrage(l, "Clew", Vect3(C));
  std::string description = "description=(Pole, MAST_Hound, Clew,";
  for (double v : {0.01, double(f_TetiereAngle), double(f_TetiereTwist), TM, HM, 0.0, 0.0, 0.0})
    description += Nombre(v) + ",";
  description += "Anc_1, , ,0.0, ," + Nombre(-50) + "," + Nombre(beta) + ")";
  AjouterElementPlacement(l, p_ident, description);
  FermerGroupe(l);
}

std::span<const champs_feuille::t_entree> t_SpiKwoOD::Entrees() const { return kEntreesSpiKwo; }

std::span<const champs_feuille::t_colonne> t_SpiKwoOD::Colonnes() const { return kColonnesSpiKwo; }
