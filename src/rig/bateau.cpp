/*
 * Keeps a boat together: a tree of rig elements, the sails set on it, and a list of the sail
 * geometries found in that tree. DES lines are compiled into the tree, then the geometry list is
 * rebuilt from it and the sails, which know their geometry by its index in that list, are
 * renumbered. The tree owns the geometries although the list holds them in owning pointers, so the
 * list has to be emptied without destroying before it is refilled or the tree is freed. Removing
 * an element follows the same path: detach the sails, forget the pointers, free, rebuild.
 */
#include "rig/bateau.h"

#include <algorithm>
#include <utility>

#include "des_compiler/ke_compiDes.h"
#include "foundation/text_case.h"
#include "platform/exceptions.h"
#include "sail_placement/support_triangu.h"
#include "sail_placement/tri_cordes.h"
#include "sail_placement/triangulation.h"
#include "sail/element/ke_voileSk.h"
#include "scene/element_kinds.h"
#include "scene/elt3d_complexe.h"

namespace {

inline constexpr const char* kEllipseBateau = "\xE2\x80\xA6";  // "…" in UTF-8

// Turns a bad index into an EListError carrying that index, before the vector is touched.
template <class Items>
void verifierIndiceListeBateau(const Items& p_items, int32_t p_indice) {
  if (p_indice < 0 || p_indice >= int32_t(p_items.size())) throw EListError(ListIndexErrorText(p_indice));
}

// The verbs the sail and boat lists share.
template <class Items, class Item>
int32_t ajouterListeBateau(Items& p_items, std::unique_ptr<Item> p_item) {
  p_items.push_back(std::move(p_item));
  return int32_t(p_items.size()) - 1;
}

// Later entries move down by one, so an index kept from before the call may then mean another
// entry.
template <class Items>
void supprimerListeBateau(Items& p_items, int32_t p_indice) {
  verifierIndiceListeBateau(p_items, p_indice);
  p_items.erase(p_items.begin() + p_indice);
}

// Last first, each taken out of the list before it is freed.
template <class Items>
void viderListeBateau(Items& p_items) {
  while (!p_items.empty()) {
    auto dernier = std::move(p_items.back());
    p_items.pop_back();
  }
}

// The size test comes first because the subtraction is unsigned and would wrap on a text shorter
// than the ending.
bool finitParEllipseBateau(const std::string& p_texte, const std::string& p_fin) {
  return p_texte.size() >= p_fin.size() && p_texte.compare(p_texte.size() - p_fin.size(), p_fin.size(), p_fin) == 0;
}

// The file name without folder (either separator) and without extension.
std::string nomFichierSansDossierNiExtension(const std::string& p_chemin) {
  // The folder goes first, so that a dot in a folder name is not taken for the extension:
  // "old.v1/sloop" gives "sloop". Only the last extension is cut: "sloop.v2.des" gives "sloop.v2".
  const size_t separateur = p_chemin.find_last_of("/\\");
  std::string nom = separateur == std::string::npos ? p_chemin : p_chemin.substr(separateur + 1);
  const size_t point = nom.find_last_of('.');
  if (point != std::string::npos) nom.erase(point);
  return nom;
}

// The kinds of sail geometry, in the order the geometry list is built: stored geometry
// indices refer to it.
const char* const kOrdreRechercheTriangu[] = {"TRIGE3", "TRISO3",      "TRIGV3",      "TRICORDES",
                                              "TRIANCRAGES", "TRIGE4", "TRIGE5",      "TRICORDESASY",
                                              "TRIWINDSURF", "TRIGE6", "TRIGV4",      "TRIASY2"};

// Walks depth first, a parent before its children. The two tests are independent, so a support
// that is also a group is listed and still searched.
void listerSupportsTriangu(t_element3D* p_element, TStringList& pv_noms) {
  if (!p_element) return;
  if (dynamic_cast<t_SupportTriangu*>(p_element)) pv_noms.Add(p_element->f_identificateur);
  if (auto* groupe = dynamic_cast<t_elt3d_complexe*>(p_element))
    for (const auto& enfant : groupe->f_elements.Items()) listerSupportsTriangu(enfant.get(), pv_noms);
}

}  // namespace

// ---- Ellipsis

