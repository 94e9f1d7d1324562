// The seam record of the zone stream: reading places the seam again on the zone's
// current outline from its stored disposition (the outline may have changed since the
// record was written); writing measures the disposition from where the seam lies.

#include "sail/seams/couture_flux.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "config/hote_logiciel.h"
#include "foundation/ke_math_double.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/record_walk.h"
#include "foundation/scalar_lists.h"
#include "foundation/stream_primitives.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_polygones_routines.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/seams/couture.h"
#include "sail/seams/couture_geo.h"
#include "sail/seams/couture_regles.h"
#include "sail/zones/ke_contourzones.h"
#include "sail/zones/ke_zones.h"
#include "structural_model/mechanical_properties.h"

using namespace dbl;
// A null last entry stops the build here, before VersionPosterieureA could be handed a missing
// date.
static_assert(couture_flux::kDatesItems[couture_flux::iNbItemsFlux - 1] != nullptr, "one date per item");

namespace {

constexpr const char* kMessageDebutFlux =
    "Warning! Possible problem with seam/curve start position due to zone corner count change.";
constexpr const char* kMessageFinFlux =
    "Warning! Possible problem with seam/curve end position due to zone corner count change.";
constexpr float kTakeUpNulFlux = 1e-6f;
// A squared distance: ends closer than 1e-5 count as one point.
constexpr double kExtremitesConfonduesFlux = 1e-10;
constexpr float kRatioEcritParDefaut = 0.5f;
// The polyline intervals a record may ask for (its precision, ten times as many under a
// wave): the overlap strips of a split zone cost about their square. The program asks for
// at most 4,990 (precision 500 under a wave); more is a damaged record.
constexpr int64_t kIntervallesPolyligneMaxFlux = 20000;

// An item belongs to the record when the record's version is later than the item's date. Reader
// and writer ask the same question, which keeps both on the same layout.
bool ItemPresentFlux(couture_flux::t_itemFlux p_item, const t_chaine8& p_version) {
  return VersionPosterieureA(couture_flux::kDatesItems[p_item], p_version);
}
bool ItemAbsentFlux(couture_flux::t_itemFlux p_item, const t_chaine8& p_version) {
  return !ItemPresentFlux(p_item, p_version);
}

std::string LireTexteFlux(TStream& p_stream, const t_chaine8& p_version) {
  return LireTexteSelonVersion(p_stream, p_version);
}
void EcrireTexteFlux(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  EcrireTexteSelonVersion(p_stream, p_version, p_texte);
}

std::string LireVariablePosFlux(TStream& p_stream, const t_chaine8& p_version) {
  using namespace couture_flux;
  // The position variables changed encoding at a date of their own, so they do not go through
  // LireTexteFlux. EcrireVariablePosFlux must keep the same test, or every following item would be
  // read at the wrong place.
  if (ItemPresentFlux(iVariablePosUtf16, p_version)) return LireChaineDeStream(p_stream);
  return ReadShortStringAsStringFromStream(p_stream);
}
void EcrireVariablePosFlux(TStream& p_stream, const t_chaine8& p_version, const std::string& p_texte) {
  using namespace couture_flux;
  if (ItemPresentFlux(iVariablePosUtf16, p_version)) EcrireChaineDansStream(p_stream, p_texte);
  else WriteStringAsShortStringToStream(p_stream, p_texte);
}

// A run of points: the count was read; refused before allocating when the stream cannot hold it.
std::unique_ptr<t_polygone_2d> LirePolygoneFenetreFlux(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  // Each point takes two reals: with 8-byte reals, a count of 100 needs 1600 bytes still in the
  // stream.
  CheckStreamCount(p_stream, n, std::max<int64_t>(1, int64_t(2 * ReelSize(p_reelType))));
  auto poly = std::make_unique<t_polygone_2d>();
  for (int32_t k = 0; k < n; ++k) {
    t_vect2 p{};
    ReadVect2FromStream(p_stream, p_reelType, p);
    poly->ajouter(p);
  }
  return poly;
}

void EcrirePolygoneFenetreFlux(TStream& p_stream, t_ReelTypeEnum p_reelType, const t_polygone_2d* p_poly) {
  // A missing polygon is written as a count of 0, which the reader turns into an empty polygon
  // rather than none.
  WriteIntegerToStream(p_stream, p_poly ? p_poly->Count() : 0);
  if (p_poly)
    for (const t_vect2& p : p_poly->Items()) WriteVect2ToStream(p_stream, p_reelType, p);
}

// The ratio of an end at developed distance d on an edge of length L, with its reference offsets.
float RatioEcritFlux(t_couture& p_c, int32_t p_mode, double d, double L, double s, double e) {
  // Modes 5 to 24 divide by a reference length of their own and may measure from the far end. With
  // d = 3, L = 10, s = 1 and e = 2, the numerator is 3 - 1 = 2 from the start and 10 - 3 - 2 = 5
  // from the end. A quotient that is not finite becomes 0.5.
  if (p_mode >= 5 && p_mode <= 24) {
    const double R = couture_regles::LongueurReferenceMode(p_c, p_mode, L);
    return couture_regles::QuotientFini(couture_regles::ModeMesureDepuisFin(p_mode) ? L - d - e : d - s, R,
                                        kRatioEcritParDefaut);
  }
  return couture_regles::QuotientFini(d - s, L, kRatioEcritParDefaut);
}

// The two crossings of the line through the projected stored ends, in the stored direction.
struct t_croisementsStockes {
  bool ok = false;
  t_vect2 P1{}, P2{};
  int32_t i1 = -1, i2 = -1;
};

// Recovers where the stored seam lies on today's outline without using its corner indices. The
// result is usable only when ok is set, which takes two distinct stored ends and exactly two
// crossings; a line cutting a concave outline four times is refused.
t_croisementsStockes CroiserDroiteStockee(t_contour_zone& p_contour, const t_vect3& p_deb, const t_vect3& p_fin) {
  t_croisementsStockes r;
  const t_polygone_2d* R = p_contour.Get_polygone_projete();
  if (!R) return r;
  const V2 q1 = of(p_contour.Projeter_Point3d_Sur_PlanRef(p_deb));
  const V2 q2 = of(p_contour.Projeter_Point3d_Sur_PlanRef(p_fin));
  if (norm(q2 - q1) <= 0) return r;
  const V2 u = unit(q2 - q1);
  t_res_idpoly res;
  IntersectionDroitePolyOrientee(*R, single(q1), single(u), res);
  if (res.nombre != 2) return r;
  // Crossings may come in either order. They are swapped when needed so that P1 stays on the side
  // of the stored start and P2 on that of the stored end.
  const bool direct = dot(of(res.point[1]) - of(res.point[0]), u) >= 0;
  r.ok = true;
  r.P1 = res.point[direct ? 0 : 1], r.i1 = res.indice[direct ? 0 : 1];
  r.P2 = res.point[direct ? 1 : 0], r.i2 = res.indice[direct ? 1 : 0];
  return r;
}

// Steps after the record is read: the ends placed again on the current outline from the
// stored corners and disposition, repaired when the zone's corner count changed.
void PlacerApresLecture(t_couture& c, const t_chaine8& V, int32_t coin1, int32_t coin2, int32_t coinsFichier,
                        bool pointsStockes, bool p_useCornerIdsFromFile, const std::string& p_description,
                        int32_t& pv_ErrorCode) {
  using namespace couture_flux;
  // Runs in stages whose order matters: corner indices are settled first, the seam is rebuilt from
  // them, ends that needed clamping are replaced by the crossings of the stored line, and only
  // then are old cut-aways measured and the direction checked. Without a complete outline nothing
  // is placed and the error code stays 0.
  t_contour_zone* contour = c.Get_ContourParent();
  // The ends as stored; placing the seam overwrites them.
  const t_vect3 debStocke = c.f_pointDeb, finStocke = c.f_pointFin;
  bool alerteDebut = false, alerteFin = false;
  int32_t coinsActuels = -1;
  const bool contourComplet = contour && contour->indices_coins() && contour->polygone() &&
                              contour->Get_polygone_projete() && contour->Get_coins_projete();
  if (contourComplet) {
    const t_liste_indice& idCoins = *contour->indices_coins();
    const int32_t n = idCoins.Count();
    // When the caller does not want the file's corner ids, the count stays -1. A recorded count
    // then never matches, and the corners are found again from the stored points.
    if (p_useCornerIdsFromFile) coinsActuels = contour->Get_coins_projete()->Count();
    // A stored index outside the outline (a changed zone, or a damaged record) is clamped on both sides.
    auto borner = [&](int32_t& i, bool& alerte) {
      // With n corners the last edge starts at n - 2. For n = 5, an index of 7 becomes 3 and -2
      // becomes 0, each raising its alert.
      if (i < 0 || i + 1 > n - 1) {
        i = std::clamp(i, 0, std::max(n - 2, 0));
        alerte = true;
      }
    };
    // Records without a corner count carry -1 here, and with nothing to compare, their indices are
    // taken as stored.
    if (coinsFichier < 1 || coinsFichier == coinsActuels) {
      borner(coin1, alerteDebut);
      borner(coin2, alerteFin);
    } else {
      const t_croisementsStockes cr = CroiserDroiteStockee(*contour, debStocke, finStocke);
      // Each crossing's segment is turned into the corner that precedes it. If the stored line
      // gives no usable crossings, the stored indices remain and are merely clamped.
      if (cr.ok) coin1 = idCoins.indiceValInferieure(cr.i1), coin2 = idCoins.indiceValInferieure(cr.i2);
      borner(coin1, alerteDebut);
      borner(coin2, alerteFin);
    }
  }
  c.f_indiceCoinAv1 = coin1;
  c.f_indiceCoinAv2 = coin2;
  // The remembered zone corners are dropped before the reconstruction; MemoriserCoinsZone stores
  // the current ones at the end.
  c.f_polyCoinsZonePrevPourReconstructionSelonContraintes.reset();

  const t_TypeCouture type = c.f_TypeCouture;
  // Cut-aways of old records carry no dimensions: they are measured from the placed line below.
  const bool cutAwayAncien = DansSetTypeCouture(kTypesCutAway, type) && ItemAbsentFlux(iCutAwayLegacy, V);
  // The seam is rebuilt as a plain H_Null line, because the cut-away dimensions do not exist yet.
  // The real kind is put back right after.
  if (cutAwayAncien) c.f_TypeCouture = H_Null;
  bool ok = true;
  if (contourComplet) ok = c.reconstruireCoutureSelonContraintes(contour);
  c.f_TypeCouture = type;

  bool deplace = false;
  // A clamped index names an arbitrary edge, so the crossings of the stored line are preferred.
  // Once they are found the ends are known again, and the alerts are cleared so that the user gets
  // no warning.
  if (contourComplet && (alerteDebut || alerteFin) && pointsStockes) {
    const t_croisementsStockes cr = CroiserDroiteStockee(*contour, debStocke, finStocke);
    if (cr.ok) {
      c.set_p1_p2(cr.P1, cr.P2, cr.i1, cr.i2);
      c.CalculerPointsExtremites3D(cr.P1, cr.P2);
      alerteDebut = alerteFin = false;
      deplace = true;
    }
  }
  // Both ends on one outline segment and at the same place would leave a seam without length, so
  // the second end is moved to a neighbouring outline vertex.
  if (contourComplet && c.f_courbe && c.f_ip1 == c.f_ip2) {
    const t_vect3 A = c.f_courbe->Point1(), B = c.f_courbe->Point2();
    const double d2 = norm2(of(A) - of(B));
    const t_polygone_2d& R = *contour->Get_polygone_projete();
    // Segment 4 takes vertex 3; segment 0 has no vertex before it and takes vertex 1. The start is
    // the curve's first point with its x and y read as plane coordinates.
    const int32_t j = c.f_ip2 > 0 ? c.f_ip2 - 1 : 1;
    if (d2 < kExtremitesConfonduesFlux && j < R.Count()) {
      const t_vect2 P1{A[0], A[1]}, P2 = R.Items()[size_t(j)];
      c.set_p1_p2(P1, P2, c.f_ip1, j);
      c.CalculerPointsExtremites3D(P1, P2);
      deplace = true;
    }
  }
  if (cutAwayAncien) {
    // These two lengths are read after the placement above, and GetPositionPtCutAway then fills in
    // the other two dimensions and the position of the intermediate point.
    c.f_CutAwayAD = c.f_dispoContraintes.longDevToP1;
    c.f_CutAwayAB = c.f_dispoContraintes.longDevToP2;
    couture_ops::GetPositionPtCutAway(c, c.f_CutAwayBC, c.f_CutAwayDC, c.f_CutAwayParamPositionnementPtIntermediaire);
  }
  if (contourComplet && pointsStockes && coinsFichier > 0 && coinsFichier != coinsActuels && c.f_courbe) {
    const V2 q1 = of(contour->Projeter_Point3d_Sur_PlanRef(debStocke));
    const V2 q2 = of(contour->Projeter_Point3d_Sur_PlanRef(finStocke));
    // Control points 0 and 2 are the curve's ends. After a change of corner count the rebuilt seam
    // may run against the stored one; a negative dot product shows this and the seam is reversed.
    const V2 sens = of(c.f_courbe->get_point_controle(2)) - of(c.f_courbe->get_point_controle(0));
    if (dot(q2 - q1, sens) < 0) c.inverser(), deplace = true;
  }
  // The element length is computed again only when a step after the reconstruction changed the
  // ends, the direction or the cut-away.
  if (deplace || cutAwayAncien) couture_ops::CalculerLongueurElem(c);
  // A failed reconstruction is reported by the code alone; the seam is still returned to the
  // caller.
  pv_ErrorCode = ok ? 0 : 1;

  std::string message;
  if (alerteDebut) message = kMessageDebutFlux;
  // The end warning is added after a blank line when there is already a start warning. Zone, curve
  // id and description follow in brackets, each only if it has content.
  if (alerteFin) message += (message.empty() ? "" : "\r\n\r\n") + std::string(kMessageFinFlux);
  if (!message.empty()) {
    if (c.f_parent) message += "[Zone: " + c.f_parent->f_identificateurZone + "]";
    if (!c.f_CurveID.empty()) message += "[CurveID: " + c.f_CurveID + "]";
    if (!p_description.empty()) message += "[" + p_description + "]";
    HoteLogiciel().Informer(message);
  }
  c.invaliderCouture();
  c.MemoriserCoinsZone();
  c.NettoyerProprietesCoutureSelonType();
}

}  // namespace

