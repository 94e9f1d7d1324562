// The support element: its parameter block and the mast model it builds.

#include "sail_placement/support_triangu.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/stream_primitives.h"
#include "geometry/ke_courbe.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/string_list.h"
#include "sail_placement/des_description.h"
#include "sail_placement/triangulation.h"

namespace {

constexpr int32_t kNbSections = 30;        // sections along the mast
// 36 steps of 10 degrees; point 36 lies on point 0, which closes the ring without a special case.
constexpr int32_t kNbPointsSection = 37;   // points around a section, the last repeating the first
constexpr int32_t kPointAvant = 0;         // the section point on the front line
// Half of the 36 steps, so 180 degrees from the front point; it depends on kNbPointsSection.
constexpr int32_t kPointArriere = 18;      // the section point on the aft line
constexpr float kRapportLargeur = 0.55f;   // sideways semi-axis over the fore-and-aft one
constexpr float kPasTangente = 0.001f;     // chord step back along the axis for its tangent

t_vect3 moins(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

t_vect3 unitaireVectoriel(const t_vect3& a, const t_vect3& b) {
  t_vect3 r;
  produit_vectoriel_3d(a, b, r);
  normer_3d(r);
  return r;
}

}  // namespace

// Where the raked line never reaches p_R: this far up it.
constexpr double kHorsDePorteeLigneAvant = 100000;

// With x the distance up the line, the point is (-J - x sin, x cos), and setting its distance from
// the origin to p_R gives the quadratic. No rake, J = 3 and p_R = 5 give a discriminant of 64, x =
// 4 and the point (-3, 4); p_R = 2 gives -20, so the far value is taken.
t_vect2 PointSurLigneAvantInclinee(const t_cotesSupportTriangu& p_cotes, double p_R) {
  const double J = p_cotes.J;
  const double sq = std::sin(double(p_cotes.quete));
  const double discriminant = 4 * J * J * sq * sq - 4 * (J * J - p_R * p_R);
  const double x = discriminant < 0 ? kHorsDePorteeLigneAvant : (-2 * J * sq + std::sqrt(discriminant)) / 2;
  return {float(-J - x * sq), float(x * std::cos(double(p_cotes.quete)))};
}

t_mat44 RepereDerriereMat(t_SupportTriangu& p_support, const t_mat44& p_repere,
                          const t_vect3& p_guindant, float p_rayon) {
  // Copied, because the accessor's reference lasts only until the next build of the mesh.
  const t_polygone_2d arriere(p_support.polygoneArriereMat());
  int32_t indice = 0;
  const t_vect2 P = arriere.PointaAbs(p_support.pSupportTriangu().cotes.BAS, indice);
  t_vect2 Q;
  // A luff longer than the mast above P meets no point at that distance, and the top of the line
  // then gives the direction.
  if (!arriere.IntersectionCercle(P, Q, p_rayon)) Q = arriere.dernier();
  // Both angles are measured from the y axis, so their difference is the turn that lays the luff
  // along P to Q: an upright luff on a line leaning 1 degree is turned by 1 degree.
  const float delta = angle_signe_vecteurs_2d({0, 1}, {Q[0] - P[0], Q[1] - P[1]}) -
                      angle_signe_vecteurs_2d({0, 1}, {p_guindant[0], p_guindant[1]});
  t_mat44 translation;
  MatriceTranslation44({P[0], P[1], 0}, translation);
  // The turn is the rightmost factor, so it acts on local points before the move to P: the frame
  // pivots about the tack anchorage and not about the support's origin.
  return Produit44(Produit44(p_repere, translation), RotationAutourAxe({0, 0, 1}, delta));
}

float AngleVersLigneAvant(t_SupportTriangu& p_support, const t_vect2& p_centre,
                          const t_vect2& p_direction, double p_rayon) {
  const t_polygone_2d avant(p_support.polygoneAvantMat());
  t_vect2 Q;
  if (!avant.IntersectionCercle(p_centre, Q, float(p_rayon)))
    Q = PointSurLigneAvantInclinee(p_support.pSupportTriangu().cotes, p_rayon);
  return angle_signe_vecteurs_2d(p_direction, {Q[0] - p_centre[0], Q[1] - p_centre[1]});
}

// ---- t_pSupportTriangu

t_pSupportTriangu::t_pSupportTriangu() { teinte = {50, 50, 50}; }

t_pSupportTriangu::t_pSupportTriangu(TStream& p_stream, const t_chaine8& p_version,
                                     t_ReelTypeEnum p_reelType)
    : t_pElt(p_stream, p_version, p_reelType) {
  float debut[3];
  ReadReelsFromStream(p_stream, p_reelType, debut, 3);
  const bool matPresent = ReadBooleanFromStream(p_stream);
  float fin[6];
  ReadReelsFromStream(p_stream, p_reelType, fin, 6);
  // The braces fill the struct in its declaration order, so a field added or moved there shifts
  // these values too.
  cotes = {debut[0], debut[1], debut[2], matPresent, fin[0], fin[1], fin[2], fin[3], fin[4], fin[5]};
}

// Mirrors the stream constructor: three reals, the flag, six reals. The flag is not a real, which
// is why the reals go in two runs. A change of order here must be made there as well.
void t_pSupportTriangu::WriteToStream(TStream& p_stream, const t_chaine8& p_version,
                                      t_ReelTypeEnum p_reelType) const {
  t_pElt::WriteToStream(p_stream, p_version, p_reelType);
  const float debut[3] = {cotes.quete, cotes.J, cotes.BAS};
  WriteReelsToStream(p_stream, p_reelType, debut, 3);
  WriteBooleanToStream(p_stream, cotes.MatPresent);
  const float fin[6] = {cotes.diamBasMat, cotes.diamHautMat, cotes.P,
                        cotes.vaCintreMat, cotes.poCintreMat, cotes.PToTopMast};
  WriteReelsToStream(p_stream, p_reelType, fin, 6);
}

std::unique_ptr<t_pElt> t_pSupportTriangu::get_copy() const {
  return std::make_unique<t_pSupportTriangu>(*this);
}

void t_pSupportTriangu::DES_InitFromLigneDescription(std::string& p_ligne) {
  des_description::Lecteur l(p_ligne);
  cotes.quete = l.reel();  // radians, unlike every other angle of DES text
  cotes.J = l.reel();
  cotes.BAS = l.reel();
  cotes.MatPresent = l.entier(0) == 1;
  cotes.diamBasMat = l.reel();
  cotes.diamHautMat = l.reel();
  cotes.P = l.reel();
  cotes.vaCintreMat = l.reel();
  cotes.poCintreMat = l.reel();
  cotes.PToTopMast = l.reel();
}

// Writes the values in the order DES_InitFromLigneDescription takes them, since that method
// identifies a value by its position alone.
std::string t_pSupportTriangu::GetLigneDescription() const {
  des_description::Ecrivain e;
  e.reel(cotes.quete);
  e.reel(cotes.J);
  e.reel(cotes.BAS);
  e.entier(cotes.MatPresent ? 1 : 0);
  e.reel(cotes.diamBasMat);
  e.reel(cotes.diamHautMat);
  e.reel(cotes.P);
  e.reel(cotes.vaCintreMat);
  e.reel(cotes.poCintreMat);
  e.reel(cotes.PToTopMast);
  return e.ligne();
}

// ---- t_SupportTriangu

t_SupportTriangu::t_SupportTriangu() : t_SupportTriangu(std::make_unique<t_pSupportTriangu>()) {}

// A null block is replaced by a default one, as pSupportTriangu() dereferences the pointer without
// a test.
t_SupportTriangu::t_SupportTriangu(std::unique_ptr<t_pSupportTriangu> p_pSupportTriangu)
    : f_pSupportTriangu(p_pSupportTriangu ? std::move(p_pSupportTriangu)
                                          : std::make_unique<t_pSupportTriangu>()) {
  InitialiserSupport();
}

// Defined here, where t_polygone_2d is complete: the header only declares it, and the unique_ptr
// members need the full type to delete it.
t_SupportTriangu::~t_SupportTriangu() = default;

// Common end of construction and of a stream read. The polylines are dropped because they belong
// to the earlier dimensions; the next accessor call builds them again.
void t_SupportTriangu::InitialiserSupport() {
  f_genreElt = SUPPORTTRIANGU;
  f_genre = "GEOCOMBINATION";
  ReInitFromParams(true);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
  f_polygoneAvantMat.reset();
  f_polygoneAvantMatProlongeEnHaut.reset();
  f_polygoneArriereMat.reset();
}

// The block is cloned so that the two elements do not share dimensions. A source of another class
// leaves the present block as it is. The polylines are not copied but dropped, for the next read
// to build.
void t_SupportTriangu::copie(const t_element3D& p_elt) {
  t_ElementRig::copie(p_elt);
  if (const auto* source = dynamic_cast<const t_SupportTriangu*>(&p_elt))
    f_pSupportTriangu = std::make_unique<t_pSupportTriangu>(*source->f_pSupportTriangu);
  f_polygoneAvantMat.reset();
  f_polygoneAvantMatProlongeEnHaut.reset();
  f_polygoneArriereMat.reset();
}

const t_pElt* t_SupportTriangu::GetPElt() const { return f_pSupportTriangu.get(); }

void t_SupportTriangu::ReadDataFromStream(TStream& p_stream, const t_chaine8& p_version,
                                          t_ReelTypeEnum p_reelType,
                                          const t_CreateNewElement& p_createElement) {
  // Kept in a local until the base read has ended, so an exception from either read leaves the
  // present block in place.
  auto bloc = std::make_unique<t_pSupportTriangu>(p_stream, p_version, p_reelType);
  t_ElementRig::ReadDataFromStream(p_stream, p_version, p_reelType, p_createElement);
  f_pSupportTriangu = std::move(bloc);
  InitialiserSupport();
}

void t_SupportTriangu::WriteDataToStream(TStream& p_stream, const t_chaine8& p_version,
                                         t_ReelTypeEnum p_reelType, bool p_saveOnlyVisibleElements) {
  t_ElementRig::WriteDataToStream(p_stream, p_version, p_reelType, p_saveOnlyVisibleElements);
  f_pSupportTriangu->WriteToStream(p_stream, p_version, p_reelType);
}

std::unique_ptr<t_element3D> t_SupportTriangu::get_copy() const {
  auto copy = std::make_unique<t_SupportTriangu>();
  copy->copie(*this);
  return copy;
}

// One build replaces the three polylines together, so a reference taken earlier from any of these
// accessors no longer points to a live object.
const t_polygone_2d& t_SupportTriangu::polygoneAvantMat() {
  ConstruireMaillage();
  return *f_polygoneAvantMat;
}

const t_polygone_2d& t_SupportTriangu::polygoneArriereMat() {
  ConstruireMaillage();
  return *f_polygoneArriereMat;
}

const t_polygone_2d& t_SupportTriangu::polygoneAvantMatProlongeEnHaut() {
  ConstruireMaillage();
  return *f_polygoneAvantMatProlongeEnHaut;
}

void t_SupportTriangu::Ecrire_DansStringList(TStringList& p_StringList,
                                             const std::string& p_destPath,
                                             const TStringList* p_ListeGenreNotSaved,
                                             bool p_SaveOnlyVisibleElements,
                                             bool p_includeHiddenMeshes) {
  const t_pSupportTriangu& bloc = *f_pSupportTriangu;
  p_StringList.Add("[" + GenreEltToMotCleDES(SUPPORTTRIANGU, 0));
  t_ElementRig::Ecrire_DansStringList(p_StringList, p_destPath, p_ListeGenreNotSaved,
                                      p_SaveOnlyVisibleElements, p_includeHiddenMeshes);
  des_description::AjouterLignesBloc(bloc, p_StringList);
  p_StringList.Add(bloc.GetLigneDescription());
  p_StringList.Add("]");
}

void t_SupportTriangu::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  // The rake is an angle and poCintreMat a relative position, so neither follows the size: a
  // factor of 2 takes J from 3 to 6 and leaves a rake of 0.0174533.
  t_cotesSupportTriangu& c = f_pSupportTriangu->cotes;
  for (float* longueur : {&c.J, &c.BAS, &c.diamBasMat, &c.diamHautMat, &c.P, &c.PToTopMast})
    *longueur *= p_facteur;
  if (p_elemPosFixe != this)
    for (float& x : f_pSupportTriangu->posi) x *= p_facteur;
  // The mesh holds the old dimensions: build it again on the next read.
  invalider3D();
  ReInitFromParams(true);
}

