// The report window's production-details entry form: generated line and element panels
// over the sail's items, and their editing handlers.

#include "report/UnitFormFabricSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/curseur_attente.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"
#include "report/details/production_details.h"
#include "report/production_details_form.h"
#include "report/sail_variables.h"
#include "sail/element/UnitKProprietesVoile.h"
#include "sail/element/ke_voileSk.h"

namespace {

// Carries the item's index on lines, panels, check boxes, editors and locks, so handlers find
// their item through it. Title labels carry 0 and note texts 1 instead, which are not indexes.
constexpr const char* kTagSaisie = "trmTag";
constexpr const char* kLignePanneauSaisie = "LinePanel";
constexpr const char* kPanneauElementSaisie = "ElemPanel";
constexpr int kHauteurLigneSaisie = 26;
constexpr int kMargeSaisie = 4;
// More than decoration: the editingFinished handlers compare the text colour with this one to know
// whether an edit is still uncommitted.
const QColor kCouleurEditee(255, 0, 0);

// Gives nullptr without a sail, properties or list. The pointer stays owned by the properties, so
// handlers fetch it anew each time instead of keeping it.
t_ListeElemSailProductionDetails* listeSaisie(t_VoileSk* p_voile) {
  t_proprietesVoile* p = p_voile ? p_voile->ProprietesVoile() : nullptr;
  return p ? p->f_SailProductionDetails.get() : nullptr;
}

// -1 comes only from a null control. A control without the property reads as 0, which is also the
// first item's index, so each control passed here needs its tag.
int32_t tagSaisie(const QObject* p_controle) { return p_controle ? p_controle->property(kTagSaisie).toInt() : -1; }

// Red is in the lowest byte: 0x0000FF gives (255, 0, 0) and 0xFF0000 gives (0, 0, 255). Bits above
// the third byte are dropped.
QColor couleurDeTColor(uint32_t p_couleur) {
  return QColor(int(p_couleur & 0xFF), int((p_couleur >> 8) & 0xFF), int((p_couleur >> 16) & 0xFF));
}

void colorierPanneau(QWidget* pv_panneau, const t_ElemSailProductionDetails& p_e) {
  bool actif = true;
  QPalette palette = pv_panneau->palette();
  palette.setColor(QPalette::Window, couleurDeTColor(CouleurPanneauDetails(p_e, actif)));
  pv_panneau->setPalette(palette);
  // Without it a child widget does not paint its own Window colour and the parent's background
  // shows.
  pv_panneau->setAutoFillBackground(true);
  pv_panneau->setEnabled(actif);
}

void couleurTexte(QWidget* pv_controle, const QColor& p_couleur) {
  QPalette palette = pv_controle->palette();
  palette.setColor(QPalette::Text, p_couleur);
  pv_controle->setPalette(palette);
}

// The item's picture, or for a choice without one the picture of its chosen entry.
const t_Bitmap32* imageSaisie(const t_ListeElemSailProductionDetails& p_liste, const t_ElemSailProductionDetails& p_e) {
  if (p_e.f_picture) return p_e.f_picture.get();
  if (p_e.f_datatype != t_ProductionDetailDataType::List) return nullptr;
  const int32_t n = p_liste.f_listeComboElems.GetListIndexFromRef(p_e.f_comboRef);
  const t_comboElems* choix = n >= 0 ? p_liste.f_listeComboElems.get_comboElems(n) : nullptr;
  if (!choix) return nullptr;
  // The first entry equal to the value decides. The picture list may be shorter than the entry
  // list, so an entry beyond its end has no picture.
  for (int32_t j = 0; j < choix->f_ElemIDs.Count(); ++j)
    if (choix->f_ElemIDs[j] == p_e.f_value)
      return size_t(j) < choix->f_Pictures.size() ? choix->f_Pictures[size_t(j)].get() : nullptr;
  return nullptr;
}

}  // namespace

// Leaves out the lines marked "retire": deleteLater keeps them among the children until the event
// loop runs, and counting them would mix old and new controls with the same tags.
std::vector<QWidget*> TFormFabricSheet::LignesSaisie() const {
  std::vector<QWidget*> lignes;
  QWidget* conteneur = ScrollBoxItems->widget();
  for (QObject* o : conteneur->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && w->objectName() == kLignePanneauSaisie && !w->property("retire").toBool())
      lignes.push_back(w);
  return lignes;
}

