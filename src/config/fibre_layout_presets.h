#pragma once
// The tool presets of the 2D fibre layout that the settings keep many times over (the
// current values and named presets): scrim groups, batten groups and loop machines.
// The caller opens the key that holds the presets; each reader and writer moves one
// record to or from its section.

#include <cstdint>
#include <string>

class t_KwoIniFile;

struct t_AddScrimGroupSettings {
  std::string Name;
  float ScrimSpace = 0;
  float ScrimMargin = 0;
  float ScrimAngle1Rd = 0;  // radians; 1000 marks an angle that is not used
  float ScrimAngle2Rd = 0;
  float ScrimAngle3Rd = 0;
  int32_t ScrimMode = 0;

  bool operator==(const t_AddScrimGroupSettings&) const = default;
};

struct t_AddBattenGroupSettings {
  std::string Name;
  int32_t BattenNumberOfPasses = 0;
  float BattenMaxCamber = 0;
  float BattenMaxPosition = 0;
  float BattenMinimumWidth = 0;
  float BattenExtensions = 0;
  bool AddBattenPassesBelow = false;
  bool AddBattenPassesAbove = false;

  bool operator==(const t_AddBattenGroupSettings&) const = default;
};

struct t_loopSettings {
  std::string Name;
  float MachineHeadWidth = 0;
  float MachineCurvRadius = 0;
  float ArcLoopsAccuracy = 0;
  float MaxDistForConnection = 0;
  bool PathExtDueToHeadWidth = false;
  bool MachineConstrainedHeadRotation = false;
  bool AllowConnectionOverPanel = false;
  float PanelExtension = 0;
  float FixedExtension = 0;
  float TableLength = 0;
  float TableWidth = 0;
  int32_t LoopType = 0;
  int32_t LoopMode = 0;
  bool AddPathStartAndEndExtensions = false;
  bool PathLimitsOnBottomEdge = false;
  bool OptimizeSavedPath = false;
  float StraightConMaxAngle = 0;
  float StraightConUTurnAngle = 0;
  float StraightConUTurnSquareSize = 0;
  float StraightConUTurnPtDistance = 0;
  float StraightConMaxPtDistForTwistedConnection = 0;

  bool operator==(const t_loopSettings&) const = default;
};

// No reader sets Name: the callers take it from the key name.
void ReadScrimGroupSettings(t_KwoIniFile& p_store, t_AddScrimGroupSettings& p_settings, const std::string& p_section);
void WriteScrimGroupSettings(t_KwoIniFile& p_store, const t_AddScrimGroupSettings& p_settings, const std::string& p_section);
void ReadBattenGroupSettings(t_KwoIniFile& p_store, t_AddBattenGroupSettings& p_settings, const std::string& p_section);
void WriteBattenGroupSettings(t_KwoIniFile& p_store, const t_AddBattenGroupSettings& p_settings, const std::string& p_section);

// Flat names: the record lives in p_section under value names of its own. Otherwise it
// lives in the fixed sections of the default form ("Machine", "Loop", "Panel", ...) and
// p_section is not used.
void ReadLoopSettings(t_KwoIniFile& p_store, t_loopSettings& p_settings, bool p_flatNames, const std::string& p_section);
void WriteLoopSettings(t_KwoIniFile& p_store, const t_loopSettings& p_settings, bool p_flatNames, const std::string& p_section);
