/*
 * Describes how the display settings are laid out in the store: the 3D view, presentation,
 * thumbnails, screenshots, image mapping, camera positioning and named viewpoints. Each table
 * function returns one static list of rows that link a section and key to a field, a value kind
 * and a default. The shared load and save code walks those rows, reached through generated
 * routines for the groups of the record and through hand-written ones for viewpoints. A viewpoint
 * is an element of its own, stored under its nom in a group nested below View3D. The index of the
 * current view configuration is loaded and saved separately from the rest.
 */
#include "config/settings_keys_view.h"

#include "config/UnitTypeTrimora2004.h"
#include "config/placeholder_addresses.h"
#include "config/settings_keys.h"

namespace {

using R = t_configRecord;
using EVue = t_visuViewPoint;
using t_table = std::vector<t_descripteurCle<R>>;

}  // namespace

// A setting is found by its section and key together, so key names repeat freely: BackGround is a
// colour under Color and a boolean under Shading. That boolean goes straight into
// BackGroundShadingOff, with nothing to invert it. The spelling of the keys is part of the stored
// format, including the capital in Active under 3DConnexionDevice where other rows write active. A
// field can also have another name than its section, as with OpenGLStrictMode, so search for the
// string as well as the field when tracing a setting.
const t_table& ClesView3D() {
  // The value kind has to agree with the field: Reel for the real numbers, Entier for whole
  // numbers, Couleur for packed colours, Booleen for switches. The same rule covers the defaults,
  // so LineWidth can start at 0.75 only because it is a Reel; as an Entier the fraction would be
  // lost. The RefScale defaults leave the reference model as it is, with position and rotation 0
  // and a factor of 1.0 on each axis. A factor of 0 would flatten the model, so a new axis or
  // factor should also start at 1.0.
  static const t_table t = {
      {"Scale", "AutoScaleOnSailInDesign", t_genreCle::Booleen, CHAMP_CLE(R, View3D.AutoScaleOnSailInDesign),
       DefautNombre(false)},
      {"Scale", "AutoScaleOnRig", t_genreCle::Booleen, CHAMP_CLE(R, View3D.AutoScaleOnRig), DefautNombre(false)},
      {"Color", "BackGround", t_genreCle::Couleur, CHAMP_CLE(R, View3D.BackGroundColor), DefautNombre(12290133)},
      {"Shading", "BackGround", t_genreCle::Booleen, CHAMP_CLE(R, View3D.BackGroundShadingOff), DefautNombre(false)},
      {"Color", "ShadingOff", t_genreCle::Couleur, CHAMP_CLE(R, View3D.BackGroundColorShadingOff), DefautNombre(0)},
      {"ReferencePlan", "Height", t_genreCle::Reel, CHAMP_CLE(R, View3D.ReferencePlanHeight), DefautNombre(0.0)},
      {"ReferencePlan", "Color", t_genreCle::Couleur, CHAMP_CLE(R, View3D.ReferencePlanColor), DefautNombre(12268305)},
      {"ReferencePlan", "ShowGrid", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ReferencePlanShowGrid),
       DefautNombre(true)},
      {"ReferencePlan", "ShowSubGrid", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ReferencePlanShowSubGrid),
       DefautNombre(true)},
      {"ReferencePlan", "GridSize", t_genreCle::Reel, CHAMP_CLE(R, View3D.ReferencePlanGridSize), DefautNombre(5.0)},
      {"FactMouvement", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.FactMouvement), DefautNombre(1.0)},
      {"FactRotation", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.FactRotation), DefautNombre(1.0)},
      {"ReferencePlan", "ShowHorizonCircles", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ReferencePlanShowHorizonCircles),
       DefautNombre(false)},
      {"QuickBar", "Show", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ShowQuickBar), DefautNombre(true)},
      {"ShortcutBar", "UseTransp", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ShortcutUseTransp), DefautNombre(false)},
      {"ShortcutBar", "Visible", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ShortcutVisible), DefautNombre(true)},
      {"ShortcutBar", "Locked", t_genreCle::Booleen, CHAMP_CLE(R, View3D.ShortcutLocked), DefautNombre(false)},
      {"SoftViewpointMovement", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.SoftViewpointMovement),
       DefautNombre(true)},
      {"SoftViewpointMovement", "speed", t_genreCle::Entier, CHAMP_CLE(R, View3D.SoftViewpointMovementSpeed),
       DefautNombre(10)},
      {"LineWidth", "Width", t_genreCle::Reel, CHAMP_CLE(R, View3D.LineWidth), DefautNombre(0.75)},
      {"PointSize", "Size", t_genreCle::Reel, CHAMP_CLE(R, View3D.PointSize), DefautNombre(5.0)},
      {"DrawMrulesPointsTwice", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.DrawMrulesPointsTwice),
       DefautNombre(false)},
      {"UseLargeMouseCursor", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.UseLargeMouseCursor),
       DefautNombre(false)},
      {"Selection3DActive", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.Selection3DActive), DefautNombre(true)},
      {"Selection3DOpenGL", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.Selection3DOpenGL), DefautNombre(false)},
      {"BackgroundPicture", "Path", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, View3D.BackgroundPicture), DefautTexte("")},
      {"BackgroundPictureFlipVertAxis", "active", t_genreCle::Booleen,
       CHAMP_CLE(R, View3D.BackgroundPictureFlipVertAxis), DefautNombre(false)},
      {"Hint3DActive", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.Hint3DActive), DefautNombre(true)},
      {"PredefinedViewMode", "Mode", t_genreCle::Entier, CHAMP_CLE(R, View3D.PredefinedViewMode), DefautNombre(1)},
      {"DepthTestMode", "Mode", t_genreCle::Entier, CHAMP_CLE(R, View3D.DepthTestMode), DefautNombre(1)},
      {"SectionsAngle", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.SectionsAngle), DefautNombre(0.0)},
      {"SectionsNumber", "Value", t_genreCle::Entier, CHAMP_CLE(R, View3D.SectionsNumber), DefautNombre(10)},
      {"SectionsScale", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.SectionsScale), DefautNombre(0.0)},
      {"VerticalsStart", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.VerticalsStart), DefautNombre(0.0)},
      {"VerticalsEnd", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.VerticalsEnd), DefautNombre(100.0)},
      {"VerticalsScale", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.VerticalsScale), DefautNombre(0.0)},
      {"VerticalsNumber", "Value", t_genreCle::Entier, CHAMP_CLE(R, View3D.VerticalsNumber), DefautNombre(10)},
      {"SleepingMode", "Speed", t_genreCle::Entier, CHAMP_CLE(R, View3D.SleepingModeSpeed), DefautNombre(5)},
      {"NearClipPlanDist", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.NearClipPlanDist), DefautNombre(0.02)},
      {"FarClipPlanDist", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.FarClipPlanDist), DefautNombre(500.0)},
      {"DisplayCamberMaxPosOnProfiles", "active", t_genreCle::Booleen,
       CHAMP_CLE(R, View3D.DisplayCamberMaxPosOnProfiles), DefautNombre(false)},
      {"DisplayCamberMaxPosCurve", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.DisplayCamberMaxPosCurve),
       DefautNombre(false)},
      {"DisplayFrontBackPosCurve", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.DisplayFrontBackPosCurve),
       DefautNombre(false)},
      {"DisplayProfilsInduits", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.DisplayProfilsInduits),
       DefautNombre(false)},
      {"HideMouseOn3DViewRotation", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.HideMouseOn3DViewRotation),
       DefautNombre(true)},
      {"RefScaleModelFilename", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, View3D.RefScaleModelFilename),
       DefautTexte("")},
      {"RefScalePosX", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScalePosX), DefautNombre(0.0)},
      {"RefScalePosY", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScalePosY), DefautNombre(0.0)},
      {"RefScalePosZ", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScalePosZ), DefautNombre(0.0)},
      {"RefScaleRotX", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleRotX), DefautNombre(0.0)},
      {"RefScaleRotY", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleRotY), DefautNombre(0.0)},
      {"RefScaleRotZ", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleRotZ), DefautNombre(0.0)},
      {"RefScaleMultX", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleMultX), DefautNombre(1.0)},
      {"RefScaleMultY", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleMultY), DefautNombre(1.0)},
      {"RefScaleMultZ", "Value", t_genreCle::Reel, CHAMP_CLE(R, View3D.RefScaleMultZ), DefautNombre(1.0)},
      {"3DConnexionDevice", "Active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.Use3DConnexionDevice),
       DefautNombre(false)},
      {"3DConnexionDevice", "NavigationMode", t_genreCle::Entier, CHAMP_CLE(R, View3D.Device3DConnexionMode),
       DefautNombre(0)},
      {"HideVizadAssociatedToHiddenGeometries", "active", t_genreCle::Booleen,
       CHAMP_CLE(R, View3D.HideVizadAssociatedToHiddenGeometries), DefautNombre(true)},
      {"ReefedVizadOnlyShowRemainingArea", "active", t_genreCle::Booleen,
       CHAMP_CLE(R, View3D.ReefedVizadOnlyShowRemainingArea), DefautNombre(true)},
      {"ModeCouleurAffichageCourburesGauss", "Value", t_genreCle::Entier,
       CHAMP_CLE(R, View3D.ModeCouleurAffichageCourburesGauss), DefautNombre(4)},
      {"MRulesPanelFontSize", "Value", t_genreCle::Entier, CHAMP_CLE(R, View3D.MRulesPanelFontSize), DefautNombre(8)},
      {"OpenGLStrictMode", "active", t_genreCle::Booleen, CHAMP_CLE(R, View3D.AMD_Mode), DefautNombre(false)},
  };
  // None of these rows has a fallback, so no field here depends on another and the rows can be
  // reordered without changing what is loaded.
  return t;
}

