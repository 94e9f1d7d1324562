/*
 * Builds and drives the sail-spec pages of a measurement window, and moves measurement values
 * between a sheet and its input fields. A page model holds rows, texts, choices and visibility; a
 * full fill rebuilds the tabs from it, while a refresh re-applies it to the existing widgets. User
 * edits go back to the model through signal handlers, and a new combo choice triggers a refresh
 * and scrolls to its row. A shared event filter handles hover pictures, combo popups, clicks and
 * the wheel. The derived class adds the measurement fields, their unit captions, and the reading,
 * writing and checking of a whole sheet.
 */
#include "measure/window/UnitFormGeometry.h"

#include <algorithm>
#include <cmath>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "foundation/scalar_lists.h"
#include "measure_model/UnitPriseCotesBase.h"
#include "measure/sheets/champs_feuille.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/forms/geometry_units.h"
#include "measure/window/combo_hint_hook.h"
#include "measure/window/sail_window_helpers.h"
#include "platform/dialogs.h"
#include "platform/text_basics.h"
#include "platform/image_decode.h"

namespace {

// Dynamic property that ties a row, its label and its input to a parameter index; handlers read it
// back through paramDe instead of keeping a widget-to-parameter map.
constexpr const char* kProprieteParam = "trimoraParam";
constexpr int kDureeDefilementMs = 300;  // stands for the ten paced steps of the original scroll

// The constant holds red in its low byte, then green, then blue, the reverse of Qt's own packed
// order. A value of 0x102030 would give red 0x30, green 0x20 and blue 0x10.
QColor couleurPanneauGeo() {
  return QColor(int(kCouleurPanneauGeometry & 0xFF), int((kCouleurPanneauGeometry >> 8) & 0xFF),
                int((kCouleurPanneauGeometry >> 16) & 0xFF));
}

QWidget* panneauColore(QWidget* p_parent, int p_largeur, int p_hauteur) {
  auto* panneau = new QWidget(p_parent);
  // Without auto-fill a plain child widget ignores the Window colour of its palette and lets its
  // parent show through.
  panneau->setAutoFillBackground(true);
  QPalette palette = panneau->palette();
  palette.setColor(QPalette::Window, couleurPanneauGeo());
  panneau->setPalette(palette);
  panneau->resize(p_largeur, p_hauteur);
  return panneau;
}

// Gives the CRLF form that the model keeps for memo texts. Existing CRs are dropped first, so
// "a\nb" and "a\r\nb" both come out as "a\r\nb" and no CR is ever doubled.
std::string versCrLf(const QString& p_texte) {
  std::string sortie;
  for (char c : p_texte.toStdString()) {
    if (c == '\r') continue;
    if (c == '\n') sortie += "\r\n";
    else sortie += c;
  }
  return sortie;
}

// Inverse of versCrLf for text shown in a widget: each CRLF pair becomes a single LF.
QString depuisCrLf(const std::string& p_texte) {
  QString texte = QString::fromStdString(p_texte);
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texte;
}

}  // namespace

// Returns a null pixmap when a dimension is not positive or the buffer length differs from width *
// height * 4; a 10 x 5 bitmap must hold exactly 200 elements. Callers rely on isNull() to tell
// that there is no picture.
QPixmap PixmapDeBitmap32(const t_Bitmap32& p_bitmap) {
  if (p_bitmap.Width <= 0 || p_bitmap.Height <= 0 ||
      p_bitmap.Pixels.size() != size_t(p_bitmap.Width) * size_t(p_bitmap.Height) * 4)
    return QPixmap();
  // QImage only wraps the caller's buffer here, so the copy gives the pixels their own storage
  // before the pixmap is made.
  QImage image(p_bitmap.Pixels.data(), p_bitmap.Width, p_bitmap.Height, p_bitmap.Width * 4, QImage::Format_ARGB32);
  return QPixmap::fromImage(image.copy());
}

TFormGeometry::TFormGeometry(QWidget* p_parent, double p_dpiLogique) : QWidget(p_parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("FormGeometry"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  double dpi = p_dpiLogique;
  // A zero or negative DPI means "use the primary screen"; if there is no screen either, the value
  // goes to EchelleDepuisDpi as it was given.
  if (dpi <= 0 && QGuiApplication::primaryScreen()) dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
  f_scale = EchelleDepuisDpi(dpi);
  // The model takes the scale at construction, so f_scale has to be computed first.
  f_modele = t_geometryPageModel(f_scale);
  LabelComment = new QLabel(QStringLiteral("LabelComment"), this);
  LabelComment->hide();
  Image32ParameterHintImage = new QLabel(this);
  Image32ParameterHintImage->hide();
  TBXToolWindowInfosMesures = new QWidget(this, Qt::Tool);
  TBXToolWindowInfosMesures->setWindowTitle(QStringLiteral("Measurement tips"));
  TBXToolWindowInfosMesures->hide();
  ImageSketch = new QLabel(TBXToolWindowInfosMesures);
  f_animation = new QVariantAnimation(this);
  f_animation->setDuration(kDureeDefilementMs);
  f_animation->setEasingCurve(QEasingCurve::InOutSine);
  // Each animation step moves the bar of whichever box f_boiteAnimee names at that moment;
  // defilerVersLigne sets it before starting.
  connect(f_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    if (f_boiteAnimee) f_boiteAnimee->verticalScrollBar()->setValue(v.toInt());
  });
}

TFormGeometry::~TFormGeometry() = default;

// Returns the parameter index stored on the control, or -1 when the pointer is null or the
// property was never set, as on section headers. Callers treat a negative result as "not a
// parameter".
int32_t TFormGeometry::paramDe(const QWidget* p_control) const {
  const QVariant v = p_control ? p_control->property(kProprieteParam) : QVariant();
  return v.isValid() ? v.toInt() : -1;
}

