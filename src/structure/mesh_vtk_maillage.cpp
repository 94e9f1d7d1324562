// Ranges and display meshes of the VTK-style result meshes.

#include <algorithm>
#include <cmath>

#include "foundation/Unit_Logger.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/vector_lists.h"
#include "scene/liste_coul4byte.h"
#include "scene/maillage_rig.h"
#include "structure/mesh_vtk.h"
#include "structure/result_scale.h"

namespace {

constexpr int32_t kNbClassesHistogrammeVTK = 20;
// A bin is kept in the range without outliers when it holds more than N / 20 / 3 values.
constexpr float kDiviseurSeuilHistogrammeVTK = 3;
// At this width or less no histogram is built and the visible range is the whole data range.
constexpr float kLargeurMinBornesDataVTK = 1e-10f;
// Values are coloured only when the data range is wider than this.
constexpr float kLargeurMinCouleursVTK = 1e-8f;
// The two lengths below are those of the drawn arrows: 0.5 for normalised vectors and 0.1 for
// tensor directions, whatever the size of the values.
constexpr float kLongueurVecteurNormeVTK = 0.5f;
constexpr float kLongueurTenseurVTK = 0.1f;
constexpr float kEpaisseurLignesSansCouleursVTK = 2;
// Highest type number that gets a slot in parType. It must not fall below the largest type
// accepted by nbPointsMinCellule, currently 9, because TrierCellules indexes parType by type.
constexpr int32_t kTypeCelluleMaxVTK = 14;
// Looked up by name with case ignored; this property moves the points when the deformed mesh is
// shown.
const std::string kNomDeplacementsVTK = "displacements";

t_vect3 plusVTK(const t_vect3& a, const t_vect3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
t_vect3 moinsVTK(const t_vect3& a, const t_vect3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
t_vect3 foisVTK(const t_vect3& a, float k) { return {a[0] * k, a[1] * k, a[2] * k}; }
// A zero vector is returned unchanged, which avoids the division by zero. Callers then get a
// zero-length arrow.
t_vect3 unitaireVTK(const t_vect3& a) {
  const float n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? foisVTK(a, 1 / n) : a;
}

// The points a cell of each drawn type needs; 0 for the types not drawn.
int32_t nbPointsMinCellule(int32_t p_type) {
  // TrierCellules reads 0 as "not drawn" and passes over the cell without counting it as rejected.
  // A new drawn type needs a case here as well as in nomMeshCellule and Construire.
  switch (p_type) {
    case kVTKVertex: return 1;
    case kVTKLine:
    case kVTKPolyLine: return 2;
    case kVTKTriangle:
    case kVTKTriangleStrip:
    case kVTKPolygon: return 3;
    case kVTKPixel:
    case kVTKQuad: return 4;
    default: return 0;
  }
}

const char* nomMeshCellule(int32_t p_type) {
  switch (p_type) {
    case kVTKVertex: return "VTKResult - Vertex";
    case kVTKLine: return "VTKResult - line";
    case kVTKPolyLine: return "VTKResult - poly line";
    case kVTKPolygon: return "VTKResult - polygon";
    case kVTKTriangle: return "VTKResult - triangle";
    case kVTKTriangleStrip: return "VTKResult - triangle strip";
    case kVTKPixel: return "VTKResult - pixel";
    case kVTKQuad: return "VTKResult - quad";
    default: return "";
  }
}

// Splits the packed colour lowest byte first: 0x04030201 gives {1, 2, 3, 4}.
t_coul4Byte octetsCouleur(int32_t p_couleur) {
  const auto c = uint32_t(p_couleur);
  return {uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF), uint8_t((c >> 16) & 0xFF), uint8_t((c >> 24) & 0xFF)};
}

}  // namespace

// ---- Ranges

bool t_meshVTK::GetMinMaxPropVTK(int32_t p_indice, int32_t p_typeBornes, float& pv_min, float& pv_max,
                                 t_vect2& pv_bornesVisibles) const {
  const t_VTKProperty* P = f_pMeshVTK->f_VTKProperties->ReturnVTKPropertyByIndex(p_indice);
  // Starting both bounds at 0 is what keeps 0 inside the range: values from 3 to 7 give (0, 7),
  // and values from -5 to -2 give (-5, 0).
  pv_min = 0;
  pv_max = 0;
  pv_bornesVisibles = {0, 0};
  if (P != nullptr) {
    // Visits the scalars, the vector lengths and the first extracted tensor values. The bounds and
    // the histogram both use it, so the bins are filled from the very values that set their
    // limits.
    auto parcourir = [&](auto&& f) {
      for (float v : P->f_DataScalar->Items()) f(v);
      for (const t_vect3& v : P->f_DataVector->Items()) f(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
      for (const t_vect4& t : P->f_DataTensorExtracted->Items()) f(t[0]);
    };
    parcourir([&](float v) {
      // With this argument order a NaN compares false and leaves the bounds as they are.
      pv_min = std::min(pv_min, v);
      pv_max = std::max(pv_max, v);
    });
    if (p_typeBornes == kVTKBornesOpti && pv_max - pv_min > kLargeurMinBornesDataVTK) {
      t_histogrammeResultats histogramme(kNbClassesHistogrammeVTK, pv_min, pv_max);
      parcourir([&](float v) { histogramme.Ajouter(v); });
      // The threshold follows the number of values: 600 scalars in 20 bins average 30 per bin, and
      // a third of that gives 10.
      const int32_t n = P->f_DataScalar->Count() > 0 ? P->f_DataScalar->Count() : P->f_DataVector->Count();
      pv_bornesVisibles = histogramme.BornesClassesPeuplees(float(n) / kNbClassesHistogrammeVTK /
                                                           kDiviseurSeuilHistogrammeVTK);
    } else {
      pv_bornesVisibles = {pv_min, pv_max};
    }
  }
  // The fixed range replaces the visible one even when the property does not exist. The test reads
  // the block's own setting, not p_typeBornes, and pv_min and pv_max still describe the data.
  if (f_pMeshVTK->f_TypeDisplayRange == kVTKBornesFixes) pv_bornesVisibles = f_pMeshVTK->f_FixedDisplayRange;
  return P != nullptr;
}

// ---- Display meshes

namespace {

// One pass of CalculerMeshVTK: the working points, the cells sorted by type, the colour of
// every point and cell under the displayed property, and the meshes it makes.
class VTKMeshBuilder {
public:
  // The steps in the body depend on each other: the counts and the property come first, the
  // working points next, then the cells, whose centres are computed from those points. The builder
  // keeps references and row pointers into the block, so the block must outlive it and stay
  // unchanged meanwhile.
  VTKMeshBuilder(const t_pMeshVTK& p, const t_vect2& p_visibles, const t_vect2& p_data)
      : p(p),
        visibles(p_visibles),
        avecBornes(p_data[1] - p_data[0] > kLargeurMinCouleursVTK),
        spec(octetsCouleur(CouleurRGBA(50, 200, 50, 255))) {
    nbPts = p.f_listePoints->Count();
    nbCellules = p.f_listeElems->Count();
    P = p.f_VTKProperties->ReturnVTKPropertyByIndex(p.f_idPropertyDisplayed);
    donneesPoints = P != nullptr && P->EstDonneePoint();
    // The filter needs both a list of values and a property index. If either is missing F stays
    // null and FiltreGarde keeps every cell.
    if (p.f_filterValues->Count() > 0 && p.f_idPropertyForFilter >= 0)
      F = p.f_VTKProperties->ReturnVTKPropertyByIndex(p.f_idPropertyForFilter);
    PointsDeTravail();
    TrierCellules();
    // Both arrays are always filled to full size. The one the property does not describe keeps the
    // parameter colour and is all in range, so the drawing methods can index either without a
    // check.
    Couleurs(/*p_points=*/true, nbPts, couleursPoints, dansBornesPoints);
    Couleurs(/*p_points=*/false, nbCellules, couleursCellules, dansBornesCellules);
  }

  std::vector<std::unique_ptr<t_Mesh>> meshes;
  int32_t nbCellulesRejetees = 0;

  void Construire() {
    // Meshes come out in increasing type number, at most one per type, with the arrows after them.
    for (int32_t type = 1; type <= kTypeCelluleMaxVTK; ++type) {
      const std::vector<int32_t>& cellules = parType[size_t(type)];
      if (cellules.empty()) continue;
      switch (type) {
        case kVTKVertex: Sommets(cellules); break;
        case kVTKLine:
        case kVTKPolyLine:
        case kVTKPolygon: Lignes(type, cellules); break;
        case kVTKTriangle:
        case kVTKTriangleStrip:
        case kVTKPixel:
        case kVTKQuad: Surfaces(type, cellules); break;
        default: break;
      }
    }
    // Arrows follow the kind of the displayed property. The test on P also protects Fleche, which
    // uses it unchecked.
    if (P != nullptr && p.f_ShowVector) {
      if (donneesPoints) FlechesPoints();
      else if (nbCellules > 0) FlechesCellules();
    }
  }

private:
  const t_pMeshVTK& p;
  const t_vect2 visibles;
  const bool avecBornes;
  const t_coul4Byte spec;
  int32_t nbPts = 0;
  int32_t nbCellules = 0;
  const t_VTKProperty* P = nullptr;
  bool donneesPoints = false;
  const t_VTKProperty* F = nullptr;
  std::vector<t_vect3> points;
  std::vector<const t_liste_entiers*> lignes;  // the rows of the valid cells, else none
  std::vector<t_vect3> centres;
  // Indexed directly by cell type, hence the extra slot; slot 0 stays empty.
  std::vector<std::vector<int32_t>> parType = std::vector<std::vector<int32_t>>(kTypeCelluleMaxVTK + 1);
  std::vector<t_coulRGB> couleursPoints, couleursCellules;
  std::vector<uint8_t> dansBornesPoints, dansBornesCellules;

  // Works on a copy, so the block's points keep their values. The displacement is added before the
  // mirror so that it is mirrored too: a point at y = 2 moved by 1 ends at -3. Displacements that
  // do not number the points exactly are ignored.
  void PointsDeTravail() {
    points = p.f_listePoints->Items();
    if (p.f_DisplayDeformedMesh)
      if (const t_VTKProperty* d = p.f_VTKProperties->ReturnVTKProperty(kNomDeplacementsVTK);
          d != nullptr && d->f_DataVector->Count() == nbPts)
        for (int32_t i = 0; i < nbPts; ++i) points[size_t(i)] = plusVTK(points[size_t(i)], d->f_DataVector->Items()[size_t(i)]);
    if (p.f_flip)
      for (t_vect3& q : points) q[1] = -q[1];
  }

  int32_t typeCellule(int32_t r) const {
    return r < p.f_listeElemsType->Count() ? int32_t(p.f_listeElemsType->Items()[size_t(r)]) : int32_t(kVTKTriangle);
  }

  // Cells of a drawn type with too few points or a point outside the list are left out
  // here, so that nothing below reads past the points.
  void TrierCellules() {
    lignes.assign(size_t(nbCellules), nullptr);
    centres.assign(size_t(nbCellules), t_vect3{0, 0, 0});
    for (int32_t r = 0; r < nbCellules; ++r) {
      const int32_t type = typeCellule(r);
      const int32_t nbMin = nbPointsMinCellule(type);
      if (nbMin == 0) continue;
      const t_liste_entiers* ligne = p.f_listeElems->Get_liste(r);
      // A missing row counts as having no points, so the cell is rejected below like any other
      // that is too short.
      const int32_t n = ligne ? ligne->Count() : 0;
      bool valide = n >= nbMin;
      for (int32_t k = 0; valide && k < n; ++k) {
        const int32_t i = ligne->Items()[size_t(k)];
        valide = i >= 0 && i < nbPts;
      }
      if (!valide) {
        ++nbCellulesRejetees;
        continue;
      }
      lignes[size_t(r)] = ligne;
      t_vect3 c{0, 0, 0};
      // The centre is the mean of the listed points, a repeated point counting each time: (0,0,0),
      // (3,0,0) and (0,3,0) give (1,1,0). The count n is at least 1 here because nbMin is.
      for (int32_t i : ligne->Items()) c = plusVTK(c, points[size_t(i)]);
      centres[size_t(r)] = foisVTK(c, 1.0f / float(n));
      parType[size_t(type)].push_back(r);
    }
  }

  // The colour and in-range flag of every point (or cell) under the displayed property;
  // the parameter colour, in range, where it gives no value.
  void Couleurs(bool p_points, int32_t p_nb, std::vector<t_coulRGB>& pv_couleurs, std::vector<uint8_t>& pv_dans) {
    // The defaults are written before the early return, so the arrays are usable even when no
    // colouring applies.
    pv_couleurs.assign(size_t(p_nb), p.teinte);
    pv_dans.assign(size_t(p_nb), 1);
    if (!avecBornes || P == nullptr || donneesPoints != p_points) return;
    for (int32_t i = 0; i < p_nb; ++i) {
      float v = 0;
      if (!P->Valeur(p_nb, i, v)) continue;
      const float t = PositionEchelleResultat(v, visibles);
      pv_couleurs[size_t(i)] = CouleurEchelleResultat(t, p.f_InvertColors);
      // Both ends of the visible range count as inside. A NaN position fails both comparisons and
      // is flagged outside.
      pv_dans[size_t(i)] = t >= 0 && t <= 1;
    }
  }

  // Gives every display mesh the colour and opacity of the result's own block, and uses the name
  // as identifier too.
  std::unique_ptr<t_Mesh> NouveauMesh(const std::string& p_nom) const {
    auto bloc = std::make_unique<t_pMesh>();
    bloc->nom = p_nom;
    bloc->teinte = p.teinte;
    bloc->alpha = p.alpha;
    auto m = std::make_unique<t_Mesh>(std::move(bloc));
    m->SetIdentificateur(p_nom);
    return m;
  }

  int32_t NoeudColore(t_Mesh& m, const t_vect3& P3, const t_coulRGB& c) const {
    return m.Allouer_NoeudWithColor(P3, c, spec, false, true);
  }

  // Only the first point of each cell is drawn. Colour and the in-range test apply to point data
  // alone; with cell data, or no property, every vertex is drawn plain.
  void Sommets(const std::vector<int32_t>& p_cellules) {
    auto m = NouveauMesh(nomMeshCellule(kVTKVertex));
    for (int32_t r : p_cellules) {
      const int32_t i = lignes[size_t(r)]->Items()[0];
      if (!donneesPoints) {
        m->Allouer_PointInt(points[size_t(i)]);
      } else if (!p.f_ShowOnlyDataInRange || dansBornesPoints[size_t(i)]) {
        m->Allouer_PointIntWithColor(points[size_t(i)], couleursPoints[size_t(i)], spec, false, true);
      }
    }
    meshes.push_back(std::move(m));
  }

  // A filter property holding point data does not filter anything. Otherwise a cell without a
  // finite value is dropped, and the rest are kept when their rounded value is in the list.
  bool FiltreGarde(int32_t p_cellule) const {
    if (F == nullptr || F->EstDonneePoint()) return true;
    float v = 0;
    if (!F->Valeur(nbCellules, p_cellule, v) || !std::isfinite(v)) return false;
    // Halves go to the even neighbour.
    const double arrondi = std::nearbyint(double(v));
    const auto& valeurs = p.f_filterValues->Items();
    // The integers are compared as doubles, which hold every int32 exactly, so a value too large
    // for an integer simply matches nothing.
    return std::find(valeurs.begin(), valeurs.end(), arrondi) != valeurs.end();
  }

  // Joins consecutive cells into one long line when each starts at the point where the previous
  // one ended. Cells {1,2} and {2,5} leave 1, 2, 2, 5 pending; a following {7,8} makes vider emit
  // that line and start another. The joint is kept twice so that each cell can colour its own end
  // of it.
  void Lignes(int32_t p_type, const std::vector<int32_t>& p_cellules) {
    auto m = NouveauMesh(nomMeshCellule(p_type));
    std::vector<int32_t> ptsEnAttente, cellulesEnAttente;
    // Emits the pending chain, if there is one, and empties it. The filter is asked once per
    // chain, about its first cell, and one point in range is enough for the whole line to be
    // drawn.
    auto vider = [&] {
      if (ptsEnAttente.empty()) return;
      if (FiltreGarde(cellulesEnAttente[0])) {
        std::vector<int32_t> ligne;
        ligne.reserve(ptsEnAttente.size() + 1);
        bool unDansBornes = false;
        for (size_t k = 0; k < ptsEnAttente.size(); ++k) {
          const auto i = size_t(ptsEnAttente[k]), c = size_t(cellulesEnAttente[k]);
          const t_coulRGB& coul = donneesPoints ? couleursPoints[i] : couleursCellules[c];
          unDansBornes = unDansBornes || (donneesPoints ? dansBornesPoints[i] : dansBornesCellules[c]);
          // Nodes receive a colour only when there is a property and a range wide enough.
          // Otherwise they are plain, which the test after the last flush relies on to choose the
          // fallback colour.
          ligne.push_back(avecBornes && P != nullptr ? NoeudColore(*m, points[i], coul) : m->Allouer_Noeud(points[i]));
        }
        // Repeating the first node closes the outline: three points give a, b, c, a. This is the
        // extra place reserved above.
        if (p_type == kVTKPolygon) ligne.push_back(ligne.front());
        if (!p.f_ShowOnlyDataInRange || unDansBornes) m->Allouer_maille(ligne);
      }
      ptsEnAttente.clear();
      cellulesEnAttente.clear();
    };
    for (int32_t r : p_cellules) {
      const auto& pts = lignes[size_t(r)]->Items();
      // Polygons never chain, because each one has to be closed separately.
      const bool suite = !ptsEnAttente.empty() && !pts.empty() && p_type != kVTKPolygon && pts[0] == ptsEnAttente.back();
      if (!suite) vider();
      for (int32_t i : pts) {
        ptsEnAttente.push_back(i);
        cellulesEnAttente.push_back(r);
      }
    }
    // The loop flushes only when a new chain begins, so the last one is still pending here.
    vider();
    // Without exactly one colour per node the lines are made thicker and drawn in a colour
    // contrasting with the mesh's ambient one. The list is emptied first so that it ends up with
    // one entry per line.
    const int32_t nbNoeuds = m->f_Noeuds.Count();
    if (!m->f_ListeCoulAmbiantesNoeuds || m->f_ListeCoulAmbiantesNoeuds->Count() == 0 ||
        m->f_ListeCoulAmbiantesNoeuds->Count() != nbNoeuds) {
      m->SetLineWidth(kEpaisseurLignesSansCouleursVTK);
      const t_coul4Byte a = Coul4ToCoul4Byte(m->f_couleurAmbiante);
      const t_coul4Byte contraste =
          octetsCouleur(int32_t(CouleurContrastee(TColor(a[0] | (a[1] << 8) | (a[2] << 16)))));
      t_liste_coul4Byte& couleurs = m->ListeCoulAmbiantesMailles();
      couleurs.vider();
      for (int32_t k = 0; k < m->f_Mailles.Count(); ++k) couleurs.ajouter(contraste);
    }
    meshes.push_back(std::move(m));
  }

  void Surfaces(int32_t p_type, const std::vector<int32_t>& p_cellules) {
    auto m = NouveauMesh(nomMeshCellule(p_type));
    // Lighting is switched off as soon as a property is displayed, so that shading does not alter
    // the colours read against the scale.
    m->SetUseLighting(P == nullptr);
    // Maps a point index to its mesh node, -1 until one is allocated. Cells sharing a point thus
    // share its node, and points used by no cell of this type get none.
    std::vector<int32_t> noeuds(size_t(nbPts), -1);
    const bool quad = p_type == kVTKQuad;
    for (int32_t r : p_cellules) {
      const auto& pts = lignes[size_t(r)]->Items();
      // A quad row may hold more than four points, but only the first four are drawn, so no nodes
      // are made for the others.
      const size_t n = quad ? std::min<size_t>(pts.size(), 4) : pts.size();
      for (size_t k = 0; k < n; ++k) {
        const auto i = size_t(pts[k]);
        if (noeuds[i] >= 0) continue;
        noeuds[i] = donneesPoints ? NoeudColore(*m, points[i], couleursPoints[i]) : m->Allouer_Noeud(points[i]);
      }
    }
    // When the property is shown as a direction no facets are made; the mesh is still added, with
    // its nodes only.
    if (!p.f_DisplayPropertyAsDirection) {
      auto noeud = [&](int32_t i) { return noeuds[size_t(i)]; };
      for (int32_t r : p_cellules) {
        const auto& pts = lignes[size_t(r)]->Items();
        const t_coulRGB& cCellule = couleursCellules[size_t(r)];
        if (quad) {
          const bool propre = !donneesPoints;
          // The quad is cut along the diagonal from its first to its third point, giving triangles
          // 0-1-2 and 2-3-0.
          m->faireFacette(noeud(pts[0]), noeud(pts[1]), noeud(pts[2]), cCellule, propre, false);
          m->faireFacette(noeud(pts[2]), noeud(pts[3]), noeud(pts[0]), cCellule, propre, false);
          continue;
        }
        if (!donneesPoints && p.f_ShowOnlyDataInRange && !dansBornesCellules[size_t(r)]) continue;
        // A window of three points slides along the row, so n points give n - 2 triangles: 0, 1,
        // 2, 3 give 0-1-2 and 1-2-3. This serves triangles and strips, and also pixels, whose
        // points run row by row rather than around the outline.
        for (size_t e = 0; e + 2 < pts.size(); ++e) {
          const int32_t a = pts[e], b = pts[e + 1], c = pts[e + 2];
          if (donneesPoints) {
            // With point data a triangle is dropped only when all three corners are out of range,
            // so those straddling a limit remain.
            if (p.f_ShowOnlyDataInRange && !dansBornesPoints[size_t(a)] && !dansBornesPoints[size_t(b)] &&
                !dansBornesPoints[size_t(c)])
              continue;
            m->faireFacette(noeud(a), noeud(b), noeud(c), p.teinte, false, false);
          } else {
            m->faireFacette(noeud(a), noeud(b), noeud(c), cCellule, true, false);
          }
        }
      }
    }
    // The setting is in degrees and the call takes radians: 30 becomes about 0.524. Zero still
    // runs the smoothing; only a negative value turns it off.
    if (p.f_SmoothMeshFactorDeg >= 0) m->LisserNormalesFacettes(float(p.f_SmoothMeshFactorDeg / 180 * M_PI));
    meshes.push_back(std::move(m));
  }

  // The arrow of item p_i (a point or a cell, p_nb of them) from p_S, or nothing when the
  // property gives it no vector.
  bool Fleche(t_Mesh& m, int32_t p_nb, int32_t p_i, t_vect3 S, const t_coulRGB& p_couleur) {
    t_vect3 v{};
    bool tenseur = false;
    if (!P->Direction(p_nb, p_i, v, tenseur)) return false;
    // Tensor directions are always brought to a fixed length, whereas vectors keep theirs unless
    // normalising is on. The mirror changes only the sign of y, as it did for the points, and so
    // leaves the length alone.
    if (tenseur) {
      if (p.f_flip) v[1] = -v[1];
      v = foisVTK(unitaireVTK(v), kLongueurTenseurVTK);
    } else {
      if (p.f_DisplayNormalizedVector) v = foisVTK(unitaireVTK(v), kLongueurVecteurNormeVTK);
      if (p.f_flip) v[1] = -v[1];
    }
    t_vect3 fin;
    // On the deformed mesh the points have already been moved, so the segment runs back from S
    // against v; otherwise it runs forward. With S at x = 5 and v = 2 it goes from 5 to 3 when
    // deformed and from 5 to 7 when not. Centring shifts the start by half of v, giving 6 to 4 and
    // 4 to 6.
    if (p.f_DisplayDeformedMesh) {
      if (p.f_DisplayCenteredVector) S = plusVTK(S, foisVTK(v, 0.5f));
      fin = moinsVTK(S, v);
    } else {
      if (p.f_DisplayCenteredVector) S = moinsVTK(S, foisVTK(v, 0.5f));
      fin = plusVTK(S, v);
    }
    const int32_t a = NoeudColore(m, S, p_couleur);
    const int32_t b = NoeudColore(m, fin, p_couleur);
    m.Allouer_maille({a, b});
    return true;
  }

  void FlechesPoints() {
    auto m = NouveauMesh("VTKResult - pt data vectors");
    m->SetUseLighting(false);
    bool une = false;
    // Fleche stands on the left of the || so that it runs for every point. The other way round,
    // the first arrow drawn would stop all the later ones.
    for (int32_t i = 0; i < nbPts; ++i)
      une = Fleche(*m, nbPts, i, points[size_t(i)], couleursPoints[size_t(i)]) || une;
    // A mesh that received no arrow is discarded instead of being added empty.
    if (une) meshes.push_back(std::move(m));
  }

  void FlechesCellules() {
    auto m = NouveauMesh("VTKResult - cell data vectors");
    m->SetUseLighting(false);
    bool une = false;
    for (int32_t r = 0; r < nbCellules; ++r) {
      // Rejected and undrawn cells have no row, and their centre is still the origin, so an arrow
      // for them would start at the wrong place.
      if (lignes[size_t(r)] == nullptr) continue;
      if (p.f_ShowOnlyDataInRange && !dansBornesCellules[size_t(r)]) continue;
      une = Fleche(*m, nbCellules, r, centres[size_t(r)], couleursCellules[size_t(r)]) || une;
    }
    if (une) meshes.push_back(std::move(m));
  }
};

}  // namespace

void t_meshVTK::CalculerMeshVTK(bool p_maj, const t_vect2& p_bornesVisibles, const t_vect2& p_bornesData) {
  while (NbEnfants() > 0) (void)retirer_element_at_indice(NbEnfants() - 1);
  // The ranges are copied before use. With p_maj clear the arguments are ignored in favour of the
  // stored ranges, the ones ScaleElem passes anyway.
  const t_vect2 visibles = p_maj ? p_bornesVisibles : f_BornesDataVisibles;
  const t_vect2 data = p_maj ? p_bornesData : f_BornesData;
  VTKMeshBuilder b(*f_pMeshVTK, visibles, data);
  b.Construire();
  for (auto& m : b.meshes) {
    // The builder chose the lighting for each mesh; it is saved and put back so that the choice
    // survives whatever the reinitialisation sets.
    const bool eclaire = m->f_useLighting;
    m->ReInitFromParams(true);
    m->SetUseLighting(eclaire);
    // Ownership passes to the element as a child, which the loop at the top removes on the next
    // rebuild.
    ajouter_element(std::move(m));
  }
  if (b.nbCellulesRejetees > 0)
    LogToAttachedAppenders(WARN_LEVEL, "t_meshVTK",
                           f_pMeshVTK->nom + ": " + std::to_string(b.nbCellulesRejetees) +
                               " cells with too few points or naming points outside the list skipped");
  if (p_maj) {
    f_BornesData = data;
    f_BornesDataVisibles = visibles;
  }
}
