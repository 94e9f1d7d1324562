/*
 * Keeps one in-memory tree of keys and values for the whole process and mirrors it in an XML file.
 * A TRegistry holds only a root, an access mask and a path; its calls on the tree lock the store's
 * mutex, walk down from the top with findNode and let the node go again, so no node pointer
 * outlives the lock. The first walk loads the file, a change marks the tree with Touch, and the
 * destructor of the last connection saves it. The mutex is not recursive: the typed reads and
 * writes take it only through ReadValue and WriteValue.
 */
#include "platform/registry.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/log_hook.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/system_folders.h"
#include "platform/text_encoding.h"

namespace {

const char* const kRegistrySender = "Registry";

// Independent of the locale. The bytes of multi-byte UTF-8 characters pass unchanged, so "É" and
// "é" stay different names.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

std::string folded(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = foldAscii(c);
  return out;
}

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  return true;
}

// A key of the tree. It owns its sub-keys through unique_ptr, so a Node keeps its address when its
// parent's vector grows or shifts; a pointer from findValue has no such guarantee and must not be
// kept across a change to values.
struct Node {
  std::string name;
  std::vector<std::unique_ptr<Node>> keys;  // sorted by folded name
  std::vector<std::pair<std::string, TRegistryValue>> values;  // creation order

  Node* findKey(std::string_view keyName) {
    for (auto& key : keys)
      if (sameName(key->name, keyName)) return key.get();
    return nullptr;
  }
  // Does not look for a duplicate: callers try findKey first. Inserting before the first greater
  // folded name keeps the keys sorted: "Beta" goes between "alpha" and "Gamma".
  Node* addKey(const std::string& keyName) {
    std::string f = folded(keyName);
    auto at = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return folded(k->name) > f; });
    auto node = std::make_unique<Node>();
    node->name = keyName;
    return keys.insert(at, std::move(node))->get();
  }
  bool removeKey(std::string_view keyName) {
    auto at = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return sameName(k->name, keyName); });
    if (at == keys.end()) return false;
    keys.erase(at);
    return true;
  }
  TRegistryValue* findValue(std::string_view valueName) {
    for (auto& [n, v] : values)
      if (sameName(n, valueName)) return &v;
    return nullptr;
  }
};

// Empty components vanish: "\A\\B\" gives A and B, and an empty path gives no part at all.
std::vector<std::string> splitPath(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// Names the top-level key in both the tree and the file. A handle outside the four gets its
// decimal number, so it too has a separate branch.
std::string rootKeyName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    default: return "HKEY_" + std::to_string(root);
  }
}

// ---- Backing file ----

struct TypeName {
  uint32_t type;
  const char* name;
};
// These spellings are stored in the file's Type attributes. Changing one makes values saved under
// the old spelling unreadable, and readKey then rejects the whole file.
constexpr TypeName kTypeNames[] = {
    {REG_NONE, "REG_NONE"},   {REG_SZ, "REG_SZ"},       {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"}, {REG_DWORD, "REG_DWORD"}, {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},   {REG_MULTI_SZ, "REG_MULTI_SZ"}, {REG_QWORD, "REG_QWORD"},
};

// A type outside the table is written as its number, which parseType reads back.
std::string typeText(uint32_t type) {
  for (const auto& t : kTypeNames)
    if (t.type == type) return t.name;
  return std::to_string(type);
}

// The whole text must be a number: "12x", "-1" and a value beyond 64 bits all fail.
bool parseUnsigned(std::string_view text, uint64_t& out) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool parseType(std::string_view text, uint32_t& type) {
  for (const auto& t : kTypeNames)
    if (text == t.name) {
      type = t.type;
      return true;
    }
  uint64_t n = 0;
  if (!parseUnsigned(text, n) || n > 0xFFFFFFFFu) return false;
  type = uint32_t(n);
  return true;
}

std::string toHex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, so that a byte such as 0xE9 shifts to 14 and not to a negative index.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

bool fromHex(std::string_view hex, std::string& out) {
  if (hex.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // from_chars stops at the first bad digit: "4g" parses as 4 but ends one character early, and
    // is refused.
    if (error != std::errc() || end != hex.data() + i + 2) return false;
    out += char(value);
  }
  return true;
}

// Texts that XML can carry as they are: valid UTF-8 without NUL.
bool xmlSafeText(std::string_view text) {
  // The attribute is written from c_str(), which would cut the text at a NUL; the round trip
  // through UTF-16 must give back the same bytes.
  return text.find('\0') == std::string_view::npos && Utf16ToUtf8(Utf8ToUtf16(text)) == text;
}

// Takes the most significant byte first in either order: 01 02 00 00 is 513 little-endian and
// 16908288 big-endian. The result holds at most 8 bytes.
uint64_t bytesToUnsigned(std::string_view bytes, bool bigEndian) {
  uint64_t n = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bigEndian ? bytes[i] : bytes[bytes.size() - 1 - i]);
    n = (n << 8) | b;
  }
  return n;
}

