#pragma once
// The report preview window ("Preview"): a report's pages in the screen viewer, with page
// navigation, zoom and keyboard shortcuts. The caller fills the "Save" submenu, gives
// "Print" its command, and shows it modally with ShowModalCustom.

#include <QDialog>

class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class t_reportDocument;
class t_reportViewer;

class TFormRBReportPreview : public QDialog {
 public:
  explicit TFormRBReportPreview(QWidget* p_parent = nullptr);
  ~TFormRBReportPreview() override;

  // Binds the viewer to the report, generates its pages on the screen and shows the window
  // modally; the viewer is reset when it closes.
  void ShowModalCustom(t_reportDocument& p_report);

  // The page controls after a page change: page number, page count, navigation items, zoom.
  void RafraichirPage();
  void UpdateZoomText();
  void ComboZoomChange();
  void ZoomPlusClick();
  void ZoomMinusClick();
  void ZoomPageWidthClick();
  void ZoomPageHeightClick();
  // What the window does with a key before its controls; true when the key is swallowed.
  bool TraiterTouche(const QKeyEvent& p_event);

  t_reportViewer& Viewer() { return *ppViewer; }

  // The designed size; wider when the toolbar needs it.
  static constexpr int kLargeurDessin = 800;
  static constexpr int kHauteurDessin = 700;
  // Zoom steps of "Zoom +" and "Zoom -".
  static constexpr double kFacteurZoom = 1.5;
  // Characters that reach the focused control; the others are swallowed.
  static constexpr const char* kCaracteresPermis = "eEwWfFnNpP+-01234567890.\r\b";

  QToolBar* TBXToolbarPreview;
  QToolButton* TBXSubmenuItemSave;
  QMenu* MenuSave;
  QAction *TBXItemSave, *TBXItemPrint;
  QAction *TBXItemFirstPage, *TBXItemPreviousPage, *TBXItemNextPage, *TBXItemLastPage;
  QLineEdit* TBXEditItemPage;
  QLabel* TBXLabelItemPageMax;
  QAction *TBXItemZoomPlus, *TBXItemZoomMinus, *TBXItemZoomPageWidth, *TBXItemZoomPageHeight;
  QComboBox* TBXComboBoxItemZoom;
  QAction* TBXItemClose;
  t_reportViewer* ppViewer;
  QStatusBar* StatusBar;

 protected:
  bool eventFilter(QObject* p_objet, QEvent* p_evenement) override;
  void showEvent(QShowEvent* p_event) override;
  void done(int p_resultat) override;

 private:
  bool f_interfaceConnected = true;
  // The user is typing a zoom in the combo, not yet accepted.
  bool f_saisieZoom = false;
};
