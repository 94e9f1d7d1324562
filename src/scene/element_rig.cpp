// The rig element base: induced anchorages, their display star, the update bracket and
// the anchorages as DXF points.

#include "scene/element_rig.h"

#include <memory>

#include "formats/dxf/rw_dxf2005.h"
#include "foundation/ke_rotations.h"

// The counter starts at 0, meaning that no BeginUpdate is open.
t_ElementRig::t_ElementRig() : f_inUpdate(0) {}

t_ElementRig::~t_ElementRig() = default;

// The three lists are parallel: entry i of each describes the same anchorage. They must be emptied
// together, or later additions would pair names and rotations with the wrong points.
void t_ElementRig::ViderAncragesInduits() {
  f_ancragesInduits.vider();
  f_rotAncragesInduits.vider();
  f_NomAncragesInduits.Clear();
}

// A masked element returns early, without being built. Otherwise the build comes first, so that
// the list is up to date; the result is a reference to the element's own list, and changes made
// through it alter the element.
t_liste_vect3& t_ElementRig::GetAncragesInduits() {
  if (AncragesInduitsMasques()) return f_aucunAncrage;
  ConstruireSiNecessaire();
  return f_ancragesInduits;
}

t_liste_mat44& t_ElementRig::GetRotAncragesInduits() {
  if (AncragesInduitsMasques()) return f_aucuneRotation;
  ConstruireSiNecessaire();
  return f_rotAncragesInduits;
}

// Uses the same masking test as the two getters above, so the names keep matching the points and
// rotations index by index.
TStringList& t_ElementRig::GetNomAncragesInduits() {
  if (AncragesInduitsMasques()) return f_aucunNom;
  ConstruireSiNecessaire();
  return f_NomAncragesInduits;
}

// Adds one entry to each parallel list, which keeps their indices aligned. The point is returned
// unchanged so that the caller can go on using it in the same expression.
t_vect3 t_ElementRig::AjouterAncrageInduit(const std::string& p_nom, const t_vect3& p_ancrage,
                                           const t_mat44& p_rotAncrage) {
  f_ancragesInduits.ajouter(p_ancrage);
  f_rotAncragesInduits.ajouter(p_rotAncrage);
  f_NomAncragesInduits.Add(p_nom);
  return p_ancrage;
}

void t_ElementRig::BeginUpdate() { ++f_inUpdate; }

void t_ElementRig::EndUpdate() {
  --f_inUpdate;
  // Brackets nest by counting. Without this floor, an extra EndUpdate would leave -1 and the next
  // BeginUpdate would reach just 0, as if no update were open.
  if (f_inUpdate < 0) f_inUpdate = 0;
}

