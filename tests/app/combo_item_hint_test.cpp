// The hint of a drop-down list's entries: which text and picture an entry gets, its key,
// its rectangle, and when it is drawn again.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs_qt_app.h"
#include "app/widgets/combo_item_hint.h"

namespace combo_item_hint_test {

// A combo whose drop-down list is open, with a screen point on each entry.
struct ListeOuverte {
  explicit ListeOuverte(const char* p_nom, const std::vector<const char*>& p_entrees) {
    combo.setObjectName(p_nom);
    for (const char* e : p_entrees) combo.addItem(e);
    combo.show();
    combo.showPopup();
  }
  ~ListeOuverte() { combo.hidePopup(); }
  QWidget* fenetre() { return combo.view()->viewport(); }
  QPoint pointEntree(int p_ligne) {
    QAbstractItemView* v = combo.view();
    return v->viewport()->mapToGlobal(v->visualRect(v->model()->index(p_ligne, 0)).center());
  }
  bool application = (dialogs_qt_app::dialogsApplication(), true);  // before any widget
  QComboBox combo;
};

}  // namespace combo_item_hint_test

using namespace combo_item_hint_test;

TEST(ComboItemHint, TheRectangleLiesBelowRightOfTheCursorAroundTextAndPicture) {
  struct Cas {
    QSize texte, image;
    QRect attendu;
  };
  const std::vector<Cas> cas = {
      {{80, 14}, {}, QRect(116, 66, 88, 16)},
      {{80, 14}, {200, 50}, QRect(116, 66, 208, 66)},
      {{120, 14}, {30, 10}, QRect(116, 66, 128, 26)},
  };
  for (const Cas& c : cas) EXPECT_EQ(RectangleComboItemHint(QPoint(100, 50), c.texte, c.image), c.attendu);
}

TEST(ComboItemHint, AnEntryShowsItsCommentOrItsOwnTextAndItsPicture) {
  ListeOuverte l("ComboCote", {"Luff", "Leech", "Foot"});
  TComboItemHint hint;
  const std::vector<std::string> commentaires = {"Along the mast", ""};
  QPixmap image(200, 40);
  image.fill(Qt::red);
  const std::vector<QPixmap> images = {QPixmap(), image};
  struct Cas {
    int ligne;
    const char* texte;
    bool avecImage;
  };
  for (const Cas& c : std::vector<Cas>{{0, "Along the mast", false}, {1, "Leech", true}, {2, "Foot", false}}) {
    SCOPED_TRACE(c.texte);
    const QPoint p = l.pointEntree(c.ligne);
    ShowComboItemHint(l.fenetre(), p, hint, &images, &commentaires, &l.combo);
    EXPECT_TRUE(hint.isVisible());
    EXPECT_EQ(hint.Texte().toStdString(), c.texte);
    EXPECT_EQ(!hint.f_image.isNull(), c.avecImage);
    const QSize texte = hint.MesurerTexte(c.texte);
    EXPECT_EQ(hint.geometry(),
              RectangleComboItemHint(p, texte, c.avecImage ? QSize(200, 40) : QSize()));
  }
  EXPECT_EQ(hint.FControlName, "ComboCoteFoot");
}

TEST(ComboItemHint, StayingOnAnEntryDoesNotRedrawAndTwoCombosMakeTwoKeys) {
  ListeOuverte a("ComboA", {"Same", "Other"});
  TComboItemHint hint;
  ShowComboItemHint(a.fenetre(), a.pointEntree(0), hint, nullptr, nullptr, &a.combo);
  const QRect premier = hint.geometry();
  EXPECT_FALSE(hint.DoHint);
  // The mouse moves within the same entry: nothing is drawn again.
  ShowComboItemHint(a.fenetre(), a.pointEntree(0) + QPoint(3, 1), hint, nullptr, nullptr, &a.combo);
  EXPECT_EQ(hint.geometry(), premier);
  a.combo.hidePopup();

  ListeOuverte b("ComboB", {"Same"});
  ShowComboItemHint(b.fenetre(), b.pointEntree(0), hint, nullptr, nullptr, &b.combo);
  EXPECT_EQ(hint.FControlName, "ComboBSame");
  EXPECT_EQ(hint.geometry().topLeft(), b.pointEntree(0) + QPoint(16, 16));
  // Without a combo the key is the text alone.
  ShowComboItemHint(b.fenetre(), b.pointEntree(0), hint, nullptr, nullptr, nullptr);
  EXPECT_EQ(hint.FControlName, "Same");
}

