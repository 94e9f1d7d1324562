// The camera element: life cycle, stream record, references, DES text and the
// viewpoint the 3D view reads.

#include "scene/camera.h"

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "scene/element_rig_outils.h"
#include "scene/resolution_ancrage.h"

namespace {

// The named anchorage of the element, or its origin.
t_vect3 PointAncrageLocal(t_element3D* p_element, const std::string& p_nomInterne) {
  // A negative index means no such anchorage, and the return comes before the cast because
  // static_cast checks nothing: it relies on a found index implying a rig element. The result is
  // in the element's own frame, so callers still have to apply its matrix.
  const int32_t indice = IndiceAncrageInduit(p_element, p_nomInterne);
  if (indice < 0) return {0, 0, 0};
  const t_liste_vect3& ancrages = static_cast<t_ElementRig*>(p_element)->GetAncragesInduits();
  return indice < ancrages.Count() ? ancrages.get_element(indice) : t_vect3{0, 0, 0};
}

t_vect3 Transformer(const t_mat44& p_repere, const t_vect3& p_point) {
  t_vect3 r;
  TransformerPoint44(p_repere, p_point, r);
  return r;
}

// M (M^-1 E + V): the vector V added to the point E inside the frame M.
t_vect3 AjouterDansRepere(const t_mat44& M, const t_vect3& E, const t_vect3& V) {
  // The translation of M cancels out and only its turning and scaling act on V. With M a shift of
  // (10,0,0), E = (12,0,0) and V = (0,0,1), local is (2,0,0) and the result (12,0,1). M must be
  // invertible.
  t_mat44 inverse;
  InverserMatrice44(M, inverse);
  const t_vect3 local = Transformer(inverse, E);
  return Transformer(M, {local[0] + V[0], local[1] + V[1], local[2] + V[2]});
}

}  // namespace

t_Camera::t_Camera() : t_Camera(std::make_unique<t_pCamera>()) {}

t_Camera::t_Camera(std::unique_ptr<t_pCamera> p_pCamera) {
  // Creates a default block first, so a null argument still leaves the camera with one; the other
  // methods dereference f_pCamera without testing it. InitCommune has to follow the replacement
  // because it derives the position from the block.
  t_Camera::InitDefaults();
  if (p_pCamera) f_pCamera = std::move(p_pCamera);
  InitCommune();
}

t_Camera::~t_Camera() = default;

void t_Camera::InitDefaults() {
  t_ElementRig::InitDefaults();
  f_pCamera = std::make_unique<t_pCamera>();
  f_genreElt = CAMERA;
  f_genre = "CAMERA";
}

void t_Camera::InitCommune() {
  f_genreElt = CAMERA;
  f_genre = "CAMERA";
  ReInitFromParams(true);
  f_centre_local = {0, 0, 0};
  f_rayon_Englobant = 0;
}

void t_Camera::LignesDES(TStringList& p_liste) const {
  EcrireLignesDESBloc(*f_pCamera, [&](const std::string& l) {
    // Drops this one line by exact comparison; a code line with another value is still written.
    if (l != "code=Symetrique") p_liste.Add(l);
  });
  p_liste.Add(f_pCamera->LigneDescriptionDES());
}

void t_Camera::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  // Comes before the matrix because it may rewrite posi; the other way round, f_position would
  // keep the old eye. If the eye can't be resolved, posi stays as it was and the matrix is built
  // from that.
  if (f_scene != nullptr) MettreAJourOeil();
  MatriceTransformation44(f_pCamera->angles, f_pCamera->posi, 1, f_position);
}

void t_Camera::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  // When the camera is itself the fixed element its position stays put. Otherwise a factor of 3
  // takes posi (2,0,1) to (6,0,3), though an eye reference that resolves replaces this in the
  // ReInitFromParams below.
  if (p_elemPosFixe != this)
    for (float& c : f_pCamera->posi) c *= p_facteur;
  ReInitFromParams(true);
}

