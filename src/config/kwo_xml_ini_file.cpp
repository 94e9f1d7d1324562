// The XML back end of the settings store.

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "config/UnitKwoIniFile.h"
#include "config/settings_numbers.h"
#include "config/stream_codec.h"
#include "platform/atomic_write.h"
#include "platform/streams.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace {

using pugi::xml_node;

// The stored form: a Key element has a Name and holds further Key elements and Value elements; a
// Value element has a Name and keeps its text in Val.
const char* const kKey = "Key";
const char* const kValue = "Value";
const char* const kName = "Name";
const char* const kVal = "Val";

// Raw CR, LF and TAB inside attribute values are kept as they are, so that values with
// line breaks written by other tools read back unchanged.
constexpr unsigned kParseOptions = pugi::parse_declaration | pugi::parse_cdata | pugi::parse_escapes;

enum class Encoding { Ansi, Utf8, Utf16 };

// Settings nest a few sections deep; the writer and the text dump recurse per level, so
// a damaged or hostile file nested deeper than this is refused when it loads.
constexpr int kProfondeurMaxXml = 1000;

// The first element nested deeper than kProfondeurMaxXml, or an empty node; walked
// without recursion.
xml_node elementTropProfond(const pugi::xml_document& p_document) {
  // The document element has depth 0, so an element at depth 1000 still passes and one at depth
  // 1001 is returned.
  xml_node node = p_document.document_element();
  int profondeur = 0;
  while (node) {
    if (profondeur > kProfondeurMaxXml) return node;
    xml_node enfant = node.first_child();
    while (enfant && enfant.type() != pugi::node_element) enfant = enfant.next_sibling();
    if (enfant) {
      node = enfant;
      ++profondeur;
      continue;
    }
    // The next element after this one, climbing back up as far as needed.
    for (;;) {
      // Back at the document element the whole tree has been walked; its own siblings are not
      // visited.
      if (profondeur == 0) return xml_node();
      xml_node suivant = node.next_sibling();
      while (suivant && suivant.type() != pugi::node_element) suivant = suivant.next_sibling();
      if (suivant) {
        node = suivant;
        break;
      }
      node = node.parent();
      --profondeur;
    }
  }
  return xml_node();
}

// The comparison ignores ASCII case. A name that is not recognised counts as Ansi, so such a file
// is both read and written as Windows-1252.
Encoding encodingNamed(std::string name) {
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (name == "UTF-8" || name == "UTF8") return Encoding::Utf8;
  if (name.rfind("UTF-16", 0) == 0 || name == "UTF16" || name == "UCS-2" || name == "UNICODE") return Encoding::Utf16;
  return Encoding::Ansi;
}

// Tests by a round trip through UTF-16: text that does not come back byte for byte is refused.
bool validUtf8(std::string_view text) { return Utf16ToUtf8(Utf8ToUtf16(text)) == text; }

std::string swapBytePairs(std::string_view bytes) {
  std::string out(bytes);
  // Turns big-endian UTF-16 into little-endian, 00 3C becoming 3C 00; an odd last byte stays where
  // it is.
  for (size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return out;
}

// The encoding named by a leading XML declaration; empty when there is none.
std::string declaredEncoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at = declaration.find_first_of("\"'", at);
  if (at == std::string_view::npos) return {};
  // Searches for the same quote character that opened the name, so single and double quotes both
  // work. An unfinished name is treated as no declaration.
  size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(at + 1, end - at - 1));
}

