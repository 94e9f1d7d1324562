// The real fibre paths of a zone tree: each zone's own cache of its passes and tape centre
// lines as laid at their real count, and the tree-wide cache that only points at them.

#include <memory>
#include <vector>

#include "foundation/scalar_lists.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "sail/fibres/ke_fibres_listes.h"
#include "sail/zones/ke_zones.h"

namespace {

template <class T>
void CreerOuVider(std::unique_ptr<T>& p_liste) {
  if (!p_liste) p_liste = std::make_unique<T>();
  else p_liste->vider();
}

template <class T>
void CreerOuEffacer(std::unique_ptr<std::vector<T>>& p_liste) {
  if (!p_liste) p_liste = std::make_unique<std::vector<T>>();
  else p_liste->clear();
}

// Empties (or creates) the zone's own cache; the polylines are freed, the scripts are not.
void ViderCacheZone(t_arbre_zones& z) {
  CreerOuVider(z.f_RealStringVizadPaths);
  CreerOuVider(z.f_RealStringVizadPathsNormales);
  CreerOuVider(z.f_RealStringVizadPathsProjeteZoneMere);
  if (!z.f_RealStringVizadId) z.f_RealStringVizadId = std::make_unique<TStringList>();
  else z.f_RealStringVizadId->Clear();
  CreerOuEffacer(z.f_RealStringVizadRefScript);
  CreerOuVider(z.f_RealStringSailIdSection);
  CreerOuVider(z.f_RealStringSailIdPass);
}

void ReconstruireCacheZone(t_arbre_zones& z, bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
  ViderCacheZone(z);
  z.f_RealStringVizadPathsValid = false;
  if (z.ListeScriptStringSail() && z.ListeScriptStringSail()->Count() > 0) {
    try {
      t_arbre_zones::t_optionsPoseCheminsReels o;
      o.modeRepresentation = p_modeRepresentation;
      o.pourMiseAPlat2D = p_pourMiseAPlat2D;
      for (bool tapes : {false, true}) {
        o.tapes = tapes;
        if (t_arbre_zones::s_poseCheminsReels) t_arbre_zones::s_poseCheminsReels(z, o);
        else z.PoserCheminsReels(o);
      }
    } catch (...) {
      ViderCacheZone(z);
      throw;
    }
  }
  z.f_RealStringVizadPathsValid = true;
}

// The zone's own cache appended to the caller's lists: the same polylines, copies of the rest.
void AjouterCacheZone(const t_arbre_zones& z, std::vector<t_polygone_3d*>* p_polys,
                      std::vector<t_polygone_3d*>* p_normales, TStringList* p_layers,
                      std::vector<t_ScriptStringSail*>* p_scripts, t_liste_indice* p_sections,
                      t_liste_indice* p_passes) {
  const t_liste_polygone_3d& P = *z.f_RealStringVizadPaths;
  const t_liste_polygone_3d& N = *z.f_RealStringVizadPathsNormales;
  for (int32_t i = 0; p_polys && i < P.Count(); ++i) p_polys->push_back(P.get_element(i));
  for (int32_t i = 0; p_normales && i < N.Count(); ++i) p_normales->push_back(N.get_element(i));
  for (int32_t i = 0; p_layers && i < z.f_RealStringVizadId->Count(); ++i)
    p_layers->Add(z.f_RealStringVizadId->Strings(i));
  if (p_scripts)
    p_scripts->insert(p_scripts->end(), z.f_RealStringVizadRefScript->begin(), z.f_RealStringVizadRefScript->end());
  for (int32_t i = 0; p_sections && i < z.f_RealStringSailIdSection->Count(); ++i)
    p_sections->ajouter(z.f_RealStringSailIdSection->get_valeur(i));
  for (int32_t i = 0; p_passes && i < z.f_RealStringSailIdPass->Count(); ++i)
    p_passes->ajouter(z.f_RealStringSailIdPass->get_valeur(i));
}

// Rebuilds the tree-wide cache of p_zone when out of date. On a failure the lists are left
// empty and out of date: nothing of a half-rebuilt zone stays pointed at.
void RafraichirCacheArbre(t_arbre_zones& p_zone) {
  if (p_zone.f_RecurseRealStringVizadPathsValid && p_zone.f_RecurseRealStringVizadPaths) return;
  CreerOuEffacer(p_zone.f_RecurseRealStringVizadPaths);
  CreerOuEffacer(p_zone.f_RecurseRealStringVizadPathsNormales);
  CreerOuEffacer(p_zone.f_RecurseRealStringVizadPathsProjeteZoneMere);
  if (!p_zone.f_RecurseRealStringVizadId) p_zone.f_RecurseRealStringVizadId = std::make_unique<TStringList>();
  else p_zone.f_RecurseRealStringVizadId->Clear();
  CreerOuEffacer(p_zone.f_RecurseRealStringVizadRefScript);
  try {
    p_zone.Recuperer_poly3d_strings(p_zone.f_RecurseRealStringVizadPaths.get(),
                                    p_zone.f_RecurseRealStringVizadPathsNormales.get(),
                                    p_zone.f_RecurseRealStringVizadId.get(),
                                    p_zone.f_RecurseRealStringVizadRefScript.get(), /*p_listeIdSection=*/nullptr,
                                    /*p_listeIdPass=*/nullptr, /*p_modeRepresentation=*/false,
                                    /*p_pourMiseAPlat2D=*/false);
  } catch (...) {
    p_zone.f_RecurseRealStringVizadPaths->clear();
    p_zone.f_RecurseRealStringVizadPathsNormales->clear();
    p_zone.f_RecurseRealStringVizadId->Clear();
    p_zone.f_RecurseRealStringVizadRefScript->clear();
    p_zone.f_RecurseRealStringVizadPathsValid = false;
    throw;
  }
  p_zone.f_RecurseRealStringVizadPathsValid = true;
}

}  // namespace

