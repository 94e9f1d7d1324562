// The seams carried onto the flat panel: grain-line points, seam ends with the marking
// positions, and the sense in which each seam runs along the outline.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_2d_boites.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr float kDistanceCarreeAucunNoeud = 1e20f;
// Turns below half a degree are never seam ends.
constexpr float kAngleMinExtremite = 0.008726646f;

// A box is passed over only when its distance exceeds the bound by this much: far above
// the rounding of the squared distances to float.
constexpr double kMargeBoiteCoutures = 1e-5;

// The nearest vertex of a closed polygon to each position, its closing vertex left out:
// the first one at the smallest squared distance (as distance_carre_2d gives it), the
// result left as it was when none is nearer than kDistanceCarreeAucunNoeud. The vertices
// are taken by the boxes of p_boites (built on C without its closing vertex); a box surely
// farther than the vertex found before for the position (its result on entry) holds no
// vertex that could be the answer and is passed over. This runs again after every
// broadseam correction.
void sommetsPlusProches(const t_polygone_2d& C, const t_boitesSommets2d& p_boites, const t_vect2* p_positions,
                        int32_t* p_resultats, int32_t p_nb) {
  const std::vector<t_vect2>& sommets = C.Items();
  const int32_t nb = p_boites.nbSommets();
  if (nb <= 0) return;
  const std::vector<t_boitesSommets2d::t_boite>& boites = p_boites.boites();
  constexpr int32_t kSommetsParBoiteCoutures = t_boitesSommets2d::kTaille;
  std::vector<double> ecarts(boites.size());
  for (int32_t j = 0; j < p_nb; ++j) {
    const double px = double(p_positions[j][0]), py = double(p_positions[j][1]);
    // The squared distance of distance_carre_2d, worked out here.
    auto distanceCarree = [&](int32_t i) {
      const double dx = px - double(sommets[size_t(i)][0]), dy = py - double(sommets[size_t(i)][1]);
      return float(dx * dx + dy * dy);
    };
    // No vertex farther than the one found before can be the nearest.
    double borne = HUGE_VAL;
    const int32_t avant = p_resultats[j];
    if (avant >= 0 && avant < nb) borne = double(distanceCarree(avant)) * (1 + kMargeBoiteCoutures);
    // Unless the vertex found before lies on the position, the nearest vertex of the
    // nearest box gives a bound that passes over most other boxes; the gaps are kept for
    // the pass.
    const bool ecartsConnus = !(borne == 0);
    if (ecartsConnus) {
      size_t kProche = 0;
      double ecartProche = HUGE_VAL;
      for (size_t k = 0; k < boites.size(); ++k) {
        const double e = p_boites.ecartCarre(k, px, py);
        ecarts[k] = e;
        if (e < ecartProche) {
          ecartProche = e;
          kProche = k;
        }
      }
      float dProche = kDistanceCarreeAucunNoeud;
      const int32_t fin = std::min(nb, int32_t(kProche) * kSommetsParBoiteCoutures + kSommetsParBoiteCoutures);
      for (int32_t i = int32_t(kProche) * kSommetsParBoiteCoutures; i < fin; ++i)
        dProche = std::min(dProche, distanceCarree(i));
      borne = std::min(borne, double(dProche) * (1 + kMargeBoiteCoutures));
    }
    float meilleur = kDistanceCarreeAucunNoeud;
    bool fini = false;
    for (size_t k = 0; k < boites.size() && !fini; ++k) {
      // A NaN bound or coordinate counts as no gap on its axis.
      const double e = ecartsConnus ? ecarts[k] : p_boites.ecartCarre(k, px, py);
      if (e > std::min(borne, double(meilleur) * (1 + kMargeBoiteCoutures))) continue;
      const int32_t fin = std::min(nb, int32_t(k) * kSommetsParBoiteCoutures + kSommetsParBoiteCoutures);
      for (int32_t i = int32_t(k) * kSommetsParBoiteCoutures; i < fin; ++i) {
        const float d = distanceCarree(i);
        if (d < meilleur) {
          meilleur = d;
          p_resultats[j] = i;
          // A vertex on the position: nothing later is strictly nearer.
          if (d == 0) {
            fini = true;
            break;
          }
        }
      }
    }
  }
}

}  // namespace

