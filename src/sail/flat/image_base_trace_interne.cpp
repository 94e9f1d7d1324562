/*
 * Turns a line into points appended to the panel's f_points, or into texts laid beside it. The
 * line is first reshaped in a working InternalLine: straightened, its ends trimmed and prolonged,
 * then smoothed, each step on request. It then takes one of three ways out: texts in its place,
 * the whole line, or the pieces found inside the outline. Points from the last two ways pass
 * through one method, which fills copies of a model point carrying the identifiers, width and
 * colour.
 */
#include <memory>
#include <vector>

#include "foundation/ke_math.h"
#include "platform/text_encoding.h"
#include "sail/flat/image_base.h"
#include "sail/flat/index_aretes_contour.h"
#include "sail/flat/trace_interne.h"

namespace {

// Texts laid along a line whose direction is not given by its points.
constexpr t_vect2 kDirectionTexteTraceDefaut{0.01f, 0};
// Offsets of the two texts across the line, in multiples of its normal.
constexpr float kDecalageTexteGauche = 0.125f;
constexpr float kDecalageTexteDroite = -1.125f;
// Below this prolongation factor the ends are never prolonged.
constexpr float kFactProlongationActif = -9;

}  // namespace

void t_ImageBase::PoseTraceInterne(const t_polygone_2d& p_poly, const t_liste_reels* p_densiteAv,
                                   const t_liste_reels* p_densiteAp, float p_factProlongation,
                                   const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                   bool p_lissage, float p_coeffLissage1, float p_coeffLissage2,
                                   const std::string& p_AssociatedText, bool p_cut, bool p_prolongeDebut,
                                   bool p_prolongeFin, float p_width, t_coulRGB p_couleur,
                                   const t_polygone_2d* p_contourLaize,
                                   const t_polygone_2d* p_contourLaizeAugmente, bool p_noPolyModification,
                                   bool p_LissageHautePrecision, float p_MaxNodeSpacingOnPasses,
                                   bool /*p_CheckAngleDebutEtFin*/, bool p_specialCorrectionForYarnTapes,
                                   const std::string& /*p_indexForDebug*/, bool /*p_debug*/) {
  const int32_t n = p_poly.Count();
  if (n <= 0) return;
  InternalLine L(p_poly, p_densiteAv, p_densiteAp);
  const t_pointSordi modele = modeleTraceInterne(p_layerIdent, p_ElemIdent, p_width, p_couleur);
  auto ajouterMorceau = [&](const InternalLine& morceau) { ajouterMorceauTrace(morceau, p_cut, modele); };
  // A single point has no direction to prolong or smooth, so it is laid at once, without a test
  // against the outline and without its associated text.
  if (n == 1) {
    ajouterMorceau(L);
    return;
  }

  // Owns the outline only when the caller gave none. It must live until the end of the method,
  // because C, and K by default, refer to it.
  std::unique_ptr<t_polygone_2d> contourPropre;
  const t_polygone_2d* contour = p_contourLaize;
  if (!contour) {
    contourPropre = GetPolyContourType1Mode1(nullptr);
    contour = contourPropre.get();
  }
  const t_polygone_2d& C = *contour;
  // K bounds the prolongation and the cutting into pieces, while C serves the yarn-tape correction
  // and the fitting of texts.
  const t_polygone_2d& K = p_contourLaizeAugmente ? *p_contourLaizeAugmente : C;

  if (p_specialCorrectionForYarnTapes) internal_line::straightenYarnTape(L, C);
  // The factor acts only as a switch here: -9 or less skips both the trimming and the
  // prolongation, and a greater value is not used as a length.
  if (p_factProlongation > kFactProlongationActif) {
    // Both sharp ends go before either end is prolonged.
    float dmin = -1;
    if (p_prolongeDebut) internal_line::removeSharpStart(L, dmin);
    if (p_prolongeFin) internal_line::removeSharpEnd(L, dmin);
    if (p_prolongeDebut) internal_line::prolongStart(L, K);
    if (p_prolongeFin) internal_line::prolongEnd(L, K);
  }
  if (p_lissage) {
    internal_line::smooth(L, p_coeffLissage1, p_LissageHautePrecision, p_MaxNodeSpacingOnPasses,
                          /*p_endHooks=*/true, nullptr);
    internal_line::thinEnds(L, p_coeffLissage2, p_MaxNodeSpacingOnPasses);
  }

  // The text replaces the line: no point is added, but the position and direction come from the
  // line as reshaped above.
  if (!p_AssociatedText.empty()) {
    poserTexteTraceInterne(L.Poly(), C, p_AssociatedText, p_layerIdent);
    return;
  }
  // Only the cutting at the outline is skipped; the corrections, prolongation and smoothing asked
  // for have already been applied.
  if (p_noPolyModification) {
    ajouterMorceau(L);
    return;
  }
  poserMorceauxInterieurs(L, t_indexAretesContour(K), p_cut, modele);
}

