// Selection and editing of the control points of a canvas panel, and its numbers and
// texts turned into stroke chains.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/ke_math.h"
#include "foundation/text_case.h"
#include "foundation/vector_lists.h"
#include "geometry/rw_bezier.h"
#include "geometry/rw_bezier_constructeurs.h"
#include "geometry/rw_liste_bezier.h"
#include "sail/flat/image_base_canvas.h"
#include "sail/flat/numeros.h"

namespace {

// The automatic placement of a number tries this many steps along, then across.
constexpr int32_t kPasLongMaxNumero = 40;
constexpr int32_t kPasCoteMaxNumero = 20;
// What "." and "," take less than a full character.
constexpr float kRetraitPonctuation = 0.7f;

// An id is ten times an element number plus a rank, and ranks 0 and 5 both name a joint: 30 and 35
// stand for the joint at element 3.
bool estJoint(int32_t id) { return id % 10 == 0 || id % 10 == 5; }
// Ids 0 and 5 name the start of the chain, 1 and 8 its far end.
bool estExtremite(int32_t id) { return id == 0 || id == 1 || id == 5 || id == 8; }

template <typename Op>
void pourChaqueChaineEdition(t_liste_bezier* p_liste, Op p_op) {
  if (!p_liste) return;
  for (const auto& chaine : p_liste->Items())
    if (chaine) p_op(*chaine);
}

// Later selected joint ids follow the deletion of id d from a chain now of n elements.
void renumeroterApresSuppression(int32_t d, int32_t n, std::vector<int32_t>& ids, size_t depuis) {
  // n is the element count after the deletion. Losing the start shifts the joints down by one, so
  // 10 becomes 0, the new start. Losing the far end of a five-element chain leaves n = 4, and
  // joint 40, now the end, becomes 1. Losing inner joint 20 turns 40 into 30 but leaves 10 alone.
  for (size_t m = depuis; m < ids.size(); ++m) {
    int32_t& id = ids[m];
    if (!estJoint(id)) continue;
    const int32_t v = id / 10, rang = id % 10;
    if (d == 0 || d == 5) id = (v - 1) * 10 + rang;
    else if (d == 1 || d == 8) { if (v == n) id = 1; }
    else if (estJoint(d) && d / 10 < v) id = (v - 1) * 10 + rang;
  }
}

// Deletes the selected points of one chain; true when an internal chain reduced to one
// element loses an end and must go.
bool supprimerPointsChaine(t_bezier& p_chaine, bool p_interne) {
  // Works on its own copy of the ids, because each deletion rewrites those still waiting in it.
  std::vector<int32_t> ids = p_chaine.ind_pt_select().Items();
  for (size_t k = 0; k < ids.size(); ++k) {
    const int32_t id = ids[k];
    // Tested before deleting, so the last element is never taken out here. The caller drops the
    // whole chain, which makes the remaining ids irrelevant. The outline never takes this exit.
    if (p_interne && estExtremite(id) && p_chaine.Count() == 1) return true;
    // 5 and 8 name the same ends as 0 and 1.
    p_chaine.supprimer_point(id == 5 ? 0 : id == 8 ? 1 : id);
    // Count() must be read after the deletion, since the renumbering compares joints with the new
    // last element.
    renumeroterApresSuppression(id, p_chaine.Count(), ids, k + 1);
  }
  return false;
}

void supprimerPointsListe(t_liste_bezier* p_liste) {
  if (!p_liste) return;
  std::vector<int32_t> aRetirer;
  for (int32_t k = 0; k < p_liste->Count(); ++k)
    if (t_bezier* chaine = p_liste->get_element(k); chaine && supprimerPointsChaine(*chaine, true))
      aRetirer.push_back(k);
  // Removes from the highest index down so that the indices still to be removed stay valid: with 1
  // and 3 collected, 3 goes first.
  for (auto it = aRetirer.rbegin(); it != aRetirer.rend(); ++it) p_liste->supprimer_element(*it);
}

// The joint element v of the only selected id, when it lies strictly inside the chain; 0
// otherwise.
int32_t elementSelectionUnique(t_bezier& p_chaine) {
  // In a chain of five elements, id 30 gives 3, while ids 0 and 50 give 0 because they lie on the
  // ends.
  const t_liste_indice& selection = p_chaine.ind_pt_select();
  if (selection.Count() != 1) return 0;
  const int32_t id = selection.Items()[0];
  if (!estJoint(id)) return 0;
  const int32_t v = id / 10;
  return (v > 0 && v < p_chaine.Count()) ? v : 0;
}

// Only a closed chain with exactly one selected point is restarted. The joint is looked up after
// fermer(), so its range test uses the element count that call leaves.
void redemarrerChaine(t_bezier& p_chaine) {
  if (p_chaine.ind_pt_select().Count() != 1 || !p_chaine.isFerme()) return;
  p_chaine.fermer();
  if (const int32_t v = elementSelectionUnique(p_chaine); v > 0) p_chaine.StartBezierWithElem(v);
}

void couperListe(t_liste_bezier* p_liste) {
  if (!p_liste) return;
  // The count is fixed before the loop because the tails are appended to the same list and must
  // not be visited in their turn.
  const int32_t n = p_liste->Count();
  for (int32_t k = 0; k < n; ++k) {
    t_bezier* chaine = p_liste->get_element(k);
    if (!chaine) continue;
    const int32_t v = elementSelectionUnique(*chaine);
    if (v == 0) continue;
    std::unique_ptr<t_bezier> suite = t_bezier::copie(*chaine, /*p_copieSelection=*/false);
    // Cutting five elements at v = 3 leaves 0 to 2 in the original and gives 3 and 4 to the tail.
    // As v is strictly inside the chain, neither part is empty. The elements are edited directly,
    // so both chains need their curve invalidated.
    suite->Items().erase(suite->Items().begin(), suite->Items().begin() + v);
    suite->invalider_courbe();
    chaine->Items().erase(chaine->Items().begin() + v, chaine->Items().end());
    chaine->invalider_courbe();
    p_liste->ajouter_element(std::move(suite));
  }
}

// Moves p by a along d and by b along m, which turns writing coordinates into panel coordinates
// when d and m are the unit axes of the line.
t_vect2 combinaison(const t_vect2& p, float a, const t_vect2& d, float b, const t_vect2& m) {
  return {p[0] + a * d[0] + b * m[0], p[1] + a * d[1] + b * m[1]};
}

// Edges join consecutive points only, so the closing edge counts when the last point repeats the
// first.
bool segmentCoupePolygone(const t_vect2& A, const t_vect2& B, const t_polygone_2d& poly) {
  t_vect2 x;
  for (int32_t k = 0; k + 1 < poly.Count(); ++k)
    if (intersection_segments_2d(A, B, poly.Items()[size_t(k)], poly.Items()[size_t(k + 1)], x)) return true;
  return false;
}

// The box a number of length L takes at steps (i, j).
struct t_boiteNumero {
  // Listed around the box, so that 0 and 2 are opposite corners and their midpoint is the centre.
  std::array<t_vect2, 4> coins;
};

}  // namespace

