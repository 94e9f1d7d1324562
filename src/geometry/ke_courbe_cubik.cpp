// The cubic curve: construction, shape values, copies, stream record and the edits
// that act on the shape values.

#include "geometry/ke_courbe_cubik.h"

#include <algorithm>
#include <cmath>

#include "foundation/ke_math.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "geometry/rw_bezier.h"
#include "platform/exceptions.h"

namespace {

// Stamps after which the record grows: the tangent reaches and the mode; the
// parametrised flag; the custom points. Up to kVersionTangentesMode2 a mode-2 curve
// stored its end slope factors times 4/3.
constexpr const char* kVersionPoTangentesMode = "11102004";
constexpr const char* kVersionCourbeParametreeCourbeCubik = "02092009";
constexpr const char* kVersionTangentesMode2 = "10022011";
constexpr const char* kVersionPointsCustom = "19012017";
// The custom point count of a record without custom points.
constexpr int32_t kPasDePointsCustom = -1;

// Used by inverser to keep a mirrored Po on the chord: a Po of 1.2 mirrors to −0.2 and is stored
// as 0.
float Borner01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A shape value set: the equations and the sampled polylines go.
template <class T>
void ChangerValeurCubik(t_courbe& p_courbe, T& p_champ, T p_valeur) {
  // p_champ must be a field of p_courbe itself, since the invalidation reaches that curve alone.
  // An equal value still invalidates.
  p_champ = p_valeur;
  p_courbe.invalider_courbe();
}

// The global ids run along the chord: start, front tangent, front shape, depth, back
// shape, back tangent, end. Adjusted: the ends, the depth, the shape points, then the
// tangent points.
constexpr t_table_ids kIdsCubik{7,
                                {kIdPointDebut, t_courbe_cubik::kIdTangenteAvant, t_courbe_cubik::kIdFormeAvant,
                                 t_courbe_cubik::kIdPointCreux, t_courbe_cubik::kIdFormeArriere,
                                 t_courbe_cubik::kIdTangenteArriere, kIdPointFin},
                                {0, 6, 3, 2, 4, 1, 5}};

// Asked by both the reader and the writer, so the two conversions cancel out: in mode 2, a Tav of
// 1.2 goes out to an old version as 1.6 and comes back as 1.2.
bool TangentesMode2Anciennes(int32_t p_mode, const t_chaine8& p_version) {
  return p_mode == 2 && !VersionPosterieureA(kVersionTangentesMode2, p_version);
}

// The copy is deep, so two curves do not share custom points and editing one, as SetPo does in
// place, leaves the other alone. Null stays null, which means "no points" throughout.
std::unique_ptr<t_polygone_2d> CopieOuRien(const t_polygone_2d* p) {
  return p ? t_polygone_2d::Copie(*p) : nullptr;
}

}  // namespace

// The pole list and the Bézier chain exist from the start, because CalculerPolesSplinePolaire
// empties the list without testing it. The mode 1 coefficients and the mode 4 objects stay null
// until their builder runs.
t_courbe_cubik::t_courbe_cubik(const t_vect3& p_pt1, const t_vect3& p_pt2, const t_vect3& p_vecDir)
    : t_courbe_ids(p_pt1, p_pt2, p_vecDir, kIdPointActif, &kIdsCubik),
      f_listePoles(std::make_unique<t_liste_vect2>()),
      f_bezier(std::make_unique<t_bezier>()) {
  f_type_courbe = cubik;
}

// Defined here and not in the header, where t_bezier is only declared: destroying its unique_ptr
// needs the complete type.
t_courbe_cubik::~t_courbe_cubik() = default;

std::unique_ptr<t_courbe_cubik> t_courbe_cubik::loadfromStream_pse(TStream& p_stream, const t_vect3& p_p1,
                                                                   const t_vect3& p_p2, const t_chaine8& p_version,
                                                                   t_ReelTypeEnum p_reelType) {
  auto courbe = std::make_unique<t_courbe_cubik>(p_p1, p_p2, VectDirDepuisCorde(p_p1, p_p2));
  courbe->LireStream(p_stream, p_version, p_reelType);
  return courbe;
}

