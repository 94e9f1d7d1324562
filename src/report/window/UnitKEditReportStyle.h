/*
 * Declares a dialog that edits eight font styles side by side and keeps its own copies of them.
 * Execute loads the copies and runs the dialog; afterwards CloseStatus tells how it ended and the
 * getters give the edited styles. The eight groups hold pointers into the private style members,
 * so group and style always change together.
 */
#pragma once
// "Edit styles": the eight default font styles of a production-details template.

#include <QDialog>

#include <array>

#include "foundation/ke_decla.h"
#include "report/window/UnitKEditStyle.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TFormEditReportStyle : public QDialog {
public:
  // One font group's controls, named with its key.
  struct t_groupe {
    const char* key = "";
    // Points at one of the dialog's own style members and is set once by the constructor; the
    // group does not own it.
    t_fontStyle* style = nullptr;
    QComboBox *fontList = nullptr, *sizeList = nullptr;
    QCheckBox *bold = nullptr, *italic = nullptr, *underline = nullptr;
    QPushButton *color = nullptr, *unset = nullptr;
    QLabel *labelFamily = nullptr, *labelSize = nullptr, *labelColor = nullptr;
    QPlainTextEdit* preview = nullptr;
  };

  explicit TFormEditReportStyle(QWidget* p_parent = nullptr);

  int Execute(t_fontStyle p_categoryTitleFontStyle, t_fontStyle p_textTitleFontStyle,
              t_fontStyle p_textValueFontStyle, t_fontStyle p_listTitleFontStyle,
              t_fontStyle p_listValueFontStyle, t_fontStyle p_numericTitleFontStyle,
              t_fontStyle p_numericValueFontStyle, t_fontStyle p_noteValueFontStyle);
  // Read this rather than Execute's result, which is the same for Save and Cancel.
  t_formEditStyleCloseStatus CloseStatus() const { return f_closeStatus; }
  // The getters return references into the dialog: copy the styles before it is destroyed or
  // executed again.
  const t_fontStyle& CategoryTitleFontStyle() const { return f_categoryTitleFontStyle; }
  const t_fontStyle& TextTitleFontStyle() const { return f_textTitleFontStyle; }
  const t_fontStyle& TextValueFontStyle() const { return f_textValueFontStyle; }
  const t_fontStyle& ListTitleFontStyle() const { return f_listTitleFontStyle; }
  const t_fontStyle& ListValueFontStyle() const { return f_listValueFontStyle; }
  const t_fontStyle& NumericTitleFontStyle() const { return f_numericTitleFontStyle; }
  const t_fontStyle& NumericValueFontStyle() const { return f_numericValueFontStyle; }
  const t_fontStyle& NoteValueFontStyle() const { return f_noteValueFontStyle; }

  // Can be replaced to choose a colour without the platform's dialog; returning false keeps the
  // current one.
  t_choixCouleur f_colorDialog = ChoisirCouleurQt;
  std::array<t_groupe, 8> f_groupes;

  void ColorClick(t_groupe& p_groupe);

private:
  t_formEditStyleCloseStatus f_closeStatus = csUnknown;
  t_fontStyle f_categoryTitleFontStyle, f_textTitleFontStyle, f_textValueFontStyle, f_listTitleFontStyle,
      f_listValueFontStyle, f_numericTitleFontStyle, f_numericValueFontStyle, f_noteValueFontStyle;

  void showStyle(t_groupe& p_groupe);
  void updatePreview(t_groupe& p_groupe);
};
