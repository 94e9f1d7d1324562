#pragma once
// Projects measured with the mobile app: what the main window keeps of the app browser
// between uses, and the small pieces its commands are built from (the form types, the
// pictures menu's labels and thumbnails, where a media file is saved and whether it may
// be opened).

#include <QImage>

#include <cstdint>
#include <string>

// The browser's choices, given back to it at the next use.
struct t_selectionAppProjets {
  int32_t UserId = -1;
  std::string FirstName, LastName, Role;
  int32_t SelectedUserId = -1;
  std::string LastLogin;
  bool OnlyLoadPicturesAndComments = false;
};

// Lower case (ASCII letters) without the surrounding blanks.
std::string MinusculeTrim(const std::string& p_texte);

// The app form types that become sail sheets.
bool EstTypeFormVoileApp(const std::string& p_type);

// "Picture " + the media's 1-based number in at least three digits.
std::string LibelleMediaApp(int32_t p_indiceMedia);

// The preview list's picture size.
inline constexpr int32_t kLargeurApercuApp = 64, kHauteurApercuApp = 48;

// A thumbnail of the box's size: black background, the picture scaled to fit and centred.
QImage VignetteMediaApp(const QImage& p_image, int32_t p_largeur, int32_t p_hauteur);

// Where one media is saved: the download folder, then the project's identifier and "/"
// when it is 0 or more, then "TempMedia_aaa_mmm" and an extension of the media kinds taken
// from the address (else ".bin"). Only indexes and the kind make the name: the address
// never chooses the folder.
std::string FichierMediaApp(const std::string& p_dossierMedias, int32_t p_projectId, int32_t p_reponse,
                            int32_t p_media, const std::string& p_url);

// Whether a media path on the service may be fetched: no NUL byte, no ".." segment, no
// scheme, no leading "/" or "\".
bool CheminMediaAppValide(const std::string& p_path);

// Whether a downloaded file may be handed to the desktop: a picture or video by its
// extension and by the type its content shows.
bool MediaAppOuvrable(const std::string& p_fichier);
