/*
 * Collects text in a modal memo and carries the window's placement from one instance to the next,
 * applied by the constructor and stored by the destructor under the same key.
 */
#include "report/window/UnitFormTrmViewerImportHTML.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "report/window/import_dialog_placement.h"

namespace {
constexpr const char* kCleImportHTML = "confFormImportHTML";
}  // namespace

TFormImportHTML::TFormImportHTML(QWidget* p_parent) : QDialog(p_parent) {
  QVBoxLayout* disposition =
      ColonneDialogueImport(*this, "FormImportHTML", "Import HTML", 520, 360, "Enter text or HTML code", Label);

  MemoHTML = new QPlainTextEdit;
  MemoHTML->setObjectName("MemoHTML");
  // Long lines stay whole and are reached with the horizontal bar.
  MemoHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
  MemoHTML->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemoHTML->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A tab is text here, not a move to the next control.
  MemoHTML->setTabChangesFocus(false);
  disposition->addWidget(MemoHTML, 1);

  AjouterBarreOKImport(*this, *disposition, f_ok, TBXToolbar, TBXItemOK);

  PlacerDialogueImport(*this, kCleImportHTML);
}

TFormImportHTML::~TFormImportHTML() { EnregistrerPlacementDialogueImport(*this, kCleImportHTML); }

std::string TFormImportHTML::Texte() const { return MemoHTML->toPlainText().toStdString(); }

void TFormImportHTML::SetTexte(const std::string& p_texte) { MemoHTML->setPlainText(QString::fromStdString(p_texte)); }

void TFormImportHTML::showEvent(QShowEvent* p_event) {
  QDialog::showEvent(p_event);
  // An OK from an earlier showing must not count for this one, so the caller reads f_ok after the
  // window closes and before showing it again.
  f_ok = false;
  GarderDialogueDansEcran(*this);
}
