// The derived geometry of a skeleton, rebuilt from scratch: the edge curves placed on
// the corners, the control sections placed on the edges, the induced sections between
// them, the maximum-depth curve, the law positions and the seven laws.

#include <algorithm>
#include <cmath>
#include <vector>

#include "config/hote_logiciel.h"
#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "geometry/unit_natural_spline_3d.h"
#include "geometry/unit_spline.h"
#include "sail/shape/ke_skeleton.h"

using namespace dbl;

namespace {

// The head and foot edges end this far inside their corner when sections run onto them.
constexpr double kDecalageCoinMode = 0.0005;
// Heights closer to 0 than this are moved to it, so that the first section keeps a plane.
constexpr float kHauteurMinSection = 1e-6f;
// Induced sections are inserted every tenth of the height gap.
constexpr double kPasSectionsInduites = 0.1;
// Shared by three loops: the sampling of the depth curve, the length measurement of the law
// positions and the reading of the laws. Raising it refines all three at once.
constexpr int32_t kPasSplines = 100;
// The stretches are counted over all seven laws together, not per law, so the scale grows at most
// by 1.1 to the power 20, about 6.7 times.
constexpr int32_t kMaxMiseAEchelleLois = 20;
constexpr double kFacteurMiseAEchelleLois = 1.1;
constexpr double kEchelleLois = 10;
// Luff tangent of the camber direction: the half-span of the two luff points.
constexpr double kDemiPasTangente = 0.01;

// Reported when the depth spline cannot be built. The construction still goes on, with an empty
// list of samples.
const char* const kMessageSplineCreuxMax = "erreur calcul section induite 0";

// The shape numbers of a curve seen as a cubic curve; a curve of another kind has a flat
// cubic's numbers (the parabolic one its depth and its position).
struct t_valeursCubik {
  // The field order is part of the contract: ValeursCubik fills the cubic case by position, so a
  // field moved or inserted here must be moved there too.
  float Va = 0, Po = 0.5f, C1 = 0.75f, C2 = 0.75f, Tav = 1.2f, Tar = 1.2f, PoTav = 1, PoTar = 1;
  int32_t mode = 0;
};

// The result starts from the defaults, so a parabolic curve keeps the default C1 to PoTar and mode
// 0, and a curve of any other kind returns the defaults untouched.
t_valeursCubik ValeursCubik(const t_courbe& p_courbe) {
  t_valeursCubik v;
  if (const auto* c = dynamic_cast<const t_courbe_cubik*>(&p_courbe)) {
    v = {c->Va(), c->Po(), c->C1(), c->C2(), c->Tav(), c->Tar(), c->PoTav(), c->PoTar(), c->Mode()};
  } else if (const auto* p = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
    v.Va = p->Va();
    v.Po = p->Po();
  }
  return v;
}

// A copy of a section with its ends, direction, shape numbers, heights and inclination.
std::unique_ptr<t_Profil> CopieProfil(const t_Profil& p_source) {
  // The constructor takes the geometry; the heights and the inclination are then set one by one,
  // and the curve is invalidated last, once every value is in place.
  auto copie = std::make_unique<t_Profil>(p_source.Point1(), p_source.Point2(), p_source.vectdir());
  copie->copie(p_source);
  copie->SethauteurGu(p_source.hauteurGu());
  copie->SethauteurCh(p_source.hauteurCh());
  copie->Setinclinaison(p_source.inclinaison());
  copie->invalider_courbe();
  return copie;
}

// Writes the fields directly, which is why the curve must be invalidated at the end. The ends,
// heights, law positions and curve mode of the destination are left as they are.
void ReprendreValeurs(t_Profil& p_dest, const t_Profil& p_source) {
  p_dest.f_Va = p_source.Va();
  p_dest.f_Po = p_source.Po();
  p_dest.f_inclinaison = p_source.inclinaison();
  p_dest.f_c1 = p_source.C1();
  p_dest.f_c2 = p_source.C2();
  p_dest.f_tav = p_source.Tav();
  p_dest.f_tar = p_source.Tar();
  p_dest.f_PoTav = p_source.PoTav();
  p_dest.f_PoTar = p_source.PoTar();
  p_dest.invalider_courbe();
}

// The construction is computed in double precision and narrowed to float only here, when a curve
// receives its placement.
void Placer(t_courbe& p_courbe, const V3& p_p1, const V3& p_p2, const V3& p_dir) {
  p_courbe.set_p1p2vectDir(single(p_p1), single(p_p2), single(p_dir));
}

// The round, the camber and the edge itself must share the same two ends. The edge as a whole
// takes the round's direction, not the camber's.
void PlacerBord(t_bicourbe& p_bord, const V3& p_p1, const V3& p_p2, const V3& p_dirRond, const V3& p_dirDevers) {
  Placer(p_bord.rond(), p_p1, p_p2, p_dirRond);
  Placer(p_bord.devers(), p_p1, p_p2, p_dirDevers);
  Placer(p_bord, p_p1, p_p2, p_dirRond);
}

// The seven laws in table order: which value a section gives and which law position it
// is read at (0 posVa, 1 posC1, 2 posC2).
enum Loi { kLoiVa, kLoiC1, kLoiC2, kLoiTav, kLoiTar, kLoiPotav, kLoiPotar, kNbLois };
// Indexed by Loi, so the two orders must stay in step. Tav and PoTav are read at the position of
// C1, Tar and PoTar at that of C2.
constexpr int32_t kPositionLoi[kNbLois] = {0, 1, 2, 1, 2, 1, 2};

// The laws carry products rather than the raw numbers. With Va 0.1, C1 0.75 and Tav 1.2, the C1
// law holds 0.075 and the Tav law 0.09. AppliquerLoi divides the same factors out again, so a
// change to one formula needs the matching change in the other.
double ValeurLoi(Loi p_loi, const t_valeursCubik& v) {
  const double va = v.Va, po = v.Po;
  switch (p_loi) {
    case kLoiVa: return va;
    case kLoiC1: return va * v.C1;
    case kLoiC2: return va * v.C2;
    case kLoiTav: return va * v.C1 * v.Tav;
    case kLoiTar: return va * v.C2 * v.Tar;
    case kLoiPotav: return po * v.PoTav;
    case kLoiPotar: return (1 - po) * v.PoTar;
    default: return 0;
  }
}

float PositionLoi(const t_Profil& p_section, int32_t p_position) {
  return p_position == 0 ? p_section.posVa() : p_position == 1 ? p_section.posC1() : p_section.posC2();
}

// Stores a law's interpolated value into a section.
void AppliquerLoi(t_Profil& p, Loi p_loi, double y) {
  // Both are read from the section as it stands, so the Va law must already be stored before C1
  // and C2, and these before Tav and Tar. Looping over Loi in enum order ensures this. With Va 0.1
  // and C1 0.75 stored, a Tav value of 0.09 gives back 1.2.
  const double va = p.Va(), po = p.Po();
  // A divisor near 0, as in a flat section, carries no information about the ratio, so the neutral
  // default is stored instead of a huge or undefined number.
  auto quotient = [](double num, double den, double defaut) { return std::fabs(den) < 1e-10 ? defaut : num / den; };
  switch (p_loi) {
    case kLoiVa: p.f_Va = float(y); break;
    case kLoiC1: p.f_c1 = float(quotient(y, va, 0.75)); break;
    case kLoiC2: p.f_c2 = float(quotient(y, va, 0.75)); break;
    case kLoiTav: p.f_tav = float(quotient(y, va * p.C1(), 1)); break;
    case kLoiTar: p.f_tar = float(quotient(y, va * p.C2(), 1)); break;
    case kLoiPotav: p.f_PoTav = float(quotient(y, po, 1)); break;
    case kLoiPotar: p.f_PoTar = float(quotient(y, 1 - po, 1)); break;
    default: break;
  }
  p.invalider_courbe();
}

// The corner shifts of the head and foot modes, zero when the mode is off.
struct t_decalages {
  V3 qc{}, qb{};
};

}  // namespace

