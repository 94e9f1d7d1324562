// The cable element: geometry from its references, own anchorages, mass, report row,
// references used by renaming, DES text and scaling.

#include "scene/cable.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/html_escape.h"
#include "formats/dxf/ke_KwoReportOutput.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "platform/text_basics.h"
#include "platform/text_file.h"
#include "scene/element_rig_outils.h"

namespace {

constexpr float kDiametreMinTube = 0.001f;      // thinner cables show their centre line only
constexpr float kLongueurMinTube = 1e-6f;       // shorter polylines and segments get no ring
constexpr float kProduitVectorielNul = 1e-10f;  // segment along X: the ring starts from Y
// A ring's last node falls on its first to close it, so 11 nodes make 10 sectors of 36 degrees and
// 13 make 12 of 30 degrees.
constexpr int32_t kNoeudsAnneau = 11;
constexpr int32_t kNoeudsAnneauLien = 13;
// Seven parallels leave six steps of 30 degrees between the poles, which is the pi / 6 step in
// AjouterSpheres; change both together.
constexpr int32_t kParallelesSphere = 7;   // from pole to pole
constexpr int32_t kSecteursSphere = 12;
constexpr float kMasseMin = 1e-6f;
constexpr float kDeltaLMin = 1e-6f;

t_vect3 plus(const t_vect3& a, const t_vect3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
t_vect3 moins(const t_vect3& a, const t_vect3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
t_vect3 fois(float k, const t_vect3& a) { return {k * a[0], k * a[1], k * a[2]}; }

// Types 1 and 3 are links: they get the finer ring and, when they have just two points, a sphere
// at each end.
bool estLien(int32_t p_type) { return p_type == 1 || p_type == 3; }

// Lets a companion list be shorter than the list it goes with: a missing entry reads as empty
// text.
std::string ligneOuVide(const TStringList& p_liste, int32_t p_indice) {
  return p_indice >= 0 && p_indice < p_liste.Count() ? p_liste[p_indice] : std::string();
}

// Report numbers: fixed notation, decimals lowered as the magnitude grows.
std::string nombreRapport(double p_valeur, int32_t p_decimales) {
  return ReelToStrChiffres(p_decimales, false, 4, p_valeur, -1, -1, false, false);
}

}  // namespace

// ---- Construction and copy

t_Cable::t_Cable() : t_Cable(std::make_unique<t_pCable>()) {}

t_Cable::t_Cable(std::unique_ptr<t_pCable> p_pCable) : f_pCable(std::move(p_pCable)) {
  if (!f_pCable) f_pCable = std::make_unique<t_pCable>();
  InitialiserCable();
}

t_Cable::~t_Cable() = default;

// The nodes are built in scene coordinates, so the cable is marked as globally placed before
// ReInitFromParams sets its placement.
void t_Cable::InitialiserCable() {
  f_genreElt = CABLE;
  f_genre = "CABLE";
  f_positionnementGlobal = true;
  ReInitFromParams(true);
  SetCentre_local({0, 0, 0});
  SetRayon_Englobant(0);
}

void t_Cable::copie(const t_element3D& p_elt) {
  t_elementABloc::copie(p_elt);
  // Set again after the base copy, because a cable's nodes are in scene coordinates whatever the
  // source was.
  f_positionnementGlobal = true;
}

// ---- Searches and references

void t_Cable::trouve_elements_QelSystem(const std::string& p_Qel_System, ElementRefs& p_liste,
                                        bool p_onlyVisible, bool p_onlyUnlocked) {
  t_ElementRig::trouve_elements_QelSystem(p_Qel_System, p_liste, p_onlyVisible, p_onlyUnlocked);
  if (SameText(f_pCable->f_Qel_System, p_Qel_System) && (!p_onlyVisible || f_aDessiner))
    p_liste.push_back(this);
}

// Adds one entry per cable point, repeats included, and the cable's own name once for each, so
// that the two output lists stay parallel.
void t_Cable::GetRefElementDependants(TStringList& p_liste_refs, bool /*p_recurse*/,
                                      bool p_onlyIfVisible, TStringList* p_liste_nomElemsCorresp) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  for (const std::string& ref : f_pCable->f_listeRefPt.Lines()) {
    p_liste_refs.Add(ref);
    if (p_liste_nomElemsCorresp != nullptr) p_liste_nomElemsCorresp->Add(f_pCable->nom);
  }
}

void t_Cable::GetRefInterneElementDependants(TStringList& p_liste_refsInternes,
                                             bool /*p_recurse*/, bool p_onlyIfVisible) {
  if (p_onlyIfVisible && !f_aDessiner) return;
  // The loop counts the element references, not the internal names, and pads with empty text.
  // Entry i here therefore belongs to the same point as entry i of GetRefElementDependants.
  for (int32_t i = 0; i < f_pCable->f_listeRefPt.Count(); ++i)
    p_liste_refsInternes.Add(ligneOuVide(f_pCable->f_listeRefInternePt, i));
}

void t_Cable::SetNomRefElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  f_pCable->f_listeRefPt.SetStrings(p_index, p_nouveauNom);
}

