// The rig mesh element: its mesh rebuilt from the block and copied back into it, the
// node anchorages, copy, record, DES text and scaling.

#include "scene/maillage_rig.h"

#include <algorithm>
#include <cmath>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/des_lignes_bloc.h"

namespace {

// Facet normals are smoothed across edges turning by less than 25 degrees.
constexpr float kAngleLissageRad = 0.43633232f;

// The four bytes from value p_debut of the row; 0 where the row is shorter.
t_coul4Byte couleurDeLigne(const std::vector<int32_t>& p_ligne, size_t p_debut) {
  // A value keeps only its low 8 bits: 256 becomes 0 and -1 becomes 255. With p_debut 4, a row of
  // 6 values gives its entries 4 and 5, then two zeros.
  t_coul4Byte c{0, 0, 0, 0};
  for (size_t k = 0; k < 4; ++k)
    if (p_debut + k < p_ligne.size()) c[k] = uint8_t(p_ligne[p_debut + k]);
  return c;
}

// Rows of 8 values carry the specular colour after the ambient one.
void remplirCouleurs(int32_t p_nb, const t_MatArray_entiers& p_lignes,
                     std::unique_ptr<t_liste_coul4Byte>& pv_ambiantes,
                     std::unique_ptr<t_liste_coul4Byte>& pv_speculaires) {
  // A count below 1 empties the lists that exist but creates none, so a null pointer stays null.
  if (p_nb < 1) {
    if (pv_ambiantes) pv_ambiantes->vider();
    if (pv_speculaires) pv_speculaires->vider();
    return;
  }
  // The declared count can exceed the rows that were really read, for instance when the DES text
  // stops early; the smaller of the two keeps f_Matrice[i] inside the matrix.
  const int32_t nb = std::min(p_nb, p_lignes.Count());
  auto remplir = [&](std::unique_ptr<t_liste_coul4Byte>& pv_liste, size_t p_debut) {
    if (!pv_liste) pv_liste = std::make_unique<t_liste_coul4Byte>();
    pv_liste->vider();
    for (int32_t i = 0; i < nb; ++i) pv_liste->ajouter(couleurDeLigne(p_lignes.f_Matrice[size_t(i)], p_debut));
  };
  remplir(pv_ambiantes, 0);
  // The first row alone decides for the whole matrix. With 5 values or more in it, every row gives
  // a specular colour, padded with zeros where the row is short; with 4, the specular list is
  // emptied. The Count test comes first because p_nb may be positive while no row exists.
  if (p_lignes.Count() > 0 && p_lignes.f_Matrice[0].size() >= 5)
    remplir(pv_speculaires, 4);
  else if (pv_speculaires)
    pv_speculaires->vider();
}

// One row per ambient colour: its four bytes, then the specular ones when both lists
// are as long.
int32_t copierCouleurs(const t_liste_coul4Byte* p_ambiantes, const t_liste_coul4Byte* p_speculaires,
                       t_MatArray_entiers& pv_lignes) {
  pv_lignes.f_Matrice.clear();
  const int32_t nb = p_ambiantes ? p_ambiantes->Count() : 0;
  // Specular bytes are written only when they pair one to one with the ambient ones. With 10
  // ambient and 8 specular colours the rows keep 4 values, which remplirCouleurs later reads back
  // as ambient only.
  const bool avecSpeculaires = p_speculaires != nullptr && p_speculaires->Count() == nb;
  for (int32_t i = 0; i < nb; ++i) {
    std::vector<int32_t> ligne;
    for (uint8_t v : p_ambiantes->get_element(i)) ligne.push_back(v);
    if (avecSpeculaires)
      for (uint8_t v : p_speculaires->get_element(i)) ligne.push_back(v);
    pv_lignes.f_Matrice.push_back(std::move(ligne));
  }
  return nb;
}

// A facet row alternates normal and node indices: the nodes are the odd entries.
std::vector<int32_t> noeudsDeFacette(const t_liste_entiers* p_facette) {
  std::vector<int32_t> noeuds;
  if (p_facette == nullptr) return noeuds;
  const int32_t n = p_facette->Count();
  // A facet of 6 values gives 3 nodes, taken at 1, 3 and 5. With an odd count lrint rounds a half
  // to the even number in the default rounding mode: 7 values give 4 nodes, and the last, which
  // would sit at 7, becomes 0.
  const int32_t nb = int32_t(std::lrint(double(n) / 2));
  for (int32_t k = 0; k < nb; ++k) noeuds.push_back(2 * k + 1 < n ? p_facette->get_valeur(2 * k + 1) : 0);
  return noeuds;
}

// The comma goes before each value but the first, so {3,0,2} gives "3,0,2" and an empty list gives
// "".
std::string joindre(const std::vector<int32_t>& p_valeurs) {
  std::string texte;
  for (size_t i = 0; i < p_valeurs.size(); ++i) texte += (i ? "," : "") + std::to_string(p_valeurs[i]);
  return texte;
}

}  // namespace

