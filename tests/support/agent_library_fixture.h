#pragma once
// A small agent library of our own, as the agent build ships it and its window tests use
// it: the mainsail, genoa and boat specifications (a cloth choice, each sail's mould
// rule), the two moulds in the entry container, a boat list naming one boat project, and
// that project (a boat without rig or sails). Written by the project's own writers.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/sail_spec_library_file.h"
#include "files/UnitTrimoraViewerProject.h"
#include "measure_model/UnitSailSpecLibrary.h"
#include "measure/forms/boat_library_file.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "rig/bateau.h"
#include "sail/element/ke_voileSk.h"
#include "sail/zones/ke_zones_groupTissu.h"
#include "support/library_container_writer.h"
#include "support/sail_fixtures.h"

namespace testsupport {

inline constexpr const char* kAgentBoatProject = "Sample boat.trj";
inline constexpr const char* kAgentBoatName = "Sample 36";
inline constexpr const char* kAgentMainsailMould = "mainsail.trd";
inline constexpr const char* kAgentGenoaMould = "genoa.trd";
// The folder beside the program whose boat projects seed the user's boat library.
inline constexpr const char* kAgentShippedBoatFolder = "Library";

// A cambered mould on the triangle given (tack, head, clew, aft head point), with its five
// empty plans and one cloth group.
inline std::vector<uint8_t> AgentMouldStream(const t_triangle& p_triangle) {
  SailDesign d = CamberedSailDesign();
  d.triangle = p_triangle;
  auto v = std::make_unique<t_VoileSk>();
  v->Setskeleton(LoadSkeleton(RawSkeletonStream(d), kFarFutureStamp, rtSingle, v.get()));
  v->ReconstruireSurfaces();
  v->InitPlans();
  v->ListeGroupeTissu()->Ajouter(t_groupTissu{"Dacron", "", "", 0, 230, 230});
  TMemoryStream m;
  v->Ecrire_StreamVoile(m, false, "", rtSingle);
  return m.Bytes();
}

inline std::unique_ptr<t_SailSpec> AgentSailSpec(const std::string& p_name, const char* p_mould) {
  auto s = std::make_unique<t_SailSpec>();
  s->f_Name = p_name;
  if (!p_mould) return s;
  auto tissu = std::make_unique<t_SailSpecParam>();
  tissu->f_Name = "Cloth";
  tissu->f_Caption = "Cloth";
  tissu->f_Kind = kSailSpecKindChoix;
  tissu->AddOption("Dacron", "", "Woven polyester", "");
  tissu->AddOption("Laminate", "", "Film and scrim", "");
  tissu->f_HiddenValue = "Dacron";
  s->f_ListeParams.Add(std::move(tissu));
  auto moule = std::make_unique<t_SailElemLoadingRule>();
  moule->f_ElemKind = kSailElemKindMould;
  moule->f_Name = "Mould";
  moule->f_Values.Add(p_mould);
  s->f_ListeLoadingRules.Add(std::move(moule));
  return s;
}

inline void FillAgentLibrary(t_ListeSailSpec& pv_library) {
  pv_library.Clear();
  pv_library.f_LibraryName = "Trimora sample library";
  pv_library.f_LogoUserChangeable = true;
  pv_library.f_BackgroundUserChangeable = true;
  pv_library.Add(AgentSailSpec("Mainsail", kAgentMainsailMould));
  pv_library.Add(AgentSailSpec("Genoa", kAgentGenoaMould));
  pv_library.Add(AgentSailSpec("Boat", nullptr));
}

inline std::vector<uint8_t> AgentLibraryContainer() {
  // A mainsail near P 11, E 4 and a genoa near I 12, J 4.2.
  const t_triangle grandVoile{{0, 0, 0}, {0, 9.9f, 0}, {-3.7f, 0, 0}, {-0.15f, 9.9f, 0}};
  const t_triangle genois{{0, 0, 0}, {0, 11.5f, 0}, {-5.2f, 0.4f, 0}, {-0.05f, 11.5f, 0}};
  return LibraryContainer({{kAgentMainsailMould, AgentMouldStream(grandVoile)},
                           {kAgentGenoaMould, AgentMouldStream(genois)}});
}

// The boat list's lines (two headings, one boat) naming the boat project.
inline std::vector<std::string> AgentBoatListLines() {
  return {"Boat library",
          "Type;Version;Rig;Rules;Comment;I;J;P;E;LP;I1;J1;I2;J2;Project",
          std::string(kAgentBoatName) + ";2026;Masthead;ORC;Sample boat;12.5;4.2;11;4;6.3;;;;;" + kAgentBoatProject};
}

// Writes into p_folder what the agent build ships beside the program: the library file,
// the initial boat list and the boat project in the shipped boat folder.
inline void WriteAgentLibraryFiles(const std::filesystem::path& p_folder) {
  std::filesystem::create_directories(p_folder / kAgentShippedBoatFolder);
  t_ListeSailSpec library;
  FillAgentLibrary(library);
  TMemoryStream container;
  container.SetBytes(AgentLibraryContainer());
  EcrireFichierBibliothequeSailSpec((p_folder / kNomFichierBibliothequeSailSpec).string(), library, container);
  TStringList lines;
  for (const std::string& l : AgentBoatListLines()) lines.Add(l);
  EcrireLignesFichierBateaux((p_folder / kNomFichierBateauxInitial).string(), lines, t_encodageFichierBateaux::cp1252);
  // The boat project: a boat the agent's sheets build the rig and sails of.
  t_TrimoraViewerProject projet;
  projet.f_bateaux->ajouter(std::make_unique<t_bateau>());
  TMemoryStream octets;
  projet.SaveToStream(octets, t_chaine8(kVersionProjetProgramme), /*p_includeHiddenMeshes=*/true, "28082025", "",
                      rtSingle);
  octets.SaveToFile((p_folder / kAgentShippedBoatFolder / kAgentBoatProject).string());
}

}  // namespace testsupport
