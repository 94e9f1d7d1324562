#pragma once
// What the geometry input windows share: the guard that keeps control events quiet while a
// sheet is written into the controls, the sample values a Ctrl+Shift press fills in, the
// captions that end with a unit symbol, and the panels and rows of their columns. The
// values as text come from geometry_units.h.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "measure/forms/geometry_units.h"

class QLabel;
class QLineEdit;
class QAbstractButton;

// Clears a window's "interface connected" flag for its life and restores it after.
class t_gardeInterface {
public:
  explicit t_gardeInterface(bool& p_flag) : f_flag(p_flag), f_ancien(p_flag) { f_flag = false; }
  ~t_gardeInterface() { f_flag = f_ancien; }
  t_gardeInterface(const t_gardeInterface&) = delete;
  t_gardeInterface& operator=(const t_gardeInterface&) = delete;

private:
  bool& f_flag;
  bool f_ancien;
};

// Sample values are asked with both Ctrl and Shift held (Qt keyboard modifier bits).
bool DemandeValeursExemple(int p_modifiers);
// Each edit gets its text (nil edits are passed over).
void RemplirValeursExemple(std::initializer_list<std::pair<QLineEdit*, const char*>> p_valeurs);
// Each label or button gets its prefix, the symbol and ")".
void AppliquerLegendesUnite(std::initializer_list<std::pair<QLabel*, const char*>> p_legendes,
                            const std::string& p_symbole);
void AppliquerLegendesUniteBoutons(std::initializer_list<std::pair<QAbstractButton*, const char*>> p_legendes,
                                   const std::string& p_symbole);

class QWidget;
class QString;
class QScrollArea;
class QTabWidget;

// The window's tab control filling it, with one measurements tab holding a scroll box that
// passes its viewport's events to the window; the tab control and the tab come back through
// the references, the scroll box as the result.
QScrollArea* OngletMesuresDefilant(QWidget* p_fenetre, QTabWidget*& pv_pages, QWidget*& pv_onglet,
                                   const char* p_nomDefilement, const char* p_titre);
// A page filled by a named scroll box without frame that resizes its content and takes the
// focus (for the wheel).
QScrollArea* BoiteDefilante(QWidget* p_page, const char* p_nom);

// A panel of a window's content column: a vertical stack under an optional bold title.
QWidget* PanneauGeometrie(const char* p_nom, const char* p_titre = nullptr);
// A row of a panel: the caption (returned through pv_legende), the edit and the mark the
// measurement pictures use for that value.
QLineEdit* LigneEditGeometrie(QWidget* p_panneau, const char* p_nom, const char* p_legende, const char* p_marque = nullptr,
                              QLabel** pv_legende = nullptr);
// Adds a widget at the bottom of a panel.
void AjouterAuPanneau(QWidget* p_panneau, QWidget* p_widget);

class QButtonGroup;

// Leaves every button of an exclusive group unchecked (a stored choice out of range).
void DecocherGroupe(QButtonGroup* p_groupe);
// Puts the given widgets of a column (a vertical layout) in this order, at its top.
void OrdonnerColonne(QWidget* p_colonne, std::initializer_list<QWidget*> p_ordre);
// The caption label of a row made by LigneEditGeometrie, and the mark beside its edit.
QLabel* LegendeLigne(QLineEdit* p_edit);
QLabel* MarqueLigne(QLineEdit* p_edit);

