#pragma once
// What the zone tree and the folders built on it (seams, fibres, panels) ask of the plan
// that owns a tree (t_plan_de_coupe implements it), so they never include the sail
// element's headers.

#include <cstdint>
#include <memory>
#include <string>

class T_BlocScriptDecoupe;
class t_ImageBase;
class t_arbre_zones;
class t_contour_zone;
class t_courbe;
class t_couture;
class t_liste_indice;
class t_polygone_2d;
class t_polygone_3d;
class t_reference_decoupe;
class t_voile_zones;
struct t_optionsPanneauDeveloppe;

// A plan of the sail (t_plan_de_coupe), as its zone tree sees it.
class t_plan_zones {
public:
  virtual ~t_plan_zones() = default;

  // The sail of the plan, nil without one. t_plan_de_coupe::parent gives the full sail.
  t_voile_zones* parent() const { return voile_zones(); }
  virtual t_voile_zones* voile_zones() const = 0;
  virtual t_arbre_zones* arbre_zones() const = 0;
  virtual int32_t Type_Plan() const = 0;
  virtual float SeuilStraightEdge() const = 0;
  virtual bool useOutlineWithNegatives() const = 0;
  virtual bool useOutlineWithMastSleeve() const = 0;
  virtual float distMouldPanelMax() const = 0;
  // How far the yarns run past each edge and past the seams.
  virtual float YarnsExtLeech() const = 0;
  virtual float YarnsExtHead() const = 0;
  virtual float YarnsExtLuff() const = 0;
  virtual float YarnsExtFoot() const = 0;
  virtual float YarnsExtSeams() const = 0;

  // The outline variants of the plan's root.
  virtual t_polygone_3d* PolygoneContourAvecNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourAvecNegatifLatte() = 0;
  virtual t_polygone_3d* PolygoneContourSansNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourSansNegatifLatte() = 0;
  virtual t_polygone_3d* PolygoneContourAvecFourreauSansNegatifLatte() = 0;
  virtual t_liste_indice* IndicesCoinsContourAvecFourreauSansNegatifLatte() = 0;

  virtual void invaliderRepresentation3d(bool p_invalider_childs) = 0;

  // The panel computations the zone tree needs of its own (zone_panneaux, sail/panels).
  // The sub-patches of internal-patch seam i, rebuilt first when they are not valid.
  virtual int32_t get_NbContourPatchInterne(const t_arbre_zones& p_zone, int32_t p_indiceCoutPatch) = 0;
  virtual void CalculerContourPatchInterne(t_arbre_zones& p_zone, int32_t i) = 0;
  // Appends the parent's zone seam to this branch's outline.
  virtual void DecouperContourParCouture(t_arbre_zones& p_zone, t_couture& p_coutureFille,
                                         float p_demiRecouvrement, t_arbre_zones& p_zoneParent) = 0;
  // The split zone's flat outline, built from its development.
  virtual void ConstruireContourZoneRefendue(t_arbre_zones& p_zone) = 0;
  // What the seam layout measures on the flat panels: new flat panels owned by the caller
  // (nil after a message), a panel's width, the seam just laid turned until its panel
  // opens by the block's angle, and a polar-spline seam straightened so that the flat edge
  // on the chosen side is straight within p_seuil (index -1: the zone seam).
  virtual std::unique_ptr<t_ImageBase> PanneauDeveloppe(t_arbre_zones& p_zone,
                                                        const t_optionsPanneauDeveloppe& p_options,
                                                        std::unique_ptr<t_polygone_2d>* pv_polyDev,
                                                        std::unique_ptr<t_polygone_3d>* pv_polyDev3D) = 0;
  virtual float LargeurPanneau(t_arbre_zones& p_zone, int32_t p_indicePanneau,
                               t_reference_decoupe* p_reference, int32_t p_mode,
                               const std::string& p_debugOutputFile) = 0;
  virtual void AjusterAngleCouture(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_couture& p_couture,
                                   const T_BlocScriptDecoupe& p_BlocScript, t_reference_decoupe* p_reference,
                                   int32_t p_NbCouturesPoseesDansBloc, int32_t& pv_nbTours) = 0;
  // The plain seam's line on the surface and its rebuilds (couture_ops, sail/seams): what a
  // seam of the tree does in t_couture's own CalculerPolygone3d, reconstruireCouture and
  // reconstruireCoutureSelonContraintes.
  virtual void CalculerPolygone3dCouture(t_couture& p_couture) = 0;
  virtual bool reconstruireCouture(t_couture& p_couture, t_contour_zone* p_contour_zone) = 0;
  virtual bool reconstruireCoutureSelonContraintes(t_couture& p_couture, t_contour_zone* p_contour_zone) = 0;
  virtual void RedresserSPolaire(t_arbre_zones& p_zone, int32_t p_indiceCouture, t_courbe* p_courbe,
                                 t_couture* p_couture,
                                 bool p_panneauAvantPourCoutSimple_Ou_ADroitePourCoutFille, bool& pv_ok,
                                 float p_seuil, int32_t& pv_nbTours,
                                 bool p_rebuildChildElemsInZoneRefendueRecurseIfCoutureFille,
                                 bool& pv_coutureModifiee) = 0;
};