// The file's bytes as UTF-8 text, from a byte-order mark or the declaration; without
// either, valid UTF-8 is taken as it is and anything else as Windows-1252.
std::string decodeFileBytes(std::string_view bytes) {
  // Byte-order marks are tested first and win over whatever the declaration says. They are cut
  // off, so the parser receives text only.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  if (bytes.substr(0, 2) == "\xFF\xFE") return Utf16LeToUtf8(bytes.substr(2));
  if (bytes.substr(0, 2) == "\xFE\xFF") return Utf16LeToUtf8(swapBytePairs(bytes.substr(2)));
  // Without a mark, the zero byte next to the opening "<" tells the order: 3C 00 is little-endian,
  // 00 3C is big-endian.
  if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0') return Utf16LeToUtf8(bytes);
  if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<') return Utf16LeToUtf8(swapBytePairs(bytes));
  std::string named = declaredEncoding(bytes);
  if (!named.empty()) {
    if (encodingNamed(named) == Encoding::Ansi) return Cp1252ToUtf8(bytes);
    // A declaration that could be read byte by byte cannot be in UTF-16, so even a file that names
    // UTF-16 is passed on as UTF-8 here.
    return std::string(bytes);
  }
  return validUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

// Serialises the document: one element per line, two blanks per level, CR LF, the
// empty-element form, attributes in document order.
class Writer {
public:
  explicit Writer(Encoding encoding) : encoding_(encoding) {}

  std::string text;

  // Appends the element and its subtree to text, calling itself once per level; the depth limit
  // checked by LoadData bounds this recursion for loaded files.
  void Element(xml_node node, int level) {
    std::string indent(size_t(level) * 2, ' ');
    text += indent + "<" + node.name();
    for (pugi::xml_attribute a : node.attributes()) {
      text += ' ';
      text += a.name();
      text += "=\"";
      Escaped(a.value(), true);
      text += '"';
    }
    bool elements = false, any = false;
    for (xml_node child : node.children()) {
      any = true;
      elements = elements || child.type() == pugi::node_element;
    }
    if (!any) {
      text += "/>\r\n";
      return;
    }
    text += '>';
    if (!elements) {
      // Content without child elements stays on the line of its tags, because added line breaks or
      // blanks would become part of the text.
      for (xml_node child : node.children()) Content(child);
    } else {
      text += "\r\n";
      for (xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
          Element(child, level + 1);
        } else {
          text += indent + "  ";
          Content(child);
          text += "\r\n";
        }
      }
      text += indent;
    }
    text += "</" + std::string(node.name()) + ">\r\n";
  }

  // Appends s with the characters that are special in XML replaced. Quotes and line breaks are
  // replaced only in attributes, where an XML reader would otherwise end the value or turn the
  // break into a blank.
  void Escaped(const char* s, bool attribute) {
    for (const char* p = s; *p;) {
      char c = *p;
      switch (c) {
        case '&': text += "&amp;"; ++p; continue;
        case '<': text += "&lt;"; ++p; continue;
        case '>': text += "&gt;"; ++p; continue;
        case '"':
          text += attribute ? "&quot;" : "\"";
          ++p;
          continue;
        case '\'':
          text += attribute ? "&apos;" : "'";
          ++p;
          continue;
        case '\r':
          text += attribute ? "&#13;" : "\r";
          ++p;
          continue;
        case '\n':
          text += attribute ? "&#10;" : "\n";
          ++p;
          continue;
        default: break;
      }
      // ASCII needs no conversion, and the Unicode encodings can hold every character, so only
      // other characters bound for the code page go further.
      if (static_cast<unsigned char>(c) < 0x80 || encoding_ != Encoding::Ansi) {
        text += c;
        ++p;
        continue;
      }
      // A character the code page lacks goes out as a character reference, not as "?".
      size_t length = 1;
      while (length < 4 && (static_cast<unsigned char>(p[length]) & 0xC0) == 0x80) ++length;
      std::string_view one(p, length);
      std::string ansi = Utf8ToCp1252(one);
      std::u16string units = Utf8ToUtf16(one);
      // A real "?" is ASCII and was handled above, so "?" here means that the conversion found no
      // equivalent. Bytes that are not valid UTF-8 are appended unchanged.
      if (ansi == "?" && !units.empty() && validUtf8(one)) {
        uint32_t code = units[0];
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as
        // the decimal reference 128512.
        if (units.size() == 2) code = 0x10000 + ((uint32_t(units[0]) - 0xD800) << 10) + (uint32_t(units[1]) - 0xDC00);
        text += "&#" + IntToText(code) + ";";
      } else {
        text.append(one);
      }
      p += length;
    }
  }

private:
  void Content(xml_node child) {
    // CDATA goes out unescaped between its own markers, plain text goes through Escaped, and other
    // node kinds are left out.
    if (child.type() == pugi::node_cdata) text += std::string("<![CDATA[") + child.value() + "]]>";
    else if (child.type() == pugi::node_pcdata) Escaped(child.value(), false);
  }

  Encoding encoding_;
};