// The inverse of bytesToUnsigned: 513 in width 4 gives 01 02 00 00, or 00 00 02 01 big-endian.
// Bits above the width are dropped.
std::string unsignedToBytes(uint64_t n, size_t width, bool bigEndian) {
  std::string out(width, '\0');
  for (size_t i = 0; i < width; ++i) out[bigEndian ? width - 1 - i : i] = char((n >> (8 * i)) & 0xFF);
  return out;
}

// 0 stands for a type that is not a number, which callers test as false.
size_t numberWidth(uint32_t type) {
  return type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN ? 4 : type == REG_QWORD ? 8 : 0;
}

bool isTextType(uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK; }

// Prefers a readable form and falls back to Hex when Data does not have the shape its type calls
// for: a REG_DWORD holding 3 bytes goes out as Hex, since a decimal number would come back as 4
// bytes.
void writeValue(pugi::xml_node parent, const std::string& name, const TRegistryValue& value) {
  pugi::xml_node element = parent.append_child("Value");
  element.append_attribute("Name") = name.c_str();
  element.append_attribute("Type") = typeText(value.Type).c_str();
  size_t width = numberWidth(value.Type);
  if (width && value.Data.size() == width) {
    element.append_attribute("Data") =
        std::to_string(bytesToUnsigned(value.Data, value.Type == REG_DWORD_BIG_ENDIAN)).c_str();
  } else if (isTextType(value.Type) && xmlSafeText(value.Data)) {
    element.append_attribute("Data") = value.Data.c_str();
  } else if (value.Type == REG_MULTI_SZ && !value.Data.empty() && value.Data.back() == '\0' &&
             Utf16ToUtf8(Utf8ToUtf16(value.Data)) == value.Data) {
    // Two texts "a" and "b", each ended by a NUL, yield the items a and b. The final NUL checked
    // above makes each find succeed; Data without it goes to Hex, because readValue ends every
    // item with a NUL.
    size_t start = 0;
    while (start < value.Data.size()) {
      size_t end = value.Data.find('\0', start);
      element.append_child("Item").append_attribute("Data") = value.Data.substr(start, end - start).c_str();
      start = end + 1;
    }
  } else {
    element.append_attribute("Hex") = toHex(value.Data).c_str();
  }
}

void writeKey(pugi::xml_node parent, const Node& node) {
  pugi::xml_node element = parent.append_child("Key");
  element.append_attribute("Name") = node.name.c_str();
  for (const auto& [name, value] : node.values) writeValue(element, name, value);
  for (const auto& key : node.keys) writeKey(element, *key);
}

bool readValue(pugi::xml_node element, TRegistryValue& value) {
  if (!parseType(element.attribute("Type").value(), value.Type)) return false;
  value.Data.clear();
  // Hex is tried before the type is looked at, because writeValue may use it for numbers and texts
  // too.
  if (pugi::xml_attribute hex = element.attribute("Hex")) return fromHex(hex.value(), value.Data);
  if (value.Type == REG_MULTI_SZ) {
    for (pugi::xml_node item : element.children("Item")) {
      value.Data += item.attribute("Data").value();
      value.Data += '\0';
    }
    return true;
  }
  pugi::xml_attribute data = element.attribute("Data");
  if (!data) return false;
  if (size_t width = numberWidth(value.Type)) {
    uint64_t n = 0;
    // Without the 32-bit check unsignedToBytes would keep only the low 4 bytes, turning 4294967296
    // into 0.
    if (!parseUnsigned(data.value(), n) || (width == 4 && n > 0xFFFFFFFFu)) return false;
    value.Data = unsignedToBytes(n, width, value.Type == REG_DWORD_BIG_ENDIAN);
    return true;
  }
  value.Data = data.value();
  return true;
}

