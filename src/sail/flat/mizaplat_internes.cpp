// The internal lines of a panel (drawn lines, cuts, yarns and yarn tapes) laid stretch by
// stretch, the cleaning of the yarn tapes, and the marks of the single internal nodes.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/scalar_lists.h"
#include "foundation/text_case.h"
#include "geometry/ke_polygones_2d.h"
#include "geometry/ke_polygones_3d.h"
#include "geometry/ke_polygones_routines.h"
#include "geometry/ke_polygones_routines_3d.h"
#include "sail/flat/mizaplat.h"

namespace {

constexpr float kSeuilDoublonsContourProjete = 0.00000001f;
constexpr float kAnglePointesContourProjete = 0.034906585f;  // 2 degrees
// This is held against squared distances, so two points merge when they lie closer than about
// 0.000316.
constexpr float kDistanceCarreePointsConfondus = 0.0000001f;
constexpr float kPiInternes = 3.14159265358979f;
// A margin at or below this counts as none. The outline then gets no margin unless the mesh forces
// one, and a forced one is kMargeForcee.
constexpr float kMargeSignificative = 0.001f;
constexpr float kMargeForcee = 0.003f;
constexpr float kElargissementCadreContour = 0.001f;
constexpr float kElargissementCadreMarge = 0.002f;
constexpr float kPartCadreContourExportCST = 0.05f;
// A crossing is pulled this far back inside, and kept only farther than this from its
// inside neighbour, on a segment at least this long.
constexpr float kRetraitCroisement = 0.001f;
// Must stay above kRetraitCroisement: the crossing is pulled back by 0.001 after this test, so at
// least about 0.0005 is left between it and its inside neighbour.
constexpr float kCroisementMin = 0.0015f;
constexpr float kSegmentCroisementMin = 0.00001f;
constexpr float kDiviseurCordeReef = 5000;
constexpr float kSeuilDoublonsTapes = 0.0001f;
constexpr float kReductionLargeurTape = 0.0001f;
// Mark figures: the stub of a cut arm, and the pulling of a figure's corners.
constexpr float kPartMoignonCroix = 0.2f;
constexpr float kFacteurTirageCoin = 0.75f;
// tirerCoin tests this before each reduction, so the last one may go below it: 0.75 to the power 8
// is 0.1001, still above 0.1, and a ninth step gives 0.0751.
constexpr float kFacteurTirageMin = 0.1f;

constexpr int32_t kTipeTrace = 3;
constexpr int32_t kTipeMarquage = 4;
constexpr int32_t kModePlain = 1;
constexpr int32_t kModeFinLigne = 5;
constexpr int32_t kTipeCoupeInterne = 8;

bool contientTexte(const std::string& texte, const std::string& motif) {
  return texte.find(motif) != std::string::npos;
}

// P2's near-coincident pairs lose the point that turns least, then P2 is closed.
void nettoyerContourProjete(t_polygone_2d& P2) {
  P2.retirer_doublons_consecutif(kSeuilDoublonsContourProjete, /*p_gardeCoin=*/false,
                                 /*p_conserveExtremiteEnPriorite=*/false);
  P2.retirerPointes(kAnglePointesContourProjete, /*p_conservePointesNaturelles=*/true);
  int32_t j = 0;
  // Count is read again on each turn because points are removed on the way. After a removal j
  // stays put, so the new pair formed at j is tested too.
  while (j <= P2.Count() - 2) {
    if (distance_carre_2d(P2.get_element(j + 1), P2.get_element(j)) < kDistanceCarreePointsConfondus) {
      // The later point of the pair goes first if it turns by less than 45 degrees, otherwise the
      // earlier one. When both are real corners the pair is kept and the walk moves on.
      if (std::fabs(P2.AngleAuPoint(j + 1, /*p_sauteFin=*/true, /*p_polyFerme=*/true)) < kPiInternes / 4)
        P2.supprimer_element(j + 1);
      else if (std::fabs(P2.AngleAuPoint(j, /*p_sauteFin=*/true, /*p_polyFerme=*/true)) < kPiInternes / 4)
        P2.supprimer_element(j);
      else
        ++j;
    } else {
      ++j;
    }
  }
  // The first point is repeated at the end only when the ends are apart, so an outline that is
  // already closed gets no duplicate. An outline of one point stays as it is.
  if (P2.Count() > 0 && distance_carre_2d(P2.dernier(), P2.premier()) > kDistanceCarreePointsConfondus)
    P2.Ajouter(P2.premier());
}

// The filter "plan type:zone ident:zone" of a line; other forms let every panel through.
bool filtreAdmetPanneau(const std::string& p_filtre, int32_t p_typePlan, const std::string& p_identZone,
                        int32_t p_z) {
  if (p_filtre.empty()) return true;
  TStringList parties;
  StrToStringList(p_filtre, ":", parties);
  // With three parts, "2:A:*" admits plan type 2 in zone ident A whatever the zone number. The
  // plan type takes no wildcard, unlike the two other parts.
  if (parties.Count() != 3) return true;
  return parties.Strings(0) == std::to_string(p_typePlan) &&
         (parties.Strings(1) == p_identZone || parties.Strings(1) == "*") &&
         (parties.Strings(2) == std::to_string(p_z) || parties.Strings(2) == "*");
}

// The layer of a mark by its node attribute.
std::string layerDeMarque(int32_t p_attribut) {
  switch (p_attribut) {
    case 1: return "Slide";
    case 2: return "ReefEyelet";
    case 3: return "Telltale";
    case 4: return "RecoveryPatch";
    default: return std::string();
  }
}

// A frame moved from that of a towards that of b by the ratio, not normalised.
t_repereLocal repereInterpole(const t_repereLocal& a, const t_repereLocal& b, float rho) {
  // Ratio 0 gives the frame a and ratio 1 the frame b. The same ratio places the point between its
  // two nodes, so frame and point move together.
  t_repereLocal r;
  for (int32_t c = 0; c < 3; ++c) {
    r.N[c] = a.N[c] + rho * (b.N[c] - a.N[c]);
    r.U[c] = a.U[c] + rho * (b.U[c] - a.U[c]);
    r.V[c] = a.V[c] + rho * (b.V[c] - a.V[c]);
  }
  return r;
}

// One figure corner pulled in towards the centre while it lies outside.
struct CoinMarque {
  t_vect2 p{};
  bool dedans = false;
};

// Tries the full offset s, then 0.75 s, 0.5625 s and so on, at most nine reductions. If all of
// them fall outside, the corner becomes the centre and dedans stays false, so a caller can either
// draw p as it is or leave the corner out.
CoinMarque tirerCoin(const t_polygone_2d& contour, float x, float y, float s, float sx, float sy) {
  float f = 1;
  CoinMarque c{{x + sx * s, y + sy * s}, false};
  c.dedans = contour.est_interieur(c.p);
  while (!c.dedans && f > kFacteurTirageMin) {
    f *= kFacteurTirageCoin;
    c.p = {x + sx * s * f, y + sy * s * f};
    c.dedans = contour.est_interieur(c.p);
  }
  if (!c.dedans) c.p = {x, y};
  return c;
}

}  // namespace