t_pointSordi t_ImageBase::modeleTraceInterne(const std::string& p_layerIdent, const std::string& p_ElemIdent,
                                             float p_width, t_coulRGB p_couleur) {
  t_pointSordi modele;
  modele.LayerIdent = Utf8Left(p_layerIdent, kLongueurMaxIdent);
  modele.ElemIdent = Utf8Left(p_ElemIdent, kLongueurMaxIdent);
  modele.Width = p_width;
  modele.Couleur = p_couleur;
  return modele;
}

void t_ImageBase::ajouterMorceauTrace(const InternalLine& p_morceau, bool p_cut, const t_pointSordi& p_modele) {
  const int32_t m = p_morceau.Count();
  if (m <= 0) return;
  // The cut type wins over the count: a lone point is 8 when cut and 4 otherwise.
  const int32_t tipe = p_cut ? 8 : (m == 1 ? 4 : 3);
  // The piece's copies of the model in one insertion, then their own fields.
  const size_t premier = f_points.size();
  f_points.insert(f_points.end(), size_t(m), p_modele);
  for (int32_t i = 0; i < m; ++i) {
    t_pointSordi& p = f_points[premier + size_t(i)];
    p.X = p_morceau.P(i)[0];
    p.Y = p_morceau.P(i)[1];
    p.Tipe = tipe;
    // Mode 5 closes a piece, so consecutive pieces stay separate in f_points. Three points get 1,
    // 1, 5 and a lone point gets 5.
    p.Mode = i == m - 1 ? 5 : 1;
    p.DensiteAv = p_morceau.densiteAv(i);
    p.DensiteAp = p_morceau.densiteAp(i);
  }
  pointsChanges();
}

void t_ImageBase::poserMorceauxInterieurs(InternalLine& p_ligne, const t_indexAretesContour& p_index, bool p_cut,
                                          const t_pointSordi& p_modele, const t_segmentsDegages* p_connus) {
  std::vector<bool> degages;
  // The crossings must be inserted first: this call also fills degages, which insidePieces then
  // reads for the same line.
  internal_line::insertOutlineCrossings(p_ligne, p_index, &degages, p_connus);
  for (const InternalLine& morceau : internal_line::insidePieces(p_ligne, p_index, &degages))
    ajouterMorceauTrace(morceau, p_cut, p_modele);
}

void t_ImageBase::poserTexteTraceInterne(const t_polygone_2d& p_ligne, const t_polygone_2d& p_contour,
                                         const std::string& p_texte, const std::string& p_layer) {
  const int32_t n = p_ligne.Count();
  if (n < 1) return;
  const auto& P = p_ligne.Items();
  t_vect2 d = kDirectionTexteTraceDefaut;
  // Other counts keep the default direction, whose length of 0.01 also sets the size and the
  // offsets of the text.
  if (n == 2 || n == 4) d = {P[1][0] - P[0][0], P[1][1] - P[0][1]};
  const t_vect2 N{-d[1], d[0]};
  // With four points the second edge tells on which side the line turns. Otherwise m is N itself,
  // which makes Nm positive.
  const t_vect2 m = n == 4 ? t_vect2{P[2][0] - P[1][0], P[2][1] - P[1][1]} : N;
  const float angle = angle_signe_vecteurs_2d(t_vect2{1, 0}, d);
  const float h = norme_2d(d);
  const float Nm = produit_scalaire_2d(N, m);
  auto placer = [&](float decalage) {
    const t_vect2 position{P[0][0] + decalage * N[0], P[0][1] + decalage * N[1]};
    // The text is added before the test because its frame is computed from the list's own element.
    const int32_t i = f_liste_ecriture.AjouterEcriture(p_texte, position, angle, h, 1, false, p_layer);
    // A text that does not fit in the panel is not kept.
    if (!p_contour.poly_est_interieur(*f_liste_ecriture.CadreEcriture(*f_liste_ecriture.element(i))))
      f_liste_ecriture.supprimer(i);
  };
  // One to three points try both sides. Four points try only the side of the second edge: d = (2,
  // 0) gives N = (0, 2), so an edge (0, 1) gives Nm = 2 and one text, offset by 0.25. Five or more
  // try the left only.
  if (n < 4 || Nm > 0) placer(kDecalageTexteGauche);
  if (n < 4 || Nm < 0) placer(kDecalageTexteDroite);
}
