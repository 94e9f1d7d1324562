#pragma once
// The boat and rig measurement sheet: the boat's identity, mast, spreaders, chain plates,
// stays, fore-triangle, deck, roof and hull as an agent measured them, with the customer
// and order data. The rig scene is built from it and the sail sheets take its rig values.
// Lengths in metres, the mast rake in degrees, the mast-bend positions as fractions of the
// mast's height. -1000000 marks a value that was not measured. Its comment holds lines
// separated by CR LF; its IJPE mode is -1 (not set) but in stored projects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "measure/sheets/champs_feuille.h"

class t_GvKwoOD;
class t_GeKwoOD;

// A value not measured.
inline constexpr float kBoatNonMesure = -1000000.0f;
// The forestay-to-bow distance not measured.
inline constexpr float kBoatForestayToBowNonMesure = -100.0f;

// The clock that gives a new sheet its delivery date; the system clock when empty.
// Returns the previous one.
using t_horlogeBoatGenOD = std::function<TDateTime()>;
t_horlogeBoatGenOD SetBoatSheetClock(t_horlogeBoatGenOD p_horloge);

class t_BoatGenOD : public t_PriseCotesChamps {
public:
  t_BoatGenOD();

  std::string f_customerName;
  std::string f_customerAddress1;
  std::string f_customerAddress2;
  std::string f_customerAddress3;
  std::string f_customerCity;
  std::string f_customerZipCode;
  std::string f_customerState;
  std::string f_customerCountry;
  std::string f_customerEmail;
  std::string f_customerPhone;
  std::string f_AgentName;
  std::string f_OrderRef;
  std::string f_OrderState;
  std::string f_OrderComment;
  TDateTime f_RequiredDeliveryDate = 0;  // today for a new sheet
  std::string f_nomBateau;
  std::string f_type;
  std::string f_BrevixModelFilename;  // the boat's library project; not stored in the sheet
  std::string f_BoatNumber;
  std::string f_greement;  // its leading number (7/8) gives the fractional rig
  float f_mast_CintreMaxUnloadedMast = 0;
  float f_mast_CintreMaxPosUnloadedMast = 0;
  float f_mast_CintreMaxLoadedMast = 0;
  float f_mast_CintreMaxPosLoadedMast = 0;
  std::string f_mast_MastStiffness;
  std::string f_mast_MastMounting;
  std::string f_mast_MastBend;  // "Measured", "Straight", "Medium", "Bent" or empty
  std::string f_mast_MastStep;
  int32_t f_mast_NbBdf = 0;  // spreader levels, 0 to 6
  std::string f_mast_TypeBdf;
  float f_ChainPlatesDistance = 0;
  float f_ChainPlatesPosVsBackMast = 0;
  float f_ChainPlatesDistanceD1 = kBoatNonMesure;
  float f_ChainPlatesPosVsBackMastD1 = kBoatNonMesure;
  std::string f_bastaques;  // "1" runners, "0" none
  std::string f_guignol;    // "1" jumper stay, "0" none
  float f_etai_CintreMax = 0;
  float f_etai_CintreMaxPos = 0;
  std::string f_etai_Description;
  std::string f_jauge;
  float f_I = 0;
  float f_J = 0;
  float f_P = 0;
  float f_E = 0;
  float f_LP = 0;
  float f_I1 = 0;
  float f_J1 = 0;
  float f_LP1 = 0;
  float f_I2 = 0;
  float f_J2 = 0;
  float f_BASRoof = 0;
  float f_MastRakeDegre = 0;
  float f_MastWidth = 0;      // fore and aft
  float f_MastThickness = 0;  // across
  float f_MainMaxLuffToTopMast = 0;
  float f_TackToBackStay = 0;
  float f_CraneLength = 0;
  float f_BSContactMesPtPosOnMast = kBoatNonMesure;
  float f_Spreader1height = 0;
  float f_Spreader2height = 0;
  float f_Spreader3height = 0;
  float f_Spreader4height = 0;
  float f_Spreader5height = 0;
  float f_Spreader6height = 0;
  float f_Spreader1Length = 0;
  float f_Spreader2Length = 0;
  float f_Spreader3Length = 0;
  float f_Spreader4Length = 0;
  float f_Spreader5Length = 0;
  float f_Spreader6Length = 0;
  float f_WaterlineToDeckAtMastPos = 0;
  float f_WaterlineToDeckAtForestayPos = 0;
  float f_WaterlineToDeckAtInnerstayPos = 0;
  float f_WaterlineToDeckAtBowspritPos = 0;
  float f_WaterlineToDeckAtStern = 0;
  float f_RoofToDeckAtMastPos = 0;
  float f_RoofFrontToMastFront = kBoatNonMesure;
  float f_RoofBackToMastBack = kBoatNonMesure;
  float f_RoofMaxWidth = kBoatNonMesure;
  int32_t f_HullType = -1;  // -1 none, 0 modern, 1 classic, 2 racing, 3 cruising catamaran
  float f_HullLengthOverAll = 0;
  float f_HullMaxBeam = 0;
  float f_HullForestayToBow = kBoatForestayToBowNonMesure;
  float f_HullCataFrontBeamHeight = 0;
  float f_HullCataSeagullStrikerHeight = 0;

