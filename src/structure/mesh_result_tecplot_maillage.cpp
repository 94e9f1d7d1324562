// Ranges and display meshes of the Tecplot-style result sets.

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_decla.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/paths.h"
#include "platform/string_list.h"
#include "scene/maillage_rig.h"
#include "structure/mesh_result_common.h"
#include "structural_model/cst_texte.h"
#include "structure/mesh_result_tecplot.h"
#include "structure/result_scale.h"

namespace {

constexpr int32_t kNbClassesHistogramme = 40;
// A bin is kept in the range without outliers when it holds more than N / 40 / 3 rows.
constexpr float kDiviseurSeuilHistogramme = 3;
// Below this width all values count as equal and no histogram is built, which keeps its bins from
// having almost no width.
constexpr float kLargeurMinBornesData = 1e-10f;
// Values are coloured only when the data range is wider than this.
constexpr float kLargeurMinCouleurs = 1e-8f;
constexpr float kChargeMin = 1e-6f;
// Cables with a tension below this are drawn as blue lines by ConstruireFlechesTensions.
constexpr float kTensionMou = 1e-6f;
constexpr int32_t kNbSegmentsCone = 16;
const t_coul4 kSpecNulle{0, 0, 0, 0};
const t_coul4 kSpecFacettesSansBornes{0.95f, 0.95f, 0.95f, 0.99f};
const std::string kPrefixeMeshResult = "MeshResult - ";
const std::string kPrefixeTension = "MeshResult - Cable tension - Cable ";

t_vect3 moinsTecplot(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 plusTecplot(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
t_vect3 foisTecplot(const t_vect3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// A zero vector comes back unchanged instead of being divided by zero. ConstruireFlechesTensions
// relies on this to recognise a cable end without direction.
t_vect3 unitaireTecplot(const t_vect3& a) {
  const float n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? foisTecplot(a, 1 / n) : a;
}
t_vect3 vectorielTecplot(const t_vect3& p, const t_vect3& q) {
  return {p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]};
}
float normeCarreTecplot(const t_vect3& a) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2]; }

// The zone's rows that set the ranges: element rows when it has any, else point rows.
const t_zonePropertiesArray& lignesZone(const t_zoneResultat& z) {
  return z.f_listeTrianglesPropertiesList.empty() ? z.f_listePointsPropertiesList
                                                  : z.f_listeTrianglesPropertiesList;
}

// An empty list of ids means that no choice was made, so every zone passes.
bool zoneDansListe(const t_liste_entiers& p_ids, int32_t p_z) {
  if (p_ids.Count() == 0) return true;
  return std::find(p_ids.Items().begin(), p_ids.Items().end(), p_z) != p_ids.Items().end();
}

// Null stands for a row that does not exist; the value readers turn it into 0.
const std::vector<float>* ligneOuNul(const t_zonePropertiesArray& p_lignes, int32_t p_i) {
  if (p_i < 0 || size_t(p_i) >= p_lignes.size()) return nullptr;
  return &p_lignes[size_t(p_i)];
}

// f_scale × row[c], 0 when the column is missing.
float valeurColonne(const t_pMeshResultTecplot& p, const std::vector<float>* p_ligne) {
  // Reads the displayed column whatever the display mode, whereas ValeurLigne switches on the
  // mode.
  const int32_t c = p.f_idPropertyDisplayed;
  if (p_ligne == nullptr || c < 0 || size_t(c) >= p_ligne->size()) return 0;
  return p.f_scale * (*p_ligne)[size_t(c)];
}

// The mesh's colour, specular colour and alpha go into its block too, since
// ReInitFromParams takes them from there.
void fixerCouleurMesh(t_Mesh& m, const t_coulRGB& c) {
  m.pMesh().teinte = c;
  m.SetCouleur(c);
}
void fixerSpecMesh(t_Mesh& m, const t_coul4& s) {
  m.pMesh().coulSpec = s;
  m.SetCouleurSpec(s);
}
void fixerAlphaMesh(t_Mesh& m, uint8_t a) {
  m.pMesh().alpha = a;
  m.SetCouleurAlpha(a);
}

// The name goes into the block and the identifier alike, and the mesh takes ownership of the
// block.
std::unique_ptr<t_Mesh> nouveauMesh(const std::string& p_nom) {
  auto bloc = std::make_unique<t_pMesh>();
  bloc->nom = p_nom;
  auto m = std::make_unique<t_Mesh>(std::move(bloc));
  m->SetIdentificateur(p_nom);
  return m;
}

}  // namespace

// The test uses the full data range, not the visible one. {0, 0} and the initial {1, -1} both
// answer false.
bool t_meshResultTecplot::AvecBornes() const {
  return f_BornesData[1] - f_BornesData[0] > kLargeurMinCouleurs;
}

