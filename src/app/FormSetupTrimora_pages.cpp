// The pages the viewer shows ("Misc.", "3D View", "Units", "Email") and the two the main
// window opens ("Personal information", "Connection"); the file-type button of "Misc.".

#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <array>

#include "app/FormSetupTrimora.h"
#include "app/FormSetupTrimora_liaisons.h"
#include "app/file_association.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/system_folders.h"

using namespace setup_liaisons;

namespace {

// The length lists' entries and their units, in list order.
constexpr std::array<t_Unite, 8> kUnitesLongueurSetup = {TU_MM,   TU_CM,   TU_M,
                                                         TU_INCH, TU_FOOT, TU_YARD,
                                                         TU_INCH_IMPERIAL, TU_FOOT_IMPERIAL};
// Item i here names unit i of kUnitesLongueurSetup. The two lists are tied by position alone, so
// an insertion or a reorder must be made in both at the same place. "foot (decimal)" is item 4,
// and entry 4 of the units is TU_FOOT. The array's size is fixed by its type, but nothing compares
// it with the length of this vector.
const std::vector<const char*> kEntreesLongueurSetup = {"mm",           "cm",           "m",
                                                        "inch (decimal)", "foot (decimal)", "yard (decimal)",
                                                        "inch (imperial)", "foot (imperial)"};
// Same positional rule as for the lengths: the captions {"rd", "°"} given to ComboBoxAngleUnit
// must stay in this order, item 0 for TU_RADIAN and item 1 for TU_DEGRE.
constexpr std::array<t_Unite, 2> kUnitesAngleSetup = {TU_RADIAN, TU_DEGRE};
// The captions for these are written out twice in construirePagesMontrees, once for the small and
// once for the large mass list. A change of order or content here has to be repeated in both.
constexpr std::array<t_Unite, 4> kUnitesMasseSetup = {TU_MASS_GR, TU_MASS_KG, TU_MASS_OZ, TU_MASS_LBS};

// Decimals as the number formatting takes them, whatever the settings hold.
int decimalesSetup(int32_t p_chiffres) { return std::clamp(p_chiffres, 0, 15); }

// Symbol placed in the captions that chargerLibelles writes. The two flags are fixed here so that
// the large and the small unit are spelled under the same options.
std::string symboleLongueurSetup(t_Unite p_unite) {
  return SymboleUnite(p_unite, TM_LONGUEUR, /*p_pouceCourt=*/true, /*p_suffixeImperial=*/false);
}

// A unit list: a unit outside the entries selects none, and Apply keeps it.
template <size_t N, class A>
void lierUniteSetup(TFormSetupTrimora& f, QComboBox* c, const std::array<t_Unite, N>& p_unites, A acces) {
  // Both closures hold their own copy of p_unites, so they do not depend on how long the caller's
  // array lives. Loading turns the stored unit into its position, and Apply turns the position
  // back into a unit: with the length list, TU_INCH loads as index 3, and index 3 stores TU_INCH.
  f.ajouterLiaison(
      ES_UNITS,
      [c, p_unites, acces](const t_configRecord& r) {
        // The search is by value, so the numeric values of t_Unite need not follow the list order.
        const auto it = std::find(p_unites.begin(), p_unites.end(), acces(r));
        // Index -1 clears the combo box. Falling back to item 0 instead would make the next Apply
        // overwrite an unlisted unit with the first entry.
        c->setCurrentIndex(it == p_unites.end() ? -1 : int(it - p_unites.begin()));
      },
      [c, p_unites, acces](t_configRecord& r) {
        // The index is -1 when nothing is selected. The upper test keeps the array access in range
        // even if the combo box holds more captions than there are units.
        const int i = c->currentIndex();
        if (i >= 0 && i < int(N)) acces(r) = p_unites[size_t(i)];
      });
}

// A length in metres shown in the large unit of the load and read back in it.
template <class A>
void lierLongueurGrandeSetup(TFormSetupTrimora& f, QLineEdit* c, float p_defaut, A acces) {
  // The form is captured by reference because the binding is made before a record is loaded:
  // f_unitesChargees has to be read when the closure runs, not when it is created. The referenced
  // form must therefore outlive its bindings.
  f.ajouterLiaison(
      ES_VIEW3D,
      [&f, c, acces](const t_configRecord& r) {
        // chargerLibelles copies the record's units into f_unitesChargees and writes the same unit
        // into the caption beside the field. That copy must be up to date before this runs,
        // otherwise the number and its caption would speak of different units.
        setTexte(c, ValeurToStrUnite(TU_M, f.f_unitesChargees.Large, TM_LONGUEUR, acces(r),
                                     decimalesSetup(f.f_unitesChargees.DigitsLarge), /*p_echelleLongue=*/false));
      },
      [&f, c, p_defaut, acces](t_configRecord& r) {
        // The text is converted with the units of the load, not with r.Units, which the "Units"
        // bindings may already have changed in the same Apply. If metres were loaded and the user
        // then picks mm, a field showing 2.5 still means 2.5 m. This also makes the result
        // independent of the order in which the pages are applied.
        acces(r) = StrToValeurUnite(texte(c), TU_M, f.f_unitesChargees.Large, TM_LONGUEUR, p_defaut);
      });
}

// Creates a slider and adds it as a captioned row at the end of the parent's form layout. The
// range is set before any value arrives, and QSlider limits setValue to it: a stored 12 on a 0 to
// 10 slider shows as 10, and Apply then writes 10.
QSlider* nouvelleGlissiereSetup(QWidget* p_parent, const char* p_nom, const char* p_libelle, int p_min, int p_max) {
  auto* g = new QSlider(Qt::Horizontal, p_parent);
  g->setObjectName(p_nom);
  g->setRange(p_min, p_max);
  disposition(p_parent)->addRow(p_libelle, g);
  return g;
}

}  // namespace

