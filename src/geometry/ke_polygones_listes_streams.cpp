// The stream forms of the polygon lists.

#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"

namespace {

// The first format version whose 2D polygon lists mark nil entries.
constexpr const char* kVersionSansDrapeauNil = "01112015";
// The fewest bytes an entry takes: a nil flag alone, or, without flags, an empty 2D
// polygon (Int32 count and a 10-byte sort key).
constexpr int64_t kOctetsEntreeMarquee = 1;
constexpr int64_t kOctetsPolygone2dVide = 4 + 10;

bool marqueLesNil(const t_chaine8& p_version) { return VersionPosterieureA(kVersionSansDrapeauNil, p_version); }

// Reads the Int32 count of a list and refuses one the stream cannot hold.
int32_t lireNombreEntrees(TStream& p_stream, int64_t p_octetsParEntree) {
  const int32_t count = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, count, p_octetsParEntree);
  return count;
}

// Reads `count` flagged entries through `readEntry`, appending each as it completes.
template <class T, class Read>
void lireEntreesMarquees(TStream& p_stream, int32_t count, std::vector<std::unique_ptr<T>>& items, Read readEntry) {
  for (int32_t i = 0; i < count; ++i) {
    if (ReadBooleanFromStream(p_stream)) {
      items.push_back(nullptr);
      continue;
    }
    auto entry = std::make_unique<T>();
    readEntry(*entry);
    items.push_back(std::move(entry));
  }
}

// A list of flagged entries: its count, then each entry.
template <class T, class Read>
void lireListeMarquee(TStream& p_stream, std::vector<std::unique_ptr<T>>& items, Read readEntry) {
  const int32_t count = lireNombreEntrees(p_stream, kOctetsEntreeMarquee);
  items.reserve(items.size() + size_t(count));
  lireEntreesMarquees(p_stream, count, items, readEntry);
}

// The mirror of lireListeMarquee: the count, then each entry's nil flag and, when it
// has one, the entry through `writeEntry`.
template <class T, class Write>
void ecrireListeMarquee(TStream& p_stream, const std::vector<std::unique_ptr<T>>& items, Write writeEntry) {
  WriteIntegerToStream(p_stream, int32_t(items.size()));
  for (const auto& entry : items) {
    WriteBooleanToStream(p_stream, !entry);
    if (entry) writeEntry(*entry);
  }
}

}  // namespace

// ---- 2D polygons

void t_liste_polygone_2d::Lire_Stream_Extended(TStream& p_stream, const t_chaine8& p_version) {
  vider();
  const bool flags = marqueLesNil(p_version);
  const int32_t count = lireNombreEntrees(p_stream, flags ? kOctetsEntreeMarquee : kOctetsPolygone2dVide);
  f_items.reserve(size_t(count));
  auto read = [&](t_polygone_2d& poly) { poly.Lire_Stream_Extended(p_stream, p_version); };
  if (flags) {
    lireEntreesMarquees(p_stream, count, f_items, read);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto poly = std::make_unique<t_polygone_2d>();
    read(*poly);
    f_items.push_back(std::move(poly));
  }
}

void t_liste_polygone_2d::Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8& p_version) const {
  const bool flags = marqueLesNil(p_version);
  WriteIntegerToStream(p_stream, Count());
  for (const auto& poly : f_items) {
    if (flags) WriteBooleanToStream(p_stream, !poly);
    if (poly)
      poly->Ecrire_sur_stream_Extended(p_stream, p_version);
    else if (!flags)
      t_polygone_2d().Ecrire_sur_stream_Extended(p_stream, p_version);
  }
}

// ---- Lists of 2D lists

void t_liste_liste_polygone_2d::Lire_Stream_Extended(TStream& p_stream, const t_chaine8& p_version) {
  vider();
  lireListeMarquee(p_stream, f_items,
                   [&](t_liste_polygone_2d& list) { list.Lire_Stream_Extended(p_stream, p_version); });
}

void t_liste_liste_polygone_2d::Ecrire_sur_stream_Extended(TStream& p_stream, const t_chaine8& p_version) const {
  ecrireListeMarquee(p_stream, f_items,
                     [&](const t_liste_polygone_2d& list) { list.Ecrire_sur_stream_Extended(p_stream, p_version); });
}

// ---- 3D polygons

void t_liste_polygone_3d::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_chaine8& p_version) {
  vider();
  lireListeMarquee(p_stream, f_items,
                   [&](t_polygone_3d& poly) { poly.ReadFromStream(p_stream, p_reelType, p_version); });
}

void t_liste_polygone_3d::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                        const t_chaine8& p_version) const {
  ecrireListeMarquee(p_stream, f_items,
                     [&](const t_polygone_3d& poly) { poly.WriteToStream(p_stream, p_reelType, p_version); });
}

// ---- Lists of 3D lists

void t_liste_liste_polygone_3d::ReadFromStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                               const t_chaine8& p_version) {
  vider();
  lireListeMarquee(p_stream, f_items,
                   [&](t_liste_polygone_3d& list) { list.ReadFromStream(p_stream, p_reelType, p_version); });
}

void t_liste_liste_polygone_3d::WriteToStream(TStream& p_stream, t_ReelTypeEnum p_reelType,
                                              const t_chaine8& p_version) const {
  ecrireListeMarquee(p_stream, f_items,
                     [&](const t_liste_polygone_3d& list) { list.WriteToStream(p_stream, p_reelType, p_version); });
}