// Reads in the exact order ecrire_sur_stream writes, so a change to one needs the same change in
// the other. Values go to locals first and reach the fields only at the end. In a record too old
// to hold them, the reaches become 1, the mode 0 and the custom points none, while the
// parametrised flag and the custom type keep what this curve already has.
void t_courbe_cubik::LireStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  float v[6];
  ReadReelsFromStream(p_stream, p_reelType, v, 6);
  float potav = 1, potar = 1;
  int32_t mode = 0;
  if (VersionPosterieureA(kVersionPoTangentesMode, p_version)) {
    potav = ReadReelFromStream(p_stream, p_reelType);
    potar = ReadReelFromStream(p_stream, p_reelType);
    mode = ReadIntegerFromStream(p_stream);
  }
  bool parametree = f_CourbeParametree;
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeCubik, p_version)) parametree = ReadBooleanFromStream(p_stream);
  int32_t typeCustom = f_TypeCourbeCustomAjouteAdim;
  std::unique_ptr<t_polygone_2d> points;
  if (VersionPosterieureA(kVersionPointsCustom, p_version)) {
    typeCustom = ReadIntegerFromStream(p_stream);
    const int32_t n = ReadIntegerFromStream(p_stream);
    // A count of 0 gives an empty list, not a null one; the writer keeps the same distinction.
    if (n != kPasDePointsCustom) {
      // Each point takes two reals. The count is checked against the stream before the loop, so a
      // bad count is refused before points are read.
      CheckStreamCount(p_stream, n, 2 * int64_t(ReelSize(p_reelType)));
      points = std::make_unique<t_polygone_2d>();
      for (int32_t i = 0; i < n; ++i) {
        t_vect2 p;
        ReadVect2FromStream(p_stream, p_reelType, p);
        points->ajouter(p);
      }
    }
  }
  // Has to wait for the mode, which follows the factors in the record. A record older than the
  // mode field has mode 0 here and is left as read.
  if (TangentesMode2Anciennes(mode, p_version)) {
    v[4] = float(double(v[4]) * 3 / 4);
    v[5] = float(double(v[5]) * 3 / 4);
  }
  // Nothing changes before the whole record has been read.
  f_mode = mode;
  f_CourbeParametree = parametree;
  f_TypeCourbeCustomAjouteAdim = typeCustom;
  f_PtsControlCourbeCustomAjouteAdim = std::move(points);
  // Comes last because its single invalidation also covers the four fields assigned just above. It
  // stores Po without SetPo's stretching, which would shift points that already match the Po being
  // read.
  set_VaPoC1C2TavTarPotavPotar(v[0], v[1], v[2], v[3], v[4], v[5], potav, potar);
}

// ---- Shape values

void t_courbe_cubik::SetVa(float p_valeur) { ChangerValeurCubik(*this, f_Va, p_valeur); }

// Remaps the custom abscissas in two linear pieces, so that 0, the old Po and 1 land on 0, the new
// Po and 1; heights stay. With Po going from 0.5 to 0.4, a point at 0.25 moves to 0.2 and one at
// 0.75 moves to 0.7.
void t_courbe_cubik::SetPo(float p_valeur) {
  if (f_PtsControlCourbeCustomAjouteAdim) {
    const double p = f_Po, v = p_valeur;
    t_polygone_2d& pts = *f_PtsControlCourbeCustomAjouteAdim;
    for (int32_t i = 0; i < pts.Count(); ++i) {
      const t_vect2 q = pts.get_element(i);
      const double x = q[0];
      const double nx = x <= p ? v * x / p : 1 - (1 - x) / (1 - p) * (1 - v);
      pts.set_element(i, {float(nx), q[1]});
    }
  }
  // Stored after the loop, which works from the old Po.
  f_Po = p_valeur;
  invalider_courbe();
}

void t_courbe_cubik::SetC1(float p_valeur) { ChangerValeurCubik(*this, f_c1, p_valeur); }

void t_courbe_cubik::SetC2(float p_valeur) { ChangerValeurCubik(*this, f_c2, p_valeur); }

void t_courbe_cubik::SetTav(float p_valeur) { ChangerValeurCubik(*this, f_tav, p_valeur); }

void t_courbe_cubik::SetTar(float p_valeur) { ChangerValeurCubik(*this, f_tar, p_valeur); }

void t_courbe_cubik::SetPoTav(float p_valeur) { ChangerValeurCubik(*this, f_PoTav, p_valeur); }

void t_courbe_cubik::SetPoTar(float p_valeur) { ChangerValeurCubik(*this, f_PoTar, p_valeur); }

void t_courbe_cubik::SetMode(int32_t p_valeur) { ChangerValeurCubik(*this, f_mode, p_valeur); }

