/*
 * Opens a sail sheet and its boat sheet together in one boat window, creating whichever of the two
 * was not given. OuvrirPriseCotesVoile rebinds the boat window, builds the sail window from a
 * table, binds and fills the sail side, then the boat side, and ends by showing the pair or
 * running the automatic steps. A sheet created on the way belongs to a small holder parented to
 * its window, so it dies with the window unless TakeNewSheet moves it out first. The name table,
 * the window table and the two index switches share one order and must be changed together.
 */
#include "measure/window/UnitGestionPrisesCotesAgent.h"

#include <QObject>
#include <QStackedWidget>
#include <QTabBar>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "files/UnitTrimoraViewerProject.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/UnitAsyKwoOD.h"
#include "measure/sheets/UnitBoatGenOD.h"
#include "measure/sheets/UnitGaffGenOD.h"
#include "measure/sheets/UnitGeKwoOD.h"
#include "measure/sheets/UnitGvKwoOD.h"
#include "measure/sheets/UnitSpiKwoOD.h"
#include "measure/window/UnitFormGeometryAsyKwo.h"
#include "measure/window/UnitFormGeometryGaffKwo.h"
#include "measure/window/UnitFormGeometryGeKwo.h"
#include "measure/window/UnitFormGeometrySpiKwo.h"
#include "measure/window/UnitFormGeometryGvKwo.h"
#include "platform/dialogs.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"

namespace {

struct t_typeVoileAgent {
  const char* nom;
  const char* libelle;
};

// The row number is the sail-type index. A missing row would still compile and leave null pointers
// for FillSailTypeNames to read.
constexpr t_typeVoileAgent kTypesVoileAgent[kNbTypesVoileAgent] = {
    {"Mainsail", "Mainsail"},
    {"Genoa", "Genoa"},
    {"Asy", "Asy / Gennaker / Code"},
    {"Spi", "Symmetrical spinaker"},
    {"Gaff vizad", "Gaff sail"},
};

// Each instantiation has the same signature whatever the window class, which lets plain function
// pointers sit in the table below.
template <class T>
std::unique_ptr<TFormGeometry> nouvelleFenetre(QWidget* p_owner) {
  return std::make_unique<T>(p_owner);
}

using t_fabriqueFenetre = std::unique_ptr<TFormGeometry> (*)(QWidget*);

// One line per sail-type index.
constexpr t_fabriqueFenetre kFabriquesFenetres[kIndexTypeBateau + 1] = {
    nouvelleFenetre<TFormGeometryGvKwo>,
    nouvelleFenetre<TFormGeometryGeKwo>,
    nouvelleFenetre<TFormGeometryAsyKwo>,
    nouvelleFenetre<TFormGeometrySpiKwo>,
    nouvelleFenetre<TFormGeometryGaffKwo>,
    nouvelleFenetre<TFormGeometryBoatKwo>,
};

// Holds a window's new sheet until the main window takes it; freed with the window.
class t_detenteurPriseCotes : public QObject {
public:
  t_detenteurPriseCotes(QObject* p_parent, std::unique_ptr<t_PriseCotesOD> p_PC)
      : QObject(p_parent), f_PC(std::move(p_PC)) {
    setObjectName(QStringLiteral("detenteurPriseCotesNeuve"));
  }
  std::unique_ptr<t_PriseCotesOD> f_PC;
};

// Searches direct children only. The holder has no Q_OBJECT, so findChild could not tell it from a
// plain QObject and a dynamic_cast is needed. The first holder found wins, hence at most one
// should stay on a window.
t_detenteurPriseCotes* detenteurDe(TFormGeometry* p_form) {
  if (!p_form) return nullptr;
  for (QObject* enfant : p_form->children())
    if (auto* d = dynamic_cast<t_detenteurPriseCotes*>(enfant)) return d;
  return nullptr;
}

// Gives the window its sheet; a new one is kept by the window. The window's previous new
// sheet, not taken, is freed after the rebinding.
void lierPriseCotes(TFormGeometry* p_form, t_PriseCotesOD* p_existant, std::unique_ptr<t_PriseCotesOD> p_neuve) {
  // Fetched before the new holder is added; afterwards the window has two and the search could not
  // tell old from new.
  t_detenteurPriseCotes* ancien = detenteurDe(p_form);
  if (p_neuve) {
    // The raw pointer is read before the move empties p_neuve. It stays valid because only the
    // ownership moves, not the sheet.
    p_form->SetGeometry(p_neuve.get());
    new t_detenteurPriseCotes(p_form, std::move(p_neuve));
  } else {
    p_form->SetGeometry(p_existant);
  }
  // Deleted last, so the window is already bound to its new sheet when the old one is freed. With
  // no earlier holder this deletes null, which does nothing.
  delete ancien;
}

// May return null when no settings are loaded, so callers test the result. A null argument selects
// the program-wide settings.
const t_configRecord* configuration(const t_TrimoraSoftware* p_logiciel) {
  if (p_logiciel) return &p_logiciel->Config();
  return SoftwareSettings();
}

t_bateau* premierBateau(const t_TrimoraViewerProject* p_projet) {
  if (!p_projet || !p_projet->f_bateaux || p_projet->f_bateaux->Count() == 0) return nullptr;
  return p_projet->f_bateaux->get_bateau(0);
}

// Compares addresses, not contents: an equal copy of a listed sheet gives -1.
int32_t indiceDansProjet(const t_TrimoraViewerProject* p_projet, const t_PriseCotesOD* p_PC) {
  if (!p_projet || !p_projet->f_listePriseCotes || !p_PC) return -1;
  const t_ListePriseCotesOD& liste = *p_projet->f_listePriseCotes;
  for (int32_t i = 0; i < liste.Count(); ++i)
    if (liste.get_PriseCotesOD(i) == p_PC) return i;
  return -1;
}

// Needs a typeIndex of 0 or more, which the caller checks first. Without a boat the plain type
// name is returned, even for an existing sheet. An existing sheet takes the identifier of the sail
// linked to it, or the type name when no sail is found.
std::string identificateurVoile(const OpenSheetPairArgs& a, const t_bateau* p_bateau) {
  std::string ident;
  if (a.nomsTypes && a.typeIndex < a.nomsTypes->Count()) ident = (*a.nomsTypes)[a.typeIndex];
  if (!p_bateau) return ident;
  const t_liste_voiles& voiles = p_bateau->liste_voiles();
  if (!a.pcVoile) {
    std::string essai = ident;
    // The number is added to the bare type name, not to the last attempt. With "Genoa" and
    // "Genoa1" already on the boat, the tries are "Genoa", "Genoa1", then "Genoa2", which is
    // returned.
    for (int32_t n = 1; voiles.RetourneVoileSuivantIdent(essai); ++n) essai = ident + std::to_string(n);
    return essai;
  }
  // The project cannot be null here, since the boat was read from it.
  const int32_t iVoile = a.projet->GetIndiceVoileDePriseCotes(indiceDansProjet(a.projet, a.pcVoile));
  if (iVoile >= 0 && iVoile < voiles.Count())
    if (const t_VoileSk* v = voiles.get_voileSk(iVoile)) return v->f_identificateur;
  return ident;
}

}  // namespace