// Places the value in the visible range, then turns that position into a colour, with the scale
// inverted on request.
t_coulRGB t_meshResultTecplot::CouleurValeur(float p_valeur) const {
  return CouleurEchelleResultat(PositionEchelleResultat(p_valeur, f_BornesDataVisibles),
                                f_pMeshResultTecplot->f_InvertColors);
}

// ---- Ranges

void t_meshResultTecplot::CalculerBornesResultTecplot() {
  // Works in two passes over the rows of the chosen zones: the first finds the extremes, the
  // second fills a histogram between them to get the range without outliers. Zones are chosen by
  // f_idZoneDisplayed alone, not by solution time, so the ranges cover the chosen zones at all
  // their times.
  const t_pMeshResultTecplot& p = *f_pMeshResultTecplot;
  const t_listeZoneResultat& zones = *p.f_listeZoneResultat;
  std::vector<const t_zoneResultat*> prises;
  size_t N = 0;
  for (int32_t z = 0; z < zones.Count(); ++z)
    if (const t_zoneResultat* zone = zones.get_element(z); zone && zoneDansListe(*p.f_idZoneDisplayed, z)) {
      prises.push_back(zone);
      N += lignesZone(*zone).size();
    }

  // Without a valid property the three ranges stay {0, 0}, unless a fixed range replaces the
  // visible one below, and AvecBornes is false.
  t_vect2 data{0, 0}, opti{0, 0}, visibles{0, 0};
  const int32_t c = p.f_idPropertyDisplayed;
  if (c >= 0 && c <= p.f_PropertiesNames->Count() - 1) {
    // The extremes start reversed so that the first ordinary value replaces both. With no row at
    // all the width stays negative, so the histogram is skipped and nothing is coloured.
    float mini = 1e10f, maxi = -1e10f;
    for (const t_zoneResultat* zone : prises)
      for (const auto& ligne : lignesZone(*zone)) {
        const float v = p.ValeurLigne(&ligne);
        mini = std::min(mini, v);
        maxi = std::max(maxi, v);
      }
    data = {mini, maxi};
    if (maxi - mini > kLargeurMinBornesData) {
      t_histogrammeResultats histogramme(kNbClassesHistogramme, mini, maxi);
      for (const t_zoneResultat* zone : prises)
        for (const auto& ligne : lignesZone(*zone)) histogramme.Ajouter(p.ValeurLigne(&ligne));
      // For 1200 rows the threshold is 1200 / 40 / 3 = 10, so a bin needs more than 10 rows to
      // count. Bins holding a few stray values thus do not stretch the range.
      opti = histogramme.BornesClassesPeuplees(float(N) / kNbClassesHistogramme / kDiviseurSeuilHistogramme);
    } else {
      opti = data;
    }
    visibles = p.f_TypeDisplayRange == kTecplotBornesOpti ? opti : data;
    // The sign counts in the comparison: {-2, 6} becomes {-6, 6}, while {-6, 2} becomes {-2, 2}.
    if (p.f_SymmetricDisplayRange) {
      // The greater of the two signed bounds, as the design suite takes it.
      const float m = std::fabs(std::max(visibles[0], visibles[1]));
      visibles = {-m, m};
    }
  }
  // Applied last, so a fixed range overrides the symmetric setting and holds even without a
  // displayed property.
  if (p.f_TypeDisplayRange == kTecplotBornesFixes) visibles = p.f_FixedDisplayRange;
  f_BornesData = data;
  f_BornesDataOpti = opti;
  f_BornesDataVisibles = visibles;
}

// ---- Display meshes

// One pass of CalculerMeshResultTecplot: the element, its block and the state shared by
// the zones (cable counter, vector rotation, bad-row count).
class TecplotMeshBuilder {
public:
  // avecBornes is captured here for the whole pass, so the ranges must be up to date before the
  // builder is made.
  explicit TecplotMeshBuilder(t_meshResultTecplot& e)
      : e(e), p(*e.f_pMeshResultTecplot), c(p.f_idPropertyDisplayed), avecBornes(e.AvecBornes()) {
    // A turn of -90 degrees about the x axis. It is applied to the components of the vectors in
    // FlecheVecteur, not to the positions of the points.
    MatriceRotationAxe44({1, 0, 0}, R, float(-M_PI / 2));
  }

