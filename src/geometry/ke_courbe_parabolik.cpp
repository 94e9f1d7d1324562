// The parabolic curve: two parabolas meeting with zero slope at the depth Va, at chord
// position Po.

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe.h"

namespace {

// The stamp after which a record stores CourbeParametree.
constexpr const char* kVersionCourbeParametreeCourbeParabolik = "02092009";
// A chord shorter than this in the plane has no direction to place the depth point by.
constexpr double kCordeNulle = 1e-12;

float Borner01CourbeParabolik(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The ends and the depth point keep their ids as global ids; adjusted ends first.
constexpr t_table_ids kIdsParabolik{3, {kIdPointDebut, t_courbe_parabolik::kIdPointCreux, kIdPointFin}, {0, 2, 1}};

}  // namespace

// A new curve is flat, with its depth point at mid-chord.
t_courbe_parabolik::t_courbe_parabolik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe_ids(p_pt1, p_pt2, p_vecDir, kIdPointActif, &kIdsParabolik) {
  set_vapo(0, 0.5f);
  f_type_courbe = parabolik;
}

// The values are read in the order ecrire_sur_stream writes them: Va, Po, then the flag if the
// version has it. A change to one method has to be matched in the other.
std::unique_ptr<t_courbe_parabolik> t_courbe_parabolik::loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                                         const t_vect3& p_p2,
                                                                         const t_chaine8& p_version,
                                                                         t_ReelTypeEnum p_reelType) {
  auto courbe = std::make_unique<t_courbe_parabolik>(p_p1, p_p2, VectDirDepuisCorde(p_p1, p_p2));
  const float va = ReadReelFromStream(p_stream, p_reelType);
  const float po = ReadReelFromStream(p_stream, p_reelType);
  // Reading the flag from a record that has none would shift every later read of the stream.
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeParabolik, p_version))
    courbe->SetCourbeParametree(ReadBooleanFromStream(p_stream));
  courbe->set_vapo(va, po);
  return courbe;
}

// A change of Va or Po has to be followed by invalider_courbe, as in the setters here, so that
// results worked out from the old values are not kept.
void t_courbe_parabolik::SetVa(float p_valeur) {
  f_Va = p_valeur;
  invalider_courbe();
}

void t_courbe_parabolik::SetPo(float p_valeur) {
  f_Po = p_valeur;
  invalider_courbe();
}

// Changes both values with a single invalidation. The depth comes first here, whereas the
// dimensionless points hold the position first.
void t_courbe_parabolik::set_vapo(float p_va, float p_po) {
  f_Va = p_va;
  f_Po = p_po;
  invalider_courbe();
}

// A source of another kind gives only what the base class copies; Va and Po then keep their
// values.
void t_courbe_parabolik::copie(const t_courbe& p_source) {
  t_courbe::copie(p_source);
  if (auto* source = dynamic_cast<const t_courbe_parabolik*>(&p_source)) set_vapo(source->f_Va, source->f_Po);
}

// Moves an end, or projects the position on the chord to get the depth point or the active point.
// For a chord from (0, 0) to (10, 0) with vectdir (0, 1), the position (3, 2) gives Po = 0.3 and
// Va = 0.2.
void t_courbe_parabolik::set_point_controle(int32_t p_indice, const t_vect2& p_position) {
  switch (p_indice) {
    case kIdPointDebut:
    case kIdPointFin:
      DeplacerExtremite(/*p_fin=*/p_indice == kIdPointFin, p_position[0], p_position[1]);
      return;
    case kIdPointCreux:
    case kIdPointActif:
      break;
    default:
      return;
  }
  const double dx = double(f_point2[0]) - f_point1[0], dy = double(f_point2[1]) - f_point1[1];
  const double L = std::sqrt(dx * dx + dy * dy);
  // The depth point has no direction to be measured along here, so the curve returns to the
  // constructor's flat shape.
  if (p_indice == kIdPointCreux && L < kCordeNulle) {
    set_vapo(0, 0.5f);
    return;
  }
  const double ux = dx / L, uy = dy / L;
  const double wx = double(p_position[0]) - f_point1[0], wy = double(p_position[1]) - f_point1[1];
  const double le_long = (ux * wx + uy * wy) / L;
  if (p_indice == kIdPointActif) {
    f_temps_actif = float(le_long);
    return;
  }
  // The side of the chord vectdir points to; none when it lies along the chord, where
  // the depth is then taken as 0 rather than 0/0.
  const double cote = ux * f_vectdir[1] - uy * f_vectdir[0];
  const double s = cote > 0 ? 1 : (cote < 0 ? -1 : 0);
  set_vapo(float((ux * wy - uy * wx) * s / L), float(le_long));
  // Only the position is limited to 0..1. The depth keeps the height measured at the given
  // position, even when that position lies beyond an end.
  SetPo(Borner01CourbeParabolik(f_Po));
}

void t_courbe_parabolik::get_point_controle_valide(int32_t p_indice, bool& pv_valide, t_vect2& pv_point) {
  pv_valide = IsIdPointControleValide(p_indice);
  // The depth point is worked out here only when PointPlanExtremiteOuActif returns false; for
  // another id nothing more is written to pv_point.
  if (!PointPlanExtremiteOuActif(p_indice, pv_point) && p_indice == kIdPointCreux)
    pv_point = Xy(Creux_to_point(f_Po, f_Va));
}