std::string upperExtension(const std::string& fileName) {
  size_t slash = fileName.rfind('/');
  size_t dot = fileName.rfind('.');
  // A dot before the last slash belongs to a folder name, so "/a.b/file" has no extension, while
  // "/a/file.zip" gives ".ZIP".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The comparison is case-sensitive and the first match wins when names are repeated. A missing
// Name reads as an empty one.
xml_node firstChild(xml_node parent, const char* kind, std::string_view name) {
  for (xml_node child : parent.children(kind))
    if (name == child.attribute(kName).value()) return child;
  return xml_node();
}

// Resolves a key path from start (null: the current key, else the root).
xml_node resolveKey(xml_node root, xml_node current, std::string_view path, xml_node start, bool create) {
  if (!start) start = current ? current : root;
  if (path.empty()) return start;
  // A leading backslash makes the path absolute: it restarts at the root whatever the current key
  // is.
  if (path[0] == '\\') return resolveKey(root, current, path.substr(1), root, create);
  size_t slash = path.find('\\');
  std::string_view head = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (head.empty()) return start;
  xml_node found = firstChild(start, kKey, head);
  if (!found) {
    if (!create) return xml_node();
    found = start.append_child(kKey);
    found.append_attribute(kName) = std::string(head).c_str();
  }
  if (rest.empty()) return found;
  return resolveKey(root, current, rest, found, create);
}

bool isNumberText(std::string_view text, double& value) {
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  size_t digit = !text.empty() && text[0] == '-' ? 1 : 0;
  // Requires a digit or a point after the sign, which keeps out words such as "inf" and "nan" that
  // from_chars would accept.
  if (text.size() <= digit || !(std::isdigit(static_cast<unsigned char>(text[digit])) || text[digit] == '.')) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed, so "12abc" is not a number.
  return error == std::errc() && end == text.data() + text.size();
}

bool sameTextIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

t_KwoXMLIniFile::t_KwoXMLIniFile(const std::string& p_param)
    : t_KwoIniFile(p_param), f_XMLDoc(std::make_unique<pugi::xml_document>()) {
  // The tree needs a document element from the start, because root() and every key path begin
  // there.
  f_XMLDoc->append_child("TrmCnf");
  f_CurrentKey = root();
}

t_KwoXMLIniFile::~t_KwoXMLIniFile() = default;

// Looked up at each call instead of being stored, since LoadData replaces the whole document.
pugi::xml_node_struct* t_KwoXMLIniFile::root() const { return f_XMLDoc->document_element().internal_object(); }

// The common path of the readers. False means that the key or the value is missing and the caller
// should use its default. On success hasVal tells a missing Val attribute from an empty one, as
// text is empty in both cases. The key and value found are remembered in f_PreviousKey and
// f_PreviousValue; a failed lookup leaves null in what it did not reach.
bool t_KwoXMLIniFile::readValue(const std::string& Section, const std::string& Ident, std::string& text, bool& hasVal) {
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node key = resolveKey(xml_node(root()), xml_node(f_CurrentKey), Section, xml_node(), false);
  if (!key) return false;
  f_PreviousKey = key.internal_object();
  xml_node value = firstChild(key, kValue, Ident);
  if (!value) return false;
  f_PreviousValue = value.internal_object();
  pugi::xml_attribute val = value.attribute(kVal);
  hasVal = bool(val);
  text = val.value();
  return true;
}

void t_KwoXMLIniFile::writeValue(const std::string& Section, const std::string& Ident, const std::string& text) {
  // Creates the missing keys on the path, so a writer needs no earlier OpenKey with CanCreate.
  xml_node key = resolveKey(xml_node(root()), xml_node(f_CurrentKey), Section, xml_node(), true);
  xml_node value = firstChild(key, kValue, Ident);
  if (!value) {
    value = key.append_child(kValue);
    value.append_attribute(kName) = Ident.c_str();
  }
  value.remove_attribute(kVal);  // re-added last, so that "Val" always follows "Name"
  value.append_attribute(kVal) = text.c_str();
  f_PreviousKey = key.internal_object();
  f_PreviousValue = value.internal_object();
  f_modified = true;
}

bool t_KwoXMLIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  std::string text;
  bool hasVal = false;
  if (!readValue(Section, Ident, text, hasVal)) return Default;
  // A value that exists but is empty or has no Val reads as false, not as Default.
  if (text.empty()) return false;
  double number = 0;
  // Any number other than zero is true, which covers the "-1" that WriteBool stores as well as
  // "1". Other text is true only if it spells "true" in any case.
  if (isNumberText(text, number)) return number != 0;
  return sameTextIgnoringCase(text, "true");
}

