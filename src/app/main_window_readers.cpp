// The two text files the main window reads at creation.

#include "app/UnitTrimoraProjectViewer.h"

// Stand-in until the settings text file reader is wired in: the defaults stay.
void TFormTrimoraProjectViewer::ChargerFichierSettings() {}

// Stand-in until the hints file reader is wired in: no hints.
void TFormTrimoraProjectViewer::ChargerFichierHints() {}