std::string AjouterEllipse(const std::string& p_texte) {
  // A text that already ends with the ellipsis comes back unchanged, so repeated calls add just
  // one.
  if (finitParEllipseBateau(p_texte, kEllipseBateau)) return p_texte;
  return p_texte + kEllipseBateau;
}

std::string RetirerEllipse(const std::string& p_texte) {
  if (!finitParEllipseBateau(p_texte, kEllipseBateau)) return p_texte;
  // The length is in bytes, three for this character: "mast…" holds seven bytes and is cut to
  // four.
  return p_texte.substr(0, p_texte.size() - std::char_traits<char>::length(kEllipseBateau));
}

// ---- Sail entry

t_elt_listeVoiles::t_elt_listeVoiles(std::unique_ptr<t_VoileSk> p_voileSk, std::unique_ptr<t_tri_Cordes> p_TriNative,
                                     int32_t p_indiceTriBateau, const std::string& p_nomModele,
                                     int32_t p_AttachmentsMode, int32_t p_AttachmentsFixedPoint,
                                     int32_t p_AttachmentsOrientationPoint)
    : VoileSk(std::move(p_voileSk)),
      TriNative(std::move(p_TriNative)),
      indiceTriBateau(p_indiceTriBateau),
      NomModele(p_nomModele),
      AttachmentsMode(p_AttachmentsMode),
      AttachmentsFixedPoint(p_AttachmentsFixedPoint),
      AttachmentsOrientationPoint(p_AttachmentsOrientationPoint) {}

// The sail and the native geometry are duplicated, while the boat geometry is copied as an index
// and so still means the same slot. The undo states are not carried over.
std::unique_ptr<t_elt_listeVoiles> t_elt_listeVoiles::copie(const t_elt_listeVoiles& p_source) {
  std::unique_ptr<t_VoileSk> voile = p_source.VoileSk ? t_VoileSk::copie(*p_source.VoileSk) : nullptr;
  std::unique_ptr<t_tri_Cordes> native;
  if (p_source.TriNative) {
    std::unique_ptr<t_element3D> copie = p_source.TriNative->get_copy();
    if (auto* tri = dynamic_cast<t_tri_Cordes*>(copie.get())) {
      // Ownership is given up only once the cast has succeeded; a copy of another type is freed by
      // its first pointer and the native geometry stays null.
      copie.release();
      native.reset(tri);
    }
  }
  auto elt = std::make_unique<t_elt_listeVoiles>(std::move(voile), std::move(native), p_source.indiceTriBateau,
                                                 p_source.NomModele, p_source.AttachmentsMode,
                                                 p_source.AttachmentsFixedPoint, p_source.AttachmentsOrientationPoint);
  // Not a constructor argument, so it has to be carried over separately.
  elt->f_conserve = p_source.f_conserve;
  return elt;
}

t_elt_listeVoiles::~t_elt_listeVoiles() { viderUndoVieux(0); }

// The oldest states are at the front and the last p_reste are kept: with five states and p_reste
// 2, the first three go. A negative count is taken as 0 and empties the list.
void t_elt_listeVoiles::viderUndoVieux(int32_t p_reste) {
  const size_t reste = size_t(std::max(p_reste, 0));
  // Also keeps the iterator arithmetic below inside the vector.
  if (f_listeEtatsUndo.size() <= reste) return;
  f_listeEtatsUndo.erase(f_listeEtatsUndo.begin(), f_listeEtatsUndo.end() - ptrdiff_t(reste));
}

// ---- Sail list

t_liste_voiles::~t_liste_voiles() { t_liste_voiles::vider(); }

int32_t t_liste_voiles::ajouter(std::unique_ptr<t_elt_listeVoiles> p_elt) {
  return ajouterListeBateau(f_items, std::move(p_elt));
}

// A valid index can still give null, since ajouter accepts an empty pointer; the getters below
// test for it.
const t_elt_listeVoiles* t_liste_voiles::get_element(int32_t p_indice) const {
  verifierIndiceListeBateau(f_items, p_indice);
  return f_items[size_t(p_indice)].get();
}

t_elt_listeVoiles* t_liste_voiles::get_element(int32_t p_indice) {
  return const_cast<t_elt_listeVoiles*>(std::as_const(*this).get_element(p_indice));
}

