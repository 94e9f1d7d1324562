// The list of meshes and the marking adders through which one mark reaches every mesh.

#include <algorithm>

#include "foundation/ke_math.h"
#include "sail/flat/developpement_maillage.h"

namespace {

// Marking lines: traced (point type 3), extended by the development, thin and grey.
constexpr int32_t kTipePtTrace = 3;
constexpr int32_t kModePtMarquage = 1;
constexpr float kProlongationMarquage = -10;
constexpr float kLargeurMarquage = 0;
constexpr int32_t kIdSectionMarquage = -1;
const t_coulRGB kGrisMarquage{100, 100, 100};

// Ticks at a polyline's ends: 0.01 from the end, 0.01 long, hooked by 0.001.
constexpr float kPasTrait = 0.01f;
constexpr float kCrochetTrait = 0.001f;

// A marking line of p_nb records over the nodes just added, numbered from 0.
std::unique_ptr<t_liste_Infopoint> ligneMarquage(int32_t p_nb) {
  auto ligne = std::make_unique<t_liste_Infopoint>();
  // Record i stands for the i-th node of the mark, in the order the nodes were added. These
  // numbers are provisional until Ajouter_Maille_interne shifts them for each mesh.
  for (int32_t i = 0; i < p_nb; ++i)
    ligne->Ajouter_element_Infopoint(i, kTipePtTrace, kModePtMarquage, 0, 0, 0);
  return ligne;
}

// Returns A moved by k times V; a negative k goes backwards along V.
t_vect3 plus(const t_vect3& A, const t_vect3& V, float k) {
  t_vect3 out;
  point_plus_vecteur_3d(A, V, out, k);
  return out;
}

}  // namespace

// Stores the pointer itself, so the mesh must outlive its use through this list.
int32_t t_liste_3dAdevelopper::ajouter(t_3dAdevelopper* p_elt) {
  f_items.push_back(p_elt);
  return Count() - 1;
}

t_3dAdevelopper* t_liste_3dAdevelopper::get_valeur(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= Count()) throw EListError(ListIndexErrorText(p_indice));
  return f_items[size_t(p_indice)];
}

// Copies pointers, not meshes: afterwards both lists lead to the same objects, and a change made
// through one is seen through the other.
void t_liste_3dAdevelopper::AjouterElementsListe(const t_liste_3dAdevelopper& p_liste_3dAdevelopper) {
  if (&p_liste_3dAdevelopper == this) {
    // Inserting a vector's own range into itself is not allowed, since growth may move the
    // elements being read. The pointers are copied first, and a list of 3 becomes 6 entries.
    const std::vector<t_3dAdevelopper*> copie = f_items;
    f_items.insert(f_items.end(), copie.begin(), copie.end());
    return;
  }
  f_items.insert(f_items.end(), p_liste_3dAdevelopper.f_items.begin(), p_liste_3dAdevelopper.f_items.end());
}

// The sum is taken per entry, so a mesh listed twice counts twice; an empty list gives 0.
int32_t t_liste_3dAdevelopper::GetTotalNbNoeuds() const {
  int32_t total = 0;
  for (const t_3dAdevelopper* m : f_items) total += m->GetNbNoeudsCouturesEtExtremites();
  return total;
}

void t_liste_3dAdevelopper::ViderElementsInternes() {
  for (t_3dAdevelopper* m : f_items) m->ViderElementsInternes();
}

// Meshes whose f_ZoneRefendue is false keep their internal elements.
void t_liste_3dAdevelopper::ViderElementsInternesPanneauxDansZoneRefendue() {
  for (t_3dAdevelopper* m : f_items)
    if (m->f_ZoneRefendue) m->ViderElementsInternes();
}

// Each mesh receives its own copy of the event; a mesh added to the list later does not get it.
void t_liste_3dAdevelopper::SetProgressEvent(const t_ProgressEvent& p_ProgressEvent) {
  for (t_3dAdevelopper* m : f_items) m->f_ProgressEvent = p_ProgressEvent;
}

// The meshes may already hold different numbers of internal nodes, so the same point can have a
// different index in each. Ajouter_Maille_interne makes up for that.
void t_liste_3dAdevelopper::Ajouter_Noeud_interne(const t_vect3& p_Noeud, const t_vect3& p_normale,
                                                  int32_t p_attribut) {
  for (t_3dAdevelopper* m : f_items) m->Ajouter_Noeud_interne(p_Noeud, p_normale, p_attribut);
}

// Expects that every mesh has just received one internal node per record of p_Maille, in record
// order, with no other internal node added since. p_Maille must not be null; it serves as a
// template and is freed on return.
void t_liste_3dAdevelopper::Ajouter_Maille_interne(std::unique_ptr<t_liste_Infopoint> p_Maille,
                                                   float p_factProlongation, const std::string& p_layerIdent,
                                                   float p_width, const t_coulRGB& p_couleur,
                                                   int32_t p_idSectionMailleInterne,
                                                   const std::string& p_FiltrePanneauPourAjoutMarquage) {
  const int32_t m = p_Maille->Count();
  for (t_3dAdevelopper* maillage : f_items) {
    // The line's records count from 0 over the mesh's last m internal nodes.
    const int32_t decalage = maillage->noeuds_internes_count() - m;
    // Each mesh needs its own line, because the shift differs between meshes and the mesh takes
    // ownership. With 12 internal nodes and a line of 2 records the shift is 10, so records 0 and
    // 1 become 10 and 11.
    auto ligne = t_liste_Infopoint::copie(*p_Maille);
    for (auto& record : ligne->Items())
      if (record) record->numero += decalage;
    maillage->Ajouter_Maille_Interne(std::move(ligne), p_factProlongation, p_layerIdent, p_width, p_couleur,
                                     p_idSectionMailleInterne, p_FiltrePanneauPourAjoutMarquage);
  }
}

