/*
 * Finds objects in a tree of lists by name, by index or by distance. The searches pair a test on
 * one object with one of two walks: one stops at the first match, the other visits the whole range
 * to collect matches or keep the nearest. Both walks go through a list's own children before
 * entering its sub-lists, which decides the winner when names or indices repeat. A search can
 * begin at the topliste instead of the list it is called on. Single results are raw pointers into
 * the tree, null when nothing matches.
 */
#include "structural_model/cst_liste_objet.h"
#include "structural_model/cst_noms.h"
#include "structural_model/cst_objets.h"
#include "structural_model/cst_points.h"

#include "foundation/text_case.h"
#include "platform/text_basics.h"

namespace {

t_CST_listeObject* ListeDeRechercheCST(t_CST_listeObject* p_liste, bool p_depuisTop) {
  return (p_depuisTop && p_liste->topliste != nullptr) ? p_liste->topliste : p_liste;
}

// The first child of the tree for which p_test gives an object: own children, then the
// sub-lists in order.
template <class T, class Test>
T* RechercheUniqueDansArbreCST(t_CST_listeObject* p_liste, bool p_recurse, bool p_depuisTop,
                               const Test& p_test) {
  t_CST_listeObject* liste = ListeDeRechercheCST(p_liste, p_depuisTop);
  // Read once and used by both loops, so p_test must not add or remove children.
  const int32_t n = liste->NbEnfants();
  for (int32_t i = 0; i < n; ++i)
    if (T* trouve = p_test(liste->Enfant(i))) return trouve;
  if (!p_recurse) return nullptr;
  // A second loop, so that a match directly in the list beats one in an earlier sub-list: with a
  // sub-list holding A followed by another A, the second A is returned. p_depuisTop is false from
  // here on, since jumping back to a topliste from a sub-list could repeat the walk without end.
  for (int32_t i = 0; i < n; ++i)
    if (auto* sousListe = dynamic_cast<t_CST_listeObject*>(liste->Enfant(i)))
      if (T* trouve = RechercheUniqueDansArbreCST<T>(sousListe, true, false, p_test)) return trouve;
  return nullptr;
}

// p_visite sees the list's own children, then those of each sub-list, in order.
template <class Visite>
void ParcourirArbreCST(t_CST_listeObject* p_liste, bool p_recurse, bool p_depuisTop,
                       const Visite& p_visite) {
  t_CST_listeObject* liste = ListeDeRechercheCST(p_liste, p_depuisTop);
  const int32_t n = liste->NbEnfants();
  // p_visite cannot stop the walk, which is why searches for a single match use the other
  // template.
  for (int32_t i = 0; i < n; ++i) p_visite(liste->Enfant(i));
  if (!p_recurse) return;
  for (int32_t i = 0; i < n; ++i)
    if (auto* sousListe = dynamic_cast<t_CST_listeObject*>(liste->Enfant(i)))
      ParcourirArbreCST(sousListe, true, false, p_visite);
}

// Whether the name, lower-cased, holds "x" or "qel_x" between double quotes; p_nomMinuscule
// is x already lower-cased.
bool NomCSTCiteEntreGuillemets(const std::string& p_nomCST, const std::string& p_nomMinuscule) {
  // The quotes keep x from matching inside a longer name: bome is found in "Mat" "QEL_Bome" but
  // not in "Bome2". Callers lower-case p_nomMinuscule once, outside the walk.
  const std::string nom = AnsiLowerCase(p_nomCST);
  return nom.find("\"" + p_nomMinuscule + "\"") != std::string::npos ||
         nom.find("\"qel_" + p_nomMinuscule + "\"") != std::string::npos;
}

template <class T>
T* AvecIndiceCST(t_element3D* p_objet, int32_t p_indice) {
  auto* objet = dynamic_cast<T*>(p_objet);
  return (objet != nullptr && objet->indice == p_indice) ? objet : nullptr;
}

template <class T>
T* RechercheParIndiceCST(t_CST_listeObject* p_liste, int32_t p_indice, bool p_recurse,
                         bool p_depuisTop) {
  // Points start with index -1, so a negative request could otherwise return the first point that
  // was never numbered.
  if (p_indice < 0) return nullptr;
  return RechercheUniqueDansArbreCST<T>(
      p_liste, p_recurse, p_depuisTop,
      [p_indice](t_element3D* p_objet) { return AvecIndiceCST<T>(p_objet, p_indice); });
}

t_CST_PT* PTDouPTSAvecIndiceCST(t_element3D* p_objet, int32_t p_indice) {
  auto* point = dynamic_cast<t_CST_PT*>(p_objet);
  if (point == nullptr || point->indice != p_indice) return nullptr;
  // A t_CST_PT that is neither dependent nor structural is refused even when its index matches.
  if (dynamic_cast<t_CST_PTD*>(point) == nullptr && dynamic_cast<t_CST_PTS*>(point) == nullptr)
    return nullptr;
  return point;
}

}  // namespace

