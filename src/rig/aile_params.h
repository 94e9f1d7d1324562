#pragma once
// The wing's parameter block: the level heights along the bent axis, the 2D sections
// per level and part (every part but the first hangs from a named connection of another
// part's section at the same level), the named points, the picture mapped on the skin,
// their DES lines and element records.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/list_base.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "scene/detail/element_a_bloc.h"
#include "scene/param_block.h"

// One cross-section of the wing, in its own 2D frame.
class t_WingSection {
public:
  t_polygone_2d f_PolySection;  // closed outline
  std::string f_RefSection;     // a name starting with "mast" (any case) marks a mast section
  t_vect2 f_Offset{0, 0};       // brought onto the carrying point
  t_polygone_2d f_listeConnexions;
  TStringList f_listeConnexionsNames;
  float f_inclinaison = 0;  // radians about z through the carrying point
  int32_t f_idLevel = -1;
  int32_t f_idPart = -1;
  int32_t f_ConnectedToPart = -1;  // negative: carried by the axis
  std::string f_ConnectedToConnexion;
  int32_t f_OrientationMode = 0;  // 1: towards the orienting connection
  float f_OrientationAngle = 0;
  int32_t f_OrientationPart = -1;
  std::string f_OrientationConnexion;
  t_vect2 f_ConnectedToConnexionCalculated{0, 0};
  t_vect3 f_ConnectedToConnexion3DCalculated{0, 0, 0};
  t_vect2 f_OrientationConnexionCalculated{0, 0};
  t_polygone_3d f_listeConnexions3DCalculated;

  // Create: empty lists, then RAZ.
  t_WingSection() = default;
  // copie: Create, then TransfererFrom.
  t_WingSection(const t_WingSection& p_source);
  t_WingSection& operator=(const t_WingSection&) = delete;

  void RAZ();
  void TransfererFrom(const t_WingSection& p_source);
  // The first connection whose name matches, case ignored; (0, 0) when none does.
  t_vect2 FindConnection(const std::string& p_nom) const;
  // Its computed 3D point, among the indices the 3D list holds; zero when none.
  t_vect3 FindConnection3D(const std::string& p_nom) const;
  // Outline, offset, connections and the computed points (not the angles).
  void Scale(float p_facteur);

  // The section record; every count is checked against the bytes left.
  static std::unique_ptr<t_WingSection> CreateWingSectionFromStream(TStream& p_stream,
                                                                    const t_chaine8& p_version,
                                                                    t_ReelTypeEnum p_reelType);
  void WriteWingSectionToStream(TStream& p_stream, const t_chaine8& p_version,
                                t_ReelTypeEnum p_reelType) const;
};

// The sections of a wing and its level heights (developed lengths along the axis,
// increasing). A (level, part) pair has at most one section: the first one found.
class t_WingSectionList : public t_ownedList<t_WingSection> {
public:
  t_liste_reels f_LevelHeights;

  t_WingSectionList() = default;
  t_WingSectionList(const t_WingSectionList& p_source) : t_ownedList() { TransfererFrom(p_source); }
  t_WingSectionList& operator=(const t_WingSectionList&) = delete;

  // The list owns the section from then on.
  int32_t ajouterSection(std::unique_ptr<t_WingSection> p_section) { return add(std::move(p_section)); }
  const t_WingSection* get_element(int32_t p_indice) const { return get(p_indice); }
  t_WingSection* get_element(int32_t p_indice) { return get(p_indice); }
  void supprimerSection(int32_t p_indice) { remove(p_indice); }
  // Frees the sections from the last; the heights too with p_viderNiveaux.
  void Vider(bool p_viderNiveaux);
  // Hands the sections over and clears the heights.
  [[nodiscard]] std::vector<std::unique_ptr<t_WingSection>> ViderSansDetruire();
  // The source's heights and copies of its sections.
  void TransfererFrom(const t_WingSectionList& p_source);

  // The highest part number plus one; 0 when empty.
  int32_t FindNbPart() const;
  // The first section of the level and part; -1 matches any. Null when none.
  t_WingSection* FindWingSection(int32_t p_level, int32_t p_part) const;
  // The section at the same level that carries p_section; null for an axis section.
  t_WingSection* FindSectionRef(const t_WingSection& p_section) const;
  t_vect3 FindConnection3DFromRef(const t_WingSection& p_section, const t_vect3& p_defaut) const;
  // The levels just below and above the height (the same one at or beyond an end);
  // -1 twice without levels.
  void FindSectionLevelsAtHeight(float p_hauteur, int32_t& pv_dessous, int32_t& pv_dessus) const;
  void Scale(float p_facteur);

  // Heights, an Int32 section count, the sections. Reading replaces everything.
  void ReadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

class t_pWing
    : public scene_detail::t_blocCopiable<t_pWing, scene_detail::t_pEltExclusible> {
public:
  int32_t f_WingNPtsPerSec = 72;        // ring points, the closing one not counted
  int32_t f_WingNbMeshSections = 30;    // rings over the whole height
  t_WingSectionList f_sections;
  float f_vaCintre = 0;  // fractions; percent in DES text
  float f_poCintre = 0;
  float diago = 0.01f;   // anchorage marker size
  t_liste_vect3 listePoints;  // x, y in the section plane, z along the axis
  TStringList listeNoms;
  // Carried data: read, written, copied and scaled only.
  bool f_SpecificLowerConnection = false;
  bool f_SpecificUpperConnection = false;
  t_vect3 f_LowerConnection{0, 0, 0};
  t_vect3 f_UpperConnection{0, 0, 0};
  std::string f_SpecificLowerConnectionRef;
  std::string f_SpecificUpperConnectionRef;
  t_vect3 f_pt1{0, 0, 0};  // last resolved reference point, parent frame
  std::string f_RefPt1;
  std::string f_RefInternePt1;
  bool SmoothSections = true;
  bool SectionsSym = true;
  t_polygone_2d CadreMappedOnPicture;  // picture pixels for the four frame corners
  std::string PictureFilename;
  std::string chemin;  // folder of the DES text
  bool PictureChanged = true;
  int32_t f_StructureRotationMode = 0;  // 0 fixed, 1 free about the axis, 2 penalised

  t_pWing();
  // copie: the base block, then TransfererFrom.
  t_pWing(const t_pWing& p_source);
  // LoadfromStream: the base block, then every field; no stamp gates.
  t_pWing(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pWing() override;

  // Every wing field (the base fields stay).
  void TransfererFrom(const t_pWing& p_source);
  void DES_InitFromLigneDescription(std::string& p_ligne) override;
  bool LireParamValueFromLigneFichierDES(t_parametre p_param, std::string& p_ligne,
                                         bool& p_suiteSaisie) override;
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                     t_ReelTypeEnum p_reelType) const override;

  // The block's DES lines from the colour line to the description line.
  void EcrireLignesDES(TStringList& p_liste) const;
  std::string GetLigneDescription() const;
  // The default picture frame: 640 × 480 pixels.
  void CadreParDefaut();
};

// The picture file the DES token names: only its base name, looked up in p_chemin
// (case and "\" tolerant). "" without a folder (or the root folder) or without a name.
std::string CheminImageWing(const std::string& p_chemin, const std::string& p_jeton);
