#pragma once
// The parameter pages of a geometry input window as plain data: pages, header and row
// panels in creation order, one input per parameter with its items, value and
// visibility, and every position at the window's scale. The widgets of TFormGeometry
// mirror this model; tests read it without a window.
//
// Scale: the screen's logical pixels per inch divided by 96, taken once; a layout length
// L becomes lrint(L * scale) (half to even), so at 144 dpi a row of 24 is 36 pixels and
// the input column at 198 starts at 297.

#include <cstdint>
#include <string>
#include <vector>

class TStringList;
class t_SailSpec;
class t_ListeSailSpec;
class t_liste_Boolean;
class t_listeTypeMesure;
class t_listeUniteMesure;

inline constexpr double kDpiReferenceGeometry = 96.0;
inline constexpr int32_t kHauteurLigneGeometry = 24;
inline constexpr int32_t kLargeurLigneGeometry = 350;
inline constexpr int32_t kLargeurPanneauPageGeometry = 366;
inline constexpr int32_t kGaucheSaisieGeometry = 198;
inline constexpr int32_t kLargeurSaisieGeometry = 145;
inline constexpr int32_t kLargeurSaisieUniteGeometry = 120;
inline constexpr int32_t kElargissementMemoGeometry = 80;
inline constexpr uint32_t kCouleurPanneauGeometry = 15790835;  // red 243, green 242, blue 240
inline constexpr const char* kNomPageDiversGeometry = "Misc.";

float EchelleDepuisDpi(double p_dpiLogique);

struct t_geoPage {
  std::string nom;
  int32_t hauteurContenu = 0;  // running y after the last visible row
};

// A header (param -1) or a parameter's row, in creation order.
struct t_geoPanneau {
  bool entete = false;
  std::string legende;  // header caption
  int32_t param = -1;
  int32_t page = 0;
  bool visible = false;
  int32_t top = 0;
  int32_t left = 0;
  int32_t hauteur = 0;
};

// The input of one parameter; a slot not built (no specification, or a parameter that no
// page took) has `construit` false.
struct t_geoSaisie {
  bool construit = false;
  int32_t kind = 0;
  int32_t panneau = -1;  // its row panel
  std::vector<std::string> items;  // choice lists
  int32_t itemIndex = -1;
  std::string texte;  // edits; a multi-line text is held with CR LF
  bool visible = false;
  std::string unite;  // unit symbol; empty for none
};

class t_geometryPageModel {
public:
  explicit t_geometryPageModel(float p_scale = 1.0f) : f_scale(p_scale) {}

  float Scale() const { return f_scale; }
  // A layout length at the model's scale.
  int32_t S(int32_t p_longueur) const;

  // Build (p_refresh false): new pages, panels and inputs, values shown from p_stored
  // (the sheet's values), then a refresh with what the inputs show. Refresh: the same
  // panels and inputs in creation order re-evaluated against p_temp (nil: p_stored).
  void CreateAndFill(const t_SailSpec* p_spec, const t_ListeSailSpec* p_library, const TStringList& p_stored,
                     int32_t p_originTop, int32_t p_originLeft, bool p_refresh, const TStringList* p_temp,
                     std::string& pv_errors);
  // One text and one visibility per slot; an empty slot gives "" and false.
  void FillSailSpecValues(TStringList& pv_values, t_liste_Boolean* pv_visible) const;

  const std::vector<t_geoPage>& Pages() const { return f_pages; }
  const std::vector<t_geoPanneau>& Panneaux() const { return f_panneaux; }
  const std::vector<t_geoSaisie>& Saisies() const { return f_saisies; }
  // The window's inputs changed by the user.
  void SetTexte(int32_t p_param, const std::string& p_texte);
  void SetItemIndex(int32_t p_param, int32_t p_index);
  std::string TexteAffiche(int32_t p_param) const;

  int32_t OriginTop() const { return f_originTop; }
  int32_t OriginLeft() const { return f_originLeft; }

private:
  void commencerPage(const std::string& p_nom, bool p_refresh);
  void placerLigne(int32_t p_param, bool p_refresh, const TStringList& p_stored, const TStringList* p_values,
                   std::string& pv_errors);
  int32_t prochainPanneau(bool p_refresh, const t_geoPanneau& p_nouveau);
  void remplirListe(int32_t p_param, bool p_refresh, const TStringList& p_stored, const TStringList* p_values,
                    std::string& pv_errors);

  float f_scale;
  const t_SailSpec* f_spec = nullptr;
  const t_ListeSailSpec* f_library = nullptr;
  std::vector<t_geoPage> f_pages;
  std::vector<t_geoPanneau> f_panneaux;
  std::vector<t_geoSaisie> f_saisies;
  int32_t f_originTop = 0;
  int32_t f_originLeft = 0;
  // Cursors of a refresh and the running layout of the page being placed.
  int32_t f_pageCourante = -1;
  size_t f_prochainPanneau = 0;
  int32_t f_y = 0;
  std::string f_legendeEntete;
  int32_t f_enteteCache = -1;  // a header still hidden
};

// The position of the first of the four names (non-empty ones, in order) found in
// p_names, its value converted: lengths and surfaces from the stored unit to metres,
// anything else as a plain number. Returns the conversion's code (0: value stored), 1
// when no name is found or the text is empty.
int32_t GetInfosTrmParamValue(float& pv_value, const std::string& p_name1, const std::string& p_name2,
                              const std::string& p_name3, const std::string& p_name4, const TStringList& p_names,
                              const TStringList& p_values, const t_listeTypeMesure& p_kinds,
                              const t_listeUniteMesure& p_units);

// The hint text of a key: true when the key is among the fields and its text is not empty.
bool TexteHintDeCle(const TStringList& p_fields, const TStringList& p_values, const std::string& p_key,
                    std::string& pv_texte);

// The scroll position that brings a row to the middle of its box, never below 0.
int32_t CibleDefilementLigne(int32_t p_rowTop, int32_t p_position, int32_t p_boxHeight);
