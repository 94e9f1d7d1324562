#pragma once
// The sheet classes a project file may create, entered into the class table of the sheets.
// Called once at start-up (and by the test programs), never from a static initialiser.

void RegisterMeasurementSheetClasses();
