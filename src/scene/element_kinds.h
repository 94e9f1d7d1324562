#pragma once
// The vocabulary of the 3D scene: the one-byte element kind with its keyword tables
// and class columns, sets of kinds, the parameter keywords of DES lines and the
// line-level readers and writers of DES description text.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/ke_decla.h"

class TStream;

// The kind of an element; the ordinal is the first byte of every element record.
enum t_genreElt : uint8_t {
  ELTVIDE = 0,
  CONE = 1,
  DEMICONE = 2,
  TUBE = 3,
  DEMITUBE = 4,
  ANCRAGE = 5,
  CUBE = 6,
  FICHIER = 7,
  ELLIPSOIDE = 8,
  REVOLUTION = 9,
  TORE = 10,
  RECTORE = 11,
  COINTORE = 12,
  PORTIONCONE = 13,
  PORTIONCONE2 = 14,
  PLAQUE = 15,
  SURF3P = 16,
  SURF4P = 17,
  HELICE = 18,
  CATENOIDE = 19,
  PARAHYPER = 20,
  SPOLAIRE = 21,
  VOILE = 22,
  GENERAT = 23,
  PIFONDPANS = 24,
  PIOVALES = 25,
  PIHARICOT = 26,
  PIREIN = 27,
  LAZY = 28,
  ESCALDROIT = 29,
  ESCALROMAN = 30,
  ESCALANGLE = 31,
  TRIGV1 = 32,
  TRIGV2 = 33,
  TRIGV3 = 34,
  TRIGE1 = 35,
  TRIGE2 = 36,
  TRIGE3 = 37,
  TRISO3 = 38,
  TRICORDES = 39,
  TRIANCRAGES = 40,
  COUVRECTAN = 41,
  COUVOVALE = 42,
  COUVREIN = 43,
  COUVHARICO = 44,
  COUVLAZY = 45,
  COUVFORMELIBRE = 46,
  RIG = 47,
  MAT = 48,
  CABLE = 49,
  BDF = 50,
  RAIL = 51,
  REPEREMAT = 52,
  COQUE = 53,
  CARRE = 54,
  SUPPORTTRIANGU = 55,
  CAMERA = 56,
  COQUEADV = 57,
  PENTESCOMPOSEES = 58,
  PIFONDPANSLIBRE = 59,
  PIFORMELIBRE = 60,
  PIFONDCONIQUE = 61,
  PIOVALEDISSYMETRIQUE = 62,
  PIHARICOT_2 = 63,
  FONDPLATCONFORT = 64,
  ESCALQUARTCERCLE = 65,
  FONDDIAMANT = 66,
  TRIGE4 = 67,
  DXFMESH = 68,
  MESH = 69,
  MESHSINVEL = 70,
  TRIGE5 = 71,
  WING = 72,
  MESHVTK = 73,
  PICTUREMAPPING = 74,
  DHOWRIG = 75,
  TRICORDESASY = 76,
  ELTNOTE = 77,
  RAILCUSTOM = 78,
  FSIBATCH = 79,
  GLISSEMENT = 80,
  ELEMQELCONTACTLINETOPOLYLINE = 81,
  MESHTECPLOT = 82,
  TRIWINDSURF = 83,
  TRIGE6 = 84,
  TRIGV4 = 85,
  TRIASY2 = 86,
  WINDSENSOR = 87,
  RIGUPDATEFROMPOINTSSCRIPT = 88,
  RIGCONFIGURATOR = 89,
  SINVELRESULTSSET = 90,
  EFRESULTSSET = 91,
  QELRESULTSSET = 92,
  ELT_CPLX = 93,
  ELT_REP_CPLX = 94,
  ELT3DFILAIRE = 95,
};

// Number of kinds; a stored byte at or above it names no kind.
inline constexpr int kNbGenreElt = 96;

// One row of the kind table. Empty texts stand for "none".
struct t_infosGenreElt {
  std::string_view nom;               // the enumerator's name
  std::string_view motCleDES;         // written by the DES writers, read by the DES reader
  std::string_view autreMotCleDES;    // a further keyword the DES reader accepts
  std::string_view motCleAnglais;     // English keyword, read only when asked for
  std::string_view classeElement;     // class the stream factory creates
  std::string_view classeParametre;   // parameter block class the DES text reader creates
};

// The row of a kind; a code above 95 gets the row of ELTVIDE.
const t_infosGenreElt& InfosGenreElt(uint8_t p_genre);
// The kinds that have an element class (the stream factory's kinds).
bool GenreAClasseElement(uint8_t p_genre);
// The kinds that have a parameter block class (the DES text reader's kinds).
bool GenreAClasseParametre(uint8_t p_genre);

// A set of kinds, one bit per code. A code above 95 is never a member.
class t_SetOfGenreElt {
public:
  constexpr t_SetOfGenreElt() = default;
  constexpr t_SetOfGenreElt(std::initializer_list<t_genreElt> p_genres) {
    for (t_genreElt g : p_genres) Include(g);
  }

