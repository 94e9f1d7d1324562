// The FOR cutter file: a 71-word header, then a chain of records linked both ways, one
// group of points per line of the panel, each closed by its scaling transform.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "platform/exceptions.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lectra_mots.h"

namespace {

constexpr size_t kMotsEnteteFOR = 71;
constexpr int32_t kOctetsEnteteFOR = 142;
constexpr int32_t kMotsPointFOR = 5;
// A group's forward length: its 4 words, its points and the terminator.
constexpr int32_t kOctetsGroupeFOR = 18;
constexpr int32_t kOctetsPointFOR = 10;
constexpr int32_t kOctetsTransformFOR = 28;
constexpr int32_t kGenrePoints = 0, kGenreTransform = 3;
constexpr int32_t kDrapeauPointFOR = 0x8000;
// The half extents are written less this margin.
constexpr double kMargeDemiEtendueFOR = 0.0001;
// One unit per 3.27 of half extent keeps the coordinates inside 16 bits.
constexpr double kEtendueParUniteFOR = 3.27;

constexpr int32_t kGroupeContour = 1, kGroupeDecoupe = 0x1001, kGroupeMarquage = 0x1008,
                  kGroupeTrace = 0x2001, kGroupeIsole = 0x3001;
constexpr int32_t kCodePlain = 0x2121, kCodeDebutArc = 0x2123, kCodeArc = 0x2222;
constexpr int32_t kCodeTerminateurPremier = 0x1111;

int32_t tipeDuGroupeFOR(int32_t p_code) {
  switch (p_code) {
    case 0x1001: case 0x1003: case 0x1007: return 8;
    case 0x1008: case 0x2003: case 0x2007: case 0x2008: return 4;
    case 0x2001: return 3;
    case 0x3001: return 7;
    default: return 1;
  }
}

int32_t codePointFOR(const t_pointSordi& p) {
  switch (p.Tipe) {
    case 1: case 2: return p.Mode == 1 ? kCodePlain : kCodeDebutArc;
    // Mode 5 ends a line and is no arc start, so types 3 and 8 write it as a plain point.
    case 3: case 8: return (p.Mode == 1 || p.Mode == 5) ? kCodePlain : kCodeDebutArc;
    case 5: case 6: case 9: return kCodeArc;
    default: return kCodePlain;
  }
}

bool estFinDeLigneFOR(int32_t p_tipe) { return p_tipe == 3 || p_tipe == 6 || p_tipe == 8 || p_tipe == 9; }

// The word handler's state while it walks the chain of records.
class t_lecteur_for {
public:
  t_lecteur_for(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots)
      : f_panneau(p_panneau), f_mots(p_mots) {}

  void lire() {
    for (size_t i = 0; i < f_mots.size(); ++i)
      if (traiterMot(i, f_mots[i])) return;
    // A record of an unknown kind lets the file end anywhere.
    if (f_etat != t_etat::ignorer) lectra::finPrematuree();
  }

private:
  // A group passes through debutRecord, point and terminateur; its transform then goes from
  // debutRecord to transform. Both come back to debutRecord for the next record.
  enum class t_etat { entete, debutRecord, point, terminateur, transform, saut, ignorer };

  bool traiterMot(size_t i, uint16_t w) {
    if (i == 0) f_L0 = w;
    // Tested whatever the state, so the end offset in word 0 wins over the record being read.
    if (i == size_t(f_L0 / 2)) return true;
    switch (f_etat) {
      case t_etat::entete:
        if (i + 1 == kMotsEnteteFOR) commencer(t_etat::debutRecord);
        break;
      case t_etat::debutRecord: debutRecord(i, w); break;
      case t_etat::point: point(i, w); break;
      case t_etat::terminateur:
        if (++f_k == kMotsPointFOR) commencer(t_etat::debutRecord);
        break;
      case t_etat::transform: transform(w); break;
      case t_etat::saut:
        if (i + 1 >= f_suivant) commencer(t_etat::debutRecord);
        break;
      case t_etat::ignorer: break;
    }
    return false;
  }

  // f_k counts words inside the present state, so a change of state must reset it or the next
  // state would start in the middle of its layout.
  void commencer(t_etat p_etat) {
    f_etat = p_etat;
    f_k = 0;
  }