// ---- The walk: the record's items once, in stream order, for the reader and the writer

namespace {

// Has the same operation names as EcritureCoutureFlux, so a single set of templates describes the
// layout for both directions. A field added to the walk is then read and written at the same
// place.
struct LectureCoutureFlux : t_LectureEnregistrement {
  bool item(couture_flux::t_itemFlux p_item) const { return ItemPresentFlux(p_item, version); }
  void T(std::string& v) { v = LireTexteFlux(stream, version); }
  void VP(std::string& v) { v = LireVariablePosFlux(stream, version); }
  void V3(t_vect3& v) { ReadVect3FromStream(stream, reelType, v); }
  void SI(int8_t& v) { v = ReadShortIntFromStream(stream); }
  // A small code kept in an Integer: the reader keeps the low bits its field holds.
  template <class Tc>
  void C(Tc& v) {
    // For a one-byte signed field, 255 and -1 in the record both give -1. A four-byte field takes
    // the integer whole.
    const int32_t i = ReadIntegerFromStream(stream);
    if constexpr (sizeof(Tc) == 1) v = Tc(i & 0xFF);
    else if constexpr (sizeof(Tc) == 2) v = Tc(i & 0xFFFF);
    else v = Tc(i);
  }
};

struct EcritureCoutureFlux : t_EcritureEnregistrement {
  bool item(couture_flux::t_itemFlux p_item) const { return ItemPresentFlux(p_item, version); }
  void T(const std::string& v) { EcrireTexteFlux(stream, version, v); }
  void VP(const std::string& v) { EcrireVariablePosFlux(stream, version, v); }
  void V3(const t_vect3& v) { WriteVect3ToStream(stream, reelType, v); }
  void SI(const int8_t& v) { WriteShortIntToStream(stream, v); }
  template <class Tc>
  void C(const Tc& v) {
    // Widening keeps the sign, so -1 is written as a full integer -1 and the reader's mask brings
    // it back to -1.
    WriteIntegerToStream(stream, int32_t(v));
  }
};

// What the record holds that the seam keeps elsewhere: the writer measures it before the
// walk, the reader places the seam from it after.
struct t_valeursFlux {
  int32_t coin1 = -1, coin2 = -1;
  // Stays -1 when the record has no stored points, which PlacerApresLecture takes as nothing to
  // compare.
  int32_t nbCoins = -1;  // the zone's corner count at writing
  float valeurP1 = 0, valeurP2 = 0;  // developed distance or ratio, after the end's mode
  float angleP1 = 0, angleP2 = 0;
  int32_t precision = 0;
};

// A sub-record: built and read, or written.
template <class F, class Tv>
void ObjetFlux(F& f, std::unique_ptr<Tv>& p) {
  // The reader replaces whatever p held. The writer dereferences p, so it must not be null;
  // ObjetOptionnelFlux relies on its callers for that.
  if constexpr (F::kLecture) {
    p = std::make_unique<Tv>();
    p->LoadFromStream(f.stream, f.version, f.reelType);
  } else {
    p->EcrireSurStream(f.stream, f.version, f.reelType);
  }
}
// A sub-record behind its presence flag; p_ecrit says whether the writer writes it.
template <class F, class Tv>
void ObjetOptionnelFlux(F& f, std::unique_ptr<Tv>& p, bool p_ecrit) {
  // For the writer p_ecrit must be false when the pointer is null. For the reader the value is
  // replaced by the flag in the record, and a false flag leaves p as it was.
  bool present = p_ecrit;
  f.B(present);
  if (present) ObjetFlux(f, p);
}

// Records before the settings block carry three of the batten settings alone; the reader
// keeps them only when they differ from the defaults.
template <class F>
void BattenFSIAncienFlux(F& f, t_couture& c) {
  using namespace couture_flux;
  // A seam without settings still has to fill these places in the record, so the writer takes the
  // values of this default object.
  t_battenFSISettings defaut;
  t_battenFSISettings* s = &defaut;
  std::unique_ptr<t_battenFSISettings> lu;
  if constexpr (F::kLecture) {
    lu = std::make_unique<t_battenFSISettings>();
    s = lu.get();
  } else if (c.f_battenFSISettings) {
    s = c.f_battenFSISettings.get();
  }
  // Each setting has its own date, so an old record may hold none, some or all three. Settings it
  // lacks keep the default of a new object.
  if (f.item(iBattenTrimmingCableStiffness)) f.R(s->f_BattenTrimmingCableStiffness);
  if (f.item(iExtendBattenForStayAttachment)) f.R(s->f_ExtendBattenForStayAttachment);
  if (f.item(iMinNumberOfNodesPerBattenTube)) f.I(s->f_MinNumberOfNodesPerBattenTubeForFSI);
  if constexpr (F::kLecture)
    if (!lu->IsSameAs(t_battenFSISettings())) c.f_battenFSISettings = std::move(lu);
}

// Items 1 to 12: lengths, batten and structural settings.
template <class F>
void ParcourirReglagesFlux(F& f, t_couture& c) {
  using namespace couture_flux;
  // Comes before the parameter item because the fallback below uses the value read here.
  if (f.item(iLongueurElemCalculee)) f.R(c.f_LongueurElemCalculee);
  if (f.item(iParamLongueurElem)) {
    f.R(c.f_ParamLongueurElem);
    f.C(c.f_TypeParamLongueurElem);
    f.B(c.f_LatteCalibree);
  } else {
    // Records without a length parameter take the computed element length in its place.
    f.absent(c.f_ParamLongueurElem, c.f_LongueurElemCalculee);
  }
  if (f.item(iLatteCalibreeFournisseur)) f.S(c.f_LatteCalibreeFournisseur);
  if (f.item(iVariableLatteCalibreeFournisseur)) f.T(c.f_VariableLatteCalibreeFournisseur);
  if (f.item(iRayonLatte)) f.R(c.f_rayonLatte);
  if (f.item(iLatteSansModifContour)) f.B(c.f_LatteSansModifContour);
  if (f.item(iBattenMechProp)) {
    // Does not go through ObjetOptionnelFlux because this object is created by its own loader
    // instead of being built first and filled afterwards.
    bool present = c.f_BattenMechProp != nullptr;
    f.B(present);
    if constexpr (F::kLecture) {
      if (present) c.f_BattenMechProp = t_BattenMechProp::LoadFromStream(f.stream, f.version, f.reelType);
    } else {
      if (present) c.f_BattenMechProp->ecrire_sur_stream(f.stream, f.version, f.reelType);
    }
  }
  if (f.item(iOffsetCoinModifContour)) f.P(c.f_OffsetCoinModifContour);
  // The record has either the whole settings block or the older separate values, so the two
  // branches exclude each other.
  if (f.item(iBattenFSISettings)) ObjetOptionnelFlux(f, c.f_battenFSISettings, c.f_battenFSISettings != nullptr);
  else BattenFSIAncienFlux(f, c);
  if (f.item(iSeamFSISettings)) {
    // Default settings are not worth a sub-record.
    const bool utile =
        c.f_additionalSeamFSISettings && !c.f_additionalSeamFSISettings->IsSameAs(t_additionalSeamFSISettings());
    ObjetOptionnelFlux(f, c.f_additionalSeamFSISettings, utile);
  }
  if (f.item(iAdditionalMass))
    ObjetOptionnelFlux(f, c.f_additionalMassSettings, c.f_additionalMassSettings != nullptr);
  if (f.item(iAllowFibreOutsideOutline)) f.B(c.f_AllowFibreOutsideOutline);
}

// Items 13 to 23: the disposition of the ends.
template <class F>
void ParcourirDispositionFlux(F& f, t_couture& c, t_valeursFlux& v) {
  using namespace couture_flux;
  t_dispoContraintes& d = c.f_dispoContraintes;
  // Modes and angle flags must precede the end values: extremite uses them to decide which reals
  // follow.
  f.Y(d.modeP1);
  if (f.item(iModeP2)) f.Y(d.modeP2);
  if (f.item(iAngleCst)) {
    f.B(d.AngleCstP1);
    f.B(d.AngleCstP2);
  }
  // Kept in v and not set on the seam, because PlacerApresLecture may correct or clamp them first.
  f.I(v.coin1);
  f.I(v.coin2);
  if (f.item(iRefAngle)) {
    f.C(d.RefAngleP1);
    f.C(d.RefAngleP2);
  }
  if (f.item(iElemRef)) {
    f.C(d.P1_idTypeElemRef), f.C(d.P1_idElemRef), f.C(d.P1_idElemRefInterne);
    f.C(d.P2_idTypeElemRef), f.C(d.P2_idElemRef), f.C(d.P2_idElemRefInterne);
  }
  // The points and the corner count belong to one item. Together they let the reader notice that
  // the zone changed and find the ends again.
  if (f.item(iPointsStockes)) {
    f.V3(c.f_pointDeb);
    f.V3(c.f_pointFin);
    f.I(v.nbCoins);
  }
  // The writer writes a held angle only in records that know the flag; the reader takes
  // it whenever the flag is set.
  auto extremite = [&](uint8_t mode, float& valeur, bool angleCst, float& angle) {
    // Modes above 24 have no value in the record. An end in mode 30 with a held angle takes the
    // angle alone, and one in mode 3 without it takes the value alone.
    if (mode <= 24) f.R(valeur);
    if (angleCst && (F::kLecture || f.item(iAngleCst))) f.R(angle);
  };
  extremite(d.modeP1, v.valeurP1, d.AngleCstP1, v.angleP1);
  extremite(d.modeP2, v.valeurP2, d.AngleCstP2, v.angleP2);
}

// Items 24 to 34: patches, position variables, overlaps.
template <class F>
void ParcourirRecouvrementsFlux(F& f, t_couture& c) {
  using namespace couture_flux;
  t_dispoContraintes& d = c.f_dispoContraintes;
  if (f.item(iPatchDef)) {
    // The order is by quantity and then by end: first angle for both ends, distance for both,
    // second angle for both.
    for (float* x : {&d.PatchDefP1Angle1, &d.PatchDefP2Angle1, &d.PatchDefP1Distance, &d.PatchDefP2Distance,
                     &d.PatchDefP1Angle2, &d.PatchDefP2Angle2})
      f.R(*x);
    // The spreader fields are nested in the patch item, so a record without patch definitions has
    // none of them, whatever its date.
    if (f.item(iSpreaderID)) f.SI(d.SpreaderPatchDefSpreaderID);
    if (f.item(iSpreaderOffsets)) {
      f.R(d.SpreaderPatchDefFrontOffsetRelative);
      f.R(d.SpreaderPatchDefLowerSideAngle);
    }
  }
  if (f.item(iVariablePos)) {
    f.VP(d.VariablePosP1);
    f.VP(d.VariablePosP2);
  }
  f.R(c.f_recouvrement);
  if (f.item(iVariableRecouvrement)) f.T(c.f_VariableRecouvrement);
  if (f.item(iRecouADroite)) f.B(c.f_recouADroite);
  if (f.item(iRecou2Cotes)) f.B(c.f_recou2Cotes);
  if (f.item(iTraceRecous)) f.B(c.f_traceRecous);
  if (f.item(iDoubleRecou)) {
    // Two retired flags and a closing flag stay in the record.
    bool retire = false, fin = true;
    f.B(c.f_doubleRecou);
    f.B(retire), f.B(retire);
    f.R(c.f_doubleRecouLongueur);
    f.C(c.f_doubleRecouLongueurUnit);
    f.R(c.f_doubleRecouLargeur);
    f.C(c.f_doubleRecouLargeurUnit);
    f.B(fin);
    if (f.item(iDoubleRecou2)) {
      f.B(c.f_doubleRecou2);
      f.R(c.f_doubleRecou2Longueur);
      f.C(c.f_doubleRecou2LongueurUnit);
      f.R(c.f_doubleRecou2Largeur);
      f.C(c.f_doubleRecou2LargeurUnit);
    }
  }
}

// Items 35 to 37: the curves. Their record length depends on the kind, so the reader
// refuses an unknown kind rather than skip it. Records up to the dart item carry a
// parabola where a seam has no dart.
template <class F>
void ParcourirCourbesFlux(F& f, t_couture& c) {
  using namespace couture_flux;
  // True for the writer alone, when the version still expects a dart and the seam has none.
  const bool pinceRemplacee = !F::kLecture && !c.f_courbe_pince && !f.item(iPinceAbsente);
  int32_t typeCourbe = c.f_courbe ? int32_t(c.f_courbe->Type_courbe()) : 0;
  int32_t typePince = c.f_courbe_pince ? int32_t(c.f_courbe_pince->Type_courbe()) & 0x7FFFFFFF : pinceRemplacee ? 0 : -1;
  f.I(typeCourbe);
  f.I(typePince);
  if constexpr (F::kLecture) {
    typeCourbe &= 0xFF;
    // Only the low byte counts: 0x102 is kind 2 and is accepted, while 7 is refused. A dart kind
    // of -1 passes, as it announces no curve.
    if (typeCourbe > 3 || (typePince >= 0 && (typePince & 0xFF) > 3)) throw EReadError(SReadError);
    c.f_courbe = CreerCourbeDepuisStream(typeCourbe, f.stream, t_vect3{}, t_vect3{1, 0, 0}, f.version, f.reelType);
    if (!c.f_courbe) throw EReadError(SReadError);
    if (typePince >= 0)
      c.f_courbe_pince =
          CreerCourbeDepuisStream(typePince & 0xFF, f.stream, t_vect3{}, t_vect3{1, 0, 0}, f.version, f.reelType);
  } else {
    if (c.f_courbe) c.f_courbe->ecrire_sur_stream(f.stream, f.version, f.reelType);
    if (c.f_courbe_pince) {
      c.f_courbe_pince->ecrire_sur_stream(f.stream, f.version, f.reelType);
    } else if (pinceRemplacee && c.f_courbe) {
      // Built just for this write, on the seam's own ends and direction vector, and it must match
      // the kind 0 announced above. The reader will load it as a dart like any other.
      t_courbe_parabolik(c.f_courbe->Point1(), c.f_courbe->Point2(), c.f_courbe->vectdir())
          .ecrire_sur_stream(f.stream, f.version, f.reelType);
    }
  }
}

// Window k of the seam, read and appended, or written (an empty run when there is none).
template <class F>
void PolygoneFenetreFlux(F& f, t_couture& c, int32_t k) {
  if constexpr (F::kLecture) {
    // The list must already exist; LireDepuisStream creates an empty one before the walk.
    c.f_listePolygoneFenetre->Ajouter(LirePolygoneFenetreFlux(f.stream, f.reelType));
  } else {
    // Asking for a window past the end of the list is allowed and writes an empty run. The
    // single-window layout depends on this, since it asks for window 0 even when the seam has
    // none.
    const int32_t n = c.f_listePolygoneFenetre ? c.f_listePolygoneFenetre->Count() : 0;
    EcrirePolygoneFenetreFlux(f.stream, f.reelType, k < n ? c.f_listePolygoneFenetre->get_element(k) : nullptr);
  }
}

// The printed text sub-block: every record of the item has one; only a printed-text seam keeps it.
template <class F>
void TexteImprimeFlux(F& f, t_couture& c) {
  // Source of the values for a writer whose seam has no printed text, so that the sub-block keeps
  // its place in the record.
  t_printedTextProperties vide;
  t_printedTextProperties* t = &vide;
  std::unique_ptr<t_printedTextProperties> lu;
  if constexpr (F::kLecture) {
    lu = std::make_unique<t_printedTextProperties>();
    t = lu.get();
  } else if (c.f_TypeCouture == H_PrintedText && c.f_printedTextProperties) {
    t = c.f_printedTextProperties.get();
  }
  f.C(t->f_PrintedTextContentType);
  f.C(t->f_PrintedTextAlign);
  f.R(t->f_PrintedTextPosition);
  f.R(t->f_PrintedTextAngle);
  f.R(t->f_PrintedTextHeight);
  f.S(t->f_PrintedTextCustom);
  // The variable follows the block: when the writer uses the empty properties, it writes an empty
  // name even if the seam still has one.
  std::string variable = F::kLecture || t != &vide ? c.f_VariablePrintedTextCustom : std::string();
  f.T(variable);
  if constexpr (F::kLecture) {
    // The variable is kept for every kind, but the properties only for H_PrintedText. This works
    // because ParcourirBlocTypeFlux has set the kind before it gets here.
    c.f_VariablePrintedTextCustom = variable;
    if (c.f_TypeCouture == H_PrintedText) c.f_printedTextProperties = std::move(lu);
  }
}

// Item 38: the kind block.
template <class F>
void ParcourirBlocTypeFlux(F& f, t_couture& c) {
  using namespace couture_flux;
  // Read first, since the default trace mode and the printed text below depend on the seam's kind.
  int32_t type = c.f_TypeCouture;
  f.I(type);
  if constexpr (F::kLecture) {
    type &= 0xFF;
    // A kind outside the tables comes from a damaged record; the layout does not depend on it.
    c.SetTypeCouture(type < kNbTypesCouture ? t_TypeCouture(type) : H_Null);
  }
  if (f.item(iUseGeodesik)) f.B(c.f_UseGeodesikAsReference);
  // Without the item, the mode follows from the kind just read: 1 for H_KosmetikSeam and 0 for the
  // others.
  if (f.item(iModeExportTrace)) f.C(c.f_modeExportTraceDecoupeCouture);
  else f.absent(c.f_modeExportTraceDecoupeCouture, int8_t(c.f_TypeCouture == H_KosmetikSeam ? 1 : 0));
  f.C(c.f_NbOeilletsRis);
  if (f.item(iVariableNbOeillets)) f.T(c.f_VariableNbOeilletsRis);
  f.R(c.f_OffsetOeilletRisVert);
  if (f.item(iOffsetsOeilletsExtremites)) {
    f.R(c.f_OffsetOeilletExtremitesRisLat);
    f.R(c.f_OffsetOeilletExtremitesRisVert);
    // The second pair is nested in the first. A record with the first pair alone gives both ends
    // the same offsets: 0.2 and 0.1 are copied to the second end.
    if (f.item(iOffsetsOeilletsExtremites2)) {
      f.R(c.f_OffsetOeilletExtremitesRis2Lat);
      f.R(c.f_OffsetOeilletExtremitesRis2Vert);
    } else {
      f.absent(c.f_OffsetOeilletExtremitesRis2Lat, c.f_OffsetOeilletExtremitesRisLat);
      f.absent(c.f_OffsetOeilletExtremitesRis2Vert, c.f_OffsetOeilletExtremitesRisVert);
    }
  }
  if (f.item(iVariablesOeillets)) {
    for (std::string* t : {&c.f_VariableOffsetOeilletRisVert, &c.f_VariableOffsetOeilletExtremitesRisLat,
                           &c.f_VariableOffsetOeilletExtremitesRisVert, &c.f_VariableOffsetOeilletExtremitesRis2Lat,
                           &c.f_VariableOffsetOeilletExtremitesRis2Vert})
      f.T(*t);
  }
  if (f.item(iListeOeillets)) {
    if constexpr (F::kLecture) {
      // The list is used directly on the next line, so it has to be prepared before loading. The
      // call with false follows once its content is known.
      c.CheckListeReefEyeletProp(true);
      c.f_listeReefEyeletProp->LoadFromStream(f.stream, f.version, f.reelType);
      c.CheckListeReefEyeletProp(false);
    } else if (c.f_listeReefEyeletProp) {
      c.f_listeReefEyeletProp->EcrireSurStream(f.stream, f.version, f.reelType);
    } else {
      // A seam without a list writes an empty one, because the reader loads a list whenever the
      // item is present.
      t_listeReefEyeletProp().EcrireSurStream(f.stream, f.version, f.reelType);
    }
  }
  f.C(c.f_NbPenons);
  f.R(c.f_DistPremierPenon);
  f.R(c.f_espacementPenons);
  if (f.item(iPenonsRatio)) {
    f.B(c.f_DistPremierPenonIsRatio);
    f.B(c.f_espacementPenonsIsRatio);
  }
  if (f.item(iAttachment)) {
    f.C(c.f_attachmentIdTypeElemRef);
    f.C(c.f_attachmentIdElemRef);
  }
  if (f.item(iVariablesPenons)) {
    f.T(c.f_VariableNbPenons);
    f.T(c.f_VariableDistPremierPenon);
    f.T(c.f_VariableEspacementPenons);
  }
  for (float* x : {&c.f_PositionFenetre, &c.f_AngleFenetre, &c.f_LargeurFenetre, &c.f_HauteurFenetre}) f.R(*x);
  if (f.item(iLogoProjete)) {
    // The flag that the projection method replaced.
    bool projete = c.f_projectionMethodDXFLogo > 0;
    f.B(projete);
    if constexpr (F::kLecture) c.f_projectionMethodDXFLogo = projete ? 1 : 0;
  }
  if (f.item(iMethodeLogo)) f.Y(c.f_projectionMethodDXFLogo);
  if (f.item(iPolygonesFenetre)) {
    int32_t n = c.f_listePolygoneFenetre ? c.f_listePolygoneFenetre->Count() : 0;
    f.I(n);
    // Even an empty window takes the four bytes of its own count, so 4 is the least size per
    // window that a believable count must fit.
    f.verifierNombre(n, 4);
    for (int32_t k = 0; k < n; ++k) PolygoneFenetreFlux(f, c, k);
  } else if (f.item(iPolygoneFenetreUnique)) {
    // This older layout has exactly one window and no count before it.
    PolygoneFenetreFlux(f, c, 0);
  }
  if (f.item(iVariablePosElem)) f.T(c.f_VariablePosElem);
  if (f.item(iVariablesTailleElem)) {
    f.T(c.f_VariableWidthElem);
    f.T(c.f_VariableHeightElem);
  }
  if (f.item(iTexteImprime)) TexteImprimeFlux(f, c);
  if (f.item(iCutAwayModeTracage)) f.C(c.f_CutAwayModeTracage);
  if (f.item(iCutAwayModeDefinition)) f.C(c.f_CutAwayModeDefinition);
  if (f.item(iCutAwayDimensions)) {
    for (float* x : {&c.f_CutAwayAB, &c.f_CutAwayBC, &c.f_CutAwayAD, &c.f_CutAwayDC}) f.R(*x);
    f.C(c.f_CutAwayParamPositionnementPtIntermediaire);
  }
  if (f.item(iCutAwayVariables)) {
    for (std::string* t : {&c.f_CutAwayABVariable, &c.f_CutAwayBCVariable, &c.f_CutAwayADVariable,
                           &c.f_CutAwayDCVariable})
      f.T(*t);
  }
  if (f.item(iAdaptToSailEdge)) f.C(c.f_AdaptToSailEdge);
  if (f.item(iUVOutlineCurveType)) f.C(c.f_UVOutlineCurveType);
  if (f.item(iInternalPatchQuantity)) {
    f.C(c.f_InternalPatchQuantity);
    f.T(c.f_InternalPatchQuantityVariable);
  }
  if (f.item(iDeleteIfVarNegative)) f.T(c.f_DeleteIfVarNegativeVariable);
  if (f.item(iDiametreLatteVariable)) f.T(c.f_DiametreLatteVariable);
  if (f.item(iDestinationExportTrace)) f.C(c.f_destinationExportTraceDecoupeCouture);
  if (f.item(iLongueurLatteVariable)) f.T(c.f_LongueurLatteVariable);
  if (f.item(iOffsetCoinVariables)) {
    f.T(c.f_OffsetCoinModifContourStartVariable);
    f.T(c.f_OffsetCoinModifContourEndVariable);
  }
  if (f.item(iBattenOrSlideCarHeight)) {
    f.R(c.f_BattenOrSlideCarHeight);
    f.T(c.f_VariableBattenOrSlideCarHeight);
  }
  if (f.item(iSlidePosFixed)) f.B(c.f_SlidePosFixed);
}

// Items 40 to 48: tangents, wave, take-up, colour, identity and the linked lists.
template <class F>
void ParcourirComplementsFlux(F& f, t_couture& c, t_valeursFlux& v) {
  using namespace couture_flux;
  if (f.item(iTangentes)) {
    for (t_dispoContraintesTgteBezier* t : {&c.f_dispoContraintesTgte1, &c.f_dispoContraintesTgte2}) {
      f.B(t->Active);
      f.I(t->idPolySupport);
      f.R(t->posPolySupportPercentLDev);
      f.R(t->ratio);
    }
  }
  if (f.item(iVague)) {
    // A mode of -1 stands for no wave, and the four parameters follow only for a mode of 0 or
    // more.
    int32_t mode = c.f_WaveParams ? c.f_WaveParams->f_waveMode : -1;
    f.I(mode);
    if (mode >= 0) {
      if constexpr (F::kLecture) {
        c.f_WaveParams = std::make_unique<t_WaveParams>();
        c.f_WaveParams->f_waveMode = mode;
      }
      // Not null in either direction: the reader has just created it, and for the writer a mode of
      // 0 or more can only come from an existing object.
      t_WaveParams& w = *c.f_WaveParams;
      for (float* x : {&w.f_wavePeriod, &w.f_waveAmp, &w.f_waveStartOffset, &w.f_waveEndOffset}) f.R(*x);
    }
  }
  if (f.item(iTakeUpFin)) {
    // The reader keeps a take-up only when one of its ends takes something up.
    t_PanelTakeUpParams aucun;
    t_PanelTakeUpParams* t = &aucun;
    std::unique_ptr<t_PanelTakeUpParams> lu;
    if constexpr (F::kLecture) {
      lu = std::make_unique<t_PanelTakeUpParams>();
      t = lu.get();
    } else if (c.f_PanelTakeUpParams) {
      t = c.f_PanelTakeUpParams.get();
    }
    // The start values are nested in the end item. When a record lacks them, they keep the values
    // of a new object.
    if (f.item(iTakeUpDebut)) {
      f.R(t->f_takeUpValueStartPt);
      f.R(t->f_takeUpDistanceStartPt);
    }
    f.R(t->f_takeUpValueEndPt);
    f.R(t->f_takeUpDistanceEndPt);
    // Either value reaching 1e-6 in size is enough to keep the object; the distances alone do not
    // count.
    if constexpr (F::kLecture)
      if (std::fabs(t->f_takeUpValueStartPt) >= kTakeUpNulFlux || std::fabs(t->f_takeUpValueEndPt) >= kTakeUpNulFlux)
        c.f_PanelTakeUpParams = std::move(lu);
  }
  if (f.item(iCouleur)) {
    f.Y(c.f_couleurMaillage.R);
    f.Y(c.f_couleurMaillage.G);
    f.Y(c.f_couleurMaillage.B);
  }
  if (f.item(iCurveID)) f.S(c.f_CurveID);
  if (f.item(iLiensExternes))
    ObjetOptionnelFlux(f, c.f_ListeLienPointCourbeExterne, c.f_ListeLienPointCourbeExterne != nullptr);
  if (f.item(iVariablesPointsControle))
    ObjetOptionnelFlux(f, c.f_ListeVariablePointControle, c.f_ListeVariablePointControle != nullptr);
  if (f.item(iPointsInternesLatte))
    ObjetOptionnelFlux(f, c.f_ListeBattenInternalPoints, c.f_ListeBattenInternalPoints != nullptr);
  // Goes to v because CorrigerApresLecture has to weigh it against the precision requested by the
  // caller.
  if (f.item(iPrecisionPolygone)) f.I(v.precision);
}

template <class F>
void ParcourirCoutureFlux(F& f, t_couture& c, t_valeursFlux& v) {
  // The order of these calls is the record layout, so moving one breaks the reading of existing
  // records.
  ParcourirReglagesFlux(f, c);
  ParcourirDispositionFlux(f, c, v);
  ParcourirRecouvrementsFlux(f, c);
  ParcourirCourbesFlux(f, c);
  if (f.item(couture_flux::iBlocType)) ParcourirBlocTypeFlux(f, c);
  if (f.item(couture_flux::iTypePatchInterne)) f.C(c.f_type_couture_patch_interne);
  ParcourirComplementsFlux(f, c, v);
}

// Reader-only steps after the walk: values the seam keeps elsewhere, and the rules that
// older records need. The batten rule changes the kind after the colour item in the
// stream, which no record old enough for the rule holds.
void CorrigerApresLecture(t_couture& c, const t_chaine8& V, const t_valeursFlux& v, int32_t p_precisionAppelant) {
  using namespace couture_flux;
  t_dispoContraintes& d = c.f_dispoContraintes;
  auto rangerExtremite = [](uint8_t mode, float valeur, bool angleCst, float angle, float& longDev, float& ratio,
                            float& angleLu) {
    // Modes 1 and 2 store a developed distance, the other modes up to 24 a ratio. A value of 1.5
    // in mode 2 becomes longDevToP1 or longDevToP2; 0.5 in mode 5 becomes the ratio. Above 24
    // neither is touched.
    if (mode == 1 || mode == 2) longDev = valeur;
    else if (mode <= 24) ratio = valeur;
    if (angleCst) angleLu = angle;
  };
  rangerExtremite(d.modeP1, v.valeurP1, d.AngleCstP1, v.angleP1, d.longDevToP1, d.ratioP1, d.AngleP1);
  rangerExtremite(d.modeP2, v.valeurP2, d.AngleCstP2, v.angleP2, d.longDevToP2, d.ratioP2, d.AngleP2);
  // The record has one overlap only, so the overlap used for FSI starts out equal to it.
  c.f_recouvrementPourFSI = c.f_recouvrement;
  // Concerns records late enough to have a double overlap but dated before iDoubleRecouLegacy:
  // their stored width is replaced by 0.75 in unit 1.
  if (ItemPresentFlux(iDoubleRecou, V) && ItemAbsentFlux(iDoubleRecouLegacy, V) && c.f_doubleRecou) {
    c.f_doubleRecouLargeur = 0.75f;
    c.f_doubleRecouLargeurUnit = 1;
  }
  if (ItemPresentFlux(iBlocType, V)) {
    // In these records the two distance fields are given fixed values for this kind: start at
    // ratio 0 and spacing at ratio 1.
    if (c.f_TypeCouture == H_KosmetikSeam && ItemAbsentFlux(iKosmetikLegacy, V)) {
      c.f_DistPremierPenonIsRatio = c.f_espacementPenonsIsRatio = true;
      c.f_DistPremierPenon = 0;
      c.f_espacementPenons = 1.0f;
    }
    if (c.f_TypeCouture == H_BandeVisu && ItemAbsentFlux(iBandeVisuLegacy, V)) c.f_DistPremierPenon = 0;
  }
  if (ItemAbsentFlux(iLatteLegacy, V) && c.GetTypePlanParent() == 1) {
    // A negative length parameter marks a full batten in these records. The test for H_Null comes
    // second, so it catches the seams that the first rule left without a kind.
    if (c.f_ParamLongueurElem < 0) c.SetTypeCouture(H_FullBatten);
    if (c.f_TypeCouture == H_Null) c.SetTypeCouture(H_Batten);
  }
  // A precision other than 0 from the caller wins over the record's. Without the item, the seam
  // keeps the caller's value set before the reading.
  if (ItemPresentFlux(iPrecisionPolygone, V))
    c.f_precision_polygone_specifique = p_precisionAppelant != 0 ? p_precisionAppelant : v.precision;
  // Under a wave, precision 2001 gives 10 * 2000 = 20000 and is still accepted; 2002 is refused.
  // The 64-bit type keeps the product from overflowing on a damaged value.
  const int64_t intervalles = int64_t(c.f_precision_polygone_specifique) - 1;
  if ((c.f_WaveParams ? 10 * intervalles : intervalles) > kIntervallesPolyligneMaxFlux) throw EReadError(SReadError);
}

// Writer-only step before the walk: the disposition measured from where the seam lies,
// which updates the corner indices, the ratios and the stored zone corners.
t_valeursFlux MesurerAvantEcriture(t_couture& c, const t_liste_vect3* p_listePtsReferenceSource,
                                   const TStringList* p_listePtsReferenceIDSource) {
  t_valeursFlux v;
  t_contour_zone* contour = c.Get_ContourParent();
  v.nbCoins = contour && contour->Get_coins_projete() ? contour->Get_coins_projete()->Count() : -1;
  v.precision = c.f_precision_polygone_specifique;
  t_dispoContraintes& d = c.f_dispoContraintes;
  float x1 = 0, L1 = 0, x2 = 0, L2 = 0;
  float s1 = 0, e1 = 0, s2 = 0, e2 = 0;
  // Without an outline or a curve nothing can be measured, and the corner indices and ratios
  // already held by the seam are used as they are.
  if (contour && c.f_courbe && contour->polygone()) {
    int32_t av1 = -1, av2 = -1, ap1 = -1, ap2 = -1;
    couture_ops::get_PositionExtremitesParRapportAuxCoinsEtRetourneIndicesCoins(c, x1, L1, x2, L2, av1, av2, ap1, ap2);
    couture_ops::get_AnglesExtremitesParRapportAuSupport(c, d.RefAngleP1, d.RefAngleP2, v.angleP1, v.angleP2);
    // The writer changes the seam itself here: corner indices, remembered corners and ratios are
    // brought up to date, and the record is then filled from them.
    c.f_indiceCoinAv1 = av1;
    c.f_indiceCoinAv2 = av2;
    c.MemoriserCoinsZone();
    const t_liste_indice* idCoins = contour->indices_coins();
    auto positionsRef = [&](int32_t av, int32_t type, int32_t elem, int32_t point, float& s, float& e) {
      // An end without a valid edge keeps offsets of 0, so its distances count from the edge's own
      // corners.
      if (!idCoins || av < 0 || av + 1 >= idCoins->Count()) return;
      couture_ops::FindPosRefPointOnEdge(c, type, elem, point, p_listePtsReferenceSource, p_listePtsReferenceIDSource,
                                         *contour->polygone(), idCoins->Items()[size_t(av)],
                                         idCoins->Items()[size_t(av + 1)], s, e);
    };
    positionsRef(av1, d.P1_idTypeElemRef, d.P1_idElemRef, d.P1_idElemRefInterne, s1, e1);
    positionsRef(av2, d.P2_idTypeElemRef, d.P2_idElemRef, d.P2_idElemRefInterne, s2, e2);
    // Needs the offsets found just above, and must come before valeurEcrite, which takes the ratio
    // for modes other than 1 and 2.
    d.ratioP1 = RatioEcritFlux(c, d.modeP1, x1, L1, s1, e1);
    d.ratioP2 = RatioEcritFlux(c, d.modeP2, x2, L2, s2, e2);
  }
  v.coin1 = c.f_indiceCoinAv1;
  v.coin2 = c.f_indiceCoinAv2;
  auto valeurEcrite = [](uint8_t mode, float x, float L, float s, float e, float ratio) {
    // With x = 3, L = 10, s = 1 and e = 2, mode 1 writes 3 - 1 = 2 from the start and mode 2
    // writes 7 - 2 = 5 from the end.
    if (mode == 1) return x - s;
    if (mode == 2) return (L - x) - e;
    return ratio;
  };
  v.valeurP1 = valeurEcrite(d.modeP1, x1, L1, s1, e1, d.ratioP1);
  v.valeurP2 = valeurEcrite(d.modeP2, x2, L2, s2, e2, d.ratioP2);
  return v;
}

}  // namespace

