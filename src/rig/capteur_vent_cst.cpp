// The wind sensor in the structural model: a sensor linked to the point of its
// reference anchorage, or to a point of its own where the model has none.

#include <memory>
#include <string>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/capteur_vent.h"
#include "rig/outils_cst_rig.h"
#include "structural_model/cst_ancrages.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"
#include "structural_model/suivi_model.h"

namespace {

// Gives the object to the list and returns a plain pointer for linking it to others; the list
// keeps ownership. The static_cast relies on the list returning the very object it was given.
template <class T>
T* ajouterObjetCapteur(t_CST_listeObject& p_liste, std::unique_ptr<T> p_objet) {
  return static_cast<T*>(p_liste.AjouterCST(std::move(p_objet)));
}

std::unique_ptr<t_CST_PTS> pointCapteur(const std::string& p_source, const std::string& p_nom,
                                        t_NaturePTS p_nature, const t_vect3& p_pos) {
  return NouveauPTSRig(p_source, p_nom, -1, p_nature, 0, p_pos);
}

// Whether the point already has its rotation point.
bool aPointAssocieCapteur(const t_CST_PT* p_point) {
  // The two point classes keep this link under different names, so each is tried in turn. A null
  // pointer fails both casts and gives false.
  if (const auto* ptd = dynamic_cast<const t_CST_PTD*>(p_point)) return ptd->lienPr != nullptr;
  if (const auto* pts = dynamic_cast<const t_CST_PTS*>(p_point)) return pts->lienPAssoc != nullptr;
  return false;
}

}  // namespace

// Works out the sensor's position in the model, finds or creates the point that carries it, then
// adds the sensor linked to that point. On a false return this method has added no object itself.
bool t_WindSensor::ExporterCST(const t_ArgsExportCST& p_args) {
  const std::string ident = GetIdentificateur();
  // Without a model there is nowhere to put the objects.
  if (!DemarrerExportCSTRig(*this, p_args)) return false;
  const t_pWindSensor& bloc = *f_pWindSensor;
  const t_modelType type = p_args.p_SuiviModel->f_modelType;
  t_CST_listeObject& liste = *p_args.p_CurrentListeObj;

  // A globally placed sensor's position is already in the scene frame.
  t_mat44 M;
  if (f_positionnementGlobal) {
    ProduitMatrices44(p_args.p_SuiviModel->f_MatMiseEnPlaceCST, f_position, M);
  } else {
    // A sensor placed relative to its parent goes through p_repere first, then through the model's
    // placement matrix. The global case above skips the first step, which would otherwise move it
    // twice.
    t_mat44 scene;
    ProduitMatrices44(p_args.p_repere, f_position, scene);
    ProduitMatrices44(p_args.p_SuiviModel->f_MatMiseEnPlaceCST, scene, M);
  }
  t_vect3 S;
  // The sphere is built about the local origin, so the image of (0, 0, 0) is its centre. S is used
  // only when the model has no point for the anchorage.
  TransformerPoint44(M, {0, 0, 0}, S);

  ajouterObjetCapteur(liste, std::make_unique<t_CST_NUL>());
  // A null result, as when the block names no anchorage the model knows, leads to the branch that
  // creates a point at S.
  t_CST_PT* A = RechercherPtCSTAncrage(p_args.p_SuiviModel, this, bloc.f_RefPt, bloc.f_RefInternePt);
  if (A != nullptr) {
    // The rotation point is added only when the point found has none and the model type is not
    // MT_EF.
    if (!aPointAssocieCapteur(A) && type != MT_EF)
      ajouterObjetCapteur(liste, pointCapteur(ident, ConstruireNomCST(ident, "WindSensorAnchorageRefRot", type),
                                              NPTS_Rot, {0, 0, 0}));
  } else {
    t_CST_PTS* position = ajouterObjetCapteur(
        liste, pointCapteur(ident, ConstruireNomCST(ident, "WindSensorAnchorageRef", type), NPTS_Pos, S));
    t_CST_PTS* rotation = ajouterObjetCapteur(
        liste, pointCapteur(ident, ConstruireNomCST(ident, "WindSensorAnchorageRefRot", type), NPTS_Rot,
                            {0, 0, 0}));
    // Links the pair just created, the same link aPointAssocieCapteur tests, so a later search on
    // this point finds its rotation point.
    position->lienPAssoc = rotation;
    A = position;
  }

  auto capteur = std::make_unique<t_CST_Sensor>();
  capteur->source = ident;
  capteur->nomCST = ident;
  capteur->SensorType = 0;
  capteur->SensorSize = bloc.Longueur;
  capteur->SensorCoreRadius = bloc.CoreRadius;
  capteur->UseFixedPositionDesignState_ForQel = bloc.f_UseFixedPositionDesignState_ForQel;
  // A is non-null here in both branches. The link is set before the move below, after which
  // capteur is empty.
  capteur->lienP = A;
  ajouterObjetCapteur(liste, std::move(capteur));
  ajouterObjetCapteur(liste, std::make_unique<t_CST_NUL>());
  return true;
}
