#pragma once
// Placement of the presentation's import dialogs: their stored window record, and keeping
// them inside their monitor's work area when shown.

class QWidget;

// The record's left and top when one is stored (a width of 0 or more), else top 53,
// left 390; the size stays as designed.
void PlacerDialogueImport(QWidget& p_fenetre, const char* p_cle);
// Stores width, visible, left, top and height under the key; nothing without settings.
void EnregistrerPlacementDialogueImport(const QWidget& p_fenetre, const char* p_cle);
void GarderDialogueDansEcran(QWidget& p_fenetre);
