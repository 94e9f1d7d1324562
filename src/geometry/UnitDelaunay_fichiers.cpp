// The mesher's files: the input written for it, the results read back, its switches.
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/file_numbers.h"
#include "foundation/ke_math.h"
#include "foundation/number_format.h"
#include "geometry/UnitDelaunay.h"
#include "geometry/ke_polygones_2d.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"

namespace {

// A vertex of the mesher's output is an input point when its attribute is that point's
// number and it lies where that point lies, both within this.
constexpr double kToleranceSommet = 1e-6;

// The number of decimals belongs to each kind of value: 8 for coordinates, 6 for the global area
// switch, 4 for per-triangle areas, 2 for the angle.
std::string reel(double v, int decimales) { return FormatFixedFile(v, decimales); }

// An unlisted type gives null, so callers test the result before adding a line.
const char* commentaireListe(int32_t type) {
  switch (type) {
    case kListeFermee: return "# Closed Poly";
    case kListeOuverte: return "# Open Poly";
    case kListePointsInternes: return "# Internal Pts";
    case kListeTrou: return "# Closed Hole";
    default: return nullptr;
  }
}

// Internal points get 0 and the other lists start at 2: list 0 gives 2, list 3 gives 5.
// TriangulerV2 later relies on the 0 to pick the lists it smooths, so the two values must stay
// distinct.
int32_t markerListe(const TListePoint& liste, int32_t index) {
  return liste.typeListePoints == kListePointsInternes ? 0 : index + 2;
}

// Fields separated by runs of blanks.
std::vector<std::string> champs(std::string_view ligne) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < ligne.size()) {
    while (i < ligne.size() && static_cast<unsigned char>(ligne[i]) <= ' ') ++i;
    size_t debut = i;
    while (i < ligne.size() && static_cast<unsigned char>(ligne[i]) > ' ') ++i;
    // Trailing blanks leave debut at the end of the line, and this test keeps them from producing
    // an empty last field.
    if (i > debut) out.emplace_back(ligne.substr(debut, i - debut));
  }
  return out;
}

// The count on the first line: the text before its first space.
int32_t compteEnTete(const TStringList& lignes) {
  if (lignes.Count() == 0) return 0;
  const std::string& l = lignes[0];
  // Without a space the search gives npos, and substr then takes the whole line. "12  2  1  1"
  // gives 12.
  const size_t espace = l.find(' ');
  int32_t n = 0;
  if (!TryStrToInt(std::string_view(l).substr(0, espace), n)) return 0;
  return n;
}

// Lets a reader go on with a chosen value when a field is not an integer.
int32_t entierOu(const std::string& texte, int32_t defaut) {
  int32_t v = 0;
  return TryStrToInt(texte, v) ? v : defaut;
}

bool lireReel(const std::string& texte, double& v) { return TryStrToFloat(texte, v, '.'); }

// The point's number is written twice, first as the vertex number and then as its attribute. The
// attribute is what LireNoeudsResultat uses to find the point again, so it must stay in the line.
// Point 7 of a closed list at index 0 gives "7 x y 7 2".
void ajouterLignesPoints(TStringList& out, const TListePoint& liste, int32_t index) {
  if (const char* c = commentaireListe(liste.typeListePoints)) out.Add(c);
  const std::string marker = std::to_string(markerListe(liste, index));
  for (TNoeudPoint* n = liste.TeteListe; n; n = n->NSuivant) {
    const std::string num = std::to_string(n->indice);
    out.Add(num + " " + reel((*n->PPoint)[0], 8) + " " + reel((*n->PPoint)[1], 8) + " " + num + " " + marker);
  }
}

bool estInside(const t_polygone_2d& poly, const t_vect2& p) { return poly.est_interieur(p); }

}  // namespace

