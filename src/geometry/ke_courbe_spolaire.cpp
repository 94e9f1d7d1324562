// The polar spline kind: construction and conversion from the other kinds, the poles,
// the stream and raw records, evaluation in both modes and the whole-curve edits.

#include "geometry/ke_courbe_spolaire.h"

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe_cubik.h"
#include "geometry/ke_courbe_interpolation.h"
#include "geometry/poles_courbe.h"
#include "geometry/unit_natural_spline_2d.h"
#include "geometry/unit_spline.h"

namespace {

// Stamps after which the record grows: the poles; the parametrised flag; the option.
constexpr const char* kVersionPoles = "020598";
// The reader and the writer test the same stamps in the same order; changing one side alone would
// shift the fields that follow.
constexpr const char* kVersionCourbeParametreeCourbeSpolaire = "02092009";
constexpr const char* kVersionOptionCourbeCourbeSpolaire = "23052017";
constexpr int32_t kPasIdPolesCourbeSpolaire = 10;
constexpr int32_t kNdNoeudCourbeSpolaire = 1;
// A Bézier curve of fewer poles gives its deepest point among this many intervals.
constexpr int32_t kPrecisionCreuxMax = 100;

t_pole PoleSur(const t_vect2& p) { return t_pole{{p, p, p}}; }

}  // namespace

t_courbe_spolaire::t_courbe_spolaire(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe_a_poles(p_pt1, p_pt2, p_vecDir, kIdPointActif), f_ListeCoefs(std::make_unique<t_liste_reels>()) {
  // The two end poles must exist from the start, since diviser and the conversions insert between
  // them. Creer_pole hands out arbitrary values, so each pole is overwritten at once.
  f_type_courbe = spolaire;
  *Creer_pole() = PoleSur({0, 0});
  *Creer_pole() = PoleSur({1, 0});
}

t_courbe_spolaire::~t_courbe_spolaire() = default;

std::unique_ptr<t_courbe_spolaire> t_courbe_spolaire::loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                                         const t_vect3& p_p2,
                                                                         const t_chaine8& p_version,
                                                                         t_ReelTypeEnum p_reelType) {
  auto courbe = std::make_unique<t_courbe_spolaire>(p_p1, p_p2, VectDirDepuisCorde(p_p1, p_p2));
  // Records of the first format hold no poles: the curve stays the straight chord.
  if (VersionPosterieureA(kVersionPoles, p_version)) {
    LirePoles(p_stream, p_reelType, courbe->f_listepoles);
  }
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeSpolaire, p_version))
    courbe->f_CourbeParametree = ReadBooleanFromStream(p_stream);
  if (VersionPosterieureA(kVersionOptionCourbeCourbeSpolaire, p_version)) courbe->f_optionCourbe = ReadByteFromStream(p_stream);
  // The poles and the mode were set directly on the members, so whatever was derived from the
  // initial chord has to be dropped.
  courbe->invalider_courbe();
  return courbe;
}

std::unique_ptr<t_courbe_spolaire> t_courbe_spolaire::convertir(t_courbe& p_courbe) {
  auto courbe = std::make_unique<t_courbe_spolaire>(p_courbe.Point1(), p_courbe.Point2(), p_courbe.vectdir());
  switch (p_courbe.GetType_courbe()) {
    case parabolik:
    case cubik: {
      // The type tag picks this case but the casts supply the values; if neither cast succeeds the
      // result stays the straight chord.
      float va = 0, po = 0.5f;
      if (auto* p = dynamic_cast<t_courbe_parabolik*>(&p_courbe)) {
        va = p->Va();
        po = p->Po();
      } else if (auto* c = dynamic_cast<t_courbe_cubik*>(&p_courbe)) {
        va = c->Va();
        po = c->Po();
      } else {
        break;
      }
      // The new curve has only its two end poles, so diviser puts the knot between them and
      // returns id 10, which is pole 1. That knot lies on the chord at first; its three nodes then
      // take the depth va.
      const int32_t id = courbe->diviser(po);
      for (t_vect2& nd : courbe->f_listepoles.get(id / kPasIdPolesCourbeSpolaire)->P) nd[1] = va;
      break;
    }
    case bezier: {
      auto* b = dynamic_cast<t_courbe_bezier*>(&p_courbe);
      if (!b) break;
      const int32_t nb = b->f_listepoles.Count();
      // A Bézier curve of two poles has no interior knot to carry over although its handles can
      // bend it, so one knot at its deepest point stands for the shape.
      if (nb < 3) {
        courbe->InsererPoleSur(1, p_courbe.Creux_max(kPrecisionCreuxMax));
      } else {
        // Every interior pole comes along, however many there are.
        for (int32_t k = 1; k <= nb - 2; ++k) courbe->InsererPoleSur(k, b->f_listepoles.get(k)->P[kNdNoeudCourbeSpolaire]);
      }
      break;
    }
    case spolaire:
      courbe->copie(p_courbe);
      break;
    default:
      break;
  }
  // InsererPoleSur and the direct writes to the nodes do not invalidate anything, so one call here
  // covers the cases above.
  courbe->invalider_courbe();
  return courbe;
}

