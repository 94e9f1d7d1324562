/*
 * Links scene elements to the points of the structural model: it finds the point behind an
 * anchorage, brings a solved position and rotation back into an element's frame, and adds rotation
 * blockings and rigid bodies. Points are searched by the names ConstruireNomCST makes from an
 * element, an anchorage and the model type, so the model must have been named by the same rule.
 * The registered mast frame lookup is state kept between calls, and an anchorage without a point
 * name depends on it. Rigid bodies refer to their points by index, which makes the order of
 * insertion significant.
 */
#include "structural_model/cst_ancrages.h"

#include <utility>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "scene/avis_utilisateur.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

// A function-local static is built on first use, so a lookup can be registered even during the
// static initialisation of another source file.
MastFrameLookup& RechercheRepereMatEnregistree() {
  static MastFrameLookup lookup;
  return lookup;
}

}  // namespace

// Replaces the previous lookup; an empty one switches the search off, and TrouverRepereMatCST then
// returns nullopt.
void SetMastFrameLookup(MastFrameLookup p_lookup) {
  RechercheRepereMatEnregistree() = std::move(p_lookup);
}

std::optional<t_RepereMatCST> TrouverRepereMatCST(t_element3D* p_element) {
  const MastFrameLookup& lookup = RechercheRepereMatEnregistree();
  if (!lookup) return std::nullopt;
  return lookup(p_element);
}

// A named point is searched directly, while a blank p_refPt goes through the element's mast frame.
// The result is null without a model or root list, or when that frame is not found.
t_CST_PT* RechercherPtCSTAncrage(t_SuiviModelFile* p_model, t_element3D* p_element,
                                 const std::string& p_refPt, const std::string& p_refInternePt) {
  if (p_model == nullptr || !p_model->f_listeObjRoot) return nullptr;
  const t_modelType modelType = p_model->f_modelType;
  std::string nom;
  if (!p_refPt.empty()) {
    nom = ConstruireNomCST(p_refPt, p_refInternePt, modelType);
  } else {
    const std::optional<t_RepereMatCST> repere = TrouverRepereMatCST(p_element);
    if (!repere) return nullptr;
    // A mode below 1 uses the frame's own reference point; from 1 upwards the point is the one
    // named "MovePt" under the frame's identifier.
    nom = repere->f_StructureRotationMode < 1
              ? ConstruireNomCST(repere->f_RefPt1, repere->f_RefInternePt1, modelType)
              : ConstruireNomCST(repere->identificateur, "MovePt", modelType);
  }
  t_CST_PT* point =
      p_model->f_listeObjRoot->RecherchePTDPTSByIdent(nom, true, true, modelType == MT_QEL);
  if (modelType == MT_QEL) {
    // A dependent point sitting on its anchor stands for that anchor.
    if (auto* ptd = dynamic_cast<t_CST_PTD*>(point)) {
      // The squared length is compared, so the limit is an offset of 0.001. An offset of 0.0005
      // gives 2.5e-7 and yields the anchor; 0.002 gives 4e-6 and keeps the dependent point. It is
      // also kept when its link is not a point.
      const t_vect3& p = ptd->f_Pos;
      if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] < 1e-6f)
        if (auto* lien = dynamic_cast<t_CST_PT*>(ptd->lienP)) point = lien;
    }
  }
  return point;
}

