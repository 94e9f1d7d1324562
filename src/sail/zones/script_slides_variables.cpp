// The slide script's parametric values: its eight texts published into the sail's variable
// table, read back and renamed through the parametric service.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "foundation/checked_integers.h"
#include "sail/zones/parametric_service.h"
#include "sail/zones/script_slides.h"

namespace {

// A count's mode 1 makes it a spacing in millimetres, the value handed over in metres.
constexpr int32_t kModeCompteEspacementSlides = 1;
// Publishing divides by this and reading back multiplies by it, so both must use the same factor:
// 250 mm goes out as 0.25 and returns as 250.
constexpr float kMillimetresParMetreSlides = 1000.0f;

// Round half to even; false for a value no count holds (NaN, infinite, too large).
bool ArrondiCompteSlides(double p_valeur, int32_t& pv_compte) {
  const std::optional<int32_t> r =
      CheckedRealToInt(p_valeur, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  // The caller's count is untouched on failure, so a formula giving NaN cannot overwrite a usable
  // number.
  if (!r) return false;
  pv_compte = *r;
  return true;
}

// An empty text means the field is a plain number with no formula, so it gets no entry in the
// table. Every publication below ends here, which keeps that test in one place.
void PublierTexteSlides(const std::string& p_texte, const t_VariableTableCollect& p_table, const std::string& p_nom,
                        t_TypeMesure p_type, t_Unite p_unite, float p_valeur, bool p_largeUnite) {
  if (p_texte.empty()) return;
  ParametricService().AddParamToVariableList(p_texte, std::string(), p_type, p_valeur, p_unite, p_largeUnite,
                                             /*p_visible=*/true, p_table, p_nom);
}

// A distance: a length in metres for parameter 0, else a fraction.
void PublierDistanceSlides(const std::string& p_texte, const t_VariableTableCollect& p_table, const std::string& p_nom,
                           int32_t p_parametre, float p_distance) {
  // Any parameter other than 0 takes the second branch. The fraction is handed over as stored, 0.1
  // and not 10, and lireReel stores what comes back without scaling either.
  if (p_parametre == 0) PublierTexteSlides(p_texte, p_table, p_nom, TM_LONGUEUR, TU_M, p_distance, true);
  else PublierTexteSlides(p_texte, p_table, p_nom, TM_SANSUNITE, TU_PERCENT, p_distance, false);
}

// A count, or in spacing mode a length shown in millimetres. Spacing is mode 1 only, as
// in reading back and in laying the slides, so that a value always comes back as it went.
void PublierCompteSlides(const std::string& p_texte, const t_VariableTableCollect& p_table, const std::string& p_nom,
                         int32_t p_mode, int32_t p_compte) {
  if (p_mode == kModeCompteEspacementSlides)
    PublierTexteSlides(p_texte, p_table, p_nom, TM_LONGUEUR, TU_MM, float(p_compte) / kMillimetresParMetreSlides,
                       false);
  else
    PublierTexteSlides(p_texte, p_table, p_nom, TM_SANSUNITE, TU_NOUNIT, float(p_compte), false);
}

// Holds the table and the recalculation flag by reference, so it must not outlive them;
// UpdateVariables keeps it as a local. All the texts of one update share that single flag.
class LecteurVariablesSlides {
public:
  LecteurVariablesSlides(const t_VariableTableResolve& p_table, bool& pv_needRecalc)
      : f_table(p_table), f_needRecalc(pv_needRecalc) {}

  bool resoudre(std::string& pv_texte, float& pv_valeur) {
    return ResoudreTexteParametrique(pv_texte, f_table, f_needRecalc, pv_valeur);
  }
  void lireReel(std::string& pv_texte, float& pv_champ) {
    float v = 0;
    // The value lands in a local first, so a text that does not resolve leaves the field at its
    // last number.
    if (resoudre(pv_texte, v)) pv_champ = v;
  }
  void lireCompte(std::string& pv_texte, int32_t p_mode, int32_t& pv_compte) {
    float v = 0;
    int32_t n = 0;
    if (!resoudre(pv_texte, v)) return;
    // The product is made in double, and the rounding that follows removes the float error of the
    // metres. A spacing of 333 is published as the float nearest 0.333, comes back a hair off 333
    // after the product, and rounds to 333 again.
    const double x = p_mode == kModeCompteEspacementSlides ? double(v) * kMillimetresParMetreSlides : double(v);
    if (ArrondiCompteSlides(x, n)) pv_compte = n;
  }

private:
  const t_VariableTableResolve& f_table;
  bool& f_needRecalc;
};

}  // namespace

// Each field has its own suffix, so the entries under one p_reference stay distinct; with
// p_reference "A" the total is published as "A_TotalNbSlides". The counts of both repartition
// modes are published, whichever mode is in use.
void T_ScriptSlides::FillVariableList(const t_VariableTableCollect& p_table, const std::string& p_reference) const {
  PublierDistanceSlides(f_distance_Start_TopSlide_Variable, p_table, p_reference + "_DistanceStartToTopSlide",
                        f_paramDistance_Start_TopSlide, f_distance_Start_TopSlide);
  PublierDistanceSlides(f_distance_End_LowerSlide_Variable, p_table, p_reference + "_DistanceEndToLowerSlide",
                        f_paramDistance_End_LowerSlide, f_distance_End_LowerSlide);
  PublierCompteSlides(f_NbSlidesOverTopFullBattenVariable, p_table, p_reference + "_SlidesOverTopFullBatten",
                      f_NbSlidesOverTopFullBattenMode, f_NbSlidesOverTopFullBatten);
  PublierCompteSlides(f_NbSlidesBetweenFullBattensVariable, p_table, p_reference + "_SlidesBetweenFullBattens",
                      f_NbSlidesBetweenFullBattensMode, f_NbSlidesBetweenFullBattens);
  PublierCompteSlides(f_NbSlidesBelowLowerFullBattenVariable, p_table, p_reference + "_SlidesBelowLowerFullBatten",
                      f_NbSlidesBelowLowerFullBattenMode, f_NbSlidesBelowLowerFullBatten);
  PublierCompteSlides(f_TotalNbSlidesVariable, p_table, p_reference + "_TotalNbSlides", f_TotalNbSlidesMode,
                      f_TotalNbSlides);
  // The mode changes only the measure and unit passed along. Unlike a spacing, the offset is not
  // divided by 1000 despite the millimetre unit, and UpdateVariables stores it back unscaled.
  if (f_OffSetMode == 0)
    PublierTexteSlides(f_OffSetVariable, p_table, p_reference + "_Offset", TM_LONGUEUR, TU_MM, f_OffSet, false);
  else
    PublierTexteSlides(f_OffSetVariable, p_table, p_reference + "_Offset", TM_SANSUNITE, TU_PERCENT, f_OffSet, false);
  PublierTexteSlides(f_CarHeightVariable, p_table, p_reference + "_CarHeight", TM_LONGUEUR, TU_M, f_CarHeight, false);
}

// The count modes are read here but not changed, and must be those in force when the values were
// published: 0.25 read in mode 1 gives 250, but in mode 0 rounds to 0.
void T_ScriptSlides::UpdateVariables(const t_VariableTableResolve& p_table, bool& pv_needRecalc) {
  LecteurVariablesSlides L(p_table, pv_needRecalc);
  L.lireReel(f_distance_Start_TopSlide_Variable, f_distance_Start_TopSlide);
  L.lireReel(f_distance_End_LowerSlide_Variable, f_distance_End_LowerSlide);
  L.lireCompte(f_NbSlidesOverTopFullBattenVariable, f_NbSlidesOverTopFullBattenMode, f_NbSlidesOverTopFullBatten);
  L.lireCompte(f_NbSlidesBetweenFullBattensVariable, f_NbSlidesBetweenFullBattensMode, f_NbSlidesBetweenFullBattens);
  L.lireCompte(f_NbSlidesBelowLowerFullBattenVariable, f_NbSlidesBelowLowerFullBattenMode,
               f_NbSlidesBelowLowerFullBatten);
  L.lireCompte(f_TotalNbSlidesVariable, f_TotalNbSlidesMode, f_TotalNbSlides);
  L.lireReel(f_OffSetVariable, f_OffSet);
  L.lireReel(f_CarHeightVariable, f_CarHeight);
}

void T_ScriptSlides::RenameVariable(const std::string& p_oldName, const std::string& p_newName) {
  // A new parametric text must be added to this list as well as to FillVariableList,
  // UpdateVariables and the stream walk, or it would keep the old name after a renaming.
  for (std::string* texte : {&f_distance_Start_TopSlide_Variable, &f_distance_End_LowerSlide_Variable,
                             &f_NbSlidesOverTopFullBattenVariable, &f_NbSlidesBetweenFullBattensVariable,
                             &f_NbSlidesBelowLowerFullBattenVariable, &f_TotalNbSlidesVariable, &f_OffSetVariable,
                             &f_CarHeightVariable}) {
    std::string resultat;
    // The result goes to a separate string, fresh for each text, so the service does not write
    // into the text it is reading.
    ParametricService().RenameVariableInParam(*texte, p_oldName, p_newName, resultat);
    *texte = std::move(resultat);
  }
}
