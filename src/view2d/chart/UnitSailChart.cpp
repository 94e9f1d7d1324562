/*
 * Keeps the zones of a sail chart in memory and moves them to and from a versioned binary stream.
 * The chart owns its zones, and each zone owns its control points, a parallel list of point types
 * and an outline polygon. A save writes the version stamp, the real width where the version has
 * one, then the zones; a load walks the same path. The stream carries no field tags, so both sides
 * must make the same version tests in the same order: a field added to one goes at the same place
 * in the other.
 */
#include "view2d/chart/UnitSailChart.h"

#include <utility>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace {

// Versions that brought each field of the chart stream.
constexpr const char* kVersionOctetReelChart = "22092024";
constexpr const char* kVersionZoneSelectionnee = "15102017";
constexpr const char* kVersionModeCoordonnees = "16102017";
constexpr const char* kVersionCouleurTexte = "03092017";
constexpr const char* kVersionTypesPoints = "10092017";
constexpr const char* kVersionGroupe = "01062022";
constexpr const char* kVersionAuteur = "02062022";
constexpr const char* kVersionStyleZone = "26102023";

constexpr const char* kDateCreationDefaut = "2000-01-01";
// Bytes a name takes in the stream. With 3 for the colour and 4 for the point count, the least
// zone comes to 256 + 3 + 4 = 263 bytes, which LoadChartFromStream hands over when it checks the
// zone count.
constexpr int64_t kTailleShortString = 256;
// Name, colour and point count: the least a zone record takes.
constexpr int64_t kTailleMinZone = kTailleShortString + 3 + 4;

}  // namespace

// ---- t_ZoneSailChart

t_ZoneSailChart::t_ZoneSailChart()
    : f_PtsControleContour(std::make_unique<t_polygone_2d>()),
      f_TypePtsControleContour(std::make_unique<t_liste_indice>()),
      f_PolyContourOrtho(std::make_unique<t_polygone_2d>()) {
  // RAZ dereferences the three lists, so the initialisers above must have made them first.
  RAZ();
}

std::unique_ptr<t_ZoneSailChart> t_ZoneSailChart::copie(const t_ZoneSailChart& p_source) {
  auto zone = std::make_unique<t_ZoneSailChart>();
  zone->CopierValeursFrom(p_source);
  return zone;
}

// Empties the lists in place, so their pointers stay set. The values given here are also what a
// loaded zone keeps for fields its version does not hold, since LoadFromStream starts with this
// call.
void t_ZoneSailChart::RAZ() {
  f_PtsControleContour->vider();
  f_TypePtsControleContour->vider();
  f_PolyContourOrtho->vider();
  f_PolyContourOk = false;
  f_nomZone.clear();
  f_groupZone.clear();
  f_couleurZone = t_coulRGB{0, 0, 0};
  f_couleurTexteZone = t_coulRGB{255, 255, 255};
  f_typeZone = 0;
  f_OffsetText = t_vect2{};
  f_styleCourbe = 0;
  f_createdBy.clear();
  f_dateCreated = kDateCreationDefaut;
  f_visible = true;
}

void t_ZoneSailChart::CopierValeursFrom(const t_ZoneSailChart& p_source) {
  if (&p_source == this) return;
  f_PtsControleContour->transfererFrom(*p_source.f_PtsControleContour);
  f_TypePtsControleContour->transfererFrom(*p_source.f_TypePtsControleContour);
  f_PolyContourOrtho->transfererFrom(*p_source.f_PolyContourOrtho);
  f_PolyContourOk = p_source.f_PolyContourOk;
  f_nomZone = p_source.f_nomZone;
  f_groupZone = p_source.f_groupZone;
  f_typeZone = p_source.f_typeZone;
  f_OffsetText = p_source.f_OffsetText;
  f_couleurZone = p_source.f_couleurZone;
  f_couleurTexteZone = p_source.f_couleurTexteZone;
  f_styleCourbe = p_source.f_styleCourbe;
  f_createdBy = p_source.f_createdBy;
  f_dateCreated = p_source.f_dateCreated;
  f_visible = p_source.f_visible;
}

