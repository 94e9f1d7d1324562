// The sail geometry base: state, on-demand computation, placement, streams and the
// checks every kind ends its computation with.

#include "sail_placement/triangulation.h"

#include <cmath>

#include "foundation/ke_rotations.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_triangle_repere.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "sail_placement/des_description.h"
#include "sail_placement/support_triangu.h"
#include "scene/element_kinds.h"
#include "scene/param_block.h"

namespace {

bool fini(const t_vect3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// One NaN or infinite coordinate in any of the four points is enough to reject the whole triangle.
bool fini(const t_triangle& t) {
  return fini(t.amure) && fini(t.drisse) && fini(t.ecoute) && fini(t.corne);
}

}  // namespace

t_mat44 RotationAutourAxe(const t_vect3& p_axe, float p_angle) {
  const double l = std::sqrt(double(p_axe[0]) * p_axe[0] + double(p_axe[1]) * p_axe[1] +
                             double(p_axe[2]) * p_axe[2]);
  // Written as a negation so that a NaN length is caught as well as a zero one. Otherwise only the
  // direction of the axis counts: (0, 4.55, 0) becomes (0, 1, 0).
  if (!(l > 0)) return mat44_identite;
  const t_vect3 u{float(p_axe[0] / l), float(p_axe[1] / l), float(p_axe[2] / l)};
  t_mat44 r;
  MatriceRotationAxe44(u, r, p_angle);
  return r;
}

t_mat44 Produit44(const t_mat44& A, const t_mat44& B) {
  t_mat44 r;
  ProduitMatrices44(A, B, r);
  return r;
}

t_triangulation::t_triangulation() {
  t_triangulation::InitDefaults();
}

t_triangulation::~t_triangulation() = default;

// Shared by InitDefaults and ReadDataFromStream. It leaves f_tri, f_ancragesTri and f_pTri alone,
// which lets a block read beforehand survive.
void t_triangulation::EtatCreation() {
  f_genre = "Triangulation";
  f_angleBo = 0;
  f_NomTypeTriangulation.clear();
  f_positionnementGlobal = true;
  f_trianguValide = true;
  f_calcul_ok = false;
  // Must never be left null: polyCintreMat and copie dereference it without a test.
  f_polyCintreMat = std::make_unique<t_polygone_3d>();
  f_basePataras = {0, 0, 0};
  f_repInfosMatPataras = mat44_identite;
}

void t_triangulation::InitDefaults() {
  t_ElementRig::InitDefaults();
  EtatCreation();
}

void t_triangulation::copie(const t_element3D& p_elt) {
  t_ElementRig::copie(p_elt);
  // A source of another type gives only its t_ElementRig part; this element then keeps its own
  // block and triangle, and just the two flags at the end are reset.
  if (const auto* source = dynamic_cast<const t_triangulation*>(&p_elt)) {
    f_tri = source->f_tri;
    f_ancragesTri = source->f_ancragesTri;
    // The block is duplicated, so later changes to one element's parameters do not reach the
    // other; a source without a block leaves this one without a block too.
    f_pTri = source->f_pTri ? source->f_pTri->get_copy() : nullptr;
    f_angleBo = source->f_angleBo;
    f_NomTypeTriangulation = source->f_NomTypeTriangulation;
    f_trianguValide = source->f_trianguValide;
    f_polyCintreMat = std::make_unique<t_polygone_3d>(*source->f_polyCintreMat);
    f_basePataras = source->f_basePataras;
    f_repInfosMatPataras = source->f_repInfosMatPataras;
  }
  f_positionnementGlobal = true;
  // The copied corners are only provisional: the first reader recomputes them from the copied
  // block.
  f_calcul_ok = false;
}

const t_pElt* t_triangulation::GetPElt() const { return f_pTri.get(); }

void t_triangulation::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType,
                                         const t_CreateNewElement& p_createElement) {
  t_ElementRig::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  // This also puts f_angleBo back to 0, so a kind that takes its foot angle from the block has to
  // set it after this call.
  EtatCreation();
}

void t_triangulation::WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                                        t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements) {
  t_ElementRig::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  // The block is all that is saved here. Corners and anchorages are derived from it and computed
  // again after loading.
  if (f_pTri) f_pTri->WriteToStream(p_stream, p_version, p_reelType);
}