// ---- Internal lines ---------------------------------------------------------------------

namespace {

// The working data of one panel's internal lines.
struct PoseLignes {
  t_mizaplat& miza;
  t_contexteDeveloppement& ctx;
  const t_3dAdevelopper& m;
  t_donneesInternes& d;
  std::unique_ptr<t_polygone_2d> P2, PM, PC, CL;
  // Not owned: points either to the enlarged outline held by the context or to CL, so CL must live
  // as long as this is read.
  const t_polygone_2d* CA = nullptr;
  t_cadre B1{}, B2{};
  float marge = 0;
  bool seamToSeam = false;

  // A node without its own normal takes the panel's normal d.N, so d.N must be set before the
  // first call.
  t_vect3 normale(int32_t i) const {
    return i < m.f_normales_noeuds_internes.Count() ? m.f_normales_noeuds_internes.get_element(i) : d.N;
  }
  // The point is projected in the same local frame R that is handed on for the triangles, with the
  // common origin d.O. Mixing two frames here would compare coordinates that do not belong
  // together.
  t_vect2 placer(const t_vect3& P, const t_repereLocal& R) const {
    return miza.trouve_coord_point_interne(P, ProjectionDansRepere(P, d.O, R.N, R.U, R.V), ctx.r, ctx.Aprime,
                                           ctx.Bprime, d.O, R.N, R.U, R.V, d.T, ctx.ajustementSeamToSeam,
                                           /*p_sensDevTriangle=*/true, seamToSeam, ctx.symetrique);
  }
};

// Fills both s and the context's internal data. PoserMarquesNoeudsInternes later reads O, N, T and
// noeudUtilise from there, so the lines have to be laid before the marks.
void preparerPoseLignes(PoseLignes& s) {
  const t_3dAdevelopper& m = s.m;
  t_donneesInternes& d = s.d;
  // One flag per internal node, all cleared for this panel. A flag is raised when a line uses the
  // node, and a node still at 0 is a candidate for a mark of its own.
  d.noeudUtilise.assign(size_t(m.f_noeuds_internes.Count()), 0);
  d.nettoyerTapes = false;
  // The origin is the seam node named by the first record of row r, or the space origin when the
  // row is absent or empty.
  const t_liste_Infopoint* rangeeA = m.f_Mailles_coutures.GetMaille(s.ctx.r);
  d.O = rangeeA && rangeeA->Count() > 0 ? m.f_Noeuds_coutures.get_element(rangeeA->get_element(0).numero)
                                        : origine_3d;
  // World axes serve as the projection frame unless the context asks for one fitted to the
  // outline.
  d.U = {1, 0, 0};
  d.V = {0, 1, 0};
  d.N = {0, 0, 1};
  t_polygone_3d contour3d;
  for (const t_PtContour& pt : s.ctx.contour.Items()) contour3d.Ajouter(pt.coord3d);
  if (s.ctx.useRepereLocalProjection) contour3d.FindRepereProjectionLocale(d.U, d.V, d.N);
  s.P2 = ProjeterPoly3dSurPlan2d(contour3d, d.O, d.U, d.V, d.N);
  nettoyerContourProjete(*s.P2);

  s.CL = s.ctx.laize->GetPolyContourType1Mode1(nullptr);
  s.CA = s.ctx.contourAugmente ? s.ctx.contourAugmente.get() : s.CL.get();
  s.marge = s.ctx.marge;
  // A margin of 0.005 gives PM at 0.005, a margin of 0 with the forced flag gives PM at 0.003, and
  // otherwise PM is a copy of P2. PM is filled in all three cases because yarns are tested against
  // it even without a margin.
  const bool avecMarge = s.marge > kMargeSignificative || m.f_forceUtilisationContourAvecMarge;
  if (s.marge > kMargeSignificative)
    s.PM = s.P2->get_polygone_marge(s.marge, /*p_interieur=*/false, /*p_polyFerme=*/true);
  else if (m.f_forceUtilisationContourAvecMarge)
    s.PM = s.P2->get_polygone_marge(kMargeForcee, /*p_interieur=*/false, /*p_polyFerme=*/true);
  else
    s.PM = t_liste_vect2::copie<t_polygone_2d>(*s.P2);

  s.B1 = s.P2->Cadre(true);
  // The diagonal is taken before the box is enlarged: a 3 by 4 outline gives T = 5. The
  // localisation scales its tolerances from it, here 0.000005 for a point lying on a seam node.
  d.T = std::sqrt(s.B1.hauteur * s.B1.hauteur + s.B1.largeur * s.B1.largeur);
  // The boxes only sift points ahead of the exact polygon test. The enlargement keeps rounding
  // from rejecting a point on the edge that the polygon test should decide.
  ElargirCadre(s.B1, kElargissementCadreContour);
  if (avecMarge) {
    s.B2 = s.PM->Cadre(true);
    ElargirCadre(s.B2, kElargissementCadreMarge);
  } else {
    // PM is a copy of P2 in this case, so the same box serves both.
    s.B2 = s.B1;
  }
  if (m.f_modeExportCST)
    s.PC = s.P2->get_polygone_marge((s.B1.largeur + s.B1.hauteur) / 2 * kPartCadreContourExportCST,
                                    /*p_interieur=*/false, /*p_polyFerme=*/true);
  s.seamToSeam = s.ctx.seamToSeam[0] != nullptr || s.ctx.seamToSeam[1] != nullptr;
}

// One internal line k laid on the panel.
void poserLigneInterne(PoseLignes& s, int32_t k) {
  const t_3dAdevelopper& m = s.m;
  t_donneesInternes& d = s.d;
  const t_liste_Infopoint* ligne = m.f_mailles_internes.GetMaille(k);
  if (!ligne) return;
  const int32_t nbNoeuds = m.f_noeuds_internes.Count();
  // Records naming no node are skipped with their densities.
  std::vector<t_infoPoint> recs;
  // Only records with a valid node number enter recs, so the node and flag accesses below need no
  // further range check.
  recs.reserve(size_t(ligne->Count()));
  for (const auto& info : ligne->Items())
    if (info && info->numero >= 0 && info->numero < nbNoeuds) recs.push_back(*info);

  const std::string ident =
      k < m.f_Ident_Mailles_internes.Count() ? m.f_Ident_Mailles_internes.Strings(k) : std::string();
  const std::string filtre = k < m.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Count()
                                 ? m.f_FiltrePanneauPourAjoutMarquage_mailles_internes.Strings(k)
                                 : std::string();
  if (!filtreAdmetPanneau(filtre, s.ctx.typePlan, s.ctx.identZone, s.ctx.z)) {
    // A line refused by the filter still claims its nodes. Without this they would pass for single
    // nodes and each could receive a mark on this panel.
    for (const t_infoPoint& r : recs) d.noeudUtilise[size_t(r.numero)] = 1;
    return;
  }
  const std::string identMin = AnsiLowerCase(ident);
  const bool tape = contientTexte(identMin, "yarntape");
  const bool yarn = tape || contientTexte(identMin, "yarn");
  const bool reference = contientTexte(identMin, "#refpt#");
  bool garder = true;
  // With the patch "A", only yarns whose ident contains "yarn_a_layout" are kept. A yarn that is
  // not kept is still walked, so its nodes are flagged, but nothing is laid for it.
  if (yarn && !s.ctx.yarnPatch.empty())
    garder = contientTexte(identMin, "yarn_" + AnsiLowerCase(s.ctx.yarnPatch) + "_layout");
  // Yarns may run into the margin and are tested against PM with its box. Other lines stop at P2
  // unless the mesh forces the margin outline.
  const bool testAvecMarge = yarn || m.f_forceUtilisationContourAvecMarge;
  const t_polygone_2d& contourTest = testAvecMarge ? *s.PM : *s.P2;
  const t_cadre& cadreTest = testAvecMarge ? s.B2 : s.B1;
  const bool exportSansIntersection = m.f_modeExportCST && !m.f_ForceInterSectionElemInterneContour;
  const int32_t idSection =
      k < m.f_idSection_mailles_internes.Count() ? m.f_idSection_mailles_internes.get_valeur(k) : -1;
  if (tape) d.nettoyerTapes = true;

  const int32_t n = int32_t(recs.size());
  std::vector<t_vect3> noeuds(static_cast<size_t>(n));
  t_polygone_2d projete;
  std::vector<uint8_t> dedans(size_t(n), 0);
  for (int32_t j = 0; j < n; ++j) {
    noeuds[size_t(j)] = m.f_noeuds_internes.get_element(recs[size_t(j)].numero);
    // Projected in the panel's frame, the one P2 was built in, and not in the node's local frame:
    // this position only serves the tests against the outline.
    const t_vect2 q = ProjectionDansRepere(noeuds[size_t(j)], d.O, d.N, d.U, d.V);
    projete.Ajouter(q);
    // Reference points count as inside everywhere. A tape with a known section goes by its panel
    // number alone, so it is wholly inside or wholly outside. The rest is decided by geometry.
    if (reference)
      dedans[size_t(j)] = 1;
    else if (tape && idSection >= 0)
      dedans[size_t(j)] = idSection == s.ctx.z;
    else
      dedans[size_t(j)] = PointDansCadre(cadreTest, q) && contourTest.est_interieur(q);
  }
  if (m.f_modeExportCST && s.PC) {
    // Points between the first two inside runs get a second chance against a wider outline.
    int32_t debut1 = 0;
    while (debut1 < n && !dedans[size_t(debut1)]) ++debut1;
    int32_t fin1 = debut1;
    while (fin1 < n && dedans[size_t(fin1)]) ++fin1;
    int32_t debut2 = fin1;
    while (debut2 < n && !dedans[size_t(debut2)]) ++debut2;
    // With flags 1 1 0 0 1 1, points 2 and 3 are tested again against PC, and the line stays in
    // one piece if both fall inside it. Without a second inside run nothing changes, so a tail
    // that leaves the panel stays outside.
    if (debut2 < n)
      for (int32_t j = fin1; j < debut2; ++j) dedans[size_t(j)] = s.PC->est_interieur(projete.get_element(j));
  }

  t_polygone_2d poly;
  t_liste_reels densAv, densAp;
  bool coupe = false, prolongeDebut = !tape, prolongeFin = !tape;
  const t_coulRGB couleur = k < m.f_couleur_mailles_internes.Count() ? m.f_couleur_mailles_internes.GET_valeur(k) : t_coulRGB{};
  const float prolonge =
      k < m.f_prolonge_mailles_internes.Count() ? m.f_prolonge_mailles_internes.GET_valeur(k) : 0.0f;
  const float largeur = k < m.f_width_mailles_internes.Count() ? m.f_width_mailles_internes.GET_valeur(k) : 0.0f;
  const std::string texteAssocie = TexteApresPrefixeMark(ident);
  const std::string indexDebug = std::to_string(s.ctx.z) + "_" + std::to_string(k);

  // Lays the stretch collected so far, if any, then empties it with its densities and allows
  // prolongation again for the next one. The lists are emptied even when the stretch is refused,
  // or its points would leak into the next stretch.
  auto vider = [&]() {
    if (poly.Count() > 0 && garder) {
      bool poser = true;
      if (yarn) {
        bool unDedans = tape;
        for (int32_t i = 0; i < poly.Count() && !unDedans; ++i) unDedans = s.CA->est_interieur(poly.get_element(i));
        // A negative minimum length switches the length test off. A yarn also needs at least one
        // point inside CA, a condition that tapes meet from the start.
        poser = (m.f_minimumYarnLength < 0 || poly.longueur_dev() >= m.f_minimumYarnLength) && unDedans;
      }
      if (poser)
        s.ctx.laize->PoseTraceInterne(
            poly, &densAv, &densAp, prolonge, ident, ident, yarn && m.f_lissageYarns, m.f_coeffLissage1,
            m.f_coeffLissage2, texteAssocie, coupe, prolongeDebut, prolongeFin, largeur, couleur, s.CL.get(),
            yarn ? s.CA : nullptr, m.f_modeExportCST || tape, yarn && m.f_lissageYarnsHautePrecision,
            yarn ? m.f_maxNodeSpacingOnPasses : -1.0f, /*p_CheckAngleDebutEtFin=*/yarn,
            /*p_specialCorrectionForYarnTapes=*/tape, indexDebug, /*p_debug=*/false);
    }
    poly.vider();
    densAv.vider();
    densAp.vider();
    prolongeDebut = true;
    prolongeFin = true;
  };

  const bool reef = AnsiSameText(ident, "REEF");
  // The tolerance for reef ends follows the line's size: a chord of 10 gives 0.002.
  const float cordeReef = reef ? projete.longueur_corde() / kDiviseurCordeReef : 0;
  for (int32_t j = 0; j < n; ++j) {
    const t_infoPoint& rec = recs[size_t(j)];
    coupe = rec.tipePt == kTipeCoupeInterne;
    if (coupe) prolongeDebut = prolongeFin = false;
    // Flagged before the inside test, so that a node of a line lying outside the panel gets no
    // mark either.
    d.noeudUtilise[size_t(rec.numero)] = 1;
    const t_vect2 qj = projete.get_element(j);
    if (dedans[size_t(j)]) {
      const t_repereLocal R = RepereDeNormale(s.normale(rec.numero));
      poly.Ajouter(s.placer(noeuds[size_t(j)], R));
      densAv.Ajouter(rec.ecartFibreAv);
      densAp.Ajouter(rec.ecartFibreAp);
      if (yarn && m.f_AllowFiberPathToStopInTheMiddleOfAPanel) {
        for (const bool debut : {true, false}) {
          if (j != (debut ? 0 : n - 1)) continue;
          const t_vect2 t = projete.GetTangenteExtremite(debut);
          const t_vect2 q = debut ? projete.get_element(0) : projete.get_element(n - 1);
          // When the end, shifted by minus one margin along its tangent, is still inside P2, the
          // yarn stops in the middle of the panel and that end must not be prolonged.
          if (s.P2->est_interieur({q[0] - s.marge * t[0], q[1] - s.marge * t[1]}))
            (debut ? prolongeDebut : prolongeFin) = false;
        }
      }
      if (exportSansIntersection) prolongeDebut = prolongeFin = false;
      continue;
    }
    // While the stretch is empty an outside point can only be an entry, so it looks ahead to j +
    // 1; otherwise it is an exit and looks back to j - 1. With flags 0 1 1 0, point 0 pairs with 1
    // and point 3 with 2. -1 means there is no neighbour.
    const int32_t voisin = poly.Count() == 0 ? (j + 1 < n ? j + 1 : -1) : j - 1;
    bool voulu = voisin >= 0 && dedans[size_t(voisin)];
    // In this export mode crossings are not computed, except for the first or last point of a reef
    // line lying within cordeReef of the outline.
    if (exportSansIntersection)
      voulu = voisin >= 0 && (j == 0 || j == n - 1) && reef &&
              contourTest.est_interieur_eps(qj, cordeReef);
    bool ajoute = false;
    if (voulu) {
      const t_vect2 qn = projete.get_element(voisin);
      int32_t indice = -1;
      t_vect2 X{};
      bool trouve = false;
      IntersectionSegmentPolySimple(contourTest, qj, qn, indice, X, trouve, false);
      const float L = distance_2d(qj, qn);
      // Measured from the inside neighbour towards the crossing, so shortening it moves the
      // crossing back into the panel.
      t_vect2 dv{X[0] - qn[0], X[1] - qn[1]};
      if (trouve && norme_2d(dv) > kCroisementMin && L > kSegmentCroisementMin) {
        raccourcir_2d(dv, dv, kRetraitCroisement);
        // With L = 0.01 and a crossing 0.006 from the neighbour, the vector shrinks to 0.005 and
        // rho is 0.5. The projection is linear, so the same ratio gives the point on the 3D
        // segment.
        const float rho = norme_2d(dv) / L;
        const t_vect3& Pn = noeuds[size_t(voisin)];
        const t_vect3& Pj = noeuds[size_t(j)];
        const t_vect3 Pc{Pn[0] + rho * (Pj[0] - Pn[0]), Pn[1] + rho * (Pj[1] - Pn[1]),
                         Pn[2] + rho * (Pj[2] - Pn[2])};
        const t_repereLocal R = repereInterpole(RepereDeNormale(s.normale(recs[size_t(voisin)].numero)),
                                                RepereDeNormale(s.normale(rec.numero)), rho);
        poly.Ajouter(s.placer(Pc, R));
        // The crossing takes the densities of the outside record. Each point added to poly needs
        // one entry in both lists, or they would shift against each other.
        densAv.Ajouter(rec.ecartFibreAv);
        densAp.Ajouter(rec.ecartFibreAp);
        ajoute = true;
      }
    }
    // An entry crossing opens a stretch that the next point continues, so it must not be laid yet.
    // In the other cases the stretch ends here; if it is empty, only the prolongation flags are
    // reset.
    if (!(voisin == j + 1 && ajoute)) vider();
  }
  // A line whose last point is inside has met no exit, so its stretch is still waiting.
  vider();
}

}  // namespace

