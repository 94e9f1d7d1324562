#pragma once
// The validation of a pair of measurement sheets (a boat sheet and a sail sheet): the
// sheets join the project, the rig is built from the boat sheet, the sail is made from
// the library's mould and fitted to its sheet, and the other sails follow a changed boat.
// The windows that hold the sheets and show the result answer through the callbacks.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TStream;
class t_bateau;
class t_geometryAdjustment;
class t_ListeSailSpec;
class t_BoatGenOD;
class t_PriseCotesOD;
class t_TrimoraViewerProject;
class t_VoileSk;
class t_polygone_3d;

// The sail of a validated sheet, made or adjusted in the boat (the sheet, the boat sheet,
// the sail the sheet is bound to or nil); nil when none could be made.
using t_ajusteurCotesVoile =
    std::function<t_VoileSk*(t_bateau& p_bateau, t_PriseCotesOD& p_PC, t_PriseCotesOD& p_PCBateau,
                             t_VoileSk* p_voileExistante)>;

// What the flow asks of the windows. An empty callback does nothing (answers false, or
// hands over no sheet).
struct t_hoteValidationPriseCotes {
  // The current sail of the windows (nil: none).
  std::function<void(t_VoileSk*)> setVoileCourante;
  // The sail window's fields into its sheet.
  std::function<void()> ecrireFeuilleVoile;
  // Whether the boat window's fields differ from the boat sheet it was opened with.
  std::function<bool()> bateauModifie;
  // The boat window's fields into its sheet.
  std::function<void()> ecrireFeuilleBateau;
  // The sheet a window was given as a new one, handed over (nil when it has none).
  std::function<std::unique_ptr<t_PriseCotesOD>()> prendreFeuilleVoile;
  std::function<std::unique_ptr<t_PriseCotesOD>()> prendreFeuilleBateau;
  // The sail window's new sheet, which nobody takes, freed.
  std::function<void()> libererFeuilleVoile;
  // The boat's rig was built anew: the element tree follows.
  std::function<void()> rigReconstruit;
  // Each sail's temporary folder and reef callback (a new sail joined the boat).
  std::function<void(t_bateau&)> preparerVoiles;
  // The geometry adjustment's engine, which holds the rules (nil: none).
  std::function<t_geometryAdjustment*()> moteurAjustement;
  // The 3D view shows the boat.
  std::function<void(t_bateau&)> afficherBateau;
};

// What a validation is given besides the windows.
struct t_validationPriseCotes {
  t_PriseCotesOD* PCBateau = nullptr;  // the boat window's sheet (a boat sheet)
  t_PriseCotesOD* PC = nullptr;        // the sail window's sheet
  bool newPCBateau = false;
  bool newPCVoile = false;
  // The library: its sail specifications (a new project is bound to them), its entry container
  // (may be nil) and the calibrated batten lengths file.
  t_ListeSailSpec* listeSailSpec = nullptr;
  TStream* bibliotheque = nullptr;
  std::string fichierLattes;
  // Replaces making the sail from the mould and fitting it (tests); empty: the library's.
  t_ajusteurCotesVoile ajusterCotesVoileBateau;
};

// Validates the sheet pair into pv_projet (made when nil). False, with nothing changed,
// when a sheet is missing or the boat sheet is no boat sheet. Otherwise true, with the
// sail of the sheet through pv_voile (nil when none could be made: a missing mould rule
// is reported, a new sail sheet is then freed and nothing is bound). The caller makes
// the sail current and refreshes its views.
bool ValiderPriseCotes(std::unique_ptr<t_TrimoraViewerProject>& pv_projet, const t_validationPriseCotes& p_entrees,
                       const t_hoteValidationPriseCotes& p_hote, t_VoileSk*& pv_voile);

// Refits every other sail of the project's first boat that has a sheet to the boat sheet
// and the mast faces; the excluded sail becomes current again when one was refitted.
void RecalculerAutresVoiles(t_TrimoraViewerProject& pv_projet, t_PriseCotesOD* p_PCBateau,
                            const t_polygone_3d* p_faceAvant, const t_polygone_3d* p_faceArriere,
                            t_VoileSk* p_voileExclue, const t_ajusteurCotesVoile& p_ajusteur,
                            const t_hoteValidationPriseCotes& p_hote);

// The project's sail specifications become a copy of the library's; each sheet is bound to the
// library's, and every copied sail specification no sheet uses is cleared. Without a library
// (nil or empty) the project keeps its own.
void AppliquerSailSpecsAuProjet(t_TrimoraViewerProject& pv_projet, t_ListeSailSpec* p_listeSailSpec);

// The boat chosen in the boat library put into the project's boat sheet: its I, J, P, E,
// LP, I1, J1, I2, J2, type, rig type, rules and (when the library gives it) its tack
// height, as the boat window's library link copies them. A project without a boat sheet
// gets a new one (agent p_agent, bound to the library p_listeSailSpec) whose unmeasured
// values are estimated from I, J, P and E. The rig is then built from the sheet at once,
// the sails that have a sheet follow it (the current sail stays current), and the boat is
// shown. Returns the boat sheet.
t_BoatGenOD& AppliquerBateauBibliotheque(t_TrimoraViewerProject& pv_projet, const t_BoatGenOD& p_bateauBibliotheque,
                                         const std::string& p_agent, t_ListeSailSpec* p_listeSailSpec,
                                         const t_ajusteurCotesVoile& p_ajusteur,
                                         const t_hoteValidationPriseCotes& p_hote);
