/*
 * Copies, streams and merges the chains held by a list, handing the work on each chain to
 * t_bezier. The stream form is a count followed by the chains, and reading replaces the content of
 * the list. Merging compares the ends of neighbouring chains, has the first one absorb copies of
 * the second's elements, then removes the second. Chains are owned by the list, so a pointer or
 * reference to one is valid only until it is removed.
 */
#include "geometry/rw_liste_bezier.h"

#include "foundation/ke_math.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"

namespace {

// Ends of chains read from a drawing touch when this close on each coordinate.
constexpr float kSeuilJointif = 1e-8f;

bool Touchent(const t_vect2& A, const t_vect2& B) { return points_confondus_2d(A, B, kSeuilJointif); }

// Judged on the end points with the joining tolerance, not on the chain's closed flag or its
// size-relative isFerme.
bool EstFermee(const t_bezier& p_chaine) {
  return Touchent(p_chaine.get_point_controle(0), p_chaine.get_point_controle(1));
}

}  // namespace

t_liste_bezier::~t_liste_bezier() { vider(); }

std::unique_ptr<t_liste_bezier> t_liste_bezier::copie(const t_liste_bezier& p_source, bool p_copieSelection) {
  auto liste = std::make_unique<t_liste_bezier>();
  for (const auto& chaine : p_source.f_items) liste->ajouter_element(t_bezier::copie(*chaine, p_copieSelection));
  return liste;
}

t_bezier* t_liste_bezier::get_element(int32_t p_indice) const {
  if (Count() == 0 && p_indice >= 0) return nullptr;
  return get(p_indice);
}

void t_liste_bezier::SupprimerDoublons() {
  for (const auto& chaine : f_items) chaine->SupprimerDoublons();
}

void t_liste_bezier::ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version,
                                       t_ReelTypeEnum p_reelType) const {
  WriteIntegerToStream(p_stream, Count());
  for (const auto& chaine : f_items) chaine->ecrire_sur_stream(p_stream, p_version, p_reelType);
}

void t_liste_bezier::Lire_Stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) {
  const int32_t n = ReadIntegerFromStream(p_stream);
  CheckStreamCount(p_stream, n, kTailleMinBezierStream);
  vider();
  for (int32_t i = 0; i < n; ++i) {
    auto chaine = std::make_unique<t_bezier>();
    chaine->Lire_Stream(p_stream, p_version, p_reelType);
    ajouter_element(std::move(chaine));
  }
}

void t_liste_bezier::FusionnerElementsJointifsConsecutifs() {
  int32_t k = 0;
  while (k < Count() - 1) {
    t_bezier& A = *get(k);
    const t_bezier& B = *get(k + 1);
    // The emptiness tests come first, so that EstFermee is evaluated only on chains that have
    // ends.
    if (A.Count() == 0 || B.Count() == 0 || EstFermee(A) || EstFermee(B)) {
      ++k;
      continue;
    }
    const t_vect2 debutA = A.get_point_controle(0), finA = A.get_point_controle(1);
    const t_vect2 debutB = B.get_point_controle(0), finB = B.get_point_controle(1);
    // The first match wins. A running 0 to 1 and B running 2 to 1 meet at their ends, so B is
    // appended reversed and A runs 0 to 2. When B ends where A starts, it goes in front in its own
    // direction.
    if (Touchent(finA, debutB)) A.AjouteBezier(B, false);
    else if (Touchent(finA, finB)) A.AjouteBezier(B, true);
    else if (Touchent(debutA, debutB)) A.InsereBezierAuDebut(B, true);
    else if (Touchent(debutA, finB)) A.InsereBezierAuDebut(B, false);
    else {
      ++k;
      continue;
    }
    // Ends the life of B. k is not advanced, so the lengthened chain is compared with its new
    // neighbour next.
    supprimer_element(k + 1);
  }
}
