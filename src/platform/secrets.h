#pragma once
// Secrets (passwords) kept out of the settings files. The settings name each secret by
// its key path ("EmailSettings/SMTPPassword"); the store behind it is the platform's.

#include <memory>
#include <string>

class SecretStore {
public:
  virtual ~SecretStore() = default;
  // False when the store cannot keep secrets beyond this session.
  virtual bool available() const = 0;
  // The secret, or "" when none is kept under that name.
  virtual std::string get(const std::string& name) = 0;
  virtual void set(const std::string& name, const std::string& secret) = 0;
  virtual void erase(const std::string& name) = 0;
};

// The store in use: an in-memory one (secrets last for the session) until start-up installs another.
SecretStore& secrets();
// Installs a store and returns the previous one; nullptr restores the in-memory store.
SecretStore* setSecretStore(SecretStore* store);

// The desktop's Secret Service (GNOME keyring, KWallet), or nullptr with a warning logged
// when none answers (headless runs) or no session bus is announced: the in-memory store
// then stays in use.
std::unique_ptr<SecretStore> ConnectSecretService();

// Whether a session bus is announced: DBUS_SESSION_BUS_ADDRESS, or the socket "bus" in
// $XDG_RUNTIME_DIR.
bool SessionBusAnnounced();
