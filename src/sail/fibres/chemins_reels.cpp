// The real fibre paths of a zone tree: each zone's own cache of its passes and tape centre
// lines as laid at their real count, and the tree-wide cache that only points at them.

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/fibres/zone_fibres.h"
#include "sail/zones/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"

namespace {

// An existing list is emptied in place, so a pointer to the list object itself stays valid across
// rebuilds.
template <class T>
void CreerOuVider(std::unique_ptr<T>& p_liste) {
  if (!p_liste) p_liste = std::make_unique<T>();
  else p_liste->vider();
}

// The vector counterpart: clearing a vector of pointers frees none of the objects they point at.
template <class T>
void CreerOuEffacer(std::unique_ptr<std::vector<T>>& p_liste) {
  if (!p_liste) p_liste = std::make_unique<std::vector<T>>();
  else p_liste->clear();
}

// Empties (or creates) the zone's own cache; the polylines are freed, the scripts are not.
void ViderCacheZone(t_arbre_zones& z) {
  CreerOuVider(z.f_donneesFibres.f_RealStringVizadPaths);
  CreerOuVider(z.f_donneesFibres.f_RealStringVizadPathsNormales);
  CreerOuVider(z.f_donneesFibres.f_RealStringVizadPathsProjeteZoneMere);
  if (!z.f_donneesFibres.f_RealStringVizadId)
    z.f_donneesFibres.f_RealStringVizadId = std::make_unique<TStringList>();
  else
    z.f_donneesFibres.f_RealStringVizadId->Clear();
  CreerOuEffacer(z.f_donneesFibres.f_RealStringVizadRefScript);
  CreerOuVider(z.f_donneesFibres.f_RealStringSailIdSection);
  CreerOuVider(z.f_donneesFibres.f_RealStringSailIdPass);
}

// Refills one zone's own lists from its scripts. A zone without scripts ends with empty lists
// marked valid, so it is not rebuilt at each request. The two mode arguments shape this rebuild
// but are not recorded with the cache.
void ReconstruireCacheZone(t_arbre_zones& z, bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
  ViderCacheZone(z);
  // Cleared before anything is laid, so an exception leaves the zone marked out of date.
  z.f_donneesFibres.f_RealStringVizadPathsValid = false;
  if (z.ListeScriptStringSail() && z.ListeScriptStringSail()->Count() > 0) {
    try {
      zone_fibres::t_optionsPoseCheminsReels o;
      o.modeRepresentation = p_modeRepresentation;
      o.pourMiseAPlat2D = p_pourMiseAPlat2D;
      // Passes are laid first, then tape centre lines, and both runs are given the same zone
      // lists.
      for (bool tapes : {false, true}) {
        o.tapes = tapes;
        // An installed s_poseCheminsReels replaces the default for both runs. It has to fill the
        // zone's own lists, since those are what is read afterwards.
        if (zone_fibres::s_poseCheminsReels)
          zone_fibres::s_poseCheminsReels(z, o);
        else
          zone_fibres::PoserCheminsReels(z, o);
      }
    } catch (...) {
      // If the tapes fail, the passes already laid are dropped too, so no half-filled cache
      // remains and the next request starts over.
      ViderCacheZone(z);
      throw;
    }
  }
  z.f_donneesFibres.f_RealStringVizadPathsValid = true;
}

// The zone's own cache appended to the caller's lists: the same polylines, copies of the rest.
void AjouterCacheZone(const t_arbre_zones& z, std::vector<t_polygone_3d*>* p_polys,
                      std::vector<t_polygone_3d*>* p_normales, TStringList* p_layers,
                      std::vector<t_ScriptStringSail*>* p_scripts, t_liste_indice* p_sections,
                      t_liste_indice* p_passes) {
  // The cache lists must exist by now; Recuperer_poly3d_strings sees to that by rebuilding first
  // when needed.
  const t_liste_polygone_3d& P = *z.f_donneesFibres.f_RealStringVizadPaths;
  const t_liste_polygone_3d& N = *z.f_donneesFibres.f_RealStringVizadPathsNormales;
  // The pointer test in each loop condition skips an output the caller did not ask for. The
  // polylines stay owned by the zone and die when its cache is emptied.
  for (int32_t i = 0; p_polys && i < P.Count(); ++i) p_polys->push_back(P.get_element(i));
  for (int32_t i = 0; p_normales && i < N.Count(); ++i) p_normales->push_back(N.get_element(i));
  for (int32_t i = 0; p_layers && i < z.f_donneesFibres.f_RealStringVizadId->Count(); ++i)
    p_layers->Add(z.f_donneesFibres.f_RealStringVizadId->Strings(i));
  if (p_scripts)
    p_scripts->insert(p_scripts->end(), z.f_donneesFibres.f_RealStringVizadRefScript->begin(),
                      z.f_donneesFibres.f_RealStringVizadRefScript->end());
  for (int32_t i = 0; p_sections && i < z.f_donneesFibres.f_RealStringSailIdSection->Count(); ++i)
    p_sections->ajouter(z.f_donneesFibres.f_RealStringSailIdSection->get_valeur(i));
  for (int32_t i = 0; p_passes && i < z.f_donneesFibres.f_RealStringSailIdPass->Count(); ++i)
    p_passes->ajouter(z.f_donneesFibres.f_RealStringSailIdPass->get_valeur(i));
}

// Rebuilds the tree-wide cache of p_zone when out of date. On a failure the lists are left
// empty and out of date: nothing of a half-rebuilt zone stays pointed at.
void RafraichirCacheArbre(t_arbre_zones& p_zone) {
  // Looks at this zone's flag only, not at those of the zones below. Whoever makes a child out of
  // date must clear this flag as well, because the child's rebuild frees polylines this cache
  // points at.
  if (p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsValid && p_zone.f_donneesFibres.f_RecurseRealStringVizadPaths)
    return;
  CreerOuEffacer(p_zone.f_donneesFibres.f_RecurseRealStringVizadPaths);
  CreerOuEffacer(p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsNormales);
  CreerOuEffacer(p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsProjeteZoneMere);
  if (!p_zone.f_donneesFibres.f_RecurseRealStringVizadId)
    p_zone.f_donneesFibres.f_RecurseRealStringVizadId = std::make_unique<TStringList>();
  else
    p_zone.f_donneesFibres.f_RecurseRealStringVizadId->Clear();
  CreerOuEffacer(p_zone.f_donneesFibres.f_RecurseRealStringVizadRefScript);
  try {
    // Gathers the whole tree into the lists of p_zone itself. Section and pass numbers are not
    // kept tree-wide, hence the two nulls.
    zone_fibres::Recuperer_poly3d_strings(p_zone, p_zone.f_donneesFibres.f_RecurseRealStringVizadPaths.get(),
                                          p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsNormales.get(),
                                          p_zone.f_donneesFibres.f_RecurseRealStringVizadId.get(),
                                          p_zone.f_donneesFibres.f_RecurseRealStringVizadRefScript.get(),
                                          /*p_listeIdSection=*/nullptr,
                                          /*p_listeIdPass=*/nullptr, /*p_modeRepresentation=*/false,
                                          /*p_pourMiseAPlat2D=*/false);
  } catch (...) {
    // Zones completed before the failure keep their own valid caches, so a later attempt can reuse
    // them.
    p_zone.f_donneesFibres.f_RecurseRealStringVizadPaths->clear();
    p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsNormales->clear();
    p_zone.f_donneesFibres.f_RecurseRealStringVizadId->Clear();
    p_zone.f_donneesFibres.f_RecurseRealStringVizadRefScript->clear();
    p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsValid = false;
    throw;
  }
  p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsValid = true;
}

}  // namespace

