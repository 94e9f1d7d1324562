// The report window's production-details entry form: generated line and element panels
// over the sail's items, and their editing handlers.

#include "report/window/UnitFormFabricSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/number_format.h"
#include "platform/curseur_attente.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "production_details/production_details.h"
#include "report/production_details_form.h"
#include "report/production_details_page.h"
#include "report/sail_variables.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"

namespace {

constexpr const char* kTagSaisie = "trmTag";
constexpr const char* kLignePanneauSaisie = "LinePanel";
constexpr const char* kPanneauElementSaisie = "ElemPanel";
constexpr int kHauteurLigneSaisie = 26;
constexpr int kMargeSaisie = 4;
const QColor kCouleurEditee(255, 0, 0);
// The title of an item its condition hides stays readable on the grey panel.
const QColor kCouleurTitreInactif(96, 96, 96);
// A numeric item showing a text that is not a number, kept out of the sail.
const QColor kFondNonNombre(255, 200, 200);
constexpr const char* kBulleNonNombre = "Not a number: the value is not stored";
constexpr const char* kProprieteNonNombre = "trmNonNombre";

// Null when there is no sail, no properties or no list, so callers test one pointer. The list
// stays owned by the sail's properties.
t_ListeElemSailProductionDetails* listeSaisie(t_VoileSk* p_voile) {
  t_proprietesVoile* p = p_voile ? p_voile->ProprietesVoile() : nullptr;
  return p ? p->f_SailProductionDetails.get() : nullptr;
}

// The tag ties a control to its item's index in the list. A null control gives -1, which the
// handlers' range test rejects; a control without the property would read as 0, the first item.
int32_t tagSaisie(const QObject* p_controle) { return p_controle ? p_controle->property(kTagSaisie).toInt() : -1; }

// Red sits in the low byte and blue in the third: 0xFF8040 gives red 64, green 128, blue 255.
QColor couleurDeTColor(uint32_t p_couleur) {
  return QColor(int(p_couleur & 0xFF), int((p_couleur >> 8) & 0xFF), int((p_couleur >> 16) & 0xFF));
}

// The activity flag is handed over with the item and read back after the colour is computed.
// Disabling the panel also disables the controls inside it, and remplirPanneauSaisie reads the
// state back from the panel instead of working it out again.
void colorierPanneau(QWidget* pv_panneau, const t_ElemSailProductionDetails& p_e) {
  bool actif = true;
  QPalette palette = pv_panneau->palette();
  palette.setColor(QPalette::Window, couleurDeTColor(CouleurPanneauDetails(p_e, actif)));
  pv_panneau->setPalette(palette);
  pv_panneau->setAutoFillBackground(true);
  pv_panneau->setEnabled(actif);
}

// The text colour is also state: a field in kCouleurEditee holds typing not yet validated, and the
// editingFinished handlers test for exactly that colour. Changing the colour here or there alone
// would break the validation on leaving a field.
void couleurTexte(QWidget* pv_controle, const QColor& p_couleur) {
  QPalette palette = pv_controle->palette();
  palette.setColor(QPalette::Text, p_couleur);
  pv_controle->setPalette(palette);
}

// A numeric value: empty, or a number with "." as decimal point whatever the locale.
bool estValeurNumerique(const std::string& p_texte) {
  double valeur = 0;
  return Trim(p_texte).empty() || TryStrToFloat(Trim(p_texte), valeur, '.');
}

// Marks (or unmarks) a numeric field whose text was refused.
void marquerNonNombre(QLineEdit* pv_edit, bool p_marque) {
  // The property remembers the refusal, so that a later refill can tell a marked field from an
  // ordinary one and restore its background and tooltip.
  pv_edit->setProperty(kProprieteNonNombre, p_marque);
  QPalette palette = pv_edit->palette();
  palette.setColor(QPalette::Base, p_marque ? kFondNonNombre : QApplication::palette().color(QPalette::Base));
  pv_edit->setPalette(palette);
  pv_edit->setToolTip(p_marque ? kBulleNonNombre : QString());
}

// A padlock, shut while the formula gives the value (button down), open once unlocked.
QIcon iconeVerrou() {
  auto cadenas = [](bool p_ferme) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath anse;
    // An open shackle lifts off its right leg.
    const double decalage = p_ferme ? 0 : 3;
    anse.moveTo(4.5, 8 - decalage);
    anse.lineTo(4.5, 5 - decalage);
    // The arc runs clockwise over the top, from the left leg to the right one at x 11.5. Shut, its
    // box starts at y 1 and the right leg goes down to 8; open, the whole shackle is 3 pixels
    // higher and that leg is not drawn.
    anse.arcTo(4.5, 1 - decalage, 7, 8, 180, -180);
    if (p_ferme) anse.lineTo(11.5, 8);
    p.drawPath(anse);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(p_ferme ? QColor(200, 160, 40) : QColor(150, 200, 120));
    p.drawRect(QRectF(2.5, 7.5, 11, 7.5));
    return pixmap;
  };
  QIcon icone;
  // On is the checked state of the button, so the shut padlock shows while the button is down.
  icone.addPixmap(cadenas(true), QIcon::Normal, QIcon::On);
  icone.addPixmap(cadenas(false), QIcon::Normal, QIcon::Off);
  return icone;
}