// ---- Selection ----

void t_ImageBase_canvas::vider_pt_select() {
  if (f_contour) f_contour->vider_pt_select();
  pourChaqueChaineEdition(f_decoupes_internes.get(), [](t_bezier& b) { b.vider_pt_select(); });
  pourChaqueChaineEdition(f_traces_internes.get(), [](t_bezier& b) { b.vider_pt_select(); });
}

void t_ImageBase_canvas::CalculerSelection() {
  const bool contourSelectionne = f_contour && f_contour->ind_pt_select().Count() > 0;
  // True for exactly one chain holding selected points, false for none and for several. pv_indice
  // keeps the first such chain in either case.
  auto unique = [](t_liste_bezier* p_liste, int32_t& pv_indice) {
    pv_indice = -1;
    bool seule = false;
    if (!p_liste) return false;
    for (int32_t k = 0; k < p_liste->Count(); ++k) {
      const t_bezier* b = p_liste->get_element(k);
      if (!b || b->f_ind_pt_select->Count() == 0) continue;
      if (pv_indice < 0) {
        pv_indice = k;
        seule = true;
      } else {
        seule = false;
      }
    }
    return seule;
  };
  int32_t iDecoupe, iTrace;
  const bool decoupeUnique = unique(f_decoupes_internes.get(), iDecoupe);
  const bool traceUnique = unique(f_traces_internes.get(), iTrace);
  // Stays -1 unless the selection is a single internal chain, as an index alone could not tell a
  // cutting from a tracing.
  f_num_interne_select = -1;
  if (contourSelectionne) {
    f_type_select = (decoupeUnique || traceUnique) ? kSelectionMixte : kSelectionContour;
  } else if (decoupeUnique && traceUnique) {
    f_type_select = kSelectionMixte;
  } else if (decoupeUnique) {
    f_type_select = kSelectionDecoupe;
    f_num_interne_select = iDecoupe;
  } else if (traceUnique) {
    f_type_select = kSelectionTrace;
    f_num_interne_select = iTrace;
  } else {
    f_type_select = kSelectionAucune;
  }
}

