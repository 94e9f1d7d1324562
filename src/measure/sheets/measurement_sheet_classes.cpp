#include "measure/sheets/measurement_sheet_classes.h"

#include <memory>

#include "measure/base/UnitPriseCotesBase.h"
#include "measure/sheets/UnitGvKwoOD.h"

void RegisterMeasurementSheetClasses() {
  EnregistrerClassePriseCotes(kClasseGvKwoOD, [] { return std::make_unique<t_GvKwoOD>(); });
}
