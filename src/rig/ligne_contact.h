#pragma once
// The contact line element: tells the Qel solver that a contact line (one it numbers,
// or a straight two-point cable of the rig) touches a polyline, a sail batten or a rig
// track or cable. It draws nothing and only exists in the structural model.

#include <cstdint>
#include <memory>
#include <string>

#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_references.h"
#include "scene/param_block.h"

class t_pElemQelContactLineToPolyline
    : public scene_detail::t_blocCopiable<t_pElemQelContactLineToPolyline,
                                          scene_detail::t_pEltExclusible> {
public:
  int32_t f_ContactLineID = -1;       // number in the solver's data
  int32_t f_PolyLine_ParentType = 0;  // kept and written, not interpreted
  std::string f_Polyline_ParentID;    // owner of the polyline: a sail for a batten
  int32_t f_Polyline_ElemType = 0;    // kept and written, not interpreted
  std::string f_Polyline_ElemID;      // batten number as a decimal integer; "-1" for none
  std::string f_RefRig2PtsCable;      // CST name of the cable that becomes a contact segment
  std::string f_RefRigTrackOrCableInContact;  // CST name of the polyline when the owner is no sail
  float f_CSRadius = 0;
  float f_CSBulkModulus = 1000000.0f;

  t_pElemQelContactLineToPolyline() = default;
  t_pElemQelContactLineToPolyline(const t_pElemQelContactLineToPolyline& p_source);
  // LoadfromStream: the base block, then the fields; no field depends on the stamp.
  t_pElemQelContactLineToPolyline(TStream& p_stream, const t_chaine8& p_version,
                                  t_ReelTypeEnum p_reelType);

  // The values in the order written, the four names upper-cased and trimmed; missing
  // values read 0, the bulk modulus 1000000.
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  std::string GetLigneDescription() const;
};

class t_ElemQelContactLineToPolyline
    : public scene_detail::t_elementABloc<t_ElemQelContactLineToPolyline, t_ElementRigReferences, t_pElemQelContactLineToPolyline> {
public:
  t_ElemQelContactLineToPolyline();
  explicit t_ElemQelContactLineToPolyline(std::unique_ptr<t_pElemQelContactLineToPolyline> p_bloc);
  ~t_ElemQelContactLineToPolyline() override;

  std::unique_ptr<t_pElemQelContactLineToPolyline> f_pElemQelContactLineToPolyline;

  const t_pElemQelContactLineToPolyline& pContact() const { return *f_pElemQelContactLineToPolyline; }
  t_pElemQelContactLineToPolyline& pContact() { return *f_pElemQelContactLineToPolyline; }

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  void LignesDES(TStringList& p_liste) const;
  // The contact segment (when the cable qualifies), then the contact line
  // (ligne_contact_cst.cpp).
  bool ExporterCST(const t_ArgsExportCST& p_args);
  // Position 0 the owner, 1 the polyline ("" for "-1"), neither with an anchorage; the
  // CST names are no references.
  t_referencesRig ReferencesRig() override;
  // Any position but 0 renames the polyline.
  void SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) override;
  // No mesh: only marked valid.
  void ConstruireMaillage() override;

private:
  void Initialiser();

public:
  static constexpr auto kBloc = &t_ElemQelContactLineToPolyline::f_pElemQelContactLineToPolyline;
  static constexpr auto kInitialiser = &t_ElemQelContactLineToPolyline::Initialiser;
  static constexpr bool kExclusionParBloc = true;
  static constexpr auto kExportCST = &t_ElemQelContactLineToPolyline::ExporterCST;
  static constexpr auto kLignesDES = &t_ElemQelContactLineToPolyline::LignesDES;
  static constexpr const char* kMotCleDES = "ELEMQELCONTACTLINETOPOLYLINE";
};
