// The import of a mesh to develop from a wire mesh, and its display exports.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"
#include "sail/flat/developpement_maillage.h"

namespace {

// Facets between two wire lines: no reversal, no symmetry, open lines, coincident points
// allowed, default threshold. A second line shorter than the first would make the facet
// routine fail: those two lines get no facets.
void facettesEntreLignes(t_3dFilaire& p_filaire, int32_t p_ligne1, int32_t p_ligne2) {
  if (p_filaire.f_Mailles.GET_count(p_ligne2) < p_filaire.f_Mailles.GET_count(p_ligne1)) return;
  p_filaire.faireFacettes_entreMailles(p_ligne1, p_ligne2, /*p_sensInverse=*/false,
                                       /*p_symetrieFacettes=*/false, /*p_maillesFermees=*/false,
                                       /*p_nePasGenererFacettesAvecPtsConfondus=*/false,
                                       /*p_seuilPtsConfondus=*/-1);
}

// The node indices of every record of a row.
std::vector<int32_t> indicesLigne(const t_liste_Infopoint& p_ligne) {
  std::vector<int32_t> indices;
  indices.reserve(size_t(p_ligne.Count()));
  for (int32_t i = 0; i < p_ligne.Count(); ++i) indices.push_back(p_ligne.get_element(i).numero);
  return indices;
}

// The first row of each zone, and one past its last.
struct t_plageZone {
  int32_t debut;
  int32_t fin;
};

std::vector<t_plageZone> plagesZones(const t_liste_entiers& p_infoZones) {
  std::vector<t_plageZone> plages;
  int32_t debut = 0;
  for (int32_t z = 0; z < p_infoZones.Count(); ++z) {
    const int32_t nb = std::max(0, p_infoZones.get_valeur(z));
    plages.push_back({debut, debut + nb});
    debut += nb;
  }
  return plages;
}

// The column whose node a triangle from an internal node runs to after column c: the
// next one (the previous one from the last column), skipping one node that coincides
// with c's. -1 when the row has no such column.
int32_t colonneVoisine(const t_liste_Infopoint& p_ligne, const t_liste_vect3& p_noeuds, int32_t p_c) {
  const int32_t nb = p_ligne.Count();
  const int32_t pas = (p_c == nb - 1) ? -1 : 1;
  int32_t voisine = p_c + pas;
  if (voisine < 0 || voisine >= nb) return -1;
  if (points_confondus_3d_eps(p_noeuds.get_element(p_ligne.get_element(voisine).numero),
                              p_noeuds.get_element(p_ligne.get_element(p_c).numero)))
    voisine += pas;
  if (voisine < 0 || voisine >= nb) return -1;
  return voisine;
}

}  // namespace

std::unique_ptr<t_3dAdevelopper> t_3dAdevelopper::importer_depuis_3dFilaire(
    t_3dFilaire& p_elt, const std::vector<int32_t>& p_infosZones) {
  auto maillage = std::make_unique<t_3dAdevelopper>();
  maillage->f_Noeuds_coutures.transfererFrom(p_elt.Noeuds());
  const t_Mat_entiers& mailles = p_elt.Mailles();
  for (int32_t m = 0; m < mailles.Count(); ++m) {
    auto ligne = std::make_unique<t_liste_Infopoint>();
    for (int32_t i = 0; i < mailles.GET_count(m); ++i)
      ligne->Ajouter_element_Infopoint(mailles.GET_valeur(m, i), 1, 1, 0, 0, -1);
    maillage->Ajouter_Maille_coutures(std::move(ligne));
  }
  for (int32_t nb : p_infosZones) maillage->ajout_infozones(nb);
  return maillage;
}

std::unique_ptr<t_3dFilaire> t_3dAdevelopper::export_3dFilaire() const {
  auto filaire = std::make_unique<t_3dFilaire>();
  filaire->f_Noeuds.transfererFrom(f_Noeuds_coutures);
  filaire->f_PointsInt.transfererFrom(f_noeuds_internes);

  // Wire line r is seam row r.
  for (int32_t r = 0; r < f_Mailles_coutures.Count(); ++r) {
    filaire->Allouer_maille(indicesLigne(*f_Mailles_coutures.GetMaille(r)));
    if (r > 0) facettesEntreLignes(*filaire, r - 1, r);
  }

  const std::vector<t_plageZone> zones = plagesZones(f_info_zones);
  const int32_t nbLignes = f_Mailles_coutures.Count();
  // Rungs across each strip, from row a + 1 to row a.
  for (const t_plageZone& zone : zones)
    for (int32_t a = zone.debut; a + 1 < zone.fin && a + 1 < nbLignes; ++a) {
      const t_liste_Infopoint& ligneA = *f_Mailles_coutures.GetMaille(a);
      const t_liste_Infopoint& ligneB = *f_Mailles_coutures.GetMaille(a + 1);
      const int32_t nb = std::min(ligneA.Count(), ligneB.Count());
      for (int32_t c = 0; c < nb; ++c)
        filaire->Allouer_maille({ligneB.get_element(c).numero, ligneA.get_element(c).numero});
    }

  // A triangle from each internal node inside a strip to the nearer row.
  for (const t_plageZone& zone : zones)
    for (int32_t a = zone.debut; a + 1 < zone.fin && a + 1 < nbLignes; ++a) {
      if (f_Mailles_coutures.GET_count(a) == 0 || f_Mailles_coutures.GET_count(a + 1) == 0) continue;
      for (int32_t i = 0; i < f_noeuds_internes.Count(); ++i) {
        const t_vect3 P = f_noeuds_internes.get_element(i);
        if (!PtEntreLesMailles(P, a, a + 1)) continue;
        float d1 = 0, d2 = 0;
        const int32_t c1 = iNoeud_plus_proche(P, a, d1);
        const int32_t c2 = iNoeud_plus_proche(P, a + 1, d2);
        const int32_t iP = filaire->Allouer_Noeud(P);
        const int32_t rangee = d2 > d1 ? a : a + 1;
        const int32_t c = d2 > d1 ? c1 : c2;
        const t_liste_Infopoint& ligne = *f_Mailles_coutures.GetMaille(rangee);
        const int32_t voisine = colonneVoisine(ligne, f_Noeuds_coutures, c);
        if (voisine < 0) continue;
        filaire->Allouer_maille({ligne.get_element(c).numero, iP, ligne.get_element(voisine).numero});
      }
    }

  filaire->f_maillage_Ok = true;
  return filaire;
}

