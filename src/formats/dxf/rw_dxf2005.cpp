// The drawing model: facet lists, entities, blocks, instances, colours and boxes.

#include "formats/dxf/rw_dxf2005.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "foundation/text_case.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "platform/text_basics.h"

namespace {

// Two points of a polyline are the same point when each coordinate differs by less
// than this and they are nearer than the square root of kDoublonDistanceCarre.
constexpr float kDoublonEcart = 1e-5f;
// This is the stricter test, a distance of 1e-10: points 1e-6 apart on one axis pass the
// coordinate test, but their squared distance of 1e-12 keeps them distinct.
constexpr float kDoublonDistanceCarre = 1e-20f;

// The box must already hold valid bounds, since there is no value for an empty one; callers start
// it from a first point or box.
void etendre(t_vect3& pv_min, t_vect3& pv_max, const t_vect3& p) {
  for (size_t c = 0; c < 3; ++c) {
    pv_min[c] = std::min(pv_min[c], p[c]);
    pv_max[c] = std::max(pv_max[c], p[c]);
  }
}

// Box of a point list; false when it is empty.
bool boitePoints(const std::vector<t_vect3>& p_points, t_vect3& pv_min, t_vect3& pv_max) {
  if (p_points.empty()) return false;
  pv_min = pv_max = p_points.front();
  for (const t_vect3& p : p_points) etendre(pv_min, pv_max, p);
  return true;
}

// Adds a box to a running union.
void unir(bool& pv_trouve, t_vect3& pv_min, t_vect3& pv_max, const t_vect3& p_min, const t_vect3& p_max) {
  // The first box is copied because the outputs hold nothing meaningful until then.
  if (!pv_trouve) {
    pv_min = p_min;
    pv_max = p_max;
    pv_trouve = true;
    return;
  }
  etendre(pv_min, pv_max, p_min);
  etendre(pv_min, pv_max, p_max);
}

}  // namespace

// ---- Facet lists

void t_liste_facette::get_element(int32_t p_indice, t_facette& pv_facette) const {
  if (p_indice >= 0 && p_indice < Count()) pv_facette = f_items[size_t(p_indice)];
}

void t_liste_facette::supprimer(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

const t_liste_facette* t_liste_liste_facette::get_element(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) return nullptr;
  return f_items[size_t(p_indice)].get();
}

t_liste_facette* t_liste_liste_facette::get_element(int32_t p_indice) {
  // The object is not const here, so casting away the const added for the shared lookup is
  // legitimate, and the bounds test stays in one place.
  return const_cast<t_liste_facette*>(std::as_const(*this).get_element(p_indice));
}

void t_liste_liste_facette::supprimer(int32_t p_indice) {
  if (p_indice >= 0 && p_indice < Count()) remove(p_indice);
}

// ---- Entities

t_elementDxf2005::t_elementDxf2005() = default;
// Defined here because deleting the nested insert needs the full t_instanceBloc, which is only
// declared where the header defines this class.
t_elementDxf2005::~t_elementDxf2005() = default;

// The polyline is built anew on each call and belongs to the caller, so it follows later changes
// to the entity's points and parameters.
std::unique_ptr<t_polygone_3d> t_elementDxf2005::PolyligneCourbe() const {
  switch (f_fonction) {
    case F_CIRCLE2005: return Cercle3dCentrePoint(f_pt1, f_pt2, f_pt4);
    case F_ARC2005: return ArcCentreDebutFin3d(f_pt1, f_pt2, f_pt3, f_pt4);
    case F_ELLIPSE2005: return Ellipse3dDxf(f_pt1, f_pt2, f_pt4, f_param1, f_param2, f_param3);
    default: return nullptr;
  }
}

