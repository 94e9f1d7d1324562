// The presentation's picture and HTML import dialogs offscreen: the picture's framing,
// Ctrl+V of the clipboard, dropped files, the files LoadPicture reads, "OK" against the
// close box, and the memo's text kept as typed.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "report/report_test_app.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/UnitTypeTrimora2004.h"
#include "platform/image_decode.h"
#include "report/window/UnitFormTrmViewerImportHTML.h"
#include "report/window/UnitFormTrmViewerImportPicture.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "editor2d/window/graphic_editor32.h"

namespace import_dialogs_test {

void Application() {
  report_test_app::Ensure();
}

// A w × h picture whose pixel (x, y) is (R 40·x, G 60·y, B 200, alpha).
QImage Picture(int w, int h, int p_alpha = 255) {
  // This format keeps colours apart from alpha, so the exact colour values survive even at a low
  // alpha. Colours wrap at 256: at x = 7, red is 280 % 256 = 24.
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgba((40 * x) % 256, (60 * y) % 256, 200, p_alpha));
  return image;
}

// B, G, R, A of pixel (x, y).
std::vector<int> Pixel(const t_Bitmap32& b, int x, int y) {
  // Rows follow one another without padding, four bytes per pixel. In a picture 1200 wide, pixel
  // (3, 2) starts at (2 * 1200 + 3) * 4 = 9612.
  const uint8_t* p = b.Pixels.data() + (size_t(y) * size_t(b.Width) + size_t(x)) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The tolerance applies to the colours only; alpha must match exactly. The size checks are fatal
// so that a wrong size does not lead to reads outside the pixels, but they leave only this helper
// and the calling test goes on.
void ExpectBitmapEqualsPicture(const t_Bitmap32& b, const QImage& p_image, int p_tolerance = 0) {
  ASSERT_EQ(b.Width, p_image.width());
  ASSERT_EQ(b.Height, p_image.height());
  for (int y = 0; y < b.Height; ++y)
    for (int x = 0; x < b.Width; ++x) {
      const QRgb c = p_image.pixel(x, y);
      const std::vector<int> p = Pixel(b, x, y);
      EXPECT_NEAR(p[0], qBlue(c), p_tolerance) << x << "," << y;
      EXPECT_NEAR(p[1], qGreen(c), p_tolerance) << x << "," << y;
      EXPECT_NEAR(p[2], qRed(c), p_tolerance) << x << "," << y;
      EXPECT_EQ(p[3], qAlpha(c)) << x << "," << y;
    }
}

// Returns the visible area as left, lower y, right, upper y, so that a test can compare it in one
// go.
std::vector<float> Cadrage(TFormImportPicture& f) {
  const t_vect2 a = f.GraphicEditor32Picture->minXminY();
  const t_vect2 b = f.GraphicEditor32Picture->maxXmaxY();
  return {a[0], a[1], b[0], b[1]};
}

// Sends the key straight to the widget, so no keyboard focus is needed. The event is handled
// before the call returns and its effect can be checked on the next line.
void CtrlV(QWidget& w) {
  QKeyEvent appui(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "v");
  QApplication::sendEvent(&w, &appui);
}

void Deposer(QWidget& w, const std::vector<std::string>& p_fichiers) {
  // The events keep only a pointer to this data, so it must live until both have been sent.
  QMimeData donnees;
  QList<QUrl> urls;
  for (const std::string& f : p_fichiers) urls << QUrl::fromLocalFile(QString::fromStdString(f));
  donnees.setUrls(urls);
  // As the shell does: the drag enters, then drops.
  QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  // Qt hands a drop to the widget that accepted the drag when it entered, so without this first
  // event the drop would not arrive.
  QApplication::sendEvent(&w, &entree);
  QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &depot);
}

