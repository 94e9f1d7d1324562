#pragma once
// Sub-records of the settings record for the 3D view and the presentation: view options
// with the saved view points, thumbnails, screenshots, picture mapping, camera
// positioning and the saved display configurations.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ke_decla.h"

// A saved view point of the 3D view.
struct t_visuViewPoint {
  t_viewPoint viewPoint;
  std::string nom;

  bool operator==(const t_visuViewPoint&) const = default;
};

inline constexpr size_t kConfigVisuFlagCount = 40;

// A saved display configuration of the 3D view: what is shown, as 40 flags.
struct t_configVisu {
  std::string nom;
  std::array<bool, kConfigVisuFlagCount> configFlags{};

  bool operator==(const t_configVisu&) const = default;
};

struct t_configRecord_PresentationProperties {
  bool ShowMeasurementRules = false;
  bool ShowMeasurementTools = false;
  bool AllowRigEdition = false;
  bool DisplayLogo = false;
  std::string LogoFilename;
  bool DisplayBackground = false;
  std::string BackgroundFilename;
  bool ShowFabricSheet = false;  // set by the presentation tools; never stored

  bool operator==(const t_configRecord_PresentationProperties&) const = default;
};

struct t_configRecord_ThumbNail {
  TColor View3DBackGroundColor = 0;
  float View3DLineWidth = 0;

  bool operator==(const t_configRecord_ThumbNail&) const = default;
};

struct t_configRecord_Param3DScreenShotOptions {
  int32_t ScreenShotMode = 0;
  int32_t AnimationDuration = 0;
  float RotationStepDegree = 0;
  int32_t NbFramesPerViewPointSwitch = 0;
  bool ExportJPG = false;
  bool ExportGIF = false;
  bool ExportAnimatedGIF = false;
  bool ExportWeb = false;
  std::string ScreenshotsPath;
  // One byte each, as the screenshot tool keeps them.
  uint8_t BackgroundColorR = 0;
  uint8_t BackgroundColorG = 0;
  uint8_t BackgroundColorB = 0;
  bool SetScreenshotSize = false;
  int32_t ImageWidth = 0;
  int32_t ImageHeight = 0;
  std::string WebProjectName;
  std::string WebConfigName;
  std::string WebLogoFilename;
  std::string WebNotes;
  int32_t JpegQuality = 0;
  // The web presentation's server: host (and port), the name its messages give it,
  // whether addresses use "https://", and this installation's random identifier (made on
  // the first publication) from which remote folder names are derived.
  std::string WebServerHost;
  std::string WebServiceName;
  bool WebUseSSL = false;
  std::string WebInstallationId;

  bool operator==(const t_configRecord_Param3DScreenShotOptions&) const = default;
};

struct t_configRecord_View3D {
  bool AutoScaleOnSailInDesign = false;
  bool AutoScaleOnRig = false;
  TColor BackGroundColor = 0;
  bool BackGroundShadingOff = false;
  TColor BackGroundColorShadingOff = 0;
  float ReferencePlanHeight = 0;
  TColor ReferencePlanColor = 0;
  bool ReferencePlanShowGrid = false;
  bool ReferencePlanShowSubGrid = false;
  float ReferencePlanGridSize = 0;
  float FactMouvement = 0;
  float FactRotation = 0;
  bool ReferencePlanShowHorizonCircles = false;
  bool ShowQuickBar = false;
  bool ShortcutUseTransp = false;
  bool ShortcutVisible = false;
  bool ShortcutLocked = false;
  bool SoftViewpointMovement = false;
  int32_t SoftViewpointMovementSpeed = 0;
  float LineWidth = 0;
  float PointSize = 0;
  bool DrawMrulesPointsTwice = false;
  bool UseLargeMouseCursor = false;
  bool Selection3DActive = false;
  bool Selection3DOpenGL = false;
  std::string BackgroundPicture;
  bool BackgroundPictureFlipVertAxis = false;
  bool Hint3DActive = false;
  int32_t PredefinedViewMode = 0;
  int32_t DepthTestMode = 0;
  float SectionsAngle = 0;
  int32_t SectionsNumber = 0;
  float SectionsScale = 0;
  float VerticalsStart = 0;
  float VerticalsEnd = 0;
  float VerticalsScale = 0;
  int32_t VerticalsNumber = 0;
  int32_t SleepingModeSpeed = 0;
  float NearClipPlanDist = 0;
  float FarClipPlanDist = 0;
  bool DisplayCamberMaxPosOnProfiles = false;
  bool DisplayCamberMaxPosCurve = false;
  bool DisplayFrontBackPosCurve = false;
  bool DisplayProfilsInduits = false;
  bool HideMouseOn3DViewRotation = false;
  std::string RefScaleModelFilename;
  float RefScalePosX = 0;
  float RefScalePosY = 0;
  float RefScalePosZ = 0;
  float RefScaleRotX = 0;
  float RefScaleRotY = 0;
  float RefScaleRotZ = 0;
  float RefScaleMultX = 0;
  float RefScaleMultY = 0;
  float RefScaleMultZ = 0;
  bool Use3DConnexionDevice = false;
  int32_t Device3DConnexionMode = 0;
  bool HideVizadAssociatedToHiddenGeometries = false;
  bool ReefedVizadOnlyShowRemainingArea = false;
  int32_t ModeCouleurAffichageCourburesGauss = 0;
  int32_t MRulesPanelFontSize = 0;
  bool AMD_Mode = false;
  std::vector<t_visuViewPoint> viewPointsArray;
  bool TdxInputDLLRegistered = false;  // never stored

  bool operator==(const t_configRecord_View3D&) const = default;
};

struct t_configRecord_ImageMappingCalc {
  std::string HDPictureFilename;
  int32_t ImageRes = 0;
  bool UseHDPicture = false;
  TColor PlotColor = 0;
  float OutlineMargin = 0;
  bool IncludeTracings = false;
  bool IncludeOutlines = false;
  bool IncludeTargets = false;
  bool IncludePanelsIDs = false;
  bool AntiAliasing = false;
  float TracingsThickness = 0;
  float PanelsNumbersFontSize = 0;
  int32_t PNGMaxWidth = 0;
  float TargetSize = 0;
  float TargetSpacing = 0;
  float TargetEdgeMargin = 0;
  bool AlternatedTargets = false;

  bool operator==(const t_configRecord_ImageMappingCalc&) const = default;
};

struct t_configRecord_PositionnementCamAdvanced {
  std::string ExcelToolFilename;
  float ViewScaleFactor = 0;

  bool operator==(const t_configRecord_PositionnementCamAdvanced&) const = default;
};

struct t_configRecord_confVisu {
  std::vector<t_configVisu> configArray;
  int32_t visuConfigEnCours = 0;  // index of the current configuration, -1 none

  bool operator==(const t_configRecord_confVisu&) const = default;
};