// The column widths of the form, in the title font.
struct t_largeursSaisie {
  // Both arrays are indexed by form column, so a column number must stay within 0 to 4. Titles
  // start from nothing, while a value field is never given less than 100 pixels before its
  // padding.
  int32_t titres[5] = {0, 0, 0, 0, 0};
  int32_t valeurs[5] = {100, 100, 100, 100, 100};
};

t_largeursSaisie largeursSaisie(const t_ListeElemSailProductionDetails& p_liste, const std::vector<int32_t>& p_colonnes,
                                const QFontMetrics& p_fm) {
  t_largeursSaisie l;
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const t_ElemSailProductionDetails* e = p_liste.get_ElemSailProductionDetails(i);
    // Category titles have a line of their own and template-hidden items have no panel, so neither
    // may widen a column.
    if (!e || e->f_datatype == t_ProductionDetailDataType::CategoryTitle || e->Option_HiddenFromTemplate()) continue;
    const size_t c = size_t(p_colonnes[size_t(i)]);
    l.titres[c] = std::max(l.titres[c], p_fm.horizontalAdvance(QString::fromStdString(e->f_title)));
    // A note counts for the title width but not for the value width: its text is a label that
    // stretches along the line.
    if (e->f_datatype == t_ProductionDetailDataType::Note) continue;
    // An item with a formula gets 24 pixels more. A value 130 pixels wide then asks for 154, while
    // one of 60 leaves the column at 100.
    l.valeurs[c] = std::max(l.valeurs[c], p_fm.horizontalAdvance(QString::fromStdString(e->f_value)) +
                                              (e->f_valueFormula.empty() ? 0 : 24));
  }
  return l;
}

// The item indices of each printed line: a category or a column-0 item starts a line.
std::vector<std::vector<int32_t>> lignesVoulues(const t_ListeElemSailProductionDetails& p_liste,
                                                const std::vector<int32_t>& p_colonnes) {
  std::vector<std::vector<int32_t>> lignes;
  for (int32_t i = 0; i < p_liste.Count(); ++i) {
    const t_ElemSailProductionDetails* e = p_liste.get_ElemSailProductionDetails(i);
    if (!e || e->Option_HiddenFromTemplate()) continue;
    // Columns 0, 1, 2, 0, 1 give the lines {0, 1, 2} and {3, 4}. The empty test opens a line for a
    // first item outside column 0, without which back() would have nothing to return.
    if (p_colonnes[size_t(i)] == 0 || lignes.empty()) lignes.emplace_back();
    lignes.back().push_back(i);
  }
  return lignes;
}

