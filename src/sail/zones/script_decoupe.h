#pragma once
// The cutting script of a zone: an ordered list of blocks, each saying how one run of
// seams is laid across what is left of the zone, and the two small records the layout
// carries from seam to seam (the reference to place from, the width correction).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ke_decla.h"
#include "foundation/list_base.h"
#include "foundation/vector_lists.h"
#include "platform/string_list.h"
#include "sail/zones/position_droit_fil.h"

class TStream;
class t_polygone_2d;

// Layout kind of a block; streamed as a 4-byte integer. The last two letters of the
// directional kinds name the side or corner the layout starts from and goes to.
enum T_TypeDecoupe : uint8_t {
  TD_RadialBG = 0, TD_RadialBD, TD_RadialHG, TD_RadialHD,
  TD_VerticalGD, TD_HorizontalHB, TD_VerticalDG, TD_HorizontalBH,
  TD_PatchRadialBG, TD_PatchRadialBD, TD_PatchRadialHG, TD_PatchRadialHD,
  TD_PatchEtoileBG, TD_PatchEtoileBD, TD_PatchEtoileHG, TD_PatchEtoileHD,
  TD_PatchBlocBG, TD_PatchBlocBD, TD_PatchBlocHG, TD_PatchBlocHD,
  TD_RepartiB, TD_RepartiH, TD_RepartiG, TD_RepartiD,
  TD_PatchDoigtsBG, TD_PatchDoigtsBD, TD_PatchDoigtsHG, TD_PatchDoigtsHD,
  TD_Custom,
  TD_CrossCut,
  TD_AdvancedCrossCut,
  TD_TovrelDkCrossCut,
  TD_PatchVerticalGD, TD_PatchHorizontalHB, TD_PatchVerticalDG, TD_PatchHorizontalBH,
  TD_PatchRepartiB, TD_PatchRepartiH, TD_PatchRepartiG, TD_PatchRepartiD,
  TD_ShapeCurveScript,
  TD_SanglesBG, TD_SanglesBD, TD_SanglesHG, TD_SanglesHD
};
constexpr int32_t kNombreTypesDecoupe = 45;

inline bool EstPatchDoigts(T_TypeDecoupe t) { return t >= TD_PatchDoigtsBG && t <= TD_PatchDoigtsHD; }
inline bool EstPatchBloc(T_TypeDecoupe t) { return t >= TD_PatchBlocBG && t <= TD_PatchBlocHD; }
// TD_CrossCut, TD_AdvancedCrossCut and TD_TovrelDkCrossCut.
inline bool EstCrossCut(T_TypeDecoupe t) { return t >= TD_CrossCut && t <= TD_TovrelDkCrossCut; }