t_PriseCotesOD* GetPriseCotesBateauProjet(const t_TrimoraViewerProject* p_projet) {
  if (!p_projet || !p_projet->f_listePriseCotes) return nullptr;
  const t_ListePriseCotesOD& liste = *p_projet->f_listePriseCotes;
  for (int32_t i = liste.Count() - 1; i >= 0; --i)
    if (t_PriseCotesOD* pc = liste.get_PriseCotesOD(i); dynamic_cast<t_BoatGenOD*>(pc)) return pc;
  return nullptr;
}

// A cast also accepts derived classes, so a sheet class derived from another one listed here would
// have to be tested before its base.
int32_t GetTypeIndexPriseCotes(const t_PriseCotesOD* p_PC) {
  if (dynamic_cast<const t_GvKwoOD*>(p_PC)) return 0;
  if (dynamic_cast<const t_GeKwoOD*>(p_PC)) return 1;
  if (dynamic_cast<const t_AsyKwoOD*>(p_PC)) return 2;
  if (dynamic_cast<const t_SpiKwoOD*>(p_PC)) return 3;
  if (dynamic_cast<const t_GaffGenOD*>(p_PC)) return 4;
  if (dynamic_cast<const t_BoatGenOD*>(p_PC)) return kIndexTypeBateau;
  return -1;
}

std::unique_ptr<t_PriseCotesOD> CreerPriseCotesParType(int32_t p_index) {
  switch (p_index) {
    case 0: return std::make_unique<t_GvKwoOD>();
    case 1: {
      auto ge = std::make_unique<t_GeKwoOD>();
      // A negative setting, or no settings at all, leaves the mode the new sheet was constructed
      // with.
      if (const t_configRecord* c = configuration(nullptr); c && c->BrevixDefaultValues.GenoaTackRef >= 0)
        ge->f_B_TACKREFMODE = c->BrevixDefaultValues.GenoaTackRef;
      return ge;
    }
    case 2: return std::make_unique<t_AsyKwoOD>();
    case 3: return std::make_unique<t_SpiKwoOD>();
    case 4: return std::make_unique<t_GaffGenOD>();
    case kIndexTypeBateau: return std::make_unique<t_BoatGenOD>();
    default: return nullptr;
  }
}