void t_mizaplat::PoserLignesInternes(t_contexteDeveloppement& ctx) {
  PoseLignes s{*this, ctx, *f_maillage, ctx.internes, {}, {}, {}, {}};
  preparerPoseLignes(s);
  for (int32_t k = 0; k < f_maillage->f_mailles_internes.Count(); ++k) poserLigneInterne(s, k);
  // Runs once after the last line, since it takes all the strip's points apart and inserts them
  // again.
  if (ctx.internes.nettoyerTapes) NettoyageTapesPosesEn3D(*ctx.laize, *s.CL);
}

// ---- Yarn tapes ---------------------------------------------------------------------------

namespace {

struct GroupeTape {
  std::vector<t_pointSordi> points;
};

bool estPointTape(const t_pointSordi& p) {
  return p.Tipe == kTipeTrace && contientTexte(AnsiLowerCase(p.ElemIdent), "yarntape");
}

}  // namespace

// Splits the strip's points into tape lines and the rest, then puts back the tapes whose band
// meets the outline. The outline only decides whether a tape stays: a kept tape returns at its
// full length, not clipped.
void t_mizaplat::NettoyageTapesPosesEn3D(t_ImageBase& p_ima_Base, const t_polygone_2d& p_polyContourLaizeCourante) {
  std::unique_ptr<t_polygone_2d> K = t_liste_vect2::copie<t_polygone_2d>(p_polyContourLaizeCourante);
  K->retirer_doublons_consecutif(kSeuilDoublonsTapes, /*p_gardeCoin=*/false, /*p_conserveExtremiteEnPriorite=*/false);

  std::vector<GroupeTape> groupes;
  std::vector<t_pointSordi> autres;
  bool ouvert = false;
  const std::vector<t_pointSordi>& points = p_ima_Base.Points();
  for (size_t i = 0; i < points.size(); ++i) {
    const t_pointSordi& p = points[i];
    if (i > 0) {
      const t_pointSordi& prec = points[i - 1];
      // A change of layer, ident or type closes the group even without an end-of-line point, so
      // that two tapes are not joined into one.
      if (p.LayerIdent != prec.LayerIdent || p.ElemIdent != prec.ElemIdent || p.Tipe != prec.Tipe) ouvert = false;
    }
    if (!estPointTape(p)) {
      autres.push_back(p);
      continue;
    }
    if (!ouvert) {
      groupes.emplace_back();
      ouvert = true;
    }
    groupes.back().points.push_back(p);
    if (p.Mode == kModeFinLigne) ouvert = false;
  }
  // Without tapes the strip is left untouched. Emptying comes only after this test, and after the
  // points have been copied out of the strip's own list.
  if (groupes.empty()) return;

  p_ima_Base.viderPoints();
  // The other points go back first and in their order, so the kept tapes end up behind them.
  for (t_pointSordi& p : autres) p_ima_Base.Insere(p_ima_Base.Count(), std::move(p));
  for (const GroupeTape& g : groupes) {
    // A single point has no direction to give a band, so such a group is dropped.
    if (g.points.size() < 2) continue;
    // The group keeps the layer, ident, width and colour of its last point.
    const t_pointSordi& dernier = g.points.back();
    t_polygone_2d ligne;
    for (const t_pointSordi& p : g.points) ligne.Ajouter({p.X, p.Y});
    std::unique_ptr<t_polygone_2d> epais = ligne.CalcContourPolyOuvertAvecEpaisseur(dernier.Width - kReductionLargeurTape);
    t_polygone_2d commun;
    if (epais) IntersectionPolygonesClipper(*K, *epais, commun);
    if (commun.Count() == 0) continue;
    for (size_t i = 0; i < g.points.size(); ++i) {
      const t_pointSordi& p = g.points[i];
      // The modes are written anew: only the group's last point ends the line, which also closes a
      // group that had no end-of-line point. Position and densities remain those of each point.
      p_ima_Base.AjouteDetaille(kTipeTrace, i + 1 == g.points.size() ? kModeFinLigne : kModePlain, p.X, p.Y,
                                dernier.LayerIdent, dernier.ElemIdent, dernier.Width, p.DensiteAv, p.DensiteAp,
                                dernier.Couleur);
    }
  }
}