// Children come in creation order, which is the order of the items on the line.
// ConstruireSaisieDetails relies on it when it compares panels and wanted items position by
// position.
std::vector<QWidget*> panneauxLigne(QWidget* p_ligne) {
  std::vector<QWidget*> panneaux;
  for (QObject* o : p_ligne->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->objectName() == kPanneauElementSaisie) panneaux.push_back(w);
  return panneaux;
}

// The panel's controls brought to the item's state; the triggering control keeps its own.
void remplirPanneauSaisie(QWidget* pv_panneau, const t_ListeElemSailProductionDetails& p_liste,
                          const t_ElemSailProductionDetails& p_e, int32_t p_largeurTitre, int32_t p_largeurValeur,
                          const QWidget* p_declencheur) {
  colorierPanneau(pv_panneau, p_e);
  const bool actif = pv_panneau->isEnabled();
  if (auto* visible = pv_panneau->findChild<QCheckBox*>("CheckBoxVisible")) {
    if (visible != p_declencheur) visible->setChecked(!p_e.Option_Hidden());
    visible->setVisible(!p_e.Option_NotPrintedFromTemplate());
  }
  if (p_e.f_datatype == t_ProductionDetailDataType::CategoryTitle) {
    if (auto* titre = pv_panneau->findChild<QLabel*>("LabelTitleCategorie")) titre->setText(QString::fromStdString(p_e.f_title));
    // A category panel has no value, padlock or picture, so nothing below applies to it.
    return;
  }
  if (auto* titre = pv_panneau->findChild<QLabel*>("LabelSaisieTitle")) {
    titre->setText(QString::fromStdString(p_e.f_title));
    // The measured column width plus 10 pixels, the same for the titles of a column, which keeps
    // the fields lined up from line to line.
    titre->setFixedWidth(p_largeurTitre + 10);
    QPalette palette = titre->palette();
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kCouleurTitreInactif);
    titre->setPalette(palette);
  }
  if (auto* note = pv_panneau->findChild<QLabel*>("LabelSaisieNote")) note->setText(QString::fromStdString(p_e.f_value));
  // A formula's result can be typed over once the item is unlocked; an item without a formula is
  // open from the start.
  const bool saisissable = p_e.f_valueFormula.empty() || p_e.f_ManualOverride;
  QWidget* valeur = nullptr;
  if (auto* edit = pv_panneau->findChild<QLineEdit*>("EditSaisie")) {
    // The field being validated is left alone, so its text and caret stay as the user has them.
    // Another field returns to the stored value, which drops any unvalidated typing and any
    // refusal mark.
    if (edit != p_declencheur) {
      edit->setText(QString::fromStdString(p_e.f_value));
      couleurTexte(edit, QApplication::palette().color(QPalette::Text));
      if (edit->property(kProprieteNonNombre).toBool()) marquerNonNombre(edit, false);
    }
    valeur = edit;
  } else if (auto* combo = pv_panneau->findChild<QComboBox*>("ComboBoxSaisie")) {
    if (combo != p_declencheur) {
      TStringList choix;
      p_liste.f_listeComboElems.FillStringsWithComboElems(choix, p_e.f_comboRef);
      combo->clear();
      for (int32_t j = 0; j < choix.Count(); ++j) combo->addItem(QString::fromStdString(choix[j]));
      // The text is set once the list is filled, because clearing and adding entries changes the
      // text of an editable combo box. The stored value may well be absent from the choices.
      combo->setEditText(QString::fromStdString(p_e.f_value));
      couleurTexte(combo->lineEdit(), QApplication::palette().color(QPalette::Text));
    }
    valeur = combo;
  }
  if (valeur) {
    valeur->setFixedWidth(p_largeurValeur + 30);
    valeur->setEnabled(saisissable);
    valeur->setVisible(actif);
  }
  if (auto* verrou = pv_panneau->findChild<QToolButton*>("SpeedButtonAllowManual")) {
    // The button is down when the formula rules, hence the negation, which mirrors the one in the
    // padlock's click handler.
    verrou->setChecked(!p_e.f_ManualOverride);
    verrou->setVisible(actif);
  }
  if (auto* image = pv_panneau->findChild<QLabel*>("ImageSaisie")) {
    const t_Bitmap32* bitmap = ImageElementDetails(p_liste, p_e);
    QImage qimage;
    // When there is no bitmap or its conversion fails, the QImage stays null or unused and the
    // label is emptied.
    if (bitmap && CopyBitmap32ToGraphic(*bitmap, qimage))
      image->setPixmap(QPixmap::fromImage(qimage).scaled(image->size(), Qt::KeepAspectRatio));
    else
      image->clear();
    image->setVisible(!qimage.isNull() && actif);
  }
}

