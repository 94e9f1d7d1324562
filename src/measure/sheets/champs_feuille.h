#pragma once
// The field tables of the measurement sheets. Each kind lists its stored entries (XML key,
// member, read default), its spreadsheet columns and its information lines once; the
// walks here read, write, copy and show them, so a new field of a sheet is one entry.
// Members are held as pointers into the sheet base: a kind's table serves its own sheets
// only. For the sheets' sources.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <variant>

#include "foundation/date_time.h"
#include "measure_model/UnitPriseCotesBase.h"

class t_polygone_3d;

namespace champs_feuille {

// A TDateTime member is a date: short date text in the XML, the short date format in the spreadsheet.
using t_champ = std::variant<int32_t t_PriseCotesOD::*, float t_PriseCotesOD::*, bool t_PriseCotesOD::*,
                             std::string t_PriseCotesOD::*, TDateTime t_PriseCotesOD::*>;

// A stored entry: its XML key, its member, and what a real or integer whose text does not
// parse reads as; a date that does not parse keeps the sheet's, and the log names it with
// p_dateIllisible.
struct t_entree {
  const char* cle;
  t_champ champ;
  float defaut = 0;
  const char* dateIllisible = nullptr;

  template <class C, class T>
  t_entree(const char* p_cle, T C::*p_membre, float p_defaut = 0, const char* p_dateIllisible = nullptr)
      : cle(p_cle), champ(static_cast<T t_PriseCotesOD::*>(p_membre)), defaut(p_defaut),
        dateIllisible(p_dateIllisible) {}
};

// A member of a kind that the copy takes without storing it.
struct t_membre {
  t_champ champ;

  template <class C, class T>
  t_membre(T C::*p_membre) : champ(static_cast<T t_PriseCotesOD::*>(p_membre)) {}
};

// A root entry whose name is not in the table: its name and its data.
using t_autreEntree = std::function<void(const std::string& p_nom, const std::string& p_data)>;

// Reads the table's entries from the root (names compared exactly); every other name goes
// to p_autre, or to the sail specification values without it. p_lu, when given, marks (in
// table order) the entries present.
void Lire(t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table, const pugi::xml_node& p_Node,
          bool* p_lu = nullptr, const t_autreEntree& p_autre = nullptr);
// Clears the root and writes the table's entries in order.
void Ecrire(const t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table, pugi::xml_node& p_Node);
// Copies the members from a sheet of the same kind.
void Copier(t_PriseCotesOD& p_dest, const t_PriseCotesOD& p_source, std::span<const t_entree> p_table);
void Copier(t_PriseCotesOD& p_dest, const t_PriseCotesOD& p_source, std::initializer_list<t_membre> p_membres);
// Numbers to 0, flags to false and texts emptied; dates are left as they are.
void Effacer(t_PriseCotesOD& p_feuille, std::span<const t_entree> p_table);

// A spreadsheet column: a member (reals as double, dates as short date text) or a computed value, blank when its
// condition (none: always) does not hold for the sheet.
using t_condition = bool (*)(const t_PriseCotesOD&);
using t_calcul = double (*)(const t_PriseCotesOD&);

struct t_colonne {
  const char* nom;
  std::variant<t_champ, t_calcul> valeur;
  t_condition quand = nullptr;

  template <class C, class T>
  t_colonne(const char* p_nom, T C::*p_membre, t_condition p_quand = nullptr)
      : nom(p_nom), valeur(t_champ(static_cast<T t_PriseCotesOD::*>(p_membre))), quand(p_quand) {}
  t_colonne(const char* p_nom, t_calcul p_calcul, t_condition p_quand = nullptr)
      : nom(p_nom), valeur(p_calcul), quand(p_quand) {}
  t_colonne(const char* p_nom, const t_champ& p_champ) : nom(p_nom), valeur(p_champ) {}
};

void NomsColonnes(std::span<const t_colonne> p_colonnes, TStringList& p_stringList);
// The column's value; blank past the table.
t_ExcelVar ValeurColonne(const t_PriseCotesOD& p_feuille, std::span<const t_colonne> p_colonnes, int32_t p_index);

// An information line of a length: "<prefix><label>: <value>".
struct t_ligneInfo {
  const char* libelle;
  float t_PriseCotesOD::*champ;

