#pragma once
// "Associated information": a loaded project's picture and HTML text beside the 3D view.
// The text is outside input: it is rendered as rich text, never run, and nothing it names
// is fetched from the network.

#include <QTextBrowser>
#include <QWidget>

#include <cstdint>

#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "view2d/tirage_bord_gauche.h"

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class TGraphicEditor32;

// A text view that loads no resource but local files: a remote address is refused and
// counted, never requested.
class t_navigateurTexteLocal : public QTextBrowser {
public:
  explicit t_navigateurTexteLocal(QWidget* p_parent = nullptr);
  QVariant loadResource(int p_type, const QUrl& p_url) override;
  int32_t f_nbRefusees = 0;
  // Resources passed on to a loader that could reach the network: stays 0.
  int32_t f_nbAccesReseau = 0;
};

class TFormTrmViewerAssociatedInformationPanel : public QWidget {
public:
  // The smallest framing of the picture, in pixels of the picture.
  static constexpr float kCadrageMin = 300.f;
  // The text shown at most: a larger one is cut, so a huge line cannot stall the window.
  static constexpr int64_t kTailleMaxTexte = 2 * 1024 * 1024;

  explicit TFormTrmViewerAssociatedInformationPanel(QWidget* p_parent = nullptr);
  ~TFormTrmViewerAssociatedInformationPanel() override;

  void FormCreate();
  void FormDestroy();

  bool f_ok = false;
  t_Bitmap32& GetBitmap() { return f_Bitmap; }
  TStringList& GetHTMLStringList() { return f_HTMLStringList; }
  void MettreAJourInformation(bool p_recadrer);
  void LoadPictureFromClipboard();
  void SetModeLectureSeule();
  // 0 "Picture", 1 "Text".
  void SetPageActive(int32_t p_page);
  int32_t PageActive() const;

  QTabBar* TabBarPages = nullptr;
  QStackedWidget* PageControl = nullptr;
  QWidget *TabSheetPicture = nullptr, *TabSheetText = nullptr;
  TGraphicEditor32* GraphicEditor32Picture = nullptr;
  t_navigateurTexteLocal* WebBrowserHTML = nullptr;
  QToolButton* ButtonClose = nullptr;
  // The page's name beside the close button, in read-only mode where the tabs are hidden.
  QLabel* LabelTitre = nullptr;
  QWidget* PanelGrip = nullptr;

protected:
  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  bool eventFilter(QObject* p_objet, QEvent* p_event) override;

private:
  t_Bitmap32 f_Bitmap;
  TStringList f_HTMLStringList;
  bool f_detruite = false;
  // The grip's drag when the window is docked: the press's global x, the left and width then.
  t_tirageBordGauche f_tirageBord;
};
