// Where the next seam of a cutting-script block is measured from, whether the block
// needs another seam, and the panel settings a block gives.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/dialogs.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/script_decoupe.h"
#include "sail/seams/script_pilote.h"
#include "sail/seams/script_recherche.h"
#include "sail/shape/ke_elements_shape.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/triangle_voile.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"

namespace sr = script_recherche;

namespace {

struct OrientationTypeScript {
  bool haut = true, droite = false, eventail = false, inverse = false;
};

// False for kinds outside the enumeration.
bool OrientationDuTypeScript(int32_t t, OrientationTypeScript& o) {
  auto set = [&](bool h, bool d, bool f, bool i) { o = {h, d, f, i}; };
  switch (t) {
    case 0: case 8: case 12: case 16: case 24: case 41: set(false, false, true, false); return true;
    case 1: case 9: case 13: case 17: case 25: case 42: set(false, true, true, true); return true;
    case 2: case 10: case 14: case 18: case 26: case 43: case 40: set(true, false, true, true); return true;
    case 3: case 11: case 15: case 19: case 27: case 44: set(true, true, true, false); return true;
    case 4: case 32: set(true, false, false, true); return true;
    case 5: case 33: case 22: case 38: set(true, false, false, false); return true;
    case 6: case 34: case 21: case 37: set(true, true, false, false); return true;
    case 7: case 35: case 31: set(false, false, false, true); return true;
    case 20: case 36: set(false, false, false, false); return true;
    case 23: case 39: set(false, true, false, false); return true;
    case 28: case 29: case 30: return true;
    default: return false;
  }
}

bool EstEtoileOuDoigtsRef(int32_t t) { return (t >= 12 && t <= 15) || (t >= 24 && t <= 27); }

// Corners of a closed polygon (the closing point repeats the first).
int32_t NbCoinsRef(const t_polygone_2d& C) { return std::max(C.Count() - 1, 0); }

t_vect2 CoinRef(const t_polygone_2d& C, int32_t i) {
  if (C.Count() == 0) return {0, 0};
  return C.get_element(std::clamp(i, 0, C.Count() - 1));
}

int32_t PlusProcheRef(const t_polygone_2d& C, const t_vect2& X) {
  return std::max(C.Rechercher_indice_point_le_plus_proche(X, false), 0);
}

float AngleEntreRef(const t_vect2& a, const t_vect2& b) {
  const float c = std::clamp(sr::Dot(sr::Unit(a), sr::Unit(b)), -1.0f, 1.0f);
  return std::acos(c);
}

// The finger target width: the block width, or the first panel's width shared out.
float LargeurDoigtsRef(t_arbre_zones& z, T_BlocScriptDecoupe& b, const t_vect2& depart, const t_vect2& precedent) {
  if (b.f_typeSeparationZone == 1) return b.f_largeurPanneau;
  t_reference_decoupe r;
  r.f_point = depart;
  r.f_polygone->Ajouter(depart);
  r.f_polygone->Ajouter(precedent);
  t_vect2 nrm = sr::Unit(sr::Rot(sr::Sub(precedent, depart), sr::kPi / 2));
  if (sr::Dot(nrm, sr::Sub({0, 0}, depart)) < 0) nrm = sr::Mul(nrm, -1);
  r.f_direction = nrm;
  r.f_initialisee = true;
  r.f_blocScriptCorresp = &b;
  float w = 0;
  try {
    w = Script_LargeurPanneau(z, 0, &r);
  } catch (const std::exception&) {
    w = 0;
  }
  return b.f_nombrePanneauDansZone != 0 ? w / float(b.f_nombrePanneauDansZone) : w;
}

void TriangleCrossCutRef(const t_triangle& T, int32_t d, t_vect3& A, t_vect3& B) {
  static const int kPaires[16][2] = {{2, 1}, {2, 0}, {2, 3}, {1, 2}, {1, 0}, {1, 3}, {0, 2}, {0, 1},
                                     {0, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 3}, {0, 1}, {2, 0}, {3, 1}};
  auto coin = [&](int k) { return k == 0 ? T.amure : k == 1 ? T.drisse : k == 2 ? T.ecoute : T.corne; };
  A = coin(kPaires[d][0]);
  B = coin(kPaires[d][1]);
}

}  // namespace