// The switches and their file names are separate rows. Turning off DisplayLogo or
// DisplayBackground leaves LogoFilename and BackgroundFilename in the store, and the earlier
// picture is back when the switch is turned on again.
const t_table& ClesPresentationProperties() {
  static const t_table t = {
      {"Options", "ShowMeasurementRules", t_genreCle::Booleen,
       CHAMP_CLE(R, PresentationProperties.ShowMeasurementRules), DefautNombre(false)},
      {"Options", "ShowMeasurementTools", t_genreCle::Booleen,
       CHAMP_CLE(R, PresentationProperties.ShowMeasurementTools), DefautNombre(true)},
      {"Options", "AllowRigEdition", t_genreCle::Booleen, CHAMP_CLE(R, PresentationProperties.AllowRigEdition),
       DefautNombre(false)},
      {"Options", "DisplayLogo", t_genreCle::Booleen, CHAMP_CLE(R, PresentationProperties.DisplayLogo),
       DefautNombre(false)},
      {"Options", "LogoFilename", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, PresentationProperties.LogoFilename),
       DefautTexte("")},
      {"Options", "DisplayBackground", t_genreCle::Booleen, CHAMP_CLE(R, PresentationProperties.DisplayBackground),
       DefautNombre(false)},
      {"Options", "BackgroundFilename", t_genreCle::Texte,
       CHAMP_TEXTE_CLE(R, PresentationProperties.BackgroundFilename), DefautTexte("")},
  };
  return t;
}

