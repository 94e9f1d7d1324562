#pragma once
// How the elements of a scene name their structural objects, one rule per model type,
// and the comments a point name may carry ("[!--" up to the next "]").

#include <string>

#include "scene/structure_hooks.h"

// MT_SINVEL and MT_EF: "IDENT - SUFFIX" upper-cased; MT_NASTRAN: ""; MT_QEL: "ident|suffix"
// (the identifier alone for an empty suffix); any other code "ident - suffix" as given.
std::string ConstruireNomCST(const std::string& p_ident, const std::string& p_suffixe,
                             t_modelType p_modelType);
// "a // b".
std::string JoindreNomsCST(const std::string& p_a, const std::string& p_b);
// The name without its comment: the text before it trimmed, the text after it kept.
std::string RetirerCommentaireNomCST(const std::string& p_nom);