t_Mesh::t_Mesh() : t_Mesh(std::make_unique<t_pMesh>()) {}

// The block must not be null: InitCommune reads through it at once. The element owns it from here
// on.
t_Mesh::t_Mesh(std::unique_ptr<t_pMesh> p_pMesh) : f_pMesh(std::move(p_pMesh)) {
  InitCommune();
  ReInitFromParams(true);
}

t_Mesh::~t_Mesh() = default;

void t_Mesh::InitCommune() {
  // ConstruireMaillage adds anchorages only and never recreates nodes or facets, so content
  // emptied at an invalidation would not come back through it.
  f_ViderContenuSiInvalidation = false;
  f_genreElt = MESH;
  f_genre = "MESH";
  MatriceTransformation44(f_pMesh->angles, f_pMesh->posi, 1, f_position);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  // The colour is set before RecalculerMaillage runs, since the rebuild hands f_couleur to each
  // facet.
  SetCouleur(f_pMesh->teinte);
  SetCouleurSpec(f_pMesh->coulSpec);
  RecalculerMaillage();
}

// The block is the source here: the four lists are emptied and refilled from it. Changes made to
// the element's own mesh are lost unless UpdateNoeudsMaillesFacettesPMesh has copied them into the
// block first.
void t_Mesh::RecalculerMaillage() {
  const t_pMesh& p = *f_pMesh;
  f_Noeuds.vider();
  f_Normales.vider();
  f_Mailles.vider();
  f_facettes.vider();
  for (const t_vect3& n : p.f_pNoeuds) Allouer_Noeud(n);

  // Counted once all nodes are allocated, because it is the upper bound for the line indices
  // below.
  const int32_t nbNoeuds = f_Noeuds.Count();
  for (const std::vector<int32_t>& ligne : p.f_pMailles.f_Matrice) {
    // Indices naming no node are left out, so that no reader of the line indexes past
    // the nodes.
    std::vector<int32_t> maille;
    const size_t nb = std::min(ligne.size(), size_t(kMaxIndicesMaille));
    for (size_t k = 0; k < nb; ++k)
      if (ligne[k] >= 0 && ligne[k] < nbNoeuds) maille.push_back(ligne[k]);
    Allouer_maille(maille);
  }
  // Facets are triangles: the first three values are used, further ones are ignored, and a shorter
  // row gives no facet.
  for (const std::vector<int32_t>& ligne : p.f_pFacettes.f_Matrice)
    if (ligne.size() >= 3) faireFacette(ligne[0], ligne[1], ligne[2], f_couleur, false, false);
  // Smoothing depends on the angle between neighbouring facets, so it waits until all of them
  // exist.
  LisserNormalesFacettes(kAngleLissageRad);

  remplirCouleurs(p.f_nbCouleursNoeuds, p.f_pCouleursNoeuds, f_ListeCoulAmbiantesNoeuds,
                  f_ListeCoulSpeculairesNoeuds);
  remplirCouleurs(p.f_nbCouleursFacettes, p.f_pCouleursFacettes, f_ListeCoulAmbiantesFacettes,
                  f_ListeCoulSpeculairesFacettes);
}

void t_Mesh::UpdateNoeudsMaillesFacettesPMesh() {
  t_pMesh& p = *f_pMesh;
  // While this flag is set, DES_InitFromLigneDescription takes its next line as data and not as a
  // header.
  p.f_initok = true;
  p.f_NbNoeuds = f_Noeuds.Count();
  p.f_pNoeuds = f_Noeuds.Items();

  p.f_nbMailles = f_Mailles.Count();
  p.f_pMailles.f_Matrice.clear();
  // A null line is stored as an empty row, which keeps the number of rows equal to f_nbMailles.
  for (const auto& maille : f_Mailles.Items())
    p.f_pMailles.f_Matrice.push_back(maille ? maille->Items() : std::vector<int32_t>{});

  p.f_nbFacettes = f_facettes.Count();
  p.f_pFacettes.f_Matrice.clear();
  // Only the node indices are saved; the normals are worked out again by RecalculerMaillage.
  for (const auto& facette : f_facettes.Items()) p.f_pFacettes.f_Matrice.push_back(noeudsDeFacette(facette.get()));

  p.f_nbCouleursNoeuds = copierCouleurs(f_ListeCoulAmbiantesNoeuds.get(),
                                        f_ListeCoulSpeculairesNoeuds.get(), p.f_pCouleursNoeuds);
  p.f_nbCouleursFacettes = copierCouleurs(f_ListeCoulAmbiantesFacettes.get(),
                                          f_ListeCoulSpeculairesFacettes.get(), p.f_pCouleursFacettes);

  p.f_NbNoeudsLus = p.f_NbMaillesLues = p.f_NbFacetteLues = 0;
  p.f_NbCouleursNoeudsLues = p.f_NbCouleursFacettesLues = 0;
}