// Thumbnails have their own background and line width and do not follow the 3D view. Both
// backgrounds start from the same number, 12290133, but the line width starts at 1.0 here and at
// 0.75 there. To keep the initial backgrounds alike, change both defaults together.
const t_table& ClesThumbNail() {
  static const t_table t = {
      {"3DView", "BackGroundColor", t_genreCle::Couleur, CHAMP_CLE(R, ThumbNail.View3DBackGroundColor),
       DefautNombre(12290133)},
      {"3DView", "LineWidth", t_genreCle::Reel, CHAMP_CLE(R, ThumbNail.View3DLineWidth), DefautNombre(1.0)},
  };
  return t;
}

// All rows share the section Options, so the key alone tells them apart; a repeated key would make
// two fields read and overwrite one stored value. The background is kept as three Octet values,
// red, green and blue, each from 0 to 255, and not as one Couleur as in the other tables. The
// default is 250, 0, 200. Code that moves a colour between this group and the 3D view has to split
// or pack it.
const t_table& ClesParam3DScreenShotOptions() {
  // The default for WebNotes is one text of three lines, divided by carriage return and line feed,
  // with HTML tags inside. It is stored and read back as it is, so the tags and line ends must
  // survive any change to how texts are saved. The web host and service defaults come from named
  // constants in an included header; changing them there affects only stores in which those keys
  // are missing. The four export switches are independent of each other, and only the animated GIF
  // is on by default.
  static const t_table t = {
      {"Options", "ScreenShotMode", t_genreCle::Entier, CHAMP_CLE(R, Param3DScreenShotOptions.ScreenShotMode),
       DefautNombre(0)},
      {"Options", "AnimationDuration", t_genreCle::Entier, CHAMP_CLE(R, Param3DScreenShotOptions.AnimationDuration),
       DefautNombre(2000)},
      {"Options", "RotationStepDegree", t_genreCle::Reel, CHAMP_CLE(R, Param3DScreenShotOptions.RotationStepDegree),
       DefautNombre(5.0)},
      {"Options", "NbFramesPerViewPointSwitch", t_genreCle::Entier,
       CHAMP_CLE(R, Param3DScreenShotOptions.NbFramesPerViewPointSwitch), DefautNombre(10)},
      {"Options", "ExportJPG", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.ExportJPG),
       DefautNombre(false)},
      {"Options", "ExportGIF", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.ExportGIF),
       DefautNombre(false)},
      {"Options", "ExportAnimatedGIF", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.ExportAnimatedGIF),
       DefautNombre(true)},
      {"Options", "ExportWeb", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.ExportWeb),
       DefautNombre(false)},
      {"Options", "ScreenshotsPath", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.ScreenshotsPath),
       DefautTexte("")},
      {"Options", "BackgroundColorR", t_genreCle::Octet, CHAMP_CLE(R, Param3DScreenShotOptions.BackgroundColorR),
       DefautNombre(250)},
      {"Options", "BackgroundColorG", t_genreCle::Octet, CHAMP_CLE(R, Param3DScreenShotOptions.BackgroundColorG),
       DefautNombre(0)},
      {"Options", "BackgroundColorB", t_genreCle::Octet, CHAMP_CLE(R, Param3DScreenShotOptions.BackgroundColorB),
       DefautNombre(200)},
      {"Options", "SetScreenshotSize", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.SetScreenshotSize),
       DefautNombre(true)},
      {"Options", "ImageWidth", t_genreCle::Entier, CHAMP_CLE(R, Param3DScreenShotOptions.ImageWidth),
       DefautNombre(150)},
      {"Options", "ImageHeight", t_genreCle::Entier, CHAMP_CLE(R, Param3DScreenShotOptions.ImageHeight),
       DefautNombre(200)},
      {"Options", "WebProjectName", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebProjectName),
       DefautTexte("")},
      {"Options", "WebConfigName", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebConfigName),
       DefautTexte("")},
      {"Options", "WebLogoFilename", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebLogoFilename),
       DefautTexte("")},
      {"Options", "WebNotes", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebNotes),
       DefautTexte("Notes:\r\n<i>Enter some information</i>\r\n<b>Using HTML code</b>")},
      {"Options", "JpegQuality", t_genreCle::Entier, CHAMP_CLE(R, Param3DScreenShotOptions.JpegQuality),
       DefautNombre(80)},
      {"Options", "WebServerHost", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebServerHost),
       DefautTexte(kDefaultWebPresentationHost)},
      {"Options", "WebServiceName", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebServiceName),
       DefautTexte(kDefaultWebPresentationService)},
      {"Options", "WebUseSSL", t_genreCle::Booleen, CHAMP_CLE(R, Param3DScreenShotOptions.WebUseSSL),
       DefautNombre(true)},
      {"Options", "WebInstallationId", t_genreCle::Texte,
       CHAMP_TEXTE_CLE(R, Param3DScreenShotOptions.WebInstallationId), DefautTexte("")},
  };
  // ImageWidth and ImageHeight are kept even while SetScreenshotSize is off, so the chosen size is
  // still there when the switch is turned on again.
  return t;
}

