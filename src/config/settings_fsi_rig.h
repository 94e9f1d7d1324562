#pragma once
// Sub-records of the settings record for the rig window, fluid-structure analysis, the
// sail-shape measurement files and the FSI result report.

#include <cstdint>
#include <string>
#include <vector>

// One named CFD export configuration.
struct t_configCFDExport {
  std::string nom;

  bool operator==(const t_configCFDExport&) const = default;
};

// One set of FSI result columns.
struct t_configColonnesFSISailDataRecord {
  std::string nom;
  std::string listeColonnesId;
  std::string listeColonnesCouleur;
  std::string listeColonnes;
  std::string versionColonnes;

  bool operator==(const t_configColonnesFSISailDataRecord&) const = default;
};

struct t_configRecord_FormRig {
  std::vector<t_configCFDExport> CFDExportConfigArray;
  int32_t CFDExportConfigEnCours = 0;  // -1 none
  t_configColonnesFSISailDataRecord DefaultConfigColonnesFSISailData;  // its nom is never stored
  std::vector<t_configColonnesFSISailDataRecord> ListeConfigColonnesFSISailDataRecord;
  int32_t ConfigColonnesFSISailDataId = 0;  // -1 none

  bool operator==(const t_configRecord_FormRig&) const = default;
};

struct t_configRecord_FSI {
  // Tracks of sails 3 to 7 are set by the FSI tools and never stored.
  std::string Sail3LuffTrack;
  std::string Sail3ClewTrack;
  std::string Sail4LuffTrack;
  std::string Sail4ClewTrack;
  std::string Sail5LuffTrack;
  std::string Sail5ClewTrack;
  std::string Sail6LuffTrack;
  std::string Sail6ClewTrack;
  std::string Sail7LuffTrack;
  std::string Sail7ClewTrack;

  bool operator==(const t_configRecord_FSI&) const = default;
};

struct t_configRecord_ZFSI {
  bool operator==(const t_configRecord_ZFSI&) const = default;
};

struct t_configRecord_UMWVS {
  bool operator==(const t_configRecord_UMWVS&) const = default;
};

struct t_configRecord_FSIResultReportSettings {
  bool operator==(const t_configRecord_FSIResultReportSettings&) const = default;
};
