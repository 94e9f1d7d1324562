// The plain 3D point list: one "x y z" per line, read as outline vertices.

#include <string>

#include "platform/streams.h"
#include "platform/text_basics.h"
#include "sail/flat/image_base.h"
#include "sail/flat/lecture_texte.h"

void t_ImageBase::LireFic3DP(const std::string& p_nomFic) {
  std::unique_ptr<TStream> fichier = lecture_texte::ouvrir(p_nomFic);
  while (!lecture_texte::finDeFichier(*fichier)) {
    std::string ligne = lecture_texte::lireLigne(*fichier);
    // A blank line holds no point: reading it would make one at the origin.
    if (Trim(ligne).empty()) continue;
    const float x = lecture_texte::reelSansNom(ligne);
    const float y = lecture_texte::reelSansNom(ligne);
    Ajoute(1, 1, x, y);
  }
  SuppDoublons(nullptr, 1e-5f);
  Verifi();
}
