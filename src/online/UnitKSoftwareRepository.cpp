/*
 * Asks the software repository whether a newer file exists and downloads files from it to disk.
 * Both public calls store the same kind of JSON question in a call object and pass it to
 * LancerAppel with their own handler, which posts the question and fills the reply. A download is
 * streamed through t_receptionFichier into a partial file that takes the destination's name only
 * at the end. The refusal statuses each handler lists are reported in the reply, with Error,
 * Status and Msg set.
 */
#include "online/UnitKSoftwareRepository.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <system_error>

#include "online/content_service.h"
#include "online/content_service_json.h"
#include "platform/http_client.h"

namespace {

const char* const kCheminIsNewerFile = "/cms/software-repository/api/is-newer-file/";
const char* const kCheminGetFile = "/cms/software-repository/api/get-file/";
// The download reaches the disk in blocks of this size; the body is never held whole.
constexpr size_t kTailleBlocTelechargement = 1048576;
// What is kept of a refusal's body (its "error" text); the rest is dropped.
constexpr size_t kTailleMaxRefus = 1048576;

// Adds to the common call data what the handlers here need; the public functions fill it before
// the call is launched.
template <class Reponse, class OnReply>
struct t_appelRepository : servicecontenu::t_appelContenu<Reponse, OnReply> {
  t_AskFileSerializer demande;
  // Set for a download only; the is-newer call leaves it empty.
  std::string destination;
};

using t_appelIsNewer = t_appelRepository<t_IsNewerFileReply, t_onIsNewerFileReply>;
using t_appelGetFile = t_appelRepository<t_GetFileReply, t_onGetFileReply>;

// A POST of the call's question to p_chemin.
template <class Appel>
servicecontenu::t_requeteContenu requeteRepository(const Appel& p_appel, const char* p_chemin) {
  servicecontenu::t_requeteContenu requete = servicecontenu::RequeteContenu(p_appel, p_chemin);
  requete.post = true;
  requete.corps = p_appel.demande.ToJSONString();
  return requete;
}

void traiterIsNewerFile(t_appelIsNewer& p_appel) {
  const HttpResponse reponse = servicecontenu::EnvoyerRequeteContenu(requeteRepository(p_appel, kCheminIsNewerFile));
  t_IsNewerFileReply& r = p_appel.reponse;
  if (reponse.status == 200) {
    const nlohmann::json objet = servicecontenu::ObjetJson(reponse.body);
    const auto it = objet.find("is_newer_file");
    // A missing or non-boolean "is_newer_file" counts as false instead of failing the call.
    r.IsNewerFile = it != objet.end() && it->is_boolean() && it->get<bool>();
    const auto date = objet.find("last_updated");
    // The date is read only when there is a newer file. Text that does not split into a date and
    // time gives 0, while a part that is not a number makes ParseIsoDate throw.
    if (r.IsNewerFile && date != objet.end() && date->is_string()) r.LastUpdated = ParseIsoDate(date->get<std::string>());
    r.Error = false;
    r.Status = 200;
    return;
  }
  if (reponse.status == 400 || reponse.status == 401 || reponse.status == 422) {
    r.IsNewerFile = false;
    r.Error = true;
    r.Status = reponse.status;
    r.Msg = servicecontenu::TexteJson(servicecontenu::ObjetJson(reponse.body), "error");
    return;
  }
  servicecontenu::StatutNonTraite(reponse);
}

// Receives a 200 body into a file beside the destination, which replaces it once whole.
class t_receptionFichier {
public:
  // The partial file sits in the destination's own folder, so the final rename does not have to
  // cross file systems. Nothing is created on disk yet.
  explicit t_receptionFichier(const std::string& p_destination)
      : destination_(p_destination), partiel_(p_destination + ".part") {}
  // A stream still open here means terminer did not get as far as closing it, so the partial file
  // is dropped. It is closed first because Windows does not normally delete an open file, and the
  // error_code form keeps the destructor from throwing.
  ~t_receptionFichier() {
    if (fichier_.is_open()) {
      fichier_.close();
      std::error_code ignore;
      std::filesystem::remove(partiel_, ignore);
    }
  }