// The kind of controls a panel holds: an item whose type or formula presence changed
// needs a new panel.
bool panneauSaisieReutilisable(QWidget* p_panneau, const t_ElemSailProductionDetails& p_e) {
  // The type is the one ConstruireSaisieDetails recorded on the panel when it was made, not the
  // item's present type; the difference between the two is what this detects. The padlock's
  // presence stands for the formula's presence at that time.
  const t_ProductionDetailDataType genre = t_ProductionDetailDataType(p_panneau->property("trmGenre").toInt());
  const bool verrou = p_panneau->findChild<QToolButton*>("SpeedButtonAllowManual") != nullptr;
  return genre == p_e.f_datatype && verrou == !p_e.f_valueFormula.empty();
}

}  // namespace

// Lines being retired are still children of the container until the event loop deletes them. The
// "retire" property keeps them out, so that a rebuild or a category's cascade does not work on old
// panels.
std::vector<QWidget*> TFormFabricSheet::LignesSaisie() const {
  std::vector<QWidget*> lignes;
  QWidget* conteneur = ScrollBoxItems->widget();
  for (QObject* o : conteneur->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->objectName() == kLignePanneauSaisie && !w->property("retire").toBool())
      lignes.push_back(w);
  return lignes;
}

// Makes the controls and wires their signals, leaving texts, widths and visibility to
// remplirPanneauSaisie. The object names given here are the keys that function searches by, and
// the set of controls depends on the item's type and on whether it has a formula, which is what
// panneauSaisieReutilisable checks.
QWidget* TFormFabricSheet::creerPanneauSaisie(QWidget* p_ligne, int32_t p_indice,
                                             const t_ElemSailProductionDetails& p_e) {
  auto* panneau = new QFrame(p_ligne);
  panneau->setObjectName(kPanneauElementSaisie);
  panneau->setProperty(kTagSaisie, p_indice);
  auto* l = new QHBoxLayout(panneau);
  l->setContentsMargins(kMargeSaisie, 1, kMargeSaisie, 1);
  auto* visible = new QCheckBox(panneau);
  visible->setObjectName("CheckBoxVisible");
  visible->setToolTip("Visible");
  visible->setProperty(kTagSaisie, p_indice);
  // Set before the connection below, so the initial state does not count as a user's change.
  visible->setChecked(!p_e.Option_Hidden());
  l->addWidget(visible);
  connect(visible, &QCheckBox::toggled, this, [this, visible] {
    if (!f_evenementsActifs) return;
    t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
    // The index is read from the control and the list is fetched again at each event, so no
    // pointer to an item is held between events. An index outside the present list is dropped.
    const int32_t k = tagSaisie(visible);
    if (!liste || k < 0 || k >= liste->Count()) return;
    t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(k);
    e->SetOption_Hidden(!visible->isChecked());
    colorierPanneau(visible->parentWidget(), *e);
    // A category carries its state to its items, which follow in turn.
    if (e->f_datatype == t_ProductionDetailDataType::CategoryTitle)
      for (int32_t j = k + 1; j < liste->Count(); ++j) {
        // The cascade stops at the next category: with categories at 4 and 8, a click on 4 reaches
        // items 5 to 7. Checking their boxes fires this same handler for those whose state
        // changes, which updates the item and its colour; as they are not categories, it goes no
        // deeper.
        const t_ElemSailProductionDetails* suivant = liste->get_ElemSailProductionDetails(j);
        if (!suivant || suivant->f_datatype == t_ProductionDetailDataType::CategoryTitle) break;
        for (QWidget* ligne : LignesSaisie())
          for (QCheckBox* b : ligne->findChildren<QCheckBox*>("CheckBoxVisible"))
            if (tagSaisie(b) == j) b->setChecked(visible->isChecked());
      }
    f_voile->SetVoileModified(true);
  });
  if (p_e.f_datatype == t_ProductionDetailDataType::CategoryTitle) {
    auto* titre = new QLabel(panneau);
    titre->setObjectName("LabelTitleCategorie");
    QFont f = titre->font();
    f.setBold(true);
    f.setUnderline(true);
    titre->setFont(f);
    titre->setProperty(kTagSaisie, 0);
    l->addWidget(titre, 1);
    return panneau;
  }
  auto* titre = new QLabel(panneau);
  titre->setObjectName("LabelSaisieTitle");
  titre->setProperty(kTagSaisie, 0);
  l->addWidget(titre);
  QWidget* valeur = nullptr;
  if (p_e.f_datatype == t_ProductionDetailDataType::Note) {
    auto* texte = new QLabel(panneau);
    texte->setObjectName("LabelSaisieNote");
    texte->setProperty(kTagSaisie, 1);
    l->addWidget(texte, 1);
  } else if (p_e.f_datatype == t_ProductionDetailDataType::Text ||
             p_e.f_datatype == t_ProductionDetailDataType::Numeric) {
    // A numeric item has no choices to offer: a plain field.
    auto* edit = new QLineEdit(panneau);
    edit->setObjectName("EditSaisie");
    // textEdited comes from the user's typing and not from setText, so refilling the field does
    // not turn it red.
    connect(edit, &QLineEdit::textEdited, this, [this, edit] {
      if (f_evenementsActifs && listeSaisie(f_voile)) couleurTexte(edit, kCouleurEditee);
    });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { ValiderSaisie(edit); });
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
      // Return emits returnPressed and then editingFinished. ValiderSaisie has put the normal
      // colour back by then, so the second signal finds nothing to do; leaving a field with
      // unvalidated typing does reach it.
      if (edit->palette().color(QPalette::Text) == kCouleurEditee) ValiderSaisie(edit);
    });
    valeur = edit;
  } else {
    auto* combo = new QComboBox(panneau);
    combo->setObjectName("ComboBoxSaisie");
    combo->setEditable(true);
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
      if (f_evenementsActifs && listeSaisie(f_voile)) couleurTexte(combo->lineEdit(), kCouleurEditee);
    });
    // activated is emitted for a user's choice, not when the list is refilled by code, so a refill
    // does not validate anything.
    connect(combo, &QComboBox::activated, this, [this, combo] { ValiderSaisie(combo); });
    connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] { ValiderSaisie(combo); });
    connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] {
      if (combo->lineEdit()->palette().color(QPalette::Text) == kCouleurEditee) ValiderSaisie(combo);
    });
    valeur = combo;
  }
  if (valeur) {
    // For a combo box the tag goes on the box and not on its inner line edit, so ValiderSaisie
    // must be given the box.
    valeur->setProperty(kTagSaisie, p_indice);
    l->addWidget(valeur);
  }
  if (!p_e.f_valueFormula.empty()) {
    auto* verrou = new QToolButton(panneau);
    verrou->setObjectName("SpeedButtonAllowManual");
    verrou->setToolTip("Unlock to set a custom value");
    verrou->setCheckable(true);
    verrou->setIcon(iconeVerrou());
    verrou->setAutoRaise(false);
    verrou->setProperty(kTagSaisie, p_indice);
    // clicked follows a user's press, whereas toggled would also answer the setChecked of a
    // refill.
    connect(verrou, &QToolButton::clicked, this, [this, verrou] {
      t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
      const int32_t k = tagSaisie(verrou);
      if (!f_evenementsActifs || !liste || k < 0 || k >= liste->Count()) return;
      // Button up means a manual value. The evaluation comes next and the refill last, so that the
      // fields show the results with the new state; locking again lets the formula take part once
      // more.
      liste->get_ElemSailProductionDetails(k)->f_ManualOverride = !verrou->isChecked();
      EvaluerDetailsProduction(true);
      ConstruireSaisieDetails(true, verrou);
      f_voile->SetVoileModified(true);
    });
    l->addWidget(verrou);
  }
  auto* image = new QLabel(panneau);
  image->setObjectName("ImageSaisie");
  image->setFixedSize(kHauteurLigneSaisie - 4, kHauteurLigneSaisie - 4);
  l->addWidget(image);
  // A note's label already takes the spare width; the other panels need the stretch to keep their
  // controls packed to the left.
  if (p_e.f_datatype != t_ProductionDetailDataType::Note) l->addStretch(1);
  return panneau;
}

