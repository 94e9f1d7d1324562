// The 3D measure between named points of the current boat: the names and inner points a
// measure point may take, their positions and the distance and angles between them.

#include <cmath>
#include <numbers>

#include "config/UnitTrimoraSoftware.h"
#include "document/document_projet.h"
#include "document/mesure_3d.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/file_numbers.h"
#include "foundation/ke_math.h"
#include "foundation/ke_rotations.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "scene/cable.h"
#include "scene/element_rig.h"
#include "scene/elt3d_complexe.h"

namespace {

// The angle helpers' results are multiplied by this before they are stored, so a t_anglesMesure
// holds degrees: pi / 2 becomes 90.
constexpr double kDegresParRadian = 180.0 / std::numbers::pi;

// The element's frame from the rig; identity when it is not found.
t_mat44 repereElement(t_bateau& p_bateau, const std::string& p_nom) {
  // The identity is set again after a failed search, so whatever the call left in m is dropped and
  // points pass through the frame unchanged.
  t_mat44 m = mat44_identite;
  if (!p_bateau.Rig()->trouve_chgt_repere(p_nom, mat44_identite, m)) m = mat44_identite;
  return m;
}

// Names and positions are parallel lists matched by index. The origin comes back when the name is
// absent or has no position at its index; since a real point may lie there too, only pv_trouve
// tells the two apart.
t_vect3 ancrageNomme(t_ElementRig& p_element, const std::string& p_interne, bool& pv_trouve) {
  TStringList& noms = p_element.GetNomAncragesInduits();
  t_liste_vect3& points = p_element.GetAncragesInduits();
  const int32_t i = noms.IndexOf(p_interne);
  pv_trouve = i >= 0 && i < points.Count();
  return pv_trouve ? points.get_element(i) : t_vect3{0, 0, 0};
}

}  // namespace

void RemplirPointsInternes(t_bateau* p_bateau, const std::string& p_nom, TStringList& pv_liste) {
  // Emptied before the checks, so without a boat or a rig the caller gets an empty list rather
  // than the previous one.
  pv_liste.Clear();
  if (!p_bateau || !p_bateau->Rig()) return;
  t_element3D* e = p_bateau->Rig()->trouve_element(p_nom, false);
  if (auto* cable = dynamic_cast<t_Cable*>(e)) {
    const t_pCable& p = cable->pCable();
    // A cable point is offered as "reference - inner point"; with reference "A" and no inner point
    // the text is "A - ", trailing space included. GetPositionPointMesure rebuilds this text to
    // find the point again, so both must change together.
    for (int32_t i = 0; i < p.f_listeRefPt.Count(); ++i)
      pv_liste.Add(p.f_listeRefPt.Strings(i) + " - " +
                   (i < p.f_listeRefInternePt.Count() ? p.f_listeRefInternePt.Strings(i) : std::string()));
  }
  if (auto* rig = dynamic_cast<t_ElementRig*>(e)) {
    for (const std::string& n : rig->GetNomAncragesInduits().Lines()) pv_liste.Add(n);
  } else if (!e) {
    // Sails are searched only when the rig has no element of that name, so a rig element hides a
    // sail with the same name.
    if (t_VoileSk* v = p_bateau->liste_voiles().RetourneVoileSuivantIdent(p_nom))
      for (const std::string& n : v->GetNomAncragesInduits().Lines()) pv_liste.Add(n);
  }
}

t_vect3 GetPositionPointMesure(t_bateau* p_bateau, const std::string& p_nom, const std::string& p_interne) {
  const t_vect3 origine{0, 0, 0};
  if (p_nom.empty() || !p_bateau || !p_bateau->Rig()) return origine;
  t_element3D* e = p_bateau->Rig()->trouve_element(p_nom, false);
  if (!e) {
    t_VoileSk* v = p_bateau->liste_voiles().RetourneVoileSuivantIdent(p_nom);
    if (!v) return origine;
    bool trouve = false;
    // A sail's point is returned as stored, without the frame applied to rig elements below; an
    // unknown inner name gives the origin.
    return ancrageNomme(*v, p_interne, trouve);
  }
  if (auto* cable = dynamic_cast<t_Cable*>(e)) {
    const t_pCable& p = cable->pCable();
    for (int32_t i = 0; i < p.f_listeRefPt.Count(); ++i) {
      // Compared as a whole with the text listed by RemplirPointsInternes. If two entries read the
      // same, the first one with a position wins.
      const std::string texte = p.f_listeRefPt.Strings(i) + " - " +
                                (i < p.f_listeRefInternePt.Count() ? p.f_listeRefInternePt.Strings(i) : std::string());
      // A reference point is stored in scene coordinates already.
      if (texte == p_interne && i < p.f_listePts.Count()) return p.f_listePts.get_element(i);
    }
  }
  // Reached by a cable too when no reference text matched. With local still at zero, the result is
  // the origin of the element's frame.
  const t_mat44 repere = repereElement(*p_bateau, e->f_identificateur);
  t_vect3 local = origine;
  if (auto* rig = dynamic_cast<t_ElementRig*>(e)) {
    bool trouve = false;
    local = ancrageNomme(*rig, p_interne, trouve);
  }
  t_vect3 r;
  TransformerPoint44(repere, local, r);
  return r;
}

