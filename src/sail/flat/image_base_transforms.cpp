// Transforms of a flat panel, duplicate removal and deletion of the selected points.
// Only Translation, Rotation2pts and RotationAngle carry the texts along; none moves the
// marking record.

#include <cmath>

#include "foundation/ke_math.h"
#include "sail/flat/image_base.h"

namespace {

t_vect2 moinsTransforms(const t_vect2& a, const t_vect2& b) { return {a[0] - b[0], a[1] - b[1]}; }

// Every point turned about the origin with the rotation of cosine c and sine s, clockwise.
void tournerHoraire(std::vector<t_pointSordi>& p_points, float c, float s) {
  for (t_pointSordi& p : p_points) {
    const float x = p.X, y = p.Y;
    p.X = x * c + y * s;
    p.Y = -x * s + y * c;
  }
}

void decrementerSiAuMoins(int32_t& pv_indice, int32_t j) {
  if (pv_indice >= j) --pv_indice;
}

}  // namespace

void t_ImageBase::Translation(float X, float Y) {
  for (t_pointSordi& p : f_points) {
    p.X -= X;
    p.Y -= Y;
  }
  pointsChanges();
  f_liste_ecriture.Translation(X, Y);
}

void t_ImageBase::RotationAngle(float p_Angle) {
  tournerHoraire(f_points, std::cos(p_Angle), std::sin(p_Angle));
  pointsChanges();
  f_liste_ecriture.RotationAngleRefOrigine(-p_Angle);
}

void t_ImageBase::Rotation2pts(int32_t i1, int32_t i2) {
  // Without a direction (an index outside, or two points at one place) nothing turns.
  if (i1 < 0 || i1 >= Count() || i2 < 0 || i2 >= Count()) return;
  t_vect2 u = moinsTransforms(get_pointXY(i2), get_pointXY(i1));
  if (normer_2d(u) <= 0) return;
  tournerHoraire(f_points, u[0], u[1]);
  pointsChanges();
  f_liste_ecriture.RotationAngleRefOrigine(angle_signe_vecteurs_2d(u, t_vect2{1, 0}));
}

void t_ImageBase::RotationHoriz(const t_vect2& p1, const t_vect2& p2) {
  const t_vect2 d = moinsTransforms(p2, p1);
  Rotation3pts(p1, p2, t_vect2{p1[0] + norme_2d(d), p1[1]});
}

void t_ImageBase::Rotation3pts(const t_vect2& p1, const t_vect2& p2, const t_vect2& p3) {
  const float a = angle_signe_vecteurs_2d(moinsTransforms(p2, p1), moinsTransforms(p3, p1));
  for (t_pointSordi& p : f_points) {
    const t_vect2 q = TurnAboutPointPolar(t_vect2{p.X, p.Y}, p1, a);
    p.X = q[0];
    p.Y = q[1];
  }
  pointsChanges();
}

void t_ImageBase::SymetrieAxeX2(float p_y) {
  for (t_pointSordi& p : f_points) p.Y = 2 * p_y - p.Y;
  pointsChanges();
}

void t_ImageBase::SymetrieAxeY2(float p_x) {
  for (t_pointSordi& p : f_points) p.X = 2 * p_x - p.X;
  pointsChanges();
}

void t_ImageBase::SymetrieX() {
  for (t_pointSordi& p : f_points) p.Y = -p.Y;
  pointsChanges();
}

void t_ImageBase::SymetrieY() {
  for (t_pointSordi& p : f_points) p.X = -p.X;
  pointsChanges();
}

void t_ImageBase::ChangeEchelle(char p_Axe, float p_Coeff) {
  for (t_pointSordi& p : f_points) {
    if (p_Axe == 'X') p.X *= p_Coeff;
    else p.Y *= p_Coeff;
  }
  pointsChanges();
}

void t_ImageBase::ChangeEchelleXY(float p_Coeff) {
  for (t_pointSordi& p : f_points) {
    p.X *= p_Coeff;
    p.Y *= p_Coeff;
  }
  pointsChanges();
}

void t_ImageBase::SuppDoublons(t_liste_indice* p_listeIndicesASuivre, float p_seuil) {
  for (int32_t i = 0; i < Count(); ++i) {
    for (int32_t j = i + 1; j < Count(); ) {
      t_pointSordi& pi = f_points[i];
      const t_pointSordi& pj = f_points[j];
      if (!(std::fabs(pj.X - pi.X) < p_seuil && std::fabs(pj.Y - pi.Y) < p_seuil &&
            pj.Tipe == pi.Tipe))
        break;
      // The two lines that meet here become one.
      if (pi.Mode == 5) pi.Mode = 1;
      Supprime(j);
      for (int32_t* indice :
           {&f_points_coutures.point1_bas, &f_points_coutures.point2_bas,
            &f_points_coutures.point1_haut, &f_points_coutures.point2_haut,
            &f_points_coutures.pointmid_bas, &f_points_coutures.pointmid_haut,
            &f_indicePosMarquage, &f_indiceDirMarquage, &f_indicePosMarquage2,
            &f_indiceDirMarquage2, &f_idDroitFil1, &f_idDroitFil2, &f_idDroitFil3, &f_idDroitFil4})
        decrementerSiAuMoins(*indice, j);
      if (p_listeIndicesASuivre)
        p_listeIndicesASuivre->EditValues([&](std::vector<int32_t>& valeurs) {
          for (int32_t& v : valeurs) decrementerSiAuMoins(v, j);
        });
    }
  }
}

void t_ImageBase::Supprimer_Pt_Select() {
  // A panel keeps at least three points.
  if (Count() - f_ind_pt_select.Count() < 3) return;
  std::vector<int32_t> selection = f_ind_pt_select.Items();

  for (size_t k = 0; k < selection.size(); ++k) {
    const int32_t a = selection[k];
    for (size_t m = k; m < selection.size(); ++m)
      if (selection[m] > a) --selection[m];
    // A selection read from a file may name points that do not exist.
    if (a >= 0 && a < Count()) Supprime(a);
  }
  f_ind_pt_select.vider();
}
