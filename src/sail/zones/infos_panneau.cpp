/*
 * Stores, sizes and copies the settings of a panel and the lists that hold them. A record has no
 * field labels: date gates checked against the stamp tell the reader which groups of bytes follow,
 * and TailleSurStream adds up the same groups so that the list reader can check a count against
 * the stream before building records. Copying goes through CopyFromPartiel, which leaves the
 * target's script and zone references alone; CopyFrom then takes those from the source too.
 */
#include "sail/zones/infos_panneau.h"

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Stamps after which each group of fields is in a record.
constexpr const char* kVersionInfosPanneau = "17032003";
constexpr const char* kVersionDirectionDroitFil = "06042009";
constexpr const char* kVersionFilmTovrel = "11082005";
constexpr const char* kVersionFlipQuantite = "24052007";
constexpr const char* kVersionRotation = "18062017";
constexpr const char* kVersionThreadPatch = "06052013";
constexpr const char* kVersionOffsetAngle = "29052008";

constexpr int64_t kTailleEntier = 4;
constexpr int64_t kTailleBooleen = 1;
// A short text takes a fixed block whatever its length, which makes the record size computable
// from the stamp and the real width alone.
constexpr int64_t kTailleChaineCourte = 256;

}  // namespace

std::unique_ptr<t_infoPanneau> t_infoPanneau::copie(const t_infoPanneau& p_source) {
  auto resultat = std::make_unique<t_infoPanneau>();
  resultat->CopyFrom(p_source);
  return resultat;
}

// Must change together with LoadFromStream. At a stamp later than all seven dates and with a
// 4-byte real: 260 for position and group, then 4, 17, 5, 4, 1 and 4, in total 295 bytes.
int64_t t_infoPanneau::TailleSurStream(const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (!VersionPosterieureA(kVersionInfosPanneau, p_version)) return 0;
  const int64_t reel = int64_t(ReelSize(p_reelType));
  int64_t taille = kTailleEntier + kTailleChaineCourte;
  if (VersionPosterieureA(kVersionDirectionDroitFil, p_version)) taille += kTailleEntier;
  if (VersionPosterieureA(kVersionFilmTovrel, p_version)) taille += kTailleBooleen + 3 * reel + kTailleEntier;
  if (VersionPosterieureA(kVersionFlipQuantite, p_version)) taille += kTailleBooleen + kTailleEntier;
  if (VersionPosterieureA(kVersionRotation, p_version)) taille += reel;
  if (VersionPosterieureA(kVersionThreadPatch, p_version)) taille += kTailleBooleen;
  if (VersionPosterieureA(kVersionOffsetAngle, p_version)) taille += reel;
  return taille;
}

std::unique_ptr<t_infoPanneau> t_infoPanneau::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                             t_ReelTypeEnum p_reelType) {
  auto info = std::make_unique<t_infoPanneau>();
  // A stored record keeps the first ordinal when its position is absent.
  info->f_positionDroitFil = PDF_DEBUT;
  if (VersionPosterieureA(kVersionInfosPanneau, p_version)) {
    info->f_positionDroitFil = PositionDroitFilDepuisOrdinal(ReadIntegerFromStream(p_stream));
    // The direction lies between position and group in the record, although its date is later than
    // theirs.
    if (VersionPosterieureA(kVersionDirectionDroitFil, p_version))
      info->f_directionDroitFil = ReadIntegerFromStream(p_stream);
    info->f_GroupeTissu = ReadShortStringAsStringFromStream(p_stream);
  }
  // Groups the stamp lacks keep the values of a new object: -1 for the film values, no flip, a
  // quantity of 1.
  if (VersionPosterieureA(kVersionFilmTovrel, p_version)) {
    info->f_InTovrelXCutScript = ReadBooleanFromStream(p_stream);
    info->f_FilmWidth = ReadReelFromStream(p_stream, p_reelType);
    info->f_FilmOverlapWidth = ReadReelFromStream(p_stream, p_reelType);
    info->f_NumberOfFilmPanelsPerSection = ReadIntegerFromStream(p_stream);
    info->f_SectionOutlineMargin = ReadReelFromStream(p_stream, p_reelType);
  }
  if (VersionPosterieureA(kVersionFlipQuantite, p_version)) {
    info->f_FlipPanel = ReadBooleanFromStream(p_stream);
    info->f_QtyPanel = ReadIntegerFromStream(p_stream);
  }
  // On disk in this order, not in the order of their dates.
  if (VersionPosterieureA(kVersionRotation, p_version)) info->f_RotatePanel = ReadReelFromStream(p_stream, p_reelType);
  if (VersionPosterieureA(kVersionThreadPatch, p_version)) info->f_ThreadPatch = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionOffsetAngle, p_version))
    info->f_offsetAngleDroitFil = ReadReelFromStream(p_stream, p_reelType);
  return info;
}

