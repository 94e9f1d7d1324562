// The beams, releases, track, fluid mesh, bend measurement points and mass of a mast in
// the structural model. Not built yet: the export calls them at their places.

#include "rig/mat_cst.h"

void AjouterPoutresTubeCST(t_ExportCSTMat&) {}
void CalculerMasseTubeCST(t_ExportCSTMat&) {}
void AjouterRelachementsPoutresQel(t_ExportCSTMat&) {}
void AjouterRailTubeCST(t_ExportCSTMat&) {}
void AjouterMaillageFluideTubeCST(t_ExportCSTMat&) {}
void AjouterPointsMesureCintreTubeCST(t_ExportCSTMat&) {}