void t_Camera::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                       bool p_onlyIfVisible,
                                       TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  const t_pCamera& p = *f_pCamera;
  // This order is a contract: the internal anchorages, both setters and ElementReference (0 for
  // the eye, 1 for the target) use the same positions. Empty names are added too, so that the
  // positions never shift.
  for (const std::string* nom : {&p.f_RefPtOeil, &p.f_RefPtVisee, &p.f_PositionnementPt1RefPt,
                                 &p.f_PositionnementPt2RefPt}) {
    p_liste_refs.Add(*nom);
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(p.nom);
  }
}

void t_Camera::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                              bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  const t_pCamera& p = *f_pCamera;
  for (const std::string* nom : {&p.f_RefInternePtOeil, &p.f_RefInternePtVisee,
                                 &p.f_PositionnementPt1RefInterne, &p.f_PositionnementPt2RefInterne})
    p_liste_refsInternes.Add(*nom);
}

void t_Camera::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  t_pCamera& p = *f_pCamera;
  // Same order as GetRefElementDependants, so an index obtained there renames the matching
  // reference. An index outside 0 to 3 is ignored.
  std::string* noms[] = {&p.f_RefPtOeil, &p.f_RefPtVisee, &p.f_PositionnementPt1RefPt,
                         &p.f_PositionnementPt2RefPt};
  if (p_index >= 0 && p_index < 4) *noms[p_index] = p_nouveauNom;
}

void t_Camera::SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  t_pCamera& p = *f_pCamera;
  std::string* noms[] = {&p.f_RefInternePtOeil, &p.f_RefInternePtVisee,
                         &p.f_PositionnementPt1RefInterne, &p.f_PositionnementPt2RefInterne};
  if (p_index >= 0 && p_index < 4) *noms[p_index] = p_nouveauNom;
}

void t_Camera::ConstruireMaillage() {
  // The eye first: a camera whose eye hangs on itself then finds its mesh whole.
  const bool oeilMisAJour = MettreAJourOeil();
  invalider3D();
  // Needed because the eye update changes posi but not the matrix. Without an update, f_position
  // is left alone.
  if (oeilMisAJour) MatriceTransformation44(f_pCamera->angles, f_pCamera->posi, 1, f_position);
  ViderAncragesInduits();
  Allouer_PointInt({0, 0, 0});
  f_maillage_Ok = true;
}

// ---- The viewpoint

t_element3D* t_Camera::ElementReference(int32_t p_index, t_mat44& pv_repere) {
  // Set before the early exits, so a caller whose element is missing gets the identity and not an
  // unset matrix.
  pv_repere = mat44_identite;
  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  t_element3D* element = p_index < int32_t(elements.size()) ? elements[size_t(p_index)] : nullptr;
  if (element == nullptr || f_scene == nullptr) return nullptr;
  if (!f_scene->trouve_chgt_repere_elem(element, f_scene->f_position, pv_repere)) return nullptr;
  return element;
}

bool t_Camera::MettreAJourOeil() {
  // Recalculating the referenced element below can lead back to this camera. The nested call then
  // returns false at once instead of recursing without end.
  ConstructionEnCours miseAJour(f_enConstruction);
  if (miseAJour.DejaEnCours()) return false;
  t_pCamera& p = *f_pCamera;
  if (p.f_RefPtOeil.empty() || f_scene == nullptr) return false;
  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  t_element3D* element = elements.empty() ? nullptr : elements[0];
  if (element == nullptr) return false;
  // The anchorages are read from the element just after, so its mesh has to be up to date first.
  element->Recalculer3DSiNecessaire();
  t_mat44 M;
  if (!f_scene->trouve_chgt_repere_elem(element, f_scene->f_position, M)) return false;
  const t_vect3 point = Transformer(M, PointAncrageLocal(element, p.f_RefInternePtOeil));
  // posi is relative to the parent, whereas the point found is in scene coordinates, hence the
  // inverse of the parent's frame. With the parent shifted by (5,0,0), a scene point (7,1,0) gives
  // posi (2,1,0). Without a parent nothing is written.
  t_element3D* parent = f_scene->parent_element(this);
  t_mat44 Mp;
  if (parent == nullptr || !f_scene->trouve_chgt_repere_elem(parent, f_scene->f_position, Mp))
    return false;
  t_mat44 inverse;
  InverserMatrice44(Mp, inverse);
  p.f_ptOeil = Transformer(inverse, point);
  p.posi = p.f_ptOeil;
  return true;
}

