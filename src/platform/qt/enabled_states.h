#pragma once
// Saving, restoring and setting the enabled state of a window's controls and of its
// toolbars' items. Controls and actions are known by their object names; unnamed ones
// are passed over (but their children are still visited).

#include <QList>
#include <vector>

class QAction;
class QWidget;
class TStringList;

// Appends the name and enabled state of every named control under the container, and
// of every named item (with its sub-items) of the toolbars and menu bars among them.
void SauverEtatsEnabled(QWidget* conteneur, TStringList& noms, std::vector<bool>& etats);
// Gives every named control and item under the container the state saved under its name.
void RestaurerEtatsEnabled(QWidget* conteneur, const TStringList& noms, const std::vector<bool>& etats);
// The same for a list of toolbar items and their sub-items.
void SauverEtatsEnabledItems(const QList<QAction*>& items, TStringList& noms, std::vector<bool>& etats);
void RestaurerEtatsEnabledItems(const QList<QAction*>& items, const TStringList& noms, const std::vector<bool>& etats);

// Sets the enabled state of the control's children and toolbar items, then of the
// control itself. Only named children and items with the named-only flag; their own
// children and sub-items only with the recursive flag.
void ActiverControleEtEnfants(QWidget* controle, bool actif, bool recursif, bool nommesSeulement);
void ActiverEnfantsControle(QWidget* controle, bool actif, bool recursif, bool nommesSeulement);
void ActiverItemsEtEnfants(const QList<QAction*>& items, bool actif, bool recursif, bool nommesSeulement);
