// The two text files the main window reads at creation, beside the program.

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_hints.h"
#include "app/viewer_settings_text.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/system_folders.h"

// Reads two text files from the program's folder through free functions of the same names. The
// settings reader starts from the window's current values, which are copied back afterwards; the
// hints reader works directly on the window's key and text lists.
void TFormTrimoraProjectViewer::ChargerFichierSettings() {
  t_reglagesFichierSettings reglages{f_adresseInstallateur, f_scriptOnline, f_suffixeBibliotheque, f_nouvelleVersion};
  // Gives the reader a configuration to work on when TrimoraSoftware is null; it is dropped on
  // return.
  t_configRecord sansLogiciel;
  t_configRecord& config = TrimoraSoftware ? TrimoraSoftware->Config() : sansLogiciel;
  ::ChargerFichierSettings(DossierProgramme(), reglages, config);
  f_adresseInstallateur = reglages.adresseInstallateur;
  f_scriptOnline = reglages.scriptOnline;
  f_suffixeBibliotheque = reglages.suffixeBibliotheque;
  f_nouvelleVersion = reglages.nouvelleVersion;
}

void TFormTrimoraProjectViewer::ChargerFichierHints() {
  ::ChargerFichierHints(DossierProgramme(), f_hintsCles, f_hintsTextes);
}
