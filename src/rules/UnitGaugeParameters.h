#pragma once
// The measurement rules of a sail: named marking points and curves on its mould, the
// actions that add to them, the values computed from them and their alert bounds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/gauge_parameters.h"
#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_decla.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"

class t_polygone_3d;
class t_plan_de_coupe;
class t_MRulesAjustementList;

using t_array_strings = std::vector<std::string>;
using t_couleurGauge = int32_t;  // 0x00BBGGRR

enum t_typeActionGauge : uint8_t {
  GEODESIC_BETWEEN_POINT = 0,
  POSITION_POINT_ON_CURVE = 1,
  GEODESIC_BETWEEN_POINT_AND_CURVE = 2,
  PROJECTION_POINT_ON_CURVE = 3,
  SMW = 4,
  FORMULA = 5,
  POSITION_POINT_ON_CURVE_DIST_POINT = 6,
  LONGEST_GEODESIK = 7,
  ANGLE = 8,
  INTERSECTION_CURVE = 9,
  STRAIGHT_LINE = 10,
  EXTEND_CURVE = 11,
};
constexpr int32_t kNbTypesActionGauge = 12;

struct t_markagePoint {
  t_vect3 Position{};
  std::string Nom;
  bool Dessiner = false;
  t_couleurGauge Color = 0;
};

// Copies share the polyline and the associated names with the record they were taken
// from; shared ownership keeps a copy valid when the stored record is replaced.
struct t_markageCourbe {
  std::shared_ptr<t_polygone_3d> Polygone;  // nil for a computed value
  float FormulaValue = 0;
  std::string FormulaValueText;
  std::string FormulaUnit;
  t_TypeMesure FormulaTypeMesure = TM_SANSUNITE;
  std::string Nom;
  std::string NomPointDep;
  std::string NomPointArr;
  std::shared_ptr<TStringList> NomsPointsAssocies;
  std::string NomCourbeParent;
  bool Dessiner = false;
  bool AfficherNomCourbe = false;
  t_couleurGauge Color = 0;
  std::string Comment;
  std::string Warning;
  bool IsCourbeSurMoule = false;

  // A drawn curve from one named point to another, both its associated points.
  static t_markageCourbe Entre(const std::string& p_nom, std::shared_ptr<t_polygone_3d> p_poly,
                               const std::string& p_dep, const std::string& p_arr);
};

struct t_actionGauge {
  t_typeActionGauge TypesAction = GEODESIC_BETWEEN_POINT;
  TStringList Liste_input;
  TStringList Liste_output;
};

// An owning list of markings, each a copy of the one given; built for points and curves
// only (UnitGaugeParameters.cpp).
template <class T>
class t_listeMarkages {
public:
  int32_t Count() const { return int32_t(f_items.size()); }
  // An index at or past the end appends.
  void SET_valeur(int32_t p_indice, const T& p_valeur);
  T GET_valeur(int32_t p_indice) const;
  // The stored record itself, without a copy; the index errors of GET_valeur.
  const T& Element(int32_t p_indice) const;
  void vider() {
    f_items.clear();
    ++f_remplacements;
  }
  // Changes other than appending (a replace, a clear): while it stays the same, an index
  // of the list needs only the records appended since.
  uint64_t Remplacements() const { return f_remplacements; }

protected:
  int32_t Ajouter(const T& p_valeur);

private:
  std::vector<std::unique_ptr<T>> f_items;
  uint64_t f_remplacements = 0;
};

class t_liste_markagesPoints : public t_listeMarkages<t_markagePoint> {
public:
  int32_t AjouterMarkagePoint(const t_markagePoint& p_point) { return Ajouter(p_point); }
};

class t_liste_markagesCourbes : public t_listeMarkages<t_markageCourbe> {
public:
  int32_t AjouterMarkageCourbe(const t_markageCourbe& p_courbe) { return Ajouter(p_courbe); }
};