// Looks for a seed in two ways, first beside the edges and then on a horizontal cut, and accepts
// only a candidate that est_interieur confirms. When none is found it returns false and leaves
// pv_point as it was.
bool TrouverPointInterieurTrou(const std::vector<t_vect2>& p_trou, t_vect2& pv_point) {
  const size_t n = p_trou.size();
  if (n <= 2) return false;
  // Twice the signed area, summed edge by edge in double, with the modulo closing the outline. The
  // square (0,0) (1,0) (1,1) (0,1) gives 0 + 1 + 1 + 0 = 2. The sign depends on the direction of
  // the outline, so only zero is tested.
  double aire2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const t_vect2& a = p_trou[i];
    const t_vect2& b = p_trou[(i + 1) % n];
    aire2 += double(a[0]) * b[1] - double(b[0]) * a[1];
  }
  // A flat hole has no inside: any seed would lie in the region around it.
  if (aire2 == 0) return false;

  t_polygone_2d poly;
  for (const t_vect2& p : p_trou) poly.ajouter(p);
  const t_cadre cadre = poly.Cadre(true);
  // The first offset is a hundredth of the frame's larger side. A frame of 50 by 20 gives 0.5,
  // then 0.05 and 0.005 in the later passes.
  const float d = std::max(cadre.hauteur, cadre.largeur) / 100;

  // Just beside an edge midpoint, nearer and nearer for thin holes.
  for (float diviseur : {1.0f, 10.0f, 100.0f}) {
    const float s = d / diviseur;
    for (size_t i = 0; i + 1 < n; ++i) {
      t_vect2 milieu{}, normale{}, candidat{};
      milieu_2d(p_trou[i], p_trou[i + 1], milieu);
      t_vect2 v{};
      vecteur_2pts_2d(p_trou[i], p_trou[i + 1], v);
      perpendiculaire_2d(v, true, normale);
      normer_2d(normale);
      point_plus_vecteur_2d(milieu, normale, candidat, s);
      if (estInside(poly, candidat)) return pv_point = candidat, true;
      // The direction of the outline is not known, so the inside may be on either side of the
      // edge.
      point_plus_vecteur_2d(milieu, normale, candidat, -s);
      if (estInside(poly, candidat)) return pv_point = candidat, true;
    }
  }

  // Between the first two crossings of a horizontal line through the frame's middle.
  const double y = (double(cadre.minY) + cadre.MaxY) / 2;
  std::vector<double> xs;
  for (size_t i = 0; i < n; ++i) {
    const t_vect2& a = p_trou[i];
    const t_vect2& b = p_trou[(i + 1) % n];
    // Each edge includes its lower end and excludes its upper one, so a vertex exactly at y is not
    // counted twice where the outline passes through it. A horizontal edge never passes the test,
    // which keeps the division below away from zero.
    if ((a[1] <= y && y < b[1]) || (b[1] <= y && y < a[1])) {
      // Linear interpolation along the edge: from (0,0) to (4,2) with y = 1 it gives 0 + 1 * 4 / 2
      // = 2.
      xs.push_back(a[0] + (y - a[1]) * (double(b[0]) - a[0]) / (double(b[1]) - a[1]));
    }
  }
  if (xs.size() >= 2) {
    // Edges come in outline order; sorting makes the first two values neighbours on the line, with
    // the inside of a simple outline between them.
    std::sort(xs.begin(), xs.end());
    const t_vect2 candidat{float((xs[0] + xs[1]) / 2), float(y)};
    if (estInside(poly, candidat)) return pv_point = candidat, true;
  }
  return false;
}

