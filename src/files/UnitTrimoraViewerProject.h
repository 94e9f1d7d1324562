#pragma once
// The viewer project: everything a ".trj" / ".trja" file holds (boats, measurement sheets
// bound to their sails, sail measurement-target sheets, the sail chart and the
// presentation settings the designer chose), and that file's reader and writer. The file is a 9-byte stamp, a
// real-width byte, then a zlib body of date-gated blocks; the whole file is enciphered.
// The password is kept only to be stored: nothing here logs or shows it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"
#include "platform/image_decode.h"
#include "platform/string_list.h"

class TMemoryStream;
class t_liste_bateaux;
class t_liste_entiers;
class t_ListePriseCotesOD;
class t_ListeSailSpec;
class t_PriseCotesOD;
class t_SailChart;

// The program's own project stamp: later files are not read.
inline constexpr const char* kVersionProjetProgramme = "25112025";
// The SailSpec stamp the project writes its library record with.
inline constexpr const char* kVersionSailSpecProjet = "06112024";
inline constexpr int32_t kNbOptionsProjet = 101;

class t_TrimoraViewerProject {
public:
  // Creates every list and slot, then resets with the boats freed.
  t_TrimoraViewerProject();
  // Frees everything the project owns.
  ~t_TrimoraViewerProject();
  t_TrimoraViewerProject(const t_TrimoraViewerProject&) = delete;
  t_TrimoraViewerProject& operator=(const t_TrimoraViewerProject&) = delete;

  // ---- Fields, in file order of the header blocks
  std::string f_texteReserve1;      // kept, not interpreted
  uint8_t f_flagReserve1 = 1;       // kept, not interpreted
  std::string f_auteur;
  std::string f_texteReserve2;      // kept, not interpreted
  std::string f_commentaire;
  int32_t f_entierReserve1 = 0;     // handed to the SailSpec writer
  uint8_t f_flagReserve2 = 0;       // kept, not interpreted
  int32_t f_entierReserve2 = -1;    // kept, not interpreted
  bool f_protegeParMotDePasse = false;
  std::string f_motDePasse;
  bool f_afficherLogo = false;
  t_Bitmap32 f_logo;
  bool f_afficherImageFond = false;
  t_Bitmap32 f_imageFond;
  int32_t f_couleurFond = 12290133;  // 0xBB8855, red in the low byte
  bool f_fondSansDegrade = false;
  int32_t f_couleurFondSansDegrade = 0;
  bool f_afficherReglesMesure = false;
  bool f_afficherOutilsMesure = true;
  bool f_afficherRapport = false;
  bool f_autoriserEditionGreement = false;
  bool f_ombresActives = false;
  std::string f_ObsLatitude;
  std::string f_ObsLongitude;
  std::string f_ObsDateTime;
  std::string f_ObsUTCOffset;
  TStringList f_longueursLattesCalibrees;
  std::unique_ptr<t_liste_bateaux> f_bateaux;  // the first boat is the one shown
  // Embedded measurement-rules texts by file path (parallel lists).
  TStringList f_nomsReglesMesure;
  std::vector<std::unique_ptr<TStringList>> f_textesReglesMesure;
  uint8_t f_qualiteJPEG = 80;  // of the background and extra pictures; not stored
  bool f_selectionMateriauxActive = false;
  bool f_memeMateriauPanneauxPatchs = true;
  // Per sail of the first boat (same index), the materials offered for it.
  std::vector<std::unique_ptr<TStringList>> f_listesMateriaux;
  std::string f_emailConcepteur;
  // 0..39 the display switches of the 3D view, 100 set when they are stored.
  std::array<uint8_t, kNbOptionsProjet> f_options{};
  bool f_appliquerConfigVisu = true;
  t_viewPoint f_pointDeVue;
  bool f_pointDeVueEnregistre = false;
  bool f_appliquerPointDeVue = true;
  std::unique_ptr<t_ListePriseCotesOD> f_listePriseCotes;
  std::unique_ptr<t_liste_entiers> f_indicesLibres;  // written back unchanged
  std::unique_ptr<t_liste_entiers> f_indicesVoiles;  // per sheet, its sail's index
  std::unique_ptr<t_ListeSailSpec> f_sailSpecs;
  // The library record of a file whose library could not be read, written back unchanged
  // while the library holds no specification (so a damaged library is not lost by saving).
  std::vector<uint8_t> f_sailSpecsIllisibles;
  std::unique_ptr<t_SailChart> f_sailChart;  // none without a chart
  bool f_afficherImage = false;
  t_Bitmap32 f_image;
  bool f_afficherHTML = false;
  TStringList f_texteHTML;
  // Embedded resources by name (parallel lists).
  TStringList f_nomsRessources;
  std::vector<std::unique_ptr<TMemoryStream>> f_fluxRessources;