void t_triangulation::ReInitFromParams(bool p_updateMatiereRecurse) {
  t_ElementRig::ReInitFromParams(p_updateMatiereRecurse);
  // PositionnerSurSupport is tested first so that it runs even without a scene. When it returns
  // false and there is no scene, f_position is left unchanged here.
  if (!PositionnerSurSupport() && f_scene != nullptr) initPosition();
}

void t_triangulation::invalider3D() {
  t_ElementRig::invalider3D();
  f_calcul_ok = false;
}

// ---- Readers

void t_triangulation::CalculerSiNecessaire() {
  // Calcule calls this while holding a reference to the field, and copies the value only
  // afterwards, so the reader gets the fresh result. A kind's computation has to set f_calcul_ok,
  // which ConclureCalcul does, or every read would compute again.
  if (!f_calcul_ok) calculer_triangulation();
}

t_SupportTriangu* t_triangulation::SupportDePlacement(t_mat44& pv_repere) {
  t_element3D* element = GetPremierElementDependant();
  if (element == nullptr) return nullptr;
  // The support is brought up to date before its frame is asked for, since the placement depends
  // on both.
  element->Recalculer3DSiNecessaire();
  if (!element->trouve_chgt_repere_elem(element, mat44_identite, pv_repere)) return nullptr;
  // The type is tested last, so pv_repere can already be filled when null is returned; the
  // pointer, not the frame, tells whether there is a support.
  return dynamic_cast<t_SupportTriangu*>(element);
}

t_vect3 t_triangulation::GuindantSurSupport(t_SupportTriangu& p_support, t_mat44& pv_repere) {
  // Without a scene pv_repere keeps what the caller put in it.
  if (f_scene != nullptr) f_scene->trouve_chgt_repere_elem(&p_support, mat44_identite, pv_repere);
  // The luff is taken between the anchorages, not the corners: a tack anchorage at (0, 1, 0) and a
  // head anchorage at (0, 9, 1) give (0, 8, 1).
  const t_vect3 ancrageAmure = AncrageAmure();
  const t_vect3 ancrageDrisse = AncrageDrisse();
  return {ancrageDrisse[0] - ancrageAmure[0], ancrageDrisse[1] - ancrageAmure[1],
          ancrageDrisse[2] - ancrageAmure[2]};
}

void t_triangulation::PlacerDerriereMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                                        const t_vect3& p_guindant, float p_rayon) {
  const t_mat44 position = RepereDerriereMat(p_support, p_repere, p_guindant, p_rayon);
  // RotationAutourAxe normalises the luff, so its length has no effect on the foot turn; a luff of
  // no length leaves just the position behind the mast.
  f_position = Produit44(position, RotationAutourAxe(p_guindant, f_angleBo));
}

void t_triangulation::PlacerDevantMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                                      const t_vect3& p_guindant, float p_rayon) {
  const t_vect3 ancrageAmure = AncrageAmure();
  // Only the x and y of the tack anchorage and of the luff go in, because the turn found here is
  // made about the z axis.
  const float alpha = AngleVersLigneAvant(p_support, {ancrageAmure[0], ancrageAmure[1]},
                                          {p_guindant[0], p_guindant[1]}, p_rayon);
  const t_vect3 amure = Amure();
  const t_vect3 drisse = Drisse();
  const t_mat44 position = Produit44(p_repere, RotationAutourAxe({0, 0, 1}, alpha));
  // The foot turn uses the line between the corners, unlike alpha, which comes from the
  // anchorages; the two lines differ when a corner stands off its anchorage.
  f_position = Produit44(position, RotationAutourAxe({drisse[0] - amure[0], drisse[1] - amure[1],
                                                      drisse[2] - amure[2]},
                                                     f_angleBo));
}

void t_triangulation::PublierCoins(const t_triangle& p_tri) {
  AjouterAncrageInduit("Clew", p_tri.ecoute, mat44_identite);
  AjouterAncrageInduit("Tack", p_tri.amure, mat44_identite);
  AjouterAncrageInduit("HeadFwd", p_tri.drisse, mat44_identite);
  AjouterAncrageInduit("HeadAft", p_tri.corne, mat44_identite);
}

