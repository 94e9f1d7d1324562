/*
 * Keeps settings as text values in the registry and exports a key tree as a registry text file.
 * The typed reads and writes go through readText and writeText, which open the section for one
 * access and then return to the key open before. That open key is state shared by the calls:
 * OpenKey and CloseKey move it, and relative sections are resolved against it. The export uses
 * registry objects of its own, so it leaves the open key alone.
 */
#include "config/UnitKwoIniFile.h"

#include <algorithm>
#include <vector>

#include "config/settings_numbers.h"
#include "platform/atomic_write.h"
#include "platform/log_hook.h"
#include "platform/registry.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

t_KwoIniFile::t_KwoIniFile(const std::string& p_param) : f_param(p_param) {}

t_KwoIniFile::~t_KwoIniFile() = default;

namespace {

const char* const kSender = "t_KwoRegistryIniFile";

// Opens the key Section below the open key for the life of the scope, then returns to
// the key that was open before.
class SectionScope {
public:
  // An empty section means the key already open, so nothing moves and the destructor has nothing
  // to restore. A failed open also leaves moved_ false.
  SectionScope(TRegistry& reg, const std::string& section, bool create) : reg_(reg), saved_(reg.CurrentPath()) {
    if (section.empty()) {
      open_ = true;
      return;
    }
    open_ = reg.OpenKey(section, create);
    moved_ = open_;
  }
  ~SectionScope() {
    if (!moved_) return;
    // An empty saved path means no key was open before, so closing restores that state. Otherwise
    // the leading backslash makes the path start at the root; without it, the path would be looked
    // up below the section just opened.
    if (saved_.empty()) reg_.CloseKey();
    else reg_.OpenKey("\\" + saved_, false);
  }
  bool Open() const { return open_; }

private:
  TRegistry& reg_;
  std::string saved_;
  bool open_ = false;
  bool moved_ = false;
};

std::string exportValueText(const std::string& name, const TRegistryValue& value) {
  const std::string& d = value.Data;
  // Builds the number from the highest byte down to the first. Data shorter than the width counts
  // as having zero high bytes: the bytes 2A 01 give 0x012A, which is 298.
  auto littleEndian = [&](size_t width) {
    uint64_t n = 0;
    for (size_t i = std::min(width, d.size()); i-- > 0;) n = (n << 8) | static_cast<unsigned char>(d[i]);
    return n;
  };
  switch (value.Type) {
    case REG_SZ: {
      std::string text;
      for (char c : d) {
        text += c;
        // Backslashes are doubled in the quoted text: C:\data is written as C:\\data.
        if (c == '\\') text += '\\';
      }
      std::string out;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += '\r';
        out += text[i];
      }
      return "\"" + out + "\"";
    }
    case REG_EXPAND_SZ: return "\"" + d + "\"";
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN:  // its stored bytes taken as little-endian, as the export always did
      // The number is written as signed decimal text in quotes, so four FF bytes give "-1".
      return "\"" + IntToText(int32_t(uint32_t(littleEndian(4)))) + "\"";
    case REG_QWORD: return "\"" + IntToText(int64_t(littleEndian(8))) + "\"";
    case REG_BINARY: {
      static const char digits[] = "0123456789abcdef";
      std::string out = "hex:";
      for (size_t i = 0; i < d.size(); ++i) {
        if (i) out += ',';
        out += digits[static_cast<unsigned char>(d[i]) >> 4];
        out += digits[static_cast<unsigned char>(d[i]) & 15];
      }
      return out;
    }
    case REG_LINK:
    case REG_MULTI_SZ: return "";
    default:
      // A type without a case of its own is accepted only when it has no data. Otherwise the
      // exception ends the whole export, before WriteToTextFile has saved anything.
      if (d.empty()) return "\"\"";
      throw ERegistryException("Invalid data type for '" + name + "'");
  }
}

// Writes a blank line, the key's header and its values, then calls itself for each sub-key, so
// parents come before their children. A key that cannot be opened still gets its header, but no
// values or sub-keys.
void exportKey(const std::string& path, std::vector<std::string>& lines) {
  TRegistry reg(KEY_READ);
  bool open = reg.OpenKeyReadOnly("\\" + path);
  lines.emplace_back();
  lines.push_back("[HKEY_CURRENT_USER\\" + path + "]");
  if (!open) return;
  TStringList names;
  reg.GetValueNames(names);
  for (const std::string& name : names.Lines()) {
    TRegistryValue value;
    if (reg.ReadValue(name, value)) lines.push_back("\"" + name + "\"=" + exportValueText(name, value));
  }
  TStringList keys;
  reg.GetKeyNames(keys);
  for (const std::string& key : keys.Lines()) exportKey(path + "\\" + key, lines);
}

}  // namespace

