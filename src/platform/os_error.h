#pragma once
// Operating-system failures reported as the run-time library does: an exception
// whose message is the system's text for the error code.

#include <string>

#include "platform/exceptions.h"

class EOSError : public Exception {
public:
  EOSError(const std::string& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}
  int ErrorCode;
};

// The system's English text for an errno value ("Operation not supported").
std::string SysErrorMessage(int code);

[[noreturn]] void RaiseOSError(int code);