// Null means an empty entry or one without a sail; an index out of range throws, as in
// get_element.
t_VoileSk* t_liste_voiles::get_voileSk(int32_t p_indice) const {
  const t_elt_listeVoiles* elt = get_element(p_indice);
  return elt ? elt->VoileSk.get() : nullptr;
}

t_tri_Cordes* t_liste_voiles::get_triCordes(int32_t p_indice) const {
  const t_elt_listeVoiles* elt = get_element(p_indice);
  return elt ? elt->TriNative.get() : nullptr;
}

int32_t t_liste_voiles::get_indiceTriBateau(int32_t p_indice) const {
  const t_elt_listeVoiles* elt = get_element(p_indice);
  return elt ? elt->indiceTriBateau : -1;
}

// Unlike the getters, a bad index or an empty entry is passed over without an exception.
void t_liste_voiles::set_indiceTriBateau(int32_t p_indice, int32_t p_val) {
  if (p_indice < 0 || p_indice >= Count() || !f_items[size_t(p_indice)]) return;
  f_items[size_t(p_indice)]->indiceTriBateau = p_val;
}

int32_t t_liste_voiles::getIndiceVoile(const t_element3D* p_voilesk) const {
  // Without this test a null argument would match the first entry that has no sail.
  if (!p_voilesk) return -1;
  for (int32_t i = 0; i < Count(); ++i)
    if (f_items[size_t(i)] && f_items[size_t(i)]->VoileSk.get() == p_voilesk) return i;
  return -1;
}

// The case counts here, whereas t_Chercheur_voileSk ignores it. The first match wins.
t_VoileSk* t_liste_voiles::RetourneVoileSuivantIdent(const std::string& p_ident) const {
  for (const auto& elt : f_items)
    if (elt && elt->VoileSk && elt->VoileSk->f_identificateur == p_ident) return elt->VoileSk.get();
  return nullptr;
}

void t_liste_voiles::supprimer_element(int32_t p_indice) { supprimerListeBateau(f_items, p_indice); }

void t_liste_voiles::vider() { viderListeBateau(f_items); }

// ---- Boat list

t_liste_bateaux::~t_liste_bateaux() { vider(); }

int32_t t_liste_bateaux::ajouter(std::unique_ptr<t_bateau> p_bateau) {
  return ajouterListeBateau(f_items, std::move(p_bateau));
}

t_bateau* t_liste_bateaux::get_bateau(int32_t p_indice) const {
  verifierIndiceListeBateau(f_items, p_indice);
  return f_items[size_t(p_indice)].get();
}

// The replaced boat is handed back for the caller to keep or free. An index out of range appends
// instead and is not kept: with two boats, index 7 puts the new one at 2 and returns null.
std::unique_ptr<t_bateau> t_liste_bateaux::set_bateau(int32_t p_indice, std::unique_ptr<t_bateau> p_bateau) {
  if (p_indice >= 0 && p_indice < Count()) {
    // Moved out first, because the assignment below would otherwise destroy the old boat.
    std::unique_ptr<t_bateau> ancien = std::move(f_items[size_t(p_indice)]);
    f_items[size_t(p_indice)] = std::move(p_bateau);
    return ancien;
  }
  f_items.push_back(std::move(p_bateau));
  return nullptr;
}

void t_liste_bateaux::supprimer(int32_t p_index) { supprimerListeBateau(f_items, p_index); }

void t_liste_bateaux::vider() { viderListeBateau(f_items); }

// ---- Sail finder

t_element3D* t_Chercheur_voileSk::trouve_element(const std::string& p_ident, bool /*p_onlyInChildElems*/) {
  // The boat's destructor clears this link before it frees the sails, so a search made during the
  // teardown ends here.
  if (!f_liste_voiles) return nullptr;
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    if (elt && elt->VoileSk && AnsiSameText(elt->VoileSk->f_identificateur, p_ident)) return elt->VoileSk.get();
  }
  return nullptr;
}

// ---- Boat

