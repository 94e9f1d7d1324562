// Counts, search and totals of the fibre, tape and webbing scripts of a zone tree; the
// walk visits the zone, branch A, branch B, then the layers in order.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "geometry/ke_polygones_3d.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/seams/zone_requetes.h"
#include "sail/zones/fibre_mix.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/rw_StringSail.h"

namespace {

// The sum of p_compter over the zone and every zone below it.
template <class F>
int32_t CompterScriptsArbre(const t_arbre_zones& p_zone, const F& p_compter) {
  int32_t total = 0;
  zone_requetes::Parcourir(p_zone, [&](const t_arbre_zones& z) { total += p_compter(*z.ListeScriptStringSail()); });
  return total;
}

template <class P>
int32_t CompterScriptsListe(const t_liste_ScriptStringSail& p_liste, const P& p_retenu) {
  int32_t n = 0;
  for (int32_t i = 0; i < p_liste.Count(); ++i)
    if (p_retenu(*p_liste.get_ScriptStringSail(i))) ++n;
  return n;
}

}  // namespace

int32_t zone_fibres::ReturnStringVizadScriptCount(const t_arbre_zones& p_zone) {
  return CompterScriptsArbre(p_zone, [](const t_liste_ScriptStringSail& l) { return l.Count(); });
}

// With p_onlyWithScarf a tape script counts when its scarf overlap is 0 or more; a negative
// overlap leaves it out.
int32_t zone_fibres::ReturnTapesStringVizadScriptCount(const t_arbre_zones& p_zone, bool p_onlyWithScarf) {
  return CompterScriptsArbre(p_zone, [p_onlyWithScarf](const t_liste_ScriptStringSail& l) {
    return CompterScriptsListe(l, [p_onlyWithScarf](const t_ScriptStringSail& s) {
      return s.IsTapeScript() && (!p_onlyWithScarf || s.f_tapeScarfOverlap >= 0);
    });
  });
}

// Without p_recurse the count covers this zone's own list and leaves out branches and layers.
int32_t zone_fibres::ReturnSanglesScriptCount(const t_arbre_zones& p_zone, bool p_onlySanglesSurCoutures,
                                              bool p_recurse) {
  const auto compter = [p_onlySanglesSurCoutures](const t_liste_ScriptStringSail& l) {
    return CompterScriptsListe(l, [p_onlySanglesSurCoutures](const t_ScriptStringSail& s) {
      return s.f_IsScriptSangles && (!p_onlySanglesSurCoutures || s.f_SanglesSurCoutures);
    });
  };
  return p_recurse ? CompterScriptsArbre(p_zone, compter) : compter(*p_zone.f_donneesFibres.f_ListeScriptStringSail);
}

// Ids are zero-based ranks in walk order, not stored values, so adding or removing a script
// renumbers those after it. An id below 0 or past the last script gives null.
t_ScriptStringSail* zone_fibres::ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript) {
  int32_t courant = 0;
  return zone_fibres::ReturnStringVizadScriptById(p_zone, p_idScript, courant);
}

// l_curId counts the scripts passed so far and is shared by reference through the recursion. If
// the zone holds 2 scripts and branch A holds 3, id 4 passes ranks 0 and 1 here and is found as
// the third script of branch A.
t_ScriptStringSail* zone_fibres::ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript,
                                                             int32_t& l_curId) {
  for (int32_t i = 0; i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++i) {
    if (l_curId == p_idScript) return p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i);
    ++l_curId;
  }
  for (const t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    if (branche)
      if (t_ScriptStringSail* script = zone_fibres::ReturnStringVizadScriptById(*branche, p_idScript, l_curId))
        return script;
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    if (t_ScriptStringSail* script =
            zone_fibres::ReturnStringVizadScriptById(*p_zone.f_layers->get_element(i), p_idScript, l_curId))
      return script;
  return nullptr;
}

void zone_fibres::GetTotalFibreInfo(t_arbre_zones& p_zone, float& p_totalPassLength, float& p_totalFibreLength,
                                    float& p_totalFibreWeightGr, float& p_totalFibreAndResinWeightGr) {
  p_totalPassLength = p_totalFibreLength = p_totalFibreWeightGr = 0;
  // -1 means that no script has been totalled yet, and it is what the caller gets when the tree
  // holds none.
  p_totalFibreAndResinWeightGr = -1;
  // Read through the properties, which lay the paths again after an invalidation.
  const std::vector<t_polygone_3d*>* chemins = &zone_fibres::RecurseRealStringVizadPaths(p_zone);
  const std::vector<t_ScriptStringSail*>* references = &zone_fibres::RecurseRealStringVizadRefScript(p_zone);
  zone_requetes::Parcourir(p_zone, [&](const t_arbre_zones& z) {
    const t_liste_ScriptStringSail* scripts = z.ListeScriptStringSail();
    if (!scripts) return;
    for (int32_t i = 0; i < scripts->Count(); ++i) {
      const t_ScriptStringSail* s = scripts->get_ScriptStringSail(i);
      if (!s) continue;
      // A head fibre count of 0 is replaced by the number of names in the fibre list, which then
      // feeds the fibre length.
      int32_t nbFibres = s->f_Head_NbFibers;
      if (nbFibres == 0 && s->f_FibreList && s->f_FibreList->f_listeFibreName)
        nbFibres = s->f_FibreList->listeFibreName().Count();
      double L = 0;
      // Paths and scripts are parallel lists: path k belongs to the script whose pointer is at k,
      // so the match is by identity.
      if (chemins && references)
        for (size_t k = 0; k < chemins->size() && k < references->size(); ++k)
          if ((*references)[k] == s && (*chemins)[k]) L += (*chemins)[k]->longueur_dev();
      p_totalPassLength += float(L);
      p_totalFibreLength += float(nbFibres * L);
      double w = 0;
      // Denier is grams per 9000 m: 900 m of path with 4 fibres of 1000 denier weigh 400 g. Below
      // one head fibre the list's weight per metre is applied to the path length, without
      // multiplying by nbFibres.
      if (s->f_Head_NbFibers < 1)
        w = s->f_FibreList ? L * s->f_FibreList->GetFibreWeightPerM() : 0.0;
      else
        w = L * nbFibres * s->f_FiberDenier / 9000.0;
      p_totalFibreWeightGr += float(w);
      // With a resin ratio of 0.5, 400 g becomes 600 g. A script of no weight sets the total to 0,
      // and 0 passes neither half of the test below, so later scripts cannot raise it again:
      // weights 600, 0 and 200 end at 0. The max turns the initial -1 into 0 before the first sum.
      const double e = w * (1.0 + s->f_ResinWeightRatio);
      if (e > 0.000001 && (p_totalFibreAndResinWeightGr > 0.000001 || p_totalFibreAndResinWeightGr < -0.5))
        p_totalFibreAndResinWeightGr = float(std::max(0.0f, p_totalFibreAndResinWeightGr) + e);
      else
        p_totalFibreAndResinWeightGr = 0;
    }
  });
}