  template <class C>
  t_ligneInfo(const char* p_libelle, float C::*p_membre)
      : libelle(p_libelle), champ(static_cast<float t_PriseCotesOD::*>(p_membre)) {}
};

void AjouterLignesInfo(const t_PriseCotesOD& p_feuille, TStringList& p_dest, const std::string& p_prefixe,
                       std::initializer_list<t_ligneInfo> p_lignes);
// Information lines of members: "<label> : <value>", integers in decimal, texts as they are.
struct t_ligneMembre {
  const char* libelle;
  t_membre membre;
};
void AjouterLignesMembres(const t_PriseCotesOD& p_feuille, TStringList& p_dest,
                          std::initializer_list<t_ligneMembre> p_lignes);
// The first information lines of the mainsail and genoa sheets.
void EnteteInfo(TStringList& p_dest, const std::string& p_commentaire, int32_t p_modeIJPE,
                const std::string& p_identificateur);

// A check of the values: the label added to the errors when it fails.
struct t_controle {
  bool faute;
  const char* texte;
};

// Adds the failed checks' labels; true when none failed and then the sail specification values
// are valid (their labels are only looked at then).
bool Valider(const t_PriseCotesOD& p_feuille, std::string& p_errors, std::initializer_list<t_controle> p_controles);

// The edges of a sail given by its own lengths: straight luff and head, foot by its
// length, head-board untwisted at 18.
t_sailEdgesMeasurements BordsMesuresVoile(float p_luff, float p_leech, float p_foot, float p_head,
                                          int32_t p_leechMode);

// Appends the comment lines, CR LF between them.
void AjouterAuCommentaire(std::string& p_commentaire, const TStringList& p_lignes);

// The rig's values at a stay: 0 the forestay, 1 the inner stay, any other the bowsprit stay.
struct t_etai {
  float I = 0;
  float J = 0;
  float hauteurPont = 0;  // waterline to deck at the stay's foot
};
t_etai Etai(const RigPlacementInfo& p_rig, int32_t p_etai);

// A copy of the rig's mast face, or none.
std::unique_ptr<t_polygone_3d> CopieFace(const t_polygone_3d* p_face);
// The destination takes the source's face: its own polygon refilled when it has one.
void TransfererFace(std::unique_ptr<t_polygone_3d>& pv_dest, const t_polygone_3d* p_source);

}  // namespace champs_feuille

// A sheet kind whose stored entries and spreadsheet columns are tables, with the comment
// and the measurement mode such kinds share: the XML, the spreadsheet, the copy and the
// added comment lines go through the tables; the kind states them and what differs.
class t_PriseCotesChamps : public t_PriseCotesOD {
public:
  std::string f_COMMENT;
  int32_t f_ISBOATMEASUREMENT = 1;  // 1: the boat values give the sail; 0: the sail's own
  int32_t f_ISMEASUREDSAIL = 0;     // 1: measurement-rule values are given
  int32_t f_ModeIJPE = 0;           // 1: estimated from the rig's I, J, P and E

  void LoadFromNodeXML(const pugi::xml_node& p_Node) override;
  void SaveToNodeXML(pugi::xml_node& p_Node) const override;
  bool getIsBoatMeasurement() const override { return f_ISBOATMEASUREMENT == 1; }
  std::unique_ptr<t_PriseCotesOD> GetCopie() const override;
  void FillListeExcelVarsPriseCotes(TStringList& p_stringList) const override;
  t_ExcelVar GetExcelVarsPriseCotesValue(int32_t p_indexVar) const override;
  void AjouteAuCommentaire(const TStringList& p_commentairesAdditionnels) override;
  // The stored entries, then what the kind keeps unstored, from a sheet of its class.
  void TransfererFrom(const t_PriseCotesOD& p_source) override;

protected:
  // The information lines of the modes and the identifier.
  void AjouterLignesModes(TStringList& p_dest) const;
  // What the kind keeps beside its entries (rig values, results), from a sheet of its class.
  virtual void CopierGardees(const t_PriseCotesChamps& /*p_source*/) {}
  virtual std::span<const champs_feuille::t_entree> Entrees() const = 0;
  virtual std::span<const champs_feuille::t_colonne> Colonnes() const = 0;
  // An empty sheet of the kind, which GetCopie fills.
  virtual std::unique_ptr<t_PriseCotesOD> Nouvelle() const = 0;
};

// A sheet of a sail: the rig values the boat sheet hands over (the mast and its faces, the
// deck and the stern), kept unstored and copied with the sheet; each kind reads those it is
// laid with.
class t_PriseCotesVoile : public t_PriseCotesChamps {
public:
  ~t_PriseCotesVoile() override;

  float f_BASRoof = 0;
  float f_RoofHeight = 0;
  float f_MastRakeDegre = 0;
  float f_MastWidth = 0;
  float f_WaterlineToDeckAtMastPos = 0;
  float f_WaterlineToDeckAtStern = 0;
  float f_MastBend = 0;
  float f_MastBendPos = 0;
  // Copies of the boat sheet's, or none.
  std::unique_ptr<t_polygone_3d> f_poly3dFaceAvantMat;
  std::unique_ptr<t_polygone_3d> f_poly3dFaceArriereMat;

  // The kinds set on a stay add its values.
  void MAJInfoPositionnementGeometry(const RigPlacementInfo& p_rig) override;

protected:
  // The rig values to none.
  void RazRig();
  void CopierGardees(const t_PriseCotesChamps& p_source) override;
};