  void ZoneMesh(const t_zoneResultat& z, int32_t iz);
  void FlecheVecteur(const t_zoneResultat& z, int32_t iz, int32_t i);
  void PointColore(const t_zoneResultat& z, int32_t iz, int32_t i);
  int32_t nbLignesRejetees = 0;
  int32_t nbValeursManquantes = 0;

private:
  // The element owns the new mesh. The reference is taken before the pointer is moved and stays
  // good because the move transfers ownership, not the object.
  t_Mesh& nouvelEnfant(const std::string& p_nom) {
    auto m = nouveauMesh(p_nom);
    t_Mesh& ref = *m;
    e.ajouter_element(std::move(m));
    return ref;
  }
  // The vector or point mesh of zone iz, made on its zone's first arrow or point: the
  // block's colour and transparency, no specular colour, lit only without a property.
  // p_taillePoint 0 leaves the point size as it is.
  t_Mesh& meshDeZone(t_Mesh*& pv_mesh, int32_t& pv_zone, int32_t iz, float p_taillePoint) {
    // The mesh is reused as long as the zone number stays the same, so the caller must treat all
    // points of a zone in one run to get one mesh per zone.
    if (pv_mesh == nullptr || pv_zone != iz) {
      pv_mesh = &nouvelEnfant(kPrefixeMeshResult + std::to_string(iz + 1));
      pv_zone = iz;
      fixerSpecMesh(*pv_mesh, kSpecNulle);
      fixerCouleurMesh(*pv_mesh, p.teinte);
      fixerAlphaMesh(*pv_mesh, p.alpha);
      if (p_taillePoint != 0) pv_mesh->SetPointSize(p_taillePoint);
      pv_mesh->ReInitFromParams(true);
      pv_mesh->SetUseLighting(c < 0);
    }
    return *pv_mesh;
  }
  // A colour set on the zone wins over the block's colour.
  t_coulRGB couleurBase(const t_zoneResultat& z) const {
    return z.f_ColorDefined ? EntierToCoulRGB(z.f_Color) : p.teinte;
  }
  void face(t_Mesh& m, const t_zoneResultat& z, int32_t iElem, int32_t pi, int32_t qi, int32_t ri,
            std::vector<int32_t>& noeuds);
  int32_t noeud(t_Mesh& m, const t_zoneResultat& z, int32_t i, const t_coulRGB& coul, bool colore,
                std::vector<int32_t>& noeuds);
  void cable(const t_zoneResultat& z, int32_t a, int32_t b);
  // A point's colour is worked out once per zone mesh: points are shared by their faces.
  t_coulRGB couleurPoint(int32_t i, float v) {
    // The cache holds because, with values per point, a point has the same value in every face.
    // ZoneMesh clears it for each zone, as point numbers start again at 0.
    if (!couleursPointsOk[size_t(i)]) {
      couleursPoints[size_t(i)] = e.CouleurValeur(v);
      couleursPointsOk[size_t(i)] = true;
    }
    return couleursPoints[size_t(i)];
  }
  std::vector<t_coulRGB> couleursPoints;
  std::vector<bool> couleursPointsOk;

  t_meshResultTecplot& e;
  // Members are initialised in the order of declaration, and c is taken from p, so p must stay
  // declared before c.
  const t_pMeshResultTecplot& p;
  const int32_t c;
  const bool avecBornes;
  t_mat44 R{};
  // These mesh pointers own nothing; the meshes belong to the element.
  t_Mesh* meshVecteurs = nullptr;
  int32_t zoneVecteurs = -1;
  t_Mesh* meshPoints = nullptr;
  int32_t zonePoints = -1;

public:
  // Cable bookkeeping: counter k across zones, segment j and node count n per zone mesh.
  int32_t k = 0;
  int32_t j = 0;
  int32_t n = 0;
};

// Maps a zone point to its node in the mesh. noeuds holds -1 for a point without a node; idx is a
// reference, so the new number is stored for the next face. A node keeps the colour of its first
// request, since later calls return it unchanged.
int32_t TecplotMeshBuilder::noeud(t_Mesh& m, const t_zoneResultat& z, int32_t i,
                                  const t_coulRGB& coul, bool colore, std::vector<int32_t>& noeuds) {
  int32_t& idx = noeuds[size_t(i)];
  if (idx < 0) {
    const t_vect3& P = z.f_listePoints[size_t(i)];
    idx = colore ? m.Allouer_NoeudWithColor(P, coul, Coul4ToCoul4Byte(kSpecNulle), false, false)
                 : m.Allouer_Noeud(P);
  }
  return idx;
}