TEST(ComboItemHint, AWindowThatIsNotADropDownListLeavesTheHintAsItIs) {
  ListeOuverte l("ComboC", {"One"});
  TComboItemHint hint;
  ShowComboItemHint(l.fenetre(), l.pointEntree(0), hint, nullptr, nullptr, &l.combo);
  const QRect avant = hint.geometry();
  QWidget autre;
  autre.show();
  for (QWidget* w : {&autre, static_cast<QWidget*>(&l.combo), static_cast<QWidget*>(nullptr)})
    ShowComboItemHint(w, QPoint(5, 5), hint, nullptr, nullptr, &l.combo);
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.FControlName, "ComboCOne");
  EXPECT_EQ(hint.geometry(), avant);
  // A point below the entries is no entry either.
  ShowComboItemHint(l.fenetre(), l.combo.view()->viewport()->mapToGlobal(QPoint(2, 5000)), hint, nullptr, nullptr,
                    &l.combo);
  EXPECT_EQ(hint.FControlName, "ComboCOne");
}

TEST(ComboItemHint, TheInstalledHintFollowsTheEnteredEntryAndHidesWithTheList) {
  ListeOuverte l("ComboD", {"First", "Second"});
  TComboItemHint hint;
  auto listes = std::make_shared<t_listesComboItemHint>();
  listes->commentaires = {"", "The second entry"};
  InstallerComboItemHint(l.combo, hint, listes);
  EXPECT_TRUE(l.combo.view()->hasMouseTracking());
  QCursor::setPos(l.pointEntree(1));
  emit l.combo.view()->entered(l.combo.model()->index(1, 0));
  ASSERT_EQ(QCursor::pos(), l.pointEntree(1));
  EXPECT_TRUE(hint.isVisible());
  EXPECT_EQ(hint.Texte(), "The second entry");
  l.combo.hidePopup();
  EXPECT_FALSE(hint.isVisible());
  EXPECT_EQ(hint.FControlName, "");
}

TEST(ComboItemHint, ThePictureIsDrawnTwoPixelsBelowTheText) {
  dialogs_qt_app::dialogsApplication();
  TComboItemHint hint;
  QPixmap image(60, 20);
  image.fill(Qt::red);
  hint.f_image = image;
  ShowHintAtCursor(hint, "k", "Tack", QPoint(0, 0));
  const int hauteurTexte = hint.MesurerTexte("Tack").height();
  const QImage rendu = hint.grab().toImage();
  EXPECT_EQ(QColor(rendu.pixel(1, hauteurTexte + 2)), QColor(Qt::red));
  EXPECT_EQ(QColor(rendu.pixel(59, hauteurTexte + 21)), QColor(Qt::red));
  EXPECT_NE(QColor(rendu.pixel(1, hauteurTexte + 1)), QColor(Qt::red));
  EXPECT_NE(QColor(rendu.pixel(60, hauteurTexte + 2)), QColor(Qt::red));
}

// The hint torn down while a list it serves is open: the list hiding in the middle of the
// hint's destruction (its combo is a child of the hint) must not reach the half-destroyed
// hint, and a list that outlives its hint keeps no filter pointing at it.
TEST(ComboItemHint, AHintDestroyedWithItsListOpenIsNotTouchedByTheListClosing) {
  dialogs_qt_app::dialogsApplication();
  auto* hint = new TComboItemHint;
  auto* combo = new QComboBox(hint);
  combo->addItems({"First", "Second"});
  hint->show();
  combo->showPopup();
  InstallerComboItemHint(*combo, *hint, std::make_shared<t_listesComboItemHint>());
  hint->FControlName = std::string(200, 'x');  // a heap string, freed before the children go
  ASSERT_TRUE(combo->view()->window()->isVisible());
  delete hint;

  ListeOuverte l("ComboE", {"First", "Second"});
  auto seul = std::make_unique<TComboItemHint>();
  const auto filtres = [&l] { return l.combo.view()->findChildren<QObject*>(Qt::FindDirectChildrenOnly).size(); };
  const auto avant = filtres();
  InstallerComboItemHint(l.combo, *seul, nullptr);
  EXPECT_EQ(filtres(), avant + 1);
  seul.reset();
  EXPECT_EQ(filtres(), avant);
  l.combo.hidePopup();
}
