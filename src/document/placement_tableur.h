#pragma once
// Where a spreadsheet export writes one value: the field tag's placement marks ("+" before
// or after, "R>", "C>", "R->", "C->", "R+>", "C+>") applied to the cells of a worksheet.

#include <string>

class t_Tableur;

// The cells a value is placed among; t_Tableur through t_cellulesTableur, tests in memory.
class t_cellulesPlacement {
public:
  virtual ~t_cellulesPlacement() = default;
  // A reference or named field's text; raises for one the document does not know.
  virtual std::string Lire(const std::string& p_ref) = 0;
  virtual void Ecrire(const std::string& p_ref, const std::string& p_valeur) = 0;
  // The cell reference of a named field; raises or gives "" when there is none.
  virtual std::string Champ(const std::string& p_champ) = 0;
};

// The active worksheet of a spreadsheet object.
class t_cellulesTableur : public t_cellulesPlacement {
public:
  explicit t_cellulesTableur(t_Tableur& p_tableur) : f_tableur(p_tableur) {}
  std::string Lire(const std::string& p_ref) override;
  void Ecrire(const std::string& p_ref, const std::string& p_valeur) override;
  std::string Champ(const std::string& p_champ) override;

private:
  t_Tableur& f_tableur;
};

// The cell reference of a named field; the text itself when the document has none.
std::string TraduireChampTableur(t_cellulesPlacement& p_cellules, const std::string& p_champ);

// Writes p_valeur as the tag says. A failure tells the user (the host) "Error: field
// "<field>" not found." and returns false; an empty tag writes nothing.
bool PlacerValeurTableur(t_cellulesPlacement& p_cellules, const std::string& p_tag, const std::string& p_valeur);