// Draws one triangle, or a line when two of the three corners coincide, which is how ZoneMesh
// passes a segment. The colours are settled first, from the element's value, the point values or
// the base colour, and the geometry is added afterwards.
void TecplotMeshBuilder::face(t_Mesh& m, const t_zoneResultat& z, int32_t iElem, int32_t pi,
                              int32_t qi, int32_t ri, std::vector<int32_t>& noeuds) {
  const bool triangle = pi != qi && qi != ri && pi != ri;
  const bool parElement = !z.f_listeTrianglesPropertiesList.empty();
  const t_coulRGB C = couleurBase(z);
  t_coulRGB Cp = C, Cq = C, Cr = C, Cf = C;
  if (avecBornes) {
    fixerSpecMesh(m, kSpecNulle);
    float vp, vq, vr;
    if (parElement) {
      // Both triangles of a quadrilateral come with the same element number, so they show the same
      // value.
      vp = vq = vr = valeurColonne(p, ligneOuNul(z.f_listeTrianglesPropertiesList, iElem));
    } else {
      vp = valeurColonne(p, ligneOuNul(z.f_listePointsPropertiesList, pi));
      vq = valeurColonne(p, ligneOuNul(z.f_listePointsPropertiesList, qi));
      vr = valeurColonne(p, ligneOuNul(z.f_listePointsPropertiesList, ri));
    }
    // Element colours bypass the point cache: a point shared by two elements would otherwise pass
    // the colour of the first on to the second.
    if (parElement) {
      Cp = Cq = Cr = e.CouleurValeur(vp);
    } else {
      Cp = couleurPoint(pi, vp);
      Cq = couleurPoint(qi, vq);
      Cr = couleurPoint(ri, vr);
    }
    float moyenne;
    if (triangle) {
      moyenne = (vp + vq + vr) / 3;
    } else {
      // Each distinct corner counts once. A segment arriving as (a, b, a) with the values 2 and 6
      // gives (2 + 6) / 2 = 4, not (2 + 6 + 2) / 3.
      float somme = vp;
      int32_t nb = 1;
      if (qi != pi) somme += vq, ++nb;
      if (ri != pi && ri != qi) somme += vr, ++nb;
      moyenne = somme / float(nb);
    }
    Cf = e.CouleurValeur(moyenne);
    fixerCouleurMesh(m, Cf);
  } else {
    fixerCouleurMesh(m, C);
    if (triangle) fixerSpecMesh(m, kSpecFacettesSansBornes);
  }
  fixerAlphaMesh(m, p.alpha);
  // Triangle nodes carry colours only for values per point. With values per element the nodes stay
  // plain and faireFacette gets the colour Cf with the parElement flag.
  const bool colorerNoeuds = avecBornes && !parElement;
  if (triangle) {
    const int32_t a = noeud(m, z, pi, Cp, colorerNoeuds, noeuds);
    const int32_t b = noeud(m, z, qi, Cq, colorerNoeuds, noeuds);
    const int32_t d = noeud(m, z, ri, Cr, colorerNoeuds, noeuds);
    m.faireFacette(a, b, d, Cf, parElement, false);
    return;
  }
  // At least two corners coincide here, so the smallest and the largest number cover the distinct
  // ones: (7, 3, 7) gives 3 and 7.
  const int32_t bas = std::min({pi, qi, ri}), haut = std::max({pi, qi, ri});
  auto couleurDe = [&](int32_t i) { return i == pi ? Cp : (i == qi ? Cq : Cr); };
  auto extremite = [&](int32_t i) {
    // A point that already has a node is returned at once, so segments sharing an end do not add
    // its internal point twice.
    if (noeuds[size_t(i)] >= 0) return noeuds[size_t(i)];
    const t_coulRGB coul = couleurDe(i);
    // Unlike triangle corners, segment ends are coloured whenever the range is open, for values
    // per element too.
    const int32_t idx = noeud(m, z, i, coul, avecBornes, noeuds);
    if (p.f_ShowInternalPoints) {
      const t_vect3& P = z.f_listePoints[size_t(i)];
      if (avecBornes) m.Allouer_PointIntWithColor(P, coul, Coul4ToCoul4Byte(kSpecNulle), false, false);
      else m.Allouer_PointInt(P);
    }
    return idx;
  };
  const int32_t a = extremite(bas);
  const int32_t b = extremite(haut);
  m.Allouer_maille({a, b});
}

// Chains successive segments into cables. k is the current cable, n its number of segments (nodes
// less one) and j the segment reached. With node counts {4, 3}, the first cable closes at j = 2
// and the next at j = 1. Only the far end B of each segment is added, so the rows must follow one
// another along the cable.
void TecplotMeshBuilder::cable(const t_zoneResultat& z, int32_t a, int32_t b) {
  // Without a count for cable k, n keeps its value. At the start of a zone that is 0, so j == n -
  // 1 is never met and the cable stays open to the end of the zone.
  if (k >= 0 && k < e.f_listeNbNoeudsCables->Count()) n = e.f_listeNbNoeudsCables->get_valeur(k) - 1;
  const t_vect3& A = z.f_listePoints[size_t(a)];
  const t_vect3& B = z.f_listePoints[size_t(b)];
  if (j == 0) {
    auto poly = std::make_unique<t_polygone_3d>();
    poly->ajouter(A);
    e.f_listeCables->ajouter(std::move(poly));
    e.f_listeExtStartCables->ajouter(A);
    // Both end directions point into the cable: here from A to B, at the closing end from B back
    // to A. A first segment of zero length leaves a zero direction, which
    // ConstruireFlechesTensions replaces.
    e.f_listeExtStartCablesDir->ajouter(unitaireTecplot(moinsTecplot(B, A)));
  }
  e.f_listeCables->get_element(e.f_listeCables->Count() - 1)->ajouter(B);
  if (j == n - 1) {
    e.f_listeExtEndCables->ajouter(B);
    e.f_listeExtEndCablesDir->ajouter(unitaireTecplot(moinsTecplot(A, B)));
    j = 0;
    ++k;
  } else {
    ++j;
  }
}

