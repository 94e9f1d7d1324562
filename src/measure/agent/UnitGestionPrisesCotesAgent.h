#pragma once
// The agent flow: sail types tied to their sheet and window classes, and the opening of a
// sail sheet together with the project's boat sheet in the boat window that hosts the
// sail's window. The main window hands a validated pair on through t_ValidPriseCotesEvent.
//
// Sail-type index: 0 mainsail, 1 genoa, 2 asymmetric, 3 spinnaker, 4 gaff, 5 the boat
// sheet and its window; -1 for any other sheet class.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "measure/windows/UnitFormGeometryBoatKwo.h"

class QWidget;
class TFormBaseBateau;
class TStringList;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_TrimoraSoftware;
class t_TrimoraViewerProject;
class t_liste_Boolean;
class t_listeTypeMesure;
class t_listeUniteMesure;

inline constexpr int32_t kNbTypesVoileAgent = 5;
inline constexpr int32_t kIndexTypeBateau = 5;

// The project's boat sheet: the LAST boat sheet of its sheet list (the project's own
// GetPriseCotesBateau gives the first); nil for none or a nil project.
t_PriseCotesOD* GetPriseCotesBateauProjet(const t_TrimoraViewerProject* p_projet);
// 0..5 by the sheet's class; -1 for any other class or nil.
int32_t GetTypeIndexPriseCotes(const t_PriseCotesOD* p_PC);
// A new sheet of the index's class; nil outside 0..5. A genoa takes the settings' tack
// reference when it is 0 or more.
std::unique_ptr<t_PriseCotesOD> CreerPriseCotesParType(int32_t p_index);
// A new window of the index's class with p_owner as its parent; nil outside 0..5 and for
// a type whose window is not registered.
std::unique_ptr<TFormGeometry> CreerFormGeometryParType(int32_t p_index, QWidget* p_owner);
// Appends, for the indexes 0..4, the type name, the caption, and true to the enabled list
// when it is given.
void FillSailTypeNames(TStringList& p_names, TStringList& p_captions, t_liste_Boolean* p_enabled);

// What OuvrirPriseCotesVoile is given, in the routine's parameter order. fichierACharger
// and formBaseBateau are in-out.
struct OpenSheetPairArgs {
  int32_t typeIndex = -1;                         // 1
  t_PriseCotesOD* pcVoile = nullptr;              // 2: nil: a new sheet
  t_PriseCotesOD* pcBateau = nullptr;             // 3: nil: a new sheet
  t_TrimoraViewerProject* projet = nullptr;       // 4: may be nil
  TFormGeometryBoatKwo* formBateau = nullptr;     // 5: kept by the caller
  const TStringList* nomsTypes = nullptr;         // 6: from FillSailTypeNames
  const TStringList* libellesTypes = nullptr;     // 7: not used
  t_ListeSailSpec* listeSailSpec = nullptr;       // 8
  t_ValidPriseCotesEvent surValidation;           // 9
  t_NotifyPriseCotes surOuverture;                // 10
  t_NotifyPriseCotes surFermeture;                // 11
  t_TrimoraSoftware* logiciel = nullptr;          // 12: nil: the program's
  bool modal = false;                             // 13
  bool edition = true;                            // 14
  int32_t modeAuto = 0;                           // 15: <= 0 shown, 1 validated, 2 shown on the sail page
  int32_t paramAuto = 0;                          // 16
  bool afficherMessagesRemplissage = false;       // 17
  const TStringList* infosTrmNoms = nullptr;      // 18
  const TStringList* infosTrmValeurs = nullptr;   // 19
  const t_listeTypeMesure* infosTrmTypes = nullptr;   // 20
  const t_listeUniteMesure* infosTrmUnites = nullptr; // 21
  std::string dossierBibliotheque;                // 22
  std::string fichierACharger;                    // 23: out
  const TStringList* hintsChamps = nullptr;       // 24
  const TStringList* hintsValeurs = nullptr;      // 25
  TFormBaseBateau* formBaseBateau = nullptr;      // 26: in-out
  // Shows the boat window modally and gives its modal result; nil: ShowModal. Tests
  // answer in its place.
  std::function<int32_t(TFormGeometryBoatKwo&)> montrerModal;
};

// Opens the pair; true only when it called the validation callback itself (automatic
// modes). A sheet it creates stays with its window until TakeNewSheet hands it over.
bool OuvrirPriseCotesVoile(OpenSheetPairArgs& p_args);

// The sheet a window was given as a new one and still holds; the caller owns it now
// (nil when there is none or it was taken already).
std::unique_ptr<t_PriseCotesOD> TakeNewSheet(TFormGeometry* p_form);
// Frees a new sheet of the window that nobody took, and unbinds the window from it.
void FreeUntakenSheet(TFormGeometry* p_form);