std::string Ecrire(const testsupport::TempFolder& d, const std::string& p_nom, const QImage& p_image,
                   const char* p_format) {
  const std::string chemin = d / p_nom;
  EXPECT_TRUE(p_image.save(QString::fromStdString(chemin), p_format)) << p_nom;
  return chemin;
}

std::string EcrireOctets(const testsupport::TempFolder& d, const std::string& p_nom, const std::string& p_octets) {
  const std::string chemin = d / p_nom;
  // Binary mode keeps the bytes as given. The temporary stream closes at the end of the statement,
  // so the file is complete before its path is returned.
  std::ofstream(chemin, std::ios::binary) << p_octets;
  return chemin;
}

// A PNG header claiming 10000 × 10000 pixels, with nothing behind it.
std::string EnteteGeantePng() {
  // The lengths are given explicitly because the data contains zero bytes; built from the bare
  // literal, the string would stop at the first one.
  std::string s("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
  s += std::string("\x00\x00\x27\x10\x00\x00\x27\x10\x08\x06\x00\x00\x00", 13);
  s += std::string("\x00\x00\x00\x00", 4);
  return s;
}

// Runs the dialog modally, the action done once its loop runs.
int Executer(QDialog& d, std::function<void()> p_action) {
  // A timer of 0 fires only once exec has started its event loop, so the action runs with the
  // dialog open and modal. The action must close the dialog, otherwise exec does not return.
  QTimer::singleShot(0, &d, p_action);
  return d.exec();
}

}  // namespace import_dialogs_test

namespace idt = import_dialogs_test;

TEST(ImportPicture, LabelCaptionAndButtonAreTheDesignedTexts) {
  idt::Application();
  TFormImportPicture f;
  EXPECT_EQ(f.Label->text().toStdString(),
            "Drag and drop a picture file here or copy and paste a picture from the clipboard using <ctrl>+<V>");
  EXPECT_EQ(f.windowTitle().toStdString(), "Import picture");
  EXPECT_EQ(f.TBXItemOK->text().toStdString(), "    &OK    ");
  // Qt offers a drag only to widgets that accept drops, so the drop tests below depend on this
  // setting too.
  EXPECT_TRUE(f.acceptDrops());
}

TEST(ImportPicture, FramingCoversThePictureAndAtLeast300Pixels) {
  idt::Application();
  struct Cas {
    int largeur, hauteur;
    std::vector<float> cadrage;
  };
  const std::vector<Cas> cas = {
      {0, 0, {0, 0, 300, 300}},
      {1200, 200, {0, 0, 1200, 300}},
      {100, 700, {0, 0, 300, 700}},
      {300, 301, {0, 0, 300, 301}},
  };
  TFormImportPicture f;
  for (const Cas& c : cas) {
    // Starts from an empty picture, so the 0 x 0 case really has none and no size is left over
    // from the case before.
    f.GetBitmap() = t_Bitmap32{};
    if (c.largeur > 0) {
      f.GetBitmap().Width = c.largeur;
      f.GetBitmap().Height = c.hauteur;
      f.GetBitmap().Pixels.assign(size_t(c.largeur) * size_t(c.hauteur) * 4u, 0xFF);
    }
    f.RefreshPictureView();
    // Each side is the larger of the picture's side and 300, measured from 0. A picture of 1200 x
    // 200 is therefore framed as 1200 x 300.
    EXPECT_EQ(idt::Cadrage(f), c.cadrage) << c.largeur << " x " << c.hauteur;
    EXPECT_TRUE(f.GraphicEditor32Picture->f_UseBitmapFond);
    EXPECT_EQ(f.GraphicEditor32Picture->BitmapFond().Width(), c.largeur);
    // The picture is the editor's background, not a drawn element, so the element list stays
    // empty.
    EXPECT_EQ(f.GraphicEditor32Picture->ListeElements().Count(), 0);
  }
}

