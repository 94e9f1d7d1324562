/*
 * Sends each line to the string list when there is one, otherwise to the text with CR LF added.
 */
#include "foundation/dxf_groups.h"

#include "platform/string_list.h"

void DxfGroupWriter::lines(std::initializer_list<std::string_view> codesAndValues) {
  for (std::string_view line : codesAndValues) {
    if (list_ != nullptr) {
      list_->Add(std::string(line));
    } else {
      text_ += line;
      text_ += "\r\n";
    }
  }
}