// Builds the controls page by page and registers a load/Apply pair for each setting; no record is
// read here. addRow appends, so the order of the statements is the order of the rows on screen. A
// binding captures its control's pointer, so the control has to be created before it is bound.
// chargerLibelles and montrerEtatAssociation write into labels created here and can only run
// afterwards.
void TFormSetupTrimora::construirePagesMontrees() {
  TFormSetupTrimora& f = *this;

  // ---- "Misc."
  PanelAdvancedSettings = nouveauPanneau(TabSheetMisc, "PanelAdvancedSettings", "Advanced settings:");
  QWidget* avance = PanelAdvancedSettings;
  // A box passed straight to lierCase has no member of its own; the pointer held by the binding is
  // how loading and Apply reach it. Controls that are kept as members can be used by the form's
  // other methods as well.
  lierCase(f, ES_MISC, nouvelleCase(avance, "CheckBoxActivateExceptions", "Activate exceptions"),
           SETUP_CHAMP(Misc.ActivateExceptions));
  CheckBoxDisableLightOnDestroy = nouvelleCase(avance, "CheckBoxDisableLightOnDestroy", "Disable ogl lights on exit");
  CheckBoxDisableLightOnDestroy->setToolTip(
      "Uncheck this option if the software runs on a Mac under \"Parallels desktop\"");
  lierCase(f, ES_MISC, CheckBoxDisableLightOnDestroy, SETUP_CHAMP(Misc.DisableLightOnDestroy));
  lierCase(f, ES_MISC, nouvelleCase(avance, "CheckBoxShowFontSizeWarning", "Check font size (this system follows the desktop's font scaling)"),
           SETUP_CHAMP(Misc.ShowFontSizeWarning));
  lierCase(f, ES_MISC, nouvelleCase(avance, "CheckBoxSaveErrorLog", "Save errors in log file"),
           SETUP_CHAMP(Misc.SaveErrorLog));
  lierCase(f, ES_MISC, nouvelleCase(avance, "CheckBoxUseOldStyleDialogs", "Use old style dialogs"),
           SETUP_CHAMP(Misc.UseOldStyleDialogs));
  QCheckBox* acces = nouvelleCase(avance, "CheckBoxAddProjectFolderToQuickAccess",
                                  "Add project folder to quick access in dialog window");
  acces->setToolTip("For new style dialogs");
  lierCase(f, ES_MISC, acces, SETUP_CHAMP(Misc.AddProjectFolderToQuickAccess));
  CheckBoxReportMemoryLeaks =
      nouvelleCase(avance, "CheckBoxReportMemoryLeaks", "Report memory leaks on shut down (admin)");
  // The step given to a binding follows the page, not the section of the record: this setting
  // lives in Admin but is loaded and applied with ES_MISC.
  lierCase(f, ES_MISC, CheckBoxReportMemoryLeaks, SETUP_CHAMP(Admin.ReportMemoryLeaks));
  PanelMouseWheelZoom = nouveauPanneau(TabSheetMisc, "PanelMouseWheelZoom", "Mouse wheel zoom:");
  lierCase(f, ES_MISC, nouvelleCase(PanelMouseWheelZoom, "CheckBoxInvertMouseWheelZoom", "Invert mouse wheel zoom"),
           SETUP_CHAMP(Misc.InvertMouseWheelZoom));
  // Nothing reaches the desktop or the network without the user: both are asked for here.
  PanelDesktop = nouveauPanneau(TabSheetMisc, "PanelDesktop", "Desktop and network:");
  CheckBoxCheckNewVersionAtStart = nouvelleCase(PanelDesktop, "CheckBoxCheckNewVersionAtStart",
                                                "Check for a new version at start (asks the version server)");
  CheckBoxCheckNewVersionAtStart->setToolTip(
      "The server is the online services host of the settings; an example address is never asked.");
  // Ticking the box only records the choice when Apply runs; no request to the server is started
  // from this page.
  lierCase(f, ES_MISC, CheckBoxCheckNewVersionAtStart, SETUP_CHAMP(Misc.CheckNewVersionAtStart));
  ButtonRegisterFileTypes = new QPushButton("Open project files (.trj) with this viewer", PanelDesktop);
  ButtonRegisterFileTypes->setObjectName("ButtonRegisterFileTypes");
  // Inside a QDialog, push buttons are auto-default, so Enter pressed in another field could
  // trigger one. Turning this off keeps the registration to a deliberate press of the button.
  ButtonRegisterFileTypes->setAutoDefault(false);
  disposition(PanelDesktop)->addRow(ButtonRegisterFileTypes);
  LabelFileTypes = new QLabel(PanelDesktop);
  LabelFileTypes->setObjectName("LabelFileTypes");
  // The label receives texts of quite different lengths from montrerEtatAssociation and from the
  // click handler, so it has to wrap instead of widening the page.
  LabelFileTypes->setWordWrap(true);
  disposition(PanelDesktop)->addRow(LabelFileTypes);
  // Unlike the boxes above, this button has no binding: it acts at once on the click, and neither
  // loading nor Apply touches it.
  connect(ButtonRegisterFileTypes, &QPushButton::clicked, this, [this] { ButtonRegisterFileTypesClick(); });

  // ---- "3D View", panel "Reference plan:"
  QGroupBox* plan = nouveauPanneau(TabSheetView3D, "PanelReferencePlan", "Reference plan:");
  // Left without text because the caption includes the large unit, which is known only once a
  // record is loaded; chargerLibelles fills it in. The grid size label below works the same way.
  LabelReferencePlanHeight = new QLabel(plan);
  LabelReferencePlanHeight->setObjectName("LabelReferencePlanHeight");
  EditReferencePlanHeight = new QLineEdit(plan);
  EditReferencePlanHeight->setObjectName("EditReferencePlanHeight");
  disposition(plan)->addRow(LabelReferencePlanHeight, EditReferencePlanHeight);
  lierLongueurGrandeSetup(f, EditReferencePlanHeight, 0.f, SETUP_CHAMP(View3D.ReferencePlanHeight));
  ShapeRefPlanColor = creerPastille(plan, "ShapeRefPlanColor");
  disposition(plan)->addRow("Color:", ShapeRefPlanColor);
  lierPastille(f, ES_VIEW3D, ShapeRefPlanColor, SETUP_CHAMP(View3D.ReferencePlanColor));
  lierCase(f, ES_VIEW3D, nouvelleCase(plan, "CheckBoxShowGrid", "Show grid"),
           SETUP_CHAMP(View3D.ReferencePlanShowGrid));
  lierCase(f, ES_VIEW3D, nouvelleCase(plan, "CheckBoxShowSubGrid", "Show sub-grid"),
           SETUP_CHAMP(View3D.ReferencePlanShowSubGrid));
  lierCase(f, ES_VIEW3D, nouvelleCase(plan, "CheckBoxShowHorizonCircles", "Show horizon circles"),
           SETUP_CHAMP(View3D.ReferencePlanShowHorizonCircles));
  LabelReferencePlanGridSize = new QLabel(plan);
  LabelReferencePlanGridSize->setObjectName("LabelReferencePlanGridSize");
  EditReferencePlanGridSize = new QLineEdit(plan);
  EditReferencePlanGridSize->setObjectName("EditReferencePlanGridSize");
  disposition(plan)->addRow(LabelReferencePlanGridSize, EditReferencePlanGridSize);
  lierLongueurGrandeSetup(f, EditReferencePlanGridSize, 0.f, SETUP_CHAMP(View3D.ReferencePlanGridSize));

  // ---- "3D View", panel "Misc.:"
  QGroupBox* divers = nouveauPanneau(TabSheetView3D, "PanelView3DMisc", "Misc.:");
  ShapeBgColor = creerPastille(divers, "ShapeBgColor");
  disposition(divers)->addRow("Background color:", ShapeBgColor);
  lierPastille(f, ES_VIEW3D, ShapeBgColor, SETUP_CHAMP(View3D.BackGroundColor));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxShadingOff", "Shading off"),
           SETUP_CHAMP(View3D.BackGroundShadingOff));
  ShapeBgColorShadingOff = creerPastille(divers, "ShapeBgColorShadingOff");
  // Added without a caption, so the swatch takes the whole row. It reads as belonging to the
  // "Shading off" box directly above, and the two should stay adjacent.
  disposition(divers)->addRow(ShapeBgColorShadingOff);
  lierPastille(f, ES_VIEW3D, ShapeBgColorShadingOff, SETUP_CHAMP(View3D.BackGroundColorShadingOff));
  EditLineWidth = nouvelEdit(divers, "EditLineWidth", "Line width (~1):");
  // Two decimals, minimum width 3, and 0.75 for text that cannot be read. A width of 1.256 is
  // shown as "1.26", and that is what Apply stores. The minimum width adds no padding here, since
  // a number with two decimals already takes at least four characters.
  lierReelFixe(f, ES_VIEW3D, EditLineWidth, 2, 3, 0.75f, SETUP_CHAMP(View3D.LineWidth));
  TrackBarPointSize = nouvelleGlissiereSetup(divers, "TrackBarPointSize", "Point size", 4, 14);
  // The setting is a real and the slider holds whole numbers, so lierSpin does not fit: the value
  // is rounded and bounded first. 6.5 shows as 6 and 7.5 as 8 (half to even), 20 as 14, NaN as 4.
  // Apply writes the slider position, so a fractional size becomes a whole one.
  ajouterLiaison(
      ES_VIEW3D, [this](const t_configRecord& r) { TrackBarPointSize->setValue(arrondiBorne(r.View3D.PointSize, 4, 14)); },
      [this](t_configRecord& r) { r.View3D.PointSize = float(TrackBarPointSize->value()); });
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxAutoScaleOnSailInDesign", "Auto scale on sail in design"),
           SETUP_CHAMP(View3D.AutoScaleOnSailInDesign));
  lierCase(f, ES_VIEW3D,
           nouvelleCase(divers, "CheckBoxAutoScaleOnRig",
                        "Dbl-Click in 3D-View auto scale on rig instead of active sail "),
           SETUP_CHAMP(View3D.AutoScaleOnRig));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxShortcutUseTransp", "Use transparency on shortcut window"),
           SETUP_CHAMP(View3D.ShortcutUseTransp));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxSoftViewpointMovement", "Animate viewpoint change"),
           SETUP_CHAMP(View3D.SoftViewpointMovement));
  TrackBarAnimatedViewpointChangeSpeed =
      nouvelleGlissiereSetup(divers, "TrackBarAnimatedViewpointChangeSpeed", "Speed", 0, 10);
  lierSpin(f, ES_VIEW3D, TrackBarAnimatedViewpointChangeSpeed, SETUP_CHAMP(View3D.SoftViewpointMovementSpeed));
  TrackBarSleepingModeSpeed =
      nouvelleGlissiereSetup(divers, "TrackBarSleepingModeSpeed", "Sleeping mode rotation speed", 0, 10);
  lierSpin(f, ES_VIEW3D, TrackBarSleepingModeSpeed, SETUP_CHAMP(View3D.SleepingModeSpeed));
  TrackBar3DViewRotationSpeed =
      nouvelleGlissiereSetup(divers, "TrackBar3DViewRotationSpeed", "3D view rotation speed", 1, 19);
  // The slider works in eighths of the rotation factor: positions 1 to 19 stand for 0.125 to
  // 2.375, and a factor of 1 sits at position 8. The 8 here and the one in the Apply half must
  // change together, or the factor would drift at each load and Apply.
  ajouterLiaison(
      ES_VIEW3D,
      [this](const t_configRecord& r) {
        // A factor between two steps goes to the nearest one: 0.3 gives 2.4, shown as 2, and Apply
        // then stores 0.25. Eighths are exact in a float, so a value stored by Apply comes back to
        // the same position.
        TrackBar3DViewRotationSpeed->setValue(arrondiBorne(double(r.View3D.FactRotation) * 8, 1, 19));
      },
      [this](t_configRecord& r) { r.View3D.FactRotation = float(TrackBar3DViewRotationSpeed->value()) / 8; });
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxSelection3DActive", "Active 3D selection"),
           SETUP_CHAMP(View3D.Selection3DActive));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxHint3DActive", "Active 3D hint (if 3D selection active)"),
           SETUP_CHAMP(View3D.Hint3DActive));
  QCheckBox* selectionGl = nouvelleCase(divers, "CheckBoxSelection3DOpenGL", "Use OpenGL for 3D selection");
  selectionGl->setToolTip(
      "Checked, the objects under the mouse in the 3D view are selected with a deprecated OpenGL feature");
  lierCase(f, ES_VIEW3D, selectionGl, SETUP_CHAMP(View3D.Selection3DOpenGL));
  CheckBoxPredefinedViewMode = nouvelleCase(
      divers, "CheckBoxPredefinedViewMode",
      "Use the boat reference (global XYZ reference) instead of Sail reference");
  CheckBoxPredefinedViewMode->setToolTip(
      "For the side, luff and other view shortcuts: checked, the predefined views use the global X, Y, Z "
      "axes; unchecked, they use the sail's orientation vectors");
  // The sense is reversed here: checked stores 0 and unchecked stores 1. Swapping the two numbers
  // would invert the meaning of settings already saved. Any stored value other than 0 loads as
  // unchecked and is written back as 1.
  lierCaseValeur(f, ES_VIEW3D, CheckBoxPredefinedViewMode, 0, 1, SETUP_CHAMP(View3D.PredefinedViewMode));
  CheckBoxDepthTestMode = nouvelleCase(divers, "CheckBoxDepthTestMode", "Adaptative depth test");
  // Hidden from the user but still bound: loading sets the box and Apply writes it back, so a
  // stored 1 survives as 1 and any other value becomes 0.
  CheckBoxDepthTestMode->setVisible(false);
  lierCaseValeur(f, ES_VIEW3D, CheckBoxDepthTestMode, 1, 0, SETUP_CHAMP(View3D.DepthTestMode));
  QCheckBox* deuxFois = nouvelleCase(divers, "CheckBoxDrawMrulesPointsTwice", "Draw measurement rules points twice");
  deuxFois->setToolTip("Check this option if the measurement rules points are not visible (using Parallels desktops on MAC)");
  lierCase(f, ES_VIEW3D, deuxFois, SETUP_CHAMP(View3D.DrawMrulesPointsTwice));
  PanelClipPlan = nouveauPanneau(divers, "PanelClipPlan", "Clip plan dist (Near / Far):");
  EditNearClipPlanDist = nouvelEdit(PanelClipPlan, "EditNearClipPlanDist", "Near");
  EditFarClipPlanDist = nouvelEdit(PanelClipPlan, "EditFarClipPlanDist", "Far");
  // The two numbers in this text are the fallbacks passed to lierReelFixe just below; change them
  // together.
  disposition(PanelClipPlan)->addRow(new QLabel("(default: 0.02 / 500.0)", PanelClipPlan));
  // Five decimals with no minimum width, so 0.02 is shown as "0.02000". The near distance can be
  // small, and the two decimals used for the line width would lose part of a value such as 0.025.
  lierReelFixe(f, ES_VIEW3D, EditNearClipPlanDist, 5, 0, 0.02f, SETUP_CHAMP(View3D.NearClipPlanDist));
  lierReelFixe(f, ES_VIEW3D, EditFarClipPlanDist, 5, 0, 500.f, SETUP_CHAMP(View3D.FarClipPlanDist));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxHideMouseOn3DViewRotation", "Hide mouse on 3D view rotation"),
           SETUP_CHAMP(View3D.HideMouseOn3DViewRotation));
  SpinEditMRulesPanelFontSize =
      nouveauSpin(divers, "SpinEditMRulesPanelFontSize", "Measurement rules panel font size", 8, 20);
  lierSpin(f, ES_VIEW3D, SpinEditMRulesPanelFontSize, SETUP_CHAMP(View3D.MRulesPanelFontSize));
  lierCase(f, ES_VIEW3D, nouvelleCase(divers, "CheckBoxUseLargeMouseCursor", "Use large mouse cursor"),
           SETUP_CHAMP(View3D.UseLargeMouseCursor));
  QCheckBox* amd = nouvelleCase(divers, "CheckBoxAMDMode", "OpenGL: use alternative method for color management");
  amd->setToolTip(
      "Check this option if you have some color rendering issues in the 3D View. (Sometime with Parallels "
      "Desktops or AMD GPU)");
  lierCase(f, ES_VIEW3D, amd, SETUP_CHAMP(View3D.AMD_Mode));

  // ---- "3D View", panel "Sail rendering options"
  QGroupBox* rendu = nouveauPanneau(TabSheetView3D, "PanelSailRenderingOptions", "Sail rendering options");
  disposition(rendu)->addRow(new QLabel("Skeleton display options:", rendu));
  lierCase(f, ES_VIEW3D, nouvelleCase(rendu, "CheckBoxCamberMaxPosOnProfiles", "Camber max position on profiles"),
           SETUP_CHAMP(View3D.DisplayCamberMaxPosOnProfiles));
  lierCase(f, ES_VIEW3D, nouvelleCase(rendu, "CheckBoxCamberMaxPosCurve", "Camber max position curve"),
           SETUP_CHAMP(View3D.DisplayCamberMaxPosCurve));
  lierCase(f, ES_VIEW3D, nouvelleCase(rendu, "CheckBoxFrontBackPosCurve", "Front/back position curve"),
           SETUP_CHAMP(View3D.DisplayFrontBackPosCurve));
  lierCase(f, ES_VIEW3D, nouvelleCase(rendu, "CheckBoxProfilsInduits", "Intermediate profiles"),
           SETUP_CHAMP(View3D.DisplayProfilsInduits));
  lierCase(f, ES_VIEW3D,
           nouvelleCase(rendu, "CheckBoxHideVizadAssociatedToHiddenGeometries",
                        "Hide vizad that are associated to hidden geometries"),
           SETUP_CHAMP(View3D.HideVizadAssociatedToHiddenGeometries));
  lierCase(f, ES_VIEW3D,
           nouvelleCase(rendu, "CheckBoxReefedVizadOnlyShowRemainingArea", "Reefed vizad: only show remaining area"),
           SETUP_CHAMP(View3D.ReefedVizadOnlyShowRemainingArea));
  disposition(rendu)->addRow(new QLabel("String vizad display options:", rendu));
  SpinEditRatioDisplayedFibersNumber =
      nouveauSpin(rendu, "SpinEditRatioDisplayedFibersNumber",
                  "Yarn passes displayed ratio (displayed / Real passes number) (%)", 0, 100);
  // This control sits on the 3D View page but is registered under ES_STRINGVIZAD, like the number
  // of passes below. Code that loads or applies only ES_VIEW3D does not reach these two settings.
  lierSpin(f, ES_STRINGVIZAD, SpinEditRatioDisplayedFibersNumber,
           SETUP_CHAMP(StringVizad.RatioDisplayedFibersToTracedFibers));
  disposition(rendu)->addRow(new QLabel("Max number of displayed passes:", rendu));
  // Qt makes radio buttons with the same parent exclusive of each other. These two rely on being
  // the only ones directly in this panel; another choice added here would need its own container
  // or a button group.
  RadioButtonMaxPasses40 = nouveauRadio(rendu, "RadioButtonMaxPasses40", "40");
  RadioButtonMaxPassesUnlimited = nouveauRadio(rendu, "RadioButtonMaxPassesUnlimited", "Unlimited");
  ajouterLiaison(
      ES_STRINGVIZAD,
      [this](const t_configRecord& r) {
        // Any positive limit shows as "40", and zero or a negative one as "Unlimited". Apply knows
        // only the two values 40 and -1, so a stored 100 becomes 40 and a stored 0 becomes -1. One
        // button is checked in every case, so exclusivity unchecks the other without being
        // switched off first.
        if (r.StringVizad.MaxDisplayedPasses > 0)
          RadioButtonMaxPasses40->setChecked(true);
        else
          RadioButtonMaxPassesUnlimited->setChecked(true);
      },
      [this](t_configRecord& r) { r.StringVizad.MaxDisplayedPasses = RadioButtonMaxPasses40->isChecked() ? 40 : -1; });

  // ---- "3D View", panel "3DConnexion device". The driver's registration does not exist
  // here: the label shows the stored state and the registration link stays hidden.
  QGroupBox* souris3d = nouveauPanneau(TabSheetView3D, "Panel3DConnexion", "3DConnexion device");
  Label3DConLibraryRegistered = new QLabel(souris3d);
  Label3DConLibraryRegistered->setObjectName("Label3DConLibraryRegistered");
  disposition(souris3d)->addRow(Label3DConLibraryRegistered);
  TBXLinkRegister3DConnexionLibrary = new QLabel("Register 3DConnexion library", souris3d);
  TBXLinkRegister3DConnexionLibrary->setObjectName("TBXLinkRegister3DConnexionLibrary");
  TBXLinkRegister3DConnexionLibrary->setVisible(false);
  disposition(souris3d)->addRow(TBXLinkRegister3DConnexionLibrary);
  // The modes get a panel of their own so that their radio buttons form a separate exclusive
  // group.
  auto* modes = nouveauPanneau(souris3d, "RadioGroupNavigationModes", "Navigation modes");
  // The position in the braces is the stored value: 0 for object control, 1 for camera control. A
  // braced list is evaluated from left to right, so the buttons are also created in that order.
  lierRadios(f, ES_VIEW3D,
             {nouveauRadio(modes, "RadioButtonObjectControl", "Object control"),
              nouveauRadio(modes, "RadioButtonCameraControl", "Camera control")},
             SETUP_CHAMP(View3D.Device3DConnexionMode));
  lierCase(f, ES_VIEW3D, nouvelleCase(souris3d, "CheckBoxUse3DConnexionDevice", "Use 3D connexion device"),
           SETUP_CHAMP(View3D.Use3DConnexionDevice));

  // ---- "Units"
  ComboBoxSmallUnit = nouvelleListe(TabSheetUnits, "ComboBoxSmallUnit", "Length unit (small)", kEntreesLongueurSetup);
  // The spin box limits digits to 0 to 4, while decimalesSetup accepts up to 15 from the loaded
  // record. A stored 6 therefore still formats the length fields with six decimals at that load,
  // but shows as 4 here and is stored as 4 by Apply.
  SpinEditSmallNumbersDigits = nouveauSpin(TabSheetUnits, "SpinEditSmallNumbersDigits", "with ... digits", 0, 4);
  ComboBoxLargeUnit = nouvelleListe(TabSheetUnits, "ComboBoxLargeUnit", "Length unit (large)", kEntreesLongueurSetup);
  SpinEditLargeNumbersDigits = nouveauSpin(TabSheetUnits, "SpinEditLargeNumbersDigits", "with ... digits", 0, 4);
  ComboBoxAngleUnit = nouvelleListe(TabSheetUnits, "ComboBoxAngleUnit", "Angle unit", {"rd", "°"});
  SpinEditAngleDigits = nouveauSpin(TabSheetUnits, "SpinEditAngleDigits", "with ... digits", 0, 4);
  ComboBoxMassUnitSmall =
      nouvelleListe(TabSheetUnits, "ComboBoxMassUnitSmall", "Mass unit (small)", {"gr", "kg", "oz", "lbs"});
  SpinEditMassUnitSmallDigits = nouveauSpin(TabSheetUnits, "SpinEditMassUnitSmallDigits", "with ... digits", 0, 4);
  ComboBoxMassUnitLarge =
      nouvelleListe(TabSheetUnits, "ComboBoxMassUnitLarge", "Mass unit (large)", {"gr", "kg", "oz", "lbs"});
  SpinEditMassUnitLargeDigits = nouveauSpin(TabSheetUnits, "SpinEditMassUnitLargeDigits", "with ... digits", 0, 4);
  // Apply writes the chosen units into the record, but the length fields of the 3D View page keep
  // the units they were loaded with until chargerLibelles runs again.
  lierUniteSetup(f, ComboBoxSmallUnit, kUnitesLongueurSetup, SETUP_CHAMP(Units.Small));
  lierSpin(f, ES_UNITS, SpinEditSmallNumbersDigits, SETUP_CHAMP(Units.DigitsSmall));
  lierUniteSetup(f, ComboBoxLargeUnit, kUnitesLongueurSetup, SETUP_CHAMP(Units.Large));
  lierSpin(f, ES_UNITS, SpinEditLargeNumbersDigits, SETUP_CHAMP(Units.DigitsLarge));
  lierUniteSetup(f, ComboBoxAngleUnit, kUnitesAngleSetup, SETUP_CHAMP(Units.Angle));
  lierSpin(f, ES_UNITS, SpinEditAngleDigits, SETUP_CHAMP(Units.DigitsAngle));
  lierUniteSetup(f, ComboBoxMassUnitSmall, kUnitesMasseSetup, SETUP_CHAMP(Units.MassSmall));
  lierSpin(f, ES_UNITS, SpinEditMassUnitSmallDigits, SETUP_CHAMP(Units.DigitsMassSmall));
  lierUniteSetup(f, ComboBoxMassUnitLarge, kUnitesMasseSetup, SETUP_CHAMP(Units.MassLarge));
  lierSpin(f, ES_UNITS, SpinEditMassUnitLargeDigits, SETUP_CHAMP(Units.DigitsMassLarge));
  for (const char* explication :
       {"Decimal foot: ex: 37.11 ft means 37 feet and 11% of a foot.",
        "Imperial foot: 37'11.06\" means 37 feet, 11 inches and 6/16 of an inch.",
        "Decimal inch: ex: 18.15 inch means 18 inch and 15% of an inch.",
        "Imperial inch: ex: 18.15 inch means 18 inches and 15/16 of an inch."})
    disposition(TabSheetUnits)->addRow(new QLabel(explication, TabSheetUnits));

  // ---- "Email"
  LabelInfoUseMAPI = new QLabel(TabSheetEmail);
  LabelInfoUseMAPI->setObjectName("LabelInfoUseMAPI");
  disposition(TabSheetEmail)->addRow(LabelInfoUseMAPI);
  RadioButtonUseMAPI =
      nouveauRadio(TabSheetEmail, "RadioButtonUseMAPI", "Use your desktop's mail composer (xdg-email)");
  RadioButtonUseSMTP = nouveauRadio(TabSheetEmail, "RadioButtonUseSMTP",
                                    "Use internal emailing feature (in that case, please enter your SMTP settings)");
  ajouterLiaison(
      ES_EMAIL,
      [this](const t_configRecord& r) {
        // An exclusive group does not let its checked button be unchecked by setChecked(false).
        // Exclusivity is lifted so that a mode other than 0 or 1 can leave both buttons clear,
        // even after a load that had checked one.
        for (QRadioButton* b : {RadioButtonUseMAPI, RadioButtonUseSMTP}) b->setAutoExclusive(false);
        RadioButtonUseMAPI->setChecked(r.EmailSettings.EmailSendingMode == 0);
        RadioButtonUseSMTP->setChecked(r.EmailSettings.EmailSendingMode == 1);
        // Switched back on once both states are set, so that a click by the user again moves the
        // choice from one button to the other.
        for (QRadioButton* b : {RadioButtonUseMAPI, RadioButtonUseSMTP}) b->setAutoExclusive(true);
      },
      [this](t_configRecord& r) {
        // Two separate tests with no fallback: when neither button is checked, the mode stays as
        // it was. A stored 2 thus survives an Apply in which the user chose nothing.
        if (RadioButtonUseMAPI->isChecked()) r.EmailSettings.EmailSendingMode = 0;
        if (RadioButtonUseSMTP->isChecked()) r.EmailSettings.EmailSendingMode = 1;
      });
  // toggled fires for each button whose state changes, so a switch by the user runs the handler
  // twice. Loading triggers it as well, and while exclusivity is off it can run with both buttons
  // checked or with neither: going from mode 1 to 0 checks the first before the second is cleared.
  // The handler must cope with these passing states.
  for (QRadioButton* b : {RadioButtonUseMAPI, RadioButtonUseSMTP})
    connect(b, &QRadioButton::toggled, this, [this] { RadioButtonUseMAPIClick(); });
  PanelSMTPSettings = nouveauPanneau(TabSheetEmail, "PanelSMTPSettings", "SMTP settings");
  EditSMTPHost = nouvelEdit(PanelSMTPSettings, "EditSMTPHost", "SMTP Host");
  EditSMTPPort = nouvelEdit(PanelSMTPSettings, "EditSMTPPort", "SMTP Port");
  // Shown only until a record is loaded: the SMTPPort binding then replaces it with the stored
  // text.
  EditSMTPPort->setText("25");
  EditSMTPUsername = nouvelEdit(PanelSMTPSettings, "EditSMTPUsername", "SMTP Username");
  EditSMTPPassword = nouvelEdit(PanelSMTPSettings, "EditSMTPPassword", "SMTP Password");
  // The echo mode changes the display alone. text() still returns the characters typed, so the
  // ordinary text binding below works for this field too.
  EditSMTPPassword->setEchoMode(QLineEdit::Password);
  EditSenderEmail = nouvelEdit(PanelSMTPSettings, "EditSenderEmail", "Sender's email");
  EditSenderName = nouvelEdit(PanelSMTPSettings, "EditSenderName", "Sender's name");
  // These bindings do not look at the sending mode: the SMTP fields are loaded and stored even
  // when the desktop's mail composer is chosen, so switching modes does not lose them.
  lierTexte(f, ES_EMAIL, EditSMTPHost, SETUP_CHAMP(EmailSettings.SMTPHost));
  lierTexte(f, ES_EMAIL, EditSMTPPort, SETUP_CHAMP(EmailSettings.SMTPPort));
  lierTexte(f, ES_EMAIL, EditSMTPUsername, SETUP_CHAMP(EmailSettings.SMTPUsername));
  lierTexte(f, ES_EMAIL, EditSMTPPassword, SETUP_CHAMP(EmailSettings.SMTPPassword));
  lierTexte(f, ES_EMAIL, EditSenderEmail, SETUP_CHAMP(EmailSettings.SenderEmail));
  lierTexte(f, ES_EMAIL, EditSenderName, SETUP_CHAMP(EmailSettings.SenderName));

  // ---- "Personal information"
  EditUserName = nouvelEdit(TabSheetPersonalinformation, "EditUserName", "User name");
  EditUserEmail = nouvelEdit(TabSheetPersonalinformation, "EditUserEmail", "User email");
  EditSailLoftEmail = nouvelEdit(TabSheetPersonalinformation, "EditSailLoftEmail", "Sail-loft email");
  EditCompany = nouvelEdit(TabSheetPersonalinformation, "EditCompany", "Company");
  // The record names the user's fields AgentName and AgentEmail; the captions and the controls say
  // "User".
  lierTexte(f, ES_PERSONAL, EditUserName, SETUP_CHAMP(PersonalInformation.AgentName));
  lierTexte(f, ES_PERSONAL, EditUserEmail, SETUP_CHAMP(PersonalInformation.AgentEmail));
  lierTexte(f, ES_PERSONAL, EditSailLoftEmail, SETUP_CHAMP(PersonalInformation.SailLoftEmail));
  lierTexte(f, ES_PERSONAL, EditCompany, SETUP_CHAMP(PersonalInformation.Company));

  // ---- "Connection"
  QGroupBox* serveur = nouveauPanneau(TabSheetConnection, "GroupBoxBrevixServer", "Brevix online file server");
  disposition(serveur)->addRow(new QLabel("ex: https://myserver.mydomain.com/", serveur));
  EditServerURL = nouvelEdit(serveur, "EditServerURL", "Server URL");
  // Bound as plain text, not through lierDossier, so the address is stored as typed with no
  // delimiter added at its end.
  lierTexte(f, ES_CONNECTION, EditServerURL, SETUP_CHAMP(BrevixConnection.ServerURL));
  CheckBoxDefaultModeIsOnline =
      nouvelleCase(serveur, "CheckBoxDefaultModeIsOnline", "Default mode is \"open online\" / \"publish\"");
  lierCase(f, ES_CONNECTION, CheckBoxDefaultModeIsOnline, SETUP_CHAMP(BrevixConnection.DefaultModeIsOnline));
}