void t_ZoneSailChart::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  WriteStringAsShortStringToStream(p_stream, f_nomZone);
  f_couleurZone.WriteToStream(p_stream, p_version);
  if (VersionPosterieureA(kVersionCouleurTexte, p_version)) f_couleurTexteZone.WriteToStream(p_stream, p_version);
  const int32_t nb = f_PtsControleContour->Count();
  WriteIntegerToStream(p_stream, nb);
  for (int32_t i = 0; i < nb; ++i) WriteVect2ToStream(p_stream, p_reelType, f_PtsControleContour->get_element(i));
  if (VersionPosterieureA(kVersionTypesPoints, p_version)) {
    const t_liste_indice& types = *f_TypePtsControleContour;
    // The reader expects as many types as points, so a shorter type list is filled up with zeros:
    // 5 points and 3 types give the three types, then 0, 0. Writing fewer would shift the fields
    // that follow.
    for (int32_t i = 0; i < nb; ++i) WriteIntegerToStream(p_stream, i < types.Count() ? types.get_valeur(i) : 0);
  }
  if (VersionPosterieureA(kVersionGroupe, p_version)) WriteStringAsShortStringToStream(p_stream, f_groupZone);
  if (VersionPosterieureA(kVersionAuteur, p_version)) {
    WriteStringAsShortStringToStream(p_stream, f_createdBy);
    WriteStringAsShortStringToStream(p_stream, f_dateCreated);
    WriteBooleanToStream(p_stream, f_visible);
  }
  if (VersionPosterieureA(kVersionStyleZone, p_version)) {
    WriteIntegerToStream(p_stream, f_typeZone);
    WriteVect2ToStream(p_stream, p_reelType, f_OffsetText);
    WriteIntegerToStream(p_stream, f_styleCourbe);
  }
}

void t_ZoneSailChart::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  RAZ();
  f_nomZone = ReadShortStringAsStringFromStream(p_stream);
  f_couleurZone.ReadFromStream(p_stream, p_version);
  if (VersionPosterieureA(kVersionCouleurTexte, p_version)) f_couleurTexteZone.ReadFromStream(p_stream, p_version);
  const int32_t nb = ReadIntegerFromStream(p_stream);
  // The count comes from the stream: it is checked against the size of a point, two reals, before
  // the loop makes the lists grow.
  CheckStreamCount(p_stream, nb, 2 * int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < nb; ++i) {
    t_vect2 point{};
    ReadVect2FromStream(p_stream, p_reelType, point);
    f_PtsControleContour->ajouter(point);
    // Gives each point a type at once, so the two lists have equal lengths even for a version
    // without types, and SET_valeur below writes to entries that exist.
    f_TypePtsControleContour->ajouter(0);
  }
  if (VersionPosterieureA(kVersionTypesPoints, p_version)) {
    CheckStreamCount(p_stream, nb, 4);
    for (int32_t i = 0; i < nb; ++i) f_TypePtsControleContour->SET_valeur(i, ReadIntegerFromStream(p_stream));
  }
  if (VersionPosterieureA(kVersionGroupe, p_version)) f_groupZone = ReadShortStringAsStringFromStream(p_stream);
  if (VersionPosterieureA(kVersionAuteur, p_version)) {
    f_createdBy = ReadShortStringAsStringFromStream(p_stream);
    f_dateCreated = ReadShortStringAsStringFromStream(p_stream);
    f_visible = ReadBooleanFromStream(p_stream);
  }
  if (VersionPosterieureA(kVersionStyleZone, p_version)) {
    f_typeZone = ReadIntegerFromStream(p_stream);
    ReadVect2FromStream(p_stream, p_reelType, f_OffsetText);
    f_styleCourbe = ReadIntegerFromStream(p_stream);
  }
  invalider();
}

// ---- t_SailChart

std::unique_ptr<t_SailChart> t_SailChart::copie(const t_SailChart& p_source) {
  auto chart = std::make_unique<t_SailChart>();
  chart->CopierValeursFrom(&p_source);
  return chart;
}

// An index outside the list, such as the -1 of an empty selection, gives null. The chart keeps
// ownership of the zone returned.
const t_ZoneSailChart* t_SailChart::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_zones[size_t(p_indice)].get();
}