t_vect2 Script_ExtremiteCouture(t_couture& p_couture, float p_t) {
  if (p_couture.f_courbe) {
    const t_vect3 p = p_couture.f_courbe->Point_a(p_t);
    return {p[0], p[1]};
  }
  const t_polygone_2d& p = p_couture.polygone2d_projection();
  if (p.Count() == 0) return {0, 0};
  return p_t < 0.5f ? p.premier() : p.dernier();
}

t_vect3 Script_PointSurSurface(t_arbre_zones& p_zone, const t_vect2& p_point) {
  bool out = false, inter = false;
  return p_zone.Point_PlanRef_To_Surface(p_point, out, inter, true, false, false, false);
}

std::unique_ptr<t_couture> Script_CreerCoutureScript(t_arbre_zones& p_zone, const t_res_idpoly& p_res,
                                                     const T_BlocScriptDecoupe& p_BlocScript, float p_recouvrement) {
  auto c = std::make_unique<t_couture_Geo>(&p_zone, p_res, p_recouvrement, DispoContraintesParDefaut(), true,
                                           p_zone.CouturesHautePrecision(), false, 0);
  c->f_DroitFilAvant = p_BlocScript.f_DroitFilAvantCouture;
  c->f_DroitFilApres = p_BlocScript.f_DroitFilApresCouture;
  c->f_VariableRecouvrement = p_BlocScript.f_VariableRecouvrement;
  c->SetLinearMass(p_BlocScript.f_SeamsLinearMassKGpM);
  return c;
}

