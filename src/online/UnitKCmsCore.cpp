/*
 * Looks up the user behind a login on the content service, and converts dates and header file
 * names for it. The public call packs its arguments and callbacks into one call object and hands
 * it to LancerAppel together with traiterUserDetail, which sends the request and fills the
 * object's reply. The date and file-name helpers keep no state and depend only on their arguments.
 */
#include "online/UnitKCmsCore.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "foundation/date_time.h"
#include "online/content_service.h"
#include "online/content_service_json.h"
#include "platform/exceptions.h"
#include "platform/http_client.h"

namespace {

const char* const kCheminUserDetail = "/cms/api/user_detail_from_connection/";

using t_appelUserDetail = servicecontenu::t_appelContenu<t_onlineUser, t_onUserDetailReply>;

// The list starts with one empty part, so the result is never empty, and neighbouring separators
// give empty parts: "a--b" split on '-' gives "a", "" and "b". ParseIsoDate relies on this when it
// counts parts.
std::vector<std::string> decouperIso(const std::string& p_texte, char p_separateur) {
  std::vector<std::string> parties(1);
  for (char c : p_texte) {
    if (c == p_separateur) parties.emplace_back();
    else parties.back() += c;
  }
  return parties;
}

// Checks each character itself because std::stoi would accept "12ab" as 12. An empty text or a
// lone sign throws; "+07" gives 7.
int lireEntierIso(const std::string& p_texte) {
  size_t i = 0;
  if (i < p_texte.size() && (p_texte[i] == '-' || p_texte[i] == '+')) ++i;
  if (i == p_texte.size() || p_texte.size() > 10) throw EConvertError("'" + p_texte + "' is not a valid integer value");
  for (size_t j = i; j < p_texte.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(p_texte[j])))
      throw EConvertError("'" + p_texte + "' is not a valid integer value");
  return std::stoi(p_texte);
}

std::string sansGuillemetsNiBlancs(const std::string& p_texte) {
  size_t debut = 0, fin = p_texte.size();
  while (debut < fin && (p_texte[debut] == '"' || p_texte[debut] == ' ')) ++debut;
  while (fin > debut && (p_texte[fin - 1] == '"' || p_texte[fin - 1] == ' ')) --fin;
  return p_texte.substr(debut, fin - debut);
}

// Fills the reply from the answer; runs on the worker.
void traiterUserDetail(t_appelUserDetail& p_appel) {
  const HttpResponse reponse =
      servicecontenu::EnvoyerRequeteContenu(servicecontenu::RequeteContenu(p_appel, kCheminUserDetail));
  if (reponse.status == 200) {
    const nlohmann::json objet = servicecontenu::ObjetJson(reponse.body);
    int32_t id = 0;
    // Without an id the reply keeps its defaults, so f_id stays 0 and no other field is read.
    if (servicecontenu::EntierJson(objet, "id", id)) {
      p_appel.reponse.f_id = id;
      const int32_t type = servicecontenu::EntierJsonObligatoire(objet, "user_type");
      // The range is tested before the cast so that the enum holds only its two values: 2 or -1
      // becomes Customer.
      p_appel.reponse.f_userType = (type < 0 || type > 1) ? t_KEOnlineUserType::Customer : t_KEOnlineUserType(type);
      p_appel.reponse.f_username = servicecontenu::TexteJson(objet, "username");
      p_appel.reponse.f_lastName = servicecontenu::TexteJson(objet, "last_name");
      p_appel.reponse.f_firstName = servicecontenu::TexteJson(objet, "first_name");
    }
    return;
  }
  if (reponse.status == 400 || reponse.status == 401 || reponse.status == 403 || reponse.status == 422) {
    servicecontenu::ObjetJson(reponse.body);  // read, not used
    // Starts from a blank reply so that only the id of -1 and the type carry information.
    p_appel.reponse = t_onlineUser{};
    p_appel.reponse.f_id = -1;
    p_appel.reponse.f_userType = t_KEOnlineUserType::Customer;
    return;
  }
  servicecontenu::StatutNonTraite(reponse);
}

}  // namespace

void CmsCoreCallUserDetailFromConnexionAsync(const std::string& p_host, const std::string& p_login,
                                             const std::string& p_password, int32_t p_connectionTimeout,
                                             int32_t p_responseTimeout, t_onUserDetailReply p_onReply,
                                             t_onContentServiceError p_onError) {
  servicecontenu::LancerAppel(servicecontenu::NouvelAppel<t_appelUserDetail>(
                                  {p_host, p_login, p_password, p_connectionTimeout, p_responseTimeout},
                                  std::move(p_onReply), std::move(p_onError)),
                              traiterUserDetail);
}

// Zero padding keeps the width fixed: 5 March 2024 at 7:08:09 gives "2024-03-05T07:08:09".
std::string FormatIsoDate(TDateTime p_date) {
  const t_dateTimeParts d = DecodeDateTime(p_date);
  char texte[32];
  std::snprintf(texte, sizeof texte, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
  return texte;
}

// "2024-03-05" has no 'T' and gives 0, as does a time without seconds; "07:08:09Z" does split in
// three, but its last part "09Z" throws.
TDateTime ParseIsoDate(const std::string& p_text) {
  const std::vector<std::string> dateEtHeure = decouperIso(p_text, 'T');
  if (dateEtHeure.size() != 2) return 0;
  const std::vector<std::string> date = decouperIso(dateEtHeure[0], '-');
  const std::vector<std::string> heure = decouperIso(dateEtHeure[1], ':');
  if (date.size() != 3 || heure.size() != 3) return 0;
  return EncodeDateTime(lireEntierIso(date[0]), lireEntierIso(date[1]), lireEntierIso(date[2]),
                        lireEntierIso(heure[0]), lireEntierIso(heure[1]), lireEntierIso(heure[2]), 0);
}

std::string GetFileNameFromContentDisposition(const std::string& p_header) {
  std::string bas = p_header;
  // Only the search uses the lowered copy. It has the same length as the header, so pos is valid
  // in both and the name keeps its case.
  for (char& c : bas) c = char(std::tolower(static_cast<unsigned char>(c)));
  const size_t pos = bas.find("filename=");
  if (pos == std::string::npos) return "";
  // 9 is the length of "filename=".
  return sansGuillemetsNiBlancs(p_header.substr(pos + 9));
}
