#pragma once
// What every sail geometry kind does the same way over its own parameter block: taking
// the block, Init, copie, get_copy, reading the block before the base record, the DES
// block, the gaff values and the re-placement after a change.
//
// TSelf (the kind) describes itself in kGenre (a t_genreTriangulation), scales its
// block's lengths in MettreLongueursAEchelle(f) (ScaleElem does the rest), and where it
// uses the template's GetByIndex and SetByIndex gives its table of parameters by index in
// Champs(). It may hide these steps:
//   PreparerInit()                 before the placement; default: placed locally;
//   CompleterInit()                after the kind and names are set; default: nothing;
//   CopierPropre(const TSelf*)     after the base copy (the source, or null when of
//                                  another kind); default: placed locally.

#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "sail_placement/champs_indexes.h"
#include "sail_placement/triangulation.h"
#include "scene/param_block.h"
#include "scene/element_kinds.h"

// A kind's parameter block: its copy is of its own class.
template <class TSelf>
class t_pEltDe : public t_pElt {
public:
  using t_pElt::t_pElt;
  std::unique_ptr<t_pElt> get_copy() const override {
    return std::make_unique<TSelf>(static_cast<const TSelf&>(*this));
  }
};

// Where a kind puts the foot angle given in degrees.
enum class t_angleBordure {
  Ignore,    // nowhere
  DansBloc,  // into the block, placed again, then taken as the turn about the luff
  HorsBloc   // taken as the turn only, then placed again so that it shows at once
};

struct t_genreTriangulation {
  t_genreElt genre;               // the element kind (keyword and class names come from it)
  const char* nomType;            // display name
  int32_t indiceAngleTetiere;     // the parameter index UpdateAngleTetiere sets
  t_angleBordure angleBordure;    // where UpdateAngleBordure puts the foot angle
};

template <class TSelf, class TParams>
class t_triangulationDe : public t_triangulation {
public:
  TParams& Bloc() { return static_cast<TParams&>(*f_pTri); }
  const TParams& Bloc() const { return static_cast<const TParams&>(*f_pTri); }

  // Kind code, keyword, display name and the placement.
  void Init() {
    f_genreElt = TSelf::kGenre.genre;
    if (dynamic_cast<TParams*>(f_pTri.get()) == nullptr) {
      const t_infosGenreElt& infos = InfosGenreElt(TSelf::kGenre.genre);
      throw std::logic_error(std::string(infos.classeElement) + " needs a " +
                             std::string(infos.classeParametre) + " parameter block");
    }
    Soi().PreparerInit();
    ReInitFromParams(true);
    SetCentre_local({0, 0, 0});
    SetRayon_Englobant(0);
    f_genre = GenreEltToMotCleDES(TSelf::kGenre.genre, 0);
    f_NomTypeTriangulation = TSelf::kGenre.nomType;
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
    EcrireBlocDES(p_StringList, TSelf::kGenre.genre, Bloc().GetLigneDescription());
  }

  void GetInfosTetieres(float& pv_longueurCorne, float& pv_angleCorne,
                        float& pv_twistCorne) override {
    const TParams& p = Bloc();
    pv_longueurCorne = p.f_longueur_corne;
    pv_angleCorne = p.f_angle_corne;
    pv_twistCorne = p.f_twist_corne;
  }

  // Reads 0 and stores nothing for an index outside the kind's table.
  float GetByIndex(int32_t p_index) const {
    return LireChampIndexe<TParams>(TSelf::Champs(), Bloc(), p_index);
  }
  void SetByIndex(int32_t p_index, float p_value) {
    EcrireChampIndexe<TParams>(TSelf::Champs(), Bloc(), p_index, p_value);
    invalider3D();
  }

  void UpdateAngleTetiere(float p_AngleTetiereDegre) override {
    Soi().SetByIndex(TSelf::kGenre.indiceAngleTetiere, float(p_AngleTetiereDegre / kDegresParRadian));
  }

  void UpdateAngleBordure(float p_AngleBordureDegre) override {
    const float angle = float(p_AngleBordureDegre / kDegresParRadian);
    if constexpr (TSelf::kGenre.angleBordure == t_angleBordure::DansBloc) {
      Bloc().f_incidence = angle;
      invalider3D();
      f_angleBo = angle;
    } else if constexpr (TSelf::kGenre.angleBordure == t_angleBordure::HorsBloc) {
      f_angleBo = angle;
      invalider3D();
    }
  }

  // The kind's lengths, and the position unless this is the fixed element.
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override {
    t_triangulation::ScaleElem(p_facteur, p_elemPosFixe);
    Soi().MettreLongueursAEchelle(p_facteur);
    if (p_elemPosFixe != this)
      for (float& c : Bloc().posi) c *= p_facteur;
    // The measures changed: the triangle must be computed again before the placement reads it.
    t_triangulation::invalider3D();
    ReInitFromParams(true);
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
  // The block's gaff angles of an older file restated once (see ReprendreAnglesCorne).
  void ReprendreCorneAncienne(const t_vect3& p_amure, const t_vect3& p_drisse,
                              const t_vect3& p_ecoute, bool p_mode2 = false) {
    TParams& p = Bloc();
    ReprendreAnglesCorne(p_amure, p_drisse, p_ecoute, p.f_longueur_corne, p.f_angle_corne,
                         p.f_twist_corne, p.f_ModeCalculCorne, p_mode2);
  }
  // The peak from the block's gaff, in convention p_mode.
  t_vect3 CorneDuBloc(const t_vect3& p_amure, const t_vect3& p_drisse, const t_vect3& p_ecoute,
                      int32_t p_mode) const {
    const TParams& p = Bloc();
    return PlacerCorneSelon(p_amure, p_drisse, p_ecoute, p.f_longueur_corne, p.f_angle_corne,
                            p.f_twist_corne, p_mode);
  }

  // For kinds that find a parameter by index themselves: p_champ is the block's field the
  // index names, or null for an index the kind does not hold (read as zero, nothing
  // stored). A store, even of nothing, makes the element stale.
  template <class T>
  static T ValeurChamp(const T* p_champ) {
    return p_champ != nullptr ? *p_champ : T{};
  }
  template <class T>
  void StockerChamp(T* p_champ, const T& p_valeur) {
    if (p_champ != nullptr) *p_champ = p_valeur;
    invalider3D();
  }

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
  static constexpr double kDegresParRadian = 180.0 / std::numbers::pi;
  TSelf& Soi() { return static_cast<TSelf&>(*this); }
};
