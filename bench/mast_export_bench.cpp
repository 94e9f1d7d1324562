// The mast's structural export with its fluid mesh into a Sinvel model, for a straight
// two-section mast at 50 and 200 sub-elements. Every station adds the same objects (its
// points, section, beam, aerodynamic points and triangles), so the 200 runs should take
// about four times the 50 ones; a step that searched the growing model for each new
// object would take sixteen times.

#include <benchmark/benchmark.h>

#include <memory>

#include "foundation/ke_rotations.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"
#include "scene/elt3d_complexe.h"
#include "structural_model/cst_liste_objet.h"
#include "structural_model/suivi_model.h"

namespace {

std::unique_ptr<t_pMat> BlocExportDeuxSections(int32_t p_sousElements) {
  auto b = std::make_unique<t_pMat>();
  b->nom = "BENCH";
  for (float h : {0.0f, 10.0f}) {
    b->f_sectionsTube.ajouter({0.1f, 0.05f, h});
    b->f_OffsetSectionsTube.ajouter({0, 0});
  }
  b->SynchroniserProprietesSections();
  b->f_StructureSubElemsNumber = p_sousElements;
  b->f_StructureDeformationMode = 1;
  b->f_StructureIntegrateMastInFlowCalculation = true;
  b->f_StructurePlanarMeshForAeroLoadHorizontalDefinition = 4;
  b->f_StructureTrackMode = 1;
  b->f_StructureBendMeasurementCurve = 1;
  return b;
}

void BM_MastExport(benchmark::State& state) {
  t_elt3d_complexe racine;
  auto mat = std::make_unique<t_Mat>(BlocExportDeuxSections(int32_t(state.range(0))));
  t_Mat* m = mat.get();
  m->f_identificateur = "MAST";
  racine.ajouter_element(std::move(mat));
  racine.reassigne_scene(&racine);
  m->ReInitFromParams(true);
  int32_t objets = 0;
  for (auto _ : state) {
    t_SuiviModelFile model(MT_SINVEL, 1, false);
    model.f_BoatLengthFeet = 40;
    m->CompleterListeElementCSTFile(mat44_identite, mat44_identite, &model, model.f_listeObjRoot.get(), false,
                                    nullptr, /*p_forceExport=*/true, false, nullptr, nullptr, nullptr, nullptr,
                                    false);
    objets = model.f_listeObjRoot->NbEnfants();
    benchmark::DoNotOptimize(objets);
  }
  state.counters["objects"] = objets;
}

BENCHMARK(BM_MastExport)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
