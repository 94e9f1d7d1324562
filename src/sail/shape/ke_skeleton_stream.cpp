// The skeleton section of a design stream: reading (with the repair of bad corners) and
// writing, both gated by one table of stamps.

#include <algorithm>
#include <cmath>
#include <string>

#include "config/hote_logiciel.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/unit_spline.h"
#include "platform/exceptions.h"
#include "platform/streams.h"
#include "sail/shape/ke_skeleton.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

namespace {

// Stream items, numbered as in the table.
enum ItemFlux : int32_t {
  // Numbers start at 1 and follow the rows of PortesFluxSquelette, since Present and Ecrit look up
  // row item - 1. A new item has to take the same place in both lists, or the items after it are
  // tested against the wrong date.
  kModeProfilSurCorne = 1,
  kModeProfilSurBordure,
  kInterpolationValeursReelles,
  kModeCalculChute,
  kFacteursPrecision,
  kHeadPennantEtTetiere,
  kRecouvrementGuindant,
  kRecouvrementBordure,
  kAjouteProfilesInduits,
  kLuffTapeOffset,
  kCoins,
  kCourbesBords,
  kSectionsControle,
  kKSCz,
  kValeursLois,
  kNomsLois,
  kMRulesFilename,
  kSymetrique,
  kCouleur,
  kOrientation,
  kMethodeNormale,
};

// A triangle whose clew, tack and forward head point all lie within this of the origin
// holds no shape: it is replaced by a small default one.
constexpr double kSeuilTriangleDegenere = 1e-6;
const t_triangle kTrianglePetitDefaut{{0, 0, 0}, {-0.5f, 1.2f, 0}, {-1, 0, 0}, {-0.505f, 1.2f, 0}};

const char* const kTexteCoinsInvalides = "Error during geometry loading. Invalid parameters for the point(s): ";
const char* const kTexteVerifierGeometrie = "Please check the geometry parameters of the sail.";

// Smallest bytes of one control-section record: its height in the stream's width.
int64_t TailleMinSection(t_ReelTypeEnum p_reelType) { return int64_t(ReelSize(p_reelType)); }

}  // namespace

// Row k describes item k + 1: its number, the date tested against the stream's stamp, and the flag
// that makes Ecrit write it at every stamp. The rows follow the stream's own order; the stream
// carries no item numbers, so an item is found by its position alone.
const std::array<t_porteFluxSquelette, 21>& PortesFluxSquelette() {
  static const std::array<t_porteFluxSquelette, 21> portes{{
      {kModeProfilSurCorne, "25032010", false},
      {kModeProfilSurBordure, "05062012", false},
      {kInterpolationValeursReelles, "09052010", false},
      {kModeCalculChute, "29052017", false},
      {kFacteursPrecision, "13102020", false},
      {kHeadPennantEtTetiere, "22122020", false},
      {kRecouvrementGuindant, "23122020", false},
      {kRecouvrementBordure, "10022020", false},
      {kAjouteProfilesInduits, "23062010", false},
      {kLuffTapeOffset, "23072020", false},
      {kCoins, "", false},
      {kCourbesBords, "", false},
      {kSectionsControle, "", false},
      {kKSCz, "", false},
      {kValeursLois, "", false},
      {kNomsLois, "21092003", true},
      {kMRulesFilename, "07072003", true},
      {kSymetrique, "07012004", true},
      {kCouleur, "29012007", false},
      {kOrientation, "13032016", false},
      {kMethodeNormale, "23062013", false},
  }};
  return portes;
}