t_ZoneSailChart* t_SailChart::get_element(int32_t p_indice) {
  // Goes through the const form to keep the range test in one place; the cast is sound because
  // this object is not const.
  return const_cast<t_ZoneSailChart*>(std::as_const(*this).get_element(p_indice));
}

int32_t t_SailChart::ajouter(std::unique_ptr<t_ZoneSailChart> p_zone) {
  f_zones.push_back(std::move(p_zone));
  return Count() - 1;
}

// The zones after the removed one move down by one, so an index held beyond it then names the next
// zone.
void t_SailChart::supprimer(int32_t p_indice) {
  if (p_indice < 0 || p_indice >= Count()) return;
  f_zones.erase(f_zones.begin() + p_indice);
}

void t_SailChart::vider() {
  while (!f_zones.empty()) f_zones.erase(f_zones.begin());
  f_selectedZone = -1;
}

// Gives up the zones without deleting them: the caller must already hold their pointers and takes
// over freeing them.
void t_SailChart::viderSansDetruire() {
  for (auto& zone : f_zones) static_cast<void>(zone.release());
  f_zones.clear();
  f_selectedZone = -1;
}

void t_SailChart::CopierValeursFrom(const t_SailChart* p_source) {
  // Tested before vider, which would otherwise empty the very chart to be copied. A null source
  // leaves the chart empty, with its coordinates mode unchanged.
  if (p_source == this) return;
  vider();
  if (p_source == nullptr) return;
  for (const auto& zone : p_source->f_zones) ajouter(t_ZoneSailChart::copie(*zone));
  f_selectedZone = p_source->f_selectedZone;
  f_defaultCoordinatesMode = p_source->f_defaultCoordinatesMode;
}

void t_SailChart::EcrireChartSurStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  p_stream.WriteBuffer(p_version.chars.data(), int64_t(p_version.chars.size()));
  // A stamp without the real-width byte is read in singles: write it so.
  t_ReelTypeEnum reelType = rtSingle;
  if (VersionPosterieureA(kVersionOctetReelChart, p_version)) {
    reelType = p_reelType;
    WriteByteToStream(p_stream, uint8_t(reelType));
  }
  WriteIntegerToStream(p_stream, Count());
  for (const auto& zone : f_zones) zone->EcrireSurStream(p_stream, p_version, reelType);
  if (VersionPosterieureA(kVersionZoneSelectionnee, p_version)) WriteIntegerToStream(p_stream, f_selectedZone);
  if (VersionPosterieureA(kVersionModeCoordonnees, p_version)) WriteIntegerToStream(p_stream, f_defaultCoordinatesMode);
}

void t_SailChart::LoadChartFromStream(TStream& p_stream, t_chaine8& pv_version, t_ReelTypeEnum& pv_reelType) {
  vider();
  p_stream.ReadBuffer(pv_version.chars.data(), int64_t(pv_version.chars.size()));
  pv_reelType = rtSingle;
  if (VersionPosterieureA(kVersionOctetReelChart, pv_version)) {
    const uint8_t octet = ReadByteFromStream(p_stream);
    // The byte is tested before the cast, so no value beyond the enumeration's last width reaches
    // the code that reads reals.
    if (octet > rtExtended) throw EReadError(SReadError);
    pv_reelType = t_ReelTypeEnum(octet);
  }
  const int32_t nb = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, nb, kTailleMinZone);
  for (int32_t i = 0; i < nb; ++i) {
    auto zone = std::make_unique<t_ZoneSailChart>();
    zone->LoadFromStream(p_stream, pv_version, pv_reelType);
    ajouter(std::move(zone));
  }
  // An older stream leaves the -1 set by vider. The index is taken as read; get_element answers
  // null when it names no zone.
  if (VersionPosterieureA(kVersionZoneSelectionnee, pv_version)) f_selectedZone = ReadIntegerFromStream(p_stream);
  if (VersionPosterieureA(kVersionModeCoordonnees, pv_version))
    f_defaultCoordinatesMode = ReadIntegerFromStream(p_stream);
}
