/*
 * Keeps one table of the program's windows, each row holding a class name, a caption, a factory
 * and the single instance once it is made. Start-up creates the flagged rows in table order and
 * the getters create a missing window on first call; both go through creer, which records the
 * order so that LibererFenetres can delete in reverse. The FormXxx accessors only look up what
 * exists. All of this works on shared globals without locking and builds widgets, so calls belong
 * on the GUI thread.
 */
#include "app/viewer_windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <exception>
#include <memory>
#include <utility>

#include "app/FormAbout.h"
#include "app/FormAssociatedInformation.h"
#include "app/FormPresentationProperties.h"
#include "app/FormConsole.h"
#include "app/FormSetupTrimora.h"
#include "app/UnitTrimoraProjectViewer.h"
#include "config/UnitTrimoraSoftware.h"
#include "config/hote_logiciel.h"
#include "online/UnitKSoftwareRepository.h"
#include "platform/dialogs.h"
#include "report/window/UnitFormFabricSheet.h"
#include "report/window/UnitFormProductionDetailsTemplateEditor.h"
#include "report/window/UnitKEditReportStyle.h"
#include "report/window/UnitKEditStyle.h"
#include "report/window/UnitFormGroupLogo.h"
#include "report/window/UnitFormTrmViewerImportHTML.h"
#include "report/window/UnitFormTrmViewerImportPicture.h"
#include "report/group_template_update.h"
#include "rules/window/UnitTooltipGauge.h"
#include "rules/window/UnitTrianguCorrectionFromMRU.h"
#include "structure/window/UnitFormClothStiffnessMatrixCalculator.h"
#include "structure/window/UnitMaterialLibrary.h"
#include "view2d/UnitFormSailChart.h"
#include "sail/element/ke_voileSk.h"
#include "view2d/UnitFormVoileAPlat.h"
#include "view3d/UnitFormVisuSkeleton.h"
#include "view3d/listes_visu.h"
#include "view3d/form_3d_screenshot_options.h"
#include "view3d/form_visu_section.h"
#include "view3d/form_web_presentation.h"

