#pragma once
// Remote support: not available on this system. The entry points stay so that the main
// window's items keep their shape; they download, start and stop nothing.

#include <string>

inline constexpr const char* kMessageSupportDistantIndisponible = "Remote support is not available on this system.";

// Sets p_serverStarted to false and shows the unavailable message.
void DownloadAndInstallVNC(const std::string& p_host, const std::string& p_port, const std::string& p_subFolder,
                           bool& p_serverStarted);
// Nothing to stop.
void StopVNCServer();