void t_courbe_cubik::SetTypeCourbeCustomAjouteAdim(int32_t p_valeur) {
  ChangerValeurCubik(*this, f_TypeCourbeCustomAjouteAdim, p_valeur);
}

void t_courbe_cubik::set_VaPoC1C2TavTarPotavPotar(float p_va, float p_po, float p_c1, float p_c2, float p_tav,
                                                  float p_tar, float p_potav, float p_potar) {
  f_Va = p_va;
  f_Po = p_po;
  f_c1 = p_c1;
  f_c2 = p_c2;
  f_tav = p_tav;
  f_tar = p_tar;
  f_PoTav = p_potav;
  f_PoTar = p_potar;
  invalider_courbe();
}

void t_courbe_cubik::DefineCustomData(const t_polygone_2d* p_PtsControlCourbeCustomAjouteAdim) {
  // The correction curve came from the points being replaced; ConstruirePolyCustom makes a new one
  // at the next evaluation in modes 0 and 4.
  f_polyCustomAjouteAdim.reset();
  f_PtsControlCourbeCustomAjouteAdim = CopieOuRien(p_PtsControlCourbeCustomAjouteAdim);
  invalider_courbe();
}

// ---- Slots

void t_courbe_cubik::copie(const t_courbe& p_source) {
  t_courbe::copie(p_source);
  auto* source = dynamic_cast<const t_courbe_cubik*>(&p_source);
  // A source of another kind gives only what the base class copies; the shape values here stay.
  if (!source) return;
  set_VaPoC1C2TavTarPotavPotar(source->f_Va, source->f_Po, source->f_c1, source->f_c2, source->f_tav,
                               source->f_tar, source->f_PoTav, source->f_PoTar);
  f_mode = source->f_mode;
  f_TypeCourbeCustomAjouteAdim = source->f_TypeCourbeCustomAjouteAdim;
  f_PtsControlCourbeCustomAjouteAdim = CopieOuRien(source->f_PtsControlCourbeCustomAjouteAdim.get());
  f_polyCustomAjouteAdim = CopieOuRien(source->f_polyCustomAjouteAdim.get());
  if (source->f_CoefsCubikMorceauXY)
    f_CoefsCubikMorceauXY = t_liste_vect2::copie(*source->f_CoefsCubikMorceauXY);
  if (source->f_PosT) f_PosT = t_liste_reels::copie(*source->f_PosT);
  if (source->f_polyHD) {
    f_polyHD = t_polygone_2d::Copie(*source->f_polyHD);
    f_polyHD_LDev = source->f_polyHD_LDev;
  }
  // The polar poles and coefficients and the Bézier chain are not copied. The invalidation makes
  // the next evaluation rebuild what the mode needs from the copied shape values.
  invalider_courbe();
}

// A fixed short form: six singles whatever the mode, with the end slope factors as held. The
// reaches, the mode and the custom points are not written.
void t_courbe_cubik::ecrire_sur_disque(TStream& p_fichier) const {
  for (float v : {f_Va, f_Po, f_c1, f_c2, f_tav, f_tar}) WriteReelToStream(p_fichier, rtSingle, v);
}

void t_courbe_cubik::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  // Scaled in locals, so writing for an old version leaves the curve itself unchanged.
  float tav = f_tav, tar = f_tar;
  if (TangentesMode2Anciennes(f_mode, p_version)) {
    tav = float(double(tav) / 3 * 4);
    tar = float(double(tar) / 3 * 4);
  }
  for (float v : {f_Va, f_Po, f_c1, f_c2, tav, tar}) WriteReelToStream(p_stream, p_reelType, v);
  if (VersionPosterieureA(kVersionPoTangentesMode, p_version)) {
    WriteReelToStream(p_stream, p_reelType, f_PoTav);
    WriteReelToStream(p_stream, p_reelType, f_PoTar);
    WriteIntegerToStream(p_stream, f_mode);
  }
  if (VersionPosterieureA(kVersionCourbeParametreeCourbeCubik, p_version)) WriteBooleanToStream(p_stream, f_CourbeParametree);
  if (VersionPosterieureA(kVersionPointsCustom, p_version)) {
    WriteIntegerToStream(p_stream, f_TypeCourbeCustomAjouteAdim);
    const t_polygone_2d* pts = f_PtsControlCourbeCustomAjouteAdim.get();
    WriteIntegerToStream(p_stream, pts ? pts->Count() : kPasDePointsCustom);
    if (pts)
      for (int32_t i = 0; i < pts->Count(); ++i) WriteVect2ToStream(p_stream, p_reelType, pts->get_element(i));
  }
}

