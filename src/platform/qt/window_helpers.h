#pragma once
// Keeping a window on its monitor.

class QWidget;

// Moves the form inside the work area of the monitor it is on (4 pixels of overhang
// allowed) and restores it when it is minimised.
void MaintenirFormeDansEcran(QWidget& forme);
