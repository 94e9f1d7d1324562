#pragma once
// Tecplot-style result sets: the result zones of one FSI computation (points, elements,
// per-point or per-element property values) carried in the project, and the scene
// element that shows them as coloured facet meshes, coloured points or vector arrows,
// with the tension of every cable as an arrow at each end.
//
// Readers raise EReadError for a record cut short or a count the bytes left cannot hold,
// before anything is allocated. Element rows naming a point outside their zone are
// skipped when the meshes are built (one logger line per set).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "scene/elt3d_complexe.h"
#include "structure/repere_resultat.h"
#include "scene/param_block.h"
#include "structure/bloc_parcouru.h"
#include "structure/liste_resultats.h"

class ElementFactory;
class TStringList;
class t_Mat_entiers;
class t_Mesh;
class t_cableResultsList;
class t_liste_entiers;
class t_liste_indice;
class t_liste_polygone_3d;
class t_liste_reels;
class t_liste_vect3;

// One row per point or element, one value per property column.
using t_zonePropertiesArray = std::vector<std::vector<float>>;

class t_zoneResultat {
public:
  std::string f_nom;
  std::vector<t_vect3> f_listePoints;
  t_zonePropertiesArray f_listePointsPropertiesList;
  // One row of point indices per element: 2 a segment, 3 a triangle, 4 a quadrilateral.
  std::unique_ptr<t_Mat_entiers> f_listeTriangles;
  // Empty when the values are per point.
  t_zonePropertiesArray f_listeTrianglesPropertiesList;
  int32_t f_Color = 0;
  bool f_ColorDefined = false;
  std::string f_solutionTime;

  t_zoneResultat();
  ~t_zoneResultat();
  t_zoneResultat(const t_zoneResultat&) = delete;
  t_zoneResultat& operator=(const t_zoneResultat&) = delete;

  std::unique_ptr<t_zoneResultat> copie() const;
  bool AElements() const;
  void LoadFromStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  void WriteToStream(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType) const;
};

// The smallest zone record: empty name (8), three counts (12), an empty matrix (4), the
// colour (4), the flag (1) and an empty solution time (8).
inline constexpr int64_t kTailleMinZoneTecplot = 37;

class t_listeZoneResultat : public t_listeResultats<t_zoneResultat, t_listeZoneResultat, kTailleMinZoneTecplot> {
public:
  // None outside the list.
  t_zoneResultat* get_element(int32_t p_indice) const { return element(p_indice); }
};

// Display modes of f_DisplayPropertyMode.
enum : int32_t { kTecplotModeScalaire = 0, kTecplotModeVecteurColonne = 1, kTecplotModeVecteurNorme = 2 };
// Range types of f_TypeDisplayRange.
enum : int32_t { kTecplotBornesCompletes = 0, kTecplotBornesOpti = 1, kTecplotBornesFixes = 2 };

class t_pMeshResultTecplot : public t_blocParcouru<t_pMeshResultTecplot> {
public:
  std::string f_filenameMRA;
  std::string f_filenameMRAInfosParElement;
  bool f_CleanPropsAndDataBeforeLoadingInfosParElement = false;
  std::unique_ptr<t_listeZoneResultat> f_listeZoneResultat;
  std::unique_ptr<TStringList> f_PropertiesNames;
  std::unique_ptr<t_liste_entiers> f_idZoneDisplayed;
  std::string f_solutionTimeDisplayed;
  int32_t f_idPropertyDisplayed = -1;
  int32_t f_DisplayPropertyMode = kTecplotModeScalaire;
  bool f_ShowElements = true;
  bool f_ShowInternalPoints = false;
  bool f_AllVectorsSameLength = false;
  int32_t f_VectorType = 1;
  float f_VectorScale = 1;
  int32_t f_TypeDisplayRange = kTecplotBornesCompletes;
  bool f_SymmetricDisplayRange = false;
  t_vect2 f_FixedDisplayRange{0, 1};
  bool f_InvertColors = false;
  bool f_AutoUpdate = false;
  std::string f_FilenameXMLorYMLResultsMRA;
  std::string f_FilenameRootMRA;
  std::unique_ptr<t_cableResultsList> f_cableResultsList;
  float f_scale = 1;
  bool f_isListeCables = false;
  bool f_ShowCablesTensions = false;
  int32_t f_LoadArrowsScale = 1;
  float f_LoadArrowsFilterMax = -1;
  std::unique_ptr<TStringList> f_Comments;
  std::string f_CalculatedDateString;
  std::unique_ptr<TStringList> f_FilterZonesToKeep;

