// The numbered-record plotter file: a header, outline polylines, then records of a
// labelled line and a data line. Coordinates are inches.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/ke_toolsGen.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/text_basics.h"
#include "platform/text_encoding.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lecture_texte.h"

namespace lecture_traceur {

using namespace lecture_texte;

constexpr float kPouceTraceur = 0.0254f;
constexpr float kPiTraceur = std::numbers::pi_v<float>;
// A turn sharper than this splits a curve record into pieces.
constexpr float kAngleRebroussement = 3.054f;

// Squared distance: enough to tell which of two points is nearer, without a square root.
float distance2Traceur(const t_vect2& a, const t_vect2& b) {
  const float dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// Reads one panel from the stream straight into laize_. The records share one piece of state, the
// end of the last polyline, curve or segment, which decides the direction in which the next one is
// stored; records must therefore be handled in file order.
class LecteurTraceur {
public:
  LecteurTraceur(t_ImageBase& p_laize, TStream& p_fichier, bool p_croix)
      : laize_(p_laize), fichier_(p_fichier), croix_(p_croix) {}

  // Returns the empty flag of the header.
  bool lire();

private:
  std::string ligneBrute() {
    ++nbLignes_;
    return lireLigne(fichier_);
  }
  // A line trimmed; an empty one stands for the line after it, taken as it is.
  std::string ligne() {
    // A blank line between a label and its data is skipped this way, but only one: the second line
    // is returned even when it is empty too.
    std::string l = Trim(ligneBrute());
    if (l.empty()) l = ligneBrute();
    return l;
  }
  // n points "(x, y)", a point without "(" on the rest of its line taken from the next line.
  std::vector<t_vect2> lirePoints(std::string& p_texte, int32_t p_n);
  // The previous-end rule: a polyline runs from its end nearest to the last one read.
  void orienter(std::vector<t_vect2>& p_points);
  void lireRecord(std::string p_ligne);
  void cercle(int32_t p_tipe, bool p_ouvert);
  void segment(int32_t p_tipe, bool p_ouvert);
  void polyligne(int32_t p_tipe, bool p_ouvert);
  void courbe(int32_t p_tipe, bool p_ouvert);
  void croix(bool p_coupe);
  void texte();

  t_ImageBase& laize_;
  TStream& fichier_;
  bool croix_;
  int64_t nbLignes_ = 0;
  // False until a first polyline, curve or segment is read; precedente_ means nothing before that.
  // Circles, crosses and texts leave both fields alone.
  bool finPrecedente_ = false;
  t_vect2 precedente_{};
};

std::vector<t_vect2> LecteurTraceur::lirePoints(std::string& p_texte, int32_t p_n) {
  // The count comes from the file: the list grows with the points actually read.
  std::vector<t_vect2> points;
  // A zero or negative count gives an empty list. A count larger than the points present runs into
  // the end of the stream, where lireLigne raises EInOutError. Whatever follows the last point
  // stays in p_texte.
  for (int32_t k = 0; k < p_n; ++k) {
    while (!couperAvantParenthese(p_texte)) p_texte = ligneBrute();
    const float x = reel(p_texte) * kPouceTraceur;
    const float y = reel(p_texte) * kPouceTraceur;
    points.push_back({x, y});
  }
  return points;
}

void LecteurTraceur::orienter(std::vector<t_vect2>& p_points) {
  // With the last end at (1, 0), a polyline read as (3, 0), (2, 0), (1, 0) is reversed to start at
  // (1, 0), and (3, 0) becomes the new last end. On equal distances the file's order is kept.
  if (finPrecedente_ && p_points.size() > 1 &&
      distance2Traceur(p_points.front(), precedente_) > distance2Traceur(p_points.back(), precedente_))
    std::reverse(p_points.begin(), p_points.end());
  if (!p_points.empty()) {
    precedente_ = p_points.back();
    finPrecedente_ = true;
  }
}

bool LecteurTraceur::lire() {
  std::string tete = ligne();
  // A first token of "0" marks an empty panel: the rest of the header is still stored, but no
  // record is read.
  const bool vide = jeton(tete) == "0";
  jeton(tete);
  laize_.f_identificateur = nomStockable(Trim(LireNomAvantParenthese(tete)));
  laize_.f_alias.clear();
  // Each declarator is complete before the next one starts, so the three values come off the line
  // in the order x, y, angle.
  const float x = reel(tete), y = reel(tete), angle = reel(tete);
  laize_.f_origine_RepVoile = {x * kPouceTraceur, y * kPouceTraceur};
  laize_.f_angle_RepVoile = angle * kPiTraceur / 180.0f;
  if (vide) return true;

  while (!finDeFichier(fichier_)) {
    std::string l = ligneBrute();
    if (l.empty()) continue;
    bool finFichier = false;
    // Outline polylines may follow each other, so the inner loop runs until a line starts with
    // something other than 5. That line is already consumed, and must be handled below instead of
    // being read again.
    while (PremierCaractereNonBlanc(l) == U'5') {
      // An outline polyline: its count first, then its points.
      const int32_t n = entier(l);
      std::vector<t_vect2> points = lirePoints(l, n);
      orienter(points);
      for (const t_vect2& p : points) laize_.Ajoute(1, 1, p[0], p[1]);
      if (finDeFichier(fichier_)) {
        // The stream ended right after a polyline: l has no next line to hold, so the outer loop
        // must stop as well.
        finFichier = true;
        break;
      }
      l = ligne();
    }
    if (finFichier) break;
    const char32_t c = PremierCaractereNonBlanc(l);
    // A line starting with 0, or with the old end-of-file character 26, ends the panel even if
    // more bytes follow.
    if (c == U'0' || c == char32_t(26)) break;
    lireRecord(std::move(l));
  }
  return false;
}

// Reads one record: the label line gives the kind, and the handler chosen from it reads the data
// line itself. For "10 L 1 C" the label "10" is dropped, and L, 1 and C select a segment of type
// 1.
void LecteurTraceur::lireRecord(std::string p_ligne) {
  // The label runs through its second letter or digit.
  {
    size_t pos = 0, coupe = p_ligne.size();
    int nbAlnum = 0;
    while (pos < p_ligne.size()) {
      // The text is UTF-8, so the lead byte gives the length of the character and the cut cannot
      // fall inside an accented letter. The length is limited to the bytes left, which keeps a
      // truncated character from being read past the end.
      const unsigned char b = static_cast<unsigned char>(p_ligne[pos]);
      size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
      len = std::min(len, p_ligne.size() - pos);
      char32_t cp = b;
      if (len > 1) {
        // Keeps the payload bits of the lead byte: for C3 A9 the mask is 1F, leaving 3, and (3 <<
        // 6) | 29 gives E9 in hexadecimal.
        cp = b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(p_ligne[pos + k]) & 0x3F);
      }
      pos += len;
      if (EstLettre(cp) || EstChiffre(cp)) {
        if (++nbAlnum == 2) {
          coupe = pos;
          break;
        }
      }
    }
    p_ligne.erase(0, coupe);
  }
  const std::string lettre = jeton(p_ligne);
  if (lettre == "9") return;
  const std::string tok2 = jeton(p_ligne);
  const std::string tok3 = jeton(p_ligne);
  const bool coupeOuContour = tok3 == "C";
  // Type 1 needs both "1" and "C"; "C" with another second token gives 8, and everything else is
  // 3. Only type 1 is left without the closing mode 5.
  const int32_t tipe = coupeOuContour ? (tok2 == "1" ? 1 : 8) : 3;
  const bool ouvert = tipe != 1;
  // The data line of an A record is read and dropped, so that it is not taken for the next label.
  if (lettre == "A") ligne();
  else if (lettre == "C") cercle(tipe, ouvert);
  else if (lettre == "L") segment(tipe, ouvert);
  else if (lettre == "P") polyligne(tipe, ouvert);
  else if (lettre == "S") courbe(tipe, ouvert);
  else if (lettre == "+") croix(coupeOuContour);
  else if (lettre == "T") texte();
}

void LecteurTraceur::cercle(int32_t p_tipe, bool p_ouvert) {
  std::string l = ligne();
  couperAvantParenthese(l);
  const float cx = reel(l) * kPouceTraceur, cy = reel(l) * kPouceTraceur, r = reel(l) * kPouceTraceur;
  // Aims at sides of 0.002 after scaling, within 20 to 250 sides: a radius of 0.01 has a
  // circumference of about 0.0628 and gets 31 sides.
  const int32_t n = std::max(20, std::min(250, int32_t(std::lround(2 * kPiTraceur * r / 0.002f))));
  // The bound is inclusive, so the first point is repeated at the end and the circle closes.
  for (int32_t i = 0; i <= n; ++i) {
    const float a = 2 * kPiTraceur * float(i) / float(n);
    laize_.Ajoute(p_tipe, 1, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  if (p_ouvert) laize_.set_mode(laize_.Count() - 1, 5);
}

void LecteurTraceur::segment(int32_t p_tipe, bool p_ouvert) {
  std::string l = ligne();
  couperAvantParenthese(l);
  // Braced values are evaluated left to right, which keeps x before y.
  t_vect2 p1{reel(l) * kPouceTraceur, reel(l) * kPouceTraceur};
  t_vect2 p2{reel(l) * kPouceTraceur, reel(l) * kPouceTraceur};
  // Same rule as orienter, for two points: the end nearest to the previous one comes first.
  if (finPrecedente_ && distance2Traceur(p1, precedente_) > distance2Traceur(p2, precedente_)) std::swap(p1, p2);
  precedente_ = p2;
  finPrecedente_ = true;
  laize_.Ajoute(p_tipe, 1, p1[0], p1[1]);
  laize_.Ajoute(p_tipe, p_ouvert ? 5 : 1, p2[0], p2[1]);
}

void LecteurTraceur::polyligne(int32_t p_tipe, bool p_ouvert) {
  std::string l = ligne();
  jeton(l);
  const int32_t n = entier(l);
  std::vector<t_vect2> points = lirePoints(l, n);
  orienter(points);
  size_t debut = 0;
  // If the panel ends on (0.5, 0.2) with type 1 and mode 1, a new outline polyline starting there
  // adds its points from the second on.
  if (p_tipe == 1 && !points.empty() && laize_.Count() > 0) {
    // The outline goes on from where the last polyline stopped: its joint once only.
    const t_pointSordi& dernier = laize_.Points().back();
    if (std::fabs(dernier.X - points[0][0]) <= 1e-8f && std::fabs(dernier.Y - points[0][1]) <= 1e-8f &&
        dernier.Tipe == p_tipe && dernier.Mode == 1)
      debut = 1;
  }
  for (size_t k = debut; k < points.size(); ++k) laize_.Ajoute(p_tipe, 1, points[k][0], points[k][1]);
  // Without the size test, an empty record would set mode 5 on the last point of an earlier
  // record.
  if (p_ouvert && debut < points.size()) laize_.set_mode(laize_.Count() - 1, 5);
}

void LecteurTraceur::courbe(int32_t p_tipe, bool p_ouvert) {
  std::string l = ligne();
  jeton(l);
  const int32_t n = entier(l);
  std::vector<t_vect2> points = lirePoints(l, n);
  orienter(points);
  if (points.empty()) return;
  t_polygone_2d poly;
  for (const t_vect2& p : points) poly.Ajouter(p);
  // The curve breaks at its cusps; the two pieces share the cusp point.
  std::vector<std::vector<t_vect2>> morceaux;
  std::vector<t_vect2> morceau{points.front()};
  // Only inner points can be cusps, so the two ends are handled outside the loop. The threshold of
  // 3.054 radians is about 175 degrees, close to a full turn back.
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    morceau.push_back(points[i]);
    if (std::fabs(poly.AngleAuPoint(int32_t(i), true, true)) > kAngleRebroussement) {
      morceaux.push_back(std::move(morceau));
      // The cusp both ends one piece and starts the next: five points with a cusp at index 2 give
      // the pieces 0 to 2 and 2 to 4.
      morceau = {points[i]};
    }
  }
  if (points.size() > 1) morceau.push_back(points.back());
  morceaux.push_back(std::move(morceau));
  const int32_t tipeArc = p_tipe == 1 ? 5 : p_tipe == 8 ? 9 : 6;
  for (const std::vector<t_vect2>& m : morceaux) {
    const size_t nb = m.size();
    for (size_t q = 0; q < nb; ++q) {
      // Only the inner points of a piece get the arc type. For type 3, a piece of three points is
      // stored as 3, 6, 3, and a piece of two points stays a plain line.
      const bool arc = nb > 2 && q > 0 && q + 1 < nb;
      laize_.Ajoute(arc ? tipeArc : p_tipe, 1, m[q][0], m[q][1]);
    }
    if (p_ouvert) laize_.set_mode(laize_.Count() - 1, 5);
  }
}

void LecteurTraceur::croix(bool p_coupe) {
  std::string l = ligne();
  jeton(l);
  const std::string nom = nomStockable(Trim(LireNomAvantParenthese(l)));
  couperAvantParenthese(l);
  const float cx = reel(l) * kPouceTraceur, cy = reel(l) * kPouceTraceur, s = reel(l) * kPouceTraceur;
  // Either two open strokes of length s crossing at the centre, or a single point of type 4. The
  // name is listed in both cases, shifted by a tenth of s from the centre.
  if (croix_) {
    const int32_t tipe = p_coupe ? 8 : 3;
    laize_.Ajoute(tipe, 1, cx - s / 2, cy);
    laize_.Ajoute(tipe, 5, cx + s / 2, cy);
    laize_.Ajoute(tipe, 1, cx, cy - s / 2);
    laize_.Ajoute(tipe, 5, cx, cy + s / 2);
  } else {
    laize_.Ajoute(4, 1, cx, cy);
  }
  laize_.f_liste_ecriture.Ajouter(t_ecriture{nom, {cx + s / 10, cy + s / 10}, 0, s, 1, true, ""});
}

void LecteurTraceur::texte() {
  std::string l = ligne();
  jeton(l);
  jeton(l);
  t_marquage& m = laize_.f_marquage;
  m.texte = nomStockable(Trim(LireNomAvantParenthese(l)));
  couperAvantParenthese(l);
  const float x = reel(l), y = reel(l), w = reel(l);
  // Drops the fourth value to reach the two angles behind it.
  reel(l);
  m.posiTexte = {x * kPouceTraceur, y * kPouceTraceur};
  // Half the width is stored in the marking; the list entry below doubles it back.
  m.widthTexte = w * kPouceTraceur / 2;
  m.textrot = reel(l);
  m.car_rota = reel(l);
  // The first angle wins unless it is practically zero while the second is not: 0 and 90 give 90.
  const float angle = (std::fabs(m.textrot) < 1e-5f && std::fabs(m.car_rota) > 1e-5f) ? m.car_rota : m.textrot;
  laize_.f_liste_ecriture.Ajouter(
      t_ecriture{m.texte, m.posiTexte, angle * kPiTraceur / 180.0f, 2 * m.widthTexte, 1, true, ""});
}

}  // namespace lecture_traceur

void t_ImageBase::lire_Laizes_ntv(TStream& p_fichier, int32_t, bool p_croix, bool& pv_vide, bool, bool) {
  lecture_traceur::LecteurTraceur lecteur(*this, p_fichier, p_croix);
  // Assigned after a complete read only: if an EInOutError is raised, pv_vide keeps its former
  // value.
  pv_vide = lecteur.lire();
}