void t_Cable::SetNomRefInterneElementDependant(int32_t p_index, const std::string& p_nouveauNom) {
  f_pCable->f_listeRefInternePt.SetStrings(p_index, p_nouveauNom);
}

// ---- Geometry

void t_Cable::Recalculer() {
  invalider3D();
  ConstruireMaillage();
}

// Only the first component of p_position counts: it is the distance along the polyline. On a cable
// 10 long, 2 measured from the end becomes 8 from the start. The polyline is that of the last
// build, and an empty one gives the origin.
t_vect3 t_Cable::PointAPositionSurCable(const t_vect3& p_position, bool p_extrapoler,
                                        bool p_depuisFin) {
  const t_polygone_3d& poly = f_pCable->f_listePts;
  if (poly.Count() == 0) return {0, 0, 0};
  float distance = p_position[0];
  if (p_depuisFin) distance = poly.longueur_dev() - distance;
  int32_t indiceAvant = 0;
  return poly.TrouvePointAPos(distance, 0, poly.Count() - 1, indiceAvant, p_extrapoler);
}

// Where point i of the cable is: the named anchorage of the element it refers to (the
// element's origin when it offers none of that name), in scene coordinates; the scene
// origin when no element has the name.
t_vect3 t_Cable::PointReference(t_element3D* p_elem, const std::string& p_nomInterne) {
  if (p_elem == nullptr) return {0, 0, 0};
  // The other element must be current before its anchorages are read. If it is a cable this may
  // start that cable's build, and so come back here; f_enConstruction stops the loop.
  p_elem->Recalculer3DSiNecessaire();
  t_mat44 repere = mat44_identite;
  // When no change of frame can be found, the local point is taken as already being in scene
  // coordinates.
  if (f_scene != nullptr && !f_scene->trouve_chgt_repere_elem(p_elem, f_scene->f_position, repere))
    repere = mat44_identite;
  t_vect3 local{0, 0, 0};
  if (auto* rig = dynamic_cast<t_ElementRig*>(p_elem)) {
    const TStringList& noms = rig->GetNomAncragesInduits();
    for (int32_t k = 0; k < noms.Count(); ++k) {
      // The first matching name wins. If it has no position at the same index, the element's
      // origin stays in use.
      if (!SameText(noms[k], p_nomInterne)) continue;
      const t_liste_vect3& ancrages = rig->GetAncragesInduits();
      if (k < ancrages.Count()) local = ancrages.get_element(k);
      break;
    }
  }
  t_vect3 point;
  TransformerPoint44(repere, local, point);
  return point;
}

void t_Cable::ConstruireMaillage() {
  // A cable that names itself, directly or through other cables, would otherwise build
  // without end; inside its own build it offers no anchorage.
  if (f_enConstruction) return;
  f_enConstruction = true;
  // The destructor lowers the flag however the function is left, including by an exception; a flag
  // left up would block every later build of this cable.
  struct FinConstruction {
    bool& drapeau;
    ~FinConstruction() { drapeau = false; }
  } fin{f_enConstruction};

  invalider3D();
  ViderAncragesInduits();
  t_pCable& bloc = *f_pCable;
  bloc.f_listePts.vider();

  ElementRefs elements;
  TStringList refs, refsInternes;
  GetElementDependants(elements, refs, refsInternes);
  // A null element still adds a point, at the scene origin, so point i of the polyline keeps
  // matching reference i.
  for (int32_t i = 0; i < int32_t(elements.size()); ++i)
    bloc.f_listePts.ajouter(PointReference(elements[size_t(i)], ligneOuVide(refsInternes, i)));

  const int32_t nbPoints = bloc.f_listePts.Count();
  // These must be the first nodes of the mesh: the centre lines below use the polyline index
  // directly as the node index.
  for (int32_t i = 0; i < nbPoints; ++i) Allouer_Noeud(bloc.f_listePts.get_element(i));
  for (int32_t i = 0; i + 1 < nbPoints; ++i) Allouer_maille({i, i + 1});

  if (bloc.f_diametreSection > kDiametreMinTube &&
      bloc.f_listePts.longueur_dev() > kLongueurMinTube)
    AjouterTube();
  // The spheres need exactly two points, so a link running through intermediate points gets only
  // its tube.
  if (estLien(bloc.f_StructureCableType) && bloc.f_diametreSection > kDiametreMinTube &&
      nbPoints == 2)
    AjouterSpheres();
  // Must follow the filling of the polyline, along which the anchorage distances are measured.
  AjouterAncragesPropres();
  f_maillage_Ok = true;
}