  // ---- Life
  // Every field to its default. p_libererBateaux frees the boats; p_viderBateaux keeps
  // each boat in place but empties its sails and rig.
  void Reinitialiser(bool p_libererBateaux, bool p_viderBateaux);

  // ---- Measurement sheets
  // The first sheet of that class or a derived one; none when there is none.
  t_PriseCotesOD* GetPriseCotesBateau() const;
  t_PriseCotesOD* GetPriseCotesGenois() const;
  t_PriseCotesOD* GetPriseCotesGv() const;
  t_PriseCotesOD* GetPriseCotesGaff() const;
  // Points the boat sheet at the first mainsail and genoa sheets, or at p_extra when it
  // is of the kind that has none.
  void SetPriseCotesRefs(t_PriseCotesOD* p_prisesBateau, t_PriseCotesOD* p_extra);
  // Returns the sheet's index.
  int32_t AjouterPriseCotes(std::unique_ptr<t_PriseCotesOD> p_prise, int32_t p_indiceVoile);
  // The last sheet bound to the sail; -1 when none.
  int32_t GetIndicePriseCotesDeVoile(int32_t p_indiceVoile) const;
  // -1 outside the sheets.
  int32_t GetIndiceVoileDePriseCotes(int32_t p_indicePrise) const;
  // Nothing outside the sheets.
  void SetIndiceVoileDePriseCotes(int32_t p_indicePrise, int32_t p_indiceVoile);
  // Removes the sheet (index >= 0) and the first boat's sail (index >= 0); when the
  // project had sheets the sail's geometry and its parent leave the rig too.
  void RetirerVoileEtPriseCotes(int32_t p_indiceVoile, int32_t p_indicePrise);
  void RetirerParPriseCotes(int32_t p_indicePrise);
  void RetirerParVoile(int32_t p_indiceVoile);
  // Appends copies of the sail entry, the sheet (named "..._copy") and the sail's
  // material list; both results stay -1 when the sheet or the sail does not exist.
  void DupliquerVoileEtPriseCotes(int32_t p_indiceVoile, int32_t p_indicePrise, int32_t& pv_nouvellePrise,
                                  int32_t& pv_nouvelleVoile);
  void DupliquerParPriseCotes(int32_t p_indicePrise, int32_t& pv_nouvellePrise, int32_t& pv_nouvelleVoile);

  // ---- Options and lists
  // 0 outside 0..100.
  uint8_t GetOption(int32_t p_indice) const;
  // Nothing outside 0..100.
  void SetOption(int32_t p_indice, uint8_t p_valeur);
  void ViderListesMateriaux();
  void ViderRessources();
  void ViderReglesMesure();

  // ---- File
  // Reads a whole project file held in p_stream (deciphered in place). Returns 0 when
  // read, also when its stamp is not after p_versionMin (nothing read then), -1 when the
  // file is newer than the program (only the header read). The stamp and real width go
  // back to the caller. A damaged file raises the stream's read error (EReadError), the
  // conversion error for a stamp that is not a date, or the inflater's error; the fields
  // read before keep their values. A damaged sail-specification library is the exception:
  // its bytes are kept in f_sailSpecsIllisibles, the library stays empty, a warning is
  // logged and reading goes on.
  int32_t LoadFromStream(TMemoryStream& p_stream, const t_chaine8& p_versionMin, bool p_AjouterDansNouveauRepere,
                         bool p_AjouterAuBateauExistant, const std::string& p_SourceFilename, t_chaine8& pv_version,
                         t_ReelTypeEnum& pv_reelType);
  // Writes the project into the empty p_stream for the stamp p_version, enciphered whole.
  // The boats get p_includeHiddenMeshes, p_versionTrd (sail files) and p_destPath.
  void SaveToStream(TMemoryStream& p_stream, const t_chaine8& p_version, bool p_includeHiddenMeshes,
                    const t_chaine8& p_versionTrd, const std::string& p_destPath, t_ReelTypeEnum p_reelType);

private:
  struct t_lecteurProjet;
  struct t_ecrivainProjet;
  t_PriseCotesOD* premierePriseDeClasse(const char* p_nomClasse) const;
};
