#pragma once
// The design-file container: a header (stamp, real width, compressed flag), then a chain
// of tagged blocks, one per section of the sail. Sections are found through the block
// table without reading the others; they may be stored deflated and enciphered.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/container/container_sections.h"

// One block of a container or DES stream: its tag, the absolute position of its header
// (of its data in DES streams) and its length; a size of -1 marks an absent block.
struct t_infoBloc {
  t_balise balise = k_NoBloc;
  int64_t position = -1;
  int64_t taille = -1;

  bool operator==(const t_infoBloc&) const = default;
};

// Reads one entry as the DES stream's table stores it: tag byte, int64 position, int64
// size (17 bytes).
t_infoBloc LireInfoBloc(TStream& p_stream);

// The block table; it always ends with the end entry (k_NoBloc, -1, -1).
class t_liste_infoBlocs {
public:
  t_liste_infoBlocs();

  // The first entry with the tag, else the end entry's index (the last).
  int32_t IndiceBalise(t_balise p_balise) const;
  // A copy of that entry: an absent tag gives the end entry.
  t_infoBloc GetInfoBloc(t_balise p_balise) const;
  // Overwrites the tag's entry, or inserts it just before the end entry.
  void SetInfoBloc(t_balise p_balise, const t_infoBloc& p_info);

  int32_t Count() const { return int32_t(f_entrees.size()); }
  const t_infoBloc& get_element(int32_t p_index) const { return f_entrees.at(size_t(p_index)); }

private:
  std::vector<t_infoBloc> f_entrees;
};

// The stamp the container writes, and the last one it reads without a warning.
inline constexpr const char* kVersionConteneur = "11122025";

class t_streamKE : public t_conteneurSections {
public:
  // On p_flux (not owned). The first eight characters of p_versionTexte overwrite the
  // stamp "11122025" of a new file. An empty stream is a new file: nothing to read.
  t_streamKE(TStream* p_flux, t_VoileSk* p_voile, const std::string& p_versionTexte, t_ReelTypeEnum p_typeReel,
             bool p_garderTypeReel, bool p_ecrireCompresse);
  explicit t_streamKE(const t_ouvertureConteneur& p_ouverture);

  // The header and the block table, once (again after a section was replaced).
  // Shows the too-old warning for a file stamped after the program's stamp.
  void LireEntete();

  std::string GetVersion() override;
  t_chaine8 VersionFichier() override;
  t_ReelTypeEnum TypeReel() override;
  // Compressed sections: a memory stream of the deciphered, inflated bytes. Plain
  // sections: a read-only window on the container over the block's data.
  std::unique_ptr<TStream> OuvrirSection(t_balise p_balise) override;
  void FermerSection(std::unique_ptr<TStream>& p_section) { p_section.reset(); }
  void EcrireSection(t_balise p_balise, TStream& p_donnees) override { ecrire_section(p_balise, &p_donnees); }

  // The header of a new file and its end block.
  void ecrire_entete(bool p_compresse);
  // Appends the section (nullptr: an empty block), replacing a block of the same stored
  // tag; k_skeleton is stored as k_Forme.
  void ecrire_section(t_balise p_balise, TStream* p_donnees);

  // The table as read so far (LireEntete fills it).
  const t_liste_infoBlocs& Blocs() const { return *f_blocs; }

  t_VoileSk* f_voile = nullptr;
  TStream* f_flux = nullptr;
  t_chaine8 f_versionFichier;
  t_ReelTypeEnum f_typeReel = rtSingle;
  bool f_garderTypeReel = true;
  bool f_ecrireCompresse = true;
  bool f_sectionsCompressees = false;
  std::unique_ptr<t_liste_infoBlocs> f_blocs;
  bool f_blocsLus = false;
  int32_t f_tailleEnteteBloc = 9;
  // The table came from the offsets of the oldest files: sizes count the data only.
  bool f_tableFixe = false;

private:
  void LireTableChainee();
  void LireTableFixe();
  bool EnteteLue();
};
