// The FLI cutter file: a 37-word header, a table of typed points linked into one ring,
// then one block of coordinates per point that is not an arc point.

#include <algorithm>
#include <cmath>

#include "platform/exceptions.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lectra_mots.h"

namespace {

constexpr size_t kMotsEnteteFLI = 37;
constexpr size_t kMotsParEntreeFLI = 4;
constexpr int32_t kOctetsParEntreeFLI = 8;
// Header word 1 counts the header as 72 bytes.
constexpr int32_t kLongueurEnteteFLI = 72;
// A block holds its length, X and Y, then X and Y of each arc point.
constexpr int32_t kOctetsBlocFLI = 6;
constexpr int32_t kOctetsArcFLI = 4;
constexpr int32_t kMotsFinFLI = 5;

// Arc points get no table entry and no block of their own; they travel in the block of the point
// before them.
bool estPointArcFLI(int32_t p_tipe) { return p_tipe == 5 || p_tipe == 6 || p_tipe == 9; }
bool estContourFLI(int32_t p_tipe) { return p_tipe == 1 || p_tipe == 2; }
bool estInterneFLI(int32_t p_tipe) { return p_tipe == 3 || p_tipe == 4 || p_tipe == 7 || p_tipe == 8; }

// A type or mode word: low byte first, one 256 too many taken off.
int32_t motTableFLI(uint16_t p_mot) {
  // A word 0x0301 swaps to 0x0103, or 259, and becomes 3; exactly 256 is left as it is.
  int32_t v = lectra::permuter16(p_mot);
  if (v > 256) v -= 256;
  return v;
}

[[noreturn]] void donneesFLIInvalides() { throw EInOutError("Invalid file format"); }

// The word handler's state while it walks the file.
class t_lecteur_fli {
public:
  // Starting at the current count makes the new points follow those the panel already holds, which
  // the blocks then leave untouched.
  t_lecteur_fli(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots)
      : f_panneau(p_panneau), f_mots(p_mots), f_courant(p_panneau.Count()) {}

  void lire() {
    for (size_t i = 0; i < f_mots.size(); ++i)
      if (traiterMot(i, f_mots[i])) return;
    lectra::finPrematuree();
  }

private:
  // True at the first end word.
  bool traiterMot(size_t i, uint16_t w) {
    if (i == 0) f_L0 = w;
    // The end test comes before the table and block handling, so a file that stops right after its
    // last block is accepted.
    if (i == size_t(f_L0 / 2)) return true;
    switch (i) {
      case 1:
        f_L1 = w;
        // Header and table must leave room for the data area's two words.
        if (size_t(f_L1 / 2) + 2 >= f_mots.size()) lectra::finPrematuree();
        // With two entries word 1 is 88: the table ends at word 44, words 45 and 46 are skipped
        // and the first block starts at 47. The lower bound keeps blocks out of the header.
        f_debutBloc = std::max(size_t(f_L1 / 2) + 3, kMotsEnteteFLI);
        break;
      case 28: f_panneau.f_unite = w; break;
      case 35: f_panneau.f_NpointsContour = w; break;
      case 36: f_panneau.f_NpointsInterne = w; break;
      default: break;
    }
    if (i >= kMotsEnteteFLI && i <= size_t(f_L1 / 2)) lireTable(i, w);
    else if (i >= kMotsEnteteFLI && f_debutBloc > 0 && i >= f_debutBloc) lireBloc(i, w);
    return false;
  }

  void lireTable(size_t i, uint16_t w) {
    // Words 0 and 1 of an entry are the links, which are not used. The mode word completes the
    // entry and adds a point at (0, 0), to be filled by its block.
    const size_t k = (i - kMotsEnteteFLI) % kMotsParEntreeFLI;
    if (k == 2) f_tipeEntree = motTableFLI(w);
    else if (k == 3) f_panneau.Ajoute(f_tipeEntree, motTableFLI(w), 0, 0);
  }

  float coordonnee(uint16_t w) const {
    return float(double(lectra::signe16(w)) * f_panneau.f_unite / lectra::kDixMillieme);
  }

  void lireBloc(size_t i, uint16_t w) {
    if (i == f_debutBloc) {
      // Every block must fall on a point of the table and inside the file.
      if (f_blocsFinis || f_courant >= f_panneau.Count()) donneesFLIInvalides();
      // The length is in bytes and includes its own word: a point with one arc point has 10 bytes,
      // so 5 words.
      const size_t nbMots = w / 2;
      if (nbMots < size_t(kOctetsBlocFLI / 2) || w % 2 != 0) donneesFLIInvalides();
      if (f_debutBloc + nbMots > f_mots.size()) lectra::finPrematuree();
      f_finBloc = f_debutBloc + nbMots;
      f_dernierRempli = f_courant;
      return;
    }
    const size_t j = i - f_debutBloc;
    if (j == 1) f_panneau.set_X(f_courant, coordonnee(w));
    else if (j == 2) f_panneau.set_Y(f_courant, coordonnee(w));
    else if (j % 2 == 1) f_xArc = coordonnee(w);
    else insererArc(coordonnee(w));
    // Inserted arc points push the next table point along. If point 4 took two of them,
    // f_dernierRempli is 6 and the next block fills point 7.
    if (i + 1 == f_finBloc) {
      if (f_courant < f_panneau.Count() - 1) {
        f_courant = f_dernierRempli + 1;
        f_debutBloc = f_finBloc;
      } else {
        // Any word now standing before the end word is taken for a further block and rejected.
        f_blocsFinis = true;
        f_debutBloc = f_finBloc;
      }
    }
  }