namespace {

// Reader and writer share this test, so both apply the same dates. p_item must lie between 1 and
// 21: 0 would wrap to a huge index, which the array's operator[] does not check.
bool Present(int32_t p_item, const t_chaine8& p_version) {
  const t_porteFluxSquelette& porte = PortesFluxSquelette()[size_t(p_item - 1)];
  return porte.date[0] == '\0' || VersionPosterieureA(porte.date, p_version);
}

// The writer's gate: items read only after their date are written at every stamp.
bool Ecrit(int32_t p_item, const t_chaine8& p_version) {
  return PortesFluxSquelette()[size_t(p_item - 1)].lectureSeule || Present(p_item, p_version);
}

// The eight edge curves in stream order, with the corners their ends are read between.
struct t_courbeBordFlux {
  t_vect3 t_triangle::*debut;
  t_vect3 t_triangle::*fin;
};
// Each row serves two successive curves, so curve i uses row i / 2: curves 4 and 5 are both read
// between the tack and the forward head point.
constexpr std::array<t_courbeBordFlux, 4> kBordsFlux{{
    {&t_triangle::ecoute, &t_triangle::corne},   // leech
    {&t_triangle::drisse, &t_triangle::corne},   // head
    {&t_triangle::amure, &t_triangle::drisse},   // luff
    {&t_triangle::amure, &t_triangle::ecoute},   // foot
}};

std::unique_ptr<t_courbe> LireCourbe(TStream& p_stream, const t_vect3& p_p1, const t_vect3& p_p2,
                                     const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  const uint8_t genre = ReadByteFromStream(p_stream);
  std::unique_ptr<t_courbe> courbe = CreerCourbeDepuisStream(genre, p_stream, p_p1, p_p2, p_version, p_reelType);
  // No curve can be built from an unknown kind, and the rest of the record cannot be
  // found without it.
  if (!courbe) throw EReadError(SReadError);
  return courbe;
}

void EcrireCourbe(TStream& p_stream, const t_courbe& p_courbe, const t_chaine8& p_version,
                  t_ReelTypeEnum p_reelType) {
  WriteByteToStream(p_stream, uint8_t(p_courbe.Type_courbe()));
  p_courbe.ecrire_sur_stream(p_stream, p_version, p_reelType);
}

// A precision factor sizes the outline's point counts: NaN, infinities and factors beyond
// the bound are damage, not settings.
float LireFacteurPrecision(TStream& p_stream, t_ReelTypeEnum p_reelType) {
  const float f = ReadReelFromStream(p_stream, p_reelType);
  // Written as a negated <= because NaN compares false with everything and would slip through a
  // plain >. fabs bounds both signs, so a negative factor within the bound is accepted.
  if (!(std::fabs(f) <= kFacteurPrecisionPolyMax)) throw EReadError(SReadError);
  return f;
}

// Section heights are relative to the luff and the leech: sections lie a little below the
// foot or above the head at most. Ten edge lengths away is damage (and would induce
// thousands of sections per gap).
constexpr float kHauteurSectionMax = 10.0f;

// A count read from the stream: negative reads as empty; more than the stream holds fails.
int32_t LireNombre(TStream& p_stream, int64_t p_tailleMin) {
  // The count is checked before a loop relies on it, so a damaged number cannot start millions of
  // reads. For names, 3 entries at 256 bytes ask for at least 768 bytes. A negative count consumes
  // just the integer itself.
  int32_t n = ReadIntegerFromStream(p_stream);
  if (n < 0) return 0;
  CheckStreamCount(p_stream, n, p_tailleMin);
  return n;
}

}  // namespace

