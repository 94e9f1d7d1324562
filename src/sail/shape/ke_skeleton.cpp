// The skeleton's properties, setters, symmetry frame and invalidation.

#include "sail/shape/ke_skeleton.h"

#include <cmath>

#include "foundation/ke_math_double.h"
#include "geometry/ke_polygones_listes.h"
#include "geometry/ke_triangle_repere.h"
#include "geometry/unit_spline.h"
#include "scene/elt3d_complexe.h"
#include "scene/filaire3d.h"

using namespace dbl;

namespace {

// Factors closer than this are the same factor: no rebuild.
constexpr double kEcartFacteurNegligeable = 1e-6;
// Heights closer than this to the foot (0) or the head (1) name those edges.
constexpr double kToleranceHauteurBord = 1e-4;
// Wide enough that the nearest section wins at whatever distance a relative height can give.
constexpr double kToleranceHauteurApprox = 1e10;

}  // namespace

t_skeleton::~t_skeleton() = default;

void t_skeleton::SetInfos_lois(const t_infos_lois&) {}

// ---- Setters

void t_skeleton::SetTriangle(const t_triangle& p_valeur) {
  // Stored without comparing, so setting the same triangle again still costs a full rebuild.
  f_triangle = p_valeur;
  invalider();
}

void t_skeleton::Setcouleur_Squelette(const t_coulRGB& p_valeur) {
  f_couleur_Squelette = p_valeur;
  invalider();
}

void t_skeleton::SetdefaultSailOrientation(float p_valeur) {
  f_defaultSailOrientation = p_valeur;
  invalider();
}

namespace {

// Stores the value and tells whether it differed. The field is written before the setter calls
// invalider, so the rebuild there sees the new value.
template <class T>
bool Changer(T& p_champ, T p_valeur) {
  if (p_champ == p_valeur) return false;
  p_champ = p_valeur;
  return true;
}

bool ChangerFacteur(float& p_champ, float p_valeur) {
  // The comparison is with the stored value, which a negligible step leaves alone, so small steps
  // add up until they pass the threshold. The negated form also makes a NaN count as no change.
  if (!(std::fabs(double(p_champ) - p_valeur) > kEcartFacteurNegligeable)) return false;
  p_champ = p_valeur;
  return true;
}

}  // namespace

void t_skeleton::SetMode_Profil_Sur_Corne(bool p_valeur) {
  if (Changer(f_mode_Profil_Sur_Corne, p_valeur)) invalider();
}
void t_skeleton::SetMode_Profil_Sur_Bordure(bool p_valeur) {
  if (Changer(f_mode_Profil_Sur_Bordure, p_valeur)) invalider();
}
void t_skeleton::SetInterpolationSectionsInduitesSurValeursReelles(bool p_valeur) {
  if (Changer(f_interpolationSectionsInduitesSurValeursReelles, p_valeur)) invalider();
}
void t_skeleton::SetAjouteProfilesInduits(bool p_valeur) {
  if (Changer(f_AjouteProfilesInduits, p_valeur)) invalider();
}
void t_skeleton::SetMethodForNormaleMoyenneZone(int32_t p_valeur) {
  if (Changer(f_MethodForNormaleMoyenneZone, p_valeur)) invalider();
}
void t_skeleton::SetmodeCalculChute(int32_t p_valeur) {
  if (Changer(f_modeCalculChute, p_valeur)) invalider();
}
void t_skeleton::SetHeadPennantLength(float p_valeur) {
  if (Changer(f_HeadPennantLength, p_valeur)) invalider();
}
void t_skeleton::SetRecouvrementMaillageBordure(float p_valeur) {
  if (Changer(f_recouvrementMaillageBordure, p_valeur)) invalider();
}
void t_skeleton::SetRecouvrementMaillageTetiere(float p_valeur) {
  if (Changer(f_recouvrementMaillageTetiere, p_valeur)) invalider();
}
void t_skeleton::SetRecouvrementMaillageGuindant(float p_valeur) {
  if (Changer(f_recouvrementMaillageGuindant, p_valeur)) invalider();
}
void t_skeleton::SetLuffTapeOffset(float p_valeur) {
  if (Changer(f_luffTapeOffset, p_valeur)) invalider();
}
void t_skeleton::SetFacteurPrecisionPolyChute(float p_valeur) {
  if (ChangerFacteur(f_FacteurPrecisionPolyChute, p_valeur)) invalider();
}
void t_skeleton::SetFacteurPrecisionPolyGuindant(float p_valeur) {
  if (ChangerFacteur(f_FacteurPrecisionPolyGuindant, p_valeur)) invalider();
}
void t_skeleton::SetFacteurPrecisionPolyBordure(float p_valeur) {
  if (ChangerFacteur(f_FacteurPrecisionPolyBordure, p_valeur)) invalider();
}
void t_skeleton::SetFacteurPrecisionPolyCorne(float p_valeur) {
  if (ChangerFacteur(f_FacteurPrecisionPolyCorne, p_valeur)) invalider();
}
void t_skeleton::Setfacteur_raideur_surface(float p_valeur) {
  if (ChangerFacteur(f_facteur_raideur_surface, p_valeur)) invalider();
}

