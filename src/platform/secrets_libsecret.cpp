// The Secret Service through libsecret. Each secret is one item with the attributes
// "application" = "trimora-viewer" and "key" = the secret's name.

#include <libsecret/secret.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <map>
#include <mutex>

#include "platform/log_hook.h"
#include "platform/secrets.h"

bool SessionBusAnnounced() {
  if (const char* adresse = std::getenv("DBUS_SESSION_BUS_ADDRESS"); adresse && *adresse) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat etat {};
  return runtime && *runtime == '/' && ::stat((std::string(runtime) + "/bus").c_str(), &etat) == 0 &&
         S_ISSOCK(etat.st_mode);
}

namespace {

const char* const kSecretsSender = "Secrets";
const char* const kApplication = "trimora-viewer";

const SecretSchema* schema() {
  static const SecretSchema s = {"org.trimora.Viewer.Password",
                                 SECRET_SCHEMA_NONE,
                                 {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Takes the error's message and frees it; "" when there was none.
std::string takeError(GError*& error) {
  if (!error) return {};
  std::string message = error->message ? error->message : "unknown error";
  g_error_free(error);
  error = nullptr;
  return message;
}

class LibsecretStore : public SecretStore {
public:
  bool available() const override { return true; }

  // A service that stops answering keeps the secrets of this session in memory.
  std::string get(const std::string& name) override {
    std::lock_guard lock(mutex_);
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "application", kApplication, "key",
                                               name.c_str(), nullptr);
    if (std::string message = takeError(error); !message.empty()) {
      LogPlatformWarning(kSecretsSender, "cannot read the secret " + name + ": " + message);
      auto it = session_.find(name);
      return it == session_.end() ? std::string() : it->second;
    }
    std::string secret = found ? found : "";
    if (found) secret_password_free(found);
    return secret;
  }

  void set(const std::string& name, const std::string& secret) override {
    std::lock_guard lock(mutex_);
    session_[name] = secret;
    GError* error = nullptr;
    std::string label = std::string("Trimora-Viewer: ") + name;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr, &error,
                               "application", kApplication, "key", name.c_str(), nullptr);
    if (std::string message = takeError(error); !message.empty())
      LogPlatformWarning(kSecretsSender, "cannot keep the secret " + name + ": " + message);
  }

  void erase(const std::string& name) override {
    std::lock_guard lock(mutex_);
    session_.erase(name);
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "application", kApplication, "key", name.c_str(), nullptr);
    if (std::string message = takeError(error); !message.empty())
      LogPlatformWarning(kSecretsSender, "cannot remove the secret " + name + ": " + message);
  }

private:
  std::mutex mutex_;
  std::map<std::string, std::string> session_;
};

}  // namespace

std::unique_ptr<SecretStore> ConnectSecretService() {
  // Without a session bus, D-Bus would start one of its own for the X display
  // (dbus-launch), a daemon that outlives the viewer: no bus, no service.
  if (!SessionBusAnnounced()) {
    LogPlatformWarning(kSecretsSender, "no session bus: passwords are kept for this session only");
    return nullptr;
  }
  // A look-up that matches nothing answers without prompting when a service is there.
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "application", kApplication, "key",
                                             "", nullptr);
  if (found) secret_password_free(found);
  if (std::string message = takeError(error); !message.empty()) {
    LogPlatformWarning(kSecretsSender, "no Secret Service answers (" + message +
                                    "): passwords are kept for this session only");
    return nullptr;
  }
  return std::make_unique<LibsecretStore>();
}