t_bateau::t_bateau()
    : f_liste_voiles(std::make_unique<t_liste_voiles>()),
      f_liste_triangu(std::make_unique<t_liste_triangu>()),
      f_rig(std::make_unique<t_elt3d_complexe>()),
      f_chercheurVoileSk(std::make_unique<t_Chercheur_voileSk>()) {
  f_rig->f_identificateur = "ROOT";
  // The root is its own scene, so that the elements compiled into it resolve references.
  f_rig->reassigne_scene(f_rig.get());
  // Both links are bare pointers, from the finder to the sail list and from the root to the
  // finder, so the destructor has to respect their order.
  f_chercheurVoileSk->f_liste_voiles = f_liste_voiles.get();
  f_rig->f_elementsAnnexes = f_chercheurVoileSk.get();
  f_recalculerAvantDessin = true;
}

// The finder loses its list before the sails are freed, and is itself freed after the rig that
// points to it.
t_bateau::~t_bateau() {
  f_chercheurVoileSk->f_liste_voiles = nullptr;
  f_liste_voiles.reset();
  // The rig tree owns the geometries: forget them before the tree goes.
  f_liste_triangu->vider_sans_detruire();
  f_listePtrRig.clear();
  f_rig.reset();
  f_chercheurVoileSk.reset();
}

// Returns null for -1, the mark of a sail without geometry, and for any other index outside the
// list, where the list's own access is not tried.
t_triangulation* t_bateau::trianguA(int32_t p_indice) const {
  if (p_indice < 0 || p_indice >= f_liste_triangu->Count()) return nullptr;
  return f_liste_triangu->get_element(p_indice);
}

int32_t t_bateau::AjouterVoile(std::unique_ptr<t_elt_listeVoiles> p_elt) {
  // Done before the move below, which leaves p_elt empty.
  if (p_elt && p_elt->VoileSk) p_elt->VoileSk->f_PointerBateau = this;
  return f_liste_voiles->ajouter(std::move(p_elt));
}

void t_bateau::ViderVoiles() { f_liste_voiles->vider(); }

// Empties the rig but keeps the sails and their geometry indices. As the geometry list is then
// empty, the next RetrouverTrianguFromRig has no old geometry to follow and leaves those numbers
// alone: a sail with index 2 takes the third geometry of the new rig.
void t_bateau::ResetBateau() {
  // Must come before the children are removed, since the list would otherwise hold pointers to
  // freed geometries.
  f_liste_triangu->vider_sans_detruire();
  f_listePtrRig.clear();
  while (f_rig->NbEnfants() > 0) f_rig->retirer_element_at_indice(0);
  f_listeNomAncrages.Clear();
  f_listeSupportTriangu.Clear();
  f_rig->invalider3D();
  f_rig->f_identificateur = "ROOT";
}

// Text goes straight into the root for a fresh load, or into a group of its own when it joins a
// rig that has children or when a new frame is asked for. Empty text compiles nothing and leaves
// the rig as it is, but the geometry list is still rebuilt.
void t_bateau::InitialiserWithStringList(const TStringList& p_stringList, const std::string& p_identificateur,
                                         const std::string& p_filename, bool p_AjouterAuBateauExistant,
                                         bool p_AjouterDansNouveauRepere) {
  if (p_stringList.Count() > 0) {
    // Adding to a rig without children is handled as a fresh load, reset included.
    if (!(p_AjouterAuBateauExistant && f_rig->NbEnfants() > 0)) ResetBateau();
    f_rig->reassigne_scene(f_rig.get());
    if ((f_rig->NbEnfants() > 0 && p_AjouterAuBateauExistant) || p_AjouterDansNouveauRepere) {
      auto groupe = std::make_unique<t_repere_cplx>();
      groupe->f_identificateur = AjouterEllipse(nomFichierSansDossierNiExtension(p_filename));
      // The group is its own scene while it is compiled, as the constructor does for the root, and
      // passes to the rig's scene only afterwards.
      groupe->reassigne_scene(groupe.get());
      compiler_lignes_DES(p_stringList, p_filename, groupe.get(), nullptr);
      groupe->reassigne_scene(groupe.get());
      // Done while the group is still outside the rig, so the two sets of names are still
      // separate.
      groupe->CheckNomsEnDouble(groupe.get(), f_rig.get());
      groupe->reassigne_scene(f_rig->f_scene);
      // A single element goes into the rig without the group around it, and takes the group's name
      // if it has none. The name is copied before the group is freed.
      if (groupe->NbEnfants() == 1) {
        std::unique_ptr<t_element3D> enfant = groupe->retirer_element_at_indice(0);
        if (enfant->f_identificateur.empty()) enfant->f_identificateur = groupe->f_identificateur;
        groupe.reset();
        f_rig->ajouter_element(std::move(enfant));
      } else {
        f_rig->ajouter_element(std::move(groupe));
      }
    } else {
      // Only this path passes the anchorage name list to the compiler; ListeNomAncrages rebuilds
      // it from the rig anyway.
      compiler_lignes_DES(p_stringList, p_filename, f_rig.get(), &f_listeNomAncrages);
    }
    f_rig->reassigne_scene(f_rig.get());
    f_rig->f_chemin = p_filename;
    f_rig->invalider3D();
    f_rig->f_identificateur = p_identificateur;
  }
  RetrouverTrianguFromRig();
  f_recalculerAvantDessin = true;
}

