// The kind and parameter keyword tables and the DES line readers and writers.

#include "scene/element_kinds.h"

#include <cmath>
#include <numbers>

#include "foundation/UnitConversionUnite.h"
#include "foundation/ke_toolsGen.h"
#include "foundation/stream_primitives.h"
#include "platform/streams.h"
#include "platform/text_basics.h"

namespace {

// Code order; columns as in t_infosGenreElt.
constexpr t_infosGenreElt kGenres[kNbGenreElt] = {
    {"ELTVIDE", "", "", "", "", ""},
    {"CONE", "CONE", "", "CONE", "t_Cone", "t_pCone"},
    {"DEMICONE", "DEMICONE", "", "HALF_CONE", "t_DemiCone", "t_pCone"},
    {"TUBE", "TUBE", "", "BASIC_TUBE", "t_Tube", "t_pTube"},
    {"DEMITUBE", "DEMITUBE", "", "HALF_TUBE", "", "t_pTube"},
    {"ANCRAGE", "ANCRAGE", "", "ATTACHMENT_POINT", "t_Ancrage", "t_pAncrage"},
    {"CUBE", "CUBE", "", "CUBE", "t_CUBE", "t_pCube"},
    {"FICHIER", "FICHIER", "", "FILE", "t_fichier", "t_pFichier"},
    {"ELLIPSOIDE", "ELLIPSOIDE", "", "ELLIPSOID", "", ""},
    {"REVOLUTION", "REVOLUTION", "", "REVOLUTION", "", ""},
    {"TORE", "TORE", "", "TORUS", "", ""},
    {"RECTORE", "RECTORE", "", "RECTORE", "", ""},
    {"COINTORE", "COINTORE", "", "COINTORE", "", ""},
    {"PORTIONCONE", "PORTIONCONE", "", "PORTIONCONE", "", ""},
    {"PORTIONCONE2", "PORTIONCONE2", "", "PORTIONCONE2", "", ""},
    {"PLAQUE", "PLAQUE", "", "PLAQUE", "", ""},
    {"SURF3P", "SURF3P", "", "SURF3P", "", ""},
    {"SURF4P", "SURF4P", "", "SURF4P", "t_Surf4P", "t_pSurf4P"},
    {"HELICE", "HELICE", "", "HELICE", "", ""},
    {"CATENOIDE", "CATENOIDE", "", "CATENOIDE", "t_Catenoide", "t_pCatenoide"},
    {"PARAHYPER", "PARAHYPER", "", "PARAHYPER", "", ""},
    {"SPOLAIRE", "SPOLAIRE", "", "SPOLAIRE", "", ""},
    {"VOILE", "VOILE", "", "SAIL", "", ""},
    {"GENERAT", "GENERAT", "", "GENERAT", "t_Generat", "t_pGenerat"},
    {"PIFONDPANS", "PIFONDPANS", "", "PIFONDPANS", "", ""},
    {"PIOVALES", "PIOVALES", "", "PIOVALES", "", ""},
    {"PIHARICOT", "PIHARICOT", "", "PIHARICOT", "", ""},
    {"PIREIN", "PIREIN", "", "PIREIN", "", ""},
    {"LAZY", "LAZY", "", "LAZY", "", ""},
    {"ESCALDROIT", "ESCALDROIT", "", "ESCALDROIT", "", ""},
    {"ESCALROMAN", "ESCALROMAN", "", "ESCALROMAN", "", ""},
    {"ESCALANGLE", "ESCALANGLE", "", "ESCALANGLE", "", ""},
    {"TRIGV1", "TRIGV1", "", "GEOMETRY_MAINSAIL_1", "", ""},
    {"TRIGV2", "TRIGV2", "", "GEOMETRY_MAINSAIL_2", "", ""},
    {"TRIGV3", "GEOMAIN", "TRIGV3", "GEOMETRY_MAINSAIL_3", "t_tri_gv3", "t_ptri_gV3"},
    {"TRIGE1", "TRIGE1", "", "GEOMETRY_GENOA_1", "", ""},
    {"TRIGE2", "TRIGE2", "", "GEOMETRY_GENOA_2", "", ""},
    {"TRIGE3", "GEOGENOA", "TRIGE3", "GEOMETRY_GENOA_3", "t_tri_genois3", "t_ptri_genois3"},
    {"TRISO3", "TRISO3", "", "GEOMETRY_SOLENT_3", "", ""},
    {"TRICORDES", "GEOCHORD", "TRICORDES", "GEOMETRY_CHORD", "t_tri_Cordes", "t_ptri_cordes"},
    {"TRIANCRAGES", "GEOATTACH", "TRIANCRAGES", "GEOMETRY_ATTACHMENTS", "t_tri_ancrages",
     "t_ptri_ancrages"},
    {"COUVRECTAN", "COUVRECTAN", "", "COUVRECTAN", "", ""},
    {"COUVOVALE", "COUVOVALE", "", "COUVOVALE", "", ""},
    {"COUVREIN", "COUVREIN", "", "COUVREIN", "", ""},
    {"COUVHARICO", "COUVHARICO", "", "COUVHARICO", "", ""},
    {"COUVLAZY", "COUVLAZY", "", "COUVLAZY", "", ""},
    {"COUVFORMELIBRE", "COUVFORMELIBRE", "", "COUVFORMELIBRE", "", ""},
    {"RIG", "RIG", "", "RIG", "t_Rig", "t_pRig"},
    {"MAT", "MAT", "", "TUBE", "t_Mat", "t_pMat"},
    {"CABLE", "CABLE", "", "CABLE", "t_Cable", "t_pCable"},
    {"BDF", "BDF", "", "SPREADER", "t_Bdf", "t_pBdf"},
    {"RAIL", "RAIL", "", "TRACK", "t_Rail", "t_pRail"},
    // Groups are opened by "{" lines, so REPEREMAT has no element-block keyword.
    {"REPEREMAT", "", "", "REFERENTIAL", "t_repere_mat", "t_pRepere_Mat"},
    {"COQUE", "COQUE", "", "HULL_SIMPLE", "t_Coque", "t_pCoque"},
    {"CARRE", "CARRE", "", "CARRE", "t_Carre", "t_pCarre"},
    {"SUPPORTTRIANGU", "GEOCOMBINATION", "SUPPORTTRIANGU", "GEOCOMBINATION", "t_SupportTriangu",
     "t_pSupportTriangu"},
    {"CAMERA", "CAMERA", "", "CAMERA", "t_Camera", "t_pCamera"},
    {"COQUEADV", "COQUEADV", "", "HULL_ADVANCED", "t_CoqueAdv", "t_pCoqueAdv"},
    {"PENTESCOMPOSEES", "PENTESCOMPOSEES", "", "PENTESCOMPOSEES", "", ""},
    {"PIFONDPANSLIBRE", "PIFONDPANSLIBRE", "", "PIFONDPANSLIBRE", "", ""},
    {"PIFORMELIBRE", "PIFORMELIBRE", "", "PIFORMELIBRE", "", ""},
    {"PIFONDCONIQUE", "PIFONDCONIQUE", "", "PIFONDCONIQUE", "", ""},
    {"PIOVALEDISSYMETRIQUE", "PIOVALEDISSYMETRIQUE", "", "PIOVALEDISSYMETRIQUE", "", ""},
    {"PIHARICOT_2", "PIHARICOT_2", "", "PIHARICOT_2", "", ""},
    {"FONDPLATCONFORT", "FONDPLATCONFORT", "", "FONDPLATCONFORT", "", ""},
    {"ESCALQUARTCERCLE", "ESCALQUARTCERCLE", "", "ESCALQUARTCERCLE", "", ""},
    {"FONDDIAMANT", "FONDDIAMANT", "", "FONDDIAMANT", "", ""},
    {"TRIGE4", "GEOGENOA4", "TRIGE4", "GEOMETRY_GENOA_4", "t_tri_genois4", "t_ptri_genois4"},
    {"DXFMESH", "DXFMESH", "", "MESH_DXF", "t_DXFMesh", "t_pDXFMesh"},
    {"MESH", "MESH", "", "MESH", "t_Mesh", "t_pMesh"},
    {"MESHSINVEL", "MESHSINVEL", "", "MESH_QFSI", "", ""},
    {"TRIGE5", "GEOGENOA5", "TRIGE5", "GEOMETRY_GENOA_5", "t_tri_genois5", "t_ptri_genois5"},
    {"WING", "WING", "", "WING", "t_Wing", "t_pWing"},
    {"MESHVTK", "MESHVTK", "", "MESH_VTK", "t_meshVTK", ""},
    {"PICTUREMAPPING", "PICTUREMAPPING", "", "PICTURE_MAPPING", "t_PictureMapping",
     "t_pPictureMapping"},
    {"DHOWRIG", "", "", "", "t_DhowRig", "t_pDhowRig"},
    {"TRICORDESASY", "GEOCHORDASY", "TRICORDESASY", "GEOMETRY_CHORD_ASY", "t_tri_CordesAsy",
     "t_ptri_cordesAsy"},
    {"ELTNOTE", "ELTNOTE", "", "NOTE", "t_EltNote", "t_pEltNote"},
    {"RAILCUSTOM", "RAILCUSTOM", "", "CUSTOM_TRACK", "t_RailCustom", "t_pRailCustom"},
    {"FSIBATCH", "FSIBATCH", "", "FSI_BATCH", "t_FSIBatchResultsSet", "t_pFSIBatchResultsSet"},
    {"GLISSEMENT", "GLISSEMENT", "", "SLIDE", "t_Glissement", "t_pGlissement"},
    {"ELEMQELCONTACTLINETOPOLYLINE", "ELEMQELCONTACTLINETOPOLYLINE", "",
     "ELEM_QEL_CONTACT_LINE_TO_POLYLINE", "t_ElemQelContactLineToPolyline",
     "t_pElemQelContactLineToPolyline"},
    {"MESHTECPLOT", "MESHTECPLOT", "", "MESH_TECPLOT", "t_meshResultTecplot", ""},
    {"TRIWINDSURF", "TRIWINDSURF", "", "GEOMETRY_WINDSURF", "t_tri_windsurf", "t_ptri_windsurf"},
    {"TRIGE6", "GEOGENOA6", "TRIGE6", "GEOMETRY_GENOA_6", "t_tri_genois6", "t_ptri_genois6"},
    {"TRIGV4", "GEOMAIN4", "TRIGV4", "GEOMETRY_MAINSAIL_4", "t_tri_gv4", "t_ptri_gV4"},
    {"TRIASY2", "GEOASY2", "TRIASY2", "GEOMETRY_ASY_2", "t_tri_Asy2", "t_ptri_Asy2"},
    {"WINDSENSOR", "WINDSENSOR", "", "WIND_SENSOR", "t_WindSensor", "t_pWindSensor"},
    {"RIGUPDATEFROMPOINTSSCRIPT", "RIGUPDATEFROMPOINTSSCRIPT", "", "RIG_UPDATE_FROM_POINTS_SCRIPT",
     "t_RigUpdateFromPointsScript", "t_pRigUpdateFromPointsScript"},
    {"RIGCONFIGURATOR", "RIGCONFIGURATOR", "", "RIG_CONFIGURATOR", "t_RigConfigurator",
     "t_pRigConfigurator"},
    {"SINVELRESULTSSET", "SINVELRESULTSSET", "", "SINVEL_RESULTS_SET", "t_SinvelResultsSet", ""},
    {"EFRESULTSSET", "EFRESULTSSET", "", "EF_RESULTS_SET", "t_EFResultsSet", ""},
    {"QELRESULTSSET", "QELRESULTSSET", "", "QEL_RESULTS_SET", "t_QelResultsSet", ""},
    {"ELT_CPLX", "", "", "", "t_elt3d_complexe", ""},
    {"ELT_REP_CPLX", "", "", "", "t_repere_cplx", ""},
    // Written in mixed case; the reader ignores case, so it reads back.
    {"ELT3DFILAIRE", "Elt3DFilaire", "", "", "t_3dFilaire", ""},
};

// What the writers emit for a kind without a keyword; neither reads back as a kind.
constexpr std::string_view kMotCleVide = "ELTVIDE";
constexpr std::string_view kMotCleAnglaisVide = "EMPTY_ELEMENT";

// Indexed by the ordinal of t_parametre, so the order must follow the enum; an entry inserted in
// the middle shifts the meaning of those after it. The entries are in upper case because
// ParametreFromMotCleDES upper-cases the word it read and compares it exactly: a mixed-case entry
// here would not match. A row left out at the end still compiles and leaves an empty text for the
// last parameter.
constexpr std::string_view kMotsClesParametres[kNbParametres] = {
    "",
    "POSITION",
    "ANGLES",
    "TRANSLATION",
    "ROTATION",
    "LONGUEUR",
    "CINTRE",
    "SECTIONS",
    "CONTOUR",
    "RONDS",
    "DESCRIPTION",
    "REF",
    "NOM",
    "CHEMIN",
    "COULEUR",
    "ARETES",
    "CODE",
    "INSTALLATION",
    "CHARGEMENT",
    "DOSSIER",
    "MODELE",
    "ESCALIER",
    "DISTORSION",
    "ANCRAGESINDUITS",
    "TAILLEANCRAGESINDUITS",
    "GRILLEEVACUATION",
    "DECOUPE",
    "DEPLAPOINTS",
    "PANSCOUPES",
    "LOCKED",
    "VISIBLE",
    "SECTIONSCUSTOM",
    "PROPSECTIONSCUSTOM",
    "DISPLAYALLCHILDELEMS",
    "LISTEPTS",
    "SECTIONSCUSTOMINTERNALPOLY",
    "SECTIONSREF",
};

// The text from the first occurrence of `c` (kept when `garder`) to the end; the whole
// text when it is absent.
std::string TexteDepuis(const std::string& p_ligne, char c, bool garder) {
  size_t at = p_ligne.find(c);
  // A line without the character is passed on whole, so the callers also accept a bare keyword
  // with no bracket before it.
  if (at == std::string::npos) return p_ligne;
  // When the character ends the line, at + 1 equals the length and substr gives an empty text
  // instead of throwing. For "{REPEREMAT", dropping the brace gives "REPEREMAT".
  return p_ligne.substr(garder ? at : at + 1);
}

// The caller's prefix brings the opening parenthesis and this function adds the closing one. A
// vector (0, 1, 0) in radians comes out with a middle value of about -57.29578, so code that reads
// the text back has to negate the second component again to recover the stored angle.
std::string AnglesEnDegres(std::string_view p_entete, const t_vect3& p_angles) {
  // The degrees computed in double from the single-precision radians.
  auto degres = [](float radians) { return ReelToStrPoint(double(radians) * 180.0 / std::numbers::pi); };
  std::string texte(p_entete);
  texte += degres(p_angles[0]);
  texte += ',';
  texte += degres(-p_angles[1]);
  texte += ',';
  texte += degres(p_angles[2]);
  texte += ')';
  return texte;
}

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run. An
// out-of-range code falls back to row 0, whose keywords and classes are all empty; callers
// therefore need no range test of their own, but can't tell a bad code from ELTVIDE.
const t_infosGenreElt& InfosGenreElt(uint8_t p_genre) {
  return kGenres[p_genre < kNbGenreElt ? p_genre : 0];
}

// Independent of GenreAClasseParametre: MESHVTK has an element class and no parameter class, while
// DEMITUBE has a parameter class and no element class. Test the column that matches the table
// being used.
bool GenreAClasseElement(uint8_t p_genre) {
  return p_genre < kNbGenreElt && !kGenres[p_genre].classeElement.empty();
}

// Having a parameter class does not imply having a keyword: DHOWRIG has the class t_pDhowRig but
// empty keyword columns, and is recognised through its group line instead.
bool GenreAClasseParametre(uint8_t p_genre) {
  return p_genre < kNbGenreElt && !kGenres[p_genre].classeParametre.empty();
}

// The enum is stored in a byte, so a cast value can run up to 255; the bound keeps such a value
// from indexing past the table.
std::string_view MotCleParametre(t_parametre p_param) {
  return p_param < kNbParametres ? kMotsClesParametres[p_param] : std::string_view();
}

// Takes the token from the "[" onwards and looks it up without regard to case, in the English
// column first and then in the DES columns, each only if its bit is set. With neither bit set the
// result is ELTVIDE.
t_genreElt GenreEltFromMotCleDES(const std::string& p_ligne, t_DesKeywordLanguages p_langues) {
  std::string reste = TexteDepuis(p_ligne, '[', true);
  const std::string jeton = LireJeton(reste, true, false, false);
  t_genreElt genre = ELTVIDE;
  // Stops before the lookups, since an empty word names no kind.
  if (jeton.empty()) return genre;
  if (p_langues & kDesKeywordsEnglish) {
    // The first row that matches ends the search, so if two rows shared a keyword the lower code
    // would win.
    for (int g = 0; g < kNbGenreElt; ++g) {
      if (!kGenres[g].motCleAnglais.empty() && SameText(jeton, kGenres[g].motCleAnglais)) {
        genre = t_genreElt(g);
        break;
      }
    }
  }
  // Runs even after an English match and overwrites it, which gives the French words priority.
  // "TUBE" shows why the order matters: it is the English keyword of MAT (48) but the DES keyword
  // of TUBE (3). With both bits set the result is MAT after the first loop and TUBE after this
  // one; with the English bit alone it stays MAT.
  if (p_langues & kDesKeywordsFrench) {
    for (int g = 0; g < kNbGenreElt; ++g) {
      const t_infosGenreElt& infos = kGenres[g];
      // Either keyword selects the kind: "GEOMAIN" and "TRIGV3" both give TRIGV3, though
      // GenreEltToMotCleDES writes just the first. Empty columns are skipped because they mean "no
      // keyword".
      if ((!infos.motCleDES.empty() && SameText(jeton, infos.motCleDES)) ||
          (!infos.autreMotCleDES.empty() && SameText(jeton, infos.autreMotCleDES))) {
        genre = t_genreElt(g);
        break;
      }
    }
  }
  return genre;
}

// The text does not read back for every kind. REPEREMAT gives "REFERENTIAL" in mode 1 but
// "ELTVIDE" in other modes, and ELT3DFILAIRE gives "EMPTY_ELEMENT" in mode 1 although it has a DES
// keyword. An out-of-range code gives the same words as ELTVIDE, through the fallback row.
std::string GenreEltToMotCleDES(uint8_t p_genre, int32_t p_mode) {
  const t_infosGenreElt& infos = InfosGenreElt(p_genre);
  if (p_mode == 1)
    return std::string(infos.motCleAnglais.empty() ? kMotCleAnglaisVide : infos.motCleAnglais);
  return std::string(infos.motCleDES.empty() ? kMotCleVide : infos.motCleDES);
}

t_genreElt GenreGroupeFromLigneFichierDES(const std::string& p_ligne) {
  // The opening brace has to go first: it is among the delimiters of the next step, which would
  // otherwise cut the text at position 0 and lose the keyword.
  std::string mot = TexteDepuis(p_ligne, '{', false);
  // Keeps what stands before the first delimiter, or everything if there is none. "{ DhowRig }"
  // becomes " DhowRig " here, then "DHOWRIG" once trimmed and upper-cased.
  mot = mot.substr(0, mot.find_first_of("{[]},.=#:()"));
  mot = UpperCase(Trim(mot));
  if (mot == "REPEREMAT") return REPEREMAT;
  if (mot == "DHOWRIG") return DHOWRIG;
  // FSIBATCH is accepted as a group keyword here and also has an element-block keyword in the
  // table, so both "{" and "[" lines can name it.
  if (mot == "FSIBATCH") return FSIBATCH;
  // A bare "{" and an unknown word end up here alike, so the caller can't tell a misspelt group
  // keyword from a plain group.
  return ELTVIDE;
}

t_parametre ParametreFromMotCleDES(const std::string& p_ligne) {
  const size_t egal = p_ligne.find('=');
  // Without an "=" the name is left empty, so a line that merely contains a keyword is not taken
  // for a parameter.
  std::string nom = egal == std::string::npos ? std::string() : p_ligne.substr(0, egal);
  const std::string mot = UpperCase(LireJeton(nom, true, false, false));
  if (mot.empty()) return pa_rien;
  // Starts at 1 because entry 0 is the empty text of pa_rien. "Longueur=12" gives the word
  // "LONGUEUR", which matches entry 5, pa_Longueur.
  for (int p = 1; p < kNbParametres; ++p)
    if (mot == kMotsClesParametres[p]) return t_parametre(p);
  return pa_rien;
}

// Differs from RotationToTexteDES in the prefix alone; the conversion and the sign change are
// shared, so a change to the number format affects both lines.
std::string AnglesToTexteDES(const t_vect3& p_angles) {
  return AnglesEnDegres("angles=(", p_angles);
}

std::string RotationToTexteDES(const t_vect3& p_rotation) {
  return AnglesEnDegres("rotation=(", p_rotation);
}

// Lets a caller choose the class from the kind byte and still hand the reader a record that starts
// with that byte. The position is saved before the read and put back after it, so the stream must
// be able to seek.
t_genreElt LireGenreSansAvancer(TStream& p_stream) {
  const int64_t position = p_stream.Position();
  const uint8_t genre = ReadByteFromStream(p_stream);
  p_stream.SetPosition(position);
  // The byte is cast without a range test: a value of 96 or more comes back as it is and names no
  // kind, so it must not be used as a table index unchecked.
  return t_genreElt(genre);
}