// Reads the items in the order ecrire_sur_stream writes them. An item absent at p_version consumes
// no bytes and leaves its member as the constructor set it. The geometry is computed once
// everything is read, and the meshes are marked stale after that. The caller owns the result;
// p_parent is kept as a plain pointer, through which the surfaces are found later.
std::unique_ptr<t_skeleton> t_skeleton::loadfromStream(t_voile_forme* p_parent, TStream& p_stream,
                                                       const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  // Held by a unique_ptr from the start, so an EReadError thrown in the middle of the section
  // frees the partly filled skeleton.
  std::unique_ptr<t_skeleton> sk(new t_skeleton());
  sk->f_parent = p_parent;
  const t_chaine8& v = p_version;
  const t_ReelTypeEnum r = p_reelType;
  TStream& s = p_stream;

  if (Present(kModeProfilSurCorne, v)) sk->f_mode_Profil_Sur_Corne = ReadBooleanFromStream(s);
  if (Present(kModeProfilSurBordure, v)) sk->f_mode_Profil_Sur_Bordure = ReadBooleanFromStream(s);
  if (Present(kInterpolationValeursReelles, v))
    sk->f_interpolationSectionsInduitesSurValeursReelles = ReadBooleanFromStream(s);
  if (Present(kModeCalculChute, v)) sk->f_modeCalculChute = ReadIntegerFromStream(s);
  if (Present(kFacteursPrecision, v)) {
    sk->f_FacteurPrecisionPolyChute = LireFacteurPrecision(s, r);
    sk->f_FacteurPrecisionPolyGuindant = LireFacteurPrecision(s, r);
    sk->f_FacteurPrecisionPolyBordure = LireFacteurPrecision(s, r);
    sk->f_FacteurPrecisionPolyCorne = LireFacteurPrecision(s, r);
  }
  if (Present(kHeadPennantEtTetiere, v)) {
    sk->f_HeadPennantLength = ReadReelFromStream(s, r);
    sk->f_recouvrementMaillageTetiere = ReadReelFromStream(s, r);
  }
  if (Present(kRecouvrementGuindant, v)) sk->f_recouvrementMaillageGuindant = ReadReelFromStream(s, r);
  if (Present(kRecouvrementBordure, v)) sk->f_recouvrementMaillageBordure = ReadReelFromStream(s, r);
  if (Present(kAjouteProfilesInduits, v)) sk->f_AjouteProfilesInduits = ReadBooleanFromStream(s);
  if (Present(kLuffTapeOffset, v)) sk->f_luffTapeOffset = ReadReelFromStream(s, r);

  ReadVect3FromStream(s, r, sk->f_triangle.ecoute);
  ReadVect3FromStream(s, r, sk->f_triangle.corne);
  ReadVect3FromStream(s, r, sk->f_triangle.drisse);
  ReadVect3FromStream(s, r, sk->f_triangle.amure);
  // Must come before the edge curves, which are built between these corners: a NaN left here would
  // be passed on to the curves.
  sk->ReparerCoins();

  sk->LireCourbesBords(s, v, r);
  sk->LireSections(s, v, r);

  sk->f_splineVa = std::make_unique<T_Spolaire>();
  sk->f_splineC1 = std::make_unique<T_Spolaire>();
  sk->f_splineC2 = std::make_unique<T_Spolaire>();
  sk->f_splineTav = std::make_unique<T_Spolaire>();
  sk->f_splineTar = std::make_unique<T_Spolaire>();
  sk->f_splinePotav = std::make_unique<T_Spolaire>();
  sk->f_splinePotar = std::make_unique<T_Spolaire>();

  sk->LireLois(s, v, r);

  if (Present(kMRulesFilename, v)) sk->f_MRulesFilename = ReadShortStringAsStringFromStream(s);
  if (Present(kSymetrique, v)) sk->f_symetrique = ReadBooleanFromStream(s);
  if (Present(kCouleur, v)) sk->f_couleur_Squelette.ReadFromStream(s, v);
  if (Present(kOrientation, v)) sk->f_defaultSailOrientation = ReadReelFromStream(s, r);
  // The integer form is tested first, because a stamp that passes it may also pass the table's
  // gate and would then consume a boolean where an integer stands. Boolean streams give method 1
  // or 0.
  if (VersionPosterieureA(kVersionMethodeNormaleEntier, v))
    sk->f_MethodForNormaleMoyenneZone = ReadIntegerFromStream(s);
  else if (Present(kMethodeNormale, v))
    sk->f_MethodForNormaleMoyenneZone = ReadBooleanFromStream(s) ? 1 : 0;

  sk->CalculerSquelette();

  sk->f_maillage_triangle_ok = false;
  sk->f_maillage_Squelette_ok = false;
  sk->f_maillage_SqueletteCMax_ok = false;
  sk->f_maillage_SqueletteCMaxCurve_ok = false;
  sk->f_maillage_SqueletteFrontBackCurve_ok = false;
  sk->f_maillage_SqueletteProfilsInduits_ok = false;
  sk->f_maillage_Coupes_ok = false;
  // A negative value means not computed yet: GetSeuilPointSurfaceCarre derives it from the corners
  // at its first call.
  sk->f_seuilPointSurfaceCarre = -1;
  sk->CreerListesCoupes();
  sk->invaliderCoupes();
  sk->f_proprietes_coupes.nombre = 10;
  return sk;
}