// With p_pointsSeuls only the vertices are written. Otherwise the sections follow in the fixed
// order vertices, segments, holes, regions, each opened by its count.
void t_delaunay_ext::GenererFichierEntree(const std::string& p_nomFichier, bool p_pointsSeuls) const {
  TStringList out;
  const int32_t nbListes = ListeListePoints.Count();
  const std::string nbPoints = std::to_string(ListeListePoints.RetourneNBPoints());
  if (p_pointsSeuls) {
    out.Add("# input.node");
    out.Add("# les noeuds");
    out.Add(nbPoints + " 2 0 0");
    for (int32_t i = 0; i < nbListes; ++i) ajouterLignesPoints(out, *ListeListePoints.GetElement(i), i);
    out.SaveToFile(p_nomFichier);
    return;
  }

  out.Add("# input.poly");
  out.Add("# les polys");
  // Two dimensions, one attribute and one marker per vertex, which matches the fields written by
  // ajouterLignesPoints.
  out.Add(nbPoints + " 2 1 1");
  for (int32_t i = 0; i < nbListes; ++i) ajouterLignesPoints(out, *ListeListePoints.GetElement(i), i);

  // The count goes before the segments, so it is worked out first and must follow the same rules
  // as the loop that writes them. A closed list of 4 points and an open one of 3 give 4 + 2 = 6.
  int32_t nbSegments = 0;
  for (int32_t i = 0; i < nbListes; ++i) {
    const TListePoint& l = *ListeListePoints.GetElement(i);
    const int32_t n = l.RetourneNBPoints();
    if (l.typeListePoints == kListeFermee || l.typeListePoints == kListeTrou) nbSegments += n;
    else if (l.typeListePoints == kListeOuverte && n > 0) nbSegments += n - 1;
  }
  out.Add("");
  out.Add("# segments");
  out.Add(std::to_string(nbSegments) + " 1");
  // Numbering runs on across the lists instead of restarting in each.
  int32_t numSegment = 0;
  for (int32_t i = 0; i < nbListes; ++i) {
    const TListePoint& l = *ListeListePoints.GetElement(i);
    if (const char* c = commentaireListe(l.typeListePoints)) out.Add(c);
    const bool fermee = l.typeListePoints == kListeFermee || l.typeListePoints == kListeTrou;
    if (!fermee && l.typeListePoints != kListeOuverte) continue;
    const std::string marker = std::to_string(i + 2);
    for (TNoeudPoint* n = l.TeteListe; n; n = n->NSuivant) {
      // A closed list joins its last point to its first; an open one ends at its last point.
      TNoeudPoint* suivant = n->NSuivant ? n->NSuivant : (fermee ? l.TeteListe : nullptr);
      if (!suivant) break;
      out.Add(std::to_string(numSegment++) + " " + std::to_string(n->indice) + " " + std::to_string(suivant->indice) +
              " " + marker);
    }
  }

  // A hole without a seed inside it is left out of the list; its segments stay.
  std::vector<t_vect2> graines;
  for (int32_t i = 0; i < nbListes; ++i) {
    const TListePoint& l = *ListeListePoints.GetElement(i);
    if (l.typeListePoints != kListeTrou) continue;
    std::vector<t_vect2> trou;
    for (TNoeudPoint* n = l.TeteListe; n; n = n->NSuivant) trou.push_back(*n->PPoint);
    t_vect2 graine{};
    if (TrouverPointInterieurTrou(trou, graine)) graines.push_back(graine);
  }
  out.Add("");
  out.Add("# holes");
  // This counts the seeds found, which can be fewer than the hole lists.
  out.Add(std::to_string(graines.size()));
  for (size_t h = 0; h < graines.size(); ++h)
    out.Add(std::to_string(h) + " " + reel(graines[h][0], 8) + " " + reel(graines[h][1], 8));

  out.Add("");
  out.Add("# of regional attributes and/or area constraints");
  out.Add("0");
  out.SaveToFile(p_nomFichier);
}

// Works from the triangles already in ListeTriang, so LireTrianglesResultat has to run first. Each
// line gives one triangle its own area limit.
void t_delaunay_ext::GenererFichierArea(const std::string& p_nomFichier, float p_surfaceElemMax,
                                        const t_getCoefAtPoint2DEvent& p_GetCoef) const {
  // The list runs backwards; the file follows the ".ele" order.
  std::vector<const TNoeudTriang*> triangles;
  for (const TNoeudTriang* t = ListeTriang.TeteListe; t; t = t->NSuivant) triangles.push_back(t);
  std::reverse(triangles.begin(), triangles.end());

  TStringList out;
  out.Add(std::to_string(triangles.size()));
  for (size_t k = 0; k < triangles.size(); ++k) {
    const TNoeudTriang& t = *triangles[k];
    const t_vect2& a = *t.TriP1->PPoint;
    const t_vect2& b = *t.TriP2->PPoint;
    const t_vect2& c = *t.TriP3->PPoint;
    const float tiers = 1.0f / 3.0f;
    const t_vect2 g{(a[0] + b[0] + c[0]) * tiers, (a[1] + b[1] + c[1]) * tiers};
    // Without a callback the coefficient stays 1 and each triangle gets the plain limit.
    float coef = 1;
    if (p_GetCoef) p_GetCoef(nullptr, g, 0, coef);
    // The coefficient acts on lengths, so the area is divided by its square: a limit of 10 with a
    // coefficient of 2 gives 2.5.
    out.Add(std::to_string(k) + " " + reel(p_surfaceElemMax / (coef * coef), 4));
  }
  out.SaveToFile(p_nomFichier);
}