void t_arbre_zones::Script_RechercherReference(t_reference_decoupe& p_reference, T_BlocScriptDecoupe& p_BlocScript) {
  t_arbre_zones& z = *this;
  T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t type = int32_t(b.f_typeDecoupe);
  const bool etoile = type >= 12 && type <= 15, bloc = type >= 16 && type <= 19, doigts = type >= 24 && type <= 27;

  // 1. Panel delimitation while laying.
  f_OptionDelimitationPanneauPourPose = 0;
  if (etoile || doigts) {
    f_TypeDelimitationPanneauPourPose = 1;
    if (b.f_recouvrement < -1e-6f) f_OptionDelimitationPanneauPourPose = 1;
  } else {
    f_TypeDelimitationPanneauPourPose = bloc ? 2 : 0;
  }

  // 2. Working polygons.
  const int32_t n = NbCoutures();
  t_contour_zone& contour_zone = *contour();
  const bool surZone = etoile || bloc || doigts;
  auto C = t_liste_vect2::copie<t_polygone_2d>(surZone ? *contour_zone.Get_coins_projete() : get_coins_interne(n));
  auto E = t_liste_vect2::copie<t_polygone_2d>(surZone ? *contour_zone.Get_polygone_projete()
                                                        : get_contour_interne(n));

  // 3. Centre and outline mode.
  t_vect2 c{0, 0};
  bool regleDixPoints = false;
  if (C->Count() < 10) {
    float l = 0, larg = 0;
    C->GetDimensionsMax(l, larg);
    regleDixPoints = l > 1e-6f && larg < 20 * l;
  }
  if (C->Count() < 4 || regleDixPoints) c = E->GetBaryCentre();
  bool modeContour = false;
  if (C->Count() < 4 && !bloc) {
    C = t_liste_vect2::copie<t_polygone_2d>(*E);
    modeContour = true;
  }

  // 4. Orientation.
  OrientationTypeScript o;
  if (!OrientationDuTypeScript(type, o)) {
    ShowMessage("Cas non géré");
    return;
  }

  const int32_t m = NbCoinsRef(*C);
  auto coin = [&](int32_t i) { return CoinRef(*C, i); };
  auto derniereCouture = [&](t_vect2& S, t_vect2& T) {
    t_couture* s = n > 0 ? get_couture(n - 1) : nullptr;
    if (!s) return false;
    S = Script_ExtremiteCouture(*s, 0);
    T = Script_ExtremiteCouture(*s, 1);
    return true;
  };
  const bool premiereRecherche = !p_reference.f_initialisee || p_reference.f_nouveauBloc;
  t_vect2 depart{0, 0}, second{0, 0};
  int32_t iCoinDepart = -1;

  auto fermer = [&]() {
    // 12. Direction and closing.
    if (!p_reference.f_initialisee && !b.f_oldReferenceDefined) {
      b.f_oldReferenceDirection = depart;
      b.f_oldReferenceDefined = true;
    }
    t_vect2 s = depart;
    if (doigts) s = sr::Add(s, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
    const t_vect2 ds = sr::Sub(second, s);
    t_vect2 v{-ds[1], ds[0]};
    const t_vect2 vers = p_reference.f_initialisee ? p_reference.f_direction : sr::Sub(c, depart);
    if (sr::Dot(v, vers) < 0) v = sr::Mul(v, -1);
    p_reference.f_direction = sr::Unit(v);
    p_reference.f_initialisee = true;
    p_reference.f_nouveauBloc = false;
    p_reference.f_blocScriptCorresp = &b;
    // 13. Grain reference of patch blocks.
    if (!bloc) {
      f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = 0;
      f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = {0, 0};
    } else {
      const t_polygone_2d& R = *contour_zone.Get_polygone_projete();
      const t_liste_indice* ic = contour_zone.indices_coins();
      int32_t idx = ic && iCoinDepart >= 0 && iCoinDepart < ic->Count() ? ic->get_valeur(iCoinDepart) : -1;
      t_vect2 pt = idx >= 0 && idx < R.Count() ? R.get_element(idx) : depart;
      if (std::fabs(b.f_CenterVerticalOffset) > 1e-6f || std::fabs(b.f_CenterHorizontalOffset) > 1e-6f) {
        idx = std::max(R.Rechercher_indice_point_le_plus_proche(
                           sr::Add(p_reference.f_point, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset}), true),
                       0);
        pt = R.Count() > 0 ? R.get_element(idx) : depart;
      }
      f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose = idx;
      f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose = pt;
    }
    f_IndicePointDansContourProjetePourReferencePanneauPourPose2 =
        f_IndicePointDansContourProjetePourReferenceDroitFilPanneauPourPose;
    f_PointDansContourProjetePourReferencePanneauPourPose2 = f_PointDansContourProjetePourReferenceDroitFilPanneauPourPose;
  };
  auto poserPolyligne = [&]() {
    p_reference.f_point = depart;
    p_reference.f_polygone->vider();
    p_reference.f_polygone->Ajouter(depart);
    p_reference.f_polygone->Ajouter(second);
  };
  auto suiteCoutures = [&]() {
    t_vect2 S, T;
    if (!derniereCouture(S, T)) return false;
    depart = coin(PlusProcheRef(*C, S));
    second = coin(PlusProcheRef(*C, T));
    return true;
  };

  // 5. Custom blocks.
  if (type == TD_Custom) {
    if (premiereRecherche || !suiteCoutures()) {
      const t_polygone_2d& K = *contour_zone.Get_coins_projete();
      const int32_t k = K.Count();
      if (b.f_indiceCoinDepart1 >= k - 1) b.f_indiceCoinDepart1 = b.f_indiceCoinDepart2 != 0 ? 0 : k - 2;
      if (b.f_indiceCoinDepart2 >= k - 1) b.f_indiceCoinDepart2 = b.f_indiceCoinDepart1 == 0 ? k - 2 : 0;
      depart = CoinRef(K, b.f_indiceCoinDepart1);
      second = CoinRef(K, b.f_indiceCoinDepart2);
    }
    poserPolyligne();
    fermer();
    return;
  }

  // 6. sr::Cross-cut blocks.
  if (type == TD_CrossCut || type == TD_AdvancedCrossCut) {
    if (premiereRecherche || !suiteCoutures()) {
      int32_t d = b.f_indiceDirectionCrossCut;
      if (d < 0 || d > 16) {
        // No direction: no reference, so the cross-cut searches lay nothing.
        p_reference.f_polygone->vider();
        return;
      }
      t_couture* fibre = d == 16 && NbCourbeStringSail() > 0 ? get_courbeStringSail(0) : nullptr;
      const t_polygone_3d* fibre3d = fibre && fibre->polygone3d().Count() > 1 ? &fibre->polygone3d() : nullptr;
      if (d == 16 && !fibre3d) d = 12;
      t_vect3 A3{}, B3{};
      if (d == 16) {
        A3 = fibre3d->premier();
        B3 = fibre3d->dernier();
      } else if (t_skeleton* sk = SkeletonDeLaZone()) {
        TriangleCrossCutRef(sk->GetTriangle(), d, A3, B3);
      }
      const t_vect2 A = contour_zone.Projeter_Point3d_Sur_PlanRef(A3), B = contour_zone.Projeter_Point3d_Sur_PlanRef(B3);
      const t_vect2 u = sr::Sub(B, A);
      const float uu = sr::Dot(u, u);
      float meilleur = 1e8f;
      depart = A;
      for (int32_t i = 0; i < C->Count() && uu > 0; ++i) {
        const t_vect2 X = sr::Add(A, sr::Mul(u, sr::Dot(sr::Sub(C->get_element(i), A), u) / uu));
        const float mesure = std::fabs(sr::Dot(u, sr::Sub(X, A)));
        if (mesure < meilleur) meilleur = mesure, depart = X;
      }
      second = sr::Add(depart, {u[1], -u[0]});
      if (d >= 12) {
        // The edge the seams fan along, lengthened so that the fan covers the zone.
        auto fan = std::make_unique<t_polygone_2d>();
        const t_polygone_3d* bord = fibre3d;
        if (!bord) {
          if (t_skeleton* sk = SkeletonDeLaZone()) {
            t_Contour& c = sk->contour();
            bord = d == 12 ? &c.Polygone_chute() : d == 13 ? &c.Polygone_guindant()
                 : d == 14 ? &c.Polygone_bordure() : &c.Polygone_corne();
          }
        }
        if (bord && bord->Count() > 1) {
          for (const t_vect3& p : bord->Items()) fan->Ajouter(contour_zone.Projeter_Point3d_Sur_PlanRef(p));
        } else {
          fan->Ajouter(A);
          fan->Ajouter(B);
        }
        if (fan->Count() > 1) {
          const int32_t k = fan->Count();
          fan->set_element(0, sr::Add(fan->get_element(0), sr::Mul(sr::Unit(sr::Sub(fan->get_element(0), fan->get_element(1))), 5)));
          fan->set_element(k - 1, sr::Add(fan->get_element(k - 1),
                                      sr::Mul(sr::Unit(sr::Sub(fan->get_element(k - 1), fan->get_element(k - 2))), 5)));
        }
        p_reference.f_PolygoneFanProjete = std::move(fan);
      }
    }
    poserPolyligne();
    fermer();
    return;
  }

  // 7. Start corner.
  int32_t iDepart = 0, iSecond = -1;
  t_vect2 S{}, T{};
  const bool aDerniere = derniereCouture(S, T);
  if (o.eventail && p_reference.f_initialisee && !p_reference.f_nouveauBloc && aDerniere) {
    if (type <= 3 || (type >= 8 && type <= 11)) {
      const bool sPlusProche = sr::Dist2(S, p_reference.f_point) <= sr::Dist2(T, p_reference.f_point);
      iDepart = PlusProcheRef(*C, sPlusProche ? S : T);
      iSecond = PlusProcheRef(*C, sPlusProche ? T : S);
    } else {
      iDepart = PlusProcheRef(*C, p_reference.f_point);
    }
  } else {
    const bool compatible = !p_reference.f_nouveauBloc ||
                            (p_reference.f_initialisee && p_reference.f_blocScriptCorresp &&
                             p_reference.f_blocScriptCorresp->f_typeDecoupe == b.f_typeDecoupe);
    if (n == 0 || !aDerniere || (p_reference.f_nouveauBloc && !compatible)) {
      const float cible = o.haut ? (o.droite ? sr::kPi / 4 : 3 * sr::kPi / 4) : (o.droite ? 7 * sr::kPi / 4 : 5 * sr::kPi / 4);
      std::vector<int32_t> candidats;
      for (int32_t i = 0; i < m; ++i) {
        const t_vect2 K = coin(i);
        if ((K[1] > c[1]) == o.haut && (K[0] > c[0]) == o.droite) candidats.push_back(i);
      }
      if (candidats.empty())
        for (int32_t i = 0; i < m; ++i) {
          const t_vect2 K = coin(i);
          if ((K[1] > c[1]) == o.haut || (K[0] > c[0]) == o.droite) candidats.push_back(i);
        }
      float meilleur = 0;
      bool trouve = false;
      for (int32_t i : candidats) {
        const t_vect2 K = coin(i), P = coin(i == 0 ? m - 1 : i - 1), Q = coin(i + 1 >= m ? 0 : i + 1);
        float score;
        if (C->Count() > 3) {
          const float aP = sr::Angle0_2Pi(sr::Sub(P, K)), aQ = sr::Angle0_2Pi(sr::Sub(Q, K));
          const float bis = (aP + aQ) / 2;
          float oppose = bis - sr::kPi;
          if (oppose < 0) oppose += 2 * sr::kPi;
          const float L = std::max(sr::Norm(sr::Sub(P, K)), sr::Norm(sr::Sub(Q, K)));
          const t_vect2 sonde = sr::Sub(K, sr::Mul({std::cos(bis), std::sin(bis)}, 0.001f * L));
          const bool dedans = (regleDixPoints ? *E : *C).est_interieur(sonde);
          score = dedans ? std::fabs(bis - cible) : std::fabs(oppose - cible);
          float ouverture = aQ - aP;
          if (ouverture < 0) ouverture += 2 * sr::kPi;
          if (std::fabs(ouverture - sr::kPi) < 0.0349f) score = 1e10f;
        } else {
          score = std::fabs(sr::Angle0_2Pi(sr::Sub(K, P)) - cible);
        }
        if (!trouve || score < meilleur) meilleur = score, iDepart = i, trouve = true;
      }
    } else if (doigts) {
      iDepart = PlusProcheRef(*C, p_reference.f_point);
    } else {
      const t_vect2 ref = p_reference.f_polygone->Count() > 1
                              ? sr::Sub(p_reference.f_polygone->dernier(), p_reference.f_polygone->premier())
                              : t_vect2{0, 0};
      const bool contre = sr::Dot(sr::Unit(sr::Sub(T, S)), ref) < 0;
      iDepart = PlusProcheRef(*C, contre ? T : S);
      iSecond = PlusProcheRef(*C, contre ? S : T);
    }
  }
  if (m > 0 && iDepart >= m) iDepart = 0;

  // 8. Keep the first run's start corner.
  if (!p_reference.f_initialisee && b.f_oldReferenceDefined && m > 0) {
    const t_vect2 ancien = b.f_oldReferenceDirection;
    float angle = AngleEntreRef(coin(iDepart), ancien);
    if (angle > sr::kPi / 2) {
      const int32_t base = iDepart;
      for (int32_t j : {base + 1 >= m ? 0 : base + 1, base == 0 ? m - 1 : base - 1}) {
        const float a = AngleEntreRef(coin(j), ancien);
        if (a < angle) angle = a, iDepart = j;
      }
    }
  }
  const t_vect2 coinDepart = coin(iDepart);
  iCoinDepart = iDepart;
  depart = coinDepart;

  // 9. Centre of reference.
  b.f_CentreReference = Script_PointSurSurface(z, depart);

  const int32_t iPrec = iDepart == 0 ? std::max(m - 1, 0) : iDepart - 1;
  const int32_t iSuiv = iDepart + 1 >= m ? 0 : iDepart + 1;

  // 10. Finger start.
  if (doigts && !modeContour && m > 0) {
    const float W = LargeurDoigtsRef(z, b, coinDepart, coin(iPrec));
    const t_vect3 d3 = Script_PointSurSurface(z, coinDepart);
    if (W > sr::Dist3(d3, Script_PointSurSurface(z, coin(iPrec))))
      depart = sr::Mul(sr::Add(coinDepart, coin(iPrec)), 0.5f);
    else if (W > sr::Dist3(d3, Script_PointSurSurface(z, coin(iSuiv))))
      depart = sr::Mul(sr::Add(coinDepart, coin(iSuiv)), 0.5f);
  }

  // 11. Reference polyline and second point.
  p_reference.f_point = depart;
  if (!bloc) {
    p_reference.f_polygone->vider();
    p_reference.f_polygone->Ajouter(depart);
  } else if (p_reference.f_nouveauBloc) {
    p_reference.f_polygone->vider();
    p_reference.f_polygone->Ajouter(coin(m - 1));
  }
  const bool autreBloc = p_reference.f_nouveauBloc && p_reference.f_blocScriptCorresp &&
                         p_reference.f_blocScriptCorresp->f_typeDecoupe != b.f_typeDecoupe;
  if (EstEtoileOuDoigtsRef(type) && n > 0 && aDerniere && !autreBloc) {
    const t_vect2 g = sr::Add(depart, {b.f_CenterHorizontalOffset, b.f_CenterVerticalOffset});
    second = sr::Dist2(S, g) > sr::Dist2(T, g) ? S : T;
  } else if (iSecond >= 0) {
    second = coin(iSecond);
  } else {
    t_vect2 P = coin(iPrec), Q = coin(iSuiv);
    float W = -1;
    if (doigts) {
      W = LargeurDoigtsRef(z, b, p_reference.f_point, coin(iPrec));
    } else if (type <= 3) {
      if (b.f_typeSeparationZone == 1) {
        W = b.f_largeurPanneau;
      } else {
        float dmax = 0;
        for (int32_t i = 0; i < C->Count(); ++i) dmax = std::max(dmax, sr::Norm(sr::Sub(C->get_element(i), depart)));
        W = dmax / 5;
      }
    }
    if (W >= 0 && m > 0) {
      const t_vect3 d3 = Script_PointSurSurface(z, coinDepart);
      P = PointADistanceSurSurface(*C, iDepart, false, d3, W, modeContour);
      Q = PointADistanceSurSurface(*C, iDepart, true, d3, W, modeContour);
    }
    const t_vect2 eP = sr::Sub(P, depart), eQ = sr::Sub(Q, depart);
    if (p_reference.f_initialisee) {
      auto normale = [&](const t_vect2& e) {
        t_vect2 v = sr::Unit({-e[1], e[0]});
        return sr::Dot(v, p_reference.f_direction) < 0 ? sr::Mul(v, -1) : v;
      };
      second = sr::Dot(normale(eP), p_reference.f_direction) > sr::Dot(normale(eQ), p_reference.f_direction) ? P : Q;
    } else {
      const float a = sr::AngleSigne(eP, eQ);
      second = (o.inverse && a > 0) || (!o.inverse && a < 0) ? P : Q;
    }
  }
  if (!bloc) p_reference.f_polygone->Ajouter(second);
  if (type >= 8 && type <= 11 && !p_reference.f_initialisee &&
      (std::fabs(b.f_CenterVerticalOffset) > 1e-6f || std::fabs(b.f_CenterHorizontalOffset) > 1e-6f) && m > 0) {
    // Slide the second point along the straight run of the outline it stands on.
    t_vect2 p = sr::Unit(sr::Sub(second, p_reference.f_point));
    p = sr::Mul(p, std::fabs(p[0]) < std::fabs(p[1]) ? b.f_CenterVerticalOffset : b.f_CenterHorizontalOffset);
    int32_t j = PlusProcheRef(*C, second);
    if (j >= m) j = 0;
    for (int32_t garde = 0; garde < m && std::fabs(C->AngleAuPoint(j, true, true)) < 0.0872665f; ++garde) {
      const int32_t jn = j + 1 >= m ? 0 : j + 1, jp = j == 0 ? m - 1 : j - 1;
      const float an = sr::Dot(sr::Sub(coin(jn), coin(j)), p), ap = sr::Dot(sr::Sub(coin(jp), coin(j)), p);
      if (an <= 0 && ap <= 0) break;
      j = an >= ap ? jn : jp;
      second = coin(j);
    }
    if (p_reference.f_polygone->Count() > 1) p_reference.f_polygone->set_element(1, second);
  }
  if (bloc && p_reference.f_nouveauBloc) {
    const t_liste_indice* ic = contour_zone.indices_coins();
    const t_polygone_2d& R = *contour_zone.Get_polygone_projete();
    if (ic && m - 1 >= 0 && m - 1 < ic->Count())
      for (int32_t i = ic->get_valeur(m - 1) + 1; i < R.Count(); ++i) p_reference.f_polygone->Ajouter(R.get_element(i));
  }
  depart = p_reference.f_point;
  fermer();
}