// Each setting has its own section and uses the key Value. OutlineMargin and PNGMaxWidth default
// to negative numbers and are loaded that way, so code that treats them as a length or a pixel
// count has to test them first. UseHDPicture is stored apart from the picture's file name, which
// means that the switch can be on while the name is empty.
const t_table& ClesImageMappingCalc() {
  // The small sizes, such as 0.01 for TargetSize and 0.001 for TargetEdgeMargin, need the kind
  // Reel, since a whole number would turn them into 0. ImageRes and PNGMaxWidth are counts and
  // stay Entier.
  static const t_table t = {
      {"HDPictureFilename", "Value", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, ImageMappingCalc.HDPictureFilename),
       DefautTexte("")},
      {"ImageRes", "Value", t_genreCle::Entier, CHAMP_CLE(R, ImageMappingCalc.ImageRes), DefautNombre(1000)},
      {"UseHDPicture", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.UseHDPicture), DefautNombre(false)},
      {"PlotColor", "Value", t_genreCle::Couleur, CHAMP_CLE(R, ImageMappingCalc.PlotColor), DefautNombre(0)},
      {"OutlineMargin", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.OutlineMargin), DefautNombre(-1.0)},
      {"IncludeTracings", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.IncludeTracings),
       DefautNombre(true)},
      {"IncludeOutlines", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.IncludeOutlines),
       DefautNombre(true)},
      {"IncludeTargets", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.IncludeTargets),
       DefautNombre(true)},
      {"IncludePanelsIDs", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.IncludePanelsIDs),
       DefautNombre(true)},
      {"AntiAliasing", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.AntiAliasing), DefautNombre(true)},
      {"TracingsThickness", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.TracingsThickness),
       DefautNombre(0.0)},
      {"PanelsNumbersFontSize", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.PanelsNumbersFontSize),
       DefautNombre(0.01)},
      {"PNGMaxWidth", "Value", t_genreCle::Entier, CHAMP_CLE(R, ImageMappingCalc.PNGMaxWidth), DefautNombre(-1)},
      {"TargetSize", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.TargetSize), DefautNombre(0.01)},
      {"TargetSpacing", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.TargetSpacing), DefautNombre(0.5)},
      {"TargetEdgeMargin", "Value", t_genreCle::Reel, CHAMP_CLE(R, ImageMappingCalc.TargetEdgeMargin),
       DefautNombre(0.001)},
      {"AlternatedTargets", "Value", t_genreCle::Booleen, CHAMP_CLE(R, ImageMappingCalc.AlternatedTargets),
       DefautNombre(false)},
  };
  return t;
}