std::unique_ptr<TFormGeometry> CreerFormGeometryParType(int32_t p_index, QWidget* p_owner) {
  if (p_index < 0 || p_index > kIndexTypeBateau || !kFabriquesFenetres[p_index]) return nullptr;
  return kFabriquesFenetres[p_index](p_owner);
}

// The lists are not cleared first. Positions match the sail-type index only if the lists came in
// empty.
void FillSailTypeNames(TStringList& p_names, TStringList& p_captions, t_liste_Boolean* p_enabled) {
  for (const t_typeVoileAgent& t : kTypesVoileAgent) {
    p_names.Add(t.nom);
    p_captions.Add(t.libelle);
    if (p_enabled) p_enabled->ajouter(true);
  }
}

// Only the ownership changes: the window stays bound to the sheet, so the new owner must keep it
// alive as long as the window uses it.
std::unique_ptr<t_PriseCotesOD> TakeNewSheet(TFormGeometry* p_form) {
  t_detenteurPriseCotes* d = detenteurDe(p_form);
  if (!d) return nullptr;
  std::unique_ptr<t_PriseCotesOD> pc = std::move(d->f_PC);
  delete d;
  return pc;
}

void FreeUntakenSheet(TFormGeometry* p_form) {
  t_detenteurPriseCotes* d = detenteurDe(p_form);
  if (!d) return;
  // Unbound before the sheet is freed, and only if the window still shows this one; a binding to
  // another sheet is left alone.
  if (p_form->Geometry() == d->f_PC.get()) p_form->SetGeometry(nullptr);
  delete d;
}

