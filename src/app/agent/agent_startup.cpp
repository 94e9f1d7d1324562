// The agent build's start-up: the sail-specification library read from its file, and
// the boat library folder seeded with the boat projects shipped beside the program.

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/UnitTrimoraProjectViewer.h"
#include "document/sail_spec_library_file.h"
#include "config/UnitTrimoraSoftware.h"
#include "foundation/Unit_Logger.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "platform/registry.h"
#include "platform/streams.h"
#include "platform/system_folders.h"

namespace {

constexpr const char* kEmetteurAgent = "FormTrimoraProjectViewer";
// The boat projects shipped beside the program, copied into a boat library folder that
// does not exist yet.
constexpr const char* kDossierBateauxLivres = "Library";

void semerDossierBibliotheque(const std::string& p_dossier) {
  namespace fs = std::filesystem;
  std::error_code e;
  const fs::path source = fs::path(DossierProgramme()) / kDossierBateauxLivres;
  if (p_dossier.empty() || fs::exists(p_dossier, e) || !fs::is_directory(source, e)) return;
  fs::create_directories(p_dossier, e);
  if (e) return;
  for (const fs::directory_entry& f : fs::directory_iterator(source, e))
    if (f.is_regular_file(e)) fs::copy_file(f.path(), fs::path(p_dossier) / f.path().filename(), e);
}

}  // namespace

std::string TFormTrimoraProjectViewer::FichierBibliothequeSailSpec() const {
  try {
    std::string base = TrimoraSoftware && !TrimoraSoftware->f_registryPath.empty() ? TrimoraSoftware->f_registryPath
                                                                                     : std::string(kViewerRegistryPath);
    if (!base.empty() && base.back() != '\\') base += '\\';
    TRegistry reg(KEY_READ);
    if (reg.OpenKeyReadOnly(base + kCleReglageAgent) && reg.ValueExists(kValeurFichierBibliothequeSailSpec)) {
      const std::string fichier = reg.ReadString(kValeurFichierBibliothequeSailSpec);
      if (!fichier.empty()) return fichier;
    }
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, kEmetteurAgent, std::string("Sail specification library setting: ") + e.what());
  }
  return DossierProgramme() + "/" + kNomFichierBibliothequeSailSpec;
}

void TFormTrimoraProjectViewer::ChargerBibliothequeSailSpec() {
  semerDossierBibliotheque(GetDossierBibliotheque());
  f_document.ChargerBibliothequeSailSpec(FichierBibliothequeSailSpec());
}
