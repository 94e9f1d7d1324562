#pragma once
// Reading the content service's JSON replies; included by the call units only.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "online/content_service.h"
#include "platform/exceptions.h"

namespace servicecontenu {

// The reply object; a body that is no JSON at all counts as an object without members,
// JSON of another kind (an array, a number) is an invalid typecast.
inline nlohmann::json ObjetJson(const std::string& p_corps) {
  nlohmann::json valeur = nlohmann::json::parse(p_corps, nullptr, /*allow_exceptions=*/false);
  if (valeur.is_discarded()) return nlohmann::json::object();
  if (!valeur.is_object()) throw ErreurNommee("Invalid class typecast", "EInvalidCast");
  return valeur;
}

// True with the value when p_nom holds an integer (or a text that is one) within 32 bits.
inline bool EntierJson(const nlohmann::json& p_objet, const char* p_nom, int32_t& p_valeur) {
  const auto it = p_objet.find(p_nom);
  if (it == p_objet.end()) return false;
  int64_t v = 0;
  if (it->is_number_integer()) {
    v = it->get<int64_t>();
  } else if (it->is_string()) {
    const std::string& texte = it->get_ref<const std::string&>();
    size_t fin = 0;
    try {
      v = std::stoll(texte, &fin);
    } catch (const std::exception&) {
      return false;
    }
    if (fin != texte.size()) return false;
  } else {
    return false;
  }
  if (v < INT32_MIN || v > INT32_MAX) return false;
  p_valeur = int32_t(v);
  return true;
}

inline int32_t EntierJsonObligatoire(const nlohmann::json& p_objet, const char* p_nom) {
  if (!p_objet.contains(p_nom)) throw ErreurNommee(std::string("Value '") + p_nom + "' not found", "EJSONException");
  int32_t valeur = 0;
  if (!EntierJson(p_objet, p_nom, valeur))
    throw EConvertError("'" + p_objet.at(p_nom).dump() + "' is not a valid integer value");
  return valeur;
}

inline std::string TexteJson(const nlohmann::json& p_objet, const char* p_nom) {
  const auto it = p_objet.find(p_nom);
  return (it != p_objet.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

}  // namespace servicecontenu