  // Takes pieces of any size. False reports a failed write and stops the transfer; a refusal's
  // body returns true so that the transfer ends normally and the status can be handled.
  bool recevoir(int32_t p_statut, const char* p_data, size_t p_taille) {
    if (p_statut != 200) {
      // Only the room left is filled: with 1048000 bytes held and 2000 arriving, 576 are kept.
      if (refus_.size() < kTailleMaxRefus) refus_.append(p_data, std::min(p_taille, kTailleMaxRefus - refus_.size()));
      return true;
    }
    bloc_.append(p_data, p_taille);
    // Only whole blocks are written and the rest waits: 1000000 bytes held plus 100000 arriving
    // writes 1048576 and keeps 51424 for the next piece or for terminer.
    while (bloc_.size() >= kTailleBlocTelechargement) {
      if (!ecrire(bloc_.data(), kTailleBlocTelechargement)) return false;
      bloc_.erase(0, kTailleBlocTelechargement);
    }
    return true;
  }

  // The whole body has arrived: the destination is replaced.
  void terminer() {
    // Writes the last, shorter block; a body that is an exact multiple of the block size leaves
    // none.
    if (!bloc_.empty() && !ecrire(bloc_.data(), bloc_.size())) throw EInOutError("Cannot write " + destination_);
    // An empty body has written nothing, so the file is created here and the destination becomes
    // an empty file.
    if (!fichier_.is_open() && !ouvrir()) throw EInOutError("Cannot create " + destination_);
    fichier_.close();
    // Tested after the close, since closing flushes the stream's buffer and a full disk may show
    // only then.
    if (!fichier_) throw EInOutError("Cannot write " + destination_);
    std::error_code erreur;
    std::filesystem::rename(partiel_, destination_, erreur);
    if (erreur) {
      // The destructor no longer removes the partial file once the stream is closed, so it is done
      // here. Reusing erreur is harmless, as the throw follows either way.
      std::filesystem::remove(partiel_, erreur);
      throw EInOutError("Cannot create " + destination_);
    }
  }

  const std::string& refus() const { return refus_; }
  bool echecEcriture() const { return echecEcriture_; }

private:
  bool ouvrir() {
    fichier_.open(partiel_, std::ios::binary | std::ios::trunc);
    return fichier_.is_open();
  }
  bool ecrire(const char* p_data, size_t p_taille) {
    // Opening at the first write means a refused request creates no file. The expression sets the
    // failure flag and returns false in one step.
    if (!fichier_.is_open() && !ouvrir()) return !(echecEcriture_ = true);
    fichier_.write(p_data, std::streamsize(p_taille));
    if (!fichier_) echecEcriture_ = true;
    return !echecEcriture_;
  }

  std::string destination_, partiel_;
  std::ofstream fichier_;
  std::string bloc_;
  std::string refus_;
  // Once set it stays set; traiterGetFile reads it to tell a disk failure from a transport
  // failure.
  bool echecEcriture_ = false;
};

void traiterGetFile(t_appelGetFile& p_appel) {
  // Declared before the request because the lambda holds a reference to it, and it must outlive
  // the transfer.
  t_receptionFichier reception(p_appel.destination);
  servicecontenu::t_requeteContenu requete = requeteRepository(p_appel, kCheminGetFile);
  requete.destination = [&reception](int32_t p_statut, const char* p_data, size_t p_taille) {
    return reception.recevoir(p_statut, p_data, p_taille);
  };
  HttpResponse reponse;
  try {
    reponse = servicecontenu::EnvoyerRequeteContenu(requete);
  } catch (const EHttpError&) {
    // The transfer stopped because the file could not be written: say so, not the transport.
    if (reception.echecEcriture()) throw EInOutError("Cannot write " + p_appel.destination);
    throw;
  }
  t_GetFileReply& r = p_appel.reponse;
  if (reponse.status == 200) {
    // Runs before the reply is marked as a success, so a failed write or rename throws with IsFile
    // not yet set.
    reception.terminer();
    const std::string disposition = HttpHeaderValue(reponse, "Content-Disposition");
    // The server's name is only reported; the data is saved under the caller's destination
    // whatever the header says.
    if (!disposition.empty()) r.FileName = GetFileNameFromContentDisposition(disposition);
    r.IsFile = true;
    r.Error = false;
    r.Status = 200;
    return;
  }
  // 204 is a success code in HTTP, but here it means no file was delivered and is reported as an
  // error.
  if (reponse.status == 204 || reponse.status == 400 || reponse.status == 401 || reponse.status == 404 ||
      reponse.status == 422) {
    r.IsFile = false;
    r.Error = true;
    r.Status = reponse.status;
    // The body was handed to reception piece by piece, so the message comes from the text it kept.
    r.Msg = servicecontenu::TexteJson(servicecontenu::ObjetJson(reception.refus()), "error");
    return;
  }
  servicecontenu::StatutNonTraite(reponse);
}

}  // namespace