// Two rings per segment, each a closed mesh line around the segment's end, and the
// strip of facets between them.
void t_Cable::AjouterTube() {
  const t_pCable& bloc = *f_pCable;
  const float r = bloc.f_diametreSection / 2;
  const int32_t k = estLien(bloc.f_StructureCableType) ? kNoeudsAnneauLien : kNoeudsAnneau;
  const t_vect3 origine{0, 0, 0};

  for (int32_t i = 0; i + 1 < bloc.f_listePts.Count(); ++i) {
    const t_vect3 A = bloc.f_listePts.get_element(i);
    const t_vect3 B = bloc.f_listePts.get_element(i + 1);
    const t_vect3 d = moins(B, A);
    const float longueur = norme_3d(d);
    // Two consecutive references at the same place give a segment with no direction; skipping it
    // avoids dividing by a zero length.
    if (longueur <= kLongueurMinTube) continue;
    const t_vect3 u = fois(1 / longueur, d);
    t_vect3 w;
    // w must be perpendicular to the segment to serve as the ring's first radius. For u = (0, 0,
    // 1) the product with X gives (0, 1, 0). For a segment along X that product vanishes, so Y is
    // used and gives (0, 0, 1). The scaling then brings w to length r.
    produit_vectoriel_3d(u, {1, 0, 0}, w);
    if (norme_3d(w) < kProduitVectorielNul) produit_vectoriel_3d(u, {0, 1, 0}, w);
    w = fois(r / norme_3d(w), w);

    // Noted for each segment because skipped segments add no mesh line; the two rings are then
    // this index and the next, which the facet call depends on.
    const int32_t premiereMaille = f_Mailles.Count();
    for (const t_vect3& centre : {A, B}) {
      std::vector<int32_t> anneau;
      for (int32_t j = 0; j < k; ++j) {
        t_vect3 rayon;
        // Dividing by k - 1 makes the last step a full turn: with k = 11, j = 1 is 36 degrees and
        // j = 10 is 360, back on the first position but as a separate node.
        rotation_autour_axe_3d(origine, u, w, float(2 * std::numbers::pi * j / (k - 1)), rayon);
        anneau.push_back(Allouer_Noeud(plus(centre, rayon)));
      }
      Allouer_maille(anneau);
    }
    faireFacettes_entreMailles(premiereMaille, premiereMaille + 1, false, false, false, false, 0);
  }
}

// A small sphere at each end of a link: seven parallels of 13 nodes from pole to pole,
// with the strips between consecutive parallels.
void t_Cable::AjouterSpheres() {
  const t_pCable& bloc = *f_pCable;
  const float r = bloc.f_diametreSection / 2;
  const t_vect3 s{r, 0, 0};
  const t_vect3 origine{0, 0, 0};
  const t_vect3 axeY{0, 1, 0};
  for (const t_vect3& P : {bloc.f_listePts.premier(), bloc.f_listePts.dernier()}) {
    const int32_t F = f_Mailles.Count();
    for (int32_t q = 0; q < kParallelesSphere; ++q) {
      t_vect3 v = s;
      // The point (r, 0, 0) is turned about Z to set the parallel's height: q = 0 gives -90
      // degrees, a pole on the Y axis, q = 3 the equator and q = 6 the other pole. At the poles
      // the 13 nodes coincide, which keeps all parallels the same size for the strips.
      rotation_axe_z(s, v, float(q * std::numbers::pi / 6 - std::numbers::pi / 2));
      std::vector<int32_t> parallele;
      for (int32_t j = 0; j <= kSecteursSphere; ++j) {
        t_vect3 rayon;
        rotation_autour_axe_3d(origine, axeY, v, float(2 * std::numbers::pi * j / kSecteursSphere),
                               rayon);
        parallele.push_back(Allouer_Noeud(plus(P, rayon)));
      }
      Allouer_maille(parallele);
      // The first parallel has no predecessor to join; with q = 1 the strip links mesh lines F and
      // F + 1.
      if (q > 0) faireFacettes_entreMailles(F + q - 1, F + q, false, false, false, false, 0);
    }
  }
}