namespace {

// One row of the window table. The class name is the lookup key, and fenetre is null before
// creation and again after LibererFenetres, so it alone tells whether the window exists.
struct t_entreeFenetre {
  const char* classe;
  const char* caption;
  bool demarrage;  // created at start-up, else by its getter
  t_fabriqueFenetre fabrique;
  QWidget* fenetre = nullptr;
};

// The report's group-template calls through the content-service client.
class t_depotServiceContenu : public t_depotTemplatesGroupe {
public:
  // Translates between the report's request and reply types and the client's. The success callback
  // is copied into the lambda because the reply may come after this function has returned.
  void IsNewerFile(const t_demandeTemplatesGroupe& p_demande, const t_connexionServiceContenu& c,
                   std::function<void(const t_reponseTemplatesPlusRecents&)> p_surReponse,
                   t_surErreurDepot p_surErreur) override {
    SoftwareRepositoryCallIsNewerFileAsync(
        demande(p_demande), c.host, c.username, c.password, c.connectionTimeout, c.responseTimeout,
        [p_surReponse](const t_IsNewerFileReply& r) {
          // The braces pass the values by position, so their order must follow that of
          // t_reponseTemplatesPlusRecents.
          p_surReponse({r.IsNewerFile, r.LastUpdated, r.Error, r.Status, r.Msg});
        },
        std::move(p_surErreur));
  }
  void GetFile(const t_demandeTemplatesGroupe& p_demande, const std::string& p_fichierCible,
               const t_connexionServiceContenu& c, std::function<void(const t_reponseFichierTemplates&)> p_surReponse,
               t_surErreurDepot p_surErreur) override {
    SoftwareRepositoryCallGetFileAsync(
        demande(p_demande), p_fichierCible, c.host, c.username, c.password, c.connectionTimeout, c.responseTimeout,
        [p_surReponse](const t_GetFileReply& r) { p_surReponse({r.IsFile, r.FileName, r.Error, r.Status, r.Msg}); },
        std::move(p_surErreur));
  }

private:
  // The request carries its file type as a plain integer, which demande casts to the client's
  // enum. The build stops here if the two numbers for group templates ever differ.
  static_assert(int32_t(t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE_GROUP) ==
                t_demandeTemplatesGroupe::kTypeTemplatesGroupe);
  static t_AskFileSerializer demande(const t_demandeTemplatesGroupe& d) {
    t_AskFileSerializer a;
    a.f_fileType = t_SoftwareRepositoryFileType(d.f_fileType);
    a.f_isGroupeId = d.f_isGroupeId;
    a.f_groupeId = d.f_groupeId;
    a.f_lastUpdated = d.f_lastUpdated;
    return a;
  }
};

// Kept globally because the 3D view's factory takes no argument and reads hoteOpenGL from here
// when it runs.
t_optionsDemarrage g_optionsDemarrage;
// May be empty: SignalerEtapeDemarrage tests it before calling.
t_observateurDemarrage g_observateur;
// The windows in creation order, for freeing them the other way round.
std::vector<QWidget*> g_ordreCreation;

// A window of a later issue: a plain window with the table's caption. Its object name is
// the class name less the "T", as a designed window's would be.
t_fabriqueFenetre fabriqueProvisoire(const std::string& p_classe, const std::string& p_caption) {
  t_fabriqueFenetre f;
  // The strings are captured by value because the factory is stored in the table and outlives this
  // call.
  f.construire = [p_classe, p_caption]() -> QWidget* {
    auto* w = new QWidget(nullptr, Qt::Window);
    w->setObjectName(QString::fromStdString(p_classe.substr(1)));
    w->setWindowTitle(QString::fromStdString(p_caption));
    return w;
  };
  return f;
}

// Built once, on the first call. The vector never grows or shrinks afterwards, so the row pointers
// that entree returns stay valid. Row order is a rule, not a layout choice: it is the start-up
// creation order, and the 3D view's creation code depends on it.
std::vector<t_entreeFenetre>& table() {
  static std::vector<t_entreeFenetre> t = [] {
    std::vector<t_entreeFenetre> v = {
        // Start-up windows, in creation order.
        {"TFormTrimoraProjectViewer", "Trimora-Viewer", true, {}},
        {"TFormConsole", "FormConsole", true, {}},
        {"TFormTrmViewerAssociatedInformationPanel", "Associated information", true, {}},
        {"TFormVisuSection", "Sections / Verticals / Curvatures", true, {}},
        {"TFormSetupTrimora", "Setup", true, {}},
        {"TFormTrmViewerAPropos", "About...", true, {}},
        {"TFormTrimoraViewerOnline", "Trimora-Viewer Online", true, {}},
        {"TFormToolTipGauge", "Measurement rules", true, {}},
        {"TFormTrianguCorrectionFromMRU", "Sail geometry and outline adjustment", true, {}},
        {"TFormPresentationProperties", "Presentation properties", true, {}},
        {"TFormTRJFileSaved", "Viewer files exported", true, {}},
        {"TFormSailChart", "Sail chart - True wind", true, {}},
        {"TFormVisuSkeleton", "Trimora - 3D View", true, {}},
        // Windows created by their getters.
        {"TFormShowHideStringScripts", "Display / Hide scripts", false, {}},
        {"TFormImportPicture", "Import picture", false, {}},
        {"TFormImportHTML", "Import HTML", false, {}},
        {"TFormEditStyle", "Edit Style", false, {}},
        {"TFormEditReportStyle", "Edit styles", false, {}},
        {"TFormProductionDetailsTemplateEditor", "Production details template editor", false, {}},
        {"TFormFabricSheet", "Design and production report", false, {}},
        {"TFormVoileAPlat", "Before / After broadseaming", false, {}},
        {"TFormMaterialLibrary", "Material library", false, {}},
        {"TFormClothStiffnessMatrixCalculator", "Cloth stiffness matrix calculator", false, {}},
        {"TFormGroupLogo", "FormGroupLogo", false, {}},
    };
    // Every row starts with a provisional factory. Rows given no real one below, such as
    // TFormTRJFileSaved, keep it unless EnregistrerFabriqueFenetre replaces it.
    for (t_entreeFenetre& e : v) e.fabrique = fabriqueProvisoire(e.classe, e.caption);

    // Returns a reference into v, so an assignment through it changes the row itself. The name
    // must match a row exactly, since the fallback is the first row, the main window's.
    auto trouver = [&v](const std::string& c) -> t_fabriqueFenetre& {
      for (t_entreeFenetre& e : v)
        if (c == e.classe) return e.fabrique;
      return v.front().fabrique;
    };
    t_fabriqueFenetre& principale = trouver("TFormTrimoraProjectViewer");
    principale.construire = [] { return new TFormTrimoraProjectViewer(); };
    // FormCreate runs apart from the constructor so that creer has already stored the window: its
    // code can find the main window through FormTrimoraProjectViewer(). The cast holds because the
    // same factory built the widget.
    principale.creation = [](QWidget* w) { static_cast<TFormTrimoraProjectViewer*>(w)->FormCreate(); };
    trouver("TFormConsole").construire = [] { return new TFormConsole(); };
    trouver("TFormTrmViewerAPropos").construire = [] { return new TFormTrmViewerAPropos(); };
    trouver("TFormVisuSection").construire = [] { return new TFormVisuSection(); };
    t_fabriqueFenetre& setup = trouver("TFormSetupTrimora");
    setup.construire = [] { return new TFormSetupTrimora(); };
    setup.creation = [](QWidget* w) { static_cast<TFormSetupTrimora*>(w)->FormCreate(); };
    trouver("TFormSailChart").construire = [] { return new TFormSailChart(); };
    t_fabriqueFenetre& information = trouver("TFormTrmViewerAssociatedInformationPanel");
    information.construire = [] { return new TFormTrmViewerAssociatedInformationPanel(); };
    information.creation = [](QWidget* w) { static_cast<TFormTrmViewerAssociatedInformationPanel*>(w)->FormCreate(); };
    t_fabriqueFenetre& presentation = trouver("TFormPresentationProperties");
    presentation.construire = [] { return new TFormPresentationProperties(); };
    presentation.creation = [](QWidget* w) { static_cast<TFormPresentationProperties*>(w)->FormCreate(); };
    trouver("TFormToolTipGauge").construire = [] { return new TFormToolTipGauge(); };
    trouver("TFormTrianguCorrectionFromMRU").construire = [] { return new TFormTrianguCorrectionFromMRU(); };
    trouver("TFormImportPicture").construire = [] { return new TFormImportPicture(); };
    trouver("TFormImportHTML").construire = [] { return new TFormImportHTML(); };
    trouver("TFormGroupLogo").construire = [] { return new TFormGroupLogo(); };
    trouver("TFormEditStyle").construire = [] { return new TFormEditStyle(); };
    trouver("TFormEditReportStyle").construire = [] { return new TFormEditReportStyle(); };
    trouver("TFormProductionDetailsTemplateEditor").construire = [] {
      return new TFormProductionDetailsTemplateEditor();
    };
    t_fabriqueFenetre& bibliotheque = trouver("TFormMaterialLibrary");
    bibliotheque.construire = [] { return new TFormMaterialLibrary(); };
    bibliotheque.creation = [](QWidget* w) { static_cast<TFormMaterialLibrary*>(w)->FormCreate(); };
    trouver("TFormClothStiffnessMatrixCalculator").construire = [] {
      return new TFormClothStiffnessMatrixCalculator();
    };
    // The whole factory is replaced here, as FabriqueFormFabricSheet supplies all three of its
    // parts.
    trouver("TFormFabricSheet") = FabriqueFormFabricSheet();
    // Shown by no command: the report drives it through its getter.
    t_fabriqueFenetre& voileAPlat = trouver("TFormVoileAPlat");
    voileAPlat.construire = [] { return new TFormVoileAPlat(); };
    // Only ObtenirFenetre runs this extra step, after creer has returned; the start-up loop does
    // not.
    voileAPlat.etapeSupplementaire = [](QWidget* w) { static_cast<TFormVoileAPlat*>(w)->InitAfterCreate(); };
    t_fabriqueFenetre& visu = trouver("TFormVisuSkeleton");
    // The option is read when the window is built, not when the table is filled, which can happen
    // before CreerFenetresDemarrage has stored the options.
    visu.construire = [] { return new TFormVisuSkeleton(g_optionsDemarrage.hoteOpenGL); };
    visu.creation = [](QWidget* w) {
      auto& visu3d = *static_cast<TFormVisuSkeleton*>(w);
      // The section and gauge windows stand earlier in the table, so both have had their turn when
      // start-up reaches the 3D view, its last row. Moving the 3D view above them would connect it
      // to null.
      BrancherVisuSection(visu3d, FormVisuSection());
      // The dynamic_cast gives null for a missing window and also for one of another class, which
      // a replaced factory could have built.
      visu3d.f_toolTipGauge = dynamic_cast<TFormToolTipGauge*>(FormToolTipGauge());
    };
    return v;
  }();
  return t;
}

// The sail chart window as the web presentation window uses it.
class t_accesSailChartWeb : public t_sailChartWebAccess {
public:
  // Each method looks the window up again, so this adapter holds no pointer that could outlive the
  // window. Without a sail chart, this answers false and the commands do nothing.
  bool Visible() const override { return fenetre() && fenetre()->isVisible(); }
  void Hide() override {
    if (fenetre()) fenetre()->hide();
  }
  void Show() override {
    if (fenetre()) fenetre()->show();
  }
  void ShowCloseMessage(bool p_visible) override {
    if (fenetre()) fenetre()->ShowCloseMessage(p_visible);
  }
  void ShowModal() override {
    if (fenetre()) fenetre()->ShowModal();
  }
  void SaveSailChartPicture(const std::string& p_fichier, int32_t) override {
    if (fenetre()) fenetre()->SaveSailChartPicture(0, p_fichier);
  }

private:
  // A window of another class in the sail chart's row counts as no sail chart.
  static TFormSailChart* fenetre() { return dynamic_cast<TFormSailChart*>(FormSailChart()); }
};

// Exact, case-sensitive search. An unknown class gives null, which the callers turn into a null,
// empty or false result.
t_entreeFenetre* entree(const std::string& p_classe) {
  for (t_entreeFenetre& e : table())
    if (p_classe == e.classe) return &e;
  return nullptr;
}

// Creates the window into its reference, then runs its creation code. An error of the
// creation code is shown and the window kept.
QWidget* creer(t_entreeFenetre& e) {
  // If construction throws, the row stays empty and nothing is recorded for deletion. The
  // exception goes to the caller: the start-up loop catches it, ObtenirFenetre lets it through.
  QWidget* w = e.fabrique.construire();
  // Stored before the creation code runs, so a getter called from that code returns this window
  // instead of building a second one.
  e.fenetre = w;
  // Recorded before the creation code too, so a window whose creation fails is still deleted at
  // the end. A window that this code creates on demand lands after this one and is therefore
  // deleted before it.
  g_ordreCreation.push_back(w);
  if (e.fabrique.creation) {
    try {
      e.fabrique.creation(w);
    } catch (const std::exception& ex) {
      ShowMessage(ex.what());
    }
  }
  return w;
}

}  // namespace

