// Opening the sample project builds each sail's mould once: the sails' placement in the rig
// puts them back on the triangle they were read with, which keeps the mould the cutting
// plans built. The kept mould is the one a rebuild from the placed skeleton gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "document/document_projet.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/image_decode.h"
#include "platform/qt/qt_image_decode.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "sail/shape/surface_trimora.h"
#include "support/project_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace sample_mould_builds_test {

// The mould's outline and the points the mould gives for a few points of the sail's
// triangle, as bytes.
std::vector<uint8_t> EmpreinteMoule(t_VoileSk& p_voile) {
  std::vector<uint8_t> octets;
  auto ajouter = [&](const t_vect3& P) {
    const size_t n = octets.size();
    octets.resize(n + sizeof P);
    std::memcpy(octets.data() + n, &P, sizeof P);
  };
  const t_polygone_3d* contour = p_voile.surfaceMoule()->GetContour3D();
  for (int32_t i = 0; contour && i < contour->Count(); ++i) ajouter(contour->get_element(i));
  t_skeleton& sk = *p_voile.skeleton();
  const t_triangle T = sk.GetTriangle();
  for (float u : {0.25f, 0.5f, 0.75f})
    for (float w : {0.2f, 0.5f}) {
      t_vect3 P;
      for (int k = 0; k < 3; ++k)
        P[k] = T.amure[k] + u * (T.ecoute[k] - T.amure[k]) + w * (T.drisse[k] - T.amure[k]) * (1 - u);
      bool dehors = false, surMoule = false;
      ajouter(sk.Point_Surface(0, P, {0, 0, 1}, dehors, surMoule, true, false));
    }
  return octets;
}

TEST(SampleMouldBuilds, OpeningTheSampleBuildsEachSailsMouldOnceAndKeepsTheRebuiltShape) {
  testsupport::RegisterSampleElementKinds();
  QtImageDecoder decodeur;
  ImageDecoderService* precedent = setImageDecoder(&decodeur);
  testsupport::TempFolder dossier;
  testsupport::ScriptedDialogs dialogues;
  testsupport::SampleProjectOptions options;
  options.sailCount = 3;
  const std::string chemin = (dossier.path() / "sample.trj").string();
  ASSERT_TRUE(testsupport::WriteSampleProject(chemin, options));

  t_documentProjet d;
  ASSERT_EQ(d.OuvrirProjet(chemin, nullptr), t_documentProjet::kOuvertureOk);
  t_bateau* b = d.GetBateauCourant();
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->liste_voiles().Count(), 3);
  std::vector<std::vector<uint8_t>> empreintes;
  for (int32_t i = 0; i < b->liste_voiles().Count(); ++i) {
    t_VoileSk& v = *b->liste_voiles().get_voileSk(i);
    ASSERT_NE(v.surfaceMoule(), nullptr) << v.f_identificateur;
    empreintes.push_back(EmpreinteMoule(v));
    // The searches on the mould above included.
    EXPECT_EQ(v.NbConstructionsMoule(), 1) << v.f_identificateur;
  }

  // Rebuilt from the placed skeleton, each mould gives the same points, bit for bit.
  for (int32_t i = 0; i < b->liste_voiles().Count(); ++i) {
    t_VoileSk& v = *b->liste_voiles().get_voileSk(i);
    v.invaliderVSk(false, false);
    EXPECT_EQ(EmpreinteMoule(v), empreintes[size_t(i)]) << v.f_identificateur;
    EXPECT_EQ(v.NbConstructionsMoule(), 2) << v.f_identificateur;
  }
  setImageDecoder(precedent);
}

}  // namespace sample_mould_builds_test