// Refreshes the texts that depend on the record or on the system, as opposed to the values, which
// the bindings load. It can be called again for another record: each text is replaced and the
// configuration list is rebuilt.
void TFormSetupTrimora::chargerLibelles(const t_configRecord& p_config) {
  // Kept for both halves of lierLongueurGrandeSetup. It must be the units of the same record as
  // the captions below, because Apply later reads the fields in this unit.
  f_unitesChargees = p_config.Units;
  const std::string grande = symboleLongueurSetup(p_config.Units.Large);
  LabelReferencePlanHeight->setText(QString::fromStdString("Height (" + grande + "):"));
  LabelReferencePlanGridSize->setText(QString::fromStdString("Grid size (" + grande + "):"));
  LabelRefScalePos->setText(QString::fromStdString("Position X,Y,Z (" + grande + "):"));
  const std::string petite = symboleLongueurSetup(p_config.Units.Small);
  // At least two decimals, whatever the setting says: the default shown below is 0.0002 m, or 0.2
  // mm, which would round to 0 in millimetres with no decimals.
  const int decimalesPetite = decimalesSetup(std::max(2, p_config.Units.DigitsSmall));
  LabelStraightEdgeAccuracyUnit->setText(QString::fromStdString("(" + petite + ")"));
  LabelStraightEdgeAccuracyDefault->setText(QString::fromStdString(
      "(Default: " +
      ValeurToStrUnite(TU_M, p_config.Units.Small, TM_LONGUEUR, 0.0002, decimalesPetite, /*p_echelleLongue=*/false) +
      " " + petite + ")"));
  LabelInfoUseMAPI->setText("(The message opens in your desktop's mail composer with the file attached; you send it from there.)");
  montrerEtatAssociation();
  Label3DConLibraryRegistered->setText(p_config.View3D.TdxInputDLLRegistered
                                           ? "3D mouse service found (spacenavd)."
                                           : "No 3D mouse service found: start spacenavd, then restart the viewer.");
  // Emptied first, or a second load would list the configurations twice. Items follow the order of
  // listConfWindows, so item i is configuration i.
  ComboBoxWindowsConfigurations->clear();
  for (const t_confWindows& c : p_config.listConfWindows)
    ComboBoxWindowsConfigurations->addItem(QString::fromStdString(c.nom));
}

