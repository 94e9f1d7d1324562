#pragma once
// The structural export the two hulls share: one point per induced anchorage, hung on
// the point of the mast frame that carries the hull, or fixed in space.

#include "foundation/ke_decla.h"

class t_ElementRig;
class t_SuiviModelFile;
class t_CST_listeObject;

// The anchorages as the last mesh build left them, placed by the model's placement ×
// (p_repere × the hull's position), or by the model's placement alone when the hull is
// placed globally.
void AjouterAncragesInduitsCoqueCST(t_ElementRig& p_coque, const t_mat44& p_repere,
                                    t_SuiviModelFile& p_SuiviModel, t_CST_listeObject& p_liste);