  void debutRecord(size_t i, uint16_t w) {
    switch (f_k++) {
      // A record starting at word 71 with a length of 48 bytes, which is three points, puts the
      // next one at word 95.
      case 0: f_suivant = i + w / 2; break;
      case 2: f_codeGroupe = w; break;
      case 3: genre(i, w); break;
      default: break;
    }
  }

  void genre(size_t i, int32_t p_genre) {
    if (p_genre == kGenrePoints) {
      // Steps back over the terminator to the last word of the last point: 95 becomes 89, the
      // terminator being words 90 to 94. Group codes 3 and 7 keep the full length.
      if (f_codeGroupe != 3 && f_codeGroupe != 7) f_suivant = f_suivant >= 6 ? f_suivant - 6 : 0;
      // The points and the terminator after them must lie in the file.
      if (f_suivant + kMotsPointFOR >= f_mots.size()) lectra::finPrematuree();
      f_tipeGroupe = tipeDuGroupeFOR(f_codeGroupe);
      f_debutGroupe = f_panneau.Count();
      // Without points, a record at word 71 has length 18, so f_suivant is 80 - 6 = 74, the very
      // word being read, and the reader goes straight to the terminator.
      commencer(f_suivant > i ? t_etat::point : t_etat::terminateur);
    } else if (p_genre == kGenreTransform) {
      commencer(t_etat::transform);
    } else if (p_genre == 4 || p_genre == 5) {
      commencer(f_suivant > i + 1 ? t_etat::saut : t_etat::debutRecord);
    } else {
      commencer(t_etat::ignorer);
    }
  }

  void point(size_t i, uint16_t w) {
    switch (f_k++) {
      case 0: f_x = lectra::signe16(w); break;
      case 1: f_y = lectra::signe16(w); break;
      // The code is the third word, so both coordinates are known by now. They stay raw until the
      // group's transform scales them.
      case 2: ajouterPoint(w); break;
      case 4:
        if (i >= f_suivant) commencer(t_etat::terminateur);
        else f_k = 0;
        break;
      default: break;
    }
  }

  void ajouterPoint(int32_t p_code) {
    if (p_code == kCodeArc) {
      // The file has one code for arc points, so their type comes from the group. Groups of type 4
      // or 7 give 0 here and their arc points are dropped.
      const int32_t tipeArc = f_tipeGroupe == 1 ? 5 : f_tipeGroupe == 3 ? 6 : f_tipeGroupe == 8 ? 9 : 0;
      if (tipeArc != 0) f_panneau.Ajoute(tipeArc, 1, float(f_x), float(f_y));
      return;
    }
    const bool debutArc = p_code == kCodeDebutArc || p_code == 0x2122 || p_code == 0x2322;
    f_panneau.Ajoute(f_tipeGroupe, debutArc ? 4 : 1, float(f_x), float(f_y));
  }

  // Whole division, with 7 / 2 giving 3. A zero denominator counts as one, and a zero result
  // becomes 1 so that the points do not collapse onto the offset.
  static int32_t echelle(int32_t p_num, int32_t p_den) {
    const int32_t e = p_den == 0 ? p_num : p_num / p_den;
    return e == 0 ? 1 : e;
  }

  void transform(uint16_t w) {
    f_motsTransform[f_k++] = w;
    if (f_k < 10) return;
    // An offset is a signed high word and an unsigned low word: 0xFFFF and 0xFFF6 give -65536 +
    // 65526, so -10.
    const double xOffset = f_motsTransform[3] + lectra::signe16(f_motsTransform[2]) * 65536.0;
    const double yOffset = f_motsTransform[5] + lectra::signe16(f_motsTransform[4]) * 65536.0;
    const double xEchelle = echelle(f_motsTransform[6], f_motsTransform[7]);
    const double yEchelle = echelle(f_motsTransform[8], f_motsTransform[9]);
    // Only the points this group appended: a group may add none.
    for (int32_t j = f_debutGroupe; j < f_panneau.Count(); ++j) {
      const t_pointSordi& p = f_panneau.Points()[size_t(j)];
      f_panneau.set_XY(j, {float((xEchelle * p.X + xOffset) / lectra::kDixMillieme),
                           float((yEchelle * p.Y + yOffset) / lectra::kDixMillieme)});
    }
    // A second transform without new points must not scale these again.
    f_debutGroupe = f_panneau.Count();
    const int32_t dernier = f_panneau.Count() - 1;
    // Types 3, 6, 8 and 9 form lines, whose end is marked by mode 5; a last point of another type
    // keeps its mode.
    if (dernier >= 0 && estFinDeLigneFOR(f_panneau.Points()[size_t(dernier)].Tipe)) f_panneau.set_mode(dernier, 5);
    commencer(t_etat::debutRecord);
  }

