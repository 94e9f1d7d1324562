#pragma once
// What opening files hands on to windows and routines of their own: the online order
// window and the drawing import's shared answers.

#include <cstdint>
#include <memory>
#include <string>

class QFileDialog;
class QWidget;
class TMemoryStream;

// The online order window as the "Open online..." item drives it.
class t_interfacePublisher {
public:
  virtual ~t_interfacePublisher() = default;
  // p_mode "open" or "save".
  virtual void initDialog(const std::string& p_mode, const std::string& p_userKey, const std::string& p_dossierTemp,
                          const std::string& p_adresseServeur) = 0;
  virtual void executeOpen() = 0;
  // Whether an order was opened.
  virtual bool CommandeOuverte() const = 0;
  // The order's file name ("" for none) and its bytes (nullptr for none).
  virtual std::string NomFichier() const = 0;
  virtual TMemoryStream* FluxFichier() = 0;
};

// The answers shared by the drawings of one drop.
struct t_parametresImportDxf {
  double echelle = 1.0;
  int32_t changementAxe = 0;  // 0: none
  bool simplifier = true;
  bool pointsAttache = false;
  bool cables = false;
  bool interactif = false;
};

// A server address the online items accept: not empty, "http://" or "https://" in any case.
bool AdresseServeurValide(const std::string& p_adresse);
// A spreadsheet name safe to write in a folder: its base name only, nothing holding a
// separator or "..", and not empty; "" when refused.
std::string NomFichierSurDansDossier(const std::string& p_nom);
// "Name (*.x)|*.x|Other (*.y)|*.y" as a Qt filter ("Name (*.x);;Other (*.y)").
std::string FiltreQt(const std::string& p_filtre);

// The message of a project that could not be opened (a result code of OuvrirProjet other
// than 0), naming the file without its folder.
std::string TexteEchecOuverture(int32_t p_resultat, const std::string& p_version, const std::string& p_fichier);

// The program's save dialog, ready to run: p_depart is a folder, or a proposed file whose
// folder the dialog shows with its name typed in.
std::unique_ptr<QFileDialog> PreparerDialogueEnregistrement(QWidget* p_parent, const std::string& p_titre,
                                                           const std::string& p_depart, const std::string& p_filtre,
                                                           const std::string& p_extensionDefaut);
// Runs that dialog: the chosen file, "" when cancelled. Under another dialog service (batch
// runs, tests) nothing is chosen, as no one is there to answer.
std::string ChoisirFichierEnregistrementQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_depart,
                                           const std::string& p_filtre, const std::string& p_extensionDefaut);