void t_Mesh::ConstruireMaillage() {
  // Emptied first, so that building twice does not offer each node twice. Three nodes give
  // "Node_0" to "Node_2".
  ViderAncragesInduits();
  if (f_pMesh->f_pCreateAttachmentsOnNodes)
    for (int32_t i = 0; i < f_Noeuds.Count(); ++i)
      AjouterAncrageInduit("Node_" + std::to_string(i), f_Noeuds.get_element(i), mat44_identite);
  f_maillage_Ok = true;
}

// The mesh is written from the element's lists, not from the block. The order of nodes, lines,
// facets, node colours and facet colours must stay the one in which DES_InitFromLigneDescription
// fills them, as the rows carry no mark of their kind.
void t_Mesh::LignesDES(TStringList& p_StringList) const {
  const t_pMesh& p = *f_pMesh;
  p_StringList.Add(des_bloc::LigneCouleur(p, true));
  for (const std::string& ligne : des_bloc::LignesPlacement(p)) p_StringList.Add(ligne);
  des_bloc::AjouterLigneCode(p, true, p_StringList);
  p_StringList.Add(des_bloc::LigneDistorsion(p));

  // The colour rows are built ahead of the header, which needs their counts, and in local
  // matrices, so that writing leaves the block as it is.
  t_MatArray_entiers couleursNoeuds, couleursFacettes;
  const int32_t nbCouleursNoeuds =
      copierCouleurs(f_ListeCoulAmbiantesNoeuds.get(), f_ListeCoulSpeculairesNoeuds.get(), couleursNoeuds);
  const int32_t nbCouleursFacettes = copierCouleurs(
      f_ListeCoulAmbiantesFacettes.get(), f_ListeCoulSpeculairesFacettes.get(), couleursFacettes);
  p_StringList.Add("description=(" + joindre({f_Noeuds.Count(), f_Mailles.Count(), f_facettes.Count(),
                                              nbCouleursNoeuds, nbCouleursFacettes}) +
                   "," + BoolToStr01(p.f_pCreateAttachmentsOnNodes) + "," +
                   BoolToStr01(p.f_pIncludeInFSIModel) + ")/");

  // Every data line ends with "/", so that the reader hands it on to the block.
  for (const t_vect3& n : f_Noeuds.Items())
    p_StringList.Add("(" + ReelToStrPoint(n[0]) + "," + ReelToStrPoint(n[1]) + "," +
                     ReelToStrPoint(n[2]) + ")/");
  // The leading count is what lireLigneEntiers expects: {5,6,7} gives "(3,5,6,7)/" and an empty
  // row "(0,)/".
  auto ligneCompteeValeurs = [&](const std::vector<int32_t>& p_valeurs) {
    p_StringList.Add("(" + std::to_string(p_valeurs.size()) + "," + joindre(p_valeurs) + ")/");
  };
  for (const auto& maille : f_Mailles.Items())
    ligneCompteeValeurs(maille ? maille->Items() : std::vector<int32_t>{});
  for (const auto& facette : f_facettes.Items()) ligneCompteeValeurs(noeudsDeFacette(facette.get()));
  for (const auto& ligne : couleursNoeuds.f_Matrice) ligneCompteeValeurs(ligne);
  for (const auto& ligne : couleursFacettes.f_Matrice) ligneCompteeValeurs(ligne);
  // Without a final "/", this line asks for no continuation and so closes the description.
  p_StringList.Add("(end)");
}

void t_Mesh::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pMesh& p = *f_pMesh;
  // The stored nodes are scaled because the rebuild below starts from them; a change to f_Noeuds
  // alone would be overwritten. With a factor of 2, the node (1,0,3) becomes (2,0,6).
  for (t_vect3& n : p.f_pNoeuds)
    for (float& c : n) c *= p_facteur;
  if (p_elemPosFixe != this)
    for (float& c : p.posi) c *= p_facteur;
  RecalculerMaillage();
  ReInitFromParams(true);
}

void t_Mesh::ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                            bool& pv_res) {
  t_element3D::ScaleElemVect3(p_facteur, p_scaleIntPts, p_scalePosition, pv_res);
  for (t_vect3& n : f_pMesh->f_pNoeuds)
    for (size_t k = 0; k < 3; ++k) n[k] *= p_facteur[k];
  // Set after the base call, so the result is true whatever that call left in it.
  pv_res = true;
  RecalculerMaillage();
  ReInitFromParams(true);
}
