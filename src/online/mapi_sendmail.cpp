/*
 * Hands a message to the desktop's mail composer and reports the outcome as a MAPI-style code. The
 * message travels as a list of name=value lines: one entry point builds that list from separate
 * arguments and passes it to the other, which turns it into the composer's command line. The exit
 * status of that process is then mapped to a result code, and a separate lookup gives the English
 * text for a code. No state is kept between calls.
 */
#include "online/mapi_sendmail.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/processes.h"
#include "platform/string_list.h"

namespace {

// Result codes of the mail-program hand-over.
constexpr int32_t kMapiSucces = 0;
constexpr int32_t kMapiEchecGeneral = 2;
constexpr int32_t kMapiSansConnexion = 3;
constexpr int32_t kMapiPieceIntrouvable = 11;
constexpr int32_t kMapiPieceIllisible = 12;

// The value of p_name in a name=value list; "" when absent.
std::string valeurDe(const TStringList& p_values, const std::string& p_name) {
  const std::string prefixe = p_name + "=";
  // The "=" belongs to the prefix, so "attachment1" does not match a line for "attachment10". The
  // first match wins, and a value may itself contain "=": "subject=a=b" gives "a=b".
  for (const std::string& ligne : p_values.Lines())
    if (ligne.compare(0, prefixe.size(), prefixe) == 0) return ligne.substr(prefixe.size());
  return "";
}

// An empty value adds no line, which a reader sees just as it sees an absent name.
void ajouterValeur(TStringList& p_values, const std::string& p_name, const std::string& p_value) {
  if (!p_value.empty()) p_values.Add(p_name + "=" + p_value);
}

// The composer's exit statuses: 2 a file does not exist, 3 no mail tool, 5 a file cannot
// be read; -1 the composer itself is missing.
int32_t codeDeStatut(int32_t p_statut) {
  // Both a missing mail tool (3) and a missing composer (-1) count as no logon. A status not
  // listed here, such as 1 or 4, becomes the general failure.
  switch (p_statut) {
    case 0: return kMapiSucces;
    case 2: return kMapiPieceIntrouvable;
    case 5: return kMapiPieceIllisible;
    case 3:
    case -1: return kMapiSansConnexion;
    default: return kMapiEchecGeneral;
  }
}

}  // namespace

int32_t MAPISendMailMessage(intptr_t p_handle, const std::string& p_to, const TStringList* p_recipients,
                            const TStringList* p_attachments, const std::string& p_subject,
                            const std::string& p_body) {
  std::string destinataires = p_to;
  if (p_recipients)
    for (const std::string& d : p_recipients->Lines()) destinataires += (destinataires.empty() ? "" : ";") + d;
  TStringList valeurs;
  ajouterValeur(valeurs, "to", destinataires);
  ajouterValeur(valeurs, "subject", p_subject);
  ajouterValeur(valeurs, "body", p_body);
  if (p_attachments)
    for (int32_t i = 0; i < p_attachments->Count(); ++i)
      ajouterValeur(valeurs, "attachment" + std::to_string(i), p_attachments->Strings(i));
  return MAPISendMailValues(p_handle, valeurs);
}

// In place of Simple MAPI, which has no Linux target: the desktop's composer opens with
// the message whatever the handle, for the user to send.
int32_t MAPISendMailValues(intptr_t p_handle, const TStringList& p_values) {
  (void)p_handle;
  std::vector<std::string> arguments{"--utf8"};
  if (const std::string s = valeurDe(p_values, "subject"); !s.empty()) arguments.insert(arguments.end(), {"--subject", s});
  if (const std::string b = valeurDe(p_values, "body"); !b.empty()) arguments.insert(arguments.end(), {"--body", b});
  // The list carries no count of attachments: the loop asks for attachment0, attachment1 and so
  // on, and ends at the first name that is absent or empty. A caller that builds the list itself
  // must therefore number them without a gap.
  for (int32_t i = 0;; ++i) {
    const std::string piece = valeurDe(p_values, "attachment" + std::to_string(i));
    if (piece.empty()) break;
    arguments.insert(arguments.end(), {"--attach", piece});
  }
  // The recipients go last, after the options, as one argument that holds the whole joined text.
  if (const std::string to = valeurDe(p_values, "to"); !to.empty()) arguments.push_back(to);
  // Success means only that the composer ended with status 0; whether the user then sent the
  // message is not known here.
  return codeDeStatut(LancerProcessusStatutSortie(kProgrammeComposeurEmail, arguments, /*traiterMessages=*/true));
}

std::string MAPIErrorText(int32_t p_code) {
  // The codes have gaps, so the table is searched by value rather than indexed. codeDeStatut
  // yields only 0, 2, 3, 11 and 12; the other rows serve codes that come from elsewhere.
  static const std::array<std::pair<int32_t, const char*>, 13> kTextes{{
      {0, "MAPISendMail successfully sent the message."},
      {1, "The user canceled the process (it can be because your email client is not 32bit); no message was sent."},
      {2, "One or more unspecified errors occurred; no message was sent."},
      {3, "There was no default logon, and the user failed to log on successfully when the logon dialog box was "
          "displayed. No message was sent."},
      {5, "There was insufficient memory to proceed. No message was sent."},
      {9, "There were too many file attachments; no message was sent."},
      {10, "There were too many recipients; no message was sent."},
      {11, "The specified attachment was not found; no message was sent."},
      {12, "The specified attachment could not be open; no message was sent."},
      {14, "A recipient did not appear in the address list; no message was sent."},
      {15, "The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent."},
      {18, "The text in the message was too large to sent; the message was not sent."},
      {21, "A recipient matched more than one of the recipient descriptor structures and MAPI_DIALOG was not "
           "set. No message was sent."},
  }};
  // A code without a row, such as 4, falls through to the general text below, so the result is
  // never empty.
  for (const auto& [code, texte] : kTextes)
    if (code == p_code) return texte;
  return "MAPISendMail failed with an unknown error code.";
}