  // The project's first mainsail and genoa sheets; not owned.
  t_GvKwoOD* PriseCoteGvRef() const { return f_PriseCoteGvRef; }
  void SetPriseCoteGvRef(t_GvKwoOD* p_ref) { f_PriseCoteGvRef = p_ref; }
  t_GeKwoOD* PriseCoteGeRef() const { return f_PriseCoteGeRef; }
  void SetPriseCoteGeRef(t_GeKwoOD* p_ref) { f_PriseCoteGeRef = p_ref; }

  // The mast bend as a ratio of the mast's height, and its height position; recomputed on
  // each call from the current fields.
  float EvaluatedMastBend() const;
  float EvaluatedMastBendPos() const;

  std::string ClassName() const override { return kClasseBoatGenOD; }

  void LoadFromNodeXML(const pugi::xml_node& p_Node) override;
  void SaveToNodeXML(pugi::xml_node& p_Node) const override;
  std::string StrTypePC() const override { return "Boat"; }
  // Callers ask it of sail sheets only: the boat sheet has no DES text.
  void SaveToDES(const std::string& /*p_ident*/, TStringList* /*p_stringList*/) override {}
  void SaveInfoComplementaires(TStringList& p_dest) const override;
  // Callers ask it of sail sheets only.
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return SailEdgesMeasurementsDefaut(); }
  // Every field of the sheet to its value of a new sheet (the references stay).
  void raz() override;
  bool IsValid(std::string& /*p_errors*/) const override { return true; }
  // The boat and rig from the "Boat" answers (some fall back on "Mainsail" answers), or
  // cleared without a project; in both cases the customer, order, stay and spreader
  // values are emptied.
  void FillWithAppProject(t_AppProject* p_AppProject, t_AppForm* p_AppForm, t_AppForm* p_AppForm2) override;

  void SetPriseCoteRefs(t_PriseCotesOD* p_gv, t_PriseCotesOD* p_ge) override;
  void SetCotesGvDuBateau(const t_cotesGvDuBateau& p_cotes) override;

  // The measurements of the two sheets are equal (customer, order, delivery date, library
  // file, mast step and references do not count).
  bool isIdentique(const t_BoatGenOD& p_PCBoat) const;
  // Estimates what an agent who measured only I, J, P and E did not give.
  void InitValuesFromIJPE();
  // Spreader heights and lengths from I, the chain plates and the number of levels; with
  // p_forced false a value of 0.1 or more is kept.
  void EvaluateSpreaderHeightAndLength(bool p_forced);

protected:
  std::span<const champs_feuille::t_entree> Entrees() const override;
  std::span<const champs_feuille::t_colonne> Colonnes() const override;
  std::unique_ptr<t_PriseCotesOD> Nouvelle() const override { return std::make_unique<t_BoatGenOD>(); }
  // The library file and the references.
  void CopierGardees(const t_PriseCotesChamps& p_source) override;

private:
  t_GvKwoOD* f_PriseCoteGvRef = nullptr;
  t_GeKwoOD* f_PriseCoteGeRef = nullptr;
};

// The boat library's sheets, owned.
class t_ListePriseCoteBoatGenOD {
public:
  t_ListePriseCoteBoatGenOD() = default;
  t_ListePriseCoteBoatGenOD(const t_ListePriseCoteBoatGenOD&) = delete;
  t_ListePriseCoteBoatGenOD& operator=(const t_ListePriseCoteBoatGenOD&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  // Returns the sheet's index.
  int32_t Ajouter(std::unique_ptr<t_BoatGenOD> p_prise);
  // None outside the list.
  t_BoatGenOD* get_PriseCoteBoatGenOD(int32_t p_indice) const;
  // Frees and removes; nothing outside the list.
  void Supprimer(int32_t p_indice);
  // By type, then boat name, letter case ignored; not stable. The argument is not used.
  void Trier(int32_t p_inutilise = 0);
  // Frees the sheets, first to last.
  void vider();
  // Empties the list and hands the sheets over.
  [[nodiscard]] std::vector<std::unique_ptr<t_BoatGenOD>> viderSansDetruire();

private:
  std::vector<std::unique_ptr<t_BoatGenOD>> f_items;
};
