#pragma once
// The slide script of one sail edge: where the first and last slides go and how many
// lie between, evenly over the edge or by sections between the full battens.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"

class TStream;

// The most slides one count of a script may lay (one section, or the whole edge in even
// mode). Real edges carry tens of slides; 1,000 is a slide every 5 cm on a 50 m luff. A
// stream holding a larger count is damaged; a larger count made from a spacing or set by
// a formula is laid as this many.
inline constexpr int32_t kNbSlidesMax = 1000;
struct t_VariableTableCollect;
struct t_VariableTableResolve;

class T_ScriptSlides {
public:
  // Position of the first slide from the start of the edge.
  float f_distance_Start_TopSlide = 0.1f;
  std::string f_distance_Start_TopSlide_Variable;
  // 0 a length, 1 a fraction of the edge, other: no slide at the start.
  int32_t f_paramDistance_Start_TopSlide = 0;
  float f_distance_End_LowerSlide = 0.1f;
  std::string f_distance_End_LowerSlide_Variable;
  int32_t f_paramDistance_End_LowerSlide = 0;
  // 0 by sections between full battens, other evenly over the edge.
  int32_t f_mode_Repartition = 0;
  int32_t f_NbSlidesOverTopFullBatten = 0;
  std::string f_NbSlidesOverTopFullBattenVariable;
  int32_t f_NbSlidesBetweenFullBattens = 0;
  std::string f_NbSlidesBetweenFullBattensVariable;
  int32_t f_NbSlidesBelowLowerFullBatten = 0;
  std::string f_NbSlidesBelowLowerFullBattenVariable;
  int32_t f_TotalNbSlides = 0;
  std::string f_TotalNbSlidesVariable;
  // 0: the matching count is a number of slides; 1: a spacing in millimetres.
  int32_t f_NbSlidesOverTopFullBattenMode = 0;
  int32_t f_NbSlidesBetweenFullBattensMode = 0;
  int32_t f_NbSlidesBelowLowerFullBattenMode = 0;
  int32_t f_TotalNbSlidesMode = 0;
  float f_OffSet = 0;
  std::string f_OffSetVariable;
  int32_t f_OffSetMode = 0;  // 0 a length, other a percentage
  bool f_SansModifContour = false;
  float f_CarHeight = 0;
  std::string f_CarHeightVariable;

  // create: the member defaults are the empty script of Vider.
  T_ScriptSlides() = default;

  // Distances 0.1, every number and mode 0, no outline flag, no text.
  void Vider();
  bool EstVide() const;

  // A new script read from the record (LireDepuisStream on an empty script).
  static std::unique_ptr<T_ScriptSlides> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                        t_ReelTypeEnum p_reelType);
  // Reads the record into this script: a stream too old to hold one empties the script;
  // otherwise a row the stamp lacks gives its fields 0, false or the empty text. A count
  // (not a spacing) beyond kNbSlidesMax is the read error, the script left as it was.
  void LireDepuisStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  // Every row under the gate it is read under.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;

  // Parametric values (script_slides_variables.cpp): each non-empty text published as
  // p_reference + its suffix, read back (counts rounded, spacings in millimetres) and renamed.
  void FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const;
  void UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc);
  void RenameVariable(const std::string& p_oldName, const std::string& p_newName);

  bool operator==(const T_ScriptSlides&) const = default;
};
