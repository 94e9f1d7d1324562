/*
 * Appends DES text blocks to a string list, line by line, and provides the plane and space
 * geometry used to place points. The block writers only add at the end, so the blocks of a group
 * must be written between OuvrirGroupe and FermerGroupe. AjouterTube differs in that it fills a
 * t_pMat and lets t_Mat write it. The crossing functions return false when there is no crossing or
 * the input is degenerate, and then leave their output points untouched.
 */
#include "measure/sheets/des_blocs_prise_cotes.h"

#include <memory>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "platform/string_list.h"
#include "rig/mat.h"
#include "rig/mat_params.h"

namespace des_prise_cotes {

std::string Nombre(double p_valeur) { return ReelToStrPoint(p_valeur); }

void OuvrirGroupe(TStringList& p_lignes, const std::string& p_nom) {
  p_lignes.Add("{REPEREMAT");
  p_lignes.Add("nom=REF_" + p_nom);
  p_lignes.Add("translation=(0,0,0)");
  p_lignes.Add("rotation=(0,0,0)");
  p_lignes.Add("description=(,)");
}

void FermerGroupe(TStringList& p_lignes) {
  // Closes the brace opened by OuvrirGroupe; each group needs exactly one such call.
  p_lignes.Add("}");
  p_lignes.Add("");
}

void AjouterAncrage(TStringList& p_lignes, const std::string& p_nom, const t_vect3& p_position) {
  AjouterAncrageTaille(p_lignes, p_nom, p_position, "0.04", "255,0,0");
}

void AjouterAncrageTaille(TStringList& p_lignes, const std::string& p_nom, const t_vect3& p_position,
                          const std::string& p_taille, const std::string& p_couleur, bool p_visible) {
  p_lignes.Add("[ANCRAGE");
  p_lignes.Add("nom=" + p_nom);
  p_lignes.Add("longueur=(" + p_taille + ")");
  p_lignes.Add("couleur=(" + p_couleur + ")");
  p_lignes.Add("position=(" + Nombre(p_position[0]) + "," + Nombre(p_position[1]) + "," + Nombre(p_position[2]) +
               ")");
  p_lignes.Add("angles=(0,0,0)");
  // The visibility line is written for hidden anchors only.
  if (!p_visible) p_lignes.Add("visible=0");
  p_lignes.Add("]");
  p_lignes.Add("");
}

void AjouterTube(TStringList& p_lignes, const std::string& p_nom, const t_coulRGB& p_couleur, const t_vect3& p_A,
                 const t_vect3& p_B, double p_rayon, const t_optionsTube& p_options) {
  const P3 V = DeVect3(p_B) - DeVect3(p_A);
  const double horizontal = std::sqrt(V.x * V.x + V.z * V.z);
  // The tube's own axis is its z: turned up by the elevation, then about the vertical.
  const double alpha = horizontal > 0 ? std::atan2(-V.z, V.x) : 0;
  // Angles are in radians with y as the vertical. From (0,0,0) to (0,2,0) the elevation is pi/2,
  // so the last angle becomes 0 and the length 2; a tube along x has elevation 0 and is turned by
  // -pi/2.
  const double elevation = std::atan2(V.y, horizontal);
  const float longueur = float(Norme(V));
  const float r = float(p_rayon);

  auto bloc = std::make_unique<t_pMat>();
  bloc->nom = p_nom;
  bloc->teinte = p_couleur;
  bloc->f_RefPt1 = p_options.refPt1;
  bloc->f_RefInternePt1.clear();
  bloc->posi = p_A;
  bloc->angles = {0, float(alpha), float(elevation - std::numbers::pi / 2)};
  bloc->f_sectionsTube.ajouter({r, r, 0});
  bloc->f_sectionsTube.ajouter({r, r, longueur});
  // Both end sections get the same offset, so the tube is shifted sideways by its radius without
  // being tilted.
  const t_vect2 decalage = p_options.sectionsDecalees ? t_vect2{-r, 0} : t_vect2{0, 0};
  bloc->f_OffsetSectionsTube.ajouter(decalage);
  bloc->f_OffsetSectionsTube.ajouter(decalage);
  if (!p_options.nomPointBout.empty()) {
    // The named point lies at the far end, in the tube's own frame, where p_B falls when the
    // sections are not offset.
    bloc->listePoints.ajouter({0, 0, longueur});
    bloc->listeNoms.Add(p_options.nomPointBout);
  }
  t_Mat tube(std::move(bloc));
  tube.Ecrire_DansStringList(p_lignes, "", nullptr, /*p_SaveOnlyVisibleElements=*/false,
                             /*p_includeHiddenMeshes=*/true);
}

void AjouterElementPlacement(TStringList& p_lignes, const std::string& p_nom, const std::string& p_description) {
  p_lignes.Add("[GEOATTACH");
  p_lignes.Add("nom=" + p_nom);
  p_lignes.Add("couleur=(0,0,0)");
  p_lignes.Add("position=(0,0,0)");
  p_lignes.Add("angles=(0,0,0)");
  p_lignes.Add(p_description);
  p_lignes.Add("]");
}

// ---- Geometry

P2 Unitaire(P2 a, P2 p_siNul) {
  const double n = Norme(a);
  // A zero vector has no direction, so the caller chooses what stands for it; a NaN length takes
  // that path as well.
  return n > 0 ? P2{a.x / n, a.y / n} : p_siNul;
}

P3 Unitaire(P3 a, P3 p_siNul) {
  const double n = Norme(a);
  return n > 0 ? P3{a.x / n, a.y / n, a.z / n} : p_siNul;
}

double AireHeron(double a, double b, double c) {
  // s is the half perimeter: sides 3, 4 and 5 give s = 6 and the product 6*3*2*1 = 36, an area of
  // 6.
  const double s = (a + b + c) / 2;
  return Racine(s * (s - a) * (s - b) * (s - c));
}

bool CroisementCercles(P2 p_C1, double p_r1, P2 p_C2, double p_r2, P2& p_gauche, P2& p_droite) {
  const P2 u = p_C2 - p_C1;
  const double d = Norme(u);
  // Rejects circles with a common centre, too far apart, or one inside the other. Tangent circles
  // pass and give the same point twice.
  if (!(d > 0) || d > p_r1 + p_r2 || d < std::fabs(p_r1 - p_r2)) return false;
  // a is the distance from the first centre to the chord and h half the chord. Radii 5 and 5 with
  // centres (0,0) and (6,0) give a = 3 and h = 4, so left is (3,4) and right (3,-4), as seen going
  // from p_C1 to p_C2.
  const double a = (d * d + p_r1 * p_r1 - p_r2 * p_r2) / (2 * d);
  const double h = Racine(p_r1 * p_r1 - a * a);
  const P2 e{u.x / d, u.y / d};
  const P2 pied = p_C1 + a * e;
  const P2 gauche{-e.y, e.x};
  p_gauche = pied + h * gauche;
  p_droite = pied - h * gauche;
  return true;
}

bool CroisementDroiteCercle(P2 p_A, P2 p_u, P2 p_centre, double p_r, P2& p_arriere, P2& p_avant) {
  const P2 u = Unitaire(p_u, P2{});
  if (Norme(u) == 0) return false;
  const P2 w = p_A - p_centre;
  const double b = Scalaire(u, w);
  // With u of length 1 the equation is t² + 2bt + w·w - r² = 0. From (0,0) along x, with centre
  // (5,0) and radius 3, b is -5 and disc 9, giving t = 2 and t = 8. The line is endless, so t may
  // be negative.
  const double disc = b * b - (Scalaire(w, w) - p_r * p_r);
  if (disc < 0) return false;
  const double racine = std::sqrt(disc);
  p_arriere = p_A + (-b - racine) * u;
  p_avant = p_A + (-b + racine) * u;
  return true;
}

bool CroisementPolyligneCercle(const t_polygone_3d& p_poly, P2 p_centre, double p_r, P2& p_point) {
  if (p_poly.Count() < 2) return false;
  t_polygone_2d plan;
  plan.CopyFromPoly3D(p_poly);
  t_vect2 croisement{};
  // The crossing is computed on float coordinates, so the point has single precision only.
  if (!plan.IntersectionCercle(t_vect2{float(p_centre.x), float(p_centre.y)}, croisement, float(p_r))) return false;
  p_point = {croisement[0], croisement[1]};
  return true;
}

bool CroisementSpheresPlan(P3 p_C1, double p_r1, P3 p_C2, double p_r2, P3 p_Q, P3 p_n, P3& p_X1, P3& p_X2) {
  const P3 axe = p_C2 - p_C1;
  const double d = Norme(axe);
  if (!(d > 0)) return false;
  const P3 e = (1 / d) * axe;
  const double a = (d * d + p_r1 * p_r1 - p_r2 * p_r2) / (2 * d);
  // The spheres meet in a circle centred on K, in the plane normal to e, with rho2 its squared
  // radius; a negative value means they do not meet.
  const double rho2 = p_r1 * p_r1 - a * a;
  if (rho2 < 0) return false;
  const P3 K = p_C1 + a * e;
  const P3 n = Unitaire(p_n, P3{});
  const P3 l = Vectoriel(e, n);
  const double nl = Norme(l);
  // nl is the sine of the angle between the two planes. Parallel planes and a null p_n both stop
  // here, which also keeps det, equal to nl squared, from being zero in the division below.
  if (nl < 1e-12) return false;
  // A point of both planes, then the common line against the circle's sphere.
  const double h1 = Scalaire(e, K), h2 = Scalaire(n, p_Q), en = Scalaire(e, n);
  const double det = 1 - en * en;
  const P3 p = ((h1 - h2 * en) / det) * e + ((h2 - h1 * en) / det) * n;
  const P3 ld = (1 / nl) * l;
  const P3 w = p - K;
  const double b = Scalaire(ld, w);
  const double disc = b * b - (Scalaire(w, w) - rho2);
  if (disc < 0) return false;
  const double racine = std::sqrt(disc);
  // The points are ordered along e x n, so exchanging the spheres or reversing the normal
  // exchanges p_X1 and p_X2.
  p_X1 = p + (-b - racine) * ld;
  p_X2 = p + (-b + racine) * ld;
  return true;
}

P3 Tourner(P3 p_P, P3 p_a, double p_theta) {
  const double c = std::cos(p_theta), s = std::sin(p_theta);
  // Rodrigues' rotation: p_a must have length 1, the angle is in radians and the axis passes
  // through the origin, so subtract a pivot point before the call and add it back after.
  return c * p_P + s * Vectoriel(p_a, p_P) + ((1 - c) * Scalaire(p_a, p_P)) * p_a;
}

}  // namespace des_prise_cotes
