/*
 * Answers text sizes through the installed service, or a built-in estimate when none is set.
 */
#include "platform/text_metrics.h"

#include "platform/text_encoding.h"

namespace {
// Not owned: whoever installs a service must keep it alive until it is replaced.
TextMetricsService* g_service = nullptr;
}  // namespace

t_tailleTexte FixedRatioTextMetrics::mesurer(const std::string& p_texte, const std::string&,
                                             int32_t p_hauteurPixels) {
  const double h = double(p_hauteurPixels);
  // With the default ratios, 3 characters at 20 pixels measure 30 by 20.
  return {double(Utf8Length(p_texte)) * ratioLargeur_ * h, ratioHauteur_ * h};
}

TextMetricsService& textMetrics() {
  static FixedRatioTextMetrics fixedRatio;
  return g_service ? *g_service : fixedRatio;
}

TextMetricsService* setTextMetrics(TextMetricsService* p_service) {
  TextMetricsService* previous = g_service;
  g_service = p_service;
  return previous;
}

t_tailleTexte MesurerTexte(const std::string& p_texte, const std::string& p_famille,
                           int32_t p_hauteurPixels) {
  return textMetrics().mesurer(p_texte, p_famille, p_hauteurPixels);
}
