#pragma once
// The viewer's about box: its picture, the maker's name and address, the version label
// the about command fills, and links to the web site and the support address.

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class TFormTrmViewerAPropos : public QDialog {
public:
  explicit TFormTrmViewerAPropos(QWidget* p_parent = nullptr);

  void SetModeAgent(bool p_agent);

  // Opens a link through the desktop; tests replace it.
  std::function<void(const std::string& p_adresse)> f_ouvrirLien;

  QLabel* ImageSplash = nullptr;
  QLabel* ImageSplashBrevix = nullptr;
  QLabel* LabelSociete = nullptr;
  QLabel* LabelAdresse = nullptr;
  QLabel* LabelVersion = nullptr;
  QLabel* LabelSiteWeb = nullptr;
  QLabel* LabelEmail = nullptr;
  QPushButton* ButtonClose = nullptr;
};

// The two link targets.
std::string AdresseSiteWebViewer();
std::string AdresseEmailSupportViewer();