// Takes position and rotation from the solver results when p_pointsEtQuats is given, otherwise
// from the model's own points, then expresses them in the element's frame. On a false return
// pv_position and pv_matrice have not been written.
bool AjouterAncrageInduitDepuisPtCST(const std::string& p_identElement,
                                     const std::string& p_nomAncrage, t_modelType p_modelType,
                                     t_element3D* p_listeObj,
                                     const t_liste_PointsAndQuats* p_pointsEtQuats,
                                     const t_mat44& p_S, const t_mat44& p_G,
                                     bool p_positionnementGlobal, t_element3D* p_scene,
                                     t_element3D* p_element, const std::string& p_nomClasse,
                                     t_vect3& pv_position, t_mat44& pv_matrice) {
  auto* liste = dynamic_cast<t_CST_listeObject*>(p_listeObj);
  if (liste == nullptr) return false;
  t_CST_PTD* ptd =
      liste->RecherchePTDByIdent(ConstruireNomCST(p_identElement, p_nomAncrage, p_modelType), true, true);
  if (ptd == nullptr) return false;

  t_vect3 position{0, 0, 0};
  t_vect4 quat{1, 0, 0, 0};
  bool trouve = false;
  if (p_pointsEtQuats != nullptr) {
    const bool positionTrouvee = p_pointsEtQuats->FindPointFast(ptd->indice, position);
    t_vect4 q;
    // A point without a rotation of its own borrows that of the point it hangs on. Position and
    // rotation must both be found, or the anchorage is not added.
    bool rotationTrouvee = p_pointsEtQuats->FindQuatFast(ptd->indice, q);
    if (!rotationTrouvee)
      if (auto* lien = dynamic_cast<t_CST_PT*>(ptd->lienP))
        if (dynamic_cast<t_CST_PTS*>(lien) != nullptr || dynamic_cast<t_CST_PTD*>(lien) != nullptr)
          rotationTrouvee = p_pointsEtQuats->FindQuatFast(lien->indice, q);
    // The scalar part comes first. The vector part (x, y, z) becomes (x, z, -y), so a rotation
    // about the solver's Z axis becomes one about the scene's Y axis.
    if (rotationTrouvee) quat = {q[0], q[1], q[3], -q[2]};  // solver frame to scene frame
    trouve = positionTrouvee && rotationTrouvee;
  } else {
    position = GetPositionAbsoluePtCST(ptd);
    if (ptd->lienPr != nullptr) {
      const t_vect3& v = ptd->lienPr->Pos;
      // Here the rotation is held as a vector part alone, which gets the same change of axes
      // before the quaternion is rebuilt. Without a rotation point the identity stays and a notice
      // is issued, yet the call goes on.
      QuaternionDepuisPartieVectorielle({v[0], v[2], -v[1]}, quat);
    } else {
      AvisUtilisateur("Admin: " + p_nomClasse + ".AjouterAncrageInduit / l_CST_PTS_Rot=nil");
    }
    trouve = true;
  }
  if (!trouve) return false;

  // E stays the identity for a globally placed element, or when the scene or element is missing.
  // The reset after an unsuccessful search discards whatever it left in E.
  t_mat44 E = mat44_identite;
  if (!p_positionnementGlobal && p_scene != nullptr && p_element != nullptr &&
      !p_scene->trouve_chgt_repere_elem(p_element, p_scene->f_position, E))
    E = mat44_identite;
  // A combines p_G with the element's change of frame; its inverse brings the position back to
  // local coordinates. When both are the identity, pv_position equals position.
  t_mat44 A = p_G;
  if (!p_positionnementGlobal) ProduitMatrices44(p_G, E, A);
  t_mat44 inverseA;
  InverserMatrice44(A, inverseA);
  TransformerPoint44(inverseA, position, pv_position);

  t_mat44 R;
  MatriceDepuisQuaternion44(quat, R);
  // The product of B inverse, R and B expresses the rotation in the element's axes, and p_S is
  // then applied in front. With global placement B is the identity and the result reduces to p_S
  // times R.
  const t_mat44 B = p_positionnementGlobal ? mat44_identite : E;
  t_mat44 inverseB, inverseBR, inverseBRB;
  InverserMatrice44(B, inverseB);
  ProduitMatrices44(inverseB, R, inverseBR);
  ProduitMatrices44(inverseBR, B, inverseBRB);
  ProduitMatrices44(p_S, inverseBRB, pv_matrice);
  return true;
}

