/*
 * Hands out the installed secret store or, while there is none, a map in memory that ends with the
 * process.
 */
#include "platform/secrets.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/log_hook.h"

namespace {

class MemorySecretStore : public SecretStore {
public:
  // False although get and set work, since nothing is stored beyond the process.
  bool available() const override { return false; }
  std::string get(const std::string& name) override {
    std::lock_guard lock(mutex_);
    // A missing name and a stored empty secret give the same answer.
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
  }
  void set(const std::string& name, const std::string& secret) override {
    std::lock_guard lock(mutex_);
    // Only the first set warns.
    if (!warned_) {
      warned_ = true;
      LogPlatformWarning("Secrets", "no secret service: passwords are kept for this session only");
    }
    values_[name] = secret;
  }
  void erase(const std::string& name) override {
    std::lock_guard lock(mutex_);
    values_.erase(name);
  }

private:
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
  bool warned_ = false;
};

MemorySecretStore& memoryStore() {
  static MemorySecretStore store;
  return store;
}

// Not owned: the store must stay alive while installed.
SecretStore* currentStore = nullptr;

}  // namespace

SecretStore& secrets() { return currentStore ? *currentStore : memoryStore(); }

SecretStore* setSecretStore(SecretStore* store) {
  return std::exchange(currentStore, store);
}
