// Skeleton streams for the sail tests.

#include "support/sail_fixtures.h"

#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe_cubik.h"
#include "sail/element/ke_voileSk.h"

namespace testsupport {

namespace {

// The direction is the chord from p1 to p2 turned a quarter turn counterclockwise in the XY plane;
// z is left out and the length is not normalised. The default leech, (-5, 0, 0) to (-5, 12, 0),
// gives (-12, 0, 0). Swapping the end points reverses it, so callers must keep their order.
std::unique_ptr<t_courbe> MakeCurve(const CurveDesign& c, const t_vect3& p1, const t_vect3& p2) {
  const t_vect3 dir{-(p2[1] - p1[1]), p2[0] - p1[0], 0};
  // Only kind 0 is parabolic; any other value falls through to the cubic. A parabolic curve takes
  // just Va and Po, and the design's other shape values and its mode are dropped.
  if (c.kind == 0) {
    auto p = std::make_unique<t_courbe_parabolik>(p1, p2, dir);
    p->set_vapo(c.Va, c.Po);
    p->SetCourbeParametree(c.parametree);
    return p;
  }
  auto k = std::make_unique<t_courbe_cubik>(p1, p2, dir);
  k->set_VaPoC1C2TavTarPotavPotar(c.Va, c.Po, c.C1, c.C2, c.Tav, c.Tar, c.PoTav, c.PoTar);
  k->SetMode(c.mode);
  k->SetCourbeParametree(c.parametree);
  return k;
}

void WriteCurve(TStream& s, const CurveDesign& c, const t_vect3& p1, const t_vect3& p2, const t_chaine8& v,
                t_ReelTypeEnum r) {
  // The kind byte goes ahead of the curve's own bytes and is written as given: a kind of 2 is
  // stored as 2, although MakeCurve builds a cubic for it.
  WriteByteToStream(s, c.kind);
  MakeCurve(c, p1, p2)->ecrire_sur_stream(s, v, r);
}

// The skeleton writer's gates: present when the stamp is later than the date.
bool After(const char* date, const t_chaine8& v) { return VersionPosterieureA(date, v); }

}  // namespace

// The items stand in stream order, which is not date order, so each gate is tested by itself: the
// stamp "01012011" writes modeProfilSurCorne and interpolationValeursReelles but skips
// modeProfilSurBordure between them. The stamp and the real type are not items of their own, so a
// reader must be given the same two.
std::vector<uint8_t> RawSkeletonStream(const SailDesign& design, const t_chaine8& v, t_ReelTypeEnum r) {
  TMemoryStream s;
  if (After("25032010", v)) WriteBooleanToStream(s, design.modeProfilSurCorne);
  if (After("05062012", v)) WriteBooleanToStream(s, design.modeProfilSurBordure);
  if (After("09052010", v)) WriteBooleanToStream(s, design.interpolationValeursReelles);
  if (After("29052017", v)) WriteIntegerToStream(s, design.modeCalculChute);
  if (After("13102020", v)) {
    WriteReelToStream(s, r, design.precisionChute);
    WriteReelToStream(s, r, design.precisionGuindant);
    WriteReelToStream(s, r, design.precisionBordure);
    WriteReelToStream(s, r, design.precisionCorne);
  }
  if (After("22122020", v)) {
    WriteReelToStream(s, r, design.headPennantLength);
    WriteReelToStream(s, r, design.recouvrementTetiere);
  }
  if (After("23122020", v)) WriteReelToStream(s, r, design.recouvrementGuindant);
  if (After("10022020", v)) WriteReelToStream(s, r, design.recouvrementBordure);
  if (After("23062010", v)) WriteBooleanToStream(s, design.ajouteProfilesInduits);
  if (After("23072020", v)) WriteReelToStream(s, r, design.luffTapeOffset);
  const t_triangle& t = design.triangle;
  WriteVect3ToStream(s, r, t.ecoute);
  WriteVect3ToStream(s, r, t.corne);
  WriteVect3ToStream(s, r, t.drisse);
  WriteVect3ToStream(s, r, t.amure);
  // Both curves of an edge run between the corners written above, so a corner changed in the
  // design also moves the chords of the two edges that meet there.
  WriteCurve(s, design.leechRound, t.ecoute, t.corne, v, r);
  WriteCurve(s, design.leechTwist, t.ecoute, t.corne, v, r);
  WriteCurve(s, design.headRound, t.drisse, t.corne, v, r);
  WriteCurve(s, design.headTwist, t.drisse, t.corne, v, r);
  WriteCurve(s, design.luffRound, t.amure, t.drisse, v, r);
  WriteCurve(s, design.luffTwist, t.amure, t.drisse, v, r);
  WriteCurve(s, design.footRound, t.amure, t.ecoute, v, r);
  WriteCurve(s, design.footTwist, t.amure, t.ecoute, v, r);
  // The count precedes the items: a design without sections writes 0 and goes straight on to KSCz.
  WriteIntegerToStream(s, int32_t(design.sections.size()));
  for (const SectionDesign& sec : design.sections) {
    const t_vect3 zero{0, 0, 0}, un{1, 0, 0};
    // A section is drawn on the unit chord along X with its depth towards Y, whatever the sail's
    // size. The kind of its curve is not used here.
    t_Profil p(zero, un, {0, 1, 0});
    const CurveDesign& c = sec.curve;
    p.set_VaPoC1C2TavTarPotavPotar(c.Va, c.Po, c.C1, c.C2, c.Tav, c.Tar, c.PoTav, c.PoTar);
    p.SetMode(c.mode);
    p.SetCourbeParametree(c.parametree);
    p.SethauteurGu(sec.hauteurGu);
    p.SethauteurCh(sec.hauteurCh);
    p.Setinclinaison(sec.inclinaison);
    p.EcrireSectionSurStream(s, v, r);
  }
  WriteReelToStream(s, r, design.KSCz);
  // Values and names each carry their own count, so the two lists may differ in length.
  WriteIntegerToStream(s, int32_t(design.lawValues.size()));
  for (float x : design.lawValues) WriteReelToStream(s, r, x);
  WriteIntegerToStream(s, int32_t(design.lawNames.size()));
  for (const std::string& n : design.lawNames) WriteStringAsShortStringToStream(s, n);
  WriteStringAsShortStringToStream(s, design.mRulesFilename);
  WriteBooleanToStream(s, design.symetrique);
  if (After("29012007", v)) design.couleur.WriteToStream(s, v);
  if (After("13032016", v)) WriteReelToStream(s, r, design.defaultSailOrientation);
  // Later stamps hold the full integer, stamps between the two dates only whether it is non-zero,
  // older ones nothing. A methodNormale of 2 becomes true at "01012014".
  if (After("31082014", v)) WriteIntegerToStream(s, design.methodNormale);
  else if (After("23062013", v)) WriteBooleanToStream(s, design.methodNormale != 0);
  return s.Bytes();
}

std::unique_ptr<t_skeleton> LoadSkeleton(const std::vector<uint8_t>& bytes, const t_chaine8& version,
                                         t_ReelTypeEnum reelType, t_VoileSk* parent) {
  TMemoryStream s;
  // The stream takes a copy, so the caller's bytes can be loaded again.
  s.SetBytes(std::vector<uint8_t>(bytes));
  return t_skeleton::loadfromStream(parent, s, version, reelType);
}

std::unique_ptr<t_skeleton> LoadSkeleton(const SailDesign& design, const t_chaine8& version, t_ReelTypeEnum reelType) {
  return LoadSkeleton(RawSkeletonStream(design, version, reelType), version, reelType);
}

std::vector<uint8_t> WriteSkeleton(const t_skeleton& skeleton, const t_chaine8& version, t_ReelTypeEnum reelType) {
  TMemoryStream s;
  skeleton.ecrire_sur_stream(s, version, reelType);
  return s.Bytes();
}

SailDesign FlatSailDesign() { return SailDesign{}; }

SailDesign CamberedSailDesign() {
  SailDesign design;
  design.luffRound.Va = 0.05f;
  design.leechRound.Va = 0.05f;
  design.footRound.Va = 0.02f;
  // The inner braces set kind, Va and Po; the remaining curve values keep their defaults.
  design.sections = {{0.3f, 0.3f, 0, {1, 0.10f, 0.45f}}, {0.6f, 0.65f, 0, {1, 0.12f, 0.42f}}};
  return design;
}

// The design is laid out, read back and written again, so the result holds what the skeleton's
// writer produces, not the raw layout. The temporary skeleton lives until the whole expression
// ends.
std::vector<uint8_t> FlatSailStream() { return WriteSkeleton(*LoadSkeleton(FlatSailDesign())); }

std::vector<uint8_t> CamberedSailStream() { return WriteSkeleton(*LoadSkeleton(CamberedSailDesign())); }

}  // namespace testsupport