// Rebuilds the whole form from the list in two passes: the first measures each column, the second
// creates the panels with these widths. Values typed but not yet committed are lost, since editors
// are filled from the items.
void TFormFabricSheet::ConstruireSaisieDetails(bool p_enPlace, QWidget* p_declencheur) {
  // The former value is put back at the end rather than true, so a caller that had switched events
  // off keeps them off. Meanwhile, hiding a focused editor can emit editingFinished, and
  // ValiderSaisie must not start another rebuild.
  const bool actifs = f_evenementsActifs;
  f_evenementsActifs = false;
  BusyCursor sablier;
  QWidget* conteneur = ScrollBoxItems->widget();
  auto* disposition = static_cast<QVBoxLayout*>(conteneur->layout());
  // Read before the lines go, because removing them shortens the scroll range.
  const int defilement = ScrollBoxItems->verticalScrollBar()->value();
  conteneur->setUpdatesEnabled(false);
  // The old lines go after the running handler: the triggering control may be one of them.
  for (QWidget* ligne : LignesSaisie()) {
    ligne->setProperty("retire", true);
    ligne->hide();
    disposition->removeWidget(ligne);
    ligne->deleteLater();
  }
  t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
  if (liste) {
    // One column number per list item, hidden ones included. It indexes the five-element arrays
    // below, so it must stay between 0 and 4.
    const std::vector<int32_t> colonnes = ColonnesSaisie(*liste);
    // Column widths in the title font.
    const QFontMetrics fm(conteneur->font());
    int32_t largeursTitres[5] = {0, 0, 0, 0, 0}, largeursValeurs[5] = {100, 100, 100, 100, 100};
    for (int32_t i = 0; i < liste->Count(); ++i) {
      const t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(i);
      // Category titles take the width of their line and would needlessly widen a column.
      if (!e || e->f_datatype == t_ProductionDetailDataType::CategoryTitle || e->Option_HiddenFromTemplate()) continue;
      const size_t c = size_t(colonnes[size_t(i)]);
      largeursTitres[c] = std::max(largeursTitres[c], fm.horizontalAdvance(QString::fromStdString(e->f_title)));
      // A note has a title in the column but no editor, so it does not count for the value width.
      if (e->f_datatype == t_ProductionDetailDataType::Note) continue;
      // A formula adds 24 pixels: a 120-pixel text counts as 144, and the editor is then 174 wide
      // with the 30 added later. Short texts stay at the minimum of 100.
      largeursValeurs[c] = std::max(largeursValeurs[c], fm.horizontalAdvance(QString::fromStdString(e->f_value)) +
                                                            (e->f_valueFormula.empty() ? 0 : 24));
    }
    QWidget* ligne = nullptr;
    QHBoxLayout* dispositionLigne = nullptr;
    for (int32_t i = 0; i < liste->Count(); ++i) {
      t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(i);
      if (!e || e->Option_HiddenFromTemplate()) continue;
      const bool categorie = e->f_datatype == t_ProductionDetailDataType::CategoryTitle;
      const size_t c = size_t(colonnes[size_t(i)]);
      // Column 0 opens a new line, so columns 0, 1, 2, 0 give a line of three panels and one of a
      // single panel. The second test covers a first shown item that is in another column.
      if (c == 0 || !ligne) {
        if (dispositionLigne) dispositionLigne->addStretch(1);
        ligne = new QWidget(conteneur);
        ligne->setObjectName(kLignePanneauSaisie);
        ligne->setProperty(kTagSaisie, i);
        ligne->setFixedHeight(kHauteurLigneSaisie);
        dispositionLigne = new QHBoxLayout(ligne);
        dispositionLigne->setContentsMargins(0, 0, 0, 0);
        dispositionLigne->setSpacing(1);
        // Inserted before the layout's last entry, which thus stays below the lines while they
        // keep the list's order.
        disposition->insertWidget(disposition->count() - 1, ligne);
      }
      auto* panneau = new QFrame(ligne);
      panneau->setObjectName(kPanneauElementSaisie);
      panneau->setProperty(kTagSaisie, i);
      colorierPanneau(panneau, *e);
      auto* l = new QHBoxLayout(panneau);
      l->setContentsMargins(kMargeSaisie, 1, kMargeSaisie, 1);
      auto* visible = new QCheckBox(panneau);
      visible->setObjectName("CheckBoxVisible");
      visible->setToolTip("Visible");
      visible->setProperty(kTagSaisie, i);
      // Set before the connection below, so loading the state does not run the handler and mark
      // the sail as modified.
      visible->setChecked(!e->Option_Hidden());
      visible->setVisible(!e->Option_NotPrintedFromTemplate());
      l->addWidget(visible);
      // The list and the index are looked up and checked when the box changes, since the form's
      // sail may no longer be the one it was built for.
      connect(visible, &QCheckBox::toggled, this, [this, visible] {
        if (!f_evenementsActifs) return;
        t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
        const int32_t k = tagSaisie(visible);
        if (!liste || k < 0 || k >= liste->Count()) return;
        t_ElemSailProductionDetails* e = liste->get_ElemSailProductionDetails(k);
        e->SetOption_Hidden(!visible->isChecked());
        colorierPanneau(visible->parentWidget(), *e);
        // A category carries its state to its items, which follow in turn.
        if (e->f_datatype == t_ProductionDetailDataType::CategoryTitle)
          for (int32_t j = k + 1; j < liste->Count(); ++j) {
            // With categories at 2 and 5, toggling 2 reaches items 3 and 4 and stops at 5.
            const t_ElemSailProductionDetails* suivant = liste->get_ElemSailProductionDetails(j);
            if (!suivant || suivant->f_datatype == t_ProductionDetailDataType::CategoryTitle) break;
            // setChecked emits toggled only on a real change, and then this same handler updates
            // that item. Items hidden from the template have no box here and keep their state.
            for (QWidget* ligne : LignesSaisie())
              for (QCheckBox* b : ligne->findChildren<QCheckBox*>("CheckBoxVisible"))
                if (tagSaisie(b) == j) b->setChecked(visible->isChecked());
          }
        f_voile->SetVoileModified(true);
      });
      if (categorie) {
        auto* titre = new QLabel(QString::fromStdString(e->f_title), panneau);
        QFont f = titre->font();
        f.setBold(true);
        f.setUnderline(true);
        titre->setFont(f);
        titre->setProperty(kTagSaisie, 0);
        l->addWidget(titre, 1);
        dispositionLigne->addWidget(panneau, 1);
        // A category has no editor, lock or picture, so the rest of the loop is skipped.
        continue;
      }
      auto* titre = new QLabel(QString::fromStdString(e->f_title), panneau);
      titre->setObjectName("LabelSaisieTitle");
      titre->setProperty(kTagSaisie, 0);
      titre->setFixedWidth(largeursTitres[c] + 10);
      l->addWidget(titre);
      // A computed value is open to typing only once its formula has been overridden by hand.
      const bool saisissable = e->f_valueFormula.empty() || e->f_ManualOverride;
      QWidget* valeur = nullptr;
      if (e->f_datatype == t_ProductionDetailDataType::Note) {
        auto* texte = new QLabel(QString::fromStdString(e->f_value), panneau);
        texte->setProperty(kTagSaisie, 1);
        l->addWidget(texte, 1);
      } else if (e->f_datatype == t_ProductionDetailDataType::Text) {
        auto* edit = new QLineEdit(panneau);
        edit->setObjectName("EditSaisie");
        edit->setText(QString::fromStdString(e->f_value));
        // textEdited comes from the user's typing, not from setText, so a freshly loaded value is
        // not taken for an edit.
        connect(edit, &QLineEdit::textEdited, this, [this, edit] {
          if (f_evenementsActifs && listeSaisie(f_voile)) couleurTexte(edit, kCouleurEditee);
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] { ValiderSaisie(edit); });
        // Qt emits this after returnPressed too. ValiderSaisie has by then reset the colour, so
        // Enter does not commit twice; leaving the field commits only a red text.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
          if (edit->palette().color(QPalette::Text) == kCouleurEditee) ValiderSaisie(edit);
        });
        valeur = edit;
      } else {
        auto* combo = new QComboBox(panneau);
        combo->setObjectName("ComboBoxSaisie");
        combo->setEditable(true);
        TStringList choix;
        liste->f_listeComboElems.FillStringsWithComboElems(choix, e->f_comboRef);
        for (int32_t j = 0; j < choix.Count(); ++j) combo->addItem(QString::fromStdString(choix[j]));
        // Must follow the addItem calls: the first entry added to an empty combo becomes current
        // and puts its own text in the edit field.
        combo->setEditText(QString::fromStdString(e->f_value));
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, combo] {
          if (f_evenementsActifs && listeSaisie(f_voile)) couleurTexte(combo->lineEdit(), kCouleurEditee);
        });
        // Choosing from the list does not emit textEdited, so the text is not red and the choice
        // has to be committed here.
        connect(combo, &QComboBox::activated, this, [this, combo] { ValiderSaisie(combo); });
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this, [this, combo] { ValiderSaisie(combo); });
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this, [this, combo] {
          if (combo->lineEdit()->palette().color(QPalette::Text) == kCouleurEditee) ValiderSaisie(combo);
        });
        valeur = combo;
      }
      if (valeur) {
        valeur->setProperty(kTagSaisie, i);
        valeur->setFixedWidth(largeursValeurs[c] + 30);
        valeur->setEnabled(saisissable);
        l->addWidget(valeur);
      }
      if (!e->f_valueFormula.empty()) {
        auto* verrou = new QToolButton(panneau);
        verrou->setObjectName("SpeedButtonAllowManual");
        verrou->setToolTip("Unlock to set a custom value");
        verrou->setCheckable(true);
        // Pressed means locked, that is, the formula gives the value; the handler stores the
        // opposite in f_ManualOverride.
        verrou->setChecked(!e->f_ManualOverride);
        verrou->setProperty(kTagSaisie, i);
        connect(verrou, &QToolButton::clicked, this, [this, verrou] {
          t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
          const int32_t k = tagSaisie(verrou);
          if (!f_evenementsActifs || !liste || k < 0 || k >= liste->Count()) return;
          // The flag changes first, so that the evaluation and then the rebuilt line take it into
          // account. The rebuild retires this very button, which survives until the event loop
          // because of deleteLater.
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
      const t_Bitmap32* bitmap = imageSaisie(*liste, *e);
      QImage qimage;
      // Without a bitmap, or when the conversion fails, qimage stays null and the label is hidden
      // below.
      if (bitmap && CopyBitmap32ToGraphic(*bitmap, qimage))
        image->setPixmap(QPixmap::fromImage(qimage).scaled(image->size(), Qt::KeepAspectRatio));
      image->setVisible(!qimage.isNull() && panneau->isEnabled());
      l->addWidget(image);
      dispositionLigne->addWidget(panneau);
    }
    // The loop ends a line's stretch when the next line opens, so the last one gets it here.
    if (dispositionLigne) dispositionLigne->addStretch(1);
  }
  (void)p_declencheur;
  conteneur->setUpdatesEnabled(true);
  if (p_enPlace) ScrollBoxItems->verticalScrollBar()->setValue(defilement);
  f_evenementsActifs = actifs;
}