// Builds the facets and lines of one zone in a single child mesh and, for cable sets, fills the
// cable lists on the way. The mesh is numbered by the zone's place in the full list, counted from
// 1, so its name does not depend on which zones are displayed.
void TecplotMeshBuilder::ZoneMesh(const t_zoneResultat& z, int32_t iz) {
  t_Mesh& m = nouvelEnfant(kPrefixeMeshResult + std::to_string(iz + 1));
  if (z.f_ColorDefined) fixerCouleurMesh(m, EntierToCoulRGB(z.f_Color));
  fixerSpecMesh(m, kSpecNulle);
  m.SetUseLighting(c < 0);
  m.SetPointSize(3);
  const int32_t nbPoints = int32_t(z.f_listePoints.size());
  std::vector<int32_t> noeuds(size_t(nbPoints), -1);
  couleursPoints.assign(size_t(nbPoints), t_coulRGB{});
  couleursPointsOk.assign(size_t(nbPoints), false);
  // Without a range every point gets its node now, in order, and face only looks them up. With a
  // range, nodes are made on first use because their colour must be known by then.
  if (!avecBornes)
    for (int32_t i = 0; i < nbPoints; ++i) noeuds[size_t(i)] = m.Allouer_Noeud(z.f_listePoints[size_t(i)]);
  // Cables do not run across zones: the segment count restarts, while k goes on so that the next
  // cable takes the next node count.
  j = 0;
  n = 0;
  const t_Mat_entiers& elements = *z.f_listeTriangles;
  for (int32_t r = 0; r < elements.Count(); ++r) {
    const t_liste_entiers* ligne = elements.Get_liste(r);
    const int32_t nb = ligne ? ligne->Count() : 0;
    // A row needs at least two indices, and the first four at most are checked, since no others
    // are used below.
    bool valide = nb >= 2;
    for (int32_t q = 0; valide && q < std::min(nb, 4); ++q) {
      const int32_t i = ligne->get_valeur(q);
      valide = i >= 0 && i < nbPoints;
    }
    // The rejected row is skipped before cable is called, so it does not advance the cable. r
    // still counts it, which keeps element rows and value rows aligned.
    if (!valide) {
      ++nbLignesRejetees;
      continue;
    }
    const int32_t a = ligne->get_valeur(0), b = ligne->get_valeur(1);
    // A segment repeats its first point as the third corner, which face recognises as a line.
    const int32_t troisieme = nb >= 3 ? ligne->get_valeur(2) : a;
    if (p.f_isListeCables) cable(z, a, b);
    face(m, z, r, a, b, troisieme, noeuds);
    // The quadrilateral {0, 1, 2, 3} becomes the triangles (0, 1, 2) and (2, 3, 0), which turn the
    // same way and share the diagonal 0-2.
    if (nb >= 4) face(m, z, r, troisieme, ligne->get_valeur(3), a, noeuds);
  }
  m.SetUseLighting(c < 0);
  m.ReInitFromParams(true);
}

// Draws the vector of point i as a line plus an internal point at its position. The components
// come from three successive columns of the point's row, starting at the displayed property.
void TecplotMeshBuilder::FlecheVecteur(const t_zoneResultat& z, int32_t iz, int32_t i) {
  t_Mesh& m = meshDeZone(meshVecteurs, zoneVecteurs, iz, /*p_taillePoint=*/0);
  const std::vector<float>* ligne = ligneOuNul(z.f_listePointsPropertiesList, i);
  const t_coulRGB coul = avecBornes ? e.CouleurValeur(p.ValeurLigne(ligne)) : p.teinte;
  // The components are raw values without f_scale, which enters only through the colour. A missing
  // row or column reads as 0.
  auto brut = [&](int64_t q) -> float {
    if (ligne == nullptr || c < 0 || q >= int64_t(ligne->size())) return 0;
    return (*ligne)[size_t(q)];
  };
  t_vect3 v{brut(c), brut(int64_t(c) + 1), brut(int64_t(c) + 2)};
  // The input is a copy because v is also the output and must not change while it is being read.
  TransformerPoint44(R, t_vect3(v), v);
  // For a vector of length 4 and f_VectorScale 1, the common length gives 0.1 and the proportional
  // one 4 × 0.5 = 2. A zero vector stays zero in both cases.
  if (p.f_AllVectorsSameLength) v = foisTecplot(unitaireTecplot(v), 0.1f * p.f_VectorScale);
  else v = foisTecplot(v, 0.5f * p.f_VectorScale);
  const t_vect3& P = z.f_listePoints[size_t(i)];
  t_vect3 debut = P, fin;
  // Type 1 draws from the point along v and type 2 from the point against v. Any other type draws
  // across the point from P + v to P - v, twice as long.
  if (p.f_VectorType == 1) fin = plusTecplot(P, v);
  else if (p.f_VectorType == 2) fin = moinsTecplot(P, v);
  else debut = plusTecplot(P, v), fin = moinsTecplot(P, v);
  const t_coul4Byte spec = Coul4ToCoul4Byte(kSpecNulle);
  m.Allouer_PointIntWithColor(P, coul, spec, false, false);
  const int32_t a = m.Allouer_NoeudWithColor(debut, coul, spec, false, false);
  const int32_t b = m.Allouer_NoeudWithColor(fin, coul, spec, false, false);
  m.Allouer_maille({a, b});
}