  t_pMeshResultTecplot();
  // copie: every field, the lists as deep copies.
  t_pMeshResultTecplot(const t_pMeshResultTecplot& p_source);
  // LoadfromStream: the base block, then the 30 fields.
  t_pMeshResultTecplot(TStream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType);
  ~t_pMeshResultTecplot() override;


  // The value shown for a row of values (element or point row) under the display mode;
  // a value past the row's end counts 0.
  float ValeurLigne(const std::vector<float>* p_ligne) const;

private:
  // The base block's fields from p_base, the owned lists empty.
  explicit t_pMeshResultTecplot(const t_pElt& p_base);
  friend t_blocParcouru;
  // The record's fields in stream order, after the base block (see t_blocParcouru).
  template <class Visiteur, class... Bloc>
  static void Parcourir(Visiteur&& v, const t_chaine8& p_version, Bloc&... b);
};

// The date after which field 3 of the parameter record is stored.
inline constexpr const char* kVersionCleanPropsTecplot = "11092025";

class t_meshResultTecplot : public t_resultatABloc<t_meshResultTecplot, t_pMeshResultTecplot> {
public:
  t_meshResultTecplot();
  ~t_meshResultTecplot() override;

  t_vect2 f_BornesData{1, -1};
  t_vect2 f_BornesDataOpti{1, -1};
  t_vect2 f_BornesDataVisibles{1, -1};

  const t_pMeshResultTecplot* pMeshResultTecplot() const { return f_pMeshResultTecplot.get(); }
  t_pMeshResultTecplot* pMeshResultTecplot() { return f_pMeshResultTecplot.get(); }
  // Takes the block and rebuilds ranges and meshes from it.
  void SetPMeshResultTecplot(std::unique_ptr<t_pMeshResultTecplot> p_bloc);

  const t_liste_polygone_3d& listeCables() const { return *f_listeCables; }
  const t_liste_vect3& listeExtStartCables() const { return *f_listeExtStartCables; }
  const t_liste_vect3& listeExtStartCablesDir() const { return *f_listeExtStartCablesDir; }
  const t_liste_vect3& listeExtEndCables() const { return *f_listeExtEndCables; }
  const t_liste_vect3& listeExtEndCablesDir() const { return *f_listeExtEndCablesDir; }
  const t_liste_reels& listeTensionsCables() const { return *f_listeTensionsCables; }
  const t_liste_indice& listeNbNoeudsCables() const { return *f_listeNbNoeudsCables; }

  bool AutoUpdate() const;
  void SetAutoUpdate(bool p_value);

  void CalculerBornesResultTecplot();
  void CalculerMeshResultTecplot();
  // Values are coloured only when the data range is open.
  bool AvecBornes() const;
  t_coulRGB CouleurValeur(float p_valeur) const;

  // The block's copy, then the ranges and cable lists.
  void copie(const t_element3D& p_elt) override;
  void InitDefaults() override;

private:
  // Locked, kind 82, colours from the block, empty ranges and lists.
  void InitialiserElement();
  void ViderListesCables();
  void PreparerDonneesCables();
  void ConstruireFlechesTensions();
  // The element from a block just taken or read: the display meshes are rebuilt from the
  // zones.
  void ReprendreBloc();

  friend class TecplotMeshBuilder;

  std::unique_ptr<t_pMeshResultTecplot> f_pMeshResultTecplot;
  std::unique_ptr<t_liste_polygone_3d> f_listeCables;
  std::unique_ptr<t_liste_vect3> f_listeExtStartCables;
  std::unique_ptr<t_liste_vect3> f_listeExtStartCablesDir;
  std::unique_ptr<t_liste_vect3> f_listeExtEndCables;
  std::unique_ptr<t_liste_vect3> f_listeExtEndCablesDir;
  std::unique_ptr<t_liste_reels> f_listeTensionsCables;
  std::unique_ptr<t_liste_indice> f_listeNbNoeudsCables;

public:
  static constexpr auto kBloc = &t_meshResultTecplot::f_pMeshResultTecplot;
  static constexpr auto kInitialiser = &t_meshResultTecplot::ReprendreBloc;
};

// The factor of a load-arrow scale code.
float FacteurEchelleFlecheCharge(int32_t p_code);
// A new arrow for the load at p_P along the unit direction p_D, or none when the load is
// too small or filtered out.
std::unique_ptr<t_Mesh> CreerMeshLoadArrow(const t_vect3& p_P, const t_vect3& p_D,
                                           int32_t p_scaleCode, float p_load,
                                           float p_filterMax, const std::string& p_nom);

// Registers the result-set element classes (kinds 73, 79, 82 and 90 to 92) with the factory.
void RegisterStructureResultClasses(ElementFactory& p_factory);