bool t_arbre_zones::Script_RechercheCoutureNecessaire(t_reference_decoupe& p_reference,
                                                      T_BlocScriptDecoupe& p_BlocScript,
                                                      int32_t p_NbCouturesPoseesDansBloc,
                                                      bool& pv_tailleDernierPanneau_calculee) {
  if (p_BlocScript.f_typeSeparationZone != 1) return true;
  const int32_t n = NbCoutures();
  if (!f_liste_infosPanneaux) f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  while (f_liste_infosPanneaux->Count() <= n) f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
  InitialiserInfoPanneauSelonBlocScript(*f_liste_infosPanneaux->get_InfoPanneau(n), p_BlocScript, n - 1, *this);
  const float t = p_BlocScript.GetLargeurEvolutivePanneau(p_NbCouturesPoseesDansBloc);
  float w = t;
  try {
    w = Script_LargeurPanneau(*this, n, &p_reference);
  } catch (const std::exception&) {
    w = 0;
  }
  // A flattening that failed measures nothing: compare with the target itself.
  if (!(w > 0)) {
    w = t;
    ShowMessage("Panel calc. error. (-11.SPCSRS) - " + f_identificateurZone + " / " + identificateurZoneGlobal());
  }
  pv_tailleDernierPanneau_calculee = true;
  return w > t;
}