// ---- Reading

std::unique_ptr<t_couture> couture_ops::loadCouturefromStream(t_arbre_zones* p_parent, TStream& p_stream,
                                                              const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                                              bool p_ContourNonFlatZone, int32_t& pv_ErrorCode,
                                                              bool p_ancragePossibleSurContourEtendu,
                                                              int32_t p_precision_polygone_specifique,
                                                              bool p_useCornerIdsFromFile, bool,
                                                              const std::string& p_descriptionCouturePourMsgErreur) {
  std::unique_ptr<t_couture> c(new t_couture());
  c->f_parent = p_parent;
  c->f_ContourNonFlatZone = p_ContourNonFlatZone;
  c->SetAncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu);
  // Set before the reading because LireDepuisStream takes it from the seam as the caller's wish; 0
  // leaves the choice to the record.
  c->f_precision_polygone_specifique = p_precision_polygone_specifique;
  couture_ops::LireDepuisStream(*c, p_stream, p_version, p_reelType, p_useCornerIdsFromFile,
                                p_descriptionCouturePourMsgErreur, pv_ErrorCode);
  // A refused record leaves through an exception, and the unique_ptr then frees the half-read
  // seam.
  return c;
}

std::unique_ptr<t_couture_Geo> t_couture_Geo::loadCouturefromStream(
    t_arbre_zones* p_parent, TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
    bool p_ContourNonFlatZone, int32_t& pv_ErrorCode, bool p_ancragePossibleSurContourEtendu,
    int32_t p_precision_polygone_specifique, bool p_useCornerIdsFromFile, bool,
    const std::string& p_descriptionCouturePourMsgErreur) {
  // Same steps as couture_ops::loadCouturefromStream, but on a t_couture_Geo, so the shared reader
  // fills the derived object through its base.
  std::unique_ptr<t_couture_Geo> c(new t_couture_Geo());
  c->f_parent = p_parent;
  c->f_ContourNonFlatZone = p_ContourNonFlatZone;
  c->SetAncragePossibleSurContourEtendu(p_ancragePossibleSurContourEtendu);
  c->f_precision_polygone_specifique = p_precision_polygone_specifique;
  couture_ops::LireDepuisStream(*c, p_stream, p_version, p_reelType, p_useCornerIdsFromFile,
                                p_descriptionCouturePourMsgErreur, pv_ErrorCode);
  return c;
}