// The plain values of a block (initialised to the defaults a new block gets), apart
// from the lists and the shape-curve id, so that copying and resetting cannot miss one.
// The f_Variable... texts are the variable names or formulas bound to the field beside.
struct ScriptBlockSettings {
  T_TypeDecoupe f_typeDecoupe = TD_RadialBG;
  float f_recouvrement = 0.03f;
  std::string f_VariableRecouvrement;
  bool f_recouADroite = true;
  bool f_recou2Cotes = false;
  std::string f_VariablePosRecou;
  bool f_traceRecous = true;
  int32_t f_typeSeparationZone = 1;  // 1 by panel width, 2 by panel count, 3 by edge division
  float f_largeurPanneau = 1.37f;
  std::string f_VariableLargeurPanneau;
  float f_panelWidthEvolution = 1;
  int32_t f_nombrePanneauDansZone = 2;
  std::string f_VariableNPanneau;
  int32_t f_nombreDivisionEdge = 1;
  std::string f_VariableDivisionEdge;
  bool f_AddCoutStart = false;
  bool f_AddCoutEnd = false;
  float f_distanceDivisionEdge = 1.0f;
  std::string f_VariableDistanceDivisionEdge;
  bool f_ScriptRadialAvecMethodeDivisionAngulaireAlternative = false;
  float f_decallageScript = 0;
  std::string f_VariableDecallageScript;
  float f_CenterVerticalOffset = 0;
  float f_CenterHorizontalOffset = 0;
  std::string f_VariableVerticalOffset;
  std::string f_VariableHorizontalOffset;
  bool f_DroitFilAvantCouture = true;
  bool f_DroitFilApresCouture = true;
  t_positionDroitFil f_positionDroitFil = PDF_DEBUT;
  int32_t f_directionDroitFil = 0;
  float f_offsetAngleDroitFil = 0;
  std::string f_VariableTAOffset;
  float f_switchDroitFil = 0.5f;
  bool f_flipPanels = false;
  std::string f_VariableFlipPanels;
  bool f_flip1Sur2 = false;
  float f_RotatePanels = 0;
  float f_RotatePanelsAdjustement = 0;
  float f_PreNestingMinY = -1;
  float f_PreNestingMaxY = -1;
  std::string f_VariablePreNestingMinY;
  std::string f_VariablePreNestingMaxY;
  float f_SeamsLinearMassKGpM = 0;
  std::string f_VariableSeamsLinearMass;
  int32_t f_OneStraightEdge = 0;
  bool f_critereArretLargeurPanneauSuivantUtilise = false;
  float f_critereArretLargeurPanneauSuivant = 2 * 1.37f;
  bool f_critereMaxNombrePanneauDansBlocUtilise = false;
  int32_t f_critereMaxNombrePanneauDansBloc = 2;
  bool f_criterePanelsNumberRatioUtilise = false;
  float f_criterePanelsNumberRatio = 0.5f;
  int32_t f_indiceCoinDepart1 = 0;
  int32_t f_indiceCoinDepart2 = 0;
  int32_t f_indiceCoinFin1 = 0;
  int32_t f_indiceCoinFin2 = 0;
  float f_decallageDepart1 = 0;
  float f_decallageDepart2 = 0;
  float f_decallageFin1 = 0;
  float f_decallageFin2 = 0;
  int32_t f_indiceDirectionCrossCut = 0;
  std::string f_groupeTissuScript;
  std::string f_groupeTissuScriptSecondaire;
  float f_RecutParamsRecouvrement = 0;
  float f_RecutParamsLargeurPanneau = 0;
  int32_t f_RecutParamsRef = 0;
  float f_decallageAngulaireEntreCoutures = 0;
  std::string f_VariableDecallageAngulaireEntreCoutures;
  float f_CoeffLargeurAdvancedXcutScript = -1;
  int32_t f_MethodeCalculAdvancedXcutScript = 0;
  float f_CoeffPosPremiereCoutureAdvancedXcutScript = 0.5f;
  std::string f_VariableAdvancedXCutPosPremiereCouture;
  int32_t f_ModePatchBloc = 0;
  float f_CoeffProgressionPatchBloc = 0;
  bool f_RepartitionLargeurActive = false;
  float f_SeuilRepartition_PourcentageLargeurPanneau = 0.6f;
  bool f_SymmetricalPatch = false;
  int32_t f_QtyDecoupe = 1;
  std::string f_VariableQtyDecoupe;
  bool f_ThreadPatches = false;
  float f_PatchDoigtsRatio = 1;
  std::string f_VariablePatchDoigtsRatio;
  float f_PatchDoigtsOuBlockThicknessOffset = 0;
  std::string f_VariablePatchDoigtsOuBlockThicknessOffset;
  int32_t f_PatchDoigtsOuBlockThicknessOffsetPanelCount = -1;
  std::string f_VariablePatchDoigtsOuBlockThicknessOffsetCount;
  int32_t f_PatchDoigtsOuBlockTracerLignesAlignement = 0;
  t_coulRGB f_CouleurMaillageCouture{100, 100, 100};
  float f_FilmWidth = 1.37f;
  float f_FilmOverlapWidth = 0.015f;
  int32_t f_NumberOfFilmPanelsPerSection = 3;
  float f_SectionOutlineMargin = 0.05f;
  bool f_AjustementAngleCouture = false;
  // First start point of the block's run, from the reference-plane origin, so that a
  // rebuild starts from the same corner.
  t_vect2 f_oldReferenceDirection{};
  bool f_oldReferenceDefined = false;

  // Working values of a run, never streamed: the reference centre and the convergence
  // points of the radial, patch-block and finger searches.
  t_vect3 f_CentreReference{};
  t_vect2 f_PtConvergenceScript{};
  t_vect2 f_PtConvergenceScript2{};

  bool operator==(const ScriptBlockSettings&) const = default;
};