void t_courbe_spolaire::SetRho(float p_valeur) {
  // The weights are computed with Rho, so a new value makes the present ones stale.
  f_Rho = p_valeur;
  invalider_courbe();
}

// ---- Poles

ptr_pole t_courbe_spolaire::Creer_pole() {
  // One default-seeded generator serves every curve, so the sequence is the same in each run and
  // depends on the order of calls across curves.
  static std::minstd_rand hasard;
  return AjouterPoleHasard(f_listepoles, hasard);
}

// Leaves the curve marked as it was; whoever fills the pole has to invalidate afterwards, as
// diviser does.
ptr_pole t_courbe_spolaire::Insert_pole(int32_t p_rang) {
  return f_listepoles.inserer(p_rang, std::make_unique<t_pole>());
}

void t_courbe_spolaire::InsererPoleSur(int32_t p_rang, const t_vect2& p_noeud) {
  *Insert_pole(p_rang) = PoleSur(p_noeud);
}

void t_courbe_spolaire::Supprimer_pole(int32_t p_indice) {
  f_listepoles.supprimer(p_indice);
  invalider_courbe();
}

void t_courbe_spolaire::vider() {
  f_listepoles.vider();
  f_ListeCoefs->vider();
  invalider_courbe();
}

void t_courbe_spolaire::remplir(const t_courbe_spolaire& p_courbe) {
  // Poles and weights are added behind those already present, so vider has to come first when a
  // plain replacement is wanted.
  for (const auto& pole : p_courbe.f_listepoles.Items()) f_listepoles.ajouter(std::make_unique<t_pole>(*pole));
  for (int32_t i = 0; i < p_courbe.f_ListeCoefs->Count(); ++i)
    f_ListeCoefs->Ajouter(p_courbe.f_ListeCoefs->GET_valeur(i));
  SetCourbeParametree(p_courbe.f_CourbeParametree);
  SetoptionCourbe(p_courbe.f_optionCourbe);
  invalider_courbe();
}

// ---- Records

void t_courbe_spolaire::ecrire_sur_disque(TStream& p_fichier) const { EcrirePoles(p_fichier, rtSingle, f_listepoles); }

void t_courbe_spolaire::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType) const {
  // An older target version gets a shorter record: each field is written only if the reader, given
  // the same version, will look for it.
  if (VersionPosterieureA(kVersionPoles, p_version)) EcrirePoles(p_stream, p_reelType, f_listepoles);
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeSpolaire, p_version)) WriteBooleanToStream(p_stream, f_CourbeParametree);
  if (VersionPosterieureA(kVersionOptionCourbeCourbeSpolaire, p_version)) WriteByteToStream(p_stream, f_optionCourbe);
}

// ---- Evaluation