// Unlike FlecheVecteur, takes the plain column value for the colour. A point without a value row
// is coloured as 0 when the range is open.
void TecplotMeshBuilder::PointColore(const t_zoneResultat& z, int32_t iz, int32_t i) {
  t_Mesh& m = meshDeZone(meshPoints, zonePoints, iz, /*p_taillePoint=*/2);
  const t_coulRGB coul =
      avecBornes ? e.CouleurValeur(valeurColonne(p, ligneOuNul(z.f_listePointsPropertiesList, i))) : p.teinte;
  m.Allouer_PointIntWithColor(z.f_listePoints[size_t(i)], coul, Coul4ToCoul4Byte(kSpecNulle), false, false);
}

// Fills the tension list and the number of nodes per cable, which cable needs to know where one
// cable ends. Both lists are appended to, so they must be empty on entry.
void t_meshResultTecplot::PreparerDonneesCables() {
  const t_pMeshResultTecplot& p = *f_pMeshResultTecplot;
  for (int32_t i = 0; i < p.f_cableResultsList->Count(); ++i)
    if (const t_cableResults* r = p.f_cableResultsList->get_cableResults(i))
      f_listeTensionsCables->Ajouter(r->f_LoadNewton);
  std::string ext = std::filesystem::path(NativePath(p.f_FilenameXMLorYMLResultsMRA)).extension().string();
  // tolower is undefined for negative values, hence the unsigned char parameter. The extension
  // .YML thus compares equal to .yml.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  if (ext == ".yml") {
    const t_listeZoneResultat& zones = *p.f_listeZoneResultat;
    // For this format the number of points of each zone serves as a node count, so no other file
    // is read.
    for (int32_t z = 0; z < zones.Count(); ++z)
      f_listeNbNoeudsCables->ajouter(int32_t(zones.get_element(z)->f_listePoints.size()));
    // Arrows pair tension i with cable i by position, so this reversal decides which cable shows
    // which tension. The other branch keeps the order of the results.
    f_listeTensionsCables->inverser();
    return;
  }
  // The root was written on another system: its separators and letter case may differ.
  const std::string racine = NativePath(p.f_FilenameRootMRA);
  const std::filesystem::path cheminRacine(racine);
  // The file bears the last name of the root path. For a root calc/voile, calc/voile/voile.cst is
  // tried first, then calc/voile.cst. If neither is found the counts stay empty and cables are not
  // closed by count.
  const std::string nomCst = RemoveExtension(cheminRacine.filename().string()) + ".cst";
  std::string fichier = ResolvePathIgnoringCase(JoinStoredPath(racine, nomCst));
  if (fichier.empty()) fichier = ResolvePathIgnoringCase(JoinStoredPath(cheminRacine.parent_path().string(), nomCst));
  if (!fichier.empty()) LireNbNoeudsCablesCST(fichier, *f_listeNbNoeudsCables);
}

