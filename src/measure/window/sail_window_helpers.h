#pragma once
// What the geometry input windows share: lengths and angles shown and typed in the display
// units with the sheet's value as fallback, the guard that keeps control events quiet
// while a sheet is written into the controls, the sample values a Ctrl+Shift press fills
// in, and the captions that end with a unit symbol.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "foundation/UnitConversionUnite.h"

class QLabel;
class QLineEdit;
class QAbstractButton;

// The display units and decimals a window shows its values in.
struct t_unitesGeometrie {
  t_Unite large = TU_M;
  t_Unite petite = TU_MM;
  t_Unite angle = TU_DEGRE;
  int32_t decimalesLarge = 3;
  int32_t decimalesPetite = 1;
  int32_t decimalesAngle = 1;

  // The settings' units; the defaults above when the software object does not exist.
  static t_unitesGeometrie DuLogiciel();
};

// The units the windows read and write with: the settings' by default. Tests set others;
// returns the previous ones.
const t_unitesGeometrie& UnitesGeometrie();
t_unitesGeometrie SetUnitesGeometrie(const t_unitesGeometrie& p_unites);
// Back to the settings' units.
void OublierUnitesGeometrie();

// A length in metres as text of the large (or small) unit.
std::string LongueurVersTexte(double p_metres, const t_unitesGeometrie& p_u, bool p_petite = false);
// A typed length in metres. A blank text does not read (imperial readers would take it
// as 0). False with pv_metres unchanged when the text does not read.
bool TexteVersLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_metres,
                       bool p_petite = false);
float LireLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut, bool p_petite = false);
std::string AngleVersTexte(double p_degres, const t_unitesGeometrie& p_u);
bool TexteVersAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_degres);
float LireAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut);

std::string SymboleLongueur(const t_unitesGeometrie& p_u, bool p_petite = false);
std::string SymboleAngle(const t_unitesGeometrie& p_u);
// "I (" and "m" give "I (m)".
std::string LegendeAvecUnite(const std::string& p_prefixe, const std::string& p_symbole);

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

// A panel of a window's content column: a vertical stack under an optional bold title.
QWidget* PanneauGeometrie(const char* p_nom, const char* p_titre = nullptr);
// A row of a panel: the caption (returned through pv_legende), the edit and the mark the
// measurement pictures use for that value.
QLineEdit* LigneEditGeometrie(QWidget* p_panneau, const char* p_nom, const char* p_legende, const char* p_marque = nullptr,
                              QLabel** pv_legende = nullptr);
// Adds a widget at the bottom of a panel.
void AjouterAuPanneau(QWidget* p_panneau, QWidget* p_widget);

class QButtonGroup;

// A plain number ("." decimal, no unit) with fixed decimals, as percentages and sheet
// angles typed in degrees whatever the display unit are shown.
std::string NombreVersTexte(double p_valeur, int32_t p_decimales);
// The reverse; the default when the text does not read.
float LireNombre(const std::string& p_texte, float p_defaut);
// Leaves every button of an exclusive group unchecked (a stored choice out of range).
void DecocherGroupe(QButtonGroup* p_groupe);
// Puts the given widgets of a column (a vertical layout) in this order, at its top.
void OrdonnerColonne(QWidget* p_colonne, std::initializer_list<QWidget*> p_ordre);
// The caption label of a row made by LigneEditGeometrie, and the mark beside its edit.
QLabel* LegendeLigne(QLineEdit* p_edit);
QLabel* MarqueLigne(QLineEdit* p_edit);

// An area in square metres as text of the large unit squared, and back (false with the
// value unchanged when the text does not read).
std::string SurfaceVersTexte(double p_m2, const t_unitesGeometrie& p_u);
bool TexteVersSurface(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_m2);
std::string SymboleSurface(const t_unitesGeometrie& p_u);
