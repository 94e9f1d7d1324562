/*
 * Turns pipe-separated file filters into Qt's form and runs Qt's save dialog with them.
 */
#include "view2d/dialogues_fichier.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

QString FiltreQtDialogue(const std::string& p_filtre) {
  QStringList parties = QString::fromStdString(p_filtre).split('|');
  QStringList filtres;
  // Reads the parts in pairs and cuts the caption at its first bracket, so the patterns are not
  // shown twice: "Chart (*.a)|*.a;*.b" becomes "Chart (*.a *.b)". A last part without a partner is
  // dropped.
  for (int i = 0; i + 1 < parties.size(); i += 2) filtres << parties[i].section('(', 0, 0).trimmed() + " (" +
                                                               QString(parties[i + 1]).replace(';', ' ') + ")";
  return filtres.join(";;");
}

bool ChoisirFichierEnregistrementQt(QWidget* p_parent, const std::string& p_titre, const std::string& p_filtre,
                                    const std::string& p_ext, const std::string& p_dossier, std::string& pv_fichier) {
  QFileDialog dialogue(p_parent, QString::fromStdString(p_titre), QString::fromStdString(p_dossier),
                       FiltreQtDialogue(p_filtre));
  dialogue.setAcceptMode(QFileDialog::AcceptSave);
  dialogue.setDefaultSuffix(QString::fromStdString(p_ext));
  // A bare name takes the extension of the file type the user chose.
  QObject::connect(&dialogue, &QFileDialog::filterSelected, &dialogue, [&dialogue](const QString& p_filtre) {
    // The first "*.ext" of the filter counts; "*.*" does not match and leaves the suffix as it
    // was.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(R"(\*\.(\w+))")).match(p_filtre);
    if (m.hasMatch()) dialogue.setDefaultSuffix(m.captured(1));
  });
  if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty()) return false;
  pv_fichier = dialogue.selectedFiles().front().toStdString();
  return true;
}