t_fabriqueFenetre FabriqueFormFabricSheet() {
  t_fabriqueFenetre f;
  f.construire = [] {
    // A repository installed earlier is kept; the content-service one is only the default, set
    // when the report window is first built.
    if (!DepotTemplatesGroupe()) SetDepotTemplatesGroupe(std::make_shared<t_depotServiceContenu>());
    return new TFormFabricSheet(/*p_formeComplete=*/false);
  };
  f.creation = [](QWidget* w) {
    auto* fiche = static_cast<TFormFabricSheet*>(w);
    // Predefined views are framed by the 3D view, as its own view buttons frame them.
    fiche->f_vuePredefinie = [](int32_t p_genre, t_VoileSk*, t_viewPoint& pv_vue) {
      // Looked up at each call, because the 3D view may be missing or already freed. False then
      // leaves pv_vue untouched.
      TFormVisuSkeleton* visu = FormVisuSkeleton();
      if (!visu) return false;
      pv_vue = visu->CalculerViewPointVoile(p_genre, -1).viewPoint;
      return true;
    };
    // The custom views' combo lists the view points the 3D view holds now, not the ones it
    // stored when it last closed.
    fiche->f_vuesEnregistrees = [] {
      TFormVisuSkeleton* visu = FormVisuSkeleton();
      // The live list wins whenever it exists, even when it is empty. The stored settings serve
      // only without it, and without settings the result is an empty list.
      if (visu && visu->f_listeViewPoints) return visu->f_listeViewPoints->Tableau();
      const t_configRecord* reglages = SoftwareSettings();
      return reglages ? reglages->View3D.viewPointsArray : std::vector<t_visuViewPoint>{};
    };
    // The check lists change the broadseaming window's counts and run its "Apply".
    fiche->f_reglerVoileAPlat = [](t_VoileSk& p_voile, int32_t p_divisions, int32_t p_panneaux) {
      // The getter creates the broadseaming window if needed, so the check lists work even when it
      // has never been opened.
      auto* plat = dynamic_cast<TFormVoileAPlat*>(GetFormVoileAPlat());
      if (!plat) return false;
      plat->EditEdgesDivisionCount->setText(QString::number(p_divisions));
      // A negative panel count leaves the field alone: divisions 4 with panels -1 changes only the
      // first edit.
      if (p_panneaux >= 0) plat->EditBeforeBroadseamingPanelsNumber->setText(QString::number(p_panneaux));
      // The edits are filled first because this call is told to read its parameters from them.
      plat->AppliquerParametres(&p_voile, /*p_lireEdits=*/true);
      return true;
    };
    // Called last, so that the creation code can already use the callbacks set above.
    fiche->FormCreate();
  };
  // Runs once, just after creation. Later calls to the getter return the existing window without
  // changing the sail it shows.
  f.etapeSupplementaire = [](QWidget* w) {
    auto* fiche = static_cast<TFormFabricSheet*>(w);
    fiche->AfficherVoile(HoteLogiciel().GetCurrentVoileSk());
    fiche->RafraichirFenetre();
  };
  return f;
}

