#pragma once
// An in-memory design container for the sail tests: sections kept as plain blocks by tag
// behind a stamp and a real-width byte, no compression. Layout on the stream: the 9-byte
// stamp, the real-width byte, then blocks (tag byte, int64 size of the data, data) and
// an end block (tag 8, size -1).

#include <memory>
#include <set>

#include "formats/container/container_sections.h"

namespace testsupport {

class ConteneurMemoire : public t_conteneurSections {
public:
  explicit ConteneurMemoire(const t_ouvertureConteneur& p_ouverture);

  std::string GetVersion() override;
  t_chaine8 VersionFichier() override;
  t_ReelTypeEnum TypeReel() override;
  std::unique_ptr<TStream> OuvrirSection(t_balise p_balise) override;
  void EcrireSection(t_balise p_balise, TStream& p_donnees) override;

  // Sections whose opening raises, as a damaged block would.
  static std::set<int>& SectionsEndommagees();
  // How many containers were opened and are still open (every loader frees its own).
  static int& Ouverts();
  static int& OuvertsTotal();
  ~ConteneurMemoire() override { --Ouverts(); }

private:
  t_ouvertureConteneur f_ouverture;
  t_chaine8 f_version;
  t_ReelTypeEnum f_typeReel;
  bool f_enteteLu = false;
  void lireEntete();
};

// Installs the double as the container for the life of the object.
class ConteneurMemoireInstalle {
public:
  ConteneurMemoireInstalle();
  ~ConteneurMemoireInstalle();

private:
  t_fabriqueConteneur f_precedente;
};

}  // namespace testsupport