void t_Cable::AjouterAncragesPropres() {
  const t_pCable& bloc = *f_pCable;
  // Without any point there is nothing to measure a distance along.
  if (bloc.f_listePts.Count() == 0) return;
  const t_coul4Byte couleurElement{f_couleur.R, f_couleur.G, f_couleur.B, f_couleurAlpha};
  struct Ancrage {
    t_vect3 point;
    t_coul4Byte couleur;
    bool couleurPropre;
  };
  std::vector<Ancrage> ancrages;
  for (int32_t i = 0; i < bloc.listePoints.Count(); ++i) {
    // A missing direction entry means the distance is measured from the start of the cable.
    const bool inverse =
        i < bloc.listeRefPointsInverse.Count() && bloc.listeRefPointsInverse.GET_valeur(i);
    // Extrapolation is allowed, so an anchorage at distance 12 on a cable 10 long is placed 2
    // beyond its end, not held at the last point.
    const t_vect3 Q = PointAPositionSurCable(bloc.listePoints.get_element(i), true, inverse);
    // Every anchorage is offered even without a name, which keeps the offered list in step with
    // listePoints. PointReference of another cable finds it here by name.
    AjouterAncrageInduit(ligneOuVide(bloc.listeNoms, i), Q, mat44_identite);
    const bool couleurPropre = !bloc.AncrageCouleurElement(i);
    // listeCouleurs is indexed only when the block says this anchorage does not take the element's
    // colour.
    ancrages.push_back({Q, couleurPropre ? bloc.listeCouleurs.get_element(i) : couleurElement,
                        couleurPropre});
  }
  for (const Ancrage& a : ancrages)
    AjouterMaillageAncrage(a.point, bloc.f_internalPointSize, a.couleur, a.couleurPropre);
}

// ---- Mass, report

void t_Cable::CalculeMasseEtBarycentre(const t_mat44& p_repere, bool p_IncludeMode,
                                       t_element3D* p_root, float& pv_MasseKG,
                                       t_vect3& pv_BaryCentre) {
  t_ElementRig::CalculeMasseEtBarycentre(p_repere, p_IncludeMode, p_root, pv_MasseKG,
                                         pv_BaryCentre);
  double masse = 0;
  double bary[3] = {0, 0, 0};
  // A hidden cable, or an excluded one when p_IncludeMode is set, gives zero mass and a centre at
  // the origin.
  if (f_aDessiner && !(p_IncludeMode && f_pCable->f_ExcludedFromTrimmingPreProcess)) {
    // Rebuilt unconditionally, so that the lengths follow the present positions of the referenced
    // elements.
    Recalculer();
    const t_polygone_3d& poly = f_pCable->f_listePts;
    for (int32_t i = 0; i + 1 < poly.Count(); ++i) {
      const t_vect3 A = poly.get_element(i);
      const t_vect3 B = poly.get_element(i + 1);
      const double m = double(distance_3d(A, B)) * f_pCable->f_StructureMasseLineaire;
      masse += m;
      // Each segment weighs in at its midpoint. At 0.5 kg/m, the points (0, 0, 0), (2, 0, 0) and
      // (2, 4, 0) give masses 1 and 2, so the centre is at x = (1 + 4) / 3 = 1.667 and y = 4 / 3 =
      // 1.333.
      for (int c = 0; c < 3; ++c) bary[c] += m * (double(A[size_t(c)]) + B[size_t(c)]) / 2;
    }
    // Guards the division for a cable with no length or no linear mass.
    if (masse > kMasseMin)
      for (double& c : bary) c /= masse;
  }
  pv_MasseKG = float(masse);
  pv_BaryCentre = {float(bary[0]), float(bary[1]), float(bary[2])};
}

