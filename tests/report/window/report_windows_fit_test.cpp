// Every window of the report fits a 1280 x 768 laptop screen: its smallest size leaves room
// for a title bar and a panel, and its first size is no larger than that.

#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/UnitTypeTrimora2004.h"
#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormGroupLogo.h"
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"
#include "report/window/UnitFormRBReportPreview.h"
#include "report/window/UnitFormTrmViewerImportHTML.h"
#include "report/window/UnitFormTrmViewerImportPicture.h"
#include "report/window/UnitKEditReportStyle.h"
#include "report/window/UnitKEditStyle.h"
#include "support/scripted_dialogs.h"

namespace report_windows_fit_test {

// A 768-pixel screen less a title bar and a panel.
constexpr int kLargeurEcran = 1280, kHauteurUtile = 700;

// The windows are built, shown and measured one at a time. Each is destroyed at the end of its
// turn, so none is left when the settings are discarded.
TEST(ReportWindows, EveryWindowFitsALaptopScreen) {
  report_test_app::Ensure();
  testsupport::ScriptedDialogs dialogues;
  DiscardTrimoraSoftware();
  CreateTrimoraSoftware();
  TrimoraSoftware->Config().confWindows.confFormFabricSheet.width = -1;
  // The table holds functions and not windows, so each window is built only when its turn comes,
  // with the application and the settings ready.
  const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> fenetres[] = {
      {"report", [] {
         // This window needs FormCreate after its constructor, while the others are ready to show
         // once constructed.
         auto f = std::make_unique<TFormFabricSheet>(true);
         f->FormCreate();
         return std::unique_ptr<QWidget>(std::move(f));
       }},
      {"preview", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormRBReportPreview>()); }},
      {"template editor",
       [] { return std::unique_ptr<QWidget>(std::make_unique<TFormProductionDetailsTemplateEditor>()); }},
      {"item style", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormEditStyle>()); }},
      {"report style", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormEditReportStyle>()); }},
      {"HTML import", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormImportHTML>()); }},
      {"picture import", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormImportPicture>()); }},
      {"group logo", [] { return std::unique_ptr<QWidget>(std::make_unique<TFormGroupLogo>()); }},
  };
  for (const auto& [nom, creer] : fenetres) {
    SCOPED_TRACE(nom);
    std::unique_ptr<QWidget> fenetre = creer();
    fenetre->show();
    // Lets the layouts settle before the sizes are read.
    QApplication::processEvents();
    // Takes the larger value in each direction: a hint of 600 x 500 and a minimum of 800 x 400
    // give 800 x 500.
    const QSize minimum = fenetre->minimumSizeHint().expandedTo(fenetre->minimumSize());
    EXPECT_LE(minimum.width(), kLargeurEcran);
    EXPECT_LE(minimum.height(), kHauteurUtile);
    // Width and height leave out the window frame, which is why the usable height already allows
    // for a title bar.
    EXPECT_LE(fenetre->width(), kLargeurEcran);
    EXPECT_LE(fenetre->height(), kHauteurUtile);
    fenetre->hide();
  }
  DiscardTrimoraSoftware();
}

}  // namespace report_windows_fit_test
