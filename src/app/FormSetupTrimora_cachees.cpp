// The pages and panels the viewer never shows. Their controls still carry their settings,
// so Apply gives those settings back as they were loaded, apart from the normalisations
// of their bindings.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "app/FormSetupTrimora.h"
#include "app/FormSetupTrimora_liaisons.h"
#include "foundation/UnitConversionUnite.h"
#include "platform/text_basics.h"

using namespace setup_liaisons;

namespace {

int decimalesCachees(int32_t p_chiffres) { return std::clamp(p_chiffres, 0, 15); }

// A real whose text is rebuilt by every load: Apply keeps the stored value while the text
// is the one the load produced, so an unedited control never rounds its setting.
template <class A>
void lierReelConserveCachees(TFormSetupTrimora& f, t_etapeSetup e, QLineEdit* c,
                             std::function<std::string(float)> p_afficher,
                             std::function<float(const std::string&)> p_lire, A acces) {
  // The load and the store are two separate std::function objects, so the text is held through a
  // shared pointer that both capture. With a plain string captured by value, the store would
  // compare against its own copy and miss what the load produced. Each call makes a new string, so
  // two controls never share one.
  auto charge = std::make_shared<std::string>();
  f.ajouterLiaison(
      e,
      [c, charge, p_afficher, acces](const t_configRecord& r) {
        *charge = p_afficher(acces(r));
        // The control receives the same string that was just remembered, so an untouched control
        // compares equal at Apply. Any later formatting step must change both, or every Apply
        // would take the control for an edited one.
        setTexte(c, *charge);
      },
      [c, charge, p_lire, acces](t_configRecord& r) {
        // With 1.23456 shown as "1.23", parsing would store 1.23; equal texts skip the parse and
        // keep 1.23456. Retyping the same "1.23" counts as no edit. The remembered text changes
        // only on a load, so after an edit a second Apply parses the same text again and stores
        // the same value.
        if (texte(c) != *charge) acces(r) = p_lire(texte(c));
      });
}

// A fraction shown in percent: empty below the threshold, read back / 100, the default
// when empty or unreadable.
template <class A>
void lierPourcentCachees(TFormSetupTrimora& f, QLineEdit* c, double p_seuilVide, bool p_seuilInclus,
                         float p_defaut, A acces) {
  // The step is fixed to ES_MOULD, so a percent field of another page needs a step parameter
  // first.
  f.ajouterLiaison(
      ES_MOULD,
      [=](const t_configRecord& r) {
        const double v = acces(r);
        // Both tests are negated comparisons, so a NaN setting also shows as empty. The flag
        // decides what the threshold itself does: with threshold 0 and the flag set, 0 is empty;
        // without it, a value equal to the threshold is shown.
        const bool vide = p_seuilInclus ? !(v > p_seuilVide) : !(v >= p_seuilVide);
        setTexte(c, vide ? std::string() : texteGeneral(v * 100));
      },
      [=](t_configRecord& r) {
        const std::string t = Trim(texte(c));
        // NaN serves as the "no number" answer because every ordinary number, 0 and negatives
        // included, can be a typed value. "12.5" is stored as 0.125, while an empty text stores
        // p_defaut. A setting hidden as empty therefore comes back as the default and not as its
        // old value: with a default of -0.01, a loaded -0.5 returns as -0.01.
        const float v = lireReel(t, std::numeric_limits<float>::quiet_NaN());
        acces(r) = std::isnan(v) ? p_defaut : float(double(v) / 100);
      });
}

}  // namespace