void couture_ops::LireDepuisStream(t_couture& p_couture, TStream& S, const t_chaine8& V, t_ReelTypeEnum rt,
                                   bool p_useCornerIdsFromFile, const std::string& p_description,
                                   int32_t& pv_ErrorCode) {
  using namespace couture_flux;
  pv_ErrorCode = 0;
  // Saved now because CorrigerApresLecture needs it after the walk, when it chooses between this
  // value and the record's.
  const int32_t precisionAppelant = p_couture.f_precision_polygone_specifique;
  // A version before the record's first date has no layout that the walk could follow, so the user
  // is told and the reading stops.
  if (ItemAbsentFlux(iRecord, V)) {
    HoteLogiciel().Informer("Too old!");
    throw EReadError(SReadError);
  }
  // What the record may leave out, as a new seam read from a record has it.
  p_couture.f_couleurMaillage = {0, 0, 0};
  p_couture.f_LatteCalibree = false;
  p_couture.f_signature_Pano = -1;
  p_couture.f_valeur_pince = 0;
  p_couture.f_position_pince = 0.5f;
  p_couture.f_listePolygoneFenetre = std::make_unique<t_liste_polygone_2d>();

  LectureCoutureFlux f{{S, V, rt}};
  t_valeursFlux v;
  ParcourirCoutureFlux(f, p_couture, v);
  // Must run between the walk and the placement: it moves the end values from v into the
  // disposition, from which the seam is then rebuilt.
  CorrigerApresLecture(p_couture, V, v, precisionAppelant);
  PlacerApresLecture(p_couture, V, v.coin1, v.coin2, v.nbCoins, ItemPresentFlux(iPointsStockes, V),
                     p_useCornerIdsFromFile, p_description, pv_ErrorCode);
}

// ---- Writing

void couture_ops::ecrire_sur_stream(t_couture& p_couture, TStream& S, const t_chaine8& V, t_ReelTypeEnum rt,
                                    const t_liste_vect3* p_listePtsReferenceSource,
                                    const TStringList* p_listePtsReferenceIDSource) {
  // Properties are cleaned for the seam's kind before anything is measured or written, so the
  // record shows the cleaned state.
  p_couture.NettoyerProprietesCoutureSelonType();
  // Measured before the walk because the corner indices and end values come early in the record,
  // ahead of the curves they are measured from.
  t_valeursFlux v = MesurerAvantEcriture(p_couture, p_listePtsReferenceSource, p_listePtsReferenceIDSource);
  EcritureCoutureFlux f{{S, V, rt}};
  ParcourirCoutureFlux(f, p_couture, v);
}