// Builds the direction perpendicular to the chord from the local luff tangent, then turns it about
// the chord by the inclination and scales it to p_norme. The two points must be distinct and the
// tangent not parallel to the chord, otherwise the cross products have no direction to give.
t_vect3 t_skeleton::calculerVectDirCourbe_Orthogonal_DeversGuindant(float p_hauteurGu, const t_vect3& p_point1,
                                                                   const t_vect3& p_point2, float p_norme,
                                                                   float p_angleRad) {
  const double h = p_hauteurGu;
  double ha, hb;
  // Below the foot the difference is taken forward only, from h to h + 0.01.
  if (h < 0) {
    ha = h + kDemiPasTangente;
    hb = h;
  } else if (h < kDemiPasTangente) {
    // Just above the foot the lower point is held at 0: a height of 0.004 uses 0 and 0.014.
    ha = h + kDemiPasTangente;
    hb = 0;
  } else if (h > 1 + kDemiPasTangente) {
    // Beyond the head the lower point is held at 1, so the direction follows the whole prolonged
    // stretch: a height of 1.2 uses 1 and 1.21.
    ha = h + kDemiPasTangente;
    hb = 1;
  } else {
    // On the luff proper the two points straddle the height, 0.49 and 0.51 for 0.5. The upper one
    // is capped at 1, so the head itself uses 0.99 and 1.
    ha = std::min(h + kDemiPasTangente, 1.0);
    hb = h - kDemiPasTangente;
  }
  const V3 t = of(Pt_Guindant_Spec(float(ha))) - of(Pt_Guindant_Spec(float(hb)));
  const V3 c = unit(of(p_point2) - of(p_point1));
  const V3 a = unit(cross(t, c));
  // w is the part of the luff tangent perpendicular to the chord. Crossing it with c gives back a,
  // so an inclination of 0 returns a scaled to p_norme.
  const V3 w = unit(cross(c, a));
  t_vect3 wTourne;
  rotation_autour_axe_3d(origine_3d, single(c), single(w), p_angleRad, wTourne);
  return single(double(p_norme) * unit(cross(of(wTourne), c)));
}