void t_KwoXMLIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  writeValue(Section, Ident, Value ? "-1" : "0");
}

int32_t t_KwoXMLIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) {
  std::string text;
  bool hasVal = false;
  if (!readValue(Section, Ident, text, hasVal)) return Default;
  // Default serves only a missing value: one without Val gives 0, and text that is not an integer
  // gives -1.
  if (!hasVal) return 0;
  int64_t value = 0;
  if (!TryTextToInt64(text, value)) return -1;
  // A wider number is cut, not clamped: 4294967295 reads as -1 and 4294967296 as 0.
  return int32_t(uint32_t(uint64_t(value)));  // the low 32 bits
}

void t_KwoXMLIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) {
  writeValue(Section, Ident, IntToText(Value));
}

std::string t_KwoXMLIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                        const std::string& Default) {
  std::string text;
  bool hasVal = false;
  if (!readValue(Section, Ident, text, hasVal)) return Default;
  return text;
}

void t_KwoXMLIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  writeValue(Section, Ident, Value);
}

bool t_KwoXMLIniFile::OpenKey(const std::string& Key, bool CanCreate) {
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node top(root());
  // The start is the root, not the current key, so opening keys one after another does not nest
  // them.
  xml_node key = resolveKey(top, xml_node(f_CurrentKey), Key, top, CanCreate);
  // A failed open leaves the current key null, and relative paths then start from the root until
  // another key is opened.
  f_CurrentKey = key.internal_object();
  return bool(key);
}

void t_KwoXMLIniFile::CloseKey() {
  f_PreviousKey = f_PreviousValue = nullptr;
  f_CurrentKey = root();
}

void t_KwoXMLIniFile::GetKeyNames(TStringList& Strings) {
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node key = f_CurrentKey ? xml_node(f_CurrentKey) : xml_node(root());
  // Keys without a name are skipped. Names are added to Strings, which is not emptied first.
  for (xml_node child : key.children(kKey))
    if (*child.attribute(kName).value()) Strings.Add(child.attribute(kName).value());
}

void t_KwoXMLIniFile::GetValueNames(TStringList& Strings) {
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node key = f_CurrentKey ? xml_node(f_CurrentKey) : xml_node(root());
  for (xml_node child : key.children(kValue))
    if (*child.attribute(kName).value()) Strings.Add(child.attribute(kName).value());
}

// A relative key is looked up from the current key. Nothing is created and the remembered key and
// value are left as they are.
bool t_KwoXMLIniFile::KeyExists(const std::string& Key) {
  return bool(resolveKey(xml_node(root()), xml_node(f_CurrentKey), Key, xml_node(), false));
}

void t_KwoXMLIniFile::EraseSection(const std::string& Section) {
  // Splits at the last backslash: "A\B" deletes key B inside A, and a name without a backslash is
  // deleted from the current key.
  size_t slash = Section.rfind('\\');
  std::string parentPath = slash == std::string::npos ? std::string() : Section.substr(0, slash);
  std::string last = slash == std::string::npos ? Section : Section.substr(slash + 1);
  DeleteKey(parentPath, last);
}

// Acts on the current key only, and returns false, without marking the store modified, when the
// value is missing.
bool t_KwoXMLIniFile::DeleteValue(const std::string& Name) {
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node key = f_CurrentKey ? xml_node(f_CurrentKey) : xml_node(root());
  xml_node value = firstChild(key, kValue, Name);
  if (!value) return false;
  key.remove_child(value);
  f_modified = true;
  return true;
}

void t_KwoXMLIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  // The remembered nodes may lie in the subtree about to be removed, so they are forgotten first.
  f_PreviousKey = f_PreviousValue = nullptr;
  xml_node parent = resolveKey(xml_node(root()), xml_node(f_CurrentKey), Section, xml_node(), false);
  if (!parent) return;
  xml_node key = firstChild(parent, kKey, Ident);
  if (!key) return;
  // Removes the key with all the keys and values below it.
  parent.remove_child(key);
  f_modified = true;
}