// Merges into node: a repeated key adds to the first one, and a repeated value name replaces the
// earlier data. Elements with other names are skipped. One bad value or nameless key fails the
// whole read, and load then discards what was built so far.
bool readKey(pugi::xml_node element, Node& node) {
  for (pugi::xml_node child : element.children()) {
    std::string name = child.attribute("Name").value();
    if (std::string_view(child.name()) == "Key") {
      if (name.empty()) return false;
      Node* sub = node.findKey(name);
      if (!sub) sub = node.addKey(name);
      if (!readKey(child, *sub)) return false;
    } else if (std::string_view(child.name()) == "Value") {
      TRegistryValue value;
      if (!readValue(child, value)) return false;
      if (TRegistryValue* existing = node.findValue(name)) *existing = std::move(value);
      else node.values.emplace_back(name, std::move(value));
    }
  }
  return true;
}

std::string defaultFileName() { return DossierReglagesUtilisateur() + "/registry.xml"; }

// ---- The process-wide tree ----

class Store {
public:
  // Taken by the callers; no method of the store locks it, so each must be called with it held.
  std::mutex mutex;

  // Loads on the first call, and again after SetFileName has dropped the tree.
  Node& Top() {
    if (!loaded_) load();
    return top_;
  }
  void Touch() { modified_ = true; }
  void Connect() { ++connections_; }
  // The tree stays in memory after the save, so a later connection uses it without reading the
  // file again.
  void Disconnect() {
    if (--connections_ == 0) save();
  }
  // An empty fileName_ asks for the default place at each call; loadedFrom_ holds the answer load
  // got, so that save writes where load read.
  std::string FileName() const { return fileName_.empty() ? defaultFileName() : fileName_; }
  // The save must come before the tree is cleared, or it would have nothing to write. Open
  // connections stay counted, and their paths then apply to the new file.
  void SetFileName(const std::string& fileName) {
    save();
    top_ = Node{};
    loaded_ = false;
    fileName_ = fileName;
  }

private:
  void load() {
    // Set before anything can fail, so an unreadable file is tried once and not at each access.
    loaded_ = true;
    modified_ = false;
    keepAside_ = false;
    top_ = Node{};
    loadedFrom_ = FileName();
    std::error_code error;
    if (!std::filesystem::exists(loadedFrom_, error)) return;
    std::string problem;
    std::string bytes;
    try {
      TMemoryStream file;
      file.LoadFromFile(loadedFrom_);
      bytes.assign(reinterpret_cast<const char*>(file.Memory()), size_t(file.Size()));
    } catch (const Exception& e) {
      problem = e.what();
    }
    if (problem.empty()) {
      pugi::xml_document document;
      pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default,
                                                            pugi::encoding_utf8);
      pugi::xml_node root = document.document_element();
      if (!parsed) problem = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
      else if (std::string_view(root.name()) != "Registry" || !readKey(root, top_))
        problem = "not a registry file";
    }
    if (!problem.empty()) {
      // readKey may have filled part of the tree before it failed. The file itself is moved only
      // by save, so a session that changes nothing leaves it in place.
      top_ = Node{};
      keepAside_ = true;
      LogPlatformWarning(kRegistrySender, "Cannot read " + loadedFrom_ + " (" + problem +
                                      "); starting empty, the file will be kept as " + loadedFrom_ + ".bad");
    }
  }

  // Does nothing for a tree that was never loaded or has no changes. modified_ is cleared only
  // once the write has succeeded, so after a failure the next save tries again.
  void save() {
    if (!loaded_ || !modified_) return;
    namespace fs = std::filesystem;
    std::error_code error;
    if (keepAside_ && fs::exists(loadedFrom_, error)) {
      fs::rename(loadedFrom_, loadedFrom_ + ".bad", error);
      if (error) {
        LogPlatformWarning(kRegistrySender, "Cannot move " + loadedFrom_ + " aside (" + error.message() +
                                        "); registry changes are not saved");
        // Leaving here keeps the unreadable file from being overwritten; both flags stay set for
        // the next attempt.
        return;
      }
    }
    keepAside_ = false;
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("Registry");
    // top_ is only a nameless container, so its keys are written directly below the Registry
    // element; readKey would refuse a Key without a name.
    for (const auto& key : top_.keys) writeKey(root, *key);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    try {
      CreerDossierUtilisateur(fs::path(loadedFrom_).parent_path().string());
      SaveBytesAtomically(loadedFrom_, text.str());
      modified_ = false;
    } catch (const Exception& e) {
      LogPlatformWarning(kRegistrySender, "Cannot write " + loadedFrom_ + ": " + e.what());
    }
  }

  Node top_;
  bool loaded_ = false;
  bool modified_ = false;
  bool keepAside_ = false;  // the file loaded was unreadable: move it aside before writing
  int connections_ = 0;
  std::string fileName_;
  std::string loadedFrom_;
};