  constexpr bool Contains(uint8_t p_genre) const {
    return p_genre < kNbGenreElt && (f_bits[p_genre / 32] >> (p_genre % 32) & 1u) != 0;
  }
  constexpr void Include(uint8_t p_genre) {
    if (p_genre < kNbGenreElt) f_bits[p_genre / 32] |= 1u << (p_genre % 32);
  }
  constexpr void Exclude(uint8_t p_genre) {
    if (p_genre < kNbGenreElt) f_bits[p_genre / 32] &= ~(1u << (p_genre % 32));
  }
  constexpr bool Empty() const { return f_bits[0] == 0 && f_bits[1] == 0 && f_bits[2] == 0; }

  constexpr t_SetOfGenreElt operator+(const t_SetOfGenreElt& p_autre) const {
    t_SetOfGenreElt r = *this;
    for (int i = 0; i < 3; ++i) r.f_bits[i] |= p_autre.f_bits[i];
    return r;
  }
  constexpr t_SetOfGenreElt operator-(const t_SetOfGenreElt& p_autre) const {
    t_SetOfGenreElt r = *this;
    for (int i = 0; i < 3; ++i) r.f_bits[i] &= ~p_autre.f_bits[i];
    return r;
  }
  constexpr t_SetOfGenreElt operator*(const t_SetOfGenreElt& p_autre) const {
    t_SetOfGenreElt r = *this;
    for (int i = 0; i < 3; ++i) r.f_bits[i] &= p_autre.f_bits[i];
    return r;
  }
  constexpr bool operator==(const t_SetOfGenreElt&) const = default;

private:
  std::array<uint32_t, 3> f_bits{};
};

// The parameter keyword of a DES line.
enum t_parametre : uint8_t {
  pa_rien = 0,
  pa_position = 1,
  pa_angles = 2,
  pa_translation = 3,
  pa_rotation = 4,
  pa_Longueur = 5,
  pa_cintre = 6,
  pa_sections = 7,
  pa_contour = 8,
  pa_ronds = 9,
  pa_description = 10,
  pa_ref = 11,
  pa_nom = 12,
  pa_chemin = 13,
  pa_couleur = 14,
  pa_aretes = 15,
  pa_code = 16,
  pa_installation = 17,
  pa_chargement = 18,
  pa_dossier = 19,
  pa_modele = 20,
  pa_escalier = 21,
  pa_distorsion = 22,
  pa_ancragesinduits = 23,
  pa_tailleancragesinduits = 24,
  pa_GrilleEvacuation = 25,
  pa_decoupe = 26,
  pa_deplaPoints = 27,
  pa_PansCoupes = 28,
  pa_locked = 29,
  pa_visible = 30,
  pa_sectionsCustom = 31,
  pa_propSectionsCustom = 32,
  pa_DisplayAllChildElems = 33,
  pa_listePts = 34,
  pa_sectionsCustomInternalPoly = 35,
  pa_sectionsRef = 36,
};

inline constexpr int kNbParametres = 37;

// The upper-case keyword of a parameter; "" for pa_rien and values outside the table.
std::string_view MotCleParametre(t_parametre p_param);

// Which keyword tables an element-block line is read with (bit set).
using t_DesKeywordLanguages = uint8_t;
inline constexpr t_DesKeywordLanguages kDesKeywordsFrench = 1;   // the DES keywords
inline constexpr t_DesKeywordLanguages kDesKeywordsEnglish = 2;  // the English keywords

// The kind of a DES element-block line ("[" and a keyword). A French match wins over
// an English one; no match gives ELTVIDE. "]" does not end the keyword.
t_genreElt GenreEltFromMotCleDES(const std::string& p_ligne, t_DesKeywordLanguages p_langues);
// Mode 1: the English keyword; any other mode: the DES keyword. Kinds without one
// give "EMPTY_ELEMENT" and "ELTVIDE".
std::string GenreEltToMotCleDES(uint8_t p_genre, int32_t p_mode);
// The kind of a DES group line ("{" and an optional keyword): REPEREMAT, DHOWRIG or
// ELTVIDE (a plain frame group).
t_genreElt GenreGroupeFromLigneFichierDES(const std::string& p_ligne);
// The keyword before the "=" of a parameter line; pa_rien when unknown.
t_parametre ParametreFromMotCleDES(const std::string& p_ligne);

// "angles=(a,b,c)" and "rotation=(a,b,c)": radians written as degrees, the second
// component negated.
std::string AnglesToTexteDES(const t_vect3& p_angles);
std::string RotationToTexteDES(const t_vect3& p_rotation);

// The next byte of the stream as a kind, the position left where it was.
t_genreElt LireGenreSansAvancer(TStream& p_stream);