void t_triangulation::AllouerContourEtAncrages(const t_mat44* p_placement,
                                               t_vect3 (&pv_points)[7]) {
  const t_triangle tri = GetTriangle();
  // Read directly from the field, so it has to come after GetTriangle, which brings the anchorages
  // up to date along with the corners.
  const t_triangle anc = f_ancragesTri;
  const t_vect3 locaux[7] = {tri.ecoute, tri.corne,  tri.drisse, tri.amure,
                             anc.amure,  anc.drisse, anc.ecoute};
  for (int32_t i = 0; i < 7; ++i) {
    if (p_placement != nullptr)
      TransformerPoint44(*p_placement, locaux[i], pv_points[i]);
    else
      pv_points[i] = locaux[i];
    Allouer_Noeud(pv_points[i]);
  }
  // These are absolute node numbers, so the figure must be empty on entry; nodes added earlier
  // would shift the seven points away from 0 to 6. The peak's anchorage has no node.
  Allouer_maille({0, 1, 2, 3, 0});
  Allouer_maille({0, 6});
  Allouer_maille({2, 5});
  Allouer_maille({3, 4});
}

void t_triangulation::EcrireBlocDES(TStringList& p_StringList, uint8_t p_genre,
                                    const std::string& p_description) {
  p_StringList.Add("[" + GenreEltToMotCleDES(p_genre, 0));
  EcrireLignesCommunesDES(p_StringList);
  p_StringList.Add(p_description);
  p_StringList.Add("]");
}

// ---- Base behaviour of the new operations

float t_triangulation::valeurParam(const std::string& /*p_param*/) { return 0; }

void t_triangulation::modifParam(const std::string& /*p_param*/, float /*p_val*/) {}

void t_triangulation::UpdateAngleBordure(float /*p_AngleBordureDegre*/) {}

void t_triangulation::ReprendreAnglesCorne(const t_vect3& p_amure, const t_vect3& p_drisse,
                                           const t_vect3& p_ecoute, float p_longueur,
                                           float& pv_angle, float& pv_twist, int32_t& pv_mode,
                                           bool p_mode2) {
  // This guard makes the restatement happen once: converting angles already in today's convention
  // would move the peak at each computation.
  if (pv_mode != 0) return;
  const t_vect2 angles =
      p_mode2 ? AnglesPointDansTriangle3dMode2(p_amure, p_drisse, p_ecoute, p_longueur, pv_angle,
                                               pv_twist)
              : AnglesPointDansTriangle3dMode0(p_amure, p_drisse, p_ecoute, p_longueur, pv_angle,
                                               pv_twist);
  // The result holds the twist first and the angle second. The block is changed only after the
  // conversion has returned, so an exception leaves the old angles together with mode 0.
  pv_angle = angles[1];
  pv_twist = angles[0];
  pv_mode = 1;
}

t_vect3 t_triangulation::PlacerCorneSelon(const t_vect3& p_amure, const t_vect3& p_drisse,
                                          const t_vect3& p_ecoute, float p_longueur,
                                          float p_angle, float p_twist, int32_t p_mode) {
  return PointParAnglesDansTriangle3d(p_amure, p_drisse, p_ecoute, p_longueur, p_angle, p_twist,
                                      p_mode);
}

// ---- Placement

t_mat44 t_triangulation::MatriceParametres() const {
  t_mat44 m = mat44_identite;
  // A kind without a block gets the identity, so its placement starts at the origin with no turn.
  if (const t_pElt* bloc = GetPElt()) MatriceTransformation44(bloc->angles, bloc->posi, 1, m);
  return m;
}

void t_triangulation::initPosition() {
  f_position = MatriceParametres();
  if (f_scene != nullptr && f_positionnementGlobal) {
    t_mat44 repere;
    // When the scene finds no frame for this element, the placement from the parameters stands
    // alone.
    if (f_scene->trouve_chgt_repere_elem(this, mat44_identite, repere))
      f_position = Produit44(f_position, repere);
  }
  // Drisse and Amure may run the kind's computation here. If head and tack coincide the axis is
  // null and the last turn becomes the identity.
  const t_vect3 tete = Drisse();
  const t_vect3 pied = Amure();
  const t_vect3 axe{tete[0] - pied[0], tete[1] - pied[1], tete[2] - pied[2]};
  f_position = Produit44(f_position, RotationAutourAxe(axe, f_angleBo));
}