// One call lays either the passes or the tape centre lines, depending on p_options.tapes;
// ReconstruireCacheZone makes one call for each. The zone's lists must have been created
// beforehand, since their raw pointers are passed on as the outputs.
void zone_fibres::PoserCheminsReels(t_arbre_zones& p_zone, const t_optionsPoseCheminsReels& p_options) {
  if (!p_options.tapes) {
    zone_fibres::PoserCoutures_StringSail(
        p_zone, p_options.modeRepresentation, p_options.maillage, /*p_calculs2d=*/false,
        /*p_typePlanSource=*/0, /*p_typePlanDest=*/0, p_options.DoubleMarksForReefEyelets, p_options.MarkToCross,
        p_options.UseDifferentMarks, /*p_CrossSize=*/0, p_zone.f_donneesFibres.f_RealStringVizadPaths.get(),
        p_zone.f_donneesFibres.f_RealStringVizadPathsNormales.get(), p_zone.f_donneesFibres.f_RealStringVizadId.get(),
        p_zone.f_donneesFibres.f_RealStringVizadRefScript.get(), p_zone.f_donneesFibres.f_RealStringSailIdSection.get(),
        p_zone.f_donneesFibres.f_RealStringSailIdPass.get(), p_options.UseAlsoConstructionLineScripts,
        /*p_PlotOnlyFiberPassesStartAndEnd=*/false, /*p_flipped=*/false, p_options.plotPatchesThreadScript);
  } else {
    // pourMiseAPlat2D reaches only this branch, while UseAlsoConstructionLineScripts and
    // plotPatchesThreadScript reach only the other.
    zone_fibres::PoserTapes_StringSail(
        p_zone, p_options.modeRepresentation, p_options.maillage, /*p_calculs2d=*/false, /*p_type=*/0,
        p_options.DoubleMarksForReefEyelets, p_options.MarkToCross, p_options.UseDifferentMarks,
        /*p_CrossSize=*/0, p_zone.f_donneesFibres.f_RealStringVizadPaths.get(),
        p_zone.f_donneesFibres.f_RealStringVizadPathsNormales.get(), p_zone.f_donneesFibres.f_RealStringVizadId.get(),
        p_zone.f_donneesFibres.f_RealStringVizadRefScript.get(), p_zone.f_donneesFibres.f_RealStringSailIdSection.get(),
        p_zone.f_donneesFibres.f_RealStringSailIdPass.get(),
        /*p_plotOnlyPtsReferences=*/false, p_options.pourMiseAPlat2D);
  }
}

