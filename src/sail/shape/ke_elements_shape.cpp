// Edge curves, prolonged and joined curves, sections and section lists.

#include "sail/shape/ke_elements_shape.h"

#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_math_double.h"
#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"

using namespace dbl;

// ---- t_bicourbe

t_bicourbe::t_bicourbe(t_Contour* p_parent, t_type_bicourbe p_typeBiCourbe, const t_courbe& p_rond,
                       const t_courbe& p_devers)
    : t_courbe(p_rond.Point1(), p_rond.Point2(), p_rond.vectdir()),
      f_parent(p_parent),
      f_type(p_typeBiCourbe),
      f_rond(p_rond.get_copy()),
      f_devers(p_devers.get_copy()) {}

t_bicourbe::~t_bicourbe() = default;

void t_bicourbe::Setrond(std::unique_ptr<t_courbe> p_rond) {
  // When both pointers name the same curve, the parameter has to let go of it. Its destructor
  // would otherwise free the curve that f_rond still holds.
  if (p_rond.get() == f_rond.get()) {
    (void)p_rond.release();
    return;
  }
  f_rond = std::move(p_rond);
}

void t_bicourbe::Setdevers(std::unique_ptr<t_courbe> p_devers) {
  if (p_devers.get() == f_devers.get()) {
    (void)p_devers.release();
    return;
  }
  f_devers = std::move(p_devers);
}

std::unique_ptr<t_courbe> t_bicourbe::get_copy() const {
  // The constructor clones both curves, so the copy owns its own round and twist and shares just
  // the outline pointer with this edge.
  return std::make_unique<t_bicourbe>(f_parent, f_type, *f_rond, *f_devers);
}

// This sum never consults f_parent, so code in the outline can call it without being sent back
// through Point_a.
t_vect3 t_bicourbe::PointRondEtDevers(float p_t) {
  const V3 p = of(f_rond->Point_a(p_t)) + double(f_devers->Creux_a(p_t)) * of(f_devers->vectdir());
  return single(p);
}

t_vect3 t_bicourbe::Point_a(float p_t) {
  if (f_parent) {
    switch (f_type) {
      case BICOURBE_CHUTE: return f_parent->Pt_Chute_a(p_t);
      case BICOURBE_CORNE: return f_parent->Pt_Corne_a(p_t);
      case BICOURBE_GUINDANT: return f_parent->Pt_Guindant_a(p_t);
      case BICOURBE_BORDURE: return f_parent->Pt_Bordure_a(p_t);
      case BICOURBE_DEFAUT: break;
    }
  }
  return PointRondEtDevers(p_t);
}

// A plain t_courbe as source updates the base values alone. Round and twist are copied into the
// existing objects, so references from rond() and devers() stay valid, and the outline pointer and
// the kind are not assigned here.
void t_bicourbe::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  if (const auto* autre = dynamic_cast<const t_bicourbe*>(&p_courbe)) {
    f_rond->recopierValeurs(*autre->f_rond);
    f_devers->recopierValeurs(*autre->f_devers);
  }
}

// ---- t_courbeProlongee

t_courbeProlongee::t_courbeProlongee(t_Contour* p_parent, t_courbe* p_CourbeAppui)
    : t_courbe(p_CourbeAppui->Point1(), p_CourbeAppui->Point2(), p_CourbeAppui->vectdir()),
      f_parent(p_parent),
      f_courbeAppui(p_CourbeAppui) {}

// The support curve is dereferenced without a test in Point_a, so it must be non-null and still
// alive whenever a point is asked for.
void t_courbeProlongee::SetCourbeAppui(t_courbe* p_courbe) {
  f_courbeAppui = p_courbe;
  invalider_courbe();
}

void t_courbeProlongee::SetFacteurProlongationDebut(float p_valeur) {
  f_FacteurProlongationDebut = p_valeur;
  invalider_courbe();
}