// Builds the complete file content in memory: the declaration, then the tree from the document
// element, then the conversion to the declared encoding. The declared version, encoding and
// standalone values are kept; missing or empty ones get the fallbacks.
std::string t_KwoXMLIniFile::SerializedText() const {
  xml_node declaration = f_XMLDoc->first_child();
  if (declaration.type() != pugi::node_declaration) declaration = xml_node();
  auto declared = [&](const char* name, const char* fallback) {
    const char* value = declaration.attribute(name).value();
    return std::string(*value ? value : fallback);
  };
  // A document never loaded, or loaded without an encoding, goes out in the ANSI code page.
  std::string encodingName = declared("encoding", "Windows-1252");
  Encoding encoding = encodingNamed(encodingName);
  Writer writer(encoding);
  writer.text += "<?xml version=\"";
  writer.Escaped(declared("version", "1.0").c_str(), true);
  writer.text += "\" encoding=\"";
  writer.Escaped(encodingName.c_str(), true);
  writer.text += "\" standalone=\"";
  writer.Escaped(declared("standalone", "no").c_str(), true);
  writer.text += "\"?>\r\n";
  writer.Element(f_XMLDoc->document_element(), 0);
  // Writer.text is UTF-8 up to this point. UTF-16 goes out little-endian with its mark, even if
  // the file was read as big-endian.
  switch (encoding) {
    case Encoding::Utf8: return "\xEF\xBB\xBF" + writer.text;
    case Encoding::Utf16: return "\xFF\xFE" + Utf8ToUtf16Le(writer.text);
    case Encoding::Ansi: break;
  }
  return Utf8ToCp1252(writer.text);
}

void t_KwoXMLIniFile::LoadData(int32_t& pv_dataFound) {
  std::error_code error;
  // A missing file is not an error: the document in memory stays, the current key returns to the
  // root, and pv_dataFound is 0.
  if (!std::filesystem::exists(f_param, error)) {
    f_CurrentKey = root();
    pv_dataFound = 0;
    return;
  }
  TMemoryStream file;
  file.LoadFromFile(f_param);
  // The extension alone decides on compression, here and in SaveData, so a saved file is read back
  // the same way.
  if (upperExtension(f_param) == ".ZIP") DecompressStreamInPlace(file);
  std::string text = decodeFileBytes(
      std::string_view(reinterpret_cast<const char*>(file.Memory()), size_t(file.Size())));

  auto document = std::make_unique<pugi::xml_document>();
  // The encoding is stated because the text is already UTF-8 here, whatever its declaration still
  // says.
  pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed)
    throw EXmlParseError(std::string(parsed.description()) + " at offset " + IntToText(int64_t(parsed.offset)) +
                         " of " + f_param);
  if (xml_node profond = elementTropProfond(*document))
    throw EXmlParseError("Elements nested more than " + IntToText(kProfondeurMaxXml) + " deep at offset " +
                         IntToText(int64_t(profond.offset_debug())) + " of " + f_param);
  // The new document is installed only after parsing and the depth check have passed, so an
  // exception leaves the old one in use. Replacing it frees the old nodes, so every stored node
  // pointer must be reset with it.
  f_XMLDoc = std::move(document);
  f_CurrentKey = root();
  f_PreviousKey = f_PreviousValue = nullptr;
  pv_dataFound = 1;
}

void t_KwoXMLIniFile::SaveData() {
  std::string bytes = SerializedText();
  // Compression happens in memory, so the file is written in one step with its final bytes.
  if (upperExtension(f_param) == ".ZIP") {
    TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
    CompressStreamInPlace(stream);
    bytes.assign(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.Size()));
  }
  SaveBytesAtomically(f_param, bytes);
}

// Writes a readable listing of the tree, one line per element, with attribute values unescaped; it
// is not XML that LoadData could read.
void t_KwoXMLIniFile::WriteToTextFile(const std::string& p_filename) {
  TStringList lines;
  struct Dump {
    TStringList& lines;
    void operator()(xml_node node, int level) {
      std::string line = IntToText(level);
      // The depth comes first, then three blanks for each level plus three: level 0 is indented by
      // 3, level 2 by 9.
      for (int i = 0; i <= level; ++i) line += "   ";
      line += node.name();
      for (pugi::xml_attribute a : node.attributes()) line += std::string(" ") + a.name() + "=" + a.value();
      lines.Add(line);
      for (xml_node child : node.children())
        if (child.type() == pugi::node_element) (*this)(child, level + 1);
    }
  };
  Dump{lines}(f_XMLDoc->document_element(), 0);
  lines.SaveToFile(p_filename);
}