std::string SoftwareRepositoryFileTypeToString(t_SoftwareRepositoryFileType p_type) {
  switch (p_type) {
    case t_SoftwareRepositoryFileType::UNKNOWN: return "UNKNOWN";
    // The only text written with a space instead of an underscore; these texts are sent in the
    // request.
    case t_SoftwareRepositoryFileType::PANEL_EDITOR: return "PANEL EDITOR";
    case t_SoftwareRepositoryFileType::PLEXARO: return "PLEXARO";
    case t_SoftwareRepositoryFileType::MATERIALS: return "MATERIALS";
    case t_SoftwareRepositoryFileType::BATTEN_LENGTH: return "BATTEN_LENGTH";
    case t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE: return "PRODUCTION_DETAILS_TEMPLATE";
    case t_SoftwareRepositoryFileType::PRODUCTION_DETAILS_TEMPLATE_GROUP: return "PRODUCTION_DETAILS_TEMPLATE_GROUP";
    case t_SoftwareRepositoryFileType::MEASUREMENT_RULE: return "MEASUREMENT_RULE";
    case t_SoftwareRepositoryFileType::EVOLUTION_RULE: return "EVOLUTION_RULE";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "UNKNOWN";
}

// Nothing needs escaping because only fixed words, a formatted date and a number are inserted; a
// free text field would need it. With group 7 the text ends in , "groupe_id": 7 and the closing
// brace; without a group that key is absent.
std::string t_AskFileSerializer::ToJSONString() const {
  std::string texte = "{ \"file_type\": \"" + SoftwareRepositoryFileTypeToString(f_fileType) + "\", \"last_updated\": \"" +
                      FormatIsoDate(f_lastUpdated) + "\" ";
  if (f_isGroupeId) texte += ", \"groupe_id\": " + std::to_string(f_groupeId) + " ";
  return texte + " }";
}

void SoftwareRepositoryCallIsNewerFileAsync(const t_AskFileSerializer& p_askFileSerializer, const std::string& p_host,
                                            const std::string& p_login, const std::string& p_password,
                                            int32_t p_connectionTimeout, int32_t p_responseTimeout,
                                            t_onIsNewerFileReply p_onReply, t_onContentServiceError p_onError) {
  auto appel = servicecontenu::NouvelAppel<t_appelIsNewer>(
      {p_host, p_login, p_password, p_connectionTimeout, p_responseTimeout}, std::move(p_onReply), std::move(p_onError));
  // Must be set before LancerAppel, as the handler builds the request body from it.
  appel->demande = p_askFileSerializer;
  servicecontenu::LancerAppel(appel, traiterIsNewerFile);
}

void SoftwareRepositoryCallGetFileAsync(const t_AskFileSerializer& p_askFileSerializer,
                                        const std::string& p_destinationPath, const std::string& p_host,
                                        const std::string& p_login, const std::string& p_password,
                                        int32_t p_connectionTimeout, int32_t p_responseTimeout,
                                        t_onGetFileReply p_onReply, t_onContentServiceError p_onError) {
  auto appel = servicecontenu::NouvelAppel<t_appelGetFile>(
      {p_host, p_login, p_password, p_connectionTimeout, p_responseTimeout}, std::move(p_onReply), std::move(p_onError));
  // Question and path are copied into the call object before the launch, so the caller's own
  // objects need not outlive this function.
  appel->demande = p_askFileSerializer;
  appel->destination = p_destinationPath;
  servicecontenu::LancerAppel(appel, traiterGetFile);
}