Store& store() {
  static Store instance;
  return instance;
}

// The node of an absolute path below a root key; nullptr when missing and not creating.
Node* findNode(HKEY root, const std::string& absolute, bool create) {
  // Call with the store's mutex held, and use the result only until it is released.
  Store& s = store();
  Node& top = s.Top();
  std::string rootName = rootKeyName(root);
  Node* node = top.findKey(rootName);
  // A root key added here does not call Touch, so merely looking below a root never causes a
  // write.
  if (!node) {
    node = top.addKey(rootName);  // root keys always exist
  }
  for (const std::string& part : splitPath(absolute)) {
    Node* next = node->findKey(part);
    if (!next) {
      if (!create) return nullptr;
      next = node->addKey(part);
      s.Touch();
    }
    node = next;
  }
  return node;
}

std::string joinPath(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

}  // namespace

// Counting the connection does not load the file; the first call that needs the tree does.
TRegistry::TRegistry(uint32_t access) : access_(access) {
  std::lock_guard lock(store().mutex);
  store().Connect();
}

TRegistry::~TRegistry() {
  std::lock_guard lock(store().mutex);
  store().Disconnect();
}

void TRegistry::SetRootKey(HKEY rootKey) {
  rootKey_ = rootKey;
  CloseKey();
}

// Brings a path to one form: with "A\B" open, "C" gives "A\B\C", "\C" gives "C" and an empty key
// gives the open key itself. splitPath drops the leading separator that appears when no key is
// open.
std::string TRegistry::absolutePath(const std::string& key) const {
  if (!key.empty() && key[0] == '\\') return joinPath(splitPath(key));
  return joinPath(splitPath(currentPath_ + "\\" + key));
}

// Remembers the path and not the node, so the key can vanish while open: once another connection
// deletes it, reads find nothing and WriteValue throws. Without write access, canCreate has no
// effect and only an existing key opens.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  std::string absolute = absolutePath(key);
  std::lock_guard lock(store().mutex);
  if (!findNode(rootKey_, absolute, canCreate && canWrite())) return false;
  currentPath_ = absolute;
  return true;
}

// The access stays at KEY_READ afterwards, even when the opening fails, so writes are refused
// until SetAccess changes it.
bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  access_ = KEY_READ;
  return OpenKey(key, false);
}

void TRegistry::CloseKey() { currentPath_.clear(); }

// True as well when the key already exists. Missing parents are created on the way, and the open
// key does not change.
bool TRegistry::CreateKey(const std::string& key) {
  if (!canWrite()) return false;
  std::string absolute = absolutePath(key);
  std::lock_guard lock(store().mutex);
  return findNode(rootKey_, absolute, true) != nullptr;
}

bool TRegistry::KeyExists(const std::string& key) {
  std::string absolute = absolutePath(key);
  std::lock_guard lock(store().mutex);
  return findNode(rootKey_, absolute, false) != nullptr;
}

// An empty key means the open key itself. currentPath_ is left alone, so it may then name a key
// that is gone.
bool TRegistry::DeleteKey(const std::string& key) {
  if (!canWrite()) return false;
  std::string absolute = absolutePath(key);
  std::vector<std::string> parts = splitPath(absolute);
  if (parts.empty()) return false;  // a root key cannot be deleted
  std::string last = parts.back();
  parts.pop_back();
  std::lock_guard lock(store().mutex);
  // The parent owns the node, so the removal goes through it and frees the whole branch.
  Node* parent = findNode(rootKey_, joinPath(parts), false);
  if (!parent || !parent->removeKey(last)) return false;
  store().Touch();
  return true;
}

