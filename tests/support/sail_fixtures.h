#pragma once
// Small sails for the sail tests, as skeleton streams.
//
// A SailDesign describes every item of a skeleton section (corners, the eight edge curves,
// control sections, law values and names, settings). RawSkeletonStream lays it out byte
// by byte with the stream primitives and the curves' own writers, gated for the stamp
// given like the skeleton's writer (so corrupt corners, odd name counts or old stamps
// can be made); LoadSkeleton reads it with the skeleton's reader.
//
// The two reference sails are written by the skeleton's own writer, at the far-future
// stamp "01015000" with 4-byte reals:
//   FlatSailStream      default corners (clew (-5, 0, 0), aft head point (-5, 12, 0),
//                       forward head point (-4.5, 12, 0), tack (0, 0, 0)), every round and
//                       twist curve a straight cubic curve, no control section;
//   CamberedSailStream  the same corners, rounds of 5 % on luff and leech, 2 % on the
//                       foot, and two control sections at luff heights 0.3 and 0.6
//                       (leech 0.3 and 0.65) with depths 0.10 and 0.12 at 0.45 and 0.42.

#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/streams.h"
#include "sail/shape/ke_skeleton.h"

class t_VoileSk;

namespace testsupport {

// One edge or section curve: kind 1 (cubic) or 0 (parabolic), depth Va at Po.
struct CurveDesign {
  uint8_t kind = 1;
  float Va = 0;
  float Po = 0.5f;
  float C1 = 0.75f, C2 = 0.75f, Tav = 1.2f, Tar = 1.2f, PoTav = 1, PoTar = 1;
  int32_t mode = 0;
  bool parametree = false;
};

struct SectionDesign {
  float hauteurGu = 0.5f;
  float hauteurCh = 0.5f;
  float inclinaison = 0;
  CurveDesign curve{1, 0.1f, 0.45f};
};

struct SailDesign {
  t_triangle triangle{kDefautAmure, kDefautDrisse, kDefautEcoute, kDefautCorne};
  // Round and twist of leech, head, luff and foot, in that order.
  CurveDesign leechRound, leechTwist, headRound, headTwist, luffRound, luffTwist, footRound, footTwist;
  std::vector<SectionDesign> sections;
  bool modeProfilSurCorne = false;
  bool modeProfilSurBordure = false;
  bool interpolationValeursReelles = true;
  int32_t modeCalculChute = 0;
  float precisionChute = 1, precisionGuindant = 1, precisionBordure = 1, precisionCorne = 1;
  float headPennantLength = 0;
  float recouvrementTetiere = -1, recouvrementGuindant = -1, recouvrementBordure = -1;
  bool ajouteProfilesInduits = true;
  float luffTapeOffset = 0;
  float KSCz = 0;
  std::vector<float> lawValues;
  std::vector<std::string> lawNames;
  std::string mRulesFilename;
  bool symetrique = false;
  t_coulRGB couleur{0, 0, 0};
  float defaultSailOrientation = 0;
  int32_t methodNormale = 1;
};

inline constexpr const char* kFarFutureStamp = "01015000";

// The bytes of a skeleton section laid out from the design.
std::vector<uint8_t> RawSkeletonStream(const SailDesign& design, const t_chaine8& version = kFarFutureStamp,
                                       t_ReelTypeEnum reelType = rtSingle);
// The skeleton read from bytes (the stream's reader errors pass through).
std::unique_ptr<t_skeleton> LoadSkeleton(const std::vector<uint8_t>& bytes, const t_chaine8& version = kFarFutureStamp,
                                         t_ReelTypeEnum reelType = rtSingle, t_VoileSk* parent = nullptr);
std::unique_ptr<t_skeleton> LoadSkeleton(const SailDesign& design, const t_chaine8& version = kFarFutureStamp,
                                         t_ReelTypeEnum reelType = rtSingle);
// The skeleton's own writer's bytes.
std::vector<uint8_t> WriteSkeleton(const t_skeleton& skeleton, const t_chaine8& version = kFarFutureStamp,
                                   t_ReelTypeEnum reelType = rtSingle);

SailDesign FlatSailDesign();
SailDesign CamberedSailDesign();
std::vector<uint8_t> FlatSailStream();
std::vector<uint8_t> CamberedSailStream();

}  // namespace testsupport
