#pragma once
// What every sail geometry kind does the same way over its own parameter block: taking
// the block, Init, copie, get_copy, reading the block before the base record, the DES
// block, the gaff values and the re-placement after a change.
//
// TSelf (the kind) names itself for Init:
//   kGenreTriangulation   its element kind code (the DES keyword comes from it);
//   kNomTypeTriangulation its display name;
//   kNomClasse, kNomBloc  the class names told when a block of another kind is given.
// and may hide these steps:
//   PreparerInit()                 before the placement; default: placed locally;
//   CompleterInit()                after the kind and names are set; default: nothing;
//   CopierPropre(const TSelf*)     after the base copy (the source, or null when of
//                                  another kind); default: placed locally.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/string_list.h"
#include "rig/placement/triangulation.h"
#include "scene/element_kinds.h"

template <class TSelf, class TParams>
class t_triangulationDe : public t_triangulation {
public:
  TParams& Bloc() { return static_cast<TParams&>(*f_pTri); }
  const TParams& Bloc() const { return static_cast<const TParams&>(*f_pTri); }

  // Kind code, keyword, display name and the placement.
  void Init() {
    f_genreElt = TSelf::kGenreTriangulation;
    if (dynamic_cast<TParams*>(f_pTri.get()) == nullptr)
      throw std::logic_error(std::string(TSelf::kNomClasse) + " needs a " + TSelf::kNomBloc +
                             " parameter block");
    Soi().PreparerInit();
    ReInitFromParams(true);
    SetCentre_local({0, 0, 0});
    SetRayon_Englobant(0);
    f_genre = GenreEltToMotCleDES(TSelf::kGenreTriangulation, 0);
    f_NomTypeTriangulation = TSelf::kNomTypeTriangulation;
    Soi().CompleterInit();
  }

  void copie(const t_element3D& p_elt) override {
    t_triangulation::copie(p_elt);
    Soi().CopierPropre(dynamic_cast<const TSelf*>(&p_elt));
  }

  std::unique_ptr<t_element3D> get_copy() const override {
    auto copy = std::make_unique<TSelf>();
    copy->copie(*this);
    return copy;
  }

  // The kind's block first (a stream cut short changes nothing), then the base record.
  void ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                          const t_CreateNewElement& p_createElement) override {
    auto bloc = std::make_unique<TParams>(p_stream, p_version, p_reelType);
    t_triangulation::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
    f_pTri = std::move(bloc);
    Init();
  }

  void Ecrire_DansStringList(TStringList& p_StringList, const std::string& /*p_destPath*/,
                             const TStringList* /*p_ListeGenreNotSaved*/,
                             bool /*p_SaveOnlyVisibleElements*/,
                             bool /*p_includeHiddenMeshes*/) override {
    p_StringList.Add("[" + GenreEltToMotCleDES(TSelf::kGenreTriangulation, 0));
    EcrireLignesCommunesDES(p_StringList);
    p_StringList.Add(Bloc().GetLigneDescription());
    p_StringList.Add("]");
  }

  void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne,
                        float& pv_twistCorne) override {
    const TParams& p = Bloc();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
  }

  // Outside an update bracket the element is placed again at once.
  void invalider3D() override {
    t_triangulation::invalider3D();
    if (!IsInUpdate()) ReInitFromParams(false);
  }

  void EndUpdate() override {
    t_triangulation::EndUpdate();
    invalider3D();
  }

protected:
  // The block given, or a default one.
  explicit t_triangulationDe(std::unique_ptr<TParams> p_bloc) {
    f_pTri = p_bloc ? std::move(p_bloc) : std::make_unique<TParams>();
  }

  void PreparerInit() { f_positionnementGlobal = false; }
  void CompleterInit() {}
  void CopierPropre(const TSelf* /*p_source*/) { f_positionnementGlobal = false; }
  // For the kinds whose copy stands where its source stands.
  void GarderPositionnementDe(const TSelf* p_source) {
    if (p_source != nullptr) f_positionnementGlobal = p_source->f_positionnementGlobal;
  }

private:
  TSelf& Soi() { return static_cast<TSelf&>(*this); }
};
