/*
 * Ties each sheet class key to a factory that builds a new sheet of that class, so that a sheet
 * can be made from its key alone.
 */
#include "measure/sheets/measurement_sheet_classes.h"

#include <memory>

#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/UnitSpiGenOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"

// The factories capture nothing, and each call hands the caller a new sheet to own. A key must
// stand beside its own class: swapping two would still compile.
void RegisterMeasurementSheetClasses() {
  EnregistrerClassePriseCotes(kClasseBoatGenOD, [] { return std::make_unique<t_BoatGenOD>(); });
  EnregistrerClassePriseCotes(kClasseGvKwoOD, [] { return std::make_unique<t_GvKwoOD>(); });
  EnregistrerClassePriseCotes(kClasseGeKwoOD, [] { return std::make_unique<t_GeKwoOD>(); });
  EnregistrerClassePriseCotes(kClasseAsyKwoOD, [] { return std::make_unique<t_AsyKwoOD>(); });
  EnregistrerClassePriseCotes(kClasseSpiGenOD, [] { return std::make_unique<t_SpiGenOD>(); });
  EnregistrerClassePriseCotes(kClasseGaffGenOD, [] { return std::make_unique<t_GaffGenOD>(); });
  EnregistrerClassePriseCotes(kClasseSpiKwoOD, [] { return std::make_unique<t_SpiKwoOD>(); });
}