void t_arbre_zones::Script_InitialiserCorrection(const T_BlocScriptDecoupe&, t_correction_decoupe&,
                                                 t_correction_decoupe&, t_correction_decoupe&, int32_t) {}

void Script_ReglagesBlocTelsQuels(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript) {
  p_info.f_positionDroitFil = p_BlocScript.f_positionDroitFil;
  p_info.f_directionDroitFil = p_BlocScript.f_directionDroitFil;
  p_info.f_offsetAngleDroitFil = p_BlocScript.f_offsetAngleDroitFil;
  p_info.f_GroupeTissu = p_BlocScript.f_groupeTissuScript;
  p_info.f_GroupeTissuFromScript = true;
  p_info.Set_NotInTovrelScript();
  p_info.f_scriptSource = &p_BlocScript;
}

void InitialiserInfoPanneauSelonBlocScript(t_infoPanneau& p_info, T_BlocScriptDecoupe& p_BlocScript,
                                           int32_t p_indiceCouture, t_arbre_zones& p_zone) {
  const T_BlocScriptDecoupe& b = p_BlocScript;
  const int32_t type = int32_t(b.f_typeDecoupe);
  p_info.f_FlipPanel = false;
  p_info.f_positionDroitFil = b.f_positionDroitFil;
  p_info.f_directionDroitFil = b.f_directionDroitFil;
  p_info.f_offsetAngleDroitFil = b.f_offsetAngleDroitFil;
  p_info.f_GroupeTissu = b.f_groupeTissuScript;
  const bool pair = p_indiceCouture >= 0 && p_indiceCouture % 2 == 0;
  if (type >= 16 && type <= 19) {
    if (p_indiceCouture < 0) {
      if (!b.f_groupeTissuScriptSecondaire.empty()) p_info.f_GroupeTissu = b.f_groupeTissuScriptSecondaire;
    } else if (b.f_flip1Sur2 && pair) {
      p_info.f_FlipPanel = true;
    }
  } else if (type >= 8 && type <= 11 && b.f_flip1Sur2 && pair) {
    p_info.f_FlipPanel = true;
  }
  p_info.f_GroupeTissuFromScript = true;
  if (b.f_typeDecoupe == TD_TovrelDkCrossCut) {
    p_info.f_InTovrelXCutScript = true;
    p_info.f_FilmWidth = b.f_FilmWidth;
    p_info.f_FilmOverlapWidth = b.f_FilmOverlapWidth;
    p_info.f_NumberOfFilmPanelsPerSection = b.f_NumberOfFilmPanelsPerSection;
    p_info.f_SectionOutlineMargin = b.f_SectionOutlineMargin;
  } else {
    p_info.Set_NotInTovrelScript();
  }
  p_info.f_scriptSource = &p_BlocScript;
  p_info.f_QtyPanel = b.f_QtyDecoupe;
  p_info.f_ThreadPatch = b.f_ThreadPatches;
  if (b.f_flipPanels) p_info.f_FlipPanel = !p_info.f_FlipPanel;
  p_info.f_RotatePanel = b.f_RotatePanels;
  if (b.f_positionDroitFil != PDF_DEBUT_PUIS_FIN) return;

  // The grain goes to the start or the end depending on how much of the zone lies on the
  // seam's side.
  p_info.f_positionDroitFil = PDF_DEBUT;
  if (p_indiceCouture < 0 || p_indiceCouture >= p_zone.NbCoutures()) return;
  t_couture* s = p_zone.get_couture(p_indiceCouture);
  t_polygone_2d& R = *p_zone.contour()->Get_polygone_projete();
  if (!s || R.Count() < 4) return;
  auto seam = t_liste_vect2::copie<t_polygone_2d>(s->polygone2d_projection());
  int32_t ip1 = 0, ip2 = 0;
  seam->LimiterAuContour(R, ip1, ip2, true, false, false, true);
  if (seam->Count() < 2) return;
  const int32_t nR = R.Count() - 1;  // closed
  auto partie = [&](int32_t de, int32_t a) {
    auto p = std::make_unique<t_polygone_2d>();
    auto ajouter = [&](const t_vect2& v) {
      if (p->Count() == 0 || sr::Dist2(p->dernier(), v) > 1e-10f) p->Ajouter(v);
    };
    ajouter(seam->dernier());
    for (int32_t k = 0, i = de; k <= nR && i != a; ++k, i = (i + 1) % nR) ajouter(R.get_element(i));
    ajouter(R.get_element(a));
    for (int32_t i = 0; i < seam->Count(); ++i) ajouter(seam->get_element(i));
    return p;
  };
  // The seam starts on segment ip1 and ends on segment ip2.
  auto p1 = partie((ip2 + 1) % nR, ip1);
  seam->inverser();
  auto p2 = partie((ip1 + 1) % nR, ip2);
  seam->inverser();
  const bool droitePanneau0 = s->polygone2d_projection().est_a_droite(p_zone.get_contour_interne(0).GetCentreInterieur());
  t_polygone_2d* choisie = s->polygone2d_projection().est_a_droite(p1->GetCentreInterieur()) == droitePanneau0 ? p1.get()
                                                                                                              : p2.get();
  const float aire = R.GetSurface();
  const float r = aire > 1e-5f ? choisie->GetSurface() / aire : 0.0f;
  p_info.f_positionDroitFil = b.f_switchDroitFil > r ? PDF_DEBUT : PDF_FIN;
}