bool t_elementDxf2005::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
  switch (f_fonction) {
    case F_LINE2005:
      pv_min = pv_max = f_pt1;
      etendre(pv_min, pv_max, f_pt2);
      return true;
    case F_POINT2005:
      pv_min = pv_max = f_pt1;
      return true;
    case F_POLYLINE2005:
      return f_listePoint && boitePoints(f_listePoint->Items(), pv_min, pv_max);
    case F_CIRCLE2005:
    case F_ARC2005:
    case F_ELLIPSE2005:
      // The result is used without a null test, so a kind listed here also needs its branch in
      // PolyligneCourbe.
      return boitePoints(PolyligneCourbe()->Items(), pv_min, pv_max);
    case F_TEXT2005:
    case F_INSTANCEBLOC2005:
      break;
  }
  return false;
}

void t_elementDxf2005::supprimerDoublons() {
  if (f_fonction != F_POLYLINE2005 || !f_listePoint) return;
  f_listePoint->EditValues([&](std::vector<t_vect3>& points) {
    auto doublon = [](const t_vect3& a, const t_vect3& b) {
      float d2 = 0;
      for (size_t c = 0; c < 3; ++c) {
        const float e = a[c] - b[c];
        // Written as a negation so that a NaN coordinate counts as different and the point is
        // kept.
        if (!(std::fabs(e) < kDoublonEcart)) return false;
        d2 += e * e;
      }
      return d2 < kDoublonDistanceCarre;
    };
    // Each point is compared with all later ones, not just its neighbour, so the time grows with
    // the square of the count. A final point that repeats the first is removed as well.
    for (int32_t i = 0; i + 1 < int32_t(points.size()); ++i) {
      int32_t j = i + 1;
      while (j < int32_t(points.size())) {
        if (!doublon(points[size_t(i)], points[size_t(j)])) {
          ++j;
          continue;
        }
        // The next point slides into place j, so j is not advanced. With A, B, A, C, removing
        // index 2 brings C from 3 to 2.
        points.erase(points.begin() + j);
        if (!f_listeFacette) continue;
        // References to the removed point go to the one kept, and higher indices drop by one. As j
        // is at least 1, the −1 of an unused corner is left alone.
        auto renumeroter = [i, j](int32_t& id) {
          if (id == j) id = i;
          else if (id > j) --id;
        };
        f_listeFacette->EditValues([&](std::vector<t_facette>& facettes) {
          for (size_t k = 0; k < facettes.size();) {
            t_facette& f = facettes[k];
            renumeroter(f.id1);
            renumeroter(f.id2);
            renumeroter(f.id3);
            renumeroter(f.id4);
            // With i = 0 and j = 2, the triangle 0, 1, 2 becomes 0, 1, 0 and is dropped. A face
            // with a fourth corner is kept even when two of its corners merge.
            const bool triangleAplati = f.id4 == -1 && (f.id1 == f.id2 || f.id2 == f.id3 || f.id1 == f.id3);
            if (triangleAplati) facettes.erase(facettes.begin() + std::ptrdiff_t(k));
            else ++k;
          }
        });
      }
    }
  });
}


// ---- Blocks and instances

bool t_blocDxf2005::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
  bool trouve = false;
  for (const auto& e : f_items) {
    t_vect3 mn, mx;
    // mn and mx are read only after a true result, as an entity without a box leaves them unset.
    if (e && e->GetRange(mn, mx)) unir(trouve, pv_min, pv_max, mn, mx);
  }
  return trouve;
}

// For an original, f_bloc is just a view of the owned block and must not be deleted or redirected.
// Otherwise it stays null until someone sets it, and GetRange then returns false.
t_instanceBloc::t_instanceBloc(bool p_isBlocOriginal) : f_isBlocOriginal(p_isBlocOriginal) {
  if (f_isBlocOriginal) {
    f_blocPossede = std::make_unique<t_blocDxf2005>();
    f_bloc = f_blocPossede.get();
  }
}

t_instanceBloc::~t_instanceBloc() = default;

bool t_instanceBloc::GetRange(t_vect3& pv_min, t_vect3& pv_max) const {
  return f_bloc && f_bloc->GetRange(pv_min, pv_max);
}

t_instanceBloc* t_listeInstanceBloc::FindInstanceBloc(const std::string& p_identificateurBloc) const {
  const std::string cherche = Trim(p_identificateurBloc);
  for (const auto& instance : f_items)
    if (instance && instance->f_bloc && AnsiSameText(Trim(instance->f_bloc->f_identificateur), cherche))
      return instance.get();
  return nullptr;
}

