#pragma once
// The settings store: a tree of keys holding named values, read and written through one
// abstract interface by every settings reader and writer. Two back ends: the registry
// (t_KwoRegistryIniFile) and one XML file (t_KwoXMLIniFile). A store lives for one load,
// one save or one export.
//
// Key paths separate components by "\". A Section is a key path relative to the current
// key (empty: the current key itself); an Ident is a value's name.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/exceptions.h"

class TStringList;
class TRegistry;
namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

class t_KwoIniFile {
public:
  explicit t_KwoIniFile(const std::string& p_param);
  virtual ~t_KwoIniFile();
  t_KwoIniFile(const t_KwoIniFile&) = delete;
  t_KwoIniFile& operator=(const t_KwoIniFile&) = delete;

  virtual bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) = 0;
  virtual void WriteBool(const std::string& Section, const std::string& Ident, bool Value) = 0;
  virtual int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) = 0;
  virtual void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) = 0;
  virtual std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) = 0;
  virtual void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) = 0;
  // Callers close the previous key first: the back ends resolve a relative Key differently.
  virtual bool OpenKey(const std::string& Key, bool CanCreate) = 0;
  virtual void CloseKey() = 0;
  virtual void GetKeyNames(TStringList& Strings) = 0;
  virtual void GetValueNames(TStringList& Strings) = 0;
  virtual bool KeyExists(const std::string& Key) = 0;
  virtual void EraseSection(const std::string& Section) = 0;
  virtual bool DeleteValue(const std::string& Name) = 0;
  virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
  virtual void WriteToTextFile(const std::string& p_filename) = 0;
  // pv_dataFound: 1 when stored data was found, 0 when not, -1 when the back end has
  // nothing to load.
  virtual void LoadData(int32_t& pv_dataFound) = 0;
  virtual void SaveData() = 0;

  // The XML back end's file name; the registry back end's key path for WriteToTextFile.
  std::string f_param;
};

// Settings in the registry, below HKEY_CURRENT_USER. Every write is stored at once.
class t_KwoRegistryIniFile : public t_KwoIniFile {
public:
  explicit t_KwoRegistryIniFile(const std::string& p_param);
  ~t_KwoRegistryIniFile() override;

  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) override;
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value) override;
  int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) override;
  void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) override;
  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) override;
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
  // A relative Key is resolved against the key already open.
  bool OpenKey(const std::string& Key, bool CanCreate) override;
  void CloseKey() override;
  // Both clear the list first.
  void GetKeyNames(TStringList& Strings) override;
  void GetValueNames(TStringList& Strings) override;
  bool KeyExists(const std::string& Key) override;
  void EraseSection(const std::string& Section) override;
  bool DeleteValue(const std::string& Name) override;
  // A non-empty Section: deletes the value Ident of that key.
  void DeleteKey(const std::string& Section, const std::string& Ident) override;
  // Exports the key f_param as a registry text file (UTF-16LE).
  void WriteToTextFile(const std::string& p_filename) override;
  void LoadData(int32_t& pv_dataFound) override;
  void SaveData() override;

  std::unique_ptr<TRegistry> f_reg;

private:
  // The text of a string value; false when missing or not a string (logged).
  bool readText(const std::string& Section, const std::string& Ident, std::string& text);
  void writeText(const std::string& Section, const std::string& Ident, const std::string& text);
};

// The error of a settings file that is not well-formed XML.
class EXmlParseError : public Exception {
public:
  using Exception::Exception;
};

// Settings in one XML file, held in memory between LoadData and SaveData. A file name
// ending in ".zip" (any case) holds the XML text as one zlib stream.
class t_KwoXMLIniFile : public t_KwoIniFile {
public:
  explicit t_KwoXMLIniFile(const std::string& p_param);
  ~t_KwoXMLIniFile() override;

  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) override;
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value) override;
  // -1 for a text that is not an integer, 0 for a value without text.
  int32_t ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) override;
  void WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value) override;
  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) override;
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) override;
  // Key is resolved from the root, with or without a leading "\".
  bool OpenKey(const std::string& Key, bool CanCreate) override;
  void CloseKey() override;
  // Both append, without clearing the list.
  void GetKeyNames(TStringList& Strings) override;
  void GetValueNames(TStringList& Strings) override;
  bool KeyExists(const std::string& Key) override;
  void EraseSection(const std::string& Section) override;
  bool DeleteValue(const std::string& Name) override;
  // A non-empty Section: deletes the sub-key Ident of that key.
  void DeleteKey(const std::string& Section, const std::string& Ident) override;
  // A tree dump for people, one element per line.
  void WriteToTextFile(const std::string& p_filename) override;
  void LoadData(int32_t& pv_dataFound) override;
  void SaveData() override;

  std::unique_ptr<pugi::xml_document> f_XMLDoc;
  pugi::xml_node_struct* f_CurrentKey = nullptr;  // nullptr: work from the root
  pugi::xml_node_struct* f_PreviousKey = nullptr;
  pugi::xml_node_struct* f_PreviousValue = nullptr;
  bool f_modified = false;

  // The file's bytes as SaveData writes them (before compression).
  std::string SerializedText() const;

private:
  pugi::xml_node_struct* root() const;
  void writeValue(const std::string& Section, const std::string& Ident, const std::string& text);
  // The "Val" attribute's text; false when the key or value is missing. hasVal tells
  // whether the value carries a "Val".
  bool readValue(const std::string& Section, const std::string& Ident, std::string& text, bool& hasVal);
};
