// Counts and search of the fibre, tape and webbing scripts of a zone tree; the walk
// visits the zone, branch A, branch B, then the layers in order.

#include "sail/fibres/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/zone_requetes.h"

namespace {

// The sum of p_compter over the zone and every zone below it.
template <class F>
int32_t CompterScriptsArbre(const t_arbre_zones& p_zone, const F& p_compter) {
  // p_compter gets one script list and returns its count, so a single walk serves every counting
  // rule. The list is dereferenced without a test and must exist for each zone reached.
  int32_t total = p_compter(*p_zone.ListeScriptStringSail());
  for (const t_arbre_zones* branche : {p_zone.branche_a(), p_zone.branche_b()})
    if (branche) total += CompterScriptsArbre(*branche, p_compter);
  // Branches may be null and are tested above; layer entries are dereferenced directly, so the
  // layer list must hold no null.
  for (int32_t i = 0; i < p_zone.Layers()->Count(); ++i)
    total += CompterScriptsArbre(*p_zone.Layers()->get_element(i), p_compter);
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

int32_t zone_requetes::ReturnStringVizadScriptCount(const t_arbre_zones& p_zone) {
  return CompterScriptsArbre(p_zone, [](const t_liste_ScriptStringSail& l) { return l.Count(); });
}

// With p_onlyWithScarf, a tape counts when its overlap is zero or more; a negative value means no
// scarf. Tapes with overlaps -1, 0 and 5 give 3 without the flag and 2 with it.
int32_t zone_requetes::ReturnTapesStringVizadScriptCount(const t_arbre_zones& p_zone, bool p_onlyWithScarf) {
  return CompterScriptsArbre(p_zone, [p_onlyWithScarf](const t_liste_ScriptStringSail& l) {
    return CompterScriptsListe(l, [p_onlyWithScarf](const t_ScriptStringSail& s) {
      return s.IsTapeScript() && (!p_onlyWithScarf || s.f_tapeScarfOverlap >= 0);
    });
  });
}

int32_t zone_requetes::ReturnSanglesScriptCount(const t_arbre_zones& p_zone, bool p_onlySanglesSurCoutures,
                                                bool p_recurse) {
  const auto compter = [p_onlySanglesSurCoutures](const t_liste_ScriptStringSail& l) {
    return CompterScriptsListe(l, [p_onlySanglesSurCoutures](const t_ScriptStringSail& s) {
      return s.f_IsScriptSangles && (!p_onlySanglesSurCoutures || s.f_SanglesSurCoutures);
    });
  };
  // Without p_recurse only the zone's own list is counted, leaving out branches and layers.
  return p_recurse ? CompterScriptsArbre(p_zone, compter) : compter(*p_zone.f_donneesFibres.f_ListeScriptStringSail);
}

t_ScriptStringSail* zone_requetes::ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript) {
  int32_t courant = 0;
  return zone_requetes::ReturnStringVizadScriptById(p_zone, p_idScript, courant);
}

// l_curId is the running index shared by the whole recursion, so ids depend on the walk order.
// With 2 scripts in the zone and 3 in branch A, id 4 passes the zone with l_curId at 2 and stops
// at index 2 of branch A.
t_ScriptStringSail* zone_requetes::ReturnStringVizadScriptById(const t_arbre_zones& p_zone, int32_t p_idScript,
                                                               int32_t& l_curId) {
  for (int32_t i = 0; i < p_zone.f_donneesFibres.f_ListeScriptStringSail->Count(); ++i) {
    if (l_curId == p_idScript) return p_zone.f_donneesFibres.f_ListeScriptStringSail->get_ScriptStringSail(i);
    ++l_curId;
  }
  for (const t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    if (branche)
      if (t_ScriptStringSail* script = zone_requetes::ReturnStringVizadScriptById(*branche, p_idScript, l_curId))
        return script;
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    if (t_ScriptStringSail* script =
            zone_requetes::ReturnStringVizadScriptById(*p_zone.f_layers->get_element(i), p_idScript, l_curId))
      return script;
  // Nothing matched here: l_curId has advanced by the number of scripts in this subtree, and the
  // caller goes on numbering from there. A negative id ends here after a full walk.
  return nullptr;
}