// Commits the text of an editor: stores it in the item, evaluates again, then rebuilds the form.
// After the rebuild p_controle is hidden and awaits deletion.
void TFormFabricSheet::ValiderSaisie(QWidget* p_controle) {
  t_ListeElemSailProductionDetails* liste = listeSaisie(f_voile);
  if (!p_controle || !f_evenementsActifs || !liste) return;
  QLineEdit* edit = qobject_cast<QLineEdit*>(p_controle);
  auto* combo = qobject_cast<QComboBox*>(p_controle);
  // A combo keeps its tag on itself but its text and colour on its inner line edit, hence the two
  // separate pointers.
  if (combo) edit = combo->lineEdit();
  if (!edit) return;
  const int32_t k = tagSaisie(p_controle);
  // Reset before anything else, so a late editingFinished from this editor no longer finds a red
  // text.
  couleurTexte(edit, QApplication::palette().color(QPalette::Text));
  if (k < 0 || k >= liste->Count()) return;
  // Stored as typed, with no conversion even for a numeric item, and before the evaluation so that
  // formulas can use it.
  liste->get_ElemSailProductionDetails(k)->f_value = edit->text().toStdString();
  EvaluerDetailsProduction(true);
  ConstruireSaisieDetails(true, p_controle);
  f_voile->SetVoileModified(true);
}
