#pragma once
// The default printer's page, for the report's picture sizes. Qt's printing brings Qt
// Widgets along, so it stays out of the report model, which takes it as a function.

#include "report/report_document.h"

// The default printer's page in device pixels; throws when there is none.
t_metriquesPage MetriquesImprimanteParDefaut();
