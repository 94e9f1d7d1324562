#pragma once
// Menus whose entries are things to choose or switch (a sail, a project, a view
// configuration, a display switch) and also hold a submenu of that thing's options.

class QMenu;

struct t_entreesAuClic {
  // Only the checkable entries: the others keep opening their submenu on a click.
  bool cochablesSeulement = false;
  // Return, Enter or Space on the entry as the click; the right arrow still opens it.
  bool clavier = false;
};

// A left click on the caption of an entry of p_menu that has a submenu triggers the entry
// itself (chooses or switches that thing) and closes the menus, as a plain entry does;
// without it the click only opens the submenu. Installing twice is harmless.
void DeclencherEntreesAuClic(QMenu& p_menu, t_entreesAuClic p_options = {});
