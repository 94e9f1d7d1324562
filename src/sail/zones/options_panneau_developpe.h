#pragma once
// The options of the flattening of a single panel, filled with each caller's defaults.

#include <cstdint>

class t_couture;
class t_liste_polygone_3d;
class t_liste_reels;
class t_reference_decoupe;

struct t_optionsPanneauDeveloppe {
  int32_t p_indicePanneau = 0;
  bool p_exportePolyDev = false;
  bool p_suiviExtremitesCoutures = false;
  bool p_avecRecouvrementCouture = true;  // no effect
  bool p_avecOurlets = true;
  t_reference_decoupe* p_reference = nullptr;
  // Extra internal polylines, their normals, kinds (11: reef) and first-point numbers;
  // used only when all four are given.
  const t_liste_polygone_3d* p_listePoly = nullptr;
  const t_liste_polygone_3d* p_listePolyNormales = nullptr;
  const t_liste_reels* p_listeTypePoly = nullptr;
  const t_liste_reels* p_listeIndicePremierPtPoly = nullptr;
  bool p_AddElementsInternes = false;
  t_couture* p_coutureRef = nullptr;
  float p_seuilAngleRechercheExtCoutures = 0.0349f;
  bool p_AvecTracesRecouvrements = false;
  bool p_useRepereLocalProjection = false;
  int32_t p_ForceAjoutElemInternesLattes = -1;
  int32_t p_ForceAjoutElemInternesFibres = -1;
  int32_t p_ForceAjoutElemInternesDetails = -1;
  int32_t p_ForceAjoutElemInternesContourPatchs = -1;
  int32_t p_ForceAjoutElemInternesContourPatchsExtremites = -1;
  int32_t p_ForceAjoutElemInternesContourAdditionalPanels = -1;
  int32_t p_ForceAjoutElemInternesFibresPtsReference = -1;
  int32_t p_ForceAjoutElemInternesMarquageAssemblagePatchDoigtsOuBlock = -1;
  int32_t p_ForceAjoutElemInternesMarquagePatchDetails = -1;
  int32_t p_ForceAjoutElemInternesFlatLuffMarks = -1;
  bool p_ForceInterSectionElemInterneContour = false;
  bool p_avecLissagePince = false;
  bool p_pourCalculerPanneauZoneRefendue = false;
};
