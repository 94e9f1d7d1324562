// The evaluator of arithmetic expressions typed by users (a recursive descent that never
// fails: it stops where the text stops making sense).

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/ke_math.h"

namespace {

// Deeper nesting of parentheses is not a number anyone types; it ends the expression
// instead of the stack.
constexpr int kProfondeurMax = 1000;

class Evaluateur {
 public:
  explicit Evaluateur(std::string_view text) : text_(text) {}

  float Evaluer() { return Expression(); }

 private:
  // The next character other than a blank; past the end, TAB (and the position stays).
  void Suivant() {
    do {
      if (position_ > text_.size()) {
        courant_ = '\t';
        return;
      }
      courant_ = text_[position_ - 1];
      ++position_;
    } while (courant_ == ' ');
  }

  float Expression() {
    float r = Terme();
    while (courant_ == '+' || courant_ == '-') {
      char op = courant_;
      float t = Terme();
      r = op == '+' ? r + t : r - t;
    }
    return r;
  }

  float Terme() {
    float r = Facteur();
    while (courant_ == '*' || courant_ == '/') {
      char op = courant_;
      float f = Facteur();
      r = op == '*' ? f * r : r / f;
    }
    return r;
  }

  float Facteur() {
    Suivant();
    // Signs in a row are read in a loop: "+" a factor, "-" the negated factor.
    bool negatif = false;
    while (courant_ == '+' || courant_ == '-') {
      if (courant_ == '-') negatif = !negatif;
      Suivant();
    }
    float r = 0;
    if (courant_ >= '0' && courant_ <= '9') {
      std::string nombre(1, courant_);
      Suivant();
      while ((courant_ >= '0' && courant_ <= '9') || courant_ == '.') {
        nombre += courant_;
        Suivant();
      }
      r = Nombre(nombre);
    } else if (courant_ == '(' && profondeur_ < kProfondeurMax) {
      ++profondeur_;
      r = Expression();
      --profondeur_;
      Suivant();
    }
    return negatif ? -r : r;
  }

  // Digits and points: the longest beginning that is a number ("1.2.3" is 1.2).
  static float Nombre(const std::string& texte) {
    double v = 0;
    auto lu = std::from_chars(texte.data(), texte.data() + texte.size(), v,
                              std::chars_format::fixed);
    if (lu.ec == std::errc::result_out_of_range) {
      // Too many digits for a double: huge, or a tiny fraction.
      size_t point = texte.find('.');
      bool entier_non_nul = texte.substr(0, point).find_first_not_of('0') != std::string::npos;
      v = entier_non_nul ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return float(v);
  }

  std::string_view text_;
  size_t position_ = 1;
  char courant_ = '\t';
  int profondeur_ = 0;
};

}  // namespace

float EvaluerExpression(std::string_view text) { return Evaluateur(text).Evaluer(); }