void SetBlocageRotPointQel(t_element3D* p_point, const t_vect3& p_axeX, const t_vect3& p_axeY,
                           const t_vect3& p_axeZ, bool p_blocageX, bool p_blocageY,
                           bool p_blocageZ) {
  const bool unBloque = p_blocageX || p_blocageY || p_blocageZ;
  const bool tousBloques = p_blocageX && p_blocageY && p_blocageZ;
  // Makes a fresh object at each call; the point owns it, and assigning it releases the blocking
  // held before.
  auto nouveauBlocage = [&]() {
    auto blocage = std::make_unique<t_CST_BlocageRotPoint_Qel>();
    blocage->AxeLocalX = p_axeX;
    blocage->AxeLocalY = p_axeY;
    blocage->AxeLocalZ = p_axeZ;
    blocage->BlocageAxeLocalX = p_blocageX;
    blocage->BlocageAxeLocalY = p_blocageY;
    blocage->BlocageAxeLocalZ = p_blocageZ;
    return blocage;
  };
  if (auto* pts = dynamic_cast<t_CST_PTS*>(p_point)) {
    // With Liberte at 0 a blocking is kept as soon as one axis is blocked; otherwise it is dropped
    // once the three are. Blocking X alone keeps it in both cases, and blocking nothing keeps it
    // only when Liberte is not 0.
    const bool avecBlocage = pts->Liberte == 0 ? unBloque : !tousBloques;
    pts->blocageRotPoint_Qel = avecBlocage ? nouveauBlocage() : nullptr;
  } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_point)) {
    // Outside rigid body mode the object is present even with no axis blocked; in that mode,
    // blocking the three axes removes it.
    const bool avecBlocage = ptd->Qel_PTD_Mode == QelPTDMode_RigidBody ? !tousBloques : true;
    ptd->blocageRotPoint_Qel = avecBlocage ? nouveauBlocage() : nullptr;
  }
  // Any other object has nowhere to keep a blocking.
}

