#pragma once
// Where the platform layer reports problems it recovers from. Nothing is written until
// the program's logger installs a sink.

#include <string>

using PlatformWarningSink = void (*)(const std::string& sender, const std::string& message);

// Installs the sink (nullptr: warnings are dropped); returns the previous one.
PlatformWarningSink SetPlatformWarningSink(PlatformWarningSink sink);
void LogPlatformWarning(const std::string& sender, const std::string& message);
