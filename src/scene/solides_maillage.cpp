// The meshes of the simple solids, in their local frames.

#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "scene/solides.h"

namespace {

// Below these counts the ring angles divide by zero: such solids build nothing.
constexpr int32_t kMinPointsCone = 3;
// The half ring divides by Npoints / 2 in whole numbers, which is 1 for 2 or 3 points but 0 for a
// single one.
constexpr int32_t kMinPointsDemiCone = 2;

t_vect3 pointSection(const t_vect2& p_section, double p_angle, float p_z) {
  t_vect2 p;
  point_ellipse_angle(p, p_section[0], p_section[1], float(p_angle));
  return {p[0], p[1], p_z};
}

// Gives consecutive node numbers: suite(4, 3) is 4, 5, 6. p_nb must not be negative, as it is cast
// to an unsigned size.
std::vector<int32_t> suite(int32_t p_premier, int32_t p_nb) {
  std::vector<int32_t> indices(static_cast<size_t>(p_nb));
  for (int32_t i = 0; i < p_nb; ++i) indices[size_t(i)] = p_premier + i;
  return indices;
}

// Scales every node about the local origin, so it must run once per build, after the last node has
// been added.
void appliquerDistorsion(t_3dFilaire& p_elt, const t_vect3& p_distorsion) {
  t_liste_vect3& noeuds = p_elt.f_Noeuds;
  for (int32_t i = 0; i < noeuds.Count(); ++i) {
    const t_vect3 n = noeuds.get_element(i);
    noeuds.set_element(i, {n[0] * p_distorsion[0], n[1] * p_distorsion[1], n[2] * p_distorsion[2]});
  }
}

}  // namespace

void t_Cone::ConstruireMaillage() {
  // The node and line numbers used below count from 0, so the build has to start from emptied
  // lists. The base ring takes nodes 0 to N - 1 and the top ring N to 2N - 1.
  invalider3D();
  const t_pCone& p = *f_pCone;
  const int32_t N = p.Npoints;
  if (N >= kMinPointsCone) {
    for (int32_t i = 0; i < N; ++i)
      Allouer_Noeud(pointSection(p.SectionBase, 2 * std::numbers::pi * i / N, 0));
    std::vector<int32_t> anneau = suite(0, N);
    anneau.push_back(0);
    Allouer_maille(anneau);

    for (int32_t i = 0; i < N; ++i)
      Allouer_Noeud(pointSection(p.SectionSommet, 2 * std::numbers::pi * i / N, p.Longueur));
    anneau = suite(N, N);
    anneau.push_back(N);
    Allouer_maille(anneau);

    faireFacettes_entreMailles(0, 1, false, false, false, false, 0);

    // The base cap: two half rings meeting at the middle node.
    const int32_t demi = N / 2;
    Allouer_maille(suite(0, demi + 1));
    std::vector<int32_t> retour{0};
    // Walks the ring backwards from node 0, giving as many nodes as the first half. N = 6 pairs 0,
    // 1, 2, 3 with 0, 5, 4, 3; N = 5 pairs 0, 1, 2 with 0, 4, 3, which end on neighbouring nodes.
    for (int32_t i = N - 1; i >= N - demi; --i) retour.push_back(i);
    const int32_t ligneRetour = Allouer_maille(retour);
    // The halves are addressed as the last two lines, so nothing may be allocated between them.
    faireFacettes_entreMailles(ligneRetour - 1, ligneRetour, false, false, false, false, 0);

    for (int32_t i = 0; i < N; ++i) Allouer_maille({i, i + N});
    appliquerDistorsion(*this, p.distorsion);
  }
  // Set even when there were too few points, so an empty mesh also counts as built.
  f_maillage_Ok = true;
}

void t_DemiCone::ConstruireMaillage() {
  invalider3D();
  const t_pCone& p = *f_pCone;
  if (p.Npoints >= kMinPointsDemiCone) {
    // Half the points plus one, so that both ends of the arc are included: 8 points give M = 5 and
    // steps of 45 degrees, 7 give M = 4 and steps of 60.
    const int32_t M = p.Npoints / 2 + 1;
    for (int32_t i = 0; i < M; ++i)
      Allouer_Noeud(pointSection(p.SectionBase, std::numbers::pi * i / (M - 1), 0));
    Allouer_maille(suite(0, M));
    for (int32_t i = 0; i < M; ++i)
      Allouer_Noeud(pointSection(p.SectionSommet, std::numbers::pi * i / (M - 1), p.Longueur));
    Allouer_maille(suite(M, M));
    faireFacettes_entreMailles(0, 1, false, false, false, false, 0);

    // The cap: two halves of the base half ring, which meet on the middle node for odd M.
    const int32_t K = (M + 1) / 2;
    Allouer_maille(suite(0, K));
    std::vector<int32_t> retour;
    // For M = 5 the halves are 0, 1, 2 and 4, 3, 2; for M = 4 they are 0, 1 and 3, 2, with no
    // shared node.
    for (int32_t i = M - 1; i >= M - K; --i) retour.push_back(i);
    const int32_t ligneRetour = Allouer_maille(retour);
    faireFacettes_entreMailles(ligneRetour - 1, ligneRetour, false, false, false, false, 0);

    for (int32_t i = 0; i < M; ++i) Allouer_maille({i, i + M});
    appliquerDistorsion(*this, p.distorsion);
  }
  f_maillage_Ok = true;
}

