#pragma once
// The setup window's control builders and bindings, shared by its page files. A binding
// is one walk: what loading shows and what Apply stores sit side by side.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "app/FormSetupTrimora.h"

// The setting a control carries, for reading and for writing.
#define SETUP_CHAMP(champ) [](auto& c) -> auto& { return c.champ; }

namespace setup_liaisons {

// A page or panel with its form layout.
QWidget* nouvellePage(const char* p_nom);
QGroupBox* nouveauPanneau(QWidget* p_parent, const char* p_nom, const char* p_caption);
QFormLayout* disposition(QWidget* p_conteneur);

QCheckBox* nouvelleCase(QWidget* p_parent, const char* p_nom, const char* p_caption);
QLineEdit* nouvelEdit(QWidget* p_parent, const char* p_nom, const char* p_libelle);
QSpinBox* nouveauSpin(QWidget* p_parent, const char* p_nom, const char* p_libelle, int p_min, int p_max);
QComboBox* nouvelleListe(QWidget* p_parent, const char* p_nom, const char* p_libelle,
                         const std::vector<const char*>& p_entrees, bool p_editable = false);
QRadioButton* nouveauRadio(QWidget* p_parent, const char* p_nom, const char* p_caption);

// Text to number and back, whatever the process locale says.
std::string texteFixe(double p_valeur, int p_decimales, int p_largeur = 0);
std::string texteGeneral(double p_valeur);
// The text read as a real; the default when it cannot be read.
float lireReel(const std::string& p_texte, float p_defaut);
std::string texte(const QLineEdit* p_edit);
void setTexte(QLineEdit* p_edit, const std::string& p_texte);
// Rounded half to even and kept within the bounds; NaN gives the low bound.
int arrondiBorne(double p_valeur, int p_min, int p_max);
// A folder as stored: the path delimiter added when missing; an empty text stays empty
// (its users then fall back to their default folder).
std::string dossierAvecDelimiteur(const std::string& p_texte);

// A colour swatch's colour.
TColor couleurPastille(const QFrame* p_pastille);
void setCouleurPastille(QFrame* p_pastille, TColor p_couleur);

template <class A>
void lierPastille(TFormSetupTrimora& f, t_etapeSetup e, QFrame* p, A acces) {
  f.ajouterLiaison(
      e, [p, acces](const t_configRecord& r) { setCouleurPastille(p, acces(r)); },
      [p, acces](t_configRecord& r) { acces(r) = couleurPastille(p); });
}

template <class A>
void lierCase(TFormSetupTrimora& f, t_etapeSetup e, QCheckBox* c, A acces) {
  f.ajouterLiaison(
      e, [c, acces](const t_configRecord& r) { c->setChecked(acces(r)); },
      [c, acces](t_configRecord& r) { acces(r) = c->isChecked(); });
}

// A check box for a whole-number setting: checked when it holds p_coche; Apply writes
// p_coche or p_sinon.
template <class A>
void lierCaseValeur(TFormSetupTrimora& f, t_etapeSetup e, QCheckBox* c, int p_coche, int p_sinon, A acces) {
  f.ajouterLiaison(
      e, [=](const t_configRecord& r) { c->setChecked(acces(r) == p_coche); },
      [=](t_configRecord& r) { acces(r) = c->isChecked() ? p_coche : p_sinon; });
}

template <class A>
void lierTexte(TFormSetupTrimora& f, t_etapeSetup e, QLineEdit* c, A acces) {
  f.ajouterLiaison(
      e, [c, acces](const t_configRecord& r) { setTexte(c, acces(r)); },
      [c, acces](t_configRecord& r) { acces(r) = texte(c); });
}

template <class A>
void lierDossier(TFormSetupTrimora& f, t_etapeSetup e, QLineEdit* c, A acces) {
  f.ajouterLiaison(
      e, [c, acces](const t_configRecord& r) { setTexte(c, acces(r)); },
      [c, acces](t_configRecord& r) { acces(r) = dossierAvecDelimiteur(texte(c)); });
}

// A spin box or a slider showing a whole-number setting as it is.
template <class C, class A>
void lierSpin(TFormSetupTrimora& f, t_etapeSetup e, C* c, A acces) {
  f.ajouterLiaison(
      e, [c, acces](const t_configRecord& r) { c->setValue(acces(r)); },
      [c, acces](t_configRecord& r) { acces(r) = c->value(); });
}

// An item-index list: a value outside the entries selects none, and Apply then keeps the
// setting as it was.
template <class A>
void lierIndex(TFormSetupTrimora& f, t_etapeSetup e, QComboBox* c, A acces) {
  f.ajouterLiaison(
      e,
      [c, acces](const t_configRecord& r) {
        const int v = int(acces(r));
        c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1);
      },
      [c, acces](t_configRecord& r) {
        using T = std::remove_reference_t<decltype(acces(r))>;
        if (c->currentIndex() >= 0) acces(r) = T(c->currentIndex());
      });
}

// A real shown "%<largeur>.<decimales>f", read back with a default for unreadable text.
template <class A>
void lierReelFixe(TFormSetupTrimora& f, t_etapeSetup e, QLineEdit* c, int p_decimales, int p_largeur,
                  float p_defaut, A acces) {
  f.ajouterLiaison(
      e, [=](const t_configRecord& r) { setTexte(c, texteFixe(acces(r), p_decimales, p_largeur)); },
      [=](t_configRecord& r) { acces(r) = lireReel(texte(c), p_defaut); });
}

// Radio buttons of one setting, item i for value i; none checked for another value, and
// Apply then keeps the setting.
template <class A>
void lierRadios(TFormSetupTrimora& f, t_etapeSetup e, std::vector<QRadioButton*> p_radios, A acces) {
  f.ajouterLiaison(
      e,
      [p_radios, acces](const t_configRecord& r) {
        const int v = int(acces(r));
        for (size_t i = 0; i < p_radios.size(); ++i) {
          p_radios[i]->setAutoExclusive(false);
          p_radios[i]->setChecked(int(i) == v);
          p_radios[i]->setAutoExclusive(true);
        }
      },
      [p_radios, acces](t_configRecord& r) {
        for (size_t i = 0; i < p_radios.size(); ++i)
          if (p_radios[i]->isChecked()) acces(r) = int(i);
      });
}

}  // namespace setup_liaisons