// Refuses an unknown class, and a factory without construire, the one part that creer calls
// without testing it. A window that already exists is unaffected; the new factory serves at the
// next creation.
bool EnregistrerFabriqueFenetre(const std::string& p_classe, t_fabriqueFenetre p_fabrique) {
  t_entreeFenetre* e = entree(p_classe);
  if (!e || !p_fabrique.construire) return false;
  e->fabrique = std::move(p_fabrique);
  return true;
}

t_fabriqueFenetre FabriqueFenetre(const std::string& p_classe) {
  const t_entreeFenetre* e = entree(p_classe);
  return e ? e->fabrique : t_fabriqueFenetre{};
}

std::string CaptionFenetre(const std::string& p_classe) {
  const t_entreeFenetre* e = entree(p_classe);
  return e ? e->caption : std::string();
}

// Null means either an unknown class or a window not created yet; nothing is created here.
QWidget* FenetreExistante(const std::string& p_classe) {
  const t_entreeFenetre* e = entree(p_classe);
  return e ? e->fenetre : nullptr;
}

QWidget* ObtenirFenetre(const std::string& p_classe) {
  t_entreeFenetre* e = entree(p_classe);
  if (!e) return nullptr;
  if (e->fenetre) return e->fenetre;
  QWidget* w = creer(*e);
  // This runs outside the try block of creer. An exception reaches the caller with the window
  // already stored, so the next call returns it without repeating the step.
  if (e->fabrique.etapeSupplementaire) e->fabrique.etapeSupplementaire(w);
  return w;
}

