#pragma once
// The sample project that the window tests, the bench and a newcomer open: one boat whose
// rig is compiled from a small DES text (a hull, a mast and boom, spreaders and shrouds on
// both sides, a forestay and backstay, a mainsail and a genoa geometry), real sails on
// those geometries (cambered moulds cut into cross-cut panels in two cloths of the shipped
// material library, developed flat; the mainsail with four full battens and one reef),
// production details, a measurement-rules text, a sail chart naming the sails, a picture,
// an HTML text, a saved view point on the whole boat and the display options of a
// designer's publication. Written by the project writer at the program's own stamp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

class t_TrimoraViewerProject;

namespace testsupport {

struct SampleProjectOptions {
  // Sails alternate between the mainsail and the genoa geometry, mainsail first, named
  // "MAIN", "GENOA", "MAIN2", "GENOA2" and so on.
  int32_t sailCount = 2;
  // Added to every position of the rig: the whole boat moves with it.
  t_vect3 boatOffset{0, 0, 0};
  // Empty: the file is not protected.
  std::string password;
  t_ReelTypeEnum realWidth = rtSingle;
  // The lines of the measurement-rules text; empty: the sample's own rules.
  std::vector<std::string> rulesText;
  // The project offers the design and production report.
  bool showReport = true;
  // Each sail carries its production details (cloths, hardware, battens, a remark).
  bool productionDetails = true;
  // The project casts shadows (and opens the sun position window with it).
  bool shadows = false;

  // Every field: the bytes of equal options are written once per process.
  bool operator==(const SampleProjectOptions&) const = default;
};

// The rules file the sails name; the project carries its text under that name.
inline constexpr const char* kSampleRulesFile = "Sample rules.mru";
// The colour (red, green, blue) the cutting script gives the seams, far from the sails'
// own colours, so a render shows where they lie.
inline constexpr uint8_t kSampleSeamColour[3] = {220, 20, 20};
// The mainsail's and the genoa's geometry identifiers in the rig.
inline constexpr const char* kSampleMainGeometry = "MAIN_GEO";
inline constexpr const char* kSampleGenoaGeometry = "GENOA_GEO";

// The sails' two fabric groups: the body cloth, and the head cloth of their upper panels.
inline constexpr const char* kSampleBodyGroup = "Body";
inline constexpr const char* kSampleHeadGroup = "Head";

// The stamp of the sails' own design streams inside the project.
inline constexpr const char* kSampleTrdStamp = "28082025";

// The element kinds a rig of the sample needs, registered once.
void RegisterSampleElementKinds();
// The material library the program ships (beside the program as "Elements/Materials.csv");
// the sails' cloths are taken from it.
std::string ShippedMaterialsFile();
// The saved view point of the sample: the whole boat, moved by the offset, seen from
// ahead on the starboard side.
t_viewPoint SampleViewPoint(const t_vect3& p_offset);
// The DES text of the rig, positions moved by the offset.
std::vector<std::string> SampleRigDesText(const t_vect3& p_offset);
// The project, built in memory (its sails placed on their geometries).
void FillSampleProject(t_TrimoraViewerProject& pv_project, const SampleProjectOptions& p_options);
// The bytes of the project file. Written once per process for equal options: each call
// gets its own copy.
std::vector<uint8_t> SampleProjectBytes(const SampleProjectOptions& p_options = {});
// The project file read back through the project reader, as a user opens it (the element
// kinds registered first); null when the reader refuses it.
std::unique_ptr<t_TrimoraViewerProject> ReadSampleProject(const SampleProjectOptions& p_options = {});
// The project file written at p_path (folders created); false when it cannot be written.
bool WriteSampleProject(const std::string& p_path, const SampleProjectOptions& p_options = {});

}  // namespace testsupport