// Gives each input point found in the mesh its mesh number in indiceExport, and gathers the
// remaining vertices in a new list of internal points. Input points must have a negative
// indiceExport beforehand, or they are not recognised.
void t_delaunay_ext::LireNoeudsResultat(const std::string& p_nomFichier) {
  TStringList lignes;
  lignes.LoadFromFile(p_nomFichier);
  const int32_t nbSommets = compteEnTete(lignes);

  auto nouveaux = std::make_unique<TListePoint>();
  nouveaux->typeListePoints = kListePointsInternes;
  TNoeudPoint* queue = nullptr;
  int32_t lus = 0;
  // Only vertices with readable coordinates count towards the announced total, so comments and
  // short lines do not use it up.
  for (int32_t i = 1; i < lignes.Count() && lus < nbSommets; ++i) {
    const std::vector<std::string> f = champs(lignes[i]);
    if (f.size() < 5) continue;
    double x = 0, y = 0;
    // A line without coordinates is skipped.
    if (!lireReel(f[1], x) || !lireReel(f[2], y)) continue;
    ++lus;
    const int32_t numero = entierOu(f[0], -1);
    double attribut = 0;
    if (!lireReel(f[3], attribut)) attribut = -1;
    const int32_t marker = entierOu(f[4], -1);
    const t_vect2 p{float(x), float(y)};

    TNoeudPoint* dejaLu = nullptr;
    nouveaux->RechercheNoeudParIndiceExp(numero, dejaLu);
    // When a number repeats one already given to a new point of this reading, the first one is
    // kept.
    if (dejaLu) continue;

    const double entier = std::nearbyint(attribut);
    // The mesher interpolates attributes for the vertices it adds, so one between points 4 and 7
    // may carry 5.5 and is new. The range test comes before the conversion to int32_t, which is
    // undefined for larger values.
    if (std::fabs(attribut - entier) < kToleranceSommet && std::fabs(entier) <= std::numeric_limits<int32_t>::max()) {
      TNoeudPoint* source = ListeListePoints.RechercheNoeudParIndice(int32_t(entier));
      // An interpolated attribute can be whole by chance: halfway between points 4 and 6 it is 5.
      // The position check rejects that case, and the indiceExport check lets a point be claimed
      // by one vertex only.
      if (source && distance_2d(*source->PPoint, p) < kToleranceSommet && source->indiceExport < 0) {
        source->indiceExport = numero;
        source->markerIdPolySource = marker;
        continue;
      }
    }
    // New vertices get indice -1 because they have no input number; AjouterPointsRaffinement
    // recognises their list by that negative value.
    queue = nouveaux->AjouterPt(p, -1, marker, queue);
    queue->indiceExport = numero;
  }
  // A list is added only when it holds a point, so a mesh without new vertices leaves the lists
  // unchanged.
  if (nouveaux->TeteListe) ListeListePoints.ajouter(std::move(nouveaux));
}

// Replaces the triangles with those of the file. Corners are looked up by indiceExport, so the
// points must have received their mesh numbers first. The returned text is empty when no line was
// rejected.
std::string t_delaunay_ext::LireTrianglesResultat(const std::string& p_nomFichier) {
  ListeTriang.SupprimeListe();
  TStringList lignes;
  lignes.LoadFromFile(p_nomFichier);
  const int32_t nbTriangles = compteEnTete(lignes);

  std::vector<TNoeudPoint*> table(size_t(ListeListePoints.RetourneNBPoints()), nullptr);
  ListeListePoints.RemplirListeOrdonneesParIndiceExp(table);
  // A corner number outside the table gives null, which is reported below instead of being read
  // out of bounds.
  auto noeud = [&](int32_t numero) -> TNoeudPoint* {
    return numero >= 0 && size_t(numero) < table.size() ? table[size_t(numero)] : nullptr;
  };

  std::string rapport;
  int32_t faits = 0;
  // The loop ends once the announced number of triangles is inserted, so a closing comment line is
  // not parsed when all of them were good.
  for (int32_t i = 1; i < lignes.Count() && faits < nbTriangles; ++i) {
    // The number, three corners, then any attributes.
    const std::vector<std::string> f = champs(lignes[i]);
    int32_t c[3] = {0, 0, 0};
    bool nombres = f.size() >= 4;
    for (int k = 0; k < 3 && nombres; ++k) nombres = TryStrToInt(f[size_t(k) + 1], c[k]);
    if (!nombres) {
      rapport += "\r\nError";
      continue;
    }
    TNoeudPoint* p1 = noeud(c[0]);
    TNoeudPoint* p2 = noeud(c[1]);
    TNoeudPoint* p3 = noeud(c[2]);
    if (!p1 || !p2 || !p3) {
      rapport += "\r\nTriangle error: " + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
      continue;
    }
    ListeTriang.Inserer(std::make_unique<TNoeudTriang>(p1, p2, p3));
    ++faits;
  }
  return rapport;
}