void t_courbeProlongee::SetFacteurProlongationFin(float p_valeur) {
  f_FacteurProlongationFin = p_valeur;
  invalider_courbe();
}

void t_courbeProlongee::invalider_courbe() { t_courbe::invalider_courbe(); }

t_vect3 t_courbeProlongee::Point_a(float p_t) {
  const double debut = f_FacteurProlongationDebut;
  const double fin = f_FacteurProlongationFin;
  // Stretches 0..1 over the prolonged range. With Debut 0.1 and Fin 0.2, t = 0 gives -0.1, t = 0.5
  // gives 0.55 and t = 1 gives 1.2; with both factors at 0 the position passes through unchanged.
  return f_courbeAppui->Point_a(float((debut + 1 + fin) * p_t - debut));
}

// ---- t_courbe_jointe

t_courbe_jointe::t_courbe_jointe(t_Contour* p_parent, t_courbe* p_Courbe1, t_courbe* p_Courbe2)
    : t_courbe(p_Courbe1->Point1(), p_Courbe2->Point2(), p_Courbe1->vectdir()),
      f_parent(p_parent),
      f_courbe1(p_Courbe1),
      f_courbe2(p_Courbe2) {}

void t_courbe_jointe::SetCourbe1(t_courbe* p_courbe) {
  f_courbe1 = p_courbe;
  invalider_courbe();
}

void t_courbe_jointe::SetCourbe2(t_courbe* p_courbe) {
  f_courbe2 = p_courbe;
  invalider_courbe();
}

t_vect3 t_courbe_jointe::Point_a(float p_t) {
  // The share of each curve is not stored: it is worked out from the two polylines on each call.
  const double l1 = f_courbe1->Polygone3d().longueur_dev();
  const double l2 = f_courbe2->Polygone3d().longueur_dev();
  // Two curves without length would give no ratio at all: the first one takes it all.
  const double r = (l1 + l2) > 0 ? l1 / (l1 + l2) : 1.0;
  // With lengths 3 and 1, r is 0.75: t = 0.6 falls on the first curve at 0.8, t = 0.9 on the
  // second at 0.6. The test r >= 1 keeps a second curve without length from causing a division by
  // zero below.
  if (r > p_t || r >= 1) return f_courbe1->Point_a(float(p_t / r));
  return f_courbe2->Point_a(float((p_t - r) / (1 - r)));
}

// ---- t_Profil

t_Profil::t_Profil(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe_cubik(p_pt1, p_pt2, p_vecDir) {}

t_Profil::~t_Profil() = default;

std::unique_ptr<t_Profil> t_Profil::loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1, const t_vect3& p_p2,
                                                       const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  auto profil = std::make_unique<t_Profil>(p_p1, p_p2, VectDirDepuisCorde(p_p1, p_p2));
  // The reads follow the order of the fields in the record; one read too many or too few would
  // shift everything after it.
  profil->f_hauteurGu = ReadReelFromStream(p_stream, p_reelType);
  profil->f_hauteurCh = VersionPosterieureA(kVersionSectionHauteurCh, p_version)
                            ? ReadReelFromStream(p_stream, p_reelType)
                            : profil->f_hauteurGu;
  profil->f_inclinaison =
      VersionPosterieureA(kVersionSectionInclinaison, p_version) ? ReadReelFromStream(p_stream, p_reelType) : 0.0f;
  // The byte is read and dropped to bring the stream to the start of the curve data.
  if (VersionPosterieureA(kVersionSectionTypeCourbe, p_version)) (void)ReadByteFromStream(p_stream);
  profil->LireStream(p_stream, p_version, p_reelType);
  profil->f_posVa = profil->f_posC1 = profil->f_posC2 = 0;
  profil->invalider_courbe();
  return profil;
}

