// The mesh element: defaults, copy, lazy building and invalidation, the colour lists,
// the counters, and placing or merging its geometry in another frame.

#include "scene/filaire3d.h"

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"

// Keeps a mesh as nodes, normals and rows of indices into them, a cache derived from the element's
// parameters. The geometry accessors go through ConstruireSiNecessaire, which runs the virtual
// ConstruireMaillage while f_maillage_Ok is false; invalider3D clears that flag so the next access
// builds again. The counters read the lists without building, so their result depends on an
// earlier build. FillListePoints and FusionnerDans3DFilaire build first, then place the nodes with
// the parent frame times f_position, or leave them as stored when the element is globally
// positioned.
t_3dFilaire::t_3dFilaire() { InitDefaults(); }

t_3dFilaire::~t_3dFilaire() = default;

// Called from the constructor, where virtual dispatch stops at this class: a subclass's own
// override does not run at that point.
void t_3dFilaire::InitDefaults() {
  t_element3D::InitDefaults();
  f_ViderContenuSiInvalidation = true;
  f_genreElt = ELT3DFILAIRE;
  f_genre = "Elt3DFilaire";
  f_Noeuds.viderSansDetruire();
  f_Normales.viderSansDetruire();
  f_Mailles.vider();
  f_facettes.vider();
  f_PointsInt.viderSansDetruire();
  f_Mailles_a_dessiner.vider();
  // Releases the lists themselves, so the element is back to having no colours until a getter
  // creates a list again.
  for (auto* liste : listesCouleurs()) liste->reset();
  f_glPointSize = -1;
  f_glLineWidth = -1;
  f_ZOffset = 0;
  f_angleH = 0;
  f_couleur = CoulRGB(255, 0, 0);
  f_couleurAlpha = 255;
  f_couleurSpec = {0.95f, 0.95f, 0.95f, 0.99f};
  f_DessinerFacettesCompletement = true;
  f_maillage_Ok = false;
  f_projectionTexture = t_projectionTexture{};
}

// Gives the addresses of the fields, not the lists, so callers can release or replace a list. The
// order matters: TransfererFrom pairs the lists of two elements by index.
std::array<std::unique_ptr<t_liste_coul4Byte>*, 13> t_3dFilaire::listesCouleurs() {
  return {&f_ListeCoulAmbiantesFacettes, &f_ListeCoulDiffusesFacettes,
          &f_ListeCoulSpeculairesFacettes, &f_ListeCoulEmissionsFacettes,
          &f_ListeCoulAmbiantesMailles,    &f_ListeCoulAmbiantesNoeuds,
          &f_ListeCoulDiffusesNoeuds,      &f_ListeCoulSpeculairesNoeuds,
          &f_ListeCoulEmissionsNoeuds,     &f_ListeCoulAmbiantesPointsInt,
          &f_ListeCoulDiffusesPointsInt,   &f_ListeCoulSpeculairesPointsInt,
          &f_ListeCoulEmissionsPointsInt};
}

// ---- Copy

void t_3dFilaire::TransfererFrom(const t_3dFilaire& p_source) {
  // A self-copy stops here, so no list is asked to refill from itself.
  if (&p_source == this) return;
  f_Noeuds.transfererFrom(p_source.f_Noeuds);
  f_Normales.transfererFrom(p_source.f_Normales);
  f_Mailles.TransfererFrom(p_source.f_Mailles);
  f_facettes.TransfererFrom(p_source.f_facettes);
  f_PointsInt.transfererFrom(p_source.f_PointsInt);
  f_Mailles_a_dessiner.transfererFrom(p_source.f_Mailles_a_dessiner);
  f_angleH = p_source.f_angleH;
  f_couleur = p_source.f_couleur;
  f_couleurAlpha = p_source.f_couleurAlpha;
  f_couleurSpec = p_source.f_couleurSpec;
  f_DessinerFacettesCompletement = p_source.f_DessinerFacettesCompletement;
  f_glPointSize = p_source.f_glPointSize;
  f_glLineWidth = p_source.f_glLineWidth;
  f_ZOffset = p_source.f_ZOffset;
  f_ViderContenuSiInvalidation = p_source.f_ViderContenuSiInvalidation;
  auto cibles = listesCouleurs();
  // The cast is needed only because listesCouleurs hands out writable pointers; the source lists
  // are just read.
  auto sources = const_cast<t_3dFilaire&>(p_source).listesCouleurs();
  // Each present list is duplicated, so the two elements share none. A list absent in the source
  // releases the one held here.
  for (size_t i = 0; i < cibles.size(); ++i)
    *cibles[i] = *sources[i] ? t_liste_coul4Byte::copie(**sources[i]) : nullptr;
  // Copied along with the lists it describes: a copy of an unbuilt mesh stays unbuilt and builds
  // on its first access.
  f_maillage_Ok = p_source.f_maillage_Ok;
  f_projectionTexture = p_source.f_projectionTexture;
}