void t_skeleton::Set_Proprietes_Coupes(const t_proprietes_coupes& p_proprietes_coupes) {
  // Cuts do not shape the skeleton, so their flags are dropped without running CalculerSquelette.
  f_proprietes_coupes = p_proprietes_coupes;
  invaliderCoupes();
}

void t_skeleton::Set_PointeurListeDroites(const t_listeDroitesSections* p_ptr_liste_droite) {
  // Just the pointer is kept: the list must outlive its use here, and a change made inside it goes
  // unnoticed until this setter is called again.
  f_ptr_listeDroitesSections = p_ptr_liste_droite;
  invaliderCoupes();
}

void t_skeleton::Set_ScaleCoupes(float p_scale) {
  f_ScaleCoupes = p_scale;
  // The scale concerns the displayed cuts; the unscaled ones and their derivatives stay valid.
  f_coupesAffichees_ok = false;
  f_CoupesAffichees_derivee1_ok = false;
  f_CoupesAffichees_derivee2_ok = false;
}

// ---- Sections

int32_t t_skeleton::NbSectionsDeControle() const { return f_SectionsDeControle ? f_SectionsDeControle->Count() : 0; }
int32_t t_skeleton::NbSectionsInduite() const { return f_SectionsInduites ? f_SectionsInduites->Count() : 0; }

t_Profil* t_skeleton::get_sectionDeControle(int32_t p_indice) const {
  // Gives null outside the list, where get_Section would throw EListError. A list not yet created
  // counts as empty and ends here too.
  if (p_indice < 0 || p_indice >= NbSectionsDeControle()) return nullptr;
  return f_SectionsDeControle->get_Section(p_indice);
}

t_Profil* t_skeleton::get_sectionInduite(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= NbSectionsInduite()) return nullptr;
  return f_SectionsInduites->get_Section(p_indice);
}

bool t_skeleton::ProfileBasEnDessousBordure() const {
  // Looks at the first section alone, so the sections must be kept in ascending height. The count
  // is tested first because the lookup gives null on an empty list.
  return NbSectionsDeControle() > 0 && get_sectionDeControle(0)->hauteurGu() < kHauteurMinCourbe;
}

bool t_skeleton::ProfileHautAuDessusCorne() const {
  const int32_t n = NbSectionsDeControle();
  // Compared in double, since as a float the bound would round to exactly 1.
  return n > 0 && double(get_sectionDeControle(n - 1)->hauteurCh()) > kHauteurMaxCourbe;
}

bool t_skeleton::BordureEditable() const { return !ProfileBasEnDessousBordure() && !f_mode_Profil_Sur_Bordure; }

t_vect3 t_skeleton::Pt_Guindant_Spec(float p_hauteurGu) {
  // With the mode on, the position runs over luff and head together, so 1 is the aft head point
  // instead of the forward one.
  return f_mode_Profil_Sur_Corne ? f_Contour->Pt_Guindant_Corne_a(p_hauteurGu) : f_Contour->Pt_Guindant_a(p_hauteurGu);
}

t_vect3 t_skeleton::Pt_Chute_Spec(float p_hauteurCh) {
  // With the mode on, 0 is the tack, where the foot starts, instead of the clew.
  return f_mode_Profil_Sur_Bordure ? f_Contour->Pt_Bordure_Chute_a(p_hauteurCh) : f_Contour->Pt_Chute_a(p_hauteurCh);
}

// Returns a section index, or -1 for none, -2 for the foot and -3 for the head. The two edges are
// tested first, so a section lying at height 0 is reported as -2 and not by its index.
int32_t t_skeleton::ReturnIdSectionControleAtHauteurGu(float p_hauteurGu, bool p_approx) const {
  const double h = p_hauteurGu;
  if (std::fabs(h) < kToleranceHauteurBord) return -2;
  if (std::fabs(h - 1) < kToleranceHauteurBord) return -3;
  const int32_t n = NbSectionsDeControle();
  if (n == 0) return -1;
  // The starting bound doubles as the acceptance limit. With sections at 0.25 and 0.5, asking for
  // 0.3 gives index 0 when approximate and -1 otherwise.
  double meilleur = p_approx ? kToleranceHauteurApprox : kToleranceHauteurBord;
  int32_t id = -1;
  for (int32_t i = 0; i < n; ++i) {
    const double d = std::fabs(double(get_sectionDeControle(i)->hauteurGu()) - h);
    // Strict, so of two sections equally far the lower index is kept.
    if (d < meilleur) {
      meilleur = d;
      id = i;
    }
  }
  return id;
}

