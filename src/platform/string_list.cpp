/*
 * Keeps an ordered list of strings and converts it to and from line-broken text, raw bytes and
 * files. Loading reads the bytes, picks a decoder from the byte-order mark and splits the result
 * into lines, replacing the previous ones; saving joins the lines and encodes them.
 */
#include "platform/string_list.h"

#include "platform/exceptions.h"
#include "platform/streams.h"
#include "platform/text_encoding.h"

int32_t TStringList::Add(const std::string& s) {
  lines_.push_back(s);
  return Count() - 1;
}

void TStringList::Insert(int32_t index, const std::string& s) {
  // An index equal to Count() is allowed here and appends.
  if (index < 0 || index > Count()) throw EListError(ListIndexErrorText(index));
  lines_.insert(lines_.begin() + index, s);
}

void TStringList::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
  lines_.erase(lines_.begin() + index);
}

const std::string& TStringList::Strings(int32_t index) const {
  if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
  return lines_[size_t(index)];
}

void TStringList::SetStrings(int32_t index, const std::string& s) {
  if (index < 0 || index >= Count()) throw EListError(ListIndexErrorText(index));
  lines_[size_t(index)] = s;
}

// Linear search by exact bytes; the first of several duplicates wins, and -1 means not found.
int32_t TStringList::IndexOf(const std::string& s) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i] == s) return int32_t(i);
  return -1;
}

std::string TStringList::Text() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The list is emptied first, so text must not view one of its own strings. "a\r\n\nb" gives "a",
// "" and "b".
void TStringList::SetText(std::string_view text) {
  lines_.clear();
  size_t start = 0, i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines_.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines_.emplace_back(text.substr(start));
}

void TStringList::SetTextFromBytes(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    SetText(bytes.substr(3));
  } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
    SetText(Utf16LeToUtf8(bytes.substr(2)));
  } else if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
    std::string swapped(bytes.substr(2));
    // Swapping each byte pair turns big-endian units into the little-endian ones the decoder
    // takes; an odd last byte stays in place.
    for (size_t k = 0; k + 1 < swapped.size(); k += 2) std::swap(swapped[k], swapped[k + 1]);
    SetText(Utf16LeToUtf8(swapped));
  } else {
    SetText(Cp1252ToUtf8(bytes));
  }
}

void TStringList::LoadFromStream(TStream& stream) {
  // Reads from the current position, not from the start.
  int64_t n = stream.Remaining();
  std::string bytes(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) stream.ReadBuffer(bytes.data(), n);
  SetTextFromBytes(bytes);
}

void TStringList::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(file);
}

void TStringList::SaveToStream(TStream& stream) const {
  std::string bytes = Utf8ToCp1252(Text());
  stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TStringList::SaveToFile(const std::string& fileName) const {
  TFileStream file(fileName, fmCreate);
  SaveToStream(file);
}
