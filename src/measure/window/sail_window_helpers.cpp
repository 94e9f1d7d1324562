#include "measure/window/sail_window_helpers.h"

#include <optional>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "config/UnitTrimoraSoftware.h"
#include "platform/text_basics.h"

namespace {

std::optional<t_unitesGeometrie>& unitesImposees() {
  static std::optional<t_unitesGeometrie> u;
  return u;
}

bool lireValeurUnite(const std::string& p_texte, t_Unite p_affichage, t_TypeMesure p_type, float& pv_valeur) {
  if (Trim(p_texte).empty()) return false;
  int32_t code = 0;
  const float v = StrToValeurUniteCode(p_texte, p_type == TM_ANGLE ? TU_DEGRE : TU_M, p_affichage, p_type, 0, code);
  if (code != 0) return false;
  pv_valeur = v;
  return true;
}

}  // namespace

t_unitesGeometrie t_unitesGeometrie::DuLogiciel() {
  t_unitesGeometrie u;
  if (!TrimoraSoftware) return u;
  u.large = TrimoraSoftware->GetUnitLarge();
  u.petite = TrimoraSoftware->GetUnitSmall();
  u.angle = TrimoraSoftware->GetUnitAngle();
  u.decimalesLarge = TrimoraSoftware->GetDigitsLarge();
  u.decimalesPetite = TrimoraSoftware->GetDigitsSmall();
  u.decimalesAngle = TrimoraSoftware->GetDigitsAngle();
  return u;
}

const t_unitesGeometrie& UnitesGeometrie() {
  static t_unitesGeometrie courantes;
  courantes = unitesImposees() ? *unitesImposees() : t_unitesGeometrie::DuLogiciel();
  return courantes;
}

t_unitesGeometrie SetUnitesGeometrie(const t_unitesGeometrie& p_unites) {
  const t_unitesGeometrie ancien = UnitesGeometrie();
  unitesImposees() = p_unites;
  return ancien;
}

void OublierUnitesGeometrie() { unitesImposees().reset(); }

std::string LongueurVersTexte(double p_metres, const t_unitesGeometrie& p_u, bool p_petite) {
  return ValeurToStrUnite(TU_M, p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, p_metres,
                          p_petite ? p_u.decimalesPetite : p_u.decimalesLarge, false);
}

bool TexteVersLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_metres, bool p_petite) {
  return lireValeurUnite(p_texte, p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, pv_metres);
}

float LireLongueur(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut, bool p_petite) {
  float v = p_defaut;
  TexteVersLongueur(p_texte, p_u, v, p_petite);
  return v;
}

std::string AngleVersTexte(double p_degres, const t_unitesGeometrie& p_u) {
  return ValeurToStrUnite(TU_DEGRE, p_u.angle, TM_ANGLE, p_degres, p_u.decimalesAngle, false);
}

bool TexteVersAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_degres) {
  return lireValeurUnite(p_texte, p_u.angle, TM_ANGLE, pv_degres);
}

float LireAngle(const std::string& p_texte, const t_unitesGeometrie& p_u, float p_defaut) {
  float v = p_defaut;
  TexteVersAngle(p_texte, p_u, v);
  return v;
}

std::string SymboleLongueur(const t_unitesGeometrie& p_u, bool p_petite) {
  return SymboleUnite(p_petite ? p_u.petite : p_u.large, TM_LONGUEUR, /*p_pouceCourt=*/true,
                      /*p_suffixeImperial=*/false);
}

