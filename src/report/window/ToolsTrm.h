#pragma once
// Small helpers on menus and lists several windows share: a submenu browsing a folder
// tree for the files of one extension, the clearing and adding of menu items, the width
// of a combo box's drop-down list, and the formula function templates.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QMenu;

inline constexpr const char* kParentFolderItem = "<Parent folder>";

// What a file item runs when chosen; the file's full path is the item's data.
using t_clicMenuFichier = std::function<void(QAction* p_item)>;

// Fills p_parent with the folder's sub-folders then its files of the extension (without
// its dot; any letter case), both sorted case-insensitively; at a level of 0 or below a
// "<Parent folder>" submenu comes first unless the folder is a root. Each folder submenu
// fills itself when it opens. Level 0 keeps the event and the extension for them.
void FillMenuWithFoldersAndFiles(const std::string& p_dossier, QMenu* p_parent, const std::string& p_extension,
                                 int32_t p_niveau, const t_clicMenuFichier& p_clic);
// Empties a folder submenu and fills it again from its data (the folder) and tag (the level).
void RefillFolderSubmenu(QMenu* p_sousMenu);
// Deletes the items from the index to the end.
void DeleteSubmenuItemsFrom(QMenu* p_menu, int32_t p_indice);
// The caption shows literally ("&" doubled); blue text when highlighted.
QMenu* AddSubmenuItem(const std::string& p_caption, const std::string& p_hint, int32_t p_tag, bool p_surligne,
                      const t_clicMenuFichier& p_clic, QMenu* p_parent);
// The caption as given ("&" marks the shortcut letter).
QAction* AddMenuItem(const std::string& p_caption, const std::string& p_hint, int32_t p_tag, bool p_surligne,
                     const t_clicMenuFichier& p_clic, QMenu* p_parent);
// The hint (full path) and the tag of an item made here.
std::string HintMenuItem(const QAction* p_item);
int32_t TagMenuItem(const QAction* p_item);

// The drop-down list as wide as the widest item plus 10 pixels (and the frame and the
// scroll bar when needed), never narrower than the combo.
void AdjustComboDropDownWidth(QComboBox& p_combo);

// Appends the formula function templates, in their order.
void FillFormulaFunctionList(std::vector<std::string>& pv_liste);