std::unique_ptr<t_courbe> t_courbe_cubik::get_copy() const {
  auto courbe = std::make_unique<t_courbe_cubik>(f_point1, f_point2, f_vectdir);
  courbe->copie(*this);
  return courbe;
}

// The factor is taken while the old ends are still in place, before PlacerExtremitesEtirees
// receives the new ones. A factor of 2 turns a Va of 0.1 into 0.05.
void t_courbe_cubik::etirer(const t_vect3& p_point1, const t_vect3& p_point2) {
  const float a = FacteurEtirement(p_point1, p_point2);
  SetVa(float(double(f_Va) / a));
  PlacerExtremitesEtirees(p_point1, p_point2, a);
}

// Front and back values trade places and Po is mirrored, 0.3 becoming 0.7. The fields are written
// directly because SetPo would stretch the custom points, which must stay here; hence the explicit
// invalidation at the end.
void t_courbe_cubik::inverser() {
  std::swap(f_point1, f_point2);
  f_Va = -f_Va;
  f_Po = Borner01(1 - f_Po);
  std::swap(f_c1, f_c2);
  std::swap(f_tav, f_tar);
  std::swap(f_PoTav, f_PoTar);
  invalider_courbe();
}

void t_courbe_cubik::recopierValeurs(const t_courbe& p_courbe) {
  t_courbe::recopierValeurs(p_courbe);
  auto* source = dynamic_cast<const t_courbe_cubik*>(&p_courbe);
  if (!source) return;
  SetVa(source->f_Va);
  // This stretches the custom points the curve still holds, which does no harm only because they
  // are replaced further down. Copying the source's points before this call would distort them.
  SetPo(source->f_Po);
  SetC1(source->f_c1);
  SetC2(source->f_c2);
  SetTav(source->f_tav);
  SetTar(source->f_tar);
  SetPoTav(source->f_PoTav);
  SetPoTar(source->f_PoTar);
  SetMode(source->f_mode);
  f_TypeCourbeCustomAjouteAdim = source->f_TypeCourbeCustomAjouteAdim;
  f_PtsControlCourbeCustomAjouteAdim = CopieOuRien(source->f_PtsControlCourbeCustomAjouteAdim.get());
  f_polyCustomAjouteAdim = CopieOuRien(source->f_polyCustomAjouteAdim.get());
  invalider_courbe();
}

// The front half is the model: the back takes its values, and Va stays. Custom points are
// stretched by SetPo to follow the depth, not mirrored.
void t_courbe_cubik::SetSymmetrical() {
  SetPo(0.5f);
  SetC2(f_c1);
  SetTar(f_tav);
  SetPoTar(f_PoTav);
}

void t_courbe_cubik::SymAxis() { SetVa(-f_Va); }

void t_courbe_cubik::SymPerpAxis() {
  // All values are read before the first setter runs; otherwise SetC2 would receive the C1 just
  // overwritten, and both sides would end up equal.
  const float po = f_Po, c1 = f_c1, c2 = f_c2, tav = f_tav, tar = f_tar, potav = f_PoTav, potar = f_PoTar;
  // Custom points follow the depth without being mirrored: with Po going from 0.3 to 0.7, a point
  // at 0.15 moves to 0.35.
  SetPo(1 - po);
  SetC1(c2);
  SetC2(c1);
  SetTav(tar);
  SetTar(tav);
  SetPoTav(potar);
  SetPoTar(potav);
}

// A difference of exactly p_eps still passes; with p_eps 0.01, a Po of 0.52 fails. Va and the mode
// play no part.
bool t_courbe_cubik::checkSymetryOk(float p_eps) {
  if (std::fabs(f_Po - 0.5f) > p_eps || std::fabs(f_c2 - f_c1) > p_eps || std::fabs(f_tar - f_tav) > p_eps ||
      std::fabs(f_PoTar - f_PoTav) > p_eps)
    return false;
  // Tests the correction curve as it stands, without building the equation first; an absent one
  // counts as symmetric.
  if (f_polyCustomAjouteAdim && !f_polyCustomAjouteAdim->checkSymetryPolyAdim(p_eps)) return false;
  if (f_PtsControlCourbeCustomAjouteAdim && !f_PtsControlCourbeCustomAjouteAdim->checkSymetryPolyAdim(p_eps))
    return false;
  return true;
}