void t_courbe_spolaire::Calc_Coeff_SPolaire() {
  const int32_t n = NbPoles();
  // In the ordinary mode depth is a function of chord position, so the knots are split into two
  // parallel lists, positions and depths, and Rho enters the weights.
  if (!f_CourbeParametree) {
    t_liste_reels xs, ys;
    for (int32_t k = 0; k < n; ++k) {
      xs.Ajouter(Noeud(k, kNdNoeudCourbeSpolaire)[0]);
      ys.Ajouter(Noeud(k, kNdNoeudCourbeSpolaire)[1]);
    }
    f_ListeCoefs = CoeffsSplinePolaire(xs, ys, f_Rho);
    return;
  }
  t_polygone_2d q;
  for (int32_t k = 0; k < n; ++k) q.ajouter(Noeud(k, kNdNoeudCourbeSpolaire));
  if (f_optionCourbe == 1) {
    // The second and the last but one knot give the end tangents; from four knots on
    // they only do that.
    const t_vect2 a = q.get_element(1), z = q.get_element(n - 2);
    if (q.Count() > 3) {
      // The higher rank goes first; removing rank 1 before it would shift the other knot down by
      // one.
      q.supprimer_element(n - 2);
      q.supprimer_element(1);
    }
    t_vect2 tgtDebut, tgtFin;
    vecteur_2pts_2d(q.premier(), a, tgtDebut);
    vecteur_2pts_2d(z, q.dernier(), tgtFin);
    // The interpolation receives these lists by reference, so they must exist before the call; new
    // ones also discard the pieces of an earlier shape.
    f_CoefsCNSXY = std::make_unique<t_liste_vect2>();
    f_PosT = std::make_unique<t_liste_reels>();
    Calc_Coeff_SplineClamped(q, tgtDebut, tgtFin);
  } else {
    f_NaturalSpline = std::make_unique<T_NaturalSpline2d>(BT2_FREE);
    f_NaturalSpline->RemplirAvec(q);
  }
}

void t_courbe_spolaire::Calc_Coeff_SplineClamped(const t_polygone_2d& p_poles, const t_vect2& p_vecTgteDebut,
                                                 const t_vect2& p_vecTgteFin) {
  InterpolationCubiqueParMorceaux(p_poles, p_vecTgteDebut, p_vecTgteFin, *f_CoefsCNSXY, *f_PosT);
}

void t_courbe_spolaire::AssurerCoefficients() {
  // Poles inserted or removed behind the curve's back leave the weights short.
  const bool coefsAJour = f_CourbeParametree || f_ListeCoefs->Count() == NbPoles() + 2;
  if (f_equation_calcule && coefsAJour) return;
  Calc_Coeff_SPolaire();
  f_equation_calcule = true;
}

float t_courbe_spolaire::SPolaire_Admin(float p_t) const {
  // Only the knot positions are gathered, since the depths are already worked into the weights.
  // The weights must match the present poles, which AssurerCoefficients sees to before Creux_a
  // comes here.
  t_liste_reels xs;
  for (int32_t k = 0; k < NbPoles(); ++k) xs.Ajouter(Noeud(k, kNdNoeudCourbeSpolaire)[0]);
  return ValeurSplinePolaire(xs, *f_ListeCoefs, p_t);
}

t_vect2 t_courbe_spolaire::SPolaire_Admin2(float p_t) const {
  if (f_optionCourbe == 1) {
    if (!f_PosT || !f_CoefsCNSXY || f_PosT->Count() < 2) return {0, 0};
    const int32_t nbT = f_PosT->Count();
    // The last piece is the default, so a parameter at or beyond the final knot extends it, and
    // one before the first knot uses piece 0. With 4 parameters there are pieces 0 to 2, and only
    // the inner bounds 1 and 2 are compared.
    int32_t i = nbT - 2;
    for (int32_t k = 0; k <= nbT - 3; ++k)
      if (p_t < f_PosT->GET_valeur(k + 1)) {
        i = k;
        break;
      }
    t_vect2 p;
    for (size_t c = 0; c < 2; ++c) {
      // Horner's scheme from the cubic term down, in double precision. The parameter goes in as it
      // is, not as an offset from the start of the piece. Piece 2 reads entries 8 to 11.
      double v = f_CoefsCNSXY->get_element(4 * i + 3)[c];
      for (int32_t d = 2; d >= 0; --d) v = v * p_t + f_CoefsCNSXY->get_element(4 * i + d)[c];
      p[c] = float(v);
    }
    return p;
  }
  if (f_NaturalSpline) return f_NaturalSpline->SplinePoint_a(p_t);
  return {0, 0};
}

t_vect2 t_courbe_spolaire::Point_a_adim(float p_t) {
  if (f_CourbeParametree) {
    AssurerCoefficients();
    return SPolaire_Admin2(p_t);
  }
  // Creux_a and this method call each other, but each in the opposite mode, so the flag keeps them
  // from recursing without end. A change to one test must be made in the other.
  return {p_t, Creux_a(p_t)};
}

