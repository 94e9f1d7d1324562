// The seams the cutting script lays again when the sample project is opened: a trial seam
// invalidates only itself and the panels, and the laid seams come out byte for byte as
// when every trial redid every seam of the zone.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "files/UnitTrimoraViewerProject.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/streams.h"
#include "rig/bateau.h"
#include "sail/element/ke_PlanDeCoupe.h"
#include "sail/element/ke_voileSk.h"
#include "sail/panels/zone_flux.h"
#include "sail/seams/couture.h"
#include "sail/seams/script_pilote.h"
#include "sail/zones/ke_zones.h"
#include "support/project_fixture.h"

namespace sample_seams_test {

// Per sail: the cutting plan's zone record, then every seam's polyline on the surface.
struct SeamsOfSail {
  std::vector<uint8_t> zoneRecord;
  std::vector<uint8_t> polylines;
  int32_t seams = 0;
};

void AddPolylines(t_arbre_zones* z, SeamsOfSail& pv_out) {
  if (!z) return;
  for (int32_t i = 0; i < z->NbCoutures(); ++i) {
    const auto& points = z->get_couture(i)->polygone3d().Items();
    const size_t avant = pv_out.polylines.size();
    pv_out.polylines.resize(avant + points.size() * sizeof(t_vect3) + sizeof(int32_t));
    const int32_t n = int32_t(points.size());
    std::memcpy(pv_out.polylines.data() + avant, &n, sizeof n);
    if (n > 0) std::memcpy(pv_out.polylines.data() + avant + sizeof n, points.data(), points.size() * sizeof(t_vect3));
    ++pv_out.seams;
  }
  AddPolylines(z->branche_a(), pv_out);
  AddPolylines(z->branche_b(), pv_out);
}

std::vector<SeamsOfSail> OpenSample(bool p_fullInvalidation) {
  const bool before = SetScriptFullTrialInvalidation(p_fullInvalidation);
  std::unique_ptr<t_TrimoraViewerProject> projet = testsupport::ReadSampleProject();
  SetScriptFullTrialInvalidation(before);
  std::vector<SeamsOfSail> out;
  if (!projet) return out;
  const t_liste_voiles& voiles = projet->f_bateaux->get_bateau(0)->liste_voiles();
  for (int32_t k = 0; k < voiles.Count(); ++k) {
    t_VoileSk* v = voiles.get_voileSk(k);
    if (!v || !v->PlanDeCoupe()) continue;
    SeamsOfSail s;
    t_arbre_zones* racine = v->PlanDeCoupe()->arbre_zones();
    TMemoryStream record;
    zone_flux::EcrireZoneToStream(*racine, record, testsupport::kSampleTrdStamp, rtSingle, false, nullptr, nullptr);
    s.zoneRecord = record.Bytes();
    AddPolylines(racine, s);
    out.push_back(std::move(s));
  }
  return out;
}

TEST(SampleSeams, TrialsInvalidatingOnlyTheirSeamLayTheSameSeamsAsFullInvalidation) {
  // The project's bytes are made once, before either opening.
  ASSERT_FALSE(testsupport::SampleProjectBytes().empty());
  const std::vector<SeamsOfSail> complete = OpenSample(true);
  const std::vector<SeamsOfSail> ciblee = OpenSample(false);
  ASSERT_EQ(complete.size(), 2u);
  ASSERT_EQ(ciblee.size(), complete.size());
  for (size_t k = 0; k < complete.size(); ++k) {
    SCOPED_TRACE("sail " + std::to_string(k));
    // The cross-cut script lays several seams on each sail.
    EXPECT_GT(complete[k].seams, 3);
    EXPECT_EQ(ciblee[k].seams, complete[k].seams);
    EXPECT_TRUE(ciblee[k].zoneRecord == complete[k].zoneRecord);
    EXPECT_TRUE(ciblee[k].polylines == complete[k].polylines);
  }
}

}  // namespace sample_seams_test