t_blocDxf2005* t_listeInstanceBloc::FindBloc(const std::string& p_identificateurBloc) const {
  t_instanceBloc* instance = FindInstanceBloc(p_identificateurBloc);
  return instance ? instance->f_bloc : nullptr;
}

// ---- The drawing

t_fichierDxf2005::t_fichierDxf2005() {
  // The default block must be added first: code that fills a drawing reaches it as entry 0.
  auto defaut = std::make_unique<t_instanceBloc>(true);
  defaut->f_identificateur = "INST_DEFAULT_BLOC";
  defaut->f_bloc->f_identificateur = "DEFAULT_BLOC";
  f_listeBloc.Ajouter(std::move(defaut));
}

// The inserts go first: they refer to the blocks the block list owns.
t_fichierDxf2005::~t_fichierDxf2005() {
  f_listeInstanceBloc.vider();
  f_listeBloc.vider();
}

bool t_fichierDxf2005::GetRange(t_vect3& p_min, t_vect3& p_max) const {
  bool trouve = false;
  for (const auto& instance : f_listeBloc.Items()) {
    t_vect3 mn, mx;
    if (instance && instance->GetRange(mn, mx)) unir(trouve, p_min, p_max, mn, mx);
  }
  // The union leaves the outputs unset when no block has a box, so they are given a defined value
  // here.
  if (!trouve) p_min = p_max = t_vect3{0, 0, 0};
  return trouve;
}

bool t_fichierDxf2005::resoudreCouleur(int32_t p_colorIndex, const std::string& p_layer, int32_t& pv_numero) const {
  pv_numero = p_colorIndex;
  if (p_colorIndex != kDxfCouleurParCalque) return true;
  for (int32_t i = 0; i < f_liste_Layers.Count(); ++i) {
    if (!AnsiSameText(f_liste_Layers.Strings(i), p_layer)) continue;
    // Layer names and colour numbers are parallel lists; a layer without a colour entry is treated
    // like an unknown one. The number left in pv_numero is then not to be used.
    if (i >= f_listeColor.Count()) return false;
    pv_numero = f_listeColor.get_valeur(i);
    return true;
  }
  return false;
}

void t_fichierDxf2005::SetCoulElementDXF(int32_t p_colorIndex, t_elementDxf2005& p_element) const {
  int32_t n;
  if (!resoudreCouleur(p_colorIndex, p_element.f_layer, n)) return;
  // The sign carries visibility and the magnitude the colour: −7 hides the element but still gives
  // it colour 7. A magnitude above 255, such as 300, falls back to number 0.
  p_element.f_visible = n >= 0;
  const int64_t numero = std::llabs(int64_t(n));  // |INT32_MIN| does not fit an int32
  p_element.f_color = CouleurACI(numero > 255 ? 0 : int32_t(numero));
}

void t_fichierDxf2005::SetCoulInstanceDXF(int32_t p_colorIndex, t_instanceBloc& p_instanceBloc) const {
  int32_t n;
  // An unresolved layer leaves the visibility as it was.
  if (!resoudreCouleur(p_colorIndex, p_instanceBloc.f_layer, n)) return;
  p_instanceBloc.f_visible = n >= 0;
}

// ---- Names

std::string NomValideDXF2005(const std::string& p_nom, bool p_blancsEnSoulignes) {
  std::string nom = p_nom;
  for (char& c : nom) {
    switch (c) {
      case '<': case '>': case '/': case '\\': case ':': case ';': case '?': case '*': case '|': case '=':
      case '\'': case '"':
        c = ' ';
        break;
      default:
        break;
    }
    // Coming after the replacement, this also catches the blanks just made: "a/b c" gives "a_b_c",
    // or "a b c" when not asked. The length is kept, but different names can become equal, as
    // "a/b" and "a:b" do.
    if (p_blancsEnSoulignes && c == ' ') c = '_';
  }
  return nom;
}
