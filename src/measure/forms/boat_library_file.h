#pragma once
// The agent's boat library, "boat.csv": two heading lines, then one boat a line of 15
// fields (type, version, rig, rules, comment, I, J, P, E, LP, I1, J1, I2, J2, project
// file) joined by "," or ";". Read and written whole; the file keeps the encoding it was
// read in (UTF-8 or UTF-16 by byte-order mark, else Windows-1252).

#include <cstdint>
#include <memory>
#include <string>

class TStringList;
class t_BoatGenOD;
class t_ListePriseCoteBoatGenOD;
class t_liste_indice;

inline constexpr const char* kNomFichierBateaux = "boat.csv";
inline constexpr const char* kNomFichierBateauxInitial = "boatinicsv.dat";
inline constexpr const char* kDossierBrevix = "Brevix";
// A library boat has no roof height.
inline constexpr float kBASRoofBateauBibliotheque = -1000.0f;
// Lines before this index are headings.
inline constexpr int32_t kPremiereLigneBateau = 2;

enum class t_encodageFichierBateaux { cp1252, utf8Bom, utf16LeBom, utf16BeBom };

// False when the file cannot be read (pv_lines then unchanged).
bool LireLignesFichierBateaux(const std::string& p_fileName, TStringList& pv_lines,
                              t_encodageFichierBateaux& pv_encodage);
// Replaces the file at once (no half-written library). EInOutError on failure.
void EcrireLignesFichierBateaux(const std::string& p_fileName, const TStringList& p_lines,
                                t_encodageFichierBateaux p_encodage);

// "," when line 2 (line 1 when line 2 is blank or absent) holds more commas than
// semicolons, else ";".
std::string SeparateurFichierBateaux(const TStringList& p_lines);

// The boat of one line. A dimension that is not a number raises EConvertError
// "'<text>' is not a valid floating point value".
std::unique_ptr<t_BoatGenOD> LireLigneBateau(const std::string& p_line, const std::string& p_sep);
std::string EcrireLigneBateau(const t_BoatGenOD& p_boat, const std::string& p_sep);

// Empties the three lists, then reads every boat line from the third. A line whose
// dimension is not a number stops the reading with its EConvertError; the boats before it
// stay in the lists. pv_onLine, when given, hears each line index read.
void LireBateaux(const TStringList& p_lines, const std::string& p_sep, t_ListePriseCoteBoatGenOD& pv_boats,
                 t_liste_indice& pv_positions, TStringList& pv_names, void (*pv_onLine)(int32_t, void*) = nullptr,
                 void* p_context = nullptr);

// "<documents>/Brevix/boat.csv", after copying the program folder's "boatinicsv.dat" there
// when the library does not exist yet.
std::string GetBoatLibraryFileName();

// The full name of a boat's project file in the library folder: the base name only; ""
// for a name holding a folder separator or "..", or an empty one.
std::string CheminFichierBrevix(const std::string& p_folder, const std::string& p_fileName);
