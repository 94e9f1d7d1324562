// The mesh element's building primitives: nodes, interior points and their colours,
// normals, mesh lines, single facets and facet strips between two mesh lines.

#include <vector>

#include "foundation/ke_math.h"
#include "scene/filaire3d.h"

namespace {

// Default distance under which two strip points count as coincident.
constexpr float kSeuilPtsConfondusDefautFilaire3dBuild = 1e-6f;
// A strip facet whose raw cross product is below this on every axis has no direction
// of its own; it takes the nearest valid normal.
constexpr float kSeuilNormaleNulle = 1e-6f;

t_vect3 moinsFilaire3dBuild(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// Appends the node to p_noeuds and its colours to the four lists (through their
// getters, so that they are created on first use).
template <class Ambiante, class Diffuse, class Speculaire, class Emission>
void allouerAvecCouleur(t_liste_vect3& p_noeuds, const t_vect3& p_vect3, const t_coulRGB& p_color,
                        const t_coul4Byte& p_coulSpec, bool p_AddCoulDiffAndEmis,
                        bool p_AddCoulSpec, const std::unique_ptr<t_liste_coul4Byte>& p_ambiante,
                        const std::unique_ptr<t_liste_coul4Byte>& p_diffuse, Ambiante ambiante,
                        Diffuse diffuse, Speculaire speculaire, Emission emission) {
  // The node is stored whatever the flags say; only its colours are optional. Since the value
  // returned by ajouter is dropped here, a caller that needs the index works it out from the count
  // afterwards.
  p_noeuds.ajouter(p_vect3);
  const int32_t A = p_ambiante ? p_ambiante->Count() : 0;
  const int32_t D = p_diffuse ? p_diffuse->Count() : 0;
  // Diffuse and emission are added only while the diffuse list is as long as the ambient one, both
  // counted before this item; an absent list counts as 0. With 3 ambient and 2 diffuse entries,
  // item 3 would land at diffuse index 2 and colour the wrong item, so both are skipped and the
  // drawing falls back on the ambient colour.
  const bool enPhase = p_AddCoulDiffAndEmis && A == D;
  const t_coul4Byte couleur{p_color.R, p_color.G, p_color.B, 255};
  ambiante().ajouter(couleur);
  if (enPhase) diffuse().ajouter(couleur);
  if (p_AddCoulSpec) speculaire().ajouter(p_coulSpec);
  if (enPhase) emission().ajouter({0, 0, 0, 0});
}

}  // namespace

int32_t t_3dFilaire::Allouer_Noeud(const t_vect3& p_vect3) { return f_Noeuds.ajouter(p_vect3); }

// Node and colours go in together so that a colour's index matches its node's. The drawing uses
// node colours only when the ambient list has exactly as many entries as there are nodes, so one
// node added through Allouer_Noeud turns them off for the whole element.
int32_t t_3dFilaire::Allouer_NoeudWithColor(const t_vect3& p_vect3, const t_coulRGB& p_color,
                                            const t_coul4Byte& p_coulSpec,
                                            bool p_AddCoulDiffAndEmis, bool p_AddCoulSpec) {
  allouerAvecCouleur(
      f_Noeuds, p_vect3, p_color, p_coulSpec, p_AddCoulDiffAndEmis, p_AddCoulSpec,
      f_ListeCoulAmbiantesNoeuds, f_ListeCoulDiffusesNoeuds,
      [this]() -> t_liste_coul4Byte& { return ListeCoulAmbiantesNoeuds(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulDiffusesNoeuds(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulSpeculairesNoeuds(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulEmissionsNoeuds(); });
  // The node was appended last, so its index is the new count less one: 0 for the first node.
  return f_Noeuds.Count() - 1;
}

void t_3dFilaire::Allouer_PointInt(const t_vect3& p_vect3) { f_PointsInt.ajouter(p_vect3); }

void t_3dFilaire::Allouer_PointIntWithColor(const t_vect3& p_vect3, const t_coulRGB& p_color,
                                            const t_coul4Byte& p_coulSpec,
                                            bool p_AddCoulDiffAndEmis, bool p_AddCoulSpec) {
  allouerAvecCouleur(
      f_PointsInt, p_vect3, p_color, p_coulSpec, p_AddCoulDiffAndEmis, p_AddCoulSpec,
      f_ListeCoulAmbiantesPointsInt, f_ListeCoulDiffusesPointsInt,
      [this]() -> t_liste_coul4Byte& { return ListeCoulAmbiantesPointsInt(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulDiffusesPointsInt(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulSpeculairesPointsInt(); },
      [this]() -> t_liste_coul4Byte& { return ListeCoulEmissionsPointsInt(); });
}

int32_t t_3dFilaire::Allouer_Normale(const t_vect3& p_vect3) { return f_Normales.ajouter(p_vect3); }

// The indices are stored as given. They must name existing nodes by the time
// faireFacettes_entreMailles reads the line, because it fetches the nodes through them directly.
int32_t t_3dFilaire::Allouer_maille(const std::vector<int32_t>& p_indices) {
  auto ligne = std::make_unique<t_liste_entiers>();
  ligne->AssignValues(p_indices);
  return f_Mailles.Ajouter_liste(std::move(ligne));
}

// A facet row alternates a normal index and a node index, as in {k, n1, k, n2, k, n3}. The drawing
// walks it in pairs, so a row in another layout would mix normals with nodes.
void t_3dFilaire::Allouer_facette(const std::vector<int32_t>& p_indices) {
  auto ligne = std::make_unique<t_liste_entiers>();
  ligne->AssignValues(p_indices);
  f_facettes.Ajouter_liste(std::move(ligne));
}

void t_3dFilaire::faireFacette(int32_t p_iNoeud1, int32_t p_iNoeud2, int32_t p_iNoeud3,
                               const t_coulRGB& p_SpecificColor, bool p_UseSpecificColor,
                               bool p_AddCoulDiffAndEmisAndSpec) {
  // An index outside the node list abandons the facet before anything is appended, so neither a
  // normal nor a colour is left without its facet.
  const int32_t nb = f_Noeuds.Count();
  for (int32_t i : {p_iNoeud1, p_iNoeud2, p_iNoeud3})
    if (i < 0 || i >= nb) return;
  const t_vect3 N1 = f_Noeuds.get_element(p_iNoeud1);
  t_vect3 u = moinsFilaire3dBuild(f_Noeuds.get_element(p_iNoeud2), N1);
  t_vect3 v = moinsFilaire3dBuild(f_Noeuds.get_element(p_iNoeud3), N1);
  normer_3d(u);
  normer_3d(v);
  const t_vect3 moinsV{-v[0], -v[1], -v[2]};
  // With both edges at unit length, equal or opposite vectors mean three nodes in line, and a null
  // edge means two nodes in one place. In both cases the cross product would have no direction, so
  // no facet is made.
  if (points_confondus_3d_eps(u, v) || points_confondus_3d_eps(u, moinsV) ||
      vecteur_nul_3d_eps(u) || vecteur_nul_3d_eps(v))
    return;
  t_vect3 n;
  // The product is v x u, not u x v. For nodes (0,0,0), (1,0,0), (0,1,0) it gives (0,0,-1), so the
  // normal points to the side from which the nodes run clockwise. The strip facets follow the same
  // convention.
  produit_vectoriel_3d(v, u, n);
  normer_3d(n);
  const int32_t k = Allouer_Normale(n);
  Allouer_facette({k, p_iNoeud1, k, p_iNoeud2, k, p_iNoeud3});
  // Facet colours are matched to facets by position in the lists. A coloured facet keeps its own
  // colour only if each facet before it also added one.
  if (!p_UseSpecificColor) return;
  const t_coul4Byte couleur{p_SpecificColor.R, p_SpecificColor.G, p_SpecificColor.B, f_couleurAlpha};
  ListeCoulAmbiantesFacettes().ajouter(couleur);
  if (p_AddCoulDiffAndEmisAndSpec) {
    ListeCoulDiffusesFacettes().ajouter(couleur);
    // The specular entry is a fixed colour that does not depend on p_SpecificColor; only its alpha
    // follows the element.
    ListeCoulSpeculairesFacettes().ajouter({50, 200, 50, f_couleurAlpha});
    ListeCoulEmissionsFacettes().ajouter({0, 0, 0, 0});
  }
}

// Joins two mesh lines rank by rank: each pair of neighbouring ranks gives a four-sided cell with
// A and B on the previous rank, C and D on the current one, cut into two triangles. Normals too
// small to have a direction are noted on the way and replaced at the end, once the whole strip is
// known.
void t_3dFilaire::faireFacettes_entreMailles(int32_t p_i_maille1, int32_t p_i_maille2,
                                             bool p_sensInverse, bool p_symetrieFacettes,
                                             bool p_maillesFermees,
                                             bool p_nePasGenererFacettesAvecPtsConfondus,
                                             float p_seuilPtsConfondus) {
  const float s = p_seuilPtsConfondus > 0 ? p_seuilPtsConfondus : kSeuilPtsConfondusDefautFilaire3dBuild;
  // Swapping the lines exchanges A with B and C with D, which turns every facet over. With A
  // (0,0,0), B (0,1,0), C (1,0,0) the first normal is (0,0,-1); after the swap it is (0,0,1).
  if (p_sensInverse) std::swap(p_i_maille1, p_i_maille2);
  const t_liste_entiers* L1 = f_Mailles.Get_liste(p_i_maille1);
  const t_liste_entiers* L2 = f_Mailles.Get_liste(p_i_maille2);
  if (L1 == nullptr || L2 == nullptr || L1->Count() == 0 || L2->Count() == 0) return;
  // The line that comes first after the swap sets the number of ranks, and the other is read at
  // the same ranks, so it must have at least as many entries. A single rank gives no facet.
  const int32_t n = L1->Count();
  // With p_symetrieFacettes the cells past this rank are cut along the other diagonal. For n = 5,
  // mid is 2: cells 1 and 2 are cut along B-C, cells 3 and 4 along A-D, so the strip mirrors about
  // its middle.
  const int32_t mid = (n - 1) / 2;

  std::vector<int32_t> normalesNulles;
  // Appends the facet (v1, v2, v3) whose normal is the raw cross product, unless the
  // option skips facets with a null edge.
  auto creer = [&](const t_vect3& normaleBrute, const t_vect3& e1, const t_vect3& e2,
                   const t_vect3& e3, int32_t v1, int32_t v2, int32_t v3) {
    // The test comes before the normal is allocated, so a skipped facet leaves no unused normal
    // behind.
    if (p_nePasGenererFacettesAvecPtsConfondus &&
        (vecteur_nul_3d(e1, s) || vecteur_nul_3d(e2, s) || vecteur_nul_3d(e3, s)))
      return;
    t_vect3 normale = normaleBrute;
    // The raw product is tested because normalising would hide its length. The count taken here is
    // the index that the normal receives just below; it is stored even when null so that the facet
    // row has an index to refer to.
    if (vecteur_nul_3d(normale, kSeuilNormaleNulle)) normalesNulles.push_back(f_Normales.Count());
    normer_3d(normale);
    const int32_t k = Allouer_Normale(normale);
    Allouer_facette({k, v1, k, v2, k, v3});
  };
  auto croix = [](const t_vect3& p, const t_vect3& q) {
    t_vect3 r;
    produit_vectoriel_3d(p, q, r);
    return r;
  };

  t_vect3 A = f_Noeuds.get_element(L1->get_valeur(0));
  t_vect3 B = f_Noeuds.get_element(L2->get_valeur(0));
  for (int32_t r = 1; r < n; ++r) {
    // A closed line closes on its first node instead of its last entry.
    const int32_t j = (p_maillesFermees && r == n - 1) ? 0 : r;
    const int32_t a = L1->get_valeur(r - 1);
    const int32_t b = L2->get_valeur(r - 1);
    const int32_t c = L1->get_valeur(j);
    const int32_t d = L2->get_valeur(j);
    const t_vect3 C = f_Noeuds.get_element(c);
    const t_vect3 D = f_Noeuds.get_element(d);
    if (p_symetrieFacettes && r > mid) {
      creer(croix(moinsFilaire3dBuild(D, B), moinsFilaire3dBuild(A, B)), moinsFilaire3dBuild(D, B), moinsFilaire3dBuild(A, B), moinsFilaire3dBuild(A, D), b, a, d);
      creer(croix(moinsFilaire3dBuild(A, C), moinsFilaire3dBuild(D, C)), moinsFilaire3dBuild(A, C), moinsFilaire3dBuild(D, C), moinsFilaire3dBuild(D, A), c, d, a);
    } else {
      // The first and last vertices of each row lie at the two ends of an outer edge, and the
      // second and third on the diagonal. The wire drawing leaves out the edge between the second
      // and third, so reordering these vertices would make the diagonals appear there.
      creer(croix(moinsFilaire3dBuild(B, A), moinsFilaire3dBuild(C, A)), moinsFilaire3dBuild(B, A), moinsFilaire3dBuild(C, A), moinsFilaire3dBuild(C, B), a, c, b);
      creer(croix(moinsFilaire3dBuild(C, D), moinsFilaire3dBuild(B, D)), moinsFilaire3dBuild(C, D), moinsFilaire3dBuild(B, D), moinsFilaire3dBuild(B, C), d, b, c);
    }
    // The current rank becomes the previous one, so each node is fetched once per line.
    A = C;
    B = D;
  }

  // Each null normal copies the nearest one that is not null, the lower index first.
  if (normalesNulles.empty()) return;
  // The search covers the element's whole normal list, so a null normal at the start of this strip
  // can borrow from a facet built earlier.
  const int32_t nbNormales = f_Normales.Count();
  std::vector<bool> estNulle(size_t(nbNormales), false);
  for (int32_t p : normalesNulles) estNulle[size_t(p)] = true;
  // The nearest valid index on each side, found in two passes: a search per null normal
  // would be quadratic when most normals are null.
  std::vector<int32_t> precedente(size_t(nbNormales), -1), suivante(size_t(nbNormales), -1);
  for (int32_t i = 0, derniere = -1; i < nbNormales; ++i) {
    // The entry is written before derniere moves on, so a normal never counts as its own
    // neighbour. With valid normals at 0 and 3 only, precedente is -1, 0, 0, 0.
    precedente[size_t(i)] = derniere;
    if (!estNulle[size_t(i)]) derniere = i;
  }
  for (int32_t i = nbNormales - 1, derniere = -1; i >= 0; --i) {
    suivante[size_t(i)] = derniere;
    if (!estNulle[size_t(i)]) derniere = i;
  }
  for (int32_t p : normalesNulles) {
    const int32_t avant = precedente[size_t(p)], apres = suivante[size_t(p)];
    int32_t q = avant;
    // The later neighbour wins only when strictly nearer. With valid normals at 0 and 3, null
    // normal 1 copies 0 (distance 1 against 2) and null normal 2 copies 3; an equal distance keeps
    // the lower index.
    if (q < 0 || (apres >= 0 && apres - p < p - avant)) q = apres;
    // Sources are never themselves in normalesNulles, so the order of the replacements does not
    // matter. If the element has no valid normal at all, q stays at -1 and the null ones remain.
    if (q >= 0) f_Normales.set_element(p, f_Normales.get_element(q));
  }
}