// Repairs coordinate by coordinate, then tests the triangle as a whole. A clew read as (NaN, 0.3,
// 0) keeps 0.3 and 0 and takes just x from kDefautEcoute. The load goes on after a repair; the
// user gets one message naming the corners concerned.
void t_skeleton::ReparerCoins() {
  struct Coin {
    t_vect3 t_triangle::*point;
    t_vect3 defaut;
    const char* libelle;
  };
  const Coin coins[] = {
      {&t_triangle::ecoute, kDefautEcoute, "Clew"},
      {&t_triangle::corne, kDefautCorne, "Head-Aft"},
      {&t_triangle::drisse, kDefautDrisse, "Head-Fwd"},
      {&t_triangle::amure, kDefautAmure, "Tack"},
  };
  std::string liste;
  for (const Coin& coin : coins) {
    t_vect3& p = f_triangle.*coin.point;
    bool repare = false;
    for (size_t i = 0; i < 3; ++i) {
      // An infinite coordinate poisons the geometry as surely as NaN.
      if (!std::isfinite(p[i])) {
        p[i] = coin.defaut[i];
        repare = true;
      }
    }
    if (repare) liste += (liste.empty() ? "" : ", ") + std::string(coin.libelle);
  }
  if (!liste.empty()) HoteLogiciel().Informer(kTexteCoinsInvalides + liste + "\r\n" + kTexteVerifierGeometrie);

  // The squared distance is what is compared with 1e-6, so the reach is 0.001: a corner at 0.0005
  // gives 2.5e-7 and counts as near, one at 0.002 gives 4e-6 and does not. Products in double keep
  // large float coordinates from overflowing.
  auto procheOrigine = [](const t_vect3& p) {
    return double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2] < kSeuilTriangleDegenere;
  };
  // The aft head point takes no part in the test. It runs after the repair, because a NaN would
  // make the comparison false and hide a collapsed triangle.
  if (procheOrigine(f_triangle.ecoute) && procheOrigine(f_triangle.amure) && procheOrigine(f_triangle.drisse))
    f_triangle = kTrianglePetitDefaut;
}

// Reads the eight curves in stream order, then pairs them into four edges for the outline. As the
// reading is finished first, a damaged curve throws before f_Contour is touched.
void t_skeleton::LireCourbesBords(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  std::array<std::unique_ptr<t_courbe>, 8> courbes;
  for (size_t i = 0; i < 8; ++i) {
    const t_courbeBordFlux& bord = kBordsFlux[i / 2];
    courbes[i] = LireCourbe(p_stream, f_triangle.*bord.debut, f_triangle.*bord.fin, p_version, p_reelType);
  }
  // The parent is null because the outline does not exist yet; it is set below, once f_Contour
  // holds the edges.
  auto chute = std::make_unique<t_bicourbe>(nullptr, BICOURBE_CHUTE, *courbes[0], *courbes[1]);
  auto corne = std::make_unique<t_bicourbe>(nullptr, BICOURBE_CORNE, *courbes[2], *courbes[3]);
  auto guindant = std::make_unique<t_bicourbe>(nullptr, BICOURBE_GUINDANT, *courbes[4], *courbes[5]);
  auto bordure = std::make_unique<t_bicourbe>(nullptr, BICOURBE_BORDURE, *courbes[6], *courbes[7]);
  // The constructor takes leech, luff, foot, head, while the stream runs leech, head, luff, foot.
  // The four arguments have the same type, so an exchange would still compile.
  f_Contour = std::make_unique<t_Contour>(this, std::move(chute), std::move(guindant), std::move(bordure),
                                          std::move(corne));
  f_Contour->chute().Setparent(f_Contour.get());
  f_Contour->guindant().Setparent(f_Contour.get());
  f_Contour->bordure().Setparent(f_Contour.get());
  f_Contour->corne().Setparent(f_Contour.get());
}

