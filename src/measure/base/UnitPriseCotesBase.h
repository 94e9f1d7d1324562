#pragma once
// The measurement sheet as the project file sees it: an abstract sheet bound to a sail
// by index, the owning sheet list, and the table through which sheets are created from
// the class names a file holds. The sheet classes register themselves in the table at
// start-up; a file can create nothing else. A name the table does not know gives an
// opaque sheet that keeps what it read and writes it back unchanged.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TStream;
class t_ListeSailSpec;

// The class names of the sheets the project looks for.
inline constexpr const char* kClasseBoatGenOD = "t_BoatGenOD";
inline constexpr const char* kClasseGvKwoOD = "t_GvKwoOD";
inline constexpr const char* kClasseGeKwoOD = "t_GeKwoOD";
inline constexpr const char* kClasseGaffGenOD = "t_GaffGenOD";

// The three mainsail measurements that files up to "07112013" also kept in the boat sheet.
struct t_cotesGvDuBateau {
  float MaxLuffToTopMast = 0;
  float TackToBackStay = 0;
  float CraneLength = 0;
};

class t_PriseCotesOD {
public:
  t_PriseCotesOD() = default;
  virtual ~t_PriseCotesOD() = default;

  int32_t f_idVoile = -1;  // index of the sheet's sail in the first boat's sail list
  std::string f_identificateur;

  // The name written before the sheet in a project file.
  virtual std::string ClassName() const = 0;
  // True for the class of that name or one derived from it.
  virtual bool EstDeClasse(std::string_view p_nomClasse) const { return ClassName() == p_nomClasse; }
  // The sheet's XML text as a string list: Int64 byte count, then the bytes.
  virtual void LoadFromStream(TStream& p_stream) = 0;
  virtual void SaveToStream(TStream& p_stream) const = 0;
  virtual std::unique_ptr<t_PriseCotesOD> GetCopie() const = 0;
  // Binds the sheet to the project's sail measurement-target sheets.
  virtual void InitWithListeSailSpec(t_ListeSailSpec* /*p_specs*/) {}

  // Boat sheet only: its references to the project's mainsail and genoa sheets.
  virtual void SetPriseCoteRefs(t_PriseCotesOD* /*p_gv*/, t_PriseCotesOD* /*p_ge*/) {}
  // Mainsail sheet only: the values older files copy into the boat sheet.
  virtual bool GetCotesGvDuBateau(t_cotesGvDuBateau& /*pv_cotes*/) const { return false; }
  // Boat sheet only: takes those values.
  virtual void SetCotesGvDuBateau(const t_cotesGvDuBateau& /*p_cotes*/) {}

protected:
  t_PriseCotesOD(const t_PriseCotesOD&) = default;
  t_PriseCotesOD& operator=(const t_PriseCotesOD&) = default;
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

  const std::vector<uint8_t>& Octets() const { return f_octets; }

private:
  std::string f_nomClasse;
  std::vector<uint8_t> f_octets;
};

// Owns its sheets.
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
  void vider() { f_items.clear(); }

private:
  std::vector<std::unique_ptr<t_PriseCotesOD>> f_items;
};

using t_fabriquePriseCotes = std::function<std::unique_ptr<t_PriseCotesOD>()>;

// Registers (or replaces) the sheet class of that name; done by the sheet classes at start-up.
void EnregistrerClassePriseCotes(const std::string& p_nomClasse, t_fabriquePriseCotes p_fabrique);
// A new sheet of the registered class; an opaque sheet of that name, with a warning in the
// log, when no sheet class is registered under it.
std::unique_ptr<t_PriseCotesOD> CreerPriseCotesDeClasse(const std::string& p_nomClasse);
