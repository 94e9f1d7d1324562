// The measurement-rules panel of the 3D view window: one line per rule of the current
// sail's rules file, marked within or outside its bounds, with a tooltip for warnings.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "config/UnitTypeTrimora2004.h"
#include "config/gauge_parameters.h"
#include "editor2d/Bitmap32.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/scalar_lists.h"
#include "platform/screens.h"
#include "sail/element/ke_voileSk.h"
#include "sail/shape/ke_skeleton.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/tooltip_gauge.h"

namespace {

// The coordinates in iconeAvertissementGauge are written for a square of 14 pixels, so a new size
// here needs a new drawing there. The text offset in the delegate follows this constant by itself.
constexpr int32_t kTailleIconeGauge = 14;

// The red component sits in the lowest byte and blue in the third, so 0x0000FF gives pure red.
// Reading the value as 0xRRGGBB would swap red and blue.
QColor couleurDepuisValeurMRules(int32_t p_valeur) {
  return QColor(p_valeur & 0xFF, (p_valeur >> 8) & 0xFF, (p_valeur >> 16) & 0xFF);
}

// The warning picture of TBImageListGauge: a yellow triangle with a black "!".
const QPixmap& iconeAvertissementGauge() {
  // Built at the first call and kept for later paints. A QPixmap needs a running QGuiApplication,
  // so this must not become a constant initialised at namespace level.
  static const QPixmap icone = [] {
    QPixmap p(kTailleIconeGauge, kTailleIconeGauge);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF coins[3] = {{7, 0.5}, {13.5, 13.5}, {0.5, 13.5}};
    painter.setPen(QColor(120, 90, 0));
    painter.setBrush(QColor(255, 210, 0));
    painter.drawPolygon(coins, 3);
    painter.fillRect(QRectF(6.2, 4, 1.6, 5.5), Qt::black);
    painter.fillRect(QRectF(6.2, 10.5, 1.6, 1.6), Qt::black);
    return p;
  }();
  return icone;
}

// Draws the lines of ListBoxGaugeVS as the window says.
class DelegueListeMRules : public QStyledItemDelegate {
public:
  // The delegate keeps a reference to the window and reads its warnings at each paint, so the
  // window must outlive it. Its Qt parent, the list, deletes it.
  DelegueListeMRules(const TFormVisuSkeleton& p_fenetre, QObject* p_parent)
      : QStyledItemDelegate(p_parent), fenetre_(p_fenetre) {}

