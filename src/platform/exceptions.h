#pragma once
// The run-time library's exception classes. Every exception of the program derives
// from Exception, whose message is the text shown to the user.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

#define TRIMORA_EXCEPTION(Name, Base)                                  \
  class Name : public Base {                                           \
  public:                                                              \
    explicit Name(const std::string& message) : Base(message) {}       \
  };

TRIMORA_EXCEPTION(EStreamError, Exception)
TRIMORA_EXCEPTION(EReadError, EStreamError)
TRIMORA_EXCEPTION(EWriteError, EStreamError)
TRIMORA_EXCEPTION(EFOpenError, EStreamError)
TRIMORA_EXCEPTION(EFCreateError, EStreamError)
TRIMORA_EXCEPTION(EListError, Exception)
TRIMORA_EXCEPTION(EConvertError, Exception)
TRIMORA_EXCEPTION(EInOutError, Exception)
TRIMORA_EXCEPTION(EShortStringConvertError, Exception)
// A virtual method a class declares but does not provide was called.
TRIMORA_EXCEPTION(EAbstractError, Exception)

#undef TRIMORA_EXCEPTION

// The run-time library's standard texts.
inline constexpr const char* SReadError = "Stream read error";
inline constexpr const char* SWriteError = "Stream write error";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SAbstractError = "Abstract Error";
inline constexpr const char* SShortStringConvertError =
    "Strings longer than 255 characters cannot be converted";

// "List index out of bounds (<index>)".
std::string ListIndexErrorText(long long index);