// The two settings use different layouts: the file name is found through its section ExcelTool,
// the factor through its key in Params. A further numeric parameter fits in as another key below
// Params, beside ViewScaleFactor.
const t_table& ClesPositionnementCamAdvanced() {
  static const t_table t = {
      {"ExcelTool", "Filename", t_genreCle::Texte, CHAMP_TEXTE_CLE(R, PositionnementCamAdvanced.ExcelToolFilename),
       DefautTexte("")},
      {"Params", "ViewScaleFactor", t_genreCle::Reel, CHAMP_CLE(R, PositionnementCamAdvanced.ViewScaleFactor),
       DefautNombre(0.5)},
  };
  return t;
}
// The element wraps the view in a member viewPoint, with nom beside it, hence the longer field
// paths. The arrays posOeil, posVisee and posHaut are spread over one key per component, with
// index 0 as X, 1 as Y and 2 as Z; swapping an index would still load without an error but turn
// the stored view. A missing section gives zeros everywhere: eye and aim coincide and the up
// vector has no length, so no direction can be derived. Load only sections that are known to
// exist.
const std::vector<t_descripteurCle<EVue>>& ClesViewPoint() {
  // The projection mode has a hand-written setter because a stored number has to become one of two
  // enumerators. Anything below 1 gives MPPerspective and the rest MPOrtho, so 0 and -3 load as
  // perspective, 1 and 7 as orthographic, and the default 0 as perspective. A damaged number can
  // therefore never produce a third mode. The getter writes the enumerator's own number, so a
  // saved mode comes back the same only while MPPerspective is below 1 and MPOrtho is 1 or more.
  static const std::vector<t_descripteurCle<EVue>> t = {
      {"", "modeProjection", t_genreCle::Entier,
       [](const EVue& e, t_valeurCle& v) { v.nombre = e.viewPoint.modeProjection; },
       [](EVue& e, const t_valeurCle& v) { e.viewPoint.modeProjection = v.nombre < 1 ? MPPerspective : MPOrtho; },
       DefautNombre(0)},
      {"", "posOeilX", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posOeil[0]), DefautNombre(0.0)},
      {"", "posOeilY", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posOeil[1]), DefautNombre(0.0)},
      {"", "posOeilZ", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posOeil[2]), DefautNombre(0.0)},
      {"", "posViseeX", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posVisee[0]), DefautNombre(0.0)},
      {"", "posViseeY", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posVisee[1]), DefautNombre(0.0)},
      {"", "posViseeZ", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posVisee[2]), DefautNombre(0.0)},
      {"", "posHautX", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posHaut[0]), DefautNombre(0.0)},
      {"", "posHautY", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posHaut[1]), DefautNombre(0.0)},
      {"", "posHautZ", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.posHaut[2]), DefautNombre(0.0)},
      {"", "largeurChampOrtho", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.largeurChampOrtho), DefautNombre(0.0)},
      {"", "anglePerspectiveY", t_genreCle::Reel, CHAMP_CLE(EVue, viewPoint.anglePerspectiveY), DefautNombre(0.0)},
  };
  return t;
}