// Adds an arrow at each cable end, then a line along each slack cable. It reads the lists that
// cable has filled, so it must run after the zones.
void t_meshResultTecplot::ConstruireFlechesTensions() {
  const t_pMeshResultTecplot& p = *f_pMeshResultTecplot;
  if (!p.f_isListeCables || !p.f_ShowCablesTensions) return;
  const int32_t nbCables = f_listeExtStartCables->Count();
  // Tensions and cables are matched by position only, so unequal numbers leave no usable pairing
  // and nothing is drawn.
  if (f_listeTensionsCables->Count() != nbCables) return;
  // Copies the cable without points closer than 1e-3 to the last one kept (1e-6 is the squared
  // distance). Its first two or last two points then give a usable direction.
  auto polyNettoye = [&](int32_t i) {
    auto poly = std::make_unique<t_polygone_3d>();
    if (const t_polygone_3d* src = f_listeCables->get_element(i))
      for (const t_vect3& P : src->Items())
        if (poly->Count() == 0 || normeCarreTecplot(moinsTecplot(P, poly->dernier())) >= 1e-6f) poly->ajouter(P);
    return poly;
  };
  for (int32_t i = 0; i < nbCables; ++i) {
    const float T = f_listeTensionsCables->GET_valeur(i);
    const std::string nom = kPrefixeTension + std::to_string(i + 1);
    t_vect3 dirDebut = f_listeExtStartCablesDir->get_element(i);
    // The stored directions have length 1 or 0, so this test singles out the ends whose segment
    // had no length.
    if (normeCarreTecplot(dirDebut) < 0.001f) {
      const auto poly = polyNettoye(i);
      if (poly->Count() >= 2) dirDebut = unitaireTecplot(moinsTecplot(poly->get_element(1), poly->get_element(0)));
    }
    if (auto f = CreerMeshLoadArrow(f_listeExtStartCables->get_element(i), dirDebut, p.f_LoadArrowsScale, T,
                                    p.f_LoadArrowsFilterMax, nom))
      ajouter_element(std::move(f));
    // An unclosed last cable has its start arrow only.
    if (i < f_listeExtEndCables->Count()) {
      t_vect3 dirFin = f_listeExtEndCablesDir->get_element(i);
      if (normeCarreTecplot(dirFin) < 0.001f) {
        const auto poly = polyNettoye(i);
        const int32_t np = poly->Count();
        // From the last point towards the one before it, so the end arrow keeps pointing into the
        // cable like the start arrow.
        if (np >= 2) dirFin = unitaireTecplot(moinsTecplot(poly->get_element(np - 2), poly->get_element(np - 1)));
      }
      if (auto f = CreerMeshLoadArrow(f_listeExtEndCables->get_element(i), dirFin, p.f_LoadArrowsScale, T,
                                      p.f_LoadArrowsFilterMax, nom))
        ajouter_element(std::move(f));
    }
  }
  // CreerMeshLoadArrow returns nothing for such small tensions, so slack cables are shown along
  // their whole length instead.
  for (int32_t i = 0; i < nbCables; ++i) {
    if (std::fabs(f_listeTensionsCables->GET_valeur(i)) >= kTensionMou) continue;
    auto m = nouveauMesh(kPrefixeTension + std::to_string(i + 1));
    fixerCouleurMesh(*m, {0, 0, 255});
    fixerSpecMesh(*m, {0, 0, 1, 0});
    std::vector<int32_t> ligne;
    if (const t_polygone_3d* poly = f_listeCables->get_element(i))
      for (const t_vect3& P : poly->Items()) ligne.push_back(m->Allouer_Noeud(P));
    m->Allouer_maille(ligne);
    m->SetLineWidth(3);
    m->ReInitFromParams(true);
    ajouter_element(std::move(m));
  }
}

// Rebuilds everything from the block: old children and cable lists go first, then cable data, zone
// meshes and tension arrows, each step using the one before. The ranges are not recomputed here
// and must already be current.
void t_meshResultTecplot::CalculerMeshResultTecplot() {
  while (NbEnfants() > 0) (void)retirer_element_at_indice(NbEnfants() - 1);
  // The steps below append to these lists, so entries of an earlier build would otherwise shift
  // every pairing by position.
  ViderListesCables();
  const t_pMeshResultTecplot& p = *f_pMeshResultTecplot;
  if (p.f_isListeCables) PreparerDonneesCables();
  TecplotMeshBuilder b(*this);
  const t_listeZoneResultat& zones = *p.f_listeZoneResultat;
  for (int32_t iz = 0; iz < zones.Count(); ++iz) {
    const t_zoneResultat* z = zones.get_element(iz);
    if (z == nullptr || !zoneDansListe(*p.f_idZoneDisplayed, iz)) continue;
    // An empty time shows the zones of all times. Times are compared as text, so the strings must
    // match exactly.
    if (!p.f_solutionTimeDisplayed.empty() && p.f_solutionTimeDisplayed != z->f_solutionTime) continue;
    const bool elements = z->AElements();
    const int32_t nbPoints = int32_t(z->f_listePoints.size());
    // Points without their value row read the value 0.
    if (p.f_idPropertyDisplayed >= 0 && z->f_listeTrianglesPropertiesList.empty() &&
        !z->f_listePointsPropertiesList.empty() && z->f_listePointsPropertiesList.size() < size_t(nbPoints))
      b.nbValeursManquantes += nbPoints - int32_t(z->f_listePointsPropertiesList.size());
    if (elements && p.f_ShowElements) b.ZoneMesh(*z, iz);
    // Vector modes add arrows beside any facets. In the scalar mode single points are drawn only
    // for a zone without elements, so hiding the elements does not bring its points up.
    if (p.f_DisplayPropertyMode > 0) {
      for (int32_t i = 0; i < nbPoints; ++i) b.FlecheVecteur(*z, iz, i);
    } else if (!elements) {
      for (int32_t i = 0; i < nbPoints; ++i) b.PointColore(*z, iz, i);
    }
  }
  if (b.nbLignesRejetees > 0 || b.nbValeursManquantes > 0)
    LogToAttachedAppenders(WARN_LEVEL, "t_meshResultTecplot",
                           p.nom + ": " + std::to_string(b.nbLignesRejetees) +
                               " element rows naming points outside their zone skipped, " +
                               std::to_string(b.nbValeursManquantes) + " points without values read as 0");
  ConstruireFlechesTensions();
}

