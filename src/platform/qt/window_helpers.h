#pragma once
// Keeping a window on its monitor.

class QWidget;

// Moves the form inside the work area of the monitor it is on (4 pixels of overhang
// allowed) and restores it when it is minimised.
void MaintenirFormeDansEcran(QWidget& forme);

// Shrinks the form, frame included, to the work area of its monitor when it is larger,
// then keeps it inside that area as MaintenirFormeDansEcran does: a stored or designed size
// taller than the screen cannot hide the form's buttons.
void LimiterFormeAEcran(QWidget& forme);