// Without p_refresh, drops the old tabs, fills the model and creates new widgets. With p_refresh,
// keeps the widgets and only recomputes the model, so the combo whose signal started the refresh
// is not deleted under its own handler. Both paths end in synchroniserWidgets, which places and
// fills the rows.
void TFormGeometry::CreateAndFillSailSpecInterface(QTabWidget* p_parent, int32_t p_OriginTop, int32_t p_OriginLeft,
                                                   bool p_refresh, const TStringList* p_TempValues,
                                                   std::string& p_errors) {
  if (!p_parent) return;
  const int32_t pageActive = p_parent->currentIndex();
  // A refresh is valid only for the tab widget of the last full build, since the widget lists
  // belong to it.
  if (p_refresh && p_parent != f_CurrentParentControl) return;
  const TStringList vide;
  const TStringList& stockees = f_geometry ? f_geometry->f_SailSpecValues : vide;
  const t_SailSpec* spec = f_geometry ? f_geometry->f_SailSpec : nullptr;
  if (!p_refresh) {
    f_CurrentParentControl = p_parent;
    f_CurrentOriginTop = p_OriginTop;
    f_CurrentOriginLeft = p_OriginLeft;
    // The hover picture and comment may sit on a page about to go.
    for (QLabel* l : {LabelComment, Image32ParameterHintImage}) {
      l->hide();
      l->setParent(this);
    }
    // Tab 0 is kept, as it is not one of the generated pages. removeTab does not delete the page,
    // so it is deleted explicitly, and its rows go with it.
    while (p_parent->count() > 1) {
      QWidget* page = p_parent->widget(p_parent->count() - 1);
      p_parent->removeTab(p_parent->count() - 1);
      delete page;
    }
    // These lists hold raw pointers into the pages just deleted, so they are emptied before
    // anything can walk them again.
    f_ListeSailSpecComponents.clear();
    f_ListeSailSpecPanels.clear();
    f_listeScrollBoxes.clear();
    f_contenusPages.clear();
    f_modele.CreateAndFill(spec, f_listeSailSpec, stockees, p_OriginTop, p_OriginLeft, false, p_TempValues,
                           p_errors);
    // Must come after the model is filled: the widgets are created from its pages, panels and
    // entries.
    construireWidgets(p_parent);
  } else {
    f_modele.CreateAndFill(spec, f_listeSailSpec, stockees, p_OriginTop, p_OriginLeft, true, p_TempValues,
                           p_errors);
  }
  synchroniserWidgets();
  if (p_refresh && pageActive >= 0 && pageActive < p_parent->count()) p_parent->setCurrentIndex(pageActive);
}

