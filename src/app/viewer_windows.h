#pragma once
// The viewer's windows: the start-up windows, created once in a fixed order, and the
// windows created on first use by their getters. Each class has one table entry with its
// caption; until the issue that brings a window registers its factory, the entry makes a
// plain window with the table's caption. Every window lives to the end of the run.

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TFormTrimoraProjectViewer;
class TFormVisuSection;
class TFormVisuSkeleton;
class t_sailChartWebAccess;

// How a window of the table comes into being.
struct t_fabriqueFenetre {
  // The window object with its controls.
  std::function<QWidget*()> construire;
  // Its creation code, run once its global reference is set; may be empty.
  std::function<void(QWidget*)> creation;
  // The getter's extra step after creation; may be empty.
  std::function<void(QWidget*)> etapeSupplementaire;
};

// Replaces the factory of a class of the table (the issues that bring the windows). A
// window already created keeps its object. False for a class not in the table.
bool EnregistrerFabriqueFenetre(const std::string& p_classe, t_fabriqueFenetre p_fabrique);
// The report window's own factory (the table's entry until replaced).
t_fabriqueFenetre FabriqueFormFabricSheet();
// The factory in use for a class; an empty one for a class not in the table.
t_fabriqueFenetre FabriqueFenetre(const std::string& p_classe);
// The table's caption of a class; empty for a class not in the table.
std::string CaptionFenetre(const std::string& p_classe);
// The window of the class when it exists; nullptr before its creation.
QWidget* FenetreExistante(const std::string& p_classe);
// The window of the class, created on first use (getter rule).
QWidget* ObtenirFenetre(const std::string& p_classe);

// The start-up windows' classes in creation order.
const std::vector<std::string>& ClassesFenetresDemarrage();
// The classes of the lazy getters, in the table's order.
const std::vector<std::string>& ClassesFenetresAlaDemande();

struct t_optionsDemarrage {
  // The 3D view draws in an on-screen GL widget; off for tests and headless runs.
  bool hoteOpenGL = true;
};

// Creates the start-up windows in order. A window whose creation code throws is kept (its
// creation cut short), the message is shown and the next window is created.
void CreerFenetresDemarrage(const t_optionsDemarrage& p_options);
// Frees every window, the last created first (the docked 3D view window before the main
// window), and the table's registered factories stay.
void LibererFenetres();

// Sees each start-up step by name: the class of each window created, then
// "InitialiserFenetrePrincipale" (tests). Returns the previous observer.
using t_observateurDemarrage = std::function<void(const std::string& p_etape)>;
t_observateurDemarrage SetObservateurDemarrage(t_observateurDemarrage p_observateur);
void SignalerEtapeDemarrage(const std::string& p_etape);

// ---- The start-up windows' references (nullptr until created)
TFormTrimoraProjectViewer* FormTrimoraProjectViewer();
QWidget* FormConsole();
QWidget* FormTrmViewerAssociatedInformationPanel();
TFormVisuSection* FormVisuSection();
QWidget* FormSetupTrimora();
QWidget* FormTrmViewerAPropos();
QWidget* FormTrimoraViewerOnline();
QWidget* FormToolTipGauge();
QWidget* FormTrianguCorrectionFromMRU();
QWidget* FormPresentationProperties();
QWidget* FormTRJFileSaved();
QWidget* FormSailChart();
TFormVisuSkeleton* FormVisuSkeleton();

// ---- Lazy getters (the 3D screenshot options, web presentation and string-scripts
// windows have theirs in the 3D view's folder)
QWidget* GetFormSailChart();
// The sail chart window as the web presentation window reaches it; nullptr before it exists.
t_sailChartWebAccess* AccesSailChartWeb();
QWidget* GetFormImportPicture();
QWidget* GetFormImportHTML();
QWidget* GetFormEditStyle();
QWidget* GetFormEditReportStyle();
QWidget* GetFormProductionDetailsTemplateEditor();
QWidget* GetFormFabricSheet();
QWidget* GetFormVoileAPlat();
QWidget* GetFormMaterialLibrary();
QWidget* GetFormClothStiffnessMatrixCalculator();
QWidget* GetFormGroupLogo();