class t_liste_actions {
public:
  t_liste_actions() { noterChangement(); }
  // copie: deep copies of every action, in order.
  explicit t_liste_actions(const t_liste_actions& p_source);
  // Takes every action over; the source is left empty.
  t_liste_actions(t_liste_actions&& p_source) noexcept;
  t_liste_actions& operator=(const t_liste_actions&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  int32_t AddAction(t_typeActionGauge p_type, const t_array_strings& p_inputs, const t_array_strings& p_outputs);
  void ReplaceAction(int32_t p_indice, t_typeActionGauge p_type, const t_array_strings& p_inputs,
                     const t_array_strings& p_outputs);
  std::unique_ptr<t_actionGauge> GetActionCopy(int32_t p_indice) const;
  t_array_strings getInputTab(int32_t p_indice) const;
  t_array_strings getOutputTab(int32_t p_indice) const;
  t_typeActionGauge getType(int32_t p_indice) const;
  void supprimer_action(int32_t p_indice);
  void vider();
  // Taken afresh from one program-wide counter at creation and at every change of the list.
  uint64_t revision() const { return f_revision; }

private:
  const t_actionGauge& action(int32_t p_indice) const;
  void noterChangement();
  std::vector<std::unique_ptr<t_actionGauge>> f_items;
  uint64_t f_revision = 0;
};

class t_gaugeParameters : public t_interfaceGaugeParameters {
public:
  // create: empty lists, then the sail attached (base markings only).
  explicit t_gaugeParameters(t_VoileSk* p_voile);
  // Takes the action list without evaluating it; attach the sail again to evaluate.
  t_gaugeParameters(t_VoileSk* p_voile, std::unique_ptr<t_liste_actions> p_actions);
  ~t_gaugeParameters() override;
  t_gaugeParameters(const t_gaugeParameters&) = delete;
  t_gaugeParameters& operator=(const t_gaugeParameters&) = delete;

  // ---- Fields (f_filePathGauge and the two published name lists sit in the base)
  t_VoileSk* f_voileSk = nullptr;  // not owned
  std::unique_ptr<t_plan_de_coupe> f_planDeCoupeTempRef;
  std::string FCurrentVariableName;
  std::string FCurrentVariableNameCond;
  std::unique_ptr<t_MRulesAjustementList> f_MRulesAjustementList;
  std::unique_ptr<t_liste_actions> f_actions;
  t_vect3 f_DichoCalculeDistancePointCourbe_PtOrigine{};
  t_polygone_3d* f_DichoCalculeDistancePointCourbe_CourbeRef = nullptr;  // not owned
  t_vect3 f_DichoCalculeDistancePointCourbe_BaryCourbeRef{};
  t_liste_markagesPoints f_markagesPoints;
  t_liste_markagesCourbes f_markagesCourbes;
  t_liste_indice f_indicesPointsSelectionnes;
  t_liste_indice f_indicesCourbesSelectionnes;
  t_liste_indice f_indicesActionsSelectionnes;
  TStringList f_alertsMeasurements;
  TStringList f_alertsMin;
  TStringList f_alertsMax;

  void viderActionsList();
  void viderGauge();

  // Attaches the sail, rebuilds the base markings and evaluates the actions.
  void updateWithVoileSk(t_VoileSk* p_voile) override;
  // The same, skipped when the sail, its state and the actions are those of the last
  // evaluation.
  void refreshWithVoileSk(t_VoileSk* p_voile) override;
  // How many times the actions were evaluated on a sail.
  int64_t evaluationCount() const { return f_evaluations; }
  void loadActionList();

  // ---- Selection
  void makeDisplayMarkeFromSelectedList(const TStringList& p_noms, bool p_avecSousActions);
  void setListIndexJaugeSelectedForView(const t_liste_indice& p_indices, bool p_avecSousActions);
  std::unique_ptr<t_liste_actions> GetActionsListeCopyForAMRU(const std::string& p_nomMesure);
  t_array_strings GetPointsEntreeAction(int32_t p_indiceAction) const;
  t_array_strings GetCourbesEntreeAction(int32_t p_indiceAction) const;
  t_array_strings GetPointsSortieAction(int32_t p_indiceAction) const;
  t_array_strings GetCourbesSortieAction(int32_t p_indiceAction) const;
  bool ActionProduitPoint(const std::string& p_nom, int32_t p_indiceAction) const;
  bool ActionProduitCourbe(const std::string& p_nom, int32_t p_indiceAction) const;

  // ---- Lookups
  t_vect3 RetournePoint(const std::string& p_nom, bool& pv_erreur) override;
  t_vect3 RetournePoint(const t_markagePoint* p_point, const std::string& p_nom, bool& pv_erreur) const;
  t_markagePoint GetMarkagePoint(const std::string& p_nom, bool& pv_erreur) const;
  int32_t Get_indexPoint(const std::string& p_nom) const;
  // Trimmed, with or without brackets, letter case ignored.
  t_markageCourbe GetMarkageCourbe(const std::string& p_nom, bool& pv_erreur) const;
  int32_t Get_indexCourbe(const std::string& p_nom) const;
  std::string getNomCourbeParent(const std::string& p_nom) const;
  std::unique_ptr<TStringList> getListNomCourbeAssociesAuPoint(const std::string& p_nomPoint) const;

