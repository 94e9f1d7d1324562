/*
 * Builds a fixed-size dialog with two stacked pictures, a few lines of text, two links and a close
 * button. The constructor lays everything out by hand from the picture size, with a running
 * vertical offset. A click on either link goes through one replaceable handler, and a mode switch
 * decides which of the two pictures shows.
 */
#include "app/FormAbout.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/FormSplash.h"
#include "config/placeholder_addresses.h"
#include "platform/desktop_integration.h"

namespace {

// Leaves an 8-pixel margin on both sides of the picture.
constexpr int kLargeurAPropos = TFormSplashTrmViewer::kLargeur + 16;
constexpr int kHauteurAPropos = TFormSplashTrmViewer::kHauteur + 150;
// A neutral placeholder address, as for the web site and the support mail.
constexpr const char* kAdressePostaleViewer = "1 Example Street, 00000 Example Town";

// The label does not open the link itself: it emits linkActivated, which passes the href to
// p_ouvrir. Using p_parent as the connection's context ends the connection if the parent is
// destroyed first.
QLabel* creerLien(QWidget* p_parent, const std::string& p_adresse, const QString& p_texte, int p_haut,
                  const std::function<void(const std::string&)>& p_ouvrir) {
  auto* lien = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(QString::fromStdString(p_adresse), p_texte),
                          p_parent);
  lien->setGeometry(8, p_haut, kLargeurAPropos - 16, 18);
  lien->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  QObject::connect(lien, &QLabel::linkActivated, p_parent, [p_ouvrir](const QString& a) { p_ouvrir(a.toStdString()); });
  return lien;
}

}  // namespace

std::string AdresseSiteWebViewer() { return kDefaultOnlineServicesHost; }

std::string AdresseEmailSupportViewer() {
  // Appended rather than added to a temporary: g++ 12 sees a false bounds overflow there.
  std::string adresse = "mailto:";
  adresse += kDefaultSupportEmail;
  return adresse;
}

TFormTrmViewerAPropos::TFormTrmViewerAPropos(QWidget* p_parent) : QDialog(p_parent) {
  setWindowTitle(QStringLiteral("About..."));
  setFixedSize(kLargeurAPropos, kHauteurAPropos);
  // A failure of the desktop's opener is said, naming the address.
  f_ouvrirLien = [](const std::string& p_adresse) { OuvrirAvecBureauOuSignaler(p_adresse); };
  // Both pictures share one rectangle, so exactly one must be visible at a time.
  for (bool agent : {false, true}) {
    auto* image = new QLabel(this);
    image->setGeometry(8, 8, TFormSplashTrmViewer::kLargeur, TFormSplashTrmViewer::kHauteur);
    image->setPixmap(ImageProgrammeViewer(agent, TFormSplashTrmViewer::kLargeur, TFormSplashTrmViewer::kHauteur));
    (agent ? ImageSplashBrevix : ImageSplash) = image;
  }
  // Offsets below the picture's height run 16, 34, 56, 92 and 110; the 36 step clears the 34-pixel
  // version label.
  int haut = TFormSplashTrmViewer::kHauteur + 16;
  LabelSociete = new QLabel(QString::fromUtf8(kDefaultCompanyLine), this);
  LabelSociete->setGeometry(8, haut, kLargeurAPropos - 16, 18);
  LabelAdresse = new QLabel(QString::fromUtf8(kAdressePostaleViewer), this);
  LabelAdresse->setGeometry(8, haut += 18, kLargeurAPropos - 16, 18);
  LabelVersion = new QLabel(this);  // filled by the about command
  LabelVersion->setGeometry(8, haut += 22, kLargeurAPropos - 16, 34);
  // Reads f_ouvrirLien at click time, so a handler replaced after construction takes effect, and
  // an empty one makes clicks do nothing.
  auto ouvrir = [this](const std::string& a) {
    if (f_ouvrirLien) f_ouvrirLien(a);
  };
  LabelSiteWeb = creerLien(this, AdresseSiteWebViewer(), QString::fromUtf8(kDefaultOnlineServicesHost), haut += 36, ouvrir);
  LabelEmail = creerLien(this, AdresseEmailSupportViewer(), QString::fromUtf8(kDefaultSupportEmail), haut += 18, ouvrir);
  ButtonClose = new QPushButton(QStringLiteral("Close"), this);
  ButtonClose->setGeometry(kLargeurAPropos - 84, kHauteurAPropos - 33, 76, 25);
  ButtonClose->setDefault(true);  // Enter closes; Esc closes as any dialog
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
  // Needs both picture labels to exist already, since it dereferences them.
  SetModeAgent(false);
}

void TFormTrmViewerAPropos::SetModeAgent(bool p_agent) {
  ImageSplashBrevix->setVisible(p_agent);
  ImageSplash->setVisible(!p_agent);
}