t_anglesMesure CalculerAnglesMesure(const t_vect3& p_P1, const t_vect3& p_P2, const t_vect3& p_P3,
                                    const t_vect3& p_P4) {
  const t_vect3 U{p_P2[0] - p_P1[0], p_P2[1] - p_P1[1], p_P2[2] - p_P1[2]};
  const t_vect3 V{p_P4[0] - p_P3[0], p_P4[1] - p_P3[1], p_P4[2] - p_P3[2]};
  const t_vect3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  t_anglesMesure r;
  r.angle3D = angle_vecteurs_3d(U, V) * kDegresParRadian;
  // The three axes are passed in cyclic order, the one the angle is named after first, which keeps
  // each triple right-handed.
  r.aX = angle_segments_projetes(X, Y, Z, p_P1, p_P2, p_P3, p_P4) * kDegresParRadian;
  r.aY = angle_segments_projetes(Y, Z, X, p_P1, p_P2, p_P3, p_P4) * kDegresParRadian;
  r.aZ = angle_segments_projetes(Z, X, Y, p_P1, p_P2, p_P3, p_P4) * kDegresParRadian;
  return r;
}

std::string TexteAngleMesure(double p_degres) { return FormatFixedFile(p_degres, 2) + "\u00B0"; }

// Slides pv_premier along the direction onto the plane through p_origine perpendicular to it, then
// measures from there; the caller's point is changed. From (3, 4, 10) with origin (0, 0, 0) and
// direction (0, 0, 2), the point becomes (3, 4, 0) and the distance 5.
double DistanceProjetee2D(t_vect3& pv_premier, const t_vect3& p_origine, const t_vect3& p_direction) {
  t_vect3 d = p_direction;
  const double n = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
  if (n > 0)
    for (float& c : d) c = float(c / n);
  const t_vect3 A = pv_premier, B{A[0] + d[0], A[1] + d[1], A[2] + d[2]};
  bool parallele = true;
  t_vect3 X;
  intersection_droite_plan_normale(A, B, p_origine, d, parallele, X);
  // When the line is reported parallel to the plane, the point stays put and the full 3D distance
  // is returned.
  if (!parallele) pv_premier = X;
  const double dx = double(p_origine[0]) - pv_premier[0], dy = double(p_origine[1]) - pv_premier[1],
               dz = double(p_origine[2]) - pv_premier[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string TexteLongueurMesure(double p_metres) {
  // Without the global settings object, lengths are shown in metres with 3 digits.
  const t_Unite unite = TrimoraSoftware ? TrimoraSoftware->GetUnitLarge() : TU_M;
  const int32_t chiffres = TrimoraSoftware ? TrimoraSoftware->GetDigitsLarge() : 3;
  return ValeurToStrUnite(TU_M, unite, TM_LONGUEUR, p_metres, chiffres, /*p_echelleLongue=*/false) + " " +
         SymboleUnite(unite, TM_LONGUEUR, true, false);
}

TStringList t_documentProjet::NomsPointsMesure() const {
  TStringList noms;
  if (t_bateau* b = GetBateauCourant()) b->FillListeNomAncrages(noms, nullptr);
  return noms;
}

TStringList t_documentProjet::PointsInternesMesure(const std::string& p_nom) const {
  TStringList noms;
  RemplirPointsInternes(GetBateauCourant(), p_nom, noms);
  return noms;
}

t_vect3 t_documentProjet::PositionPointMesure(const std::string& p_nom, const std::string& p_interne) const {
  return GetPositionPointMesure(GetBateauCourant(), p_nom, p_interne);
}

t_documentProjet::t_mesure3D t_documentProjet::CalculerMesure3D(const std::array<t_pointMesure, 4>& p_points) const {
  t_mesure3D r;
  for (size_t n = 0; n < 4; ++n) r.positions[n] = PositionPointMesure(p_points[n].nom, p_points[n].interne);
  // Tested on the name, not the position, because an unnamed point also comes back as the origin.
  auto nomme = [&](size_t n) { return !p_points[n].nom.empty(); };
  const std::array<t_vect3, 4>& P = r.positions;
  if (nomme(0) && nomme(1)) {
    r.avecDistance = true;
    // Signed, second point minus first: from (1, 0, 0) to (4, 4, 0) gives gaps 3, 4, 0 and a
    // distance of 5.
    for (size_t k = 0; k < 3; ++k) r.ecarts[k] = double(P[1][k]) - P[0][k];
    r.distance = std::sqrt(r.ecarts[0] * r.ecarts[0] + r.ecarts[1] * r.ecarts[1] + r.ecarts[2] * r.ecarts[2]);
  }
  // Points 1-2 and 3-4 form the two segments, so one missing name leaves the angles out while the
  // distance can still stand.
  if (nomme(0) && nomme(1) && nomme(2) && nomme(3)) {
    r.avecAngles = true;
    r.angles = CalculerAnglesMesure(P[0], P[1], P[2], P[3]);
  }
  return r;
}
