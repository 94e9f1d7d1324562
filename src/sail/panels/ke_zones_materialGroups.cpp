// The fabric groups a zone tree uses: listed (to complete and purge the sail's material
// groups) and renamed.

#include "foundation/text_case.h"
#include "geometry/ke_polygones_listes.h"
#include "platform/string_list.h"
#include "platform/text_basics.h"
#include "sail/panels/zone_panneaux.h"
#include "sail/zones/infos_panneau.h"
#include "sail/zones/ke_zones.h"
#include "sail/zones/script_decoupe.h"
#include "sail/zones/zone_delimitation.h"

namespace {

// Panels of the cutting plan, and of the patch plan where the zone is really cut.
bool EstZoneDecoupee(const t_arbre_zones& p_zone) {
  // For type 2, one internal contour and an empty cutting script mean an undivided zone, while two
  // contours or one script block mean a cut one. The contours and the script must exist for that
  // type, as both are read without a test.
  const int32_t t = zone_delimitation::Type_Plan(p_zone);
  return t == 0 ||
         (t == 2 && (p_zone.f_donneesPanneaux.f_contoursInternes->Count() > 1 || p_zone.scriptDecoupe()->Count() > 0));
}

void AjouterGroupeMajuscule(TStringList& p_liste, const std::string& p_groupe) {
  // The name is compared in capitals with the lines as they stand, so entries already in the
  // caller's list must be in capitals to be recognised. First appearances set the order.
  const std::string majuscule = AnsiUpperCase(p_groupe);
  for (const std::string& present : p_liste.Lines())
    if (present == majuscule) return;
  p_liste.Add(majuscule);
}

void AjouterGroupesInfos(TStringList& p_liste, const t_listeInfoPanneau& p_infos, int32_t p_nombre) {
  for (int32_t i = 0; i < p_nombre && i < p_infos.Count(); ++i)
    AjouterGroupeMajuscule(p_liste, p_infos.get_InfoPanneau(i)->f_GroupeTissu);
}

// Holds references, so both names must outlive the object. It serves a single group name or the
// first p_nombre entries of an information list.
struct RemplacementGroupe {
  const std::string& ancien;
  const std::string& nouveau;
  bool tous;
  void operator()(std::string& p_groupe) const {
    // The stored name is trimmed and put in capitals, but ancien is used as given: " abc " matches
    // "ABC", while an ancien of "abc" matches nothing unless tous is set.
    if (tous || AnsiUpperCase(Trim(p_groupe)) == ancien) p_groupe = nouveau;
  }
  void operator()(t_listeInfoPanneau& p_infos, int32_t p_nombre) const {
    for (int32_t i = 0; i < p_nombre && i < p_infos.Count(); ++i) (*this)(p_infos.get_InfoPanneau(i)->f_GroupeTissu);
  }
};

}  // namespace

// Adds to the list without emptying it, so that the recursion through layers and branches, or
// several calls, can gather their groups in one list.
void zone_panneaux::RemplirListeMaterialGroups(const t_arbre_zones& p_zone, TStringList* p_stringList) {
  if (!p_stringList) return;
  const int32_t t = zone_delimitation::Type_Plan(p_zone);
  if (EstZoneDecoupee(p_zone)) {
    // On a type 0 plan divided by a zone seam the zone's own panel entries are left out, and the
    // branches visited below bring theirs. Internal patches are listed in both cases.
    if (t != 0 || !p_zone.f_couture_fille)
      AjouterGroupesInfos(*p_stringList, *p_zone.f_donneesPanneaux.f_liste_infosPanneaux,
                          p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count());
    AjouterGroupesInfos(*p_stringList, *p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes,
                        p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->Count());
  } else if (t == 3) {
    AjouterGroupesInfos(*p_stringList, *p_zone.f_donneesPanneaux.f_liste_infosPanneaux,
                        zone_delimitation::NbPanneaux(p_zone));
  }
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_panneaux::RemplirListeMaterialGroups(*p_zone.f_layers->get_element(i), p_stringList);
  for (const t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    if (branche) zone_panneaux::RemplirListeMaterialGroups(*branche, p_stringList);
}

// Walks the zones as the listing does, with panels and internal patches chosen separately.
void zone_panneaux::RemplacerMaterialGroups(t_arbre_zones& p_zone, const std::string& p_old, const std::string& p_new,
                                            bool p_all, bool p_Panels, bool p_InternalPatches) {
  const RemplacementGroupe remplacer{p_old, p_new, p_all};
  if (EstZoneDecoupee(p_zone)) {
    if (p_Panels)
      remplacer(*p_zone.f_donneesPanneaux.f_liste_infosPanneaux,
                p_zone.f_donneesPanneaux.f_liste_infosPanneaux->Count());
    if (p_InternalPatches)
      remplacer(*p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes,
                p_zone.f_donneesPanneaux.f_liste_infosPatchesInternes->Count());
  }
  // Script blocks are renamed whatever the plan type, including in a zone that is not cut;
  // otherwise their two groups would keep the old name.
  if (p_Panels) {
    for (int32_t i = 0; i < p_zone.f_donneesCoutures.f_scriptDecoupe->Count(); ++i) {
      T_BlocScriptDecoupe* bloc = p_zone.f_donneesCoutures.f_scriptDecoupe->get_element(i);
      remplacer(bloc->f_groupeTissuScript);
      remplacer(bloc->f_groupeTissuScriptSecondaire);
    }
    if (zone_delimitation::Type_Plan(p_zone) == 3)
      remplacer(*p_zone.f_donneesPanneaux.f_liste_infosPanneaux, zone_delimitation::NbPanneaux(p_zone));
  }
  // Layers and branches are visited even if this zone had nothing to rename.
  for (int32_t i = 0; i < p_zone.f_layers->Count(); ++i)
    zone_panneaux::RemplacerMaterialGroups(*p_zone.f_layers->get_element(i), p_old, p_new, p_all, p_Panels,
                                           p_InternalPatches);
  for (t_arbre_zones* branche : {p_zone.f_branche_a.get(), p_zone.f_branche_b.get()})
    if (branche) zone_panneaux::RemplacerMaterialGroups(*branche, p_old, p_new, p_all, p_Panels, p_InternalPatches);
}