// Creates one scroll area per model page, then one coloured panel per model row with its label,
// optional mark and unit, and input. Positions and values are left to synchroniserWidgets. Panels
// are stored in model order and inputs by parameter index, and the other methods depend on both
// orders.
void TFormGeometry::construireWidgets(QTabWidget* p_parent) {
  // The spec is null when there are no entries. It is dereferenced below only for rows that are
  // not headers, so such a row requires a loaded geometry and spec.
  const t_SailSpec* spec = f_modele.Saisies().empty() || !f_geometry ? nullptr : f_geometry->f_SailSpec;
  for (const t_geoPage& page : f_modele.Pages()) {
    auto* boite = new QScrollArea();
    boite->setFrameShape(QFrame::NoFrame);
    boite->setWidgetResizable(false);
    boite->setFocusPolicy(Qt::StrongFocus);
    auto* contenu = new QWidget();
    contenu->setAutoFillBackground(true);
    QPalette palette = contenu->palette();
    palette.setColor(QPalette::Window, Qt::white);
    contenu->setPalette(palette);
    contenu->setObjectName(QStringLiteral("fond"));
    // The band and its object name matter later: synchroniserWidgets finds it by "bande" among the
    // direct children to stretch it to the page height.
    panneauColore(contenu, f_modele.S(kLargeurPanneauPageGeometry), 10)->setObjectName(QStringLiteral("bande"));
    boite->setWidget(contenu);
    // Wheel events may reach either the viewport or the area itself, and RoulerBoite accepts both,
    // so both are watched.
    boite->viewport()->installEventFilter(this);
    boite->installEventFilter(this);
    p_parent->addTab(boite, QString::fromStdString(page.nom));
    f_listeScrollBoxes.push_back(boite);
    f_contenusPages.push_back(contenu);
  }
  // Sized to all the entries and filled with null, so an entry without a row stays null; loops
  // over this list have to allow for that.
  f_ListeSailSpecComponents.assign(f_modele.Saisies().size(), nullptr);
  const int32_t hauteurLigne = f_modele.S(kHauteurLigneGeometry);
  const int32_t largeurLigne = f_modele.S(kLargeurLigneGeometry);
  for (const t_geoPanneau& p : f_modele.Panneaux()) {
    QWidget* contenu = f_contenusPages[size_t(p.page)];
    QWidget* panneau = panneauColore(contenu, largeurLigne, p.hauteur);
    panneau->installEventFilter(this);
    f_ListeSailSpecPanels.push_back(panneau);
    // A header gets a bold underlined caption and no parameter property, and is already in the
    // panel list, which keeps that list in step with the model's panels.
    if (p.entete) {
      auto* label = new QLabel(QString::fromStdString(p.legende), panneau);
      QFont police = label->font();
      police.setBold(true);
      police.setUnderline(true);
      label->setFont(police);
      label->setGeometry(4, 0, f_modele.S(340), hauteurLigne);
      label->installEventFilter(this);
      continue;
    }
    panneau->setProperty(kProprieteParam, p.param);
    const t_SailSpecParam& param = *spec->f_ListeParams.GetParam(p.param);
    const t_geoSaisie& saisie = f_modele.Saisies()[size_t(p.param)];
    // The parameter's name stands in when it has no caption.
    auto* label = new QLabel(QString::fromStdString(param.f_Caption.empty() ? param.f_Name : param.f_Caption),
                             panneau);
    label->setProperty(kProprieteParam, p.param);
    label->move(8, 4);
    label->installEventFilter(this);
    if (param.f_Mandatory) {
      auto* etoile = new QLabel(QStringLiteral("*"), panneau);
      QFont police = etoile->font();
      police.setBold(true);
      etoile->setFont(police);
      etoile->setStyleSheet(QStringLiteral("color: red"));
      etoile->move(largeurLigne - 6, 4);
    }
    const int32_t gauche = f_modele.S(kGaucheSaisieGeometry);
    int32_t largeur = f_modele.S(kLargeurSaisieGeometry);
    // With a unit the input is narrower, and the unit label starts 8 pixels after its right edge.
    if (!saisie.unite.empty()) {
      largeur = f_modele.S(kLargeurSaisieUniteGeometry);
      auto* unite = new QLabel(QString::fromStdString(saisie.unite), panneau);
      unite->move(gauche + largeur + 8, 4);
    }
    QWidget* entree = nullptr;
    if (param.f_Kind == kSailSpecKindChoix) {
      auto* combo = new QComboBox(panneau);
      combo->setMaxVisibleItems(20);
      combo->setGeometry(gauche, 0, largeur, hauteurLigne - 2);
      // activated fires only on a user's choice, so refilling the combo from code does not come
      // back here. The model must receive the new index before ProcOnComboChange, which reads all
      // values from the model.
      connect(combo, &QComboBox::activated, this, [this, combo](int index) {
        f_modele.SetItemIndex(paramDe(combo), index);
        ProcOnComboChange(combo);
      });
      combo->view()->installEventFilter(this);
      // Without mouse tracking the view would emit entered only while a button is held down.
      combo->view()->setMouseTracking(true);
      // Passes the hovered row's picture and comment to the hook. Both lists are filled by
      // OnComboDropDown when the popup shows; a row beyond their end gets a null picture and an
      // empty comment.
      connect(combo->view(), &QAbstractItemView::entered, this, [this, combo](const QModelIndex& index) {
        const auto& crochet = ComboItemHintHook();
        if (!crochet) return;
        const size_t i = size_t(index.row());
        const QPixmap image = i < f_comboItemsBitmapList.size() ? f_comboItemsBitmapList[i] : QPixmap();
        const std::string commentaire = i < f_comboItemsComments.size() ? f_comboItemsComments[i] : std::string();
        crochet(*combo, index.row(), image, commentaire);
      });
      entree = combo;
    } else if (param.f_Kind == kSailSpecKindMemo) {
      auto* memo = new QPlainTextEdit(panneau);
      memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      const int32_t elargi = f_modele.S(kElargissementMemoGeometry);
      // Widens the memo to the left only: the right edge stays at gauche + largeur. Its height
      // spans three rows less 6 pixels, so a row height of 22 would give 60.
      memo->setGeometry(gauche - elargi, 0, largeur + elargi, 3 * hauteurLigne - 6);
      connect(memo, &QPlainTextEdit::textChanged, this,
              [this, memo] { f_modele.SetTexte(paramDe(memo), versCrLf(memo->toPlainText())); });
      entree = memo;
    } else {
      auto* edit = new QLineEdit(panneau);
      edit->setGeometry(gauche, 0, largeur, hauteurLigne - 2);
      connect(edit, &QLineEdit::textEdited, this,
              [this, edit](const QString& t) { f_modele.SetTexte(paramDe(edit), t.toStdString()); });
      entree = edit;
    }
    entree->setProperty(kProprieteParam, p.param);
    entree->installEventFilter(this);
    if (!param.f_Hint.empty()) entree->setToolTip(QString::fromStdString(param.f_Hint));
    f_ListeSailSpecComponents[size_t(p.param)] = entree;
  }
}

// Copies the model's state to the existing widgets: panel positions and visibility, input
// contents, then page sizes. It can be run repeatedly, and it is what makes a refresh visible.
void TFormGeometry::synchroniserWidgets() {
  const auto& panneaux = f_modele.Panneaux();
  for (size_t i = 0; i < panneaux.size() && i < f_ListeSailSpecPanels.size(); ++i) {
    QWidget* panneau = f_ListeSailSpecPanels[i];
    panneau->move(panneaux[i].left, panneaux[i].top);
    panneau->setVisible(panneaux[i].visible);
  }
  for (size_t i = 0; i < f_ListeSailSpecComponents.size(); ++i) {
    QWidget* entree = f_ListeSailSpecComponents[i];
    if (!entree) continue;
    const t_geoSaisie& saisie = f_modele.Saisies()[i];
    // A memo emits textChanged for changes made by code too; unblocked, filling it would write
    // back into the model while the model is being read.
    const QSignalBlocker bloque(entree);
    if (auto* combo = qobject_cast<QComboBox*>(entree)) {
      combo->clear();
      for (const std::string& item : saisie.items) combo->addItem(QString::fromStdString(item));
      // An itemIndex of -1 leaves the combo without a selection.
      combo->setCurrentIndex(saisie.itemIndex);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(entree)) {
      // The memo is compared in CRLF form, as the model stores it. Rewriting only on a difference
      // matters because setPlainText resets the cursor and undo history, which would disturb a
      // user whose text has not changed.
      if (versCrLf(memo->toPlainText()) != saisie.texte) memo->setPlainText(depuisCrLf(saisie.texte));
    } else if (auto* edit = qobject_cast<QLineEdit*>(entree)) {
      if (edit->text().toStdString() != saisie.texte) edit->setText(QString::fromStdString(saisie.texte));
    }
    entree->setVisible(saisie.visible);
  }
  for (size_t p = 0; p < f_contenusPages.size() && p < f_modele.Pages().size(); ++p) {
    QWidget* contenu = f_contenusPages[p];
    // One extra row height is left under the content. The band is stretched to the same height, so
    // the colour reaches the bottom of the page.
    const int32_t hauteur = f_modele.Pages()[p].hauteurContenu + f_modele.S(kHauteurLigneGeometry);
    contenu->resize(f_modele.S(kLargeurPanneauPageGeometry) + 200, hauteur);
    if (auto* bande = contenu->findChild<QWidget*>(QStringLiteral("bande"), Qt::FindDirectChildrenOnly))
      bande->resize(f_modele.S(kLargeurPanneauPageGeometry), hauteur);
  }
}