// For a points-only mesh, vertex numbers are taken to be the input numbers, so no matching by
// position is done. Only the first list is handled, since that case has just one.
void t_delaunay_ext::AffecterIndicesExportPoints() {
  if (ListeListePoints.Count() == 0) return;
  for (TNoeudPoint* n = ListeListePoints.GetElement(0)->TeteListe; n; n = n->NSuivant) {
    n->indiceExport = n->indice;
    n->markerIdPolySource = -1;
  }
}

void t_delaunay_ext::AjouterPointsRaffinement(float p_surfaceElemMax, const t_getCoefAtPoint2DEvent& p_GetCoef) {
  // A triangle this much larger than its local limit gets a point at its centroid.
  constexpr float kMargeAire = 1.2f;
  if (!p_GetCoef) return;
  std::unique_ptr<TListePoint> nouvelle;
  TListePoint* cible = nullptr;
  if (ListeListePoints.Count() > 0) {
    // The last list is reused if it is empty or starts with a negative number, as the lists made
    // by LireNoeudsResultat do. Otherwise a new list is made, so that input lists receive no extra
    // points.
    TListePoint* derniere = ListeListePoints.GetElement(ListeListePoints.Count() - 1);
    if (!derniere->TeteListe || derniere->TeteListe->indice < 0) cible = derniere;
  }
  if (!cible) {
    nouvelle = std::make_unique<TListePoint>();
    nouvelle->typeListePoints = kListePointsInternes;
    cible = nouvelle.get();
  }

  TNoeudPoint* queue = nullptr;
  for (const TNoeudTriang* t = ListeTriang.TeteListe; t; t = t->NSuivant) {
    const t_vect2& a = *t->TriP1->PPoint;
    const t_vect2& b = *t->TriP2->PPoint;
    const t_vect2& c = *t->TriP3->PPoint;
    t_vect2 g{};
    centre_gravite_triangle_2d(a, b, c, g);
    float coef = 1;
    p_GetCoef(nullptr, g, 0, coef);
    // With a limit of 10 and a coefficient of 2 the threshold is 1.2 * 10 / 4 = 3, so a triangle
    // of area 3.5 gets a point and one of 2.8 does not.
    if (aire_triangle_2d(a, b, c) > kMargeAire * p_surfaceElemMax / (coef * coef)) {
      queue = cible->AjouterPt(g, -1, -1, queue);
    }
  }
  // The whole list is renumbered -10, -11, -12 and so on, old points included. Each then has its
  // own number, apart from the shared -1, and can be matched by attribute after the next run.
  int32_t numero = -10;
  for (TNoeudPoint* n = cible->TeteListe; n; n = n->NSuivant) n->indice = numero--;
  if (nouvelle && nouvelle->TeteListe) ListeListePoints.ajouter(std::move(nouvelle));
}

std::string t_delaunay_ext::ConstruireOptionsMailleur(const std::string& p_customParams, bool p_conformingDelaunay,
                                                      int32_t p_RemoveSteinerPointsMode,
                                                      bool p_useMethodeWithFilterAngle, float p_FilterAngleDeg,
                                                      float p_surfaceElemMax, bool p_raffinement,
                                                      bool p_avecFichierArea, bool p_pointsSeuls) const {
  // Custom switches replace all the others; only the refinement letter is added when missing, so
  // "pq30" becomes "pq30r".
  if (!p_customParams.empty()) {
    if (p_raffinement && p_customParams.find('r') == std::string::npos) return p_customParams + "r";
    return p_customParams;
  }
  // Refinement with conforming Delaunay, an angle of 25, mode 1 and an area file gives
  // "-rpDq25.00YYaa".
  std::string s = "-";
  if (p_pointsSeuls) return s;
  if (p_raffinement) s += "r";
  s += "p";
  if (p_conformingDelaunay) s += "D";
  if (p_useMethodeWithFilterAngle) {
    // A negative angle leaves the choice to the mesher with a bare "q", while one near zero is
    // written as an explicit "q0".
    if (p_FilterAngleDeg < 0) s += "q";
    else if (p_FilterAngleDeg < 1e-6f) s += "q0";
    else s += "q" + reel(p_FilterAngleDeg, 2);
  }
  if (p_RemoveSteinerPointsMode == 0) s += "Y";
  else if (p_RemoveSteinerPointsMode == 1) s += "YY";
  // With an area file no number is written, since the limits come from that file. A limit of zero
  // or less adds no area switch.
  if (p_surfaceElemMax > 0) s += p_avecFichierArea ? "aa" : "a" + reel(p_surfaceElemMax, 6);
  return s;
}