// Asks the system for the current state instead of keeping it, so it can be called at any time: on
// load, and again after a registration attempt. The installed test comes first; when it fails, the
// association itself is not looked up.
void TFormSetupTrimora::montrerEtatAssociation() {
  const bool installe = ProgrammeInstalle();
  // Set in both directions, so a button disabled earlier becomes usable again once the program is
  // found installed.
  ButtonRegisterFileTypes->setEnabled(installe);
  if (!installe)
    LabelFileTypes->setText(QString::fromStdString(TexteResultatAssociation(t_resultatAssociation::NonInstalle)));
  else if (AssociationProjetsEnregistree())
    LabelFileTypes->setText("Project files (.trj) open with this viewer.");
  else
    LabelFileTypes->setText("Project files (.trj) do not open with this viewer.");
}

void TFormSetupTrimora::ButtonRegisterFileTypesClick() {
  // The result is kept because it decides the final text, after the state has been refreshed.
  const t_resultatAssociation r = EnregistrerAssociationProjets(f_rafraichirBureau);
  // Has to come before the result text: it writes to the same label and would erase the message if
  // it ran last. It also brings the button's enabled state up to date.
  montrerEtatAssociation();
  // When the association was already in place, the state sentence just written is enough and
  // stays. For any other result its own text replaces that sentence; with NonInstalle both texts
  // are the same and the button is left disabled.
  if (r != t_resultatAssociation::DejaEnregistree)
    LabelFileTypes->setText(QString::fromStdString(TexteResultatAssociation(r)));
}
