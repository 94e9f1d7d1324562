#pragma once
// Sends a message straight to an SMTP server (libcurl's SMTP and MIME), with TLS required,
// and the optional status and protocol logs.

#include <cstdint>
#include <string>

class TStringList;

// The client's status events, by value.
enum TIdStatus : int32_t {
  hsResolving, hsConnecting, hsConnected, hsDisconnecting, hsDisconnected, hsStatusText,
  ftpTransfer, ftpReady, ftpAborted
};

// The name of a status value; "" for a value outside the list.
std::string SMTPStatusName(int32_t p_status);

// Writes the client's status events to a file, one "name // text" line each.
class t_SMTPLogger {
public:
  std::string f_logFilename;

  // Appends the line to the file (made private to the user when new).
  void SMTPStatus(void* p_sender, int32_t p_status, const std::string& p_statusText);
};

// Process-wide; the defaults are the production ones.
struct t_transportSMTP {
  // A send with TLS off is refused unless this is set: for a local test server only.
  bool AutoriserSansTlsTestLocal = false;
  std::string FichierCertificats;  // PEM file of the only trusted certificates; empty: the system's
  int32_t DelaiConnexionMs = 15000;
  int32_t DelaiMs = 120000;        // the whole exchange
  // The port that speaks TLS from the start (a test server's port in tests).
  int32_t PortTlsImplicite = 465;
  // Folder of the default log files; empty: $XDG_STATE_HOME/trimora-viewer.
  std::string DossierJournaux;
};
void DefinirTransportSMTP(const t_transportSMTP& p_transport);
t_transportSMTP TransportSMTP();

inline constexpr const char* kPrefixeErreurSMTP = "An error occurred attempting to send your e-mail. The error was : ";
inline constexpr const char* kErreurAuthentificationSMTP = "Unable to authenticate.";
inline constexpr const char* kErreurSansTlsSMTP = "A secure (TLS) connection is required to send e-mail.";

// The port of a port text: the whole number it holds, else 25.
int32_t PortSMTP(const std::string& p_portText);

// The server's address: "smtps://" on the implicit-TLS port with TLS on, else "smtp://".
std::string AdresseServeurSMTP(const std::string& p_host, const std::string& p_portText, bool p_useTls);

// Sends the message; 0 when sent, 1 when not. The lists may be null. A failure goes to
// p_errors when given, else to the program host as an error. Attachments that do not exist are left
// out. Empty log file names give "logSMTP.txt" and "logSMTP2.txt" in the log folder.
int32_t SMTPSendMail(const std::string& p_host, const std::string& p_portText, const std::string& p_username,
                     const std::string& p_password, const std::string& p_senderName,
                     const std::string& p_senderAddress, const std::string& p_recipient,
                     const TStringList* p_recipients, const TStringList* p_cc, const TStringList* p_bcc,
                     const TStringList* p_attachments, const std::string& p_subject, const std::string& p_body,
                     TStringList* p_errors, bool p_log, const std::string& p_protocolLogFile,
                     const std::string& p_statusLogFile, bool p_useTls);
