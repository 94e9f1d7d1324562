// The in-memory design container of the sail tests.

#include "support/conteneur_memoire.h"

#include <vector>

#include "foundation/stream_primitives.h"
#include "platform/exceptions.h"
#include "platform/streams.h"

namespace testsupport {

namespace {

constexpr const char* kVersionDefautConteneur = "11122025";
constexpr int64_t kDebutBlocs = 10;

struct BlocMemoire {
  uint8_t balise;
  std::vector<uint8_t> donnees;
};

// The blocks of the stream, in order; a chain that runs off the stream stops there.
std::vector<BlocMemoire> lireBlocs(TStream& flux) {
  std::vector<BlocMemoire> blocs;
  int64_t p = kDebutBlocs;
  // Nine bytes hold a block's tag and its int64 size; with fewer left, no block can start.
  while (p + 9 <= flux.Size()) {
    flux.SetPosition(p);
    const uint8_t balise = ReadByteFromStream(flux);
    const int64_t taille = ReadInt64FromStream(flux);
    // Stops at the end block, and at a size that is negative or larger than what is left, so the
    // allocation below never exceeds the stream.
    if (balise == 8 || taille < 0 || taille > flux.Remaining()) break;
    BlocMemoire b{balise, std::vector<uint8_t>(size_t(taille))};
    if (taille > 0) flux.ReadBuffer(b.donnees.data(), taille);
    blocs.push_back(std::move(b));
    p = flux.Position();
  }
  return blocs;
}

}  // namespace

// One set shared by every container, so a tag put in it keeps raising until it is taken out.
std::set<int>& ConteneurMemoire::SectionsEndommagees() {
  static std::set<int> sections;
  return sections;
}

int& ConteneurMemoire::Ouverts() {
  static int n = 0;
  return n;
}

int& ConteneurMemoire::OuvertsTotal() {
  static int n = 0;
  return n;
}

ConteneurMemoire::ConteneurMemoire(const t_ouvertureConteneur& p_ouverture)
    : f_ouverture(p_ouverture), f_typeReel(p_ouverture.typeReel) {
  f_version = p_ouverture.versionTexte.empty() ? t_chaine8(kVersionDefautConteneur)
                                               : t_chaine8(p_ouverture.versionTexte.substr(0, 8));
  ++Ouverts();
  ++OuvertsTotal();
}

void ConteneurMemoire::lireEntete() {
  if (f_enteteLu) return;
  // Set before the checks, so the header is tried only once: on an empty stream or one under nine
  // bytes the constructor's values stay, and EcrireSection writes those.
  f_enteteLu = true;
  TStream& flux = *f_ouverture.flux;
  if (flux.Size() == 0) return;
  flux.SetPosition(0);
  char octets[9] = {};
  if (flux.Read(octets, 9) != 9) return;
  f_version = t_chaine8(std::string(octets, 8));
  uint8_t largeur = 0;
  // A missing or out-of-range width byte keeps the constructor's width, though the stamp has
  // already been taken.
  if (flux.Read(&largeur, 1) == 1 && largeur <= rtExtended) f_typeReel = t_ReelTypeEnum(largeur);
}

std::string ConteneurMemoire::GetVersion() {
  lireEntete();
  return f_version.Text();
}

t_chaine8 ConteneurMemoire::VersionFichier() {
  lireEntete();
  return f_version;
}

t_ReelTypeEnum ConteneurMemoire::TypeReel() {
  lireEntete();
  return f_typeReel;
}

std::unique_ptr<TStream> ConteneurMemoire::OuvrirSection(t_balise p_balise) {
  lireEntete();
  // Raised before the search, so a tag listed as damaged throws even if no block carries it.
  if (SectionsEndommagees().count(int(p_balise))) throw EReadError("Damaged block");
  const std::vector<BlocMemoire> blocs = lireBlocs(*f_ouverture.flux);
  // Searched from the end, so the last of several blocks with the same tag wins.
  for (auto it = blocs.rbegin(); it != blocs.rend(); ++it) {
    if (it->balise != p_balise) continue;
    auto section = std::make_unique<TMemoryStream>();
    std::vector<uint8_t> donnees = it->donnees;
    section->SetBytes(std::move(donnees));
    return section;
  }
  return nullptr;
}

// Rewrites the whole stream: header and blocks must be in memory before SetSize(0) wipes them. The
// new block replaces those with its tag and goes last. A first section of 5 bytes gives 10 + 14 +
// 9 = 33 bytes.
void ConteneurMemoire::EcrireSection(t_balise p_balise, TStream& p_donnees) {
  lireEntete();
  TStream& flux = *f_ouverture.flux;
  // A skeleton goes under the k_Forme tag, so it replaces a block already stored there.
  const uint8_t stockee = p_balise == k_skeleton ? uint8_t(k_Forme) : uint8_t(p_balise);
  std::vector<BlocMemoire> blocs = flux.Size() == 0 ? std::vector<BlocMemoire>() : lireBlocs(flux);
  std::erase_if(blocs, [&](const BlocMemoire& b) { return b.balise == stockee; });
  BlocMemoire nouveau{stockee, std::vector<uint8_t>(size_t(p_donnees.Size()))};
  p_donnees.SetPosition(0);
  if (!nouveau.donnees.empty()) p_donnees.ReadBuffer(nouveau.donnees.data(), int64_t(nouveau.donnees.size()));
  blocs.push_back(std::move(nouveau));

  flux.SetSize(0);
  flux.SetPosition(0);
  flux.WriteBuffer(f_version.chars.data(), 9);
  WriteByteToStream(flux, uint8_t(f_typeReel));
  for (const BlocMemoire& b : blocs) {
    WriteByteToStream(flux, b.balise);
    WriteInt64ToStream(flux, int64_t(b.donnees.size()));
    if (!b.donnees.empty()) flux.WriteBuffer(b.donnees.data(), int64_t(b.donnees.size()));
  }
  WriteByteToStream(flux, 8);
  WriteInt64ToStream(flux, -1);
}

namespace {

std::unique_ptr<t_conteneurSections> fabriqueConteneurMemoire(const t_ouvertureConteneur& p_ouverture) {
  return std::make_unique<ConteneurMemoire>(p_ouverture);
}

}  // namespace

// The destructor puts the saved factory back, so nested installers must be destroyed in reverse
// order.
ConteneurMemoireInstalle::ConteneurMemoireInstalle() : f_precedente(FabriqueConteneurSections()) {
  FabriqueConteneurSections() = &fabriqueConteneurMemoire;
}

ConteneurMemoireInstalle::~ConteneurMemoireInstalle() { FabriqueConteneurSections() = f_precedente; }

}  // namespace testsupport