// VisuConfig is both the group and the section, so the index sits two levels down under the same
// name twice. The key indexVisuConfEnCour is spelled differently from the field visuConfigEnCours
// and has to keep its form. A missing key gives -1, and a stored index may also no longer fit the
// list, so compare it with the list's size before using it.
const t_table& ClesVisuConfigIndex() {
  static const t_table t = {
      {"VisuConfig", "indexVisuConfEnCour", t_genreCle::Entier, CHAMP_CLE(R, confVisu.visuConfigEnCours),
       DefautNombre(-1)},
  };
  return t;
}

// These lines define the load and save pairs for the groups held in t_configRecord. The group
// strings are part of the stored format: a changed string would make the next load miss the whole
// group and give every setting in it its default.
ROUTINES_CLES(LoadView3D, SaveView3D, ClesView3D, "View3D")
ROUTINES_CLES(LoadPresentationProperties, SavePresentationProperties,
              ClesPresentationProperties, "PresentationProperties")
ROUTINES_CLES(LoadThumbNail, SaveThumbNail, ClesThumbNail, "ThumbNail")
ROUTINES_CLES(LoadParam3DScreenShotOptions, SaveParam3DScreenShotOptions,
              ClesParam3DScreenShotOptions, "Param3DScreenShotOptions")
ROUTINES_CLES(LoadImageMappingCalc, SaveImageMappingCalc, ClesImageMappingCalc, "ImageMappingCalc")
ROUTINES_CLES(LoadPositionnementCamAdvanced, SavePositionnementCamAdvanced,
              ClesPositionnementCamAdvanced, "PositionnementCamAdvanced")

void LoadViewPoint(t_KwoIniFile& p_store, const std::string& p_section, t_visuViewPoint& p_viewPoint) {
  // The caller supplies the section, usually while going through the names found below
  // View3D/ViewPoints. Since nom is not among the rows, it is filled in here; without that, a
  // later save of the element would not know where to write.
  ChargerCles(p_store, p_viewPoint, ClesViewPoint(), "View3D/ViewPoints", p_section);
  p_viewPoint.nom = p_section;
}
// The viewpoints are stored below the group that SaveView3D writes to, yet neither routine writes
// the other's keys, so saving the 3D settings does not save the views. Clearing the whole View3D
// branch before a save would remove the viewpoints with it, and they would have to be written
// again.
void SaveViewPoint(t_KwoIniFile& p_store, const t_visuViewPoint& p_viewPoint) {
  // Uses the current nom as section. After a rename the view is written under the new name, and
  // nothing here deals with the old section. Two views with the same nom would share a section,
  // and the last one saved would remain.
  SauverCles(p_store, p_viewPoint, ClesViewPoint(), "View3D/ViewPoints", p_viewPoint.nom);
}

// Kept apart from the view groups so that the index can be saved when the user switches
// configurations, without rewriting any other display setting.
ROUTINES_CLES(LoadVisuConfigIndex, SaveVisuConfigIndex, ClesVisuConfigIndex, "VisuConfig")
