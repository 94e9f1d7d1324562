#pragma once
// The hint of a drop-down list's entries: while a combo box's list is open, the entry under
// the mouse gets a small window beside the cursor with a comment for it (or its text) and,
// when one is given, a picture below the text. The measurement-sheet windows give each
// entry its comment and picture when their lists drop down.

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;

class TComboItemHint : public QWidget {
public:
  explicit TComboItemHint(QWidget* p_parent = nullptr);
  ~TComboItemHint() override;

  // Armed: the next request shows the hint.
  bool DoHint = false;
  // The key of the entry last shown: the control's name followed by the entry's text.
  std::string FControlName;
  // Kept for the hint window's users; this unit does not read them.
  bool FActivating = false;
  uint32_t FLastActive = 0;
  // The picture drawn under the text; a null picture draws none.
  QPixmap f_image;
  // The close filters installed for this hint: removed first when the hint goes, so a list
  // hidden while the hint's widget part is being torn down finds no filter reaching it.
  std::vector<QPointer<QObject>> f_filtresFermeture;

  // The text as the hint draws it: its width and height.
  QSize MesurerTexte(const QString& p_texte) const;
  // Shows the hint on the rectangle (screen coordinates) with the text.
  void ActivateHint(const QRect& p_rectangle, const QString& p_texte);
  QString Texte() const { return f_texte; }
  void Paint(QPainter& p_peintre);

protected:
  void paintEvent(QPaintEvent* p_event) override;

private:
  QString f_texte;
};

// The hint's rectangle for the cursor, the text's size and the picture's size (empty for no
// picture): 16 pixels below and right of the cursor, 8 wider than the wider of text and
// picture, 2 taller than both together.
QRect RectangleComboItemHint(const QPoint& p_curseur, const QSize& p_texte, const QSize& p_image);

// A new key hides the hint and arms it.
void ResetHintKey(TComboItemHint& p_hint, const std::string& p_cle);
// Shows the text at the cursor unless the key is the one already shown.
void ShowHintAtCursor(TComboItemHint& p_hint, const std::string& p_cle, const QString& p_texte,
                      const QPoint& p_curseur);

// The hint for the entry under the cursor when the window under it is a combo box's
// drop-down list; any other window leaves the hint as it is. Comments and pictures are by
// entry index, either list may be missing or shorter than the entries; the key starts with
// the combo's name when a combo is given.
void ShowComboItemHint(QWidget* p_fenetreSousCurseur, const QPoint& p_curseur, TComboItemHint& p_hint,
                       const std::vector<QPixmap>* p_images, const std::vector<std::string>* p_commentaires,
                       const QComboBox* p_combo);

// What a combo's entries show in their hints, filled by its window when the list drops down.
struct t_listesComboItemHint {
  std::vector<QPixmap> images;
  std::vector<std::string> commentaires;
};

// Makes the combo's list show the hint of the entry the mouse enters, and hide it when the
// list closes. The lists are read at each entry.
void InstallerComboItemHint(QComboBox& p_combo, TComboItemHint& p_hint,
                            std::shared_ptr<const t_listesComboItemHint> p_listes);
