#pragma once
// "Edit Style": one production-details item's own title or value style over its default.

#include <QDialog>

#include <functional>

#include "foundation/ke_decla.h"
#include "report/style_editing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks for a colour, starting from p_color; false when cancelled.
using t_choixCouleur = std::function<bool(t_coulRGB& p_color)>;
// The platform's colour dialog.
bool ChoisirCouleurQt(t_coulRGB& p_color);

class TFormEditStyle : public QDialog {
public:
  explicit TFormEditStyle(QWidget* p_parent = nullptr);

  int Execute(const t_fontStyle& p_defaultStyle, const t_fontStyle& p_currentStyle);
  t_formEditStyleCloseStatus CloseStatus() const { return f_closeStatus; }
  const t_fontStyle& FontStyle() const { return f_edition.f_currentStyle; }

  t_choixCouleur f_colorDialog = ChoisirCouleurQt;

  QComboBox *ComboBoxFontNameList = nullptr, *ComboBoxFontSizeList = nullptr;
  QLabel *LabelFontFamily = nullptr, *LabelFontSize = nullptr, *LabelFontColor = nullptr;
  QCheckBox *CheckBoxFontBold = nullptr, *CheckBoxFontItalic = nullptr, *CheckBoxFontUnderline = nullptr;
  QPushButton *PanelFontColor = nullptr, *ButtonFontUnset = nullptr;
  QPlainTextEdit* MemoPreview = nullptr;

  // The check boxes' click handler, also reached by tests.
  void CheckBoxClick(QCheckBox* p_box);
  void PanelFontColorClick();

protected:
  void closeEvent(QCloseEvent* p_event) override;
  void done(int p_result) override;

private:
  t_formEditStyleCloseStatus f_closeStatus = csUnknown;
  t_itemStyleEditing f_edition;
  bool f_handlersAttached = false;

  void showStyles();
  void updatePreview();
  t_KEFontStyleElement elementOf(QCheckBox* p_box) const;
};
