/*
 * Stores yarn-counting tools in a stream and lays each tool's control curve on the sail. A list
 * writes its count and then its tools; reading relies on the same stamps and field order as
 * writing, so the two must change together, along with the minimum record size. CalculerPolygone3d
 * turns the flat curve into a 3D polyline and its length, which are not stored and have to be
 * computed again after loading. Two free helpers fold an angle and match an identifier's prefix.
 */
#include "sail/zones/outils_dpi.h"

#include <algorithm>
#include <cctype>

#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/plan_zones.h"
#include "sail/zones/voile_zones.h"

namespace {

// The record exists from this stamp on (strictly later); the method from the second.
constexpr const char* kStampOutilsDPI = "30052012";
constexpr const char* kStampMethodeOutilDPI = "21102015";
constexpr int32_t kPrecisionCourbeOutil = 20;
constexpr int64_t kOctetsShortString = 256;

}  // namespace

t_toolDPICounter::t_toolDPICounter(bool /*p_withForm*/)
    : f_courbeControl(std::make_unique<t_courbe_parabolik>(t_vect3{0, 0, -1}, t_vect3{0, 0, 1}, t_vect3{0, 1, 0})),
      f_polygone_3d(std::make_unique<t_polygone_3d>()),
      f_listePolysMesures(std::make_unique<t_liste_polygone_2d>()),
      f_listeResultNames(std::make_unique<TStringList>()),
      f_listeResultValues(std::make_unique<t_liste_reels>()),
      f_listeResultValueTypes(std::make_unique<t_liste_indice>()) {
  f_courbeControl->SetprecisionCourbe(kPrecisionCourbeOutil);
}

// Defined here, where the member types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete.
t_toolDPICounter::~t_toolDPICounter() = default;

int64_t t_toolDPICounter::TailleMinimaleRecord(const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (!VersionPosterieureA(kStampOutilsDPI, p_version)) return 0;
  // Three points of two reals plus the tolerance make 7 reals, then come a boolean byte and the
  // title. With 4-byte reals that is 28 + 1 + 256 = 285, or 289 with the method.
  int64_t n = 7 * int64_t(ReelSize(p_reelType)) + 1 + kOctetsShortString;
  if (VersionPosterieureA(kStampMethodeOutilDPI, p_version)) n += 4;
  return n;
}

void t_toolDPICounter::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  if (VersionPosterieureA(kStampOutilsDPI, p_version)) {
    // All parts go into locals first, so a read that throws in this block leaves the counter
    // unchanged.
    t_vect2 p0{}, p2{}, p1{};
    ReadVect2FromStream(p_stream, p_reelType, p0);
    ReadVect2FromStream(p_stream, p_reelType, p2);
    ReadVect2FromStream(p_stream, p_reelType, p1);
    const float tolerance = ReadReelFromStream(p_stream, p_reelType);
    const bool useTolerance = ReadBooleanFromStream(p_stream);
    std::string titre = ReadShortStringAsStringFromStream(p_stream);
    // The ends first: the depth point is placed against the chord they make.
    f_courbeControl->set_point_controle(0, p0);
    f_courbeControl->set_point_controle(2, p2);
    f_courbeControl->set_point_controle(1, p1);
    f_toleranceAngulaireOuSeuilDistance = tolerance;
    f_useToleranceAngulaire = useTolerance;
    f_title = std::move(titre);
  }
  if (VersionPosterieureA(kStampMethodeOutilDPI, p_version))
    f_autoUpdateCalculationMethod = ReadIntegerFromStream(p_stream);
  else
    f_autoUpdateCalculationMethod = -1;
}