// Builds the body completely before handing it to p_liste, which takes ownership; the returned
// pointer is for access only. A null list gives null.
t_CST_QelRigidBody* AjouterRigidBodyQel(t_CST_listeObject* p_liste, t_element3D* p_PTSConnectedTo,
                                        t_element3D* p_premierPoint,
                                        const ElementRefs& p_listePoints,
                                        const ElementRefs* p_listeExtra,
                                        const std::string& p_nom,
                                        const t_liste_polygone_3d* p_polysGeneratrices,
                                        float p_masseKg, const t_vect3& p_centreGravite,
                                        const t_vect3& p_axeX, const t_vect3& p_axeY,
                                        const t_vect3& p_axeZ, int32_t p_codeRelease) {
  if (p_liste == nullptr) return nullptr;
  auto corps = std::make_unique<t_CST_QelRigidBody>();
  corps->PTSConnectedTo = p_PTSConnectedTo;
  corps->source = p_nom;
  corps->nomCST = p_nom;
  corps->ListePolysGeneratrices3D.vider();
  if (p_polysGeneratrices != nullptr) corps->ListePolysGeneratrices3D.transfererFrom(*p_polysGeneratrices);
  corps->MassKg = p_masseKg;
  corps->GravityCenterPosition = p_centreGravite;
  corps->AxeReleaseX = p_axeX;
  corps->AxeReleaseY = p_axeY;
  corps->AxeReleaseZ = p_axeZ;
  // Index 0 is p_premierPoint, which must therefore be the first entry pushed into listePTS.
  corps->idPTSRef = 0;
  corps->listePTS.push_back(p_premierPoint);
  // Code 1 releases the three axes and codes 2 to 7 cover the other combinations, such as X and Z
  // for 6. Any other code leaves the flags as constructed.
  switch (p_codeRelease) {
    case 1: corps->ReleaseX = corps->ReleaseY = corps->ReleaseZ = true; break;
    case 2: corps->ReleaseY = corps->ReleaseZ = true; break;
    case 3: corps->ReleaseZ = true; break;
    case 4: corps->ReleaseY = true; break;
    case 5: corps->ReleaseX = true; break;
    case 6: corps->ReleaseX = corps->ReleaseZ = true; break;
    case 7: corps->ReleaseX = corps->ReleaseY = true; break;
    default: break;
  }

  auto positionDans = [&corps](const t_element3D* p_objet) -> int32_t {
    for (size_t i = 0; i < corps->listePTS.size(); ++i)
      if (corps->listePTS[i] == p_objet) return int32_t(i);
    return -1;
  };
  // Parts hold indices into listePTS, not pointers. The first part gathers the first point and the
  // dependent points of p_listePoints; with two of these it is {0, 1, 2}. Objects of another type
  // are skipped.
  auto premierePartie = std::make_unique<t_liste_indice>();
  premierePartie->ajouter(0);
  for (t_element3D* objet : p_listePoints) {
    if (dynamic_cast<t_CST_PTD*>(objet) == nullptr) continue;
    corps->listePTS.push_back(objet);
    premierePartie->ajouter(int32_t(corps->listePTS.size()) - 1);
  }
  corps->Parts.ajouter(std::move(premierePartie));

  if (p_listeExtra != nullptr) {
    for (t_element3D* objet : *p_listeExtra) {
      auto* ptd = dynamic_cast<t_CST_PTD*>(objet);
      if (ptd == nullptr) continue;
      // The anchor must already be in listePTS, so an extra may hang on an earlier extra but not
      // on a later one. With entries 0 to 2 present, an extra hung on entry 2 becomes entry 3 and
      // adds the part {2, 3}. One without a listed anchor is reported and left out, and the loop
      // goes on.
      const int32_t positionLien = ptd->lienP == nullptr ? -1 : positionDans(ptd->lienP);
      if (positionLien < 0) {
        AvisUtilisateur("Warning, Orphen node! (Elem: " + p_nom + ")");
        continue;
      }
      corps->listePTS.push_back(ptd);
      auto partie = std::make_unique<t_liste_indice>();
      partie->ajouter(positionLien);
      partie->ajouter(int32_t(corps->listePTS.size()) - 1);
      corps->Parts.ajouter(std::move(partie));
    }
  }
  return static_cast<t_CST_QelRigidBody*>(p_liste->AjouterCST(std::move(corps)));
}

// Builds axes at the vertex nearest the point: X along the tangent, Z perpendicular to X and that
// vertex's vector, Y completing the frame on the vector's side. X = (1,0,0) with vector (0,1,0)
// gives Z = (0,0,1) and Y = (0,1,0).
void CalculerRepereLocalPtCSTSurPolyligne(const t_element3D* p_point, const t_polygone_3d& p_poly,
                                          const t_liste_vect3& p_vecteurs,
                                          const t_polygone_3d* /*p_poly2*/,
                                          const t_liste_vect3* /*p_vecteurs2*/, t_vect3& pv_X,
                                          t_vect3& pv_Y, t_vect3& pv_Z) {
  const int32_t i = p_poly.trouveIndicePointPlusProche(GetPositionAbsoluePtCST(p_point), -1);
  // p_vecteurs is indexed by polyline vertex. With no nearest vertex, or a list too short to hold
  // its vector, the standard axes are returned.
  if (i < 0 || i >= p_vecteurs.Count()) {
    pv_X = {1, 0, 0};
    pv_Y = {0, 1, 0};
    pv_Z = {0, 0, 1};
    return;
  }
  pv_X = p_poly.GetTangenteLocale(i, false, false, 0);
  produit_vectoriel_3d(pv_X, p_vecteurs.get_element(i), pv_Z);
  normer_3d(pv_Z);
  produit_vectoriel_3d(pv_Z, pv_X, pv_Y);
  normer_3d(pv_Y);
}