// Returns false at once without a boat window. In modeless use it returns while the window is
// still open, so validation then reaches the caller through the callbacks stored in the window.
bool OuvrirPriseCotesVoile(OpenSheetPairArgs& a) {
  TFormGeometryBoatKwo* fb = a.formBateau;
  if (!fb) return false;
  // The boat window, rebound for this opening.
  fb->associateFormGeometryVoile(nullptr);
  fb->f_ValidPriseCotesProc = a.surValidation;
  fb->f_FormPriseCotesOpenProc = a.surOuverture;
  fb->f_FormPriseCotesCloseProc = a.surFermeture;
  fb->f_TRJALibraryFolder = a.dossierBibliotheque;
  fb->f_formBaseBateau = a.formBaseBateau;
  a.fichierACharger.clear();
  fb->set_Hints(a.hintsChamps, a.hintsValeurs);
  // Tested after the rebinding, so a negative index still leaves the boat window with the new
  // callbacks and no sail window.
  if (a.typeIndex < 0) return false;

  // The sail's identifier.
  const t_bateau* bateau = premierBateau(a.projet);
  const std::string ident = identificateurVoile(a, bateau);

  // The sail window and its sheet.
  std::unique_ptr<TFormGeometry> possedee = CreerFormGeometryParType(a.typeIndex, fb);
  TFormGeometry* fv = possedee.get();
  std::string messages;
  const bool newVoile = a.pcVoile == nullptr;
  // With no sail window for the index, the boat side below is still opened alone.
  if (fv) {
    fv->set_Hints(a.hintsChamps, a.hintsValeurs);
    // The window is handed over here; fv was read beforehand and goes on pointing at it.
    fb->associateFormGeometryVoile(std::move(possedee));
    std::unique_ptr<t_PriseCotesOD> neuve;
    if (newVoile) {
      neuve = CreerPriseCotesParType(a.typeIndex);
      if (neuve) neuve->f_identificateur = ident;
    }
    lierPriseCotes(fv, a.pcVoile, std::move(neuve));
    // The sheet is initialised before FillInterfaceWithGeometry copies it into the controls.
    if (t_PriseCotesOD* pc = fv->Geometry()) pc->InitWithListeSailSpec(a.listeSailSpec, newVoile);
    fv->SetListeSailSpec(a.listeSailSpec);
    fv->SetIdentificateurGeo(ident);
    fv->SetNewPC(newVoile);
    fv->FillInterfaceWithGeometry(messages);
  }

  // The boat sheet.
  const bool newBateau = a.pcBateau == nullptr;
  std::unique_ptr<t_PriseCotesOD> bateauNeuf;
  if (newBateau) {
    bateauNeuf = CreerPriseCotesParType(kIndexTypeBateau);
    // The cast holds because this index builds a t_BoatGenOD. Without settings the agent name
    // keeps its initial value.
    if (const t_configRecord* c = configuration(a.logiciel))
      static_cast<t_BoatGenOD*>(bateauNeuf.get())->f_AgentName = c->PersonalInformation.AgentName;
  }
  lierPriseCotes(fb, a.pcBateau, std::move(bateauNeuf));
  if (t_PriseCotesOD* pc = fb->Geometry()) pc->InitWithListeSailSpec(a.listeSailSpec, newBateau);
  fb->SetListeSailSpec(a.listeSailSpec);
  fb->SetIdentificateurGeo(ident);
  fb->SetNewPC(newBateau);
  fb->FillInterfaceWithGeometry(messages);
  fb->SaveGeometryInitiale();

  // Both fills write to the same string, so one box covers the sail and the boat. Text made of
  // blanks alone is not shown.
  if (a.afficherMessagesRemplissage && !Trim(messages).empty()) ShowMessage(messages);

  // The boat page for a new boat, else the sail page.
  fb->TabControlTop->setCurrentIndex(newBateau ? 0 : 1);
  fb->PageControlBoatAndSail->setCurrentIndex(newBateau ? 0 : 1);
  fb->f_NewPriseCotesMode = newVoile;

  // Identifiers the sail may not take.
  fb->f_stringListIdentReserves.Clear();
  // A boat implies a project, so the project needs no test. The sail's own sheet is left out of
  // the list so that it may keep its present name.
  if (bateau && a.projet->f_listePriseCotes) {
    const t_ListePriseCotesOD& liste = *a.projet->f_listePriseCotes;
    for (int32_t i = 0; i < liste.Count(); ++i) {
      const t_PriseCotesOD* pc = liste.get_PriseCotesOD(i);
      if (!pc || dynamic_cast<const t_BoatGenOD*>(pc) || (fv && pc == fv->Geometry())) continue;
      fb->f_stringListIdentReserves.Add(pc->f_identificateur);
    }
  }

  fb->SetEditMode(a.edition);

  // Shown modal, modeless or not at all (automatic mode).
  bool resultat = false;
  auto montrerModal = [&a, fb] { return a.montrerModal ? a.montrerModal(*fb) : fb->ShowModal(); };
  // Here the result stays false even after OK, as the window runs the validation callback itself.
  // The file to load is read back only in the modal case, where the user has finished by then.
  if (a.modeAuto <= 0) {
    if (a.modal) {
      montrerModal();
      a.fichierACharger = fb->f_TRJAFileToLoad;
    } else {
      fb->show();
    }
  } else {
    // No window has been shown yet, so the show handler is called by hand. The boat's values are
    // passed to the sail before the automatic actions, and the caller's parameters go in last so
    // that those steps do not overwrite them.
    fb->FormShow();
    fb->SpeedButtonEstimateMeasurementClick();
    fb->GetBoatGeometryDataFromInterfaceAndInitSailGeometryInterface();
    fb->LaunchActionsModeAuto(a.paramAuto);
    if (fv) {
      // Empty lists stand in for absent ones, because the call takes references.
      const TStringList vide;
      const t_listeTypeMesure typesVides;
      const t_listeUniteMesure unitesVides;
      fv->InitFromInfosTrmParamValues(a.infosTrmNoms ? *a.infosTrmNoms : vide,
                                      a.infosTrmValeurs ? *a.infosTrmValeurs : vide,
                                      a.infosTrmTypes ? *a.infosTrmTypes : typesVides,
                                      a.infosTrmUnites ? *a.infosTrmUnites : unitesVides);
    }
    auto valider = [&] {
      // The sail window's sheet: the given one, or the one made for a new sail.
      t_PriseCotesOD* pc = fv ? fv->Geometry() : a.pcVoile;
      // The identifier is read from the window at this moment, not from ident, so a name changed
      // while the window was open is the one passed on.
      if (a.surValidation) a.surValidation(fb, fv, newBateau, newVoile, pc, fb->IdentificateurGeo());
      resultat = true;
    };
    if (a.modeAuto == 1) {
      valider();
    } else if (a.modeAuto == 2) {
      fb->SelectPageCotesVoile();
      // The window checks the values on OK; the pair is validated once, here.
      const t_ValidPriseCotesEvent surOk = std::move(fb->f_ValidPriseCotesProc);
      // A moved-from std::function has an unspecified state, so it is emptied explicitly.
      fb->f_ValidPriseCotesProc = nullptr;
      const int32_t r = montrerModal();
      // Put back whatever the answer was, because the boat window outlives this call. Any result
      // other than mrOk skips the validation and leaves the return value false.
      fb->f_ValidPriseCotesProc = surOk;
      if (r == mrOk) valider();
    }
  }

  a.formBaseBateau = fb->f_formBaseBateau;
  return resultat;
}