// Both nodes go in before the line, as the shift is computed from the node count after they are
// added. The empty last argument passes no panel filter text.
void t_liste_3dAdevelopper::Ajouter_Segment(const t_vect3& p_deb, const t_vect3& p_fin,
                                            const t_vect3& p_normaleDeb, const t_vect3& p_normaleFin,
                                            const std::string& p_layerIdent, int32_t p_attribut) {
  Ajouter_Noeud_interne(p_deb, p_normaleDeb, p_attribut);
  Ajouter_Noeud_interne(p_fin, p_normaleFin, p_attribut);
  Ajouter_Maille_interne(ligneMarquage(2), kProlongationMarquage, p_layerIdent, kLargeurMarquage,
                         kGrisMarquage, kIdSectionMarquage, std::string());
}

// p_axeNorme is used as given, so it must have length 1 for the segment to measure twice
// p_demitaille. Position (5, 0, 0), axis (1, 0, 0) and half size 2 give a segment from x = 3 to x
// = 7.
void t_liste_3dAdevelopper::Ajouter_SegmentCentre(const t_vect3& p_pos, const t_vect3& p_NormaleLocale,
                                                  float p_demitaille, const t_vect3& p_axeNorme,
                                                  const std::string& p_layerIdent, int32_t p_attribut) {
  Ajouter_Segment(plus(p_pos, p_axeNorme, -p_demitaille), plus(p_pos, p_axeNorme, p_demitaille),
                  p_NormaleLocale, p_NormaleLocale, p_layerIdent, p_attribut);
}

// Draws two independent segments, four nodes in all. Neither the length of the axes nor the right
// angle between them is checked.
void t_liste_3dAdevelopper::Ajouter_Croix(const t_vect3& p_pos, const t_vect3& p_NormaleLocale,
                                          float p_demitaille, const t_vect3& p_axeNorme,
                                          const t_vect3& p_perpNorme, const std::string& p_layerIdent,
                                          int32_t p_attribut) {
  Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_axeNorme, p_layerIdent, p_attribut);
  Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_perpNorme, p_layerIdent, p_attribut);
}

// The bar along p_perpNorme is whole, but the arm along p_axeNorme starts at p_pos and goes only
// to its positive side, which gives a T shape.
void t_liste_3dAdevelopper::Ajouter_DemiCroix(const t_vect3& p_pos, const t_vect3& p_NormaleLocale,
                                              float p_demitaille, const t_vect3& p_axeNorme,
                                              const t_vect3& p_perpNorme, const std::string& p_layerIdent,
                                              int32_t p_attribut) {
  Ajouter_Segment(p_pos, plus(p_pos, p_axeNorme, p_demitaille), p_NormaleLocale, p_NormaleLocale,
                  p_layerIdent, p_attribut);
  Ajouter_SegmentCentre(p_pos, p_NormaleLocale, p_demitaille, p_perpNorme, p_layerIdent, p_attribut);
}

// p_poly supplies only the ends and their directions; what is added here are the ticks. A
// p_IncludeDetailMark of 0 or less adds none, 1 marks the first end, and 2 or more marks both.
void t_liste_3dAdevelopper::Ajouter_MailleMarquage(const t_liste_vect3& p_poly, const t_vect3& p_normaleLocale,
                                                   int32_t p_IncludeDetailMark, const std::string& p_ident,
                                                   bool p_UnCoteSeulement, const t_vect3& p_cote,
                                                   const std::string& p_FiltrePanneauPourAjoutMarquage) {
  const int32_t n = p_poly.Count();
  // One point alone gives no direction for a tick.
  if (n < 2) return;
  for (int32_t i = 1; i <= 2 && i <= p_IncludeDetailMark; ++i) {
    // A is the end being marked and B its neighbour, so D points into the polyline at both ends.
    // With two points the second pass uses the same pair swapped.
    const t_vect3 A = p_poly.get_element(i == 1 ? 0 : n - 1);
    const t_vect3 B = p_poly.get_element(i == 1 ? 1 : n - 2);
    t_vect3 D;
    vecteur_2pts_3d(A, B, D);
    normer_3d(D);
    multiplier_3d(D, D, kPasTrait);
    // The tick lies between one and two steps from the end: from A = (0, 0, 0) towards +x, its
    // nodes are at x = 0.01 and x = 0.02.
    Ajouter_Noeud_interne(plus(A, D, 1), p_normaleLocale, 0);
    Ajouter_Noeud_interne(plus(A, D, 2), p_normaleLocale, 0);
    int32_t nbRecords = 2;
    if (p_UnCoteSeulement) {
      // Works on a copy because normer_3d changes its argument and p_cote is needed again for the
      // other end. Only the direction of p_cote matters.
      t_vect3 C = p_cote;
      normer_3d(C);
      multiplier_3d(C, C, kCrochetTrait);
      const t_vect3 crochet = plus(plus(A, D, 2), C, 1);
      // The hook's end is added twice: one node per record keeps the renumbering exact.
      Ajouter_Noeud_interne(crochet, p_normaleLocale, 0);
      Ajouter_Noeud_interne(crochet, p_normaleLocale, 0);
      nbRecords = 4;
    }
    // The line is added before the next end's nodes, since the shift assumes that this tick's
    // nodes are the last ones in each mesh. nbRecords must equal the number of nodes added in this
    // pass.
    Ajouter_Maille_interne(ligneMarquage(nbRecords), kProlongationMarquage, p_ident, kLargeurMarquage,
                           kGrisMarquage, kIdSectionMarquage, p_FiltrePanneauPourAjoutMarquage);
  }
}