// Brings the form to the state of the sail's list. With p_enPlace it keeps the existing lines if
// they still fit and only refills them, and it restores the scroll position; otherwise the lines
// are made anew. Without a sail or list the form ends up empty. p_declencheur is the control whose
// handler made the call, or null.
void TFormFabricSheet::ConstruireSaisieDetails(bool p_enPlace, QWidget* p_declencheur) {
  const bool actifs = f_evenementsActifs;
  // The handlers stay quiet while the controls are filled. The former value is put back at the end
  // rather than true, so a call made with events already off leaves them off.
  f_evenementsActifs = false;
  BusyCursor sablier;
  QWidget* conteneur = ScrollBoxItems->widget();
  auto* disposition = static_cast<QVBoxLayout*>(conteneur->layout());
  const int defilement = ScrollBoxItems->verticalScrollBar()->value();
  conteneur->setUpdatesEnabled(false);
  t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
  const std::vector<int32_t> colonnes = liste ? ColonnesSaisie(*liste) : std::vector<int32_t>{};
  const std::vector<std::vector<int32_t>> voulues = liste ? lignesVoulues(*liste, colonnes)
                                                          : std::vector<std::vector<int32_t>>{};
  // In place, the lines stay when they hold the same items with the same kinds of
  // controls: the triggering control keeps its focus and what the user sees.
  std::vector<QWidget*> lignes = LignesSaisie();
  bool reutiliser = p_enPlace && liste && lignes.size() == voulues.size();
  for (size_t n = 0; reutiliser && n < lignes.size(); ++n) {
    // The comparison covers the number of panels, their item indices and their kinds of controls.
    // One item inserted in the list shifts the indices after it and so leads to a rebuild, while a
    // changed value alone does not.
    const std::vector<QWidget*> panneaux = panneauxLigne(lignes[n]);
    reutiliser = panneaux.size() == voulues[n].size();
    for (size_t k = 0; reutiliser && k < panneaux.size(); ++k)
      reutiliser = tagSaisie(panneaux[k]) == voulues[n][k] &&
                   panneauSaisieReutilisable(panneaux[k], *liste->get_ElemSailProductionDetails(voulues[n][k]));
  }
  if (!reutiliser) {
    // The old lines go after the running handler: the triggering control may be one of them.
    for (QWidget* ligne : lignes) {
      // Deletion is deferred, so the line is marked, hidden and taken out of the layout at once;
      // otherwise it would still show and be found by LignesSaisie.
      ligne->setProperty("retire", true);
      ligne->hide();
      disposition->removeWidget(ligne);
      ligne->deleteLater();
    }
    lignes.clear();
    for (const std::vector<int32_t>& items : voulues) {
      auto* ligne = new QWidget(conteneur);
      ligne->setObjectName(kLignePanneauSaisie);
      ligne->setProperty(kTagSaisie, items.front());
      ligne->setFixedHeight(kHauteurLigneSaisie);
      auto* dispositionLigne = new QHBoxLayout(ligne);
      dispositionLigne->setContentsMargins(0, 0, 0, 0);
      dispositionLigne->setSpacing(1);
      // The last element panel fills the rest of its line.
      for (size_t k = 0; k < items.size(); ++k) {
        const t_ElemSailProductionDetails& e = *liste->get_ElemSailProductionDetails(items[k]);
        QWidget* panneau = creerPanneauSaisie(ligne, items[k], e);
        // Recorded here, on creation, for panneauSaisieReutilisable to compare at the next call;
        // without it a panel would read as type 0.
        panneau->setProperty("trmGenre", int(e.f_datatype));
        dispositionLigne->addWidget(panneau, k + 1 == items.size() ? 1 : 0);
      }
      // Inserted before the layout's last entry, which therefore stays at the bottom under the
      // lines.
      disposition->insertWidget(disposition->count() - 1, ligne);
      lignes.push_back(ligne);
    }
  }
  if (liste) {
    // Widths are measured again on each call, kept lines included, so a longer value widens its
    // column on all of them.
    const t_largeursSaisie largeurs = largeursSaisie(*liste, colonnes, QFontMetrics(conteneur->font()));
    for (QWidget* ligne : lignes)
      for (QWidget* panneau : panneauxLigne(ligne)) {
        const int32_t i = tagSaisie(panneau);
        const size_t c = size_t(colonnes[size_t(i)]);
        remplirPanneauSaisie(panneau, *liste, *liste->get_ElemSailProductionDetails(i), largeurs.titres[c],
                             largeurs.valeurs[c], p_declencheur);
      }
  }
  conteneur->setUpdatesEnabled(true);
  if (p_enPlace) ScrollBoxItems->verticalScrollBar()->setValue(defilement);
  f_evenementsActifs = actifs;
}