TEST(ImportPicture, CtrlVLoadsTheClipboardImageAndReframesAtOnce) {
  idt::Application();
  testsupport::ScriptedDialogs dialogues;
  TFormImportPicture f;
  f.show();
  // Half-transparent, so the exact comparison below also shows that alpha survives the clipboard.
  const QImage image = idt::Picture(1200, 200, 128);
  QApplication::clipboard()->setImage(image);
  idt::CtrlV(f);
  EXPECT_TRUE(dialogues.entries().empty());
  idt::ExpectBitmapEqualsPicture(f.GetBitmap(), image);
  EXPECT_EQ(idt::Cadrage(f), (std::vector<float>{0, 0, 1200, 300}));
  f.close();
}

TEST(ImportPicture, CtrlVWithTextShowsTheErrorAndKeepsThePicture) {
  idt::Application();
  testsupport::ScriptedDialogs dialogues;
  TFormImportPicture f;
  const QImage avant = idt::Picture(3, 2);
  QApplication::clipboard()->setImage(avant);
  f.LoadPictureFromClipboard();
  // Replaces the picture on the clipboard, so the next paste finds text only. The dialog must then
  // show one error and keep the picture loaded before.
  QApplication::clipboard()->setText("not a picture");
  idt::CtrlV(f);
  EXPECT_EQ(dialogues.texts(), std::vector<std::string>{"Error loading picture from clipboard!"});
  idt::ExpectBitmapEqualsPicture(f.GetBitmap(), avant);
}

TEST(ImportPicture, LoadPictureReadsJpegBmpAndPngFiles) {
  idt::Application();
  testsupport::TempFolder d;
  struct Cas {
    const char* nom;
    const char* format;
    QImage image;
    bool sansPerte;
  };
  const std::vector<Cas> cas = {
      {"photo.jpg", "JPEG", idt::Picture(8, 8).convertToFormat(QImage::Format_RGB32), false},
      {"picture32.bmp", "BMP", idt::Picture(5, 3), true},
      // The alpha channel comes through.
      {"logo.png", "PNG", idt::Picture(4, 6, 10), true},
  };
  TFormImportPicture f;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string chemin = idt::Ecrire(d, c.nom, c.image, c.format);
    // The same dialog is used for the three files, so each load also has to replace a picture of
    // another size.
    f.LoadPicture(chemin);
    // The file's own pixels, as a reader gives them.
    idt::ExpectBitmapEqualsPicture(f.GetBitmap(), QImage(QString::fromStdString(chemin)));
    // JPEG changes pixels when saving, so that file is compared only with what Qt reads from it.
    // The lossless formats must also give back the source picture exactly.
    if (c.sansPerte) idt::ExpectBitmapEqualsPicture(f.GetBitmap(), c.image);
  }
}

TEST(ImportPicture, LoadPictureRefusesWhatIsNotAPictureOrTooLarge) {
  idt::Application();
  testsupport::TempFolder d;
  TFormImportPicture f;
  const std::vector<std::string> fichiers = {
      idt::EcrireOctets(d, "notes.txt", "plain text, no picture"),
      idt::EcrireOctets(d, "huge.png", idt::EnteteGeantePng()),
      d / "missing.png",
      d.path().string(),
  };
  // The four refusals are a text file, a picture whose header claims too large a size, a missing
  // file and a folder.
  for (const std::string& fichier : fichiers) EXPECT_THROW(f.LoadPicture(fichier), Exception) << fichier;
  // The refused files must leave no partial picture behind: the bitmap is as empty as it was at
  // the start.
  EXPECT_EQ(f.GetBitmap().Width, 0);
}

TEST(ImportPicture, DroppingOnePngLoadsIt) {
  idt::Application();
  testsupport::ScriptedDialogs dialogues;
  testsupport::TempFolder d;
  TFormImportPicture f;
  const QImage image = idt::Picture(400, 50);
  idt::Deposer(f, {idt::Ecrire(d, "drop.png", image, "PNG")});
  idt::ExpectBitmapEqualsPicture(f.GetBitmap(), image);
  EXPECT_EQ(idt::Cadrage(f), (std::vector<float>{0, 0, 400, 300}));
  EXPECT_TRUE(dialogues.entries().empty());
}