// ---- Load arrows

float FacteurEchelleFlecheCharge(int32_t p_code) {
  switch (p_code) {
    case -8: return 0.005f;
    case -7: return 0.01f;
    case -6: return 0.02f;
    case -5: return 0.05f;
    case -4: return 0.1f;
    case -3: return 0.2f;
    case -2: return 2.0f / 7.0f;
    case -1: return 0.5f;
    case 0: return 2.0f / 3.0f;
    case 1: return 1;
    case 2: return 1.5f;
    case 3: return 2;
    case 4: return 3.5f;
    case 5: return 5;
    case 6: return 10;
    case 7: return 20;
    case 8: return 40;
    // This code cancels the division by 10000 in CreerMeshLoadArrow, so the arrow is as long as
    // the load value.
    case 10000: return 10000;
    // An unknown code falls back to the factor of code 1.
    default: return 1;
  }
}

std::unique_ptr<t_Mesh> CreerMeshLoadArrow(const t_vect3& p_P, const t_vect3& p_D,
                                           int32_t p_scaleCode, float p_load,
                                           float p_filterMax, const std::string& p_nom) {
  const float charge = std::fabs(p_load);
  if (charge <= kChargeMin) return nullptr;
  // A negative maximum switches the filter off. Otherwise only loads strictly below it are drawn:
  // with a maximum of 500, a load of 500 gives no arrow.
  if (!(p_filterMax > charge || p_filterMax < 0)) return nullptr;
  const float f = FacteurEchelleFlecheCharge(p_scaleCode);
  auto bloc = std::make_unique<t_pMesh>();
  bloc->nom = p_nom;
  // Red marks a positive load, violet a negative one.
  if (p_load > 0) {
    bloc->teinte = {255, 0, 0};
    bloc->coulSpec = {1, 0, 0, 0};
  } else {
    bloc->teinte = {155, 67, 221};
    bloc->coulSpec = {0.61f, 0.26f, 0.87f, 0};
  }
  auto m = std::make_unique<t_Mesh>(std::move(bloc));
  t_vect3 w = vectorielTecplot(p_D, {1, 0, 0});
  // For a direction along x the first product vanishes, so y is used to find a perpendicular.
  if (std::sqrt(normeCarreTecplot(w)) < 1e-6f) w = vectorielTecplot(p_D, {0, 1, 0});
  w = unitaireTecplot(w);
  // A load of 5000 with code 3 (factor 2) gives 5000 / 10000 × 2 = 1. A negative load gives a
  // negative length, so the arrow points against p_D.
  const float L = p_load / 10000 * f;
  const t_vect3 v = foisTecplot(p_D, L);
  w = foisTecplot(w, L / 10);
  // The start and the tip must be the first two nodes, since the lines below name them as 0 and 1.
  m->Allouer_Noeud(p_P);
  m->Allouer_Noeud(plusTecplot(p_P, v));
  m->Allouer_maille({0, 1});
  // The head's base sits at 80 % of the shaft with a radius of a tenth of the length: for length
  // 1, at 0.8 with radius 0.1.
  const t_vect3 B = plusTecplot(p_P, foisTecplot(v, 0.8f));
  int32_t premiere = -1, precedente = -1;
  for (int32_t s = 0; s < kNbSegmentsCone; ++s) {
    t_vect3 tourne;
    // Each step turns the radius by 360 / 16 = 22.5 degrees about the shaft, starting from the
    // result of the step before.
    rotation_autour_axe_3d({0, 0, 0}, p_D, w, float(2 * M_PI / kNbSegmentsCone), tourne);
    w = tourne;
    const int32_t idx = m->Allouer_Noeud(plusTecplot(B, w));
    const int32_t ligne = m->Allouer_maille({1, idx});
    // Each line runs from the tip to the base circle, and facets join it to the previous one. The
    // first has no predecessor and is kept to close the cone.
    if (precedente >= 0) m->faireFacettes_entreMailles(precedente, ligne, false, false, false, false, -1);
    else premiere = ligne;
    precedente = ligne;
  }
  // Joins the last line to the first, closing the gap the loop leaves.
  m->faireFacettes_entreMailles(precedente, premiere, false, false, false, false, -1);
  m->SetLineWidth(3);
  m->ReInitFromParams(true);
  return m;
}