// Takes the text of a field or combo box into its item, then recomputes and refills the form.
// Return, leaving an edited field and picking a choice all end here.
void TFormFabricSheet::ValiderSaisie(QWidget* p_controle) {
  t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
  if (!p_controle || !f_evenementsActifs || !liste) return;
  QLineEdit* edit = qobject_cast<QLineEdit*>(p_controle);
  auto* combo = qobject_cast<QComboBox*>(p_controle);
  if (combo) edit = combo->lineEdit();
  if (!edit) return;
  const int32_t k = tagSaisie(p_controle);
  // The red goes first, before any exit and before the refill: an editingFinished raised later for
  // the same typing then does not validate it twice.
  couleurTexte(edit, QApplication::palette().color(QPalette::Text));
  if (k < 0 || k >= liste->Count()) return;
  t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(k);
  const std::string texte = edit->text().toStdString();
  const bool refuse = e->f_datatype == t_ProductionDetailDataType::Numeric && !estValeurNumerique(texte);
  // Called with false as well, so an accepted text clears the mark of an earlier refusal. On a
  // refusal the item keeps its last value and nothing is recomputed.
  marquerNonNombre(edit, refuse);
  // A word in a numeric item would read as 0 in every formula that uses it.
  if (refuse) return;
  // A numeric item loses the blanks around it, so " 12.5 " is stored as "12.5"; other items keep
  // the text as typed.
  e->f_value = e->f_datatype == t_ProductionDetailDataType::Numeric ? Trim(texte) : texte;
  EvaluerDetailsProduction(true);
  // The refill follows the evaluation because other items' formulas may depend on this value.
  // Passing the control keeps its text from being rewritten under the user.
  ConstruireSaisieDetails(true, p_controle);
  f_voile->SetVoileModified(true);
}
