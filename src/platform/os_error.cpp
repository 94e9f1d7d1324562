#include "platform/os_error.h"

#include <cstring>

std::string SysErrorMessage(int code) {
  // The untranslated text: the message must not change with the user's locale.
  const char* text = ::strerrordesc_np(code);
  return text ? std::string(text) : "Unknown error " + std::to_string(code);
}

void RaiseOSError(int code) { throw EOSError(SysErrorMessage(code), code); }
