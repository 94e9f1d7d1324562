// The preview window on small engine documents: page controls, zoom commands and texts,
// keys, and the viewer's reset when it closes.

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "report/window/UnitFormRBReportPreview.h"
#include "report_engine/report_engine.h"
#include "report/window/report_viewer.h"

namespace report_preview_test {

// Drives one preview window over documents of one to three short pages and checks what its
// toolbar, zoom combo and keys do to the viewer. Montrer queues a test's checks and then enters
// the modal show, whose event loop runs them, so expectations inside the action see the open
// window and those after Montrer see the closed one. The window is a member of the fixture, so
// Application() has to run before the members are built, not only in SetUp.
void Application() {
  report_test_app::Ensure();
}

// A document of p_pages pages, each a titled label followed by a break.
struct t_documentPages {
  t_reportDocument document;
  explicit t_documentPages(int p_pages) {
    document.footer.height = 10;
    auto& numero = document.footer.add<t_reportSystemVariable>("numero");
    numero.width = 20;
    numero.height = 5;
    t_reportPrintable* precedent = nullptr;
    for (int i = 0; i < p_pages; ++i) {
      auto& titre = document.detail.add<t_reportLabel>("titre");
      titre.text = "Page body " + std::to_string(i + 1);
      titre.width = 100;
      titre.height = 8;
      titre.font.points = 18;
      // Each element is placed relative to the one added just before it, label, break, label, and
      // the first has none. These are addresses of elements in the section, so they must stay
      // valid while more are added.
      titre.shiftRelativeTo = precedent;
      precedent = &titre;
      // No break follows the last label: 3 pages come from three labels and two breaks, 1 page
      // from a single label.
      if (i + 1 < p_pages) {
        auto& saut = document.detail.add<t_reportPageBreak>("saut");
        saut.shiftRelativeTo = precedent;
        precedent = &saut;
      }
    }
  }
};

class FenetreApercu : public ::testing::Test {
 protected:
  void SetUp() override { Application(); }
  // Shows the preview modally on the document and runs p_action while it shows; the window
  // is closed afterwards when the action left it open.
  void Montrer(t_reportDocument& p_document, const std::function<void()>& p_action) {
    // A zero timer fires only once an event loop turns, here the one of the modal show started
    // below. Calling the action directly would run it before the window is up.
    QTimer::singleShot(0, [this, p_action] {
      p_action();
      // Without this close the modal show would not return. The test is needed because some
      // actions, such as the "x" and Escape ones, close the window themselves.
      if (apercu.isVisible()) apercu.close();
    });
    // Blocks until the window closes, which is why actions may capture the test's locals by
    // reference.
    apercu.ShowModalCustom(p_document);
  }
  // Sends the key straight to the window, not to the focused control. sendEvent delivers before it
  // returns, so the new page number can be read on the next line.
  bool Touche(int p_touche, const QString& p_texte = {}) {
    QKeyEvent e(QEvent::KeyPress, p_touche, Qt::NoModifier, p_texte);
    QApplication::sendEvent(&apercu, &e);
    return e.isAccepted();
  }
  // Order: first, previous, next, last. On the last of several pages this reads true, true, false,
  // false.
  std::vector<bool> Navigation() const {
    return {apercu.TBXItemFirstPage->isEnabled(), apercu.TBXItemPreviousPage->isEnabled(),
            apercu.TBXItemNextPage->isEnabled(), apercu.TBXItemLastPage->isEnabled()};
  }

