#pragma once
// The size of a text as the platform draws it, for the model code that lays texts out
// (the outline box of a panel text). The windowed program installs Qt's font metrics
// (platform/qt/qt_text_metrics.h); without a service, and in the tests, a fixed-ratio
// measure answers, so that model code links without Qt and gives the same boxes everywhere.

#include <cstdint>
#include <string>

// Pixels.
struct t_tailleTexte {
  double largeur = 0;
  double hauteur = 0;
};

class TextMetricsService {
public:
  virtual ~TextMetricsService() = default;
  // Width (advance) and height (ascent plus descent) of the text drawn on its base line in
  // the font family at the pixel height; a family the system lacks means the default font.
  virtual t_tailleTexte mesurer(const std::string& p_texte, const std::string& p_famille,
                                int32_t p_hauteurPixels) = 0;
};

// Every character as wide as p_ratioLargeur times the pixel height, every text as high as
// p_ratioHauteur times it; characters are counted, not UTF-8 bytes.
class FixedRatioTextMetrics : public TextMetricsService {
public:
  static constexpr double kRatioLargeurDefaut = 0.5;
  static constexpr double kRatioHauteurDefaut = 1.0;

  explicit FixedRatioTextMetrics(double p_ratioLargeur = kRatioLargeurDefaut,
                                 double p_ratioHauteur = kRatioHauteurDefaut)
      : ratioLargeur_(p_ratioLargeur), ratioHauteur_(p_ratioHauteur) {}
  t_tailleTexte mesurer(const std::string& p_texte, const std::string& p_famille,
                        int32_t p_hauteurPixels) override;

private:
  double ratioLargeur_;
  double ratioHauteur_;
};

// The service in use: the installed one, else the fixed-ratio measure with its defaults.
TextMetricsService& textMetrics();
// Installs a service (nullptr: back to the fixed-ratio measure), returns the previous one.
TextMetricsService* setTextMetrics(TextMetricsService* p_service);

// Through the service in use.
t_tailleTexte MesurerTexte(const std::string& p_texte, const std::string& p_famille,
                           int32_t p_hauteurPixels);