TEST(ImportPicture, DropsTakeTheFirstReadablePictureOrShowOneErrorAndKeepThePicture) {
  idt::Application();
  testsupport::TempFolder d;
  TFormImportPicture f;
  const QImage image = idt::Picture(2, 2);
  const std::string premier = idt::Ecrire(d, "first.png", image, "PNG");
  const std::string texte = idt::EcrireOctets(d, "notes.txt", "plain text");
  const std::string geant = idt::EcrireOctets(d, "huge.png", idt::EnteteGeantePng());
  const QImage autreImage = idt::Picture(9, 9);
  const std::string autre = idt::Ecrire(d, "other.png", autreImage, "PNG");
  // Its size differs from that of other.png, so a dialog that took the last readable file instead
  // of the first would fail.
  const std::string troisieme = idt::Ecrire(d, "third.png", idt::Picture(5, 3), "PNG");
  struct Cas {
    std::vector<std::string> fichiers;
    size_t erreurs;
    bool autreChargee;
  };
  // Each case gives the dropped paths, the number of errors expected and whether other.png must be
  // loaded. Two unreadable files still give one error, and a readable file further down the list
  // suppresses it.
  const std::vector<Cas> cas = {
      {{texte}, 1, false},
      {{geant}, 1, false},
      {{d.path().string()}, 1, false},
      {{texte, geant}, 1, false},
      {{autre, troisieme}, 0, true},
      {{texte, autre}, 0, true},
      {{d.path().string(), geant, autre, troisieme}, 0, true},
  };
  for (const Cas& c : cas) {
    // Reloaded for each case, so that "the picture is kept" is checked against a known one and not
    // against the result of the case before.
    f.LoadPicture(premier);
    // Created inside the loop, so the number of entries starts from zero for each case.
    testsupport::ScriptedDialogs dialogues;
    idt::Deposer(f, c.fichiers);
    EXPECT_EQ(dialogues.entries().size(), c.erreurs) << c.fichiers.front();
    if (c.erreurs == 1) {
      EXPECT_NE(dialogues.texts().front().find("Cannot load the picture file"), std::string::npos);
    }
    idt::ExpectBitmapEqualsPicture(f.GetBitmap(), c.autreChargee ? autreImage : image);
  }
}