void t_toolDPICounter::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  if (VersionPosterieureA(kStampOutilsDPI, p_version)) {
    // The title is the one part that can fail: checked before any byte goes out.
    TMemoryStream titre;
    WriteStringAsShortStringToStream(titre, f_title);
    for (int32_t id : {0, 2, 1}) WriteVect2ToStream(p_stream, p_reelType, f_courbeControl->point_controle(id));
    WriteReelToStream(p_stream, p_reelType, f_toleranceAngulaireOuSeuilDistance);
    WriteBooleanToStream(p_stream, f_useToleranceAngulaire);
    WriteStringAsShortStringToStream(p_stream, f_title);
  }
  if (VersionPosterieureA(kStampMethodeOutilDPI, p_version))
    WriteIntegerToStream(p_stream, f_autoUpdateCalculationMethod);
}

void t_toolDPICounter::CalculerPolygone3d(t_voile_zones* p_voile) {
  f_polygone_3d->vider();
  f_toolLength = 0;
  f_calculatedValuesOk = true;
  t_plan_zones* plan = p_voile ? p_voile->PlanFibres() : nullptr;
  t_arbre_zones* racine = plan ? plan->arbre_zones() : nullptr;
  // Without a plan or root zone the polyline stays empty and the length 0, rather than keeping the
  // values of an earlier call.
  if (!racine) return;
  const t_polygone_2d& poly2d = f_courbeControl->Polygone2d();
  racine->Polygone_PlanRef_To_Surface(poly2d, *f_polygone_3d);
  // The curve must have points, since its first and last are taken; the length is then that of the
  // single segment between them.
  if (f_polygone_3d->Count() == 0 && poly2d.Count() > 0) {
    t_contour_zone* contour = racine->contour();
    f_polygone_3d->ajouter(contour->Coord3D_PointProjete(poly2d.premier()));
    f_polygone_3d->ajouter(contour->Coord3D_PointProjete(poly2d.dernier()));
  }
  f_toolLength = f_polygone_3d->longueur_dev();
}

void t_listeTools::LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Emptied before the stamp test, so an older stream leaves no earlier tools behind.
  vider();
  if (!VersionPosterieureA(kStampOutilsDPI, p_version)) return;
  const int32_t n = ReadIntegerFromStream(p_stream);
  // The count is checked before any tool is built, using the least a record can take at this stamp
  // and width.
  CheckStreamCount(p_stream, n, t_toolDPICounter::TailleMinimaleRecord(p_version, p_reelType));
  for (int32_t i = 0; i < n; ++i) {
    auto tool = std::make_unique<t_toolDPICounter>(false);
    tool->LoadFromStream(p_stream, p_version, p_reelType);
    Ajouter(std::move(tool));
  }
}

void t_listeTools::EcrireSurStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  if (!VersionPosterieureA(kStampOutilsDPI, p_version)) return;
  WriteIntegerToStream(p_stream, Count());
  for (const auto& tool : Items()) tool->EcrireSurStream(p_stream, p_version, p_reelType);
}

// Folds the angle so that a perpendicular crossing gives 0 and running along the tool gives 90 or
// -90. For example 100 gives 10, 200 gives -70 and -200 gives 70; 0 takes the second return and
// gives 90. Beyond 360 either way the result leaves the range -90 to 90.
float DeviationAngleToolChemin(float p_angleDeg) {
  if (p_angleDeg > 0) return p_angleDeg > 180 ? p_angleDeg - 270 : p_angleDeg - 90;
  return p_angleDeg < -180 ? p_angleDeg + 270 : p_angleDeg + 90;
}

bool IdentifiantCommencePar(const std::string& p_identifiant, const std::string& p_prefixe) {
  size_t debut = 0, fin = p_identifiant.size();
  while (debut < fin && uint8_t(p_identifiant[debut]) <= ' ') ++debut;
  while (fin > debut && uint8_t(p_identifiant[fin - 1]) <= ' ') --fin;
  if (fin - debut < p_prefixe.size()) return false;
  // Both sides are lowered, so the prefix may hold capitals; an empty prefix matches every
  // identifier.
  for (size_t i = 0; i < p_prefixe.size(); ++i)
    if (std::tolower(uint8_t(p_identifiant[debut + i])) != std::tolower(uint8_t(p_prefixe[i]))) return false;
  return true;
}
