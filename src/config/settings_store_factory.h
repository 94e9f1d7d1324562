#pragma once
// Where the settings loader and saver get their store: the XML back end on a file, or the
// registry back end, which tests may replace by a double.

#include <functional>
#include <memory>
#include <string>

class t_KwoIniFile;

using t_fabriqueStoreRegistre = std::function<std::unique_ptr<t_KwoIniFile>()>;

// An empty function restores the registry back end; returns the previous factory.
t_fabriqueStoreRegistre SetRegistryStoreFactory(t_fabriqueStoreRegistre p_fabrique);

// The XML back end on p_filePath, or the registry back end (created with an empty
// parameter, p_filePath unused).
std::unique_ptr<t_KwoIniFile> CreateSettingsStore(bool p_fromFile, const std::string& p_filePath);