  // The row number doubles as the index into the window's warnings and states. The text colour is
  // settled in three steps, the later one winning: palette, black for a selected row, then the
  // rule's own colour if CouleurTexteMRules gives one.
  void paint(QPainter* p_painter, const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override {
    p_painter->save();
    const int32_t ligne = p_index.row();
    const bool selectionnee = p_option.state & QStyle::State_Selected;
    QColor fond = p_option.palette.base().color(), texte = p_option.palette.text().color();
    if (selectionnee) {
      fond = couleurDepuisValeurMRules(TFormVisuSkeleton::kCouleurFondRegleSelectionnee);
      texte = Qt::black;
    }
    p_painter->fillRect(p_option.rect, fond);
    int32_t x = p_option.rect.left() + 2;
    // RemplirPanneauMRules adds the list item before its warning, so a row may briefly have no
    // entry in the vector. The size test comes first and counts such a row as one without a
    // warning.
    const bool avertissement = ligne < int32_t(fenetre_.f_avertissementsMRules.size()) &&
                               !fenetre_.f_avertissementsMRules[size_t(ligne)].empty();
    if (avertissement) {
      // The icon is centred in the height of the row: in a row 20 pixels high it starts 3 pixels
      // below the top.
      p_painter->drawPixmap(x, p_option.rect.top() + (p_option.rect.height() - kTailleIconeGauge) / 2,
                            iconeAvertissementGauge());
      // The text moves from 2 to 20 pixels off the left edge. RemplirPanneauMRules allows for
      // these 18 pixels when it measures a row with a warning, so the two values must change
      // together.
      x = p_option.rect.left() + kTailleIconeGauge + 6;
    }
    // A negative result means no colour of its own, and the palette or selection colour set above
    // stays.
    const int32_t couleur = fenetre_.CouleurTexteMRules(ligne);
    if (couleur >= 0) texte = couleurDepuisValeurMRules(couleur);
    p_painter->setPen(texte);
    p_painter->drawText(QRect(x, p_option.rect.top(), p_option.rect.right() - x, p_option.rect.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, p_index.data().toString());
    p_painter->restore();
  }

private:
  const TFormVisuSkeleton& fenetre_;
};

// Presses and releases on the list, and double-clicks on the two labels.
class FiltreEvenementsMRules : public QObject {
public:
  FiltreEvenementsMRules(TFormVisuSkeleton& p_fenetre, QObject* p_parent) : QObject(p_parent), fenetre_(p_fenetre) {}

  // Presses and releases on the list return false, so the list still handles them and selects its
  // row, which the tooltip timer reads later. A double-click on one of the labels toggles the
  // rules and is consumed with true.
  bool eventFilter(QObject* p_objet, QEvent* p_event) override {
    // Only mouse events: others also come while the window frees its children, the list
    // among them.
    const QEvent::Type type = p_event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
      return false;
    // The mouse events of a QListWidget arrive at its viewport, which is why the filter is
    // installed there and compared with it here. A double-click on the list enters this branch too
    // and does nothing.
    if (p_objet == fenetre_.ListBoxGaugeVS->viewport()) {
      if (p_event->type() == QEvent::MouseButtonPress) {
        const QPoint ecran = static_cast<QMouseEvent*>(p_event)->globalPosition().toPoint();
        fenetre_.ListBoxGaugeVSMouseDown(ecran.x(), ecran.y());
      } else if (p_event->type() == QEvent::MouseButtonRelease) {
        fenetre_.ListBoxGaugeVSMouseUp();
      }
    } else if (p_event->type() == QEvent::MouseButtonDblClick) {
      fenetre_.TBXItemShowHideMRulesClick(p_objet);
      return true;
    }
    return false;
  }

private:
  TFormVisuSkeleton& fenetre_;
};

// Restores the cursor however the fill ends.
struct SablierMRules {
  // Qt keeps override cursors on a stack, so two of these may be nested, as when
  // TBXItemShowHideMRulesClick calls RemplirPanneauMRules. Each instance must take off exactly the
  // one it put on.
  SablierMRules() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
      actif = true;
    }
  }
  ~SablierMRules() {
    if (actif) QGuiApplication::restoreOverrideCursor();
  }
  // Remembers whether the constructor pushed a cursor. Without a QApplication nothing was pushed,
  // and the destructor then leaves the stack alone.
  bool actif = false;
};

bool estDelimiteurMRules(char p_c) { return p_c == '/' || p_c == '\\'; }

// Adds the delimiter the path already uses: "C:\rules" gets a backslash, while "/rules", a mixed
// path or a bare "rules" gets a slash. An empty folder stays empty, so it doesn't turn into the
// root.
std::string avecDelimiteurFinalMRules(const std::string& p_dossier) {
  if (p_dossier.empty() || estDelimiteurMRules(p_dossier.back())) return p_dossier;
  const bool windows = p_dossier.find('\\') != std::string::npos && p_dossier.find('/') == std::string::npos;
  return p_dossier + (windows ? '\\' : '/');
}

// A dot counts as the start of an extension only after the last delimiter. "v1.2/jib.txt" becomes
// "v1.2/jib", but "v1.2/jib" is returned whole, as its dot belongs to the folder.
std::string sansExtensionMRules(const std::string& p_chemin) {
  const size_t point = p_chemin.find_last_of('.');
  if (point == std::string::npos) return p_chemin;
  const size_t delim = p_chemin.find_last_of("/\\");
  if (delim != std::string::npos && point < delim) return p_chemin;
  return p_chemin.substr(0, point);
}

// Keeps the final delimiter: "/sails/jib.des" gives "/sails/". A bare file name has no folder and
// gives an empty string, which cheminAfficheMRules takes as nothing to compare with.
std::string dossierDeFichierMRules(const std::string& p_fichier) {
  const size_t delim = p_fichier.find_last_of("/\\");
  return delim == std::string::npos ? std::string() : p_fichier.substr(0, delim + 1);
}

std::string sansBlancsMRules(const std::string& p_texte) {
  const size_t d = p_texte.find_first_not_of(" \t\r\n");
  if (d == std::string::npos) return {};
  const size_t f = p_texte.find_last_not_of(" \t\r\n");
  return p_texte.substr(d, f - d + 1);
}

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// accented bytes have where char is signed.
std::string minusculesMRules(std::string p_texte) {
  std::transform(p_texte.begin(), p_texte.end(), p_texte.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return p_texte;
}

// The label's path: the rules folder left out, or the sail's folder shown as "[#] ".
std::string cheminAfficheMRules(const std::string& p_fichierRegles, const std::string& p_dossierRegles,
                                const std::string& p_fichierVoile) {
  std::string chemin = sansExtensionMRules(p_fichierRegles);
  const std::string dossierRegles = avecDelimiteurFinalMRules(p_dossierRegles);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  // With the folder "/rules", "/rules/main/jib.txt" is shown as "main/jib". The added delimiter
  // keeps "/rules2/jib" from matching. Case and kind of slash must agree exactly.
  if (!p_dossierRegles.empty() && chemin.rfind(dossierRegles, 0) == 0) return chemin.substr(dossierRegles.size());
  const std::string dossierVoile = sansBlancsMRules(dossierDeFichierMRules(p_fichierVoile));
  if (!dossierVoile.empty()) {
    const std::string prefixe = avecDelimiteurFinalMRules(dossierVoile);
    // Reached only when the rules folder did not match: for a sail in "/sails/", the file
    // "/sails/jib.txt" is shown as "[#] jib".
    if (chemin.rfind(prefixe, 0) == 0) return "[#] " + chemin.substr(prefixe.size());
  }
  return chemin;
}

std::string ligneValeurMRules(const std::string& p_nom, bool p_ok, const std::string& p_valeurTexte,
                              const std::string& p_commentaire, const std::string& p_uniteFormule,
                              t_TypeMesure p_type, double p_valeur, bool& pv_avertissement) {
  // Cleared before the early returns below, so a row that shows an error or a bare name never
  // keeps the caller's former value.
  pv_avertissement = false;
  if (!p_ok) return p_nom + " = Error";
  // Two cases show the name alone: a text rule that gave no text, and a rule whose comment is
  // exactly "-". The second test comes before the value text is looked at, so "-" hides a text as
  // well.
  if (p_type == TM_TEXT && p_valeurTexte.empty()) return p_nom;
  if (p_commentaire == "-") return p_nom;
  if (!p_valeurTexte.empty()) {
    // A value text containing "warning" in any case, such as "Warning: too long", raises the flag.
    // RemplirPanneauMRules then copies the whole text into the tooltip, and the row gets the icon.
    pv_avertissement = minusculesMRules(p_valeurTexte).find("warning") != std::string::npos;
    return p_nom + " = " + p_valeurTexte;
  }
  // Without display units the value stays in the standard unit of its measure type, with 3
  // decimals. Otherwise the settings choose both the unit and the number of digits.
  t_Unite affichage = UniteStandardTypeMesure(p_type, false, false);
  int32_t decimales = 3;
  if (const t_configRecord_Units* unites = DisplayUnits()) {
    affichage = UnitOfTypeMesure(*unites, p_type, /*p_large=*/true);
    decimales = DigitsOfUnit(*unites, p_type, affichage);
  }
  // p_valeur must come in the standard unit of its type, since the conversion starts from there.
  std::string ligne = p_nom + " = " +
                      ValeurToStrUnite(UniteStandardTypeMesure(p_type, false, false), affichage, p_type, p_valeur,
                                       decimales, /*p_echelleLongue=*/false);
  const std::string symbole = SymboleUnite(affichage, p_type, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
  // A unit given by the formula replaces the symbol of the display unit. It changes the text
  // alone: the number has already been converted to the display unit.
  if (!p_uniteFormule.empty())
    ligne += " " + p_uniteFormule;
  else if (!symbole.empty())
    ligne += " " + symbole;
  return ligne;
}

}  // namespace

void TFormVisuSkeleton::creerPanneauxMRulesEtCheck() {
  // A view does not own its delegate, so the list is passed as its parent to have it deleted.
  ListBoxGaugeVS->setItemDelegate(new DelegueListeMRules(*this, ListBoxGaugeVS));
  // Both scroll bars can stay off because RemplirPanneauMRules sizes the list to hold all of its
  // rows and the longest text.
  ListBoxGaugeVS->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBoxGaugeVS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list is as tall as its lines: a frame would clip the last one.
  ListBoxGaugeVS->setFrameShape(QFrame::NoFrame);
  auto* filtre = new FiltreEvenementsMRules(*this, this);
  f_filtreMRules = filtre;
  ListBoxGaugeVS->viewport()->installEventFilter(filtre);
  TBXLabelMRules->installEventFilter(filtre);
  // Works with the caption built in RemplirPanneauMRules, where a space after each backslash gives
  // the wrapping a place to break a long path.
  TBXLabelMRules->setWordWrap(true);
  LabelMRulesFileNotFound->installEventFilter(filtre);
  // The label is looked up by its object name and used at once, so it must already exist under
  // exactly this name.
  TBXAlignmentPanelMRulesFileNotFound->findChild<QLabel*>("TBXAlignmentPanelMRulesFileNotFoundLabel")
      ->installEventFilter(filtre);
  TBXItemEditMRules = TBXPopupMenuMRules->addAction("Edit measurement rules");
  QObject::connect(TBXItemEditMRules, &QAction::triggered, this, [this] { TBXItemEditMRulesClick(); });
  // With this policy Qt emits customContextMenuRequested instead of opening a menu. The signal
  // gives a position inside the label, hence the conversion to screen coordinates before popup.
  TBXLabelMRules->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(TBXLabelMRules, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { TBXPopupMenuMRules->popup(TBXLabelMRules->mapToGlobal(p)); });
  creerPanneauControlePanneaux();
}

void TFormVisuSkeleton::TBXItemShowHideMRulesClick(void*) {
  SablierMRules sablier;
  // Flipped before the fill, because RemplirPanneauMRules reads the flag and stops early while the
  // rules are hidden.
  f_MRulesMasquees = !f_MRulesMasquees;
  bool reconstruire = true;
  // Hiding always rebuilds the scene, to take the rule points out of it. Showing rebuilds only if
  // the fill reports that the rules use points; rules made of polygons alone change nothing but
  // the panel.
  if (!f_MRulesMasquees) reconstruire = RemplirPanneauMRules();
  if (reconstruire) {
    // Set even when the window is not visible. The rebuild is then not done here and the flag
    // stays as the record that it is due.
    f_sceneAReconstruire = true;
    if (isVisible()) ReconstruireScene();
  }
  MajVisibilitePanneauMRules();
  if (TBXItemMRules) TBXItemMRules->setChecked(!f_MRulesMasquees);
}

void TFormVisuSkeleton::MajVisibilitePanneauMRules() {
  // The panel needs a sail with a skeleton and a rules file name as well as the flag, while the
  // menu item below follows the flag alone. The item can therefore be checked with no panel on
  // screen.
  const bool visible = !f_MRulesMasquees && f_voileSk && f_voileSk->skeleton() &&
                       !f_voileSk->skeleton()->MRulesFilename().empty();
  TBXAlignmentPanelMRules->setVisible(visible);
  // Callers that switch the rules off (a project without them) leave the item in step too.
  if (TBXItemMRules) TBXItemMRules->setChecked(!f_MRulesMasquees);
}

bool TFormVisuSkeleton::RemplirPanneauMRules() {
  SablierMRules sablier;
  // Emptied first, also when the rules are hidden.
  ListBoxGaugeVS->clear();
  // The warnings and the states run parallel to the rows of the list, one entry each per row. They
  // must be emptied and filled together, or the colours and tooltips would belong to other rules.
  f_avertissementsMRules.clear();
  f_etatsMRules->vider();
  t_VoileSk* voile = HoteLogiciel().GetCurrentVoileSk();
  // Leaves without touching the panel's size or visibility, and returns false because there are no
  // points to show.
  if (f_MRulesMasquees) return false;
  // Sizes follow the list's font; the time taken shows in the caption.
  const auto debut = std::chrono::steady_clock::now();
  // pointSize() is -1 for a font set in pixels, and 8 is then used. The sizes below are written
  // for 8 points and scaled: at 12 points k is 1.5, and arrondi(50) gives 75.
  const int32_t taillePolice = ListBoxGaugeVS->font().pointSize() > 0 ? ListBoxGaugeVS->font().pointSize() : 8;
  const double k = taillePolice / 8.0;
  auto arrondi = [k](double p_facteur) { return int32_t(std::lrint(p_facteur * k)); };
  t_interfaceGaugeParameters* regles = HoteLogiciel().GetCurrentGaugeParameters();
  bool avecPoints = false;
  if (regles) {
    // Comes before the path and the names are read from the rules. The sail may be null here, as
    // the caption below allows for.
    regles->refreshWithVoileSk(voile);
    // The caption: the rules file's path.
    TBXLabelMRules->setFixedHeight(arrondi(45));
    const std::string chemin = cheminAfficheMRules(regles->f_filePathGauge, ConfigVisu3D().Paths.MRulesPath,
                                                   voile ? voile->f_filename : std::string());
    std::string caption;
    for (char c : chemin) caption += c == '\\' ? std::string("\\ ") : std::string(1, c);
    TBXLabelMRules->setToolTip(QString::fromStdString(chemin));
    TBXLabelMRules->setText(QString::fromStdString(caption));
    // A line per polygon the rules measure.
    for (const std::string& nom : regles->f_nomsPolygoneUsedForGauge.Lines()) {
      std::string valeurTexte, commentaire, avertissementValeur, uniteFormule;
      t_TypeMesure type = TM_UNDEFINED;
      double valeur = 0;
      const bool ok = regles->RetourneValeurGauge(nom, valeurTexte, commentaire, avertissementValeur, uniteFormule,
                                                  type, valeur);
      bool ligneAvertissement = false;
      const std::string ligne =
          ligneValeurMRules(nom, ok, valeurTexte, commentaire, uniteFormule, type, valeur, ligneAvertissement);
      std::string avertissement;
      // The text, not the state, marks a rule as out of bounds: any warning gives the row its icon
      // and warning colour. A state of -1 without text leaves the row uncoloured.
      const int32_t etat = regles->CheckIfMRuleInBounds(nom, type, valeur, avertissement);
      // Both sources end up in one tooltip: "too long" from the bounds and "Warning: check" from
      // the value give "too long | Warning: check".
      if (ligneAvertissement) avertissement += (avertissement.empty() ? "" : " | ") + valeurTexte;
      ListBoxGaugeVS->addItem(QString::fromStdString(ligne));
      f_avertissementsMRules.push_back(avertissement);
      f_etatsMRules->ajouter(etat);
    }
    avecPoints = regles->f_nomsPointsUsedForGauge.Count() > 0;
  }
  // An empty list still shows a line.
  if (ListBoxGaugeVS->count() == 0) {
    // The placeholder gets an empty warning and the state -1, so the vectors stay in step with the
    // list and the row is drawn in the plain text colour.
    ListBoxGaugeVS->addItem("--");
    f_avertissementsMRules.emplace_back();
    f_etatsMRules->ajouter(-1);
  }
  // The list as tall as its lines, the panel as wide as the longest.
  const int32_t nbLignes = ListBoxGaugeVS->count();
  // Each row takes one pixel more than f_hauteurItemGauge: at 16, five rows make 85 pixels. The
  // size hints set next use the same height, or the last row would be cut or leave a gap.
  ListBoxGaugeVS->setFixedHeight(nbLignes * (f_hauteurItemGauge + 1));
  for (int32_t i = 0; i < nbLignes; ++i) ListBoxGaugeVS->item(i)->setSizeHint(QSize(0, f_hauteurItemGauge + 1));
  const QFontMetrics mesure(ListBoxGaugeVS->font());
  int32_t w = arrondi(50);
  for (int32_t i = 0; i < nbLignes; ++i) {
    int32_t l = mesure.horizontalAdvance(ListBoxGaugeVS->item(i)->text());
    // Room for the warning icon, which pushes the text 18 pixels to the right in the delegate.
    if (!f_avertissementsMRules[size_t(i)].empty()) l += arrondi(18);
    w = std::max(w, l);
  }
  ListBoxGaugeVS->setFixedWidth(arrondi(8) + w);
  const int32_t largeurPanneau = arrondi(13) + w;
  // The limits are moved in the order that keeps the minimum from passing the maximum. Growing
  // from 200 to 260 raises the maximum first; shrinking from 260 to 200 lowers the minimum first.
  if (largeurPanneau > TBXAlignmentPanelMRules->minimumWidth()) {
    TBXAlignmentPanelMRules->setMaximumWidth(largeurPanneau);
    TBXAlignmentPanelMRules->setMinimumWidth(largeurPanneau);
  } else {
    TBXAlignmentPanelMRules->setMinimumWidth(largeurPanneau);
    TBXAlignmentPanelMRules->setMaximumWidth(largeurPanneau);
  }
  TBXLabelMRules->setFixedWidth(largeurPanneau);
  TBXLabelMRules->move(0, 0);
  ListBoxGaugeVS->move(0, TBXLabelMRules->y() + TBXLabelMRules->height() + 2);
  TBXAlignmentPanelMRules->resize(largeurPanneau, ListBoxGaugeVS->y() + ListBoxGaugeVS->height());
  // The time is appended to the caption set in this call. Without rules no caption was set, and
  // appending would make the former text longer at every call.
  if (regles) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
    TBXLabelMRules->setText(TBXLabelMRules->text() + " (" + QString::number(ms) + "ms)");
  }
  MajVisibilitePanneauMRules();
  return avecPoints;
}

// Returns -1 when the caller should keep its own colour: for a row out of range, or for the state
// -1 without a warning. A warning outranks the state, and every remaining row counts as within
// bounds.
int32_t TFormVisuSkeleton::CouleurTexteMRules(int32_t p_ligne) const {
  if (p_ligne < 0 || p_ligne >= int32_t(f_avertissementsMRules.size())) return -1;
  if (!f_avertissementsMRules[size_t(p_ligne)].empty()) return kCouleurRegleHorsBornes;
  if (p_ligne < f_etatsMRules->Count() && f_etatsMRules->get_valeur(p_ligne) == -1) return -1;
  return kCouleurRegleDansBornes;
}

void TFormVisuSkeleton::ListBoxGaugeVSMouseDown(int32_t p_xEcran, int32_t p_yEcran) {
  if (f_toolTipGauge) {
    // The tooltip opens at the press but is moved up if it would pass the bottom of the screen:
    // with the bottom at 1080 and a height of 200, a press at 1000 puts its top at 880.
    int32_t haut = p_yEcran;
    TRect ecran;
    if (MonitorFromPoint(TPoint{p_xEcran, p_yEcran}, ecran))
      haut = std::min(haut, int32_t(ecran.Bottom) - f_toolTipGauge->Hauteur());
    f_toolTipGauge->Deplacer(p_xEcran, haut);
  }
  f_listeToolTipGauge = ListBoxGaugeVS;
  // The filter sees the press before the list does, so the current row is still the former one
  // here. The delay lets the list select the pressed row before TimerToolTipGaugeTimer reads it.
  TimerToolTipGauge->start(100);
}

void TFormVisuSkeleton::ListBoxGaugeVSMouseUp() {
  // A release within the 100 ms cancels the pending tooltip, so a quick click shows nothing.
  TimerToolTipGauge->stop();
  if (f_toolTipGauge) f_toolTipGauge->Masquer();
}

void TFormVisuSkeleton::TimerToolTipGaugeTimer() {
  // Stopped first, so that one press draws the tooltip once and the timer does not fire again
  // while the button is held.
  TimerToolTipGauge->stop();
  if (!f_toolTipGauge) return;
  const int32_t ligne = f_listeToolTipGauge ? f_listeToolTipGauge->currentRow() : -1;
  if (!f_listeToolTipGauge || ligne < 0) {
    f_toolTipGauge->Masquer();
    return;
  }
  const std::string avertissement =
      ligne < int32_t(f_avertissementsMRules.size()) ? f_avertissementsMRules[size_t(ligne)] : std::string();
  f_toolTipGauge->Afficher();
  f_toolTipGauge->redessiner(f_listeToolTipGauge->item(ligne)->text().toStdString(), avertissement,
                             ConfigVisu3D().View3D.MRulesPanelFontSize);
  f_toolTipGauge->AmenerDevant();
}

void TFormVisuSkeleton::TBXItemEditMRulesClick() {
  if (t_interfaceGaugeParameters* regles = HoteLogiciel().GetCurrentGaugeParameters())
    regles->updateWithVoileSk(HoteLogiciel().GetCurrentVoileSk());
}

void TFormVisuSkeleton::AfficherLogo(const t_Bitmap32& p_logo) {
  const QImage image = ImageDepuisBitmap32(p_logo);
  if (image.isNull()) return;
  ImageLogo->setPixmap(QPixmap::fromImage(image));
  ImageLogo->adjustSize();
  TBXAlignmentPanelLogo->resize(ImageLogo->size());
  TBXAlignmentPanelLogo->show();
  // QRect::bottom() is the last row inside the rectangle, so 1 leads to the first free row and 3
  // is the gap. A logo panel at 0 with a height of 50 puts the rules at 53.
  TBXAlignmentPanelMRules->move(TBXAlignmentPanelMRules->x(), TBXAlignmentPanelLogo->geometry().bottom() + 1 + 3);
}

void TFormVisuSkeleton::AfficherMRulesFichierNonTrouve(const std::string& p_fichiers) {
  LabelMRulesFileNotFound->setText(QString::fromStdString(p_fichiers));
  TBXAlignmentPanelMRulesFileNotFound->show();
  PlacerAvertissements();
  // Starting a running timer restarts it, so a second message gets its full 5 seconds.
  TimerMRulesFileNotFound->start(5000);
}
