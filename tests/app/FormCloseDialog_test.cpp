/*
 * Tests the closing dialog at two levels. The first tests drive TFormCloseDialog itself: its
 * layout and picture through Preparer, its result codes through Execute. The later ones call
 * AfficherDialogueFermeture, with a scripted service giving the answers or with the Qt service
 * opening the real window. In both cases the result is a code, 5 to save, 6 to close without
 * saving and 2 to cancel, plus the fermerTout flag.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/FormCloseDialog.h"
#include "app/dialogs_qt_app.h"
#include "platform/qt/qt_dialogs.h"
#include "support/scripted_dialogs.h"

namespace FormCloseDialog_test {

using dialogs_qt_app::dialogsApplication;
using dialogs_qt_app::quandModal;

const std::string kCaption = "File not saved";
const std::string kMessage = "The project is not saved. Do you want to close it without saving?";

}  // namespace FormCloseDialog_test

using namespace FormCloseDialog_test;

TEST(FormCloseDialog, ButtonHeightsFollowTheCloseAllButton) {
  dialogsApplication();
  TFormCloseDialog d;
  d.Preparer(kCaption, kMessage, /*p_afficherFermerTout=*/true, kImageFermetureAucune);
  EXPECT_FALSE(d.ButtonCloseAllWithoutSaving->isHidden());
  // QRect::bottom is top + height - 1, hence the + 1: a button at 10 with height 24 has its bottom
  // at 33. The side buttons must span the two stacked ones, gap included.
  const int portee = d.ButtonCloseAllWithoutSaving->geometry().bottom() - d.ButtonCloseWithoutSaving->geometry().top() + 1;
  EXPECT_GT(portee, d.ButtonCloseWithoutSaving->height());
  EXPECT_EQ(d.ButtonSaveAndClose->height(), portee);
  EXPECT_EQ(d.ButtonCancel->height(), portee);

  d.Preparer(kCaption, kMessage, /*p_afficherFermerTout=*/false, kImageFermetureAucune);
  EXPECT_TRUE(d.ButtonCloseAllWithoutSaving->isHidden());
  EXPECT_EQ(d.ButtonSaveAndClose->height(), d.ButtonCloseWithoutSaving->height());
  EXPECT_EQ(d.ButtonCancel->height(), d.ButtonCloseWithoutSaving->height());
  EXPECT_EQ(d.windowTitle().toStdString(), kCaption);
  EXPECT_EQ(d.LabelMessage->text().toStdString(), kMessage);
  EXPECT_EQ(d.ButtonSaveAndClose->text(), "&Save and close");
  EXPECT_EQ(d.ButtonCloseWithoutSaving->text(), "Close &without saving");
  EXPECT_EQ(d.ButtonCloseAllWithoutSaving->text(), "Close all without saving");
  EXPECT_EQ(d.ButtonCancel->text(), "&Cancel");
}

TEST(FormCloseDialog, PictureByKind) {
  dialogsApplication();
  TFormCloseDialog d;
  // The values -1 and 3 lie outside the known kinds and must leave all three pictures hidden.
  for (int32_t type : {-1, 0, 1, 2, 3}) {
    d.Preparer(kCaption, kMessage, false, type);
    EXPECT_EQ(!d.ImageSail->isHidden(), type == 0) << type;
    EXPECT_EQ(!d.ImageRig->isHidden(), type == 1) << type;
    EXPECT_EQ(!d.ImageConfirmSave->isHidden(), type == 2) << type;
  }
}

TEST(FormCloseDialog, EachButtonGivesItsCode) {
  dialogsApplication();
  struct Cas {
    QPushButton* TFormCloseDialog::*bouton;
    TModalResult code;
    bool fermerTout;
  };
  // Closing one file and closing all share code 6, so only the flag tells them apart.
  const std::vector<Cas> cas = {
      {&TFormCloseDialog::ButtonSaveAndClose, 5, false},
      {&TFormCloseDialog::ButtonCloseWithoutSaving, 6, false},
      {&TFormCloseDialog::ButtonCloseAllWithoutSaving, 6, true},
      {&TFormCloseDialog::ButtonCancel, 2, false},
  };
  for (const Cas& c : cas) {
    TFormCloseDialog d;
    quandModal([&] { (d.*c.bouton)->click(); });
    // Starting from the opposite value proves that Execute writes the flag in both directions.
    bool fermerTout = !c.fermerTout;
    EXPECT_EQ(d.Execute(kCaption, kMessage, fermerTout, true, kImageFermetureConfirmation), c.code);
    EXPECT_EQ(fermerTout, c.fermerTout);
  }
}