void t_infoPanneau::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, int32_t(f_positionDroitFil));
  if (VersionPosterieureA(kVersionDirectionDroitFil, p_version)) WriteIntegerToStream(p_stream, f_directionDroitFil);
  WriteStringAsShortStringToStream(p_stream, f_GroupeTissu);
  WriteBooleanToStream(p_stream, f_InTovrelXCutScript);
  WriteReelToStream(p_stream, p_reelType, f_FilmWidth);
  WriteReelToStream(p_stream, p_reelType, f_FilmOverlapWidth);
  WriteIntegerToStream(p_stream, f_NumberOfFilmPanelsPerSection);
  WriteReelToStream(p_stream, p_reelType, f_SectionOutlineMargin);
  // From here the order is the one LoadFromStream expects: flip, quantity, rotation, thread patch,
  // offset angle.
  if (VersionPosterieureA(kVersionFlipQuantite, p_version)) {
    WriteBooleanToStream(p_stream, f_FlipPanel);
    WriteIntegerToStream(p_stream, f_QtyPanel);
  }
  if (VersionPosterieureA(kVersionRotation, p_version)) WriteReelToStream(p_stream, p_reelType, f_RotatePanel);
  if (VersionPosterieureA(kVersionThreadPatch, p_version)) WriteBooleanToStream(p_stream, f_ThreadPatch);
  if (VersionPosterieureA(kVersionOffsetAngle, p_version))
    WriteReelToStream(p_stream, p_reelType, f_offsetAngleDroitFil);
}

void t_infoPanneau::Set_NotInTovrelScript() {
  f_InTovrelXCutScript = false;
  f_FilmWidth = -1;
  f_FilmOverlapWidth = -1;
  f_NumberOfFilmPanelsPerSection = -1;
  f_SectionOutlineMargin = -1;
}

void t_infoPanneau::CopyFromPartiel(const t_infoPanneau& p_Source, bool p_withSymmetry) {
  // On itself there is nothing to copy, so mirroring is a sign change in place; a second call
  // restores the angles.
  if (&p_Source == this) {
    if (p_withSymmetry) {
      f_offsetAngleDroitFil = -f_offsetAngleDroitFil;
      f_RotatePanel = -f_RotatePanel;
    }
    return;
  }
  // The whole-object assignment overwrites the two references as well, so they are saved here and
  // put back after it. A plain field added to the class is then copied with no change here.
  T_BlocScriptDecoupe* const script = f_scriptSource;
  t_arbre_zones* const zone = f_zoneSource;
  *this = p_Source;
  f_scriptSource = script;
  f_zoneSource = zone;
  if (p_withSymmetry) {
    // An offset of 0.2 becomes -0.2 on the mirrored panel; flip and quantity stay as in the
    // source.
    f_offsetAngleDroitFil = -f_offsetAngleDroitFil;
    f_RotatePanel = -f_RotatePanel;
  }
}

void t_infoPanneau::CopyFrom(const t_infoPanneau& p_Source) {
  CopyFromPartiel(p_Source, false);
  f_scriptSource = p_Source.f_scriptSource;
  f_zoneSource = p_Source.f_zoneSource;
}

std::unique_ptr<t_listeInfoPanneau> t_listeInfoPanneau::copie(const t_listeInfoPanneau& p_source) {
  auto liste = std::make_unique<t_listeInfoPanneau>();
  // Nil entries are kept as nil, so indices in the copy match those of the source.
  for (const auto& info : p_source.Items()) liste->ajouter(info ? t_infoPanneau::copie(*info) : nullptr);
  return liste;
}

std::unique_ptr<t_listeInfoPanneau> t_listeInfoPanneau::LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                                       t_ReelTypeEnum p_reelType) {
  auto liste = std::make_unique<t_listeInfoPanneau>();
  if (!VersionPosterieureA(kVersionInfosPanneau, p_version)) return liste;
  const int32_t n = ReadIntegerFromStream(p_stream);
  // A negative count is treated as empty and does not reach the size check.
  if (n <= 0) return liste;
  CheckStreamCount(p_stream, n, t_infoPanneau::TailleSurStream(p_version, p_reelType));
  for (int32_t i = 0; i < n; ++i) liste->ajouter(t_infoPanneau::LoadFromStream(p_stream, p_version, p_reelType));
  return liste;
}

void t_listeInfoPanneau::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType) const {
  // An entry that was nil here comes back from LoadFromStream as an object, not as nil.
  WriteIntegerToStream(p_stream, Count());
  // A nil entry goes out as a default record, so the count stays true.
  for (const auto& info : Items()) (info ? *info : t_infoPanneau()).EcrireSurStream(p_stream, p_version, p_reelType);
}

void t_listeInfoPanneau::set_InfoPanneau(int32_t p_indice, std::unique_ptr<t_infoPanneau> p_valeur) {
  // An index beyond the end does not leave a gap: index 7 in a list of 3 stores the record at 3.
  if (p_indice >= Count()) {
    add(std::move(p_valeur));
    return;
  }
  // Negative indices come this far, so the check has to precede the slot access.
  checkIndex(p_indice);
  Items()[size_t(p_indice)] = std::move(p_valeur);
}
