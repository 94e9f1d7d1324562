#include "online/UnitRemoteControl.h"

#include "config/hote_logiciel.h"
#include "platform/dialogs.h"

// The remote-support server is a Windows program fetched and run unchecked; nothing of it
// is brought here.
void DownloadAndInstallVNC(const std::string& p_host, const std::string& p_port, const std::string& p_subFolder,
                           bool& p_serverStarted) {
  (void)p_host;
  (void)p_port;
  (void)p_subFolder;
  p_serverStarted = false;
  HoteLogiciel().Informer(kMessageSupportDistantIndisponible);
}

void StopVNCServer() {}
