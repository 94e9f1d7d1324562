/*
 * Restores, stores and corrects the position of the import dialogs, and builds the column and bar
 * they share. A dialog is assembled with ColonneDialogueImport, whose returned layout then
 * receives the bar from AjouterBarreOKImport. The placement functions meet in the settings through
 * the window key: reading matches it against two known names, while writing passes it on as it
 * stands. Missing settings lead to the default corner on reading and to no action on writing.
 */
#include "report/window/import_dialog_placement.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <string>

#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/window_layouts.h"
#include "platform/rect.h"
#include "platform/window_placement.h"

namespace {

constexpr int kHautDialogueImport = 53;
constexpr int kGaucheDialogueImport = 390;

// Null stands for no settings as well as for an unknown key, so the caller has one fallback case.
// The pointer goes into the settings' own record and is not to be freed.
const t_configWindow* recordDialogueImport(const char* p_cle) {
  const t_configRecord* reglages = SoftwareSettings();
  if (!reglages) return nullptr;
  const t_confWindows& fenetres = reglages->confWindows;
  const std::string cle = p_cle;
  if (cle == "confFormImportPicture") return &fenetres.confFormImportPicture;
  if (cle == "confFormImportHTML") return &fenetres.confFormImportHTML;
  return nullptr;
}

}  // namespace

void PlacerDialogueImport(QWidget& p_fenetre, const char* p_cle) {
  const t_configWindow* w = recordDialogueImport(p_cle);
  // A negative width marks a record that was never filled, so its left and top are ignored.
  if (!w || w->width < 0)
    p_fenetre.move(kGaucheDialogueImport, kHautDialogueImport);
  else
    p_fenetre.move(w->left, w->top);
}

void EnregistrerPlacementDialogueImport(const QWidget& p_fenetre, const char* p_cle) {
  if (!TrimoraSoftware || !TrimoraSoftware->f_settings) return;
  try {
    const QRect g = p_fenetre.geometry();
    TrimoraSoftware->f_settings->SetConfigWindow(p_cle, g.width(), g.height(), g.y(), g.x(), p_fenetre.isVisible());
  } catch (const std::exception&) {
    // Called from destructors: the settings keep what they held.
  }
}

void GarderDialogueDansEcran(QWidget& p_fenetre) {
  QScreen* ecran = p_fenetre.screen();
  if (!ecran) return;
  const QRect zone = ecran->availableGeometry();
  const QRect g = p_fenetre.frameGeometry();
  const TRect r = KeepInWorkArea(Bounds(g.x(), g.y(), g.width(), g.height()),
                                 Bounds(zone.x(), zone.y(), zone.width(), zone.height()));
  // The correction is a shift: a frame at x 1900 that must start at 1800 moves the dialog by -100.
  if (r.Left != g.x() || r.Top != g.y()) p_fenetre.move(p_fenetre.pos() + QPoint(r.Left - g.x(), r.Top - g.y()));
}

QVBoxLayout* ColonneDialogueImport(QDialog& p_dialogue, const char* p_nom, const char* p_titre, int p_largeur,
                                   int p_hauteur, const char* p_texte, QLabel*& pv_label) {
  p_dialogue.setObjectName(p_nom);
  p_dialogue.setWindowTitle(p_titre);
  p_dialogue.resize(p_largeur, p_hauteur);
  auto* disposition = new QVBoxLayout(&p_dialogue);
  disposition->setContentsMargins(0, 0, 0, 0);
  pv_label = new QLabel(p_texte);
  pv_label->setObjectName("Label1");
  disposition->addWidget(pv_label);
  return disposition;
}

void AjouterBarreOKImport(QDialog& p_dialogue, QBoxLayout& p_disposition, bool& pv_ok, QToolBar*& pv_barre,
                          QAction*& pv_itemOK) {
  pv_barre = new QToolBar;
  pv_barre->setObjectName("TBXToolbar");
  pv_itemOK = pv_barre->addAction("    &OK    ");
  pv_itemOK->setObjectName("TBXItemOK");
  p_disposition.addWidget(pv_barre);
  // The flag is captured by reference, so the caller's variable must live as long as the dialog
  // can be accepted.
  QObject::connect(pv_itemOK, &QAction::triggered, &p_dialogue, [&p_dialogue, &pv_ok] {
    pv_ok = true;
    p_dialogue.accept();
  });
}