  void insererArc(float p_y) {
    const int32_t tipeBloc = f_panneau.Points()[size_t(f_courant)].Tipe;
    t_pointSordi p;
    p.X = f_xArc;
    p.Y = p_y;
    p.Mode = 1;
    p.Tipe = (tipeBloc == 3 || tipeBloc == 6) ? 6 : tipeBloc == 8 ? 9 : 5;
    p.Couleur = t_ImageBase::kCouleurDefaut;
    f_panneau.Insere(++f_dernierRempli, p);
  }

  t_ImageBase& f_panneau;
  const std::vector<uint16_t>& f_mots;
  int32_t f_L0 = 0;
  int32_t f_L1 = 0;
  int32_t f_tipeEntree = 0;
  size_t f_debutBloc = 0;
  size_t f_finBloc = 0;
  int32_t f_courant;
  int32_t f_dernierRempli = 0;
  float f_xArc = 0;
  bool f_blocsFinis = false;
};

}  // namespace

void lectra::lireMotsFLI(t_ImageBase& p_panneau, const std::vector<uint16_t>& p_mots) {
  t_lecteur_fli(p_panneau, p_mots).lire();
}

void t_ImageBase::EcrireLectraFLI(const std::string& p_nomFic) {
  // Must run before f_unite is read, since the scaling of the coordinates and header word 28 both
  // use it.
  Calcul_Unite();
  const double unite = f_unite;
  // Counted from the points, so that table, links and counts always agree.
  const int32_t nc = int32_t(std::count_if(f_points.begin(), f_points.end(),
                                           [](const t_pointSordi& p) { return estContourFLI(p.Tipe); }));
  const int32_t ni = int32_t(std::count_if(f_points.begin(), f_points.end(),
                                           [](const t_pointSordi& p) { return estInterneFLI(p.Tipe); }));
  const int32_t n = nc + ni;

  lectra::t_tampon_mots t;
  for (size_t k = 0; k < kMotsEnteteFLI; ++k) t.mot(0);
  t.remplacer(1, kLongueurEnteteFLI + kOctetsParEntreeFLI * n);
  for (size_t k = 0; k < 3; ++k) {
    const int32_t code = lectra::codeNom3(p_nomFic, 3 * k);
    t.remplacer(3 + k, code);
    t.remplacer(6 + k, code);
  }
  t.remplacer(28, f_unite);
  t.remplacer(35, nc);
  t.remplacer(36, ni);

  int32_t k = 0;
  // Links are byte offsets from one entry to another. With four entries, the first of them an
  // outline point, the first one's back link is 24, to the last, and the last one's forward link
  // is -24, to the first.
  auto entree = [&](const t_pointSordi& p, bool p_contour) {
    int32_t precedent = -kOctetsParEntreeFLI, suivant = kOctetsParEntreeFLI;
    if (p_contour) {
      if (k == 0) precedent = kOctetsParEntreeFLI * n - kOctetsParEntreeFLI;
      if (k == nc - 1 && ni == 0) suivant = kOctetsParEntreeFLI - kOctetsParEntreeFLI * nc;
    } else if (k == n - 1) {
      suivant = kOctetsParEntreeFLI - kOctetsParEntreeFLI * n;
    }
    t.mot(precedent);
    t.mot(suivant);
    t.motPoidsFaibleDabord(p.Tipe == 8 ? 3 : p.Tipe);
    t.motPoidsFaibleDabord(p.Mode);
    ++k;
  };
  // Outline entries go first because the closing links rely on k running through them before the
  // internal ones.
  for (const t_pointSordi& p : f_points)
    if (estContourFLI(p.Tipe)) entree(p, true);
  for (const t_pointSordi& p : f_points)
    if (estInterneFLI(p.Tipe)) entree(p, false);

  t.mot(0);
  t.mot(0);
  for (size_t i = 0; i < f_points.size(); ++i) {
    const t_pointSordi& p = f_points[i];
    if (estPointArcFLI(p.Tipe)) continue;
    size_t nbArcs = 0;
    if (p.Mode == 4)
      while (i + 1 + nbArcs < f_points.size() && estPointArcFLI(f_points[i + 1 + nbArcs].Tipe)) ++nbArcs;
    // Arc points are gathered behind a point of mode 4. Two of them give 6 + 4 * 2 = 14 bytes: the
    // length word and three X, Y pairs.
    t.mot(kOctetsBlocFLI + kOctetsArcFLI * int32_t(nbArcs));
    for (size_t a = 0; a <= nbArcs; ++a) {
      t.mot(lectra::versMot(f_points[i + a].X, unite));
      t.mot(lectra::versMot(f_points[i + a].Y, unite));
    }
  }

  // Measured before the closing zero words are added, because half of it must index the first of
  // them.
  const size_t longueur = 2 * t.nbMots();
  if (longueur > 0xFFFF) throw EInOutError("Panel too large for the FLI format");
  t.remplacer(0, int32_t(longueur));
  for (int32_t e = 0; e < kMotsFinFLI; ++e) t.mot(0);
  lectra::ecrireOctets(p_nomFic, t.octets());
}