void TFormGeometry::FillSailSpecValues(TStringList& p_listeValues, t_liste_Boolean* p_listeParamsVisibleOut) const {
  f_modele.FillSailSpecValues(p_listeValues, p_listeParamsVisibleOut);
}

// Keys and texts are paired by position, so they are accepted only when both lists are given with
// equal counts; otherwise both are cleared. ApplyHints runs in either case.
void TFormGeometry::set_Hints(const TStringList* p_HintsFields, const TStringList* p_HintsValues) {
  if (p_HintsFields && p_HintsValues && p_HintsFields->Count() == p_HintsValues->Count()) {
    f_HintsFields = *p_HintsFields;
    f_HintsValues = *p_HintsValues;
  } else {
    f_HintsFields.Clear();
    f_HintsValues.Clear();
  }
  ApplyHints();
}

// Changes the tooltip only when the key is found; an unknown key leaves the present tooltip in
// place.
void TFormGeometry::SetHintFromKey(QWidget* p_control, const std::string& p_key) {
  std::string texte;
  if (p_control && TexteHintDeCle(f_HintsFields, f_HintsValues, p_key, texte))
    p_control->setToolTip(QString::fromStdString(texte));
}

int32_t TFormGeometry::GetInfosTrmParamValue(float& pv_value, const std::string& p_name1, const std::string& p_name2,
                                             const std::string& p_name3, const std::string& p_name4,
                                             const TStringList& p_names, const TStringList& p_values,
                                             const t_listeTypeMesure& p_kinds, const t_listeUniteMesure& p_units) {
  // The leading :: selects the free function; without it the call would resolve to this member and
  // recurse forever.
  return ::GetInfosTrmParamValue(pv_value, p_name1, p_name2, p_name3, p_name4, p_names, p_values, p_kinds,
                                 p_units);
}

// Takes the current values out of the model and hands them back as temporary values for the
// refresh, so entries not yet saved to the sheet are taken into account. Errors from this pass are
// dropped. Scrolling comes last because the refresh may have moved the row.
void TFormGeometry::ProcOnComboChange(QComboBox* p_combo) {
  TStringList valeurs;
  FillSailSpecValues(valeurs, nullptr);
  std::string ignorees;
  CreateAndFillSailSpecInterface(f_CurrentParentControl, f_CurrentOriginTop, f_CurrentOriginLeft, true, &valeurs,
                                 ignorees);
  if (p_combo) defilerVersLigne(p_combo->parentWidget());
}

// Scrolls the page holding the row towards it with an animation; a row outside the generated pages
// is ignored.
void TFormGeometry::defilerVersLigne(QWidget* p_row) {
  if (!p_row) return;
  QScrollArea* boite = nullptr;
  for (QScrollArea* b : f_listeScrollBoxes)
    if (b->widget() && b->widget()->isAncestorOf(p_row)) boite = b;
  if (!boite) return;
  QScrollBar* barre = boite->verticalScrollBar();
  const int32_t position = barre->value();
  // Row top relative to the visible area: a row at 500 in the content with the bar at 300 gives
  // 200.
  const int32_t haut = p_row->mapTo(boite->widget(), QPoint(0, 0)).y() - position;
  // Capped at the bar's maximum so that the stored target is a position the bar can really reach.
  f_cibleDefilement = std::min(CibleDefilementLigne(haut, position, boite->viewport()->height()), barre->maximum());
  // Stopped before the box is switched, or steps left from an earlier scroll could move the new
  // box.
  f_animation->stop();
  f_boiteAnimee = boite;
  f_animation->setStartValue(position);
  f_animation->setEndValue(f_cibleDefilement);
  f_animation->start();
}

// Ends a running scroll at once by jumping to its target, since stop() alone would leave the bar
// halfway. Does nothing when no scroll is running.
void TFormGeometry::FinirDefilement() {
  if (f_animation->state() == QAbstractAnimation::Running) {
    f_animation->stop();
    if (f_boiteAnimee) f_boiteAnimee->verticalScrollBar()->setValue(f_cibleDefilement);
  }
}