  // ---- Rules text (gauge_text.cpp)
  void LoadGaugeFromStringList(const TStringList& p_lignes);

  // ---- Values and alerts (gauge_values.cpp); values in base units.
  bool RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom, float& pv_valeur,
                           t_TypeMesure& pv_type, std::string& pv_unite, std::string& pv_warning,
                           std::string& pv_comment, std::string& pv_valeurTexte);
  bool RetourneValeurGauge(const t_markageCourbe* p_courbe, const std::string& p_nom, float& pv_valeur,
                           t_TypeMesure& pv_type, std::string& pv_unite);
  bool RetourneValeurGauge(const std::string& p_nom, std::string& pv_valeurTexte, std::string& pv_commentaire,
                           std::string& pv_avertissement, std::string& pv_uniteFormule, t_TypeMesure& pv_type,
                           double& pv_valeur) override;
  int32_t CheckIfMRuleInBounds(const std::string& p_nom, t_TypeMesure p_type, double p_valeur,
                               std::string& pv_avertissement) override;

  // ---- Action evaluators (gauge_actions.cpp); p_indiceMaj < 0 appends.
  void calculGeodesicCurveBetweenPoints(const t_array_strings& p_in, const t_array_strings& p_out,
                                        int32_t p_indiceMaj);
  void positionnerPointSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void positionnerMinimumGeoSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out,
                                      int32_t p_indiceMaj);
  void projeterPointSurCourbe(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void getSMW(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void AjouterFormule(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void positionnerPointSurCourbeDistantAutrePoint(const t_array_strings& p_in, const t_array_strings& p_out,
                                                  int32_t p_indiceMaj);
  void calculLongestGeodesic(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void calculAngle(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void findIntersection(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);
  void calculStraightLineBetweenPoints(const t_array_strings& p_in, const t_array_strings& p_out,
                                       int32_t p_indiceMaj);
  void extendCurve(const t_array_strings& p_in, const t_array_strings& p_out, int32_t p_indiceMaj);

  // ---- Geodesics and searches (gauge_actions.cpp)
  // The geodesic of the rules on the mould from A to B (retried from B to A and reversed),
  // nil when neither is accepted; accepted when its ends lie within |AB|^2 / p_diviseur.
  std::unique_ptr<t_polygone_3d> geodesiqueEntrePoints(const t_vect3& p_A, const t_vect3& p_B, float p_precision,
                                                       double p_diviseur = 10000);
  // No crossing on the mould for the vertical through the point.
  bool pointHorsVoile(const t_vect3& p_point);
  // A point at 1/4, 1/2 or 3/4 of the geodesic lies off the surface section through it.
  bool geodesiquePeutSortirDeLaVoile(const t_polygone_3d& p_geodesique);
  // The part of p_poly between two points lying on it; nil when there is none.
  static std::unique_ptr<t_polygone_3d> sousPolygoneEntrePoints(const t_polygone_3d& p_poly, const t_vect3& p_A,
                                                                const t_vect3& p_B);
  // p_poly prolonged at both ends by p_longueur along the mould, straight where the shot stops.
  void prolongerParGeodesique(t_polygone_3d& pv_poly, float p_longueur);
  // The longest geodesic from a curve to another (kind 7) with its ends A and B.
  std::unique_ptr<t_polygone_3d> rechercherPlusLongueGeodesique(const t_polygone_3d& p_depart,
                                                                const t_polygone_3d& p_arrivee, t_vect3& pv_A,
                                                                t_vect3& pv_B);
  // The developed angle of kind 8 between U2 - U1 and V2 - V1 (P holds U1, U2, V1, V2);
  // p_angle, the plain angle, when the surface gives no geodesic from U2 to V2.
  double angleDeveloppe(const t_vect3 P[4], bool p_memesPremiers, double p_angle);
  // The crossing of two curves (kind 9); false when they have none.
  bool croiserCourbes(const t_polygone_3d& p_c1, const t_polygone_3d& p_c2, t_vect3& pv_point, t_vect3& pv_C1,
                      t_vect3& pv_C2);
  std::unique_ptr<t_polygone_3d> calculSMW(int32_t& pv_segGuindant, int32_t& pv_segChute, float& pv_posGuindant,
                                           float& pv_posChute);
  static std::string NomSousCourbeSMW(const std::string& p_nom1, const std::string& p_nom2);
  float calculDistanceGeoPointCourbe(float p_distance);

  // ---- Formulas (gauge_formula.cpp)
  std::string RemplacerMesuresDansFormule(const std::string& p_formule);
  float EvaluerCondition(const std::string& p_cond, float p_valIfTrue, float p_valIfFalse);
  std::string EvaluerConditionTexte(const std::string& p_cond, const std::string& p_valIfTrue,
                                    const std::string& p_valIfFalse);
  // The formula run as the result of a program; pv_texte is the text of a text result.
  float EvaluerFormule(const std::string& p_formule, std::string& pv_texte);

  // A record made by an action, with the output position that names it.
  struct t_enregistrement {
    int32_t sortie = 0;
    bool estPoint = false;
    t_markagePoint point;
    t_markageCourbe courbe;
  };
  // Appends the records and the action, or replaces the records of action p_indiceMaj
  // and rewrites it (nothing when one of its records is missing).
  void enregistrerAction(t_typeActionGauge p_type, const t_array_strings& p_in, const t_array_strings& p_out,
                         const std::vector<t_enregistrement>& p_records, int32_t p_indiceMaj);

private:
  // The name lookups of the markings and the curves associated with each point, kept up
  // to date as records are appended; and the searches of the actions, made once per sail
  // state (gauge_caches.h).
  struct t_indexMarkages;
  struct t_memoRecherches;
  const t_indexMarkages& indexMarkages() const;
  // With the curves associated with each point, rebuilt on every call outside an evaluation.
  const t_indexMarkages& indexAssocies() const;
  t_memoRecherches& memoRecherches();
  // The first curve associated with p_A, in list order, that p_B lists too by its name and
  // that lies on the mould with a polyline.
  bool courbeCommuneAuxPoints(const std::string& p_A, const std::string& p_B, t_markageCourbe& pv_courbe) const;
  // The first curve named p_nom as GetMarkageCourbe finds it, -1 when none.
  int32_t indexMarkageCourbe(const std::string& p_nom) const;
  // Adds a point name to a stored curve's associated names, which its copies share; the
  // actions add them only through here, so that the index follows.
  void associerPoint(const t_markageCourbe& p_courbe, const std::string& p_nomPoint);

  void construireMarquagesDeBase();
  std::unique_ptr<t_polygone_3d> rechercherSMW(const t_polygone_3d& p_guindant, const t_polygone_3d& p_chute,
                                               const t_vect3& p_Nz, int32_t& pv_segGuindant, int32_t& pv_segChute,
                                               float& pv_posGuindant, float& pv_posChute);

  // What the widest-section action reads of the luff or the leech marking.
  struct t_bordSMW {
    bool absente = true;
    std::shared_ptr<t_polygone_3d> poly;
    std::string dep, arr;
    t_couleurGauge couleur = 0;
    bool operator==(const t_bordSMW&) const = default;
  };
  // The last widest-section search with what it was made from: a rules text may ask for
  // it any number of times on one sail state. Forgotten whenever the sail is attached or changes.
  struct t_memoSMW {
    bool ok = false;
    const t_VoileSk* voile = nullptr;
    uint64_t stamp = 0;  // the sail's change stamp
    const t_plan_de_coupe* plan = nullptr;
    std::vector<t_vect3> guindant, chute;
    t_vect3 normale{};
    std::shared_ptr<const t_polygone_3d> smw;  // nil: no section found
    int32_t segGuindant = 0, segChute = 0;
    float posGuindant = 0, posChute = 0;
    // The records of the action cut from it, with what they were cut from: identical
    // actions share them (their polygons are never changed in place).
    bool actionOk = false;
    std::vector<t_bordSMW> bords;
    t_array_strings out;
    std::vector<t_enregistrement> records;
  };
  t_memoSMW f_memoSMW;
  mutable std::unique_ptr<t_indexMarkages> f_index;
  bool f_evaluationEnCours = false;
  std::unique_ptr<t_memoRecherches> f_memoRecherches;
  // What the last evaluation was made from: the sail's change stamp and the actions'
  // revision (0: none since the sail was attached).
  uint64_t f_stampEvalue = 0;
  uint64_t f_revisionEvaluee = 0;
  int64_t f_evaluations = 0;
};

// Splits a "<"-separated list; "\<" stands for "<" inside an item.
void DecouperListeEchappee(const std::string& p_texte, TStringList& p_liste);
// The 0-based position of the first "<" not preceded by "\", -1 when none.
int32_t PositionSeparateurNonEchappe(const std::string& p_texte);

// Adds "Area", "Mould-area", "Sail-area", "Ratio" and, when p_quoi is -1 or 1,
// "Luff-tape-deduction" and "Luff-plotline-distance"; the second list gets them bracketed.
void FillSpecialMeasurementNames(TStringList* p_noms, TStringList* p_nomsCrochets, int32_t p_quoi);