t_vect3 t_Camera::GetPosOeil(t_mat44& p_repOeil) {
  const t_pCamera& p = *f_pCamera;
  if (!p.f_RefPtOeil.empty()) {
    // With a resolved reference, the eye is recomputed from the element and p_repOeil receives
    // that element's frame, which GetPosVisee and GetVectHaut use to orient their vectors.
    // Otherwise the caller gets posi and the identity.
    if (t_element3D* element = ElementReference(0, p_repOeil))
      return Transformer(p_repOeil, PointAncrageLocal(element, p.f_RefInternePtOeil));
  }
  p_repOeil = mat44_identite;
  return p.posi;
}

t_vect3 t_Camera::GetPosVisee(bool& p_RefFound) {
  const t_pCamera& p = *f_pCamera;
  t_vect3 visee = p.f_ptViseeOuDir;
  bool trouve = false;
  if (!p.f_RefPtVisee.empty()) {
    visee = {0, 0, 0};
    t_mat44 M;
    if (t_element3D* element = ElementReference(1, M)) {
      visee = Transformer(M, PointAncrageLocal(element, p.f_RefInternePtVisee));
      trouve = true;
    }
  }
  // A target found by reference is already a point, so only an unresolved one is taken as a
  // direction from the eye. With no eye reference, posi (1,2,3) and direction (0,0,-1) give
  // (1,2,2).
  if (p.f_DirectionInsteadOfTarget && !trouve) {
    t_mat44 M;
    const t_vect3 oeil = GetPosOeil(M);
    visee = AjouterDansRepere(M, oeil, visee);
  }
  p_RefFound = trouve;
  return visee;
}

t_vect3 t_Camera::GetVectHaut() {
  const t_pCamera& p = *f_pCamera;
  if (!p.f_DirectionInsteadOfTarget) return p.f_vectHaut;
  t_mat44 M;
  const t_vect3 oeil = GetPosOeil(M);
  // Adding the vector at the eye and then subtracting the eye leaves a pure direction, free of the
  // frame's translation. If the frame is a quarter turn about z, (1,0,0) comes out as (0,1,0).
  const t_vect3 haut = AjouterDansRepere(M, oeil, p.f_vectHaut);
  return {haut[0] - oeil[0], haut[1] - oeil[1], haut[2] - oeil[2]};
}

bool t_Camera::GetPosEtRefOeil(const std::string& p_ref, const std::string& p_refInterne,
                               t_vect3& p_pos, t_mat44& p_repOeil) {
  // Both outputs are filled before anything can fail, so on false they hold the camera's own
  // position and the identity. The matrix is looked up in a local for the same reason.
  p_pos = f_pCamera->posi;
  p_repOeil = mat44_identite;
  if (p_ref.empty() || f_scene == nullptr) return false;
  t_element3D* element = nullptr;
  // The camera's own group is searched before the whole scene, so when a name occurs in several
  // groups the neighbour wins.
  if (t_element3D* groupe = f_scene->parent_element(this))
    element = groupe->trouve_element(p_ref, false);
  if (element == nullptr) element = f_scene->trouve_element(p_ref, false);
  t_mat44 M;
  if (element == nullptr || !f_scene->trouve_chgt_repere_elem(element, f_scene->f_position, M))
    return false;
  p_pos = Transformer(M, PointAncrageLocal(element, p_refInterne));
  p_repOeil = M;
  return true;
}
