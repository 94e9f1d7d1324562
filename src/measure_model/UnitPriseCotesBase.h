#pragma once
// The measurement sheet: what an agent measured for one item of a sail order (the boat,
// or one sail). The abstract sheet holds what every kind shares: its identity, the bound
// sail specification and the values entered for it, the agent's name and e-mail, the
// built sail's corners, and the two envelopes every kind is kept in: an XML text inside
// the project stream and a numbered list of spreadsheet variables.
//
// The project file writes each sheet's class name before the sheet and creates it again
// through the table below; the sheet classes are registered there at start-up, so a file
// can create nothing else. A name the table does not know gives an opaque sheet that
// keeps what it read and writes it back unchanged.
//
// Lengths are metres and angles degrees throughout the sheets, the edge record's head
// angle and twist included.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/scalar_lists.h"
#include "platform/string_list.h"
#include "sail/element/sail_edges_measurements.h"
#include "sail/shape/triangle_voile.h"

class TStream;
class t_ListeSailSpec;
class t_SailSpec;
class t_polygone_3d;
class t_AppProject;
class t_AppForm;
namespace pugi {
class xml_node;
}

// The class names of the sheets the project looks for.
inline constexpr const char* kClasseBoatGenOD = "t_BoatGenOD";
inline constexpr const char* kClasseGvKwoOD = "t_GvKwoOD";
inline constexpr const char* kClasseGeKwoOD = "t_GeKwoOD";
inline constexpr const char* kClasseGaffGenOD = "t_GaffGenOD";
inline constexpr const char* kClasseAsyKwoOD = "t_AsyKwoOD";
inline constexpr const char* kClasseSpiGenOD = "t_SpiGenOD";
inline constexpr const char* kClasseSpiKwoOD = "t_SpiKwoOD";

// Root element of a sheet's XML text; a reader does not compare it.
inline constexpr const char* kRacineXMLPriseCotes = "TrmViewerProject";
inline constexpr const char* kPrefixeSailSpecValue = "SailSpecValue_";
// Highest specification-value index a sheet reads; beyond it the entry is dropped, so a
// damaged index cannot exhaust memory.
inline constexpr int32_t kIndiceSailSpecValueMax = 10000;

// The three mainsail measurements that files up to "07112013" also kept in the boat sheet.
struct t_cotesGvDuBateau {
  float MaxLuffToTopMast = 0;
  float TackToBackStay = 0;
  float CraneLength = 0;
};

// A spreadsheet variable: a text (the empty text for a missing value), a 32-bit integer,
// a double equal to the stored single, or a Boolean.
using t_ExcelVar = std::variant<std::string, int32_t, double, bool>;

// The rig values the boat sheet hands a sail sheet to place its attachment points. The
// polylines are lent: a sheet that keeps one keeps a copy.
struct RigPlacementInfo {
  float BASRoof = 0;
  float RoofHeight = 0;
  float MastRakeDegre = 0;
  float I = 0;
  float J = 0;
  float MastWidth = 0;
  float I2 = 0;
  float J2 = 0;
  const t_polygone_3d* poly3dFaceAvantMat = nullptr;
  const t_polygone_3d* poly3dFaceArriereMat = nullptr;
  float I1 = 0;
  float J1 = 0;
  float WaterlineToDeckAtMastPos = 0;
  float WaterlineToDeckAtForestayPos = 0;
  float WaterlineToDeckAtInnerstayPos = 0;
  float WaterlineToDeckAtBowspritPos = 0;
  float WaterlineToDeckAtStern = 0;
  float MastBend = 0;
  float MastBendPos = 0;
  float ChainPlatesDistance = 0;
};

// The record every kind starts its edge measurements from (head angle and twist in degrees).
t_sailEdgesMeasurements SailEdgesMeasurementsDefaut();

// Adds an "info" child carrying the attribute "name" = p_cle and returns it; the caller
// adds "data".
pugi::xml_node AjouterInfoXML(pugi::xml_node& p_Node, const std::string& p_cle);

// Value texts of the XML entries: decimal integers, and reals in the general file form
// (15 significant digits, shortest, ".").
std::string EntierXML(int32_t p_valeur);
std::string ReelXML(float p_valeur);
// A measurement in the sheets' information lines: three decimals, zeros kept.
std::string ValeurInfoPriseCotes(float p_valeur);

class t_PriseCotesOD {
public:
  virtual ~t_PriseCotesOD() = default;