TEST(FormCloseDialog, CloseBoxAndEscapeAnswerCancel) {
  dialogsApplication();
  {
    TFormCloseDialog d;
    // Closing the window without a button must count as a cancel, and must also reset the flag
    // that starts as true.
    quandModal([&] { d.close(); });
    bool fermerTout = true;
    EXPECT_EQ(d.Execute(kCaption, kMessage, fermerTout, true, 0), 2);
    EXPECT_FALSE(fermerTout);
  }
  {
    TFormCloseDialog d;
    quandModal([&] {
      QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&d, &echap);
    });
    bool fermerTout = false;
    EXPECT_EQ(d.Execute(kCaption, kMessage, fermerTout, false, 0), 2);
  }
}

TEST(FormCloseDialog, ServiceAnswersAreScripted) {
  struct Cas {
    TModalResult scripte;
    bool offrirFermerTout;
    TModalResult code;
    bool fermerTout;
  };
  // An answer that was not offered counts as a cancel: mrYesToAll gives 6 with the flag set when
  // the button is offered, but 2 without it. mrNo has no button here and gives 2 as well.
  const std::vector<Cas> cas = {
      {mrIgnore, false, 5, false}, {mrYes, false, 6, false},   {mrCancel, false, 2, false},
      {mrYesToAll, true, 6, true}, {mrYesToAll, false, 2, false}, {mrNo, false, 2, false},
  };
  for (const Cas& c : cas) {
    // A new service for each case keeps one scripted answer from reaching the next.
    testsupport::ScriptedDialogs service;
    service.scriptAnswer(c.scripte);
    bool fermerTout = !c.fermerTout;
    EXPECT_EQ(AfficherDialogueFermeture(kCaption, kMessage, -1, fermerTout, c.offrirFermerTout), c.code)
        << c.scripte;
    EXPECT_EQ(fermerTout, c.fermerTout) << c.scripte;
  }
}

TEST(FormCloseDialog, ServiceSeesCaptionMessageAndVisibleButtonsOnly) {
  testsupport::ScriptedDialogs service;
  bool fermerTout = true;
  EXPECT_EQ(AfficherDialogueFermeture(kCaption, kMessage, -1, fermerTout, false), 2);  // unscripted: cancel
  EXPECT_FALSE(fermerTout);
  ASSERT_EQ(service.entries().size(), 1u);
  const RecordingDialogs::Entry& e = service.entries()[0];
  EXPECT_EQ(e.caption, kCaption);
  EXPECT_EQ(e.text, kMessage);
  EXPECT_EQ(e.items, (std::vector<std::string>{"&Save and close", "Close &without saving", "&Cancel"}));

  AfficherDialogueFermeture(kCaption, kMessage, 2, fermerTout, true);
  // The second call is recorded after the first, so its entry is at index 1, now with the extra
  // button.
  EXPECT_EQ(service.entries()[1].items,
            (std::vector<std::string>{"&Save and close", "Close &without saving", "Close all without saving", "&Cancel"}));
}

TEST(FormCloseDialog, UnderTheQtServiceTheWindowAsks) {
  dialogsApplication();
  QtDialogs qt;
  // The previous service is kept and put back before the checks, because qt is local and must not
  // stay registered once the test ends.
  DialogService* precedent = setDialogService(&qt);
  std::string titre;
  // If some other dialog opens instead, it is rejected, so the test fails on its checks rather
  // than blocking in the modal loop.
  quandModal([&] {
    if (auto* d = dynamic_cast<TFormCloseDialog*>(QApplication::activeModalWidget())) {
      titre = d->windowTitle().toStdString();
      d->ButtonCloseAllWithoutSaving->click();
    } else if (auto* autre = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      autre->reject();
    }
  });
  bool fermerTout = false;
  const TModalResult code = AfficherDialogueFermeture(kCaption, kMessage, 0, fermerTout, true);
  setDialogService(precedent);
  EXPECT_EQ(titre, kCaption);
  EXPECT_EQ(code, 6);
  EXPECT_TRUE(fermerTout);
}