namespace {

// One end of a zone's wire mesh: the end line from row b's end node through new copies
// of the end nodes to row a's end node, and a hidden chord with as many nodes evenly
// spread between the two row nodes, tied by facets.
void fermerExtremite(t_3dFilaire& p_filaire, const t_liste_vect3& p_noeudsCoutures,
                     const t_liste_vect3& p_noeudsExtremites, const t_liste_Infopoint& p_mailleExtremite,
                     bool p_inverser, int32_t p_noeudB, int32_t p_noeudA, bool p_dessiner) {
  const int32_t n = p_mailleExtremite.Count();
  std::vector<int32_t> ligne{p_noeudB};
  for (int32_t k = 0; k < n; ++k) {
    const int32_t e = p_inverser ? n - 1 - k : k;
    ligne.push_back(p_filaire.Allouer_Noeud(p_noeudsExtremites.get_element(p_mailleExtremite.get_element(e).numero)));
  }
  ligne.push_back(p_noeudA);
  const int32_t iLigne = p_filaire.Allouer_maille(ligne);
  p_filaire.f_Mailles_a_dessiner.ajouter(p_dessiner);

  const t_vect3 B = p_noeudsCoutures.get_element(p_noeudB);
  t_vect3 u;
  vecteur_2pts_3d(B, p_noeudsCoutures.get_element(p_noeudA), u);
  const float L = normer_3d(u);
  std::vector<int32_t> corde{p_noeudB};
  for (int32_t k = 1; k <= n; ++k) {
    t_vect3 Q;
    point_plus_vecteur_3d(B, u, Q, float(k) * L / float(n + 1));
    corde.push_back(p_filaire.Allouer_Noeud(Q));
  }
  corde.push_back(p_noeudA);
  const int32_t iCorde = p_filaire.Allouer_maille(corde);
  p_filaire.f_Mailles_a_dessiner.ajouter(false);

  // The start end is tied end line first, the finish end chord first.
  if (p_inverser)
    facettesEntreLignes(p_filaire, iCorde, iLigne);
  else
    facettesEntreLignes(p_filaire, iLigne, iCorde);
}

}  // namespace

std::unique_ptr<t_elt3d_complexe> t_3dAdevelopper::export_3dComplexe(bool p_dessinerMaillesCoutures) const {
  auto complexe = std::make_unique<t_elt3d_complexe>();
  const std::vector<t_plageZone> zones = plagesZones(f_info_zones);
  const t_liste_Infopoint vide;
  for (int32_t z = 0; z < int32_t(zones.size()); ++z) {
    const int32_t a = zones[size_t(z)].debut;
    const int32_t b = a + 1;
    const t_liste_Infopoint& ligneA = a < f_Mailles_coutures.Count() ? *f_Mailles_coutures.GetMaille(a) : vide;
    const t_liste_Infopoint& ligneB = b < f_Mailles_coutures.Count() ? *f_Mailles_coutures.GetMaille(b) : vide;

    auto filaire = std::make_unique<t_3dFilaire>();
    filaire->f_DessinerFacettesCompletement = false;
    filaire->f_maillage_Ok = true;
    filaire->SetIdentificateur(z < f_info_Panneaux.Count() ? f_info_Panneaux.Strings(z) : std::string());
    filaire->f_Noeuds.transfererFrom(f_Noeuds_coutures);
    filaire->f_PointsInt.transfererFrom(f_noeuds_internes);

    filaire->Allouer_maille(indicesLigne(ligneA));
    filaire->f_Mailles_a_dessiner.ajouter(p_dessinerMaillesCoutures);
    filaire->Allouer_maille(indicesLigne(ligneB));
    filaire->f_Mailles_a_dessiner.ajouter(p_dessinerMaillesCoutures);
    facettesEntreLignes(*filaire, 0, 1);

    // The ends need a node on each row.
    if (ligneA.Count() > 0 && ligneB.Count() > 0) {
      const int32_t debut = 2 * z;
      const int32_t fin = 2 * z + 1;
      if (f_mailles_extremites.GET_count(debut) > 0)
        fermerExtremite(*filaire, f_Noeuds_coutures, f_noeuds_extremites, *f_mailles_extremites.GetMaille(debut),
                        /*p_inverser=*/false, ligneB.get_element(0).numero, ligneA.get_element(0).numero,
                        p_dessinerMaillesCoutures);
      if (f_mailles_extremites.GET_count(fin) > 0)
        fermerExtremite(*filaire, f_Noeuds_coutures, f_noeuds_extremites, *f_mailles_extremites.GetMaille(fin),
                        /*p_inverser=*/true, ligneB.get_element(ligneB.Count() - 1).numero,
                        ligneA.get_element(ligneA.Count() - 1).numero, p_dessinerMaillesCoutures);
    }
    complexe->ajouter_element(std::move(filaire));
  }
  return complexe;
}
