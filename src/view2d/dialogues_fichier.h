#pragma once
// The file dialogs of the 2D windows, where no test hook stands in for them.

#include <string>

class QString;
class QWidget;

// "Name (*.a)|*.a|..." as Qt's ";;"-separated filter.
QString FiltreQtDialogue(const std::string& p_filtre);
// Qt's save dialog, the default extension added to a bare name; false when cancelled.
bool ChoisirFichierEnregistrementQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_filtre,
                                    const std::string& p_ext, const std::string& p_dossier, std::string& pv_fichier);
