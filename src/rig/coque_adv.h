#pragma once
// The advanced hull: a hull surface lofted through an ordered list of transverse
// sections, with sections induced between the user's ones so that the drawn surface is
// smooth, triangulated end caps and induced anchorages on straight rails.
//
// Axes: a section point (x, y) lies in the section plane, x across, y up; the point of
// the section at longitudinal position p is the node (p, y, x) of the element's frame.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/element_rig.h"
#include "scene/param_ancrage_induit.h"
#include "scene/param_block.h"

class TStream;
class TStringList;

// One transverse section: an open outline whose points carry a smooth and a neutral flag.
class t_sectionCoque {
public:
  std::unique_ptr<t_polygone_2d> f_listePoints;
  std::unique_ptr<t_liste_Boolean> f_listePointEstLisse;  // ends an interpolation chain when false
  std::unique_ptr<t_liste_Boolean> f_listePointEstNeutre;
  float f_posLongitudinale = 0;

  t_sectionCoque();
  t_sectionCoque(const t_sectionCoque& p_source);
  t_sectionCoque& operator=(const t_sectionCoque& p_source);
  ~t_sectionCoque();

  void copie(const t_sectionCoque& p_sectionCoque);
  int32_t Count() const { return f_listePoints->Count(); }
  void AjouterPoint(const t_vect2& p_point, bool p_EstLisse, bool p_EstNeutre);
  // Named after the 3D axes: X is the position, Y the section's y, Z its x.
  void ScaleX(float p_coef);
  void ScaleY(float p_coef);
  void ScaleZ(float p_coef);
  // Pairs (i, n − 1 − i) mirror across x = 0 within p_eps with equal flags.
  bool IsSymetrique(float p_eps) const;
  void SetAllPtsLisses();

  // Points (int64 count), smooth flags, neutral flags (int32 counts), position.
  void LoadfromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_listeSectionsCoque : public t_ownedList<t_sectionCoque> {
public:
  t_listeSectionsCoque() = default;
  t_listeSectionsCoque(const t_listeSectionsCoque& p_source) = default;
  t_listeSectionsCoque& operator=(const t_listeSectionsCoque& p_source) = default;

  void copie(const t_listeSectionsCoque& p_source) { assignFrom(p_source); }
  t_sectionCoque* get_section(int32_t p_indice) const { return get(p_indice); }
  // An index past the last appends; otherwise the section there is freed and replaced.
  void set_section(int32_t p_indice, std::unique_ptr<t_sectionCoque> p_section);
  void ajouter(std::unique_ptr<t_sectionCoque> p_section) { add(std::move(p_section)); }
  // Before the index; an index past the last appends.
  void inserer_section(std::unique_ptr<t_sectionCoque> p_section, int32_t p_indice);
  void supprimer_section(int32_t p_indice) { remove(p_indice); }
  void vider() { clear(); }

  void Scale(float p_facteur);
  void ScaleVect3(const t_vect3& p_facteur);
  bool IsSymetrique(float p_eps) const;
  // Every section holds the same number of points (true for an empty list).
  bool MemeNombrePoints() const;

  // k + 1 for the last pair of consecutive sections (k, k + 1) whose positions enclose
  // p_pos (bounds included, either order); 0 when none does.
  void GetIndiceNouvelleSectionAtPos(float p_pos, int32_t& p_indice) const;
  // A new section at p_pos, point by point on the splines through the same point of the
  // neighbouring sections; "erreur" is shown once when some point cannot be placed, and
  // such points keep section 0's value. An empty list gives an empty section.
  std::unique_ptr<t_sectionCoque> GetNouvelleSectionAtPos(float p_pos, int32_t& p_indice) const;

  // Int64 count, then the sections. The reader empties the list first.
  void ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version);
  void WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) const;
};

class t_pCoqueAdv : public scene_detail::t_blocCopiable<t_pCoqueAdv> {
public:
  std::unique_ptr<t_listeSectionsCoque> f_listeSectionsCoque;
  // Cache: the user's sections with the induced ones inserted; streamed, never written
  // as DES text.
  std::unique_ptr<t_listeSectionsCoque> f_listeSectionsCoqueInduites;
  float diago = 0.01f;  // anchorage marker size
  std::unique_ptr<t_liste_param_ancrage_induit> listeParamsAncragesInduits;
  int32_t f_PrecisionNbSectionsInduites = 10;

  // create: the defaults above, in grey (50, 50, 50).
  t_pCoqueAdv();
  t_pCoqueAdv(const t_pCoqueAdv& p_source);
  // LoadfromStream: the base block, then every field; no stamp gates.
  t_pCoqueAdv(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pCoqueAdv() override;

  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // The block's DES lines from the colour line to the description line.
  void EcrireLignesDES(TStringList& p_liste) const;
  // Appends the seven template sections of the dhow hull scaled to the sizes given.
  void CreerCoqueDhowParDefaut(float p_length, float p_width, float p_height, float p_transomWidth);
};

class t_CoqueAdv : public scene_detail::t_elementABloc<t_CoqueAdv, t_ElementRig, t_pCoqueAdv> {
public:
  // A default block (the stream reader's starting point).
  t_CoqueAdv();
  explicit t_CoqueAdv(std::unique_ptr<t_pCoqueAdv> p_pCoqueAdv);
  ~t_CoqueAdv() override;

  std::unique_ptr<t_pCoqueAdv> f_pCoqueAdv;
  bool f_creerFacettes = true;         // facets between consecutive sections
  bool f_representeSkeleton = false;   // mesh through the user's sections only

  const t_pCoqueAdv& pCoqueAdv() const { return *f_pCoqueAdv; }
  t_pCoqueAdv& pCoqueAdv() { return *f_pCoqueAdv; }
  void InitialiserCoqueAdv();
  // Rebuilds the induced list from the user's sections.
  void RecupererSectionsInduites();

  // ---- Overrides, in slot order
  void copie(const t_element3D& p_elt) override;
  // The block's DES lines.
  void LignesDES(TStringList& p_liste) const;
  void ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) override;
  void ScaleElemVect3(const t_vect3& p_facteur, bool p_scaleIntPts, bool p_scalePosition,
                      bool& pv_res) override;
  void FillNomsAncragesInduitsDependantNomElem(const std::string& p_nomElem,
                                               TStringList& p_listeNomsAncrages) override;
  void ConstruireMaillage() override;
  // ---- Structural model (coque_adv_cst.cpp)
  // One point per induced anchorage; false when already exported or without a model.
  bool ExporterCST(const t_ArgsExportCST& p_args);

private:
  // Triangulates the outline of the section into facets on nodes p_decalage onward.
  void ConstruireCapot(const t_sectionCoque& p_section, bool p_premier, int32_t p_decalage);
  void ConstruireAncrages();

public:
  static constexpr auto kBloc = &t_CoqueAdv::f_pCoqueAdv;
  static constexpr auto kInitialiser = &t_CoqueAdv::InitialiserCoqueAdv;
  static constexpr auto kExportCST = &t_CoqueAdv::ExporterCST;
  static constexpr auto kLignesDES = &t_CoqueAdv::LignesDES;
};
