#pragma once
// Text sizes from Qt's font metrics (needs the application object for the default font).

#include "platform/text_metrics.h"

class QtTextMetrics : public TextMetricsService {
public:
  t_tailleTexte mesurer(const std::string& p_texte, const std::string& p_famille,
                        int32_t p_hauteurPixels) override;
};