// Shows the picture and comment for the hovered input to the right of its row. For a combo they
// come from the selected option; a parameter picture is the fallback. A null control gives index
// -1 and returns early.
void TFormGeometry::ProcOnMouseEnter(QWidget* p_input) {
  const int32_t i = paramDe(p_input);
  if (i < 0 || !f_geometry || !f_geometry->f_SailSpec || i >= f_geometry->f_SailSpec->f_ListeParams.Count()) return;
  t_SailSpecParam& param = *f_geometry->f_SailSpec->f_ListeParams.GetParam(i);
  LabelComment->hide();
  // Aligns on the row panel when the parent is one, recognised by its parameter property, and
  // otherwise on the input itself.
  QWidget* ligne = p_input->parentWidget() && p_input->parentWidget()->property(kProprieteParam).isValid()
                       ? p_input->parentWidget()
                       : p_input;
  std::string commentaire;
  QPixmap image;
  if (auto* combo = qobject_cast<QComboBox*>(p_input)) {
    // Looked up by text rather than by combo index, because the combo's items need not match the
    // parameter's options one for one.
    const int32_t o = param.OptionValues().IndexOf(combo->currentText().toStdString());
    if (o >= 0) {
      std::string c = param.OptionComments()[o];
      const auto debut = c.find_first_not_of(" \t\r\n");
      // Trims blanks and line ends at both ends; a comment made only of these becomes empty and
      // shows no label.
      commentaire = debut == std::string::npos ? std::string() : c.substr(debut, c.find_last_not_of(" \t\r\n") - debut + 1);
      image = PixmapDeBitmap32(param.OptionPicture(o));
    }
  }
  if (image.isNull() && !param.f_PictureName.empty()) image = PixmapDeBitmap32(param.f_Picture);
  QWidget* parent = ligne->parentWidget() ? ligne->parentWidget() : this;
  const int32_t gauche = ligne->x() + ligne->width() + f_modele.S(10);
  if (!image.isNull()) {
    Image32ParameterHintImage->setParent(parent);
    Image32ParameterHintImage->setPixmap(image);
    Image32ParameterHintImage->resize(image.size());
    // Centres the picture 10 pixels below the row's top, but never above the page. A 100-pixel
    // picture beside a row at y = 200 lands at 160; beside one at y = 30 it would be at -10, so it
    // goes to 0.
    Image32ParameterHintImage->move(gauche, std::max(0, ligne->y() + 10 - int(std::lrint(image.height() / 2.0))));
    Image32ParameterHintImage->show();
    if (!commentaire.empty()) {
      // Changing the parent hides a widget, so show() has to come after it. adjustSize has to
      // follow setText for the label to fit the new comment.
      LabelComment->setParent(parent);
      LabelComment->setText(QString::fromStdString(commentaire));
      LabelComment->adjustSize();
      LabelComment->move(Image32ParameterHintImage->x(),
                         Image32ParameterHintImage->y() + Image32ParameterHintImage->height() + 4);
      LabelComment->show();
    }
  } else {
    Image32ParameterHintImage->hide();
    if (!commentaire.empty()) {
      LabelComment->setParent(parent);
      LabelComment->setText(QString::fromStdString(commentaire));
      LabelComment->adjustSize();
      LabelComment->move(gauche, std::max(0, ligne->y() + 10 - int(std::lrint(LabelComment->height() / 2.0))));
      LabelComment->show();
    }
  }
}

// Releasing the mouse over a parameter's label with Shift held shows the parameter's internal
// name, which its caption may hide.
void TFormGeometry::ProcOnMouseUpLabel(QLabel* p_label, bool p_shift) {
  const int32_t i = paramDe(p_label);
  if (!p_shift || i < 0 || !f_geometry || !f_geometry->f_SailSpec) return;
  if (i < f_geometry->f_SailSpec->f_ListeParams.Count())
    ShowMessage(f_geometry->f_SailSpec->f_ListeParams.GetParam(i)->f_Name);
}

// Walks up from the control and focuses the nearest enclosing scroll area. JvScrollBoxMouseWheel
// scrolls only a focused box, so this is what turns wheel scrolling on.
void TFormGeometry::ProcOnClickSetFocusToParentScrollBox(QWidget* p_control) {
  for (QWidget* w = p_control; w; w = w->parentWidget())
    if (auto* boite = qobject_cast<QScrollArea*>(w)) {
      boite->setFocus();
      return;
    }
}

void TFormGeometry::OnComboDropDown(QComboBox* p_combo) {
  // Cleared before the checks, so an early return leaves no comments or pictures from another
  // combo.
  f_comboItemsComments.clear();
  f_comboItemsBitmapList.clear();
  const int32_t i = paramDe(p_combo);
  if (i < 0 || !f_geometry || !f_geometry->f_SailSpec || i >= f_geometry->f_SailSpec->f_ListeParams.Count()) return;
  t_SailSpecParam& param = *f_geometry->f_SailSpec->f_ListeParams.GetParam(i);
  // By the combo's items, so that a shared list's values or a hidden option keep in step.
  for (int32_t item = 0; item < p_combo->count(); ++item) {
    const int32_t o = param.OptionValues().IndexOf(p_combo->itemText(item).toStdString());
    // An item unknown to the parameter still gets an empty entry, which keeps list index equal to
    // row number.
    f_comboItemsComments.push_back(o >= 0 ? param.OptionComments()[o] : std::string());
    f_comboItemsBitmapList.push_back(o >= 0 ? PixmapDeBitmap32(param.OptionPicture(o)) : QPixmap());
  }
}

// Row -1 with no picture or comment tells the hook that no item is hovered any longer.
void TFormGeometry::OnComboCloseUp(QComboBox* p_combo) {
  if (const auto& crochet = ComboItemHintHook(); crochet && p_combo) crochet(*p_combo, -1, QPixmap(), std::string());
}

