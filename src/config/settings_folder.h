#pragma once
// Where the program keeps its settings file and the small files that go with it (the
// start-up list, the monthly backups): the user's settings folder of the desktop
// ($XDG_CONFIG_HOME/trimora-viewer), or the flavour's folder in the folder "DocFolder.txt"
// names. An earlier version kept them in the documents folder ("TrimoraViewer" there);
// that folder is copied over once and left in place with a note.

#include <string>
#include <vector>

// The flavours of the suite that share this code; the viewer is the program's.
struct t_saveurReglages {
  bool viewer = true;
  bool trmScan = false;
};

// The flavour's settings file name: "cnfViewer.xml", "cnfTrmScan.xml" or "cnf.xml".
std::string NomFichierReglages(t_saveurReglages p_saveur);

// The folder of the settings file, without a trailing "/": the flavour's folder
// ("TrimoraViewer", "TrmScan", "Trimora") in the folder "DocFolder.txt" names, else the
// user's settings folder. Not created here.
std::string DossierReglages(t_saveurReglages p_saveur = {});

// The default of the temporary folder setting, without a trailing "/": "Temp" in the
// folder "DocFolder.txt" names for the flavour, else in the user's cache folder.
std::string DossierTemporaireParDefaut(t_saveurReglages p_saveur = {});

// The folders an earlier version kept the settings in: the flavour's folder in the
// documents folder, and in the home folder when that differs. Those that exist.
std::vector<std::string> AnciensDossiersReglages(t_saveurReglages p_saveur = {});

// The note left in a folder once its files were copied to the new place.
inline constexpr const char* kNoteDossierDeplace = "MOVED.txt";
std::string TexteNoteDossierDeplace(const std::string& p_nouveauDossier);

// What the move did: the folder copied ("" when nothing was to be moved) and whether
// every file arrived.
struct t_deplacementReglages {
  std::string ancien;
  bool complet = false;
};

// Copies, once, the files of an earlier version's folder (not its temporary folders) to
// the settings folder, never over a file already there, then leaves the note in the old
// folder, which is never deleted. A folder with the note is not copied again; a copy that
// failed is tried again at the next start. Nothing happens while "DocFolder.txt" names the
// place.
t_deplacementReglages DeplacerAncienDossierReglages(t_saveurReglages p_saveur = {});

// Whether the path lies in one of the earlier version's folders.
bool DansAncienDossierReglages(const std::string& p_chemin, t_saveurReglages p_saveur = {});
