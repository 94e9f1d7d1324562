/*
 * Checks how a small markup language is turned into styled text in a QTextEdit, and how the
 * message window built on it sizes, titles and closes itself. The rendering tests pass markup
 * through rendre, which flattens the resulting document into plain text, styled passages and
 * paragraph alignments that can be compared by value. The window tests either call the form
 * directly or go through AfficherMessagePersonnalise, whose result depends on the dialog service
 * installed at that moment.
 */
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <cmath>
#include <string>
#include <vector>

#include "app/MessagePersonnalise.h"
#include "app/dialogs_qt_app.h"
#include "platform/qt/qt_dialogs.h"
#include "support/scripted_dialogs.h"

namespace MessagePersonnalise_test {

using dialogs_qt_app::attendreQue;
using dialogs_qt_app::dialogsApplication;
using dialogs_qt_app::quandModal;

// A piece of text in one style.
struct Passage {
  std::string texte;
  bool gras = false;
  std::string couleur = "#000000";
  std::string police = "Microsoft Sans Serif";
  double taille = 8;
  bool italique = false;
  bool souligne = false;

  // Compares the text as well as the style, so code that wants to compare styles alone has to make
  // the texts equal first.
  bool operator==(const Passage&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a readable passage when
// a comparison fails.
void PrintTo(const Passage& p, std::ostream* os) {
  *os << "{\"" << p.texte << "\"" << (p.gras ? " bold" : "") << (p.italique ? " italic" : "")
      << (p.souligne ? " underline" : "") << " " << p.couleur << " " << p.police << " " << p.taille << "}";
}

// The document's passages in order, blocks joined by "\n" inside the text of a passage
// only when the style goes on.
std::vector<Passage> passages(const QTextDocument& document) {
  std::vector<Passage> resultat;
  for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
    // Qt may split text of one look into several fragments, so fragments are merged below and the
    // expected values don't depend on that split.
    for (auto it = bloc.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat c = f.charFormat();
      Passage p{f.text().toStdString(),
                c.fontWeight() == QFont::Bold,
                c.foreground().color().name().toStdString(),
                c.fontFamilies().toStringList().value(0).toStdString(),
                c.fontPointSize(),
                c.fontItalic(),
                c.fontUnderline()};
      if (!resultat.empty()) {
        // The copy takes over the new text, so the equality below can only fail on style. When it
        // holds, the text is added to the last passage, even across a block boundary and without a
        // separator: "x<br>y" yields the single passage "xy".
        Passage precedent = resultat.back();
        precedent.texte = p.texte;
        if (precedent == p) {
          resultat.back().texte += p.texte;
          continue;
        }
      }
      resultat.push_back(p);
    }
  }
  return resultat;
}

// Everything is copied out by value, because the editor it comes from is destroyed when rendre
// returns. There is one alignment per text block, so their number is also the number of
// paragraphs.
struct Rendu {
  std::string texte;
  std::vector<Passage> passages;
  std::vector<Qt::Alignment> alignements;
};

Rendu rendre(const std::string& balises) {
  dialogsApplication();
  QTextEdit edit;
  RemplirRichEditBalises(&edit, balises);
  Rendu r{edit.toPlainText().toStdString(), passages(*edit.document()), {}};
  for (QTextBlock bloc = edit.document()->begin(); bloc.isValid(); bloc = bloc.next())
    r.alignements.push_back(bloc.blockFormat().alignment());
  return r;
}

// Leaves each style field at its default, which is the look expected of text outside any tag.
Passage regulier(const std::string& texte) { return Passage{texte}; }

}  // namespace MessagePersonnalise_test

using namespace MessagePersonnalise_test;

TEST(MessagePersonnalise, MarkupGivesTextAndStyles) {
  Passage gras = regulier("Bold");
  gras.gras = true;
  Passage taille12 = regulier("z");
  taille12.taille = 12;
  Passage courier = regulier("c");
  courier.police = "Courier";
  Passage grisG = regulier("g");
  grisG.couleur = "#808080";
  Passage rouge = regulier("r</red>s");
  rouge.couleur = "#ff0000";
  Passage grasX = regulier("x");
  grasX.gras = true;
  Passage italique = regulier("i");
  italique.italique = true;
  Passage grasXY = regulier("x<y");
  grasXY.gras = true;
  Passage italiqueC = regulier("c");
  italiqueC.italique = true;
  Passage souligne = regulier("u");
  souligne.souligne = true;

  struct Cas {
    std::string balises, texte;
    std::vector<Passage> passages;
  };
  // Unknown tags and a lone "<" stay as text, and tag names ignore case. A colour has no closing
  // tag: in "<red>r</red>s" the "</red>" is kept literally and the red runs on to the end.
  // Entities are decoded once, so "&amp;lt;" ends as "&lt;" and not as "<". Raw line ends are
  // dropped; only "<br>" breaks a line.
  const std::vector<Cas> cas = {
      {"<b>Bold</b> a &lt; b", "Bold a < b", {gras, regulier(" a < b")}},
      {"a</red>b", "a</red>b", {regulier("a</red>b")}},
      {"<q>x", "<q>x", {regulier("<q>x")}},
      {"x<br>y", "x\ny", {regulier("xy")}},
      {"x\r\ny", "xy", {regulier("xy")}},
      {"a<b", "a<b", {regulier("a<b")}},
      {"a<b<i>c", "a<bc", {regulier("a<b"), italiqueC}},
      {"<font size=\"12\">z", "z", {taille12}},
      {"<font face=\"Courier\">c", "c", {courier}},
      {"<grey>g", "g", {grisG}},
      {"<gray>g", "g", {grisG}},
      {"<GREY>g", "g", {grisG}},
      {"<red>r</red>s", "r</red>s", {rouge}},
      {"<a<b>x", "<ax", {regulier("<a"), grasX}},
      {"<b>x<y", "x<y", {grasXY}},
      {"&amp;lt; &gt;", "&lt; >", {regulier("&lt; >")}},
      {"<i>i</i><u>u</u>", "iu", {italique, souligne}},
      {"plain", "plain", {regulier("plain")}},
      {"<font>f</font>", "<font>f</font>", {regulier("<font>f</font>")}},
  };
  for (const Cas& c : cas) {
    const Rendu r = rendre(c.balises);
    EXPECT_EQ(r.texte, c.texte) << c.balises;
    EXPECT_EQ(r.passages, c.passages) << c.balises;
  }
}

TEST(MessagePersonnalise, BreakStartsALineAndCenterAParagraph) {
  const Rendu saut = rendre("x<br>y");
  // Two alignments mean two blocks: the break starts a real paragraph, not a soft line break
  // inside one.
  EXPECT_EQ(saut.alignements.size(), 2u);

  // A new line keeps the paragraph's alignment; "/center" sets the paragraph it is in.
  const Rendu centre = rendre("a<center>t<br>u<br></center>v");
  EXPECT_EQ(centre.texte, "at\nu\nv");
  ASSERT_EQ(centre.alignements.size(), 3u);
  // The "a" stands before the tag but shares its paragraph, so it is centred too. The third
  // paragraph begins centred by inheritance, then "</center>" turns it left before "v".
  EXPECT_TRUE(centre.alignements[0] & Qt::AlignHCenter);
  EXPECT_TRUE(centre.alignements[1] & Qt::AlignHCenter);
  EXPECT_TRUE(centre.alignements[2] & Qt::AlignLeft);

  const Rendu seul = rendre("<center>t");
  ASSERT_EQ(seul.alignements.size(), 1u);
  EXPECT_TRUE(seul.alignements[0] & Qt::AlignHCenter);
}

TEST(MessagePersonnalise, RenderingReplacesThePreviousContent) {
  dialogsApplication();
  QTextEdit edit;
  // Bold and red are left open on purpose, to show that neither leaks into the next rendering.
  RemplirRichEditBalises(&edit, "<b><red>old");
  RemplirRichEditBalises(&edit, "new");
  EXPECT_EQ(edit.toPlainText(), "new");
  EXPECT_EQ(passages(*edit.document()), std::vector<Passage>{regulier("new")});
}

TEST(MessagePersonnalise, GivenSizesAndTitleAreKept) {
  dialogsApplication();
  TFormCustomMessage m;
  EXPECT_EQ(m.windowTitle(), "Message");
  m.Initialiser("Title", "<b>text</b>", 300, 150);
  // A given height of 150 switches automatic resizing off, so the request for 400 further down has
  // no effect.
  EXPECT_FALSE(m.EnableResizeRequestEvent());
  EXPECT_EQ(m.size(), QSize(300, 150));
  EXPECT_EQ(m.windowTitle(), "Title");
  EXPECT_EQ(m.RichEditMessage->toPlainText(), "text\n");  // the line appended after the text
  m.RichEditMessageResizeRequest(400);
  EXPECT_EQ(m.height(), 150);
}

TEST(MessagePersonnalise, WithoutHeightTheWindowGrowsToFitTheText) {
  dialogsApplication();
  std::string long_;
  for (int i = 0; i < 30; ++i) long_ += "line " + std::to_string(i) + "<br>";
  TFormCustomMessage m;
  m.Initialiser("T", long_, 320, 0);
  EXPECT_TRUE(m.EnableResizeRequestEvent());
  EXPECT_EQ(m.width(), 320);
  m.show();
  // Evaluated afresh at each poll, since the document height depends on the wrapping width, which
  // can still change while the window is being laid out. The height is rounded up so that a
  // fraction of a pixel still counts.
  const auto attendue = [&] {
    const int texte = int(std::ceil(m.RichEditMessage->document()->documentLayout()->documentSize().height()));
    return texte + m.TBXAlignmentPanelOk->height() + 2 * TFormCustomMessage::kMarge;
  };
  EXPECT_TRUE(attendreQue([&] { return m.height() == attendue(); }, 1000)) << m.height() << " " << attendue();
  EXPECT_GT(m.height(), 220);  // taller than designed

  // A request smaller than the current text shows that the height follows downwards too. The 16 is
  // twice kMarge.
  m.RichEditMessageResizeRequest(100);
  EXPECT_EQ(m.height(), 100 + m.TBXAlignmentPanelOk->height() + 16);
}

TEST(MessagePersonnalise, ShownModallyAndClosedWithOk) {
  dialogsApplication();
  QtDialogs qt;
  DialogService* precedent = setDialogService(&qt);
  std::string titre;
  // Has to be set up before the call that opens the window, because that call blocks until the
  // window is closed. An unexpected dialog is rejected, so the test fails on the title instead of
  // hanging.
  quandModal([&] {
    auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (auto* message = dynamic_cast<TFormCustomMessage*>(m)) {
      titre = message->windowTitle().toStdString();
      message->ButtonOk->click();
    } else if (m) {
      m->reject();
    }
  });
  AfficherMessagePersonnalise("Shown", "<red>hello", 200, 100);
  // The service is a local object, so the previous one is put back before it goes out of scope.
  setDialogService(precedent);
  EXPECT_EQ(titre, "Shown");
}

TEST(MessagePersonnalise, OtherServicesGetTitleAndTextAsGiven) {
  testsupport::ScriptedDialogs service;
  // This service receives the markup raw, with tags and entities untouched; rendering belongs to
  // the Qt window.
  AfficherMessagePersonnalise("Title", "<b>x</b>&lt;", 0, 0);
  ASSERT_EQ(service.entries().size(), 1u);
  EXPECT_EQ(service.entries()[0].caption, "Title");
  EXPECT_EQ(service.entries()[0].text, "<b>x</b>&lt;");
}
