#pragma once
// One sail as an element of a rig scene: the owner of every piece of its design data,
// starting with its shape skeleton. A sail is read from its design stream, never from a
// scene record, so its kind has no entry in the element factory.

#include <cstdint>
#include <memory>

#include "scene/element_rig.h"
#include "sail/shape/surface_trimora.h"

class t_skeleton;
class t_definition_surface;
class t_proprietesVoile;
class t_liste_GroupeLaize;
class t_listeGroupTissu;
struct t_projectionTexture;
class t_plan_de_coupe;
enum t_methode_maillage : uint8_t;

class t_VoileSk : public t_ElementRig {
public:
  t_VoileSk();
  ~t_VoileSk() override;

  std::unique_ptr<t_skeleton> f_skeleton;

  t_skeleton* skeleton() const { return f_skeleton.get(); }
  // The sail owns the skeleton given; the previous one is freed.
  void Setskeleton(std::unique_ptr<t_skeleton> p_skeleton);

  void InitDefaults() override;

  // ---- Surfaces
  t_type_surface f_type_surface = SURFACE_HERMITE;
  std::unique_ptr<t_definition_surface> f_defSurf;  // shared by the mould and the panel surface
  std::unique_ptr<t_surface_trimora> f_SurfaceMoule;
  // The mould projected onto the panel mesh; its builder sets it with the flag.
  std::unique_ptr<t_surface_trimora> f_SurfacePanneaux;
  bool f_SurfacePanneaux_ok = false;
  float f_LongueurRefVoile = 0;
  bool f_LongueurRefVoileOk = false;

  t_definition_surface* defSurf() const { return f_defSurf.get(); }
  t_surface_trimora* surfaceMoule() const { return f_SurfaceMoule.get(); }
  t_surface_trimora* surfacePanneaux() const { return f_SurfacePanneaux.get(); }
  // 1 the panel surface (nil until built); any other value the mould.
  t_surface_trimora* GetSurfaceSuivantType(int32_t p_TypeSurface) const;
  // A new definition from the skeleton and a new Coons mould on it, keeping the old
  // mould's display and weighting settings; the panel surface is freed. Without a
  // skeleton the sail is left without surfaces.
  void ReconstruireSurfaces();
  void LibererSurfacePanneaux();

  // Properties and groups: a default object and empty lists at creation, never nil.
  std::unique_ptr<t_proprietesVoile> f_ProprietesVoile;
  std::unique_ptr<t_liste_GroupeLaize> f_ListeGroupeLaize;
  std::unique_ptr<t_listeGroupTissu> f_listeGroupeTissu;

  t_proprietesVoile* ProprietesVoile() const { return f_ProprietesVoile.get(); }
  t_liste_GroupeLaize* ListeGroupeLaize() const { return f_ListeGroupeLaize.get(); }
  t_listeGroupTissu* ListeGroupeTissu() const { return f_listeGroupeTissu.get(); }
  // Takes the texture id, ratio, offset and picture size; the sail's placement of the
  // texture stays.
  void SetTextureProp(const t_projectionTexture& p_Texture);

  // The five plans (cutting 0, battens 1, patches 2, fibres 3, finishing 7); none at creation.
  std::unique_ptr<t_plan_de_coupe> f_PlanDeCoupe, f_PlanDeLattes, f_PlanDePatches, f_PlanFibres, f_PlanHabillage;
  t_plan_de_coupe* PlanDeCoupe() const { return f_PlanDeCoupe.get(); }
  t_plan_de_coupe* PlanDeLattes() const { return f_PlanDeLattes.get(); }
  t_plan_de_coupe* PlanDePatches() const { return f_PlanDePatches.get(); }
  t_plan_de_coupe* PlanFibres() const { return f_PlanFibres.get(); }
  t_plan_de_coupe* PlanHabillage() const { return f_PlanHabillage.get(); }
  // Numbers the zones and panels of the cutting, patches and fibres plans, both counters
  // starting at 1.
  void Raffraichir_identification_globale();
  // The mesher a new zone takes: seam layouts (MAILLAGE_COUTURE), patch and fibre
  // layouts (MAILLAGE_AUTO).
  t_methode_maillage f_MethodeMailleurDefaultSeamLayout = t_methode_maillage(2);
  t_methode_maillage f_MethodeMailleurDefaultPatchLayout = t_methode_maillage(3);
};