void t_courbe_parabolik::set_point_controle_adim(int32_t p_indice, const t_vect2& p_position) {
  if (p_indice == kIdPointCreux) {
    // The point is (position, depth) and set_vapo takes (depth, position), hence the swapped
    // indices.
    set_vapo(p_position[1], p_position[0]);
    SetPo(Borner01CourbeParabolik(f_Po));
  } else if (p_indice == kIdPointActif) {
    f_temps_actif = p_position[0];
  }
}

t_vect2 t_courbe_parabolik::get_point_controle_adim(int32_t p_indice) {
  switch (p_indice) {
    case kIdPointDebut: return {0, 0};
    case kIdPointCreux: return {f_Po, f_Va};
    case kIdPointFin: return {1, 0};
    // The active point lies on the curve, so its depth is evaluated at its chord position instead
    // of being stored.
    case kIdPointActif: return {f_temps_actif, Creux_a(f_temps_actif)};
    default: return {0, 0};
  }
}

// Writes just the two values, in single precision, without the CourbeParametree flag that
// ecrire_sur_stream can add.
void t_courbe_parabolik::ecrire_sur_disque(TStream& p_fichier) const {
  WriteReelToStream(p_fichier, rtSingle, f_Va);
  WriteReelToStream(p_fichier, rtSingle, f_Po);
}

void t_courbe_parabolik::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                           t_ReelTypeEnum p_reelType) const {
  WriteReelToStream(p_stream, p_reelType, f_Va);
  WriteReelToStream(p_stream, p_reelType, f_Po);
  // Uses the same version test as loadfromStream_pse, so that a record is read back with the
  // layout it was written in.
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeParabolik, p_version)) WriteBooleanToStream(p_stream, f_CourbeParametree);
}

// The constructor sets the ends and the direction; copie then brings over the base state and the
// depth values.
std::unique_ptr<t_courbe> t_courbe_parabolik::get_copy() const {
  auto courbe = std::make_unique<t_courbe_parabolik>(f_point1, f_point2, f_vectdir);
  courbe->copie(*this);
  return courbe;
}

float t_courbe_parabolik::Creux_a(float t) { return creux_parabolique_a(t, f_Va, f_Po); }

void t_courbe_parabolik::etirer(const t_vect3& p_point1, const t_vect3& p_point2) {
  const float a = FacteurEtirement(p_point1, p_point2);
  // Va is relative to the chord, so a longer chord needs a smaller value for the same real depth:
  // with a = 2, a Va of 0.2 becomes 0.1.
  SetVa(float(double(f_Va) / a));
  PlacerExtremitesEtirees(p_point1, p_point2, a);
}

// The position is counted from the other end after the swap, so Po = 0.3 becomes 0.7. The fields
// are written directly and one invalidation follows when all of them agree.
void t_courbe_parabolik::inverser() {
  std::swap(f_point1, f_point2);
  f_Va = -f_Va;
  f_Po = Borner01CourbeParabolik(1 - f_Po);
  invalider_courbe();
}

// The depth point is computed from Po and Va and then placed by the matrix, while the ends come
// from the sampled polygon.
void t_courbe_parabolik::glDessinerPoints_vuePlan(const t_mat44& p_MatMiseEnPlace, int32_t p_indice_dessin,
                                                  t_dessin p_dessin, int32_t p_pt_select) {
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, false);
  t_vect2 creux;
  TransformerPoint2dMat44(p_MatMiseEnPlace, Xy(Creux_to_point(f_Po, f_Va)), creux);
  if (PointADessiner(p_dessin, kIdPointCreux))
    glDessinerPointControle(p_indice_dessin, kIdPointCreux, creux, p_pt_select);
  glDessinerExtremitesPlan(p_MatMiseEnPlace, p_indice_dessin, p_dessin, p_pt_select, true);
}

// Po and Va serve directly as drawing coordinates.
void t_courbe_parabolik::glDessinerPoints_vuePlan_adim(int32_t p_indice_dessin, t_dessin p_dessin,
                                                       int32_t p_pt_select) {
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, false);
  if (PointADessiner(p_dessin, kIdPointCreux))
    glDessinerPointControle(p_indice_dessin, kIdPointCreux, {f_Po, f_Va}, p_pt_select);
  glDessinerExtremitesAdim(p_indice_dessin, p_dessin, p_pt_select, true);
}

// With a source of another kind, only the base class part is taken over.
void t_courbe_parabolik::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  if (auto* source = dynamic_cast<const t_courbe_parabolik*>(&p_courbe)) {
    SetVa(source->f_Va);
    SetPo(source->f_Po);
  }
}

// Mirrors the curve across its chord: the depth changes side and its position stays.
void t_courbe_parabolik::SymAxis() { SetVa(-f_Va); }

// Mirrors the curve about the middle of the chord, so Po = 0.3 becomes 0.7 with the depth
// unchanged.
void t_courbe_parabolik::SymPerpAxis() { SetPo(1 - f_Po); }

// Puts the depth point at mid-chord, so both parabolas span half the chord; the depth is kept.
void t_courbe_parabolik::SetSymmetrical() { SetPo(0.5f); }
