#pragma once
// An editable spreadsheet document, .xlsx (Office Open XML) or .ods (OpenDocument), read
// and written in process: sheets, cell texts, a cell's font colour, named fields, and the
// copy of another document's first sheet. Documents are data only: formulas keep their
// text and are not recalculated (the program that opens the file does that), macros are
// never run and a document that holds any is refused. Parts of the package the model does
// not edit are written back byte for byte.

#include <cstdint>
#include <memory>
#include <string>

class TSpreadsheetDocument {
public:
  enum Format { Xlsx, Ods };
  enum Resultat { Ouvert, Illisible, AvecMacros };

  // The uncompressed size allowed for one XML part.
  static constexpr uint64_t kTaillePartieMax = 64ull * 1024 * 1024;
  // The size of all the package's entries together, once inflated.
  static constexpr uint64_t kTailleDocumentMax = 512ull * 1024 * 1024;

  explicit TSpreadsheetDocument(Format p_format);
  ~TSpreadsheetDocument();
  TSpreadsheetDocument(const TSpreadsheetDocument&) = delete;
  TSpreadsheetDocument& operator=(const TSpreadsheetDocument&) = delete;

  Format format() const { return f_format; }
  // Starts a new document of one sheet named "Sheet1".
  void Nouveau();
  // Reads a file of the document's format. On failure the document is a new one and
  // LastError() says why.
  Resultat Charger(const std::string& p_fileName);
  const std::string& LastError() const { return f_erreur; }
  // The file's bytes; false with LastError() when the package cannot be built.
  bool Enregistrer(std::string& pv_octets);

  // Sheets count from 0.
  int32_t NombreFeuilles() const;
  std::string NomFeuille(int32_t p_feuille) const;
  void RenommerFeuille(int32_t p_feuille, const std::string& p_nom);
  void SupprimerFeuille(int32_t p_feuille);
  // Appends a copy of the first sheet of another document of the same format: cells,
  // column widths and the named fields that point into it (local to the copy).
  bool ImporterPremiereFeuille(const TSpreadsheetDocument& p_source, const std::string& p_nom);

  // The reference a named field stands for, looked up in the sheet's own names first:
  // xlsx "=Sheet!$B$3", ods "$Sheet.$B$3"; false when no such name exists.
  bool ReferenceNom(int32_t p_feuille, const std::string& p_nom, std::string& pv_reference) const;

  // Cells by 0-based row and column. The text is what the cell shows as stored (a number
  // in its stored form, a formula's last result).
  std::string Texte(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne) const;
  // Writes a text; with p_nombreSiPossible a text that reads wholly as a number (with ".")
  // is stored as that number. A formula the cell held is replaced.
  void EcrireTexte(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne, const std::string& p_texte,
                   bool p_nombreSiPossible);
  // The font colour as 0xRRGGBB.
  void CouleurPolice(int32_t p_feuille, int32_t p_ligne, int32_t p_colonne, uint32_t p_rgb);

  // The largest row and column a document may address (0-based limits, exclusive).
  static constexpr int32_t kLignesMax = 1048576;
  static constexpr int32_t kColonnesMax = 16384;

  // The package and its parsed parts (the source file's own).
  struct Modele;

private:
  Format f_format;
  std::unique_ptr<Modele> f_modele;
  std::string f_erreur;
};