// ---- Symmetry frame

void t_skeleton::CalculerRepereSymetrie() {
  const t_triangle& t = f_triangle;
  // The frame is computed whatever this test says; callers who depend on it have to ask
  // SymRefValid.
  f_SymRefValid = SegmentsConfondus3d(t.amure, t.drisse, t.ecoute, t.corne);
  const V3 ref = 0.5 * (of(t.amure) + of(t.ecoute));
  const V3 x = unit(of(t.ecoute) - of(t.amure));
  // Points from the middle of the foot to the middle of the head, so it is not necessarily
  // perpendicular to x. With tack (0,0,0), clew (4,0,0) and head points (0,10,0) and (1,10,0), the
  // origin is (2,0,0) and y about (-0.148, 0.989, 0).
  const V3 y = unit(0.5 * (of(t.drisse) + of(t.corne)) - ref);
  f_SymRef = single(ref);
  f_SymX = single(x);
  f_SymY = single(y);
  // Normalised again because the product of two unit vectors that are not perpendicular is shorter
  // than 1.
  f_SymZ = single(unit(cross(x, y)));
  f_planSym_ok = true;
}

t_vect3 t_skeleton::SymRef() {
  // The first accessor called after an invalidation fills the whole frame, and the others then
  // read it as it stands.
  if (!f_planSym_ok) CalculerRepereSymetrie();
  return f_SymRef;
}
t_vect3 t_skeleton::SymX() {
  if (!f_planSym_ok) CalculerRepereSymetrie();
  return f_SymX;
}
t_vect3 t_skeleton::SymY() {
  if (!f_planSym_ok) CalculerRepereSymetrie();
  return f_SymY;
}
t_vect3 t_skeleton::SymZ() {
  if (!f_planSym_ok) CalculerRepereSymetrie();
  return f_SymZ;
}
bool t_skeleton::SymRefValid() {
  if (!f_planSym_ok) CalculerRepereSymetrie();
  return f_SymRefValid;
}

// ---- Invalidation

void t_skeleton::invaliderCoupes() {
  // Lowers flags and frees nothing: the lists keep their old contents, so the flag has to be
  // checked before a list is read.
  f_coupes_ok = false;
  f_coupes_derivee1_ok = false;
  f_coupes_derivee2_ok = false;
  f_coupesAffichees_ok = false;
  f_CoupesAffichees_derivee1_ok = false;
  f_CoupesAffichees_derivee2_ok = false;
  f_maillage_Coupes_ok = false;
  f_maillage_Coupes_derivee1_ok = false;
  f_maillage_Coupes_derivee2_ok = false;
}

void t_skeleton::invalider() {
  f_maillage_triangle_ok = false;
  f_maillage_Squelette_ok = false;
  f_maillage_SqueletteCMax_ok = false;
  f_maillage_SqueletteCMaxCurve_ok = false;
  f_maillage_SqueletteFrontBackCurve_ok = false;
  f_maillage_SqueletteProfilsInduits_ok = false;
  f_maillage_Coupes_ok = false;
  f_seuilPointSurfaceCarre = -1;
  // The symmetry frame comes from the corners of the triangle, which SetTriangle may just have
  // replaced.
  f_planSym_ok = false;
  f_polygone_guindant_iLt.reset();
  f_polygone_guindant_iLt_ok = false;
  invaliderCoupes();
  // The setters may run before an outline exists.
  if (f_Contour) {
    // -1 is none of the four edge codes, so every edge is invalidated.
    f_Contour->re_calculer(-1);
    // The outline leaves its display meshes to its owner.
    f_Contour->f_maillage_contour_ok = false;
    f_Contour->f_maillage_contour_DansLePlan_ok = false;
  }
  // Comes last, once the flags are down, so that the rebuild does not pick up a stale result. It
  // runs at once, so several changed properties cost one rebuild each.
  CalculerSquelette();
}

void t_skeleton::CreerListesCoupes() {
  // Replaces the six lists with empty ones and frees the earlier ones, so pointers into those die
  // here. The validity flags are not touched; lowering them is the work of invaliderCoupes.
  f_Coupes = std::make_unique<t_liste_polygone_3d>();
  f_Coupes_derivee1 = std::make_unique<t_liste_polygone_3d>();
  f_Coupes_derivee2 = std::make_unique<t_liste_polygone_3d>();
  f_CoupesAffichees = std::make_unique<t_liste_polygone_3d>();
  f_CoupesAffichees_derivee1 = std::make_unique<t_liste_polygone_3d>();
  f_CoupesAffichees_derivee2 = std::make_unique<t_liste_polygone_3d>();
}
