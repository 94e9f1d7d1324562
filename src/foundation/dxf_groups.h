#pragma once
// The one writer of DXF group lines: a code line, then its value line. Gathered into a
// text each line ends with CR LF; added to a string list each line is one entry.

#include <initializer_list>
#include <string>
#include <string_view>

class TStringList;

class DxfGroupWriter {
public:
  DxfGroupWriter() = default;
  explicit DxfGroupWriter(TStringList& lines) : list_(&lines) {}

  void group(std::string_view code, std::string_view value) { lines({code, value}); }
  // Codes and values in turn; a group may also be split over two calls.
  void lines(std::initializer_list<std::string_view> codesAndValues);
  // The gathered text (empty when writing into a string list).
  const std::string& text() const { return text_; }

private:
  TStringList* list_ = nullptr;
  std::string text_;
};