void PointsContourPlusProches(const t_ImageBase& p_laize, const t_vect2* p_positions, int32_t* p_resultats,
                              int32_t p_nb) {
  std::vector<float> meilleur(size_t(p_nb), kDistanceCarreeAucunNoeud);
  const std::vector<t_pointSordi>& points = p_laize.Points();
  for (int32_t i = 0; i < int32_t(points.size()) && estType1Mode1(points[size_t(i)]); ++i) {
    const t_vect2 xy{points[size_t(i)].X, points[size_t(i)].Y};
    for (int32_t j = 0; j < p_nb; ++j) {
      const float d = distance_carre_2d(xy, p_positions[j]);
      if (d < meilleur[size_t(j)]) {
        meilleur[size_t(j)] = d;
        p_resultats[j] = i;
      }
    }
  }
}

void t_mizaplat::PoserPointsDroitFil(t_contexteDeveloppement& ctx) {
  if (!ctx.avecDroitFil) return;
  t_ImageBase& laize = *ctx.laize;
  int32_t ids[4] = {laize.f_idDroitFil1, laize.f_idDroitFil2, -1, -1};
  const bool complementaires = ctx.refDroitFil[2].indice >= 0 && ctx.refDroitFil[3].indice >= 0;
  PointsContourPlusProches(laize, ctx.droitFilAPlat.data(), ids, complementaires ? 4 : 2);
  if (!complementaires) ids[2] = ids[3] = -1;
  laize.f_idDroitFil1 = ids[0];
  laize.f_idDroitFil2 = ids[1];
  laize.f_idDroitFil3 = ids[2];
  laize.f_idDroitFil4 = ids[3];
  laize.f_OffsetAngleDroitFil = ctx.offsetAngleDroitFil;
  // The later stages keep the grain ids on their points through the tracked list.
  for (int32_t j = 0; j < 4 && 2 + j < ctx.indicesSuivis.Count(); ++j) ctx.indicesSuivis.SET_valeur(2 + j, ids[j]);
}