  t_ImageBase& f_panneau;
  const std::vector<uint16_t>& f_mots;
  t_etat f_etat = t_etat::entete;
  int32_t f_k = 0;
  int32_t f_L0 = 0;
  size_t f_suivant = 0;
  int32_t f_codeGroupe = 0;
  int32_t f_tipeGroupe = 1;
  int32_t f_debutGroupe = 0;
  int32_t f_x = 0, f_y = 0;
  uint16_t f_motsTransform[10] = {};
};

// A 32-bit value as two words: the integer part of v / 65536, then the rest.
void motsDoubles(lectra::t_tampon_mots& t, size_t p_indice, int64_t v) {
  // 70000 is split into 1 and 4464.
  const int64_t haut = v / 65536;
  t.remplacer(p_indice, int32_t(haut));
  t.remplacer(p_indice + 1, int32_t(v - haut * 65536));
}

// The file name without folder and extension, blank-padded to 8.
std::string nomCourtFOR(const std::string& p_nomFic) {
  // Without a slash, find_last_of gives npos and adding 1 wraps to 0, so the whole name is used. A
  // long name is cut by the resize: "panneau12" becomes "panneau1".
  std::string nom = p_nomFic.substr(p_nomFic.find_last_of('/') + 1);
  const size_t point = nom.find_last_of('.');
  if (point != std::string::npos) nom.erase(point);
  nom.resize(8, ' ');
  return nom;
}

}  // namespace

void lectra::lireMotsFOR(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots) {
  t_lecteur_for(p_panneau, p_mots).lire();
}

