#pragma once
// The rig configurator: one named configuration of a boat (which rig elements and sails
// are shown, which sail goes on which geometry and how, and a free text). It draws and
// exports nothing; it streams its lists, writes and reads them as DES text and takes
// part in the renaming of the elements it names.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/list_base.h"
#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "rig/element_rig_references.h"
#include "scene/param_block.h"

class TStream;

// Show or hide one rig element or sail.
class t_RigConfiguratorElem {
public:
  std::string f_nameElemToModify;
  int32_t f_ElemToModifyMode = -1;  // 0 hide, 1 show, other: leave as it is

  t_RigConfiguratorElem() = default;
  // CreatefromStream: a long text and an Int32.
  t_RigConfiguratorElem(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void TransfererFrom(const t_RigConfiguratorElem& p_source) { *this = p_source; }
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

// One sail put on one sail geometry with its attachment.
class t_SailAssignationElem {
public:
  std::string f_sailName;
  std::string f_geoName;
  int32_t f_sailGeoAttachmentsMode = -1;
  int32_t f_sailGeoAttachmentsFixedPoint = -1;
  int32_t f_sailGeoAttachmentsOrientationPoint = -1;

  t_SailAssignationElem() = default;
  // CreatefromStream: two long texts and three Int32.
  t_SailAssignationElem(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void TransfererFrom(const t_SailAssignationElem& p_source) { *this = p_source; }
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

// An owning list of entries with the verbs both configurator lists share.
template <class T>
class t_listeEntreesConfigurateur : public t_ownedList<T> {
public:
  int32_t AjouterElement(std::unique_ptr<T> p_elem) { return this->add(std::move(p_elem)); }
  const T* get_element(int32_t p_indice) const { return this->get(p_indice); }
  T* get_element(int32_t p_indice) { return this->get(p_indice); }
  void SupprimerElement(int32_t p_indice) { this->remove(p_indice); }
  // Frees every entry, last first.
  void Vider() {
    while (this->Count() > 0) this->remove(this->Count() - 1);
  }
  void TransfererFrom(const t_listeEntreesConfigurateur& p_source) {
    if (&p_source == this) return;
    Vider();
    for (int32_t i = 0; i < p_source.Count(); ++i) {
      const T* e = p_source.get_element(i);
      AjouterElement(e != nullptr ? std::make_unique<T>(*e) : nullptr);
    }
  }
  // Int64 count, then the entries. The reader appends, after checking the count against
  // the bytes left.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_RigConfiguratorElemList : public t_listeEntreesConfigurateur<t_RigConfiguratorElem> {
public:
  // The first entry naming that element, case ignored; -1 when none.
  int32_t GetIndiceByNameElem(const std::string& p_nameElemToModify) const;
  // Appends the count, then "," name "," mode per entry.
  void CompleteLigneDescription(std::string& pv_LigneDescription) const;
  // Reads a count and that many entries off the front of the line; appends them.
  void RemplirDepuisLigneDescription(std::string& pv_LigneDescription);
};

class t_SailAssignationElemList : public t_listeEntreesConfigurateur<t_SailAssignationElem> {
public:
  // The first assignation of that sail, case ignored; -1 when none.
  int32_t GetIndiceBySailName(const std::string& p_sailName) const;
  void CompleteLigneDescription(std::string& pv_LigneDescription) const;
  void RemplirDepuisLigneDescription(std::string& pv_LigneDescription);
};

class t_pRigConfigurator : public scene_detail::t_blocCopiable<t_pRigConfigurator> {
public:
  t_RigConfiguratorElemList f_RigConfiguratorElemList;
  t_SailAssignationElemList f_SailAssignationElemList;
  TStringList f_texte;  // the configuration's description

  t_pRigConfigurator() = default;
  t_pRigConfigurator(const t_pRigConfigurator& p_source) = default;
  // LoadfromStream: the base block, the two lists and the text (Int64 counts).
  t_pRigConfigurator(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);

  // The list line (no "{") fills the lists; a text line adds the text between its first
  // "{" and last "}" (an empty line without "}").
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // The description line and the text lines, as written in the DES block.
  void EcrireLignesDescription(TStringList& p_liste) const;
};

class t_RigConfigurator
    : public scene_detail::t_elementABloc<t_RigConfigurator, t_ElementRigReferences, t_pRigConfigurator> {
public:
  // A default block (the stream reader's starting point).
  t_RigConfigurator();
  explicit t_RigConfigurator(std::unique_ptr<t_pRigConfigurator> p_pRigConfigurator);
  ~t_RigConfigurator() override;

  std::unique_ptr<t_pRigConfigurator> f_pRigConfigurator;

  const t_pRigConfigurator& pRigConfigurator() const { return *f_pRigConfigurator; }
  t_pRigConfigurator& pRigConfigurator() { return *f_pRigConfigurator; }

  // ---- Overrides, in slot order
  void LignesDES(TStringList& p_liste) const;
  // Nothing goes to the structural model.
  bool CompleterListeElementCSTFile(const t_mat44& p_repere, const t_mat44& p_repereRoot,
                                    t_SuiviModelFile* p_SuiviModel, t_CST_listeObject* p_CurrentListeObj,
                                    bool p_forTrimmingPreProcess, const ElementRefs* p_listeElemsToExclude,
                                    bool p_forceExport, bool p_recurse,
                                    TStringList* p_listeElemsAlreadyExported, t_element3D* p_root,
                                    t_element3D* p_singleElemToExport,
                                    t_CST_listeObject* p_ListeObjResultDockTune, bool p_ForQel) override;
  // The names referred to: every element entry's, then each assignation's sail and
  // geometry.
  t_referencesRig ReferencesRig() override;

private:
  void InitialiserRigConfigurator();

public:
  static constexpr auto kBloc = &t_RigConfigurator::f_pRigConfigurator;
  static constexpr auto kInitialiser = &t_RigConfigurator::InitialiserRigConfigurator;
  static constexpr auto kLignesDES = &t_RigConfigurator::LignesDES;
  static constexpr const char* kMotCleDES = "RIGCONFIGURATOR";
};