void t_Profil::EcrireSectionSurStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  WriteReelToStream(p_stream, p_reelType, f_hauteurGu);
  WriteReelToStream(p_stream, p_reelType, f_hauteurCh);
  if (VersionPosterieureA(kVersionSectionInclinaison, p_version)) WriteReelToStream(p_stream, p_reelType, f_inclinaison);
  WriteByteToStream(p_stream, uint8_t(GetType_courbe()));
  ecrire_sur_stream(p_stream, p_version, p_reelType);
}

void t_Profil::RemplirVuePlan(t_liste_vect2& p_poly, bool p_eclate) {
  const V2 a{f_point1[0], f_point1[1]};
  const V2 b{f_point2[0], f_point2[1]};
  V2 p1 = a, p2 = b;
  if (p_eclate) {
    const V2 c = b - a;
    // Unit normal of the chord, along which each end is moved by its own z. For a chord from (0,0)
    // to (4,0) it is (0,-1), so an end with z = 0.5 goes to y = -0.5.
    const V2 m = unit(V2{c.y, -c.x});
    p1 = a + double(f_point1[2]) * m;
    p2 = b + double(f_point2[2]) * m;
  }
  const V2 d = p2 - p1;
  // Left at the length of the chord on purpose: Creux_a is a fraction of it. A value of 0.1 on a
  // chord of 4 moves the point by 0.4.
  const V2 q{d.y, -d.x};
  // At least one interval, which avoids dividing by zero and still yields both ends.
  const int32_t n = f_precisionCourbe < 1 ? 1 : f_precisionCourbe;
  for (int32_t k = 0; k <= n; ++k) {
    const double t = double(k) / n;
    p_poly.Ajouter(single(p1 + t * d + double(Creux_a(float(t))) * q));
  }
}

t_liste_vect2& t_Profil::Polygone_vuePlan() {
  // The reference returned stays good until the next invalider_courbe, which frees the polygon.
  if (!f_Polygone_vuePlan_ok || !f_Polygone_vuePlan) {
    f_Polygone_vuePlan = std::make_unique<t_liste_vect2>();
    RemplirVuePlan(*f_Polygone_vuePlan, true);
    f_Polygone_vuePlan_ok = true;
  }
  return *f_Polygone_vuePlan;
}

t_polygone_2d& t_Profil::Polygone_vuePlanNonEclate() {
  if (!f_Polygone_vuePlanNonEclate_ok || !f_polygone_vuePlanNonEclate) {
    f_polygone_vuePlanNonEclate = std::make_unique<t_polygone_2d>();
    RemplirVuePlan(*f_polygone_vuePlanNonEclate, false);
    f_Polygone_vuePlanNonEclate_ok = true;
  }
  return *f_polygone_vuePlanNonEclate;
}

// Both plan views are built from the ends and the camber, so they go whenever the curve changes.
// References obtained earlier from either accessor dangle after this.
void t_Profil::invalider_courbe() {
  f_Polygone_vuePlan.reset();
  f_Polygone_vuePlan_ok = false;
  f_polygone_vuePlanNonEclate.reset();
  f_Polygone_vuePlanNonEclate_ok = false;
  t_courbe_cubik::invalider_courbe();
}

bool t_Profil::checkSymetryOk(float p_eps) {
  // A section whose two heights differ by more than the tolerance fails before its camber is
  // looked at: 0.50 against 0.52 with 0.01 is refused.
  if (std::fabs(double(f_hauteurGu) - f_hauteurCh) > p_eps) return false;
  return t_courbe_cubik::checkSymetryOk(p_eps);
}

// ---- t_Sections

void t_Sections::InsererProfil(int32_t i_profil, std::unique_ptr<t_Profil> p_profil) {
  // An index equal to Count() appends. On a throw the section passed in is freed with the
  // parameter, so the caller does not get it back.
  if (i_profil < 0 || i_profil > Count()) throw EListError(ListIndexErrorText(i_profil));
  f_items.insert(f_items.begin() + i_profil, std::move(p_profil));
}

void t_Sections::Supprimer(int32_t i_profil) {
  if (i_profil < 0 || i_profil >= Count()) return;
  remove(i_profil);
}