void Script_InfoPanneauSelonBloc(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript, int32_t p_panneau,
                                 int32_t p_indiceCouture) {
  if (p_panneau < 0) return;
  if (!p_zone.f_liste_infosPanneaux) p_zone.f_liste_infosPanneaux = std::make_unique<t_listeInfoPanneau>();
  while (p_zone.f_liste_infosPanneaux->Count() <= p_panneau)
    p_zone.f_liste_infosPanneaux->ajouter(std::make_unique<t_infoPanneau>());
  InitialiserInfoPanneauSelonBlocScript(*p_zone.f_liste_infosPanneaux->get_InfoPanneau(p_panneau), p_BlocScript,
                                        p_indiceCouture, p_zone);
}

float Script_LargeurPanneauOuSecours(t_arbre_zones& p_zone, int32_t p_panneau, t_reference_decoupe* p_reference,
                                     float p_secours, const char* p_code) {
  float largeur = 0;
  try {
    largeur = Script_LargeurPanneau(p_zone, p_panneau, p_reference);
  } catch (const std::exception&) {
    largeur = 0;
  }
  if (largeur > 0) return largeur;
  if (p_code)
    ShowMessage(std::string("Panel calc. error. (") + p_code + ") - " + p_zone.f_identificateurZone + " / " +
                p_zone.identificateurZoneGlobal());
  return p_secours;
}