TEST(ImportPicture, OkSetsFlagCloseBoxLeavesItFalseAndTheCallerKeepsItsPicture) {
  idt::Application();
  testsupport::ScriptedDialogs dialogues;
  TFormImportPicture f;
  // The caller's exchange: its picture in, and back only when f_ok.
  t_Bitmap32 appelant;
  appelant.Width = appelant.Height = 1;
  appelant.Pixels = {1, 2, 3, 4};
  const t_Bitmap32 original = appelant;
  const QImage colle = idt::Picture(6, 4, 200);
  QApplication::clipboard()->setImage(colle);

  f.GetBitmap() = appelant;
  idt::Executer(f, [&] {
    EXPECT_TRUE(f.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), &f);
    // The paste changes the dialog's own picture before the close box is used. Only f_ok tells the
    // caller not to take it over.
    idt::CtrlV(f);
    f.close();
  });
  EXPECT_FALSE(f.f_ok);
  if (f.f_ok) appelant = f.GetBitmap();
  EXPECT_EQ(appelant, original);

  f.GetBitmap() = appelant;
  // The action behind the button must both set the flag and end exec with Accepted.
  EXPECT_EQ(idt::Executer(f, [&] {
              idt::CtrlV(f);
              f.TBXItemOK->trigger();
            }),
            QDialog::Accepted);
  EXPECT_TRUE(f.f_ok);
  if (f.f_ok) appelant = f.GetBitmap();
  idt::ExpectBitmapEqualsPicture(appelant, colle);

  // Shown again after an "OK": the flag starts false.
  idt::Executer(f, [&] {
    // Read while the dialog is open: the flag left true by the previous OK must have been reset on
    // showing, not only on construction.
    EXPECT_FALSE(f.f_ok);
    f.close();
  });
  EXPECT_FALSE(f.f_ok);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(ImportHTML, LabelMemoScrollBarsAndButton) {
  idt::Application();
  TFormImportHTML f;
  EXPECT_EQ(f.windowTitle().toStdString(), "Import HTML");
  EXPECT_EQ(f.Label->text().toStdString(), "Enter text or HTML code");
  EXPECT_EQ(f.MemoHTML->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.MemoHTML->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(f.TBXItemOK->text().toStdString(), "    &OK    ");
}

TEST(ImportHTML, MemoTextComesBackUnchanged) {
  idt::Application();
  TFormImportHTML f;
  // The texts cover a closing line break, tabs, characters outside ASCII and the empty string.
  // They must come back byte for byte.
  const std::vector<std::string> textes = {
      "<p>Main sail</p>\n<b>Racing</b>\n",
      "col1\tcol2\n\tindented line",
      "Voile d'avant été — 帆 ⛵",
      "",
  };
  for (const std::string& t : textes) {
    f.SetTexte(t);
    EXPECT_EQ(f.Texte(), t);
  }
}

TEST(ImportHTML, OkOnlyAfterTheButtonAndFalseAgainWhenShown) {
  idt::Application();
  TFormImportHTML f;
  f.SetTexte("line 1\nline 2");
  idt::Executer(f, [&] {
    EXPECT_TRUE(f.isModal());
    // Adds a new line to the memo before the dialog is closed. The text stays in the memo, as the
    // comparison after the OK shows, so the caller must rely on f_ok and not on a changed text.
    f.MemoHTML->appendPlainText("line 3");
    f.close();
  });
  EXPECT_FALSE(f.f_ok);
  EXPECT_EQ(idt::Executer(f, [&] { f.TBXItemOK->trigger(); }), QDialog::Accepted);
  EXPECT_TRUE(f.f_ok);
  EXPECT_EQ(f.Texte(), "line 1\nline 2\nline 3");
  idt::Executer(f, [&] {
    EXPECT_FALSE(f.f_ok);
    f.close();
  });
  EXPECT_FALSE(f.f_ok);
}

TEST(ImportDialogs, PlacementFromTheStoredRecordAndStoredWhenFreed) {
  idt::Application();
  testsupport::TempFolder d;
  DiscardTrimoraSoftware();
  CreateTrimoraSoftware();
  // A reference into the software object's settings, so it must not be used after the final
  // discard.
  t_confWindows& fenetres = TrimoraSoftware->Config().confWindows;
  // A width of -1 stands for no stored placement; the dialog then opens at its designed position,
  // checked below as (390, 53).
  fenetres.confFormImportPicture.width = -1;
  fenetres.confFormImportHTML = {false, 700, 500, 20, 30, 0};
  {
    TFormImportPicture image;
    EXPECT_EQ(image.pos(), QPoint(390, 53));
    TFormImportHTML html;
    // Only the left and top of a stored record: the size stays as designed.
    EXPECT_EQ(html.pos(), QPoint(30, 20));
    EXPECT_NE(html.size(), QSize(700, 500));
    image.move(111, 77);
  }
  EXPECT_EQ(fenetres.confFormImportPicture.left, 111);
  EXPECT_EQ(fenetres.confFormImportPicture.top, 77);
  // The width is no longer -1, so the next opening will find a stored placement.
  EXPECT_GE(fenetres.confFormImportPicture.width, 0);
  EXPECT_FALSE(fenetres.confFormImportPicture.visible);
  DiscardTrimoraSoftware();
}
