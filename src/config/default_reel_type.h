#pragma once
// The real width the program writes its streams in unless a caller says otherwise. The
// settings choose it (Misc.ReelTypeFile); until they are loaded it is rtSingle.

#include "foundation/ke_decla.h"

t_ReelTypeEnum DefaultReelType();
void SetDefaultReelType(t_ReelTypeEnum p_reelType);
