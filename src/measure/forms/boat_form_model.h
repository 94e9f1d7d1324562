#pragma once
// The four boat pages of the boat and rig window as plain data: every control's text by
// its control name, and the mapping of those texts to the boat sheet and back (display
// units, markers for values not measured, the mast rake kept as an angle). The window
// copies its widgets into this record and back; tests read the mapping without a window.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/date_time.h"

struct t_unitesGeometrie;
class t_BoatGenOD;

// Control texts: edits, memos (lines joined by CR LF) and combo texts; a check box holds
// "1" or "0", the hull-type combo its item index. A name absent is a control not written.
struct t_boatFormTexts {
  std::map<std::string, std::string> textes;
  TDateTime dateLivraison = 0;

  std::string Texte(const std::string& p_nom) const;
  void SetTexte(const std::string& p_nom, const std::string& p_texte) { textes[p_nom] = p_texte; }
  bool Contient(const std::string& p_nom) const { return textes.count(p_nom) != 0; }
};

// The items of the pages' combo boxes.
extern const std::vector<std::string> kItemsRigType;
extern const std::vector<std::string> kItemsJauge;
extern const std::vector<std::string> kItemsMastStiffness;
extern const std::vector<std::string> kItemsMastMounting;
extern const std::vector<std::string> kItemsMastStep;
extern const std::vector<std::string> kItemsMastBend;
extern const std::vector<std::string> kItemsSpreaderNb;
extern const std::vector<std::string> kItemsSpreaderType;
extern const std::vector<std::string> kItemsHullType;
extern const std::vector<std::string> kItemsOrderState;

// The controls whose text follows a length unit: (control, caption prefix, small unit).
struct t_legendeBateau {
  const char* controle;
  const char* prefixe;
  bool petite;
};
const std::vector<t_legendeBateau>& LegendesUnitesBateau();
// (control, hint key) of the controls that take a hint from the window's hint table.
const std::vector<std::pair<const char*, const char*>>& ClesHintsBateau();
// The twelve spreader level edits, heights 1-6 then lengths 1-6.
const std::vector<std::string>& EditsNiveauxBarres();

// Controls to sheet: f_ISBOATMEASUREMENT := 1, then every field in the pages' order.
void BoatTextesVersFeuille(const t_boatFormTexts& p_textes, t_BoatGenOD& pv_feuille, const t_unitesGeometrie& p_u);
// Sheet to controls; only the twelve spreader level edits with p_onlySpreaderData.
void BoatFeuilleVersTextes(const t_BoatGenOD& p_feuille, t_boatFormTexts& pv_textes, const t_unitesGeometrie& p_u,
                           bool p_onlySpreaderData);

// The height the mast rake distance is measured against: the mainsail reference's max
// luff when it exceeds 0.001, else P.
float HauteurReferenceRake(const t_BoatGenOD& p_feuille);
// The rake angle in degrees of a horizontal distance at the given height; 0 for a height
// not above 0.001.
float AngleRakeDepuisDistance(float p_distance, float p_hauteur);
float DistanceRakeDepuisAngle(float p_angleDeg, float p_hauteur);

// The integer of a spreader count text, -1 when it is not a number.
int32_t NbBarresDeTexte(const std::string& p_texte);
// BAS read as a plain number: 1 negative, 0 not negative, -1 unreadable.
int32_t SigneBAS(const std::string& p_texte);

// Sample values of a Ctrl+Shift press on I or P, in the order they are filled (combo
// entries hold the combo's text or, for the hull type, its item index).
const std::vector<std::pair<const char*, const char*>>& ValeursExempleBateau();

// The library line of the boat the pages show: type, name, rig, rules, notes (line
// breaks become blanks), then I, J, P, E, LP, I1, J1, I2, J2 converted to metres, written
// as the library's own writer writes them.
std::string LigneBibliothequeBateau(const t_boatFormTexts& p_textes, const t_unitesGeometrie& p_u,
                                    const std::string& p_sep);

// The search page the boat data query goes to (https, the query under "q").
inline constexpr const char* kPageRechercheBateauDefaut = "https://www.bing.com/search";
// UTF-8 bytes percent-encoded: letters, digits and !'()*-._~ kept, a space as "+",
// any other byte as %XX (upper case).
std::string EncoderRequeteRecherche(const std::string& p_texte);
// The address of the search for a boat type: the page, "?q=" and the encoded
// "SailBoatData " + type.
std::string UrlRechercheBateau(const std::string& p_page, const std::string& p_boatType);