t_CST_PTD* t_CST_listeObject::RecherchePTDByIdent(const std::string& p_nom, bool p_recurse,
                                                  bool p_depuisTop) {
  return RechercheUniqueDansArbreCST<t_CST_PTD>(
      this, p_recurse, p_depuisTop, [&p_nom](t_element3D* p_objet) -> t_CST_PTD* {
        auto* ptd = dynamic_cast<t_CST_PTD*>(p_objet);
        if (ptd == nullptr) return nullptr;
        for (const std::string& nom : ptd->nomsCST.Lines())
          if (AnsiSameText(nom, p_nom)) return ptd;
        return nullptr;
      });
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSByIdent(const std::string& p_nom, bool p_recurse,
                                                    bool p_depuisTop,
                                                    bool p_RechercheAussiAvecPrefixeQel) {
  const std::string nomPrefixe = "qel_" + p_nom;
  return RechercheUniqueDansArbreCST<t_CST_PT>(
      this, p_recurse, p_depuisTop, [&](t_element3D* p_objet) -> t_CST_PT* {
        t_CST_PT* point = dynamic_cast<t_CST_PTD*>(p_objet);
        if (point == nullptr) {
          auto* pts = dynamic_cast<t_CST_PTS*>(p_objet);
          // Rotation points are passed over even if their name matches, because their Pos is not a
          // position.
          if (pts == nullptr || pts->Nature != NPTS_Pos) return nullptr;
          point = pts;
        }
        for (const std::string& nomBrut : point->nomsCST.Lines()) {
          const std::string nom = RetirerCommentaireNomCST(nomBrut);
          if (AnsiSameText(nom, p_nom)) return point;
          // The prefixed form ranks the same as the plain one: a point named qel_A met before a
          // point named A is returned for A.
          if (p_RechercheAussiAvecPrefixeQel && AnsiSameText(nom, nomPrefixe)) return point;
        }
        return nullptr;
      });
}

t_CST_PT* t_CST_listeObject::RecherchePTDPTSByIndice(int32_t p_indice, bool p_recurse,
                                                     bool p_depuisTop,
                                                     bool p_listeIndexeeSurIndice) {
  if (p_indice < 0) return nullptr;
  // The hint about indexing describes this list, not the topliste, so it is dropped for the call
  // on the top list.
  if (p_depuisTop && topliste != nullptr)
    return topliste->RecherchePTDPTSByIndice(p_indice, p_recurse, false, false);
  // For index 7, the child at position 7 is taken only if its own indice is 7; otherwise the walk
  // below decides, so a hint that no longer holds costs one extra test.
  if (p_listeIndexeeSurIndice && p_indice < NbEnfants())
    if (t_CST_PT* point = PTDouPTSAvecIndiceCST(Enfant(p_indice), p_indice)) return point;
  return RechercheUniqueDansArbreCST<t_CST_PT>(
      this, p_recurse, false,
      [p_indice](t_element3D* p_objet) { return PTDouPTSAvecIndiceCST(p_objet, p_indice); });
}

t_CST_PTS* t_CST_listeObject::RecherchePTSByIndice(int32_t p_indice, bool p_recurse,
                                                   bool p_depuisTop) {
  // Nature is not tested, so rotation points are found here as well as positions.
  return RechercheParIndiceCST<t_CST_PTS>(this, p_indice, p_recurse, p_depuisTop);
}

t_CST_TFL* t_CST_listeObject::RechercheTFLByIndice(int32_t p_indice, bool p_recurse,
                                                   bool p_depuisTop) {
  return RechercheParIndiceCST<t_CST_TFL>(this, p_indice, p_recurse, p_depuisTop);
}

t_CST_TIS* t_CST_listeObject::RechercheTISByIndice(int32_t p_indice, bool p_recurse,
                                                   bool p_depuisTop) {
  return RechercheParIndiceCST<t_CST_TIS>(this, p_indice, p_recurse, p_depuisTop);
}

t_CST_SCM* t_CST_listeObject::RechercheSCMByIndice(int32_t p_indice, bool p_recurse,
                                                   bool p_depuisTop) {
  return RechercheParIndiceCST<t_CST_SCM>(this, p_indice, p_recurse, p_depuisTop);
}

t_CST_PhysicalBeam* t_CST_listeObject::RecherchePhysicalBeamByIdent(const std::string& p_nom,
                                                                    bool p_recurse,
                                                                    bool p_depuisTop) {
  return RechercheUniqueDansArbreCST<t_CST_PhysicalBeam>(
      this, p_recurse, p_depuisTop, [&p_nom](t_element3D* p_objet) -> t_CST_PhysicalBeam* {
        auto* poutre = dynamic_cast<t_CST_PhysicalBeam*>(p_objet);
        if (poutre == nullptr) return nullptr;
        // An empty name accepts the first beam met.
        return (p_nom.empty() || AnsiSameText(poutre->nomCST, p_nom)) ? poutre : nullptr;
      });
}

t_CST_SFT* t_CST_listeObject::RechercheSFTByIdent(const std::string& p_nom, bool p_recurse,
                                                  bool p_depuisTop) {
  const std::string nomMinuscule = AnsiLowerCase(p_nom);
  return RechercheUniqueDansArbreCST<t_CST_SFT>(
      this, p_recurse, p_depuisTop, [&](t_element3D* p_objet) -> t_CST_SFT* {
        auto* cable = dynamic_cast<t_CST_SFT*>(p_objet);
        if (cable == nullptr) return nullptr;
        if (AnsiSameText(cable->nomCST, p_nom) ||
            NomCSTCiteEntreGuillemets(cable->nomCST, nomMinuscule))
          return cable;
        return nullptr;
      });
}

void t_CST_listeObject::RecherchePRLByIdent(const std::string& p_nom, bool p_recurse,
                                            bool p_depuisTop, std::vector<t_CST_PRL*>& pv_resultat) {
  // Blanks around the name are removed on both sides here, which RechercheRLSByIdent does not do.
  const std::string nomMinuscule = Trim(AnsiLowerCase(p_nom));
  ParcourirArbreCST(this, p_recurse, p_depuisTop, [&](t_element3D* p_objet) {
    auto* poutre = dynamic_cast<t_CST_PRL*>(p_objet);
    if (poutre == nullptr) return;
    const std::string nom = Trim(poutre->nomCST);
    // Matches are appended and pv_resultat is not emptied first, so one vector can gather several
    // searches.
    if (AnsiSameText(nom, nomMinuscule) || NomCSTCiteEntreGuillemets(nom, nomMinuscule))
      pv_resultat.push_back(poutre);
  });
}

void t_CST_listeObject::RechercheRLSByIdent(const std::string& p_nom, bool p_recurse,
                                            bool p_depuisTop, std::vector<t_CST_RLS*>& pv_resultat) {
  const std::string nomMinuscule = AnsiLowerCase(p_nom);
  ParcourirArbreCST(this, p_recurse, p_depuisTop, [&](t_element3D* p_objet) {
    auto* poutre = dynamic_cast<t_CST_RLS*>(p_objet);
    if (poutre == nullptr) return;
    // An empty name takes every t_CST_RLS the walk reaches.
    if (p_nom.empty() || AnsiSameText(poutre->nomCST, p_nom) ||
        NomCSTCiteEntreGuillemets(poutre->nomCST, nomMinuscule))
      pv_resultat.push_back(poutre);
  });
}

t_element3D* t_CST_listeObject::RechercheRLSorBLSEGByIdent(const std::string& p_nom,
                                                           bool p_recurse, bool p_depuisTop) {
  return RechercheUniqueDansArbreCST<t_element3D>(
      this, p_recurse, p_depuisTop, [&p_nom](t_element3D* p_objet) -> t_element3D* {
        // The first object of either class whose whole name matches wins; names inside quotes are
        // not searched here.
        if (auto* rls = dynamic_cast<t_CST_RLS*>(p_objet))
          return AnsiSameText(rls->nomCST, p_nom) ? rls : nullptr;
        if (auto* bls = dynamic_cast<t_CST_BLSEG*>(p_objet))
          return AnsiSameText(bls->nomCST, p_nom) ? bls : nullptr;
        return nullptr;
      });
}

// pv_distCarreMin is both the limit on entry and the best squared distance on return, so the
// caller must set it first, and can pass it on to a further search. With 4 on entry, a point at
// distance 1 is taken and lowers it to 1, while a point at distance 2 is refused because 4 is not
// below 4. Null means no point was nearer than the limit.
t_CST_PT* t_CST_listeObject::RecherchePTDPTSPosPlusProche(const t_vect3& p_position,
                                                          float& pv_distCarreMin, bool p_recurse,
                                                          bool p_depuisTop, t_CST_PTS*& pv_PTSRot) {
  t_CST_PT* resultat = nullptr;
  ParcourirArbreCST(this, p_recurse, p_depuisTop, [&](t_element3D* p_objet) {
    t_vect3 pos;
    t_CST_PTS* rotation = nullptr;
    t_CST_PT* point = nullptr;
    if (auto* pts = dynamic_cast<t_CST_PTS*>(p_objet)) {
      if (pts->Nature != NPTS_Pos) return;
      pos = pts->Pos;
      rotation = pts->lienPAssoc;
      point = pts;
    } else if (auto* ptd = dynamic_cast<t_CST_PTD*>(p_objet)) {
      // f_Pos is only an offset, so the place is worked out through the chain of links.
      pos = GetPositionAbsoluePtCST(ptd);
      rotation = ptd->lienPr;
      point = ptd;
    } else {
      return;
    }
    const float dx = pos[0] - p_position[0], dy = pos[1] - p_position[1],
                dz = pos[2] - p_position[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    // Strictly less, so at equal distance the first point met stays. pv_PTSRot changes only with a
    // new nearest point, and may then become null.
    if (d2 < pv_distCarreMin) {
      pv_distCarreMin = d2;
      resultat = point;
      pv_PTSRot = rotation;
    }
  });
  return resultat;
}