// Scrolls by single steps, up for positive p_lines and down for negative, or sideways with Shift.
// Returns false when the box lacks focus, so the caller can pass the event on.
bool TFormGeometry::JvScrollBoxMouseWheel(QScrollArea* p_box, int32_t p_lines, bool p_shift) {
  if (!p_box || !p_box->hasFocus()) return false;
  QScrollBar* barre = p_shift ? p_box->horizontalScrollBar() : p_box->verticalScrollBar();
  const int32_t n = p_lines < 0 ? -p_lines : p_lines;
  for (int32_t k = 0; k < n; ++k)
    barre->triggerAction(p_lines > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
  return true;
}

// Handles the event only if it was sent to this box or its viewport. The event must already be
// known to be a wheel event, as the cast is unchecked.
bool TFormGeometry::RoulerBoite(QScrollArea* p_boite, QObject* p_objet, QEvent* p_event) {
  if (!p_boite || (p_objet != p_boite && p_objet != p_boite->viewport())) return false;
  auto* roue = static_cast<QWheelEvent*>(p_event);
  // One notch is 120 units: a delta of 240 with 3 lines per notch gives 6 lines.
  const int32_t lignes = roue->angleDelta().y() / 120 * QApplication::wheelScrollLines();
  return JvScrollBoxMouseWheel(p_boite, lignes, roue->modifiers() & Qt::ShiftModifier);
}

// Tells whether the control lies inside one of the generated pages, by comparing each ancestor
// with the known scroll boxes.
bool TFormGeometry::surPageCommande(const QWidget* p_control) const {
  for (const QWidget* w = p_control; w; w = w->parentWidget())
    if (std::find(f_listeScrollBoxes.begin(), f_listeScrollBoxes.end(), w) != f_listeScrollBoxes.end()) return true;
  return false;
}

bool TFormGeometry::eventFilter(QObject* p_objet, QEvent* p_event) {
  auto* widget = qobject_cast<QWidget*>(p_objet);
  switch (p_event->type()) {
    case QEvent::Enter:
      // Labels and rows carry the parameter property too, so the list lookup limits the hover
      // display to the inputs themselves.
      if (widget && paramDe(widget) >= 0 && std::find(f_ListeSailSpecComponents.begin(),
                                                     f_ListeSailSpecComponents.end(), widget) !=
                                                f_ListeSailSpecComponents.end())
        ProcOnMouseEnter(widget);
      break;
    case QEvent::MouseButtonRelease:
      if (auto* label = qobject_cast<QLabel*>(p_objet)) {
        ProcOnMouseUpLabel(label, static_cast<QMouseEvent*>(p_event)->modifiers() & Qt::ShiftModifier);
        ProcOnClickSetFocusToParentScrollBox(label);
      } else if (widget && !qobject_cast<QAbstractItemView*>(widget->parentWidget()) && surPageCommande(widget)) {
        // The wheel then scrolls the page rather than turning a combo; a window's own edits keep
        // the focus the click gave them.
        ProcOnClickSetFocusToParentScrollBox(widget);
      }
      break;
    case QEvent::Show:
    case QEvent::Hide:
      // A combo's popup has no open or close signal here, so showing and hiding its view stand for
      // them. The Show case fills the item lists before any row can be hovered.
      for (QWidget* entree : f_ListeSailSpecComponents)
        if (auto* combo = qobject_cast<QComboBox*>(entree); combo && combo->view() == p_objet) {
          if (p_event->type() == QEvent::Show) OnComboDropDown(combo);
          else OnComboCloseUp(combo);
        }
      break;
    case QEvent::Wheel:
      // Returning true stops the scroll area from handling the same wheel turn itself, which would
      // scroll it twice.
      for (QScrollArea* boite : f_listeScrollBoxes)
        if (RoulerBoite(boite, p_objet, p_event)) return true;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(p_objet, p_event);
}

// ---- Sail input windows

TFormGeometryVoile::TFormGeometryVoile(QWidget* p_parent, double p_dpiLogique) : TFormGeometry(p_parent, p_dpiLogique) {}

TFormGeometryVoile::TFormGeometryVoile(QWidget* p_parent, double p_dpiLogique, const char* p_nom, const char* p_titre,
                                       int p_largeur, int p_hauteur, const char* p_identificateur)
    : TFormGeometryVoile(p_parent, p_dpiLogique) {
  setObjectName(QString::fromUtf8(p_nom));
  setWindowTitle(QString::fromUtf8(p_titre));
  resize(p_largeur, p_hauteur);
  f_identificateurGeo = p_identificateur;
}

TFormGeometryVoile::~TFormGeometryVoile() = default;

// Stretches the spacer so that the measurement column fills the window height. Until
// ConstruireEspaceur has run there is no spacer, and only the base sizing applies.
void TFormGeometryVoile::initSize(int32_t p_height) {
  TFormGeometry::initSize(p_height);
  if (!TBXAlignmentPanelSpacer) return;
  AjusterPanneaux();
  // Collapsed first so that the column is measured without the spacer's previous height, which
  // would otherwise distort the result.
  TBXAlignmentPanelSpacer->setFixedHeight(0);
  const int colonne = TBXAlignmentPanelMainContainer->sizeHint().height();
  const int haut = PageControl->tabBar()->isVisible() ? PageControl->tabBar()->sizeHint().height() : 0;
  // With a height of 600, a 24-pixel tab bar and a 400-pixel column, the spacer gets 600 - 24 - 4
  // - 400 = 172. It never falls below 10.
  TBXAlignmentPanelSpacer->setFixedHeight(std::max(10, p_height - haut - 4 - colonne));
  TBXAlignmentPanelMainContainer->adjustSize();
}

// A caption held by a button takes precedence over a label; an edit with neither gives an empty
// string.
QString TFormGeometryVoile::Legende(QWidget* p_edit) const {
  if (const auto it = f_boutonsLegende.find(p_edit); it != f_boutonsLegende.end()) return it->second->text();
  QLabel* legende = LegendeDe(p_edit);
  return legende ? legende->text() : QString();
}

QLabel* TFormGeometryVoile::LegendeDe(QWidget* p_edit) const {
  const auto it = f_legendes.find(p_edit);
  return it == f_legendes.end() ? nullptr : it->second;
}

void TFormGeometryVoile::showEvent(QShowEvent* p_event) {
  TFormGeometry::showEvent(p_event);
  // Captions carry the unit symbol, so they are brought up to date at each show.
  UpdateUnitCaptions();
}

bool TFormGeometryVoile::eventFilter(QObject* p_objet, QEvent* p_event) {
  // The measurement tab is not in the list of generated pages, so its wheel and clicks are handled
  // here. Its wheel uses a fixed 3 lines per notch; events not consumed go on to the base filter.
  if (f_boiteMesures && p_objet == f_boiteMesures->viewport()) {
    if (p_event->type() == QEvent::MouseButtonPress) {
      initSize(height());
    } else if (p_event->type() == QEvent::Wheel) {
      auto* roue = static_cast<QWheelEvent*>(p_event);
      if (JvScrollBoxMouseWheel(f_boiteMesures, roue->angleDelta().y() / 120 * 3,
                                roue->modifiers() & Qt::ShiftModifier))
        return true;
    }
  }
  return TFormGeometry::eventFilter(p_objet, p_event);
}

// Writes the sheet into the window: radio buttons, numeric fields, other controls, comment and
// identifier, then the sail-spec tabs. A null result from FeuilleDuGenre leaves the window
// untouched.
void TFormGeometryVoile::FillInterfaceWithGeometry(std::string& p_errors) {
  const t_PriseCotesChamps* g = FeuilleDuGenre(f_geometry);
  if (!g) return;
  {
    // The guard lives only for the direct writes; it is gone before the tabs are rebuilt and
    // ApresEcriture runs.
    t_gardeInterface garde(f_interfaceConnected);
    if (RadioButtonBoatMeasurements)
      (g->f_ISBOATMEASUREMENT == 1 ? RadioButtonBoatMeasurements : RadioButtonSailMeasurements)->setChecked(true);
    if (RadioButtonModeIJPE) (g->f_ModeIJPE == 1 ? RadioButtonModeIJPE : RadioButtonMeasurementMode)->setChecked(true);
    EcrireSaisies(*g);
    EcrireControles(*g);
    EcrireCommentaireEtIdentifiant(*g);
  }
  // A full rebuild with no temporary values, so the pages start from the values stored in the
  // sheet.
  CreateAndFillSailSpecInterface(PageControl, 0, 8, false, nullptr, p_errors);
  ApresEcriture();
}

// Reads the window into the given sheet. It serves both the real geometry and the draft of
// CheckInputValues, so it must write to p_feuille and not to f_geometry.
void TFormGeometryVoile::RemplirFeuille(t_PriseCotesOD& p_feuille) {
  t_PriseCotesChamps* f = FeuilleDuGenre(&p_feuille);
  if (!f) return;
  // A window without the choice writes sail measurements.
  f->f_ISBOATMEASUREMENT = RadioButtonBoatMeasurements && RadioButtonBoatMeasurements->isChecked() ? 1 : 0;
  // A window without this choice leaves the sheet's mode as it was.
  if (RadioButtonModeIJPE) f->f_ModeIJPE = RadioButtonModeIJPE->isChecked() ? 1 : 0;
  LireSaisies(*f);
  LireControles(*f);
  LireCommentaireEtIdentifiant(*f);
}

void TFormGeometryVoile::FillGeometryWithInterface() {
  if (f_geometry) RemplirFeuille(*f_geometry);
}

// Validates a draft filled from the window, so the real sheet stays unchanged whatever the
// outcome. The draft borrows the current spec, and the identifier is returned even when validation
// fails.
bool TFormGeometryVoile::CheckInputValues(std::string& p_errors, std::string& p_PCIdent) {
  std::unique_ptr<t_PriseCotesOD> brouillon = NouveauBrouillon();
  if (f_geometry) brouillon->f_SailSpec = f_geometry->f_SailSpec;
  RemplirFeuille(*brouillon);
  const bool valide = brouillon->IsValid(p_errors);
  p_PCIdent = brouillon->f_identificateur;
  return valide;
}

void TFormGeometryVoile::EcrireSaisies(const t_PriseCotesOD& p_feuille) {
  const t_unitesGeometrie& u = UnitesGeometrie();
  for (const auto& [edit, c] : f_saisies) {
    // Each bound edit stores a pointer to a member, so one loop serves every field; the angle flag
    // chooses between angle and length formatting.
    const double v = p_feuille.*c.champ;
    edit->setText(QString::fromStdString(c.angle ? AngleVersTexte(v, u) : LongueurVersTexte(v, u)));
  }
}

// Counterpart of EcrireSaisies: it must use the same units, or a value would change between
// writing and reading back.
void TFormGeometryVoile::LireSaisies(t_PriseCotesOD& p_feuille) const {
  const t_unitesGeometrie& u = UnitesGeometrie();
  for (const auto& [edit, c] : f_saisies) {
    const std::string texte = edit->text().toStdString();
    if (c.angle) TexteVersAngle(texte, u, p_feuille.*c.champ);
    else TexteVersLongueur(texte, u, p_feuille.*c.champ);
  }
}

void TFormGeometryVoile::EcrireCommentaireEtIdentifiant(const t_PriseCotesChamps& p_feuille) {
  QString memo = QString::fromStdString(p_feuille.f_COMMENT);
  memo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  MemoComment->setPlainText(memo);
  LabeledEditMeasurementID->setText(QString::fromStdString(p_feuille.f_identificateur));
}

void TFormGeometryVoile::LireCommentaireEtIdentifiant(t_PriseCotesChamps& p_feuille) {
  QString memo = MemoComment->toPlainText();
  // toPlainText separates lines with a bare LF, so this replacement cannot double a CR.
  memo.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  p_feuille.f_COMMENT = memo.toStdString();
  p_feuille.f_identificateur = Trim(LabeledEditMeasurementID->text().toStdString());
  // Sail-spec values come from the model, which the signal handlers keep current, and not from the
  // widgets.
  FillSailSpecValues(p_feuille.f_SailSpecValues, &p_feuille.f_SailSpecParamsVisible);
}

QScrollArea* TFormGeometryVoile::OngletMesures(const char* p_nomDefilement, const char* p_titre) {
  // The box is remembered because the event filter recognises the measurement tab by its viewport.
  f_boiteMesures = OngletMesuresDefilant(this, PageControl, TabSheetMeasurements, p_nomDefilement, p_titre);
  return f_boiteMesures;
}

// Builds the column that receives the measurement panels. The returned widget has no parent yet,
// so the caller must place it in one.
QWidget* TFormGeometryVoile::ContenuMesures() {
  auto* contenu = new QWidget;
  auto* rangee = new QHBoxLayout(contenu);
  TBXAlignmentPanelMainContainer = new QWidget;
  TBXAlignmentPanelMainContainer->setObjectName(QStringLiteral("TBXAlignmentPanelMainContainer"));
  auto* colonne = new QVBoxLayout(TBXAlignmentPanelMainContainer);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->setSpacing(2);
  rangee->addWidget(TBXAlignmentPanelMainContainer);
  return contenu;
}

// Creates a captioned edit and records its label for later unit updates. A caption ending in "()"
// is also stored without its last character: "Max camber ()" gives the prefix "Max camber (".
QLineEdit* TFormGeometryVoile::LigneLegendee(QWidget* p_panneau, const char* p_nom, const char* p_legende,
                                             const char* p_marque) {
  QLabel* legende = nullptr;
  QLineEdit* edit = LigneEditGeometrie(p_panneau, p_nom, p_legende, p_marque, &legende);
  f_legendes[edit] = legende;
  const std::string texte = p_legende;
  // The size test comes first because size() - 2 would wrap round on a shorter caption.
  if (texte.size() >= 2 && texte.compare(texte.size() - 2, 2, "()") == 0)
    f_prefixesUnite[edit] = texte.substr(0, texte.size() - 1);
  return edit;
}

// Also binds the edit to a sheet member, which brings it into the loops of EcrireSaisies and
// LireSaisies.
QLineEdit* TFormGeometryVoile::LigneLegendee(QWidget* p_panneau, const char* p_nom, const char* p_legende,
                                             t_champReel p_champ, const char* p_marque) {
  QLineEdit* edit = LigneLegendee(p_panneau, p_nom, p_legende, p_marque);
  Lier(edit, p_champ);
  return edit;
}

QWidget* TFormGeometryVoile::PanneauCreuxChute(QLineEdit*& pv_creux, QLineEdit*& pv_position, t_champReel p_creux,
                                              t_champReel p_position) {
  QWidget* panneau = PanneauGeometrie("TBXAlignmentPanelCustomLeechRoach");
  pv_creux = LigneLegendee(panneau, "LabeledEditLeechRoachMaxCamberValue", "Max camber ()", p_creux, "(LR1)");
  pv_position = LigneLegendee(panneau, "LabeledEditLeechRoachMaxCamberPosition", "Max position ()", p_position, "(LR2)");
  // Starts hidden; whoever needs the custom roach fields has to show the panel.
  panneau->hide();
  return panneau;
}

// Takes the caption prefixes from the caller, for edits whose text is not the one they were
// created with. Edits without a recorded label are skipped.
void TFormGeometryVoile::LegendesUnite(std::initializer_list<std::pair<QWidget*, const char*>> p_lignes,
                                       const std::string& p_symbole) {
  for (const auto& [edit, prefixe] : p_lignes)
    if (QLabel* legende = LegendeDe(edit)) legende->setText(QString::fromStdString(LegendeAvecUnite(prefixe, p_symbole)));
}

// Uses the prefixes stored by LigneLegendee, so only edits whose caption ended in "()" are
// changed; the others keep their text.
void TFormGeometryVoile::LegendesUnite(std::initializer_list<QWidget*> p_lignes, const std::string& p_symbole) {
  for (QWidget* edit : p_lignes) {
    const auto it = f_prefixesUnite.find(edit);
    QLabel* legende = LegendeDe(edit);
    if (it != f_prefixesUnite.end() && legende)
      legende->setText(QString::fromStdString(LegendeAvecUnite(it->second, p_symbole)));
  }
}

// The identifier is created without a sheet member, as it is text and not a measurement; the
// comment and identifier methods carry it. They use this edit and MemoComment unchecked, so both
// must be built before a sheet is written or read.
void TFormGeometryVoile::ConstruireIdentifiant(const char* p_legende) {
  TBXAlignmentPanelModeIJPE = PanneauGeometrie("TBXAlignmentPanelModeIJPE");
  LabeledEditMeasurementID = LigneLegendee(TBXAlignmentPanelModeIJPE, "LabeledEditMeasurementID", p_legende);
}

void TFormGeometryVoile::ConstruireCommentaires() {
  TBXAlignmentPanelComments = PanneauGeometrie("TBXAlignmentPanelComments", "Additional measurements or comments");
  MemoComment = new QPlainTextEdit;
  MemoComment->setMaximumHeight(80);
  AjouterAuPanneau(TBXAlignmentPanelComments, MemoComment);
}

// Creates the spacer without a parent or a place; from then on initSize also uses the column and
// PageControl, which must exist by that time.
void TFormGeometryVoile::ConstruireEspaceur() {
  TBXAlignmentPanelSpacer = new QWidget;
  TBXAlignmentPanelSpacer->setObjectName(QStringLiteral("TBXAlignmentPanelSpacer"));
}
