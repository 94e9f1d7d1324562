/*
 * Moves a slide script to and from the zone stream, empties it and tests it for slides. One
 * template walks the rows in both directions, filling the script from a reader or handing the same
 * fields to a writer, so the two layouts stay in step. The version stamp decides which groups of
 * rows exist, so a record must be read with the stamp it was written under. Reading fills a copy,
 * checks its counts and replaces the script only at the end.
 */
#include "sail/zones/script_slides.h"

#include <utility>

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/zones/script_stream_io.h"

namespace {

// Slide scripts entered the zone stream after this date.
constexpr const char* kDateScriptsSlides = "21062006";
// A count in this mode is a spacing in millimetres.
constexpr int32_t kModeEspacementSlides = 1;

// Script is const for the writer.
template <class Io, class Script>
void parcourirScriptSlides(Io& io, Script& s) {
  // The order of these calls is the order of the rows in the record: swapping two of them would
  // load existing records into the wrong fields.
  io.R(s.f_distance_Start_TopSlide);
  io.I(s.f_paramDistance_Start_TopSlide);
  io.R(s.f_distance_End_LowerSlide);
  io.I(s.f_paramDistance_End_LowerSlide);
  io.I(s.f_mode_Repartition);
  io.I(s.f_NbSlidesOverTopFullBatten);
  io.I(s.f_NbSlidesBetweenFullBattens);
  io.I(s.f_NbSlidesBelowLowerFullBatten);
  io.I(s.f_TotalNbSlides);
  io.R(s.f_OffSet);
  io.I(s.f_OffSetMode);
  if (io.present("25092006")) {
    io.I(s.f_NbSlidesOverTopFullBattenMode);
    io.I(s.f_NbSlidesBetweenFullBattensMode);
    io.I(s.f_NbSlidesBelowLowerFullBattenMode);
    io.I(s.f_TotalNbSlidesMode);
  } else {
    // Mode 0 keeps a count of 12 without a stored mode as twelve slides, not a 12 mm spacing.
    io.absent(s.f_NbSlidesOverTopFullBattenMode, 0);
    io.absent(s.f_NbSlidesBetweenFullBattensMode, 0);
    io.absent(s.f_NbSlidesBelowLowerFullBattenMode, 0);
    io.absent(s.f_TotalNbSlidesMode, 0);
  }
  if (io.present("21012013")) {
    // T picks the length format of each text by a gate of its own, so this block can be present
    // with short texts.
    io.T(s.f_distance_Start_TopSlide_Variable);
    io.T(s.f_distance_End_LowerSlide_Variable);
    io.T(s.f_NbSlidesOverTopFullBattenVariable);
    io.T(s.f_NbSlidesBetweenFullBattensVariable);
    io.T(s.f_NbSlidesBelowLowerFullBattenVariable);
    io.T(s.f_TotalNbSlidesVariable);
    io.T(s.f_OffSetVariable);
  } else {
    io.absent(s.f_distance_Start_TopSlide_Variable, std::string());
    io.absent(s.f_distance_End_LowerSlide_Variable, std::string());
    io.absent(s.f_NbSlidesOverTopFullBattenVariable, std::string());
    io.absent(s.f_NbSlidesBetweenFullBattensVariable, std::string());
    io.absent(s.f_NbSlidesBelowLowerFullBattenVariable, std::string());
    io.absent(s.f_TotalNbSlidesVariable, std::string());
    io.absent(s.f_OffSetVariable, std::string());
  }
  if (io.present("05022013")) io.B(s.f_SansModifContour);
  else io.absent(s.f_SansModifContour, false);
  if (io.present("05012025")) {
    io.R(s.f_CarHeight);
    io.T(s.f_CarHeightVariable);
  } else {
    io.absent(s.f_CarHeight, 0.0f);
    io.absent(s.f_CarHeightVariable, std::string());
  }
}

}  // namespace

void T_ScriptSlides::Vider() { *this = T_ScriptSlides(); }

bool T_ScriptSlides::EstVide() const {
  // Even mode looks at the total alone: with mode 1, a total of 0 and 4 slides between battens,
  // the script is empty. A positive spacing makes it non-empty just as a number does.
  if (f_mode_Repartition != 0) return f_TotalNbSlides < 1;
  return f_NbSlidesOverTopFullBatten <= 0 && f_NbSlidesBetweenFullBattens <= 0 && f_NbSlidesBelowLowerFullBatten <= 0;
}

std::unique_ptr<T_ScriptSlides> T_ScriptSlides::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                               t_ReelTypeEnum p_reelType) {
  auto script = std::make_unique<T_ScriptSlides>();
  script->LireDepuisStream(p_stream, p_version, p_reelType);
  return script;
}

void T_ScriptSlides::LireDepuisStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Nothing is taken from the stream here, matching ecrire_sur_stream, which writes nothing under
  // such a stamp.
  if (!VersionPosterieureA(kDateScriptsSlides, p_version)) {
    Vider();
    return;
  }
  // Read into a copy so that a record cut short leaves this script as it was.
  T_ScriptSlides lu(*this);
  ScriptStreamReader lecteur{p_stream, p_version, p_reelType};
  parcourirScriptSlides(lecteur, lu);
  // A count sizes the slides laid at every rebuild; a spacing is bounded where its count is made.
  const std::pair<int32_t, int32_t> comptes[] = {{lu.f_NbSlidesOverTopFullBatten, lu.f_NbSlidesOverTopFullBattenMode},
                                                 {lu.f_NbSlidesBetweenFullBattens, lu.f_NbSlidesBetweenFullBattensMode},
                                                 {lu.f_NbSlidesBelowLowerFullBatten, lu.f_NbSlidesBelowLowerFullBattenMode},
                                                 {lu.f_TotalNbSlides, lu.f_TotalNbSlidesMode}};
  // The check waits for the end of the walk because the modes follow the counts in the record. In
  // mode 0, 1000 passes and 1001 throws; in mode 1, 1001 is a spacing and passes.
  for (const auto& [nombre, mode] : comptes)
    if (mode != kModeEspacementSlides && nombre > kNbSlidesMax) throw EReadError(SReadError);
  *this = std::move(lu);
}

void T_ScriptSlides::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  if (!VersionPosterieureA(kDateScriptsSlides, p_version)) return;
  ScriptStreamWriter ecrivain{p_stream, p_version, p_reelType};
  parcourirScriptSlides(ecrivain, *this);
}