int32_t t_ImageBase_canvas::Get_type_select() {
  CalculerSelection();
  return f_type_select;
}

int32_t t_ImageBase_canvas::Get_num_interne_select() {
  CalculerSelection();
  return f_num_interne_select;
}

// ---- Editing ----

void t_ImageBase_canvas::Supprimer_Pt_Select() {
  if (f_contour) supprimerPointsChaine(*f_contour, /*p_interne=*/false);
  supprimerPointsListe(f_decoupes_internes.get());
  supprimerPointsListe(f_traces_internes.get());
  // The selected ids refer to the numbering before the deletions, so they are dropped once all
  // chains are done.
  vider_pt_select();
}

void t_ImageBase_canvas::UtiliserPtSelectedCommePtDeDepartDeCourbe() {
  if (f_contour) redemarrerChaine(*f_contour);
  pourChaqueChaineEdition(f_decoupes_internes.get(), redemarrerChaine);
  pourChaqueChaineEdition(f_traces_internes.get(), redemarrerChaine);
  vider_pt_select();
}

void t_ImageBase_canvas::UtiliserPtSelectedPourCouperCourbe() {
  // The outline is not cut: the panel holds it as one chain, with no list to receive a second
  // part.
  couperListe(f_decoupes_internes.get());
  couperListe(f_traces_internes.get());
  vider_pt_select();
}

// ---- Numbers and texts ----

float t_ImageBase_canvas::TailleMarquage(const std::string& simbol, const t_Numeros& p_Numeros, bool) const {
  const std::u32string caracteres = AnsiUpperChars(simbol);
  // With Taille 10, "12.5" counts 4 - 0.7 = 3.3 characters and measures 66.
  float nombre = float(caracteres.size());
  for (char32_t c : caracteres)
    if (c == U'.' || c == U',') nombre -= kRetraitPonctuation;
  return 2 * p_Numeros.f_Taille * nombre;
}

void t_ImageBase_canvas::AjoutNumero(const std::string& p_simbol, t_Numeros& p_Numeros, const t_vect2& p_pt1,
                                     const t_vect2& p_pt2, bool sens, bool p_affinepos, bool p_isTextEntity,
                                     const std::string& p_layer) {
  t_vect2 d{p_pt2[0] - p_pt1[0], p_pt2[1] - p_pt1[1]};
  normer_2d(d);
  // d turned a quarter turn anticlockwise, the across direction of the writing.
  const t_vect2 m{-d[1], d[0]};
  const float T = p_Numeros.f_Taille, DX = p_Numeros.f_DecX, DY = p_Numeros.f_DecY;
  // Puts the 2·T high band on the chosen side of the line: with T = 10 and DY = 3 it spans 3 to
  // 23, or -23 to -3. The step h moves it further away on that same side.
  const float g = sens ? DY : -2 * T - DY;
  const float h = sens ? T / 5 : -T / 5;
  const float L = TailleMarquage(p_simbol, p_Numeros, sens);
  t_vect2 pt1 = p_pt1;

  if (p_affinepos && f_contour) {
    const t_polygone_2d& poly = f_contour->Polygone();
    auto boite = [&](int32_t i, int32_t j) {
      t_boiteNumero b;
      b.coins[0] = combinaison(pt1, float(i) * T + DX, d, float(j) * h + g, m);
      b.coins[1] = combinaison(b.coins[0], 0, d, 2 * T, m);
      b.coins[2] = combinaison(b.coins[1], L, d, 0, m);
      b.coins[3] = combinaison(b.coins[0], L, d, 0, m);
      return b;
    };
    auto coupe = [&](const t_boiteNumero& b) {
      for (int32_t k = 0; k < 4; ++k)
        if (segmentCoupePolygone(b.coins[size_t(k)], b.coins[size_t((k + 1) % 4)], poly)) return true;
      return false;
    };
    int32_t i = 0, j = 0;
    bool interieur = false;
    // For each step across, the box slides along until it no longer crosses the outline. A box
    // wholly outside crosses nothing either, hence the check on its centre. If all 20 steps across
    // fail, the number is still written, shifted across by 20·T/5 = 4·T.
    while (j < kPasCoteMaxNumero && !interieur) {
      i = 0;
      while (i < kPasLongMaxNumero && coupe(boite(i, j))) ++i;
      const t_boiteNumero b = boite(i, j);
      t_vect2 milieu;
      milieu_2d(b.coins[0], b.coins[2], milieu);
      interieur = poly.est_interieur(milieu);
      if (!interieur) ++j;
    }
    // Only the search shift is added here; DX and g come in when the text or strokes are placed,
    // and would otherwise count twice.
    pt1 = combinaison(pt1, float(i) * T, d, float(j) * h, m);
  }

  if (p_isTextEntity) {
    f_liste_ecriture.AjouterEcriture(p_simbol, combinaison(pt1, DX, d, g, m),
                                     angle_signe_vecteurs_2d(t_vect2{1, 0}, d), 2 * T, 1, false, p_layer);
    return;
  }
  t_liste_bezier* cible = p_Numeros.f_Outil != 0 ? f_decoupes_internes.get() : f_traces_internes.get();
  if (!cible) return;
  const std::u32string caracteres = AnsiUpperChars(p_simbol);
  float w = 0;
  t_bezier* chaine = nullptr;
  for (size_t k = 0; k < caracteres.size(); ++k) {
    const char32_t c = caracteres[k];
    // Added before the advance is computed, so the mark itself also moves back. For "1.5" with T =
    // 10 and DX = 0, the characters start at 0, 6 and 26, ending at the 46 given by
    // TailleMarquage.
    if (c == U'.' || c == U',') w += kRetraitPonctuation;
    const float avance = (float(k) - w) * 2 * T + DX;
    auto traits = p_Numeros.recupereListePointsSegments(c);
    const bool chaqueTraitSepare = p_Numeros.f_Densite < 0.99f || c == U'+' || c == U'^';
    // Points go in pairs, one stroke per pair; s == 0 starts a new chain for each character, even
    // when its strokes are joined.
    for (int32_t s = 0; s + 1 < traits->Count(); s += 2) {
      const t_vect2 a = traits->get_element(s), b = traits->get_element(s + 1);
      if (!chaine || chaqueTraitSepare || s == 0) {
        auto nouvelle = std::make_unique<t_bezier>();
        nouvelle->SetBezierLayerIdent(p_layer);
        chaine = cible->get_element(cible->ajouter_element(std::move(nouvelle)));
      }
      AjouterSegmentDroitBezier(combinaison(pt1, avance + a[0], d, a[1] + g, m),
                                combinaison(pt1, avance + b[0], d, b[1] + g, m), *chaine, 0, 0, 0, 0);
    }
  }
}