void t_skeleton::LireSections(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  f_SectionsDeControle = std::make_unique<t_Sections>();
  f_SectionsInduites = std::make_unique<t_Sections>();
  const int32_t n = LireNombre(p_stream, TailleMinSection(p_reelType));
  const t_vect3 zero{0, 0, 0};
  for (int32_t i = 0; i < n; ++i) {
    // The check after the read is a negated <=, so a NaN height is refused too; it would break the
    // ordering that the sort below needs.
    auto section = t_Profil::loadfromStream_pse(p_stream, zero, zero, p_version, p_reelType);
    // The gaps between section heights size the induced sections (one per tenth of a gap).
    if (!(std::fabs(section->hauteurGu()) <= kHauteurSectionMax && std::fabs(section->hauteurCh()) <= kHauteurSectionMax))
      throw EReadError(SReadError);
    f_SectionsDeControle->Ajouter(std::move(section));
  }
  // Sections end up in ascending luff height, whatever their order in the stream. Equal heights
  // keep their stream order: 0.5, 0.2, 0.5 becomes 0.2, the first 0.5, then the second.
  std::stable_sort(f_SectionsDeControle->Items().begin(), f_SectionsDeControle->Items().end(),
                   [](const auto& a, const auto& b) { return a->hauteurGu() < b->hauteurGu(); });
}

// Name i belongs to value i. When names are read, both lists leave with equal counts; at a stamp
// without names the values stay and the name list is empty, so a caller cannot assume that a value
// has a name.
void t_skeleton::LireLois(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  f_infos_lois.nom_loi.Clear();
  f_infos_lois.valeur_loi.vider();
  f_infos_lois.KSCz = ReadReelFromStream(p_stream, p_reelType);
  const int32_t nbValeurs = LireNombre(p_stream, int64_t(ReelSize(p_reelType)));
  for (int32_t i = 0; i < nbValeurs; ++i) f_infos_lois.valeur_loi.SET_valeur(i, ReadReelFromStream(p_stream, p_reelType));
  if (!Present(kNomsLois, p_version)) return;
  // A short string takes its full 256 bytes.
  const int32_t nbNoms = LireNombre(p_stream, 256);
  for (int32_t i = 0; i < nbNoms; ++i) f_infos_lois.nom_loi.Add(ReadShortStringAsStringFromStream(p_stream));
  // The values decide the count. With 3 values and 5 names the last two names go; with 5 values
  // and 3 names two empty names are added.
  while (f_infos_lois.nom_loi.Count() > f_infos_lois.valeur_loi.Count())
    f_infos_lois.nom_loi.Delete(f_infos_lois.nom_loi.Count() - 1);
  while (f_infos_lois.nom_loi.Count() < f_infos_lois.valeur_loi.Count()) f_infos_lois.nom_loi.Add("");
}