// Needs the TabSheet pages to exist already, since they are the parents of the controls made here.
// Each control is paired with a load and a store through ajouterLiaison, directly or by way of a
// helper. The lambdas keep raw control pointers and sometimes this, so they may run only while the
// window and its controls live. Calling the method twice would bind every setting twice.
void TFormSetupTrimora::construirePagesCachees() {
  TFormSetupTrimora& f = *this;

  // ---- "Paths"
  QWidget* chemins = TabSheetPath;
  // Pairs a control name with a pointer to a string member of the Paths record, so one loop can
  // create and bind a whole family of fields. The two tables below differ only in the helper that
  // binds them.
  struct t_texteCache {
    const char* nom;
    std::string t_configRecord_Paths::*champ;
  };
  for (const t_texteCache& t : std::initializer_list<t_texteCache>{
           {"EditPanelEditor", &t_configRecord_Paths::PanelEditor},
           {"EditPlexaroFile", &t_configRecord_Paths::PlexaroFile},
           {"EditMaterialsFile", &t_configRecord_Paths::MaterialsFile},
           {"EditBattenLengthsFile", &t_configRecord_Paths::BattenLengthsFile},
           {"EditProductionDetailsTemplatesFile", &t_configRecord_Paths::ProductionDetailsTemplatesFile},
           {"EditFibresFile", &t_configRecord_Paths::FibresFile},
           {"EditStringerHeadFibresMixFile", &t_configRecord_Paths::StringerHeadFibresMixFile},
           {"EditFSILibraryFile", &t_configRecord_Paths::FSILibraryFile},
           {"EditDefaultPanelExportSettingsFile", &t_configRecord_Paths::DefaultPanelExportSettingsFile},
           {"EditDefaultVariablesListFile", &t_configRecord_Paths::DefaultVariablesListFile},
           {"EditDefaultRigNamesListFile", &t_configRecord_Paths::DefaultRigNamesListFile},
           {"EditTapesFile", &t_configRecord_Paths::TapesFile}}) {
    // The loop variable refers to a table that is gone once the loop ends, while the binding lives
    // as long as the window. The member pointer is therefore copied out and captured by value.
    auto champ = t.champ;
    // Adding 4 to the name skips "Edit", so "EditTapesFile" gets the label "TapesFile"; every name
    // in these two tables must begin with that prefix. The generic accessor serves both
    // directions: it yields a const reference for the load and a writable one for the store.
    lierTexte(f, ES_PATHS, nouvelEdit(chemins, t.nom, t.nom + 4),
              [champ](auto& c) -> auto& { return c.Paths.*champ; });
  }
  // Folders, kept apart from the files above because they are bound with lierDossier. A new entry
  // has to go into the table that matches its kind.
  for (const t_texteCache& t : std::initializer_list<t_texteCache>{
           {"EditMRulesPath", &t_configRecord_Paths::MRulesPath},
           {"EditERulesPath", &t_configRecord_Paths::ERulesPath},
           {"EditModelsPath", &t_configRecord_Paths::ModelsPath},
           {"EditProjectsPath", &t_configRecord_Paths::ProjectsPath},
           {"EditGlobalLayoutPath", &t_configRecord_Paths::GlobalLayoutPath},
           {"EditBattensLayoutPath", &t_configRecord_Paths::BattensLayoutPath},
           {"EditSeamsLayoutPath", &t_configRecord_Paths::SeamsLayoutPath},
           {"EditPatchesLayoutPath", &t_configRecord_Paths::PatchesLayoutPath},
           {"EditThreadsLayoutPath", &t_configRecord_Paths::ThreadsLayoutPath},
           {"EditDetailsLayoutPath", &t_configRecord_Paths::DetailsLayoutPath},
           {"EditProductionDetailsLayoutPath", &t_configRecord_Paths::ProductionDetailsLayoutPath},
           {"EditRigGroupsPath", &t_configRecord_Paths::RigGroupsPath},
           {"EditExportedFilesPath", &t_configRecord_Paths::ExportedFilesPath},
           {"EditTempFolder", &t_configRecord_Paths::TempFolder},
           {"EditFSIToolsFolder", &t_configRecord_Paths::FSIToolsFolder},
           {"EditDXFLogosFolder", &t_configRecord_Paths::DXFLogosFolder}}) {
    auto champ = t.champ;
    lierDossier(f, ES_PATHS, nouvelEdit(chemins, t.nom, t.nom + 4),
                [champ](auto& c) -> auto& { return c.Paths.*champ; });
  }
  QLineEdit* fsiTemp = nouvelEdit(chemins, "EditFSITempFolder", "FSITempFolder");
  // Bound by hand: the load shows the folder as recorded, and only the store trims it and passes
  // it through dossierAvecDelimiteur. Trimming comes first so that blanks typed after the path do
  // not end up in front of what that call may add.
  ajouterLiaison(
      ES_PATHS, [fsiTemp](const t_configRecord& r) { setTexte(fsiTemp, r.Paths.FSITempFolder); },
      [fsiTemp](t_configRecord& r) { r.Paths.FSITempFolder = dossierAvecDelimiteur(Trim(texte(fsiTemp))); });
  lierCase(f, ES_PATHS,
           nouvelleCase(chemins, "CheckBoxDefaultExportPathIsProjectFolder", "Default export path is project folder"),
           SETUP_CHAMP(Paths.DefaultExportPathIsProjectFolder));
  // The box sits on the paths page but is stored in the ES_STRINGVIZAD step. The step given to the
  // binding, not the parent widget, decides when Apply writes a control.
  lierCase(f, ES_STRINGVIZAD, nouvelleCase(chemins, "CheckBoxFibreFileWithResinRatio", "Fibre file with resin ratio"),
           SETUP_CHAMP(StringVizad.FibreFileWithResinRatio));
  QLineEdit* denier = nouvelEdit(chemins, "EditFibreFileMinimumDenierValue", "Minimum denier value");
  ajouterLiaison(
      ES_STRINGVIZAD,
      [denier](const t_configRecord& r) {
        // This field does not go through lierReelConserveCachees: Apply always parses the text, so
        // a value with more digits than the text shows comes back as displayed. Unreadable text
        // stores 100.
        setTexte(denier, ReelToStrChiffres(3, false, 4, r.StringVizad.FibreFileMinimumDenierValue, -1, -1,
                                           /*p_echelleLongue=*/false, /*p_supprimerZeros=*/true));
      },
      [denier](t_configRecord& r) { r.StringVizad.FibreFileMinimumDenierValue = lireReel(texte(denier), 100.f); });

  // ---- "Misc.", its hidden panels
  PanelMiscAutres = nouveauPanneau(TabSheetMisc, "PanelMiscAutres", "Options:");
  QWidget* m = PanelMiscAutres;
  // Same idea as the paths table, for boolean members of the Misc record. The "Windows && Menus"
  // section reuses it, since its boxes are also Misc members.
  struct t_caseCachee {
    const char* nom;
    bool t_configRecord_Misc::*champ;
  };
  for (const t_caseCachee& c : std::initializer_list<t_caseCachee>{
           {"CheckBoxAutoSaveVizad", &t_configRecord_Misc::AutoSaveVizad},
           {"CheckBoxAutoSaveRig", &t_configRecord_Misc::AutoSaveRig},
           {"CheckBoxAutoSaveRigIncludeMeshes", &t_configRecord_Misc::AutoSaveRigIncludeMeshes},
           {"CheckBoxShowTrmO", &t_configRecord_Misc::ShowTrmO},
           {"CheckBoxUndo", &t_configRecord_Misc::Undo},
           {"CheckBoxExportDatFibDescriptionFile", &t_configRecord_Misc::ExportDatFibDescriptionFile},
           {"CheckBoxCheckVariablesBeforePanelExport", &t_configRecord_Misc::CheckVariablesBeforePanelExport},
           {"CheckBoxCheckBroadseamsBeforePanelExport", &t_configRecord_Misc::CheckBroadseamsBeforePanelExport},
           {"CheckBoxCheckSlidesPosBeforePanelExport", &t_configRecord_Misc::CheckSlidesPosBeforePanelExport},
           {"CheckBoxCheckSymmetryBeforePanelExport", &t_configRecord_Misc::CheckSymmetryBeforePanelExport},
           {"CheckBoxCheckSeamsOrientationBeforePanelExport",
            &t_configRecord_Misc::CheckSeamsOrientationBeforePanelExport},
           {"CheckBoxCheckFullBattensLeechExtDistance",
            &t_configRecord_Misc::CheckFullBattensLeechExtDistanceToLuffAttachmentsBeforePanelExport},
           {"CheckBoxVPNFileSaving", &t_configRecord_Misc::VPNFileSaving},
           {"CheckBoxFileSavingCompatibilityMode", &t_configRecord_Misc::FileSavingCompatibilityMode},
           {"CheckBoxProposeSavePrintoutWhenSaveSail", &t_configRecord_Misc::ProposeSavePrintoutWhenSaveSail},
           {"CheckBoxLockFilesWhenOpened", &t_configRecord_Misc::LockFilesWhenOpened},
           {"CheckBoxAutoLoadVizadIfTwzFileFound", &t_configRecord_Misc::AutoLoadVizadIfTwzFileFound},
           {"CheckBoxAlwaysSaveRelativeFilePathsInTwzFiles",
            &t_configRecord_Misc::AlwaysSaveRelativeFilePathsInTwzFiles},
           {"CheckBoxAutoSaveTwzFile", &t_configRecord_Misc::AutoSaveTwzFile},
           {"CheckBoxPrintoutDateIsPresentDay", &t_configRecord_Misc::PrintoutDateIsPresentDay},
           {"CheckBoxPrintoutUseDefaultPrinterDefinition", &t_configRecord_Misc::PrintoutUseDefaultPrinterDefinition},
           {"CheckBoxPrintOutAskCleanIfNewFilename", &t_configRecord_Misc::PrintOutAskCleanIfNewFilename},
           {"CheckBoxShowMemoryUsageInformation", &t_configRecord_Misc::ShowMemoryUsageInformation},
           {"CheckBoxRigTreeViewExpandNodesThatContainVizad",
            &t_configRecord_Misc::RigTreeViewExpandNodesThatContainVizad},
           {"CheckBoxBackUpSettingsInRegistry", &t_configRecord_Misc::BackUpSettingsInRegistry}}) {
    auto champ = c.champ;
    // Adding 8 skips "CheckBox", so "CheckBoxUndo" is labelled "Undo". The label comes from the
    // control name and not from the member, which matters where the two differ, as with
    // CheckBoxCheckFullBattensLeechExtDistance and its longer member name.
    lierCase(f, ES_MISC, nouvelleCase(m, c.nom, c.nom + 8), [champ](auto& r) -> auto& { return r.Misc.*champ; });
  }
  lierSpin(f, ES_MISC, nouveauSpin(m, "SpinEditAutoSaveTimeInterval", "Auto save interval", 30, 1000),
           SETUP_CHAMP(Misc.AutoSaveTimeInterval));
  lierSpin(f, ES_MISC, nouveauSpin(m, "SpinEditRecentFilesNumber", "Recent files", 0, 50),
           SETUP_CHAMP(Misc.RecentFilesNumber));
  lierSpin(f, ES_MISC, nouveauSpin(m, "SpinEditUndoLevel", "Undo levels", 0, 1000), SETUP_CHAMP(Misc.UndoLevel));
  // The setting is bound to the position in the list, not to the text, so the order of the entries
  // belongs to the stored format. Inserting or moving an entry would change what existing settings
  // mean; the same goes for the other lists bound with lierIndex.
  lierIndex(f, ES_MISC, nouvelleListe(m, "ComboBoxCSVFileExportSeparator", "CSV separator", {";", ","}),
            SETUP_CHAMP(Misc.CSVFileExportSeparator));
  lierIndex(f, ES_MISC,
            nouvelleListe(m, "ComboBoxTrdOrDesPublicFilesSavingMode", "Public files",
                          {"Save in \"private mode\"", "Save in \"public mode\"", "Ask"}),
            SETUP_CHAMP(Misc.TrdOrDesPublicFilesSavingMode));
  lierIndex(f, ES_MISC,
            nouvelleListe(m, "ComboBoxReelTypeFile", "Real type",
                          {"Single   (32bits)", "Double   (64bits)", "Extended (80bits)"}),
            SETUP_CHAMP(Misc.ReelTypeFile));
  lierReelFixe(f, ES_MISC, nouvelEdit(m, "EditPrintoutDrawingScale", "Drawing scale"), 2, 3, 1.f,
               SETUP_CHAMP(Misc.PrintoutDrawingScale));
  lierReelFixe(f, ES_MISC, nouvelEdit(m, "EditPrintoutFontScale", "Font scale"), 2, 3, 1.f,
               SETUP_CHAMP(Misc.PrintoutFontScale));
  QComboBox* separateur = nouvelleListe(m, "ComboBoxSailIdentSeparator", "Sail ident separator", {"/", "_"}, true);
  ajouterLiaison(
      ES_MISC,
      [separateur](const t_configRecord& r) {
        // The selection is dropped before the text is set, because changing the index of an
        // editable QComboBox also rewrites its edit text. In the other order the separator just
        // loaded would be erased.
        separateur->setCurrentIndex(-1);
        separateur->setEditText(QString::fromStdString(r.Misc.SailIdentSeparator));
      },
      [separateur](t_configRecord& r) {
        // Reads the edit text and not the index, so a separator outside the two entries, such as
        // "-", survives. An empty text, or one made only of blanks, is stored as "/".
        const std::string t = Trim(separateur->currentText().toStdString());
        r.Misc.SailIdentSeparator = t.empty() ? "/" : t;
      });
  // The thumbnail's settings.
  lierReelFixe(f, ES_THUMBNAIL, nouvelEdit(m, "EditThumbNailLineWidth", "Thumbnail line width"), 2, 3, 0.75f,
               SETUP_CHAMP(ThumbNail.View3DLineWidth));
  QFrame* vignette = creerPastille(m, "ShapeThumbNailBgColor");
  disposition(m)->addRow("Thumbnail background color:", vignette);
  // The thumbnail controls live in the "Misc." panel, yet they are stored in the ES_THUMBNAIL
  // step, after the units and the 3D view.
  lierPastille(f, ES_THUMBNAIL, vignette, SETUP_CHAMP(ThumbNail.View3DBackGroundColor));

  // ---- "3D View", the hidden "Reference scale:" panel
  PanelReferenceScale = nouveauPanneau(TabSheetView3D, "PanelReferenceScale", "Reference scale:");
  lierTexte(f, ES_VIEW3D, nouvelEdit(PanelReferenceScale, "EditRefScaleModelFilename", "Model"),
            SETUP_CHAMP(View3D.RefScaleModelFilename));
  LabelRefScalePos = new QLabel(PanelReferenceScale);
  LabelRefScalePos->setObjectName("LabelRefScalePos");
  disposition(PanelReferenceScale)->addRow(LabelRefScalePos);
  // The three member tables and kAxes are read with the same index in the loop below, so each must
  // stay in X, Y, Z order; a swapped entry would show one axis under another's name.
  float t_configRecord_View3D::*const positions[3] = {&t_configRecord_View3D::RefScalePosX,
                                                      &t_configRecord_View3D::RefScalePosY,
                                                      &t_configRecord_View3D::RefScalePosZ};
  float t_configRecord_View3D::*const rotations[3] = {&t_configRecord_View3D::RefScaleRotX,
                                                      &t_configRecord_View3D::RefScaleRotY,
                                                      &t_configRecord_View3D::RefScaleRotZ};
  float t_configRecord_View3D::*const echelles[3] = {&t_configRecord_View3D::RefScaleMultX,
                                                     &t_configRecord_View3D::RefScaleMultY,
                                                     &t_configRecord_View3D::RefScaleMultZ};
  static const char* const kAxes[3] = {"X", "Y", "Z"};
  // Reads f_unitesChargees each time it formats, not when the binding is made, so the digits
  // follow every load. A load must therefore fill that record before it runs the bindings.
  // Rotations and scales share this format because they are not lengths and need no unit
  // conversion.
  auto nombre = [this](float v) { return texteFixe(v, decimalesCachees(f_unitesChargees.DigitsLarge)); };
  for (size_t i = 0; i < 3; ++i) {
    EditRefScalePos[i] =
        nouvelEdit(PanelReferenceScale, (std::string("EditRefScalePos") + kAxes[i]).c_str(), kAxes[i]);
    // Only the first of the three fields carries the row caption; the other two pass an empty one.
    EditRefScaleRot[i] = nouvelEdit(PanelReferenceScale, (std::string("EditRefScaleRot") + kAxes[i]).c_str(),
                                    i == 0 ? "Rotation X,Y,Z (°):" : "");
    EditRefScaleMult[i] = nouvelEdit(PanelReferenceScale, (std::string("EditRefScaleMult") + kAxes[i]).c_str(),
                                     i == 0 ? "Scale X,Y,Z:" : "");
    // Copied into locals so that the accessors below can capture the member pointers by value; the
    // tables they come from end with this method.
    auto pos = positions[i], rot = rotations[i], mult = echelles[i];
    // Positions are held in metres and shown in the large length unit. Showing and reading both
    // use f_unitesChargees, which matters because Apply runs ES_UNITS before ES_VIEW3D: by then
    // f_config may already hold a newly chosen unit. A text shown in millimetres as 1500 would be
    // read as 1500 metres if the new unit were used.
    lierReelConserveCachees(
        f, ES_VIEW3D, EditRefScalePos[i],
        [this](float v) {
          return ValeurToStrUnite(TU_M, f_unitesChargees.Large, TM_LONGUEUR, v,
                                  decimalesCachees(f_unitesChargees.DigitsLarge), /*p_echelleLongue=*/false);
        },
        [this](const std::string& t) { return StrToValeurUnite(t, TU_M, f_unitesChargees.Large, TM_LONGUEUR, 0.f); },
        [pos](auto& c) -> auto& { return c.View3D.*pos; });
    lierReelConserveCachees(
        f, ES_VIEW3D, EditRefScaleRot[i], nombre, [](const std::string& t) { return lireReel(t, 0.f); },
        [rot](auto& c) -> auto& { return c.View3D.*rot; });
    // Unreadable text falls back to 1 here, and to 0 for positions and rotations, so a bad entry
    // leaves the scale model neither moved, turned nor resized on that axis. A fallback of 0 would
    // flatten it.
    lierReelConserveCachees(
        f, ES_VIEW3D, EditRefScaleMult[i], nombre, [](const std::string& t) { return lireReel(t, 1.f); },
        [mult](auto& c) -> auto& { return c.View3D.*mult; });
  }

  // ---- "Windows && Menus"
  QWidget* w = TabSheetWindows;
  for (const t_caseCachee& c : std::initializer_list<t_caseCachee>{
           {"CheckBoxShowLoadAndSaveToolbar", &t_configRecord_Misc::ShowLoadAndSaveToolbar},
           {"CheckBoxShowLabelsForNewOpenSaveButtons", &t_configRecord_Misc::ShowLabelsForNewOpenSaveButtons},
           {"CheckBoxShowPanelLayoutButton", &t_configRecord_Misc::ShowPanelLayoutButton},
           {"CheckBoxShowExportPanelsButton", &t_configRecord_Misc::ShowExportPanelsButton},
           {"CheckBoxOpenedActionToolbar", &t_configRecord_Misc::OpenedActionToolbar},
           {"CheckBoxActionToolbarAlwaysOnTop", &t_configRecord_Misc::ActionToolbarAlwaysOnTop},
           {"CheckBoxFibreScriptsToolbarAlwaysOnTop", &t_configRecord_Misc::FibreScriptsToolbarAlwaysOnTop},
           {"CheckBoxShortcutsToolbarAlwaysOnTop", &t_configRecord_Misc::ShortcutsToolbarAlwaysOnTop},
           {"CheckBoxGroupOutlineProfilesBroadseamsWindows",
            &t_configRecord_Misc::GroupOutlineProfilesBroadseamsWindows}}) {
    auto champ = c.champ;
    // These boxes write Misc members, but in the ES_WINDOWS step, which comes well after ES_MISC.
    lierCase(f, ES_WINDOWS, nouvelleCase(w, c.nom, c.nom + 8), [champ](auto& r) -> auto& { return r.Misc.*champ; });
  }
  lierSpin(f, ES_WINDOWS, nouveauSpin(w, "SpinEditMainWindowBottomMargin", "Main window bottom margin", -5, 20),
           SETUP_CHAMP(Misc.MainWindowBottomMargin));
  lierCase(f, ES_WINDOWS, nouvelleCase(w, "CheckBoxRestoreActiveSteps", "Restore active steps"),
           SETUP_CHAMP(TrmActions.RestoreActiveSteps));
  RadioButtonResetWindowsPositions = nouveauRadio(w, "RadioButtonResetWindowsPositions", "Reset windows positions");
  RadioButtonSaveWindowsPositions = nouveauRadio(w, "RadioButtonSaveWindowsPositions", "Save windows positions");
  RadioButtonLoadWindowsPositions = nouveauRadio(w, "RadioButtonLoadWindowsPositions", "Load windows positions");
  ComboBoxWindowsConfigurations = nouvelleListe(w, "ComboBoxWindowsConfigurations", "Configuration", {}, true);
  // Stored by Apply's window-position step; loading only.
  ajouterLiaison(
      ES_WINDOWS,
      [this](const t_configRecord& r) {
        const std::array<QRadioButton*, 3> radios = {
            RadioButtonResetWindowsPositions, RadioButtonSaveWindowsPositions, RadioButtonLoadWindowsPositions};
        // Only the reset state is a stored flag; the other two follow from whether a configuration
        // name is present. With no flag and both names empty, all three are off; with both names
        // filled, the save and load states are both on.
        const std::array<bool, 3> etats = {r.confWindows.reset, !r.confWindows.saveConfigInto.empty(),
                                           !r.confWindows.loadConfigFrom.empty()};
        for (size_t i = 0; i < 3; ++i) {
          // An auto-exclusive radio button that is checked refuses to be unchecked by code, and
          // checking one clears its siblings. Switching the property off around the change lets
          // the buttons show exactly the three states, all off included. Switching it back on
          // restores normal clicking without altering the checks.
          radios[i]->setAutoExclusive(false);
          radios[i]->setChecked(etats[i]);
          radios[i]->setAutoExclusive(true);
        }
        // One field serves both names, and the name to save into wins when both are present. With
        // neither, the reference falls on the empty loadConfigFrom and the field is cleared.
        const std::string& nom =
            r.confWindows.saveConfigInto.empty() ? r.confWindows.loadConfigFrom : r.confWindows.saveConfigInto;
        ComboBoxWindowsConfigurations->setCurrentIndex(-1);
        ComboBoxWindowsConfigurations->setEditText(QString::fromStdString(nom));
      },
      [](t_configRecord&) {});

  // ---- "Mould && Layouts "
  QWidget* moule = TabSheetPanelMouldAndLayout;
  ComboBoxDefaultMeshingMethodSeamLayout =
      nouvelleListe(moule, "ComboBoxDefaultMeshingMethodSeamLayout", "Default meshing method (seams)", {});
  ComboBoxDefaultMeshingMethodPatchLayout =
      nouvelleListe(moule, "ComboBoxDefaultMeshingMethodPatchLayout", "Default meshing method (patches)", {});
  // A method outside the list leaves the creation default selected.
  for (auto [liste, champ] : {std::pair{ComboBoxDefaultMeshingMethodSeamLayout,
                                        &t_configRecord_PanelLayout::DefaultMeshingMethodSeamLayout},
                              std::pair{ComboBoxDefaultMeshingMethodPatchLayout,
                                        &t_configRecord_PanelLayout::DefaultMeshingMethodPatchLayout}}) {
    // A lambda cannot capture structured bindings in C++17, so both are copied into ordinary
    // locals first. The copies also outlive the loop's temporary list.
    QComboBox* l = liste;
    auto c = champ;
    ajouterLiaison(
        ES_MOULD,
        [l, c](const t_configRecord& r) {
          const int v = r.PanelLayout.*c;
          // Values 0 to 4 are list positions, so the limit of 5 has to follow the number of
          // methods in the list. Another value, such as 7, does not move the selection, and Apply
          // then stores the row that is still selected.
          if (v >= 0 && v < 5) l->setCurrentIndex(v);
        },
        [l, c](t_configRecord& r) {
          // With nothing selected the index is -1; the record then keeps its method and does not
          // receive -1.
          if (l->currentIndex() >= 0) r.PanelLayout.*c = l->currentIndex();
        });
  }
  // The threshold lies just below zero and is itself shown, so a density of 0 appears as a number
  // while the default of -0.01 appears as empty. Emptying the field gives -0.01 back, so "no
  // minimum entered" survives a load and an Apply; 0.25 is shown as 25.
  lierPourcentCachees(f, nouvelEdit(moule, "EditMinimumMeshDensity", "Minimum mesh density (%)"), -0.000001,
                      /*p_seuilInclus=*/false, -0.01f, SETUP_CHAMP(PanelLayout.MinimumMeshDensity));
  lierPourcentCachees(f, nouvelEdit(moule, "EditMaximumMeshDensity", "Maximum mesh density (%)"), -0.000001,
                      /*p_seuilInclus=*/false, -0.01f, SETUP_CHAMP(PanelLayout.MaximumMeshDensity));
  EditStraightEdgeAccuracy = nouvelEdit(moule, "EditStraightEdgeAccuracy", "Straight edge accuracy");
  LabelStraightEdgeAccuracyUnit = new QLabel(moule);
  LabelStraightEdgeAccuracyUnit->setObjectName("LabelStraightEdgeAccuracyUnit");
  LabelStraightEdgeAccuracyDefault = new QLabel(moule);
  LabelStraightEdgeAccuracyDefault->setObjectName("LabelStraightEdgeAccuracyDefault");
  disposition(moule)->addRow(LabelStraightEdgeAccuracyUnit, LabelStraightEdgeAccuracyDefault);
  lierReelConserveCachees(
      f, ES_MOULD, EditStraightEdgeAccuracy,
      [this](float v) {
        // At least two decimals are used whatever the units ask for, because the usual values are
        // tiny: 0.0002 m is 0.2 mm and would show as 0 without decimals. A setting of 0 digits
        // gives 2, 4 stays 4, and 40 is cut to 15.
        return ValeurToStrUnite(TU_M, f_unitesChargees.Small, TM_LONGUEUR, v,
                                decimalesCachees(std::max(2, f_unitesChargees.DigitsSmall)),
                                /*p_echelleLongue=*/false);
      },
      [this](const std::string& t) {
        // Read in the small unit of the last load, for the same reason as the reference positions:
        // ES_UNITS has already run by ES_MOULD. Text that cannot be read falls back to 0.0002.
        return StrToValeurUnite(t, TU_M, f_unitesChargees.Small, TM_LONGUEUR, 0.0002f);
      },
      SETUP_CHAMP(PanelLayout.StraightEdgeAccuracy));
  lierCase(f, ES_MOULD, nouvelleCase(moule, "CheckBoxDisplayBroadseamsOnZoneSeams", "Display broadseams on zone seams"),
           SETUP_CHAMP(PanelLayout.DisplayBroadseamsOnZoneSeams));
  QRadioButton* moitie = nouveauRadio(moule, "RadioButtonSymSailHalf", "half of the sail (folded sail)");
  QRadioButton* entiere = nouveauRadio(moule, "RadioButtonSymSailEntire", "the entire sail (sail not folded)");
  ajouterLiaison(
      ES_MOULD,
      [moitie, entiere](const t_configRecord& r) {
        const int v = r.BroadseamsWindow.LeechBeforeBroadseamingSymSailCalcMode;
        // Exclusivity is off while both states are set, so a mode other than 0 or 1 can leave both
        // buttons unchecked. The store looks only at the "half" button, so such a mode, say 3,
        // comes back as 0.
        for (QRadioButton* b : {moitie, entiere}) b->setAutoExclusive(false);
        moitie->setChecked(v == 1);
        entiere->setChecked(v == 0);
        for (QRadioButton* b : {moitie, entiere}) b->setAutoExclusive(true);
      },
      [moitie](t_configRecord& r) { r.BroadseamsWindow.LeechBeforeBroadseamingSymSailCalcMode = moitie->isChecked() ? 1 : 0; });
  QCheckBox* standard = nouvelleCase(moule, "CheckBoxBroadseamsStandard", "Standard");
  QCheckBox* alternative = nouvelleCase(moule, "CheckBoxBroadseamsAlternative", "Alternative broadseam analysis");
  ajouterLiaison(
      ES_MOULD,
      [standard, alternative](const t_configRecord& r) {
        const int v = r.BroadseamsWindow.DisplayWindowMode;
        // Mode 0 means both analyses, 1 the standard one alone and 2 the alternative alone. Any
        // other mode leaves both boxes unchecked.
        standard->setChecked(v == 0 || v == 1);
        alternative->setChecked(v == 0 || v == 2);
      },
      [standard, alternative](t_configRecord& r) {
        const bool s = standard->isChecked(), a = alternative->isChecked();
        // The inverse of the load: both checked gives 0, the alternative alone 2, the standard
        // alone 1. With neither checked the result is also 1, so an unknown mode such as 7 becomes
        // 1 after Apply.
        r.BroadseamsWindow.DisplayWindowMode = s && a ? 0 : (a ? 2 : 1);
      });
  // Here the threshold 0 itself counts as empty, unlike the densities: a ratio of 0 or below shows
  // nothing and is stored as -1. A ratio of 0.4 is shown as 40 and read back as 0.4.
  lierPourcentCachees(f, nouvelEdit(moule, "EditLimiteLargeurPanneauRatioCorde", "Panel width limit (%)"), 0,
                      /*p_seuilInclus=*/true, -1.f,
                      SETUP_CHAMP(BroadseamsWindow.AfterBroadseamingLimiteLargeurPanneauRatioCorde));
  lierIndex(f, ES_MOULD,
            nouvelleListe(moule, "ComboBoxMouldSurfaceMode", "Mould surface mode",
                          {"0: Default", "1: VertRepartitionAndProfil", "2: Triangles", "3: Patches outline",
                           "4: Normals"}),
            SETUP_CHAMP(Admin.MouldSurfaceMode));
  QComboBox* courbures = nouvelleListe(
      moule, "ComboBoxModeCouleurCourbures", "Curvature colours",
      {"Blue -> Cyan -> Green -> Yellow -> Red", "Green -> Blue -> Red",
       "Red -> Yellow -> Green -> Cyan -> Blue -> Violet -> Red", "Red -> Yellow -> Green -> Cyan -> Blue -> Violet",
       "Black - > Blue -> Green -> Yellow -> Red -> Violet -> White"});
  ajouterLiaison(
      ES_MOULD,
      [courbures](const t_configRecord& r) {
        const int v = r.View3D.ModeCouleurAffichageCourburesGauss;
        // A mode outside the list clears the selection, where QComboBox reports -1. The store
        // turns that into 4, the last entry, so a loaded 9 comes back as 4; the number must follow
        // if the entries change.
        courbures->setCurrentIndex(v >= 0 && v < courbures->count() ? v : -1);
      },
      [courbures](t_configRecord& r) {
        r.View3D.ModeCouleurAffichageCourburesGauss = courbures->currentIndex() >= 0 ? courbures->currentIndex() : 4;
      });
  QGroupBox* association = nouveauPanneau(moule, "RadioGroupSailGeometryAssociation", "Sail geometry association");
  lierRadios(f, ES_MOULD,
             {nouveauRadio(association, "RadioButtonScaleAndSetPosition",
                           "Scale and set position of the sail geometry to fit all the attachment points"),
              nouveauRadio(association, "RadioButtonSetPositionOnly",
                           "Set position of the sail without changing the sail measurements")},
             SETUP_CHAMP(Misc.DefaultSailGeometryAssociationMode));
  lierCase(f, ES_MOULD,
           nouvelleCase(moule, "CheckBoxDisplayWarningIfSailGeoHeadParamsDiffer",
                        "Display warning if sail geometry head parameters differ"),
           SETUP_CHAMP(Misc.DisplayWarningIfSailGeoHeadParamsDiffer));
  lierCase(f, ES_MOULD,
           nouvelleCase(moule, "CheckBoxShowSailMeasurementsChangedWarningIn3DView",
                        "Show sail measurements changed warning in 3D view"),
           SETUP_CHAMP(Misc.ShowSailMeasurementsChangedWarningIn3DView));

  // ---- "Excel settings": the setting list only; its editor is not part of the viewer.
  ComboBoxExcelSettings = nouvelleListe(TabSheetExcelSettings, "ComboBoxExcelSettings", "Setting", {});

  // ---- "Kwo online services"
  QWidget* kwo = TabSheetKwoOnlineServices;
  lierTexte(f, ES_KWO, nouvelEdit(kwo, "EditKwoHost", "Host"), SETUP_CHAMP(KwoOnlineServices.Host));
  lierTexte(f, ES_KWO, nouvelEdit(kwo, "EditKwoUsername", "User name"), SETUP_CHAMP(KwoOnlineServices.Username));
  QLineEdit* motDePasse = nouvelEdit(kwo, "EditKwoPassword", "Password");
  // Password echo changes only what is drawn; the line edit's text still holds the real
  // characters, so the binding below works as for any other field.
  motDePasse->setEchoMode(QLineEdit::Password);
  lierTexte(f, ES_KWO, motDePasse, SETUP_CHAMP(KwoOnlineServices.Password));

  // ---- "Third party tools": the viewer's software object enables neither interface, so
  // both boxes show unchecked and their settings are left alone.
  nouvelleCase(TabSheetThirdPartyTools, "CheckBoxFanlowActive", "Active");
  nouvelleCase(TabSheetThirdPartyTools, "CheckBoxZeltActive", "Active");

  // ---- "Veloscan"
  lierCase(f, ES_VELOSCAN,
           nouvelleCase(TabSheetVeloscan, "CheckBoxShowDialogForEachImportedVeloscanSituation",
                        "Show dialog for each imported situation"),
           SETUP_CHAMP(Veloscan.ShowDialogForEachImportedVeloscanSituation));
  // Both files are members of the Paths record but are written in the ES_VELOSCAN step, after the
  // other paths.
  lierTexte(f, ES_VELOSCAN, nouvelEdit(TabSheetVeloscan, "EditQzXMLFile", "XML file"), SETUP_CHAMP(Paths.QzXMLFile));
  lierTexte(f, ES_VELOSCAN, nouvelEdit(TabSheetVeloscan, "EditQzPictureFile", "Picture file"),
            SETUP_CHAMP(Paths.QzPictureFile));

  // ---- "Default values"
  QComboBox* amure = nouvelleListe(TabSheetBrevixDefaultValues, "ComboBoxGenoaTackRef", "Genoa tack reference",
                                   {"", "Tack attachment", "Forestay deck attachment"});
  ajouterLiaison(
      ES_DEFAULTVALUES,
      [amure](const t_configRecord& r) {
        // The list is shifted by one to make room for the blank entry: -1 selects the blank, 0
        // "Tack attachment" and 1 "Forestay deck attachment". The sum is done in 64 bits so that
        // the largest 32-bit value cannot overflow. A reference of 5 gives 6, outside the list,
        // and clears the selection; the store's lower bound of -1 then turns both the blank and no
        // selection into -1.
        const int64_t i = int64_t(r.BrevixDefaultValues.GenoaTackRef) + 1;
        amure->setCurrentIndex(i >= 0 && i < amure->count() ? int(i) : -1);
      },
      [amure](t_configRecord& r) { r.BrevixDefaultValues.GenoaTackRef = std::max(amure->currentIndex() - 1, -1); });

  // ---- "Database"
  lierTexte(f, ES_DATABASE, nouvelEdit(TabSheetTrmDB, "EditDefaultAlias", "Default alias"),
            SETUP_CHAMP(TrimoraRemoteDataBase.DefaultAlias));
  lierTexte(f, ES_DATABASE, nouvelEdit(TabSheetTrmDB, "EditDriver", "Driver"), SETUP_CHAMP(TrimoraRemoteDataBase.Driver));
  lierCase(f, ES_DATABASE, nouvelleCase(TabSheetTrmDB, "CheckBoxDataBaseActive", "Active"),
           SETUP_CHAMP(TrimoraRemoteDataBase.Active));
}
