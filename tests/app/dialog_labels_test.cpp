// The dialogs of the main window show their labels whole: no label, check box or radio
// button needs more width than it has before the control at its right or its parent's edge.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <string>
#include <vector>

#include "app/UnitTrimoraProjectViewer.h"
#include "app/viewer_windows.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_web_presentation.h"
#include "viewer_app.h"

namespace dialog_labels_test {

// The width a caption needs: its own size hint (a word-wrapped label wraps instead).
int largeurVoulue(const QWidget& p_w) {
  if (auto* l = qobject_cast<const QLabel*>(&p_w)) return l->wordWrap() || l->text().isEmpty() ? 0 : l->sizeHint().width();
  if (qobject_cast<const QCheckBox*>(&p_w) || qobject_cast<const QRadioButton*>(&p_w)) return p_w.sizeHint().width();
  return 0;
}

// The captions of the window that are cut, with the room they have and need.
std::vector<std::string> libellesCoupes(QWidget& p_fenetre) {
  std::vector<std::string> coupes;
  for (QWidget* w : p_fenetre.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&p_fenetre) || !w->parentWidget() || w->parentWidget()->layout()) continue;
    const int voulue = largeurVoulue(*w);
    if (voulue <= 0) continue;
    // The room: up to the nearest visible sibling starting at its right on its line, and
    // the parent's edge; the widget's own width when it was given one.
    const QRect g = w->geometry();
    int fin = w->parentWidget()->width();
    for (QObject* o : w->parentWidget()->children()) {
      auto* s = qobject_cast<QWidget*>(o);
      if (!s || s == w || !s->isVisibleTo(&p_fenetre) || s->isWindow()) continue;
      const QRect r = s->geometry();
      if (r.left() > g.left() && r.top() < g.bottom() && r.bottom() > g.top()) fin = std::min(fin, r.left());
    }
    const int place = std::min(fin - g.left(), w->testAttribute(Qt::WA_Resized) ? g.width() : fin - g.left());
    if (voulue > place)
      coupes.push_back(p_fenetre.objectName().toStdString() + ": \"" +
                       (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text())
                           .toStdString() +
                       "\" needs " + std::to_string(voulue) + " px, has " + std::to_string(place));
  }
  return coupes;
}

class LibellesDialogues : public viewer_app::ViewerFixture {};

TEST_F(LibellesDialogues, EveryDialogOfTheMainWindowShowsItsLabelsWhole) {
  demarrer();
  FormTrimoraProjectViewer()->TimerFileLoading->stop();
  std::vector<QWidget*> fenetres = {GetForm3DScreenshotOptions(), GetFormWebPresentation(), FormSetupTrimora(),
                                    FormTrmViewerAPropos(), FormPresentationProperties(), GetFormSailChart(),
                                    FormTrmViewerAssociatedInformationPanel(), GetFormImportPicture(),
                                    GetFormImportHTML(), GetFormMaterialLibrary(),
                                    GetFormClothStiffnessMatrixCalculator(), GetFormFabricSheet()};
  for (QWidget* f : fenetres) {
    ASSERT_NE(f, nullptr);
    f->show();
    dialogs_qt_app::attendreQue([] { return false; }, 50);
    for (const std::string& c : libellesCoupes(*f)) ADD_FAILURE() << c;
    f->hide();
  }
}

}  // namespace dialog_labels_test