// Walks the tree depth first and appends to the caller's lists without emptying them: the zone
// itself, all of branch a, all of branch b, then the layers. A zone Z split into A and B with one
// layer L gives the lines of Z, A, B, L. Stale caches are rebuilt on the way, so a simple read can
// start a laying and can raise.
void zone_fibres::Recuperer_poly3d_strings(t_arbre_zones& p_zone, std::vector<t_polygone_3d*>* p_listePoly3dExport,
                                           std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport,
                                           TStringList* p_listeLayerIdent,
                                           std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                           t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                           bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
  // A valid cache is used as it is, whatever the two mode arguments say; they count only when a
  // rebuild takes place. The null test covers a zone whose lists were never created.
  if (!p_zone.f_donneesFibres.f_RealStringVizadPathsValid || !p_zone.f_donneesFibres.f_RealStringVizadPaths)
    ReconstruireCacheZone(p_zone, p_modeRepresentation, p_pourMiseAPlat2D);
  AjouterCacheZone(p_zone, p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent, p_listeRefScript,
                   p_listeIdSection, p_listeIdPass);
  auto recuperer = [&](t_arbre_zones& z) {
    zone_fibres::Recuperer_poly3d_strings(z, p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent,
                                          p_listeRefScript, p_listeIdSection, p_listeIdPass, p_modeRepresentation,
                                          p_pourMiseAPlat2D);
  };
  // Branches are followed only when the seam and both sides exist.
  if (p_zone.f_couture_fille && p_zone.f_branche_a && p_zone.f_branche_b) {
    recuperer(*p_zone.f_branche_a);
    recuperer(*p_zone.f_branche_b);
  }
  // Layers are visited whether or not the zone is split.
  for (int32_t i = 0; p_zone.f_layers && i < p_zone.f_layers->Count(); ++i) recuperer(*p_zone.f_layers->get_element(i));
}

// Returns the cache itself, not a copy. Its pointers hold only until a zone of the tree empties
// its own cache, so callers should ask again and not store them.
const std::vector<t_polygone_3d*>& zone_fibres::RecurseRealStringVizadPaths(t_arbre_zones& p_zone) {
  RafraichirCacheArbre(p_zone);
  return *p_zone.f_donneesFibres.f_RecurseRealStringVizadPaths;
}

// The accessors share one flag: once one of them has refreshed the cache, the others return at
// once until it is cleared.
const std::vector<t_polygone_3d*>& zone_fibres::RecurseRealStringVizadPathsNormales(t_arbre_zones& p_zone) {
  RafraichirCacheArbre(p_zone);
  return *p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsNormales;
}

const std::vector<const void*>& zone_fibres::RecurseRealStringVizadPathsProjeteZoneMere(t_arbre_zones& p_zone) {
  RafraichirCacheArbre(p_zone);
  return *p_zone.f_donneesFibres.f_RecurseRealStringVizadPathsProjeteZoneMere;
}

// These labels are copies of the zones' strings, so they do not disappear with a zone's cache as
// the polylines do.
const TStringList& zone_fibres::RecurseRealStringVizadId(t_arbre_zones& p_zone) {
  RafraichirCacheArbre(p_zone);
  return *p_zone.f_donneesFibres.f_RecurseRealStringVizadId;
}

// The caches do not own these scripts, so the pointers depend on the life of the scripts and not
// on a rebuild.
const std::vector<t_ScriptStringSail*>& zone_fibres::RecurseRealStringVizadRefScript(t_arbre_zones& p_zone) {
  RafraichirCacheArbre(p_zone);
  return *p_zone.f_donneesFibres.f_RecurseRealStringVizadRefScript;
}