void t_arbre_zones::PoserCheminsReels(const t_optionsPoseCheminsReels& p_options) {
  if (!p_options.tapes) {
    PoserCoutures_StringSail(p_options.modeRepresentation, p_options.maillage, /*p_calculs2d=*/false,
                             /*p_typePlanSource=*/0, /*p_typePlanDest=*/0, p_options.DoubleMarksForReefEyelets,
                             p_options.MarkToCross, p_options.UseDifferentMarks, /*p_CrossSize=*/0,
                             f_RealStringVizadPaths.get(), f_RealStringVizadPathsNormales.get(),
                             f_RealStringVizadId.get(), f_RealStringVizadRefScript.get(),
                             f_RealStringSailIdSection.get(), f_RealStringSailIdPass.get(),
                             p_options.UseAlsoConstructionLineScripts,
                             /*p_PlotOnlyFiberPassesStartAndEnd=*/false, /*p_flipped=*/false,
                             p_options.plotPatchesThreadScript);
  } else {
    PoserTapes_StringSail(p_options.modeRepresentation, p_options.maillage, /*p_calculs2d=*/false, /*p_type=*/0,
                          p_options.DoubleMarksForReefEyelets, p_options.MarkToCross, p_options.UseDifferentMarks,
                          /*p_CrossSize=*/0, f_RealStringVizadPaths.get(), f_RealStringVizadPathsNormales.get(),
                          f_RealStringVizadId.get(), f_RealStringVizadRefScript.get(),
                          f_RealStringSailIdSection.get(), f_RealStringSailIdPass.get(),
                          /*p_plotOnlyPtsReferences=*/false, p_options.pourMiseAPlat2D);
  }
}

void t_arbre_zones::Recuperer_poly3d_strings(std::vector<t_polygone_3d*>* p_listePoly3dExport,
                                             std::vector<t_polygone_3d*>* p_listePoly3dNormalesExport,
                                             TStringList* p_listeLayerIdent,
                                             std::vector<t_ScriptStringSail*>* p_listeRefScript,
                                             t_liste_indice* p_listeIdSection, t_liste_indice* p_listeIdPass,
                                             bool p_modeRepresentation, bool p_pourMiseAPlat2D) {
  if (!f_RealStringVizadPathsValid || !f_RealStringVizadPaths)
    ReconstruireCacheZone(*this, p_modeRepresentation, p_pourMiseAPlat2D);
  AjouterCacheZone(*this, p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent, p_listeRefScript,
                   p_listeIdSection, p_listeIdPass);
  auto recuperer = [&](t_arbre_zones& z) {
    z.Recuperer_poly3d_strings(p_listePoly3dExport, p_listePoly3dNormalesExport, p_listeLayerIdent,
                               p_listeRefScript, p_listeIdSection, p_listeIdPass, p_modeRepresentation,
                               p_pourMiseAPlat2D);
  };
  if (f_couture_fille && f_branche_a && f_branche_b) {
    recuperer(*f_branche_a);
    recuperer(*f_branche_b);
  }
  for (int32_t i = 0; f_layers && i < f_layers->Count(); ++i) recuperer(*f_layers->get_element(i));
}

const std::vector<t_polygone_3d*>& t_arbre_zones::RecurseRealStringVizadPaths() {
  RafraichirCacheArbre(*this);
  return *f_RecurseRealStringVizadPaths;
}

const std::vector<t_polygone_3d*>& t_arbre_zones::RecurseRealStringVizadPathsNormales() {
  RafraichirCacheArbre(*this);
  return *f_RecurseRealStringVizadPathsNormales;
}

const std::vector<const void*>& t_arbre_zones::RecurseRealStringVizadPathsProjeteZoneMere() {
  RafraichirCacheArbre(*this);
  return *f_RecurseRealStringVizadPathsProjeteZoneMere;
}

const TStringList& t_arbre_zones::RecurseRealStringVizadId() {
  RafraichirCacheArbre(*this);
  return *f_RecurseRealStringVizadId;
}

const std::vector<t_ScriptStringSail*>& t_arbre_zones::RecurseRealStringVizadRefScript() {
  RafraichirCacheArbre(*this);
  return *f_RecurseRealStringVizadRefScript;
}