void t_CUBE::ConstruireMaillage() {
  invalider3D();
  const t_pCube& p = *f_pCube;
  const float a1 = p.arete1, a2 = p.arete2, a3 = p.arete3;
  // Nodes 0 to 3 go round the Z = 0 face and 4 to 7 repeat that order at Z = arete3, so node i + 4
  // stands above node i. The lines and the facet table both rely on this.
  for (const t_vect3& n : {t_vect3{0, 0, 0}, t_vect3{0, a2, 0}, t_vect3{a1, a2, 0},
                           t_vect3{a1, 0, 0}, t_vect3{0, 0, a3}, t_vect3{0, a2, a3},
                           t_vect3{a1, a2, a3}, t_vect3{a1, 0, a3}})
    Allouer_Noeud(n);
  Allouer_maille({0, 1, 2, 3, 0});
  Allouer_maille({4, 5, 6, 7, 4});
  for (int32_t i = 0; i < 4; ++i) Allouer_maille({i, i + 4});
  // The order matters: the first column of kFacettes is an index into these six normals.
  for (const t_vect3& n : {t_vect3{-1, 0, 0}, t_vect3{0, 1, 0}, t_vect3{1, 0, 0},
                           t_vect3{0, -1, 0}, t_vect3{0, 0, -1}, t_vect3{0, 0, 1}})
    Allouer_Normale(n);
  // (normal; three nodes) per facet, two per face.
  constexpr int32_t kFacettes[12][4] = {{0, 0, 4, 1}, {0, 1, 4, 5}, {1, 1, 5, 2}, {1, 2, 5, 6},
                                        {2, 2, 6, 3}, {2, 3, 6, 7}, {3, 3, 7, 0}, {3, 0, 7, 4},
                                        {4, 1, 2, 3}, {4, 3, 0, 1}, {5, 4, 5, 6}, {5, 6, 7, 4}};
  // Each node is preceded by its normal, the same for the whole facet: row {1, 1, 5, 2} becomes 1,
  // 1, 1, 5, 1, 2.
  for (const auto& f : kFacettes) Allouer_facette({f[0], f[1], f[0], f[2], f[0], f[3]});
  if (p.dessinerCentre) Allouer_PointInt({a1 / 2, a2 / 2, a3 / 2});
  f_maillage_Ok = true;
}

void t_Carre::ConstruireMaillage() {
  invalider3D();
  const t_pCarre& p = *f_pCarre;
  const int32_t n = p.nbCases;
  if (n >= 1) {
    const float w = p.largeur;
    const int32_t cote = n + 1;
    // Node b * cote + e lies at step b along X and step e along Z. For n = 2 and a side of 10,
    // both run through -5, 0, 5 and node 4 is the centre.
    for (int32_t b = 0; b <= n; ++b)
      for (int32_t e = 0; e <= n; ++e)
        Allouer_Noeud({-w / 2 + float(b) * w / float(n), 0, -w / 2 + float(e) * w / float(n)});
    for (int32_t b = 0; b <= n; ++b) Allouer_maille(suite(b * cote, cote));
    for (int32_t e = 0; e <= n; ++e) {
      std::vector<int32_t> ligne;
      // Lines across the first set step by cote: for n = 2 and e = 1 the nodes are 1, 4, 7.
      for (int32_t b = 0; b <= n; ++b) ligne.push_back(e + b * cote);
      Allouer_maille(ligne);
    }
    // The square is flat, so every facet shares this one normal, number 0.
    Allouer_Normale({0, 1, 0});
    if (!p.GrilleSeule) {
      for (int32_t b = 0; b < n; ++b)
        for (int32_t e = 0; e < n; ++e) {
          const int32_t v = b * cote + e;
          // w2 is the node facing v on the next line, not a width. For n = 2 the first cell has v
          // = 0 and w2 = 3, and splits into 0, 1, 3 and 1, 4, 3.
          const int32_t w2 = v + cote;
          Allouer_facette({0, v, 0, v + 1, 0, w2});
          Allouer_facette({0, v + 1, 0, w2 + 1, 0, w2});
        }
    }
  }
  f_maillage_Ok = true;
}