void t_3dFilaire::copie(const t_element3D& p_elt) {
  t_element3D::copie(p_elt);
  // A source that is not a mesh passes on its base part only; the geometry here is then left as it
  // was.
  if (const auto* source = dynamic_cast<const t_3dFilaire*>(&p_elt)) TransfererFrom(*source);
}

std::unique_ptr<t_element3D> t_3dFilaire::get_copy() const { return CopieElement(*this); }

// ---- Stream: the geometry is derived, so a plain mesh has no data of its own.

void t_3dFilaire::ReadDataFromStream(TStream&, const t_chaine8&, t_ReelTypeEnum,
                                     const t_CreateNewElement&) {}
void t_3dFilaire::WriteDataToStream(TStream&, const t_chaine8&, t_ReelTypeEnum, bool) {}

// ---- Lazy building

void t_3dFilaire::ConstruireMaillage() {}

void t_3dFilaire::ConstruireSiNecessaire() {
  if (f_maillage_Ok) return;
  ConstruireMaillage();
  // Set after the build because overrides start with invalider3D, which clears it. If the build
  // throws, the flag stays false and the next access tries again.
  f_maillage_Ok = true;
}

// The reference is to the cache itself, so a later invalidation can empty it in the caller's
// hands.
t_liste_vect3& t_3dFilaire::Noeuds() {
  ConstruireSiNecessaire();
  return f_Noeuds;
}

t_Mat_entiers& t_3dFilaire::Mailles() {
  ConstruireSiNecessaire();
  return f_Mailles;
}

t_Mat_entiers& t_3dFilaire::facettes() {
  ConstruireSiNecessaire();
  return f_facettes;
}

t_liste_vect3& t_3dFilaire::PointsInt() {
  ConstruireSiNecessaire();
  return f_PointsInt;
}

void t_3dFilaire::invalider3D() {
  t_element3D::invalider3D();
  // Without this option the old geometry stays readable through the fields until the next build.
  if (f_ViderContenuSiInvalidation) {
    f_Noeuds.vider();
    f_Normales.vider();
    f_Mailles.vider();
    f_facettes.vider();
    f_PointsInt.vider();
    f_Mailles_a_dessiner.vider();
    // Emptied, not released, so references obtained from the colour getters still point to live
    // lists.
    for (auto* liste : listesCouleurs())
      if (*liste) (*liste)->vider();
  }
  f_maillage_Ok = false;
}

void t_3dFilaire::Recalculer3D() {
  t_element3D::Recalculer3D();
  ConstruireMaillage();
}

void t_3dFilaire::Recalculer3DSiNecessaire() {
  t_element3D::Recalculer3DSiNecessaire();
  if (!f_maillage_Ok) ConstruireMaillage();
}

void t_3dFilaire::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_element3D::ScaleElem(p_facteur, p_elemPosFixe);
}

// ---- Colour lists

namespace {
// The reference lasts until InitDefaults or TransfererFrom replaces the list. Calling a getter
// makes the list exist, so test the field itself to learn whether colours are present.
t_liste_coul4Byte& creerSiAbsente(std::unique_ptr<t_liste_coul4Byte>& p_liste) {
  if (!p_liste) p_liste = std::make_unique<t_liste_coul4Byte>();
  return *p_liste;
}
}  // namespace