class T_BlocScriptDecoupe : public ScriptBlockSettings {
public:
  // Names of the string vizad the block uses (streamed).
  TStringList f_listeScriptStringVizadUsed;
  // Working values, never streamed: the last shape curve laid, and the end points still
  // to be used by seams on divided edges.
  int32_t f_idLastShapeCurve = -1;
  t_liste_vect2 f_liste_Ext_Cout_radiales_div_edge1;
  t_liste_vect2 f_liste_Ext_Cout_radiales_div_edge2;

  T_BlocScriptDecoupe();  // create
  // copie: every value but f_idLastShapeCurve, which starts at -1.
  T_BlocScriptDecoupe(const T_BlocScriptDecoupe& p_source);
  T_BlocScriptDecoupe& operator=(const T_BlocScriptDecoupe&) = delete;
  // Compare the settings (static_cast) and the lists explicitly.
  bool operator==(const T_BlocScriptDecoupe&) const = delete;
  static std::unique_ptr<T_BlocScriptDecoupe> copie(const T_BlocScriptDecoupe& p_source);

  // Every default again, f_critereArretLargeurPanneauSuivant twice the width; keeps
  // f_ModePatchBloc and f_CoeffProgressionPatchBloc.
  void Reinitialiser();
  // Everything but f_idLastShapeCurve, the lists' contents included.
  void CopierValeurFrom(const T_BlocScriptDecoupe& p_source);

  // Target width of the next panel once p_NbCouturesDansBloc seams of the block are laid.
  float GetLargeurEvolutivePanneau(int32_t p_NbCouturesDansBloc) const;

  // Defaults first, then the record; EReadError for a record cut short or a name count
  // the stream cannot hold. A layout kind outside the enumeration keeps its low byte.
  static std::unique_ptr<T_BlocScriptDecoupe> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                             t_ReelTypeEnum p_reelType);
  // Every row under the gate it is read under. A name of more than 255 characters
  // raises EShortStringConvertError.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The ordered blocks of a zone's cutting script; owns them.
class T_ScriptDecoupe : public t_ownedList<T_BlocScriptDecoupe> {
public:
  T_ScriptDecoupe() = default;

  // nil outside 0..count-1.
  T_BlocScriptDecoupe* get_element(int32_t p_indice) const;
  // Frees the block; an index out of range does nothing.
  void Supprimer(int32_t p_indice);
  // Frees every block, last first.
  void Vider() { clear(); }
  // Takes ownership; a nil block is not added (-1).
  int32_t Ajouter(std::unique_ptr<T_BlocScriptDecoupe> p_Bloc) { return p_Bloc ? add(std::move(p_Bloc)) : -1; }

  // A 4-byte count, then the blocks; EReadError for a negative count or one the stream
  // cannot hold, before anything is built.
  static std::unique_ptr<T_ScriptDecoupe> LoadFromStream(TStream& p_stream, const t_chaine8& p_version,
                                                         t_ReelTypeEnum p_reelType);
  // With p_allManual the count is 0 and no block follows: the zone keeps its seams as
  // stored seams.
  void ecrire_sur_stream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                         bool p_allManual) const;
};

// Where the next seam of a script is placed from.
class t_reference_decoupe {
public:
  std::unique_ptr<t_polygone_2d> f_polygone;  // never nil
  t_vect2 f_point{};
  t_vect2 f_direction{};
  bool f_initialisee = false;
  bool f_nouveauBloc = true;
  std::unique_ptr<t_polygone_2d> f_PolygoneFanProjete;  // never nil
  // Not owned; may be stale once the script is replaced, until the seams are laid again.
  T_BlocScriptDecoupe* f_blocScriptCorresp = nullptr;

  t_reference_decoupe();  // create
  // Deep copies of both polygons; the block is shared.
  t_reference_decoupe(const t_reference_decoupe& p_source);
  t_reference_decoupe& operator=(const t_reference_decoupe&) = delete;
  ~t_reference_decoupe();
  static std::unique_ptr<t_reference_decoupe> copie(const t_reference_decoupe& p_source);
};

// The width correction carried from panel to panel.
class t_correction_decoupe {
public:
  // Signed offset the seam searches add to the target position.
  float f_decallageCorrection = 0;

  t_correction_decoupe() = default;  // create
  static std::unique_ptr<t_correction_decoupe> copie(const t_correction_decoupe& p_source);
  void TransfererFrom(const t_correction_decoupe& p_source) { f_decallageCorrection = p_source.f_decallageCorrection; }
};