// ---- Marks of single internal nodes -----------------------------------------------------

void t_mizaplat::PoserMarquesNoeudsInternes(t_contexteDeveloppement& ctx) {
  const t_3dAdevelopper& m = *f_maillage;
  t_donneesInternes& d = ctx.internes;
  if (!ctx.laize) return;
  const std::unique_ptr<t_polygone_2d> CL = ctx.laize->GetPolyContourType1Mode1(nullptr);
  const bool seamToSeam = ctx.seamToSeam[0] != nullptr || ctx.seamToSeam[1] != nullptr;
  t_ImageBase& laize = *ctx.laize;
  const float s = m.f_CrossSize;
  const int32_t nbNoeuds = m.f_noeuds_internes.Count();
  for (int32_t i = 0; i < nbNoeuds; ++i) {
    // Nodes claimed by a line, laid or not, are skipped. An index beyond the flags counts as
    // unused.
    if (i < int32_t(d.noeudUtilise.size()) && d.noeudUtilise[size_t(i)]) continue;
    const t_vect3 P = m.f_noeuds_internes.get_element(i);
    const int32_t attribut =
        i < m.f_attributs_noeuds_internes.Count() ? m.f_attributs_noeuds_internes.get_valeur(i) : 0;
    const t_vect3 normale =
        i < m.f_normales_noeuds_internes.Count() ? m.f_normales_noeuds_internes.get_element(i) : d.N;
    const t_repereLocal R = RepereDeNormale(normale);
    // Uses the same origin, size and options as the points of the lines, so marks and lines agree
    // on the flat panel.
    const t_vect2 pos = trouve_coord_point_interne(P, ProjectionDansRepere(P, d.O, R.N, R.U, R.V), ctx.r,
                                                   ctx.Aprime, ctx.Bprime, d.O, R.N, R.U, R.V, d.T,
                                                   ctx.ajustementSeamToSeam, /*p_sensDevTriangle=*/true,
                                                   seamToSeam, ctx.symetrique);
    if (!CL->est_interieur(pos)) continue;
    const float x = pos[0], y = pos[1];
    const std::string layer = layerDeMarque(attribut);
    auto point = [&](int32_t tipe, int32_t mode, const t_vect2& p) { laize.AjouteAvecLayer(tipe, mode, p[0], p[1], layer); };
    auto segment = [&](const t_vect2& a, const t_vect2& b) {
      point(kTipeTrace, kModePlain, a);
      point(kTipeTrace, kModeFinLigne, b);
    };
    if (!m.f_MarkToCross) {
      point(kTipeMarquage, kModeFinLigne, pos);
      continue;
    }
    const bool arc = m.f_UseDifferentMarks && attribut == 2;
    const bool carre = m.f_UseDifferentMarks && attribut == 3;
    if (!arc && !carre) {
      // Each arm keeps its inside end; an arm whose other end leaves is cut to a stub.
      auto bras = [&](const t_vect2& bas, const t_vect2& haut, const t_vect2& moignonBas, const t_vect2& moignonHaut) {
        // With s = 0.05, an arm whose upper end leaves the strip runs from y - 0.05 to y - 0.01,
        // short of the centre. If both ends are outside, the arm is not drawn.
        if (CL->est_interieur(bas))
          segment(bas, CL->est_interieur(haut) ? haut : moignonBas);
        else if (CL->est_interieur(haut))
          segment(moignonHaut, haut);
      };
      const float st = s * kPartMoignonCroix;
      bras({x, y - s}, {x, y + s}, {x, y - st}, {x, y + st});
      bras({x - s, y}, {x + s, y}, {x - st, y}, {x + st, y});
      continue;
    }
    if (arc) {
      // The corners are taken bottom left, bottom right, top left, top right, so the stroke
      // crosses itself and draws two triangles meeting at the centre. A corner that found no
      // inside place is drawn at the centre.
      const CoinMarque c0 = tirerCoin(*CL, x, y, s, -1, -1), c1 = tirerCoin(*CL, x, y, s, 1, -1),
                       c2 = tirerCoin(*CL, x, y, s, -1, 1), c3 = tirerCoin(*CL, x, y, s, 1, 1);
      for (const CoinMarque* c : {&c0, &c1, &c2, &c3}) point(kTipeTrace, kModePlain, c->p);
      point(kTipeTrace, kModeFinLigne, c0.p);
      continue;
    }
    // Unlike the figure above, the corners follow each other round the square. The strokes below
    // depend on this order.
    std::vector<CoinMarque> c = {tirerCoin(*CL, x, y, s, -1, -1), tirerCoin(*CL, x, y, s, 1, -1),
                                 tirerCoin(*CL, x, y, s, 1, 1), tirerCoin(*CL, x, y, s, -1, 1)};
    int32_t nbDedans = 0;
    for (const CoinMarque& k : c) nbDedans += k.dedans ? 1 : 0;
    if (nbDedans == 4) {
      for (const CoinMarque& k : c) point(kTipeTrace, kModePlain, k.p);
      point(kTipeTrace, kModePlain, c[0].p);
      point(kTipeTrace, kModeFinLigne, pos);
    } else if (nbDedans == 0) {
      // No corner fits, so the figure is reduced to a single mark point at the node.
      point(kTipeMarquage, kModeFinLigne, pos);
    } else {
      while (!c[0].dedans) std::rotate(c.begin(), c.begin() + 1, c.end());
      // The rotation stops because at least one corner is inside here, so the stroke starts from a
      // real corner.
      point(kTipeTrace, kModePlain, c[0].p);
      for (int32_t q = 1; q < 4; ++q)
        if (c[size_t(q)].dedans) {
          // Each further inside corner is joined to the centre and back, all in one stroke. With
          // only c0 and c1 inside, the path is c0, c1, centre, c1, c0, centre.
          point(kTipeTrace, kModePlain, c[size_t(q)].p);
          point(kTipeTrace, kModePlain, pos);
          point(kTipeTrace, kModePlain, c[size_t(q)].p);
        }
      point(kTipeTrace, kModePlain, c[0].p);
      point(kTipeTrace, kModeFinLigne, pos);
    }
  }
}