void t_Cable::ExportToReport(TStringList& p_stringList, bool p_addHeader) {
  const t_pCable& bloc = *f_pCable;
  if (p_addHeader) {
    TStringList entetes;
    for (const char* titre :
         {"ID", "Reference", "Section (m)", "Stiffness (EA) (N)", "Linear mass (kg/m)",
          "Length (m)", "Dock tune mode", "Dock tune value", "Points", "X (m)", "Y (m)", "Z (m)"})
      entetes.Add(titre);
    AjouterEnteteTableauHTML(p_stringList, &entetes, false, nullptr, true);
  }

  // The cells must keep the order and number of the titles above: each branch of the trimming
  // choice adds two, blank when the length change is negligible.
  TStringList cellules;
  cellules.Add(HtmlEscape(GetIdentificateur()));
  cellules.Add(HtmlEscape(bloc.f_StructureCableReference));
  cellules.Add(nombreRapport(bloc.f_diametreSection, 6));
  cellules.Add(nombreRapport(bloc.f_StructureCableStiffnessN, 2));
  cellules.Add(nombreRapport(bloc.f_StructureMasseLineaire, 3));
  // Measured on the last built polyline; the report itself starts no build.
  cellules.Add(nombreRapport(bloc.f_listePts.longueur_dev(), 6));
  if (bloc.f_StructureTrimmingMode == 1) {
    cellules.Add("Load (N)");
    cellules.Add(nombreRapport(bloc.f_StructureTrimmingInitialStressN, 2));
  } else if (std::fabs(bloc.f_StructureTrimmingInitialDeltaL) < kDeltaLMin) {
    cellules.Add("");
    cellules.Add("");
  } else {
    cellules.Add("DeltaL (m)");
    cellules.Add(nombreRapport(bloc.f_StructureTrimmingInitialDeltaL, 6));
  }

  const std::string saut = RetourLigneHTML();
  std::string points, coords[3];
  for (int32_t i = 0; i < bloc.f_listeRefPt.Count(); ++i) {
    points += HtmlEscape(bloc.f_listeRefPt[i]);
    const std::string interne = ligneOuVide(bloc.f_listeRefInternePt, i);
    if (!interne.empty()) points += " / " + HtmlEscape(interne);
    // Each point ends with a line break in its own cell and in the three coordinate cells, even
    // when blank, so that the lines stay level across the row.
    points += saut;
    // The polyline is the last build; a point it does not have yet stays blank.
    for (int c = 0; c < 3; ++c) {
      if (i < bloc.f_listePts.Count())
        coords[c] += nombreRapport(bloc.f_listePts.get_element(i)[size_t(c)], 6);
      coords[c] += saut;
    }
  }
  cellules.Add(points);
  for (const std::string& c : coords) cellules.Add(c);
  AjouterLigneTableauHTML(p_stringList, cellules, true);
}

// ---- DES text, scaling

void t_Cable::LignesDES(TStringList& p_liste) const {
  auto ajouter = [&](const std::string& l) { p_liste.Add(l); };
  const t_pCable& bloc = *f_pCable;
  EcrireLignesDESBloc(bloc, ajouter);
  // The anchorage line is left out when there are none, whereas the anchorage size and the
  // description are written in every case.
  if (bloc.listePoints.Count() > 0) ajouter(bloc.TexteAncragesInduits());
  ajouter("tailleancragesinduits=" + ReelToStrPoint(bloc.f_internalPointSize));
  ajouter(bloc.TexteDescription());
}

// Distances along the cable and drawn sizes are scaled: with factor 2 an anchorage at 3 goes to 6
// and a diameter of 0.02 to 0.04. The polyline is not touched, since ConstruireMaillage fills it
// again from the referenced elements.
void t_Cable::ScaleElem(float p_facteur, t_element3D* p_elemPosFixe) {
  t_ElementRig::ScaleElem(p_facteur, p_elemPosFixe);
  t_pCable& bloc = *f_pCable;
  bloc.f_internalPointSize *= p_facteur;
  bloc.listePoints.EditValues([&](std::vector<t_vect3>& points) {
    for (t_vect3& p : points)
      for (float& c : p) c *= p_facteur;
  });

  bloc.f_diametreSection *= p_facteur;
  ReInitFromParams(true);
}
