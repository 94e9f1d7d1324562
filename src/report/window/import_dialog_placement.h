#pragma once
// Placement of the presentation's import dialogs: their stored window record, and keeping
// them inside their monitor's work area when shown; their column and "OK" bar.

class QAction;
class QBoxLayout;
class QDialog;
class QLabel;
class QToolBar;
class QVBoxLayout;
class QWidget;

// The record's left and top when one is stored (a width of 0 or more), else top 53,
// left 390; the size stays as designed.
void PlacerDialogueImport(QWidget& p_fenetre, const char* p_cle);
// Stores width, visible, left, top and height under the key; nothing without settings.
void EnregistrerPlacementDialogueImport(const QWidget& p_fenetre, const char* p_cle);
void GarderDialogueDansEcran(QWidget& p_fenetre);
// The dialog named, titled and sized, with its column: no margin, the label at the top.
QVBoxLayout* ColonneDialogueImport(QDialog& p_dialogue, const char* p_nom, const char* p_titre, int p_largeur,
                                   int p_hauteur, const char* p_texte, QLabel*& pv_label);
// The "OK" bar at the foot of the layout: its item sets the flag and accepts the dialog.
void AjouterBarreOKImport(QDialog& p_dialogue, QBoxLayout& p_disposition, bool& pv_ok, QToolBar*& pv_barre,
                          QAction*& pv_itemOK);