// A new item has to be added here and in loadfromStream at the same place, or the items after it
// are read from the wrong bytes. f_Contour must exist, since its edges are used without a test.
void t_skeleton::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const {
  const t_chaine8& v = p_version;
  const t_ReelTypeEnum r = p_reelType;
  TStream& s = p_stream;

  if (Ecrit(kModeProfilSurCorne, v)) WriteBooleanToStream(s, f_mode_Profil_Sur_Corne);
  if (Ecrit(kModeProfilSurBordure, v)) WriteBooleanToStream(s, f_mode_Profil_Sur_Bordure);
  if (Ecrit(kInterpolationValeursReelles, v)) WriteBooleanToStream(s, f_interpolationSectionsInduitesSurValeursReelles);
  if (Ecrit(kModeCalculChute, v)) WriteIntegerToStream(s, f_modeCalculChute);
  if (Ecrit(kFacteursPrecision, v)) {
    WriteReelToStream(s, r, f_FacteurPrecisionPolyChute);
    WriteReelToStream(s, r, f_FacteurPrecisionPolyGuindant);
    WriteReelToStream(s, r, f_FacteurPrecisionPolyBordure);
    WriteReelToStream(s, r, f_FacteurPrecisionPolyCorne);
  }
  if (Ecrit(kHeadPennantEtTetiere, v)) {
    WriteReelToStream(s, r, f_HeadPennantLength);
    WriteReelToStream(s, r, f_recouvrementMaillageTetiere);
  }
  if (Ecrit(kRecouvrementGuindant, v)) WriteReelToStream(s, r, f_recouvrementMaillageGuindant);
  if (Ecrit(kRecouvrementBordure, v)) WriteReelToStream(s, r, f_recouvrementMaillageBordure);
  if (Ecrit(kAjouteProfilesInduits, v)) WriteBooleanToStream(s, f_AjouteProfilesInduits);
  if (Ecrit(kLuffTapeOffset, v)) WriteReelToStream(s, r, f_luffTapeOffset);

  WriteVect3ToStream(s, r, f_triangle.ecoute);
  WriteVect3ToStream(s, r, f_triangle.corne);
  WriteVect3ToStream(s, r, f_triangle.drisse);
  WriteVect3ToStream(s, r, f_triangle.amure);

  // Stream order, not the order of the t_Contour constructor; it has to match kBordsFlux so that a
  // curve is read back between its own corners.
  const t_bicourbe* bords[] = {&f_Contour->chute(), &f_Contour->corne(), &f_Contour->guindant(),
                               &f_Contour->bordure()};
  for (const t_bicourbe* bord : bords) {
    EcrireCourbe(s, bord->rond(), v, r);
    EcrireCourbe(s, bord->devers(), v, r);
  }

  WriteIntegerToStream(s, NbSectionsDeControle());
  for (int32_t i = 0; i < NbSectionsDeControle(); ++i) get_sectionDeControle(i)->EcrireSectionSurStream(s, v, r);

  WriteReelToStream(s, r, f_infos_lois.KSCz);
  WriteIntegerToStream(s, f_infos_lois.valeur_loi.Count());
  for (int32_t i = 0; i < f_infos_lois.valeur_loi.Count(); ++i)
    WriteReelToStream(s, r, f_infos_lois.valeur_loi.GET_valeur(i));
  WriteIntegerToStream(s, f_infos_lois.nom_loi.Count());
  for (int32_t i = 0; i < f_infos_lois.nom_loi.Count(); ++i) WriteStringAsShortStringToStream(s, f_infos_lois.nom_loi[i]);
  WriteStringAsShortStringToStream(s, f_MRulesFilename);
  WriteBooleanToStream(s, f_symetrique);
  if (Ecrit(kCouleur, v)) f_couleur_Squelette.WriteToStream(s, v);
  if (Ecrit(kOrientation, v)) WriteReelToStream(s, r, f_defaultSailOrientation);
  // Same branch order as in the reader. The boolean form loses detail: method 2 is written as true
  // and comes back as 1.
  if (VersionPosterieureA(kVersionMethodeNormaleEntier, v))
    WriteIntegerToStream(s, f_MethodForNormaleMoyenneZone);
  else if (Ecrit(kMethodeNormale, v))
    WriteBooleanToStream(s, f_MethodForNormaleMoyenneZone != 0);
}