void t_ImageBase::EcrireLectraFOR(const std::string& p_nomFic) {
  float MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  // An empty panel keeps zero extents and still gets a header and an empty outline group.
  if (Count() > 0) InitCadre(MinX, MaxX, MinY, MaxY);
  const double hx = (double(MaxX) - MinX) / 2, hy = (double(MaxY) - MinY) / 2;
  const float cx = float(MinX + hx), cy = float(MinY + hy);
  // A half extent of 5 gives 1.53, rounded to 2, and the added 1 makes 3. That 1 keeps a tiny
  // panel from having a unit of 0.
  const int32_t uniteX = int32_t(std::nearbyint(hx / kEtendueParUniteFOR)) + 1;
  const int32_t uniteY = int32_t(std::nearbyint(hy / kEtendueParUniteFOR)) + 1;

  lectra::t_tampon_mots t;
  for (size_t k = 0; k < kMotsEnteteFOR; ++k) t.mot(0);
  t.remplacer(1, kOctetsEnteteFOR - 2);
  const std::string nom = nomCourtFOR(p_nomFic);
  for (size_t k = 0; k < 3; ++k) {
    const int32_t code = lectra::codeNom3(nom, 3 * k);
    t.remplacer(2 + k, code);
    t.remplacer(5 + k, code);
  }
  // The complement makes the lower bound negative: ~v equals -v - 1, so 24999 is stored as -25000.
  motsDoubles(t, 28, ~int32_t(partie_entiere_tolerante((hx - kMargeDemiEtendueFOR) * lectra::kDixMillieme)));
  motsDoubles(t, 30, ~int32_t(partie_entiere_tolerante((hy - kMargeDemiEtendueFOR) * lectra::kDixMillieme)));
  motsDoubles(t, 32, partie_entiere_tolerante((double(MaxX) - cx) * lectra::kDixMillieme));
  motsDoubles(t, 34, partie_entiere_tolerante((double(MaxY) - cy) * lectra::kDixMillieme));

  // The file holds the panel centred; the panel itself stays where it is.
  bool premierGroupe = true;
  auto groupe = [&](int32_t p_code, const std::vector<size_t>& p_indices) {
    // Noted before the group is written, because the transform behind it carries the byte offset
    // of the group's start.
    const int32_t offsetGroupe = int32_t(2 * t.nbMots());
    const int32_t longueur = kOctetsGroupeFOR + kOctetsPointFOR * int32_t(p_indices.size());
    t.mot(longueur);
    // The record before a later group is the previous transform, 28 bytes back; the first group
    // has none.
    t.mot(premierGroupe ? 0 : -kOctetsTransformFOR);
    t.mot(p_code);
    t.mot(kGenrePoints);
    for (size_t i : p_indices) {
      const t_pointSordi& p = f_points[i];
      t.mot(lectra::versMot(p.X - cx, uniteX));
      t.mot(lectra::versMot(p.Y - cy, uniteY));
      t.mot(codePointFOR(p));
      t.mot(kDrapeauPointFOR);
      t.mot(kDrapeauPointFOR);
    }
    for (int32_t m : {0, 0, premierGroupe ? kCodeTerminateurPremier : 0, 0, 0}) t.mot(m);
    // The forward link spans the transform itself and the back link the group's points record. The
    // offsets are zero, so reading the file gives the panel centred on the origin.
    for (int32_t m : {kOctetsTransformFOR, -longueur, 1, kGenreTransform, 0, offsetGroupe, 0, 0, 0, 0,
                      uniteX, 1, uniteY, 1})
      t.mot(m);
    premierGroupe = false;
  };
  auto indicesDesTypes = [&](std::initializer_list<int32_t> p_tipes) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < f_points.size(); ++i)
      if (std::find(p_tipes.begin(), p_tipes.end(), f_points[i].Tipe) != p_tipes.end()) indices.push_back(i);
    return indices;
  };

  // Comes first, with or without points: it takes the first group's zero back link and terminator
  // code.
  groupe(kGroupeContour, indicesDesTypes({1, 2, 5}));
  // Counted from the points: a count left stale would drop the internal lines.
  const bool aDesInternes = std::any_of(f_points.begin(), f_points.end(), [](const t_pointSordi& p) {
    return p.Tipe == 3 || p.Tipe == 4 || p.Tipe == 7 || p.Tipe == 8;
  });
  if (aDesInternes) {
    const std::vector<size_t> marquages = indicesDesTypes({4});
    if (!marquages.empty()) groupe(kGroupeMarquage, marquages);
    size_t curseur = 0;
    const size_t nbLignes = size_t(std::count_if(f_points.begin(), f_points.end(),
                                                 [](const t_pointSordi& p) { return p.Mode == 5; }));
    for (size_t l = 0; l < nbLignes && curseur < f_points.size(); ++l) {
      size_t fin = curseur;
      while (fin + 1 < f_points.size() && f_points[fin].Mode != 5) ++fin;
      // The run of line points that ends at the line's end point.
      size_t debut = fin + 1;
      while (debut > curseur && estFinDeLigneFOR(f_points[debut - 1].Tipe)) --debut;
      // For types 1, 1, 3, 6, 3 with mode 5 on the last, debut stops at index 2 and the line is
      // points 2 to 4; the outline points before it are left out.
      std::vector<size_t> ligne;
      for (size_t i = debut; i <= fin; ++i) ligne.push_back(i);
      // An empty group would read back its terminator as a point.
      if (!ligne.empty()) groupe(f_points[fin].Tipe == 3 ? kGroupeTrace : kGroupeDecoupe, ligne);
      curseur = fin + 1;
    }
    const std::vector<size_t> isoles = indicesDesTypes({7});
    if (!isoles.empty()) groupe(kGroupeIsole, isoles);
  }

  const size_t finFichier = 2 * t.nbMots();
  // Header word 0 must reach the end record.
  if (finFichier + 2 > 0xFFFF) throw EInOutError("Panel too large for the FOR format");
  // The reader takes this word as the start of a record of length 0 and stops at the next one,
  // which is where word 0 points.
  t.mot(0);
  t.mot(-kOctetsTransformFOR);
  t.remplacer(0, int32_t(finFichier + 2));
  lectra::ecrireOctets(p_nomFic, t.octets());
}
