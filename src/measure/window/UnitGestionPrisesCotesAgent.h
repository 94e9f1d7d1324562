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

#include "measure/window/UnitFormGeometryBoatKwo.h"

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

// What OuvrirPriseCotesVoile is given. fichierACharger and formBaseBateau are in-out.
struct OpenSheetPairArgs {
  int32_t typeIndex = -1;
  t_PriseCotesOD* pcVoile = nullptr;              // nil: a new sheet
  t_PriseCotesOD* pcBateau = nullptr;             // nil: a new sheet
  t_TrimoraViewerProject* projet = nullptr;       // may be nil
  TFormGeometryBoatKwo* formBateau = nullptr;     // kept by the caller
  const TStringList* nomsTypes = nullptr;         // from FillSailTypeNames
  const TStringList* libellesTypes = nullptr;     // not used
  t_ListeSailSpec* listeSailSpec = nullptr;
  t_ValidPriseCotesEvent surValidation;
  t_NotifyPriseCotes surOuverture;
  t_NotifyPriseCotes surFermeture;
  t_TrimoraSoftware* logiciel = nullptr;          // nil: the program's
  bool modal = false;
  bool edition = true;
  int32_t modeAuto = 0;                           // <= 0 shown, 1 validated, 2 shown on the sail page
  int32_t paramAuto = 0;
  bool afficherMessagesRemplissage = false;
  const TStringList* infosTrmNoms = nullptr;
  const TStringList* infosTrmValeurs = nullptr;
  const t_listeTypeMesure* infosTrmTypes = nullptr;
  const t_listeUniteMesure* infosTrmUnites = nullptr;
  std::string dossierBibliotheque;
  std::string fichierACharger;                    // out
  const TStringList* hintsChamps = nullptr;
  const TStringList* hintsValeurs = nullptr;
  TFormBaseBateau* formBaseBateau = nullptr;      // in-out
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
