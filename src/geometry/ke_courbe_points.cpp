// The curve model's control points: reading them, the list of them, and the symmetry
// operations of the kinds whose control points are poles 10·k.

#include "geometry/ke_courbe.h"

#include "foundation/scalar_lists.h"

namespace {

// Curve ids of poles step by this amount: pole 3 has id 30. The numbers in between stay free for
// ids that are not poles.
constexpr int32_t kPasIdPolesCourbePoints = 10;

int32_t IdPole(int32_t k) { return kPasIdPolesCourbePoints * k; }

}  // namespace

t_vect3 t_courbe::Position3DPointControle(int32_t p_idPointControle) {
  const t_vect2 adim = get_point_controle_adim(p_idPointControle);
  return Creux_to_point(adim[0], adim[1]);
}

t_vect2 t_courbe::get_point_controle(int32_t p_indice) {
  // The validity flag is dropped here. Where an override leaves the point untouched for an invalid
  // id, as the polar spline kind does, the caller gets (0, 0) and cannot tell it from a real
  // point.
  bool valide = false;
  t_vect2 point{};
  get_point_controle_valide(p_indice, valide, point);
  return point;
}

void t_courbe::FillPolyPtsControles(t_polygone_2d& p_poly) {
  p_poly.vider();
  const int32_t n = NbPointsControle();
  // The last point is asked for by its end id rather than as a pole. With 4 points the ids read
  // are 0, 10, 20 and kIdPointFin.
  for (int32_t i = 0; i < n; ++i) p_poly.ajouter(get_point_controle(i == n - 1 ? kIdPointFin : IdPole(i)));
}

void t_courbe::SymAxis() {
  const int32_t n = NbPointsControle();
  // With fewer than three points there is no interior pole to mirror. The ends lie on the chord,
  // so a change of sign of the depth would leave them where they are.
  if (n < 3) return;
  for (int32_t k = 1; k <= n - 2; ++k) {
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    set_point_controle_adim(IdPole(k), {p[0], -p[1]});
  }
}

void t_courbe::SetSymmetrical() {
  const int32_t n = NbPointsControle();
  // The first half is the model and the second half is overwritten: pole k gives pole n - 1 - k
  // the same depth at 1 - x. With n = 6, poles 1 and 2 are copied onto 4 and 3. With n = 5, pole 1
  // goes onto 3 and pole 2 is the middle.
  const int32_t h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) {
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    set_point_controle_adim(IdPole(n - 1 - k), {1 - p[0], p[1]});
  }
  // An odd count leaves one middle pole that is its own mirror image, so it has to sit at x = 0.5;
  // its depth is kept.
  if (n >= 3 && n % 2 == 1) {
    const t_vect2 m = get_point_controle_adim(IdPole(h));
    set_point_controle_adim(IdPole(h), {0.5f, m[1]});
  }
}

void t_courbe::SymPerpAxis() {
  const int32_t n = NbPointsControle();
  const int32_t h = n / 2;
  for (int32_t k = 1; k <= h - 1; ++k) {
    // Both poles of the pair are read before either is written, otherwise the second write would
    // mirror a value already replaced. Unlike SetSymmetrical, both halves keep their information,
    // so a second call brings the shape back, up to rounding.
    const t_vect2 p = get_point_controle_adim(IdPole(k));
    const t_vect2 q = get_point_controle_adim(IdPole(n - 1 - k));
    set_point_controle_adim(IdPole(k), {1 - q[0], q[1]});
    set_point_controle_adim(IdPole(n - 1 - k), {1 - p[0], p[1]});
  }
  if (n >= 3 && n % 2 == 1) {
    const t_vect2 m = get_point_controle_adim(IdPole(h));
    set_point_controle_adim(IdPole(h), {1 - m[0], m[1]});
  }
}

// ---- Global ids of the kinds with a table of fixed points or with poles

t_courbe_ids::t_courbe_ids(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir, int32_t p_idActif,
                           const t_table_ids* p_table)
    : t_courbe(p_pt1, p_pt2, p_vecDir), f_idActif(p_idActif), f_table(p_table) {}

t_type_courbe t_courbe_ids::GetType_courbe() const { return f_type_courbe; }

int32_t t_courbe_ids::GetNbPointsControle() const { return f_table ? f_table->nb : t_courbe::GetNbPointsControle(); }

// A table fixes the number of points, so such a kind refuses removal, and diviser answers -1.
bool t_courbe_ids::suppression_point(int32_t p_indice) {
  return f_table ? false : t_courbe::suppression_point(p_indice);
}

int32_t t_courbe_ids::diviser(float p_Temps) { return f_table ? -1 : t_courbe::diviser(p_Temps); }