float t_courbe_spolaire::Creux_a(float t) {
  // Here t is the spline's parameter, not a chord position: the point whose depth is returned may
  // have an x other than t.
  if (f_CourbeParametree) return Point_a_adim(t)[1];
  AssurerCoefficients();
  return SPolaire_Admin(t);
}

t_vect3 t_courbe_spolaire::Point_a(float t) {
  if (!f_CourbeParametree) return t_courbe::Point_a(t);
  const t_vect2 p = Point_a_adim(t);
  return Creux_to_point(p[0], p[1]);
}

// ---- Slots

void t_courbe_spolaire::copie(const t_courbe& p_source) {
  t_courbe::copie(p_source);
  auto* source = dynamic_cast<const t_courbe_spolaire*>(&p_source);
  // Copying a curve onto itself must stop here, since the next step empties the pole list that
  // would be read.
  if (!source || source == this) return;
  f_listepoles.vider();
  for (const auto& pole : source->f_listepoles.Items()) f_listepoles.ajouter(std::make_unique<t_pole>(*pole));
  f_ListeCoefs = t_liste_reels::copie(*source->f_ListeCoefs);
  f_Rho = source->f_Rho;
  f_optionCourbe = source->f_optionCourbe;
  // The parametrised splines are derived from the poles, so they are dropped rather than copied
  // and built again at the next evaluation.
  f_NaturalSpline.reset();
  f_CoefsCNSXY.reset();
  f_PosT.reset();
  invalider_courbe();
}

std::unique_ptr<t_courbe> t_courbe_spolaire::get_copy() const {
  auto courbe = std::make_unique<t_courbe_spolaire>(f_point1, f_point2, f_vectdir);
  courbe->copie(*this);
  return courbe;
}

bool t_courbe_spolaire::suppression_point(int32_t p_indice) {
  const int32_t k = PoleDeId(p_indice);
  // PoleDeId gives -1 for an id that is no pole, which the first test also catches. With 4 poles,
  // ids 10 and 20 can be removed, 0 and 30 cannot.
  if (k <= 0 || k >= NbPoles() - 1) return false;
  Supprimer_pole(k);
  return true;
}

int32_t t_courbe_spolaire::diviser(float p_Temps) {
  // The depth is read before the insertion, while the poles still describe the old curve.
  const float y = Creux_a(p_Temps);
  const int32_t n = NbPoles();
  // The rank stays between 1 and n - 1, so the new knot never lands outside the two end poles.
  // With knots at x = 0, 0.4 and 1, a division at 0.6 gives rank 2 and id 20; one at exactly 0.4
  // also goes after the existing knot.
  int32_t i = 1;
  while (i < n - 1 && !(Noeud(i, kNdNoeudCourbeSpolaire)[0] > p_Temps)) ++i;
  InsererPoleSur(i, {p_Temps, y});
  invalider_courbe();
  return kPasIdPolesCourbeSpolaire * i;
}

void t_courbe_spolaire::inverser() {
  // Both ends are read before the first is moved, because each move replaces the values the other
  // one needs.
  const t_vect2 p0 = get_point_controle(kIdPointDebut), p2 = get_point_controle(kIdPointFin);
  set_point_controle(kIdPointDebut, p2);
  set_point_controle(kIdPointFin, p0);
  InverserPolesInterieurs(f_listepoles, /*p_noeudsPermutes=*/false);
  invalider_courbe();
}

void t_courbe_spolaire::InsererPoint(const t_vect2& p_point, int32_t p_indice) {
  if (p_indice <= 0) return;
  // The pole has to exist before its point is set, since set_point_controle ignores ids beyond the
  // list. The rank may be at most the last pole's rank before the call; the new pole is then
  // interior and its knot is stored in the dimensionless frame.
  Insert_pole(p_indice);
  set_point_controle(kPasIdPolesCourbeSpolaire * p_indice, p_point);
  t_pole& pole = *f_listepoles.get(p_indice);
  // set_point_controle wrote only the knot, so its value is spread to the two other nodes.
  pole = PoleSur(pole.P[kNdNoeudCourbeSpolaire]);
}

void t_courbe_spolaire::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  RecopierPoles(*this, p_courbe);
}