  bool f_IsCotesAgent = false;
  int32_t f_idBateau = 0;
  int32_t f_idVoile = 0;  // index of the sheet's sail in the first boat's sail list
  t_SailSpec* f_SailSpec = nullptr;  // not owned: the project's specification list holds it
  TStringList f_SailSpecValues;      // line i: the value of parameter i
  t_liste_Boolean f_SailSpecParamsVisible;  // parameter i is shown, hence validated
  std::string f_identificateur;
  std::string f_GeneralVar_UserName;
  std::string f_GeneralVar_UserEmail;
  bool f_UseTriangleVoileForCalculation = false;
  t_triangle f_TriangleVoile;

  const std::string& typeVoile() const { return f_typeVoile; }

  // The name written before the sheet in a project file.
  virtual std::string ClassName() const = 0;
  // True for the class of that name or one derived from it.
  virtual bool EstDeClasse(std::string_view p_nomClasse) const { return ClassName() == p_nomClasse; }

  // ---- Operations every kind shares or implements, in their slot order

  // A date in the short date format; "31/12/1999" read the same way when it is none.
  virtual TDateTime StrToDateDefaut(const std::string& p_texte) const;
  virtual bool get_adjustForTargetParameter() const { return false; }
  virtual bool GetEstimatedMeasurements() const { return false; }
  virtual float GetTargetParameterValue() const { return 0; }
  virtual float GetTargetVarToModify() const { return 0; }
  virtual void SetTargetVarToModify(float /*p_value*/) {}
  virtual int32_t GetTargetType() const { return 0; }
  virtual float GetTargetSeuil() const { return 0.001f; }
  // Reads the kind's entries from the root; names that are none of its keys go to
  // LoadSailSpecValue.
  virtual void LoadFromNodeXML(const pugi::xml_node& p_Node) = 0;
  // Clears the root, adds the kind's entries in their fixed order, then the specification values.
  virtual void SaveToNodeXML(pugi::xml_node& p_Node) const = 0;
  virtual std::string StrTypePC() const = 0;
  // Appends the DES text of the sheet's objects, named after p_ident (nothing for nil).
  virtual void SaveToDES(const std::string& p_ident, TStringList* p_stringList) = 0;
  // Replaces the list's content with "label: value" lines.
  virtual void SaveInfoComplementaires(TStringList& p_dest) const = 0;
  virtual bool getIsBoatMeasurement() const = 0;
  virtual t_sailEdgesMeasurements getSailEdgesMeasurements() const = 0;
  // Binds the specification of the sheet's sail type; a new sheet also takes the list's
  // defaults.
  virtual void InitWithListeSailSpec(t_ListeSailSpec* p_ListeSailSpec, bool p_newPC);
  virtual void MAJInfoPositionnementGeometry(const RigPlacementInfo& /*p_rig*/) {}
  virtual void raz() = 0;
  // The base fields; a kind adds its own when the source is of its kind.
  virtual void TransfererFrom(const t_PriseCotesOD& p_source);
  virtual std::unique_ptr<t_PriseCotesOD> GetCopie() const = 0;
  // Appends the names of the faulty values to p_errors, joined by "; ".
  virtual bool IsValid(std::string& p_errors) const = 0;
  virtual void FillListeExcelVarsPriseCotes(TStringList& /*p_stringList*/) const {}
  virtual t_ExcelVar GetExcelVarsPriseCotesValue(int32_t /*p_indexVar*/) const { return std::string(); }
  virtual void FillWithAppProject(t_AppProject* /*p_AppProject*/, t_AppForm* /*p_AppForm*/,
                                  t_AppForm* /*p_AppForm2*/) {}
  virtual void SetAnglesTetiere(float /*p_angleDeg*/, float /*p_twistDeg*/) {}
  virtual void AjouteAuCommentaire(const TStringList& /*p_commentairesAdditionnels*/) {}

  // ---- Project hooks

  // Boat sheet only: its references to the project's mainsail and genoa sheets.
  virtual void SetPriseCoteRefs(t_PriseCotesOD* /*p_gv*/, t_PriseCotesOD* /*p_ge*/) {}
  // Mainsail sheet only: the values older files copy into the boat sheet.
  virtual bool GetCotesGvDuBateau(t_cotesGvDuBateau& /*pv_cotes*/) const { return false; }
  // Boat sheet only: takes those values.
  virtual void SetCotesGvDuBateau(const t_cotesGvDuBateau& /*p_cotes*/) {}