t_KwoRegistryIniFile::t_KwoRegistryIniFile(const std::string& p_param)
    : t_KwoIniFile(p_param), f_reg(std::make_unique<TRegistry>(KEY_ALL_ACCESS)) {
  f_reg->SetRootKey(HKEY_CURRENT_USER);
}

// Defined here because the header only declares TRegistry, and the unique_ptr needs the complete
// type to destroy it.
t_KwoRegistryIniFile::~t_KwoRegistryIniFile() = default;

// Opens the section without creating it, so reading a missing setting adds no key. On false, text
// is left untouched and the caller chooses the fallback.
bool t_KwoRegistryIniFile::readText(const std::string& Section, const std::string& Ident, std::string& text) {
  SectionScope scope(*f_reg, Section, false);
  if (!scope.Open()) return false;
  TRegistryValue value;
  if (!f_reg->ReadValue(Ident, value)) return false;
  if (value.Type != REG_SZ && value.Type != REG_EXPAND_SZ) {
    // One foreign value must not abort a whole settings load.
    LogPlatformWarning(kSender, "The value " + Ident + " of " + f_reg->CurrentPath() +
                                    " is not a text; its default is used");
    return false;
  }
  text = value.Data;
  return true;
}

void t_KwoRegistryIniFile::writeText(const std::string& Section, const std::string& Ident, const std::string& text) {
  SectionScope scope(*f_reg, Section, true);
  if (!scope.Open()) throw ERegistryException("Failed to create key " + Section);
  f_reg->WriteString(Ident, text);
}

// Any non-zero integer counts as true. A text that is no integer, such as "yes", gives the
// default.
bool t_KwoRegistryIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void t_KwoRegistryIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  writeText(Section, Ident, Value ? "1" : "0");
}

int32_t t_KwoRegistryIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) {
  std::string text;
  int64_t value = 0;
  // Parsing in 64 bits lets a number too large for the result be detected: "2147483648" gives
  // Default instead of wrapping to a negative value.
  if (!readText(Section, Ident, text) || !TryTextToInt64(text, value) || value < INT32_MIN || value > INT32_MAX)
    return Default;
  return int32_t(value);
}

void t_KwoRegistryIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
  writeText(Section, Ident, IntToText(Value));
}

std::string t_KwoRegistryIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                             const std::string& Default) {
  std::string text;
  // A value stored as an empty text counts as found and is returned empty, not replaced by
  // Default.
  if (readText(Section, Ident, text)) return text;
  // The open key's own values ignore the default: a missing one reads as empty.
  return Section.empty() ? std::string() : Default;
}

void t_KwoRegistryIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  writeText(Section, Ident, Value);
}

bool t_KwoRegistryIniFile::OpenKey(const std::string& Key, bool CanCreate) { return f_reg->OpenKey(Key, CanCreate); }

void t_KwoRegistryIniFile::CloseKey() { f_reg->CloseKey(); }

void t_KwoRegistryIniFile::GetKeyNames(TStringList& Strings) { f_reg->GetKeyNames(Strings); }

void t_KwoRegistryIniFile::GetValueNames(TStringList& Strings) { f_reg->GetValueNames(Strings); }

bool t_KwoRegistryIniFile::KeyExists(const std::string& Key) { return f_reg->KeyExists(Key); }

void t_KwoRegistryIniFile::EraseSection(const std::string& Section) {
  if (!Section.empty()) f_reg->DeleteKey(Section);  // an empty name would be the open key itself
}

bool t_KwoRegistryIniFile::DeleteValue(const std::string& Name) { return f_reg->DeleteValue(Name); }

// Section decides what Ident names: with an empty Section it is a sub-key of the open key,
// otherwise a value inside Section. A Section that cannot be opened is not created, and nothing is
// deleted.
void t_KwoRegistryIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  if (Section.empty()) {
    if (!Ident.empty()) f_reg->DeleteKey(Ident);  // an empty name would be the open key itself
    return;
  }
  SectionScope scope(*f_reg, Section, false);
  if (scope.Open()) f_reg->DeleteValue(Ident);
}

void t_KwoRegistryIniFile::WriteToTextFile(const std::string& p_filename) {
  std::vector<std::string> lines{"Windows Registry Editor Version 5.00"};
  exportKey(f_param, lines);
  lines.emplace_back();
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The two leading bytes are the UTF-16 little-endian byte order mark. They are added after the
  // conversion because they are already in the target encoding.
  SaveBytesAtomically(p_filename, "\xFF\xFE" + Utf8ToUtf16Le(text));
}

void t_KwoRegistryIniFile::LoadData(int32_t& pv_dataFound) { pv_dataFound = -1; }

// Nothing is pending here, since writeText passes each value straight to the registry.
void t_KwoRegistryIniFile::SaveData() {}