int32_t t_courbe_ids::GlobalDe(int32_t p_idCourbe) const {
  const int32_t n = t_courbe_ids::GetNbPtsControlGlobal();
  // The first global entry holding the curve id wins; an id absent from the table gives -1.
  if (f_table) {
    for (int32_t g = 0; g < n; ++g)
      if (f_table->courbeDeGlobal[g] == p_idCourbe) return g;
    return -1;
  }
  // Without a table the ends are tested first, as the end id is not a multiple of the pole step.
  // With n = 4, ids 10 and 20 give 1 and 2, while both kIdPointFin and 30 give 3; CourbeDe(3)
  // answers kIdPointFin.
  if (p_idCourbe == kIdPointDebut) return 0;
  if (p_idCourbe == kIdPointFin) return n - 1;
  if (p_idCourbe < 0 || p_idCourbe % kPasIdPolesCourbePoints != 0) return -1;
  const int32_t k = p_idCourbe / kPasIdPolesCourbePoints;
  return k < n ? k : -1;
}

int32_t t_courbe_ids::CourbeDe(int32_t p_idGlobal) const {
  const int32_t n = t_courbe_ids::GetNbPtsControlGlobal();
  if (p_idGlobal < 0 || p_idGlobal > n - 1) return -1;
  if (f_table) return f_table->courbeDeGlobal[p_idGlobal];
  if (p_idGlobal == 0) return kIdPointDebut;
  if (p_idGlobal == n - 1) return kIdPointFin;
  return IdPole(p_idGlobal);
}

// Returns false with pv_point untouched for another id, so the caller can go on to its poles. The
// active point is not stored: it is evaluated on the curve at f_temps_actif.
bool t_courbe_ids::PointPlanExtremiteOuActif(int32_t p_id, t_vect2& pv_point) {
  if (p_id == kIdPointDebut) pv_point = Xy(f_point1);
  else if (p_id == kIdPointFin) pv_point = Xy(f_point2);
  else if (p_id == f_idActif) pv_point = Xy(Point_a(f_temps_actif));
  else return false;
  return true;
}

void t_courbe_ids::DeplacerExtremite(bool p_fin, float p_x, float p_y) {
  // The end that stays keeps its full 3D position, while the moved one is put at z = 0. The
  // direction is then rebuilt from the new chord.
  t_vect3 p1 = f_point1, p2 = f_point2;
  (p_fin ? p2 : p1) = {p_x, p_y, 0};
  set_p1p2vectDir(p1, p2, VectDirDepuisCorde(p1, p2));
}

bool t_courbe_ids::IsIdPointControleValide(int32_t p_idPoint) const {
  // The active id needs its own test because the pole rule gives it no global id.
  return p_idPoint == kIdPointDebut || p_idPoint == kIdPointFin || p_idPoint == f_idActif || GlobalDe(p_idPoint) >= 0;
}

void t_courbe_ids::ConvertIdPointDeControle_idGlobal_To_idCourbe(int32_t p_idPtGlobal, int32_t& p_idPtCourbe, bool) {
  p_idPtCourbe = CourbeDe(p_idPtGlobal);
}

void t_courbe_ids::ConvertIdPointDeControle_idCourbe_To_idGlobal(int32_t p_idPtCourbe, int32_t& p_idPtGlobal) {
  p_idPtGlobal = GlobalDe(p_idPtCourbe);
}

void t_courbe_ids::FillListIdPointDeControleGlobalFromIdPoleCourbe(int32_t p_idPoleCourbe,
                                                                  t_liste_indice& p_listeIdGlobal) {
  const int32_t idGlobal = GlobalDe(p_idPoleCourbe);
  // With a table the result is appended even when it is -1; under the pole rule an unknown id adds
  // nothing.
  if (f_table || idGlobal >= 0) p_listeIdGlobal.ajouter(idGlobal);
}

int32_t t_courbe_ids::GetNbPtsControlGlobal() const { return f_table ? f_table->nb : NbPointsControle(); }

void t_courbe_ids::FillListIdPointDeControleGlobalDansOrdreAjustement(t_liste_indice& p_listeIdPt) {
  t_courbe::FillListIdPointDeControleGlobalDansOrdreAjustement(p_listeIdPt);
  if (f_table) {
    for (int32_t i = 0; i < f_table->nb; ++i) p_listeIdPt.ajouter(f_table->ordreAjustement[i]);
    return;
  }
  // Both ends come first, then the interior poles in order: n = 4 appends 0, 3, 1, 2. A single
  // point is appended once.
  const int32_t n = NbPointsControle();
  p_listeIdPt.ajouter(0);
  if (n > 1) p_listeIdPt.ajouter(n - 1);
  for (int32_t k = 1; k <= n - 2; ++k) p_listeIdPt.ajouter(k);
}