// ---- Helpers of the kinds

void t_triangulation::SetTriangle(const t_vect3& tack, const t_vect3& head, const t_vect3& peak,
                                  const t_vect3& clew) {
  // The four points share one type, so the compiler cannot notice a swap: the peak comes before
  // the clew in the arguments.
  f_tri.amure = tack;
  f_tri.drisse = head;
  f_tri.corne = peak;
  f_tri.ecoute = clew;
}

void t_triangulation::SetAncragesTri(const t_vect3& tack, const t_vect3& head,
                                     const t_vect3& peak, const t_vect3& clew) {
  f_ancragesTri.amure = tack;
  f_ancragesTri.drisse = head;
  f_ancragesTri.corne = peak;
  f_ancragesTri.ecoute = clew;
}

bool t_triangulation::ConclureCalcul(bool p_ok, const t_triangle& p_triSecours,
                                     const t_triangle& p_ancragesSecours,
                                     const std::string& p_message) {
  // Floating-point faults are masked: input that passes a kind's own tests can still
  // give NaN or infinite points, which must never be published or saved.
  const bool resultatsFinis = ResultatsFinis();
  // The verdict was stored before this, because once emptied the results would test as finite and
  // the failure would be lost.
  if (!resultatsFinis) ViderResultats();
  // A computation that failed with finite points keeps them: p_ok stays false, but the fallback is
  // not used. If any value is not finite, both triangles are replaced together, so corners and
  // anchorages still match.
  if (!resultatsFinis || !fini(f_tri) || !fini(f_ancragesTri)) {
    p_ok = false;
    f_tri = p_triSecours;
    f_ancragesTri = p_ancragesSecours;
  }
  f_trianguValide = p_ok;
  if (!p_ok) Notice(p_message);
  // Set on failure too. Otherwise every reader would run the computation again and show the
  // message again.
  f_calcul_ok = true;
  return p_ok;
}

void t_triangulation::EcrireLignesCommunesDES(TStringList& p_StringList) {
  t_ElementRig::Ecrire_DansStringList(p_StringList, "", nullptr, false, false);
  if (f_pTri) des_description::AjouterLignesBloc(*f_pTri, p_StringList);
}

// Calls the wire figure's own version directly. The override in this class would also clear
// f_calcul_ok, and each rebuild of the figure would then force a new computation.
void t_triangulation::ViderMaillage() { t_3dFilaire::invalider3D(); }

// ---- The support dependency

void t_triangulation::GetRefElementDependants(TStringList& p_liste_refs, bool p_recurse,
                                              bool p_onlyIfVisible,
                                              TStringList* p_liste_nomElemsCorresp) {
  std::string* ref = RefSupport();
  if (!ref) {
    t_ElementRig::GetRefElementDependants(p_liste_refs, p_recurse, p_onlyIfVisible,
                                          p_liste_nomElemsCorresp);
    return;
  }
  // For a kind on a support the base is not consulted at all: a hidden element asked for visible
  // dependencies only adds nothing to either list.
  if (p_onlyIfVisible && !f_aDessiner) return;
  p_liste_refs.Add(*ref);
  if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(f_pTri->nom);
}

void t_triangulation::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                                     bool p_recurse, bool p_onlyIfVisible) {
  if (!RefSupport()) {
    t_ElementRig::GetRefInterneElementDependants(p_liste_refsInternes, p_recurse, p_onlyIfVisible);
    return;
  }
  if (p_onlyIfVisible && !f_aDessiner) return;
  // Added under the same conditions as the name in GetRefElementDependants, so the support takes
  // the same place in both lists.
  p_liste_refsInternes.Add("");
}

void t_triangulation::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  std::string* ref = RefSupport();
  if (!ref) {
    t_ElementRig::SetNomRefElementDependant(p_index, p_nouveauNom);
    return;
  }
  // Writes through the pointer, straight into the name RefSupport gave. Index 0 is the one
  // dependency, and other indices are ignored.
  if (p_index == 0) *ref = p_nouveauNom;
}
