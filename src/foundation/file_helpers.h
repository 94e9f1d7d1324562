#pragma once
// Copying, searching and deleting files and folders.

#include <cstdint>
#include <string>

class TStringList;

// File attribute bits of the original platform. Here a folder carries faDirectory and
// any other entry faArchive | faNormal; a name beginning with "." counts as hidden.
inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faNormal = 0x80;
// The mask a negative attribute mask stands for: every attribute.
inline constexpr int32_t kMasqueTousAttributs = 1604095;

// Deletes the folder and everything in it; links inside are removed, not followed.
// Reports nothing (a missing folder is no error).
void SupprimerDossierRecursif(const std::string& chemin);

// Deletes every file of the folder and, with the flag, every sub-folder with its content.
void ViderDossier(const std::string& chemin, bool avecSousDossiers);

// Copies a file in blocks of 8192 bytes, creating the destination's folder, and returns
// the bytes copied. When source and destination are the same file, nothing is done and 0
// is returned. The copy is written beside the destination and renamed over it, so the
// destination is either the old file or the whole copy. Raises EFOpenError "Cannot open
// file <source>" or EFCreateError "Cannot create file <full destination>". With the pump
// flag, messages are processed before starting and before every block.
int64_t CopierFichierAvecDossier(const std::string& source, const std::string& destination,
                                 uint16_t modeOuverture, bool traiterMessages);
// The same, always processing messages.
int64_t CopierFichierVers(const std::string& source, const std::string& destination);
// Copies a file over the destination (whose folder must exist); false on failure.
bool CopyFileOverwriting(const std::string& source, const std::string& destination);

// Adds to the list the full names of the entries of the folder that match the pattern
// and share a bit with the attribute mask (negative: every attribute). Names beginning
// with "." are skipped. Folders are added only with inclureDossiers. An extension list
// keeps only the entries whose lower-cased extension (with its dot) it holds. A date list
// receives each added entry's modification time as text. With recursion, sub-folders are
// searched down to the depth limit (negative: no limit; the folder itself is depth 0).
void ChercherFichiers(TStringList& liste, const std::string& dossier, const std::string& masque,
                      int32_t attributs = -1, bool inclureDossiers = false, int32_t profondeurMax = -1,
                      const TStringList* extensions = nullptr, TStringList* dates = nullptr,
                      bool recursif = true);
