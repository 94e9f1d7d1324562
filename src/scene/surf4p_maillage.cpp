// The cloth surface's sheet: corners from the anchorages, five parabolic curves, cross
// curves through the generatrix and the facet strips between consecutive lines.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "geometry/ke_courbe.h"
#include "platform/string_list.h"
#include "scene/resolution_ancrage.h"
#include "scene/surf4p.h"

namespace {

// Strip facets take the mesh element's default threshold for coincident points.
constexpr float kSeuilPtsConfondusDefautSurf4pMaillage = -1;

t_vect3 moinsSurf4pMaillage(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

t_vect3 croix(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  return r;
}

t_vect3 norme(t_vect3 v) {
  normer_3d(v);
  return v;
}

// Which way the in-sheet direction w turns from the chord.
enum class SensW { NormaleCroixCorde, CordeCroixNormale };

// A parabolic curve from S to E whose depth direction tilts by the curve's angle from
// the sheet normal n = unit(chord × ref) towards the in-sheet direction w.
std::unique_ptr<t_courbe> CourbeDuBord(const t_vect3& S, const t_vect3& E, const t_vect3& ref,
                                      SensW sens, const t_courbeSxP& p_params) {
  const t_vect3 corde = moinsSurf4pMaillage(E, S);
  const t_vect3 n = norme(croix(corde, ref));
  const t_vect3 w = norme(sens == SensW::NormaleCroixCorde ? croix(n, corde) : croix(corde, n));
  const float L = norme_3d(corde);
  const float c = std::cos(p_params.angle), s = std::sin(p_params.angle);
  const t_vect3 d{L * (c * n[0] + s * w[0]), L * (c * n[1] + s * w[1]), L * (c * n[2] + s * w[2])};
  auto courbe = std::make_unique<t_courbe_parabolik>(S, E, d);
  courbe->set_vapo(p_params.va, p_params.po);
  return courbe;
}

}  // namespace

int32_t t_Surf4P::EchantillonnerCourbe(t_courbe& p_courbe, int32_t p_nbPoints) {
  std::vector<int32_t> indices;
  indices.reserve(size_t(p_nbPoints));
  const float dernier = float(p_nbPoints - 1);
  for (int32_t k = 0; k < p_nbPoints; ++k)
    indices.push_back(Allouer_Noeud(p_courbe.Point_a(float(k) / dernier)));
  return Allouer_maille(indices);
}

void t_Surf4P::ConstruireMaillage() {
  ConstructionEnCours construction(f_enConstruction);
  if (construction.DejaEnCours()) return;
  invalider3D();
  const t_pSurf4P& p = *pSurf4P;
  if (p.NomH1.empty() || p.NomH2.empty() || p.NomB1.empty() || p.NomB2.empty()) return;

  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  auto element = [&](size_t i) { return i < elements.size() ? elements[i] : nullptr; };
  bool resolus[4];
  H1 = ResoudrePointAncrage(f_scene, element(0), p.NomH1Interne, resolus[0]);
  H2 = ResoudrePointAncrage(f_scene, element(1), p.NomH2Interne, resolus[1]);
  B1 = ResoudrePointAncrage(f_scene, element(2), p.NomB1Interne, resolus[2]);
  B2 = ResoudrePointAncrage(f_scene, element(3), p.NomB2Interne, resolus[3]);
  if (!std::all_of(std::begin(resolus), std::end(resolus), [](bool r) { return r; })) return;

  Haut = CourbeDuBord(H1, H2, moinsSurf4pMaillage(B2, H1), SensW::NormaleCroixCorde, p.Ha);
  Base = CourbeDuBord(B1, B2, moinsSurf4pMaillage(B1, H2), SensW::CordeCroixNormale, p.Ba);
  Cote1 = CourbeDuBord(H1, B1, moinsSurf4pMaillage(H1, B2), SensW::CordeCroixNormale, p.C1);
  Cote2 = CourbeDuBord(H2, B2, moinsSurf4pMaillage(B1, H2), SensW::NormaleCroixCorde, p.C2);
  Generatrice = CourbeDuBord(Haut->Point_a(p.PoGeHa), Base->Point_a(p.PoGeBa), moinsSurf4pMaillage(H1, H2),
                             SensW::NormaleCroixCorde, p.Ge);

  // Counts a line cannot hold build no sheet; too many points are cut to what it holds.
  if (p.nb_point < 2) return;
  const int32_t N = std::min(p.nb_point, kNbPointsMaxParLigne);

  EchantillonnerCourbe(*Generatrice, N);
  EchantillonnerCourbe(*Cote1, N);
  EchantillonnerCourbe(*Cote2, N);
  EchantillonnerCourbe(*Base, N);

  auto facettesAvecLaPrecedente = [&](int32_t p_ligne) {
    faireFacettes_entreMailles(p_ligne - 1, p_ligne, false, false, false, false,
                               kSeuilPtsConfondusDefautSurf4pMaillage);
  };
  // From the bottom edge up: u runs from H1 (0) to B1 (1) along side 1.
  const float nbIntervalles = float(int64_t(p.nb_cout) + 1);
  for (int32_t m = p.nb_cout; m >= 1; --m) {
    const float u = float(m) / nbIntervalles;
    const t_vect3 P = Cote1->Point_a(u);
    const t_vect3 Q = Cote2->Point_a(u);
    const t_vect3 G = Generatrice->Point_a(u);
    const t_vect3 PQ = moinsSurf4pMaillage(Q, P);
    const t_vect3 PG = moinsSurf4pMaillage(G, P);
    const float C = norme_3d(PQ);
    const t_vect3 e{PQ[0] / C, PQ[1] / C, PQ[2] / C};
    const float D = produit_scalaire_3d(e, PG);
    const float F = norme_3d(croix(e, PG));
    const float DsurC = D / C;
    const t_vect3 pied{P[0] + e[0] * C * DsurC, P[1] + e[1] * C * DsurC, P[2] + e[2] * C * DsurC};
    const t_vect3 dir = norme(moinsSurf4pMaillage(G, pied));
    t_courbe_parabolik traverse(P, Q, {C * dir[0], C * dir[1], C * dir[2]});
    traverse.set_vapo(F / C, DsurC);
    facettesAvecLaPrecedente(EchantillonnerCourbe(traverse, N));
  }
  facettesAvecLaPrecedente(EchantillonnerCourbe(*Haut, N));
}