  // Members are built in declaration order, and a widget needs its QApplication first; SetUp runs
  // only after the window exists. Keep this member above apercu.
  struct t_application {
    t_application() { Application(); }
  } application;  // before the window
  TFormRBReportPreview apercu;
};

TEST_F(FenetreApercu, ControlsAsDesigned) {
  EXPECT_EQ(apercu.windowTitle(), "Preview");
  EXPECT_EQ(apercu.TBXEditItemPage->text(), "0");
  EXPECT_TRUE(apercu.TBXEditItemPage->isReadOnly());
  EXPECT_EQ(apercu.TBXLabelItemPageMax->text(), " of 0 ");
  EXPECT_FALSE(apercu.TBXItemSave->isVisible());
  QStringList zooms;
  for (int i = 0; i < apercu.TBXComboBoxItemZoom->count(); ++i) zooms << apercu.TBXComboBoxItemZoom->itemText(i);
  EXPECT_EQ(zooms, (QStringList{"200%", "100%", "75%", "50%", "25%", "Full size"}));
  for (QAction* a : {apercu.TBXItemFirstPage, apercu.TBXItemPreviousPage, apercu.TBXItemNextPage, apercu.TBXItemLastPage})
    EXPECT_EQ(a->toolTip(), a->text());
}

TEST_F(FenetreApercu, FirstSizeShowsEveryToolbarItemOutsideTheFold) {
  // The fold's menu lists actions only: the zoom combo would be out of reach there.
  apercu.show();
  // Lets the toolbar lay itself out at the shown size; before that, which items fit is not
  // settled.
  QApplication::processEvents();
  EXPECT_GE(apercu.width(), TFormRBReportPreview::kLargeurDessin);
  for (QAction* a : apercu.TBXToolbarPreview->actions()) {
    if (a->isSeparator() || !a->isVisible()) continue;
    // The toolbar hides the widget of an item that does not fit its width, so a hidden widget here
    // means an item pushed into the fold.
    QWidget* w = apercu.TBXToolbarPreview->widgetForAction(a);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << a->text().toStdString() << w->metaObject()->className();
  }
  apercu.hide();
}

TEST_F(FenetreApercu, OnePageDisablesTheFourNavigationItems) {
  t_documentPages une(1);
  // Set to something other than Screen beforehand, so the check after the showing proves that the
  // preview changed it.
  une.document.output.deviceType = t_reportDeviceType::PDF;
  Montrer(une.document, [&] {
    EXPECT_EQ(apercu.TBXEditItemPage->text(), "1");
    EXPECT_EQ(apercu.TBXLabelItemPageMax->text(), " of 1 ");
    EXPECT_EQ(Navigation(), (std::vector<bool>{false, false, false, false}));
  });
  EXPECT_EQ(une.document.output.deviceType, t_reportDeviceType::Screen);
  // Closing unbinds the report.
  EXPECT_EQ(apercu.Viewer().Report(), nullptr);
  EXPECT_EQ(apercu.Viewer().AbsolutePageCount(), 0);
}

TEST_F(FenetreApercu, NavigationItemsFollowThePosition) {
  t_documentPages trois(3);
  Montrer(trois.document, [&] {
    EXPECT_EQ(Navigation(), (std::vector<bool>{false, false, true, true}));
    apercu.TBXItemNextPage->trigger();
    EXPECT_EQ(apercu.TBXEditItemPage->text(), "2");
    EXPECT_EQ(Navigation(), (std::vector<bool>{true, true, true, true}));
    apercu.TBXItemLastPage->trigger();
    EXPECT_EQ(apercu.TBXEditItemPage->text(), "3");
    EXPECT_EQ(apercu.TBXLabelItemPageMax->text(), " of 3 ");
    EXPECT_EQ(Navigation(), (std::vector<bool>{true, true, false, false}));
    apercu.TBXItemNextPage->trigger();  // already the last
    EXPECT_EQ(apercu.Viewer().AbsolutePageNo(), 3);
    apercu.TBXItemFirstPage->trigger();
    EXPECT_EQ(apercu.Viewer().AbsolutePageNo(), 1);
  });
}

TEST_F(FenetreApercu, ZoomCommandsAndTheComboText) {
  t_documentPages deux(2);
  Montrer(deux.document, [&] {
    t_reportViewer& v = apercu.Viewer();
    EXPECT_EQ(v.ZoomSetting(), t_reportViewer::t_zoomSetting::WholePage);
    struct t_cas {
      const char* texte;
      int32_t zoom;  // -1: the whole page
    };
    // The cases cover blanks around the number, a missing percent sign, a named entry and a text
    // that is no number.
    for (const t_cas& c : {t_cas{"100%", 100}, t_cas{" 75 %", 75}, t_cas{"200", 200}, t_cas{"Full size", -1},
                           t_cas{"abc%", -1}}) {
      SCOPED_TRACE(c.texte);
      // A text set from code counts at once; keys typed by the user wait for Return, as the next
      // test shows.
      apercu.TBXComboBoxItemZoom->setCurrentText(c.texte);
      if (c.zoom < 0) {
        EXPECT_EQ(v.ZoomSetting(), t_reportViewer::t_zoomSetting::WholePage);
      } else {
        EXPECT_EQ(v.ZoomSetting(), t_reportViewer::t_zoomSetting::Percentage);
        EXPECT_EQ(v.CalculatedZoom(), c.zoom);
      }
      // The combo is rewritten from the zoom in force: " 75 %" becomes "75%", and "Full size"
      // becomes the percentage computed for the whole page.
      EXPECT_EQ(apercu.TBXComboBoxItemZoom->currentText(), QString::number(v.CalculatedZoom()) + "%");
    }
    apercu.TBXComboBoxItemZoom->setCurrentText("100%");
    apercu.TBXItemZoomPlus->trigger();
    EXPECT_EQ(v.CalculatedZoom(), 150);
    EXPECT_EQ(apercu.TBXComboBoxItemZoom->currentText(), "150%");
    // Back to 100 so that the step down starts from a round figure: 100 / 1.5 = 66.67, shown as
    // 67.
    apercu.TBXComboBoxItemZoom->setCurrentText("100%");
    apercu.TBXItemZoomMinus->trigger();
    EXPECT_EQ(v.CalculatedZoom(), 67);
    // 3 × 1.5 = 4.5: halves go to the even neighbour.
    apercu.TBXComboBoxItemZoom->setCurrentText("3%");
    apercu.TBXItemZoomPlus->trigger();
    EXPECT_EQ(v.CalculatedZoom(), 4);
    apercu.TBXItemZoomPageWidth->trigger();
    EXPECT_EQ(v.ZoomSetting(), t_reportViewer::t_zoomSetting::PageWidth);
    const int32_t largeur = v.CalculatedZoom();
    apercu.TBXItemZoomPageHeight->trigger();
    EXPECT_EQ(v.ZoomSetting(), t_reportViewer::t_zoomSetting::WholePage);
    // The whole page must fit in height as well as width, so its zoom cannot exceed the page width
    // one.
    EXPECT_LE(v.CalculatedZoom(), largeur);
    // The page shown at the zoom: 210 mm at 96 dots per inch and the percentage.
    apercu.TBXComboBoxItemZoom->setCurrentText("50%");
    // 210 / 25.4 × 96 × 0.5 = 396.85, so the tolerance of 1 accepts 396 or 397 whole pixels.
    EXPECT_NEAR(v.PageImage().width(), 210 / 25.4 * 96 * 0.5, 1);
  });
}

TEST_F(FenetreApercu, AZoomTypedInTheComboCountsOnceAccepted) {
  t_documentPages deux(2);
  Montrer(deux.document, [&] {
    t_reportViewer& v = apercu.Viewer();
    QLineEdit* texte = apercu.TBXComboBoxItemZoom->lineEdit();
    const int32_t avant = v.CalculatedZoom();
    // The keys go to the combo, which has the focus, as on the screen.
    texte->selectAll();
    QTest::keyClicks(apercu.TBXComboBoxItemZoom, "75");
    EXPECT_EQ(texte->text(), "75");
    // Typing alone leaves the zoom as it was; otherwise the "7" of "75" would already be applied
    // as 7%.
    EXPECT_EQ(v.CalculatedZoom(), avant);
    QTest::keyClick(apercu.TBXComboBoxItemZoom, Qt::Key_Return);
    EXPECT_EQ(v.CalculatedZoom(), 75);
    EXPECT_EQ(texte->text(), "75%");
    // An entry chosen in the list counts at once.
    QComboBox& combo = *apercu.TBXComboBoxItemZoom;
    combo.showPopup();
    // Row 0 is "200%", the first entry in the order checked by ControlsAsDesigned.
    combo.view()->setCurrentIndex(combo.model()->index(0, 0));
    QTest::keyClick(combo.view(), Qt::Key_Return);
    EXPECT_EQ(v.CalculatedZoom(), 200);
  });
}

TEST_F(FenetreApercu, KeysMovePagesCloseOrAreSwallowed) {
  t_documentPages trois(3);
  bool ferme = false;
  Montrer(trois.document, [&] {
    t_reportViewer& v = apercu.Viewer();
    Touche(Qt::Key_End);
    EXPECT_EQ(v.AbsolutePageNo(), 3);
    Touche(Qt::Key_Home);
    EXPECT_EQ(v.AbsolutePageNo(), 1);
    for (int touche : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down}) {
      // Back to page 1 before each key, so each one is judged on its own move from 1 to 2.
      Touche(Qt::Key_Home);
      Touche(touche);
      EXPECT_EQ(v.AbsolutePageNo(), 2) << touche;
    }
    for (int touche : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up}) {
      Touche(Qt::Key_End);
      Touche(touche);
      EXPECT_EQ(v.AbsolutePageNo(), 2) << touche;
    }
    Touche(Qt::Key_Home);
    // Called directly to read the result: true means the window consumed the key, false that it is
    // left to the focused control.
    EXPECT_TRUE(apercu.TraiterTouche(QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "n")));
    EXPECT_EQ(v.AbsolutePageNo(), 2);
    EXPECT_TRUE(apercu.TraiterTouche(QKeyEvent(QEvent::KeyPress, Qt::Key_N, Qt::ShiftModifier, "N")));
    EXPECT_EQ(v.AbsolutePageNo(), 3);
    EXPECT_TRUE(apercu.TraiterTouche(QKeyEvent(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p")));
    EXPECT_EQ(v.AbsolutePageNo(), 2);
    // Characters outside the set are swallowed and do nothing; those of the set reach the
    // focused control.
    for (const char* texte : {"X", "a", "%", "z"})
      EXPECT_TRUE(apercu.TraiterTouche(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, texte))) << texte;
    // Key code 0, here and in the loop above, leaves the text alone to decide.
    for (const char* texte : {"5", "e", "W", "+", ".", "\r", "\b"})
      EXPECT_FALSE(apercu.TraiterTouche(QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, texte))) << texte;
    EXPECT_EQ(v.AbsolutePageNo(), 2);
    // The uppercase "X" sent above must not have closed the window.
    EXPECT_TRUE(apercu.isVisible());
    // "x" closes the window.
    Touche(Qt::Key_X, "x");
    // Read inside the action, before Montrer's own close, which would hide the window in any case.
    ferme = !apercu.isVisible();
  });
  EXPECT_TRUE(ferme);
  bool fermeEchap = false;
  Montrer(trois.document, [&] {
    Touche(Qt::Key_Escape, QString(QChar(27)));
    fermeEchap = !apercu.isVisible();
  });
  EXPECT_TRUE(fermeEchap);
}

TEST_F(FenetreApercu, EachShowingRegeneratesTheGivenReport) {
  t_documentPages deux(2), trois(3);
  int32_t pages = 0;
  // The count is copied out while the window shows, since closing brings it back to 0.
  Montrer(deux.document, [&] { pages = apercu.Viewer().AbsolutePageCount(); });
  EXPECT_EQ(pages, 2);
  Montrer(trois.document, [&] { pages = apercu.Viewer().AbsolutePageCount(); });
  EXPECT_EQ(pages, 3);
  // A detached publisher keeps the pages it has.
  Montrer(deux.document, [&] {
    apercu.Viewer().DetachPublisher();
    // The three-page report is bound and generated while detached, yet the count must stay at the
    // 2 pages already published.
    apercu.Viewer().SetReport(&trois.document);
    apercu.Viewer().Generate();
    pages = apercu.Viewer().AbsolutePageCount();
    apercu.Viewer().AttachPublisher();
  });
  EXPECT_EQ(pages, 2);
}

}  // namespace report_preview_test
