#pragma once
// The wind sensor: a small sphere that stands where its block says or on a named
// anchorage of another rig element, and becomes a sensor on a point of the structural
// model.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_deforme.h"
#include "scene/param_block.h"
#include "scene/structure_hooks.h"

class t_pWindSensor
    : public scene_detail::t_blocCopiable<t_pWindSensor, scene_detail::t_pEltExclusible> {
public:
  float Longueur = 0.2f;      // sphere diameter, also the sensor size of the model
  float CoreRadius = 0.005f;
  t_vect3 f_pt{0, 0, 0};      // the position worked out from the reference
  std::string f_RefPt;        // element carrying the sensor; empty: the sensor stands at posi
  std::string f_RefInternePt; // its induced anchorage
  bool f_UseRefOrientation = false;
  bool f_UseFixedPositionDesignState_ForQel = false;

  t_pWindSensor();
  t_pWindSensor(const t_pWindSensor& p_source);
  // LoadfromStream: the base block, then the sensor's fields; no field depends on the stamp.
  t_pWindSensor(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // "(length, element, anchorage, excluded, orientation, core radius, fixed)", the two
  // names upper-cased; missing values take their defaults.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  std::string GetLigneDescription() const;
};

class t_WindSensor
    : public scene_detail::t_elementABloc<t_WindSensor, t_ElementRigDeforme, t_pWindSensor> {
public:
  t_WindSensor();
  explicit t_WindSensor(std::unique_ptr<t_pWindSensor> p_pWindSensor);
  ~t_WindSensor() override;

  std::unique_ptr<t_pWindSensor> f_pWindSensor;

  const t_pWindSensor& pWindSensor() const { return *f_pWindSensor; }
  t_pWindSensor& pWindSensor() { return *f_pWindSensor; }

  // Places the sensor on its reference's anchorage (posi, and angles when it takes the
  // anchorage's orientation); false when it has no reference to stand on.
  bool PositionnerSurReference();

  // ---- Overrides, in slot order
  void LignesDES(TStringList& p_liste) const;
  void ReInitFromParams(bool p_updateMatiereRecurse) override;
  // Length, reference position and posi (unless the sensor is the fixed element); the
  // core radius keeps its size.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  // NUL, the anchorage point (and its rotation point) when missing, the sensor, NUL
  // (capteur_vent_cst.cpp).
  bool ExporterCST(const t_ArgsExportCST& p_args);
  // One reference of each kind, at position 0.
  t_referencesRig ReferencesRig() override;
  // {2, 2}.
  t_infosZones GetInfosZones() override;
  // One row: the identifier, the length and an empty cell.
  void ExportToReport(TStringList& p_stringList, bool p_addHeader) override;
  // The sphere of diameter Longueur about the local origin, poles on y.
  void ConstruireMaillage() override;

private:
  bool f_placementEnCours = false;  // a reference cycle must not place it again
  bool f_maillageEnCours = false;   // nor build it again
  void Initialiser();

public:
  static constexpr auto kBloc = &t_WindSensor::f_pWindSensor;
  static constexpr auto kInitialiser = &t_WindSensor::Initialiser;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_WindSensor::ExporterCST;
  static constexpr auto kLignesDES = &t_WindSensor::LignesDES;
  static constexpr const char* kMotCleDES = "WINDSENSOR";
};