void t_ImageBase_canvas::VectoriserEcritures(int32_t p_outil, bool p_deleteEcritures, bool p_AutoAdjustPos,
                                             int32_t p_idEcriture, bool p_useSimplifiedNumbers) {
  const int32_t n = f_liste_ecriture.Count();
  // An index past the last text names none: nothing is vectorised, nothing deleted.
  if (p_idEcriture >= n) return;
  const int32_t premier = p_idEcriture < 0 ? 0 : p_idEcriture;
  const int32_t dernier = p_idEcriture < 0 ? n - 1 : p_idEcriture;
  for (int32_t e = premier; e <= dernier; ++e) {
    const t_ecriture ecriture = f_liste_ecriture.get_ecriture(e);
    t_Numeros numeros;
    numeros.SetNumAuto(false);
    numeros.SetDensite(1);
    // AjoutNumero writes 2·Taille high, so half the text height restores the original size: 30
    // gives 15.
    numeros.SetTaille(ecriture.E_hauteur / 2);
    numeros.SetDecX(0);
    numeros.SetDecY(0);
    numeros.SetOutil(p_outil);
    numeros.SetForme(0);
    numeros.SetSimplifiedNumbers(p_useSimplifiedNumbers);
    t_vect2 d;
    rotation_2d(t_vect2{1, 0}, d, ecriture.E_angleRad);
    t_vect2 depart = ecriture.E_position;
    if (ecriture.E_centreSurPosition)
      if (auto cadre = f_liste_ecriture.CadreEcriture(ecriture); cadre && cadre->Count() > 0) depart = cadre->premier();
    // The second point only sets the direction. Passing false for the text entity draws strokes
    // instead of appending to the list being read.
    AjoutNumero(ecriture.E_texte, numeros, depart, t_vect2{depart[0] + d[0], depart[1] + d[1]},
                /*sens=*/true, p_AutoAdjustPos, /*p_isTextEntity=*/false, ecriture.E_layer);
  }
  // Deletion waits until the loop is over, so the indices it reads stay valid.
  if (!p_deleteEcritures) return;
  if (p_idEcriture < 0) f_liste_ecriture.vider();
  else f_liste_ecriture.supprimer(p_idEcriture);
}