// Computed once, since the demarrage flags do not change after the table is built. The list
// follows the table, hence the creation order.
const std::vector<std::string>& ClassesFenetresDemarrage() {
  static const std::vector<std::string> classes = [] {
    std::vector<std::string> v;
    for (const t_entreeFenetre& e : table())
      if (e.demarrage) v.push_back(e.classe);
    return v;
  }();
  return classes;
}

const std::vector<std::string>& ClassesFenetresAlaDemande() {
  // The sail chart is a start-up window with a getter of its own too.
  static const std::vector<std::string> classes = [] {
    std::vector<std::string> v = {"TFormSailChart"};
    for (const t_entreeFenetre& e : table())
      if (!e.demarrage) v.push_back(e.classe);
    return v;
  }();
  return classes;
}

void CreerFenetresDemarrage(const t_optionsDemarrage& p_options) {
  // Must come before the loop, in which the 3D view's factory reads it.
  g_optionsDemarrage = p_options;
  // Functions are handed over rather than windows, so these on-demand windows are created only
  // when a caller asks for one.
  SetAccesFormGroupLogo([] { return static_cast<TFormGroupLogo*>(GetFormGroupLogo()); });
  // The template editor and the style windows are the program's single instances.
  SetAccesFormsEditStyle([] { return static_cast<TFormEditStyle*>(GetFormEditStyle()); },
                         [] { return static_cast<TFormEditReportStyle*>(GetFormEditReportStyle()); });
  SetAccesFormProductionDetailsTemplateEditor(
      [] { return static_cast<TFormProductionDetailsTemplateEditor*>(GetFormProductionDetailsTemplateEditor()); });
  for (t_entreeFenetre& e : table()) {
    // A start-up window that already exists, for instance through an earlier GetFormSailChart
    // call, is left as it is and its step is not signalled.
    if (!e.demarrage || e.fenetre) continue;
    try {
      creer(e);
    } catch (const std::exception& ex) {
      // The object itself could not be made: the reference stays empty.
      ShowMessage(ex.what());
    }
    // Reached after a failed construction too, so the observer hears of each class attempted, not
    // only of those that succeeded.
    SignalerEtapeDemarrage(e.classe);
  }
}