t_liste_coul4Byte& t_3dFilaire::ListeCoulAmbiantesFacettes() { return creerSiAbsente(f_ListeCoulAmbiantesFacettes); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulDiffusesFacettes() { return creerSiAbsente(f_ListeCoulDiffusesFacettes); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulSpeculairesFacettes() { return creerSiAbsente(f_ListeCoulSpeculairesFacettes); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulEmissionsFacettes() { return creerSiAbsente(f_ListeCoulEmissionsFacettes); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulAmbiantesMailles() { return creerSiAbsente(f_ListeCoulAmbiantesMailles); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulAmbiantesNoeuds() { return creerSiAbsente(f_ListeCoulAmbiantesNoeuds); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulDiffusesNoeuds() { return creerSiAbsente(f_ListeCoulDiffusesNoeuds); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulSpeculairesNoeuds() { return creerSiAbsente(f_ListeCoulSpeculairesNoeuds); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulEmissionsNoeuds() { return creerSiAbsente(f_ListeCoulEmissionsNoeuds); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulAmbiantesPointsInt() { return creerSiAbsente(f_ListeCoulAmbiantesPointsInt); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulDiffusesPointsInt() { return creerSiAbsente(f_ListeCoulDiffusesPointsInt); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulSpeculairesPointsInt() { return creerSiAbsente(f_ListeCoulSpeculairesPointsInt); }
t_liste_coul4Byte& t_3dFilaire::ListeCoulEmissionsPointsInt() { return creerSiAbsente(f_ListeCoulEmissionsPointsInt); }

// ---- Counters, in vertices as the drawing buffers need them

void t_3dFilaire::NbNoeuds(int32_t& p_nb) {
  // Adds to the caller's running total, as the other counters do; none of them resets it.
  if (f_aDessiner) p_nb += f_Noeuds.Count();
}

void t_3dFilaire::NbFacettes(int32_t& p_nb) {
  if (!f_aDessiner) return;
  // A vertex takes two entries, normal then node, so a triangle's row of 6 entries counts 3
  // vertices.
  for (const auto& facette : f_facettes.Items())
    if (facette) p_nb += facette->Count() / 2;
}

void t_3dFilaire::NbFacettesFilaires(int32_t& p_nb) {
  if (!f_aDessiner) return;
  // As many edges as vertices, two ends per edge: a triangle's 6 entries give 3 edges, hence 6
  // vertices.
  for (const auto& facette : f_facettes.Items())
    if (facette) p_nb += 2 * (facette->Count() / 2);
}

// Two vertices per segment; an empty line has no segment (and must not shrink the
// total, which sizes the line buffer).
void t_3dFilaire::NbMailles(int32_t& p_nb) {
  if (!f_aDessiner) return;
  // A line of 4 nodes has 3 segments and adds 6.
  for (const auto& maille : f_Mailles.Items())
    if (maille && maille->Count() > 1) p_nb += 2 * (maille->Count() - 1);
}

// ---- Placing the geometry

void t_3dFilaire::FillListePoints(t_liste_vect3& p_listePoints, const t_mat44& p_repere,
                                  bool p_onlyVisibleElements) {
  // Tested before Noeuds(), so a hidden element is not built for nothing.
  if (p_onlyVisibleElements && !f_aDessiner) return;
  const t_liste_vect3& noeuds = Noeuds();
  if (f_positionnementGlobal) {
    for (const t_vect3& n : noeuds.Items()) p_listePoints.ajouter(n);
    return;
  }
  t_mat44 repere;
  // Composed once, then applied to each node.
  ProduitMatrices44(p_repere, f_position, repere);
  for (const t_vect3& n : noeuds.Items()) {
    t_vect3 p;
    TransformerPoint44(repere, n, p);
    p_listePoints.ajouter(p);
  }
}

// Appends to the destination's fields directly, neither building it nor touching its built flag.
// Colours, interior points and draw flags are not carried over.
void t_3dFilaire::FusionnerDans3DFilaire(const t_mat44& p_repere, t_3dFilaire* p_3DFilaireDest,
                                         bool p_onlyVisibleElems) {
  // The loops below read the raw fields, which may still be empty before a build.
  ConstruireSiNecessaire();
  // Merging into itself would append to the very lists being walked.
  if (p_3DFilaireDest == nullptr || p_3DFilaireDest == this) return;
  if (p_onlyVisibleElems && !f_aDessiner) return;
  t_mat44 T = mat44_identite;
  if (!f_positionnementGlobal) ProduitMatrices44(p_repere, f_position, T);
  t_vect3 O;
  // The image of the origin is the translation part of T, taken off the normals below.
  TransformerPoint44(T, origine_3d, O);

  t_3dFilaire& dest = *p_3DFilaireDest;
  // Both counts must be read before anything is appended: they are the offsets that turn source
  // indices into destination indices.
  const int32_t Nn = dest.f_Normales.Count();
  const int32_t Nd = dest.f_Noeuds.Count();
  // Normals take the rotation and scale only.
  for (const t_vect3& n : f_Normales.Items()) {
    t_vect3 p;
    TransformerPoint44(T, n, p);
    // With T a shift by (5,0,0), the normal (0,0,1) maps to (5,0,1), and removing O gives (0,0,1)
    // back. The result is not normalised again, so a scale in T changes its length.
    dest.f_Normales.ajouter({p[0] - O[0], p[1] - O[1], p[2] - O[2]});
  }
  for (const t_vect3& n : f_Noeuds.Items()) {
    t_vect3 p;
    TransformerPoint44(T, n, p);
    dest.f_Noeuds.ajouter(p);
  }
  for (int32_t i = 0; i < f_Mailles.Count(); ++i) {
    // Lines without a flag count as drawn. A skipped line leaves no row, so later lines move up in
    // the destination.
    if (i < f_Mailles_a_dessiner.Count() && !f_Mailles_a_dessiner.GET_valeur(i)) continue;
    auto ligne = std::make_unique<t_liste_entiers>();
    if (const t_liste_entiers* source = f_Mailles.Items()[size_t(i)].get())
      for (int32_t v : source->Items()) ligne->ajouter(v + Nd);
    dest.f_Mailles.Ajouter_liste(std::move(ligne));
  }
  for (const auto& source : f_facettes.Items()) {
    auto ligne = std::make_unique<t_liste_entiers>();
    // Even entries are normals, odd ones nodes, each with its own offset: with Nn = 4 and Nd = 10,
    // the pair (1, 2) becomes (5, 12).
    if (source)
      for (int32_t k = 0; k < source->Count(); ++k)
        ligne->ajouter(source->Items()[size_t(k)] + (k % 2 == 0 ? Nn : Nd));
    // An absent source row still adds an empty one, keeping the facets in step with the source
    // order.
    dest.f_facettes.Ajouter_liste(std::move(ligne));
  }
}