// Notes each sail's geometry by address, rebuilds the list, then looks the addresses up again. If
// a new geometry lands ahead of the one at index 3, its sail moves to 4. The old addresses are
// only compared, never followed.
void t_bateau::RetrouverTrianguFromRig() {
  std::vector<t_triangulation*> anciennes(size_t(f_liste_voiles->Count()), nullptr);
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    if (elt) anciennes[size_t(i)] = trianguA(elt->indiceTriBateau);
  }

  f_liste_triangu->vider_sans_detruire();
  for (const char* genre : kOrdreRechercheTriangu) {
    ElementRefs trouves;
    f_rig->trouve_elements_genre(genre, trouves, false, false);
    // The geometry classes carry their kind's DES keyword ("GEOCHORD" for "TRICORDES").
    const t_genreElt genreElt = GenreEltFromMotCleDES(std::string("[") + genre, kDesKeywordsFrench);
    const std::string motCle = GenreEltToMotCleDES(genreElt, 0);
    // Skipped when both names are the same, otherwise each geometry would be listed twice.
    if (motCle != genre) f_rig->trouve_elements_genre(motCle, trouves, false, false);
    // The owning pointer wraps an element that the tree already owns, which is why this list is
    // emptied with vider_sans_detruire.
    for (t_element3D* e : trouves)
      if (auto* tri = dynamic_cast<t_triangulation*>(e))
        f_liste_triangu->ajouter(std::unique_ptr<t_triangulation>(tri));
  }

  f_listePtrRig.clear();
  f_rig->trouve_elements_genre("RIG", f_listePtrRig, false, false);

  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    // A sail whose index led to no geometry before the rebuild keeps its number.
    if (!elt || !anciennes[size_t(i)]) continue;
    // Stays -1 when the geometry is no longer in the rig, which detaches the sail.
    int32_t nouvelIndice = -1;
    for (int32_t k = 0; k < f_liste_triangu->Count(); ++k)
      if (f_liste_triangu->get_element(k) == anciennes[size_t(i)]) {
        nouvelIndice = k;
        break;
      }
    elt->indiceTriBateau = nouvelIndice;
  }
}

// Sail names come from the sail list, so p_excludeElemsOfGenre does not filter them. Duplicates
// are kept.
void t_bateau::FillListeNomAncrages(TStringList& p_listeNomAncrages, const TStringList* p_excludeElemsOfGenre) {
  p_listeNomAncrages.Clear();
  ListerIdentificateursElements(f_rig.get(), p_listeNomAncrages, "", false, nullptr, nullptr, p_excludeElemsOfGenre);
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i)
    if (t_VoileSk* voile = f_liste_voiles->get_voileSk(i)) p_listeNomAncrages.Add(voile->f_identificateur);
  std::sort(p_listeNomAncrages.Lines().begin(), p_listeNomAncrages.Lines().end());
}

// Refilled at each call and returned by reference, so a later call overwrites what the caller
// still holds.
TStringList& t_bateau::ListeNomAncrages() {
  FillListeNomAncrages(f_listeNomAncrages, nullptr);
  return f_listeNomAncrages;
}

TStringList& t_bateau::ListeSupportTriangu() {
  f_listeSupportTriangu.Clear();
  listerSupportsTriangu(f_rig.get(), f_listeSupportTriangu);
  return f_listeSupportTriangu;
}