void LibererFenetres() {
  // The main window filters every object's events; the windows going before it must not
  // reach it half destroyed (its filter reads the 3D view).
  if (QWidget* principale = FenetreExistante("TFormTrimoraProjectViewer")) qApp->removeEventFilter(principale);
  // The web presentation and screenshot options windows belong to the 3D view's folder.
  LibererFormWebPresentation();
  LibererForm3DScreenshotOptions();
  // Later windows may hold pointers to earlier ones, as the 3D view does to the gauge window, so
  // the later ones are deleted first.
  for (auto it = g_ordreCreation.rbegin(); it != g_ordreCreation.rend(); ++it) {
    // The reference is cleared before the delete, so code run by the destructor that looks this
    // window up gets null, not an object being destroyed.
    for (t_entreeFenetre& e : table())
      if (e.fenetre == *it) e.fenetre = nullptr;
    delete *it;
  }
  // Emptied so that a second call does not delete the same windows again.
  g_ordreCreation.clear();
}

// The swap leaves the former observer in the parameter, and returning it lets the caller put it
// back later.
t_observateurDemarrage SetObservateurDemarrage(t_observateurDemarrage p_observateur) {
  std::swap(g_observateur, p_observateur);
  return p_observateur;
}

void SignalerEtapeDemarrage(const std::string& p_etape) {
  if (g_observateur) g_observateur(p_etape);
}