  // ---- The sheet block of the project stream: an Int64 byte count, then the XML text in
  // CP1252 lines ended by CR LF. Virtual so that the opaque sheet keeps its bytes.
  // A damaged block (count, XML, index) raises EReadError.
  virtual void LoadFromStream(TStream& p_stream);
  virtual void SaveToStream(TStream& p_stream) const;

  // ---- Shared helpers

  // Appends "; " when p_errors is not empty, then the message.
  static void AddErrorMessage(std::string& p_errors, const std::string& p_errorMsg);
  // Every shown mandatory parameter has a value; the faulty ones' labels are appended.
  bool SailSpecValuesValid(std::string& p_errors) const;
  // A "SailSpecValue_<index>_<label>" entry; other names are ignored. A non-integer index
  // raises EConvertError.
  void LoadSailSpecValue(const std::string& p_nomAttribut, const std::string& p_valeurAttribut);
  void SaveSailSpecValuesToNodeXML(pugi::xml_node& p_Node) const;

  // Spreadsheet variables: 4 general ones, the kind's own, then one per specification value.
  static int32_t GetExcelVarsGeneralNb() { return 4; }
  t_ExcelVar GetExcelVarsGeneralValue(int32_t p_indexVar) const;
  int32_t GetExcelVarsPriseCotesNb() const;
  t_ExcelVar GetExcelVarsValue(int32_t p_indexVar) const;

protected:
  t_PriseCotesOD() = default;
  t_PriseCotesOD(const t_PriseCotesOD&) = default;
  t_PriseCotesOD& operator=(const t_PriseCotesOD&) = default;

  std::string f_typeVoile;  // fixed by each kind's constructor
};

// A sheet whose class the program does not know: its class name and the bytes of its text
// as read, bound to its sail like any sheet.
class t_PriseCotesODOpaque : public t_PriseCotesOD {
public:
  explicit t_PriseCotesODOpaque(std::string p_nomClasse) : f_nomClasse(std::move(p_nomClasse)) {}

  std::string ClassName() const override { return f_nomClasse; }
  // Of no known class, not even the one it is named after.
  bool EstDeClasse(std::string_view /*p_nomClasse*/) const override { return false; }
  void LoadFromStream(TStream& p_stream) override;
  void SaveToStream(TStream& p_stream) const override;
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override;

  // Its measurements are unknown: nothing to read, write, show or check.
  void LoadFromNodeXML(const pugi::xml_node& /*p_Node*/) override {}
  void SaveToNodeXML(pugi::xml_node& p_Node) const override;
  std::string StrTypePC() const override { return std::string(); }
  void SaveToDES(const std::string& /*p_ident*/, TStringList* /*p_stringList*/) override {}
  void SaveInfoComplementaires(TStringList& p_dest) const override { p_dest.Clear(); }
  bool getIsBoatMeasurement() const override { return false; }
  t_sailEdgesMeasurements getSailEdgesMeasurements() const override { return SailEdgesMeasurementsDefaut(); }
  void raz() override {}
  bool IsValid(std::string& /*p_errors*/) const override { return true; }

  const std::vector<uint8_t>& Octets() const { return f_octets; }

private:
  std::string f_nomClasse;
  std::vector<uint8_t> f_octets;
};

// Owns its sheets (nil entries allowed).
class t_ListePriseCotesOD {
public:
  t_ListePriseCotesOD() = default;
  t_ListePriseCotesOD(const t_ListePriseCotesOD&) = delete;
  t_ListePriseCotesOD& operator=(const t_ListePriseCotesOD&) = delete;

  int32_t Count() const { return int32_t(f_items.size()); }
  // Returns the sheet's index.
  int32_t Ajouter(std::unique_ptr<t_PriseCotesOD> p_prise);
  // None outside the list.
  t_PriseCotesOD* get_PriseCotesOD(int32_t p_indice) const;
  // Frees and removes; nothing outside the list.
  void Supprimer(int32_t p_indice);
  // Frees the sheets, the first each time, until the list is empty.
  void vider();

private:
  std::vector<std::unique_ptr<t_PriseCotesOD>> f_items;
};

using t_fabriquePriseCotes = std::function<std::unique_ptr<t_PriseCotesOD>()>;

// Registers (or replaces) the sheet class of that name; done by the sheet classes at start-up.
void EnregistrerClassePriseCotes(const std::string& p_nomClasse, t_fabriquePriseCotes p_fabrique);
// A new sheet of the registered class; an opaque sheet of that name, with a warning in the
// log, when no sheet class is registered under it.
std::unique_ptr<t_PriseCotesOD> CreerPriseCotesDeClasse(const std::string& p_nomClasse);