void t_mizaplat::CalculerExtremitesCoutures(t_contexteDeveloppement& ctx) {
  if (!ctx.avecInfoCoutures || !ctx.contourAPlat || ctx.contourAPlat->Count() < 2) return;
  const t_polygone_2d& C = *ctx.contourAPlat;
  t_ImageBase& laize = *ctx.laize;
  int32_t ind[6] = {ctx.iD1, ctx.iM1, ctx.iF1, ctx.iD2, ctx.iM2, ctx.iF2};
  // One set of boxes serves the nearest vertices and the corner searches: C stays as it is.
  t_boitesSommets2d boites;
  boites.construire(C, C.Count() - 1);
  sommetsPlusProches(C, boites, ctx.posCoutures.data(), ind, 6);
  const int32_t nbZones = f_maillage->f_info_zones.Count();

  for (int32_t s = 0; s < 2; ++s) {
    int32_t &iD = ind[3 * s], &iM = ind[3 * s + 1], &iF = ind[3 * s + 2];
    const float recou = s == 0 ? ctx.infoCoutures.RecouCouture1 : ctx.infoCoutures.RecouCouture2;
    const t_vect2& D = ctx.posCoutures[size_t(3 * s)];
    const t_vect2& F = ctx.posCoutures[size_t(3 * s + 2)];
    const float distMax = std::max(distance_2d(F, D) / 6, recou);
    const float seuil = ctx.seuilAngleRechercheExtCoutures;
    const bool sens = C.SensParcoursIsIndicesCroissant(iD, iM, iF);
    const int32_t m = sens ? C.NbPointsEntreIndices(iD, iF, false) : C.NbPointsEntreIndices(iF, iD, false);
    if (m <= 0 || ctx.typeDelimitation == 1) continue;

    if (iM == iD)
      iM = sens ? C.IndiceSuivant(iM, true, true) : C.IndicePrecedent(iM, true, true);
    else if (iM == iF)
      iM = sens ? C.IndicePrecedent(iM, true, true) : C.IndiceSuivant(iM, true, true);

    int32_t q = m <= 2 ? 1 : m == 3 ? 2 : std::min(3, int32_t(std::nearbyint(m / 2.0)));
    const int32_t c = sens ? C.NbPointsEntreIndices(iD, iM, false) : C.NbPointsEntreIndices(iM, iD, false);
    q = std::max(q, c + 1);

    float dD = 0, dF = 0;
    const bool bordMaille = (s == 0 && ctx.z == 0) || (s == 1 && ctx.z == nbZones - 1);
    if (bordMaille) {
      t_liste_indice arrets;
      arrets.ajouter(ind[3 * (1 - s)]);
      arrets.ajouter(ind[3 * (1 - s) + 2]);
      arrets.ajouter(iM);
      const t_vect2 avantD = C.get_element(iD);
      iD = C.FindPositionPointAnguleuxPlusProche(iD, seuil, distMax, 1, 1, false, sens, !sens, -1, &arrets, false,
                                                 false);
      dD = distance_2d(avantD, C.get_element(iD));
      const t_vect2 avantF = C.get_element(iF);
      iF = C.FindPositionPointAnguleuxPlusProche(iF, seuil, distMax, 1, 1, false, !sens, sens, -1, &arrets, false,
                                                 false);
      dF = distance_2d(avantF, C.get_element(iF));
    }
    iD = PointAnguleuxComparatifBoites(C, &boites, iD, seuil, distMax + dD, q, true, !sens, sens, kAngleMinExtremite);
    const int32_t c2 = sens ? C.NbPointsEntreIndices(iM, iF, false) : C.NbPointsEntreIndices(iF, iM, false);
    q = std::max(q, c2 + 1);
    iF = PointAnguleuxComparatifBoites(C, &boites, iF, seuil, distMax + dF, q, true, sens, !sens, kAngleMinExtremite);
  }

  ctx.iD1 = ind[0], ctx.iM1 = ind[1], ctx.iF1 = ind[2];
  ctx.iD2 = ind[3], ctx.iM2 = ind[4], ctx.iF2 = ind[5];
  laize.f_points_coutures = {ctx.iD1, ctx.iF1, ctx.iD2, ctx.iF2, ctx.iM1, ctx.iM2};

  if (nbZones > 1 || ctx.forceDoubleMarquage) {
    laize.f_indicePosMarquage = ctx.iD1;
    laize.f_indiceDirMarquage = ctx.iF1;
    laize.f_indicePosMarquage2 = ctx.iD2;
    laize.f_indiceDirMarquage2 = ctx.iF2;
    laize.f_MarquageOk = true;
    laize.f_Marquage2Ok = true;
  } else {
    // One zone: its first panel marks along its top seam, the others along the bottom one.
    laize.f_indicePosMarquage = ctx.z == 0 ? ctx.iD2 : ctx.iD1;
    laize.f_indiceDirMarquage = ctx.z == 0 ? ctx.iF2 : ctx.iF1;
    laize.f_MarquageOk = true;
    laize.f_Marquage2Ok = false;
  }
}

void t_mizaplat::CalculerSensCoutures(t_contexteDeveloppement& ctx) {
  if (!ctx.contourAPlat || ctx.contourAPlat->Count() == 0) return;
  const t_polygone_2d& C = *ctx.contourAPlat;
  const t_indice_points_coutures& pc = ctx.laize->f_points_coutures;
  ctx.sensBas = C.SensParcoursIsIndicesCroissant(pc.point1_bas, pc.pointmid_bas, pc.point2_bas);
  ctx.sensHaut = C.SensParcoursIsIndicesCroissant(pc.point1_haut, pc.pointmid_haut, pc.point2_haut);
}