void Script_AppliquerReglagesCouture(t_couture& p_couture, const T_BlocScriptDecoupe& p_BlocScript) {
  p_couture.f_couleurMaillage = p_BlocScript.f_CouleurMaillageCouture;
  p_couture.f_recouADroite = p_BlocScript.f_recouADroite;
  p_couture.f_recou2Cotes = p_BlocScript.f_recou2Cotes;
  p_couture.f_traceRecous = p_BlocScript.f_traceRecous;
  p_couture.SetLinearMass(p_BlocScript.f_SeamsLinearMassKGpM);
}

t_couture* Script_AjouterCoutureEssai(t_arbre_zones& p_zone, T_BlocScriptDecoupe& p_BlocScript,
                                      std::unique_ptr<t_couture> p_couture) {
  t_couture* essai = p_couture.get();
  Script_AppliquerReglagesCouture(*essai, p_BlocScript);
  p_zone.ajouter_couture(std::move(p_couture));
  const int32_t N = p_zone.NbCoutures();
  Script_InfoPanneauSelonBloc(p_zone, p_BlocScript, N - 1, N - 2);
  Script_InfoPanneauSelonBloc(p_zone, p_BlocScript, N, N - 1);
  p_zone.invaliderZone(INVALIDE_ALL_EXCEPT_CONTOURZONE, nullptr, PI_ALL);
  return essai;
}
