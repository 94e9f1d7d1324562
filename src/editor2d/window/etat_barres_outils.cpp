/*
 * Builds the registry key of a window's toolbar layout and moves that layout between the main
 * window and the value under the key. Loading returns with the window unchanged when the key or
 * the value is absent, or when the value is not binary.
 */
#include "editor2d/window/etat_barres_outils.h"

#include <QByteArray>
#include <QMainWindow>

#include <exception>
#include <string_view>

#include "foundation/Unit_Logger.h"
#include "platform/registry.h"

std::string CleBarresOutils(std::string p_base, const std::string& p_fenetre) {
  // An empty base becomes one backslash here, so back() below has a character to read.
  // "Software\App" with the window Main gives "\Software\App\Windows\Main\ToolbarsX".
  if (p_base.empty() || p_base.front() != '\\') p_base.insert(p_base.begin(), '\\');
  if (p_base.back() != '\\') p_base += '\\';
  return p_base + "Windows\\" + p_fenetre + "\\ToolbarsX";
}

void ChargerEtatBarresOutils(QMainWindow& p_fenetre, const std::string& p_cle, const std::string& p_source) {
  try {
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(p_cle)) return;
    TRegistryValue valeur;
    if (!reg.ReadValue("State", valeur) || valeur.Type != REG_BINARY) return;
    p_fenetre.restoreState(QByteArray(valeur.Data.data(), qsizetype(valeur.Data.size())));
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, p_source, std::string("The toolbar layout could not be read: ") + e.what());
  }
}

void SauverEtatBarresOutils(const QMainWindow& p_fenetre, const std::string& p_cle, const std::string& p_source) {
  try {
    TRegistry reg;
    if (!reg.OpenKey(p_cle, true)) return;
    const QByteArray etat = p_fenetre.saveState();
    reg.WriteBinaryData("State", std::string_view(etat.constData(), size_t(etat.size())));
  } catch (const std::exception& e) {
    LogToAttachedAppenders(WARN_LEVEL, p_source, std::string("The toolbar layout could not be saved: ") + e.what());
  }
}