// The element is freed before the return, so the caller must drop its pointer and use only the
// parent. The root is never removed. A null element still triggers the rebuild and the check of
// the sails.
t_element3D* t_bateau::RemoveElementFromRigAndReturnParent(t_element3D* p_element) {
  int32_t indiceTriangu = -1;
  t_element3D* parent = nullptr;
  if (p_element) {
    for (int32_t k = 0; k < f_liste_triangu->Count(); ++k)
      if (f_liste_triangu->get_element(k) == p_element) {
        indiceTriangu = k;
        break;
      }
    // Asked before the removal, which cuts the link to the parent.
    parent = f_rig->parent_element(p_element);
    if (p_element != f_rig.get()) {
      // Forget the slot before the element goes, so that no list points at freed memory.
      if (indiceTriangu >= 0) f_liste_triangu->SetElemToNil(indiceTriangu);
      // Held until the end of this block, so that the loops below can still search the removed
      // branch.
      std::unique_ptr<t_element3D> retire = f_rig->retirer_element_global(p_element);
      if (retire) {
        // Geometries inside a removed group go with it: their sails lose them, and the
        // lists forget them before they are freed.
        for (int32_t k = 0; k < f_liste_triangu->Count(); ++k) {
          t_triangulation* tri = f_liste_triangu->get_element(k);
          if (!tri || retire->parent_element(tri) == nullptr) continue;
          // The slot is blanked, not erased, so the other indices hold until the rebuild: when
          // geometry 2 goes, a sail on 4 still finds its own there and is then renumbered to 3.
          f_liste_triangu->SetElemToNil(k);
          for (int32_t i = 0; i < f_liste_voiles->Count(); ++i)
            if (t_elt_listeVoiles* elt = f_liste_voiles->get_element(i); elt && elt->indiceTriBateau == k)
              elt->indiceTriBateau = -1;
        }
        std::erase_if(f_listePtrRig, [&](t_element3D* e) { return e == retire.get() || retire->parent_element(e); });
      }
    }
  }
  // Has to precede the rebuild, since the index belongs to the old numbering and could mean
  // another geometry afterwards. It is -1, and nothing happens, when the element was not a listed
  // geometry.
  RemoveAssociationsVoileTriangu(indiceTriangu);
  RetrouverTrianguFromRig();
  CheckAssociationsVoilesTriangu();
  return parent;
}

void t_bateau::RemoveAssociationsVoileTriangu(int32_t p_indexTriangu) {
  if (p_indexTriangu == -1) return;
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    if (elt && elt->indiceTriBateau == p_indexTriangu) {
      // Set before the call, so that the sail is adjusted as one without geometry.
      elt->indiceTriBateau = -1;
      AjusterVoileSurTriangu(i, false, false, false, false);
    }
  }
}

void t_bateau::CheckAssociationsVoilesTriangu() {
  for (int32_t i = 0; i < f_liste_voiles->Count(); ++i) {
    t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
    // Catches numbers left past the end of a shorter list; -1 passes the test and is left alone.
    if (elt && elt->indiceTriBateau >= f_liste_triangu->Count()) {
      elt->indiceTriBateau = -1;
      AjusterVoileSurTriangu(i, false, false, false, false);
    }
  }
}

// Attachment modes from 2 up carry the reef number: mode 2 gives reef 0, mode 5 gives reef 3.
// Lower modes, an unknown sail or a sail without a valid geometry give -1.
void t_bateau::GetIdReefSelected(const t_element3D* p_voileSk, int32_t& pv_idReefSelected) const {
  pv_idReefSelected = -1;
  if (!f_liste_voiles) return;
  const int32_t i = f_liste_voiles->getIndiceVoile(p_voileSk);
  if (i < 0) return;
  // No null test is needed, as getIndiceVoile only returns entries that hold a sail.
  const t_elt_listeVoiles* elt = f_liste_voiles->get_element(i);
  if (elt->indiceTriBateau < 0 || elt->indiceTriBateau >= f_liste_triangu->Count()) return;
  if (elt->AttachmentsMode >= 2) pv_idReefSelected = elt->AttachmentsMode - 2;
}
