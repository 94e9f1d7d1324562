#pragma once
// Menus whose entries are things to choose (a sail, a project, a view configuration) and
// also hold a submenu of that thing's options.

class QMenu;

// A left click on the caption of an entry of p_menu that has a submenu triggers the entry
// itself (chooses that thing) and closes the menus, as a plain entry does; without it the
// click only opens the submenu. Installing twice is harmless.
void DeclencherEntreesAuClic(QMenu& p_menu);