namespace {

// What the steps of one skeleton construction share.
struct t_constructionSquelette {
  // References into the skeleton being built, valid for one construction only. The steps fill or
  // empty these objects in place and must not replace them.
  t_skeleton& sq;
  t_Contour& contour;
  t_Sections& controles;
  t_Sections& induites;
  // Taken once at the start; no step adds or removes a control section.
  int32_t nbControles;
  V3 amure, drisse, ecoute, corne;
  t_decalages q{};                    // set by the edge step
  // Kept up to date when induced sections are removed, so that each entry still points at its
  // copy.
  std::vector<int32_t> indicesCopies{};  // where each control section's copy stands among the induced
  // Read from the edges by the depth curve step, once the edges are placed, and used by the later
  // steps that position and fill the laws.
  t_valeursCubik devBordure{}, devCorne{};
  bool basSousBordure = false, hautSurCorne = false;
  std::vector<V3> echantillons{};        // the maximum-depth curve, sampled
};

// The edge curves on the corners, the head and foot ends moved in when sections run onto them.
void placerBords(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Contour& contour = cs.contour;
  const V3 amure = cs.amure, drisse = cs.drisse;
  const V3 ecoute = cs.ecoute, corne = cs.corne;
  t_decalages& q = cs.q;
  // Unit normal of the plane through amure, drisse and ecoute. The luff's round bends within that
  // plane and its camber along the normal; both direction vectors have the length of the luff.
  const V3 n0 = unit(cross(drisse - amure, ecoute - amure));
  PlacerBord(contour.guindant(), amure, drisse, cross(drisse - amure, n0), norm(drisse - amure) * n0);
  const V3 n1 = unit(cross(ecoute - corne, drisse - corne));
  // The difference of the two unit edge directions moves the end away from ecoute and towards
  // drisse, by 0.0005 whatever the size of the sail. The foot end below moves likewise towards
  // ecoute and away from drisse.
  const V3 cornePrime =
      sq.f_mode_Profil_Sur_Corne ? corne + kDecalageCoinMode * unit(unit(drisse - corne) - unit(ecoute - corne)) : corne;
  const V3 amurePrime =
      sq.f_mode_Profil_Sur_Bordure ? amure + kDecalageCoinMode * unit(unit(ecoute - amure) - unit(drisse - amure)) : amure;
  // The shifts are kept as vectors because the depth curve and the law splines start and end at
  // fractions of them.
  q.qc = cornePrime - corne;
  q.qb = amurePrime - amure;
  // Mode 1 keeps the leech round in the plane of the luff triangle; otherwise it lies in the plane
  // of ecoute, corne and drisse. The camber uses n1 in both cases.
  const V3 dirRondChute = sq.f_modeCalculChute == 1 ? cross(ecoute - corne, n0) : cross(ecoute - corne, n1);
  PlacerBord(contour.chute(), ecoute, corne, dirRondChute, norm(corne - ecoute) * n1);
  // The luff has to be placed before this point: the planes of the head and foot edges pass
  // through luff camber points close to its ends, at 0.99 here and 0.01 below.
  const V3 t99 = of(contour.guindant().devers().Point_a(0.99f));
  const V3 n2 = unit(cross(t99 - corne, drisse - corne));
  // The end is the shifted corner, but the plane and the round direction still come from the true
  // corner, so the shift does not tilt the edge.
  PlacerBord(contour.corne(), drisse, cornePrime, cross(n2, drisse - corne), norm(cornePrime - drisse) * n2);
  const V3 t01 = of(contour.guindant().devers().Point_a(0.01f));
  const V3 n3 = unit(cross(amure - ecoute, t01 - ecoute));
  PlacerBord(contour.bordure(), amurePrime, ecoute, cross(amure - ecoute, n3), norm(ecoute - amurePrime) * n3);
  contour.re_calculer(-1);
}

// The control section heights kept off 0, and luff and leech prolonged to every section.
void prolongerGuindantEtChute(t_constructionSquelette& cs) {
  t_Contour& contour = cs.contour;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  if (nbControles > 0) {
    t_Profil& premier = *controles.get_Section(0);
    // Tiny negative heights also become +1e-6. The control section itself is changed, so the new
    // height outlasts this construction.
    if (std::fabs(premier.hauteurCh()) < kHauteurMinSection) premier.SethauteurCh(kHauteurMinSection);
    if (std::fabs(premier.hauteurGu()) < kHauteurMinSection) premier.SethauteurGu(kHauteurMinSection);
  }
  {
    // Starting from 0 means sections between 0 and 1 ask for no prolongation. A section at -0.1
    // asks for 0.1 at the start, one at 1.15 for 0.15 at the end, and the largest demand wins.
    float chDebut = 0, guDebut = 0, chFin = 0, guFin = 0;
    for (int32_t i = 0; i < nbControles; ++i) {
      const t_Profil& s = *controles.get_Section(i);
      chDebut = std::max(chDebut, -s.hauteurCh());
      guDebut = std::max(guDebut, -s.hauteurGu());
      chFin = std::max(chFin, s.hauteurCh() - 1);
      guFin = std::max(guFin, s.hauteurGu() - 1);
    }
    // Must be set before the sections are placed, since that step asks for luff and leech points
    // at these same heights.
    contour.chute_prolonge().SetFacteurProlongationDebut(chDebut);
    contour.chute_prolonge().SetFacteurProlongationFin(chFin);
    contour.guindant_prolonge().SetFacteurProlongationDebut(guDebut);
    contour.guindant_prolonge().SetFacteurProlongationFin(guFin);
  }
}

// The control sections on the edges.
void placerSectionsDeControle(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  // Heights and inclination are the inputs and stay unchanged; the ends and direction are derived
  // from them. The direction is given the length of the chord, so it scales with the section.
  auto placerSection = [&sq](t_Profil& s, float hGu, float hCh, float incl) {
    const t_vect3 p1 = sq.Pt_Guindant_Spec(hGu);
    const t_vect3 p2 = sq.Pt_Chute_Spec(hCh);
    const float l = float(norm(of(p2) - of(p1)));
    s.set_p1p2vectDir(p1, p2, sq.calculerVectDirCourbe_Orthogonal_DeversGuindant(hGu, p1, p2, l, incl));
    s.invalider_courbe();
  };
  for (int32_t i = 0; i < nbControles; ++i) {
    t_Profil& s = *controles.get_Section(i);
    placerSection(s, s.hauteurGu(), s.hauteurCh(), s.inclinaison());
  }
}

// The induced sections between the control sections, each followed by a copy of the control section
// above it.
void creerSectionsInduites(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  t_Sections& induites = cs.induites;
  std::vector<int32_t>& indicesCopies = cs.indicesCopies;
  // Emptied in place, since cs.induites refers to this same object.
  sq.f_SectionsInduites->vider();
  indicesCopies.assign(size_t(nbControles), -1);
  // There is one gap more than there are control sections: the first starts at height 0 and the
  // last ends at height 1, both with no inclination. Without control sections a single gap covers
  // the whole height.
  for (int32_t k = 0; k <= nbControles; ++k) {
    double basGu = 0, basCh = 0, basIncl = 0, hautGu = 1, hautCh = 1, hautIncl = 0;
    if (k > 0) {
      const t_Profil& s = *controles.get_Section(k - 1);
      basGu = s.hauteurGu();
      basCh = s.hauteurCh();
      basIncl = s.inclinaison();
    }
    if (k < nbControles) {
      const t_Profil& s = *controles.get_Section(k);
      hautGu = s.hauteurGu();
      hautCh = s.hauteurCh();
      hautIncl = s.inclinaison();
    }
    // The larger of the luff and leech gaps decides the number: 0.35 gives 3 sections. A negative
    // gap, as under a first section placed below 0, gives none.
    const double ecart = std::max(hautGu - basGu, hautCh - basCh);
    const int64_t m = sq.f_AjouteProfilesInduits ? partie_entiere_tolerante(ecart / kPasSectionsInduites) : 0;
    for (int64_t j = 1; j <= m; ++j) {
      // Dividing by m + 1 keeps both ends of the gap out, since the control sections get their own
      // copies: 3 sections stand at 0.25, 0.5 and 0.75 of the gap.
      const double f = double(j) / double(m + 1);
      const float hGu = float(basGu + f * (hautGu - basGu));
      const float hCh = float(basCh + f * (hautCh - basCh));
      const float incl = float(basIncl + f * (hautIncl - basIncl));
      const t_vect3 p1 = sq.Pt_Guindant_Spec(hGu);
      const t_vect3 p2 = sq.Pt_Chute_Spec(hCh);
      const float l = float(norm(of(p2) - of(p1)));
      auto s = std::make_unique<t_Profil>(p1, p2, sq.calculerVectDirCourbe_Orthogonal_DeversGuindant(hGu, p1, p2, l, incl));
      // Flat for now; the shape numbers come later from the depth curve and the laws.
      s->f_Va = 0;
      s->SethauteurGu(hGu);
      s->SethauteurCh(hCh);
      s->invalider_courbe();
      induites.Ajouter(std::move(s));
    }
    // Added after the sections of the gap below it, which keeps the list running from bottom to
    // top. The later steps that walk along a spline rely on this order.
    if (k < nbControles) indicesCopies[size_t(k)] = induites.Ajouter(CopieProfil(*controles.get_Section(k)));
  }
}

// The maximum-depth curve through the sections' depth points, sampled.
void tracerCourbeCreuxMax(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Contour& contour = cs.contour;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  const V3 amure = cs.amure, corne = cs.corne;
  const t_decalages& q = cs.q;
  std::vector<V3>& echantillons = cs.echantillons;
  // The edge values are read here because the edges are already placed and every later step needs
  // them.
  cs.devBordure = ValeursCubik(contour.bordure().devers());
  cs.devCorne = ValeursCubik(contour.corne().devers());
  cs.basSousBordure = sq.ProfileBasEnDessousBordure();
  cs.hautSurCorne = sq.ProfileHautAuDessusCorne();
  const t_valeursCubik& devBordure = cs.devBordure;
  const t_valeursCubik& devCorne = cs.devCorne;
  const bool basSousBordure = cs.basSousBordure, hautSurCorne = cs.hautSurCorne;
  // Replaced on each construction, so it is left empty rather than outdated when the spline fails.
  sq.f_polySplineCreuxMax = std::make_unique<t_polygone_3d>();
  T_NaturalSpline3d splineCreux(BT_FREE);
  {
    t_liste_vect3 points;
    // The bottom point depends on the case: half the corner shift when sections run onto the foot,
    // otherwise a point of the foot, or none when the lowest section is below the foot and the
    // curve simply starts on it. The top follows the same scheme.
    if (sq.f_mode_Profil_Sur_Bordure) points.ajouter(single(amure + 0.5 * q.qb));
    else if (!basSousBordure) points.ajouter(contour.Pt_Bordure_a(devBordure.Po));
    for (int32_t i = 0; i < nbControles; ++i) {
      t_Profil& s = *controles.get_Section(i);
      points.ajouter(s.Point_a_pos(s.Po()));
    }
    if (sq.f_mode_Profil_Sur_Corne) points.ajouter(single(corne + 0.5 * q.qc));
    else if (!hautSurCorne) points.ajouter(contour.Pt_Corne_a(devCorne.Po));
    splineCreux.RemplirAvec(points);
  }
  // Without a valid spline there are no samples, so the next step finds no crossing and keeps only
  // the copies of the control sections.
  if (!splineCreux.EstOk()) HoteLogiciel().Informer(kMessageSplineCreuxMax);
  if (splineCreux.EstOk()) {
    echantillons.reserve(kPasSplines + 1);
    // Both ends are included, which makes 101 points. They go to the skeleton's polygon and, in
    // double precision, to the crossing search.
    for (int32_t i = 0; i <= kPasSplines; ++i) {
      const t_vect3 p = splineCreux.Point_a(float(double(i) / kPasSplines));
      sq.f_polySplineCreuxMax->ajouter(p);
      echantillons.push_back(of(p));
    }
  }
}

// The depth position of each induced section where the maximum-depth curve crosses its plane; a
// section it misses goes, unless it is a copy.
void positionnerCreuxInduites(t_constructionSquelette& cs) {
  t_Sections& induites = cs.induites;
  const std::vector<V3>& echantillons = cs.echantillons;
  std::vector<int32_t>& indicesCopies = cs.indicesCopies;
  std::vector<bool> echoue(size_t(induites.Count()), false);
  for (int32_t k = 0; k < induites.Count(); ++k) {
    t_Profil& s = *induites.get_Section(k);
    const V3 p1 = of(s.Point1());
    const V3 corde = of(s.VectCordeAdim());
    // Not normalised: d0 and d1 below are distances multiplied by the length of n, so their signs
    // are exact in meaning but the small tolerances scale with the section.
    const V3 n = cross(corde, of(s.vectdir()));
    bool trouve = false;
    V3 x{};
    for (size_t i = 0; i + 1 < echantillons.size(); ++i) {
      const V3 s0 = echantillons[i], s1 = echantillons[i + 1];
      const double d0 = dot(n, s0 - p1), d1 = dot(n, s1 - p1);
      // A segment crosses the plane when its ends are on opposite sides or one lies on it. The
      // first section is also accepted when a segment merely starts very close to its plane, as
      // the curve may begin there without passing through.
      if (!(d0 * d1 <= 0 || (k == 0 && std::fabs(d0) < 1e-5))) continue;
      // A sample practically on the plane is used as it is, which avoids intersecting a segment
      // that hardly leaves the plane.
      if (std::fabs(d0) < 1e-6) {
        x = s0;
        trouve = true;
      } else if (std::fabs(d1) < 1e-10) {
        x = s1;
        trouve = true;
      } else {
        bool rate = false;
        t_vect3 xi;
        intersection_droite_plan_2_vecteurs(single(s0), single(s1), single(p1), single(corde), s.vectdir(), rate, xi);
        trouve = !rate;
        x = of(xi);
      }
      // Only the first crossing from the bottom counts, even if its intersection could not be
      // computed.
      break;
    }
    if (!trouve) {
      echoue[size_t(k)] = true;
      continue;
    }
    const double lc = s.Lc();
    // Distance of the crossing along the chord, as a fraction: 1.2 on a chord of 3 gives 0.4.
    // Copies are overwritten here too and get their own values back in the last step.
    s.f_Po = float(lc > 0 ? dot(x - p1, corde) / lc : 0.0);
    s.f_c1 = 0.75f;
    s.f_c2 = 0.75f;
    s.invalider_courbe();
  }
  // Walking downwards keeps the indices still to be visited, and their entries in echoue, valid
  // after each removal.
  for (int32_t k = induites.Count() - 1; k >= 0; --k) {
    if (!echoue[size_t(k)]) continue;
    if (std::find(indicesCopies.begin(), indicesCopies.end(), k) != indicesCopies.end()) continue;
    induites.Supprimer(k);
    // With copies at 4 and 9, removing section 2 leaves them at 3 and 8.
    for (int32_t& id : indicesCopies)
      if (id > k) --id;
  }
}

// The positions of the laws along the three chord-point splines.
void positionnerLois(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Contour& contour = cs.contour;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  t_Sections& induites = cs.induites;
  const V3 amure = cs.amure, corne = cs.corne;
  const t_decalages& q = cs.q;
  const t_valeursCubik& devBordure = cs.devBordure;
  const t_valeursCubik& devCorne = cs.devCorne;
  const bool basSousBordure = cs.basSousBordure, hautSurCorne = cs.hautSurCorne;
  const std::vector<int32_t>& indicesCopies = cs.indicesCopies;
  // The chord point of a section for each spline: at Po, Po/2 and 1 - (1 - Po)/2.
  auto fraction = [](int32_t p, double po) {
    return p == 0 ? po : p == 1 ? po / 2 : 1 - (1 - po) / 2;
  };
  const double fracBas[3] = {0.5, 0.25, 0.75};
  // Mirrored against the foot because the two shifts run in opposite senses: the foot's goes
  // towards the leech, the head's towards the luff. The spline nearest the luff thus takes 0.25 of
  // the foot shift but 0.75 of the head shift.
  const double fracHaut[3] = {0.5, 0.75, 0.25};
  const int32_t nbInduites = induites.Count();
  for (int32_t p = 0; p < 3; ++p) {
    std::vector<V3> pointsSections(static_cast<size_t>(nbInduites));
    for (int32_t k = 0; k < nbInduites; ++k) {
      t_Profil& s = *induites.get_Section(k);
      // Taken on the straight chord, not on the cambered section, so the positions do not depend
      // on the depth.
      pointsSections[size_t(k)] = of(s.Point1()) + fraction(p, s.Po()) * (of(s.Point2()) - of(s.Point1()));
    }
    t_liste_vect3 points;
    if (sq.f_mode_Profil_Sur_Bordure) points.ajouter(single(amure + fracBas[p] * q.qb));
    else if (!basSousBordure) points.ajouter(contour.bordure().rond().Point_a(float(fraction(p, devBordure.Po))));
    for (const V3& c : pointsSections) points.ajouter(single(c));
    if (sq.f_mode_Profil_Sur_Corne) points.ajouter(single(corne + fracHaut[p] * q.qc));
    else if (!hautSurCorne) points.ajouter(contour.corne().rond().Point_a(float(fraction(p, devCorne.Po))));
    T_NaturalSpline3d spline(BT_FREE);
    spline.RemplirAvec(points);

    std::vector<double> positions(size_t(nbInduites), 0.0);
    double cumul = 0;
    int32_t k = 0;
    V3 sa = of(spline.Point_a(0));
    // Measures length along the spline as a sum of short straight steps. A section lies in the
    // current step when it is nearer to sa than sb is; its position is then recorded without
    // advancing i, since the next section may fall in the same step.
    for (int32_t i = 0; i < kPasSplines;) {
      const V3 sb = of(spline.Point_a(float(double(i + 1) / kPasSplines)));
      const double pas = norm(sb - sa);
      if (k < nbInduites && pas > norm(sa - pointsSections[size_t(k)])) {
        positions[size_t(k)] = cumul + norm(sa - pointsSections[size_t(k)]);
        ++k;
        continue;
      }
      cumul += pas;
      sa = sb;
      ++i;
    }
    // With no head point the last section is the end of the spline, at exactly one step from the
    // last sa, which the strict comparison above does not accept.
    if (hautSurCorne && nbInduites > 0) positions[size_t(nbInduites - 1)] = cumul;
    for (int32_t j = 0; j < nbInduites; ++j) {
      // Made relative to the whole length, so positions run from 0 at the bottom to 1 at the top:
      // 1.5 out of 6 gives 0.25. A spline of no length gives 0.
      const float pos = float(cumul > 0 ? positions[size_t(j)] / cumul : 0.0);
      t_Profil& s = *induites.get_Section(j);
      if (p == 0) s.SetposVa(pos);
      else if (p == 1) s.SetposC1(pos);
      else s.SetposC2(pos);
    }
  }
  // The control sections are not on the measured list themselves, so they take the positions of
  // their copies. This works because the removal step never drops a copy.
  for (int32_t i = 0; i < nbControles; ++i) {
    const t_Profil& copie = *induites.get_Section(indicesCopies[size_t(i)]);
    t_Profil& s = *controles.get_Section(i);
    s.SetposVa(copie.posVa());
    s.SetposC1(copie.posC1());
    s.SetposC2(copie.posC2());
  }
}

// The curve mode of the induced sections: the foot's, or the first control section's when it lies
// below the foot.
void fixerModeInduites(t_constructionSquelette& cs) {
  t_Contour& contour = cs.contour;
  t_Sections& controles = cs.controles;
  t_Sections& induites = cs.induites;
  const t_valeursCubik& devBordure = cs.devBordure;
  const bool basSousBordure = cs.basSousBordure;
  int32_t mode = devBordure.mode;
  bool parametree = contour.bordure().devers().CourbeParametree();
  // Needs at least one control section whenever the flag is set. The copies receive this mode as
  // well, and the last step does not undo it.
  if (basSousBordure) {
    mode = controles.get_Section(0)->Mode();
    parametree = controles.get_Section(0)->CourbeParametree();
  }
  for (int32_t k = 0; k < induites.Count(); ++k) {
    t_Profil& s = *induites.get_Section(k);
    s.SetMode(mode);
    s.SetCourbeParametree(parametree);
  }
}

// The seven laws through the control sections, scaled until each is single-valued, then read at
// each induced section.
void appliquerLois(t_constructionSquelette& cs) {
  t_skeleton& sq = cs.sq;
  t_Contour& contour = cs.contour;
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  t_Sections& induites = cs.induites;
  const t_valeursCubik& devBordure = cs.devBordure;
  const t_valeursCubik& devCorne = cs.devCorne;
  const bool basSousBordure = cs.basSousBordure, hautSurCorne = cs.hautSurCorne;
  // Must follow the order of Loi, which indexes this table, the value lists and the positions
  // alike.
  T_Spolaire* courbesLois[kNbLois] = {sq.f_splineVa.get(),  sq.f_splineC1.get(),    sq.f_splineC2.get(),   sq.f_splineTav.get(),
                                      sq.f_splineTar.get(), sq.f_splinePotav.get(), sq.f_splinePotar.get()};
  if (induites.Count() > 0) {
    double echelle = kEchelleLois * sq.f_facteur_raideur_surface;
    // When set, values are multiplied by Lc before interpolation and divided by the induced
    // section's own Lc after reading; otherwise the plain ratios are interpolated.
    const bool reelles = sq.f_interpolationSectionsInduitesSurValeursReelles;
    std::vector<std::vector<V2>> listes(kNbLois);
    for (int32_t l = 0; l < kNbLois; ++l) {
      const Loi loi = Loi(l);
      std::vector<V2>& liste = listes[size_t(l)];
      // Where sections run onto the foot, each law starts from 0 at the corner; the head end is
      // treated the same way below.
      if (sq.f_mode_Profil_Sur_Bordure) liste.push_back({0, 0});
      else if (!basSousBordure)
        liste.push_back({0, ValeurLoi(loi, devBordure) * (reelles ? contour.bordure().devers().Lc() : 1.0f)});
      for (int32_t i = 0; i < nbControles; ++i) {
        t_Profil& s = *controles.get_Section(i);
        const double y = ValeurLoi(loi, ValeursCubik(s)) * (reelles ? s.Lc() : 1.0f);
        liste.push_back({PositionLoi(s, kPositionLoi[l]) * echelle, y});
      }
      if (sq.f_mode_Profil_Sur_Corne) liste.push_back({echelle, 0});
      else if (!hautSurCorne)
        liste.push_back({echelle, ValeurLoi(loi, devCorne) * (reelles ? contour.corne().devers().Lc() : 1.0f)});
    }
    auto versListe = [](const std::vector<V2>& p_points) {
      t_liste_vect2 l;
      for (const V2& p : p_points) l.Ajouter(single(p));
      return l;
    };
    int32_t compteur = 0;
    for (int32_t l = 0; l < kNbLois; ++l) {
      // Stretching the abscissa lowers the slopes, so a curve that folded back tends to become
      // single-valued. Once the shared count is used up, the laws are taken as they are.
      while (compteur < kMaxMiseAEchelleLois && !versListe(listes[size_t(l)]).IsBijectifVsCorde()) {
        echelle *= kFacteurMiseAEchelleLois;
        // All lists are stretched, including those already accepted, because the seven laws share
        // one scale. Values are untouched and the first abscissa stays 0.
        for (auto& liste : listes)
          for (V2& p : liste) p.x *= kFacteurMiseAEchelleLois;
        ++compteur;
      }
    }
    // Stored after the stretching: whoever reads the law splines needs this final scale to turn a
    // position into an abscissa.
    sq.f_echelleLois = float(echelle);
    for (int32_t l = 0; l < kNbLois; ++l) {
      courbesLois[l]->vider();
      courbesLois[l]->RemplirAvec(versListe(listes[size_t(l)]));
    }

    // The order of the laws matters, since AppliquerLoi divides by values stored by the earlier
    // ones.
    for (int32_t l = 0; l < kNbLois; ++l) {
      T_Spolaire& courbe = *courbesLois[l];
      int32_t k = 0;
      // Sections and curve segments advance together: i stays in place after a match so that
      // several sections can be read in one segment.
      for (int32_t i = 0; i < kPasSplines && k < induites.Count();) {
        V2 a = of(courbe.SplinePoint_a(float(double(i) / kPasSplines)));
        V2 b = of(courbe.SplinePoint_a(float(double(i + 1) / kPasSplines)));
        // The ends are pinned to 0 and to the scale, so that rounding in the spline does not leave
        // a section near either end outside every segment.
        if (i == 0) a.x = 0;
        if (i == kPasSplines - 1) b.x = echelle;
        t_Profil& s = *induites.get_Section(k);
        const double pos = double(PositionLoi(s, kPositionLoi[l])) * echelle;
        // Half open, so a section on a joint is read from one segment only. The first segment also
        // tolerates a position slightly below its start.
        const bool dedans = (a.x <= pos && pos < b.x) || (i == 0 && pos >= a.x - 1e-6 && pos < b.x);
        if (!dedans) {
          ++i;
          continue;
        }
        // Linear between the two curve points: from 0.08 at 2.0 to 0.09 at 2.1, a position of 2.05
        // reads 0.085.
        double y = b.x != a.x ? a.y + (pos - a.x) / (b.x - a.x) * (b.y - a.y) : a.y;
        if (reelles) {
          const double lc = s.Lc();
          y = lc > 0 ? y / lc : y;
        }
        AppliquerLoi(s, Loi(l), y);
        ++k;
      }
    }
  }
}

// The copies take back their control section's values.
void reprendreValeursControles(t_constructionSquelette& cs) {
  // Has to run last: the crossing search and the laws have written interpolated numbers into the
  // copies, and this restores the exact ones.
  t_Sections& controles = cs.controles;
  const int32_t nbControles = cs.nbControles;
  t_Sections& induites = cs.induites;
  const std::vector<int32_t>& indicesCopies = cs.indicesCopies;
  for (int32_t i = 0; i < nbControles; ++i)
    ReprendreValeurs(*induites.get_Section(indicesCopies[size_t(i)]), *controles.get_Section(i));
}

}  // namespace

// Rebuilds everything derived from the corners and control sections. The order of the steps is
// fixed: sections need placed edges, the depth curve needs placed control sections, the law
// positions need the depth positions, and the laws need both positions and the edge values. The
// contour and both section lists must exist, as they are dereferenced at once.
void t_skeleton::CalculerSquelette() {
  ++f_nbConstructions;
  t_constructionSquelette cs{*this,
                             *f_Contour,
                             *f_SectionsDeControle,
                             *f_SectionsInduites,
                             f_SectionsDeControle->Count(),
                             of(f_triangle.amure),
                             of(f_triangle.drisse),
                             of(f_triangle.ecoute),
                             of(f_triangle.corne)};
  placerBords(cs);
  prolongerGuindantEtChute(cs);
  placerSectionsDeControle(cs);
  creerSectionsInduites(cs);
  tracerCourbeCreuxMax(cs);
  positionnerCreuxInduites(cs);
  positionnerLois(cs);
  fixerModeInduites(cs);
  appliquerLois(cs);
  reprendreValeursControles(cs);
}