// The static_cast relies on the row's factory building this class. A factory registered in its
// place must build the same class or one derived from it; the same holds for FormVisuSection and
// FormVisuSkeleton.
TFormTrimoraProjectViewer* FormTrimoraProjectViewer() {
  return static_cast<TFormTrimoraProjectViewer*>(FenetreExistante("TFormTrimoraProjectViewer"));
}
// The accessors from here to FormVisuSkeleton can return null and never create, unlike the GetForm
// functions below.
QWidget* FormConsole() { return FenetreExistante("TFormConsole"); }
QWidget* FormTrmViewerAssociatedInformationPanel() {
  return FenetreExistante("TFormTrmViewerAssociatedInformationPanel");
}
TFormVisuSection* FormVisuSection() { return static_cast<TFormVisuSection*>(FenetreExistante("TFormVisuSection")); }
QWidget* FormSetupTrimora() { return FenetreExistante("TFormSetupTrimora"); }
QWidget* FormTrmViewerAPropos() { return FenetreExistante("TFormTrmViewerAPropos"); }
QWidget* FormTrimoraViewerOnline() { return FenetreExistante("TFormTrimoraViewerOnline"); }
QWidget* FormToolTipGauge() { return FenetreExistante("TFormToolTipGauge"); }
QWidget* FormTrianguCorrectionFromMRU() { return FenetreExistante("TFormTrianguCorrectionFromMRU"); }
QWidget* FormPresentationProperties() { return FenetreExistante("TFormPresentationProperties"); }
QWidget* FormTRJFileSaved() { return FenetreExistante("TFormTRJFileSaved"); }
QWidget* FormSailChart() { return FenetreExistante("TFormSailChart"); }
TFormVisuSkeleton* FormVisuSkeleton() {
  return static_cast<TFormVisuSkeleton*>(FenetreExistante("TFormVisuSkeleton"));
}

// Differs from FormSailChart when start-up has not made the window or its construction failed:
// this call then tries to create it.
QWidget* GetFormSailChart() { return ObtenirFenetre("TFormSailChart"); }

// One stateless adapter serves the whole run. The check here covers only the moment of the call,
// and the adapter's own tests cover a window freed afterwards.
t_sailChartWebAccess* AccesSailChartWeb() {
  static t_accesSailChartWeb acces;
  return dynamic_cast<TFormSailChart*>(FormSailChart()) ? &acces : nullptr;
}
QWidget* GetFormImportPicture() { return ObtenirFenetre("TFormImportPicture"); }
QWidget* GetFormImportHTML() { return ObtenirFenetre("TFormImportHTML"); }
QWidget* GetFormEditStyle() { return ObtenirFenetre("TFormEditStyle"); }
QWidget* GetFormEditReportStyle() { return ObtenirFenetre("TFormEditReportStyle"); }
QWidget* GetFormProductionDetailsTemplateEditor() { return ObtenirFenetre("TFormProductionDetailsTemplateEditor"); }
QWidget* GetFormFabricSheet() { return ObtenirFenetre("TFormFabricSheet"); }
QWidget* GetFormVoileAPlat() { return ObtenirFenetre("TFormVoileAPlat"); }
QWidget* GetFormMaterialLibrary() { return ObtenirFenetre("TFormMaterialLibrary"); }
QWidget* GetFormClothStiffnessMatrixCalculator() { return ObtenirFenetre("TFormClothStiffnessMatrixCalculator"); }
QWidget* GetFormGroupLogo() { return ObtenirFenetre("TFormGroupLogo"); }