void t_ElementRig::AjouterMaillageAncrage(const t_vect3& p_ancrage, float p_taille,
                                          const t_coul4Byte& p_SpecificColor,
                                          bool p_UseSpecificColor) {
  // Counted before anything is allocated, so that the colouring at the end can tell the star's
  // facets and meshes from the earlier ones.
  const int32_t nbFacettesAvant = f_facettes.Count();
  const int32_t nbMaillesAvant = f_Mailles.Count();
  const float t = p_taille;
  auto decale = [&](float dx, float dy, float dz) {
    return t_vect3{p_ancrage[0] + dx, p_ancrage[1] + dy, p_ancrage[2] + dz};
  };

  Allouer_PointInt(p_ancrage);
  // The code below relies on the six tips following the centre in sequence: c+1 is +x, c+2 +y, c+3
  // -x, c+4 -y, c+5 -z and c+6 +z.
  const int32_t c = Allouer_Noeud(p_ancrage);
  Allouer_Noeud(decale(t, 0, 0));
  Allouer_Noeud(decale(0, t, 0));
  Allouer_Noeud(decale(-t, 0, 0));
  Allouer_Noeud(decale(0, -t, 0));
  Allouer_Noeud(decale(0, 0, -t));
  Allouer_Noeud(decale(0, 0, t));

  // One outline per plane, in the order z, y, x constant; the normals and the contours table below
  // must keep this order.
  Allouer_maille({c + 1, c + 2, c + 3, c + 4});
  Allouer_maille({c + 1, c + 5, c + 3, c + 6});
  Allouer_maille({c + 2, c + 6, c + 4, c + 5});

  const int32_t m = Allouer_Normale({0, 0, 1});
  Allouer_Normale({0, 1, 0});
  Allouer_Normale({1, 0, 0});

  // Four fan triangles around the centre per plane of the star.
  const int32_t contours[3][4] = {
      {c + 1, c + 2, c + 3, c + 4}, {c + 1, c + 5, c + 3, c + 6}, {c + 2, c + 6, c + 4, c + 5}};
  for (int32_t plan = 0; plan < 3; ++plan) {
    const int32_t n = m + plan;
    for (int32_t k = 0; k < 4; ++k) {
      const int32_t a = contours[plan][k];
      // The modulo closes the fan: for k = 3, b returns to the first tip, so plane 0 ends with the
      // triangle c, c+4, c+1.
      const int32_t b = contours[plan][(k + 1) % 4];
      Allouer_facette({n, c, n, a, n, b});
    }
  }

  if (!p_UseSpecificColor) return;
  // Colours are matched to facets by index, so earlier facets without an entry are first filled
  // with the element's colour. With 40 facets before and 52 after, an empty list gets 40 element
  // colours, then 12 specific ones.
  const t_coul4Byte couleurElement{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
  t_liste_coul4Byte& facettesCoul = ListeCoulAmbiantesFacettes();
  while (facettesCoul.Count() < nbFacettesAvant) facettesCoul.ajouter(couleurElement);
  while (facettesCoul.Count() < f_facettes.Count()) facettesCoul.ajouter(p_SpecificColor);
  t_liste_coul4Byte& maillesCoul = ListeCoulAmbiantesMailles();
  while (maillesCoul.Count() < nbMaillesAvant) maillesCoul.ajouter(couleurElement);
  while (maillesCoul.Count() < f_Mailles.Count()) maillesCoul.ajouter(p_SpecificColor);
}

void t_ElementRig::copie(const t_element3D& p_elt) {
  t_3dFilaire::copie(p_elt);
  // The copy starts outside any update, even if the source is in the middle of one.
  f_inUpdate = 0;
  // A source of another class brings no anchorages, and this method then leaves the lists as they
  // are.
  if (const auto* source = dynamic_cast<const t_ElementRig*>(&p_elt)) {
    f_ancragesInduits.transfererFrom(source->f_ancragesInduits);
    f_rotAncragesInduits = source->f_rotAncragesInduits;
    f_NomAncragesInduits = source->f_NomAncragesInduits;
  }
}

void t_ElementRig::createFromStream(TStream& p_stream, const t_chaine8& p_version,
                                    t_ReelTypeEnum p_reelType,
                                    const t_CreateNewElement& p_createElement) {
  t_3dFilaire::createFromStream(p_stream, p_version, p_reelType, p_createElement);
  f_inUpdate = 0;
  // The anchorages are not read here; old ones are dropped so that they can't outlive the geometry
  // they came from.
  ViderAncragesInduits();
}

void t_ElementRig::CompleterListeElementDXF2005(const t_mat44& p_repere, t_blocDxf2005* p_liste,
                                                bool p_onlyVisibleElems, bool p_doubleFacettes) {
  t_3dFilaire::CompleterListeElementDXF2005(p_repere, p_liste, p_onlyVisibleElems,
                                            p_doubleFacettes);
  // The lists are read directly below, without the getters, so the build must be requested here
  // and the masking test does not apply.
  ConstruireSiNecessaire();
  if (!f_aDessiner && p_onlyVisibleElems) return;
  if (p_liste == nullptr) return;
  t_mat44 repere;
  ProduitMatrices44(p_repere, f_position, repere);
  for (int32_t i = 0; i < f_ancragesInduits.Count(); ++i) {
    auto point = std::make_unique<t_elementDxf2005>();
    point->f_fonction = F_POINT2005;
    // The guard covers a name list shorter than the point list; such a point is exported without a
    // name being set here.
    if (i < f_NomAncragesInduits.Count()) point->f_identificateur = f_NomAncragesInduits[i];
    point->f_color = f_couleur;
    point->f_layer = std::string("0");
    const t_vect3 ancrage = f_ancragesInduits.get_element(i);
    // With global positioning the point is written as stored; otherwise it goes through the
    // combination of the caller's frame and the element's position.
    if (f_positionnementGlobal)
      point->f_pt1 = ancrage;
    else
      TransformerPoint44(repere, ancrage, point->f_pt1);
    p_liste->ajouter(std::move(point));
  }
}