std::string SymboleAngle(const t_unitesGeometrie& p_u) {
  return SymboleUnite(p_u.angle, TM_ANGLE, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
}

std::string LegendeAvecUnite(const std::string& p_prefixe, const std::string& p_symbole) {
  return p_prefixe + p_symbole + ")";
}

bool DemandeValeursExemple(int p_modifiers) {
  const int requis = int(Qt::ControlModifier) | int(Qt::ShiftModifier);
  return (p_modifiers & requis) == requis;
}

void RemplirValeursExemple(std::initializer_list<std::pair<QLineEdit*, const char*>> p_valeurs) {
  for (const auto& [edit, texte] : p_valeurs)
    if (edit) edit->setText(QString::fromUtf8(texte));
}

void AppliquerLegendesUnite(std::initializer_list<std::pair<QLabel*, const char*>> p_legendes,
                            const std::string& p_symbole) {
  for (const auto& [label, prefixe] : p_legendes)
    if (label) label->setText(QString::fromStdString(LegendeAvecUnite(prefixe, p_symbole)));
}

void AppliquerLegendesUniteBoutons(std::initializer_list<std::pair<QAbstractButton*, const char*>> p_legendes,
                                   const std::string& p_symbole) {
  for (const auto& [bouton, prefixe] : p_legendes)
    if (bouton) bouton->setText(QString::fromStdString(LegendeAvecUnite(prefixe, p_symbole)));
}

QWidget* PanneauGeometrie(const char* p_nom, const char* p_titre) {
  auto* panneau = new QWidget;
  panneau->setObjectName(QString::fromUtf8(p_nom));
  auto* pile = new QVBoxLayout(panneau);
  pile->setContentsMargins(4, 2, 4, 2);
  pile->setSpacing(2);
  if (p_titre) {
    auto* titre = new QLabel(QString::fromUtf8(p_titre));
    titre->setTextFormat(Qt::PlainText);
    QFont police = titre->font();
    police.setBold(true);
    titre->setFont(police);
    pile->addWidget(titre);
  }
  return panneau;
}

void AjouterAuPanneau(QWidget* p_panneau, QWidget* p_widget) {
  if (auto* pile = qobject_cast<QVBoxLayout*>(p_panneau->layout())) pile->addWidget(p_widget);
}

QLineEdit* LigneEditGeometrie(QWidget* p_panneau, const char* p_nom, const char* p_legende, const char* p_marque,
                              QLabel** pv_legende) {
  auto* ligne = new QWidget;
  auto* h = new QHBoxLayout(ligne);
  h->setContentsMargins(0, 0, 0, 0);
  auto* legende = new QLabel(QString::fromUtf8(p_legende));
  legende->setMinimumWidth(170);
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf8(p_nom));
  edit->setFixedWidth(100);
  h->addWidget(legende);
  h->addWidget(edit);
  auto* marque = new QLabel(p_marque ? QString::fromUtf8(p_marque) : QString());
  h->addWidget(marque);
  h->addStretch(1);
  AjouterAuPanneau(p_panneau, ligne);
  if (pv_legende) *pv_legende = legende;
  return edit;
}

std::string NombreVersTexte(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, /*p_garderDecimales=*/true, 4, p_valeur, -1, -1, false, false);
}

float LireNombre(const std::string& p_texte, float p_defaut) { return StrToReel(p_texte, /*p_point=*/true, p_defaut); }

void DecocherGroupe(QButtonGroup* p_groupe) {
  const bool exclusif = p_groupe->exclusive();
  p_groupe->setExclusive(false);
  for (QAbstractButton* b : p_groupe->buttons()) b->setChecked(false);
  p_groupe->setExclusive(exclusif);
}

void OrdonnerColonne(QWidget* p_colonne, std::initializer_list<QWidget*> p_ordre) {
  auto* pile = qobject_cast<QVBoxLayout*>(p_colonne->layout());
  if (!pile) return;
  int rang = 0;
  for (QWidget* w : p_ordre) {
    if (!w) continue;
    pile->removeWidget(w);
    pile->insertWidget(rang++, w);
  }
}

namespace {
QLabel* elementLigneGeometrie(QLineEdit* p_edit, int p_rang) {
  QWidget* ligne = p_edit ? p_edit->parentWidget() : nullptr;
  QLayout* h = ligne ? ligne->layout() : nullptr;
  QLayoutItem* item = h && p_rang < h->count() ? h->itemAt(p_rang) : nullptr;
  return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}
}  // namespace

QLabel* LegendeLigne(QLineEdit* p_edit) { return elementLigneGeometrie(p_edit, 0); }
QLabel* MarqueLigne(QLineEdit* p_edit) { return elementLigneGeometrie(p_edit, 2); }

std::string SurfaceVersTexte(double p_m2, const t_unitesGeometrie& p_u) {
  return ValeurToStrUnite(TU_M, p_u.large, TM_SURFACE, p_m2, p_u.decimalesLarge, false);
}

bool TexteVersSurface(const std::string& p_texte, const t_unitesGeometrie& p_u, float& pv_m2) {
  return lireValeurUnite(p_texte, p_u.large, TM_SURFACE, pv_m2);
}

std::string SymboleSurface(const t_unitesGeometrie& p_u) {
  return SymboleUnite(p_u.large, TM_SURFACE, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
}

QScrollArea* OngletMesuresDefilant(QWidget* p_fenetre, QTabWidget*& pv_pages, QWidget*& pv_onglet,
                                   const char* p_nomDefilement, const char* p_titre) {
  auto* principal = new QVBoxLayout(p_fenetre);
  principal->setContentsMargins(0, 0, 0, 0);
  pv_pages = new QTabWidget(p_fenetre);
  pv_pages->setObjectName(QStringLiteral("PageControl"));
  principal->addWidget(pv_pages);
  pv_onglet = new QWidget;
  auto* dispositionOnglet = new QVBoxLayout(pv_onglet);
  dispositionOnglet->setContentsMargins(0, 0, 0, 0);
  auto* defilement = new QScrollArea;
  defilement->setObjectName(QString::fromUtf8(p_nomDefilement));
  defilement->setFrameShape(QFrame::NoFrame);
  defilement->setWidgetResizable(true);
  defilement->setFocusPolicy(Qt::StrongFocus);
  defilement->viewport()->installEventFilter(p_fenetre);
  dispositionOnglet->addWidget(defilement);
  pv_pages->addTab(pv_onglet, QString::fromUtf8(p_titre));
  return defilement;
}