bool TRegistry::HasSubKeys() {
  std::lock_guard lock(store().mutex);
  Node* node = findNode(rootKey_, currentPath_, false);
  return node && !node->keys.empty();
}

void TRegistry::GetKeyNames(TStringList& strings) {
  strings.Clear();
  std::lock_guard lock(store().mutex);
  if (Node* node = findNode(rootKey_, currentPath_, false))
    for (const auto& key : node->keys) strings.Add(key->name);
}

void TRegistry::GetValueNames(TStringList& strings) {
  strings.Clear();
  std::lock_guard lock(store().mutex);
  if (Node* node = findNode(rootKey_, currentPath_, false))
    for (const auto& value : node->values) strings.Add(value.first);
}

bool TRegistry::ValueExists(const std::string& name) {
  std::lock_guard lock(store().mutex);
  Node* node = findNode(rootKey_, currentPath_, false);
  return node && node->findValue(name);
}

bool TRegistry::DeleteValue(const std::string& name) {
  if (!canWrite()) return false;
  std::lock_guard lock(store().mutex);
  Node* node = findNode(rootKey_, currentPath_, false);
  if (!node) return false;
  auto at = std::find_if(node->values.begin(), node->values.end(),
                         [&](const auto& v) { return sameName(v.first, name); });
  if (at == node->values.end()) return false;
  node->values.erase(at);
  store().Touch();
  return true;
}

// Copies the value while the lock is held, so the caller's copy stays valid whatever other
// connections do. On false, the argument is untouched.
bool TRegistry::ReadValue(const std::string& name, TRegistryValue& value) {
  std::lock_guard lock(store().mutex);
  Node* node = findNode(rootKey_, currentPath_, false);
  TRegistryValue* found = node ? node->findValue(name) : nullptr;
  if (!found) return false;
  value = *found;
  return true;
}

// Creates a missing value but not a missing key. A replaced value may change type, and keeps its
// place in the order and the spelling its name was first written with.
void TRegistry::WriteValue(const std::string& name, uint32_t type, std::string_view data) {
  std::lock_guard lock(store().mutex);
  Node* node = canWrite() ? findNode(rootKey_, currentPath_, false) : nullptr;
  if (!node) throw ERegistryException("Failed to set data for '" + name + "'");
  TRegistryValue* value = node->findValue(name);
  if (!value) value = &node->values.emplace_back(name, TRegistryValue{}).second;
  value->Type = type;
  value->Data.assign(data);
  store().Touch();
}

// The text of a REG_EXPAND_SZ comes back as stored, with no variable replaced.
std::string TRegistry::ReadString(const std::string& name) {
  TRegistryValue value;
  if (!ReadValue(name, value)) return {};
  if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ)
    throw ERegistryException("Invalid data type for '" + name + "'");
  return value.Data;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) { WriteValue(name, REG_SZ, value); }

void TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  WriteValue(name, REG_EXPAND_SZ, value);
}

int32_t TRegistry::ReadInteger(const std::string& name) {
  TRegistryValue value;
  if (!ReadValue(name, value)) throw ERegistryException("Failed to get data for '" + name + "'");
  if (value.Type != REG_DWORD || value.Data.size() != 4)
    throw ERegistryException("Invalid data type for '" + name + "'");
  // The bits are kept through uint32_t: FF FF FF FF reads as -1, which WriteInteger stores as
  // those same bytes.
  return int32_t(uint32_t(bytesToUnsigned(value.Data, false)));
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) {
  WriteValue(name, REG_DWORD, unsignedToBytes(uint32_t(value), 4, false));
}

void TRegistry::WriteBinaryData(const std::string& name, std::string_view bytes) {
  WriteValue(name, REG_BINARY, bytes);
}

void SetRegistryFileName(const std::string& fileName) {
  std::lock_guard lock(store().mutex);
  store().SetFileName(fileName);
}

std::string RegistryFileName() {
  std::lock_guard lock(store().mutex);
  return store().FileName();
}
