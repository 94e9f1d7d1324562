#pragma once
// Settings keys of the 3D view and the presentation: one descriptor table per group, and
// the routines that load and save a group below the key the caller opened.

#include <string>
#include <vector>

class t_KwoIniFile;
struct t_configRecord;
struct t_visuViewPoint;
template <class R>
struct t_descripteurCle;

// Groups "View3D", "PresentationProperties", "ThumbNail", "Param3DScreenShotOptions",
// "ImageMappingCalc" and "PositionnementCamAdvanced", each with its key open.
const std::vector<t_descripteurCle<t_configRecord>>& ClesView3D();
const std::vector<t_descripteurCle<t_configRecord>>& ClesPresentationProperties();
const std::vector<t_descripteurCle<t_configRecord>>& ClesThumbNail();
const std::vector<t_descripteurCle<t_configRecord>>& ClesParam3DScreenShotOptions();
const std::vector<t_descripteurCle<t_configRecord>>& ClesImageMappingCalc();
const std::vector<t_descripteurCle<t_configRecord>>& ClesPositionnementCamAdvanced();

void LoadView3D(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveView3D(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadPresentationProperties(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePresentationProperties(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadThumbNail(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveThumbNail(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadParam3DScreenShotOptions(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveParam3DScreenShotOptions(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadImageMappingCalc(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveImageMappingCalc(t_KwoIniFile& p_store, const t_configRecord& p_record);
void LoadPositionnementCamAdvanced(t_KwoIniFile& p_store, t_configRecord& p_record);
void SavePositionnementCamAdvanced(t_KwoIniFile& p_store, const t_configRecord& p_record);

// A saved view point, the element of "View3D\ViewPoints": its keys in the section named
// like the element, below the open key. Loading sets nom := p_section and keeps
// modeProjection to 0 or 1; saving uses the element's nom as section.
const std::vector<t_descripteurCle<t_visuViewPoint>>& ClesViewPoint();
void LoadViewPoint(t_KwoIniFile& p_store, const std::string& p_section, t_visuViewPoint& p_viewPoint);
void SaveViewPoint(t_KwoIniFile& p_store, const t_visuViewPoint& p_viewPoint);

// The index of the current 3D display configuration, `VisuConfig`/`indexVisuConfEnCour`
// with the base key open (the same place as the value of "VisuConfig" itself).
const std::vector<t_descripteurCle<t_configRecord>>& ClesVisuConfigIndex();
void LoadVisuConfigIndex(t_KwoIniFile& p_store, t_configRecord& p_record);
void SaveVisuConfigIndex(t_KwoIniFile& p_store, const t_configRecord& p_record);
