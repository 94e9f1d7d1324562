#pragma once
// An ordered list of texts (UTF-8 in memory) with the run-time library's text forms:
// lines joined by CR LF, files in Windows-1252 unless a byte-order mark says otherwise.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStream;

class TStringList {
public:
  TStringList() = default;

  int32_t Add(const std::string& s);
  void Insert(int32_t index, const std::string& s);
  void Delete(int32_t index);
  void Clear() { lines_.clear(); }
  int32_t Count() const { return int32_t(lines_.size()); }
  // Raises EListError for an index outside the list.
  const std::string& Strings(int32_t index) const;
  void SetStrings(int32_t index, const std::string& s);
  const std::string& operator[](int32_t index) const { return Strings(index); }
  int32_t IndexOf(const std::string& s) const;

  // Every line followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, CR or LF; a final line break adds no empty line.
  void SetText(std::string_view text);

  // Decodes raw file bytes: UTF-8 or UTF-16LE/BE when a byte-order mark says so, else Windows-1252.
  void SetTextFromBytes(std::string_view bytes);
  void LoadFromStream(TStream& stream);
  void LoadFromFile(const std::string& fileName);
  // Windows-1252, CR LF, no byte-order mark.
  void SaveToStream(TStream& stream) const;
  void SaveToFile(const std::string& fileName) const;

  std::vector<std::string>& Lines() { return lines_; }
  const std::vector<std::string>& Lines() const { return lines_; }

private:
  std::vector<std::string> lines_;
};
