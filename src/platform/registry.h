#pragma once
// The registry of the original platform, kept by us: one process-wide tree of keys
// holding typed values, stored as XML in the user's configuration folder
// ($XDG_CONFIG_HOME/trimora-viewer/registry.xml). The tree is loaded on first use and
// written back, atomically, when the last connection closes. A TRegistry is one
// connection: a view on the tree with a root key, an access mask and an open key.
//
// Key paths separate their components by "\"; a path starting with "\" starts at the
// root key, any other path at the open key. Key and value names compare without regard
// to ASCII letter case, as on the original platform.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exceptions.h"

class TStringList;

using HKEY = uint32_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
constexpr HKEY HKEY_USERS = 0x80000003u;

constexpr uint32_t KEY_READ = 0x20019u;
constexpr uint32_t KEY_WRITE = 0x20006u;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003Fu;
constexpr uint32_t KEY_SET_VALUE = 0x0002u;

// Value types. In memory a value's Data is: UTF-8 text for REG_SZ, REG_EXPAND_SZ and
// REG_LINK; UTF-8 texts each ended by a NUL for REG_MULTI_SZ; 4 bytes little-endian for
// REG_DWORD, 4 bytes big-endian for REG_DWORD_BIG_ENDIAN, 8 bytes little-endian for
// REG_QWORD; the raw bytes for REG_BINARY, REG_NONE and every other type.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr uint32_t REG_LINK = 6;
constexpr uint32_t REG_MULTI_SZ = 7;
constexpr uint32_t REG_QWORD = 11;

class ERegistryException : public Exception {
public:
  using Exception::Exception;
};

struct TRegistryValue {
  uint32_t Type = REG_NONE;
  std::string Data;
};

class TRegistry {
public:
  explicit TRegistry(uint32_t access = KEY_ALL_ACCESS);
  ~TRegistry();
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return rootKey_; }
  // Closes the open key.
  void SetRootKey(HKEY rootKey);
  uint32_t Access() const { return access_; }
  void SetAccess(uint32_t access) { access_ = access; }

  // Opens key (created when canCreate and the access allows writing); on failure the
  // open key stays as it was.
  bool OpenKey(const std::string& key, bool canCreate);
  // Opens key with KEY_READ access.
  bool OpenKeyReadOnly(const std::string& key);
  void CloseKey();
  // The open key's path below the root key, without a leading "\" (empty: the root).
  const std::string& CurrentPath() const { return currentPath_; }

  bool CreateKey(const std::string& key);
  bool KeyExists(const std::string& key);
  // Deletes key with everything below it.
  bool DeleteKey(const std::string& key);
  bool HasSubKeys();
  // Both clear the list first. Sub-keys come sorted by name, values in creation order.
  void GetKeyNames(TStringList& strings);
  void GetValueNames(TStringList& strings);

  bool ValueExists(const std::string& name);
  bool DeleteValue(const std::string& name);
  // False when the value is missing.
  bool ReadValue(const std::string& name, TRegistryValue& value);
  // Raises ERegistryException "Failed to set data for '<name>'" when the connection may
  // not write or the open key is gone.
  void WriteValue(const std::string& name, uint32_t type, std::string_view data);

  // REG_SZ or REG_EXPAND_SZ; empty when missing; "Invalid data type for '<name>'" otherwise.
  std::string ReadString(const std::string& name);
  void WriteString(const std::string& name, const std::string& value);
  void WriteExpandString(const std::string& name, const std::string& value);
  // REG_DWORD; a missing value raises "Failed to get data for '<name>'", another type
  // "Invalid data type for '<name>'".
  int32_t ReadInteger(const std::string& name);
  void WriteInteger(const std::string& name, int32_t value);
  void WriteBinaryData(const std::string& name, std::string_view bytes);

private:
  std::string absolutePath(const std::string& key) const;
  bool canWrite() const { return (access_ & KEY_SET_VALUE) != 0; }

  HKEY rootKey_ = HKEY_CURRENT_USER;
  uint32_t access_;
  std::string currentPath_;
};

// The backing file; settable (tests). Setting it writes pending changes to the former
// file and drops the tree, so the next use loads the new file. Empty: the default place.
void SetRegistryFileName(const std::string& fileName);
std::string RegistryFileName();