// Computes the sections in any case, since the polylines and the masthead anchorages are taken
// from them and sails need these even when the mast is not drawn. MatPresent decides only whether
// nodes, lines and facets are added.
void t_SupportTriangu::ConstruireMaillage() {
  invalider3D();
  ViderAncragesInduits();
  f_polygoneAvantMat = std::make_unique<t_polygone_2d>();
  f_polygoneAvantMatProlongeEnHaut = std::make_unique<t_polygone_2d>();
  f_polygoneArriereMat = std::make_unique<t_polygone_2d>();
  const t_cotesSupportTriangu& c = f_pSupportTriangu->cotes;

  AjouterAncrageInduit("GenoaTack", {0, 0, 0}, mat44_identite);
  // With J = 3 and a foot diameter of 0.1 the centre of the foot is at x = -3.05, its front at -3
  // and its back at -3.1.
  AjouterAncrageInduit("MastFoot", {-c.J - c.diamBasMat / 2, 0, 0}, mat44_identite);
  AjouterAncrageInduit("MastFootFront", {-c.J, 0, 0}, mat44_identite);
  AjouterAncrageInduit("MastFootBack", {-c.J - c.diamBasMat, 0, 0}, mat44_identite);

  // The mast frame (origin at the centre of the foot, y up the unbent mast) into the
  // support frame: the rake about z, then the foot's place behind the stem.
  t_mat44 rake;
  MatriceRotationAxe44({0, 0, 1}, rake, c.quete);
  t_mat44 pied;
  MatriceTranslation44({-c.J - c.diamBasMat / 2, 0, 0}, pied);
  t_mat44 versSupport;
  ProduitMatrices44(pied, rake, versSupport);
  auto placer = [&](const t_vect3& p) {
    t_vect3 r;
    TransformerPoint44(versSupport, p, r);
    return r;
  };

  const float H = c.BAS + c.P + c.PToTopMast;
  const t_vect3 dirCreux{H, 0, 0};
  t_courbe_parabolik axe({0, 0, 0}, {0, H, 0}, dirCreux);
  axe.set_vapo(c.vaCintreMat, c.poCintreMat);

  std::vector<t_vect3> sections;
  sections.reserve(size_t(kNbSections * kNbPointsSection));
  for (int32_t i = 0; i < kNbSections; ++i) {
    const float s = float(i) / float(kNbSections - 1);
    const t_vect3 A = axe.Point_a(s);
    // At the foot this asks for the curve at s = -0.001, a little before its start, so the same
    // formula serves every section.
    const t_vect3 T = moins(A, axe.Point_a(s - kPasTangente));
    // For an upright tangent, x cross y gives z; N2 below is then y cross z, back to x. Swapping
    // the operands of either product would exchange the front and aft lines.
    const t_vect3 N1 = unitaireVectoriel(dirCreux, T);  // sideways
    const t_vect3 N2 = unitaireVectoriel(T, N1);        // forward
    const float a = c.diamBasMat / 2 + (c.diamHautMat / 2 - c.diamBasMat / 2) * float(i) /
                                           float(kNbSections - 1);
    const float b = kRapportLargeur * a;
    for (int32_t j = 0; j < kNbPointsSection; ++j) {
      const double theta = j * 2 * std::numbers::pi / (kNbPointsSection - 1);
      const double ct = std::cos(theta), st = std::sin(theta);
      // Polar radius of the ellipse with semi-axes a and b. With a = 0.05 and b = 0.0275 it gives
      // 0.05 at 0 degrees and 0.0275 at 90.
      const double rho = a * b / std::sqrt(std::pow(b * ct, 2) + std::pow(a * st, 2));
      const float u = float(rho * ct), v = float(rho * st);
      const t_vect3 point = placer({A[0] + u * N2[0] + v * N1[0], A[1] + u * N2[1] + v * N1[1],
                                    A[2] + u * N2[2] + v * N1[2]});
      sections.push_back(point);
      if (j == kPointAvant) f_polygoneAvantMat->ajouter({point[0], point[1]});
      if (j == kPointArriere) f_polygoneArriereMat->ajouter({point[0], point[1]});
    }
  }

  // The sections run from foot to top, so the last point of each line is at the masthead.
  const t_vect2 teteAvant = f_polygoneAvantMat->dernier();
  const t_vect2 teteArriere = f_polygoneArriereMat->dernier();
  AjouterAncrageInduit("MastHead",
                       {(teteAvant[0] + teteArriere[0]) / 2, (teteAvant[1] + teteArriere[1]) / 2, 0},
                       mat44_identite);
  AjouterAncrageInduit("MastHeadFront", {teteAvant[0], teteAvant[1], 0}, mat44_identite);
  AjouterAncrageInduit("MastHeadBack", {teteArriere[0], teteArriere[1], 0}, mat44_identite);

  if (c.MatPresent) {
    // Nodes go in section by section, so point j of section i is node 37 * i + j (section 2, point
    // 3 is node 77). The index arithmetic below relies on this loop coming before any other
    // allocation.
    for (const t_vect3& point : sections) Allouer_Noeud(point);
    for (int32_t i = 0; i < kNbSections; ++i) {
      std::vector<int32_t> anneau;
      for (int32_t j = 0; j < kNbPointsSection; ++j) anneau.push_back(kNbPointsSection * i + j);
      Allouer_maille(anneau);
    }
    // The first line has no neighbour yet and so makes no facets. The last line repeats the first,
    // so the 36 strips go all the way round and no closing strip is needed.
    int32_t precedente = -1;
    for (int32_t j = 0; j < kNbPointsSection; ++j) {
      std::vector<int32_t> longueur;
      for (int32_t i = 0; i < kNbSections; ++i) longueur.push_back(kNbPointsSection * i + j);
      const int32_t ligne = Allouer_maille(longueur);
      if (precedente >= 0)
        faireFacettes_entreMailles(precedente, ligne, /*p_sensInverse=*/false,
                                   /*p_symetrieFacettes=*/false, /*p_maillesFermees=*/false,
                                   /*p_nePasGenererFacettesAvecPtsConfondus=*/false,
                                   /*p_seuilPtsConfondus=*/0);
      precedente = ligne;
    }
    const int32_t etrave = Allouer_Noeud({0, 0, 0});
    const int32_t pont = Allouer_Noeud({-2 * c.J, 0, 0});
    Allouer_maille({etrave, pont});
  }
  f_maillage_Ok = true;
}
